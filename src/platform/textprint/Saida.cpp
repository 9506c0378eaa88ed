/*
 * Turns a finished job into output and delivers it where its port's setting says. enviaParaSaida
 * resolves the destination, then picks the form: plain text for a file, an ESC/P stream for a
 * device or a print queue, or drawn pages for a graphical printer. Each delivery helper returns
 * false on failure and fills erro when the pointer is given. The overflow message built here is
 * what the closing of a job and the preview use to decide whether printing is allowed.
 */
#include "platform/textprint/Saida.h"

#include "db/Configuracao.h"
#include "platform/textprint/DesenhoDaPagina.h"
#include "platform/textprint/Trabalho.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <algorithm>

namespace matricial {

namespace {

constexpr char ESC = 0x1B;

// Gives one Latin-1 byte per character, after the accents are removed if the job asks for it.
// Characters above 0xFF have no such byte and become '?', so the text keeps its length and later
// letters keep their columns.
QByteArray textoParaBytes(const Trabalho& trabalho, const QString& texto)
{
    const QString t = trabalho.tiraAcentos() ? transliteraParaImpressora(texto) : texto;
    QByteArray bytes = t.toLatin1();
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t.at(i).unicode() > 0xFF)
            bytes[i] = '?';
    return bytes;
}

// Horizontal position of a column in 1/60 inch.
int posicaoDaColuna(int coluna, int cpi) { return ((coluna - 1) * 60 + cpi / 2) / cpi; }

bool gravaArquivo(const QString& caminho, const QByteArray& bytes, QString* erro)
{
    QFile f(caminho);
    // The flush is part of the test because QFile buffers writes, so an error may appear only when
    // the data leaves the buffer.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar em \"%1\": %2").arg(caminho, f.errorString());
        return false;
    }
    return true;
}

bool enviaParaFila(const QString& fila, const QString& titulo, const QByteArray& bytes, QString* erro)
{
    QStringList argumentos;
    // Without -d, lp uses the default queue.
    if (!fila.isEmpty())
        argumentos << QStringLiteral("-d") << fila;
    // Raw mode passes the escape codes to the printer without the queue's filters converting them.
    argumentos << QStringLiteral("-o") << QStringLiteral("raw");
    if (!titulo.isEmpty())
        argumentos << QStringLiteral("-t") << titulo;
    QProcess lp;
    lp.start(QStringLiteral("lp"), argumentos);
    if (!lp.waitForStarted(10000)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível iniciar o programa de impressão (lp): %1").arg(lp.errorString());
        return false;
    }
    lp.write(bytes);
    // Closing the channel gives lp its end of input; without it lp would keep waiting for more
    // data until the timeout.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(60000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        if (erro)
            *erro = QStringLiteral("A impressora recusou o trabalho: %1")
                        .arg(QString::fromLocal8Bit(lp.readAllStandardError()).trimmed());
        return false;
    }
    return true;
}

bool enviaParaImpressoraGrafica(const Trabalho& trabalho, const QString& nome, QString* erro)
{
    const QPrinterInfo info = nome.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(nome);
    if (info.isNull()) {
        if (erro)
            *erro = nome.isEmpty() ? QStringLiteral("Nenhuma impressora instalada.")
                                   : QStringLiteral("Impressora \"%1\" não encontrada.").arg(nome);
        return false;
    }
    QPrinter impressora(info, QPrinter::HighResolution);
    impressora.setDocName(trabalho.titulo());
    impressora.setPageSize(QPageSize(tamanhoDaPaginaEmPolegadas(trabalho.formato()), QPageSize::Inch));
    impressora.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter pintor;
    if (!pintor.begin(&impressora)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível abrir a impressora.");
        return false;
    }
    for (int p = 0; p < trabalho.paginas(); ++p) {
        // The printer starts on its first page, so a new one is requested only between pages.
        if (p > 0)
            impressora.newPage();
        desenhaPagina(pintor, trabalho, p, QRectF(QPointF(0, 0), impressora.pageRect(QPrinter::DevicePixel).size()));
    }
    return pintor.end();
}

}  // namespace

// Splits at the first colon only, so the name may contain colons: "fila:a:b" gives the queue
// "a:b". The type ignores case and surrounding blanks, and an unknown type falls back to the
// queue.
Destino leDestino(const QString& configuracao)
{
    const QString tipo = configuracao.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    const QString nome = configuracao.section(QLatin1Char(':'), 1).trimmed();
    if (tipo == QLatin1String("dispositivo"))
        return {Destino::Tipo::Dispositivo, nome};
    if (tipo == QLatin1String("arquivo"))
        return {Destino::Tipo::Arquivo, nome.isEmpty() ? QStringLiteral("impressao.txt") : nome};
    if (tipo == QLatin1String("grafica"))
        return {Destino::Tipo::Grafica, nome};
    return {Destino::Tipo::Fila, nome};
}

