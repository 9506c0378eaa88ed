#include "platform/report/Documento.h"
#include "ArquivoDeRetornoDeTeste.h"
#include "bank/TFrm_RETORNO_UNIBANCO_Unit.h"
#include "bank/TRel_BaixaArquivoRetornoBancos_Unit.h"
#include "platform/boleto/Conta.h"
#include "platform/boleto/Retorno.h"
#include "platform/report/Relatorio.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"
#include "support/TextosLargos.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <cmath>
#include <functional>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The Itaú sample return has payments ("06") for the nosso números
// 00231327 (209,97), 00211842 (392,09) and 00237636 (340,67), and an
// occurrence "25" for 00123442. Unit 01, year 2026: Ana holds 00231327 and
// 00237636 open and 00211842 already paid; Bruno, also enrolled in 2026,
// holds 00123442 of 2025 with an amount paid but no payment date.
class RetornoPeloBoletoTest : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        executa(QStringLiteral("INSERT INTO XOVDCTC (CTC_CHAVE, CTC_BANCO, CTC_AGCEDENTE, CTC_CEDENTE, CTC_CODCEDENTE) "
                               "VALUES (1, '341', '0057', '12345', '7')"));
        for (const auto& [rgm, nome, familia] : {std::tuple{"00001", "ANA SOUZA", "00010"}, {"00002", "BRUNO LIMA", "00020"}}) {
            executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU, ALUNUMCOD) VALUES ('01', ?, ?, ?)"),
                    {rgm, nome, familia});
            executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR) VALUES ('01', '2026', ?, '1S', 'A')"),
                    {rgm});
            executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD) VALUES ('01', ?)"), {familia});
        }
        titulo("2026", "00001", "03", "00231327", 209.97, {}, {});
        titulo("2026", "00001", "04", "00237636", 340.67, {}, {});
        titulo("2026", "00001", "02", "00211842", 392.09, 392.09, QDate(2026, 2, 10));
        titulo("2025", "00002", "12", "00123442", 364.52, 364.52, {});
    }

    void titulo(const char* ano, const char* rgm, const char* parcela, const char* nosso, double valor, const QVariant& pago,
                const QVariant& data)
    {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARNOSSO, CARVALCAR, "
                               "CARVALPAG, CARDATPAG, CARDATVEN) VALUES ('01', ?, ?, 'P', ?, ?, ?, ?, ?, '2026-03-10')"),
                {ano, rgm, parcela, nosso, valor, pago.isValid() ? pago : QVariant(QMetaType(QMetaType::Double)),
                 data.isValid() ? data : QVariant(QMetaType(QMetaType::QDate))});
    }

    QString copiaDoRetorno()
    {
        const QString destino = pasta.arquivo(QStringLiteral("itau.ret"));
        QFile::remove(destino);
        QFile::copy(QStringLiteral(MORVALINE_FIXTURES "/bank-returns/itau-sample.ret"), destino);
        return destino;
    }

    QVariant coluna(const char* nome, const char* nosso)
    {
        return valor(QStringLiteral("SELECT ") + QLatin1String(nome) + QStringLiteral(" FROM XOVDCAR WHERE CARNOSSO = ?"),
                     {QString::fromLatin1(nosso)});
    }
};

}  // namespace

TEST_F(RetornoPeloBoletoTest, ListingWindowEnablesPrintingOnlyWithRows)
{
    GravadorDeMensagens mensagens;
    TRel_BaixaArquivoRetornoBancos_Unit janela;
    janela.defineUnidadeEAno(QStringLiteral("01"), QStringLiteral("2026"));
    janela.executa(QStringLiteral(MORVALINE_FIXTURES "/bank-returns/itau-sample.ret"));
    EXPECT_EQ(janela.linhas().size(), 4);
    EXPECT_TRUE(filho<QPushButton>(&janela, QStringLiteral("btImprimir"))->isEnabled());

    // A unit whose titles the file does not mention: the lack-of-data status, no printing.
    janela.defineUnidadeEAno(QStringLiteral("02"), QStringLiteral("2026"));
    janela.executa(QStringLiteral(MORVALINE_FIXTURES "/bank-returns/itau-sample.ret"));
    EXPECT_TRUE(janela.linhas().isEmpty());
    EXPECT_EQ(filho<QLabel>(&janela, QStringLiteral("pControle"))->text(), QStringLiteral("Pesquisa interompida por falta de dados !!!"));
    EXPECT_FALSE(filho<QPushButton>(&janela, QStringLiteral("btImprimir"))->isEnabled());
    EXPECT_TRUE(mensagens.mostradas.isEmpty());

    // A file of another bank is refused with a message.
    janela.executa(QStringLiteral(MORVALINE_FIXTURES "/bank-returns/bradesco-sample.ret"));
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("não é um arquivo de retorno do banco 341"))) << mensagens.ultimo().toStdString();
}

