#pragma once
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace boleto { class TContaCorrente; }

// Second copies of bank slips: the titles of one parcel of a student or of a
// class, handed to the boleto component one document each.
namespace billing {

// The titles (with their student, class and family) of the year and parcel,
// of one RGM when given, otherwise of the series and class, ordered by the
// class number. nullopt when the query failed.
std::optional<QList<QSqlRecord>> titulosDaSegundaVia(const QString& ano, const QString& rgm, const QString& serie,
                                                     const QString& turma, const QString& parcela);

// The school's account for the second copies (settings BOLETO_2VIA_BANCO,
// _AGENCIA, _CONTA, _CODIGO_CEDENTE, _CARTEIRA, _NOME_CEDENTE), its range
// "01" to "0000001" with "0000001" next.
boleto::TContaCorrente contaDaSegundaVia();

// One document per title row; the instructions of the last one are
// returned for the window's memo ("ALUNO: " + name, and the discount line).
QStringList documentosDaSegundaVia(boleto::TContaCorrente& conta, const QList<QSqlRecord>& titulos,
                                   const QDate& hoje);

}  // namespace billing
