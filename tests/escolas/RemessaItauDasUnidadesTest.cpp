/*
 * Runs the portfolio-172 remittance against a seeded school and compares the database before and
 * after each run, in three tests: direct requests per unit, a parcel numbered by another bank
 * followed by a bank return, and the window itself. Each test hands formaDasUnidades() and a
 * lambda to verificaNaForma; the lambda collects discrepancies as text and the test passes when
 * that list is empty. titulos() and estado() turn the stored rows into comparable text, so an
 * expected result is the earlier snapshot with just the sent lines rewritten. Steps inside a test
 * build on one another: titles have to be billed before they can be sent, and a number has to be
 * taken before it can be refused.
 */
#include "Semeadas.h"

#include "app/Sessao.h"
#include "bank/BaixaPorRetorno.h"
#include "bank/RemessaBancoDoBrasil.h"
#include "bank/RemessaItau172.h"
#include "bank/TFrm_REMESSA_itau_Unit.h"
#include "db/Consulta.h"
#include "support/Golden.h"
#include "support/HistoriaDoBB.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVariant>
#include <gtest/gtest.h>

// The Itaú portfolio-172 remittance run in each unit of a school of three:
// it sends and stamps the logged unit's titles, and a nosso número it forms
// (RGM, parcel code, the year's last digit) that another title of the bank
// holds stops the run before anything is written, naming that title.
namespace {

using namespace escolas;

// Three units of one series each; a family with a child in each unit and
// one of two children in unit 03 alone. The batch run bills parcel 04 and
// the generation with remittance parcel 07 in every unit (their titles
// numbered by the Itaú account); nothing paid.
Forma formaDasUnidades()
{
    // The year matters beyond the form: its last digit ends each nosso número the tests expect,
    // and the refusal texts spell out "ano 2028". Changing it means changing the "068" suffixes,
    // the literal due dates and the golden file too.
    Forma f = formaDeTresUnidades(3, 2028);
    // Parcels 04 and 07 are taken by these two runs, so the tests bill others for themselves: 05
    // through the Banco do Brasil generator, 08 and 09 one by one. The first test asks for "04"
    // literally and depends on this entry.
    f.parcelas.insert(QStringLiteral("LoteGeral"), 4);
    f.parcelas.insert(QStringLiteral("GeracaoERemessa"), 7);
    // The index picks the unit, counted from zero, so 2 means unit 03. With the second family
    // below, unit 03 ends up with three students, the count the tests expect in its remittance and
    // in the return.
    f.familias << Familia{{filhoDaPrimeiraSerie(0, QStringLiteral("ANA DA ASSUNÇÃO")),
                           filhoDaPrimeiraSerie(1, QStringLiteral("BIA DA ASSUNÇÃO")),
                           filhoDaPrimeiraSerie(2, QStringLiteral("CAIO DA ASSUNÇÃO"))},
                          {}};
    f.familias << Familia{{filhoDaPrimeiraSerie(2, QStringLiteral("DIRCEU D'ÁVILA")),
                           filhoDaPrimeiraSerie(2, QStringLiteral("EVA D'ÁVILA"))}, {}};
    return f;
}

// Builds a request that differs between calls just in unit, parcel and folder. Month and date stay
// fixed on purpose: month 06 of 2028 gives the suffix "068", so RGM 12345 gets 12345068 whatever
// the parcel, and two parcels of one student collide. The fixed date makes the file path the same
// for each run into one folder. Titles sent this way are expected to fall due on 2028-06-10, not
// on the day "05" given here.
bank::PedidoItau pedido(const Escola& e, const QString& unidade, const QString& parcela, const QString& pasta)
{
    bank::PedidoItau p;
    p.pasta = pasta;
    p.chaveDaConta = e.chaveDaConta;
    p.unidade = unidade;
    p.ano = e.ano;
    p.tipo = QStringLiteral("P");
    p.parcela = parcela;
    p.dia = QStringLiteral("05");
    p.mes = QStringLiteral("06");
    p.escola = {QStringLiteral("0057"), QStringLiteral("12345"), QStringLiteral("012345678000195")};
    p.hoje = QDate(2028, 2, 15);
    return p;
}

// Parcel `parcela` of every student of the unit, billed one by one: titles
// no slip or file numbered yet.
QString faturaUmAUm(const Escola& e, const QString& unidade, int parcela, const QString& pasta)
{
    // An empty string means the billing worked; otherwise the text is a ready finding that callers
    // append before they return. The due day comes from the form, the same one its other
    // generations use.
    const Rodada r = gerador("Individual")->roda(e, unidade, parcela, e.forma.diaDasGeracoes, pasta);
    return r.falha.isEmpty() ? QString() : QStringLiteral("a geração individual da parcela %1 em %2 falhou: %3").arg(parcela).arg(unidade, r.falha);
}

// Each title of the year's monthly fees: unit, RGM, parcel, nosso número
// and due date, one line each.
QStringList titulos(const QString& ano)
{
    // Type 'P' alone is read, and the first test relies on that: the title its trigger inserts is
    // of type 'T' and so stays out of this list. The fixed order lets two snapshots be compared
    // line by line.
    QStringList linhas;
    const db::Resultado r = db::executa(QStringLiteral("SELECT CARNUMUNI, CARNUMMAT, CARNUMPAR, TRIM(CARNOSSO), CARDATVEN FROM XOVDCAR "
                                                       "WHERE CARANOLET = ? AND CARTIPPAG = 'P' ORDER BY 1, 2, 3"),
                                        {ano});
    // The fields are joined by single spaces and the first test splits them again by position. A
    // title without a number leaves an empty fourth field, two spaces in a row, so unit, RGM and
    // parcel keep their places at 0, 1 and 2.
    for (const QSqlRecord& l : r.linhas)
        linhas << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(l.value(0).toString(), l.value(1).toString(), l.value(2).toString(), l.value(3).toString(),
                           l.value(4).toDate().toString(Qt::ISODate));
    return linhas;
}

// Snapshot taken before and after a refused run: the fee titles plus the unit and sequence pairs
// of XOVDPAR for the year and the DATGRA values of XOVDHEAD. A run that left the titles alone but
// still changed one of those columns would show up here. RDB$DATABASE serves as Firebird's one-row
// table, so the two lists come back as a single value.
QString estado(const QString& ano)
{
    const db::Resultado r = db::executa(
        QStringLiteral("SELECT (SELECT LIST(PARNUMUNI || ':' || PARNUMSEQ) FROM XOVDPAR WHERE PARDATLET = ?) || ' ' || "
                       "(SELECT LIST(DATGRA) FROM XOVDHEAD) FROM RDB$DATABASE"),
        {ano});
    return titulos(ano).join(QLatin1Char('\n')) + QLatin1Char('\n') + r.valor().toString();
}

// The stages share one database and their order counts: the batch's parcel is refused, unit 03
// sends parcel 08, its parcel 09 then meets those numbers, and last unit 01 meets a concurrent
// writer. A failure that leaves later stages without their data returns at once; other mismatches
// are collected and the test goes on.
TEST(RemessaItauDasUnidades, CadaUnidadeEnviaOsSeusTitulosEUmNumeroDeOutroTituloNaoGravaNada)
{
    const QStringList achados = verificaNaForma(formaDasUnidades(), [](const Escola& e, const QString& pasta) {
        QStringList achados;
        const auto alunosDe = [&](const QString& unidade) {
            QStringList rgms;
            for (const Aluno& a : e.daUnidade(unidade))
                rgms << a.rgm;
            return rgms;
        };

        // Parcel 04 was numbered and sent by the batch run through the Itaú
        // account's wallet 109: those slips are not the portfolio-172 run's,
        // which leaves them as they stand and names each one.
        {
            // Taken before parcels 08 and 09 are billed, since those new titles would themselves
            // change the snapshot.
            const QString antesDoLote = estado(e.ano);
            const bank::PedidoItau doLote = pedido(e, QStringLiteral("03"), QStringLiteral("04"), pasta);
            const bank::ResultadoDaRemessa r = bank::geraRemessaItau172(doLote);
            if (r.certo)
                achados << QStringLiteral("a remessa do Itaú renumerou %1 títulos que o lote enviou").arg(r.titulos);
            // The expected text stops right after "nosso número " because the batch chose that
            // number and the test does not work it out. Each of the unit's students must be named,
            // not just the first one found.
            for (const QString& rgm : alunosDe(QStringLiteral("03")))
                if (!r.erro.contains(QStringLiteral("RGM %1, tipo P, parcela 04: já tem o nosso número ").arg(rgm)))
                    achados << QStringLiteral("a recusa não nomeia o título do lote do RGM %1: %2").arg(rgm, r.erro);
            if (estado(e.ano) != antesDoLote)
                achados << QStringLiteral("a remessa recusada mudou os títulos do lote:\n%1\nantes:\n%2").arg(estado(e.ano), antesDoLote);
            if (QFile::exists(bank::arquivoItau(doLote.pasta, doLote.hoje)))
                achados << QStringLiteral("a remessa recusada deixou o arquivo");
        }
        // Parcel 08 is billed in all three units so that a run reaching past its own unit would
        // have titles to change. Unit 01's is also needed by the last stage, and parcel 09 exists
        // in unit 03 alone to provoke the clash.
        for (const auto& [unidade, parcela] : {std::pair{"01", 8}, std::pair{"02", 8}, std::pair{"03", 8}, std::pair{"03", 9}})
            if (const QString falha = faturaUmAUm(e, QString::fromLatin1(unidade), parcela, pasta); !falha.isEmpty())
                return achados << falha;

        // Unit 03 sends its three students' parcel 08, and only theirs.
        const QStringList antes = titulos(e.ano);
        const bank::PedidoItau p03 = pedido(e, QStringLiteral("03"), QStringLiteral("08"), pasta);
        const bank::ResultadoDaRemessa r03 = bank::geraRemessaItau172(p03);
        if (!r03.certo)
            return achados << QStringLiteral("a remessa da unidade 03 falhou: ") + r03.erro;
        if (r03.titulos != 3)
            achados << QStringLiteral("a remessa da unidade 03 enviou %1 títulos, esperados 3").arg(r03.titulos);
        // This object's file name is reused by the later existence checks, which works because the
        // folder and the request date are the same for each run in this test.
        QFile arquivo(bank::arquivoItau(p03.pasta, p03.hoje));
        if (!arquivo.open(QIODevice::ReadOnly))
            return achados << QStringLiteral("o arquivo da unidade 03 não foi escrito");
        comparaComGolden(arquivo.readAll(), QStringLiteral(MORVALINE_GOLDEN_BANCO "/itau172_unidade03.rem"));
        arquivo.close();
        // Starts from the list read before the run and rewrites the lines of unit 03, parcel 08,
        // alone. With RGM 12345, such a line becomes "03 12345 08 12345068 2028-06-10". Each other
        // line must match as it was, so a title touched in another unit or parcel shows as a
        // difference.
        QStringList esperado = antes;
        for (QString& linha : esperado) {
            const QStringList c = linha.split(QLatin1Char(' '));
            if (c.at(0) == QLatin1String("03") && c.at(2) == QLatin1String("08"))
                linha = QStringLiteral("03 ") + c.at(1) + QStringLiteral(" 08 ") + c.at(1) + QStringLiteral("068 2028-06-10");
        }
        if (titulos(e.ano) != esperado)
            achados << QStringLiteral("títulos depois da remessa da unidade 03:\n%1\nesperados:\n%2")
                           .arg(titulos(e.ano).join(QLatin1Char('\n')), esperado.join(QLatin1Char('\n')));
        // Ties the literal 3 above to the seeded data: the run sent the whole unit, not three out
        // of more.
        if (alunosDe(QStringLiteral("03")).size() != 3)
            achados << QStringLiteral("a unidade 03 tem %1 alunos").arg(alunosDe(QStringLiteral("03")).size());

        // Parcel 09 of unit 03 in the same month would take the same
        // numbers, which parcel 08's titles hold: refused, nothing written.
        const QString antesDaRecusa = estado(e.ano);
        // The accepted run left its file at this same path. Unless it is removed, the check that a
        // refused run writes no file would find the old one.
        QFile::remove(arquivo.fileName());
        const bank::ResultadoDaRemessa recusada = bank::geraRemessaItau172(pedido(e, QStringLiteral("03"), QStringLiteral("09"), pasta));
        // One student is enough, as the test does not fix which clash the run reports. Both halves
        // must concern the same RGM: the number with bank 341, and the holder given as unit 03,
        // year 2028, type P, parcel 08.
        bool nomeia = false;  // the number of one of them and the title holding it
        for (const QString& rgm : alunosDe(QStringLiteral("03")))
            nomeia |= recusada.erro.contains(QStringLiteral("O nosso número ") + rgm + QStringLiteral("068 do banco 341 já é de outro título"))
                      && recusada.erro.contains(rgm + QStringLiteral("068 - unidade 03, ano 2028, RGM ") + rgm
                                                + QStringLiteral(", tipo P, parcela 08"));
        // Besides naming the title, the message must say that nothing was written and must not
        // show UX_XOVDCAR, the key's own name in the database.
        if (recusada.certo)
            achados << QStringLiteral("a remessa da parcela 09 na unidade 03 foi gravada com os números da parcela 08");
        else if (!nomeia || !recusada.erro.contains(QStringLiteral("Nada foi gravado")) || recusada.erro.contains(QStringLiteral("UX_XOVDCAR")))
            achados << QStringLiteral("a recusa da parcela 09 diz: ") + recusada.erro;
        if (QFile::exists(arquivo.fileName()))
            achados << QStringLiteral("a remessa recusada deixou o arquivo");
        if (estado(e.ano) != antesDaRecusa)
            achados << QStringLiteral("a remessa recusada mudou os dados:\n%1\nantes:\n%2").arg(estado(e.ano), antesDaRecusa);

        // Another workstation gives a title of its own unit 01's first
        // number while the run writes it: the key refuses the write, told in
        // the program's words (the run cannot see the other's title yet),
        // and nothing is kept.
        const QString rgm01 = alunosDe(QStringLiteral("01")).value(0);
        // The trigger plays the other workstation. On the first change of a number it inserts a
        // title with that number in an autonomous transaction, which commits on its own, so the
        // run's own update then hits the unique key. The USER_SESSION variable limits this to once
        // per connection. The inserted title survives the run's rollback; being of type 'T', it is
        // not read by estado(), so the before and after comparison still holds.
        db::executa(QStringLiteral(
            "CREATE TRIGGER OUTRA_ESTACAO_NOSSO FOR XOVDCAR BEFORE UPDATE AS BEGIN "
            "IF (NEW.CARNOSSO IS DISTINCT FROM OLD.CARNOSSO AND RDB$GET_CONTEXT('USER_SESSION', 'OUTRA_ESTACAO') IS NULL) THEN BEGIN "
            "RDB$SET_CONTEXT('USER_SESSION', 'OUTRA_ESTACAO', '1'); "
            "IN AUTONOMOUS TRANSACTION DO INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARNUMBAN, "
            "CARNOSSO, CARDIGITO) VALUES ('02', OLD.CARANOLET, '99999', 'T', '01', NEW.CARNUMBAN, NEW.CARNOSSO, '0'); END END"));
        const QString antesDaOutra = estado(e.ano);
        const bank::ResultadoDaRemessa outra = bank::geraRemessaItau172(pedido(e, QStringLiteral("01"), QStringLiteral("08"), pasta));
        // This wording differs from the parcel 09 refusal: the holder is described as just written
        // by another workstation instead of being named by unit and parcel, because the run learns
        // of it from the failed write and not from a lookup.
        if (outra.certo)
            achados << QStringLiteral("a remessa da unidade 01 foi gravada sobre o número de outra estação");
        else if (!outra.erro.contains(QStringLiteral("O nosso número ") + rgm01
                                      + QStringLiteral("068 do banco 341 já é de outro título em aberto (gravado agora por outra "
                                                       "estação de trabalho); o título do RGM ")
                                      + rgm01 + QStringLiteral(", parcela 08 não pode recebê-lo. Nada foi gravado.\nO nosso número "
                                                               "desta remessa é o RGM"))
                 || outra.erro.contains(QStringLiteral("UX_XOVDCAR")))
            achados << QStringLiteral("a recusa da unidade 01 diz: ") + outra.erro;
        if (QFile::exists(arquivo.fileName()))
            achados << QStringLiteral("a remessa recusada da unidade 01 deixou o arquivo");
        if (estado(e.ano) != antesDaOutra)
            achados << QStringLiteral("a remessa recusada da unidade 01 mudou os dados:\n%1\nantes:\n%2").arg(estado(e.ano), antesDaOutra);
        return achados;
    });
    EXPECT_TRUE(achados.isEmpty()) << achados.join(QLatin1Char('\n')).toStdString();
}

// A title another bank's run numbered (the Banco do Brasil edition's parcel
// 05 in unit 03, sent in that bank's remittance) keeps its bank and number: the portfolio-172 run of that
// parcel refuses it, naming each title, and changes nothing. The run's own
// titles (parcel 08, billed one by one, with no number yet) it sends, and the Itaú
// return of that file, read in unit 01, settles each title the file sent
// and changes no other.
TEST(RemessaItauDasUnidades, UmTituloDeOutroBancoFicaComoEstaEORetornoDoItauBaixaOsSeus)
{
    // The refusal of parcel 05 is checked before parcel 08 is billed, because the new titles would
    // alter estado(). The return is then built from the remittance file itself, so it carries
    // exactly the numbers and amounts that were sent.
    const QStringList achados = verificaNaForma(formaDasUnidades(), [](const Escola& e, const QString& pasta) {
        QStringList achados;
        const Rodada bb = gerador("BancoDoBrasil")->roda(e, QStringLiteral("03"), 5, 10, pasta);
        if (!bb.falha.isEmpty())
            return achados << QStringLiteral("a geração do Banco do Brasil falhou: ") + bb.falha;
        // The edition bills the parcel; its remittance numbers it with bank 001.
        {
            if (const QString falha = cadastraOBancoDoBrasil(e, QStringLiteral("03")); !falha.isEmpty())
                return achados << falha;
            // Lives to the end of this block, so unit 03's login is over before the Itaú requests
            // below, which carry their unit in the request.
            const NaUnidade login(e, QStringLiteral("03"));
            bank::PedidoBancoDoBrasil b;
            b.caminho = pasta + QStringLiteral("/bb-03-05.rem");
            b.unidade = QStringLiteral("03");
            b.ano = e.ano;
            b.tipo = QStringLiteral("P");
            b.parcela = b.mes = QStringLiteral("05");
            b.dia = QStringLiteral("10");
            b.hoje = QDate(2028, 2, 14);
            const bank::ResultadoDaRemessa r = bank::geraRemessaBancoDoBrasil(b);
            if (!r.certo || r.titulos != 3)
                return achados << QStringLiteral("a remessa do Banco do Brasil enviou %1 títulos: %2").arg(r.titulos).arg(r.erro);
        }
        // Queries the table again at each call, so the same call gives the state before and after
        // a run. Callers read the columns by position: 0 RGM, 1 bank, 2 number, 3 payment date, 4
        // amount paid, 5 due date; a change to the SELECT must keep that order.
        const auto daParcela = [&](const QString& parcela) {
            return db::executa(QStringLiteral("SELECT CARNUMMAT, TRIM(CARNUMBAN), TRIM(CARNOSSO), CARDATPAG, CARVALPAG, CARDATVEN "
                                              "FROM XOVDCAR WHERE CARNUMUNI = '03' AND CARANOLET = ? AND CARTIPPAG = 'P' "
                                              "AND CARNUMPAR = ? ORDER BY 1"),
                               {e.ano, parcela})
                .linhas;
        };
        const auto texto = [](const QList<QSqlRecord>& linhas) {
            QStringList t;
            for (const QSqlRecord& l : linhas)
                t << QStringLiteral("%1 %2/%3 %4 %5").arg(l.value(0).toString(), l.value(1).toString(), l.value(2).toString(),
                                                          l.value(4).toString(), l.value(5).toString());
            return t.join(QLatin1Char('\n'));
        };
        // Kept besides estado() because it holds the bank code and the amount paid, which that
        // snapshot lacks. A run that changed just the bank of a title would be caught here.
        const QString doBB = texto(daParcela(QStringLiteral("05")));
        const QString antesDaRecusa = estado(e.ano);
        const bank::PedidoItau p05 = pedido(e, QStringLiteral("03"), QStringLiteral("05"), pasta);
        const bank::ResultadoDaRemessa recusada = bank::geraRemessaItau172(p05);
        if (recusada.certo)
            achados << QStringLiteral("a remessa do Itaú enviou %1 títulos do Banco do Brasil").arg(recusada.titulos);
        for (const QSqlRecord& t : daParcela(QStringLiteral("05")))
            if (t.value(1).toString() != QLatin1String("001")
                || !recusada.erro.contains(QStringLiteral("RGM %1, tipo P, parcela 05: já tem o nosso número %2 do banco 001")
                                               .arg(t.value(0).toString(), t.value(2).toString())))
                achados << QStringLiteral("a recusa não nomeia o título do RGM %1 (%2/%3): %4")
                               .arg(t.value(0).toString(), t.value(1).toString(), t.value(2).toString(), recusada.erro);
        if (texto(daParcela(QStringLiteral("05"))) != doBB || estado(e.ano) != antesDaRecusa)
            achados << QStringLiteral("a remessa recusada mudou os títulos do Banco do Brasil:\n%1\nantes:\n%2")
                           .arg(texto(daParcela(QStringLiteral("05"))), doBB);
        if (QFile::exists(bank::arquivoItau(p05.pasta, p05.hoje)))
            achados << QStringLiteral("a remessa recusada deixou o arquivo");

        if (const QString falha = faturaUmAUm(e, QStringLiteral("03"), 8, pasta); !falha.isEmpty())
            return achados << falha;
        const bank::PedidoItau p = pedido(e, QStringLiteral("03"), QStringLiteral("08"), pasta);
        const bank::ResultadoDaRemessa r = bank::geraRemessaItau172(p);
        if (!r.certo || r.titulos != 3)
            return achados << QStringLiteral("a remessa da unidade 03 enviou %1 títulos: %2").arg(r.titulos).arg(r.erro);
        // A function and not a stored list: it is read once after the remittance for the bank code
        // and again after the return for the payment date.
        const auto enviados = [&] { return daParcela(QStringLiteral("08")); };
        for (const QSqlRecord& t : enviados())
            if (t.value(1).toString() != QLatin1String("341"))
                achados << QStringLiteral("o título do RGM %1, numerado %2 pela remessa do Itaú, ficou no banco \"%3\"")
                               .arg(t.value(0).toString(), t.value(2).toString(), t.value(1).toString());

        // The bank's return: each "61" record of the file paid at its amount.
        QFile remessa(bank::arquivoItau(p.pasta, p.hoje));
        if (!remessa.open(QIODevice::ReadOnly))
            return achados << QStringLiteral("o arquivo da unidade 03 não foi escrito");
        // Builds one 400-character record from fields given by their 1-based column, hence the
        // minus one. Each field overwrites as many blanks as it has characters, so the length
        // holds as long as no field runs past column 400; the six-digit sequence at 395 ends
        // exactly there.
        const auto linha = [](const QList<std::pair<int, QString>>& campos) {
            QString l(400, QLatin1Char(' '));
            for (const auto& [coluna, texto] : campos)
                l.replace(coluna - 1, texto.size(), texto);
            return l.toLatin1() + "\r\n";
        };
        QByteArray retorno = linha({{1, QStringLiteral("02RETORNO01COBRANCA")}, {77, QStringLiteral("341")}, {395, QStringLiteral("000001")}});
        // The header above is record 000001 and the counter is raised before each use, so three
        // paid titles take 000002 to 000004 and the closing record 000005.
        int sequencia = 1;
        // Offsets into the sent record are 0-based: mid(17, 8) takes the eight-digit nosso número,
        // mid(31, 13) the amount. The date "200628" is 20 June 2028 as day, month, year, the
        // payment date checked after the return is processed. The carriage return that split
        // leaves at a line's end does no harm, as the fields are cut by position.
        for (const QByteArray& l : remessa.readAll().split('\n'))
            if (l.startsWith("61"))
                retorno += linha({{1, QStringLiteral("1")},
                                  // the account the slip was sent under: agency, "00", account
                                  {18, p.escola.agencia + QStringLiteral("00") + p.escola.conta},
                                  {86, QString::fromLatin1(l.mid(17, 8))},
                                  {109, QStringLiteral("06")},
                                  {111, QStringLiteral("200628")},
                                  {254, QString::fromLatin1(l.mid(31, 13))},
                                  {267, QString(13, QLatin1Char('0'))},
                                  {395, QStringLiteral("%1").arg(++sequencia, 6, 10, QLatin1Char('0'))}});
        retorno += linha({{1, QStringLiteral("9201341")}, {395, QStringLiteral("%1").arg(++sequencia, 6, 10, QLatin1Char('0'))}});
        // Lists the payment date and amount of each title except those in the file, across all
        // years and types. COALESCE is needed because joining a NULL makes the whole text NULL and
        // LIST skips NULLs: without it unpaid titles would drop out, and the comparison would not
        // tell which of them changed.
        const auto outros = [&] {
            return db::executa(QStringLiteral("SELECT LIST(T, '\n') FROM (SELECT CARNUMUNI || CARNUMMAT || CARTIPPAG || CARNUMPAR "
                                              "|| ' ' || COALESCE(CAST(CARDATPAG AS VARCHAR(10)), '-') || ' ' || "
                                              "COALESCE(CAST(CARVALPAG AS VARCHAR(30)), '-') AS T FROM XOVDCAR "
                                              "WHERE NOT (CARNUMUNI = '03' AND CARTIPPAG = 'P' AND CARNUMPAR = '08') "
                                              "ORDER BY CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE)"))
                .valor()
                .toString();
        };
        const QString antes = outros();
        // The return is read under unit 01 although its titles belong to unit 03, so settling them
        // shows that the login's unit does not limit which titles a return can reach. This login
        // lasts until the lambda returns.
        const NaUnidade login(e, QStringLiteral("01"));
        ContextoDaSessao contexto;
        contexto.unidadeDoCaption = contexto.unidadeAtual = QStringLiteral("01");
        contexto.ano = e.ano;
        contexto.tipoEscola = e.forma.edicao;
        const bank::ResultadoDoArquivo lido =
            bank::processaRetorno(retorno, QStringLiteral("MEN0001.RET"), cnab::BancoDoRetorno::Itau, contexto);
        if (!lido.gravado)
            return achados << QStringLiteral("o retorno não foi gravado: ") + lido.erro;
        // Both counts matter: three settled, and no payment left without a title, which is where a
        // wrongly cut number would land.
        if (lido.baixados != 3 || lido.desconhecidos != 0)
            achados << QStringLiteral("o retorno baixou %1 títulos e deixou %2 pagamentos desconhecidos")
                           .arg(lido.baixados)
                           .arg(lido.desconhecidos);
        for (const QSqlRecord& t : enviados())
            if (t.value(3).toDate() != QDate(2028, 6, 20))
                achados << QStringLiteral("o título do RGM %1, pago pelo retorno, ficou com a data de pagamento %2")
                               .arg(t.value(0).toString(), t.value(3).toString());
        if (outros() != antes)
            achados << QStringLiteral("o retorno mudou outros títulos:\n%1\nantes:\n%2").arg(outros(), antes);
        return achados;
    });
    EXPECT_TRUE(achados.isEmpty()) << achados.join(QLatin1Char('\n')).toStdString();
}

// The window, in unit 02's login, sends unit 02's title and no other
// unit's.
TEST(RemessaItauDasUnidades, AJanelaEnviaOsTitulosDaUnidadeDoLogin)
{
    // Sets the account data in the environment, with the same three values pedido() uses, and
    // undoes it in the destructor, so the cleanup also happens when the test leaves early.
    const struct Ambiente {
        Ambiente()
        {
            qputenv("MORVALINE_ITAU_AGENCIA", "0057");
            qputenv("MORVALINE_ITAU_CONTA", "12345");
            qputenv("MORVALINE_ITAU_CNPJ", "012345678000195");
        }
        ~Ambiente()
        {
            for (const char* v : {"MORVALINE_ITAU_AGENCIA", "MORVALINE_ITAU_CONTA", "MORVALINE_ITAU_CNPJ"})
                qunsetenv(v);
            // The test changes the unit in the shared session; resetting it keeps that unit from
            // carrying over into later tests in the same process.
            sessao() = Sessao{};
        }
    } ambiente;
    // Declared outside the lambda because the messages are examined after verificaNaForma has
    // returned.
    QStringList mensagens;
    const QStringList achados = verificaNaForma(
        formaDasUnidades(),
        [](const Escola& e, const QString& pasta) {
            QStringList achados;
            for (const char* unidade : {"01", "02", "03"})
                if (const QString falha = faturaUmAUm(e, QString::fromLatin1(unidade), 8, pasta); !falha.isEmpty())
                    return achados << falha;
            // Read after all three units are billed, so it already holds the unnumbered parcel 08
            // titles. Just unit 02's line is rewritten; the other two must come out of the run
            // unchanged.
            QStringList esperado = titulos(e.ano);
            const QString rgm02 = e.daUnidade(QStringLiteral("02")).value(0).rgm;
            for (QString& linha : esperado)
                if (linha.startsWith(QStringLiteral("02 ") + rgm02 + QStringLiteral(" 08 ")))
                    linha = QStringLiteral("02 ") + rgm02 + QStringLiteral(" 08 ") + rgm02 + QStringLiteral("068 2028-06-10");
            // Set before the window is constructed, so the window finds unit 02 in the session
            // from the start. No field filled in below names a unit.
            sessao().UnidadeAtual = QStringLiteral("02");
            TFrm_REMESSA_itau_Unit janela;
            // The same date pedido() uses, in place of the real one, so the result does not depend
            // on the day the test runs.
            janela.defineHoje(QDate(2028, 2, 15));
            janela.show();
            // The widgets are looked up by object name, and findChild gives null for a name that
            // does not exist, so renaming a field or the button in the window means changing it
            // here as well. The folder is typed with its final slash, unlike the one pedido()
            // takes.
            janela.findChild<QLineEdit*>(QStringLiteral("ed_PATH_ORIGEM"))->setText(pasta + QStringLiteral("/"));
            janela.findChild<QLineEdit*>(QStringLiteral("EdAnoLetivo"))->setText(e.ano);
            janela.findChild<QLineEdit*>(QStringLiteral("Ed_CARNUMPAR"))->setText(QStringLiteral("08"));
            janela.findChild<QComboBox*>(QStringLiteral("mkMes"))->setCurrentText(QStringLiteral("06"));
            QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("sbGERARCARNE")), Qt::LeftButton);
            // The titles are read right after the click, so the run has to be complete by the time
            // mouseClick returns.
            if (titulos(e.ano) != esperado)
                achados << QStringLiteral("títulos depois da remessa da unidade 02:\n%1\nesperados:\n%2")
                               .arg(titulos(e.ano).join(QLatin1Char('\n')), esperado.join(QLatin1Char('\n')));
            return achados;
        },
        &mensagens);
    EXPECT_TRUE(achados.isEmpty()) << achados.join(QLatin1Char('\n')).toStdString();
    // The empty check comes first because last() may not be called on an empty list. The last
    // message is the one compared, so earlier ones do not fail the test, but one shown after the
    // completion notice would.
    EXPECT_TRUE(!mensagens.isEmpty() && mensagens.last() == QStringLiteral("PROCESSO CONCLUÍDO!"))
        << mensagens.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
