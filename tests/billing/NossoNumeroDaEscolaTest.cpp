#include "app/Sessao.h"
#include "../bank/ArquivoDeRetornoDeTeste.h"
#include "bank/BaixaPorRetorno.h"
#include "bank/GeracaoCobreBem.h"
#include "billing/GeracaoDasEdicoes.h"
#include "billing/GeracaoDeCarnes.h"
#include "bank/RetornoPeloBoleto.h"
#include "billing/SegundaVia.h"
#include "db/Banco.h"
#include "events/Catalogo.h"
#include "events/GeracaoDeEventos.h"
#include "platform/boleto/Retorno.h"
#include "platform/textprint/Trabalho.h"
#include "printing/CarneDeEventos.h"
#include "printing/CarneQuelm.h"
#include "printing/GravacaoDeCarnes.h"
#include "support/BancoDeTeste.h"
#include "support/EscolaDasJanelas.h"
#include "support/GravadorDeMensagens.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

// One bank agreement, one series of nosso números, on the school the
// windows made with a third unit: every run that gives numbers, in every
// unit and both school years, each starting where its window proposes
// (the event booklet and the Unibanco and HSBC booklets of bank 001, 409
// and 399, the events' run, the boleto generation through the component's
// account and the second copies through the bank-accounts table, both of
// one Itaú agreement), then each bank's return read in every unit: no
// number is held twice among the open titles of a bank, and every paid
// slip settles its own title and no other.
using escola_das_janelas::Escola;

