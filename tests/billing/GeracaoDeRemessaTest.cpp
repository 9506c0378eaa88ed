/*
 * Runs whole billing generations against a test database and checks that the stored titles, the
 * account's remittance counter, the file on disk and the messages shown all tell the same story. A
 * test takes a request from pedido(), changes the fields it cares about and hands it to
 * GeracaoDeRemessa, whose executa() returns a ResultadoDaGeracao. The fixture's own executa()
 * prepares rows by SQL beforehand, while valor(), titulos() and coluna() read the outcome back
 * afterwards. Database, folder and recorded messages live through a whole test, so a second run
 * meets the titles and the file the first one left. The remaining tests cover the steps around a
 * run: checking the boxes, naming the file, reading the plans and generating from the demo data.
 */
#include "EscolaDeTeste.h"
#include "billing/GeracaoDeRemessa.h"
#include "billing/RegrasDoTitulo.h"
#include "db/Demo.h"
#include "db/Recibo.h"
#include "support/Golden.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <ostream>

using namespace billing;
using Situacao = ResultadoDaGeracao::Situacao;

// Generation runs on the small school, compared with a reviewed remittance
// file in golden/ (MORVALINE_ATUALIZA_GOLDEN=1 rewrites it: review it first).

namespace {

// Gives an empty array both for a file that cannot be opened and for an empty one, so callers must
// also check the size or the content.
QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Geracao : public EscolaDeTeste {
protected:
    // The column name is joined into the SQL because a name cannot be a bound parameter; RGM and
    // parcel are bound. The query filters by neither year nor payment type, so it suits tests that
    // leave one title per student and parcel in unit 01.
    QString coluna(const QString& coluna, const QString& rgm, const QString& parcela = QStringLiteral("04"))
    {
        return valor(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM XOVDCAR WHERE CARNUMUNI = '01' AND CARNUMMAT = ? AND CARNUMPAR = ?"),
                     {rgm, parcela})
            .toString();
    }
};

}  // namespace

