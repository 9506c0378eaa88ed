#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "db/NossoNumero.h"
#include "printing/CarneDeEventos.h"
#include "printing/GravacaoDeCarnes.h"
#include "printing/TREL_emi_CARNE_vope.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QComboBox>
#include <QSqlQuery>
#include "db/Banco.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class CarneDeEventos : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        sessao() = Sessao{};
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES ('01', '2012', 500)"));
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER) VALUES ('01', '1S')"));
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD) VALUES ('01', '00001')"));
        executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) VALUES ('01', '03', 'FESTA', 80)"));
        aluno("00010", "ANA", 0, 0, "N");
        aluno("00011", "BIA", 10, 50, "N");
        aluno("00012", "CAIO", 0, 0, "N");
        aluno("00013", "DAVI", 0, 0, "T");  // transferred: no title
    }
    void aluno(const char* rgm, const char* nome, int dia, double desconto, const char* tipmat)
    {
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUDATVEN, ALUPERDES) "
                               "VALUES ('01', ?, '00001', ?, ?, ?)"),
                {QString::fromLatin1(rgm), QString::fromLatin1(nome), dia, desconto});
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPMAT) "
                               "VALUES ('01', '2012', ?, '1S', 'A', ?)"),
                {QString::fromLatin1(rgm), QString::fromLatin1(tipmat)});
    }
    carnes::PedidoDoCarneDeEventos pedido(const char* nosso = "500", const char* mes = "03")
    {
        return {QStringLiteral("01"), QStringLiteral("2012"), {}, {}, {}, QStringLiteral("03 - FESTA"),
                QStringLiteral("31"), QString::fromLatin1(mes), QStringLiteral("03"), QString::fromLatin1(nosso)};
    }
    carnes::ResultadoDoCarneDeEventos roda(const carnes::PedidoDoCarneDeEventos& p)
    {
        return carnes::geraCarneDeEventos(p, *carnes::alunosDoCarneDeEventos(p));
    }
    QStringList titulos()
    {
        QStringList linhas;
        QSqlQuery q(db::ibdb());
        q.exec(QStringLiteral("SELECT CARNUMMAT, CARNOSSO, CARVALCAR, CARVALPAG, CARPERDES, CARDATVEN, CARCODEVE, CARNUMBAN, "
                              "CARTIPPAG, CARNUMPAR FROM XOVDCAR ORDER BY CARNUMMAT"));
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < 10; ++i)
                campos << (q.value(i).typeId() == QMetaType::QDate ? q.value(i).toDate().toString(Qt::ISODate)
                                                                   : q.value(i).toString());
            linhas << campos.join(QLatin1Char('|'));
        }
        return linhas;
    }
    int sequencia() { return valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(); }
};

TEST_F(CarneDeEventos, TitlesTakeConsecutiveNumbersAndTheCounterSkipsOne)
{
    const auto r = roda(pedido());
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(titulos(), (QStringList{"00010|500|80|80|0|2012-03-31|3|001|E|03", "00011|501|80|80|50|2012-03-10|3|001|E|03",
                                      "00012|502|80|80|0|2012-03-31|3|001|E|03"}));
    EXPECT_EQ(sequencia(), 504);
    EXPECT_EQ(r.proximo, 504);
}

TEST_F(CarneDeEventos, ReRunRewritesOpenTitlesKeepsSettledOnesAndWritesNothingTwice)
{
    ASSERT_TRUE(roda(pedido()).gravado);
    executa(QStringLiteral("UPDATE XOVDEVE SET EVEVALEVE = 95"));
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = '2012-03-05', CARVALPAG = 78 WHERE CARNUMMAT = '00012'"));
    const auto r = roda(pedido("504"));
    ASSERT_TRUE(r.gravado);
    EXPECT_EQ(r.novos, 0);
    EXPECT_EQ(r.regravados, (QStringList{"ANA", "BIA"}));
    EXPECT_EQ(r.quitados, QStringList{"CAIO"});
    EXPECT_EQ(titulos(), (QStringList{"00010|500|95|95|0|2012-03-31|3|001|E|03", "00011|501|95|95|50|2012-03-10|3|001|E|03",
                                      "00012|502|80|78|0|2012-03-31|3|001|E|03"}));
    EXPECT_EQ(sequencia(), 505);
}

