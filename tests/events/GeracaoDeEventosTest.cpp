#include "db/NossoNumero.h"
#include "app/Sessao.h"
#include "billing/RegrasDoTitulo.h"
#include "events/BoletosDeEventos.h"
#include "events/Catalogo.h"
#include "events/EventosPorTurma.h"
#include "events/GeracaoDeEventos.h"
#include "events/Refinanciamento.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "events/Tfim_gerar_eve.h"
#include "events/Tfrm_ger_cancel.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "ContadorEntreEstacoes.h"
#include "support/OutraEstacao.h"
#include "support/TextosLargos.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <future>
#include <thread>

using namespace eventos;

namespace {

class Geracao : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sessao() = Sessao{};
        sessao().UnidadeAtual = QStringLiteral("01");
        sessao().UsuarioLogado = QStringLiteral("ANA");
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES ('01', ?, 500)"), {ano()});
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ, CLAVALIND, CLAMAT) "
                               "VALUES ('01', '1S', 1, 800, 300)"));
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD) VALUES ('01', '00001')"));
        executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) "
                               "VALUES ('01', '03', 'PASSEIO', 45.5)"));
        aluno(QStringLiteral("00003"), QStringLiteral("A"), QStringLiteral("N"), 0, 100);
        aluno(QStringLiteral("00001"), QStringLiteral("A"), QStringLiteral("N"), 0);
        aluno(QStringLiteral("00002"), QStringLiteral("B"), QStringLiteral("N"), 30);
        aluno(QStringLiteral("00004"), QStringLiteral("A"), QStringLiteral("T"), 0);
        aluno(QStringLiteral("00005"), QStringLiteral("A"), QStringLiteral("A"), 0);
    }
    static QString ano() { return QString::number(QDate::currentDate().year()); }
    static QDate fimDeFevereiro() { return QDate(ano().toInt(), 3, 1).addDays(-1); }
    void aluno(const QString& rgm, const QString& turma, const QString& tipo, int dia, double desconto = 0)
    {
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUDATVEN, ALUPERDES) "
                               "VALUES ('01', ?, '00001', ?, ?)"),
                {rgm, dia, desconto});
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPMAT) "
                               "VALUES ('01', ?, ?, '1S', ?, ?)"),
                {ano(), rgm, turma, tipo});
    }
    PedidoDeGeracao pedido() const
    {
        PedidoDeGeracao p;
        p.unidade = QStringLiteral("01");
        p.ano = ano();
        p.tipo = QStringLiteral("E - Eventos");
        p.evento = QStringLiteral("03 - PASSEIO");
        p.dia = QStringLiteral("31");
        p.mes = QStringLiteral("02");
        p.parcela = QStringLiteral("02");
        return p;
    }
    QVariant coluna(const char* nome, const QString& rgm)
    {
        return valor(QStringLiteral("SELECT ") + QString::fromLatin1(nome) + QStringLiteral(" FROM XOVDCAR WHERE CARNUMMAT = ?"),
                     {rgm});
    }
    int parnumseq() { return valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(); }

    GravadorDeMensagens mensagens;
};

// Embedded, and through the test server.
class EventosEntreEstacoes : public Geracao, public ::testing::WithParamInterface<bool> {
protected:
    EventosEntreEstacoes() { noServidor = GetParam(); }
};

TEST_F(Geracao, NumeraOsNovosTitulosEDeixaOContadorDoisAFrente)
{
    const ResultadoDaGeracao r = geraTitulos(pedido());
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.inseridos, 3);  // transferred and abandoned left out; a full scholarship still gets it
    EXPECT_EQ(coluna("CARNOSSO", QStringLiteral("00001")).toString(), QStringLiteral("500"));
    EXPECT_EQ(coluna("CARNOSSO", QStringLiteral("00002")).toString(), QStringLiteral("501"));
    EXPECT_EQ(coluna("CARNOSSO", QStringLiteral("00003")).toString(), QStringLiteral("502"));
    EXPECT_EQ(parnumseq(), 504);
    EXPECT_EQ(coluna("CARDATVEN", QStringLiteral("00001")).toDate(), fimDeFevereiro());
    EXPECT_EQ(coluna("CARDATVEN", QStringLiteral("00002")).toDate(), fimDeFevereiro());  // own day 30
    EXPECT_EQ(coluna("CARCODEVE", QStringLiteral("00001")).toInt(), 3);
    EXPECT_EQ(coluna("CARNUMBAN", QStringLiteral("00001")).toString(), QStringLiteral("001"));
    EXPECT_DOUBLE_EQ(coluna("CARVALPAG", QStringLiteral("00001")).toDouble(), 45.5);
    EXPECT_DOUBLE_EQ(coluna("CARPERDES", QStringLiteral("00003")).toDouble(), 100);
    EXPECT_EQ(coluna("CARNUMPAR", QStringLiteral("00001")).toString(), QStringLiteral("02"));
    EXPECT_EQ(coluna("CARTIPPAG", QStringLiteral("00001")).toString(), QStringLiteral("E"));
}

// The run reads the unit's titles of the parcel once, those of its event
// only: a second event of the same parcel gets titles of its own and
// leaves the first event's as they were.
TEST_F(Geracao, OutroEventoDaMesmaParcelaGanhaTitulosProprios)
{
    executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) VALUES ('01', '04', 'FESTA', 20)"));
    ASSERT_TRUE(geraTitulos(pedido()).ok);
    PedidoDeGeracao p = pedido();
    p.evento = QStringLiteral("04 - FESTA");
    const ResultadoDaGeracao r = geraTitulos(p);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.inseridos, 3);
    EXPECT_EQ(r.atualizados + r.mantidos + r.recusados.size(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARCODEVE = 3 AND CARVALPAG = 45.5")).toInt(), 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARCODEVE = 4 AND CARVALPAG = 20")).toInt(), 3);
}

