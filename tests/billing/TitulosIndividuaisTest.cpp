/*
 * Generates single titles for the student of TitulosDeTeste, by parcel or by event, and compares
 * the stored XOVDCAR row, the result code and the messages. A test loads the student with aluno(),
 * builds a request and passes it on with a fixed date standing for today, so that a due day taken
 * from today is easy to tell from the others. The student is loaded again after each change to the
 * tables, since the generator works on the loaded copy. Refusals and failures are also checked for
 * leaving no new row.
 */
#include "TitulosDeTeste.h"

#include "billing/RegrasDoTitulo.h"
#include "billing/TitulosIndividuais.h"

using namespace billing;

namespace {

class GeracaoIndividual : public TitulosDeTeste {
protected:
    // Expects exactly one student, but hands back an empty one otherwise, so the test reports the
    // failure and does not read from an empty list. comClasse is false for event titles, which
    // take nothing from the class.
    AlunoDaGeracao aluno(bool comClasse = true)
    {
        const auto alunos = alunosParaGeracao(QStringLiteral("01"), ano, QStringLiteral("00012"), comClasse);
        EXPECT_TRUE(alunos && alunos->size() == 1);
        return alunos && !alunos->isEmpty() ? alunos->first() : AlunoDaGeracao{};
    }
    // Day, month and parcel stay text, as typed, so that a test can pass an empty or malformed
    // one.
    PedidoDeParcela pedido(const char* tipo, const char* dia, const char* mes, const char* parcela) const
    {
        return {QStringLiteral("01"), ano, QString::fromLatin1(tipo), QString::fromLatin1(dia), QString::fromLatin1(mes),
                QString::fromLatin1(parcela)};
    }
    void evento(const char* codigo, const char* descricao, double valor)
    {
        executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) VALUES ('01', ?, ?, ?)"),
                {QString::fromLatin1(codigo), QString::fromLatin1(descricao), valor});
    }
};

TEST_F(GeracaoIndividual, MonthlyFeeIsTheClassValueLessTheDiscountAndIgnoresThePlan)
{
    // This plan row is a decoy: 300 less 50 % would give 150, while the class fee of 380 less 10 %
    // gives the expected 342.
    executa(QStringLiteral("INSERT INTO XOVDPLAN (PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR, PLANVALCAR, PLANPERDES, "
                           "PLANTIPPAG) VALUES ('01', ?, '00012', '03', 300, 50, 'P')"),
            {ano});
    // The day is left empty, so it comes from the enrolment date, the 20th, and not from the 1st
    // of the date passed as today. Month and parcel "3" are stored in two digits.
    EXPECT_EQ(geraTituloDaParcela(aluno(), pedido("P", "", "3", "3"), QDate(2000, 1, 1)), Geracao::Gravado);
    const QSqlRecord r = linha(QStringLiteral("P"), QStringLiteral("03"));
    ASSERT_FALSE(r.isEmpty());
    EXPECT_DOUBLE_EQ(r.value("CARVALCAR").toDouble(), 342.0);
    EXPECT_DOUBLE_EQ(r.value("CARVALPAG").toDouble(), 342.0);
    EXPECT_DOUBLE_EQ(r.value("CARPERDES").toDouble(), 10.0);
    EXPECT_EQ(r.value("CARDATVEN").toDate(), data(3, 20));  // the day of the enrolment date
    EXPECT_EQ(r.value("CARCODEVE").toInt(), 0);
    EXPECT_EQ(r.value("CARNOSSO").toString(), "0");
    EXPECT_EQ(r.value("CARCODIND").toString(), "R$");
    EXPECT_EQ(r.value("CARANOLET").toString(), ano);
    // These columns must stay null, not hold a zero or an empty text.
    for (const char* vazia : {"CARDATPAG", "CARVALMUL", "CARNUMSEQ", "CARNUMBAN", "CARDIGITO", "CARREMESSA", "CARTIPBAI"})
        EXPECT_TRUE(r.value(vazia).isNull()) << vazia;

    // "03" names the same parcel as the "3" above, so the title is found and left alone, without a
    // message.
    EXPECT_EQ(geraTituloDaParcela(aluno(), pedido("P", "", "3", "03"), QDate(2000, 1, 1)), Geracao::JaExiste);
    EXPECT_EQ(titulos(), 1);
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
}

