#pragma once
#include "masterdata/JanelaDoAluno.h"

// "Cadastro de Alunos" of every edition but Tovane.
class TFrm_CadAluno_padrao : public masterdata::JanelaDoAluno {
    Q_OBJECT
public:
    explicit TFrm_CadAluno_padrao(QWidget* dono = nullptr);
};
