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

struct Ocupado {
    qint64 numero = 0;
    QString texto;  // as stored, trimmed
    QString titulo;
    ChaveDoTitulo chave;
};

// The titles of a bank (any unit, any year, open or settled) whose number
// may lie from primeiro to ultimo, and the values bound. A number's text
// without its leading zeros, padded to one width, sorts as the number does:
// the index on that form (IX_XOVDCAR_NOSSO_NUMERO) gives the stretch of the
// range and reads no other title. A text that is no number may fall in the
// stretch; numeroNaFaixa leaves it out.
const QString kTitulosDoBancoNaFaixa =
    QStringLiteral(" FROM XOVDCAR WHERE ") + QLatin1String(kNossoNumeroDoBanco) + QStringLiteral(" BETWEEN ? AND ?");

QVariantList faixaDoBanco(const QString& banco, qint64 primeiro, qint64 ultimo)
{
    const auto chave = [&](qint64 numero) { return chaveDoNossoNumero(banco, QString::number(qMax<qint64>(numero, 0))); };
    return {chave(primeiro), chave(ultimo)};
}

// The number a title holds, read as a number; nullopt when it is none or
// lies outside primeiro to ultimo.
std::optional<qint64> numeroNaFaixa(const QString& texto, qint64 primeiro, qint64 ultimo)
{
    bool ok = false;
    const qint64 numero = texto.toLongLong(&ok);
    if (!ok || numero < primeiro || numero > ultimo)
        return std::nullopt;
    return numero;
}

// The titles of the bank whose number lies from primeiro to ultimo, each
// named, in the order of their stored numbers. One pass over the bank's
// titles of the range, each row handed over as it is read and kept only
// when its number is in the range.
std::optional<QList<Ocupado>> ocupados(const QString& banco, qint64 primeiro, qint64 ultimo, QString* erro)
{
    QList<Ocupado> lista;
    const Resultado r = percorre(
        QStringLiteral("SELECT TRIM(CARNOSSO), CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATPAG")
            + kTitulosDoBancoNaFaixa,
        faixaDoBanco(banco, primeiro, ultimo), [&](const QSqlRecord&) { lista.clear(); },
        [&](const QSqlQuery& l) {
            const QString texto = l.value(0).toString();
            const auto numero = numeroNaFaixa(texto, primeiro, ultimo);
            if (!numero)
                return;
            QString linha = QStringLiteral("%1 - unidade %2, ano %3, RGM %4, tipo %5, parcela %6")
                                .arg(texto, l.value(1).toString().trimmed(), l.value(2).toString().trimmed(),
                                     l.value(3).toString().trimmed(), l.value(4).toString().trimmed(),
                                     l.value(5).toString().trimmed());
            if (l.value(6).toDate().isValid() && l.value(6).toDate().year() >= 1950)
                linha += QStringLiteral(" (pago em %1)").arg(l.value(6).toDate().toString(QStringLiteral("dd/MM/yyyy")));
            const auto coluna = [&](int i) { return l.value(i).toString().trimmed(); };
            lista << Ocupado{*numero, texto, linha, {coluna(1), coluna(2), coluna(3), coluna(4), coluna(5)}};
        });
    if (!r) {
        if (erro)
            *erro = r.mensagem();
        return std::nullopt;
    }
    std::stable_sort(lista.begin(), lista.end(), [](const Ocupado& a, const Ocupado& b) { return a.texto < b.texto; });
    return lista;
}

// The numbers alone of the same titles, in ascending order: what a take
// needs to find free numbers, read as one column.
std::optional<QList<qint64>> numerosOcupados(const QString& banco, qint64 primeiro, qint64 ultimo, QString* erro)
{
    QList<qint64> numeros;
    const Resultado r = percorre(
        QStringLiteral("SELECT TRIM(CARNOSSO)") + kTitulosDoBancoNaFaixa, faixaDoBanco(banco, primeiro, ultimo),
        [&](const QSqlRecord&) { numeros.clear(); },
        [&](const QSqlQuery& l) {
            if (const auto numero = numeroNaFaixa(l.value(0).toString(), primeiro, ultimo))
                numeros << *numero;
        });
    if (!r) {
        if (erro)
            *erro = r.mensagem();
        return std::nullopt;
    }
    std::sort(numeros.begin(), numeros.end());
    return numeros;
}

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

