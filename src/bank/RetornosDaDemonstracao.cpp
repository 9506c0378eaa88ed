/*
 * Turns titles of the XOVDCAR table into bank return files of the 400 layouts, so the readers have
 * something to settle. gravaRetornosDaDemonstracao picks the titles by an SQL condition,
 * lePagamentos loads them as Pagamento rows, and grava writes those rows between a header and a
 * trailer. The table is only read here; no title is changed. Each step reports failure through an
 * error text and a false result, and the first failure ends the run.
 */
#include "bank/RetornosDaDemonstracao.h"

#include "billing/RegrasDoTitulo.h"
#include "cnab/Arquivo.h"
#include "cnab/layouts/Retornos.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/ConvenioDoTitulo.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace bank {

namespace {

const char* const kEmpresa = "COLEGIO MORVALINE DEMONSTRACAO";
const char* const kCnpj = "12345678000190";

struct Pagamento {
    QString nossoNumero;
    db::Convenio convenio;  // the agreement the title kept (its slip's), parts empty when none
    QString documento;
    QDate vencimento;
    qint64 valor = 0;  // cents
    QDate pagamento;
};

// Rounds instead of truncating, because a decimal amount is rarely exact in a double: 19.99 * 100
// comes out just under 1999, and a plain cast would give 1998 cents.
qint64 centavos(double valor) { return std::llround(valor * 100); }

// For RGM "12345", parcel "03" and year "2024", edition 10 gives "2345" + "03" + "24" =
// "23450324", and any other edition gives "12345" + "03" + "4" = "12345034". Both come to eight
// digits only with a five-digit RGM and a two-digit parcel, as nothing is padded here.
QString nossoNumeroItau(const QString& rgm, const QString& parcela, const QString& ano, int tipoEscola)
{
    if (tipoEscola == 10)
        return rgm.mid(1, 4) + parcela + ano.mid(2, 2);
    return rgm + parcela + ano.right(1);
}

// Writes one return file of `banco` ("341" or "237") with the payments.
bool grava(const QString& caminho, const QString& banco, const QList<Pagamento>& pagamentos, const QDate& gravacao,
           QString* erro)
{
    const bool itau = banco == QLatin1String("341");
    cnab::ArquivoCnab arquivo;
    // The folder is created first, since the file is opened only when its path exists.
    if (!QDir().mkpath(QFileInfo(caminho).absolutePath()) || !arquivo.abre(caminho)) {
        *erro = QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(caminho, arquivo.erro());
        return false;
    }
    // Counts records, not titles: the header takes 1, n payments take 2 to n + 1 and the trailer
    // takes n + 2.
    int sequencia = 1;
    qint64 total = 0;
    // Takes the values by copy so that it can add the sequence number; callers therefore never
    // pass one. The records must be written in file order, since each call uses up the next
    // number.
    auto registro = [&](const cnab::Layout& layout, cnab::Valores v) {
        v.insert(QStringLiteral("sequência"), sequencia++);
        QString falha;
        const QString linha = cnab::monta(layout, v, &falha);
        // An empty line means that the layout could not be filled, with the reason in falha;
        // otherwise the reason comes from the file object.
        if (linha.isEmpty() || !arquivo.grava(linha, layout.tamanho)) {
            *erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                        .arg(caminho, linha.isEmpty() ? falha : arquivo.erro());
            return false;
        }
        return true;
    };
    if (!registro(cnab::layouts::headerRetornoGravado400(),
                  {{QStringLiteral("código da empresa"), QStringLiteral("0057123457")},
                   {QStringLiteral("nome da empresa"), QString::fromLatin1(kEmpresa)},
                   {QStringLiteral("banco"), banco},
                   {QStringLiteral("nome do banco"), itau ? QStringLiteral("BANCO ITAU SA") : QStringLiteral("BRADESCO")},
                   {QStringLiteral("data de gravação"), gravacao}}))
        return false;
    for (const Pagamento& p : pagamentos) {
        total += p.valor;
        // The amount paid equals the title's own amount, so the fine is zero, and the credit date
        // is the day after the payment.
        if (!registro(itau ? cnab::layouts::detalheRetornoGravadoItau400() : cnab::layouts::detalheRetornoGravadoBradesco400(),
                      {{QStringLiteral("CNPJ da empresa"), QString::fromLatin1(kCnpj)},
                       {QStringLiteral("nosso número"), p.nossoNumero},
                       {QStringLiteral("carteira"), p.convenio.carteira},
                       {QStringLiteral("agência"), p.convenio.agencia},
                       {QStringLiteral("conta"), p.convenio.conta},
                       {QStringLiteral("ocorrência"), QStringLiteral("06")},
                       {QStringLiteral("data de pagamento"), p.pagamento},
                       {QStringLiteral("número do documento"), p.documento},
                       {QStringLiteral("vencimento"), p.vencimento},
                       {QStringLiteral("valor do título"), p.valor},
                       {QStringLiteral("valor pago"), p.valor},
                       {QStringLiteral("multa"), qint64(0)},
                       {QStringLiteral("data de crédito"), p.pagamento.addDays(1)}}))
            return false;
    }
    // The count covers the payments alone, without header and trailer, and the total is in cents:
    // two payments of 350.00 give 2 and 70000.
    if (!registro(cnab::layouts::traillerRetornoGravado400(),
                  {{QStringLiteral("banco"), banco},
                   {QStringLiteral("quantidade de títulos"), qint64(pagamentos.size())},
                   {QStringLiteral("valor total"), total}}))
        return false;
    // The file counts as written only once this succeeds; the caller lists its path after that.
    if (!arquivo.conclui()) {
        *erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.erro());
        return false;
    }
    return true;
}

