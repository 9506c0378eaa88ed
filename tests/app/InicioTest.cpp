/*
 * Starts the program in a temporary folder with a test database and checks what it says and does
 * on opening: whether it ends or goes on, which messages it shows, which pending files it writes
 * or refuses, and how it fills the year box. Tests on the fixture first prepare files, rows or
 * environment and then call principal(), since what the start reads has to be there by then.
 * Messages are recorded instead of shown, and a start that has several things to tell puts them in
 * one message. The last test exercises the single-instance object by itself.
 */
#include "ShellFixture.h"

#include "app/Acesso.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "db/Recibo.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/ui/InstanciaUnica.h"
#include "platform/ui/Tela.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <QTemporaryDir>
#include <QDateTime>
#include <QFileInfo>
#include <QMap>

using InicioTest = ShellTest;

TEST_F(InicioTest, MissingCaminhoEndsTheProgramWithItsMessage)
{
    // The file that tells the program where its database is. It must go before the first
    // principal() call, which would otherwise find it.
    QFile::remove(pasta.arquivo(QStringLiteral("caminho.txt")));
    EXPECT_TRUE(principal()->terminacaoPedida());
    // Exactly one message: the start stops at the first failure and does not go on to report a
    // failed connection as well.
    ASSERT_EQ(mensagens->mostradas.size(), 1);
    EXPECT_EQ(mensagens->mostradas[0].titulo, QStringLiteral("Erro de Sistema"));
    EXPECT_EQ(mensagens->mostradas[0].texto, QStringLiteral("Banco de dados não encontrado.\nO programa será fechado."));
    EXPECT_EQ(mensagens->mostradas[0].icone, ui::Icone::Erro);
}

TEST_F(InicioTest, UnopenableDatabaseEndsTheProgramWithItsMessage)
{
    // The path names a database that was never created, so caminho.txt is read well and the
    // connection is what fails.
    pasta.escreve(QStringLiteral("caminho.txt"), pasta.arquivo(QStringLiteral("outro.fdb")).toUtf8());
    EXPECT_TRUE(principal()->terminacaoPedida());
    ASSERT_EQ(mensagens->mostradas.size(), 1);
    // The database's reason follows the fixed text.
    EXPECT_TRUE(mensagens->ultimo().startsWith(QStringLiteral("Impossível conectar ao Banco de Dados.\nO programa será fechado.\n\n")
                                               + pasta.arquivo(QStringLiteral("outro.fdb")) + QStringLiteral(": ")))
        << mensagens->ultimo().toStdString();
}

TEST_F(InicioTest, ASettingsFileWithALineNotUnderstoodIsSaidAtStart)
{
    // The second line has no equals sign. A line like that is reported by its number, and the
    // start goes on, unlike the two database failures above.
    pasta.escreve(QStringLiteral("morvaline.conf"), "FIRMAS_RECIBO=A;B\nLINHA QUEBRADA\n");
    EXPECT_FALSE(principal()->terminacaoPedida());
    ASSERT_EQ(mensagens->mostradas.size(), 1);
    EXPECT_TRUE(mensagens->ultimo().contains(QStringLiteral("linha 2"))) << mensagens->ultimo().toStdString();
}

