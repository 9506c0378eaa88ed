#pragma once
#include "settlement/Caixa.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableWidget;

// "Menutenção do Frente de Caixa - Alterar/delete": corrects or deletes the
// cash-desk rows of one student of the school year; each change is
// committed at once and logged.
class TFrm_pagmanu_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_pagmanu_Unit(QWidget* dono = nullptr);

public slots:
    void pesquisar();
    void grava();
    void cancela();
    void exclui();
    void carregaPagamentos();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void carregaAluno();
    void mostraLinha(int linha);
    void formataData();
    void formataValor();

    QString unidade_, ano_;
    QString rgm_;  // whose rows are listed: the last search's, or the Tovane window's student
    QList<caixa::Pagamento> pagamentos_;

    QLineEdit *MKRGM = nullptr, *EdPagamento = nullptr, *EdQtd = nullptr, *EdDesc = nullptr, *EdValor = nullptr;
    QLabel *LBLNome = nullptr, *LBLSerie = nullptr, *LBLResponsavel = nullptr;
    QTableWidget* grade_ = nullptr;
};
