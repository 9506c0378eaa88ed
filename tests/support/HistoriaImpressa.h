#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What a school's clerks print for a child at a moment of its history
// (HistoriaSemeada.h), through the program's own print paths: the child's
// individual booklet of monthly fees, the second copies of his bank slips
// and the receipt of his paid monthly fees, of each school year lived so
// far and each unit he studied in; each page read back as the payer reads
// it, beside his titles as the titles table held them at that moment.
namespace relatorio { struct Documento; }

namespace escolas {

struct Aluno;
struct Historia;

// A title of the child as the titles table held it when he was printed.
struct TituloNaTabela {
    QDate vencimento;
    qint64 valor = 0;   // CARVALCAR, cents
    qint64 pago = 0;    // CARVALPAG, cents
    QDate pagamento;    // invalid while open
};

// One leaf of a booklet, one slip or one row of a receipt: the title it
// stands for (by unit, year, RGM, type and parcel) and what it printed.
struct FolhaDaHistoria {
    QString titulo;        // "01/2027/00123/P/03"
    QString vencimento;    // as printed
    QString valor;         // as printed
    QString desconto;      // a slip's discount to its due date, as its instructions print it
};

// One job printed at a moment: which ("carnê", "boleto", "recibo"), for
// whom, what it refused, its leaves and every text of its pages.
struct ImpressoDaHistoria {
    QString momento;       // "04/2027, depois da transferência"
    QString qual;
    QString unidade, ano, rgm;
    QString recusa;
    QList<FolhaDaHistoria> folhas;
    QList<QStringList> paginas;
    QMap<QString, TituloNaTabela> titulos;  // the child's titles then, by the key of FolhaDaHistoria::titulo
};

// A slip as its page prints it: due date, amount, the discount its
// instructions grant until the due date, the nosso número ("09/00000000123-P")
// and the agency and account ("2345/76543-2").
struct BoletoNaPagina {
    QString vencimento, valor, desconto, nosso, agenciaECodigo;
};
// The slips of a document of the boleto component, page after page.
QList<BoletoNaPagina> boletosDoDocumento(const relatorio::Documento& d);
// The digits of a printed nosso número between its wallet and its check
// digit, leading zeros dropped ("175/00012345-9" is "12345").
QString nossoDoBoleto(const QString& impresso);

// The workstation's account of the second copies while it lives: the
// account given, as the installation sets it (BOLETO_2VIA_CHAVE).
class ContaDaSegundaVia {
public:
    explicit ContaDaSegundaVia(int chave);
    ~ContaDaSegundaVia();
    ContaDaSegundaVia(const ContaDaSegundaVia&) = delete;
    ContaDaSegundaVia& operator=(const ContaDaSegundaVia&) = delete;

private:
    QByteArray antes_;
};

// Prints the booklet, the slips of the open titles the school's account
// has numbered, and the receipt of each child, of each school year of the
// history up to the one given, in each unit his RGM is enrolled in that
// year, on the day given: appended to the history's impressos. Nothing in
// the database changes. Empty, or what failed.
QString imprimeAsCriancas(Historia& h, const QString& ate, const QDate& hoje, const QString& momento,
                          const QList<Aluno>& criancas);

}  // namespace escolas
