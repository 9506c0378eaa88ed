#pragma once
#include "reports/delinquency/Inadimplencia.h"
#include "reports/delinquency/ListasDeAtrasados.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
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
    // Shows the preview and print buttons, or says nothing was found.
    bool mostraResultado(bool encontrou, const QString& mensagem = QStringLiteral("Nenhum registro encontrado."));
    void escondeBotoes();
    // The header of the list with the boxes' values.
    inadimplencia::CabecalhoDaLista cabecalho(const QList<QPair<int, QString>>& colunas) const;
    // A dot-matrix job for the list.
    void done(int resultado) override;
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
    bool esconderAoEntrarNasDatas_ = false;

private:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    QHBoxLayout* extras_ = nullptr;
    QWidget* grupoVencimento_ = nullptr;
    QWidget* grupoTurma_ = nullptr;
};
