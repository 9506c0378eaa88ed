#include "bank/LancadorDeRemessa.h"

#include "db/Configuracao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <shapefil.h>

namespace bank {

QString pastaDaTabelaDeTrabalho()
{
    return db::pastaDoAliasfina();
}

namespace {

// A text in Windows code page 1252, the one the table declares; nullopt at
// the first character that page does not have (its index in *onde).
std::optional<QByteArray> emCp1252(const QString& texto, qsizetype* onde)
{
    // 0x80 to 0x9F of the code page; 0 where it has no character.
    static const char16_t k80a9F[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto.at(i).unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            r.append(char(u));
            continue;
        }
        const char16_t* achado = std::find(std::begin(k80a9F), std::end(k80a9F), u);
        if (achado == std::end(k80a9F)) {
            *onde = i;
            return std::nullopt;
        }
        r.append(char(0x80 + (achado - std::begin(k80a9F))));
    }
    return r;
}

// Writes the table under `caminho` through shapelib, which names the file
// itself: the caller gives a folder of its own.
bool escreveTabela(const QString& caminho, const EscolhasDaRemessa& e, const QList<QByteArray>& mensagens)
{
    DBFHandle dbf = DBFCreateEx(QFile::encodeName(caminho).constData(), "LDID/87");  // Windows ANSI, code page 1252
    if (!dbf)
        return false;
    bool certo = DBFAddField(dbf, "ANO", FTInteger, 6, 0) >= 0 && DBFAddField(dbf, "DIA", FTInteger, 6, 0) >= 0
                 && DBFAddField(dbf, "MES", FTInteger, 6, 0) >= 0 && DBFAddField(dbf, "TIPO", FTString, 1, 0) >= 0
                 && DBFAddField(dbf, "PAR", FTString, 2, 0) >= 0;
    for (int i = 1; certo && i <= 4; ++i)
        certo = DBFAddField(dbf, QStringLiteral("MENSA%1").arg(i).toLatin1().constData(), FTString, 60, 0) >= 0;
    if (certo)
        certo = DBFWriteIntegerAttribute(dbf, 0, 0, e.ano) && DBFWriteIntegerAttribute(dbf, 0, 1, e.dia)
                && DBFWriteIntegerAttribute(dbf, 0, 2, e.mes) && DBFWriteStringAttribute(dbf, 0, 3, e.tipo.toLatin1().constData())
                && DBFWriteStringAttribute(dbf, 0, 4, e.parcela.toLatin1().constData());
    for (int i = 0; certo && i < 4; ++i)
        certo = DBFWriteStringAttribute(dbf, 0, 5 + i, mensagens.value(i).constData());
    DBFClose(dbf);
    return certo;
}

}  // namespace

bool gravaXovdwin(const QString& caminho, const EscolhasDaRemessa& e, QString* erro)
{
    const QString nome = QDir::toNativeSeparators(caminho);
    QList<QByteArray> mensagens;
    for (int i = 0; i < 4; ++i) {
        const QString linha = e.mensagens.value(i).left(60);
        qsizetype onde = 0;
        const std::optional<QByteArray> bytes = emCp1252(linha, &onde);
        if (!bytes) {
            *erro = QStringLiteral("A mensagem %1 tem o caractere \"%2\", que a tabela %3 (página de código 1252) não guarda. "
                                   "Troque-o e execute de novo; a tabela não foi gravada.")
                        .arg(i + 1)
                        .arg(linha.at(onde))
                        .arg(nome);
            return false;
        }
        mensagens.append(*bytes);
    }
    // Built in a folder of its own beside the table and then put in its
    // place whole, under the name asked for: a failure leaves the table that
    // was there as it was.
    const QFileInfo destino(caminho);
    QTemporaryDir pasta(destino.absoluteDir().filePath(QStringLiteral("XOVDWIN-XXXXXX")));
    const bool escrita = pasta.isValid() && escreveTabela(pasta.filePath(QStringLiteral("tabela")), e, mensagens);
    // shapelib gives the file its own extension.
    QFile tabela(pasta.filePath(QStringLiteral("tabela.dbf")));
    if (!tabela.exists())
        tabela.setFileName(pasta.filePath(QStringLiteral("tabela.DBF")));
    QSaveFile saida(caminho);
    const bool certo = escrita && tabela.open(QIODevice::ReadOnly) && saida.open(QIODevice::WriteOnly)
                       && saida.write(tabela.readAll()) == tabela.size() && saida.commit();
    if (!certo)
        *erro = QStringLiteral("Não foi possível gravar %1.").arg(nome)
              + (saida.error() == QFileDevice::NoError ? QString() : QStringLiteral("\n") + saida.errorString());
    return certo;
}

bool iniciaLote(bool agrupar, QString* erro)
{
    const QString programa = QDir::current().absoluteFilePath(agrupar ? QStringLiteral("reme.BAT") : QStringLiteral("reme1.BAT"));
    if (!QFileInfo::exists(programa)) {
        *erro = QStringLiteral("O programa %1 não foi encontrado.").arg(QDir::toNativeSeparators(programa));
        return false;
    }
    if (!QProcess::startDetached(programa, {}, QDir::currentPath())) {
        *erro = QStringLiteral("Não foi possível iniciar %1.").arg(QDir::toNativeSeparators(programa));
        return false;
    }
    return true;
}

}  // namespace bank
