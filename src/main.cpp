/*
 * Creates the Qt application, registers the windows, then runs the program.
 */
#include "app/Programa.h"
#include "programa/RegistroDoPrograma.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    registraJanelasDoPrograma();
    return executaPrograma(app);
}
