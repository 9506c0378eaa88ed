#include "Semeadas.h"

#include "db/Banco.h"
#include "db/NossoNumero.h"
#include "platform/ui/Formatos.h"

#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

// The family booklets of a school of three units where one family's
// children have no booklet: every family title of the Itaú account is the
// bank's, numbered from the account's one series, whichever unit runs it
// and whether its booklet goes out or not. Each unit's year begins its own
// title sequence at the same number, so a number taken from that sequence
// meets the same number of the unit that ran first.
namespace {

using namespace escolas;

// Three units of one series each; family 1 with a child in each unit and
// "Gerar Carnê" left off for all three, family 2 likewise with booklets,
// family 3 in unit 02 only, without booklet.
Forma formaDasFamilias()
{
    Forma f = formaDeTresUnidades(2, 2028);
    f.parcelas.insert(QStringLiteral("PorFamilia"), 3);
    f.familias << Familia{{filhoDaPrimeiraSerie(0, QStringLiteral("ANA SEM CARNÊ"), true),
                           filhoDaPrimeiraSerie(1, QStringLiteral("BIA SEM CARNÊ"), true),
                           filhoDaPrimeiraSerie(2, QStringLiteral("CAIO SEM CARNÊ"), true)},
                          {}};
    f.familias << Familia{{filhoDaPrimeiraSerie(0, QStringLiteral("DIRCEU COM CARNÊ"), false),
                           filhoDaPrimeiraSerie(1, QStringLiteral("EVA COM CARNÊ"), false),
                           filhoDaPrimeiraSerie(2, QStringLiteral("FÁBIO COM CARNÊ"), false)},
                          {}};
    f.familias << Familia{{filhoDaPrimeiraSerie(1, QStringLiteral("GIL SÓ NA 02"), true)}, {}};
    f.geraTitulos = false;
    return f;
}

TEST(FamiliasSemCarne, TodaUnidadeNumeraOsTitulosDasFamiliasNaSerieUnicaDoConvenio)
{
    const QStringList achados = verificaNaForma(formaDasFamilias(), [](const Escola& e, const QString& pasta) {
        QStringList achados;
        const Gerador* porFamilia = gerador(QStringLiteral("PorFamilia"));
        for (const QString& unidade : e.unidades) {
            const Rodada r = porFamilia->roda(e, unidade, 3, e.forma.diaDasGeracoes, pasta);
            if (!r.falha.isEmpty())
                achados << QStringLiteral("a geração por família da unidade %1 falhou: %2").arg(unidade, r.falha);
        }
        // Every family title, booklet or not, carries a number of the
        // account's series: below the agreement's next number, and held
        // by no other title of the bank.
        const auto proximo = db::proximoNossoNumero(
            db::convenio(QStringLiteral("341"), QStringLiteral("0057"), QStringLiteral("12345"), QStringLiteral("109")), nullptr);
        if (!proximo)
            return achados << QStringLiteral("o próximo nosso número do convênio não foi lido");
        QSqlQuery q(db::ibdb());
        if (!q.exec(QStringLiteral("SELECT CARNUMUNI, CARNUMMAT, TRIM(CARNOSSO), CARREMESSA, TRIM(CARNUMBAN) FROM XOVDCAR "
                                   "WHERE CARTIPPAG = 'P' AND CARNUMPAR = '03' ORDER BY CARNUMUNI, CARNUMMAT")))
            return achados << QStringLiteral("os títulos não foram lidos");
        QMap<qint64, QString> donos;
        int titulos = 0;
        while (q.next()) {
            ++titulos;
            const QString quem = QStringLiteral("unidade %1, RGM %2 (carnê %3)")
                                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(3).toString());
            const qint64 numero = q.value(2).toString().toLongLong();
            if (q.value(4).toString() != QLatin1String("341"))
                achados << quem + QStringLiteral(": banco \"%1\"").arg(q.value(4).toString());
            if (numero <= 0 || numero >= *proximo)
                achados << quem + QStringLiteral(": nosso número %1 fora da série do convênio (próximo %2)")
                                      .arg(q.value(2).toString())
                                      .arg(*proximo);
            if (donos.contains(numero))
                achados << quem + QStringLiteral(": nosso número %1 também é de %2").arg(q.value(2).toString(), donos.value(numero));
            donos.insert(numero, quem);
        }
        // One title per family and unit: families 1 and 2 in each of the
        // three units, family 3 in unit 02.
        if (titulos != 7)
            achados << QStringLiteral("%1 títulos de família, esperados 7").arg(titulos);
        return achados;
    });
    EXPECT_TRUE(achados.isEmpty()) << achados.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
