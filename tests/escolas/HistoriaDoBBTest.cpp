#include "Semeadas.h"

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

// A run that wrote its file sends every title it numbered and nothing else:
// each detail line is 250 plain ASCII characters with a payer's name, and
// its nosso número (the agreement's six digits and five of the counter)
// names one title of the bank, of the RGM, unit and parcel the line is for,
// which held no number of the bank before. A run that refused changed
// nothing, and refused only when it had no title to send or its counter
// would pass the five digits the number holds for it.
QStringList remessasDoBancoDoBrasil(const Historia& h, const QString&)
{
    QStringList achados;
    if (h.escola.forma.edicao == 6 && h.remessasDoBB.isEmpty())
        achados << QStringLiteral("a história da edição 6 não fez a remessa do Banco do Brasil");
    for (const RemessaDoBB& x : h.remessasDoBB) {
        const QString onde = QStringLiteral("remessa do Banco do Brasil de %1/%2 na unidade %3%4")
                                 .arg(x.parcela, x.ano, x.unidade, x.rgm.isEmpty() ? QString() : QStringLiteral(", RGM ") + x.rgm);
        QStringList mudados;
        int aEnviar = 0;
        for (auto t = x.antes.cbegin(); t != x.antes.cend(); ++t) {
            if (mudou(*t, x.depois.value(t.key())))
                mudados << t.key();
            const QStringList k = t.key().split(QLatin1Char('/'));
            if (k.value(0) == x.unidade && k.value(1) == x.ano && (x.rgm.isEmpty() || k.value(2) == x.rgm) && k.value(3) == QLatin1String("P")
                && k.value(4) == x.parcela && t->aberto && t->banco != QLatin1String("001"))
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
            QString numero = nosso;
            while (numero.startsWith(QLatin1Char('0')))
                numero.remove(0, 1);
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
                     || x.antes.value(donos.first()).banco == QLatin1String("001"))
                achados << linha + QStringLiteral(": a linha do RGM %1 nomeia o título %2 (antes do banco \"%3\")")
                                       .arg(l.mid(193, 5), donos.first(), x.antes.value(donos.first()).banco);
            else
                nomeados << donos.first();
        }
        for (const QString& k : std::as_const(mudados))
            if (!nomeados.contains(k))
                achados << onde + QStringLiteral(": mudou o título %1, que nenhuma linha nomeia").arg(k);
    }
    return achados;
}

class HistoriasDoBB : public ::testing::TestWithParam<quint64> {};

TEST_P(HistoriasDoBB, RemessaDoBancoDoBrasilNumeraNoConvenioENaFaixa)
{
    confereAHistoria(GetParam(), remessasDoBancoDoBrasil);
}

INSTANTIATE_TEST_SUITE_P(Sementes, HistoriasDoBB, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
