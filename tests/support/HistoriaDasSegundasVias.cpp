#include "support/HistoriaDasSegundasVias.h"

#include "billing/TFrm_GerarCarnepeluditau_Unit.h"
#include "billing/Tfrm_via2.h"
#include "platform/report/Captura.h"
#include "platform/ui/Formatos.h"
#include "support/HistoriaDaContaMudada.h"
#include "support/HistoriaDosGeradores.h"
#include "support/EscolaDasJanelas.h"
#include "support/HistoriaDasJanelasDeRemessa.h"
#include "support/HistoriaSemeada.h"
#include "support/SorteDoAno.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSet>

#include <algorithm>

namespace escolas {

namespace {

QString soAlgarismos(const QString& texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

QString convenioBradesco(const QString& carteira, const QString& agencia, const QString& conta, const QString& digito)
{
    return QLatin1Char('0') + soAlgarismos(carteira).right(3).rightJustified(3, QLatin1Char('0'))
           + soAlgarismos(agencia).rightJustified(5, QLatin1Char('0')) + soAlgarismos(conta).rightJustified(7, QLatin1Char('0'))
           + soAlgarismos(digito).right(1);
}

// "1.234,56" in cents; -1 when the text is no amount.
qint64 centavosImpressos(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.section(QLatin1Char(','), -1).size() != 2)
        return -1;
    bool ok = false;
    const qint64 c = soAlgarismos(t).toLongLong(&ok);
    return ok ? c : -1;
}

// The ledger's titles of the RGM in the year's parcel, of any unit or type.
QStringList doLivro(const Livro& livro, const QString& ano, const QString& rgm, const QString& parcela)
{
    QStringList chaves;
    for (const TituloDoLivro& t : livro.titulos())
        if (t.ano == ano && t.rgm == rgm && t.parcela == parcela)
            chaves << t.chave();
    return chaves;
}

// The slip the history's remittances sent for the title; nullopt: none.
std::optional<BoletoImpresso> enviadoPara(const Historia& h, const QString& titulo)
{
    for (const BoletoImpresso& b : h.boletos)
        if (b.banco == QLatin1String("237") && b.titulo == titulo)
            return b;
    return std::nullopt;
}

// The first `quantos` children among quem (unit, RGM) whose one title of
// the year's parcel in the ledger is open and the only one of the table
// (the window prints every title of the parcel), which no run numbered:
// (unit, title). nullopt with erro when the titles could not be read.
std::optional<QList<std::pair<QString, QString>>> titulosSemNumero(const Historia& h, const QString& ano, const QString& p,
                                                                   const QList<std::pair<QString, QString>>& quem, int quantos,
                                                                   QString* erro)
{
    const std::optional<TitulosNoMomento> titulos = titulosAgora(erro);
    if (!titulos)
        return std::nullopt;
    QList<std::pair<QString, QString>> lista;
    for (const auto& [unidade, rgm] : quem) {
        if (lista.size() >= quantos)
            break;
        const QStringList doMes = doLivro(h.escola.livro, ano, rgm, p);
        if (doMes.size() != 1 || h.escola.livro.pagamento(doMes.first()))
            continue;
        QStringList naTabela;
        bool numerado = false;
        for (auto t = titulos->cbegin(); t != titulos->cend(); ++t)
            if (t.key().section(QLatin1Char('/'), 1, 2) == ano + QLatin1Char('/') + rgm && t.key().section(QLatin1Char('/'), 4, 4) == p) {
                naTabela << t.key();
                numerado = numerado || !t->banco.isEmpty() || !t->nosso.isEmpty() || !t->aberto;
            }
        if (!numerado && naTabela == doMes)
            lista << std::pair{unidade, doMes.first()};
    }
    return lista;
}

// The clerk's search and print in "Emissão de 2ª Via", logged into the
// unit: what the window said and the slips it printed go into s.
QString pede(const Historia& h, const QString& unidade, SegundaViaDaHistoria& s)
{
    const NaUnidade login(h.doAno(s.ano), unidade);
    const OQueAJanelaDisse disse;
    relatorio::CapturaDeRelatorios captura;
    {
        Tfrm_via2 janela;
        auto* ano = janela.findChild<QLineEdit*>(QStringLiteral("editANO"));
        auto* rgm = janela.findChild<QLineEdit*>(QStringLiteral("editRGM"));
        auto* parcela = janela.findChild<QLineEdit*>(QStringLiteral("editParcela"));
        auto* pesquisa = janela.findChild<QAbstractButton*>(QStringLiteral("CHECA"));
        auto* imprime = janela.findChild<QAbstractButton*>(QStringLiteral("PRINT1"));
        if (!ano || !rgm || !parcela || !pesquisa || !imprime)
            return QStringLiteral("a janela da 2ª via não tem o ano, o RGM, a parcela, \"Pesquisar\" e \"Imprimir\"");
        ano->setText(s.ano);
        rgm->setText(s.rgm);
        parcela->setText(s.parcela);
        pesquisa->click();
        imprime->click();
    }
    s.disse = disse.texto();
    for (const relatorio::CapturaDeRelatorios::Registro& r : std::as_const(captura.registros))
        s.boletos << boletosDoDocumento(r.documento);
    return {};
}

// The slip a second copy printed for a title no run had numbered, under
// the agreement its page shows.
BoletoImpresso boletoDaSegundaVia(const QString& banco, const SegundaViaDaHistoria& s, int mes, const QString& convenio)
{
    const BoletoNaPagina& b = s.boletos.first();
    const qint64 valor = centavosImpressos(b.valor), desconto = b.desconto.isEmpty() ? 0 : centavosImpressos(b.desconto);
    return BoletoImpresso{banco, nossoDoBoleto(b.nosso), s.titulo,
                          QStringLiteral("2ª via da parcela %1 do RGM %2 em %3/%4").arg(s.parcela, s.rgm, ui::doisDigitos(mes), s.ano),
                          convenio, QDate::fromString(b.vencimento.trimmed(), QStringLiteral("dd/MM/yyyy")),
                          valor < 0 || desconto < 0 ? -1 : valor - desconto};
}

// The Itaú edition's generator ("GERAÇÃO DE CARNÊS - AUTOMÁTICO - itau
// S/A") run as the clerk runs it for the RGM of a second copy and its
// parcel, type "P", logged into the unit: what it said is kept in
// h.edicaoSobreASegundaVia.
QString geraDeNovoNaEdicaoItau(Historia& h, const QString& unidade, const SegundaViaDaHistoria& s, int mes)
{
    const NaUnidade login(h.doAno(s.ano), unidade);
    const OQueAJanelaDisse disse;
    {
        TFrm_GerarCarnepeluditau_Unit janela;
        const auto caixa = [&](const char* nome) { return janela.findChild<QComboBox*>(QLatin1String(nome)); };
        auto* rgm = janela.findChild<QLineEdit*>(QStringLiteral("ED_RGM"));
        auto* gera = janela.findChild<QAbstractButton*>(QStringLiteral("sbGERARCARNE"));
        if (!caixa("EdAnoLetivo") || !caixa("mkmes") || !caixa("ed_CARNUMPAR") || !caixa("mktipo") || !caixa("mkdia") || !rgm || !gera)
            return QStringLiteral("a janela da geração da edição Itaú não tem o ano, o mês, a parcela, o tipo, o dia, o RGM e \"Gerar\"");
        caixa("EdAnoLetivo")->setEditText(s.ano);
        caixa("mkmes")->setEditText(ui::doisDigitos(mes));
        caixa("ed_CARNUMPAR")->setEditText(s.parcela);
        caixa("mktipo")->setEditText(QStringLiteral("P"));
        caixa("mkdia")->setEditText(QString::number(h.escola.forma.diaDasGeracoes));
        rgm->setText(s.rgm);
        gera->click();
    }
    h.edicaoSobreASegundaVia = {s.titulo, disse.texto()};
    h.passos << QStringLiteral("%1/%2: geração da edição Itaú de novo para o RGM %3, parcela %4: \"%5\"")
                    .arg(ui::doisDigitos(mes), s.ano, s.rgm, s.parcela, disse.texto().left(300));
    return {};
}

QString passoDaSegundaVia(const QString& banco, int mes, const SegundaViaDaHistoria& s)
{
    return QStringLiteral("%1/%2: 2ª via %3 da parcela %4 do RGM %5 (%6): %7")
        .arg(ui::doisDigitos(mes), s.ano, banco, s.parcela, s.rgm,
             s.nossoEnviado.isEmpty() ? QStringLiteral("título sem número") : QStringLiteral("enviado com o número ") + s.nossoEnviado,
             s.boletos.isEmpty() ? QStringLiteral("recusada, \"%1\"").arg(s.disse)
                                 : QStringLiteral("%1 boleto(s), número %2").arg(s.boletos.size()).arg(s.boletos.first().nosso));
}

}  // namespace

QString convenioBradesco(const ContaDoBradesco& c)
{
    return convenioBradesco(c.carteira, c.agencia, c.conta, c.digitoDaConta);
}

QString convenioBradescoDoBoleto(const BoletoNaPagina& b)
{
    // "2345/76543-2": the agency, then the account and its digit; the
    // wallet in front of the number ("09/00000000123-P").
    const QString conta = b.agenciaECodigo.section(QLatin1Char('/'), 1);
    return convenioBradesco(b.nosso.section(QLatin1Char('/'), 0, 0), b.agenciaECodigo.section(QLatin1Char('/'), 0, 0).section(QLatin1Char('-'), 0, 0),
                            conta.section(QLatin1Char('-'), 0, 0), conta.section(QLatin1Char('-'), 1));
}

QString segundasViasDaContaMudada(Historia& h, const QString& ano, int mes, quint64 semente,
                                  const QList<std::pair<QString, QString>>& quem)
{
    if (h.contaBradesco <= 0)
        return {};
    const ContaDaSegundaVia contaDaSegundaVia(h.contaBradesco);
    const QString antes = convenioBradesco(contaDoBradesco(false)), agora = convenioBradesco(contaDoBradesco(true));
    const QString p = ui::doisDigitos(mes);
    QList<std::pair<QString, SegundaViaDaHistoria>> pedidos;  // unit logged into, what is asked
    // A family holding a slip the moved account sent, and one holding a
    // slip it sent before it moved (from the seed's slip on): a student's
    // one title of the parcel, open.
    for (const QString& convenio : {agora, antes}) {
        const qsizetype pedidosAntes = pedidos.size();
        for (qsizetype i = 0; i < h.boletos.size(); ++i) {
            const BoletoImpresso& b = h.boletos.at(qsizetype((quint64(i) + semente) % quint64(h.boletos.size())));
            const QStringList k = b.titulo.split(QLatin1Char('/'));
            if (b.banco != QLatin1String("237") || b.convenio != convenio || k.value(1) != ano || h.escola.livro.pagamento(b.titulo)
                || doLivro(h.escola.livro, ano, k.value(2), k.value(4)) != QStringList{b.titulo})
                continue;
            pedidos << std::pair{k.value(0), SegundaViaDaHistoria{ano, k.value(2), k.value(4), b.titulo, convenio, b.nosso, {}, {}}};
            break;
        }
        // Every slip the moved account sent is paid by now, or its parcel
        // holds another title too (a school of one child may have none
        // open): no family asks for one.
        if (convenio == agora && pedidos.size() == pedidosAntes) {
            h.semSegundaViaDeEnviado = QStringLiteral("%1/%2: nenhum boleto enviado pela conta mudada em aberto e só na sua parcela")
                                           .arg(ui::doisDigitos(mes), ano);
            h.passos << h.semSegundaViaDeEnviado;
        }
    }
    // A child whose month's title no run numbered, open.
    QString erro;
    const std::optional<QList<std::pair<QString, QString>>> semNumero = titulosSemNumero(h, ano, p, quem, 1, &erro);
    if (!semNumero)
        return erro;
    for (const auto& [unidade, titulo] : *semNumero)
        pedidos << std::pair{unidade, SegundaViaDaHistoria{ano, titulo.section(QLatin1Char('/'), 2, 2), p, titulo, agora, {}, {}, {}}};
    for (auto& [unidade, s] : pedidos) {
        if (const QString falha = pede(h, unidade, s); !falha.isEmpty())
            return falha;
        h.passos << passoDaSegundaVia(QStringLiteral("Bradesco"), mes, s);
        // The slip of a title numbered now is the family's to pay: the
        // bank's return names it as the history's other slips.
        if (s.nossoEnviado.isEmpty() && s.boletos.size() == 1)
            h.boletos << boletoDaSegundaVia(QStringLiteral("237"), s, mes, convenioBradescoDoBoleto(s.boletos.first()));
        h.segundasVias << s;
    }
    return {};
}

QString convenioItau(const escola_das_janelas::ContaNova& c) { return QStringLiteral("%1/%2/%3").arg(c.agencia, c.conta, c.carteira); }

escola_das_janelas::ContaNova contaDoItau(bool segunda)
{
    return segunda ? escola_das_janelas::ContaNova{QStringLiteral("341"), QStringLiteral("ITAU"), QStringLiteral("0146"), QStringLiteral("9"),
                                                   QStringLiteral("67890"), QStringLiteral("1"), QStringLiteral("109")}
                   : escola_das_janelas::contaItauDaEscola();
}

QString convenioItauDoBoleto(const BoletoNaPagina& b)
{
    // "0146/67890-1": the agency, then the account and its digit; the
    // wallet in front of the number ("109/00000001-5").
    return QStringLiteral("%1/%2/%3")
        .arg(soAlgarismos(b.agenciaECodigo.section(QLatin1Char('/'), 0, 0).section(QLatin1Char('-'), 0, 0)),
             soAlgarismos(b.agenciaECodigo.section(QLatin1Char('/'), 1).section(QLatin1Char('-'), 0, 0)),
             soAlgarismos(b.nosso.section(QLatin1Char('/'), 0, 0)));
}

namespace {
constexpr quint64 kSalDaOutraConta = 0x17a0c0117a2ull;
}

int mesDaOutraContaDoItau(quint64 semente, int edicao, int mesDaRemessa)
{
    auto m = sorteDoAno(semente, 0, kSalDaOutraConta);
    if (entre(m, 0, 3) == 0)
        return 0;
    const int mes = entre(m, mesDaRemessa + 1, 10);
    return edicao == 3 || edicao == 10 ? mesDaRemessa + 1 : mes;
}

QString segundasViasNaOutraContaDoItau(Historia& h, const QString& ano, int mes, quint64 semente,
                                       const QList<std::pair<QString, QString>>& quem)
{
    const escola_das_janelas::ContaNova nova = contaDoItau(true);
    if (h.outraContaDoItau <= 0) {
        QString erro;
        const auto conta = escola_das_janelas::cadastraConta(nova, &erro);
        if (!conta)
            return QStringLiteral("a segunda conta do Itaú não foi cadastrada: ") + erro;
        h.outraContaDoItau = *conta;
        h.passos << QStringLiteral("%1/%2: segunda conta do Itaú (%3), agência %4-%5, conta %6-%7, carteira %8 (janela das contas)")
                        .arg(ui::doisDigitos(mes), ano)
                        .arg(*conta)
                        .arg(nova.agencia, nova.digitoDaAgencia, nova.conta, nova.codigoCedente, nova.carteira);
    }
    const ContaDaSegundaVia contaDaSegundaVia(h.outraContaDoItau);
    auto sorte = sorteDoAno(semente, 0, kSalDaOutraConta ^ quint64(mes));
    QString p = ui::doisDigitos(mes);
    QList<std::pair<QString, QString>> quemPede = quem;
    // Where the portfolio-172 form sends this month, the families of the
    // unit and parcel it is about to send ask first, one fewer than it
    // would send, so that it still sends some.
    int quantos = entre(sorte, 2, 3);
    if (const int edicao = h.escola.forma.edicao; edicao == 3 || edicao == 10) {
        const auto [unidade172, parcela172, titulos172] = unidadeEParcelaDoItau172(h, ano, mes);
        if (titulos172 >= 2) {
            p = parcela172;
            quantos = qMin(quantos, titulos172 - 1);
            quemPede.removeIf([&](const auto& c) { return c.first != unidade172; });
        }
    }
    QList<std::pair<QString, SegundaViaDaHistoria>> pedidos;  // unit logged into, what is asked
    QString erro;
    std::optional<QList<std::pair<QString, QString>>> semNumero = titulosSemNumero(h, ano, p, quemPede, quantos, &erro);
    // None of that unit's families came: the others ask for the month's.
    if (semNumero && semNumero->isEmpty() && quemPede != quem) {
        p = ui::doisDigitos(mes);
        semNumero = titulosSemNumero(h, ano, p, quem, quantos, &erro);
    }
    if (!semNumero)
        return erro;
    for (const auto& [unidade, titulo] : *semNumero)
        pedidos << std::pair{unidade, SegundaViaDaHistoria{ano, titulo.section(QLatin1Char('/'), 2, 2), p, titulo, convenioItau(nova), {}, {}, {}}};
    // A family holding a slip the Itaú remittance sent under the first
    // account (from the seed's slip on): a student's one title of the
    // parcel, open.
    const QString primeira = convenioItau(contaDoItau(false));
    for (qsizetype i = 0; i < h.boletos.size(); ++i) {
        const BoletoImpresso& b = h.boletos.at(qsizetype((quint64(i) + semente) % quint64(h.boletos.size())));
        const QStringList k = b.titulo.split(QLatin1Char('/'));
        if (b.banco != QLatin1String("341") || b.convenio != primeira || !h.remessas.contains(b.arquivo) || k.value(1) != ano
            || h.escola.livro.pagamento(b.titulo) || doLivro(h.escola.livro, ano, k.value(2), k.value(4)) != QStringList{b.titulo})
            continue;
        pedidos << std::pair{k.value(0), SegundaViaDaHistoria{ano, k.value(2), k.value(4), b.titulo, primeira, b.nosso, {}, {}}};
        break;
    }
    for (auto& [unidade, s] : pedidos) {
        if (const QString falha = pede(h, unidade, s); !falha.isEmpty())
            return falha;
        h.passos << passoDaSegundaVia(QStringLiteral("Itaú na segunda conta"), mes, s);
        if (s.nossoEnviado.isEmpty() && s.boletos.size() == 1)
            h.boletos << boletoDaSegundaVia(QStringLiteral("341"), s, mes, convenioItauDoBoleto(s.boletos.first()));
        h.segundasViasDoItau << s;
    }
    // The first child the second account numbered a monthly fee of: the
    // clerk runs the Itaú edition's generator again for his RGM and the
    // parcel. A month the ledger bills in his family's title is not his run's
    // (the run says the family's title holds it: seed 317, an event title).
    for (const auto& [unidade, s] : std::as_const(pedidos))
        if (s.nossoEnviado.isEmpty() && s.boletos.size() == 1 && s.titulo.section(QLatin1Char('/'), 3, 3) == QLatin1String("P")
            && !h.escola.livro.naFamilia(s.titulo.section(QLatin1Char('/'), 0, 0), ano, s.rgm, QStringLiteral("P"), s.parcela))
            return geraDeNovoNaEdicaoItau(h, unidade, s, mes);
    return {};
}

namespace {
constexpr quint64 kSalDoOutroConvenioDoBB = 0xbb2c0e1f0ull;
}

escola_das_janelas::ContaNova contaDoOutroConvenioDoBB()
{
    return {QStringLiteral("001"), QStringLiteral("BANCO DO BRASIL"), QStringLiteral("4321"), QStringLiteral("0"),
            QStringLiteral("55555"), QLatin1String(kOutroConvenioDoBB), QStringLiteral("18")};
}

int mesDoOutroConvenioDoBB(quint64 semente, int edicao, int mesDaRemessa)
{
    auto m = sorteDoAno(semente, 0, kSalDoOutroConvenioDoBB);
    if (entre(m, 0, 3) == 0)
        return 0;
    const int mes = entre(m, qMin(mesDaRemessa + 1, 10), 10);
    return edicao == 4 || edicao == 6 || edicao == 9 ? mesDaRemessa + 1 : mes;
}

QString segundasViasNoOutroConvenioDoBB(Historia& h, const QString& ano, int mes, quint64 semente,
                                        const QList<std::pair<QString, QString>>& quem)
{
    const escola_das_janelas::ContaNova nova = contaDoOutroConvenioDoBB();
    if (h.outroConvenioDoBB <= 0) {
        QString erro;
        const auto conta = escola_das_janelas::cadastraConta(nova, &erro);
        if (!conta)
            return QStringLiteral("a conta do segundo convênio do Banco do Brasil não foi cadastrada: ") + erro;
        h.outroConvenioDoBB = *conta;
        h.passos << QStringLiteral("%1/%2: segundo convênio do Banco do Brasil (%3), %4, agência %5-%6, conta %7 (janela das contas)")
                        .arg(ui::doisDigitos(mes), ano)
                        .arg(*conta)
                        .arg(nova.codigoCedente, nova.agencia, nova.digitoDaAgencia, nova.conta);
    }
    const ContaDaSegundaVia contaDaSegundaVia(h.outroConvenioDoBB);
    auto sorte = sorteDoAno(semente, 0, kSalDoOutroConvenioDoBB ^ quint64(mes));
    const QString p = ui::doisDigitos(mes);
    QString erro;
    const std::optional<QList<std::pair<QString, QString>>> semNumero = titulosSemNumero(h, ano, p, quem, entre(sorte, 2, 3), &erro);
    if (!semNumero)
        return erro;
    QList<std::pair<QString, SegundaViaDaHistoria>> pedidos;  // unit logged into, what is asked
    for (const auto& [unidade, titulo] : *semNumero)
        pedidos << std::pair{unidade, SegundaViaDaHistoria{ano, titulo.section(QLatin1Char('/'), 2, 2), p, titulo,
                                                           QLatin1String(kOutroConvenioDoBB), {}, {}, {}}};
    // A family holding a slip the bank's remittance sent under the first
    // agreement (from the seed's slip on): a student's one title of the
    // parcel, open.
    QSet<QString> doBB;
    for (const RemessaDoBB& x : std::as_const(h.remessasDoBB))
        doBB << x.arquivo;
    for (qsizetype i = 0; i < h.boletos.size(); ++i) {
        const BoletoImpresso& b = h.boletos.at(qsizetype((quint64(i) + semente) % quint64(h.boletos.size())));
        const QStringList k = b.titulo.split(QLatin1Char('/'));
        if (b.banco != QLatin1String("001") || b.arquivo.isEmpty() || !doBB.contains(b.arquivo) || k.value(1) != ano
            || h.escola.livro.pagamento(b.titulo) || doLivro(h.escola.livro, ano, k.value(2), k.value(4)) != QStringList{b.titulo})
            continue;
        pedidos << std::pair{k.value(0), SegundaViaDaHistoria{ano, k.value(2), k.value(4), b.titulo, b.convenio, b.nosso, {}, {}}};
        break;
    }
    for (auto& [unidade, s] : pedidos) {
        if (const QString falha = pede(h, unidade, s); !falha.isEmpty())
            return falha;
        h.passos << passoDaSegundaVia(QStringLiteral("Banco do Brasil no segundo convênio"), mes, s);
        if (s.nossoEnviado.isEmpty() && s.boletos.size() == 1)
            h.boletos << boletoDaSegundaVia(QStringLiteral("001"), s, mes, QLatin1String(kOutroConvenioDoBB));
        h.segundasViasDoBB << s;
    }
    return {};
}

QString retornoDaOutraContaDoItau(Historia& h, const QString& ano, int mes, const QString& pasta)
{
    const escola_das_janelas::ContaNova nova = contaDoItau(true);
    QList<BoletoImpresso> boletos;
    for (const SegundaViaDaHistoria& s : std::as_const(h.segundasViasDoItau))
        for (const BoletoImpresso& b : std::as_const(h.boletos))
            if (s.nossoEnviado.isEmpty() && b.banco == QLatin1String("341") && b.titulo == s.titulo && b.convenio == convenioItau(nova)
                && !h.escola.livro.pagamento(b.titulo))
                boletos << b;
    if (boletos.isEmpty())
        return {};
    const auto linha = [](const QByteArray& inicio) { return inicio.leftJustified(400, ' '); };
    QByteArray header = linha("02RETORNO01COBRANCA");
    header.replace(76, 3, "341");
    header.replace(394, 6, "000001");
    QByteArray conteudo = header + "\r\n";
    RetornoLido lido;
    const QStringList& unidades = h.escola.unidades;
    lido.unidade = unidades.at(mes % int(unidades.size()));
    lido.pagamento = QDate(ano.toInt(), mes, 20);
    int sequencia = 1;
    // Of the first two, one paid on its due date and the other late on the
    // 20th (the first on time when its number is even: a school with one
    // slip there pays it either way); a third left unpaid.
    const bool primeiroNoPrazo = boletos.first().nosso.toLongLong() % 2 == 0;
    for (qsizetype i = 0; i < boletos.size() && i < 2; ++i) {
        const BoletoImpresso& b = boletos.at(i);
        const TituloDoLivro* t = h.escola.livro.titulo(b.titulo);
        const qint64 centavos = t ? t->centavos : b.centavos;
        const QDate pago =
            (i == 0) == primeiroNoPrazo && b.vencimento.isValid() && b.vencimento < lido.pagamento ? b.vencimento : lido.pagamento;
        QByteArray d = linha("1");
        d.replace(17, 4, nova.agencia.toLatin1());
        d.replace(21, 2, "00");
        d.replace(23, 5, nova.conta.toLatin1());
        d.replace(28, 1, nova.codigoCedente.toLatin1());
        d.replace(85, 8, b.nosso.toLatin1().rightJustified(8, '0'));
        d.replace(108, 2, "06");
        d.replace(110, 6, pago.toString(QStringLiteral("ddMMyy")).toLatin1());
        d.replace(253, 13, QByteArray::number(centavos).rightJustified(13, '0'));
        d.replace(266, 13, QByteArray(13, '0'));
        // One payment date per file in the history's account of a return:
        // a slip paid on another day goes into a file of its own, holding
        // its line alone.
        if (pago != lido.pagamento) {
            d.replace(394, 6, QByteArray::number(2).rightJustified(6, '0'));
            RetornoLido antes = lido;
            antes.linhas.clear();
            antes.titulos.clear();
            antes.convenios.clear();
            antes.pagamento = pago;
            antes.linhas << std::pair{b.nosso, centavos};
            antes.titulos << b.titulo;
            antes.convenios << QStringLiteral("%1/%2").arg(nova.agencia, nova.conta);
            antes.arquivo = pasta + QStringLiteral("/MENOUTRA%1%2A.RET").arg(ano, ui::doisDigitos(mes));
            if (const QString falha = gravaORetorno(header + "\r\n" + d + "\r\n", linha("9201341"), 2, antes.arquivo);
                !falha.isEmpty())
                return falha;
            if (const QString motivo = leORetorno(h, ano, cnab::BancoDoRetorno::Itau, antes); !motivo.isEmpty())
                return motivo;
            guardaORetorno(h, antes);
            h.passos << QStringLiteral("%1/%2: retorno Itaú da segunda conta: boleto %3 pago no vencimento, %4, lido na unidade %5")
                            .arg(ui::doisDigitos(mes), ano, b.nosso, pago.toString(QStringLiteral("dd/MM/yyyy")), antes.unidade);
            continue;
        }
        d.replace(394, 6, QByteArray::number(++sequencia).rightJustified(6, '0'));
        conteudo += d + "\r\n";
        lido.linhas << std::pair{b.nosso, centavos};
        lido.titulos << b.titulo;
        lido.convenios << QStringLiteral("%1/%2").arg(nova.agencia, nova.conta);
    }
    if (lido.linhas.isEmpty())
        return {};
    lido.arquivo = pasta + QStringLiteral("/MENOUTRA%1%2B.RET").arg(ano, ui::doisDigitos(mes));
    if (const QString falha = gravaORetorno(conteudo, linha("9201341"), sequencia, lido.arquivo); !falha.isEmpty())
        return falha;
    if (const QString motivo = leORetorno(h, ano, cnab::BancoDoRetorno::Itau, lido); !motivo.isEmpty())
        return motivo;
    h.passos << QStringLiteral("%1/%2: retorno Itaú da segunda conta de %3 boleto(s), pago(s) em %4, lido na unidade %5")
                    .arg(ui::doisDigitos(mes), ano)
                    .arg(lido.linhas.size())
                    .arg(lido.pagamento.toString(QStringLiteral("dd/MM/yyyy")), lido.unidade);
    guardaORetorno(h, lido);
    return {};
}

}  // namespace escolas
