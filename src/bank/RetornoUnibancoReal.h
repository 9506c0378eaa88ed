#pragma once
#include <QIODevice>
#include "bank/BaixaPorRetorno.h"

#include <QByteArray>
#include <QDate>
#include <QString>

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
ResultadoDoArquivo processaRetornoUnibancoReal(const QByteArray& conteudo, const QString& nome, BancoUnibancoReal banco,
                                               const ContextoDaSessao& contexto);
// The same from an open device that can seek back, read a line at a time
// (checked, then applied) in a fixed amount of memory whatever its size.
ResultadoDoArquivo processaRetornoUnibancoReal(QIODevice& arquivo, const QString& nome, BancoUnibancoReal banco,
                                               const ContextoDaSessao& contexto);
ResultadoDoArquivo processaArquivoUnibancoReal(const QString& caminho, BancoUnibancoReal banco,
                                               const ContextoDaSessao& contexto);

// The mask the reader window starts with: the setting PASTA_RETORNO_UNIBANCO
// (default "ret" under the working directory) + "te*.*".
QString mascaraPadraoUnibancoReal();

}  // namespace bank
