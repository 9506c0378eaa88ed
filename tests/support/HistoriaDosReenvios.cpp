/*
 * Repeats a generation with remittance for another month and checks that it adds or removes no
 * title, by comparing the title keys read before and after the run.
 */
#include "support/HistoriaDosReenvios.h"

#include "platform/ui/Formatos.h"
#include "support/HistoriaSemeada.h"

#include <QFileInfo>

namespace escolas {

QString geracaoRefeitaParaOutroMes(Historia& h, const QString& ano, int noMes, const QString& unidade, const QString& banco, int conta,
                                   int parcela, int mes, const QString& pasta)
{
    Escola e = h.doAno(ano);
    // e is a copy, so the account set here does not reach the school kept in h.
    e.chaveDaConta = conta;
    const QString caminho =
        pasta + QStringLiteral("/remessa-%1-%2-mes%3.rem").arg(unidade, ui::doisDigitos(parcela), ui::doisDigitos(mes));
    QString erro;
    const std::optional<TitulosNoMomento> antes = titulosAgora(&erro);
    if (!antes)
        return erro;
    const Rodada r = geracaoComRemessa(e, unidade, parcela, mes, e.forma.diaDasGeracoes, caminho);
    const std::optional<TitulosNoMomento> depois = titulosAgora(&erro);
    if (!depois)
        return erro;
    const QString deQue = QStringLiteral("geração com remessa do banco %1 da parcela %2 na unidade %3 refeita com o mês %4")
                              .arg(banco, ui::doisDigitos(parcela), unidade, ui::doisDigitos(mes));
    if (!r.falha.isEmpty())
        return deQue + QStringLiteral(": ") + r.falha;
    QStringList novos;
    for (auto t = depois->cbegin(); t != depois->cend(); ++t)
        if (!antes->contains(t.key()))
            novos << t.key();
    // The sizes are compared as well because the loop above finds only added keys; a title that
    // vanished shows only in the count.
    if (!novos.isEmpty() || depois->size() != antes->size())
        return deQue + QStringLiteral(": gravou os títulos [%1] (%2)").arg(novos.join(QStringLiteral(", ")), r.mensagem.left(300));
    const bool gravado = QFileInfo::exists(caminho);
    // A run that writes no file is still a success: the step is noted, but no path goes into
    // remessasDosBancos.
    if (gravado)
        h.remessasDosBancos << std::pair{banco, caminho};
    h.passos << QStringLiteral("%1/%2: %3: %4").arg(ui::doisDigitos(noMes), ano, deQue,
                                                      gravado ? QFileInfo(caminho).fileName() : QStringLiteral("nada gravado"));
    return {};
}

}  // namespace escolas
