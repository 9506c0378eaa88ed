/*
 * Exercises the refinancing of a student's debt from the proposed plan to the stored titles.
 * propoePlano splits a total into dated parcels, consistePlano checks the columns, gravaPlano
 * turns them into XOVDCAR rows and carregaPlano reads those rows back. The tests chain these calls
 * and then compare the table and the log file with what the save reported. A later save starts
 * from a loaded plan or, after a lost commit answer, from the receipt of the failed try. The last
 * tests drive the same path through the TFRM_Dividas window with simulated keys and clicks.
 */
#include "app/Sessao.h"
#include "db/Consulta.h"
#include "events/Refinanciamento.h"
#include "events/TFRM_Dividas.h"
#include "DevedorDoRefinanciamento.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/Intermediario.h"
#include "db/Banco.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace eventos;

namespace {

// Shared fixture: it builds short plans, reads single columns back from XOVDCAR and counts log
// lines, so a test can check what a save left behind as well as what it returned.
class Refinanciamento : public DevedorDoRefinanciamento {
protected:
    // The columns given fill a 13-column plan from the left and the rest stay blank, as in the
    // window's grid. A list of more than 13 would index past the end, since nothing here grows the
    // plan.
    static Plano plano(const QList<CelulasDaParcela>& colunas)
    {
        Plano p(13);
        for (int i = 0; i < colunas.size(); ++i)
            p[i] = colunas[i];
        return p;
    }
    // The column name is spliced into the text because SQL cannot bind an identifier; the type and
    // the parcel are bound. The query filters by neither student nor year, so a test must keep one
    // row at most for each type and parcel pair it reads.
    QVariant coluna(const char* nome, const QString& tipo, const QString& parcela)
    {
        return valor(QStringLiteral("SELECT ") + QString::fromLatin1(nome)
                         + QStringLiteral(" FROM XOVDCAR WHERE CARTIPPAG = ? AND CARNUMPAR = ?"),
                     {tipo, parcela});
    }
    // Counts the log entries by their text, reading a path relative to the working directory. A
    // file that cannot be opened counts as 0, so an expected 0 also holds when no log was ever
    // created.
    int linhasDeLog()
    {
        QFile f(QStringLiteral("ANAxov.log"));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return QString::fromUtf8(f.readAll()).count(QStringLiteral("Controle Refinanciamento"));
    }

