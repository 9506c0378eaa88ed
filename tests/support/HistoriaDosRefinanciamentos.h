#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <utility>

// Refinancing in the history: in a month of each later school year the
// clerk of a child's unit opens "Controle de Dívidas" for him, loads his
// instalments, has the plan proposed ("Opcionais") and saves it: the debt
// the child left open in that unit the year before refinanced as a
// " Mensalidade" plan (titles "D"), and another child's enrolment split as
// a " Matrícula" plan (titles "F"). Month by month the same window then
// takes the payments: of every three instalments the first paid on its due
// date, the second late (in the month after its due month), the third left
// open.
namespace escolas {

struct Historia;

// A plan the history saved: where, for whom, its kind ("D" or "F"), and
// each instalment's due date by parcel ("01", "91", ...).
struct RefinanciamentoDaHistoria {
    QString unidade, ano, rgm, tipo;
    qint64 centavos = 0;  // the total typed
    QList<std::pair<QString, QDate>> parcelas;
};

// A child the clerk may refinance, in a unit and under an RGM he had.
struct DevedorDaHistoria {
    QString nome, unidade, rgm;
};

// In the month of the school year, the plans of up to two of the children
// (the first with a debt of the year before in that unit, the next with a
// title of the year to split); kept in h.refinanciamentos. Empty, or what
// failed.
QString refinancia(Historia& h, const QString& ano, int mes, const QList<DevedorDaHistoria>& criancas);
// The instalments of the history's plans that the clerk takes in that
// calendar month, each through the plan's window: those due in it that are
// paid on time and those due the month before that are paid late.
QString pagaRefinanciamentos(Historia& h, int anoCivil, int mes);

}  // namespace escolas
