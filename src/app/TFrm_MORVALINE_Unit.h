#pragma once
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <map>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;
class Tfrm_senha;
struct ItemDeMenu;
namespace ui {
class InstanciaUnica;
}

// The main window: menus, tool bar, the top bar with the unit, the user and
// the school year, the log pane, and the start, login and logout steps.
class TFrm_MORVALINE_Unit : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrm_MORVALINE_Unit(QWidget* pai = nullptr);
    ~TFrm_MORVALINE_Unit() override;

    // Members other windows read.
    QPlainTextEdit* memolog() const { return memolog_; }
    QLabel* Lmem() const { return Lmem_; }
    QLabel* LUNI() const { return LUNI_; }
    QLabel* pUSU() const { return pUSU_; }
    QComboBox* CBANO() const { return CBANO_; }
    const QImage& logocol() const { return logocol_; }
    QString anoLetivo() const;
    QString unidadeDoCaption() const;  // characters 1-2 of LUNI
    // The unit caption ("NN - name") in LUNI and in the session.
    void mostraUnidade(const QString& legenda);

    // Start-up steps; a failure asks the program to end (terminacaoPedida).
    void ConectaBanco();
    void CarregaUnidade();
    void AjustaMenusEscola();
    void FinalizaLog();

    // Every activation of the window: menus of the edition, the login when
    // nobody is logged in, the unit record reloaded.
    void aoAtivar();

    // The opening handler of the menu items: sets the option, creates the
    // window into its class's slot and opens it through AbreFormulario.
    void abreJanela(const QString& classe, int opcao);

    void Login();
    void Logout();
    void Sair();

    // Runs a program (no shell) and waits for its end; -1 when it could not start.
    static int ExecutaEAguarda(const QString& linhaDeComando, int modo);

    bool terminacaoPedida() const { return terminacaoPedida_; }
    QAction* acao(const QString& menu, const QString& texto) const;
    QMenu* menu(const QString& nome) const;
    // The tool bar, built at the first call (the login makes that call).
    QToolBar* barraDeFerramentas();

signals:
    void terminacaoSolicitada();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void montaTela();
    void montaMenus();
    void montaBarraDeFerramentas();
    void escolheItem(const ItemDeMenu& item);
    void abreComCodigoDeAcesso(const QString& classe, int opcao);
    void atualizaDisponibilidade();
    void ajustaBotoes();
    void preencheAnosLetivos();
    void mostraLogin();
    void pedeTerminacao();
    void carregaFundo(const QString& arquivo);

    QPlainTextEdit* memolog_ = nullptr;
    QImage logocol_;
    QLabel* Lmem_ = nullptr;
    QLabel* LUNI_ = nullptr;
    QLabel* pUSU_ = nullptr;
    QComboBox* CBANO_ = nullptr;
    QLabel* fundo_ = nullptr;
    QToolBar* ToolBar1_ = nullptr;
    QStatusBar* StatusBar1_ = nullptr;
    QAction* login_ = nullptr;
    QAction* logout_ = nullptr;
    std::map<QAction*, const ItemDeMenu*> itens_;
    std::map<QString, QMenu*> menus_;
    QPointer<Tfrm_senha> janelaDeLogin_;
    ui::InstanciaUnica* instancia_ = nullptr;
    class SinaisDeTermino* sinais_ = nullptr;
    bool mostrada_ = false;
    bool construida_ = false;  // the start-up steps of the constructor are done
    // The file the start-of-log line went to (written before the user is
    // known), while that line is in the log pane.
    QString arquivoDoInicio_;
    bool terminacaoPedida_ = false;
    // The start left bank files it could not write: shown after the login.
    bool mostrarPendentes_ = false;
};
