#include "billing/SegundaVia.h"
#include "db/Consulta.h"

#include "db/Dinheiro.h"
#include "db/Banco.h"
#include "db/Configuracao.h"
#include "db/Familias.h"
#include "db/Unidades.h"
#include "platform/boleto/Conta.h"
#include "platform/boleto/ContaNoBanco.h"
#include "db/UnidadeDeTrabalho.h"
#include "db/NossoNumero.h"
#include "platform/ui/Mascara.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace billing {

using db::Dinheiro;

std::optional<QList<QSqlRecord>> titulosDaSegundaVia(const QString& ano, const QString& rgm, const QString& serie,
                                                     const QString& turma, const QString& parcela)
{
    // The title with its record, student and class of its own unit, and
    // the family by the one family rule; a title whose record was deleted
    // is still found by its RGM, with a blank class.
    QString sql = QStringLiteral("SELECT * ") + db::titulosComAMatricula() + db::juncaoDaFamilia()
                  + QStringLiteral("WHERE CARANOLET = ? AND CARNUMPAR = ?");
    QVariantList valores{ano, parcela};
    if (!rgm.isEmpty()) {
        sql += QStringLiteral(" AND CARNUMMAT = ? ORDER BY CARTIPPAG, CARCODEVE");
        valores << rgm;
    } else {
        sql += QStringLiteral(" AND HISNUMSER = ? AND HISTIPTUR = ? ORDER BY HISNUMCHA, CARTIPPAG, CARCODEVE");
        valores << serie << turma;
    }
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        return std::nullopt;
    QList<QSqlRecord> linhas;
    const QSqlRecord colunas = db::colunasDe(q);
    while (q.next())
        linhas << db::linhaDe(q, colunas);
    return linhas;
}

std::optional<boleto::TContaCorrente> contaDaSegundaVia(QString* erro)
{
    const QString chave = db::configuracao(QStringLiteral("BOLETO_2VIA_CHAVE")).trimmed();
    if (!chave.isEmpty()) {
        bool consultou = false;
        auto conta = boleto::leConta(chave.toInt(), &consultou);
        if (!conta) {
            *erro = consultou ? QStringLiteral("A conta corrente %1 da 2ª via (BOLETO_2VIA_CHAVE) não existe.").arg(chave)
                              : QStringLiteral("Não foi possível ler a conta corrente %1 da 2ª via.").arg(chave);
            return std::nullopt;
        }
        conta->ArquivoLogotipo = QStringLiteral("Imagens/BannerCBX.gif");
        conta->PastaImagens = QStringLiteral("Imagens/");
        conta->LayoutBoleto = QStringLiteral("CarnetReciboTopo");
        conta->ConfiguracaoDeImpressao = 15;
        return conta;
    }
    boleto::TContaCorrente c;
    c.Banco = db::configuracao(QStringLiteral("BOLETO_2VIA_BANCO"), QStringLiteral("001"));
    c.CodigoAgencia = db::configuracao(QStringLiteral("BOLETO_2VIA_AGENCIA"));
    c.NumeroContaCorrente = db::configuracao(QStringLiteral("BOLETO_2VIA_CONTA"));
    c.CodigoCedente = db::configuracao(QStringLiteral("BOLETO_2VIA_CODIGO_CEDENTE"));
    c.Carteira = db::configuracao(QStringLiteral("BOLETO_2VIA_CARTEIRA"), QStringLiteral("18"));
    c.NomeCedente = db::configuracao(QStringLiteral("BOLETO_2VIA_NOME_CEDENTE"));
    c.ArquivoLogotipo = QStringLiteral("Imagens/BannerCBX.gif");
    c.PastaImagens = QStringLiteral("Imagens/");
    c.LayoutBoleto = QStringLiteral("CarnetReciboTopo");
    c.ConfiguracaoDeImpressao = 15;
    return c;
}