TEST_F(Geracao, AFullRunWritesTheTitlesAndTheReviewedFile)
{
    PedidoDeGeracao p = pedido();
    p.serie = QStringLiteral("1S");
    const ResultadoDaGeracao r = GeracaoDeRemessa(p).executa();
    ASSERT_EQ(r.situacao, Situacao::Concluida) << mensagens.ultimo().toStdString();
    EXPECT_EQ(r.titulos, 3);
    EXPECT_EQ(titulos(QStringLiteral("CARNUMUNI = '01'")), 3);

    // The plan's value less its percentage; the student's discount; the own fee.
    EXPECT_EQ(coluna(QStringLiteral("CARVALCAR"), QStringLiteral("00011")).toDouble(), 810.0);
    // The plan row of 00011 holds 900,00 and 10 %: 900 - 90 = 810 goes to CARVALCAR, already net,
    // and the percentage is kept beside it.
    EXPECT_EQ(coluna(QStringLiteral("CARPERDES"), QStringLiteral("00011")).toDouble(), 10.0);
    EXPECT_EQ(coluna(QStringLiteral("CARVALCAR"), QStringLiteral("00012")).toDouble(), 637.5);
    EXPECT_EQ(coluna(QStringLiteral("CARVALCAR"), QStringLiteral("00013")).toDouble(), 780.0);
    // The chosen day, and an own day of 31 walked down to April's last.
    EXPECT_EQ(coluna(QStringLiteral("CARDATVEN"), QStringLiteral("00011")), QStringLiteral("2026-04-10"));
    EXPECT_EQ(coluna(QStringLiteral("CARDATVEN"), QStringLiteral("00012")), QStringLiteral("2026-04-30"));
    EXPECT_EQ(coluna(QStringLiteral("CARNOSSO"), QStringLiteral("00011")), QStringLiteral("00011046"));
    EXPECT_EQ(coluna(QStringLiteral("CARNUMBAN"), QStringLiteral("00011")), QStringLiteral("341"));
    // No sequence number, no payment data.
    EXPECT_EQ(titulos(QStringLiteral("CARNUMUNI = '01' AND (CARNUMSEQ IS NOT NULL OR CARDATPAG IS NOT NULL)")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR")).toInt(), 40);

    // The full scholarship is named with its reason; the transfer, the
    // student not marked and the other series are not part of the run.
    ASSERT_EQ(r.recusados.size(), 1);
    // A refused student does not fail the run: the situation stays Concluida, and the refusal
    // appears both in recusados and in the closing message.
    EXPECT_EQ(r.recusados[0].rgm, QStringLiteral("00015"));
    const QString fecho = mensagens.ultimo();
    EXPECT_TRUE(fecho.startsWith(QStringLiteral("Processo concluído com sucesso.\n\nTítulos gravados: 3"))) << fecho.toStdString();
    EXPECT_TRUE(fecho.contains(QStringLiteral("RGM: 00015 - PEDRO BOLSISTA - parcela 04: fica em 0,00 depois do desconto de 100 %")))
        << fecho.toStdString();
    EXPECT_EQ(mensagens.mostradas.last().titulo, QStringLiteral("Geração"));
    EXPECT_EQ(mensagens.mostradas.size(), 1);

    const QByteArray arquivo = le(p.caminho);
    const QString golden = QStringLiteral(MORVALINE_GOLDEN_BILLING "/geracao-341109.rem");
    comparaComGolden(arquivo, golden);
    // Five records of 400 columns plus two line-end bytes: the header, one for each of the three
    // titles and the trailer, 2010 bytes in all.
    EXPECT_EQ(arquivo.size(), 5 * 402);
}

TEST_F(Geracao, ASecondRunWritesNoDuplicateAndNamesWhoWasSkippedAndWhy)
{
    PedidoDeGeracao p = pedido();
    // With a file, the second run would stop at the one the first run left and never reach the
    // duplicate check this test is about.
    p.gerarRemessa = false;
    p.rgm = QStringLiteral("00011");
    ASSERT_EQ(GeracaoDeRemessa(p).executa().titulos, 1);

    // Without an RGM, and with no series chosen, the run goes over the whole unit. That is why
    // 00021, which the run for series 1S leaves out, is billed here.
    p.rgm.clear();
    const ResultadoDaGeracao r = GeracaoDeRemessa(p).executa();
    ASSERT_EQ(r.situacao, Situacao::Concluida);
    EXPECT_EQ(r.titulos, 3);  // 00012, 00013 and 00021
    // One title from the first run plus three from the second; 00011 was skipped and 00015
    // refused.
    EXPECT_EQ(titulos(), 4);
    EXPECT_EQ(titulos(QStringLiteral("CARNUMMAT = '00011'")), 1);
    const QString fecho = mensagens.ultimo();
    EXPECT_TRUE(fecho.contains(QStringLiteral("JA EXISTEM RGMS GERADOS NA PARCELA 04\nESSES CASOS FORAM IGNORADOS, VERIFIQUE:\n"
                                              "RGM: 00011")))
        << fecho.toStdString();
    EXPECT_TRUE(fecho.contains(QStringLiteral("RGM: 00015 - PEDRO BOLSISTA - parcela 04: fica em 0,00 depois do desconto de 100 %")));

    // Everyone who can be billed now has the title, so a further run adds nothing and the table
    // keeps its four rows.
    EXPECT_EQ(GeracaoDeRemessa(p).executa().titulos, 0);
    EXPECT_EQ(titulos(), 4);
}

// A transferred student is billed the months before the one she left, in
// the run made after she left: April when she left on 15/05, not when she
// left on 15/04 (the date as the student window stores it).
TEST_F(Geracao, ATransferredStudentIsBilledTheMonthsBeforeTheOneSheLeft)
{
    PedidoDeGeracao p = pedido();
    p.gerarRemessa = false;
    p.rgm = QStringLiteral("00014");
    // The date that gives no title goes first, so its 0 comes from the transfer date and not from
    // an April title already stored by the other case. Inside the loop, titulos is the expected
    // count and hides the fixture's method of that name.
    for (const auto& [saida, titulos] : {std::pair{QDate(2026, 4, 15), 0}, std::pair{QDate(2026, 5, 15), 1}}) {
        executa(QStringLiteral("UPDATE XOVDHIS SET HISTRAN = ? WHERE HISNUMUNI = '01' AND HISNUMMAT = '00014'"), {saida});
        const ResultadoDaGeracao r = GeracaoDeRemessa(p).executa();
        EXPECT_EQ(r.situacao, Situacao::Concluida) << mensagens.ultimo().toStdString();
        EXPECT_EQ(r.titulos, titulos) << saida.toString(Qt::ISODate).toStdString();
    }
}

// An account whose bank and wallet have no remittance layout: the run with
// a file stops before any title, and tells why (it wrote titles and an
// empty file, and said it had succeeded).
TEST_F(Geracao, ARemittanceInALayoutTheProgramDoesNotWriteStopsBeforeAnyTitle)
{
    PedidoDeGeracao p = pedido();
    // The layout is looked up by bank and wallet together: bank 341 with wallet 999 gives the
    // "layout 341999" that the message must name.
    p.header.CARTEIRA = QStringLiteral("999");
    const ResultadoDaGeracao r = GeracaoDeRemessa(p).executa();
    // The test accepts either way of not finishing; what matters is that neither a title nor a
    // file is left behind.
    EXPECT_NE(r.situacao, Situacao::Concluida);
    EXPECT_EQ(titulos(), 0);
    EXPECT_FALSE(QFile::exists(p.caminho));
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("layout 341999"))) << mensagens.ultimo().toStdString();
}

// RGMs are unique across units: a title of the year, type and parcel in
// another unit means the student has it, and is not billed twice.
TEST_F(Geracao, AStudentWithTheTitleInAnotherUnitIsSkipped)
{
    // Same year, type and parcel as the request, but in unit 02, so a duplicate check limited to
    // the request's own unit would miss this row.
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR) "
                           "VALUES ('02', '2026', '00011', 'P', '04', 100)"));
    PedidoDeGeracao p = pedido();
    p.gerarRemessa = false;
    p.rgm = QStringLiteral("00011");
    const ResultadoDaGeracao r = GeracaoDeRemessa(p).executa();
    ASSERT_EQ(r.situacao, Situacao::Concluida) << mensagens.ultimo().toStdString();
    EXPECT_EQ(r.titulos, 0);
    // The count has no unit filter, so the one title found is the row inserted above for unit 02.
    EXPECT_EQ(titulos(QStringLiteral("CARNUMMAT = '00011'")), 1);
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("JA EXISTEM RGMS GERADOS NA PARCELA 04"))) << mensagens.ultimo().toStdString();
}

