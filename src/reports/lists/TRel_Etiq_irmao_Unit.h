/*
 * Declares the window for sibling labels, in which a search fills etiquetas_ and the preview or
 * printout reads it.
 */
#pragma once
#include "reports/lists/Etiquetas.h"
#include "reports/lists/JanelaDeLista.h"

class QGroupBox;
class QShowEvent;

// One label per family naming up to three children, youngest first.
class TRel_Etiq_irmao_Unit : public JanelaDeLista {
    Q_OBJECT
public:
    explicit TRel_Etiq_irmao_Unit(QWidget* dono = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    // Slot of both mode radios.
    void modo();
    void executa();
    void saida(bool visualizar);

    QRadioButton* geral_ = nullptr;
    QRadioButton* nivelR_ = nullptr;
    QGroupBox* grupoGeral_ = nullptr;
    QGroupBox* grupoNivel_ = nullptr;
    QComboBox* serie_ = nullptr;
    QComboBox* turma_ = nullptr;
    QLineEdit* rgm_ = nullptr;
    // Kept in the order of etiquetas::Nivel, since executa() casts the position plus one to that
    // type.
    QList<QRadioButton*> niveis_;
    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    QList<etiquetas::Etiqueta> etiquetas_;
};
