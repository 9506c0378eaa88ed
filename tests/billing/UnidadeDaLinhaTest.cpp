// Which unit a row belongs to, tried on the school the windows make with a
// third unit: a title belongs to its student's unit, a unit's windows and
// reports read that unit's rows, a bank return settles the title it names in
// any unit, and the year-end utilities act on every unit alike.
#include "app/ImpressosMatriciais.h"
#include "app/Sessao.h"
#include "app/UtilitariosDoAno.h"
#include "bank/BaixaPorRetorno.h"
#include "bank/RetornoUnibancoReal.h"
#include "billing/GeracaoDasEdicoes.h"
#include "billing/NotasFiscais.h"
#include "billing/RestauracaoDoNossoNumero.h"
#include "billing/TitulosIndividuais.h"
#include "db/Banco.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "masterdata/CadastroDeAlunos.h"
#include "platform/report/Captura.h"
#include "reports/delinquency/TREL_AVISO_COB2_UNIT.h"
#include "settlement/Baixa.h"
#include "support/BancoDeTeste.h"
#include "support/EscolaDasJanelas.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"
#include "../bank/ArquivoDeRetornoDeTeste.h"

#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace billing;

namespace {

class UnidadeDaLinha : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        QString erro;
        escola = escola_das_janelas::criaEscolaDeTresUnidades(&erro);
        ASSERT_TRUE(escola) << erro.toStdString() << " / " << mensagens.ultimo().toStdString();
        sessao().UsuarioLogado = QStringLiteral("SECRETARIA");
    }
    void TearDown() override
    {
        sessao() = Sessao{};
        BancoDeTeste::TearDown();
    }
    QString rgm(const char* nome) const { return escola->rgm.value(QLatin1String(nome)); }
    int ano() const { return escola->ano.toInt(); }

    // The edition's run for one student of the unit, as its window starts it.
    ResultadoDaEdicao geraNaEdicao(Edicao edicao, const QString& unidade, const QString& aluno, const QString& tipo,
                                   int mes, const QString& parcela, bool descontaReservas = false)
    {
        sessao().UnidadeAtual = unidade;
        PedidoDaEdicao p;
        p.edicao = edicao;
        p.unidade = unidade;
        p.ano = escola->ano;
        p.mes = mes;
        p.dia = 10;
        p.parcela = parcela;
        p.tipo = tipo;
        p.rgm = aluno;
        p.descontarReservasPagas = descontaReservas;
        return GeracaoDasEdicoes(p).gera();
    }
    // The individual generation of the student window, in the unit.
    Geracao geraIndividual(const QString& unidade, const QString& aluno, const QString& tipo, int parcela)
    {
        sessao().UnidadeAtual = unidade;
        const auto alunos = alunosParaGeracao(unidade, escola->ano, aluno, true);
        if (!alunos || alunos->size() != 1) {
            ADD_FAILURE() << "student " << aluno.toStdString() << " not read in unit " << unidade.toStdString();
            return Geracao::Falhou;
        }
        const PedidoDeParcela p{unidade, escola->ano, tipo, QStringLiteral("10"), QString::number(parcela),
                                QString::number(parcela)};
        return geraTituloDaParcela(alunos->first(), p, QDate(ano(), 1, 5));
    }
    // The titles of the student in the unit's title list (the maintenance
    // and individual generation windows), as "type/parcel".
    QStringList listaDaUnidade(const QString& unidade, const QString& aluno)
    {
        QStringList r;
        const auto linhas = titulosDoAluno(unidade, escola->ano, aluno);
        if (!linhas)
            return {QStringLiteral("erro")};
        for (const QSqlRecord& l : *linhas)
            r << l.value(QStringLiteral("CARTIPPAG")).toString() + QLatin1Char('/') + l.value(QStringLiteral("CARNUMPAR")).toString();
        return r;
    }
    // Settles the title at the counter of the unit, paid on its due date.
    void pagaNoCaixa(const QString& unidade, const QString& aluno, const QString& tipo, const QString& parcela)
    {
        sessao().UnidadeAtual = unidade;
        QString erro;
        for (baixa::LinhaDeBaixa l : baixa::carregaTitulos(unidade, escola->ano, aluno, 0, &erro)) {
            if (l.tipo != tipo || l.parcela != parcela)
                continue;
            l.dataPagto = l.vencimento;
            l.flag = QStringLiteral("S");
            ASSERT_TRUE(baixa::recalculaLinha(l, 0, QStringLiteral("1S"), l.vencimento, &erro)) << erro.toStdString();
            ASSERT_TRUE(baixa::gravaLinha(l, &erro)) << erro.toStdString();
            return;
        }
        ADD_FAILURE() << "no title " << tipo.toStdString() << "/" << parcela.toStdString() << " in unit "
                      << unidade.toStdString() << " " << erro.toStdString();
    }

    GravadorDeMensagens mensagens;
    std::optional<escola_das_janelas::Escola> escola;
};

}  // namespace

