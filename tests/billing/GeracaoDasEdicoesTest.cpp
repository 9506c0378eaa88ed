#include <ostream>
#include "EscolaDasEdicoes.h"

#include "billing/GeracaoDasEdicoes.h"
#include "db/Banco.h"
#include "support/Intermediario.h"
#include "support/OutraEstacao.h"

#include <gtest/gtest.h>
#include <functional>

using namespace billing;

namespace billing {
// An edition parameter is listed by its name (found by argument lookup).
void PrintTo(Edicao edicao, std::ostream* os)
{
    static const char* const nomes[] = {"BancoDoBrasil", "Itau", "Brix", "Quelm", "Belmoro"};
    *os << nomes[static_cast<int>(edicao)];
}
}  // namespace billing

namespace {

class GeracaoDasEdicoesTest : public EscolaDasEdicoes {
protected:
    ResultadoDaEdicao gera(Edicao e, const char* tipo, const char* parcela = "04", int mes = 4, int dia = 10)
    {
        PedidoDaEdicao p;
        p.edicao = e;
        p.unidade = QStringLiteral("01");
        p.ano = QStringLiteral("2026");
        p.tipo = QLatin1String(tipo);
        p.parcela = QLatin1String(parcela);
        p.mes = mes;
        p.dia = dia;
        p.descontarReservasPagas = descontarReservas;
        GeracaoDasEdicoes geracao(p);
        geracao.status = status;
        return geracao.executa();
    }
    bool descontarReservas = false;
    std::function<void(const QString&)> status;
};

// The monthly fee of parcel 04 due on the 10th, per edition: ANA (RGM 00031,
// enrolment "D", 10 %, own day 31, HISVALOR 380) gets one title; BIA (full
// scholarship) none. Values worked from each edition's rules; the title is
// open for what it bills (CARVALPAG = CARVALCAR) in every edition.
struct Mensalidade {
    Edicao edicao;
    const char* esperado;  // CARNUMUNI|CARVALCAR|CARVALPAG|CARVALRES|CARPERDES|CARDATVEN|CARNUMSEQ|CARNUMCOD
    int PARNUMSEQ;
};
// Printed as its edition, so the test names stay short and stable.
void PrintTo(const Mensalidade& m, std::ostream* os) { *os << "Edicao" << static_cast<int>(m.edicao); }

class MensalidadePorEdicao : public GeracaoDasEdicoesTest, public ::testing::WithParamInterface<Mensalidade> {};

TEST_P(MensalidadePorEdicao, WritesTheFeeOnceAndNeverTouchesASettledTitle)
{
    const Mensalidade& m = GetParam();
    const ResultadoDaEdicao r = gera(m.edicao, "P");
    ASSERT_EQ(r.situacao, ResultadoDaEdicao::Situacao::Concluida) << r.erro.toStdString();
    EXPECT_EQ(titulos(), QStringList{QLatin1String(m.esperado)});
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), m.PARNUMSEQ);
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("PROCESSO CONCLUÍDO!\n\nTítulos novos: 1")));

    // A second run rewrites (or, in Brix, keeps) the same title: no duplicate.
    ASSERT_EQ(gera(m.edicao, "P").situacao, ResultadoDaEdicao::Situacao::Concluida);
    EXPECT_EQ(titulos(), QStringList{QLatin1String(m.esperado)});

    // Once settled, a re-run after a fee change leaves it as paid.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = DATE '2026-04-08', CARVALPAG = 123"));
    executa(QStringLiteral("UPDATE XOVDCLA SET CLAVALIND = 999"));
    executa(QStringLiteral("UPDATE XOVDHIS SET HISVALOR = 0"));
    const ResultadoDaEdicao depois = gera(m.edicao, "P");
    ASSERT_EQ(depois.situacao, ResultadoDaEdicao::Situacao::Concluida);
    ASSERT_EQ(depois.pagos.size(), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARVALPAG FROM XOVDCAR")).toDouble(), 123.0);
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("JÁ PAGOS, NÃO FORAM ALTERADOS:\nRGM: 00031 - ANA DESCONTO - parcela 04")));
}