// The titles are stored but the file cannot take its name (a folder took
// that name while the run was going): the run says so, and the next start
// writes the very file the run made.
TEST_F(Geracao, AFileThatCouldNotTakeItsNameIsWrittenAtTheNextStart)
{
    PedidoDeGeracao p = pedido();
    p.serie = QStringLiteral("1S");
    GeracaoDeRemessa geracao(p);
    // The progress callback is used as a hook into the middle of the run: by then the destination
    // has been accepted as free, and the callback puts a folder there. The subfolder keeps that
    // folder from being empty, so the finished file cannot simply replace it. Repeated calls do no
    // harm, because mkpath accepts a path that already exists.
    geracao.progresso = [&](int, int, const QString&) {
        QDir().mkpath(p.caminho + QStringLiteral("/ocupado"));
    };
    const ResultadoDaGeracao r = geracao.executa();
    // The situation is still Concluida: once the titles are stored, a file that cannot take its
    // name is told in the message and does not undo them.
    ASSERT_EQ(r.situacao, Situacao::Concluida) << mensagens.ultimo().toStdString();
    EXPECT_EQ(titulos(QStringLiteral("CARNUMUNI = '01'")), 3);
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("Os títulos foram gravados, mas o arquivo de remessa ")
                                              + QDir::toNativeSeparators(p.caminho) + QStringLiteral(" não pôde ser gravado")))
        << mensagens.ultimo().toStdString();
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("Ele será gravado de novo quando o programa for aberto outra vez "
                                                           "nesta estação.")))
        << mensagens.ultimo().toStdString();

    // The folder has to go first, or the pending file would find its name taken again.
    ASSERT_TRUE(QDir(p.caminho).removeRecursively());
    // Stands in for the next program start, which finishes the files that earlier runs left
    // pending and returns a notice about them.
    const QStringList avisos = db::concluiArquivosPendentes();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("O arquivo de remessa ") + QDir::toNativeSeparators(p.caminho)
                                     + QStringLiteral(" de uma geração gravada e interrompida (")))
        << avisos[0].toStdString();
    // Same golden file as the undisturbed run of series 1S, so the delayed file must match it byte
    // for byte.
    comparaComGolden(le(p.caminho), QStringLiteral(MORVALINE_GOLDEN_BILLING "/geracao-341109.rem"));
    // A second pass finds nothing pending, so a file that was written late is not written or
    // announced again at later starts.
    EXPECT_TRUE(db::concluiArquivosPendentes().isEmpty());
}

TEST_F(Geracao, AFailureMidRunLeavesNoTitleNoCounterChangeAndNoFile)
{
    // The cases share one database, so each carries the SQL that causes the failure (preparo) and
    // the SQL that takes it away again (desfaz). motivo is the part of the error message that
    // tells this failure from the others.
    struct Caso {
        const char* nome;
        int conta;
        const char* preparo;
        const char* desfaz;
        const char* motivo;
    };
    // The failures come from different places: the database refusing an insert, a payer's number
    // of 15 digits that is too long for its field, and a blank third payer in each of the two
    // layouts. All must end in the same undone state, whatever had been done before the failure.
    const Caso casos[] = {
        {"the database refuses the third title", 2,
         "CREATE TRIGGER RECUSA_00013 FOR XOVDCAR BEFORE INSERT AS BEGIN IF (NEW.CARNUMMAT = '00013') THEN "
         "EXCEPTION RECUSA; END",
         "DROP TRIGGER RECUSA_00013", "O título do RGM 00013, parcela 04, não foi gravado"},
        {"a record that does not fit its 400 columns", 2,
         "UPDATE XOVDRES SET RESCPF = '123456789012345' WHERE RESNUMCOD = '00002'",
         "UPDATE XOVDRES SET RESCPF = '333.666.999-57' WHERE RESNUMCOD = '00002'", "número do pagador"},
        {"a third payer the family does not have (Bradesco)", 2, "UPDATE XOVDRES SET RESNOMTER = '' WHERE RESNUMCOD = '00002'",
         "UPDATE XOVDRES SET RESNOMTER = 'JOSÉ ANTÔNIO CONCEIÇÃO DE ASSUNÇÃO' WHERE RESNUMCOD = '00002'",
         "O título do RGM 00013, parcela 04"},
        {"a third payer the family does not have (Itaú)", 1, "UPDATE XOVDRES SET RESNOMTER = NULL WHERE RESNUMCOD = '00002'",
         "UPDATE XOVDRES SET RESNOMTER = 'JOSÉ ANTÔNIO CONCEIÇÃO DE ASSUNÇÃO' WHERE RESNUMCOD = '00002'",
         "campo nome do pagador (colunas 235-264): está em branco"},
    };
    // The first case's trigger raises this exception by name, so it has to exist before that
    // trigger is created.
    executa(QStringLiteral("CREATE EXCEPTION RECUSA 'recusado'"));
    QDir(pasta.caminho()).mkpath(QStringLiteral("Remessa"));
    for (const Caso& c : casos) {
        executa(QString::fromUtf8(c.preparo));
        // Written anew for each case: finding "anterior" afterwards shows that the failed run
        // neither replaced, emptied nor removed the older file, although it had leave to overwrite
        // it.
        pasta.escreve(QStringLiteral("Remessa/remessa.rem"), "anterior");
        // Cleared for each case, so that the count of one message below belongs to this run alone.
        mensagens.mostradas.clear();
        PedidoDeGeracao p = pedido(c.conta);
        p.sobrescrever = true;  // the user agreed to replace the older file
        const ResultadoDaGeracao r = GeracaoDeRemessa(p).executa();
        EXPECT_EQ(r.situacao, Situacao::Desfeita) << c.nome;
        EXPECT_EQ(titulos(), 0) << c.nome;
        // Account 2 starts at 15. A Bradesco run takes 16 for itself, so reading 15 here shows
        // that the counter went back together with the titles.
        EXPECT_EQ(valor(QStringLiteral("SELECT CTC_REMSEQ FROM XOVDCTC WHERE CTC_CHAVE = 2")).toInt(), 15) << c.nome;
        EXPECT_EQ(pasta.le(QStringLiteral("Remessa/remessa.rem")), QByteArray("anterior")) << c.nome;
        ASSERT_FALSE(mensagens.mostradas.isEmpty());
        const auto& m = mensagens.mostradas.last();
        EXPECT_EQ(m.titulo, QStringLiteral("Erro"));
        EXPECT_TRUE(m.texto.startsWith(QStringLiteral("A geração foi desfeita: nenhum título foi gravado, o contador de remessa "
                                                      "não mudou e o arquivo de remessa não foi gravado.")))
            << m.texto.toStdString();
        EXPECT_TRUE(m.texto.contains(QString::fromUtf8(c.motivo))) << m.texto.toStdString();
        EXPECT_EQ(mensagens.mostradas.size(), 1) << c.nome;  // the failure alone
        // Without this, the next case would still meet this failure and could stop for the wrong
        // reason.
        executa(QString::fromUtf8(c.desfaz));
    }
}

