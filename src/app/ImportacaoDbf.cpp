#include "app/ImportacaoDbf.h"

#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/UnidadeDeTrabalho.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <shapefil.h>

namespace {

// The DBF library builds the name it opens from the one it is given (it
// swaps the extension for ".dbf" and looks for a code-page file beside it).
// These hooks make it open the chosen file itself and nothing else, and keep
// its complaints instead of printing them.
thread_local QByteArray arquivoEscolhido;
thread_local QString queixaDaBiblioteca;

SAFile abreSoOEscolhido(const char* nome, const char* modo)
{
    const QByteArray pedido(nome);
    if (!pedido.toLower().endsWith(".dbf"))
        return nullptr;
    return reinterpret_cast<SAFile>(std::fopen(arquivoEscolhido.constData(), modo));
}

void guardaQueixa(const char* mensagem) { queixaDaBiblioteca = QString::fromLocal8Bit(mensagem); }

DBFHandle abreDbf(const QString& arquivo)
{
    SAHooks ganchos;
    SASetupDefaultHooks(&ganchos);
    ganchos.FOpen = abreSoOEscolhido;
    ganchos.Error = guardaQueixa;
    arquivoEscolhido = QFile::encodeName(arquivo);
    queixaDaBiblioteca.clear();
    // The name handed over only has to end in ".dbf" for the hook to answer.
    return DBFOpenLL("escolhido.dbf", "rb", &ganchos);
}

// The field descriptors' count the header's own bytes spell: the header is
// 32 bytes, one descriptor of 32 bytes a field, the end mark 0x0D and
// nothing more, every descriptor a name and a field type of dBASE. Its
// declared length must be exactly that: a length past the descriptors would
// hide records inside the header (a file of records declared as header
// with no record would read as an empty table, and the import would empty
// the table). Empty when the header is whole; *lido then holds its bytes.
QString problemaDaEstrutura(const QString& arquivo, QByteArray* lido)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Não foi possível ler o cabeçalho do arquivo: ") + f.errorString();
    const QByteArray inicio = f.read(32);
    if (inicio.size() < 32)
        return QStringLiteral("O arquivo está incompleto: não tem nem o cabeçalho de um arquivo dBASE.");
    const auto byte = [](const QByteArray& a, qsizetype i) { return int(static_cast<unsigned char>(a.at(i))); };
    const int declarado = byte(inicio, 8) | (byte(inicio, 9) << 8);
    const QByteArray cabecalho = inicio + f.read(qMax(0, declarado - 32));
    if (declarado < 33 || cabecalho.size() < declarado)
        return QStringLiteral("O arquivo está incompleto ou corrompido: o cabeçalho declara %1 bytes e o arquivo não os tem.")
            .arg(declarado);
    int n = 0;
    while (32 + 32 * n < declarado && cabecalho.at(32 + 32 * n) != '\x0d')
        ++n;
    if (32 + 32 * n >= declarado)
        return QStringLiteral("O cabeçalho do arquivo está corrompido: a marca do fim dos campos (0x0D) não está onde o "
                              "cabeçalho de %1 bytes termina.")
            .arg(declarado);
    const int esperado = 32 + 32 * n + 1;
    if (declarado != esperado)
        return QStringLiteral("O cabeçalho do arquivo está corrompido: declara %1 bytes de cabeçalho, mas os seus %2 campo(s) "
                              "ocupam %3 (32 bytes, 32 por campo e a marca do fim).")
            .arg(declarado)
            .arg(n)
            .arg(esperado);
    static const QByteArray kTipos = QByteArrayLiteral("CNFDLM");
    for (int i = 0; i < n; ++i) {
        const QByteArray descritor = cabecalho.mid(32 + 32 * i, 32);
        const QByteArray nome = descritor.left(11);
        const qsizetype fimDoNome = nome.indexOf('\0');
        const QByteArray texto = fimDoNome < 0 ? nome : nome.left(fimDoNome);
        bool nomeCerto = !texto.trimmed().isEmpty();
        for (const char c : texto)
            nomeCerto = nomeCerto && static_cast<unsigned char>(c) > ' ';
        if (!nomeCerto || !kTipos.contains(descritor.at(11)))
            return QStringLiteral("O cabeçalho do arquivo está corrompido: o campo %1 não tem um nome e um tipo de campo "
                                  "do dBASE.")
                .arg(i + 1);
    }
    *lido = cabecalho;
    return {};
}