// The generator numbers its titles and prints nothing: undoing its run
// with the cancellation tells the clerk only that the titles are gone, not
// to ask the bank or warn the families about slips nobody holds.
TEST_F(Geracao, CancelarAGeracaoNaoAvisaDeBoletoQueNuncaFoiImpresso)
{
    const ResultadoDaGeracao r = geraTitulos(pedido());
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    ASSERT_EQ(r.inseridos, 3);
    Tfrm_ger_cancel janela;
    janela.findChild<QComboBox*>(QStringLiteral("cbTipo"))->setCurrentText(QStringLiteral("E"));
    janela.findChild<QComboBox*>(QStringLiteral("cbParcela"))->setCurrentText(QStringLiteral("02"));
    janela.findChild<QLineEdit*>(QStringLiteral("edEvento"))->setText(QStringLiteral("3"));
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btExcluir")), Qt::LeftButton);
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("títulos Excluidos com sucesso ")});
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
}

// Another workstation's run of another kind takes five numbers of the
// year's counter while this run starts: this run waits for the row, then
// numbers its titles after the other's instead of giving up.
TEST_P(EventosEntreEstacoes, UmaGeracaoSegueQuandoOutraEstacaoTomaOContador)
{
    ResultadoDaGeracao r;
    ASSERT_TRUE(outraEstacaoTomaOContadorDurante(nomeDoBanco(), [&] { r = geraTitulos(pedido()); }));
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.inseridos, 3);
    EXPECT_EQ(coluna("CARNOSSO", QStringLiteral("00001")).toString(), QStringLiteral("505"));
    EXPECT_EQ(coluna("CARNOSSO", QStringLiteral("00003")).toString(), QStringLiteral("507"));
    EXPECT_EQ(parnumseq(), 509);
}

// Another workstation holds the counter's row and does not let go: the wait
// ends with the plain message and nothing is written.
TEST_P(EventosEntreEstacoes, EsperaPeloContadorTerminaComAviso)
{
    std::promise<void> tomou;
    std::atomic<bool> terminou = false;
    std::thread outra([&] {
        OutraEstacao e(nomeDoBanco());
        e.comeca();
        e.executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = PARNUMSEQ + 5"));
        tomou.set_value();
        // Lets go once the run ended, or after half a minute, whichever comes first.
        for (int i = 0; i < 300 && !terminou; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        e.desfaz();
    });
    tomou.get_future().wait();
    const ResultadoDaGeracao r = geraTitulos(pedido());
    terminou = true;
    outra.join();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.startsWith(billing::kOutraEstacaoGerando)) << r.erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
    EXPECT_EQ(parnumseq(), 500);
}

INSTANTIATE_TEST_SUITE_P(Banco, EventosEntreEstacoes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("NoServidor") : std::string("Embutido"); });

TEST_F(Geracao, RegravarAtualizaOsNaoPagosEDeixaOsPagos)
{
    ASSERT_TRUE(geraTitulos(pedido()).ok);
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = ?, CARVALPAG = 40 WHERE CARNUMMAT = '00001'"),
            {QDate(ano().toInt(), 2, 20)});
    executa(QStringLiteral("DELETE FROM XOVDCAR WHERE CARNUMMAT = '00003'"));
    executa(QStringLiteral("UPDATE XOVDEVE SET EVEVALEVE = 60"));
    bool ok = false;
    EXPECT_TRUE(parcelaJaGerada(pedido(), &ok));
    PedidoDeGeracao p = pedido();
    p.dia = QStringLiteral("10");
    const ResultadoDaGeracao r = geraTitulos(p);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.inseridos, 1);
    EXPECT_EQ(r.atualizados, 1);
    EXPECT_EQ(r.mantidos, 1);
    EXPECT_DOUBLE_EQ(coluna("CARVALPAG", QStringLiteral("00001")).toDouble(), 40);
    EXPECT_EQ(coluna("CARDATVEN", QStringLiteral("00001")).toDate(), fimDeFevereiro());
    EXPECT_DOUBLE_EQ(coluna("CARVALPAG", QStringLiteral("00002")).toDouble(), 60);
    EXPECT_EQ(coluna("CARNOSSO", QStringLiteral("00002")).toString(), QStringLiteral("501"));
    EXPECT_EQ(coluna("CARNOSSO", QStringLiteral("00003")).toString(), QStringLiteral("504"));
    EXPECT_EQ(parnumseq(), 506);
}

