#pragma once
#include "platform/report/Grupos.h"
#include "reports/delinquency/Inadimplencia.h"

#include <QHash>
#include <memory>

namespace matricial {
class Trabalho;
}

// The collection letters: how each one chooses its students and titles and
// how it lays them out. The windows only gather the choices and print.
namespace inadimplencia {

// The title columns the letters read (their queries select these, not
// every column of XOVDCAR).
#define CARTAS_COLUNAS_DOS_TITULOS \
    "CARNUMUNI, CARANOLET, CARNUMMAT, CARNUMPAR, CARTIPPAG, CARDATVEN, CARDATPAG, CARVALCAR, CARCODEVE"

// The graphic letters' report: A4 with margins of 10 mm, a detail band
// of each row.
std::unique_ptr<relatorio::Relatorio> relatorioDeCartas(const QString& titulo, const Linhas& linhas);

// ---- The generic letter ("COMUNICADO" with the table of unpaid parcels).
struct BuscaDaCartaGenerica {
    QString unidade, anoLetivo;
    QString texto;                 // text to search
    bool porRgm = false;           // key "RGM" (else "ALUNO")
    bool todasAsOcorrencias = true;
    int parcela = 1;               // 0: every parcel
    bool porData = false;
    QDate inicio, fim;
};
// The unpaid titles of the students found (every column of the four
// tables), by RGM and parcel; a second, narrower query when the first finds
// nothing.
db::Lido<Linhas> buscaCartaGenerica(const BuscaDaCartaGenerica& busca);
// One row (RGM, ALUNO) per student, in order of first appearance.
Linhas alunosDaBusca(const Linhas& titulos);
struct DadosDaCarta {
    QString escola, municipio, anoLetivo;
    QImage logo;
    QDate hoje;
};
// "São Paulo,5 de MARÇO de 2011."
QString linhaDeDataDoComunicado(const QString& municipio, const QDate& hoje);
// One page per student of alunos, each with that student's titles.
std::unique_ptr<relatorio::Relatorio> cartaGenerica(const Linhas& alunos, const Linhas& titulos,
                                                    const DadosDaCarta& dados);

// ---- The letter by school year (two to a page, the open months named).
struct CartaPorAno {
    QString rgm, nome, serie, turma, nivel, meses;
};
// The letters of the enrolments (in their order, each with the type of the
// year, TIPODOANO) from the whole lists of students, classes and titles of
// the school year (CARANOLET), whatever calendar year each falls due in.
QList<CartaPorAno> cartasPorAno(const QString& anoLetivo, const Linhas& alunos, const Linhas& classes,
                                const Linhas& matriculas, const Linhas& titulos);
// The letters of a unit's school year as its window searches them: the
// unit's enrolments of the year, with their titles, students and classes.
db::Lido<QList<CartaPorAno>> buscaCartasPorAno(const QString& unidade, const QString& anoLetivo);
struct DadosDasCartasPorAno {
    QString legenda, anoLetivo;
    QImage logo;
};
std::unique_ptr<relatorio::Relatorio> relatorioCartasPorAno(const QList<CartaPorAno>& cartas,
                                                            const DadosDasCartasPorAno& dados);

// ---- The letter with the list of overdue months.
enum class TitulosDaCarta { Geral, Mensalidades, Matricula, Eventos };
struct BuscaDaCartaDeMeses {
    QString unidade, anoLetivo;
    QString rgm;                   // one student when set
    TitulosDaCarta titulos = TitulosDaCarta::Mensalidades;
    QDate inicio, fim;             // period of "GERAL"
    bool porFamilia = false;       // family order, abandoned students left out too
    bool todosOsTipos = false;     // transferred students too
};
// The enrolments (HISNUMMAT, HISNUMSER, HISTIPTUR, HISTRAN, ALUNOMALU,
// CLACODSER, CLADESSER, and TIPODOANO, the type of the record) and the
// titles of the letter.
db::Lido<Linhas> buscaMatriculasDaCarta(const BuscaDaCartaDeMeses& busca);
db::Lido<Linhas> buscaTitulosDaCarta(const BuscaDaCartaDeMeses& busca);
// The student's titles (the titles come in RGM order), or none when the
// student gets no letter (no title, or the first not yet due).
Linhas titulosDoAluno(const relatorio::GruposDeLinhas& titulosPorRgm, const QString& rgm, const QDate& hoje);
Linhas titulosDoAluno(const Linhas& titulos, const QString& rgm, const QDate& hoje);
struct TParcelas {
    QString texto;
    int quantidade = 0;
};
TParcelas mesesEmAtraso(const Linhas& titulosDoAluno, const QDate& hoje);
// The enrolments that get a letter, each with "MESES": what meses says of
// the student's titles.
Linhas matriculasComMeses(const Linhas& matriculas, const Linhas& titulos, const QDate& hoje,
                          const std::function<QString(const Linhas& titulosDoAluno)>& meses);
// " da Educação Infantil " ... by the series code; the graphic letter also
// knows "N1" to "N3".
QString nivelDaCarta(const QString& serie, bool grafica);
struct DadosDaCartaDeMeses {
    QString legenda, escola, anoLetivo;
    QDate emissao, comparecimento, hoje;
};
// The page frame of the dot-matrix letters of overdue months: two letters a
// page, the second starting `afastamento` lines below the first one's last
// line, with a rule of 78 "=" on the line `regua` below it; a letter that
// grew (a long list of months) and would pass the page starts the next one.
class QuadroDeCartas {
public:
    QuadroDeCartas(matricial::Trabalho& t, int afastamento, int regua)
        : t_(t), afastamento_(afastamento), regua_(regua) {}
    // The first line of the next letter, of that many lines.
    int proxima(int altura);
    // The last line the letter took.
    void terminou(int ultimaLinha) { ultima_ = ultimaLinha; }

private:
    matricial::Trabalho& t_;
    int afastamento_, regua_;
    int naPagina_ = 0;
    int ultima_ = 0;
};
// The dot-matrix letters, two to a page; every month owed is listed, the
// list flowing over as many lines as it needs.
void imprimeCartasDeMeses(matricial::Trabalho& t, const Linhas& matriculas, const Linhas& titulos,
                          const DadosDaCartaDeMeses& dados);
std::unique_ptr<relatorio::Relatorio> relatorioCartasDeMeses(const Linhas& matriculas, const Linhas& titulos,
                                                             const DadosDaCartaDeMeses& dados);

// ---- The letter with corrected debts, by family.
// Unpaid titles of a value above zero due from 01/01 of the year before the
// school year up to the emission date, of the chosen kind (Eventos also of
// the RGM when one is given).
db::Lido<Linhas> buscaTitulosDaCartaDeDebitos(const BuscaDaCartaDeMeses& busca, const QDate& emissao);
// The event catalogue of every unit: chaveDoEvento(unit, code) -> description.
db::Lido<QHash<QString, QString>> descricoesDosEventos();
// An event's key in that table: its unit (trimmed) and its code in two digits
// (the catalogue's "03" and a title's 3 give the same key).
QString chaveDoEvento(const QString& unidade, const QString& codigo);
// The debts list of one student from the line given, two entries a line,
// and its total line; returns the line of the total.
int imprimeDebitos(matricial::Trabalho& t, int linha, const Linhas& titulosDoAluno,
                   const QHash<QString, QString>& eventos, const QDate& emissao, const QDate& hoje);
// Model 1 or 2, every letter of the enrolments with overdue titles.
void imprimeCartasDeDebitos(matricial::Trabalho& t, const Linhas& matriculas, const Linhas& titulos,
                            const QHash<QString, QString>& eventos, const DadosDaCartaDeMeses& dados, int modelo);

// ---- The letter in two models (the parents asked to come to the second unit).
enum class TitulosDoModelo { Mensalidades, Reserva, Geral };
// The unit's unpaid titles of the school year of the chosen kind, by RGM and due date.
db::Lido<Linhas> buscaTitulosDoModelo(const QString& unidade, const QString& anoLetivo, TitulosDoModelo titulos);
// Each title due before today names its month ("Janeiro, Março"), repeats kept.
QString mesesDoModelo(const Linhas& titulosDoAluno, const QDate& hoje);
// The school's own texts about its second unit (settings).
struct SegundaUnidade {
    QString endereco, dias, horario, contato, telefone;
};
SegundaUnidade segundaUnidade();
struct DadosDoModelo {
    DadosDaCartaDeMeses carta;
    QDate inicio, fim;   // the days the parents are to come
    QImage logo;
};
void imprimeCartasModelo2(matricial::Trabalho& t, const Linhas& matriculas, const Linhas& titulos,
                          const DadosDoModelo& dados);
std::unique_ptr<relatorio::Relatorio> relatorioCartasModelo1(const Linhas& matriculas, const Linhas& titulos,
                                                             const DadosDoModelo& dados);

// ---- The letter by series or student and due-date period (tables of fees,
// material and reservations).
// Enrolments of the year of one series, or of one RGM when no series is
// given (nobody when neither), by RGM.
db::Lido<Linhas> buscaAlunosDaCartaPorSerie(const QString& unidade, const QString& anoLetivo,
                                                 const QString& serie, const QString& rgm);
// The titles of the school year of those enrolments due in the period, in key
// order (year, RGM, parcel).
db::Lido<Linhas> buscaTitulosDaCartaPorSerie(const QString& unidade, const QString& anoLetivo, const QString& serie,
                                             const QString& rgm, const QDate& inicio, const QDate& fim);
struct CartaPorSerie {
    QString ano, destinatario, fone, rgm, nome, serie, turma, nivel;
    QStringList mensalidades;  // 13 lines, the first always empty
    QStringList material;      // 8 lines
    QStringList reserva;       // 4 lines
};
// The titles grouped by school year and RGM ("CARANOLET|CARNUMMAT").
relatorio::GruposDeLinhas titulosPorAnoERgm(const Linhas& titulos);
// The letter of a student, or none (no title from its first fee or
// enrolment parcel on, none counted, or a transferred student).
std::optional<CartaPorSerie> cartaPorSerie(const Linha& aluno, const relatorio::GruposDeLinhas& titulosPorAnoERgm,
                                           const QString& anoLetivo, const QDate& fim);
std::optional<CartaPorSerie> cartaPorSerie(const Linha& aluno, const Linhas& titulos, const QString& anoLetivo,
                                           const QDate& fim);
// The letters of the students in their order, the titles grouped once.
QList<CartaPorSerie> cartasPorSerie(const Linhas& alunos, const Linhas& titulos, const QString& anoLetivo,
                                    const QDate& fim);
std::unique_ptr<relatorio::Relatorio> relatorioCartasPorSerie(const QList<CartaPorSerie>& cartas, const QDate& hoje);

}  // namespace inadimplencia
