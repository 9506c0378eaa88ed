/*
 * Turns payment records into semicolon-separated text: each record's columns become fields in a
 * fixed order, and the collected lines replace the target file only once all are written.
 */
#include "billing/ExportacaoDePagamentos.h"

#include "platform/ui/Formatos.h"

#include <QDir>
#include <QSaveFile>
#include <QVariant>

namespace billing {

QString campoDePagamentos(const QVariant& v)
{
    // Tested before the types: a null of type double would otherwise come out as 0, not as an
    // empty field.
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return ui::dataBR(v.toDate());
    // Up to 15 significant digits, no trailing zeros: 1234.50 gives 1234,5 and 0.1 + 0.2 gives
    // 0,3.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    return v.toString();
}

bool gravaArquivoDePagamentos(const QString& caminho, const QByteArray& cabecalho, const QList<QStringList>& linhas,
                              QString* erro)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível criar o arquivo ") + arquivo.fileName();
        return false;
    }
    arquivo.write(cabecalho + "\r\n");
    for (const QStringList& campos : linhas)
        arquivo.write(campos.join(QLatin1Char(';')).toLatin1() + "\r\n");
    // QSaveFile remembers a failed write, so commit() also reports errors from the writes above,
    // and a file already at the path then stays unchanged.
    if (!arquivo.commit()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o arquivo ") + arquivo.fileName();
        return false;
    }
    return true;
}

bool exportaPagamentos(const QList<QSqlRecord>& linhas, int modelo, const QString& pasta, QString* erro)
{
    QList<QStringList> campos;
    for (const QSqlRecord& r : linhas) {
        QStringList c;
        // The order must match the heading's 13 labels below; a column the record lacks yields an
        // empty field.
        for (const char* coluna : {"CARNUMMAT", "RESNOMPAI", "RESNOMMAE", "ALUNOMALU", "CARTIPPAG", "CARTIPBAI", "CARDATVEN",
                                   "CARDATPAG", "CLAVALIND", "CARVALCAR", "CARVALPAG", "CARPERDES", "CARNUMPAR"})
            c << campoDePagamentos(r.value(QString::fromLatin1(coluna)));
        campos << c;
    }
    return gravaArquivoDePagamentos(
        QDir(pasta).filePath(modelo == 2 ? QStringLiteral("relcarpag2.txt") : QStringLiteral("relcarpag.txt")),
        "RGM ; NOME DO pai ; nome da mae ; nome do aluno ; Tipo de pagto ; tipo de baixa ;data de vecto ; "
        "data de pagto ; valor do bruto ; valor do carne ; valor pago ; desconto ; parcela ",
        campos, erro);
}

}  // namespace billing