// The monthly fees of every unit paid or payable at `banco` (the bank knows
// no units) that the condition selects, as paid on `pagamento` (or on their own payment date when it is
// null).
bool lePagamentos(const QString& banco, const QString& condicao, const QVariantList& valores, int tipoEscola,
                  const QDate& pagamento, QList<Pagamento>* pagamentos, QString* erro)
{
    db::ConsultaPreparada q(db::ibdb());
    // The condition is pasted in as SQL text, so it must be a constant of the program and never
    // typed input. Its markers come after the one for the bank, which is why the bank is bound
    // first and the other values follow in the order of their markers.
    q.prepare(QStringLiteral("SELECT CARNUMMAT, CARNUMPAR, CARANOLET, CARNOSSO, CARDATVEN, CARVALCAR, CARDATPAG, CARCONVENIO "
                             "FROM XOVDCAR WHERE CARTIPPAG = 'P' AND CARNUMBAN = ? "
                             "AND CARNOSSO IS NOT NULL AND ")
              + condicao + QStringLiteral(" ORDER BY CARNUMMAT, CARANOLET, CARNUMPAR"));
    q.addBindValue(banco);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec()) {
        *erro = QStringLiteral("Erro ao ler os títulos da demonstração: ") + q.lastError().text();
        return false;
    }
    while (q.next()) {
        Pagamento p;
        const QString rgm = q.value(0).toString();
        const QString parcela = q.value(1).toString();
        // For Itaú the number is rebuilt from RGM, parcel and year, and CARNOSSO serves only to
        // select titles that have one; for the other bank the stored number is used as it is.
        p.nossoNumero = banco == QLatin1String("341") ? nossoNumeroItau(rgm, parcela, q.value(2).toString(), tipoEscola)
                                                      : q.value(3).toString();
        p.documento = rgm + parcela;
        p.vencimento = q.value(4).toDate();
        p.valor = centavos(q.value(5).toDouble());
        // A null date passed by the caller keeps each title's own payment date.
        p.pagamento = pagamento.isValid() ? pagamento : q.value(6).toDate();
        if (const auto c = db::convenioDaChave(q.value(7).toString()))
            p.convenio = *c;
        pagamentos->append(p);
    }
    return true;
}

}  // namespace

