#include "billing/PartesDaGeracao.h"

#include "app/Sessao.h"
#include "billing/CaminhoDeRemessa.h"
#include "billing/ContasDeRemessa.h"
#include "masterdata/GrupoDeOpcoes.h"
#include "platform/ui/Mensagens.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>

namespace billing {

namespace {

const QStringList kTipos{QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("R"), QStringLiteral("A"), QStringLiteral("M")};
const QStringList kMatriculas{QStringLiteral("N"), QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("F"),
                              QStringLiteral("S"), QStringLiteral("G")};

}  // namespace

QComboBox* listaDeDoisDigitos(QWidget* pai, const QString& nome, int de, int ate)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    for (int i = de; i <= ate; ++i)
        c->addItem(QString::number(i).rightJustified(2, QLatin1Char('0')));
    return c;
}

QComboBox* anoLetivoDaGeracao(QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QStringLiteral("cbAnoLet"));
    c->setEditable(true);
    c->addItems(sessao().AnosLetivos);
    c->setCurrentText(sessao().AnoLetivo);
    return c;
}

QComboBox* seriesDaGeracao(QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QStringLiteral("SERBOX"));
    c->addItem(QString());
    c->addItems({"1C", "1S", "2C", "2S", "3C", "3S", "4S", "5S", "6S", "7S", "8S", "J1", "J2", "M1", "M2", "PP"});
    return c;
}

QComboBox* turmasDaGeracao(QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QStringLiteral("TURBOX"));
    c->addItem(QString());
    for (char l = 'A'; l <= 'J'; ++l)
        c->addItem(QString(QLatin1Char(l)));
    return c;
}

masterdata::GrupoDeOpcoes* tipoDePagamentoDaGeracao(QWidget* pai)
{
    auto* g = new masterdata::GrupoDeOpcoes(QStringLiteral("Tipo de Pagamento"),
                                            {QStringLiteral("Material"), QStringLiteral("Pagamento de Mensalidade"),
                                             QStringLiteral("Reserva de Matrícula"), QStringLiteral("Adiantamento da Mensalidade"),
                                             QStringLiteral("Matrícula")},
                                            1, pai);
    g->setObjectName(QStringLiteral("rgTipPag"));
    g->setItemIndex(1);
    return g;
}

masterdata::GrupoDeOpcoes* tipoDeMatriculaDaGeracao(QWidget* pai)
{
    auto* g = new masterdata::GrupoDeOpcoes(QStringLiteral("Tipo de Matricula"),
                                            {QStringLiteral("N - Normal"), QStringLiteral("B - Bolsista"), QStringLiteral("D - Desconto"),
                                             QStringLiteral("F - Filho de Professor"), QStringLiteral("S - Seguro Escola"),
                                             QStringLiteral("G - Geral ( Sem os transferidos)")},
                                            1, pai);
    g->setObjectName(QStringLiteral("RGTIPMAT"));
    g->setItemIndex(5);
    return g;
}

QString tipoDePagamentoEscolhido(const masterdata::GrupoDeOpcoes* grupo)
{
    return kTipos.value(grupo->itemIndex(), QStringLiteral("P"));
}

QString tipoDeMatriculaEscolhido(const masterdata::GrupoDeOpcoes* grupo) { return kMatriculas.value(grupo->itemIndex()); }

QTableWidget* gradeDeContas(QWidget* pai, const QStringList& cabecalhos)
{
    auto* grade = new QTableWidget(0, 3, pai);
    grade->setObjectName(QStringLiteral("dbgCtc"));
    grade->setHorizontalHeaderLabels(cabecalhos);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    return grade;
}

QList<int> mostraContas(QTableWidget* grade, const QList<ContaDeRemessa>& contas)
{
    QList<int> chaves;
    grade->setRowCount(0);
    for (const auto& c : contas) {
        const int linha = grade->rowCount();
        grade->insertRow(linha);
        grade->setItem(linha, 0, new QTableWidgetItem(c.CTC_BANCO));
        grade->setItem(linha, 1, new QTableWidgetItem(c.CTC_AGCEDENTE));
        grade->setItem(linha, 2, new QTableWidgetItem(c.CTC_CEDENTE));
        chaves << c.CTC_CHAVE;
    }
    if (!chaves.isEmpty())
        grade->selectRow(0);
    return chaves;
}

std::optional<QString> arquivoDeRemessaDaGeracao(const QDate& hoje)
{
    QString erro;
    if (!criaPastaDeRemessa(&erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return std::nullopt;
    }
    const QString arquivo = CaminhoPadraoRemessa(sessao().TipoEscola, hoje);
    if (QFileInfo::exists(arquivo)
        && !ui::pergunta(QStringLiteral("Atenção"), QStringLiteral("Este arquivo de remessa já existe, deseja sobrescrever?")))
        return std::nullopt;
    return arquivo;
}

std::function<void(int, const QString&)> progressoDaGeracao(QLabel* atual, QProgressBar* barra)
{
    return [atual, barra](int n, const QString& nome) {
        atual->setText(QStringLiteral(" Atual: ") + QString::number(n) + QStringLiteral(" - ") + nome);
        barra->setMaximum(qMax(barra->maximum(), n + 1));
        barra->setValue(n + 1);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

}  // namespace billing
