/*
 * Calls the window registration of ten libraries one after another, from app to the report lists;
 * it takes no argument and returns nothing, so the caller gets no sign of what each call did.
 */
#include "programa/RegistroDoPrograma.h"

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

void registraJanelasDoPrograma()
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
