#include "Semeadas.h"

#include "db/NossoNumero.h"

#include <QSet>
#include <gtest/gtest.h>

// The Banco do Brasil remittance over a school's history (HistoriaDoBB.h):
// a run of one student, then the whole parcel's, with accounts of a six-
// and a seven-digit agreement at the bank, the six-digit one's range a few
// numbers short of its end. Each is worked out from the titles
// before and after the run, never by the program's own rules.
namespace {

using namespace escolas;

bool mudou(const TituloNoMomento& a, const TituloNoMomento& b)
{
    return a.banco != b.banco || a.nosso != b.nosso || a.estado != b.estado;
}

// Whether a run's file went out before this one with the title's number:
// the run made again sends it as it stands.
bool enviadoAntes(const Historia& h, const RemessaDoBB& x, const TituloNoMomento& antes)
{
    if (antes.banco != QLatin1String("001") || antes.nosso.isEmpty())
        return false;
    for (const RemessaDoBB& outra : h.remessasDoBB) {
        if (&outra == &x)
            return false;
        for (const QString& l : outra.linhas)
            if (l.startsWith(QLatin1String("10")) && db::semZerosAEsquerda(l.mid(181, 11)) == antes.nosso)
                return true;
    }
    return false;
}

// A run that wrote its file sends every title it numbered and nothing else:
// each detail line is 250 plain ASCII characters with a payer's name, and
// its nosso número (the agreement's six digits and five of the counter)
// names one title of the bank, of the RGM, unit and parcel the line is for,
// which held no number before (one another bank's run numbered keeps it),
// or held the number an earlier run's file sent (the run made again). A run that refused changed
// nothing, and refused only when it had no title to send (an open title
// with no number: one another bank's run numbered keeps that number) or its
// counter would pass the five digits the number holds for it.
// Seed 214: a record "T" from the first day (he leaves in June) holds an
// open title of March with no number, which the March run rightly left out.
QStringList remessasDoBancoDoBrasil(const Historia& h, const QString&)
{
    QStringList achados;
    const int edicao = h.escola.forma.edicao;
    if ((edicao == 4 || edicao == 6 || edicao == 9) && h.remessasDoBB.isEmpty())
        achados << QStringLiteral("a história da edição %1 não fez a remessa do Banco do Brasil").arg(edicao);
    for (const RemessaDoBB& x : h.remessasDoBB) {
        const QString onde = QStringLiteral("remessa do Banco do Brasil de %1/%2 na unidade %3%4")
                                 .arg(x.parcela, x.ano, x.unidade, x.rgm.isEmpty() ? QString() : QStringLiteral(", RGM ") + x.rgm);
        QStringList mudados;
        int aEnviar = 0;
        // The run sends no title of a record of a type it leaves out (he
        // left, a teacher's child, a scholarship holder, the insured), as
        // the ledger had his record when the run was made: seed 66 deleted
        // a "T" record the month after.
        const auto selecionado = [&](const QString& rgm) { return !x.deFora.contains(rgm); };
        for (auto t = x.antes.cbegin(); t != x.antes.cend(); ++t) {
            if (mudou(*t, x.depois.value(t.key())))
                mudados << t.key();
            const QStringList k = t.key().split(QLatin1Char('/'));
            if (k.value(0) == x.unidade && k.value(1) == x.ano && (x.rgm.isEmpty() || k.value(2) == x.rgm) && k.value(3) == QLatin1String("P")
                && k.value(4) == x.parcela && t->aberto && t->nosso.isEmpty() && selecionado(k.value(2)))
                ++aEnviar;
        }
        if (x.depois.size() != x.antes.size())
            achados << onde + QStringLiteral(": %1 títulos antes, %2 depois").arg(x.antes.size()).arg(x.depois.size());
        if (!x.recusa.isEmpty()) {
            if (!mudados.isEmpty())
                achados << onde + QStringLiteral(": recusada (\"%1\"), mudou %2").arg(x.recusa, mudados.join(QStringLiteral("; ")));
            if (aEnviar > 0 && !x.recusa.contains(QStringLiteral("99999")))
                achados << onde + QStringLiteral(": recusada com %1 título(s) a enviar: \"%2\"").arg(aEnviar).arg(x.recusa);
            continue;
        }
        QSet<QString> nomeados;
        for (qsizetype n = 0; n < x.linhas.size(); ++n) {
            const QString& l = x.linhas.at(n);
            const QString linha = QStringLiteral("%1, linha %2").arg(onde).arg(n + 1);
            bool ascii = l.size() == 250;
            for (const QChar c : l)
                ascii = ascii && c.unicode() >= 0x20 && c.unicode() <= 0x7E;
            if (!ascii)
                achados << linha + QStringLiteral(": não tem 250 caracteres ASCII simples: \"%1\"").arg(l);
            if (!l.startsWith(QLatin1String("10")))
                continue;
            if (l.mid(18, 60).trimmed().isEmpty())
                achados << linha + QStringLiteral(": sem o nome do pagador (19-78)");
            const QString nosso = l.mid(181, 11);
            if (!nosso.startsWith(QLatin1String("123456")))
                achados << linha + QStringLiteral(": o nosso número %1 não é do convênio 123456").arg(nosso);
            const QString numero = db::semZerosAEsquerda(nosso);
            QStringList donos;
            for (auto t = x.depois.cbegin(); t != x.depois.cend(); ++t)
                if (t->banco == QLatin1String("001") && t->nosso == numero)
                    donos << t.key();
            const QStringList k = donos.value(0).split(QLatin1Char('/'));
            if (donos.size() != 1)
                achados << linha + QStringLiteral(": o nosso número %1 é de %2 títulos do banco (%3)")
                                       .arg(nosso)
                                       .arg(donos.size())
                                       .arg(donos.join(QStringLiteral("; ")));
            else if (k.value(0) != x.unidade || k.value(1) != x.ano || k.value(2) != l.mid(193, 5) || k.value(4) != x.parcela
                     || ((x.antes.value(donos.first()).banco == QLatin1String("001") || !x.antes.value(donos.first()).nosso.isEmpty())
                         && !enviadoAntes(h, x, x.antes.value(donos.first()))))
                achados << linha + QStringLiteral(": a linha do RGM %1 nomeia o título %2 (antes do banco \"%3\", número \"%4\")")
                                       .arg(l.mid(193, 5), donos.first(), x.antes.value(donos.first()).banco,
                                            x.antes.value(donos.first()).nosso);
            else
                nomeados << donos.first();
        }
        for (const QString& k : std::as_const(mudados))
            if (!nomeados.contains(k))
                achados << onde + QStringLiteral(": mudou o título %1, que nenhuma linha nomeia").arg(k);
    }
    return achados;
}

// The booklet window's runs through the bank's accounts. A Banco do Brasil
// nosso número of an agreement of six digits is those six digits and five
// of the account's range (11 in all); one of seven digits is the seven and
// ten of the range (17). A run that wrote titles numbered each new title
// once, in its account's range, from the account's next number on, the
// number held by no other title of the bank, and moved the account's next
// number past every number it gave; it changed no title it did not write.
// A run that refused changed nothing, and refused only when its range held
// fewer numbers than it had students to number, or its agreement has more
// digits than the number holds. The history reaches the range's end and
// tries to pass it, and runs through the seven-digit agreement.
QStringList carnesNaFaixaDaConta(const Historia& h, const QString&)
{
    QStringList achados;
    if (h.escola.forma.edicao != 6)
        return achados;
    bool ateOFim = false, alemDoFim = false, deSete = false;
    for (const CarneDoBB& x : h.carnesDoBB) {
        const QString onde = QStringLiteral("carnês da parcela %1/%2 na unidade %3%4 pela conta do convênio %5 (próximo %6 de %7 a %8)")
                                 .arg(x.parcela, x.ano, x.unidade, x.rgm.isEmpty() ? QString() : QStringLiteral(", RGM ") + x.rgm,
                                      x.convenio)
                                 .arg(x.proximo)
                                 .arg(x.inicio)
                                 .arg(x.fim);
        const int digitos = int(x.convenio.size());
        deSete = deSete || digitos == 7;
        const qint64 livres = x.fim - qMax(x.inicio, x.proximo) + 1;
        QStringList mudados, novos;
        for (auto t = x.antes.cbegin(); t != x.antes.cend(); ++t)
            if (mudou(*t, x.depois.value(t.key())))
                mudados << t.key();
        for (auto t = x.depois.cbegin(); t != x.depois.cend(); ++t)
            if (!x.antes.contains(t.key()))
                novos << t.key();
        if (!mudados.isEmpty())
            achados << onde + QStringLiteral(": mudou títulos que já existiam: %1").arg(mudados.join(QStringLiteral("; ")));
        if (!x.recusa.isEmpty()) {
            if (!novos.isEmpty() || x.proximoDepois != x.proximo)
                achados << onde + QStringLiteral(": recusada (\"%1\"), gravou %2 e levou o próximo a %3")
                                      .arg(x.recusa, novos.join(QStringLiteral("; ")))
                                      .arg(x.proximoDepois);
            if (digitos <= 6 && livres >= x.aNumerar)
                achados << onde + QStringLiteral(": recusada com %1 número(s) livres para %2 aluno(s): \"%3\"")
                                      .arg(livres)
                                      .arg(x.aNumerar)
                                      .arg(x.recusa);
            alemDoFim = alemDoFim || (digitos <= 6 && livres < x.aNumerar);
            continue;
        }
        if (novos.isEmpty())
            achados << onde + QStringLiteral(": concluída sem título novo");
        const int largura = digitos <= 6 ? 11 : 17;
        const qint64 faixa = digitos <= 6 ? 100000 : 10000000000LL;
        qint64 maior = -1;
        for (const QString& k : std::as_const(novos)) {
            const TituloNoMomento& t = x.depois.value(k);
            const QStringList c = k.split(QLatin1Char('/'));
            if (c.value(0) != x.unidade || c.value(1) != x.ano || (!x.rgm.isEmpty() && c.value(2) != x.rgm) || c.value(3) != QLatin1String("P")
                || c.value(4) != x.parcela)
                achados << onde + QStringLiteral(": gravou o título %1").arg(k);
            if (t.banco != QLatin1String("001") || t.nosso.isEmpty()) {
                achados << onde + QStringLiteral(": o título %1 ficou do banco \"%2\" com o nosso número \"%3\"").arg(k, t.banco, t.nosso);
                continue;
            }
            const QString nosso = t.nosso.rightJustified(largura, QLatin1Char('0'));
            const qint64 n = nosso.mid(digitos <= 6 ? 6 : 7).toLongLong();
            if (nosso.size() != largura || !nosso.startsWith(x.convenio.rightJustified(digitos <= 6 ? 6 : 7, QLatin1Char('0')))
                || n >= faixa) {
                achados << onde + QStringLiteral(": o título %1 tem o nosso número %2, que não é do convênio").arg(k, t.nosso);
            } else {
                if (n < qMax(x.inicio, x.proximo) || n > x.fim)
                    achados << onde + QStringLiteral(": o título %1 tem o número %2 da faixa, fora de %3 a %4")
                                          .arg(k)
                                          .arg(n)
                                          .arg(qMax(x.inicio, x.proximo))
                                          .arg(x.fim);
                maior = qMax(maior, n);
                ateOFim = ateOFim || n == x.fim;
            }
            QStringList donos;
            for (auto o = x.depois.cbegin(); o != x.depois.cend(); ++o)
                if (o->banco == QLatin1String("001") && o->nosso == t.nosso)
                    donos << o.key();
            if (donos.size() != 1)
                achados << onde + QStringLiteral(": o nosso número %1 é de %2 títulos do banco (%3)")
                                      .arg(t.nosso)
                                      .arg(donos.size())
                                      .arg(donos.join(QStringLiteral("; ")));
        }
        if (maior >= 0 && x.proximoDepois <= maior)
            achados << onde + QStringLiteral(": deu o número %1 e a conta mostra o próximo %2").arg(maior).arg(x.proximoDepois);
    }
    if (!h.remessasDoBB.isEmpty() && h.alunosDosCarnesDoBB < 0)
        achados << QStringLiteral("a história da edição 6 fez a remessa do Banco do Brasil e não os carnês pelas suas contas");
    if (h.alunosDosCarnesDoBB > 0 && !(ateOFim && alemDoFim && deSete)) {
        achados << QStringLiteral("os carnês pelas contas do Banco do Brasil não chegaram ao fim da faixa (%1), não passaram dele (%2) "
                                  "ou não usaram o convênio de 7 dígitos (%3):")
                       .arg(ateOFim)
                       .arg(alemDoFim)
                       .arg(deSete);
        for (const QString& p : h.passos)
            if (p.contains(QStringLiteral("pela conta do convênio")))
                achados << QStringLiteral("  ") + p;
    }
    return achados;
}

class HistoriasDoBB : public ::testing::TestWithParam<quint64> {};

TEST_P(HistoriasDoBB, CarnesNumeramNaFaixaDaContaAteOFim)
{
    confereAHistoria(GetParam(), carnesNaFaixaDaConta);
}

TEST_P(HistoriasDoBB, RemessaDoBancoDoBrasilNumeraNoConvenioENaFaixa)
{
    confereAHistoria(GetParam(), remessasDoBancoDoBrasil);
}

INSTANTIATE_TEST_SUITE_P(Sementes, HistoriasDoBB, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
