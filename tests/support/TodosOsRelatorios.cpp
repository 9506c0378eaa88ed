/*
 * Drives the program's report windows as a user would, collects what they print, and checks the
 * dot-matrix jobs for text that was lost or ran together. An entry of catalogo() goes into
 * executa(), which opens its window through FormRegistry, makes the choices, clicks the buttons
 * and returns the captured pages, messages and any failure as a Paginas. variacoes() and
 * mudancasDasCaixas() open the same window without printing and list single changes to feed back
 * into executa(). The windows are created under the global session's main window, so a
 * SessaoDaEscola is set up first and outlives the runs. The student and the return folder are
 * shared by the whole process and are read while a run fills its boxes, so they are set before it.
 */
#include "support/TodosOsRelatorios.h"

#include "programa/RegistroDoPrograma.h"

#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/Unidade.h"
#include "platform/report/Captura.h"
#include "platform/textprint/Saida.h"
#include "support/GravadorDeMensagens.h"
#include "support/TextosLargos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QAbstractSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace todos {

// Adds dot-matrix pages and graphic pages into one count, so a run that captured neither gives 0.
int Paginas::totalDePaginas() const
{
    int total = 0;
    for (const matricial::Trabalho& t : matriciais)
        total += t.paginas();
    for (const relatorio::Documento& d : graficos)
        total += int(d.paginas.size());
    return total;
}

QString semOMomentoDaImpressao(QString linha)
{
    // Matches a date only when a time follows it, and keeps that time as \1 for the second
    // pattern. A date followed by "14:05:09" first becomes "dd/mm/aaaa 14:05:09" and then
    // "dd/mm/aaaa hh:mm". The order matters: with the times replaced first, this pattern would
    // find no digits after the date and the printing date would stay. A date standing alone, such
    // as a due date, is left as it is.
    static const QRegularExpression emissao(QStringLiteral("\\b\\d{2}/\\d{2}/\\d{4}( +\\d{1,2}:\\d{2}(:\\d{2})?\\b)"));
    static const QRegularExpression hora(QStringLiteral("\\b\\d{1,2}:\\d{2}(:\\d{2})?\\b"));
    return linha.replace(emissao, QStringLiteral("dd/mm/aaaa\\1")).replace(hora, QStringLiteral("hh:mm"));
}

QStringList Paginas::textoDasPaginas() const
{
    // Flattens both kinds of output into lines that can be compared between runs, with a heading
    // before each page. Dot-matrix jobs and graphic reports are numbered separately, each kind
    // from 1.
    QStringList texto;
    for (int j = 0; j < matriciais.size(); ++j)
        for (int pagina = 1; pagina <= matriciais.at(j).paginas(); ++pagina) {
            // Dot-matrix pages are asked for by a number starting at 1, while the graphic pages
            // further down are a list indexed from 0; that is why only the graphic heading adds 1
            // to the page.
            texto << QStringLiteral("-- trabalho %1, página %2").arg(j + 1).arg(pagina);
            for (QString linha : matriciais.at(j).linhasDaPagina(pagina))
                texto << semOMomentoDaImpressao(linha);
        }
    for (int j = 0; j < graficos.size(); ++j)
        for (int pagina = 0; pagina < graficos.at(j).paginas.size(); ++pagina) {
            texto << QStringLiteral("-- relatório %1, página %2").arg(j + 1).arg(pagina + 1);
            for (QString linha : graficos.at(j).paginas.at(pagina).textos())
                texto << semOMomentoDaImpressao(linha);
        }
    return texto;
}

void registraTodasAsJanelas() { registraJanelasDoPrograma(); }

// The session in force is copied into anterior_ before the body replaces it, and the destructor
// puts that copy back. Objects of this class therefore nest, as long as they end in the reverse
// order of their creation.
SessaoDaEscola::SessaoDaEscola(int edicao) : anterior_(sessao())
{
    registraTodasAsJanelas();
    // Starts from a default session so that nothing an earlier test left in a field not set below
    // reaches the windows.
    sessao() = Sessao{};
    sessao().UsuarioLogado = QStringLiteral("ADMIN");
    sessao().UnidadeAtual = QStringLiteral("01");
    sessao().UniNumero = QStringLiteral("01");
    sessao().UniNome = QStringLiteral("COLÉGIO MORVALINE DEMONSTRAÇÃO");
    sessao().UniMunicipio = QStringLiteral("SÃO PAULO");
    sessao().TipoEscola = edicao;
    // The same letter fills 250 positions, so a window gets the same answer whichever of them it
    // looks up.
    sessao().DireitosUsuario = QString(250, QLatin1Char('S'));
}

SessaoDaEscola::~SessaoDaEscola()
{
    // The main window goes first, while the session it was opened under still stands. Whatever its
    // destruction writes into the session is then overwritten by the restored copy.
    principal_.reset();
    sessao() = anterior_;
}

// Builds the main window with the given year as the only item of CBANO. On a second call the new
// window is complete before the assignment destroys the earlier one. The caption's "01" goes with
// the unit number the constructor sets; entraNaUnidade() writes it anew for another unit.
void SessaoDaEscola::abrePrincipal(const QString& anoLetivo)
{
    principal_ = std::make_unique<TFrm_MORVALINE_Unit>();
    principal_->CBANO()->clear();
    principal_->CBANO()->addItem(anoLetivo);
    principal_->mostraUnidade(QStringLiteral("01 - ") + sessao().UniNome);
}

// Moves the session to another unit while keeping the edition this object was created with. The
// edition is saved before the unit's record is loaded and put back after it, so the record cannot
// change which edition the test runs. The caption is written last because it shows UniNome as it
// stands after the load. Without a main window only the session changes.
void SessaoDaEscola::entraNaUnidade(const QString& unidade)
{
    const int edicao = sessao().TipoEscola;
    carregaRegistroDaUnidade(unidade, nullptr);
    sessao().TipoEscola = edicao;
    sessao().UnidadeAtual = unidade;
    if (principal_)
        principal_->mostraUnidade(unidade + QStringLiteral(" - ") + sessao().UniNome);
}

