// Title generation: one parcel for 5,000 students with its Itaú remittance
// file, on an embedded database, against a plain loop inserting the same
// 5,000 rows with one prepared statement in one transaction, in the same run.
// Each is timed on the wall clock and in CPU time of the process (the
// embedded engine works in it): on a machine other work shares, the CPU
// ratio moves less than the wall one.
#include "FimPorSinal.h"
#include "escola/Escola.h"
#include "db/Consulta.h"
#include "escola/Medicao.h"
#include "billing/ContasDeRemessa.h"
#include "billing/GeracaoDeRemessa.h"
#include "db/Banco.h"
#include "db/Criacao.h"
#include "db/UnidadeDeTrabalho.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// A round counts only if it writes exactly this many titles. Student numbers are padded to five
// digits, so they keep one width up to 99999.
constexpr int kAlunos = 5000;
// The round number also serves as the parcel and as the month of the request, so this must stay
// between 1 and 12. Being odd, it gives the median a true middle value.
constexpr int kRodadas = 5;

using escola::SemMensagens;
using escola::executa;

// CPU time of the process so far, in ms.
double cpuMs()
{
    // The clock adds up the time of all threads in the process, so only the difference between two
    // readings means anything.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// A time on the wall clock and in CPU, in ms.
struct Tempo {
    // -1 marks a failed measurement, since 0 ms is a possible time; main stops on a negative
    // value.
    qint64 parede = -1;
    double cpu = 0;
};

// Fills the school inside one unit of work. The first failure clears certo, which ends the loops
// and returns false before the commit is reached.
bool criaEscola()
{
    db::UnidadeDeTrabalho trabalho;
    bool certo =
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET) VALUES ('01', '2026')"))
        && executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLANUMSEQ, CLACODIND, CLAVALIND, "
                                  "CLAMAT, CLAVALRES) VALUES ('01', '1S', '1ª SÉRIE', 1, 'R$', 850, 320, 400)"))
        && escola::criaContaItau();
    // Each statement is prepared once and run again for each student. Values are bound by
    // position, so the addBindValue calls must follow the order of the question marks.
    QSqlQuery res(db::ibdb()), alu(db::ibdb()), his(db::ibdb()), plan(db::ibdb());
    res.prepare(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESCPFPAI, RESNOMMAE, RESDESEND, "
                               "RESDESBAI, RESDESCID, RESDESUFE, RESNUMCEP) VALUES ('01', ?, ?, '111.444.777-35', ?, "
                               "'RUA DAS FLORES, 120', 'CENTRO', 'CAMPINAS', 'SP', '13010100')"));
    alu.prepare(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES, ALUPERDES, "
                               "ALUDATVEN) VALUES ('01', ?, ?, ?, ?, ?, ?)"));
    his.prepare(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, "
                               "HISTIPMAT, HIS_ARQ_REM, HISVALOR) VALUES ('01', '2026', ?, '1S', ?, ?, 'N', 'S', ?)"));
    plan.prepare(QStringLiteral("INSERT INTO XOVDPLAN (PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR, PLANVALCAR, "
                                "PLANPERDES) VALUES ('01', '2026', ?, ?, 900, 10)"));
    for (int i = 1; certo && i <= kAlunos; ++i) {
        // Student 1 becomes "00001"; the same text keys the student's rows in the four tables, so
        // it must be identical in each.
        const QString rgm = QString::number(i).rightJustified(5, QLatin1Char('0'));
        res.addBindValue(rgm);
        res.addBindValue(QStringLiteral("PAI DO ALUNO %1").arg(i));
        res.addBindValue(QStringLiteral("MÃE DO ALUNO %1").arg(i));
        alu.addBindValue(rgm);
        alu.addBindValue(rgm);
        alu.addBindValue(QStringLiteral("ALUNO NÚMERO %1").arg(i));
        alu.addBindValue(i % 2 ? QStringLiteral("P") : QStringLiteral("M"));
        // Every fifth student gets 25 here and every third gets 15 in the next value, so student
        // 15 has both and student 7 has neither.
        alu.addBindValue(i % 5 == 0 ? 25.0 : 0.0);
        alu.addBindValue(i % 3 == 0 ? 15 : 0);
        his.addBindValue(rgm);
        // The remainder picks a letter from A to E: student 7 gives 2, hence C.
        his.addBindValue(QString(QChar('A' + i % 5)));
        // Runs from 01 to 40 and starts again: student 39 gets 40, student 40 gets 01.
        his.addBindValue(QString::number(i % 40 + 1).rightJustified(2, QLatin1Char('0')));
        his.addBindValue(i % 7 == 0 ? 780.0 : 0.0);
        certo = res.exec() && alu.exec() && his.exec();
        // Every tenth student gets one plan row for each parcel the rounds will generate, 500
        // students and 2,500 rows in all.
        for (int parcela = 1; certo && i % 10 == 0 && parcela <= kRodadas; ++parcela) {
            plan.addBindValue(rgm);
            plan.addBindValue(QString::number(parcela).rightJustified(2, QLatin1Char('0')));
            certo = plan.exec();
        }
    }
    return certo && trabalho.commit();
}

