/*
 * Checks overdue-payment notices end to end: which students get one, which lines it lists, and how
 * it goes out over SMTP. The notice tests feed small in-memory tables to avisosPorEmail for series
 * 1S of 2011 with 30 June as the final date, then read back the flag, address and lines. The
 * sending tests call enviaEmail without a server, with malformed addresses, and against a local
 * peer running on a second thread. That peer passes its port back through a promise and the
 * received conversation through a future, so the test must take the port before sending and the
 * conversation afterwards.
 */
#include "app/ImportacaoDbf.h"
#include "reports/delinquency/AvisoPorEmail.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace inadimplencia;

namespace {

// Values are matched to fields by position, so each row must follow the order of campos.
TabelaDbf tabela(const QStringList& campos, const QList<QVariantList>& linhas) { return TabelaDbf{campos, linhas}; }

// Base data in which each student stands for one outcome: ANA is notified, BIA has an unusable
// address, CAIO is transferred, DAVI has paid and EVA is in another series. Changing a row can
// remove the single reason a student is left out.
struct Tabelas {
    TabelaDbf his = tabela({"HISANOLET", "HISNUMSER", "HISTIPTUR", "HISNUMCHA", "HISNUMMAT"},
                           {{"2011", "1S", "A", "01", "00010"},
                            {"2011", "1S", "A", "02", "00020"},
                            {"2011", "1S", "B", "01", "00030"},
                            {"2011", "1S", "B", "02", "00040"},
                            {"2011", "2S", "A", "01", "00050"}});
    // ALUNUMCOD leads to the address through RESNUMCOD. With no type column in the enrolments
    // above, ALUTIPMAT is what marks CAIO as transferred.
    TabelaDbf alu = tabela({"ALUNUMMAT", "ALUNOMALU", "ALUNUMCOD", "ALUTIPMAT"},
                           {{"00010", "ANA", "00001", "N"},
                            {"00020", "BIA", "00002", "N"},
                            {"00030", "CAIO", "00003", "T"},
                            {"00040", "DAVI", "00004", "N"},
                            {"00050", "EVA", "00005", "N"}});
    TabelaDbf res = tabela({"RESNUMCOD", "RESEMAIL"}, {{"00001", "pais.ana@exemplo.com.br"},
                                                       {"00002", "x"},
                                                       {"00003", "caio@exemplo.com.br"},
                                                       {"00004", "davi@exemplo.com.br"},
                                                       {"00005", "eva@exemplo.com.br"}});
    // A null CARDATPAG means unpaid. ANA's five titles cover the line rules: 00 and 03 are
    // overdue, 04 is paid, 05 is of type A, and 07 falls due on 10 July, after the final date.
    TabelaDbf car = tabela({"CARANOLET", "CARNUMMAT", "CARNUMPAR", "CARTIPPAG", "CARVALCAR", "CARDATVEN", "CARDATPAG"},
                           {{"2011", "00010", "00", "R", 150.0, QDate(2011, 1, 10), QVariant()},
                            {"2011", "00010", "03", "P", 350.5, QDate(2011, 3, 10), QVariant()},
                            {"2011", "00010", "04", "P", 350.5, QDate(2011, 4, 10), QDate(2011, 4, 9)},
                            {"2011", "00010", "05", "A", 350.5, QDate(2011, 5, 10), QVariant()},
                            {"2011", "00010", "07", "P", 350.5, QDate(2011, 7, 10), QVariant()},
                            {"2011", "00020", "03", "P", 350.5, QDate(2011, 3, 10), QVariant()},
                            {"2011", "00030", "03", "P", 350.5, QDate(2011, 3, 10), QVariant()},
                            {"2011", "00040", "03", "P", 350.5, QDate(2011, 3, 10), QDate(2011, 3, 1)},
                            {"2011", "00050", "03", "P", 350.5, QDate(2011, 3, 10), QVariant()}});
};

TEST(AvisoPorEmail, NoticesOfTheSeriesWithOverdueTitlesAndAnAddress)
{
    const Tabelas t;
    const QList<AvisoPorEmail> avisos = avisosPorEmail(t.his, t.alu, t.res, t.car, "2011", "1S", QDate(2011, 6, 30));
    // Every student with a title is processed (and shown); CAIO is transferred, EVA of another series.
    QStringList processados, enviados;
    for (const AvisoPorEmail& a : avisos) {
        processados << a.aluno;
        if (a.enviar)
            enviados << a.aluno;
    }
    // The comparison covers order as well as membership. DAVI appears although his title is paid:
    // having a title gets a student processed, while the enviar flag decides the sending.
    EXPECT_EQ(processados, (QStringList{"ANA", "BIA", "DAVI"}));
    EXPECT_EQ(enviados, QStringList{"ANA"});  // BIA: short address; DAVI: paid
    EXPECT_EQ(avisos.at(1).para, "x");
    const AvisoPorEmail& a = avisos.first();
    EXPECT_EQ(a.para, "pais.ana@exemplo.com.br");
    // An assertion rather than an expectation, because the indexing below needs the lines to
    // exist. A parcel's number is its position, so 03 is read at index 3, and a parcel with
    // nothing to list leaves a single space there.
    ASSERT_EQ(a.linhas.size(), 14);
    EXPECT_EQ(a.linhas[0], "00       R$ 150,00       10/01/2011");
    EXPECT_EQ(a.linhas[3], "03       R$ 350,50       10/03/2011");
    EXPECT_EQ(a.linhas[4], " ");   // paid
    EXPECT_EQ(a.linhas[5], " ");   // an advance counts but has no line
    EXPECT_EQ(a.linhas[7], " ");   // due after the final date
    // The moment is passed in, which keeps the heading repeatable; 9:05:01 also shows that the
    // hour is padded with a zero.
    const QStringList corpo = corpoDoAviso(a, QDateTime(QDate(2011, 6, 30), QTime(9, 5, 1)));
    EXPECT_EQ(corpo.mid(0, 6), (QStringList{"Data: 30/06/2011", "Hora: 09:05:01", "Aviso de cobrança Cobrança",
                                            "Não consta em nossos registros o pagamento das ",
                                            "das seguintes parcelas:", " "}));
    // Six heading lines plus the fourteen title lines make 20, so blank positions stay in the
    // body.
    EXPECT_EQ(corpo.size(), 20);
}

// The tables as the older system laid them out: no unit in the enrolments
// and students, the titles with theirs. No unit condition is used: the
// overdue title is listed and the notice goes.
TEST(AvisoPorEmail, TablesWithoutUnitsInTheEnrolmentsUseNoUnit)
{
    const Tabelas t;
    const TabelaDbf car =
        tabela({"CARNUMUNI", "CARANOLET", "CARNUMMAT", "CARNUMPAR", "CARTIPPAG", "CARVALCAR", "CARDATVEN", "CARDATPAG"},
               {{"01", "2011", "00010", "03", "P", 350.5, QDate(2011, 3, 10), QVariant()},
                {"02", "2011", "00010", "04", "P", 350.5, QDate(2011, 4, 10), QVariant()}});
    const QList<AvisoPorEmail> avisos = avisosPorEmail(t.his, t.alu, t.res, car, "2011", "1S", QDate(2011, 6, 30));
    // BIA and DAVI are in the series too, but have no title in this table and so produce no
    // notice.
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0].aluno, "ANA");
    EXPECT_EQ(avisos[0].linhas[3], "03       R$ 350,50       10/03/2011");
    EXPECT_EQ(avisos[0].linhas[4], "04       R$ 350,50       10/04/2011");
    EXPECT_TRUE(avisos[0].enviar);
}

