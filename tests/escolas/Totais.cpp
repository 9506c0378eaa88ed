#include "Totais.h"

#include "Cobranca.h"

#include "db/Consulta.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/Comum.h"
#include "reports/finance/FechamentoDeCaixa.h"
#include "reports/finance/RelacaoPorVencimento.h"
#include "platform/ui/Formatos.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>

namespace escolas {

namespace {

// The amounts that follow the label on the last printed line holding it,
// in cents; none when no line holds it.
std::optional<QList<qint64>> valoresDepoisDe(const QStringList& linhas, const QString& rotulo)
{
    static const QRegularExpression valor(QStringLiteral("(-?)([0-9][0-9.]*),([0-9]{2})"));
    // The label as the printer writes it (the job may strip accents).
    const QString semAcentos = matricial::transliteraParaImpressora(rotulo);
    for (qsizetype i = linhas.size() - 1; i >= 0; --i) {
        const qsizetype onde = std::max(linhas[i].lastIndexOf(rotulo), linhas[i].lastIndexOf(semAcentos));
        if (onde < 0)
            continue;
        QList<qint64> r;
        auto it = valor.globalMatch(linhas[i].mid(onde + rotulo.size()));
        while (it.hasNext()) {
            const auto m = it.next();
            const qint64 c = QString(m.captured(2)).remove(QLatin1Char('.')).toLongLong() * 100 + m.captured(3).toLongLong();
            r << (m.captured(1).isEmpty() ? c : -c);
        }
        return r;
    }
    return std::nullopt;
}

// Each printed line as its texts in column order, a blank between them: a
// condensed amount reads whole, where the page grid (a column a letter) lets
// the next field cover its tail. A text printed again at its own column (a
// bold second pass) is read once.
QStringList linhasDe(const matricial::Trabalho& t)
{
    QStringList r;
    for (const matricial::Pagina& p : t.todasAsPaginas()) {
        QMap<int, QList<matricial::Texto>> porLinha;
        for (const matricial::Texto& x : p.textos)
            porLinha[x.linha] << x;
        for (QList<matricial::Texto>& textos : porLinha) {
            std::stable_sort(textos.begin(), textos.end(),
                             [](const matricial::Texto& a, const matricial::Texto& b) { return a.coluna < b.coluna; });
            QStringList partes;
            const matricial::Texto* anterior = nullptr;
            for (const matricial::Texto& x : textos) {
                if (anterior && anterior->coluna == x.coluna && anterior->texto == x.texto)
                    continue;
                anterior = &x;
                partes << (t.tiraAcentos() ? matricial::transliteraParaImpressora(x.texto) : x.texto);
            }
            r << partes.join(QLatin1Char(' '));
        }
    }
    return r;
}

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
        l << QStringLiteral("%1,%2").arg(c / 100).arg(qAbs(c % 100), 2, 10, QLatin1Char('0'));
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
                const db::Resultado linhas = financeiro::buscaPorVencimento({unidade, e.ano, ui::doisDigitos(mes), {}, {}});
                const auto esperado = somas(
                    QStringLiteral("SELECT COALESCE(SUM(ROUND(CARVALCAR * 100, 0)), 0), COALESCE(SUM(IIF(CARDATPAG > DATE "
                                   "'1900-01-01', ROUND(CARVALPAG * 100, 0), 0)), 0) FROM XOVDCAR WHERE CARNUMUNI = ? "
                                   "AND CARANOLET = ? AND CARDATVEN BETWEEN ? AND ?"),
                    {unidade, e.ano, inicio, fim}, &erro);
                const QString nome = QStringLiteral("relação por vencimento de %1/%2 na unidade %3").arg(ui::doisDigitos(mes), e.ano, unidade);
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
                f.mes = ui::doisDigitos(mes);
                const db::Resultado lidos = financeiro::titulosPagos(f);
                const auto esperado = somas(QStringLiteral("SELECT COALESCE(SUM(ROUND(CARVALPAG * 100, 0)), 0) FROM XOVDCAR "
                                                           "WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARDATPAG BETWEEN ? AND ?"),
                                            {unidade, e.ano, inicio, fim}, &erro);
                const QString nome = QStringLiteral("fechamento de caixa de %1/%2 na unidade %3").arg(ui::doisDigitos(mes), e.ano, unidade);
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
