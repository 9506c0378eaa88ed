#pragma once
#include "reports/lists/JanelaDeLista.h"
#include "reports/lists/Recibos.h"

class QSpinBox;
class QTableWidget;

// Receipt in running text of one parcel, found by name or RGM: one receipt
// a page. The two variants below print two copies a page.
class TRel_ReciboMensalidade_Unit : public JanelaDeLista {
    Q_OBJECT
public:
    explicit TRel_ReciboMensalidade_Unit(QWidget* dono = nullptr);

protected:
    TRel_ReciboMensalidade_Unit(const QString& classe, recibos::Modelo modelo, QWidget* dono);

private:
    void pesquisa();
    void saida(bool visualizar);
    void mostraValorDaLinha();

    recibos::Modelo modelo_;
    QLineEdit* texto_ = nullptr;
    QCheckBox* todas_ = nullptr;
    QSpinBox* parcela_ = nullptr;
    QComboBox* chave_ = nullptr;
    QComboBox* firma_ = nullptr;
    QLineEdit* valor_ = nullptr;
    QCheckBox* matricial_ = nullptr;
    QTableWidget* grade_ = nullptr;
    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    listas::Linhas resultado_;
    int parcelaDaBusca_ = 1;
    QString cabecalho_;
};

// Two copies a page, headed by the firm chosen on the window.
class TRel_ReciboMensalidade_bmo : public TRel_ReciboMensalidade_Unit {
    Q_OBJECT
public:
    explicit TRel_ReciboMensalidade_bmo(QWidget* dono = nullptr);
};

// Two copies a page headed by the unit record, with the amount editable.
class TRel_ReciboMensalidade_Pelud_Unit : public TRel_ReciboMensalidade_Unit {
    Q_OBJECT
public:
    explicit TRel_ReciboMensalidade_Pelud_Unit(QWidget* dono = nullptr);
};
