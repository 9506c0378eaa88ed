/*
 * Reads one set of family labels for a school year and lays them out in one to three columns.
 * busca stores the labels and the column count, and saida builds the sheet from those two. Each
 * output hides its buttons, so another one needs a new search.
 */
#include "reports/lists/Tetiq_res.h"
#include "platform/ui/AvisoDeFalha.h"

#include "platform/report/Relatorio.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Tetiq_res::Tetiq_res(QWidget* dono)
    : JanelaDeLista(QStringLiteral("Tetiq_res"), QStringLiteral("Impressão de etiquetas dos responsaveis ( Família )"),
                    dono)
{
    ano_ = combo(QStringLiteral("ComboBox1"), listas::anos(1996, 2004));
    ano_->setEditText(contexto_.ano);
    campo(QStringLiteral("ANO LETIVO:"), ano_);
    auto* porFamilia = radio(QStringLiteral("Etiquetas por Família"), QStringLiteral("rbFamilia"));
    porFamilia->setChecked(true);
    corpo()->addWidget(porFamilia);
    auto* grupo = new QGroupBox(QStringLiteral("Quantidade de Colunas"), this);
    grupo->setObjectName(QStringLiteral("RadioGroup1"));
    auto* lg = new QHBoxLayout(grupo);
    colunas_ = new QButtonGroup(this);
    // The button id is the column count itself, so checkedId can be used without a conversion.
    // Three is the initial choice.
    for (int c = 1; c <= 3; ++c) {
        auto* r = radio(QString::number(c), QStringLiteral("rbColunas%1").arg(c));
        r->setChecked(c == 3);
        colunas_->addButton(r, c);
        lg->addWidget(r);
    }
    corpo()->addWidget(grupo);
    auto* buscar = botao(QStringLiteral("Buscar"), QStringLiteral("CHECA"));
    visualizar_ = botao(QStringLiteral("Visualizar"), QStringLiteral("PRINTA"));
    imprimir_ = botao(QStringLiteral("Imprimir"), QStringLiteral("verpri"));
    auto* sair = botao(QStringLiteral("Sair"), QStringLiteral("fbtn_sair"));
    visualizar_->hide();
    imprimir_->hide();
    linhaDeBotoes({buscar, visualizar_, imprimir_, sair});
    connect(buscar, &QPushButton::clicked, this, &Tetiq_res::busca);
    connect(visualizar_, &QPushButton::clicked, this, [this] { saida(true); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { saida(false); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

void Tetiq_res::busca()
{
    // checkedId is -1 when no button is checked, and the lower bound turns that into one column.
    // The count is fixed here, so a later click does not change the sheet.
    colunasDaBusca_ = std::max(1, colunas_->checkedId());
    visualizar_->hide();
    imprimir_->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto lidas = ui::lidoOuAvisa(etiquetas::etiquetasPorFamilia(contexto_.uniNumero, ano_->currentText()));
    // Restored before the failure test, because an early return would otherwise leave the wait
    // cursor on the whole application.
    QApplication::restoreOverrideCursor();
    if (!lidas)
        return;
    // Reached only after a successful reading. The buttons then appear even if the list is empty.
    etiquetas_ = *lidas;
    visualizar_->show();
    imprimir_->show();
}

void Tetiq_res::saida(bool visualizar)
{
    visualizar_->hide();
    imprimir_->hide();
    relatorio::Relatorio r;
    r.setTitulo(windowTitle());
    listas::montaEtiquetas(r, etiquetas::folhaDeFamilia(colunasDaBusca_), etiquetas_);
    if (visualizar)
        r.visualiza(this);
    else
        r.imprime();
}
