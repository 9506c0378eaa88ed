/*
 * Lists the users, converts a rights string to marks and back, and rewrites one user. Position is
 * the only link between a mark and its right, so both conversions keep the order. gravaUsuario
 * needs the user as loaded as well as the new values, because unit and name find the row and may
 * both change.
 */
#include "app/Usuarios.h"

#include "db/Consulta.h"
#include "db/Senhas.h"
#include "db/UnidadeDeTrabalho.h"

#include <QSqlRecord>

bool carregaUsuarios(QList<Usuario>& usuarios, QString* erro)
{
    // Emptied first, so a failed read leaves no users rather than old ones.
    usuarios.clear();
    const db::Resultado r = db::executa(QStringLiteral("SELECT USUNUMUNI, USUDESUSU, USUPGMSFINA FROM XOVDUSU"), {}, erro);
    if (!r)
        return false;
    for (const QSqlRecord& l : r.linhas)
        usuarios.append({l.value(0).toString(), l.value(1).toString(), l.value(2).toString()});
    return true;
}

QVector<bool> marcasDosDireitos(const QString& direitos)
{
    QVector<bool> marcas;
    for (QChar c : direitos.trimmed())
        marcas.append(c.toUpper() == QLatin1Char('S'));
    return marcas;
}

// Any character other than S comes back as N: "sXn" gives true, false, false and then "SNN".
QString direitosDasMarcas(const QVector<bool>& marcas)
{
    QString direitos;
    for (bool marcado : marcas)
        direitos += marcado ? QLatin1Char('S') : QLatin1Char('N');
    return direitos;
}

bool gravaUsuario(const Usuario& original, const Usuario& novo, const QString& senha, QString* erro)
{
    // Blanks count as a new password; only a truly empty text keeps the stored one.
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
    QVariantList valores{novo.unidade, novo.nome.toUpper(), novo.direitos};
    if (trocaSenha)
        valores << hash;
    // The old key goes last, to match the two WHERE placeholders after the optional hash; the name
    // is bound as loaded, without upper-casing.
    valores << original.unidade << original.nome;
    QString falha;
    // The driver would store an empty text in these NOT NULL key columns.
    if (novo.unidade.trimmed().isEmpty() || novo.nome.trimmed().isEmpty()) {
        falha = QStringLiteral("unidade e usuário são obrigatórios");
    } else if (!trabalho.iniciada()) {
        falha = trabalho.erro();
    } else {
        const db::Resultado r = db::executa(trocaSenha ? QStringLiteral("UPDATE XOVDUSU SET USUNUMUNI = ?, USUDESUSU = ?, "
                                                                        "USUPGMSFINA = ?, USUSENHA = ? WHERE USUNUMUNI = ? "
                                                                        "AND USUDESUSU = ?")
                                                       : QStringLiteral("UPDATE XOVDUSU SET USUNUMUNI = ?, USUDESUSU = ?, "
                                                                        "USUPGMSFINA = ? WHERE USUNUMUNI = ? AND USUDESUSU = ?"),
                                            valores);
        // Zero rows or several both count as failure, and the commit is then not reached.
        if (!r)
            falha = r.mensagem();
        else if (r.afetadas != 1)
            falha = QStringLiteral("usuário não encontrado");
        else if (!trabalho.commit())
            falha = trabalho.erro();
    }
    if (erro)
        *erro = falha;
    return falha.isEmpty();
}
