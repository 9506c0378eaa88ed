/*
 * Reads a bank's return file line by line and words, in Portuguese, why the file or one of its
 * lines cannot be taken. LeitorDeRetorno::proximo hands out the detail lines and meanwhile gathers
 * the facts of the whole file in arquivo_; it notes most faults and reads on without judging them.
 * leRetorno runs it to the end and keeps the details. motivoDoArquivo and motivoDaLinha turn what
 * was read into a refusal, and motivoDeRecusa joins the two. The facts of the file are complete
 * only once proximo has returned false, since the trailer comes last.
 */
#include "cnab/Retorno.h"

#include "cnab/Arquivo.h"
#include "cnab/layouts/Retornos.h"

#include <QBuffer>
#include <cstring>

namespace cnab {

namespace {
constexpr int kTamanhoDoRegistro = 400;
constexpr int kUltimaColunaBancoDoBrasil = 318;
}

// Banco do Brasil leaves the switch for the last return. A bank added to the enum would also get
// "001" until it has its own case, and proximo would compare its header with that.
QString codigoDoBanco(BancoDoRetorno banco)
{
    switch (banco) {
    case BancoDoRetorno::Itau: return QStringLiteral("341");
    case BancoDoRetorno::Bradesco: return QStringLiteral("237");
    case BancoDoRetorno::BancoDoBrasil: break;
    }
    return QStringLiteral("001");
}

LeitorDeRetorno::LeitorDeRetorno(QIODevice& dispositivo, BancoDoRetorno banco, ResumoDasLinhas* resumo)
    : linhas_(dispositivo, resumo), banco_(banco)
{
}

// Passes over the lines that are not details and returns at the first that is, so the line number,
// the first-record flag and the trailer's line live in the object between calls. When it returns
// false, d is left as the caller had it, and every later call returns false too.
bool LeitorDeRetorno::proximo(DetalheDeRetorno& d)
{
    const auto& detalhe = banco_ == BancoDoRetorno::Itau       ? layouts::detalheRetornoItau400()
                          : banco_ == BancoDoRetorno::Bradesco ? layouts::detalheRetornoBradesco400()
                                                               : layouts::detalheRetornoBancoDoBrasil();
    const bool bancoDoBrasil = banco_ == BancoDoRetorno::BancoDoBrasil;
    QString linha;
    while (!fim_) {
        // The end of the file and a failed read both stop here; the text copied into erro_ is what
        // tells the caller one from the other.
        if (!linhas_.proxima(linha)) {
            erro_ = linhas_.erro();
            fim_ = true;
            break;
        }
        numero_ = linhas_.numero();
        if (linha.trimmed().isEmpty())
            continue;
        const qint64 tamanho = linhas_.tamanho();
        // For Itaú and Bradesco only 400 passes; for Banco do Brasil 318 and 400 pass, 317 and 401
        // do not. A wrong length is noted for the first such line only, and the line is still
        // read.
        const bool foraDoTamanho = bancoDoBrasil ? tamanho < kUltimaColunaBancoDoBrasil || tamanho > kTamanhoDoRegistro
                                                 : tamanho != kTamanhoDoRegistro;
        if (foraDoTamanho && arquivo_.linhaForaDoTamanho == 0) {
            arquivo_.linhaForaDoTamanho = numero_;
            arquivo_.tamanhoDaLinhaForaDoTamanho = tamanho;
        }
        // Blank lines are gone by now, so there is a first character. A line that begins with a
        // blank has the type " " and ends as out of place.
        const QChar tipo = linha.at(0);
        const bool primeira = primeira_;
        primeira_ = false;
        if (primeira)
            arquivo_.comecaPeloHeader = tipo == QLatin1Char('0');
        const auto foraDeLugar = [&](int numero, QChar t) {
            if (arquivo_.linhaForaDeLugar == 0) {
                arquivo_.linhaForaDeLugar = numero;
                arquivo_.tipoForaDeLugar = t;
            }
        };
        // A record after the trailer: the trailer was not the file's end.
        if (linhaDoTrailler_ > 0)
            foraDeLugar(linhaDoTrailler_, QLatin1Char('9'));
        // Set anew by each record, so the last one decides; blank lines after the trailer never
        // get here.
        arquivo_.terminaNoTrailler = tipo == QLatin1Char('9');
        if (tipo == QLatin1Char('0')) {
            if (!primeira) {
                foraDeLugar(numero_, tipo);
                continue;
            }
            const auto h = le(layouts::headerDeRetorno(), linha);
            arquivo_.temHeader = true;
            arquivo_.bancoDoHeader = h.value(QStringLiteral("banco"));
            arquivo_.empresaDoHeader = h.value(QStringLiteral("código da empresa"));
            // The layout chosen above does not fit another bank's file. The loop test fails on
            // fim_, and proximo returns false with the header's facts kept for motivoDoArquivo.
            if (arquivo_.bancoDoHeader != codigoDoBanco(banco_))
                fim_ = true;
            continue;
        }
        if (tipo == QLatin1Char('9')) {
            if (linhaDoTrailler_ == 0)
                linhaDoTrailler_ = numero_;
            continue;
        }
        // Banco do Brasil writes its details as "7" for agreements of seven
        // digits and "1" for the others; every other bank as "1".
        if (tipo != QLatin1Char('1') && !(bancoDoBrasil && tipo == QLatin1Char('7'))) {
            foraDeLugar(numero_, tipo);
            continue;
        }
        // The fields the detail is read from, each cut from the line where
        // the layout puts it (empty when the layout has no such field).
        const auto campo = [&](const char* nome) {
            // Columns count from 1 and mid from 0: columns 109-110 become mid(108, 2).
            for (const CampoLido& f : detalhe)
                if (std::strcmp(f.nome, nome) == 0)
                    return linha.mid(f.de - 1, f.ate - f.de + 1);
            return QString();
        };
        // Callers such as leRetorno pass the same object for each line, so nothing of the line
        // before may stay in it.
        d = DetalheDeRetorno{};
        d.linha = numero_;
        d.nossoNumero = campo("nosso número");
        d.ocorrencia = campo("ocorrência");
        d.textoDataPagamento = campo("data de pagamento");
        d.dataPagamento = dataDdmmaa(d.textoDataPagamento);
        d.valorPago = centavos(campo("valor pago"), &d.valorPagoLegivel);
        d.multa = centavos(campo("multa"), &d.multaLegivel);
        d.valorLiquido = centavos(campo("valor líquido"), &d.valorLiquidoLegivel);
        // An amount is legible only if it parses and its text is 13 characters long, so a column
        // cut off by a short line does not pass as a smaller amount. "0000000012345" is 12345
        // cents, or 123.45.
        d.valorLiquidoLegivel = d.valorLiquidoLegivel && campo("valor líquido").size() == 13;
        d.valorPagoLegivel = d.valorPagoLegivel && campo("valor pago").size() == 13;
        d.multaLegivel = d.multaLegivel && campo("multa").size() == 13;
        d.textoDataCredito = campo("data de crédito");
        d.dataCredito = dataDdmmaa(d.textoDataCredito);
        d.carteira = campo("carteira");
        d.agencia = campo("agência");
        d.conta = campo("conta");
        ++arquivo_.quantosDetalhes;
        return true;
    }
    return false;
}

ArquivoDeRetorno leRetorno(const QByteArray& conteudo, BancoDoRetorno banco)
{
    // QBuffer works on a QByteArray it may change, hence the copy. Both must outlive leitor, which
    // reads from them.
    QByteArray copia = conteudo;
    QBuffer buffer(&copia);
    buffer.open(QIODevice::ReadOnly);
    LeitorDeRetorno leitor(buffer, banco);
    QList<DetalheDeRetorno> detalhes;
    DetalheDeRetorno d;
    while (leitor.proximo(d))
        detalhes.append(d);
    // Taken after the loop, when the facts are complete; the reader itself only counts the
    // details, so the list is put in here.
    ArquivoDeRetorno arquivo = leitor.arquivo();
    arquivo.detalhes = detalhes;
    return arquivo;
}

bool ehPagamento(const DetalheDeRetorno& d, BancoDoRetorno banco)
{
    return banco == BancoDoRetorno::BancoDoBrasil || d.ocorrencia == QLatin1String("06");
}

namespace {

QString nomeDoBanco(BancoDoRetorno banco)
{
    switch (banco) {
    case BancoDoRetorno::Itau: return QStringLiteral("Itau");
    case BancoDoRetorno::Bradesco: return QStringLiteral("Bradesco");
    case BancoDoRetorno::BancoDoBrasil: break;
    }
    return QStringLiteral("do Brasil");
}


QString nada() { return QStringLiteral(" Nada deste arquivo foi gravado."); }

QString deLinha(const DetalheDeRetorno& d, const QString& nome)
{
    // The number and the file name go in through a single arg call, so a "%3" inside the number
    // read from the file stays text and is not taken for a place marker.
    return QStringLiteral("A linha %1 (nosso número %2) do arquivo %3").arg(d.linha).arg(d.nossoNumero.trimmed(), nome);
}

}  // namespace

// With the clock in 2025, school year 2026 gives 31/12/2027, and 0 gives 31/12/2026.
QDate ultimoDiaDoRetorno(int anoLetivo)
{
    return QDate(qMax(QDate::currentDate().year(), anoLetivo) + 1, 12, 31);
}

QString problemaDaData(const QString& texto, const QDate& lida, const QDate& ultimoDia, const QString& qual)
{
    // Validity comes first because an invalid QDate sorts before every valid one and would pass
    // the limit below. For the same reason ultimoDia must be valid, or every real date would be
    // too late.
    if (!lida.isValid())
        return QStringLiteral("tem a data de %1 \"%2\", que não é uma data.").arg(qual, textoLegivel(texto));
    if (lida > ultimoDia)
        return QStringLiteral("tem a data de %1 \"%2\" (%3), depois de %4: nenhum banco informa um pagamento desses.")
            .arg(qual, textoLegivel(texto), lida.toString(QStringLiteral("dd/MM/yyyy")), ultimoDia.toString(QStringLiteral("dd/MM/yyyy")));
    return {};
}

QString textoLegivel(const QString& texto)
{
    QString legivel;
    for (QChar ch : texto) {
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7f)
            legivel += ch;
        else if (ch.unicode() > 0xa0 && ch.unicode() <= 0xff)
            legivel += ch;  // the accented letters of Latin-1
        else
            legivel += QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0'));
    }
    return legivel;
}

