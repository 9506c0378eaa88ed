#pragma once
#include "platform/ui/EscolhasDaBusca.h"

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
    // The title type the type radios choose: P, E or M.
    QString tipoDoTitulo(const ui::EscolhasDaBusca& escolhas) const;
    std::unique_ptr<relatorio::Relatorio> monta(int copias) const;
    void mostraMeses(bool sim);

    QString unidade_, ano_;
    QList<QSqlRecord> alunos_, titulos_;
    ui::EscolhasDaBusca escolhas_;  // the boxes as the search read them: the leaves read these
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
