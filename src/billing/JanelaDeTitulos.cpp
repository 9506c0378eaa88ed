/*
 * Shared parts of the student title windows: finding the student on screen, building the header
 * with his data, and filling the title grid. The student comes either from an open student window
 * or from a database read by unit, year and RGM. The header functions create the widgets and hand
 * their pointers to the window, which passes them back when data is to be loaded. Failed reads are
 * reported here, and leave the header or grid empty.
 */
#include "billing/JanelaDeTitulos.h"

#include "app/Sessao.h"
#include "billing/GradeDeTitulos.h"
#include "billing/ManutencaoDeTitulos.h"
#include "billing/TitulosIndividuais.h"
#include "masterdata/CadastroDeAlunos.h"
#include "platform/ui/Mensagens.h"
#include "masterdata/AlunoEmTela.h"
#include "masterdata/JanelaDoAluno.h"
#include "db/Rgm.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace billing {

QString unidadeAtual() { return sessao().UnidadeAtual; }

// Trimmed, unlike the unit above, which is passed on as the session holds it.
QString anoDaJanelaPrincipal() { return sessao().AnoLetivo.trimmed(); }

long long numeroDoTexto(const QString& texto) { return masterdata::numeroDe(texto); }

AlunoDaJanela alunoDaJanelaDeAlunos(QWidget* dono)
{
    std::optional<masterdata::RegistroDoAluno> registro;
    QString rgm;
    // The search starts at dono itself and climbs its parents, so the nearest student window of
    // the generic edition wins; windows of other editions are passed over.
    for (QObject* p = dono; p; p = p->parent()) {
        auto* janela = qobject_cast<masterdata::JanelaDoAluno*>(p);
        if (janela && janela->edicao() == masterdata::Edicao::Generica) {
            registro = janela->registro();
            rgm = janela->rgm();
            break;
        }
    }
    // With no record found among the parents, the Tovane window's student is used; if there is
    // none either, the caller gets an empty AlunoDaJanela.
    if (!registro) {
        const auto tovane = masterdata::alunoDaJanelaTovane();
        if (!tovane)
            return {};
        registro = tovane->registro;
        rgm = tovane->rgm;
    }
    AlunoDaJanela a;
    // The RGM in the record comes first; the one the window gives fills in only when the record's
    // is blank.
    a.rgm = masterdata::textoDe(registro->aluno, "ALUNUMMAT");
    if (a.rgm.isEmpty())
        a.rgm = rgm;
    a.nome = masterdata::textoDe(registro->aluno, "ALUNOMALU");
    a.serie = masterdata::textoDe(registro->historico, "HISNUMSER");
    a.pai = masterdata::textoDe(registro->responsavel, "RESNOMPAI");
    return a;
}

// The widgets are children of the panel, which is a child of janela but in no layout yet: the
// caller has to place it. The returned pointers own nothing.
CabecalhoDoAluno criaCabecalhoDoAluno(QWidget* janela)
{
    CabecalhoDoAluno c{};
    c.painel = new QWidget(janela);
    auto* grade = new QGridLayout(c.painel);
    grade->setContentsMargins(0, 0, 0, 0);
    c.mkrgm = new QLineEdit(c.painel);
    c.mkrgm->setObjectName(QStringLiteral("mkrgm"));
    // The RGM is only displayed here; it changes through code such as carregaAlunoDaManutencao.
    c.mkrgm->setReadOnly(true);
    c.mkrgm->setMaxLength(5);
    c.mkrgm->setMaximumWidth(70);
    c.nome = new QLabel(c.painel);
    c.nome->setObjectName(QStringLiteral("lnome"));
    c.serie = new QLabel(c.painel);
    c.serie->setObjectName(QStringLiteral("lser"));
    c.pai = new QLabel(c.painel);
    c.pai->setObjectName(QStringLiteral("lres"));
    grade->addWidget(new QLabel(QStringLiteral("RGM"), c.painel), 0, 0);
    grade->addWidget(c.mkrgm, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Nome"), c.painel), 0, 2);
    grade->addWidget(c.nome, 0, 3);
    grade->addWidget(new QLabel(QStringLiteral("Série"), c.painel), 1, 0);
    grade->addWidget(c.serie, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Pai"), c.painel), 1, 2);
    grade->addWidget(c.pai, 1, 3);
    // Column 3 holds the two names, so it takes the spare width.
    grade->setColumnStretch(3, 1);
    return c;
}

// Writes the new widgets into the caller's pointers, whatever they held before, and adds the
// header below what coluna already contains. The button comes without a connection, so the window
// has to make it.
void poeCabecalhoComPesquisa(QWidget* janela, QVBoxLayout* coluna, QLineEdit*& mkrgm, QLabel*& nome, QLabel*& serie, QLabel*& pai,
                             QPushButton*& pesquisar)
{
    const CabecalhoDoAluno cabecalho = criaCabecalhoDoAluno(janela);
    mkrgm = cabecalho.mkrgm;
    nome = cabecalho.nome;
    serie = cabecalho.serie;
    pai = cabecalho.pai;
    pesquisar = new QPushButton(QStringLiteral("Pesquisar"), janela);
    pesquisar->setObjectName(QStringLiteral("BTNPesquisar"));
    auto* topo = new QHBoxLayout;
    // The stretch of 1 gives the panel the spare width, and the button keeps its own size.
    topo->addWidget(cabecalho.painel, 1);
    topo->addWidget(pesquisar);
    coluna->addLayout(topo);
}

void carregaAlunoDaManutencao(const CabecalhoDoAluno& c, const QString& unidade, const QString& ano, const QString& rgm)
{
    // Emptied before the read, so that a failure or an unknown RGM does not leave the previous
    // student on screen.
    c.mkrgm->clear();
    c.nome->clear();
    c.serie->clear();
    c.pai->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The query gets the RGM in five digits, or as it was given when it cannot be put in that
    // form.
    const auto linhas = alunoDaManutencao(unidade, ano, db::rgmComCincoDigitos(rgm).value_or(rgm));
    QApplication::restoreOverrideCursor();
    if (!linhas) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os dados do aluno."));
        return;
    }
    // No row, or more than one, leaves the header blank without a message; the message above is
    // for a failed read alone.
    if (linhas->size() != 1)
        return;
    const QSqlRecord& r = linhas->first();
    c.mkrgm->setText(masterdata::textoDe(r, "ALUNUMMAT"));
    c.nome->setText(masterdata::textoDe(r, "ALUNOMALU"));
    c.serie->setText(masterdata::textoDe(r, "HISNUMSER"));
    c.pai->setText(masterdata::textoDe(r, "RESNOMPAI"));
}

void mostraTitulosDoAluno(GradeDeTitulos* grade, const QString& unidade, const QString& ano, const QString& rgm, const QString& tipo)
{
    const auto titulos = titulosDoAluno(unidade, ano, rgm, tipo);
    // There is no return after the message: the grid is still filled, with an empty list, so the
    // titles of the student shown before do not remain.
    if (!titulos)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os títulos do aluno."));
    grade->mostra(titulos.value_or(QList<QSqlRecord>()));
}

void recarregaTitulosDoAluno(GradeDeTitulos* grade, const QString& unidade, const QString& ano, const QString& rgm)
{
    // Read before the reload, because rebuilding the grid loses the current row.
    const int linha = grade->currentRow();
    mostraTitulosDoAluno(grade, unidade, ano, rgm);
    if (grade->rowCount() > 0)
        grade->setCurrentCell(qBound(0, linha, grade->rowCount() - 1), 0);
}

}  // namespace billing
