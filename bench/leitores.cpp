// Mutated files through every reader of files from outside, each through
// the function its window calls, on a copy of the demo school: the bank
// return readers (Itaú, Bradesco, Banco do Brasil, Unibanco, Real, in the
// editions whose numbers they read differently, and the boleto component's
// for each of its banks, through the settlement, the generation form's
// settlement and the return list), the nosso-número restoration, the dBASE
// import, the automatic settlements list, caminho.txt and morvaline.conf.
//
// Each input is judged, not only run:
// - after every refused file the titles, the unmatched payments and the
//   units are compared with what they were before: a refused file that
//   changed them is a fault;
// - an accepted dBASE import must leave the table with as many rows as the
//   file holds live records, counted here from the file's own bytes (the
//   records after the field descriptors' end mark);
// - an accepted return must settle only what the file it checked says:
//   every title it changed carries a payment date the file holds, and a
//   number (the nosso número, or the RGM and parcel) the file holds;
// - some returns change between the check and the settlement (a device
//   that gives other bytes on its second reading, or the file rewritten
//   after the component checked it): what is accepted is judged against
//   the content that was checked;
// - an input that takes longer than the limit, or grows the process past
//   the memory limit, stops the run (a hang, a runaway allocation).
// Every input that fails is kept in the folder of failures (its bytes, and
// a .txt saying why, the seed and the input's number); the input being run
// is kept there as "em-curso" until it ends, so that a crash or a hang
// leaves it too. Build it with -fsanitize=address,undefined to have the
// sanitizers watch the same run (scripts/fuzz does).
//
//   leitores PASTA_DA_DEMO ENTRADAS [SEMENTE]
//
// PASTA_DA_DEMO is a folder made by `morvaline-db demo PASTA/escola.fdb`;
// it is copied, never changed. MORVALINE_FUZZ_FALHAS names the folder of
// failures (default: "fuzz-falhas" in the working directory),
// MORVALINE_FUZZ_PRAZO the seconds an input may take (default 60) and
// MORVALINE_FUZZ_MEMORIA the megabytes the process may hold (default 4096).
// Prints the count of inputs, of refused and accepted files, the slowest
// input and the peak memory, and each fault; exits 1 when there is any
// fault, 3 on a hang, 4 past the memory limit.
#include "app/ImportacaoDbf.h"
#include "db/Consulta.h"
#include "app/Sessao.h"
#include "bank/BaixaPorRetorno.h"
#include "bank/RetornoPeloBoleto.h"
#include "bank/RetornoUnibancoReal.h"
#include "billing/RestauracaoDoNossoNumero.h"
#include "db/Banco.h"
#include "db/Configuracao.h"
#include "platform/boleto/Conta.h"
#include "platform/boleto/Retorno.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/BaixasAutomaticas.h"

#include "ArquivosDoFuzz.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <shapefil.h>
#include <thread>

namespace {

enum class Leitor { Itau, Bradesco, BancoDoBrasil, Unibanco, Real, Boleto, Restauracao, Dbf, Baixas, Caminho, Conf };

const char* nomeDo(Leitor l)
{
    switch (l) {
    case Leitor::Itau: return "itau";
    case Leitor::Bradesco: return "bradesco";
    case Leitor::BancoDoBrasil: return "bb";
    case Leitor::Unibanco: return "unibanco";
    case Leitor::Real: return "real";
    case Leitor::Boleto: return "boleto";
    case Leitor::Restauracao: return "restauracao";
    case Leitor::Dbf: return "dbf";
    case Leitor::Baixas: return "baixas";
    case Leitor::Caminho: return "caminho";
    case Leitor::Conf: return "conf";
    }
    return "?";
}

struct Semente {
    Leitor leitor;
    QByteArray conteudo;
    QString banco = {};  // the boleto component's account
};

QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString registro400(QChar tipo, int sequencia)
{
    QString l(400, QLatin1Char(' '));
    l[0] = tipo;
    l.replace(394, 6, QStringLiteral("%1").arg(sequencia, 6, 10, QLatin1Char('0')));
    return l;
}

void poe(QString& l, int coluna, const QString& valor) { l.replace(coluna - 1, valor.size(), valor); }

QStringList consulta(const QString& sql)
{
    QStringList linhas;
    QSqlQuery q(db::ibdb());
    if (!q.exec(sql))
        return linhas;
    const int colunas = db::colunasDe(q).count();
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < colunas; ++i)
            campos << q.value(i).toString();
        linhas << campos.join(QLatin1Char('|'));
    }
    return linhas;
}

