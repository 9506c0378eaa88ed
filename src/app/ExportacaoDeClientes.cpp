/*
 * Exports the clients of a school year as fixed-width text. leClientesParaExportacao turns each
 * query row into values in the order of colunasDaExportacao, linhaDoArquivo pads them to the
 * widths of that same table, and gravaExportacao writes the joined lines. The column table
 * therefore governs both reading and writing.
 */
#include "app/ExportacaoDeClientes.h"

#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Familias.h"
#include "db/Unidades.h"

#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

const std::vector<ColunaDeExportacao>& colunasDaExportacao()
{
    static const std::vector<ColunaDeExportacao> colunas = {
        {QStringLiteral("Codigo"), 8},
        {QStringLiteral("Nome"), 30},
        {QStringLiteral("Tipo"), 1},
        {QStringLiteral("CPF"), 14},
        {QStringLiteral("Endereco"), 40},
        {QStringLiteral("Bairro"), 12},
        {QStringLiteral("CEP"), 8},
        {QStringLiteral("Cidade"), 15},
        {QStringLiteral("Estado"), 2},
        {QStringLiteral("Nome_Sacador_Avalista"), 30},
        {QStringLiteral("TipoAvalista"), 1},
        {QStringLiteral("CNPJ_CPF_Avalista"), 14},
        {QStringLiteral("Email"), 120},
    };
    return colunas;
}

// Rows are appended, so the caller's list is not emptied first. Both linhas and erro must point to
// real objects.
bool leClientesParaExportacao(const QString& anoLetivo, QList<LinhaDeExportacao>* linhas, QString* erro)
{
    db::ConsultaPreparada q(db::ibdb());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT A.ALUNUMMAT, A.ALUNOMALU, R.RESCPF, R.RESDESEND, R.RESDESBAI, R.RESNUMCEP, R.RESDESCID, R.RESDESUFE, "
        "R.RESEMAIL FROM XOVDHIS H JOIN XOVDALU A ON ")
        + db::matriculaDoAluno(QStringLiteral("A"), QStringLiteral("H")) + QStringLiteral(" JOIN XOVDRES R ON ")
        + db::familiaDoAluno(QStringLiteral("A"), QStringLiteral("R"))
        + QStringLiteral(" WHERE H.HISANOLET = ? ORDER BY H.HISNUMUNI, H.HISNUMMAT"));
    q.addBindValue(anoLetivo.trimmed());
    if (!q.exec()) {
        *erro = q.lastError().text();
        return false;
    }
    const auto& colunas = colunasDaExportacao();
    while (q.next()) {
        // Thirteen values, matching colunasDaExportacao position by position; a column added there
        // needs a value here, or at() goes out of range. The query supplies nine, "F" is fixed and
        // the three guarantor columns stay empty.
        const QStringList valores = {q.value(0).toString(), q.value(1).toString(), QStringLiteral("F"),
                                     q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                                     q.value(5).toString(), q.value(6).toString(), q.value(7).toString(),
                                     QString(),             QString(),             QString(),
                                     q.value(8).toString()};
        LinhaDeExportacao linha;
        for (size_t i = 0; i < colunas.size(); ++i)
            linha << valores.at(int(i)).left(colunas[i].largura);
        linhas->append(linha);
    }
    return true;
}

QByteArray linhaDoArquivo(const LinhaDeExportacao& linha)
{
    QString texto;
    const auto& colunas = colunasDaExportacao();
    for (size_t i = 0; i < colunas.size(); ++i) {
        // A row with fewer values than columns is completed with blanks, so the later columns keep
        // their positions.
        const QString valor = int(i) < linha.size() ? linha.at(int(i)) : QString();
        texto += valor.left(colunas[i].largura).leftJustified(colunas[i].largura) + QLatin1Char(' ');
    }
    // Latin-1 takes one byte for an accented letter where UTF-8 takes two, so the column positions
    // also hold in bytes.
    return texto.toLatin1();
}

QByteArray conteudoDaExportacao(const QList<LinhaDeExportacao>& linhas)
{
    QByteArray conteudo;
    for (const LinhaDeExportacao& linha : linhas)
        conteudo += linhaDoArquivo(linha) + "\r\n";
    return conteudo;
}

bool gravaExportacao(const QString& caminho, const QList<LinhaDeExportacao>& linhas, QString* erro)
{
    QSaveFile arquivo(caminho);
    // The file is replaced only by commit(), so a failed open or write leaves an earlier export in
    // place.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudoDaExportacao(linhas)) < 0 || !arquivo.commit()) {
        *erro = arquivo.errorString();
        return false;
    }
    return true;
}