// Writes up to three files in a fixed order. On an early return ok stays false, erro holds the
// reason, and arquivos still lists the files finished before the failure.
ResultadoDosRetornosDaDemonstracao gravaRetornosDaDemonstracao(const QString& pasta, int tipoEscola, const QDate& hoje)
{
    ResultadoDosRetornosDaDemonstracao r;
    const QDir dir(pasta);
    const QDate ontem = hoje.addDays(-1);
    const QDate inicio(hoje.year(), hoje.month(), 1);
    // The open-title condition must bring no markers of its own, because only the two dates below
    // are bound for it.
    const QString doMes = QStringLiteral("CARDATVEN BETWEEN ? AND ? AND ") + QLatin1String(billing::kCondicaoEmAberto);
    // First and last day of the current month: for 10 February 2024 this gives 1 and 29 February.
    const QVariantList mes{inicio, inicio.addMonths(1).addDays(-1)};

    QList<Pagamento> itau;
    if (!lePagamentos(QStringLiteral("341"), doMes, mes, tipoEscola, ontem, &itau, &r.erro))
        return r;
    // A payment the school cannot place: a nosso número of no student.
    Pagamento estranho;
    // In March 2024 this gives "99999034", or "99990324" for edition 10. The row is added after
    // the query, so the Itaú file has at least one payment even when no fee is open.
    estranho.nossoNumero = nossoNumeroItau(QStringLiteral("99999"), inicio.toString(QStringLiteral("MM")),
                                           QString::number(hoje.year()), tipoEscola);
    estranho.documento = QStringLiteral("9999999");
    estranho.vencimento = inicio.addDays(4);
    // In cents, that is 350.00.
    estranho.valor = 35000;
    estranho.pagamento = ontem;
    itau.append(estranho);
    const QString sufixo = hoje.toString(QStringLiteral("ddMMyy")) + QStringLiteral(".RET");
    const QString novoItau = dir.filePath(QStringLiteral("retorno/MEN") + sufixo);
    if (!grava(novoItau, QStringLiteral("341"), itau, hoje, &r.erro))
        return r;
    r.arquivos << novoItau;

    QList<Pagamento> bradesco;
    if (!lePagamentos(QStringLiteral("237"), doMes, mes, tipoEscola, ontem, &bradesco, &r.erro))
        return r;
    // A month without open Bradesco fees still gives a file, holding only header and trailer.
    const QString novoBradesco = dir.filePath(QStringLiteral("Retorno/CB") + sufixo);
    if (!grava(novoBradesco, QStringLiteral("237"), bradesco, hoje, &r.erro))
        return r;
    r.arquivos << novoBradesco;

    QList<Pagamento> processado;
    // The bank is needed twice: lePagamentos binds the outer marker and the value passed below
    // fills the one in the subquery.
    const QString ultimoDia = QStringLiteral(
        "CARTIPBAI = 'A' AND CARDATPAG = (SELECT MAX(CARDATPAG) FROM XOVDCAR WHERE CARTIPPAG = 'P' "
        "AND CARNUMBAN = ? AND CARTIPBAI = 'A')");
    if (!lePagamentos(QStringLiteral("341"), ultimoDia, {QStringLiteral("341")}, tipoEscola, {}, &processado, &r.erro))
        return r;
    // With nothing settled the maximum is null and matches no row, so this file is skipped and the
    // run still succeeds.
    if (!processado.isEmpty()) {
        // Every row has the same payment date, the maximum, so the first one can name the file.
        const QDate dia = processado.first().pagamento;
        const QString antigo =
            dir.filePath(QStringLiteral("retorno/BKP") + dia.toString(QStringLiteral("ddMMyy")) + QStringLiteral(".RET"));
        if (!grava(antigo, QStringLiteral("341"), processado, dia.addDays(1), &r.erro))
            return r;
        r.arquivos << antigo;
    }
    r.ok = true;
    return r;
}

}  // namespace bank