QStringList documentosDaSegundaVia(boleto::TContaCorrente& conta, const QList<QSqlRecord>& titulos,
                                   const QDate& hoje)
{
    QStringList memo;
    int contador = 1;
    for (const QSqlRecord& r : titulos) {
        const auto texto = [&](const char* coluna) { return r.value(QLatin1String(coluna)).toString().trimmed(); };
        boleto::Documento& d = conta.novoDocumento();
        d.NumeroDocumento = QString::number(contador++);
        const QString pagador = texto("ALUMAERES");
        if (pagador == QLatin1String("M"))
            d.NomeSacado = texto("RESNOMMAE");
        else if (pagador == QLatin1String("P"))
            d.NomeSacado = texto("RESNOMPAI");
        else if (pagador == QLatin1String("T"))
            d.NomeSacado = texto("RESNOMTER");
        d.EnderecoSacado = texto("RESDESEND");
        d.BairroSacado = texto("RESDESBAI");
        d.CidadeSacado = texto("RESDESCID");
        d.EstadoSacado = texto("RESDESUFE");
        d.CepSacado = texto("RESNUMCEP");
        d.DataDocumento = hoje;
        d.DataVencimento = r.value(QStringLiteral("CARDATVEN")).toDate();
        // A monthly fee below the class's fee prints the class's full fee, with
        // the discount its title carries as an instruction; any other title
        // (one above the class fee too: the student's own fee, a plan) its own
        // value, with no discount.
        const Dinheiro titulo = Dinheiro::deValor(r.value(QStringLiteral("CARVALCAR")));
        const Dinheiro classe = Dinheiro::deValor(r.value(QStringLiteral("CLAVALIND")));
        const bool mensalidade = texto("CARTIPPAG") == QLatin1String("P");
        const bool comDesconto = mensalidade && (classe - titulo).positivo();
        d.ValorDocumento = (comDesconto ? classe : titulo).arredondaParaCentavos();
        d.NossoNumero = texto("CARNOSSO") + texto("CARDIGITO");
        const QString aluno = QStringLiteral("ALUNO: ") + texto("ALUNOMALU");
        const QString desconto = QStringLiteral("Conceder desconto até vencimento de R$")
                                 + ui::formataMascara(classe - titulo, QStringLiteral("#,##0.00"));
        const QString aposVencimento =
            QStringLiteral("Apos o vencimento pagar somente no Banco do Brasil") + QStringLiteral(" - Multa de 2% e comissao de permanencia");
        d.InstrucoesCaixa = comDesconto ? aluno + QStringLiteral("<br>") + desconto + QStringLiteral("<br>") + aposVencimento
                                        : aluno + QStringLiteral("<br>") + aposVencimento;
        memo = comDesconto ? QStringList{aluno, desconto} : QStringList{aluno};
    }
    return memo;
}

