#pragma once
#include "Medicao.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace escola {

// The year's lists of every title, each driven through its window from the
// search to the last page laid out, in every unit, against the list's
// statement over the whole school: the due-date list, the nosso-número list
// (dot-matrix) and the graphic financial map of the open parcels; and each
// student's titles read one student at a time, row by row (the many short
// reads of a clerk's day), against the same rows in one read. naEscola runs
// an operation in every unit (the session logged in each); pelaJanela
// clicks a window's buttons in turn and gives the pages it printed.
using NaEscola = std::function<std::function<qsizetype()>(const std::function<qsizetype()>&)>;
using PelaJanela = std::function<qsizetype(QWidget& janela, std::initializer_list<const char*> botoes)>;
QList<Operacao> listasDoAno(const NaEscola& naEscola, int ano, const PelaJanela& pelaJanela);

}  // namespace escola
