#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

class Catalogo;

// What the catalogue registers (classes, units, monthly fees, products)
// share beyond the catalogue window itself.
namespace masterdata {

// The fixed entries of the series locate box of the class and product registers.
QStringList seriesDoLocalizador();

// How a register numbers its new rows: the codes in `coluna` of the rows
// that `consulta` (with its bound values) lists, the next one being the
// largest plus one, written with `digitos` digits.
struct NumeracaoDeCodigo {
    QString coluna;
    int digitos = 2;
    QString consulta;
    QVariantList parametros;
};

// The code a new row would take now; nullopt when a stored code is not a
// number, the codes are used up or the query failed.
std::optional<QString> proximoCodigo(const NumeracaoDeCodigo& numeracao, QString* erro = nullptr);

// Stores the new row with the next code, taken in the same unit of work as
// the row (the table's key refuses a code that another workstation took
// meanwhile; the code is then taken again). The code stored is left in
// valores. False, with nothing stored, when it could not.
bool insereComCodigoNovo(Catalogo& catalogo, QVariantMap& valores, const NumeracaoDeCodigo& numeracao,
                         QString* erro = nullptr);

// The tables (other than XOVDUNI) that hold rows of the unit, by their unit
// column; nullopt when the question could not be answered.
std::optional<QStringList> tabelasQueUsamAUnidade(const QString& unidade, QString* erro = nullptr);

// The index codes (XOVDMOE.MOECODMOE), in the table's order; nullopt with
// the user's text in erro on failure.
std::optional<QStringList> codigosDeIndice(QString* erro = nullptr);

}  // namespace masterdata
