/*
 * Checks the label jobs of the school lists: which family, payer or student gets a label, what
 * each of its lines says, and where it lands on the sheet. The fixture stores two families of two
 * children each, one child being transferred, and the query tests compare the returned labels in
 * order, often after changing rows with executa and asking again, so the order of updates and
 * queries inside a test matters. Layout tests pass a ready list to montaEtiquetas and measure the
 * built document. The pedagogical labels go to a text printer job, and one test drives a window
 * through its buttons.
 */
#include "platform/report/Documento.h"
#include "BancoDeListas.h"
#include "reports/lists/Etiquetas.h"
#include "reports/lists/TRel_Etiq_Res1_Unit.h"
#include "platform/report/Captura.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "support/Janelas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace etiquetas;

namespace {

// Makes rows with only a series code and a class letter, so linhaDeSeries can be tested without a
// database.
listas::Linhas series(const QList<std::pair<const char*, const char*>>& s)
{
    listas::Linhas l;
    for (const auto& [serie, turma] : s)
        l.append({{"HISNUMSER", serie}, {"HISTIPTUR", turma}});
    return l;
}

// Family 00010 has ANA and BIA with different payer codes (P and M), so the name on a label shows
// which child decided it. Family 00020 has CAIO, enrolled, and DANI, whose enrolment has type T
// for transferred.
class Etiquetas : public BancoDeListas {
protected:
    void SetUp() override
    {
        BancoDeListas::SetUp();
        // The number after the series name ranks it: M2 is 0, 1S is 1, 3S is 3 and 3C is 9. BIA
        // therefore outranks ANA in family 00010, and DANI outranks CAIO in 00020.
        classe(QStringLiteral("1S"), QStringLiteral("1a SERIE"), 1, 500);
        classe(QStringLiteral("3S"), QStringLiteral("3a SERIE"), 3, 500, {{"CLADESSER2", "4º ANO"}});
        classe(QStringLiteral("3C"), QStringLiteral("3a COLEGIAL"), 9, 700);
        classe(QStringLiteral("M2"), QStringLiteral("MATERNAL 2"), 0, 400);
        familia(QStringLiteral("00010"), {{"RESNOMPAI", "JOAO"}, {"RESNOMMAE", "MARIA"}, {"RESDESEND", "RUA A, 1"},
                                          {"RESDESCID", "SAO PAULO"}, {"RESNUMCEP", "01000000"}, {"RESDESBAI", "CENTRO"},
                                          {"RESDESUFE", "SP"}, {"RESCIDCOM", "SANTOS"}, {"RESNOMTER", "AVO"}});
        familia(QStringLiteral("00020"), {{"RESNOMPAI", "PEDRO"}, {"RESNOMMAE", "RITA"}, {"RESDESEND", "RUA B, 2"},
                                          {"RESDESCID", "OSASCO"}, {"RESNUMCEP", "06000000"}});
        aluno("00001", "ANA", "00010", "1S", "A", {{"ALUMAERES", "P"}, {"ALUDATNAS", QDate(2018, 1, 1)}});
        aluno("00002", "BIA", "00010", "3C", "B", {{"ALUMAERES", "M"}, {"ALUDATNAS", QDate(2010, 1, 1)}});
        aluno("00003", "CAIO", "00020", "M2", "B", {{"ALUMAERES", "P"}, {"ALUDATNAS", QDate(2021, 1, 1)}});
        // DANI carries the nine-year flag ALUNUM9S and has no transfer date. Tests below rely on
        // both, and one of them sets the date itself.
        aluno("00004", "DANI", "00020", "3S", "A", {{"HISTIPMAT", "T"}, {"ALUNUM9S", "S"}, {"ALUDATNAS", QDate(2016, 1, 1)}});
    }
};

}  // namespace

