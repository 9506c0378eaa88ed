/*
 * Deletes one student's record of a year and measures the effect by photographing the school's
 * titles before and after. The deletion runs inside the unit's login, the ledger follows it, and
 * the differences go into h.exclusoes for the checks to judge.
 */
#include "support/HistoriaDasExclusoes.h"

#include "db/Consulta.h"
#include "masterdata/CadastroDeAlunos.h"
#include "support/HistoriaSemeada.h"

namespace escolas {

QString excluiOHistorico(Historia& h, const QString& unidade, const QString& ano, const QString& rgm, const QString& porque)
{
    QString erro;
    const auto antes = titulosAgora(&erro);
    if (!antes)
        return erro;
    ExclusaoDeHistorico x{unidade, ano, rgm, porque};
    // The closing slash keeps RGM 12 from also matching the titles of RGM 123.
    const QString prefixo = QStringLiteral("%1/%2/%3/").arg(unidade, ano, rgm);
    for (auto t = antes->cbegin(); t != antes->cend(); ++t)
        if (t.key().startsWith(prefixo))
            ++(t->aberto ? x.abertos : x.pagos);
    {
        const NaUnidade login(h.doAno(ano), unidade);
        masterdata::FichaDoAluno f;
        f.rgm = rgm;
        if (!masterdata::excluiHistorico(unidade, ano, f, true))
            return QStringLiteral("o histórico de %1 na unidade %2 em %3 não foi excluído").arg(rgm, unidade, ano);
        // Reached only when the deletion succeeded, so a refused one leaves the ledger holding the
        // record.
        h.escola.livro.excluiMatricula(unidade, ano, rgm);
    }
    const auto depois = titulosAgora(&erro);
    if (!depois)
        return erro;
    // Runs over the whole school, not just this student: a title counts as changed when it
    // vanished or its state or bank number differs.
    for (auto t = antes->cbegin(); t != antes->cend(); ++t)
        if (!depois->contains(t.key()) || depois->value(t.key()).estado != t->estado || depois->value(t.key()).nosso != t->nosso)
            x.titulosMudados << t.key();
    for (auto t = depois->cbegin(); t != depois->cend(); ++t)
        if (!antes->contains(t.key()))
            x.titulosMudados << t.key() + QStringLiteral(" (novo)");
    const db::Resultado r = db::executa(
        QStringLiteral("SELECT COUNT(*) FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMMAT = ?"), {unidade, ano, rgm}, &erro);
    if (!r)
        return erro;
    // The count is stored, not tested here; -1 would mean it was never taken.
    x.registrosDepois = r.valor().toInt();
    h.passos << QStringLiteral("%1: \"Excluir  Histórico\" de %2 na unidade %3 (RGM %4; %5 títulos pagos, %6 em aberto)")
                    .arg(porque, ano, unidade, rgm)
                    .arg(x.pagos)
                    .arg(x.abertos);
    h.exclusoes << x;
    return {};
}

}  // namespace escolas
