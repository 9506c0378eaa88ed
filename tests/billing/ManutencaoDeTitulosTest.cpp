/*
 * Tests the alteration and deletion of a student's title below the windows, by calling the billing
 * functions directly. A title is read with lido, turned into box texts by caixasDe, edited, and
 * passed to alteraTitulo or excluiTitulo together with the record as read. The outcome is Feito,
 * Recusado when a box, the clerk or a cheque stops it, or Falhou when the row has changed since it
 * was read. The tests then compare the row, the messages and the log, which gains a line only when
 * something was written or deleted.
 */
#include "TitulosDeTeste.h"

#include "billing/ManutencaoDeTitulos.h"
#include "billing/TitulosIndividuais.h"
#include "platform/ui/Formatos.h"

using namespace billing;

namespace {

// Adds to the title database a reader that yields what the windows would pass on, and a way to
// insert cheques. The student is 00012 of unit 01 throughout.
class Manutencao_ : public TitulosDeTeste {
protected:
    // The title as the windows read it.
    TituloLido lido(const char* tipo, const char* parcela)
    {
        // The record returned is a snapshot: save and deletion compare it with the row, so a test
        // that changes the row has to call this again, unless a stale title is what it wants.
        const auto linhas = titulosDoAluno(QStringLiteral("01"), ano, QStringLiteral("00012"), QString::fromLatin1(tipo));
        EXPECT_TRUE(linhas.has_value());
        // A failed read counts as an empty list and ends in the failure below. With two rows of
        // the same parcel the first one is returned.
        for (const QSqlRecord& r : linhas.value_or(QList<QSqlRecord>()))
            if (r.value("CARNUMPAR").toString() == QLatin1String(parcela))
                return {r};
        ADD_FAILURE() << "no title " << tipo << parcela;
        return {};
    }
    void cheque(const char* tipo, const char* parcela, int codigo, const QString& anoDoCheque)
    {
        // Year, parcel, type and event code are what can tie a cheque to a title, so they vary;
        // the amount is fixed.
        executa(QStringLiteral("INSERT INTO XOVDCHEQUE (CHEQNUMUNI, CHEQANOLET, CHEQNUMMAT, CHEQNUMPAR, CHEQTIPPAG, "
                               "CHEQCODEVE, CHEQVALOR) VALUES ('01', ?, '00012', ?, ?, ?, 100)"),
                {anoDoCheque, QString::fromLatin1(parcela), QString::fromLatin1(tipo), codigo});
    }
};

TEST_F(Manutencao_, AlterationWritesTheSixColumnsAndLogs)
{
    titulo(QStringLiteral("P"), QStringLiteral("03"), 342.0, data(3, 20));
    const TituloLido t = lido("P", "03");
    CaixasDoTitulo c = caixasDe(t);
    EXPECT_EQ(c.vencimento, ui::dataBR(data(3, 20)));
    // An unpaid title has an empty payment date and an empty fine, yet its paid amount box already
    // shows 342,00.
    EXPECT_EQ(c.pagamento, QString());
    EXPECT_EQ(c.valor, QStringLiteral("342,00"));
    EXPECT_EQ(c.multa, QString());
    EXPECT_EQ(c.desconto, QStringLiteral("10,00"));
    EXPECT_EQ(c.pago, QStringLiteral("342,00"));

    c.valor = QStringLiteral("400,00");
    c.vencimento = QStringLiteral("10/04/") + ano;
    // Left without decimals on purpose: the save reads the text itself and does not need the box
    // to have been formatted.
    c.multa = QStringLiteral("5");
    EXPECT_EQ(alteraTitulo(t, c), Manutencao::Feito);
    const QSqlRecord r = linha(QStringLiteral("P"), QStringLiteral("03"));
    EXPECT_DOUBLE_EQ(r.value("CARVALCAR").toDouble(), 400.0);
    EXPECT_EQ(r.value("CARDATVEN").toDate(), data(4, 10));
    EXPECT_DOUBLE_EQ(r.value("CARVALMUL").toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(r.value("CARVALPAG").toDouble(), 342.0);
    EXPECT_TRUE(r.value("CARDATPAG").isNull());
    EXPECT_EQ(r.value("CARNUMBAN").toString(), "341");  // columns the window does not show stay
    EXPECT_EQ(r.value("CARDIGITO").toString(), "5");
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();

    ASSERT_EQ(log().size(), 1);
    // Start and end of the log line are checked apart, which leaves the part between them open.
    EXPECT_TRUE(log()[0].startsWith(QStringLiteral("TESTE - GRAVADO - "))) << log()[0].toStdString();
    EXPECT_TRUE(log()[0].endsWith(QStringLiteral(" Manutenção de Titulos: Alteração  Ano:") + ano
                                  + QStringLiteral(" RGM:00012 Tipo:P Parcela:03 Valor pago:342 DAta pgto: DAta vencto:10/04/")
                                  + ano + QStringLiteral("10")))
        << log()[0].toStdString();
}

TEST_F(Manutencao_, BoxesLeftAreRewrittenAndUnreadableOnesStay)
{
    // Three outcomes: a text to put in the box, an empty string for a blank date mask, and nullopt
    // when the text is no date, as with 31/02, so that the box stays as typed.
    const std::pair<QString, std::optional<QString>> datas[] = {
        {QStringLiteral("5/3/2012"), QStringLiteral("05/03/2012")},
        {QStringLiteral("  /  /    "), QString()},
        {QStringLiteral("31/02/2012"), std::nullopt},
    };
    for (const auto& [texto, esperado] : datas)
        EXPECT_EQ(dataFormatada(texto), esperado) << texto.toStdString();
    // The same three outcomes for amounts. 1234,5 becomes 1234,50 with no thousands separator, and
    // an empty box stays empty instead of turning into zero.
    const std::pair<QString, std::optional<QString>> numeros[] = {
        {QStringLiteral("5"), QStringLiteral("5,00")},
        {QStringLiteral("1234,5"), QStringLiteral("1234,50")},
        {QStringLiteral(""), QString()},
        {QStringLiteral("12A"), std::nullopt},
    };
    for (const auto& [texto, esperado] : numeros)
        EXPECT_EQ(numeroFormatado(texto), esperado) << texto.toStdString();
}

// A title billed with a student's discount of 33,3333 % (as the generators
// write it) keeps its four decimals through any save of the window, and an
// amount typed past the cent is stored as the cent its box shows.
TEST_F(Manutencao_, TheDiscountKeepsItsDecimalsAndAmountsTheirCent)
{
    titulo(QStringLiteral("P"), QStringLiteral("03"), 66.67, data(3, 20));
    executa(QStringLiteral("UPDATE XOVDCAR SET CARPERDES = 33.3333"));
    CaixasDoTitulo c = caixasDe(lido("P", "03"));
    EXPECT_EQ(c.desconto, QStringLiteral("33,3333"));
    // Both amounts lie half a cent above a whole cent and round up: 1,005 is stored as 1,01 and
    // 67,675 as 67,68.
    c.multa = QStringLiteral("1,005");
    c.pago = QStringLiteral("67,675");
    EXPECT_EQ(alteraTitulo(lido("P", "03"), c), Manutencao::Feito);
    QSqlRecord r = linha(QStringLiteral("P"), QStringLiteral("03"));
    // One unit is a ten-thousandth, so 333333 units are 33,3333. Comparing as Dinheiro keeps
    // binary fractions out of the check.
    EXPECT_EQ(db::Dinheiro::deValor(r.value("CARPERDES")), db::Dinheiro::deUnidades(333333));
    EXPECT_EQ(db::Dinheiro::deValor(r.value("CARVALMUL")), db::Dinheiro::deCentavos(101));
    EXPECT_EQ(db::Dinheiro::deValor(r.value("CARVALPAG")), db::Dinheiro::deCentavos(6768));

    // The box left shows the decimals typed (two at least); a fifth is
    // refused, naming the box, and nothing is written.
    EXPECT_EQ(percentualFormatado(QStringLiteral("12,5")), QStringLiteral("12,50"));
    EXPECT_EQ(percentualFormatado(QStringLiteral("12,3456")), QStringLiteral("12,3456"));
    EXPECT_EQ(percentualFormatado(QStringLiteral("12,34567")), std::nullopt);
    // Read again because the save above changed the row; the boxes and the title must come from
    // its present state.
    c = caixasDe(lido("P", "03"));
    c.desconto = QStringLiteral("12,34567");
    // Refused as a whole: the other five boxes are readable, but nothing of them is written
    // either.
    EXPECT_EQ(alteraTitulo(lido("P", "03"), c), Manutencao::Recusado);
    EXPECT_EQ(mensagens.ultimo(),
              QStringLiteral("O campo \"Desconto tit.\" aceita no máximo 4 casas decimais; corrija-o antes de gravar."));
    r = linha(QStringLiteral("P"), QStringLiteral("03"));
    EXPECT_EQ(db::Dinheiro::deValor(r.value("CARPERDES")), db::Dinheiro::deUnidades(333333));
}

TEST_F(Manutencao_, AnUnreadableBoxRefusesTheSaveAndNamesTheField)
{
    titulo(QStringLiteral("P"), QStringLiteral("03"), 342.0, data(3, 20));
    const TituloLido t = lido("P", "03");
    struct Caso {
        // A pointer to member, so that one loop can spoil a different box in each case through
        // caixas.*c.caixa.
        QString CaixasDoTitulo::*caixa;
        const char* texto;
        const char* rotulo;
    };
    // One bad text per box: a day that does not exist, a date typed halfway, letters, and a number
    // with two commas. The labels carry accents and are read as UTF-8.
    const Caso casos[] = {
        {&CaixasDoTitulo::vencimento, "31/02/2012", "Vencimento"},
        {&CaixasDoTitulo::pagamento, "12/05/", "Pagamento"},
        {&CaixasDoTitulo::valor, "12A", "Valor do Título"},
        {&CaixasDoTitulo::multa, "x", "Valor da Multa"},
        {&CaixasDoTitulo::desconto, "1,2,3", "Desconto tit."},
        {&CaixasDoTitulo::pago, "abc", "Valor Pago"},
    };
    for (const Caso& c : casos) {
        // Starts from good boxes in each round, so that the message can only come from the one box
        // spoiled. The same t serves all rounds because no round writes.
        CaixasDoTitulo caixas = caixasDe(t);
        caixas.*c.caixa = QString::fromLatin1(c.texto);
        // Cleared so that the count of one below belongs to this case alone.
        mensagens.mostradas.clear();
        EXPECT_EQ(alteraTitulo(t, caixas), Manutencao::Recusado) << c.texto;
        ASSERT_EQ(mensagens.mostradas.size(), 1) << c.texto;
        EXPECT_EQ(mensagens.mostradas[0].texto, QStringLiteral("O conteúdo do campo \"") + QString::fromUtf8(c.rotulo)
                                                    + QStringLiteral("\" não é válido; corrija-o antes de gravar."));
    }
    const QSqlRecord r = linha(QStringLiteral("P"), QStringLiteral("03"));
    EXPECT_EQ(r.value("CARDATVEN").toDate(), data(3, 20));
    EXPECT_DOUBLE_EQ(r.value("CARVALCAR").toDouble(), 342.0);
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(Manutencao_, EmptyingThePaymentOfAPaidTitleAsksFirst)
{
    // The last two arguments are the event code, 0, and the payment date, which makes this a paid
    // title.
    titulo(QStringLiteral("P"), QStringLiteral("03"), 342.0, data(3, 20), 0, data(3, 18));
    executa(QStringLiteral("UPDATE XOVDCAR SET CARVALMUL = 0, CARTIPBAI = 'M', CARPAG = 'S'"));

    CaixasDoTitulo c = caixasDe(lido("P", "03"));
    c.valor = QStringLiteral("350,00");
    EXPECT_EQ(alteraTitulo(lido("P", "03"), c), Manutencao::Feito);  // payment kept: no question
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();

    // The first save changed the row, so boxes and title are read afresh.
    c = caixasDe(lido("P", "03"));
    c.pagamento = QStringLiteral("  /  /    ");
    // On No the save is refused and the payment date stays in the row.
    mensagens.responde(ui::Resposta::Nao);
    EXPECT_EQ(alteraTitulo(lido("P", "03"), c), Manutencao::Recusado);
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].texto,
              QStringLiteral("Este título está pago e a gravação apaga seus dados de pagamento. Confirma?"));
    EXPECT_EQ(linha(QStringLiteral("P"), QStringLiteral("03")).value("CARDATPAG").toDate(), data(3, 18));

    // The same boxes can be used again, since the refused save wrote nothing.
    mensagens.responde(ui::Resposta::Sim);
    EXPECT_EQ(alteraTitulo(lido("P", "03"), c), Manutencao::Feito);
    const QSqlRecord r = linha(QStringLiteral("P"), QStringLiteral("03"));
    EXPECT_TRUE(r.value("CARDATPAG").isNull());  // unpaid again, as asked
    // Emptying the date leaves the paid amount, which its box still held, and CARTIPBAI as they
    // were.
    EXPECT_DOUBLE_EQ(r.value("CARVALPAG").toDouble(), 342.0);
    EXPECT_EQ(r.value("CARTIPBAI").toString(), "M");
    // Two saves went through, the new amount and the emptied payment; the refused one left no
    // line.
    EXPECT_EQ(log().size(), 2);
}

TEST_F(Manutencao_, ATitleSettledMeanwhileIsNotOverwritten)
{
    titulo(QStringLiteral("P"), QStringLiteral("03"), 342.0, data(3, 20));
    const TituloLido t = lido("P", "03");
    // Stands for another workstation settling the title after t was read.
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = ?, CARVALPAG = 350, CARTIPBAI = 'A'"), {data(3, 25)});
    CaixasDoTitulo c = caixasDe(t);
    c.valor = QStringLiteral("400,00");
    // Falhou and not Recusado: the boxes are fine, but the row no longer matches t, so writing
    // them would undo the settlement.
    EXPECT_EQ(alteraTitulo(t, c), Manutencao::Falhou);
    EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Erro ao tentar gravar registro.\nO título foi alterado por outra "
                                                 "estação depois de carregado; nada foi gravado. Carregue os dados de "
                                                 "novo e tente outra vez."));
    const QSqlRecord r = linha(QStringLiteral("P"), QStringLiteral("03"));
    EXPECT_DOUBLE_EQ(r.value("CARVALCAR").toDouble(), 342.0);
    EXPECT_DOUBLE_EQ(r.value("CARVALPAG").toDouble(), 350.0);
    EXPECT_EQ(r.value("CARDATPAG").toDate(), data(3, 25));
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(Manutencao_, AChequeOfTheTitleForbidsItsDeletion)
{
    struct Caso {
        const char* tipo;
        const char* parcela;
        int codigo;  // -1: no event code on the title
        const char* tipoDoCheque;
        int codigoDoCheque;
        bool doutroAno;
        bool impede;
    };
    // In order: a full match forbids; another type does not; event code 5 against 7 does not, 7
    // against 7 does; a title without a code is held even by a cheque with code 9, so the code is
    // not compared there; a cheque of the year before does not count.
    const Caso casos[] = {
        {"P", "03", 0, "P", 0, false, true},
        {"M", "03", 0, "P", 0, false, false},
        {"E", "04", 7, "E", 5, false, false},
        {"E", "04", 7, "E", 7, false, true},
        {"P", "03", -1, "P", 9, false, true},
        {"P", "03", 0, "P", 0, true, false},
    };
    for (const Caso& c : casos) {
        // Both tables are emptied so that each case sees just its own title and cheque.
        executa(QStringLiteral("DELETE FROM XOVDCAR"));
        executa(QStringLiteral("DELETE FROM XOVDCHEQUE"));
        titulo(QString::fromLatin1(c.tipo), QString::fromLatin1(c.parcela), 342.0, data(3, 20), c.codigo);
        cheque(c.tipoDoCheque, c.parcela, c.codigoDoCheque, c.doutroAno ? QString::number(ano.toInt() - 1) : ano);
        mensagens.mostradas.clear();
        const Manutencao resultado = excluiTitulo(lido(c.tipo, c.parcela));
        EXPECT_EQ(resultado, c.impede ? Manutencao::Recusado : Manutencao::Feito) << c.tipo << c.codigo;
        EXPECT_EQ(titulos(), c.impede ? 1 : 0) << c.tipo << c.codigo;
        // One message either way: a cheque is reported without asking for confirmation first, and
        // without one only the question appears.
        ASSERT_EQ(mensagens.mostradas.size(), 1);
        if (c.impede) {
            EXPECT_EQ(mensagens.mostradas[0].texto,
                      QStringLiteral("Você não pode excluir este título porque existe(m) cheque(s) relacionado(s)."));
            EXPECT_EQ(mensagens.mostradas[0].titulo, QStringLiteral("Atenção"));
            EXPECT_EQ(mensagens.mostradas[0].icone, ui::Icone::Aviso);
        } else {
            EXPECT_EQ(mensagens.mostradas[0].texto, QStringLiteral("Excluir o registro atual ?"));
            EXPECT_EQ(mensagens.mostradas[0].titulo, QStringLiteral("DELETAR"));
        }
    }
}