QString faixaDeNossoNumeroOcupada(const QString& banco, qint64 primeiro, qint64 quantos)
{
    if (quantos <= 0)
        return {};
    const qint64 ultimo = primeiro + quantos - 1;
    QString erro;
    const auto lista = ocupados(banco, primeiro, ultimo, &erro);
    if (!lista)
        return QStringLiteral("Não foi possível conferir os nossos números já dados: %1\nNada foi gravado.").arg(erro);
    if (lista->isEmpty())
        return {};
    QStringList textos;
    for (const Ocupado& o : *lista)
        textos << o.titulo;
    return QStringLiteral("Os nossos números %1 a %2 desta geração não estão todos livres no banco %3; já são de outros "
                          "títulos:\n%4\nNada foi gravado. Escolha um nosso nº inicial a partir do qual haja %5 números livres.")
        .arg(primeiro)
        .arg(ultimo)
        .arg(banco.trimmed(), textos.join(QLatin1Char('\n')))
        .arg(quantos);
}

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

QString semZerosAEsquerda(const QString& nosso)
{
    const QString numero = nosso.trimmed();
    qsizetype zeros = 0;
    while (zeros < numero.size() && numero.at(zeros) == QLatin1Char('0'))
        ++zeros;
    return numero.mid(zeros);
}

QString chaveDoNossoNumero(const QString& banco, const QString& nosso)
{
    return banco.trimmed() + QLatin1Char('|') + semZerosAEsquerda(nosso).rightJustified(20, QLatin1Char('0'), true);
}

QString nossoNumeroDeOutroTitulo(const QString& banco, const QString& nosso, const ChaveDoTitulo& titulo, const QString& descricao,
                                 const QString& oQueFazer)
{
    bool ok = false;
    const qint64 numero = nosso.trimmed().toLongLong(&ok);
    if (!ok || numero <= 0)
        return {};
    QString erro;
    const auto lista = ocupados(banco, numero, numero, &erro);
    if (!lista)
        return QStringLiteral("Não foi possível conferir os nossos números já dados: %1\nNada foi gravado.").arg(erro);
    QStringList outros;
    for (const Ocupado& o : *lista)
        if (o.chave != titulo)
            outros << o.titulo;
    if (outros.isEmpty())
        return {};
    return QStringLiteral("O nosso número %1 do banco %2 já é de outro título:\n%3\no título do %4 não pode recebê-lo. "
                          "Nada foi gravado.\n%5")
        .arg(nosso.trimmed(), banco.trimmed(), outros.join(QLatin1Char('\n')), descricao, oQueFazer);
}

bool nossoNumeroRepetido(const QString& erroDoBanco) { return erroDoBanco.contains(QLatin1String("UX_XOVDCAR_NOSSO")); }

QString mensagemDeNossoNumeroRepetido(const QString& banco, const QString& nosso, const QString& titulo, const QString& oQueFazer)
{
    const QString numero = nosso.trimmed();
    QString normal = numero;
    while (normal.size() > 1 && normal.startsWith(QLatin1Char('0')))
        normal.remove(0, 1);
    const Resultado r = executa(
        QStringLiteral("SELECT FIRST 1 CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR FROM XOVDCAR "
                       "WHERE TRIM(COALESCE(CARNUMBAN, '')) = ? AND TRIM(LEADING '0' FROM TRIM(CARNOSSO)) = ? "
                       "AND (CARDATPAG IS NULL OR CARDATPAG < DATE '1950-01-01')"),
        {banco.trimmed(), normal});
    QString dono;
    if (r && !r.linhas.isEmpty()) {
        const QSqlRecord& l = r.linhas.first();
        dono = QStringLiteral("do título em aberto da unidade %1, ano %2, RGM %3, tipo %4, parcela %5")
                   .arg(l.value(0).toString().trimmed(), l.value(1).toString().trimmed(), l.value(2).toString().trimmed(),
                        l.value(3).toString().trimmed(), l.value(4).toString().trimmed());
    } else {
        dono = QStringLiteral("de outro título em aberto (gravado agora por outra estação de trabalho)");
    }
    return QStringLiteral("O nosso número %1 do banco %2 já é %3; o título do %4 não pode recebê-lo. Nada foi gravado.\n%5")
        .arg(numero, banco.trimmed(), dono, titulo,
             oQueFazer.isEmpty() ? QStringLiteral("O contador do convênio está atrás dos números já dados: gere de novo para "
                                                  "que ele tome o próximo número livre.")
                                 : oQueFazer);
}

