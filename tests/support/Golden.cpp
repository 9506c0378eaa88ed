/*
 * Compares bytes with a stored file, rewriting that file first when the environment asks for it.
 */
#include "support/Golden.h"

#include <QFile>
#include <gtest/gtest.h>

void comparaComGolden(const QByteArray& gerado, const QString& golden)
{
    // The writer's scope ends before the second open, so its destructor has flushed the bytes read
    // back below.
    if (qEnvironmentVariableIsSet("MORVALINE_ATUALIZA_GOLDEN")) {
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << golden.toStdString();
        ASSERT_EQ(f.write(gerado), gerado.size()) << golden.toStdString();
    }
    QFile f(golden);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << golden.toStdString();
    EXPECT_EQ(gerado, f.readAll()) << golden.toStdString();
}