namespace {

// The student a user types where a window asks for one: the first RGM of
// the school.
constexpr const char* kPrimeiroRgm = "00001";
// Returned by reference so that defineAluno() can replace it; escolhasDeTodos() reads it again for
// each window it fills. It starts as kPrimeiroRgm.
QString& alunoDasExecucoes()
{
    static QString rgm = QString::fromLatin1(kPrimeiroRgm);
    return rgm;
}
// Holds the folder without a slash at its end, because naPastaDeRetorno() appends a remainder that
// already begins with one.
QString& pastaDeRetorno()
{
    static QString pasta = QStringLiteral("retorno");
    return pasta;
}
// A file pattern of the catalogue under the return folder in use.
QString naPastaDeRetorno(const QString& padrao)
{
    return padrao.startsWith(QStringLiteral("retorno/")) ? pastaDeRetorno() + padrao.mid(7) : padrao;
}
// The student whose overdue fees were refinanced.
constexpr const char* kRgmRefinanciado = "00003";

QString semAtalho(QString texto)
{
    // Reduces a caption to its words: "&Visualizar (F8)" loses the mnemonic mark, then everything
    // from the " (" at position 10, leaving "Visualizar". A caption that itself begins with " ("
    // is kept, since cutting at 0 would leave nothing to compare.
    texto.remove(QLatin1Char('&'));
    const qsizetype parenteses = texto.indexOf(QStringLiteral(" ("));
    return parenteses > 0 ? texto.left(parenteses) : texto;
}

// The first button the user sees, enabled, whose caption starts with one of
// the words.
QAbstractButton* botaoPelaLegenda(QDialog* janela, const QStringList& palavras)
{
    // The words are the outer loop, so their order is a preference: with "Visualizar" listed
    // before "Imprimir", a preview button wins even if the print button comes earlier in the
    // window. Only QPushButton children are looked at; a window whose search or print is another
    // kind of button names it in its catalogue entry. Returns null when nothing matches.
    for (const QString& palavra : palavras)
        for (auto* b : janela->findChildren<QPushButton*>())
            if (b->isVisibleTo(janela) && b->isEnabled()
                && semAtalho(b->text()).startsWith(palavra, Qt::CaseInsensitive))
                return b;
    return nullptr;
}

// What every run chooses first: the student's RGM where the window has a
// box for it, and a period from the first of January to the date the window
// offers (today) where it asks for one.
void escolhasDeTodos(QDialog* janela)
{
    // Moves only the start of a period, recognised by the box's name, and keeps the year the box
    // already shows. The end date stays at what the window offers.
    for (auto* data : janela->findChildren<QDateEdit*>()) {
        const QString nome = data->objectName();
        if (nome.compare(QStringLiteral("dtpIni"), Qt::CaseInsensitive) == 0
            || nome.compare(QStringLiteral("dtIni"), Qt::CaseInsensitive) == 0)
            data->setDate(QDate(data->date().year(), 1, 1));
    }
    for (auto* caixa : janela->findChildren<QLineEdit*>()) {
        if (!caixa->objectName().contains(QStringLiteral("rgm"), Qt::CaseInsensitive) || !caixa->isVisibleTo(janela))
            continue;
        // setText() does not emit editingFinished, so the signal is sent by hand for windows that
        // look the student up when the user leaves the box. Boxes the user cannot see are passed
        // over above.
        caixa->setText(alunoDasExecucoes());
        Q_EMIT caixa->editingFinished();
    }
}

// The generic student window on the first RGM: the individual booklet
// opens from it, for the student it shows.
std::unique_ptr<QWidget> alunoNaJanela()
{
    // Gives the caller a student window that has already searched for kPrimeiroRgm, or null when
    // the registry does not create it. The caller owns it and must keep it alive longer than the
    // window opened with it as parent.
    std::unique_ptr<QWidget> aluno(FormRegistry::cria(QStringLiteral("TFrm_CadAluno_padrao"), sessao().principal));
    if (!aluno)
        return aluno;
    aluno->show();
    if (auto* localizar = aluno->findChild<QLineEdit*>(QStringLiteral("Ed_Localizar")))
        localizar->setText(QString::fromLatin1(kPrimeiroRgm));
    if (auto* botao = aluno->findChild<QAbstractButton*>(QStringLiteral("BtnLocalizar")))
        botao->click();
    // Lets work queued by the search run before the booklet window reads the student from this
    // one.
    QCoreApplication::processEvents();
    return aluno;
}

// A choice must have the type its widget takes: a QDateEdit is given this QDate, while a text box
// needs an already formatted string such as hojeBR(). A QDate turned into text by QVariant would
// come out in ISO form, not as dd/MM/yyyy.
QDate inicioDoAno() { return QDate(QDate::currentDate().year(), 1, 1); }
QString hojeBR() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }
// This month's parcel ("12" in December): the fee a user prints first.
QString mesAtual() { return QDate::currentDate().toString(QStringLiteral("MM")); }
QString anoAtual() { return QString::number(QDate::currentDate().year()); }

}  // namespace

// Turns a list of names and values into a function that applies them in order, so a later choice
// sees what an earlier one set off in the window. The list is captured by copy and outlives the
// temporary it is written as, but an Escolha holds only a pointer to its name: that text must live
// as long as the function, as a literal or a name from nomeGuardado() does.
std::function<void(QDialog*)> escolhas(const QList<Escolha>& lista)
{
    return [lista](QDialog* janela) {
        for (const Escolha& e : lista) {
            // A name the window does not have gives null, every cast below then fails, and the
            // choice is passed over without a word. A misspelled name in the catalogue therefore
            // shows only in the printed result.
            QWidget* w = janela->findChild<QWidget*>(QString::fromLatin1(e.nome));
            if (auto* combo = qobject_cast<QComboBox*>(w)) {
                // findText() compares the whole text, case and blanks included, which is why the
                // catalogue writes " Mensalidade" with its leading blank. When nothing matches, an
                // editable combo takes the text as typed and any other keeps its current item.
                const int i = combo->findText(e.valor.toString());
                if (i >= 0)
                    combo->setCurrentIndex(i);
                else if (combo->isEditable())
                    combo->setCurrentText(e.valor.toString());
            } else if (auto* data = qobject_cast<QDateEdit*>(w)) {
                data->setDate(e.valor.toDate());
            } else if (auto* caixa = qobject_cast<QLineEdit*>(w)) {
                // setText() emits neither textEdited nor editingFinished. Both are sent here in
                // the order typing would send them, so handlers tied to either one run.
                caixa->setText(e.valor.toString());
                Q_EMIT caixa->textEdited(caixa->text());
                Q_EMIT caixa->editingFinished();
            } else if (auto* botao = qobject_cast<QAbstractButton*>(w)) {
                // setChecked() changes the state without emitting clicked, and emits toggled only
                // if the state really changes. mudaDepoisDaBusca() clicks instead where the click
                // itself matters.
                botao->setChecked(e.valor.toBool());
            } else if (auto* grade = qobject_cast<QTableWidget*>(w)) {
                // Selects the first row whose first cell begins with the value, so "341" finds a
                // bank by its code whatever text follows it. Rows without an item in that column
                // are skipped, and with no match the current cell stays.
                for (int linha = 0; linha < grade->rowCount(); ++linha)
                    if (grade->item(linha, 0) && grade->item(linha, 0)->text().startsWith(e.valor.toString())) {
                        grade->setCurrentCell(linha, 0);
                        break;
                    }
            }
        }
    };
}

