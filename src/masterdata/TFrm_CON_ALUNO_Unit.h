#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Pesquisa de alunos": the student search every window opens; it leaves the
// chosen RGM in sessao().AlunoSelecionado when it closes.
class TFrm_CON_ALUNO_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_CON_ALUNO_Unit(QWidget* dono = nullptr);

    void Pesquisa();
    bool Confirmado() const { return confirmado_; }

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void confirma();
    void cancela();
    void digitaNaLista(const QString& texto);
    QString rgmDaLinhaAtual() const;

    QLineEdit* EdLocalizar_;
    QCheckBox* CheckBox1_;
    QPushButton* BUTExecute_;
    QPushButton* BTNConfirmar_;
    QPushButton* BTNCancelar_;
    QTableWidget* DBGrid1_;
    bool confirmado_ = false;
    bool listaAberta_ = false;
    QString TextoDigitado_;
};

// Opens the search dialog owned by dono (when none is open) and returns
// sessao().AlunoSelecionado as the dialog left it.
QString abrePesquisaDeAlunos(QWidget* dono);

// The open Tovane student window keeps the last search in a box of its own
// (the box ticked, the text typed and the RGM chosen): the search fills
// itself from it when it opens and leaves its outcome there when it closes.
// The window hands its box over while it is open.
void guardaBuscasDoAlunoEm(QPlainTextEdit* memo);
void esqueceBuscasDoAlunoEm(QPlainTextEdit* memo);
