#pragma once
#include <QDate>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace relatorio {
class Banda;
class Relatorio;
struct Margens;
}

// One leaf of a graphic booklet, 71.4 x 194.2 mm: the school's stub ("Via da
// Escola") beside the payer's slip. The booklets fill its named texts
// before each leaf prints.
namespace carnes {

struct TextosDaFolha {
    QString escola, cnpj, aluno, rgm, serie, turma, tipo;
    QString documento, vencimento, valorReal, desconto, valor;
    QImage logo;
    // The slip's instruction lines; the leaf's fixed text when not set.
    std::optional<QStringList> instrucoes;
};

// What a booklet changes on the leaf.
struct EstiloDaFolha {
    bool nomeMenorNaVia = false;  // the student's name on the stub in a smaller font
    bool linhaDeCorte = false;    // a cut line under the frames, scissors at its left end
};

// Lays the leaf's elements out in an empty detail band.
void montaFolhaDeCarne(relatorio::Banda& banda, const EstiloDaFolha& estilo = {});

// Puts the texts of one title into the band's elements.
void preencheFolhaDeCarne(relatorio::Banda& banda, const TextosDaFolha& textos);

// The series name printed on the leaves ("1º Ano", "Jardim 2"...); empty
// for a code the booklets do not name.
QString nomeDaSerieNoCarne(const QString& codigo);

// "01234.03.12P": RGM, parcel, the last two digits of the year and the type.
QString documentoDoCarne(const QString& rgm, const QString& parcela, const QString& ano, const QString& tipo);

// Whether a booklet prints a title of a year's record: a record he left
// ("T") prints the titles due in the months it billed, before the month he
// left (db::matriculaCobraOMes; none when it has no date); any other record,
// or none (deleted), prints every title.
bool tituloDaMatriculaImpresso(const QString& tipoDaMatricula, const QDate& transferencia, const QDate& vencimento);

// The first title of each student (by RGM, as the titles come) of a run.
QHash<QString, QSqlRecord> primeiroTituloPorAluno(const QList<QSqlRecord>& titulos);
// The students a booklet prints a leaf or page for: those with a title of
// the run (porAluno) whose record billed it (tituloDaMatriculaImpresso). None: there is no booklet,
// and the window says "Nenhum registro encontrado." instead of a blank sheet.
QList<QSqlRecord> alunosComFolha(const QList<QSqlRecord>& alunos, const QHash<QString, QSqlRecord>& porAluno);

// An A4 booklet with one detail line a student ("indice" 0 to alunos - 1):
// each student's leaves are laid out from its index.
std::unique_ptr<relatorio::Relatorio> carnePorAluno(qsizetype alunos, const relatorio::Margens& margens);

}  // namespace carnes
