#include "Semeadas.h"
#include "Totais.h"
#include "support/HistoriaDosGeradores.h"

#include "db/Banco.h"
#include "platform/ui/Formatos.h"

#include <algorithm>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

// The invariants over a school's history (HistoriaSemeada.h): each seed's
// school lived through three school years, with children moving between
// units, a year turn and children leaving. Each is worked out from what
// the history did (where each child studied, month by month) and the
// database's titles, never by the program's own rules.
namespace {

using namespace escolas;

QString naUnidade(const QString& unidade, const QString& rgm) { return QStringLiteral("unidade %1, RGM %2").arg(unidade, rgm); }

QString texto(const MesEstudado& m)
{
    return naUnidade(m.unidade, m.rgm) + (m.emDuas() ? QStringLiteral(" ou ") + naUnidade(m.tambemUnidade, m.tambemRgm) : QString());
}

// 1. A child is billed once for each month he studied, in the unit where he
// studied that month (in either, a month he held records in two), and
// never twice across units; for a month he did
// not study, nowhere. A monthly fee's month is the calendar month it falls
// due in (its plan row's date, when the history saved one), whatever its
// parcel's number: a school year of 13 parcels begins in the December
// before it, one planned from August ends in July of the year after (a
// year from August to July set to 13 parcels bills its parcel 13 beside
// the twelve months: it is no month's fee). A
// month the family booklets billed in his unit is billed by his family's
// title there, under the RGM of one of its children.
QStringList cadaMesCobradoUmaVez(const Historia& h, const QString&)
{
    QStringList achados;
    // The family of every RGM the history gave.
    QMap<QString, QString> familia;
    for (const Aluno& a : h.escola.alunos)
        familia.insert(a.rgm, a.familia);
    for (const Percurso& c : h.criancas)
        for (const QString& rgm : c.rgms)
            familia.insert(rgm, familia.value(c.rgms.first()));
    // A child the closing of a unit moved under a new RGM (followed or not)
    // keeps his family.
    for (const MudadoNoFechamento& m : h.fechamento.mudados)
        if (!familia.value(m.rgm).isEmpty())
            familia.insert(m.rgmNovo, familia.value(m.rgm));
    // A child whose year was billed "Anual" when he arrived in a unit
    // holds his own titles there: none of them is his family's.
    QSet<QString> anuais;  // "year|unit|RGM"
    for (const Execucao& x : h.execucoes)
        if (!x.rgm.isEmpty())
            anuais << x.ano + QLatin1Char('|') + x.unidade + QLatin1Char('|') + x.rgm;
    // The months each RGM studied, for the month a sibling's parcel bills.
    QHash<QString, const Percurso*> percursoDe;
    for (const Percurso& c : h.criancas)
        for (const QString& rgm : c.rgms)
            percursoDe.insert(rgm, &c);
    // The RGMs of the family's fee titles of the parcel the family booklets
    // billed for the month (a sibling's 13th parcel due that December is his
    // own title). The family's title falls due as the child who holds it:
    // in the month that parcel bills for him (a plan from August dates it in
    // the year after; the parcel's own month for a child with no plan).
    QSqlQuery f(db::ibdb());
    f.prepare(QStringLiteral("SELECT CARNUMMAT, CARDATVEN FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = 'P' "
                             "AND CARNUMPAR = ?"));
    const auto mesDaParcelaPara = [&](const QString& dono, const MesEstudado& m) {
        if (const Percurso* c = percursoDe.value(dono))
            for (const MesEstudado& dele : c->meses)
                if (dele.ano == m.ano && dele.parcelaQueCobra() == m.parcelaQueCobra()
                    && (dele.unidade == m.unidade || dele.tambemUnidade == m.unidade))
                    return QDate(dele.anoCivil(), dele.mes, 1);
        // A child the history did not follow studies the parcel's month on
        // his own calendar (his plan rows of a year billed from August).
        return h.escola.livro.mesDoAluno(m.unidade, m.ano, dono, m.parcelaQueCobra().toInt());
    };
    const auto daFamilia = [&](const MesEstudado& m, const QString& rgm, QString* erro) {
        QStringList rgms;
        for (const QVariant& v : {QVariant(m.unidade), QVariant(m.ano), QVariant(m.parcelaQueCobra())})
            f.addBindValue(v);
        if (!f.exec()) {
            *erro = f.lastError().text();
            return rgms;
        }
        while (f.next()) {
            const QString dono = f.value(0).toString().trimmed();
            const QDate vence = f.value(1).toDate();
            const QDate mes = mesDaParcelaPara(dono, m);
            // A sibling's title the ledger bills as his own (his month billed
            // apart after the family's title was deleted) is not the family's.
            const TituloDoLivro* doLivro =
                h.escola.livro.titulo(chaveDoTitulo(m.unidade, m.ano, dono, QStringLiteral("P"), m.parcelaQueCobra()));
            if (dono != rgm && !familia.value(rgm).isEmpty() && familia.value(dono) == familia.value(rgm)
                && !anuais.contains(m.ano + QLatin1Char('|') + m.unidade + QLatin1Char('|') + dono)
                && vence.year() == mes.year() && vence.month() == mes.month() && (!doLivro || doLivro->filhos.contains(rgm)))
                rgms << dono;
        }
        return rgms;
    };
    QSet<QString> trezeDeAgosto;  // "unit/year/RGM"
    for (const TrezeDeAgosto& t : h.trezeDeAgosto)
        trezeDeAgosto << Momento::chave(t.unidade, t.ano, t.rgm);
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT CARNUMUNI, CARNUMMAT, CARNUMPAR, CARDATVEN FROM XOVDCAR WHERE CARANOLET = ? AND CARTIPPAG = 'P' "
                             "AND CARNUMMAT = ?"));
    const auto quando = [](int mes, int ano) { return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano); };
    for (const Percurso& c : h.criancas) {
        const QString quem = QStringLiteral("%1 (RGM %2%3)")
                                 .arg(c.nome.left(24), c.rgms.join(QStringLiteral(", ")),
                                      c.como.isEmpty() ? QString() : QStringLiteral("; ") + c.como);
        for (const QString& ano : h.anos) {
            // The titles of the school year by the month they bill.
            QMap<QString, QStringList> cobrados;
            for (const QString& rgm : c.rgms) {
                q.addBindValue(ano);
                q.addBindValue(rgm);
                if (!q.exec())
                    return achados << q.lastError().text();
                while (q.next()) {
                    if (q.value(2).toString().trimmed() == QLatin1String("13")
                        && trezeDeAgosto.contains(Momento::chave(q.value(0).toString().trimmed(), ano, rgm)))
                        continue;
                    const QDate vence = q.value(3).toDate();
                    cobrados[vence.isValid() ? quando(vence.month(), vence.year()) : QStringLiteral("sem vencimento")]
                        << naUnidade(q.value(0).toString().trimmed(), q.value(1).toString().trimmed())
                               + (q.value(2).toString().trimmed().toInt() == vence.month()
                                      ? QString()
                                      : QStringLiteral(", parcela %1").arg(q.value(2).toString().trimmed()));
                }
            }
            QSet<QString> estudados;
            for (const MesEstudado& m : c.meses) {
                if (m.ano != ano)
                    continue;
                const QString mes = quando(m.mes, m.anoCivil());
                estudados << mes;
                const QStringList& la = cobrados[mes];
                const auto em = [](const QString& t, const QString& onde) { return t == onde || t.startsWith(onde + QLatin1Char(',')); };
                const auto ondeEstudou = [&](const QString& t) {
                    return em(t, naUnidade(m.unidade, m.rgm)) || (m.emDuas() && em(t, naUnidade(m.tambemUnidade, m.tambemRgm)));
                };
                if (la.isEmpty() && h.geradores.value(QStringLiteral("%1/%2/%3").arg(ano, m.parcelaQueCobra(), m.unidade))
                                        == QLatin1String("PorFamilia")) {
                    QString erro;
                    const QStringList irmaos = daFamilia(m, m.rgm, &erro);
                    if (!erro.isEmpty())
                        return achados << erro;
                    if (irmaos.size() > 1 || (irmaos.isEmpty() && !m.talvez))
                        achados << QStringLiteral("%1: %2 em %3 (ano letivo %4), mês dos carnês por família: %5 título(s) da família (%6)")
                                       .arg(quem, texto(m), mes, ano)
                                       .arg(irmaos.size())
                                       .arg(irmaos.join(QStringLiteral(", ")));
                } else if (la.isEmpty()) {
                    if (!m.talvez)
                        achados << QStringLiteral("%1: %2 em %3 (ano letivo %4) e não cobrado").arg(quem, texto(m), mes, ano);
                } else if (la.size() > 1 || !ondeEstudou(la.first()))
                    achados << QStringLiteral("%1: %2 em %3 (ano letivo %4), cobrado em %5")
                                   .arg(quem, texto(m), mes, ano, la.join(QStringLiteral("; ")));
            }
            for (auto t = cobrados.cbegin(); t != cobrados.cend(); ++t)
                if (!t->isEmpty() && !estudados.contains(t.key()))
                    achados << QStringLiteral("%1: cobrado em %2 (ano letivo %3), quando não estudava (%4)")
                                   .arg(quem, t.key(), ano, t->join(QStringLiteral("; ")));
        }
    }
    return achados;
}

