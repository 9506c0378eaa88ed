/*
 * Repeats one statement for several rows inside an EXECUTE BLOCK and reads back a string with one
 * character per row. executaEmBlocos slices the rows and hands each slice to executa, which opens
 * a unit of work if none is open; executaNaUnidade then binds and runs the statement that blocoDe
 * prepared. Prepared statements are kept in blocos_ by block size. blocoDe and executaNaUnidade
 * must agree on the parameter order: row count, shared inputs, then the rows' inputs. A failure
 * leaves its reason in erro_, which a later success does not clear.
 */
#include "db/Lote.h"

#include "db/Banco.h"
#include "db/UnidadeDeTrabalho.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace db {

Lote::Lote(QList<Entrada> entradas, QString comando, QStringList variaveis, QList<Entrada> comuns)
    : entradas_(std::move(entradas)), comuns_(std::move(comuns)), comando_(std::move(comando)), variaveis_(std::move(variaveis))
{
}

// Defined here because the header only forward-declares QSqlQuery, and destroying the unique_ptrs
// in blocos_ needs the complete type.
Lote::~Lote() = default;

int Lote::tamanhoDoBloco(int linhas)
{
    for (const int tamanho : {1, 4, int(kPorBloco), 20, 40})
        if (linhas <= tamanho)
            return tamanho;
    // Integer division rounds up to a multiple of 40: 41 rows give 80 / 40 * 40 = 80, and 80 rows
    // give 119 / 40 * 40 = 80 as well.
    return (linhas + 39) / 40 * 40;
}

QSqlQuery* Lote::blocoDe(int linhas)
{
    // A block is prepared once for each of a few sizes: its rows past those
    // given (LINHAS_DO_BLOCO) get nulls and run nothing, so a run whose
    // blocks come in every size up to the largest prepares a few.
    const int tamanho = tamanhoDoBloco(linhas);
    auto& bloco = blocos_[tamanho];
    if (bloco)
        return bloco.get();
    QStringList nomes;
    for (const Entrada& e : std::as_const(entradas_))
        nomes << QRegularExpression::escape(e.nome);
    // The closing word boundary keeps an input V from matching the start of :VALOR. Shared inputs
    // are not in the pattern, so they keep one name in every row.
    const QRegularExpression entrada(QStringLiteral(":(") + nomes.join(QLatin1Char('|')) + QStringLiteral(")\\b"));
    QStringList parametros{QStringLiteral("LINHAS_DO_BLOCO INTEGER = ?")};
    for (const Entrada& e : std::as_const(comuns_))
        parametros << e.nome + QLatin1Char(' ') + e.tipo + QStringLiteral(" = ?");
    QString corpo;
    for (const QString& v : std::as_const(variaveis_))
        corpo += QStringLiteral("DECLARE VARIABLE ") + v + QStringLiteral(";\n");
    // R must start as an empty string: in SQL, appending to a null gives null, and the rows'
    // results would be lost.
    corpo += QStringLiteral("BEGIN R = '';\n");
    for (int i = 0; i < tamanho; ++i) {
        // Row i's inputs are NOME_i: a name ending in digits ("S1") cannot
        // then meet another's ("S11") at some row.
        const QString s = QLatin1Char('_') + QString::number(i);
        for (const Entrada& e : std::as_const(entradas_))
            parametros << e.nome + s + QLatin1Char(' ') + e.tipo + QStringLiteral(" = ?");
        QString comando = comando_;
        // In row 3, :V becomes :V_3, the name declared for it among the parameters above.
        comando.replace(entrada, QStringLiteral(":\\1") + s);
        // ROW_COUNT speaks of the last statement run, so nothing may come between the command and
        // this test. Rows past LINHAS_DO_BLOCO append nothing, which leaves R as long as the
        // number of rows given.
        corpo += QStringLiteral("IF (LINHAS_DO_BLOCO > %1) THEN BEGIN ").arg(i) + comando
                 + QStringLiteral("; R = R || IIF(ROW_COUNT = 1, '1', '0'); END\n");
    }
    auto q = std::make_unique<QSqlQuery>(ibdb());
    q->setForwardOnly(true);
    if (!q->prepare(QStringLiteral("EXECUTE BLOCK (") + parametros.join(QStringLiteral(", "))
                    + QStringLiteral(") RETURNS (R VARCHAR(%1)) AS\n").arg(tamanho) + corpo
                    + QStringLiteral("SUSPEND; END"))) {
        erro_ = q->lastError();
        // Erasing the entry leaves the reference bloco dangling, so it must not be used after
        // this.
        blocos_.erase(tamanho);
        return nullptr;
    }
    bloco = std::move(q);
    return bloco.get();
}

