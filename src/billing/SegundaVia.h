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

// The school's account for the second copies. With the setting
// BOLETO_2VIA_CHAVE (a key of the bank-accounts table) it is that account,
// whose stored range numbers the titles that have no nosso número yet;
// otherwise the settings BOLETO_2VIA_BANCO, _AGENCIA, _CONTA,
// _CODIGO_CEDENTE, _CARTEIRA, _NOME_CEDENTE, without a range. nullopt with
// erro when the key names no account or the query failed.
std::optional<boleto::TContaCorrente> contaDaSegundaVia(QString* erro);

// One document per title row; the instructions of the last one are
// returned for the window's memo ("ALUNO: " + name, and the discount line).
QStringList documentosDaSegundaVia(boleto::TContaCorrente& conta, const QList<QSqlRecord>& titulos,
                                   const QDate& hoje);

// The documents of the titles (documentosDaSegundaVia), where a title has no
// nosso número yet it takes the next of the account's stored range and the
// title stores it, all in one unit of work, so the bank's return settles
// it. False with erro, nothing stored, when a number cannot be taken or
// stored (an account without a range numbers nothing).
bool preparaSegundaVia(boleto::TContaCorrente& conta, const QList<QSqlRecord>& titulos, const QDate& hoje,
                       QStringList* memo, QString* erro);

}  // namespace billing
