#pragma once
#include <QByteArray>

#include <chrono>
#include <functional>

// Bounds on the program's way out, when the database may no longer answer.
namespace db {

// The whole way out, its bounded steps included, from the moment the
// program is asked to end.
inline constexpr std::chrono::seconds kPrazoDaSaida{30};

// As executaComPrazoDeSaida (Banco.h), writing naoGravado on stderr first when
// fecha does not return within prazo: what the step could not store.
void executaComPrazoDeSaida(const std::function<void()>& fecha, std::chrono::milliseconds prazo, int codigo,
                            const QByteArray& naoGravado);

// The program's way out has begun: when the process has not ended within
// prazo from the first call - a step that waits on a database that does
// not answer, wherever it is - it writes so on stderr and ends with codigo.
void limitaASaida(std::chrono::milliseconds prazo, int codigo);

// What limitaASaida does last when the bound runs out, before the process
// ends (the end line of the activity log, in its file): called from the
// bound's own thread while the main thread may be anywhere, so it must be
// safe from any thread and never wait on the database. None at first.
void defineUltimoPassoDaSaida(void (*passo)());

}  // namespace db
