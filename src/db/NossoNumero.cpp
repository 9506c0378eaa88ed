#include "db/NossoNumero.h"

#include "db/Consulta.h"
#include "db/Contador.h"
#include "db/ConsultaPorLinha.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace db {

namespace {

// A Banco do Brasil nosso número is the agreement code and five digits of
// its counter.
constexpr qint64 kMaiorDoBancoDoBrasil = 99999;
bool doBancoDoBrasil(const QString& banco) { return banco.trimmed() == QLatin1String("001"); }

// The agreement's key columns, in the order every statement binds them.
QVariantList chaveDo(const Convenio& c) { return {c.banco, c.agencia, c.conta, c.carteira}; }

constexpr const char* kParametrosDaChave =
    "B VARCHAR(3) CHARACTER SET UTF8 = ?, A VARCHAR(10) CHARACTER SET UTF8 = ?, "
    "C VARCHAR(15) CHARACTER SET UTF8 = ?, W VARCHAR(10) CHARACTER SET UTF8 = ?";
constexpr const char* kOndeAChave =
    "CONV_BANCO = :B AND CONV_AGENCIA = :A AND CONV_CONTA = :C AND CONV_CARTEIRA = :W";

// Puts numbers taken back, only while the counter still stands where their
// take left it: the key, the quantity, the floor and end of the take (not
// used) and the first number taken.
QString devolucao()
{
    return QStringLiteral("EXECUTE BLOCK (") + QLatin1String(kParametrosDaChave)
           + QStringLiteral(", Q BIGINT = ?, M BIGINT = ?, F BIGINT = ?, N BIGINT = ?) AS BEGIN "
                            "UPDATE XOVDCONV SET CONV_PROXIMO = :N WHERE ")
           + QLatin1String(kOndeAChave) + QStringLiteral(" AND CONV_PROXIMO = :N + :Q AND :Q > 0; END");
}

}  // namespace

std::optional<Convenio> convenioDoBanco(const QString& banco, QString* erro)
{
    const QString codigo = banco.trimmed();
    if (doBancoDoBrasil(codigo)) {
        // The agreement the Banco do Brasil remittance forms its numbers with.
        const Resultado remessa = executa(
            QStringLiteral("SELECT FIRST 1 CAPCONVE FROM XOVDCAP WHERE CAPCODCE IS NOT NULL AND TRIM(COALESCE(CAPCONVE, '')) <> ''"),
            {}, erro);
        if (!remessa)
            return std::nullopt;
        if (!remessa.linhas.isEmpty())
            return convenioDaConta(codigo, {}, {}, {}, remessa.valor().toString());
    }
    const Resultado conta = executa(
        QStringLiteral("SELECT FIRST 1 C.CTC_AGCEDENTE, C.CTC_CEDENTE, H.CARTEIRA, C.CTC_CODCEDENTE FROM XOVDCTC C "
                       "LEFT JOIN XOVDHEAD H ON H.CHAVE_CTC = C.CTC_CHAVE WHERE TRIM(C.CTC_BANCO) = ? ORDER BY C.CTC_CHAVE"),
        {codigo}, erro);
    if (!conta)
        return std::nullopt;
    if (!conta.linhas.isEmpty()) {
        const QSqlRecord& l = conta.linhas.first();
        return convenioDaConta(codigo, l.value(0).toString(), l.value(1).toString(), l.value(2).toString(),
                               l.value(3).toString());
    }
    const Resultado deBoletos = executa(
        QStringLiteral("SELECT FIRST 1 AGENCIACEDENTE, CONTACORRENTECEDENTE, CARTEIRA, CODIGOCEDENTE FROM CONTASCORRENTES "
                       "WHERE TRIM(BANCO) = ? ORDER BY CHAVECONTACORRENTE"),
        {codigo}, erro);
    if (!deBoletos)
        return std::nullopt;
    if (!deBoletos.linhas.isEmpty()) {
        const QSqlRecord& l = deBoletos.linhas.first();
        return convenioDaConta(codigo, l.value(0).toString(), l.value(1).toString(), l.value(2).toString(),
                               l.value(3).toString());
    }
    return convenio(codigo, {}, {}, {});
}

