/*
 * Tests the class list and the due-date list against a small database filled before each test.
 * Both lists are made in two steps: a query fetches the students, then a second function turns
 * them into rows with the discount applied, the class list's also choosing whom to show. One
 * fetched set can therefore serve several row options. Most tests compare rows as text; two go on
 * to the finished pages, one through the window's buttons and one by building the report directly.
 */
#include "BancoDeListas.h"
#include "reports/lists/ListaDeClasse.h"
#include "reports/lists/TREL_VEN.h"
#include "reports/lists/Tlista_classe_fina.h"
#include "platform/report/Captura.h"
#include "support/Janelas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace listaDeClasse;

namespace {

// The four students differ in what the lists must tell apart: ANA has a full discount, BIA a fee
// of her own, CAIO is transferred and DUDA is alone in another series. Expected values in the
// tests are worked out from these rows, so a change here moves them.
class ListaDeClasse : public BancoDeListas {
protected:
    // The base SetUp runs first because the inserts below need the database it prepares.
    void SetUp() override
    {
        BancoDeListas::SetUp();
        classe(QStringLiteral("1S"), QStringLiteral("1a SERIE"), 1, 500, {{"CLADESSER2", "2º ANO"}});
        classe(QStringLiteral("2S"), QStringLiteral("2a SERIE"), 2, 600);
        familia(QStringLiteral("00010"), {{"RESNOMPAI", "JOAO"}});
        aluno(QStringLiteral("00001"), QStringLiteral("ANA"), QStringLiteral("00010"), QStringLiteral("1S"),
              QStringLiteral("A"), {{"ALUPERDES", 100}, {"HISNUMCHA", "01"}, {"HISTIPPER", "M"}, {"HIS_CARNE", "S"}});
        // BIA's own fee of 350 replaces the 500 of her class when discounts are listed: 350 less
        // 10 % is 315,00.
        aluno(QStringLiteral("00002"), QStringLiteral("BIA"), QStringLiteral("00010"), QStringLiteral("1S"),
              QStringLiteral("A"), {{"ALUPERDES", 10}, {"HISVALOR", 350}, {"HISNUMCHA", "02"}, {"ALUNUM9S", "S"}});
        aluno(QStringLiteral("00003"), QStringLiteral("CAIO"), QStringLiteral("00010"), QStringLiteral("1S"),
              QStringLiteral("A"), {{"HISTIPMAT", "T"}, {"HISNUMCHA", "03"}});
        aluno(QStringLiteral("00004"), QStringLiteral("DUDA"), QStringLiteral("00010"), QStringLiteral("2S"),
              QStringLiteral("B"), {{"HISNUMCHA", "01"}});
        // The same series in another unit must not repeat the students.
        insere(QStringLiteral("XOVDCLA"), {{"CLANUMUNI", "02"}, {"CLACODSER", "1S"}, {"CLAVALIND", 900}});
    }
    Opcoes geral(bool receitas, bool transferidos = false)
    {
        Opcoes o;
        o.escopo = Escopo::Geral;
        o.ano = QStringLiteral("2026");
        o.receitas = receitas;
        o.exibeTransferidos = transferidos;
        return o;
    }
    // Keeps the order of the rows, so comparing the result with a list checks the sorting as well
    // as the amounts.
    QStringList valores(const Linhas& l)
    {
        QStringList v;
        for (const Linha& x : l)
            v << x.value("HISNUMMAT").toString() + '=' + x.value("VALOR").toString();
        return v;
    }
};

}  // namespace