// What a refused file must leave as it was.
QByteArray retrato()
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const char* sql : {"SELECT * FROM XOVDCAR ORDER BY CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE",
                            "SELECT * FROM XOVDBXERR ORDER BY 1, 2, 3, 4", "SELECT * FROM XOVDUNI ORDER BY 1"})
        for (const QString& l : consulta(QString::fromLatin1(sql)))
            h.addData(l.toUtf8() + '\n');
    return h.result();
}

// A title as a return leaves it: its payment date, amount and number.
struct EstadoDoTitulo {
    QString pagamento, valor, nosso;
    bool operator==(const EstadoDoTitulo&) const = default;
};

// Each title by its key, as a return may leave it.
QMap<QString, EstadoDoTitulo> estadoDosTitulos()
{
    QMap<QString, EstadoDoTitulo> titulos;
    for (const QString& l : consulta(QStringLiteral("SELECT CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, "
                                                    "CARDATPAG, CARVALPAG, CARNOSSO FROM XOVDCAR"))) {
        const QStringList c = l.split(QLatin1Char('|'));
        titulos.insert(c.mid(0, 6).join(QLatin1Char('|')), EstadoDoTitulo{c.value(6), c.value(7), c.value(8)});
    }
    return titulos;
}

// What an accepted return changed that the content it checked does not
// say (empty when nothing): every title it changed must have a payment
// date the file holds (ddmmyy) and be named by the file, by its nosso
// número or by its RGM and parcel.
QString baixasForaDoArquivo(const QMap<QString, EstadoDoTitulo>& antes, const QMap<QString, EstadoDoTitulo>& depois,
                            const QByteArray& conferido)
{
    for (auto t = depois.cbegin(); t != depois.cend(); ++t) {
        if (antes.value(t.key()) == t.value())
            continue;
        const QStringList chave = t.key().split(QLatin1Char('|'));
        const QString rgm = chave.value(2).trimmed(), parcela = chave.value(4).trimmed();
        const QDate pagamento = QDate::fromString(t.value().pagamento.left(10), Qt::ISODate);
        const QString titulo = QStringLiteral("o título RGM %1, parcela %2").arg(rgm, parcela);
        if (!pagamento.isValid())
            return QStringLiteral("aceito, e %1 ficou sem data de pagamento (\"%2\")").arg(titulo, t.value().pagamento);
        if (!conferido.contains(pagamento.toString(QStringLiteral("ddMMyy")).toLatin1()))
            return QStringLiteral("aceito, e %1 foi baixado em %2, data que o arquivo conferido não tem")
                .arg(titulo, pagamento.toString(QStringLiteral("dd/MM/yyyy")));
        QString nosso = t.value().nosso.trimmed();
        while (nosso.startsWith(QLatin1Char('0')))
            nosso.remove(0, 1);
        const bool nomeado = (!nosso.isEmpty() && conferido.contains(nosso.toLatin1()))
                             || conferido.contains((rgm.right(4) + parcela.rightJustified(2, QLatin1Char('0'))).toLatin1());
        if (!nomeado)
            return QStringLiteral("aceito, e %1 (nosso número %2) foi baixado sem que o arquivo conferido o nomeie").arg(titulo, nosso);
    }
    return {};
}