// Every edition generator files a student's title under his own unit: the
// unit's title list shows it, and the individual generation of the same
// parcel finds it instead of billing it again.
TEST_F(UnidadeDaLinha, EditionTitlesAreTheStudentsUnitsAndAreNotBilledTwice)
{
    const QString f4 = rgm("F4");
    int mes = 3;
    for (const Edicao edicao : {Edicao::BancoDoBrasil, Edicao::Itau, Edicao::Brix, Edicao::Belmoro, Edicao::Quelm}) {
        SCOPED_TRACE(int(edicao));
        const QString parcela = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
        const ResultadoDaEdicao r = geraNaEdicao(edicao, QStringLiteral("03"), f4, QStringLiteral("P"), mes, parcela);
        ASSERT_EQ(r.situacao, ResultadoDaEdicao::Situacao::Concluida) << r.erro.toStdString();
        EXPECT_EQ(r.novos, 1);
        EXPECT_TRUE(listaDaUnidade(QStringLiteral("03"), f4).contains(QStringLiteral("P/") + parcela));
        EXPECT_EQ(geraIndividual(QStringLiteral("03"), f4, QStringLiteral("P"), mes), Geracao::JaExiste);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMMAT = ? AND CARTIPPAG = 'P' AND CARNUMPAR = ?"),
                        {f4, parcela}),
                  1);
        EXPECT_EQ(valor(QStringLiteral("SELECT CARVALCAR FROM XOVDCAR WHERE CARNUMMAT = ? AND CARTIPPAG = 'P' AND CARNUMPAR = ?"),
                        {f4, parcela})
                      .toDouble(),
                  3333.33);
        ++mes;
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMMAT = ? AND CARNUMUNI <> '03'"), {f4}), 0);
}

// A reservation paid at the unit's counter is deducted from the next
// reservation of the student in that unit.
TEST_F(UnidadeDaLinha, PaidReservationsOfTheStudentsUnitAreDeducted)
{
    const QString f4 = rgm("F4");
    for (const Edicao edicao : {Edicao::Itau, Edicao::Belmoro}) {
        SCOPED_TRACE(int(edicao));
        const QString primeira = edicao == Edicao::Itau ? QStringLiteral("71") : QStringLiteral("73");
        const QString segunda = edicao == Edicao::Itau ? QStringLiteral("72") : QStringLiteral("74");
        ResultadoDaEdicao r = geraNaEdicao(edicao, QStringLiteral("03"), f4, QStringLiteral("R"), 11, primeira);
        ASSERT_EQ(r.situacao, ResultadoDaEdicao::Situacao::Concluida) << r.erro.toStdString();
        pagaNoCaixa(QStringLiteral("03"), f4, QStringLiteral("R"), primeira);
        r = geraNaEdicao(edicao, QStringLiteral("03"), f4, QStringLiteral("R"), 12, segunda, true);
        ASSERT_EQ(r.situacao, ResultadoDaEdicao::Situacao::Concluida) << r.erro.toStdString();
        // The monthly fee (3.333,33) less what was paid on the reservations.
        const double pagas = valor(QStringLiteral("SELECT SUM(CARVALPAG) FROM XOVDCAR WHERE CARNUMUNI = '03' AND CARNUMMAT = ? "
                                                  "AND CARTIPPAG = 'R' AND CARDATPAG IS NOT NULL"),
                                   {f4})
                                 .toDouble();
        EXPECT_GT(pagas, 0);
        const QVariant titulo = valor(QStringLiteral("SELECT CARVALCAR FROM XOVDCAR WHERE CARNUMUNI = '03' AND CARNUMMAT = ? "
                                                     "AND CARTIPPAG = 'R' AND CARNUMPAR = ?"),
                                      {f4, segunda});
        if (3333.33 - pagas > 0.005) {
            EXPECT_NEAR(titulo.toDouble(), 3333.33 - pagas, 0.005);
            continue;
        }
        // Paid reservations that cover the fee leave nothing to bill: no
        // title (it had been written at 0,00 or below), and the run names it.
        EXPECT_FALSE(titulo.isValid());
        ASSERT_EQ(r.recusados.size(), 1);
        EXPECT_EQ(r.recusados[0].rgm, f4);
        EXPECT_TRUE(r.recusados[0].motivo.startsWith(QStringLiteral("vale "))) << r.recusados[0].motivo.toStdString();
    }
}

