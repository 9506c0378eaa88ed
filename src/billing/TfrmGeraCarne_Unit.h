#pragma once
#include "billing/PartesDaGeracao.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QPushButton;
class QTableWidget;

// "Geração de Carnês": the batch generation of a year's titles handed to
// the boleto component (logic in GeracaoDeCarnes).
class TfrmGeraCarne_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGeraCarne_Unit(QWidget* dono = nullptr);

    void GeraCarnes();

private:
    void carregaContas();
    void pesquisaAluno();
    QString linhaDoLog() const;

    billing::CamposDoCarne campos_;
    QTableWidget* dbgCtc_;
    QPushButton* BitBtn1_;
    QList<int> chaves_;
    QPointer<QDialog> pesquisa_;
};
