#include "app/UtilitariosDoAno.h"

#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/TFrm_PasswordDlg_Unit.h"
#include "db/Consulta.h"
#include "db/UnidadeDeTrabalho.h"
#include "db/Unidades.h"
#include "db/ValoresDoAno.h"
#include "platform/ui/Mensagens.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QSqlRecord>

namespace {

const QString kTitulo = QStringLiteral("MORVALINE");

// Runs the year's work after the gate, all in one unit of work; `trabalho`
// returns false with the error when a statement fails.
template <typename Trabalho>
ResultadoDoUtilitario comTrava(const QString& anoLetivo, Trabalho trabalho)
{
    ResultadoDoUtilitario resultado;
    db::UnidadeDeTrabalho unidade;
    if (!unidade.iniciada()) {
        resultado.erro = unidade.erro();
        return resultado;
    }
    bool passou = false;
    if (!passaPelaTrava(anoLetivo, &passou, &resultado.erro))
        return resultado;
    if (passou && !trabalho(&resultado.linhas, &resultado.erro))
        return resultado;
    if (!unidade.commit()) {
        resultado.erro = unidade.erro();
        resultado.linhas = 0;
        return resultado;
    }
    resultado.situacao = passou ? SituacaoDoUtilitario::Executado : SituacaoDoUtilitario::Recusado;
    return resultado;
}

// Runs a statement of the year's work; false with the user's text in erro.
bool executa(const QString& sql, const QVariantList& valores, int* linhas, QString* erro)
{
    const db::Resultado r = db::executa(sql, valores, erro);
    if (!r)
        return false;
    if (linhas)
        *linhas = r.afetadas;
    return true;
}

void mostra(const ResultadoDoUtilitario& resultado, const QString& feito, const QString& recusado,
            const QString& falhou)
{
    switch (resultado.situacao) {
    case SituacaoDoUtilitario::Executado: ui::informa(kTitulo, feito); break;
    case SituacaoDoUtilitario::Recusado: ui::informa(kTitulo, recusado); break;
    case SituacaoDoUtilitario::Falhou:
        ui::erro(QStringLiteral("Erro"), falhou + QStringLiteral(" Nada foi alterado.\n") + resultado.erro);
        break;
    }
}

// Both year-end utilities change many rows at once and cannot be undone:
// the user confirms what is about to happen, then types the maintenance
// access code. False when either is refused.
bool confirmaComCodigo(const QString& pergunta)
{
    if (!ui::pergunta(kTitulo, pergunta))
        return false;
    const bool liberado = pedeCodigoDeManutencao(sessao().principal);
    sessao().SenhaLiberada = false;
    return liberado;
}

}  // namespace

bool passaPelaTrava(const QString& anoLetivo, bool* passou, QString* erro)
{
    *passou = false;
    const db::Resultado leitura =
        db::executa(QStringLiteral("SELECT PARNUMUNI, PARDATLET, PARSITMAT FROM XOVDPAR ORDER BY PARDATLET, PARNUMUNI"), {}, erro);
    if (!leitura)
        return false;
    const QString ano = anoLetivo.trimmed();
    // A year whose work has run is closed in every unit, also for a unit
    // that files its row of the year afterwards (still "N"). A row saved
    // with the box left empty has not run: it is "N".
    bool anoFechado = false;
    bool temLinhaDoAno = false;
    for (const QSqlRecord& linha : leitura.linhas) {
        if (linha.value(1).toString().trimmed() != ano)
            continue;
        temLinhaDoAno = true;
        if (linha.value(2).toString().trimmed() == QLatin1String("S"))
            anoFechado = true;
    }
    const auto fechaOAno = [&](const QString& doAno) {
        return executa(QStringLiteral("UPDATE XOVDPAR SET PARSITMAT = 'S' WHERE PARDATLET = ? "
                                      "AND PARSITMAT IS DISTINCT FROM 'S'"),
                       {doAno}, nullptr, erro);
    };
    if (anoFechado || !temLinhaDoAno) {
        // Refused: no row of another school year changes (a year filed ahead,
        // in November, keeps its own run); a unit's late row of this closed
        // year is marked with the others.
        return !temLinhaDoAno || fechaOAno(ano);
    }
    // Passes: the earlier years' rows still open are closed on the way,
    // then the year's rows of every unit, as the year's work acts on every
    // unit's rows and so runs once, from any unit.
    for (const QSqlRecord& linha : leitura.linhas) {
        const QString doAno = linha.value(1).toString();
        if (doAno.trimmed() == ano)
            break;
        if (linha.value(2).toString().trimmed() != QLatin1String("S")
            && !executa(QStringLiteral("UPDATE XOVDPAR SET PARSITMAT = 'S' WHERE PARNUMUNI = ? AND PARDATLET = ?"),
                        {linha.value(0).toString(), doAno}, nullptr, erro))
            return false;
    }
    if (!fechaOAno(ano))
        return false;
    *passou = true;
    return true;
}

