#include "Semeadas.h"

#include "db/Banco.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/BaixasENossoNumero.h"
#include "reports/finance/RelacoesDePagamento.h"
#include "reports/delinquency/ListasDeAtrasados.h"
#include "platform/ui/Formatos.h"
#include "support/TextosLargos.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <gtest/gtest.h>

// Money to the cent over the history's life. At every moment every amount
// the school stores is a whole cent: the titles', the event rows', the
// cheques', the sales', the registers' fees, the bank returns'
// unmatched lines, the service invoices'. At each month's end every payment the
// counter took or undid that month stands on its title as the history
// worked it out itself from the rates the school typed: the payment date,
// the amount received (the amount to receive, or the cent shown of what was
// typed), the fine; an undone one open again for its value, and paid again
// the month after as any other; every payment the history's ledger holds
// (the counter's and every bank return's) stands on its title, and a title
// of the ledger it never paid stands open; the settlement window showed the fine and
// the amount to receive the history worked out, and the cheque window,
// opened with F7 on a row paid by cheque, a cheque of that amount. On the pages printed at each month's end (the manual
// settlements list of the year of each payment, the corrected-value list
// of each unit's overdue titles) each total is the sum of the lines printed
// above it and each amount the one the history worked out.
namespace {

using namespace escolas;

// The money columns of each table that holds money. A product's unit price
// (XOVDPROD) is no amount: it keeps fractions of a cent, and a sale stores
// the cent of the quantity times it (PAGVALPAG).
struct ColunasDeDinheiro {
    const char* tabela;
    QStringList colunas;
};

QStringList eventos(const char* prefixo, int de, int ate, bool doisDigitos)
{
    QStringList l;
    for (int i = de; i <= ate; ++i)
        l << QString::fromLatin1(prefixo) + (doisDigitos ? QString::number(i).rightJustified(2, QLatin1Char('0')) : QString::number(i));
    return l;
}

const QList<ColunasDeDinheiro>& colunasDeDinheiro()
{
    static const QList<ColunasDeDinheiro> c{
        {"XOVDEVE2", eventos("EVE2VALEVE", 1, 12, true) + eventos("EVE2MULTA", 1, 12, false)
                         + eventos("EVE2VLRRECEB", 1, 12, false)},
        {"XOVDCHEQUE", {QStringLiteral("CHEQVALOR")}},
        {"XOVDEVE", {QStringLiteral("EVEVALEVE")}},
        {"XOVDCLA", {QStringLiteral("CLAVALIND"), QStringLiteral("CLAMAT"), QStringLiteral("CLAVALMAT"),
                     QStringLiteral("CLAVALRES"), QStringLiteral("CLAMATERIAL"), QStringLiteral("CLAVALADI")}},
        {"XOVDHIS", {QStringLiteral("HISVALOR"), QStringLiteral("HISVALORM")}},
        {"XOVDPLAN", {QStringLiteral("PLANVALCAR")}},
        {"XOVDPAG", {QStringLiteral("PAGVALPAG")}},
        {"XOVDMEN", {QStringLiteral("MENVALIND")}},
        {"XOVDBXERR", {QStringLiteral("BXERRVALMUL"), QStringLiteral("BXERRVALPAG")}},
        {"XOVDCTC", {QStringLiteral("CTC_VALORDOC")}},
        {"DADOS_NF", {QStringLiteral("NF_VALOR")}},
    };
    return c;
}

const QStringList kDoTitulo{QStringLiteral("CARVALCAR"),  QStringLiteral("CARVALPAG"),  QStringLiteral("CARVALMUL"),
                            QStringLiteral("CARVALLIQ"),  QStringLiteral("CARVALRES"),  QStringLiteral("CARVALBAN"),
                            QStringLiteral("CARVALRES1"), QStringLiteral("CARVALRES2"), QStringLiteral("CARVALRES3")};

// Whether a stored amount is a whole cent (empty counts as one).
bool centavoInteiro(const QVariant& v)
{
    if (v.isNull())
        return true;
    const double x = v.toDouble() * 100.0;
    return std::fabs(x - std::round(x)) < 1e-6;
}

QString chaveDoTitulo(const QVariantMap& t)
{
    return QStringLiteral("%1/%2/%3/%4/%5/%6")
        .arg(t.value(QStringLiteral("CARNUMUNI")).toString().trimmed(), t.value(QStringLiteral("CARANOLET")).toString().trimmed(),
             t.value(QStringLiteral("CARNUMMAT")).toString().trimmed(), t.value(QStringLiteral("CARTIPPAG")).toString().trimmed(),
             t.value(QStringLiteral("CARNUMPAR")).toString().trimmed())
        .arg(t.value(QStringLiteral("CARCODEVE")).toInt());
}

// Cents of a stored amount, to the nearest (empty: 0).
qint64 centavos(const QVariant& v) { return v.isNull() ? 0 : qint64(std::llround(v.toDouble() * 100.0)); }

QString reais(qint64 c)
{
    return QStringLiteral("%1%2,%3").arg(c < 0 ? QStringLiteral("-") : QString()).arg(std::abs(c) / 100).arg(std::abs(c) % 100, 2, 10, QLatin1Char('0'));
}

// The grid's text of an amount: "1.234,56".
QString naGrade(qint64 c)
{
    QString inteiro = QString::number(c / 100);
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return inteiro + QLatin1Char(',') + QString::number(c % 100).rightJustified(2, QLatin1Char('0'));
}

QStringList centavosInteiros(const Momento& m)
{
    QStringList achados;
    for (const QVariantMap& t : m.titulos)
        for (const QString& c : kDoTitulo)
            if (!centavoInteiro(t.value(c)))
                achados << QStringLiteral("título %1: %2 %3 passa do centavo")
                               .arg(chaveDoTitulo(t), c, QString::number(t.value(c).toDouble(), 'f', 6));
    for (const ColunasDeDinheiro& c : colunasDeDinheiro()) {
        QSqlQuery q(db::ibdb());
        if (!q.exec(QStringLiteral("SELECT * FROM ") + QLatin1String(c.tabela))) {
            achados << QLatin1String(c.tabela) + QStringLiteral(": ") + q.lastError().text();
            continue;
        }
        while (q.next())
            for (const QString& coluna : c.colunas)
                if (const QVariant v = q.record().value(coluna); !centavoInteiro(v))
                    achados << QStringLiteral("%1: %2 %3 passa do centavo (linha %4)")
                                   .arg(QLatin1String(c.tabela), coluna, QString::number(v.toDouble(), 'f', 6),
                                        q.record().value(0).toString().trimmed() + QLatin1Char('/')
                                            + q.record().value(1).toString().trimmed() + QLatin1Char('/')
                                            + q.record().value(2).toString().trimmed());
    }
    return achados;
}

QStringList pagamentosDoMes(const Momento& m)
{
    QStringList achados;
    const QString quando = m.hoje.toString(QStringLiteral("MM/yyyy"));
    // The last of the month's payments of each title.
    QMap<QString, const PagamentoNoCaixa*> ultimos;
    for (const PagamentoNoCaixa& p : m.h.pagamentosNoBalcao)
        if (p.quando == quando)
            ultimos.insert(p.titulo, &p);
    if (ultimos.isEmpty())
        return achados;
    QHash<QString, const QVariantMap*> titulos;
    for (const QVariantMap& t : m.titulos)
        titulos.insert(chaveDoTitulo(t), &t);
    for (const PagamentoNoCaixa* p : std::as_const(ultimos)) {
        const QVariantMap* t = titulos.value(p->titulo);
        const QString oQue = p->tipo == PagamentoNoCaixa::Tipo::Desfeito
                                 ? QStringLiteral("pagamento desfeito")
                                 : QStringLiteral("pago em %1 (vence %2, %3 dia(s) de atraso, valor %4%5)")
                                       .arg(ui::dataBR(p->pagamento), ui::dataBR(p->vencimento))
                                       .arg(p->dias)
                                       .arg(reais(p->valor), p->doLivro ? QString() : QStringLiteral(" da grade, fora do livro"));
        if (!t) {
            achados << QStringLiteral("título %1, %2: não está na tabela").arg(p->titulo, oQue);
            continue;
        }
        const QVariant data = t->value(QStringLiteral("CARDATPAG"));
        const qint64 pago = centavos(t->value(QStringLiteral("CARVALPAG")));
        const qint64 multa = centavos(t->value(QStringLiteral("CARVALMUL")));
        const QString guardado = QStringLiteral("CARDATPAG %1, CARVALPAG %2, CARVALMUL %3")
                                     .arg(data.isNull() ? QStringLiteral("vazio") : ui::dataBR(data.toDate()),
                                          QString::number(t->value(QStringLiteral("CARVALPAG")).toDouble(), 'f', 4),
                                          QString::number(t->value(QStringLiteral("CARVALMUL")).toDouble(), 'f', 4));
        if (p->tipo == PagamentoNoCaixa::Tipo::Desfeito) {
            // Open again, the title may be settled by a bank's return read
            // later that month (the month's counter comes before it): then it
            // holds that return's payment.
            const RetornoLido* retorno = nullptr;
            for (const RetornoLido& r : m.h.retornos)
                if (r.pagamento.year() == m.hoje.year() && r.pagamento.month() == m.hoje.month() && r.antes.value(p->titulo).aberto
                    && r.depois.contains(p->titulo) && !r.depois.value(p->titulo).aberto)
                    retorno = &r;
            if (retorno) {
                if (data.toDate() != retorno->pagamento || t->value(QStringLiteral("CARTIPBAI")).toString().trimmed() != QLatin1String("A"))
                    achados << QStringLiteral("título %1, %2 e pago pelo retorno %3 de %4: guarda %5")
                                   .arg(p->titulo, oQue, QFileInfo(retorno->arquivo).fileName(), ui::dataBR(retorno->pagamento), guardado);
                continue;
            }
            const qint64 valor = centavos(t->value(QStringLiteral("CARVALCAR")));
            if (!data.isNull() || pago != valor || !t->value(QStringLiteral("CARVALMUL")).isNull())
                achados << QStringLiteral("título %1, %2: em aberto pelo seu valor esperado; guarda %3").arg(p->titulo, oQue, guardado);
            continue;
        }
        if (data.toDate() != p->pagamento || pago != p->pago || multa != p->multaGuardada)
            achados << QStringLiteral("título %1, %2: esperado pago %3 com multa %4 (multa %5, juros %6, a receber %7); guarda %8")
                           .arg(p->titulo, oQue, reais(p->pago), reais(p->multaGuardada), reais(p->multa), reais(p->juros),
                                reais(p->receber), guardado);
        // A rule that charges nothing (editions 3 and 11) leaves the fine's cell empty.
        const bool multaNaGrade =
            p->multaNaGrade == naGrade(p->multaGuardada) || (p->multaGuardada == 0 && p->multaNaGrade.isEmpty());
        if (!p->receberNaGrade.isEmpty() && (p->receberNaGrade != naGrade(p->receber) || !multaNaGrade))
            achados << QStringLiteral("título %1, %2: a grade mostrou multa \"%3\" e a receber \"%4\"; esperado \"%5\" e \"%6\"")
                           .arg(p->titulo, oQue, p->multaNaGrade, p->receberNaGrade, naGrade(p->multaGuardada),
                                naGrade(p->receber));
        if (!p->totaisNaJanela.isEmpty())
            achados << QStringLiteral("título %1, %2: os totais da janela não somam as suas linhas: %3").arg(p->titulo, oQue, p->totaisNaJanela);
        // The cheque window's cheque for the row is of the amount to receive.
        if (!p->chequeNaLista.isEmpty() && p->chequeNaLista != naGrade(p->receber))
            achados << QStringLiteral("título %1, %2: a janela de cheques mostrou o cheque de \"%3\"; a receber \"%4\"")
                           .arg(p->titulo, oQue, p->chequeNaLista, naGrade(p->receber));
    }
    return achados;
}

// The amounts of a printed line ("1.234,56"), in cents, in order.
QList<qint64> valoresNaLinha(const QString& linha)
{
    static const QRegularExpression valor(QStringLiteral("(\\d{1,3}(?:\\.\\d{3})*),(\\d\\d)(?!\\d|%)"));
    QList<qint64> l;
    for (auto i = valor.globalMatch(linha); i.hasNext();) {
        const auto c = i.next();
        l << QString(c.captured(1)).remove(QLatin1Char('.')).toLongLong() * 100 + c.captured(2).toLongLong();
    }
    return l;
}

// The texts of each printed line of a job in column order (a condensed
// amount takes fewer columns than its letters).
QStringList linhasImpressas(const matricial::Trabalho& t)
{
    QStringList impressas;
    for (const matricial::Pagina& pagina : t.todasAsPaginas()) {
        QMap<int, QList<matricial::Texto>> porLinha;
        for (const matricial::Texto& x : pagina.textos)
            porLinha[x.linha] << x;
        for (QList<matricial::Texto>& textos : porLinha) {
            std::stable_sort(textos.begin(), textos.end(),
                             [](const matricial::Texto& a, const matricial::Texto& b) { return a.coluna < b.coluna; });
            QStringList partes;
            for (const matricial::Texto& x : textos)
                partes << x.texto;
            impressas << partes.join(QLatin1Char(' ')).simplified();
        }
    }
    return impressas;
}

// The manual settlements list of the year of each title the counter paid
// this month, in its unit, as the clerk prints it: every total is the sum of
// the lines printed above it (the list's totals run from its first line),
// and each payment the counter took this month is listed with the amount the
// history worked out, unless its record of the year is a move's ("T", which
// the list leaves out).
QStringList listaDeBaixasManuais(const Momento& m)
{
    QStringList achados;
    const QString quando = m.hoje.toString(QStringLiteral("MM/yyyy"));
    QMap<QString, const PagamentoNoCaixa*> doMes;  // by title, the last
    for (const PagamentoNoCaixa& p : m.h.pagamentosNoBalcao)
        if (p.quando == quando)
            doMes.insert(p.titulo, &p);
    QSet<std::pair<QString, int>> listas;  // unit, calendar year of the payments
    for (const PagamentoNoCaixa* p : std::as_const(doMes))
        if (p->tipo != PagamentoNoCaixa::Tipo::Desfeito && p->pagamento.year() == p->titulo.section(QLatin1Char('/'), 1, 1).toInt())
            listas.insert({p->titulo.section(QLatin1Char('/'), 0, 0), p->pagamento.year()});
    for (const auto& [unidade, ano] : listas) {
        financeiro::FiltroDoPeriodo f;
        f.unidade = unidade;
        f.anoLetivo = QString::number(ano);
        f.inicio = QDate(ano, 1, 1);
        f.fim = QDate(ano, 12, 31);
        const QString nome = QStringLiteral("relação de baixas manuais de %1 na unidade %2").arg(ano).arg(unidade);
        const auto linhas = financeiro::buscaBaixasManuais(f);
        if (!linhas) {
            achados << nome + QStringLiteral(": ") + linhas.falha().texto;
            continue;
        }
        financeiro::CabecalhoDaRelacao c = financeiro::cabecalhoDasBaixasManuais();
        c.escola = QStringLiteral("ESCOLA");
        c.inicio = f.inicio;
        c.fim = f.fim;
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        financeiro::imprimeBaixasManuais(t, *linhas, c);
        {
            matricial::CapturaDeImpressao captura;
            t.fecha();
        }
        // Each line of a title: its RGM (or the one above it), due and
        // payment dates, value and amount paid; each pair of totals.
        static const QRegularExpression datas(QStringLiteral("(\\d\\d/\\d\\d/\\d{4}) (\\d\\d/\\d\\d/\\d{4})"));
        qint64 titulos = 0, pagos = 0;
        QString rgm;
        QMap<QString, qint64> listado;  // "RGM/due/paid" -> amount paid
        // No text printed over another.
        for (const QString& s : largos::sobreposicoes(t))
            achados << nome + QStringLiteral(": ") + s;
        for (const QString& l : linhasImpressas(t)) {
            const QList<qint64> v = valoresNaLinha(l);
            if (l.startsWith(QStringLiteral("Total Valor T")) || l.startsWith(QStringLiteral("Total Valor Pago"))) {
                const bool deTitulos = l.startsWith(QStringLiteral("Total Valor T"));
                const qint64 soma = deTitulos ? titulos : pagos;
                if (v.size() != 1 || v.first() != soma)
                    achados << nome + QStringLiteral(": \"%1\" sob linhas que somam %2").arg(l, reais(soma));
                continue;
            }
            const auto d = datas.match(l);
            if (!d.hasMatch())
                continue;
            if (QRegularExpression(QStringLiteral("^\\d{5} ")).match(l).hasMatch())
                rgm = l.left(5);
            if (v.size() != 2) {
                achados << nome + QStringLiteral(": a linha \"%1\" não tem valor e pago").arg(l);
                continue;
            }
            titulos += v.at(0);
            pagos += v.at(1);
            listado.insert(rgm + QLatin1Char('/') + d.captured(1) + QLatin1Char('/') + d.captured(2), v.at(1));
        }
        for (const PagamentoNoCaixa* p : std::as_const(doMes)) {
            const QStringList k = p->titulo.split(QLatin1Char('/'));
            if (p->tipo == PagamentoNoCaixa::Tipo::Desfeito || k.value(0) != unidade || p->pagamento.year() != ano
                || k.value(1).toInt() != ano)
                continue;
            const RegistroNoMomento* r = m.registro(k.value(0), k.value(1), k.value(2));
            const QString chave = k.value(2) + QLatin1Char('/') + ui::dataBR(p->vencimento) + QLatin1Char('/') + ui::dataBR(p->pagamento);
            const auto achado = listado.constFind(chave);
            if (achado == listado.cend()) {
                if (r && r->tipo != QLatin1String("T"))
                    achados << nome + QStringLiteral(": falta o título %1, pago em %2").arg(p->titulo, ui::dataBR(p->pagamento));
            } else if (*achado != p->pago) {
                achados << nome + QStringLiteral(": o título %1 listado pago %2; a história pagou %3")
                                      .arg(p->titulo, reais(*achado), reais(p->pago));
            }
        }
    }
    return achados;
}

// The corrected-value list by family of each unit's overdue titles of the
// school year, printed on the month's last day: each title's corrected
// value is its value grown by 2 % and 0,1 % a day late, worked by the
// history and rounded once to the cent, and the total is the sum of the
// lines printed above it.
QStringList listaCorrigida(const Momento& m)
{
    QStringList achados;
    QSet<QString> unidades;
    QHash<QString, QList<const QVariantMap*>> titulos;  // "unit/RGM/parcel/type/due"
    for (const QVariantMap& t : m.titulos) {
        const QString unidade = t.value(QStringLiteral("CARNUMUNI")).toString().trimmed();
        unidades.insert(unidade);
        titulos[QStringList{unidade, t.value(QStringLiteral("CARNUMMAT")).toString().trimmed(),
                            t.value(QStringLiteral("CARNUMPAR")).toString().trimmed(),
                            t.value(QStringLiteral("CARTIPPAG")).toString().trimmed(),
                            ui::dataBR(t.value(QStringLiteral("CARDATVEN")).toDate())}
                    .join(QLatin1Char('/'))]
            << &t;
    }
    static const QRegularExpression detalhe(
        QStringLiteral("(\\d\\d) ([A-Z])\\d* (\\d\\d/\\d\\d/\\d{4}) (\\d{1,3}(?:\\.\\d{3})*,\\d\\d)"));
    for (const QString& unidade : std::as_const(unidades)) {
        inadimplencia::FiltroDeAtrasados f;
        f.unidade = unidade;
        f.inicio = QDate(1990, 1, 1);
        f.fim = m.hoje;
        f.vencidoAntesDe = m.hoje;
        f.anoLetivo = m.ano;
        f.ordem = inadimplencia::Ordem::FamiliaRgmParcela;
        const QString nome = QStringLiteral("lista corrigida de %1 na unidade %2").arg(m.ano, unidade);
        const auto linhas = inadimplencia::buscaAtrasados(f);
        if (!linhas) {
            achados << nome + QStringLiteral(": ") + linhas.falha().texto;
            continue;
        }
        if (linhas->isEmpty())
            continue;
        inadimplencia::CabecalhoDaLista c;
        c.escola = QStringLiteral("ESCOLA");
        c.inicio = f.inicio;
        c.fim = f.fim;
        c.colunas = inadimplencia::colunasCorrigidas(inadimplencia::OrdemCorrigida::Responsavel);
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        inadimplencia::imprimeListaCorrigida(t, c, inadimplencia::OrdemCorrigida::Responsavel, *linhas, m.hoje);
        {
            matricial::CapturaDeImpressao captura;
            t.fecha();
        }
        qint64 soma = 0;
        QString rgm;
        for (const QString& l : linhasImpressas(t)) {
            if (l.contains(QStringLiteral("Total: "))) {
                const QList<qint64> v = valoresNaLinha(l.mid(l.indexOf(QStringLiteral("Total: "))));
                if (v.size() != 1 || v.first() != soma)
                    achados << nome + QStringLiteral(": \"%1\" sob linhas que somam %2").arg(l, reais(soma));
                continue;
            }
            const auto d = detalhe.match(l);
            if (!d.hasMatch())
                continue;
            if (QRegularExpression(QStringLiteral("^\\d{5} ")).match(l).hasMatch())
                rgm = l.left(5);
            const qint64 impresso = valoresNaLinha(d.captured(4)).value(0);
            soma += impresso;
            const auto doTitulo = titulos.value(QStringList{unidade, rgm, d.captured(1), d.captured(2), d.captured(3)}.join(QLatin1Char('/')));
            if (doTitulo.size() != 1)
                continue;
            const qint64 valor = centavos(doTitulo.first()->value(QStringLiteral("CARVALCAR")));
            const QDate vencimento = QDate::fromString(d.captured(3), QStringLiteral("dd/MM/yyyy"));
            const qint64 dias = qMax<qint64>(0, vencimento.daysTo(m.hoje));
            const qint64 esperado = corrigido(valor, vencimento, m.hoje);
            if (impresso != esperado)
                achados << nome + QStringLiteral(": \"%1\": o título de %2 vencido há %3 dia(s) corrigido é %4")
                                      .arg(l, reais(valor)).arg(dias).arg(reais(esperado));
        }
    }
    return achados;
}

// Every payment of the history's ledger so far (the counter's, whole,
// partial and undone; every bank's return of the slips it sent) stands on
// its title: its day and the cents received; a title of the ledger it
// never paid, or whose payment was undone, stands open.
QStringList pagamentosDoLivro(const Momento& m)
{
    QHash<QString, PagoNaTabela> tabela;
    for (const QVariantMap& t : m.titulos)
        tabela.insert(chaveDoTitulo(t), pagoNaLinha(t.value(QStringLiteral("CARDATPAG")), t.value(QStringLiteral("CARVALPAG"))));
    return m.h.escola.livro.confereOsPagamentos(tabela);
}

const OlharDaHistoria olhar("DinheiroDaHistoria", [](const Momento& m) {
    QStringList achados = centavosInteiros(m);
    if (m.fimDoMes)
        achados << pagamentosDoMes(m) << pagamentosDoLivro(m) << listaDeBaixasManuais(m) << listaCorrigida(m);
    return achados;
});

// The history's counter takes late, partial and undone payments, by the
// window and by cheque: the life the checks above need.
QStringList pagamentosQueAHistoriaFez(const Historia& h)
{
    int atrasados = 0, parciais = 0, desfeitos = 0, naJanela = 0, deNovo = 0, chequesPeloF7 = 0;
    for (const PagamentoNoCaixa& p : h.pagamentosNoBalcao) {
        // Late, whether or not the edition charges for it (3 and 11 do not).
        atrasados += p.dias > 0 ? 1 : 0;
        parciais += p.tipo == PagamentoNoCaixa::Tipo::Parcial ? 1 : 0;
        desfeitos += p.tipo == PagamentoNoCaixa::Tipo::Desfeito ? 1 : 0;
        naJanela += p.receberNaGrade.isEmpty() ? 0 : 1;
        deNovo += p.deNovo ? 1 : 0;
        chequesPeloF7 += p.chequeNaLista.isEmpty() ? 0 : 1;
    }
    QStringList achados;
    // A dozen payments hold some late ones; partial and undone ones are
    // drawn more rarely (seed 6 holds both). Of four payments in the
    // window, the first or second is by cheque.
    if ((h.pagamentosNoBalcao.size() >= 12 && atrasados == 0) || (naJanela >= 30 && (parciais == 0 || desfeitos == 0))
        || (naJanela >= 4 && chequesPeloF7 == 0))
        achados << QStringLiteral("%1 pagamentos no caixa: %2 atrasados, %3 parciais, %4 desfeitos, %5 pela janela, %6 com cheque pelo F7")
                       .arg(h.pagamentosNoBalcao.size())
                       .arg(atrasados)
                       .arg(parciais)
                       .arg(desfeitos)
                       .arg(naJanela)
                       .arg(chequesPeloF7);
    // A title undone is paid again the month after, unless the history
    // ended first or a bank's return paid it meanwhile.
    if (desfeitos >= 3 && deNovo == 0)
        achados << QStringLiteral("%1 pagamentos desfeitos e nenhum pago de novo").arg(desfeitos);
    return achados;
}


class DinheiroDaHistoria : public ::testing::TestWithParam<quint64> {};

TEST_P(DinheiroDaHistoria, CadaValorGuardadoEUmCentavoECadaPagamentoOQueAHistoriaCalculou)
{
    confereAHistoria(GetParam(), [](const Historia& h, const QString&) {
        return umaVezCada(h.achadosNosMomentos) + pagamentosQueAHistoriaFez(h);
    });
}

INSTANTIATE_TEST_SUITE_P(Sementes, DinheiroDaHistoria, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace

namespace {

// The history's own arithmetic of the counter's charges, on the worked
// examples of the counter's rules.
TEST(ContasDoBalcao, OsExemplosDasRegras)
{
    using escolas::encargosDaEdicao4;
    using escolas::encargosGerais;
    struct Caso {
        const char* nome;
        escolas::Encargos x;
        qint64 multa, receber;
    } casos[] = {
        {"100,00 a 2 %, 0,33 ao dia, 10 dias", encargosGerais(10000, 20000, 3300, 10), 200, 10203},
        {"823,08 a 2 %, 0,33 ao dia, 64 dias", encargosGerais(82308, 20000, 3300, 64), 1646, 84131},
        {"100,00 no dia do vencimento", encargosGerais(10000, 20000, 3300, 0), 0, 10000},
        {"sem multa", encargosGerais(10000, 0, 3300, 30), 0, 10000},
        {"edição 4: 120,00, 2 %, 0,5 % ao dia, 5 dias", encargosDaEdicao4(12000, 20000, 5000, 5), 480, 12668},
        {"edição 4: 1 dia", encargosDaEdicao4(10000, 20000, 5000, 1), 200, 10200},
        {"edição 4: 2 dias", encargosDaEdicao4(10000, 20000, 5000, 2), 400, 10400},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.x.multa, c.multa) << c.nome;
        EXPECT_EQ(c.x.receber, c.receber) << c.nome;
    }
}

}  // namespace
