#include "reports/lists/Tetiq_res_ped.h"

#include "reports/lists/Etiquetas.h"
#include "platform/textprint/Trabalho.h"

#include <QPushButton>

Tetiq_res_ped::Tetiq_res_ped(QWidget* dono)
    : JanelaDeLista(QStringLiteral("Tetiq_res_ped"),
                    QStringLiteral("Impressão de etiquetas dos responsaveis (pedagogico)"), dono)
{
    auto* buscar = botao(QStringLiteral("Buscar"), QStringLiteral("CHECA"));
    visualizar_ = botao(QStringLiteral("Visualizar"), QStringLiteral("PRINTA"));
    imprimir_ = botao(QStringLiteral("Imprimir"), QStringLiteral("verpri"));
    auto* sair = botao(QStringLiteral("Sair"), QStringLiteral("fbtn_sair"));
    visualizar_->hide();
    imprimir_->hide();
    linhaDeBotoes({buscar, visualizar_, imprimir_, sair});
    // The lists are read when printing; the search makes the outputs available.
    connect(buscar, &QPushButton::clicked, this, [this] {
        visualizar_->show();
        imprimir_->show();
    });
    connect(visualizar_, &QPushButton::clicked, this, [this] { saida(true); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { saida(false); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

void Tetiq_res_ped::saida(bool visualizar)
{
    visualizar_->hide();
    imprimir_->hide();
    matricial::Trabalho t(matricial::formato66x80());
    t.setTitulo(windowTitle());
    t.setVisualizar(visualizar);
    t.abre();
    if (etiquetas::imprimeEtiquetasPedagogicas(t, contexto_.uniNumero, contexto_.ano))
        t.fecha();
}
