#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

// The instalment plan of one student for the school year: a refinanced debt
// (" Mensalidade": titles "D", parcels "01" to "13") or a split enrolment
// (" Matrícula": titles "F", parcels "91" to "98"). The debt is typed by the
// user; the student's other titles are neither read nor changed.
namespace eventos {

enum class Especie { Mensalidade, Matricula };

int colunasDoPlano(Especie especie);                 // 13 or 8
QString parcelaDaColuna(Especie especie, int coluna);  // "03" or "93"
QString tipoDaEspecie(Especie especie);               // "D" or "F"

// The cells of one parcel of the grid, as typed.
struct CelulasDaParcela {
    QString valor, vencimento, pagamento, cheque;  // cheque: "S", "N" or "C"
    // The stored title as carregaPlano read it (its value, amount to pay,
    // due and payment dates and cheque marks); empty when the parcel had no
    // title then. A save changes the title only while it still holds these.
    QVariantList comoLido;
    bool vazia() const;
};
using Plano = QList<CelulasDaParcela>;  // index 0 = column 1; 13 columns

struct AlunoDoPlano {
    QString rgm, nome, responsavel;  // responsavel: code + " - " + the payer's name
};

// "00123" from " 123"; "00000" when the text is no number.
QString normalizaRgm(const QString& texto);
// Students of the unit whose name begins with the text, by name.
// ok false, with the user's text in erro, when the query failed.
QList<AlunoDoPlano> buscaPorNome(const QString& unidade, const QString& inicio, bool* ok, QString* erro = nullptr);
std::optional<AlunoDoPlano> alunoPorRgm(const QString& unidade, const QString& rgm, bool* ok, QString* erro = nullptr);

// The plan as stored: the student's titles of the kind, in the grid's cells;
// ok false, with the user's text in erro, when the query failed.
Plano carregaPlano(const QString& unidade, const QString& ano, const QString& rgm, Especie especie, bool* ok,
                   int* parcelas = nullptr, QString* erro = nullptr);

// The plan proposed for a student without instalments: the total split into
// the count of parcels, each within a cent of the total divided by the count
// and together the total to the cent, due on the typed day of consecutive months of
// the school year (the last day of a month that lacks it). mensagem is set when the fields are missing or the
// parcels pass December (the parcels up to there are filled).
struct Proposta {
    Plano plano;
    QString mensagem;
};
Proposta propoePlano(Especie especie, const QString& total, const QString& parcelas, const QString& primeiroVencimento,
                     const QString& ano);

// The texts that stop a save (empty when the plan may be saved).
QString consistePlano(const Plano& plano);

struct GravacaoDoPlano {
    bool ok = false;
    QString erro;
    int gravadas = 0;
    // The commit's answer was lost and the database stayed out of reach:
    // nobody knows whether the plan is stored. recibo is what the next try
    // asks first.
    bool incerta = false;
    QString recibo;
    // This save found the plan stored by the last, uncertain, try.
    bool jaGravado = false;
};

// Writes every filled column as the student's title of its parcel, in one
// unit of work, and logs each saved parcel once committed. A settled title
// keeps its amount paid, payment date and settlement kind; a stored title
// whose value cell was left as loaded keeps its amount to pay. A parcel whose
// title another workstation changed, created or removed since the plan was
// loaded refuses the whole save, naming the parcel: nothing is overwritten.
//
// A commit whose answer was lost is checked after reconnecting and told as
// it ended. reciboIncerto is the receipt of the last try of this plan when
// that one stayed uncertain: it is read first, and a plan it stored is not
// written again (jaGravado).
GravacaoDoPlano gravaPlano(const QString& unidade, const QString& ano, const QString& rgm, Especie especie,
                           const Plano& plano, const QString& reciboIncerto = {});

}  // namespace eventos
