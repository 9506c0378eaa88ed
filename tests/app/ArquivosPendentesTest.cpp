#include "ShellFixture.h"

#include "app/ItensDeMenu.h"
#include "app/JanelaDeArquivosPendentes.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/Tfrm_senha.h"
#include "db/Recibo.h"
#include "db/Senhas.h"
#include "db/UnidadeDeTrabalho.h"
#include "support/Janelas.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>

// A stored run whose file the start could not write (its folder is gone):
// after the login the clerk who may work on bank files gets the list, and
// writes the file elsewhere or drops it.
class ArquivosPendentesTest : public ShellTest {
protected:
    static constexpr int kEdicao = 3;

    void SetUp() override
    {
        ShellTest::SetUp();
        unidade(QStringLiteral("01"), QStringLiteral("ESCOLA UM"), kEdicao);
        anoLetivo(QStringLiteral("01"), QStringLiteral("2012"));
        caminho = pasta.arquivo(QStringLiteral("Remessa/CB130101.rem"));
        conteudo = QByteArray("01REMESSA01COBRANCA") + QByteArray(381, ' ') + "000001\r\n" + QByteArray(394, '9') + "000002\r\n";
        // The run writes its receipt with its titles; the folder is gone
        // before its file takes its name.
        db::UnidadeDeTrabalho trabalho;
        const db::ArquivoDoRecibo arquivo{caminho, conteudo};
        QString erro;
        ASSERT_FALSE(db::gravaRecibo(&arquivo, &erro).isEmpty()) << erro.toStdString();
        ASSERT_TRUE(trabalho.commit()) << trabalho.erro().toStdString();
    }

    // The rights string with "S" where `concede` says, up to the highest
    // option of the bank file windows.
    static QString direitos(bool bancarios)
    {
        QString s(100, QLatin1Char('S'));
        for (const int opcao : opcoesDosArquivosDeBanco(kEdicao))
            s[opcao - 1] = bancarios ? QLatin1Char('S') : QLatin1Char('N');
        return s;
    }

    // Starts the program and logs in; `naLista` acts on the list window
    // when it opens, and must close it.
    void entra(const QString& direitosDoUsuario, std::function<void(JanelaDeArquivosPendentes*)> naLista,
               const QString& numeroDaUnidade = QStringLiteral("01"))
    {
        usuario(numeroDaUnidade, QStringLiteral("CAIXA"), db::hashDeSenha(QStringLiteral("AB12")), direitosDoUsuario);
        ASSERT_FALSE(principal()->terminacaoPedida());
        aoAbrirModal([naLista, numeroDaUnidade](QWidget* login) {
            if (naLista)
                aoAbrirModal([naLista](QWidget* janela) {
                    auto* lista = qobject_cast<JanelaDeArquivosPendentes*>(janela);
                    ASSERT_NE(lista, nullptr) << janela->objectName().toStdString();
                    naLista(lista);
                    if (lista->isVisible())
                        lista->reject();
                });
            login->findChild<QLineEdit*>(QStringLiteral("eUni"))->setText(QString::number(numeroDaUnidade.toInt()));
            login->findChild<QLineEdit*>(QStringLiteral("edsenha"))->setText(QStringLiteral("AB12"));
            static_cast<Tfrm_senha*>(login)->FBt1Click();
        });
        principal()->aoAtivar();
        ASSERT_FALSE(principal()->terminacaoPedida());
    }