INSTANTIATE_TEST_SUITE_P(
    Edicoes, MensalidadePorEdicao,
    ::testing::Values(Mensalidade{Edicao::BancoDoBrasil, "01|360|360|400|10|2026-04-30|1|", 1},
                      Mensalidade{Edicao::Itau, "01|342|342|380|10|2026-04-30|1|", 1},
                      Mensalidade{Edicao::Brix, "01|342|342|380|10|2026-04-30|1|00007", 1},
                      Mensalidade{Edicao::Quelm, "01|380|380|380||2026-04-30|1|", 2},
                      Mensalidade{Edicao::Belmoro, "01|342|342|380|10|2026-04-30|1|", 1}),
    [](const ::testing::TestParamInfo<Mensalidade>& i) { return std::to_string(int(i.param.edicao)); });

// A title whose slip another agreement holds: one the school's other
// account of the edition's bank numbered (a second copy), or one a
// Unibanco remittance sent without a number. Run again after the fee
// changed, the edition leaves its due date and amount as the payer's slip
// and the bank hold them, and names it with the agreement that holds it.
TEST_F(GeracaoDasEdicoesTest, ATitleAnotherAgreementNumberedOrSentKeepsItsSlip)
{
    for (const auto& [edicao, banco, nosso, convenio, nomeado] :
         {std::tuple{Edicao::Itau, "341", "19", "341|146|67890|109", "conta 67890"},
          {Edicao::BancoDoBrasil, "001", "65432100007", "001||654321|", "convênio 654321"},
          {Edicao::Itau, "409", "0", "409|456|98765|", "conta 98765"}}) {
        SCOPED_TRACE(std::string(banco) + " " + convenio);
        executa(QStringLiteral("DELETE FROM XOVDCAR"));
        executa(QStringLiteral("UPDATE XOVDCLA SET CLAVALIND = 400"));
        executa(QStringLiteral("UPDATE XOVDHIS SET HISVALOR = 380 WHERE HISNUMMAT = '00031'"));
        ASSERT_EQ(gera(edicao, "P").situacao, ResultadoDaEdicao::Situacao::Concluida);
        executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = ?, CARNOSSO = ?, CARCONVENIO = ?"),
                {QLatin1String(banco), QLatin1String(nosso), QLatin1String(convenio)});
        const QStringList antes = titulos();
        executa(QStringLiteral("UPDATE XOVDCLA SET CLAVALIND = 999"));
        executa(QStringLiteral("UPDATE XOVDHIS SET HISVALOR = 0"));
        const ResultadoDaEdicao r = gera(edicao, "P");
        ASSERT_EQ(r.situacao, ResultadoDaEdicao::Situacao::Concluida) << r.erro.toStdString();
        EXPECT_EQ(titulos(), antes);
        ASSERT_EQ(r.deOutroBanco.size(), 1);
        EXPECT_TRUE(r.deOutroBanco.first().contains(QStringLiteral("RGM 00031")) && r.deOutroBanco.first().contains(QString::fromUtf8(nomeado)))
            << r.deOutroBanco.first().toStdString();
        EXPECT_TRUE(mensagens.ultimo().contains(r.deOutroBanco.first())) << mensagens.ultimo().toStdString();
    }
}

// The connection falls while the run's commit waits for its answer, and the
// database stays out of reach: the run was stored, and the user is told
// that nobody knows, not that no title was stored.
class EdicaoSemRespostaDoCommit : public GeracaoDasEdicoesTest {
protected:
    EdicaoSemRespostaDoCommit() { noServidor = true; }
};

TEST_F(EdicaoSemRespostaDoCommit, AnOutcomeNotKnownIsToldAsSuch)
{
    Intermediario rede;
    ASSERT_TRUE(rede.ativo());
    db::fechaBanco();
    QString erro;
    ASSERT_TRUE(db::abreBanco(rede.conexao(caminhoDoBanco()), &erro)) << erro.toStdString();
    ResultadoDaEdicao r;
    {
        CommitSemResposta semResposta(rede, nomeDoBanco(), true);
        ASSERT_TRUE(semResposta.pronto()) << semResposta.erro().toStdString();
        r = gera(Edicao::BancoDoBrasil, "P");
        EXPECT_TRUE(semResposta.soltou());
    }
    EXPECT_EQ(r.situacao, ResultadoDaEdicao::Situacao::Incerta) << r.erro.toStdString();
    EXPECT_TRUE(r.erro.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a gravação era confirmada: "
                                                 "não se sabe se foi gravada.")))
        << r.erro.toStdString();
    EXPECT_FALSE(r.erro.contains(QStringLiteral("nenhum título foi gravado"))) << r.erro.toStdString();
    db::fechaBanco();
    ASSERT_TRUE(db::abreBanco(nomeDoBanco(), &erro)) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 1);
}

