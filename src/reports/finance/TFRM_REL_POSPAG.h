#pragma once
#include <QDialog>
#include <QList>
#include <QSqlRecord>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Posição de Pagamentos" on dot-matrix pages: a student chosen by RGM or
// by name.
class TFRM_REL_POSPAG : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_REL_POSPAG(QWidget* dono = nullptr);
    ~TFRM_REL_POSPAG() override;

    void sbExecuteClick();
    void BtnLocalizarClick();
    void btvisuClick();
    void PRINTAClick();

private:
    void imprime(bool visualizar);

    QString unidade_;
    QString ano_;
    QLineEdit* EdRGM = nullptr;
    QComboBox* cbnom = nullptr;
    QPushButton* sbExecute = nullptr;
    QPushButton* btvisu = nullptr;
    QPushButton* printa = nullptr;
    QList<QSqlRecord> linhas_;
};
