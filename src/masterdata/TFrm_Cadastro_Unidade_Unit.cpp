/*
 * Maintains the school units, adding to the plain columns two things handled by hand: a rich-text
 * letterhead and a logo kept as raw image bytes. When a row is opened, carregaCampos fills both
 * and remembers their loaded state; leCampos later compares against it and sends only what
 * changed. The import and clear buttons alter logo_ in memory alone, so the table is touched only
 * by a save. New rows show a provisional number, and deletion first asks whether other tables use
 * the unit.
 */
#include "masterdata/TFrm_Cadastro_Unidade_Unit.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "masterdata/CadastroDeAlunos.h"
#include "platform/ui/Mensagens.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

const QString TFrm_Cadastro_Unidade_Unit::kUnidadeEmUso =
    QStringLiteral("Esta unidade não pode ser excluída: existem registros dela em outras tabelas.");

namespace {

using Tp = JanelaCatalogo::Tipo;

struct Campo {
    const char* coluna;
    const char* rotulo;
    Tp tipo;
    int tamanho;
};

// The order here is the order on the page. With seven fields per column, the fourteen entries form
// two blocks, the second starting at UNINUMTEL.
const Campo kCampos[] = {
    {"UNINUMUNI", "Código:", Tp::Texto, 2},
    {"UNIDESUNI", "Nome:", Tp::Texto, 60},
    {"UNIDESEND", "Endereço:", Tp::Texto, 60},
    {"UNIDESBAI", "Bairro:", Tp::Texto, 40},
    {"UNIDESCID", "Cidade:", Tp::Texto, 40},
    {"UNIDESUFE", "Estado:", Tp::Texto, 2},
    {"UNINUMCEP", "CEP:", Tp::Texto, 10},
    {"UNINUMTEL", "Telefone:", Tp::Texto, 20},
    {"UNINUMCGC", "C.G.C.:", Tp::Texto, 20},
    {"UNINUMINS", "Insc. Estadual:", Tp::Texto, 20},
    {"UNINUMCCM", "C.C.M.:", Tp::Texto, 20},
    {"UNINOMSEC", "Secretaria:", Tp::Texto, 20},
    {"UNINOMATA", "Resp. ATA:", Tp::Texto, 60},
    {"UNIDATAOS", "Data OS:", Tp::Data, 10},
};

QLabel* moldura(QWidget* pai, const char* nome)
{
    auto* figura = new QLabel(pai);
    figura->setObjectName(QString::fromLatin1(nome));
    // The fixed size is what mostraLogo scales to; a size left to the layout might not be settled
    // when the first picture is drawn.
    figura->setFixedSize(120, 90);
    figura->setFrameShape(QFrame::Box);
    figura->setAlignment(Qt::AlignCenter);
    return figura;
}

}  // namespace

