#pragma once
#include <QImage>
#include <QString>

// Reads the XOVDUNI row of the unit into the session's Uni... variables and
// TipoEscola (empty values and 0 when the unit has no row), and its logo into
// logo. Returns false, every variable as it was, when the query failed.
bool carregaRegistroDaUnidade(const QString& numero, QImage* logo);
