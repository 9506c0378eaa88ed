#pragma once
#include "platform/ui/EscolhasDaBusca.h"
#include "reports/common/Listas.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

// "Relatório do Faturamento Mensal": the students billed for a parcel, class
// by class, as a graphic report or dot-matrix pages; the summary; the
// students with at most six titles. TREL_FATU_quelm searches by summary,
// series or class and bills the fee less the series discount.
class TREL_FATU : public QDialog {
    Q_OBJECT
public:
    explicit TREL_FATU(QWidget* dono = nullptr) : TREL_FATU(dono, false) {}

    void CHECAClick();
    void PRINTAClick();
    void verpriClick();

protected:
    TREL_FATU(QWidget* dono, bool quelm);

private:
    void saida(bool visualizar);

    bool quelm_;
    listas::Contexto contexto_;
    QComboBox* serbox = nullptr;
    QComboBox* turbox = nullptr;
    QComboBox* parbox = nullptr;
    QCheckBox* r1 = nullptr;
    QCheckBox* CBano = nullptr;
    QCheckBox* cbmatr = nullptr;
    QCheckBox* CBdes = nullptr;
    QCheckBox* cbm = nullptr;
    QCheckBox* cbqt1 = nullptr;
    QRadioButton* rbResumo = nullptr;
    QRadioButton* rbSerie = nullptr;
    QRadioButton* rbTurma = nullptr;
    QPushButton* PRINTA = nullptr;
    QPushButton* verpri = nullptr;
    std::optional<listas::Linhas> linhas_;
    ui::EscolhasDaBusca escolhas_;  // the boxes as the search read them: the print reads these
};

class TREL_FATU_quelm : public TREL_FATU {
    Q_OBJECT
public:
    explicit TREL_FATU_quelm(QWidget* dono = nullptr) : TREL_FATU(dono, true) {}
};
