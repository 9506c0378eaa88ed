// Test main: a QApplication (headless under QT_QPA_PLATFORM=offscreen) for
// every test program, so that window tests and database tests share one.
#include "platform/ui/FontesDosImpressos.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <string>
#include <gtest/gtest.h>

namespace {

// A dialog nobody answers (a message the test did not expect, shown when
// the database went away) would hold the test for good: after two minutes
// it fails the test with the dialog's text and is closed; the test's later
// dialogs are closed after two seconds.
constexpr qint64 kEsperaMaximaMs = 120'000;
constexpr qint64 kEsperaDepoisDaFalhaMs = 2'000;

std::string testeAtual()
{
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    return t ? std::string(t->test_suite_name()) + '.' + t->name() : std::string();
}

void vigiaOsDialogos(QApplication& app)
{
    auto* vigia = new QTimer(&app);
    auto* aberto = new QPointer<QWidget>;
    auto* desde = new QElapsedTimer;
    auto* falhou = new std::string;  // the test whose dialog was closed
    QObject::connect(vigia, &QTimer::timeout, vigia, [aberto, desde, falhou] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != aberto->data()) {
            *aberto = modal;
            desde->start();
            return;
        }
        const qint64 limite = *falhou == testeAtual() ? kEsperaDepoisDaFalhaMs : kEsperaMaximaMs;
        if (!modal || desde->elapsed() < limite)
            return;
        QString texto = modal->windowTitle();
        if (auto* caixa = qobject_cast<QMessageBox*>(modal))
            texto += QStringLiteral(": ") + caixa->text();
        ADD_FAILURE() << "um diálogo ficou aberto sem resposta por " << kEsperaMaximaMs / 1000 << " s e foi fechado: "
                      << texto.toStdString();
        if (auto* dialogo = qobject_cast<QDialog*>(modal))
            dialogo->reject();
        else
            modal->close();
        *aberto = nullptr;
        *falhou = testeAtual();
    });
    vigia->start(1000);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each test process guards its own single instance.
    app.setApplicationName(QStringLiteral("morvaline-teste-%1").arg(QCoreApplication::applicationPid()));
    // Pages are measured with the program's own faces, as the program does.
    QString erro;
    if (!fontes::carrega(&erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    vigiaOsDialogos(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
