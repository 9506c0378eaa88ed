#pragma once
#include <QDate>
#include <QIODevice>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <memory>
#include <optional>

namespace db { class Lote; }

// Payments of bank return files that match no single title (XOVDBXERR):
// recorded by the return readers, listed and marked handled by the clerk.
namespace bank {

struct PagamentoDesconhecido {
    QString unidade;      // BXERRNUMUNI
    QString ano;          // BXERRANOLET
    QString nossoNumero;  // BXERRNOSSO, as in the return line
    QDate dataPagamento;  // empty when invalid
    double multa = 0;
    double valorPago = 0;
    QDate dataCredito;    // empty when blank or invalid
    QString arquivo;      // BXERRARQ: identidadeDoArquivo() of the file
    int linha = 0;        // BXERRLIN: the line's number in the file
};

// What names a return file in BXERRARQ: the SHA-256 (hex) of its lines, the
// same whatever line ends the file was copied with. Read a line at a time
// from the open device; none on a read error (erro says which).
std::optional<QString> identidadeDoArquivo(QIODevice& arquivo, QString* erro);

enum class Registro { Gravado, JaExistia, Falhou };

// What a block of unmatched payments came to: how many were recorded, how
// many were lines already there, and the first that failed (-1: none).
struct ContagemDoRegistro {
    int gravados = 0;
    int jaExistiam = 0;
    qsizetype falhou = -1;
};
ContagemDoRegistro contagem(const QList<Registro>& registros);

// Records the payment unless that line of that file is already recorded, in
// any unit or school year (the file read before, in another unit or for
// another year: one payment is one row). Runs inside the caller's unit of work,
// so a row recorded earlier in the same unit counts as already there. erro
// gets the user's text of a failure.
Registro registraDesconhecido(const PagamentoDesconhecido& pagamento, QString* erro);

// Whether that line of that file is already recorded, in any unit or year;
// nullopt when the lookup failed (erro says why).
std::optional<bool> linhaRegistrada(const QString& arquivo, int linha, QString* erro);

// registraDesconhecido() for the unmatched payments of a file, a block of
// them in one statement. One entry per payment, in order, up to the first
// that failed (Registro::Falhou, with erro), which ends the list.
class RegistroDeDesconhecidos {
public:
    RegistroDeDesconhecidos();
    ~RegistroDeDesconhecidos();
    RegistroDeDesconhecidos(const RegistroDeDesconhecidos&) = delete;
    RegistroDeDesconhecidos& operator=(const RegistroDeDesconhecidos&) = delete;
    QList<Registro> registra(const QList<PagamentoDesconhecido>& pagamentos, QString* erro);

private:
    std::unique_ptr<db::Lote> lote_;
};

// The rows of the unit and year, pending ("N") or handled ("S"), by nosso
// número and then as recorded: the nine columns the list shows, then
// BXERRARQ and BXERRLIN, which tell apart two payments of one nosso número.
// ok false when the query failed.
QList<QSqlRecord> listaDesconhecidos(const QString& unidade, const QString& ano, bool baixados, bool* ok);
// How many columns of a listaDesconhecidos() row the list shows.
inline constexpr int kColunasDaLista = 9;

// Marks the row of listaDesconhecidos() handled, in a unit of work of its
// own. False, with the reason, when the row is not there or the write failed.
bool baixaDesconhecido(const QSqlRecord& linha, QString* erro);

}  // namespace bank
