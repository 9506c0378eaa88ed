#include "app/ImportacaoDbf.h"

#include "db/Banco.h"
#include "db/UnidadeDeTrabalho.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <shapefil.h>

namespace {

QVariant valorDoCampo(DBFHandle dbf, int linha, int campo, DBFFieldType tipo)
{
    if (DBFIsAttributeNULL(dbf, linha, campo))
        return {};
    const QString texto = QString::fromLatin1(DBFReadStringAttribute(dbf, linha, campo));
    switch (tipo) {
    case FTInteger: return texto.toLongLong();
    case FTDouble: return texto.toDouble();
    case FTDate: {
        const QDate data = QDate::fromString(texto, QStringLiteral("yyyyMMdd"));
        return data.isValid() ? QVariant(data) : QVariant();
    }
    default: return texto;
    }
}

// The table's real name as the database knows it, or empty: the name typed
// in a file never reaches SQL unless it is one of the database's tables.
QString tabelaConhecida(const QString& nome)
{
    for (const QString& tabela : db::ibdb().tables()) {
        if (tabela.compare(nome, Qt::CaseInsensitive) == 0)
            return tabela;
    }
    return {};
}

}  // namespace

bool leDbf(const QString& arquivo, TabelaDbf* tabela, QString* erro)
{
    DBFHandle dbf = DBFOpen(arquivo.toLocal8Bit().constData(), "rb");
    if (!dbf) {
        if (erro)
            *erro = QStringLiteral("Não foi possível abrir o arquivo ") + arquivo;
        return false;
    }
    tabela->campos.clear();
    tabela->linhas.clear();
    const int campos = DBFGetFieldCount(dbf);
    QList<DBFFieldType> tipos;
    for (int i = 0; i < campos; ++i) {
        char nome[XBASE_FLDNAME_LEN_READ + 1] = {};
        int largura = 0;
        int decimais = 0;
        DBFFieldType tipo = DBFGetFieldInfo(dbf, i, nome, &largura, &decimais);
        if (DBFGetNativeFieldType(dbf, i) == 'D')
            tipo = FTDate;
        tipos << tipo;
        tabela->campos << QString::fromLatin1(nome).trimmed().toUpper();
    }
    const int registros = DBFGetRecordCount(dbf);
    for (int r = 0; r < registros; ++r) {
        if (DBFIsRecordDeleted(dbf, r))
            continue;
        QVariantList linha;
        for (int i = 0; i < campos; ++i)
            linha << valorDoCampo(dbf, r, i, tipos[i]);
        tabela->linhas << linha;
    }
    DBFClose(dbf);
    return true;
}

QString tabelaDoArquivo(const QString& nomeDoArquivo)
{
    const QString nome = nomeDoArquivo.trimmed();
    const int ponto = nome.indexOf(QLatin1Char('.'));
    return ponto < 0 ? nome : nome.left(ponto);
}

ResultadoImportacao importaTabela(const QString& tabela, const TabelaDbf& origem)
{
    ResultadoImportacao resultado;
    const QString nome = tabelaConhecida(tabela);
    if (nome.isEmpty()) {
        resultado.erro = QStringLiteral("Erro: Arquivo de destino inexistente.");
        return resultado;
    }
    QSqlDriver* driver = db::ibdb().driver();
    const QString identificador = driver->escapeIdentifier(nome, QSqlDriver::TableName);
    const QSqlRecord colunas = db::ibdb().record(nome);

    // Fields the table has, by position in the file.
    QList<int> posicoes;
    QStringList nomes;
    for (int i = 0; i < origem.campos.size(); ++i) {
        const int coluna = colunas.indexOf(origem.campos[i]);
        if (coluna >= 0) {
            posicoes << i;
            nomes << driver->escapeIdentifier(colunas.fieldName(coluna), QSqlDriver::FieldName);
        }
    }

    db::UnidadeDeTrabalho trabalho;
    QSqlQuery apaga(db::ibdb());
    if (!apaga.exec(QStringLiteral("DELETE FROM ") + identificador)) {
        resultado.erro = QStringLiteral("Erro na Deleção.");
        return resultado;
    }
    resultado.apagou = true;
    if (!nomes.isEmpty()) {
        QStringList marcas;
        for (int i = 0; i < nomes.size(); ++i)
            marcas << QStringLiteral("?");
        QSqlQuery insere(db::ibdb());
        insere.prepare(QStringLiteral("INSERT INTO ") + identificador + QStringLiteral(" (") + nomes.join(QStringLiteral(", "))
                       + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")"));
        for (const QVariantList& linha : origem.linhas) {
            for (int i = 0; i < posicoes.size(); ++i)
                insere.bindValue(i, linha.value(posicoes[i]));
            // A refused row is skipped (the failed statement undoes only
            // itself); the others still go in.
            if (insere.exec())
                ++resultado.gravadas;
            else
                ++resultado.recusadas;
        }
    } else {
        resultado.recusadas = static_cast<int>(origem.linhas.size());
    }
    if (!trabalho.commit()) {
        resultado = ResultadoImportacao{};
        resultado.erro = trabalho.erro();
    }
    return resultado;
}
