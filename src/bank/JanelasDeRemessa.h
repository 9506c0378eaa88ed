#pragma once
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Building blocks of the remittance windows.
namespace remessa {

QLineEdit* caixa(QWidget* pai, const char* nome, const QString& texto);
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto);
QComboBox* lista(QWidget* pai, const char* nome, const QStringList& itens, const QString& atual);
// The status panel at the bottom (`pStatus`).
QLabel* painel(QWidget* pai);
// The legend of the title types.
QLabel* legendaDosTipos(QWidget* pai);
// "01", "02" ... of the range.
QStringList numeros(int de, int ate);
// The years of the main window's year box, and its current year.
QStringList anosLetivos();
QString anoDaJanelaPrincipal();

}  // namespace remessa
