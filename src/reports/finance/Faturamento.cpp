/*
 * Reads the enrolments of one unit and school year and prints them on a dot-matrix job as a
 * billing list by class, a summary with one line per class, or a list of students with few titles.
 * buscaFaturamento runs the statement of the chosen mode and stores in each row the calendar years
 * of the student's months. The billing list and the summary then derive a cut-off date per row
 * with dataDeCorte, ask faturadoNoMes whether that month is billed, and take the amount from
 * valorDoFaturamento. Both find the end of a class by comparing neighbouring rows, so they depend
 * on the order the query gives.
 */
#include "reports/finance/Faturamento.h"
#include "db/AnoLetivo.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"
#include "db/Transferencias.h"
#include "db/ValoresDoAno.h"

#include "platform/report/Relatorio.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

#include <QStringList>
#include <memory>

namespace financeiro {

namespace {

using listas::Linha;
using listas::Linhas;
using listas::texto;

// TIPODAMATRICULA: the type of the enrolment of the year (db::tipoDaMatricula),
// which with HISTRAN says the months his enrolment bills; PERDESDOANO the
// discount the year was billed with (db::descontoDoAno).
const QString kColunas = QStringLiteral(
    "SELECT HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, HISDATMAT, HISTRAN, ALUNUMMAT, ALUNOMALU, ")
    + db::descontoDoAno() + QStringLiteral(" AS PERDESDOANO, ALUNUM9S, "
    "CLACODSER, CLACODGRA, CLADESSER, CLADESSER2, CLAVALIND, CLAMAT, CLADESESER, ") + db::tipoDaMatricula()
    + QStringLiteral(" AS TIPODAMATRICULA");
// Starts with AND, so it must follow a WHERE condition, and ends with a blank so that the next
// piece can be appended directly. Student and class are matched on the unit as well as on their
// own codes.
const QString kJuncoes = QStringLiteral("AND HISNUMUNI = ALUNUMUNI AND HISNUMMAT = ALUNUMMAT "
                                        "AND HISNUMUNI = CLANUMUNI AND HISNUMSER = CLACODSER ");

// The two overloads share one mask, so a student's value and the totals print with the same
// decimals.
QString dinheiro(double v) { return ui::formataMascara(v, QStringLiteral("#,###,##0.00")); }
QString dinheiro(db::Dinheiro v) { return ui::formataMascara(v, QStringLiteral("#,###,##0.00")); }


// Level shown in the list's page heading, decided by CLACODGRA first and by the series code after
// it. Unlike nivelDoResumo it looks at one row alone, and a combination it does not know gives an
// empty text.
QString nivelDaLista(const Linha& r, bool quelm)
{
    const QString grau = texto(r, "CLACODGRA");
    const QString serie = texto(r, "CLACODSER");
    if (grau == QLatin1String("0") || grau == QLatin1String("P"))
        return QStringLiteral("EI");
    if (grau == QLatin1String("2")) {
        if (QStringList{"1C", "2C", "3C"}.contains(serie))
            return QStringLiteral("EM");
        if (QStringList{"3E", "4E"}.contains(serie))
            return QStringLiteral("EN");
        return {};
    }
    if (grau == QLatin1String("1")) {
        // With quelm, "4S" gives EF1 and "5S" gives EF2. Without it, EF1 needs exactly two
        // characters, a digit from 1 to 9 and then "A"; the size test comes first because at(1)
        // must not be read on a shorter code.
        const bool primeiros = quelm ? QStringList{"1S", "2S", "3S", "4S"}.contains(serie)
                                     : (serie.size() == 2 && serie.at(1) == QLatin1Char('A') && serie.at(0) >= QLatin1Char('1')
                                        && serie.at(0) <= QLatin1Char('9'));
        return primeiros ? QStringLiteral("EF1") : QStringLiteral("EF2");
    }
    return {};
}

// Level for a summary line. The caller passes in the result of the row before, and a code that no
// branch recognises returns it unchanged, so the outcome depends on the order of the rows; before
// the first row it is empty.
QString nivelDoResumo(const Linha& r, bool quelm, const QString& anterior)
{
    const QString grau = texto(r, "CLACODGRA");
    const QString serie = texto(r, "CLACODSER");
    if (grau == QLatin1String("0") || grau == QLatin1String("P"))
        return QStringLiteral("EI");
    if (grau == QLatin1String("2") && QStringList{"1C", "2C", "3C"}.contains(serie))
        return QStringLiteral("EM");
    if (grau == QLatin1String("2") && QStringList{"3E", "4E"}.contains(serie))
        return QStringLiteral("EN");
    if (grau == QLatin1String("1") && serie.size() == 2 && serie.at(0) >= QLatin1Char('1')) {
        const QChar d = serie.at(0), s = serie.at(1);
        // The accepted range depends on the edition: "8S" is EF with quelm and "9A" is EF without
        // it, while "9S" falls through to the previous level in both.
        if (quelm ? (s == QLatin1Char('S') && d <= QLatin1Char('8')) : (s == QLatin1Char('A') && d <= QLatin1Char('9')))
            return QStringLiteral("EF");
    }
    return anterior;
}

// Line 2 of every page: the year, then the school name, condensed when it
// would pass the page.
void anoEEscola(matricial::Trabalho& t, const OpcoesDoFaturamento& o, bool anoEmNegrito)
{
    if (anoEmNegrito)
        t.impNegrito(2, 2, QStringLiteral("ANO LETIVO:") + o.ano);
    else
        t.imp(2, 2, QStringLiteral("ANO LETIVO:") + o.ano);
    t.impNaLargura(2, 25, o.escola);
}

void cabecalhoDoResumo(matricial::Trabalho& t, const OpcoesDoFaturamento& o, const QString& titulo)
{
    anoEEscola(t, o, true);
    // Centred on 80 columns: a title of 28 characters starts at column (80 - 28) / 2 = 26.
    t.imp(5, (80 - int(titulo.size())) / 2, titulo);
    t.imp(8, 2, QStringLiteral("DATA DE EMISSÃO: ") + o.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
}

// The column each student's row carries his calendar in: the calendar year
// of each month of the school year, January first.
const QString kAnosDosMeses = QStringLiteral("MORVALINE_ANOS_DOS_MESES");

// Declared ahead because buscaFaturamento calls it before its definition, which stands in the
// second unnamed namespace below.
db::Lido<Linhas> leFaturamento(const FiltroDoFaturamento& f);

}  // namespace

// Works in two steps: the rows of the mode's statement, then the calendar that dataDeCorte needs
// to place a parcel in the right year. A failure of either step fails the whole search, so a
// caller does not get rows without their calendar.
db::Lido<Linhas> buscaFaturamento(const FiltroDoFaturamento& f)
{
    db::Lido<Linhas> lidas = leFaturamento(f);
    if (!lidas)
        return lidas;
    // Each student's months: those of his own calendar (his plan rows).
    QString erro;
    const auto calendario = db::CalendarioDoAno::le(f.unidade, f.ano, {}, &erro);
    if (!calendario)
        return db::Falhou{QStringLiteral("Busca"), QStringLiteral("Não foi possível ler os planos de pagamento: ") + erro};
    for (Linha& l : *lidas) {
        QVariantList anos;
        // Month m is stored at index m - 1, and there must be exactly twelve entries: dataDeCorte
        // ignores a list of another size.
        for (int mes = 1; mes <= 12; ++mes)
            anos << calendario->anoDoMes(texto(l, "HISNUMMAT"), mes);
        l.insert(kAnosDosMeses, anos);
    }
    return lidas;
}

namespace {

// Builds the statement piece by piece. The unit and the year come first in the values, so each
// mode must write those two conditions before any other, and every further value is added together
// with its condition to keep both in the same order.
db::Lido<Linhas> leFaturamento(const FiltroDoFaturamento& f)
{
    QString sql = kColunas;
    QVariantList valores{f.unidade, f.ano};
    // With sempre the series condition is written even when the series is blank; otherwise a blank
    // series or class means no restriction. Both codes are cut to their first two characters.
    auto filtros = [&](bool sempre) {
        const QString serie = f.serie.left(2), turma = f.turma.left(2);
        if (sempre || !serie.trimmed().isEmpty()) {
            sql += QStringLiteral("AND HISNUMSER = " LISTAS_TEXTO " ");
            valores << serie;
        }
        // Turma mode always restricts the class, while Serie mode ignores a class left in the
        // filter, because it calls this with sempre set.
        if (f.modo == ModoDoFaturamento::Turma || (!sempre && !turma.trimmed().isEmpty())) {
            sql += QStringLiteral("AND HISTIPTUR = " LISTAS_TEXTO " ");
            valores << turma;
        }
    };
    switch (f.modo) {
    case ModoDoFaturamento::AnoAtual:
        // The leading blank separates FROM from the last alias of kColunas, which ends without
        // one.
        sql += QStringLiteral(" FROM XOVDHIS, XOVDALU, XOVDCLA WHERE HISNUMUNI = " LISTAS_TEXTO
                              " AND HISANOLET = " LISTAS_TEXTO " ");
        filtros(false);
        sql += kJuncoes + QStringLiteral("AND HISTIPMAT <> 'A' AND HISTIPMAT <> 'F' ");
        break;
    case ModoDoFaturamento::TabelaDoMes:
        // Adds MENVALIND to the select list, the column valorDoFaturamento reads when tabelaDoMes
        // is set. The join is an inner one: a series without a month 01 row in XOVDMEN for that
        // year drops its students from the result.
        sql += QStringLiteral(", MENVALIND FROM XOVDHIS, XOVDALU, XOVDCLA, XOVDMEN WHERE HISNUMUNI = " LISTAS_TEXTO
                              " AND HISANOLET = " LISTAS_TEXTO " ")
               + kJuncoes
               + QStringLiteral("AND MENNUMUNI = CLANUMUNI AND MENNUMSER = CLACODSER AND MENANOLET = HISANOLET "
                                "AND MENMESMEN = '01' ");
        filtros(false);
        sql += QStringLiteral("AND HISTIPMAT <> 'F' AND HISTIPMAT <> 'A' ");
        break;
    case ModoDoFaturamento::SeisTitulos:
        // The series and class of the filter are not applied in this mode.
        sql += QStringLiteral(" FROM XOVDHIS, XOVDALU, XOVDCLA WHERE HISNUMUNI = " LISTAS_TEXTO
                              " AND HISANOLET = " LISTAS_TEXTO " ")
               + kJuncoes + QStringLiteral("AND HISTIPMAT <> 'F' AND HISTIPMAT <> 'A' ");
        break;
    case ModoDoFaturamento::Resumo:
        sql += QStringLiteral(" FROM XOVDHIS, XOVDALU, XOVDCLA WHERE HISNUMUNI = " LISTAS_TEXTO
                              " AND HISANOLET = " LISTAS_TEXTO " ")
               + kJuncoes
               + QStringLiteral("AND HISTIPMAT <> 'A' "
                                "ORDER BY CLANUMSEQ, HISNUMSER, HISTIPTUR, HISNUMCHA, HISNUMMAT");
        // Returns here because this mode has its own order, by CLANUMSEQ first; falling out of the
        // switch would append a second ORDER BY.
        return listas::consulta(sql, valores);
    case ModoDoFaturamento::Serie:
    case ModoDoFaturamento::Turma:
        sql += QStringLiteral(" FROM XOVDHIS, XOVDALU, XOVDCLA WHERE HISNUMUNI = " LISTAS_TEXTO
                              " AND HISANOLET = " LISTAS_TEXTO " ");
        filtros(true);
        sql += kJuncoes;
        if (f.modo == ModoDoFaturamento::Serie)
            sql += QStringLiteral("ORDER BY HISTIPTUR, HISNUMCHA, HISNUMMAT");
        else
            sql += QStringLiteral("ORDER BY HISNUMCHA, HISNUMMAT");
        return listas::consulta(sql, valores);
    }
    // Shared by the modes that leave the switch with break. It keeps the rows of a class together,
    // which imprimeFaturamento needs to give each class a single block and total.
    sql += QStringLiteral("ORDER BY HISNUMSER, HISTIPTUR, HISNUMCHA, HISNUMMAT");
    return listas::consulta(sql, valores);
}

}  // namespace

// The row must carry TIPODAMATRICULA, an alias that only the select list of this search creates,
// besides the enrolment date and HISTRAN.
bool faturadoNoMes(const Linha& r, const QDate& corte)
{
    return db::matriculaFaturaOMes(r.value(QStringLiteral("HISDATMAT")).toDate(), texto(r, "TIPODAMATRICULA"),
                                   r.value(QStringLiteral("HISTRAN")).toDate(), corte);
}

// Finds the first day of the month and moves to its last: parcel "02" in 2024 gives 01/02/2024, a
// month of 29 days, and 28 days later 29/02/2024.
QDate dataDeCorte(const QString& parcela, const QString& ano, const Linha& linha)
{
    bool ok = false;
    const int mes = parcela.toInt(&ok);
    if (!ok || mes < 1 || mes > 12)
        return {};
    const QVariantList anos = linha.value(kAnosDosMeses).toList();
    // A row without the twelve stored years, such as the default empty one, falls back to the
    // number of the school year.
    const QDate primeiro(anos.size() == 12 ? anos.at(mes - 1).toInt() : ano.toInt(), mes, 1);
    return primeiro.addDays(primeiro.daysInMonth() - 1);
}

// Picks the fee column from the options and applies a discount only when asked. The reckoning is
// done in db::Dinheiro and turned into a double at the end.
double valorDoFaturamento(const Linha& r, const OpcoesDoFaturamento& o, bool desconto)
{
    // This edition has its own rule: the fee is CLAVALIND and the discount CLADESESER, whatever
    // matricula, tabelaDoMes and comDesconto say.
    if (o.quelm) {
        const db::Dinheiro fee = listas::dinheiro(r, "CLAVALIND");
        return (desconto ? listas::comDesconto(fee, listas::dinheiro(r, "CLADESESER")) : fee).reais();
    }
    // tabelaDoMes wins over matricula when both are set, and needs rows searched with TabelaDoMes,
    // since the other statements do not select MENVALIND. The discount takes both the caller's
    // request and comDesconto.
    const db::Dinheiro v = listas::dinheiro(r, o.tabelaDoMes ? "MENVALIND" : o.matricula ? "CLAMAT" : "CLAVALIND");
    // The fee after discount to the cent its title bills.
    return (desconto && o.comDesconto ? listas::comDesconto(v, listas::dinheiro(r, "PERDESDOANO")) : v).reais();
}

// Walks the rows once, skipping the students the month does not bill, and opens a page only when
// there is a student to put on it. The total and the count belong to the open class and start
// again after fechaTurma has printed them.
void imprimeFaturamento(matricial::Trabalho& t, const Linhas& linhas, const OpcoesDoFaturamento& o)
{
    auto cabecalho = [&](const Linha& r) {
        anoEEscola(t, o, o.quelm);
        t.imp(4, 15, QStringLiteral("FATURAMENTO MENSAL"));
        t.imp(4, 38, QStringLiteral("DATA DE EMISSÃO ") + o.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        t.imp(6, 2, QStringLiteral("Parcela:") + o.parcela + QString(15, QLatin1Char(' ')) + texto(r, "CLADESSER")
                        + QLatin1Char(' ') + texto(r, "HISTIPTUR") + QStringLiteral("  -  ") + nivelDaLista(r, o.quelm));
        const QList<std::pair<int, QString>> titulos{{2, o.quelm ? QStringLiteral("RGM") : QStringLiteral("RGM-Nº")},
                                                      {12, QStringLiteral("DT ENTRADA")},
                                                      {24, QStringLiteral("NOME")},
                                                      {70, QStringLiteral("VALOR")}};
        for (const auto& [coluna, titulo] : titulos) {
            if (o.quelm)
                t.impNegrito(8, coluna, titulo);
            else
                t.imp(8, coluna, titulo);
        }
        if (!o.quelm)
            t.linhaDupla(9, 2, 74);
    };
    db::TotalImpresso totalDaTurma;
    int alunos = 0;
    int linha = 10;
    auto fechaTurma = [&]() {
        if (o.quelm) {
            ++linha;
            t.impNaLargura(linha, 62, QStringLiteral("Total:") + dinheiro(totalDaTurma), 0, true);
            t.impNegrito(linha + 1, 55, QStringLiteral("Total de alunos:") + ui::formataMascara(alunos, QStringLiteral("##0")));
        } else {
            t.imp(linha, 62, QStringLiteral("-------------------"));
            t.impNaLargura(linha + 1, 62, QStringLiteral("Total:") + dinheiro(totalDaTurma));
            t.imp(linha + 2, 55, QStringLiteral("Total de alunos:") + ui::formataMascara(alunos, QStringLiteral("##0")));
        }
    };
    // A class is its series and its letter: each one starts on a page of its
    // own under a heading that names it, and closes with its own total. A
    // page's heading is printed with its first student, so it names him.
    auto turma = [](const Linha& r) { return texto(r, "HISNUMSER") + QLatin1Char('|') + texto(r, "HISTIPTUR"); };
    bool paginaAberta = false;
    QString turmaAtual;
    for (const Linha& r : linhas) {
        // The cut-off is worked out per row because students of one list may follow different
        // calendars, so the same parcel can end in different years.
        if (!faturadoNoMes(r, dataDeCorte(o.parcela, o.ano, r)))
            continue;
        if (paginaAberta && turma(r) != turmaAtual) {
            fechaTurma();
            totalDaTurma = {};
            alunos = 0;
            t.novaPagina();
            paginaAberta = false;
        } else if (paginaAberta && linha > 57) {
            t.novaPagina();
            paginaAberta = false;
        }
        if (!paginaAberta) {
            cabecalho(r);
            linha = 10;
            paginaAberta = true;
        }
        turmaAtual = turma(r);
        t.imp(linha, 2, o.quelm ? texto(r, "ALUNUMMAT") : texto(r, "ALUNUMMAT") + QLatin1Char('-') + texto(r, "HISNUMCHA"));
        t.imp(linha, 11, ui::dataBR(r.value(QStringLiteral("HISDATMAT")).toDate()));
        t.impNaLargura(linha, 23, texto(r, "ALUNOMALU"), 68);
        const double valor = valorDoFaturamento(r, o, true);
        t.impNaLargura(linha, 69, dinheiro(valor));
        // Adds the same value that was printed on the line, so the total agrees with the column
        // above it.
        totalDaTurma += db::Dinheiro::deReais(valor);
        ++alunos;
        ++linha;
    }
    // Reached with no page open only when no student was billed. The heading then names the class
    // of the first row, or stays blank without rows, and zero totals follow.
    if (!paginaAberta)
        cabecalho(linhas.isEmpty() ? Linha{} : linhas.first());
    fechaTurma();
}

// Adds up each class while reading its rows and prints the line when the next row belongs to
// another class. A class whose students are all left out still prints, with zero students and a
// zero value.
void imprimeResumoDoFaturamento(matricial::Trabalho& t, const Linhas& linhas, const OpcoesDoFaturamento& o)
{
    auto cabecalho = [&]() {
        cabecalhoDoResumo(t, o, QStringLiteral("RESUMO DO FATURAMENTO MENSAL"));
        t.impNegrito(9, 2, QStringLiteral("PARCELA: ") + o.parcela);
        t.impNegrito(11, 7, QStringLiteral("SERIE"));
        t.impNegrito(11, 20, QStringLiteral("TURMA"));
        t.impNegrito(11, 40, QStringLiteral("QTD ALU"));
        t.impNegrito(11, 65, QStringLiteral("VALOR"));
        t.linhaDupla(12, 2, 78);
    };
    cabecalho();
    int linha = 13;
    QString nivel;
    db::TotalImpresso total, totalGeral;
    int alunos = 0, alunosGeral = 0;
    auto chave = [](const Linha& r) { return texto(r, "HISNUMSER") + QLatin1Char('|') + texto(r, "HISTIPTUR"); };
    for (int i = 0; i < linhas.size(); ++i) {
        const Linha& r = linhas.at(i);
        // Taken before the billing test, so a student who is not billed still sets the level that
        // his class line and the rows after him use.
        nivel = nivelDoResumo(r, o.quelm, nivel);
        if (faturadoNoMes(r, dataDeCorte(o.parcela, o.ano, r))) {
            // Passing o.quelm as the discount flag means that only that edition's series discount
            // enters the summary; comDesconto has no effect here.
            total += db::Dinheiro::deReais(valorDoFaturamento(r, o, o.quelm));
            ++alunos;
        }
        // Looks one row ahead, with the size test first so that the last row closes its class.
        // Rows of one class must be adjacent, or the class would print once for each separate run.
        if (i + 1 < linhas.size() && chave(linhas.at(i + 1)) == chave(r))
            continue;
        totalGeral += total;
        alunosGeral += alunos;
        t.imp(linha, 7, texto(r, "CLADESSER"));
        t.imp(linha, 20, texto(r, "HISTIPTUR") + QStringLiteral(" - ") + nivel);
        t.impNegrito(linha, 43, ui::formataMascara(alunos, QStringLiteral("##0")));
        t.impNegrito(linha, 65, dinheiro(total));
        ++linha;
        total = {};
        alunos = 0;
        if (linha > 57) {
            t.novaPagina();
            cabecalho();
            linha = 13;
        }
    }
    ++linha;
    t.impNegrito(linha, 43, ui::formataMascara(alunosGeral, QStringLiteral("##0")));
    t.impNegrito(linha, 65, dinheiro(totalGeral));
}

// A student without titles in that year has no entry in the result, since the counts come from
// grouping the titles themselves.
db::Lido<QHash<QString, int>> titulosPorAluno(const QString& unidade, const QString& ano)
{
    const auto linhas = listas::consulta(
        QStringLiteral("SELECT CARNUMMAT, COUNT(*) AS QUANTOS FROM XOVDCAR WHERE CARNUMUNI = " LISTAS_TEXTO
                       " AND CARANOLET = " LISTAS_TEXTO " GROUP BY CARNUMMAT"),
        {unidade, ano});
    if (!linhas)
        return linhas.falha();
    QHash<QString, int> r;
    for (const Linha& l : *linhas)
        r.insert(texto(l, "CARNUMMAT"), l.value(QStringLiteral("QUANTOS")).toInt());
    return r;
}

// Lists the students whose count is below seven and ends with how many were listed. The enrolment
// rows decide who can appear; the counts only exclude.
void imprimeAteSeisTitulos(matricial::Trabalho& t, const Linhas& linhas, const QHash<QString, int>& titulos,
                           const OpcoesDoFaturamento& o)
{
    auto cabecalho = [&]() {
        cabecalhoDoResumo(t, o, QStringLiteral("ALUNOS COM ATÉ 6 TITULOS GERADOS"));
        t.impNegrito(11, 7, QStringLiteral("SERIE/turma"));
        t.impNegrito(11, 29, QStringLiteral("Rgm/nome"));
        t.linhaDupla(12, 2, 78);
    };
    cabecalho();
    int linha = 13;
    int n = 0;
    for (const Linha& r : linhas) {
        // A student missing from the hash reads as 0 and is therefore listed. Six titles keep him
        // in, seven leave him out.
        if (titulos.value(texto(r, "HISNUMMAT")) >= 7)
            continue;
        t.imp(linha, 7, texto(r, "HISNUMSER") + QLatin1Char('-') + texto(r, "HISTIPTUR"));
        t.imp(linha, 20, texto(r, "HISNUMMAT") + QLatin1Char('-') + texto(r, "ALUNOMALU"));
        ++n;
        ++linha;
        if (linha > 57) {
            t.novaPagina();
            cabecalho();
            linha = 13;
        }
    }
    ++linha;
    t.impNegrito(linha, 43, ui::formataMascara(n, QStringLiteral("##0")));
}

}  // namespace financeiro
