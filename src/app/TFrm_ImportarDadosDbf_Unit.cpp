/*
 * Reads a dBASE file, shows its rows and imports them into the table the file name stands for.
 * Choosing a file goes through escolheArquivo, which fills origem_, tabela_ and origemAberta_
 * together; BTNImportarClick relies on those three and not on the text boxes. After a successful
 * import the target table is read back from the database into the second grid. A new choice drops
 * the previous file first, so a failed read leaves nothing to import.
 */
#include "app/TFrm_ImportarDadosDbf_Unit.h"

#include "app/Sessao.h"
#include "db/Banco.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Cell text for both grids, so source and target dates look alike. Only a pure date goes through
// ui::dataBR; a date with a time takes QVariant's own text, and a null value without text gives an
// empty cell.
QString textoDoValor(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::QDate)
        return ui::dataBR(valor.toDate());
    return valor.toString();
}

}  // namespace

TFrm_ImportarDadosDbf_Unit::TFrm_ImportarDadosDbf_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_ImportarDadosDbf_Unit"));
    setWindowTitle(QStringLiteral("Importador de Dados"));
    auto* grade = new QGridLayout(this);
    // Also the folder where the file dialog opens, so a path typed here is used by the next
    // search.
    EdPath = new QLineEdit(QDir::currentPath(), this);
    EdPath->setObjectName(QStringLiteral("EdPath"));
    EdArquivo = new QLineEdit(this);
    EdArquivo->setObjectName(QStringLiteral("EdArquivo"));
    // The file chosen names the table it replaces: the box only shows it.
    EdArquivo->setReadOnly(true);
    auto* pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    pesquisar->setObjectName(QStringLiteral("BTNPath"));
    auto* importar = new QPushButton(QStringLiteral("Executar Importação"), this);
    importar->setObjectName(QStringLiteral("BTNImportar"));
    auto* fechar = new QPushButton(QStringLiteral("Sair"), this);
    fechar->setObjectName(QStringLiteral("sbFechar1"));
    grade->addWidget(new QLabel(QStringLiteral("Pasta:"), this), 0, 0);
    grade->addWidget(EdPath, 0, 1);
    grade->addWidget(pesquisar, 0, 2);
    grade->addWidget(new QLabel(QStringLiteral("Arquivo:"), this), 1, 0);
    grade->addWidget(EdArquivo, 1, 1);
    grade->addWidget(importar, 1, 2);
    GridOrigem = new QTableWidget(this);
    GridOrigem->setObjectName(QStringLiteral("GridOrigem"));
    GridDestino = new QTableWidget(this);
    GridDestino->setObjectName(QStringLiteral("GridDestino"));
    // The grids are for viewing only: the import takes its values from origem_, so an edit made in
    // a cell would never reach the table.
    for (QTableWidget* g : {GridOrigem, GridDestino})
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->addWidget(new QLabel(QStringLiteral("ORIGEM"), this), 2, 0);
    grade->addWidget(GridOrigem, 3, 0, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("DESTINO"), this), 4, 0);
    grade->addWidget(GridDestino, 5, 0, 1, 3);
    Rodape1 = new QLabel(this);
    Rodape1->setObjectName(QStringLiteral("Rodape1"));
    Rodape2 = new QLabel(this);
    Rodape2->setObjectName(QStringLiteral("Rodape2"));
    grade->addWidget(Rodape1, 6, 0, 1, 2);
    grade->addWidget(Rodape2, 6, 2);
    grade->addWidget(fechar, 7, 2);
    connect(pesquisar, &QPushButton::clicked, this, &TFrm_ImportarDadosDbf_Unit::BTNPathClick);
    connect(importar, &QPushButton::clicked, this, &TFrm_ImportarDadosDbf_Unit::BTNImportarClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    // Only the new row is taken from the signal. Rows count from 0 and the footer from 1: row 0 of
    // 120 shows 120 and 1, and the -1 of a grid without a current cell shows 0.
    connect(GridOrigem, &QTableWidget::currentCellChanged, this, [this](int linha) {
        Rodape1->setText(QStringLiteral(" Total de Registro(s):") + QString::number(origem_.linhas.size())
                         + QStringLiteral("                               Registro Atual:") + QString::number(linha + 1));
    });
}

TFrm_ImportarDadosDbf_Unit::~TFrm_ImportarDadosDbf_Unit() = default;

void TFrm_ImportarDadosDbf_Unit::BTNPathClick()
{
    // Cancelling returns an empty string, which escolheArquivo treats as no file: the one read
    // before is dropped too.
    const QString escolhido = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir"), EdPath->text());
    escolheArquivo(escolhido);
}

