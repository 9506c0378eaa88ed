#include "db/Banco.h"
#include "db/Familias.h"
#include "support/BancoDeTeste.h"

#include <QSqlQuery>
#include <tuple>

// A student pairs with exactly one family row, whatever rows an older
// database holds for his family's code: the row of his own unit, else the
// one of the lowest unit; a row with no unit comes before every unit, and
// two rows of one unit give one of them.
class FamiliaDoAluno : public BancoDeTeste {};

TEST_F(FamiliaDoAluno, PairsEachStudentWithOneRowByTheUnitRule)
{
    struct Caso {
        const char* codigo;
        const char* unidadeDoAluno;
        std::initializer_list<std::pair<const char*, const char*>> familias;  // unit ("" for none), father
        const char* esperado;                                                 // father of the row read
    };
    const Caso casos[] = {
        {"00001", "02", {{"01", "A01"}, {"02", "A02"}, {"03", "A03"}}, "A02"},
        {"00002", "02", {{"03", "B03"}, {"01", "B01"}}, "B01"},
        {"00003", "01", {{"01", "C01"}}, "C01"},
        {"00004", "02", {{"", "D--"}, {"01", "D01"}}, "D--"},
        {"00005", "02", {{"02", "E02"}, {"", "E--"}}, "E02"},
        {"00006", "01", {{"02", "F02a"}, {"02", "F02b"}}, nullptr},  // either, once
    };
    int rgm = 0;
    for (const Caso& c : casos) {
        for (const auto& [unidade, pai] : c.familias)
            executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI) VALUES (NULLIF(?, ''), ?, ?)"),
                    {QLatin1String(unidade), QLatin1String(c.codigo), QLatin1String(pai)});
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD) VALUES (?, ?, ?)"),
                {QLatin1String(c.unidadeDoAluno), QString::number(++rgm).rightJustified(5, QLatin1Char('0')),
                 QLatin1String(c.codigo)});
    }
    for (const Caso& c : casos) {
        QSqlQuery q(db::ibdb());
        q.prepare(QStringLiteral("SELECT XOVDRES.RESNOMPAI FROM XOVDALU, XOVDRES WHERE XOVDALU.ALUNUMCOD = ? AND ")
                  + db::familiaDoAluno());
        q.addBindValue(QLatin1String(c.codigo));
        ASSERT_TRUE(q.exec());
        QStringList pais;
        while (q.next())
            pais << q.value(0).toString();
        ASSERT_EQ(pais.size(), 1) << c.codigo << ": " << pais.join(QLatin1Char(',')).toStdString();
        if (c.esperado)
            EXPECT_EQ(pais[0], QLatin1String(c.esperado)) << c.codigo;
    }
}
