/*
 * Finds the labels of the pedagogical responsibles for the current unit and year, then sends them
 * to a text print job. busca fills etiquetas_ and saida prints it, hiding the buttons so that each
 * output follows a new search.
 */
#include "reports/lists/Tetiq_res_ped.h"
#include "platform/ui/AvisoDeFalha.h"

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
    connect(buscar, &QPushButton::clicked, this, &Tetiq_res_ped::busca);
    connect(visualizar_, &QPushButton::clicked, this, [this] { saida(true); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { saida(false); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

// The families are read here; the printout labels what this search found.
void Tetiq_res_ped::busca()
{
    visualizar_->hide();
    imprimir_->hide();
    const auto lidas = etiquetas::buscaEtiquetasPedagogicas(contexto_.uniNumero, contexto_.ano);
    // Emptied before the failure test, so a failed search does not leave the labels of an earlier
    // one behind.
    etiquetas_.reset();
    if (ui::mostraSeFalhou(lidas))
        return;
    etiquetas_ = *lidas;
    visualizar_->setVisible(etiquetas_.has_value());
    imprimir_->setVisible(etiquetas_.has_value());
}

void Tetiq_res_ped::saida(bool visualizar)
{
    visualizar_->hide();
    imprimir_->hide();
    // The optional must hold a value before it is dereferenced for printing below.
    if (!etiquetas_)
        return;
    matricial::Trabalho t(matricial::formato66x80());
    t.setTitulo(windowTitle());
    // Preview and printing share this path and differ by this flag alone. It is set before abre,
    // and fecha ends the job after the labels are written.
    t.setVisualizar(visualizar);
    t.abre();
    etiquetas::imprimeEtiquetasPedagogicas(t, *etiquetas_);
    t.fecha();
}