TEST_F(Manutencao_, DeletionAsksAndLogsTheDeletedTitle)
{
    titulo(QStringLiteral("P"), QStringLiteral("03"), 342.0, data(3, 20), 0, data(3, 18));
    titulo(QStringLiteral("P"), QStringLiteral("04"), 342.0, data(4, 20));
    // On No both titles stay and nothing is logged.
    mensagens.responde(ui::Resposta::Nao);
    EXPECT_EQ(excluiTitulo(lido("P", "03")), Manutencao::Recusado);
    EXPECT_EQ(titulos(), 2);
    EXPECT_TRUE(log().isEmpty());

    // The No above served one question only; with no new answer set, this deletion goes through.
    EXPECT_EQ(excluiTitulo(lido("P", "03")), Manutencao::Feito);
    EXPECT_TRUE(linha(QStringLiteral("P"), QStringLiteral("03")).isEmpty());
    EXPECT_FALSE(linha(QStringLiteral("P"), QStringLiteral("04")).isEmpty());
    ASSERT_EQ(log().size(), 1);
    EXPECT_TRUE(log()[0].startsWith(QStringLiteral("TESTE - Excluido - "))) << log()[0].toStdString();
    // The deletion line gives the due date before the payment date, here 20/03 and 18/03.
    EXPECT_TRUE(log()[0].endsWith(QStringLiteral(" Manutenção de Titulos: Deleção  Ano:") + ano
                                  + QStringLiteral(" RGM:00012 Tipo:P Parcela:03 Valor pago:342 DAta vencto:20/03/")
                                  + ano + QStringLiteral(" DAta pgto:18/03/") + ano))
        << log()[0].toStdString();
}

