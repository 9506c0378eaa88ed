#pragma once
#include <QByteArray>
#include <QDate>
#include <QIODevice>
#include <QString>

// Small CNAB 400 return files for the tests: each record 400 columns, CR LF.
struct DetalheDeTeste {
    QString nossoNumero;
    QString ocorrencia = QStringLiteral("06");
    QString pagamento = QStringLiteral("150326");  // ddmmyy
    QString valor = QStringLiteral("0000000085000");
    QString multa = QStringLiteral("0000000001250");
    QString credito = QStringLiteral("160326");
    QString liquido = QStringLiteral("0000000083750");  // Banco do Brasil only
    QChar tipo = QLatin1Char('1');                      // the record type, column 1
    // Bradesco 21-37, the agreement the slip was registered under: zero,
    // wallet (3), agency (5), account (7) and its digit; blank when empty.
    QString empresa = {};
    // Itaú 18-29, the account the slip was registered under: agency (4),
    // "00", account (5) and its digit; blank when empty.
    QString contaItau = {};
};

class ArquivoDeRetornoDeTeste {
public:
    // banco "341" (nosso número at 86), "237" (at 71) or "001" (at 63, credit
    // date at 176, net amount at 306); the header may carry another bank.
    explicit ArquivoDeRetornoDeTeste(const QString& bancoDoLeiaute, const QString& bancoDoHeader = {});
    ArquivoDeRetornoDeTeste& detalhe(const DetalheDeTeste& d);
    ArquivoDeRetornoDeTeste& linha(const QString& texto);  // a raw line as it stands
    // The header's columns 27-46 (Bradesco: the code of the company).
    ArquivoDeRetornoDeTeste& empresaDoHeader(const QString& codigo);
    QByteArray semTrailler() const;
    QByteArray conteudo() const;

    static QString registro(QChar tipo, int sequencia);
    static void poe(QString& linha, int de, const QString& valor);

private:
    QString banco_;
    QByteArray linhas_;
    int sequencia_ = 1;
};

// A file another program rewrites while it is read: its first reading gives
// `antes`; once sought back to its start after that, `depois`.
class ArquivoQueMuda : public QIODevice {
public:
    ArquivoQueMuda(QByteArray antes, QByteArray depois);
    bool seek(qint64 posicao) override;
    qint64 size() const override { return atual().size(); }
    // The content was read again after it changed.
    bool releu() const { return trocou_; }

protected:
    qint64 readData(char* dados, qint64 maximo) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray& atual() const { return trocou_ ? depois_ : antes_; }
    QByteArray antes_, depois_;
    qint64 posicao_ = 0;
    bool lido_ = false, trocou_ = false;
};
