/*
 * Drives the student window's buttons and its two states: searching, with the data panels closed,
 * and editing, with the search closed. A search reads the rows into registro_, opens editing
 * through EntraEdicao, then clears and refills the boxes; a new student starts from an empty
 * registro_. The letter in modo_ tells the save which of the two it handles, and an empty one
 * makes the save do nothing. After a save that worked, or a cancel, LimpaTela empties boxes and
 * rows and returns to searching. A failed save leaves the screen and the mode as they were.
 */
#include "masterdata/JanelaDoAluno.h"

#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "masterdata/AbasDoResponsavel.h"
#include "masterdata/GrupoDeOpcoes.h"
#include "masterdata/OperacoesDoAluno.h"
#include "masterdata/TFrm_CON_ALUNO_Unit.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "db/Rgm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace masterdata {

namespace {

// A null box is accepted, as an edition may leave one out. The grey background marks a locked box.
void editavel(QLineEdit* caixa, bool sim)
{
    if (!caixa)
        return;
    caixa->setReadOnly(!sim);
    caixa->setStyleSheet(sim ? QStringLiteral("background: white;") : QStringLiteral("background: #d4d0c8;"));
}

}  // namespace

JanelaDoAluno::JanelaDoAluno(Edicao edicao, QWidget* dono) : QDialog(dono), edicao_(edicao)
{
    setWindowTitle(QStringLiteral("Cadastro de Alunos"));
    resize(800, 447);
    montaTela();
    conecta();
    // The year is taken from the session once, here; searches, saves and the closed-year check use
    // ano_, not the session's later value.
    ano_ = sessao().anoOuAtual();
    LBL_ANO_LETIVO->setText(ano_);
    preencheOperacoes(cbOp, edicao_);
    preparaEdicao();
    SaiEdicao();
    MemoUltimaBusca_->clear();
    btIr->setEnabled(false);
    mostraFoto(QString());
    ui::escFecha(this);
    ui::enterAvanca(this);
}

JanelaDoAluno::~JanelaDoAluno() = default;

// GrupoDeOpcoes sends clicado for clicks, not for setItemIndex, so code that sets an item must
// update the letters and locks itself.
void JanelaDoAluno::conecta()
{
    connect(Ed_Localizar, &QLineEdit::editingFinished, this, &JanelaDoAluno::localizaRgm);
    connect(BtnLocalizar, &QPushButton::clicked, this, &JanelaDoAluno::BtnLocalizarClick);
    connect(BtnNovo, &QPushButton::clicked, this, &JanelaDoAluno::BtnNovoClick);
    connect(BtnGravar, &QPushButton::clicked, this, &JanelaDoAluno::BtnGravarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &JanelaDoAluno::BtnCancelarClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &JanelaDoAluno::SpeedButton2Click);
    connect(sbCADRESPON, &QPushButton::clicked, this, &JanelaDoAluno::BitBtn1Click);
    connect(btIr, &QPushButton::clicked, this, &JanelaDoAluno::btIrClick);
    connect(SpeedButton6, &QPushButton::clicked, this, &QDialog::close);
    connect(btObs, &QPushButton::clicked, this, [this] {
        painelObs->setVisible(true);
        Memo_ALUOBS->setFocus();
    });
    connect(btCan, &QPushButton::clicked, this, [this] { painelObs->setVisible(false); });
    connect(RGTIPO_MATRICULA, &GrupoDeOpcoes::clicado, this, &JanelaDoAluno::tipoDeMatriculaEscolhido);
    connect(RGTIPO_RES, &GrupoDeOpcoes::clicado, this, [this](int i) {
        // The index picks the stored letter: item 1 of "MPT" gives "P".
        financeiro_ = kFinanceiro.mid(i, 1);
        focusNextChild();
    });
    connect(RG_ALURESPEDA, &GrupoDeOpcoes::clicado, this, [this](int i) {
        pedagogico_ = kPedagogico.mid(i, 1);
        focusNextChild();
    });
    if (RGTIPO_cor)
        connect(RGTIPO_cor, &GrupoDeOpcoes::clicado, this, [this](int i) {
            // Codes count from 1 and indexes from 0, so item 2 is kept as "3"; MostraAluno takes
            // the 1 off again.
            cor_ = QString::number(i + 1);
            focusNextChild();
        });
    connect(Ed_ALUNUMCOD, &QLineEdit::editingFinished, this, &JanelaDoAluno::familiaDigitada);
    connect(Ed_VENCIMENTO, &QLineEdit::editingFinished, this, &JanelaDoAluno::vencimentoDeixado);
    connect(ed_ALUDATDESAPOS, &QLineEdit::editingFinished, this, &JanelaDoAluno::descontoAposDeixado);
    ui::maiusculas(Ed_ALUTIPSEX->lineEdit());
}

