#include "bank/RetornoUnibancoReal.h"

#include "billing/RegrasDoTitulo.h"
#include "cnab/Arquivo.h"
#include "cnab/Registro.h"
#include "cnab/layouts/Retornos.h"
#include "db/Banco.h"
#include "db/Configuracao.h"
#include "db/UnidadeDeTrabalho.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace bank {

namespace {

constexpr int kTamanhoDoRegistro = 400;

struct Pagamento {
    int linha = 0;
    QString nossoNumero, rgm, parcela, tipo;
    QDate vencimento, pagamento;
    qint64 valorPago = 0, multa = 0;
};

bool headerAceito(const QString& linha, BancoUnibancoReal banco)
{
    if (banco == BancoUnibancoReal::Real)
        return linha.startsWith(QLatin1Char('0'));
    if (linha.startsWith(QLatin1Char('9')))
        return true;
    const auto h = cnab::le(cnab::layouts::headerRetornoUnibanco400(), linha);
    bool numero = false;
    return h.value(QStringLiteral("registro")) == QLatin1String("02") && h.value(QStringLiteral("literal")) == QLatin1String("RETORNO")
           && h.value(QStringLiteral("serviço")) == QLatin1String("01") && h.value(QStringLiteral("banco")) == QLatin1String("409")
           && h.value(QStringLiteral("sequência")).trimmed().toInt(&numero) == 1 && numero;
}

// The paid lines of the file, or why the file cannot be applied.
QString lePagamentos(const QByteArray& conteudo, const QString& nome, BancoUnibancoReal banco, QList<Pagamento>* pagamentos)
{
    const QString nada = QStringLiteral(" Nada deste arquivo foi gravado.");
    const QList<QString> linhas = cnab::linhasDoArquivo(conteudo);
    int ultima = -1;
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].trimmed().isEmpty())
            continue;
        ultima = i;
        if (linhas[i].size() != kTamanhoDoRegistro)
            return QStringLiteral("A linha %1 do arquivo %2 tem %3 caracteres; cada registro do retorno tem 400.")
                       .arg(i + 1)
                       .arg(nome)
                       .arg(linhas[i].size())
                 + nada;
    }
    if (ultima < 0)
        return QStringLiteral("O arquivo %1 está vazio.").arg(nome);
    if (!headerAceito(linhas[0], banco))
        return QStringLiteral("Processo Interrompido.");
    if (!linhas[ultima].startsWith(QLatin1Char('9')))
        return QStringLiteral("O arquivo %1 está incompleto: falta o registro trailer (tipo 9) no fim.").arg(nome) + nada;
    const bool unibanco = banco == BancoUnibancoReal::Unibanco;
    const auto& campos = unibanco ? cnab::layouts::detalheRetornoUnibanco400() : cnab::layouts::detalheRetornoReal400();
    for (int i = 1; i < linhas.size(); ++i) {
        const auto c = cnab::le(campos, linhas[i]);
        const QString ocorrencia = c.value(QStringLiteral("ocorrência"));
        if (ocorrencia != QLatin1String("06") && ocorrencia != QLatin1String("07"))
            continue;
        Pagamento p;
        p.linha = i + 1;
        p.nossoNumero = c.value(QStringLiteral("nosso número"));
        const QString deLinha = QStringLiteral("A linha %1 (nosso número %2) do arquivo %3").arg(p.linha).arg(p.nossoNumero.trimmed(), nome);
        bool valorCerto = false, multaCerta = false;
        p.valorPago = cnab::centavos(c.value(QStringLiteral("valor pago")), &valorCerto);
        p.multa = cnab::centavos(c.value(QStringLiteral("multa")), &multaCerta);
        if (!valorCerto || !multaCerta)
            return deLinha + QStringLiteral(" tem um valor pago ou de juros que não é número.") + nada;
        const QString textoDoPagamento = c.value(QStringLiteral("data de pagamento"));
        p.pagamento = cnab::dataDdmmaa(textoDoPagamento);
        if (!p.pagamento.isValid())
            return deLinha + QStringLiteral(" tem a data de pagamento \"%1\", que não é uma data.").arg(textoDoPagamento) + nada;
        if (unibanco) {
            p.rgm = p.nossoNumero.left(5);
            p.parcela = p.nossoNumero.mid(5, 2);
        } else {
            p.rgm = p.nossoNumero.left(4);
            bool numero = false;
            p.rgm.toInt(&numero);
            if (numero && p.rgm.size() == 4)
                p.rgm.prepend(QLatin1Char('0'));
            p.parcela = p.nossoNumero.mid(4, 2);
        }
        p.tipo = tipoPelaParcela(p.parcela);
        p.vencimento = vencimentoDoRetorno(c.value(QStringLiteral("vencimento")), banco);
        pagamentos->append(p);
    }
    return {};
}

}  // namespace

QString tipoPelaParcela(const QString& parcela)
{
    bool numero = false;
    const int n = parcela.trimmed().toInt(&numero);
    if (!numero)
        return {};
    if (n == 0 || (n >= 71 && n <= 75))
        return QStringLiteral("R");
    if (n >= 91 && n <= 99)
        return QStringLiteral("M");
    if (n >= 1 && n <= 12)
        return QStringLiteral("P");
    return {};
}