// A title of the event whose slip another bank's run, or another agreement
// of the events' bank, numbered (the events-by-class window made it without
// a number; an Itaú remittance then sent it, or a Banco do Brasil second
// copy printed it under the school's agreement): run again, the generator
// keeps its amount, due date and number, as the payer's slip and the bank
// hold them, and names it with the bank or agreement that holds it; the
// others are written again as before.
TEST_F(Geracao, RegravarNaoMexeNoTituloQueOutroBancoNumerou)
{
    for (const auto& [banco, nosso, convenio, nomeado] :
         {std::tuple{"341", "00002022", "", "341"}, {"001", "65432100007", "001||654321|", "convênio 654321"}}) {
        SCOPED_TRACE(banco);
        executa(QStringLiteral("DELETE FROM XOVDCAR"));
        executa(QStringLiteral("UPDATE XOVDEVE SET EVEVALEVE = 45.5"));
        ASSERT_TRUE(geraTitulos(pedido()).ok);
        executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = ?, CARNOSSO = ?, CARCONVENIO = NULLIF(?, '') WHERE CARNUMMAT = '00002'"),
                {QLatin1String(banco), QLatin1String(nosso), QLatin1String(convenio)});
        executa(QStringLiteral("UPDATE XOVDEVE SET EVEVALEVE = 60"));
        PedidoDeGeracao p = pedido();
        p.dia = QStringLiteral("10");
        const ResultadoDaGeracao r = geraTitulos(p);
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
        EXPECT_EQ(r.atualizados, 2);
        ASSERT_EQ(r.recusados.size(), 1);
        EXPECT_TRUE(r.recusados.first().contains(QStringLiteral("RGM 00002")) && r.recusados.first().contains(QString::fromUtf8(nomeado)))
            << r.recusados.first().toStdString();
        EXPECT_DOUBLE_EQ(coluna("CARVALPAG", QStringLiteral("00002")).toDouble(), 45.5);
        EXPECT_EQ(coluna("CARDATVEN", QStringLiteral("00002")).toDate(), fimDeFevereiro());
        EXPECT_EQ(coluna("CARNOSSO", QStringLiteral("00002")).toString(), QLatin1String(nosso));
        EXPECT_DOUBLE_EQ(coluna("CARVALPAG", QStringLiteral("00001")).toDouble(), 60);
        EXPECT_EQ(coluna("CARDATVEN", QStringLiteral("00001")).toDate(), QDate(ano().toInt(), 2, 10));
    }
}

// The school year's February event of a student falls in the next calendar
// year (its title moved there): run again, it keeps that year, and its
// slip prints the title's own date.
TEST_F(Geracao, ORegravadoMantemOAnoDoCalendarioDoTituloEOBoletoImprimeSuaData)
{
    ASSERT_TRUE(geraTitulos(pedido()).ok);
    const QDate noAnoSeguinte(ano().toInt() + 1, 2, 1);
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATVEN = ? WHERE CARNUMMAT = '00001'"), {noAnoSeguinte});
    PedidoDeGeracao p = pedido();
    p.dia = QStringLiteral("20");
    const ResultadoDaGeracao r = geraTitulos(p);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(coluna("CARDATVEN", QStringLiteral("00001")).toDate(), QDate(ano().toInt() + 1, 2, 20));
    EXPECT_EQ(coluna("CARDATVEN", QStringLiteral("00002")).toDate(), fimDeFevereiro());  // his own day 30

    executa(QStringLiteral("INSERT INTO XOVDEVE2 (EVE2NUMUNI, EVE2ANOLET, EVE2CODEVE, EVE2NUMMAT, EVE2MES02) "
                           "VALUES ('01', ?, '03', '00001', 'X')"),
            {ano()});
    const auto linhas = eventosDoMesParaBoletos(p);
    ASSERT_TRUE(linhas);
    ASSERT_EQ(linhas->size(), 1);
    matricial::Trabalho t;
    t.abre();
    imprimeBoletosDeEventos(t, *linhas, p, QDate(ano().toInt(), 1, 5));
    const QString pagina = t.linhasDaPagina(1).join(QLatin1Char('\n'));
    EXPECT_TRUE(pagina.contains(QStringLiteral("Vencimento: 20/02/") + QString::number(ano().toInt() + 1)))
        << pagina.toStdString();
}

TEST_F(Geracao, RecusasEDiaQueOMesNaoTem)
{
    PedidoDeGeracao p = pedido();
    p.evento.clear();
    EXPECT_EQ(recusaDoPedido(p, QStringLiteral("500")), QStringLiteral(" Eventos  \nNão pode ser vazio\n."));
    p = pedido();
    p.dia = QStringLiteral("00");
    EXPECT_EQ(recusaDoPedido(p, QStringLiteral("500")),
              QStringLiteral("Tipo,\nParcela, nosso n.o,\nDia e Mes\nNão pode ser vazio\n."));
    EXPECT_EQ(recusaDoPedido(pedido(), QString()), recusaDoPedido(p, QStringLiteral("500")));
    EXPECT_TRUE(recusaDoPedido(pedido(), QStringLiteral("500")).isEmpty());
}

// Event titles fall on the day the monthly fees of the same students fall
// on: the month's last day when the month lacks the day, the 29th in a
// leap February.
TEST_F(Geracao, FevereiroBissextoVenceNoDia29ComoAsMensalidades)
{
    const QString bissexto = ano() == QLatin1String("2028") ? QStringLiteral("2032") : QStringLiteral("2028");
    executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES ('01', ?, 700)"), {bissexto});
    for (const char* rgm : {"00001", "00002"})
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPMAT) "
                               "VALUES ('01', ?, ?, '1S', 'A', 'N')"),
                {bissexto, QString::fromLatin1(rgm)});
    PedidoDeGeracao p = pedido();  // day 31 of February
    p.ano = bissexto;
    const ResultadoDaGeracao r = geraTitulos(p);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    const QDate dia29(bissexto.toInt(), 2, 29);
    for (const char* rgm : {"00001", "00002"})  // 00002's own day is 30
        EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARANOLET = ? AND CARNUMMAT = ?"),
                        {bissexto, QString::fromLatin1(rgm)})
                      .toDate(),
                  dia29)
            << rgm;
    EXPECT_EQ(billing::vencimentoNoMes(30, 2, bissexto.toInt()), dia29);
}

TEST_F(Geracao, FalhaNoMeioDesfazTitulosEContador)
{
    executa(QStringLiteral("ALTER TABLE XOVDCAR ADD CONSTRAINT CK_TESTE CHECK (CARNUMMAT <> '00003')"));
    const ResultadoDaGeracao r = geraTitulos(pedido());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
    EXPECT_EQ(parnumseq(), 500);
}

