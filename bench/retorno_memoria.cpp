// Peak memory of reading a large return file: a Bradesco return of about
// 1 GB (2.6 million detail lines; a few thousand payments of the school's
// titles, the rest occurrences other than a payment) read and applied by
// the return reader against a fresh database. The reader reads a line at a
// time, so the peak stays far below the file's size. Prints the file size,
// the time and the process's peak resident memory; asserts nothing.
// "boleto" reads the same file through the boleto component's account (the
// settlement window of the boleto path) instead of the Bradesco reader.
//
//   build/bench/retorno_memoria [megabytes] [boleto]   (default 1024)
#include "bank/BaixaPorRetorno.h"
#include "bank/RetornoPeloBoleto.h"
#include "db/Banco.h"
#include "db/Criacao.h"
#include "platform/boleto/Conta.h"
#include "platform/boleto/Retorno.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kTitulos = 5000;

QString nosso(int i) { return QStringLiteral("%1").arg(i + 1, 11, 10, QLatin1Char('0')); }

QByteArray registro(char tipo, qint64 sequencia)
{
    QByteArray l(400, ' ');
    l[0] = tipo;
    l.replace(394, 6, QByteArray::number(sequencia % 1000000).rightJustified(6, '0'));
    return l;
}

QByteArray detalhe(qint64 sequencia, const QString& numero, const char* ocorrencia)
{
    QByteArray d = registro('1', sequencia);
    d.replace(70, 11, numero.toLatin1());
    d.replace(108, 2, ocorrencia);
    d.replace(110, 6, "150326");
    d.replace(253, 26, "00000000850000000000001250");
    d.replace(295, 6, "160326");
    return d + "\r\n";
}

// Written a line at a time: the file never sits in this process's memory.
bool escreveArquivo(const QString& caminho, qint64 bytes, qint64* linhas)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray h = registro('0', 1);
    h.replace(76, 3, "237");
    f.write(h + "\r\n");
    qint64 sequencia = 2;
    for (int i = 0; i < kTitulos; ++i)
        f.write(detalhe(sequencia++, nosso(i), "06"));
    while (f.pos() < bytes - 402)
        f.write(detalhe(sequencia++, nosso(int(sequencia % kTitulos)), "02"));
    f.write(registro('9', sequencia) + "\r\n");
    *linhas = sequencia;
    return f.error() == QFile::NoError;
}

long picoEmMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    const bool peloBoleto = argc > 2 && QByteArray(argv[2]) == "boleto";
    QTemporaryDir pasta;
    QDir::setCurrent(pasta.path());
    QString erro;
    if (!db::criaBancoComEsquema(pasta.filePath(QStringLiteral("bench.fdb")), &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    {
        auto banco = db::ibdb();
        banco.transaction();
        QSqlQuery q(banco);
        q.prepare(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARNOSSO, CARVALCAR, "
                                 "CARVALPAG, CARDATVEN, CARNUMBAN) VALUES ('01', '2026', ?, 'P', '03', ?, 850, 850, '2026-03-10', "
                                 "'237')"));
        for (int i = 0; i < kTitulos; ++i) {
            q.addBindValue(QString::number(i).rightJustified(5, QLatin1Char('0')));
            q.addBindValue(nosso(i));
            if (!q.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                return 1;
            }
        }
        banco.commit();
    }
    const QString caminho = pasta.filePath(QStringLiteral("CB0001.RET"));
    qint64 linhas = 0;
    if (!escreveArquivo(caminho, megabytes * 1024 * 1024, &linhas)) {
        std::fprintf(stderr, "the return file could not be written in %s\n", qPrintable(pasta.path()));
        return 1;
    }
    const long antes = picoEmMb();
    QElapsedTimer t;
    t.start();
    int baixados = 0;
    int outras = 0;
    if (peloBoleto) {
        boleto::TContaCorrente conta;
        conta.Banco = QStringLiteral("237");
        boleto::LeitorDeOcorrencias lido(conta, caminho);
        const auto r = bank::baixaPeloRetorno(lido, QStringLiteral("01"), QStringLiteral("2026"), caminho, conta.Banco);
        if (!r.certo) {
            std::fprintf(stderr, "reader: %s\n", qPrintable(r.erro));
            return 1;
        }
        baixados = r.baixados;
        outras = int(linhas - 2 - baixados);
    } else {
        ContextoDaSessao contexto;
        contexto.unidadeDoCaption = QStringLiteral("01");
        contexto.ano = QStringLiteral("2026");
        contexto.tipoEscola = 9;
        const auto r = bank::processaArquivoDeRetorno(caminho, cnab::BancoDoRetorno::Bradesco, contexto);
        if (!r.gravado) {
            std::fprintf(stderr, "reader: %s\n", qPrintable(r.erro));
            return 1;
        }
        baixados = r.baixados;
        outras = r.ignorados;
    }
    const qint64 ms = t.elapsed();
    // The boleto path renames the file it read.
    const QFileInfo lido(QFile::exists(caminho) ? caminho : caminho + QStringLiteral(".processado"));
    std::printf("%s: return file of %lld MB, %lld lines: %d settled, %d other occurrences, %lld ms\n",
                peloBoleto ? "boleto path" : "Bradesco reader", static_cast<long long>(lido.size() / (1024 * 1024)),
                static_cast<long long>(linhas), baixados, outras, static_cast<long long>(ms));
    std::printf("peak resident memory: %ld MB before reading, %ld MB after (bound: 300 MB)\n", antes, picoEmMb());
    db::fechaBanco();
    return 0;
}
