/*
 * Lets the user search a year's students by enrolment type and number of instalments, then preview
 * or print the list. The constructor builds one checkbox per kTipos entry, busca() turns the boxes
 * into a filter and keeps the resulting rows in linhas_, and saida() lays those rows out. The two
 * output buttons stay hidden until a search finds students.
 */
#include "reports/lists/TREL_VEN.h"
#include "platform/ui/AvisoDeFalha.h"

#include "platform/report/Relatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Label and filter code of each checkbox, in screen order. busca() pairs tipos_[i] with kTipos[i]
// by position alone, so both lists must keep the same order and length. The last code is a
// comparison, not a letter.
const QList<std::pair<QString, QString>> kTipos{
    {QStringLiteral("N - Normal"), QStringLiteral("N")},
    {QStringLiteral("B - Bolsista"), QStringLiteral("B")},
    {QStringLiteral("D - Desconto"), QStringLiteral("D")},
    {QStringLiteral("F - Filho de Professor"), QStringLiteral("F")},
    {QStringLiteral("S - Seguro Escola"), QStringLiteral("S")},
    {QStringLiteral("T - Transferido"), QStringLiteral("T")},
    {QStringLiteral("I - Inativo ( Desistente)"), QStringLiteral("I")},
    {QStringLiteral("Todos Diferente de NORMAL"), QStringLiteral("<>N")}};
}

TREL_VEN::TREL_VEN(QWidget* dono) : JanelaDeLista(QStringLiteral("TREL_VEN"), QStringLiteral("Relação de Vencimentos"), dono)
{
    ano_ = combo(QStringLiteral("ANOBOX"), listas::anos(1995, 2005));
    ano_->setEditText(contexto_.ano);
    campo(QStringLiteral("ANO:"), ano_);
    for (int i = 0; i < kTipos.size(); ++i) {
        // The names count from 1 and the list from 0: the entry for B, at index 1, gets CB2.
        tipos_.append(marca(kTipos[i].first, QStringLiteral("CB%1").arg(i + 1)));
        corpo()->addWidget(tipos_.last());
    }
    auto* grupo = new QGroupBox(this);
    auto* lg = new QVBoxLayout(grupo);
    porParcelas_ = marca(QStringLiteral("Selecionar por qtd parcelas"), QStringLiteral("cbQtdParcelas"));
    parcelas_ = caixa(QStringLiteral("edQtdParcelas"));
    parcelas_->setPlaceholderText(QStringLiteral("Qtd parcelas"));
    lg->addWidget(porParcelas_);
    lg->addWidget(parcelas_);
    corpo()->addWidget(grupo);
    auto* buscar = botao(QStringLiteral("Buscar"), QStringLiteral("CHECA"));
    visualizar_ = botao(QStringLiteral("Visualizar"), QStringLiteral("PRINTA"));
    imprimir_ = botao(QStringLiteral("Imprimir"), QStringLiteral("verpri"));
    auto* fechar = botao(QStringLiteral("Fechar"), QStringLiteral("sbSair"));
    visualizar_->hide();
    imprimir_->hide();
    linhaDeBotoes({buscar, visualizar_, imprimir_, fechar});
    connect(buscar, &QPushButton::clicked, this, &TREL_VEN::busca);
    connect(visualizar_, &QPushButton::clicked, this, [this] { saida(true); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { saida(false); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TREL_VEN::busca()
{
    listaDeClasse::Vencimentos f;
    f.ano = ano_->currentText();
    // Ticking D and the last box appends D and then <>N.
    for (int i = 0; i < tipos_.size(); ++i)
        if (tipos_[i]->isChecked())
            f.tiposMarcados.append(kTipos[i].second);
    f.porParcelas = porParcelas_->isChecked();
    f.parcelas = parcelas_->text();
    const auto alunos = ui::lidoOuAvisa(listaDeClasse::alunosDosVencimentos(contexto_.unidadeDoCaption, f));
    // A failed read empties linhas_ too, so the rows of an earlier search do not outlive it.
    linhas_ = alunos ? listaDeClasse::linhasDosVencimentos(*alunos) : listas::Linhas{};
    const bool tem = alunos && !alunos->isEmpty();
    visualizar_->setVisible(tem);
    imprimir_->setVisible(tem);
}

void TREL_VEN::saida(bool visualizar)
{
    // Hidden before the output starts: each search serves one preview or one printout, and the
    // next needs a new search.
    visualizar_->hide();
    imprimir_->hide();
    relatorio::Relatorio r;
    listaDeClasse::montaVencimentos(r, linhas_, contexto_);
    if (visualizar)
        r.visualiza(this);
    else
        r.imprime();
}
