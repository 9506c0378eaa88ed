#include "Medicao.h"
#include "db/Consulta.h"

#include "Contador.h"
#include "db/Banco.h"

#include <malloc.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace escola {

namespace {

// Page fetches of this connection so far.
long long paginas()
{
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT i.MON$PAGE_FETCHES FROM MON$IO_STATS i JOIN MON$ATTACHMENTS a "
                               "ON a.MON$STAT_ID = i.MON$STAT_ID WHERE a.MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
        || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// The peak resident memory since the last reset, in MB (Linux).
void zeraPico()
{
    // What earlier operations freed goes back to the system first: the
    // peak is then this operation's, not what the allocator kept of theirs.
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
double picoMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Runs one writing statement in a transaction that commits, as the
// operation's own does (a commit writes every page the statement changed):
// its wall time in ms and the rows it wrote. It runs on a fresh copy of the
// school, as the operation does, so nothing needs undoing.
double escritaEquivalente(const QString& sql, const QVariantList& valores, long long* linhas)
{
    QSqlDatabase banco = db::ibdb();
    QElapsedTimer relogio;
    relogio.start();
    banco.transaction();
    QSqlQuery q(banco);
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        banco.rollback();
        return -1;
    }
    *linhas = q.numRowsAffected();
    q.finish();
    if (!banco.commit()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(banco.lastError().text()));
        return -1;
    }
    return relogio.nsecsElapsed() / 1e6;
}

// Reads every row and column of one query; its wall time in ms.
double consultaEquivalente(const QString& sql, const QVariantList& valores, long long* linhas)
{
    QElapsedTimer relogio;
    relogio.start();
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        return -1;
    }
    // Each row's values read as a plain client reads them, by position; the
    // row's description is taken once, as the program's lists take it.
    const int colunas = db::colunasDe(q).count();
    long long n = 0;
    while (q.next()) {
        for (int i = 0; i < colunas; ++i)
            (void)q.value(i);
        ++n;
    }
    *linhas = n;
    return relogio.nsecsElapsed() / 1e6;
}

}  // namespace

namespace {

double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The equivalent of op once, on a fresh copy of the school for a write: its
// wall time in ms (-1 when it failed) and its rows.
double tempoDoEquivalente(const Operacao& op, const Bancada& bancada, long long* linhas)
{
    if (op.escreve && !bancada.emCopiaNova(op))
        return -1;
    return op.escreve ? escritaEquivalente(op.equivalente, op.valores, linhas)
                      : consultaEquivalente(op.equivalente, op.valores, linhas);
}

// What one run of an operation cost besides its time.
struct Custo {
    long long statements = 0, fetches = 0;
    qsizetype resultado = 0;
    double pico = 0;
};

// The operation's own run, the part its wall time covers: a function of
// its own, so that a profiler counts it alone (bench/escola/instrucoes.sh).
[[gnu::noinline]] qsizetype executaAOperacao(const Operacao& op) { return op.executa(); }

// op once, on a fresh copy of the school for a write: its wall time in ms
// (-1 when it failed).
double tempoDaOperacao(const Operacao& op, const Bancada& bancada, Custo* custo)
{
    if (op.escreve && !bancada.emCopiaNova(op))
        return -1;
    zeraPico();
    const long long p0 = paginas();
    const long long c0 = statementsExecutados();
    QElapsedTimer r;
    r.start();
    custo->resultado = executaAOperacao(op);
    const double ms = r.nsecsElapsed() / 1e6;
    custo->statements = statementsExecutados() - c0;
    custo->fetches = paginas() - p0;
    custo->pico = std::max(custo->pico, picoMb());
    bancada.esqueceOImpresso();
    return custo->resultado >= 0 ? ms : -1;
}

}  // namespace

