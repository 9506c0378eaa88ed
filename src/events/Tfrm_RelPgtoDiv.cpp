/*
 * Serves two listings with one window: instalments paid, or instalments unpaid, chosen by the flag
 * given to the constructor. The flag decides the titles, the extra subtotal box, the query and the
 * print routine. busca checks the code, runs the queries and keeps their rows; imprime later
 * prints those rows under a filter built from the same boxes. Editing a box calls invalida, which
 * ties the rows held to the choices on screen.
 */
#include "events/Tfrm_RelPgtoDiv.h"

#include "events/Contexto.h"
#include "events/RelatoriosDeDividas.h"
#include "platform/ui/Mensagens.h"
#include "db/Rgm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

// The base is initialised before inadimplencia_, so the names and titles are picked from the
// parameter and not from the member.
Tfrm_RelPgtoDiv::Tfrm_RelPgtoDiv(QWidget* dono, bool inadimplencia)
    : JanelaDeListagem(dono, inadimplencia ? QStringLiteral("frm_InadimDiv") : QStringLiteral("frm_RelPgtoDiv"),
                       inadimplencia ? QStringLiteral("Inadimplência de Dívidas")
                                     : QStringLiteral("Relação de Mensalidades Atrasados"),
                       Botoes{}),
      inadimplencia_(inadimplencia)
{
    auto* periodo = new QGroupBox(QStringLiteral("Busca por Pagamento"));
    auto* gp = new QGridLayout(periodo);
    dtpIni = new QDateEdit(QDate::currentDate());
    dtpIni->setObjectName(QStringLiteral("dtpIni"));
    dtpFin = new QDateEdit(QDate::currentDate());
    dtpFin->setObjectName(QStringLiteral("dtpFin"));
    for (QDateEdit* d : {dtpIni, dtpFin}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        connect(d, &QDateEdit::dateChanged, this, &Tfrm_RelPgtoDiv::invalida);
    }
    gp->addWidget(new QLabel(QStringLiteral("Inicial:")), 0, 0);
    gp->addWidget(dtpIni, 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Final:")), 1, 0);
    gp->addWidget(dtpFin, 1, 1);
    auto* responsavel = new QGroupBox(QStringLiteral("Busca por Responsável"));
    auto* gr = new QGridLayout(responsavel);
    EDresp = new QLineEdit;
    EDresp->setObjectName(QStringLiteral("EDresp"));
    connect(EDresp, &QLineEdit::textEdited, this, &Tfrm_RelPgtoDiv::invalida);
    gr->addWidget(new QLabel(QStringLiteral("Cod. Responsável:")), 0, 0);
    gr->addWidget(EDresp, 0, 1);
    campos()->addWidget(periodo, 0, 0);
    campos()->addWidget(responsavel, 0, 1);
    // Only the arrears listing has this box. In the other one CHBvenc stays null, and each use
    // tests the pointer first.
    if (inadimplencia) {
        CHBvenc = new QCheckBox(QStringLiteral("Subtotal por vencimento"));
        CHBvenc->setObjectName(QStringLiteral("CHBvenc"));
        connect(CHBvenc, &QCheckBox::toggled, this, &Tfrm_RelPgtoDiv::invalida);
        campos()->addWidget(CHBvenc, 1, 0);
    }
}

int Tfrm_RelPgtoDiv::busca()
{
    // A blank box searches every one.
    const QString digitado = EDresp->text().trimmed();
    // A blank box gives an optional that holds an empty string, which passes the test below; only
    // a typed code that cannot be converted gives an empty optional and is refused with a message.
    const auto codigo = digitado.isEmpty() ? std::optional<QString>(QString()) : db::rgmComCincoDigitos(digitado);
    if (!codigo) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Código do responsável inválido: \"%1\".").arg(EDresp->text()));
        return kRecusada;
    }
    // Writes the converted code back so that imprime, which reads the box, filters by the same
    // value as the search. setText does not emit textEdited, so this does not call invalida.
    EDresp->setText(*codigo);
    eventos::FiltroDeDividas f{unidade_, ano_, dtpIni->date(), dtpFin->date(), *codigo, CHBvenc && CHBvenc->isChecked()};
    const auto linhas = inadimplencia_ ? eventos::inadimplenciaDeDividas(f) : eventos::pagamentosDeDividas(f);
    if (!linhas)
        return falhou(linhas.mensagem());
    // The arrears listing needs no enrolments, so it takes an empty successful result and goes
    // through the same check as the other.
    const auto matriculas = inadimplencia_ ? db::Resultado::comLinhas({}) : eventos::matriculasDosPagamentos(f);
    if (!matriculas)
        return falhou(matriculas.mensagem());
    // Both lists are stored only after both queries succeeded, so they belong to the same search.
    linhas_ = *linhas;
    matriculas_ = *matriculas;
    return int(linhas_.size());
}

void Tfrm_RelPgtoDiv::imprime(matricial::Trabalho& t)
{
    // Built the same way as in busca; the two must stay alike, or the heading would describe
    // another search than the rows.
    eventos::FiltroDeDividas f{unidade_, ano_, dtpIni->date(), dtpFin->date(), EDresp->text(),
                               CHBvenc && CHBvenc->isChecked()};
    const eventos::Cabecalho c{ano_, eventos::escolaDaJanela(), QDateTime::currentDateTime()};
    if (inadimplencia_)
        eventos::imprimeInadimplenciaDeDividas(t, linhas_, f, c);
    else
        eventos::imprimePagamentosDeDividas(t, linhas_, matriculas_, f, c);
}
