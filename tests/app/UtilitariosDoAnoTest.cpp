#include "ShellFixture.h"

#include "app/FormRegistry.h"
#include "app/Registro.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "app/TFrm_PasswordDlg_Unit.h"
#include "app/UtilitariosDoAno.h"
#include "db/Banco.h"
#include "support/Janelas.h"
#include "support/OutraEstacao.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <future>
#include <thread>

// The year-end utilities run from the "Utilitários" menu on the selected
// school year, behind the shared PARSITMAT gate.
class UtilitariosDoAnoTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (IsSkipped())
            return;
        registraJanelasApp();
        pasta.escreve(QStringLiteral("morvaline.conf"), "CODIGO_MANUTENCAO=QOVR\n");
        parametro("01", "2011", "S");
        parametro("01", "2012", "N");
        parametro("02", "2012", "N");
        parametro("01", "2013", "N");
        aluno("01", "00001", 50, "D");
        aluno("01", "00002", 100, "N");
        aluno("02", "00003", 30, "D");
        aluno("01", "00004", 0, "T");
        sessao().UnidadeAtual = QStringLiteral("01");
    }
    void parametro(const char* unidade, const char* ano, const char* situacao)
    {
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARSITMAT) VALUES (?, ?, ?)"),
                {QString::fromLatin1(unidade), QString::fromLatin1(ano), QString::fromLatin1(situacao)});
    }
    void aluno(const char* unidade, const char* rgm, double desconto, const char* tipo)
    {
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUPERDES, ALUTIPMAT) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(unidade), QString::fromLatin1(rgm), desconto, QString::fromLatin1(tipo)});
    }
    void matricula(const char* unidade, const char* ano, const char* rgm, const QVariant& carne)
    {
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HIS_CARNE) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(unidade), QString::fromLatin1(ano), QString::fromLatin1(rgm), carne});
    }
    // The database refuses the change of one row: a trigger raises an error.
    void recusa(const char* tabela, const char* evento, const char* condicao)
    {
        executa(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado pelo teste'"));
        executa(QStringLiteral("CREATE TRIGGER T_RECUSA FOR %1 BEFORE %2 AS BEGIN IF (%3) THEN EXCEPTION E_RECUSA; END")
                    .arg(QString::fromLatin1(tabela), QString::fromLatin1(evento), QString::fromLatin1(condicao)));
    }
    QString situacoes()
    {
        QStringList s;
        for (const char* chave : {"01/2011", "01/2012", "02/2012", "01/2013"}) {
            const QStringList partes = QString::fromLatin1(chave).split(QLatin1Char('/'));
            s << valor(QStringLiteral("SELECT PARSITMAT FROM XOVDPAR WHERE PARNUMUNI = ? AND PARDATLET = ?"),
                       {partes[0], partes[1]})
                     .toString();
        }
        return s.join(QLatin1Char(' '));
    }
    QString alunos()
    {
        QStringList s;
        QSqlQuery q(db::ibdb());
        q.exec(QStringLiteral("SELECT ALUNUMMAT, ALUPERDES, ALUTIPMAT FROM XOVDALU ORDER BY ALUNUMMAT"));
        while (q.next())
            s << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString() + q.value(2).toString();
        return s.join(QLatin1Char(' '));
    }
    QString matriculas()
    {
        QStringList s;
        QSqlQuery q(db::ibdb());
        q.exec(QStringLiteral("SELECT HISNUMUNI, HISANOLET, HISNUMMAT FROM XOVDHIS ORDER BY 1, 2, 3"));
        while (q.next())
            s << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString() + QLatin1Char('/') + q.value(2).toString();
        return s.join(QLatin1Char(' '));
    }
    // Picks the item on the year, says Yes to its question and types the
    // right access code; keeps only what was shown after the question.
    void escolhe(const QString& texto, const char* ano)
    {
        if (texto == zerar || texto == confirmar)
            digitaCodigo("qovr");
        aciona(texto, ano);
        if (texto == zerar || texto == confirmar) {
            ASSERT_FALSE(mensagens->mostradas.isEmpty()) << texto.toStdString();
            EXPECT_EQ(mensagens->mostradas.first().icone, ui::Icone::Pergunta) << texto.toStdString();
            mensagens->mostradas.removeFirst();
        }
    }
    void aciona(const QString& texto, const char* ano)
    {
        principal()->CBANO()->clear();
        principal()->CBANO()->addItem(QString::fromLatin1(ano));
        mensagens->mostradas.clear();
        principal()->acao(QStringLiteral("Utilitarios1"), texto)->trigger();
    }
    void digitaCodigo(const char* codigo)
    {
        aoAbrirModal([codigo](QWidget* dialogo) {
            dialogo->findChild<QLineEdit*>(QStringLiteral("Password"))->setText(QString::fromLatin1(codigo));
            static_cast<TFrm_PasswordDlg_Unit*>(dialogo)->btnConfirmarClick();
        });
    }
    const QString zerar = QStringLiteral("112 - Zerar Descontos");
    const QString confirmar = QStringLiteral("114 - MANUTENÇÃO MATRIC CONFIRMADAS");
};