// Codes M2, J1 and J2 are printed as Infantil 2, 3 and 4 followed by the class, ordinary codes are
// printed as they are, and N1 and PP are left out.
TEST(LinhaDeSeries, ComoAFamiliaApareceNaEtiqueta)
{
    EXPECT_EQ(linhaDeSeries(series({{"1S", "A"}, {"3C", "B"}})), QStringLiteral("1SA,3CB"));
    EXPECT_EQ(linhaDeSeries(series({{"M2", "B"}})), QStringLiteral("Infantil 2B"));
    EXPECT_EQ(linhaDeSeries(series({{"J1", "A"}, {"J2", "C"}})), QStringLiteral("Infantil 3A,Infantil 4C"));
    EXPECT_EQ(linhaDeSeries(series({{"N1", "A"}})), QString());
    // A series left out takes its comma with it: PP A followed by 2S A gives "2SA", not ",2SA".
    EXPECT_EQ(linhaDeSeries(series({{"PP", "A"}, {"2S", "A"}})), QStringLiteral("2SA"));
}

TEST_F(Etiquetas, UmaEtiquetaPorFamiliaSemTransferidos)
{
    const auto e = etiquetasPorFamilia(QStringLiteral("01"), QStringLiteral("2026"));
    ASSERT_TRUE(e);
    ASSERT_EQ(e->size(), 2);
    // The child in the highest series code has the mother as payer.
    EXPECT_EQ(e->at(0), (Etiqueta{"MARIA", "1SA,3CB", "RUA A, 1", "SAO PAULO - 01000000", ""}));
    // DANI's 3S A is missing from the series text because transferred children are not counted, so
    // CAIO's M2 B stands alone and his payer code P gives the father.
    EXPECT_EQ(e->at(1), (Etiqueta{"PEDRO", "Infantil 2B", "RUA B, 2", "OSASCO - 06000000", ""}));
    // Once CAIO is transferred too, family 00020 has no counted child left and loses its label,
    // leaving one.
    executa(QStringLiteral("UPDATE XOVDHIS SET HISTIPMAT = 'T' WHERE HISNUMMAT = '00003'"));
    EXPECT_EQ(etiquetasPorFamilia(QStringLiteral("01"), QStringLiteral("2026"))->size(), 1);
}

// Twelve labels show both ways of overflowing a column of ten: with one column the last two go to
// a second page, with three columns they go to the top of the second column of the same page.
TEST_F(Etiquetas, FolhaEmColunasDeCimaParaBaixo)
{
    QList<Etiqueta> lista;
    for (int i = 0; i < 12; ++i)
        lista.append({QStringLiteral("NOME %1").arg(i), QString(), QString(), QString()});
    for (int colunas : {1, 3}) {
        relatorio::Relatorio r;
        listas::montaEtiquetas(r, folhaDeFamilia(colunas), lista);
        const auto doc = r.monta();
        // Ten labels of 25.4 mm fill a column of the Letter sheet.
        ASSERT_EQ(doc.paginas.size(), colunas == 1 ? 2 : 1);
        // Items come in the order the labels were placed, so index 1 is the label below the first
        // and index 10 is the eleventh.
        const auto nomes = doc.paginas[0].doElemento(QStringLiteral("LINHA1"));
        ASSERT_EQ(nomes.size(), colunas == 1 ? 10 : 12);
        EXPECT_NEAR(nomes[0].area.left(), 8 + 1.1, 0.01);
        EXPECT_NEAR(nomes[0].area.top(), 14 + 1.6, 0.01);
        // Labels follow each other at 25.4 mm with no gap between them: the first name is at 15.6
        // mm and the second at 41.0 mm.
        EXPECT_NEAR(nomes[1].area.top(), 14 + 25.4 + 1.6, 0.01);
        EXPECT_EQ(nomes[0].fonte.pontos, 8);
        // The columns share 215.9 - 13 - 6 = 196.9 mm, the 6 being two gaps of 3 mm, so each is
        // 65.63 mm wide. Text in the second column starts at 8 + 65.63 + 3 + 1.1 = 77.73 mm.
        if (colunas == 3) {
            // Ten labels fill the first column; the eleventh opens the second.
            EXPECT_NEAR(nomes[10].area.left(), 8 + (215.9 - 13 - 6) / 3 + 3 + 1.1, 0.05);
            EXPECT_NEAR(nomes[10].area.top(), 14 + 1.6, 0.01);
        }
    }
}