// The enrolment run takes both students (Quelm and Belmoro by HISCOBMAT):
// the second one is refused by a constraint, and nothing of the run stays.
class FalhaPorEdicao : public GeracaoDasEdicoesTest, public ::testing::WithParamInterface<Edicao> {};

TEST_P(FalhaPorEdicao, AFailedTitleUndoesTheWholeRun)
{
    executa(QStringLiteral("ALTER TABLE XOVDCAR ADD CONSTRAINT CK_TESTE_BIA CHECK (CARNUMMAT <> '00032')"));
    const ResultadoDaEdicao r = gera(GetParam(), "M");
    EXPECT_EQ(r.situacao, ResultadoDaEdicao::Situacao::Desfeita);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 0);
    ASSERT_FALSE(mensagens.mostradas.isEmpty());
    EXPECT_EQ(mensagens.mostradas.last().icone, ui::Icone::Erro);
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("A geração foi desfeita: nenhum título foi gravado")));
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("RGM 00032")));
    EXPECT_FALSE(mensagens.textos().join(QString()).contains(QStringLiteral("CONCLUÍDO")));
}

INSTANTIATE_TEST_SUITE_P(Edicoes, FalhaPorEdicao,
                         ::testing::Values(Edicao::BancoDoBrasil, Edicao::Itau, Edicao::Brix, Edicao::Quelm, Edicao::Belmoro));

// Another workstation on the same database while the run holds its unit of
// work: on the embedded file and through the test server (skipped without one).
class EdicaoEntreEstacoes : public GeracaoDasEdicoesTest, public ::testing::WithParamInterface<bool> {
protected:
    EdicaoEntreEstacoes() { noServidor = GetParam(); }
};

TEST_P(EdicaoEntreEstacoes, ADatabaseFailureIsToldForWhatItIsAndUndoesTheRun)
{
    // ANA's fee of parcel 04 is there from an earlier run; the run below
    // rewrites it.
    ASSERT_EQ(gera(Edicao::BancoDoBrasil, "P").situacao, ResultadoDaEdicao::Situacao::Concluida);
    const QStringList antes = titulos();
    OutraEstacao outra(nomeDoBanco());
    ASSERT_TRUE(outra.aberta()) << outra.erro().text().toStdString();
    struct Caso {
        const char* nome;
        std::function<bool()> durante;  // when the run reaches its first student
        const char* esperado;
    };
    const Caso casos[] = {
        {"the other workstation changes the title and commits",
         [&] { return outra.executa(QStringLiteral("UPDATE XOVDCAR SET CARVALPAG = 401 WHERE CARNUMMAT = '00031'")); },
         "O título do RGM 00031, parcela 04, não foi gravado: Outra estação alterou os mesmos dados ao mesmo tempo; nada foi "
         "gravado. Carregue os dados de novo e tente outra vez."},
        {"the connection is lost", [&] { return outra.derrubaAsOutrasConexoes(); },
         "O título do RGM 00031, parcela 04, não foi gravado: Não foi possível falar com o banco de dados (o servidor está "
         "fora do ar ou a conexão caiu); nada foi gravado."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        mensagens.mostradas.clear();
        bool feito = false;
        status = [&](const QString&) {
            if (!feito) {
                feito = true;
                EXPECT_TRUE(caso.durante()) << outra.erro().text().toStdString();
            }
        };
        const ResultadoDaEdicao r = gera(Edicao::BancoDoBrasil, "P");
        status = nullptr;
        EXPECT_EQ(r.situacao, ResultadoDaEdicao::Situacao::Desfeita);
        ASSERT_EQ(mensagens.mostradas.size(), 1) << mensagens.textos().join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_EQ(mensagens.mostradas.last().icone, ui::Icone::Erro);
        EXPECT_TRUE(mensagens.ultimo().startsWith(
            QStringLiteral("A geração foi desfeita: nenhum título foi gravado e o PARNUMSEQ do ano não mudou.\n\n")
            + QString::fromUtf8(caso.esperado)))
            << mensagens.ultimo().toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 1);
    }
    // Only the other workstation's change is stored.
    EXPECT_EQ(valor(QStringLiteral("SELECT CARVALPAG FROM XOVDCAR")).toDouble(), 401.0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), antes.size());
}

INSTANTIATE_TEST_SUITE_P(Banco, EdicaoEntreEstacoes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("NoServidor") : std::string("Embutido"); });