// A return file of Unibanco, Banco Real or Banco do Brasil for some of the
// demo's titles (the demo has none of these banks' files).
QByteArray retornoSintetico(Leitor l, const QStringList& titulos)
{
    QString h = registro400(QLatin1Char('0'), 1);
    if (l == Leitor::Unibanco)
        poe(h, 1, QStringLiteral("02RETORNO01"));
    else
        poe(h, 2, QStringLiteral("2RETORNO01COBRANCA"));
    poe(h, 77, l == Leitor::Unibanco ? QStringLiteral("409") : l == Leitor::Real ? QStringLiteral("356") : QStringLiteral("001"));
    QByteArray a = h.toLatin1() + "\r\n";
    int seq = 2;
    for (const QString& t : titulos) {
        // rgm|parcela|vencimento ddmmyy|nosso
        const QStringList c = t.split(QLatin1Char('|'));
        QString d = registro400(QLatin1Char('1'), seq++);
        if (l == Leitor::BancoDoBrasil) {
            poe(d, 63, c[3].rightJustified(11, QLatin1Char('0')).right(11));
            poe(d, 111, QStringLiteral("150326"));
            poe(d, 176, QStringLiteral("160326"));
            poe(d, 306, QStringLiteral("0000000083750"));
        } else {
            poe(d, l == Leitor::Unibanco ? 66 : 117, l == Leitor::Unibanco ? c[0] + c[1] : c[0].right(4) + c[1]);
            poe(d, 109, QStringLiteral("06"));
            poe(d, l == Leitor::Unibanco ? 111 : 296, QStringLiteral("150326"));
            poe(d, 147, c[2]);
        }
        poe(d, 254, QStringLiteral("0000000085000"));
        poe(d, 267, QStringLiteral("0000000001250"));
        a += d.toLatin1() + "\r\n";
    }
    return a + registro400(QLatin1Char('9'), seq).toLatin1() + "\r\n";
}

// A Banco do Brasil remittance of 250 columns naming the titles given.
QByteArray remessaSintetica(const QStringList& titulos)
{
    QByteArray a = QByteArray("01REMESSA").leftJustified(250, ' ') + "\r\n";
    int n = 0;
    for (const QString& t : titulos) {
        const QStringList c = t.split(QLatin1Char('|'));
        QByteArray l(250, ' ');
        l.replace(0, 3, "103");
        l.replace(18, 14, "MARIA DA SILVA");
        l.replace(172, 6, c[2].toLatin1());
        l.replace(181, 11, QByteArray::number(12345600000LL + ++n));
        l[192] = char('0' + n % 10);
        l.replace(193, 5, c[0].toLatin1());
        l.replace(248, 2, "00");
        a += l + "\r\n";
    }
    return a + QByteArray("99").leftJustified(250, ' ') + "\r\n";
}

QByteArray dbfSintetico(const QString& pasta, const QStringList& titulos)
{
    const QString caminho = QDir(pasta).filePath(QStringLiteral("semente.dbf"));
    DBFHandle dbf = DBFCreate(QFile::encodeName(caminho).constData());
    DBFAddField(dbf, "CARNUMUNI", FTString, 2, 0);
    DBFAddField(dbf, "CARANOLET", FTString, 4, 0);
    DBFAddField(dbf, "CARNUMMAT", FTString, 5, 0);
    DBFAddField(dbf, "CARTIPPAG", FTString, 1, 0);
    DBFAddField(dbf, "CARNUMPAR", FTString, 2, 0);
    DBFAddField(dbf, "CARVALCAR", FTDouble, 12, 2);
    DBFAddNativeFieldType(dbf, "CARDATVEN", 'D', 8, 0);
    int r = 0;
    for (const QString& t : titulos.mid(0, 5)) {
        const QStringList c = t.split(QLatin1Char('|'));
        DBFWriteStringAttribute(dbf, r, 0, "01");
        DBFWriteStringAttribute(dbf, r, 1, c[4].toLatin1().constData());
        DBFWriteStringAttribute(dbf, r, 2, c[0].toLatin1().constData());
        DBFWriteStringAttribute(dbf, r, 3, "P");
        DBFWriteStringAttribute(dbf, r, 4, c[1].toLatin1().constData());
        DBFWriteDoubleAttribute(dbf, r, 5, 850.0);
        QByteArray data = QDate::fromString(c[2], QStringLiteral("ddMMyy")).addYears(100).toString(QStringLiteral("yyyyMMdd")).toLatin1();
        DBFWriteAttributeDirectly(dbf, r, 6, data.data());
        ++r;
    }
    DBFClose(dbf);
    const QByteArray conteudo = le(caminho);
    QFile::remove(caminho);
    return conteudo;
}

