#pragma once
#include "db/Series.h"

class QComboBox;

// The series codes of a unit (every unit when the unit is empty) for a
// window's drop-down. When the query fails the user is told why and the
// list is empty.
QStringList seriesParaJanela(const QString& unidade = {}, db::OrdemDasSeries ordem = db::OrdemDasSeries::Exibicao);

// Fills a window's drop-down with those codes, after an empty item when
// asked; false when the query failed (the user was told why).
bool preencheComSeries(QComboBox* caixa, const QString& unidade = {},
                       db::OrdemDasSeries ordem = db::OrdemDasSeries::Exibicao, bool comItemVazio = true);
