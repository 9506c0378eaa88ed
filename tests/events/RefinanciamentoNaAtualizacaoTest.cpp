#include "app/Sessao.h"
#include "db/Banco.h"
#include "db/Esquema.h"
#include "events/Refinanciamento.h"
#include "DevedorDoRefinanciamento.h"
#include "support/BancoDeTeste.h"

#include <QSqlQuery>

using namespace eventos;

namespace {

const QString kPassoDoCentavo = QStringLiteral("171_amounts_to_the_cent.sql");
const QString kPassoDoCombinado = QStringLiteral("245_refinanced_amounts_to_pay_back.sql");

// The amount to pay the clerk agrees for an open instalment of a refinanced
// debt is his, not the title's value: an upgrade neither overwrites it nor
// leaves it overwritten.
class RefinanciamentoNaAtualizacao : public DevedorDoRefinanciamento {
protected:

    // A debt of 1.000,00 in three instalments of 333,33, 333,33 and 333,34
    // (parcels 01 to 03), saved by the refinancing form.
    void refinancia()
    {
        Plano p(13);
        p[0] = {QStringLiteral("333,33"), data(10, 3), {}, QStringLiteral("N")};
        p[1] = {QStringLiteral("333,33"), data(10, 4), {}, QStringLiteral("N")};
        p[2] = {QStringLiteral("333,34"), data(10, 5), {}, QStringLiteral("N")};
        const GravacaoDoPlano r = gravaPlano(QStringLiteral("01"), ano(), QStringLiteral("00123"), Especie::Mensalidade, p);
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
    }
    // The plan loaded, the amounts typed over the parcels' values (an empty
    // text keeps the cell as loaded) and saved.
    void digita(const QStringList& valores, const QString& pagamentoDaTerceira = {})
    {
        bool ok = false;
        Plano p = carregaPlano(QStringLiteral("01"), ano(), QStringLiteral("00123"), Especie::Mensalidade, &ok);
        ASSERT_TRUE(ok);
        for (int i = 0; i < valores.size(); ++i)
            if (!valores[i].isEmpty())
                p[i].valor = valores[i];
        if (!pagamentoDaTerceira.isEmpty())
            p[2].pagamento = pagamentoDaTerceira;
        const GravacaoDoPlano r = gravaPlano(QStringLiteral("01"), ano(), QStringLiteral("00123"), Especie::Mensalidade, p);
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
    }
    QStringList aPagar()
    {
        QStringList v;
        QSqlQuery q(db::ibdb());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT CARNUMPAR, CAST(CAST(CARVALPAG AS NUMERIC(18,2)) AS VARCHAR(20)) FROM XOVDCAR "
                                          "WHERE CARTIPPAG = 'D' ORDER BY CARNUMPAR")));
        while (q.next())
            v << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        return v;
    }
    QString chave(const QString& parcela) const
    {
        return QStringLiteral("01/%1 RGM 00123 D/%2").arg(ano(), parcela);
    }
    void esquecePassos(const QStringList& passos)
    {
        for (const QString& p : passos)
            executa(QStringLiteral("DELETE FROM MORVALINE_ESQUEMA WHERE PASSO = ?"), {p});
    }
};

// A database of the version before the amounts went to the cent: the
// refinanced debt's typed amounts to pay go through the upgrade as typed.
TEST_F(RefinanciamentoNaAtualizacao, UpgradeOfAnOlderDatabaseKeepsTheTypedAmountToPay)
{
    esquecePassos({kPassoDoCentavo, kPassoDoCombinado});
    refinancia();
    digita({QStringLiteral("250,00"), {}, QStringLiteral("300")});
    ASSERT_EQ(aPagar(), (QStringList{"01 250.00", "02 333.33", "03 300.00"}));

    QString erro;
    QStringList avisos;
    ASSERT_TRUE(db::aplicaEsquema(&erro, &avisos)) << erro.toStdString();
    EXPECT_EQ(aPagar(), (QStringList{"01 250.00", "02 333.33", "03 300.00"}));
    EXPECT_FALSE(avisos.join(QLatin1Char('\n')).contains(QStringLiteral("RGM 00123 D/"))) << avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_AJUSTES")), 0);
}

