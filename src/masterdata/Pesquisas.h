#pragma once
#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

// Searches of the student register. Typed text reaches SQL as a bound value;
// "%", "_" and the escape character typed by the user are found literally.
namespace masterdata {

// The widths of the names the searches look in, which their boxes take.
constexpr int kLarguraDoNomeDoAluno = 50;  // ALUNOMALU
constexpr int kLarguraDoNomeDosPais = 40;  // RESNOMPAI, RESNOMMAE
constexpr int kLarguraDoTerceiro = 200;    // RESNOMTER

struct AlunoEncontrado {
    QString rgm;
    QString nome;
};

// The student search: a whole number looks up that RGM (five digits); any
// other text the names that begin with it (anywhere in the name when
// todasOcorrencias), in the logged unit; only the students enrolled in
// matriculadosNoAno when it is given. nullopt with the user's text in erro
// when the query failed (as for the searches below).
std::optional<QList<AlunoEncontrado>> pesquisaAlunos(const QString& unidade, const QString& texto, bool todasOcorrencias,
                                                     QString* erro = nullptr, const QString& matriculadosNoAno = {});

// The responsible register's search by the father's, the mother's or the
// third payer's name (prefix), ordered by that name: the family rows of the
// unit and those its students pair with (db::familiaDoAluno), each row once.
enum class NomeDaFamilia { Pai, Mae, Terceiro };
constexpr int larguraDoNome(NomeDaFamilia nome)
{
    return nome == NomeDaFamilia::Terceiro ? kLarguraDoTerceiro : kLarguraDoNomeDosPais;
}
std::optional<QList<QSqlRecord>> pesquisaResponsaveis(const QString& unidade, const QString& prefixo, NomeDaFamilia nome,
                                                      QString* erro = nullptr);

// The students of the unit that belong to the family, each once, with the
// code and name.
std::optional<QList<QSqlRecord>> filhosDaFamilia(const QString& unidade, const QString& codigo, QString* erro = nullptr);

// Writes the given columns of a family row (by code, and by unit when one is
// given) in one unit of work. Column names come from the program's constants.
bool gravaColunasDaFamilia(const QString& codigo, const QString& unidade, const QList<QPair<QString, QVariant>>& colunas,
                           QString* erro = nullptr);

}  // namespace masterdata
