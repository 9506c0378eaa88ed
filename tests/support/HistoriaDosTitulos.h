#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/ui/Mensagens.h"

// The title maintenance of the history: on a drawn month of each school
// year after the first, after the month's runs, the clerk opens "Alterar"
// on a followed child's title of the month (from the student window, his
// RGM loaded), types another due date of that month and another value in
// "Valor do Título" and in "Valor Pago" (what an open title still owes), and
// saves.
// The history keeps what was typed and what the window said; the checks
// read the title as the clerk left it (AnoFechadoTest.cpp), and a slip sent
// for it before keeps the due date it was sent with (HistoriaDosBancos.h).
namespace escolas {

struct Escola;
struct Historia;

// Puts back, when it goes, the message service that stood when it came (a
// test's recorder leaves none behind it): made before a recorder, the
// history's own service stands again once the recorder is gone.
struct DevolveAsMensagens {
    ui::Mensagens* anterior = &ui::mensagens();
    ~DevolveAsMensagens() { ui::instalaMensagens(anterior); }
};

struct TituloAlterado {
    QString quando;        // the history's month: "05/2028"
    QString titulo;        // unit/year/RGM/type/parcel/event
    QDate vencimentoAntes, vencimento;
    qint64 valorAntes = 0, valor = 0;  // cents
    QString mensagens;     // what the window showed, as shown
};

// The month (2 to 11) of the school year the clerk alters a title in,
// drawn from the seed and the year; 0 in the first year.
int mesDaAlteracaoDeTitulo(quint64 semente, int indiceDoAno);

// Alters, in the school of the year, the month's open parcel (numbered or
// not, never paid) of the first of the children given (unit, RGM) who has one, else
// of the school's first student who has one, as above; none found, nothing
// done. Empty, or what failed.
QString alteraUmTitulo(Historia& h, const QString& ano, int mes, quint64 semente,
                       const QList<std::pair<QString, QString>>& criancas);

// A family's title of the month the clerk deleted: the family run then
// bills the month again.
struct TituloExcluido {
    QString quando;        // the history's month: "05/2028"
    QString titulo;        // unit/year/RGM/type/parcel/event
    QStringList filhos;    // the other children it billed
    QString mensagens;     // what the window showed, as shown
};

// Deletes the first open family title of the unit's parcel the ledger
// holds ("76 - Manutenção de Títulos ( Deletar )": the RGM it is under
// loaded, its row chosen, "Deletar", the question answered Yes), and the
// ledger bills it no more. None there: nothing done, excluido->titulo
// empty. Empty, or what failed.
QString excluiUmTituloDaFamilia(Historia& h, const QString& ano, const QString& unidade, const QString& parcela,
                                TituloExcluido* excluido);

}  // namespace escolas
