/*
 * Prints a child's booklet, second-copy slips and receipt for each school year and reads back from
 * the laid-out pages which title each leaf stands for. imprimeAsCriancas reads the child's titles
 * from the table, logs in to the unit and has one helper per kind of print fill the pages and
 * leaves of an ImpressoDaHistoria, kept in h.impressos. The leaves and the titles read from the
 * table meet in the text key built by chave. A reading that fails ends the call with its reason,
 * while a print that could not be made or does not add up is kept with the reason in recusa.
 */
#include "support/HistoriaImpressa.h"

#include "app/Sessao.h"
#include "billing/SegundaVia.h"
#include "db/Banco.h"
#include "platform/boleto/Conta.h"
#include "platform/report/Documento.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"
#include "reports/lists/Recibos.h"
#include "support/HistoriaSemeada.h"
#include "support/LivroDaHistoria.h"

#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace escolas {

namespace {

// Gives "01/2028/1234/P/05": unit, year, RGM, type, parcel. Each part is trimmed, because blanks
// kept from a padded column would give the same title two different keys.
QString chave(const QString& unidade, const QString& ano, const QString& rgm, const QString& tipo, const QString& parcela)
{
    return QStringList{unidade.trimmed(), ano.trimmed(), rgm.trimmed(), tipo.trimmed(), parcela.trimmed()}.join(QLatin1Char('/'));
}

// A null date from the table is invalid and counts as open, as does a date before 1950.
bool aberto(const QDate& pagamento) { return !pagamento.isValid() || pagamento < QDate(1950, 1, 1); }

// The child's titles of every unit and year as the table holds them (an
// event's title by its key and event code: the second copy prints the
// slip of an open event title an account numbered), and each title's bank
// and nosso número (without its leading zeros).
struct TitulosDoRgm {
    QMap<QString, TituloNaTabela> titulos;
    QMap<QString, QString> porNossoNumero;  // "341/1234" -> key
};

// The values are rounded to whole cents inside the query, so 350,10 arrives as the integer 35010.
// The bank's number loses its leading zeros here just as in nossoDoBoleto; the two must agree, or
// a printed slip would not find its title.
std::optional<TitulosDoRgm> titulosDoRgm(const QString& rgm, QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATVEN, "
                             "CAST(ROUND(COALESCE(CARVALCAR, 0) * 100, 0) AS BIGINT), CAST(ROUND(COALESCE(CARVALPAG, 0) * 100, 0) AS BIGINT), "
                             "CARDATPAG, TRIM(COALESCE(CARNUMBAN, '')), TRIM(LEADING '0' FROM TRIM(COALESCE(CARNOSSO, ''))), "
                             "COALESCE(CARCODEVE, 0) FROM XOVDCAR WHERE CARNUMMAT = ?"));
    q.addBindValue(rgm);
    if (!q.exec()) {
        *erro = q.lastError().text();
        return std::nullopt;
    }
    TitulosDoRgm r;
    while (q.next()) {
        const int evento = q.value(11).toInt();
        // An event's code is added as a sixth part, as in "01/2028/1234/P/05/3", so that the title
        // does not replace the monthly fee of the same parcel in the map.
        const QString k = chave(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                q.value(4).toString())
                          + (evento > 0 ? QLatin1Char('/') + QString::number(evento) : QString());
        r.titulos.insert(k, TituloNaTabela{q.value(5).toDate(), q.value(6).toLongLong(), q.value(7).toLongLong(), q.value(8).toDate()});
        // A title that no bank has numbered is left out of this index. Should two titles share a
        // bank and number, the one read last stands.
        if (!q.value(10).toString().isEmpty())
            r.porNossoNumero.insert(q.value(9).toString() + QLatin1Char('/') + q.value(10).toString(), k);
    }
    return r;
}

// The units the RGM is enrolled in for the year.
std::optional<QStringList> unidadesDoRgm(const QString& ano, const QString& rgm, QString* erro)
{
    QSqlQuery q(db::ibdb());
    // The order matters to imprimeAsCriancas, which logs in to the first of these units for the
    // receipt.
    q.prepare(QStringLiteral("SELECT HISNUMUNI FROM XOVDHIS WHERE HISANOLET = ? AND HISNUMMAT = ? ORDER BY 1"));
    q.addBindValue(ano);
    q.addBindValue(rgm);
    if (!q.exec()) {
        *erro = q.lastError().text();
        return std::nullopt;
    }
    QStringList r;
    while (q.next())
        r << q.value(0).toString().trimmed();
    return r;
}

QList<QStringList> textosDe(const relatorio::Documento& d)
{
    QList<QStringList> r;
    for (const relatorio::PaginaDoDocumento& p : d.paginas)
        r << p.textos();
    return r;
}

