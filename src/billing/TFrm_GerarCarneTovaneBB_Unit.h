#pragma once
#include "billing/JanelaDeGeracaoDaEdicao.h"

// Booklet generation of the Banco do Brasil editions (Tovane, Omri, Pendrila).
class TFrm_GerarCarneTovaneBB_Unit : public JanelaDeGeracaoDaEdicao {
    Q_OBJECT
public:
    explicit TFrm_GerarCarneTovaneBB_Unit(QWidget* dono = nullptr);
};
