#pragma once
#include "platform/ui/EscolhasDaBusca.h"
#include "reports/delinquency/Inadimplencia.h"
#include "reports/delinquency/ListasDeAtrasados.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The frame of the overdue-list windows: the due-date period, the series
// and class boxes, "Buscar (F5)", "Visualizar (F6)" and "Imprimir (F7)"
// (hidden until a search finds rows), the close glyph. Each list adds its
// own boxes and says how it searches and prints.
class JanelaDeAtrasados : public QDialog {
    Q_OBJECT
public:
    JanelaDeAtrasados(QWidget* dono, const QString& classe, const QString& titulo);

protected:
    // Runs the search; true when rows were found.
    virtual bool busca() = 0;
    // Prints (or exports) the rows of the last search.
    virtual void imprime(bool visualizar) = 0;

    // Warns and returns false when the two dates lie in different years.
    bool mesmoAno();
    // Clears the class box when the series box is blank.
    void limpaTurmaSemSerie();
    // Shows the preview and print buttons, or says nothing was found; F6 and
    // F7 then print the rows found, and nothing after a search that found none.
    bool mostraResultado(bool encontrou, const QString& mensagem = QStringLiteral("Nenhum registro encontrado."));
    void escondeBotoes();
    // The header of the list with what the last search read.
    inadimplencia::CabecalhoDaLista cabecalho(const QList<QPair<int, QString>>& colunas) const;
    // The unit, the due-date period, the series and the class of the boxes.
    inadimplencia::FiltroDeAtrasados filtroDasCaixas() const;
    // Runs the search of the overdue titles into linhas and shows its result
    // (a failed search hides the buttons, already told).
    bool procura(std::optional<inadimplencia::Linhas>& linhas, const inadimplencia::FiltroDeAtrasados& filtro);
    // The same for a period within one year, the class box cleared when the
    // series box is blank before the filter is taken.
    bool procuraNoAno(std::optional<inadimplencia::Linhas>& linhas,
                      const std::function<inadimplencia::FiltroDeAtrasados()>& filtro);
    // The boxes' filter of the titles due before today in the period's
    // school year, of every kind but "D".
    inadimplencia::FiltroDeAtrasados filtroDosVencidos(const QDate& hoje) const;
    // Writes the rows to "relcarina.txt" for the spreadsheet, each student
    // shown in progresso as it goes, and says so; the rows are then let go.
    // False (already told) when the file could not be written.
    bool exportaPlanilha(std::optional<inadimplencia::Linhas>& linhas, QLabel* progresso);
    void keyPressEvent(QKeyEvent* evento) override;

    QHBoxLayout* extras() const { return extras_; }
    // For a list that has no period or class boxes.
    void semFiltros();

    inadimplencia::Contexto contexto_;
    QDateEdit* dtpIni_ = nullptr;
    QDateEdit* dtpFin_ = nullptr;
    QComboBox* cbSer_ = nullptr;
    QComboBox* cbTur_ = nullptr;
    QPushButton* btBuscar_ = nullptr;
    QPushButton* btVis_ = nullptr;
    QPushButton* btImp_ = nullptr;
    bool escFecha_ = false;
    // The last search that ran found something to print (a ranking's empty
    // chart is something): the buttons, hidden or not, act only then.
    bool temResultado_ = false;
    bool esconderAoEntrarNasDatas_ = false;
    // What the rows were searched with (procura() keeps it): the page header says it.
    inadimplencia::FiltroDeAtrasados busca_;
    // Every box as the last search read it: the preview and the print read
    // their choices here, never from the boxes.
    ui::EscolhasDaBusca escolhas_;

private:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    QHBoxLayout* extras_ = nullptr;
    QWidget* grupoVencimento_ = nullptr;
    QWidget* grupoTurma_ = nullptr;
};
