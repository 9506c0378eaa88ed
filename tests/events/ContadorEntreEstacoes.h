#pragma once
#include "support/OutraEstacao.h"

#include <functional>
#include <future>
#include <thread>

// Another workstation's run takes five numbers of the year's counter in a
// transaction of its own while `corrida` runs here, and commits once this
// workstation waits for the counter's row (or after the monitor's own
// limit). Whether the other workstation committed.
inline bool outraEstacaoTomaOContadorDurante(const QString& banco, const std::function<void()>& corrida)
{
    std::promise<void> tomou;
    bool gravou = false;
    std::thread outra([&] {
        OutraEstacao e(banco);
        OutraEstacao monitor(banco);
        const bool tomada = e.comeca() && e.executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = PARNUMSEQ + 5"));
        tomou.set_value();
        monitor.esperaComandoDeOutraConexao(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ"));
        gravou = tomada && e.confirma();
    });
    tomou.get_future().wait();
    corrida();
    outra.join();
    return gravou;
}
