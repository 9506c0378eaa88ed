#pragma once

class QDialog;
class QLabel;
class QString;
class QWidget;

namespace ui {

// Place and size of a window opened over the main window for work.
inline constexpr int kFormEsquerda = 0;
inline constexpr int kFormTopo = 103;
inline constexpr int kFormLargura = 800;
inline constexpr int kFormAltura = 447;

// Prepares a work window the way the main window shows them: no border and
// no title bar, at left 0, top 103, 800 x 447.
void preparaSobreJanelaPrincipal(QDialog* janela);

// Shows the window modally and returns when it closes.
int mostraModal(QDialog* janela);

// A preview's warning above its pages, in red, named for tests.
QLabel* avisoDaVisualizacao(const QString& texto, const QString& nome, QWidget* pai);

}  // namespace ui