// The year's work is the whole school's: the run that passes closes the
// year's rows of every unit, and the year is then refused from any unit.
TEST_F(UtilitariosDoAnoTest, ClearingDiscountsPassesTheGateOnceForTheYearInEveryUnit)
{
    escolhe(zerar, "2012");
    EXPECT_EQ(mensagens->textos(), QStringList{QStringLiteral("Descontos Zerados")});
    EXPECT_EQ(alunos(), QStringLiteral("00001:0N 00002:0N 00003:0N 00004:0T"));
    // The walk stops at the first row of the year still open, and closes the
    // year in every unit; later years keep theirs.
    EXPECT_EQ(situacoes(), QStringLiteral("S S S N"));

    // Unit 02's row of 2012 went with it: no second run from either unit.
    for (const char* unidade : {"02", "01"}) {
        sessao().UnidadeAtual = QLatin1String(unidade);
        executa(QStringLiteral("UPDATE XOVDALU SET ALUPERDES = 10 WHERE ALUNUMMAT = '00001'"));
        escolhe(zerar, "2012");
        EXPECT_EQ(mensagens->textos(), QStringList{QStringLiteral("Os descontos não podem ser zerados ")});
        EXPECT_EQ(alunos(), QStringLiteral("00001:10N 00002:0N 00003:0N 00004:0T"));
    }
    // The refusals left the next year, filed ahead, open.
    EXPECT_EQ(situacoes(), QStringLiteral("S S S N"));
}

// A refused run changes no row of another school year: the year filed ahead
// keeps its own run, and a year without a row closes nothing.
TEST_F(UtilitariosDoAnoTest, ARefusedRunClosesNoOtherYear)
{
    escolhe(zerar, "2020");
    EXPECT_EQ(mensagens->textos(), QStringList{QStringLiteral("Os descontos não podem ser zerados ")});
    EXPECT_EQ(situacoes(), QStringLiteral("S N N N"));
    EXPECT_EQ(alunos(), QStringLiteral("00001:50D 00002:100N 00003:30D 00004:0T"));

    escolhe(confirmar, "2011");
    EXPECT_EQ(mensagens->textos(), QStringList{QStringLiteral("matriculas não podem ser confirmadas ")});
    EXPECT_EQ(situacoes(), QStringLiteral("S N N N"));

    // Each later year still runs once.
    for (const char* ano : {"2012", "2013"}) {
        escolhe(zerar, ano);
        EXPECT_EQ(mensagens->textos(), QStringList{QStringLiteral("Descontos Zerados")}) << ano;
    }
    EXPECT_EQ(situacoes(), QStringLiteral("S S S S"));
}

// A row saved with "Matrículas Efetuadas" left empty (stored empty) has not
// run its year.
TEST_F(UtilitariosDoAnoTest, AnEmptyMarkIsAYearNotRun)
{
    executa(QStringLiteral("UPDATE XOVDPAR SET PARSITMAT = NULL WHERE PARDATLET = '2012'"));
    escolhe(zerar, "2012");
    EXPECT_EQ(mensagens->textos(), QStringList{QStringLiteral("Descontos Zerados")});
    EXPECT_EQ(situacoes(), QStringLiteral("S S S N"));
}

