#include "events/Cancelamentos.h"

#include "billing/RegrasDoTitulo.h"
#include "db/Banco.h"
#include "db/UnidadeDeTrabalho.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace eventos {

Exclusao excluiGeracao(const QString& unidade, const QString& ano, const QString& tipo, const QString& parcela,
                       const QString& codigoEvento)
{
    Exclusao r;
    const QString t = tipo.trimmed();
    const QString p = parcela.trimmed();
    if (t.isEmpty() || p.isEmpty()) {
        r.erro = QStringLiteral("Tipo e parcela devem ser informados.");
        return r;
    }
    QString sql = QStringLiteral("DELETE FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = ? "
                                 "AND CARNUMPAR = ?");
    QVariantList valores{unidade, ano, t, p};
    if (t == QLatin1String("E")) {
        bool numero = false;
        const int codigo = codigoEvento.trimmed().toInt(&numero);
        if (!numero) {
            r.erro = QStringLiteral("Código do Evento inválido: \"%1\".").arg(codigoEvento.trimmed());
            return r;
        }
        sql += QStringLiteral(" AND CARCODEVE = ?");
        valores << codigo;
    }
    sql += QStringLiteral(" AND CARDATPAG IS NULL");
    db::UnidadeDeTrabalho trabalho;
    QSqlQuery q(db::ibdb());
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec()) {
        r.erro = q.lastError().text();
        return r;
    }
    r.excluidos = q.numRowsAffected();
    if (!trabalho.commit()) {
        r.erro = trabalho.erro();
        r.excluidos = 0;
        return r;
    }
    r.ok = true;
    return r;
}

Limpeza cancelaMatriculasParceladas(const QString& unidade, const QString& ano)
{
    Limpeza r;
    db::UnidadeDeTrabalho trabalho;
    QSqlQuery alunos(db::ibdb());
    alunos.prepare(QStringLiteral("SELECT DISTINCT CARNUMMAT FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? "
                                  "AND CARTIPPAG = 'F' AND CARNUMPAR = '91' ORDER BY CARNUMMAT"));
    alunos.addBindValue(unidade);
    alunos.addBindValue(ano);
    if (!alunos.exec()) {
        r.erro = alunos.lastError().text();
        return r;
    }
    QStringList rgms;
    while (alunos.next())
        rgms << alunos.value(0).toString();
    const QString titulo = QStringLiteral(" FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = 'M' "
                                          "AND CARNUMPAR = '99' AND CARNUMMAT = ?");
    for (const QString& rgm : rgms) {
        QSqlQuery pagos(db::ibdb());
        pagos.prepare(QStringLiteral("SELECT COUNT(*)") + titulo + QStringLiteral(" AND NOT ")
                      + QString::fromLatin1(billing::kCondicaoEmAberto));
        QSqlQuery exclui(db::ibdb());
        exclui.prepare(QStringLiteral("DELETE") + titulo + QStringLiteral(" AND ")
                       + QString::fromLatin1(billing::kCondicaoEmAberto));
        for (QSqlQuery* q : {&pagos, &exclui})
            for (const QString& v : {unidade, ano, rgm})
                q->addBindValue(v);
        if (!pagos.exec() || !pagos.next() || !exclui.exec()) {
            r.erro = pagos.lastError().isValid() ? pagos.lastError().text() : exclui.lastError().text();
            r.linhas.clear();
            r.excluidos = 0;
            return r;
        }
        r.excluidos += exclui.numRowsAffected();
        if (pagos.value(0).toInt() > 0)
            r.linhas << QStringLiteral("Matricula total para o Rgm: ") + rgm + QStringLiteral(" já paga: mantida");
        else
            r.linhas << QStringLiteral("Matricula total para o Rgm: ") + rgm + QStringLiteral(" cancelado");
    }
    if (!trabalho.commit()) {
        r.erro = trabalho.erro();
        r.linhas.clear();
        r.excluidos = 0;
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace eventos
