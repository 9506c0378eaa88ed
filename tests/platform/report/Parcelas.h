#pragma once
#include "platform/report/Relatorio.h"

// Before it prints, the band fills its memo "parcelas" with as many lines
// as the row's column N says: "PARCELA 1", "PARCELA 2", ... (or the model
// given, its %1 the parcel's number).
inline void listaAsParcelasDaLinha(relatorio::Banda& banda, const QString& modelo = QStringLiteral("PARCELA %1"))
{
    banda.antesDeImprimir = [modelo](relatorio::Banda& b, const relatorio::Linha& l) {
        QStringList parcelas;
        for (int i = 1; i <= relatorio::valorDoCampo(l, QStringLiteral("N")).toInt(); ++i)
            parcelas << modelo.arg(i);
        b.setLinhas(QStringLiteral("parcelas"), parcelas);
        return true;
    };
}
