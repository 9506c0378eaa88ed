#include "support/HistoriaDosBancos.h"

#include "platform/ui/Formatos.h"
#include "support/HistoriaSemeada.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace escolas {

namespace {

QString semZeros(QString n)
{
    n = n.trimmed();
    while (n.startsWith(QLatin1Char('0')))
        n.remove(0, 1);
    return n;
}

// The nosso números of a remittance file's detail lines (Itaú: 63-70).
QStringList numerosDaRemessa(const QString& caminho, QString* erro)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = caminho + QStringLiteral(": ") + f.errorString();
        return {};
    }
    QStringList numeros;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith('1'))
            numeros << semZeros(QString::fromLatin1(l.mid(62, 8)));
    return numeros;
}

}  // namespace

QString guardaOsBoletos(Historia& h)
{
    QSet<QString> guardados;
    for (const BoletoImpresso& b : std::as_const(h.boletos))
        guardados << b.arquivo;
    QString erro;
    std::optional<TitulosNoMomento> agora;
    for (const QString& caminho : std::as_const(h.remessas)) {
        if (guardados.contains(caminho))
            continue;
        const QStringList numeros = numerosDaRemessa(caminho, &erro);
        if (!erro.isEmpty())
            return erro;
        if (!agora && !(agora = titulosAgora(&erro)))
            return erro;
        for (const QString& nosso : numeros) {
            BoletoImpresso b{QStringLiteral("341"), nosso, {}, caminho};
            for (auto t = agora->cbegin(); t != agora->cend(); ++t)
                if (t->banco == b.banco && t->nosso == nosso)
                    b.titulo += (b.titulo.isEmpty() ? QString() : QStringLiteral(" e ")) + t.key();
            h.boletos << b;
        }
    }
    return {};
}

QString leRetornoDoBradesco(Historia& h, const QString& ano, int mes, const QString& pasta)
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
    for (const BoletoImpresso& b : std::as_const(h.boletos)) {
        if (b.banco != QLatin1String("341"))
            continue;
        const qint64 centavos = 15000 + 3 * lido.linhas.size();
        QByteArray l = QByteArray("1").leftJustified(400, ' ');
        l.replace(70, 11, b.nosso.toLatin1().rightJustified(11, '0'));
        l.replace(108, 2, "06");
        l.replace(110, 6, pago);
        l.replace(253, 13, QByteArray::number(centavos).rightJustified(13, '0'));
        l.replace(266, 13, QByteArray(13, '0'));
        l.replace(295, 6, credito);
        l.replace(394, 6, QByteArray::number(++sequencia).rightJustified(6, '0'));
        conteudo += l + "\r\n";
        lido.linhas << std::pair{b.nosso, centavos};
    }
    QByteArray trailer = QByteArray("9201237").leftJustified(400, ' ');
    trailer.replace(394, 6, QByteArray::number(++sequencia).rightJustified(6, '0'));
    conteudo += trailer + "\r\n";
    lido.arquivo = pasta + QStringLiteral("/BRA%1%2.RET").arg(ano, ui::doisDigitos(mes));
    QFile f(lido.arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
        return f.errorString();
    f.close();
    if (const QString motivo = leORetorno(h, ano, cnab::BancoDoRetorno::Bradesco, lido); !motivo.isEmpty())
        return motivo;
    h.passos << QStringLiteral("%1/%2: retorno Bradesco de %3 linhas (os números dos boletos Itaú) lido na unidade %4")
                    .arg(ui::doisDigitos(mes), ano)
                    .arg(lido.linhas.size())
                    .arg(lido.unidade);
    h.retornos << lido;
    return {};
}

}  // namespace escolas
