/*
 * Joins the state of one open student window with the controls that show it. The rows as read sit
 * in registro_, the mode in modo_, and values that no box can hold sit in small members beside
 * them. The Mostra methods carry rows to boxes, the Limpa methods empty the boxes, and ficha
 * gathers boxes and members for the save. Other units see the window through TelaDoAluno, whose
 * text getters return what the boxes say now, not what was stored.
 */
#pragma once
#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/TelaDoAluno.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace masterdata {

class GrupoDeOpcoes;

// The student window shared by the generic and the Tovane editions: search
// by RGM, new student, edit, save, the school-year record, the family's main
// data and the operations list. The edition decides the boxes shown and the
// few rules that differ.
class JanelaDoAluno : public QDialog, public TelaDoAluno {
    Q_OBJECT
public:
    JanelaDoAluno(Edicao edicao, QWidget* dono);
    ~JanelaDoAluno() override;

    QDialog& janela() override { return *this; }
    Edicao edicao() const override { return edicao_; }
    // ModoEdicao: "I", "E" or empty.
    QString ModoEdicao() const { return modo_; }
    QString AnoLetivoCadAluno() const override { return ano_; }
    // Handed out by reference: a later search, save or cancel changes its content.
    const RegistroDoAluno& registro() const override { return registro_; }
    QString rgm() const override;
    QString codigoDaFamilia() const override;
    QString nomeDoAluno() const override;
    QString serie() const override;
    QString turma() const override;
    QString diaDeVencimento() const override;
    int tipoDeMatricula() const override;
    QString parcelas() const override;
    QString parcelasDeReserva() const override;
    QPlainTextEdit* MemoUltimaBusca() const { return MemoUltimaBusca_; }

    // Handlers, as the buttons run them.
    void BtnLocalizarClick();
    void BtnNovoClick();
    void BtnGravarClick();
    void BtnCancelarClick();
    void SpeedButton2Click();
    void BitBtn1Click();
    void btIrClick();

    void recarregaResponsavel() override;

private:
    // Must run before the other setup calls, as the controls are null until it creates them.
    void montaTela();
    void conecta();
    void preparaEdicao();
    // Opens the data panels and shuts the search; SaiEdicao does the opposite. Neither touches
    // modo_, which the button handlers set and clear.
    void EntraEdicao();
    void SaiEdicao();
    void LimpaTela();
    void LimpaHistorico();
    void MostraHistorico();
    void LimpaAluno();
    void MostraAluno();
    void MostraResponsavel();
    void mostraFamilia(const QSqlRecord& familia);
    void familiaDigitada();
    void mostraFoto(const QString& rgm);
    void localizaRgm();
    // Indexes 1 and 2, the letters B and D of kTipos, open the two discount boxes; any other
    // index, -1 included, locks them.
    void tipoDeMatriculaEscolhido(int indice);
    void vencimentoDeixado();
    void descontoAposDeixado();
    FichaDoAluno ficha() const;
    QString letraDoTipo() const;

    // Stored letters in button order: the position in the text is the item index, so reordering
    // either side alone would change what is saved.
    inline static const QString kTipos = QStringLiteral("NBDFSTA");
    inline static const QString kFinanceiro = QStringLiteral("MPT");
    inline static const QString kPedagogico = QStringLiteral("MPA");

