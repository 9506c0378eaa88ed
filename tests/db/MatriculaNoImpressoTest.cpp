/*
 * Checks how the wording of an enrolment on a printout follows the student's record. Each record
 * map goes through matriculaNoImpresso, whose result palavrasDaMatricula uses to reword the
 * printout's own phrase and fraseDaMatricula uses to build that phrase with the class after it.
 * Every phrase is tried against four records: enrolled, left on a known day, left without a usable
 * day, and no record.
 */
#include "db/MatriculaNoImpresso.h"

#include <gtest/gtest.h>

// Each printout's own words for an enrolment, as a record of each kind has
// them: an enrolment keeps them, a record that says he left turns them into
// the day he left and the class he left, and no record says nothing.
namespace {

struct Caso {
    const char* palavras;
    const char* matriculado;
    const char* transferidoNoDia;
    const char* transferidoSemDia;
};

TEST(MatriculaNoImpresso, AsPalavrasDeCadaImpressoComoORegistroAsTem)
{
    // Punctuation and outer spaces must survive the rewording, down to the two closing spaces of
    // the third row. "regularmente  matriculado na(o)" loses its adverb and becomes
    // "transferido(a) em 15/06/2029 da(o)". A bare "na(o)" has no verb to carry the day, so just
    // the preposition turns.
    const Caso casos[] = {
        {", devidamente matriculado(a) na ", ", devidamente matriculado(a) na ", ", transferido(a) em 15/06/2029 da ",
         ", transferido(a) da "},
        {"devidamente matriculado(a) na ", "devidamente matriculado(a) na ", "transferido(a) em 15/06/2029 da ",
         "transferido(a) da "},
        {" ,devidamente matriculado(a) na  ", " ,devidamente matriculado(a) na  ", " ,transferido(a) em 15/06/2029 da  ",
         " ,transferido(a) da  "},
        {", matriculado(a) na ", ", matriculado(a) na ", ", transferido(a) em 15/06/2029 da ", ", transferido(a) da "},
        {", regularmente  matriculado na(o) ", ", regularmente  matriculado na(o) ",
         ", transferido(a) em 15/06/2029 da(o) ", ", transferido(a) da(o) "},
        {", regularmente  matriculado", ", regularmente  matriculado", ", transferido(a) em 15/06/2029", ", transferido(a)"},
        {"na(o)", "na(o)", "da(o)", "da(o)"},
    };
    const QVariantMap matriculado{{"HISNUMMAT", "01234"}, {"TIPODOANO", "N"}, {"HISTRAN", QVariant()}};
    const QVariantMap saiuNoDia{{"HISNUMMAT", "01234"}, {"TIPODOANO", "T"}, {"HISTRAN", QDate(2029, 6, 15)}};
    // A day up to 1950 is no day.
    const QVariantMap saiuSemDia{{"HISNUMMAT", "01234"}, {"TIPODOANO", "T "}, {"HISTRAN", QDate(1950, 1, 1)}};
    // A null HISNUMMAT with the other fields empty stands for no record: the phrase must come out
    // empty even though a class is passed.
    const QVariantMap semRegistro{{"HISNUMMAT", QVariant()}, {"TIPODOANO", ""}, {"HISTRAN", QVariant()}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.palavras);
        const QString palavras = QString::fromUtf8(c.palavras);
        EXPECT_EQ(db::palavrasDaMatricula(db::matriculaNoImpresso(matriculado), palavras), QString::fromUtf8(c.matriculado));
        EXPECT_EQ(db::palavrasDaMatricula(db::matriculaNoImpresso(saiuNoDia), palavras), QString::fromUtf8(c.transferidoNoDia));
        EXPECT_EQ(db::palavrasDaMatricula(db::matriculaNoImpresso(saiuSemDia), palavras), QString::fromUtf8(c.transferidoSemDia));
        EXPECT_EQ(db::fraseDaMatricula(db::matriculaNoImpresso(semRegistro), palavras, QStringLiteral("1S, turma A")), QString());
    }
    EXPECT_EQ(db::fraseDaMatricula(db::matriculaNoImpresso(saiuNoDia), QStringLiteral(", devidamente matriculado(a) na "),
                                   QStringLiteral("1S, turma A")),
              QStringLiteral(", transferido(a) em 15/06/2029 da 1S, turma A"));
}

}  // namespace
