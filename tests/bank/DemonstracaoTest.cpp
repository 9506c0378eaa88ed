/*
 * Follows bank payments on the demo school from titles to settlement, in two ways. The first test
 * generates titles, builds a return file from the numbers they were given and lets the return
 * window read it. The second, run once per parameter set, reads the return files made for the demo
 * by calling the processing function directly. Both count rows in XOVDCAR to see which titles were
 * settled, and both expect an unknown payment to be reported without holding back the others.
 */
#include "ArquivoDeRetornoDeTeste.h"
#include "app/Sessao.h"
#include "bank/BaixaPorRetorno.h"
#include "bank/RetornosDaDemonstracao.h"
#include "bank/TFrm_RetornoBancoDoItau_Unit.h"
#include "billing/GeracaoDeRemessa.h"
#include "db/Banco.h"
#include "db/Demo.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The road of a bank payment on the demo school: titles generated with their
// Itaú remittance, the bank's return file made of their nosso números, the
// return window settling them.
class RetornoNaDemonstracao : public BancoDeTeste {
protected:
    GravadorDeMensagens mensagens;
};

TEST_F(RetornoNaDemonstracao, TheReturnOfGeneratedTitlesSettlesThemAndListsTheStray)
{
    QString erro;
    ASSERT_TRUE(db::preencheDemo(nullptr, &erro)) << erro.toStdString();
    const QString ano = QString::number(QDate::currentDate().year());
    // The window takes its unit, year and edition from this shared session, so they are set before
    // it is built and reset at the end of the test.
    sessao().LegendaUnidade = QStringLiteral("01 - COLEGIO");
    sessao().AnoLetivo = ano;
    QDir(pasta.caminho()).mkpath(QStringLiteral("retorno"));

    bool ok = false;
    const auto headers = billing::leHeadersDeRemessa(&ok);
    ASSERT_EQ(headers.size(), 2);  // the Itaú account, then the Bradesco one
    ASSERT_EQ(headers[0].CODBAN, QStringLiteral("341"));
    // The demo may already hold unsettled entries for the year, so they are counted first and the
    // end of the test compares against this number.
    const int pendentes = conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR WHERE BXERRANOLET = ? AND BXERRBAIXOU = 'N'"), {ano});
    const QString pagamento = QDate(ano.toInt(), 3, 15).toString(QStringLiteral("ddMMyy"));
    // Each round uses its own parcel: the titles made for edition 3 would otherwise leave edition
    // 10 with nothing to generate.
    for (const auto& [edicao, parcela] : {std::pair{3, "03"}, std::pair{10, "04"}}) {
        SCOPED_TRACE(edicao);
        billing::PedidoDeGeracao p;
        p.unidade = QStringLiteral("01");
        p.ano = ano;
        p.tipoEscola = edicao;
        p.dia = 10;
        p.mes = 3;
        p.parcela = QString::fromLatin1(parcela);
        p.tipo = QStringLiteral("P");
        p.caminho = pasta.arquivo(QStringLiteral("demo%1.rem").arg(edicao));
        p.header = headers[0];
        p.conta = billing::leContaDeRemessa(headers[0].CHAVE_CTC, &ok);
        // The demo's students who still lack this parcel: the run makes their titles.
        QStringList semTitulo;
        {
            // This must run before the generation, since afterwards the students billed by it
            // would have the parcel and no longer be found.
            QSqlQuery a(db::ibdb());
            a.prepare(QStringLiteral("SELECT HISNUMMAT FROM XOVDHIS WHERE HISNUMUNI = '01' AND HISANOLET = ? AND NOT EXISTS "
                                     "(SELECT 1 FROM XOVDCAR WHERE CARNUMUNI = '01' AND CARANOLET = HISANOLET "
                                     "AND CARNUMMAT = HISNUMMAT AND CARTIPPAG = 'P' AND CARNUMPAR = ?)"));
            a.addBindValue(ano);
            a.addBindValue(p.parcela);
            ASSERT_TRUE(a.exec());
            while (a.next())
                semTitulo << a.value(0).toString();
        }
        const auto gerados = billing::GeracaoDeRemessa(p).executa();
        ASSERT_EQ(gerados.situacao, billing::ResultadoDaGeracao::Situacao::Concluida) << mensagens.ultimo().toStdString();
        // With no titles the settled count below would match at zero and prove nothing.
        ASSERT_GT(gerados.titulos, 0);

        ArquivoDeRetornoDeTeste retorno(QStringLiteral("341"));
        QSqlQuery q(db::ibdb());
        q.prepare(QStringLiteral("SELECT CARNOSSO, CARNUMMAT FROM XOVDCAR WHERE CARNUMUNI = '01' AND CARANOLET = ? "
                                 "AND CARTIPPAG = 'P' AND CARNUMPAR = ?"));
        q.addBindValue(ano);
        q.addBindValue(p.parcela);
        ASSERT_TRUE(q.exec());
        while (q.next()) {
            // Titles that were there before the run are left out of the file, so the number
            // settled can be compared with gerados.titulos.
            if (!semTitulo.contains(q.value(1).toString()))
                continue;
            DetalheDeTeste d{q.value(0).toString()};
            d.pagamento = d.credito = pagamento;
            d.contaItau = QStringLiteral("005700123457");  // the demo's Itaú account, agency 0057, account 12345-7
            retorno.detalhe(d);
        }
        // A number that belongs to no title: for parcel 03 of 2026 it is 99990326.
        DetalheDeTeste estranho{QStringLiteral("9999") + QString::fromLatin1(parcela) + ano.right(2)};
        estranho.pagamento = pagamento;
        retorno.detalhe(estranho);
        // The name changes once the file is processed: MEN3.RET is looked for as BKP3.RET at the
        // end of the round.
        pasta.escreve(QStringLiteral("retorno/MEN%1.RET").arg(edicao), retorno.conteudo());

        sessao().TipoEscola = edicao;
        mensagens.mostradas.clear();
        TFrm_RetornoBancoDoItau_Unit janela;
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("CHECA")), Qt::LeftButton);
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("SB3")), Qt::LeftButton);
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("sbEXECUTAR")), Qt::LeftButton);
        // The stray is the last thing reported, yet the count that follows requires every title of
        // the run to be settled.
        EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Existe nosso número desconhecido."));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMPAR = ? AND CARTIPBAI = 'A' AND CARDATPAG = ?"),
                        {p.parcela, QDate(ano.toInt(), 3, 15)}),
                  gerados.titulos);
        EXPECT_TRUE(QFileInfo::exists(pasta.arquivo(QStringLiteral("retorno/BKP%1.RET").arg(edicao))));
    }
    // One stray payment was recorded in each of the two rounds, hence two more than at the start.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR WHERE BXERRANOLET = ? AND BXERRBAIXOU = 'N'"), {ano}),
              pendentes + 2);
    sessao() = Sessao{};
}

