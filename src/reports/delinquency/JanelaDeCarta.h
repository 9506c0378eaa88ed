#pragma once
#include "platform/ui/EscolhasDaBusca.h"
#include "reports/delinquency/Inadimplencia.h"

#include <QDialog>

#include <functional>

class QBoxLayout;
class QDateEdit;
class QPushButton;

namespace inadimplencia {

struct BuscaDaCartaDeMeses;

// A date box of the report windows (dd/MM/yyyy with the calendar).
QDateEdit* novaData(QWidget* dono, const char* nome, const QDate& valor);
// A button that does not take Enter as the window's default.
QPushButton* novoBotao(QWidget* dono, const QString& texto, const char* nome);
// The RGM typed in a box of up to five digits, zero-padded; empty when the
// box is blank. Anything else is told and gives none.
std::optional<QString> rgmDaCaixa(const QString& caixa);

}  // namespace inadimplencia

// The frame of the collection-letter windows: the window's context,
// "Buscar", "Visualizar" and "Imprimir" (these two hidden until a search
// finds something and again once used) and "Fechar". Each letter lays out
// its own boxes and says how it searches and prints.
class JanelaDeCarta : public QDialog {
    Q_OBJECT
public:
    JanelaDeCarta(QWidget* dono, const QString& classe, const QString& titulo);

protected:
    virtual void checa() = 0;
    virtual void imprime(bool visualizar) = 0;

    // Makes the four buttons; called where they come in the window's tab order.
    void criaBotoes();
    // Buscar, Visualizar, Imprimir, a stretch and Fechar, in a row.
    void poeBotoes(QBoxLayout* linha) const;
    void mostraBotoes(bool sim);
    // Empties both lists, reads the enrolments of the letter (a failure is an
    // internal error) and then its titles; when both are read, keeps them and
    // shows the buttons.
    bool buscaMatriculasETitulos(const inadimplencia::BuscaDaCartaDeMeses& busca,
                                 const std::function<inadimplencia::Lidas()>& buscaTitulos,
                                 inadimplencia::Linhas& matriculas, inadimplencia::Linhas& titulos);

    inadimplencia::Contexto contexto_;
    QPushButton* CHECA_ = nullptr;
    QPushButton* PRINT1_ = nullptr;
    QPushButton* PRINT2_ = nullptr;
    QPushButton* btFechar_ = nullptr;
    // Every box as the last search read it: the preview and the print read
    // their choices here, never from the boxes.
    ui::EscolhasDaBusca escolhas_;
};
