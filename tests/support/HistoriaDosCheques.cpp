#include "support/HistoriaDosCheques.h"

#include "settlement/Baixa.h"
#include "support/HistoriaSemeada.h"

namespace escolas {

void talvezComCheque(Historia& h, baixa::LinhaDeBaixa& l, int edicao)
{
    if (h.pagamentosNoCaixa++ % 2 != 0 || !l.dataPagto.isValid())
        return;
    const int n = int(h.cheques.size());
    const db::Dinheiro valor = l.valorReceber ? *l.valorReceber : (l.valorCarne ? *l.valorCarne : db::Dinheiro());
    baixa::Cheque c;
    c.banco = n % 2 ? QStringLiteral("237") : QStringLiteral("001");
    c.numero = QStringLiteral("%1").arg(850001 + n);
    c.dataCheque = l.dataPagto;
    c.dataEntrada = n % 3 == 2 ? l.vencimento.addDays(20) : l.dataPagto;
    c.compensado = n % 2 ? QStringLiteral("N") : QStringLiteral("S");
    c.valor = valor;
    c.memo = QStringLiteral("CHEQUE DO RESPONSÁVEL");
    l.chequesAbertos = true;
    l.cheques = {c};
    baixa::marcaCheques(l, edicao);
    ChequeDaHistoria x;
    x.titulo = QStringLiteral("%1/%2/%3/%4/%5/%6").arg(l.unidade, l.ano, l.rgm, l.tipo, l.parcela).arg(l.codigoEvento);
    x.banco = c.banco;
    x.numero = c.numero;
    x.predatado = c.dataEntrada > l.vencimento;
    x.compensado = c.compensado == QLatin1String("S");
    x.centavos = valor.arredondaParaCentavos();
    h.cheques << x;
}

}  // namespace escolas
