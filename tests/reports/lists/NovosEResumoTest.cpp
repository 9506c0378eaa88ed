/*
 * Tests the list of new students and the summary of enrolments by class and period, both from one
 * small set of enrolments. New students are queried, printed to a matrix job and read back line by
 * line from the capture; the summary is queried, built as a report and read by element name. The
 * capture is created before the job, and the job is closed before its pages are read.
 */
#include "BancoDeListas.h"
#include "reports/lists/NovosEResumo.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"

using namespace novosEResumo;

namespace {

// BIA is the only student with a 2025 enrolment, CAIO the only transferred one and DUDA the only
// one in the afternoon. The counts in the tests rest on these three differences.
class NovosEResumo : public BancoDeListas {
protected:
    void SetUp() override
    {
        BancoDeListas::SetUp();
        classe("1S", "1a SERIE", 1, 500);
        classe("2S", "2a SERIE", 2, 500);
        aluno("00001", "ANA", "00010", "1S", "A",
              {{"ALUTIPSEX", "F"}, {"ALUDATNAS", QDate(2019, 2, 3)}, {"HISDATMAT", QDate(2025, 12, 1)},
               {"ALUNUMRG", "12345"}, {"HISNUMCHA", "01"}, {"HISTIPPER", "M"}});
        aluno("00002", "BIA", "00010", "2S", "A", {{"HISTIPTUR", "A"}, {"HISTIPPER", "M"}});
        aluno("00002", "BIA", "00010", "1S", "A", {}, "2025");
        aluno("00003", "CAIO", "00011", "1S", "B", {{"HISTIPMAT", "T"}, {"HISTIPPER", "M"}});
        aluno("00004", "DUDA", "00012", "1S", "B", {{"HISTIPPER", "V"}});
        aluno("00005", "EDU", "00013", "1S", "A", {{"HISTIPPER", "M"}});
    }
};

}  // namespace

TEST_F(NovosEResumo, NovosSaoOsSemMatriculaNoAnoAnterior)
{
    const auto novos = alunosNovos("01", 2026);
    ASSERT_TRUE(novos);
    QStringList rgms;
    for (const auto& l : *novos)
        rgms << l.value("HISNUMMAT").toString();
    // BIA is left out for her 2025 enrolment. CAIO stays in: a transfer does not stop a student
    // from being new.
    EXPECT_EQ(rgms, (QStringList{"00001", "00003", "00004", "00005"}));

    matricial::CapturaDeImpressao captura;
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    imprimeAlunosNovos(t, *novos, 2026, "COLEGIO MODELO", QDateTime(QDate(2026, 3, 5), QTime(8, 30)));
    t.fecha();
    const QStringList l = captura.ultimo().linhasDaPagina(1);
    EXPECT_EQ(l[0], QStringLiteral(" ANO LETIVO: 2026                            DATA DE EMISSAO: 05/03/2026 08:30"));
    EXPECT_EQ(l[2], QStringLiteral("                                COLEGIO MODELO"));
    EXPECT_EQ(l[4], QStringLiteral("                            RELACAO DE ALUNOS NOVOS"));
    EXPECT_EQ(l[6], QStringLiteral(" ") + QString(77, '='));
    EXPECT_EQ(l[7], QStringLiteral(" RGM   SER No NOME                    SEXO  NASCIMENTO DT. MATRI  RG"));
    EXPECT_EQ(l[9], QStringLiteral(" 00001 1S  01 ANA                      F    03/02/2019 01/12/2025 12345"));
    // The second student printed is CAIO, whose transfer shows as a "T" in the last column.
    EXPECT_EQ(l[10].mid(77), QStringLiteral("T"));
    EXPECT_EQ(l[14], QStringLiteral(" TOTAL DE ALUNOS: 4"));
    EXPECT_EQ(l[61], QString(69, ' ') + QStringLiteral("Pagina: 1"));
}

TEST_F(NovosEResumo, QuarentaENoveAlunosPorPagina)
{
    Linhas muitos;
    for (int i = 0; i < 50; ++i)
        muitos.append({{"ALUNUMMAT", QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'))}});
    matricial::CapturaDeImpressao captura;
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    imprimeAlunosNovos(t, muitos, 2026, "X");
    t.fecha();
    ASSERT_EQ(captura.ultimo().paginas(), 2);
    EXPECT_EQ(captura.ultimo().linha(1, 58).trimmed(), QStringLiteral("00048"));
    EXPECT_EQ(captura.ultimo().linha(2, 10).trimmed(), QStringLiteral("00049"));
    EXPECT_TRUE(captura.ultimo().linha(2, 62).endsWith(QStringLiteral("Pagina: 2")));
}

TEST_F(NovosEResumo, ResumoPorTurmaEPeriodo)
{
    const auto m = matriculasDoResumo("01", "2026");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->size(), 4);  // the transferred enrolment is left out
    relatorio::Relatorio r;
    montaResumo(r, *m);
    const auto doc = r.monta();
    ASSERT_EQ(doc.paginas.size(), 1);
    const auto& p = doc.paginas[0];
    QStringList turmas;
    for (const auto& i : p.doElemento("totalTurma"))
        turmas << i.texto;
    // Classes are grouped by period before series, which is why 2S A comes ahead of 1S B. ANA and
    // EDU make up the 2.
    EXPECT_EQ(turmas, (QStringList{"2", "1", "1"}));  // 1S A and 2S A in the morning, 1S B in the afternoon
    QStringList periodos;
    for (const auto& i : p.doElemento("totalPeriodo"))
        periodos << i.texto;
    EXPECT_EQ(periodos, (QStringList{"3", "1"}));
    EXPECT_EQ(p.doElemento("totalGeral").size(), 1);
    EXPECT_EQ(p.doElemento("totalGeral").first().texto, "4");
    EXPECT_EQ(p.doElemento("descricao").first().texto, "1a SERIE - Ensino Fundamental");
}
