/*
 * Checks how a counter sale is worked out, stored, printed, corrected and deleted. The first tests
 * call interpreta on lines built in memory and need no database. The Caixa fixture then runs
 * gravaVenda against the test database and compares its results with the stored rows, the log file
 * and the captured receipt. The authentication numbers gravaVenda hands back tie these steps
 * together: imprimeRecibo takes them to choose what to print, and pagamentos returns them with the
 * rows that corrige and exclui work on.
 */
#include "app/Sessao.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "db/Consulta.h"
#include "settlement/Caixa.h"
#include "db/Dinheiro.h"
#include "support/OutraEstacao.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QDir>
#include <QFile>

using namespace caixa;

namespace {

// Builds a line as typed text, with a fixed date; only the price arrives as a number. The defaults
// stand for a sale without a cheque, where "-" means nothing was entered.
LinhaDaVenda linha(const char* produto, const char* qtd, const char* desconto, double preco, const char* cheque = "-",
                   const char* situacao = "N")
{
    LinhaDaVenda l;
    l.produto = QString::fromUtf8(produto);
    l.data = QStringLiteral("05/03/2026");
    l.quantidade = QString::fromLatin1(qtd);
    l.desconto = QString::fromLatin1(desconto);
    l.cheque = QString::fromLatin1(cheque);
    l.situacao = QString::fromLatin1(situacao);
    l.preco = db::Dinheiro::deReais(preco);
    return l;
}

TEST(LinhaDoCaixa, ValorDescontoECheque)
{
    auto r = interpreta(linha("001-CAMISETA", "2", "10", 30));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->produto, 1);
    EXPECT_EQ(r->quantidade, 2);
    // The discount is a percentage held in the money type, so 10 % reads as 1000 hundredths.
    EXPECT_EQ(r->desconto, db::Dinheiro::deCentavos(1000));
    // 2 x 30,00 is 60,00; less 10 % leaves 54,00.
    EXPECT_EQ(r->valor, db::Dinheiro::deCentavos(5400));
    EXPECT_TRUE(r->cheque.isEmpty() && r->tipind.isEmpty());
    EXPECT_EQ(r->marcaCheque, QStringLiteral("N"));

    // A 100 % discount brings the line to zero: it is still interpreted, but carries no value.
    EXPECT_FALSE(interpreta(linha("001-CAMISETA", "1", "100", 30))->valor.has_value());

    struct Caso {
        const char* situacao;
        const char* cheque;
        const char* marca;
        const char* compensado;
    };
    // With a cheque number, C gives S and S, S gives S and N, and a lowercase n counts as N. A
    // number with status "-" leaves both marks empty, unlike the line with no cheque at all, which
    // gets N and N.
    for (const Caso& c : {Caso{"C", "123", "S", "S"}, Caso{"n", "123", "N", "N"}, Caso{"S", "123", "S", "N"},
                          Caso{"-", "-", "N", "N"}, Caso{"-", "123", "", ""}}) {
        const auto l = interpreta(linha("001-CAMISETA", "1", "0", 30, c.cheque, c.situacao));
        ASSERT_TRUE(l);
        EXPECT_EQ(l->marcaCheque, QString::fromLatin1(c.marca)) << c.situacao << c.cheque;
        EXPECT_EQ(l->compensado, QString::fromLatin1(c.compensado)) << c.situacao << c.cheque;
        // tipind is filled exactly when there is a cheque number, whatever the status.
        EXPECT_EQ(l->tipind.isEmpty(), QByteArray(c.cheque) == "-");
    }
}

// Quantity times price less the percentage, to the cent the sale charges
// (worked exactly, rounded once).
TEST(LinhaDoCaixa, ValorNoCentavoQueAVendaCobra)
{
    struct Caso {
        const char* quantidade;
        const char* desconto;
        double preco;
        qint64 esperado;  // cents
    };
    // The first case shows why rounding must come last: rounding the discounted unit price first
    // gives 30,00 (from 29,997) and a total of 9000 cents instead of 8999. Decimals use a comma,
    // and a discount of "-" counts as none.
    const Caso casos[] = {
        {"3", "10", 33.33, 8999},        // 99,99 less 9,999: 89,991
        {"1", "12,5", 1.03, 90},         // 0,90125
        {"1", "7,5", 1.01, 93},          // 0,93425
        {"3", "-", 33.33, 9999},
        {"7", "0", 0.1, 70},
        {"2", "10", 99999.99, 17999998},  // 179.999,982
        {"1", "50", 0.03, 2},             // 0,015: half a cent goes up
        {"1", "0,005", 10, 1000},         // an amount off below the cent
    };
    for (const Caso& c : casos) {
        const auto r = interpreta(linha("001-CAMISETA", c.quantidade, c.desconto, c.preco));
        // Both the line and its value must exist before the next check dereferences them.
        ASSERT_TRUE(r && r->valor) << c.quantidade << " x " << c.preco;
        EXPECT_EQ(*r->valor, db::Dinheiro::deCentavos(c.esperado)) << c.quantidade << " x " << c.preco;
    }
}

