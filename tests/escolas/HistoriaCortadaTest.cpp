#include "Semeadas.h"

#include "db/Banco.h"
#include "platform/ui/Formatos.h"
#include "settlement/Baixa.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

// I4 over the runs the history adds at the counter and at the bank: cut in
// the middle (the database refuses one of its rows, through a trigger, as a
// crash between two of its statements would leave it), a run says it
// failed and leaves every row of the history's database as it was: no
// title settled without its cheque, no return's payments half recorded.
namespace {

using namespace escolas;

// A statement of the test's own text, committed.
QString executa(const QString& sql)
{
    QSqlQuery q(db::ibdb());
    if (!q.exec(sql))
        return sql.left(60) + QStringLiteral(": ") + q.lastError().text();
    return {};
}

// Runs `corte` with the trigger `gatilho` in place; what it must leave: no
// row changed. `corte` returns true when the run said it stored its work.
QStringList cortada(const QString& onde, const QString& gatilho, const QString& nome, const std::function<bool()>& corte)
{
    QStringList achados;
    executa(QStringLiteral("CREATE EXCEPTION CORTE 'corte no meio do trabalho'"));
    if (const QString e = executa(gatilho); !e.isEmpty())
        return {onde + QStringLiteral(": ") + e};
    QString erro;
    QMap<QString, QStringList> antes, depois;
    if (!todasAsLinhas(antes, &erro))
        return {erro};
    const bool disseQueGravou = corte();
    if (!todasAsLinhas(depois, &erro))
        return {erro};
    executa(QStringLiteral("DROP TRIGGER ") + nome);
    if (disseQueGravou)
        achados << onde + QStringLiteral(": cortada, disse que gravou");
    for (const QString& m : linhasMudadas(antes, depois))
        achados << onde + QStringLiteral(", cortada: ") + m;
    return achados;
}

QStringList cortesDaHistoria(const Historia& h, const QString& pasta)
{
    QStringList achados;
    QString erro;
    const auto agora = titulosAgora(&erro);
    if (!agora)
        return {erro};
    const int edicao = h.escola.forma.edicao;

    // A counter payment by cheque whose cheque the database refuses: the
    // title stays open. An open fee title of the first year, else of a
    // later one (a school whose children all had a full scholarship in
    // the first year billed no fee then).
    QString aberto, depois;
    for (auto t = agora->cbegin(); t != agora->cend(); ++t) {
        const QStringList k = t.key().split(QLatin1Char('/'));
        if (t->aberto && k.value(3) == QLatin1String("P") && k.value(5) == QLatin1String("0"))
            (k.value(1) == h.anos.first() ? aberto : depois) = t.key();
    }
    if (aberto.isEmpty())
        aberto = depois;
    // None open where the ledger bills none either (a school whose one
    // child holds a full scholarship): nothing to pay at the counter.
    const auto livroTemAberto = [&h] {
        for (const TituloDoLivro& t : h.escola.livro.titulos())
            if (t.tipo == QLatin1String("P") && t.evento == 0 && t.centavos > 0 && !t.talvez && !h.escola.livro.pagamento(t.chave()))
                return true;
        return false;
    };
    if (aberto.isEmpty()) {
        if (livroTemAberto())
            achados << QStringLiteral("a história não deixou título em aberto para pagar no caixa");
    } else {
        const QStringList k = aberto.split(QLatin1Char('/'));
        achados << cortada(QStringLiteral("baixa no caixa do título %1 com cheque").arg(aberto),
                           QStringLiteral("CREATE TRIGGER CORTA_CHEQUE FOR XOVDCHEQUE BEFORE INSERT AS BEGIN EXCEPTION CORTE; END"),
                           QStringLiteral("CORTA_CHEQUE"), [&] {
                               const NaUnidade login(h.doAno(k.value(1)), k.value(0));
                               QString motivo;
                               QList<baixa::LinhaDeBaixa> linhas = baixa::carregaTitulos(k.value(0), k.value(1), k.value(2), edicao, &motivo);
                               for (baixa::LinhaDeBaixa& l : linhas) {
                                   if (l.tipo != k.value(3) || l.parcela != k.value(4) || l.codigoEvento != 0)
                                       continue;
                                   l.dataPagto = l.vencimento.isValid() ? l.vencimento : QDate(k.value(1).toInt(), 12, 1);
                                   l.flag = QStringLiteral("S");
                                   if (!baixa::recalculaLinha(l, edicao, {}, l.dataPagto, &motivo))
                                       return false;
                                   Historia copia = h;
                                   copia.pagamentosNoCaixa = 0;
                                   talvezComCheque(copia, l, edicao);
                                   return baixa::gravaLinha(l, &motivo);
                               }
                               return false;
                           });
    }

    // The Bradesco return of the Itaú slips (editions 3 and 9) whose third
    // payment without a title the database refuses: none is kept.
    if ((edicao == 3 || edicao == 9) && !h.boletos.isEmpty()) {
        QString terceiro;
        int n = 0;
        for (const BoletoImpresso& b : h.boletos)
            if (b.banco == QLatin1String("341") && h.remessas.contains(b.arquivo) && ++n == 3)
                terceiro = b.nosso;
        if (!terceiro.isEmpty())
            achados << cortada(QStringLiteral("retorno Bradesco dos boletos Itaú"),
                               QStringLiteral("CREATE TRIGGER CORTA_RETORNO FOR XOVDBXERR BEFORE INSERT AS BEGIN "
                                              "IF (TRIM(LEADING '0' FROM TRIM(NEW.BXERRNOSSO)) = '%1') THEN EXCEPTION CORTE; END")
                                   .arg(terceiro.toInt()),
                               QStringLiteral("CORTA_RETORNO"), [&] {
                                   Historia copia = h;
                                   return leRetornoDoBradesco(copia, h.anos.last(), 12, pasta).isEmpty();
                               });
    }
    return achados;
}

class HistoriasCortadas : public ::testing::TestWithParam<quint64> {};

TEST_P(HistoriasCortadas, CorteNoMeioNaoDeixaMetadeNemDizQueGravou)
{
    confereAHistoria(GetParam(), cortesDaHistoria);
}

INSTANTIATE_TEST_SUITE_P(Sementes, HistoriasCortadas, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
