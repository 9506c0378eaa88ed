#pragma once
#include <QImage>
#include <QString>

// Reads the XOVDUNI row of the unit into the session's Uni... variables and
// TipoEscola, and its logo into logo. Values read before a failure stay.
// Returns false when the row cannot be read.
bool carregaRegistroDaUnidade(const QString& numero, QImage* logo);
