/*
 * Builds two printed lists from a year's enrolments: one page per class with fees or discounts,
 * and a list of due days. Each list runs in three steps: a query function reads the rows, a second
 * one filters them and adds the printed columns, and a layout function sets up the report and
 * gives it those rows. The steps meet through column names, so a name inserted into a row must
 * match the one the layout binds. The printed order and the class pages rest on the ORDER BY of
 * the queries, which the later steps keep.
 */
#include "reports/lists/ListaDeClasse.h"
#include "db/ValoresDoAno.h"
#include "db/Familias.h"
#include "db/Unidades.h"
#include "db/Transferencias.h"

#include "platform/ui/Mascara.h"

namespace listaDeClasse {

using listas::numero;
using listas::texto;
using namespace relatorio;

// The SQL text and the list of values grow together: each placeholder takes the next value in the
// order unit, year, series, class. A new condition must add its value at the same point.
db::Lido<Linhas> alunos(const QString& unidade, const Opcoes& o)
{
    // Without this return the query below would run with no series or class condition and list the
    // whole year, just as Escopo::Geral does.
    if (o.escopo == Escopo::Nenhum)
        return Linhas{};
    // The discount is the year's, as its fees were billed (db::descontoDoAno).
    QString sql = QStringLiteral(
        "SELECT HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, HISTIPMAT, HISTIPPER, HISVALOR, HIS_CARNE, "
        "HIS_ARQ_REM, HISCOBMAT, ALUNOMALU, ") + db::descontoDoAno() + QStringLiteral(" AS PERDESDOANO, "
        "ALUNUMCN, ALULIVCN, ALUFOLCN, ALUNUMRG, ALUNUM9S, CLADESSER, "
        "CLADESSER2, CLAVALIND FROM XOVDHIS, XOVDALU, XOVDCLA WHERE HISNUMUNI = ? AND HISANOLET = " LISTAS_TEXTO
        " AND ") + db::matriculaDoAluno() + QStringLiteral(" AND ") + db::classeDaMatricula();
    QVariantList valores{unidade, o.ano.trimmed()};
    if (o.escopo == Escopo::Serie || o.escopo == Escopo::Turma) {
        sql += QStringLiteral(" AND HISNUMSER = " LISTAS_TEXTO);
        valores << o.serie.trimmed();
    }
    if (o.escopo == Escopo::Turma) {
        sql += QStringLiteral(" AND HISTIPTUR = " LISTAS_TEXTO);
        valores << o.turma.trimmed();
    }
    // monta groups on CLASSE and gives each group its own page, so the rows of a class must come
    // one after another; HISNUMCHA then orders them inside it.
    sql += QStringLiteral(" ORDER BY HISANOLET, HISNUMSER, HISTIPTUR, HISNUMCHA");
    return listas::consulta(sql, valores);
}

// The code must match exactly, case included; another one gives an empty text and leaves GRAU
// blank in the page header. The codes are not the same list as in recibos::cursoDaSerie, so a new
// series may concern both.
QString grau(const QString& serie)
{
    static const QStringList infantil{"MM", "M1", "M2", "J1", "J2", "PP"};
    if (infantil.contains(serie))
        return QStringLiteral("EDUCAÇÃO INFANTIL");
    if (serie.size() == 2 && serie.at(1) == QLatin1Char('S') && serie.at(0) >= QLatin1Char('1')
        && serie.at(0) <= QLatin1Char('8'))
        return QStringLiteral("ENSINO FUNDAMENTAL");
    if (serie == QLatin1String("1C") || serie == QLatin1String("2C") || serie == QLatin1String("3C"))
        return QStringLiteral("ENSINO MÉDIO");
    return {};
}

namespace {

QString periodo(const QString& p)
{
    if (p == QLatin1String("M"))
        return QStringLiteral("MANHÃ");
    if (p == QLatin1String("V"))
        return QStringLiteral("TARDE");
    return {};
}

// The INFO column has two forms: certificate and identity numbers with rg, else type, discount and
// billing flags. It reads the columns as alunos selects them, so they must stay in that SELECT.
QString informacao(const Linha& l, bool rg)
{
    if (rg) {
        QString t = QStringLiteral(" nº:") + texto(l, "ALUNUMCN") + QStringLiteral(" L:") + texto(l, "ALULIVCN")
            + QStringLiteral(" F:") + texto(l, "ALUFOLCN");
        if (!texto(l, "ALUNUMRG").isEmpty())
            t += QStringLiteral(" RG:") + texto(l, "ALUNUMRG");
        return t;
    }
    QString t = QStringLiteral(" Tipo:") + texto(l, "HISTIPMAT") + QLatin1Char('-')
        + ui::formataValor(l.value(QStringLiteral("PERDESDOANO")), {}) + QStringLiteral("% ");
    if (texto(l, "HIS_CARNE") == QLatin1String("S"))
        t += QStringLiteral(" Carne: S ");
    t += texto(l, "HIS_ARQ_REM") == QLatin1String("S") ? QStringLiteral(" Remessa: S ") : QStringLiteral(" ");
    t += texto(l, "HISCOBMAT") == QLatin1String("S") ? QStringLiteral(" Material: S ") : QStringLiteral(" ");
    return t;
}

}  // namespace

// Works on a copy of each row, so the caller's list keeps its columns as read. Each row passes the
// transfer rule, gets its amount, then the added columns; none is moved, which keeps the classes
// together for monta.
Linhas linhas(const Linhas& alunos, const Opcoes& o)
{
    Linhas saida;
    for (Linha l : alunos) {
        const QString tipo = texto(l, "HISTIPMAT");
        // T and A mark those who left. With exibeTransferidos they are listed without an amount,
        // and VALORNUM stays zero, so they count as students in the footer but add nothing to the
        // money total.
        const bool saiu = tipo == QLatin1String("T") || tipo == QLatin1String("A");
        if (saiu && !o.exibeTransferidos)
            continue;
        db::Dinheiro valor;
        bool comValor = !saiu && !o.rg;
        bool invalido = false;
        if (comValor) {
            if (o.receitas) {
                valor = listas::dinheiro(l, "CLAVALIND");
            } else {
                const db::Dinheiro base = listas::mensalidadeBase(l);
                const db::Dinheiro desconto = listas::dinheiro(l, "PERDESDOANO");
                // A discount outside the accepted range gives no amount: VALOR carries the text of
                // descontoInvalido and VALORNUM a zero, so the row shows on paper while the class
                // total leaves it out.
                invalido = listas::descontoForaDaFaixa(desconto);
                valor = invalido ? db::Dinheiro() : desconto.positivo() ? listas::comDesconto(base, desconto) : base;
            }
            // The amount is brought to its printed form before it is stored, so the class total
            // adds the figures the reader sees. A fee of 333.33 less 10 % is 299.997, which would
            // otherwise enter the sum with its fraction.
            valor = valor.comoImpresso();
        }
        l.insert(QStringLiteral("INFO"), informacao(l, o.rg));
        // VALOR is text because it has three cases: blank for no amount, a message for a discount
        // out of range, else the masked figure. The footer cannot sum that, hence VALORNUM beside
        // it.
        l.insert(QStringLiteral("VALOR"), !comValor ? QString()
                                          : invalido ? listas::descontoInvalido()
                                                     : ui::formataMascara(valor, QStringLiteral("#,###,##0.00")));
        // The group total reads the amount back exactly (it has four decimals at most).
        l.insert(QStringLiteral("VALORNUM"), valor.reais());
        l.insert(QStringLiteral("SERIEDESC"), listas::descricaoDaSerie(l));
        l.insert(QStringLiteral("GRAU"), grau(texto(l, "HISNUMSER")));
        l.insert(QStringLiteral("PERIODO"), periodo(texto(l, "HISTIPPER")));
        l.insert(QStringLiteral("CLASSE"), texto(l, "HISNUMSER") + texto(l, "HISTIPTUR"));
        saida.append(l);
    }
    return saida;
}

// Positions counted from w, the paper width less 10 at each side, follow the paper; the others are
// fixed. The rows must come from linhas with the same options, since the title and headings chosen
// here describe what it put into INFO and VALOR.
void monta(Relatorio& r, const Linhas& dados, const Opcoes& o, const listas::Contexto& c, const QSizeF& papel)
{
    r.setTitulo(QStringLiteral("Lista de Classe - Financeiro"));
    r.setPapel(papel);
    r.setMargens({10, 10, 10, 10});
    const double w = papel.width() - 20;
    const Fonte f9{Familia::Proporcional, 9};
    const Fonte n9{Familia::Proporcional, 9, true};
    Banda& cab = r.banda(TipoBanda::CabecalhoPagina, 34);
    listas::cabecalhoDaEscola(cab, c, w);
    cab.texto(QStringLiteral("titulo"), {0, 16, w, 7},
              o.receitas ? QStringLiteral("Previsão de Receita") : QStringLiteral("Relação de Descontos"),
              Fonte{Familia::Proporcional, 12, true}, Alinhamento::Centro);
    cab.texto(QStringLiteral("rotuloSerie"), {0, 24, 14, 5}, QStringLiteral("SÉRIE:"), n9);
    cab.campo(QStringLiteral("serie"), {14, 24, 40, 5}, QStringLiteral("SERIEDESC"), {}, f9);
    cab.texto(QStringLiteral("rotuloGrau"), {56, 24, 14, 5}, QStringLiteral("GRAU:"), n9);
    cab.campo(QStringLiteral("grau"), {70, 24, 50, 5}, QStringLiteral("GRAU"), {}, f9);
    cab.texto(QStringLiteral("rotuloTurma"), {122, 24, 16, 5}, QStringLiteral("TURMA"), n9);
    cab.campo(QStringLiteral("turma"), {138, 24, 10, 5}, QStringLiteral("HISTIPTUR"), {}, f9);
    cab.texto(QStringLiteral("rotuloAno"), {0, 29, 28, 5}, QStringLiteral("ANO LETIVO:"), n9);
    cab.texto(QStringLiteral("ano"), {28, 29, 20, 5}, o.ano, f9);
    cab.texto(QStringLiteral("rotuloPeriodo"), {56, 29, 22, 5}, QStringLiteral("PERIODO:"), n9);
    cab.campo(QStringLiteral("periodo"), {78, 29, 30, 5}, QStringLiteral("PERIODO"), {}, f9);

    Banda& colunas = r.banda(TipoBanda::CabecalhoColunas, 7);
    colunas.texto(QStringLiteral("cabRgm"), {0, 1, 15, 5}, QStringLiteral("RGM"), n9);
    colunas.texto(QStringLiteral("cabNumero"), {16, 1, 8, 5}, QStringLiteral("Nº"), n9);
    colunas.texto(QStringLiteral("cabNome"), {25, 1, 70, 5}, QStringLiteral("Nome do(s) Aluno(s)"), n9);
    colunas.linha({0, 6.5}, {w, 6.5});
    // semValor drops the headings, the footer total and the detail fields in three separate tests;
    // they must agree, or a column would print without its heading.
    if (!o.semValor) {
        colunas.texto(QStringLiteral("cabInfo"), {96, 1, 70, 5},
                      o.rg ? QStringLiteral("RG/CERT. NASC.") : QStringLiteral("Tem carnê?"), n9);
        colunas.texto(QStringLiteral("cabValor"), {w - 28, 1, 28, 5}, QStringLiteral("Valor"), n9, Alinhamento::Direita);
    }

    Grupo& g = r.grupo(QStringLiteral("CLASSE"), 0, 8);
    g.novaPagina = true;
    g.rodape->texto(QStringLiteral("rotuloTotalAlunos"), {25, 1, 40, 5}, QStringLiteral("TOTAL DE ALUNOS:"), n9);
    g.rodape->total(QStringLiteral("totalAlunos"), {65, 1, 15, 5}, QStringLiteral("HISNUMMAT"), Agregado::Contagem,
                    QStringLiteral("##0"), n9, Alinhamento::Esquerda);
    if (!o.semValor) {
        // With rg no row carries an amount, so the footer prints a fixed 0 and not a sum.
        if (o.rg)
            g.rodape->texto(QStringLiteral("totalValor"), {w - 35, 1, 35, 5}, QStringLiteral("0"), n9, Alinhamento::Direita);
        else
            g.rodape->total(QStringLiteral("totalValor"), {w - 35, 1, 35, 5}, QStringLiteral("VALORNUM"), Agregado::Soma,
                            QStringLiteral("#,###,##0.00"), n9);
    }

    Banda& d = r.banda(TipoBanda::Detalhe, 5);
    d.campo(QStringLiteral("rgm"), {0, 0, 15, 5}, QStringLiteral("HISNUMMAT"), {}, f9);
    d.campo(QStringLiteral("numero"), {16, 0, 8, 5}, QStringLiteral("HISNUMCHA"), {}, f9);
    d.campo(QStringLiteral("nome"), {25, 0, 70, 5}, QStringLiteral("ALUNOMALU"), {}, f9).ajusta = true;
    if (!o.semValor) {
        d.campo(QStringLiteral("info"), {96, 0, w - 126, 5}, QStringLiteral("INFO"), {}, Fonte{Familia::Proporcional, 7});
        d.campo(QStringLiteral("valor"), {w - 28, 0, 28, 5}, QStringLiteral("VALOR"), {}, f9, Alinhamento::Direita);
    }
    r.setLinhas(dados);
}

// ---------------- due days ----------------

db::Lido<Linhas> alunosDosVencimentos(const QString& unidade, const Vencimentos& f)
{
    // The type of each row is that of the year's own record (TIPODOANO), its
    // discount the one its fees were billed with: the student's latest
    // year's say nothing of the year listed. The due day is the student's
    // own of the year (DIADOANO), which the list is of (none, 0, leaves a
    // "N" student out).
    const QString tipo = db::tipoDaMatricula();
    QString sql = QStringLiteral("SELECT XOVDHIS.*, XOVDALU.*, XOVDRES.*, XOVDCLA.*, ") + tipo
                  + QStringLiteral(" AS TIPODOANO, ") + db::descontoDoAno() + QStringLiteral(" AS PERDESDOANO, ")
                  + db::diaDeVencimentoDoAno() + QStringLiteral(" AS DIADOANO FROM XOVDHIS, XOVDALU, XOVDRES, XOVDCLA WHERE HISNUMUNI = ? AND HISANOLET = " LISTAS_TEXTO
                                   " AND ") + db::matriculaDoAluno() + QStringLiteral(" AND ") + db::familiaDoAluno()
                  + QStringLiteral(" AND ") + db::classeDaMatricula();
    QVariantList valores{unidade, f.ano.trimmed()};
    // With porParcelas off and no box ticked, no condition is added and the year is read whole.
    if (f.porParcelas) {
        sql += QStringLiteral(" AND ALUQTPAR = ?");
        bool ok = false;
        const int n = f.parcelas.trimmed().toInt(&ok);
        // A text that is no number binds -1 instead of the 0 that toInt leaves, so it does not ask
        // for students with zero parcels.
        valores << (ok ? n : -1);
    } else if (!f.tiposMarcados.isEmpty()) {
        const QString marcado = f.tiposMarcados.last();
        // This mark stands for a comparison and not for a type code, so it becomes a condition of
        // its own with no bound value.
        if (marcado == QLatin1String("<>N")) {
            sql += QStringLiteral(" AND ") + tipo + QStringLiteral(" <> 'N'");
        } else {
            sql += QStringLiteral(" AND ") + tipo + QStringLiteral(" = ?");
            valores << marcado;
        }
    }
    sql += QStringLiteral(" ORDER BY HISANOLET, HISNUMSER, HISTIPTUR, HISNUMCHA");
    return listas::consulta(sql, valores);
}

// Leaves out type T, and type N when the day is 0 or 4; other types stay whatever their day. N
// with day 10 is kept, N with day 4 is dropped, B with day 4 is kept.
Linhas linhasDosVencimentos(const Linhas& alunos)
{
    Linhas saida;
    for (Linha l : alunos) {
        const QString tipo = texto(l, "TIPODOANO");
        // The day of the year is written over ALUDATVEN, replacing what the student's columns
        // brought, because the test below and the VENC. field both read that name.
        l.insert(QStringLiteral("ALUDATVEN"), l.value(QStringLiteral("DIADOANO")));
        const int dia = int(numero(l, "ALUDATVEN"));
        if (tipo == QLatin1String("T") || (tipo == QLatin1String("N") && (dia == 0 || dia == 4)))
            continue;
        const db::Dinheiro desconto = listas::dinheiro(l, "PERDESDOANO");
        if (listas::descontoForaDaFaixa(desconto))
            l.insert(QStringLiteral("VALOR"), listas::descontoInvalido());
        else  // to 1/10,000, printed to the cent by its mask
            l.insert(QStringLiteral("VALOR"), listas::comDesconto(listas::mensalidadeBase(l), desconto).reais());
        l.insert(QStringLiteral("DESCONTO"), ui::formataValor(l.value(QStringLiteral("PERDESDOANO")), {}) + QStringLiteral(" %"));
        saida.append(l);
    }
    return saida;
}

// The fixed positions are for Letter paper: its width of 215.9 less 10 at each side gives the
// 195.9 of w.
void montaVencimentos(Relatorio& r, const Linhas& dados, const listas::Contexto& c)
{
    r.setTitulo(QStringLiteral("Relação de Vencimentos"));
    r.setPapel(QPageSize::Letter);
    r.setMargens({10, 15, 10, 10});
    const double w = 195.9;
    const Fonte f8{Familia::Proporcional, 8};
    const Fonte n8{Familia::Proporcional, 8, true};
    Banda& cab = r.banda(TipoBanda::CabecalhoPagina, 26);
    cab.figura(QStringLiteral("logo"), {0, 0, 15, 15}, c.logo);
    cab.texto(QStringLiteral("escola"), {20, 0, w - 40, 6}, c.nomeDaEscola, Fonte{Familia::Proporcional, 12, true},
              Alinhamento::Centro)
        .ajusta = true;
    cab.sistema(QStringLiteral("data"), {w - 40, 0, 40, 5}, Sistema::Data, QStringLiteral("DATA: "), f8, Alinhamento::Direita);
    cab.texto(QStringLiteral("titulo"), {0, 17, w, 7}, QStringLiteral("RELAÇÃO DE VENCIMENTOS"),
              Fonte{Familia::Proporcional, 12, true}, Alinhamento::Centro);
    Banda& col = r.banda(TipoBanda::CabecalhoColunas, 6);
    // Text, left edge and width of each heading. The edges and widths repeat those of the detail
    // fields below, so a column moved here must move there too; the type at 178 has no heading.
    const QList<std::tuple<QString, double, double>> cols{
        {QStringLiteral("RGM"), 0, 12},          {QStringLiteral("SÉRIE:"), 13, 25}, {QStringLiteral("TURMA"), 39, 12},
        {QStringLiteral("NOME DO ALUNO"), 52, 70}, {QStringLiteral("VALOR"), 123, 22}, {QStringLiteral("VENC."), 146, 12},
        {QStringLiteral("DESC."), 159, 18}};
    int i = 0;
    for (const auto& [t, x, lw] : cols)
        col.texto(QStringLiteral("cab%1").arg(i++), {x, 0.5, lw, 5}, t, n8);
    Banda& d = r.banda(TipoBanda::Detalhe, 5.5);
    d.campo(QStringLiteral("rgm"), {0, 0, 12, 5}, QStringLiteral("HISNUMMAT"), {}, f8);
    d.campo(QStringLiteral("serie"), {13, 0, 25, 5}, QStringLiteral("CLADESSER"), {}, f8);
    d.campo(QStringLiteral("turma"), {39, 0, 12, 5}, QStringLiteral("HISTIPTUR"), {}, f8);
    d.campo(QStringLiteral("nome"), {52, 0, 70, 5}, QStringLiteral("ALUNOMALU"), {}, f8).ajusta = true;
    d.campo(QStringLiteral("valor"), {123, 0, 22, 5}, QStringLiteral("VALOR"), QStringLiteral("###,##0.00"), f8,
            Alinhamento::Centro);
    d.campo(QStringLiteral("vencimento"), {146, 0, 12, 5}, QStringLiteral("ALUDATVEN"), {}, f8);
    d.campo(QStringLiteral("desconto"), {159, 0, 18, 5}, QStringLiteral("DESCONTO"), {}, f8);
    d.campo(QStringLiteral("tipo"), {178, 0, 10, 5}, QStringLiteral("TIPODOANO"), {}, f8);
    d.linha({0, 5.3}, {w, 5.3}, 0.1);
    Banda& resumo = r.banda(TipoBanda::Resumo, 8);
    resumo.texto(QStringLiteral("rotuloTotal"), {100, 2, 60, 5}, QStringLiteral("TOTAL GERAL DE ALUNOS:"), n8);
    resumo.texto(QStringLiteral("total"), {160, 2, 20, 5}, QString::number(dados.size()), n8);
    r.setLinhas(dados);
}

}  // namespace listaDeClasse
