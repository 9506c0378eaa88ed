#pragma once
#include <QString>

namespace db {

// Users' passwords are kept as salted, slow hashes (libsodium's
// crypto_pwhash_str). A stored value that is not such a hash is a clear
// password of an older database.
// Empty when the hash cannot be made (it needs some 64 MB of memory): never
// store that.
QString hashDeSenha(const QString& senha);
bool ehHashDeSenha(const QString& armazenado);

// True when the typed password matches the stored value, hash or clear
// (the clear compare takes constant time).
bool senhaConfere(const QString& digitada, const QString& armazenado);

// True when both texts are equal; the time taken does not depend on where
// they differ.
bool textosIguais(const QString& a, const QString& b);

// A random password of the given length, capitals and digits.
QString senhaAleatoria(int tamanho);

}  // namespace db
