#pragma once
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace matricial {
class Trabalho;
}

// The Quelm booklet: dot-matrix slips of one parcel for the students marked
// for booklets, in the Unibanco or the HSBC layout, each slip's title
// recorded with the running nosso número while the slips are written.
namespace carnes {

enum class LeiauteQuelm { Unibanco, Hsbc };

struct PedidoDoCarneQuelm {
    QString unidade, ano;
    QString serie, turma, rgm;
    bool periodo = false;
    QString rgmInicial, rgmFinal;
    QString dia, mes;
    QString tipo;  // the first letter of the type box
    QString parcela;
    QString nossoInicial;
};

// The refusal text of the boxes ("" when the search may go on).
QString recusaDoPedidoQuelm(const PedidoDoCarneQuelm& pedido);

// Enrolments marked for booklets in RGM order; nullopt when the query failed.
std::optional<QList<QSqlRecord>> alunosDoCarneQuelm(const PedidoDoCarneQuelm& pedido);

// Whether a title of the type and parcel (and RGM when typed) exists.
std::optional<bool> parcelaQuelmExiste(const PedidoDoCarneQuelm& pedido);

// Unibanco discount percentage of a monthly fee: 10 (0 for full time) plus
// the student's own discount.
double percentualUnibanco(const QString& HISPERI, double ALUPERDES);
// HSBC discount amount of a monthly fee: the student's discount, else the
// series', as a title of that fee and percentage takes it off
// (db::Dinheiro::descontoDe).
double descontoHsbc(double base, double ALUPERDES, double CLADESESER);

struct ResultadoDoCarneQuelm {
    bool gravado = false;  // false: nothing recorded and nothing to print
    QString erro;
    int boletos = 0;
    QStringList quitados;  // settled titles: no slip, left as they were
    qint64 proximo = 0;    // PARNUMSEQ after the run
};

// Writes the slips into the open job and records their titles as one unit
// of work. On failure the job must not be printed.
ResultadoDoCarneQuelm geraCarneQuelm(LeiauteQuelm leiaute, const PedidoDoCarneQuelm& pedido,
                                     const QList<QSqlRecord>& alunos, matricial::Trabalho& trabalho, const QDate& hoje);

}  // namespace carnes
