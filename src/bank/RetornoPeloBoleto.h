#pragma once
#include <QDate>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace boleto { struct Ocorrencia; class LeitorDeOcorrencias; }
namespace relatorio { class Relatorio; }

// What the bank windows do with a return file read by the boleto
// component: list the titles it mentions, or settle them.
namespace bank {

// ---- The return-file report
struct LinhaDoRetorno {
    QString RGM, NOME, SERIE, TURMA, MESANO;
    QVariant VALOR_PAGO, VALOR_TITULO, VALOR_MULTA;  // as stored (NULL stays NULL)
    double VALOR_TARIFA = 0;
    QDate DATA_PAGTO;
    QString MENSAGEM;  // "ABERTO" (the title is open) or "BAIXA - OK"
};

// Each occurrence matched, by its nosso número, to a title of the unit, of
// any school year (of two titles of one number, the latest year's), shown
// with the series and class of that title's own year record; unmatched ones
// give no row. nullopt when the title query failed or the file could not
// be read to its end (the reader's erro() then says why).
std::optional<QList<LinhaDoRetorno>> linhasDoRetorno(boleto::LeitorDeOcorrencias& ocorrencias, const QString& unidade);
std::optional<QList<LinhaDoRetorno>> linhasDoRetorno(const QList<boleto::Ocorrencia>& ocorrencias, const QString& unidade);

struct CabecalhoDoRetorno {
    QString escola;
    QImage logotipo;
    QDate emissao = QDate::currentDate();
};
std::unique_ptr<relatorio::Relatorio> relatorioDoRetorno(const QList<LinhaDoRetorno>& linhas, const CabecalhoDoRetorno& cabecalho);

// ---- Settlement
struct ResultadoDaBaixa {
    bool certo = false;
    QString erro;
    int baixados = 0;
    int desconhecidos = 0;   // unmatched payments recorded (new rows)
    int jaBaixados = 0;      // paid occurrences whose title this same payment settled before (the file read again)
    QStringList ignoradas;   // paid occurrences kept as unmatched payments, each with the reason
    QStringList deOutraUnidade;  // paid occurrences of titles of another unit or year, left untouched for them
    QString arquivoProcessado;  // the new name of the return file
    QString mantido;         // why the file keeps its name: lines another unit or year has still to read
};

// Whose titles a return settles: the unit's that reads it, or any unit's
// (the bank knows no units; the unmatched payments are still the unit's).
enum class TitulosDe { Unidade, QualquerUnidade };

// Settles the open titles of the unit and year (any year when ano is
// empty; any unit with TitulosDe::QualquerUnidade) from the paid
// occurrences: CARDATPAG, CARVALPAG, CARVALMUL, CARTIPBAI "A". One unit of
// work. A line finds its titles as the bank readers do (by the number among
// the account's bank's titles, then as written among those that kept no
// bank) and writes only where bank::baixavelPeloRetorno lets it: a title
// settled otherwise (also by an earlier occurrence of the same file) is
// never overwritten, and that payment is recorded as unmatched; a title
// settled by this very payment (the file read again) is left as it is and
// counted in jaBaixados. A line whose title is another unit's or year's
// changes nothing and records nothing: it is that unit's to read, and the
// file keeps its name while such a title is open (or its second payment is
// not yet recorded). The other paid occurrences that settle no title are
// recorded as unmatched payments of the unit and year, in the same unit of
// work, each line of a file once whatever unit or year reads it; when
// nothing of the file is the unit's and year's, nothing is kept (the file
// is then most likely of another account or year). The occurrences are read
// one at a time (a file of any size in a fixed amount of memory), the
// unmatched ones recorded a block at a time. Only after the commit is the
// file renamed with ".processado" appended; on failure nothing is kept and
// the file keeps its name. Without `banco` the number as written names the
// title, of any bank. With `convenio`, the key of the account's agreement
// (db::Convenio::chave), a number names only a title of the bank that kept
// that agreement or none.
ResultadoDaBaixa baixaPeloRetorno(boleto::LeitorDeOcorrencias& ocorrencias, const QString& unidade, const QString& ano,
                                  const QString& arquivo, const QString& banco = {},
                                  TitulosDe titulosDe = TitulosDe::Unidade, const QString& convenio = {});
// The same from occurrences in hand: the file `arquivo` names the unmatched
// payments by its content.
ResultadoDaBaixa baixaPeloRetorno(const QList<boleto::Ocorrencia>& ocorrencias, const QString& unidade, const QString& ano,
                                  const QString& arquivo, const QString& banco = {},
                                  TitulosDe titulosDe = TitulosDe::Unidade);

// The return of the component's generation form: the paid slips settle
// their titles of any unit and any school year, the unmatched payments are
// the reading unit's.
ResultadoDaBaixa baixaPeloRetornoDaGeracao(boleto::LeitorDeOcorrencias& ocorrencias, const QString& unidade,
                                           const QString& arquivo, const QString& banco, const QString& convenio = {});

}  // namespace bank