namespace {

// The agreement part of a number read as a number: the number padded to 20
// digits without its counter's digits ("12345600001" of agreement 123456
// with five digits gives "000000000000123456").
int larguraDoConvenio(const SerieDoConvenio& s) { return 20 - qBound(0, s.digitosDoContador, 19); }

bool temConvenio(const SerieDoConvenio& s) { return !s.convenio.trimmed().isEmpty(); }

QString convenioNaChave(const SerieDoConvenio& s)
{
    return semZerosAEsquerda(s.convenio).rightJustified(larguraDoConvenio(s), QLatin1Char('0'), true);
}

bool pago(const QDate& pagamento) { return pagamento.isValid() && pagamento >= QDate(1950, 1, 1); }

}  // namespace

CondicaoSql condicaoDeTituloNumeravel(const SerieDoConvenio& serie, const QString& tabela)
{
    const QString t = tabela.isEmpty() ? QString() : tabela + QLatin1Char('.');
    const QString numero = QStringLiteral("TRIM(LEADING '0' FROM TRIM(COALESCE(") + t + QStringLiteral("CARNOSSO, '')))");
    const QString semConvenio = QStringLiteral("TRIM(COALESCE(") + t + QStringLiteral("CARCONVENIO, '')) = ''");
    const QString doConvenio = QStringLiteral("TRIM(COALESCE(") + t + QStringLiteral("CARCONVENIO, '')) = CAST(? AS VARCHAR(48))");
    const QString doBanco = QStringLiteral("TRIM(COALESCE(") + t + QStringLiteral("CARNUMBAN, '')) = CAST(? AS VARCHAR(3))");
    const QString chave = serie.chaveDoConvenio.trimmed();
    CondicaoSql c;
    // With no number: a title no agreement marked, or the run's own (a run
    // that knows only its bank: one of its bank's).
    c.sql = QStringLiteral("((") + t + QStringLiteral("CARDATPAG IS NULL OR ") + t
            + QStringLiteral("CARDATPAG < DATE '1950-01-01') AND ((") + numero + QStringLiteral(" = '' AND (") + semConvenio
            + QStringLiteral(" OR ") + (chave.isEmpty() ? doBanco : doConvenio) + QStringLiteral(")) OR (") + doBanco;
    c.valores << (chave.isEmpty() ? serie.banco.trimmed() : chave) << serie.banco.trimmed();
    if (temConvenio(serie)) {
        c.sql += QStringLiteral(" AND LEFT(LPAD(") + numero + QStringLiteral(", 20, '0'), ")
                 + QString::number(larguraDoConvenio(serie)) + QStringLiteral(") = CAST(? AS VARCHAR(20))");
        c.valores << convenioNaChave(serie);
    }
    // With a number: the run's agreement kept with it, or none kept where
    // the run takes such a title as its own.
    if (!chave.isEmpty()) {
        c.sql += QStringLiteral(" AND (") + doConvenio;
        c.valores << chave;
        if (serie.aceitaSemConvenio)
            c.sql += QStringLiteral(" OR ") + semConvenio;
        c.sql += QLatin1Char(')');
    }
    c.sql += QStringLiteral(")))");
    return c;
}

namespace {

QString descricaoDaChave(const QString& chave)
{
    const std::optional<Convenio> c = convenioDaChave(chave);
    return c ? c->descricao() : chave.trimmed();
}

}  // namespace

