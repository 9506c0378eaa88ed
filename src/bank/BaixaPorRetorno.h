#pragma once
#include "app/Sessao.h"
#include "cnab/Retorno.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// Automatic settlement of titles from the return files of Itaú, Bradesco
// and Banco do Brasil. A file is checked whole before anything is written, then all its
// settlements and unmatched payments go in one unit of work: either the whole
// file is applied or none of it. The window renames a file as processed only
// after its work committed.
namespace db { class UnidadeDeTrabalho; }

namespace bank {

struct ResultadoDoArquivo {
    bool gravado = false;  // the file's work committed
    QString erro;          // why not, for the user
    int baixados = 0;      // titles settled
    int desconhecidos = 0; // unmatched payments recorded (new rows: a line already recorded from the same file is not)
    int ignorados = 0;     // details with an occurrence other than "06" (Itaú, Bradesco)
    int jaBaixados = 0;    // paid lines whose title this very payment settled before (the file read again): nothing written
    QStringList avisos;    // committed, but worth telling the user
};

// The title an Itaú nosso número points to, by edition: 3 RGM 1-5, parcel
// 6-7 and the year ending in digit 8; 10 RGM "0" + 1-4, parcel 5-6, year
// "20" + 7-8. Edition 3 carries one digit of the year: the year taken is the
// one ending in that digit within five years before or four after the
// payment. No key in other editions or for a nosso número that is not 8
// characters.
struct ChaveItau {
    QString rgm;
    QString parcela;
    QString ano;
};
std::optional<ChaveItau> chaveDoNossoNumeroItau(const QString& nossoNumero, int tipoEscola, const QDate& pagamento);

// One text for the key a paid line finds its title by (RGM, parcel, year, or
// nosso número...): a second paid line with the same key in one file pays the
// same title again.
QString chaveDoTituloNoArquivo(const QVariantList& chave);
// What the readers tell about such a second payment, recorded as unmatched.
QString avisoDeSegundoPagamento(int linha, const QString& nossoNumero);
// The condition (over the title aliased T) under which a paid line may
// write its payment into the title it names: the title is open, or it is
// settled by a return with this very payment (the same file read again).
// A title settled otherwise, or by a return with another payment, keeps
// its settlement; the line then goes to the unmatched payments. The
// arguments are the placeholders of the line's payment date, amount paid
// and fine, in that order of the text.
// The rule: DESIGN-NOTES.md, "Nosso número: one series per bank agreement".
QString baixavelPeloRetorno(const QString& pagamento, const QString& valor, const QString& multa);
// Of those, the title a return already settled with this very payment (the
// same placeholders): a line that finds it writes nothing and settles
// nothing; it is told as read before (avisoDeJaBaixados).
QString baixadoPeloMesmoPagamento(const QString& pagamento, const QString& valor, const QString& multa);
// What the readers tell of the paid lines whose titles they found settled
// by these very payments, by an earlier reading of the file: nothing of
// them was written again. `linhas` names them ("Linha 3 (nosso número
// 123)"), the first few one by one; none named: the count alone.
QString avisoDeJaBaixados(int quantos, const QStringList& linhas = {});
// The condition (over the title aliased `titulo`) under which a return's
// look by the number as written, or by what the number spells, may take a
// title: a title of the file's bank (`banco`, an SQL text: a quoted
// constant or a placeholder typed VARCHAR(3)), or one that kept no bank,
// unless a title of another bank holds its number (read as a number): that
// number is the other bank's, and its payment is not this title's.
QString tituloDoBancoOuSemBanco(const QString& titulo, const QString& banco);
// What they tell when a file read before comes again: its unmatched lines
// are already recorded and are not recorded twice.
QString avisoDeJaRegistrados(int quantos);

// What a reader says when its file's unit of work did not commit: that
// nothing was stored (with naoGravado, the reader's text of what stays as
// it was), or, when the database stayed out of reach after the commit's
// answer was lost, that nobody knows yet whether the file's settlements are
// stored, and what to check before the file is read again.
QString commitDoRetornoFalhou(const QString& nome, const db::UnidadeDeTrabalho& trabalho, const QString& naoGravado);

// Reads and applies one return file of the bank. `nome` names the file in
// messages. Of the context: the unit of the caption and the school year get
// the unmatched payments, the edition decides how an Itaú nosso número is read.
ResultadoDoArquivo processaRetorno(const QByteArray& conteudo, const QString& nome, cnab::BancoDoRetorno banco,
                                   const ContextoDaSessao& contexto);
// The same from an open device that can seek back: the file is read a line
// at a time, twice (checked, then applied), in a fixed amount of memory
// whatever its size.
ResultadoDoArquivo processaRetorno(QIODevice& arquivo, const QString& nome, cnab::BancoDoRetorno banco,
                                   const ContextoDaSessao& contexto);
ResultadoDoArquivo processaArquivoDeRetorno(const QString& caminho, cnab::BancoDoRetorno banco,
                                            const ContextoDaSessao& contexto);

// The name a processed file takes: its folder, then the prefix in place of
// as many first characters of its name ("MEN1.RET" becomes "BKP1.RET").
QString nomeDeProcessado(const QString& caminho, const QString& prefixo = QStringLiteral("BKP"));
// Renames the file to nomeDeProcessado; false with the reason otherwise (an
// existing file of that name is never replaced).
bool renomeiaProcessado(const QString& caminho, QString* erro, const QString& prefixo = QStringLiteral("BKP"));

// The files that a mask ("folder/MEN*.RET") matches, as folder + name, by name.
// A mask that names a folder lists every file in it.
QStringList listaArquivosRetorno(const QString& mascara);

// The mask the reader windows start with: the setting PASTA_RETORNO_ITAU
// (default "retorno" under the working directory) + "MEN*.RET",
// PASTA_RETORNO_BRADESCO (default "Retorno") + "*.RET", or PASTA_RETORNO_BB
// (default "bbtransf/retorno") + "CBR*.RET".
QString mascaraPadrao(cnab::BancoDoRetorno banco);

// Where the Itaú reader leaves the files it processed: the folder of
// PASTA_RETORNO_ITAU + "BKP*.RET", the mask the automatic-settlements list
// starts with.
QString mascaraDosProcessadosItau();

}  // namespace bank