std::optional<qint64> tomaNossosNumeros(const Convenio& c, qint64 quantidade, qint64 piso, qint64 fim, QString* erro)
{
    const auto falha = [&](const QString& motivo) -> std::optional<qint64> {
        if (erro)
            *erro = motivo;
        return std::nullopt;
    };
    if (quantidade < 0)
        return falha(QStringLiteral("Quantidade de nossos números inválida: %1.").arg(quantidade));
    // No take goes past the largest number the agreement gives, whatever
    // range its account row names.
    if (quantidade > 0 && doBancoDoBrasil(c.banco) && !eDosEventos(c) && (fim <= 0 || fim > kMaiorDoBancoDoBrasil))
        fim = kMaiorDoBancoDoBrasil;
    // A Banco do Brasil agreement once counted on the rows of its accounts
    // (agency, account and wallet) or on the bank alone: what those counters
    // gave is a floor for the agreement's own.
    if (doBancoDoBrasil(c.banco) && c.agencia.isEmpty() && c.carteira.isEmpty() && !c.conta.isEmpty()) {
        const Resultado antigos = executa(
            QStringLiteral("SELECT MAX(CONV_PROXIMO) FROM XOVDCONV WHERE CONV_BANCO = ? AND NOT (CONV_AGENCIA = '' AND "
                           "CONV_CARTEIRA = '' AND CONV_CONTA <> '') AND NOT (CONV_AGENCIA = ? AND CONV_CONTA = ? AND "
                           "CONV_CARTEIRA = ?)"),
            QVariantList{c.banco} + chaveDo(convenioDosEventos()).mid(1));
        if (!antigos)
            return falha(QStringLiteral("Não foi possível ler os contadores do convênio (%1): %2").arg(c.descricao(), antigos.mensagem()));
        piso = qMax(piso, antigos.valor().toLongLong());
    }
    // The counter moves only when the whole run fits the range; the row of a
    // new agreement is created here (two workstations creating it at once:
    // the second one's take is tried again and finds it).
    const QString toma =
        QStringLiteral("EXECUTE BLOCK (") + QLatin1String(kParametrosDaChave)
        + QStringLiteral(", Q BIGINT = ?, M BIGINT = ?, F BIGINT = ?) RETURNS (PRIMEIRO BIGINT) AS BEGIN "
                         "PRIMEIRO = NULL; "
                         "UPDATE XOVDCONV SET CONV_PROXIMO = IIF(:F > 0 AND MAXVALUE(CONV_PROXIMO, :M) + :Q - 1 > :F, "
                         "CONV_PROXIMO, MAXVALUE(CONV_PROXIMO, :M) + :Q) WHERE ")
        + QLatin1String(kOndeAChave)
        + QStringLiteral(" RETURNING MAXVALUE(OLD.CONV_PROXIMO, :M) INTO :PRIMEIRO; "
                         "IF (ROW_COUNT = 0) THEN BEGIN PRIMEIRO = MAXVALUE(:M, 1); "
                         "INSERT INTO XOVDCONV (CONV_BANCO, CONV_AGENCIA, CONV_CONTA, CONV_CARTEIRA, CONV_PROXIMO) "
                         "VALUES (:B, :A, :C, :W, IIF(:F > 0 AND :PRIMEIRO + :Q - 1 > :F, :PRIMEIRO, :PRIMEIRO + :Q)); END "
                         "SUSPEND; END");
    const QString devolve = devolucao();
    const Resultado r =
        tomaDoContador(toma, chaveDo(c) + QVariantList{quantidade, qMax<qint64>(piso, 1), qMax<qint64>(fim, 0)}, devolve);
    if (esperaEsgotada(r))
        return falha(QStringLiteral("Outra estação de trabalho está tomando nossos números do convênio (%1); tente de "
                                    "novo em instantes.\n(%2)")
                         .arg(c.descricao(), r.erro.text().trimmed()));
    if (!r)
        return falha(QStringLiteral("Não foi possível tomar o nosso número do convênio (%1): %2").arg(c.descricao(), r.mensagem()));
    if (r.valor().isNull())
        return falha(QStringLiteral("Não foi possível tomar o nosso número do convênio (%1).").arg(c.descricao()));
    const qint64 primeiro = r.valor().toLongLong();
    if (fim > 0 && primeiro + quantidade - 1 > fim)
        return falha(QStringLiteral("A faixa de nosso número do convênio (%1) acabou: o próximo é %2, a faixa vai até %3 e "
                                    "faltam números para %4 título(s).")
                         .arg(c.descricao())
                         .arg(primeiro)
                         .arg(fim)
                         .arg(quantidade));
    return primeiro;
}