TEST_F(RetornoPeloBoletoTest, ListingRowsAndReport)
{
    const auto linhas = bank::linhasDoRetorno(
        [] {
            QList<boleto::Ocorrencia> o;
            for (const char* n : {"00231327", "00123442", "00211842", "00237636", "99999999"}) {
                boleto::Ocorrencia x;
                x.nossoNumero = QString::fromLatin1(n);
                o << x;
            }
            return o;
        }(),
        QStringLiteral("01"));
    ASSERT_TRUE(linhas);
    // Bruno's title of 2025 matches too (a title of any year of the unit); the unknown number gives no row.
    ASSERT_EQ(linhas->size(), 4);
    EXPECT_EQ((*linhas)[0].MENSAGEM, QStringLiteral("ABERTO"));
    EXPECT_EQ((*linhas)[1].RGM, QStringLiteral("00002"));
    EXPECT_EQ((*linhas)[1].MENSAGEM, QStringLiteral("ABERTO"));  // an amount without a payment date is not a payment
    EXPECT_FALSE((*linhas)[1].DATA_PAGTO.isValid());
    EXPECT_EQ((*linhas)[2].DATA_PAGTO, QDate(2026, 2, 10));
    EXPECT_EQ((*linhas)[0].MESANO, QStringLiteral("03/2026"));

    bank::CabecalhoDoRetorno c;
    c.escola = QStringLiteral("COLEGIO MORVALINE");
    c.emissao = QDate(2026, 3, 1);
    const relatorio::Documento doc = bank::relatorioDoRetorno(*linhas, c)->monta();
    ASSERT_EQ(doc.paginas.size(), 1);
    const QStringList textos = doc.paginas[0].textos();
    for (const QString& t : {QStringLiteral("RELATÓRIO DE ARQUIVO DE RETORNO"), QStringLiteral("Emissão: 01/03/2026"),
                             QStringLiteral("NOME DO ALUNO"), QStringLiteral("1S/A"), QStringLiteral("392,09"),
                             QStringLiteral("10/02/2026"), QStringLiteral("BAIXA - OK")})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString();
}

