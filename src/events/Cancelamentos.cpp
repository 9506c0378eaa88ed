#include "events/Cancelamentos.h"

#include "billing/RegrasDoTitulo.h"
#include "events/Execucao.h"
#include "db/UnidadeDeTrabalho.h"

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
    const db::Resultado exclusao = db::executa(sql, valores, &r.erro);
    if (!exclusao)
        return r;
    r.excluidos = exclusao.afetadas;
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
    const db::Resultado alunos = db::executa(QStringLiteral("SELECT DISTINCT CARNUMMAT FROM XOVDCAR WHERE CARNUMUNI = ? AND "
                                                        "CARANOLET = ? AND CARTIPPAG = 'F' AND CARNUMPAR = '91' ORDER BY CARNUMMAT"),
                                         {unidade, ano}, &r.erro);
    if (!alunos)
        return r;
    QStringList rgms;
    for (const QSqlRecord& l : alunos.linhas)
        rgms << l.value(0).toString();
    const QString titulo = QStringLiteral(" FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = 'M' "
                                          "AND CARNUMPAR = '99' AND CARNUMMAT = ?");
    for (const QString& rgm : rgms) {
        const QVariantList chave{unidade, ano, rgm};
        const db::Resultado pagos = db::executa(QStringLiteral("SELECT COUNT(*)") + titulo + QStringLiteral(" AND NOT ")
                                                    + QString::fromLatin1(billing::kCondicaoEmAberto),
                                                chave);
        const db::Resultado exclui = pagos ? db::executa(QStringLiteral("DELETE") + titulo + QStringLiteral(" AND ")
                                                             + QString::fromLatin1(billing::kCondicaoEmAberto),
                                                         chave)
                                           : pagos;
        if (!exclui) {
            r.erro = exclui.mensagem();
            r.linhas.clear();
            r.excluidos = 0;
            return r;
        }
        r.excluidos += exclui.afetadas;
        if (pagos.valor().toInt() > 0)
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
