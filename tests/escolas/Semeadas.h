#pragma once
#include "support/EscolaSemeada.h"
#include "support/HistoriaSemeada.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <gtest/gtest.h>

// Runs a check on the school of a seed and, when it fails, on smaller
// schools while it still fails, then reports the seed, the smallest
// school's description, what the check found on it and the command that
// reproduces it.
namespace escolas {

// What a check found wrong on the school (empty when the school keeps it).
// pasta is the school's working folder (its remittance and return files).
using Verificacao = std::function<QStringList(const Escola& escola, const QString& pasta)>;

// The seeds the CI runs: the fixed ones, together every unit count (1 to
// 4) and every edition (0 to 14), both Februaries and the widest texts,
// then those of the commit (sementesDoCommit), so a check meets new seeds
// at every commit.
QList<quint64> sementesDaIntegracao();

// A handful of seeds drawn from the commit of the source tree: the same
// commit gives the same seeds on every machine. The commit is
// MORVALINE_COMMIT when set, else the source tree's "git rev-parse HEAD";
// none without either (the fixed seeds run alone).
QString commitDasSementes();
QList<quint64> sementesDoCommit(const QString& commit, int quantas = 5);

// The name of a seed's test ("semente123456"), so the list and the log of
// the CI say which seeds ran.
std::string nomeDaSemente(const ::testing::TestParamInfo<quint64>& info);

// Makes the school of the shape in a database of its own (a fresh working
// folder too) and checks it; the school's own failure to be made counts as
// a finding. mensagens: the messages shown meanwhile, when wanted.
QStringList verificaNaForma(const Forma& forma, const Verificacao& verificacao, QStringList* mensagens = nullptr);

// The whole check of one seed for the running test: a failure is reported
// through the test (seed, smallest shape, findings, the command). The
// seed's school is made once in the process for all its checks, each given
// a copy of its database and folder as the making left them.
void confereASemente(quint64 semente, const Verificacao& verificacao);

// A small fixed school for a check of three units: one series "1S" in
// each (fees 1.250,00, 980,50 and 2.000,01), the edition and year given,
// the runs on day 10, no family yet, and the steps after the registers
// turned off (the test adds its families and turns on what it needs).
Forma formaDeTresUnidades(int edicao, int ano);
// A normal child of class "1S" A in a unit (index), as typed.
Filho filhoDaPrimeiraSerie(int unidade, const QString& nome, bool semCarne = false);

// The same over a school lived through its years (HistoriaSemeada.h): the
// history of the seed's shape (formaDaHistoria), smaller ones while the
// check still fails. The seed's history is lived once in the process for
// every check of it, looked at meanwhile by the looks at its moments of the
// checks that run (OlharDaHistoria); a check while an OlhaOsMomentos stands
// lives its own.
using VerificacaoDaHistoria = std::function<QStringList(const Historia& historia, const QString& pasta)>;
QStringList verificaAHistoria(const Forma& forma, const VerificacaoDaHistoria& verificacao);
void confereAHistoria(quint64 semente, const VerificacaoDaHistoria& verificacao);

// The look at the moments of the seed's history of a check, named at
// start-up (a static of its file) by the check's test suite
// ("CartasDaHistoria"), or by one test of it when that test looks its own
// way ("ListasDaHistoria.OControleDePagamentosTemOsTitulosDoMesEmCadaAnoCivil").
// The check's confereAHistoria then gets the history with what its look
// (the test's own, else its suite's) found in achadosNosMomentos; a smaller
// history tried while the check fails is lived with that look alone. A look
// named so writes nothing: one that writes stands in its test instead
// (OlhaOsMomentos), on a history of its own.
class OlharDaHistoria {
public:
    OlharDaHistoria(const char* nome, OlharDoMomento olhar);
};
// The history seeds the CI runs: fixed ones of two to four units, then two
// of the commit's.
QList<quint64> sementesDaHistoria();

// The "Suite/Name" filter of the running test.
QString testeAtual();

}  // namespace escolas