// Each line of each remittance file of the history, with the file's name
// and the line's number; what could not be read.
QStringList paraCadaLinhaDasRemessas(const Historia& h, const std::function<void(const QString&, int, const QByteArray&)>& linha)
{
    for (const QString& caminho : h.remessas) {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return {f.errorString()};
        int n = 0;
        for (const QByteArray& l : f.readAll().split('\n'))
            linha(caminho.section(QLatin1Char('/'), -1), ++n, l);
    }
    return {};
}

// 4. Every detail line of every remittance of the history names its payer;
// a return read months after its slips settles, for each line, the one
// title of its bank holding the line's number, at the amount and date the
// line paid, when it was open; it never changes a title settled before
// (by the counter or an earlier return), a title of another bank, nor a
// title no line names.
QStringList remessasERetornos(const Historia& h, const QString&)
{
    QStringList achados;
    achados << paraCadaLinhaDasRemessas(h, [&](const QString& arquivo, int n, const QByteArray& l) {
        if (l.startsWith('1') && l.mid(234, 30).trimmed().isEmpty())
            achados << QStringLiteral("%1, linha %2: sem o nome do pagador (235-264)").arg(arquivo).arg(n);
    });
    const int edicao = h.escola.forma.edicao;
    if ((edicao == 3 || edicao == 10) && !h.remessas.isEmpty() && h.retornos.isEmpty())
        achados << QStringLiteral("a história da edição %1 escreveu remessas e não leu retorno").arg(edicao);
    for (const RetornoLido& r : h.retornos) {
        // A Banco Real line names its title by RGM, parcel and due date, not
        // by a number a title holds: remessasDoReal and the registry of
        // slips (HistoriaDosBancosTest) check those returns.
        if (numeroSoNoArquivo(r.banco))
            continue;
        const QString onde = QStringLiteral("retorno %1 lido na unidade %2").arg(r.arquivo.section(QLatin1Char('/'), -1), r.unidade);
        QSet<QString> nomeados;
        for (const auto& [nosso, centavos] : r.linhas) {
            QStringList donos;
            for (auto t = r.antes.cbegin(); t != r.antes.cend(); ++t)
                if (t->banco == r.banco && t->nosso == nosso)
                    donos << t.key();
            // The history's Itaú returns answer its own remittances: each
            // line names one title. A line of another bank's file that
            // names none of its titles settles nothing (checked below).
            if (donos.size() > 1 || (donos.isEmpty() && r.banco == QLatin1String("341"))) {
                achados << QStringLiteral("%1: o nosso número %2 é de %3 títulos do banco %4 (%5)")
                               .arg(onde, nosso)
                               .arg(donos.size())
                               .arg(r.banco, donos.join(QStringLiteral("; ")));
                continue;
            }
            if (donos.isEmpty())
                continue;
            nomeados << donos.first();
            const TituloNoMomento& antes = r.antes.value(donos.first());
            const TituloNoMomento& depois = r.depois.value(donos.first());
            if (antes.aberto && !quitadoPeloRetorno(depois, r.pagamento, centavos))
                achados << QStringLiteral("%1: o nosso número %2, pago por %3 centavos, deixou o título %4 com \"%5\"")
                               .arg(onde, nosso)
                               .arg(centavos)
                               .arg(donos.first(), depois.estado);
        }
        for (auto t = r.antes.cbegin(); t != r.antes.cend(); ++t) {
            const TituloNoMomento depois = r.depois.value(t.key());
            if (depois.estado == t->estado)
                continue;
            if (!t->aberto)
                achados << QStringLiteral("%1: o título %2, já baixado, mudou de \"%3\" para \"%4\"").arg(onde, t.key(), t->estado, depois.estado);
            else if (t->banco != r.banco)
                achados << QStringLiteral("%1: o título %2 do banco \"%3\" mudou para \"%4\"").arg(onde, t.key(), t->banco, depois.estado);
            else if (!nomeados.contains(t.key()))
                achados << QStringLiteral("%1: o título %2, que nenhuma linha nomeia, mudou para \"%3\"").arg(onde, t.key(), depois.estado);
        }
        if (r.depois.size() != r.antes.size())
            achados << QStringLiteral("%1: %2 títulos antes, %3 depois").arg(onde).arg(r.antes.size()).arg(r.depois.size());
    }
    return achados;
}

