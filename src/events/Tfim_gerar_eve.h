#pragma once
#include "events/GeracaoDeEventos.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QLabel;
class QLineEdit;

// "Emissão de Carnes - Eventos": records the titles of one event for one
// parcel for the students of the unit's school year, numbered with the
// year's running nosso número.
class Tfim_gerar_eve : public QDialog {
    Q_OBJECT
public:
    explicit Tfim_gerar_eve(QWidget* dono = nullptr);

    void SpeedButton2Click();  // "Gerar Carnê"
    void sbpriClick();         // "Imprime Eventos"
    void sbvisuClick();        // "Imprime Mensalidade"
    void SpeedButton1Click();  // "Cadastro Eventos"

private:
    void carregaEventos();
    void escolheTipo();
    eventos::PedidoDeGeracao pedido() const;

    QString unidade_, ano_;
    QComboBox* cbSerie = nullptr;
    QComboBox* cbTurma = nullptr;
    QComboBox* cbEventos = nullptr;
    QLineEdit* edDia = nullptr;
    QLineEdit* edMes = nullptr;
    QComboBox* cbParcela = nullptr;
    QComboBox* cbTipo = nullptr;    // kept hidden: "E - Eventos"
    QLineEdit* edNosso = nullptr;   // kept hidden: "Nosso nº inicial:"
    QLineEdit* edRgm = nullptr;     // kept hidden: "RGM:"
    QLabel* status = nullptr;
    QRadioButton* rbEventos = nullptr;
    QRadioButton* rbCarnes = nullptr;
    QCheckBox* ckCopia = nullptr;
};
