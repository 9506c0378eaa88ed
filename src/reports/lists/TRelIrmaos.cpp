/*
 * Lists the siblings enrolled in a chosen year and shows the list in a preview. The search handler
 * stores the rows together with the year they were read for, and the preview handler uses only
 * that pair, so editing the year box afterwards does not change the heading data.
 */
#include "reports/lists/TRelIrmaos.h"
#include "platform/ui/AvisoDeFalha.h"

#include "reports/lists/Irmaos.h"

#include <QComboBox>
#include <QPushButton>

TRelIrmaos::TRelIrmaos(QWidget* dono) : JanelaDeLista(QStringLiteral("TRelIrmaos"), QStringLiteral("Relação de Irmãos"), dono)
{
    ano_ = combo(QStringLiteral("ANOBOX"), listas::anos(1995, 2005));
    ano_->setEditText(QStringLiteral("2002"));
    campo(QStringLiteral("ANO:"), ano_);
    auto* buscar = botao(QStringLiteral("Buscar"), QStringLiteral("CHECA"));
    visualizar_ = botao(QStringLiteral("Visualizar"), QStringLiteral("PRINTA"));
    auto* sair = botao(QStringLiteral("Sair"), QStringLiteral("sbSair"));
    visualizar_->hide();
    linhaDeBotoes({buscar, visualizar_, sair});
    connect(buscar, &QPushButton::clicked, this, [this] {
        // The old result is dropped before the read, so a failure returns below with no rows and
        // buscou_ still false.
        buscou_ = false;
        linhas_.clear();
        anoDaBusca_ = ano_->currentText();
        const auto linhas = irmaos::relacaoDeIrmaos(contexto_.unidadeAtual, anoDaBusca_);
        visualizar_->setVisible(bool(linhas));
        if (ui::mostraSeFalhou(linhas))
            return;
        linhas_ = *linhas;
        buscou_ = true;
    });
    connect(visualizar_, &QPushButton::clicked, this, [this] {
        if (!buscou_)
            return;
        // Built anew on each click; the button stays visible, so the same search can be previewed
        // again.
        relatorio::Relatorio r;
        irmaos::montaRelacaoDeIrmaos(r, linhas_, anoDaBusca_, contexto_);
        r.visualiza(this);
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}
