#include "Totais.h"

#include "Cobranca.h"
#include "Impressos.h"

#include "db/Consulta.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/Comum.h"
#include "reports/finance/FechamentoDeCaixa.h"
#include "reports/finance/RelacaoPorVencimento.h"

namespace escolas {

namespace {

QString doisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The sums of an independent statement, one per column, in cents.
std::optional<QList<qint64>> somas(const QString& sql, const QVariantList& valores, QString* erro)
{
    const db::Resultado r = db::executa(sql, valores);
    if (!r.ok) {
        *erro = r.mensagem();
        return std::nullopt;
    }
    QList<qint64> s;
    if (!r.linhas.isEmpty())
        for (int i = 0; i < r.linhas.first().count(); ++i)
            s << r.linhas.first().value(i).toLongLong();
    return s;
}

QString emTexto(const QList<qint64>& v)
{
    QStringList l;
    for (qint64 c : v)
        l << emReais(c);
    return l.join(QStringLiteral(" / "));
}

// Compares a printed total with the independent sums; a report that prints
// no total must have nothing to total.
void compara(QStringList& achados, const QString& relatorio, const std::optional<QList<qint64>>& impresso,
             const QList<qint64>& esperado)
{
    bool vazio = true;
    for (qint64 c : esperado)
        vazio &= c == 0;
    if (!impresso) {
        if (!vazio)
            achados << relatorio + QStringLiteral(": nenhum total impresso, esperado ") + emTexto(esperado);
        return;
    }
    if (impresso->mid(0, esperado.size()) != esperado)
        achados << relatorio + QStringLiteral(": impresso ") + emTexto(*impresso) + QStringLiteral(", esperado ") + emTexto(esperado);
}

}  // namespace

QStringList confereTotais(const Escola& e, const QString& pasta)
{
    QStringList achados = rodaOsGeradores(e, pasta);
    for (const QString& unidade : e.unidades) {
        const auto eventos = financeiro::eventosDaUnidade(unidade);
        if (!eventos)
            return achados << QStringLiteral("os eventos da unidade %1 não foram lidos").arg(unidade);
        for (int mes = 1; mes <= 12; ++mes) {
            const QDate inicio(e.forma.ano, mes, 1);
            const QDate fim = inicio.addMonths(1).addDays(-1);
            QString erro;
            // The due-date list of the month: the titles due in it and what
            // of them is paid.
            {
                const db::Resultado linhas = financeiro::buscaPorVencimento({unidade, e.ano, doisDigitos(mes), {}, {}});
                const auto esperado = somas(
                    QStringLiteral("SELECT COALESCE(SUM(ROUND(CARVALCAR * 100, 0)), 0), COALESCE(SUM(IIF(CARDATPAG > DATE "
                                   "'1900-01-01', ROUND(CARVALPAG * 100, 0), 0)), 0) FROM XOVDCAR WHERE CARNUMUNI = ? "
                                   "AND CARANOLET = ? AND CARDATVEN BETWEEN ? AND ?"),
                    {unidade, e.ano, inicio, fim}, &erro);
                const QString nome = QStringLiteral("relação por vencimento de %1/%2 na unidade %3").arg(doisDigitos(mes), e.ano, unidade);
                if (!linhas.ok || !esperado) {
                    achados << nome + QStringLiteral(": não foi lida: ") + linhas.mensagem() + erro;
                } else {
                    matricial::Trabalho t(matricial::formato66x80());
                    financeiro::imprimePorVencimento(t, *linhas, e.ano, QStringLiteral("ESCOLA"), true, {});
                    compara(achados, nome, valoresDepoisDe(linhasDe(t), QStringLiteral("Total por mês")), *esperado);
                }
            }
            // The cash closing of the month: the titles paid in it.
            {
                financeiro::FiltroDeFechamento f;
                f.unidade = unidade;
                f.ano = e.ano;
                f.mes = doisDigitos(mes);
                const db::Resultado lidos = financeiro::titulosPagos(f);
                const auto esperado = somas(QStringLiteral("SELECT COALESCE(SUM(ROUND(CARVALPAG * 100, 0)), 0) FROM XOVDCAR "
                                                           "WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARDATPAG BETWEEN ? AND ?"),
                                            {unidade, e.ano, inicio, fim}, &erro);
                const QString nome = QStringLiteral("fechamento de caixa de %1/%2 na unidade %3").arg(doisDigitos(mes), e.ano, unidade);
                if (!lidos.ok || !esperado) {
                    achados << nome + QStringLiteral(": não foi lido: ") + lidos.mensagem() + erro;
                } else {
                    matricial::Trabalho t(matricial::formato66x80());
                    financeiro::imprimeFechamento(t, financeiro::juntaPorData(financeiro::linhasDosTitulos(*lidos, *eventos), {}),
                                                  financeiro::TipoDeFechamento::Titulos, e.ano, QStringLiteral("ESCOLA"), true,
                                                  {});
                    compara(achados, nome, valoresDepoisDe(linhasDe(t), QStringLiteral("Total por mês:")), *esperado);
                }
            }
        }
    }
    return achados;
}

}  // namespace escolas