// Every file a bank reads holds only the bank's characters, plain ASCII in
// the same columns, whatever the school typed: its name, the series, the
// payers' names and addresses, in both layouts.
TEST_F(Geracao, EveryRemittanceHoldsOnlyTheBanksCharacters)
{
    // The doubled quote is SQL's way of writing one apostrophe. The apostrophe is plain ASCII and
    // must survive in the file, while the accented letters around it lose their accents.
    executa(QStringLiteral("UPDATE XOVDHEAD SET NOMEMP = 'COLÉGIO D''ÁVILA LTDA'"));
    // Characters outside ASCII that are not accented letters: the ordinal sign must come out as O
    // and the long dash as a hyphen. The curly quotes have to become something printable too, or
    // the check on each byte below fails.
    executa(QStringLiteral("UPDATE XOVDRES SET RESDESEND = 'RUA 1º DE MAIO – Nº 10', RESDESBAI = 'JARDIM “BELA V”' "
                           "WHERE RESNUMCOD = '00001'"));
    for (const int conta : {1, 2}) {
        // Titles left by the first account would make the second run skip those students as
        // already billed.
        executa(QStringLiteral("DELETE FROM XOVDCAR"));
        // An existing file would stop the run before it began, since the request does not ask to
        // overwrite.
        QFile::remove(pedido(conta).caminho);
        const ResultadoDaGeracao r = GeracaoDeRemessa(pedido(conta)).executa();
        ASSERT_EQ(r.situacao, Situacao::Concluida) << mensagens.ultimo().toStdString();
        const QByteArray arquivo = le(pedido(conta).caminho);
        ASSERT_FALSE(arquivo.isEmpty());
        for (const QByteArray& linha : arquivo.split('\n')) {
            if (linha.isEmpty())
                continue;
            // Splitting at the line feed leaves 400 columns and the one line-end byte before it,
            // which chopped(1) drops below. A character that took two bytes would show here as a
            // longer line.
            EXPECT_EQ(linha.size(), 401) << conta;
            // Accepts 0x20 to 0x7E. A byte of 0x80 or more fails whether char is signed or not: as
            // a negative number it is below 0x20, as a positive one it is above 0x7E.
            for (const char c : linha.chopped(1))
                EXPECT_TRUE(c >= 0x20 && c < 0x7f) << conta << ": " << linha.constData();
        }
        EXPECT_TRUE(arquivo.contains("COLEGIO D'AVILA LTDA")) << arquivo.constData();
        // The first 30 characters of the payer's name once the accents are gone. The Itaú field
        // has exactly that width (columns 235-264), so "ASSUNCAO" is cut to "ASSU".
        EXPECT_TRUE(arquivo.contains("JOSE ANTONIO CONCEICAO DE ASSU")) << arquivo.constData();
        // The address is required only in the Itaú file; for account 2 the condition holds
        // whatever the file says.
        EXPECT_TRUE(arquivo.contains("RUA 1O DE MAIO - NO 10") || conta == 2) << arquivo.constData();
    }
}

TEST_F(Geracao, ABradescoRunTakesTheNextNumberOfTheAccount)
{
    const ResultadoDaGeracao r = GeracaoDeRemessa(pedido(2)).executa();
    ASSERT_EQ(r.situacao, Situacao::Concluida) << mensagens.ultimo().toStdString();
    // CTC_REMSEQ keeps the last number used: it was 15, so this run takes 15 + 1 = 16 and stores
    // 16 back.
    EXPECT_EQ(r.numeroDaRemessa, 16);
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_REMSEQ FROM XOVDCTC WHERE CTC_CHAVE = 2")).toInt(), 16);
    // mid() counts from zero, so this reads columns 111 to 117 of the first record, where 16
    // stands padded with zeros to seven digits.
    EXPECT_EQ(le(pedido(2).caminho).mid(110, 7), QByteArray("0000016"));
}

