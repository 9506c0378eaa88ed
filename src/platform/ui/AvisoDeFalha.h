#pragma once
#include "db/Consulta.h"
#include "platform/ui/Mensagens.h"

#include <optional>

namespace ui {

// The window's message for a read that failed.
inline void erro(const db::Falhou& falha) { erro(falha.titulo, falha.texto); }

// Shows why the read failed, if it did; true when it failed.
template <class T>
bool mostraSeFalhou(const db::Lido<T>& lido)
{
    if (lido)
        return false;
    erro(lido.falha());
    return true;
}

// The value read; or, when the read failed, nothing after showing why.
template <class T>
std::optional<T> lidoOuAvisa(db::Lido<T> lido)
{
    if (mostraSeFalhou(lido))
        return std::nullopt;
    return std::move(*lido);
}

}  // namespace ui