    // Being a member, it is built before the test body and outlives the windows the body creates,
    // so the messages they show can be read back.
    GravadorDeMensagens mensagens;
};

TEST_F(Refinanciamento, PropostaDividePeloNumeroEParaEmDezembro)
{
    // Due dates run 10/11, 10/12 and then 10/01 of the next year, so the third parcel is dropped.
    // The amount is still a third of 1000 (333,33), not half: the two parcels proposed do not
    // absorb the missing one.
    const Proposta p = propoePlano(Especie::Mensalidade, QStringLiteral("1000"), QStringLiteral("03"),
                                   QStringLiteral("10/11/") + ano(), ano());
    EXPECT_EQ(p.plano[0].valor, QStringLiteral("333,33"));
    EXPECT_EQ(p.plano[0].vencimento, data(10, 11));
    EXPECT_EQ(p.plano[1].vencimento, data(10, 12));
    EXPECT_EQ(p.plano[1].cheque, QStringLiteral("N"));
    EXPECT_TRUE(p.plano[2].vazia());
    EXPECT_EQ(p.mensagem, QStringLiteral("A parcela 3 venceria em %1, depois de 31/12/%2: as parcelas de um plano vencem "
                                         "do primeiro vencimento até dezembro do mesmo ano (ano letivo %2). "
                                         "Foram propostas 2 das 3 parcelas.   ")
                              .arg(QStringLiteral("10/01/") + QString::number(ano().toInt() + 1), ano()));

    // An enrolment plan holds 8 parcels. Nine are refused outright with an empty plan, not cut
    // down to eight, while eight from January end in August and pass without a message.
    const Proposta nove = propoePlano(Especie::Matricula, QStringLiteral("900"), QStringLiteral("09"),
                                      QStringLiteral("10/01/") + ano(), ano());
    EXPECT_TRUE(nove.plano[0].vazia());
    EXPECT_EQ(nove.mensagem, QStringLiteral("O plano tem no máximo 8 parcelas; foram pedidas 9.   "));
    const Proposta oito = propoePlano(Especie::Matricula, QStringLiteral("800"), QStringLiteral("08"),
                                      QStringLiteral("10/01/") + ano(), ano());
    EXPECT_TRUE(oito.mensagem.isEmpty());
    EXPECT_EQ(oito.plano[7].valor, QStringLiteral("100,00"));

    // A date mask with only its separators counts as blank, and so does a count of "00"; one
    // message covers the three fields.
    EXPECT_EQ(propoePlano(Especie::Mensalidade, QString(), QStringLiteral("00"), QStringLiteral("  /  /    "), ano()).mensagem,
              QStringLiteral("Os campos Valor total, Números de parcelas e Primeiro vencimento\r"
                             " são obrigatórios na janela opcionais.   "));
}

// The parcels fall in the year typed: a school year runs into the next
// calendar year. A date typed without a year takes the school year's.
TEST_F(Refinanciamento, PropostaGuardaOAnoDigitado)
{
    struct Caso {
        const char* primeiro;
        QStringList vencimentos;
    };
    // Each due date is counted from the first one, not from the one before: 31/01/2028 gives 29/02
    // (a leap year) and then 31/03 again. Counted from February it would have stuck at the 29th.
    // The third case yields two dates because January falls in another year, and the last has
    // blanks for a year and takes 2027.
    const Caso casos[] = {
        {"31/01/2028", {"31/01/2028", "29/02/2028", "31/03/2028"}},
        {"29/02/2028", {"29/02/2028", "29/03/2028", "29/04/2028"}},
        {"10/11/2027", {"10/11/2027", "10/12/2027"}},
        {"31/01/    ", {"31/01/2027", "28/02/2027", "31/03/2027"}},
    };
    // Only the filled columns are gathered, so the comparison checks the number of parcels along
    // with their dates.
    for (const Caso& c : casos) {
        const Proposta p = propoePlano(Especie::Matricula, QStringLiteral("300"), QStringLiteral("03"),
                                       QString::fromLatin1(c.primeiro), QStringLiteral("2027"));
        QStringList vencimentos;
        for (const CelulasDaParcela& celulas : p.plano)
            if (!celulas.vazia())
                vencimentos << celulas.vencimento;
        EXPECT_EQ(vencimentos, c.vencimentos) << c.primeiro;
    }
}

// A split enrolment of school year 2028 typed from 30/11/2027 stops at
// December 2027 and says which date falls outside which period.
TEST_F(Refinanciamento, PropostaQueParaEmDezembroDizQualData)
{
    // The limit follows the year of the first due date, not the school year passed in: with 2028
    // as the school year, 30/01/2028 is still refused. The message quotes both years so that the
    // clerk can tell them apart.
    const Proposta p = propoePlano(Especie::Matricula, QStringLiteral("300"), QStringLiteral("03"),
                                   QStringLiteral("30/11/2027"), QStringLiteral("2028"));
    EXPECT_EQ(p.plano[1].vencimento, QStringLiteral("30/12/2027"));
    EXPECT_TRUE(p.plano[2].vazia());
    EXPECT_EQ(p.mensagem, QStringLiteral("A parcela 3 venceria em 30/01/2028, depois de 31/12/2027: as parcelas de um "
                                         "plano vencem do primeiro vencimento até dezembro do mesmo ano (ano letivo "
                                         "2028). Foram propostas 2 das 3 parcelas.   "));
}

// The parcels of a proposal add up to the total typed, to the cent; none
// is more than a cent away from the total divided by the count.
TEST_F(Refinanciamento, PropostaSomaOTotalAteOCentavo)
{
    struct Caso {
        const char* total;
        const char* parcelas;
        QStringList esperadas;
    };
    // The expected amounts match a running total rounded to the cent, less what earlier parcels
    // took. For 1000 in 3 the running totals are 333,33, 666,67 and 1000,00, which gives 333,33,
    // 333,34 and 333,33. For 0,05 in 12 the sixth running total is 2,5 cents and stays at 2, so
    // that parcel is 0,00.
    const Caso casos[] = {
        {"1000", "03", {"333,33", "333,34", "333,33"}},
        {"200", "03", {"66,67", "66,66", "66,67"}},
        {"100", "07", {"14,29", "14,28", "14,29", "14,28", "14,29", "14,28", "14,29"}},
        {"0,10", "03", {"0,03", "0,04", "0,03"}},
        {"1.234,56", "12", {"102,88", "102,88", "102,88", "102,88", "102,88", "102,88", "102,88", "102,88",
                            "102,88", "102,88", "102,88", "102,88"}},
        {"0,05", "12", {"0,00", "0,01", "0,00", "0,01", "0,00", "0,00", "0,01", "0,00", "0,01", "0,00", "0,01",
                        "0,00"}},
    };
    // The first due date is in January so that even twelve parcels fit before December and no
    // message cuts the plan. A parcel of 0,00 is not a blank column, so the twelve parcels of 0,05
    // are all gathered.
    for (const Caso& c : casos) {
        const Proposta p = propoePlano(Especie::Mensalidade, QString::fromUtf8(c.total), QString::fromUtf8(c.parcelas),
                                       QStringLiteral("05/01/") + ano(), ano());
        QStringList valores;
        for (const CelulasDaParcela& celulas : p.plano)
            if (!celulas.vazia())
                valores << celulas.valor;
        EXPECT_EQ(valores, c.esperadas) << c.total << " / " << c.parcelas;
        EXPECT_TRUE(p.mensagem.isEmpty()) << c.total;
    }
}

// A first due day the later months lack falls on their last day, so the
// plan the window proposes can be saved as it stands.
TEST_F(Refinanciamento, PropostaNoDia31CaiNoUltimoDiaDosMesesCurtos)
{
    // The year is needed as a number to find the last day of February, which is the 28th or the
    // 29th depending on the year the tests run with.
    const int a = ano().toInt();
    const Proposta p = propoePlano(Especie::Mensalidade, QStringLiteral("4.800,00"), QStringLiteral("04"),
                                   QStringLiteral("31/01/") + ano(), ano());
    ASSERT_TRUE(p.mensagem.isEmpty()) << p.mensagem.toStdString();
    QStringList vencimentos;
    for (int i = 0; i < 4; ++i)
        vencimentos << p.plano[i].vencimento;
    EXPECT_EQ(vencimentos, (QStringList{data(31, 1), data(QDate(a, 2, 1).daysInMonth(), 2), data(31, 3), data(30, 4)}));
    // The proposal is saved untouched: a date such as 31/02 left in it would be refused by
    // gravaPlano as invalid, as a later test shows.
    const GravacaoDoPlano r = gravaPlano(QStringLiteral("01"), ano(), QStringLiteral("00123"), Especie::Mensalidade, p.plano);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.gravadas, 4);
}

