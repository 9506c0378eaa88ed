#include "db/Esquema.h"
#include "db/AjustesDoEsquema.h"
#include "db/ComandosGuardados.h"

#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Dinheiro.h"
#include "db/UnidadeDeTrabalho.h"
#include "db/ValorAPagar.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <functional>
#include <optional>

namespace db {

namespace {

// Runs one statement of a step in a transaction of its own and commits it.
// Firebird does part of a DDL statement's work at the commit (a table's new
// format, a new key's check of the rows), and a failure there is the
// statement's failure: it is told as such, never taken for done.
bool executa(const QString& sql, QString* erro)
{
    esqueceComandosGuardados();
    auto banco = ibdb();
    if (!banco.transaction()) {
        if (erro)
            *erro = banco.lastError().text() + QStringLiteral("\n") + sql;
        return false;
    }
    QString falha;
    {
        QSqlQuery q(banco);
        if (!q.exec(sql))
            falha = q.lastError().text();
    }
    if (falha.isEmpty() && banco.commit())
        return true;
    if (falha.isEmpty())
        falha = banco.lastError().text();
    banco.rollback();
    if (erro)
        *erro = falha + QStringLiteral("\n") + sql;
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

// The titles of unit "01" whose student that school year is enrolled in
// one other unit only (as C, with that unit as DESTINO): step 150 takes
// them to be his unit's.
#define TITULOS_DE_OUTRA_UNIDADE                                                                                     \
    "SELECT C.*, (SELECT MIN(H.HISNUMUNI) FROM XOVDHIS H WHERE H.HISANOLET = C.CARANOLET "                          \
    "AND H.HISNUMMAT = C.CARNUMMAT) AS DESTINO FROM XOVDCAR C WHERE TRIM(C.CARNUMUNI) = '01' "                      \
    "AND NOT EXISTS (SELECT 1 FROM XOVDHIS H WHERE TRIM(H.HISNUMUNI) = '01' AND H.HISANOLET = C.CARANOLET "        \
    "AND H.HISNUMMAT = C.CARNUMMAT) AND (SELECT COUNT(DISTINCT H.HISNUMUNI) FROM XOVDHIS H "                         \
    "WHERE H.HISANOLET = C.CARANOLET AND H.HISNUMMAT = C.CARNUMMAT) = 1"
// A paid title, or one holding a nosso número, is not moved on that guess.
#define TITULO_PAGO_OU_NUMERADO                                                                                      \
    "((C.CARDATPAG IS NOT NULL AND C.CARDATPAG > DATE '1950-01-01') "                                               \
    "OR TRIM(LEADING '0' FROM TRIM(COALESCE(C.CARNOSSO, ''))) <> '')"
// The titles step 150 moves, and those it leaves in "01".
#define TITULOS_A_MOVER TITULOS_DE_OUTRA_UNIDADE " AND NOT " TITULO_PAGO_OU_NUMERADO
#define TITULOS_QUE_FICAM TITULOS_DE_OUTRA_UNIDADE " AND " TITULO_PAGO_OU_NUMERADO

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
    {"150_edition_titles_to_student_unit.sql",
     "SELECT TRIM(M.DESTINO), TRIM(M.CARANOLET), TRIM(M.CARNUMMAT), TRIM(M.CARTIPPAG), TRIM(M.CARNUMPAR), "
     "TRIM(COALESCE(M.CARNOSSO, '')), 1 FROM (" TITULOS_A_MOVER ") M WHERE EXISTS (SELECT 1 FROM XOVDCAR T "
     "WHERE T.CARNUMUNI = M.DESTINO AND T.CARANOLET = M.CARANOLET AND ((T.CARNUMMAT = M.CARNUMMAT "
     "AND T.CARTIPPAG = M.CARTIPPAG AND T.CARNUMPAR = M.CARNUMPAR AND (M.CARTIPPAG <> 'E' "
     "OR COALESCE(T.CARCODEVE, 0) = COALESCE(M.CARCODEVE, 0))) OR (TRIM(LEADING '0' FROM TRIM(COALESCE(M.CARNOSSO, ''))) "
     "<> '' AND T.CARNOSSO = M.CARNOSSO))) ORDER BY 1, 2, 3, 4, 5",
     [](const QSqlQuery& q) {
         QString linha = QStringLiteral("unidade 01 para %1, ano %2, RGM %3, tipo %4, parcela %5")
                             .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                  q.value(3).toString(), q.value(4).toString());
         if (!q.value(5).toString().isEmpty())
             linha += QStringLiteral(", nosso número %1").arg(q.value(5).toString());
         return linha;
     },
     "%1: o banco tem %2 título(s) gravado(s) na unidade 01 para alunos de outra unidade, que a partir desta versão "
     "ficam na unidade do aluno, mas a unidade do aluno já tem o mesmo título ou o mesmo nosso número:\n%3\n\n"
     "Nada foi apagado nem alterado. Veja qual dos dois títulos vale (o que tem pagamento, o que está no arquivo do "
     "banco), apague ou corrija o outro e rode a atualização de novo."},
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

// What a step that moves rows moved: the query, run just before the step,
// that names each row it is about to move, and the heading of the list.
struct Mudancas {
    const char* passo;
    const char* consulta;
    QString (*linha)(const QSqlQuery& q);
    const char* cabecalho;  // %1 the step, %2 the number of rows
};

const Mudancas kMudancas[] = {
    {"150_edition_titles_to_student_unit.sql",
     "SELECT TRIM(M.DESTINO), TRIM(M.CARANOLET), TRIM(M.CARNUMMAT), TRIM(M.CARTIPPAG), TRIM(M.CARNUMPAR), "
     "IIF(M.CARTIPPAG = 'E', COALESCE(M.CARCODEVE, 0), 0) FROM (" TITULOS_A_MOVER ") M ORDER BY 1, 2, 3, 4, 5, 6",
     [](const QSqlQuery& q) {
         QString linha = QStringLiteral("unidade %1, ano %2, RGM %3, tipo %4, parcela %5")
                             .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                  q.value(3).toString(), q.value(4).toString());
         if (q.value(3).toString() == QLatin1String("E"))
             linha += QStringLiteral(", evento %1").arg(q.value(5).toInt());
         return linha;
     },
     "%1: %2 título(s) gravado(s) na unidade 01 para alunos de outra unidade foram para a unidade do aluno:"},
    {"150_edition_titles_to_student_unit.sql",
     "SELECT TRIM(M.DESTINO), TRIM(M.CARANOLET), TRIM(M.CARNUMMAT), TRIM(M.CARTIPPAG), TRIM(M.CARNUMPAR), "
     "IIF(M.CARTIPPAG = 'E', COALESCE(M.CARCODEVE, 0), 0), "
     "IIF(M.CARDATPAG IS NOT NULL AND M.CARDATPAG > DATE '1950-01-01', 'pago', ''), "
     "TRIM(LEADING '0' FROM TRIM(COALESCE(M.CARNOSSO, ''))) FROM (" TITULOS_QUE_FICAM ") M ORDER BY 1, 2, 3, 4, 5, 6",
     [](const QSqlQuery& q) {
         QString linha = QStringLiteral("ano %1, RGM %2, tipo %3, parcela %4")
                             .arg(q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                  q.value(4).toString());
         if (q.value(3).toString() == QLatin1String("E"))
             linha += QStringLiteral(", evento %1").arg(q.value(5).toInt());
         if (!q.value(6).toString().trimmed().isEmpty())
             linha += QStringLiteral(", pago");
         if (!q.value(7).toString().trimmed().isEmpty())
             linha += QStringLiteral(", nosso número %1").arg(q.value(7).toString());
         return linha + QStringLiteral(" (o aluno está hoje só na unidade %1)").arg(q.value(0).toString());
     },
     "%1: %2 título(s) pago(s) ou com nosso número, gravado(s) na unidade 01 para alunos sem matrícula na 01 naquele "
     "ano, ficaram na unidade 01, onde foram pagos ou numerados: a unidade que as matrículas de hoje indicam pode não "
     "ser a deles (o histórico da 01 pode ter sido excluído):"},
};

// The rows the step is about to move, named; false with erro when they
// cannot be read.
bool listaMudancas(const QString& passo, QStringList* lista, QString* erro)
{
    for (const Mudancas& m : kMudancas) {
        if (passo != QLatin1String(m.passo))
            continue;
        QSqlQuery q(ibdb());
        q.setForwardOnly(true);
        if (!q.exec(QLatin1String(m.consulta))) {
            if (erro)
                *erro = passo + QStringLiteral(": ") + q.lastError().text();
            return false;
        }
        QStringList linhas;
        while (q.next())
            linhas << QStringLiteral("  ") + m.linha(q);
        if (!linhas.isEmpty())
            *lista << QString::fromUtf8(m.cabecalho).arg(passo).arg(linhas.size()) << linhas;
    }
    return true;
}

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

// ---- Steps that change rows by the program's own rules (AjustesDoEsquema)
// Such a step's file holds its explanation; its action runs in C++ with the
// program's money type, inside one transaction with the marking of the step
// (an interrupted upgrade leaves nothing half done), and lists each change.

bool marca(const QString& passo, QString* erro)
{
    db::ConsultaPreparada marca(ibdb());
    marca.prepare(QStringLiteral("INSERT INTO MORVALINE_ESQUEMA (PASSO) VALUES (?)"));
    marca.addBindValue(passo);
    if (marca.exec())
        return true;
    if (erro)
        *erro = marca.lastError().text();
    return false;
}

// Runs the step's action and marks the step, all or nothing.
bool executaAcao(const AcaoDoEsquema& acao, const QString& passo, QStringList* avisos, QString* erro)
{
    UnidadeDeTrabalho unidade;
    if (!unidade.iniciada()) {
        if (erro)
            *erro = passo + QStringLiteral(": ") + unidade.erro();
        return false;
    }
    QStringList lista;
    QString falha;
    if (!acao.executa(passo, &lista, &falha) || !marca(passo, &falha)) {
        if (erro)
            *erro = passo + QStringLiteral(": ") + falha;
        return false;
    }
    if (!unidade.commit()) {
        if (erro)
            *erro = passo + QStringLiteral(": ") + unidade.erro();
        return false;
    }
    if (avisos && !lista.isEmpty())
        *avisos << QString::fromUtf8(acao.cabecalho).arg(passo).arg(lista.size()) << lista;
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
    QString terminador = QStringLiteral(";");
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        const QString limpa = linha.trimmed();
        if (limpa.startsWith(QStringLiteral("--")) || (limpa.isEmpty() && atual.isEmpty()))
            continue;
        // "SET TERM ^ ;" as in isql: a trigger's or function's body holds
        // ";", so its statement ends at the terminator the line names.
        if (atual.isEmpty() && limpa.startsWith(QStringLiteral("SET TERM "), Qt::CaseInsensitive)
            && limpa.endsWith(terminador)) {
            terminador = limpa.mid(9, limpa.size() - 9 - terminador.size()).trimmed();
            continue;
        }
        atual += linha + QLatin1Char('\n');
        if (limpa.endsWith(terminador)) {
            QString comando = atual.trimmed();
            comando.chop(terminador.size());
            comandos << comando;
            atual.clear();
        }
    }
    if (!atual.trimmed().isEmpty())
        comandos << atual.trimmed();
    return comandos;
}

