#pragma once
#include "platform/ui/EscolhasDaBusca.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace carnes {
struct PedidoDoCarneQuelm;
enum class LeiauteQuelm;
}

// "Emissão de Carnes" of the Quelm school: the slips of one parcel in the
// Unibanco or HSBC layout, each slip's title recorded with the running
// nosso número.
class TREL_emi_CARNE_quelm : public QDialog {
    Q_OBJECT
public:
    explicit TREL_emi_CARNE_quelm(QWidget* dono = nullptr);

    void SpeedButton2Click();
    void sbvisuClick();
    void sbpriClick();

private:
    carnes::PedidoDoCarneQuelm pedido(const ui::EscolhasDaBusca& escolhas) const;
    void roda(carnes::LeiauteQuelm leiaute);
    void mostraBotoes(bool sim);

    QString unidade_, ano_;
    // The boxes as the search checked them: the run prints and records
    // what the search checked, never a box changed after it.
    ui::EscolhasDaBusca escolhas_;
    QComboBox *CBser = nullptr, *cbTurma = nullptr, *CBtipo = nullptr, *CBpar = nullptr;
    QLineEdit *Mkrgm = nullptr, *Mkrgm1 = nullptr, *Mkrgm2 = nullptr, *edDIA = nullptr, *edMES = nullptr,
              *enosso = nullptr;
    QCheckBox *CBsel = nullptr, *CBneg = nullptr;
    QPushButton *sbvisu = nullptr, *sbpri = nullptr;
};
