#include "support/HistoriaDosBancos.h"

#include "db/Configuracao.h"
#include "db/NossoNumero.h"
#include "platform/ui/Formatos.h"
#include "support/EscolaDasJanelas.h"
#include "support/HistoriaSemeada.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace escolas {

namespace {

// The nosso números of a remittance file's detail lines: Itaú and
// Santander 63-70, Bradesco 71-81.
QStringList numerosDaRemessa(const QString& banco, const QString& caminho, QString* erro)
{
    const bool bradesco = banco == QLatin1String("237");
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = caminho + QStringLiteral(": ") + f.errorString();
        return {};
    }
    QStringList numeros;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith('1'))
            numeros << db::semZerosAEsquerda(QString::fromLatin1(bradesco ? l.mid(70, 11) : l.mid(62, 8)));
    return numeros;
}

}  // namespace

QString guardaOsBoletos(Historia& h)
{
    QSet<QString> guardados;
    for (const BoletoImpresso& b : std::as_const(h.boletos))
        guardados << b.arquivo;
    QList<std::pair<QString, QString>> arquivos;  // bank, file
    for (const QString& caminho : std::as_const(h.remessas))
        arquivos << std::pair{QStringLiteral("341"), caminho};
    arquivos << h.remessasDosBancos;
    QString erro;
    std::optional<TitulosNoMomento> agora;
    for (const auto& [banco, caminho] : std::as_const(arquivos)) {
        if (guardados.contains(caminho))
            continue;
        const QStringList numeros = numerosDaRemessa(banco, caminho, &erro);
        if (!erro.isEmpty())
            return erro;
        if (!agora && !(agora = titulosAgora(&erro)))
            return erro;
        for (const QString& nosso : numeros) {
            BoletoImpresso b{banco, nosso, {}, caminho};
            for (auto t = agora->cbegin(); t != agora->cend(); ++t)
                if (t->banco == b.banco && t->nosso == nosso)
                    b.titulo += (b.titulo.isEmpty() ? QString() : QStringLiteral(" e ")) + t.key();
            h.boletos << b;
        }
    }
    return {};
}

namespace {

// A Bradesco return paying the numbers given (each at its own amount, on
// the month's 6th) written into pasta under nome and read in the unit
// after the month's; kept with h.retornos. Empty, or what failed.
QString leRetornoBradesco(Historia& h, const QString& ano, int mes, const QString& pasta, const QStringList& numeros,
                          const QString& nome, const QString& doQue)
{
    RetornoLido lido;
    lido.banco = QStringLiteral("237");
    lido.pagamento = QDate(ano.toInt(), mes, 6);
    const QStringList& unidades = h.escola.unidades;
    lido.unidade = unidades.at((mes + 1) % int(unidades.size()));
    const QByteArray pago = lido.pagamento.toString(QStringLiteral("ddMMyy")).toLatin1();
    const QByteArray credito = lido.pagamento.addDays(1).toString(QStringLiteral("ddMMyy")).toLatin1();
    QByteArray header = QByteArray("02RETORNO01COBRANCA").leftJustified(400, ' ');
    header.replace(76, 3, "237");
    header.replace(394, 6, "000001");
    QByteArray conteudo = header + "\r\n";
    int sequencia = 1;
    for (const QString& nosso : numeros) {
        const qint64 centavos = 15000 + 3 * lido.linhas.size();
        QByteArray l = QByteArray("1").leftJustified(400, ' ');
        l.replace(70, 11, nosso.toLatin1().rightJustified(11, '0'));
        l.replace(108, 2, "06");
        l.replace(110, 6, pago);
        l.replace(253, 13, QByteArray::number(centavos).rightJustified(13, '0'));
        l.replace(266, 13, QByteArray(13, '0'));
        l.replace(295, 6, credito);
        l.replace(394, 6, QByteArray::number(++sequencia).rightJustified(6, '0'));
        conteudo += l + "\r\n";
        lido.linhas << std::pair{nosso, centavos};
    }
    QByteArray trailer = QByteArray("9201237").leftJustified(400, ' ');
    trailer.replace(394, 6, QByteArray::number(++sequencia).rightJustified(6, '0'));
    conteudo += trailer + "\r\n";
    lido.arquivo = pasta + QLatin1Char('/') + nome;
    QFile f(lido.arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
        return f.errorString();
    f.close();
    if (const QString motivo = leORetorno(h, ano, cnab::BancoDoRetorno::Bradesco, lido); !motivo.isEmpty())
        return motivo;
    h.passos << QStringLiteral("%1/%2: retorno Bradesco de %3 linhas (%4) lido na unidade %5")
                    .arg(ui::doisDigitos(mes), ano)
                    .arg(lido.linhas.size())
                    .arg(doQue, lido.unidade);
    h.retornos << lido;
    return {};
}

}  // namespace

QString leRetornoDoBradesco(Historia& h, const QString& ano, int mes, const QString& pasta)
{
    QStringList numeros;
    for (const BoletoImpresso& b : std::as_const(h.boletos))
        if (b.banco == QLatin1String("341"))
            numeros << b.nosso;
    return leRetornoBradesco(h, ano, mes, pasta, numeros, QStringLiteral("BRA%1%2.RET").arg(ano, ui::doisDigitos(mes)),
                             QStringLiteral("os números dos boletos Itaú"));
}

std::optional<int> contaDaGeracao(Historia& h, const QString& banco, QString* erro)
{
    const bool bradesco = banco == QLatin1String("237");
    int& chave = bradesco ? h.contaBradesco : h.contaSantander;
    if (chave > 0)
        return chave;
    // The Bradesco and Santander files carry values of the workstation's
    // settings: the school configures them with the account.
    const std::pair<const char*, const char*> configuracoes[] = {
        {"BRADESCO_CODIGO_EMPRESA", "00000000000001234567"},
        {"BRADESCO_ENDERECO", "RUA DAS ESCOLAS 100 - CENTRO - SAO PAULO"},
        {"BRADESCO_PREFIXO_CEP", "01234"},
        {"SANTANDER_AGENCIA", "04321"},
    };
    for (const auto& [chave, valor] : configuracoes)
        if (db::configuracao(QString::fromLatin1(chave)).isEmpty())
            qputenv((QByteArray("MORVALINE_") + chave).constData(), valor);
    const auto conta = escola_das_janelas::cadastraConta(
        bradesco ? escola_das_janelas::ContaNova{banco, QStringLiteral("BRADESCO"), QStringLiteral("1234"), QStringLiteral("5"),
                                                 QStringLiteral("54321"), QStringLiteral("6"), QStringLiteral("009")}
                 : escola_das_janelas::ContaNova{banco, QStringLiteral("SANTANDER"), QStringLiteral("4321"), QStringLiteral("0"),
                                                 QStringLiteral("13579246"), QStringLiteral("8"), QStringLiteral("102")},
        erro);
    if (conta)
        chave = *conta;
    return conta;
}

QString leRetornoDosBoletosBradesco(Historia& h, const QString& ano, int mes, const QString& pasta, bool todos)
{
    QStringList numeros;
    int i = 0;
    for (const BoletoImpresso& b : std::as_const(h.boletos))
        if (b.banco == QLatin1String("237") && (todos || i++ % 3 != 2))
            numeros << b.nosso;
    return leRetornoBradesco(h, ano, mes, pasta, numeros, QStringLiteral("BRS%1%2B.RET").arg(ano, ui::doisDigitos(mes)),
                             todos ? QStringLiteral("os boletos Bradesco outra vez, todos pagos")
                                   : QStringLiteral("dois de cada três boletos Bradesco"));
}

}  // namespace escolas
