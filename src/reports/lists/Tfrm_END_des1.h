/*
 * Declares a list dialog that keeps the rows in linhas_ and an optional descontos::Busca in
 * ultimaBusca_, so both last as long as the window.
 */
#pragma once
#include "reports/lists/Descontos.h"
#include "reports/lists/JanelaDeLista.h"

class QDateEdit;
class QKeyEvent;

// Discounted monthly fees of a period, or the full scholarship holders,
// with the addresses.
class Tfrm_END_des1 : public JanelaDeLista {
    Q_OBJECT
public:
    explicit Tfrm_END_des1(QWidget* dono = nullptr);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    descontos::Busca busca() const;
    void buscar();
    void saida(bool visualizar);

    QDateEdit* inicial_ = nullptr;
    QDateEdit* final_ = nullptr;
    QComboBox* serie_ = nullptr;
    QComboBox* turma_ = nullptr;
    QCheckBox* bolsistas_ = nullptr;
    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    listas::Linhas linhas_;
    // Starts empty, so whoever reads it must first check that it holds a value.
    std::optional<descontos::Busca> ultimaBusca_;
};
