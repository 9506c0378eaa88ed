#pragma once
#include <QDialog>
#include <memory>

namespace matricial {
class Trabalho;
}

class QComboBox;
class QPushButton;

// "Relação por Vencimento": the titles of the school year by due date on
// dot-matrix pages.
class TRel_Vencimento_Quelm : public QDialog {
    Q_OBJECT
public:
    explicit TRel_Vencimento_Quelm(QWidget* dono = nullptr);
    ~TRel_Vencimento_Quelm() override;

    void sbExecuteClick();
    void btvisuClick();
    void PRINTAClick();

private:
    void imprime(bool visualizar);
    void reabreBusca();

    QString unidade_, ano_;
    QComboBox* SERBOX = nullptr;
    QComboBox* TURBOX = nullptr;
    QComboBox* CBmes = nullptr;
    QPushButton* sbExecute = nullptr;
    QPushButton* btvisu = nullptr;
    QPushButton* printa = nullptr;
    // The pages the search laid out, as it read the titles; printed or
    // previewed as they stand.
    std::unique_ptr<matricial::Trabalho> impresso_;
};
