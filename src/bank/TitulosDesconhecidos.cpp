/*
 * Keeps the payments of return files that found no title as rows of XOVDBXERR, each known by the
 * hash of its file's lines and its line number. A whole file goes through a prepared batch, which
 * falls back to recording payment by payment when a block is refused; both ways share one list of
 * values and one key expression. The recording leaves the commit to its caller, while marking a
 * row handled opens and commits a unit of work of its own. The rows listed carry the file and line
 * that the marking needs to find them again.
 */
#include "bank/TitulosDesconhecidos.h"

#include "cnab/Linhas.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Lote.h"
#include "db/UnidadeDeTrabalho.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace bank {

namespace {

// An invalid date becomes a NULL that still has the date type, instead of a variant with no type
// at all.
QVariant dataOuNulo(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }

// The order here is a contract with the column list of the single insert and with the parameters
// of the batch: a column added to one must be added to all three. BXERRBAIXOU is absent because
// both statements write 'N' themselves.
void valoresDoDesconhecido(const PagamentoDesconhecido& p, QVariantList& v)
{
    v << p.unidade << p.ano << p.nossoNumero << dataOuNulo(p.dataPagamento) << p.multa << p.valorPago
      << dataOuNulo(p.dataCredito) << QDateTime::currentDateTime() << p.arquivo << p.linha;
}

// The row of one line of one file, given as two values (placeholders or
// parameters), whatever unit or school year recorded it: the key's own
// expression is compared, so that its unique index finds the row at once.
QString daLinha(const QString& arquivo, const QString& linha)
{
    return QStringLiteral("IIF(BXERRCOPIA IS NULL, BXERRARQ || '/' || BXERRLIN, NULL) = %1 || '/' || %2").arg(arquivo, linha);
}

// The user's text of a failed insert: the key refuses a line another
// workstation recorded (or is recording) from the same file.
QString falhaAoRegistrar(const QSqlError& e)
{
    // The key is recognised by its name within the driver's message, so renaming it in the
    // database would lose this text.
    if (e.text().contains(QLatin1String("UQ_XOVDBXERR")))
        return QStringLiteral("o pagamento desta linha acaba de ser registrado por outra estação de trabalho, que leu "
                              "o mesmo arquivo ao mesmo tempo");
    return db::mensagemDaFalha(e);
}

}  // namespace

std::optional<QString> identidadeDoArquivo(QIODevice& arquivo, QString* erro)
{
    cnab::ResumoDasLinhas conteudo(true);
    cnab::LeitorDeLinhas linhas(arquivo, &conteudo);
    QString linha;
    // The body is empty on purpose: the reader passes each line on to conteudo, and running to the
    // end is what completes the hash.
    while (linhas.proxima(linha)) {
    }
    // The loop ends both at the end of the file and on a read error, so the error is checked
    // before the hash is used; otherwise half a file could get an identity.
    if (!linhas.erro().isEmpty()) {
        if (erro)
            *erro = linhas.erro();
        return std::nullopt;
    }
    return QString::fromLatin1(conteudo.identidade().toHex());
}

std::optional<bool> linhaRegistrada(const QString& arquivo, int linha, QString* erro)
{
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR WHERE ") + daLinha(QStringLiteral(":F"), QStringLiteral(":L")));
    q.bindValue(QStringLiteral(":F"), arquivo);
    q.bindValue(QStringLiteral(":L"), linha);
    // A COUNT gives one row even when nothing matches, so a missing row is treated as a failure
    // and not as "not recorded".
    if (!q.exec() || !q.next()) {
        if (erro)
            *erro = db::mensagemDaFalha(q.lastError());
        return std::nullopt;
    }
    return q.value(0).toInt() > 0;
}

// Looks the line up first, so that a file read again gives JaExistia without an error in the
// database. Another workstation can still insert between the two statements; the key then refuses
// this insert and the outcome is Falhou.
Registro registraDesconhecido(const PagamentoDesconhecido& p, QString* erro)
{
    const auto registrada = linhaRegistrada(p.arquivo, p.linha, erro);
    if (!registrada)
        return Registro::Falhou;
    if (*registrada)
        return Registro::JaExistia;
    db::ConsultaPreparada ins(db::ibdb());
    ins.prepare(QStringLiteral("INSERT INTO XOVDBXERR (BXERRNUMUNI, BXERRANOLET, BXERRNOSSO, BXERRDATPAG, BXERRVALMUL, "
                               "BXERRVALPAG, BXERRDATCRE, BXERRDATREG, BXERRARQ, BXERRLIN, BXERRBAIXOU) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"));
    QVariantList valores;
    valoresDoDesconhecido(p, valores);
    for (const QVariant& v : std::as_const(valores))
        ins.addBindValue(v);
    if (!ins.exec()) {
        if (erro)
            *erro = falhaAoRegistrar(ins.lastError());
        return Registro::Falhou;
    }
    return Registro::Gravado;
}