// A nosso número is given once per bank agreement, whatever run, unit or
// year gives it: a run whose range holds a number already given is refused
// whole before it writes, naming the number; the database refuses a repeat
// any writer makes among the bank's open titles.
TEST_F(CarneDeEventos, TwoRunsOverOneRangeNeverGiveANumberTwice)
{
    executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) VALUES ('01', '04', 'PASSEIO', 40)"));
    auto soBia = pedido("501");
    soBia.rgm = QStringLiteral("11");
    ASSERT_TRUE(roda(soBia).gravado);
    const int seguinte = sequencia();

    auto passeio = pedido("500");
    passeio.evento = QStringLiteral("04 - PASSEIO");
    const auto r = roda(passeio);
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("Os nossos números 500 a 502"))) << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(QStringLiteral("501 - unidade 01, ano 2012, RGM 00011, tipo E, parcela 03"))) << r.erro.toStdString();
    EXPECT_EQ(titulos(), QStringList{"00011|501|80|80|50|2012-03-10|3|001|E|03"});
    EXPECT_EQ(sequencia(), seguinte);

    passeio.nossoInicial = QString::number(seguinte);
    ASSERT_TRUE(roda(passeio).gravado);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT CARNOSSO) FROM XOVDCAR")).toInt(), 4);

    // A writer that does not check: the database refuses the repeat among
    // the open titles of bank 001 in any unit and any year ("0501" is 501 as
    // well), names the number and the title that holds it, and takes it for
    // another bank's title.
    for (const auto& [unidade, ano, banco, nosso, aceito] :
         {std::tuple{"01", "2012", "001", "501", false}, {"02", "2012", "001", "501", false},
          {"01", "2013", "001", "0501", false}, {"03", "2013", "409", "501", true}}) {
        SCOPED_TRACE(std::string(unidade) + " " + ano + " " + banco);
        carnes::TituloDoCarne t{QLatin1String(unidade), QLatin1String(ano), QStringLiteral("00010"), QStringLiteral("E"),
                                QStringLiteral("05"), 3, QLatin1String(banco), QDate(2012, 5, 10),
                                db::Dinheiro::deReais(80), {}};
        QString erro;
        const auto gravado = carnes::gravaTituloDoCarne(t, QLatin1String(nosso), false, &erro);
        EXPECT_EQ(gravado.has_value(), aceito) << erro.toStdString();
        if (!aceito) {
            EXPECT_TRUE(erro.contains(QStringLiteral("O nosso número %1 do banco 001 já é do título em aberto da unidade 01, "
                                                     "ano 2012, RGM 00011, tipo E, parcela 03")
                                          .arg(QLatin1String(nosso))))
                << erro.toStdString();
        }
    }
    // Settled, the title no longer holds the number in the database; the
    // runs still never give it.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = '2012-03-05' WHERE CARNOSSO = '501' AND CARNUMBAN = '001'"));
    auto denovo = pedido("501");
    denovo.rgm = QStringLiteral("10");
    denovo.evento = QStringLiteral("04 - PASSEIO");
    denovo.parcela = QStringLiteral("06");
    const auto recusado = roda(denovo);
    EXPECT_FALSE(recusado.gravado);
    EXPECT_TRUE(recusado.erro.contains(QStringLiteral("501 - unidade 01, ano 2012, RGM 00011, tipo E, parcela 03 (pago em 05/03/2012)")))
        << recusado.erro.toStdString();
}