QString recusaDoTitulo(const SerieDoConvenio& serie, const QString& bancoDoTitulo, const QString& nosso, const QDate& pagamento,
                       const QString& convenioDoTitulo)
{
    if (pago(pagamento))
        return QStringLiteral("já está pago (em %1)").arg(pagamento.toString(QStringLiteral("dd/MM/yyyy")));
    const QString numero = semZerosAEsquerda(nosso);
    const QString banco = bancoDoTitulo.trimmed();
    const QString convenio = convenioDoTitulo.trimmed();
    const QString chave = serie.chaveDoConvenio.trimmed();
    if (numero.isEmpty()) {
        const bool outro = chave.isEmpty() ? banco != serie.banco.trimmed() : convenio != chave;
        if (!convenio.isEmpty() && outro)
            return QStringLiteral("já foi enviado ou impresso pelo convênio (%1)").arg(descricaoDaChave(convenio));
        return {};
    }
    if (banco != serie.banco.trimmed())
        return banco.isEmpty() ? QStringLiteral("já tem o nosso número %1, sem banco").arg(nosso.trimmed())
                               : QStringLiteral("já tem o nosso número %1 do banco %2").arg(nosso.trimmed(), banco);
    if (temConvenio(serie)
        && numero.rightJustified(20, QLatin1Char('0'), true).left(larguraDoConvenio(serie)) != convenioNaChave(serie))
        return QStringLiteral("já tem o nosso número %1 de outro convênio do banco %2").arg(nosso.trimmed(), banco);
    if (chave.isEmpty() || convenio == chave)
        return {};
    if (!convenio.isEmpty())
        return QStringLiteral("já tem o nosso número %1 de outro convênio (%2)").arg(nosso.trimmed(), descricaoDaChave(convenio));
    if (!serie.aceitaSemConvenio)
        return QStringLiteral("já tem o nosso número %1 do banco %2, de um convênio que o título não guardou")
            .arg(nosso.trimmed(), banco);
    return {};
}

QStringList titulosDeOutroBanco(const SerieDoConvenio& serie, const QList<QSqlRecord>& titulos)
{
    QStringList recusados;
    for (const QSqlRecord& r : titulos) {
        const auto coluna = [&](const char* nome) { return r.value(QLatin1String(nome)).toString().trimmed(); };
        const QString motivo = recusaDoTitulo(serie, coluna("CARNUMBAN"), coluna("CARNOSSO"),
                                              r.value(QStringLiteral("CARDATPAG")).toDate(), coluna("CARCONVENIO"));
        if (!motivo.isEmpty())
            recusados << QStringLiteral("unidade %1, ano %2, RGM %3, tipo %4, parcela %5: %6")
                             .arg(coluna("CARNUMUNI"), coluna("CARANOLET"), coluna("CARNUMMAT"), coluna("CARTIPPAG"),
                                  coluna("CARNUMPAR"), motivo);
    }
    return recusados;
}

std::optional<bool> unicoConvenioDoBanco(const Convenio& c, QString* erro)
{
    const Convenio eventos = convenioDosEventos();
    const Resultado r = executa(
        QStringLiteral("SELECT COUNT(*) FROM XOVDCONV WHERE CONV_BANCO = ? AND NOT (CONV_AGENCIA = ? AND CONV_CONTA = ? AND "
                       "CONV_CARTEIRA = ?) AND NOT (CONV_BANCO = ? AND CONV_AGENCIA = ? AND CONV_CONTA = ? AND CONV_CARTEIRA = ?)"),
        {c.banco, c.agencia, c.conta, c.carteira, eventos.banco, eventos.agencia, eventos.conta, eventos.carteira}, erro);
    if (!r)
        return std::nullopt;
    return r.valor().toLongLong() == 0;
}

bool jaEDaSerie(const SerieDoConvenio& serie, const QString& convenioDoTitulo)
{
    const QString chave = serie.chaveDoConvenio.trimmed();
    return !chave.isEmpty() && convenioDoTitulo.trimmed() == chave;
}

QString mensagemDeTitulosRecusados(const QStringList& recusados)
{
    if (recusados.isEmpty())
        return {};
    return QStringLiteral("Estes títulos não foram enviados nem alterados: um título pago, ou que já tem o nosso número "
                          "de outro banco ou convênio, guarda o banco e o número do boleto que o pagador tem em mãos.\n%1")
        .arg(recusados.join(QLatin1Char('\n')));
}

}  // namespace db
