#include "app/Autenticacao.h"

#include "db/Banco.h"
#include "db/Senhas.h"
#include "db/UnidadeDeTrabalho.h"

#include <QSqlQuery>

QString unidadeComDoisDigitos(const QString& texto)
{
    bool ok = false;
    const int numero = texto.trimmed().toInt(&ok);
    if (!ok)
        return {};
    return QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0'));
}

namespace {

// Replaces a clear password by its hash; only a hash that was made is
// stored, so a failure leaves the stored value as it was.
bool trocaPorHash(const QString& unidade, const QString& usuario, const QString& senha)
{
    const QString hash = db::hashDeSenha(senha);
    if (hash.isEmpty())
        return false;
    db::UnidadeDeTrabalho trabalho;
    QSqlQuery troca(db::ibdb());
    troca.prepare(QStringLiteral("UPDATE XOVDUSU SET USUSENHA = ? WHERE USUNUMUNI = ? AND USUDESUSU = ?"));
    troca.addBindValue(hash);
    troca.addBindValue(unidade);
    troca.addBindValue(usuario);
    return troca.exec() && trabalho.commit();
}

}  // namespace

ResultadoLogin autentica(const QString& unidade, const QString& senha)
{
    ResultadoLogin resultado;
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT USUDESUSU, USUSENHA, USUPGMSFINA FROM XOVDUSU WHERE USUNUMUNI = ?"));
    q.addBindValue(unidade);
    if (!q.exec())
        return resultado;
    int encontrados = 0;
    QString armazenada;
    while (q.next()) {
        if (!db::senhaConfere(senha, q.value(1).toString()))
            continue;
        ++encontrados;
        resultado.usuario = q.value(0).toString();
        resultado.direitos = q.value(2).toString().trimmed();
        armazenada = q.value(1).toString();
    }
    if (encontrados != 1)
        return {};
    if (!db::ehHashDeSenha(armazenada) && !trocaPorHash(unidade, resultado.usuario, senha))
        resultado.aviso = QStringLiteral("A senha deste usuário continua guardada como foi digitada: não foi possível "
                                         "guardá-la cifrada agora. Isso será tentado de novo no próximo acesso.");
    resultado.aceito = true;
    return resultado;
}