void JanelaDoAluno::preparaEdicao()
{
    if (edicao_ == Edicao::Tovane)
        return;
    const int tipo = sessao().TipoEscola;
    if (tipo == 1)
        GB_CERTIDAO->setVisible(true);
    if (tipo == 5 || tipo == 12 || tipo == 8)
        CBinter->setVisible(true);
}

QString JanelaDoAluno::rgm() const { return Ed_Localizar->text().trimmed(); }
QString JanelaDoAluno::codigoDaFamilia() const { return Ed_ALUNUMCOD->text(); }
QString JanelaDoAluno::nomeDoAluno() const { return Ed_ALUNOMALU->text(); }
QString JanelaDoAluno::serie() const { return Ed_SERIE->currentText(); }
QString JanelaDoAluno::turma() const { return Ed_TURMA->currentText(); }
QString JanelaDoAluno::diaDeVencimento() const { return Ed_VENCIMENTO->text(); }
int JanelaDoAluno::tipoDeMatricula() const { return RGTIPO_MATRICULA->itemIndex(); }
QString JanelaDoAluno::parcelas() const { return Ed_ALUQTPAR->text(); }
QString JanelaDoAluno::parcelasDeReserva() const { return Ed_ALUQTRESV->text(); }

// Callers pass an empty rgm to blank the picture. A null image clears the label, so the previous
// student's photo does not stay.
void JanelaDoAluno::mostraFoto(const QString& rgm)
{
    const QImage foto = fotoDoAluno(rgm);
    if (foto.isNull())
        Im_alu->clear();
    else
        Im_alu->setPixmap(QPixmap::fromImage(foto).scaled(Im_alu->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Runs when the search box is left or Enter is pressed. It only tidies the number and blanks the
// photo; BtnLocalizarClick reads the rows.
void JanelaDoAluno::localizaRgm()
{
    mostraFoto(QString());
    const QString t = Ed_Localizar->text().trimmed();
    if (t.isEmpty())
        return;
    bool ok = false;
    const long long n = t.toLongLong(&ok);
    if (!ok) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("'") + t + QStringLiteral("' não é um número válido."));
        return;
    }
    // Only the first five characters count: "1234567" is cut to "12345" before the code is formed.
    // Zero and negative numbers stay as typed.
    if (n > 0)
        Ed_Localizar->setText(*db::rgmComCincoDigitos(t.left(5)));
}

// Finds a student by the typed number, or through the search dialog when the box is empty.
// registro_ is replaced only after a row is found, so a failed read or an unknown number leaves
// the held rows alone.
void JanelaDoAluno::BtnLocalizarClick()
{
    RGTIPO_MATRICULA->setItemIndex(-1);
    RGTIPO_RES->setItemIndex(-1);
    RG_ALURESPEDA->setItemIndex(-1);
    mostraFoto(QString());
    const QString t = Ed_Localizar->text().trimmed();
    if (t.isEmpty()) {
        const QString escolhido = abrePesquisaDeAlunos(this);
        if (!escolhido.isEmpty()) {
            Ed_Localizar->setText(escolhido);
            // The box now holds the chosen number, so this second pass skips the dialog and goes
            // on to the lookup.
            BtnLocalizarClick();
        }
        return;
    }
    bool ok = false;
    const long long n = t.toLongLong(&ok);
    if (!ok) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("'") + t + QStringLiteral("' não é um número válido."));
        return;
    }
    if (n <= 0) {
        LimpaHistorico();
        LimpaAluno();
        SaiEdicao();
        Ed_Localizar->clear();
        return;
    }
    SaiEdicao();
    const QString codigo = *db::rgmComCincoDigitos(t.left(5));
    Ed_Localizar->setText(codigo);
    QString erro;
    const auto lido = carregaRegistro(sessao().UnidadeAtual, ano_, codigo, &erro);
    if (!lido) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler o aluno.\n") + erro);
        return;
    }
    if (!lido->encontrado()) {
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("Registro não localizado, tente novamente."));
        return;
    }
    registro_ = *lido;
    // EntraEdicao unticks cbcar in the generic edition and sets the letter groups from members
    // that may still hold the last student's letters. The clearing and filling below must
    // therefore come after it.
    EntraEdicao();
    if (edicao_ == Edicao::Generica)
        sessao().UltimoRGMLocalizado = codigo;
    mostraFoto(codigo);
    // LimpaHistorico also resets Ed_DESCONTO and Ed_VENCIMENTO, which MostraAluno fills from the
    // student row, so it has to run before MostraAluno.
    LimpaHistorico();
    MostraHistorico();
    LimpaAluno();
    MostraAluno();
    MostraResponsavel();
    modo_ = QString::fromLatin1(kModoEdicao);
    btIr->setEnabled(true);
    if (Ed_SERIE->isEnabled())
        Ed_SERIE->setFocus();
}