// A title is open by the program's one rule, its payment date: the
// generators write the amount due into CARVALPAG, so an unpaid title holds
// an amount, and a placeholder date before 1950 is no payment either.
TEST_F(RetornoPeloBoletoTest, UmTituloSemPagamentoSaiComoAberto)
{
    const struct {
        const char* nosso;
        QVariant pago;
        const char* mensagem;
    } casos[] = {
        {"00231327", QVariant(QMetaType(QMetaType::QDate)), "ABERTO"},
        {"00237636", QVariant(QDate(1899, 12, 30)), "ABERTO"},
        {"00211842", QVariant(QDate(2026, 2, 10)), "BAIXA - OK"},
    };
    QList<boleto::Ocorrencia> ocorrencias;
    for (const auto& c : casos) {
        executa(QStringLiteral("UPDATE XOVDCAR SET CARVALPAG = CARVALCAR, CARDATPAG = ? WHERE CARNOSSO = ?"),
                {c.pago, QString::fromLatin1(c.nosso)});
        boleto::Ocorrencia o;
        o.nossoNumero = QString::fromLatin1(c.nosso);
        ocorrencias << o;
    }
    const auto linhas = bank::linhasDoRetorno(ocorrencias, QStringLiteral("01"));
    ASSERT_TRUE(linhas);
    ASSERT_EQ(linhas->size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((*linhas)[i].MENSAGEM, QString::fromLatin1(casos[i].mensagem)) << casos[i].nosso;
}

// A name of 50 wide letters prints whole in its column, flowing over the
// row's next line, never over "Ser/Tur" and "Mês/Ano" beside it; a school
// name of 60 is drawn smaller in its room. Nothing is left out.
TEST_F(RetornoPeloBoletoTest, NomeLargoSaiInteiroNaSuaColuna)
{
    const QString nome = largos::texto(50, QStringLiteral("ALUNA "));
    executa(QStringLiteral("UPDATE XOVDALU SET ALUNOMALU = ? WHERE ALUNUMMAT = '00001'"), {nome});
    boleto::Ocorrencia o;
    o.nossoNumero = QStringLiteral("00231327");
    const auto linhas = bank::linhasDoRetorno({o}, QStringLiteral("01"));
    ASSERT_TRUE(linhas);
    ASSERT_EQ(linhas->size(), 1);
    bank::CabecalhoDoRetorno c;
    c.escola = largos::texto(60, QStringLiteral("COLÉGIO "));
    c.emissao = QDate(2026, 3, 1);
    const relatorio::Documento doc = bank::relatorioDoRetorno(*linhas, c)->monta();
    EXPECT_EQ(relatorio::descricaoDosNaoColocados(doc.naoColocados), QStringList());
    ASSERT_EQ(doc.paginas.size(), 1);
    QImage imagem(1, 1, QImage::Format_RGB32);
    imagem.setDotsPerMeterX(int(std::lround(600 / 0.0254)));
    const double serTur = doc.paginas[0].doElemento(QStringLiteral("SERTUR")).value(0).area.left();
    QStringList partes;
    for (const relatorio::Item& i : doc.paginas[0].doElemento(QStringLiteral("NOME"))) {
        const QFont fonte = relatorio::fonteQt(i.fonte);
        EXPECT_LE(i.area.left() + QFontMetricsF(fonte, &imagem).horizontalAdvance(i.texto) / 600.0 * 25.4, serTur)
            << i.texto.toStdString();
        partes << i.texto;
    }
    EXPECT_EQ(partes.join(QLatin1Char(' ')), nome);
}

TEST_F(RetornoPeloBoletoTest, SettlementCommitsThenRenamesAndNeverOverwrites)
{
    GravadorDeMensagens mensagens;
    const QString arquivo = copiaDoRetorno();
    boleto::TContaCorrente conta;
    conta.Banco = QStringLiteral("341");
    const auto lido = boleto::leRetorno(conta, arquivo);
    ASSERT_TRUE(lido.certo);
    const bank::ResultadoDaBaixa r = bank::baixaPeloRetorno(lido.ocorrencias, QStringLiteral("01"), QStringLiteral("2026"), arquivo);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 2);
    EXPECT_EQ(coluna("CARDATPAG", "00231327").toDate(), QDate(2013, 6, 20));
    EXPECT_DOUBLE_EQ(coluna("CARVALPAG", "00231327").toDouble(), 209.97);
    EXPECT_EQ(coluna("CARTIPBAI", "00231327").toString(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(coluna("CARVALPAG", "00237636").toDouble(), 340.67);
    // Already paid: untouched.
    EXPECT_EQ(coluna("CARDATPAG", "00211842").toDate(), QDate(2026, 2, 10));
    EXPECT_TRUE(coluna("CARTIPBAI", "00211842").isNull());
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(QFile::exists(arquivo + QStringLiteral(".processado")));
    const int desconhecidos = BancoDeTeste::conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR"));
    EXPECT_EQ(desconhecidos, r.desconhecidos);
    EXPECT_GT(desconhecidos, 0);

    // The same file again, with one of its titles open again, settles that
    // one and never overwrites the others; the earlier processed file is
    // never replaced (the new one keeps its name).
    {
        QFile marca(arquivo + QStringLiteral(".processado"));
        ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
        marca.write("primeiro");
    }
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = NULL WHERE CARNOSSO = '00237636'"));
    const bank::ResultadoDaBaixa de_novo =
        bank::baixaPeloRetorno(lido.ocorrencias, QStringLiteral("01"), QStringLiteral("2026"), copiaDoRetorno());
    ASSERT_TRUE(de_novo.certo) << de_novo.erro.toStdString();
    EXPECT_EQ(de_novo.baixados, 1);
    EXPECT_EQ(de_novo.jaBaixados, 1);
    EXPECT_EQ(de_novo.ignoradas.size(), 1);
    EXPECT_EQ(coluna("CARDATPAG", "00231327").toDate(), QDate(2013, 6, 20));
    EXPECT_TRUE(de_novo.arquivoProcessado.isEmpty());
    // A line recorded as unmatched the first time is not recorded again.
    EXPECT_EQ(BancoDeTeste::conta(QStringLiteral("SELECT COUNT(*) FROM (SELECT BXERRNOSSO FROM XOVDBXERR "
                                                 "GROUP BY BXERRNOSSO HAVING COUNT(*) > 1)")),
              0);
    EXPECT_TRUE(QFile::exists(arquivo));
    QFile primeiro(arquivo + QStringLiteral(".processado"));
    ASSERT_TRUE(primeiro.open(QIODevice::ReadOnly));
    EXPECT_EQ(primeiro.readAll(), QByteArray("primeiro"));
}

// The same file read again finds its titles settled by its own payments:
// nothing changes, no payment of it becomes an unmatched one, and the
// window says so.
TEST_F(RetornoPeloBoletoTest, AFileReadAgainChangesNothingAndRecordsNoSettledPaymentAsUnmatched)
{
    GravadorDeMensagens mensagens;
    TFrm_RETORNO_UNIBANCO_Unit janela;
    janela.defineUnidadeEAno(QStringLiteral("01"), QStringLiteral("2026"));
    janela.executa(copiaDoRetorno());
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("2 título(s) baixado(s). 1 pagamento(s)"))) << mensagens.ultimo().toStdString();
    const QString titulos = QStringLiteral("SELECT LIST(CARNOSSO || '/' || COALESCE(CARDATPAG, '') || '/' || COALESCE(CARVALPAG, '') "
                                           "|| '/' || COALESCE(CARTIPBAI, ''), ';') FROM (SELECT * FROM XOVDCAR ORDER BY CARNOSSO)");
    const QString depoisDaPrimeira = valor(titulos).toString();
    const QString desconhecidos = QStringLiteral("SELECT LIST(BXERRNOSSO, ';') FROM XOVDBXERR");
    EXPECT_EQ(valor(desconhecidos).toString(), QStringLiteral("00211842"));

    mensagens.mostradas.clear();
    const QString deNovo = copiaDoRetorno();
    janela.executa(deNovo);
    EXPECT_EQ(filho<QLabel>(&janela, QStringLiteral("pControle"))->text(), QStringLiteral("Baixa concluída !!!"));
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    const QString aviso = mensagens.ultimo();
    EXPECT_TRUE(aviso.contains(QStringLiteral("0 título(s) baixado(s). 1 pagamento(s)"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("2 pagamento(s) do arquivo já tinha(m) baixado o seu título"))) << aviso.toStdString();
    EXPECT_FALSE(aviso.contains(QStringLiteral("nosso número 00231327"))) << aviso.toStdString();
    EXPECT_EQ(valor(titulos).toString(), depoisDaPrimeira);
    EXPECT_EQ(valor(desconhecidos).toString(), QStringLiteral("00211842"));
    EXPECT_TRUE(QFile::exists(deNovo + QStringLiteral(".processado")));
}

// One account serves two units: a payment of the other unit's title changes
// nothing in the unit that reads the file and is not recorded as its
// unmatched payment; the file keeps its name until the other unit has read
// it, and that reading settles the title.
TEST_F(RetornoPeloBoletoTest, APaymentOfAnotherUnitsTitleIsLeftForThatUnitAndTheFileWaitsForIt)
{
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMUNI = '02' WHERE CARNOSSO = '00237636'"));
    boleto::TContaCorrente conta;
    conta.Banco = QStringLiteral("341");
    const QString arquivo = copiaDoRetorno();
    const auto le = [&](const char* unidade) {
        boleto::LeitorDeOcorrencias leitor(conta, arquivo);
        return bank::baixaPeloRetorno(leitor, QString::fromLatin1(unidade), QStringLiteral("2026"), arquivo, conta.Banco);
    };
    const bank::ResultadoDaBaixa na01 = le("01");
    ASSERT_TRUE(na01.certo) << na01.erro.toStdString();
    EXPECT_EQ(na01.baixados, 1);
    EXPECT_EQ(na01.desconhecidos, 1);
    ASSERT_EQ(na01.deOutraUnidade.size(), 1);
    EXPECT_TRUE(na01.deOutraUnidade[0].contains(QStringLiteral("nosso número 00237636: título da unidade 02")))
        << na01.deOutraUnidade[0].toStdString();
    EXPECT_FALSE(na01.mantido.isEmpty());
    EXPECT_TRUE(na01.arquivoProcessado.isEmpty());
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_TRUE(coluna("CARDATPAG", "00237636").isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(BXERRNUMUNI || BXERRNOSSO, ';') FROM XOVDBXERR")).toString(),
              QStringLiteral("0100211842"));

    const bank::ResultadoDaBaixa na02 = le("02");
    ASSERT_TRUE(na02.certo) << na02.erro.toStdString();
    EXPECT_EQ(na02.baixados, 1);
    EXPECT_EQ(na02.desconhecidos, 0);
    EXPECT_EQ(na02.deOutraUnidade.size(), 2);
    EXPECT_TRUE(na02.mantido.isEmpty());
    EXPECT_EQ(coluna("CARDATPAG", "00237636").toDate(), QDate(2013, 6, 20));
    EXPECT_DOUBLE_EQ(coluna("CARVALPAG", "00237636").toDouble(), 340.67);
    EXPECT_EQ(BancoDeTeste::conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR")), 1);
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(QFile::exists(arquivo + QStringLiteral(".processado")));
}

// The listing shows each title with the series and class of its own school
// year's record, whatever year the window was opened for, and finds the
// unit's titles of a year its students are not (yet) enrolled in.
TEST_F(RetornoPeloBoletoTest, ListingShowsEachTitleWithItsOwnYearsClassInAnyYear)
{
    executa(QStringLiteral("UPDATE XOVDCAR SET CARANOLET = '2027' WHERE CARNOSSO = '00237636'"));
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR) VALUES ('01', '2027', '00001', '2S', 'B')"));
    GravadorDeMensagens mensagens;
    TRel_BaixaArquivoRetornoBancos_Unit janela;
    janela.defineUnidadeEAno(QStringLiteral("01"), QStringLiteral("2028"));
    janela.executa(QStringLiteral(MORVALINE_FIXTURES "/bank-returns/itau-sample.ret"));
    ASSERT_EQ(janela.linhas().size(), 4);
    QStringList classes;
    for (const bank::LinhaDoRetorno& l : janela.linhas())
        classes << l.RGM + QLatin1Char(' ') + l.SERIE + QLatin1Char('/') + l.TURMA + QLatin1Char(' ') + l.MESANO;
    EXPECT_EQ(classes, (QStringList{"00001 1S/A 03/2026", "00002 / 03/2026", "00001 1S/A 03/2026", "00001 2S/B 03/2026"}));
    EXPECT_TRUE(filho<QPushButton>(&janela, QStringLiteral("btImprimir"))->isEnabled());
}

// A malformed file is refused whole, with the reason, before anything is
// settled: a truncated paid line, an unreadable amount, no trailer.
TEST_F(RetornoPeloBoletoTest, AMalformedFileIsRefusedWhole)
{
    QFile amostra(QStringLiteral(MORVALINE_FIXTURES "/bank-returns/itau-sample.ret"));
    ASSERT_TRUE(amostra.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = amostra.readAll().split('\n');
    ASSERT_GE(linhas.size(), 6);
    const struct {
        const char* caso;
        std::function<QList<QByteArray>(QList<QByteArray>)> altera;
        const char* motivo;
    } casos[] = {
        {"truncated paid line", [](QList<QByteArray> l) { l[1] = l[1].left(260) + "\r"; return l; }, "tem 260 caracteres"},
        {"unreadable amount", [](QList<QByteArray> l) { l[1].replace(253, 13, "00000002O9,97"); return l; },
         "valor pago ou de juros que não é número"},
        {"no trailer", [](QList<QByteArray> l) { l.removeAt(5); return l; }, "falta o registro trailer"},
        {"a record of type 5", [](QList<QByteArray> l) { l[1][0] = '5'; return l; }, "é um registro do tipo \"5\""},
        {"a trailer before a detail", [](QList<QByteArray> l) { l.insert(2, l[5]); return l; }, "não é o último"},
        {"letters in a paid nosso número", [](QList<QByteArray> l) { l[1].replace(85, 8, "0023AB27"); return l; },
         "tem o nosso número \"0023AB27\", que não é só de algarismos"},
        {"a payment dated 2099", [](QList<QByteArray> l) { l[1].replace(110, 6, "311299"); return l; },
         "tem a data de pagamento \"311299\" (31/12/2099)"},
    };
    boleto::TContaCorrente conta;
    conta.Banco = QStringLiteral("341");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString arquivo = pasta.arquivo(QStringLiteral("ruim.ret"));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.altera(linhas).join('\n'));
        f.close();
        const auto lido = boleto::leRetorno(conta, arquivo);
        EXPECT_FALSE(lido.certo);
        EXPECT_TRUE(lido.ocorrencias.isEmpty());
        EXPECT_TRUE(lido.erro.contains(QString::fromUtf8(c.motivo))) << lido.erro.toStdString();
    }
}