// The list is built on the first call and then kept, so the months and dates in its choices are
// those of that moment, even if the program runs past midnight. The return folder is different: it
// is resolved during each run, both by the function in the TrelBxAutomatica entry and by executa()
// for a file pattern. A window may appear more than once with different choices, as Tfrm_Pag_Pelud
// does for its three reports. Named buttons are clicked in the order given, the last one being the
// one that prints.
const QList<Relatorio>& catalogo()
{
    // Without buttons: the search the window offers (Buscar, Pesquisar,
    // Executar...), then its preview, or its print when it has no preview.
    static const QList<Relatorio> lista{
        // ---- app
        {QStringLiteral("Consulta do log"), QStringLiteral("Tfrm_cons_log"), escolhas({{"dtInicial", inicioDoAno()}}), {QStringLiteral("fbtn_consulta1"), QStringLiteral("FlatButton2")}},
        {QStringLiteral("Relação de alunos transferidos"), QStringLiteral("ImprimeTransferidos"), {}, {}},
        // ---- bank
        {QStringLiteral("Relação de baixas por arquivo de retorno"), QStringLiteral("TRel_BaixaArquivoRetornoBancos_Unit"), escolhas({{"dbgCtc", "341"}}),
         {QStringLiteral("btPesquisar"), QStringLiteral("btVisualizar")}, QStringLiteral("retorno/*.RET")},
        // ---- printing (booklets)
        {QStringLiteral("Carnê individual"), QStringLiteral("TFrm_emssCarneIndividual_Unit"), {}, {}, {}, {},
         alunoNaJanela},
        {QStringLiteral("Emissão de carnês"), QStringLiteral("TREL_emi_CARNE"), escolhas({{"R1", true}, {"ComboBox1", "1S"}, {"MDIA", "10"}, {"MMES", mesAtual()}}), {}},
        {QStringLiteral("Emissão de carnês (Quelm)"), QStringLiteral("TREL_emi_CARNE_quelm"), escolhas({{"CBser", "1S"}, {"CBpar", mesAtual()}, {"edDIA", "10"}, {"edMES", mesAtual()}}), {QStringLiteral("SpeedButton2"), QStringLiteral("sbvisu")}},
        {QStringLiteral("Carnê"), QStringLiteral("TREL_CARNE"), escolhas({{"r2", true}, {"MaskEdit1", kPrimeiroRgm}, {"RB1", true}, {"CBpar", mesAtual()}}), {}},
        {QStringLiteral("Carnê (Brix)"), QStringLiteral("TREL_CARNE_brix"), escolhas({{"r2", true}, {"MaskEdit1", kPrimeiroRgm}, {"RB1", true}, {"CBpar", mesAtual()}}), {}},
        // ---- events
        {QStringLiteral("Relatório de dívidas"), QStringLiteral("TFRM_RelDividas"), escolhas({{"EDrgm", kRgmRefinanciado}, {"CBtipo", " Mensalidade"}}), {}},
        {QStringLiteral("Recibo de dívidas"), QStringLiteral("TFRM_ReciboDividas"), escolhas({{"EDrgm", kRgmRefinanciado}, {"CBpar", "01"}}), {}},
        {QStringLiteral("Pagamentos de dívidas"), QStringLiteral("Tfrm_RelPgtoDiv"), {}, {}},
        {QStringLiteral("Inadimplência de dívidas"), QStringLiteral("Tfrm_InadimDiv"), {}, {}},
        {QStringLiteral("Resumo de dívidas"), QStringLiteral("Tfrm_ResumoDiv"), {}, {}},
        {QStringLiteral("Pagamentos de matrículas"), QStringLiteral("Tfrm_Pag_Mat_Pelud"), {}, {}},
        {QStringLiteral("Relatório de eventos"), QStringLiteral("TFRM_RelEventos"), {}, {}},
        {QStringLiteral("Carnês e boletos de eventos"), QStringLiteral("Tfim_gerar_eve"), escolhas({{"cbEventos", "02 - FORMATURA"}, {"cbParcela", "01"}, {"edDia", "10"}, {"edMes", "11"}}), {QStringLiteral("SpeedButton2")}},
        // ---- financial reports
        {QStringLiteral("Posição de pagamentos"), QStringLiteral("TFrm_pospag_Unit"), {}, {}},
        {QStringLiteral("Posição de pagamentos (Sarvenelo)"), QStringLiteral("TFrm_pospag_SV"), {}, {}},
        {QStringLiteral("Posição de pagamentos por período"), QStringLiteral("TfrmPosPagPer"), {}, {QStringLiteral("btPesq"), QStringLiteral("btImp")}},
        {QStringLiteral("Posição de pagamentos matricial"), QStringLiteral("TFRM_REL_POSPAG"), {}, {}},
        {QStringLiteral("Posição da família"), QStringLiteral("TFrm_pospag_osko"), {}, {}},
        {QStringLiteral("Relação de pagamentos por aluno"), QStringLiteral("Tfrm_Pag_Pelud"), escolhas({{"ckbPag", true}}), {}},
        {QStringLiteral("Relação de pagamentos por vencimento"), QStringLiteral("Tfrm_Pag_Pelud"), escolhas({{"ckbMes", true}}), {}},
        {QStringLiteral("Relação de diferenças mensais"), QStringLiteral("Tfrm_Pag_Pelud"), escolhas({{"ckbDif", true}}), {}},
        {QStringLiteral("Relação de pagamentos (Quibrolândia)"), QStringLiteral("Tfrm_Pag_qb"), {}, {}},
        {QStringLiteral("Relação de pagamentos por parcela (Belmoro)"), QStringLiteral("Tfrm_Pag_belmoro"), escolhas({{"ckbMes", true}}), {}},
        {QStringLiteral("Relação de pagamentos por aluno (Belmoro)"), QStringLiteral("Tfrm_Pag_belmoro"), escolhas({{"ckbPag", true}}), {}},
        {QStringLiteral("Relação de pagamentos (Belmoro 2)"), QStringLiteral("Tfrm_Pag_belmoro2"), {}, {}},
        {QStringLiteral("Relação de pagamentos por parcela (Quelm)"), QStringLiteral("Tfrm_Pag_quelm"), escolhas({{"ckbMes", true}}), {}},
        {QStringLiteral("Relação de pagamentos por aluno (Quelm)"), QStringLiteral("Tfrm_Pag_quelm"), escolhas({{"ckbPag", true}}), {}},
        {QStringLiteral("Relação de diferenças mensais (Quelm)"), QStringLiteral("Tfrm_Pag_quelm"), escolhas({{"ckbDif", true}}), {}},
        {QStringLiteral("Relação de pagamentos por tipo de baixa"), QStringLiteral("Tfrm_Pag_PeludM"), {}, {}},
        {QStringLiteral("Relação de pagamentos por família"), QStringLiteral("Tfrm_Pag_osko"), {}, {}},
        {QStringLiteral("Pagamentos no vencimento"), QStringLiteral("Tfrm_Pag_osko_2"), {}, {}},
        {QStringLiteral("Integração contábil"), QStringLiteral("Trel_Integracao_Pelud_unit"), {}, {}},
        {QStringLiteral("Integração contábil (Belmoro)"), QStringLiteral("Trel_Integracao_belmoro_unit"), {}, {}},
        {QStringLiteral("Faturamento mensal"), QStringLiteral("TREL_FATU"), {}, {}},
        {QStringLiteral("Faturamento mensal (Quelm)"), QStringLiteral("TREL_FATU_quelm"), {}, {}},
        {QStringLiteral("Relação de cheques"), QStringLiteral("Tfrm_lis_cheque"), {}, {}},
        {QStringLiteral("Relação de cheques (Belmoro)"), QStringLiteral("Tfrm_lis_cheque_belmoro"), {}, {}},
        {QStringLiteral("Lista para a contabilidade"), QStringLiteral("Tfrm_Rel_Cont_Pelud"), {}, {}},
        {QStringLiteral("Relação de baixas manuais"), QStringLiteral("TfrmBaiManual"), {}, {}},
        {QStringLiteral("Relação de nossos números"), QStringLiteral("Tfrm_NossoNum"), {}, {}},
        {QStringLiteral("Controle de pagamentos por nível"), QStringLiteral("TrelIntCont_pelud"), {}, {}},
        {QStringLiteral("Controle de pagamentos por nível (Belmoro)"), QStringLiteral("TrelIntCont_belmoro"), {}, {}},
        {QStringLiteral("Relação de baixas automáticas"), QStringLiteral("TrelBxAutomatica"),
         [](QDialog* j) {
             // The processed return files of the working directory, all of them.
             j->findChild<QLineEdit*>(QStringLiteral("ed_PATH_ORIGEM"))
                 ->setText(QDir::current().filePath(naPastaDeRetorno(QStringLiteral("retorno/BKP*.RET"))));
         },
         {QStringLiteral("CHECA"), QStringLiteral("SB3"), QStringLiteral("sbEXECUTAR")}},
        {QStringLiteral("Relação por vencimento (Quelm)"), QStringLiteral("TRel_Vencimento_Quelm"), {}, {}},
        {QStringLiteral("Pagamentos ao banco"), QStringLiteral("TfrmCarBanco"), escolhas({{"eData1", inicioDoAno().toString(QStringLiteral("dd/MM/yyyy"))}, {"eData2", hojeBR()}}), {}},
        {QStringLiteral("Resumo do financeiro"), QStringLiteral("Trel_fina_resumo"), escolhas({{"rgFiltroParcela", true}}), {}},
        {QStringLiteral("Resumo do financeiro por aluno"), QStringLiteral("Trel_fina_resumo_res"), escolhas({{"DATAINICIAL", inicioDoAno().toString(QStringLiteral("dd/MM/yyyy"))}, {"DATAFINAL", hojeBR()}}), {}},
        {QStringLiteral("Mapa financeiro"), QStringLiteral("TFRM_MapaFina"), escolhas({{"CBSer", "1S"}, {"CBTur", "A"}}), {}},
        {QStringLiteral("Fechamento de caixa (Quelm)"), QStringLiteral("TFRM_Rel_Fechamento_Quelm"), {}, {}},
        {QStringLiteral("Relação de descontos"), QStringLiteral("TREL_VEN2"), {}, {}},
        {QStringLiteral("Mapa financeiro gráfico"), QStringLiteral("Tlista_map_fina"), {}, {}},
        {QStringLiteral("Mapa financeiro gráfico 2"), QStringLiteral("Tlista_map_fina2"), {}, {}},
        // ---- delinquency
        {QStringLiteral("Inadimplência - telefones"), QStringLiteral("Tfrm_Fone_Ina"), {}, {}},
        {QStringLiteral("Inadimplência (Pelud)"), QStringLiteral("Tfrm_Ina_pelud"), {}, {}},
        {QStringLiteral("Inadimplência (Quibrolândia)"), QStringLiteral("Tfrm_Ina_qb"), {}, {}},
        {QStringLiteral("Inadimplência - telefones (Belmoro)"), QStringLiteral("Tfrm_Fone_belmoro"), {}, {}},
        {QStringLiteral("Inadimplência - telefones (Osko)"), QStringLiteral("Tfrm_Fone_osko"), {}, {}},
        {QStringLiteral("Inadimplência - telefones (Vope)"), QStringLiteral("Tfrm_Fone_vope"), {}, {}},
        {QStringLiteral("Inadimplência - endereço"), QStringLiteral("Tfrm_END_Ina2"), {}, {}},
        {QStringLiteral("Pagamentos em atraso (Pelud)"), QStringLiteral("Tfrm_PagAtrasado_Pelud"), escolhas({{"cbMes", mesAtual()}}), {}},
        {QStringLiteral("Inadimplência por série"), QStringLiteral("Trel_fina2_Unit"), {}, {}},
        {QStringLiteral("Posição por série"), QStringLiteral("TfrmPosSer"), {}, {}},
        {QStringLiteral("Aviso por e-mail"), QStringLiteral("TfrmMail"), {}, {}, {}, QStringLiteral("lê as matrículas de arquivos dBASE de outro programa (aliasfina)")},
        {QStringLiteral("Carnê em atraso"), QStringLiteral("TREL_CARNE_atraso"), {}, {}},
        {QStringLiteral("Aviso de cobrança"), QStringLiteral("TRel_AvisoDeCobranca_Unit"), {}, {}},
        {QStringLiteral("Aviso de cobrança 2"), QStringLiteral("TREL_AVISO_COB2_UNIT"), {}, {}},
        {QStringLiteral("Aviso de cobrança (Pelud)"), QStringLiteral("TREL_AVISO_COB_PELUD_UNIT"), {}, {}},
        {QStringLiteral("Carta de débitos corrigidos (Osko)"), QStringLiteral("TREL_AVISO_COB_osko_UNIT"), {}, {}},
        {QStringLiteral("Aviso de cobrança (Tovane)"), QStringLiteral("TREL_AVISO_COB_TOVANE_UNIT"), {}, {}},
        {QStringLiteral("Inadimplência por aluno"), QStringLiteral("TRel_FINA4_Unit"), {}, {}},
        // ---- lists
        {QStringLiteral("Recibo de mensalidade"), QStringLiteral("TRel_Recibo_de_Mensalidade_Unit"), escolhas({{"ERGM", ""}, {"SERBOX", "1S"}, {"rbTipoP", true}, {"cbParcelaIni", "01"}, {"cbParcelaFim", "02"}}), {}},
        {QStringLiteral("Recibo de mensalidades"), QStringLiteral("TRel_ReciboMensalidade_Unit"), {}, {}},
        {QStringLiteral("Recibo de mensalidades (Belmoro)"), QStringLiteral("TRel_ReciboMensalidade_bmo"), {}, {}},
        {QStringLiteral("Recibo de mensalidades (Pelud)"), QStringLiteral("TRel_ReciboMensalidade_Pelud_Unit"), {}, {}},
        {QStringLiteral("Lista de classe"), QStringLiteral("Tlista_classe_fina"), escolhas({{"ANOBOX", anoAtual()}, {"rbSerie", true}, {"SERBOX", "1S"}}), {}},
        {QStringLiteral("Relação de vencimentos"), QStringLiteral("TREL_VEN"), {}, {}},
        {QStringLiteral("Etiquetas de responsáveis"), QStringLiteral("Tetiq_res"), {}, {}},
        {QStringLiteral("Bolsas (Pelud)"), QStringLiteral("TREL_Bolsa_PELUD_UNIT"), {}, {}},
        {QStringLiteral("Descontos - endereço"), QStringLiteral("Tfrm_END_des1"), {}, {}},
        {QStringLiteral("Lista de bolsistas"), QStringLiteral("TRel_ListaDeBolsista_Unit"), {}, {}},
        {QStringLiteral("Bolsistas (Quelm)"), QStringLiteral("TRel_Bolsista_Quelm"), {}, {}},
        {QStringLiteral("Alunos novos"), QStringLiteral("TLISTA_alu_novos"), {}, {}},
        {QStringLiteral("Resumo"), QStringLiteral("TRESUMO"), {}, {}},
        {QStringLiteral("Relação de irmãos matricial"), QStringLiteral("TREL_mx_irmao"), {}, {}},
        {QStringLiteral("Relação de irmãos"), QStringLiteral("TRelIrmaos"), escolhas({{"ANOBOX", anoAtual()}}), {}},
        {QStringLiteral("Lista de irmãos"), QStringLiteral("Tlista_IRMAO"), {}, {}},
        {QStringLiteral("Responsáveis e alunos"), QStringLiteral("TRel_Responsavel_Aluno_Unit"), {}, {}},
        {QStringLiteral("Lista de responsáveis"), QStringLiteral("Tlista_respon"), {}, {}},
        {QStringLiteral("Responsáveis e mensalidades"), QStringLiteral("TRel_Responsavel_AlunoMensalidade_Unit"), {}, {}},
        {QStringLiteral("Etiquetas 3"), QStringLiteral("TRel_Etiq_Res3"), {}, {}},
        {QStringLiteral("Etiquetas 1"), QStringLiteral("TRel_Etiq_Res1_Unit"), {}, {}},
        {QStringLiteral("Etiquetas 4"), QStringLiteral("TRel_Etiq_Res4"), escolhas({{"anoBox", anoAtual()}}), {}},
        {QStringLiteral("Etiquetas de pedagógico"), QStringLiteral("Tetiq_res_ped"), {}, {}},
        {QStringLiteral("Etiquetas de irmãos"), QStringLiteral("TRel_Etiq_irmao_Unit"), escolhas({{"RB1", true}}), {}},
    };
    return lista;
}

