/*
 * Builds the list of reports and opens the one picked. entradas() is the single table behind both
 * the visible list and the lookup. A double click or a key caught by eventFilter leads to
 * AbreRelatorio, which reads the number back from the selected text, finds the window class for
 * it, has FormRegistry create the window and passes it to MostraRelatorio. The text shown is
 * therefore also the key: its first two characters must agree with the entry's opcao.
 */
#include "app/TFrm_VISUALIZADOR_QRP_Unit.h"

#include "app/Acesso.h"
#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The table is built on the first call and kept for the whole run, so the reference returned stays
// valid and callers may loop over it without copying. Its order is the order on screen, which is
// not the order of the numbers. A new report needs one row here, with a number not used by another
// row.
const std::vector<TFrm_VISUALIZADOR_QRP_Unit::Entrada>& TFrm_VISUALIZADOR_QRP_Unit::entradas()
{
    static const std::vector<Entrada> lista = [] {
        // Numbers below ten are written with a leading zero in the text ("09", "08") but without
        // it in opcao: a C++ literal with a leading zero is octal, and 09 would not compile.
        const struct {
            int opcao;
            const char* texto;
            const char* classe;
        } dados[] = {
            {80, "80 - Recibo de Mensalidades (mais de uma parcela)", "TRel_Recibo_de_Mensalidade_Unit"},
            {29, "29 - Recibo de Mensalidade", "TRel_ReciboMensalidade_Unit"},
            {86, "86 - Mapa Financeiro", "TFRM_MapaFina"},
            {95, "95 - Mapa Financeiro - Modelo 2", "Tlista_map_fina2"},
            {38, "38 - Relação de Vencimentos (TIPO MATR -  QTD PARCELAS)", "TREL_VEN"},
            {9, "09 - Relação de Descontos", "TREL_VEN2"},
            {8, "08 - Aviso de Cobrança (1)", "TRel_AvisoDeCobranca_Unit"},
            {74, "74 - Aviso de Cobrança (2)", "TREL_AVISO_COB2_UNIT"},
            {10, "10 - Lista de Classe - Financeiro", "Tlista_classe_fina"},
            {42, "42 - Relação de Irmãos", "TRelIrmaos"},
            {63, "63 - Lista por Irmãos", "Tlista_IRMAO"},
            {66, "66 - Relação de  Alunos c/ Responsaveis", "TRel_Responsavel_Aluno_Unit"},
            {68, "68 - Relação de Alunos c/ Responsáveis c/ Mensalidade", "TRel_Responsavel_AlunoMensalidade_Unit"},
            {44, "44 - Pagamentos ao Banco", "TfrmCarBanco"},
            {46, "46 - Lista de Bolsistas", "TRel_ListaDeBolsista_Unit"},
            {37, "37 - Resumo do Financeiro", "Trel_fina_resumo"},
            {61, "61 - Etiquetas de Responsáveis", "TRel_Etiq_Res3"},
            {75, "75 - Etiqueta de Alunos", "TRel_Etiq_Res1_Unit"},
            {70, "70 - Relatório de Arquivo de Retorno de Banco", "TRel_BaixaArquivoRetornoBancos_Unit"},
            {92, "92 - Impressão de Etiquetas dos Responsaveis ( Família )", "Tetiq_res"},
            {96, "96 - Relação de Alunos Novos", "TLISTA_alu_novos"},
            {97, "97 - Relação de pgto 2", "Tfrm_Pag_belmoro2"},
            {98, "98 - Posição de pagtos", "TFRM_REL_POSPAG"},
        };
        std::vector<Entrada> v;
        // The texts carry accents and are decoded as UTF-8; the class names are plain ASCII, for
        // which Latin-1 gives the same result.
        for (const auto& d : dados)
            v.push_back({d.opcao, QString::fromUtf8(d.texto), QString::fromLatin1(d.classe)});
        return v;
    }();
    return lista;
}

// Takes the first two characters as a decimal number: "09 - Relação de Descontos" gives "09", then
// 9. A text starting with letters fails the conversion and gives 0, which AbreRelatorio takes as
// nothing to open. A number of three digits would be cut: "100 - X" would give 10.
int TFrm_VISUALIZADOR_QRP_Unit::numeroDaEntrada(const QString& texto)
{
    bool ok = false;
    const int numero = texto.left(2).toInt(&ok);
    return ok ? numero : 0;
}

