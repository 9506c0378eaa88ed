#include "app/Programa.h"
#include "app/Registro.h"
#include "bank/Registro.h"
#include "billing/Registro.h"
#include "events/Registro.h"
#include "masterdata/Registro.h"
#include "printing/Registro.h"
#include "reports/delinquency/Registro.h"
#include "reports/finance/Registro.h"
#include "reports/lists/Registro.h"
#include "settlement/Registro.h"

#include <QApplication>

// Each library registers its windows with the registry before the main
// window builds its menus; a library added to the program adds its call here.
static void registraJanelas()
{
    registraJanelasApp();
    registraJanelasMasterdata();
    registraJanelasBilling();
    registraJanelasBank();
    registraJanelasPrinting();
    registraJanelasSettlement();
    registraJanelasEvents();
    registraJanelasReportsFinance();
    registraJanelasReportsDelinquency();
    registraJanelasReportsLists();
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    registraJanelas();
    return executaPrograma(app);
}
