// Return-file settlement: a 20,000-line Itaú return against 20,000 titles,
// settled by the reader in one unit of work, beside a plain loop of 20,000
// updates by nosso número with one prepared statement in one transaction.
// The Bradesco reader (titles found by nosso número) is timed the same way.
#include "FimPorSinal.h"
#include "bank/BaixaPorRetorno.h"
#include "db/Banco.h"
#include "db/Criacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <cstdio>

namespace {

// i / 2 stops at 9999, the last value that fits the four digits nossoItau gives it. A larger count
// would widen the keys and push the fields after them out of their columns.
constexpr int kTitulos = 20000;

// Two titles share each four-digit number, as parcels 01 and 02, so every i gets its own key: i =
// 5 gives "0002", "02" and "26", that is "00020226".
QString nossoItau(int i) { return QStringLiteral("%1%2%3").arg(i / 2, 4, 10, QLatin1Char('0')).arg(i % 2 + 1, 2, 10, QLatin1Char('0')).arg(QStringLiteral("26")); }
// Built from the same number and parcel, so both keys lead to the same title: i = 5 gives
// "00002022026", eleven characters.
QString nossoBradesco(int i) { return QStringLiteral("0") + nossoItau(i).left(6) + QStringLiteral("2026"); }

// A blank 400-column record with its type in front and its sequence number in the last six
// columns. Callers overwrite columns in place, counting from 0.
QString registro(QChar tipo, int sequencia)
{
    QString l(400, QLatin1Char(' '));
    l[0] = tipo;
    l.replace(394, 6, QStringLiteral("%1").arg(sequencia, 6, 10, QLatin1Char('0')));
    return l;
}

// The sequence runs without gaps: header 1, details 2 to 20001, trailer 20002.
QByteArray arquivo(bool itau)
{
    QByteArray a;
    QString h = registro(QLatin1Char('0'), 1);
    h.replace(76, 3, itau ? QStringLiteral("341") : QStringLiteral("237"));
    a += h.toLatin1() + "\r\n";
    for (int i = 0; i < kTitulos; ++i) {
        QString d = registro(QLatin1Char('1'), i + 2);
        // The length replaced must equal the length of the key, 8 or 11, or every later field of
        // the record would shift.
        d.replace(itau ? 85 : 70, itau ? 8 : 11, itau ? nossoItau(i) : nossoBradesco(i));
        // Occurrence 06 followed by the date 15/03/26, the payment date the plain loop writes.
        d.replace(108, 8, QStringLiteral("06150326"));
        // Two 13-digit amounts in cents: 0000000085000 is 850.00 and 0000000001250 is 12.50, the
        // same values loopSimples binds.
        d.replace(253, 26, QStringLiteral("00000000850000000000001250"));
        d.replace(295, 6, QStringLiteral("160326"));
        a += d.toLatin1() + "\r\n";
    }
    return a + registro(QLatin1Char('9'), kTitulos + 2).toLatin1() + "\r\n";
}

bool executa(const QString& sql)
{
    QSqlQuery q(db::ibdb());
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    return false;
}

// Back to unpaid, then one full read so that the old record versions are
// collected before the next timing instead of during it.
bool reabreTitulos()
{
    // The date is the one main inserts the titles with, which marks them as unpaid. The amount
    // columns are left alone.
    return executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = '1890-12-31', CARTIPBAI = NULL"))
           && executa(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARVALPAG > 0"));
}

// The baseline for both readers. The clock covers the prepare and the commit as well as the
// updates; -1 reports a failed update.
qint64 loopSimples()
{
    QElapsedTimer t;
    t.start();
    auto banco = db::ibdb();
    banco.transaction();
    QSqlQuery q(banco);
    q.prepare(QStringLiteral("UPDATE XOVDCAR SET CARVALPAG = ?, CARVALMUL = ?, CARDATPAG = ?, CARDATCRE = ?, CARTIPBAI = 'A' "
                             "WHERE CARNOSSO = ?"));
    for (int i = 0; i < kTitulos; ++i) {
        // Values are bound by position, so their order must follow the question marks of the
        // statement. After each exec the binding starts again from the first one.
        q.addBindValue(850.0);
        q.addBindValue(12.5);
        q.addBindValue(QDate(2026, 3, 15));
        q.addBindValue(QDate(2026, 3, 16));
        q.addBindValue(nossoBradesco(i));
        if (!q.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            return -1;
        }
    }
    banco.commit();
    return t.elapsed();
}

// Times one reader on contents already in memory, so neither building the file nor reading it from
// disk is counted. Returns -1 when the run does not qualify.
qint64 leitor(const QByteArray& conteudo, cnab::BancoDoRetorno banco)
{
    QElapsedTimer t;
    t.start();
    ContextoDaSessao contexto;
    contexto.unidadeDoCaption = QStringLiteral("01");
    contexto.ano = QStringLiteral("2026");
    contexto.tipoEscola = 10;
    const auto r = bank::processaRetorno(conteudo, QStringLiteral("bench.ret"), banco, contexto);
    // A run that settled only some of the titles would look fast for having done less, so any
    // count other than kTitulos voids the timing.
    if (!r.gravado || r.baixados != kTitulos) {
        std::fprintf(stderr, "reader: %s (%d settled)\n", qPrintable(r.erro), r.baixados);
        return -1;
    }
    return t.elapsed();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    // Whatever is written to a relative path from here on lands in the temporary folder, which
    // goes away with pasta.
    QDir::setCurrent(pasta.path());
    bancada::terminaAoSinal(pasta.path());
    QString erro;
    if (!db::criaBancoComEsquema(pasta.filePath(QStringLiteral("bench.fdb")), &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    bancada::terminaAoSinal(pasta.path());
    {
        auto banco = db::ibdb();
        banco.transaction();
        QSqlQuery q(banco);
        q.prepare(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARNOSSO, CARVALCAR, "
                                 "CARVALPAG, CARDATVEN, CARDATPAG) VALUES ('01', '2026', ?, 'P', ?, ?, 850, 850, '2026-03-10', "
                                 "'1890-12-31')"));
        // The title's columns are cut from the Itaú key so that its reader can match them: for i =
        // 5, "00020226" gives CARNUMMAT "00002" and parcel "02", while CARNOSSO gets
        // "00002022026".
        for (int i = 0; i < kTitulos; ++i) {
            const QString n = nossoItau(i);
            q.addBindValue(QStringLiteral("0") + n.left(4));
            q.addBindValue(n.mid(4, 2));
            q.addBindValue(nossoBradesco(i));
            if (!q.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                return 1;
            }
        }
        banco.commit();
    }
    const QByteArray itau = arquivo(true);
    const QByteArray bradesco = arquivo(false);
    // The titles carry the Bradesco nosso número, by which the plain loop
    // and the Bradesco reader find them; the Itaú reader finds them by RGM,
    // parcel and year.
    qint64 melhorLoop = -1, melhorItau = -1, melhorBradesco = -1;
    // -1 stands for no round yet, so the first time is taken as it is; a plain minimum would keep
    // -1 forever.
    auto menor = [](qint64 atual, qint64 novo) { return atual < 0 ? novo : std::min(atual, novo); };
    // Each timing is followed by a reset, because the next contender must also start from unpaid
    // titles. Any failure ends the program, so the figures printed come from five complete rounds.
    for (int rodada = 0; rodada < 5; ++rodada) {
        const qint64 l = loopSimples();
        if (l < 0 || !reabreTitulos())
            return 1;
        const qint64 i = leitor(itau, cnab::BancoDoRetorno::Itau);
        if (i < 0 || !reabreTitulos())
            return 1;
        const qint64 b = leitor(bradesco, cnab::BancoDoRetorno::Bradesco);
        if (b < 0 || !reabreTitulos())
            return 1;
        melhorLoop = menor(melhorLoop, l);
        melhorItau = menor(melhorItau, i);
        melhorBradesco = menor(melhorBradesco, b);
    }
    // 20,000 titles in 500 ms make 40,000 a second; a time of 0 ms gives 0 instead of a division
    // by zero.
    auto porSegundo = [](qint64 ms) { return ms > 0 ? kTitulos * 1000.0 / static_cast<double>(ms) : 0.0; };
    std::printf("return settlement, %d lines against %d titles (best of 5):\n", kTitulos, kTitulos);
    std::printf("  plain update loop:  %6lld ms  %8.0f updates/s\n", static_cast<long long>(melhorLoop), porSegundo(melhorLoop));
    // The ratio is reader time over loop time: 2.00 means the reader took twice as long.
    std::printf("  Itau reader:        %6lld ms  %8.0f settlements/s  ratio %.2f\n", static_cast<long long>(melhorItau),
                porSegundo(melhorItau), static_cast<double>(melhorItau) / static_cast<double>(melhorLoop));
    std::printf("  Bradesco reader:    %6lld ms  %8.0f settlements/s  ratio %.2f\n", static_cast<long long>(melhorBradesco),
                porSegundo(melhorBradesco), static_cast<double>(melhorBradesco) / static_cast<double>(melhorLoop));
    // Closed while the temporary folder still exists, since pasta removes it only when main
    // returns.
    db::fechaBanco();
    return 0;
}
