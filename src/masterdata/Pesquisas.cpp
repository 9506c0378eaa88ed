#include "masterdata/Pesquisas.h"

#include "db/Consulta.h"
#include "db/Banco.h"
#include "db/Familias.h"
#include "db/PadraoDeLike.h"
#include "db/UnidadeDeTrabalho.h"
#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/Sql.h"
#include "platform/ui/Mensagens.h"
#include "db/Rgm.h"

#include <QSqlError>
#include <QSqlQuery>

namespace masterdata {

using sql::linhas;

std::optional<QList<AlunoEncontrado>> pesquisaAlunos(const QString& unidade, const QString& texto, bool todasOcorrencias,
                                                     QString* erro, const QString& matriculadosNoAno)
{
    QString base = QStringLiteral("SELECT ALUNUMMAT, ALUNOMALU FROM XOVDALU WHERE  ALUNUMUNI = ?");
    QVariantList valores{unidade};
    if (!matriculadosNoAno.isEmpty()) {
        base += QStringLiteral(" AND EXISTS (SELECT 1 FROM XOVDHIS WHERE HISNUMUNI = ALUNUMUNI AND HISANOLET = ? "
                               "AND HISNUMMAT = ALUNUMMAT)");
        valores << matriculadosNoAno;
    }
    std::optional<QList<QSqlRecord>> achados;
    if (const auto rgm = db::rgmComCincoDigitos(texto)) {
        achados = linhas(base + QStringLiteral(" and ALUNUMMAT = ? ORDER BY ALUNUMMAT"), valores << *rgm, erro);
    } else {
        achados = linhas(base + QStringLiteral(" and ALUNOMALU LIKE " DB_PADRAO_DE_LIKE " ESCAPE '\\' ORDER BY ALUNOMALU_ORDEM"),
                         valores << db::padraoDeLike(texto, kLarguraDoNomeDoAluno, todasOcorrencias), erro);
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
    // The unit's own rows, and the rows its students pair with: the student
    // window files every family under 01, whatever unit the children study in.
    return linhas(QStringLiteral("SELECT R.* FROM XOVDRES R WHERE (R.RESNUMUNI = ? OR EXISTS (SELECT 1 FROM XOVDALU FA "
                                 "WHERE FA.ALUNUMUNI = ? AND ")
                      + db::familiaDoAluno(QStringLiteral("FA"), QStringLiteral("R")) + QStringLiteral(")) AND R.")
                      + coluna + QStringLiteral(" LIKE " DB_PADRAO_DE_LIKE " ESCAPE '\\' ORDER BY R.") + coluna + QStringLiteral("_ORDEM"),
                  {unidade, unidade, db::padraoDeLike(prefixo, larguraDoNome(nome))}, erro);
}

std::optional<QList<QSqlRecord>> filhosDaFamilia(const QString& unidade, const QString& codigo, QString* erro)
{
    // Each child once, with the one family row he pairs with.
    return linhas(QStringLiteral("SELECT R.RESNUMCOD, A.ALUNUMCOD, A.ALUNOMALU FROM XOVDALU A JOIN XOVDRES R ON ")
                      + db::familiaDoAluno(QStringLiteral("A"), QStringLiteral("R"))
                      + QStringLiteral(" WHERE A.ALUNUMUNI = ? AND A.ALUNUMCOD = ? ORDER BY R.RESNUMCOD, A.ALUNUMMAT"),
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
