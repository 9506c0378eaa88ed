/*
 * Lists the titles of kind 'E' in two steps: titulosDeEventos selects and orders them in SQL, and
 * imprimeRelacaoDeEventos lays the rows out on pages. Both steps need the same FiltroDeEventos,
 * because its tipo picks the conditions of the query and also the heading, date and amount on
 * paper. The printing finds a new event by comparing a row with the one before it, so it relies on
 * the order the query gives. topoDaRelacao stands apart because the debt reports print the same
 * first line.
 */
#include "events/RelacaoDeEventos.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"

#include "billing/RegrasDoTitulo.h"
#include "db/Consulta.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

#include <QSqlQuery>
#include <QVariant>

#include "db/Unidades.h"

namespace eventos {

// The ? marks bind by position, so a condition appended to sql must append its values to valores
// in the same step. The forecast has no period and ignores inicio and fim.
db::Resultado titulosDeEventos(const FiltroDeEventos& f)
{
    QString sql = QStringLiteral("SELECT CARNUMMAT, CARDATVEN, CARCODEVE, CARDATPAG, CARVALPAG, CARVALCAR, ALUNOMALU, "
                                 "ALUPERDES ") + db::titulosComOAluno()
                  + QStringLiteral("WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = 'E'");
    QVariantList valores{f.unidade, f.ano};
    if (f.tipo == TipoDeRelacao::Pagamentos) {
        sql += QStringLiteral(" AND CARDATPAG BETWEEN ? AND ? AND CARDATPAG IS NOT NULL AND "
                              "CARDATPAG > DATE '1950-01-01'");
        valores << f.inicio << f.fim;
    } else if (f.tipo == TipoDeRelacao::Inadimplentes) {
        // An open title has no payment date to compare, so the period is tested on the due date.
        sql += QStringLiteral(" AND CARDATVEN BETWEEN ? AND ? AND (CARDATPAG IS NULL OR CARDATPAG < DATE '1950-01-01')");
        valores << f.inicio << f.fim;
    }
    if (f.evento > 0) {
        sql += QStringLiteral(" AND CARCODEVE = ?");
        valores << f.evento;
    }
    return db::executa(sql + QStringLiteral(" ORDER BY CARCODEVE, CARNUMMAT"), valores);
}

void topoDaRelacao(matricial::Trabalho& t, int linha, const QString& ano, const QString& escola, int pagina)
{
    t.imp(linha, 2, QStringLiteral("ANO LETIVO: ") + ano);
    t.impNaLargura(linha, 23, escola, 71, true);
    t.imp(linha, 72, QStringLiteral("PAG. ") + QString::number(pagina));
}

void imprimeRelacaoDeEventos(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, const FiltroDeEventos& f,
                             const QHash<int, QString>& descricoes, const QString& escola, const QDateTime& emissao)
{
    int pagina = 1, linha = 2;
    auto cabecalho = [&] {
        const int r = 2;
        topoDaRelacao(t, r, f.ano, escola, pagina);
        t.impNegrito(r + 2, 24,
                     f.tipo == TipoDeRelacao::Previsao        ? QStringLiteral("RELAÇÃO DE PREVISÃO DE RECEITA ")
                     : f.tipo == TipoDeRelacao::Pagamentos    ? QStringLiteral("RELAÇÃO DE PAGAMENTOS DE EVENTOS ")
                                                              : QStringLiteral("RELAÇÃO DE INADIMPLENTES DE EVENTOS "));
        t.impNegrito(r + 2, 64, QStringLiteral("Data de Emissão"));
        t.imp(r + 3, 64, emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        for (const auto& [coluna, texto] : QList<std::pair<int, const char*>>{
                 {1, "COD"}, {5, "EVENTO"}, {19, "RGM"}, {25, "ALUNO"}, {71, "VALOR"}})
            t.impNegrito(r + 5, coluna, QString::fromLatin1(texto));
        t.imp(r + 6, 1, QString(80, QLatin1Char('-')));
        linha = r + 8;
    };
    auto avanca = [&] {
        if (++linha >= 58) {
            t.novaPagina();
            ++pagina;
            cabecalho();
        }
    };
    auto titulo = [&](int codigo) {
        t.impNegrito(linha, 1, QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')));
        t.impNegrito(linha, 5, descricoes.value(codigo));
        avanca();
    };
    cabecalho();
    const bool pagamentos = f.tipo == TipoDeRelacao::Pagamentos;
    db::TotalImpresso subtotal, total;
    int anterior = -1;
    for (const QSqlRecord& r : linhas) {
        const QDate pagamento = r.value(QStringLiteral("CARDATPAG")).toDate();
        // This test comes before the event change below, so an event whose rows are all dropped
        // here gets no heading.
        if ((pagamentos && billing::emAberto(pagamento))
            || (f.tipo == TipoDeRelacao::Inadimplentes && !billing::emAberto(pagamento)))
            continue;
        const int codigo = r.value(QStringLiteral("CARCODEVE")).toInt();
        if (codigo != anterior) {
            // anterior is -1 until the first heading, which keeps a subtotal from being closed
            // before any event was listed.
            if (anterior >= 0) {
                // Each event gets its heading; a subtotal line only when something was listed at a value.
                if (subtotal.valor().positivo()) {
                    t.impNegrito(linha, 49, QStringLiteral("Subtotal"));
                    t.impValorNaLargura(linha, 71, subtotal, QStringLiteral("#,##0.00"));
                    total += subtotal;
                    subtotal = {};
                }
                avanca();
                avanca();
            }
            titulo(codigo);
            anterior = codigo;
        }
        t.imp(linha, 1, pagamentos ? QStringLiteral("pgto.") : QStringLiteral("vecto."));
        t.imp(linha, 8, ui::dataBR(pagamentos ? pagamento : r.value(QStringLiteral("CARDATVEN")).toDate()));
        t.imp(linha, 19, r.value(QStringLiteral("CARNUMMAT")).toString().trimmed().rightJustified(5, QLatin1Char('0')));
        t.imp(linha, 25, r.value(QStringLiteral("ALUNOMALU")).toString().left(30));
        const double valor = r.value(pagamentos ? QStringLiteral("CARVALPAG") : QStringLiteral("CARVALCAR")).toDouble();
        t.impNaLargura(linha, 72, ui::formataMascara(valor, QStringLiteral("###,##0.00")));
        subtotal += db::Dinheiro::deReais(valor);
        avanca();
    }
    // The loop moves a subtotal into total only when the event code changes, so the last event is
    // still outstanding here. With events of 30,00 and 20,00, total goes from 30,00 to 50,00 on
    // this line.
    total += subtotal;
    avanca();
    t.impNegrito(linha, 50, QStringLiteral("Total:     R$ "));
    t.impValorNaLargura(linha, 71, total, QStringLiteral("#,##0.00"));
}

}  // namespace eventos
