#pragma once
#include <QString>

// The program a setting or a command line names: a name with a folder in it
// is that file (relative to the working directory); a bare name is looked up
// on the search path only - never in the working directory, where anyone
// who can write a file could plant one. Empty when there is no such
// executable.
QString localizaPrograma(const QString& nome);