void JanelaDoAluno::BtnNovoClick()
{
    const QString t = Ed_Localizar->text().trimmed();
    // A number in the box is looked up first, and a student who exists is opened for editing
    // instead. An unknown number is dropped.
    if (numeroDe(t) != 0) {
        QString erro;
        const auto lido = carregaRegistro(sessao().UnidadeAtual, ano_, *db::rgmComCincoDigitos(t.left(5)), &erro);
        if (!lido) {
            ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler o aluno.\n") + erro);
            return;
        }
        if (lido->encontrado()) {
            BtnLocalizarClick();
            return;
        }
    }
    // The numbers of a new student are taken when it is saved.
    Ed_Localizar->clear();
    registro_ = RegistroDoAluno();
    LimpaHistorico();
    LimpaAluno();
    if (edicao_ == Edicao::Generica)
        sbCADRESPON->setEnabled(false);
    Ed_HISDATMAT->setText(ui::dataBR(QDate::currentDate()));
    EntraEdicao();
    modo_ = QString::fromLatin1(kModoInclusao);
    incerta_ = {};
    if (edicao_ == Edicao::Generica) {
        // setItemIndex sends no clicado, so the handler is called by hand to lock the discount
        // boxes for type "N". cbcar is ticked here because EntraEdicao has just unticked it.
        RGTIPO_MATRICULA->setItemIndex(0);
        tipoDeMatriculaEscolhido(0);
        cbcar->setChecked(true);
    }
    Ed_ALUNOMALU->setFocus();
}

void JanelaDoAluno::BtnGravarClick()
{
    ContextoDaSessao contexto = contextoDaSessao();
    contexto.ano = ano_;
    if (modo_.isEmpty())
        return;
    const bool novo = modo_ == QLatin1String(kModoInclusao);
    // ficha reads the boxes, modo_ and registro_, so it is called while they are intact. A
    // repeated save receives the same incerta_.
    const ResultadoDaGravacao r = gravaCadastro(ficha(), edicao_, modo_, contexto, &incerta_);
    if (!r.gravado)
        return;
    LimpaTela();
    modo_.clear();
    // A new student's number shows in the search box, ready to be found.
    if (novo)
        Ed_Localizar->setText(r.rgm);
}

void JanelaDoAluno::BtnCancelarClick()
{
    incerta_ = {};
    LimpaTela();
    modo_.clear();
    Ed_Localizar->setFocus();
}

// registro_ is emptied along with the boxes, so no handler goes on working with rows no longer
// shown. modo_ and incerta_ are left to the callers.
void JanelaDoAluno::LimpaTela()
{
    RGTIPO_MATRICULA->setItemIndex(-1);
    RGTIPO_RES->setItemIndex(-1);
    RG_ALURESPEDA->setItemIndex(-1);
    mostraFoto(QString());
    LimpaHistorico();
    LimpaAluno();
    Ed_ALUNUMCOD->clear();
    Ed_Localizar->clear();
    registro_ = RegistroDoAluno();
    SaiEdicao();
    btIr->setEnabled(false);
    cbOp->setCurrentIndex(-1);
}

// The record is read again whatever excluiHistorico did, since its result is not used here. If
// that read fails, the old row stays in registro_ and is shown again.
void JanelaDoAluno::SpeedButton2Click()
{
    excluiHistorico(sessao().UnidadeAtual, ano_, ficha(), registro_.temHistorico());
    if (registro_.encontrado()) {
        QString erro;
        if (const auto his = CarregaHistorico(sessao().UnidadeAtual, ano_, rgm(), &erro))
            registro_.historico = *his;
        else
            ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler o histórico do aluno.\n") + erro);
    }
    LimpaHistorico();
    MostraHistorico();
}

