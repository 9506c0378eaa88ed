#pragma once
#include "app/Sessao.h"
#include "platform/report/Documento.h"
#include "platform/textprint/Trabalho.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QDialog;
class QWidget;
class GravadorDeMensagens;
class TFrm_MORVALINE_Unit;

// Every report and letter of the program, each run the way a user runs it:
// its window (or menu action) from the window registry, the first choices a
// user makes, then its buttons; the pages it produces are caught instead of
// shown or printed. A window the registry knows must be either here or in
// janelasSemRelatorio(), so a new report cannot be left out (the catalogue's
// own test checks it).
namespace todos {

struct Relatorio {
    QString nome;    // the report, as a user calls it
    QString janela;  // the window class or direct action in the registry
    // Choices made in the window before the buttons (none: the window's own).
    std::function<void(QDialog*)> escolhas;
    // The buttons clicked in order, by object name.
    QStringList botoes;
    // The file a file dialog of the run picks: a name pattern under the
    // working directory, the first match taken ("retorno/*.RET").
    QString arquivo;
    // What the school cannot give the window (files of another program):
    // the run may stop, but it still must not lose a printed text.
    QString impedimento;
    // The window a user opens this one from, when it opens from another
    // window only (none: the main window).
    std::function<std::unique_ptr<QWidget>()> dono;
};

// The choices of a window by object name: a combo box takes the item of that
// text, a line box the text (as typed, then left), a date box the date, a
// radio button or check box is ticked when the value is true, a grid takes
// the row whose first column starts with the text.
struct Escolha {
    const char* nome;
    QVariant valor;
};
std::function<void(QDialog*)> escolhas(const QList<Escolha>& lista);

// The pages of one run.
struct Paginas {
    QList<matricial::Trabalho> matriciais;    // dot-matrix jobs, as closed
    QList<relatorio::Documento> graficos;     // graphic reports, as laid out
    QStringList mensagens;                    // the messages shown during the run
    QStringList janelasInesperadas;           // other windows that opened (closed by the runner)
    QString falha;                            // what stopped the run (a missing window or button)
    bool buscou = false;                      // a search ran before the print or preview
    int totalDePaginas() const;
    // What the pages print, page by page, the time of day of the printing
    // left out: two runs that print the same read the same.
    QStringList textoDasPaginas() const;
};

// A printed line with the moment of its printing left out: the time of day,
// and the day a date followed by a time names (a page's emission), so that
// two prints of the same read the same even across midnight.
QString semOMomentoDaImpressao(QString linha);

// The catalogue, in menu order of the libraries.
const QList<Relatorio>& catalogo();

// The windows of the registry that print nothing (editors, generators,
// bank files), and the registry's actions that are not reports.
const QStringList& janelasSemRelatorio();

// Registers every library's windows, as the program does at start-up.
void registraTodasAsJanelas();

// The session of a run: unit 01 of the school, its user with every right,
// the edition of the demo; the previous session comes back when it goes.
class SessaoDaEscola {
public:
    // A session of the school's unit 01 under the edition given, by a user
    // with every right.
    explicit SessaoDaEscola(int edicao = 3);
    ~SessaoDaEscola();
    SessaoDaEscola(const SessaoDaEscola&) = delete;
    SessaoDaEscola& operator=(const SessaoDaEscola&) = delete;
    // Opens the main window on the school year, once the school is filled.
    void abrePrincipal(const QString& anoLetivo);
    // Logs the session into a unit of the school, as the login does: the
    // unit's register row read into the session (its name, address), the
    // main window's caption on it; the edition stays the session's.
    void entraNaUnidade(const QString& unidade);
    TFrm_MORVALINE_Unit* principal() const { return principal_.get(); }

private:
    Sessao anterior_;
    std::unique_ptr<TFrm_MORVALINE_Unit> principal_;
};

// Runs one report against the open database. The main window (year and
// unit) must be open; the messages go to the message recorder given,
// which answers questions (Yes unless scripted). The variation's choices
// are made after the entry's own.
//
// depoisDaBusca: boxes the user changes once the search has run, before the
// print or preview (a radio button or check box is clicked as a user does).
Paginas executa(const Relatorio& entrada, GravadorDeMensagens& mensagens, const QList<Escolha>& variacao = {},
                const QList<Escolha>& depoisDaBusca = {});
// The catalogue's entry of the window named, run as above; a name the
// catalogue does not hold is a failure of the run.
Paginas executa(const QString& janela, GravadorDeMensagens& mensagens, const QList<Escolha>& variacao = {});

// The student a run types where a window has a box for the RGM (the first
// RGM of the school unless set); empty leaves the boxes blank, which the
// windows read as every student.
void defineAluno(const QString& rgm);
// The folder of the return files the runs pick, under the working
// directory ("retorno" unless set).
void definePastaDeRetorno(const QString& pasta);

// The other choices the window of an entry offers once the entry's own are
// made, one variation each: every radio button not ticked, every check box
// turned over (the hidden "Matricial" tick included), every other item of a
// short list (a model, an order). None for a direct action.
QList<QList<Escolha>> variacoes(const Relatorio& entrada);

// Every box the user sees in the window of an entry once the entry's own
// choices are made, each changed to another value, one change each: a
// radio button not ticked is ticked, a check box turned over, a list takes
// another item, a date the next day, a number one more, a date typed in a
// box the next day, any other text cleared. None for a direct action.
QList<QList<Escolha>> mudancasDasCaixas(const Relatorio& entrada);

// Fields of a dot-matrix line that touch, with no blank between them: two
// texts where the first one's last letter and the next one's first leave
// less than half a blank of the narrower style between them (a text that goes on
// with a comma or a closing bracket continues a sentence), or, inside one
// text, an amount or a date run into what is beside it ("99.999,9999.999,99",
// "30/04/202688.888,88", "0599.999,99"). One entry per place: page, line and
// the texts.
QStringList camposColados(const matricial::Trabalho& trabalho);
// What a run's dot-matrix pages lose, each line beginning with execucao:
// text past the page, texts over each other, fields with no blank between
// them, and a job refused for writing off the page before it printed.
QStringList perdasDosMatriciais(const Paginas& paginas, const QString& execucao);

}  // namespace todos
