#pragma once
#include "billing/JanelaDeGeracaoDaEdicao.h"

// Booklet generation of the Itaú editions (Peludina, Quibrolandia).
class TFrm_GerarCarnepeluditau_Unit : public JanelaDeGeracaoDaEdicao {
    Q_OBJECT
public:
    explicit TFrm_GerarCarnepeluditau_Unit(QWidget* dono = nullptr);
};