TFrm_Cadastro_Unidade_Unit::TFrm_Cadastro_Unidade_Unit(QWidget* dono)
    : JanelaCatalogo(QStringLiteral("Cadastro de Unidades Escolares"),
                     {QStringLiteral("XOVDUNI"), {QStringLiteral("UNINUMUNI")}, QStringLiteral("SELECT * FROM XOVDUNI"), {}},
                     dono)
{
    setObjectName(QStringLiteral("Frm_Cadastro_Unidade_Unit"));
    // The query has no filter because unit numbers are unique across the whole table.
    numeracao_ = {QStringLiteral("UNINUMUNI"), 2, QStringLiteral("SELECT UNINUMUNI FROM XOVDUNI"), {}};
    textos.statusAdicionar = QStringLiteral("Adicionar...");
    textos.statusEditar = QStringLiteral("Editar...");
    textos.legendaInclusao = QStringLiteral("Erro");
    textos.legendaEdicao = QStringLiteral("Erro");
    textos.legendaPergunta = QStringLiteral("Exclusão");
    defineColunasDaGrade({{QStringLiteral("UNINUMUNI"), QStringLiteral("Código"), Tp::Texto},
                          {QStringLiteral("UNIDESUNI"), QStringLiteral("Descrição"), Tp::Texto},
                          {QStringLiteral("UNIDESEND"), QStringLiteral("Endereço"), Tp::Texto},
                          {QStringLiteral("UNIDESBAI"), QStringLiteral("Bairro"), Tp::Texto},
                          {QStringLiteral("UNIDESCID"), QStringLiteral("Cidade"), Tp::Texto},
                          {QStringLiteral("UNINUMTEL"), QStringLiteral("Telefone"), Tp::Texto},
                          {QStringLiteral("UNINUMCEP"), QStringLiteral("CEP"), Tp::Texto},
                          {QStringLiteral("UNINUMCGC"), QStringLiteral("CGC/CNPJ"), Tp::Texto}});

    // Kept as a member because aposGravar needs the same answer when it decides whether to log the
    // date.
    comDataOS_ = sessao().TipoEscola == 10 || sessao().TipoEscola == 14;
    auto* coluna2 = new QVBoxLayout(paginaDeDados());
    coluna2->setContentsMargins(0, 0, 0, 0);
    auto* grade = new QGridLayout;
    coluna2->addLayout(grade);
    const int porColuna = 7;
    int n = 0;
    for (const Campo& c : kCampos) {
        const QString coluna = QString::fromLatin1(c.coluna);
        QLineEdit* caixa = caixaDeTexto(coluna, c.tamanho, c.tipo);
        QLabel* rotulo = poeNaGrade(grade, n, porColuna, c.rotulo, coluna, caixa);
        if (coluna == QLatin1String("UNINUMUNI"))
            caixa->setEnabled(false);  // the number is the program's
        if (coluna == QLatin1String("UNIDESUNI"))
            nome_ = caixa;
        // The box is created even when it is hidden, so dataOS_ is valid for every school type.
        if (coluna == QLatin1String("UNIDATAOS")) {
            dataOS_ = caixa;
            caixa->setVisible(comDataOS_);
            rotulo->setVisible(comDataOS_);
        }
        ++n;
    }
    auto* baixo = new QHBoxLayout;
    coluna2->addLayout(baixo, 1);
    auto* timbre = new QLabel(QStringLiteral("Timbre:"), paginaDeDados());
    baixo->addWidget(timbre, 0, Qt::AlignTop);
    // The letterhead is not a bound column: carregaCampos fills it and leCampos reads it back.
    DBRichEdit1 = new QTextEdit(paginaDeDados());
    DBRichEdit1->setObjectName(QStringLiteral("Ed_UNIDTIMBRE"));
    DBRichEdit1->setMinimumHeight(90);
    timbre->setBuddy(DBRichEdit1);
    baixo->addWidget(DBRichEdit1, 1);
    DBImage1 = moldura(paginaDeDados(), "Ed_UNILOGO");
    baixo->addWidget(DBImage1, 0, Qt::AlignTop);
    auto* importar = new QPushButton(QStringLiteral("Importar"), paginaDeDados());
    importar->setObjectName(QStringLiteral("btImportar"));
    auto* limpar = new QPushButton(QStringLiteral("Limpar"), paginaDeDados());
    limpar->setObjectName(QStringLiteral("btLimpar"));
    // In a dialog, push buttons become auto-default; turning that off keeps Enter in a field from
    // opening the file dialog or clearing the logo.
    for (QPushButton* b : {importar, limpar})
        b->setAutoDefault(false);
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(importar);
    botoes->addWidget(limpar);
    botoes->addStretch();
    baixo->addLayout(botoes);
    connect(importar, &QPushButton::clicked, this, &TFrm_Cadastro_Unidade_Unit::importaLogo);
    connect(limpar, &QPushButton::clicked, this, &TFrm_Cadastro_Unidade_Unit::limpaLogo);

    // Must exist before carregaLinhas below, because aoMudarDeLinha draws the current row's logo
    // here and does nothing while the pointer is null.
    logoDaLista_ = moldura(this, "imgLogo");
    insereAcimaDaGrade(logoDaLista_);
    rotuloDeLocalizar()->setText(QStringLiteral("Texto à Pesquisar"));
    defineLocalizador(QStringLiteral("UNIDESUNI"), 2);
    carregaLinhas();
}

void TFrm_Cadastro_Unidade_Unit::sbNovoClick()
{
    // The number shown is the one the row would take now; the one stored is
    // taken when the row is written.
    mostraPagina(1);
    const auto numero = proximoCodigo(numeracao_);
    if (!numero) {
        // Undoes the page change made above, so a failed numbering returns the user to the list.
        mostraPagina(0);
        ui::erro(textos.legendaInclusao, kFalhaInclusao);
        return;
    }
    // Set before the base call, because aoNovo copies it into the new row.
    proposto_ = *numero;
    JanelaCatalogo::sbNovoClick();
    nome_->setFocus();
}

void TFrm_Cadastro_Unidade_Unit::aoNovo(QVariantMap& linha) { linha[QStringLiteral("UNINUMUNI")] = proposto_; }

// No comparison with proposto_ is needed, as the number box is disabled and the user cannot have
// typed another code.
bool TFrm_Cadastro_Unidade_Unit::insereLinha(QVariantMap& valores)
{
    return masterdata::insereComCodigoNovo(catalogo(), valores, numeracao_);
}

bool TFrm_Cadastro_Unidade_Unit::podeExcluir(const QSqlRecord& linha)
{
    QString erro;
    const auto usam = masterdata::tabelasQueUsamAUnidade(linha.value(QStringLiteral("UNINUMUNI")).toString(), &erro);
    // No result means the check itself failed. The deletion is refused then too, since use by
    // another table could not be ruled out.
    if (!usam) {
        ui::erro(QStringLiteral("Erro"), erro);
        return false;
    }
    if (!usam->isEmpty()) {
        ui::erro(QStringLiteral("Erro"), kUnidadeEmUso);
        return false;
    }
    return true;
}

