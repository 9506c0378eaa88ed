#pragma once
#include "reports/common/Listas.h"

#include <QDate>
#include <optional>

namespace relatorio {
class Relatorio;
}

// The payment position of a family for the school year: every title billed
// to the student's financial responsible, for all of that responsible's
// students, with per-student and family totals.
namespace financeiro {

struct AlunoDaFamilia {
    QString rgm, nome, serie, responsavel, codigoDaFamilia;
};
// The student of the RGM enrolled in the year; nullopt when there is none (or
// the query failed, the user was told why).
db::Lido<std::optional<AlunoDaFamilia>> alunoDaFamilia(const QString& unidade, const QString& ano, const QString& rgm);

// The family's titles as the report lists them: those billed to the family
// (CARNUMCOD, which only the edition generators write) and, of the titles
// that name no family (the other runs, the events, the refinancing), those
// of the family's children. A payment date on or before
// 01/01/1900 shows the title as unpaid (no payment date, amount paid or
// settlement kind); TOT is the value plus the fine.
db::Lido<listas::Linhas> titulosDaFamilia(const QString& unidade, const QString& ano, const QString& codigoDaFamilia);

void montaPosicaoDaFamilia(relatorio::Relatorio& relatorio, const listas::Linhas& titulos, const QDate& data);

}  // namespace financeiro