// The return files "morvaline-db demo" writes beside the demo, read by the
// readers of the editions whose menus offer them: each settles this month's
// fees of its bank's families, and the Itaú one records its stray payment.
struct RetornoDaDemo {
    int edicao;
    cnab::BancoDoRetorno banco;
    // Only the start of the path: the test adds the date and the extension, so "retorno/MEN" on 15
    // March 2026 becomes retorno/MEN150326.RET.
    const char* arquivo;
    // Already quoted and separated by commas, because it is pasted into an SQL IN list.
    const char* familias;  // the RGMs that pay at that bank
    // baixados serves twice: as the number of fees open before the file is read and as the number
    // it must settle.
    int baixados, desconhecidos;
};
// Listed by edition and file, as a reader would name it.
void PrintTo(const RetornoDaDemo& r, std::ostream* os) { *os << "edicao " << r.edicao << ' ' << r.arquivo; }

class RetornosDaDemonstracao : public BancoDeTeste, public ::testing::WithParamInterface<RetornoDaDemo> {};

TEST_P(RetornosDaDemonstracao, SettleThisMonthsFeesOfTheirBank)
{
    const RetornoDaDemo& c = GetParam();
    // Read once, so that the demo, the return files, their names and the month counted all agree
    // even if midnight passes during the test.
    const QDate hoje = QDate::currentDate();
    const QDate inicio(hoje.year(), hoje.month(), 1);
    QString erro;
    ASSERT_TRUE(db::preencheDemo(nullptr, &erro, {c.edicao, hoje})) << erro.toStdString();
    const auto retornos = bank::gravaRetornosDaDemonstracao(pasta.caminho(), c.edicao, hoje);
    ASSERT_TRUE(retornos.ok) << retornos.erro.toStdString();
    // Open means without a payment date and due within the month. The dates are bound, but a list
    // of values cannot be bound to a single placeholder, so the families are joined into the text.
    const QString abertos = QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMUNI = '01' AND CARTIPPAG = 'P' "
                                           "AND CARDATPAG IS NULL AND CARDATVEN BETWEEN ? AND ? AND CARNUMMAT IN (")
                            + QString::fromLatin1(c.familias) + QLatin1Char(')');
    // The last day is the first of the next month less one day, which suits months of any length:
    // for February 2024 it gives the 29th.
    const QVariantList mes{inicio, inicio.addMonths(1).addDays(-1)};
    ASSERT_EQ(conta(abertos, mes), c.baixados);

    const QString caminho =
        pasta.arquivo(QString::fromLatin1(c.arquivo) + hoje.toString(QStringLiteral("ddMMyy")) + QStringLiteral(".RET"));
    // Here the unit, year and edition are handed over in a context instead of being set in the
    // shared session, so there is nothing to reset.
    ContextoDaSessao contexto;
    contexto.unidadeDoCaption = QStringLiteral("01");
    contexto.ano = QString::number(hoje.year());
    contexto.tipoEscola = c.edicao;
    const auto r = bank::processaArquivoDeRetorno(caminho, c.banco, contexto);
    EXPECT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, c.baixados);
    EXPECT_EQ(r.desconhecidos, c.desconhecidos);
    // The same query found c.baixados rows before the file was read, so zero now means that those
    // very fees were settled.
    EXPECT_EQ(conta(abertos, mes), 0);
}

// Editions 3 and 10 each read an Itaú file with two fees and one stray; edition 9 reads a Bradesco
// file with one fee and no stray.
INSTANTIATE_TEST_SUITE_P(
    ArquivosDaDemo, RetornosDaDemonstracao,
    ::testing::Values(RetornoDaDemo{3, cnab::BancoDoRetorno::Itau, "retorno/MEN", "'00007', '00009'", 2, 1},
                      RetornoDaDemo{10, cnab::BancoDoRetorno::Itau, "retorno/MEN", "'00007', '00009'", 2, 1},
                      RetornoDaDemo{9, cnab::BancoDoRetorno::Bradesco, "Retorno/CB", "'00010'", 1, 0}));
