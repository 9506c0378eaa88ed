#pragma once
#include "masterdata/CamposDeColunas.h"

#include <QDialog>
#include <QList>
#include <QSqlRecord>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

// "Cadastro de Responsáveis": finds a family of the unit by the father's,
// the mother's or the third payer's name and corrects its record.
class Tcadres_fina : public QDialog {
    Q_OBJECT
public:
    explicit Tcadres_fina(QWidget* dono = nullptr);

    void BtLocalizarClick();
    void bteditarClick();
    void btgravarClick();
    void btcancelarClick();
    void BitBtn2Click();
    QString unidade() const { return unidade_; }
    QString codigoAtual() const;

private:
    void montaPagina2(QWidget* pagina);

    QString unidade_;
    QList<QSqlRecord> achados_;
    QSqlRecord atual_;
    masterdata::CamposDeColunas campos_;
    QStackedWidget* Notebook_ = nullptr;
    QLineEdit* MKLOOK_ = nullptr;
    QPushButton* BtLocalizar_ = nullptr;
    QRadioButton* r1_ = nullptr;
    QRadioButton* r2_ = nullptr;
    QRadioButton* R3_ = nullptr;
    QTableWidget* grade_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* codigo_ = nullptr;
};

// "Lista dos Filhos": the students of the unit in the family shown by the register.
class Tcons_filhos : public QDialog {
    Q_OBJECT
public:
    Tcons_filhos(const QString& unidade, const QString& codigo, QWidget* dono = nullptr);
};