// Every byte of every remittance file of the history is plain ASCII
// (a blank to "~", and the line ends).
QStringList remessasEmAscii(const Historia& h, const QString&)
{
    QStringList achados;
    achados << paraCadaLinhaDasRemessas(h, [&](const QString& arquivo, int n, const QByteArray& l) {
        for (int i = 0; i < l.size(); ++i) {
            const uchar c = uchar(l.at(i));
            if ((c < 0x20 || c > 0x7E) && c != '\r') {
                achados << QStringLiteral("%1, linha %2, coluna %3: o byte 0x%4 em \"%5\"")
                               .arg(arquivo)
                               .arg(n)
                               .arg(i + 1)
                               .arg(c, 2, 16, QLatin1Char('0'))
                               .arg(QString::fromLatin1(l.mid(qMax(0, i - 20), 40)));
                return;
            }
        }
    });
    return achados;
}

// 4 over the Banco Real remittance: its number carries four digits of the
// RGM, and its return reads them back as the RGM beginning with "0". A run
// that wrote its file has every line its first return paid (read in the
// return window for the firm's account) name one title (of the RGM, year
// and parcel the line was sent for), settle it when it was open and keep
// the payment as unmatched when it was settled before, and nothing else
// change, the run made again for the next month included; a run that
// refused names RGMs past 9999,
// titles already paid or numbered by another bank, at least one (none when
// the unit billed nothing of the parcel), and changes nothing.
QStringList remessasDoReal(const Historia& h, const QString&)
{
    QStringList achados;
    for (const RemessaDoReal& x : h.remessasDoReal) {
        const QString onde = QStringLiteral("remessa do Banco Real de %1/%2 na unidade %3").arg(x.parcela, x.ano, x.unidade);
        const auto cabe = [](const QString& rgm) { return rgm.size() == 5 && rgm.at(0) == QLatin1Char('0'); };
        if (!x.recusa.isEmpty()) {
            QStringList nomeados;
            static const QRegularExpression rgm(QStringLiteral("RGM (\\d+) - "));
            for (auto m = rgm.globalMatch(x.recusa); m.hasNext();)
                nomeados << m.next().captured(1);
            int deOutros = 0;
            // A title whose slip another bank's run numbered keeps its
            // number: the run names it, and the titles table must agree.
            static const QRegularExpression deOutroBanco(
                QStringLiteral("RGM (\\d+), tipo P, parcela (\\d+): já tem o nosso número (\\d+) do banco (\\d+)"));
            for (auto m = deOutroBanco.globalMatch(x.recusa); m.hasNext();) {
                const auto r = m.next();
                const QString chave = QStringLiteral("%1/%2/%3/P/%4/0").arg(x.unidade, x.ano, r.captured(1), r.captured(2));
                const TituloNoMomento t = x.antes.value(chave);
                if (!x.antes.contains(chave) || t.banco == QLatin1String("356") || t.banco != r.captured(4)
                    || t.nosso != r.captured(3).remove(QRegularExpression(QStringLiteral("^0+"))))
                    achados << onde + QStringLiteral(": recusou o título %1 por ter o nosso número %2 do banco %3, mas ele tem \"%4/%5\"")
                                          .arg(chave, r.captured(3), r.captured(4), t.banco, t.nosso);
                ++deOutros;
            }
            // A paid title is never sent again: the run names it, and the
            // titles table must have it paid.
            static const QRegularExpression pago(QStringLiteral("RGM (\\d+), tipo P, parcela (\\d+): já está pago"));
            for (auto m = pago.globalMatch(x.recusa); m.hasNext();) {
                const auto r = m.next();
                const QString chave = QStringLiteral("%1/%2/%3/P/%4/0").arg(x.unidade, x.ano, r.captured(1), r.captured(2));
                if (!x.antes.contains(chave) || x.antes.value(chave).aberto)
                    achados << onde + QStringLiteral(": recusou o título %1 por estar pago, mas ele está em aberto").arg(chave);
                ++deOutros;
            }
            // Without naming one, only when the unit billed no fee of the
            // parcel (its students all on a full scholarship) to a student
            // whose record was not "T" when it ran.
            int daParcela = 0;
            for (auto t = x.antes.cbegin(); t != x.antes.cend(); ++t) {
                const QStringList k = t.key().split(QLatin1Char('/'));
                daParcela += k.value(0) == x.unidade && k.value(1) == x.ano && k.value(3) == QLatin1String("P") && k.value(4) == x.parcela
                             && !x.transferidos.contains(k.value(2));
            }
            if (nomeados.isEmpty() && deOutros == 0 && daParcela > 0)
                achados << onde + QStringLiteral(": recusada sem nomear um aluno, com %1 título(s) da parcela: ").arg(daParcela)
                               + x.recusa.left(300);
            for (const QString& r : std::as_const(nomeados))
                if (cabe(r))
                    achados << onde + QStringLiteral(": recusada pelo RGM %1, que o número do banco leva").arg(r);
            for (auto t = x.antes.cbegin(); t != x.antes.cend(); ++t)
                if (x.depois.value(t.key()).estado != t->estado)
                    achados << onde + QStringLiteral(": recusada, mudou o título %1").arg(t.key());
            continue;
        }
        // Each line paid names, as the return reads it, the title of its
        // RGM ("0" and the line's four digits), year, type "P" and parcel:
        // one title, settled by the line when it was open, else the
        // payment kept without a title.
        QSet<QString> nomeados;
        int abertos = 0;
        for (const QString& l : x.detalhes) {
            const QString chave = QStringLiteral("%1/0%2/P/%3/0").arg(l.mid(116, 4), l.mid(110, 4), l.mid(114, 2));
            QStringList donos;
            for (auto t = x.antes.cbegin(); t != x.antes.cend(); ++t)
                if (t.key().section(QLatin1Char('/'), 1) == chave)
                    donos << t.key();
            if (donos.size() != 1) {
                achados << onde + QStringLiteral(": a linha de \"%1\" (RGM %2) nomeia %3 títulos (%4)")
                                      .arg(l.mid(234, 40).trimmed(), QStringLiteral("0") + l.mid(110, 4))
                                      .arg(donos.size())
                                      .arg(donos.join(QStringLiteral("; ")));
                continue;
            }
            nomeados << donos.first();
            abertos += x.antes.value(donos.first()).aberto ? 1 : 0;
            // A title whose slip another bank's run numbered is that bank's.
            const TituloNoMomento antes = x.antes.value(donos.first());
            if (!antes.nosso.isEmpty() && antes.banco != QLatin1String("356"))
                achados << onde + QStringLiteral(": a linha do RGM %1 envia o título %2, que tem o nosso número \"%3\" do banco \"%4\"")
                                      .arg(QStringLiteral("0") + l.mid(110, 4), donos.first(), antes.nosso, antes.banco);
        }
        if (x.baixados != abertos || x.desconhecidos != x.detalhes.size() - abertos)
            achados << onde + QStringLiteral(": %1 linhas pagas, %2 de títulos em aberto; o retorno baixou %3 títulos e guardou %4 "
                                             "pagamentos sem título")
                                  .arg(x.detalhes.size())
                                  .arg(abertos)
                                  .arg(x.baixados)
                                  .arg(x.desconhecidos);
        for (auto t = x.antes.cbegin(); t != x.antes.cend(); ++t) {
            const TituloNoMomento depois = x.depois.value(t.key());
            if (depois.estado == t->estado)
                continue;
            if (!t->aberto)
                achados << onde + QStringLiteral(": o título %1, já baixado, mudou de \"%2\" para \"%3\"").arg(t.key(), t->estado, depois.estado);
            else if (!nomeados.contains(t.key()))
                achados << onde + QStringLiteral(": o título %1, que nenhuma linha nomeia, mudou para \"%2\"").arg(t.key(), depois.estado);
        }
        if (x.depois.size() != x.antes.size())
            achados << onde + QStringLiteral(": %1 títulos antes, %2 depois").arg(x.antes.size()).arg(x.depois.size());
    }
    const int edicao = h.escola.forma.edicao;
    if ((edicao == 1 || edicao == 8) && h.remessasDoReal.isEmpty())
        achados << QStringLiteral("a história da edição %1 não fez a remessa do Banco Real").arg(edicao);
    return achados;
}