TEST_F(Geracao, Edition10WritesTheParcelRangeEachWithItsOwnNumber)
{
    // Parcel 05 is already there, so the range 03 to 05 can add only two titles and has to name
    // the third as skipped.
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR) "
                           "VALUES ('01', '2026', '00013', 'P', '05', 100)"));
    PedidoDeGeracao p = pedido();
    p.tipoEscola = 10;
    p.serie = QStringLiteral("1S");
    p.turma = QStringLiteral("B");
    p.gerarRemessa = false;
    p.parcela = QStringLiteral("03");
    p.parcelaFinal = QStringLiteral("05");
    // The month belongs to the first parcel and moves on with each following one: parcel 03 falls
    // due on 10 March, parcel 04 on 10 April.
    p.mes = 3;
    const ResultadoDaGeracao r = GeracaoDeRemessa(p).executa();
    ASSERT_EQ(r.situacao, Situacao::Concluida);
    EXPECT_EQ(r.titulos, 2);
    EXPECT_EQ(coluna(QStringLiteral("CARDATVEN"), QStringLiteral("00013"), QStringLiteral("03")), QStringLiteral("2026-03-10"));
    EXPECT_EQ(coluna(QStringLiteral("CARDATVEN"), QStringLiteral("00013"), QStringLiteral("04")), QStringLiteral("2026-04-10"));
    // Kind 4 for Itaú: RGM characters 2-5, parcel, two year digits.
    EXPECT_EQ(coluna(QStringLiteral("CARNOSSO"), QStringLiteral("00013"), QStringLiteral("03")), QStringLiteral("00130326"));
    // RGM 00013 gives 0013, then parcel 04 and year 26: 0013 04 26.
    EXPECT_EQ(coluna(QStringLiteral("CARNOSSO"), QStringLiteral("00013"), QStringLiteral("04")), QStringLiteral("00130426"));
    EXPECT_EQ(titulos(QStringLiteral("CARNUMMAT = '00013' AND CARNUMPAR = '05'")), 1);
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("RGM: 00013 - parcela 05"))) << mensagens.ultimo().toStdString();
}

// Edition 10's Itaú number keeps RGM characters 2 to 5: RGMs 99998 and
// 19998 form the same number. It is the bank's once, open or settled: the
// run is refused naming the title that holds it (not told as another
// workstation's), and writes nothing; once that title is paid the number
// is still its own.
TEST_F(Geracao, Edition10RefusesANumberAnotherTitleHoldsNamingIt)
{
    // Both students go into class A of series 2S, so that one run without an RGM takes them
    // together.
    for (const char* rgm : {"19998", "99998"}) {
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES, ALUDATVEN, ALUTIPMAT) "
                               "VALUES ('01', ?, '00001', 'ALUNO', 'P', 10, 'N')"),
                {QString::fromLatin1(rgm)});
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, HISTIPPER, "
                               "HISTIPMAT, HIS_ARQ_REM) VALUES ('01', ?, ?, '2S', 'A', ?, 'M', 'N', 'S')"),
                {ano_, QString::fromLatin1(rgm), QString::fromLatin1(rgm).left(2)});
    }
    // Clears the messages before each run, so ultimo() speaks of the latest one. An empty RGM
    // bills the whole class.
    const auto rodada = [&](const char* rgm) {
        PedidoDeGeracao p = pedido();
        p.tipoEscola = 10;
        p.serie = QStringLiteral("2S");
        p.turma = QStringLiteral("A");
        p.rgm = QString::fromLatin1(rgm);
        p.gerarRemessa = false;
        mensagens.mostradas.clear();
        return GeracaoDeRemessa(p).executa();
    };
    // Both students in one run: each forms 9998 04 26. The clash is between two titles of the same
    // run, and undoing it removes the first as well, hence no title for either RGM.
    ASSERT_EQ(rodada("").situacao, Situacao::Desfeita);
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("99980426"))) << mensagens.ultimo().toStdString();
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("RGM 19998"))) << mensagens.ultimo().toStdString();
    EXPECT_FALSE(mensagens.ultimo().contains(QStringLiteral("estação"))) << mensagens.ultimo().toStdString();
    EXPECT_EQ(titulos(QStringLiteral("CARNUMMAT IN ('19998', '99998')")), 0);

    // Alone, 19998 gets the number without trouble, which shows that the refusal above came from
    // the pair.
    ASSERT_EQ(rodada("19998").situacao, Situacao::Concluida) << mensagens.ultimo().toStdString();
    // Marks the title as paid, so the next run shows that a settled title still holds its number.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = '2026-04-08', CARVALPAG = CARVALCAR WHERE CARNUMMAT = '19998'"));
    EXPECT_EQ(rodada("99998").situacao, Situacao::Desfeita);
    EXPECT_TRUE(mensagens.ultimo().contains(QStringLiteral("RGM 19998"))) << mensagens.ultimo().toStdString();
    EXPECT_EQ(titulos(QStringLiteral("CARNUMMAT = '99998'")), 0);
}

