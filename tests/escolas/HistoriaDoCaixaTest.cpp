#include "Semeadas.h"

#include "db/Banco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

// The counter's payments by cheque in the history (HistoriaDosCheques.h):
// each cheque the clerk typed for a title is stored once under that title's
// own key (unit, year, RGM, parcel, type, event), with its bank, number and
// amount, and the title says it was paid by cheque ("P" when the cheque is
// good only after the due date) and whether every cheque cleared, whatever
// moves, deletions and runs came after.
namespace {

using namespace escolas;

QStringList chequesNosSeusTitulos(const Historia& h, const QString&)
{
    QStringList achados;
    // The counter's first payment is by cheque.
    if (h.pagamentosNoCaixa > 0 && h.cheques.isEmpty())
        achados << QStringLiteral("a história pagou %1 títulos no caixa e nenhum com cheque").arg(h.pagamentosNoCaixa);
    QSqlQuery cheques(db::ibdb());
    cheques.prepare(QStringLiteral("SELECT TRIM(CHEQBANCO), TRIM(CHEQNUMCHE), CAST(ROUND(CHEQVALOR * 100, 0) AS BIGINT) FROM XOVDCHEQUE "
                                   "WHERE CHEQNUMUNI = ? AND CHEQANOLET = ? AND CHEQNUMMAT = ? AND CHEQTIPPAG = ? AND CHEQNUMPAR = ? "
                                   "AND CHEQCODEVE = ?"));
    QSqlQuery titulo(db::ibdb());
    titulo.prepare(QStringLiteral("SELECT TRIM(COALESCE(CARCHEQUE, '')), TRIM(COALESCE(CARCONCHE, '')), CARDATPAG FROM XOVDCAR "
                                  "WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = ? AND CARNUMPAR = ? "
                                  "AND COALESCE(CARCODEVE, 0) = ?"));
    for (const ChequeDaHistoria& c : h.cheques) {
        const QStringList k = c.titulo.split(QLatin1Char('/'));
        for (QSqlQuery* q : {&cheques, &titulo}) {
            for (int i = 0; i < 5; ++i)
                q->addBindValue(k.value(i));
            q->addBindValue(k.value(5).toInt());
            if (!q->exec())
                return achados << q->lastError().text();
        }
        QStringList guardados;
        while (cheques.next())
            guardados << QStringLiteral("%1/%2/%3").arg(cheques.value(0).toString(), cheques.value(1).toString(),
                                                          cheques.value(2).toString());
        const QString esperado = QStringLiteral("%1/%2/%3").arg(c.banco, c.numero).arg(c.centavos);
        if (guardados != QStringList{esperado})
            achados << QStringLiteral("título %1: o cheque %2 foi recebido; a tabela de cheques guarda [%3]")
                           .arg(c.titulo, esperado, guardados.join(QStringLiteral("; ")));
        if (!titulo.next()) {
            achados << QStringLiteral("título %1, pago com o cheque %2: não está mais na tabela de títulos").arg(c.titulo, c.numero);
            continue;
        }
        const QString marca = c.predatado ? QStringLiteral("P") : QStringLiteral("S");
        const QString compensado = c.compensado ? QStringLiteral("S") : QStringLiteral("N");
        if (titulo.value(0).toString() != marca || titulo.value(1).toString() != compensado || titulo.value(2).isNull())
            achados << QStringLiteral("título %1, pago com o cheque %2%3%4: CARCHEQUE \"%5\", CARCONCHE \"%6\", pago em \"%7\"")
                           .arg(c.titulo, c.numero, c.predatado ? QStringLiteral(" pré-datado") : QString(),
                                c.compensado ? QString() : QStringLiteral(" não compensado"), titulo.value(0).toString(),
                                titulo.value(1).toString(), titulo.value(2).toString());
    }
    return achados;
}

// "Excluir  Histórico" of a normal record with titles paid and open (in
// the schools with a child who did not move): the record goes, in its unit
// and year only; no title of the school changes.
QStringList exclusoesGuardamOsTitulos(const Historia& h, const QString&)
{
    QStringList achados;
    for (const ExclusaoDeHistorico& x : h.exclusoes) {
        const QString onde = QStringLiteral("%1: \"Excluir  Histórico\" de %2 na unidade %3").arg(x.porque, x.ano, x.unidade);
        if (x.pagos == 0 || x.abertos == 0)
            achados << onde + QStringLiteral(": %1 títulos pagos e %2 em aberto").arg(x.pagos).arg(x.abertos);
        if (x.registrosDepois != 0)
            achados << onde + QStringLiteral(": %1 matrículas ficaram").arg(x.registrosDepois);
        for (const QString& t : x.titulosMudados)
            achados << onde + QStringLiteral(": mudou o título ") + t;
    }
    return achados;
}

class HistoriasDoCaixa : public ::testing::TestWithParam<quint64> {};

TEST_P(HistoriasDoCaixa, ChequesFicamComOSeuTitulo)
{
    confereAHistoria(GetParam(), chequesNosSeusTitulos);
}

TEST_P(HistoriasDoCaixa, ExcluirHistoricoGuardaOsTitulos)
{
    confereAHistoria(GetParam(), exclusoesGuardamOsTitulos);
}

INSTANTIATE_TEST_SUITE_P(Sementes, HistoriasDoCaixa, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
