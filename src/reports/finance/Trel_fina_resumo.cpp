/*
 * A search reads the chosen school year's titles and groups them by parcel, series or course;
 * preview and printing then build a report from those groups. The year and the filter are stored
 * at search time, and the report takes them from there, so its heading matches the groups even if
 * the boxes have changed since. Each output action first puts the buttons back to their state
 * before a search, and the next successful search offers them again.
 */
#include "reports/finance/Trel_fina_resumo.h"

#include "app/Sessao.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/Comum.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using financeiro::FiltroDoResumo;

Trel_fina_resumo::Trel_fina_resumo(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("rel_fina_resumo"));
    setWindowTitle(QStringLiteral("Resumo do Financeiro"));
    auto* grade = new QGridLayout(this);
    anobox = new QComboBox(this);
    anobox->setObjectName(QStringLiteral("anobox"));
    anobox->setEditable(true);
    anobox->addItems(sessao().AnosLetivos);
    anobox->setCurrentText(sessao().AnoLetivo);
    auto* grupo = new QGroupBox(QStringLiteral("Filtrar"), this);
    grupo->setObjectName(QStringLiteral("rgFiltro"));
    auto* lg = new QVBoxLayout(grupo);
    // The buttons share the group box as parent, which makes them mutually exclusive in Qt. None
    // is checked at the start, so the user has to make a choice before searching.
    auto opcao = [grupo, lg](const QString& texto, const char* nome) {
        auto* b = new QRadioButton(texto, grupo);
        b->setObjectName(QString::fromLatin1(nome));
        lg->addWidget(b);
        return b;
    };
    parcela_ = opcao(QStringLiteral("Parcela"), "rgFiltroParcela");
    serie_ = opcao(QStringLiteral("Série"), "rgFiltroSerie");
    curso_ = opcao(QStringLiteral("Curso"), "rgFiltroCurso");
    CHECA = financeiro::botao(this, QStringLiteral("Pesquisar"), "CHECA");
    PRINT1 = financeiro::botao(this, QStringLiteral("Visualizar"), "PRINT1");
    PRINT2 = financeiro::botao(this, QStringLiteral("Imprimir"), "PRINT2");
    auto* sair = financeiro::botao(this, QStringLiteral("Sair"), "btSair");
    aguarde_ = new QLabel(QStringLiteral("Aguarde, pesquisando..."), this);
    aguarde_->setObjectName(QStringLiteral("Label2"));
    aguarde_->setFrameShape(QFrame::Box);
    aguarde_->setVisible(false);
    grade->addWidget(new QLabel(QStringLiteral("Ano Letivo"), this), 0, 0);
    grade->addWidget(anobox, 0, 1);
    grade->addWidget(grupo, 1, 0, 1, 2);
    grade->addWidget(aguarde_, 2, 0, 1, 2);
    grade->addWidget(CHECA, 3, 0);
    grade->addWidget(PRINT1, 3, 1);
    grade->addWidget(PRINT2, 4, 0);
    grade->addWidget(sair, 4, 1);
    financeiro::mostraSaidas(nullptr, PRINT1, PRINT2, false);
    connect(CHECA, &QPushButton::clicked, this, &Trel_fina_resumo::CHECAClick);
    connect(PRINT1, &QPushButton::clicked, this, &Trel_fina_resumo::PRINT1Click);
    connect(PRINT2, &QPushButton::clicked, this, &Trel_fina_resumo::PRINT2Click);
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);
}

Trel_fina_resumo::~Trel_fina_resumo() = default;

void Trel_fina_resumo::CHECAClick()
{
    // Because this returns early, the chain below can treat Curso as what remains when neither of
    // the other two is checked. A new filter has to be added in both places.
    if (!parcela_->isChecked() && !serie_->isChecked() && !curso_->isChecked()) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Você deve selecionar um filtro antes de pesquisar."));
        return;
    }
    filtro_ = parcela_->isChecked() ? FiltroDoResumo::Parcela
              : serie_->isChecked() ? FiltroDoResumo::Serie
                                    : FiltroDoResumo::Curso;
    // The label, the disabled button and the wait cursor are undone right after the read and
    // before its result is tested, so the failure path restores them too. Override cursors stack
    // in Qt: each set needs exactly one restore.
    aguarde_->setVisible(true);
    CHECA->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The box is editable, so the year may have been typed with spaces around it.
    ano_ = anobox->currentText().trimmed();
    const auto linhas = financeiro::buscaResumoDoFinanceiro(sessao().UnidadeAtual, ano_, filtro_);
    QApplication::restoreOverrideCursor();
    aguarde_->setVisible(false);
    CHECA->setEnabled(true);
    if (!linhas) {
        // The groups of the previous search go, since filtro_ and ano_ already describe the new
        // one.
        grupos_.clear();
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os títulos.\n") + linhas.mensagem());
        return;
    }
    grupos_ = financeiro::gruposDoResumo(*linhas, filtro_);
    financeiro::mostraSaidas(nullptr, PRINT1, PRINT2, true);
}

// Builds a new report on each call from the stored groups. The unit's caption, the logo and the
// issue date are read now, not when the search ran.
std::unique_ptr<relatorio::Relatorio> Trel_fina_resumo::relatorio() const
{
    financeiro::CabecalhoDoResumo c;
    c.unidade = sessao().LegendaUnidade;
    c.logo = sessao().Logotipo;
    c.ano = ano_;
    c.emissao = QDate::currentDate();
    return financeiro::relatorioDoResumo(grupos_, filtro_, c);
}

void Trel_fina_resumo::PRINT1Click()
{
    financeiro::mostraSaidas(nullptr, PRINT1, PRINT2, false);
    // The returned pointer is a temporary that owns the report: the report lives until the call
    // returns and is destroyed at the end of the statement.
    relatorio()->visualiza(this);
}

void Trel_fina_resumo::PRINT2Click()
{
    financeiro::mostraSaidas(nullptr, PRINT1, PRINT2, false);
    relatorio()->imprime();
}
