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

// Each occurrence matched, by its nosso número, to a title of the unit's
// students enrolled in the year (any title year); unmatched ones give no
// row. nullopt when the title query failed or the file could not be read
// to its end (the reader's erro() then says why).
std::optional<QList<LinhaDoRetorno>> linhasDoRetorno(boleto::LeitorDeOcorrencias& ocorrencias, const QString& unidade,
                                                     const QString& ano);
std::optional<QList<LinhaDoRetorno>> linhasDoRetorno(const QList<boleto::Ocorrencia>& ocorrencias, const QString& unidade,
                                                     const QString& ano);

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
    QStringList ignoradas;   // paid occurrences that settled nothing, each with the reason
    QString arquivoProcessado;  // the new name of the return file
};

// Whose titles a return settles: the unit's that reads it, or any unit's
// (the bank knows no units; the unmatched payments are still the unit's).
enum class TitulosDe { Unidade, QualquerUnidade };

// Settles the open titles (CARDATPAG NULL) of the unit and year (any year
// when ano is empty; any unit with TitulosDe::QualquerUnidade) from the
// paid occurrences: CARDATPAG, CARVALPAG, CARVALMUL, CARTIPBAI "A". One unit
// of work; a title already settled (also by an earlier occurrence of the
// same file) is never overwritten. The paid occurrences that settle no title
// are recorded as unmatched payments of the unit and year, in the same unit
// of work; when none settles, nothing is kept (the file is then most likely
// of another account or year). The occurrences are read one at a time
// (a file of any size in a fixed amount of memory), the unmatched ones
// recorded a block at a time. Only after the commit is the file renamed
// with ".processado" appended; on failure nothing is kept and the file keeps
// its name. With `banco` (the account's bank) a number settles only a title
// of that bank, or one that names no bank: the same number may be another
// bank's open title.
ResultadoDaBaixa baixaPeloRetorno(boleto::LeitorDeOcorrencias& ocorrencias, const QString& unidade, const QString& ano,
                                  const QString& arquivo, const QString& banco = {},
                                  TitulosDe titulosDe = TitulosDe::Unidade);
// The same from occurrences in hand: the file `arquivo` names the unmatched
// payments by its content.
ResultadoDaBaixa baixaPeloRetorno(const QList<boleto::Ocorrencia>& ocorrencias, const QString& unidade, const QString& ano,
                                  const QString& arquivo, const QString& banco = {},
                                  TitulosDe titulosDe = TitulosDe::Unidade);

// The return of the component's generation form: the paid slips settle
// their titles of any unit and any school year, the unmatched payments are
// the reading unit's.
ResultadoDaBaixa baixaPeloRetornoDaGeracao(boleto::LeitorDeOcorrencias& ocorrencias, const QString& unidade,
                                           const QString& arquivo, const QString& banco);

}  // namespace bank
