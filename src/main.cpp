#include "app/Programa.h"
#include "app/Registro.h"
#include "bank/Registro.h"
#include "billing/Registro.h"
#include "masterdata/Registro.h"
#include "reports/finance/Registro.h"

#include <QApplication>

// Each library registers its windows with the registry before the main
// window builds its menus; a library added to the program adds its call here.
static void registraJanelas()
{
    registraJanelasApp();
    registraJanelasMasterdata();
    registraJanelasBilling();
    registraJanelasBank();
    registraJanelasReportsFinance();
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    registraJanelas();
    return executaPrograma(app);
}
