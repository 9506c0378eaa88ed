#pragma once
#include "reports/delinquency/Inadimplencia.h"

#include <QDialog>

class QComboBox;
class QPushButton;

// The collection letter by school year: two letters to a page naming the
// months still open.
class TREL_AVISO_COB2_UNIT : public QDialog {
    Q_OBJECT
public:
    explicit TREL_AVISO_COB2_UNIT(QWidget* dono = nullptr);

protected:
    void done(int resultado) override;

private:
    void checa();
    void imprime(bool visualizar);

    inadimplencia::Contexto contexto_;
    QComboBox* EdAnoLetivo_ = nullptr;
    QPushButton* PRINT1_ = nullptr;
    QPushButton* PRINT2_ = nullptr;
    inadimplencia::Linhas alunos_, classes_, matriculas_, titulos_;
    QString anoDaBusca_;
};