TEST_F(Geracao, PreparationFailuresStopBeforeAnything)
{
    PedidoDeGeracao p = pedido();
    p.serie = QStringLiteral("9X");
    EXPECT_EQ(GeracaoDeRemessa(p).executa().situacao, Situacao::NaoIniciada);
    // The list is compared whole, so the texts, their number and their order are all fixed: the
    // explanation first, then the short name that goes with it.
    EXPECT_EQ(mensagens.textos(), (QStringList{QStringLiteral("Nenhum aluno encontrado."), QStringLiteral("AbreHisAluResCla")}));

    mensagens.mostradas.clear();
    p = pedido();
    p.ano = QStringLiteral("2031");
    EXPECT_EQ(GeracaoDeRemessa(p).executa().situacao, Situacao::NaoIniciada);
    EXPECT_EQ(mensagens.textos(), (QStringList{QStringLiteral("Nenhum parâmetro encontrado."), QStringLiteral("par")}));

    mensagens.mostradas.clear();
    p = pedido();
    // The folder is checked before any title is written or number taken; the run does not create
    // it.
    p.caminho = pasta.arquivo(QStringLiteral("nao-existe/remessa.rem"));
    EXPECT_EQ(GeracaoDeRemessa(p).executa().situacao, Situacao::NaoIniciada);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("A pasta do arquivo de remessa indicado não existe."));
    EXPECT_EQ(titulos(), 0);
    // Account 1 still stands at 4 after the three runs above, so a run that never starts uses up
    // no number.
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_REMSEQ FROM XOVDCTC WHERE CTC_CHAVE = 1")).toInt(), 4);

    // An existing file: the run asks nothing itself and says so in its
    // result, for the window to ask before any unit of work begins.
    mensagens.mostradas.clear();
    // Unlike the failure test, sobrescrever keeps the value pedido() gives it. That makes the
    // older file a reason to stop, reported through arquivoExistente with no message at all.
    p = pedido(2);
    pasta.escreve(QStringLiteral("Remessa/remessa.rem"), "anterior");
    const ResultadoDaGeracao existente = GeracaoDeRemessa(p).executa();
    EXPECT_EQ(existente.situacao, Situacao::NaoIniciada);
    EXPECT_TRUE(existente.arquivoExistente);
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    EXPECT_EQ(pasta.le(QStringLiteral("Remessa/remessa.rem")), QByteArray("anterior"));
    EXPECT_EQ(titulos(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_REMSEQ FROM XOVDCTC WHERE CTC_CHAVE = 2")).toInt(), 15);
}

// A read of the run that the database refuses is told once, with the
// database's reason, and nothing is written.
struct LeituraRecusada {
    const char* quebra;     // what makes the read fail
    const char* causa;      // named by the database's reason
    const char* esperado;   // the start of the one message
};
// googletest finds this overload through the argument's type and uses it to print the parameter;
// without it, the struct would be shown as raw bytes.
void PrintTo(const LeituraRecusada& c, std::ostream* os) { *os << c.causa; }

// Geracao already derives from a googletest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second ::testing::Test base.
class LeituraDaGeracao : public Geracao, public ::testing::WithParamInterface<LeituraRecusada> {};

TEST_P(LeituraDaGeracao, ADatabaseFailureIsOneMessageWithItsCause)
{
    executa(QLatin1String(GetParam().quebra));
    const ResultadoDaGeracao r = GeracaoDeRemessa(pedido()).executa();
    // Only the CTC case tells of an undone run; the other reads fail with their own message and no
    // word of undoing. The shared check therefore accepts any outcome but Concluida.
    EXPECT_NE(r.situacao, Situacao::Concluida);
    ASSERT_EQ(mensagens.mostradas.size(), 1) << mensagens.textos().join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_EQ(mensagens.mostradas.first().icone, ui::Icone::Erro);
    EXPECT_TRUE(mensagens.ultimo().startsWith(QString::fromUtf8(GetParam().esperado))) << mensagens.ultimo().toStdString();
    EXPECT_TRUE(mensagens.ultimo().contains(QLatin1String(GetParam().causa))) << mensagens.ultimo().toStdString();
    EXPECT_EQ(titulos(), 0);
    EXPECT_FALSE(QFile::exists(pedido().caminho));
}

// causa serves twice: as text the message must contain and as the name of the test. googletest
// needs those names to be unique and made of letters, digits and underscores, which a new case
// must respect.
INSTANTIATE_TEST_SUITE_P(
    Leituras, LeituraDaGeracao,
    ::testing::Values(LeituraRecusada{"ALTER TABLE TRAILLER DROP CODREG", "CODREG", "Erro ao abrir TRAILLER.\nErro do banco de dados: "},
                      LeituraRecusada{"DROP TABLE XOVDPAR", "XOVDPAR", "Erro ao abrir PARÂMETROS.\nErro do banco de dados: "},
                      LeituraRecusada{"ALTER TABLE XOVDCLA DROP CLADESESER", "CLADESESER",
                                      "Erro ao abrir ALUNOS.\nErro do banco de dados: "},
                      LeituraRecusada{"ALTER TABLE XOVDCTC DROP CTC_BANDESCR", "CTC_BANDESCR",
                                      "A geração foi desfeita: nenhum título foi gravado, o contador de remessa não mudou e "
                                      "o arquivo de remessa não foi gravado.\n\nErro ao abrir CTC.\nErro do banco de dados: "}),
    [](const auto& info) { return std::string(info.param.causa); });

// Another workstation changes the account's row after the run began (an
// autonomous transaction of a test trigger commits it just before the run's
// own change): the run is told it was a conflict, and nothing is written.
TEST_F(Geracao, AConflictOnTheAccountIsToldAsOneAndWritesNothing)
{
    // The inner UPDATE fires this same trigger again. The session variable is set before it, so
    // the second pass does nothing and the recursion ends there. Setting CTC_NOMEC to itself
    // changes no data but still commits a new version of the row, and that is what the run's own
    // update collides with.
    executa(QStringLiteral(
        "CREATE TRIGGER OUTRA_ESTACAO FOR XOVDCTC BEFORE UPDATE AS BEGIN "
        "IF (RDB$GET_CONTEXT('USER_SESSION', 'OUTRA_ESTACAO') IS NULL) THEN BEGIN "
        "RDB$SET_CONTEXT('USER_SESSION', 'OUTRA_ESTACAO', '1'); "
        "IN AUTONOMOUS TRANSACTION DO UPDATE XOVDCTC SET CTC_NOMEC = CTC_NOMEC WHERE CTC_CHAVE = OLD.CTC_CHAVE; END END"));
    const ResultadoDaGeracao r = GeracaoDeRemessa(pedido(2)).executa();
    EXPECT_EQ(r.situacao, Situacao::Desfeita);
    ASSERT_EQ(mensagens.mostradas.size(), 1) << mensagens.textos().join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(mensagens.ultimo().contains(
        QStringLiteral("Não foi possível tomar o número da remessa da conta 2: Outra estação alterou os mesmos dados ao mesmo "
                       "tempo; nada foi gravado. Carregue os dados de novo e tente outra vez.")))
        << mensagens.ultimo().toStdString();
    EXPECT_EQ(titulos(), 0);
    // The inner update left the number alone and the run's own change was undone, so the counter
    // still reads 15.
    EXPECT_EQ(valor(QStringLiteral("SELECT CTC_REMSEQ FROM XOVDCTC WHERE CTC_CHAVE = 2")).toInt(), 15);
    EXPECT_FALSE(QFile::exists(pedido(2).caminho));
}

TEST(ValidaCampos, ChecksAndRewritesTheBoxes)
{
    // dia and rgm are the values expected after rewriting. They are compared only when the boxes
    // are accepted, so refused cases leave them empty.
    struct Caso {
        const char* nome;
        CamposDaGeracao campos;
        const char* mensagem;  // empty when accepted
        const char* foco;
        const char* dia;
        const char* rgm;
    };
    // The values are given by position and must follow the field order of CamposDaGeracao. The
    // series is left empty while the class is "A", which lets the loop below check that a class
    // without a series is cleared.
    auto c = [](const char* dia, const char* mes, const char* parcela, const char* rgm = "", const char* tipo = "P",
                int ano = 2026, int edicao = 0, const char* final = "00") {
        return CamposDaGeracao{QString::fromUtf8(dia), QString::fromUtf8(mes), QString::fromUtf8(parcela),
                               QString::fromUtf8(final), QString::fromUtf8(rgm), QString(), QStringLiteral("A"),
                               QString::fromUtf8(tipo), ano, edicao};
    };
    // A day from 1 to 31 that the month lacks is walked down to its last day, not refused: 31/04
    // becomes 30, and 30/02 becomes 28 in 2026 but 29 in 2028. Day 32 is refused in any month.
    // Parcel 99 is refused for type P and accepted for M. The final parcel is judged in the
    // edition 10 cases; the others pass with "00".
    const Caso casos[] = {
        {"parcel 99 of a monthly fee", c("10", "04", "99"), "Parcela inválida para mensalidade.", "", "", ""},
        {"parcel 99 of an enrolment", c("10", "04", "99", "", "M"), "", "", "10", ""},
        {"day not a number", c("1x", "04", "04"), "Dia inválido.", "cbDia", "", ""},
        {"day 32", c("32", "04", "04"), "Dia inválido.", "cbDia", "", ""},
        {"month 13", c("10", "13", "04"), "Mês inválido.", "cbMes", "", ""},
        {"parcel not a number", c("10", "04", "a"), "Parcela inválida.", "cbParcela", "", ""},
        {"31 April", c("31", "04", "04"), "", "", "30", ""},
        {"30 February", c("30", "02", "02"), "", "", "28", ""},
        {"30 February of a leap year", c("30", "02", "02", "", "P", 2028), "", "", "29", ""},
        {"RGM as five digits", c("5", "04", "04", "12"), "", "", "05", "00012"},
        {"RGM with letters", c("10", "04", "04", "1a"), "RGM inválido.", "eRGM", "", ""},
        {"edition 10, parcel 0", c("10", "04", "04", "", "P", 2026, 10, "00"), "parcela não pode ser zero", "", "", ""},
        {"edition 10, final below", c("10", "04", "04", "", "P", 2026, 10, "03"), "Parcela final não pode ser menor", "", "",
         ""},
        {"edition 10, final 99", c("10", "04", "04", "", "P", 2026, 10, "99"), "Parcela final inválida.", "cbparfim", "", ""},
    };
    for (const Caso& k : casos) {
        // ValidaCampos rewrites the boxes in place, so it works on a copy and leaves the table of
        // cases as written.
        CamposDaGeracao campos = k.campos;
        const ResultadoDaValidacao r = ValidaCampos(campos);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(k.mensagem)) << k.nome;
        // ok and mensagem must agree: an accepted form has no message, and a refused one always
        // says why.
        EXPECT_EQ(r.ok, r.mensagem.isEmpty()) << k.nome;
        EXPECT_EQ(r.foco, QString::fromUtf8(k.foco)) << k.nome;
        if (r.ok) {
            EXPECT_EQ(campos.dia, QString::fromUtf8(k.dia)) << k.nome;
            EXPECT_EQ(campos.rgm, QString::fromUtf8(k.rgm)) << k.nome;
            EXPECT_EQ(campos.parcela.size(), 2) << k.nome;
            EXPECT_TRUE(campos.turma.isEmpty()) << k.nome;  // no series
        }
    }
}