// The invoices of a unit are for its own students' titles of the month,
// with each payer read from the student's family (filed under 01).
TEST_F(UnidadeDaLinha, InvoicesOfAUnitAreForItsOwnStudents)
{
    const QString f4 = rgm("F4"), terceiro = rgm("TERCEIRO"), f1 = rgm("F1");
    ASSERT_EQ(geraIndividual(QStringLiteral("03"), f4, QStringLiteral("P"), 3), Geracao::Gravado);
    ASSERT_EQ(geraIndividual(QStringLiteral("03"), terceiro, QStringLiteral("P"), 3), Geracao::Gravado);
    ASSERT_EQ(geraIndividual(QStringLiteral("01"), f1, QStringLiteral("P"), 3), Geracao::Gravado);
    sessao().UnidadeAtual = QStringLiteral("03");
    const ResultadoNF r = GeraDadosNF(QStringLiteral("03"), escola->ano, QStringLiteral("03"), {}, QDate(ano(), 3, 1));
    ASSERT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    QSqlQuery q(db::ibdb());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT NF_NUMUNI, NF_NUMMAT, NF_NOME_RES, NF_VALOR FROM DADOS_NF ORDER BY NF_NUMMAT")));
    QStringList linhas;
    while (q.next())
        linhas << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|')
                      + QString::number(q.value(2).toString().trimmed().isEmpty()) + QLatin1Char('|')
                      + QString::number(q.value(3).toDouble());
    const QStringList esperadas{QStringLiteral("03|%1|0|3333.33").arg(f4), QStringLiteral("03|%1|0|2222.22").arg(terceiro)};
    EXPECT_EQ(linhas, esperadas);
}

namespace {

ContextoDaSessao contextoDaUnidade(const QString& unidade, const QString& ano, int edicao)
{
    ContextoDaSessao c;
    c.unidadeDoCaption = c.unidadeAtual = unidade;
    c.ano = ano;
    c.tipoEscola = edicao;
    return c;
}

}  // namespace

