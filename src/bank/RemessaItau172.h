#pragma once
#include "bank/TitulosDaRemessa.h"

#include <QDate>
#include <QString>

// The Itaú portfolio-172 remittance written from titles already generated:
// each title of one type and parcel of the year gets its nosso número and a
// due date in the chosen month.
namespace bank {

// The school's Itaú data written in the records (settings ITAU_AGENCIA,
// 4 digits; ITAU_CONTA, 5 digits; ITAU_CNPJ, 15 digits).
struct ContaItau {
    QString agencia, conta, cnpj;
    static ContaItau daConfiguracao();
};

struct PedidoItau {
    QString pasta;       // folder of the file
    int chaveDaConta = 0;  // XOVDHEAD row picked
    QString unidade;     // the logged unit: its titles and its year's parameters
    QString ano, tipo, parcela, rgm, dia, mes;
    ContaItau escola;
    QDate hoje;
};

// The file of a day: the folder + "Remessa" + ddmmyy + ".rem". A second run
// of the day writes the first free of "Remessa<ddmmyy>_2.rem"... (nomeLivre):
// a file of the day may not have reached the bank yet. The result names the
// file written.
QString arquivoItau(const QString& pasta, const QDate& hoje);

// One run in one unit of work: PARNUMSEQ, the account's DATGRA, the titles'
// due dates and nosso números and the file are kept together or not at all.
ResultadoDaRemessa geraRemessaItau172(const PedidoItau& pedido);

}  // namespace bank
