#pragma once
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;

// "GERAÇÃO DE NOTA FISCAL": the month's service invoices, their list and the
// RPS batch file.
class TFrm_GerarNF_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_GerarNF_Unit(QWidget* dono = nullptr);
    ~TFrm_GerarNF_Unit() override;

    void sbGERARCARNEClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    // Pads a month of 1 to 12; anything else is refused (reset to "01"): false.
    bool mkmesExit();
    void ED_RGMExit();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QString mes() const;

    QComboBox* mkmes = nullptr;
    QLineEdit* ED_RGM = nullptr;
    QDateEdit* dtEmissao = nullptr;
    QString ano_;
    QString unidade_;
};

// A text file shown in a memo window.
class Tfrm_texto : public QDialog {
    Q_OBJECT
public:
    Tfrm_texto(const QString& arquivo, QWidget* dono = nullptr);
};