// The events' numbers are plain numbers running on from the year's
// sequence, not the Banco do Brasil agreement's (its code and five digits
// of its counter). A year whose sequence a booklet left at 100000 numbers
// its events from there, and the agreement's counter, which its remittance
// of every unit shares, stays where it was: its next number is its first.
TEST_F(Geracao, OsNumerosDosEventosNaoSaoDoConvenioDoBancoDoBrasil)
{
    executa(QStringLiteral("INSERT INTO XOVDCAP (CAPNUMUNI, CAPCODCE, CAPCONVE, CAPCARTE) VALUES ('01', '123456789', '654321', '18')"));
    executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 100000"));
    const ResultadoDaGeracao r = geraTitulos(pedido());
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CAST(CARNOSSO AS BIGINT) >= 99999")),
              conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")));
    QString erro;
    const std::optional<qint64> doConvenio =
        db::tomaNossosNumeros(db::convenioDaConta(QStringLiteral("001"), {}, {}, {}, QStringLiteral("654321")), 1, 1, 99999, &erro);
    ASSERT_TRUE(doConvenio.has_value()) << erro.toStdString();
    EXPECT_EQ(*doConvenio, 1);
}

// A year without parameters has no counter to number the titles from: both
// runs stop before writing anything.
TEST_F(Geracao, AnoSemParametrosNaoGeraNada)
{
    executa(QStringLiteral("DELETE FROM XOVDPAR"));
    const ResultadoDaGeracao r = geraTitulos(pedido());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erro, QStringLiteral("O ano letivo não tem parâmetros nesta unidade."));
    PedidoDeGeracao copia = pedido();
    copia.parcela = copia.mes = QStringLiteral("03");
    const ResultadoDaCopia c = copiaParcelaAnterior(copia);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.erro, r.erro);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")), 0);
}

TEST_F(Geracao, JanelaGeraPerguntaAoRegravarERegistraNoLog)
{
    Tfim_gerar_eve janela;
    janela.show();
    // Only the generation's own boxes are in reach: kind, type, copy, slips and catalogue stay hidden.
    for (const char* nome : {"rbEventos", "rbCarnes", "cbTipo", "ckCopia", "sbpri", "sbvisu", "SpeedButton1", "edNosso", "edRgm"})
        EXPECT_FALSE(janela.findChild<QWidget*>(QString::fromLatin1(nome))->isVisible()) << nome;
    auto* gerar = janela.findChild<QPushButton*>(QStringLiteral("SpeedButton2"));
    QTest::mouseClick(gerar, Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral(" Eventos  \nNão pode ser vazio\n."));
    janela.findChild<QComboBox*>(QStringLiteral("cbEventos"))->setCurrentIndex(1);
    janela.findChild<QComboBox*>(QStringLiteral("cbTurma"))->setCurrentText(QStringLiteral("A"));
    janela.findChild<QComboBox*>(QStringLiteral("cbParcela"))->setCurrentText(QStringLiteral("03"));
    EXPECT_EQ(janela.findChild<QLineEdit*>(QStringLiteral("edMes"))->text(), QStringLiteral("03"));
    auto* dia = janela.findChild<QLineEdit*>(QStringLiteral("edDia"));
    dia->setText(QStringLiteral("10"));
    QTest::mouseClick(gerar, Qt::LeftButton);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMPAR = '03'")), 2);
    EXPECT_EQ(janela.findChild<QLineEdit*>(QStringLiteral("edNosso"))->text(), QStringLiteral("503"));

    mensagens.responde(ui::Resposta::Nao);
    QTest::mouseClick(gerar, Qt::LeftButton);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Parcela já existe. Deseja regravar ?"));
    EXPECT_EQ(parnumseq(), 503);
    QFile log(QStringLiteral("ANAxov.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("\r\nANA HISTÓPRICO Ocr:/gerar carne: - "))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral(" Boleto bancario. Ano:") + ano()
                               + QStringLiteral(" serie: tipo:E - Eventos parcela:03 nosso n.o inicial:500 dia:10 Mes:03 rgm:")));
}

TEST_F(Geracao, CopiaDaParcelaAnteriorNumeraSoOsNovos)
{
    ASSERT_TRUE(geraTitulos(pedido()).ok);  // parcel 02, due 28/02, numbers 500-502
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, "
                           "CARVALCAR) VALUES ('01', ?, '00002', 'E', '03', 3, 1)"),
            {ano()});
    executa(QStringLiteral("UPDATE XOVDEVE SET EVEVALEVE = 60"));
    PedidoDeGeracao p = pedido();
    p.parcela = QStringLiteral("03");
    p.mes = QStringLiteral("01");
    EXPECT_EQ(recusaDaCopia(p), QStringLiteral("Parcela deve ser maior que 01"));
    p.mes = QStringLiteral("03");
    p.dia = QStringLiteral("05");
    const ResultadoDaCopia r = copiaParcelaAnterior(p);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.inseridos, 2);
    EXPECT_EQ(r.situacao, QStringLiteral("Não foram gerados 1 titulos."));
    auto daParcela = [this](const char* coluna, const char* rgm) {
        return valor(QStringLiteral("SELECT ") + QString::fromLatin1(coluna)
                         + QStringLiteral(" FROM XOVDCAR WHERE CARNUMPAR = '03' AND CARNUMMAT = ?"),
                     {QString::fromLatin1(rgm)});
    };
    EXPECT_EQ(daParcela("CARNOSSO", "00001").toString(), QStringLiteral("504"));
    EXPECT_EQ(daParcela("CARNOSSO", "00003").toString(), QStringLiteral("505"));
    EXPECT_DOUBLE_EQ(daParcela("CARVALCAR", "00002").toDouble(), 1);  // an existing title is not changed
    EXPECT_DOUBLE_EQ(daParcela("CARVALCAR", "00001").toDouble(), 60);
    EXPECT_DOUBLE_EQ(daParcela("CARPERDES", "00003").toDouble(), 100);
    EXPECT_EQ(daParcela("CARDATVEN", "00001").toDate(), QDate(ano().toInt(), 3, 28));  // the copied title's later day
    EXPECT_EQ(parnumseq(), 507);
}