// A run of this workstation stored its titles and receipt and stopped
// before its file took its name: the start writes the file and says so.
TEST_F(InicioTest, AStoredRunsFileThatNeverTookItsNameIsWrittenAtStart)
{
    ASSERT_TRUE(QDir(pasta.caminho()).mkpath(QStringLiteral("Remessa")));
    const QString caminho = pasta.arquivo(QStringLiteral("Remessa/remessa.rem"));
    // 402 bytes ending in CR LF. The file is later read without text mode, so a changed line
    // ending would show in the comparison.
    const QByteArray conteudo = QByteArray(400, 'X') + "\r\n";
    {
        // The block ends the unit of work before the program starts, so the receipt is already
        // committed when the start looks for it.
        db::UnidadeDeTrabalho trabalho;
        const db::ArquivoDoRecibo arquivo{caminho, conteudo};
        QString erro;
        // An empty id means that the receipt was not stored, and then erro holds the reason.
        ASSERT_FALSE(db::gravaRecibo(&arquivo, &erro).isEmpty()) << erro.toStdString();
        ASSERT_TRUE(trabalho.commit()) << trabalho.erro().toStdString();
    }
    EXPECT_FALSE(principal()->terminacaoPedida());
    ASSERT_EQ(mensagens->mostradas.size(), 1);
    EXPECT_EQ(mensagens->mostradas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_TRUE(mensagens->ultimo().startsWith(QStringLiteral("O arquivo de remessa ") + QDir::toNativeSeparators(caminho)
                                               + QStringLiteral(" de uma geração gravada e interrompida (")))
        << mensagens->ultimo().toStdString();
    // The message alone is not enough: the file must now exist under its final name with the
    // stored bytes.
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), conteudo);
}

// Receipt rows written by anyone who can write the table (or hand the
// import a file): a receipt puts back only a run's own file, a plain name
// new in its kind's folder; anything else writes nothing and is told.
TEST_F(InicioTest, AReceiptWritesOnlyANewFileInItsKindsFolder)
{
    // A folder outside the program's own, as the target of the first case.
    QTemporaryDir fora;
    ASSERT_TRUE(fora.isValid());
    QDir trabalho(pasta.caminho());
    ASSERT_TRUE(trabalho.mkpath(QStringLiteral("Remessa")) && trabalho.mkpath(QStringLiteral("REMESSA")));
    const QString remessa = pasta.arquivo(QStringLiteral("Remessa"));
    // A file with other contents, to show that a receipt does not replace what is already there.
    pasta.escreve(QStringLiteral("Remessa/existente.rem"), "DO BANCO");
    // The link's target does not exist. A check that follows links would take the name for free,
    // and writing to it would create the file at the other end; that is why the case watches the
    // target and not the link.
    ASSERT_TRUE(QFile::link(pasta.arquivo(QStringLiteral("alvo-do-atalho")), remessa + QStringLiteral("/atalho.rem")));
    // One receipt that must be refused: the kind and path stored in its row, and the file that
    // would change if it were written.
    struct Caso {
        const char* nome;
        QString tipo;
        QString caminho;
        QString alvo;  // what must stay as it was (absent, or the bytes it had)
    };
    // Each case breaks one condition, so a refusal can be traced to it: the place, the way up, an
    // existing name, a link, a folder that belongs to another kind, the working folder, an unknown
    // kind and a name starting with a dot.
    const Caso casos[] = {
        {"outside every folder", QStringLiteral("REMESSA"), fora.filePath(QStringLiteral("alvo.txt")),
         fora.filePath(QStringLiteral("alvo.txt"))},
        {"up from the folder", QStringLiteral("REMESSA"), remessa + QStringLiteral("/../alvo.txt"),
         pasta.arquivo(QStringLiteral("alvo.txt"))},
        {"over an existing file", QStringLiteral("REMESSA"), remessa + QStringLiteral("/existente.rem"),
         remessa + QStringLiteral("/existente.rem")},
        {"through a link", QStringLiteral("REMESSA"), remessa + QStringLiteral("/atalho.rem"),
         pasta.arquivo(QStringLiteral("alvo-do-atalho"))},
        {"another kind's folder", QStringLiteral("REMESSA_BANCO_DO_BRASIL"), remessa + QStringLiteral("/bb.rem"),
         remessa + QStringLiteral("/bb.rem")},
        {"the working folder", QStringLiteral("REMESSA"), pasta.arquivo(QStringLiteral("morvaline.conf")),
         pasta.arquivo(QStringLiteral("morvaline.conf"))},
        {"a kind the program does not know", QStringLiteral("SCRIPT"), remessa + QStringLiteral("/novo.sh"),
         remessa + QStringLiteral("/novo.sh")},
        {"a hidden name", QStringLiteral("REMESSA"), remessa + QStringLiteral("/.profile"),
         remessa + QStringLiteral("/.profile")},
    };
    // Bytes of each target before the start; an absent file is kept as an empty array.
    QMap<QString, QByteArray> antes;
    for (const Caso& caso : casos) {
        QFile alvo(caso.alvo);
        antes[caso.alvo] = alvo.open(QIODevice::ReadOnly) ? alvo.readAll() : QByteArray();
        // Inserted straight into the table, since gravaRecibo takes no kind or station. The rows
        // carry this workstation's name, so the start treats them as its own pending files.
        executa(QStringLiteral("INSERT INTO MORVALINE_RECIBO (ID, ESTACAO, GRAVADO, CAMINHO, CONTEUDO, TIPO) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(caso.nome), db::estacaoDoRecibo(), QDateTime::currentDateTime(), caso.caminho,
                 QByteArray("echo plantado\n"), caso.tipo});
    }
    // Refused receipts do not stop the program from opening.
    EXPECT_FALSE(principal()->terminacaoPedida());
    ASSERT_EQ(mensagens->mostradas.size(), 1);
    const QString texto = mensagens->ultimo();
    for (const Caso& caso : casos) {
        EXPECT_TRUE(texto.contains(QStringLiteral("O arquivo de remessa ") + QDir::toNativeSeparators(caso.caminho)
                                   + QStringLiteral(" de uma geração gravada e interrompida (")))
            << caso.nome << ": " << texto.toStdString();
        QFile alvo(caso.alvo);
        EXPECT_EQ(alvo.open(QIODevice::ReadOnly) ? alvo.readAll() : QByteArray(), antes[caso.alvo]) << caso.nome;
        // The comparison above cannot tell an absent file from an empty one, as both give no
        // bytes. This catches a target that was created with nothing in it.
        EXPECT_FALSE(QFileInfo(caso.alvo).exists() && antes[caso.alvo].isEmpty()) << caso.nome;
    }
    EXPECT_FALSE(texto.contains(QStringLiteral("foi gravado agora"))) << texto.toStdString();
    // Each refused, in this start's words: not written, or not written by
    // this start when a start with another folder of the kind may write it.
    EXPECT_EQ(texto.count(QStringLiteral("não foi gravado: "))
                  + texto.count(QStringLiteral("não é gravado por esta abertura do programa: ")),
              int(std::size(casos)))
        << texto.toStdString();
    // The refused files stay in their receipts, for the set age.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_RECIBO WHERE CAMINHO IS NOT NULL")), int(std::size(casos)));
}