// Checks the header against the file before anything is read: the record
// length must be the fields' widths and the deletion mark, and the file
// must hold exactly the records the header declares (and the end-of-file
// mark 0x1A the writers add, or not). A count or length the file cannot
// hold would make phantom rows (and, with a large count, exhaust the
// memory); a file holding more records than it declares would lose the
// rest, and the table would be replaced by part of the file, or emptied.
QString problemaDoCabecalho(DBFHandle dbf, const QString& arquivo, qint64 tamanhoDoArquivo)
{
    if (dbf->nFields < 1)
        return QStringLiteral("O arquivo não tem campos.");
    QByteArray cabecalho;
    if (const QString estrutura = problemaDaEstrutura(arquivo, &cabecalho); !estrutura.isEmpty())
        return estrutura;
    // The header checked is the one the library read (its numbers and its
    // field descriptors, kept after the first 32 bytes): a file rewritten
    // between the two readings is not read as the one checked.
    const auto numero = [&](int de, int bytes) {
        qint64 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(cabecalho.at(de + i));
        return v;
    };
    if (dbf->nHeaderLength != cabecalho.size() || quint32(dbf->nRecords) != quint32(numero(4, 4)) || dbf->nRecordLength != numero(8 + 2, 2)
        || dbf->nFields != (cabecalho.size() - 33) / 32
        || std::memcmp(dbf->pszHeader, cabecalho.constData() + 32, size_t(cabecalho.size() - 32)) != 0)
        return QStringLiteral("O arquivo mudou enquanto era lido: o cabeçalho lido não é o conferido.");
    qint64 larguras = 1;  // the deletion mark
    for (int i = 0; i < dbf->nFields; ++i) {
        if (dbf->panFieldSize[i] < 1 || dbf->panFieldOffset[i] + dbf->panFieldSize[i] > dbf->nRecordLength)
            return QStringLiteral("O cabeçalho do arquivo está corrompido: o campo %1 não cabe no registro.").arg(i + 1);
        larguras += dbf->panFieldSize[i];
    }
    const qint64 registros = dbf->nRecords;
    const qint64 necessario = qint64(dbf->nHeaderLength) + registros * qint64(dbf->nRecordLength);
    if (registros < 0 || necessario > tamanhoDoArquivo)
        return QStringLiteral("O arquivo está incompleto ou corrompido: o cabeçalho declara %1 registro(s) de %2 bytes, "
                              "mas o arquivo tem só %3 bytes.")
            .arg(registros)
            .arg(dbf->nRecordLength)
            .arg(tamanhoDoArquivo);
    if (larguras != dbf->nRecordLength)
        return QStringLiteral("O cabeçalho do arquivo está corrompido: declara registros de %1 bytes, mas os campos somam %2 "
                              "(com a marca de registro apagado).")
            .arg(dbf->nRecordLength)
            .arg(larguras);
    bool soAMarcaDoFim = false;
    if (tamanhoDoArquivo == necessario + 1) {
        QFile f(arquivo);
        char marca = 0;
        soAMarcaDoFim = f.open(QIODevice::ReadOnly) && f.seek(necessario) && f.getChar(&marca) && marca == '\x1a';
    }
    if (tamanhoDoArquivo != necessario && !soAMarcaDoFim)
        return QStringLiteral("O arquivo está corrompido: o cabeçalho declara %1 registro(s) de %2 bytes (%3 bytes com o "
                              "cabeçalho), mas o arquivo tem %4 bytes; ele guarda registros que o cabeçalho não conta.")
            .arg(registros)
            .arg(dbf->nRecordLength)
            .arg(necessario)
            .arg(tamanhoDoArquivo);
    return {};
}

// One field of the current record; false with erro set when the value
// cannot be taken as it is.
bool valorDoCampo(DBFHandle dbf, int linha, int campo, DBFFieldType tipo, const QString& nome, QVariant* valor,
                  QString* erro)
{
    const char* bruto = DBFReadStringAttribute(dbf, linha, campo);
    if (!bruto) {
        *erro = QStringLiteral("O registro %1 não pôde ser lido.").arg(linha + 1);
        return false;
    }
    if (DBFIsAttributeNULL(dbf, linha, campo)) {
        *valor = QVariant();
        return true;
    }
    const QString texto = QString::fromLatin1(bruto);
    bool ok = true;
    switch (tipo) {
    case FTInteger:
        *valor = texto.trimmed().toLongLong(&ok);
        break;
    case FTDouble: {
        const double numero = texto.trimmed().toDouble(&ok);
        ok = ok && std::isfinite(numero);
        *valor = numero;
        break;
    }
    case FTDate: {
        // A blank date is no date; any other text must be a real day, or
        // the row would go in without the date the file holds.
        const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("yyyyMMdd"));
        if (!texto.trimmed().isEmpty() && !data.isValid()) {
            *erro = QStringLiteral("O registro %1 tem uma data inválida no campo %2: \"%3\".")
                        .arg(linha + 1)
                        .arg(nome, texto.trimmed());
            return false;
        }
        *valor = data.isValid() ? QVariant(data) : QVariant();
        break;
    }
    default:
        *valor = texto;
    }
    if (!ok)
        *erro = QStringLiteral("O registro %1 tem um número inválido no campo %2: \"%3\".")
                    .arg(linha + 1)
                    .arg(nome, texto.trimmed());
    return ok;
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
    tabela->campos.clear();
    tabela->linhas.clear();
    const QFileInfo info(arquivo);
    DBFHandle dbf = info.isFile() ? abreDbf(arquivo) : nullptr;
    if (!dbf) {
        if (erro) {
            *erro = QStringLiteral("Não foi possível abrir o arquivo ") + arquivo;
            if (!queixaDaBiblioteca.isEmpty())
                *erro += QStringLiteral(": ") + queixaDaBiblioteca;
        }
        return false;
    }
    QString problema = problemaDoCabecalho(dbf, arquivo, info.size());
    QStringList campos;
    QList<DBFFieldType> tipos;
    for (int i = 0; problema.isEmpty() && i < dbf->nFields; ++i) {
        char nome[XBASE_FLDNAME_LEN_READ + 1] = {};
        int largura = 0;
        int decimais = 0;
        DBFFieldType tipo = DBFGetFieldInfo(dbf, i, nome, &largura, &decimais);
        if (DBFGetNativeFieldType(dbf, i) == 'D')
            tipo = FTDate;
        tipos << tipo;
        campos << QString::fromLatin1(nome).trimmed().toUpper();
    }
    QList<QVariantList> linhas;
    for (int r = 0; problema.isEmpty() && r < dbf->nRecords; ++r) {
        // A record that cannot be loaded does not count as deleted: its
        // fields then say it cannot be read.
        if (DBFIsRecordDeleted(dbf, r))
            continue;
        QVariantList linha;
        for (int i = 0; problema.isEmpty() && i < dbf->nFields; ++i) {
            QVariant valor;
            if (valorDoCampo(dbf, r, i, tipos[i], campos[i], &valor, &problema))
                linha << valor;
        }
        if (problema.isEmpty())
            linhas << linha;
    }
    DBFClose(dbf);
    if (!problema.isEmpty()) {
        if (erro)
            *erro = problema;
        return false;
    }
    tabela->campos = campos;
    tabela->linhas = linhas;
    return true;
}

