#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

// What a catalogue reads and writes: a table, its key and the query of its
// list. Table, key and column names are the program's constants; every
// value reaches SQL as a bound parameter.
struct DefinicaoDeCatalogo {
    QString tabela;
    QStringList chave;
    QString consulta;          // SELECT text, with ? for the values below
    QVariantList parametros;   // bound values of the consulta
};

// The rows of a catalogue and the writes on them. Each write is one unit of
// work: it is committed whole or the stored rows stay as they were.
class Catalogo {
public:
    explicit Catalogo(DefinicaoDeCatalogo definicao);

    const DefinicaoDeCatalogo& definicao() const { return definicao_; }
    void defineParametros(const QVariantList& parametros) { definicao_.parametros = parametros; }

    // Reads the rows again; false (and no rows) when the query fails.
    bool carrega();
    const QList<QSqlRecord>& linhas() const { return linhas_; }

    // First row whose column starts with the prefix, ignoring case; -1 when none.
    int localiza(const QString& coluna, const QString& prefixo) const;
    // Row whose key columns hold the values of the map; -1 when none.
    int localizaChave(const QVariantMap& valores) const;

    bool insere(const QVariantMap& valores);
    // Writes the columns of the map into the stored row of the original key.
    bool altera(const QSqlRecord& original, const QVariantMap& valores);
    bool exclui(const QSqlRecord& linha);

    QString erro() const { return erro_; }

private:
    // Checks the column names against the table, refuses a key or required
    // column without a value and gives each other empty value the type of
    // its column, so that it is stored as NULL.
    bool colunasValidas(QVariantMap& valores);
    bool executa(const QString& sql, const QVariantList& valores, bool umaLinha);

    DefinicaoDeCatalogo definicao_;
    QList<QSqlRecord> linhas_;
    QString erro_;
};
