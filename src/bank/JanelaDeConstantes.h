#pragma once
#include "app/JanelaCatalogo.h"

#include <QList>

// The editors of the remittance constants (HEADER, TRAILLER, RESTIP2,
// XOVDCAP): the catalogue window with one box per column, labelled with the
// column's name and limited to its width in the bank file.
class JanelaDeConstantes : public JanelaCatalogo {
    Q_OBJECT
public:
    struct Coluna {
        const char* nome;
        int largura;
    };

    void sbNovoClick() override;

protected:
    // umaLinha: "Novo" edits the row that is there and adds one only to an
    // empty table (the tables the remittance reads one row of).
    JanelaDeConstantes(const QString& titulo, const char* tabela, const char* chave, const QString& consulta,
                       const QList<Coluna>& colunas, bool umaLinha, QWidget* dono);

    // A box per column in a grid of `porColuna` rows.
    void montaCaixas(const QList<Coluna>& colunas, int porColuna);

private:
    bool umaLinha_;
};
