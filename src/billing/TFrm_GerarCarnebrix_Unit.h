#pragma once
#include "billing/JanelaDeGeracaoDaEdicao.h"

// Booklet generation of the Brix, Dorv and Osko editions.
class TFrm_GerarCarnebrix_Unit : public JanelaDeGeracaoDaEdicao {
    Q_OBJECT
public:
    explicit TFrm_GerarCarnebrix_Unit(QWidget* dono = nullptr);
};