TEST_F(Refinanciamento, ConsistenciaRecusaColunaIncompletaEChequeCompensadoSemPagamento)
{
    // A wholly blank column is no error; the check concerns columns with something filled in.
    EXPECT_TRUE(consistePlano(plano({{QStringLiteral("10"), data(1, 2), {}, QStringLiteral("N")}, {}})).isEmpty());
    // An amount beside an empty date mask is an incomplete column, since the separators alone do
    // not count as a date.
    EXPECT_EQ(consistePlano(plano({{}, {QStringLiteral("10"), QStringLiteral("  /  /    "), {}, {}}})),
              QStringLiteral("Os campos valor e vencimento não podem ser vazios.   \r"));
    // Two columns fail for different reasons and both messages come back in one text. The blank
    // amount is reported first although it sits in the second column, so the order follows the
    // kind of error and not the position.
    EXPECT_EQ(consistePlano(plano({{QStringLiteral("10"), data(1, 2), {}, QStringLiteral("C")},
                                   {{}, data(1, 3), {}, {}}})),
              QStringLiteral("Os campos valor e vencimento não podem ser vazios.   \r"
                             "O cheque não pode ser compensado sem data de pagamento.   "));
    // a lower-case "c" is not taken for a cleared cheque here
    EXPECT_TRUE(consistePlano(plano({{QStringLiteral("10"), data(1, 2), {}, QStringLiteral("c")}})).isEmpty());
}

