#include "reports/delinquency/TREL_AVISO_COB2_UNIT.h"

#include "db/Transferencias.h"
#include "db/Unidades.h"
#include "platform/ui/AvisoDeFalha.h"
#include "platform/ui/Teclas.h"
#include "reports/common/Listas.h"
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
    // The year as typed ("Ano Letivo:" takes any text): one that is no
    // school year finds no enrolment, and the report is empty.
    // The unit whose name heads the letters: its enrolments of the year, their
    // titles, students and classes (a student or series code of another unit
    // names another child or class).
    const QString unidade = contexto_.unidadeDoCaption;
    const auto matriculas = consulta(QStringLiteral("SELECT HISNUMMAT, HISNUMSER, HISTIPTUR, ") + db::tipoDaMatricula()
                                         + QStringLiteral(" AS TIPODOANO FROM XOVDHIS LEFT JOIN XOVDALU ON ") + db::matriculaDoAluno()
                                         + QStringLiteral(" WHERE HISNUMUNI = ? AND HISANOLET = " LISTAS_TEXTO
                                                          " ORDER BY HISTIPTUR, HISNUMSER, HISNUMCHA"),
                                     {unidade, anoDaBusca_});
    if (ui::mostraSeFalhou(matriculas))
        return;
    const auto titulos = consulta(QStringLiteral("SELECT CARNUMMAT, CARNUMPAR, CARDATVEN, CARDATPAG FROM XOVDCAR "
                                                 "WHERE CARNUMUNI = ? AND CARANOLET = " LISTAS_TEXTO " ORDER BY CARNUMMAT, CARDATVEN"),
                                  {unidade, anoDaBusca_});
    if (ui::mostraSeFalhou(titulos))
        return;
    const auto alunos = consulta(QStringLiteral("SELECT XOVDALU.ALUNUMMAT, XOVDALU.ALUNOMALU, XOVDALU.ALUTIPMAT FROM XOVDALU "
                                                "WHERE XOVDALU.ALUNUMUNI = ? AND EXISTS (SELECT 1 FROM XOVDHIS WHERE ")
                                     + db::matriculaDoAluno() + QStringLiteral(" AND XOVDHIS.HISANOLET = " LISTAS_TEXTO ")"),
                                 {unidade, anoDaBusca_});
    if (ui::mostraSeFalhou(alunos))
        return;
    const auto classes = consulta(QStringLiteral("SELECT CLACODSER, CLADESSER FROM XOVDCLA WHERE CLANUMUNI = ? AND CLACODSER IN "
                                                 "(SELECT HISNUMSER FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = " LISTAS_TEXTO ")"),
                                  {unidade, unidade, anoDaBusca_});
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
