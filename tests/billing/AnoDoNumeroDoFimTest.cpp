#include "app/Sessao.h"
#include "billing/TitulosIndividuais.h"
#include "db/Consulta.h"
#include "masterdata/TitulosDaTransferencia.h"
#include "platform/ui/Formatos.h"
#include "support/NaEscolaDasJanelas.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

// A school year numbered by the calendar year it ends in: school year 2030
// runs from August 2029 to July 2030. A child enrolled on 01/08/2029 whose
// plan rows date parcel 01 on 10/08/2029 up to parcel 12 on 10/07/2030
// leaves unit 01 on 15/10/2029. Unit 01 billed him for August and
// September 2029, the months before he left, and those are his there.
namespace {

using namespace billing;

const QString k01 = QStringLiteral("01");
const QString k2030 = QStringLiteral("2030");

class AnoDoNumeroDoFim : public NaEscolaDasJanelas {
protected:
    void SetUp() override
    {
        NaEscolaDasJanelas::SetUp();
        if (HasFatalFailure())
            return;
        QString erro;
        ASSERT_TRUE(escola_das_janelas::cadastraParametros(k01, k2030, &erro)) << erro.toStdString();
        ficha = escola_das_janelas::ficha(QStringLiteral("NUMERO DO FIM"), QStringLiteral("1S"), QStringLiteral("A"),
                                          QStringLiteral("30"), QStringLiteral("N"), {});
        ficha.dataMatricula = QStringLiteral("01/08/2029");
        const masterdata::ResultadoDaGravacao g =
            escola_das_janelas::salvaAluno(ficha, k01, k2030, {k2030}, masterdata::kModoInclusao);
        ASSERT_TRUE(g.gravado);
        rgm = ficha.rgm = g.rgm;
        ficha.codigoFamilia = g.codigoFamilia;
        ASSERT_TRUE(escola_das_janelas::gravaPlanoDoAno(
            k01, k2030, rgm, 12, [](int k) { return QDate(2029, 8, 10).addMonths(k - 1); }, &erro))
            << erro.toStdString();
        sessao().UnidadeAtual = k01;
        sessao().AnoLetivo = k2030;
    }

    // His parcel of the month billed by the individual generation.
    Geracao geraIndividual(const QString& mes, const QString& parcela)
    {
        const auto alunos = alunosParaGeracao(k01, k2030, rgm, true);
        EXPECT_TRUE(alunos && alunos->size() == 1);
        if (!alunos || alunos->size() != 1)
            return Geracao::Recusado;
        return geraTituloDaParcela(alunos->first(), {k01, k2030, QStringLiteral("P"), QStringLiteral("10"), mes, parcela},
                                   QDate(2029, 8, 1));
    }
    // "Gravar" of his record of the year in unit 01 as "T", left on 15/10/2029.
    void saiEm15DeOutubro()
    {
        masterdata::FichaDoAluno t = ficha;
        t.tipoMatricula = QStringLiteral("T");
        t.dataTransferencia = QStringLiteral("15/10/2029");
        ASSERT_TRUE(escola_das_janelas::salvaAluno(t, k01, k2030, {k2030}, masterdata::kModoEdicao).gravado);
    }
    QStringList parcelas()
    {
        const db::Resultado r = db::executa(QStringLiteral("SELECT CARNUMPAR FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? "
                                                           "AND CARNUMMAT = ? AND CARTIPPAG = 'P' ORDER BY CARNUMPAR"),
                                            {k01, k2030, rgm});
        EXPECT_TRUE(r.ok) << r.mensagem().toStdString();
        QStringList p;
        for (const QSqlRecord& l : r.linhas)
            p << l.value(0).toString().trimmed();
        return p;
    }

