#include "support/HistoriaDasSegundasVias.h"

#include "billing/Tfrm_via2.h"
#include "platform/report/Captura.h"
#include "platform/ui/Formatos.h"
#include "support/HistoriaDaContaMudada.h"
#include "support/HistoriaDosGeradores.h"
#include "support/HistoriaSemeada.h"

#include <QAbstractButton>
#include <QLineEdit>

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
    const std::optional<TitulosNoMomento> titulos = titulosAgora(&erro);
    if (!titulos)
        return erro;
    for (const auto& [unidade, rgm] : quem) {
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
        if (numerado || naTabela != doMes)
            continue;
        pedidos << std::pair{unidade, SegundaViaDaHistoria{ano, rgm, p, doMes.first(), agora, {}, {}, {}}};
        break;
    }
    for (auto& [unidade, s] : pedidos) {
        if (const QString falha = pede(h, unidade, s); !falha.isEmpty())
            return falha;
        h.passos << QStringLiteral("%1/%2: 2ª via Bradesco da parcela %3 do RGM %4 (%5): %6")
                        .arg(ui::doisDigitos(mes), ano, s.parcela, s.rgm,
                             s.nossoEnviado.isEmpty() ? QStringLiteral("título sem número") : QStringLiteral("enviado com o número ") + s.nossoEnviado,
                             s.boletos.isEmpty() ? QStringLiteral("recusada, \"%1\"").arg(s.disse)
                                                 : QStringLiteral("%1 boleto(s), número %2").arg(s.boletos.size()).arg(s.boletos.first().nosso));
        // The slip of a title numbered now is the family's to pay: the
        // bank's return names it as the history's other slips.
        if (s.nossoEnviado.isEmpty() && s.boletos.size() == 1) {
            const BoletoNaPagina& b = s.boletos.first();
            const qint64 valor = centavosImpressos(b.valor), desconto = b.desconto.isEmpty() ? 0 : centavosImpressos(b.desconto);
            h.boletos << BoletoImpresso{QStringLiteral("237"), nossoDoBoleto(b.nosso), s.titulo,
                                        QStringLiteral("2ª via da parcela %1 do RGM %2 em %3/%4").arg(s.parcela, s.rgm, ui::doisDigitos(mes), ano),
                                        convenioBradescoDoBoleto(b), QDate::fromString(b.vencimento.trimmed(), QStringLiteral("dd/MM/yyyy")),
                                        valor < 0 || desconto < 0 ? -1 : valor - desconto};
        }
        h.segundasVias << s;
    }
    return {};
}

}  // namespace escolas
