/*
 * Settles titles in XOVDCAR from a 400-character return of Unibanco (409) or Banco Real (356), and
 * keeps the payments that settle none as unmatched ones. The device is read twice: verificaArquivo
 * first judges the whole file without touching the database, then a second pass applies each
 * payment inside one unit of work. Both passes go through cadaLinha and pagamentoDaLinha, so a
 * line is judged by the same rules each time, and cnab::DuasLeituras compares what the two passes
 * read. The commit comes last, after that comparison; a failure before it clears the counts and
 * warnings and leaves only the error text. The remaining functions supply the accounts and the
 * file mask from which a return is chosen.
 */
#include "bank/RetornoUnibancoReal.h"

#include "bank/BaixaPorRetorno.h"
#include "bank/RemessaUnibanco.h"
#include "bank/TitulosDesconhecidos.h"
#include "billing/RegrasDoTitulo.h"
#include "cnab/Arquivo.h"
#include "cnab/Linhas.h"
#include "cnab/Registro.h"
#include "cnab/Retorno.h"
#include "cnab/layouts/Retornos.h"
#include "db/Banco.h"
#include "db/Configuracao.h"
#include "db/Consulta.h"
#include "db/UnidadeDeTrabalho.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <functional>
#include <optional>

namespace bank {

namespace {

// Compared with the length the line reader reports for the line in the file, not with the size of
// the decoded text.
constexpr int kTamanhoDoRegistro = 400;

// One paid line, with the title key already cut out of its number. Amounts are whole centavos and
// become reais only when bound to the SQL. An empty tipo or an invalid vencimento is allowed: it
// means that no title can be looked up, and the payment is kept as unmatched.
struct Pagamento {
    int linha = 0;
    QString nossoNumero, rgm, parcela, tipo;
    QDate vencimento, pagamento;
    qint64 valorPago = 0, multa = 0;
};

// Why the first line is not the header of the bank's return; empty when it is.
QString motivoDoHeader(const QString& linha, BancoUnibancoReal banco)
{
    // The Unibanco layout serves both banks here, since for Banco Real only the bank code is taken
    // from it.
    const auto h = cnab::le(cnab::layouts::headerRetornoUnibanco400(), linha);
    if (banco == BancoUnibancoReal::Real) {
        if (!linha.startsWith(QLatin1Char('0')))
            return QStringLiteral("a linha 1 não é um header do Banco Real (tipo 0)");
        // The bank's code stands where every bank's return header has it.
        if (h.value(QStringLiteral("banco")) != QLatin1String("356"))
            return QStringLiteral("o header é do banco %1, não do Banco Real (356)").arg(h.value(QStringLiteral("banco")));
        return {};
    }
    // Three neighbouring fields are joined so that one comparison covers record type, literal and
    // service; a difference in any of them refuses the file.
    const QString inicio = h.value(QStringLiteral("registro")) + h.value(QStringLiteral("literal"))
                           + h.value(QStringLiteral("serviço"));
    if (inicio != QLatin1String("02RETORNO01"))
        return QStringLiteral("a linha 1 começa por \"%1\" e não por \"02RETORNO01\"").arg(cnab::textoLegivel(linha.left(11)));
    if (h.value(QStringLiteral("banco")) != QLatin1String("409"))
        return QStringLiteral("o header é do banco %1, não do Unibanco (409)").arg(h.value(QStringLiteral("banco")));
    bool numero = false;
    if (h.value(QStringLiteral("sequência")).trimmed().toInt(&numero) != 1 || !numero)
        return QStringLiteral("a sequência do header é \"%1\" e não 000001").arg(h.value(QStringLiteral("sequência")));
    return {};
}

// Reads the file a line at a time from the device's start (cnab::LeitorDeLinhas):
// each line's number, text and length in the file. False on a read error.
bool cadaLinha(QIODevice& arquivo, const std::function<void(int, const QString&, qint64)>& linha, QString* erro,
               cnab::ResumoDasLinhas* identidade = nullptr)
{
    // The rewind is what lets the same device be read a second time. A device that cannot seek is
    // refused here, before any line is delivered.
    if (!arquivo.seek(0)) {
        *erro = arquivo.errorString();
        return false;
    }
    cnab::LeitorDeLinhas linhas(arquivo, identidade);
    QString texto;
    while (linhas.proxima(texto))
        linha(linhas.numero(), texto, linhas.tamanho());
    // The loop ends in the same way at the end of the file and on a read error, so only the
    // reader's error text tells a whole file from a cut one.
    if (!linhas.erro().isEmpty()) {
        *erro = linhas.erro();
        return false;
    }
    return true;
}

// The paid line of line `numero` (none when it is no payment), or why it
// cannot be applied.
std::optional<Pagamento> pagamentoDaLinha(int numero, const QString& linha, const QString& nome, BancoUnibancoReal banco,
                                          const QDate& ultimoDia, QString* motivo)
{
    const QString nada = QStringLiteral(" Nada deste arquivo foi gravado.");
    const bool unibanco = banco == BancoUnibancoReal::Unibanco;
    const auto& campos = unibanco ? cnab::layouts::detalheRetornoUnibanco400() : cnab::layouts::detalheRetornoReal400();
    const auto c = cnab::le(campos, linha);
    const QString ocorrencia = c.value(QStringLiteral("ocorrência"));
    // Checked before the payment filter, so a damaged code refuses the file instead of passing for
    // an occurrence that is no payment.
    if (ocorrencia.size() != 2 || !cnab::soAlgarismos(ocorrencia)) {
        *motivo = QStringLiteral("A linha %1 do arquivo %2 tem a ocorrência \"%3\", que não é um código de dois algarismos.")
                      .arg(numero)
                      .arg(nome, cnab::textoLegivel(ocorrencia))
                + nada;
        return std::nullopt;
    }
    // Only 06 and 07 are payments. Other codes return nothing and leave `motivo` untouched, which
    // is how callers tell a skipped line from a refused one.
    if (ocorrencia != QLatin1String("06") && ocorrencia != QLatin1String("07"))
        return std::nullopt;
    Pagamento p;
    p.linha = numero;
    p.nossoNumero = c.value(QStringLiteral("nosso número"));
    if (!cnab::soAlgarismos(p.nossoNumero.trimmed())) {
        *motivo = QStringLiteral("A linha %1 do arquivo %2 tem o nosso número \"%3\", que não é só de algarismos.")
                      .arg(numero)
                      .arg(nome, cnab::textoLegivel(p.nossoNumero.trimmed()))
                + nada;
        return std::nullopt;
    }
    const QString deLinha = QStringLiteral("A linha %1 (nosso número %2) do arquivo %3").arg(p.linha).arg(p.nossoNumero.trimmed(), nome);
    bool valorCerto = false, multaCerta = false;
    p.valorPago = cnab::centavos(c.value(QStringLiteral("valor pago")), &valorCerto);
    p.multa = cnab::centavos(c.value(QStringLiteral("multa")), &multaCerta);
    if (!valorCerto || !multaCerta) {
        *motivo = deLinha + QStringLiteral(" tem um valor pago ou de juros que não é número.") + nada;
        return std::nullopt;
    }
    const QString textoDoPagamento = c.value(QStringLiteral("data de pagamento"));
    p.pagamento = cnab::dataDdmmaa(textoDoPagamento);
    // problemaDaData gets both the raw text and the parsed date, and its answer is a phrase that
    // completes deLinha; an empty answer lets the date through.
    if (const QString data = cnab::problemaDaData(textoDoPagamento, p.pagamento, ultimoDia, QStringLiteral("pagamento"));
        !data.isEmpty()) {
        *motivo = deLinha + QLatin1Char(' ') + data + nada;
        return std::nullopt;
    }
    // The number carries the title key, cut differently by each bank. For Unibanco, 1234503...
    // gives RGM 12345 and parcela 03. For Banco Real, 123403... gives 1234, padded to 01234, and
    // parcela 03. The padding is done only when the four characters form a number.
    if (unibanco) {
        p.rgm = p.nossoNumero.left(5);
        p.parcela = p.nossoNumero.mid(5, 2);
    } else {
        p.rgm = p.nossoNumero.left(4);
        bool numeroCerto = false;
        p.rgm.toInt(&numeroCerto);
        if (numeroCerto && p.rgm.size() == 4)
            p.rgm.prepend(QLatin1Char('0'));
        p.parcela = p.nossoNumero.mid(4, 2);
    }
    // Neither an unlisted parcela nor an unreadable due date sets `motivo`: the file stays valid
    // and aplica records such a payment as unmatched.
    p.tipo = tipoPelaParcela(p.parcela);
    p.vencimento = vencimentoDoRetorno(c.value(QStringLiteral("vencimento")), banco);
    return p;
}

// Why the file cannot be applied, read whole a line at a time; empty when
// it can. `identidade` gets the file's lines.
QString verificaArquivo(QIODevice& arquivo, const QString& nome, BancoUnibancoReal banco, const QDate& ultimoDia,
                        cnab::ResumoDasLinhas* identidade)
{
    const QString nada = QStringLiteral(" Nada deste arquivo foi gravado.");
    // The pass only gathers facts, the first offence of each kind; they are judged after it, in a
    // fixed order. A file of the wrong bank is thus reported as such, and not by whatever odd
    // value its first detail line happens to show.
    int ultima = 0;
    int foraDoTamanho = 0;
    qint64 tamanhoForaDoTamanho = 0;
    bool soTrailler = true;
    // The first record whose type has no place where it stands: a trailer
    // with records after it, a second header, a type no record has.
    int linhaDoTrailler = 0, foraDeLugar = 0;
    QChar tipoForaDeLugar;
    QString primeira, daUltima, motivoDeLinha;
    QString erroDeLeitura;
    const bool lido = cadaLinha(
        arquivo,
        [&](int numero, const QString& linha, qint64 tamanho) {
            if (numero == 1)
                primeira = linha;
            if (linha.trimmed().isEmpty())
                return;
            soTrailler = soTrailler && linha.startsWith(QLatin1Char('9'));
            ultima = numero;
            daUltima = linha;
            if (tamanho != kTamanhoDoRegistro && foraDoTamanho == 0) {
                foraDoTamanho = numero;
                tamanhoForaDoTamanho = tamanho;
            }
            if (numero == 1)
                return;
            // Safe to index, because blank lines have already left the callback.
            const QChar tipo = linha.at(0);
            if (foraDeLugar == 0 && (linhaDoTrailler > 0 || (tipo != QLatin1Char('1') && tipo != QLatin1Char('9')))) {
                foraDeLugar = linhaDoTrailler > 0 ? linhaDoTrailler : numero;
                tipoForaDeLugar = linhaDoTrailler > 0 ? QLatin1Char('9') : tipo;
            }
            if (tipo == QLatin1Char('9') && linhaDoTrailler == 0)
                linhaDoTrailler = numero;
            // The parsed payment is thrown away; only the first reason for refusal is wanted.
            // Lines of a wrong length may be parsed here too, but their length is reported first.
            if (tipo == QLatin1Char('1') && motivoDeLinha.isEmpty())
                pagamentoDaLinha(numero, linha, nome, banco, ultimoDia, &motivoDeLinha);
        },
        &erroDeLeitura, identidade);
    if (!lido)
        return QStringLiteral("Não foi possível ler o arquivo %1: %2.").arg(nome, erroDeLeitura) + nada;
    if (foraDoTamanho > 0)
        return QStringLiteral("A linha %1 do arquivo %2 tem %3 caracteres; cada registro do retorno tem 400.")
                   .arg(foraDoTamanho)
                   .arg(nome)
                   .arg(tamanhoForaDoTamanho)
             + nada;
    // Has to come before the trailer-only test: soTrailler starts true, so a file with no records
    // would otherwise be described as having just a trailer.
    if (ultima == 0)
        return QStringLiteral("O arquivo %1 está vazio.").arg(nome);
    if (soTrailler)
        return QStringLiteral("O arquivo %1 tem só o registro trailer (tipo 9): falta o header e não há pagamentos.")
                   .arg(nome)
             + nada;
    const QString motivo = motivoDoHeader(primeira, banco);
    if (!motivo.isEmpty())
        return QStringLiteral("Processo Interrompido. O arquivo %1 não é um retorno do %2: %3.")
                   .arg(nome, banco == BancoUnibancoReal::Real ? QStringLiteral("Banco Real") : QStringLiteral("Unibanco"),
                        motivo)
             + nada;
    if (foraDeLugar > 0 && tipoForaDeLugar == QLatin1Char('9'))
        return QStringLiteral("O registro trailer (tipo 9) da linha %1 do arquivo %2 não é o último: há registros depois dele.")
                   .arg(foraDeLugar)
                   .arg(nome)
             + nada;
    if (foraDeLugar > 0)
        return QStringLiteral("A linha %1 do arquivo %2 é um registro do tipo \"%3\", que não cabe depois do header "
                              "(detalhe 1, trailer 9).")
                   .arg(foraDeLugar)
                   .arg(nome, cnab::textoLegivel(QString(tipoForaDeLugar)))
             + nada;
    // Catches a file cut short, including one with nothing but a header. Blank lines after the
    // trailer do no harm, as daUltima holds the last line with text.
    if (!daUltima.startsWith(QLatin1Char('9')))
        return QStringLiteral("O arquivo %1 está incompleto: falta o registro trailer (tipo 9) no fim.").arg(nome) + nada;
    // Line faults come last, when the file is known to be a complete return of the right bank.
    return motivoDeLinha;
}

// The account of `chave` as the window's "Conta" shows it (agency and
// account as the school typed them); the key's own text for an account the
// window does not list.
QString textoDaConta(const QString& chave)
{
    for (const auto& [texto, daConta] : contasDoRetornoUnibancoReal())
        if (daConta == chave)
            return texto;
    const std::optional<db::Convenio> convenio = db::convenioDaChave(chave);
    return convenio ? convenio->descricao() : chave;
}

}  // namespace

// Derives the title type, one part of the search key, from the parcela number: 00 and 73 give R,
// 95 gives M, 07 gives P. Numbers in the gaps, such as 13 or 80, and text that is no number give
// an empty type, which keeps the payment from settling a title.
QString tipoPelaParcela(const QString& parcela)
{
    bool numero = false;
    const int n = parcela.trimmed().toInt(&numero);
    if (!numero)
        return {};
    if (n == 0 || (n >= 71 && n <= 75))
        return QStringLiteral("R");
    if (n >= 91 && n <= 99)
        return QStringLiteral("M");
    if (n >= 1 && n <= 12)
        return QStringLiteral("P");
    return {};
}

// Gives the due date used in the title key. For Unibanco a year written 20 is read as 02, so
// 100520 becomes 100502 before parsing; for Banco Real the text is parsed as it stands. The result
// may be invalid, and callers must test it.
QDate vencimentoDoRetorno(const QString& ddmmaa, BancoUnibancoReal banco)
{
    QString texto = ddmmaa;
    if (banco == BancoUnibancoReal::Unibanco && texto.mid(4, 2) == QLatin1String("20"))
        texto.replace(4, 2, QStringLiteral("02"));
    return cnab::dataDdmmaa(texto);
}

// Wraps bytes in hand as a seekable device, which the two readings need. The copy is declared
// before the buffer because QBuffer works on it by pointer and it must outlive the buffer.
ResultadoDoArquivo processaRetornoUnibancoReal(const QByteArray& conteudo, const QString& nome, BancoUnibancoReal banco,
                                               const ContextoDaSessao& contexto, const std::optional<QString>& convenio)
{
    QByteArray copia = conteudo;
    QBuffer buffer(&copia);
    buffer.open(QIODevice::ReadOnly);
    return processaRetornoUnibancoReal(buffer, nome, banco, contexto, convenio);
}

// Without `convenio`, titles of any account of the bank may be settled, recognised by the key's
// prefix; with it, only those of that account. In both cases titles that kept no agreement also
// qualify. A key of the other bank is refused before the file is read.
ResultadoDoArquivo processaRetornoUnibancoReal(QIODevice& dispositivo, const QString& nome, BancoUnibancoReal banco,
                                               const ContextoDaSessao& contexto, const std::optional<QString>& convenio)
{
    ResultadoDoArquivo r;
    const QString codigo = banco == BancoUnibancoReal::Real ? QStringLiteral("356") : QStringLiteral("409");
    const QString doBanco = codigo + QLatin1Char('|');
    if (convenio && !convenio->isEmpty() && !convenio->startsWith(doBanco)) {
        r.erro = QStringLiteral("A conta escolhida (%1) não é do %2: o arquivo %3 não foi lido e nada dele foi gravado.")
                     .arg(textoDaConta(*convenio),
                          banco == BancoUnibancoReal::Real ? QStringLiteral("Banco Real") : QStringLiteral("Unibanco"), nome);
        return r;
    }
    // Read twice, a line at a time: checked whole and named by its content,
    // then applied as it was checked (a file that changed in between is
    // refused).
    cnab::DuasLeituras leituras;
    // Computed once and handed to both passes, so that a payment date accepted by the check is not
    // refused later by a different limit.
    const QDate ultimoDia = cnab::ultimoDiaDoRetorno(contexto.ano.trimmed().toInt());
    r.erro = verificaArquivo(dispositivo, nome, banco, ultimoDia, leituras.conferencia());
    if (!r.erro.isEmpty())
        return r;
    const QString naoGravado =
        QStringLiteral(" Nenhuma baixa deste arquivo foi gravada e ele continua com o nome %1.").arg(nome);
    // Opened only after the check, so a refused file starts no transaction. Each return from here
    // to the commit leaves the work uncommitted, as naoGravado tells the user.
    db::UnidadeDeTrabalho trabalho;
    // The title the line names, in whatever unit it belongs to: never one
    // whose slip or file was given under another agreement (the payer of
    // that slip pays that bank, or that account): with the account the file
    // was read for, only a title of that account or of none.
    const QString filtro = QStringLiteral(" WHERE %1.CARNUMMAT = ? AND %1.CARTIPPAG = ? AND %1.CARNUMPAR = ? "
                                          "AND %1.CARDATVEN = ? AND (TRIM(COALESCE(%1.CARCONVENIO, '')) = '' OR ")
                           + (convenio ? QStringLiteral("TRIM(%1.CARCONVENIO) = CAST(? AS VARCHAR(48)))")
                                       : QStringLiteral("%1.CARCONVENIO STARTING WITH CAST(? AS VARCHAR(4)))"));
    // Fills the last of the filter's five placeholders: the chosen account's key, or the
    // four-character prefix such as 409|, which is why that cast is to VARCHAR(4).
    const QString doConvenio = convenio ? convenio->trimmed() : doBanco;
    QSqlQuery baixa(db::ibdb());
    QSqlQuery estado(db::ibdb());
    // The UPDATE takes 13 values: three to set, then the five of the key twice, for the outer
    // filter and the count. The count must be 1, so when two titles share the key neither is
    // changed. The state query takes payment date, amount and fine, in that order, and then the
    // key once.
    const bool preparado =
        trabalho.iniciada()
        && baixa.prepare(QStringLiteral("UPDATE XOVDCAR T SET CARVALPAG = ?, CARVALMUL = ?, CARDATPAG = ?, CARTIPBAI = 'A'")
                         + filtro.arg(QStringLiteral("T")) + QStringLiteral(" AND ") + QLatin1String(billing::kCondicaoEmAberto)
                         + QStringLiteral(" AND (SELECT COUNT(*) FROM XOVDCAR C")
                         + filtro.arg(QStringLiteral("C")) + QStringLiteral(") = 1"))
        && estado.prepare(QStringLiteral("SELECT COUNT(*), MAX(IIF(")
                          + baixadoPeloMesmoPagamento(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"))
                          + QStringLiteral(", 1, 0)) FROM XOVDCAR T") + filtro.arg(QStringLiteral("T")));
    if (!preparado) {
        r.erro = QStringLiteral("Não foi possível iniciar a gravação do arquivo %1: %2")
                     .arg(nome, trabalho.erro().isEmpty() ? db::mensagemDaFalha(baixa.lastError()) : trabalho.erro());
        return r;
    }
    // The counts and warnings describe work that will not be committed, so they are cleared along
    // with setting the error.
    const auto falhou = [&](const Pagamento& p, const QString& motivo) {
        r.erro = QStringLiteral("Não foi possível gravar a baixa da linha %1 (nosso número %2) do arquivo %3: %4")
                     .arg(p.linha)
                     .arg(p.nossoNumero.trimmed(), nome, motivo)
               + naoGravado;
        r.baixados = r.desconhecidos = r.jaBaixados = 0;
        r.avisos.clear();
        return r;
    };
    // Keys of the titles this file has already paid. Without it, a second line with the same date
    // and amounts would look like the earlier payment read again, and the extra money would go
    // unrecorded.
    QSet<QString> baixadosNoArquivo;
    QStringList jaBaixadas;
    // Can be taken only after the checking pass has run. Together with the line number it names an
    // unmatched payment, so that reading the file again does not record it twice.
    const QString arquivo = leituras.identidade();
    int jaRegistrados = 0;
    // Each paid line applied as it is read; the first failure stops the file.
    const auto aplica = [&](const Pagamento& p) -> bool {
        // The order must match the placeholders of `filtro`: RGM, type, parcela, due date,
        // agreement.
        const QVariantList chave{p.rgm, p.tipo, p.parcela, p.vencimento, doConvenio};
        // A payment of 0,00 settles no title: it is kept for the clerk.
        const bool temChave = !p.tipo.isEmpty() && p.vencimento.isValid() && !cnab::pagamentoSemValor(p.valorPago);
        const QString identidade = chaveDoTituloNoArquivo(chave);
        // Adds a warning and then falls through to the unmatched record below; it does not return,
        // because this payment still has to be kept.
        if (temChave && baixadosNoArquivo.contains(identidade)) {
            r.avisos << avisoDeSegundoPagamento(p.linha, p.nossoNumero);
        } else if (temChave) {
            const QVariant valor(p.valorPago / 100.0), multa(p.multa / 100.0), pagamento(p.pagamento);
            for (const QVariant& v : QVariantList{valor, multa, pagamento} + chave + chave)
                baixa.addBindValue(v);
            if (!baixa.exec()) {
                    falhou(p, db::mensagemDaFalha(baixa.lastError()));
                    return false;
                }
            // The count in the UPDATE allows one row at most. Zero rows may mean no title, several
            // titles, or a single one that is not open; the state query tells these apart.
            if (baixa.numRowsAffected() == 1) {
                baixadosNoArquivo.insert(identidade);
                ++r.baixados;
                return true;
            }
            // One title that was not changed: settled by this very payment
            // (the file read before), which is told and kept as it is, or
            // settled some other way.
            for (const QVariant& v : QVariantList{pagamento, valor, multa} + chave)
                estado.addBindValue(v);
            if (!estado.exec() || !estado.next()) {
                falhou(p, db::mensagemDaFalha(estado.lastError()));
                return false;
            }
            // The first column counts the titles of the key and the second is 1 when one was
            // settled by this same date, amount and fine. Both must be 1, since with several
            // titles it would be unclear which one was paid. The key is remembered, so another
            // line for this title counts as a second payment.
            if (estado.value(0).toInt() == 1 && estado.value(1).toInt() == 1) {
                estado.finish();
                baixadosNoArquivo.insert(identidade);
                ++r.jaBaixados;
                jaBaixadas << QStringLiteral("Linha %1 (RGM %2, parcela %3)").arg(p.linha).arg(p.rgm, p.parcela);
                return true;
            }
            // One title, but settled by a different payment: the clerk is warned and the payment
            // is still recorded below. When the count is zero or above one, it is recorded without
            // this warning.
            if (estado.value(0).toInt() == 1)
                r.avisos << QStringLiteral("Linha %1 (RGM %2, parcela %3): o título já estava baixado e não foi alterado.")
                                .arg(p.linha)
                                .arg(p.rgm, p.parcela);
            // Releases the result before the same prepared query runs again for a later line.
            estado.finish();
        }
        // No single title to settle: the payment is kept for the clerk.
        QString falha;
        const Registro registro = registraDesconhecido({contexto.unidadeDoCaption, contexto.ano, p.nossoNumero.trimmed(),
                                                        p.pagamento, p.multa / 100.0, p.valorPago / 100.0, {}, arquivo, p.linha},
                                                       &falha);
        if (registro == Registro::Falhou) {
            falhou(p, QStringLiteral("Erro ao adicionar titulos desconhecidos: ") + falha);
            return false;
        }
        if (registro == Registro::Gravado)
            ++r.desconhecidos;
        else
            ++jaRegistrados;
        return true;
    };
    // The callback cannot end cadaLinha, so after a failure the flag makes it ignore the lines
    // still to come.
    bool parado = false;
    QString erroDeLeitura;
    const bool lido = cadaLinha(
        dispositivo,
        [&](int numero, const QString& linha, qint64) {
            // The test for type 1 also drops the trailer and blank lines; the header is dropped by
            // its number.
            if (parado || numero == 1 || !linha.startsWith(QLatin1Char('1')))
                return;
            QString motivo;
            const std::optional<Pagamento> p = pagamentoDaLinha(numero, linha, nome, banco, ultimoDia, &motivo);
            // A line the check passed cannot fail now unless the file
            // changed: never dropped, the file stops.
            if (!motivo.isEmpty()) {
                r.erro = cnab::DuasLeituras::mudou(nome) + naoGravado;
                r.baixados = r.desconhecidos = r.jaBaixados = 0;
                r.avisos.clear();
                parado = true;
            } else if (p && !aplica(*p)) {
                parado = true;
            }
        },
        &erroDeLeitura, leituras.aplicacao());
    // Tested first so that the error already set for the line is not replaced by one of the
    // general messages below.
    if (parado)
        return r;
    if (!lido) {
        r.erro = QStringLiteral("Não foi possível ler o arquivo %1: %2.").arg(nome, erroDeLeitura) + naoGravado;
        r.baixados = r.desconhecidos = r.jaBaixados = 0;
        r.avisos.clear();
        return r;
    }
    // Catches a change that still parses, such as another amount on a valid line. It has to stand
    // before the commit, while the updates can still be dropped.
    if (!leituras.mesmoConteudo()) {
        r.erro = cnab::DuasLeituras::mudou(nome) + naoGravado;
        r.baixados = r.desconhecidos = r.jaBaixados = 0;
        r.avisos.clear();
        return r;
    }
    if (!jaBaixadas.isEmpty())
        r.avisos << avisoDeJaBaixados(r.jaBaixados, jaBaixadas);
    if (jaRegistrados > 0)
        r.avisos << avisoDeJaRegistrados(jaRegistrados);
    if (!trabalho.commit()) {
        r.erro = commitDoRetornoFalhou(nome, trabalho, naoGravado);
        r.baixados = r.desconhecidos = r.jaBaixados = 0;
        r.avisos.clear();
        return r;
    }
    // Set only here, after the commit has succeeded.
    r.gravado = true;
    return r;
}

// Opened without QIODevice::Text, so line ends reach the line reader untranslated. The path with
// native separators serves as the file's name in the messages.
ResultadoDoArquivo processaArquivoUnibancoReal(const QString& caminho, BancoUnibancoReal banco,
                                               const ContextoDaSessao& contexto, const std::optional<QString>& convenio)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        ResultadoDoArquivo r;
        r.erro = QStringLiteral("Não foi possível abrir o arquivo %1: %2.").arg(QDir::toNativeSeparators(caminho), arquivo.errorString());
        return r;
    }
    return processaRetornoUnibancoReal(arquivo, QDir::toNativeSeparators(caminho), banco, contexto, convenio);
}

