#pragma once
#include <QByteArray>
#include <QList>
#include <QDate>
#include <QSet>
#include <QString>
#include <tuple>
#include <utility>

// The remittances a clerk runs in their own windows, over titles other runs
// billed, and the bank's returns of their slips:
// - editions 3 and 10 (whose menus hold the Itaú portfolio-172 form): in
//   the first month after the Itaú remittances, the month's parcel or an
//   earlier one, of the unit, whichever holds the most titles not numbered
//   yet (of students marked for the remittance file), sent through "Gera
//   arquivo de REMESSA" (the school's Itaú account picked in the grid, the
//   parcel's month typed), with the school's agency, account and CNPJ in
//   the workstation's settings; the month after, the same parcel sent
//   again with the next month typed; the month after that, the bank's
//   return of those slips, two of every three paid on the 5th at what the
//   ledger bills, read in another unit;
// - editions 1 and 8 (whose menus hold the Unibanco remittance): in the
//   month of the Banco Real remittance, after it, the month's parcel of
//   another unit or an earlier parcel of any unit, whichever holds the
//   most titles not numbered yet (of students marked for the remittance
//   file), sent through "Remessa Unibanco" of the same window (the
//   parcel's month typed, the school's Unibanco account picked, saved in
//   "Cadastro HEADER" for every series), then sent again with the next
//   month typed into another file; the bank's first return, two of every
//   three slips paid on the 25th, read at once in the return window for
//   that account; a month later the other slips paid late, and the first
//   again.
// Each file goes into the registry of slips (HistoriaDosBancos.h), which
// checks every slip against the title it was sent for and the ledger.
namespace escolas {

struct Historia;

// A run of one of those windows.
struct RemessaDaJanela {
    QString banco;                       // "341" (the portfolio-172 form) or "409" (Unibanco)
    QString unidade, ano, parcela, mes;  // mes: the month the clerk typed
    // The agreement every line must name, as the school typed it: the
    // Itaú agency, account and wallet ("0057/12345/172"), the Unibanco
    // header's AGEN.
    QString convenio;
    QString arquivo;  // the file written; empty when the window wrote none
    QString disse;    // what the window said
    QDate dia;        // the day the clerk ran it
    // The portfolio-172 form: the open titles of the unit and parcel that held
    // no number when the clerk ran it (-1: not counted).
    int semNumero = -1;
    // The titles the ledger held paid when the clerk ran it (the counter's
    // payments of a month are not made in the order of their dates).
    QSet<QString> pagos;
};

// The settings of the workstation while it lives (MORVALINE_<KEY> in the
// environment), as they were afterwards.
class ConfiguracoesDaEstacao {
public:
    explicit ConfiguracoesDaEstacao(const QList<std::pair<const char*, QByteArray>>& valores);
    ~ConfiguracoesDaEstacao();
    ConfiguracoesDaEstacao(const ConfiguracoesDaEstacao&) = delete;
    ConfiguracoesDaEstacao& operator=(const ConfiguracoesDaEstacao&) = delete;

private:
    QList<std::pair<const char*, QByteArray>> antes_;
};

// The portfolio-172 story of the month (above), its first month being
// primeiro. Empty, or what failed.
QString itau172NoMes(Historia& h, const QString& ano, int mes, int primeiro, const QString& pasta);

// The unit and parcel the portfolio-172 form's first run of the month
// sends (above), chosen now, and how many titles they hold to send; empty
// when no unit holds one.
std::tuple<QString, QString, int> unidadeEParcelaDoItau172(Historia& h, const QString& ano, int mes);

// The Unibanco story of the month (above), its first month being
// primeiro; unidadeDoReal: the unit the month's Banco Real run sent.
// Empty, or what failed.
QString unibancoNoMes(Historia& h, const QString& ano, int mes, int primeiro, const QString& unidadeDoReal, const QString& pasta);

}  // namespace escolas