// Names the windows left out of catalogo(), grouped by the reason they are not run as reports.
// Being listed here does not keep a window from being opened: alunoNaJanela() creates
// TFrm_CadAluno_padrao as the parent of the individual booklet.
const QStringList& janelasSemRelatorio()
{
    static const QStringList lista{
        // app: settings, tools and maintenance
        QStringLiteral("TFrm_PasswordDlg_Unit"), QStringLiteral("TFrm_ImportarDadosDbf_Unit"),
        QStringLiteral("TFrm_RetirarRegistrosDuplicados_Unit"), QStringLiteral("TFrm_COPIARTABELA_Unit"),
        QStringLiteral("Tfrm_backup"), QStringLiteral("TFrm_AutoMtric_Unit"), QStringLiteral("TfrmExportacaoQB"),
        QStringLiteral("ZerarDescontos"), QStringLiteral("ManutencaoMatriculasConfirmadas"), QStringLiteral("NovosCampos"),
        QStringLiteral("TFrm_PARAMETROS_Unit"), QStringLiteral("TFrm_SENHA_Unit"), QStringLiteral("TFrm_VISUALIZADOR_QRP_Unit"),
        // masterdata: registers
        QStringLiteral("TFrm_CadAluno_padrao"), QStringLiteral("TFrm_CadAluno_Unit"), QStringLiteral("TFrm_CON_ALUNO_Unit"),
        QStringLiteral("Tcadres_fina"), QStringLiteral("TFrm_Cadastro_Classe_Unit"), QStringLiteral("TFrm_Cadastro_Unidade_Unit"),
        QStringLiteral("TFrm_Cadastro_Mens_Unit"), QStringLiteral("TFrm_Cadastro_Produtos_Unit"),
        QStringLiteral("TfrmCadPlanos_Unit"), QStringLiteral("Tfrm_val_aluno"),
        // billing: generation of titles, booklets and remittances (they write)
        QStringLiteral("TFrm_inirem"), QStringLiteral("TfrmBradesco"), QStringLiteral("TFrm_recup_carnosso"),
        QStringLiteral("TFrm_GerarNF_Unit"), QStringLiteral("TfrmGeraCarne_Unit"), QStringLiteral("TfrmGeraCarFam"),
        QStringLiteral("Tfrm_via2"), QStringLiteral("TFrm_GerarCarneTovaneBB_Unit"), QStringLiteral("TFrm_GerarCarnepeluditau_Unit"),
        QStringLiteral("TFrm_GerarCarnebrix_Unit"), QStringLiteral("TFrm_GerarCarnequelm_Unit"),
        QStringLiteral("TFrm_GerarCarneBelmoro_Unit"), QStringLiteral("TFrm_GeraCarneIndividual_Unit"),
        QStringLiteral("TFrm_GeraeventoIndividual_Unit"), QStringLiteral("TFrm_TituloAlterar_Unit"),
        QStringLiteral("TFrm_Titulo_Deletar_Unit"),
        // printing: the event titles of the Sarvenelo edition (recorded, not printed)
        QStringLiteral("TREL_emi_CARNE_vope"),
        // bank: remittance and return files, accounts
        QStringLiteral("TFrm_HEADER_Unit_qb"), QStringLiteral("TFrm_RemessaBancoDoBrasil_Unit"),
        QStringLiteral("TFrm_REMESSA_UNIBANCO_Unit"), QStringLiteral("TFrm_HEADER_Unit"), QStringLiteral("TFrm_TRAILLER_Unit"),
        QStringLiteral("TFrm_HeaderBancoBrasil_Unit"), QStringLiteral("TFrm_TraillerBancoDoBrasil_Unit"),
        QStringLiteral("TFrm_Tipo2_BancoDoBrasil_Unit"), QStringLiteral("TFrm_ContaConvenio_Unit"),
        QStringLiteral("TFrm_REMESSA_itau_Unit"), QStringLiteral("TFrm_remessa_Unit"),
        QStringLiteral("TFrm_GERACAO_CARNE_COBREBEM_Unit"), QStringLiteral("TFrm_RETORNO_UNIBANCO_Unit"),
        QStringLiteral("TfrmBxTitDesc_unit"), QStringLiteral("TFrm_RetornoBancoDoItau_Unit"),
        QStringLiteral("TFrm_RetornoBancoDoBrasil_Unit"), QStringLiteral("TFrm_RET_UNIBANCO_BELMOR_Unit"),
        QStringLiteral("TFrm_Bradesco_Unit"),
        // settlement: the counter (its receipt prints as part of a settlement)
        QStringLiteral("TFrm_BaixaTituloEventosManual_Unit"), QStringLiteral("TFrm_BaixaTituloManual_Unit"),
        QStringLiteral("TFrm_pagmanu_Unit"),
        // events: registers, generation and cancellation
        QStringLiteral("TFrm_EVENTOS_2"), QStringLiteral("TFrm_EVENTOS_Unit"), QStringLiteral("TFrm_EntraEvento3_Unit"),
        QStringLiteral("Tfrm_ger_cancel"), QStringLiteral("TfrmLimpaCAR"), QStringLiteral("TFRM_Dividas"),
    };
    return lista;
}

