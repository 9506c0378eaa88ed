/*
 * Builds one search window in three forms, chosen by recibos::Modelo, and turns a found row into a
 * receipt. The public constructors pass their class name and model to the protected one, which
 * creates the boxes that model needs and leaves the other pointers null. pesquisa fills resultado_
 * and the grid in the same order, so a grid row number is also an index into resultado_. saida
 * takes the current row, gathers that student's rows, picks the heading by model and hands the
 * receipts to the report.
 */
#include "reports/lists/TRel_ReciboMensalidade_Unit.h"
#include "platform/ui/AvisoDeFalha.h"

#include "app/Sessao.h"
#include "platform/report/Relatorio.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/TextoDigitado.h"
#include "platform/ui/Mensagens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <tuple>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString tituloDaJanela(recibos::Modelo) { return QStringLiteral("Recibo de Mensalidade"); }

// The three header lines of the unit record (unit key given); the window
// tells when the unit cannot be read.
QString cabecalhoDaUnidade(const listas::Contexto& c)
{
    // A failed query and a unit that is not found both end in an empty Linha below, so the heading
    // is still built, with its fixed labels and separators in place. It reads: school name, then
    // "CNPJ:" and the number, then street - district - city - postal code.
    const auto linhas = listas::consulta(
        QStringLiteral("SELECT UNINUMCGC, UNIDESEND, UNIDESBAI, UNIDESCID, UNINUMCEP FROM XOVDUNI WHERE UNINUMUNI = ?"),
        {c.unidadeDoCaption});
    ui::mostraSeFalhou(linhas);
    const listas::Linha u = linhas && !linhas->isEmpty() ? linhas->first() : listas::Linha{};
    return c.escolaDoCaption + QLatin1Char('\n') + QStringLiteral("CNPJ:") + listas::texto(u, "UNINUMCGC")
        + QLatin1Char('\n') + listas::texto(u, "UNIDESEND") + QStringLiteral(" - ") + listas::texto(u, "UNIDESBAI")
        + QStringLiteral(" - ") + listas::texto(u, "UNIDESCID") + QStringLiteral(" - ") + listas::texto(u, "UNINUMCEP");
}

}  // namespace

TRel_ReciboMensalidade_Unit::TRel_ReciboMensalidade_Unit(QWidget* dono)
    : TRel_ReciboMensalidade_Unit(QStringLiteral("TRel_ReciboMensalidade_Unit"), recibos::Modelo::Base, dono)
{
}

// DuasVias adds the firm box, whose text at the moment of output becomes the heading.
TRel_ReciboMensalidade_bmo::TRel_ReciboMensalidade_bmo(QWidget* dono)
    : TRel_ReciboMensalidade_Unit(QStringLiteral("TRel_ReciboMensalidade_bmo"), recibos::Modelo::DuasVias, dono)
{
}

// Peludina adds the amount box, reads its heading from the unit record and starts with RGM as the
// search key.
TRel_ReciboMensalidade_Pelud_Unit::TRel_ReciboMensalidade_Pelud_Unit(QWidget* dono)
    : TRel_ReciboMensalidade_Unit(QStringLiteral("TRel_ReciboMensalidade_Pelud_Unit"), recibos::Modelo::Peludina, dono)
{
}

