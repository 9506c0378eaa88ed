#pragma once
#include "bank/TitulosDaRemessa.h"

#include <optional>

namespace bank {

// The start every remittance run shares, inside the run's unit of work: the
// titles of the filter, then the year's sequence of the unit advanced. The
// titles, or the finished failed run telling why (no title counts as one).
inline std::optional<ResultadoDaRemessa> iniciaRemessa(const FiltroDeTitulos& filtro, const QString& unidade,
                                                       QList<QSqlRecord>* titulos)
{
    bool ok = false;
    QString erro;
    *titulos = leTitulosDaRemessa(filtro, &ok, &erro);
    if (!ok)
        return remessaFalhou(QStringLiteral("Não foi possível ler os títulos: %1").arg(erro));
    if (titulos->isEmpty())
        return remessaFalhou(QStringLiteral("Nenhum título encontrado para a remessa."));

    const auto sequenciaDoAno = db::executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = COALESCE(PARNUMSEQ, 0) + 1 "
                                                                "WHERE PARNUMUNI = ? AND PARDATLET = ? RETURNING PARNUMSEQ"),
                                                 {unidade, filtro.ano}, &erro);
    if (!sequenciaDoAno)
        return remessaFalhou(QStringLiteral("Não foi possível atualizar a sequência do ano: %1").arg(erro));
    if (sequenciaDoAno.valor().isNull())
        return remessaFalhou(QStringLiteral("Não há parâmetros da unidade %1 para o ano letivo %2.").arg(unidade, filtro.ano));
    return std::nullopt;
}

}  // namespace bank