TEST_F(Refinanciamento, GravaParcelasNovasComCommitUnicoELogPorParcela)
{
    // Three states in one plan: an open parcel, one paid by a cleared cheque in lower case, and
    // one with an empty cheque cell.
    const Plano p = plano({{QStringLiteral("333,33"), data(10, 3), {}, QStringLiteral("N")},
                           {QStringLiteral("333,33"), data(10, 4), data(9, 4), QStringLiteral("c")},
                           {QStringLiteral("333,34"), data(10, 5), {}, {}}});
    const GravacaoDoPlano r = gravaPlano(QStringLiteral("01"), ano(), QStringLiteral("00123"), Especie::Mensalidade, p);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.gravadas, 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARTIPPAG = 'D' AND CARNUMMAT = '00123'")), 3);
    EXPECT_DOUBLE_EQ(coluna("CARVALCAR", QStringLiteral("D"), QStringLiteral("01")).toDouble(), 333.33);
    EXPECT_DOUBLE_EQ(coluna("CARVALPAG", QStringLiteral("D"), QStringLiteral("03")).toDouble(), 333.34);
    EXPECT_EQ(coluna("CARNUMBAN", QStringLiteral("D"), QStringLiteral("01")).toString(), QStringLiteral("341"));
    EXPECT_EQ(coluna("CARCHEQUE", QStringLiteral("D"), QStringLiteral("01")).toString(), QStringLiteral("N"));
    // An open parcel keeps CARTIPBAI null; parcel 02, saved with a payment date, gets 'M' there.
    EXPECT_TRUE(coluna("CARTIPBAI", QStringLiteral("D"), QStringLiteral("01")).isNull());
    EXPECT_EQ(coluna("CARDATPAG", QStringLiteral("D"), QStringLiteral("02")).toDate(), QDate(ano().toInt(), 4, 9));
    EXPECT_EQ(coluna("CARTIPBAI", QStringLiteral("D"), QStringLiteral("02")).toString(), QStringLiteral("M"));
    // The save does take a lower-case "c" for a cleared cheque, unlike consistePlano, which lets
    // it through unchecked.
    EXPECT_EQ(coluna("CARCONCHE", QStringLiteral("D"), QStringLiteral("02")).toString(), QStringLiteral("S"));
    // The empty cheque cell of the third column is stored as 'N', not as null or blank.
    EXPECT_EQ(coluna("CARCHEQUE", QStringLiteral("D"), QStringLiteral("03")).toString(), QStringLiteral("N"));
    EXPECT_EQ(linhasDeLog(), 3);

    // Enrolment parcels go in with type F and are numbered from 91 by their place in the grid: the
    // first column becomes 91 and the eighth 98. The blank columns between them create no rows and
    // do not shift the numbers.
    const GravacaoDoPlano f = gravaPlano(QStringLiteral("01"), ano(), QStringLiteral("00123"), Especie::Matricula,
                                         plano({{QStringLiteral("50"), data(1, 2), {}, {}}, {}, {}, {}, {}, {}, {},
                                                {QStringLiteral("50"), data(1, 9), {}, {}}}));
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARTIPPAG = 'F' AND CARNUMPAR IN ('91', '98')")), 2);
}

// An amount typed past the cent is kept at the cent the grid shows and the
// title bills (a half cent away from zero), new or typed again, never as typed.
TEST_F(Refinanciamento, ValorDigitadoAlemDoCentavoGravaOCentavoQueOTituloCobra)
{
    // The first amount sits exactly on the half cent and goes up to 333,34. The second is just
    // below it and must go down to 333,33; rounding first to three places (333,335) and then to
    // two would wrongly give 333,34.
    Plano p = plano({{QStringLiteral("333,335"), data(10, 3), {}, QStringLiteral("N")},
                     {QStringLiteral("333,3349"), data(10, 4), {}, QStringLiteral("N")}});
    GravacaoDoPlano r = gravaPlano(QStringLiteral("01"), ano(), QStringLiteral("00123"), Especie::Mensalidade, p);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    // Scaling by 10000 and casting to an integer gives an exact comparison that still shows what
    // lies past the cent: 333,335 stored as typed would read 3333350 instead of 3333400.
    const auto centavos = [&](const char* coluna, const char* parcela) {
        return valor(QStringLiteral("SELECT CAST(") + QString::fromLatin1(coluna)
                         + QStringLiteral(" * 10000 AS BIGINT) FROM XOVDCAR WHERE CARTIPPAG = 'D' AND CARNUMPAR = ?"),
                     {QString::fromLatin1(parcela)})
            .toLongLong();
    };
    EXPECT_EQ(centavos("CARVALCAR", "01"), 3333400);
    EXPECT_EQ(centavos("CARVALPAG", "01"), 3333400);
    EXPECT_EQ(centavos("CARVALCAR", "02"), 3333300);
    EXPECT_EQ(centavos("CARVALPAG", "02"), 3333300);

    bool ok = false;
    int lidas = 0;
    p = carregaPlano(QStringLiteral("01"), ano(), QStringLiteral("00123"), Especie::Mensalidade, &ok, &lidas);
    ASSERT_TRUE(ok);
    // Typing over a stored parcel changes the amount to pay alone: 299,995 becomes 300,00 in
    // CARVALPAG, while CARVALCAR keeps the 333,33 of the first save.
    p[1].valor = QStringLiteral("299,995");
    r = gravaPlano(QStringLiteral("01"), ano(), QStringLiteral("00123"), Especie::Mensalidade, p);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(centavos("CARVALPAG", "02"), 3000000);
    EXPECT_EQ(centavos("CARVALCAR", "02"), 3333300);
}

