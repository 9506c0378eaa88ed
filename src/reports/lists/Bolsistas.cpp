/*
 * Builds two scholarship lists, one by discount percentage and one by enrolment type. For the
 * first, listaDeBolsistas queries enrolments, class fees and plans, settles one discount and one
 * value per student, and adds the summary lines as extra rows whose series and class are "ZZ".
 * Either montaListaDeBolsistas or imprimeListaDeBolsistas then lays out those finished rows, and
 * both rely on their order and on the "ZZ" mark. For the second, alunosPorTipo only fetches and
 * orders the rows, while imprimeBolsistasPorTipo picks the types, works out the net fee and totals
 * it as it prints.
 */
#include "reports/lists/Bolsistas.h"
#include "platform/report/OrdemPelaChave.h"
#include "db/Transferencias.h"
#include "db/Unidades.h"
#include "db/ValoresDoAno.h"
#include "platform/ui/TextoDigitado.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"

#include "platform/textprint/NoEspaco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

#include <QHash>
#include <algorithm>

namespace bolsistas {

using listas::numero;
using listas::texto;
using namespace relatorio;

namespace {
// Shared by the percentages and the values of the list by percentage; the list by type uses a
// wider mask of its own.
const QString kMascara = QStringLiteral("###,##0.00");
}

// Counts the students at each percentage by walking the rows in ascending order of discount and
// closing a group when the percentage changes. Discounts 50, 100, 50 are walked as 50, 50, 100 and
// give a line for 50 with quantity 2, then one for 100 with quantity 1, then the grand total.
// Empty input gives no lines.
QStringList resumoPorPercentual(const Linhas& comDesconto)
{
    // Sorted on a copy, so the caller's rows keep their order. Without the sort a percentage that
    // comes back later would get a second line.
    Linhas ordem = comDesconto;
    relatorio::ordenaPelaChave(ordem, [](const Linha& l) { return numero(l, "DESCONTO"); });
    QStringList linhas;
    db::TotalImpresso total;
    int contagem = 0;
    double atual = 0;
    bool primeiro = true;
    for (const Linha& l : ordem) {
        const double pct = numero(l, "DESCONTO");
        // The line written here describes the group just ended, so it uses atual and not pct.
        if (!primeiro && pct != atual) {
            linhas << QStringLiteral("Porcentagem: ") + ui::formataMascara(atual, kMascara)
                    + QStringLiteral("%  - Quantidade:") + QString::number(contagem);
            contagem = 0;
        }
        // While primeiro holds there is no group to close; without it a first discount of 50 would
        // differ from the initial 0 and print a line with quantity 0.
        primeiro = false;
        atual = pct;
        total += db::Dinheiro::deReais(numero(l, "VALOR"));
        ++contagem;
    }
    // No change of percentage follows the last group, so it is closed here; contagem is 0 only
    // when there were no rows.
    if (contagem > 0)
        linhas << QStringLiteral("Porcentagem: ") + ui::formataMascara(atual, kMascara)
                + QStringLiteral("%  - Quantidade:") + QString::number(contagem);
    if (total.valor().positivo())
        linhas << QStringLiteral("Total Geral: ") + ui::formataMascara(total, kMascara);
    return linhas;
}

db::Lido<Linhas> listaDeBolsistas(const Filtro& f)
{
    // Values bind by position: each condition added further down must append its value to valores
    // in the same order.
    QString sql = QStringLiteral(
        "SELECT HISNUMUNI, HISNUMMAT, ALUNOMALU, HISTIPMAT, ") + db::descontoDoAno()
        + QStringLiteral(" AS PERDESDOANO, HISANOLET, HISNUMSER, HISTIPTUR, HISVALOR "
        "FROM XOVDHIS, XOVDALU WHERE ") + db::matriculaDoAluno() + QStringLiteral(" AND HISNUMUNI = ? "
        "AND HISANOLET = " LISTAS_TEXTO);
    QVariantList valores{f.unidade, f.ano.trimmed()};
    if (!f.serie.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISNUMSER = " LISTAS_TEXTO);
        valores << f.serie.trimmed();
    }
    if (!f.turma.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISTIPTUR = " LISTAS_TEXTO);
        valores << f.turma.trimmed();
    }
    if (!f.tipo.isEmpty()) {
        sql += QStringLiteral(" AND ") + db::tipoDaMatricula() + QStringLiteral(" = ?");
        valores << f.tipo;
    }
    sql += QStringLiteral(" ORDER BY HISNUMSER, HISTIPTUR");
    const auto alunos = listas::consulta(sql, valores);
    const auto classes = listas::consulta(
        QStringLiteral("SELECT CLACODSER, CLAVALIND FROM XOVDCLA WHERE CLANUMUNI = ? ORDER BY CLANUMUNI, CLACODSER"),
        {f.unidade});
    // The plan query runs only when the first two succeeded; a failure is handed back as it came,
    // never as an empty list.
    if (!alunos || !classes)
        return db::primeiraFalha(alunos, classes);
    const auto planos = listas::consulta(
        QStringLiteral("SELECT PLANNUMMAT, PLANPERDES, PLANVALCAR FROM XOVDPLAN WHERE PLANNUMUNI = ? "
                       "AND PLANANOLET = " LISTAS_TEXTO " ORDER BY PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR"),
        {f.unidade, f.ano.trimmed()});
    if (!planos)
        return planos.falha();
    QHash<QString, double> mensalidade;
    // insert replaces, so a series that comes twice keeps the fee of its last row.
    for (const Linha& c : *classes)
        mensalidade.insert(texto(c, "CLACODSER"), numero(c, "CLAVALIND"));
    QHash<QString, Linha> plano;
    // The first row of each student wins. The query orders by PLANNUMPAR within PLANNUMMAT, so
    // that is the row with the lowest PLANNUMPAR; changing that ORDER BY changes which discount
    // and value are used.
    for (const Linha& p : *planos)
        if (!plano.contains(texto(p, "PLANNUMMAT")))
            plano.insert(texto(p, "PLANNUMMAT"), p);

    Linhas comDesconto;
    for (const Linha& a : *alunos) {
        // The discount of the year counts only when positive, but a plan row replaces it whatever
        // it holds: with 50 for the year and 0 in the plan, the discount becomes 0 and the student
        // is left out below.
        double desconto = numero(a, "PERDESDOANO") > 0 ? numero(a, "PERDESDOANO") : 0;
        const auto p = plano.constFind(texto(a, "HISNUMMAT"));
        if (p != plano.constEnd())
            desconto = numero(*p, "PLANPERDES");
        // The value goes from the general to the particular: the fee of the series, then HISVALOR,
        // then PLANVALCAR, each replacing the one before only when positive. With a fee of 800,
        // HISVALOR 0 and PLANVALCAR 400 the value is 400. A series with no class row starts from
        // 0.
        double valor = std::max(0.0, mensalidade.value(texto(a, "HISNUMSER")));
        if (numero(a, "HISVALOR") > 0)
            valor = numero(a, "HISVALOR");
        if (p != plano.constEnd() && numero(*p, "PLANVALCAR") > 0)
            valor = numero(*p, "PLANVALCAR");
        if (desconto == 0)
            continue;
        comDesconto.append({{"SERIE", texto(a, "HISNUMSER")},
                            {"TURMA", texto(a, "HISTIPTUR")},
                            {"RGM", texto(a, "HISNUMMAT")},
                            {"NOME", texto(a, "ALUNOMALU")},
                            {"DESCONTO", desconto},
                            {"VALOR", valor}});
    }
    // The summary is computed from comDesconto while its lines go into this copy, so summary rows
    // are never counted as students.
    Linhas saida = comDesconto;
    // The whole summary line travels in NOME. "ZZ" places it after the series codes and tells both
    // outputs to leave the other columns blank; discount and value stay null.
    for (const QString& linha : resumoPorPercentual(comDesconto))
        saida.append({{"SERIE", "ZZ"}, {"TURMA", "ZZ"}, {"RGM", ""}, {"NOME", linha}, {"DESCONTO", QVariant()},
                      {"VALOR", QVariant()}});
    // The \x01 sorts below printable characters and keeps the parts of the key apart: series "1"
    // with class "SA" and series "1S" with class "A" would otherwise both read "1SA". It also puts
    // a shorter code before a longer one that begins with it.
    relatorio::ordenaPelaChave(saida, [](const Linha& l) {
        return (texto(l, "SERIE") + QLatin1Char('\x01') + texto(l, "TURMA")).toUpper() + QLatin1Char('\x01')
               + ui::ordemDoNome(texto(l, "NOME"));
    });
    return saida;
}

namespace {

// Matches the codes exactly, case included: the listed ones give "E.I.", "1S" to "8S" give "E.F.",
// and "1C" to "3C" give "E.M.". Any other code, the "ZZ" of the summary rows among them, gives an
// empty text.
QString nivel(const QString& serie)
{
    static const QStringList infantil{"N1", "N2", "N3", "M1", "N5"};
    if (infantil.contains(serie))
        return QStringLiteral("E.I.");
    if (serie.size() == 2 && serie.at(1) == QLatin1Char('S') && serie.at(0) >= QLatin1Char('1')
        && serie.at(0) <= QLatin1Char('8'))
        return QStringLiteral("E.F.");
    if (serie == QLatin1String("1C") || serie == QLatin1String("2C") || serie == QLatin1String("3C"))
        return QStringLiteral("E.M.");
    return {};
}

}  // namespace

// Expects the rows in the order listaDeBolsistas gives, because the column heads belong to a group
// on CLASSE and rows of one class must be adjacent to share them.
void montaListaDeBolsistas(Relatorio& r, const Linhas& linhas, const QString& ano, const listas::Contexto& c,
                           const QString& serie, const QString& turma)
{
    r.setTitulo(QStringLiteral("Lista de Bolsistas"));
    r.setPapel(QPageSize::Letter);
    r.setMargens({10, 10, 10, 10});
    // The usable width: Letter is 215.9 mm wide, less the two side margins of 10.
    const double w = 195.9;
    Linhas dados;
    // Each row is copied and given ready text columns, so a summary row shows blanks instead of
    // "ZZ" or a formatted zero.
    for (Linha l : linhas) {
        l.insert(QStringLiteral("NIVEL"), nivel(texto(l, "SERIE")));
        const bool resumo = texto(l, "SERIE") == QLatin1String("ZZ");
        l.insert(QStringLiteral("SERIETXT"), resumo ? QString() : texto(l, "SERIE"));
        l.insert(QStringLiteral("TURMATXT"), resumo ? QString() : texto(l, "TURMA"));
        l.insert(QStringLiteral("DESCONTOTXT"), resumo ? QString() : ui::formataMascara(numero(l, "DESCONTO"), kMascara));
        l.insert(QStringLiteral("VALORTXT"), resumo ? QString() : ui::formataMascara(numero(l, "VALOR"), kMascara));
        // Summary rows all get "ZZZZ" and so form a group of their own after the last class.
        l.insert(QStringLiteral("CLASSE"), texto(l, "SERIE") + texto(l, "TURMA"));
        dados.append(l);
    }
    const Fonte n10{Familia::Proporcional, 10, true};
    const Fonte f7{Familia::Proporcional, 7};
    Banda& cab = r.banda(TipoBanda::CabecalhoPagina, 20);
    cab.figura(QStringLiteral("logo"), {0, 0, 15, 15}, c.logo);
    cab.texto(QStringLiteral("unidade"), {18, 0, 120, 6}, c.captionDaUnidade, n10).ajusta = true;
    cab.texto(QStringLiteral("titulo"), {18, 7, 60, 6}, QStringLiteral("LISTA DE BOLSISTAS"), n10);
    cab.campo(QStringLiteral("nivel"), {78, 7, 20, 6}, QStringLiteral("NIVEL"), {}, n10);
    QString linhaDoAno = QStringLiteral("Ano: ") + ano;
    if (!serie.trimmed().isEmpty())
        linhaDoAno += QStringLiteral(" Série:") + serie;
    if (!turma.trimmed().isEmpty())
        linhaDoAno += QStringLiteral("  Turma: ") + turma;
    cab.texto(QStringLiteral("ano"), {18, 13, 120, 5}, linhaDoAno, Fonte{Familia::Proporcional, 9});
    cab.sistema(QStringLiteral("emissao"), {w - 40, 0, 40, 4}, Sistema::Data, QStringLiteral("Emissão:"), f7,
                Alinhamento::Direita);
    cab.sistema(QStringLiteral("pagina"), {w - 40, 4, 40, 4}, Sistema::NumeroDaPagina, QStringLiteral("Página:"), f7,
                Alinhamento::Direita);
    Grupo& g = r.grupo(QStringLiteral("CLASSE"), 7, 0);
    // Positions and widths are repeated in the detail band below; change both together or heads
    // and data drift apart. The last column ends at 163 + 32 = 195, inside w.
    const QList<std::tuple<QString, double, double, Alinhamento>> cols{
        {QStringLiteral("RGM"), 0, 15, Alinhamento::Esquerda},
        {QStringLiteral("SÉRIE"), 16, 12, Alinhamento::Esquerda},
        {QStringLiteral("TURMA"), 29, 12, Alinhamento::Esquerda},
        {QStringLiteral("NOME DO ALUNO"), 42, 90, Alinhamento::Esquerda},
        {QStringLiteral("% Desconto"), 133, 28, Alinhamento::Direita},
        {QStringLiteral("Valor Pago"), 163, 32, Alinhamento::Direita}};
    int i = 0;
    for (const auto& [t, x, lw, al] : cols)
        g.cabecalho->texto(QStringLiteral("cab%1").arg(i++), {x, 0.5, lw, 5}, t, Fonte{Familia::Proporcional, 9, true}, al);
    g.cabecalho->linha({0, 6.2}, {w, 6.2}, 0.8);
    const Fonte f9{Familia::Proporcional, 9};
    Banda& d = r.banda(TipoBanda::Detalhe, 5);
    d.campo(QStringLiteral("rgm"), {0, 0, 15, 5}, QStringLiteral("RGM"), {}, f9);
    d.campo(QStringLiteral("serie"), {16, 0, 12, 5}, QStringLiteral("SERIETXT"), {}, f9);
    d.campo(QStringLiteral("turma"), {29, 0, 12, 5}, QStringLiteral("TURMATXT"), {}, f9);
    d.campo(QStringLiteral("nome"), {42, 0, 90, 5}, QStringLiteral("NOME"), {}, f9).ajusta = true;
    d.campo(QStringLiteral("desconto"), {133, 0, 28, 5}, QStringLiteral("DESCONTOTXT"), {}, f9, Alinhamento::Direita);
    d.campo(QStringLiteral("valor"), {163, 0, 32, 5}, QStringLiteral("VALORTXT"), {}, f9, Alinhamento::Direita);
    r.setLinhas(dados);
}

namespace {

void cabecalhoMatricial(matricial::Trabalho& t, const QString& ano, const QString& unidade, int pagina, const QDate& hoje)
{
    t.imp(2, 2, QStringLiteral("ANO LETIVO:") + ano);
    t.impNaLargura(2, 30, unidade, 69);
    t.imp(2, 70, QStringLiteral("PAG.") + QString::number(pagina));
    t.imp(4, 15, QStringLiteral("RELAÇÃO DE BOLSISTA"));
    t.imp(4, 45, QStringLiteral("DATA DE EMISSÃO ") + ui::dataBR(hoje));
    const QList<std::pair<int, QString>> cols{{1, "RGM"},  {7, "SÉRIE"},       {14, "TURMA"},
                                              {21, "NOME DO ALUNO"}, {60, "% DESCONTO"}, {74, "VALOR"}};
    for (const auto& [c, s] : cols)
        t.imp(6, c, s);
}

}  // namespace

void imprimeListaDeBolsistas(matricial::Trabalho& t, const Linhas& linhas, const QString& ano,
                             const QString& captionDaUnidade, const QDate& hoje)
{
    int pagina = 1;
    int linha = 8;
    cabecalhoMatricial(t, ano, captionDaUnidade, pagina, hoje);
    for (const Linha& l : linhas) {
        // A row after line 57 opens the next page (50 rows a page).
        if (linha > 57) {
            t.novaPagina();
            cabecalhoMatricial(t, ano, captionDaUnidade, ++pagina, hoje);
            linha = 8;
        }
        const bool resumo = texto(l, "SERIE") == QLatin1String("ZZ");
        t.imp(linha, 1, texto(l, "RGM"));
        // "ZZ" is only a sorting mark and is not printed. The summary text starts at the name
        // column and may run on, as its discount and value columns are empty.
        if (!resumo) {
            t.imp(linha, 7, texto(l, "SERIE"));
            t.imp(linha, 14, texto(l, "TURMA"));
        }
        // A long name condenses to end before the discount.
        if (resumo)
            t.imp(linha, 21, texto(l, "NOME"));
        else
            t.impNaLargura(linha, 21, texto(l, "NOME"), 59);
        if (numero(l, "DESCONTO") > 0)
            t.imp(linha, 60, ui::formataMascara(numero(l, "DESCONTO"), kMascara));
        if (numero(l, "VALOR") > 0)
            t.impNaLargura(linha, 74, ui::formataMascara(numero(l, "VALOR"), kMascara));
        ++linha;
    }
}

// ---------------- by enrolment type ----------------

db::Lido<Linhas> alunosPorTipo(const QString& unidade, const QString& ano, const QString& serie,
                                    const QString& turma)
{
    // Fetches every enrolment type; the choice of types is made while printing. HISTIPMAT leads
    // the order, so each type comes out as one run, and values bind by position as in
    // listaDeBolsistas.
    QString sql = QStringLiteral(
        "SELECT XOVDHIS.*, XOVDALU.*, XOVDCLA.*, ") + db::descontoDoAno()
        + QStringLiteral(" AS PERDESDOANO FROM XOVDHIS, XOVDALU, XOVDCLA WHERE ") + db::matriculaDoAluno()
        + QStringLiteral(" AND ") + db::classeDaMatricula() + QStringLiteral(" AND HISNUMUNI = ? AND HISANOLET = " LISTAS_TEXTO);
    QVariantList valores{unidade, ano.trimmed()};
    if (!serie.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISNUMSER = " LISTAS_TEXTO);
        valores << serie.trimmed();
    }
    if (!turma.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISTIPTUR = " LISTAS_TEXTO);
        valores << turma.trimmed();
    }
    // Students of one type and class by RGM: the order the database keeps
    // them in is no order (a row rewritten may move).
    sql += QStringLiteral(" ORDER BY HISTIPMAT, HISNUMSER, HISTIPTUR, HISNUMMAT");
    return listas::consulta(sql, valores);
}

namespace {

void cabecalhoPorTipo(matricial::Trabalho& t, const QString& ano, const QString& escola, int pagina,
                      const QDateTime& agora)
{
    t.imp(2, 2, QStringLiteral("ANO LETIVO: ") + ano);
    t.impNaLargura(2, 23, escola, 71, true);
    t.imp(2, 72, QStringLiteral("PAG. ") + QString::number(pagina));
    t.impNegrito(4, 29, QStringLiteral("RELAÇÃO DE BOLSISTAS"));
    t.imp(4, 63, QStringLiteral("DATA DE EMISSÃO "));
    t.imp(5, 63, agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    const QList<std::pair<int, QString>> cols{{2, "RGM"},  {6, "SÉRIE"},     {12, "TURMA"}, {25, "NOME"},
                                              {46, "TIPO"}, {52, "Vlr BRUTO"}, {62, "%Desc"}, {69, "Vlr LIQUIDO"}};
    for (const auto& [c, s] : cols)
        t.impNegrito(7, c, s);
}

}  // namespace

// Rows of types not in tipos take no line and add nothing to the total; with an empty tipos only
// the header and the total are printed.
void imprimeBolsistasPorTipo(matricial::Trabalho& t, const Linhas& alunos, const QStringList& tipos, const QString& ano,
                             const QString& escola, const QDateTime& agora)
{
    const QString mascara = QStringLiteral("#,###,##0.00");
    int pagina = 1;
    int linha = 9;
    db::TotalImpresso total;
    cabecalhoPorTipo(t, ano, escola, pagina, agora);
    for (const Linha& l : alunos) {
        if (tipos.contains(texto(l, "HISTIPMAT"))) {
            const db::Dinheiro bruto = listas::dinheiro(l, "CLAVALIND");
            // A discount out of range gives no net fee: the row shows a notice in its place and
            // adds zero to the total.
            const bool invalido = listas::descontoForaDaFaixa(listas::dinheiro(l, "PERDESDOANO"));
            const db::Dinheiro liquido =
                invalido ? db::Dinheiro() : listas::comDesconto(bruto, listas::dinheiro(l, "PERDESDOANO")).comoImpresso();
            t.imp(linha, 1, texto(l, "ALUNUMMAT"));
            t.imp(linha, 7, texto(l, "HISNUMSER"));
            t.imp(linha, 13, texto(l, "HISTIPTUR"));
            // 29 characters from column 17 end at column 45, clear of the type at 47.
            t.imp(linha, 17, texto(l, "ALUNOMALU").left(29));
            t.imp(linha, 47, texto(l, "HISTIPMAT"));
            matricial::impNoEspaco(t, linha, 53, 61, ui::formataMascara(bruto, mascara), false);
            // The text's length decides where the net fee may begin: a percentage of four
            // characters fills columns 63 to 66, and the room for the fee starts at 68.
            const QString percentual = ui::formataValor(l.value(QStringLiteral("PERDESDOANO")), {});
            t.imp(linha, 63, percentual);
            // Ending at 78, a blank after the percentage (of up to four
            // decimals); condensed when that room is short.
            matricial::impNoEspaco(t, linha, 63 + int(percentual.size()) + 1, 78,
                                   invalido ? listas::descontoInvalido() : ui::formataMascara(liquido, mascara), true);
            total += liquido;
            ++linha;
        }
        if (linha > 57) {
            t.novaPagina();
            cabecalhoPorTipo(t, ano, escola, ++pagina, agora);
            linha = 9;
        }
    }
    t.impNegrito(linha + 1, 60, QStringLiteral("Total:"));
    // Ending at 78, a blank after the label; condensed when that room is short.
    matricial::impNoEspaco(t, linha + 1, 67, 78, ui::formataMascara(total, mascara), true);
}

}  // namespace bolsistas
