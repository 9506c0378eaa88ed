/*
 * Lists the students and titles that carry a discount, for the window and for a dot-matrix page.
 * alunosComDesconto reads students and titulosComDesconto reads the titles of one instalment; both
 * return rows sorted by percentage first. linhasDeDesconto works out the window's amounts from the
 * student rows, while imprimeDescontos takes the raw records of either search and does its own
 * sums. The printed subtotals depend on that sorting, and the same filter must go to the student
 * search and to linhasDeDesconto, because it decides which fee columns exist.
 */
#include "reports/finance/Descontos.h"
#include "platform/report/OrdemPelaChave.h"
#include "db/Familias.h"
#include "db/Unidades.h"
#include "db/ValoresDoAno.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mascara.h"
#include "reports/finance/Comum.h"

#include <algorithm>

namespace financeiro {

namespace {

// A null field, or one the record does not have, reads as 0, so the tests for "above 0" below
// treat it as no discount.
double numero(const QSqlRecord& r, const char* campo) { return r.value(QString::fromLatin1(campo)).toDouble(); }
QString texto(const QSqlRecord& r, const char* campo) { return r.value(QString::fromLatin1(campo)).toString(); }
// Trimmed so that the comparisons with a single letter hold for a padded column.
QString tipo(const QSqlRecord& r) { return texto(r, "HISTIPMAT").trimmed(); }

// The discount and due day are the year's, as its monthly fees were billed
// (db::descontoDoAno): the student's are what he is billed with now.
QString colunasDoAluno()
{
    // The aliases PERDESDOANO and VALDESDOANO are read by name in the sort, the window lines and
    // the printing. A renamed alias would not fail there: it would quietly read as 0.
    return QStringLiteral("SELECT HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPPER, HISTIPMAT, HISVALOR, "
                          "ALUNUMMAT, ALUNOMALU, ALUNUMCOD, ")
           + db::descontoDoAno() + QStringLiteral(" AS PERDESDOANO, ") + db::descontoEmValorDoAno()
           + QStringLiteral(" AS VALDESDOANO, ") + db::diaDeVencimentoDoAno()
           + QStringLiteral(" AS DIADOANO, CLACODSER, CLADESSER, CLAVALIND, CLADESESER, CLANUMSEQ");
}

}  // namespace

// Picks one rule from the filter, derives from it the tables, the excluded types and the
// conditions, and then builds the statement piece by piece. The bound values must be added in the
// order of their question marks: unit, year, series, class.
db::Resultado alunosComDesconto(const FiltroDeDescontos& f)
{
    // Which statement applies: each later case replaces the earlier ones.
    enum class Regra { A, B, C, D, E1, E2, E3, E4 };
    const bool serie = !f.serie.trimmed().isEmpty();
    const bool turma = !f.turma.trimmed().isEmpty();
    Regra regra = f.anoAtual ? Regra::A : Regra::B;
    if (serie && turma)
        regra = Regra::C;
    // Replaces the series-and-class rule, so the 100 % list covers the whole unit even when both
    // boxes are filled.
    if (f.modo == ModoDeDescontos::Cem)
        regra = Regra::D;
    // For the current year the class discount has one rule for each way of narrowing: neither box,
    // series only, or both. They also replace the 100 % rule.
    if (f.descontoDaTurma && f.anoAtual) {
        if (!serie && !turma)
            regra = Regra::E1;
        else if (serie && !turma)
            regra = Regra::E2;
        else if (serie && turma)
            regra = Regra::E3;
    }
    if (f.descontoDaTurma && !f.anoAtual)
        regra = Regra::E4;
    // With "Ano atual" unchecked the series-and-class statement reads the
    // monthly table too, so that its amounts are not lost.
    const bool mensal = regra == Regra::B || regra == Regra::E4 || (regra == Regra::C && !f.anoAtual);
    const bool responsavel = regra == Regra::D;
    const bool cem = regra == Regra::D;
    const bool filtraSerie = regra == Regra::C || regra == Regra::E2 || regra == Regra::E3;
    const bool filtraTurma = regra == Regra::C || regra == Regra::E3;
    const bool daTurma = regra == Regra::E1 || regra == Regra::E2 || regra == Regra::E3 || regra == Regra::E4;
    // The types left out differ by rule: the class-discount rules keep N, which linhasDeDesconto
    // then hides when no discount reaches it, and the 100 % rule keeps F.
    const QString excluidos = regra == Regra::D ? QStringLiteral("'T','A','N'")
                              : daTurma         ? QStringLiteral("'A','T','F'")
                                                : QStringLiteral("'A','T','N','F'");
    const QString ordem = daTurma ? QStringLiteral("ORDER BY HISNUMSER, HISTIPTUR, PERDESDOANO, HISTIPMAT")
                                  : QStringLiteral("ORDER BY HISTIPTUR, HISNUMSER, HISTIPPER, PERDESDOANO, HISTIPMAT");

    QString sql = colunasDoAluno();
    // The monthly fee and discount exist in the row only under these rules; linhasDeDesconto reads
    // them when the filter is not for the current year.
    if (mensal)
        sql += QStringLiteral(", MENVALIND, MENDESMES");
    sql += QStringLiteral(" FROM XOVDHIS, XOVDALU, XOVDCLA");
    if (mensal)
        sql += QStringLiteral(", XOVDMEN");
    if (responsavel)
        sql += QStringLiteral(", XOVDRES");
    // The class joins by unit as well as series: the class table holds the
    // series of every unit.
    sql += QStringLiteral(" WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMUNI = ALUNUMUNI AND HISNUMMAT = ALUNUMMAT "
                          "AND HISNUMUNI = CLANUMUNI AND HISNUMSER = CLACODSER AND HISTIPMAT NOT IN (%1) ")
               .arg(excluidos);
    QVariantList valores{f.unidade, f.ano};
    if (mensal)
        // One month row per series: the first month of the year's table.
        sql += QStringLiteral("AND MENNUMUNI = HISNUMUNI AND MENNUMSER = HISNUMSER AND MENANOLET = HISANOLET "
                              "AND MENMESMEN = (SELECT MIN(M.MENMESMEN) FROM XOVDMEN M WHERE M.MENNUMUNI = HISNUMUNI "
                              "AND M.MENNUMSER = HISNUMSER AND M.MENANOLET = HISANOLET) ");
    if (responsavel)
        sql += QStringLiteral("AND ") + db::familiaDoAluno() + QStringLiteral(" ");
    // Compares the percentage alone, so a discount given as an amount does not bring a student
    // into this list, even if it covers the whole fee.
    if (cem)
        sql += QStringLiteral("AND ") + db::descontoDoAno() + QStringLiteral(" = 100 ");
    if (filtraSerie) {
        sql += QStringLiteral("AND HISNUMSER = ? ");
        valores << f.serie.trimmed();
    }
    if (filtraTurma) {
        sql += QStringLiteral("AND HISTIPTUR = ? ");
        valores << f.turma.trimmed();
    }
    sql += ordem;
    auto linhas = db::executa(sql, valores);
    if (!linhas)
        return linhas;
    // Sorts again after the read, by percentage, type and the class table's sequence number, so
    // this key and not the ORDER BY text leads the final order. Percentage must stay first for the
    // subtotals of imprimeDescontos.
    relatorio::ordenaPelaChave(*linhas, [](const QSqlRecord& r) {
        return std::make_tuple(numero(r, "PERDESDOANO"), texto(r, "HISTIPMAT"), numero(r, "CLANUMSEQ"));
    });
    return linhas;
}

// Reads one instalment's titles that have a percentage above 0. The discount is the title's own,
// not the one in the student's year record.
db::Resultado titulosComDesconto(const FiltroDeDescontos& f)
{
    QString sql = QStringLiteral(
        "SELECT CARNUMMAT, CARPERDES, CARVALCAR, ALUNUMMAT, ALUNOMALU, ALUPERDES, HISNUMMAT, HISNUMSER, HISTIPTUR, "
        "HISTIPMAT, CLACODSER, CLADESSER, CLAVALIND, CLADESESER, CLANUMSEQ ")
        + db::titulosComAMatricula()
        + QStringLiteral("WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMPAR = ? AND CARPERDES > 0 AND CARTIPPAG = 'P' ");
    QVariantList valores{f.unidade, f.ano, f.parcela};
    // Adds its values after the three already bound and ends each condition with a blank, so ORDER
    // BY can follow directly.
    sql += daSerieETurma(f.serie.trimmed(), f.turma.trimmed(), valores);
    sql += QStringLiteral("ORDER BY CARPERDES, HISNUMSER, HISTIPTUR, HISTIPMAT");
    auto linhas = db::executa(sql, valores);
    if (!linhas)
        return linhas;
    // Within a percentage the rows follow the class table's sequence number and then the class,
    // where the statement sorted by the text of the series.
    relatorio::ordenaPelaChave(*linhas, [](const QSqlRecord& r) {
        return std::make_tuple(numero(r, "CARPERDES"), numero(r, "CLANUMSEQ"), texto(r, "HISTIPTUR"));
    });
    return linhas;
}

// Returns one line for each row, hidden ones included, so a caller has to look at visivel. The
// discount is settled by precedence: an amount beats a percentage, and the class's percentage
// counts only when the student has neither.
QList<LinhaDeDesconto> linhasDeDesconto(const QList<QSqlRecord>& alunos, const FiltroDeDescontos& f)
{
    QList<LinhaDeDesconto> linhas;
    for (const QSqlRecord& r : alunos) {
        LinhaDeDesconto l;
        l.aluno = r;
        const QString t = tipo(r);
        const bool tan = t == QLatin1String("T") || t == QLatin1String("A") || t == QLatin1String("N");
        const double perdes = numero(r, "PERDESDOANO");
        const double valdes = numero(r, "VALDESDOANO");
        // Type T is always hidden. Without the class discount A and N are hidden too; with it, N
        // is hidden only when the series percentage, the student's percentage and his amount are
        // all 0.
        l.visivel = !(t == QLatin1String("T") || (!f.descontoDaTurma && tan)
                      || (f.descontoDaTurma && numero(r, "CLADESESER") == 0 && perdes == 0 && valdes == 0
                          && t == QLatin1String("N")));
        const QString serie = texto(r, "HISNUMSER");
        // The first letter is tested before the digit forms. "4S" gives E.F. and "2C" gives E.M.,
        // while a series such as "9S" matches nothing and leaves the level blank.
        if (serie.startsWith(QLatin1Char('N')) || serie.startsWith(QLatin1Char('J')) || serie.startsWith(QLatin1Char('P'))
            || serie.startsWith(QLatin1Char('M')))
            l.nivel = QStringLiteral("E.I.");
        else if (serie.size() == 2 && serie[1] == QLatin1Char('S') && serie[0] >= QLatin1Char('1')
                 && serie[0] <= QLatin1Char('8'))
            l.nivel = QStringLiteral("E.F.");
        else if (serie == QLatin1String("1C") || serie == QLatin1String("2C") || serie == QLatin1String("3C"))
            l.nivel = QStringLiteral("E.M.");
        l.bruto = db::Dinheiro::deValor(r.value(f.anoAtual ? QStringLiteral("CLAVALIND") : QStringLiteral("MENVALIND")));
        const double daTurma = f.anoAtual ? numero(r, "CLADESESER") : numero(r, "MENDESMES");
        // A null percentage shows as blank, while a stored 0 shows as "0%"; 12.5 shows as "12,5%".
        l.textoDoDesconto = r.value(QStringLiteral("PERDESDOANO")).isNull()
                                ? QString()
                                : QString::number(perdes).replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char('%');
        if (f.descontoDaTurma && perdes < 1 && valdes < 1)
            l.textoDoDesconto = ui::formataMascara(daTurma, QStringLiteral("##0.000")) + QLatin1Char('%');
        // A percentage takes off what leaves the cent a title of the fee
        // bills (db::Dinheiro::descontoDe).
        if (perdes > 0)
            l.desconto = l.bruto.descontoDe(db::Dinheiro::deReais(perdes));
        // Replaces the percentage's result instead of adding to it: a fee of 800 with 10 % and an
        // amount of 50 gets 50 off, not 80 or 130.
        if (valdes > 0)
            l.desconto = db::Dinheiro::deReais(valdes);
        if (f.descontoDaTurma && daTurma > 0 && valdes == 0 && perdes == 0)
            l.desconto = l.bruto.descontoDe(db::Dinheiro::deReais(daTurma));
        // To the cent each prints, so the totals are the sums of the lines.
        l.liquido = (l.bruto - l.desconto).comoImpresso();
        l.desconto = l.desconto.comoImpresso();
        l.conta = t == QLatin1String("D") || t == QLatin1String("B") || t == QLatin1String("F");
        linhas << l;
    }
    return linhas;
}

namespace {

// The fixed texts of one page header with their columns. The texts are UTF-8 and need fromUtf8
// when printed, because of their accents.
struct ListaDeDescontos {
    const char* titulo;
    int colunaTitulo;
    const char* emissao;
    int colunaEmissao;
    QList<std::pair<int, const char*>> colunas;
};

// The layouts are static, so the reference returned stays valid for the whole run. A mode other
// than the two tested gets the general layout.
const ListaDeDescontos& lista(ModoDeDescontos modo)
{
    static const ListaDeDescontos geral{"RELAÇÃO DE DESCONTOS", 15, "DATA DE EMISSÃO ", 45,
                                        {{2, "NOME"}, {39, "SERIE"}, {46, "RGM"}, {52, "Desc"}, {60, "vr desc."},
                                         {74, "VALOR"}}};
    static const ListaDeDescontos cem{"ALUNOS COM 100% DE DESCONTO", 8, "EMISSÃO ", 50,
                                      {{2, "NOME  ALUNO     "}, {39, "SERIE"}, {46, "RGM"}, {52, "Desc"},
                                       {60, "vr desc."}, {74, "VALOR"}}};
    static const ListaDeDescontos individual{"RELAÇÃO DE DESCONTOS INDIVIDUAIS ", 10, "DATA DE EMISSÃO ", 45,
                                             {{2, "NOME"}, {37, "SERIE"}, {43, "RGM"}, {50, "Desc"}, {56, "vr Bruto"},
                                              {65, "vr des"}, {73, "Vr liq"}}};
    return modo == ModoDeDescontos::Cem ? cem : modo == ModoDeDescontos::Individuais ? individual : geral;
}

// A label that ends one column before its amount.
void rotuloEValor(matricial::Trabalho& t, int linha, int coluna, const QString& rotulo, db::Dinheiro valor)
{
    // The label's length sets where it starts: "SubTotal:" before column 62 starts at 52 and ends
    // at 60, leaving 61 blank.
    t.imp(linha, coluna - int(rotulo.size()) - 1, rotulo);
    t.imp(linha, coluna, ui::formataMascara(valor, QStringLiteral("#,###,##0.00")));
}

}  // namespace

// Prints the rows in the order given and closes a group each time the percentage changes, so
// unsorted rows would split one percentage into several subtotals. Individuais needs the columns
// of titulosComDesconto, the other modes those of alunosComDesconto.
void imprimeDescontos(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, ModoDeDescontos modo, const QString& ano,
                      const QString& escola, const QDateTime& emissao)
{
    const ListaDeDescontos& l = lista(modo);
    PaginasDeLista p(t, [&](matricial::Trabalho& tr, int linha, int pagina) {
        linhaDoAnoLetivo(tr, linha, ano, 20, escola, false, 70, pagina);
        tr.imp(linha + 2, l.colunaTitulo, QString::fromUtf8(l.titulo));
        tr.imp(linha + 2, l.colunaEmissao,
               QString::fromUtf8(l.emissao) + emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        for (const auto& [coluna, texto] : l.colunas)
            tr.imp(linha + 4, coluna, QString::fromUtf8(texto));
        // Rows begin six lines below the header's first line, two below the column titles.
        return linha + 6;
    });
    const bool individual = modo == ModoDeDescontos::Individuais;
    const QString kValor = QStringLiteral("#,###,##0.00");
    db::TotalImpresso subtotal, total, descontos;
    QString ultimoPercentual;
    for (const QSqlRecord& r : linhas) {
        const QString t_ = tipo(r);
        const double percentual = numero(r, individual ? "CARPERDES" : "PERDESDOANO");
        // Type F prints even with no percentage; other types need one above 0. Rows skipped here
        // add nothing to the sums and do not close a group.
        const bool imprime = individual ? (percentual > 0 && t_ != QLatin1String("A")) || t_ == QLatin1String("F")
                                        : (percentual > 0 && t_ != QLatin1String("T") && t_ != QLatin1String("A"))
                                              || t_ == QLatin1String("F");
        if (!imprime)
            continue;
        // The percentage as the field shows it (its comma; "25,714").
        const QString textoDoPercentual = individual ? ui::formataMascara(percentual, QStringLiteral("##0.00"))
                                                     : ui::formataValor(r.value(QStringLiteral("PERDESDOANO")), QString());
        // Compares the text as printed, not the number, so percentages that look the same on paper
        // share a group. The test on the subtotal skips the first row, when nothing has been
        // summed yet, and groups whose net is 0.
        if (textoDoPercentual.trimmed() != ultimoPercentual && subtotal.valor().positivo()) {
            // The group goes into the total before it is cleared; after the clearing its amount
            // would be lost.
            total += subtotal;
            p.pula(1);
            rotuloEValor(t, p.linha, 62, QStringLiteral("SubTotal:"), subtotal);
            subtotal = {};
            p.pula(2);
        }
        ultimoPercentual = textoDoPercentual.trimmed();
        // A title uses the amount it charges. A student uses the fee in his year record when it is
        // above 0, and otherwise the class's fee.
        const double base = individual ? numero(r, "CARVALCAR")
                            : numero(r, "HISVALOR") > 0 ? numero(r, "HISVALOR")
                                                        : numero(r, "CLAVALIND");
        // The fee after discount is the cent a title of the fee bills and
        // the discount the fee less that (a fee after 15 % keeps a half
        // cent: 1.351,925 bills 1.351,93), so the totals are the sums of
        // the lines.
        const db::Dinheiro bruto = db::Dinheiro::deReais(base);
        // By the rule above, a fee of 1.590,50 at 15 % nets 1.351,93 and shows a discount of
        // 238,57, and the two add up to the fee. Type F nets 0 whatever its percentage.
        const db::Dinheiro desconto = bruto.descontoDe(db::Dinheiro::deReais(percentual)).comoImpresso();
        const db::Dinheiro liquido =
            t_ == QLatin1String("F") ? db::Dinheiro() : bruto.comDesconto(db::Dinheiro::deReais(percentual));
        // The cut keeps a long name off the series: 36 characters from column 2 end at 37, and the
        // series prints at 39.
        t.imp(p.linha, 2, texto(r, "ALUNOMALU").left(individual ? 34 : 36));
        t.imp(p.linha, 39, texto(r, "HISNUMSER"));
        if (individual) {
            t.imp(p.linha, 43, texto(r, "ALUNUMMAT"));
            // The last argument is the column just before the next field: 56, 64 and 72 here, with
            // fields starting at 57, 65 and 73. A wide figure is condensed to fit and does not run
            // into its neighbour.
            t.impNaLargura(p.linha, 49, textoDoPercentual + QLatin1Char('%') + texto(r, "HISTIPMAT"), 56);
            t.impNaLargura(p.linha, 57, ui::formataMascara(base, QStringLiteral("#,##0.00")), 64);
            t.impNaLargura(p.linha, 65, ui::formataMascara(desconto, kValor), 72);
        } else {
            t.imp(p.linha, 46, texto(r, "ALUNUMMAT"));
            // Condensed when four decimals would reach the discount.
            t.impNaLargura(p.linha, 52, textoDoPercentual + QLatin1Char('%') + texto(r, "HISTIPMAT"), 59);
            t.impNaLargura(p.linha, 60, ui::formataMascara(desconto, kValor), 72);
        }
        t.impNaLargura(p.linha, 73, ui::formataMascara(liquido, kValor));
        subtotal += liquido;
        descontos += desconto;
        // Comes after the whole row is printed, since it may start a new page and change p.linha.
        p.avanca();
    }
    p.pula(1);
    // A 100 % discount leaves a net of 0, so subtotals would say nothing; this list ends with the
    // sum of the discounts alone.
    if (modo == ModoDeDescontos::Cem) {
        rotuloEValor(t, p.linha, 40, QStringLiteral("Total de DESCONTOS :"), descontos);
        return;
    }
    // No change of percentage follows the last group, so it is added and printed here. Groups
    // netting 1.350 and 800 give a total of 2.150, the 1.350 having been added in the loop. An
    // empty list reaches this point too and prints zeros.
    total += subtotal;
    rotuloEValor(t, p.linha, 62, QStringLiteral("SubTotal:"), subtotal);
    p.pula(1);
    rotuloEValor(t, p.linha, 62, QStringLiteral("Total:"), total);
}

}  // namespace financeiro
