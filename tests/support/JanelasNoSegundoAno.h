#pragma once
#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"

#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <gtest/gtest.h>
#include <memory>

// Every registered window opens while the main window holds two years, the
// current one not the first: windows fill their boxes from it while they are
// made, before all their widgets exist. The caller registers the windows.
inline void abreCadaJanelaNoSegundoAno()
{
    TFrm_MORVALINE_Unit principal;
    principal.mostraUnidade(QStringLiteral("01 - ESCOLA"));
    const int atual = QDate::currentDate().year();
    principal.CBANO()->addItem(QString::number(atual - 1));
    principal.CBANO()->addItem(QString::number(atual));
    principal.CBANO()->setCurrentIndex(1);
    sessao().principal = &principal;
    for (const QString& classe : FormRegistry::janelasRegistradas()) {
        SCOPED_TRACE(classe.toStdString());
        std::unique_ptr<QDialog> janela(FormRegistry::cria(classe, nullptr));
        EXPECT_TRUE(janela);
    }
    sessao().principal = nullptr;
}