void TFrm_ImportarDadosDbf_Unit::escolheArquivo(const QString& caminhoCompleto)
{
    // Everything is reset before the first return, so no path out of here can leave the old rows
    // paired with a new name. origem_ is emptied before the grid because removing rows can fire
    // currentCellChanged, whose handler counts origem_.linhas.
    origemAberta_ = false;
    tabela_.clear();
    origem_ = TabelaDbf{};
    GridOrigem->clear();
    GridOrigem->setRowCount(0);
    if (caminhoCompleto.isEmpty()) {
        EdPath->clear();
        EdArquivo->clear();
        return;
    }
    const QFileInfo info(caminhoCompleto);
    EdPath->setText(QDir::toNativeSeparators(info.absolutePath()));
    EdArquivo->setText(info.fileName());
    QString erro;
    if (!leDbf(info.absoluteFilePath(), &origem_, &erro)) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não Conectado !!!\n") + erro);
        return;
    }
    // Set only once the whole read has succeeded; until then the import button does nothing,
    // though the boxes already show the chosen file.
    origemAberta_ = true;
    tabela_ = tabelaDoArquivo(info.fileName());
    mostraOrigem();
}

void TFrm_ImportarDadosDbf_Unit::mostraOrigem()
{
    // The column count comes before the labels, since setHorizontalHeaderLabels only labels
    // columns that exist.
    GridOrigem->setColumnCount(static_cast<int>(origem_.campos.size()));
    GridOrigem->setHorizontalHeaderLabels(origem_.campos);
    GridOrigem->setRowCount(static_cast<int>(origem_.linhas.size()));
    for (int r = 0; r < origem_.linhas.size(); ++r) {
        for (int c = 0; c < origem_.campos.size(); ++c)
            GridOrigem->setItem(r, c, new QTableWidgetItem(textoDoValor(origem_.linhas[r].value(c))));
    }
    // Selecting the first cell fires currentCellChanged, which writes the footer. With no rows
    // there is no cell to select, so the zeros are written directly.
    if (!origem_.linhas.isEmpty())
        GridOrigem->setCurrentCell(0, 0);
    else
        Rodape1->setText(QStringLiteral(" Total de Registro(s):0                               Registro Atual:0"));
}

void TFrm_ImportarDadosDbf_Unit::mostraDestino(const QString& tabela)
{
    GridDestino->clear();
    // The headings come from the table's definition and not from the query, so an empty table
    // still shows its columns. An unknown table gives a record without fields, and the method
    // stops before the SELECT.
    const QSqlRecord colunas = db::ibdb().record(tabela);
    QStringList nomes;
    for (int i = 0; i < colunas.count(); ++i)
        nomes << colunas.fieldName(i);
    GridDestino->setColumnCount(static_cast<int>(nomes.size()));
    GridDestino->setHorizontalHeaderLabels(nomes);
    GridDestino->setRowCount(0);
    if (nomes.isEmpty())
        return;
    QSqlQuery q(db::ibdb());
    // The name is one of the database's own tables (checked by the import).
    if (!q.exec(QStringLiteral("SELECT * FROM ") + db::ibdb().driver()->escapeIdentifier(tabela, QSqlDriver::TableName)))
        return;
    int linha = 0;
    // The grid grows by one row per record, so no total is needed beforehand; linha is the next
    // row's index and ends as the count. After three records it is 3.
    while (q.next()) {
        GridDestino->insertRow(linha);
        for (int c = 0; c < nomes.size(); ++c)
            GridDestino->setItem(linha, c, new QTableWidgetItem(textoDoValor(q.value(c))));
        ++linha;
    }
    Rodape2->setText(QStringLiteral("Registro:") + QString::number(linha));
}

void TFrm_ImportarDadosDbf_Unit::BTNImportarClick()
{
    // The target is the table of the file read, whatever the box shows.
    const QString tabela = tabela_;
    // Ends silently when no file has been read successfully or its name gave no table.
    if (!origemAberta_ || tabela.isEmpty())
        return;
    const ResultadoImportacao resultado = importaTabela(tabela, origem_);
    if (!resultado.erro.isEmpty()) {
        ui::erro(QStringLiteral("Erro"), resultado.erro);
        return;
    }
    // Reached only after an import without error, so a failed one leaves the target grid as it
    // was. The name is put in upper case because mostraDestino escapes it as an identifier, and a
    // quoted SQL name is matched by case: alunos becomes ALUNOS.
    mostraDestino(tabela.toUpper());
}
