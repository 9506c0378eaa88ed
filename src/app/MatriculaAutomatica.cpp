#include "app/MatriculaAutomatica.h"

#include "db/Banco.h"
#include "db/UnidadeDeTrabalho.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

// Columns carried from the current record into the next year's.
const QStringList& colunasCopiadas()
{
    static const QStringList colunas = {
        QStringLiteral("HISNUMUNI"), QStringLiteral("HISNUMMAT"), QStringLiteral("HISDATMAT"), QStringLiteral("HISTIPRES"),
        QStringLiteral("HISMEDNOT"), QStringLiteral("HISTIPTUR"), QStringLiteral("HISTIPPER"), QStringLiteral("HISNUMCHA"),
        QStringLiteral("HISNUMETI"), QStringLiteral("HISTRAN"),   QStringLiteral("HISOBS1"),   QStringLiteral("HISOBS2"),
        QStringLiteral("HISVALOR"),  QStringLiteral("HISPERI"),   QStringLiteral("HISNUMSAL"), QStringLiteral("HISNUMBAN"),
        QStringLiteral("HISDATTUR"), QStringLiteral("HISORGTUR"), QStringLiteral("HISORGCHA"), QStringLiteral("HISCOBMAT"),
        QStringLiteral("HISTIPMAT")};
    return colunas;
}

// The series that follows each series of the unit's class table.
struct OrdemDasSeries {
    QHash<QString, int> sequencia;   // series -> CLANUMSEQ
    QHash<int, QString> serieNaVez;  // CLANUMSEQ -> first series (in code order) with it

    QString proxima(const QString& serie) const
    {
        const auto atual = sequencia.constFind(serie.trimmed());
        if (atual == sequencia.constEnd())
            return {};
        return serieNaVez.value(atual.value() + 1);
    }
};

bool leSeries(const QString& unidade, OrdemDasSeries* ordem, QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT CLACODSER, CLANUMSEQ FROM XOVDCLA WHERE CLANUMUNI = ? ORDER BY CLACODSER"));
    q.addBindValue(unidade);
    if (!q.exec()) {
        *erro = q.lastError().text();
        return false;
    }
    while (q.next()) {
        if (q.value(1).isNull())
            continue;  // a series without a place in the order leads nowhere
        const QString serie = q.value(0).toString().trimmed();
        const int sequencia = q.value(1).toInt();
        ordem->sequencia.insert(serie, sequencia);
        if (!ordem->serieNaVez.contains(sequencia))
            ordem->serieNaVez.insert(sequencia, serie);
    }
    return true;
}

}  // namespace

QString proximoAnoLetivo(const QString& ano)
{
    bool numero = false;
    const int valor = ano.trimmed().toInt(&numero);
    if (!numero || valor < 1000 || valor > 9998)
        return {};
    return QString::number(valor + 1);
}

namespace {

void transfere(const QString& unidade, const QString& anoAtual, const std::function<void(const QString&)>& aoTratar,
               ResultadoDaMatriculaAutomatica& resultado)
{
    const QString proximoAno = proximoAnoLetivo(anoAtual);
    if (proximoAno.isEmpty()) {
        resultado.erro = QStringLiteral("Ano Letivo Inválido.");
        return;
    }
    db::UnidadeDeTrabalho trabalho;
    if (!trabalho.iniciada()) {
        resultado.erro = trabalho.erro();
        return;
    }
    OrdemDasSeries ordem;
    if (!leSeries(unidade, &ordem, &resultado.erro))
        return;

    const QString copiadas = colunasCopiadas().join(QStringLiteral(", H."));
    QSqlQuery alunos(db::ibdb());
    alunos.setForwardOnly(true);
    alunos.prepare(QStringLiteral("SELECT A.ALUNOMALU, A.ALUTIPMAT, H.HISNUMSER, H.") + copiadas
                   + QStringLiteral(" FROM XOVDALU A JOIN XOVDHIS H ON A.ALUNUMUNI = H.HISNUMUNI AND A.ALUNUMMAT = H.HISNUMMAT"
                                    " WHERE H.HISNUMUNI = ? AND H.HISANOLET = ? ORDER BY A.ALUNUMMAT"));
    alunos.addBindValue(unidade);
    alunos.addBindValue(anoAtual.trimmed());
    if (!alunos.exec()) {
        resultado.erro = alunos.lastError().text();
        return;
    }
    QList<QSqlRecord> lidos;
    while (alunos.next())
        lidos.append(alunos.record());
    alunos.finish();

    QSqlQuery existe(db::ibdb());
    existe.prepare(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMMAT = ?"));
    QSqlQuery grava(db::ibdb());
    grava.prepare(QStringLiteral("INSERT INTO XOVDHIS (HISANOLET, HISNUMSER, HIS_CARNE, HIS_ARQ_REM, ")
                  + colunasCopiadas().join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?, ?, 'S', 'S'")
                  + QStringLiteral(", ?").repeated(colunasCopiadas().size()) + QStringLiteral(")"));

    for (const QSqlRecord& aluno : lidos) {
        if (aoTratar)
            aoTratar(aluno.value(QStringLiteral("ALUNOMALU")).toString());
        const QString situacao = aluno.value(QStringLiteral("ALUTIPMAT")).toString().trimmed();
        if (situacao == QLatin1String("T") || situacao == QLatin1String("A")) {
            ++resultado.saidos;
            continue;
        }
        const QString proximaSerie = ordem.proxima(aluno.value(QStringLiteral("HISNUMSER")).toString());
        if (proximaSerie.isEmpty()) {
            ++resultado.semProximaSerie;
            continue;
        }
        existe.bindValue(0, aluno.value(QStringLiteral("HISNUMUNI")));
        existe.bindValue(1, proximoAno);
        existe.bindValue(2, aluno.value(QStringLiteral("HISNUMMAT")));
        if (!existe.exec() || !existe.next()) {
            resultado.erro = existe.lastError().text();
            return;
        }
        const bool jaTem = existe.value(0).toInt() > 0;
        existe.finish();
        if (jaTem) {
            ++resultado.jaMatriculados;
            continue;
        }
        grava.bindValue(0, proximoAno);
        grava.bindValue(1, proximaSerie);
        for (int i = 0; i < colunasCopiadas().size(); ++i)
            grava.bindValue(2 + i, aluno.value(colunasCopiadas().at(i)));
        if (!grava.exec()) {
            resultado.erro = grava.lastError().text();
            return;
        }
        ++resultado.gravadas;
    }
    if (!trabalho.commit()) {
        resultado.erro = trabalho.erro();
        return;
    }
    resultado.concluida = true;
}

}  // namespace

ResultadoDaMatriculaAutomatica TransfereAlunos(const QString& unidade, const QString& anoAtual,
                                               const std::function<void(const QString&)>& aoTratar)
{
    ResultadoDaMatriculaAutomatica resultado;
    transfere(unidade, anoAtual, aoTratar, resultado);
    if (!resultado.concluida) {
        const QString erro = resultado.erro;
        resultado = {};
        resultado.erro = erro;
    }
    return resultado;
}
