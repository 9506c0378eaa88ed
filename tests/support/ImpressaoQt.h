#pragma once
#include <QString>
#include <ostream>

// Readable QStrings in test failure messages.
void PrintTo(const QString& texto, std::ostream* saida);
