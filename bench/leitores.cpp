// Mutated files through every reader of files from outside, each through
// the function its window calls, on a copy of the demo school: the bank
// return readers (Itaú, Bradesco, Banco do Brasil, Unibanco, Real, in the
// editions whose numbers they read differently, and the boleto component's
// for each of its banks, through the settlement, the generation form's
// settlement and the return list), the nosso-número restoration, the dBASE
// import, the automatic settlements list, caminho.txt and morvaline.conf. After every
// refused file the titles, the unmatched payments and the units are
// compared with what they were before: a refused file that changed them is
// reported. Build it with -fsanitize=address,undefined to have the
// sanitizers watch the same run.
//
//   leitores PASTA_DA_DEMO ENTRADAS [SEMENTE]
//
// PASTA_DA_DEMO is a folder made by `morvaline-db demo PASTA/escola.fdb`;
// it is copied, never changed. Prints the count of inputs, of refused and
// accepted files, and of refused files that changed the database; exits 1
// when there is any.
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

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdio>
#include <functional>
#include <shapefil.h>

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

class Mutador {
public:
    explicit Mutador(quint32 semente) : gerador_(semente) {}
    int ate(int n) { return n <= 0 ? 0 : int(gerador_.bounded(n)); }

    QByteArray muda(QByteArray a)
    {
        const int vezes = 1 + ate(4);
        for (int i = 0; i < vezes; ++i)
            a = umaMudanca(a);
        return a;
    }

private:
    QByteArray umaMudanca(QByteArray a)
    {
        const int n = int(a.size());
        switch (ate(14)) {
        case 0:  // bit flips
            for (int i = 0, k = 1 + ate(8); i < k && n > 0; ++i)
                a[ate(n)] = char(a[ate(n)] ^ (1 << ate(8)));
            return a;
        case 1:  // a byte of any value
            if (n > 0)
                a[ate(n)] = char(ate(256));
            return a;
        case 2:  // cut short
            return a.left(ate(n + 1));
        case 3:  // no line ends
            return QByteArray(a).replace("\r\n", "").replace('\n', "");
        case 4:  // CR only
            return QByteArray(a).replace("\r\n", "\r").replace('\n', '\r');
        case 5:  // NUL bytes
            for (int i = 0, k = 1 + ate(4); i < k && n > 0; ++i)
                a[ate(n)] = '\0';
            return a;
        case 6: {  // a run of digits becomes huge
            const int de = ate(n);
            for (int i = de; i < n && i < de + 20; ++i)
                if (a[i] >= '0' && a[i] <= '9')
                    a[i] = '9';
            return a;
        }
        case 7: {  // one column of a line: a digit, a letter, a blank
            const QList<QByteArray> linhas = a.split('\n');
            if (linhas.isEmpty())
                return a;
            QList<QByteArray> novas = linhas;
            QByteArray& l = novas[ate(int(novas.size()))];
            if (!l.isEmpty())
                l[ate(int(l.size()))] = "0159 AZX\x1a"[ate(9)];
            return novas.join('\n');
        }
        case 8: {  // a line repeated or dropped
            QList<QByteArray> linhas = a.split('\n');
            if (linhas.size() < 2)
                return a;
            const int i = ate(int(linhas.size()));
            if (ate(2))
                linhas.insert(i, linhas[ate(int(linhas.size()))]);
            else
                linhas.removeAt(i);
            return linhas.join('\n');
        }
        case 9:  // a long line
            return a.insert(ate(n + 1), QByteArray((1 << 10) * (1 + ate(1024)), char('0' + ate(10))));
        case 10: {  // a record type changed
            QList<QByteArray> linhas = a.split('\n');
            QByteArray& l = linhas[ate(int(linhas.size()))];
            if (!l.isEmpty())
                l[0] = "0123456789"[ate(10)];
            return linhas.join('\n');
        }
        case 11: {  // lying header numbers (dBASE: the count, lengths)
            if (n >= 12) {
                const int at = QList<int>{4, 5, 6, 7, 8, 9, 10, 11}[ate(8)];
                a[at] = char(ate(2) ? 0 : ate(256));
            }
            return a;
        }
        case 12:  // bytes appended
            return a + QByteArray(1 + ate(64), char(ate(256)));
        default: {  // a date column made another day
            QList<QByteArray> linhas = a.split('\n');
            QByteArray& l = linhas[ate(int(linhas.size()))];
            const int coluna = QList<int>{110, 172, 175, 146, 295}[ate(5)];
            if (l.size() > coluna + 6)
                l.replace(coluna, 6, QList<QByteArray>{"311299", "000000", "310226", "290225", "999999", "150326"}[ate(6)]);
            return linhas.join('\n');
        }
        }
    }
    QRandomGenerator gerador_;
};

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
             << Semente{Leitor::BancoDoBrasil, retornoSintetico(Leitor::BancoDoBrasil, titulos)}
             << Semente{Leitor::Boleto, retornoSintetico(Leitor::BancoDoBrasil, titulos), QStringLiteral("001")}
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
    Mutador mutador(semente);
    QMap<QString, int> recusados, aceitos;
    int mudaram = 0;
    const QString entrada = QDir(pasta).filePath(QStringLiteral("entrada"));
    QDir().mkpath(entrada);
    for (int i = 0; i < entradas; ++i) {
        const Semente& s = sementes[mutador.ate(int(sementes.size()))];
        const QByteArray conteudo = mutador.ate(20) == 0 ? s.conteudo : mutador.muda(s.conteudo);
        const QString nome = s.leitor == Leitor::Dbf ? QStringLiteral("XOVDCAR.DBF") : QStringLiteral("ARQ%1.RET").arg(i);
        const QString caminho = QDir(entrada).filePath(nome);
        {
            QFile f(caminho);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(conteudo);
        }
        const QByteArray antes = retrato();
        bool recusado = true;
        // The editions whose readers take the Itaú number apart in their own way.
        contexto.tipoEscola = mutador.ate(2) ? 3 : 10;
        switch (s.leitor) {
        case Leitor::Itau:
        case Leitor::Bradesco:
        case Leitor::BancoDoBrasil: {
            const auto b = s.leitor == Leitor::Itau       ? cnab::BancoDoRetorno::Itau
                         : s.leitor == Leitor::Bradesco   ? cnab::BancoDoRetorno::Bradesco
                                                          : cnab::BancoDoRetorno::BancoDoBrasil;
            recusado = !bank::processaArquivoDeRetorno(caminho, b, contexto).gravado;
            break;
        }
        case Leitor::Unibanco:
        case Leitor::Real:
            recusado = !bank::processaArquivoUnibancoReal(
                            caminho, s.leitor == Leitor::Unibanco ? bank::BancoUnibancoReal::Unibanco : bank::BancoUnibancoReal::Real,
                            contexto)
                            .gravado;
            break;
        case Leitor::Boleto: {
            // The windows that read a return through the component: the
            // settlement, the generation form's settlement, the list.
            boleto::TContaCorrente conta;
            conta.Banco = s.banco;
            boleto::LeitorDeOcorrencias ocorrencias(conta, caminho, ano.toInt());
            if (!ocorrencias.certo())
                break;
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
        // The file and whatever name a reading gave it (processed, backed up).
        QDir(entrada).removeRecursively();
        QDir().mkpath(entrada);
        const QString chave = QString::fromLatin1(nomeDo(s.leitor)) + (s.banco.isEmpty() ? QString() : QLatin1Char('-') + s.banco);
        const bool mudou = retrato() != antes;
        if (recusado) {
            ++recusados[chave];
            if (mudou) {
                ++mudaram;
                std::fprintf(stderr, "recusado mas mudou: %s entrada %d\n", nomeDo(s.leitor), i);
            }
        } else {
            ++aceitos[chave];
        }
        if (mudou)
            reabre();
    }
    std::printf("entradas: %d (semente %u)\n", entradas, semente);
    QStringList leitores = recusados.keys() + aceitos.keys();
    leitores.removeDuplicates();
    leitores.sort();
    for (const QString& l : std::as_const(leitores))
        std::printf("  %-12s entradas %6d  recusados %6d  aceitos %6d\n", qPrintable(l), recusados.value(l) + aceitos.value(l),
                    recusados.value(l), aceitos.value(l));
    std::printf("recusados que mudaram o banco: %d\n", mudaram);
    db::fechaBanco();
    return mudaram == 0 ? 0 : 1;
}
