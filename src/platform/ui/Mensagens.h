#pragma once
#include <QString>

namespace ui {

enum class Icone { Nenhum, Informacao, Aviso, Erro, Pergunta };
enum class Botoes { Ok, SimNao, SimNaoCancelar, OkCancelar };
enum class Resposta { Ok, Sim, Nao, Cancelar };

// Every message box of the program goes through this service. The program
// shows real boxes; tests install a recorder that notes what was shown and
// answers from a script.
class Mensagens {
public:
    virtual ~Mensagens() = default;
    virtual Resposta mostra(const QString& titulo, const QString& texto, Icone icone, Botoes botoes) = 0;
};

// The service in use; installing nullptr restores the message boxes.
Mensagens& mensagens();
void instalaMensagens(Mensagens* servico);

void informa(const QString& titulo, const QString& texto);
void avisa(const QString& titulo, const QString& texto);
void erro(const QString& titulo, const QString& texto);
// A Yes/No question; true for Yes.
bool pergunta(const QString& titulo, const QString& texto);

}  // namespace ui
