/*
 * Builds the widgets of the remittance windows and reports how a run ended. The factories give
 * each named widget the object name it is found by and a parent that owns it. Formulario places
 * such widgets in a grid, moving one row counter down as lines are added. contaEscolhida checks
 * the grid before a run, and confereResultado shows the outcome after it.
 */
#include "bank/JanelasDeRemessa.h"

#include "app/Sessao.h"
#include "bank/TitulosDaRemessa.h"
#include "db/NossoNumero.h"
#include "platform/ui/Mensagens.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace remessa {

QLineEdit* caixa(QWidget* pai, const char* nome, const QString& texto)
{
    auto* c = new QLineEdit(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // In a QDialog, push buttons are auto-default unless told otherwise, and Enter in a text box
    // would then press one of them.
    b->setAutoDefault(false);
    return b;
}

QComboBox* lista(QWidget* pai, const char* nome, const QStringList& itens, const QString& atual)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(itens);
    // A current value missing from the items is added first, because setCurrentText on a box that
    // is not editable ignores a text it cannot find. An empty value leaves the first item
    // selected.
    if (!atual.isEmpty()) {
        if (c->findText(atual) < 0)
            c->addItem(atual);
        c->setCurrentText(atual);
    }
    return c;
}

QLabel* painel(QWidget* pai)
{
    auto* p = new QLabel(pai);
    p->setObjectName(QStringLiteral("pStatus"));
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    return p;
}

QLabel* legendaDosTipos(QWidget* pai)
{
    return new QLabel(QStringLiteral("P - Pagamento de mensalidade\nM - Material\nR - Reserva de matrícula\n"
                                     "A - Adiantamento Mensalidade \nT - Taxa"),
                      pai);
}

// Both ends are included: numeros(1, 12) gives "01" to "12". The list is empty when de is greater
// than ate, and a number of three digits keeps them all.
QStringList numeros(int de, int ate)
{
    QStringList r;
    for (int i = de; i <= ate; ++i)
        r << QString::number(i).rightJustified(2, QLatin1Char('0'));
    return r;
}

QStringList anosLetivos() { return sessao().AnosLetivos; }

QString anoDaJanelaPrincipal() { return sessao().AnoLetivo; }

QPushButton* botaoDeGerar(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = botao(pai, nome, texto);
    b->setToolTip(QStringLiteral("Gera a remessa."));
    return b;
}

QPushButton* botaoFechar(QWidget* pai)
{
    auto* b = botao(pai, "btFechar", QStringLiteral("Fechar"));
    b->setToolTip(QStringLiteral("Fechar"));
    return b;
}

QTableWidget* gradeDeContas(QWidget* pai, const QStringList& colunas)
{
    auto* g = new QTableWidget(0, int(colunas.size()), pai);
    g->setObjectName(QStringLiteral("DBGrid1"));
    g->setHorizontalHeaderLabels(colunas);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    g->setToolTip(QStringLiteral("Selecione a conta/banco antes de gerar o arquivo de remessa."));
    return g;
}

int contaEscolhida(const QTableWidget* grade, int contas)
{
    // currentRow is -1 while nothing is picked; the upper bound keeps the returned row usable as
    // an index into the caller's list of `contas` accounts.
    const int linha = grade->currentRow();
    if (linha < 0 || linha >= contas) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Selecione a conta/banco antes de gerar o arquivo de remessa."));
        return -1;
    }
    return linha;
}

// The grid is created without a parent, so the window has to put grade() into its own layout. The
// title takes row 0 across three columns, the path and its button share row 1, and l_ is left at 2
// for the first call of linha.
Formulario::Formulario(QWidget* pai, QWidget* caminho, QWidget* botaoDoCaminho) : pai_(pai), g_(new QGridLayout)
{
    g_->addWidget(new QLabel(QStringLiteral("LOCAL ONDE SERÁ GRAVADO O ARQUIVO DE REMESSA"), pai_), l_++, 0, 1, 3);
    g_->addWidget(caminho, l_, 0, 1, 2);
    g_->addWidget(botaoDoCaminho, l_++, 2);
}

void Formulario::linha(const QString& rotulo, QWidget* campo)
{
    // The label uses the current row and the field advances it, so both stay on one line; the
    // order of these two calls matters.
    g_->addWidget(new QLabel(rotulo, pai_), l_, 0);
    g_->addWidget(campo, l_++, 1);
}

bool confereResultado(QLabel* status, const bank::ResultadoDaRemessa& r)
{
    // Titles left out do not make the run a failure: the user is warned and the result is still
    // true. The status panel is left for the caller to fill in that case.
    if (r.certo) {
        if (!r.recusados.isEmpty())
            ui::avisa(QStringLiteral("Atenção"), db::mensagemDeTitulosRecusados(r.recusados));
        return true;
    }
    status->setText(QStringLiteral("Remessa não gerada."));
    ui::erro(QStringLiteral("Erro"), r.erro + QStringLiteral("\nNada foi gravado e nenhum arquivo foi gerado."));
    return false;
}

}  // namespace remessa
