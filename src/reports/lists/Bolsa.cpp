/*
 * Two kinds of paper for families are produced here. For the scholarship form, student rows from
 * the database become page rows holding finished text, and a single full-page band lays out each
 * of them on A4. For the collection letters, unpaid titles are read in a fixed order, grouped by
 * student and written to a dot-matrix job, at most two letters to a page. The two halves share no
 * state: the caller reads the rows first and passes them to the layout or print function.
 */
#include "reports/lists/Bolsa.h"
#include "db/Unidades.h"
#include "db/ValoresDoAno.h"
#include "db/Familias.h"
#include "db/Transferencias.h"

#include "app/Rotinas.h"
#include "platform/ui/Mascara.h"

#include <algorithm>
#include <QHash>

namespace bolsa {

using listas::numero;
using listas::texto;
using namespace relatorio;

// Gives the four price lines printed on every form. Each level is represented by one series, P1,
// 2A, 7A or 1C, and shows twelve times that series' CLAVALIND: a value of 500 prints as 6000 with
// two decimals. A failed query is returned as the failure, not as empty lines.
db::Lido<QStringList> linhasDosNiveis(const QString& unidade)
{
    const auto classes = listas::consulta(
        QStringLiteral("SELECT CLACODSER, CLAVALIND FROM XOVDCLA WHERE CLANUMUNI = ?"), {unidade});
    if (!classes)
        return classes.falha();
    // The first class row with the series code wins. If the unit has no such class the result is
    // empty and the line ends at "R$", which leaves the amount blank instead of showing zero.
    auto valor = [&](const char* serie) {
        for (const Linha& c : *classes)
            if (texto(c, "CLACODSER") == QLatin1String(serie))
                return ui::formataMascara(numero(c, "CLAVALIND") * 12, QStringLiteral("#,##0.00"));
        return QString();
    };
    return QStringList{QStringLiteral("Educação Infantil       ...................R$") + valor("P1"),
            QStringLiteral("Ensino Fundamental 1.................R$") + valor("2A"),
            QStringLiteral("Ensino Fundamental 2.................R$") + valor("7A"),
            QStringLiteral("Ensino Médio       .........................R$") + valor("1C")};
}

// The list is specific to this form. The letters have their own in fraseDaCarta, without N1, N2
// and N3, so a change here does not reach them.
QString fraseDoNivel(const QString& serie)
{
    static const QStringList infantil{"M1", "M2", "N1", "N2", "N3", "J1", "J2", "PP"};
    return FraseDoNivel(serie, infantil);
}

// Reads the students of a unit and year who were not transferred, or just one of them when rgm is
// given. The join conditions come from shared db helpers, and PERDESDOANO is an alias that pagina
// looks up by name.
db::Lido<Linhas> alunos(const QString& unidade, const QString& ano, const std::optional<QString>& rgm)
{
    QString sql = QStringLiteral(
        "SELECT HISNUMMAT, HISNUMSER, HISTIPTUR, ALUNOMALU, ") + db::descontoDoAno() + QStringLiteral(" AS PERDESDOANO, ALUMAERES, CLACODSER, CLADESSER, CLADESSER2, "
        "CLAVALIND, ALUNUM9S, RESNOMPAI, RESNOMMAE, RESNOMTER, RESDESEND, RESDESBAI, RESNUMCEP, RESTELPAI, RESTELMAE, "
        "RESMAERG, RESPAIRG, RESCELPAI, RESCELMAE, RESTELCON, RESTELCOM, RESRG, RESTELRECA "
        "FROM XOVDHIS, XOVDALU, XOVDRES, XOVDCLA WHERE ") + db::matriculaDoAluno() + QStringLiteral(" AND ")
        + db::familiaDoAluno() + QStringLiteral(" AND ") + db::classeDaMatricula()
        + QStringLiteral(" AND HISNUMUNI = ? AND HISANOLET = ? AND ") + db::matriculaNaoTransferida();
    // Values bind by position, so this list has to follow the question marks in the text: unit,
    // year, then the optional RGM. The RGM condition must also be appended before ORDER BY.
    QVariantList valores{unidade, ano.trimmed()};
    if (rgm) {
        sql += QStringLiteral(" AND HISNUMMAT = ?");
        valores << *rgm;
    }
    sql += QStringLiteral(" ORDER BY HISTIPTUR, HISNUMSER, HISNUMCHA");
    return listas::consulta(sql, valores, QStringLiteral("Pesquisa"), QStringLiteral("Erro interno"));
}

// Turns one student row into the four values the page needs: PLANO, PAI, MAE and DECLARACAO. Every
// blank starts as a run of underscores and is replaced only when there is data for it, so the form
// can be completed by hand where the record says nothing.
Linha pagina(const Linha& a, const QString& ano)
{
    const QString u6(6, QLatin1Char('_'));
    QString pagador(49, QLatin1Char('_')), aluno(49, QLatin1Char('_')), rg(16, QLatin1Char('_'));
    QString percentual = u6, anual = u6, serie = u6, endereco(56, QLatin1Char('_'));
    QString residencial(18, QLatin1Char('_')), comercial(18, QLatin1Char('_')), celular(18, QLatin1Char('_'));
    QString plano = QStringLiteral("02");
    // Name and address go together: without a name the address stays a blank rule too, whatever
    // its columns hold.
    if (!texto(a, "ALUNOMALU").isEmpty()) {
        aluno = texto(a, "ALUNOMALU");
        endereco = texto(a, "RESDESEND") + QStringLiteral(" - ") + texto(a, "RESDESBAI") + QStringLiteral(" - ")
            + texto(a, "RESNUMCEP");
    }
    const bool temPercentual = !a.value(QStringLiteral("PERDESDOANO")).isNull();
    // A discount of exactly 100 is plan 01. Anything else, including no discount at all, keeps
    // plan 02; a missing discount also leaves the percentage as a rule to fill in, while a
    // recorded zero is printed.
    if (temPercentual) {
        if (numero(a, "PERDESDOANO") == 100)
            plano = QStringLiteral("01");
        percentual = ui::formataValor(a.value(QStringLiteral("PERDESDOANO")), {});
    }
    // Eleven fees, each to the cent its title bills.
    if (!a.value(QStringLiteral("CLAVALIND")).isNull() && temPercentual
        && !listas::descontoForaDaFaixa(listas::dinheiro(a, "PERDESDOANO")))
        anual = ui::formataMascara(listas::comDesconto(listas::dinheiro(a, "CLAVALIND"), listas::dinheiro(a, "PERDESDOANO"))
                                       .vezes(11),
                                   QStringLiteral("#,##0.00"));
    serie = listas::descricaoDaSerie(a);
    // The payer is the father (P), the mother (M) or a third party (T); any other code leaves all
    // the payer's blanks as rules. The work phone columns differ by one letter: RESTELCON goes
    // with the father and RESTELCOM with the mother.
    const QString quem = texto(a, "ALUMAERES");
    if (quem == QLatin1String("P")) {
        pagador = texto(a, "RESNOMPAI");
        rg = texto(a, "RESPAIRG");
        residencial = texto(a, "RESTELPAI");
        comercial = texto(a, "RESTELCON");
        celular = texto(a, "RESCELPAI");
    } else if (quem == QLatin1String("M")) {
        pagador = texto(a, "RESNOMMAE");
        rg = texto(a, "RESMAERG");
        residencial = texto(a, "RESTELMAE");
        comercial = texto(a, "RESTELCOM");
        celular = texto(a, "RESCELMAE");
    } else if (quem == QLatin1String("T")) {
        // Only a name, an RG and one phone are taken for a third party, so the home and mobile
        // numbers stay as rules.
        pagador = texto(a, "RESNOMTER");
        rg = texto(a, "RESRG");
        comercial = texto(a, "RESTELRECA");
    }
    // The sentence runs on from one entry to the next, spaces included, so rewording one means
    // reading its neighbours. The empty entries are blank lines on the form.
    const QStringList declaracao{
        QStringLiteral("Sr (a) ") + pagador + QStringLiteral("  RG: ") + rg,
        QStringLiteral(" Responsável  pelo (a) aluno (a)  ") + aluno + QStringLiteral("  matriculado (a) na ") + serie,
        fraseDoNivel(texto(a, "HISNUMSER")) + QStringLiteral(" em ") + ano
            + QStringLiteral(" por intermedio deste, esta recebendo uma bolsa de estudos ou abatimento"),
        QStringLiteral(" nas mensalidades para  o  ano de ") + ano + QStringLiteral(" com  percentual  de  ") + percentual
            + QStringLiteral(" % (ficando  o  valor  total   da   mensalidade"),
        QStringLiteral(" em ") + anual
            + QStringLiteral(") sobre  os  valores acima. Pelos motivos abaixo expostos, informamos ainda que, caso necessário,"),
        QStringLiteral(" concorda de antemão com  a  visita  de  elemento credenciado pela instituição  para  uma  entrevista em sua"),
        QStringLiteral(" residência, onde com maior tranquilidade, poderá expor e demonstrar  os  motivos  reais que o levaram  a"),
        QStringLiteral(" solicitar a bolsa de estudos."),
        QStringLiteral(" JUSTIFICATIVA: Problemas Financeiros."),
        QString(),
        QStringLiteral(" Endereço: ") + endereco,
        QStringLiteral(" Telefones: residencial ") + residencial + QStringLiteral(" Comercial: ") + comercial
            + QStringLiteral(" Celular: ") + celular,
        QString(),
        QString()};
    // The keys are the names monta binds its fields to. The declaration travels as one string
    // joined by line feeds and is split again just before printing; PAI and MAE are the parents
    // whoever pays.
    return {{QStringLiteral("PLANO"), plano},
            {QStringLiteral("PAI"), texto(a, "RESNOMPAI")},
            {QStringLiteral("MAE"), texto(a, "RESNOMMAE")},
            {QStringLiteral("DECLARACAO"), declaracao.join(QLatin1Char('\n'))}};
}

// Lays out one A4 page per student. The level prices, the logo and the school's name are the same
// on every page and are set once; only the plan, the parents and the declaration come from the
// row.
void monta(Relatorio& r, const Linhas& alunos, const QStringList& niveis, const QString& ano, const listas::Contexto& c)
{
    r.setTitulo(QStringLiteral("BOLSA DE ESTUDOS"));
    r.setPapel(QPageSize::A4);
    r.setMargens({10, 10, 10, 10});
    Linhas paginas;
    for (const Linha& a : alunos)
        paginas.append(pagina(a, ano));
    // A4 is 210 by 297 mm, and margins of 10 on each side leave 190 by 277. The first is this
    // width and the second the height of the band below, so one row fills exactly one page.
    // Changing a margin means changing both.
    const double w = 190;
    const Fonte f9{Familia::Proporcional, 9};
    const Fonte n9{Familia::Proporcional, 9, true};
    Banda& b = r.banda(TipoBanda::Detalhe, 277);
    b.figura(QStringLiteral("logo"), {0, 0, 25, 20}, c.logo);
    b.texto(QStringLiteral("escola"), {0, 21, 100, 5}, c.nomeDaEscola, n9).ajusta = true;
    b.texto(QStringLiteral("titulo"), {120, 0, 70, 7}, QStringLiteral("BOLSA DE ESTUDOS"), Fonte{Familia::Proporcional, 14, true},
            Alinhamento::Centro);
    b.texto(QStringLiteral("concedido"), {120, 8, 35, 5}, QStringLiteral("CONCEDIDO"), n9);
    b.texto(QStringLiteral("rotuloPlano"), {155, 8, 15, 5}, QStringLiteral("PLANO"), n9);
    b.campo(QStringLiteral("plano"), {172, 8, 12, 5}, QStringLiteral("PLANO"), {}, n9, Alinhamento::Centro);
    b.linha({172, 13.5}, {184, 13.5});
    b.texto(QStringLiteral("plano01"), {120, 15, 70, 4}, QStringLiteral("Plano 01 - Integral"), f9);
    b.texto(QStringLiteral("plano02"), {120, 19, 70, 4}, QStringLiteral("Plano 02 - Parcial"), f9);
    b.texto(QStringLiteral("valorAnual"), {0, 30, w, 5}, QStringLiteral("Valor anual da bolsa de estudos"), n9);
    b.memo(QStringLiteral("niveis"), {0, 36, w, 20}, niveis, f9);
    // A payer's name of 200 characters wraps, smaller when the box needs it.
    Elemento& declaracao = b.memo(QStringLiteral("declaracao"), {0, 60, w, 75}, {}, Fonte{Familia::Proporcional, 8});
    declaracao.quebraLinhas = true;
    declaracao.ajusta = true;
    b.linha({0, 148}, {90, 148});
    b.texto(QStringLiteral("nomeLegivel"), {0, 149, 90, 4}, QStringLiteral("Nome legível de quem assina"), f9);
    b.linha({100, 148}, {w, 148});
    b.texto(QStringLiteral("assinatura"), {100, 149, 90, 4}, QStringLiteral("Assinatura"), f9);
    b.texto(QStringLiteral("rg"), {0, 156, 10, 4}, QStringLiteral("RG:"), f9);
    b.linha({10, 160}, {90, 160});
    b.texto(QStringLiteral("cpf"), {100, 156, 10, 4}, QStringLiteral("CPF:"), f9);
    b.linha({110, 160}, {w, 160});
    b.memo(QStringLiteral("casos"), {0, 168, w, 40},
           {QStringLiteral("A Instituição concede bolsas de estudos somente nos seguintes casos:"),
            QStringLiteral("1. Semi-internos da Instituição."), QStringLiteral("2. Baixa renda familiar"),
            QStringLiteral("3. Desemprego - Será concedida a bolsa de estudos para os alunos antigos que os pais perderam "
                           "o emprego (provisório) ."),
            QStringLiteral("4. Em caso de morte do pai - que a mãe não tem como pagar."),
            QStringLiteral("5. Separação dos pais- quando nem um dos dois querem assumir (maior problema)"),
            QStringLiteral("6. Bolsa integral para o quarto e quinto filho")},
           f9);
    b.linha({100, 222}, {w, 222});
    b.texto(QStringLiteral("direcao"), {100, 223, 90, 4}, QStringLiteral("Assinatura da direção"), f9);
    b.texto(QStringLiteral("filiacao"), {0, 240, 20, 5}, QStringLiteral("Filiação:"), n9);
    b.campo(QStringLiteral("pai"), {20, 240, 120, 5}, QStringLiteral("PAI"), {}, f9);
    b.linha({20, 245}, {140, 245});
    b.campo(QStringLiteral("mae"), {20, 247, 120, 5}, QStringLiteral("MAE"), {}, f9);
    b.linha({20, 252}, {140, 252});
    // The memo was created empty because its text differs per student; it is found again by its
    // name and filled before the band prints. Splitting keeps empty parts by default, so the blank
    // lines survive. The lambda captures nothing and so does not depend on this function's locals.
    b.antesDeImprimir = [](Banda& banda, const Linha& l) {
        banda.setLinhas(QStringLiteral("declaracao"), l.value(QStringLiteral("DECLARACAO")).toString().split(QLatin1Char('\n')));
        return true;
    };
    r.setLinhas(paginas);
}

}  // namespace bolsa