TEST_F(Geracao, BoletosDosEventosMarcadosNoMes)
{
    executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) VALUES ('01', '04', 'FESTA', 1234.5)"));
    executa(QStringLiteral("UPDATE XOVDRES SET RESNOMMAE = 'MARIA', RESCPFMAE = '111.222.333-44'"));
    executa(QStringLiteral("UPDATE XOVDALU SET ALUNOMALU = 'ALUNO ' || ALUNUMMAT, ALUMAERES = 'M'"));
    executa(QStringLiteral("UPDATE XOVDHIS SET HISTIPPER = 'M'"));
    executa(QStringLiteral("UPDATE XOVDCLA SET CLADESSER = '1a SERIE'"));
    for (const auto& [rgm, codigo, marca] : QList<std::tuple<const char*, const char*, const char*>>{
             {"00001", "03", "X"}, {"00002", "03", "X"}, {"00002", "04", "X"}, {"00003", "03", ""}})
        executa(QStringLiteral("INSERT INTO XOVDEVE2 (EVE2NUMUNI, EVE2ANOLET, EVE2CODEVE, EVE2NUMMAT, EVE2MES03) "
                               "VALUES ('01', ?, ?, ?, ?)"),
                {ano(), QString::fromLatin1(codigo), QString::fromLatin1(rgm), QString::fromLatin1(marca)});
    PedidoDeGeracao p = pedido();
    p.mes = QStringLiteral("03");
    p.evento.clear();
    EXPECT_TRUE(eventosDoMesParaBoletos(p)->isEmpty());  // a blank event box selects nothing
    p.evento = QStringLiteral("00");
    EXPECT_EQ(eventosDoMesParaBoletos(p)->size(), 3);
    p.evento = QStringLiteral("04 - FESTA");
    const auto linhas = eventosDoMesParaBoletos(p);
    ASSERT_EQ(linhas->size(), 1);
    p.dia = QStringLiteral("31");
    matricial::Trabalho t;
    t.abre();
    imprimeBoletosDeEventos(t, *linhas, p, QDate(2026, 3, 2));
    const QStringList pagina = t.linhasDaPagina(1);
    // Student 00002's own due day (30), the day his event title of the month
    // falls due on, not the day typed (31).
    const QString vencimento = QStringLiteral("     Vencimento: 30/03/") + ano();
    EXPECT_EQ(pagina.mid(1, 21),
              (QStringList{QStringLiteral("     data emissao:02/03/2026                          1a Via"),
                           QStringLiteral("                                                      Sarve Nelo"),
                           QStringLiteral("     REF.:FESTA"), {}, {}, {}, {},
                           vencimento,
                           QStringLiteral("     Valor: 1.234,50"), {}, {},
                           QStringLiteral("     FAVOR PAGAR NA ESCOLA"), {}, {},
                           QStringLiteral("     00002 - ALUNO 00002"),
                           QStringLiteral("     1a SERIE - M"), {}, {}, {},
                           QStringLiteral("     MARIA"),
                           QStringLiteral("     CPF.: 111.222.333-44")}));
    EXPECT_EQ(pagina[23], QStringLiteral(" ") + QString(63, QLatin1Char('-')));
    EXPECT_EQ(pagina[25], QStringLiteral("     data emissao:02/03/2026                          2a Via"));
    EXPECT_EQ(pagina[26], QStringLiteral("                                                       Aluno"));
    EXPECT_EQ(pagina[38], QStringLiteral("     00002 - ALUNO 00002"));
    EXPECT_EQ(pagina[43], QStringLiteral("     MARIA"));
    EXPECT_EQ(pagina[32], vencimento);  // both copies
    // The generator's title of that request falls due on the date both copies print.
    p.parcela = QStringLiteral("03");
    ASSERT_TRUE(geraTitulos(p).ok);
    EXPECT_EQ(QStringLiteral("     Vencimento: ") + ui::dataBR(coluna("CARDATVEN", QStringLiteral("00002")).toDate()),
              vencimento);
    EXPECT_EQ(recusaDosBoletos(pedido()), QString());
    p.dia = QStringLiteral("00");
    EXPECT_EQ(recusaDosBoletos(p), QStringLiteral("Dia e Mes\nNão pode ser vazio\n."));
}