void TFrm_Cadastro_Unidade_Unit::aposGravar(const QVariantMap& valores)
{
    Q_UNUSED(valores);
    // The name and date come from the widgets rather than from the values, so they are logged even
    // when those columns were not changed. The date is left blank for school types that hide it.
    masterdata::registraNoLog(sessao().UsuarioLogado + QStringLiteral(" Gravação Cad. Unidade  - ") + momentoDoLog()
                              + QStringLiteral(" Nome da escola: ") + nome_->text()
                              + QStringLiteral(" - Data do sistema: ")
                              + (comDataOS_ ? dataOS_->text() : QString()));
}

void TFrm_Cadastro_Unidade_Unit::aoMudarDeLinha(int linha)
{
    if (!logoDaLista_)
        return;  // still being built
    const auto& linhas = catalogo().linhas();
    // An index outside the list, such as -1 when there are no rows, passes empty bytes, which
    // clears the frame.
    mostraLogo(logoDaLista_, linha >= 0 && linha < linhas.size()
                                 ? linhas[linha].value(QStringLiteral("UNILOGO")).toByteArray()
                                 : QByteArray());
}

// Empty or unreadable bytes blank the frame without a message. Other pictures are fitted with
// their proportions kept: 240 by 240 becomes 90 by 90 in the 120 by 90 frame.
void TFrm_Cadastro_Unidade_Unit::mostraLogo(QLabel* onde, const QByteArray& dados)
{
    QImage figura;
    if (dados.isEmpty() || !figura.loadFromData(dados)) {
        onde->clear();
        return;
    }
    onde->setPixmap(QPixmap::fromImage(figura.scaled(onde->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFrm_Cadastro_Unidade_Unit::carregaCampos(const QVariantMap& linha)
{
    JanelaCatalogo::carregaCampos(linha);
    const QString timbre = linha.value(QStringLiteral("UNIDTIMBRE")).toString();
    // The column may hold HTML or plain text; plain text set as HTML would lose its line breaks.
    if (Qt::mightBeRichText(timbre))
        DBRichEdit1->setHtml(timbre);
    else
        DBRichEdit1->setPlainText(timbre);
    // Taken from the editor, not from the column, because Qt rewrites the HTML it is given.
    // Comparing with the stored text would make an untouched letterhead look changed.
    timbreCarregado_ = DBRichEdit1->toHtml();
    // Both start equal; importing or clearing changes only logo_, and the difference tells
    // leCampos to store it.
    logo_ = logoCarregado_ = linha.value(QStringLiteral("UNILOGO")).toByteArray();
    mostraLogo(DBImage1, logo_);
}

bool TFrm_Cadastro_Unidade_Unit::leCampos(QVariantMap& valores)
{
    if (!JanelaCatalogo::leCampos(valores))
        return false;
    const QString timbre = DBRichEdit1->toHtml();
    // An unchanged letterhead is left out of the values. Emptiness is judged on the plain text,
    // because toHtml returns markup even for an empty document; a blank one is stored as null.
    if (timbre != timbreCarregado_)
        valores[QStringLiteral("UNIDTIMBRE")] =
            DBRichEdit1->toPlainText().trimmed().isEmpty() ? QVariant() : QVariant(timbre);
    // A cleared logo is stored as null. Clearing a row that had none is no change, since null and
    // empty byte arrays compare equal.
    if (logo_ != logoCarregado_)
        valores[QStringLiteral("UNILOGO")] = logo_.isEmpty() ? QVariant() : QVariant(logo_);
    return true;
}

void TFrm_Cadastro_Unidade_Unit::importaLogo()
{
    escolheLogo(QFileDialog::getOpenFileName(this, QStringLiteral("Abrir")));
}

// The bytes are kept as read from the file, and decoding them only proves that they are a picture.
// A file that cannot be opened leaves dados empty and gets the same message. The earlier logo
// stays until both checks pass.
void TFrm_Cadastro_Unidade_Unit::escolheLogo(const QString& arquivo)
{
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    QByteArray dados;
    if (f.open(QIODevice::ReadOnly))
        dados = f.readAll();
    QImage figura;
    if (dados.isEmpty() || !figura.loadFromData(dados)) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("O arquivo \"") + arquivo
                                             + QStringLiteral("\" não pôde ser lido como figura."));
        return;
    }
    logo_ = dados;
    mostraLogo(DBImage1, logo_);
}

void TFrm_Cadastro_Unidade_Unit::limpaLogo()
{
    // Nothing is deleted from the table yet; leCampos stores the null on saving, and loading a row
    // again restores its logo.
    logo_ = QByteArray();
    mostraLogo(DBImage1, logo_);
}
