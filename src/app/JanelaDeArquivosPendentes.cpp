/*
 * Lets the clerk settle bank files that are still waiting to be written, one at a time. carrega
 * fills arquivos_ and the grid together and in the same order, so a row number is also the index
 * into the list. Both actions take the same path: escolhido turns the current row into an entry,
 * the clerk answers a dialog, the db call works on the entry's recibo, and carrega reads the list
 * afresh. avisoSemDireito is static and builds its text without a window.
 */
#include "app/JanelaDeArquivosPendentes.h"

#include "app/ItensDeMenu.h"
#include "db/PastasDeArquivos.h"
#include "platform/ui/Mensagens.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Arquivos de remessa não gravados");

// A code that db::tipoDoCodigo does not know is shown as stored, so the row is never blank for
// that reason; a known type other than the Banco do Brasil one reads plain "Remessa".
QString nomeDoTipo(const QString& codigo)
{
    const auto tipo = db::tipoDoCodigo(codigo);
    if (!tipo)
        return codigo;
    return *tipo == db::TipoDeArquivo::RemessaBancoDoBrasil ? QStringLiteral("Remessa Banco do Brasil")
                                                            : QStringLiteral("Remessa");
}

}  // namespace

QString JanelaDeArquivosPendentes::avisoSemDireito(int quantos, int edicao)
{
    QStringList direitos;
    for (const DireitoDeArquivoDeBanco& d : direitosDosArquivosDeBanco(edicao))
        direitos << QStringLiteral("%1 (%2)").arg(d.opcao).arg(d.onde);
    // Singular and plural are separate sentences because verb and pronoun change with the count: 1
    // gives "Há 1 arquivo ... não pôde", 3 gives "Há 3 arquivos ... não puderam".
    const QString quais = quantos == 1 ? QStringLiteral("Há 1 arquivo de remessa desta estação que não pôde ser gravado. Ele pode "
                                                        "ser gravado em outra pasta ou descartado")
                                       : QStringLiteral("Há %1 arquivos de remessa desta estação que não puderam ser gravados. "
                                                        "Eles podem ser gravados em outra pasta ou descartados")
                                             .arg(quantos);
    // The arg calls bind to the last literal alone, before + joins the pieces, so a percent sign
    // in the name of a right is not taken for a place marker.
    return quais + QStringLiteral(" por um usuário com direito a uma destas opções: ") + direitos.join(QStringLiteral("; "))
           + QStringLiteral(".\nSem isso %1 depois de %2 dias.")
                 .arg(quantos == 1 ? QStringLiteral("ele é descartado") : QStringLiteral("eles são descartados"))
                 .arg(db::diasDosArquivosPendentes());
}