TEST_F(Geracao, CarneDeMensalidadeComOsEventosDaParcela)
{
    ASSERT_TRUE(geraTitulos(pedido()).ok);  // "E" titles of parcel 02 for 00001, 00002 and 00003
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, "
                           "CARDATVEN) VALUES ('01', ?, '00001', 'P', '02', 700, ?)"),
            {ano(), QDate(ano().toInt(), 2, 10)});
    executa(QStringLiteral("UPDATE XOVDHIS SET HIS_CARNE = 'S', HISVALOR = 700, HISNUMCHA = SUBSTRING(HISNUMMAT FROM 4 FOR 2)"));
    executa(QStringLiteral("UPDATE XOVDHIS SET HIS_CARNE = 'N' WHERE HISNUMMAT = '00003'"));  // events only
    executa(QStringLiteral("UPDATE XOVDALU SET ALUNOMALU = 'ALUNO ' || ALUNUMMAT"));
    executa(QStringLiteral("UPDATE XOVDCLA SET CLADESSER = '1a SERIE'"));
    PedidoDeGeracao p = pedido();
    p.tipo = QStringLiteral("P - Mensalidade");
    p.parcela = QStringLiteral("00");
    EXPECT_EQ(recusaDosCarnes(p), QStringLiteral("Tipo,\nParcela,\n Mes\nNão pode ser vazio\n."));
    p.parcela = QStringLiteral("02");
    p.dia = QStringLiteral("05");
    p.turma = QStringLiteral("A");
    const auto alunos = alunosParaCarnes(p);
    ASSERT_TRUE(alunos);
    // The abandoned enrolment is not left out here, nor the transferred
    // one (00004, with no date he left: his enrolment bills no month, and
    // he gets no slip).
    EXPECT_EQ(alunos->size(), 4);
    matricial::Trabalho t;
    t.abre();
    ASSERT_TRUE(imprimeCarnesComEventos(t, *alunos, p, QDate(2026, 3, 2)));
    ASSERT_EQ(t.paginas(), 2);  // 00005 has neither the fee nor events
    const QStringList f = t.linhasDaPagina(1);
    const QString venc = QStringLiteral("  Vencimento: 10/02/") + ano();
    EXPECT_EQ(f.mid(3, 22),
              (QStringList{venc + QStringLiteral("          Emissao: 02/03/2026           1o Via"),
                           QStringLiteral("  Rgm: 00001                                              COLEGIO SARVE NELO"),
                           QStringLiteral("  Ref.:Mensalidade 02 - 800,00"),
                           QStringLiteral("       PASSEIO - 45,50"), {}, {}, {}, {}, {},
                           QStringLiteral("  Valor Total: 845,50"), {},
                           QStringLiteral("  Ate o vencto conceder desconto de R$ 100,00"),
                           QStringLiteral("  Apos vencto cobrar 0,33% de mora diaria."), {},
                           QStringLiteral("  ALUNO 00001"),
                           QStringLiteral("  1a SERIE - A"), {}, {}, {}, {}, {},
                           QString(78, QLatin1Char('-'))}));
    EXPECT_EQ(f[26], venc + QStringLiteral("          Emissao: 02/03/2026           2o Via"));
    EXPECT_EQ(f[27], QStringLiteral("                                                                 ALUNO"));
    EXPECT_EQ(f[28], QStringLiteral("  Rgm: 00001"));
    EXPECT_EQ(f[30], QStringLiteral("       PASSEIO - 45,50"));
    EXPECT_EQ(f[36], QStringLiteral("  Valor Total: 845,50"));
    EXPECT_EQ(f[38], QStringLiteral("  Ate o vencto conceder desconto de R$ 100,00"));
    EXPECT_EQ(f[46], QString(78, QLatin1Char('-')));
    // Without the parcel's fee title: "Ref.: " and the events with their total.
    const QStringList s = t.linhasDaPagina(2);
    EXPECT_EQ(s[4], QStringLiteral("  Rgm: 00003                                              COLEGIO SARVE NELO"));
    EXPECT_EQ(s[5], QStringLiteral("  Ref.:"));
    EXPECT_EQ(s[6], QStringLiteral("       PASSEIO - 45,50"));
    EXPECT_EQ(s[12], QStringLiteral("  Valor Total: 45,50"));
}

// The one page the booklet with events prints for the one student the
// request picks (issued on 02/03/2026); empty, with the failure reported,
// when it is not so.
QStringList folhaDoCarneDeUmAluno(const PedidoDeGeracao& p)
{
    const auto alunos = alunosParaCarnes(p);
    if (!alunos || alunos->size() != 1) {
        ADD_FAILURE() << "o pedido não escolhe um só aluno";
        return {};
    }
    matricial::Trabalho t;
    t.abre();
    if (!imprimeCarnesComEventos(t, *alunos, p, QDate(2026, 3, 2)) || t.paginas() != 1) {
        ADD_FAILURE() << "o carnê não saiu numa página: " << t.paginas();
        return {};
    }
    return t.linhasDaPagina(1);
}

