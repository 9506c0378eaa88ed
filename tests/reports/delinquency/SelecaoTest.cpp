/*
 * Checks the search behind the lists of overdue titles and the helpers that work out a title's
 * payer, value and corrected value. The fixture stores two students of different families, series,
 * classes and enrolment types. Tests add titles that each break one condition, start from the
 * phone list's filter, change the fields under test and compare the keys returned. The value
 * helpers are tested on a row built by hand, without the database.
 */
#include "BancoDeInadimplencia.h"
#include "reports/delinquency/Inadimplencia.h"
#include "support/GravadorDeMensagens.h"

using namespace inadimplencia;

namespace {

const QDate kHoje(2011, 6, 15);

// 00020 is the one whose enrolments have type T, which the filter for transferred students goes
// by. Both students are enrolled in 2011 and 2012, so a title of 2012 is left out for its school
// year and not for want of an enrolment.
class Selecao : public BancoDeInadimplencia {
protected:
    void SetUp() override
    {
        BancoDeInadimplencia::SetUp();
        classe("1S", "1a SERIE", 350);
        classe("2S", "2a SERIE", 400, 2);
        familia("00001", "PAI UM", "MAE UM", "1111-1111");
        familia("00002", "PAI DOIS", "MAE DOIS", "2222-2222");
        aluno("00010", "ALUNO DEZ", "00001");
        aluno("00020", "ALUNO VINTE", "00002", "M", "T");
        for (const char* ano : {"2011", "2012"}) {
            matricula(ano, "00010", "1S", "A");
            matricula(ano, "00020", "2S", "B", "T");
        }
    }

    // "RGM/parcel" of each row.
    static QStringList chaves(const db::Lido<Linhas>& linhas)
    {
        // The order of the rows is kept, since several tests check it. A failed read gives an
        // empty list.
        QStringList c;
        if (linhas)
            for (const Linha& l : *linhas)
                c << texto(l, "CARNUMMAT") + QLatin1Char('/') + texto(l, "CARNUMPAR");
        return c;
    }

