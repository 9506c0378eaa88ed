#include "Impressos.h"
#include "Semeadas.h"

#include "db/NossoNumero.h"
#include "support/HistoriaDasSegundasVias.h"
#include "support/HistoriaDosBancos.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

// The slips of every bank the history printed (HistoriaDosBancos.h): the
// Itaú remittances of the generation with remittance and of the batch
// runs, its runs on the Bradesco and Santander accounts, the Itaú
// portfolio-172 and Unibanco windows' runs, the Banco do Brasil remittances (each slip kept as its line said it, with the title
// the history sent it for) and the booklets numbered through that bank's
// accounts (HistoriaDoBB.h). Worked out from the titles each slip was
// sent for, never from the program's own rules.
namespace {

using namespace escolas;

// Every slip of the history with the title it was printed for.
QList<BoletoImpresso> boletosDaHistoria(const Historia& h)
{
    QList<BoletoImpresso> boletos = h.boletos;
    for (const CarneDoBB& x : h.carnesDoBB)
        for (auto t = x.depois.cbegin(); t != x.depois.cend(); ++t)
            if (!x.antes.contains(t.key()) && t->banco == QLatin1String("001") && !t->nosso.isEmpty())
                boletos << BoletoImpresso{t->banco, t->nosso, t.key(), QStringLiteral("carnê %1/%2").arg(x.parcela, x.unidade)};
    return boletos;
}

// I3. Each slip names one title when printed, and that title keeps the
// slip's bank and number to the end of the history, whatever other banks'
// runs did meanwhile. A return of any bank read in any unit settles, for
// each line paying a slip of its bank, the title the slip was printed for,
// at the line's amount and date, when it was open; it changes no title but
// those: not one of another bank whose number has the same digits, not one
// of another unit or year holding the slip's number, not one settled before
// (a slip paid twice, a file read again).
QStringList boletosQuitamOSeuTitulo(const Historia& h, const QString&)
{
    QStringList achados;
    const QList<BoletoImpresso> boletos = boletosDaHistoria(h);
    QString erro;
    const auto fim = titulosAgora(&erro);
    if (!fim)
        return {erro};
    // Two agreements of a bank each number from their own counter: a slip
    // is its bank, agreement and number.
    QMap<QString, QString> tituloDoBoleto;  // bank/agreement/number: title
    QMap<QString, QList<std::pair<QString, QString>>> doNumero;  // bank/number: (agreement, title) of each slip
    for (const BoletoImpresso& b : boletos) {
        const QString onde = QStringLiteral("o boleto %1 do banco %2 (%3)").arg(b.nosso, b.banco, b.arquivo.section(QLatin1Char('/'), -1));
        if (b.titulo.isEmpty() || b.titulo.contains(QStringLiteral(" e "))) {
            achados << onde + QStringLiteral(" foi impresso para os títulos [%1]").arg(b.titulo);
            continue;
        }
        // A slip whose title the clerk deleted bills nothing (the registry
        // tells its number landing on another title of its agreement).
        if (b.tituloExcluido)
            continue;
        const QString chave = b.banco + QLatin1Char('/') + b.convenio + QLatin1Char('/') + b.nosso;
        if (tituloDoBoleto.contains(chave) && tituloDoBoleto.value(chave) != b.titulo)
            achados << onde + QStringLiteral(" foi impresso para %1 e para %2").arg(tituloDoBoleto.value(chave), b.titulo);
        tituloDoBoleto.insert(chave, b.titulo);
        doNumero[b.banco + QLatin1Char('/') + b.nosso] << std::pair{b.convenio, b.titulo};
        const TituloNoMomento t = fim->value(b.titulo);
        if (!fim->contains(b.titulo))
            achados << onde + QStringLiteral(": o título %1 não está mais na tabela").arg(b.titulo);
        else if (t.banco != b.banco || (t.nosso != b.nosso && !numeroSoNoArquivo(b.banco)))
            achados << onde + QStringLiteral(": o título %1 tem agora o número \"%2\" do banco \"%3\"").arg(b.titulo, t.nosso, t.banco);
    }
    QSet<QString> bancosLidos, boletosPagos, numerosPagos;
    for (const RetornoLido& r : h.retornos) {
        bancosLidos << r.banco;
        const QString onde = QStringLiteral("retorno %1 do banco %2 lido na unidade %3")
                                 .arg(r.arquivo.section(QLatin1Char('/'), -1), r.banco, r.unidade);
        // The titles the file may settle: the one of each slip it pays, while
        // open; for a line of no slip of the history, the open titles of the
        // bank holding its number.
        QSet<QString> podeMudar;
        for (qsizetype i = 0; i < r.linhas.size(); ++i) {
            const auto& [nosso, centavos] = r.linhas.at(i);
            // The slip the line pays: of its bank and number, and of the
            // agreement the line names (an Itaú line names only the agency
            // and account of "agency/account/wallet").
            const QString daLinha = r.convenios.value(i);
            QSet<QString> titulos;
            for (const auto& [convenio, t] : doNumero.value(r.banco + QLatin1Char('/') + nosso))
                if (daLinha.isEmpty() || convenio.isEmpty() || convenio == daLinha || convenio.startsWith(daLinha + QLatin1Char('/')))
                    titulos << t;
            if (titulos.size() > 1)
                achados << QStringLiteral("%1: a linha do boleto %2 (convênio \"%3\") é de %4 boletos da história")
                               .arg(onde, nosso, daLinha)
                               .arg(titulos.size());
            const QString titulo = titulos.size() == 1 ? *titulos.cbegin() : QString();
            if (!titulo.isEmpty()) {
                boletosPagos << r.banco;
                numerosPagos << r.banco + QLatin1Char('/') + nosso;
            }
            if (titulo.isEmpty()) {
                for (auto t = r.antes.cbegin(); t != r.antes.cend(); ++t)
                    if (t->banco == r.banco && t->nosso == nosso && t->aberto)
                        podeMudar << t.key();
                continue;
            }
            if (r.antes.value(titulo).aberto)
                podeMudar << titulo;
            const TituloNoMomento antes = r.antes.value(titulo);
            const TituloNoMomento depois = r.depois.value(titulo);
            if (antes.banco != r.banco || (antes.nosso != nosso && !numeroSoNoArquivo(r.banco))) {
                achados << QStringLiteral("%1: o boleto %2 foi impresso para o título %3, que tinha o número \"%4\" do banco \"%5\"")
                               .arg(onde, nosso, titulo, antes.nosso, antes.banco);
                continue;
            }
            if (antes.aberto && !quitadoPeloRetorno(depois, r.pagamento, centavos))
                achados << QStringLiteral("%1: o boleto %2, pago por %3 centavos, deixou o seu título %4 com \"%5\"")
                               .arg(onde, nosso)
                               .arg(centavos)
                               .arg(titulo, depois.estado);
        }
        for (auto t = r.antes.cbegin(); t != r.antes.cend(); ++t)
            if (r.depois.value(t.key()).estado != t->estado && !podeMudar.contains(t.key()))
                achados << QStringLiteral("%1: o título %2 (\"%3/%4\", \"%5\"), que linha alguma podia quitar, mudou para \"%6\"")
                               .arg(onde, t.key(), t->banco, t->nosso, t->estado, r.depois.value(t.key()).estado);
        if (r.depois.size() != r.antes.size())
            achados << QStringLiteral("%1: %2 títulos antes, %3 depois").arg(onde).arg(r.antes.size()).arg(r.depois.size());
    }
    // The returns each edition's menu reads, when the history printed the
    // slips they answer (Itaú's for the Itaú and Bradesco returns, the Banco
    // do Brasil remittance's for its own).
    const int edicao = h.escola.forma.edicao;
    QStringList devidos;
    if ((edicao == 3 || edicao == 10) && !h.remessas.isEmpty())
        devidos << QStringLiteral("341");
    if ((edicao == 3 || edicao == 9) && !h.remessas.isEmpty())
        devidos << QStringLiteral("237");
    if (edicao == 6 && !h.remessasDoBB.isEmpty())
        devidos << QStringLiteral("001");
    if ((edicao == 1 || edicao == 8)
        && std::any_of(h.remessasDoReal.cbegin(), h.remessasDoReal.cend(), [](const RemessaDoReal& x) { return !x.arquivo.isEmpty(); }))
        devidos << QStringLiteral("356");
    if ((edicao == 4 || edicao == 6 || edicao == 9) && h.remessasDoBB.isEmpty())
        achados << QStringLiteral("a história da edição %1 não fez a remessa do Banco do Brasil").arg(edicao);
    // The Bradesco slips of the generation on the Bradesco account, paid
    // and read back in the editions whose menus read that bank's return:
    // some slip of each agreement they were sent under (the account moved
    // to another agency and account between two runs).
    const bool bradesco = std::any_of(boletos.cbegin(), boletos.cend(), [](const BoletoImpresso& b) { return b.banco == QLatin1String("237"); });
    if ((edicao == 9 || edicao == 10) && bradesco && !boletosPagos.contains(QStringLiteral("237")))
        achados << QStringLiteral("a história da edição %1 imprimiu boletos Bradesco e não leu o seu retorno").arg(edicao);
    QMap<QString, bool> conveniosDoBradesco;  // agreement: some slip of it paid
    for (const BoletoImpresso& b : boletos)
        if (b.banco == QLatin1String("237"))
            conveniosDoBradesco[b.convenio] = conveniosDoBradesco.value(b.convenio)
                                              || numerosPagos.contains(b.banco + QLatin1Char('/') + b.nosso);
    for (auto c = conveniosDoBradesco.cbegin(); (edicao == 9 || edicao == 10) && c != conveniosDoBradesco.cend(); ++c)
        if (!c.value() && boletosPagos.contains(QStringLiteral("237")))
            achados << QStringLiteral("a história imprimiu boletos Bradesco do convênio \"%1\", e retorno algum pagou um deles").arg(c.key());
    // The windows' Itaú 172 and Unibanco remittances: a return pays some
    // slip of each file they wrote.
    for (const RemessaDaJanela& x : h.remessasDasJanelas) {
        if (x.arquivo.isEmpty())
            continue;
        QSet<QString> doArquivo;
        for (const BoletoImpresso& b : boletos)
            if (b.arquivo == x.arquivo)
                doArquivo << b.nosso;
        const bool pago = std::any_of(h.retornos.cbegin(), h.retornos.cend(), [&](const RetornoLido& r) {
            return r.banco == x.banco && std::any_of(r.linhas.cbegin(), r.linhas.cend(), [&](const auto& l) { return doArquivo.contains(l.first); });
        });
        if (!pago && !doArquivo.isEmpty())
            achados << QStringLiteral("a remessa do banco %1 da unidade %2 (%3) enviou %4 boletos, e retorno algum pagou um deles")
                           .arg(x.banco, x.unidade, x.arquivo.section(QLatin1Char('/'), -1))
                           .arg(doArquivo.size());
    }
    for (const QString& banco : std::as_const(devidos))
        if (!bancosLidos.contains(banco))
            achados << QStringLiteral("a história da edição %1 imprimiu boletos e não leu retorno do banco %2").arg(edicao).arg(banco);
    return achados;
}

// A second copy printed after the Bradesco account moved carries the
// agreement its title was numbered under: a slip sent before is printed
// again with the number it was sent with, under the agency and account it
// was sent under, or refused with the title named; a title no run numbered
// takes the account as it is now. Each slip printed bills its title's due
// date and amount as the ledger bills them, and its payment, read in the
// Bradesco return, settles that title once, at that amount.
// Where a second copy the history asked is told: "a 2ª via<conta> da parcela
// ... (título ..., enviado com ...)".
QString ondeDaSegundaVia(const SegundaViaDaHistoria& s, const QString& conta)
{
    return QStringLiteral("a 2ª via%1 da parcela %2 do RGM %3 em %4 (título %5, %6)")
        .arg(conta, s.parcela, s.rgm, s.ano, s.titulo,
             s.nossoEnviado.isEmpty() ? QStringLiteral("sem número") : QStringLiteral("enviado com ") + s.nossoEnviado);
}

// The one slip a second copy printed; none (told in achados) when the
// window refused it or printed more. A refusal names the title's RGM and
// parcel; where the window had to print (devia, its reason given), what
// it said is told.
const BoletoNaPagina* boletoDaSegundaVia(const SegundaViaDaHistoria& s, const QString& onde, bool devia, const QString& porque,
                                         QStringList& achados)
{
    if (s.boletos.isEmpty()) {
        if (devia)
            achados << onde + QStringLiteral(": %1, e a janela não imprimiu: \"%2\"").arg(porque, s.disse);
        else if (!s.disse.contains(QStringLiteral("RGM ") + s.rgm) || !s.disse.contains(QStringLiteral("parcela ") + s.parcela))
            achados << onde + QStringLiteral(": recusada sem nomear o título: \"%1\"").arg(s.disse);
        return nullptr;
    }
    if (s.boletos.size() != 1) {
        achados << onde + QStringLiteral(": %1 boletos impressos para um título").arg(s.boletos.size());
        return nullptr;
    }
    return &s.boletos.first();
}

// A second copy's slip: a slip sent before prints again with the number it
// was sent with; due date and amount are the ledger's title's (a title
// halfway between two cents at either).
void confereComOLivro(const SegundaViaDaHistoria& s, const BoletoNaPagina& b, const TituloDoLivro& t, const QString& onde,
                      QStringList& achados)
{
    if (!s.nossoEnviado.isEmpty() && nossoDoBoleto(b.nosso) != s.nossoEnviado)
        achados << onde + QStringLiteral(": impressa com o número \"%1\"").arg(b.nosso);
    const QList<qint64> valor = valoresNoTexto(b.valor);
    const qint64 impresso = valor.size() == 1 ? valor.first() - valoresNoTexto(b.desconto).value(0, 0) : -1;
    if (b.vencimento.trimmed() != t.vencimento.toString(QStringLiteral("dd/MM/yyyy"))
        || (impresso != t.centavos && !(t.empate && impresso == t.centavos + 1)))
        achados << onde + QStringLiteral(": vence em \"%1\" por \"%2\" (desconto \"%3\"), e o livro cobra %4 em %5")
                              .arg(b.vencimento, b.valor, b.desconto, emReais(t.centavos), t.vencimento.toString(QStringLiteral("dd/MM/yyyy")));
}

QStringList segundasViasLevamOConvenioDoTitulo(const Historia& h, const QString&)
{
    QStringList achados;
    const QString agora = convenioBradesco(contaDoBradesco(true));
    const int edicao = h.escola.forma.edicao;
    const bool enviouDepois = std::any_of(h.boletos.cbegin(), h.boletos.cend(), [&](const BoletoImpresso& b) {
        return b.banco == QLatin1String("237") && b.convenio == agora;
    });
    const bool segundaDeEnviado = std::any_of(h.segundasVias.cbegin(), h.segundasVias.cend(), [&](const SegundaViaDaHistoria& s) {
        return !s.nossoEnviado.isEmpty() && s.convenio == agora;
    });
    if ((edicao == 9 || edicao == 10) && enviouDepois && !segundaDeEnviado && h.semSegundaViaDeEnviado.isEmpty())
        achados << QStringLiteral("a conta do Bradesco mudou e a história não pediu a 2ª via de um boleto que ela enviou");
    QString erro;
    const auto fim = titulosAgora(&erro);
    if (!fim)
        return {erro};
    for (const SegundaViaDaHistoria& s : h.segundasVias) {
        const QString onde = ondeDaSegundaVia(s, {});
        const TituloDoLivro* t = h.escola.livro.titulo(s.titulo);
        if (!t)
            continue;  // deleted since, as the ledger says
        const BoletoNaPagina* daJanela = boletoDaSegundaVia(s, onde, s.convenio == agora, QStringLiteral("a conta é a do título"), achados);
        if (!daJanela)
            continue;
        const BoletoNaPagina& b = *daJanela;
        if (convenioBradescoDoBoleto(b) != s.convenio)
            achados << onde + QStringLiteral(": impressa na agência e conta \"%1\" (carteira e número \"%2\"), e o título é do convênio \"%3\"")
                                  .arg(b.agenciaECodigo, b.nosso, s.convenio);
        confereComOLivro(s, b, *t, onde, achados);
        const QString nosso = nossoDoBoleto(b.nosso);
        // The Bradesco return that paid the slip while its title stood open.
        const RetornoLido* pagou = nullptr;
        for (const RetornoLido& r : h.retornos)
            if (!pagou && r.banco == QLatin1String("237") && r.antes.value(s.titulo).aberto
                && std::any_of(r.linhas.cbegin(), r.linhas.cend(), [&](const auto& l) { return l.first == nosso; }))
                pagou = &r;
        if (!pagou) {
            if (!h.escola.livro.pagamento(s.titulo))
                achados << onde + QStringLiteral(": retorno Bradesco algum pagou o boleto %1").arg(nosso);
            continue;
        }
        const QString depois = pagou->depois.value(s.titulo).estado;
        if (!quitadoPeloRetorno(pagou->depois.value(s.titulo), pagou->pagamento, t->centavos)
            && !(t->empate && quitadoPeloRetorno(pagou->depois.value(s.titulo), pagou->pagamento, t->centavos + 1)))
            achados << onde + QStringLiteral(": o retorno %1 pagou o boleto %2, e o título ficou \"%3\"; o livro cobra %4")
                                  .arg(pagou->arquivo.section(QLatin1Char('/'), -1), nosso, depois, emReais(t->centavos));
        else if (fim->contains(s.titulo) && fim->value(s.titulo).estado != depois)
            achados << onde + QStringLiteral(": pago no retorno %1 (\"%2\"), o título termina \"%3\"")
                                  .arg(pagou->arquivo.section(QLatin1Char('/'), -1), depois, fim->value(s.titulo).estado);
    }
    return achados;
}

// The school's second Itaú account (HistoriaDasSegundasVias.h): a title no
// run numbered prints on it under its agency and account, at the ledger's
// due date and amount; a slip the remittance sent under the first account
// prints again under that account with its number, or is refused with its
// title named. In the editions that read Itaú's return, the slips the
// bank's return paid settled their own titles at the ledger's amount, and
// one paid late too.
QStringList segundasViasDoItauLevamASuaConta(const Historia& h, const QString&)
{
    QStringList achados;
    const QString primeira = convenioItau(contaDoItau(false)), segunda = convenioItau(contaDoItau(true));
    const int edicao = h.escola.forma.edicao;
    QString erro;
    const auto fim = titulosAgora(&erro);
    if (!fim)
        return {erro};
    int pagos = 0;
    for (const SegundaViaDaHistoria& s : h.segundasViasDoItau) {
        const QString onde = ondeDaSegundaVia(s, QStringLiteral(" Itaú na segunda conta"));
        const TituloDoLivro* t = h.escola.livro.titulo(s.titulo);
        if (!t)
            continue;  // deleted since, as the ledger says
        const BoletoNaPagina* daJanela =
            boletoDaSegundaVia(s, onde, s.nossoEnviado.isEmpty(), QStringLiteral("o título não tinha número"), achados);
        if (!daJanela)
            continue;
        const BoletoNaPagina& b = *daJanela;
        const QString conta = convenioItauDoBoleto(b);
        if (conta != (s.nossoEnviado.isEmpty() ? segunda : primeira))
            achados << onde + QStringLiteral(": impressa na agência e conta \"%1\" (carteira e número \"%2\"), e o título é do convênio \"%3\"")
                                  .arg(b.agenciaECodigo, b.nosso, s.nossoEnviado.isEmpty() ? segunda : primeira);
        confereComOLivro(s, b, *t, onde, achados);
        const QString nosso = nossoDoBoleto(b.nosso);
        if (!s.nossoEnviado.isEmpty())
            continue;
        // The return that paid the slip on the second account's line while
        // its title stood open.
        for (const RetornoLido& r : h.retornos)
            for (qsizetype i = 0; i < r.linhas.size(); ++i)
                if (r.banco == QLatin1String("341") && r.linhas.at(i).first == nosso && r.titulos.value(i) == s.titulo
                    && r.convenios.value(i) == segunda.section(QLatin1Char('/'), 0, 1) && r.antes.value(s.titulo).aberto) {
                    ++pagos;
                    if (!quitadoPeloRetorno(r.depois.value(s.titulo), r.pagamento, r.linhas.at(i).second))
                        achados << onde + QStringLiteral(": o retorno %1 pagou o boleto %2 em %3, e o título ficou \"%4\"")
                                              .arg(r.arquivo.section(QLatin1Char('/'), -1), nosso,
                                                   r.pagamento.toString(QStringLiteral("dd/MM/yyyy")), r.depois.value(s.titulo).estado);
                }
    }
    // A slip a return could pay: its title not paid otherwise (at the
    // counter) as the ledger says.
    const bool numerou = std::any_of(h.segundasViasDoItau.cbegin(), h.segundasViasDoItau.cend(), [&](const SegundaViaDaHistoria& s) {
        const PagamentoDoLivro* p = h.escola.livro.pagamento(s.titulo);
        return s.nossoEnviado.isEmpty() && s.boletos.size() == 1 && (!p || !p->vale() || p->como.startsWith(QStringLiteral("retorno")));
    });
    if ((edicao == 3 || edicao == 10) && numerou && pagos == 0)
        achados << QStringLiteral("a segunda conta do Itaú imprimiu boletos, e retorno algum pagou um deles");
    // The Itaú edition's generator run again for a title the second
    // account numbered names it as that account's slip (the registry of
    // slips holds the title to the slip's due date and amount).
    if (const auto& [titulo, disse] = h.edicaoSobreASegundaVia; !titulo.isEmpty()) {
        const QString rgm = QStringLiteral("RGM %1").arg(titulo.section(QLatin1Char('/'), 2, 2));
        const QStringList linhas = disse.split(QLatin1Char('\n'));
        if (!std::any_of(linhas.cbegin(), linhas.cend(), [&](const QString& l) { return l.contains(rgm) && l.contains(contaDoItau(true).conta); }))
            achados << QStringLiteral("a geração da edição Itaú feita de novo para o título %1 não disse que ele tem o boleto da "
                                      "segunda conta (%2): \"%3\"")
                           .arg(titulo, convenioItau(contaDoItau(true)), disse);
    }
    // The portfolio-172 form sent the unit and parcel the second copies
    // left titles of: it sends those titles still open with no number when
    // it runs (a family may have paid at the counter since), and leaves out the second
    // account's, telling the clerk which account holds each one's slip (no
    // other workstation ran beside the clerk's).
    const auto& [unidade172, parcela172] = h.unidadeEParcelaDoItau172;
    const QString contaDaSegunda = contaDoItau(true).conta;
    for (const RemessaDaJanela& x : h.remessasDasJanelas) {
        if (x.banco != QLatin1String("341") || x.unidade != unidade172 || x.parcela != parcela172 || x.mes != parcela172)
            continue;
        if (x.arquivo.isEmpty() && x.semNumero != 0)
            achados << QStringLiteral("a remessa Itaú da carteira 172 da unidade %1, parcela %2, tinha títulos sem número a enviar "
                                      "além dos da segunda conta, e não gravou arquivo: \"%3\"")
                           .arg(x.unidade, x.parcela, x.disse);
        const QStringList linhas = x.disse.split(QLatin1Char('\n'));
        for (const SegundaViaDaHistoria& s : h.segundasViasDoItau) {
            if (!s.nossoEnviado.isEmpty() || s.boletos.size() != 1 || s.ano != x.ano || s.parcela != x.parcela
                || s.titulo.section(QLatin1Char('/'), 0, 0) != x.unidade)
                continue;
            // Paid when the form ran, the title is named as paid.
            if (x.pagos.contains(s.titulo))
                continue;
            const QString rgm = QStringLiteral("RGM %1").arg(s.rgm);
            const bool nomeada = std::any_of(linhas.cbegin(), linhas.cend(), [&](const QString& l) {
                return l.contains(rgm) && l.contains(contaDaSegunda) && !l.contains(QStringLiteral("outra estação de trabalho"));
            });
            if (!nomeada)
                achados << QStringLiteral("a remessa Itaú da carteira 172 da unidade %1, parcela %2, não disse que o título %3 tem o "
                                          "boleto da segunda conta (%4): \"%5\"")
                               .arg(x.unidade, x.parcela, s.titulo, convenioItau(contaDoItau(true)), x.disse);
        }
    }
    return achados;
}

// The second Banco do Brasil agreement's second copies: each numbers its
// title under that agreement (its code, then five digits), at the due date
// and amount the ledger bills; the bank's return of its slips (edition 6)
// settles each title it finds open at what the ledger bills, and the first
// agreement's slips and returns never take them (the registry of slips, at
// every month's end, holds each number to its title).
QStringList segundasViasDoBBLevamOSeuConvenio(const Historia& h, const QString&)
{
    QStringList achados;
    for (const SegundaViaDaHistoria& s : h.segundasViasDoBB) {
        const QString onde = ondeDaSegundaVia(s, QStringLiteral(" do Banco do Brasil no segundo convênio"));
        const TituloDoLivro* t = h.escola.livro.titulo(s.titulo);
        if (!t)
            continue;  // deleted since, as the ledger says
        const BoletoNaPagina* b =
            boletoDaSegundaVia(s, onde, s.nossoEnviado.isEmpty(), QStringLiteral("o título não tinha número"), achados);
        if (!b)
            continue;
        confereComOLivro(s, *b, *t, onde, achados);
        // A slip the first agreement sent prints only under that
        // agreement's account, never on the second's.
        if (!s.nossoEnviado.isEmpty()) {
            if (b->agenciaECodigo.startsWith(contaDoOutroConvenioDoBB().agencia))
                achados << onde + QStringLiteral(": o boleto do primeiro convênio, número %1, impresso na agência e conta \"%2\" do "
                                                 "segundo")
                                      .arg(s.nossoEnviado, b->agenciaECodigo);
            continue;
        }
        const QString nosso = nossoDoBoleto(b->nosso);
        if (nosso.size() != 11 || !nosso.startsWith(QLatin1String(kOutroConvenioDoBB)))
            achados << onde + QStringLiteral(": impressa com o número \"%1\", que não é do convênio %2").arg(b->nosso, QLatin1String(kOutroConvenioDoBB));
        for (const RetornoLido& r : h.retornos)
            for (qsizetype i = 0; i < r.linhas.size(); ++i)
                if (r.banco == QLatin1String("001") && r.linhas.at(i).first == nosso && r.titulos.value(i) == s.titulo
                    && r.antes.value(s.titulo).aberto && !quitadoPeloRetorno(r.depois.value(s.titulo), r.pagamento, r.linhas.at(i).second))
                    achados << onde + QStringLiteral(": o retorno %1 pagou o boleto %2 em %3, e o título ficou \"%4\"")
                                          .arg(r.arquivo.section(QLatin1Char('/'), -1), nosso,
                                               r.pagamento.toString(QStringLiteral("dd/MM/yyyy")), r.depois.value(s.titulo).estado);
    }
    return achados;
}

class HistoriasDosBancos : public ::testing::TestWithParam<quint64> {};

TEST_P(HistoriasDosBancos, SegundaContaDoItauGuardaOsSeusBoletos)
{
    confereAHistoria(GetParam(), segundasViasDoItauLevamASuaConta);
}

TEST_P(HistoriasDosBancos, SegundoConvenioDoBBGuardaOsSeusBoletos)
{
    confereAHistoria(GetParam(), segundasViasDoBBLevamOSeuConvenio);
}

TEST_P(HistoriasDosBancos, SegundaViaLevaOConvenioDoSeuTitulo)
{
    confereAHistoria(GetParam(), segundasViasLevamOConvenioDoTitulo);
}

TEST_P(HistoriasDosBancos, CadaBoletoQuitaOSeuTituloEmQualquerBanco)
{
    confereAHistoria(GetParam(), boletosQuitamOSeuTitulo);
}

// Beside the history's seeds, schools of the editions whose Banco do
// Brasil remittance follows the generation with remittance (4 and 9).
QList<quint64> sementesDosBancos()
{
    QList<quint64> lista = sementesDaHistoria();
    for (const quint64 s : {quint64(4), quint64(9)})
        if (!lista.contains(s))
            lista << s;
    return lista;
}

INSTANTIATE_TEST_SUITE_P(Sementes, HistoriasDosBancos, ::testing::ValuesIn(sementes(sementesDosBancos())), nomeDaSemente);

}  // namespace
