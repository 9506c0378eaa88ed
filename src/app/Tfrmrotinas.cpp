/*
 * Hides itself explicitly, so that showing its parent does not show it.
 */
#include "app/Tfrmrotinas.h"

Tfrmrotinas::Tfrmrotinas(QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("frmrotinas"));
    setVisible(false);
}