std::optional<qint64> proximoNossoNumero(const Convenio& c, QString* erro)
{
    const Resultado r = executa(QStringLiteral("SELECT CONV_PROXIMO FROM XOVDCONV WHERE CONV_BANCO = ? AND CONV_AGENCIA = ? "
                                               "AND CONV_CONTA = ? AND CONV_CARTEIRA = ?"),
                                chaveDo(c), erro);
    if (!r)
        return std::nullopt;
    return r.linhas.isEmpty() ? 1 : qMax<qint64>(1, r.valor().toLongLong());
}

std::optional<Convenio> convenioDosNumerosDigitados(const QString& banco, QString* erro)
{
    if (doBancoDoBrasil(banco))
        return convenioDosEventos();
    return convenioDoBanco(banco, erro);
}

std::optional<qint64> nossoNumeroPropostoDoBanco(const QString& banco, qint64 doAno, QString* erro)
{
    const std::optional<Convenio> c = convenioDosNumerosDigitados(banco, erro);
    if (!c)
        return std::nullopt;
    const std::optional<qint64> proximo = proximoNossoNumero(*c, erro);
    if (!proximo)
        return std::nullopt;
    return qMax(*proximo, doAno);
}

bool avancaNossoNumeroDoBanco(const QString& banco, qint64 proximo, QString* erro)
{
    const std::optional<Convenio> c = convenioDosNumerosDigitados(banco, erro);
    return c && tomaNossosNumeros(*c, 0, proximo, 0, erro).has_value();
}

namespace {

// The first of `quantidade` numbers in a row, from `desde` on, that none of
// `ocupados` (ascending numbers of the bank's titles, from desde on) is.
qint64 primeiroLivre(const QList<qint64>& ocupados, qint64 desde, qint64 quantidade)
{
    qint64 inicio = desde;
    for (const qint64 n : ocupados) {
        if (n >= inicio + quantidade)
            break;
        if (n >= inicio)
            inicio = n + 1;
    }
    return inicio;
}

}  // namespace

qint64 maiorNossoNumero(const QString& banco)
{
    if (doBancoDoBrasil(banco))
        return kMaiorDoBancoDoBrasil;
    return qint64(std::numeric_limits<qint32>::max()) - 2;
}

QString recusaDaFaixaDigitada(const QString& banco, qint64 primeiro, qint64 quantos)
{
    const qint64 maior = maiorNossoNumero(banco);
    if (primeiro < 1 || primeiro > maior || quantos > maior - primeiro + 1)
        return QStringLiteral("O nosso nº inicial %1 não cabe no convênio do banco %2: com os %3 número(s) desta geração ele "
                              "passaria de %4, o maior nosso número que o convênio dá. Nada foi gravado. Escolha um nosso nº "
                              "inicial menor.")
            .arg(primeiro)
            .arg(banco.trimmed())
            .arg(quantos)
            .arg(maior);
    return faixaDeNossoNumeroOcupada(banco, primeiro, quantos);
}

std::optional<qint64> tomaNossosNumerosLivres(const Convenio& c, qint64 quantidade, qint64 piso, qint64 fim, qint64 base,
                                              QString* erro)
{
    // A take whose numbers titles hold gives them back and takes again from
    // the first numbers in a row that the titles it read leave free: one
    // read of the bank's titles a try, however many numbers they hold past
    // the counter. Another try follows only when another workstation took
    // numbers or wrote titles in between.
    constexpr int kTentativas = 50;
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        const std::optional<qint64> primeiro = tomaNossosNumeros(c, quantidade, piso, fim, erro);
        if (!primeiro || quantidade <= 0)
            return primeiro;
        const qint64 ultimo = fim > 0 ? base + fim : std::numeric_limits<qint64>::max();
        const auto lista = numerosOcupados(c.banco, base + *primeiro, ultimo, erro);
        if (!lista)
            return std::nullopt;
        const qint64 livre = primeiroLivre(*lista, base + *primeiro, quantidade) - base;
        if (livre == *primeiro)
            return primeiro;
        piso = livre;
        // The numbers taken go back while no one took numbers after them, so
        // the free ones among them are given next.
        tomaDoContador(devolucao(), chaveDo(c) + QVariantList{quantidade, qint64(1), qMax<qint64>(fim, 0), *primeiro});
    }
    if (erro)
        *erro = QStringLiteral("O convênio (%1) não tem %2 nosso(s) número(s) livre(s) em seguida a partir de %3.")
                    .arg(c.descricao())
                    .arg(quantidade)
                    .arg(piso);
    return std::nullopt;
}

}  // namespace db
