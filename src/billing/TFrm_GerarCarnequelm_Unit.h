#pragma once
#include "billing/JanelaDeGeracaoDaEdicao.h"

// Booklet generation of the Quelm edition.
class TFrm_GerarCarnequelm_Unit : public JanelaDeGeracaoDaEdicao {
    Q_OBJECT
public:
    explicit TFrm_GerarCarnequelm_Unit(QWidget* dono = nullptr);
};