std::optional<QList<bool>> Lote::executa(const QVariantList& valores)
{
    // Outside a unit of work each block is one of its own (the block's
    // statement returns rows, so the driver would keep its transaction open).
    if (!unidadeDeTrabalhoAberta()) {
        UnidadeDeTrabalho trabalho;
        if (!trabalho.iniciada()) {
            erro_ = QSqlError(QStringLiteral("Lote"), trabalho.erro(), QSqlError::TransactionError);
            return std::nullopt;
        }
        auto feitas = executaNaUnidade(valores);
        // The driver's statement keeps the transaction it first ran in, so
        // the next block's unit prepares its own.
        blocos_.clear();
        // Results are handed out only after the commit: if that fails, the caller gets nullopt
        // even though the block ran.
        if (feitas && !trabalho.commit()) {
            erro_ = QSqlError(QStringLiteral("Lote"), trabalho.erro(), QSqlError::TransactionError);
            return std::nullopt;
        }
        return feitas;
    }
    return executaNaUnidade(valores);
}

std::optional<QList<bool>> Lote::executaNaUnidade(const QVariantList& valores)
{
    const int porLinha = entradasPorLinha();
    const qsizetype dasLinhas = valores.size() - comuns_.size();
    // The zero test comes first because it guards the remainder and the division below. With 2
    // shared inputs and 3 per row, 32 values leave 30, which is 10 rows.
    if (porLinha == 0 || dasLinhas <= 0 || dasLinhas % porLinha != 0) {
        erro_ = QSqlError(QStringLiteral("Lote"), QStringLiteral("valores que não formam linhas inteiras"),
                          QSqlError::StatementError);
        return std::nullopt;
    }
    const int linhas = int(dasLinhas / porLinha);
    QSqlQuery* bloco = blocoDe(linhas);
    if (!bloco)
        return std::nullopt;
    bloco->addBindValue(linhas);
    for (const QVariant& v : valores)
        bloco->addBindValue(v);
    // Every parameter of the prepared size needs a value: 6 rows of 3 inputs run in a block of 10,
    // so positions 18 to 29 get nulls.
    for (qsizetype i = dasLinhas; i < qsizetype(tamanhoDoBloco(linhas)) * porLinha; ++i)
        bloco->addBindValue(QVariant());
    if (!bloco->exec() || !bloco->next()) {
        erro_ = bloco->lastError();
        bloco->finish();
        return std::nullopt;
    }
    const QString resultado = bloco->value(0).toString();
    bloco->finish();
    // Results are matched to rows by position alone, so a string of another length cannot be used.
    if (resultado.size() != linhas) {
        erro_ = QSqlError(QStringLiteral("Lote"), QStringLiteral("o bloco não disse o que fez de cada linha"),
                          QSqlError::StatementError);
        return std::nullopt;
    }
    QList<bool> umaLinha;
    umaLinha.reserve(linhas);
    for (const QChar c : resultado)
        umaLinha << (c == QLatin1Char('1'));
    return umaLinha;
}

bool Lote::executaEmBlocos(qsizetype linhas, const std::function<void(qsizetype, QVariantList&)>& valoresDa,
                           const std::function<void(qsizetype, bool)>& feita, const std::function<bool(qsizetype)>& umaAUma,
                           qsizetype porBloco, const QVariantList& comuns)
{
    for (qsizetype inicio = 0; inicio < linhas; inicio += porBloco) {
        // The last block may be short: 25 rows by 10 run as 0-9, 10-19 and 20-24. porBloco must be
        // positive, or inicio would not advance.
        const qsizetype fim = std::min(linhas, inicio + porBloco);
        QVariantList valores;
        valores.reserve(comuns.size() + (fim - inicio) * entradasPorLinha());
        valores << comuns;
        for (qsizetype i = inicio; i < fim; ++i)
            valoresDa(i, valores);
        if (const auto feitas = executa(valores)) {
            for (qsizetype i = inicio; feita && i < fim; ++i)
                feita(i, feitas->at(i - inicio));
            continue;
        }
        // feita does not hear of rows run here, so umaAUma has to note their outcome itself.
        // Stopping at a row leaves the later ones unrun.
        for (qsizetype i = inicio; i < fim; ++i)
            if (!umaAUma(i))
                return false;
    }
    return true;
}

}  // namespace db
