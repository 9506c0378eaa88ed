#include "platform/boleto/Retorno.h"

#include "cnab/Retorno.h"
#include "platform/boleto/Conta.h"

#include <QDir>
#include <QFile>

namespace boleto {

LeituraDeRetorno leRetorno(const TContaCorrente& conta, const QString& caminho)
{
    LeituraDeRetorno r;
    cnab::BancoDoRetorno banco;
    if (conta.Banco == QLatin1String("341"))
        banco = cnab::BancoDoRetorno::Itau;
    else if (conta.Banco == QLatin1String("237"))
        banco = cnab::BancoDoRetorno::Bradesco;
    else if (conta.Banco == QLatin1String("001"))
        banco = cnab::BancoDoRetorno::BancoDoBrasil;
    else {
        r.erro = QStringLiteral("O banco %1 não tem leitura de arquivo de retorno neste sistema.").arg(conta.Banco);
        return r;
    }
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        r.erro = QStringLiteral("Não foi possível abrir o arquivo de retorno %1: %2")
                     .arg(QDir::toNativeSeparators(caminho), arquivo.errorString());
        return r;
    }
    const cnab::ArquivoDeRetorno lido = cnab::leRetorno(arquivo.readAll(), banco);
    if (!lido.temHeader || lido.bancoDoHeader != cnab::codigoDoBanco(banco)) {
        r.erro = QStringLiteral("O arquivo %1 não é um arquivo de retorno do banco %2.")
                     .arg(QDir::toNativeSeparators(caminho), conta.Banco);
        return r;
    }
    // A malformed file (truncated, without trailer, an unreadable amount or
    // date on a paid line) is refused whole, as the bank readers do.
    r.erro = cnab::motivoDeRecusa(lido, QDir::toNativeSeparators(caminho), banco);
    if (!r.erro.isEmpty())
        return r;
    for (const cnab::DetalheDeRetorno& d : lido.detalhes) {
        Ocorrencia o;
        o.linha = d.linha;
        o.nossoNumero = d.nossoNumero.trimmed();
        o.codigo = d.ocorrencia;
        o.pago = cnab::ehPagamento(d, banco);
        o.textoDataPagamento = d.textoDataPagamento;
        o.dataPagamento = d.dataPagamento;
        o.valorPago = d.valorPago;
        o.multa = d.multa;
        o.dataCredito = d.dataCredito;
        r.ocorrencias.append(o);
    }
    r.certo = true;
    return r;
}

}  // namespace boleto
