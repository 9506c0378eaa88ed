#pragma once
#include "bank/JanelaDeRetornoDoBoleto.h"
#include "bank/RetornoPeloBoleto.h"

class QPushButton;

// "Relatório de Arquivo de Retorno": the titles a bank return file mentions,
// with their state in the database; nothing is changed.
class TRel_BaixaArquivoRetornoBancos_Unit : public JanelaDeRetornoDoBoleto {
    Q_OBJECT
public:
    explicit TRel_BaixaArquivoRetornoBancos_Unit(QWidget* dono = nullptr);

    // The run on a chosen file (the search button asks for it first).
    void executa(const QString& arquivo);
    const QList<bank::LinhaDoRetorno>& linhas() const { return linhas_; }

private:
    void mostra(bool imprimir);

    QPushButton* btImprimir_;
    QPushButton* btVisualizar_;
    QList<bank::LinhaDoRetorno> linhas_;
};
