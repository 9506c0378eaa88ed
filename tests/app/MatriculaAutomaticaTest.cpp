/*
 * Exercises the automatic enrolment that closes a school year: TransfereAlunos reads a unit's
 * records of one year and writes those of the next. The fixture sets up one student for each
 * outcome (enrolled, no next series, left, already enrolled, other unit), and the tests compare
 * the returned counters with a one-line text of the 2013 records. A trigger that rejects one
 * student stands for a database failure, after which nothing of the run may remain. The last test
 * goes the user's way, from the menu through the access code to the window, and then repeats the
 * run with a failure.
 */
#include "ShellFixture.h"

#include "app/FormRegistry.h"
#include "app/MatriculaAutomatica.h"
#include "app/Registro.h"
#include "app/Sessao.h"
#include "app/TFrm_AutoMtric_Unit.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/TFrm_PasswordDlg_Unit.h"
#include "db/Banco.h"
#include "support/Janelas.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTest>

// Students of a unit enrolled into the next school year, each in the
// series that follows theirs in the class table's order.
class MatriculaAutomaticaTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The third argument gives the order of the series within the unit. Unit 02 goes from 01
        // to 05 while unit 01 goes from 01 to 02, so a lookup that ignored the unit could send ANA
        // to the wrong series.
        classe("01", "01", 1);
        pasta.escreve(QStringLiteral("morvaline.conf"), "CODIGO_MANUTENCAO=QOVR\n");
        classe("01", "02", 2);
        classe("01", "03", 3);  // the last series
        classe("02", "01", 1);
        classe("02", "05", 2);
        aluno("01", "00001", "ANA", "N", "01", "A", "01");
        aluno("01", "00002", "BRUNO", "N", "03", "A", "02");    // last series
        aluno("01", "00003", "CARLA", "N", "07", "A", "03");    // series not in the class table
        aluno("01", "00004", "DIEGO", "T", "01", "A", "04");    // transferred
        aluno("01", "00005", "ELISA", "A", "01", "A", "05");    // abandoned
        aluno("01", "00006", "FABIO", "N", "01", "A", "01");    // same class and roll number as ANA
        aluno("01", "00007", "GABI", "N", "02", "B", "07");     // already enrolled in the next year
        aluno("02", "00008", "HUGO", "N", "01", "A", "01");     // another unit
        // GABI's record for 2013 says series 09, while moving on from 02 would give 03, so
        // overwriting it would show.
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HIS_CARNE) "
                               "VALUES ('01', '2013', '00007', '09', 'N')"));
        // ANA alone gets these values, to check what the new record takes over. HISVALORM is
        // expected to come out null, and the two flags set to 'N' here are expected as 'S' in
        // 2013.
        executa(QStringLiteral("UPDATE XOVDHIS SET HISDATMAT = ?, HISVALOR = 512.5, HISVALORM = 9, HISOBS1 = 'OBS', "
                               "HISTIPMAT = 'D', HISNUMBAN = 341, HIS_CARNE = 'N', HIS_ARQ_REM = 'N' "
                               "WHERE HISNUMMAT = '00001'"),
                {QDate(2012, 1, 10)});
        sessao().UnidadeAtual = QStringLiteral("01");
    }
    void classe(const char* unidade, const char* serie, int sequencia)
    {
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ) VALUES (?, ?, ?)"),
                {QString::fromLatin1(unidade), QString::fromLatin1(serie), sequencia});
    }
    void aluno(const char* unidade, const char* rgm, const char* nome, const char* situacao, const char* serie,
               const char* turma, const char* chamada)
    {
        // Each student gets a row in XOVDALU, with the situation, and a record of 2012 whose
        // HISTIPMAT stays null. DIEGO and ELISA therefore count as having left through the
        // situation in XOVDALU alone.
        const QString uni = QString::fromLatin1(unidade), mat = QString::fromLatin1(rgm);
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU, ALUTIPMAT) VALUES (?, ?, ?, ?)"),
                {uni, mat, QString::fromLatin1(nome), QString::fromLatin1(situacao)});
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA) "
                               "VALUES (?, '2012', ?, ?, ?, ?)"),
                {uni, mat, QString::fromLatin1(serie), QString::fromLatin1(turma), QString::fromLatin1(chamada)});
    }
    // "unit/RGM:series turma roll carne remessa" of every record of 2013.
    QString proximoAno()
    {
        // Null columns turn into empty text, which is why GABI's record, with no turma, roll
        // number or remessa, reads "01/00007:09N". The ORDER BY makes the text comparable as a
        // whole.
        QStringList s;
        QSqlQuery q(db::ibdb());
        q.exec(QStringLiteral("SELECT HISNUMUNI, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, HIS_CARNE, HIS_ARQ_REM "
                              "FROM XOVDHIS WHERE HISANOLET = '2013' ORDER BY HISNUMUNI, HISNUMMAT"));
        while (q.next())
            s << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString() + QLatin1Char(':')
                     + q.value(2).toString() + q.value(3).toString() + q.value(4).toString() + q.value(5).toString()
                     + q.value(6).toString();
        return s.join(QLatin1Char(' '));
    }
    void recusaGravacaoDe(const char* rgm)
    {
        // Makes the database itself refuse the student, so the error comes up in the middle of a
        // run. The trigger acts on inserts alone, so later updates of the same student pass. Call
        // it once per test, as the names it creates are fixed. The number is placed in the text
        // because DDL takes no parameters.
        executa(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado pelo teste'"));
        executa(QStringLiteral("CREATE TRIGGER T_RECUSA FOR XOVDHIS BEFORE INSERT AS BEGIN "
                               "IF (NEW.HISNUMMAT = '%1') THEN EXCEPTION E_RECUSA; END")
                    .arg(QString::fromLatin1(rgm)));
    }
};

