/*
 * Works out what a late title costs under three rules: a general one with simple interest, one
 * with a doubled fine and compound interest, and one for events with a percentage only. All three
 * take the due and payment dates and share the same test of lateness.
 */
#include "settlement/MultaJuros.h"

#include "app/Acesso.h"
#include "db/Dinheiro.h"

#include <QDateTime>

namespace baixa {

namespace {

using db::Dinheiro;

bool atrasado(const QDate& vencimento, const QDate& pagamento)
{
    // A missing date counts as not late, and so does payment on the due date itself.
    return vencimento.isValid() && pagamento.isValid() && vencimento < pagamento;
}

}  // namespace

int diasDeAtraso(const QDate& vencimento, const QDate& pagamento)
{
    if (!vencimento.isValid() || !pagamento.isValid())
        return 0;
    return ContaDias(QDateTime(vencimento, QTime(0, 0)), QDateTime(pagamento, QTime(0, 0)));
}

std::optional<Acrescimo> multaJuros(Dinheiro v, const QDate& vencimento, const QDate& pagamento, double taxaMulta,
                                    double taxaDiaria)
{
    if (!v.positivo())
        return std::nullopt;
    Acrescimo a;
    a.valor = v;
    // Without a fine rate the daily rate is ignored too, however late the payment.
    if (!(taxaMulta > 0)) {
        a.receber = v;
        return a;
    }
    const Dinheiro multa = atrasado(vencimento, pagamento) ? Dinheiro::deReais(taxaMulta) : Dinheiro();
    const int dias = diasDeAtraso(vencimento, pagamento);
    const Dinheiro diaria = dias > 0 && taxaDiaria > 0 ? Dinheiro::deReais(taxaDiaria) : Dinheiro();
    a.multa = v.percentualNoCentavo(multa);
    // For 100,00 at 2 % and 0,1 % a day, ten days late: 102,00 plus 1,02 makes 103,02.
    a.receber = v.comMultaEJurosSimples(multa, diaria, dias);
    return a;
}

std::optional<Acrescimo> multaJurosPendrila(Dinheiro valorDoCarne, std::optional<Dinheiro> valorDaClasse,
                                            const QDate& vencimento, const QDate& pagamento, double taxaMulta,
                                            double taxaDiaria)
{
    Dinheiro v = valorDoCarne;
    // The class value as a title of it bills.
    if (atrasado(vencimento, pagamento) && valorDaClasse)
        v = valorDaClasse->comoImpresso();
    if (!v.positivo())
        return std::nullopt;
    Acrescimo a;
    a.valor = v;
    if (!(taxaMulta > 0)) {
        a.receber = v;
        return a;
    }
    const int dias = diasDeAtraso(vencimento, pagamento);
    const Dinheiro taxa = Dinheiro::deReais(taxaMulta);
    const Dinheiro percentual = !atrasado(vencimento, pagamento) ? Dinheiro() : dias >= 2 ? taxa + taxa : taxa;
    const Dinheiro diaria = taxaDiaria > 0 ? Dinheiro::deReais(taxaDiaria) : Dinheiro();
    a.multa = v.percentualNoCentavo(percentual);
    // For 100,00 at 2 % and 1 % a day, four days late: the fine is 4 %, then two days compound,
    // giving 106,09.
    a.receber = v.comMultaEJurosCompostos(percentual, diaria, dias >= 3 ? dias - 2 : 0);
    // Replaces the plain fine, so 6,09 is shown in that example, not 4,00.
    if (a.receber > v)
        a.multa = a.receber - v;
    return a;
}

Dinheiro receberEvento(Dinheiro valor, const QDate& vencimento, const QDate& pagamento, double percentual)
{
    if (atrasado(vencimento, pagamento))
        return valor.comMultaEJurosSimples(Dinheiro::deReais(percentual), Dinheiro(), 0);
    return valor;
}

}  // namespace baixa