// Two units bill one event through bank 001: both runs start from their
// own year's sequence (500), but the numbers are the bank agreement's. The
// second run is refused before it writes, naming the first unit's titles;
// the number its box proposes is past them.
TEST_F(CarneDeEventos, TwoUnitsNeverGiveOneNumberOfTheBankTwice)
{
    executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES ('03', '2012', 500)"));
    executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER) VALUES ('03', '1S')"));
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD) VALUES ('03', '00002')"));
    executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) VALUES ('03', '03', 'FESTA', 90)"));
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUDATVEN, ALUPERDES) "
                           "VALUES ('03', '00020', '00002', 'EVA', 0, 0)"));
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPMAT) "
                           "VALUES ('03', '2012', '00020', '1S', 'A', 'N')"));
    ASSERT_TRUE(roda(pedido()).gravado);

    auto outra = pedido();
    outra.unidade = QStringLiteral("03");
    const auto recusado = roda(outra);
    EXPECT_FALSE(recusado.gravado);
    EXPECT_TRUE(recusado.erro.contains(QStringLiteral("500 - unidade 01, ano 2012, RGM 00010"))) << recusado.erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMUNI = '03'")), 0);

    outra.nossoInicial = carnes::nossoInicialProposto(QStringLiteral("03"), QStringLiteral("2012"), {QStringLiteral("001")});
    EXPECT_EQ(outra.nossoInicial, QStringLiteral("504"));
    ASSERT_TRUE(roda(outra).gravado);
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARNUMUNI = '03'")).toString(), QStringLiteral("504"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(DISTINCT CARNOSSO) FROM XOVDCAR")), 4);
}

TEST_F(CarneDeEventos, AFailedRunLeavesNoTitleAndTheCounterAsItWas)
{
    // The database refuses BIA's title: the run stops there and ANA's title,
    // written before, does not stay.
    executa(QStringLiteral("CREATE EXCEPTION RECUSA 'recusado'"));
    executa(QStringLiteral("CREATE TRIGGER RECUSA_00011 FOR XOVDCAR BEFORE INSERT AS BEGIN IF (NEW.CARNUMMAT = '00011') "
                           "THEN EXCEPTION RECUSA; END"));
    const auto r = roda(pedido("500", "04"));
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("BIA"))) << r.erro.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")).toInt(), 0);
    EXPECT_EQ(sequencia(), 500);
    // A day the month lacks falls on its last day.
    EXPECT_EQ(carnes::vencimentoDoEvento(31, 2, 2012, 0), QDate(2012, 2, 29));  // a leap February, as the fees
    EXPECT_EQ(carnes::vencimentoDoEvento(31, 2, 2027, 0), QDate(2027, 2, 28));
    EXPECT_EQ(carnes::vencimentoDoEvento(31, 4, 2012, 0), QDate(2012, 4, 30));
    EXPECT_EQ(carnes::vencimentoDoEvento(5, 6, 2012, 31), QDate(2012, 6, 30));
    EXPECT_EQ(carnes::vencimentoDoEvento(5, 3, 2012, 10), QDate(2012, 3, 10));
    auto naoNumero = pedido("5A0");
    EXPECT_FALSE(carnes::recusaDoPedido(naoNumero).isEmpty());
}

TEST_F(CarneDeEventos, WindowChecksTheFirstNumberAndAsksBeforeRewriting)
{
    sessao().UniNumero = QStringLiteral("01");
    TFrm_MORVALINE_Unit principal;
    principal.CBANO()->addItem(QStringLiteral("2012"));
    principal.CBANO()->setCurrentText(QStringLiteral("2012"));
    sessao().principal = &principal;
    GravadorDeMensagens mensagens;
    {
        TREL_emi_CARNE_vope janela;
        janela.show();
        auto* nosso = janela.findChild<QLineEdit*>(QStringLiteral("enosso"));
        EXPECT_EQ(nosso->text(), QStringLiteral("500"));
        auto* dia = janela.findChild<QLineEdit*>(QStringLiteral("edDIA"));
        dia->selectAll();
        QTest::keyClicks(dia, QStringLiteral("5"));
        QTest::keyClick(dia, Qt::Key_Return);
        EXPECT_EQ(dia->text(), QStringLiteral("05"));
        auto* parcela = janela.findChild<QComboBox*>(QStringLiteral("CBpar"));
        parcela->lineEdit()->setFocus();
        QTest::keyClicks(parcela->lineEdit(), QStringLiteral("3"));
        QTest::keyClick(parcela->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(janela.findChild<QLineEdit*>(QStringLiteral("edMES"))->text(), QStringLiteral("03"));
        auto* gerar = janela.findChild<QPushButton*>(QStringLiteral("SpeedButton2"));
        QTest::mouseClick(gerar, Qt::LeftButton);
        EXPECT_EQ(nosso->text(), QStringLiteral("504")) << mensagens.textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")).toInt(), 3);

        nosso->setText(QStringLiteral("501"));
        QTest::mouseClick(gerar, Qt::LeftButton);
        EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Nosso numero inicial já existe"));

        nosso->setText(QStringLiteral("504"));
        mensagens.responde(ui::Resposta::Nao);
        QTest::mouseClick(gerar, Qt::LeftButton);
        EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Parcela já existe. Deseja regravar ?"));
        EXPECT_EQ(sequencia(), 504);
        mensagens.responde(ui::Resposta::Sim);
        QTest::mouseClick(gerar, Qt::LeftButton);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")).toInt(), 3);
        EXPECT_EQ(sequencia(), 505);
        const QStringList textos = mensagens.textos();
        EXPECT_TRUE(textos.size() >= 2 && textos[textos.size() - 2].startsWith(QStringLiteral("regravou")))
            << textos.join(QLatin1Char('|')).toStdString();
        // The transferred DAVI, with no date he left, is named: no month of his here.
        EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("00013"))) << mensagens.ultimo().toStdString();
    }
    sessao().principal = nullptr;
}