QList<std::pair<QString, QString>> contasDoRetornoUnibancoReal()
{
    QList<std::pair<QString, QString>> contas;
    const db::Resultado unibanco = db::executa(
        QStringLiteral("SELECT AGEN FROM HEADER WHERE HEACODI IS NULL AND AGEN IS NOT NULL ORDER BY AGEN"));
    // Each account shows its agency and account as the school typed them:
    // the key drops their leading zeros, the clerk knows them with them.
    for (const QSqlRecord& linha : unibanco.linhas) {
        const QString agen = linha.value(0).toString().trimmed();
        const QString chave = convenioDaContaUnibanco(agen);
        const ContaUnibanco c = contaDoAgen(agen);
        // An account whose key cannot be read back as an agreement is left out, as choosing it
        // could not identify titles.
        if (db::convenioDaChave(chave))
            contas.append({QStringLiteral("Unibanco: agência %1, conta %2").arg(c.agencia, c.conta), chave});
    }
    // The firms are indexed 0 to 2 but shown as 1 to 3; one with a blank account is not offered.
    for (int i = 0; i < 3; ++i) {
        const FirmaReal firma = firmaReal(i);
        if (firma.conta.trimmed().isEmpty())
            continue;
        const QString chave = convenioDaFirmaReal(firma);
        if (db::convenioDaChave(chave))
            contas.append({QStringLiteral("Banco Real: firma %1 (%2), agência %3, conta %4")
                               .arg(QString::number(i + 1), firma.nome.trimmed(), firma.agencia.trimmed(), firma.conta.trimmed()),
                           chave});
    }
    return contas;
}

// A relative folder is resolved against the current directory, so the default gives ret/te*.*
// below it, while an absolute folder in the setting is used as it is.
QString mascaraPadraoUnibancoReal()
{
    const QString pasta = db::configuracao(QStringLiteral("PASTA_RETORNO_UNIBANCO"), QStringLiteral("ret"));
    return QDir(QDir::current().absoluteFilePath(pasta)).filePath(QStringLiteral("te*.*"));
}

}  // namespace bank