TFrm_VISUALIZADOR_QRP_Unit::TFrm_VISUALIZADOR_QRP_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_VISUALIZADOR_QRP_Unit"));
    setWindowTitle(QStringLiteral("VISUALIZAR RELATÓRIOS"));
    setStyleSheet(QStringLiteral("QDialog { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1f4e79, "
                                 "stop:1 #9dc3e6); }"));
    auto* coluna = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* legenda = new QLabel(QStringLiteral("VISUALIZAR RELATÓRIOS"), this);
    legenda->setObjectName(QStringLiteral("Panel1"));
    legenda->setAlignment(Qt::AlignCenter);
    legenda->setStyleSheet(QStringLiteral("background: #1f4e79; color: white; font-weight: bold; padding: 4px;"));
    auto* fecha = new QPushButton(QStringLiteral("X"), this);
    fecha->setObjectName(QStringLiteral("SpeedButton6"));
    fecha->setFlat(true);
    // Without this the X could act as the dialog's default button and answer Enter by closing the
    // window.
    fecha->setAutoDefault(false);
    topo->addWidget(legenda, 1);
    topo->addWidget(fecha);
    coluna->addLayout(topo);

    LBox1 = new QListWidget(this);
    LBox1->setObjectName(QStringLiteral("LBox1"));
    // Each item is given the list as parent, which adds it at the end and makes the list its
    // owner.
    for (const Entrada& e : entradas()) {
        auto* item = new QListWidgetItem(e.texto, LBox1);
        // A report whose window is not part of this program shows greyed.
        if (!FormRegistry::disponivel(e.classe))
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    coluna->addWidget(LBox1, 1);

    connect(fecha, &QPushButton::clicked, this, &QDialog::close);
    connect(LBox1, &QListWidget::itemDoubleClicked, this, [this] { AbreRelatorio(); });
    // Key presses go to the focused list, not to the dialog, so the dialog has to watch the list
    // to see them first.
    LBox1->installEventFilter(this);
    ui::escFecha(this);
}

bool TFrm_VISUALIZADOR_QRP_Unit::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == LBox1 && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Return is the main key and Enter the one on the numeric keypad; Qt reports them as
        // different keys. Returning true ends the event here, so the list does not also act on it.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Space) {
            AbreRelatorio();
            return true;
        }
    }
    return QDialog::eventFilter(alvo, evento);
}

void TFrm_VISUALIZADOR_QRP_Unit::AbreRelatorio()
{
    const QListWidgetItem* item = LBox1->currentItem();
    // The current item can exist without being selected, so both are checked. The enabled flag is
    // tested again because the keyboard route calls this method whatever the state of the item.
    if (!item || !item->isSelected() || !(item->flags() & Qt::ItemIsEnabled))
        return;
    const int numero = numeroDaEntrada(item->text());
    if (numero == 0)
        return;
    QString classe;
    // The loop doesn't stop at a match, so with a repeated number the last row would win. The
    // numbers in the table are all different today.
    for (const Entrada& e : entradas()) {
        if (e.opcao == numero)
            classe = e.classe;
    }
    // Reached only when the number in the text belongs to no row, that is, when a row's text and
    // its opcao disagree.
    if (classe.isEmpty()) {
        ui::erro(QStringLiteral("Acesso"), QStringLiteral("Selecione um relatório."));
        return;
    }
    QDialog* slot = FormRegistry::criaNoSlot(classe, numero, this);
    if (!slot)
        return;
    // The class list prints on A4 for edition 5.
    if (numero == 10 && sessao().TipoEscola == 5) {
        slot->setProperty("paginaComprimento", 297);
        slot->setProperty("paginaLargura", 210);
    }
    MostraRelatorio(slot, numero, classe);
}

// Hands the registry's slot for the class to AbreFormulario along with the window, so classe must
// be the same name the window was created under in AbreRelatorio.
bool TFrm_VISUALIZADOR_QRP_Unit::MostraRelatorio(QDialog* janela, int opcao, const QString& classe)
{
    return AbreFormulario(janela, opcao, FormRegistry::slot(classe), QStringLiteral("1.14"));
}
