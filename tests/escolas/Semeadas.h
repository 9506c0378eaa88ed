#pragma once
#include "support/EscolaSemeada.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// Runs a check on the school of a seed and, when it fails, on smaller
// schools while it still fails, then reports the seed, the smallest
// school's description, what the check found on it and the command that
// reproduces it.
namespace escolas {

// What a check found wrong on the school (empty when the school keeps it).
// pasta is the school's working folder (its remittance and return files).
using Verificacao = std::function<QStringList(const Escola& escola, const QString& pasta)>;

// The seeds the CI runs: together every unit count (1 to 4) and every
// edition (0 to 14), both Februaries and the widest texts.
QList<quint64> sementesDaIntegracao();

// Makes the school of the shape in a database of its own (a fresh working
// folder too) and checks it; the school's own failure to be made counts as
// a finding. mensagens: the messages shown meanwhile, when wanted.
QStringList verificaNaForma(const Forma& forma, const Verificacao& verificacao, QStringList* mensagens = nullptr);

// The whole check of one seed for the running test: a failure is reported
// through the test (seed, smallest shape, findings, the command).
void confereASemente(quint64 semente, const Verificacao& verificacao);

// The "Suite/Name" filter of the running test.
QString testeAtual();

}  // namespace escolas