// A unit-03 title paid at the bank is settled whatever unit reads the file,
// by every reader: by RGM, parcel and year (Itaú) and by RGM, parcel and
// due date (Unibanco); another bank's return never settles it.
TEST_F(UnidadeDaLinha, ABankReturnSettlesTheTitleItNamesInAnyUnit)
{
    const QString f4 = rgm("F4"), terceiro = rgm("TERCEIRO");
    ASSERT_EQ(geraIndividual(QStringLiteral("03"), f4, QStringLiteral("P"), 3), Geracao::Gravado);
    ASSERT_EQ(geraIndividual(QStringLiteral("03"), f4, QStringLiteral("P"), 5), Geracao::Gravado);
    sessao().UnidadeAtual = QStringLiteral("03");
    ASSERT_EQ(escola_das_janelas::geraParcelaComRemessa(*escola, QStringLiteral("03"), 4, pasta.arquivo(QStringLiteral("r03.rem"))),
              QString());
    const QString nosso =
        valor(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARNUMUNI = '03' AND CARNUMMAT = ? AND CARNUMPAR = '04'"),
              {terceiro})
            .toString()
            .trimmed();
    ASSERT_FALSE(nosso.isEmpty());
    const auto pago = [&](const QString& aluno, const char* parcela) {
        return valor(QStringLiteral("SELECT CARTIPBAI FROM XOVDCAR WHERE CARNUMUNI = '03' AND CARNUMMAT = ? AND CARNUMPAR = ? "
                                    "AND CARDATPAG IS NOT NULL"),
                     {aluno, QLatin1String(parcela)})
                   .toString()
               == QLatin1String("A");
    };

    // Itaú, edition 10: RGM without its first digit, parcel, year.
    DetalheDeTeste itau;
    itau.nossoNumero = f4.mid(1, 4) + QStringLiteral("03") + escola->ano.right(2);
    const auto lidoItau = bank::processaRetorno(ArquivoDeRetornoDeTeste(QStringLiteral("341")).detalhe(itau).conteudo(),
                                                QStringLiteral("MEN1.RET"), cnab::BancoDoRetorno::Itau,
                                                contextoDaUnidade(QStringLiteral("02"), escola->ano, 10));
    EXPECT_TRUE(lidoItau.gravado) << lidoItau.erro.toStdString();
    EXPECT_EQ(lidoItau.baixados, 1);
    EXPECT_TRUE(pago(f4, "03"));

    // Bradesco: the nosso número the Itaú remittance gave the title names
    // no title of Bradesco's, so the line settles nothing and is kept as
    // unmatched by the unit that read it.
    DetalheDeTeste bradesco;
    bradesco.nossoNumero = nosso.leftJustified(11, QLatin1Char(' '));
    const auto lidoBradesco = bank::processaRetorno(ArquivoDeRetornoDeTeste(QStringLiteral("237")).detalhe(bradesco).conteudo(),
                                                    QStringLiteral("BRA1.RET"), cnab::BancoDoRetorno::Bradesco,
                                                    contextoDaUnidade(QStringLiteral("01"), escola->ano, 9));
    EXPECT_TRUE(lidoBradesco.gravado) << lidoBradesco.erro.toStdString();
    EXPECT_EQ(lidoBradesco.baixados, 0);
    EXPECT_FALSE(pago(terceiro, "04"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR WHERE BXERRNUMUNI = '01'")), 1);

    // Unibanco: RGM and parcel, the type the parcel implies, the due date.
    QString cabecalho = ArquivoDeRetornoDeTeste::registro(QLatin1Char('0'), 1);
    ArquivoDeRetornoDeTeste::poe(cabecalho, 1, QStringLiteral("02RETORNO01"));
    ArquivoDeRetornoDeTeste::poe(cabecalho, 77, QStringLiteral("409"));
    QString linha = ArquivoDeRetornoDeTeste::registro(QLatin1Char('1'), 2);
    ArquivoDeRetornoDeTeste::poe(linha, 66, f4 + QStringLiteral("05"));
    ArquivoDeRetornoDeTeste::poe(linha, 109, QStringLiteral("06"));
    ArquivoDeRetornoDeTeste::poe(linha, 111, QDate(ano(), 5, 9).toString(QStringLiteral("ddMMyy")));
    ArquivoDeRetornoDeTeste::poe(linha, 147, QDate(ano(), 5, 10).toString(QStringLiteral("ddMMyy")));
    ArquivoDeRetornoDeTeste::poe(linha, 254, QStringLiteral("0000000333333"));
    ArquivoDeRetornoDeTeste::poe(linha, 267, QStringLiteral("0000000000000"));
    const QByteArray unibanco = cabecalho.toLatin1() + "\r\n" + linha.toLatin1() + "\r\n"
                                + ArquivoDeRetornoDeTeste::registro(QLatin1Char('9'), 3).toLatin1() + "\r\n";
    const auto lidoUnibanco = bank::processaRetornoUnibancoReal(unibanco, QStringLiteral("te1.ret"),
                                                                bank::BancoUnibancoReal::Unibanco,
                                                                contextoDaUnidade(QStringLiteral("02"), escola->ano, 1));
    EXPECT_TRUE(lidoUnibanco.gravado) << lidoUnibanco.erro.toStdString();
    EXPECT_EQ(lidoUnibanco.baixados, 1);
    EXPECT_TRUE(pago(f4, "05"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR")), 1);
}

// The dot-matrix receipt of a unit-03 student names the payer, the amount,
// the student and his class; a parcel without a title says so and prints
// nothing.
TEST_F(UnidadeDaLinha, TheReceiptOfAStudentOfAnotherUnit)
{
    const QString f4 = rgm("F4");
    ASSERT_EQ(geraIndividual(QStringLiteral("03"), f4, QStringLiteral("P"), 3), Geracao::Gravado);
    sessao().UnidadeAtual = QStringLiteral("03");
    matricial::CapturaDeImpressao captura;
    EXPECT_FALSE(ImprimeReciboMatricial(escola->ano, f4, 3, 0, QDate(ano(), 3, 5)));
    ASSERT_EQ(captura.trabalhos.size(), 1);
    const QString pagina = captura.ultimo().linhasDaPagina(1).join(QLatin1Char('\n'));
    EXPECT_TRUE(pagina.contains(QStringLiteral("Sr(a) JOSE ANTONIO CONCEICAO"))) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("de R$ 3.333,33"))) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("menor CECILIA DE ASSUNCAO"))) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("SERIE BOS A"))) << pagina.toStdString();

    const auto semTitulo = ImprimeReciboMatricial(escola->ano, f4, 9, 0, QDate(ano(), 3, 5));
    ASSERT_TRUE(semTitulo);
    EXPECT_TRUE(semTitulo->texto.contains(f4)) << semTitulo->texto.toStdString();
    EXPECT_EQ(captura.trabalhos.size(), 1);
}

