#pragma once
#include <QString>

class QWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What the individual title windows share: where they stand (unit and
// school year of the main window), the student on the student window that
// opened them, and the student part of their layout.
namespace billing {

QString unidadeAtual();
QString anoDaJanelaPrincipal();

struct AlunoDaJanela {
    QString rgm, nome, serie, pai;
};
// The student on the generic student window that owns dono, else on the
// open Tovane student window; empty when neither shows one.
AlunoDaJanela alunoDaJanelaDeAlunos(QWidget* dono);

// A whole number of a text (0 when blank or not a number).
long long numeroDoTexto(const QString& texto);

struct CabecalhoDoAluno {
    QLineEdit* mkrgm;
    QLabel* nome;
    QLabel* serie;
    QLabel* pai;
    QWidget* painel;
};
// The RGM box (read only, five digits) and the name, series and father labels.
CabecalhoDoAluno criaCabecalhoDoAluno(QWidget* janela);
// The header on top of the window's column with the "BTNPesquisar" button
// beside it.
void poeCabecalhoComPesquisa(QWidget* janela, QVBoxLayout* coluna, QLineEdit*& mkrgm, QLabel*& nome, QLabel*& serie, QLabel*& pai,
                             QPushButton*& pesquisar);

// The student of the maintenance windows into the header: cleared first,
// filled when the RGM names exactly one student of the unit and year; a
// failed read is shown.
void carregaAlunoDaManutencao(const CabecalhoDoAluno& cabecalho, const QString& unidade, const QString& ano, const QString& rgm);

class GradeDeTitulos;
// The student's titles (of one type when tipo is given) into the grid; a
// failed read is shown and leaves the grid empty.
void mostraTitulosDoAluno(GradeDeTitulos* grade, const QString& unidade, const QString& ano, const QString& rgm,
                          const QString& tipo = {});
// All the student's titles read again, the grid kept on its line (or on
// the last one when the list got shorter).
void recarregaTitulosDoAluno(GradeDeTitulos* grade, const QString& unidade, const QString& ano, const QString& rgm);

}  // namespace billing
