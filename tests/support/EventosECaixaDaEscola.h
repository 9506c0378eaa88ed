#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What a seeded school does at the counter and with February's events, as
// its clerks do it: the products typed into the product register, a sale
// of them at the cash desk with its receipt; an event of February saved for
// a class in the events-per-class window, then the event generator's run of
// it for parcel 02; the event slips and the monthly-fee slips of February
// and the dot-matrix booklet. The steps of escolas::cria (EscolaSemeada.h)
// after its runs; what each made is kept for the checks.
namespace escolas {

struct Escola;

// One line of a cash-desk sale as the clerk fills it in: the product (the
// index into the unit's products), "Qtd" and "% Desconto" as typed.
struct ItemDoCaixa {
    int produto = 0;
    QString quantidade, desconto;
};

// A sale made at the cash desk and its receipt's lines (each page's lines,
// one after another).
struct VendaFeita {
    QString unidade, rgm;
    QDate data;
    QList<int> autenticacoes;
    QStringList recibo;
    QString falha;  // what the sale or the receipt said went wrong; empty when made
};

// February's event of a unit: the event saved with its value as typed, the
// class it was marked for, the generator's run of it and what the run said.
struct EventoDoMes {
    QString unidade, codigo, descricao;
    QString valorDigitado;
    QDate inicio;
    QString serie, turma;  // the class marked in the events-per-class window
    QString dia;           // "DIA" of the generator's run, two digits
    QString falha;         // the run's failure, empty when it concluded
    int inseridos = 0, atualizados = 0;
};

// A printed job of February's slips in a unit: which ("eventos", "mensalidade",
// "matricial"), what it refused (empty: it printed) and its pages' lines.
struct BoletosImpressos {
    QString unidade, qual;
    QString recusa;
    QList<QStringList> paginas;
};

// The steps, each when the shape asks for it; empty, or what failed.
QString fazCaixa(Escola& e);
QString fazEventosDoMes(Escola& e);
QString imprimeBoletosDoMes(Escola& e);

}  // namespace escolas
