#pragma once
#include <QDialog>
#include <QList>
#include <QSqlRecord>
#include <memory>

namespace relatorio {
class Relatorio;
}

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

// "Carne de cobrança" of the Brix, Dorv and Osko schools: the unpaid titles
// of one type and parcel as booklet leaves, for the school, a series, a
// class, one student or three.
class TREL_CARNE_brix : public QDialog {
    Q_OBJECT
public:
    explicit TREL_CARNE_brix(QWidget* dono = nullptr);

    void SpeedButton2Click();
    void sbvisuClick();
    void sbpriClick();
    void BEXClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void modo(QRadioButton* escolhido);
    void tipo(int parcelas);
    std::unique_ptr<relatorio::Relatorio> monta(int copias) const;
    void mostraMeses(bool sim);

    QString unidade_, ano_, tipo_ = QStringLiteral("P");
    QList<QSqlRecord> alunos_, titulos_;
    bool linhaDeCorte_ = false;
    QComboBox* ComboBox3 = nullptr;
    QRadioButton *Rbger = nullptr, *R1 = nullptr, *r3 = nullptr, *r2 = nullptr, *R4 = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *CBpar = nullptr, *cbeve = nullptr;
    QLineEdit *MaskEdit1 = nullptr, *mkr1 = nullptr, *mkr2 = nullptr, *mkr3 = nullptr;
    QWidget* painelRgm = nullptr;
    QRadioButton *RB1 = nullptr, *RB2 = nullptr, *RB3 = nullptr;
    QLineEdit *EdM_Instrucoes1 = nullptr, *EdM_Instrucoes2 = nullptr, *EdM_Instrucoes3 = nullptr;
    QCheckBox* CBlin = nullptr;
    QPushButton *sbvisu = nullptr, *sbpri = nullptr, *BEX = nullptr;
    QSpinBox *MI = nullptr, *MF = nullptr;
    QWidget* meses = nullptr;
};