TEST_F(MatriculaAutomaticaTest, EachStudentMovesToTheNextSeriesOfTheUnit)
{
    QStringList tratados;
    const ResultadoDaMatriculaAutomatica r =
        TransfereAlunos(QStringLiteral("01"), QStringLiteral("2012"), [&](const QString& nome) { tratados << nome; });
    ASSERT_TRUE(r.concluida) << r.erro.toStdString();
    // The callback is told of each student of the unit, also of those who get no record; HUGO, of
    // unit 02, is not among them.
    EXPECT_EQ(tratados, QStringList({"ANA", "BRUNO", "CARLA", "DIEGO", "ELISA", "FABIO", "GABI"}));
    // The counters add up to the seven students: ANA and FABIO are written, BRUNO (last series)
    // and CARLA (unknown series) have no next one, DIEGO and ELISA left, and GABI was already
    // enrolled.
    EXPECT_EQ(r.gravadas, 2);
    EXPECT_EQ(r.semProximaSerie, 2);
    EXPECT_EQ(r.saidos, 2);
    EXPECT_EQ(r.jaMatriculados, 1);
    // Two students sharing class and roll number each get their own record;
    // a record made by hand for the next year is kept as it was.
    EXPECT_EQ(proximoAno(), QStringLiteral("01/00001:02A01SS 01/00006:02A01SS 01/00007:09N"));

    QSqlQuery q(db::ibdb());
    q.exec(QStringLiteral("SELECT * FROM XOVDHIS WHERE HISANOLET = '2013' AND HISNUMMAT = '00001'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("HISDATMAT")).toDate(), QDate(2012, 1, 10));
    EXPECT_DOUBLE_EQ(q.value(QStringLiteral("HISVALOR")).toDouble(), 512.5);
    EXPECT_EQ(q.value(QStringLiteral("HISOBS1")).toString(), QStringLiteral("OBS"));
    EXPECT_EQ(q.value(QStringLiteral("HISTIPMAT")).toString(), QStringLiteral("D"));
    EXPECT_EQ(q.value(QStringLiteral("HISNUMBAN")).toInt(), 341);
    EXPECT_TRUE(q.value(QStringLiteral("HISVALORM")).isNull());

    // A second run finds the records of the first and writes nothing more.
    const ResultadoDaMatriculaAutomatica outra = TransfereAlunos(QStringLiteral("01"), QStringLiteral("2012"));
    EXPECT_TRUE(outra.concluida);
    EXPECT_EQ(outra.gravadas, 0);
    // ANA and FABIO from the first run, and GABI.
    EXPECT_EQ(outra.jaMatriculados, 3);
}

// Whether a student goes on is decided by his record of the year being
// closed, whatever his latest year says: one who studied 2012 and is "T" in
// a later year's record goes on; one who left in 2012 and came back later
// does not.
TEST_F(MatriculaAutomaticaTest, TheClosingYearsRecordDecidesNotTheLatest)
{
    // The two are mirror images: KARINA is "T" in XOVDALU but gets "N" in her 2012 record, LEO the
    // other way round. The updates below match by number alone and so must come before the 2014
    // records are inserted.
    aluno("01", "00009", "KARINA", "T", "01", "A", "09");
    aluno("01", "00010", "LEO", "N", "01", "A", "10");
    executa(QStringLiteral("UPDATE XOVDHIS SET HISTIPMAT = 'N' WHERE HISNUMMAT = '00009'"));
    executa(QStringLiteral("UPDATE XOVDHIS SET HISTIPMAT = 'T' WHERE HISNUMMAT = '00010'"));
    // The later records are of 2014, not 2013, because a record of 2013 would make the students
    // count as already enrolled.
    for (const auto& [rgm, tipo] : {std::pair{"00009", "T"}, std::pair{"00010", "N"}})
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPMAT) "
                               "VALUES ('01', '2014', ?, '03', ?)"),
                {QString::fromLatin1(rgm), QString::fromLatin1(tipo)});
    const ResultadoDaMatriculaAutomatica r = TransfereAlunos(QStringLiteral("01"), QStringLiteral("2012"));
    ASSERT_TRUE(r.concluida) << r.erro.toStdString();
    EXPECT_EQ(r.saidos, 3);  // DIEGO, ELISA and LEO
    EXPECT_TRUE(proximoAno().contains(QStringLiteral("01/00009:02A09SS"))) << proximoAno().toStdString();
    EXPECT_FALSE(proximoAno().contains(QStringLiteral("00010"))) << proximoAno().toStdString();
}