TEST_F(GeracaoIndividual, ValueAndDueDateByTypeAndStudent)
{
    struct Caso {
        const char* ajuste;  // UPDATE of the student's rows before the title
        const char* tipo;
        const char* dia;
        const char* mes;
        const char* parcela;
        double valor;
        double percentual;
        QDate vencimento;
    };
    // The 17th is used only where nothing else gives a day, as in the case that clears HISDATMAT.
    const QDate hoje(2000, 6, 17);
    // Changes pile up from case to case, so the order matters: HISVALOR 420 bills 378 until a
    // later case sets it to 0 and the class fee of 380 returns. The due day is ALUDATVEN if
    // filled, else the typed day, else the enrolment day ("" and "0" count as not typed), else
    // today's. Enrolments and reservations record the 10 % but are billed in full. Amounts are
    // rounded to the cent: 380 less 7.777 % is 350.4474, stored as 350.45.
    const Caso casos[] = {
        {"UPDATE XOVDHIS SET HISVALOR = 420", "P", "", "3", "03", 378.0, 10.0, data(3, 20)},
        {"UPDATE XOVDALU SET ALUDATVEN = 10", "P", "25", "4", "04", 378.0, 10.0, data(4, 10)},
        {"UPDATE XOVDALU SET ALUDATVEN = 10", "M", "25", "1", "99", 500.0, 10.0, data(1, 10)},
        {"UPDATE XOVDALU SET ALUDATVEN = NULL", "P", "30", "2", "02", 378.0, 10.0, data(3, 1).addDays(-1)},  // February's last day
        {"UPDATE XOVDALU SET ALUDATVEN = NULL", "P", "31", "9", "09", 378.0, 10.0, data(9, 30)},
        {"UPDATE XOVDHIS SET HISVALORM = 0", "M", "5", "1", "98", 500.0, 10.0, data(1, 5)},
        {"UPDATE XOVDHIS SET HISVALORM = 550", "M", "5", "1", "97", 550.0, 10.0, data(1, 5)},
        {"UPDATE XOVDHIS SET HISVALOR = 0", "R", "0", "11", "71", 100.0, 10.0, data(11, 20)},
        {"UPDATE XOVDHIS SET HISDATMAT = NULL", "P", "", "5", "05", 342.0, 10.0, data(5, 17)},
        {"UPDATE XOVDALU SET ALUPERDES = 7.777", "P", "1", "6", "06", 350.45, 7.777, data(6, 1)},
        // The title stores the cent it bills and the discount it was
        // computed with: 99.999,99 less 7,777 % is 92.222,9907777, less
        // 99,9999 % it is 0,09999999.
        {"UPDATE XOVDHIS SET HISVALOR = 99999.99", "P", "1", "7", "07", 92222.99, 7.777, data(7, 1)},
        {"UPDATE XOVDALU SET ALUPERDES = 99.9999", "P", "1", "8", "08", 0.10, 99.9999, data(8, 1)},
    };
    for (const Caso& c : casos) {
        executa(QString::fromLatin1(c.ajuste));
        EXPECT_EQ(geraTituloDaParcela(aluno(), pedido(c.tipo, c.dia, c.mes, c.parcela), hoje), Geracao::Gravado)
            << c.ajuste << " " << c.tipo;
        // The row is found by type and parcel, so no two cases may share both; a repeated pair
        // would also come back as JaExiste.
        const QSqlRecord r = linha(QString::fromLatin1(c.tipo), QString::fromLatin1(c.parcela));
        EXPECT_DOUBLE_EQ(r.value("CARVALCAR").toDouble(), c.valor) << c.ajuste << " " << c.tipo;
        EXPECT_DOUBLE_EQ(r.value("CARPERDES").toDouble(), c.percentual) << c.ajuste << " " << c.tipo;
        EXPECT_EQ(r.value("CARDATVEN").toDate(), c.vencimento) << c.ajuste << " " << c.tipo;
    }
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
}

// The due day of the monthly fees: a day the month lacks falls on its
// last day, the 29th in a leap February.
TEST_F(GeracaoIndividual, ADayTheMonthLacksFallsOnItsLastDayAsTheFeesDo)
{
    for (const char* ano : {"2027", "2028"}) {
        // pedido() fills in the fixture's year, which is then replaced by the year of the loop;
        // the student himself is still read from the current year.
        PedidoDeParcela p = pedido("P", "31", "2", "02");
        p.ano = QString::fromLatin1(ano);
        EXPECT_EQ(geraTituloDaParcela(aluno(), p, QDate(2000, 1, 1)), Geracao::Gravado) << ano;
        // Read by year, because linha() does not filter on it and both years store a parcel 02.
        EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARANOLET = ?"), {p.ano}).toDate(),
                  billing::vencimentoNoMes(31, 2, p.ano.toInt()))
            << ano;
    }
    // A fixed date as well, so the leap day does not rest on vencimentoNoMes alone.
    EXPECT_EQ(valor(QStringLiteral("SELECT CARDATVEN FROM XOVDCAR WHERE CARANOLET = '2028'")).toDate(), QDate(2028, 2, 29));
    EXPECT_EQ(geraTituloDaParcela(aluno(), pedido("P", "31", "4", "04"), QDate(2000, 1, 1)), Geracao::Gravado);
    EXPECT_EQ(linha(QStringLiteral("P"), QStringLiteral("04")).value("CARDATVEN").toDate(), data(4, 30));
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
}

