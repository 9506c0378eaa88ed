#pragma once
#include <optional>
#include <QDialog>
#include <QList>
#include <QSqlRecord>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Cadastro de Planos": the fee plan rows of one student for the unit and
// school year of the session: per parcel a value, a discount percentage and
// a due date that the title rules use instead of the class's.
class TfrmCadPlanos_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCadPlanos_Unit(QWidget* dono = nullptr);

    static const QString kDataInvalida;
    static const QString kFalhaGravacao;
    static const QString kPerguntaExclusao;

    // Loads the student of sessao().AlunoSelecionado into the header and its rows.
    Q_INVOKABLE void CarregaAluno();
    void BTNPesquisarClick();
    void btInsClick();
    void btAltClick();
    void btExcClick();
    void btGraClick();
    void btCanClick();

    QString rgm() const { return rgm_; }
    QString ano() const { return ano_; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void SetaBts1(bool a, bool b, bool c);
    void SetaBts2(bool a, bool b);
    void Navega();
    void carregaGrade();
    void limpaCabecalho();
    void mostraCampos(const QSqlRecord* linha);
    int linhaAtual() const;

    QString unidade_;
    QString ano_;
    QString rgm_;
    QList<QSqlRecord> linhas_;
    // The stored row "Editar" began on (none while adding): "Gravar" rewrites
    // that row whatever the grid shows by then.
    std::optional<QSqlRecord> emEdicao_;
    void emEdicao(bool sim);
    bool teclas_ = false;

    QLabel* lRGM = nullptr;
    QLabel* lAlu = nullptr;
    QLabel* lSer = nullptr;
    QLabel* lTur = nullptr;
    QPushButton* BTNPesquisar = nullptr;
    QPushButton* btIns = nullptr;
    QPushButton* btAlt = nullptr;
    QPushButton* btExc = nullptr;
    QPushButton* btGra = nullptr;
    QPushButton* btCan = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QGroupBox* pDados = nullptr;
    QComboBox* parcela_ = nullptr;
    QLineEdit* vencimento_ = nullptr;
    QLineEdit* valor_ = nullptr;
    QLineEdit* percentual_ = nullptr;
    QLabel* painel0_ = nullptr;
    QLabel* painel1_ = nullptr;
};