// Fixture with two products on sale, 001 at 30 and 002 at 45, and the login CAIXA that the stored
// rows and log entries are expected to carry. The student is only filled in memory; SetUp inserts
// no row for it.
class Caixa : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        sessao().UsuarioLogado = QStringLiteral("CAIXA");
        sessao().UnidadeAtual = QStringLiteral("01");
        executa(QStringLiteral("INSERT INTO XOVDPROD (PRODNUMUNI, PRODNUMCOD, PRODDESPRO, PRODPRVND) VALUES "
                               "('01', '001', 'CAMISETA', 30)"));
        executa(QStringLiteral("INSERT INTO XOVDPROD (PRODNUMUNI, PRODNUMCOD, PRODDESPRO, PRODPRVND) VALUES "
                               "('01', '002', 'BERMUDA', 45)"));
        aluno.rgm = QStringLiteral("00012");
        aluno.nome = QStringLiteral("ANA AVILA");
        aluno.serie = QStringLiteral("1S");
        aluno.turma = QStringLiteral("A");
        aluno.periodo = QStringLiteral("M");
    }

    // A file that can't be opened reads as empty text, so a check that some entry is absent also
    // passes when there is no log.
    QString log() const
    {
        QFile f(QDir::current().filePath(QStringLiteral("CAIXAxov.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();  // the log is Latin-1
    }

    Aluno aluno;
    GravadorDeMensagens mensagens;
};

TEST_F(Caixa, VendaGravaLinhasValidasComAutenticacaoELog)
{
    QList<int> autenticacoes;
    // The middle line is all dashes and must be left out without failing the sale, so three lines
    // give two rows.
    ASSERT_TRUE(gravaVenda(QStringLiteral("2026"), aluno,
                           {linha("001-CAMISETA", "2", "10", 30), linha("-", "-", "-", 0),
                            linha("002-BERMUDA", "1", "0", 45, "998877", "S")},
                           nullptr, &autenticacoes));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPAG")), 2);
    const auto rows = pagamentos(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("00012"), false);
    ASSERT_EQ(rows.size(), 2);
    // Numbers rise in the order of the sale's lines, and the returned list follows that same
    // order.
    EXPECT_LT(rows[0].autenticacao, rows[1].autenticacao);
    EXPECT_EQ(autenticacoes, (QList<int>{rows[0].autenticacao, rows[1].autenticacao}));
    EXPECT_EQ(valor(QStringLiteral("SELECT PAGTIPIND FROM XOVDPAG WHERE PAGCODPROD = 2")).toString(), QStringLiteral("R$"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PAGLOGIN FROM XOVDPAG WHERE PAGCODPROD = 2")).toString(), QStringLiteral("CAIXA"));
    // One entry is logged for each stored line, not one for the whole sale.
    EXPECT_EQ(log().count(QStringLiteral("CAIXA - GRAVADO - ")), 2);
    EXPECT_TRUE(log().contains(QStringLiteral(" Frente de caixa  Ano:2026 RGM:00012 Serie:1S Turma:A Periodo:M")));
}

TEST_F(Caixa, FalhaNaoGravaNadaDaVendaERegistra)
{
    // The exception has to exist before the trigger that raises it can be created.
    executa(QStringLiteral("CREATE EXCEPTION VENDA_RECUSADA 'recusada'"));
    // Refuses only product 2, so the first line of the sale is acceptable and the second fails.
    // Zero rows afterwards show that the sale is stored whole or not at all.
    executa(QStringLiteral("CREATE TRIGGER RECUSA_BERMUDA FOR XOVDPAG BEFORE INSERT AS BEGIN "
                           "IF (NEW.PAGCODPROD = 2) THEN EXCEPTION VENDA_RECUSADA; END"));
    QString erro;
    EXPECT_FALSE(gravaVenda(QStringLiteral("2026"), aluno,
                            {linha("001-CAMISETA", "1", "0", 30), linha("002-BERMUDA", "1", "0", 45)}, &erro));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPAG")), 0);
    // The failure entry must survive although the sale's rows do not.
    EXPECT_TRUE(log().contains(QStringLiteral("CAIXA - Ñ GRAVADO - ")));
}

TEST_F(Caixa, ReciboListaSoAVendaEmDuasVias)
{
    QList<int> autenticacoes;
    // This earlier sale, for the same student and year, must not show up on the receipt printed
    // below.
    ASSERT_TRUE(gravaVenda(QStringLiteral("2026"), aluno, {linha("001-CAMISETA", "1", "0", 30)}, nullptr, &autenticacoes));
    const int antes = autenticacoes.last();
    // The same list is passed again, and gravaVenda has to replace its contents; if it appended,
    // the receipt would also list the first sale.
    ASSERT_TRUE(gravaVenda(QStringLiteral("2026"), aluno,
                           {linha("001-CAMISETA", "2", "10", 30), linha("002-BERMUDA", "1", "0", 45)}, nullptr,
                           &autenticacoes));
    // Declared ahead of imprimeRecibo so that the job it prints is collected here.
    matricial::CapturaDeImpressao captura;
    imprimeRecibo(QStringLiteral("01"), QStringLiteral("2026"), aluno, autenticacoes, QDate(2026, 3, 5));
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const matricial::Trabalho& t = captura.ultimo();
    ASSERT_EQ(t.paginas(), 1);
    // The second sale's numbers are expected to follow straight on from the last one of the first
    // sale.
    const QString a = QString::number(antes + 1), b = QString::number(antes + 2);
    // Columns are 24 wide for the name with its leading space, 12 for the authentication, 5 for
    // the quantity and 10 for the right-aligned value. That makes 51, the column where the total
    // line (30 + 11 + 10) also ends.
    auto item = [](const QString& nome, const QString& autent, const char* qtd, const char* valor) {
        return (QStringLiteral(" ") + nome).leftJustified(24) + autent.leftJustified(12) + QString::fromLatin1(qtd)
                   .leftJustified(5) + QString::fromLatin1(valor).rightJustified(10);
    };
    // Expected text of one copy. Only the first row has a %1, which becomes the copy number; arg
    // leaves the other rows as they are. The total is 54,00 + 45,00.
    const QStringList via{
        QStringLiteral(" ANO LETIVO: 2026                     %1a via"),
        QString(),
        QStringLiteral(" RECIBO DE PAGAMENTOS"),
        QStringLiteral(" Data:05/03/2026"),
        QStringLiteral(" Aluno:00012 - ANA AVILA"),
        QString(),
        QStringLiteral(" Produto                Autent.    Qtd   Valor"),
        item(QStringLiteral("CAMISETA"), a, "2", "54,00"),
        item(QStringLiteral("BERMUDA"), b, "1", "45,00"),
        QStringLiteral("                                       ------------"),
        QString(30, QLatin1Char(' ')) + QStringLiteral("Total R$   ") + QStringLiteral("99,00").rightJustified(10),
    };
    const QStringList linhas = t.linhasDaPagina(1);
    // The 11 rows start at index 1 for the first copy and 15 rows lower, at 16, for the second.
    // Indexes count from 0, while the failure messages count lines from 1.
    for (int i = 0; i < via.size(); ++i) {
        EXPECT_EQ(linhas[1 + i], via[i].arg(1)) << "line " << 2 + i;
        EXPECT_EQ(linhas[16 + i], via[i].arg(2)) << "line " << 17 + i;
    }
    // The dashed rule between the two copies.
    EXPECT_EQ(linhas[13], QStringLiteral(" ") + QString(53, QLatin1Char('-')));
}

// Two lines of 0,015 each are sold for 0,02 each: stored, printed and
// totalled as 0,02, so the receipt's total is the sum of its lines.
TEST_F(Caixa, ReciboSomaOsCentavosDeCadaLinha)
{
    executa(QStringLiteral("INSERT INTO XOVDPROD (PRODNUMUNI, PRODNUMCOD, PRODDESPRO, PRODPRVND) VALUES "
                           "('01', '003', 'BOTAO', 0.03)"));
    QList<int> autenticacoes;
    // Half of 0,03 is 0,015, charged as 0,02. Adding the unrounded values would total 0,03 instead
    // of the 0,04 expected below.
    ASSERT_TRUE(gravaVenda(QStringLiteral("2026"), aluno,
                           {linha("003-BOTAO", "1", "50", 0.03), linha("003-BOTAO", "1", "50", 0.03)}, nullptr,
                           &autenticacoes));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPAG WHERE PAGVALPAG = 0.02")), 2);
    matricial::CapturaDeImpressao captura;
    imprimeRecibo(QStringLiteral("01"), QStringLiteral("2026"), aluno, autenticacoes, QDate(2026, 3, 5));
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const QStringList linhas = captura.ultimo().linhasDaPagina(1);
    // Indexes 8 and 9 are the two item rows and 11 is the total, in the same layout the previous
    // test checks in full.
    EXPECT_TRUE(linhas[8].endsWith(QStringLiteral("0,02"))) << linhas[8].toStdString();
    EXPECT_TRUE(linhas[9].endsWith(QStringLiteral("0,02"))) << linhas[9].toStdString();
    EXPECT_EQ(linhas[11], QString(30, QLatin1Char(' ')) + QStringLiteral("Total R$   ") + QStringLiteral("0,04").rightJustified(10));
}

TEST_F(Caixa, CorrecaoEExclusaoRegistradas)
{
    ASSERT_TRUE(gravaVenda(QStringLiteral("2026"), aluno,
                           {linha("001-CAMISETA", "1", "0", 30), linha("002-BERMUDA", "1", "0", 45)}, nullptr));
    auto rows = pagamentos(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("00012"), true);
    // A copy of the row as read: the authentication number and the other fields stay, and only
    // value and date are changed.
    Pagamento p = rows[0];
    p.valor = db::Dinheiro::deCentavos(1250);
    // A null date must clear the stored one and come back as invalid, not as some default day.
    p.data = QDate();
    ASSERT_TRUE(corrige(QStringLiteral("2026"), QStringLiteral("00012"), p, nullptr));
    rows = pagamentos(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("00012"), false);
    EXPECT_EQ(rows[0].valor, db::Dinheiro::deCentavos(1250));
    EXPECT_FALSE(rows[0].data.isValid());
    EXPECT_TRUE(log().contains(QStringLiteral(" Manutenção Frente de caixa: Alteração  Ano:2026 RGM:00012 Autenticação:%1 "
                                              "Valor:12,50 DAta pgto:")
                                   .arg(p.autenticacao)));
    // rows was read again after the correction, so rows[1] still matches the database and the
    // deletion is accepted.
    ASSERT_TRUE(exclui(QStringLiteral("2026"), QStringLiteral("00012"), rows[1], nullptr));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPAG")), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("CAIXA - Excluido - ")));
    EXPECT_TRUE(log().contains(QStringLiteral("Autenticação:%1").arg(rows[1].autenticacao)));
}

TEST_F(Caixa, CorrecaoOuExclusaoDeUmRegistroMudadoPorOutraEstacaoERecusada)
{
    ASSERT_TRUE(gravaVenda(QStringLiteral("2026"), aluno, {linha("001-CAMISETA", "1", "0", 30)}, nullptr));
    // What this station read, with the sale's original value of 30,00; both attempts below start
    // from it.
    const Pagamento lido = pagamentos(QStringLiteral("01"), QStringLiteral("2026"), QStringLiteral("00012"), true)[0];
    {
        // The inner block ends the other station's object before this one tries its correction.
        OutraEstacao outra(caminhoDoBanco());
        ASSERT_TRUE(outra.executa(QStringLiteral("UPDATE XOVDPAG SET PAGVALPAG = 25")));
    }
    Pagamento p = lido;
    p.valor = db::Dinheiro::deCentavos(1250);
    QString erro;
    EXPECT_FALSE(corrige(QStringLiteral("2026"), QStringLiteral("00012"), p, &erro));
    // Correction and deletion must both report this same message, naming the record by its
    // authentication number.
    const QString mudado = db::alteradoPorOutraEstacao(QStringLiteral("O registro de autenticação %1").arg(lido.autenticacao));
    EXPECT_EQ(erro, mudado);
    // Cleared so that the next comparison can't pass on the text left by the refused correction.
    erro.clear();
    EXPECT_FALSE(exclui(QStringLiteral("2026"), QStringLiteral("00012"), lido, &erro));
    EXPECT_EQ(erro, mudado);
    // The other station's 25 remains: the row was neither overwritten with 12,50 nor deleted.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT PAGVALPAG FROM XOVDPAG")).toDouble(), 25.0);
    // A refused change must not leave a maintenance entry in the log as if it had happened.
    EXPECT_FALSE(log().contains(QStringLiteral("Manutenção Frente de caixa")));
}

}  // namespace
