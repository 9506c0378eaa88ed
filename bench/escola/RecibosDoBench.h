#pragma once
#include "app/Sessao.h"
#include "reports/lists/Recibos.h"

#include <QImage>

// The receipts window's job for the benchmarks: its search of the year's
// monthly fees (of a series and class when given), then the report laid
// out as the window lays it. False when a read failed.
inline bool recibosDoAno(relatorio::Relatorio& r, const QString& ano, const QString& serie = {},
                         const QString& turma = {})
{
    recibos::FiltroVariasParcelas f;
    f.ano = ano;
    f.serie = serie;
    f.turma = turma;
    f.tipo = QStringLiteral("P");
    f.parcelaInicial = QStringLiteral("01");
    f.parcelaFinal = QStringLiteral("12");
    const auto a = recibos::alunosDoRecibo(f);
    const auto turmas = a ? recibos::descricoesDeTurma() : db::Lido<QHash<QString, QString>>(a.falha());
    const auto paginas = turmas ? recibos::paginasVariasParcelas(*a, f, *turmas, sessao().UniNome, QString())
                                : db::Lido<recibos::Linhas>(turmas.falha());
    if (!paginas)
        return false;
    recibos::montaReciboVariasParcelas(r, *paginas, QImage());
    return true;
}