TEST_F(GeracaoDasEdicoesTest, AStudentQueryThatFailsSaysWhy)
{
    executa(QStringLiteral("ALTER TABLE XOVDCLA DROP CLADESESER"));
    const ResultadoDaEdicao r = gera(Edicao::Belmoro, "P");
    EXPECT_EQ(r.situacao, ResultadoDaEdicao::Situacao::NaoIniciada);
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("Alunos !!!\n\nNada foi gravado. Erro do banco de dados: ")))
        << mensagens.ultimo().toStdString();
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("CLADESESER"))) << mensagens.ultimo().toStdString();
}

TEST_F(GeracaoDasEdicoesTest, EnrolmentsNumberTheStudentsInQueryOrder)
{
    ASSERT_EQ(gera(Edicao::BancoDoBrasil, "M", "02").situacao, ResultadoDaEdicao::Situacao::Concluida);
    // Parcel 99 whatever the box says; BIA's CARPERDES stays empty (not a "D" enrolment).
    EXPECT_EQ(titulos(), (QStringList{QStringLiteral("01|300|300|300|10|2026-04-10|1|"),
                                      QStringLiteral("01|300|300|300||2026-04-10|2|")}));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMPAR = '99'")), 2);
}

// A family registered in two units bills its child once; a child whose
// family is gone is billed nothing.
TEST_F(GeracaoDasEdicoesTest, AChildIsBilledOnceWhateverRowsHisFamilyHasAndNotWithoutOne)
{
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI) VALUES ('02', '00007', 'PAI')"));
    ASSERT_EQ(gera(Edicao::Itau, "P").situacao, ResultadoDaEdicao::Situacao::Concluida);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMMAT = '00031' AND CARNUMPAR = '04'")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 1);

    executa(QStringLiteral("DELETE FROM XOVDCAR"));
    executa(QStringLiteral("DELETE FROM XOVDRES"));
    gera(Edicao::Itau, "P");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
}

TEST_F(GeracaoDasEdicoesTest, BrixKeepsExistingTitlesAndNumbersOnlyWhatItAdds)
{
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR) "
                           "VALUES ('01', '2026', '00031', 'M', '91', 1)"));
    const ResultadoDaEdicao r = gera(Edicao::Brix, "M", "91");
    ASSERT_EQ(r.existentes.size(), 1);
    EXPECT_EQ(r.existentes.first().rgm, QStringLiteral("00031"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT CARNUMMAT, CARVALCAR, CARNUMSEQ FROM XOVDCAR ORDER BY CARNUMMAT")),
              (QStringList{QStringLiteral("00031|1|"), QStringLiteral("00032|300|1")}));
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("JÁ EXISTIAM E FORAM MANTIDOS:\nRGM: 00031 - ANA DESCONTO - parcela 91")));
}

TEST_F(GeracaoDasEdicoesTest, AbandonedStudentsAreLeftOutOnlyByBrix)
{
    executa(QStringLiteral("UPDATE XOVDHIS SET HISTIPMAT = 'A'"));
    executa(QStringLiteral("UPDATE XOVDALU SET ALUTIPMAT = 'A'"));
    EXPECT_EQ(gera(Edicao::Brix, "M", "91").novos, 0);
    EXPECT_EQ(gera(Edicao::BancoDoBrasil, "M", "91").novos, 2);
    EXPECT_EQ(gera(Edicao::Itau, "P", "04").novos, 1);
}

