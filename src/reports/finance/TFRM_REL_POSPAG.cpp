/*
 * Prints or previews one student's payment position, with the student given by RGM or looked up by
 * name. BtnLocalizarClick fills the name box with matches, and ui::rgmDoNome ties that box to the
 * RGM field. Only the RGM field is read by sbExecuteClick, which stores the titles found in
 * linhas_ and swaps the search button for the output buttons. Both output buttons call imprime,
 * which sends the stored rows without querying again and opens the window for another search.
 */
#include "reports/finance/TFRM_REL_POSPAG.h"

#include "app/Sessao.h"
#include "masterdata/Pesquisas.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/PosicaoMatricial.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFRM_REL_POSPAG::TFRM_REL_POSPAG(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("FRM_REL_POSPAG"));
    setWindowTitle(QStringLiteral("Posição de Pagamentos"));
    // Unit and year are copied when the window opens, so searches keep using them for as long as
    // it lives.
    unidade_ = sessao().unidadeDaLegenda();
    ano_ = sessao().AnoLetivo;
    auto* grade = new QGridLayout(this);
    EdRGM = new QLineEdit(this);
    EdRGM->setObjectName(QStringLiteral("EdRGM"));
    cbnom = new QComboBox(this);
    cbnom->setObjectName(QStringLiteral("cbnom"));
    cbnom->setEditable(true);
    // A combo box has a line edit only while editable, so this must come after setEditable.
    if (cbnom->lineEdit())
        ui::maiusculas(cbnom->lineEdit());
    auto* localizar = new QPushButton(QStringLiteral("Localizar"), this);
    localizar->setObjectName(QStringLiteral("BtnLocalizar"));
    localizar->setToolTip(QStringLiteral("Localizar..."));
    sbExecute = new QPushButton(QStringLiteral("Executar"), this);
    sbExecute->setObjectName(QStringLiteral("sbExecute"));
    btvisu = new QPushButton(QStringLiteral("Visualizar"), this);
    btvisu->setObjectName(QStringLiteral("btvisu"));
    printa = new QPushButton(QStringLiteral("Imprimir"), this);
    printa->setObjectName(QStringLiteral("printa"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    // Buttons in a QDialog are auto-default, so without this Enter in a field could press one of
    // them.
    for (QPushButton* b : {localizar, sbExecute, btvisu, printa, fechar})
        b->setAutoDefault(false);
    grade->addWidget(new QLabel(QStringLiteral("RGM:"), this), 0, 0);
    grade->addWidget(EdRGM, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Nome:"), this), 1, 0);
    grade->addWidget(cbnom, 1, 1);
    grade->addWidget(localizar, 1, 2);
    grade->addWidget(sbExecute, 2, 0);
    grade->addWidget(btvisu, 2, 1);
    grade->addWidget(printa, 2, 2);
    grade->addWidget(fechar, 0, 2);
    btvisu->setVisible(false);
    printa->setVisible(false);
    connect(sbExecute, &QPushButton::clicked, this, &TFRM_REL_POSPAG::sbExecuteClick);
    connect(localizar, &QPushButton::clicked, this, &TFRM_REL_POSPAG::BtnLocalizarClick);
    connect(btvisu, &QPushButton::clicked, this, &TFRM_REL_POSPAG::btvisuClick);
    connect(printa, &QPushButton::clicked, this, &TFRM_REL_POSPAG::PRINTAClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::rgmDoNome(cbnom, EdRGM, true);
    ui::escFecha(this);
}

TFRM_REL_POSPAG::~TFRM_REL_POSPAG() = default;

void TFRM_REL_POSPAG::sbExecuteClick()
{
    if (EdRGM->text().trimmed().isEmpty()) {
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("Preencha o campo RGM."));
        return;
    }
    bool numero = false;
    // Leading zeros are accepted, so "00123" searches for 123, while "12a" fails the conversion
    // and is refused below.
    const int rgm = EdRGM->text().trimmed().toInt(&numero);
    if (!numero) {
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("RGM inválido."));
        return;
    }
    const auto linhas = financeiro::titulosDaPosicaoMatricial(unidade_, ano_, rgm);
    // A failed read returns before linhas_ or the buttons change.
    if (!linhas) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os títulos do aluno.\n") + linhas.mensagem());
        return;
    }
    linhas_ = *linhas;
    const bool achou = !linhas_.isEmpty();
    btvisu->setVisible(achou);
    printa->setVisible(achou);
    // Search and output are exclusive: with rows found only the outputs are usable, and imprime
    // reverses this.
    sbExecute->setEnabled(!achou);
    if (!achou)
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhum registro encontrado."));
}

void TFRM_REL_POSPAG::BtnLocalizarClick()
{
    QString erro;
    // The typed text is passed on before the box is emptied; emptying comes ahead of the failure
    // check so old matches do not outlive a failed search.
    const auto achados = masterdata::pesquisaAlunos(unidade_, cbnom->currentText(), false, &erro);
    cbnom->clear();
    if (!achados) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível pesquisar os alunos.\n") + erro);
        return;
    }
    for (const masterdata::AlunoEncontrado& a : *achados)
        cbnom->addItem(a.nome + QStringLiteral(" - ") + a.rgm);
}

void TFRM_REL_POSPAG::imprime(bool visualizar)
{
    sbExecute->setEnabled(true);
    btvisu->setVisible(false);
    printa->setVisible(false);
    const QString escola = contextoDaSessao().escolaDoCaption;
    financeiro::imprimePosicaoMatricial(linhas_, ano_, escola, visualizar);
}

void TFRM_REL_POSPAG::btvisuClick() { imprime(true); }

void TFRM_REL_POSPAG::PRINTAClick() { imprime(false); }
