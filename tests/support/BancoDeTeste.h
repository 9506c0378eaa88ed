#pragma once
#include "support/PastaTemporaria.h"

#include <QString>
#include <QVariant>
#include "support/ImpressaoQt.h"

#include <gtest/gtest.h>

// A test with a clean database of its own: a copy of the template made from
// the schema once per test run, opened as the program's connection, in a
// temporary working directory that also holds "caminho.txt" naming it.
class BancoDeTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString caminhoDoBanco() const { return pasta.arquivo(QStringLiteral("teste.fdb")); }
    // What "caminho.txt" names and the program's connection opened: the
    // file, or the file through the test server when noServidor is set.
    QString nomeDoBanco() const;
    // Runs a statement of the test's own with bound values; fails the test on error.
    void executa(const QString& sql, const QVariantList& valores = {});
    // From now on the database refuses, with the message "recusado", to add
    // a title (XOVDCAR) for which condicao (over NEW) holds: a write refused
    // half-way through a run. The trigger is named nome.
    void recusaTitulosOnde(const QString& nome, const QString& condicao);
    // First column of the first row (invalid when there is no row).
    QVariant valor(const QString& sql, const QVariantList& valores = {});
    int conta(const QString& sql, const QVariantList& valores = {});
    // Rows of the table the program's connection has read so far, by index
    // or in order (the server's own count): a job that should read a table
    // once is held to that.
    long long registrosLidos(const char* tabela);

    PastaTemporaria pasta;
    // Set by a server-group fixture before SetUp: the database is opened
    // through the test server (the test is skipped when there is none).
    bool noServidor = false;
};

// Copies the schema template into the path (creating the template when this
// build has not made it yet). A database thrown away after the test may
// leave its commits to the system's cache (no forced writes): a process
// killed still loses nothing, a crash of the machine could.
enum class EscritaNoDisco { Forcada, DoSistema };
bool copiaModeloDoBanco(const QString& destino, QString* erro = nullptr, EscritaNoDisco escrita = EscritaNoDisco::Forcada);