// modelo_ is set in the initializer list because the body branches on it from its first line. The
// order of the campo and addWidget calls is the order in which the boxes are added to the window.
TRel_ReciboMensalidade_Unit::TRel_ReciboMensalidade_Unit(const QString& classe, recibos::Modelo modelo, QWidget* dono)
    : JanelaDeLista(classe, tituloDaJanela(modelo), dono), modelo_(modelo)
{
    if (modelo_ == recibos::Modelo::DuasVias) {
        firma_ = combo(QStringLiteral("cbInstituicao"), listas::firmasDoRecibo(sessao().UniNome), false);
        firma_->setCurrentIndex(0);
        campo(QStringLiteral("Instituição"), firma_);
    }
    // The unit record is queried once, while the window is being built, so a failure is reported
    // at that point and the window carries on.
    cabecalho_ = modelo_ == recibos::Modelo::Peludina ? cabecalhoDaUnidade(contexto_) : sessao().UniMunicipio;
    texto_ = caixa(QStringLiteral("edTexto"));
    todas_ = marca(QStringLiteral("Todas as ocorrências"), QStringLiteral("cbTodas"), true);
    parcela_ = new QSpinBox(this);
    parcela_->setObjectName(QStringLiteral("seParcela"));
    // A QSpinBox stops at 0 to 99 by default, so the range is widened before use. Zero and
    // negative numbers are accepted and go to the search as they are.
    parcela_->setRange(-9999, 9999);
    parcela_->setValue(1);
    chave_ = combo(QStringLiteral("rgChave"), {QStringLiteral("RGM"), QStringLiteral("ALUNO")}, false);
    // Index 0 is RGM and 1 is ALUNO, following the list given on the line above.
    chave_->setCurrentIndex(modelo_ == recibos::Modelo::Peludina ? 0 : 1);
    campo(QStringLiteral("Texto à Pesquisar ?"), texto_);
    campo(QString(), todas_);
    campo(QStringLiteral("Parcela"), parcela_);
    campo(QStringLiteral("Chave de Busca"), chave_);
    if (modelo_ == recibos::Modelo::Peludina) {
        valor_ = caixa(QStringLiteral("edValor"));
        campo(QStringLiteral("Valor:"), valor_);
        matricial_ = marca(QStringLiteral("Matricial"), QStringLiteral("cbMatricial"));
        // Hidden but still created for this model. The other models leave the pointer null, which
        // is why saida tests it before asking whether it is checked.
        matricial_->hide();
        corpo()->addWidget(matricial_);
    }
    grade_ = new QTableWidget(0, 3, this);
    grade_->setObjectName(QStringLiteral("grade"));
    grade_->setHorizontalHeaderLabels(
        {QStringLiteral("RGM"), QStringLiteral("Nome do(s) Aluno(s)"), QStringLiteral("Data Pagto")});
    // The grid is read-only and selects one whole row at a time, because saida works from the
    // current row alone.
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->horizontalHeader()->setStretchLastSection(true);
    corpo()->addWidget(grade_);

    auto* pesquisar = botao(QStringLiteral("Pesquisar"), QStringLiteral("btnPesquisar"));
    visualizar_ = botao(QStringLiteral("Visualizar"), QStringLiteral("PRINT1"));
    imprimir_ = botao(QStringLiteral("Imprimir"), QStringLiteral("PRINT2"));
    auto* sair = botao(QStringLiteral("Sair"), QStringLiteral("btSair"));
    visualizar_->hide();
    imprimir_->hide();
    linhaDeBotoes({pesquisar, visualizar_, imprimir_, sair});
    connect(pesquisar, &QPushButton::clicked, this, &TRel_ReciboMensalidade_Unit::pesquisa);
    connect(visualizar_, &QPushButton::clicked, this, [this] { saida(true); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { saida(false); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    // The signal carries four cell numbers that the slot does not take, which Qt allows. The slot
    // asks the grid for its current row instead.
    connect(grade_, &QTableWidget::currentCellChanged, this, &TRel_ReciboMensalidade_Unit::mostraValorDaLinha);
    texto_->setFocus();
}

void TRel_ReciboMensalidade_Unit::pesquisa()
{
    recibos::BuscaDeParcela b;
    b.texto = texto_->text();
    b.todasAsOcorrencias = todas_->isChecked();
    b.chave = chave_->currentText() == QLatin1String("RGM") ? recibos::Chave::RGM : recibos::Chave::Aluno;
    b.parcela = parcela_->value();
    b.unidade = contexto_.unidadeDoCaption;
    b.ano = contexto_.ano;
    b.comClasse = modelo_ == recibos::Modelo::Peludina;
    // The model decides two things here: comClasse in the filter and the second argument. Both are
    // true for Peludina alone.
    const auto linhas = recibos::buscaParcela(b, modelo_ == recibos::Modelo::Peludina);
    // resultado_ is replaced before the grid is resized, so a row change signalled during the
    // resize already reads the new rows. A failed search leaves it empty, which also empties the
    // grid.
    resultado_ = linhas ? *linhas : listas::Linhas{};
    ui::mostraSeFalhou(linhas);
    // Kept from the search so that moving the spin box afterwards does not change the parcel
    // number on the receipt. A search for 3 followed by a change to 4 still prints 3.
    parcelaDaBusca_ = b.parcela;
    grade_->setRowCount(int(resultado_.size()));
    for (int i = 0; i < resultado_.size(); ++i) {
        const listas::Linha& l = resultado_.at(i);
        grade_->setItem(i, 0, new QTableWidgetItem(listas::texto(l, "ALUNUMMAT")));
        grade_->setItem(i, 1, new QTableWidgetItem(listas::texto(l, "ALUNOMALU")));
        grade_->setItem(i, 2, new QTableWidgetItem(ui::dataBR(l.value(QStringLiteral("CARDATPAG")).toDate())));
    }
    if (!resultado_.isEmpty()) {
        grade_->selectRow(0);
        // Called directly because selectRow sends no change signal when row 0 was already current,
        // as after a second search. Without it the box would keep the amount of the previous
        // result.
        mostraValorDaLinha();
    }
    if (modelo_ == recibos::Modelo::Peludina) {
        if (!linhas) {
            // The failure has been reported by the query runner.
        } else if (resultado_.isEmpty()) {
            ui::avisa(QStringLiteral("Pesquisa"), QStringLiteral("Nenhum registro encontrado."));
        }
    }
    // The buttons are shown here and not hidden again by a later empty search. In that case the
    // row check at the top of saida makes them do nothing.
    if (!resultado_.isEmpty()) {
        visualizar_->show();
        imprimir_->show();
    }
}

// The "Valor:" box shows the amount paid of the row chosen in the grid; the
// clerk may type another one before printing.
void TRel_ReciboMensalidade_Unit::mostraValorDaLinha()
{
    // The current row is -1 when the grid has no current cell. A change of row overwrites whatever
    // amount had been typed.
    const int linha = grade_->currentRow();
    if (modelo_ != recibos::Modelo::Peludina || !valor_ || linha < 0 || linha >= resultado_.size())
        return;
    valor_->setText(ui::numeroBR(listas::dinheiro(resultado_.at(linha), "CARVALPAG"), 2));
}

void TRel_ReciboMensalidade_Unit::saida(bool visualizar)
{
    const int linha = grade_->currentRow();
    if (linha < 0 || linha >= resultado_.size())
        return;
    // This text preview prints the chosen row alone and returns before the typed amount is looked
    // at. The title and preview flag are set before abre, and the printing stays between abre and
    // fecha.
    if (visualizar && matricial_ && matricial_->isChecked()) {
        matricial::Trabalho t(matricial::formato66x80());
        t.setTitulo(windowTitle());
        t.setVisualizar(true);
        t.abre();
        recibos::imprimeReciboMatricial(t, resultado_.at(linha), contexto_.ano,
                                        contexto_.escolaDoCaption, sessao().UniCnpj, sessao().UniEndereco,
                                        QDate::currentDate());
        t.fecha();
        return;
    }
    // A blank amount passes without a check. Otherwise the number is parsed just for the ok flag,
    // since the receipt is given the text as typed.
    if (modelo_ == recibos::Modelo::Peludina && valor_ && !valor_->text().trimmed().isEmpty()) {
        bool ok = false;
        ui::leNumeroBR(valor_->text(), &ok);
        if (!ok) {
            ui::avisa(QStringLiteral("Atenção"), ui::numeroInvalido(QStringLiteral("Valor:"), valor_->text()));
            valor_->setFocus();
            return;
        }
    }
    // Rows are matched by RGM, not by name. With rows of RGM 10, 25 and 10, choosing the first
    // puts the first and third in doAluno, in search order.
    const QString rgm = listas::texto(resultado_.at(linha), "ALUNUMMAT");
    listas::Linhas doAluno;
    for (const listas::Linha& l : resultado_)
        if (listas::texto(l, "ALUNUMMAT") == rgm)
            doAluno.append(l);
    QString cabecalho = cabecalho_, segundaVia;
    if (modelo_ == recibos::Modelo::DuasVias)
        cabecalho = firma_->currentText();
    // Peludina gets a separate heading for the second copy. For the other models segundaVia stays
    // empty.
    if (modelo_ == recibos::Modelo::Peludina) {
        const Sessao& s = sessao();
        std::tie(cabecalho, segundaVia) = recibos::cabecalhosDasVias(
            cabecalho_, s.TipoEscola, {s.UniCnpj, s.UniEndereco, s.UniBairro, s.UniTelefone});
    }
    const auto recibosDoAluno =
        recibos::receitasDeParcela(doAluno, modelo_, parcelaDaBusca_, contexto_.ano, cabecalho, sessao().UniMunicipio,
                                   valor_ ? valor_->text() : QString(), QDate::currentDate(), segundaVia);
    relatorio::Relatorio r;
    recibos::montaReciboDeParcela(r, modelo_, recibosDoAluno, contexto_.logo);
    if (visualizar)
        r.visualiza(this);
    else
        r.imprime();
}