QDate vencimentoDoRetorno(const QString& ddmmaa, BancoUnibancoReal banco)
{
    QString texto = ddmmaa;
    if (banco == BancoUnibancoReal::Unibanco && texto.mid(4, 2) == QLatin1String("20"))
        texto.replace(4, 2, QStringLiteral("02"));
    return cnab::dataDdmmaa(texto);
}

ResultadoDoArquivo processaRetornoUnibancoReal(const QByteArray& conteudo, const QString& nome, BancoUnibancoReal banco)
{
    ResultadoDoArquivo r;
    QList<Pagamento> pagamentos;
    r.erro = lePagamentos(conteudo, nome, banco, &pagamentos);
    if (!r.erro.isEmpty())
        return r;
    const QString naoGravado =
        QStringLiteral(" Nenhuma baixa deste arquivo foi gravada e ele continua com o nome %1.").arg(nome);
    db::UnidadeDeTrabalho trabalho;
    // The unit alone selects almost every title: the due-date index finds them.
    const QString filtro = QStringLiteral(" WHERE %1.CARNUMUNI || '' = '01' AND %1.CARNUMMAT = ? AND %1.CARTIPPAG = ? "
                                          "AND %1.CARNUMPAR = ? AND %1.CARDATVEN = ?");
    QSqlQuery baixa(db::ibdb());
    QSqlQuery estado(db::ibdb());
    const bool preparado =
        trabalho.iniciada()
        && baixa.prepare(QStringLiteral("UPDATE XOVDCAR T SET CARVALPAG = ?, CARVALMUL = ?, CARDATPAG = ?, CARTIPBAI = 'A'")
                         + filtro.arg(QStringLiteral("T")) + QStringLiteral(" AND (") + QLatin1String(billing::kCondicaoEmAberto)
                         + QStringLiteral(" OR T.CARTIPBAI = 'A') AND (SELECT COUNT(*) FROM XOVDCAR C")
                         + filtro.arg(QStringLiteral("C")) + QStringLiteral(") = 1"))
        && estado.prepare(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR T") + filtro.arg(QStringLiteral("T")));
    if (!preparado) {
        r.erro = QStringLiteral("Não foi possível iniciar a gravação do arquivo %1: %2.")
                     .arg(nome, trabalho.erro().isEmpty() ? baixa.lastError().text() : trabalho.erro());
        return r;
    }
    for (const Pagamento& p : pagamentos) {
        if (p.tipo.isEmpty() || !p.vencimento.isValid()) {
            ++r.ignorados;
            continue;
        }
        const QVariantList chave{p.rgm, p.tipo, p.parcela, p.vencimento};
        for (const QVariant& v : {QVariant(p.valorPago / 100.0), QVariant(p.multa / 100.0), QVariant(p.pagamento)})
            baixa.addBindValue(v);
        for (int vez = 0; vez < 2; ++vez)
            for (const QVariant& v : chave)
                baixa.addBindValue(v);
        if (!baixa.exec()) {
            r.erro = QStringLiteral("Não foi possível gravar a baixa da linha %1 (nosso número %2) do arquivo %3: %4.")
                         .arg(p.linha)
                         .arg(p.nossoNumero.trimmed(), nome, baixa.lastError().text())
                   + naoGravado;
            return r;
        }
        if (baixa.numRowsAffected() == 1) {
            ++r.baixados;
            continue;
        }
        // One title that was not changed: it was settled some other way.
        for (const QVariant& v : chave)
            estado.addBindValue(v);
        if (estado.exec() && estado.next() && estado.value(0).toInt() == 1)
            r.avisos << QStringLiteral("Linha %1 (RGM %2, parcela %3): o título já estava baixado e não foi alterado.")
                            .arg(p.linha)
                            .arg(p.rgm, p.parcela);
        estado.finish();
    }
    if (!trabalho.commit()) {
        r.erro = QStringLiteral("Não foi possível confirmar as baixas do arquivo %1: %2.").arg(nome, trabalho.erro()) + naoGravado;
        r.baixados = 0;
        r.avisos.clear();
        return r;
    }
    r.gravado = true;
    return r;
}

ResultadoDoArquivo processaArquivoUnibancoReal(const QString& caminho, BancoUnibancoReal banco)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        ResultadoDoArquivo r;
        r.erro = QStringLiteral("Não foi possível abrir o arquivo %1: %2.").arg(QDir::toNativeSeparators(caminho), arquivo.errorString());
        return r;
    }
    return processaRetornoUnibancoReal(arquivo.readAll(), QDir::toNativeSeparators(caminho), banco);
}

QString mascaraPadraoUnibancoReal()
{
    const QString pasta = db::configuracao(QStringLiteral("PASTA_RETORNO_UNIBANCO"), QStringLiteral("ret"));
    return QDir(QDir::current().absoluteFilePath(pasta)).filePath(QStringLiteral("te*.*"));
}

}  // namespace bank