class Historias : public ::testing::TestWithParam<quint64> {};

// The history itself: every save, utility and run of the three years
// concluded, and children moved, left and stayed.
TEST_P(Historias, AEscolaViveTresAnosPelasJanelas)
{
    confereAHistoria(GetParam(), [](const Historia& h, const QString&) {
        QStringList achados;
        if (h.anos.size() != 3)
            achados << QStringLiteral("%1 anos vividos").arg(h.anos.size());
        // Every generator billed some month of a unit with students in the
        // third year, and each year of a unit billed its months by all of
        // them but those whose months the generation with remittance took
        // (the first year's month of remittances, and the first unit's
        // Bradesco and Santander months).
        QMap<QString, QSet<QString>> porAno;  // "year/unit"
        QMap<QString, int> meses;
        QMap<QString, int> comRemessa;  // months of the generation with remittance
        for (auto g = h.geradores.cbegin(); g != h.geradores.cend(); ++g) {
            const QString anoEUnidade = g.key().section(QLatin1Char('/'), 0, 0) + QLatin1Char('/') + g.key().section(QLatin1Char('/'), 2);
            porAno[anoEUnidade] << *g;
            ++meses[anoEUnidade];
            if (*g == QLatin1String("GeracaoERemessa"))
                ++comRemessa[anoEUnidade];
        }
        const QStringList todos = geradoresDaHistoria();
        for (auto u = porAno.cbegin(); u != porAno.cend(); ++u) {
            if (meses.value(u.key()) < 12)
                continue;
            if (u.key().startsWith(h.anos.last() + QLatin1Char('/'))) {
                for (const QString& nome : todos)
                    if (!u->contains(nome))
                        achados << QStringLiteral("%1 não cobrou mês algum de %2").arg(nome, u.key());
            } else if (u->size() < todos.size() - std::max(1, comRemessa.value(u.key()))) {
                achados << QStringLiteral("%1 cobrou seus meses por %2 dos %3 geradores").arg(u.key()).arg(u->size()).arg(todos.size());
            }
        }
        return achados;
    });
}

