#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace billing {
class GradeDeTitulos;
}

// "Menutenção de Títulos - Alterar": corrects the due date, payment date,
// value, fine, discount and amount paid of one student's titles.
class TFrm_TituloAlterar_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_TituloAlterar_Unit(QWidget* dono = nullptr);

    Q_INVOKABLE void CarregaTitulos();
    void CarregaAluno(const QString& rgm);
    void BTNPesquisarClick();
    void sbGravarClick();
    void BitBtn1Click();
    void FormataCampos();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void mostraTituloAtual();
    void formataCaixa(QLineEdit* caixa);

    QLineEdit* mkrgm = nullptr;
    QLabel* lnome = nullptr;
    QLabel* lser = nullptr;
    QLabel* lres = nullptr;
    QPushButton* BTNPesquisar = nullptr;
    billing::GradeDeTitulos* grade = nullptr;
    QLineEdit* ed_CARDATVEN = nullptr;
    QLineEdit* ed_CARDATPAG = nullptr;
    QLineEdit* ed_CARVALCAR = nullptr;
    QLineEdit* ed_CARVALMUL = nullptr;
    QLineEdit* ed_carperdes = nullptr;
    QLineEdit* ed_CARVALPAG = nullptr;
    QPushButton* sbGravar = nullptr;
    QPushButton* BitBtn1 = nullptr;
    // The unit and school year when the window was made.
    QString unidade_;
    QString ano_;
};
