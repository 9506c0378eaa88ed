#include "reports/delinquency/TREL_AVISO_COB2_UNIT.h"

#include "platform/ui/AvisoDeFalha.h"
#include "platform/ui/Teclas.h"
#include "reports/delinquency/Cartas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace inadimplencia;

TREL_AVISO_COB2_UNIT::TREL_AVISO_COB2_UNIT(QWidget* dono)
    : JanelaDeCarta(dono, QStringLiteral("TREL_AVISO_COB2_UNIT"), QStringLiteral("AVISO  DE COBRANÇA"))
{
    EdAnoLetivo_ = new QComboBox(this);
    EdAnoLetivo_->setObjectName(QStringLiteral("EdAnoLetivo"));
    EdAnoLetivo_->setEditable(true);
    for (int ano = 1996; ano <= 2004; ++ano)
        EdAnoLetivo_->addItem(QString::number(ano));
    EdAnoLetivo_->setCurrentText(contexto_.ano);
    criaBotoes();
    auto* l = new QHBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Ano Letivo:"), this));
    l->addWidget(EdAnoLetivo_);
    poeBotoes(l);
    ui::escFecha(this);
}

void TREL_AVISO_COB2_UNIT::checa()
{
    anoDaBusca_ = EdAnoLetivo_->currentText().trimmed();
    mostraBotoes(false);
    const auto matriculas = consulta(
        QStringLiteral("SELECT HISNUMMAT, HISNUMSER, HISTIPTUR FROM XOVDHIS WHERE HISANOLET = ? ORDER BY HISTIPTUR, HISNUMSER, HISNUMCHA"),
        {anoDaBusca_});
    if (ui::mostraSeFalhou(matriculas))
        return;
    const auto titulos = consulta(QStringLiteral("SELECT CARNUMMAT, CARNUMPAR, CARDATVEN, CARDATPAG FROM XOVDCAR WHERE CARANOLET = ? "
                                                 "ORDER BY CARNUMMAT, CARDATVEN"),
                                  {anoDaBusca_});
    if (ui::mostraSeFalhou(titulos))
        return;
    // Only the students and series the year's enrolments name (the student
    // through the enrolment key: matching the RGM alone walks every enrolment
    // for each student).
    const auto alunos = consulta(QStringLiteral("SELECT a.ALUNUMMAT, a.ALUNOMALU, a.ALUTIPMAT FROM XOVDALU a WHERE EXISTS "
                                                "(SELECT 1 FROM XOVDHIS h WHERE h.HISNUMUNI = a.ALUNUMUNI "
                                                "AND h.HISANOLET = ? AND h.HISNUMMAT = a.ALUNUMMAT)"),
                                 {anoDaBusca_});
    if (ui::mostraSeFalhou(alunos))
        return;
    const auto classes = consulta(QStringLiteral("SELECT CLACODSER, CLADESSER FROM XOVDCLA WHERE CLACODSER IN "
                                                 "(SELECT HISNUMSER FROM XOVDHIS WHERE HISANOLET = ?)"),
                                  {anoDaBusca_});
    if (ui::mostraSeFalhou(classes))
        return;
    matriculas_ = *matriculas;
    titulos_ = *titulos;
    alunos_ = *alunos;
    classes_ = *classes;
    mostraBotoes(true);
}

void TREL_AVISO_COB2_UNIT::imprime(bool visualizar)
{
    mostraBotoes(false);
    DadosDasCartasPorAno dados;
    dados.legenda = contexto_.captionDaUnidade;
    dados.anoLetivo = anoDaBusca_;
    dados.logo = contexto_.logo;
    auto r = relatorioCartasPorAno(cartasPorAno(anoDaBusca_, alunos_, classes_, matriculas_, titulos_), dados);
    mostraOuImprime(*r, visualizar, this);
}