TEST_F(RetornoPeloBoletoTest, AFailedSettlementKeepsEveryTitleOpenAndTheFileName)
{
    executa(QStringLiteral("CREATE EXCEPTION FALHA_DE_TESTE 'falha de teste'"));
    const struct {
        const char* nome;
        const char* gatilho;  // the body of a test trigger before each title's update
        const char* mensagem;
    } casos[] = {
        {"the database refuses a title", "IF (NEW.CARNOSSO = '00237636') THEN EXCEPTION FALHA_DE_TESTE;", "falha de teste"},
        // Another workstation changes the title after the settlement began (an
        // autonomous transaction commits it just before the settlement's change).
        {"another workstation changed the title",
         "IF (RDB$GET_CONTEXT('USER_SESSION', 'OUTRA_ESTACAO') IS NULL) THEN BEGIN "
         "RDB$SET_CONTEXT('USER_SESSION', 'OUTRA_ESTACAO', '1'); "
         "IN AUTONOMOUS TRANSACTION DO UPDATE XOVDCAR SET CARNOSSO = CARNOSSO WHERE CARNOSSO = OLD.CARNOSSO; END",
         "Outra estação alterou os mesmos dados ao mesmo tempo; nada foi gravado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(QStringLiteral("CREATE TRIGGER T_FALHA FOR XOVDCAR BEFORE UPDATE AS BEGIN ") + QLatin1String(c.gatilho)
                + QStringLiteral(" END"));
        GravadorDeMensagens mensagens;
        const QString arquivo = copiaDoRetorno();
        TFrm_RETORNO_UNIBANCO_Unit janela;
        janela.defineUnidadeEAno(QStringLiteral("01"), QStringLiteral("2026"));
        janela.executa(arquivo);
        ASSERT_FALSE(mensagens.mostradas.isEmpty());
        EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("Nenhum título foi baixado."))) << mensagens.ultimo().toStdString();
        EXPECT_TRUE(mensagens.ultimo().contains(QString::fromUtf8(c.mensagem))) << mensagens.ultimo().toStdString();
        EXPECT_TRUE(coluna("CARDATPAG", "00231327").isNull());
        EXPECT_TRUE(QFile::exists(arquivo));
        EXPECT_NE(filho<QLabel>(&janela, QStringLiteral("pControle"))->text(), QStringLiteral("Baixa concluída !!!"));
        executa(QStringLiteral("DROP TRIGGER T_FALHA"));
    }
}

