#pragma once
#include "reports/delinquency/Cartas.h"
#include "reports/delinquency/JanelaDeCarta.h"

class QComboBox;

// The collection letter by school year: two letters to a page naming the
// months still open.
class TREL_AVISO_COB2_UNIT : public JanelaDeCarta {
    Q_OBJECT
public:
    explicit TREL_AVISO_COB2_UNIT(QWidget* dono = nullptr);

private:
    void checa() override;
    void imprime(bool visualizar) override;

    QComboBox* EdAnoLetivo_ = nullptr;
    QList<inadimplencia::CartaPorAno> cartas_;
    QString anoDaBusca_;
};
