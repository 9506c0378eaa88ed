#pragma once
#include "bank/BaixaPorRetorno.h"

#include <QDialog>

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
    JanelaDeRetorno(cnab::BancoDoRetorno banco, const QString& titulo, const QString& rotuloDoStatus, QWidget* dono);

    void ListaArquivosRetorno(const QString& mascara);
    void executar();

protected:
    void done(int resultado) override;

private:
    void moveSelecionado(QListWidget* de, QListWidget* para);
    void moveTodos(QListWidget* de, QListWidget* para);

    bank::ContextoDoRetorno contexto_;
    bool desconhecidoRegistrado_ = false;
    QLineEdit* mascara_ = nullptr;
    QListWidget* encontrados_ = nullptr;
    QListWidget* aProcessar_ = nullptr;
    QPushButton* todosParaDireita_ = nullptr;
    QPushButton* todosParaEsquerda_ = nullptr;
    QLabel* status_ = nullptr;
};
