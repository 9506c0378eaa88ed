/*
 * Applies one set of rules in two forms: an SQL condition that selects the titles a run may take,
 * and a check of a title already read that returns the reason for refusing it. Both compare the
 * title with a SerieDoConvenio, built from an agreement or from its stored key, which carries the
 * bank, the code found inside the numbers and the key kept in CARCONVENIO. The two forms must
 * change together, or a query would pick titles that the check then refuses. The remaining
 * functions gather the refusals into the user's message and answer questions about an agreement's
 * hold on a bank or title.
 */
#include "db/NossoNumero.h"

#include "db/Consulta.h"

#include <QDate>
#include <QSqlRecord>
#include <QStringList>

// Which titles a run of an agreement may number or send.
namespace db {

namespace {

// The agreement part of a number read as a number: the number padded to 20
// digits without its counter's digits ("12345600001" of agreement 123456
// with five digits gives "000000000000123456").
int larguraDoConvenio(const SerieDoConvenio& s) { return 20 - qBound(0, s.digitosDoContador, 19); }

// Without a code, neither form of the rule looks at the digits of the number; the bank and the
// stored key decide.
bool temConvenio(const SerieDoConvenio& s) { return !s.convenio.trimmed().isEmpty(); }

// Agreement 123456 with five counter digits has width 20 - 5 = 15 and gives "000000000123456". A
// code longer than the width is cut on its right.
QString convenioNaChave(const SerieDoConvenio& s)
{
    return semZerosAEsquerda(s.convenio).rightJustified(larguraDoConvenio(s), QLatin1Char('0'), true);
}

// A date before 1950 counts as unpaid; the SQL condition uses the same limit.
bool pago(const QDate& pagamento) { return pagamento.isValid() && pagamento >= QDate(1950, 1, 1); }

}  // namespace

// Other agreements get an empty code and no counter digits, so their titles are told apart by the
// key alone.
SerieDoConvenio serieDoConvenio(const Convenio& c, bool aceitaSemConvenio)
{
    // A Banco do Brasil agreement is its code alone (convenioDaConta), which
    // forms its numbers.
    const bool codigoDoBancoDoBrasil = c.banco.trimmed() == QLatin1String("001") && !eDosEventos(c) && c.agencia.isEmpty()
                                       && c.carteira.isEmpty() && !c.conta.isEmpty();
    return {c.banco.trimmed(), codigoDoBancoDoBrasil ? c.conta : QString(), codigoDoBancoDoBrasil ? 5 : 0, c.chave(),
            aceitaSemConvenio};
}

// A key that does not read as an agreement leaves the series with its bank only, and an empty key
// switches both forms to comparing banks.
SerieDoConvenio serieDaChave(const QString& banco, const QString& chave, bool aceitaSemConvenio)
{
    if (const std::optional<Convenio> c = convenioDaChave(chave))
        return serieDoConvenio(*c, aceitaSemConvenio);
    return {banco.trimmed(), {}, 0, {}, aceitaSemConvenio};
}

CondicaoSql condicaoDeTituloNumeravel(const SerieDoConvenio& serie, const QString& tabela)
{
    const QString t = tabela.isEmpty() ? QString() : tabela + QLatin1Char('.');
    // Null, blank and all-zero numbers all become '', which counts as having no number.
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
    // The values follow the order of the placeholders: the key or bank for titles without a
    // number, the bank for numbered ones, then the code and the key when their clauses are added
    // below.
    c.valores << (chave.isEmpty() ? serie.banco.trimmed() : chave) << serie.banco.trimmed();
    if (temConvenio(serie)) {
        // The same cut as convenioNaChave: number 12345600001 is padded to 00000000012345600001,
        // and its first 15 digits are compared.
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
    // Closes the bank group, the choice between numbered and unnumbered, and the whole condition,
    // so callers can join it with AND.
    c.sql += QStringLiteral(")))");
    return c;
}

namespace {

// A key that cannot be read is shown as it stands, so the message still says what the title holds.
QString descricaoDaChave(const QString& chave)
{
    const std::optional<Convenio> c = convenioDaChave(chave);
    return c ? c->descricao() : chave.trimmed();
}

}  // namespace

// An empty result means the title may be taken. The tests run from the broadest to the narrowest
// and the first that fails gives the reason, so a paid title is refused before its number is
// looked at.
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
        // A title without a number and without a key is free even when its bank differs; the bank
        // matters here only when a key is stored and the run has none.
        const bool outro = chave.isEmpty() ? banco != serie.banco.trimmed() : convenio != chave;
        if (!convenio.isEmpty() && outro)
            return QStringLiteral("já foi enviado ou impresso pelo convênio (%1)").arg(descricaoDaChave(convenio));
        return {};
    }
    if (banco != serie.banco.trimmed())
        return banco.isEmpty() ? QStringLiteral("já tem o nosso número %1, sem banco").arg(nosso.trimmed())
                               : QStringLiteral("já tem o nosso número %1 do banco %2").arg(nosso.trimmed(), banco);
    // For agreement 123456, number 65432100001 gives 000000000654321 instead of 000000000123456
    // and is refused.
    if (temConvenio(serie)
        && numero.rightJustified(20, QLatin1Char('0'), true).left(larguraDoConvenio(serie)) != convenioNaChave(serie))
        return QStringLiteral("já tem o nosso número %1 de outro convênio do banco %2").arg(nosso.trimmed(), banco);
    // Bank and digits agree by now; a run without a key has nothing more to compare.
    if (chave.isEmpty() || convenio == chave)
        return {};
    if (!convenio.isEmpty())
        return QStringLiteral("já tem o nosso número %1 de outro convênio (%2)").arg(nosso.trimmed(), descricaoDaChave(convenio));
    // The title holds no key here, so the number's owner is unknown and the run's setting decides.
    if (!serie.aceitaSemConvenio)
        return QStringLiteral("já tem o nosso número %1 do banco %2, de um convênio que o título não guardou")
            .arg(nosso.trimmed(), banco);
    return {};
}

// Each refused title gives one line, in the order received; an empty list means that all may go.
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

// Counts the bank's agreements other than this one and the events one; zero makes it the sole one.
// A failed query gives nullopt, which must not be read as false.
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

// The empty key is tested first, otherwise a run without a key would claim every unmarked title.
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
