#pragma once
#include "events/JanelaDeListagem.h"

#include <QSqlRecord>

class QComboBox;
class QLineEdit;

// "Recibo de Refinanciamento": a receipt, two copies on one page, for one
// refinancing instalment of a student.
class TFRM_ReciboDividas : public JanelaDeListagem {
    Q_OBJECT
public:
    explicit TFRM_ReciboDividas(QWidget* dono = nullptr);

protected:
    int busca() override;
    void imprime(matricial::Trabalho& trabalho) override;

private:
    QComboBox* CBaluno = nullptr;
    QLineEdit* EDrgm = nullptr;
    QComboBox* CBpar = nullptr;
    QSqlRecord titulo_;
};