// A booklet student without the parcel's fee title is charged the fee of his
// class or enrolment, as one with the title is, on the typed day: a day the
// month does not have prints as the month's last day, never as 31/02.
TEST_F(Geracao, CarneSemOTituloDaParcelaCobraAMensalidadeNumaDataDoCalendario)
{
    ASSERT_TRUE(geraTitulos(pedido()).ok);  // "E" titles of parcel 02
    executa(QStringLiteral("UPDATE XOVDHIS SET HIS_CARNE = 'S', HISVALOR = 700"));
    PedidoDeGeracao p = pedido();
    p.tipo = QStringLiteral("P - Mensalidade");
    p.dia = QStringLiteral("31");
    p.rgm = QStringLiteral("00001");
    const QStringList f = folhaDoCarneDeUmAluno(p);
    ASSERT_FALSE(f.isEmpty());
    EXPECT_TRUE(f[3].startsWith(QStringLiteral("  Vencimento: ") + fimDeFevereiro().toString(QStringLiteral("dd/MM/yyyy"))))
        << f[3].toStdString();
    EXPECT_EQ(f[5], QStringLiteral("  Ref.:Mensalidade 02 - 800,00"));
    EXPECT_EQ(f[12], QStringLiteral("  Valor Total: 845,50"));
    EXPECT_TRUE(f[26].startsWith(QStringLiteral("  Vencimento: ") + fimDeFevereiro().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(f[36], QStringLiteral("  Valor Total: 845,50"));
}

// The discount a booklet slip grants for a percentage is the fee less what
// a title of that fee and percentage bills, to the cent: half of 1.234,55
// bills 617,28, so the slip grants 617,27 and the two agree.
TEST_F(Geracao, CarneConcedeODescontoQueOTituloDescontaAoCentavo)
{
    ASSERT_TRUE(geraTitulos(pedido()).ok);
    executa(QStringLiteral("UPDATE XOVDHIS SET HIS_CARNE = 'S', HISVALOR = 0"));
    executa(QStringLiteral("UPDATE XOVDCLA SET CLAVALIND = 1234.55"));
    executa(QStringLiteral("UPDATE XOVDALU SET ALUPERDES = 50 WHERE ALUNUMMAT = '00001'"));
    PedidoDeGeracao p = pedido();
    p.tipo = QStringLiteral("P - Mensalidade");
    p.rgm = QStringLiteral("00001");
    const QStringList f = folhaDoCarneDeUmAluno(p);
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(f[5], QStringLiteral("  Ref.:Mensalidade 02 - 1.234,55"));
    EXPECT_EQ(f[14], QStringLiteral("    Ate o vencto conceder desconto de R$ 617,27")) << f.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(f[37], QStringLiteral("  Ate o vencto conceder desconto de R$ 617,27")) << f.join(QLatin1Char('\n')).toStdString();

    // The parcel's title billed at 50 %, and his discount 100 % now (his
    // next year's): the slip grants what the title discounts.
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, "
                           "CARPERDES, CARDATVEN) VALUES ('01', ?, '00001', 'P', '02', 617.28, 50, ?)"),
            {ano(), QDate(ano().toInt(), 2, 10)});
    executa(QStringLiteral("UPDATE XOVDALU SET ALUPERDES = 100 WHERE ALUNUMMAT = '00001'"));
    const QStringList comTitulo = folhaDoCarneDeUmAluno(p);
    ASSERT_FALSE(comTitulo.isEmpty());
    EXPECT_EQ(comTitulo[14], QStringLiteral("    Ate o vencto conceder desconto de R$ 617,27"))
        << comTitulo.join(QLatin1Char('\n')).toStdString();
}

