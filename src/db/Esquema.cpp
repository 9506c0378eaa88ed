#include "db/Esquema.h"

#include "db/Banco.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace db {

namespace {

bool executa(const QString& sql, QString* erro)
{
    QSqlQuery q(ibdb());
    if (q.exec(sql))
        return true;
    if (erro)
        *erro = q.lastError().text() + QStringLiteral("\n") + sql;
    return false;
}

// What a step that makes something unique finds in the way: the query that
// lists each group of rows sharing what must be unique (its last column the
// count), how one group is named, and the message around the list.
struct Repeticoes {
    const char* passo;
    const char* consulta;
    QString (*grupo)(const QSqlQuery& q);
    const char* mensagem;  // %1 the step, %2 the number of groups, %3 the list
};

const Repeticoes kRepeticoes[] = {
    {"110_title_identity.sql",
     "SELECT TRIM(CARNUMUNI), TRIM(CARANOLET), TRIM(CARNUMMAT), TRIM(CARTIPPAG), TRIM(CARNUMPAR), "
     "IIF(CARTIPPAG = 'E', COALESCE(CARCODEVE, 0), 0), COUNT(*) FROM XOVDCAR "
     "GROUP BY 1, 2, 3, 4, 5, 6 HAVING COUNT(*) > 1 ORDER BY 1, 2, 3, 4, 5, 6",
     [](const QSqlQuery& q) {
         QString linha = QStringLiteral("unidade %1, ano %2, RGM %3, tipo %4, parcela %5")
                             .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                  q.value(3).toString(), q.value(4).toString());
         if (q.value(3).toString() == QLatin1String("E"))
             linha += QStringLiteral(", evento %1").arg(q.value(5).toInt());
         return linha + QStringLiteral(": %1 títulos").arg(q.value(6).toInt());
     },
     "%1: o banco tem %2 título(s) gravado(s) mais de uma vez, e a partir desta versão cada título existe uma só "
     "vez:\n%3\n\nNada foi apagado nem alterado. Veja qual de cada grupo vale (o que tem pagamento, o que está no "
     "arquivo do banco), apague ou corrija os outros e rode a atualização de novo."},
    {"147_nosso_numero_unique.sql",
     "SELECT TRIM(CARNUMUNI), TRIM(CARANOLET), TRIM(CARNOSSO), COUNT(*), "
     "CAST(LIST(TRIM(CARNUMMAT) || ' ' || TRIM(CARTIPPAG) || '/' || TRIM(CARNUMPAR), ', ') AS VARCHAR(4000)) "
     "FROM XOVDCAR "
     "WHERE TRIM(LEADING '0' FROM TRIM(COALESCE(CARNOSSO, ''))) <> '' GROUP BY 1, 2, 3 HAVING COUNT(*) > 1 "
     "ORDER BY 1, 2, 3",
     [](const QSqlQuery& q) {
         return QStringLiteral("unidade %1, ano %2, nosso número %3: %4 títulos (RGM tipo/parcela: %5)")
             .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
             .arg(q.value(3).toInt())
             .arg(q.value(4).toString());
     },
     "%1: o banco tem %2 nosso(s) número(s) dado(s) a mais de um título, e a partir desta versão cada nosso número "
     "é de um só título da unidade no ano:\n%3\n\nNada foi apagado nem alterado. Veja qual título de cada grupo o "
     "banco conhece (o que está no arquivo de remessa, o que foi pago), dê outro nosso número aos outros e rode a "
     "atualização de novo."},
    {"160_nosso_numero_per_agreement.sql",
     "SELECT TRIM(COALESCE(CARNUMBAN, '')), TRIM(LEADING '0' FROM TRIM(CARNOSSO)), COUNT(*), "
     "CAST(LIST(TRIM(CARNUMUNI) || '/' || TRIM(CARANOLET) || ' ' || TRIM(CARNUMMAT) || ' ' || TRIM(CARTIPPAG) || '/' "
     "|| TRIM(CARNUMPAR), ', ') AS VARCHAR(4000)) "
     "FROM XOVDCAR "
     "WHERE TRIM(LEADING '0' FROM TRIM(COALESCE(CARNOSSO, ''))) <> '' "
     "AND (CARDATPAG IS NULL OR CARDATPAG < DATE '1950-01-01') GROUP BY 1, 2 HAVING COUNT(*) > 1 ORDER BY 1, 2",
     [](const QSqlQuery& q) {
         return QStringLiteral("banco %1, nosso número %2: %3 títulos em aberto (unidade/ano RGM tipo/parcela: %4)")
             .arg(q.value(0).toString(), q.value(1).toString())
             .arg(q.value(2).toInt())
             .arg(q.value(3).toString());
     },
     "%1: o banco tem %2 nosso(s) número(s) dado(s) a mais de um título em aberto do mesmo banco, e a partir desta "
     "versão cada nosso número é de um só título em aberto do convênio, qualquer que seja a unidade ou o ano:\n%3\n\n"
     "Nada foi apagado nem alterado. Veja qual título de cada grupo o banco conhece (o que está no arquivo de "
     "remessa, o que foi impresso para o responsável), dê outro nosso número aos outros e rode a atualização de novo."},
};

