/*
 * Checks the position of a family: the titles of all its children in one report, reached from the
 * RGM of any one child. The tests follow the order the report needs: alunoDaFamilia turns unit,
 * year and RGM into a student with a family code, titulosDaFamilia takes that code and returns the
 * titles, and montaPosicaoDaFamilia lays them out with totals by student and by family. The first
 * fixture reshapes ready-made payments so that the sums can be checked by hand; the second uses
 * the demo school.
 */
#include "BancoDePagamentos.h"
#include "app/FormRegistry.h"
#include "db/Demo.h"
#include "support/BancoDeTeste.h"
#include "platform/report/Relatorio.h"
#include "reports/finance/PosicaoDaFamilia.h"
#include "reports/finance/Registro.h"

#include <algorithm>

// Puts the titles of the base fixture under one family code and gives one of them a fine and
// another a payment date that means unpaid.
class PosicaoDaFamilia : public BancoDePagamentos {
protected:
    void SetUp() override
    {
        BancoDePagamentos::SetUp();
        // With no WHERE, every title gets the same code, which is what makes 00010 and 00011 one
        // family.
        executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMCOD = '00001'"));
        executa(QStringLiteral("UPDATE XOVDCAR SET CARVALMUL = 10 WHERE CARNUMMAT = '00011' AND CARNUMPAR = '02'"));
        executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = '1900-01-01' WHERE CARNUMMAT = '00011' AND CARNUMPAR = '99'"));
    }
    // Reads the elements prefix0 to prefix(n-1), going through every item of one before the next.
    // With two students, R_ therefore gives the first column for 00010 and 00011, then the second
    // column for both, and so on, not one student after the other.
    static QStringList textos(const relatorio::PaginaDoDocumento& p, const QString& prefixo, int n)
    {
        QStringList r;
        for (int i = 0; i < n; ++i)
            for (const auto& item : p.doElemento(prefixo + QString::number(i)))
                r << item.texto;
        return r;
    }
};

TEST_F(PosicaoDaFamilia, StudentAndFamilyTitlesWithTotals)
{
    const auto lido = financeiro::alunoDaFamilia(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("00011"));
    // Two levels: the outer value says that the read worked, the inner one that a student was
    // found. The search for 2013 below shows the difference, as it succeeds and finds nobody.
    ASSERT_TRUE(lido && *lido);
    const auto& aluno = *lido;
    EXPECT_EQ(aluno->nome, QStringLiteral("BRUNO LIMA"));
    EXPECT_EQ(aluno->codigoDaFamilia, QStringLiteral("00001"));
    EXPECT_TRUE(aluno->responsavel.isEmpty());  // the other payer is not named here
    const auto outroAno = financeiro::alunoDaFamilia(QStringLiteral("01"), QStringLiteral("2013"), QStringLiteral("00011"));
    ASSERT_TRUE(outroAno);
    EXPECT_FALSE(*outroAno);

    const auto titulos = financeiro::titulosDaFamilia(QStringLiteral("01"), QStringLiteral("2012"), aluno->codigoDaFamilia);
    ASSERT_EQ(titulos->size(), 8);  // the fee of 2011 is not of the year
    const auto m99 = *std::find_if(titulos->begin(), titulos->end(), [](const listas::Linha& l) {
        return listas::texto(l, "CARTIPPAG") == QLatin1String("M");
    });
    EXPECT_TRUE(m99.value(QStringLiteral("CARVALPAG")).isNull());  // paid on 01/01/1900: unpaid
    EXPECT_TRUE(m99.value(QStringLiteral("CARDATPAG")).isNull());

    relatorio::Relatorio r;
    financeiro::montaPosicaoDaFamilia(r, *titulos, QDate(2012, 4, 2));
    const auto documento = r.monta();
    ASSERT_EQ(documento.paginas.size(), 1);
    const auto& p = documento.paginas.first();
    QStringList rgms;
    for (const auto& item : p.doElemento(QStringLiteral("G_RGM")))
        rgms << item.texto;
    EXPECT_EQ(rgms, (QStringList{"RGM: 00010", "RGM: 00011"}));
    // value, fine, to receive (value + fine, only where there is a fine), paid
    EXPECT_EQ(textos(p, QStringLiteral("R_"), 4),
              (QStringList{"1.600,00", "890,00", "0,00", "10,00", "0,00", "410,00", "-5,00", "570,00"}));
    // The family's line adds the two students: 1.600,00 + 890,00 = 2.490,00, and -5,00 + 570,00 =
    // 565,00 paid. The 410,00 to receive is the one title with a fine, 400,00 + 10,00.
    EXPECT_EQ(textos(p, QStringLiteral("F_"), 4), (QStringList{"2.490,00", "10,00", "410,00", "565,00"}));
    // Registration comes first, since the registry is asked for the window by its class name.
    registraJanelasReportsFinance();
    EXPECT_TRUE(FormRegistry::disponivel(QStringLiteral("TFrm_pospag_osko")));
}

// On the demo school a family's position lists the titles of every child of
// the family, whichever child is typed.
class PosicaoDaFamiliaNaDemonstracao : public BancoDeTeste {};

TEST_F(PosicaoDaFamiliaNaDemonstracao, ListsTheTitlesOfEveryChildOfTheFamily)
{
    QString erro;
    ASSERT_TRUE(db::preencheDemo(nullptr, &erro)) << erro.toStdString();
    // The demo's titles are looked up under the current year, so the year can't be a fixed one
    // here.
    const QString ano = QString::number(QDate::currentDate().year());
    // The RGM typed is the last child in the first case and the middle one in the second, so
    // siblings both before and after it have to be listed.
    const struct {
        const char* rgm;
        QStringList filhos;
    } casos[] = {
        {"00002", {"00001", "00002"}},
        {"00008", {"00007", "00008", "00009"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rgm);
        const auto aluno = financeiro::alunoDaFamilia(QStringLiteral("01"), ano, QString::fromLatin1(c.rgm));
        ASSERT_TRUE(aluno && *aluno);
        const auto titulos = financeiro::titulosDaFamilia(QStringLiteral("01"), ano, (*aluno)->codigoDaFamilia);
        ASSERT_TRUE(titulos);
        QStringList filhos;
        for (const auto& t : *titulos)
            filhos << listas::texto(t, "CARNUMMAT");
        // A child has a row for each title. Dropping repeats keeps the first of each, so the
        // comparison also checks that the children first appear in RGM order.
        filhos.removeDuplicates();
        EXPECT_EQ(filhos, c.filhos);
    }
}