TEST(CaminhoComSerie, TheSeriesFollowsTheFirstSixCharacters)
{
    EXPECT_EQ(caminhoComSerie(QStringLiteral("/e/Remessa/260315.rem"), QStringLiteral("1S")), QStringLiteral("/e/Remessa/2603151S.rem"));
    EXPECT_EQ(caminhoComSerie(QStringLiteral("/e/Remessa/2603151S.rem"), QStringLiteral("2S")), QStringLiteral("/e/Remessa/2603152S.rem"));
    // Whatever follows the sixth character of the name is replaced, not pushed along: CBR150301
    // keeps CBR150 only if the series were appended there, so the expected CBR1501S shows which
    // characters survive.
    EXPECT_EQ(caminhoComSerie(QStringLiteral("/e/Remessa/CBR150301.rem"), QStringLiteral("1S")), QStringLiteral("/e/Remessa/CBR1501S.rem"));
    EXPECT_EQ(caminhoComSerie(QStringLiteral("/e/Remessa/260315.rem"), QStringLiteral(" ")), QStringLiteral("/e/Remessa/260315.rem"));
    // The name without its extension has fewer than six characters, so the path stays as it is.
    // The dot in the folder name must not be taken for the start of the extension.
    EXPECT_EQ(caminhoComSerie(QStringLiteral("/e/a.b/rem.x.rem"), QStringLiteral("1S")), QStringLiteral("/e/a.b/rem.x.rem"));
}

