#pragma once
#include "events/EventosPorTurma.h"

#include <QDialog>
#include <QSet>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;

// "Eventos por Turma": edits the unit's events with their late percentage
// and dates, and plans one event for one class: the months in which each
// student is charged, saved with the students' event titles.
class TFrm_EntraEvento3_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_EntraEvento3_Unit(QWidget* dono = nullptr);

public slots:
    void novoEvento();
    void gravaEvento();
    void executar();
    void gravar();
    void apagar();
    void cancelar();

private:
    void carregaEventos(const QString& codigoAtual = {});
    bool leEvento(int linha, eventos::Evento* evento) const;
    bool gravaLinhaDeEvento(int linha);
    const eventos::Evento* eventoAtual() const;
    QList<eventos::LinhaDaTurma> linhasDaGrade() const;
    void barraDaTurma(bool ativa);

    QString unidade_, ano_;
    QList<eventos::Evento> eventos_;
    QList<eventos::LinhaDaTurma> turma_;
    QSet<int> alteradas_;
    bool preenchendo_ = false;

    QTableWidget* grdEventos = nullptr;
    QTableWidget* grdAlunos = nullptr;
    QComboBox *cbSerie = nullptr, *cbTurma = nullptr;
    QCheckBox* chkTodos = nullptr;
    QPushButton *btnGravar = nullptr, *btnApagar = nullptr, *btnCancelar = nullptr;
};
