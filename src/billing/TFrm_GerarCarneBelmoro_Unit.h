#pragma once
#include "billing/JanelaDeGeracaoDaEdicao.h"

// Booklet generation of the Belmoro edition.
class TFrm_GerarCarneBelmoro_Unit : public JanelaDeGeracaoDaEdicao {
    Q_OBJECT
public:
    explicit TFrm_GerarCarneBelmoro_Unit(QWidget* dono = nullptr);
};