// A paid line that settles no title is told, line by line, and kept as an
// unmatched payment of the unit and year, as the other return readers keep
// theirs; a file none of whose payments settles (another school year, no
// open title) writes nothing and keeps its name, so it stays in the list.
TEST_F(RetornoPeloBoletoTest, PaymentsThatSettleNothingAreToldKeptAndNeverHidden)
{
    GravadorDeMensagens mensagens;
    const QString arquivo = copiaDoRetorno();
    TFrm_RETORNO_UNIBANCO_Unit janela;
    janela.defineUnidadeEAno(QStringLiteral("01"), QStringLiteral("2027"));
    janela.executa(arquivo);
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("Nenhum título foi baixado"))) << mensagens.ultimo().toStdString();
    for (const char* nosso : {"00231327", "00211842", "00237636"})
        EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("nosso número ") + QLatin1String(nosso))) << nosso;
    EXPECT_NE(filho<QLabel>(&janela, QStringLiteral("pControle"))->text(), QStringLiteral("Baixa concluída !!!"));
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(BancoDeTeste::conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR")), 0);
    EXPECT_TRUE(coluna("CARDATPAG", "00231327").isNull());

    // The right year: two titles settle; the payment of the title already
    // paid is named and recorded for "Baixa de Títulos Desconhecidos".
    mensagens.mostradas.clear();
    janela.defineUnidadeEAno(QStringLiteral("01"), QStringLiteral("2026"));
    janela.executa(arquivo);
    EXPECT_EQ(filho<QLabel>(&janela, QStringLiteral("pControle"))->text(), QStringLiteral("Baixa concluída !!!"));
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("2 título(s) baixado(s). 1 pagamento(s)"))) << mensagens.ultimo().toStdString();
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("nosso número 00211842"))) << mensagens.ultimo().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT BXERRNUMUNI || BXERRANOLET || BXERRNOSSO || BXERRBAIXOU FROM XOVDBXERR")).toString(),
              QStringLiteral("01202600211842N"));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT BXERRVALPAG FROM XOVDBXERR")).toDouble(), 392.09);
    EXPECT_EQ(coluna("CARDATPAG", "00211842").toDate(), QDate(2026, 2, 10));
    EXPECT_TRUE(QFile::exists(arquivo + QStringLiteral(".processado")));
}

