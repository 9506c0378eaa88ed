/*
 * Exports the clients of the session's school year to a text file and then lists the same rows in
 * a grid. The constructor only builds the window, with the grid's columns taken from
 * colunasDaExportacao(). The work runs in BitBtn1Click in a fixed order: read all rows, write the
 * file, fill the grid. Rows thus appear only once the file has been written.
 */
#include "app/TfrmExportacaoQB.h"

#include "app/ExportacaoDeClientes.h"
#include "app/Sessao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QDir>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmExportacaoQB::TfrmExportacaoQB(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("frmExportacaoQB"));
    setWindowTitle(QStringLiteral("EXPORTAÇÃO DOS DADOS"));
    auto* coluna = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("EXPORTAÇÃO DOS DADOS"), this);
    titulo->setObjectName(QStringLiteral("Label1"));
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    titulo->setFont(fonte);
    coluna->addWidget(titulo);

    auto* meio = new QHBoxLayout;
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The headings come from the export's own column list, so a column added there shows up here
    // in the same position.
    QStringList cabecalhos;
    for (const ColunaDeExportacao& c : colunasDaExportacao())
        cabecalhos << c.nome;
    DBGrid1->setColumnCount(int(cabecalhos.size()));
    DBGrid1->setHorizontalHeaderLabels(cabecalhos);
    DBGrid1->verticalHeader()->hide();
    meio->addWidget(DBGrid1, 1);
    auto* Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Fixed text, not worked out from colunasDaExportacao(): a change in the file's layout has to
    // be repeated here by hand. Positions count from 1 and include both ends, so "Nome : 10 - 39"
    // is 30 characters wide.
    Memo1->setPlainText(QStringLiteral("Codigo : 1 - 8\nNome   : 10 - 39\nTipo : 41 - 41\nCPF: 43 - 57\n"
                                       "ENDERECO: 58 - 97\nBAIRRO: 99 - 110\nCEP: 112 - 119\nCIDADE: 121 - 136\n"
                                       "ESTADO: 137 - 138"));
    Memo1->setMaximumWidth(180);
    meio->addWidget(Memo1);
    coluna->addLayout(meio, 1);

    auto* botoes = new QHBoxLayout;
    auto* exportar = new QPushButton(QStringLiteral("Exportar"), this);
    exportar->setObjectName(QStringLiteral("BitBtn1"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("BitBtn2"));
    botoes->addStretch();
    botoes->addWidget(exportar);
    botoes->addWidget(fechar);
    coluna->addLayout(botoes);
    connect(exportar, &QPushButton::clicked, this, &TfrmExportacaoQB::BitBtn1Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);
}

TfrmExportacaoQB::~TfrmExportacaoQB() = default;

// The two failures leave the grid in different states. When reading fails no file is written, and
// the grid keeps the rows of the last export. When writing fails the grid is emptied, so that it
// doesn't show rows as exported.
void TfrmExportacaoQB::BitBtn1Click()
{
    const QString ano = sessao().AnoLetivo;
    QList<LinhaDeExportacao> linhas;
    QString erro;
    if (!leClientesParaExportacao(ano, &linhas, &erro)) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Os alunos não puderam ser lidos; nada foi exportado.\n") + erro);
        return;
    }
    // The file goes to the process's current directory, which depends on how the program was
    // started and need not be the program's own folder.
    if (!gravaExportacao(QDir::current().filePath(QStringLiteral("teste.txt")), linhas, &erro)) {
        DBGrid1->setRowCount(0);
        ui::erro(QStringLiteral("Erro"), QStringLiteral("O arquivo teste.txt não pôde ser gravado.\n") + erro);
        return;
    }
    // The rows must exist before the cells are set, since setItem does nothing for a row outside
    // the table. The table owns the items and deletes those of an earlier export when they are
    // replaced.
    DBGrid1->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i)
        for (int j = 0; j < linhas.at(i).size(); ++j)
            DBGrid1->setItem(i, j, new QTableWidgetItem(linhas.at(i).at(j)));
}