TEST_F(Manutencao_, DeletingOneOfTwoIdenticalRowsLeavesTheOther)
{
    // A database from before titles were unique may hold such a pair: the
    // deletion is how one of them goes before the upgrade.
    executa(QStringLiteral("DROP INDEX UX_XOVDCAR_IDENTIDADE"));
    titulo(QStringLiteral("P"), QStringLiteral("03"), 342.0, data(3, 20));
    // With the unique index still in place this second insert would be refused.
    titulo(QStringLiteral("P"), QStringLiteral("03"), 342.0, data(3, 20));
    // The two rows hold the same values, so a deletion that matched by values alone would take
    // both; exactly one has to go.
    EXPECT_EQ(excluiTitulo(lido("P", "03")), Manutencao::Feito);
    EXPECT_EQ(titulos(), 1);
}

TEST_F(Manutencao_, ATitleChangedMeanwhileIsNotDeleted)
{
    titulo(QStringLiteral("P"), QStringLiteral("03"), 342.0, data(3, 20));
    const TituloLido t = lido("P", "03");
    executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = ?, CARVALPAG = 350"), {data(3, 25)});
    // t still shows the title unpaid while the row now carries a payment, so the deletion fails
    // instead of removing a paid title.
    EXPECT_EQ(excluiTitulo(t), Manutencao::Falhou);
    // Only the fixed opening is checked; the reason that follows it is left open.
    EXPECT_TRUE(mensagens.ultimo().startsWith(QStringLiteral("Erro ao tentar excluir - Contate a QUIRAN - \n")))
        << mensagens.ultimo().toStdString();
    EXPECT_EQ(titulos(), 1);
    EXPECT_EQ(linha(QStringLiteral("P"), QStringLiteral("03")).value("CARDATPAG").toDate(), data(3, 25));
    EXPECT_TRUE(log().isEmpty());
}

}  // namespace