// The connection falls while the plan's commit waits for its answer, and
// the database stored the plan. Reconnected, the save ends as it would
// have; with the database out of reach, the clerk hears that nobody knows,
// and "Gravar" again, once the database is back, is told the plan is
// stored (not that another workstation changed its titles) and writes
// nothing more.
class RefinanciamentoSemRespostaDoCommit : public Refinanciamento, public ::testing::WithParamInterface<bool> {
protected:
    // The flag is set in the constructor because googletest runs SetUp after it; set in the test
    // body it would come after the fixture's set-up.
    RefinanciamentoSemRespostaDoCommit() { noServidor = true; }
};

TEST_P(RefinanciamentoSemRespostaDoCommit, OQueFoiGravadoEDitoEONovoGravarNaoRecusaNemRegrava)
{
    // False stands for a connection that can be made again at once, true for a database that stays
    // out of reach until the test lets connections through.
    const bool foraDoAr = GetParam();
    const Plano p = plano({{QStringLiteral("500,00"), data(10, 3), {}, QStringLiteral("N")},
                           {QStringLiteral("500,00"), data(10, 4), {}, QStringLiteral("N")}});
    Intermediario rede;
    ASSERT_TRUE(rede.ativo());
    // The open connection is closed and made again through the relay, since the relay can only cut
    // traffic that passes through it.
    db::fechaBanco();
    QString erro;
    ASSERT_TRUE(db::abreBanco(rede.conexao(caminhoDoBanco()), &erro)) << erro.toStdString();
    GravacaoDoPlano r;
    {
        // The block limits the interference to this one save; r is declared outside it because its
        // receipt is needed for the second try.
        CommitSemResposta semResposta(rede, nomeDoBanco(), foraDoAr);
        ASSERT_TRUE(semResposta.pronto()) << semResposta.erro().toStdString();
        r = gravaPlano(QStringLiteral("01"), ano(), QStringLiteral("00123"), Especie::Mensalidade, p);
        // Proves that the helper really acted during the save. Without this check an ordinary,
        // undisturbed commit would satisfy the reconnected case.
        EXPECT_TRUE(semResposta.soltou());
    }
    if (foraDoAr) {
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.incerta);
        EXPECT_TRUE(r.erro.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a gravação era "
                                                     "confirmada: não se sabe se foi gravada.")))
            << r.erro.toStdString();
        // While the outcome is unknown nothing is logged; the two lines appear once the second try
        // finds the plan stored.
        EXPECT_EQ(linhasDeLog(), 0);
        rede.recusaConexoes(false);
        // The grid as the clerk left it, with the receipt of the last try.
        r = gravaPlano(QStringLiteral("01"), ano(), QStringLiteral("00123"), Especie::Mensalidade, p, r.recibo);
        EXPECT_TRUE(r.ok) << r.erro.toStdString();
        EXPECT_TRUE(r.jaGravado);
    } else {
        EXPECT_TRUE(r.ok) << r.erro.toStdString();
        EXPECT_FALSE(r.jaGravado);
    }
    // Both paths must end alike: two parcels reported and two log lines, whether the first call
    // settled the matter or the second one did.
    EXPECT_EQ(r.gravadas, 2);
    EXPECT_EQ(linhasDeLog(), 2);
    // The rows are counted over a direct connection, opened before the relay goes out of scope.
    // Two rows mean that the second try inserted no duplicates.
    db::fechaBanco();
    ASSERT_TRUE(db::abreBanco(nomeDoBanco(), &erro)) << erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARTIPPAG = 'D' AND CARNUMMAT = '00123'")), 2);
}

// Runs the test once for each value and names the runs, so that a failure shows which situation
// broke.
INSTANTIATE_TEST_SUITE_P(Conexao, RefinanciamentoSemRespostaDoCommit, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("ForaDoAr") : std::string("Reconectada"); });

