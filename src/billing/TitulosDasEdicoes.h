#pragma once
#include "billing/MesesDaMatricula.h"
#include "db/Dinheiro.h"
#include "db/NossoNumero.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QVariant;

// The editions' booklet generators: for one school year, type and parcel,
// one title per student (or one per event) written without bank data. What
// differs between the editions is stated here as plain rules; the run that
// applies them to the database is GeracaoDasEdicoes.
namespace billing {

using db::Dinheiro;

enum class Edicao {
    BancoDoBrasil,  // Tovane, Omri, Pendrila
    Itau,           // Peludina, Quibrolandia
    Brix,           // Brix, Dorv, Osko
    Quelm,
    Belmoro,
};

// The choices of one run, already checked (month 1 to 12, day 1 to 31, a
// type of the edition, the RGM empty or five digits).
struct PedidoDaEdicao {
    Edicao edicao = Edicao::BancoDoBrasil;
    QString unidade;  // the unit logged in
    QString ano;
    int mes = 1;
    int dia = 1;
    QString parcela;  // the parcel box as typed
    QString tipo;
    QString rgm;
    bool vencimentoNoAnoAnterior = false;  // "Gerar com vencimento no Ano Anterior ?"
    bool descontarReservasPagas = false;   // "Descontar Valor de Reservas Pagas ???"
    bool semDescontos = false;             // "Não usar descontos especiais."
    int numeroInicial = 0;                 // Quelm: the first running number, 0 for 1
};

// The types a run of the edition accepts, in the order of the type box.
QStringList tiposDaEdicao(Edicao edicao);
// The types the check on leaving the day box accepts.
QStringList tiposAceitosNaSaidaDoDia(Edicao edicao);
// One student row of the run; an empty column is nullopt (it counts neither
// as 0 nor as above 0).
struct AlunoDaEdicao {
    QString HISNUMUNI;  // the enrolment's unit: its titles belong there
    QString HISNUMMAT, ALUNUMMAT, ALUNOMALU, HISTIPMAT, ALUNUM9S, ALUNUMCOD, CLADESSER, CLACODIND;
    int ALUDATVEN = 0;
    std::optional<Dinheiro> ALUVALDES, ALUPERDES, HISVALOR, HISVALORM;
    std::optional<Dinheiro> CLAVALIND, CLAMAT, CLAVALMAT, CLAVALRES, CLADESESER;
    MatriculaDoAno matricula;  // the months the unit bills him
    // The calendar year the run's month falls in for him: the month of his
    // own calendar (db::CalendarioDoAno); 0: the school year's number.
    int anoDoMes = 0;
};
std::optional<Dinheiro> dinheiroOuVazio(const QVariant& v);

// What the run does with CARPERDES.
struct PercentualDoTitulo {
    enum class Acao { Manter, Esvaziar, Gravar };
    Acao acao = Acao::Manter;
    Dinheiro valor;
};

// One title to write. Columns left out (sequencia, familia, valorReserva)
// keep their value on an existing title and stay empty on a new one. The
// title bills valor - desconto to the cent and, being open, is open for
// that: CARVALCAR and CARVALPAG both hold it.
struct TituloDaEdicao {
    QString unidade, ano, rgm, tipo, parcela;
    std::optional<int> codigoDoEvento;  // "E" titles
    QDate vencimento;
    int diaDoVencimento = 0, mesDoVencimento = 0, anoDoVencimento = 0;  // named when no calendar date
    Dinheiro valor;     // before the discount
    Dinheiro desconto;  // CARVALCAR = valor - desconto
    std::optional<Dinheiro> valorReserva;  // CARVALRES
    PercentualDoTitulo percentual;
    QString CARCODIND;
    QString sequencia;  // CARNUMSEQ, empty when not written
    QString familia;    // CARNUMCOD, empty when not written
    bool mantemExistente = false;  // an existing title is left alone (reported)
    // The due date is the month typed (every title but Brix's plan events):
    // an open title of the key due in another month (a plan's date, a year
    // of 13 parcels) is left as it stands, never moved into this one.
    bool noMesDigitado = true;
};

// The bank whose numbered titles a run of the edition may still rewrite:
// the Banco do Brasil editions' remittance is bank 001's, the Itaú
// edition's is 341's; the others send no file of their own (empty: a
// title any bank numbered is left as it stands).
QString bancoDaEdicao(Edicao edicao);
// The series of the agreement the edition's titles are numbered and sent
// under: its bank's (db::convenioDoBanco); an edition of no bank has none,
// and a title any bank numbered or sent is another's. nullopt with erro
// when the accounts could not be read.
std::optional<db::SerieDoConvenio> serieDaEdicao(Edicao edicao, QString* erro);

// The edition's student query: the unit's students of the year who have a
// family, with their enrolment's class and the discount and due day of
// their year. Nothing of the family is read, so its rows are only looked
// for, not joined (one look a student).
QString sqlDosAlunosDaEdicao(const PedidoDaEdicao& p);

// The parcel written: the parcel box as two digits, the month when it is no
// whole number; Banco do Brasil writes "99" for M and "98" for an N whose box
// is no whole number.
QString parcelaDoTitulo(const PedidoDaEdicao& p);

// The P, M, R, N or A title of one student with the run's number for it
// (Brix numbers only the titles it appends: the run sets it then);
// reservasPagas is the sum already paid on the student's reservations (used
// only when they are deducted).
TituloDaEdicao tituloDoAluno(const PedidoDaEdicao& p, const AlunoDaEdicao& a, int numero, Dinheiro reservasPagas = {});

// Whether the run deducts paid reservations for this student.
bool deduzReservas(const PedidoDaEdicao& p, const AlunoDaEdicao& a);

// Brix event titles: one per event plan row of the parcel.
struct LinhaDeEventoDoPlano {
    int PLANCODEVE = 0;
    QDate PLANDATVEN;
    QString PLANNUMPAR;
    std::optional<Dinheiro> PLANVALCAR, PLANPERDES;
    Dinheiro EVEVALEVE;
};
TituloDaEdicao tituloDoPlano(const PedidoDaEdicao& p, const AlunoDaEdicao& a, const LinhaDeEventoDoPlano& linha);

// Quelm event titles: one per event the student has marked for the month
// numbered like the parcel box, with the student's running number.
TituloDaEdicao tituloDoEvento(const PedidoDaEdicao& p, const AlunoDaEdicao& a, int codigoDoEvento, Dinheiro EVEVALEVE,
                              int numeroCorrente);
// The month of the Quelm event marks: the parcel box from 1 to 12, else 0.
int mesDosEventos(const PedidoDaEdicao& p);

}  // namespace billing
