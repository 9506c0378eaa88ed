#pragma once
#include <QFont>
#include <QString>
#include <QStringList>

// The two faces every printout is laid out, previewed, printed and saved to
// PDF with: Liberation Sans, whose letters are as wide as Arial's, and
// Liberation Mono, as wide as Courier New's, the faces the reports were drawn
// for. They ship inside the program (resources/fontes), so a page breaks the
// same on every workstation, whatever fonts the machine has and whatever
// fontconfig would put in place of a name it lacks.
//
// The rule: DESIGN-NOTES.md, "The faces of the printouts".
namespace fontes {

enum class Familia { Proporcional, Fixa };

// The face's own family name.
QString nome(Familia familia);

// Adds the shipped faces to the application's fonts, once (a
// QGuiApplication must exist). False, naming the file, when one does not
// load: the printouts would then be measured with whatever the machine has.
bool carrega(QString* erro = nullptr);

// The same, the program's way: once the clerk is in (the login needs none of
// them, and reading them is a good part of the start; every page loads
// them before it is measured, see fonte), a face that did not load told
// once, at the first login.
void carregaAvisando();

// The face at the size in points. Unhinted, so that a text is as wide in
// millimetres on the layout's page, the screen, the printer and the PDF.
QFont fonte(Familia familia, double pontos, bool negrito = false, bool italico = false, bool sublinhado = false);

// The resource paths of the shipped files.
QStringList arquivos();

}  // namespace fontes
