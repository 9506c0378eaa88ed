/*
 * Declares the dialog that searches overdue titles and prints them as slips, together with the
 * search results it keeps between the two steps.
 */
#pragma once
#include "platform/ui/EscolhasDaBusca.h"
#include "reports/delinquency/Inadimplencia.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The booklet of overdue titles with corrected values.
class TREL_CARNE_atraso : public QDialog {
    Q_OBJECT
public:
    explicit TREL_CARNE_atraso(QWidget* dono = nullptr);

private:
    void escolhe(QRadioButton* opcao);
    void busca();
    void imprime(bool visualizar);

    inadimplencia::Contexto contexto_;
    QRadioButton* rbger_ = nullptr;
    QRadioButton* R1_ = nullptr;
    QRadioButton* r3_ = nullptr;
    QRadioButton* r2_ = nullptr;
    QComboBox* CBser_ = nullptr;
    QComboBox* cbtur_ = nullptr;
    QLineEdit* ergm_ = nullptr;
    // Unlike the series, class and RGM boxes, this one stays enabled under every option.
    QComboBox* CBpar_ = nullptr;
    QDateEdit* dtpref_ = nullptr;
    QLineEdit* instrucoes_[3] = {};
    QCheckBox* CBlin_ = nullptr;
    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    // The three results below and escolhas_ are replaced together by a successful busca();
    // imprime() does nothing more than hide its buttons when this list is empty.
    inadimplencia::Linhas titulos_;
    QHash<QString, inadimplencia::Linha> alunos_;
    // Event code to description, for the unit that was searched.
    QHash<QString, QString> eventos_;
    ui::EscolhasDaBusca escolhas_;  // the boxes as the search read them: the slips read these
};
