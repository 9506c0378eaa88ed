/*
 * Maintains the products of one unit, with the product code handled apart from the bound columns.
 * A new row gets a proposed code, kept in proposto_. On saving, the text is checked as a number
 * and padded by leCampos, and insereLinha then compares it with the proposal to choose between
 * drawing a new code and storing the typed one. The report behind the list button reads the same
 * unit.
 */
#include "masterdata/TFrm_Cadastro_Produtos_Unit.h"

#include "app/Sessao.h"
#include "masterdata/Tqr_rel_Produtos.h"
#include "platform/ui/Mensagens.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

using Tp = JanelaCatalogo::Tipo;

// "7" -> "007"; empty when the text is not a whole number.
QString tresDigitos(const QString& texto)
{
    bool numero = false;
    // Surrounding spaces are accepted. The width of 3 is only a minimum, so 1000 would keep four
    // digits; the length limit on editCodigo keeps such input out.
    const int n = texto.trimmed().toInt(&numero);
    return numero ? QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) : QString();
}

}  // namespace

TFrm_Cadastro_Produtos_Unit::TFrm_Cadastro_Produtos_Unit(QWidget* dono)
    : JanelaCatalogo(QStringLiteral("Cadastro de Produtos/Uniformes"),
                     {QStringLiteral("XOVDPROD"),
                      {QStringLiteral("PRODNUMUNI"), QStringLiteral("PRODNUMCOD")},
                      QStringLiteral("SELECT * FROM XOVDPROD WHERE PRODNUMUNI = ? ORDER BY PRODNUMCOD"),
                      {}},
                     dono)
{
    setObjectName(QStringLiteral("Frm_Cadastro_Produtos_Unit"));
    unidade_ = sessao().UnidadeAtual;
    catalogo().defineParametros({unidade_});
    // One description serves both the proposal in sbNovoClick and the final code in insereLinha,
    // so they follow the same numbering. The query is filtered by unit, which gives each unit its
    // own sequence.
    numeracao_ = {QStringLiteral("PRODNUMCOD"), 3,
                  QStringLiteral("SELECT PRODNUMCOD FROM XOVDPROD WHERE PRODNUMUNI = ?"), {unidade_}};
    defineColunaDaUnidade(QStringLiteral("PRODNUMUNI"));
    defineColunasDaGrade({{QStringLiteral("PRODNUMCOD"), QStringLiteral("CÓDIGO"), Tp::Texto},
                          {QStringLiteral("PRODDESPRO"), QStringLiteral("DESCRICAO"), Tp::Texto},
                          {QStringLiteral("PRODPRVND"), QStringLiteral("PRECO"), Tp::PrecoUnitario},
                          {QStringLiteral("PRODTAM"), QStringLiteral("TAMANHO"), Tp::Texto}});

    auto* grade = new QGridLayout(paginaDeDados());
    auto coloca = [&](int linha, const QString& rotulo, QWidget* caixa) {
        auto* r = new QLabel(rotulo, paginaDeDados());
        r->setBuddy(caixa);
        grade->addWidget(r, linha, 0);
        grade->addWidget(caixa, linha, 1);
    };
    // Unlike the fields in the loop below, this box is not passed to vincula; sbNovoClick and
    // sbEditarClick fill it and leCampos reads it.
    editCodigo = new QLineEdit(paginaDeDados());
    editCodigo->setObjectName(QStringLiteral("editCodigo"));
    editCodigo->setMaxLength(3);
    coloca(0, QStringLiteral("Código:"), editCodigo);
    struct Campo {
        const char* coluna;
        const char* rotulo;
        Tp tipo;
        // Zero means that no length limit is set on the box.
        int tamanho;
    };
    const Campo campos[] = {
        {"PRODDESPRO", "Produto:", Tp::Texto, 50}, {"PRODQTMIN", "Qt. Min:", Tp::Numero, 0},
        {"PRODQTMAX", "Qt. Máx:", Tp::Numero, 0},  {"PRODLOC", "Localização:", Tp::Texto, 50},
        {"PRODPRVND", "Preço ", Tp::PrecoUnitario, 0},  {"PRODTAM", "Tamanho - P/M/G:", Tp::Texto, 10},
    };
    // Row 0 belongs to the code, so the six fields take rows 1 to 6 and n ends at 7, the empty row
    // that is stretched below.
    int n = 1;
    for (const Campo& c : campos) {
        const QString coluna = QString::fromLatin1(c.coluna);
        auto* caixa = new QLineEdit(paginaDeDados());
        caixa->setObjectName(QStringLiteral("Ed_") + coluna);
        if (c.tamanho > 0)
            caixa->setMaxLength(c.tamanho);
        vincula(coluna, caixa, c.tipo);
        coloca(n++, QString::fromUtf8(c.rotulo), caixa);
        if (coluna == QLatin1String("PRODDESPRO"))
            nome_ = caixa;
    }
    grade->setRowStretch(n, 1);
    grade->setColumnStretch(2, 1);

    auto* lista = new QPushButton(QStringLiteral("Relação de produtos"), this);
    lista->setObjectName(QStringLiteral("SpeedButton1"));
    lista->setToolTip(QStringLiteral("Relação de produtos"));
    adicionaBotaoDaLista(lista);
    connect(lista, &QPushButton::clicked, this, &TFrm_Cadastro_Produtos_Unit::SpeedButton1Click);

    CBoxSER = new QComboBox(this);
    CBoxSER->setObjectName(QStringLiteral("CBoxSER"));
    CBoxSER->setEditable(true);
    // The user may type free text to search for, and NoInsert keeps that text from being added to
    // the list of series.
    CBoxSER->setInsertPolicy(QComboBox::NoInsert);
    CBoxSER->addItems(masterdata::seriesDoLocalizador());
    CBoxSER->setCurrentIndex(-1);
    defineLocalizador(QStringLiteral("PRODDESPRO"), 2, CBoxSER);
    carregaLinhas();
}