#include "app/ImpressosMatriciais.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"

namespace bolsa {

// Reads the unpaid titles of a year, including those not yet due, which mesesEmAtraso leaves out
// later. A payment date before 1 January 1900 counts as unpaid just like a null one. Geral takes
// every type except D, the other choices a single type.
db::Lido<Linhas> titulosEmAberto(const QString& unidade, const QString& ano, TiposDaCarta tipos)
{
    // The unit's own titles: the letter names the class of his record in
    // this unit, and an RGM he kept when he moved names his titles of the
    // unit he left too, which are that unit's to claim.
    QString sql = QStringLiteral(
        "SELECT CARNUMMAT, CARTIPPAG, CARDATVEN FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? "
        "AND (CARDATPAG IS NULL OR CARDATPAG < ?)");
    if (tipos == TiposDaCarta::Geral)
        sql += QStringLiteral(" AND CARTIPPAG <> 'D'");
    else
        sql += tipos == TiposDaCarta::Mensalidades ? QStringLiteral(" AND CARTIPPAG = 'P'")
                                                   : QStringLiteral(" AND CARTIPPAG = 'M'");
    // The order is used later: grouping keeps it, so a student's titles arrive by type and, within
    // a type, from the oldest due date on.
    sql += QStringLiteral(" ORDER BY CARNUMMAT, CARTIPPAG, CARDATVEN");
    return listas::consulta(sql, {unidade, ano.trimmed(), QDate(1900, 1, 1)});
}

// Lists the overdue months with their type label, separated by commas. A title due on hoje itself
// is not overdue: with hoje at 10 March, one due 10 February is listed and one due 10 March is
// not. The result is empty when nothing is overdue.
QString mesesEmAtraso(const Linhas& titulos, const QDate& hoje)
{
    QString texto, rotulo;
    for (const Linha& t : titulos) {
        const QDate vencimento = t.value(QStringLiteral("CARDATVEN")).toDate();
        if (!vencimento.isValid() || vencimento >= hoje)
            continue;
        // The previous label is handed back in, so the result can depend on the order of the
        // titles. The local variable texto hides the function of that name, hence the listas::
        // prefix.
        rotulo = listas::rotuloDoTipo(listas::texto(t, "CARTIPPAG"), rotulo);
        texto += ui::nomeDoMes(vencimento.month()) + QLatin1Char(' ') + rotulo + QLatin1Char(',');
    }
    // Removes the last comma; on an empty string chop does nothing.
    texto.chop(1);
    return texto;
}

namespace {

// Names the level inside a sentence of the letter, which is why each result has a space at both
// ends. A code that fits none of the tests gives the last phrase.
QString fraseDaCarta(const QString& serie)
{
    static const QStringList infantil{"M1", "M2", "J1", "J2", "PP"};
    if (infantil.contains(serie))
        return QStringLiteral(" da Educação Infantil ");
    // Matches 1S to 8S, so 5S qualifies. The length is tested first because at() needs a valid
    // index.
    if (serie.size() == 2 && serie.at(1) == QLatin1Char('S') && serie.at(0) >= QLatin1Char('1')
        && serie.at(0) <= QLatin1Char('8'))
        return QStringLiteral(" do Ensino Fundamental ");
    if (serie == QLatin1String("1C") || serie == QLatin1String("2C") || serie == QLatin1String("3C"))
        return QStringLiteral(" do Ensino Médio ");
    return QStringLiteral(" indefinido ");
}

}  // namespace

// Writes a letter for the students whose titles are overdue, in the order of alunos. The date
// printed at the top (emissao) and the one that decides what is overdue (hoje) are separate
// arguments. The job is not closed here; that is left to the caller.
void imprimeCartas(matricial::Trabalho& t, const Linhas& alunos, const Linhas& titulos, const QString& ano,
                   const QString& captionDaUnidade, const QDate& emissao, const QDate& comparecimento,
                   const QDate& hoje)
{
    // Grouping once avoids searching all the titles for every student. Appending keeps the order
    // of the query within each student.
    QHash<QString, Linhas> porAluno;
    for (const Linha& l : titulos)
        porAluno[listas::texto(l, "CARNUMMAT")].append(l);
    int cartasNaPagina = 0;
    // This holds two different things in turn: the first row of the letter about to be written,
    // and after it is written, the row where it ended. The code at the top of the loop turns the
    // second into the first.
    int inicio = 2;
    bool primeira = true;
    for (const Linha& a : alunos) {
        const Linhas doAluno = porAluno.value(listas::texto(a, "HISNUMMAT"));
        if (doAluno.isEmpty() || !(doAluno.first().value(QStringLiteral("CARDATVEN")).toDate() < hoje))
            continue;
        // The months owed flow over as many lines as they need; what follows
        // them moves down, and a letter that would pass the page starts the next.
        const QString meses = QStringLiteral("- ") + mesesEmAtraso(doAluno, hoje);
        // The template reserves two rows for the months, so only lines beyond the second push the
        // rest down: five lines give 3, one line gives 0. The width is one less than the page
        // because the text starts at column 2.
        const int descida = std::max(0, int(matricial::linhasDoTexto(meses, t.formato().colunas - 1).size()) - 2);
        // On a 66-line page a first letter without extra lines runs from row 2 to 29. The second
        // would end at 29 + 4 + 27 = 60, so the two letters together can take up to 6 extra lines
        // before the second moves to a new page. The very first letter skips this test, as its
        // page is already open.
        if (cartasNaPagina == 2 || (!primeira && inicio + 4 + 27 + descida > t.formato().linhas)) {
            t.novaPagina();
            cartasNaPagina = 0;
            inicio = 2;
        } else if (!primeira) {
            // The separator goes two rows below the last letter and the next one starts two rows
            // below that: ending at 29 puts the line on 31 and the start on 33.
            t.imp(inicio + 2, 2, QString(78, QLatin1Char('=')));
            inicio += 4;
        }
        primeira = false;
        int L = inicio;
        t.imp(L, 2, QString(11, QLatin1Char(' ')) + captionDaUnidade);
        t.imp(L + 2, 2, QString(45, QLatin1Char(' ')) + linhaDeDataDoImpresso(emissao));
        t.imp(L + 4, 2, QStringLiteral("Senhores Pais,"));
        t.imp(L + 6, 2, QStringLiteral("     Na economia atual percebemos que a instituição educacional é, geralmente,"));
        t.imp(L + 7, 2, QStringLiteral("o primeiro alvo da inadimplência."));
        t.imp(L + 8, 2, QStringLiteral("     Contudo, vale lembrar que é através das mensalidades que podemos dar "));
        t.imp(L + 9, 2, QStringLiteral("seqüência nos projetos previstos para o bom andamento da instituição e assim"));
        t.imp(L + 10, 2, QStringLiteral("continuar atendendo nossos alunos com a mesma qualidade."));
        t.imp(L + 11, 2, QStringLiteral("     Em nossos registros não consta(m) o(s) pagamento(s)da(s) mensalidade(s)"));
        imprimeAlunoDaCarta(t, L + 12, listas::texto(a, "ALUNOMALU"), listas::texto(a, "HISNUMMAT"),
                            listas::texto(a, "CLADESSER"), listas::texto(a, "HISTIPTUR"),
                            fraseDaCarta(listas::texto(a, "HISNUMSER")));
        t.imp(L + 14, 2, ano + QStringLiteral(", referente ") + QStringLiteral("ao (s) mês(meses) abaixo:"));
        t.impEmLinhas(L + 16, 2, meses);
        // Shifting L once moves every row after the months, so the offsets below remain those of
        // the plain template.
        L += descida;
        t.imp(L + 18, 2, QStringLiteral("     Pedimos aos senhores que compareçam na secretaria da Escola até o dia "));
        t.imp(L + 19, 2, ui::dataBR(comparecimento)
                             + QStringLiteral(". Após essa data o colégio tomará as providências cabiveis."));
        t.imp(L + 21, 2, QStringLiteral("     Caso o pagamento já tenha sido efetuado, pedimos a gentileza de nos"));
        t.imp(L + 22, 2, QStringLiteral("enviar o comprovante para regularizarmos nossos arquivos contábeis."));
        t.imp(L + 23, 2, QStringLiteral("     Contamos desde já com sua colaboração."));
        t.imp(L + 26, 2, QStringLiteral("                                                               Atenciosamente,"));
        t.imp(L + 27, 2, QStringLiteral("                                                                    A Direção."));
        // L already includes the shift, so this is the true last row, which the page test of the
        // next letter relies on.
        inicio = L + 27;
        ++cartasNaPagina;
    }
}

}  // namespace bolsa