// The rows the run wrote for a parcel, to be inserted again by the plain loop.
QList<QSqlRecord> linhasDaParcela(const QString& parcela)
{
    QList<QSqlRecord> linhas;
    QSqlQuery q(db::ibdb());
    // The filter is the parcel alone, so this must run before insercaoSimples copies the same
    // parcel under unit 02. The column order must match that function's INSERT, which binds by
    // position.
    q.prepare(QStringLiteral("SELECT CARNUMUNI,CARNUMBAN,CARNUMMAT,CARVALPAG,CARDATVEN,CARDATPAG,CARNUMPAR,CARVALMUL,"
                             "CARTIPPAG,CARTIPBAI,CARCODIND,CARNUMSEQ,CARNOSSO,CARDIGITO,CARPERDES,CARVALCAR,CARCHEQUE,"
                             "CARCONCHE,CARANOLET,CARPAG,CARREMESSA,CARDATA FROM XOVDCAR WHERE CARNUMPAR = ?"));
    q.addBindValue(parcela);
    if (!q.exec())
        return linhas;
    const QSqlRecord colunas = db::colunasDe(q);
    while (q.next())
        linhas.append(db::linhaDe(q, colunas));
    return linhas;
}

// Times the whole cost of the plain loop: the clock starts before the unit of work opens and is
// read after the commit, so preparing the statement counts too. An error returns the default
// Tempo, with its wall time of -1.
Tempo insercaoSimples(const QList<QSqlRecord>& linhas)
{
    QElapsedTimer relogio;
    relogio.start();
    const double cpu = cpuMs();
    db::UnidadeDeTrabalho trabalho;
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("INSERT INTO XOVDCAR(CARNUMUNI,CARNUMBAN,CARNUMMAT,CARVALPAG,CARDATVEN,CARDATPAG,CARNUMPAR,"
                             "CARVALMUL,CARTIPPAG,CARTIPBAI,CARCODIND,CARNUMSEQ,CARNOSSO,CARDIGITO,CARPERDES,CARVALCAR,"
                             "CARCHEQUE,CARCONCHE,CARANOLET,CARPAG,CARREMESSA,CARDATA) "
                             "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    // Under unit 02 and a bank no run uses: a live nosso número is its
    // bank's once (the same index kept, the same cost).
    for (const QSqlRecord& r : linhas) {
        q.addBindValue(QStringLiteral("02"));
        q.addBindValue(QStringLiteral("999"));
        // Starts at 2 because the unit and the bank, the first two columns, were bound just above
        // with fixed values; the other 20 are copied as read.
        for (int i = 2; i < r.count(); ++i)
            q.addBindValue(r.value(i));
        if (!q.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            return {};
        }
    }
    if (!trabalho.commit())
        return {};
    return {relogio.elapsed(), cpuMs() - cpu};
}

// Takes the list by value, so sorting leaves the caller's order alone. The list must not be empty;
// five values give index 2, and an even count would give the upper of the two middle ones.
double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Handed over by address, so it is declared here in main and lives through all the database
    // work.
    SemMensagens semMensagens;
    ui::instalaMensagens(&semMensagens);
    QTemporaryDir pasta;
    bancada::terminaAoSinal(pasta.path());
    QString erro;
    if (!db::criaBancoComEsquema(pasta.filePath(QStringLiteral("bench.fdb")), &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    bancada::terminaAoSinal(pasta.path());
    if (!criaEscola())
        return 1;
    bool ok = false;
    const QList<billing::HeaderDeRemessa> headers = billing::leHeadersDeRemessa(&ok);
    // headers.first() below needs at least one element.
    if (headers.isEmpty())
        return 1;

    QList<double> geracoes, insercoes, cpuDaGeracao, cpuDaInsercao;
    for (int rodada = 1; rodada <= kRodadas; ++rodada) {
        const QString parcela = QString::number(rodada).rightJustified(2, QLatin1Char('0'));
        billing::PedidoDeGeracao p;
        p.unidade = QStringLiteral("01");
        p.ano = QStringLiteral("2026");
        p.dia = 10;
        // Round 3 asks for parcel 03 due in month 3, so no two rounds generate the same parcel.
        p.mes = rodada;
        p.parcela = parcela;
        p.tipo = QStringLiteral("P");
        p.caminho = pasta.filePath(QStringLiteral("remessa%1.rem").arg(parcela));
        p.header = headers.first();
        p.conta = billing::leContaDeRemessa(p.header.CHAVE_CTC, &ok);
        // The clock starts once the request is filled in, which keeps reading the account out of
        // the generation's time.
        QElapsedTimer relogio;
        relogio.start();
        const double cpu = cpuMs();
        const billing::ResultadoDaGeracao r = billing::GeracaoDeRemessa(p).executa();
        const Tempo geracao{relogio.elapsed(), cpuMs() - cpu};
        // A run that finishes with fewer or more titles than students would make the ratio
        // meaningless, so it stops the benchmark.
        if (r.situacao != billing::ResultadoDaGeracao::Situacao::Concluida || r.titulos != kAlunos) {
            std::fprintf(stderr, "the run wrote %d titles: %s\n", r.titulos, qPrintable(r.erro));
            return 1;
        }
        // The rows are read back before insercaoSimples starts its clock, so the SELECT is not
        // charged to the plain insert.
        const Tempo insercao = insercaoSimples(linhasDaParcela(parcela));
        if (insercao.parede < 0)
            return 1;
        geracoes.append(geracao.parede);
        insercoes.append(insercao.parede);
        cpuDaGeracao.append(geracao.cpu);
        cpuDaInsercao.append(insercao.cpu);
        // Divisors are held at 1 ms or more to avoid dividing by zero. A generation of 2,500 ms
        // prints as 5,000 * 1000 / 2,500 = 2,000 titles/s.
        std::printf("round %d: generation %lld ms (%.0f titles/s; CPU %.0f ms), plain insert %lld ms (CPU %.0f ms), ratio %.2f "
                    "(CPU %.2f)\n",
                    rodada, static_cast<long long>(geracao.parede), kAlunos * 1000.0 / std::max<qint64>(geracao.parede, 1),
                    geracao.cpu, static_cast<long long>(insercao.parede), insercao.cpu,
                    double(geracao.parede) / std::max<qint64>(insercao.parede, 1), geracao.cpu / std::max(insercao.cpu, 1.0));
        // Shows each round as it ends, even when the output goes to a pipe or a file.
        std::fflush(stdout);
    }
    // Each median is taken on its own list, so the final ratios divide medians that may come from
    // different rounds; they are not the median of the round ratios.
    const double g = mediana(geracoes), i = mediana(insercoes), gc = mediana(cpuDaGeracao), ic = mediana(cpuDaInsercao);
    std::printf("generation of %d titles with their Itaú 341109 file: median %.0f ms, %.0f titles/s; plain insert median "
                "%.0f ms; ratio %.2f (target 2.00 or less); CPU: median %.0f ms against %.0f ms, ratio %.2f\n",
                kAlunos, g, kAlunos * 1000.0 / std::max(g, 1.0), i, g / std::max(i, 1.0), gc, ic, gc / std::max(ic, 1.0));
    // The database file lies in pasta, whose destructor removes the folder when main returns, so
    // the database is closed first.
    db::fechaBanco();
    return 0;
}