TEST_F(Geracao, ThePlanRowsOfAStudentsParcel)
{
    // These three rows each differ from the one wanted, by student and parcel, by unit or by year.
    // The odd values 1 and 2 would show at once which filter let a row through.
    executa(QStringLiteral("INSERT INTO XOVDPLAN (PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR, PLANVALCAR, PLANPERDES, "
                           "PLANDATVEN, PLANTIPPAG) VALUES ('01', '2026', '00012', '05', 500, 0, '2026-05-07', 'P')"));
    executa(QStringLiteral("INSERT INTO XOVDPLAN (PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR, PLANVALCAR) "
                           "VALUES ('02', '2026', '00011', '04', 1)"));
    executa(QStringLiteral("INSERT INTO XOVDPLAN (PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR, PLANVALCAR) "
                           "VALUES ('01', '2025', '00011', '04', 2)"));
    bool ok = false;
    const QList<LinhaDePlano> plano = lePlano(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("00011"),
                                              QStringLiteral("04"), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(plano.size(), 1);  // whatever its type, only this unit's year
    // Both fields are held in hundredths: 90000 is 900,00 and 1000 is 10,00 %.
    EXPECT_EQ(plano[0].PLANVALCAR, Dinheiro::deCentavos(90000));
    EXPECT_EQ(plano[0].PLANPERDES, Dinheiro::deCentavos(1000));
    EXPECT_EQ(plano[0].PLANTIPPAG, QStringLiteral("M"));
    // 00011 has a plan for parcel 04 but none for 05, and the 05 row of 00012 must not be returned
    // in its place.
    EXPECT_TRUE(lePlano(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("00011"), QStringLiteral("05"), &ok).isEmpty());
    const auto outro = lePlano(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("00012"), QStringLiteral("05"), &ok);
    ASSERT_EQ(outro.size(), 1);
    EXPECT_EQ(outro[0].PLANDATVEN, QDate(2026, 5, 7));

    // The same reading for a whole parcel, grouped by RGM. 00012 is absent because its row is for
    // parcel 05, and the rows of unit 02 and year 2025 stay out as before.
    const auto porAluno = lePlanosDaParcela(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("04"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(porAluno.keys(), QList<QString>{QStringLiteral("00011")});
}

// Starts from the plain test database, without the small school of the tests above; the test fills
// it with the demo data itself.
class BancoDeDemonstracao : public BancoDeTeste {
protected:
    GravadorDeMensagens mensagens;
};

TEST_F(BancoDeDemonstracao, GeneratesAParcelOfASeriesWithItsItauFile)
{
    QString erro;
    ASSERT_TRUE(db::preencheDemo(nullptr, &erro)) << erro.toStdString();
    bool ok = false;
    const QList<HeaderDeRemessa> headers = leHeadersDeRemessa(&ok);
    ASSERT_EQ(headers.size(), 2);  // the Itaú account, then the Bradesco one
    ASSERT_EQ(headers[0].CODBAN, QStringLiteral("341"));
    PedidoDeGeracao p;
    p.unidade = QStringLiteral("01");
    // The demo data is used with the current year, so no date is fixed here: a year without
    // parameters would stop the run before it started.
    p.ano = QString::number(QDate::currentDate().year());
    p.dia = 10;
    p.mes = 3;
    p.parcela = QStringLiteral("03");
    p.tipo = QStringLiteral("P");
    p.serie = QStringLiteral("1S");
    p.caminho = pasta.arquivo(QStringLiteral("demo.rem"));
    p.header = headers[0];
    // Read by the key the header carries, so that the header and the account in the request
    // describe the same account.
    p.conta = leContaDeRemessa(headers[0].CHAVE_CTC, &ok);
    const ResultadoDaGeracao r = GeracaoDeRemessa(p).executa();
    ASSERT_EQ(r.situacao, Situacao::Concluida) << mensagens.ultimo().toStdString();
    EXPECT_EQ(r.titulos, 3);
    // The series is reached by joining the title to the student's XOVDHIS row of the same unit and
    // year. The filters on type, parcel and year keep other titles out of the count.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR JOIN XOVDHIS ON HISNUMUNI = CARNUMUNI "
                                   "AND HISANOLET = CARANOLET AND HISNUMMAT = CARNUMMAT WHERE CARNUMUNI = '01' "
                                   "AND CARTIPPAG = 'P' AND CARNUMPAR = '03' AND CARANOLET = ? AND HISNUMSER = '1S'"),
                    {p.ano}),
              3);
    EXPECT_EQ(le(p.caminho).size(), 5 * 402);
}
