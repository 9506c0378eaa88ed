#pragma once
#include "db/Dinheiro.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

// One title made by hand for one student: a monthly fee, enrolment or
// reservation parcel, or an event title. The windows of the individual
// generation gather the boxes and call these; each generation is one unit
// of work, and every refusal says which box is wrong.
namespace billing {

using db::Dinheiro;

// The student row the individual generation works on (student, school-year
// record, family and, for the parcels, the class).
struct AlunoDaGeracao {
    QString rgm;   // ALUNUMMAT
    QString nome;  // ALUNOMALU
    QString serie; // HISNUMSER
    QString pai;   // RESNOMPAI
    QString HIS_CARNE;
    Dinheiro HISVALOR, HISVALORM, ALUPERDES, CLAVALIND, CLAMAT, CLAVALRES;
    QDate HISDATMAT;
    // The type of the enrolment of the year (db::tipoDaMatricula) and the
    // date he left the unit (HISTRAN): the months the unit bills him.
    QString tipoDaMatricula;
    QDate HISTRAN;
    int ALUDATVEN = 0;
    int ALUQTPAR = 0;
    int ALUQTRESV = 0;
};

// The student's rows of the unit and year for the RGM: with the class row
// (parcels) or without it (events). nullopt when the query failed.
std::optional<QList<AlunoDaGeracao>> alunosParaGeracao(const QString& unidade, const QString& ano, const QString& rgm,
                                                        bool comClasse);

// The student's titles of the unit and year, of one type when tipo is given,
// in unit, year, RGM, type and parcel order. nullopt when the query failed.
std::optional<QList<QSqlRecord>> titulosDoAluno(const QString& unidade, const QString& ano, const QString& rgm,
                                                const QString& tipo = {});

// What the user asked for: the boxes' texts as typed.
struct PedidoDeParcela {
    QString unidade;  // CARNUMUNI
    QString ano;      // CARANOLET
    QString tipo;     // "P", "M" or "R"
    QString dia;      // "Dia/Venc"
    QString mes;      // "Mês Inicial"
    QString parcela;  // "Parcela"
};

struct EventoDaUnidade {
    int codigo = 0;         // EVECODEVE as a number
    QString descricao;      // EVEDESEVE
    Dinheiro valor;         // EVEVALEVE
    // "<description> - 007 - 0045,50", as the event list shows it.
    QString entrada() const;
};

// The unit's events by description. nullopt when the query failed or an
// event code is not a number.
std::optional<QList<EventoDaUnidade>> eventosDaUnidade(const QString& unidade);

struct PedidoDeEvento {
    QString unidade;
    QString ano;
    EventoDaUnidade evento;
    QString dia;    // "Dia/Venc"
    QString mes;    // "Mês "
    QString valor;  // "Valor": above 0 replaces the event's value
};

enum class Geracao {
    Gravado,      // the title was written
    JaExiste,     // the student already has it: nothing written
    SemTitulo,    // nothing to write and nothing to say (no count, an event of value 0)
    Recusado,     // a box or the student refused it; the user was told
    Falhou,       // the database failed; the user was told, nothing written
};

// The parcel of the student's monthly fee ("P"), enrolment ("M") or
// reservation ("R") for the parcel and month typed; hoje stands in for the
// enrolment date when that is missing or before 1950.
Geracao geraTituloDaParcela(const AlunoDaGeracao& aluno, const PedidoDeParcela& pedido, const QDate& hoje);

// The event title of the month typed.
Geracao geraTituloDeEvento(const AlunoDaGeracao& aluno, const PedidoDeEvento& pedido, const QDate& hoje);

// "O conteúdo do campo "<rotulo>" não é válido; corrija-o antes de gravar."
QString campoInvalido(const QString& rotulo);

}  // namespace billing