// A paid line of no amount settles nothing: it is told and kept with the
// unmatched payments, and its title stays open.
TEST_F(RetornoPeloBoletoTest, APaymentOfNoAmountSettlesNothingAndIsKeptUnmatched)
{
    boleto::Ocorrencia o;
    o.linha = 2;
    o.nossoNumero = QStringLiteral("00231327");
    o.codigo = QStringLiteral("06");
    o.pago = true;
    o.dataPagamento = QDate(2026, 3, 9);
    o.textoDataPagamento = QStringLiteral("090326");
    o.valorPago = 0;
    boleto::Ocorrencia outra = o;  // a payment that settles its title, beside it
    outra.linha = 3;
    outra.nossoNumero = QStringLiteral("00237636");
    outra.valorPago = 34067;
    const bank::ResultadoDaBaixa r = bank::baixaPeloRetorno(QList<boleto::Ocorrencia>{o, outra}, QStringLiteral("01"),
                                                            QStringLiteral("2026"), copiaDoRetorno());
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 1);
    EXPECT_EQ(r.desconhecidos, 1);
    ASSERT_EQ(r.ignoradas.size(), 1);
    EXPECT_TRUE(r.ignoradas[0].contains(QStringLiteral("pagamento de valor zero"))) << r.ignoradas[0].toStdString();
    EXPECT_TRUE(coluna("CARDATPAG", "00231327").isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT BXERRNOSSO FROM XOVDBXERR")).toString(), QStringLiteral("00231327"));
}

// A second payment of a title already settled is recorded as unmatched the
// same way whether or not another line of its file settles a title: alone
// in its file it does not make the file look like another account's.
TEST_F(RetornoPeloBoletoTest, ASecondPaymentIsRecordedTheSameWayAloneOrBesideASettlement)
{
    const auto ocorrencia = [](int linha, const char* nosso, qint64 valor) {
        boleto::Ocorrencia o;
        o.linha = linha;
        o.nossoNumero = QString::fromLatin1(nosso);
        o.codigo = QStringLiteral("06");
        o.pago = true;
        o.dataPagamento = QDate(2026, 3, 9);
        o.textoDataPagamento = QStringLiteral("090326");
        o.valorPago = valor;
        return o;
    };
    for (const bool comOutra : {false, true}) {
        SCOPED_TRACE(comOutra ? "beside a settlement" : "alone");
        executa(QStringLiteral("DELETE FROM XOVDBXERR"));
        executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = NULL, CARVALPAG = 209.97 WHERE CARNOSSO = '00231327'"));
        QList<boleto::Ocorrencia> ocorrencias{ocorrencia(1, "00211842", 39209)};
        if (comOutra)
            ocorrencias << ocorrencia(2, "00231327", 20997);
        const QString arquivo = copiaDoRetorno();
        const bank::ResultadoDaBaixa r =
            bank::baixaPeloRetorno(ocorrencias, QStringLiteral("01"), QStringLiteral("2026"), arquivo);
        ASSERT_TRUE(r.certo) << r.erro.toStdString();
        EXPECT_EQ(r.baixados, comOutra ? 1 : 0);
        EXPECT_EQ(r.desconhecidos, 1);
        EXPECT_EQ(valor(QStringLiteral("SELECT BXERRNOSSO FROM XOVDBXERR")).toString(), QStringLiteral("00211842"));
        ASSERT_EQ(r.ignoradas.size(), 1);
        EXPECT_TRUE(r.ignoradas[0].contains(QStringLiteral("já baixado"))) << r.ignoradas[0].toStdString();
        EXPECT_EQ(coluna("CARDATPAG", "00211842").toDate(), QDate(2026, 2, 10));
    }
}