    Edicao edicao_;
    QString modo_;
    // The last save of the new student on screen, when its outcome is unknown.
    masterdata::GravacaoIncerta incerta_;
    QString ano_;
    // Replaced as a whole by a search that finds a student, and emptied by BtnNovoClick and
    // LimpaTela.
    RegistroDoAluno registro_;
    // Kept apart from the groups so that a stored value with no matching button is saved as it was
    // read.
    QString financeiro_, pedagogico_, cor_;
    QString valorBruto_;            // the Tovane window's hidden values
    // HISCOBMAT as read, for the edition that shows no box for it. A QVariant keeps a null apart
    // from an empty text.
    QVariant cobrarMaterialLido_;
    QString familiaMostrada_;       // the family whose row the family boxes show

public:
    // Controls (objectNames as the windows name them).
    QLineEdit* Ed_Localizar = nullptr;
    QPushButton* BtnLocalizar = nullptr;
    QLabel* LBL_ANO_LETIVO = nullptr;
    QComboBox* cbOp = nullptr;
    QPushButton* btIr = nullptr;
    QLabel* Im_alu = nullptr;
    QPushButton* BtnNovo = nullptr;
    QPushButton* BtnGravar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QWidget* painelHistorico = nullptr;
    QWidget* painelPessoal = nullptr;
    QComboBox* Ed_SERIE = nullptr;
    QComboBox* Ed_TURMA = nullptr;
    QComboBox* Ed_NCHAMADA = nullptr;
    QComboBox* Ed_PERIODO = nullptr;
    GrupoDeOpcoes* RGTIPO_MATRICULA = nullptr;
    QLineEdit* Ed_DESCONTO = nullptr;
    QLineEdit* ed_aluvaldes = nullptr;
    QLineEdit* ed_ALUDATDESAPOS = nullptr;
    QLineEdit* Ed_VENCIMENTO = nullptr;
    // May be null, like Ed_val_matr, ed_aluvaldes, RGTIPO_cor and Cb9s, depending on the edition;
    // code shared by both must test them first.
    QLineEdit* Ed_VALOR = nullptr;
    QLineEdit* Ed_val_matr = nullptr;
    QLineEdit* Ed_HISDATMAT = nullptr;
    QLineEdit* Ed_HISTRAN = nullptr;
    QLineEdit* Ed_RGMANTERIOR = nullptr;  // "RGM anterior": his RGM in the unit he left
    QCheckBox* cbcar = nullptr;
    QCheckBox* CBox1HisCobMat = nullptr;
    QCheckBox* cb_HIS_ARQ_REM = nullptr;
    QCheckBox* CBinter = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QLineEdit* Ed_ALUNOMALU = nullptr;
    QComboBox* Ed_ALUTIPSEX = nullptr;
    QLineEdit* Ed_ALUTIPNAC = nullptr;
    QLineEdit* Ed_ALUTIPNAT = nullptr;
    QComboBox* Ed_ALUTIPEST = nullptr;
    QLineEdit* Ed_ALUDATNAS = nullptr;
    QLineEdit* Ed_ALUNUMRG = nullptr;
    QLineEdit* Ed_ALUDATRG = nullptr;
    QLineEdit* Ed_ALUNUMCOD = nullptr;
    QPushButton* sbCADRESPON = nullptr;
    GrupoDeOpcoes* RGTIPO_RES = nullptr;
    GrupoDeOpcoes* RG_ALURESPEDA = nullptr;
    QLineEdit* Ed_ALUQTPAR = nullptr;
    QLineEdit* Ed_ALUQTRESV = nullptr;
    QLineEdit* Ed_ALUQTMAT = nullptr;
    QLineEdit* Ed_RESNOMPAI = nullptr;
    QLineEdit* Ed_RESNOMMAE = nullptr;
    QLineEdit* Ed_RESNUMTEL = nullptr;
    QLineEdit* Ed_RESDESEND = nullptr;
    QLineEdit* Ed_RESVILA = nullptr;
    QLineEdit* Ed_RESDESBAI = nullptr;
    QLineEdit* Ed_RESDESCID = nullptr;
    QLineEdit* Ed_RESDESUFE = nullptr;
    QLineEdit* Ed_RESNUMCEP = nullptr;
    QLineEdit* Ed_RESCOMPLE = nullptr;
    QPushButton* btObs = nullptr;
    QFrame* painelObs = nullptr;
    QPlainTextEdit* Memo_ALUOBS = nullptr;
    QPushButton* btCan = nullptr;
    QWidget* GB_CERTIDAO = nullptr;
    QLineEdit* Ed_ALUNUMCN = nullptr;
    QLineEdit* Ed_ALULIVCN = nullptr;
    QLineEdit* Ed_ALUFOLCN = nullptr;
    QLineEdit* Ed_ALUNOMCA = nullptr;
    QLineEdit* Ed_ALUNUMTER = nullptr;
    QLineEdit* Ed_aludatmat = nullptr;
    GrupoDeOpcoes* RGTIPO_cor = nullptr;
    QCheckBox* Cb9s = nullptr;
    QPushButton* SpeedButton6 = nullptr;
    QPlainTextEdit* MemoUltimaBusca_ = nullptr;
};

}  // namespace masterdata