TEST_F(GeracaoIndividual, RefusalsNameTheProblemAndWriteNothing)
{
    // ajuste spoils the data before the attempt and desfaz puts it back, so each refusal has a
    // single cause. Either may be null when the fault lies in the typed text.
    struct Caso {
        const char* ajuste;
        const char* desfaz;
        const char* dia;
        const char* mes;
        const char* parcela;
        Geracao resultado;
        QString mensagem;  // empty: none shown
    };
    // Day 32 is refused, while 31 in April is accepted elsewhere and moved to the 30th: only a day
    // that fits no month is an error. Parcel "100" fails for having more than two digits, just as
    // "AB" fails for not being a number. With ALUQTPAR 0 there is nothing to bill, which gives
    // SemTitulo and no message, unlike a value that the discount brings down to zero.
    const Caso casos[] = {
        {"UPDATE XOVDHIS SET HIS_CARNE = 'N'", "UPDATE XOVDHIS SET HIS_CARNE = 'S'", "5", "3", "03", Geracao::Recusado,
         QStringLiteral("Este aluno não tem \npermissão para gerar carne. \nconsulte o cadastro de alunos.")},
        {nullptr, nullptr, "5", "3", "AB", Geracao::Recusado, QStringLiteral("parcela incorreto")},
        {nullptr, nullptr, "5", "3", "100", Geracao::Recusado, QStringLiteral("parcela incorreto")},
        {nullptr, nullptr, "5", "X", "03", Geracao::Recusado, QStringLiteral("Mes incorreto")},
        {nullptr, nullptr, "3X", "3", "03", Geracao::Recusado,
         QStringLiteral("O conteúdo do campo \"Dia/Venc\" não é válido; corrija-o antes de gravar.")},
        {nullptr, nullptr, "32", "4", "04", Geracao::Recusado,
         QStringLiteral("Data de vencimento inválida: 32/04/") + ano + QLatin1Char('.')},
        {nullptr, nullptr, "5", "13", "13", Geracao::Recusado,
         QStringLiteral("Data de vencimento inválida: 05/13/") + ano + QLatin1Char('.')},
        {"UPDATE XOVDALU SET ALUQTPAR = 0", "UPDATE XOVDALU SET ALUQTPAR = 12", "5", "3", "03", Geracao::SemTitulo, {}},
        // A parcel whose value after discount is not positive is not billed,
        // and the run says so.
        {"UPDATE XOVDALU SET ALUPERDES = 100", "UPDATE XOVDALU SET ALUPERDES = 10", "5", "3", "03", Geracao::Recusado,
         QStringLiteral("Nenhum título foi gerado: a parcela 03 (Mensalidade) fica em 0,00 depois do desconto de 100 %.")},
        {"UPDATE XOVDCLA SET CLAVALIND = 0", "UPDATE XOVDCLA SET CLAVALIND = 380", "5", "3", "03", Geracao::Recusado,
         QStringLiteral("Nenhum título foi gerado: a parcela 03 (Mensalidade) fica em 0,00 depois do desconto de 10 %.")},
    };
    for (const Caso& c : casos) {
        if (c.ajuste)
            executa(QString::fromLatin1(c.ajuste));
        // Cleared for each case, so the size checked below counts only the messages of this
        // attempt.
        mensagens.mostradas.clear();
        EXPECT_EQ(geraTituloDaParcela(aluno(), pedido("P", c.dia, c.mes, c.parcela), QDate(2000, 1, 1)), c.resultado)
            << c.parcela << " " << c.dia << " " << c.mes;
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
        } else {
            // ASSERT, because the next lines read the first message and need it to exist.
            ASSERT_EQ(mensagens.mostradas.size(), 1) << c.mensagem.toStdString();
            EXPECT_EQ(mensagens.mostradas[0].texto, c.mensagem);
            EXPECT_EQ(mensagens.mostradas[0].titulo, QStringLiteral("Atenção"));
        }
        if (c.desfaz)
            executa(QString::fromLatin1(c.desfaz));
    }
    EXPECT_EQ(titulos(), 0);
}

