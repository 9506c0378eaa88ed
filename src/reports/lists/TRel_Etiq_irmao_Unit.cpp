/*
 * Prints labels for siblings, chosen either by series, class or RGM, or by school level. The two
 * mode radios drive modo(), which enables the matching group; executa() turns the active group
 * into a SelecaoDeIrmaos and stores the labels read in etiquetas_; saida() lays them out on a
 * three-column sheet. The output buttons appear after a search that answered and are hidden again
 * by each output.
 */
#include "reports/lists/TRel_Etiq_irmao_Unit.h"
#include "platform/ui/AvisoDeFalha.h"

#include "platform/report/Relatorio.h"
#include "db/Rgm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TRel_Etiq_irmao_Unit::TRel_Etiq_irmao_Unit(QWidget* dono)
    : JanelaDeLista(QStringLiteral("TRel_Etiq_irmao_Unit"), QStringLiteral("IMPRESSÃO DE ETIQUETAS DOS ALUNOS -IRMÃOS"),
                    dono)
{
    corpo()->insertWidget(0, new QLabel(QStringLiteral("IMPRESSÃO DE ETIQUETAS DOS IRMÃOS"), this));
    auto* selecionar = new QGroupBox(QStringLiteral("Selecionar"), this);
    auto* ls = new QVBoxLayout(selecionar);
    geral_ = radio(QStringLiteral("Geral"), QStringLiteral("RB1"));
    nivelR_ = radio(QStringLiteral("Nível"), QStringLiteral("RB2"));
    // Qt makes radio buttons exclusive among those with the same parent. The mode radios live in
    // this box and the level radios in another, so choosing a level does not untick the mode.
    ls->addWidget(geral_);
    ls->addWidget(nivelR_);
    // The three groups side by side, so that the window keeps the 447 frame.
    auto* grupos = new QHBoxLayout;
    grupos->addWidget(selecionar);
    corpo()->addLayout(grupos);

    grupoGeral_ = new QGroupBox(QStringLiteral("Geral"), this);
    auto* lg = new QFormLayout(grupoGeral_);
    serie_ = combo(QStringLiteral("SerBox"), {});
    turma_ = combo(QStringLiteral("TURBOX"), listas::letras(QLatin1Char('A'), QLatin1Char('J')));
    rgm_ = caixa(QStringLiteral("ERGM"), 5);
    lg->addRow(QStringLiteral("SÉRIE:"), serie_);
    lg->addRow(QStringLiteral("TURMA"), turma_);
    lg->addRow(QStringLiteral("RGM:"), rgm_);
    grupos->addWidget(grupoGeral_);

    grupoNivel_ = new QGroupBox(QStringLiteral("Nível"), this);
    auto* ln = new QVBoxLayout(grupoNivel_);
    // Names and captions are paired by index, and the index also becomes the level in executa(). A
    // new level must keep its place in all three.
    const QStringList nomes{"R1", "R2", "R3", "R4", "r5", "r6"};
    const QStringList textos{QStringLiteral("Educação Infantil"), QStringLiteral("Ensino Fund 1"),
                             QStringLiteral("Ensino fund 2"),     QStringLiteral("Ensino Médio"),
                             QStringLiteral("EI   +   EF!"),      QStringLiteral("EI   +   EF2")};
    for (int i = 0; i < nomes.size(); ++i) {
        niveis_.append(radio(textos[i], nomes[i]));
        ln->addWidget(niveis_.last());
    }
    grupos->addWidget(grupoNivel_);
    // Neither mode is ticked at the start, so both groups stay disabled and the general fields
    // hidden until modo() runs.
    grupoGeral_->setEnabled(false);
    grupoNivel_->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(serie_), static_cast<QWidget*>(turma_), static_cast<QWidget*>(rgm_)})
        w->hide();
    connect(geral_, &QRadioButton::toggled, this, &TRel_Etiq_irmao_Unit::modo);
    connect(nivelR_, &QRadioButton::toggled, this, &TRel_Etiq_irmao_Unit::modo);

    auto* executar = botao(QStringLiteral("Execute"), QStringLiteral("CHECA"));
    visualizar_ = botao(QStringLiteral("Visualizar"), QStringLiteral("PRINTER1"));
    imprimir_ = botao(QStringLiteral("Imprimir"), QStringLiteral("PRINTER2"));
    auto* sair = botao(QStringLiteral("Sair"), QStringLiteral("btSair"));
    visualizar_->hide();
    imprimir_->hide();
    linhaDeBotoes({executar, visualizar_, imprimir_, sair});
    connect(executar, &QPushButton::clicked, this, &TRel_Etiq_irmao_Unit::executa);
    connect(visualizar_, &QPushButton::clicked, this, [this] { saida(true); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { saida(false); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

void TRel_Etiq_irmao_Unit::showEvent(QShowEvent* evento)
{
    // Refilling the list would lose what the user typed, so the text is saved here and put back at
    // the end.
    const QString atual = serie_->currentText();
    serie_->clear();
    serie_->addItems(listas::seriesDeTodasAsUnidades());
    // Qt selects the first item added to an empty box; this undoes that before the saved text
    // returns.
    serie_->setCurrentIndex(-1);
    serie_->setEditText(atual);
    JanelaDeLista::showEvent(evento);
}

// Switching modes toggles both radios and so runs this twice. That does no harm, because
// everything is worked out from the radios' present state rather than from the signal.
void TRel_Etiq_irmao_Unit::modo()
{
    const bool geral = geral_->isChecked();
    grupoGeral_->setEnabled(geral);
    grupoNivel_->setEnabled(!geral && nivelR_->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(serie_), static_cast<QWidget*>(turma_), static_cast<QWidget*>(rgm_)})
        w->setVisible(geral);
}

void TRel_Etiq_irmao_Unit::executa()
{
    // An RGM takes precedence: the series and class are blanked before they are read below, so
    // they do not narrow the search.
    if (!rgm_->text().trimmed().isEmpty()) {
        serie_->setEditText(QString());
        turma_->setEditText(QString());
    }
    etiquetas::SelecaoDeIrmaos s;
    s.unidade = contexto_.uniNumero;
    s.ano = contexto_.ano;
    s.geral = geral_->isChecked();
    if (s.geral) {
        // The box is rewritten first and the search key is then made from its new text, so the
        // user sees the value the key came from.
        rgm_->setText(etiquetas::caixaDeRgm(rgm_->text()));
        s.rgm = db::rgmComCincoDigitos(rgm_->text());
        s.serie = serie_->currentText();
        s.turma = turma_->currentText();
    } else if (nivelR_->isChecked()) {
        for (int i = 0; i < niveis_.size(); ++i)
            if (niveis_[i]->isChecked())
                s.nivel = static_cast<etiquetas::Nivel>(i + 1);
    }
    const auto lidas = etiquetas::etiquetasDeIrmaos(s);
    if (ui::mostraSeFalhou(lidas))
        return;
    etiquetas_ = *lidas;
    // Shown for any search that answered, even one without labels.
    visualizar_->show();
    imprimir_->show();
}

void TRel_Etiq_irmao_Unit::saida(bool visualizar)
{
    // Another output needs another search.
    visualizar_->hide();
    imprimir_->hide();
    relatorio::Relatorio r;
    r.setTitulo(windowTitle());
    listas::montaEtiquetas(r, etiquetas::folhaDeTresColunas(etiquetas::Folha::Irmaos), etiquetas_);
    if (visualizar)
        r.visualiza(this);
    else
        r.imprime();
}