// Banco do Brasil returns are read too: every line of them is a payment.
TEST_F(RetornoPeloBoletoTest, ABancoDoBrasilReturnIsRead)
{
    const QString arquivo = pasta.arquivo(QStringLiteral("CBR1.ret"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ArquivoDeRetornoDeTeste(QStringLiteral("001")).detalhe(DetalheDeTeste{QStringLiteral("00231327")}).conteudo());
    f.close();
    boleto::TContaCorrente conta;
    conta.Banco = QStringLiteral("001");
    const auto lido = boleto::leRetorno(conta, arquivo);
    ASSERT_TRUE(lido.certo) << lido.erro.toStdString();
    ASSERT_EQ(lido.ocorrencias.size(), 1);
    const boleto::Ocorrencia& o = lido.ocorrencias.first();
    EXPECT_TRUE(o.pago);
    EXPECT_EQ(o.nossoNumero, QStringLiteral("00231327"));
    EXPECT_EQ(o.valorPago, 85000);
    EXPECT_EQ(o.dataPagamento, QDate(2026, 3, 15));
    EXPECT_EQ(o.dataCredito, QDate(2026, 3, 16));
}

// A file rewritten after the component checked it and before the
// settlement read it again: nothing of it is settled and it keeps its name.
TEST_F(RetornoPeloBoletoTest, AFileThatChangesAfterItsCheckSettlesNothing)
{
    const QString arquivo = pasta.arquivo(QStringLiteral("CBR1.ret"));
    const auto escreve = [&](const QByteArray& conteudo) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    };
    const auto bb = [] { return ArquivoDeRetornoDeTeste(QStringLiteral("001")); };
    DetalheDeTeste em2099{QStringLiteral("00231327")};
    em2099.pagamento = QStringLiteral("311299");
    const std::pair<const char*, QByteArray> casos[] = {
        {"a payment date of 2099", bb().detalhe(em2099).conteudo()},
        {"another title's number", bb().detalhe({QStringLiteral("00237636")}).conteudo()},
        {"its line gone", bb().conteudo()},
    };
    boleto::TContaCorrente conta;
    conta.Banco = QStringLiteral("001");
    for (const auto& [nome, depois] : casos) {
        escreve(bb().detalhe({QStringLiteral("00231327")}).conteudo());
        boleto::LeitorDeOcorrencias lido(conta, arquivo, 2026);
        ASSERT_TRUE(lido.certo()) << lido.erro().toStdString();
        escreve(depois);
        const auto r = bank::baixaPeloRetorno(lido, QStringLiteral("01"), QStringLiteral("2026"), arquivo, QStringLiteral("001"),
                                              bank::TitulosDe::Unidade);
        EXPECT_FALSE(r.certo) << nome;
        EXPECT_TRUE(r.erro.contains(QStringLiteral("mudou enquanto era lido"))) << nome << ": " << r.erro.toStdString();
        EXPECT_TRUE(coluna("CARDATPAG", "00231327").isNull()) << nome;
        EXPECT_TRUE(coluna("CARDATPAG", "00237636").isNull()) << nome;
        EXPECT_EQ(BancoDeTeste::conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR")), 0) << nome;
        EXPECT_TRUE(QFile::exists(arquivo)) << nome;
    }
}

// An account read that fails says the database's reason, never an empty
// grid or "select an account".
TEST_F(RetornoPeloBoletoTest, AFailedAccountReadSaysWhy)
{
    {
        GravadorDeMensagens mensagens;
        TFrm_RETORNO_UNIBANCO_Unit janela;
        janela.defineUnidadeEAno(QStringLiteral("01"), QStringLiteral("2026"));
        EXPECT_TRUE(mensagens.mostradas.isEmpty());
        filho<QTableWidget>(&janela, QStringLiteral("dbgCtc"))->selectRow(0);
        executa(QStringLiteral("ALTER TABLE XOVDCTC DROP CTC_LAYRETORNO"));
        janela.executa(copiaDoRetorno());
        ASSERT_EQ(mensagens.mostradas.size(), 1);
        EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("Não foi possível ler a conta corrente"))) << mensagens.ultimo().toStdString();
        EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("CTC_LAYRETORNO"))) << mensagens.ultimo().toStdString();
    }
    GravadorDeMensagens mensagens;
    executa(QStringLiteral("ALTER TABLE XOVDCTC DROP CTC_REMSEQ"));
    TRel_BaixaArquivoRetornoBancos_Unit janela;
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("Não foi possível ler as contas correntes"))) << mensagens.ultimo().toStdString();
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("CTC_REMSEQ"))) << mensagens.ultimo().toStdString();
}