TEST_F(GeracaoIndividual, WithoutAChoiceOfTypeNothingHappens)
{
    // An empty type counts as no choice made: no title and no message, although day, month and
    // parcel are good.
    EXPECT_EQ(geraTituloDaParcela(aluno(), pedido("", "5", "3", "03"), QDate(2000, 1, 1)), Geracao::SemTitulo);
    EXPECT_EQ(titulos(), 0);
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

TEST_F(GeracaoIndividual, ADatabaseFailureIsReportedAndWritesNothing)
{
    // A title that was there before, to show that the failed run leaves it in place: the count
    // must still be 1 at the end.
    titulo(QStringLiteral("M"), QStringLiteral("99"), 500.0, data(1, 10));
    // Makes the database itself refuse the insert: 342 is what the fee of 380 less 10 % comes to,
    // while the stored 500 satisfies the constraint.
    executa(QStringLiteral("ALTER TABLE XOVDCAR ADD CONSTRAINT CK_TESTE CHECK (CARVALCAR <> 342)"));
    EXPECT_EQ(geraTituloDaParcela(aluno(), pedido("P", "5", "3", "03"), QDate(2000, 1, 1)), Geracao::Falhou);
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].texto, QStringLiteral("Erro ao tentar gravar registro, tente mais tarde."));
    EXPECT_EQ(mensagens.mostradas[0].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(titulos(), 1);
    EXPECT_TRUE(linha(QStringLiteral("P"), QStringLiteral("03")).isEmpty());
}

TEST_F(GeracaoIndividual, EventTitleOfTheChosenEventAndMonth)
{
    // Stored in the opposite order to the one expected back, so the list must be sorted and not
    // merely returned as inserted.
    evento("07", "PASSEIO", 45.5);
    evento("03", "FORMATURA", 120.0);
    const auto eventos = eventosDaUnidade(QStringLiteral("01"));
    ASSERT_TRUE(eventos);
    ASSERT_EQ(eventos->size(), 2);
    // The entry shows description, code in three digits and value with four digits before the
    // comma: "07" becomes 007 and 45.5 becomes 0045,50.
    EXPECT_EQ(eventos->at(0).entrada(), QStringLiteral("FORMATURA - 003 - 0120,00"));
    EXPECT_EQ(eventos->at(1).entrada(), QStringLiteral("PASSEIO - 007 - 0045,50"));
    const EventoDaUnidade passeio = eventos->at(1);
    const EventoDaUnidade formatura = eventos->at(0);

    const AlunoDaGeracao ana = aluno(false);
    const auto gera = [&](const EventoDaUnidade& e, const char* dia, const char* mes, const char* valor) {
        return geraTituloDeEvento(ana, {QStringLiteral("01"), ano, e, QString::fromLatin1(dia), QString::fromLatin1(mes),
                                        QString::fromLatin1(valor)},
                                  QDate(2000, 1, 1));
    };
    // A typed value of "0", or an empty one as further down, means the event's own price. The
    // student's 10 % is not taken off, so 45.5 is stored whole with percentage 0.
    EXPECT_EQ(gera(passeio, "05", "4", "0"), Geracao::Gravado);
    // The parcel of an event title is its month, here "04". The row is read now because the other
    // event of April, stored next, would share type and parcel and linha() could return either.
    const QSqlRecord r = linha(QStringLiteral("E"), QStringLiteral("04"));
    EXPECT_EQ(r.value("CARCODEVE").toInt(), 7);
    EXPECT_DOUBLE_EQ(r.value("CARVALCAR").toDouble(), 45.5);
    EXPECT_DOUBLE_EQ(r.value("CARVALPAG").toDouble(), 45.5);
    EXPECT_DOUBLE_EQ(r.value("CARPERDES").toDouble(), 0.0);
    EXPECT_EQ(r.value("CARDATVEN").toDate(), data(4, 5));
    EXPECT_EQ(r.value("CARCODIND").toString(), "R$");

    // A repeat is recognised by the event as well as the month: the same event in April is refused
    // as existing, another one is stored.
    EXPECT_EQ(gera(passeio, "05", "4", "0"), Geracao::JaExiste);
    EXPECT_EQ(gera(formatura, "05", "4", ""), Geracao::Gravado);  // another event, same month
    EXPECT_EQ(gera(passeio, "", "5", "60"), Geracao::Gravado);     // the typed value, the enrolment day
    const QSqlRecord maio = linha(QStringLiteral("E"), QStringLiteral("05"));
    EXPECT_DOUBLE_EQ(maio.value("CARVALCAR").toDouble(), 60.0);
    EXPECT_EQ(maio.value("CARDATVEN").toDate(), data(5, 20));
    // The outing in April and in May, and the graduation in April.
    EXPECT_EQ(titulos(), 3);
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();

    // The last character is the letter O, not a zero: the text is refused as a whole, not read as
    // 6.
    EXPECT_EQ(gera(passeio, "05", "6", "6O"), Geracao::Recusado);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("O conteúdo do campo \"Valor\" não é válido; corrija-o antes de gravar."));
    EXPECT_EQ(gera(passeio, "32", "6", "0"), Geracao::Recusado);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Data de vencimento inválida: 32/06/") + ano + QLatin1Char('.'));
    // Still three: neither refused attempt has left a row for June.
    EXPECT_EQ(titulos(), 3);
}

}  // namespace