TEST_P(Historias, CadaMesCobradoUmaVezNaUnidadeOndeEstudou)
{
    confereAHistoria(GetParam(), cadaMesCobradoUmaVez);
}

// 1. Billing, as the history's ledger has it: every monthly run of every
// unit in every month (each generator of the edition, the boleto
// component, the batch runs) wrote each title the ledger bills, at its
// cent and due date, and none it does not: the fee of the year's record
// or of its class, the discount of the student's row (none after utility
// 112), the month's events, the plan row's value and date, by each run's
// own rule.
// Seed 976616: the boleto component's run left a type "D" child of
// 99,9999 % without a title (the class fee less his discount is under a
// cent); the batch run the clerk ran after it for a child without a due day
// billed him at his record's fee of 99.999,99, 0,10.
// Seed 143: a child moved in under a new RGM on 03/08 is not billed July
// by the late July run of the unit that received him (his enrolment there
// came after the month); a save with "Dia do Vencimento" left empty keeps
// the day his row held; the generation with remittance bills a plan row's
// value, due on the run's day.
TEST_P(Historias, CadaExecucaoGravaOQueOLivroCobra)
{
    confereAHistoria(GetParam(), [](const Historia& h, const QString&) { return h.escola.livro.achados; });
}

// Every school-year record the ledger saved holds, at the history's end,
// what its saves left there: the class, the type, "Gerar Carnê", the
// transfer date, the fee typed for the child and, where a save typed it,
// the enrolment date. A save through the student window keeps every box
// the clerk does not change as the window loaded it.
QStringList cadaRegistroComoOLivroGuardou(const Historia& h, const QString&)
{
    QStringList achados;
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT HISNUMSER, HISTIPTUR, HISTIPMAT, HIS_CARNE, HISTRAN, HISDATMAT, CAST(ROUND(COALESCE(HISVALOR, 0) * 100, 0) "
                             "AS BIGINT) FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMMAT = ?"));
    const auto data = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("vazia"); };
    QStringList anos = h.anos;
    if (!anos.isEmpty())
        anos.prepend(QString::number(anos.first().toInt() - 1));
    for (const QString& unidade : h.escola.unidades)
        for (const QString& ano : std::as_const(anos))
            for (const MatriculaDoLivro& m : h.escola.livro.matriculasDoAno(unidade, ano)) {
                for (const QVariant& v : {QVariant(unidade), QVariant(ano), QVariant(m.rgm)})
                    q.addBindValue(v);
                if (!q.exec())
                    return achados << q.lastError().text();
                const QString onde = QStringLiteral("o registro de %1 do RGM %2 na unidade %3 (%4)").arg(ano, m.rgm, unidade, m.como);
                if (!q.next()) {
                    achados << onde + QStringLiteral(" não está na tabela");
                    continue;
                }
                const QStringList livro{m.serie, m.turma, m.tipo, m.carne ? QStringLiteral("S") : QStringLiteral("N"), data(m.saida),
                                        m.entrada.isValid() ? data(m.entrada) : QStringLiteral("-"), QString::number(m.mensalidade)};
                const QStringList tabela{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                                         q.value(3).toString().trimmed(), data(q.value(4).toDate()),
                                         m.entrada.isValid() ? data(q.value(5).toDate()) : QStringLiteral("-"), q.value(6).toString()};
                if (livro != tabela)
                    achados << onde + QStringLiteral(": série, turma, tipo, carnê, transferência, matrícula e mensalidade \"%1\", o livro "
                                                     "guardou \"%2\"")
                                          .arg(tabela.join(QStringLiteral(", ")), livro.join(QStringLiteral(", ")));
            }
    return achados;
}