// Applies to the windows filled from now on. An entry that sets its own RGM box keeps its own
// student, because the entry's choices are made after the common ones.
void defineAluno(const QString& rgm) { alunoDasExecucoes() = rgm; }

// Takes the folder without a slash at its end. A relative one is resolved against the working
// directory at the time of the run.
void definePastaDeRetorno(const QString& pasta) { pastaDeRetorno() = pasta; }

// Brings the window to the state a plain run would print from, then lists the ways to depart from
// it by one choice. Each inner list is meant as the variation of one run of executa(). Nothing is
// clicked or printed here, and the window is destroyed on return.
QList<QList<Escolha>> variacoes(const Relatorio& entrada)
{
    QList<QList<Escolha>> lista;
    // A registered action runs without a window, so there is nothing to vary.
    if (FormRegistry::acoesRegistradas().contains(entrada.janela))
        return lista;
    std::unique_ptr<QDialog> janela(FormRegistry::cria(entrada.janela, sessao().principal));
    if (!janela)
        return lista;
    janela->show();
    QCoreApplication::processEvents();
    escolhasDeTodos(janela.get());
    if (entrada.escolhas)
        entrada.escolhas(janela.get());
    // The choices may enable, hide or refill other widgets; their handlers finish here, before the
    // state is read.
    QCoreApplication::processEvents();
    // Names the choices are made by (escolhas() finds a widget by its name).
    static QList<QByteArray> nomes;
    // An Escolha keeps a bare pointer, so the name has to outlive both the window and this call.
    // The list is static for that reason, and a name already in it is reused, which keeps repeated
    // calls from growing it.
    auto nome = [](const QWidget* w) -> const char* {
        const QByteArray n = w->objectName().toLatin1();
        for (const QByteArray& guardado : std::as_const(nomes))
            if (guardado == n)
                return guardado.constData();
        // The characters live in the byte array's own heap block, which moves along with the array
        // when the list grows. Pointers handed out earlier stay valid.
        nomes.append(n);
        return nomes.last().constData();
    };
    // Asks for a name that occurs once in the window, because escolhas() takes the first widget of
    // that name and could otherwise change a different one from the one listed.
    auto oferecido = [&](const QWidget* w) {
        return !w->objectName().isEmpty() && w->isEnabled() && janela->findChildren<QWidget*>(w->objectName()).size() == 1;
    };
    // The radio button already checked is left out, since choosing it again would only repeat the
    // plain run.
    for (auto* radio : janela->findChildren<QRadioButton*>())
        if (oferecido(radio) && radio->isVisibleTo(janela.get()) && !radio->isChecked())
            lista.append({{nome(radio), true}});
    for (auto* marca : janela->findChildren<QCheckBox*>()) {
        // A tick with "matricial" in its caption or name is listed even when hidden, so the
        // dot-matrix form of a report is exercised too. Other hidden ticks are not.
        const bool matricial = marca->text().contains(QStringLiteral("matricial"), Qt::CaseInsensitive)
            || marca->objectName().contains(QStringLiteral("matricial"), Qt::CaseInsensitive);
        if (oferecido(marca) && (marca->isVisibleTo(janela.get()) || matricial)) {
            // Normally one choice, the tick turned over. A hidden tick gets a second one in front,
            // named "__mostra__" and carrying the widget's name as its value; executa() reads that
            // as an order to show the widget before the choices are applied.
            QList<Escolha> virada{{nome(marca), !marca->isChecked()}};
            // A hidden tick is shown for the run, so its window reads it.
            if (!marca->isVisibleTo(janela.get()))
                virada.prepend({"__mostra__", marca->objectName()});
            lista.append(virada);
        }
    }
    // Each item other than the current one becomes a run of its own: four items with one selected
    // give three variations. The limit of six items keeps a combo to at most five extra runs, and
    // editable combos are left out.
    for (auto* combo : janela->findChildren<QComboBox*>())
        if (oferecido(combo) && combo->isVisibleTo(janela.get()) && !combo->isEditable() && combo->count() > 1
            && combo->count() <= 6)
            for (int i = 0; i < combo->count(); ++i)
                if (i != combo->currentIndex())
                    lista.append({{nome(combo), combo->itemText(i)}});
    return lista;
}