// The gate walks every unit's rows, and so the removal takes every unit's
// unconfirmed records of the year, each with its own student's row.
TEST_F(UtilitariosDoAnoTest, ConfirmationRemovesOnlyTheUnconfirmedRecordsOfTheYearInEveryUnit)
{
    matricula("01", "2013", "00001", QStringLiteral("N"));  // the year to clean
    matricula("01", "2013", "00002", QStringLiteral("N"));  // full scholarship: kept
    matricula("01", "2013", "00004", QStringLiteral("S"));  // confirmed: kept
    matricula("01", "2012", "00001", QStringLiteral("N"));  // another year
    matricula("02", "2013", "00001", QStringLiteral("S"));  // same RGM, another unit, confirmed
    matricula("02", "2013", "00003", QStringLiteral("N"));  // another unit: removed too
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUPERDES) VALUES ('02', '00001', 0)"));
    parametro("01", "2014", "N");
    escolhe(confirmar, "2013");
    EXPECT_EQ(mensagens->textos(), QStringList{QStringLiteral("matriculas confirmadas")});
    EXPECT_EQ(matriculas(), QStringLiteral("01/2012/00001 01/2013/00002 01/2013/00004 02/2013/00001"));
    EXPECT_EQ(situacoes(), QStringLiteral("S S S S"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PARSITMAT FROM XOVDPAR WHERE PARDATLET = '2014'")).toString(), QStringLiteral("N"));
}

TEST_F(UtilitariosDoAnoTest, EitherOperationClosesTheYearForTheOther)
{
    // Unit 02's row of 2013 is open too: the first run closes it with unit 01's.
    parametro("02", "2013", "N");
    escolhe(zerar, "2013");
    EXPECT_EQ(mensagens->textos(), QStringList{QStringLiteral("Descontos Zerados")});
    matricula("01", "2013", "00001", QStringLiteral("N"));
    sessao().UnidadeAtual = QStringLiteral("02");
    escolhe(confirmar, "2013");
    EXPECT_EQ(mensagens->textos(), QStringList{QStringLiteral("matriculas não podem ser confirmadas ")});
    EXPECT_EQ(matriculas(), QStringLiteral("01/2013/00001"));
}

// A unit that files its parameters row of a closed year later (still "N")
// does not open the year again: the discounts given after the close stay.
TEST_F(UtilitariosDoAnoTest, AUnitFilingItsRowLaterFindsTheYearClosed)
{
    escolhe(confirmar, "2012");
    EXPECT_EQ(mensagens->textos(), QStringList{QStringLiteral("matriculas confirmadas")});
    parametro("04", "2012", "N");
    executa(QStringLiteral("UPDATE XOVDALU SET ALUPERDES = 10 WHERE ALUNUMMAT = '00001'"));
    for (const char* unidade : {"04", "01"}) {
        sessao().UnidadeAtual = QLatin1String(unidade);
        escolhe(zerar, "2012");
        EXPECT_EQ(mensagens->textos(), QStringList{QStringLiteral("Os descontos não podem ser zerados ")}) << unidade;
        EXPECT_EQ(alunos(), QStringLiteral("00001:10D 00002:100N 00003:30D 00004:0T")) << unidade;
    }
}

// A student whose "% Desconto" was left empty has no discount: his
// unconfirmed record of the year goes as those of a 0 % discount do.
TEST_F(UtilitariosDoAnoTest, AnEmptyDiscountIsNoDiscountForTheConfirmation)
{
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUPERDES) VALUES ('01', '00005', NULL)"));
    matricula("01", "2013", "00005", QStringLiteral("N"));
    matricula("01", "2013", "00002", QStringLiteral("N"));  // full scholarship: kept
    escolhe(confirmar, "2013");
    EXPECT_EQ(mensagens->textos(), QStringList{QStringLiteral("matriculas confirmadas")});
    EXPECT_EQ(matriculas(), QStringLiteral("01/2013/00002"));
}

TEST_F(UtilitariosDoAnoTest, AFailurePartWayLeavesStudentsRecordsAndGateAsTheyWere)
{
    matricula("01", "2012", "00001", QStringLiteral("N"));
    matricula("01", "2012", "00004", QStringLiteral("N"));
    recusa("XOVDALU", "UPDATE", "NEW.ALUNUMMAT = '00003'");
    executa(QStringLiteral("CREATE TRIGGER T_RECUSA_HIS FOR XOVDHIS BEFORE DELETE AS BEGIN "
                           "IF (OLD.HISNUMMAT = '00004') THEN EXCEPTION E_RECUSA; END"));
    for (const QString& item : {zerar, confirmar}) {
        escolhe(item, "2012");
        ASSERT_EQ(mensagens->mostradas.size(), 1) << item.toStdString();
        EXPECT_EQ(mensagens->mostradas[0].icone, ui::Icone::Erro);
        EXPECT_TRUE(mensagens->ultimo().contains(QStringLiteral("Nada foi alterado."))) << mensagens->ultimo().toStdString();
        EXPECT_EQ(situacoes(), QStringLiteral("S N N N"));
    }
    EXPECT_EQ(alunos(), QStringLiteral("00001:50D 00002:100N 00003:30D 00004:0T"));
    EXPECT_EQ(matriculas(), QStringLiteral("01/2012/00001 01/2012/00004"));
}

// On the embedded file and through the test server (skipped without one).
class UtilitariosEntreEstacoes : public UtilitariosDoAnoTest, public ::testing::WithParamInterface<bool> {
protected:
    UtilitariosEntreEstacoes() { noServidor = GetParam(); }
};

