/*
 * Turns passwords into hash strings and compares typed ones with what is stored, choosing the
 * comparison by the stored value's prefix. Entry points that use libsodium first pass through one
 * shared initialisation. The comparison of clear texts is also open to callers as textosIguais.
 */
#include "db/Senhas.h"

#include <QByteArray>
#include <sodium.h>

namespace db {

namespace {

bool iniciaSodium()
{
    // The static runs sodium_init once per process, on first use; it returns 1, not an error, when
    // the library was already initialised.
    static const bool pronto = sodium_init() >= 0;
    return pronto;
}

}  // namespace

QString hashDeSenha(const QString& senha)
{
    iniciaSodium();
    const QByteArray bytes = senha.toUtf8();
    char saida[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(saida, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    return QString::fromLatin1(saida);
}

bool ehHashDeSenha(const QString& armazenado)
{
    return armazenado.startsWith(QStringLiteral("$argon2"));
}

bool senhaConfere(const QString& digitada, const QString& armazenado)
{
    iniciaSodium();
    if (ehHashDeSenha(armazenado)) {
        const QByteArray bytes = digitada.toUtf8();
        // Trailing blanks from the column would make the verification fail, so they are cut.
        const QByteArray hash = armazenado.trimmed().toLatin1();
        return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                        static_cast<unsigned long long>(bytes.size()))
               == 0;
    }
    // Clear password of an older database.
    const QString guardada = armazenado.trimmed();
    // An empty stored password matches nothing, not even an empty typed one.
    return !guardada.isEmpty() && textosIguais(digitada, guardada);
}

bool textosIguais(const QString& a, const QString& b)
{
    iniciaSodium();
    // Digests of equal length, compared in constant time.
    const QByteArray bytesA = a.toUtf8();
    const QByteArray bytesB = b.toUtf8();
    // Hashing first gives sodium_memcmp two buffers of one size, whatever the lengths of the
    // texts.
    unsigned char da[crypto_generichash_BYTES];
    unsigned char dbb[crypto_generichash_BYTES];
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char*>(bytesA.constData()),
                       static_cast<unsigned long long>(bytesA.size()), nullptr, 0);
    crypto_generichash(dbb, sizeof dbb, reinterpret_cast<const unsigned char*>(bytesB.constData()),
                       static_cast<unsigned long long>(bytesB.size()), nullptr, 0);
    return sodium_memcmp(da, dbb, sizeof da) == 0;
}

QString senhaAleatoria(int tamanho)
{
    iniciaSodium();
    // I, O, 0 and 1 are left out, as they are easily misread.
    static const char alfabeto[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString senha;
    // The -1 keeps the array's closing null out of the draw.
    for (int i = 0; i < tamanho; ++i)
        senha += QLatin1Char(alfabeto[randombytes_uniform(sizeof alfabeto - 1)]);
    return senha;
}

}  // namespace db
