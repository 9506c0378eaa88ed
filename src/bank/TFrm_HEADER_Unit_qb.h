#pragma once
#include "bank/ContasCorrentes.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// "Cadastro HEADER_qb": the school's bank accounts with the header and
// trailer constants of their CNAB 400 remittances. A list page and an edit
// page; each save writes the account, its trailer and its header together.
class TFrm_HEADER_Unit_qb : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_HEADER_Unit_qb(QWidget* dono = nullptr);

    QLineEdit* caixa(const QString& nome) const { return caixas_.value(nome); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* montaLista();
    QWidget* montaEdicao();
    QLineEdit* novaCaixa(const QString& nome, int largura = 0);
    void carregaLista(int chaveAtual = -1);
    void novo();
    void editar();
    void excluir();
    void gravar();
    void cancelar();
    void busca(const QString& texto);
    void mostraConta(const bank::ContaCorrente& conta);
    bool leConta(bank::ContaCorrente* conta);

    QStackedWidget* paginas_ = nullptr;
    QTableWidget* grade_ = nullptr;
    QLineEdit* busca_ = nullptr;
    QLabel* status_ = nullptr;
    bool nova_ = false;  // the form holds an account not stored yet
    QHash<QString, QLineEdit*> caixas_;
    QList<QLineEdit*> ordem_;
    QList<bank::ContaCorrente> contas_;
};