// The collection letter names the student and his class of the year asked,
// with or without debts, whatever year his first open debt is of.
TEST_F(UnidadeDaLinha, TheCollectionLetterNamesTheCurrentEnrolment)
{
    matricial::CapturaDeImpressao captura;
    sessao().UnidadeAtual = QStringLiteral("03");
    EXPECT_FALSE(ImprimeComunicado(escola->ano, rgm("TERCEIRO"), QDate(ano(), 2, 1)));
    ASSERT_EQ(captura.trabalhos.size(), 1);
    QString carta = captura.ultimo().linhasDaPagina(1).join(QLatin1Char('\n'));
    EXPECT_TRUE(carta.contains(QStringLiteral("filho(a) TOMAS TERCEIRO DA UNIDADE BOSQUE"))) << carta.toStdString();
    EXPECT_TRUE(carta.contains(QStringLiteral("SERIE BOS, turma A"))) << carta.toStdString();

    // MUITAS's first open debt is of last year, when she was in 1S.
    sessao().UnidadeAtual = QStringLiteral("01");
    EXPECT_FALSE(ImprimeComunicado(escola->ano, rgm("MUITAS"), QDate(ano(), 2, 1)));
    ASSERT_EQ(captura.trabalhos.size(), 2);
    carta = captura.ultimo().linhasDaPagina(1).join(QLatin1Char('\n'));
    EXPECT_TRUE(carta.contains(QStringLiteral("2a SERIE FUN, turma B"))) << carta.toStdString();
    EXPECT_TRUE(carta.contains(QStringLiteral("Jan 2025Mensalidade"))) << carta.toStdString();
}

// "114 - MANUTENÇÃO MATRIC CONFIRMADAS" from any unit removes the records
// of the year not confirmed for the booklet in every unit, as its gate walks
// every unit's parameters; confirmed records and other years stay.
TEST_F(UnidadeDaLinha, UnconfirmedEnrolmentsOfEveryUnitGoWhateverUnitRunsIt)
{
    QStringList naoConfirmados;
    for (const char* unidade : {"01", "03"}) {
        masterdata::FichaDoAluno f =
            escola_das_janelas::ficha(QStringLiteral("SEM CARNÊ DA UNIDADE ") + QLatin1String(unidade), QStringLiteral("1S"),
                                      QStringLiteral("C"), QStringLiteral("09"), QStringLiteral("D"), QString());
        f.percDesconto = QStringLiteral("10");
        f.gerarCarne = false;
        f.dataMatricula = QStringLiteral("10/01/") + escola->ano;
        ContextoDaSessao ctx;
        ctx.unidadeAtual = QLatin1String(unidade);
        ctx.ano = escola->ano;
        ctx.anos = QStringList{escola->anoAnterior, escola->ano};
        sessao().UnidadeAtual = QLatin1String(unidade);
        const auto r = masterdata::gravaCadastro(f, masterdata::Edicao::Generica, QLatin1String(masterdata::kModoInclusao), ctx);
        ASSERT_TRUE(r.gravado);
        naoConfirmados << r.rgm;
    }
    // The year's enrolments are not yet marked done in any unit ("Matrículas
    // Efetuadas: N" in the parameters window).
    executa(QStringLiteral("UPDATE XOVDPAR SET PARSITMAT = 'N' WHERE PARDATLET = ?"), {escola->ano});
    const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS"));
    sessao().UnidadeAtual = QStringLiteral("02");
    const ResultadoDoUtilitario r = confirmaMatriculas(escola->ano);
    ASSERT_EQ(r.situacao, SituacaoDoUtilitario::Executado) << r.erro.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS WHERE HISNUMMAT IN (?, ?)"),
                    {naoConfirmados[0], naoConfirmados[1]}),
              0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS")), antes - 2);
}