JanelaDeArquivosPendentes::JanelaDeArquivosPendentes(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("JanelaDeArquivosPendentes"));
    setWindowTitle(kTitulo);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(new QLabel(QStringLiteral("Arquivos de gerações gravadas nesta estação que não puderam ser gravados "
                                                "na pasta dos arquivos de remessa:"),
                                 this));
    // Sorting stays off: escolhido relies on row n of the grid being entry n of arquivos_.
    grade_ = new QTableWidget(0, 4, this);
    grade_->setObjectName(QStringLiteral("Grade"));
    grade_->setHorizontalHeaderLabels(
        {QStringLiteral("Tipo"), QStringLiteral("Arquivo"), QStringLiteral("Gerado em"), QStringLiteral("Por que não foi gravado")});
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->horizontalHeader()->setStretchLastSection(true);
    grade_->verticalHeader()->hide();
    coluna->addWidget(grade_);
    auto* botoes = new QHBoxLayout;
    gravarEm_ = new QPushButton(QStringLiteral("Gravar em outra pasta..."), this);
    gravarEm_->setObjectName(QStringLiteral("btnGravarEm"));
    descartar_ = new QPushButton(QStringLiteral("Descartar"), this);
    descartar_->setObjectName(QStringLiteral("btnDescartar"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(gravarEm_);
    botoes->addWidget(descartar_);
    botoes->addStretch();
    botoes->addWidget(fechar);
    coluna->addLayout(botoes);
    connect(gravarEm_, &QPushButton::clicked, this, &JanelaDeArquivosPendentes::gravaEmOutraPasta);
    connect(descartar_, &QPushButton::clicked, this, &JanelaDeArquivosPendentes::descarta);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(780, 300);
    // Comes last because it writes to the grid and to both buttons, which must exist by then. The
    // result is not needed here: after a failed read the clerk has been told and the window has an
    // empty grid.
    carrega();
}

bool JanelaDeArquivosPendentes::carrega()
{
    QString erro;
    const auto lidos = db::arquivosPendentes(&erro);
    // A failed read counts as an empty list, so the old rows go and both buttons are disabled
    // before the error is shown. A read that finds nothing ends with the same empty grid, but
    // returns true without a message.
    arquivos_ = lidos.value_or(QList<db::ArquivoPendente>{});
    grade_->setRowCount(0);
    for (const db::ArquivoPendente& a : arquivos_) {
        const int linha = grade_->rowCount();
        grade_->insertRow(linha);
        grade_->setItem(linha, 0, new QTableWidgetItem(nomeDoTipo(a.tipo)));
        grade_->setItem(linha, 1, new QTableWidgetItem(QDir::toNativeSeparators(a.caminho)));
        grade_->setItem(linha, 2, new QTableWidgetItem(a.gravado.toString(QStringLiteral("dd/MM/yyyy hh:mm"))));
        grade_->setItem(linha, 3, new QTableWidgetItem(a.motivo));
    }
    // Emptying the grid dropped the current row, so the first one is chosen again and the buttons
    // have an entry to work on.
    if (!arquivos_.isEmpty())
        grade_->selectRow(0);
    gravarEm_->setEnabled(!arquivos_.isEmpty());
    descartar_->setEnabled(!arquivos_.isEmpty());
    if (!lidos) {
        ui::erro(kTitulo, QStringLiteral("Os arquivos não gravados não puderam ser lidos.\n") + erro);
        return false;
    }
    return true;
}

// The pointer leads into arquivos_ and holds only until carrega replaces that list, so callers
// must be done with it before they reload. With no current row the index is -1: the clerk is told
// here and callers just return on nullptr.
const db::ArquivoPendente* JanelaDeArquivosPendentes::escolhido()
{
    const int linha = grade_->currentRow();
    if (linha < 0 || linha >= arquivos_.size()) {
        ui::avisa(kTitulo, QStringLiteral("Escolha um arquivo da lista."));
        return nullptr;
    }
    return &arquivos_.at(linha);
}

void JanelaDeArquivosPendentes::gravaEmOutraPasta()
{
    const db::ArquivoPendente* arquivo = escolhido();
    if (!arquivo)
        return;
    // The save dialog asks before it names an existing file.
    QFileDialog dialogo(this, QStringLiteral("Gravar o arquivo de remessa em"));
    dialogo.setObjectName(QStringLiteral("DialogoDeDestino"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setDirectory(QDir::homePath());
    // Proposes the file's own name without its folder, which is the one that could not be written:
    // "/remessa/A1.txt" is offered as "A1.txt" in the home folder.
    dialogo.selectFile(QFileInfo(arquivo->caminho).fileName());
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    const QString destino = QDir::cleanPath(dialogo.selectedFiles().constFirst());
    QString erro;
    if (db::gravaArquivoPendenteEm(arquivo->recibo, destino, QFileInfo::exists(destino), &erro))
        ui::informa(kTitulo, QStringLiteral("O arquivo de remessa foi gravado em %1.").arg(QDir::toNativeSeparators(destino)));
    else
        ui::erro(kTitulo, erro);
    // Reloads after a failure too, so the grid follows what is pending now. arquivo dangles from
    // here on.
    carrega();
}

void JanelaDeArquivosPendentes::descarta()
{
    const db::ArquivoPendente* arquivo = escolhido();
    if (!arquivo)
        return;
    // One arg call with both values fills the markers in a single pass, so a "%2" inside the path
    // stays as it is. Any answer but yes leaves the entry waiting.
    if (!ui::pergunta(kTitulo, QStringLiteral("O arquivo de remessa %1, gerado em %2, será descartado sem ser gravado e "
                                              "não poderá ser recuperado. Descartar?")
                                   .arg(QDir::toNativeSeparators(arquivo->caminho),
                                        arquivo->gravado.toString(QStringLiteral("dd/MM/yyyy hh:mm")))))
        return;
    QString erro;
    if (!db::descartaArquivoPendente(arquivo->recibo, &erro))
        ui::erro(kTitulo, QStringLiteral("O arquivo não foi descartado.\n") + erro);
    carrega();
}