TEST_P(Historias, CadaRegistroGuardaOQueOLivroGravou)
{
    confereAHistoria(GetParam(), cadaRegistroComoOLivroGuardou);
}

// A unit billed from August to July (Historia::unidadesDeAgosto) bills
// January to July of each of its later school years in the next calendar
// year, the month of the due date typed: every fee title the ledger holds
// of those months of a child whose plan the history typed is in the table,
// due in the month of his plan row (a month built from the school year's
// number would fall due a year early), and the history meets some of them.
// So is every title of the event those units bill a month ahead in one of
// those months (Historia::eventosDeAgosto), whose dates are none of the
// month it is billed in.
QStringList janeiroAJulhoNoAnoSeguinte(const Historia& h, const QString&)
{
    QStringList achados;
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = ? "
                             "AND CARNUMPAR = ? AND COALESCE(CARCODEVE, 0) = ?"));
    const auto anoComJulho = [&](const QString& ano) {
        const qsizetype i = h.anos.indexOf(ano);
        return i >= 1 && i + 1 < h.anos.size();
    };
    QSet<QString> eventos;
    for (const EventoDeAgosto& e : h.eventosDeAgosto)
        eventos << e.unidade + QLatin1Char('/') + QString::number(e.codigo.toInt());
    int vistos = 0, eventosVistos = 0;
    bool planejados = false;
    for (const TituloDoLivro& t : h.escola.livro.titulos()) {
        const bool doEvento = t.tipo == QLatin1String("E") && eventos.contains(t.unidade + QLatin1Char('/') + QString::number(t.evento));
        if (!((t.tipo == QLatin1String("P") && t.evento == 0) || doEvento) || !h.unidadesDeAgosto.contains(t.unidade)
            || !anoComJulho(t.ano) || t.parcela.toInt() > 7)
            continue;
        const PlanoDoLivro* p = h.escola.livro.plano(t.unidade, t.ano, t.rgm, t.parcela);
        if (!p)
            continue;
        planejados = true;
        for (const QVariant& v : {QVariant(t.unidade), QVariant(t.ano), QVariant(t.rgm), QVariant(t.tipo), QVariant(t.parcela),
                                  QVariant(t.evento)})
            q.addBindValue(v);
        if (!q.exec())
            return achados << q.lastError().text();
        const QString onde = QStringLiteral("o título %1 (%2)").arg(t.chave(), t.causa);
        if (!q.next()) {
            if (!t.talvez)
                achados << onde + QStringLiteral(" não foi gravado");
            continue;
        }
        ++(doEvento ? eventosVistos : vistos);
        const QDate vence = q.value(0).toDate();
        if (vence.year() != p->vencimento.year() || vence.month() != p->vencimento.month())
            achados << QStringLiteral("%1 vence em %2, o plano da história o data em %3")
                           .arg(onde, vence.toString(QStringLiteral("dd/MM/yyyy")), p->vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    }
    if (planejados && vistos == 0)
        achados << QStringLiteral("nenhum título de janeiro a julho das unidades %1 foi gravado")
                       .arg(h.unidadesDeAgosto.join(QStringLiteral(", ")));
    if (!h.eventosDeAgosto.isEmpty() && eventosVistos == 0)
        achados << QStringLiteral("o evento de %1 de %2 na unidade %3 não gravou título de aluno com plano")
                       .arg(ui::doisDigitos(h.eventosDeAgosto.first().mes), h.eventosDeAgosto.first().ano, h.eventosDeAgosto.first().unidade);
    return achados;
}

