#pragma once
#include "db/AnoLetivo.h"
#include "platform/ui/EscolhasDaBusca.h"

#include <QDialog>
#include <QList>
#include <QSqlRecord>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Carne de cobrança": dot-matrix slips of a series or one RGM for a typed
// due day and month.
class TREL_emi_CARNE : public QDialog {
    Q_OBJECT
public:
    explicit TREL_emi_CARNE(QWidget* dono = nullptr);

    void SpeedButton2Click();
    void sbvisuClick() { executa(true); }
    void sbpriClick() { executa(false); }

private:
    void executa(bool visualizar);

    QString unidade_, ano_;
    QList<QSqlRecord> alunos_;
    std::optional<db::CalendarioDoAno> calendario_;  // the students' months
    ui::EscolhasDaBusca escolhas_;  // the boxes as the search read them: the slips read these
    QRadioButton* R1 = nullptr;
    QRadioButton* r2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
    QLineEdit* MDIA = nullptr;
    QLineEdit* MMES = nullptr;
    QPushButton* sbvisu = nullptr;
    QPushButton* sbpri = nullptr;
};