namespace {

class NossoNumeroDaEscola : public BancoDeTeste {
protected:
    QString codigoDoEvento(const QString& unidade)
    {
        const auto eventos = eventos::eventosDaUnidade(unidade);
        return eventos && !eventos->isEmpty() ? eventos->first().codigo : QString();
    }
    QString arquivoDeRetorno(const QString& nome)
    {
        const QString caminho = pasta.arquivo(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(nome.toLatin1() + "\r\n");
        return caminho;
    }
};

}  // namespace

TEST_F(NossoNumeroDaEscola, EveryRunInEveryUnitGivesTheAgreementsNumbersAndEveryPaymentSettlesItsOwnTitle)
{
    GravadorDeMensagens mensagens;
    QString erro;
    std::optional<Escola> e = escola_das_janelas::criaEscola(&erro);
    ASSERT_TRUE(e) << erro.toStdString();
    ASSERT_TRUE(escola_das_janelas::criaTerceiraUnidade(*e, &erro)) << erro.toStdString();
    // The boleto component's account of the same Itaú agreement as the
    // bank-accounts table's (agency 0057, account 12345, wallet 109), as
    // the component's installation fills it.
    executa(QStringLiteral("INSERT INTO CONTASCORRENTES (CHAVECONTACORRENTE, BANCO, AGENCIACEDENTE, CONTACORRENTECEDENTE, "
                           "CODIGOCEDENTE, INICIONOSSONUMERO, FIMNOSSONUMERO, PROXIMONOSSONUMERO, NOMECEDENTE, CARTEIRA) "
                           "VALUES (1, '341', '57', '12345', '7', '1', '99999999', '1', 'COLEGIO MORVALINE', '109')"));
    qputenv("MORVALINE_BOLETO_2VIA_CHAVE", QByteArray::number(e->chaveDaConta));
    const QDate hoje(e->ano.toInt(), 2, 1);

    for (const QString& unidade : {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}) {
        for (const QString& ano : {e->anoAnterior, e->ano}) {
            SCOPED_TRACE((unidade + QLatin1Char(' ') + ano).toStdString());
            sessao().UnidadeAtual = unidade;
            const QString evento = codigoDoEvento(unidade) + QStringLiteral(" - EVENTO");

            // The event booklet of bank 001, from the number its box proposes.
            carnes::PedidoDoCarneDeEventos eventos{unidade, ano, {}, {}, {}, evento, QStringLiteral("10"),
                                                   QStringLiteral("06"), QStringLiteral("06"),
                                                   carnes::nossoInicialProposto(unidade, ano, {QStringLiteral("001")})};
            const auto alunos = carnes::alunosDoCarneDeEventos(eventos);
            ASSERT_TRUE(alunos);
            const auto doCarne = carnes::geraCarneDeEventos(eventos, *alunos);
            ASSERT_TRUE(doCarne.gravado) << doCarne.erro.toStdString();

            // The Unibanco and HSBC booklets (banks 409 and 399).
            for (const auto& [leiaute, parcela] : {std::pair{carnes::LeiauteQuelm::Unibanco, "07"},
                                                   std::pair{carnes::LeiauteQuelm::Hsbc, "08"}}) {
                carnes::PedidoDoCarneQuelm q;
                q.unidade = unidade;
                q.ano = ano;
                q.dia = QStringLiteral("10");
                q.mes = QLatin1String(parcela);
                q.tipo = QStringLiteral("P");
                q.parcela = QLatin1String(parcela);
                q.nossoInicial = carnes::nossoInicialProposto(unidade, ano, {QStringLiteral("409"), QStringLiteral("399")});
                matricial::Trabalho t(matricial::formato32x80());
                t.abre();
                const auto doQuelm = carnes::geraCarneQuelm(leiaute, q, *carnes::alunosDoCarneQuelm(q), t, hoje);
                ASSERT_TRUE(doQuelm.gravado) << doQuelm.erro.toStdString();
            }

            // The events' run (subsystem of events), bank 001.
            eventos::PedidoDeGeracao g{unidade, ano, {}, {}, {}, QStringLiteral("E - Eventos"), evento,
                                       QStringLiteral("10"), QStringLiteral("09"), QStringLiteral("09")};
            const auto doEvento = eventos::geraTitulos(g);
            ASSERT_TRUE(doEvento.ok) << doEvento.erro.toStdString();

            // The boleto generation of the enrolment through the component's account.
            bank::PedidoCobreBem b;
            b.unidade = unidade;
            b.ano = b.anoPrincipal = ano;
            b.tipo = QStringLiteral("M");
            b.dia = 10;
            b.mes = 2;
            b.parcela = QStringLiteral("02");
            b.chaveConta = 1;
            b.banco = QStringLiteral("341");
            bank::ResultadoCobreBem gerado = bank::geraTitulosBoleto(b);
            if (gerado.certo && !gerado.documentos.isEmpty()) {
                ASSERT_TRUE(bank::emiteDocumentos(1, gerado.documentos, QString(), hoje, nullptr, &erro)) << erro.toStdString();
            }

            // Second copies of the May event titles, which have no number yet.
            for (const QString& rgm : e->rgm) {
                if (e->unidadeDe.value(rgm) != unidade)
                    continue;
                const auto titulos = billing::titulosDaSegundaVia(ano, rgm, {}, {}, QStringLiteral("05"));
                ASSERT_TRUE(titulos);
                QList<QSqlRecord> daUnidade;
                for (const QSqlRecord& t : *titulos)
                    if (t.value(QStringLiteral("CARNUMUNI")).toString() == unidade)
                        daUnidade << t;
                if (daUnidade.isEmpty())
                    continue;
                auto conta = billing::contaDaSegundaVia(&erro);
                ASSERT_TRUE(conta) << erro.toStdString();
                QStringList memo;
                ASSERT_TRUE(billing::preparaSegundaVia(*conta, daUnidade, hoje, &memo, &erro)) << erro.toStdString();
            }
        }
    }
    qunsetenv("MORVALINE_BOLETO_2VIA_CHAVE");

    // No number twice among the open titles of one bank, whatever unit or year.
    QSqlQuery repetidos(db::ibdb());
    ASSERT_TRUE(repetidos.exec(QStringLiteral(
        "SELECT TRIM(CARNUMBAN), TRIM(LEADING '0' FROM TRIM(CARNOSSO)), COUNT(*) FROM XOVDCAR WHERE CARNOSSO IS NOT NULL "
        "AND TRIM(LEADING '0' FROM TRIM(CARNOSSO)) <> '' AND (CARDATPAG IS NULL OR CARDATPAG < '1950-01-01') "
        "GROUP BY 1, 2 HAVING COUNT(*) > 1")));
    while (repetidos.next())
        ADD_FAILURE() << "banco " << repetidos.value(0).toString().toStdString() << ", nosso número "
                      << repetidos.value(1).toString().toStdString() << ": " << repetidos.value(2).toInt() << " títulos";
    // Each numbered title keeps the agreement its run numbered under: the
    // events' own series at bank 001 (the event booklet and the events' run),
    // the Unibanco and HSBC banks (the school has no account there), and the
    // Itaú agreement of agency 57, account 12345, wallet 109 (the
    // component's account and the bank-accounts table's alike).
    QSqlQuery convenios(db::ibdb());
    ASSERT_TRUE(convenios.exec(QStringLiteral(
        "SELECT DISTINCT TRIM(CARNUMBAN) || ' ' || COALESCE(TRIM(CARCONVENIO), '(nenhum)') FROM XOVDCAR "
        "WHERE TRIM(LEADING '0' FROM TRIM(COALESCE(CARNOSSO, ''))) <> '' ORDER BY 1")));
    QStringList guardados;
    while (convenios.next())
        guardados << convenios.value(0).toString();
    EXPECT_EQ(guardados, (QStringList{QStringLiteral("001 001|||EVENTOS"), QStringLiteral("341 341|57|12345|109"),
                                      QStringLiteral("399 399|||"), QStringLiteral("409 409|||")}));
    const int numerados = conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE TRIM(LEADING '0' FROM TRIM(CARNOSSO)) <> ''"));
    EXPECT_GT(numerados, 40);
    for (const char* banco : {"001", "409", "399", "341"})
        EXPECT_GT(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMBAN = ? AND CARNOSSO IS NOT NULL"),
                        {QLatin1String(banco)}),
                  0)
            << banco;