// A child of a unit billed from August to July whose year the clerk set to
// 13 parcels (Historia::trezeDeAgosto) holds, after its August's yearly
// run, each of his 13 parcels the ledger bills him, in the table at the
// ledger's due date and cents: parcels 01 to 12 on his plan rows, parcel 13
// on its own row or, without one, in the month the 13-parcel year gives it
// (the ledger's, never a month the table is asked for); and the history met
// his parcel 13.
QStringList trezeParcelasNoAnoDeAgosto(const Historia& h, const QString&)
{
    QStringList achados;
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT CARDATVEN, CAST(ROUND(CARVALCAR * 100, 0) AS BIGINT) FROM XOVDCAR WHERE CARNUMUNI = ? "
                             "AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = 'P' AND CARNUMPAR = ?"));
    for (const TrezeDeAgosto& t : h.trezeDeAgosto) {
        const QString quem = QStringLiteral("o RGM %1 de 13 parcelas em %2 na unidade %3").arg(t.rgm, t.ano, t.unidade);
        for (int k = 1; k <= 13; ++k) {
            const QString parcela = ui::doisDigitos(k);
            const TituloDoLivro* doLivro = h.escola.livro.titulo(chaveDoTitulo(t.unidade, t.ano, t.rgm, QStringLiteral("P"), parcela));
            if (!doLivro || doLivro->talvez) {
                if (k == 13)
                    achados << quem + QStringLiteral(": o livro não cobra a parcela 13 de certo (%1)")
                                          .arg(doLivro ? doLivro->causa : QStringLiteral("nenhum título"));
                continue;
            }
            for (const QVariant& v : {QVariant(t.unidade), QVariant(t.ano), QVariant(t.rgm), QVariant(parcela)})
                q.addBindValue(v);
            if (!q.exec())
                return achados << q.lastError().text();
            if (!q.next()) {
                achados << quem + QStringLiteral(": a parcela %1 (%2) não está na tabela").arg(parcela, doLivro->causa);
                continue;
            }
            const QDate vence = q.value(0).toDate();
            const qint64 centavos = q.value(1).toLongLong();
            if (vence != doLivro->vencimento || (centavos != doLivro->centavos && !(doLivro->empate && centavos == doLivro->centavos + 1)))
                achados << quem + QStringLiteral(": a parcela %1 vence em %2 por %3 centavos, o livro (%4) em %5 por %6")
                                      .arg(parcela, vence.toString(QStringLiteral("dd/MM/yyyy")))
                                      .arg(centavos)
                                      .arg(doLivro->causa, doLivro->vencimento.toString(QStringLiteral("dd/MM/yyyy")))
                                      .arg(doLivro->centavos);
        }
    }
    return achados;
}

