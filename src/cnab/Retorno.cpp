#include "cnab/Retorno.h"

#include "cnab/Arquivo.h"
#include "cnab/layouts/Retornos.h"

namespace cnab {

namespace {
constexpr int kTamanhoDoRegistro = 400;
}

QString codigoDoBanco(BancoDoRetorno banco)
{
    return banco == BancoDoRetorno::Itau ? QStringLiteral("341") : QStringLiteral("237");
}

ArquivoDeRetorno leRetorno(const QByteArray& conteudo, BancoDoRetorno banco)
{
    const auto& detalhe = banco == BancoDoRetorno::Itau ? layouts::detalheRetornoItau400()
                                                        : layouts::detalheRetornoBradesco400();
    ArquivoDeRetorno arquivo;
    const QList<QString> linhas = linhasDoArquivo(conteudo);
    bool primeira = true;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas[i];
        if (linha.trimmed().isEmpty())
            continue;
        if (linha.size() != kTamanhoDoRegistro && arquivo.linhaForaDoTamanho == 0) {
            arquivo.linhaForaDoTamanho = i + 1;
            arquivo.tamanhoDaLinhaForaDoTamanho = static_cast<int>(linha.size());
        }
        if (primeira)
            arquivo.comecaPeloHeader = linha.startsWith(QLatin1Char('0'));
        primeira = false;
        arquivo.terminaNoTrailler = linha.startsWith(QLatin1Char('9'));
        if (linha.startsWith(QLatin1Char('0'))) {
            const auto h = le(layouts::headerDeRetorno(), linha);
            arquivo.temHeader = true;
            arquivo.bancoDoHeader = h.value(QStringLiteral("banco"));
            if (arquivo.bancoDoHeader != codigoDoBanco(banco))
                break;
            continue;
        }
        if (linha.startsWith(QLatin1Char('9')))
            continue;
        const auto c = le(detalhe, linha);
        DetalheDeRetorno d;
        d.linha = i + 1;
        d.nossoNumero = c.value(QStringLiteral("nosso número"));
        d.ocorrencia = c.value(QStringLiteral("ocorrência"));
        d.textoDataPagamento = c.value(QStringLiteral("data de pagamento"));
        d.dataPagamento = dataDdmmaa(d.textoDataPagamento);
        d.valorPago = centavos(c.value(QStringLiteral("valor pago")), &d.valorPagoLegivel);
        d.multa = centavos(c.value(QStringLiteral("multa")), &d.multaLegivel);
        d.valorPagoLegivel = d.valorPagoLegivel && c.value(QStringLiteral("valor pago")).size() == 13;
        d.multaLegivel = d.multaLegivel && c.value(QStringLiteral("multa")).size() == 13;
        d.textoDataCredito = c.value(QStringLiteral("data de crédito"));
        d.dataCredito = dataDdmmaa(d.textoDataCredito);
        arquivo.detalhes.append(d);
    }
    return arquivo;
}

}  // namespace cnab
