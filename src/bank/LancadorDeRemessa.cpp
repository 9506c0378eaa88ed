#include "bank/LancadorDeRemessa.h"

#include "db/Configuracao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <shapefil.h>

namespace bank {

QString pastaDaTabelaDeTrabalho()
{
    return QDir::current().absoluteFilePath(db::configuracao(QStringLiteral("PASTA_ALIASFINA"), QStringLiteral(".")));
}

bool gravaXovdwin(const QString& caminho, const EscolhasDaRemessa& e, QString* erro)
{
    QFile::remove(caminho);
    DBFHandle dbf = DBFCreateEx(QFile::encodeName(caminho).constData(), "LDID/87");  // Windows ANSI, Latin-1 text
    if (!dbf) {
        *erro = QStringLiteral("Não foi possível criar %1.").arg(QDir::toNativeSeparators(caminho));
        return false;
    }
    bool certo = DBFAddField(dbf, "ANO", FTInteger, 6, 0) >= 0 && DBFAddField(dbf, "DIA", FTInteger, 6, 0) >= 0
                 && DBFAddField(dbf, "MES", FTInteger, 6, 0) >= 0 && DBFAddField(dbf, "TIPO", FTString, 1, 0) >= 0
                 && DBFAddField(dbf, "PAR", FTString, 2, 0) >= 0;
    for (int i = 1; certo && i <= 4; ++i)
        certo = DBFAddField(dbf, QStringLiteral("MENSA%1").arg(i).toLatin1().constData(), FTString, 60, 0) >= 0;
    const auto texto = [](const QString& t) { return t.toLatin1(); };
    if (certo)
        certo = DBFWriteIntegerAttribute(dbf, 0, 0, e.ano) && DBFWriteIntegerAttribute(dbf, 0, 1, e.dia)
                && DBFWriteIntegerAttribute(dbf, 0, 2, e.mes) && DBFWriteStringAttribute(dbf, 0, 3, texto(e.tipo).constData())
                && DBFWriteStringAttribute(dbf, 0, 4, texto(e.parcela).constData());
    for (int i = 0; certo && i < 4; ++i)
        certo = DBFWriteStringAttribute(dbf, 0, 5 + i, texto(e.mensagens.value(i).left(60)).constData());
    DBFClose(dbf);
    if (!certo) {
        QFile::remove(caminho);
        *erro = QStringLiteral("Não foi possível gravar %1.").arg(QDir::toNativeSeparators(caminho));
    }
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