ResultadoDoUtilitario zeraDescontos(const QString& anoLetivo)
{
    // The years before the one zeroed keep the discounts they were billed with.
    return comTrava(anoLetivo, [&](int* linhas, QString* erro) {
        return db::guardaOsValoresDosAnos(QString(), QString(), anoLetivo, erro)
               && executa(QStringLiteral("UPDATE XOVDALU SET ALUPERDES = 0, "
                                      "ALUTIPMAT = CASE WHEN ALUTIPMAT = 'D' THEN 'N' ELSE ALUTIPMAT END"),
                       {}, linhas, erro);
    });
}

ResultadoDoUtilitario confirmaMatriculas(const QString& anoLetivo)
{
    // Each record goes with its own student's row: a confirmed record of the
    // same RGM in another unit stays. A record that was billed (a title of
    // its unit, year and RGM, or a family title of that unit that bills
    // him) was confirmed for billing, whatever its box says now: a "T"
    // record saved with the box unticked keeps its titles and the day he left.
    return comTrava(anoLetivo, [&](int* linhas, QString* erro) {
        return executa(QStringLiteral("DELETE FROM XOVDHIS WHERE HISANOLET = ? AND HIS_CARNE <> 'S' "
                                      "AND EXISTS (SELECT 1 FROM XOVDALU WHERE ")
                           + db::matriculaDoAluno() + QStringLiteral(" AND COALESCE(") + db::descontoDoAno()
                           + QStringLiteral(", 0) < 100) "
                                                                     "AND NOT EXISTS (SELECT 1 FROM XOVDCAR WHERE CARNUMUNI = "
                                                                     "HISNUMUNI AND CARANOLET = HISANOLET AND CARNUMMAT = HISNUMMAT) "
                                                                     "AND NOT EXISTS (SELECT 1 FROM MORVALINE_TITULO_DA_FAMILIA F "
                                                                     "WHERE F.CARNUMUNI = HISNUMUNI AND F.CARANOLET = HISANOLET "
                                                                     "AND F.ALUNUMMAT = HISNUMMAT)"),
                       {anoLetivo.trimmed()}, linhas, erro);
    });
}

void N112Click()
{
    if (!confirmaComCodigo(QStringLiteral("Zerar o desconto de todos os alunos, de todas as unidades?\n"
                                          "Isto só pode ser feito uma vez por ano letivo e não pode ser desfeito.")))
        return;
    mostra(zeraDescontos(sessao().AnoLetivo), QStringLiteral("Descontos Zerados"),
           QStringLiteral("Os descontos não podem ser zerados "), QStringLiteral("Os descontos não foram zerados."));
}

void N114MANUTENOMATRICCONFIRMADAS1Click()
{
    if (!confirmaComCodigo(QStringLiteral("Excluir as matrículas do ano letivo %1, de todas as unidades, que não foram "
                                          "confirmadas para o carnê?\nIsto só pode ser feito uma vez por ano letivo e "
                                          "não pode ser desfeito.")
                               .arg(sessao().AnoLetivo.trimmed())))
        return;
    mostra(confirmaMatriculas(sessao().AnoLetivo),
           QStringLiteral("matriculas confirmadas"), QStringLiteral("matriculas não podem ser confirmadas "),
           QStringLiteral("As matrículas não foram confirmadas."));
}

void N1111Click()
{
    pedeCodigoDeManutencao(sessao().principal);
    // The only correction this item ever carried was tied to one day of 2011
    // and to another system's table; there is nothing left for it to change.
    if (sessao().SenhaLiberada)
        ui::informa(kTitulo, QStringLiteral("Nenhuma atualização pendente: os dados já estão atualizados."));
    sessao().SenhaLiberada = false;
}