// A file no workstation wrote back goes, bytes and all, once it is older
// than the set age, whichever workstation's it was; the start says so.
TEST_F(InicioTest, AReceiptsFileOlderThanTheSetAgeIsDropped)
{
    // Sets the age to 7 days for this start; the receipts below are 8 and 6 days old, one on each
    // side of the limit.
    qputenv("MORVALINE_DIAS_DOS_ARQUIVOS_PENDENTES", "7");
    ASSERT_TRUE(QDir(pasta.caminho()).mkpath(QStringLiteral("Remessa")));
    const QString velho = pasta.arquivo(QStringLiteral("Remessa/velho.rem"));
    const QString novo = pasta.arquivo(QStringLiteral("Remessa/novo.rem"));
    // Inserts a receipt with a chosen age and workstation. The contents are 402 bytes, so that the
    // size can be checked afterwards.
    const auto recibo = [&](const QString& id, const QString& estacao, int dias, const QString& caminho) {
        executa(QStringLiteral("INSERT INTO MORVALINE_RECIBO (ID, ESTACAO, GRAVADO, CAMINHO, CONTEUDO, TIPO) "
                               "VALUES (?, ?, ?, ?, ?, 'REMESSA')"),
                {id, estacao, QDateTime::currentDateTime().addDays(-dias), caminho, QByteArray(402, 'X')});
    };
    recibo(QStringLiteral("A"), QStringLiteral("ESTACAO-QUE-NAO-VOLTOU"), 8, velho);
    recibo(QStringLiteral("B"), QStringLiteral("ESTACAO-QUE-NAO-VOLTOU"), 6, novo);
    EXPECT_FALSE(principal()->terminacaoPedida());
    // The environment belongs to the whole process. It is cleared before the first ASSERT, which
    // could leave the test early, because the next test expects the standard 30 days.
    qunsetenv("MORVALINE_DIAS_DOS_ARQUIVOS_PENDENTES");
    ASSERT_EQ(mensagens->mostradas.size(), 1);
    EXPECT_TRUE(mensagens->ultimo().startsWith(QStringLiteral("O arquivo de remessa ") + QDir::toNativeSeparators(velho)
                                               + QStringLiteral(" de uma geração gravada e interrompida na estação "
                                                                "ESTACAO-QUE-NAO-VOLTOU (")))
        << mensagens->ultimo().toStdString();
    // The message starts with the old file and ends with its disposal, so the newer receipt is not
    // mentioned in between as dropped.
    EXPECT_TRUE(mensagens->ultimo().endsWith(QStringLiteral("nunca foi gravado e foi descartado: passou de 7 dias.")))
        << mensagens->ultimo().toStdString();
    // Disposal empties the path and the contents but keeps the row, so the record that the run
    // took place stays.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_RECIBO WHERE ID = 'A' AND CONTEUDO IS NULL AND CAMINHO IS NULL"))
                  .toInt(),
              1);
    // The receipt of 6 days keeps all its bytes.
    EXPECT_EQ(valor(QStringLiteral("SELECT OCTET_LENGTH(CONTEUDO) FROM MORVALINE_RECIBO WHERE ID = 'B'")).toInt(), 402);
    // The folder exists, so the file is missing because the start dropped it and not for want of a
    // place to write it.
    EXPECT_FALSE(QFile::exists(velho));
}