TEST_F(ListaDeClasse, ReceitasEDescontos)
{
    // Fetched once and reused below: the query brings all four students, CAIO included, and
    // linhas() decides whether the transferred one appears.
    const auto a = alunos(QStringLiteral("01"), geral(false));
    ASSERT_TRUE(a);
    ASSERT_EQ(a->size(), 4);
    EXPECT_EQ(valores(linhas(*a, geral(false))), (QStringList{"00001=0,00", "00002=315,00", "00004=600,00"}));
    // With receitas on, the fee of the class is listed without discount: ANA goes from 0,00 to
    // 500,00, and BIA shows 500,00 rather than her own 350.
    EXPECT_EQ(valores(linhas(*a, geral(true))), (QStringList{"00001=500,00", "00002=500,00", "00004=600,00"}));
    // A transferred student who is shown has an empty value, not 0,00.
    EXPECT_EQ(valores(linhas(*a, geral(true, true))),
              (QStringList{"00001=500,00", "00002=500,00", "00003=", "00004=600,00"}));
    const Linhas l = linhas(*a, geral(false));
    EXPECT_EQ(l[0].value("INFO").toString(), QStringLiteral(" Tipo:N-100%  Carne: S   "));
    // BIA has ALUNUM9S set to "S", so her series is described by CLADESSER2 and not by "1a SERIE".
    EXPECT_EQ(l[1].value("SERIEDESC").toString(), QStringLiteral("2º ANO"));
    EXPECT_EQ(l[0].value("PERIODO").toString(), QStringLiteral("MANHÃ"));
    EXPECT_EQ(l[0].value("GRAU").toString(), QStringLiteral("ENSINO FUNDAMENTAL"));
}

// A discount stored outside 0 to 100 by an older version is listed as
// such, never as a fee below zero (100,01 % of 600,00 would be -0,06), and
// the class total takes nothing for it.
TEST_F(ListaDeClasse, DescontoForaDeZeroACemEhListadoComoTal)
{
    // One value above the range and one below it. Taken literally, -5 would raise DUDA's fee of
    // 600,00 to 630,00.
    for (const double desconto : {100.01, -5.0}) {
        executa(QStringLiteral("UPDATE XOVDALU SET ALUPERDES = ? WHERE ALUNUMMAT = '00004'"), {desconto});
        const auto a = alunos(QStringLiteral("01"), geral(false));
        ASSERT_TRUE(a);
        const Linhas l = linhas(*a, geral(false));
        EXPECT_EQ(valores(l), (QStringList{"00001=0,00", "00002=315,00", "00004=INVÁLIDO"})) << desconto;
        // VALOR carries the word to print, while VALORNUM carries the number and stays at zero.
        EXPECT_EQ(l.last().value("VALORNUM").toDouble(), 0.0) << desconto;
        // Gives DUDA a type and a due day that bring her into the due-date list too, so the same
        // bad discount is checked there. The change stays in place for the second pass of the
        // loop.
        executa(QStringLiteral("UPDATE XOVDALU SET ALUTIPMAT = 'D', ALUDATVEN = 10 WHERE ALUNUMMAT = '00004'"));
        Vencimentos f;
        f.ano = QStringLiteral("2026");
        const QStringList vencimentos = valores(linhasDosVencimentos(*alunosDosVencimentos("01", f)));
        EXPECT_TRUE(vencimentos.contains(QStringLiteral("00004=INVÁLIDO"))) << vencimentos.join(' ').toStdString();
    }
}

TEST_F(ListaDeClasse, EscopoSemEscolhaNaoConsulta)
{
    Opcoes o = geral(false);
    o.escopo = Escopo::Nenhum;
    // No scope chosen gives an empty result, not a failed one, so it can be dereferenced.
    EXPECT_TRUE(alunos(QStringLiteral("01"), o)->isEmpty());
    o.escopo = Escopo::Turma;
    o.serie = QStringLiteral("2S");
    o.turma = QStringLiteral("B");
    EXPECT_EQ(alunos(QStringLiteral("01"), o)->size(), 1);
    // The series must match as a whole: the text begins with the valid code "2S" but finds nobody.
    o.serie = QStringLiteral("2S-TEXTO-LONGO");
    EXPECT_TRUE(alunos(QStringLiteral("01"), o)->isEmpty());
}

