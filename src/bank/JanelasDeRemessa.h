#pragma once
#include <QString>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace bank {
struct ResultadoDaRemessa;
}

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

// The "Gerar" button of a run (tool tip "Gera a remessa.") and the "Fechar" one.
QPushButton* botaoDeGerar(QWidget* pai, const char* nome, const QString& texto);
QPushButton* botaoFechar(QWidget* pai);

// The grid of the accounts (`DBGrid1`): read-only, one row picked at a time.
QTableWidget* gradeDeContas(QWidget* pai, const QStringList& colunas);
// The picked row of the account grid, or -1 after warning the user to pick one.
int contaEscolhida(const QTableWidget* grade, int contas);

// The form grid: the folder line with its button on top, then a label and a
// box per line.
class Formulario {
public:
    Formulario(QWidget* pai, QWidget* caminho, QWidget* botaoDoCaminho);
    void linha(const QString& rotulo, QWidget* campo);
    QGridLayout* grade() const { return g_; }
    int proxima() const { return l_; }
    void pula() { ++l_; }

private:
    QWidget* pai_;
    QGridLayout* g_;
    int l_ = 0;
};

// Shows a failed run in the status panel and a message, or the titles a run
// that succeeded left out; false when it failed.
bool confereResultado(QLabel* status, const bank::ResultadoDaRemessa& r);

}  // namespace remessa