// The rank of a series must be looked up in the child's own unit. If ANA's 1S took the rank 12 of
// unit 02 instead of 1, she would pass BIA's 9 and the label would go to JOAO instead of MARIA.
TEST_F(Etiquetas, ResponsavelPeloFilhoDaMaiorSerie)
{
    // The second unit places its 1S after every series of the first.
    classe(QStringLiteral("1S"), QStringLiteral("1a SERIE"), 12, 450, {{"CLANUMUNI", "02"}});
    // The empty strings and nullopt leave the remaining filters off, so both families come back.
    Filtros f{QStringLiteral("01"), QStringLiteral("2026"), QString(), QString(), std::nullopt};
    const auto e = etiquetasDeResponsaveis(f, 1);
    ASSERT_TRUE(e);
    ASSERT_EQ(e->size(), 2);
    EXPECT_EQ(e->at(0), (Etiqueta{"MARIA", "", "CENTRO -SP", "01000000"}));
    // Family 00020: the transferred child in 3S is the highest series; "P" gives the father.
    EXPECT_EQ(e->at(1).first(), QStringLiteral("PEDRO"));
    // Only ANA is in 1S, and her payer code P would give JOAO, yet the label below says MARIA. The
    // series filter chooses the families, while the payer still comes from the highest child, BIA
    // in 3C.
    f.serie = QStringLiteral("1S");
    const auto soAna = etiquetasDeResponsaveis(f, 6);
    ASSERT_EQ(soAna->size(), 1);
    EXPECT_EQ(soAna->at(0), (Etiqueta{"MARIA", "RUA A, 1", "CENTRO - 01000000", "SAO PAULO"}));
    // Without a payer code all four lines stay empty, even though the row has a father's name.
    const listas::Linha semResponsavel{{"ALUMAERES", ""}, {"RESNOMPAI", "X"}};
    EXPECT_EQ(etiquetaDoResponsavel(semResponsavel, 1), (Etiqueta{"", "", "", ""}));
    // Payer code C addresses the label to the student, with the series code and class on the
    // second line.
    const listas::Linha c{{"ALUMAERES", "C"}, {"ALUNOMALU", "ANA"}, {"HISNUMSER", "1S"}, {"HISTIPTUR", "A"}};
    EXPECT_EQ(etiquetaDoResponsavel(c, 1), (Etiqueta{"ANA", "1S A", "", ""}));
}

// A family's label is addressed by its child in the highest series, in any
// unit; between two children of one series, the lower RGM.
TEST_F(Etiquetas, ResponsavelPeloFilhoDaMaiorSerieEmQualquerUnidade)
{
    Filtros f{QStringLiteral("01"), QStringLiteral("2026"), QString(), QString(), std::nullopt};
    // EVA ties with BIA in 3C but has payer code T, so the name tells who won the tie: MARIA for
    // BIA, AVO for EVA.
    aluno("00005", "EVA", "00010", "3C", "A", {{"ALUMAERES", "T"}});
    // Queries again on each call and so sees the updates made in between. A failed or empty result
    // becomes an empty name, which fails the comparison instead of reading a missing first label.
    auto primeira = [&] {
        const auto e = etiquetasDeResponsaveis(f, 1);
        EXPECT_TRUE(e);
        return e && !e->isEmpty() ? e->first().first() : QString();
    };
    EXPECT_EQ(primeira(), QStringLiteral("MARIA"));  // BIA (00002) before EVA (00005), both in 3C
    executa(QStringLiteral("UPDATE XOVDHIS SET HISNUMSER = '1S' WHERE HISNUMMAT = '00002'"));
    EXPECT_EQ(primeira(), QStringLiteral("AVO"));  // EVA alone in 3C
    // A child of the family in the other unit, in a series placed after all.
    classe(QStringLiteral("1S"), QStringLiteral("1a SERIE"), 12, 450, {{"CLANUMUNI", "02"}});
    aluno("00006", "GIL", "00010", "1S", "A", {{"ALUNUMUNI", "02"}, {"HISNUMUNI", "02"}, {"ALUMAERES", "P"}});
    // GIL's rank of 12 beats EVA's 9 although the query asks for unit 01, and his code P names the
    // father.
    EXPECT_EQ(primeira(), QStringLiteral("JOAO"));
}