int medeAsOperacoes(const QList<Operacao>& operacoes, const QString& so, const Bancada& bancada)
{
    bool falhou = false;
    for (const Operacao& op : operacoes) {
        if (!so.isEmpty() && !QString::fromLatin1(op.nome).contains(so))
            continue;
        if (!op.escreve && op.prepara && !op.prepara()) {
            std::printf("| %s | setup failed |\n", op.nome);
            falhou = true;
            continue;
        }
        long long linhas = 0;
        bool certo = true;
        Custo custo;
        // Three rounds, the equivalent first in the even rounds and second in
        // the odd ones, so that neither always finds the other's pages in the
        // cache: the medians are compared. An operation of less than a fifth
        // of a second runs nine rounds: one slow turn of the machine moves a
        // short run's median most. A write and its equivalent each start from
        // a fresh copy of the school. Cold, each runs alone in a process of
        // its own, in the same turns.
        QList<double> tempos, equivalentes, frios, equivalentesFrios, juncoes;
        auto rodadas = [&](const std::function<double()>& operacao, const std::function<double()>& equivalente,
                           QList<double>& daOperacao, QList<double>& doEquivalente) {
            int quantas = 3;
            for (int rodada = 0; rodada < quantas && certo; ++rodada) {
                if (rodada % 2 == 0) {
                    doEquivalente << equivalente();
                    daOperacao << operacao();
                } else {
                    daOperacao << operacao();
                    doEquivalente << equivalente();
                }
                certo = certo && daOperacao.last() >= 0 && doEquivalente.last() >= 0;
                if (rodada == 0 && daOperacao.last() < 200 && doEquivalente.last() < 200)
                    quantas = 9;
            }
        };
        rodadas([&] { return tempoDaOperacao(op, bancada, &custo); },
                [&] { return tempoDoEquivalente(op, bancada, &linhas); }, tempos, equivalentes);
        // A list whose equivalent is its own statement is also set against a
        // plain join of the same rows and columns, read in turns with it.
        // The operation's runs of those turns are set against the join
        // only: the ratio to its statement stays that of the first rounds.
        long long linhasDaJuncao = 0;
        QList<double> contraAJuncao;
        if (certo && !op.juncao.isEmpty())
            rodadas([&] { return consultaEquivalente(op.juncao, op.valoresDaJuncao, &linhasDaJuncao); },
                    [&] { return tempoDaOperacao(op, bancada, &custo); }, juncoes, contraAJuncao);
        if (op.escreve && !bancada.voltaAEscola())
            return -1;
        if (certo && bancada.friamente)
            rodadas([&] { return bancada.friamente(op, false); }, [&] { return bancada.friamente(op, true); }, frios,
                    equivalentesFrios);
        if (!certo) {
            std::printf("| %s | failed (see the message above) |\n", op.nome);
            std::fflush(stdout);
            falhou = true;
            continue;
        }
        const double ms = mediana(tempos), eq = mediana(equivalentes);
        std::printf("| %s | %.2f | %lld | %lld | %.0f | %lld | %.3f (%lld rows) | %.1f |", op.nome, ms / 1000.0,
                    custo.statements, custo.fetches, custo.pico, static_cast<long long>(custo.resultado), eq / 1000.0,
                    linhas, ms / std::max(eq, 0.001));
        if (bancada.friamente) {
            const double frio = mediana(frios), eqFrio = mediana(equivalentesFrios);
            std::printf(" %.2f | %.3f | %.1f |", frio / 1000.0, eqFrio / 1000.0, frio / std::max(eqFrio, 0.001));
        }
        if (!juncoes.isEmpty()) {
            const double juncao = mediana(juncoes);
            std::printf(" %.3f (%lld rows) | %.2f |", juncao / 1000.0, linhasDaJuncao,
                        mediana(contraAJuncao) / std::max(juncao, 0.001));
        } else {
            std::printf(" | |");
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return falhou ? 1 : 0;
}

int medeUmaVez(const QList<Operacao>& operacoes, const QString& nome, const QString& oQue, const Bancada& bancada)
{
    for (const Operacao& op : operacoes) {
        if (QString::fromLatin1(op.nome) != nome)
            continue;
        const bool juncao = oQue == QLatin1String("juncao");
        if (juncao && op.juncao.isEmpty()) {
            std::fprintf(stderr, "%s has no plain join\n", op.nome);
            return 1;
        }
        if (!op.escreve && op.prepara && !op.prepara())
            return 1;
        long long linhas = 0;
        Custo custo;
        const double ms = juncao                              ? consultaEquivalente(op.juncao, op.valoresDaJuncao, &linhas)
                          : oQue == QLatin1String("equivalente") ? tempoDoEquivalente(op, bancada, &linhas)
                                                                 : tempoDaOperacao(op, bancada, &custo);
        if (ms < 0)
            return 1;
        std::printf("ms %.3f\n", ms);
        std::fflush(stdout);
        return 0;
    }
    std::fprintf(stderr, "no operation named %s\n", qPrintable(nome));
    return 1;
}

// A detail line of an Itaú return paying a title (400 columns).
QString registroItau(QChar tipo, int sequencia)
{
    QString l(400, QLatin1Char(' '));
    l[0] = tipo;
    l.replace(394, 6, QStringLiteral("%1").arg(sequencia, 6, 10, QLatin1Char('0')));
    return l;
}

}  // namespace escola
