/*
 * Reads a bank return file into Ocorrencia values through one QFile used twice. The constructor
 * picks the bank, runs the whole file through a checking reader and, if nothing refuses it,
 * rewinds and creates the reader that proxima pulls from. erro_ is the state they share: empty
 * after construction means usable, yet the end of the second pass can still fill it, so erro() has
 * to be looked at again after the loop, as leRetorno does.
 */
#include "platform/boleto/Retorno.h"

#include "platform/boleto/Conta.h"

#include <QDir>

namespace boleto {

namespace {

// The match is exact, so "1" or " 341" gives nullopt, which the constructor reports as an error
// before it opens anything.
std::optional<cnab::BancoDoRetorno> bancoDoRetorno(const QString& banco)
{
    if (banco == QLatin1String("341"))
        return cnab::BancoDoRetorno::Itau;
    if (banco == QLatin1String("237"))
        return cnab::BancoDoRetorno::Bradesco;
    if (banco == QLatin1String("001"))
        return cnab::BancoDoRetorno::BancoDoBrasil;
    return std::nullopt;
}

}  // namespace

// Each early return leaves erro_ filled and leitor_ null, the pair proxima relies on to give
// nothing for a refused file.
LeitorDeOcorrencias::LeitorDeOcorrencias(const TContaCorrente& conta, const QString& caminho, int anoLetivo)
    : banco_(bancoDoRetorno(conta.Banco)), caminho_(caminho), arquivo_(caminho)
{
    if (!banco_) {
        erro_ = QStringLiteral("O banco %1 não tem leitura de arquivo de retorno neste sistema.").arg(conta.Banco);
        return;
    }
    const QString nome = QDir::toNativeSeparators(caminho);
    if (!arquivo_.open(QIODevice::ReadOnly)) {
        erro_ = QStringLiteral("Não foi possível abrir o arquivo de retorno %1: %2").arg(nome, arquivo_.errorString());
        return;
    }
    // The check: the file's own facts, then the first paid line that cannot
    // be applied (the two halves of cnab::motivoDeRecusa, in its order).
    cnab::LeitorDeRetorno leitor(arquivo_, *banco_, leituras_.conferencia());
    // Only the first line's reason is kept, but the loop goes on to the end because
    // leitor.arquivo() is judged afterwards and a reason about the file wins over one about a
    // line.
    QString motivoDeLinha;
    cnab::DetalheDeRetorno d;
    while (leitor.proximo(d))
        if (motivoDeLinha.isEmpty())
            motivoDeLinha = cnab::motivoDaLinha(d, nome, *banco_, cnab::ultimoDiaDoRetorno(anoLetivo));
    // Tested first: after a read error the facts in leitor.arquivo() may cover only part of the
    // file.
    if (!leitor.erro().isEmpty()) {
        erro_ = QStringLiteral("Não foi possível ler o arquivo de retorno %1: %2").arg(nome, leitor.erro());
        return;
    }
    const cnab::ArquivoDeRetorno& lido = leitor.arquivo();
    if (!lido.temHeader || lido.bancoDoHeader != cnab::codigoDoBanco(*banco_)) {
        erro_ = QStringLiteral("O arquivo %1 não é um arquivo de retorno do banco %2.").arg(nome, conta.Banco);
        return;
    }
    // A malformed file (truncated, without trailer, an unreadable amount or
    // date on a paid line) is refused whole, as the bank readers do.
    erro_ = cnab::motivoDoArquivo(lido, nome, *banco_);
    if (erro_.isEmpty())
        erro_ = motivoDeLinha;
    if (!erro_.isEmpty())
        return;
    // The check consumed the device, so without going back to the start the second reader would
    // begin where the first stopped.
    if (!arquivo_.seek(0)) {
        erro_ = QStringLiteral("Não foi possível ler o arquivo de retorno %1 de novo: %2").arg(nome, arquivo_.errorString());
        return;
    }
    // Set only once the check has passed, so a refused file has no identity. A non-null leitor_
    // then tells proxima to read from the file instead of from emMaos_.
    identidade_ = leituras_.identidade();
    leitor_ = std::make_unique<cnab::LeitorDeRetorno>(arquivo_, *banco_, leituras_.aplicacao());
}

LeitorDeOcorrencias::LeitorDeOcorrencias(QList<Ocorrencia> ocorrencias) : emMaos_(std::move(ocorrencias)) {}

LeitorDeOcorrencias::~LeitorDeOcorrencias() = default;

bool LeitorDeOcorrencias::proxima(Ocorrencia& o)
{
    // No reader means occurrences in hand or a refused file; certo() separates the two.
    if (!leitor_) {
        if (!certo() || proximaEmMaos_ >= emMaos_.size())
            return false;
        o = emMaos_[proximaEmMaos_++];
        return true;
    }
    cnab::DetalheDeRetorno d;
    // False covers both a read error and the end of the file. The contents are compared only at a
    // clean end, when the second pass has gone through everything; by then the caller already
    // holds the earlier occurrences.
    if (!leitor_->proximo(d)) {
        if (!leitor_->erro().isEmpty())
            erro_ = QStringLiteral("Não foi possível ler o arquivo de retorno %1: %2")
                        .arg(QDir::toNativeSeparators(caminho_), leitor_->erro());
        else if (!leituras_.mesmoConteudo())
            erro_ = cnab::DuasLeituras::mudou(QDir::toNativeSeparators(caminho_));
        return false;
    }
    o = Ocorrencia{};
    o.linha = d.linha;
    o.nossoNumero = d.nossoNumero.trimmed();
    o.codigo = d.ocorrencia;
    o.pago = cnab::ehPagamento(d, *banco_);
    o.textoDataPagamento = d.textoDataPagamento;
    o.dataPagamento = d.dataPagamento;
    o.valorPago = d.valorPago;
    o.multa = d.multa;
    o.dataCredito = d.dataCredito;
    return true;
}

LeituraDeRetorno leRetorno(const TContaCorrente& conta, const QString& caminho)
{
    LeituraDeRetorno r;
    LeitorDeOcorrencias leitor(conta, caminho);
    Ocorrencia o;
    while (leitor.proxima(o))
        r.ocorrencias.append(o);
    r.erro = leitor.erro();
    r.certo = r.erro.isEmpty();
    // An error can come after many occurrences were appended, so the list is emptied and the
    // caller gets the whole file or nothing.
    if (!r.certo)
        r.ocorrencias.clear();
    return r;
}

}  // namespace boleto
