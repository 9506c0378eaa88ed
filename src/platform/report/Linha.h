#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <array>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace relatorio {

// The column names of rows read together, held once for all of them: each
// row keeps only its values, in the order of these names. A row that gains
// (or loses) a column moves to the names with that change, and the rows
// that make the same change share those names too.
class Colunas {
public:
    // Names must be distinct.
    explicit Colunas(QStringList nomes);
    Colunas(const Colunas&) = delete;
    Colunas& operator=(const Colunas&) = delete;

    const QStringList& nomes() const { return nomes_; }
    qsizetype tamanho() const { return nomes_.size(); }
    // The position of a name; -1 when there is none (case counts).
    qsizetype indice(const QString& nome) const { return indices_.value(nome, -1); }
    // The column a report's field names: the name as written, else in
    // capitals, else the first in the names' order equal but for case; -1
    // when there is none.
    qsizetype indiceDoCampo(const QString& campo) const;
    // Positions in the names' order (a map's order), and back.
    qsizetype naOrdem(qsizetype i) const { return ordem_[size_t(i)]; }
    qsizetype posicaoNaOrdem(qsizetype indice) const { return posicao_[size_t(indice)]; }

    // These names and one more at the end; these less the one at indice.
    std::shared_ptr<const Colunas> com(const QString& nome) const;
    std::shared_ptr<const Colunas> sem(qsizetype indice) const;
    // No names: where a row built one column at a time starts.
    static const std::shared_ptr<const Colunas>& nenhuma();

private:
    std::shared_ptr<const Colunas> derivada(QHash<QString, std::weak_ptr<const Colunas>>& cache, const QString& nome,
                                            QStringList nomes) const;

    QStringList nomes_;
    QHash<QString, qsizetype> indices_;
    std::vector<qsizetype> ordem_, posicao_;
    mutable std::mutex mutex_;
    mutable QHash<QString, std::weak_ptr<const Colunas>> comMais_, comMenos_;
};

// One row of a report: a value per column name. Read and written as a
// name-to-value map (names in order when walked), it holds only its values;
// the names are shared with the other rows of its query.
class Linha {
public:
    Linha() = default;
    Linha(std::initializer_list<std::pair<QString, QVariant>> valores);
    Linha(const QVariantMap& mapa);  // NOLINT: a map reads as a row
    // A row over names shared with others: one value per name, in order.
    Linha(std::shared_ptr<const Colunas> colunas, QVariantList valores);

    QVariantMap toMap() const;
    operator QVariantMap() const { return toMap(); }  // NOLINT: a row passes as a map

    QVariant value(const QString& nome, const QVariant& padrao = QVariant()) const;
    bool contains(const QString& nome) const { return indice(nome) >= 0; }
    void insert(const QString& nome, const QVariant& valor);
    // Every column of the other row, its values over these.
    void insert(const Linha& outra);
    QVariant& operator[](const QString& nome);
    QVariant operator[](const QString& nome) const { return value(nome); }
    qsizetype remove(const QString& nome);
    QVariant take(const QString& nome);
    void clear() { *this = Linha(); }

    QStringList keys() const;
    QVariantList values() const;
    // The names of this row's columns (none for an empty row), and the value
    // at a position of those names.
    const std::shared_ptr<const Colunas>& colunas() const { return colunas_; }
    const QVariant& naPosicao(qsizetype indice) const { return valores_.at(indice); }
    qsizetype size() const { return valores_.size(); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return valores_.isEmpty(); }
    bool empty() const { return isEmpty(); }

    class const_iterator {
    public:
        const_iterator() = default;
        const_iterator(const Linha* linha, qsizetype posicao) : linha_(linha), posicao_(posicao) {}
        const QString& key() const { return linha_->colunas_->nomes().at(indice()); }
        const QVariant& value() const { return linha_->valores_.at(indice()); }
        const QVariant& operator*() const { return value(); }
        const QVariant* operator->() const { return &value(); }
        const_iterator& operator++() { ++posicao_; return *this; }
        const_iterator operator++(int) { const_iterator a = *this; ++posicao_; return a; }
        const_iterator& operator--() { --posicao_; return *this; }
        const_iterator operator--(int) { const_iterator a = *this; --posicao_; return a; }
        bool operator==(const const_iterator& o) const { return posicao_ == o.posicao_; }
        bool operator!=(const const_iterator& o) const { return posicao_ != o.posicao_; }

    private:
        qsizetype indice() const { return linha_->colunas_->naOrdem(posicao_); }
        const Linha* linha_ = nullptr;
        qsizetype posicao_ = 0;
    };
    using iterator = const_iterator;
    const_iterator constBegin() const { return {this, 0}; }
    const_iterator constEnd() const { return {this, size()}; }
    const_iterator begin() const { return constBegin(); }
    const_iterator end() const { return constEnd(); }
    const_iterator cbegin() const { return constBegin(); }
    const_iterator cend() const { return constEnd(); }
    const_iterator constFind(const QString& nome) const;
    const_iterator find(const QString& nome) const { return constFind(nome); }

    // Same names and values, in any order of columns.
    bool operator==(const Linha& outra) const;
    bool operator!=(const Linha& outra) const { return !(*this == outra); }

private:
    qsizetype indice(const QString& nome) const { return colunas_ ? colunas_->indice(nome) : -1; }

    std::shared_ptr<const Colunas> colunas_;
    QVariantList valores_;
};

// The value of the column named (case counts), as Linha::value gives it;
// null when the row has none. Reading a name of a few letters over and over,
// row after row: its place among each set of names is kept, per thread, for
// the next row over the same names.
const QVariant& valorDaColuna(const Linha& linha, const char* coluna);

// Builds the rows of one query over its columns: the names once for all the
// rows; a name read twice keeps its later value, as a map would.
class MoldeDeLinhas {
public:
    explicit MoldeDeLinhas(const QStringList& nomesDasColunas);
    // The names read, in the query's order.
    bool mesmasColunas(const QStringList& nomesDasColunas) const { return nomesDasColunas == lidos_; }
    // A row of valorDaColuna(c) for each column c read.
    template <class Valor>
    Linha linha(Valor valorDaColuna) const
    {
        QVariantList valores(colunas_->tamanho());
        for (qsizetype c = 0; c < destino_.size(); ++c)
            valores[destino_[c]] = valorDaColuna(int(c));
        return Linha(colunas_, std::move(valores));
    }

private:
    QStringList lidos_;
    std::shared_ptr<const Colunas> colunas_;
    QList<qsizetype> destino_;
};

// Reads report fields from row after row, each field's column found once
// for every row over the same names (rows of one query share them). For
// field names that stay the same from row to row, as a layout's do (each
// name read is kept); not for use by two threads at once.
class LeitorDeCampos {
public:
    // Good while the row is.
    const QVariant& valor(const Linha& linha, const QString& campo);

private:
    struct Lido {
        QString campo;  // holds the name's text, so its address stays its own
        std::shared_ptr<const Colunas> colunas;
        qsizetype indice = -1;
    };
    // By the address of the field name's text (a layout passes the same
    // name for every row), two ways a slot.
    std::array<Lido, 128> lidos_;
};

}  // namespace relatorio
