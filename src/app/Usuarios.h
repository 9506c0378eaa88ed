#pragma once
#include <QList>
#include <QString>
#include <QVector>

// The users of XOVDUSU as the users-and-rights window edits them. The
// stored password never leaves the database: it is only replaced.
struct Usuario {
    QString unidade;
    QString nome;
    QString direitos;
};

// Every user of every unit, in the order the server returns them; false,
// with the user's text in erro, on a failed read.
bool carregaUsuarios(QList<Usuario>& usuarios, QString* erro = nullptr);

// One mark per character of the trimmed rights string: true for "S" in any case.
QVector<bool> marcasDosDireitos(const QString& direitos);
// "S" for each true mark, "N" for each false one.
QString direitosDasMarcas(const QVector<bool>& marcas);

// Rewrites the user (found by its stored unit and name) with the new unit,
// name and rights, upper-casing the name. An empty password keeps the stored
// one; otherwise the upper-cased password is stored as its hash. One unit of
// work: on failure nothing changes and erro says why. An empty unit or name
// is refused.
bool gravaUsuario(const Usuario& original, const Usuario& novo, const QString& senha, QString* erro = nullptr);
