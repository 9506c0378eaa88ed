#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

// "Emissão de Carnes" of the Sarvenelo school: records the titles of one
// event and parcel, numbered from a confirmed first nosso número.
class TREL_emi_CARNE_vope : public QDialog {
    Q_OBJECT
public:
    explicit TREL_emi_CARNE_vope(QWidget* dono = nullptr);

    void SpeedButton2Click();
    void SpeedButton1Click();

private:
    void enchEventos();
    void mostraSequencia();
    void gera(const QString& marcador);

    QString unidade_, ano_;
    QComboBox *CBser = nullptr, *cbTurma = nullptr, *CBeve = nullptr, *CBpar = nullptr, *CBtipo = nullptr;
    QLineEdit *Mkrgm = nullptr, *edDIA = nullptr, *edMES = nullptr, *enosso = nullptr;
    QLabel* lstatus = nullptr;
};
