/*
 * Searches for students by year, series, class, RGM, parcel range and payment type, then prints
 * receipts for those found. executa takes a snapshot of the boxes, builds a filter from it and
 * keeps both the snapshot and the students. saida rebuilds the same filter from the kept snapshot,
 * so boxes edited after the search do not alter the receipts. The output buttons appear when a
 * search finds students and are hidden again by each output, so another one needs a new search.
 */
#include "reports/lists/TRel_Recibo_de_Mensalidade_Unit.h"
#include "platform/ui/AvisoDeFalha.h"

#include "app/Sessao.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Mensagens.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The first letter of each entry is its type code, and its position is the radio button's id.
// "P-Pagamento de Mensalidade." gives tipo "P" and the object name rbTipoP, so the letters must
// stay distinct.
const QStringList kTipos{QStringLiteral("M-Material."), QStringLiteral("P-Pagamento de Mensalidade."),
                         QStringLiteral("R-Reserva de Matrícula."), QStringLiteral("A-Adiantamento de Mensalidade."),
                         QStringLiteral("U-Anuidade")};
// Numbers are padded to two digits: 1 becomes "01" and 13 stays "13".
QStringList parcelas()
{
    QStringList p;
    for (int i = 1; i <= 13; ++i)
        p << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return p;
}
}  // namespace