TEST_F(ListaDeClasse, CadaTurmaEmSuaPaginaComTotais)
{
    // Created before the clicks so that the report printed by the window lands in it.
    relatorio::CapturaDeRelatorios captura;
    Tlista_classe_fina janela;
    filho<QCheckBox>(&janela, QStringLiteral("cbTransferidos"))->setChecked(true);
    filho<QRadioButton>(&janela, QStringLiteral("rbGeral"))->setChecked(true);
    // CHECA comes before PRINTA, the order in which the window is used: check the options first,
    // then print.
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("CHECA")), Qt::LeftButton);
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("PRINTA")), Qt::LeftButton);
    ASSERT_EQ(captura.registros.size(), 1);
    const auto& paginas = captura.ultimo().documento.paginas;
    ASSERT_EQ(paginas.size(), 2);
    // The first page holds ANA, BIA and CAIO. The transferred student counts among the 3, but his
    // empty value adds nothing, so the total is 0,00 + 315,00.
    EXPECT_EQ(paginas[0].doElemento(QStringLiteral("totalAlunos")).first().texto, QStringLiteral("3"));
    EXPECT_EQ(paginas[0].doElemento(QStringLiteral("totalValor")).first().texto, QStringLiteral("315,00"));
    EXPECT_EQ(paginas[0].doElemento(QStringLiteral("titulo")).first().texto, QStringLiteral("Relação de Descontos"));
    EXPECT_EQ(paginas[1].doElemento(QStringLiteral("serie")).first().texto, QStringLiteral("2a SERIE"));
    EXPECT_EQ(paginas[1].doElemento(QStringLiteral("totalAlunos")).first().texto, QStringLiteral("1"));
}

TEST_F(ListaDeClasse, ComRGOTotalMostraZero)
{
    Opcoes o = geral(true);
    o.rg = true;
    // An enrolment of an earlier year for ANA, present while the list is asked for 2026.
    insere(QStringLiteral("XOVDHIS"), {{"HISNUMUNI", "01"}, {"HISANOLET", "2025"}, {"HISNUMMAT", "00001"}});
    const auto a = alunos(QStringLiteral("01"), o);
    relatorio::Relatorio r;
    monta(r, linhas(*a, o), o, contextoDaSessao(), {215.9, 279.4});
    const auto doc = r.monta();
    // With rg on, the information column is headed by the identity document and the class total is
    // printed as a plain "0", whatever the fees of the rows.
    EXPECT_EQ(doc.paginas[0].doElemento(QStringLiteral("totalValor")).first().texto, QStringLiteral("0"));
    EXPECT_EQ(doc.paginas[0].doElemento(QStringLiteral("cabInfo")).first().texto, QStringLiteral("RG/CERT. NASC."));
}

TEST_F(ListaDeClasse, VencimentosPorTipoEDiaProprio)
{
    // EVA and FLA differ only in the due day, 10 against 4, which decides whether a student of
    // type "N" is listed. GUI is the scholarship holder, with 50 % off and 3 parcels.
    aluno(QStringLiteral("00005"), QStringLiteral("EVA"), QStringLiteral("00010"), QStringLiteral("2S"),
          QStringLiteral("B"), {{"ALUTIPMAT", "N"}, {"ALUDATVEN", 10}});
    aluno(QStringLiteral("00006"), QStringLiteral("FLA"), QStringLiteral("00010"), QStringLiteral("2S"),
          QStringLiteral("B"), {{"ALUTIPMAT", "N"}, {"ALUDATVEN", 4}});
    aluno(QStringLiteral("00007"), QStringLiteral("GUI"), QStringLiteral("00010"), QStringLiteral("2S"),
          QStringLiteral("B"), {{"ALUTIPMAT", "B"}, {"HISTIPMAT", "B"}, {"ALUPERDES", 50}, {"ALUQTPAR", 3}});
    // Brings the class fee down from 600 to 500, so GUI's half is the 250,00 expected below.
    executa(QStringLiteral("UPDATE XOVDCLA SET CLAVALIND = 500 WHERE CLACODSER = '2S'"));
    auto rgms = [](const Linhas& l) {
        QStringList r;
        for (const Linha& x : l)
            r << x.value("HISNUMMAT").toString();
        return r;
    };
    Vencimentos f;
    f.ano = QStringLiteral("2026");
    const QStringList todos = rgms(linhasDosVencimentos(*alunosDosVencimentos("01", f)));
    EXPECT_TRUE(todos.contains("00005"));
    EXPECT_FALSE(todos.contains("00006"));  // a normal student with due day 4
    f.tiposMarcados = {QStringLiteral("N")};
    EXPECT_EQ(rgms(linhasDosVencimentos(*alunosDosVencimentos("01", f))), QStringList{"00005"});
    // Marking "N" together with another type does not add the two groups: EVA, listed under "N"
    // alone, drops out and only the "B" student remains.
    f.tiposMarcados = {QStringLiteral("N"), QStringLiteral("B")};
    const Linhas soB = linhasDosVencimentos(*alunosDosVencimentos("01", f));
    ASSERT_EQ(rgms(soB), QStringList{"00007"});
    EXPECT_DOUBLE_EQ(soB[0].value("VALOR").toDouble(), 250.0);
    // CAIO is a "T" of 2026, yet marking "T" alone lists nobody.
    f.tiposMarcados = {QStringLiteral("T")};
    EXPECT_TRUE(linhasDosVencimentos(*alunosDosVencimentos("01", f)).isEmpty());
    // The "T" mark is still set from the step above. GUI, a "B", is found by his 3 parcels all the
    // same, so the type marks do not restrict a search by parcels.
    f.porParcelas = true;
    f.parcelas = QStringLiteral("3");
    EXPECT_EQ(rgms(linhasDosVencimentos(*alunosDosVencimentos("01", f))), QStringList{"00007"});
}