// A run that named a file of 4,000 characters: no start can ever write it
// under that name, and neither the start nor the list after the login says
// it will be.
TEST_F(InicioTest, AFileNameTheSystemCannotHoldIsToldAsNeverWrittenUnderIt)
{
    ASSERT_TRUE(QDir(pasta.caminho()).mkpath(QStringLiteral("Remessa")));
    const QString remessa = pasta.arquivo(QStringLiteral("Remessa/"));
    // The 4 taken off is the length of ".rem", so the full path has exactly 4,000 characters
    // whatever the length of the temporary folder's path.
    const QString caminho = remessa + QString(4000 - remessa.size() - 4, QLatin1Char('A')) + QStringLiteral(".rem");
    ASSERT_EQ(caminho.size(), 4000);
    {
        db::UnidadeDeTrabalho trabalho;
        const db::ArquivoDoRecibo arquivo{caminho, QByteArray(402, 'X')};
        QString erro;
        ASSERT_FALSE(db::gravaRecibo(&arquivo, &erro).isEmpty()) << erro.toStdString();
        ASSERT_TRUE(trabalho.commit()) << trabalho.erro().toStdString();
    }
    // The length in the message is that of the file name alone, without its folder, so it is
    // worked out from the path and not written as a number.
    const QString motivo = QStringLiteral("o nome do arquivo tem %1 caracteres e o sistema não grava nomes de mais de 255; "
                                          "ele nunca será gravado com esse nome")
                               .arg(QFileInfo(caminho).fileName().size());
    EXPECT_FALSE(principal()->terminacaoPedida());
    ASSERT_EQ(mensagens->mostradas.size(), 1);
    const QString texto = mensagens->ultimo();
    // With no age set in the environment, the file is kept for 30 days.
    EXPECT_TRUE(texto.contains(QStringLiteral(" não foi gravado: ") + motivo
                               + QStringLiteral(".\nEle fica guardado no banco de dados por até 30 dias.")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("será gravado de novo"))) << texto.toStdString();
    // The pending list must give the same reason as the start, word for word, so that the two
    // places never disagree about the file.
    const auto pendentes = db::arquivosPendentes(nullptr);
    ASSERT_TRUE(pendentes && pendentes->size() == 1);
    EXPECT_EQ(pendentes->constFirst().motivo, motivo);
}

