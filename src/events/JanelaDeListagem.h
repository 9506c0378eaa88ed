#pragma once
#include <QDialog>

class QGridLayout;
class QPushButton;

namespace matricial {
class Trabalho;
}

// The steps of this library's dot-matrix listings: a search button runs the
// query and, when rows were found, shows "Visualizar" and "Imprimir", which
// print the 66 x 80 page to the preview or to the printer. Any change of a
// search field (invalida) hides them again.
class JanelaDeListagem : public QDialog {
    Q_OBJECT
public:
    void executar();
    void visualizar();
    void imprimir();

    struct Botoes {
        const char* buscar = "SBExecute";
        const char* textoBuscar = "Executar";
        const char* visualizar = "btvisu";
        const char* textoVisualizar = "Visualizar";
        const char* imprimir = "printa";
        const char* textoImprimir = "Imprimir";
        const char* sair = "SpeedButton6";
        bool teclasF = false;  // F5, F6, F7
    };

protected:
    JanelaDeListagem(QWidget* dono, const QString& objeto, const QString& titulo, const Botoes& botoes);

    // Where the window lays out its search fields.
    QGridLayout* campos() const { return campos_; }
    // Runs the query: the rows found, 0 for none, kRecusada when a field was
    // refused (the user was told), kFalhou when the query failed.
    static constexpr int kRecusada = -1;
    static constexpr int kFalhou = -2;
    virtual int busca() = 0;
    // kFalhou, keeping the user's text for why the query failed.
    int falhou(const QString& motivo);
    virtual void imprime(matricial::Trabalho& trabalho) = 0;
    // Hides the outputs and enables the search again.
    void invalida();
    virtual void mostraSaidas(bool sim);

    QString unidade_, ano_;
    QPushButton* botaoBuscar = nullptr;
    QPushButton* botaoVisualizar = nullptr;
    QPushButton* botaoImprimir = nullptr;
    QPushButton* botaoSair = nullptr;

private:
    void saida(bool visualiza);
    QGridLayout* campos_ = nullptr;
    QString motivoDaFalha_;
};
