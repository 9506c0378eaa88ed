/*
 * Lets the user find processed bank return files, move the wanted ones from a left list to a right
 * one and preview a report on them. The search fills the left list from a path with a file mask,
 * and the report takes the file names from the right list in the order shown there. The two lists
 * are the only store of the choice: no separate copy is kept. Each run of the report empties the
 * right list.
 */
#include "reports/finance/TrelBxAutomatica.h"
#include "platform/ui/AvisoDeFalha.h"

#include "bank/BaixaPorRetorno.h"
#include "reports/finance/Comum.h"

#include "app/Sessao.h"
#include "bank/BaixaPorRetorno.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"
#include "reports/finance/BaixasAutomaticas.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The session context is read once, and its year, school and unit go into the report heading
// later.
TrelBxAutomatica::TrelBxAutomatica(QWidget* dono) : QDialog(dono), contexto_(contextoDaSessao())
{
    setObjectName(QStringLiteral("relBxAutomatica"));
    setWindowTitle(QStringLiteral("relBxAutomatica"));
    auto* grade = new QGridLayout(this);
    // Where the Itaú reader leaves its processed files.
    ed_PATH_ORIGEM = new QLineEdit(QDir::toNativeSeparators(bank::mascaraDosProcessadosItau()), this);
    ed_PATH_ORIGEM->setObjectName(QStringLiteral("ed_PATH_ORIGEM"));
    auto* CHECA = financeiro::botao(this, "Busca", "CHECA");
    CHECA->setToolTip(QStringLiteral("Execute a busca dos arquivos."));
    grade->addWidget(new QLabel(QStringLiteral("CAMINHO DE ORIGEM DOS ARQUIVOS"), this), 0, 0, 1, 3);
    grade->addWidget(ed_PATH_ORIGEM, 1, 0, 1, 2);
    grade->addWidget(CHECA, 1, 2);
    LB1 = new QListWidget(this);
    LB1->setObjectName(QStringLiteral("LB1"));
    LB2 = new QListWidget(this);
    LB2->setObjectName(QStringLiteral("LB2"));
    auto* SB1 = financeiro::botao(this, ">", "SB1");
    auto* SB2 = financeiro::botao(this, "<", "SB2");
    SB3 = financeiro::botao(this, ">>", "SB3");
    SB4 = financeiro::botao(this, "<<", "SB4");
    auto* SB5 = financeiro::botao(this, "Limpar", "SB5");
    SB5->setToolTip(QStringLiteral("Limpar os combos"));
    auto* setas = new QVBoxLayout;
    for (QPushButton* b : {SB1, SB2, SB3, SB4, SB5})
        setas->addWidget(b);
    grade->addWidget(LB1, 2, 0);
    grade->addLayout(setas, 2, 1);
    grade->addWidget(LB2, 2, 2);
    auto* sbEXECUTAR = financeiro::botao(this, "Visualizar", "sbEXECUTAR");
    auto* fechar = financeiro::botao(this, "Fechar", "SpeedButton6");
    pControle = new QLabel(this);
    pControle->setObjectName(QStringLiteral("pControle"));
    grade->addWidget(pControle, 3, 0, 1, 3);
    grade->addWidget(sbEXECUTAR, 4, 0);
    grade->addWidget(fechar, 4, 2);
    connect(CHECA, &QPushButton::clicked, this, &TrelBxAutomatica::CHECAClick);
    connect(SB1, &QPushButton::clicked, this, [this] { move(LB1, LB2, false); });
    connect(SB2, &QPushButton::clicked, this, [this] { move(LB2, LB1, false); });
    // After everything has moved to the right there is nothing left to move that way, so this
    // button is disabled and its opposite enabled. SB4 does the reverse.
    connect(SB3, &QPushButton::clicked, this, [this] {
        move(LB1, LB2, true);
        SB3->setEnabled(false);
        SB4->setEnabled(true);
    });
    connect(SB4, &QPushButton::clicked, this, [this] {
        move(LB2, LB1, true);
        SB3->setEnabled(true);
        SB4->setEnabled(false);
    });
    connect(SB5, &QPushButton::clicked, this, [this] {
        LB1->clear();
        LB2->clear();
    });
    connect(sbEXECUTAR, &QPushButton::clicked, this, &TrelBxAutomatica::sbEXECUTARClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
}

// Moves the current item, or all of them, between the lists. takeItem removes an item from its
// list and gives up ownership, so each one taken must be added to the other list or deleted.
void TrelBxAutomatica::move(QListWidget* de, QListWidget* para, bool todos)
{
    if (!todos) {
        // Without a current item the click does nothing.
        if (QListWidgetItem* item = de->currentItem())
            para->addItem(de->takeItem(de->row(item)));
        return;
    }
    // Taking from row 0 until the list is empty keeps the order: a, b, c arrive as a, b, c. Items
    // with empty text are deleted on the way and not carried over.
    while (de->count() > 0) {
        QListWidgetItem* item = de->takeItem(0);
        if (!item->text().isEmpty())
            para->addItem(item);
        else
            delete item;
    }
}

// Starts a new choice: both lists are emptied, including files already moved to the right.
void TrelBxAutomatica::CHECAClick()
{
    LB1->clear();
    LB2->clear();
    const QFileInfo mascara(ed_PATH_ORIGEM->text());
    const QDir pasta = mascara.dir();
    const QStringList nomes =
        pasta.entryList({mascara.fileName()}, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // filePath puts the folder back in front of the bare name, so that the report can open the
    // file from the list's text alone.
    for (const QString& nome : nomes)
        LB1->addItem(pasta.filePath(nome));
}

void TrelBxAutomatica::sbEXECUTARClick()
{
    // Stops before a print job is opened when there is nothing to report.
    if (LB2->count() == 0) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("nada selecionando."));
        return;
    }
    QStringList arquivos;
    for (int i = 0; i < LB2->count(); ++i)
        arquivos << LB2->item(i)->text();
    matricial::Trabalho t(matricial::formato66x80());
    financeiro::abreImpressao(t, true);
    // Shows the files being handled while the report runs; the label is cleared again at the end.
    pControle->setText(arquivos.join(QStringLiteral(", ")));
    // The heading values go by position: the first four characters of the year, the school, the
    // unit, today's date and whether the school type is 10. The result is tested as a failure, so
    // a set value means that the report didn't complete and the job isn't closed through fecha.
    const auto falha = financeiro::imprimeBaixasAutomaticas(
        t, arquivos,
        {contexto_.ano.left(4), contexto_.nomeDaEscola, contexto_.unidadeDoCaption, QDate::currentDate(),
         sessao().TipoEscola == 10});
    if (falha)
        ui::erro(*falha);
    else
        t.fecha();
    // The choice is cleared after success and failure alike, so another run needs files to be
    // selected again.
    LB2->clear();
    pControle->clear();
}
