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

ColunasDaMatricula::ColunasDaMatricula(const QSqlRecord& colunas)
    : tipo(colunas.indexOf(QStringLiteral("TIPODAMATRICULA"))), entrada(colunas.indexOf(QStringLiteral("HISDATMAT"))),
      saida(colunas.indexOf(QStringLiteral("HISTRAN")))
{
}

MatriculaDoAno matriculaDoAno(const QSqlRecord& linha) { return matriculaDoAno(linha, ColunasDaMatricula(linha)); }

MesesDaMatricula::MesesDaMatricula(QString unidade, QString ano, QString tipo, bool titulosDaFamiliaDaUnidade)
    : unidade_(std::move(unidade)), ano_(std::move(ano)), tipo_(std::move(tipo)), titulosDaFamiliaDaUnidade_(titulosDaFamiliaDaUnidade),
      calendario_(ano_)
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
    daFamilia_.clear();
    titulosDaFamilia_.clear();
    anteriores_.clear();
    auto calendario = db::CalendarioDoAno::le(unidade_, ano_, {}, erro);
    if (!calendario)
        return false;
    calendario_ = std::move(*calendario);
    if (tipo_ == QLatin1String("E"))
        return true;
    // The children this unit received under a new RGM, each with the one he had.
    const db::Resultado anteriores =
        db::executa(QStringLiteral("SELECT HISNUMMAT, HISRGMANT FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? "
                                   "AND HISRGMANT IS NOT NULL"),
                    {unidade_, ano_});
    if (!anteriores.ok) {
        *erro = anteriores.mensagem();
        return false;
    }
    for (const QSqlRecord& l : anteriores.linhas)
        anteriores_.insert(l.value(0).toString().trimmed(), l.value(1).toString().trimmed());
    const QStringList lidas = parcelas.isEmpty() ? QStringList{QString()} : parcelas;
    // The children this unit's family titles bill, each with the title's RGM.
    if (titulosDaFamiliaDaUnidade_)
        for (const QString& parcela : lidas) {
            QVariantList valores{unidade_, ano_, tipo_};
            if (!parcela.isEmpty())
                valores << parcela;
            const db::Resultado r = db::executa(
                QStringLiteral("SELECT F.ALUNUMMAT, F.CARNUMPAR, F.CARNUMMAT FROM MORVALINE_TITULO_DA_FAMILIA F "
                               "WHERE F.CARNUMUNI = ? AND F.CARANOLET = ? AND F.CARTIPPAG = ?")
                    + (parcela.isEmpty() ? QString() : QStringLiteral(" AND F.CARNUMPAR = ?"))
                    + QStringLiteral(" AND EXISTS (SELECT 1 FROM XOVDCAR C WHERE C.CARNUMUNI = F.CARNUMUNI AND "
                                     "C.CARANOLET = F.CARANOLET AND C.CARTIPPAG = F.CARTIPPAG AND C.CARNUMPAR = F.CARNUMPAR "
                                     "AND C.CARNUMMAT = F.CARNUMMAT)"),
                valores);
            if (!r.ok) {
                *erro = r.mensagem();
                return false;
            }
            for (const QSqlRecord& l : r.linhas) {
                daFamilia_.insert(chaveDaParcela(l.value(0).toString(), l.value(1).toString()), l.value(2).toString().trimmed());
                titulosDaFamilia_.insert(chaveDaParcela(l.value(2).toString(), l.value(1).toString()));
            }
        }
    bool todas = false;
    const auto outras = outrasUnidadesComTitulos(unidade_, &todas, erro);
    if (!outras)
        return false;
    // Each other unit's titles, by the unit's code; or all of them at once.
    const QString daUnidade = todas ? QStringLiteral(" <> ?") : QStringLiteral(" = ?");
    const QStringList unidades = todas ? QStringList{unidade_} : *outras;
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
    // August to July bills July in the next calendar year, and a move is
    // compared with it as it stands. For his enrolment, a parcel due before
    // his school year begins (billed in advance, the December before)
    // counts as its first month: his calendar says when it begins.
    const QDate mes(diaDoMes.year(), diaDoMes.month(), 1);
    // The months after he left are the other unit's by rule: left out
    // without a word. A month he is here for, billed in another unit, is
    // named; then the months before he was enrolled here.
    if (!db::matriculaCobraOMes(m.tipo, m.HISTRAN, mes))
        return CobrancaDoMes::ForaDaMatricula;
    if (tipo_ != QLatin1String("E")) {
        auto outra = deOutrasUnidades_.constFind(chaveDaParcela(rgm, parcela));
        if (outra == deOutrasUnidades_.cend() && anteriores_.contains(rgm.trimmed()))
            outra = deOutrasUnidades_.constFind(chaveDaParcela(anteriores_.value(rgm.trimmed()), parcela));
        if (outra != deOutrasUnidades_.cend()) {
            if (outraUnidade)
                *outraUnidade = *outra;
            return CobrancaDoMes::CobradoEmOutraUnidade;
        }
        if (daFamilia_.contains(chaveDaParcela(rgm, parcela))) {
            if (outraUnidade)
                *outraUnidade = unidade_;
            return CobrancaDoMes::CobradoNoTituloDaFamilia;
        }
    }
    const bool mensal = tipo_ == QLatin1String("P") || tipo_ == QLatin1String("E");
    // (The move was compared above, with the month as it stands.)
    if (mensal && !db::matriculaFaturaOMes(m.HISDATMAT, QString(), QDate(), calendario_.mesDoAnoLetivo(rgm, diaDoMes)))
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
    case CobrancaDoMes::CobradoNoTituloDaFamilia:
        cobradosEmOutraUnidade.append({rgm, nome, parcela, motivoDoTituloDaFamilia(tituloDaFamilia(rgm, parcela))});
        return false;
    case CobrancaDoMes::ForaDaMatricula:
        break;
    }
    return false;
}

QString MesesDaMatricula::tituloDaFamilia(const QString& rgm, const QString& parcela) const
{
    return daFamilia_.value(chaveDaParcela(rgm, parcela));
}

bool MesesDaMatricula::eTituloDaFamilia(const QString& rgm, const QString& parcela) const
{
    return titulosDaFamilia_.contains(chaveDaParcela(rgm, parcela));
}

QString motivoDeOutraUnidade(const QString& unidade) { return QStringLiteral("já cobrada na unidade %1").arg(unidade); }

QString motivoDoTituloDaFamilia(const QString& rgmDoTitulo)
{
    return QStringLiteral("já cobrada nesta unidade no título da família, RGM %1").arg(rgmDoTitulo);
}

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