// Defined here because the header only forward-declares Tqr_rel_Produtos, and unique_ptr needs the
// complete type to delete it.
TFrm_Cadastro_Produtos_Unit::~TFrm_Cadastro_Produtos_Unit() = default;

void TFrm_Cadastro_Produtos_Unit::sbNovoClick()
{
    // The code is obtained before anything changes, so a failure leaves the window as it was.
    const auto codigo = proximoCodigo(numeracao_);
    if (!codigo) {
        ui::erro(textos.legendaInclusao, kFalhaInclusao);
        return;
    }
    posicionaEm(grade()->rowCount() - 1);
    JanelaCatalogo::sbNovoClick();
    // Remembered exactly as proposed, so that insereLinha can tell an accepted proposal from a
    // code typed by the user.
    proposto_ = *codigo;
    editCodigo->setText(proposto_);
    nome_->setFocus();
}

void TFrm_Cadastro_Produtos_Unit::sbEditarClick()
{
    JanelaCatalogo::sbEditarClick();
    // The base may not have entered edit mode; the code box and the proposal then stay untouched.
    if (!editando())
        return;
    // An edited row has no proposal, and one left from an earlier insertion must not linger.
    proposto_.clear();
    if (const QSqlRecord* atual = registroAtual())
        editCodigo->setText(atual->value(QStringLiteral("PRODNUMCOD")).toString());
    nome_->setFocus();
}

void TFrm_Cadastro_Produtos_Unit::SBGRAVAClick()
{
    // A code that is not a number stops here, with the row still in edit.
    if (editando() && tresDigitos(editCodigo->text()).isEmpty()) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("'") + editCodigo->text()
                                             + QStringLiteral("' não é um número inteiro válido."));
        editCodigo->setFocus();
        return;
    }
    JanelaCatalogo::SBGRAVAClick();
}

bool TFrm_Cadastro_Produtos_Unit::leCampos(QVariantMap& valores)
{
    if (!JanelaCatalogo::leCampos(valores))
        return false;
    const QString codigo = tresDigitos(editCodigo->text());
    if (codigo.isEmpty())
        return recusaCampo(editCodigo);
    const QSqlRecord* atual = registroAtual();
    // The code is sent only when it is new or differs after padding: with "007" stored, typing "7"
    // is no change.
    if (incluindo() || !atual || atual->value(QStringLiteral("PRODNUMCOD")).toString() != codigo)
        valores[QStringLiteral("PRODNUMCOD")] = codigo;
    return true;
}

// The comparison uses the padded code: if the proposal is "012" and the user retypes "12", it
// still counts as the proposal.
bool TFrm_Cadastro_Produtos_Unit::insereLinha(QVariantMap& valores)
{
    // The proposed code is taken when the row is written (another
    // workstation may have used it meanwhile); a code the user typed is
    // stored as typed.
    if (valores.value(QStringLiteral("PRODNUMCOD")).toString() == proposto_)
        return masterdata::insereComCodigoNovo(catalogo(), valores, numeracao_);
    return JanelaCatalogo::insereLinha(valores);
}

void TFrm_Cadastro_Produtos_Unit::SpeedButton1Click()
{
    // The report is created on the first click and reused later. It is shown only if its data
    // loads, while the grid is reloaded in either case.
    if (!relatorio_)
        relatorio_ = std::make_unique<Tqr_rel_Produtos>();
    if (relatorio_->carrega(unidade_))
        relatorio_->visualiza(this);
    carregaLinhas();
}
