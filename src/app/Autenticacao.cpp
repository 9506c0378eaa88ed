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
    if (!db::ehHashDeSenha(armazenada)) {
        db::UnidadeDeTrabalho trabalho;
        QSqlQuery troca(db::ibdb());
        troca.prepare(QStringLiteral("UPDATE XOVDUSU SET USUSENHA = ? WHERE USUNUMUNI = ? AND USUDESUSU = ?"));
        troca.addBindValue(db::hashDeSenha(senha));
        troca.addBindValue(unidade);
        troca.addBindValue(resultado.usuario);
        if (troca.exec())
            trabalho.commit();
    }
    resultado.aceito = true;
    return resultado;
}