TEST_F(Refinanciamento, RegravarMantemOPagamentoDeParcelaQuitada)
{
    // Parcel 01 is already settled, with 1490 paid on a title of 1500, and parcel 02 is open. The
    // differing amounts let the test tell which column was read or overwritten.
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, "
                           "CARVALPAG, CARDATVEN, CARDATPAG, CARTIPBAI) VALUES ('01', ?, '00123', 'D', '01', 1500, 1490, "
                           "?, ?, 'A')"),
            {ano(), QDate(ano().toInt(), 3, 10), QDate(ano().toInt(), 3, 8)});
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, "
                           "CARVALPAG, CARDATVEN) VALUES ('01', ?, '00123', 'D', '02', 1500, 1500, ?)"),
            {ano(), QDate(ano().toInt(), 4, 10)});
    bool ok = false;
    int lidas = 0;
    Plano p = carregaPlano(QStringLiteral("01"), ano(), QStringLiteral("00123"), Especie::Mensalidade, &ok, &lidas);
    ASSERT_TRUE(ok);
    EXPECT_EQ(lidas, 2);
    // The cell shows the title's 1500 (CARVALCAR), not the 1490 paid, with the thousands separator
    // the window uses.
    EXPECT_EQ(p[0].valor, QStringLiteral("1.500,00"));
    EXPECT_EQ(p[0].pagamento, data(8, 3));
    // The amount, payment date and cheque mark of the settled parcel are all changed, to see which
    // of them the save lets through.
    p[0].valor = QStringLiteral("1.000,00");
    p[0].pagamento = data(1, 1);
    p[0].cheque = QStringLiteral("S");
    p[1].valor = QStringLiteral("1200");
    p[1].vencimento = data(15, 4);
    const GravacaoDoPlano r = gravaPlano(QStringLiteral("01"), ano(), QStringLiteral("00123"), Especie::Mensalidade, p);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    // For the settled parcel the amount paid, the payment date and CARTIPBAI stay as they were; of
    // the three edits only the cheque mark is stored.
    EXPECT_DOUBLE_EQ(coluna("CARVALPAG", QStringLiteral("D"), QStringLiteral("01")).toDouble(), 1490);
    EXPECT_EQ(coluna("CARDATPAG", QStringLiteral("D"), QStringLiteral("01")).toDate(), QDate(ano().toInt(), 3, 8));
    EXPECT_EQ(coluna("CARTIPBAI", QStringLiteral("D"), QStringLiteral("01")).toString(), QStringLiteral("A"));
    EXPECT_EQ(coluna("CARCHEQUE", QStringLiteral("D"), QStringLiteral("01")).toString(), QStringLiteral("S"));
    // On the open parcel the typed 1200 becomes the amount to pay and the due date moves, but the
    // title's own value stays 1500.
    EXPECT_DOUBLE_EQ(coluna("CARVALPAG", QStringLiteral("D"), QStringLiteral("02")).toDouble(), 1200);
    EXPECT_DOUBLE_EQ(coluna("CARVALCAR", QStringLiteral("D"), QStringLiteral("02")).toDouble(), 1500);
    EXPECT_EQ(coluna("CARDATVEN", QStringLiteral("D"), QStringLiteral("02")).toDate(), QDate(ano().toInt(), 4, 15));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 2);
}

// Two workstations load the same plan; the second settles parcel 01 with a
// cleared cheque. The first one's save, from its older grid, would put its
// cheque mark back over that: it is refused whole, naming the parcel, and
// writes nothing; loaded again, it saves.
TEST_F(Refinanciamento, GradeCarregadaAntesNaoSobrescreveOutraEstacao)
{
    const QString unidade = QStringLiteral("01"), rgm = QStringLiteral("00123");
    ASSERT_TRUE(gravaPlano(unidade, ano(), rgm, Especie::Mensalidade,
                           plano({{QStringLiteral("100,00"), data(10, 3), {}, QStringLiteral("N")},
                                  {QStringLiteral("100,00"), data(10, 4), {}, QStringLiteral("N")}}))
                    .ok);
    bool ok = false;
    Plano primeira = carregaPlano(unidade, ano(), rgm, Especie::Mensalidade, &ok);
    ASSERT_TRUE(ok);
    // Both grids are read before either is saved, so the first one is out of date as soon as the
    // second is stored.
    Plano segunda = carregaPlano(unidade, ano(), rgm, Especie::Mensalidade, &ok);
    segunda[0].pagamento = data(9, 3);
    segunda[0].cheque = QStringLiteral("C");
    ASSERT_TRUE(gravaPlano(unidade, ano(), rgm, Especie::Mensalidade, segunda).ok);
    const int linhas = linhasDeLog();

    primeira[0].cheque = QStringLiteral("N");
    // Parcel 02 was touched by nobody else, so this edit would be valid by itself. That it stays
    // at 100,00 shows the refusal covers the whole plan and not just parcel 01.
    primeira[1].valor = QStringLiteral("150,00");
    const GravacaoDoPlano r = gravaPlano(unidade, ano(), rgm, Especie::Mensalidade, primeira);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erro, db::alteradoPorOutraEstacao(QStringLiteral("O título da parcela 01")));
    // The "C" typed in the grid is stored as 'S' in both CARCHEQUE and CARCONCHE.
    EXPECT_EQ(coluna("CARCHEQUE", QStringLiteral("D"), QStringLiteral("01")).toString(), QStringLiteral("S"));
    EXPECT_EQ(coluna("CARCONCHE", QStringLiteral("D"), QStringLiteral("01")).toString(), QStringLiteral("S"));
    EXPECT_EQ(coluna("CARDATPAG", QStringLiteral("D"), QStringLiteral("01")).toDate(), QDate(ano().toInt(), 3, 9));
    EXPECT_DOUBLE_EQ(coluna("CARVALPAG", QStringLiteral("D"), QStringLiteral("02")).toDouble(), 100);
    EXPECT_EQ(linhasDeLog(), linhas);

    Plano denovo = carregaPlano(unidade, ano(), rgm, Especie::Mensalidade, &ok);
    denovo[1].valor = QStringLiteral("150,00");
    ASSERT_TRUE(gravaPlano(unidade, ano(), rgm, Especie::Mensalidade, denovo).ok);
    EXPECT_DOUBLE_EQ(coluna("CARVALPAG", QStringLiteral("D"), QStringLiteral("02")).toDouble(), 150);
    EXPECT_EQ(coluna("CARCHEQUE", QStringLiteral("D"), QStringLiteral("01")).toString(), QStringLiteral("S"));
}

