#pragma once
#include "masterdata/JanelaDoAluno.h"

// "Cadastro de Alunos" of the Tovane edition (code 6). While it is open it is
// the current student of the rest of the program.
class TFrm_CadAluno_Unit : public masterdata::JanelaDoAluno {
    Q_OBJECT
public:
    explicit TFrm_CadAluno_Unit(QWidget* dono = nullptr);
    ~TFrm_CadAluno_Unit() override;

    // The open Tovane window, if any.
    static TFrm_CadAluno_Unit* aberta();
};