// The process's resident memory now, in megabytes (0 when unknown).
qint64 memoriaResidenteMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.size() > 1 ? campos[1].toLongLong() * 4096 / (1024 * 1024) : 0;
}


}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "uso: leitores PASTA_DA_DEMO ENTRADAS [SEMENTE]\n");
        return 2;
    }
    const QString demo = QString::fromLocal8Bit(argv[1]);
    const QString inicio = QDir::currentPath();
    const int entradas = QString::fromLatin1(argv[2]).toInt();
    const quint32 semente = argc > 3 ? QString::fromLatin1(argv[3]).toUInt() : 1;

    QTemporaryDir trabalho;
    const QString pasta = trabalho.path();
    QDirIterator copia(demo, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (copia.hasNext()) {
        const QString de = copia.next();
        const QString para = QDir(pasta).filePath(QDir(demo).relativeFilePath(de));
        if (copia.fileInfo().isDir())
            QDir().mkpath(para);
        else
            QFile::copy(de, para);
    }
    QDir::setCurrent(pasta);
    const QString base = QDir(pasta).filePath(QStringLiteral("escola.fdb"));
    const QString banco = QDir(pasta).filePath(QStringLiteral("fuzz.fdb"));
    const auto reabre = [&] {
        db::fechaBanco();
        QFile::remove(banco);
        QFile::copy(base, banco);
        QFile::setPermissions(banco, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QString erro;
        if (!db::abreBanco(banco, &erro)) {
            std::fprintf(stderr, "não abriu %s: %s\n", qPrintable(banco), qPrintable(erro));
            std::exit(2);
        }
    };
    reabre();
    const auto reconecta = [&] {
        db::fechaBanco();
        if (!db::abreBanco(banco))
            std::exit(2);
    };

    // The demo's year and some of its titles: rgm|parcela|vencimento|nosso|ano.
    const QString ano = consulta(QStringLiteral("SELECT MAX(CARANOLET) FROM XOVDCAR WHERE CARNUMUNI = '01'")).value(0);
    const QStringList titulos =
        consulta(QStringLiteral("SELECT FIRST 6 CARNUMMAT, CARNUMPAR, LPAD(EXTRACT(DAY FROM CARDATVEN), 2, '0') || "
                                "LPAD(EXTRACT(MONTH FROM CARDATVEN), 2, '0') || RIGHT(EXTRACT(YEAR FROM CARDATVEN), 2), "
                                "COALESCE(CARNOSSO, '0'), CARANOLET FROM XOVDCAR WHERE CARNUMUNI = '01' AND CARANOLET = '")
                 + ano + QStringLiteral("' AND CARTIPPAG = 'P' AND CARDATVEN IS NOT NULL ORDER BY CARNUMPAR, CARNUMMAT"));
    const QString parcela = titulos.value(0).section(QLatin1Char('|'), 1, 1);
    // The restoration has titles to give numbers back to.
    {
        QSqlQuery q(db::ibdb());
        q.prepare(QStringLiteral("UPDATE XOVDCAR SET CARNOSSO = NULL, CARDIGITO = NULL, CARNUMBAN = NULL WHERE CARNUMUNI = '01' "
                                 "AND CARANOLET = ? AND CARNUMPAR = ?"));
        q.addBindValue(ano);
        q.addBindValue(parcela);
        q.exec();
        db::fechaBanco();
        QFile::remove(base);
        QFile::copy(banco, base);
        reabre();
    }

    // Titles of the Banco do Brasil, open, for its returns (the bank reader's
    // and the boleto component's) to settle: the demo numbers none.
    QStringList titulosBB;
    {
        const QString outraParcela =
            consulta(QStringLiteral("SELECT MIN(CARNUMPAR) FROM XOVDCAR WHERE CARNUMUNI = '01' AND CARANOLET = '") + ano
                     + QStringLiteral("' AND CARTIPPAG = 'P' AND (CARDATPAG IS NULL OR CARDATPAG < '1950-01-01') AND CARNUMPAR <> '") + parcela + QStringLiteral("'"))
                .value(0);
        const QStringList chaves = consulta(QStringLiteral("SELECT FIRST 6 CARNUMMAT FROM XOVDCAR WHERE CARNUMUNI = '01' AND CARANOLET = '")
                                            + ano + QStringLiteral("' AND CARTIPPAG = 'P' AND (CARDATPAG IS NULL OR CARDATPAG < '1950-01-01') AND CARNUMPAR = '")
                                            + outraParcela + QStringLiteral("' ORDER BY CARNUMMAT"));
        QSqlQuery q(db::ibdb());
        q.prepare(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = '001', CARNOSSO = ?, CARDIGITO = '0' WHERE CARNUMUNI = '01' "
                                 "AND CARANOLET = ? AND CARTIPPAG = 'P' AND CARNUMPAR = ? AND CARNUMMAT = ?"));
        for (int k = 0; k < chaves.size(); ++k) {
            q.addBindValue(QStringLiteral("1234567%1").arg(k + 1, 4, 10, QLatin1Char('0')));
            q.addBindValue(ano);
            q.addBindValue(outraParcela);
            q.addBindValue(chaves[k]);
            if (!q.exec() || q.numRowsAffected() != 1) {
                std::fprintf(stderr, "não numerou os títulos do Banco do Brasil da demonstração\n");
                return 2;
            }
        }
        titulosBB = consulta(QStringLiteral("SELECT CARNUMMAT, CARNUMPAR, LPAD(EXTRACT(DAY FROM CARDATVEN), 2, '0') || "
                                            "LPAD(EXTRACT(MONTH FROM CARDATVEN), 2, '0') || RIGHT(EXTRACT(YEAR FROM CARDATVEN), 2), "
                                            "CARNOSSO, CARANOLET FROM XOVDCAR WHERE CARNUMBAN = '001' ORDER BY CARNUMMAT"));
        if (titulosBB.isEmpty()) {
            std::fprintf(stderr, "a demonstração não tem títulos em aberto para o Banco do Brasil\n");
            return 2;
        }
        db::fechaBanco();
        QFile::remove(base);
        QFile::copy(banco, base);
        reabre();
    }

    QList<Semente> sementes;
    const auto arquivosDe = [&](const QString& subpasta, const char* filtro) {
        QList<QByteArray> a;
        for (const QString& nome : QDir(QDir(pasta).filePath(subpasta)).entryList({QString::fromLatin1(filtro)}, QDir::Files))
            a << le(QDir(QDir(pasta).filePath(subpasta)).filePath(nome));
        return a;
    };
    for (const QByteArray& a : arquivosDe(QStringLiteral("retorno"), "MEN*.RET")) {
        sementes << Semente{Leitor::Itau, a} << Semente{Leitor::Boleto, a, QStringLiteral("341")};
    }
    for (const QByteArray& a : arquivosDe(QStringLiteral("retorno"), "BKP*.RET"))
        sementes << Semente{Leitor::Baixas, a};
    for (const QByteArray& a : arquivosDe(QStringLiteral("Retorno"), "*.RET"))
        sementes << Semente{Leitor::Bradesco, a} << Semente{Leitor::Boleto, a, QStringLiteral("237")};
    sementes << Semente{Leitor::Itau, le(QStringLiteral(MORVALINE_FIXTURES "/bank-returns/itau-sample.ret"))}
             << Semente{Leitor::Bradesco, le(QStringLiteral(MORVALINE_FIXTURES "/bank-returns/bradesco-sample.ret"))}
             << Semente{Leitor::BancoDoBrasil, retornoSintetico(Leitor::BancoDoBrasil, titulosBB)}
             << Semente{Leitor::Boleto, retornoSintetico(Leitor::BancoDoBrasil, titulosBB), QStringLiteral("001")}
             << Semente{Leitor::Unibanco, retornoSintetico(Leitor::Unibanco, titulos)}
             << Semente{Leitor::Real, retornoSintetico(Leitor::Real, titulos)}
             << Semente{Leitor::Restauracao, remessaSintetica(titulos)}
             << Semente{Leitor::Dbf, dbfSintetico(pasta, titulos)}
             << Semente{Leitor::Caminho, banco.toUtf8() + "\n"}
             << Semente{Leitor::Conf, le(QDir(pasta).filePath(QStringLiteral("morvaline.conf")))};

    ContextoDaSessao contexto;
    contexto.unidadeDoCaption = QStringLiteral("01");
    contexto.ano = ano;
    contexto.tipoEscola = 3;
    sessao().UsuarioLogado = QStringLiteral("ADMIN");
    sessao().UnidadeAtual = QStringLiteral("01");
    fuzz::Mutador mutador(semente);
    QMap<QString, int> recusados, aceitos, baixados;
    int falhas = 0;
    const QString entrada = QDir(pasta).filePath(QStringLiteral("entrada"));
    QDir().mkpath(entrada);

    // The failures' folder, and the input in course kept there until it ends.
    const QString pastaDeFalhas = QDir(inicio).absoluteFilePath(
        qEnvironmentVariable("MORVALINE_FUZZ_FALHAS", QStringLiteral("fuzz-falhas")));
    QDir().mkpath(pastaDeFalhas);
    const auto grava = [](const QString& arquivo, const QByteArray& dados) {
        QFile f(arquivo);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dados) == dados.size();
    };
    const QString emCurso = QDir(pastaDeFalhas).filePath(QStringLiteral("em-curso"));
    const auto guardaFalha = [&](int i, const QString& chave, const QByteArray& conteudo, const QByteArray& depois,
                                 const QString& motivo) {
        ++falhas;
        const QString base = QDir(pastaDeFalhas).filePath(QStringLiteral("%1-%2-%3").arg(semente).arg(i).arg(chave));
        grava(base + QStringLiteral(".entrada"), conteudo);
        if (!depois.isNull())
            grava(base + QStringLiteral(".depois"), depois);
        grava(base + QStringLiteral(".txt"),
              QStringLiteral("%1\nsemente %2, entrada %3, leitor %4\n").arg(motivo).arg(semente).arg(i).arg(chave).toUtf8());
        std::fprintf(stderr, "FALHA: %s entrada %d: %s (guardada em %s.entrada)\n", qPrintable(chave), i, qPrintable(motivo),
                     qPrintable(base));
    };

    // The watch over each input: its time and the process's memory.
    const int prazo = qEnvironmentVariableIntValue("MORVALINE_FUZZ_PRAZO") > 0 ? qEnvironmentVariableIntValue("MORVALINE_FUZZ_PRAZO") : 60;
    const qint64 limiteMb =
        qEnvironmentVariableIntValue("MORVALINE_FUZZ_MEMORIA") > 0 ? qEnvironmentVariableIntValue("MORVALINE_FUZZ_MEMORIA") : 4096;
    static std::atomic<qint64> comecoDaEntrada{0};
    static std::atomic<int> entradaAtual{-1};
    std::thread([prazo, limiteMb, emCurso] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const qint64 comeco = comecoDaEntrada.load();
            const qint64 agora = QDateTime::currentMSecsSinceEpoch();
            const qint64 memoria = memoriaResidenteMb();
            if (comeco > 0 && agora - comeco > qint64(prazo) * 1000) {
                std::fprintf(stderr, "FALHA: a entrada %d passou de %d s (travou); ela está em %s\n", entradaAtual.load(), prazo,
                             qPrintable(emCurso));
                std::fflush(stderr);
                std::_Exit(3);
            }
            if (memoria > limiteMb) {
                std::fprintf(stderr, "FALHA: a entrada %d levou o processo a %lld MB (limite %lld MB); ela está em %s\n",
                             entradaAtual.load(), static_cast<long long>(memoria), static_cast<long long>(limiteMb), qPrintable(emCurso));
                std::fflush(stderr);
                std::_Exit(4);
            }
        }
    }).detach();
    qint64 maisLenta = 0, picoMb = 0;
    int entradaMaisLenta = -1, entradaDoPico = -1;

    for (int i = 0; i < entradas; ++i) {
        const Semente& s = sementes[mutador.ate(int(sementes.size()))];
        QByteArray conteudo = mutador.ate(20) == 0 ? s.conteudo : mutador.muda(s.conteudo);
        if (s.leitor == Leitor::Dbf && mutador.ate(2))
            conteudo = mutador.mudaCabecalhoDbf(mutador.ate(3) ? s.conteudo : conteudo);
        // A return that another program rewrites between the check and the
        // settlement: the second reading gets another mutation of it.
        const bool leitorDeRetorno = s.leitor == Leitor::Itau || s.leitor == Leitor::Bradesco || s.leitor == Leitor::BancoDoBrasil
                                     || s.leitor == Leitor::Unibanco || s.leitor == Leitor::Real || s.leitor == Leitor::Boleto;
        const QByteArray depois = leitorDeRetorno && mutador.ate(4) == 0 ? mutador.mudaNaSegundaLeitura(conteudo) : QByteArray();
        const QString nome = s.leitor == Leitor::Dbf ? QStringLiteral("XOVDCAR.DBF") : QStringLiteral("ARQ%1.RET").arg(i);
        const QString caminho = QDir(entrada).filePath(nome);
        grava(caminho, conteudo);
        grava(emCurso, conteudo);
        grava(emCurso + QStringLiteral(".txt"), QStringLiteral("semente %1, entrada %2, leitor %3%4\n")
                                                    .arg(semente)
                                                    .arg(i)
                                                    .arg(QString::fromLatin1(nomeDo(s.leitor)), s.banco.isEmpty() ? QString() : QLatin1Char('-') + s.banco)
                                                    .toUtf8());
        if (!depois.isNull())
            grava(emCurso + QStringLiteral(".depois"), depois);
        else
            QFile::remove(emCurso + QStringLiteral(".depois"));
        const QString chave = QString::fromLatin1(nomeDo(s.leitor)) + (s.banco.isEmpty() ? QString() : QLatin1Char('-') + s.banco);
        const QByteArray antes = retrato();
        const QMap<QString, EstadoDoTitulo> titulosAntes = leitorDeRetorno ? estadoDosTitulos() : QMap<QString, EstadoDoTitulo>();
        entradaAtual = i;
        QElapsedTimer relogio;
        relogio.start();
        comecoDaEntrada = QDateTime::currentMSecsSinceEpoch();
        bool recusado = true;
        int linhasImportadas = -1;
        // The editions whose readers take the Itaú number apart in their own way.
        contexto.tipoEscola = mutador.ate(2) ? 3 : 10;
        switch (s.leitor) {
        case Leitor::Itau:
        case Leitor::Bradesco:
        case Leitor::BancoDoBrasil: {
            const auto b = s.leitor == Leitor::Itau       ? cnab::BancoDoRetorno::Itau
                         : s.leitor == Leitor::Bradesco   ? cnab::BancoDoRetorno::Bradesco
                                                          : cnab::BancoDoRetorno::BancoDoBrasil;
            if (depois.isNull()) {
                recusado = !bank::processaArquivoDeRetorno(caminho, b, contexto).gravado;
            } else {
                fuzz::ArquivoQueMuda mudado(conteudo, depois);
                recusado = !bank::processaRetorno(mudado, nome, b, contexto).gravado;
            }
            break;
        }
        case Leitor::Unibanco:
        case Leitor::Real: {
            const auto b = s.leitor == Leitor::Unibanco ? bank::BancoUnibancoReal::Unibanco : bank::BancoUnibancoReal::Real;
            if (depois.isNull()) {
                recusado = !bank::processaArquivoUnibancoReal(caminho, b, contexto).gravado;
            } else {
                fuzz::ArquivoQueMuda mudado(conteudo, depois);
                recusado = !bank::processaRetornoUnibancoReal(mudado, nome, b, contexto).gravado;
            }
            break;
        }
        case Leitor::Boleto: {
            // The windows that read a return through the component: the
            // settlement, the generation form's settlement, the list.
            boleto::TContaCorrente conta;
            conta.Banco = s.banco;
            boleto::LeitorDeOcorrencias ocorrencias(conta, caminho, ano.toInt());
            if (!ocorrencias.certo())
                break;
            if (!depois.isNull())
                grava(caminho, depois);  // rewritten after the component checked it
            switch (mutador.ate(3)) {
            case 0:
                recusado = !bank::baixaPeloRetorno(ocorrencias, QStringLiteral("01"), ano, caminho, s.banco, bank::TitulosDe::Unidade)
                                .certo;
                break;
            case 1:
                recusado = !bank::baixaPeloRetornoDaGeracao(ocorrencias, QStringLiteral("01"), caminho, s.banco).certo;
                break;
            default:
                bank::linhasDoRetorno(ocorrencias, QStringLiteral("01"));  // it only reads
                break;
            }
            break;
        }
        case Leitor::Restauracao: {
            const auto r = billing::restauraNossoNumero(QStringLiteral("01"), caminho, ano, parcela);
            recusado = r.situacao != billing::ResultadoDaRestauracao::Situacao::Concluida;
            break;
        }
        case Leitor::Dbf: {
            TabelaDbf tabela;
            QString erro;
            recusado = !leDbf(caminho, &tabela, &erro) || !importaTabela(QStringLiteral("XOVDCAR"), tabela).erro.isEmpty();
            if (!recusado)
                linhasImportadas = consulta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")).value(0).toInt();
            break;
        }
        case Leitor::Baixas: {
            matricial::Trabalho t(matricial::formato66x80());
            t.abre();
            financeiro::imprimeBaixasAutomaticas(t, {caminho}, {ano, QStringLiteral("ESCOLA"), QStringLiteral("01"), QDate::currentDate(), contexto.tipoEscola == 10});
            recusado = true;  // it only reads
            break;
        }
        case Leitor::Caminho: {
            const QString outra = QDir(pasta).filePath(QStringLiteral("caminho"));
            QDir().mkpath(outra);
            QFile::remove(QDir(outra).filePath(QStringLiteral("caminho.txt")));
            QFile::copy(caminho, QDir(outra).filePath(QStringLiteral("caminho.txt")));
            recusado = db::ConectaBanco(outra) != db::ResultadoConexao::Conectado;
            reconecta();
            break;
        }
        case Leitor::Conf:
            db::leConfiguracao(caminho);
            recusado = true;
            break;
        }
        comecoDaEntrada = 0;
        if (relogio.elapsed() > maisLenta) {
            maisLenta = relogio.elapsed();
            entradaMaisLenta = i;
        }
        if (const qint64 memoria = memoriaResidenteMb(); memoria > picoMb) {
            picoMb = memoria;
            entradaDoPico = i;
        }
        // The file and whatever name a reading gave it (processed, backed up).
        QDir(entrada).removeRecursively();
        QDir().mkpath(entrada);
        const bool mudou = retrato() != antes;
        if (recusado) {
            ++recusados[chave];
            if (mudou)
                guardaFalha(i, chave, conteudo, depois, QStringLiteral("recusado, mas mudou o banco de dados"));
        } else {
            ++aceitos[chave];
            QString motivo;
            if (s.leitor == Leitor::Dbf) {
                const int vivos = fuzz::registrosVivos(conteudo);
                if (vivos != linhasImportadas)
                    motivo = QStringLiteral("aceito, mas a tabela ficou com %1 linha(s) e o arquivo tem %2 registro(s) vivo(s)")
                                 .arg(linhasImportadas)
                                 .arg(vivos);
            } else if (leitorDeRetorno) {
                const QMap<QString, EstadoDoTitulo> titulosDepois = estadoDosTitulos();
                motivo = baixasForaDoArquivo(titulosAntes, titulosDepois, conteudo);
                for (auto t = titulosDepois.cbegin(); t != titulosDepois.cend(); ++t)
                    baixados[chave] += titulosAntes.value(t.key()) != t.value();
            }
            if (!motivo.isEmpty())
                guardaFalha(i, chave, conteudo, depois, motivo);
        }
        if (mudou)
            reabre();
    }
    QFile::remove(emCurso);
    QFile::remove(emCurso + QStringLiteral(".depois"));
    QFile::remove(emCurso + QStringLiteral(".txt"));
    std::printf("entradas: %d (semente %u)\n", entradas, semente);
    QStringList leitores = recusados.keys() + aceitos.keys();
    leitores.removeDuplicates();
    leitores.sort();
    for (const QString& l : std::as_const(leitores))
        std::printf("  %-12s entradas %6d  recusados %6d  aceitos %6d  títulos baixados %6d\n", qPrintable(l),
                    recusados.value(l) + aceitos.value(l), recusados.value(l), aceitos.value(l), baixados.value(l));
    std::printf("entrada mais lenta: %d, %lld ms; pico de memória: %lld MB (entrada %d)\n", entradaMaisLenta,
                static_cast<long long>(maisLenta), static_cast<long long>(picoMb), entradaDoPico);
    std::printf("falhas: %d%s\n", falhas, falhas ? qPrintable(QStringLiteral(" (guardadas em ") + pastaDeFalhas + QLatin1Char(')')) : "");
    db::fechaBanco();
    return falhas == 0 ? 0 : 1;
}
