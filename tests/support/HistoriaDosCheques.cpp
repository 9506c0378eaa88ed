/*
 * Turns some counter payments into cheque payments, with bank, number, dates and clearing all
 * worked out from the count already in h.cheques, so the same order of calls gives the same
 * cheques.
 */
#include "support/HistoriaDosCheques.h"

#include "settlement/Baixa.h"
#include "support/HistoriaSemeada.h"

namespace escolas {

ChequeDaHistoria recebeCheque(Historia& h, const QString& titulo, const QDate& pagamento, const QDate& vencimento,
                              qint64 centavos)
{
    // Counted before the new cheque is added: with n = 5 the bank is 237, the number 850006, good
    // 20 days after the due date, not cleared.
    const int n = int(h.cheques.size());
    ChequeDaHistoria x;
    x.titulo = titulo;
    x.banco = n % 2 ? QStringLiteral("237") : QStringLiteral("001");
    x.numero = QStringLiteral("%1").arg(850001 + n);
    x.data = pagamento;
    x.bomPara = n % 3 == 2 ? vencimento.addDays(20) : pagamento;
    // A payment made after the due date counts as pre-dated too, whatever its turn.
    x.predatado = x.bomPara > vencimento;
    x.compensado = n % 2 == 0;
    x.centavos = centavos;
    h.cheques << x;
    return x;
}

void talvezComCheque(Historia& h, baixa::LinhaDeBaixa& l, int edicao)
{
    // The increment runs first, so a row without a valid payment date still uses up its turn.
    if (h.pagamentosNoCaixa++ % 2 != 0 || !l.dataPagto.isValid())
        return;
    const db::Dinheiro valor = l.valorReceber ? *l.valorReceber : (l.valorCarne ? *l.valorCarne : db::Dinheiro());
    const ChequeDaHistoria x =
        recebeCheque(h, QStringLiteral("%1/%2/%3/%4/%5/%6").arg(l.unidade, l.ano, l.rgm, l.tipo, l.parcela).arg(l.codigoEvento),
                     l.dataPagto, l.vencimento, valor.arredondaParaCentavos());
    baixa::Cheque c;
    c.banco = x.banco;
    c.numero = x.numero;
    c.dataCheque = x.data;
    c.dataEntrada = x.bomPara;
    c.compensado = x.compensado ? QStringLiteral("S") : QStringLiteral("N");
    c.valor = valor;
    c.memo = QStringLiteral("CHEQUE DO RESPONSÁVEL");
    l.chequesAbertos = true;
    l.cheques = {c};
    baixa::marcaCheques(l, edicao);
}

}  // namespace escolas
