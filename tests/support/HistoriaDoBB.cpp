#include "support/HistoriaDoBB.h"

#include "app/Sessao.h"
#include "bank/BaixaPorRetorno.h"
#include "bank/RemessaBancoDoBrasil.h"
#include "bank/TFrm_ContaConvenio_Unit.h"
#include "bank/TFrm_HeaderBancoBrasil_Unit.h"
#include "bank/TFrm_Tipo2_BancoDoBrasil_Unit.h"
#include "billing/GeracaoDeCarnes.h"
#include "billing/MesesDaMatricula.h"
#include "db/Consulta.h"
#include "db/NossoNumero.h"
#include "platform/ui/Formatos.h"
#include "support/EscolaDasJanelas.h"
#include "support/HistoriaDasSegundasVias.h"
#include "support/HistoriaDosGeradores.h"
#include "support/HistoriaSemeada.h"
#include "support/LivroDaHistoria.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QSet>
#include <QSqlRecord>

namespace escolas {

namespace {

// A row typed into a constants window: "Novo", the boxes, "Gravar".
template <class Janela>
QString gravaNaJanela(const QList<std::pair<QString, QString>>& caixas)
{
    Janela janela;
    janela.show();
    auto* novo = janela.template findChild<QAbstractButton*>(QStringLiteral("sbNovo"));
    auto* grava = janela.template findChild<QAbstractButton*>(QStringLiteral("SBGRAVA"));
    if (!novo || !grava)
        return QStringLiteral("a janela %1 não tem os botões Novo e Gravar").arg(janela.windowTitle());
    novo->click();
    for (const auto& [nome, texto] : caixas) {
        auto* caixa = janela.template findChild<QLineEdit*>(nome);
        if (!caixa)
            return QStringLiteral("a janela %1 não tem a caixa %2").arg(janela.windowTitle(), nome);
        caixa->setText(texto);
    }
    grava->click();
    return {};
}

// A detail line of the bank's return file: the number paid on the day
// given at the cents given, credited the day after.
QByteArray linhaDoRetornoDoBB(const QString& nosso, qint64 centavos, const QDate& pagamento)
{
    QByteArray l = QByteArray("1").leftJustified(400, ' ');
    l.replace(62, 11, nosso.toLatin1().rightJustified(11, '0'));
    l.replace(110, 6, pagamento.toString(QStringLiteral("ddMMyy")).toLatin1());
    l.replace(175, 6, pagamento.addDays(1).toString(QStringLiteral("ddMMyy")).toLatin1());
    l.replace(253, 13, QByteArray::number(centavos).rightJustified(13, '0'));
    l.replace(266, 13, QByteArray(13, '0'));
    l.replace(305, 13, QByteArray::number(centavos).rightJustified(13, '0'));
    return l;
}

QByteArray headerDoRetornoDoBB()
{
    QByteArray header = QByteArray("02RETORNO01COBRANCA").leftJustified(400, ' ');
    header.replace(76, 3, "001");
    return header + "\r\n";
}

// The file written as the bank writes it and read in the unit; kept with
// the history's returns. Empty, or what failed.
QString gravaELeORetornoDoBB(Historia& h, const QString& ano, QByteArray conteudo, RetornoLido& lido)
{
    conteudo += QByteArray("9").leftJustified(400, ' ') + "\r\n";
    QFile f(lido.arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
        return f.errorString();
    f.close();
    if (const QString motivo = leORetorno(h, ano, cnab::BancoDoRetorno::BancoDoBrasil, lido); !motivo.isEmpty())
        return motivo;
    guardaORetorno(h, lido);
    return {};
}

// A Banco do Brasil account saved as the accounts window saves it.
std::optional<int> contaDoBB(const QString& conta, const QString& convenio, QString* erro)
{
    return escola_das_janelas::cadastraConta(
        {QStringLiteral("001"), QStringLiteral("BANCO DO BRASIL"), QStringLiteral("1234"), QStringLiteral("5"), conta, convenio,
         QStringLiteral("18")},
        erro);
}

}  // namespace

QString cadastraOBancoDoBrasil(const Escola& e, const QString& unidade)
{
    const NaUnidade login(e, unidade, true);
    QString erro;
    const QString convenio = QStringLiteral("123456");
    for (const QString& falha :
         {gravaNaJanela<TFrm_ContaConvenio_Unit>({{QStringLiteral("CAPNUMUNI"), unidade},
                                                 {QStringLiteral("CAPCODCE"), QStringLiteral("000987654")},
                                                 {QStringLiteral("CAPPREAG"), QStringLiteral("1234")},
                                                 {QStringLiteral("CAPCONVE"), convenio},
                                                 {QStringLiteral("CAPCARTE"), QStringLiteral("18")}}),
          gravaNaJanela<TFrm_HeaderBancoBrasil_Unit>({{QStringLiteral("HEACODI"), QStringLiteral("01")},
                                                      {QStringLiteral("HEAPREF"), QStringLiteral("1234")},
                                                      {QStringLiteral("HEACONT"), QStringLiteral("000987654")},
                                                      {QStringLiteral("HEACART"), QStringLiteral("18")},
                                                      {QStringLiteral("HEAVARI"), QStringLiteral("019")},
                                                      {QStringLiteral("HEACONV"), convenio},
                                                      {QStringLiteral("HEANOME"), QStringLiteral("COLEGIO MORVALINE LTDA")}}),
          gravaNaJanela<TFrm_Tipo2_BancoDoBrasil_Unit>({{QStringLiteral("RE2CODI"), QStringLiteral("02")},
                                                        {QStringLiteral("RE2FON1"), QStringLiteral("1")},
                                                        {QStringLiteral("RE2INS1"), QStringLiteral("NAO RECEBER APOS 30 DIAS")},
                                                        {QStringLiteral("RE2INS4"), QStringLiteral("TAXA DE COMPENSACAO")}})})
        if (!falha.isEmpty())
            return falha;
    const db::Resultado linhas = db::executa(QStringLiteral("SELECT (SELECT COUNT(*) FROM XOVDCAP WHERE CAPCONVE = ?) * "
                                                            "(SELECT COUNT(*) FROM HEADER WHERE HEACODI IS NOT NULL) * "
                                                            "(SELECT COUNT(*) FROM RESTIP2 WHERE RE2CODI IS NOT NULL) FROM RDB$DATABASE"),
                                             {convenio}, &erro);
    if (!linhas || linhas.valor().toInt() != 1)
        return QStringLiteral("as janelas do Banco do Brasil não gravaram o convênio, o header e o tipo 2: ") + erro;
    return {};
}

namespace {

// The Banco Do Brasil remittance window's runs of the parcel in the unit,
// on the month's 12th, one for each RGM given (empty: the whole parcel), into
// the file the window proposes in the history's folder; what each said and
// wrote kept with the history (RemessaDoBB).
// Each run of the list, one RGM or (empty) the whole parcel, with the
// parcel's month typed; the last one with the month after when
// outroMesNoFim (a clerk who typed the wrong month).
QString rodaARemessa(Historia& h, const QString& ano, int mes, const QString& parcela, const QString& unidade, const QStringList& rgms,
                     const QString& pasta, qint64 livres, bool outroMesNoFim = false)
{
    const Escola e = h.doAno(ano);
    const NaUnidade login(e, unidade, true);
    QString erro;
    for (qsizetype i = 0; i < rgms.size(); ++i) {
        const QString& rgm = rgms.at(i);
        RemessaDoBB x;
        x.unidade = unidade;
        x.ano = ano;
        x.parcela = parcela;
        x.mes = outroMesNoFim && i + 1 == rgms.size() ? ui::doisDigitos(parcela.toInt() % 12 + 1) : parcela;
        x.rgm = rgm;
        x.livres = livres;
        const auto antes = titulosAgora(&erro);
        if (!antes)
            return erro;
        x.antes = *antes;
        const QString nunca = QLatin1String(regraDoGerador(QStringLiteral("BancoDoBrasil"))->nunca);
        for (const MatriculaDoLivro& m : h.escola.livro.matriculasDoAno(unidade, ano))
            if (!m.tipo.isEmpty() && nunca.contains(m.tipo.at(0)))
                x.deFora.insert(m.rgm);
        bank::PedidoBancoDoBrasil p;
        p.hoje = QDate(ano.toInt(), mes, 12);
        // The file the window proposes in the history's folder: the two
        // runs of the month go to "MMYYYY.rem" and the next free name.
        qputenv("MORVALINE_PASTA_REMESSA_BANCO_DO_BRASIL", pasta.toUtf8());
        p.caminho = bank::caminhoProposto(p.hoje);
        qunsetenv("MORVALINE_PASTA_REMESSA_BANCO_DO_BRASIL");
        p.unidade = unidade;
        p.ano = ano;
        p.tipo = QStringLiteral("P");
        p.parcela = x.parcela;
        p.rgm = rgm;
        p.dia = QStringLiteral("10");
        p.mes = x.mes;
        p.taxa = bank::leTaxaDeCompensacao(QStringLiteral("2,80"));
        const bank::ResultadoDaRemessa r = bank::geraRemessaBancoDoBrasil(p);
        if (r.certo) {
            x.arquivo = p.caminho;
            QFile f(p.caminho);
            if (!f.open(QIODevice::ReadOnly))
                return f.errorString();
            for (const QByteArray& l : f.readAll().split('\n'))
                if (!l.trimmed().isEmpty())
                    x.linhas << QString::fromLatin1(l.endsWith('\r') ? l.chopped(1) : l);
        } else {
            x.recusa = r.erro;
        }
        const auto depois = titulosAgora(&erro);
        if (!depois)
            return erro;
        x.depois = *depois;
        h.passos << QStringLiteral("%1/%2: remessa do Banco do Brasil da unidade %3%4%6: %5")
                        .arg(x.parcela, ano, unidade, rgm.isEmpty() ? QString() : QStringLiteral(" (RGM %1)").arg(rgm),
                             r.certo ? QStringLiteral("%1 títulos").arg(r.titulos) : r.erro,
                             x.mes == x.parcela ? QString() : QStringLiteral(", mês %1 digitado").arg(x.mes));
        h.remessasDoBB << x;
    }
    return {};
}

}  // namespace

QString remessaDoBancoDoBrasil(Historia& h, const QString& ano, int mes, const QString& unidadePadrao, const QString& pasta)
{
    const Escola e = h.doAno(ano);
    QString erro;
    if (const QString falha = cadastraOBancoDoBrasil(e, unidadePadrao); !falha.isEmpty())
        return falha;
    // Two accounts of the bank, one of each agreement width, in an order the
    // seed picks; the six-digit one's range ending below the five digits
    // the number holds for it, its counter two numbers short of that end,
    // as an older installation's row holds it.
    const bool seteAntes = h.escola.forma.semente % 2 == 1;
    std::optional<int> seis, sete;
    if (seteAntes)
        sete = contaDoBB(QStringLiteral("00055555"), QStringLiteral("1234567"), &erro);
    seis = contaDoBB(QStringLiteral("00098765"), QStringLiteral("123456"), &erro);
    if (!seteAntes && seis)
        sete = contaDoBB(QStringLiteral("00055555"), QStringLiteral("1234567"), &erro);
    if (!seis || !sete)
        return QStringLiteral("contas do Banco do Brasil: ") + erro;
    h.contaDoBB6 = *seis;
    h.contaDoBB7 = *sete;
    const qint64 livres = 2;
    if (!db::executa(QStringLiteral("UPDATE XOVDCTC SET CTC_INICIONOSSONUM = '1', CTC_FIMNOSSONUM = '90000', CTC_PROXNOSSONUM = ? "
                                    "WHERE CTC_CHAVE = ?"),
                     {QString::number(90000 - livres + 1), *seis}, &erro))
        return erro;
    h.passos << QStringLiteral("%1/%2: convênio, header e tipo 2 do Banco do Brasil; contas de convênio de 7 e 6 dígitos (%3 antes), "
                               "a de 6 com %4 números até o fim da faixa")
                    .arg(ui::doisDigitos(mes), ano, seteAntes ? QStringLiteral("a de 7") : QStringLiteral("a de 6"))
                    .arg(livres);

    // The unit with the most open titles of the parcel; one of its students
    // first, then the whole parcel.
    const auto agora = titulosAgora(&erro);
    if (!agora)
        return erro;
    QMap<QString, QStringList> abertos;
    for (auto t = agora->cbegin(); t != agora->cend(); ++t) {
        const QStringList k = t.key().split(QLatin1Char('/'));
        if (k.value(1) == ano && k.value(3) == QLatin1String("P") && k.value(4) == ui::doisDigitos(mes) && t->aberto)
            abertos[k.value(0)] << k.value(2);
    }
    QString unidade = unidadePadrao;
    for (auto u = abertos.cbegin(); u != abertos.cend(); ++u)
        if (u.value().size() > abertos.value(unidade).size())
            unidade = u.key();
    return rodaARemessa(h, ano, mes, ui::doisDigitos(mes), unidade, {abertos.value(unidade).value(0), QString()}, pasta, livres);
}

QString remessaDoBancoDoBrasilQueEnvia(Historia& h, const QString& ano, int mes, const QString& pasta)
{
    // The latest parcel before the month's whose open titles some unit
    // holds with no number (billed by a run that gives none), in the unit
    // with the most of them.
    QString erro;
    const auto agora = titulosAgora(&erro);
    if (!agora)
        return erro;
    QString parcela, unidade;
    for (int anterior = mes - 1; anterior >= 1 && unidade.isEmpty(); --anterior) {
        parcela = ui::doisDigitos(anterior);
        QMap<QString, int> semNumero;
        for (auto t = agora->cbegin(); t != agora->cend(); ++t) {
            const QStringList k = t.key().split(QLatin1Char('/'));
            if (k.value(1) == ano && k.value(3) == QLatin1String("P") && k.value(4) == parcela && t->aberto && t->nosso.isEmpty())
                ++semNumero[k.value(0)];
        }
        for (auto u = semNumero.cbegin(); u != semNumero.cend(); ++u)
            if (unidade.isEmpty() || u.value() > semNumero.value(unidade))
                unidade = u.key();
    }
    if (unidade.isEmpty()) {
        h.passos << QStringLiteral("%1/%2: nenhuma unidade tem títulos de parcela anterior sem nosso número para a remessa do Banco do Brasil")
                        .arg(ui::doisDigitos(mes), ano);
        return {};
    }
    // The clerk runs it a second time (the first file may not have reached
    // the bank), typing the month after the parcel's: the window proposes
    // the next free name, and the titles the first numbered go again as they
    // stand, due when they were.
    return rodaARemessa(h, ano, mes, parcela, unidade, {QString(), QString()}, pasta, -1, true);
}

namespace {

// The account row's agreement, range and next number.
bool leAConta(int chave, CarneDoBB& x, bool depois, QString* erro)
{
    const db::Resultado r = db::executa(QStringLiteral("SELECT CTC_CODCEDENTE, CTC_INICIONOSSONUM, CTC_FIMNOSSONUM, CTC_PROXNOSSONUM "
                                                       "FROM XOVDCTC WHERE CTC_CHAVE = ?"),
                                        {chave}, erro);
    if (!r || r.linhas.isEmpty())
        return false;
    const auto numero = [&](int i) { return r.linhas.first().value(i).toString().trimmed().toLongLong(); };
    if (depois) {
        x.proximoDepois = numero(3);
    } else {
        x.convenio = r.linhas.first().value(0).toString().trimmed();
        x.inicio = numero(1);
        x.fim = numero(2);
        x.proximo = numero(3);
    }
    return true;
}

}  // namespace

QString carnesNaFaixaDoBB(Historia& h, const QString& ano, int mes, const QString& unidade)
{
    const Escola e = h.doAno(ano);
    // The students of the unit billed this month, marked for the remittance
    // file, whose next parcel is not billed yet, and who still study there
    // (an enrolment of type "T" left the unit: no month after it is his
    // here); those the history does not follow first (the history moves
    // none billed ahead).
    QString erro;
    const db::Resultado r = db::executa(
        QStringLiteral("SELECT H.HISNUMMAT FROM XOVDHIS H WHERE H.HISNUMUNI = ? AND H.HISANOLET = ? AND H.HIS_ARQ_REM = 'S' "
                       "AND COALESCE(H.HISTIPMAT, '') <> 'T' "
                       "AND EXISTS (SELECT 1 FROM XOVDCAR C WHERE C.CARNUMUNI = H.HISNUMUNI AND C.CARANOLET = H.HISANOLET "
                       "AND C.CARNUMMAT = H.HISNUMMAT AND C.CARTIPPAG = 'P' AND C.CARNUMPAR = ?) "
                       "AND NOT EXISTS (SELECT 1 FROM XOVDCAR C WHERE C.CARNUMUNI = H.HISNUMUNI AND C.CARANOLET = H.HISANOLET "
                       "AND C.CARNUMMAT = H.HISNUMMAT AND C.CARTIPPAG = 'P' AND C.CARNUMPAR = ?) ORDER BY H.HISNUMMAT"),
        {unidade, ano, ui::doisDigitos(mes), ui::doisDigitos(mes + 1)}, &erro);
    if (!r)
        return erro;
    QSet<QString> seguidos;
    for (const Aluno& a : std::as_const(h.escola.alunos))
        if (a.tipo == QLatin1String("N"))
            seguidos << a.rgm;
    // A student whose next parcel the ledger bills at nothing (a discount
    // that leaves it under a cent) takes no number: the run names him and
    // writes nothing for him.
    const auto numera = [&](const QString& rgm) {
        const MatriculaDoLivro* m = h.escola.livro.matricula(unidade, ano, rgm);
        const auto t = m ? mensalidadeDaMatricula(h.escola.livro, e, *regraDoGerador(QStringLiteral("LoteGeral")), *m, mes + 1,
                                                  e.forma.diaDasGeracoes)
                         : std::nullopt;
        return t && t->centavos > 0;
    };
    QStringList alunos, deles;
    for (const QSqlRecord& l : r.linhas)
        if (const QString rgm = l.value(0).toString().trimmed(); numera(rgm))
            (seguidos.contains(rgm) ? deles : alunos) << rgm;
    alunos << deles;
    h.alunosDosCarnesDoBB = int(alunos.size());
    if (alunos.isEmpty())
        return {};
    // A student's parcel at a time: each student's next month's, then the
    // month after's of each (a unit of one student bills him ahead).
    const auto vez = [&](int i) { return std::pair{alunos.at(i % alunos.size()), mes + 1 + int(i / alunos.size())}; };
    // The first through the six-digit account (the range's last but one
    // number), the whole next month's parcel through it when the range
    // cannot hold it, the second through the seven-digit account and then
    // through the six-digit one (the range's last number), the third
    // through it (none left).
    struct Rodada {
        int chave;
        QString rgm;
        int parcela;
    };
    const QList<Rodada> rodadas{{h.contaDoBB6, vez(0).first, vez(0).second}, {h.contaDoBB6, QString(), mes + 1},
                                {h.contaDoBB7, vez(1).first, vez(1).second}, {h.contaDoBB6, vez(1).first, vez(1).second},
                                {h.contaDoBB6, vez(2).first, vez(2).second}};
    const NaUnidade login(e, unidade);
    int cobrados = 0;
    for (const Rodada& rodada : rodadas) {
        CarneDoBB x;
        x.unidade = unidade;
        x.ano = ano;
        x.parcela = ui::doisDigitos(rodada.parcela);
        x.rgm = rodada.rgm;
        x.aNumerar = rodada.rgm.isEmpty() ? int(alunos.size()) - cobrados : 1;
        if (!leAConta(rodada.chave, x, false, &erro))
            return QStringLiteral("conta %1 do Banco do Brasil: %2").arg(rodada.chave).arg(erro);
        if (rodada.rgm.isEmpty() && x.aNumerar <= x.fim - x.proximo + 1)
            continue;
        const auto titulos = titulosAgora(&erro);
        if (!titulos)
            return erro;
        x.antes = *titulos;
        billing::PedidoDeCarnes p;
        p.unidade = unidade;
        p.ano = p.anoPrincipal = ano;
        p.tipo = QStringLiteral("P");
        p.tipoDeMatricula = QStringLiteral("G");
        p.rgm = rodada.rgm;
        p.dia = e.forma.diaDasGeracoes;
        p.mes = rodada.parcela;
        p.parcela = x.parcela;
        p.remessa = false;
        p.chaveConta = rodada.chave;
        p.hoje = QDate(ano.toInt(), mes, 13);
        p.usuario = QStringLiteral("ADM");
        const auto existiam = chavesDosTitulos(unidade, ano, x.parcela, p.tipo, &erro);
        if (!existiam)
            return erro;
        // A refusal is what the window shows when the run wrote nothing.
        const OQueAJanelaDisse disse;
        const billing::ResultadoDeCarnes feito = billing::geraCarnes(p, [](const QString&) {});
        billing::mostraOResultado(feito);
        if (!feito.certo || feito.semAlunos)
            x.recusa = disse.texto().trimmed().isEmpty() ? QStringLiteral("(recusada sem mensagem)") : disse.texto();
        else if (!rodada.rgm.isEmpty() && rodada.parcela == mes + 1)
            ++cobrados;
        registraOLoteDoMes(h.escola.livro, e, unidade, rodada.rgm, rodada.parcela, feito.certo && !feito.semAlunos, *existiam,
                           QStringLiteral("carnês do Banco do Brasil da parcela %1 de %2 na unidade %3%4")
                               .arg(x.parcela, ano, unidade,
                                    rodada.rgm.isEmpty() ? QString() : QStringLiteral(" (RGM %1)").arg(rodada.rgm)));
        const auto depois = titulosAgora(&erro);
        if (!depois || !leAConta(rodada.chave, x, true, &erro))
            return erro;
        x.depois = *depois;
        h.passos << QStringLiteral("%1/%2: carnês da parcela %3 na unidade %4%5 pela conta do convênio %6 (próximo %7 de %8 a %9): %10")
                        .arg(ui::doisDigitos(mes), ano, x.parcela, unidade,
                             rodada.rgm.isEmpty() ? QString() : QStringLiteral(" (RGM %1)").arg(rodada.rgm), x.convenio)
                        .arg(x.proximo)
                        .arg(x.inicio)
                        .arg(x.fim)
                        .arg(feito.certo ? QStringLiteral("%1 títulos").arg(feito.titulos) : x.recusa);
        h.carnesDoBB << x;
    }
    return {};
}

QString leRetornoDoBancoDoBrasil(Historia& h, const QString& ano, int mes, const QString& unidade, const QString& pasta)
{
    RetornoLido lido;
    lido.banco = QStringLiteral("001");
    lido.unidade = unidade;
    lido.pagamento = QDate(ano.toInt(), mes, 5);
    QString motivo;
    const auto antes = titulosAgora(&motivo);
    if (!antes)
        return motivo;
    // The key "unit/year/RGM/type/parcel/event": the year's monthly fees of
    // the school's other bank still open, and those settled at the counter.
    const auto linha = [&](const QString& nosso, qint64 centavos, const QString& titulo = QString()) {
        lido.linhas << std::pair{nosso, centavos};
        lido.titulos << titulo;
        return linhaDoRetornoDoBB(nosso, centavos, lido.pagamento);
    };
    QByteArray conteudo = headerDoRetornoDoBB();
    // The history's Banco do Brasil remittances: two of every three slips
    // paid (a slip a run made again sent once more counts once), each at
    // the cents its ledger title bills (the history's own amount where the
    // ledger holds no such title).
    int n = 0;
    QSet<QString> vistos;
    for (const RemessaDoBB& x : std::as_const(h.remessasDoBB))
        for (const BoletoImpresso& b : std::as_const(h.boletos)) {
            if (b.banco != lido.banco || b.arquivo != x.arquivo || x.arquivo.isEmpty() || vistos.contains(b.nosso))
                continue;
            vistos.insert(b.nosso);
            if (n++ % 3 == 2)
                continue;
            const TituloDoLivro* t = h.escola.livro.titulo(b.titulo);
            conteudo += linha(b.nosso, t ? t->centavos : 30000 + 13 * lido.linhas.size(), b.titulo) + "\r\n";
        }
    // The titles the booklet window numbered in the account's range, each
    // paid at the cents its ledger title bills (the history's own amount
    // where the ledger holds no such title).
    for (const CarneDoBB& x : std::as_const(h.carnesDoBB))
        for (auto t = x.depois.cbegin(); t != x.depois.cend(); ++t)
            if (!x.antes.contains(t.key()) && t->banco == lido.banco && !t->nosso.isEmpty()) {
                const TituloDoLivro* doLivro = h.escola.livro.titulo(t.key());
                conteudo += linha(t->nosso, doLivro ? doLivro->centavos : 20000 + 7 * lido.linhas.size(),
                                  doLivro ? t.key() : QString())
                            + "\r\n";
            }
    // A number the bank's own titles hold (an event title the generator
    // numbered under "001" from the unit's counter) is that title's: the
    // return pays it. Another bank's title of such a number is left out.
    QSet<QString> doBanco;
    for (auto t = antes->cbegin(); t != antes->cend(); ++t)
        if (t->banco == lido.banco && !t->nosso.isEmpty())
            doBanco.insert(t->nosso);
    int abertos = 0, baixados = 0;
    for (auto t = antes->cbegin(); t != antes->cend(); ++t) {
        const QStringList k = t.key().split(QLatin1Char('/'));
        if (k.value(1) != ano || k.value(3) != QLatin1String("P") || t->banco == lido.banco || t->nosso.isEmpty()
            || doBanco.contains(t->nosso))
            continue;
        const bool noCaixa = t->estado.contains(QStringLiteral("baixa \"M\""));
        if ((t->aberto && abertos++ < 12) || (noCaixa && baixados++ < 6))
            conteudo += linha(t->nosso, 10000 + (abertos + baixados) * 101) + "\r\n";
    }
    lido.arquivo = pasta + QStringLiteral("/CBR%1%2.RET").arg(ano, ui::doisDigitos(mes));
    if (!(motivo = gravaELeORetornoDoBB(h, ano, conteudo, lido)).isEmpty())
        return motivo;
    h.passos << QStringLiteral("%1/%2: retorno do Banco do Brasil de %3 linhas (títulos de outro banco, em aberto e baixados no caixa) lido na unidade %4")
                    .arg(ui::doisDigitos(mes), ano)
                    .arg(lido.linhas.size())
                    .arg(unidade);
    return {};
}

QString retornoDoOutroConvenioDoBB(Historia& h, const QString& ano, int mes, const QString& unidade, const QString& pasta)
{
    RetornoLido lido;
    lido.banco = QStringLiteral("001");
    lido.unidade = unidade;
    lido.pagamento = QDate(ano.toInt(), mes, 5);
    QByteArray conteudo = headerDoRetornoDoBB();
    for (const SegundaViaDaHistoria& s : std::as_const(h.segundasViasDoBB))
        for (const BoletoImpresso& b : std::as_const(h.boletos))
            if (s.boletos.size() == 1 && b.banco == lido.banco && b.titulo == s.titulo && b.convenio == QLatin1String(kOutroConvenioDoBB)) {
                const TituloDoLivro* t = h.escola.livro.titulo(b.titulo);
                const qint64 centavos = t ? t->centavos : b.centavos;
                conteudo += linhaDoRetornoDoBB(b.nosso, centavos, lido.pagamento) + "\r\n";
                lido.linhas << std::pair{b.nosso, centavos};
                lido.titulos << b.titulo;
            }
    if (lido.linhas.isEmpty())
        return {};
    lido.arquivo = pasta + QStringLiteral("/CBR%1%2-%3.RET").arg(ano, ui::doisDigitos(mes), QLatin1String(kOutroConvenioDoBB));
    if (const QString motivo = gravaELeORetornoDoBB(h, ano, conteudo, lido); !motivo.isEmpty())
        return motivo;
    h.passos << QStringLiteral("%1/%2: retorno do Banco do Brasil do segundo convênio, %3 boleto(s) pago(s) em %4, lido na unidade %5")
                    .arg(ui::doisDigitos(mes), ano)
                    .arg(lido.linhas.size())
                    .arg(lido.pagamento.toString(QStringLiteral("dd/MM/yyyy")), unidade);
    return {};
}

}  // namespace escolas
