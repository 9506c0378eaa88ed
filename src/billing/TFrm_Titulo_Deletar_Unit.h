#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace billing {
class GradeDeTitulos;
}

// "Menutenção de Títulos - Deletar": deletes single titles of one student,
// never one with a cheque registered against it.
class TFrm_Titulo_Deletar_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Titulo_Deletar_Unit(QWidget* dono = nullptr);

    Q_INVOKABLE void CarregaTitulos();
    void CarregaAluno(const QString& rgm);
    void BTNPesquisarClick();
    void sbDeletarClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QLineEdit* mkrgm = nullptr;
    QLabel* lnome = nullptr;
    QLabel* lser = nullptr;
    QLabel* lres = nullptr;
    QPushButton* BTNPesquisar = nullptr;
    QPushButton* sbDeletar = nullptr;
    billing::GradeDeTitulos* grade = nullptr;
    QString unidade_;
    QString ano_;
};
