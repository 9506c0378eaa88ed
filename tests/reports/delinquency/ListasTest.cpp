/*
 * Checks the printed lists of overdue titles and their export to text, character by character,
 * without opening a window. Small helpers build the rows, the header and an open print job from
 * fixed dates in 2011, so the expected lines do not move with the clock. Each test passes them to
 * a print function and reads the job back by page and line, both counted from 1. Some tests pin
 * down one layout, others run the same rows through six combinations of layout and order to look
 * for cut or overflowing text. The last two cover the exported bytes and a failed write.
 */
#include "BancoDeInadimplencia.h"
#include "platform/textprint/Trabalho.h"
#include "reports/delinquency/ListasDeAtrasados.h"
#include "support/PastaTemporaria.h"
#include "support/TextosLargos.h"

#include <functional>
#include <gtest/gtest.h>

using namespace inadimplencia;

namespace {

Linha titulo(const QString& rgm, const QString& paga, const QString& responsavel, const QString& aluno,
             const QString& telefone, const QString& serie, const QString& turma, const QDate& vencimento,
             const QVariant& valor, const QString& parcela = QStringLiteral("01"))
{
    // The name goes under the mother's key when paga is "M" and under the father's otherwise; the
    // other key is absent. Each row also gets a fixed CLAVALIND of 350,50, which matters when the
    // title has no value of its own.
    return Linha{{"CARNUMMAT", rgm},  {"ALUMAERES", paga},    {paga == "M" ? "RESNOMMAE" : "RESNOMPAI", responsavel},
                 {"ALUNOMALU", aluno}, {"RESNUMTEL", telefone}, {"HISNUMSER", serie},
                 {"HISTIPTUR", turma}, {"CARDATVEN", vencimento}, {"CARVALCAR", valor},
                 {"CLAVALIND", 350.5}, {"CARNUMPAR", parcela},  {"CARTIPPAG", "P"}, {"ALUNUM9S", "N"}};
}

CabecalhoDaLista cabecalho(LayoutDaLista layout)
{
    CabecalhoDaLista c;
    c.escola = QStringLiteral("COLEGIO MODELO");
    c.emissao = QDateTime(QDate(2011, 6, 15), QTime(10, 30));
    c.inicio = QDate(2011, 1, 1);
    c.fim = QDate(2011, 12, 31);
    // The columns depend on the layout, so the header has to be made for the same layout that is
    // then printed.
    c.colunas = colunasDoLayout(layout);
    return c;
}

matricial::Trabalho novoTrabalho(const matricial::Formato& formato = matricial::formato66x80())
{
    matricial::Trabalho t(formato);
    // The job is handed over already open, ready for the print functions to write on.
    t.abre();
    return t;
}

// The spacing in these lines is part of what is checked, since they are compared whole. The digit
// in each name is its line on the page.
const QString kLinha2 = QStringLiteral(" COLEGIO MODELO                                                      PAG.: 1");
const QString kLinha4 = QStringLiteral(" RELACAO DE INADIMPLENCIA - TELEFONES       DATA DE EMISSAO: 15/06/2011 10:30");
const QString kLinha5 = QStringLiteral(" VENCIMENTO INICIAL: 01/01/2011  VENCIMENTO FINAL: 31/12/2011");

TEST(ListaDeTelefones, PageMatchesTheGolden)
{
    const Linhas linhas{
        titulo("00010", "P", "PAI UM", "ANA", "1111-1111", "1S", "A", QDate(2011, 1, 10), 100.0),
        titulo("00010", "P", "PAI UM", "ANA", "1111-1111", "1S", "A", QDate(2011, 2, 10), 0.0),
        titulo("00020", "M", "MAE DOIS", "BIA", "2222-2222", "2S", "B", QDate(2011, 1, 10), 1234.5),
    };
    matricial::Trabalho t = novoTrabalho();
    const double total = imprimeLista(t, cabecalho(LayoutDaLista::Telefones), LayoutDaLista::Telefones, linhas);
    // The second title has the value 0 and counts with its CLAVALIND instead: 100,00 + 350,50 +
    // 1.234,50 = 1.685,00.
    EXPECT_DOUBLE_EQ(total, 1685.0);
    ASSERT_EQ(t.paginas(), 1);
    // The second row of the same student shows only class, date and value. RGM, names and phone
    // are printed once, where the student begins.
    EXPECT_EQ(t.linhasDaPagina(1),
              pagina({QString(), kLinha2, QString(), kLinha4, kLinha5, QString(),
                      " RGM   NOME RESP         NOME ALUNO           VENCIMENTO      VALOR  TELEFONE", QString(),
                      " 00010 PAI UM            ANA                1SA 10/01/2011   100,00  1111-1111",
                      "                                            1SA 10/02/2011   350,50",
                      " 00020 MAE DOIS          BIA                2SB 10/01/2011 1.234,50  2222-2222", QString(),
                      "                                                             Total: 1.685,00"}));
}

using Impressao = std::pair<const char*, std::function<void(matricial::Trabalho&)>>;

// The same rows printed in each layout and order of the overdue lists.
QList<Impressao> emCadaLeiaute(const Linhas& linhas, const std::function<CabecalhoDaLista(LayoutDaLista)>& cabecalhoDo,
                               const QDate& hoje)
{
    auto lista = [=](LayoutDaLista layout) {
        // The copies matter: the functions are returned and run after emCadaLeiaute has ended, so
        // they must own their rows and their header maker.
        return [=](matricial::Trabalho& t) { imprimeLista(t, cabecalhoDo(layout), layout, linhas); };
    };
    auto corrigida = [=](OrdemCorrigida ordem) {
        return [=](matricial::Trabalho& t) {
            imprimeListaCorrigida(t, cabecalhoDo(LayoutDaLista::Parcelas), ordem, linhas, hoje);
        };
    };
    return {{"telefones", lista(LayoutDaLista::Telefones)},
            {"por aluno", lista(LayoutDaLista::TelefonesAluno)},
            {"parcelas", lista(LayoutDaLista::Parcelas)},
            {"enderecos", lista(LayoutDaLista::Enderecos)},
            {"corrigida por responsável", corrigida(OrdemCorrigida::Responsavel)},
            {"corrigida por vencimento", corrigida(OrdemCorrigida::Vencimento)}};
}

// A phone of the full width of its column prints whole in every layout
// (condensed past the right edge), never dropped.
TEST(ListaDeTelefones, TelefoneLongoSaiInteiroEmTodosOsLeiautes)
{
    const QString fone = QStringLiteral("(11) 5555-1000");
    const Linhas linhas{titulo("00010", "P", "PAI UM", "ANA", fone, "1S", "A", QDate(2011, 1, 10), 100.0)};
    for (const auto& [oque, imprime] : emCadaLeiaute(linhas, cabecalho, QDate(2011, 6, 15))) {
        matricial::Trabalho t = novoTrabalho();
        imprime(t);
        // The job keeps a record of texts that did not fit. An empty record covers every layout,
        // including the one that has no phone column.
        EXPECT_TRUE(t.transbordos().isEmpty()) << oque << ": " << t.descricaoDosTransbordos().join('\n').toStdString();
        // The address layout ends with the address and not with the phone, so it is left out of
        // this check.
        if (QString(oque) != QLatin1String("enderecos"))
            EXPECT_TRUE(t.linha(1, 9).endsWith(fone)) << oque << ": " << t.linha(1, 9).toStdString();
    }
}

// Fees in the millions and a school name of 60: in every layout each value
// and the total print whole, clear of the due date and within the page.
TEST(ListaDeTelefones, ValoresDeMilhoesSaemInteirosEmTodosOsLeiautes)
{
    Linhas linhas;
    // Ten different months, so in due date order each fee is a group of its own, with a subtotal
    // equal to one fee. Together they make 12.750.000,00.
    for (int mes = 1; mes <= 10; ++mes)
        linhas << titulo("00010", "P", "PAI UM", "ANA", "(11) 5555-1000", "1S", "A", QDate(2011, mes, 10), 1275000.0,
                         QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')));
    const QString escola = largos::texto(60, QStringLiteral("COLÉGIO "));
    auto comEscola = [&](LayoutDaLista layout) {
        CabecalhoDaLista c = cabecalho(layout);
        c.escola = escola;
        return c;
    };
    for (const auto& [oque, imprime] : emCadaLeiaute(linhas, comEscola, QDate(2011, 1, 10))) {
        SCOPED_TRACE(oque);
        matricial::Trabalho t = novoTrabalho();
        imprime(t);
        // The page number shares its line with the school name, so even a name of 60 characters
        // must leave room for it.
        QStringList textos{escola + " PAG.: 1"};
        // The family order prints values corrected to the day (its own tests).
        if (QByteArray(oque) == "corrigida por responsável")
            textos << "Qtd: 10 Total:";
        else
            textos << "1.275.000,00" << "Total: 12.750.000,00";
        if (QByteArray(oque) == "corrigida por vencimento")
            textos << "Subtotal: 1.275.000,00";
        // The result is compared with an empty list, so a failure shows the texts themselves and
        // not just a false.
        EXPECT_EQ(largos::faltas(t, textos), QStringList());
    }
}

// A list of n titles of one student, each of 10,00.
Linhas umAluno(int n)
{
    Linhas linhas;
    // All rows share student, date and value, so the total is simply ten times the number of rows.
    for (int i = 0; i < n; ++i)
        linhas << titulo("00010", "P", "PAI UM", "ANA", "1111", "1S", "A", QDate(2011, 1, 10), 10.0);
    return linhas;
}

TEST(ListaDeTelefones, PageBreaksAfterLine57AndTheStudentIsNotNamedAgain)
{
    struct Caso {
        QString serie;
        int porPagina;
        int primeiraLinha;
    };
    for (const Caso& caso : {Caso{"", 49, 9}, Caso{"1S", 48, 10}}) {
        SCOPED_TRACE(caso.serie.toStdString());
        CabecalhoDaLista c = cabecalho(LayoutDaLista::Telefones);
        c.serie = caso.serie;
        matricial::Trabalho t = novoTrabalho();
        // One row more than fits, so page 2 holds a single row followed by the total.
        imprimeLista(t, c, LayoutDaLista::Telefones, umAluno(caso.porPagina + 1));
        ASSERT_EQ(t.paginas(), 2);
        EXPECT_TRUE(t.linha(1, caso.primeiraLinha).startsWith(" 00010"));
        EXPECT_TRUE(t.linha(1, 57).contains("10/01/2011"));
        EXPECT_EQ(t.linha(1, 58), "");
        EXPECT_TRUE(t.linha(2, 2).endsWith("PAG.: 2"));
        EXPECT_EQ(t.linha(2, caso.primeiraLinha),
                  "                                            1SA 10/01/2011    10,00");
        // 50 rows give 500,00 and 49 give 490,00. Both stay below a thousand, so this simple text
        // needs no thousands separator.
        EXPECT_EQ(t.linha(2, caso.primeiraLinha + 2).trimmed(),
                  "Total: " + QString::number(10 * (caso.porPagina + 1)) + ",00");
    }
}

TEST(ListaDeTelefones, SeriesLineNamesYearOrSeriesAndTheLevel)
{
    CabecalhoDaLista c = cabecalho(LayoutDaLista::Telefones);
    c.serie = QStringLiteral("1S");
    c.turma = QStringLiteral("A");
    // With this flag on, the student's ALUNUM9S picks the wording: "N" gives "1a. Serie" and "S"
    // gives "1o. Ano" for the same code 1S.
    c.anoPeloAluno = true;
    Linhas linhas = umAluno(1);
    matricial::Trabalho t = novoTrabalho();
    imprimeLista(t, c, LayoutDaLista::Telefones, linhas);
    EXPECT_EQ(t.linha(1, 6), " SERIE: 1a. Serie  TURMA: A  -  ENSINO FUNDAMENTAL");
    EXPECT_TRUE(t.linha(1, 8).startsWith(" RGM"));
    linhas[0]["ALUNUM9S"] = "S";
    matricial::Trabalho t2 = novoTrabalho();
    imprimeLista(t2, c, LayoutDaLista::Telefones, linhas);
    EXPECT_EQ(t2.linha(1, 6), " SERIE: 1o. Ano    TURMA: A  -  ENSINO FUNDAMENTAL");

    // N1 and J1 lead to the same level but to different spellings, one with accents and one
    // without. Both are compared exactly.
    const QList<std::pair<QString, QString>> niveis{{"N1", "  -  EDUCAÇÃO INFANTIL"}, {"2E", "  -  CURSO NORMAL"},
                                                    {"9S", "  -  ENSINO FUNDAMENTAL"}, {"3C", "  -  ENSINO MEDIO"},
                                                    {"J1", "  -  EDUCACAO INFANTIL"}};
    for (const auto& [serie, nivel] : niveis)
        EXPECT_EQ(nivelDoCabecalho(serie), nivel) << serie.toStdString();
}

// The class of the title's school year, whatever calendar year it falls due
// in: the fee of 2011 due in January 2012 names his class of 2011.
TEST(ListaComClasseDoAno, ClassOfTheTitlesSchoolYearOrStars)
{
    Linhas linhas{titulo("00010", "P", "PAI", "ANA", "1111-1111", "1S", "A", QDate(2012, 1, 10), 100.0),
                  titulo("00010", "P", "PAI", "ANA", "1111-1111", "1S", "A", QDate(2011, 1, 10), 100.0)};
    // The school year of each row is set apart from its due date: the first is due in 2012 but
    // belongs to 2011, the second is due in 2011 but belongs to 2008.
    linhas[0].insert(QStringLiteral("CARANOLET"), QStringLiteral("2011"));
    linhas[1].insert(QStringLiteral("CARANOLET"), QStringLiteral("2008"));
    CabecalhoDaLista c = cabecalho(LayoutDaLista::TelefonesAluno);
    c.banco = QStringLiteral("Bradesco");
    matricial::Trabalho t = novoTrabalho();
    // This function replaces the class stored in the row. It is asked for the title's school year,
    // so the first row prints 2SA and not its own 1SA; the second gets an empty answer and prints
    // two stars.
    imprimeLista(t, c, LayoutDaLista::TelefonesAluno, linhas, [](int ano, const QString& rgm) {
        return ano == 2011 && rgm == "00010" ? QStringLiteral("2SA") : QString();
    });
    // The bank is added at the end of the line that holds the period.
    EXPECT_TRUE(t.linha(1, 5).endsWith("   Bradesco"));
    EXPECT_EQ(t.linha(1, 7), " RGM   NOME ALUNO                             VENCIMENTO      VALOR  TELEFONE");
    EXPECT_EQ(t.linha(1, 9), " 00010 ANA                                  2SA 10/01/2012   100,00  1111-1111");
    EXPECT_EQ(t.linha(1, 10), "                                            **  10/01/2011   100,00");
}

TEST(ListaPorParcela, ParcelAndFifteenCharactersOfTheName)
{
    const Linhas linhas{titulo("00010", "P", "PAI UM", "ANA MARIA DA SILVA", "1111-1111", "1S", "A",
                               QDate(2011, 1, 10), 100.0, "01")};
    matricial::Trabalho t = novoTrabalho();
    imprimeLista(t, cabecalho(LayoutDaLista::Parcelas), LayoutDaLista::Parcelas, linhas);
    EXPECT_EQ(t.linha(1, 7), " RGM   NOME RESP         NOME ALUNO  PARC     VENCIMENTO      VALOR  TELEFONE");
    // The instalment begins right after the fourteenth character of the name, with no space
    // between: "ANA MARIA DA S" is followed by "01".
    EXPECT_EQ(t.linha(1, 9), " 00010 PAI UM            ANA MARIA DA S01     10/01/2011     100,00  1111-1111");
}

TEST(ListaDeEnderecos, AddressJoinedByDashesOn132Columns)
{
    Linha l = titulo("00010", "P", "PAI UM", "ANA", "1111-1111", "1S", "A", QDate(2011, 1, 10), 100.0);
    l.insert("RESDESEND", "RUA A, 10");
    // An empty part keeps its dash, so the street and the city end up with two dashes between
    // them.
    l.insert("RESDESBAI", "");
    l.insert("RESDESCID", "SAO PAULO");
    l.insert("RESNUMCEP", "01000000");
    // With the address the row runs past 80 columns, so this job uses the wide landscape format.
    matricial::Trabalho t = novoTrabalho(matricial::formato66x132Paisagem());
    imprimeLista(t, cabecalho(LayoutDaLista::Enderecos), LayoutDaLista::Enderecos, {l});
    EXPECT_TRUE(t.linha(1, 7).endsWith("VALOR  ENDERECO"));
    EXPECT_EQ(t.linha(1, 9),
              " 00010 PAI UM            ANA                1SA 10/01/2011   100,00  RUA A, 10--SAO PAULO-01000000");
}

TEST(ListaCorrigida, FamilyOrderPrintsCorrectedValuesCountAndTotal)
{
    const QDate hoje(2011, 6, 15);
    Linha a = titulo("00010", "P", "PAI UM", "ANA", "1111", "1S", "A", QDate(2011, 6, 5), 100.0, "06");
    Linha b = titulo("00010", "P", "PAI UM", "ANA", "1111", "1S", "A", QDate(2011, 6, 20), 100.0, "07");
    // An event title prints its kind together with the event number, here "E3", while a plain fee
    // prints only "P".
    b["CARTIPPAG"] = "E";
    b["CARCODEVE"] = 3;
    matricial::Trabalho t = novoTrabalho();
    CabecalhoDaLista c = cabecalho(LayoutDaLista::Parcelas);
    // The corrected lists have column titles that depend on the order, so the ones set for the
    // layout are replaced.
    c.colunas = colunasCorrigidas(OrdemCorrigida::Responsavel);
    imprimeListaCorrigida(t, c, OrdemCorrigida::Responsavel, {a, b}, hoje);
    // The expected values fit 2% plus 0,1% per day late: ten days give 103,00. The next title is
    // not due yet and shows 102,00.
    EXPECT_EQ(t.linha(1, 9), " 00010 PAI UM            ANA           06 P   05/06/2011     103,00  1111");
    EXPECT_EQ(t.linha(1, 10), "                                       07 E3  20/06/2011     102,00");
    // The total adds the corrected values, 103,00 + 102,00, and not the face values.
    EXPECT_EQ(t.linha(1, 12), "                                         Qtd: 2              Total: 205,00");
}

TEST(ListaCorrigida, DateOrderAddsFaceValuesPerDate)
{
    const QDate hoje(2011, 6, 15);
    // The rows come sorted by due date. A new date closes the group with its subtotal, and the
    // next group names its student again even if he was printed before.
    const Linhas linhas{titulo("00010", "P", "PAI UM", "ANA", "1111", "1S", "A", QDate(2011, 6, 5), 100.0, "06"),
                        titulo("00020", "M", "MAE", "BIA", "2222", "1S", "A", QDate(2011, 6, 5), 50.0, "06"),
                        titulo("00010", "P", "PAI UM", "ANA", "1111", "1S", "A", QDate(2011, 6, 10), 100.0, "07")};
    matricial::Trabalho t = novoTrabalho();
    CabecalhoDaLista c = cabecalho(LayoutDaLista::Parcelas);
    c.colunas = colunasCorrigidas(OrdemCorrigida::Vencimento);
    imprimeListaCorrigida(t, c, OrdemCorrigida::Vencimento, linhas, hoje);
    EXPECT_EQ(t.linha(1, 7), " vencto       NOME RESP        NOME ALUNO    PARC    rgm      VALOR  TELEFONE");
    EXPECT_EQ(t.linha(1, 9), " 05/06/2011  PAI UM            ANA           06 P   00010    103,00  1111");
    EXPECT_EQ(t.linha(1, 10), "             MAE               BIA           06 P   00020     51,50  2222");
    // Rows show corrected values, 103,00 and 51,50, but the subtotal adds the face values 100,00 +
    // 50,00. The final total does the same: 150,00 + 100,00 = 250,00.
    EXPECT_EQ(t.linha(1, 11), "                                                           Subtotal: 150,00");
    EXPECT_EQ(t.linha(1, 13), " 10/06/2011  PAI UM            ANA           07 P   00010    102,50  1111");
    EXPECT_EQ(t.linha(1, 14), "                                                           Subtotal: 100,00");
    EXPECT_EQ(t.linha(1, 16), "                                                             Total: 250,00");
}

TEST(ExportacaoDeAtrasados, FileMatchesTheGoldenBytes)
{
    PastaTemporaria pasta;
    Linha l{{"CARNUMMAT", "00010"},    {"RESNOMPAI", "JOÃO"},    {"RESNOMMAE", "MARIA"},
            {"ALUNOMALU", "ANA"},      {"CARTIPPAG", "P"},       {"CARDATVEN", QDate(2011, 1, 10)},
            {"CLAVALIND", 350.5},      {"CARVALCAR", 315.45},    {"CARPERDES", 10.0},
            {"CARNUMPAR", "01"},       {"RESNUMTEL", "1111-1111"}};
    Linha nulo = l;
    // A variant that has a type but no value stands for a database NULL. It must come out as an
    // empty field and not as 0, with its semicolon kept so that the columns stay in place.
    nulo["CARVALCAR"] = QVariant(QMetaType(QMetaType::Double));
    nulo["RESNOMPAI"] = QVariant(QMetaType(QMetaType::QString));
    QStringList vistos;
    QString erro;
    // The last argument is called for each row written, which lets the caller act on the exported
    // titles. The list of seen rows proves it ran twice.
    ASSERT_TRUE(gravaExportacao(pasta.arquivo("relcarina.txt"), {l, nulo}, &erro,
                                [&vistos](const Linha& x) { vistos << x.value("CARNUMMAT").toString(); }));
    // The file uses one byte per letter: "Ã" is C3 alone, where UTF-8 would need two bytes.
    // Numbers take a decimal comma without padding zeros, and lines end in CR LF.
    QByteArray esperado =
        "RGM ; NOME DO pai ; nome da mae ; nome do aluno ; Tipo de pagto ;data de vecto ; valor do bruto ; valor "
        "carne  ; desconto ; parcela ; fone \r\n"
        "00010;JO\xC3O;MARIA;ANA;P;10/01/2011;350,5;315,45;10;01;1111-1111\r\n"
        "00010;;MARIA;ANA;P;10/01/2011;350,5;;10;01;1111-1111\r\n";
    EXPECT_EQ(pasta.le("relcarina.txt"), esperado);
    EXPECT_EQ(vistos.size(), 2);
}

TEST(ExportacaoDeAtrasados, AFileThatCannotBeWrittenIsReported)
{
    QString erro;
    // The folder does not exist, so the file cannot be opened. The call must answer false and fill
    // in the error text even with no rows to write.
    EXPECT_FALSE(gravaExportacao(QStringLiteral("/nonexistent-folder/relcarina.txt"), {}, &erro));
    EXPECT_FALSE(erro.isEmpty());
}

}  // namespace