// Bank 001's nosso número is the agreement code and five digits of the
// agreement's one counter, which the Banco do Brasil remittance shares. A
// typed first number whose range passes 99999 is refused before anything
// is written: no title, and neither the year's sequence nor the
// agreement's counter moves. A range that ends at 99999 is given.
TEST_F(CarneDeEventos, ARangePastFiveDigitsOfTheBancoDoBrasilAgreementIsRefused)
{
    for (const char* nosso : {"100000", "99998", "12345600012"}) {
        SCOPED_TRACE(nosso);
        const auto r = roda(pedido(nosso));
        EXPECT_FALSE(r.gravado);
        EXPECT_TRUE(r.erro.contains(QStringLiteral("não cabe"))) << r.erro.toStdString();
        EXPECT_TRUE(titulos().isEmpty());
        EXPECT_EQ(sequencia(), 500);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM XOVDCONV")).toInt(), 0);
    }
    const auto r = roda(pedido("99997"));
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(titulos().value(2).section(QLatin1Char('|'), 1, 1), QStringLiteral("99999"));
}

// The event slips' typed numbers are plain numbers of their own series:
// typed up to 99998, they leave the Banco do Brasil agreement's counter (the
// agreement code and five digits) where it stood, and its remittance still
// takes its first number.
TEST_F(CarneDeEventos, TypedNumbersNeverMoveTheBancoDoBrasilAgreementsCounter)
{
    executa(QStringLiteral("INSERT INTO XOVDCAP (CAPNUMUNI, CAPCODCE, CAPCONVE, CAPCARTE) VALUES ('01', '123456789', '123456', '18')"));
    const auto r = roda(pedido("99996"));
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.proximo, 100000);
    QString erro;
    const std::optional<qint64> doConvenio =
        db::tomaNossosNumeros(db::convenioDaConta(QStringLiteral("001"), {}, {}, {}, QStringLiteral("123456")), 1, 1, 99999, &erro);
    ASSERT_TRUE(doConvenio.has_value()) << erro.toStdString();
    EXPECT_EQ(*doConvenio, 1);
    // The next event run proposes the events' own next number.
    EXPECT_EQ(db::nossoNumeroPropostoDoBanco(QStringLiteral("001"), 0, &erro), std::optional<qint64>(100000));
}

// A title of the event that a Banco do Brasil second copy printed under the
// school's agreement (the events-by-class window made it without a number):
// the booklet would give it another due date and amount under the events'
// numbers. It refuses, naming the title and the agreement whose slip the
// payer holds, and writes nothing.
TEST_F(CarneDeEventos, ATitleAnotherAgreementOfTheBankPrintedKeepsItsSlip)
{
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, CARNUMBAN, "
                           "CARNOSSO, CARCONVENIO, CARDATVEN, CARVALCAR, CARVALPAG, CARPERDES) "
                           "VALUES ('01', '2012', '00011', 'E', '03', 3, '001', '12345600007', '001||123456|', "
                           "DATE '2012-03-15', 70, 70, 0)"));
    const QStringList antes = titulos();
    const auto r = roda(pedido());
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("RGM 00011")) && r.erro.contains(QStringLiteral("convênio 123456")))
        << r.erro.toStdString();
    EXPECT_EQ(titulos(), antes);
    EXPECT_EQ(sequencia(), 500);
}