bool preparaSegundaVia(boleto::TContaCorrente& conta, const QList<QSqlRecord>& titulos, const QDate& hoje,
                       QStringList* memo, QString* erro)
{
    const auto identidade = [&](int i) {
        const QSqlRecord& r = titulos[i];
        return QStringLiteral("RGM %1, parcela %2, tipo %3")
            .arg(r.value(QStringLiteral("CARNUMMAT")).toString(), r.value(QStringLiteral("CARNUMPAR")).toString(),
                 r.value(QStringLiteral("CARTIPPAG")).toString());
    };
    // A slip carries the number of the bank and agreement that charge it:
    // a title another bank or agreement numbered, or a paid one, is not
    // printed through this account.
    // The title keeps the account's agreement with its number. A number of
    // the bank kept without its agreement (given before titles kept it) is
    // the account's only where its agreement carries it (Banco do Brasil),
    // or where no other agreement of the bank ever gave numbers.
    const bool doBancoDoBrasil = conta.Banco.trimmed() == QLatin1String("001");
    const db::Convenio convenio = db::convenioDaConta(conta.Banco, conta.CodigoAgencia, conta.NumeroContaCorrente,
                                                      conta.Carteira, conta.CodigoCedente);
    bool semConvenioEDaConta = doBancoDoBrasil;
    if (!doBancoDoBrasil) {
        const std::optional<bool> unico = db::unicoConvenioDoBanco(convenio, erro);
        if (!unico)
            return false;
        semConvenioEDaConta = *unico;
    }
    const db::SerieDoConvenio serie = db::serieDoConvenio(convenio, semConvenioEDaConta);
    if (const QStringList recusados = db::titulosDeOutroBanco(serie, titulos); !recusados.isEmpty()) {
        *erro = db::mensagemDeTitulosRecusados(recusados) + QStringLiteral("\nNenhuma 2ª via foi impressa.");
        return false;
    }
    QList<int> semNumero;
    for (int i = 0; i < titulos.size(); ++i)
        if (db::semNossoNumero(titulos[i].value(QStringLiteral("CARNOSSO")).toString()))
            semNumero << i;
    *memo = documentosDaSegundaVia(conta, titulos, hoje);
    if (semNumero.isEmpty())
        return true;
    if (conta.Chave <= 0) {
        *erro = QStringLiteral("O título do %1 não tem nosso número e a conta da 2ª via não tem faixa de nosso número "
                               "(informe BOLETO_2VIA_CHAVE).")
                    .arg(identidade(semNumero.first()));
        return false;
    }
    db::UnidadeDeTrabalho trabalho;
    if (!trabalho.iniciada()) {
        *erro = trabalho.erro();
        return false;
    }
    for (int i : semNumero) {
        boleto::Documento& d = conta.Documentos()[i];
        d.NossoNumero.clear();
        if (!conta.numera(d, erro))
            return false;
        const QSqlRecord& r = titulos[i];
        db::ConsultaPreparada q(db::ibdb());
        // The number is the account's agreement's: the title is charged
        // through the account's bank from now on. Only while it is as the
        // search found it: unnumbered, and still open and of no other bank
        // (paid or numbered since, it is not numbered here).
        const db::CondicaoSql numeravel = db::condicaoDeTituloNumeravel(serie);
        q.prepare(QStringLiteral("UPDATE XOVDCAR SET CARNOSSO = ?, CARDIGITO = ?, CARNUMBAN = ?, CARCONVENIO = ? WHERE CARNUMUNI = ? "
                                 "AND CARANOLET = ? AND CARNUMMAT = ? AND CARNUMPAR = ? AND CARTIPPAG = ? "
                                 "AND CARCODEVE IS NOT DISTINCT FROM ? AND ")
                  + QLatin1String(db::kSemNossoNumero) + QStringLiteral(" AND ") + numeravel.sql);
        q.addBindValue(d.NossoNumero);
        q.addBindValue(d.DigitoNossoNumero);
        q.addBindValue(conta.Banco);
        q.addBindValue(convenio.chave());
        for (const char* coluna : {"CARNUMUNI", "CARANOLET", "CARNUMMAT", "CARNUMPAR", "CARTIPPAG", "CARCODEVE"})
            q.addBindValue(r.value(QLatin1String(coluna)));
        for (const QVariant& v : numeravel.valores)
            q.addBindValue(v);
        if (!q.exec()) {
            const QString doBanco = q.lastError().text();
            *erro = db::nossoNumeroRepetido(doBanco)
                        ? db::mensagemDeNossoNumeroRepetido(conta.Banco, d.NossoNumero, identidade(i))
                        : QStringLiteral("Não foi possível gravar o nosso número do título do %1: %2").arg(identidade(i), doBanco);
            return false;
        }
        if (q.numRowsAffected() != 1) {
            *erro = QStringLiteral("O título do %1 mudou desde a busca; busque de novo.").arg(identidade(i));
            return false;
        }
    }
    if (!trabalho.commit()) {
        *erro = trabalho.erro();
        return false;
    }
    return true;
}

}  // namespace billing