// Each row is of the year listed: its type is that year's record's, never
// the student's latest year's. A "D" child of 2026 who is "N" in 2027 is a
// "D" of 2026; an "N" child of 2026 with the school's due day, a
// scholarship holder in 2027, is not listed in 2026, and a "T" of 2027
// who studied 2026 as "B" is.
TEST_F(ListaDeClasse, VencimentosPeloTipoDoProprioAno)
{
    // Writes the 2026 enrolment first, with the student's own ALUTIPMAT already holding the type
    // of 2027, then the 2027 enrolment. The two sources disagree on purpose: a list that read
    // ALUTIPMAT would show the wrong type for 2026.
    const auto doisAnos = [this](const char* rgm, const char* nome, const char* tipo2026, const char* tipo2027) {
        aluno(QLatin1String(rgm), QLatin1String(nome), QStringLiteral("00010"), QStringLiteral("2S"), QStringLiteral("B"),
              {{"ALUTIPMAT", QLatin1String(tipo2027)}, {"HISTIPMAT", QLatin1String(tipo2026)}, {"ALUDATVEN", 4}});
        aluno(QLatin1String(rgm), QLatin1String(nome), QStringLiteral("00010"), QStringLiteral("2S"), QStringLiteral("B"),
              {{"HISTIPMAT", QLatin1String(tipo2027)}}, QStringLiteral("2027"));
    };
    doisAnos("00011", "HELIO", "D", "N");
    doisAnos("00012", "IARA", "N", "B");
    doisAnos("00013", "JOEL", "B", "T");
    // Lists 2026 for the given marks as number=type. The numbers are zero-padded to five digits,
    // so the text comparison with "00010" follows numeric order and drops the fixture's own
    // students. The result is sorted, so row order is not tested here.
    const auto lista = [](const QStringList& marcados) {
        Vencimentos f;
        f.ano = QStringLiteral("2026");
        f.tiposMarcados = marcados;
        QStringList r;
        for (const Linha& x : linhasDosVencimentos(*alunosDosVencimentos("01", f)))
            if (x.value("HISNUMMAT").toString() > QLatin1String("00010"))
                r << x.value("HISNUMMAT").toString() + '=' + x.value("TIPODOANO").toString();
        r.sort();
        return r;
    };
    EXPECT_EQ(lista({}), (QStringList{"00011=D", "00013=B"}));
    EXPECT_EQ(lista({QStringLiteral("D")}), QStringList{"00011=D"});
    // "<>N" asks for the types other than "N". It gives the same rows as no mark at all, because
    // IARA, the only "N" of 2026 among the three, is already left out for her due day.
    EXPECT_EQ(lista({QStringLiteral("<>N")}), (QStringList{"00011=D", "00013=B"}));
    EXPECT_TRUE(lista({QStringLiteral("N")}).isEmpty());
}
