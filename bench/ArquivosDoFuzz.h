#pragma once
// The files of the file readers' fuzzer: the mutations it applies to its
// seeds (bytes, lines and the structure of the dBASE header, each drawn
// from one seed so that a run repeats), a file that changes while it is
// read, and the live records a dBASE file holds by its own bytes.

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace fuzz {

class Mutador {
public:
    explicit Mutador(quint32 semente) : gerador_(semente) {}
    int ate(int n) { return n <= 0 ? 0 : int(gerador_.bounded(n)); }

    // A dBASE header that lies about its structure while the numbers still
    // agree with one another where a simple check looks: the header length
    // against its field descriptors, the count, the record length, the
    // descriptors themselves.
    QByteArray mudaCabecalhoDbf(QByteArray a)
    {
        const auto le16 = [&](int at) { return int(static_cast<unsigned char>(a[at])) | (int(static_cast<unsigned char>(a[at + 1])) << 8); };
        const auto poe16 = [&](int at, int v) {
            a[at] = char(v & 0xff);
            a[at + 1] = char((v >> 8) & 0xff);
        };
        const auto poe32 = [&](int at, qint64 v) {
            for (int i = 0; i < 4; ++i)
                a[at + i] = char((v >> (8 * i)) & 0xff);
        };
        if (a.size() < 64)
            return a;
        const int cabecalho = le16(8), registro = qMax(1, le16(10));
        const qint64 registros = qMax<qint64>(0, (a.size() - cabecalho) / registro);
        // The descriptors the header says, as far as the bytes go (an input
        // mutated before may declare a header longer than itself).
        const int campos = qMax(1, int(qMin<qint64>((cabecalho - 33) / 32, (a.size() - 33) / 32)));
        switch (ate(9)) {
        case 0:  // the whole file declared as header, no record
            poe16(8, int(qMin<qint64>(0xffff, a.size() - ate(2))));
            poe32(4, 0);
            return a;
        case 1: {  // the first records hidden in the header, the count less them
            const int k = 1 + ate(int(qMax<qint64>(1, registros)));
            poe16(8, int(qMin<qint64>(0xffff, cabecalho + qint64(k) * registro)));
            poe32(4, qMax<qint64>(0, registros - k));
            return a;
        }
        case 2:  // the header one descriptor longer or shorter, nothing else
            poe16(8, cabecalho + (ate(2) ? 32 : -32));
            return a;
        case 3:  // the end mark gone, or one descriptor early
            if (ate(2))
                a[std::clamp<qsizetype>(cabecalho - 1, 0, a.size() - 1)] = char(ate(2) ? ' ' : 0);
            else
                a[32 + 32 * ate(campos)] = '\r';
            return a;
        case 4: {  // a descriptor dropped: the header and record lengths follow it
            const int k = ate(campos);
            const int largura = static_cast<unsigned char>(a[32 + 32 * k + 16]);
            a.remove(32 + 32 * k, 32);
            poe16(8, cabecalho - 32);
            if (ate(2))
                poe16(10, registro - largura);
            return a;
        }
        case 5: {  // a descriptor repeated: the header and record lengths follow it
            const int k = ate(campos);
            const int largura = static_cast<unsigned char>(a[32 + 32 * k + 16]);
            a.insert(32 + 32 * k, a.mid(32 + 32 * k, 32));
            poe16(8, cabecalho + 32);
            if (ate(2))
                poe16(10, registro + largura);
            return a;
        }
        case 6: {  // a field's width changed, the record length with it
            const int k = ate(campos);
            const int d = ate(2) ? 1 : -1;
            a[32 + 32 * k + 16] = char(static_cast<unsigned char>(a[32 + 32 * k + 16]) + d);
            poe16(10, registro + d);
            if (ate(2))
                poe32(4, (a.size() - cabecalho) / qMax(1, registro + d));
            return a;
        }
        case 7:  // a field's type or name
            if (ate(2))
                a[32 + 32 * ate(campos) + 11] = "CNDLMFXI0 \0"[ate(11)];
            else
                a[32 + 32 * ate(campos) + ate(11)] = char(ate(2) ? 0 : ' ' + ate(96));
            return a;
        default: {  // the record length and the count agreeing with the size, not with the fields
            const int outro = registro * (2 + ate(3));
            poe16(10, outro);
            poe32(4, (a.size() - cabecalho) / outro);
            return a;
        }
        }
    }

    // What another program may write over a return while it is read: a
    // paid line's payment date made another (or blank), a line dropped or
    // repeated, a line of another title, or any mutation.
    QByteArray mudaNaSegundaLeitura(const QByteArray& a)
    {
        QList<QByteArray> linhas = a.split('\n');
        if (linhas.size() < 3)
            return muda(a);
        const int i = 1 + ate(int(linhas.size()) - 2);  // neither the header nor what follows the last line end
        switch (ate(5)) {
        case 0:
            for (const int coluna : {110, 295})
                if (linhas[i].size() > coluna + 6)
                    linhas[i].replace(coluna, 6, QList<QByteArray>{"311299", "      ", "010100", "150327"}[ate(4)]);
            return linhas.join('\n');
        case 1:
            linhas.removeAt(i);
            return linhas.join('\n');
        case 2:
            linhas.insert(i, linhas[i]);
            return linhas.join('\n');
        case 3:
            linhas[i] = linhas[1 + ate(int(linhas.size()) - 2)];
            return linhas.join('\n');
        default:
            return muda(a);
        }
    }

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

// A file another program rewrites while it is read: its first reading
// gives `antes`; once sought back to its start after that, `depois`.
class ArquivoQueMuda : public QIODevice {
public:
    ArquivoQueMuda(QByteArray antes, QByteArray depois) : antes_(std::move(antes)), depois_(std::move(depois))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool seek(qint64 posicao) override
    {
        if (posicao == 0 && lido_)
            trocou_ = true;
        posicao_ = posicao;
        return QIODevice::seek(posicao);
    }
    qint64 size() const override { return atual().size(); }

protected:
    qint64 readData(char* dados, qint64 maximo) override
    {
        const QByteArray& conteudo = atual();
        const qint64 quantos = qBound<qint64>(0, conteudo.size() - posicao_, maximo);
        std::copy_n(conteudo.constData() + posicao_, quantos, dados);
        posicao_ += quantos;
        lido_ = lido_ || quantos > 0;
        return quantos;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray& atual() const { return trocou_ ? depois_ : antes_; }
    QByteArray antes_, depois_;
    qint64 posicao_ = 0;
    bool lido_ = false, trocou_ = false;
};

// The live records a dBASE file holds by its own bytes: the field
// descriptors end at the first 0x0D found where a descriptor would start;
// the records follow, each as long as the fields' widths and the deletion
// mark, those marked "*" deleted. -1 when the bytes hold no such header.
inline int registrosVivos(const QByteArray& a)
{
    int n = 0;
    while (32 + 32 * qsizetype(n) < a.size() && a.at(32 + 32 * n) != '\r')
        ++n;
    if (32 + 32 * qsizetype(n) >= a.size() || n == 0)
        return -1;
    qsizetype largura = 1;
    for (int k = 0; k < n; ++k)
        largura += static_cast<unsigned char>(a.at(32 + 32 * k + 16));
    int vivos = 0;
    for (qsizetype p = 32 + 32 * qsizetype(n) + 1; p + largura <= a.size(); p += largura)
        vivos += a.at(p) != '*';
    return vivos;
}

}  // namespace fuzz
