#include "settlement/MultaJuros.h"

#include "app/Acesso.h"

#include <QDateTime>
#include <cmath>

namespace baixa {

namespace {

// Amounts are kept with four decimal places, shown with two.
double moeda(double v) { return std::round(v * 10000) / 10000; }

bool atrasado(const QDate& vencimento, const QDate& pagamento)
{
    return vencimento.isValid() && pagamento.isValid() && vencimento < pagamento;
}

}  // namespace

int diasDeAtraso(const QDate& vencimento, const QDate& pagamento)
{
    if (!vencimento.isValid() || !pagamento.isValid())
        return 0;
    return ContaDias(QDateTime(vencimento, QTime(0, 0)), QDateTime(pagamento, QTime(0, 0)));
}

std::optional<Acrescimo> multaJuros(double valor, const QDate& vencimento, const QDate& pagamento, double taxaMulta,
                                    double taxaDiaria)
{
    if (!(valor > 0))
        return std::nullopt;
    Acrescimo a;
    a.valor = valor;
    if (!(taxaMulta > 0)) {
        a.receber = valor;
        return a;
    }
    if (atrasado(vencimento, pagamento))
        a.multa = taxaMulta * valor / 100;
    double total = valor + a.multa;
    const int dias = diasDeAtraso(vencimento, pagamento);
    if (dias > 0 && taxaDiaria > 0)
        total += taxaDiaria * dias * total / 100 / 100;
    a.multa = moeda(a.multa);
    a.receber = moeda(total);
    return a;
}

std::optional<Acrescimo> multaJurosPendrila(double valorDoCarne, std::optional<double> valorDaClasse,
                                            const QDate& vencimento, const QDate& pagamento, double taxaMulta,
                                            double taxaDiaria)
{
    double valor = valorDoCarne;
    if (atrasado(vencimento, pagamento) && valorDaClasse)
        valor = *valorDaClasse;
    if (!(valor > 0))
        return std::nullopt;
    Acrescimo a;
    a.valor = valor;
    if (!(taxaMulta > 0)) {
        a.receber = valor;
        return a;
    }
    const int dias = diasDeAtraso(vencimento, pagamento);
    const double percentual = dias >= 2 ? 2 * taxaMulta : taxaMulta;
    if (atrasado(vencimento, pagamento))
        a.multa = valor * percentual / 100;
    double total = valor + a.multa;
    if (dias >= 3 && taxaDiaria > 0) {
        for (int i = 0; i < dias - 2; ++i)
            total += taxaDiaria * total / 100;
    }
    a.multa = moeda(a.multa);
    a.receber = moeda(total);
    if (a.receber > a.valor)
        a.multa = moeda(a.receber - a.valor);
    return a;
}

double receberEvento(double valor, const QDate& vencimento, const QDate& pagamento, double percentual)
{
    if (atrasado(vencimento, pagamento))
        return moeda(valor + valor * percentual / 100);
    return valor;
}

}  // namespace baixa
