#pragma once
#include <QList>
#include <QString>
#include <functional>

// A child's billing changed at the desk in the middle of a later school
// year: on a drawn month of each year after the first, after the month's
// runs and payments, the clerk opens a followed child's record in the
// student window and types another discount, due day and fee of his own,
// then saves it. The months billed from then on bill the new values; every
// title billed before, and every list of a year already closed, keeps what
// that year billed (AnoFechadoTest.cpp).
namespace escolas {

struct Aluno;
struct Historia;

// What the clerk typed over what the record held, as typed ("% Desconto"
// empty: none; due day 0: blank; fee 0: the class fee).
struct FichaMudada {
    QString quando;  // the history's month: "05/2028"
    QString unidade, ano, rgm, nome;
    QString descontoAntes, descontoDepois;
    int diaAntes = 0, diaDepois = 0;
    qint64 mensalidadeAntes = 0, mensalidadeDepois = 0;  // cents
};

// The month (2 to 11) of the school year in which the clerk changes a
// child's billing, drawn from the seed and the year; 0 in the first year.
int mesDaMudancaDeFicha(quint64 semente, int indiceDoAno);

// The child's discount, due day and fee drawn anew (each one different
// from what he had; the discount kept when comDesconto is false: edition
// 6's student window refuses a discount on a normal record, and its
// window has no fee box: the fee kept when comMensalidade is false), saved
// through salva as the clerk saves the record of his year; a on return
// holds the new values and h.fichasMudadas the change. Empty, or what
// failed.
QString mudaAFicha(Historia& h, Aluno& a, const QString& ano, int mes, quint64 semente,
                   const std::function<QString(const Aluno&)>& salva, bool comDesconto = true, bool comMensalidade = true);

// The record of his year saved through the student window as a clerk saves
// it: his RGM looked up in the unit and year logged into, "% Desconto",
// "Dia do Vencimento" and "Valor Mens." typed over what the window loaded
// (the Tovane window of edition 6 has no fee box), every other box as it
// shows, then "Gravar". The ledger takes those three values over the
// record it holds, the rest as it was. Empty, or what failed.
QString salvaPelaJanela(Historia& h, const Aluno& novo, const QString& ano);

}  // namespace escolas
