/*
 * Lets the user pick an event, a due-date period and a kind of list, then reads the matching event
 * titles and prints them. The search copies the state of the controls first and builds its filter
 * from that copy, and the print builds its filter from the same copy. Rows and event descriptions
 * are kept in members between the two steps, so printing does no reading of titles here. The event
 * travels as text in the combo box, with its code at the end.
 */
#include "events/TFRM_RelEventos.h"

#include "db/Consulta.h"
#include "events/Contexto.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

TFRM_RelEventos::TFRM_RelEventos(QWidget* dono)
    : JanelaDeListagem(dono, QStringLiteral("FRM_RelEventos"), QStringLiteral("Relação de Mensalidades Atrasados"),
                       Botoes{})
{
    campos()->addWidget(new QLabel(QStringLiteral("RELAÇÃO DE ALUNOS POR EVENTOS")), 0, 0, 1, 2);
    cbEvento = new QComboBox;
    cbEvento->setObjectName(QStringLiteral("cbEvento"));
    // Ends in 00 so that filtro() reads code 0 from it, the value it also uses for no particular
    // event.
    cbEvento->addItem(QStringLiteral("Todos Eventos - 00"));
    // The query has no unit condition, so a code registered by several units gets one entry per
    // row.
    const db::Resultado lista = db::executa(QStringLiteral("SELECT EVEDESEVE, EVECODEVE FROM XOVDEVE ORDER BY EVEDESEVE_ORDEM"));
    if (!lista)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os eventos.\n") + lista.mensagem());
    // The code must stay at the end of the text: filtro() takes it from the last two characters.
    for (const QSqlRecord& e : lista.linhas)
        cbEvento->addItem(e.value(0).toString() + QLatin1Char('-') + e.value(1).toString());
    campos()->addWidget(new QLabel(QStringLiteral("Evento:")), 1, 0);
    campos()->addWidget(cbEvento, 1, 1);
    auto* periodo = new QGroupBox(QStringLiteral("Busca por Vencimento"));
    auto* gp = new QGridLayout(periodo);
    dtIni = new QDateEdit(QDate::currentDate());
    dtIni->setObjectName(QStringLiteral("dtIni"));
    // The period opens as today plus 39 days; opened on 1 March, it runs to 9 April.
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

eventos::FiltroDeEventos TFRM_RelEventos::filtro(const ui::EscolhasDaBusca& e) const
{
    eventos::FiltroDeEventos f;
    f.unidade = unidade_;
    f.ano = ano_;
    // Previsao is the fallback when neither of the other two buttons is marked, which matches the
    // button checked at construction.
    f.tipo = e.marcada(rbPagamentos)      ? eventos::TipoDeRelacao::Pagamentos
             : e.marcada(rbInadimplentes) ? eventos::TipoDeRelacao::Inadimplentes
                                          : eventos::TipoDeRelacao::Previsao;
    f.inicio = e.data(dtIni);
    f.fim = e.data(dtFin);
    bool ok = false;
    // An entry ending in "-07" gives "07" and then 7. Text that does not end in a number leaves ok
    // false and yields 0, the same as the first entry.
    const int codigo = e.texto(cbEvento).right(2).toInt(&ok);
    f.evento = ok ? codigo : 0;
    return f;
}

int TFRM_RelEventos::busca()
{
    // Taken before the query because imprime() rebuilds its filter from this copy; controls
    // changed after the search do not alter the printed heading or period.
    escolhas_ = ui::EscolhasDaBusca(this);
    const auto linhas = eventos::titulosDeEventos(filtro(escolhas_));
    if (!linhas)
        return falhou(linhas.mensagem());
    const auto eventos = db::executa(QStringLiteral("SELECT EVECODEVE, EVEDESEVE, EVENUMUNI FROM XOVDEVE"));
    if (!eventos)
        return falhou(eventos.mensagem());
    // Must be emptied before the loop, which treats a code already present as taken and would
    // otherwise keep a description from an earlier search.
    descricoes_.clear();
    for (const QSqlRecord& e : *eventos) {
        const int codigo = e.value(0).toString().toInt();
        // The unit's own event names the code; another unit's only when the unit has none.
        if (!descricoes_.contains(codigo) || e.value(2).toString() == unidade_)
            descricoes_.insert(codigo, e.value(1).toString());
    }
    linhas_ = *linhas;
    return int(linhas_.size());
}

void TFRM_RelEventos::imprime(matricial::Trabalho& t)
{
    eventos::imprimeRelacaoDeEventos(t, linhas_, filtro(escolhas_), descricoes_, eventos::escolaDaJanela(),
                                     QDateTime::currentDateTime());
}
