#pragma once
#include "db/AnoLetivo.h"
#include "db/Consulta.h"
#include "platform/textprint/Paginacao.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QWidget;

namespace matricial {
class Trabalho;
}

// Pieces shared by the financial reports and their windows.
namespace financeiro {

// Event names of the unit by code; nullopt when the query failed, with the
// user's text for the failure in erro.
std::optional<QHash<int, QString>> eventosDaUnidade(const QString& unidade, QString* erro = nullptr);

// Product descriptions of the unit by code (three digits); nullopt when the
// query failed, with the user's text for the failure in erro.
std::optional<QHash<QString, QString>> produtosDaUnidade(const QString& unidade, QString* erro = nullptr);

// The last day of a month of the year, from the calendar: "31", "30", "29"
// or "28"; empty for a month outside 1 to 12.
QString ultimoDiaDoMes(int mes, int ano);

// The dates of a school year's list that the month and day boxes leave:
// every date with no month, else that month, or that day and month, of
// whichever calendar year the school year's rows fall in
// (db::DatasDoAnoLetivo). nullopt when the boxes name no month or no day
// of it (30/02, 31/04); 29/02 is a day.
// The rule: DESIGN-NOTES.md, "A school year on the calendar".
std::optional<db::DatasDoAnoLetivo> datasDoMes(const QString& mes, const QString& dia = {});
// True when the month (and day) boxes hold texts that name no such date.
bool periodoInvalido(const QString& mes, const QString& dia = {});
// The search refused for such a period ("Mês ou dia inválido."), nothing read.
db::Resultado periodoRecusado();

// The titles of the lists by due date and by payment date, each with its
// student, his enrolment of the title's school year in the title's unit and
// its series: "FROM" and the joins, to be followed by "WHERE". A title and a
// payment stay in the unit that holds them, whatever his enrolment there
// says now, so a title whose enrolment record is gone (he moved and the
// record was deleted) is still read, with no series or class.
QString titulosComAMatricula();

// A list's series and class boxes over the year record (XOVDHIS): " AND"
// conditions, each followed by a blank, for the boxes that are filled, their
// texts bound as given.
QString daSerieETurma(const QString& serie, const QString& turma, QVariantList& valores);

// A payment date that counts as a payment: after 01/01/1900.
bool pagoDepoisDe1900(const QDate& pagamento);

// The school name of the page headers: the unit caption from its sixth
// character ("01 - ESCOLA" gives "ESCOLA").
QString escolaDoCaption();

// The first line of a list's page header: "ANO LETIVO: " and the year at
// column 2, the school name from its column (condensed when it would reach
// the page number) and "PAG. " with the page number.
void linhaDoAnoLetivo(matricial::Trabalho& t, int linha, const QString& ano, int colunaDaEscola,
                      const QString& escola, bool escolaEmNegrito, int colunaDaPagina, int pagina);

// The line counter of a dot-matrix list: the header prints at line 2 of
// each page and gives back the line where rows begin; avanca() moves one
// line down and, once the counter reaches the limit, starts a new page.
class PaginasDeLista : public matricial::Paginacao {
public:
    using Cabecalho = std::function<int(matricial::Trabalho& trabalho, int linha, int pagina)>;
    PaginasDeLista(matricial::Trabalho& trabalho, Cabecalho cabecalho, int limite = 58);

    // A total printed that many blank lines below the current line, kept on
    // the page with its blank lines: a page that cannot hold them ends first.
    void linhaDeTotal(int brancas, const std::function<void()>& imprime);
    // Blank lines after a block; the next line starts a new page when they
    // reach the end of this one.
    void pulaEQuebra(int linhas);
};

// The buttons of a search then preview-or-print window: after a search that
// found rows the search is disabled and preview and print show.
void mostraSaidas(QPushButton* buscar, QPushButton* visualizar, QPushButton* imprimir, bool achou);

// A button of a report window: its text, its object name, never the
// default button of the window.
QPushButton* botao(QWidget* dono, const QString& texto, const char* nome);
QPushButton* botao(QWidget* dono, const char* texto, const char* nome);

// The period box of a report window: the date boxes dtpIni ("Inicial:") and
// dtpFin ("Final:") in a group with the given title.
QGroupBox* caixaDoPeriodo(QWidget* dono, const QString& titulo, QDateEdit*& inicio, QDateEdit*& fim,
                          const QDate& de, const QDate& ate);

// The class box of a report window: the editable boxes cbSer ("Série:", an
// empty item then the series given) and cbTur ("Turma:", empty then A to G)
// in a group with the given title, or in a plain widget when it is empty.
QWidget* caixaDaTurma(QWidget* dono, const QString& titulo, const QStringList& series, QComboBox*& serie,
                      QComboBox*& turma);

// Opens a dot-matrix job of a report window under the preview title, on
// the screen or straight to the printer.
void abreImpressao(matricial::Trabalho& trabalho, bool visualizar);

// Runs the action each time the field takes the focus.
void aoEntrar(QWidget* campo, std::function<void()> acao);

}  // namespace financeiro