// The responsibles' labels of a unit read the enrolments of the families
// with a child in the unit, whatever unit those children are in, and no
// enrolment of another family.
TEST_F(Etiquetas, ResponsaveisLeemSoAsFamiliasDaUnidade)
{
    classe(QStringLiteral("1S"), QStringLiteral("1a SERIE"), 1, 450, {{"CLANUMUNI", "02"}});
    // GIL is in unit 02 but belongs to a family with children in unit 01, so his enrolment is part
    // of the baseline count.
    aluno("00006", "GIL", "00010", "1S", "A", {{"ALUNUMUNI", "02"}, {"HISNUMUNI", "02"}});
    const Filtros f{QStringLiteral("01"), QStringLiteral("2026"), QString(), QString(), std::nullopt};
    // registrosLidos is a running count, so the cost of one query is the difference taken around
    // it. The size check keeps a low count from passing when it comes from missing labels.
    auto matriculasLidas = [&] {
        const long long antes = registrosLidos("XOVDHIS");
        const auto e = etiquetasDeResponsaveis(f, 1);
        EXPECT_TRUE(e);
        EXPECT_EQ(e ? e->size() : 0, 2);
        return registrosLidos("XOVDHIS") - antes;
    };
    const long long lidas = matriculasLidas();
    for (int i = 0; i < 20; ++i) {
        // Zero-padded to five digits, the families get codes 00100 to 00119 and the students below
        // get 00200 to 00219, clear of the numbers already used.
        const QString codigo = QStringLiteral("%1").arg(100 + i, 5, 10, QLatin1Char('0'));
        familia(codigo, {{"RESNUMUNI", "02"}, {"RESNOMPAI", "OUTRO"}});
        aluno(QStringLiteral("%1").arg(200 + i, 5, 10, QLatin1Char('0')), QStringLiteral("OUTRO"), codigo, QStringLiteral("1S"),
              QStringLiteral("A"), {{"ALUNUMUNI", "02"}, {"HISNUMUNI", "02"}});
    }
    // The counts must be equal, not just close: the 20 added enrolments belong to families with no
    // child in unit 01, and a scan of the whole table would read them too.
    EXPECT_EQ(matriculasLidas(), lidas);
}

TEST_F(Etiquetas, RgmDigitadoViraCincoDigitos)
{
    // Digits are padded with zeros to five places. Text with a letter in it, or no text, becomes a
    // single space.
    EXPECT_EQ(caixaDeRgm(QStringLiteral("42")), QStringLiteral("00042"));
    EXPECT_EQ(caixaDeRgm(QStringLiteral("4a")), QStringLiteral(" "));
    EXPECT_EQ(caixaDeRgm(QString()), QStringLiteral(" "));
    relatorio::CapturaDeRelatorios captura;
    TRel_Etiq_Res1_Unit janela;
    auto* rgm = filho<QLineEdit>(&janela, QStringLiteral("ERGM"));
    rgm->setText(QStringLiteral("4"));
    // The search also rewrites the box with the padded number, so the 4 typed above reads 00004
    // before anything is printed.
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("CHECA")), Qt::LeftButton);
    EXPECT_EQ(rgm->text(), QStringLiteral("00004"));
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("PRINTER1")), Qt::LeftButton);
    ASSERT_EQ(captura.registros.size(), 1);
    const auto itens = captura.ultimo().documento.paginas[0].doElemento(QStringLiteral("LINHA2"));
    // A search by RGM finds DANI although the enrolment is transferred, and prints that one label
    // only.
    ASSERT_EQ(itens.size(), 1);
    // The text is the class's CLADESSER2, not its name "3a SERIE", because DANI's ALUNUM9S is "S".
    EXPECT_EQ(itens[0].texto, QStringLiteral("4º ANO A"));  // nine-year track
    EXPECT_TRUE(captura.ultimo().documento.paginas[0].doElemento(QStringLiteral("LINHA1"))[0].fonte.negrito);
}