namespace {

// Needs linhaForaDeLugar above 0. Type "9" here always means a trailer with records after it,
// because proximo notes a trailer only when another record follows.
QString motivoDoTipo(const ArquivoDeRetorno& a, const QString& nome, BancoDoRetorno banco)
{
    if (a.tipoForaDeLugar == QLatin1Char('9'))
        return QStringLiteral("O registro trailer (tipo 9) da linha %1 do arquivo %2 não é o último: há registros depois dele.")
            .arg(a.linhaForaDeLugar)
            .arg(nome);
    if (a.tipoForaDeLugar == QLatin1Char('0'))
        return QStringLiteral("A linha %1 do arquivo %2 é um segundo registro header (tipo 0).").arg(a.linhaForaDeLugar).arg(nome);
    return QStringLiteral("A linha %1 do arquivo %2 é um registro do tipo \"%3\", que um retorno não tem (header 0, detalhe %4, "
                          "trailer 9).")
        .arg(a.linhaForaDeLugar)
        .arg(nome, textoLegivel(QString(a.tipoForaDeLugar)),
             banco == BancoDoRetorno::BancoDoBrasil ? QStringLiteral("1 ou 7") : QStringLiteral("1"));
}

}  // namespace

QString motivoDoArquivo(const ArquivoDeRetorno& a, const QString& nome, BancoDoRetorno banco)
{
    // Each non-blank line leaves at least one of these marks, so all of them unset means that no
    // record was seen. quantosDetalhes is needed because detalhes stays empty for a caller that
    // uses the reader directly.
    if (!a.temHeader && a.quantosDetalhes == 0 && a.detalhes.isEmpty() && !a.terminaNoTrailler && a.linhaForaDoTamanho == 0
        && a.linhaForaDeLugar == 0)
        return QStringLiteral("O arquivo %1 está vazio.").arg(nome);
    // Must come before the trailer test: proximo stops at another bank's header, so such a file
    // would otherwise be called incomplete.
    if (a.temHeader && a.bancoDoHeader != codigoDoBanco(banco))
        return QStringLiteral("O arq ") + nome + QStringLiteral(" Não é do Banco ") + nomeDoBanco(banco);
    if (!a.comecaPeloHeader)
        return QStringLiteral("O arquivo %1 não começa pelo registro header (tipo 0).").arg(nome) + nada();
    if (a.linhaForaDoTamanho > 0)
        return QStringLiteral("A linha %1 do arquivo %2 tem %3 caracteres; cada registro do retorno tem 400.")
                   .arg(a.linhaForaDoTamanho)
                   .arg(nome)
                   .arg(a.tamanhoDaLinhaForaDoTamanho)
             + nada();
    if (a.linhaForaDeLugar > 0)
        return motivoDoTipo(a, nome, banco) + nada();
    if (!a.terminaNoTrailler)
        return QStringLiteral("O arquivo %1 está incompleto: falta o registro trailer (tipo 9) no fim.").arg(nome) + nada();
    return {};
}

