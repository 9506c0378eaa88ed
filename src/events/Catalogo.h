#pragma once
#include "db/Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The event catalogue (XOVDEVE): the extra charges of a school, billed as
// titles of type "E" that carry the event's two-digit code.
namespace eventos {

struct Evento {
    QString unidade;
    QString codigo;  // empty until first stored
    QString descricao;
    db::Dinheiro valor;
    db::Dinheiro percentual;  // "% Multa": late percentage
    QDate dataInicial, dataFinal;
};

enum class Numeracao {
    TodasAsUnidades,  // next code after the highest of every unit
    DaUnidade,        // next code after the highest of the event's unit
};

// The unit's events by code; nullopt with the user's text in erro when the
// query failed.
std::optional<QList<Evento>> eventosDaUnidade(const QString& unidade, QString* erro = nullptr);

// The code a new event would take now ("01" for an empty catalogue or a
// highest code that is not a number); empty when "99" is taken; nullopt
// with the user's text in erro when the query failed.
std::optional<QString> proximoCodigo(const QString& unidade, Numeracao numeracao, QString* erro = nullptr);

// Stores the event: a new one (empty code) takes the next code inside the
// same unit of work as its insert, so two workstations never get the same
// code; an existing one keeps its code. The value is kept to its cent (a
// half cent away from zero, as the value box shows it), the cent its
// titles bill. False with the reason on failure.
bool gravaEvento(Evento& evento, Numeracao numeracao, QString* erro);

bool excluiEvento(const QString& unidade, const QString& codigo, QString* erro);

// The index of the first event whose description begins with the first two
// characters of the text, ignoring case; -1 when none.
int localiza(const QList<Evento>& eventos, const QString& texto);

}  // namespace eventos
