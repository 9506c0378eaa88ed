/*
 * Puts a main window over a one-year test database for a user with all rights, and lets tests
 * register dialogs in place of real windows. SetUp fills the session before novaPrincipal builds
 * the window; each registered dialog records its opening and rejects itself. TearDown destroys the
 * window before it unregisters those classes.
 */
#include "ComPrincipal.h"

#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

void ComPrincipal::SetUp()
{
    BancoDeTeste::SetUp();
    // Each test program is its own single-instance guard.
    qputenv("USER", QByteArray("navegacao-") + QByteArray::number(QCoreApplication::applicationPid()));
    executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARJUROS) VALUES ('01', '2026', 2)"));
    Sessao& s = sessao();
    s.DireitosUsuario = QString(150, QLatin1Char('S'));
    s.UnidadeAtual = QStringLiteral("01");
    s.UsuarioLogado = QStringLiteral("TESTE");
    s.TipoEscola = 0;
    s.OpcaoAtual = 0;
    novaPrincipal();
}

void ComPrincipal::novaPrincipal()
{
    // Assignment alone would build the new window while the old one still lives.
    principal.reset();
    principal = std::make_unique<TFrm_MORVALINE_Unit>();
    ASSERT_FALSE(principal->terminacaoPedida());
    sessao().LoginAtivo = true;  // nobody asks for a login when a window closes
}

void ComPrincipal::TearDown()
{
    principal.reset();
    for (const QString& classe : registradas)
        FormRegistry::remove(classe);
    sessao().TipoEscola = 0;
    BancoDeTeste::TearDown();
}

void ComPrincipal::registraFalsa(const QString& classe)
{
    registradas << classe;
    FormRegistry::registraJanela(classe, [this, classe](QWidget* dono) {
        auto* janela = new QDialog(dono);
        janela->setWindowTitle(QStringLiteral("Janela ") + classe);
        // The zero timer waits for the event loop, so the opener can first set "opcao" on the
        // returned dialog; read before the return, it would be 0.
        QTimer::singleShot(0, janela, [this, janela, classe] {
            abertas.append({classe, janela->property("opcao").toInt(),
                            sessao().principal ? sessao().principal->windowTitle() : QString()});
            janela->reject();
        });
        return janela;
    });
}
