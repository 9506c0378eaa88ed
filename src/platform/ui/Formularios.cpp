/*
 * Gives work windows one fixed frame and place, runs them modally, and builds the red warning
 * label of previews.
 */
#include "platform/ui/Formularios.h"

#include <QDialog>
#include <QLabel>

namespace ui {

void preparaSobreJanelaPrincipal(QDialog* janela)
{
    // Changing the flags hides a window already on screen, so prepare it before it is first shown.
    janela->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    janela->setWindowModality(Qt::ApplicationModal);
    janela->setGeometry(kFormEsquerda, kFormTopo, kFormLargura, kFormAltura);
}

int mostraModal(QDialog* janela)
{
    janela->setWindowModality(Qt::ApplicationModal);
    return janela->exec();
}

QLabel* avisoDaVisualizacao(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* aviso = new QLabel(texto, pai);
    aviso->setObjectName(nome);
    aviso->setStyleSheet(QStringLiteral("color: #b00000;"));
    aviso->setWordWrap(true);
    return aviso;
}

}  // namespace ui