TEST_F(Etiquetas, TransferidosDoAnoPelaDataDeTransferencia)
{
    Filtros f{QStringLiteral("01"), QStringLiteral("2026"), QString(), QString(), std::nullopt};
    EXPECT_TRUE(etiquetasDeTransferidos(f, false)->isEmpty());  // no transfer date
    executa(QStringLiteral("UPDATE XOVDHIS SET HISTRAN = ? WHERE HISNUMMAT = '00004'"), {QDate(2026, 5, 2)});
    const auto e = etiquetasDeTransferidos(f, false);
    ASSERT_EQ(e->size(), 1);
    EXPECT_EQ(e->at(0), (Etiqueta{"PEDRO", "DANI", "RUA B, 2", "OSASCO-06000000", ""}));
    // The enrolment still belongs to 2026, but a transfer dated 2025 takes it out: the year is
    // compared with the transfer date.
    executa(QStringLiteral("UPDATE XOVDHIS SET HISTRAN = ? WHERE HISNUMMAT = '00004'"), {QDate(2025, 5, 2)});
    EXPECT_TRUE(etiquetasDeTransferidos(f, false)->isEmpty());
    // With the flag set to true there are three labels, as many as the fixture has students whose
    // enrolment is not transferred.
    EXPECT_EQ(etiquetasDeTransferidos(f, true)->size(), 3);
    // Payer code T takes the address from the RESTER columns and runs the school year straight
    // onto the name, giving "AVO2026". PEDRO above, a father, gets no year.
    const listas::Linha t{{"ALUMAERES", "T"}, {"RESNOMTER", "AVO"}, {"HISANOLET", "2026"}, {"ALUNOMALU", "ANA"},
                          {"RESTEREND", "RUA T"}, {"RESTERBAIRRO", "B"}, {"RESTERCID", "C"}, {"RESTERUFE", "SP"},
                          {"RESTERCEP", "1"}};
    EXPECT_EQ(etiquetaDeTransferido(t), (Etiqueta{"AVO2026", "ANA", "RUA T", "B C-SP1", ""}));
}

TEST_F(Etiquetas, IrmaosNumaEtiquetaOsMaisNovosPrimeiro)
{
    // With ANA born in 2018, EVA in 2019 and FABI in 2020, the youngest-first order is the reverse
    // of the RGM order, so sorting by RGM would fail the test.
    aluno("00005", "EVA", "00010", "1S", "A", {{"ALUDATNAS", QDate(2019, 1, 1)}});
    aluno("00006", "FABI", "00010", "1S", "A", {{"ALUDATNAS", QDate(2020, 1, 1)}});
    SelecaoDeIrmaos s;
    s.unidade = QStringLiteral("01");
    s.ano = QStringLiteral("2026");
    s.geral = true;
    s.serie = QStringLiteral("1S");
    const auto e = etiquetasDeIrmaos(s);
    ASSERT_TRUE(e);
    ASSERT_EQ(e->size(), 1);  // three siblings selected in 1S, one label
    EXPECT_EQ(e->at(0), (Etiqueta{"FABI", "1a SERIE A", "EVA", "1a SERIE A", "ANA", "1a SERIE A"}));  // BIA left out
    // serie still holds 1S, yet BIA of 3C is selected below: with geral off the level decides and
    // the series is not applied. Each sibling takes two lines, and the unused pairs stay empty.
    s.geral = false;
    s.nivel = Nivel::Medio;
    const auto medio = etiquetasDeIrmaos(s);
    ASSERT_EQ(medio->size(), 1);
    EXPECT_EQ(medio->at(0), (Etiqueta{"BIA", "3a COLEGIAL B", "", "", "", ""}));
    s.nivel = Nivel::Nenhum;
    EXPECT_TRUE(etiquetasDeIrmaos(s)->isEmpty());
    // With the nine-year flag, code 3S and class A give "3º Ano A", and the series name X in the
    // row does not appear.
    const listas::Linha nove{{"ALUNUM9S", "S"}, {"HISNUMSER", "3S"}, {"HISTIPTUR", "A"}, {"CLADESSER", "X"}};
    EXPECT_EQ(serieDoIrmao(nove), QStringLiteral("3º Ano A"));
}

