#include "app/Usuarios.h"

#include "db/Banco.h"
#include "db/Senhas.h"
#include "db/UnidadeDeTrabalho.h"

#include <QSqlError>
#include <QSqlQuery>

bool carregaUsuarios(QList<Usuario>& usuarios)
{
    usuarios.clear();
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT USUNUMUNI, USUDESUSU, USUPGMSFINA FROM XOVDUSU")))
        return false;
    while (q.next())
        usuarios.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return true;
}

QVector<bool> marcasDosDireitos(const QString& direitos)
{
    QVector<bool> marcas;
    for (QChar c : direitos.trimmed())
        marcas.append(c.toUpper() == QLatin1Char('S'));
    return marcas;
}

QString direitosDasMarcas(const QVector<bool>& marcas)
{
    QString direitos;
    for (bool marcado : marcas)
        direitos += marcado ? QLatin1Char('S') : QLatin1Char('N');
    return direitos;
}

bool gravaUsuario(const Usuario& original, const Usuario& novo, const QString& senha, QString* erro)
{
    const bool trocaSenha = !senha.isEmpty();
    // The hash is made before anything is written: when it cannot be made
    // the stored password stays as it was.
    const QString hash = trocaSenha ? db::hashDeSenha(senha.toUpper()) : QString();
    if (trocaSenha && hash.isEmpty()) {
        if (erro)
            *erro = QStringLiteral("não foi possível cifrar a nova senha; o usuário não foi alterado");
        return false;
    }
    db::UnidadeDeTrabalho trabalho;
    QSqlQuery q(db::ibdb());
    q.prepare(trocaSenha ? QStringLiteral("UPDATE XOVDUSU SET USUNUMUNI = ?, USUDESUSU = ?, USUPGMSFINA = ?, "
                                          "USUSENHA = ? WHERE USUNUMUNI = ? AND USUDESUSU = ?")
                         : QStringLiteral("UPDATE XOVDUSU SET USUNUMUNI = ?, USUDESUSU = ?, USUPGMSFINA = ? "
                                          "WHERE USUNUMUNI = ? AND USUDESUSU = ?"));
    q.addBindValue(novo.unidade);
    q.addBindValue(novo.nome.toUpper());
    q.addBindValue(novo.direitos);
    if (trocaSenha)
        q.addBindValue(hash);
    q.addBindValue(original.unidade);
    q.addBindValue(original.nome);
    QString falha;
    // The driver would store an empty text in these NOT NULL key columns.
    if (novo.unidade.trimmed().isEmpty() || novo.nome.trimmed().isEmpty())
        falha = QStringLiteral("unidade e usuário são obrigatórios");
    else if (!trabalho.iniciada())
        falha = trabalho.erro();
    else if (!q.exec())
        falha = q.lastError().text();
    else if (q.numRowsAffected() != 1)
        falha = QStringLiteral("usuário não encontrado");
    else if (q.finish(), !trabalho.commit())
        falha = trabalho.erro();
    if (erro)
        *erro = falha;
    return falha.isEmpty();
}
