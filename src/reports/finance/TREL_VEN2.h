#pragma once
#include <QDialog>
#include <QList>
#include <QSqlRecord>

#include "reports/finance/Descontos.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

// "Relação de Descontos": discounts in general (graphic report or
// dot-matrix list), students with a 100 % discount and the individual
// discounts of one parcel.
class TREL_VEN2 : public QDialog {
    Q_OBJECT
public:
    explicit TREL_VEN2(QWidget* dono = nullptr);
    ~TREL_VEN2() override;

    void CONFClick();
    void visuaClick();
    void PRINTAClick();

private:
    financeiro::FiltroDeDescontos filtro() const;
    void imprime(bool visualizar);

    QString unidade_, ano_;
    QComboBox* cbSerie = nullptr;
    QComboBox* cbTUR = nullptr;
    QComboBox* cbpar = nullptr;
    QCheckBox* CBanoatu = nullptr;
    QCheckBox* cbdtur = nullptr;
    QRadioButton* rbdes = nullptr;
    QRadioButton* rbm = nullptr;
    QRadioButton* rb100 = nullptr;
    QRadioButton* rbdesa = nullptr;
    QPushButton* visua = nullptr;
    QPushButton* PRINTA = nullptr;
    financeiro::FiltroDeDescontos pesquisado_;
    QList<QSqlRecord> linhas_;
};