bool aplicaEsquema(QString* erro, QStringList* avisos)
{
    auto banco = ibdb();
    if (!banco.tables().contains(QStringLiteral("MORVALINE_ESQUEMA"), Qt::CaseInsensitive)) {
        if (!executa(QStringLiteral("CREATE TABLE MORVALINE_ESQUEMA (PASSO VARCHAR(100) NOT NULL PRIMARY KEY, "
                                    "APLICADO TIMESTAMP DEFAULT CURRENT_TIMESTAMP)"),
                     erro))
            return false;
    }
    QSet<QString> aplicados;
    // The read and its transaction end before the first step: held open, its
    // snapshot would keep the rows as they were before each step changed
    // them, and a step's new key would find the old values there (NULL where
    // the step filled a new column) and fail.
    {
        QSqlQuery q(banco);
        if (!q.exec(QStringLiteral("SELECT PASSO FROM MORVALINE_ESQUEMA"))) {
            if (erro)
                *erro = q.lastError().text();
            return false;
        }
        while (q.next())
            aplicados.insert(q.value(0).toString().trimmed());
    }

    for (const QString& passo : passosDoEsquema()) {
        if (aplicados.contains(passo))
            continue;
        if (!podeAplicar(passo, erro))
            return false;
        QStringList mudancas;
        if (!listaMudancas(passo, &mudancas, erro))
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
        if (const AcaoDoEsquema* acao = acaoDoPasso(passo)) {
            if (!executaAcao(*acao, passo, avisos, erro))
                return false;
        } else if (!marca(passo, erro)) {
            return false;
        }
        if (avisos)
            *avisos << mudancas;
    }
    return true;
}

}  // namespace db