// An RGM enrolled in two units is two enrolments, each with its own student
// and titles: one notice each, listing that unit's titles; the enrolment
// title fills the fourteenth line.
TEST(AvisoPorEmail, EachUnitsEnrolmentWithItsOwnTitles)
{
    const TabelaDbf his = tabela({"HISNUMUNI", "HISANOLET", "HISNUMSER", "HISTIPTUR", "HISNUMCHA", "HISNUMMAT"},
                                 {{"01", "2011", "1S", "A", "01", "00010"}, {"02", "2011", "1S", "A", "02", "00010"}});
    const TabelaDbf alu = tabela({"ALUNUMUNI", "ALUNUMMAT", "ALUNOMALU", "ALUNUMCOD", "ALUTIPMAT"},
                                 {{"01", "00010", "ANA", "00001", "N"}, {"02", "00010", "ANA", "00001", "N"}});
    const TabelaDbf res = tabela({"RESNUMCOD", "RESEMAIL"}, {{"00001", "pais.ana@exemplo.com.br"}});
    // Both enrolments share the number 00010, so only the unit can tell which title belongs to
    // which notice.
    const TabelaDbf car =
        tabela({"CARNUMUNI", "CARANOLET", "CARNUMMAT", "CARNUMPAR", "CARTIPPAG", "CARVALCAR", "CARDATVEN", "CARDATPAG"},
               {{"01", "2011", "00010", "03", "P", 350.5, QDate(2011, 3, 10), QVariant()},
                {"02", "2011", "00010", "99", "M", 500.0, QDate(2011, 4, 10), QVariant()}});
    const QList<AvisoPorEmail> avisos = avisosPorEmail(his, alu, res, car, "2011", "1S", QDate(2011, 6, 30));
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_EQ(avisos[0].linhas[3], "03       R$ 350,50       10/03/2011");
    // Blank here and at index 3 of the other notice: neither unit's title leaks into the other's
    // list.
    EXPECT_EQ(avisos[0].linhas[13], " ");
    EXPECT_EQ(avisos[1].linhas[3], " ");
    // The type M title numbered 99 goes to index 13, and its line carries no parcel number, unlike
    // the monthly ones.
    EXPECT_EQ(avisos[1].linhas[13], "R$ 500,00          10/04/2011");
    EXPECT_TRUE(avisos[0].enviar && avisos[1].enviar);
}

