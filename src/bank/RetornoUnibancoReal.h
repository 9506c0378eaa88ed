#pragma once
#include <QIODevice>
#include "bank/BaixaPorRetorno.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QList>
#include <optional>
#include <utility>

// Return files of Unibanco (409) and Banco Real (356) for the titles of their
// remittances. A paid line (occurrence "06" or "07") finds its title by RGM,
// parcel, the type its parcel implies and the due date, in any unit. The file
// is checked whole first and applied in one unit of work; a paid line that
// settles no title (no single title, a title already settled unless by this
// very payment read again, an impossible due date, a second payment of a
// title in the same file) is recorded as an unmatched payment of the
// reader's unit and year.
namespace bank {

enum class BancoUnibancoReal { Unibanco, Real };

// "R" for parcel 0 and 71-75, "M" for 91-99, "P" for 1-12; empty for any
// other parcel or one that is no number.
QString tipoPelaParcela(const QString& parcela);

// The due date of a line (ddmmyy, as 20yy); in Unibanco files the year "20"
// stands for 2002. Invalid when it is no date.
QDate vencimentoDoRetorno(const QString& ddmmaa, BancoUnibancoReal banco);

// `avisos` of the result names the paid lines whose title was settled in
// some other way and was left as it was.
// The file names no agreement: `convenio` is the account the clerk read it
// for (db::Convenio::chave of the Unibanco account or the Real firm), and a
// title that kept an agreement is the line's only when it kept that one; a
// title that kept none is found as ever. An account of the other bank
// refuses the file. Without `convenio`, any agreement of the file's bank.
ResultadoDoArquivo processaRetornoUnibancoReal(const QByteArray& conteudo, const QString& nome, BancoUnibancoReal banco,
                                               const ContextoDaSessao& contexto,
                                               const std::optional<QString>& convenio = std::nullopt);
// The same from an open device that can seek back, read a line at a time
// (checked, then applied) in a fixed amount of memory whatever its size.
ResultadoDoArquivo processaRetornoUnibancoReal(QIODevice& arquivo, const QString& nome, BancoUnibancoReal banco,
                                               const ContextoDaSessao& contexto,
                                               const std::optional<QString>& convenio = std::nullopt);
ResultadoDoArquivo processaArquivoUnibancoReal(const QString& caminho, BancoUnibancoReal banco,
                                               const ContextoDaSessao& contexto,
                                               const std::optional<QString>& convenio = std::nullopt);

// The accounts a Unibanco or Real return may be read for: each Unibanco
// account of the "Cadastro HEADER" window (AGEN: agency and account) and
// each Banco Real firm with an account (settings REAL_AGENCIA,
// REAL_FIRMA<n>_CONTA), as the remittances key what they send. Text for the
// clerk, then the key.
QList<std::pair<QString, QString>> contasDoRetornoUnibancoReal();

// The mask the reader window starts with: the setting PASTA_RETORNO_UNIBANCO
// (default "ret" under the working directory) + "te*.*".
QString mascaraPadraoUnibancoReal();

}  // namespace bank