// The booklet's leaves: each names its title by its document
// ("RGM.PARCELA.AAP").
void folhasDoCarne(ImpressoDaHistoria& x, const CarneImpresso& c)
{
    x.paginas = c.textos;
    for (const FolhaImpressa& f : c.folhas) {
        // For x.ano 2028, "1234.05.28P" splits into RGM 1234, parcel 05 and "28P", whose first two
        // characters are the year and the rest the type, giving the year 2028 and type P. A leaf
        // marked "27P" is taken as 2027. A document without exactly three parts names its leaf by
        // its raw text, which matches no title's key.
        const QStringList partes = f.documento.trimmed().split(QLatin1Char('.'));
        const QString ano = partes.value(2).left(2) == x.ano.right(2) ? x.ano : QStringLiteral("20") + partes.value(2).left(2);
        x.folhas << FolhaDaHistoria{partes.size() == 3 ? chave(x.unidade, ano, partes.at(0), partes.at(2).mid(2), partes.at(1))
                                                        : QStringLiteral("documento \"%1\"").arg(f.documento),
                                    f.vencimento, f.valor, {}};
    }
}

// The second copies of the RGM's open titles of the unit and year that the
// account's bank has numbered, parcel by parcel as the clerk types them.
// Each slip names its title by its printed nosso número.
QString imprimeBoletos(ImpressoDaHistoria& x, const TitulosDoRgm& doRgm, const QDate& hoje, const Livro& livro)
{
    QString erro;
    std::optional<boleto::TContaCorrente> conta = billing::contaDaSegundaVia(&erro);
    if (!conta)
        return QStringLiteral("conta da 2ª via: ") + erro;
    QList<QSqlRecord> titulos;
    // The parcels go from "01" to "13", each with a reading of its own; the slips are then made in
    // one go from all the titles gathered.
    for (int parcela = 1; parcela <= 13; ++parcela) {
        const auto lidos = billing::titulosDaSegundaVia(x.ano, x.rgm, {}, {}, ui::doisDigitos(parcela));
        if (!lidos)
            return QStringLiteral("os títulos da 2ª via de %1 não foram lidos").arg(x.rgm);
        // Every title the ledger bills him in the parcel and unit is among
        // the rows the window lists.
        if (const QStringList fora = deixadosDeFora(livro, *lidos, x.unidade, x.ano, x.rgm, ui::doisDigitos(parcela),
                                                    QStringLiteral("parcela %1").arg(ui::doisDigitos(parcela)));
            !fora.isEmpty())
            return fora.join(QStringLiteral("; "));
        // The check against the ledger above takes the rows unfiltered, since a title without a
        // number must be listed too, though it gets no slip here.
        for (const QSqlRecord& t : *lidos)
            if (t.value(QStringLiteral("CARNUMUNI")).toString().trimmed() == x.unidade
                && t.value(QStringLiteral("CARNUMBAN")).toString().trimmed() == conta->Banco
                && !t.value(QStringLiteral("CARNOSSO")).toString().trimmed().isEmpty()
                && aberto(t.value(QStringLiteral("CARDATPAG")).toDate()))
                titulos << t;
    }
    // Nothing to print is no failure: the print is kept without pages, leaves or a refusal.
    if (titulos.isEmpty())
        return {};
    // Hands the titles gathered to the account, so it has to come before boletos(), which makes
    // the report from that account.
    billing::documentosDaSegundaVia(*conta, titulos, hoje);
    const std::unique_ptr<relatorio::Relatorio> r = conta->boletos(&erro);
    // A refusal to make the slips is a result to be kept, so the reason goes into x.recusa and the
    // empty return lets the history go on.
    if (!r) {
        x.recusa = erro;
        return {};
    }
    const relatorio::Documento d = r->monta();
    x.paginas = textosDe(d);
    // A slip of bank 341 printed as "175/00001234-5" is looked up as "341/1234". One that is not
    // found still gives a leaf, named by its printed number and bank, so it stays visible as a
    // slip without a title.
    for (const BoletoNaPagina& b : boletosDoDocumento(d))
        x.folhas << FolhaDaHistoria{doRgm.porNossoNumero.value(conta->Banco + QLatin1Char('/') + nossoDoBoleto(b.nosso),
                                                               QStringLiteral("nosso número \"%1\" do banco %2").arg(b.nosso, conta->Banco)),
                                    b.vencimento, b.valor, b.desconto};
    return {};
}

