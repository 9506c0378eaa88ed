#include "platform/ui/Formularios.h"

#include <QDialog>

namespace ui {

void preparaSobreJanelaPrincipal(QDialog* janela)
{
    janela->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    janela->setWindowModality(Qt::ApplicationModal);
    janela->setGeometry(kFormEsquerda, kFormTopo, kFormLargura, kFormAltura);
}

int mostraModal(QDialog* janela)
{
    janela->setWindowModality(Qt::ApplicationModal);
    return janela->exec();
}

}  // namespace ui
