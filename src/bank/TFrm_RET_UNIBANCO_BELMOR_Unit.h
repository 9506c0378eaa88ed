#pragma once
#include "bank/JanelaDeRetorno.h"

#include <memory>

class QComboBox;

// "Processando Baixa Automatica de Titulo": Unibanco ("Executar") and Banco
// Real ("Executar (REAL)") return files; a file read is renamed to "BK" in
// place of its first two characters. The files name no agreement: the
// clerk picks the account they are read for ("Conta", cbCONTA), and a
// title another account's remittance sent is never settled by them.
class TFrm_RET_UNIBANCO_BELMOR_Unit : public JanelaDeRetorno {
    Q_OBJECT
public:
    explicit TFrm_RET_UNIBANCO_BELMOR_Unit(QWidget* dono = nullptr);

private:
    TFrm_RET_UNIBANCO_BELMOR_Unit(std::shared_ptr<QString> conta, QWidget* dono);
    std::shared_ptr<QString> conta_;  // the key of the account picked (empty: none)
    QComboBox* contas_ = nullptr;
};