// Receipts are dated and aged by the database's clock: one dated far ahead
// by a workstation's wrong clock starts its age at the next start instead
// of keeping the families' data for ever.
TEST_F(InicioTest, AReceiptDatedAheadOfTheDatabasesClockAgesFromTheNextStart)
{
    // The Remessa folder is not created in this test, and the receipt is expected to be still
    // pending after the start.
    const QString caminho = pasta.arquivo(QStringLiteral("Remessa/futuro.rem"));
    QString id;
    {
        db::UnidadeDeTrabalho trabalho;
        const db::ArquivoDoRecibo arquivo{caminho, QByteArray(402, 'X')};
        QString erro;
        id = db::gravaRecibo(&arquivo, &erro);
        ASSERT_FALSE(id.isEmpty()) << erro.toStdString();
        ASSERT_TRUE(trabalho.commit()) << trabalho.erro().toStdString();
    }
    // As a workstation whose clock read 2099 dated it.
    executa(QStringLiteral("UPDATE MORVALINE_RECIBO SET GRAVADO = '2099-03-01 10:00:00' WHERE ID = ?"), {id});
    EXPECT_FALSE(principal()->terminacaoPedida());
    // The date must now lie within the last hour by the database's clock. A row left at 2099 fails
    // the first comparison, and the hour leaves room for a slow run.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_RECIBO WHERE ID = ? AND CAMINHO IS NOT NULL "
                                   "AND GRAVADO <= CURRENT_TIMESTAMP AND GRAVADO > DATEADD(-1 HOUR TO CURRENT_TIMESTAMP)"),
                    {id})
                  .toInt(),
              1);
}

TEST_F(InicioTest, YearBoxListsEveryParameterRowInYearOrderAndSelectsTheLast)
{
    // Inserted out of order and for two units: the box must sort by year, and it keeps both rows
    // of 2012 instead of joining them.
    anoLetivo(QStringLiteral("02"), QStringLiteral("2012"));
    anoLetivo(QStringLiteral("01"), QStringLiteral("2011"));
    anoLetivo(QStringLiteral("01"), QStringLiteral("2012"));
    QComboBox* anos = principal()->CBANO();
    ASSERT_FALSE(principal()->terminacaoPedida());
    QStringList itens;
    for (int i = 0; i < anos->count(); ++i)
        itens << anos->itemText(i);
    EXPECT_EQ(itens, (QStringList{"2011", "2012", "2012"}));
    // Index 2 is the last of the three rows, the latest year.
    EXPECT_EQ(anos->currentIndex(), 2);
    EXPECT_TRUE(mensagens->mostradas.isEmpty());
}

TEST_F(InicioTest, EmptyParameterTableLeavesNoYearAndEveryOpeningIsRefused)
{
    // With no parameter rows the program still opens, just with no year to choose.
    EXPECT_EQ(principal()->CBANO()->count(), 0);
    // A QPointer turns null when its object is deleted, which is how the test sees that the
    // refused form was destroyed and not merely left unopened.
    QPointer<QDialog> slot = new QDialog;
    EXPECT_FALSE(AbreFormulario(slot, 1, slot));
    EXPECT_TRUE(slot.isNull());
    // The whole list is compared, so the start itself must have shown nothing before the refusal.
    EXPECT_EQ(mensagens->textos(), QStringList{QStringLiteral("Ano Letivo Inválido.")});
}

