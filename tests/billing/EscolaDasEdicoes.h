/*
 * Fixture that fills the test database with one small school through plain INSERTs and then reads
 * the billed titles back as text. SetUp resets the shared session, selects unit 01 and writes the
 * rows in one go. A derived test runs its billing step and compares titulos() and eventos(), both
 * built on linhas(), with lists of expected strings. The session is global, so it is reset on the
 * way in and on the way out.
 */
#pragma once
#include "app/Sessao.h"
#include "db/Banco.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// Unit "01", school year 2026 (PARNUMSEQ 0), series "1S" (fee 400,
// enrolment 300, material enrolment 250, reservation 200, series discount
// 10 %). ANA DESCONTO, RGM 00031: enrolment "D", 10 % discount, own day 31,
// HISVALOR 380, family 00007, events 01 and 03 marked for May, 04 for June,
// plan events 02 (value from the event, 10 %) and 05 (70) for parcel 03.
// BIA BOLSISTA, RGM 00032: full scholarship. Both charged the enrolment.
class EscolaDasEdicoes : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // INSERTs would still run.
        if (IsSkipped())
            return;
        // Clears whatever an earlier test in the same process left in the session before the unit
        // is chosen.
        sessao() = Sessao{};
        sessao().UnidadeAtual = QStringLiteral("01");
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES ('01', '2026', 0)"));
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLANUMSEQ, CLACODIND, CLAVALIND, CLAMAT, "
                               "CLAVALMAT, CLAVALRES, CLADESESER) VALUES ('01', '1S', '1ª SÉRIE', 1, 'R$', 400, 300, 250, 200, 10)"));
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI) VALUES ('01', '00007', 'PAI')"));
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUPERDES, ALUVALDES, ALUDATVEN, "
                               "ALUTIPMAT) VALUES ('01', '00031', '00007', 'ANA DESCONTO', 10, 0, 31, 'D')"));
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUPERDES, ALUVALDES, ALUDATVEN, "
                               "ALUTIPMAT) VALUES ('01', '00032', '00007', 'BIA BOLSISTA', 100, 0, 0, 'N')"));
        // The stored 380 differs from the series fee of 400 and from 400 less 10 % (360), so a
        // title shows which figure it came from.
        for (const auto& [rgm, chamada, tipmat, hisvalor] :
             {std::tuple{"00031", "01", "D", 380}, std::tuple{"00032", "02", "N", 0}})
            executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, "
                                   "HISTIPMAT, HIS_CARNE, HISCOBMAT, HISVALOR, HISVALORM) "
                                   "VALUES ('01', '2026', ?, '1S', 'A', ?, ?, 'S', 'S', ?, 0)"),
                    {QLatin1String(rgm), QLatin1String(chamada), QLatin1String(tipmat), hisvalor});
        // The first element names the pair type, which the braced ones after it take. Each event
        // has its own value, so an amount points back to one event.
        for (const auto& [codigo, valor] : {std::pair{"01", 30}, {"02", 50}, {"03", 45}, {"04", 60}, {"05", 80}})
            executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEVALEVE) VALUES ('01', ?, ?)"),
                    {QLatin1String(codigo), valor});
        for (const auto& [codigo, maio, junho] : {std::tuple{"01", "X", ""}, {"03", "X", ""}, {"04", "", "X"}})
            executa(QStringLiteral("INSERT INTO XOVDEVE2 (EVE2NUMUNI, EVE2ANOLET, EVE2CODEVE, EVE2NUMMAT, EVE2MES05, EVE2MES06) "
                                   "VALUES ('01', '2026', ?, '00031', ?, ?)"),
                    {QLatin1String(codigo), QLatin1String(maio), QLatin1String(junho)});
        // PLANVALCAR is 0 here, while event 02 is worth 50 in XOVDEVE. The plan stores the code as
        // the number 2, the event table as the text '02'.
        executa(QStringLiteral("INSERT INTO XOVDPLAN (PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR, PLANDATVEN, PLANVALCAR, "
                               "PLANPERDES, PLANTIPPAG, PLANCODEVE) VALUES ('01', '2026', '00031', '03', ?, 0, 10, 'E', 2)"),
                {QDate(2026, 3, 15)});
        // The plan's 70 differs from the 80 of event 05, which tells the two sources apart, and
        // the NULL discount covers a plan row without a percentage.
        executa(QStringLiteral("INSERT INTO XOVDPLAN (PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR, PLANDATVEN, PLANVALCAR, "
                               "PLANPERDES, PLANTIPPAG, PLANCODEVE) VALUES ('01', '2026', '00031', '03', ?, 70, NULL, 'E', 5)"),
                {QDate(2026, 3, 20)});
    }
    // GoogleTest also calls this after a skipped SetUp, so it relies on nothing that SetUp
    // inserted.
    void TearDown() override
    {
        sessao() = Sessao{};
        BancoDeTeste::TearDown();
    }

    // The rows of a query, columns joined by "|" (numbers plain, dates
    // ISO, NULL empty).
    QStringList linhas(const QString& sql)
    {
        QSqlQuery q(db::ibdb());
        QStringList r;
        // A failed query gives one "erro" row, so it can't pass for an empty result.
        if (!q.exec(sql))
            return {QStringLiteral("erro")};
        while (q.next()) {
            QStringList colunas;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                // NULL is tested first, since a null value still carries its column's type.
                // QString::number keeps six significant digits: 380.0 reads "380", but 12345.67
                // would read "12345.7".
                colunas.append(v.isNull() ? QString()
                               : v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                               : v.typeId() == QMetaType::Double ? QString::number(v.toDouble())
                                                                 : v.toString());
            }
            r.append(colunas.join(QLatin1Char('|')));
        }
        return r;
    }
    // Everything but events, by student and then parcel. The RGM is not among the columns, so a
    // row's position tells whose it is. A row with a NULL CARTIPPAG appears neither here nor in
    // eventos().
    QStringList titulos()
    {
        return linhas(QStringLiteral("SELECT CARNUMUNI, CARVALCAR, CARVALPAG, CARVALRES, CARPERDES, CARDATVEN, CARNUMSEQ, "
                                     "CARNUMCOD FROM XOVDCAR WHERE CARTIPPAG <> 'E' ORDER BY CARNUMMAT, CARNUMPAR"));
    }
    // Sorted by event code alone: two titles of the same event come in no guaranteed order.
    QStringList eventos()
    {
        return linhas(QStringLiteral("SELECT CARCODEVE, CARNUMPAR, CARVALCAR, CARVALPAG, CARPERDES, CARDATVEN, CARCODIND, "
                                     "CARNUMSEQ FROM XOVDCAR WHERE CARTIPPAG = 'E' ORDER BY CARCODEVE"));
    }

    GravadorDeMensagens mensagens;
};