namespace {

// A widget's name, kept for the life of the program (an Escolha holds a
// pointer to it).
const char* nomeGuardado(const QWidget* w)
{
    // Does for mudancasDasCaixas() what the local function in variacoes() does there, with a
    // separate list that also lasts as long as the program.
    static QList<QByteArray> nomes;
    const QByteArray n = w->objectName().toLatin1();
    for (const QByteArray& guardado : std::as_const(nomes))
        if (guardado == n)
            return guardado.constData();
    nomes.append(n);
    return nomes.last().constData();
}

// Another text for a box: a date the next day, a number one more (one less
// when one more does not fit), any other text cleared; a blank box stays.
QString outroTexto(const QLineEdit* caixa)
{
    const QString texto = caixa->text();
    // An empty date mask still contains its slashes, so they are removed before the test for
    // blankness. Returning the text unchanged tells mudancasDasCaixas() that there is no change to
    // list.
    if (QString(texto).remove(QLatin1Char('/')).trimmed().isEmpty())
        return texto;
    // Dates are tried before numbers and must be real calendar dates in this form; text that only
    // looks like one falls through and is cleared at the end.
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (data.isValid())
        return data.addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    static const QRegularExpression numero(QStringLiteral("^\\d+$"));
    if (numero.match(texto).hasMatch()) {
        const qlonglong n = texto.toLongLong();
        // The width is kept with leading zeros, so "00001" becomes "00002" and "09" becomes "10".
        // "99" would grow to "100", longer than before, so it goes down to "98" instead. Digits
        // too many for a qlonglong read as 0, which gives zeros ending in 1.
        QString outro = QStringLiteral("%1").arg(n + 1, int(texto.size()), 10, QLatin1Char('0'));
        if (outro.size() > caixa->maxLength() || outro.size() > texto.size())
            outro = QStringLiteral("%1").arg(n > 0 ? n - 1 : n + 1, int(texto.size()), 10, QLatin1Char('0'));
        return outro;
    }
    return QString();
}

// The boxes changed after the search, as a user changes them: a radio
// button or check box is clicked.
void mudaDepoisDaBusca(QDialog* janela, const QList<Escolha>& lista)
{
    // Works on a window whose search has already run. Buttons are handled here because a click
    // also emits clicked, which setChecked() in escolhas() does not; the remaining widgets, and
    // names that are not found, go through escolhas().
    for (const Escolha& e : lista) {
        auto* botao = qobject_cast<QAbstractButton*>(janela->findChild<QWidget*>(QString::fromLatin1(e.nome)));
        if (botao) {
            // A click turns a check box over, so it is made only when the state differs from the
            // one wanted.
            if (botao->isChecked() != e.valor.toBool())
                botao->click();
        } else {
            escolhas({e})(janela);
        }
    }
    // Lets the handlers of the changes finish before the print button is clicked.
    QCoreApplication::processEvents();
}

}  // namespace

// Lists one change for each box the user can reach, meant for the depoisDaBusca argument of
// executa(), which applies it between the search and the print. It differs from variacoes() in
// covering dates, text boxes and long combos as well, in taking one other item per combo, and in
// leaving hidden ticks out.
QList<QList<Escolha>> mudancasDasCaixas(const Relatorio& entrada)
{
    QList<QList<Escolha>> lista;
    if (FormRegistry::acoesRegistradas().contains(entrada.janela))
        return lista;
    // Declared before the window so that it is destroyed after it. In the other order the owner
    // would delete its child window and the window's own unique_ptr would delete it a second time.
    std::unique_ptr<QWidget> dono;
    if (entrada.dono)
        dono = entrada.dono();
    std::unique_ptr<QDialog> janela(FormRegistry::cria(entrada.janela, dono ? dono.get() : sessao().principal.data()));
    if (!janela)
        return lista;
    janela->show();
    QCoreApplication::processEvents();
    escolhasDeTodos(janela.get());
    if (entrada.escolhas)
        entrada.escolhas(janela.get());
    QCoreApplication::processEvents();
    // Also requires the widget to be visible, since these are changes a user makes by hand with
    // the results on the screen.
    auto oferecido = [&](const QWidget* w) {
        return !w->objectName().isEmpty() && w->isEnabled() && w->isVisibleTo(janela.get())
            && janela->findChildren<QWidget*>(w->objectName()).size() == 1;
    };
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (!oferecido(w))
            continue;
        if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            if (!radio->isChecked())
                lista.append({{nomeGuardado(w), true}});
        } else if (auto* marca = qobject_cast<QCheckBox*>(w)) {
            lista.append({{nomeGuardado(w), !marca->isChecked()}});
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // The next item that reads otherwise.
            for (int k = 1; k <= combo->count(); ++k) {
                // Walks on from the current item and wraps round: with item 2 of 4 current, it
                // tries 3, 0, 1 and then 2 itself. Without a current item the index is -1 and the
                // walk begins at 0. Items with the same text as the current one are passed over,
                // and an empty combo never enters the loop, so there is no division by zero.
                const int i = (std::max(combo->currentIndex(), -1) + k) % combo->count();
                if (combo->itemText(i) != combo->currentText()) {
                    lista.append({{nomeGuardado(w), combo->itemText(i)}});
                    break;
                }
            }
        } else if (auto* data = qobject_cast<QDateEdit*>(w)) {
            lista.append({{nomeGuardado(w), data->date().addDays(1)}});
        } else if (auto* caixa = qobject_cast<QLineEdit*>(w)) {
            // Editable combos, spin boxes and date boxes contain a line edit of their own. It is
            // skipped because the change is made through the widget around it.
            if (caixa->isReadOnly() || qobject_cast<QComboBox*>(caixa->parentWidget())
                || qobject_cast<QAbstractSpinBox*>(caixa->parentWidget()))
                continue;
            // An unchanged result means the box was blank, and such a box is not listed.
            const QString outro = outroTexto(caixa);
            if (outro != caixa->text())
                lista.append({{nomeGuardado(w), outro}});
        }
    }
    return lista;
}

// Runs the first catalogue entry of that window. Where several entries share one, as with
// Tfrm_Pag_Pelud, the later ones can only be run by passing the entry itself. An unknown name is
// reported in falha, with no pages.
Paginas executa(const QString& janela, GravadorDeMensagens& mensagens, const QList<Escolha>& variacao)
{
    for (const Relatorio& r : catalogo())
        if (r.janela == janela)
            return executa(r, mensagens, variacao);
    Paginas p;
    p.falha = QStringLiteral("janela fora do catálogo: ") + janela;
    return p;
}

