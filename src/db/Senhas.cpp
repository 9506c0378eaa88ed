#include "db/Senhas.h"

#include <QByteArray>
#include <sodium.h>

namespace db {

namespace {

bool iniciaSodium()
{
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
    const QByteArray bytes = digitada.toUtf8();
    if (ehHashDeSenha(armazenado)) {
        const QByteArray hash = armazenado.trimmed().toLatin1();
        return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                        static_cast<unsigned long long>(bytes.size()))
               == 0;
    }
    // Clear password of an older database: compare digests so that the time
    // taken does not depend on where the texts differ.
    const QByteArray guardada = armazenado.trimmed().toUtf8();
    if (guardada.isEmpty())
        return false;
    unsigned char a[crypto_generichash_BYTES];
    unsigned char b[crypto_generichash_BYTES];
    crypto_generichash(a, sizeof a, reinterpret_cast<const unsigned char*>(bytes.constData()),
                       static_cast<unsigned long long>(bytes.size()), nullptr, 0);
    crypto_generichash(b, sizeof b, reinterpret_cast<const unsigned char*>(guardada.constData()),
                       static_cast<unsigned long long>(guardada.size()), nullptr, 0);
    return sodium_memcmp(a, b, sizeof a) == 0;
}

QString senhaAleatoria(int tamanho)
{
    iniciaSodium();
    static const char alfabeto[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString senha;
    for (int i = 0; i < tamanho; ++i)
        senha += QLatin1Char(alfabeto[randombytes_uniform(sizeof alfabeto - 1)]);
    return senha;
}

}  // namespace db