    // Every bank's return read in every unit: each title is paid its own
    // amount (its position, in cents, above 100,00), and each settles itself.
    QSqlQuery todos(db::ibdb());
    ASSERT_TRUE(todos.exec(QStringLiteral("SELECT CARNUMUNI, CARANOLET, TRIM(CARNUMBAN), CARNOSSO, CARNUMMAT, CARTIPPAG, "
                                          "CARNUMPAR, COALESCE(CARCODEVE, 0) FROM XOVDCAR "
                                          "WHERE TRIM(LEADING '0' FROM TRIM(CARNOSSO)) <> '' ORDER BY 1, 2, 3, 4")));
    struct Pago {
        QString unidade, ano, banco, nosso, rgm, tipo, parcela;
        int evento;
        qint64 centavos;
    };
    QList<Pago> pagos;
    while (todos.next())
        pagos << Pago{todos.value(0).toString(), todos.value(1).toString(), todos.value(2).toString(),
                      todos.value(3).toString(), todos.value(4).toString(), todos.value(5).toString(),
                      todos.value(6).toString(), todos.value(7).toInt(), 10000 + pagos.size()};
    todos.finish();
    int arquivos = 0;
    for (qsizetype i = 0; i < pagos.size();) {
        const Pago& primeiro = pagos[i];
        QList<boleto::Ocorrencia> ocorrencias;
        qsizetype j = i;
        for (; j < pagos.size() && pagos[j].unidade == primeiro.unidade && pagos[j].ano == primeiro.ano
               && pagos[j].banco == primeiro.banco;
             ++j) {
            boleto::Ocorrencia o;
            o.linha = int(j - i + 2);
            o.nossoNumero = pagos[j].nosso;
            o.codigo = QStringLiteral("06");
            o.pago = true;
            o.dataPagamento = QDate(e->ano.toInt(), 3, 9);
            o.valorPago = pagos[j].centavos;
            ocorrencias << o;
        }
        const QString arquivo = arquivoDeRetorno(QStringLiteral("RET%1.ret").arg(++arquivos));
        const auto r = bank::baixaPeloRetorno(ocorrencias, primeiro.unidade, primeiro.ano, arquivo, primeiro.banco);
        ASSERT_TRUE(r.certo) << r.erro.toStdString();
        EXPECT_EQ(r.baixados, ocorrencias.size()) << primeiro.unidade.toStdString() << " " << primeiro.ano.toStdString()
                                                   << " " << primeiro.banco.toStdString() << "\n"
                                                   << r.ignoradas.join(QLatin1Char('\n')).toStdString();
        i = j;
    }
    for (const Pago& p : pagos) {
        const QVariant pago = valor(QStringLiteral("SELECT CARVALPAG FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? "
                                                   "AND CARNUMMAT = ? AND CARTIPPAG = ? AND CARNUMPAR = ? "
                                                   "AND COALESCE(CARCODEVE, 0) = ? AND CARDATPAG IS NOT NULL"),
                                    {p.unidade, p.ano, p.rgm, p.tipo, p.parcela, p.evento});
        EXPECT_EQ(qRound64(pago.toDouble() * 100), p.centavos)
            << "unidade " << p.unidade.toStdString() << ", ano " << p.ano.toStdString() << ", banco " << p.banco.toStdString()
            << ", nosso número " << p.nosso.toStdString() << ", RGM " << p.rgm.toStdString();
    }
}