// The siblings' labels read the year's enrolments of the unit once: every
// enrolment row is read at most once for the whole job.
TEST_F(Etiquetas, IrmaosLeemAsMatriculasDoAnoUmaVez)
{
    aluno("00005", "EVA", "00010", "1S", "A", {{"ALUDATNAS", QDate(2019, 1, 1)}});
    const auto lidas = [&] { return registrosLidos("XOVDHIS"); };
    const long long matriculas = conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS"));
    // With no enrolments the limit checked at the end would be zero and would prove nothing.
    ASSERT_GT(matriculas, 0);
    SelecaoDeIrmaos s;
    s.unidade = QStringLiteral("01");
    s.ano = QStringLiteral("2026");
    s.geral = true;
    // Taken after the COUNT above, so rows read by that statement are not charged to the label
    // job.
    const long long antes = lidas();
    const auto e = etiquetasDeIrmaos(s);
    const long long depois = lidas();
    ASSERT_TRUE(e);
    // An empty result could meet the limit without doing the work.
    EXPECT_FALSE(e->isEmpty());
    EXPECT_LE(depois - antes, matriculas);
}

TEST(NiveisDosIrmaos, SeriesExcluidas)
{
    struct Caso {
        Nivel nivel;
        QStringList passam, naoPassam;
    };
    // The levels overlap, since N1 passes both Infantil and Fund1. A combined level is not an
    // unbroken range either: InfantilFund2 takes J2 and 8S but refuses 2S.
    const QList<Caso> casos{
        {Nivel::Infantil, {"PP", "M1", "N1"}, {"", "1S", "9S", "2C"}},
        {Nivel::Fund1, {"1S", "5S", "N1"}, {"PP", "6S", "1C", ""}},
        {Nivel::Fund2, {"6S", "9S"}, {"J1", "5S", "3C"}},
        {Nivel::Medio, {"1C", "3C", "N3"}, {"2S", "M2"}},
        {Nivel::InfantilFund1, {"PP", "3S"}, {"7S", "1C"}},
        {Nivel::InfantilFund2, {"J2", "8S"}, {"2S", "2C"}},
    };
    for (const Caso& c : casos) {
        for (const QString& s : c.passam)
            EXPECT_TRUE(passaNoNivel(s, c.nivel)) << s.toStdString();
        for (const QString& s : c.naoPassam)
            EXPECT_FALSE(passaNoNivel(s, c.nivel)) << s.toStdString();
    }
}

TEST_F(Etiquetas, PedagogicasTresPorLinhaEMaesNoFim)
{
    // Code A asks for a label for each parent and M for the mother only. That makes three labels
    // from two families: JOAO, RITA and MARIA.
    executa(QStringLiteral("UPDATE XOVDALU SET ALURESPEDA = 'A', ALUTIPMAT = 'N' WHERE ALUNUMCOD = '00010'"));
    executa(QStringLiteral("UPDATE XOVDALU SET ALURESPEDA = 'M', ALUTIPMAT = 'N' WHERE ALUNUMCOD = '00020'"));
    // Father and mother get different addresses, so a label built from the wrong parent's columns
    // would show at once. There is no WHERE, so both families share them.
    executa(QStringLiteral("UPDATE XOVDRES SET RESENDCOM = 'RUA PAI', RESCIDCOM = 'SP', RESUFECOM = 'SP', "
                           "RESCEPCOM = '1', RESENDMAE = 'RUA MAE', RESCIDCOR = 'RJ', RESUFECOR = 'RJ', RESCEPCOR = '2'"));
    matricial::CapturaDeImpressao captura;
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    ASSERT_TRUE(imprimeEtiquetasPedagogicas(t, QStringLiteral("01"), QStringLiteral("2026")));
    t.fecha();
    const QStringList linhas = captura.ultimo().linhasDaPagina(1);
    EXPECT_EQ(linhas[3], QStringLiteral("     JOAO                     RITA"));
    EXPECT_EQ(linhas[4], QStringLiteral("     RUA PAI                  RUA MAE"));
    EXPECT_EQ(linhas[5], QStringLiteral("     SP-SP-1                  RJ-RJ-2"));
    // The first row still has its third place free, yet MARIA opens a new row seven lines lower:
    // the mothers of families with code A are kept for the end.
    EXPECT_EQ(linhas[10], QStringLiteral("     MARIA"));
    EXPECT_EQ(linhas[11], QStringLiteral("     RUA MAE"));
    EXPECT_EQ(linhas[12], QStringLiteral("     RJ-RJ-2"));
    EXPECT_EQ(captura.ultimo().paginas(), 1);
}

