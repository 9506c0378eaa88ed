#pragma once
#include <QByteArray>
#include <QString>

// Compares bytes a test produced with the reviewed file at `golden`; with
// MORVALINE_ATUALIZA_GOLDEN set it first rewrites that file with them
// (review every changed line before committing). Fails the test on a
// difference or when the golden file cannot be read or written.
void comparaComGolden(const QByteArray& gerado, const QString& golden);
