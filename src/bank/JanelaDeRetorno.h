#pragma once
#include "bank/BaixaPorRetorno.h"

#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The window of a bank's return reader: list the files a mask matches, move
// the ones to read to the right-hand list, "Executar" settles their titles
// file by file and renames each file whose work committed.
class JanelaDeRetorno : public QDialog {
    Q_OBJECT
public:
    // One reading button: its caption, object name and hint, and how it reads a file.
    struct Leitura {
        QString texto, nome, dica;
        std::function<bank::ResultadoDoArquivo(const QString& caminho, const ContextoDaSessao&)> le;
    };
    struct Modelo {
        QString titulo;
        QString rotuloDoStatus;
        QString mascara;
        QList<Leitura> leituras;
        QString prefixoDoProcessado = QStringLiteral("BKP");
        bool buscaEsvaziaAsListas = true;  // else a search adds to the files found
    };

    JanelaDeRetorno(cnab::BancoDoRetorno banco, const QString& titulo, const QString& rotuloDoStatus, QWidget* dono);
    JanelaDeRetorno(const Modelo& modelo, QWidget* dono);

    void ListaArquivosRetorno(const QString& mascara);
    void executar(const Leitura& leitura);

private:
    void moveSelecionado(QListWidget* de, QListWidget* para);
    void moveTodos(QListWidget* de, QListWidget* para);

    Modelo modelo_;
    ContextoDaSessao contexto_;
    bool desconhecidoRegistrado_ = false;
    QLineEdit* mascara_ = nullptr;
    QListWidget* encontrados_ = nullptr;
    QListWidget* aProcessar_ = nullptr;
    QPushButton* todosParaDireita_ = nullptr;
    QPushButton* todosParaEsquerda_ = nullptr;
    QLabel* status_ = nullptr;
};