void JanelaDoAluno::BitBtn1Click()
{
    const auto codigo = db::rgmComCincoDigitos(Ed_ALUNUMCOD->text());
    if (!codigo) {
        Ed_ALUNUMCOD->setText(QStringLiteral("00000"));
        return;
    }
    Ed_ALUNUMCOD->setText(*codigo);
    // The editor works on the family stored for the student; a code typed
    // over it opens nothing.
    QString erro;
    const auto familia = CarregaResponsavel(textoDe(registro_.aluno, "ALUNUMCOD"), &erro);
    if (!familia) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os responsáveis.\n") + erro);
        return;
    }
    registro_.responsavel = *familia;
    if (registro_.responsavel.isEmpty() || textoDe(registro_.responsavel, "RESNUMCOD") != *codigo)
        return;
    abreAbasDoResponsavel(*this);
}

// Reads the held family row again by its own RESNUMCOD and redraws the family boxes. With no
// family held it does nothing; after a failed read the old row is shown again.
void JanelaDoAluno::recarregaResponsavel()
{
    if (registro_.responsavel.isEmpty())
        return;
    QString erro;
    if (const auto familia = CarregaResponsavel(textoDe(registro_.responsavel, "RESNUMCOD"), &erro))
        registro_.responsavel = *familia;
    else
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os responsáveis.\n") + erro);
    MostraResponsavel();
}

void JanelaDoAluno::btIrClick()
{
    if (numeroDe(rgm()) <= 0)
        return;
    if (cbOp->currentIndex() < 0) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Você deve selecionar uma opção antes de clicar aqui."));
        cbOp->setFocus();
        return;
    }
    executaOperacao(*this, cbOp->currentIndex());
}

void JanelaDoAluno::EntraEdicao()
{
    // indexOf finds an empty text at position 0, which would choose the first item. The "?" is in
    // neither letter list, so an empty letter gives -1 and no choice.
    RGTIPO_RES->setItemIndex(kFinanceiro.indexOf(financeiro_.isEmpty() ? QStringLiteral("?") : financeiro_));
    RG_ALURESPEDA->setItemIndex(kPedagogico.indexOf(pedagogico_.isEmpty() ? QStringLiteral("?") : pedagogico_));
    Ed_Localizar->setEnabled(false);
    BtnLocalizar->setEnabled(false);
    BtnNovo->setEnabled(false);
    BtnGravar->setEnabled(true);
    painelHistorico->setEnabled(true);
    painelPessoal->setEnabled(true);
    if (edicao_ == Edicao::Generica)
        cbcar->setChecked(false);
    // A lock that cannot be read keeps the class boxes closed.
    QString erro;
    const std::optional<bool> fechado = anoFechado(sessao().UnidadeAtual, ano_, &erro);
    if (!fechado)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler se o ano letivo está fechado.\n") + erro);
    // An empty optional does not equal false, so livre is true only when the lock was read and the
    // year is open.
    const bool livre = fechado == false;
    for (QWidget* w : {static_cast<QWidget*>(Ed_SERIE), static_cast<QWidget*>(Ed_TURMA),
                       static_cast<QWidget*>(Ed_NCHAMADA), static_cast<QWidget*>(Ed_PERIODO)})
        w->setEnabled(livre);
}

void JanelaDoAluno::SaiEdicao()
{
    Ed_Localizar->setEnabled(true);
    BtnLocalizar->setEnabled(true);
    BtnNovo->setEnabled(true);
    BtnGravar->setEnabled(false);
    painelHistorico->setEnabled(false);
    painelPessoal->setEnabled(false);
}

void JanelaDoAluno::tipoDeMatriculaEscolhido(int indice)
{
    const bool comDesconto = indice == 1 || indice == 2;
    editavel(Ed_DESCONTO, comDesconto);
    editavel(ed_aluvaldes, comDesconto);
}

// Text that is not a number is cleared silently; a number outside 0 to 31 also gets a message and
// the focus back. Zero passes, as the generic edition shows "0" for no day.
void JanelaDoAluno::vencimentoDeixado()
{
    const QString t = Ed_VENCIMENTO->text().trimmed();
    if (t.isEmpty())
        return;
    bool ok = false;
    const int dia = t.toInt(&ok);
    if (!ok) {
        Ed_VENCIMENTO->clear();
    } else if (dia < 0 || dia > 31) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Você deve digitar um número entre 01 até 31."));
        Ed_VENCIMENTO->clear();
        Ed_VENCIMENTO->setFocus();
    }
}

// Rewrites a readable date in the common format and empties the box otherwise, with no message.
void JanelaDoAluno::descontoAposDeixado()
{
    bool ok = false;
    const QDate d = ui::leDataBR(ed_ALUDATDESAPOS->text(), &ok);
    ed_ALUDATDESAPOS->setText(ok ? ui::dataBR(d) : QString());
}

}  // namespace masterdata