    int guardados() { return conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_RECIBO WHERE CAMINHO IS NOT NULL")); }

    static QByteArray le(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString caminho;
    QByteArray conteudo;
};

TEST_F(ArquivosPendentesTest, TheClerkWritesTheFileToAFolderOfTheirChoice)
{
    QTemporaryDir fora;
    ASSERT_TRUE(fora.isValid());
    const QString destino = fora.filePath(QStringLiteral("CB130101.rem"));
    bool listada = false;
    entra(direitos(true), [&](JanelaDeArquivosPendentes* lista) {
        listada = true;
        auto* grade = lista->findChild<QTableWidget*>(QStringLiteral("Grade"));
        EXPECT_EQ(grade->rowCount(), 1);
        EXPECT_EQ(grade->item(0, 0)->text(), QStringLiteral("Remessa"));
        EXPECT_EQ(grade->item(0, 1)->text(), QDir::toNativeSeparators(caminho));
        EXPECT_EQ(grade->item(0, 3)->text(),
                  QStringLiteral("a pasta %1 não existe").arg(QDir::toNativeSeparators(pasta.arquivo(QStringLiteral("Remessa")))));
        aoAbrirModal([&](QWidget* janela) {
            auto* dialogo = qobject_cast<QFileDialog*>(janela);
            ASSERT_NE(dialogo, nullptr);
            dialogo->selectFile(destino);
            static_cast<QDialog*>(dialogo)->accept();
        });
        lista->findChild<QPushButton*>(QStringLiteral("btnGravarEm"))->click();
        EXPECT_EQ(grade->rowCount(), 0);
    });
    EXPECT_TRUE(listada);
    // Told at start, then what the window did.
    ASSERT_EQ(mensagens->mostradas.size(), 2) << mensagens->textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(mensagens->mostradas[0].texto.contains(QStringLiteral(" não pôde ser gravado: ")))
        << mensagens->mostradas[0].texto.toStdString();
    EXPECT_TRUE(mensagens->mostradas[0].texto.endsWith(
        QStringLiteral("Depois da entrada no sistema, os arquivos de remessa não gravados desta estação são mostrados para "
                       "que sejam gravados em outra pasta ou descartados.")))
        << mensagens->mostradas[0].texto.toStdString();
    EXPECT_EQ(mensagens->ultimo(), QStringLiteral("O arquivo de remessa foi gravado em %1.").arg(QDir::toNativeSeparators(destino)));
    EXPECT_EQ(le(destino), conteudo);
    EXPECT_EQ(guardados(), 0);
    EXPECT_FALSE(QFileInfo::exists(caminho));
}

TEST_F(ArquivosPendentesTest, AnExistingFileIsReplacedOnlyAfterTheSaveDialogsQuestion)
{
    QTemporaryDir fora;
    ASSERT_TRUE(fora.isValid());
    const QString destino = fora.filePath(QStringLiteral("existente.rem"));
    QFile existente(destino);
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly) && existente.write("ANTIGO") == 6);
    existente.close();
    int perguntas = 0;
    entra(direitos(true), [&](JanelaDeArquivosPendentes* lista) {
        for (const bool substitui : {false, true}) {
            aoAbrirModal([&, substitui](QWidget* janela) {
                auto* dialogo = qobject_cast<QFileDialog*>(janela);
                ASSERT_NE(dialogo, nullptr);
                dialogo->selectFile(destino);
                aoAbrirModal([&, substitui, dialogo](QWidget* janela) {
                    // The dialog's own question: replace the file?
                    auto* pergunta = qobject_cast<QMessageBox*>(janela);
                    ASSERT_NE(pergunta, nullptr);
                    ++perguntas;
                    pergunta->button(substitui ? QMessageBox::Yes : QMessageBox::No)->click();
                    if (!substitui)
                        QMetaObject::invokeMethod(dialogo, &QDialog::reject, Qt::QueuedConnection);
                });
                static_cast<QDialog*>(dialogo)->accept();
            });
            lista->findChild<QPushButton*>(QStringLiteral("btnGravarEm"))->click();
            EXPECT_EQ(le(destino), substitui ? conteudo : QByteArray("ANTIGO"));
            EXPECT_EQ(guardados(), substitui ? 0 : 1);
        }
    });
    EXPECT_EQ(perguntas, 2);
}

