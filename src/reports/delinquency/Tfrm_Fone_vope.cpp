/*
 * Offers an overdue list in three modes and two rankings of debtors in one window. The list modes
 * search through filtro() and procura(), while the rankings use their own query with only the
 * dates of the base filter. Both put their rows in linhas_, so the rows make sense only for the
 * mode that was searched. imprime() checks that the mode is unchanged before it chooses the chart,
 * the ranking list or the plain list.
 */
#include "reports/delinquency/Tfrm_Fone_vope.h"
#include "platform/ui/AvisoDeFalha.h"
#include "platform/ui/Mensagens.h"

#include "platform/textprint/Trabalho.h"
#include "reports/delinquency/RelatoriosDeAtrasados.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

using namespace inadimplencia;

Tfrm_Fone_vope::Tfrm_Fone_vope(QWidget* dono)
    : JanelaDeAtrasados(dono, QStringLiteral("Tfrm_Fone_vope"), QStringLiteral("INADIMPLÊNCIA - TELEFONES"))
{
    Mklim_ = new QLineEdit(QStringLiteral("10"), this);
    Mklim_->setObjectName(QStringLiteral("Mklim"));
    Mklim_->setMaxLength(3);
    // Accepts up to three digits or spaces, so "10" and " 50" pass, and so does an empty field.
    // limiteDoEixo() receives the text as typed.
    Mklim_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,3}")), Mklim_));
    auto radio = [this](const QString& texto, const char* nome) {
        auto* r = new QRadioButton(texto, this);
        r->setObjectName(QString::fromLatin1(nome));
        extras()->addWidget(r);
        return r;
    };
    extras()->addWidget(new QLabel(QStringLiteral("Limite"), this));
    extras()->addWidget(Mklim_);
    cbgf_ = radio(QStringLiteral("gráfico"), "cbgf");
    cblis_ = radio(QStringLiteral("Lista 20 alunos"), "cblis");
    cbmen_ = radio(QStringLiteral("Só Mensalidade"), "cbmen");
    cbeve_ = radio(QStringLiteral("Só eventos"), "cbeve");
    cbtd_ = radio(QStringLiteral("Todos"), "cbtd");
    cbtd_->setChecked(true);
    // Any other choice than the one searched needs a new search: "Todos"
    // as well, whose rows a ranking search does not have.
    for (QRadioButton* r : {cbgf_, cblis_, cbmen_, cbeve_, cbtd_})
        connect(r, &QRadioButton::clicked, this, [this] { escondeBotoes(); });
    esconderAoEntrarNasDatas_ = true;
}

// The two modes that share the ranking query; busca() branches on this.
bool Tfrm_Fone_vope::ranking() const { return cbgf_->isChecked() || cblis_->isChecked(); }

FiltroDeAtrasados Tfrm_Fone_vope::filtro() const
{
    FiltroDeAtrasados f = filtroDasCaixas();
    if (cbmen_->isChecked())
        f.tiposIguais << QStringLiteral("P");
    else if (cbeve_->isChecked())
        f.tiposIguais << QStringLiteral("E");
    else
        f.tiposExcluidos << QStringLiteral("D");
    f.corte = Corte::Antes1900;
    f.excluiTransferidos = true;
    return f;
}

bool Tfrm_Fone_vope::busca()
{
    // imprime() disables the button it was called for, so each search starts by enabling both.
    btVis_->setEnabled(true);
    btImp_->setEnabled(true);
    // When this check fails, no query is run and the boxes are not adjusted.
    if (!mesmoAno())
        return false;
    limpaTurmaSemSerie();
    if (ranking()) {
        // Keeps the searched dates for the ranking titles, so that date boxes edited later do not
        // alter what the report says about its rows.
        busca_ = filtroDasCaixas();
        linhas_ = ui::lidoOuAvisa(buscaMaioresDevedores(contexto_.unidadeDoCaption, contexto_.ano, busca_.inicio, busca_.fim));
        // The ranking does not go through procura(), so the result flag and the visibility of the
        // buttons are set here.
        temResultado_ = bool(linhas_);
        btVis_->setVisible(bool(linhas_));
        btImp_->setVisible(bool(linhas_));
        return bool(linhas_);
    }
    return procura(linhas_, filtro());
}

void Tfrm_Fone_vope::imprime(bool visualizar)
{
    if (!linhas_)
        return;
    // The rows are those of the mode searched; once another mode is chosen
    // (which hides the buttons) the keys print nothing until a new search.
    for (QRadioButton* r : {cbgf_, cblis_, cbmen_, cbeve_, cbtd_})
        if (r->isChecked() != escolhas_.marcada(r)) {
            escondeBotoes();
            ui::informa(QStringLiteral("Busca"),
                        QStringLiteral("A escolha mudou depois da busca: clique em \"Buscar (F5)\"."));
            return;
        }
    // Disabled before the report is produced and not enabled again here; the next busca() does
    // that.
    QPushButton* botao = visualizar ? btVis_ : btImp_;
    botao->setEnabled(false);
    if (escolhas_.marcada(cbgf_)) {
        // The axis limit is the text recorded in escolhas_, not what the field holds now.
        auto r = graficoDosMaioresDevedores(*linhas_, busca_.inicio, busca_.fim, limiteDoEixo(escolhas_.texto(Mklim_)));
        mostraOuImprime(*r, visualizar, this);
    } else if (escolhas_.marcada(cblis_)) {
        // The names are read at print time. If that fails the list is skipped, but the buttons are
        // still hidden below.
        const auto nomes = ui::lidoOuAvisa(nomesDoAno(contexto_.unidadeDoCaption, contexto_.ano));
        if (nomes) {
            auto r = listaDosMaioresDevedores(*linhas_, *nomes, busca_.inicio, busca_.fim);
            mostraOuImprime(*r, visualizar, this);
        }
    } else {
        naMatricial(matricial::formato66x80(), QStringLiteral("Inadimplência - Telefones"), visualizar, [&](matricial::Trabalho& t) {
            imprimeLista(t, cabecalho(colunasDoLayout(LayoutDaLista::Parcelas)), LayoutDaLista::Parcelas, *linhas_);
        });
    }
    escondeBotoes();
}