// The year's own record says whether he was transferred that year, not his
// latest year's type; a notice goes only when it lists something.
TEST(AvisoPorEmail, TheYearsRecordDecidesAndANoticeListsWhatItCounts)
{
    // HISTIPMAT takes precedence over ALUTIPMAT when filled: ANA (N, then T) is notified and BIA
    // (T, then N) is not. CAIO's is empty, so his student record's T applies and he is left out.
    const TabelaDbf his = tabela({"HISNUMUNI", "HISANOLET", "HISNUMSER", "HISTIPTUR", "HISNUMCHA", "HISNUMMAT", "HISTIPMAT"},
                                 {{"01", "2011", "1S", "A", "01", "00010", "N"},
                                  {"01", "2011", "1S", "A", "02", "00020", "T"},
                                  {"01", "2011", "1S", "A", "03", "00030", ""},
                                  {"01", "2011", "1S", "A", "04", "00040", "N"}});
    const TabelaDbf alu = tabela({"ALUNUMUNI", "ALUNUMMAT", "ALUNOMALU", "ALUNUMCOD", "ALUTIPMAT"},
                                 {{"01", "00010", "ANA", "00001", "T"},    // transferred the year after
                                  {"01", "00020", "BIA", "00001", "N"},    // transferred in 2011, back the year after
                                  {"01", "00030", "CAIO", "00001", "T"},   // an older record with no type of its own
                                  {"01", "00040", "DAVI", "00001", "N"}});
    // All four students share this one valid address, so an address can't be the reason someone is
    // missing from the result.
    const TabelaDbf res = tabela({"RESNUMCOD", "RESEMAIL"}, {{"00001", "pais@exemplo.com.br"}});
    const TabelaDbf car =
        tabela({"CARNUMUNI", "CARANOLET", "CARNUMMAT", "CARNUMPAR", "CARTIPPAG", "CARVALCAR", "CARDATVEN", "CARDATPAG"},
               {{"01", "2011", "00010", "03", "P", 350.5, QDate(2011, 3, 10), QVariant()},
                {"01", "2011", "00020", "03", "P", 350.5, QDate(2011, 3, 10), QVariant()},
                {"01", "2011", "00030", "03", "P", 350.5, QDate(2011, 3, 10), QVariant()},
                {"01", "2011", "00040", "05", "A", 350.5, QDate(2011, 5, 10), QVariant()}});  // an advance alone
    QStringList enviados;
    for (const AvisoPorEmail& a : avisosPorEmail(his, alu, res, car, "2011", "1S", QDate(2011, 6, 30)))
        if (a.enviar)
            enviados << a.aluno;
    EXPECT_EQ(enviados, QStringList{"ANA"});
}

TEST(AvisoPorEmail, WithoutAServerSettingNothingIsSent)
{
    QString erro;
    EXPECT_FALSE(enviaEmail(ServidorDeEmail{}, "a@b.c", "Aviso de cobrança", {"x"}, &erro));
    // The error names the setting, so whoever reads it knows what to fill in.
    EXPECT_TRUE(erro.contains("EMAIL_SERVIDOR"));
}

TEST(AvisoPorEmail, AnAddressThatWouldAddASmtpCommandIsRefusedBeforeConnecting)
{
    ServidorDeEmail s;
    s.servidor = QStringLiteral("127.0.0.1");
    s.porta = 1;  // nothing listens: the refusal must come first
    s.remetente = QStringLiteral("escola@exemplo.com.br");
    // The first address holds a line break that would end the RCPT line and start a second one;
    // the others lack an at sign, contain a space, or are empty.
    for (const char* para : {"pais@exemplo.com.br>\r\nRCPT TO:<outro@x.y", "sem-arroba", "a b@c.d", ""}) {
        QString erro;
        EXPECT_FALSE(enviaEmail(s, QString::fromLatin1(para), "Aviso", {"x"}, &erro)) << para;
        // A failed connection to port 1 would also return false, so the message is what proves the
        // address was refused.
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Endereço de e-mail inválido"))) << erro.toStdString();
    }
}