// A label holds its texts: a third payer's name of 200 characters (with the
// year run on) is drawn smaller and cut at the label's edge, said in the
// job; a name that fits prints as before. Nothing crosses into the next
// label of the row.
TEST(EtiquetasComTextosLongos, CadaTextoFicaNaSuaEtiqueta)
{
    // The phrase has 26 characters, so eight copies make 208. Cut to 200 and with the year added,
    // the name has 204.
    const QString terceiro = QStringLiteral("JOSÉ ANTÔNIO DA CONCEIÇÃO ").repeated(8).left(200) + QStringLiteral("2026");
    const QString aluno = QStringLiteral("MARIA DA CONCEIÇÃO ASSUNÇÃO DE ALBUQUERQUE PÊSSOA");
    const QString endereco = QStringLiteral("RUA DOUTOR JOSÉ DE ALBUQUERQUE ARAÚJO 99");
    const QList<Etiqueta> lista{{terceiro, aluno, endereco, QStringLiteral("CENTRO SÃO PAULO-SP01000000"), QString()},
                                {QStringLiteral("MARIA"), QStringLiteral("ANA"), QStringLiteral("RUA A, 1"),
                                 QStringLiteral("CENTRO"), QString()}};
    relatorio::Relatorio r;
    listas::montaEtiquetas(r, folhaDeTresColunas(Folha::Transferido), lista);
    const relatorio::Documento d = r.monta();
    ASSERT_EQ(d.paginas.size(), 1);
    const auto nomes = d.paginas[0].doElemento(QStringLiteral("LINHA1"));
    ASSERT_EQ(nomes.size(), 2);
    // The next label of the row starts one column further on.
    const double inicioDaSegunda = r.margens().esquerda + r.larguraDaColuna() + r.espacoEntreColunas();
    for (const char* linha : {"LINHA1", "LINHA2", "LINHA3", "LINHA4"}) {
        const auto itens = d.paginas[0].doElemento(QString::fromLatin1(linha));
        // 23622 dots per metre is 600 dots per inch, so a text width measured on this image,
        // divided by 600 and multiplied by 25.4, is in millimetres: 300 dots are 12.7 mm.
        QImage imagem(1, 1, QImage::Format_RGB32);
        imagem.setDotsPerMeterX(23622);
        imagem.setDotsPerMeterY(23622);
        const QFont fonte = relatorio::fonteQt(itens[0].fonte);
        const double largura = QFontMetricsF(fonte, &imagem).horizontalAdvance(itens[0].texto) / 600.0 * 25.4;
        EXPECT_LE(itens[0].area.left() + largura, itens[0].area.right() + 0.01) << linha;
        EXPECT_LT(itens[0].area.right(), inicioDaSegunda) << linha;
        // Shrinking from the usual 8 points stops at 6; text still too wide after that is cut.
        EXPECT_GE(itens[0].fonte.pontos, 6) << linha;
        EXPECT_EQ(itens[1].fonte.pontos, 8) << linha;  // the short label as it always was
    }
    EXPECT_EQ(nomes[1].texto, QStringLiteral("MARIA"));
    ASSERT_FALSE(d.naoColocados.isEmpty());
    EXPECT_EQ(d.naoColocados[0].elemento, QStringLiteral("LINHA1"));
    // The drawn part and the reported remainder joined together must give back the full name, so
    // no character is lost or repeated at the cut.
    EXPECT_EQ(nomes[0].texto + d.naoColocados[0].cortado, terceiro);
}