// A database an earlier version already upgraded: its step to the cent set
// the typed amounts to pay to the parcels' values and listed each change.
// The upgrade puts back each one still as that step left it (the instalment
// open, its amount to pay the one the step wrote) and lists it; one the
// clerk typed again since, or one settled since, and a monthly fee the step
// corrected, stay as they are. Applied once: nothing more on a second run.
TEST_F(RefinanciamentoNaAtualizacao, UpgradePutsBackTheTypedAmountsToPayAnEarlierUpgradeOverwrote)
{
    refinancia();
    digita({QStringLiteral("250,00"), QStringLiteral("260,00"), QStringLiteral("270,00")});
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARVALCAR, "
                           "CARVALPAG) VALUES ('01', ?, '00123', 'P', '05', 360, 360)"),
            {ano()});
    // What the earlier version's step wrote and listed.
    for (const auto& [parcela, digitado, valor] : {std::tuple{"01", 250.0, 333.33}, {"02", 260.0, 333.33}, {"03", 270.0, 333.34}}) {
        executa(QStringLiteral("UPDATE XOVDCAR SET CARVALPAG = CARVALCAR WHERE CARTIPPAG = 'D' AND CARNUMPAR = ?"),
                {QLatin1String(parcela)});
        executa(QStringLiteral("INSERT INTO MORVALINE_AJUSTES (PASSO, TABELA, CHAVE, COLUNA, ANTES, DEPOIS) "
                               "VALUES (?, 'XOVDCAR', ?, 'CARVALPAG', ?, ?)"),
                {kPassoDoCentavo, chave(QLatin1String(parcela)), digitado, valor});
    }
    executa(QStringLiteral("INSERT INTO MORVALINE_AJUSTES (PASSO, TABELA, CHAVE, COLUNA, ANTES, DEPOIS) "
                           "VALUES (?, 'XOVDCAR', ?, 'CARVALPAG', 400, 360)"),
            {kPassoDoCentavo, QStringLiteral("01/%1 RGM 00123 P/05").arg(ano())});
    // Since then parcel 02 was typed again and parcel 03 paid.
    digita({{}, QStringLiteral("265,00")}, data(9, 5));
    ASSERT_EQ(aPagar(), (QStringList{"01 333.33", "02 265.00", "03 333.34"}));
    esquecePassos({kPassoDoCombinado});

    QString erro;
    QStringList avisos;
    ASSERT_TRUE(db::aplicaEsquema(&erro, &avisos)) << erro.toStdString();
    EXPECT_EQ(aPagar(), (QStringList{"01 250.00", "02 265.00", "03 333.34"}));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT CARVALPAG FROM XOVDCAR WHERE CARTIPPAG = 'P'")).toDouble(), 360);
    const QString lista = avisos.join(QLatin1Char('\n'));
    EXPECT_TRUE(lista.contains(QStringLiteral("Título ") + chave(QStringLiteral("01"))
                               + QStringLiteral(": CARVALPAG de 333,33 para 250,00")))
        << lista.toStdString();
    EXPECT_EQ(lista.count(QStringLiteral("CARVALPAG de")), 1) << lista.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_AJUSTES WHERE PASSO = ?"), {kPassoDoCombinado}), 1);

    for (int vez = 0; vez < 2; ++vez) {
        avisos.clear();
        if (vez == 1)
            esquecePassos({kPassoDoCombinado});
        ASSERT_TRUE(db::aplicaEsquema(&erro, &avisos)) << erro.toStdString();
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(aPagar(), (QStringList{"01 250.00", "02 265.00", "03 333.34"}));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MORVALINE_AJUSTES WHERE PASSO = ?"), {kPassoDoCombinado}), 1);
    }
}

}  // namespace