TEST_F(Refinanciamento, ValorQueNaoConverteEFalhaDoBancoNaoGravamNada)
{
    // The first column is valid, so the later count of zero rows also shows that it was not stored
    // ahead of the faulty second one.
    const GravacaoDoPlano r = gravaPlano(QStringLiteral("01"), ano(), QStringLiteral("00123"), Especie::Mensalidade,
                                         plano({{QStringLiteral("10"), data(1, 2), {}, {}},
                                                {QStringLiteral("dez"), data(1, 3), {}, {}}}));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erro, QStringLiteral("Valor inválido na parcela 02: \"dez\"."));
    EXPECT_EQ(gravaPlano(QStringLiteral("01"), ano(), QStringLiteral("00123"), Especie::Mensalidade,
                         plano({{QStringLiteral("10"), QStringLiteral("31/02/2026"), {}, {}}}))
                  .erro,
              QStringLiteral("Data de vencimento inválida na parcela 01: \"31/02/2026\"."));
    // A grid cell's date has its year in four digits, as every grid reads it.
    EXPECT_EQ(gravaPlano(QStringLiteral("01"), ano(), QStringLiteral("00123"), Especie::Mensalidade,
                         plano({{QStringLiteral("10"), QStringLiteral("10/3/25"), {}, {}}}))
                  .erro,
              QStringLiteral("Data de vencimento inválida na parcela 01: \"10/3/25\"."));

    // The constraint makes the database itself refuse the third parcel after the first two pass.
    // Finding no rows and no log lines then shows that the save is undone as a whole and logs
    // nothing when it fails.
    executa(QStringLiteral("ALTER TABLE XOVDCAR ADD CONSTRAINT CK_TESTE CHECK (CARNUMPAR <> '03')"));
    const GravacaoDoPlano f = gravaPlano(QStringLiteral("01"), ano(), QStringLiteral("00123"), Especie::Mensalidade,
                                         plano({{QStringLiteral("10"), data(1, 2), {}, {}},
                                                {QStringLiteral("10"), data(1, 3), {}, {}},
                                                {QStringLiteral("10"), data(1, 4), {}, {}}}));
    EXPECT_FALSE(f.ok);
    EXPECT_FALSE(f.erro.isEmpty());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
    EXPECT_EQ(linhasDeLog(), 0);
}

// Leaving the name box takes the RGM at the end of its text, as picking does.
TEST_F(Refinanciamento, SairDoNomeTomaORgm)
{
    TFRM_Dividas janela;
    janela.show();
    janela.activateWindow();
    // Focus events reach a window only once it is active; without this wait, leaving the box might
    // not be noticed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    auto* nome = janela.findChild<QComboBox*>(QStringLiteral("CBAluno"));
    auto* rgm = janela.findChild<QLineEdit*>(QStringLiteral("EdRGM"));
    // Emptied first, so that the number found at the end can only have come from the name box.
    rgm->clear();
    nome->setFocus();
    QTest::keyClicks(nome->lineEdit(), QStringLiteral("BRUNO SILVA - 00123"));
    rgm->setFocus();
    EXPECT_EQ(rgm->text(), QStringLiteral("00123"));
}