TRel_Recibo_de_Mensalidade_Unit::TRel_Recibo_de_Mensalidade_Unit(QWidget* dono)
    : JanelaDeLista(QStringLiteral("TRel_Recibo_de_Mensalidade_Unit"), QStringLiteral("RECIBO DE MENSALIDADES"), dono)
{
    // The combo is created whatever TipoEscola is, but it is hidden and gets no labelled row
    // unless the value is 1.
    firma_ = combo(QStringLiteral("cbInstituicao"), listas::firmasDoRecibo(sessao().UniNome), false);
    firma_->setCurrentIndex(0);
    firma_->setVisible(sessao().TipoEscola == 1);
    if (sessao().TipoEscola == 1)
        campo(QStringLiteral("Instituição"), firma_);
    ano_ = combo(QStringLiteral("ANOBOX"), listas::anos(2000, 2010));
    // The year is written as edit text, so it may lie outside the years offered in the list.
    ano_->setEditText(contexto_.ano);
    serie_ = combo(QStringLiteral("SERBOX"), listas::seriesDeTodasAsUnidades());
    const auto turmas = recibos::turmasDasDescricoes();
    // The descriptions are read only if the classes were. Otherwise the first failure is carried
    // over, so the single check below reports either one, and turmas_ stays empty.
    const auto descricoes = turmas ? recibos::descricoesDeTurma() : turmas.falha();
    turma_ = combo(QStringLiteral("TURBOX"), turmas ? *turmas : QStringList{});
    if (!ui::mostraSeFalhou(descricoes))
        turmas_ = *descricoes;
    rgm_ = caixa(QStringLiteral("ERGM"), 5);
    parcelaInicial_ = combo(QStringLiteral("cbParcelaIni"), parcelas());
    parcelaFinal_ = combo(QStringLiteral("cbParcelaFim"), parcelas());
    campo(QStringLiteral("ANO:"), ano_);
    campo(QStringLiteral("SÉRIE:"), serie_);
    campo(QStringLiteral("TURMA:"), turma_);
    campo(QStringLiteral("RGM:"), rgm_);
    campo(QStringLiteral("Nº PARCELA"), parcelaInicial_);
    campo(QStringLiteral("Nº PARCELA"), parcelaFinal_);

    auto* grupo = new QGroupBox(QStringLiteral("Tipo de Pagamento"), this);
    auto* lg = new QVBoxLayout(grupo);
    tipos_ = new QButtonGroup(this);
    for (int i = 0; i < kTipos.size(); ++i) {
        auto* r = radio(kTipos[i], QStringLiteral("rbTipo%1").arg(kTipos[i].left(1)));
        lg->addWidget(r);
        tipos_->addButton(r, i);
    }
    corpo()->addWidget(grupo);

    auto* executar = botao(QStringLiteral("Execute"), QStringLiteral("BitBtn1"));
    visualizar_ = botao(QStringLiteral("Visualizar"), QStringLiteral("sbPrinter1"));
    imprimir_ = botao(QStringLiteral("Imprimir"), QStringLiteral("sbPrinter2"));
    auto* fechar = botao(QStringLiteral("Fechar"), QStringLiteral("SpeedButton3"));
    visualizar_->hide();
    imprimir_->hide();
    linhaDeBotoes({executar, visualizar_, imprimir_, fechar});
    connect(executar, &QPushButton::clicked, this, &TRel_Recibo_de_Mensalidade_Unit::executa);
    connect(visualizar_, &QPushButton::clicked, this, [this] { saida(true); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { saida(false); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads from the snapshot it is given, never from the live boxes. With no type marked, tipo stays
// empty, and both callers take that as a reason to stop.
recibos::FiltroVariasParcelas TRel_Recibo_de_Mensalidade_Unit::filtro(const ui::EscolhasDaBusca& e) const
{
    recibos::FiltroVariasParcelas f;
    f.ano = e.texto(ano_);
    f.serie = e.texto(serie_);
    f.turma = e.texto(turma_);
    f.rgm = e.texto(rgm_);
    f.parcelaInicial = e.texto(parcelaInicial_);
    f.parcelaFinal = e.texto(parcelaFinal_);
    for (QAbstractButton* tipo : tipos_->buttons())
        if (e.marcada(tipo)) {
            f.formaDePagamento = kTipos.at(tipos_->id(tipo));
            f.tipo = f.formaDePagamento.left(1);
        }
    return f;
}

void TRel_Recibo_de_Mensalidade_Unit::executa()
{
    const ui::EscolhasDaBusca escolhas(this);
    const recibos::FiltroVariasParcelas f = filtro(escolhas);
    // Both early returns come before any member is changed, so the previous search and its buttons
    // remain as they were.
    if (f.tipo.isEmpty())
        return;
    if (f.tipo == QLatin1String("U")) {
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("ABUIDADE NÃO DISPONÍVEL"));
        return;
    }
    // Stored together with the students it found, because saida combines the two.
    escolhas_ = escolhas;
    const auto alunos = recibos::alunosDoRecibo(f);
    alunos_ = alunos ? *alunos : listas::Linhas{};
    ui::mostraSeFalhou(alunos);
    visualizar_->setVisible(!alunos_.isEmpty());
    imprimir_->setVisible(!alunos_.isEmpty());
}

void TRel_Recibo_de_Mensalidade_Unit::saida(bool visualizar)
{
    // Hidden before the checks and the page reading, so a failed reading also leaves the buttons
    // hidden until the next search.
    visualizar_->hide();
    imprimir_->hide();
    const recibos::FiltroVariasParcelas f = filtro(escolhas_);
    if (alunos_.isEmpty() || f.tipo.isEmpty() || f.tipo == QLatin1String("U"))
        return;
    const bool firma = sessao().TipoEscola == 1;
    const Sessao& s = sessao();
    // When TipoEscola is 1 the chosen firm is the heading and the address is left empty. Otherwise
    // both come from the session, the address as street - district - Fone: number - CNPJ.
    const QString escola = firma ? escolhas_.texto(firma_) : s.UniNome;
    const QString endereco = firma ? QString()
                                   : s.UniEndereco + QStringLiteral(" - ") + s.UniBairro + QStringLiteral(" - Fone: ")
            + s.UniTelefone + QStringLiteral(" - ") + s.UniCnpj;
    const auto paginas = ui::lidoOuAvisa(recibos::paginasVariasParcelas(alunos_, f, turmas_, escola, endereco));
    if (!paginas)
        return;
    relatorio::Relatorio r;
    recibos::montaReciboVariasParcelas(r, *paginas, contexto_.logo);
    if (visualizar)
        r.visualiza(this);
    else
        r.imprime();
}
