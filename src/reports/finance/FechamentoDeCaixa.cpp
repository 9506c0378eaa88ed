#include "reports/finance/FechamentoDeCaixa.h"
#include "db/ConsultaPorLinha.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"
#include "db/Unidades.h"

#include "platform/textprint/NoEspaco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "reports/finance/Comum.h"

#include <algorithm>

namespace financeiro {

namespace {

const QString kTotal = QStringLiteral("#,###,##0.00");

// The month and day condition on a date column, with its values.
bool periodo(const FiltroDeFechamento& f, const QString& coluna, QString& sql, QVariantList& valores)
{
    const auto datas = datasDoMes(f.mes, f.dia);
    if (!datas)
        return false;
    sql += datas->condicao(coluna, valores) + QLatin1Char(' ');
    return true;
}

int cabecalho(matricial::Trabalho& t, int l, int pagina, TipoDeFechamento tipo, const QString& ano,
              const QString& escola, const QDateTime& agora)
{
    const bool vendas = tipo != TipoDeFechamento::Titulos;
    linhaDoAnoLetivo(t, l, ano, 24, escola, true, 72, pagina);
    if (vendas)
        t.impNegrito(l + 2, 10, QStringLiteral("RELAÇÃO DE PAGTOS EFETUADOS NA ESCOLA "));
    else
        t.impNegrito(l + 2, 25, QStringLiteral("RELAÇÃO POR FECHAMENTO DE CAIXA"));
    t.imp(l + 2, 63, QStringLiteral("DATA DE EMISSÃO "));
    t.imp(l + 3, 63, agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    t.impNegrito(l + 5, 1, QStringLiteral("DATA/PAG"));
    t.impNegrito(l + 5, 13, QStringLiteral("RGM"));
    t.impNegrito(l + 5, 20, QStringLiteral("NOME"));
    if (vendas)
        t.impNegrito(l + 5, 41, QStringLiteral("AUTENT."));
    t.impNegrito(l + 5, 50, QStringLiteral("DESCRIÇÂO"));
    t.impNegrito(l + 5, 73, QStringLiteral("Vlr/PAGO"));
    return l + 7;
}

}  // namespace

namespace {

// The statement of the titles paid in the period, with its values; nothing
// when the month and day do not form a date. It reads what the closing
// prints of each title (linhaDoTitulo) and nothing of the class; with
// comChaves, also the title's own RGM and amount billed, which name it to
// a caller that keeps the rows (titulosPagos), while the window reads only
// what it prints.
std::optional<std::pair<QString, QVariantList>> consultaDosTitulosPagos(const FiltroDeFechamento& f, bool comChaves)
{
    // A payment dated 1900 or before is none; that date is checked on the
    // titles the unit, year and month find ("+ 0": not through the index of
    // payment dates, whose range past 1900 holds every paid title of every
    // year, which the server would gather before the month's few).
    QString sql = QStringLiteral("SELECT CARTIPPAG,") + (comChaves ? QStringLiteral("CARNUMMAT,CARVALCAR,") : QString())
        + QStringLiteral("CARVALPAG,CARDATPAG,CARCODEVE,CARNUMPAR,ALUNOMALU,ALUNUMMAT,HISNUMSER,HISTIPTUR ")
        + db::titulosComOAluno()
        + QStringLiteral("WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARDATPAG IS NOT NULL AND CARDATPAG + 0 > ? ");
    QVariantList valores{f.unidade, f.ano, QDate(1900, 1, 1)};
    if (!periodo(f, QStringLiteral("CARDATPAG"), sql, valores))
        return std::nullopt;
    sql += daSerieETurma(f.serie, f.turma, valores);
    sql += QStringLiteral("ORDER BY CARDATPAG, HISNUMSER, HISTIPTUR");
    return std::pair{sql, valores};
}

}  // namespace

db::Resultado titulosPagos(const FiltroDeFechamento& f)
{
    const auto consulta = consultaDosTitulosPagos(f, true);
    return consulta ? db::executa(consulta->first, consulta->second) : periodoRecusado();
}

db::Resultado vendasDoCaixa(const FiltroDeFechamento& f)
{
    QString sql = QStringLiteral(
        "SELECT PAGNUMMAT, PAGVALPAG, PAGDATPAG, PAGCHEQUE, PAGPERDES, PAGCONCHE, PAGCODPROD, "
        "PAGNUMSEQ, ALUNUMMAT, ALUNOMALU, HISNUMSER, HISTIPTUR FROM XOVDPAG")
        // A sale stays in the unit that made it, even when the child's
        // enrolment record there is gone.
        + db::juncoesDaVenda()
        + QStringLiteral("WHERE PAGNUMUNI = ? AND PAGANOLET = ? AND PAGDATPAG IS NOT NULL AND PAGDATPAG > ? ");
    QVariantList valores{f.unidade, f.ano, QDate(1900, 1, 1)};
    if (!periodo(f, QStringLiteral("PAGDATPAG"), sql, valores))
        return periodoRecusado();
    sql += QStringLiteral("ORDER BY PAGDATPAG, PAGNUMMAT, PAGNUMSEQ");
    return db::executa(sql, valores);
}

namespace {

// A column's place in the rows of one read (they share their columns),
// found once rather than by its name on every row; -1 reads as no value.
int lugar(const QList<QSqlRecord>& linhas, const char* coluna)
{
    return linhas.isEmpty() ? -1 : linhas.first().indexOf(QLatin1String(coluna));
}

}  // namespace

namespace {

// Where the closing's columns of a title stand in the rows of one read.
struct ColunasDoTitulo {
    explicit ColunasDoTitulo(const QSqlRecord& r)
        : pagamento(r.indexOf(QLatin1String("CARDATPAG"))), rgm(r.indexOf(QLatin1String("ALUNUMMAT"))),
          nome(r.indexOf(QLatin1String("ALUNOMALU"))), serie(r.indexOf(QLatin1String("HISNUMSER"))),
          turma(r.indexOf(QLatin1String("HISTIPTUR"))), tipo(r.indexOf(QLatin1String("CARTIPPAG"))),
          parcela(r.indexOf(QLatin1String("CARNUMPAR"))), evento(r.indexOf(QLatin1String("CARCODEVE"))),
          pago(r.indexOf(QLatin1String("CARVALPAG")))
    {
    }
    int pagamento, rgm, nome, serie, turma, tipo, parcela, evento, pago;
};

// The printed line of one title: its description ("Mens.  Parc:" and the
// parcel, "Matricula", the event's name) and its amount paid. `Linha` is a
// kept row (QSqlRecord) or the row a reading stands on (db::LinhaLida).
template <class Linha>
LinhaDeFechamento linhaDoTitulo(const Linha& r, const ColunasDoTitulo& c, const QHash<int, QString>& eventos)
{
    LinhaDeFechamento l;
    l.pagamento = r.value(c.pagamento).toDate();
    l.rgm = r.value(c.rgm).toString();
    l.nome = r.value(c.nome).toString().left(26);
    l.serieTurma = r.value(c.serie).toString() + r.value(c.turma).toString();
    const QString tipo = r.value(c.tipo).toString().trimmed();
    if (tipo == QLatin1String("P"))
        l.descricao = QStringLiteral("Mens.  Parc:") + r.value(c.parcela).toString();
    else if (tipo == QLatin1String("M"))
        l.descricao = QStringLiteral("Matricula");
    else if (tipo == QLatin1String("E"))
        l.descricao = eventos.value(r.value(c.evento).toInt());
    l.valor = pagoDepoisDe1900(l.pagamento) ? r.value(c.pago).toDouble() : 0.0;
    return l;
}

}  // namespace

QList<LinhaDeFechamento> linhasDosTitulos(const QList<QSqlRecord>& titulos, const QHash<int, QString>& eventos)
{
    QList<LinhaDeFechamento> linhas;
    if (titulos.isEmpty())
        return linhas;
    const ColunasDoTitulo colunas(titulos.first());
    linhas.reserve(titulos.size());
    for (const QSqlRecord& r : titulos)
        linhas << linhaDoTitulo(r, colunas, eventos);
    return linhas;
}

db::Resultado leLinhasDosTitulos(const FiltroDeFechamento& f, const QHash<int, QString>& eventos,
                                 QList<LinhaDeFechamento>* linhas)
{
    linhas->clear();
    const auto consulta = consultaDosTitulosPagos(f, false);
    if (!consulta)
        return periodoRecusado();
    std::optional<ColunasDoTitulo> colunas;
    return db::percorre(
        consulta->first, consulta->second,
        [&](const QSqlRecord& nomes) {
            // Read again after a reconnection: the lines start over.
            linhas->clear();
            colunas.emplace(nomes);
        },
        [&](const db::LinhaLida& r) { linhas->append(linhaDoTitulo(r, *colunas, eventos)); });
}

QList<LinhaDeFechamento> linhasDasVendas(const QList<QSqlRecord>& vendas, const QHash<QString, QString>& produtos)
{
    const int pagamento = lugar(vendas, "PAGDATPAG"), rgm = lugar(vendas, "ALUNUMMAT"), nome = lugar(vendas, "ALUNOMALU"),
              autenticacao = lugar(vendas, "PAGNUMSEQ"), serie = lugar(vendas, "HISNUMSER"),
              turma = lugar(vendas, "HISTIPTUR"), produto = lugar(vendas, "PAGCODPROD"), pago = lugar(vendas, "PAGVALPAG");
    QList<LinhaDeFechamento> linhas;
    linhas.reserve(vendas.size());
    for (const QSqlRecord& r : vendas) {
        LinhaDeFechamento l;
        l.venda = true;
        l.pagamento = r.value(pagamento).toDate();
        l.rgm = r.value(rgm).toString();
        l.nome = r.value(nome).toString().left(19);
        l.autenticacao = r.value(autenticacao).toString();
        l.serieTurma = r.value(serie).toString() + r.value(turma).toString();
        l.descricao = produtos.value(QStringLiteral("%1").arg(r.value(produto).toInt(), 3, 10, QLatin1Char('0')));
        l.valor = pagoDepoisDe1900(l.pagamento) ? r.value(pago).toDouble() : 0.0;
        linhas << l;
    }
    return linhas;
}

QList<LinhaDeFechamento> juntaPorData(const QList<LinhaDeFechamento>& titulos, const QList<LinhaDeFechamento>& vendas)
{
    QList<LinhaDeFechamento> todas = titulos + vendas;
    std::stable_sort(todas.begin(), todas.end(),
                     [](const LinhaDeFechamento& a, const LinhaDeFechamento& b) { return a.pagamento < b.pagamento; });
    return todas;
}

namespace {

// A total after its label (55 to 68), ending where its mask ends (80), a
// blank after the label: a total of nine figures or more fills the mask and
// prints condensed.
void imprimeTotal(matricial::Trabalho& t, int linha, const QString& rotulo, db::Dinheiro valor)
{
    t.impNegrito(linha, 55, rotulo);
    matricial::impNoEspaco(t, linha, 70, 68 + int(kTotal.size()), ui::formataMascara(valor, kTotal), true);
}

}  // namespace

void imprimeFechamento(matricial::Trabalho& t, const QList<LinhaDeFechamento>& linhas, TipoDeFechamento tipo,
                       const QString& ano, const QString& escola, bool totalDoMes, const QDateTime& agora)
{
    PaginasDeLista p(t, [&](matricial::Trabalho& tr, int l, int pagina) {
        return cabecalho(tr, l, pagina, tipo, ano, escola, agora);
    });
    db::TotalImpresso dia, mes;
    auto totalDoDia = [&] {
        imprimeTotal(t, p.linha, QStringLiteral("Total por dia:"), dia);
    };
    QDate data = linhas.isEmpty() ? QDate() : linhas.first().pagamento;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const LinhaDeFechamento& l = linhas[i];
        if (l.pagamento != data) {
            data = l.pagamento;
            p.linhaDeTotal(1, totalDoDia);
            mes += dia;
            dia = {};
            p.pulaEQuebra(3);
        }
        const db::Dinheiro valor = db::Dinheiro::deReais(l.valor).comoImpresso();  // the total adds the cent printed
        dia += valor;
        t.imp(p.linha, 1, ui::dataBR(l.pagamento));
        t.imp(p.linha, 13, l.rgm);
        t.imp(p.linha, 20, l.nome);
        if (l.venda)
            t.imp(p.linha, 41, l.autenticacao);
        t.imp(p.linha, 48, l.serieTurma);
        t.imp(p.linha, 52, l.descricao.left(15));
        t.impValorNaLargura(p.linha, 73, valor, QStringLiteral("#,##0.00"));
        p.avanca();
        if (i + 1 < linhas.size() && linhas[i + 1].rgm.trimmed() != l.rgm.trimmed())
            p.pulaEQuebra(1);
    }
    mes += dia;
    p.linhaDeTotal(1, totalDoDia);
    if (totalDoMes)
        p.linhaDeTotal(2, [&] {
            imprimeTotal(t, p.linha, QStringLiteral("Total por mês:"), mes);
        });
}

}  // namespace financeiro