// Unit 02's workstation has passed the gate of 2012 (every unit's row of the
// year marked) and is clearing the discounts when unit 01's removes the
// unconfirmed enrolments of 2012: the year runs once; the second run waits
// for the rows, then fails and changes nothing.
TEST_P(UtilitariosEntreEstacoes, TwoUnitsRunningTheSameYearAtOnceRunItOnce)
{
    matricula("01", "2012", "00001", QStringLiteral("N"));
    std::promise<void> passou;
    bool outraGravou = false;
    std::thread outra([&] {
        OutraEstacao e(nomeDoBanco());
        OutraEstacao monitor(nomeDoBanco());
        const bool feita = e.comeca()
                        && e.executa(QStringLiteral("UPDATE XOVDPAR SET PARSITMAT = 'S' WHERE PARDATLET <= '2012'"))
                        && e.executa(QStringLiteral("UPDATE XOVDALU SET ALUPERDES = 0"));
        passou.set_value();
        // Commits once this run waits for the rows (or after the monitor's own limit).
        monitor.esperaComandoDeOutraConexao(QStringLiteral("UPDATE XOVDPAR SET PARSITMAT"));
        outraGravou = feita && e.confirma();
    });
    passou.get_future().wait();
    sessao().UnidadeAtual = QStringLiteral("01");
    const ResultadoDoUtilitario r = confirmaMatriculas(QStringLiteral("2012"));
    outra.join();
    ASSERT_TRUE(outraGravou);
    EXPECT_EQ(r.situacao, SituacaoDoUtilitario::Falhou);
    EXPECT_EQ(matriculas(), QStringLiteral("01/2012/00001"));
    EXPECT_EQ(situacoes(), QStringLiteral("S S S N"));
    EXPECT_EQ(alunos(), QStringLiteral("00001:0D 00002:0N 00003:0D 00004:0T"));
}

INSTANTIATE_TEST_SUITE_P(EmbutidoEServidor, UtilitariosEntreEstacoes, ::testing::Bool());

TEST_F(UtilitariosDoAnoTest, NewFieldsAsksTheAccessCodeAndChangesNothing)
{
    const std::pair<const char*, bool> casos[] = {{"errado", false}, {"qovr", true}};
    for (const auto& [codigo, aceito] : casos) {
        aoAbrirModal([codigo = codigo](QWidget* dialogo) {
            dialogo->findChild<QLineEdit*>(QStringLiteral("Password"))->setText(QString::fromLatin1(codigo));
            static_cast<TFrm_PasswordDlg_Unit*>(dialogo)->btnConfirmarClick();
        });
        escolhe(QStringLiteral("111 - Novos Campos"), "2012");
        EXPECT_EQ(mensagens->mostradas.size(), aceito ? 1 : 0) << codigo;
        EXPECT_FALSE(sessao().SenhaLiberada);
    }
    EXPECT_EQ(mensagens->ultimo(), QStringLiteral("Nenhuma atualização pendente: os dados já estão atualizados."));
    EXPECT_EQ(situacoes(), QStringLiteral("S N N N"));
    EXPECT_EQ(alunos(), QStringLiteral("00001:50D 00002:100N 00003:30D 00004:0T"));
}

TEST_F(UtilitariosDoAnoTest, BothYearEndOperationsAskFirstAndNeedTheAccessCode)
{
    matricula("01", "2012", "00001", QStringLiteral("N"));
    for (const QString& item : {zerar, confirmar}) {
        // "No" to the question: no access code is asked and nothing changes.
        mensagens->responde(ui::Resposta::Nao);
        aciona(item, "2012");
        ASSERT_EQ(mensagens->mostradas.size(), 1) << item.toStdString();
        EXPECT_EQ(mensagens->mostradas[0].icone, ui::Icone::Pergunta);
        EXPECT_TRUE(mensagens->ultimo().contains(QStringLiteral("não pode ser desfeito"))) << mensagens->ultimo().toStdString();

        // "Yes", and a wrong access code: nothing changes either.
        digitaCodigo("errado");
        aciona(item, "2012");
        EXPECT_EQ(mensagens->mostradas.size(), 1) << item.toStdString();
        EXPECT_FALSE(sessao().SenhaLiberada);
    }
    EXPECT_EQ(situacoes(), QStringLiteral("S N N N"));
    EXPECT_EQ(alunos(), QStringLiteral("00001:50D 00002:100N 00003:30D 00004:0T"));
    EXPECT_EQ(matriculas(), QStringLiteral("01/2012/00001"));
}
