/*
 * Fills the open database from SQL scripts embedded as Qt resources, replacing their placeholders
 * with dates and options, and then adds one administrator row per unit. Scripts and users share a
 * single unit of work, and each failure returns before its commit.
 */
#include "db/Demo.h"

#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Esquema.h"
#include "db/Senhas.h"
#include "db/UnidadeDeTrabalho.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace db {

bool preencheDemo(QString* senha, QString* erro, const OpcoesDaDemo& opcoes)
{
    const QDate hoje = opcoes.hoje;
    const int ano = hoje.year();
    UnidadeDeTrabalho unidade;
    // Scripts run in file name order, so one that relies on another's rows has to sort after it.
    const QStringList arquivos = QDir(QStringLiteral(":/demo")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& nome : arquivos) {
        QFile arquivo(QStringLiteral(":/demo/") + nome);
        if (!arquivo.open(QIODevice::ReadOnly)) {
            if (erro)
                *erro = nome + QStringLiteral(": ") + arquivo.errorString();
            return false;
        }
        QString texto = QString::fromUtf8(arquivo.readAll());
        // The braces are part of each token, so {ANO} cannot match inside {ANO_ANTERIOR}. For 15
        // March 2024, {ANO_ANTERIOR} becomes 2023, {HOJE_BR} 15/03/2024 and {INICIO_DO_MES}
        // 2024-03-01.
        texto.replace(QStringLiteral("{ANO_ANTERIOR}"), QString::number(ano - 1));
        texto.replace(QStringLiteral("{ANO}"), QString::number(ano));
        texto.replace(QStringLiteral("{HOJE_BR}"), hoje.toString(QStringLiteral("dd/MM/yyyy")));
        texto.replace(QStringLiteral("{HOJE}"), hoje.toString(Qt::ISODate));
        texto.replace(QStringLiteral("{INICIO_DO_MES}"), QDate(ano, hoje.month(), 1).toString(Qt::ISODate));
        texto.replace(QStringLiteral("{EDICAO}"), QString::number(opcoes.edicao));
        for (const QString& comando : comandosDoPasso(texto)) {
            QSqlQuery q(ibdb());
            if (!q.exec(comando)) {
                if (erro)
                    *erro = nome + QStringLiteral(": ") + q.lastError().text();
                return false;
            }
        }
    }
    const QString nova = senhaAleatoria(5);
    const QString hash = hashDeSenha(nova);
    // An empty hash means hashing failed, so the function stops before a user row is written with
    // it.
    if (hash.isEmpty()) {
        if (erro)
            *erro = QStringLiteral("não foi possível cifrar a senha do usuário ADMIN");
        return false;
    }
    // Both units get the same hash, so the one password returned works for either.
    for (const QString& unidadeDoUsuario : {QStringLiteral("01"), QStringLiteral("02")}) {
        db::ConsultaPreparada usuario(ibdb());
        usuario.prepare(QStringLiteral("INSERT INTO XOVDUSU (USUNUMUNI, USUSENHA, USUDESUSU, USUPGMSFINA) VALUES (?, ?, ?, ?)"));
        usuario.addBindValue(unidadeDoUsuario);
        usuario.addBindValue(hash);
        usuario.addBindValue(QStringLiteral("ADMIN"));
        usuario.addBindValue(QString(250, QLatin1Char('S')));
        if (!usuario.exec()) {
            if (erro)
                *erro = usuario.lastError().text();
            return false;
        }
    }
    if (!unidade.commit()) {
        if (erro)
            *erro = unidade.erro();
        return false;
    }
    // Handed over only after the commit, so a caller never receives a password for a user that was
    // not stored. With a null senha the plain text is lost, since the table holds just the hash.
    if (senha)
        *senha = nova;
    return true;
}

}  // namespace db
