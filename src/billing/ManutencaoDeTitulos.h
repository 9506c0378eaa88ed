#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

// Correction and deletion of one stored title by hand. A title is written
// back only when it is still as it was read (another workstation may have
// settled it meanwhile); each change is one unit of work and one log line.
namespace billing {

// The student of the maintenance windows: student, family and school-year
// record of the unit and year for the RGM. nullopt when the query failed.
std::optional<QList<QSqlRecord>> alunoDaManutencao(const QString& unidade, const QString& ano, const QString& rgm);

// A title as the maintenance windows read it (a row of titulosDoAluno).
struct TituloLido {
    QSqlRecord linha;

    QString texto(const char* coluna) const;
    QVariant valor(const char* coluna) const;
    bool pago() const;  // CARDATPAG on or after 01/01/1950
};

// The six boxes of the alteration, as typed.
struct CaixasDoTitulo {
    QString vencimento;  // "Vencimento"      CARDATVEN
    QString pagamento;   // "Pagamento"       CARDATPAG
    QString valor;       // "Valor do Título" CARVALCAR
    QString multa;       // "Valor da Multa"  CARVALMUL
    QString desconto;    // "Desconto tit."   CARPERDES
    QString pago;        // "Valor Pago"      CARVALPAG
};

// The boxes filled from a title: dates "dd/mm/yyyy", amounts "0,00", the
// discount percentage with the decimals it has ("33,3333", "10,00"), an
// empty column an empty box.
CaixasDoTitulo caixasDe(const TituloLido& titulo);

// A box rewritten as it shows after it is left: a date "dd/mm/yyyy", a
// number with two decimals; nullopt when the text cannot be read (blank
// boxes stay blank).
std::optional<QString> dataFormatada(const QString& texto);
std::optional<QString> numeroFormatado(const QString& texto);
// The discount box: the decimals typed, two at least, up to those the
// program keeps (db::casasDoPercentual); nullopt past them.
std::optional<QString> percentualFormatado(const QString& texto);

enum class Manutencao {
    Feito,      // written (or deleted) and logged
    Recusado,   // a box, a cheque or the user's answer stopped it; nothing written
    Falhou,     // the database failed or the title changed meanwhile; the user was told, nothing written
};

// "Gravar": the six columns of the title from the boxes. A blank box empties
// its column; a box that cannot be read (or a discount with more decimals
// than the program keeps) refuses the save and names the field; an amount
// is stored as the cent its box shows; emptying the payment data of a paid
// title asks first.
Manutencao alteraTitulo(const TituloLido& titulo, const CaixasDoTitulo& caixas);

// Whether a cheque was registered against the title. nullopt when the query failed.
std::optional<bool> ExisteCheque(const TituloLido& titulo);

// "Deletar": refused when a cheque exists; asks; deletes and logs.
Manutencao excluiTitulo(const TituloLido& titulo);

}  // namespace billing
