#pragma once
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

// The plan rows (XOVDPLAN) of one student: per-parcel overrides of the
// value, the discount percentage and the due date that the title rules use.
namespace masterdata {

// The student of the plan register's header (RGM, name, series, class
// letter): the student of the unit with the year's record and a family.
// nullopt with the user's text in erro when the query failed; an empty
// record unless exactly one row answers.
std::optional<QSqlRecord> alunoDoPlano(const QString& unidade, const QString& ano, const QString& rgm,
                                       QString* erro = nullptr);

// The plan rows of the student in the unit and year; nullopt on failure.
std::optional<QList<QSqlRecord>> linhasDoPlano(const QString& unidade, const QString& ano, const QString& rgm,
                                               QString* erro = nullptr);

// A plan row as "Gravar" stores it.
struct LinhaDoPlano {
    QString unidade, ano, rgm;
    QString parcela;     // "01" to "13"
    QDate vencimento;
    QVariant valor;      // double, or null when left empty
    QVariant percentual; // double, or null
    QString tipo = QStringLiteral("P");
    QVariant evento;     // kept as it was (null on fee rows)
};

// Stores a new row (original null) or rewrites the stored row that the
// original record is (one row, even when an identical one exists), in one
// unit of work. A fee row ("P") is refused when it would be the parcel's
// second one. False, with nothing changed, on failure.
bool gravaPlano(const QSqlRecord* original, const LinhaDoPlano& linha, QString* erro = nullptr);
bool excluiPlano(const QSqlRecord& original, QString* erro = nullptr);

}  // namespace masterdata