// Two Bradesco agreements of one school (one branch, two accounts), each
// numbering the slips of its own batch run, and the Itaú account's batch
// run and generation with remittance: every slip keeps the agreement that
// numbered it, and a Bradesco return settles a slip only for the agreement
// its line names (the wallet, agency and account of the slip's
// registration), never for another agreement's title holding the number,
// nor for a line that names none.
TEST_F(NossoNumeroDaEscola, EachSlipKeepsItsAgreementAndABradescoReturnSettlesOnlyTheAgreementItNames)
{
    GravadorDeMensagens mensagens;
    QString erro;
    std::optional<Escola> e = escola_das_janelas::criaEscola(&erro);
    ASSERT_TRUE(e) << erro.toStdString();
    for (const auto& [nome, valor] : {std::pair{"BRADESCO_CODIGO_EMPRESA", "00000000000001234567"},
                                      std::pair{"BRADESCO_ENDERECO", "RUA DAS ESCOLAS 100 - CENTRO - SAO PAULO"},
                                      std::pair{"BRADESCO_PREFIXO_CEP", "01234"}})
        qputenv((QByteArray("MORVALINE_") + nome).constData(), valor);
    const auto contaA = escola_das_janelas::cadastraConta({QStringLiteral("237"), QStringLiteral("BRADESCO"), QStringLiteral("1234"),
                                                           QStringLiteral("5"), QStringLiteral("54321"), QStringLiteral("6"),
                                                           QStringLiteral("009")},
                                                          &erro);
    ASSERT_TRUE(contaA) << erro.toStdString();
    const auto contaB = escola_das_janelas::cadastraConta({QStringLiteral("237"), QStringLiteral("BRADESCO"), QStringLiteral("1234"),
                                                           QStringLiteral("5"), QStringLiteral("77777"), QStringLiteral("1"),
                                                           QStringLiteral("009")},
                                                          &erro);
    ASSERT_TRUE(contaB) << erro.toStdString();
    sessao().UnidadeAtual = QStringLiteral("01");
    sessao().AnoLetivo = e->ano;
    const QString pastaDasRemessas = pasta.arquivo(QStringLiteral("Remessa"));
    QDir().mkpath(pastaDasRemessas);
    ASSERT_EQ(escola_das_janelas::geraLoteNaConta(*e, QStringLiteral("01"), 4, *contaA, pastaDasRemessas), QString());
    ASSERT_EQ(escola_das_janelas::geraLoteNaConta(*e, QStringLiteral("01"), 5, *contaB, pastaDasRemessas), QString());
    ASSERT_EQ(escola_das_janelas::geraLoteNaConta(*e, QStringLiteral("02"), 4, e->chaveDaConta, pastaDasRemessas), QString());
    ASSERT_EQ(escola_das_janelas::geraParcelaComRemessa(*e, QStringLiteral("02"), 6, pastaDasRemessas + QStringLiteral("/06.rem")),
              QString());
    for (const auto& var : {"BRADESCO_CODIGO_EMPRESA", "BRADESCO_ENDERECO", "BRADESCO_PREFIXO_CEP"})
        qunsetenv((QByteArray("MORVALINE_") + var).constData());

    // Each run's slips, with the agreement each kept.
    QSqlQuery convenios(db::ibdb());
    ASSERT_TRUE(convenios.exec(QStringLiteral(
        "SELECT DISTINCT CARNUMUNI || ' ' || CARNUMPAR || ' ' || TRIM(CARNUMBAN) || ' ' || COALESCE(TRIM(CARCONVENIO), '(nenhum)') "
        "FROM XOVDCAR WHERE TRIM(LEADING '0' FROM TRIM(COALESCE(CARNOSSO, ''))) <> '' ORDER BY 1")));
    QStringList guardados;
    while (convenios.next())
        guardados << convenios.value(0).toString();
    EXPECT_EQ(guardados, (QStringList{QStringLiteral("01 04 237 237|1234|54321|9"), QStringLiteral("01 05 237 237|1234|77777|9"),
                                      QStringLiteral("02 04 341 341|57|12345|109"), QStringLiteral("02 06 341 341|57|12345|109")}));

    // The slips the return pays: two of agreement A's, one of B's.
    const auto numeros = [&](const QString& parcela) {
        QStringList n;
        QSqlQuery q(db::ibdb());
        q.prepare(QStringLiteral("SELECT CARNOSSO FROM XOVDCAR WHERE CARNUMUNI = '01' AND CARNUMPAR = ? "
                                 "AND TRIM(LEADING '0' FROM TRIM(COALESCE(CARNOSSO, ''))) <> '' ORDER BY CARNUMMAT"));
        q.addBindValue(parcela);
        q.exec();
        while (q.next())
            n << q.value(0).toString().trimmed().rightJustified(11, QLatin1Char('0'));
        return n;
    };
    const QStringList deA = numeros(QStringLiteral("04")), deB = numeros(QStringLiteral("05"));
    ASSERT_GE(deA.size(), 2);
    ASSERT_GE(deB.size(), 1);
    DetalheDeTeste dizB{deA[0]}, dizA{deA[1]}, semConvenio{deB[0]};
    dizB.empresa = QStringLiteral("00090123400777771");
    dizA.empresa = QStringLiteral("00090123400543216");
    ContextoDaSessao contexto;
    contexto.unidadeDoCaption = QStringLiteral("01");
    contexto.ano = e->ano;
    contexto.tipoEscola = 9;
    const auto r = bank::processaRetorno(ArquivoDeRetornoDeTeste(QStringLiteral("237")).detalhe(dizB).detalhe(dizA).detalhe(semConvenio).conteudo(),
                                         QStringLiteral("CB01.RET"), cnab::BancoDoRetorno::Bradesco, contexto);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.baixados, 1);
    EXPECT_EQ(r.desconhecidos, 2);
    const auto pago = [&](const QString& nosso) {
        QString numero = nosso;
        while (numero.startsWith(QLatin1Char('0')))
            numero.remove(0, 1);
        return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE TRIM(LEADING '0' FROM TRIM(CARNOSSO)) = ? "
                                    "AND CARDATPAG > '1950-01-01'"),
                     {numero});
    };
    EXPECT_EQ(pago(deA[0]), 0);
    EXPECT_EQ(pago(deA[1]), 1);
    EXPECT_EQ(pago(deB[0]), 0);
}