// Opens the window, makes the common choices, then the entry's, then the variation, so the later
// one wins where two touch the same box. It then searches, applies depoisDaBusca and prints.
// Problems are reported in falha rather than thrown, and whatever was captured up to that point is
// still returned.
Paginas executa(const Relatorio& entrada, GravadorDeMensagens& mensagens, const QList<Escolha>& variacao,
                const QList<Escolha>& depoisDaBusca)
{
    Paginas paginas;
    // Both captures are in place before any window exists, so output a window produces while
    // opening or filling its boxes is collected too.
    matricial::CapturaDeImpressao capturaMatricial;
    relatorio::CapturaDeRelatorios capturaGrafica;
    // The recorder belongs to the caller and may already hold messages of earlier runs; only those
    // added after this position are attributed to this one.
    const qsizetype antes = mensagens.mostradas.size();
    std::unique_ptr<QWidget> dono;  // outlives the window it owns
    std::unique_ptr<QDialog> janela;

    // A window the report opens on its own (a file dialog, a window of
    // choices) is closed and noted, so that a run never waits for a user.
    // A file dialog gets the file once: one that does not take it (it
    // says the file is not found) is closed and noted like any other.
    QTimer vigia;
    // QPointer becomes null when its dialog is destroyed, so a later dialog that happens to get
    // the same address is not taken for one that already had its file.
    QList<QPointer<QWidget>> arquivoDado;
    vigia.setInterval(10);
    // A modal window opened by a click runs its own event loop, and click() does not return until
    // it closes. Code after the click could not close it, but this timer also fires inside that
    // nested loop.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // The report's own window may be modal as well and must not be closed. A hidden one is on
        // its way out already.
        if (!modal || modal == janela.get() || !modal->isVisible())
            return;
        if (auto* dialogo = qobject_cast<QFileDialog*>(modal);
            dialogo && !entrada.arquivo.isEmpty() && !arquivoDado.contains(QPointer<QWidget>(dialogo))) {
            arquivoDado.append(dialogo);
            // The file name part of the pattern may hold wildcards. The matches are sorted by name
            // and the first is used, so the choice is the same in each run: of A1.RET and B2.RET,
            // A1.RET. With no match the dialog is noted and closed below.
            const QFileInfo padrao(QDir::current().filePath(naPastaDeRetorno(entrada.arquivo)));
            const QStringList achados = padrao.dir().entryList({padrao.fileName()}, QDir::Files, QDir::Name);
            if (!achados.isEmpty()) {
                const QString arquivo = padrao.dir().filePath(achados.first());
                dialogo->selectFile(arquivo);
                // selectFile leaves the name box alone while it has the
                // focus (the dialog may already have given it): the box
                // then takes the file itself.
                if (auto* nome = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    nome->setText(arquivo);
                // accept() is protected in QFileDialog, so it is called by name through the
                // meta-object. If the dialog refuses the file and stays open, the next tick finds
                // it in arquivoDado and closes it.
                QMetaObject::invokeMethod(dialogo, "accept");
                return;
            }
        }
        paginas.janelasInesperadas.append(modal->objectName() + QStringLiteral(" \"") + modal->windowTitle()
                                          + QLatin1Char('"'));
        // reject() ends a dialog's exec() as if the user had cancelled; a modal widget that is not
        // a dialog has only close().
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->close();
    });
    vigia.start();

    // An action has no boxes or buttons of its own here, so the entry's choices, the variation and
    // depoisDaBusca play no part in it.
    if (FormRegistry::acoesRegistradas().contains(entrada.janela)) {
        FormRegistry::executa(entrada.janela);
    } else {
        if (entrada.dono)
            dono = entrada.dono();
        janela.reset(FormRegistry::cria(entrada.janela, dono ? dono.get() : sessao().principal.data()));
        if (!janela) {
            paginas.falha = QStringLiteral("janela não registrada: ") + entrada.janela;
        } else {
            janela->show();
            QCoreApplication::processEvents();
            escolhasDeTodos(janela.get());
            if (entrada.escolhas)
                entrada.escolhas(janela.get());
            // Hidden ticks are shown before the variation is applied. The names are compared as
            // byte arrays because nome is a bare pointer, and == on it would compare addresses.
            // escolhas() passes over "__mostra__" itself, since it looks for a widget of that
            // name.
            for (const Escolha& e : variacao)
                if (QByteArray(e.nome) == "__mostra__")
                    if (QWidget* w = janela->findChild<QWidget*>(e.valor.toString()))
                        w->show();
            escolhas(variacao)(janela.get());
            QCoreApplication::processEvents();
            if (entrada.botoes.isEmpty()) {
                // The window's own search, then its preview or print.
                if (QAbstractButton* busca = botaoPelaLegenda(
                        janela.get(), {QStringLiteral("Buscar"), QStringLiteral("Busca"), QStringLiteral("Pesquisar"),
                                       QStringLiteral("Executar"), QStringLiteral("Execute"), QStringLiteral("Localizar"),
                                       QStringLiteral("Checar"), QStringLiteral("Consultar")})) {
                    busca->click();
                    QCoreApplication::processEvents();
                    paginas.buscou = true;
                    // Reached only when a search button was found; without one, depoisDaBusca is
                    // not applied and buscou stays false, which tells the caller that the changes
                    // were never tried.
                    mudaDepoisDaBusca(janela.get(), depoisDaBusca);
                }
                // Looked up only after the search and its events, because a window may enable its
                // print button once there are results. Finding none is a failure only if nothing
                // has been captured yet: in some windows a button such as "Executar" prints by
                // itself.
                if (QAbstractButton* saida = botaoPelaLegenda(
                        janela.get(), {QStringLiteral("Visualizar"), QStringLiteral("Imprimir"), QStringLiteral("Imprime"),
                                       QStringLiteral("Relatório")}))
                    saida->click();
                else if (paginas.falha.isEmpty() && capturaMatricial.trabalhos.isEmpty()
                         && capturaGrafica.registros.isEmpty())
                    paginas.falha = QStringLiteral("nenhum botão de visualizar ou imprimir à vista");
                QCoreApplication::processEvents();
            }
            for (const QString& nome : entrada.botoes) {
                // The buttons before the last one search; the last prints.
                if (entrada.botoes.size() > 1 && &nome == &entrada.botoes.last()) {
                    // The last button is recognised by its address in the list, so a name given
                    // twice is not mistaken for it. With CHECA, SB3 and sbEXECUTAR the changes are
                    // made after SB3 and before sbEXECUTAR. An entry with a single button has no
                    // search step, so nothing is changed.
                    paginas.buscou = true;
                    mudaDepoisDaBusca(janela.get(), depoisDaBusca);
                }
                auto* botao = janela->findChild<QAbstractButton*>(nome);
                if (!botao) {
                    paginas.falha = QStringLiteral("sem o botão ") + nome;
                    break;
                }
                // click() does nothing on a disabled button. Without this test the run would look
                // like a report that had no pages.
                if (!botao->isEnabled()) {
                    paginas.falha = QStringLiteral("botão desabilitado: ") + nome;
                    break;
                }
                botao->click();
                QCoreApplication::processEvents();
            }
        }
    }
    // The timer stops before the window is destroyed, so it cannot act while the window is being
    // taken down. The window goes while its owner and both captures still exist, and the results
    // are read after that.
    vigia.stop();
    janela.reset();

    paginas.matriciais = capturaMatricial.trabalhos;
    for (const auto& r : capturaGrafica.registros)
        paginas.graficos.append(r.documento);
    for (qsizetype i = antes; i < mensagens.mostradas.size(); ++i)
        paginas.mensagens.append(mensagens.mostradas.at(i).texto);
    return paginas;
}