// The receipt of the RGM's paid monthly fees of the year ("Recibo de
// Mensalidade", every parcel): a page for each of his enrolments, each row
// naming its title by the page's enrolment and the row's "parcel/type".
QString imprimeRecibo(ImpressoDaHistoria& x)
{
    recibos::FiltroVariasParcelas f;
    f.ano = x.ano;
    f.rgm = x.rgm;
    f.tipo = QStringLiteral("P");
    f.formaDePagamento = QStringLiteral("DINHEIRO");
    // An enrolment is a row of this list, and the pages below are expected in the same order.
    const auto alunos = recibos::alunosDoRecibo(f);
    const auto turmas = recibos::descricoesDeTurma();
    if (!alunos || !turmas)
        return QStringLiteral("os alunos do recibo de %1 não foram lidos").arg(x.rgm);
    const auto paginas =
        recibos::paginasVariasParcelas(*alunos, f, *turmas, contextoDaSessao().escolaDoCaption, sessao().UniEndereco);
    if (!paginas)
        return QStringLiteral("o recibo de %1 não foi lido").arg(x.rgm);
    relatorio::Relatorio r;
    recibos::montaReciboVariasParcelas(r, *paginas, QImage());
    const relatorio::Documento d = r.monta();
    x.paginas = textosDe(d);
    // Page i is read with enrolment i, so the counts must agree; otherwise rows would be named by
    // another enrolment. In that case the pages are kept but no leaves are made.
    if (d.paginas.size() != alunos->size()) {
        x.recusa = QStringLiteral("%1 páginas para %2 matrículas").arg(d.paginas.size()).arg(alunos->size());
        return {};
    }
    for (qsizetype i = 0; i < d.paginas.size(); ++i) {
        const relatorio::Linha& matricula = alunos->at(i);
        const QString unidade = matricula.value(QStringLiteral("HISNUMUNI")).toString();
        // The elements P1 to P14 hold the receipt's rows, with D and V of the same number beside
        // them. An empty row is passed over and does not end the search.
        for (int n = 1; n <= 14; ++n) {
            const QString parcela = d.paginas.at(i).doElemento(QStringLiteral("P%1").arg(n)).value(0).texto.trimmed();
            if (parcela.isEmpty())
                continue;
            // The cell "05/P" is turned round for the key: the part after the slash is the type,
            // the part before it the parcel.
            x.folhas << FolhaDaHistoria{chave(unidade, x.ano, matricula.value(QStringLiteral("HISNUMMAT")).toString(),
                                              parcela.section(QLatin1Char('/'), 1), parcela.section(QLatin1Char('/'), 0, 0)),
                                        d.paginas.at(i).doElemento(QStringLiteral("D%1").arg(n)).value(0).texto,
                                        d.paginas.at(i).doElemento(QStringLiteral("V%1").arg(n)).value(0).texto, {}};
        }
    }
    return {};
}

}  // namespace

// Puts the slips together again from the elements of each page, pairing them by position: the
// second due date goes with the second value, number and account. The due dates decide how many
// slips there are; a shorter list of another element leaves that field empty.
QList<BoletoNaPagina> boletosDoDocumento(const relatorio::Documento& d)
{
    QList<BoletoNaPagina> boletos;
    for (const relatorio::PaginaDoDocumento& p : d.paginas) {
        const QList<relatorio::Item> vencimentos = p.doElemento(QStringLiteral("vencimento"));
        const QList<relatorio::Item> valores = p.doElemento(QStringLiteral("valor"));
        const QList<relatorio::Item> nossos = p.doElemento(QStringLiteral("nossoNumero"));
        const QList<relatorio::Item> contas = p.doElemento(QStringLiteral("agenciaCodigo"));
        const QList<relatorio::Item> instrucoes = p.doElemento(QStringLiteral("instrucoes"));
        for (qsizetype i = 0; i < vencimentos.size(); ++i) {
            BoletoNaPagina b;
            b.vencimento = vencimentos.at(i).texto;
            b.valor = valores.value(i).texto;
            b.nosso = nossos.value(i).texto;
            b.agenciaECodigo = contas.value(i).texto;
            // The slip's instructions lie below its due date, above the
            // next slip's.
            const double de = vencimentos.at(i).area.top();
            // The last slip of a page has no next one, so its stretch runs on to the end of the
            // page.
            const double ate = i + 1 < vencimentos.size() ? vencimentos.at(i + 1).area.top() : 1e9;
            // Keeps what follows the first "R$": a line ending in "desconto de R$ 20,00" gives
            // "20,00". If several lines of a slip mention a discount, the last one stands.
            for (const relatorio::Item& l : instrucoes)
                if (l.area.top() > de && l.area.top() < ate && l.texto.contains(QStringLiteral("desconto")))
                    b.desconto = l.texto.section(QStringLiteral("R$"), 1).trimmed();
            boletos << b;
        }
    }
    return boletos;
}