// The letter by school year read in unit 03 writes to unit 03's students
// only, each with unit 03's description of his series.
TEST_F(UnidadeDaLinha, TheLetterByYearOfAUnitIsForItsOwnStudents)
{
    ASSERT_EQ(geraIndividual(QStringLiteral("03"), rgm("F4"), QStringLiteral("P"), 3), Geracao::Gravado);
    ASSERT_EQ(geraIndividual(QStringLiteral("02"), rgm("F3"), QStringLiteral("P"), 3), Geracao::Gravado);
    sessao().UnidadeAtual = QStringLiteral("03");
    TREL_AVISO_COB2_UNIT janela;
    filho<QComboBox>(&janela, QStringLiteral("EdAnoLetivo"))->setCurrentText(escola->ano);
    filho<QPushButton>(&janela, QStringLiteral("CHECA"))->click();
    ASSERT_FALSE(filho<QPushButton>(&janela, QStringLiteral("PRINT1"))->isHidden());
    relatorio::CapturaDeRelatorios captura;
    filho<QPushButton>(&janela, QStringLiteral("PRINT1"))->click();
    ASSERT_EQ(captura.registros.size(), 1);
    QString texto;
    for (const auto& p : captura.ultimo().documento.paginas)
        texto += p.textos().join(QLatin1Char('|'));
    EXPECT_TRUE(texto.contains(QStringLiteral("CECÍLIA DE ASSUNÇÃO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("1ª SÉRIE BOS, turma A"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("SÉRIE FUN"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("MARIANA DAS MUITAS"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("BEATRIZ DE ASSUNÇÃO"))) << texto.toStdString();
}

// The nosso-número restoration of unit 03 gives back the numbers of unit
// 03's titles from the Banco do Brasil remittance file.
TEST_F(UnidadeDaLinha, TheRestorationGivesBackTheNumbersOfTheUnitsTitles)
{
    const QString f4 = rgm("F4");
    ASSERT_EQ(geraNaEdicao(Edicao::BancoDoBrasil, QStringLiteral("03"), f4, QStringLiteral("P"), 3, QStringLiteral("03")).situacao,
              ResultadoDaEdicao::Situacao::Concluida);
    QByteArray linha(250, ' ');
    linha.replace(0, 2, "10");
    linha.replace(181, 11, "90000001234");
    linha[192] = '5';
    linha.replace(193, 5, f4.toLatin1());
    pasta.escreve(QStringLiteral("remessa.rem"), linha + "\r\n");
    sessao().UnidadeAtual = QStringLiteral("03");
    const ResultadoDaRestauracao r =
        restauraNossoNumero(QStringLiteral("03"), pasta.arquivo(QStringLiteral("remessa.rem")), escola->ano, QStringLiteral("03"));
    ASSERT_EQ(r.situacao, ResultadoDaRestauracao::Situacao::Concluida) << r.erro.toStdString();
    EXPECT_EQ(r.naoAchados, QStringList());
    EXPECT_EQ(valor(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARNUMUNI = '03' AND CARNUMMAT = ? AND CARNUMPAR = '03'"),
                    {f4})
                  .toString()
                  .trimmed(),
              QStringLiteral("90000001234"));
}
