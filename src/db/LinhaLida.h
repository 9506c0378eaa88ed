#pragma once
#include <QSqlQuery>
#include <QVariant>

namespace db {

// The row a reading stands on, handed to a caller that takes each row as
// it is read (percorre): its columns by their positions, with the values
// QSqlQuery::value() gives; an invalid value for a position the row does
// not have. The row is good only while the caller's function runs.
class LinhaLida {
public:
    virtual QVariant value(int coluna) const = 0;

protected:
    ~LinhaLida() = default;
};

// The row a driver's query stands on.
class LinhaDaConsulta final : public LinhaLida {
public:
    explicit LinhaDaConsulta(const QSqlQuery& q) : q_(q) {}
    QVariant value(int coluna) const override { return q_.value(coluna); }

private:
    const QSqlQuery& q_;
};

}  // namespace db
