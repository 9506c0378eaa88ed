/*
 * Checks the school that criaEscola builds for other tests, by counting rows in the database and
 * then asking the returned object for its own view. If a count here is off, tests that rest on
 * that school are suspect too.
 */
#include "support/BancoDeTeste.h"
#include "support/EscolaDasJanelas.h"
#include "support/GravadorDeMensagens.h"

#include <gtest/gtest.h>

using namespace escola_das_janelas;

namespace {

class EscolaDasJanelasTest : public BancoDeTeste {
protected:
    GravadorDeMensagens mensagens;
};

}  // namespace

// The school holds what its header promises, made by the save routines.
TEST_F(EscolaDasJanelasTest, TwoUnitsSharingSeriesAndAFamilyWithTextsAtFullWidth)
{
    QString erro;
    const auto escola = criaEscola(&erro);
    // Must be an ASSERT, because the lines below dereference escola. The failure text joins the
    // returned error with the last recorded message.
    ASSERT_TRUE(escola) << erro.toStdString() << " / " << mensagens.ultimo().toStdString();
    // CHAR_LENGTH counts characters and not bytes, so accented letters don't distort the width.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDUNI WHERE UNINUMUNI IN ('01', '02') AND CHAR_LENGTH(UNIDESUNI) = 60")), 2);
    // Two series in each of two units.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCLA WHERE CLACODSER IN ('1S', '2S')")), 4);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(DISTINCT ALUNUMUNI) FROM XOVDALU WHERE ALUNUMCOD = ?"), {escola->familia}), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDALU WHERE CHAR_LENGTH(ALUNOMALU) = 50")), 7);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDRES WHERE RESNUMCOD = ? AND CHAR_LENGTH(RESNOMTER) = 200"),
                    {escola->familia}),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS WHERE HISANOLET = ?"), {escola->ano}), 7);
    // Neither unit nor year is filtered, so the 24 open titles are the student's total.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMMAT = ? AND CARTIPPAG = 'P' AND CARDATPAG IS NULL"),
                    {escola->rgm.value(QStringLiteral("MUITAS"))}),
              24);
    // The same event code exists once in each unit.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDEVE WHERE EVECODEVE = ? AND CHAR_LENGTH(EVEDESEVE) = 30"),
                    {escola->evento}),
              2);
    // F1 and BOLSISTA in unit 01, F3 in unit 02, each at its unit's value.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARTIPPAG = 'E' AND CARCODEVE = ? AND "
                                   "((CARNUMUNI = '01' AND CARVALCAR = 85.5) OR (CARNUMUNI = '02' AND CARVALCAR = 95.75))"),
                    {escola->evento.toInt()}),
              3);
    EXPECT_EQ(escola->cobrados(QStringLiteral("01")).size(), 3);
    EXPECT_EQ(escola->cobrados(QStringLiteral("02")).size(), 2);
    EXPECT_EQ(escola->mensalidadeDe(escola->rgm.value(QStringLiteral("F3"))), 147000);
}