// The Itaú edition's run of a month whose slips a batch run printed and
// sent already, due on another day: the payer holds those slips, and the
// bank's return finds each title by its number; the edition leaves every
// numbered title with its due date and amount, and names it among the
// titles it kept.
TEST_F(NossoNumeroDaEscola, AnEditionRunLeavesASentSlipsDueDateAndAmount)
{
    GravadorDeMensagens mensagens;
    QString erro;
    std::optional<Escola> e = escola_das_janelas::criaEscola(&erro);
    ASSERT_TRUE(e) << erro.toStdString();
    sessao().UnidadeAtual = QStringLiteral("01");
    sessao().AnoLetivo = e->ano;
    const QString pastaDasRemessas = pasta.arquivo(QStringLiteral("Remessa"));
    QDir().mkpath(pastaDasRemessas);
    ASSERT_EQ(escola_das_janelas::geraLoteNaConta(*e, QStringLiteral("01"), 6, e->chaveDaConta, pastaDasRemessas), QString());
    const auto titulos = [&] {
        QStringList t;
        QSqlQuery q(db::ibdb());
        q.exec(QStringLiteral("SELECT CARNUMMAT || ' ' || CAST(CARDATVEN AS VARCHAR(10)) || ' ' || CAST(CARVALCAR AS VARCHAR(20)) "
                              "FROM XOVDCAR WHERE CARNUMUNI = '01' AND CARNUMPAR = '06' "
                              "AND TRIM(LEADING '0' FROM TRIM(COALESCE(CARNOSSO, ''))) <> '' ORDER BY CARNUMMAT"));
        while (q.next())
            t << q.value(0).toString();
        return t;
    };
    const QStringList enviados = titulos();
    ASSERT_FALSE(enviados.isEmpty());

    billing::PedidoDaEdicao p;
    p.edicao = billing::Edicao::Itau;
    p.unidade = QStringLiteral("01");
    p.ano = e->ano;
    p.tipo = QStringLiteral("P");
    p.parcela = QStringLiteral("06");
    p.mes = 6;
    p.dia = 25;
    const billing::ResultadoDaEdicao r = billing::GeracaoDasEdicoes(p).gera();
    ASSERT_EQ(r.situacao, billing::ResultadoDaEdicao::Situacao::Concluida) << r.erro.toStdString();
    EXPECT_EQ(titulos(), enviados);
    EXPECT_EQ(r.existentes.size(), enviados.size());
}