QString motivoDaLinha(const DetalheDeRetorno& d, const QString& nome, BancoDoRetorno banco, const QDate& ultimoDia)
{
    // Tested before ehPagamento, which takes anything but "06" for a line that is no payment: a
    // damaged code such as "0X" would otherwise be passed over in silence.
    if (banco != BancoDoRetorno::BancoDoBrasil && (d.ocorrencia.size() != 2 || !soAlgarismos(d.ocorrencia)))
        return QStringLiteral("A linha %1 do arquivo %2 tem a ocorrência \"%3\", que não é um código de dois algarismos.")
                   .arg(d.linha)
                   .arg(nome, textoLegivel(d.ocorrencia))
             + nada();
    if (!ehPagamento(d, banco))
        return {};
    if (d.nossoNumero.trimmed().isEmpty())
        return QStringLiteral("A linha %1 do arquivo %2 é um pagamento sem nosso número.").arg(d.linha).arg(nome) + nada();
    if (!soAlgarismos(d.nossoNumero.trimmed()))
        return QStringLiteral("A linha %1 do arquivo %2 tem o nosso número \"%3\", que não é só de algarismos.")
                   .arg(d.linha)
                   .arg(nome, textoLegivel(d.nossoNumero.trimmed()))
             + nada();
    // Only legibility is tested, so an amount of zero passes here. The net amount counts for Banco
    // do Brasil alone.
    if (!d.valorPagoLegivel || !d.multaLegivel || (banco == BancoDoRetorno::BancoDoBrasil && !d.valorLiquidoLegivel))
        return deLinha(d, nome) + QStringLiteral(" tem um valor pago ou de juros que não é número.") + nada();
    const QDate limite = ultimoDia.isValid() ? ultimoDia : ultimoDiaDoRetorno();
    if (QString p = problemaDaData(d.textoDataPagamento, d.dataPagamento, limite, QStringLiteral("pagamento")); !p.isEmpty())
        return deLinha(d, nome) + QLatin1Char(' ') + p + nada();
    // The credit date may be blank, while a blank payment date is refused above.
    if (!d.textoDataCredito.trimmed().isEmpty())
        if (QString p = problemaDaData(d.textoDataCredito, d.dataCredito, limite, QStringLiteral("crédito")); !p.isEmpty())
            return deLinha(d, nome) + QLatin1Char(' ') + p + nada();
    return {};
}

// One bad line refuses the whole file, and only the first reason found is given. It needs the
// details that leRetorno collects, and the dates are held to the limit of the clock's year alone.
QString motivoDeRecusa(const ArquivoDeRetorno& a, const QString& nome, BancoDoRetorno banco)
{
    if (QString motivo = motivoDoArquivo(a, nome, banco); !motivo.isEmpty())
        return motivo;
    for (const DetalheDeRetorno& d : a.detalhes)
        if (QString motivo = motivoDaLinha(d, nome, banco); !motivo.isEmpty())
            return motivo;
    return {};
}

}  // namespace cnab