// Looks for fields with no visible space between them, in two ways: inside a single text, by the
// shape of amounts and dates, and between neighbouring texts of a line, by the distance between
// them. Texts that print over each other are left to largos::sobreposicoes().
QStringList camposColados(const matricial::Trabalho& t)
{
    // Cells in units of 1/17 of a column, as the overlap check counts them:
    // a column is 17 units, a condensed letter on a page of fewer than 17
    // characters per inch as many units as the page has characters per inch.
    const int cpi = t.formato().caracteresPorPolegada;
    // The part of a text that leaves ink, from inicio up to but not including fim, with letra as
    // the width of one character. The text and its column are kept as printed, blanks included,
    // for the message.
    struct Campo {
        qint64 inicio, fim, letra;
        QString texto;
        int coluna;
        bool condensado;
    };
    auto descricao = [](const Campo& c) {
        return QStringLiteral("\"%1\" (coluna %2%3)")
            .arg(c.texto.trimmed())
            .arg(c.coluna)
            .arg(c.condensado ? QStringLiteral(", condensado") : QString());
    };
    // An amount or a date with a letter or a digit right beside it.
    static const QRegularExpression dentro(
        QStringLiteral("\\d,\\d\\d[\\p{L}\\d]"            // 99,99 then a letter or digit
                       "|\\d\\d/\\d\\d/\\d{4}[\\p{L}\\d]"   // a date then a letter or digit
                       "|[\\p{L}\\d]\\d\\d/\\d\\d/\\d{4}"   // a letter or digit then a date
                       "|(?<![\\d.])\\d{4,}\\.\\d{3},\\d\\d"  // 0599.999,99
                       "|\\p{L}\\d{1,3}(?:\\.\\d{3})*,\\d\\d(?!\\d)"),  // NOME99,00
        QRegularExpression::UseUnicodePropertiesOption);
    // A text beginning with one of these continues the one before it, so "50" followed directly by
    // "%" is not reported.
    static const QString continuacao = QStringLiteral(",.;:)%");
    QStringList saida;
    int pagina = 0;
    for (const matricial::Pagina& p : t.todasAsPaginas()) {
        ++pagina;
        // Keyed by line number, so a page's neighbours are reported from top to bottom whatever
        // order the job printed them in.
        QMap<int, QList<Campo>> porLinha;
        for (const matricial::Texto& x : p.textos) {
            const QString& s = x.texto;
            qsizetype primeira = 0, ultima = s.size() - 1;
            while (primeira < s.size() && s.at(primeira) == QLatin1Char(' '))
                ++primeira;
            while (ultima >= 0 && s.at(ultima) == QLatin1Char(' '))
                --ultima;
            // A text of blanks prints nothing, so it neither counts as a neighbour nor separates
            // two others.
            if (primeira > ultima)
                continue;
            const qint64 letra = x.condensado && cpi < 17 ? cpi : 17;
            const qint64 base = qint64(x.coluna - 1) * 17;
            // At 10 characters per inch, a condensed text of two blanks and "AB" at column 5 has
            // its base at 4 * 17 = 68 and letters 10 units wide, so it runs from 68 + 20 = 88 to
            // 68 + 40 = 108.
            const Campo c{base + primeira * letra, base + (ultima + 1) * letra, letra, s, x.coluna, x.condensado};
            // A discount percentage prints with the decimals its box keeps
            // (up to four: "33,3333"), which is one field, not an amount
            // with a digit beside it.
            static const QRegularExpression percentual(QStringLiteral("^\\d{1,3},\\d{3,4} ?%?$"));
            // Reports the first match in a text, so "150,00MARIA" gives one entry showing "0,00M".
            // The exemption for percentages needs the whole text to be one; the same digits inside
            // a longer text are still reported.
            if (const QRegularExpressionMatch m = dentro.match(s);
                m.hasMatch() && !percentual.match(s.trimmed()).hasMatch())
                saida << QStringLiteral("página %1, linha %2: \"%3\" em %4")
                             .arg(pagina)
                             .arg(x.linha)
                             .arg(m.captured(0), descricao(c));
            porLinha[x.linha].append(c);
        }
        for (auto it = porLinha.begin(); it != porLinha.end(); ++it) {
            QList<Campo>& campos = it.value();
            // Sorted by where the ink starts, since a job may print a line's fields in any order.
            // Fields starting at the same place keep the order they were printed in.
            std::stable_sort(campos.begin(), campos.end(),
                             [](const Campo& a, const Campo& b) { return a.inicio < b.inicio; });
            for (qsizetype j = 1; j < campos.size(); ++j) {
                const Campo& b = campos.at(j);
                // The text printed last before b, ending nearest to it.
                const Campo* a = nullptr;
                // Only texts ending at or before b's start qualify, and the one ending last wins.
                // It need not be the previous one in the sorted list, as a longer text may start
                // later and run under b.
                for (qsizetype i = 0; i < j; ++i)
                    if (campos.at(i).fim <= b.inicio && (!a || campos.at(i).fim > a->fim))
                        a = &campos.at(i);
                if (!a)
                    continue;
                bool entre = false;  // another text starts between them
                // Had such a text ended before b, it would have been chosen as a. One found here
                // therefore reaches into b and covers the gap, so a and b are not true neighbours.
                for (qsizetype i = 0; i < campos.size() && !entre; ++i)
                    entre = &campos.at(i) != a && &campos.at(i) != &b && campos.at(i).inicio < b.inicio
                            && campos.at(i).fim > a->fim;
                // Fields count as joined when the gap is less than half of the narrower letter.
                // Between two normal texts, a ending at 170 and b starting at 170 is reported,
                // while one free column gives 2 * 17 >= 17 and passes. With a condensed text at 10
                // characters per inch ending at 50 and a normal one at column 4, which starts at
                // 51, the gap of 1 is reported.
                if (entre || 2 * (b.inicio - a->fim) >= std::min(a->letra, b.letra))
                    continue;
                const QChar primeiraDeB = b.texto.trimmed().at(0);
                if (continuacao.contains(primeiraDeB) || a->texto.trimmed().endsWith(QLatin1Char('(')))
                    continue;
                saida << QStringLiteral("página %1, linha %2: %3 colado a %4")
                             .arg(pagina)
                             .arg(it.key())
                             .arg(descricao(b), descricao(*a));
            }
        }
    }
    return saida;
}

// Sums up the losses of one run as lines that start with execucao, and returns an empty list when
// there are none. Each job is checked for overflow, overlap and joined fields independently, so it
// can add up to three lines. Only the first two cases of each kind are quoted, with the total
// given for overlaps and joined fields. Messages count only when no dot-matrix job was captured,
// and then their second and third lines are quoted.
QStringList perdasDosMatriciais(const Paginas& paginas, const QString& execucao)
{
    QStringList perdas;
    for (const matricial::Trabalho& t : paginas.matriciais) {
        if (!t.transbordos().isEmpty())
            perdas << execucao + t.descricaoDosTransbordos().mid(0, 2).join(QStringLiteral(" | "));
        const QStringList sobre = largos::sobreposicoes(t);
        if (!sobre.isEmpty())
            perdas << execucao + QString::number(sobre.size()) + QStringLiteral(" sobreposições: ")
                    + sobre.mid(0, 2).join(QStringLiteral(" | "));
        const QStringList colados = camposColados(t);
        if (!colados.isEmpty())
            perdas << execucao + QString::number(colados.size()) + QStringLiteral(" campos colados: ")
                    + colados.mid(0, 2).join(QStringLiteral(" | "));
    }
    // A run that checks its job before it stores anything (the Quelm
    // booklet) refuses it without printing: only its message tells.
    for (const QString& m : paginas.mensagens)
        if (m.contains(QStringLiteral("escreveu fora da página")) && paginas.matriciais.isEmpty())
            perdas << execucao + m.section(QLatin1Char('\n'), 1, 2).replace(QLatin1Char('\n'), QStringLiteral(" | "));
    return perdas;
}

}  // namespace todos
