#pragma once
class QComboBox;
class QString;

namespace eventos {

// The name search of the refinancing windows: "Localizar" with an empty name
// shows the fill-in message; otherwise the box's list gets name + " - " +
// RGM of the unit's students whose name begins with the text.
void localizaAlunos(QComboBox* caixa, const QString& unidade);

}  // namespace eventos