// A second start for the same user of the system ends, raising the open
// window, which may be on another display: it says so on standard error,
// and in a box where there is a display to show it.
class SegundaAbertura : public InicioTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SegundaAbertura, ASecondStartForTheSameUserSaysWhyItEnds)
{
    ui::defineTela(GetParam());
    const QByteArray usuarioAntes = qgetenv("USER");
    // The process id makes the user's name unique, so a copy of the program already open, or
    // another test run, cannot be taken for the first copy.
    const QString usuarioDoSistema = QStringLiteral("segunda-%1").arg(QCoreApplication::applicationPid());
    qputenv("USER", usuarioDoSistema.toUtf8());
    // The open copy, answering from its own event loop as another process would.
    QThread outraCopia;
    // The name must be put together just as the start does it, from the application and the user,
    // or the two copies would not meet. The object has no parent, which moveToThread requires.
    auto* primeira = new ui::InstanciaUnica(QCoreApplication::applicationName() + QLatin1Char('-') + usuarioDoSistema);
    // The first call finds no other copy and makes this one the open copy.
    ASSERT_FALSE(primeira->outraCopiaRodando(true));
    // Moved before the thread starts, so that its events are handled there while the test's own
    // thread is busy inside principal().
    primeira->moveToThread(&outraCopia);
    // The object now belongs to the other thread, so it is deleted there as that thread ends and
    // not from here.
    QObject::connect(&outraCopia, &QThread::finished, primeira, &QObject::deleteLater);
    outraCopia.start();
    // The capture wraps just the start, so other output does not mix with the text under test.
    testing::internal::CaptureStderr();
    // Kept in a variable and checked later, so that the capture is closed, the thread stopped and
    // the environment restored first.
    const bool terminou = principal()->terminacaoPedida();
    const QString saida = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
    outraCopia.quit();
    // A QThread must not be destroyed while it still runs, so the test waits for it to finish.
    outraCopia.wait();
    ui::defineTela(std::nullopt);
    qputenv("USER", usuarioAntes);
    EXPECT_TRUE(terminou);
    // Both copies live in this process, so the display named for the open copy is the one this
    // process reports for itself.
    const QString texto = QStringLiteral("O MORVALINE já está aberto para o usuário %1 nesta estação, na tela %2. Aquela janela "
                                         "foi chamada para a frente; esta abertura do programa termina.")
                              .arg(usuarioDoSistema, ui::InstanciaUnica::telaDestaCopia());
    EXPECT_TRUE(saida.contains(QStringLiteral("MORVALINE: ") + texto)) << saida.toStdString();
    // Standard error gets the text in both runs; the box appears only in the run with a display.
    EXPECT_EQ(mensagens->textos(), GetParam() ? QStringList{texto} : QStringList{});
}

// Runs the test once with and once without a display, and names the two runs ComTela and SemTela
// in the results instead of by index.
INSTANTIATE_TEST_SUITE_P(ComESemTela, SegundaAbertura, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ComTela" : "SemTela"; });

TEST(InstanciaUnica, SecondCopyRaisesTheFirstAndEnds)
{
    const QString nome = QStringLiteral("morvaline-teste-instancia-%1").arg(QCoreApplication::applicationPid());
    ui::InstanciaUnica primeira(nome);
    ASSERT_FALSE(primeira.outraCopiaRodando(true));
    // Attached before the second copy exists, so the request to come forward cannot be missed.
    QSignalSpy ativada(&primeira, &ui::InstanciaUnica::ativacaoPedida);
    ui::InstanciaUnica segunda(nome);
    EXPECT_TRUE(segunda.outraCopiaRodando(true));
    // Both objects share this thread, so the first one handles the request when wait() runs the
    // event loop, for up to two seconds.
    EXPECT_TRUE(ativada.wait(2000));
}
