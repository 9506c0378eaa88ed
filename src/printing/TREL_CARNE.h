#pragma once
#include "platform/ui/EscolhasDaBusca.h"

#include <QDialog>
#include <QList>
#include <QSqlRecord>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Carne de cobrança" of the Belmoro school: a page per student with the
// school's and the student's copy of one title.
class TREL_CARNE : public QDialog {
    Q_OBJECT
public:
    explicit TREL_CARNE(QWidget* dono = nullptr);

    void SpeedButton2Click();
    void sbvisuClick();
    void sbpriClick();
    void BEXClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QString tipo(const ui::EscolhasDaBusca& escolhas) const;
    // The month of the document number: "00", or each month of a range.
    // False (the clerk told) when the search left no page to print.
    bool imprime(bool visualizar, const QString& mes);

    QString unidade_, ano_;
    QList<QSqlRecord> alunos_, titulos_;
    ui::EscolhasDaBusca escolhas_;  // the boxes as the search read them: the pages read these
    QComboBox *ComboBox3 = nullptr, *ComboBox1 = nullptr, *CBpar = nullptr;
    QRadioButton *R1 = nullptr, *r2 = nullptr, *RB1 = nullptr, *RB2 = nullptr, *RB3 = nullptr;
    QLineEdit *MaskEdit1 = nullptr, *EdM_Instrucoes = nullptr, *MMES = nullptr;
    QPushButton *sbvisu = nullptr, *sbpri = nullptr;
    QSpinBox *MI = nullptr, *MF = nullptr;
    QWidget* meses = nullptr;
};
