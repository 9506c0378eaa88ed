#include "events/TFRM_RelEventos.h"

#include "db/Banco.h"
#include "events/Contexto.h"
#include "platform/ui/Teclas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSqlQuery>

TFRM_RelEventos::TFRM_RelEventos(QWidget* dono)
    : JanelaDeListagem(dono, QStringLiteral("FRM_RelEventos"), QStringLiteral("Relação de Mensalidades Atrasados"),
                       Botoes{})
{
    campos()->addWidget(new QLabel(QStringLiteral("RELAÇÃO DE ALUNOS POR EVENTOS")), 0, 0, 1, 2);
    cbEvento = new QComboBox;
    cbEvento->setObjectName(QStringLiteral("cbEvento"));
    cbEvento->addItem(QStringLiteral("Todos Eventos - 00"));
    QSqlQuery q(db::ibdb());
    if (q.exec(QStringLiteral("SELECT EVEDESEVE, EVECODEVE FROM XOVDEVE ORDER BY EVEDESEVE")))
        while (q.next())
            cbEvento->addItem(q.value(0).toString() + QLatin1Char('-') + q.value(1).toString());
    campos()->addWidget(new QLabel(QStringLiteral("Evento:")), 1, 0);
    campos()->addWidget(cbEvento, 1, 1);
    auto* periodo = new QGroupBox(QStringLiteral("Busca por Vencimento"));
    auto* gp = new QGridLayout(periodo);
    dtIni = new QDateEdit(QDate::currentDate());
    dtIni->setObjectName(QStringLiteral("dtIni"));
    dtFin = new QDateEdit(QDate::currentDate().addDays(39));
    dtFin->setObjectName(QStringLiteral("dtFin"));
    for (QDateEdit* d : {dtIni, dtFin}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    gp->addWidget(new QLabel(QStringLiteral("Inicial:")), 0, 0);
    gp->addWidget(dtIni, 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Final:")), 1, 0);
    gp->addWidget(dtFin, 1, 1);
    campos()->addWidget(periodo, 2, 0);
    auto* tipo = new QGroupBox;
    auto* gt = new QGridLayout(tipo);
    rbPagamentos = new QRadioButton(QStringLiteral("Pagamentos"));
    rbPagamentos->setObjectName(QStringLiteral("rbPagamentos"));
    rbInadimplentes = new QRadioButton(QStringLiteral("Inadimplentes"));
    rbInadimplentes->setObjectName(QStringLiteral("rbInadimplentes"));
    rbPrevisao = new QRadioButton(QStringLiteral("Previsão de receita"));
    rbPrevisao->setObjectName(QStringLiteral("rbPrevisao"));
    rbPrevisao->setChecked(true);
    gt->addWidget(rbPagamentos, 0, 0);
    gt->addWidget(rbInadimplentes, 1, 0);
    gt->addWidget(rbPrevisao, 2, 0);
    campos()->addWidget(tipo, 2, 1);
    ui::escFecha(this);
}

eventos::FiltroDeEventos TFRM_RelEventos::filtro() const
{
    eventos::FiltroDeEventos f;
    f.unidade = unidade_;
    f.ano = ano_;
    f.tipo = rbPagamentos->isChecked()      ? eventos::TipoDeRelacao::Pagamentos
             : rbInadimplentes->isChecked() ? eventos::TipoDeRelacao::Inadimplentes
                                            : eventos::TipoDeRelacao::Previsao;
    f.inicio = dtIni->date();
    f.fim = dtFin->date();
    bool ok = false;
    const int codigo = cbEvento->currentText().right(2).toInt(&ok);
    f.evento = ok ? codigo : 0;
    return f;
}

int TFRM_RelEventos::busca()
{
    const auto linhas = eventos::titulosDeEventos(filtro());
    if (!linhas)
        return kFalhou;
    linhas_ = *linhas;
    return int(linhas_.size());
}

void TFRM_RelEventos::imprime(matricial::Trabalho& t)
{
    QHash<int, QString> descricoes;
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT EVECODEVE, EVEDESEVE, EVENUMUNI FROM XOVDEVE"));
    if (q.exec())
        while (q.next()) {
            const int codigo = q.value(0).toString().toInt();
            // The unit's own event names the code; another unit's only when the unit has none.
            if (!descricoes.contains(codigo) || q.value(2).toString() == unidade_)
                descricoes.insert(codigo, q.value(1).toString());
        }
    eventos::imprimeRelacaoDeEventos(t, linhas_, filtro(), descricoes, eventos::escolaDaJanela(),
                                     QDateTime::currentDateTime());
}
