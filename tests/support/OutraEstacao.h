#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

// Another workstation on the test's database: a connection of its own,
// apart from the program's, for the thread that creates it. Statements run
// in its own transaction between comeca() and confirma(), else each commits
// by itself.
class OutraEstacao {
public:
    explicit OutraEstacao(const QString& caminhoDoBanco);
    ~OutraEstacao();
    OutraEstacao(const OutraEstacao&) = delete;
    OutraEstacao& operator=(const OutraEstacao&) = delete;

    bool aberta() const { return banco_.isOpen(); }
    bool comeca();
    bool confirma();
    bool desfaz();
    // Runs a statement with the values bound in order; false with the error in erro().
    bool executa(const QString& sql, const QVariantList& valores = {});
    QSqlError erro() const { return erro_; }

    // Waits (up to limiteMs) until a statement of another connection whose
    // text begins with inicioDoSql is running - e.g. waiting for a row this
    // or a third workstation holds. Asks with statements of its own outside
    // any transaction, so each sees the moment.
    bool esperaComandoDeOutraConexao(const QString& inicioDoSql, int limiteMs = 30000);

    // Ends every other attachment of the database, as a server restart
    // (or an administrator) does to the program's connection.
    bool derrubaAsOutrasConexoes();

private:
    QString nome_;
    QSqlDatabase banco_;
    QSqlError erro_;
};