TEST_P(Historias, TrezeParcelasNoAnoDeAgostoAJulho)
{
    confereAHistoria(GetParam(), trezeParcelasNoAnoDeAgosto);
}

// The events booklet of the Sarvenelo edition run with a first number the
// clerk typed past the one its box proposed (Historia::carnesDeEventos):
// it wrote, and its new titles hold the typed number and the ones after it,
// one each; and every Banco do Brasil agreement's counter stands where it
// stood before the run (the typed numbers are the events' own: a number
// typed high would otherwise leave an agreement without a number for good).
QStringList carneDeEventosDigitadoGuardaOsConvenios(const Historia& h, const QString&)
{
    QStringList achados;
    for (const CarneDeEventosDigitado& c : h.carnesDeEventos) {
        const QString onde = QStringLiteral("carnê de eventos da parcela %1 de %2 na unidade %3, nosso número %4 digitado")
                                 .arg(c.parcela, c.ano, c.unidade)
                                 .arg(c.digitado);
        if (!c.recusa.isEmpty()) {
            achados << onde + QStringLiteral(": recusou: ") + c.recusa;
            continue;
        }
        QList<qint64> esperados;
        for (int i = 0; i < c.novos; ++i)
            esperados << c.digitado + i;
        if (c.numeros != esperados || c.novos == 0) {
            QStringList lidos;
            for (const qint64 n : c.numeros)
                lidos << QString::number(n);
            achados << onde + QStringLiteral(": %1 título(s) novo(s) com os números %2").arg(c.novos).arg(lidos.join(QStringLiteral(", ")));
        }
        for (auto a = c.contadoresAntes.cbegin(); a != c.contadoresAntes.cend(); ++a)
            if (c.contadoresDepois.value(a.key(), -1) != a.value())
                achados << onde + QStringLiteral(": o contador do convênio %1 do Banco do Brasil passou de %2 a %3")
                                      .arg(a.key())
                                      .arg(a.value())
                                      .arg(c.contadoresDepois.value(a.key(), -1));
        for (auto d = c.contadoresDepois.cbegin(); d != c.contadoresDepois.cend(); ++d)
            if (!c.contadoresAntes.contains(d.key()))
                achados << onde + QStringLiteral(": o convênio %1 do Banco do Brasil ganhou um contador em %2").arg(d.key()).arg(d.value());
    }
    return achados;
}

TEST_P(Historias, CarneDeEventosDigitadoNaoMexeNosConveniosDoBB)
{
    confereAHistoria(GetParam(), carneDeEventosDigitadoGuardaOsConvenios);
}

// 2. Each month's due-date list and cash closing of each school year of
// the history, in each unit, and the cash closing of each day a title was
// paid or a sale made, read off the printed pages: each total is the sum
// of the lines printed above it, and every title of the ledger due in the
// month, every payment of it made on that month or day, is printed at the
// cents the ledger billed and received, in whichever calendar year the
// school year's rows fall (an enrolment billed in the December before it,
// a year planned from August to July), whatever became of the enrolment
// of a child who moved; and no title line is printed the ledger does not
// bill or was not paid so.
TEST_P(Historias, ListasDoMesDeCadaAnoSomamOsTitulos)
{
    confereAHistoria(GetParam(), [](const Historia& h, const QString&) {
        QStringList achados;
        for (const QString& ano : h.anos)
            achados << confereListasDoMes(h.doAno(ano), &h.escola.livro, ForaDoLivro::Achado)
                    << confereFechamentosDoDia(h.doAno(ano), &h.escola.livro, ForaDoLivro::Achado);
        return achados;
    });
}

TEST_P(Historias, AnoDeAgostoAJulhoCobraJaneiroAJulhoNoAnoSeguinte)
{
    confereAHistoria(GetParam(), janeiroAJulhoNoAnoSeguinte);
}

// The generation with remittance of every unit in a month of the first
// year, one unit's file after another's, and two Itaú returns of them read
// months later (editions 3 and 10).
TEST_P(Historias, RemessasERetornosAoLongoDosMeses)
{
    confereAHistoria(GetParam(), remessasERetornos);
}

// Every remittance line of the history is plain ASCII: the payer's and the
// school's texts go without accents, "º" and "ª".
TEST_P(Historias, RemessasEmAsciiSimples)
{
    confereAHistoria(GetParam(), remessasEmAscii);
}

// The Banco Real remittance of a month and its return (editions 1 and 8),
// over RGMs of four digits, of five, or both.
TEST_P(Historias, RemessaDoRealDevolveOsSeusTitulos)
{
    confereAHistoria(GetParam(), remessasDoReal);
}

INSTANTIATE_TEST_SUITE_P(Sementes, Historias, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
