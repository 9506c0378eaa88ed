#include "billing/MesesDaMatricula.h"

#include "db/Consulta.h"
#include "db/Transferencias.h"

#include <QSqlRecord>
#include <QVariant>

#include <optional>

namespace billing {

QString colunasDaMatriculaDoAno(const QString& matricula, const QString& aluno)
{
    return matricula + QStringLiteral(".HISDATMAT, ") + matricula + QStringLiteral(".HISTRAN, ")
           + db::tipoDaMatricula(matricula, aluno) + QStringLiteral(" AS TIPODAMATRICULA");
}

MatriculaDoAno matriculaDoAno(const QSqlRecord& linha)
{
    return {linha.value(QStringLiteral("TIPODAMATRICULA")).toString().trimmed(), linha.value(QStringLiteral("HISDATMAT")).toDate(),
            linha.value(QStringLiteral("HISTRAN")).toDate()};
}

MesesDaMatricula::MesesDaMatricula(QString unidade, QString ano, QString tipo)
    : unidade_(std::move(unidade)), ano_(std::move(ano)), tipo_(std::move(tipo))
{
}

namespace {

// The units other than `unidade` that hold titles, whether or not they are
// still in the units register: one look-up in the titles' index per unit,
// not a walk over every title of every year. Each look-up after the first
// starts at the last unit's code followed by the lowest character, which
// the index puts after every title of that unit (">" would make the engine
// walk them all). *todas when the codes did not come in order: the caller
// then reads every other unit's titles at once.
std::optional<QStringList> outrasUnidadesComTitulos(const QString& unidade, bool* todas, QString* erro)
{
    *todas = false;
    QStringList outras;
    QString anterior;
    for (bool primeira = true;; primeira = false) {
        const db::Resultado r =
            primeira ? db::executa(QStringLiteral("SELECT FIRST 1 CARNUMUNI FROM XOVDCAR WHERE CARNUMUNI >= '' ORDER BY CARNUMUNI"))
                     : db::executa(QStringLiteral("SELECT FIRST 1 CARNUMUNI FROM XOVDCAR WHERE CARNUMUNI >= CAST(? AS VARCHAR(3)) "
                                                  "ORDER BY CARNUMUNI"),
                                   {anterior + QChar(1)});
        if (!r.ok) {
            *erro = r.mensagem();
            return std::nullopt;
        }
        if (r.linhas.isEmpty())
            return outras;
        const QString u = db::semEspacosNoFim(r.linhas.first().value(0).toString());
        if (!primeira && u <= anterior) {
            *todas = true;
            return QStringList();
        }
        if (u != db::semEspacosNoFim(unidade))
            outras << u;
        anterior = u;
    }
}

}  // namespace

bool MesesDaMatricula::le(const QStringList& parcelas, QString* erro)
{
    deOutrasUnidades_.clear();
    if (tipo_ == QLatin1String("E"))
        return true;
    bool todas = false;
    const auto outras = outrasUnidadesComTitulos(unidade_, &todas, erro);
    if (!outras)
        return false;
    // Each other unit's titles, by the unit's code; or all of them at once.
    const QString daUnidade = todas ? QStringLiteral(" <> ?") : QStringLiteral(" = ?");
    const QStringList unidades = todas ? QStringList{unidade_} : *outras;
    const QStringList lidas = parcelas.isEmpty() ? QStringList{QString()} : parcelas;
    // Each row names an RGM, a parcel and the unit that bills it.
    const auto guarda = [&](const db::Resultado& r) {
        if (!r.ok) {
            *erro = r.mensagem();
            return false;
        }
        for (const QSqlRecord& l : r.linhas)
            deOutrasUnidades_.insert(chaveDaParcela(l.value(0).toString(), l.value(1).toString()),
                                     l.value(2).toString().trimmed());
        return true;
    };
    for (const QString& unidade : unidades)
        for (const QString& parcela : lidas) {
            QVariantList valores{unidade, ano_, tipo_};
            if (!parcela.isEmpty())
                valores << parcela;
            const QString daParcela = parcela.isEmpty() ? QString() : QStringLiteral(" AND CARNUMPAR = ?");
            if (!guarda(db::executa(QStringLiteral("SELECT CARNUMMAT, CARNUMPAR, CARNUMUNI FROM XOVDCAR WHERE CARNUMUNI")
                                        + daUnidade + QStringLiteral(" AND CARANOLET = ? AND CARTIPPAG = ?") + daParcela,
                                    valores)))
                return false;
            // A child the family booklets of another unit billed under his
            // brother's or sister's RGM, while the family's title is there.
            if (!guarda(db::executa(
                    QStringLiteral("SELECT F.ALUNUMMAT, F.CARNUMPAR, F.CARNUMUNI FROM MORVALINE_TITULO_DA_FAMILIA F "
                                   "WHERE F.CARNUMUNI") + daUnidade + QStringLiteral(" AND F.CARANOLET = ? AND F.CARTIPPAG = ?")
                        + (parcela.isEmpty() ? QString() : QStringLiteral(" AND F.CARNUMPAR = ?"))
                        + QStringLiteral(" AND EXISTS (SELECT 1 FROM XOVDCAR C WHERE C.CARNUMUNI = F.CARNUMUNI AND "
                                         "C.CARANOLET = F.CARANOLET AND C.CARTIPPAG = F.CARTIPPAG AND C.CARNUMPAR = F.CARNUMPAR "
                                         "AND C.CARNUMMAT = F.CARNUMMAT)"),
                    valores)))
                return false;
        }
    return true;
}

CobrancaDoMes MesesDaMatricula::cobra(const MatriculaDoAno& m, const QString& rgm, const QString& parcela,
                                      const QDate& diaDoMes, QString* outraUnidade) const
{
    // The month the parcel falls in, with its own year: a year billed from
    // August to July bills July in the next calendar year, and a move in
    // that calendar year is compared with it as it stands. Only a parcel
    // due before the school year begins (the December before) counts as
    // its first month.
    const int anoLetivo = ano_.trimmed().toInt();
    QDate mes = QDate(diaDoMes.year(), diaDoMes.month(), 1);
    if (anoLetivo > 0 && mes.year() < anoLetivo)
        mes = QDate(anoLetivo, 1, 1);
    // The months after he left are the other unit's by rule: left out
    // without a word. A month he is here for, billed in another unit, is
    // named; then the months before he was enrolled here.
    if (!db::matriculaCobraOMes(m.tipo, m.HISTRAN, mes))
        return CobrancaDoMes::ForaDaMatricula;
    if (tipo_ != QLatin1String("E")) {
        const auto outra = deOutrasUnidades_.constFind(chaveDaParcela(rgm, parcela));
        if (outra != deOutrasUnidades_.cend()) {
            if (outraUnidade)
                *outraUnidade = *outra;
            return CobrancaDoMes::CobradoEmOutraUnidade;
        }
    }
    const bool mensal = tipo_ == QLatin1String("P") || tipo_ == QLatin1String("E");
    if (mensal && !db::matriculaFaturaOMes(m.HISDATMAT, m.tipo, m.HISTRAN, mes))
        return CobrancaDoMes::ForaDaMatricula;
    return CobrancaDoMes::Cobra;
}

bool MesesDaMatricula::cobra(const MatriculaDoAno& m, const QString& rgm, const QString& nome, const QString& parcela,
                             const QDate& diaDoMes, QList<AlunoSemTitulo>& cobradosEmOutraUnidade) const
{
    QString outra;
    switch (cobra(m, rgm, parcela, diaDoMes, &outra)) {
    case CobrancaDoMes::Cobra:
        return true;
    case CobrancaDoMes::CobradoEmOutraUnidade:
        cobradosEmOutraUnidade.append({rgm, nome, parcela, motivoDeOutraUnidade(outra)});
        return false;
    case CobrancaDoMes::ForaDaMatricula:
        break;
    }
    return false;
}

QString motivoDeOutraUnidade(const QString& unidade) { return QStringLiteral("já cobrada na unidade %1").arg(unidade); }

AlunoSemTitulo foraDaMatricula(const MatriculaDoAno& m, const QString& rgm, const QString& nome, const QString& parcela)
{
    return {rgm, nome, parcela,
            m.HISTRAN.isValid() ? QStringLiteral("transferido desta unidade em %1").arg(m.HISTRAN.toString(QStringLiteral("dd/MM/yyyy")))
                                : QStringLiteral("não está matriculado nesta unidade no mês")};
}

QString mensagemSemAlunos(const QList<AlunoSemTitulo>& fora)
{
    if (fora.isEmpty())
        return QStringLiteral("Nenhum aluno encontrado. Nenhum título foi gerado.");
    return QStringLiteral("Nenhum título foi gerado: nenhum aluno selecionado é cobrado nesta unidade nos meses da geração.")
           + listaDeAlunosSemTitulo(kSemCobrancaNestaUnidade, fora);
}

}  // namespace billing