// Prepares the batch once for all blocks. RDB$DATABASE holds a single row, so each execution
// inserts one row or, when the line is already there, none; that is how a repeated line is told
// from a recorded one without raising an error.
RegistroDeDesconhecidos::RegistroDeDesconhecidos()
{
    // Each parameter takes the type of its column, in the same order in which
    // valoresDoDesconhecido appends the values.
    QList<db::Lote::Entrada> entradas;
    for (const char* coluna : {"BXERRNUMUNI", "BXERRANOLET", "BXERRNOSSO", "BXERRDATPAG", "BXERRVALMUL", "BXERRVALPAG",
                               "BXERRDATCRE", "BXERRDATREG", "BXERRARQ", "BXERRLIN"})
        entradas.append({QLatin1String(coluna), QStringLiteral("TYPE OF COLUMN XOVDBXERR.") + QLatin1String(coluna)});
    // Written unless the line of the file is already recorded, in any unit
    // or school year.
    lote_ = std::make_unique<db::Lote>(
        entradas, QStringLiteral("INSERT INTO XOVDBXERR (BXERRNUMUNI, BXERRANOLET, BXERRNOSSO, BXERRDATPAG, BXERRVALMUL, "
                                 "BXERRVALPAG, BXERRDATCRE, BXERRDATREG, BXERRARQ, BXERRLIN, BXERRBAIXOU) SELECT :BXERRNUMUNI, "
                                 ":BXERRANOLET, :BXERRNOSSO, :BXERRDATPAG, :BXERRVALMUL, :BXERRVALPAG, :BXERRDATCRE, "
                                 ":BXERRDATREG, :BXERRARQ, :BXERRLIN, 'N' FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM "
                                 "XOVDBXERR WHERE ")
                      + daLinha(QStringLiteral(":BXERRARQ"), QStringLiteral(":BXERRLIN"))
                      + QStringLiteral(")"));
}

// Defined here because destroying the unique_ptr needs the complete db::Lote, which the header
// only declares.
RegistroDeDesconhecidos::~RegistroDeDesconhecidos() = default;

QList<Registro> RegistroDeDesconhecidos::registra(const QList<PagamentoDesconhecido>& pagamentos, QString* erro)
{
    QList<Registro> registros;
    // A refused block is recorded again payment by payment: the message
    // names the payment refused.
    lote_->executaEmBlocos(
        pagamentos.size(), [&](qsizetype i, QVariantList& valores) { valoresDoDesconhecido(pagamentos[i], valores); },
        [&](qsizetype, bool gravado) { registros << (gravado ? Registro::Gravado : Registro::JaExistia); },
        [&](qsizetype i) {
            // The outcome is appended before it is tested, so a failure stays as the last entry:
            // if the third of five payments fails, the list has three entries.
            registros << registraDesconhecido(pagamentos[i], erro);
            return registros.last() != Registro::Falhou;
        });
    return registros;
}

QList<QSqlRecord> listaDesconhecidos(const QString& unidade, const QString& ano, bool baixados, bool* ok)
{
    QList<QSqlRecord> linhas;
    db::ConsultaPreparada q(db::ibdb());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT BXERRNUMUNI, BXERRANOLET, BXERRNOSSO, BXERRDATPAG, BXERRVALMUL, BXERRVALPAG, "
                             "BXERRDATCRE, BXERRDATREG, BXERRBAIXOU, BXERRARQ, BXERRLIN FROM XOVDBXERR "
                             "WHERE BXERRNUMUNI = ? AND BXERRANOLET = ? AND BXERRBAIXOU = ? "
                             "ORDER BY BXERRNOSSO, BXERRDATREG, BXERRLIN"));
    q.addBindValue(unidade);
    q.addBindValue(ano);
    q.addBindValue(baixados ? QStringLiteral("S") : QStringLiteral("N"));
    // When the query fails the loop is skipped and the list stays empty, the same as for a year
    // without rows; ok makes the difference.
    const bool certo = q.exec();
    const QSqlRecord colunas = db::colunasDe(q);
    while (certo && q.next())
        linhas.append(db::linhaDe(q, colunas));
    if (ok)
        *ok = certo;
    return linhas;
}

bool baixaDesconhecido(const QSqlRecord& linha, QString* erro)
{
    db::UnidadeDeTrabalho trabalho;
    db::ConsultaPreparada q(db::ibdb());
    // Rows recorded before the lines were kept have no file nor line: the
    // unit, year and nosso número were their key.
    q.prepare(QStringLiteral("UPDATE XOVDBXERR SET BXERRBAIXOU = 'S' WHERE BXERRNUMUNI = ? AND BXERRANOLET = ? "
                             "AND BXERRNOSSO = ? AND BXERRARQ IS NOT DISTINCT FROM ? AND BXERRLIN IS NOT DISTINCT FROM ?"));
    for (const char* coluna : {"BXERRNUMUNI", "BXERRANOLET", "BXERRNOSSO", "BXERRARQ", "BXERRLIN"})
        q.addBindValue(linha.value(QLatin1String(coluna)));
    // The order matters: the update runs only in a unit that started, and the commit is reached
    // only when exactly one row changed. A row already handled matches too and is set to 'S'
    // again.
    if (trabalho.iniciada() && q.exec() && q.numRowsAffected() == 1 && trabalho.commit())
        return true;
    // The unit of work's own error comes first, then the driver's. With neither, the update ran
    // without changing exactly one row, which is reported as not found.
    if (erro)
        *erro = !trabalho.erro().isEmpty() ? trabalho.erro()
              : q.lastError().isValid() && !q.lastError().text().trimmed().isEmpty() ? q.lastError().text()
                                                                                     : QStringLiteral("registro não encontrado");
    return false;
}

// Gravado, JaExistia, Falhou gives 1 recorded, 1 already there and falhou 2. As registra gives one
// entry per payment, that index also finds the payment in the list it was given.
ContagemDoRegistro contagem(const QList<Registro>& registros)
{
    ContagemDoRegistro c;
    for (qsizetype i = 0; i < registros.size(); ++i) {
        if (registros[i] == Registro::Falhou) {
            c.falhou = i;
            break;
        }
        if (registros[i] == Registro::Gravado)
            ++c.gravados;
        else
            ++c.jaExistiam;
    }
    return c;
}

}  // namespace bank
