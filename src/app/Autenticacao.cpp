/*
 * Identifies a user by unit and password alone, with no user name asked. All users of the unit are
 * read and the password is tried against each; exactly one must match. A password still stored in
 * clear is replaced by its hash during the login that proves it. The result separates a failed
 * query, which carries an error text, from a refused password, which carries none.
 */
#include "app/Autenticacao.h"

#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Senhas.h"
#include "db/UnidadeDeTrabalho.h"

#include <QSqlQuery>

// "7" becomes "07" and text that is not a number gives an empty string. Two digits are a minimum
// width, so "123" stays whole.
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
    db::ConsultaPreparada troca(db::ibdb());
    troca.prepare(QStringLiteral("UPDATE XOVDUSU SET USUSENHA = ? WHERE USUNUMUNI = ? AND USUDESUSU = ?"));
    troca.addBindValue(hash);
    troca.addBindValue(unidade);
    troca.addBindValue(usuario);
    // The commit is tried only after the update ran, and true means both succeeded.
    return troca.exec() && trabalho.commit();
}

}  // namespace

ResultadoLogin autentica(const QString& unidade, const QString& senha)
{
    ResultadoLogin resultado;
    const db::Resultado usuarios =
        db::executa(QStringLiteral("SELECT USUDESUSU, USUSENHA, USUPGMSFINA FROM XOVDUSU WHERE USUNUMUNI = ?"), {unidade});
    if (!usuarios) {
        // The database's words, as the start says them when it cannot connect.
        const QString motivo = usuarios.erro.text().trimmed();
        resultado.erro =
            (usuarios.falha == db::Falha::SemConexao
                 ? QStringLiteral("Impossível conectar ao Banco de Dados: a senha não pôde ser conferida. Verifique a rede e "
                                  "o servidor e tente outra vez.")
                 : QStringLiteral("A senha não pôde ser conferida: o banco de dados recusou a consulta dos usuários."))
            + (motivo.isEmpty() ? QString() : QStringLiteral("\n\n") + motivo);
        return resultado;
    }
    int encontrados = 0;
    QString armazenada;
    // The loop goes on after a match, because a second user with the same password must be
    // noticed.
    for (const QSqlRecord& usuario : *usuarios) {
        if (!db::senhaConfere(senha, usuario.value(1).toString()))
            continue;
        ++encontrados;
        resultado.usuario = usuario.value(0).toString();
        resultado.direitos = usuario.value(2).toString().trimmed();
        armazenada = usuario.value(1).toString();
    }
    // With two matches the fields hold the last one found, so a fresh result is returned to keep
    // that user's name and rights from leaking out.
    if (encontrados != 1)
        return {};
    // A failed exchange does not refuse the login: the password was already proved, so the user
    // gets in with a warning.
    if (!db::ehHashDeSenha(armazenada) && !trocaPorHash(unidade, resultado.usuario, senha))
        resultado.aviso = QStringLiteral("A senha deste usuário continua guardada como foi digitada: não foi possível "
                                         "guardá-la cifrada agora. Isso será tentado de novo no próximo acesso.");
    resultado.aceito = true;
    return resultado;
}