    // The filter of the phone list for the year 2011 as of kHoje.
    static FiltroDeAtrasados telefones()
    {
        FiltroDeAtrasados f;
        f.unidade = QStringLiteral("01");
        f.inicio = QDate(2011, 1, 1);
        f.fim = QDate(2011, 12, 31);
        f.tiposExcluidos = {QStringLiteral("D")};
        // The limit is strict: a title due on 14 June is listed, one due on the 15th is not.
        f.vencidoAntesDe = kHoje;
        f.anoLetivo = QStringLiteral("2011");
        return f;
    }
};

// A payment date before 1950 counts as no payment under the filter's default cut: 31 December 1949
// leaves the title open, 1 January 1950 settles it. Type D is out because this filter excludes it,
// while the reservation, type R, stays in.
TEST_F(Selecao, PhoneListTakesUnpaidTitlesDueBeforeTodayOfTheFirstDatesYear)
{
    titulo({"2011", "00010", "P", "05", 100, QDate(2011, 6, 14)});                       // overdue
    titulo({"2011", "00010", "P", "06", 100, QDate(2011, 6, 15)});                       // due today
    titulo({"2011", "00010", "P", "07", 100, QDate(2011, 7, 15)});                       // not yet due
    titulo({"2011", "00010", "P", "02", 100, QDate(2011, 2, 10), QDate(1949, 12, 31)});  // old mark: unpaid
    titulo({"2011", "00010", "P", "03", 100, QDate(2011, 3, 10), QDate(1950, 1, 1)});    // paid
    titulo({"2011", "00010", "D", "04", 100, QDate(2011, 4, 10)});                       // refinanced debt
    titulo({"2011", "00020", "R", "71", 100, QDate(2011, 1, 10)});                       // reservation
    titulo({"2012", "00020", "P", "01", 100, QDate(2011, 5, 10)});                       // other school year
    titulo({"2011", "00010", "P", "01", 100, QDate(2011, 1, 10), {}, {}, 0, "02"});      // other unit

    // The titles went in with parcel 05 before 02, so the result also shows the default order, by
    // RGM and then parcel.
    EXPECT_EQ(chaves(buscaAtrasados(telefones())), (QStringList{"00010/02", "00010/05", "00020/71"}));
}

TEST_F(Selecao, SeriesAndClassNarrowTheListAndAClassWithoutSeriesIsIgnored)
{
    titulo({"2011", "00010", "P", "01", 100, QDate(2011, 1, 10)});
    titulo({"2011", "00020", "P", "01", 100, QDate(2011, 1, 10)});
    FiltroDeAtrasados f = telefones();
    // The class alone changes nothing: 00010, of class A, is still listed. It counts once a series
    // is given, and then both must match, so 2S with class A finds nobody.
    f.turma = QStringLiteral("B");
    EXPECT_EQ(chaves(buscaAtrasados(f)).size(), 2);
    f.serie = QStringLiteral("2S");
    EXPECT_EQ(chaves(buscaAtrasados(f)), QStringList{"00020/01"});
    f.turma = QStringLiteral("A");
    EXPECT_TRUE(chaves(buscaAtrasados(f)).isEmpty());
}

TEST_F(Selecao, KindListUsesTheTypeAndThe1900CutWithoutTodaysLimit)
{
    titulo({"2011", "00010", "P", "01", 100, QDate(2011, 1, 10), QDate(1899, 12, 31)});  // unpaid
    titulo({"2011", "00010", "P", "02", 100, QDate(2011, 2, 10), QDate(1900, 1, 2)});    // paid
    titulo({"2011", "00010", "P", "09", 100, QDate(2011, 9, 10)});                       // due later: listed
    titulo({"2011", "00010", "M", "91", 100, QDate(2011, 2, 10)});
    FiltroDeAtrasados f = telefones();
    f.tiposExcluidos.clear();
    // Without this limit only the period bounds the due date, so parcel 09, due in September, is
    // listed although kHoje is in June.
    f.vencidoAntesDe.reset();
    f.tiposIguais = {QStringLiteral("P")};
    // The cut moves from 1950 to 1900: a payment dated 1899 still leaves the title open, but one
    // of 2 January 1900 now settles it.
    f.corte = Corte::Antes1900;
    EXPECT_EQ(chaves(buscaAtrasados(f)), (QStringList{"00010/01", "00010/09"}));
    // The types are joined by "and", not "or": the M title above would be listed if one match were
    // enough.
    f.tiposIguais = {QStringLiteral("M"), QStringLiteral("R")};  // both boxes: no title is both
    EXPECT_TRUE(chaves(buscaAtrasados(f)).isEmpty());
}

TEST_F(Selecao, TransferredStudentsAndEmptyValuesCanBeLeftOut)
{
    titulo({"2011", "00010", "P", "01", 100, QDate(2011, 1, 10)});
    titulo({"2011", "00010", "P", "02", 0, QDate(2011, 2, 10)});
    titulo({"2011", "00020", "P", "01", 100, QDate(2011, 1, 10)});
    FiltroDeAtrasados f = telefones();
    // Each condition removes one title: the first takes out 00020, whose enrolment has type T, the
    // second takes out parcel 02, whose value is zero.
    f.excluiTransferidos = true;
    f.soValorPositivo = true;
    EXPECT_EQ(chaves(buscaAtrasados(f)), QStringList{"00010/01"});
}

TEST_F(Selecao, FamilyAndDateOrders)
{
    // The new student has the lowest RGM but belongs to the second family, so ordering by family
    // puts 00010 ahead of him, which ordering by RGM alone would not. By due date he comes last,
    // with 10 March after 10 January and 10 February.
    aluno("00005", "IRMAO", "00002");
    matricula("2011", "00005", "1S", "A");
    titulo({"2011", "00020", "P", "02", 100, QDate(2011, 2, 10)});
    titulo({"2011", "00010", "P", "01", 100, QDate(2011, 1, 10)});
    titulo({"2011", "00005", "P", "01", 100, QDate(2011, 3, 10)});
    FiltroDeAtrasados f = telefones();
    f.ordem = Ordem::FamiliaRgmParcela;
    EXPECT_EQ(chaves(buscaAtrasados(f)), (QStringList{"00010/01", "00005/01", "00020/02"}));
    f.ordem = Ordem::VencimentoFamiliaRgmParcela;
    EXPECT_EQ(chaves(buscaAtrasados(f)), (QStringList{"00010/01", "00020/02", "00005/01"}));
}

// A year of a large school is a hundred thousand rows: the rows hold each
// column name once, not once a row.
TEST_F(Selecao, TheRowsShareTheirColumnNames)
{
    titulo({"2011", "00010", "P", "01", 100, QDate(2011, 1, 10)});
    titulo({"2011", "00020", "P", "02", 100, QDate(2011, 2, 10)});
    const auto linhas = buscaAtrasados(telefones());
    ASSERT_TRUE(linhas);
    ASSERT_EQ(linhas->size(), 2);
    // Equal names are not enough, as two separate copies would compare equal too. isSharedWith is
    // true only when both strings use the same buffer, and keys() keeps that, because copying a
    // QString shares its data.
    const QStringList primeira = linhas->at(0).keys(), segunda = linhas->at(1).keys();
    ASSERT_EQ(primeira, segunda);
    for (qsizetype c = 0; c < primeira.size(); ++c)
        EXPECT_TRUE(primeira[c].isSharedWith(segunda[c])) << qPrintable(primeira[c]);
}

TEST_F(Selecao, AFailedQueryGivesTheWindowItsReasonAndNoRows)
{
    // Dropping a table makes the query fail. The search hands the reason back in its result and
    // shows no message itself, so telling the user is left to the caller.
    executa(QStringLiteral("DROP TABLE XOVDCLA"));
    // Stands before the search so that a message shown by it would be recorded.
    GravadorDeMensagens mensagens;
    const auto lidas = buscaAtrasados(telefones());
    ASSERT_FALSE(lidas.has_value());
    EXPECT_TRUE(lidas.falha().texto.contains(QStringLiteral("Erro do banco de dados:")));
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

TEST(ValoresDoTitulo, PayerValueAndCorrectedValue)
{
    Linha l{{"ALUMAERES", "M"}, {"RESNOMPAI", "PAI"}, {"RESNOMMAE", "MAE"}, {"RESNOMTER", "TER"},
            {"CARVALCAR", 0.0}, {"CLAVALIND", 350.5}, {"CARDATVEN", QDate(2011, 6, 5)}};
    EXPECT_EQ(nomeDoPagador(l), "MAE");
    l["ALUMAERES"] = "T";
    EXPECT_EQ(nomeDoPagador(l), "TER");
    // A code that is none of father, mother or third person gives a blank name.
    l["ALUMAERES"] = "C";
    EXPECT_EQ(nomeDoPagador(l), "");
    // A value of zero falls back to the 350,50 of CLAVALIND, and so does the null set below; a
    // value above zero is used as it is.
    EXPECT_EQ(valorDoTitulo(l), db::Dinheiro::deCentavos(35050));
    l["CARVALCAR"] = QVariant(QMetaType(QMetaType::Double));
    EXPECT_EQ(valorDoTitulo(l), db::Dinheiro::deCentavos(35050));
    l["CARVALCAR"] = 100.0;
    EXPECT_EQ(valorDoTitulo(l), db::Dinheiro::deCentavos(10000));
    // The fine is 2% and each day late adds 0,1% of the value: 100 + 2 + 10 x 0,10 = 103,00. On
    // the due date itself the 2% is already charged.
    EXPECT_EQ(valorCorrigido(l, QDate(2011, 6, 15)), db::Dinheiro::deCentavos(10300));  // 10 days late
    EXPECT_EQ(valorCorrigido(l, QDate(2011, 6, 5)), db::Dinheiro::deCentavos(10200));   // due today: the fine only
    // Worked exactly and rounded once: 104,86 sixteen days late is
    // 104,86 x 1,036 = 108,63496 (108,6350 held to 1/10,000 first).
    l["CARVALCAR"] = 104.86;
    // Rounding in two steps would turn 108,6350 into 108,64, a cent too much.
    EXPECT_EQ(valorCorrigido(l, QDate(2011, 6, 21)), db::Dinheiro::deCentavos(10863));
}

}  // namespace
