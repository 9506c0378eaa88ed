/*
 * Searches students and their open titles, then outputs collection notices either through a text
 * print job or as a graphical report. busca fills alunos_ and titulos_ and reveals the two output
 * buttons; saida hides them and works from the stored rows, so a search has to come before each
 * output. niveis_ is loaded once, when the window is built, and goes only to the graphical report.
 */
#include "reports/lists/TREL_Bolsa_PELUD_UNIT.h"
#include "platform/ui/AvisoDeFalha.h"

#include "reports/lists/Bolsa.h"
#include "platform/report/Relatorio.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "db/Rgm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QPushButton>

TREL_Bolsa_PELUD_UNIT::TREL_Bolsa_PELUD_UNIT(QWidget* dono)
    : JanelaDeLista(QStringLiteral("TREL_Bolsa_PELUD_UNIT"), QStringLiteral("Aviso de Cobrança"), dono)
{
    // A failed load is reported but the window still opens, with niveis_ left unassigned.
    if (const auto niveis = bolsa::linhasDosNiveis(contexto_.unidadeDoCaption); !ui::mostraSeFalhou(niveis))
        niveis_ = *niveis;
    emissao_ = new QDateEdit(QDate::currentDate(), this);
    emissao_->setObjectName(QStringLiteral("dtEmissao"));
    emissao_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    campo(QStringLiteral("Data de emissão:"), emissao_);
    rgm_ = caixa(QStringLiteral("ERGM"), 5);
    campo(QStringLiteral("RGM:"), rgm_);
    // The collection letter's controls stay hidden, as on the original form.
    comparecimento_ = new QDateEdit(QDate::currentDate(), this);
    comparecimento_->setObjectName(QStringLiteral("dtComparecimento"));
    comparecimento_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    comparecimento_->hide();
    auto* painel = new QGroupBox(this);
    painel->setObjectName(QStringLiteral("painelTipo"));
    auto* lp = new QVBoxLayout(painel);
    // The two lists run in parallel, and their order fixes the indexes busca tests: 0 GERAL, 1
    // MENSALIDADES, 2 MATRICULA, 3 MATERIAL. Reordering them changes which titles are fetched.
    const QStringList nomes{"RBP1", "RBP2", "RBP3", "rbp4"};
    const QStringList textos{"GERAL", "MENSALIDADES", "MATRICULA", "MATERIAL"};
    for (int i = 0; i < nomes.size(); ++i) {
        tipos_.append(radio(textos[i], nomes[i]));
        // Adding the button to the layout makes painel its parent, and Qt keeps radio buttons of
        // one parent mutually exclusive.
        lp->addWidget(tipos_.last());
    }
    // With the panel hidden, this initial choice decides which titles busca fetches.
    tipos_[1]->setChecked(true);
    tipos_[3]->hide();
    painel->hide();
    corpo()->addWidget(painel);
    matricial_ = marca(QStringLiteral("Imprime na Matricial"), QStringLiteral("cbMatricial"));
    matricial_->hide();
    corpo()->addWidget(matricial_);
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
    // Stays empty when the box is blank, which is not an error; text that gives no RGM stops the
    // search before any query, keeping the earlier results.
    std::optional<QString> rgm;
    if (!rgm_->text().trimmed().isEmpty()) {
        rgm = db::rgmComCincoDigitos(rgm_->text());
        if (!rgm) {
            ui::erro(QStringLiteral("Pesquisa"), QStringLiteral("RGM inválido."));
            return;
        }
    }
    const auto alunos = bolsa::alunos(contexto_.unidadeDoCaption, contexto_.ano, rgm);
    if (ui::mostraSeFalhou(alunos))
        return;
    alunos_ = *alunos;
    // "MATERIAL" keeps the titles of the previous search.
    if (!tipos_[3]->isChecked()) {
        // Index 1 has no test of its own: whatever is neither 0 nor 2 becomes Mensalidades, the
        // choice set by the constructor.
        const auto tipos = tipos_[0]->isChecked()   ? bolsa::TiposDaCarta::Geral
            : tipos_[2]->isChecked()                ? bolsa::TiposDaCarta::Matricula
                                                    : bolsa::TiposDaCarta::Mensalidades;
        const auto titulos = bolsa::titulosEmAberto(contexto_.unidadeDoCaption, contexto_.ano, tipos);
        if (ui::mostraSeFalhou(titulos))
            return;
        titulos_ = *titulos;
    }
    visualizar_->show();
    imprimir_->show();
}

void TREL_Bolsa_PELUD_UNIT::saida(bool visualizar)
{
    visualizar_->hide();
    imprimir_->hide();
    if (matricial_->isChecked()) {
        matricial::Trabalho t(matricial::formato66x80());
        t.setTitulo(windowTitle());
        t.setVisualizar(visualizar);
        t.abre();
        // Both dates are read now, not at search time, so an issue date changed after Buscar still
        // reaches the letters.
        bolsa::imprimeCartas(t, alunos_, titulos_, contexto_.ano, contexto_.captionDaUnidade, emissao_->date(),
                             comparecimento_->date());
        t.fecha();
        return;
    }
    // The graphical report is built from the students, niveis_ and the context; titulos_ and the
    // two dates go only to the text job above.
    relatorio::Relatorio r;
    bolsa::monta(r, alunos_, niveis_, contexto_.ano, contexto_);
    if (visualizar)
        r.visualiza(this);
    else
        r.imprime();
}