// A third payer of 200 characters (the register's width) prints whole on
// both slips and both copies: condensed and over a second line, the CPF
// after it, nothing past the page or over another text (the payer used to
// be left out of the slip).
TEST_F(Geracao, PagadorDeDuzentasLetrasSaiInteiroNosDoisBoletosENasDuasVias)
{
    ASSERT_TRUE(geraTitulos(pedido()).ok);
    const QString pagador = largos::texto(200, QStringLiteral("TERCEIRO "));
    executa(QStringLiteral("UPDATE XOVDRES SET RESNOMTER = ?, RESCPF = '111.222.333-44'"), {pagador});
    executa(QStringLiteral("UPDATE XOVDALU SET ALUNOMALU = 'ALUNO ' || ALUNUMMAT, ALUMAERES = 'T'"));
    executa(QStringLiteral("UPDATE XOVDCLA SET CLADESSER = '1a SERIE'"));
    executa(QStringLiteral("INSERT INTO XOVDEVE2 (EVE2NUMUNI, EVE2ANOLET, EVE2CODEVE, EVE2NUMMAT, EVE2MES03) "
                           "VALUES ('01', ?, '03', '00001', 'X')"),
            {ano()});
    PedidoDeGeracao eventos = pedido();
    eventos.mes = QStringLiteral("03");
    const auto linhas = eventosDoMesParaBoletos(eventos);
    ASSERT_TRUE(linhas);
    ASSERT_EQ(linhas->size(), 1);
    PedidoDeGeracao carnes = pedido();
    carnes.tipo = QStringLiteral("P - Mensalidade");
    carnes.turma = QStringLiteral("A");
    const auto alunos = alunosParaCarnes(carnes);
    ASSERT_TRUE(alunos);
    struct Caso {
        const char* boleto;
        std::function<void(matricial::Trabalho&)> imprime;
    };
    const QList<Caso> casos{
        {"eventos", [&](matricial::Trabalho& t) { imprimeBoletosDeEventos(t, *linhas, eventos, QDate(2026, 3, 2)); }},
        {"mensalidade", [&](matricial::Trabalho& t) { ASSERT_TRUE(imprimeCarnesComEventos(t, *alunos, carnes, QDate(2026, 3, 2))); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.boleto);
        matricial::Trabalho t;
        t.abre();
        c.imprime(t);
        ASSERT_GE(t.paginas(), 1);
        EXPECT_EQ(largos::faltas(t, {}), QStringList());
        const QString impresso = largos::textoDoTrabalho(t);
        EXPECT_EQ(impresso.count(matricial::transliteraParaImpressora(pagador)), 2 * t.paginas());
        EXPECT_EQ(impresso.count(QStringLiteral("111.222.333-44")), 2 * t.paginas());
    }
}

// A read that fails reaches the caller with the database's reason: never
// an empty list, a blank number, a "not found" or a run that goes on
// without what it could not read. Each case breaks what one read needs.
struct LeituraQueFalha {
    const char* nome;
    const char* quebra;
    QString (*falha)(const PedidoDeGeracao& p);  // what the caller is told (empty: nothing)
};
// Listed by its name, as the test is named.
void PrintTo(const LeituraQueFalha& leitura, std::ostream* os) { *os << leitura.nome; }

const LeituraQueFalha kLeituras[] = {
    {"GeracaoSemOCatalogo", "ALTER TABLE XOVDEVE DROP EVE_PORC",
     [](const PedidoDeGeracao& p) { return geraTitulos(p).erro; }},
    {"CopiaSemOCatalogo", "ALTER TABLE XOVDEVE DROP EVE_PORC",
     [](const PedidoDeGeracao& p) {
         PedidoDeGeracao copia = p;
         copia.parcela = copia.mes = QStringLiteral("03");
         return copiaParcelaAnterior(copia).erro;
     }},
    {"CarneSemOCatalogo", "ALTER TABLE XOVDEVE DROP EVE_PORC",
     [](const PedidoDeGeracao& p) {
         matricial::Trabalho t;
         t.abre();
         QString erro;
         return imprimeCarnesComEventos(t, {}, p, QDate::currentDate(), &erro) ? QString() : erro;
     }},
    {"TitulosDoCarne", "ALTER TABLE XOVDCAR DROP CARVALCAR",
     [](const PedidoDeGeracao& p) {
         const auto alunos = alunosParaCarnes(p);
         matricial::Trabalho t;
         t.abre();
         QString erro;
         return !alunos ? QStringLiteral("alunos")
                        : imprimeCarnesComEventos(t, *alunos, p, QDate::currentDate(), &erro) ? QString() : erro;
     }},
    {"NossoNumeroDoAno", "ALTER TABLE XOVDPAR DROP PARNUMSEQ",
     [](const PedidoDeGeracao& p) {
         QString erro;
         return nossoNumeroDoAno(p.unidade, p.ano, &erro) ? QString() : erro;
     }},
    {"ParcelaJaGerada", "ALTER TABLE XOVDHIS ALTER HISTIPTUR TO HISTIPTUR_X",
     [](const PedidoDeGeracao& p) {
         PedidoDeGeracao daTurma = p;
         daTurma.turma = QStringLiteral("A");
         bool ok = false;
         QString erro;
         parcelaJaGerada(daTurma, &ok, &erro);
         return ok ? QString() : erro;
     }},
    {"EventosDoMes", "ALTER TABLE XOVDEVE2 DROP EVE2MES02",
     [](const PedidoDeGeracao& p) {
         PedidoDeGeracao boletos = p;
         boletos.evento = QStringLiteral("00");
         QString erro;
         return eventosDoMesParaBoletos(boletos, &erro) ? QString() : erro;
     }},
    {"AlunosDosCarnes", "ALTER TABLE XOVDHIS DROP HIS_CARNE",
     [](const PedidoDeGeracao& p) {
         QString erro;
         return alunosParaCarnes(p, &erro) ? QString() : erro;
     }},
    // A class read without its saved months would store blank months over them.
    {"MesesSalvosDaTurma", "ALTER TABLE XOVDEVE2 DROP EVE2RESER",
     [](const PedidoDeGeracao& p) {
         Evento festa;
         festa.unidade = p.unidade;
         festa.codigo = QStringLiteral("03");
         festa.dataInicial = QDate(p.ano.toInt(), 6, 15);
         QString erro;
         return carregaTurma(p.unidade, p.ano, QStringLiteral("1S"), QStringLiteral("A"), festa, true, &erro) ? QString()
                                                                                                              : erro;
     }},
    {"AlunoDoRefinanciamento", "DROP TRIGGER XOVDRES_ORDEM_DOS_NOMES; ALTER TABLE XOVDRES DROP RESNOMTER",
     [](const PedidoDeGeracao& p) {
         bool ok = false;
         QString erro;
         alunoPorRgm(p.unidade, QStringLiteral("00001"), &ok, &erro);
         return ok ? QString() : erro;
     }},
    {"AlunosPeloNome", "DROP TRIGGER XOVDRES_ORDEM_DOS_NOMES; ALTER TABLE XOVDRES DROP RESNOMTER",
     [](const PedidoDeGeracao& p) {
         bool ok = false;
         QString erro;
         buscaPorNome(p.unidade, QStringLiteral("A"), &ok, &erro);
         return ok ? QString() : erro;
     }},
    {"PlanoDoRefinanciamento", "ALTER TABLE XOVDCAR DROP CARCONCHE",
     [](const PedidoDeGeracao& p) {
         bool ok = false;
         QString erro;
         carregaPlano(p.unidade, p.ano, QStringLiteral("00001"), Especie::Mensalidade, &ok, nullptr, &erro);
         return ok ? QString() : erro;
     }},
    {"CatalogoDeEventos", "ALTER TABLE XOVDEVE DROP EVE_PORC",
     [](const PedidoDeGeracao& p) {
         QString erro;
         return eventosDaUnidade(p.unidade, &erro) ? QString() : erro;
     }},
    {"CodigoDoNovoEvento", "DROP TABLE XOVDEVE",
     [](const PedidoDeGeracao& p) {
         Evento novo;
         novo.unidade = p.unidade;
         novo.descricao = QStringLiteral("NOVO");
         QString erro;
         return gravaEvento(novo, Numeracao::DaUnidade, &erro) ? QString() : erro;
     }},
};

class Leitura : public Geracao, public ::testing::WithParamInterface<LeituraQueFalha> {};

TEST_P(Leitura, QueFalhaDizOMotivoDoBanco)
{
    for (const QString& comando : QString::fromLatin1(GetParam().quebra).split(QLatin1Char(';')))
        executa(comando.trimmed());
    const QString dito = GetParam().falha(pedido());
    EXPECT_TRUE(dito.startsWith(QStringLiteral("Erro do banco de dados:"))) << dito.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Eventos, Leitura, ::testing::ValuesIn(kLeituras),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
