#include "reports/lists/TREL_Bolsa_PELUD_UNIT.h"

#include "reports/lists/Bolsa.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Mensagens.h"

#include <QLineEdit>
#include <QPushButton>

TREL_Bolsa_PELUD_UNIT::TREL_Bolsa_PELUD_UNIT(QWidget* dono)
    : JanelaDeLista(QStringLiteral("TREL_Bolsa_PELUD_UNIT"), QStringLiteral("Aviso de Cobrança"), dono)
{
    niveis_ = bolsa::linhasDosNiveis(contexto_.unidadeDoCaption);
    rgm_ = caixa(QStringLiteral("ERGM"), 5);
    campo(QStringLiteral("RGM:"), rgm_);
    auto* buscar = botao(QStringLiteral("Buscar"), QStringLiteral("CHECA"));
    visualizar_ = botao(QStringLiteral("Visualizar"), QStringLiteral("PRINT1"));
    imprimir_ = botao(QStringLiteral("Imprimir"), QStringLiteral("PRINT2"));
    auto* sair = botao(QStringLiteral("Sair"), QStringLiteral("SpeedButton3"));
    visualizar_->hide();
    imprimir_->hide();
    linhaDeBotoes({buscar, visualizar_, imprimir_, sair});
    connect(buscar, &QPushButton::clicked, this, &TREL_Bolsa_PELUD_UNIT::busca);
    connect(visualizar_, &QPushButton::clicked, this, [this] { saida(true); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { saida(false); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

void TREL_Bolsa_PELUD_UNIT::busca()
{
    std::optional<QString> rgm;
    if (!rgm_->text().trimmed().isEmpty()) {
        rgm = listas::rgmCincoDigitos(rgm_->text());
        if (!rgm) {
            ui::erro(QStringLiteral("Pesquisa"), QStringLiteral("RGM inválido."));
            return;
        }
    }
    alunos_ = bolsa::alunos(contexto_.unidadeDoCaption, contexto_.ano, rgm).value_or(listas::Linhas{});
    visualizar_->show();
    imprimir_->show();
}

void TREL_Bolsa_PELUD_UNIT::saida(bool visualizar)
{
    visualizar_->hide();
    imprimir_->hide();
    relatorio::Relatorio r;
    bolsa::monta(r, alunos_, niveis_, contexto_.ano, contexto_);
    if (visualizar)
        r.visualiza(this);
    else
        r.imprime();
}
