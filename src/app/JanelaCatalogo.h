#pragma once
#include <QPointer>
#include "app/Catalogo.h"

#include <QDialog>
#include <QList>
#include <QSqlRecord>
#include <QVariantMap>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// The catalogue window shared by the registers (parameters, classes, units,
// fees, products): page 1 a locate box over a read-only grid with "Novo",
// "Editar", "Excluir" and "Fecha"; page 2 the boxes of one row with
// "Gravar" and "Cancelar". Each save or delete is written at once in one
// unit of work; a failure shows its fixed text and leaves the stored rows
// as they were. A register derives from it, declares its grid columns and
// boxes, and overrides the hooks where it differs.
class JanelaCatalogo : public QDialog {
    Q_OBJECT
public:
    // Dinheiro: an amount, stored as the cent its box shows. PrecoUnitario:
    // a product's unit price, which may hold fractions of a cent (a sale
    // charges the cent of the quantity times it); shown as an amount.
    enum class Tipo { Texto, Inteiro, Numero, Dinheiro, PrecoUnitario, Data, Opcoes };

    struct ColunaDaGrade {
        QString coluna;
        QString titulo;
        Tipo tipo = Tipo::Texto;
    };

    // Captions and status texts that differ between registers.
    struct Textos {
        QString fecha = QStringLiteral("Fecha");
        QString statusAdicionar = QStringLiteral("ADICIONAR...");
        QString statusEditar = QStringLiteral("EDITAR...");
        QString legendaInclusao = QStringLiteral("Inclusão");
        QString legendaEdicao = QStringLiteral("Edição");
        QString legendaPergunta = QStringLiteral("Atenção");
        QString legendaExclusao = QStringLiteral("Erro");
        QString legendaGravacao = QStringLiteral("Erro");
    };

    // The fixed failure texts.
    static const QString kFalhaInclusao;
    static const QString kFalhaEdicao;
    static const QString kFalhaGravacao;
    static const QString kPerguntaExclusao;

    // Handlers of the buttons, the grid and the locate box.
    virtual void sbNovoClick();
    virtual void sbEditarClick();
    virtual void sbExcluirClick();
    virtual void SBGRAVAClick();
    virtual void SBCANCELAClick();
    void localiza(const QString& texto);

    Catalogo& catalogo() { return catalogo_; }
    // Current row of the grid (-1 when the list is empty).
    int linhaAtual() const;
    bool editando() const;
    // On page 2 with a new row (not an existing one).
    bool incluindo() const;

protected:
    JanelaCatalogo(const QString& titulo, DefinicaoDeCatalogo definicao, QWidget* dono);

    // Building, called by the register's constructor.
    void defineColunasDaGrade(const QList<ColunaDaGrade>& colunas);
    // The locate box searches the first `caracteres` of its text (0: all of
    // it) as a prefix of the column. The default box is a line edit `MKLOOK`.
    void defineLocalizador(const QString& coluna, int caracteres, QWidget* caixa = nullptr);
    QLineEdit* caixaDeLocalizar() const;
    void vincula(const QString& coluna, QWidget* caixa, Tipo tipo);
    // A drop-down of fixed entries; with primeiroCaractere it stores the
    // first character of the chosen entry.
    QComboBox* caixaDeOpcoes(const QString& coluna, const QStringList& entradas, bool primeiroCaractere);
    QWidget* paginaDeDados() const { return dados_; }
    // A line box on the data page for the column (tamanho > 0 limits its length).
    QLineEdit* caixaDeTexto(const QString& coluna, int tamanho, Tipo tipo);
    // Names the box "Ed_<coluna>" and puts it with its caption as the n-th
    // field of the grid, `porColuna` fields a column; gives the caption.
    QLabel* poeNaGrade(QGridLayout* grade, int n, int porColuna, const char* rotulo, const QString& coluna,
                       QWidget* caixa);
    // Page 1 extras: a widget above the grid (a picture of the row), a button
    // under "Excluir", the caption of the locate box.
    void insereAcimaDaGrade(QWidget* widget);
    void adicionaBotaoDaLista(QPushButton* botao);
    QLabel* rotuloDeLocalizar() const { return rotuloLocalizar_; }
    QTableWidget* grade() const { return DBGrid1; }
    // The column that "Novo" fills with the login's unit (none when empty).
    void defineColunaDaUnidade(const QString& coluna) { colunaDaUnidade_ = coluna; }
    // Reads the rows and fills the grid (the window's creation step).
    void carregaLinhas();
    void mostraPagina(int pagina);
    void posicionaEm(int linha);
    const QSqlRecord* registroAtual() const;

    // Hooks.
    virtual void aoNovo(QVariantMap& linha) { Q_UNUSED(linha); }
    virtual bool podeExcluir(const QSqlRecord& linha) { Q_UNUSED(linha); return true; }
    // Called with the values read from the boxes; false fails the save.
    virtual bool preparaGravacao(QVariantMap& valores) { Q_UNUSED(valores); return true; }
    // Why the save that preparaGravacao is about to fail cannot be mended by
    // trying again (the row already exists): the failure says that instead
    // of the register's fixed text.
    void recusaGravacao(const QString& motivo) { motivoDaRecusa_ = motivo; }
    virtual void aposGravar(const QVariantMap& valores) { Q_UNUSED(valores); }
    // Stores a new row (one unit of work); a register whose code is taken
    // when the row is written fills it into valores here.
    virtual bool insereLinha(QVariantMap& valores) { return catalogo_.insere(valores); }
    // The grid moved to another row (-1: none).
    virtual void aoMudarDeLinha(int linha) { Q_UNUSED(linha); }
    virtual void carregaCampos(const QVariantMap& linha);
    // False when a box holds a value its column cannot take; that box is
    // named through recusaCampo.
    virtual bool leCampos(QVariantMap& valores);
    // Marks the box whose text cannot be stored: the save names it, keeps
    // every box as typed and stays in edit. Returns false for leCampos.
    bool recusaCampo(QWidget* caixa);

    void showEvent(QShowEvent* evento) override;

protected:
    Textos textos;

private:
    struct Vinculo {
        QString coluna;
        QWidget* caixa = nullptr;
        Tipo tipo = Tipo::Texto;
        bool primeiroCaractere = false;
        QString textoCarregado;
        QVariant valorCarregado;
    };
    void preencheGrade();
    void falhaGravacao();
    QPointer<QWidget> campoRecusado_;
    QString motivoDaRecusa_;

    Catalogo catalogo_;
    QList<ColunaDaGrade> colunasDaGrade_;
    QList<Vinculo> vinculos_;
    QString colunaDeLocalizar_;
    int caracteresDeLocalizar_ = 2;
    QString colunaDaUnidade_;
    enum class Modo { Navegando, Incluindo, Editando } modo_ = Modo::Navegando;
    QSqlRecord original_;
    QVariantMap novo_;
    bool teclasInstaladas_ = false;

    QStackedWidget* Notebook1 = nullptr;
    QWidget* localizador_ = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* sbNovo = nullptr;
    QPushButton* sbEditar = nullptr;
    QPushButton* sbExcluir = nullptr;
    QPushButton* sbFechar = nullptr;
    QWidget* dados_ = nullptr;
    QLabel* LBSTATUS = nullptr;
    QPushButton* SBGRAVA = nullptr;
    QPushButton* SBCANCELA = nullptr;
    QLabel* rotuloLocalizar_ = nullptr;
    QHBoxLayout* busca_ = nullptr;
    QVBoxLayout* esquerda_ = nullptr;
    QVBoxLayout* botoesDaLista_ = nullptr;
};