// One window goes through the clerk's whole session, and each stage relies on the state the
// previous one left: refused input, proposal, save, reload and typing into cells.
TEST_F(Refinanciamento, JanelaCarregaPropoeEGrava)
{
    TFRM_Dividas janela;
    janela.show();
    auto* rgm = janela.findChild<QLineEdit*>(QStringLiteral("EdRGM"));
    auto* tipo = janela.findChild<QComboBox*>(QStringLiteral("CBTipo"));
    auto* okBotao = janela.findChild<QPushButton*>(QStringLiteral("BtnOk"));
    // This panel's visibility is the sign of progress: it stays hidden after a refused OK, appears
    // with the plan and hides again after the save.
    auto* p4 = janela.findChild<QWidget*>(QStringLiteral("P4"));

    QTest::mouseClick(okBotao, Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Escolha um tipo.   "));
    tipo->setCurrentIndex(0);
    rgm->clear();
    QTest::keyClicks(rgm, QStringLiteral("999"));
    QTest::mouseClick(okBotao, Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Rgm inexistente.   "));
    // The number typed is padded with zeros to five digits even when no such student is found.
    EXPECT_EQ(rgm->text(), QStringLiteral("00999"));
    EXPECT_FALSE(p4->isVisible());

    rgm->setText(QStringLiteral("123"));
    janela.findChild<QCheckBox*>(QStringLiteral("CHB1"))->setChecked(true);
    QTest::keyClicks(janela.findChild<QLineEdit*>(QStringLiteral("EDvrtot")), QStringLiteral("900"));
    janela.findChild<QComboBox*>(QStringLiteral("CBpar"))->setCurrentText(QStringLiteral("03"));
    auto* venc = janela.findChild<QLineEdit*>(QStringLiteral("EDvenc"));
    venc->setFocus();
    // The cursor goes to the start so that the digits fill the date mask from the day on; the
    // separators need no typing.
    venc->home(false);
    QTest::keyClicks(venc, QStringLiteral("0503") + ano());
    // Remembering the count lets the test show that this OK raised no message, which the last
    // message alone could not tell.
    const int antes = int(mensagens.mostradas.size());
    QTest::mouseClick(okBotao, Qt::LeftButton);
    EXPECT_EQ(mensagens.mostradas.size(), antes);
    ASSERT_TRUE(p4->isVisible());
    EXPECT_EQ(janela.findChild<QComboBox*>(QStringLiteral("CBAluno"))->currentText(), QStringLiteral("BRUNO SILVA"));
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("SGDiv"));
    EXPECT_EQ(grade->columnCount(), 13);
    // Rows are the fields and columns the parcels: 0 is the amount, 1 the due date, 2 the payment
    // and 3 the cheque. Column 2 is thus the third parcel, 900 / 3 = 300,00, due two months after
    // 05/03.
    EXPECT_EQ(grade->item(0, 2)->text(), QStringLiteral("300,00"));
    EXPECT_EQ(grade->item(1, 2)->text(), data(5, 5));
    grade->item(2, 0)->setText(data(4, 3));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BtnGravar")), Qt::LeftButton);
    EXPECT_FALSE(p4->isVisible());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARTIPPAG = 'D' AND CARNUMMAT = '00123'")), 3);
    EXPECT_EQ(coluna("CARDATPAG", QStringLiteral("D"), QStringLiteral("01")).toDate(), QDate(ano().toInt(), 3, 4));

    // Loaded again: the saved plan is shown, no proposal.
    QTest::mouseClick(okBotao, Qt::LeftButton);
    EXPECT_EQ(grade->item(0, 1)->text(), QStringLiteral("300,00"));
    EXPECT_EQ(grade->item(2, 0)->text(), data(4, 3));

    // Each row's cell takes only what the row stands for.
    const struct {
        int linha;
        QString digitado, celula;
    } casos[] = {
        {0, QStringLiteral("x1.250,50"), QStringLiteral("1.250,50")},
        {1, QStringLiteral("1a0b032020"), QStringLiteral("10/03/2020")},
        {2, QStringLiteral("x"), QString()},
        {3, QStringLiteral("cs"), QStringLiteral("C")},
    };
    for (const auto& caso : casos) {
        // Column 5 lies beyond the three saved parcels and may have no item yet, and editItem
        // needs one to open an editor.
        if (!grade->item(caso.linha, 5))
            grade->setItem(caso.linha, 5, new QTableWidgetItem);
        grade->setCurrentCell(caso.linha, 5);
        grade->editItem(grade->item(caso.linha, 5));
        QLineEdit* editor = nullptr;
        // An editor closed in an earlier round can linger, hidden, until Qt deletes it, so the
        // visible one is the one to type into.
        for (QLineEdit* e : grade->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        // Selecting and deleting clears what the cell held, and the cursor then returns to the
        // start, which matters in the date row, where the digits must fill the mask in order.
        editor->selectAll();
        editor->del();
        editor->home(false);
        QTest::keyClicks(editor, caso.digitado);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid takes the cell's text after the key
        ASSERT_NE(grade->item(caso.linha, 5), nullptr);
        EXPECT_EQ(grade->item(caso.linha, 5)->text(), caso.celula) << "row " << caso.linha;
    }
}

}  // namespace
