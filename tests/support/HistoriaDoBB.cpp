#include "support/HistoriaDoBB.h"

#include "app/Sessao.h"
#include "bank/BaixaPorRetorno.h"
#include "platform/ui/Formatos.h"
#include "support/HistoriaSemeada.h"

#include <QFile>

namespace escolas {

QString leRetornoDoBancoDoBrasil(Historia& h, const QString& ano, int mes, const QString& unidade, const QString& pasta)
{
    RetornoLido lido;
    lido.banco = QStringLiteral("001");
    lido.unidade = unidade;
    lido.pagamento = QDate(ano.toInt(), mes, 5);
    QString motivo;
    const auto antes = titulosAgora(&motivo);
    if (!antes)
        return motivo;
    lido.antes = *antes;
    // The key "unit/year/RGM/type/parcel/event": the year's monthly fees of
    // the school's other bank still open, and those settled at the counter.
    const auto linha = [&](const QString& nosso, qint64 centavos) {
        QByteArray l = QByteArray("1").leftJustified(400, ' ');
        const QByteArray pago = lido.pagamento.toString(QStringLiteral("ddMMyy")).toLatin1();
        l.replace(62, 11, nosso.toLatin1().rightJustified(11, '0'));
        l.replace(110, 6, pago);
        l.replace(175, 6, lido.pagamento.addDays(1).toString(QStringLiteral("ddMMyy")).toLatin1());
        l.replace(253, 13, QByteArray::number(centavos).rightJustified(13, '0'));
        l.replace(266, 13, QByteArray(13, '0'));
        l.replace(305, 13, QByteArray::number(centavos).rightJustified(13, '0'));
        lido.linhas << std::pair{nosso, centavos};
        return l;
    };
    QByteArray header = QByteArray("02RETORNO01COBRANCA").leftJustified(400, ' ');
    header.replace(76, 3, "001");
    QByteArray conteudo = header + "\r\n";
    int abertos = 0, baixados = 0;
    for (auto t = lido.antes.cbegin(); t != lido.antes.cend(); ++t) {
        const QStringList k = t.key().split(QLatin1Char('/'));
        if (k.value(1) != ano || k.value(3) != QLatin1String("P") || t->banco == lido.banco || t->nosso.isEmpty())
            continue;
        const bool noCaixa = t->estado.contains(QStringLiteral("baixa \"M\""));
        if ((t->aberto && abertos++ < 12) || (noCaixa && baixados++ < 6))
            conteudo += linha(t->nosso, 10000 + (abertos + baixados) * 101) + "\r\n";
    }
    conteudo += QByteArray("9").leftJustified(400, ' ') + "\r\n";
    lido.arquivo = pasta + QStringLiteral("/CBR%1%2.RET").arg(ano, ui::doisDigitos(mes));
    QFile f(lido.arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
        return f.errorString();
    f.close();
    {
        const Escola e = h.doAno(ano);
        const NaUnidade login(e, unidade);
        ContextoDaSessao contexto;
        contexto.unidadeDoCaption = contexto.unidadeAtual = unidade;
        contexto.ano = ano;
        contexto.anos = QStringList{e.anoAnterior, e.ano};
        contexto.tipoEscola = e.forma.edicao;
        const bank::ResultadoDoArquivo r = bank::processaArquivoDeRetorno(lido.arquivo, cnab::BancoDoRetorno::BancoDoBrasil, contexto);
        if (!r.gravado)
            return QStringLiteral("retorno do Banco do Brasil de %1/%2 na unidade %3: ").arg(ui::doisDigitos(mes), ano, unidade) + r.erro;
        if (!bank::renomeiaProcessado(lido.arquivo, &motivo))
            return motivo;
    }
    const auto depois = titulosAgora(&motivo);
    if (!depois)
        return motivo;
    lido.depois = *depois;
    h.passos << QStringLiteral("%1/%2: retorno do Banco do Brasil de %3 linhas (títulos de outro banco, em aberto e baixados no caixa) lido na unidade %4")
                    .arg(ui::doisDigitos(mes), ano)
                    .arg(lido.linhas.size())
                    .arg(unidade);
    h.retornos << lido;
    return {};
}

}  // namespace escolas
