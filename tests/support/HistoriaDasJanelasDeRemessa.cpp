#include "support/HistoriaDasJanelasDeRemessa.h"

#include "bank/RemessaUnibanco.h"
#include "bank/TFrm_REMESSA_UNIBANCO_Unit.h"
#include "bank/TFrm_REMESSA_itau_Unit.h"
#include "cnab/Retorno.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "platform/ui/Formatos.h"
#include "support/EscolaDasJanelas.h"
#include "support/HistoriaDosBancos.h"
#include "support/HistoriaDosGeradores.h"
#include "support/HistoriaSemeada.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSet>
#include <QTableWidget>

#include <algorithm>
#include <functional>

namespace escolas {

ConfiguracoesDaEstacao::ConfiguracoesDaEstacao(const QList<std::pair<const char*, QByteArray>>& valores)
{
    for (const auto& [chave, valor] : valores) {
        antes_ << std::pair{chave, qgetenv(chave)};
        qputenv(chave, valor);
    }
}

ConfiguracoesDaEstacao::~ConfiguracoesDaEstacao()
{
    for (const auto& [chave, valor] : std::as_const(antes_))
        if (valor.isNull())
            qunsetenv(chave);
        else
            qputenv(chave, valor);
}

namespace {

// The school's Itaú account as it saved it (EscolaDasJanelas.h), which the
// workstation's settings of the portfolio-172 form repeat.
constexpr char kAgenciaDoItau[] = "0057";
constexpr char kContaDoItau[] = "12345";

ConfiguracoesDaEstacao configuracoesDoItau()
{
    return ConfiguracoesDaEstacao({{"MORVALINE_ITAU_AGENCIA", kAgenciaDoItau},
                                   {"MORVALINE_ITAU_CONTA", kContaDoItau},
                                   {"MORVALINE_ITAU_CNPJ", "012345678000195"}});
}

// The school's Unibanco account (its header's AGEN: agency 0456, account
// 0098765).
constexpr char kAgenDoUnibanco[] = "04560098765";

// The unit's monthly fees of the parcel, as they stand, that are open and
// hold no number yet, of students marked for the remittance file who did
// not leave (a "T" record's titles are no remittance's); -1 when the count
// failed.
int titulosSemNumero(const QString& unidade, const QString& ano, const QString& parcela)
{
    const db::Resultado r = db::executa(
        QStringLiteral("SELECT COUNT(*) FROM XOVDCAR JOIN XOVDHIS ON HISNUMUNI = CARNUMUNI AND HISANOLET = CARANOLET "
                       "AND HISNUMMAT = CARNUMMAT WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = 'P' AND CARNUMPAR = ? "
                       "AND HIS_ARQ_REM = 'S' AND COALESCE(HISTIPMAT, '') <> 'T' "
                       "AND (CARDATPAG IS NULL OR CARDATPAG < DATE '1950-01-01') "
                       "AND TRIM(LEADING '0' FROM TRIM(COALESCE(CARNOSSO, ''))) = ''"),
        {unidade, ano, parcela});
    return r ? r.valor().toInt() : -1;
}

// Of the units and parcels given, the one whose parcel holds the most such
// titles, and how many; none when none holds one.
struct ParcelaDaUnidade {
    QString unidade, parcela;
    int titulos = 0;
};
ParcelaDaUnidade comMaisTitulosSemNumero(const QList<std::pair<QString, QString>>& candidatas, const QString& ano)
{
    ParcelaDaUnidade melhor;
    for (const auto& [unidade, parcela] : candidatas)
        if (const int titulos = titulosSemNumero(unidade, ano, parcela); titulos > melhor.titulos)
            melhor = {unidade, parcela, titulos};
    return melhor;
}

// The row of the account grid whose column holds the text given.
bool escolheAConta(QTableWidget* grade, int coluna, const QString& texto)
{
    for (int i = 0; grade && i < grade->rowCount(); ++i)
        if (grade->item(i, coluna) && grade->item(i, coluna)->text().trimmed() == texto) {
            grade->setCurrentCell(i, coluna);
            return true;
        }
    return false;
}

QString dia(const Historia& h, const QString& ano, const QString& mes)
{
    return ui::doisDigitos(qMin(h.escola.forma.diaDasGeracoes, QDate(ano.toInt(), mes.toInt(), 1).daysInMonth()));
}

// The boxes both remittance windows share, typed as the clerk types them:
// the path, the year, the parcel, the month and the due day, then the
// window's run. What is missing, or empty.
QString digitaARemessa(QWidget& janela, const Historia& h, const RemessaDaJanela& x, const QString& caminhoTexto,
                       const QString& qual)
{
    auto* caminho = janela.findChild<QLineEdit*>(QStringLiteral("ed_PATH_ORIGEM"));
    auto* anoLetivo = janela.findChild<QLineEdit*>(QStringLiteral("EdAnoLetivo"));
    auto* parcela = janela.findChild<QLineEdit*>(QStringLiteral("Ed_CARNUMPAR"));
    auto* mes = janela.findChild<QComboBox*>(QStringLiteral("mkMes"));
    auto* diaDeVencimento = janela.findChild<QComboBox*>(QStringLiteral("mkDia"));
    auto* gera = janela.findChild<QAbstractButton*>(QStringLiteral("sbGERARCARNE"));
    if (!caminho || !anoLetivo || !parcela || !mes || !diaDeVencimento || !gera)
        return QStringLiteral("a janela da remessa %1 não tem o caminho, o ano, a parcela, o mês, o dia e o botão que gera").arg(qual);
    caminho->setText(caminhoTexto);
    anoLetivo->setText(x.ano);
    parcela->setText(x.parcela);
    mes->setCurrentText(x.mes);
    diaDeVencimento->setCurrentText(dia(h, x.ano, x.mes));
    gera->click();
    return {};
}

// The portfolio-172 form run as the clerk runs it, on the day given: the
// folder, the year, the parcel and the month typed, the school's Itaú
// account picked. The file it wrote, or what it said.
QString rodaOItau172(Historia& h, RemessaDaJanela& x, const QDate& hoje, const QString& pasta)
{
    const Escola e = h.doAno(x.ano);
    const ConfiguracoesDaEstacao itau = configuracoesDoItau();
    const NaUnidade login(e, x.unidade);
    const OQueAJanelaDisse disse;
    QDir().mkpath(pasta);
    const QStringList antes = QDir(pasta).entryList(QDir::Files);
    {
        TFrm_REMESSA_itau_Unit janela;
        janela.defineHoje(hoje);
        if (!escolheAConta(janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1")), 0, QString::number(e.chaveDaConta)))
            return QStringLiteral("a janela da remessa Itaú não oferece a conta %1 da escola").arg(e.chaveDaConta);
        if (const QString falta = digitaARemessa(janela, h, x, QDir::toNativeSeparators(pasta) + QDir::separator(), QStringLiteral("Itaú"));
            !falta.isEmpty())
            return falta;
    }
    for (const QString& nome : QDir(pasta).entryList(QDir::Files))
        if (!antes.contains(nome))
            x.arquivo = pasta + QLatin1Char('/') + nome;
    x.disse = disse.texto();
    x.dia = hoje;
    return {};
}

// The Unibanco remittance run as the clerk runs it: the file's path, the
// day, the month, the year, the parcel typed, the school's Unibanco
// account picked.
QString rodaOUnibanco(Historia& h, RemessaDaJanela& x, const QString& caminhoDoArquivo)
{
    const Escola e = h.doAno(x.ano);
    const NaUnidade login(e, x.unidade);
    const OQueAJanelaDisse disse;
    {
        TFrm_REMESSA_UNIBANCO_Unit janela;
        if (!escolheAConta(janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1")), 1, QLatin1String(kAgenDoUnibanco)))
            return QStringLiteral("a janela da remessa Unibanco não oferece a conta %1 da escola").arg(QLatin1String(kAgenDoUnibanco));
        if (const QString falta = digitaARemessa(janela, h, x, QDir::toNativeSeparators(caminhoDoArquivo), QStringLiteral("Unibanco"));
            !falta.isEmpty())
            return falta;
    }
    if (QFileInfo(caminhoDoArquivo).size() > 0)
        x.arquivo = caminhoDoArquivo;
    x.disse = disse.texto();
    return {};
}

QString passoDaRemessa(const RemessaDaJanela& x, int mes, const QString& banco)
{
    return QStringLiteral("%1/%2: remessa %3 da unidade %4, parcela %5, mês %6: %7")
        .arg(ui::doisDigitos(mes), x.ano, banco, x.unidade, x.parcela, x.mes,
             x.arquivo.isEmpty() ? QStringLiteral("nada gravado (%1)").arg(x.disse.left(300)) : QFileInfo(x.arquivo).fileName());
}

// The slips the registry kept of the window runs of the bank, each once
// (a run made again sends its slips again), the n-th of them given by
// quais(n).
QList<BoletoImpresso> boletosDasJanelas(const Historia& h, const QString& banco, const std::function<bool(int)>& quais)
{
    QSet<QString> arquivos, vistos;
    for (const RemessaDaJanela& x : h.remessasDasJanelas)
        if (x.banco == banco && !x.arquivo.isEmpty())
            arquivos << x.arquivo;
    QList<BoletoImpresso> lista;
    int n = 0;
    for (const BoletoImpresso& b : h.boletos) {
        if (b.banco != banco || !arquivos.contains(b.arquivo) || vistos.contains(b.nosso))
            continue;
        vistos << b.nosso;
        if (quais(n++))
            lista << b;
    }
    return lista;
}

// The bank's return of the portfolio-172 slips: two of every three paid on
// the month's 5th at what the ledger bills the slip's title (the slip's
// amount where the ledger holds none), each line naming the agency and
// account of its slip; read on the month's 15th in the unit after the
// run's.
QString retornoDoItau172(Historia& h, const QString& ano, int mes, const QString& pasta)
{
    const QList<BoletoImpresso> boletos = boletosDasJanelas(h, QStringLiteral("341"), [](int n) { return n % 3 != 2; });
    if (boletos.isEmpty())
        return {};
    RetornoLido lido;
    lido.pagamento = QDate(ano.toInt(), mes, 5);
    const QStringList& unidades = h.escola.unidades;
    lido.unidade = unidades.at((int(unidades.indexOf(h.remessasDasJanelas.first().unidade)) + 1) % int(unidades.size()));
    const auto linha = [](const QByteArray& inicio) { return inicio.leftJustified(400, ' '); };
    QByteArray header = linha("02RETORNO01COBRANCA");
    header.replace(76, 3, "341");
    header.replace(394, 6, "000001");
    QByteArray conteudo = header + "\r\n";
    const QByteArray pago = lido.pagamento.toString(QStringLiteral("ddMMyy")).toLatin1();
    int sequencia = 1;
    for (const BoletoImpresso& b : boletos) {
        const TituloDoLivro* t = h.escola.livro.titulo(b.titulo);
        const qint64 centavos = t ? t->centavos : b.centavos;
        const QStringList conta = b.convenio.split(QLatin1Char('/'));
        QByteArray d = linha("1");
        d.replace(17, 4, conta.value(0).toLatin1());
        d.replace(21, 2, "00");
        d.replace(23, 5, conta.value(1).toLatin1());
        d.replace(85, 8, b.nosso.toLatin1().rightJustified(8, '0'));
        d.replace(108, 2, "06");
        d.replace(110, 6, pago);
        d.replace(253, 13, QByteArray::number(centavos).rightJustified(13, '0'));
        d.replace(266, 13, QByteArray(13, '0'));
        d.replace(394, 6, QByteArray::number(++sequencia).rightJustified(6, '0'));
        conteudo += d + "\r\n";
        lido.linhas << std::pair{b.nosso, centavos};
        lido.titulos << b.titulo;
        lido.convenios << conta.value(0) + QLatin1Char('/') + conta.value(1);
    }
    lido.arquivo = pasta + QStringLiteral("/MEN172%1%2.RET").arg(ano, ui::doisDigitos(mes));
    if (const QString falha = gravaORetorno(conteudo, linha("9201341"), sequencia, lido.arquivo); !falha.isEmpty())
        return falha;
    if (const QString motivo = leORetorno(h, ano, cnab::BancoDoRetorno::Itau, lido); !motivo.isEmpty())
        return motivo;
    h.passos << QStringLiteral("%1/%2: retorno Itaú de %3 boletos da carteira 172 lido na unidade %4")
                    .arg(ui::doisDigitos(mes), ano)
                    .arg(lido.linhas.size())
                    .arg(lido.unidade);
    guardaORetorno(h, lido);
    return {};
}

}  // namespace

// The month's parcel, or an earlier one, of the unit that holds the most
// titles not numbered yet.
static ParcelaDaUnidade parcelaDoItau172(const Historia& h, const QString& ano, int mes)
{
    QList<std::pair<QString, QString>> candidatas;
    for (int p = mes; p >= 1; --p)
        for (const QString& u : h.escola.unidades)
            candidatas << std::pair{u, ui::doisDigitos(p)};
    return comMaisTitulosSemNumero(candidatas, ano);
}

std::tuple<QString, QString, int> unidadeEParcelaDoItau172(Historia& h, const QString& ano, int mes)
{
    const ParcelaDaUnidade p = parcelaDoItau172(h, ano, mes);
    // Kept for the form when a second copy may number one of them and it
    // still has another to send.
    if (p.titulos >= 2)
        h.unidadeEParcelaDoItau172 = {p.unidade, p.parcela};
    return {p.unidade, p.parcela, p.titulos};
}

QString itau172NoMes(Historia& h, const QString& ano, int mes, int primeiro, const QString& pasta)
{
    const QString dir = pasta + QStringLiteral("/itau172");
    if (mes == primeiro + 2)
        return retornoDoItau172(h, ano, mes, dir);
    if (mes != primeiro && mes != primeiro + 1)
        return {};
    RemessaDaJanela x;
    x.banco = QStringLiteral("341");
    x.ano = ano;
    x.mes = ui::doisDigitos(mes);
    x.convenio = QStringLiteral("%1/%2/172").arg(QLatin1String(kAgenciaDoItau), QLatin1String(kContaDoItau));
    if (mes == primeiro) {
        // Chosen before the month's second copies, where they were asked.
        ParcelaDaUnidade escolhida = parcelaDoItau172(h, ano, mes);
        if (const auto& [unidade, parcela] = h.unidadeEParcelaDoItau172; !unidade.isEmpty())
            escolhida = {unidade, parcela, 1};
        if (escolhida.titulos == 0) {
            h.passos << QStringLiteral("%1/%2: remessa Itaú da carteira 172 não feita: nenhuma unidade tem títulos sem número")
                            .arg(x.mes, ano);
            return {};
        }
        x.unidade = escolhida.unidade;
        x.parcela = x.mes = escolhida.parcela;
    } else {
        // Sent again, the month after, with the month after the first's
        // typed.
        const auto primeira = std::find_if(h.remessasDasJanelas.cbegin(), h.remessasDasJanelas.cend(),
                                           [](const RemessaDaJanela& r) { return r.banco == QLatin1String("341"); });
        if (primeira == h.remessasDasJanelas.cend())
            return {};
        x.unidade = primeira->unidade;
        x.parcela = primeira->parcela;
        x.mes = ui::doisDigitos(primeira->mes.toInt() + 1);
    }
    // What it had to send with no number when the clerk ran it: a family may
    // have paid at the counter since the parcel was chosen (seed 460).
    x.semNumero = titulosSemNumero(x.unidade, ano, x.parcela);
    for (const PagamentoDoLivro& p : h.escola.livro.pagamentos())
        if (h.escola.livro.pagamento(p.chave))
            x.pagos << p.chave;
    if (const QString falhou = rodaOItau172(h, x, QDate(ano.toInt(), mes, 21), dir); !falhou.isEmpty())
        return falhou;
    h.remessasDasJanelas << x;
    h.passos << passoDaRemessa(x, mes, QStringLiteral("Itaú da carteira 172"));
    return guardaOsBoletos(h);
}

QString unibancoNoMes(Historia& h, const QString& ano, int mes, int primeiro, const QString& unidadeDoReal, const QString& pasta)
{
    const QString dir = pasta + QStringLiteral("/unibanco");
    QDir().mkpath(dir);
    const QString agen = QLatin1String(kAgenDoUnibanco);
    const bank::ContaUnibanco conta = bank::contaDoAgen(agen);
    if (mes == primeiro + 1) {
        // The bank's second return: the slips the first left unpaid, paid
        // late on the 10th, and the first slip again.
        const QList<BoletoImpresso> boletos = boletosDasJanelas(h, QStringLiteral("409"), [](int n) { return n % 3 == 2; })
                                              + boletosDasJanelas(h, QStringLiteral("409"), [](int n) { return n == 0; });
        if (boletos.isEmpty())
            return {};
        return leRetornoUnibancoReal(h, QStringLiteral("409"), ano, h.remessasDasJanelas.last().unidade, QDate(ano.toInt(), mes, 10),
                                     boletos, conta.agencia, conta.conta, pasta + QStringLiteral("/ret"),
                                     QStringLiteral("te409%1b.ret").arg(ui::doisDigitos(mes)));
    }
    if (mes != primeiro)
        return {};
    RemessaDaJanela x;
    x.banco = QStringLiteral("409");
    x.ano = ano;
    x.convenio = agen;
    // The month's parcel of a unit the Real run did not send, or an earlier
    // parcel of any unit.
    QList<std::pair<QString, QString>> candidatas;
    for (const QString& u : h.escola.unidades)
        if (u != unidadeDoReal)
            candidatas << std::pair{u, ui::doisDigitos(mes)};
    for (int p = mes - 1; p >= 1; --p)
        for (const QString& u : h.escola.unidades)
            candidatas << std::pair{u, ui::doisDigitos(p)};
    const ParcelaDaUnidade escolhida = comMaisTitulosSemNumero(candidatas, ano);
    if (escolhida.titulos == 0) {
        h.passos << QStringLiteral("%1/%2: remessa Unibanco não feita: nenhuma unidade tem títulos sem número").arg(ui::doisDigitos(mes), ano);
        return {};
    }
    x.unidade = escolhida.unidade;
    x.parcela = x.mes = escolhida.parcela;
    QString motivo;
    if (!escola_das_janelas::cadastraContaUnibancoReal(agen, {QStringLiteral("1S"), QStringLiteral("2S"), QStringLiteral("3S")}, &motivo,
                                                       QStringLiteral("UNIBANCO")))
        return QStringLiteral("conta do Unibanco: ") + motivo;
    if (!(motivo = rodaOUnibanco(h, x, dir + QStringLiteral("/unibanco-%1-%2.rem").arg(x.unidade, x.parcela))).isEmpty())
        return motivo;
    h.remessasDasJanelas << x;
    h.passos << passoDaRemessa(x, mes, QStringLiteral("Unibanco"));
    // Made again for the next month, into another file.
    RemessaDaJanela outra = x;
    outra.mes = ui::doisDigitos(x.mes.toInt() + 1);
    outra.arquivo.clear();
    if (!(motivo = rodaOUnibanco(h, outra, dir + QStringLiteral("/unibanco-%1-%2-%3.rem").arg(x.unidade, x.parcela, outra.mes))).isEmpty())
        return motivo;
    h.remessasDasJanelas << outra;
    h.passos << passoDaRemessa(outra, mes, QStringLiteral("Unibanco feita outra vez"));
    if (!(motivo = guardaOsBoletos(h)).isEmpty())
        return motivo;
    const QList<BoletoImpresso> boletos = boletosDasJanelas(h, QStringLiteral("409"), [](int n) { return n % 3 != 2; });
    if (boletos.isEmpty())
        return {};
    return leRetornoUnibancoReal(h, QStringLiteral("409"), ano, x.unidade, QDate(ano.toInt(), mes, 25), boletos, conta.agencia,
                                 conta.conta, pasta + QStringLiteral("/ret"), QStringLiteral("te409%1.ret").arg(ui::doisDigitos(mes)));
}

}  // namespace escolas
