#include "masterdata/Pesquisas.h"

#include "db/Consulta.h"
#include "db/Banco.h"
#include "db/UnidadeDeTrabalho.h"
#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/Sql.h"
#include "platform/ui/Mensagens.h"
#include "db/Rgm.h"

#include <QSqlError>
#include <QSqlQuery>

namespace masterdata {

using sql::linhas;

QString literalDeLike(const QString& texto)
{
    QString saida;
    saida.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            saida += QLatin1Char('\\');
        saida += c;
    }
    return saida;
}

std::optional<QList<AlunoEncontrado>> pesquisaAlunos(const QString& unidade, const QString& texto, bool todasOcorrencias,
                                                     QString* erro)
{
    const QString base = QStringLiteral("SELECT ALUNUMMAT, ALUNOMALU FROM XOVDALU WHERE  ALUNUMUNI = ?");
    std::optional<QList<QSqlRecord>> achados;
    if (const auto rgm = db::rgmComCincoDigitos(texto)) {
        achados = linhas(base + QStringLiteral(" and ALUNUMMAT = ? ORDER BY ALUNUMMAT"), {unidade, *rgm}, erro);
    } else {
        const QString padrao = (todasOcorrencias ? QStringLiteral("%") : QString()) + literalDeLike(texto)
                               + QStringLiteral("%");
        achados = linhas(base + QStringLiteral(" and ALUNOMALU LIKE " DB_PADRAO_DE_LIKE " ESCAPE '\\' ORDER BY ALUNOMALU"), {unidade, padrao},
                         erro);
    }
    if (!achados)
        return std::nullopt;
    QList<AlunoEncontrado> lista;
    for (const QSqlRecord& r : *achados)
        lista << AlunoEncontrado{r.value(0).toString().trimmed(), r.value(1).toString().trimmed()};
    return lista;
}

std::optional<QList<QSqlRecord>> pesquisaResponsaveis(const QString& unidade, const QString& prefixo, NomeDaFamilia nome,
                                                      QString* erro)
{
    QString coluna = QStringLiteral("RESNOMPAI");
    if (nome == NomeDaFamilia::Mae)
        coluna = QStringLiteral("RESNOMMAE");
    else if (nome == NomeDaFamilia::Terceiro)
        coluna = QStringLiteral("RESNOMTER");
    return linhas(QStringLiteral("SELECT * FROM XOVDRES WHERE RESNUMUNI = ? AND ") + coluna
                      + QStringLiteral(" LIKE " DB_PADRAO_DE_LIKE " ESCAPE '\\' ORDER BY ") + coluna,
                  {unidade, literalDeLike(prefixo) + QStringLiteral("%")}, erro);
}

std::optional<QList<QSqlRecord>> filhosDaFamilia(const QString& unidade, const QString& codigo, QString* erro)
{
    return linhas(QStringLiteral("SELECT RESNUMCOD, ALUNUMCOD, ALUNOMALU FROM XOVDRES, XOVDALU WHERE XOVDALU.ALUNUMUNI = ? "
                                 "AND XOVDRES.RESNUMCOD = ? AND XOVDRES.RESNUMCOD = XOVDALU.ALUNUMCOD ORDER BY RESNUMCOD"),
                  {unidade, codigo}, erro);
}

bool gravaColunasDaFamilia(const QString& codigo, const QString& unidade, const QList<QPair<QString, QVariant>>& colunas,
                           QString* erro)
{
    if (colunas.isEmpty())
        return true;
    QStringList partes;
    QVariantList valores;
    for (const auto& [coluna, valor] : colunas) {
        partes << coluna + QStringLiteral(" = ?");
        valores << valor;
    }
    QString sql = QStringLiteral("UPDATE XOVDRES SET ") + partes.join(QStringLiteral(", "))
                  + QStringLiteral(" WHERE RESNUMCOD = ?");
    valores << codigo;
    if (!unidade.isEmpty()) {
        sql += QStringLiteral(" AND RESNUMUNI = ?");
        valores << unidade;
    }
    db::UnidadeDeTrabalho trabalho;
    QSqlQuery q(db::ibdb());
    bool certo = trabalho.iniciada() && q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    certo = certo && q.exec();
    if (!certo) {
        if (erro)
            *erro = q.lastError().text();
        return false;
    }
    if (!trabalho.commit()) {
        if (erro)
            *erro = trabalho.erro();
        return false;
    }
    return true;
}

}  // namespace masterdata