TEST_F(ArquivosPendentesTest, TheClerkDropsTheFileOnlyAfterSayingYes)
{
    const QDateTime gravado = valor(QStringLiteral("SELECT GRAVADO FROM MORVALINE_RECIBO")).toDateTime();
    entra(direitos(true), [&](JanelaDeArquivosPendentes* lista) {
        auto* grade = lista->findChild<QTableWidget*>(QStringLiteral("Grade"));
        mensagens->responde(ui::Resposta::Nao);
        lista->findChild<QPushButton*>(QStringLiteral("btnDescartar"))->click();
        EXPECT_EQ(grade->rowCount(), 1);
        EXPECT_EQ(guardados(), 1);
        mensagens->responde(ui::Resposta::Sim);
        lista->findChild<QPushButton*>(QStringLiteral("btnDescartar"))->click();
        EXPECT_EQ(grade->rowCount(), 0);
    });
    EXPECT_TRUE(mensagens->textos().contains(
        QStringLiteral("O arquivo de remessa %1, gerado em %2, será descartado sem ser gravado e não poderá ser recuperado. "
                       "Descartar?")
            .arg(QDir::toNativeSeparators(caminho), gravado.toString(QStringLiteral("dd/MM/yyyy hh:mm")))))
        << mensagens->textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(guardados(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_RECIBO WHERE CONTEUDO IS NOT NULL")).toInt(), 0);
}

// Every right but those of the windows that write bank files: the list
// is refused as they are, and the file stays for the next start.
TEST_F(ArquivosPendentesTest, AClerkWhoMayNotOpenTheBankFileWindowsIsRefused)
{
    bool listada = false;
    entra(direitos(false), [&](JanelaDeArquivosPendentes*) { listada = true; });
    cancelaModaisPendentes();
    EXPECT_FALSE(listada);
    // Told what waits and who may handle it, not a bare refusal.
    EXPECT_EQ(mensagens->ultimo(),
              QStringLiteral("Há 1 arquivo de remessa desta estação que não pôde ser gravado. Ele pode ser gravado em outra "
                             "pasta ou descartado por um usuário com direito a uma destas opções: 35 (botão \"Remessa\" da "
                             "barra de ferramentas); 54 (\"54 - Gerar Carnê e Remessa - Itaú\", menu Peludina).\n"
                             "Sem isso ele é descartado depois de 30 dias."));
    EXPECT_EQ(guardados(), 1);
}

// Each edition, logged in by a user whose only right among the bank file
// windows is one the edition shows (the tool button "Remessa" included),
// or who has every right: the list opens.
struct DireitoNaEdicao {
    int edicao;
    int opcao;  // 0: every right
};
void PrintTo(const DireitoNaEdicao& d, std::ostream* os) { *os << "edition " << d.edicao << ", option " << d.opcao; }

class ArquivosPendentesPorEdicaoTest : public ArquivosPendentesTest,
                                       public ::testing::WithParamInterface<DireitoNaEdicao> {};

TEST_P(ArquivosPendentesPorEdicaoTest, AUserWithABankFileRightOfTheEditionGetsTheList)
{
    const DireitoNaEdicao caso = GetParam();
    unidade(QStringLiteral("02"), QStringLiteral("ESCOLA DOIS"), caso.edicao);
    anoLetivo(QStringLiteral("02"), QStringLiteral("2012"));
    QString direitosDoUsuario(120, caso.opcao == 0 ? QLatin1Char('S') : QLatin1Char('N'));
    if (caso.opcao != 0)
        direitosDoUsuario[caso.opcao - 1] = QLatin1Char('S');
    bool listada = false;
    entra(direitosDoUsuario, [&](JanelaDeArquivosPendentes* lista) {
        listada = true;
        EXPECT_EQ(lista->findChild<QTableWidget*>(QStringLiteral("Grade"))->rowCount(), 1);
    }, QStringLiteral("02"));
    cancelaModaisPendentes();
    EXPECT_TRUE(listada) << mensagens->textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(guardados(), 1);
}

INSTANTIATE_TEST_SUITE_P(Edicoes, ArquivosPendentesPorEdicaoTest,
                         ::testing::Values(DireitoNaEdicao{0, 0}, DireitoNaEdicao{13, 0}, DireitoNaEdicao{0, 35},
                                           DireitoNaEdicao{13, 35}, DireitoNaEdicao{3, 35}, DireitoNaEdicao{3, 54},
                                           DireitoNaEdicao{6, 94}, DireitoNaEdicao{14, 59}));

// A start writes its own kept file before any age counts: the clock of an
// embedded database is this machine's (set 40 days ahead, or the machine off
// for a month), and the file the run stored is still the clerk's to take to
// the bank.
TEST_F(ArquivosPendentesTest, AStartWritesItsOwnFileEvenWhenItsAgeByTheClockHasPassed)
{
    ASSERT_TRUE(QDir(pasta.caminho()).mkpath(QStringLiteral("Remessa")));
    executa(QStringLiteral("UPDATE MORVALINE_RECIBO SET GRAVADO = DATEADD(-40 DAY TO GRAVADO)"));
    const QStringList textos = db::concluiArquivosPendentes();
    ASSERT_EQ(textos.size(), 1) << textos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(textos[0].endsWith(QStringLiteral(" foi gravado agora."))) << textos[0].toStdString();
    EXPECT_EQ(le(caminho), conteudo);
    EXPECT_EQ(guardados(), 0);
}

// A folder that holds the file's name is named a folder, not a file.
TEST_F(ArquivosPendentesTest, AFolderUnderTheFilesNameIsToldAsAFolder)
{
    ASSERT_TRUE(QDir(pasta.caminho()).mkpath(QStringLiteral("Remessa")));
    ASSERT_TRUE(QDir().mkpath(caminho));
    const QStringList textos = db::concluiArquivosPendentes();
    ASSERT_EQ(textos.size(), 1) << textos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(textos[0].contains(QStringLiteral("já existe uma pasta com esse nome"))) << textos[0].toStdString();
    EXPECT_FALSE(textos[0].contains(QStringLiteral("arquivo com esse nome"))) << textos[0].toStdString();
    EXPECT_TRUE(QFileInfo(caminho).isDir());
}

// A file it cannot write either is told once: dropped for its age.
TEST_F(ArquivosPendentesTest, AnOldFileThisStartCannotWriteIsToldOnceAsDropped)
{
    executa(QStringLiteral("UPDATE MORVALINE_RECIBO SET GRAVADO = DATEADD(-40 DAY TO GRAVADO)"));
    const QStringList textos = db::concluiArquivosPendentes();
    ASSERT_EQ(textos.size(), 1) << textos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(textos[0].endsWith(QStringLiteral("nunca foi gravado e foi descartado: passou de 30 dias.")))
        << textos[0].toStdString();
    EXPECT_EQ(guardados(), 0);
}

// A start in another folder looks before the start of the file's folder has
// taken it: it does not say the file was not written (that start writes it
// a moment later), but who writes it.
TEST_F(ArquivosPendentesTest, AStartInAnotherFolderSaysWhoWritesTheFile)
{
    ASSERT_TRUE(QDir(pasta.caminho()).mkpath(QStringLiteral("Remessa")));
    QStringList textos;
    {
        QTemporaryDir outraPasta;
        const QString antes = QDir::currentPath();
        QDir::setCurrent(outraPasta.path());
        textos = db::concluiArquivosPendentes();
        QDir::setCurrent(antes);
    }
    ASSERT_EQ(textos.size(), 1) << textos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(textos[0].contains(QStringLiteral("não foi gravado"))) << textos[0].toStdString();
    EXPECT_TRUE(textos[0].contains(QStringLiteral("não é gravado por esta abertura do programa: ele não fica na pasta ")))
        << textos[0].toStdString();
    EXPECT_TRUE(textos[0].contains(QStringLiteral("Uma abertura do programa que tenha a pasta dele como pasta desses arquivos o "
                                                  "grava")))
        << textos[0].toStdString();
    // The start in the file's folder, a moment later.
    const QStringList daPasta = db::concluiArquivosPendentes();
    ASSERT_EQ(daPasta.size(), 1);
    EXPECT_TRUE(daPasta[0].endsWith(QStringLiteral(" foi gravado agora."))) << daPasta[0].toStdString();
    EXPECT_EQ(le(caminho), conteudo);
}