// The wallet and the check digit may each be absent: without a slash or a dash the whole text is
// taken. The result has the form in which titulosDoRgm indexes the numbers.
QString nossoDoBoleto(const QString& impresso)
{
    // "175/12345678-9": the digits between the wallet and the check digit.
    QString nosso = impresso.section(QLatin1Char('/'), -1).section(QLatin1Char('-'), 0, 0).trimmed();
    while (nosso.startsWith(QLatin1Char('0')))
        nosso.remove(0, 1);
    return nosso;
}

namespace {
constexpr const char* kChaveDaSegundaVia = "MORVALINE_BOLETO_2VIA_CHAVE";
}

// The earlier value is read in the initialiser, before the body overwrites it, so that the
// destructor can put it back.
ContaDaSegundaVia::ContaDaSegundaVia(int chave) : antes_(qgetenv(kChaveDaSegundaVia))
{
    qputenv(kChaveDaSegundaVia, QByteArray::number(chave));
}

ContaDaSegundaVia::~ContaDaSegundaVia()
{
    // A null array means that the variable was not set at all, so it is removed again; one that
    // was set but empty is put back as empty.
    if (antes_.isNull())
        qunsetenv(kChaveDaSegundaVia);
    else
        qputenv(kChaveDaSegundaVia, antes_);
}

QString imprimeAsCriancas(Historia& h, const QString& ate, const QDate& hoje, const QString& momento, const QList<Aluno>& criancas)
{
    // Holds the account's key for the whole call; its destructor puts the earlier value back on
    // every return, those with an error included.
    const ContaDaSegundaVia conta(h.escola.chaveDaConta);
    // The years are compared as text, which works for four digits, and the break relies on h.anos
    // being in ascending order.
    for (const QString& ano : h.anos) {
        if (ano > ate)
            break;
        const Escola e = h.doAno(ano);
        for (const Aluno& a : criancas) {
            QString erro;
            // Reads the titles of all the child's years, not just of the year being printed,
            // because a booklet's leaf may name a title of another year.
            const std::optional<TitulosDoRgm> doRgm = titulosDoRgm(a.rgm, &erro);
            // When the titles could not be read, the units are not asked for, so the one check
            // below covers both readings and erro keeps the reason of the one that failed.
            const std::optional<QStringList> unidades = doRgm ? unidadesDoRgm(ano, a.rgm, &erro) : std::nullopt;
            if (!unidades)
                return erro;
            for (const QString& unidade : *unidades) {
                const NaUnidade login(e, unidade, true);
                // Each print carries its own copy of the titles as they stood at this moment, to
                // be compared with its leaves later.
                ImpressoDaHistoria x{momento, QStringLiteral("carnê"), unidade, ano, a.rgm, {}, {}, {}, doRgm->titulos};
                const std::optional<CarneImpresso> carne =
                    imprimeCarneDoAluno(ano, unidade, a, QStringLiteral("01"), QStringLiteral("13"));
                if (!carne)
                    return QStringLiteral("carnê de %1 na unidade %2 em %3: os títulos não foram lidos").arg(a.rgm, unidade, ano);
                folhasDoCarne(x, *carne);
                h.impressos << x;
                // Without an account key there are no second copies; the booklet and the receipt
                // are printed all the same.
                if (h.escola.chaveDaConta > 0) {
                    ImpressoDaHistoria b{momento, QStringLiteral("boleto"), unidade, ano, a.rgm, {}, {}, {}, doRgm->titulos};
                    // The text returned is an error of reading. Slips that were refused come back
                    // with an empty text and are kept, with b.recusa filled.
                    if (!(erro = imprimeBoletos(b, *doRgm, hoje, h.escola.livro)).isEmpty())
                        return QStringLiteral("2ª via de %1 na unidade %2 em %3: ").arg(a.rgm, unidade, ano) + erro;
                    h.impressos << b;
                }
            }
            // A child not enrolled in this year has no receipt, and there would be no first unit
            // to log in to.
            if (unidades->isEmpty())
                continue;
            // One receipt for the year is enough, since it has a page for each enrolment; only the
            // booklet and the slips are printed unit by unit.
            const NaUnidade login(e, unidades->first(), true);
            ImpressoDaHistoria r{momento, QStringLiteral("recibo"), unidades->first(), ano, a.rgm, {}, {}, {}, doRgm->titulos};
            if (!(erro = imprimeRecibo(r)).isEmpty())
                return QStringLiteral("recibo de %1 em %2: ").arg(a.rgm, ano) + erro;
            h.impressos << r;
        }
    }
    return {};
}

}  // namespace escolas