// The unmatched payments of a long file are recorded a block at a time while
// it is read: every one of them is kept when a line settles, none when no
// line does (the blocks already recorded go back with the file), and a
// block the database refuses names its line and keeps nothing.
TEST_F(RetornoPeloBoletoTest, UnmatchedPaymentsOfALongFileAreAllKeptOrNoneAre)
{
    constexpr int kSemTitulo = 95;  // more than two blocks
    const auto escreve = [&](bool comTitulo) {
        ArquivoDeRetornoDeTeste retorno(QStringLiteral("341"));
        for (int i = 0; i < kSemTitulo; ++i)
            retorno.detalhe(DetalheDeTeste{QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0'))});
        if (comTitulo)
            retorno.detalhe(DetalheDeTeste{QStringLiteral("00231327")});
        const QString arquivo = pasta.arquivo(QStringLiteral("longo.ret"));
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(retorno.conteudo());
        return arquivo;
    };
    boleto::TContaCorrente conta;
    conta.Banco = QStringLiteral("341");
    const auto baixa = [&](const QString& arquivo) {
        boleto::LeitorDeOcorrencias leitor(conta, arquivo);
        return bank::baixaPeloRetorno(leitor, QStringLiteral("01"), QStringLiteral("2026"), arquivo, conta.Banco);
    };
    const auto desconhecidos = [this] { return BancoDeTeste::conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR")); };

    const QString semTitulo = escreve(false);
    bank::ResultadoDaBaixa r = baixa(semTitulo);
    EXPECT_FALSE(r.certo);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("Nenhum título foi baixado"))) << r.erro.toStdString();
    EXPECT_EQ(r.ignoradas.size(), kSemTitulo);
    EXPECT_EQ(desconhecidos(), 0);
    EXPECT_TRUE(QFile::exists(semTitulo));

    executa(QStringLiteral("CREATE EXCEPTION FALHA_DE_TESTE 'falha de teste'"));
    executa(QStringLiteral("CREATE TRIGGER T_FALHA FOR XOVDBXERR BEFORE INSERT AS BEGIN "
                           "IF (NEW.BXERRNOSSO = '90000057') THEN EXCEPTION FALHA_DE_TESTE; END"));
    const QString comTitulo = escreve(true);
    r = baixa(comTitulo);
    EXPECT_FALSE(r.certo);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("linha 59 (nosso número 90000057)"))) << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(QStringLiteral("falha de teste"))) << r.erro.toStdString();
    EXPECT_EQ(desconhecidos(), 0);
    EXPECT_TRUE(coluna("CARDATPAG", "00231327").isNull());
    EXPECT_TRUE(QFile::exists(comTitulo));

    executa(QStringLiteral("DROP TRIGGER T_FALHA"));
    r = baixa(comTitulo);
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 1);
    EXPECT_EQ(r.desconhecidos, kSemTitulo);
    EXPECT_EQ(desconhecidos(), kSemTitulo);
    EXPECT_EQ(BancoDeTeste::conta(QStringLiteral("SELECT COUNT(DISTINCT BXERRLIN) FROM XOVDBXERR")), kSemTitulo);
    EXPECT_EQ(coluna("CARDATPAG", "00231327").toDate(), QDate(2026, 3, 15));
}

// The generation form reads its return for any school year and, without an
// account's bank, for any bank: its paid lines settle their titles.
TEST_F(RetornoPeloBoletoTest, AReturnReadForAnyYearAndBankSettles)
{
    boleto::TContaCorrente conta;
    conta.Banco = QStringLiteral("341");
    executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = '341' WHERE CARNOSSO = '00231327'"));
    const QString arquivo = copiaDoRetorno();
    boleto::LeitorDeOcorrencias leitor(conta, arquivo);
    const bank::ResultadoDaBaixa r = bank::baixaPeloRetorno(leitor, QStringLiteral("01"), QString(), arquivo, QString());
    ASSERT_TRUE(r.certo) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 2);
    EXPECT_EQ(coluna("CARDATPAG", "00231327").toDate(), QDate(2013, 6, 20));
    EXPECT_EQ(coluna("CARDATPAG", "00237636").toDate(), QDate(2013, 6, 20));
}
