#include "settlement/MultaJuros.h"

#include "app/Acesso.h"
#include "db/Dinheiro.h"

#include <QDateTime>

namespace baixa {

namespace {

using db::Dinheiro;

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

std::optional<Acrescimo> multaJuros(Dinheiro v, const QDate& vencimento, const QDate& pagamento, double taxaMulta,
                                    double taxaDiaria)
{
    if (!v.positivo())
        return std::nullopt;
    Acrescimo a;
    a.valor = v;
    if (!(taxaMulta > 0)) {
        a.receber = v;
        return a;
    }
    Dinheiro multa;
    if (atrasado(vencimento, pagamento))
        multa = v.percentual(Dinheiro::deReais(taxaMulta));
    Dinheiro total = v + multa;
    const int dias = diasDeAtraso(vencimento, pagamento);
    // The daily rate times the days over 100, and over 100 once more.
    if (dias > 0 && taxaDiaria > 0)
        total += total.fracao(db::Inteiro128(Dinheiro::deReais(taxaDiaria).unidades()) * dias,
                              db::Inteiro128(100) * 100 * 10000);
    a.multa = multa;
    a.receber = total;
    return a;
}

std::optional<Acrescimo> multaJurosPendrila(Dinheiro valorDoCarne, std::optional<Dinheiro> valorDaClasse,
                                            const QDate& vencimento, const QDate& pagamento, double taxaMulta,
                                            double taxaDiaria)
{
    Dinheiro v = valorDoCarne;
    if (atrasado(vencimento, pagamento) && valorDaClasse)
        v = *valorDaClasse;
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
    const Dinheiro percentual = dias >= 2 ? taxa + taxa : taxa;
    Dinheiro multa;
    if (atrasado(vencimento, pagamento))
        multa = v.percentual(percentual);
    Dinheiro total = v + multa;
    if (dias >= 3 && taxaDiaria > 0) {
        const Dinheiro diaria = Dinheiro::deReais(taxaDiaria);
        for (int i = 0; i < dias - 2; ++i)
            total += total.percentual(diaria);
    }
    if (total > v)
        multa = total - v;
    a.multa = multa;
    a.receber = total;
    return a;
}

Dinheiro receberEvento(Dinheiro valor, const QDate& vencimento, const QDate& pagamento, double percentual)
{
    if (atrasado(vencimento, pagamento))
        return valor + valor.percentual(Dinheiro::deReais(percentual));
    return valor;
}

}  // namespace baixa