Destino destinoDaPorta(const QString& porta)
{
    // An empty port counts as LPT1, and upper-casing makes "lpt2" read IMPRESSORA_LPT2.
    const QString chave = QStringLiteral("IMPRESSORA_") + (porta.isEmpty() ? QStringLiteral("LPT1") : porta.toUpper());
    return leDestino(db::configuracao(chave, QStringLiteral("fila:")));
}

QByteArray bytesEscP(const Trabalho& trabalho)
{
    const Formato& f = trabalho.formato();
    QByteArray saida;
    saida += ESC;
    saida += '@';  // reset
    // The literals are split because "\x1B0" would be read as one longer hex escape. Spacing is
    // set before the page length, since ESC C counts lines at the spacing in force.
    saida += f.linhasPorPolegada == 8 ? QByteArray("\x1B" "0") : QByteArray("\x1B" "2");
    saida += ESC;
    saida += 'C';
    saida += char(std::clamp(f.linhas, 1, 127));
    // From 15 characters per inch up, the whole job runs condensed. Single texts then skip the SI
    // / DC2 pair, as DC2 would end condensed mode for everything after it.
    const bool baseCondensada = f.caracteresPorPolegada >= 15;
    saida += f.caracteresPorPolegada == 12 ? QByteArray("\x1B" "M") : QByteArray("\x1B" "P");
    if (baseCondensada)
        saida += '\x0F';

    for (const Pagina& pagina : trabalho.todasAsPaginas()) {
        QList<Texto> textos = pagina.textos;
        // The stream only moves down the paper, so texts go out by line, then column. The stable
        // sort keeps the order of texts written at the same place.
        std::stable_sort(textos.begin(), textos.end(), [](const Texto& a, const Texto& b) {
            return a.linha != b.linha ? a.linha < b.linha : a.coluna < b.coluna;
        });
        int linhaAtual = 1;
        for (const Texto& t : textos) {
            if (t.linha < 1 || t.linha > f.linhas || t.coluna < 1)
                continue;
            while (linhaAtual < t.linha) {
                saida += "\r\n";
                ++linhaAtual;
            }
            // The position is rounded to the nearest 1/60 inch and sent low byte first: column 81
            // at 10 per inch is 480, sent as 224 and 1.
            const int posicao = posicaoDaColuna(t.coluna, f.caracteresPorPolegada);
            saida += ESC;
            saida += '$';
            saida += char(posicao % 256);
            saida += char(posicao / 256);
            if (t.negrito)
                saida += "\x1B" "E";
            if (t.condensado && !baseCondensada)
                saida += '\x0F';
            saida += textoParaBytes(trabalho, t.texto);
            if (t.condensado && !baseCondensada)
                saida += '\x12';
            if (t.negrito)
                saida += "\x1B" "F";
        }
        saida += "\r\n\x0C";
    }
    return saida;
}

QByteArray textoSimples(const Trabalho& trabalho)
{
    QString saida;
    // Pages count from 1 for linhasDaPagina, while desenhaPagina counts from 0.
    for (int p = 1; p <= trabalho.paginas(); ++p) {
        QStringList linhas = trabalho.linhasDaPagina(p);
        // Only blank lines at the end are dropped; those between texts stay, so each text keeps
        // its line.
        while (!linhas.isEmpty() && linhas.last().isEmpty())
            linhas.removeLast();
        for (const QString& l : linhas)
            saida += l + QLatin1Char('\n');
        saida += QLatin1Char('\f');
    }
    return saida.toUtf8();
}

bool enviaParaSaida(const Trabalho& trabalho, QString* erro)
{
    const Destino destino = destinoDaPorta(trabalho.porta());
    switch (destino.tipo) {
    case Destino::Tipo::Arquivo:
        return gravaArquivo(destino.nome, textoSimples(trabalho), erro);
    case Destino::Tipo::Dispositivo:
        return gravaArquivo(destino.nome, bytesEscP(trabalho), erro);
    case Destino::Tipo::Grafica:
        return enviaParaImpressoraGrafica(trabalho, destino.nome, erro);
    // The queue leaves the switch to reach the final return, which therefore also ends the
    // function for a type the switch does not list.
    case Destino::Tipo::Fila:
        break;
    }
    return enviaParaFila(destino.nome, trabalho.titulo(), bytesEscP(trabalho), erro);
}

QString avisoDeTransbordo(const Trabalho& trabalho)
{
    if (trabalho.transbordos().isEmpty())
        return {};
    constexpr int kMostrados = 10;
    const QStringList linhas = trabalho.descricaoDosTransbordos();
    QString aviso = QStringLiteral("O relatório \"%1\" escreveu fora da página; estes textos não cabem nela:\n")
                        .arg(trabalho.titulo());
    // Long lists are cut to keep the message readable: 13 texts show 10 and then "... e mais 3."
    aviso += linhas.mid(0, kMostrados).join(QLatin1Char('\n'));
    if (linhas.size() > kMostrados)
        aviso += QStringLiteral("\n... e mais %1.").arg(linhas.size() - kMostrados);
    return aviso;
}

}  // namespace matricial