// A local SMTP peer that accepts one message and hands back what it received.
QByteArray servidorFalso(std::promise<quint16>& porta, bool recusaDestinatario)
{
    // Created inside the function so that server and socket live in the thread that uses them. The
    // blocking waitFor calls stand in for an event loop, which this thread doesn't run.
    QTcpServer servidor;
    // Port 0 lets the system pick a free one. Listening has to come before the port is published,
    // since the test connects as soon as it has the number.
    servidor.listen(QHostAddress::LocalHost, 0);
    porta.set_value(servidor.serverPort());
    if (!servidor.waitForNewConnection(5000))
        return {};
    // The socket is a child of servidor and is deleted with it.
    QTcpSocket* s = servidor.nextPendingConnection();
    QByteArray recebido;
    auto responde = [s](const QByteArray& r) {
        s->write(r);
        s->waitForBytesWritten(2000);
    };
    // In SMTP the server speaks first; the client waits for this greeting.
    responde("220 teste\r\n");
    // While set, lines belong to the message and get no reply until the lone dot, which earns one
    // reply for the whole message.
    bool dados = false;
    while (s->state() == QAbstractSocket::ConnectedState) {
        // Lines already buffered are checked first, because waitForReadyRead waits for new data
        // and could time out with a command still unread.
        if (!s->canReadLine() && !s->waitForReadyRead(5000))
            break;
        while (s->canReadLine()) {
            const QByteArray linha = s->readLine();
            recebido += linha;
            if (dados) {
                if (linha == ".\r\n") {
                    dados = false;
                    responde("250 aceito\r\n");
                }
            } else if (linha.startsWith("DATA")) {
                dados = true;
                responde("354 envie\r\n");
            } else if (linha.startsWith("RCPT") && recusaDestinatario) {
                // The connection stays open after the refusal, so the client still has the chance
                // to send QUIT.
                responde("550 desconhecido\r\n");
            } else if (linha.startsWith("QUIT")) {
                responde("221 tchau\r\n");
                s->disconnectFromHost();
                return recebido;
            } else {
                responde("250 ok\r\n");
            }
        }
    }
    // Reached on a timeout or a disconnection without QUIT; the partial conversation then fails
    // the caller's QUIT check.
    return recebido;
}

TEST(AvisoPorEmail, SendsOneMessageThroughTheConfiguredServer)
{
    for (bool recusa : {false, true}) {
        SCOPED_TRACE(recusa);
        std::promise<quint16> porta;
        auto futuro = porta.get_future();
        // The async policy is required: a deferred task would start only at recebido.get(), while
        // futuro.get() would already be waiting for its port.
        std::future<QByteArray> recebido =
            std::async(std::launch::async, [&porta, recusa] { return servidorFalso(porta, recusa); });
        ServidorDeEmail s{"127.0.0.1", int(futuro.get()), "escola@exemplo.com.br", "Vantir"};
        QString erro;
        const bool ok = enviaEmail(s, "pais@exemplo.com.br", "Aviso de cobrança", {"Data: 30/06/2011", ".linha"}, &erro);
        // Waits for the peer to finish, so the conversation is complete before it is examined.
        const QByteArray conversa = recebido.get();
        EXPECT_TRUE(conversa.contains("QUIT\r\n"));  // disconnects also when refused
        if (recusa) {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(erro.contains("550"));
            continue;
        }
        EXPECT_TRUE(ok) << erro.toStdString();
        EXPECT_TRUE(conversa.contains("MAIL FROM:<escola@exemplo.com.br>\r\n"));
        EXPECT_TRUE(conversa.contains("RCPT TO:<pais@exemplo.com.br>\r\n"));
        EXPECT_TRUE(conversa.contains("Subject: =?UTF-8?B?" + QString("Aviso de cobrança").toUtf8().toBase64() + "?="));
        // The body travels in base64, whose alphabet has no dot, so ".linha" can't be mistaken for
        // the end marker. These 26 bytes encode to 36 characters, short enough to appear unbroken.
        const QByteArray corpo = QByteArray("Data: 30/06/2011\r\n.linha\r\n").toBase64();
        EXPECT_TRUE(conversa.contains(corpo));
    }
}

}  // namespace
