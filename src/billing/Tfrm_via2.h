#pragma once
#include <QDialog>
#include <QList>
#include <QSqlRecord>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// "Emissão de 2a Via": second copies of the bank slips of one parcel for a
// student or a class, printed through the boleto component.
class Tfrm_via2 : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_via2(QWidget* dono = nullptr);

    void CHECAClick();
    void PRINT1Click();

private:
    QLineEdit* editANO_;
    QLineEdit* editRGM_;
    QLineEdit* editParcela_;
    QComboBox* cbSer_;
    QComboBox* cbTur_;
    QPushButton* PRINT1_;
    QPlainTextEdit* Memo1_;
    QWidget* painelValor_;
    QLineEdit* editValor_;
    QLineEdit* editDataVencimento_;
    QList<QSqlRecord> titulos_;
};