// Who each edition bills, among a teacher's child (F), a scholarship holder
// (B), a school-insurance student (S) and a student without booklets
// (HIS_CARNE "N"): no monthly fee for any of them; the enrolment as each
// edition's filter says (Banco do Brasil: only the one without booklets).
TEST_F(GeracaoDasEdicoesTest, ExclusionsOfEachEditionAndType)
{
    for (const auto& [rgm, tipmat, carne] : {std::tuple{"00041", "F", "S"}, {"00042", "B", "S"}, {"00043", "S", "S"},
                                             {"00044", "N", "N"}}) {
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUPERDES, ALUDATVEN, ALUTIPMAT) "
                               "VALUES ('01', ?, '00007', 'OUTRO', 0, 0, ?)"),
                {QLatin1String(rgm), QLatin1String(tipmat)});
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, "
                               "HISTIPMAT, HIS_CARNE, HISCOBMAT, HISVALOR, HISVALORM) "
                               "VALUES ('01', '2026', ?, '1S', 'A', '09', ?, ?, 'S', 0, 0)"),
                {QLatin1String(rgm), QLatin1String(tipmat), QLatin1String(carne)});
    }
    const QStringList todos{"00041", "00042", "00043", "00044"};
    const struct {
        Edicao edicao;
        const char* tipo;
        QStringList cobrados;
    } casos[] = {
        {Edicao::BancoDoBrasil, "P", {}}, {Edicao::BancoDoBrasil, "M", {"00044"}},
        {Edicao::Itau, "P", {}},          {Edicao::Itau, "M", todos},
        {Edicao::Brix, "P", {}},          {Edicao::Brix, "M", todos},
        {Edicao::Quelm, "P", {}},         {Edicao::Quelm, "M", todos},
        {Edicao::Belmoro, "P", {}},       {Edicao::Belmoro, "M", todos},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::to_string(int(caso.edicao)) + caso.tipo);
        executa(QStringLiteral("DELETE FROM XOVDCAR"));
        const ResultadoDaEdicao r = gera(caso.edicao, caso.tipo, caso.tipo == QLatin1String("M") ? "91" : "04");
        ASSERT_EQ(r.situacao, ResultadoDaEdicao::Situacao::Concluida) << r.erro.toStdString();
        EXPECT_EQ(linhas(QStringLiteral("SELECT DISTINCT CARNUMMAT FROM XOVDCAR WHERE CARNUMMAT > '00040' ORDER BY 1")),
                  caso.cobrados);
    }
}

TEST_F(GeracaoDasEdicoesTest, AnInvalidDueDateIsRefusedNamingTheDay)
{
    const ResultadoDaEdicao r = gera(Edicao::BancoDoBrasil, "M", "02", 13, 30);
    EXPECT_EQ(r.situacao, ResultadoDaEdicao::Situacao::Desfeita);
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("Dia de vencimento: 30/13/2026 não é uma data")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
}

// A day the month does not have falls on the month's last day, as in every
// generator.
TEST_F(GeracaoDasEdicoesTest, ADayTheMonthLacksFallsOnItsLastDay)
{
    const ResultadoDaEdicao r = gera(Edicao::BancoDoBrasil, "M", "02", 2, 30);
    EXPECT_NE(r.situacao, ResultadoDaEdicao::Situacao::Desfeita) << mensagens.ultimo().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARTIPPAG = 'M'")).toDate(), QDate(2026, 2, 28));
}

TEST_F(GeracaoDasEdicoesTest, AYearWithoutParametersWritesNothing)
{
    executa(QStringLiteral("DELETE FROM XOVDPAR"));
    const ResultadoDaEdicao r = gera(Edicao::Belmoro, "P");
    EXPECT_EQ(r.situacao, ResultadoDaEdicao::Situacao::NaoIniciada);
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("Parâmetros !!!")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
}

TEST_F(GeracaoDasEdicoesTest, ItauDeductsOnlyPaidReservations)
{
    // Parcel 75 holds the placeholder date older versions wrote on an open
    // title (any date before 1950): unpaid as well.
    const QVariant semData(QMetaType::fromType<QDate>());
    for (const auto& [parcela, pagamento] : {std::pair{"71", QVariant(QDate(2025, 11, 5))},
                                             {"72", QVariant(QDate(2025, 11, 5))},
                                             {"73", semData},
                                             {"75", QVariant(QDate(1899, 12, 30))}})
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALPAG, CARDATPAG) "
                               "VALUES ('01', '2026', '00031', 'R', ?, 100, ?)"),
                {QLatin1String(parcela), pagamento});
    descontarReservas = true;
    ASSERT_EQ(gera(Edicao::Itau, "R", "74", 12, 10).situacao, ResultadoDaEdicao::Situacao::Concluida);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARVALCAR FROM XOVDCAR WHERE CARNUMPAR = '74'")).toDouble(), 200.0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARNUMPAR = '74'")).toDate(), QDate(2025, 12, 10));
}

