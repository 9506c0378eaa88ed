#pragma once
#include "reports/delinquency/JanelaDeCarta.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QRadioButton;

// Delinquents of one title kind by due-date range, as a graphic report or
// on the dot-matrix printer.
class Trel_fina2_Unit : public JanelaDeCarta {
    Q_OBJECT
public:
    explicit Trel_fina2_Unit(QWidget* dono = nullptr);

private:
    void checa() override;
    void imprime(bool visualizar) override;

    QComboBox* SERBOX_ = nullptr;
    QComboBox* TURBOX_ = nullptr;
    QRadioButton* material_ = nullptr;
    QRadioButton* mensalidades_ = nullptr;
    QRadioButton* reserva_ = nullptr;
    QDateEdit* inicial_ = nullptr;
    QDateEdit* final_ = nullptr;
    QCheckBox* matricial_ = nullptr;
    std::optional<inadimplencia::Linhas> titulos_;
    QHash<QString, inadimplencia::Linha> alunos_;
};