    masterdata::FichaDoAluno ficha;
    QString rgm;
};

// After he left, the unit still bills September 2029 (a month before he
// left), never October.
TEST_F(AnoDoNumeroDoFim, AGeracaoIndividualCobraOMesDeAntesDaSaida)
{
    saiEm15DeOutubro();
    EXPECT_EQ(geraIndividual(QStringLiteral("09"), QStringLiteral("02")), Geracao::Gravado);
    EXPECT_EQ(geraIndividual(QStringLiteral("10"), QStringLiteral("03")), Geracao::Recusado);
    EXPECT_EQ(parcelas(), QStringList{QStringLiteral("02")});
}

// The save that records the move names only the titles from October on:
// August and September stay his in unit 01.
TEST_F(AnoDoNumeroDoFim, ASaidaNomeiaSoOsTitulosDeDepoisDela)
{
    for (int k = 1; k <= 4; ++k)
        ASSERT_EQ(geraIndividual(ui::doisDigitos(QDate(2029, 8, 1).addMonths(k - 1).month()), ui::doisDigitos(k)),
                  Geracao::Gravado);
    QString erro;
    const auto deixados = masterdata::titulosDeixados(k01, k2030, rgm, QDate(2029, 10, 15), &erro);
    ASSERT_TRUE(deixados) << erro.toStdString();
    QStringList nomeados;
    for (const masterdata::TituloDeixado& t : deixados->abertos)
        nomeados << t.linha.value(QStringLiteral("CARNUMPAR")).toString().trimmed();
    EXPECT_EQ(nomeados, (QStringList{QStringLiteral("03"), QStringLiteral("04")}));
}

// Enrolled on 20/09/2029, in the second month of his year: the August
// parcel is not his in unit 01, though it falls in the calendar year before
// the school year's number; September's is.
TEST_F(AnoDoNumeroDoFim, AMatriculaDeSetembroNaoCobraAgosto)
{
    masterdata::FichaDoAluno setembro = ficha;
    setembro.dataMatricula = QStringLiteral("20/09/2029");
    ASSERT_TRUE(escola_das_janelas::salvaAluno(setembro, k01, k2030, {k2030}, masterdata::kModoEdicao).gravado);
    EXPECT_EQ(geraIndividual(QStringLiteral("08"), QStringLiteral("01")), Geracao::Recusado);
    EXPECT_EQ(geraIndividual(QStringLiteral("09"), QStringLiteral("02")), Geracao::Gravado);
    EXPECT_EQ(parcelas(), QStringList{QStringLiteral("02")});
}

}  // namespace

namespace {

// A school year 2029 billed from August to July whose parcel 01 the plan
// register moved to 20/07/2029, billed in advance of his enrolment on
// 01/08/2029: it counts as August, the first month of his year, as a parcel
// of a January to December year billed in the December before counts as
// January.
class ParcelaAdiantada : public NaEscolaDasJanelas {
protected:
    void SetUp() override
    {
        NaEscolaDasJanelas::SetUp();
        if (HasFatalFailure())
            return;
        QString erro;
        ASSERT_TRUE(escola_das_janelas::cadastraParametros(k01, QStringLiteral("2029"), &erro)) << erro.toStdString();
        masterdata::FichaDoAluno f = escola_das_janelas::ficha(QStringLiteral("ADIANTADA"), QStringLiteral("1S"),
                                                              QStringLiteral("A"), QStringLiteral("30"), QStringLiteral("N"), {});
        f.dataMatricula = QStringLiteral("01/08/2029");
        const masterdata::ResultadoDaGravacao g =
            escola_das_janelas::salvaAluno(f, k01, QStringLiteral("2029"), {QStringLiteral("2029")}, masterdata::kModoInclusao);
        ASSERT_TRUE(g.gravado);
        rgm = g.rgm;
        ASSERT_TRUE(escola_das_janelas::gravaPlanoDoAno(
            k01, QStringLiteral("2029"), rgm, 12,
            [](int k) { return k == 1 ? QDate(2029, 7, 20) : QDate(2029, 8, 10).addMonths(k - 1); }, &erro))
            << erro.toStdString();
        sessao().UnidadeAtual = k01;
        sessao().AnoLetivo = QStringLiteral("2029");
    }
    QString rgm;
};

TEST_F(ParcelaAdiantada, AGeracaoIndividualCobraAParcelaAntesDaMatricula)
{
    const auto alunos = alunosParaGeracao(k01, QStringLiteral("2029"), rgm, true);
    ASSERT_TRUE(alunos && alunos->size() == 1);
    EXPECT_EQ(geraTituloDaParcela(alunos->first(),
                                  {k01, QStringLiteral("2029"), QStringLiteral("P"), QStringLiteral("20"), QStringLiteral("07"),
                                   QStringLiteral("01")},
                                  QDate(2029, 7, 1)),
              Geracao::Gravado);
    const db::Resultado r = db::executa(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = '2029' "
                                                       "AND CARNUMMAT = ? AND CARTIPPAG = 'P' AND CARNUMPAR = '01'"),
                                        {k01, rgm});
    ASSERT_TRUE(r.ok) << r.mensagem().toStdString();
    EXPECT_EQ(r.valor().toDate(), QDate(2029, 7, 20));
}

}  // namespace