// A run reads its students' reservations, marked events and plan rows for
// all of them at once: each title takes its own student's. CAIO, RGM 00033,
// of the same class and family, paid a reservation of 150 (another of 50
// is open), marked event 04 for May and has event 01 in his plan for parcel
// 03; ANA paid 100.
TEST_F(GeracaoDasEdicoesTest, EachStudentsTitleTakesHisOwnReservationsAndEvents)
{
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUPERDES, ALUVALDES, ALUDATVEN, "
                           "ALUTIPMAT) VALUES ('01', '00033', '00007', 'CAIO', 0, 0, 0, 'N')"));
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, HISTIPMAT, "
                           "HIS_CARNE, HISCOBMAT, HISVALOR, HISVALORM) VALUES ('01', '2026', '00033', '1S', 'A', '03', 'N', 'S', "
                           "'S', 0, 0)"));
    for (const auto& [rgm, parcela, valor, pago] : {std::tuple{"00031", "71", 100, true}, {"00033", "71", 150, true},
                                                    {"00033", "72", 50, false}})
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALPAG, CARDATPAG) "
                               "VALUES ('01', '2026', ?, 'R', ?, ?, ?)"),
                {QLatin1String(rgm), QLatin1String(parcela), valor,
                 pago ? QVariant(QDate(2025, 11, 5)) : QVariant(QMetaType::fromType<QDate>())});
    executa(QStringLiteral("INSERT INTO XOVDEVE2 (EVE2NUMUNI, EVE2ANOLET, EVE2CODEVE, EVE2NUMMAT, EVE2MES05) "
                           "VALUES ('01', '2026', '04', '00033', 'X')"));
    executa(QStringLiteral("INSERT INTO XOVDPLAN (PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR, PLANDATVEN, PLANVALCAR, "
                           "PLANPERDES, PLANTIPPAG, PLANCODEVE) VALUES ('01', '2026', '00033', '03', ?, 0, NULL, 'E', 1)"),
            {QDate(2026, 3, 25)});
    const auto titulos = [&](const char* tipo) {
        return linhas(QStringLiteral("SELECT CARNUMMAT, CARCODEVE, CARVALCAR FROM XOVDCAR WHERE CARTIPPAG = '%1' "
                                     "AND CARDATPAG IS NULL AND CARNUMPAR IN ('74', '05', '03') ORDER BY CARNUMMAT, CARCODEVE")
                         .arg(QLatin1String(tipo)));
    };
    descontarReservas = true;
    ASSERT_EQ(gera(Edicao::Itau, "R", "74", 12, 10).situacao, ResultadoDaEdicao::Situacao::Concluida);
    EXPECT_EQ(titulos("R"), (QStringList{QStringLiteral("00031||300"), QStringLiteral("00033||250")}));
    ASSERT_EQ(gera(Edicao::Quelm, "E", "05", 5, 10).situacao, ResultadoDaEdicao::Situacao::Concluida);
    EXPECT_EQ(titulos("E"), (QStringList{QStringLiteral("00031|1|30"), QStringLiteral("00031|3|45"), QStringLiteral("00033|4|60")}));
    executa(QStringLiteral("DELETE FROM XOVDCAR WHERE CARTIPPAG = 'E'"));
    ASSERT_EQ(gera(Edicao::Brix, "E", "03").situacao, ResultadoDaEdicao::Situacao::Concluida);
    EXPECT_EQ(titulos("E"), (QStringList{QStringLiteral("00031|2|45"), QStringLiteral("00031|5|70"), QStringLiteral("00033|1|30")}));
}

TEST_F(GeracaoDasEdicoesTest, BrixEventTitlesFromThePlan)
{
    ASSERT_EQ(gera(Edicao::Brix, "E", "03").situacao, ResultadoDaEdicao::Situacao::Concluida);
    const QStringList esperado{QStringLiteral("2|03|45|45|5|2026-03-15|R$|"), QStringLiteral("5|03|70|70|0|2026-03-20|R$|")};
    EXPECT_EQ(eventos(), esperado);
    ASSERT_EQ(gera(Edicao::Brix, "E", "03").situacao, ResultadoDaEdicao::Situacao::Concluida);
    EXPECT_EQ(eventos(), esperado);  // updated, not added
    EXPECT_EQ(gera(Edicao::Brix, "E", "3").novos, 0);  // "3" is not the plan's "03"
}

TEST_F(GeracaoDasEdicoesTest, QuelmEventTitlesOfTheMonth)
{
    ASSERT_EQ(gera(Edicao::Quelm, "E", "05", 5, 31).situacao, ResultadoDaEdicao::Situacao::Concluida);
    // Day 31 of May is a day May has: the one due-day rule of every title.
    EXPECT_EQ(eventos(), (QStringList{QStringLiteral("1|05|30|30||2026-05-31|R$|0001"),
                                      QStringLiteral("3|05|45|45||2026-05-31|R$|0001")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 2);
    // Parcel 91 matches no month: nothing written, the number still moves.
    const ResultadoDaEdicao r = gera(Edicao::Quelm, "E", "91", 5, 31);
    EXPECT_EQ(r.novos + r.atualizados, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 2);
}

}  // namespace
