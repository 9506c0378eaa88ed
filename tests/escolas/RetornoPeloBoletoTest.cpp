#include "Semeadas.h"

#include "app/Sessao.h"
#include "bank/RetornoPeloBoleto.h"
#include "billing/SegundaVia.h"
#include "db/Banco.h"
#include "platform/boleto/Conta.h"
#include "platform/boleto/Retorno.h"
#include "support/LivroDaHistoria.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <gtest/gtest.h>

// The round trip of the boleto path on the school of every seed: second
// copies of every open title without a nosso número, of every parcel,
// printed in every unit through the school's Itaú account, which numbers
// them, and the
// component's remittance of those slips; the bank's return of it, every
// slip paid at the amount the ledger bills (the slip's own where the
// ledger does not hold its title), read in another unit through the
// generation form's return. Each paid line settles its own title, at the
// amount of its line, and no other title is touched.
namespace {

using namespace escolas;

struct Pago {
    QString unidade, rgm, parcela, tipo, nosso;
    qint64 centavos = 0;
    int evento = 0;
};

QString deTitulo(const QSqlRecord& t)
{
    return QStringLiteral("unidade %1, RGM %2, parcela %3, tipo %4")
        .arg(t.value(QStringLiteral("CARNUMUNI")).toString(), t.value(QStringLiteral("CARNUMMAT")).toString(),
             t.value(QStringLiteral("CARNUMPAR")).toString(), t.value(QStringLiteral("CARTIPPAG")).toString());
}

QStringList confereRetornoPeloBoleto(const Escola& e, const QString& pasta)
{
    QStringList achados;
    const QStringList unidades = e.unidadesComAlunos();
    if (unidades.isEmpty())
        return achados;
    const QDate hoje(e.forma.ano, 2, 1);
    // The returns' payment date: a day of the year's end no title of the
    // school is paid on yet (the seed's own payments may fall on any day),
    // so what the returns settle is told apart from what was settled before.
    QDate pagamento;
    for (QDate dia(e.forma.ano, 12, 30); dia > hoje; dia = dia.addDays(-1)) {
        QSqlQuery usada(db::ibdb());
        usada.prepare(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARDATPAG = ?"));
        usada.addBindValue(dia);
        if (!usada.exec() || !usada.next())
            return {QStringLiteral("os pagamentos do dia não foram lidos: ") + usada.lastError().text()};
        if (usada.value(0).toInt() == 0) {
            pagamento = dia;
            break;
        }
    }
    if (!pagamento.isValid())
        return {QStringLiteral("nenhum dia do ano sem pagamento para o retorno")};
    qputenv("MORVALINE_BOLETO_2VIA_CHAVE", QByteArray::number(e.chaveDaConta));
    struct Limpa {
        ~Limpa() { qunsetenv("MORVALINE_BOLETO_2VIA_CHAVE"); }
    } limpa;
    int pagos = 0;
    for (qsizetype u = 0; u < unidades.size(); ++u) {
        const QString& unidade = unidades[u];
        QString erro;
        std::optional<boleto::TContaCorrente> conta;
        QList<Pago> doArquivo;
        {
            const NaUnidade login(e, unidade);
            conta = billing::contaDaSegundaVia(&erro);
            if (!conta)
                return achados << QStringLiteral("unidade %1: conta da 2ª via: %2").arg(unidade, erro);
            // The second copies of every student of the unit, one at a time
            // as the clerk types them; the slips add up in the account.
            QList<QSqlRecord> titulos;
            for (const Aluno& a : e.daUnidade(unidade)) {
                for (int mes = 1; mes <= 12; ++mes) {
                    const QString parcela = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
                    const auto doAluno = billing::titulosDaSegundaVia(e.ano, a.rgm, {}, {}, parcela);
                    if (!doAluno)
                        return achados << QStringLiteral("unidade %1: os títulos da 2ª via de %2 não foram lidos").arg(unidade, a.rgm);
                    // Every title the ledger bills the child in the parcel
                    // and unit is among the rows the window lists.
                    achados << deixadosDeFora(e.livro, *doAluno, unidade, e.ano, a.rgm, parcela,
                                              QStringLiteral("2ª via da parcela %1 de %2 na unidade %3").arg(parcela, a.rgm, unidade));
                    for (const QSqlRecord& t : *doAluno)
                        if (t.value(QStringLiteral("CARNUMUNI")).toString() == unidade
                            && t.value(QStringLiteral("CARNOSSO")).toString().trimmed().isEmpty()
                            && (t.value(QStringLiteral("CARDATPAG")).isNull()
                                || t.value(QStringLiteral("CARDATPAG")).toDate() < QDate(1950, 1, 1)))
                            titulos << t;
                }
            }
            if (titulos.isEmpty())
                continue;
            QStringList memo;
            if (!billing::preparaSegundaVia(*conta, titulos, hoje, &memo, &erro))
                return achados << QStringLiteral("unidade %1: 2ª via: %2").arg(unidade, erro);
            for (qsizetype i = 0; i < titulos.size(); ++i) {
                const QSqlRecord& t = titulos[i];
                doArquivo << Pago{unidade, t.value(QStringLiteral("CARNUMMAT")).toString(), t.value(QStringLiteral("CARNUMPAR")).toString(),
                                  t.value(QStringLiteral("CARTIPPAG")).toString(), conta->Documentos()[i].NossoNumero,
                                  conta->Documentos()[i].ValorDocumento, t.value(QStringLiteral("CARCODEVE")).toInt()};
            }
            // A slip of a title other than a monthly fee (which may print
            // the class's fee with its discount as an instruction) that the
            // ledger bills, still open in it, bills what the ledger does,
            // and the payer pays that.
            for (Pago& p : doArquivo) {
                const QString chave = chaveDoTitulo(unidade, e.ano, p.rgm.trimmed(), p.tipo.trimmed(), p.parcela.trimmed(), p.evento);
                const TituloDoLivro* t = e.livro.titulo(chave);
                if (!t || t->tipo == QLatin1String("P") || e.livro.pagamento(chave))
                    continue;
                if (p.centavos != t->centavos && !(t->empate && p.centavos == t->centavos + 1)) {
                    achados << QStringLiteral("unidade %1: o boleto do título %2 (nosso número %3) leva %4 centavos; o livro cobra %5")
                                   .arg(unidade, chave, p.nosso)
                                   .arg(p.centavos)
                                   .arg(t->centavos);
                    p.centavos = t->centavos;
                }
            }
        }
        const QString remessa = pasta + QStringLiteral("/boleto-%1.rem").arg(unidade);
        if (!conta->gravaRemessa(remessa, hoje, &erro))
            return achados << QStringLiteral("unidade %1: remessa do componente: %2").arg(unidade, erro);
        QFile arquivoDaRemessa(remessa);
        if (!arquivoDaRemessa.open(QIODevice::ReadOnly))
            return achados << arquivoDaRemessa.errorString();
        QList<int> todos;
        for (int i = 0; i < doArquivo.size(); ++i)
            todos << i;
        QByteArray retorno;
        {
            // Each line pays the amount worked out above.
            int detalhe = 0;
            for (QByteArray l : retornoDaRemessa(arquivoDaRemessa.readAll(), pagamento, todos).split('\n')) {
                if (l.startsWith('1') && detalhe < doArquivo.size())
                    l.replace(253, 13, QByteArray::number(doArquivo.at(detalhe++).centavos).rightJustified(13, '0'));
                if (!l.isEmpty())
                    retorno += l + '\n';
            }
        }
        const QString caminho = pasta + QStringLiteral("/boleto-%1.ret").arg(unidade);
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(retorno) != retorno.size())
            return achados << arquivo.errorString();
        arquivo.close();

        // Read in the next unit, as the generation form reads it.
        const QString leitora = unidades[(u + 1) % unidades.size()];
        const NaUnidade login(e, leitora);
        boleto::LeitorDeOcorrencias lido(*conta, caminho, sessao().AnoLetivo.toInt());
        const bank::ResultadoDaBaixa r = bank::baixaPeloRetornoDaGeracao(lido, leitora, caminho, conta->Banco);
        if (!r.certo) {
            achados << QStringLiteral("o retorno da unidade %1 lido na unidade %2 não foi gravado: %3 %4").arg(unidade, leitora, r.erro, r.ignoradas.join(QStringLiteral("; ")));
            continue;
        }
        if (r.baixados != doArquivo.size())
            achados << QStringLiteral("o retorno da unidade %1 lido na unidade %2 baixou %3 de %4 títulos: %5")
                           .arg(unidade, leitora)
                           .arg(r.baixados)
                           .arg(doArquivo.size())
                           .arg(r.ignoradas.join(QStringLiteral("; ")));
        for (const Pago& p : std::as_const(doArquivo)) {
            QSqlQuery q(db::ibdb());
            q.prepare(QStringLiteral("SELECT CARDATPAG, CARVALPAG, CARTIPBAI FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? "
                                     "AND CARNUMMAT = ? AND CARNUMPAR = ? AND CARTIPPAG = ?"));
            for (const QString& v : {p.unidade, e.ano, p.rgm, p.parcela, p.tipo})
                q.addBindValue(v);
            if (!q.exec() || !q.next()) {
                achados << QStringLiteral("o título da unidade %1, RGM %2 não foi lido: %3").arg(p.unidade, p.rgm, q.lastError().text());
                continue;
            }
            if (q.value(0).toDate() != pagamento || qRound64(q.value(1).toDouble() * 100) != p.centavos
                || q.value(2).toString().trimmed() != QLatin1String("A"))
                achados << QStringLiteral("unidade %1, RGM %2, parcela %3, nosso número %4 pago a %5 centavos: ficou pago em %6 "
                                          "por %7 (baixa \"%8\")")
                               .arg(p.unidade, p.rgm, p.parcela, p.nosso)
                               .arg(p.centavos)
                               .arg(q.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy")), q.value(1).toString(),
                                    q.value(2).toString());
        }
        pagos += int(doArquivo.size());
    }
    // No other title took a payment of the returns.
    QSqlQuery depois(db::ibdb());
    depois.prepare(QStringLiteral("SELECT * FROM XOVDCAR WHERE CARDATPAG = ?"));
    depois.addBindValue(pagamento);
    if (!depois.exec())
        return achados << depois.lastError().text();
    int baixados = 0;
    QStringList titulos;
    while (depois.next()) {
        ++baixados;
        titulos << deTitulo(depois.record());
    }
    if (baixados != pagos)
        achados << QStringLiteral("%1 títulos pagos nos retornos, %2 baixados: %3").arg(pagos).arg(baixados).arg(titulos.join(QStringLiteral("; ")));
    return achados;
}

class RetornoPeloBoleto : public ::testing::TestWithParam<quint64> {};

TEST_P(RetornoPeloBoleto, CadaBoletoPagoBaixaOSeuTituloLidoEmOutraUnidade)
{
    confereASemente(GetParam(), confereRetornoPeloBoleto);
}

INSTANTIATE_TEST_SUITE_P(Sementes, RetornoPeloBoleto, ::testing::ValuesIn(sementes(sementesDaIntegracao())), nomeDaSemente);

}  // namespace