TEST_F(MatriculaAutomaticaTest, ARecordTheDatabaseRefusesUndoesTheWholeRun)
{
    // FABIO comes after ANA in the order of the run, so her record has been written by the time
    // his is refused and has to be undone with it.
    recusaGravacaoDe("00006");
    const ResultadoDaMatriculaAutomatica r = TransfereAlunos(QStringLiteral("01"), QStringLiteral("2012"));
    EXPECT_FALSE(r.concluida);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("recusado pelo teste"))) << r.erro.toStdString();
    EXPECT_EQ(r.gravadas, 0);
    // GABI's record was there before the run, so undoing the run must not remove it.
    EXPECT_EQ(proximoAno(), QStringLiteral("01/00007:09N"));
    // A year that is not a number is reported as an unfinished run too.
    EXPECT_FALSE(TransfereAlunos(QStringLiteral("01"), QStringLiteral("20XX")).concluida);
}

TEST_F(MatriculaAutomaticaTest, WindowShowsTheYearsAndReportsTheRun)
{
    registraJanelasApp();
    // The window takes the year to close from this box, and the year after it is worked out from
    // there: 2012 gives 2013.
    principal()->CBANO()->clear();
    principal()->CBANO()->addItem(QStringLiteral("2012"));
    sessao().DireitosUsuario = QString(70, QLatin1Char('S'));
    sessao().LoginAtivo = true;
    bool abriu = false;
    // Two modal windows open in turn, the access code dialog and then the enrolment window, so the
    // second probe is armed from within the first. The first cast is unchecked and relies on that
    // order.
    aoAbrirModal([&](QWidget* dialogo) {
        dialogo->findChild<QLineEdit*>(QStringLiteral("Password"))->setText(QStringLiteral("QOVR"));
        static_cast<TFrm_PasswordDlg_Unit*>(dialogo)->btnConfirmarClick();
        aoAbrirModal([&](QWidget* janela) {
            abriu = qobject_cast<TFrm_AutoMtric_Unit*>(janela) != nullptr;
            EXPECT_EQ(filho<QLabel>(janela, QStringLiteral("lblAnoAtual"))->text(), QStringLiteral("2012"));
            EXPECT_EQ(filho<QLabel>(janela, QStringLiteral("lblProximoAno"))->text(), QStringLiteral("2013"));
            QTest::mouseClick(filho<QPushButton>(janela, QStringLiteral("btnTransferir")), Qt::LeftButton);
            EXPECT_EQ(filho<QStatusBar>(janela, QStringLiteral("StatusBar1"))->currentMessage(),
                      QStringLiteral("Transferência realizada com sucesso..."));
            janela->close();
        });
    });
    principal()->acao(QStringLiteral("Utilitarios1"), QStringLiteral("61 - Matrícula Automática"))->trigger();
    EXPECT_TRUE(abriu);
    // Two new records and the one GABI already had.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS WHERE HISANOLET = '2013'")), 3);
    EXPECT_TRUE(mensagens->mostradas.isEmpty());

    recusaGravacaoDe("00002");
    executa(QStringLiteral("DELETE FROM XOVDHIS WHERE HISANOLET = '2013'"));
    // BRUNO was in the last series, so nothing would be inserted for him and the trigger would
    // never act. Moved to series 01, he has 02 ahead of him, and the insert is attempted and
    // refused.
    executa(QStringLiteral("UPDATE XOVDHIS SET HISNUMSER = '01' WHERE HISNUMMAT = '00002'"));
    // Created directly this time, without the menu and the access code, since only the report of a
    // failed run matters here.
    TFrm_AutoMtric_Unit janela;
    QTest::mouseClick(filho<QPushButton>(&janela, QStringLiteral("btnTransferir")), Qt::LeftButton);
    EXPECT_TRUE(filho<QStatusBar>(&janela, QStringLiteral("StatusBar1"))->currentMessage().isEmpty());
    ASSERT_EQ(mensagens->mostradas.size(), 1);
    EXPECT_EQ(mensagens->mostradas[0].icone, ui::Icone::Erro);
    // The records of 2013 were deleted above, so zero means that what the run wrote before
    // reaching BRUNO, such as ANA's record, was undone.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS WHERE HISANOLET = '2013'")), 0);
}