// An older database may already hold what a step forbids: the step is not
// tried, and the user is told which rows stand in its way and what to do.
// Nothing is changed or deleted here.
bool podeAplicar(const QString& passo, QString* erro)
{
    for (const Repeticoes& r : kRepeticoes) {
        if (passo != QLatin1String(r.passo))
            continue;
        QSqlQuery q(ibdb());
        q.setForwardOnly(true);
        if (!q.exec(QLatin1String(r.consulta))) {
            if (erro)
                *erro = passo + QStringLiteral(": ") + q.lastError().text();
            return false;
        }
        constexpr int kMostrados = 20;
        QStringList repetidos;
        int total = 0;
        while (q.next())
            if (++total <= kMostrados)
                repetidos << r.grupo(q);
        if (total == 0)
            return true;
        if (total > kMostrados)
            repetidos << QStringLiteral("... e mais %1.").arg(total - kMostrados);
        if (erro)
            *erro = QString::fromUtf8(r.mensagem).arg(passo).arg(total).arg(repetidos.join(QLatin1Char('\n')));
        return false;
    }
    return true;
}

}  // namespace

QStringList passosDoEsquema()
{
    QStringList nomes = QDir(QStringLiteral(":/schema")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    return nomes;
}

QStringList comandosDoPasso(const QString& texto)
{
    QStringList comandos;
    QString atual;
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        const QString limpa = linha.trimmed();
        if (limpa.startsWith(QStringLiteral("--")) || (limpa.isEmpty() && atual.isEmpty()))
            continue;
        atual += linha + QLatin1Char('\n');
        if (limpa.endsWith(QLatin1Char(';'))) {
            QString comando = atual.trimmed();
            comando.chop(1);
            comandos << comando;
            atual.clear();
        }
    }
    if (!atual.trimmed().isEmpty())
        comandos << atual.trimmed();
    return comandos;
}

bool aplicaEsquema(QString* erro)
{
    auto banco = ibdb();
    if (!banco.tables().contains(QStringLiteral("MORVALINE_ESQUEMA"), Qt::CaseInsensitive)) {
        if (!executa(QStringLiteral("CREATE TABLE MORVALINE_ESQUEMA (PASSO VARCHAR(100) NOT NULL PRIMARY KEY, "
                                    "APLICADO TIMESTAMP DEFAULT CURRENT_TIMESTAMP)"),
                     erro))
            return false;
    }
    QSet<QString> aplicados;
    QSqlQuery q(banco);
    if (!q.exec(QStringLiteral("SELECT PASSO FROM MORVALINE_ESQUEMA"))) {
        if (erro)
            *erro = q.lastError().text();
        return false;
    }
    while (q.next())
        aplicados.insert(q.value(0).toString().trimmed());

    for (const QString& passo : passosDoEsquema()) {
        if (aplicados.contains(passo))
            continue;
        if (!podeAplicar(passo, erro))
            return false;
        QFile arquivo(QStringLiteral(":/schema/") + passo);
        if (!arquivo.open(QIODevice::ReadOnly)) {
            if (erro)
                *erro = QStringLiteral("Passo ilegível: ") + passo;
            return false;
        }
        // DDL in Firebird is committed statement by statement, so each
        // statement runs on its own; a failure stops before the step is marked.
        for (const QString& comando : comandosDoPasso(QString::fromUtf8(arquivo.readAll()))) {
            if (!executa(comando, erro)) {
                if (erro)
                    *erro = passo + QStringLiteral(": ") + *erro;
                return false;
            }
        }
        QSqlQuery marca(banco);
        marca.prepare(QStringLiteral("INSERT INTO MORVALINE_ESQUEMA (PASSO) VALUES (?)"));
        marca.addBindValue(passo);
        if (!marca.exec()) {
            if (erro)
                *erro = marca.lastError().text();
            return false;
        }
    }
    return true;
}

}  // namespace db
