#include "ArquivoDeRetornoDeTeste.h"
#include "app/Sessao.h"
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
    sessao().LegendaUnidade = QStringLiteral("01 - COLEGIO");
    sessao().AnoLetivo = ano;
    QDir(pasta.caminho()).mkpath(QStringLiteral("retorno"));

    bool ok = false;
    const auto headers = billing::leHeadersDeRemessa(&ok);
    ASSERT_EQ(headers.size(), 2);  // the Itaú account, then the Bradesco one
    ASSERT_EQ(headers[0].CODBAN, QStringLiteral("341"));
    const int pendentes = conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR WHERE BXERRANOLET = ? AND BXERRBAIXOU = 'N'"), {ano});
    const QString pagamento = QDate(ano.toInt(), 3, 15).toString(QStringLiteral("ddMMyy"));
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
        ASSERT_GT(gerados.titulos, 0);

        ArquivoDeRetornoDeTeste retorno(QStringLiteral("341"));
        QSqlQuery q(db::ibdb());
        q.prepare(QStringLiteral("SELECT CARNOSSO, CARNUMMAT FROM XOVDCAR WHERE CARNUMUNI = '01' AND CARANOLET = ? "
                                 "AND CARTIPPAG = 'P' AND CARNUMPAR = ?"));
        q.addBindValue(ano);
        q.addBindValue(p.parcela);
        ASSERT_TRUE(q.exec());
        while (q.next()) {
            if (!semTitulo.contains(q.value(1).toString()))
                continue;
            DetalheDeTeste d{q.value(0).toString()};
            d.pagamento = d.credito = pagamento;
            retorno.detalhe(d);
        }
        DetalheDeTeste estranho{QStringLiteral("9999") + QString::fromLatin1(parcela) + ano.right(2)};
        estranho.pagamento = pagamento;
        retorno.detalhe(estranho);
        pasta.escreve(QStringLiteral("retorno/MEN%1.RET").arg(edicao), retorno.conteudo());

        sessao().TipoEscola = edicao;
        mensagens.mostradas.clear();
        TFrm_RetornoBancoDoItau_Unit janela;
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("CHECA")), Qt::LeftButton);
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("SB3")), Qt::LeftButton);
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("sbEXECUTAR")), Qt::LeftButton);
        EXPECT_EQ(mensagens.ultimo(), QStringLiteral("Existe nosso número desconhecido."));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMPAR = ? AND CARTIPBAI = 'A' AND CARDATPAG = ?"),
                        {p.parcela, QDate(ano.toInt(), 3, 15)}),
                  gerados.titulos);
        EXPECT_TRUE(QFileInfo::exists(pasta.arquivo(QStringLiteral("retorno/BKP%1.RET").arg(edicao))));
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR WHERE BXERRANOLET = ? AND BXERRBAIXOU = 'N'"), {ano}),
              pendentes + 2);
    sessao() = Sessao{};
}
