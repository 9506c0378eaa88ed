#pragma once
// How the large school's benchmark times an operation against its
// equivalent query: the page fetches, the peak memory, the equivalent run
// alone, and the three alternated rounds whose medians it prints, warm (in
// the benchmark's process) and cold (a fresh process for each run).
#include "platform/ui/Mensagens.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdio>
#include <functional>

namespace escola {

// The benchmark answers every question with yes; errors and warnings go to
// standard error.
class SemMensagens final : public ui::Mensagens {
public:
    ui::Resposta mostra(const QString&, const QString& texto, ui::Icone icone, ui::Botoes) override
    {
        if (icone == ui::Icone::Erro || icone == ui::Icone::Aviso)
            std::fprintf(stderr, "message: %s\n", qPrintable(texto));
        return ui::Resposta::Sim;
    }
};

struct Operacao {
    const char* nome;
    std::function<qsizetype()> executa;  // returns what it produced (pages, letters, labels, rows)
    QString equivalente;
    QVariantList valores;
    bool escreve = false;            // a write: it and its equivalent run on fresh copies of the school
    std::function<bool()> prepara;   // untimed, before the equivalent and the operation (on each copy of a write)
    // A read whose equivalent is its own statement: a plain join of the same
    // rows and columns, timed beside it (none when empty).
    QString juncao;
    QVariantList valoresDaJuncao;
};

// What running the operations needs of the school they run on.
struct Bancada {
    // A fresh copy of the school open for a write, its setup done.
    std::function<bool(const Operacao&)> emCopiaNova;
    // The school as built open again after a write.
    std::function<bool()> voltaAEscola;
    // What the last run printed, dropped (the captures keep every job).
    std::function<void()> esqueceOImpresso;
    // When given: the operation (or its equivalent) run once in a fresh
    // process of its own on the school as built, its wall time in ms, -1
    // when it failed. The school is closed here meanwhile.
    std::function<double(const Operacao&, bool equivalente)> friamente;
};

// Runs each operation whose name contains so (every one when empty) in
// three rounds against its equivalent and prints its line of figures.
// Returns 0, 1 when any operation failed, -1 when the school could not be
// opened again after a write.
int medeAsOperacoes(const QList<Operacao>& operacoes, const QString& so, const Bancada& bancada);

// The operation named nome run once, as a cold run's process does, or
// (oQue "equivalente", "juncao") its equivalent or its plain join: prints
// "ms " and its wall time. 0, or 1 when it failed.
int medeUmaVez(const QList<Operacao>& operacoes, const QString& nome, const QString& oQue, const Bancada& bancada);

// A detail line of an Itaú return paying a title (400 columns).
QString registroItau(QChar tipo, int sequencia);

}  // namespace escola
