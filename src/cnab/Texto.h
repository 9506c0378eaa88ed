#pragma once
#include <QByteArray>
#include <QString>

namespace cnab {

// Plain letters in place of the Portuguese accented ones (à â ê ô û ã õ á é
// í ó ú ç ü, both cases); every other character stays, so the length never
// changes.
QString TiraAcentos(const QString& texto);

// The digits of the text in their order; an empty or all-blank text comes
// back unchanged.
QString SoNumeros(const QString& texto);

// The kind of a payer's tax number as the bank files code it: "02" for a
// CNPJ (more than eleven digits), "01" for a CPF, or when there is none.
// The number itself goes right-aligned and zero-filled (Forma::Numero).
QString TipoDeInscricao(const QString& numero);

// A CEP as the program stores it, "01310123" or "01310-123": its first
// five digits and the three after them, hyphen or not.
QString PrefixoDoCep(const QString& cep);
QString SufixoDoCep(const QString& cep);

// A record as the bank reads it, one byte per character, in ASCII: a letter
// loses its accent ("Á" is "A", "ç" is "c"), "º" and "ª" are "O" and "A", a
// dash or a curly quote its plain one, and any other character the bank
// does not read (a control character, "€", "½") becomes a blank, so a record
// keeps its columns. Every bank file the program writes goes through it.
QByteArray paraCaracteresDoBanco(const QString& texto);

// One byte per character in Latin-1: a character outside Latin-1 becomes
// "?" and a control character a blank, so a record keeps its columns.
QByteArray paraLatin1(const QString& texto);

}  // namespace cnab
