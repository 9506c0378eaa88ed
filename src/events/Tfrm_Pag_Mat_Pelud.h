#pragma once
#include "platform/ui/EscolhasDaBusca.h"
#include "events/JanelaDeListagem.h"

#include <QList>
#include <QSqlRecord>

class QComboBox;
class QDateEdit;
class QLabel;

// "Relação de Pagamentos de Matrículas Parceladas": the split-enrolment
// instalments paid in a period, printed or exported to "relcarpag.txt".
class Tfrm_Pag_Mat_Pelud : public JanelaDeListagem {
    Q_OBJECT
public:
    explicit Tfrm_Pag_Mat_Pelud(QWidget* dono = nullptr);

    void BtarqClick();

protected:
    int busca() override;
    void imprime(matricial::Trabalho& trabalho) override;
    void mostraSaidas(bool sim) override;

private:
    QDateEdit* dtpIni = nullptr;
    QDateEdit* dtpFin = nullptr;
    QComboBox* cbSer = nullptr;
    QComboBox* cbTur = nullptr;
    QPushButton* Btarq = nullptr;
    QLabel* llin = nullptr;
    QList<QSqlRecord> linhas_;
    ui::EscolhasDaBusca escolhas_;  // the boxes as the search read them: the print reads these
};