QString tabelaDoArquivo(const QString& nomeDoArquivo)
{
    const QString nome = nomeDoArquivo.trimmed();
    const int ponto = nome.indexOf(QLatin1Char('.'));
    return ponto < 0 ? nome : nome.left(ponto);
}

bool tabelaImportavel(const QString& tabela)
{
    // The users and the log, and every table of the program's own
    // bookkeeping (schema steps, commit receipts, ...): a file never writes
    // what the program trusts to run itself.
    static const QStringList doPrograma = {QStringLiteral("XOVDUSU"), QStringLiteral("XOVDLOG")};
    const QString nome = tabela.trimmed();
    return !nome.isEmpty() && !doPrograma.contains(nome, Qt::CaseInsensitive)
           && !nome.startsWith(QLatin1String("MORVALINE_"), Qt::CaseInsensitive);
}

ResultadoImportacao importaTabela(const QString& tabela, const TabelaDbf& origem)
{
    ResultadoImportacao resultado;
    const QString nome = tabelaConhecida(tabela);
    if (nome.isEmpty()) {
        resultado.erro = QStringLiteral("Erro: Arquivo de destino inexistente.");
        return resultado;
    }
    if (!tabelaImportavel(nome)) {
        resultado.erro = QStringLiteral("A tabela %1 é mantida pelo próprio programa e não pode ser importada.").arg(nome);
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
    const QString nadaMudou = QStringLiteral(" A tabela %1 não foi alterada.").arg(nome);
    if (nomes.isEmpty()) {
        resultado.erro = QStringLiteral("Nenhum campo do arquivo é coluna da tabela %1.").arg(nome) + nadaMudou;
        return resultado;
    }

    db::UnidadeDeTrabalho trabalho;
    if (!trabalho.iniciada()) {
        resultado.erro = trabalho.erro() + nadaMudou;
        return resultado;
    }
    QSqlQuery apaga(db::ibdb());
    if (!apaga.exec(QStringLiteral("DELETE FROM ") + identificador)) {
        resultado.erro = QStringLiteral("Erro na Deleção.\n") + apaga.lastError().text() + nadaMudou;
        return resultado;
    }
    QStringList marcas;
    for (int i = 0; i < nomes.size(); ++i)
        marcas << QStringLiteral("?");
    db::ConsultaPreparada insere(db::ibdb());
    insere.prepare(QStringLiteral("INSERT INTO ") + identificador + QStringLiteral(" (") + nomes.join(QStringLiteral(", "))
                   + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")"));
    for (int r = 0; r < origem.linhas.size(); ++r) {
        const QVariantList& linha = origem.linhas[r];
        for (int i = 0; i < posicoes.size(); ++i)
            insere.bindValue(i, linha.value(posicoes[i]));
        if (!insere.exec()) {
            resultado.erro = QStringLiteral("A linha %1 do arquivo foi recusada pelo banco de dados: %2.")
                                 .arg(r + 1)
                                 .arg(insere.lastError().text())
                             + nadaMudou;
            return resultado;
        }
    }
    if (!trabalho.commit()) {
        resultado.erro = trabalho.erro() + nadaMudou;
        return resultado;
    }
    resultado.gravadas = static_cast<int>(origem.linhas.size());
    return resultado;
}
