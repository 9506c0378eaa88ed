/*
 * Fills the form registry with factories for the receipt, list and label windows, so that code
 * holding only a class name as text can get the dialog built. registraJanelasReportsLists makes
 * one call per window to the registra template, which pairs the name with a lambda that constructs
 * the class. Registering creates no window; a dialog exists only once its factory is run.
 */
#include "reports/lists/Registro.h"

#include "app/FormRegistry.h"
#include "reports/lists/TLISTA_alu_novos.h"
#include "reports/lists/TREL_Bolsa_PELUD_UNIT.h"
#include "reports/lists/TREL_VEN.h"
#include "reports/lists/Tfrm_END_des1.h"
#include "reports/lists/TRel_Bolsista_Quelm.h"
#include "reports/lists/TRel_ListaDeBolsista_Unit.h"
#include "reports/lists/TRESUMO.h"
#include "reports/lists/TREL_mx_irmao.h"
#include "reports/lists/TRelIrmaos.h"
#include "reports/lists/TRel_Responsavel_Aluno_Unit.h"
#include "reports/lists/Tlista_IRMAO.h"
#include "reports/lists/TRel_Etiq_Res1_Unit.h"
#include "reports/lists/TRel_Etiq_Res3.h"
#include "reports/lists/TRel_Etiq_Res4.h"
#include "reports/lists/TRel_Etiq_irmao_Unit.h"
#include "reports/lists/Tetiq_res.h"
#include "reports/lists/Tetiq_res_ped.h"
#include "reports/lists/TRel_ReciboMensalidade_Unit.h"
#include "reports/lists/Tlista_classe_fina.h"
#include "reports/lists/TRel_Recibo_de_Mensalidade_Unit.h"

namespace {
// T must derive from QDialog and have a constructor that accepts a QWidget*, or the lambda does
// not compile. Nothing checks that classe spells the name of T, so each call has to keep the two
// equal by hand.
template <typename T>
void registra(const char* classe)
{
    // The lambda captures nothing, so it stays valid after this call returns. Each run makes a new
    // T and hands it dono.
    FormRegistry::registraJanela(QString::fromLatin1(classe), [](QWidget* dono) -> QDialog* { return new T(dono); });
}
}  // namespace

void registraJanelasReportsLists()
{
    registra<TRel_Recibo_de_Mensalidade_Unit>("TRel_Recibo_de_Mensalidade_Unit");
    registra<TRel_ReciboMensalidade_Unit>("TRel_ReciboMensalidade_Unit");
    registra<TRel_ReciboMensalidade_bmo>("TRel_ReciboMensalidade_bmo");
    registra<TRel_ReciboMensalidade_Pelud_Unit>("TRel_ReciboMensalidade_Pelud_Unit");
    registra<Tlista_classe_fina>("Tlista_classe_fina");
    registra<TREL_VEN>("TREL_VEN");
    registra<Tetiq_res>("Tetiq_res");
    registra<TREL_Bolsa_PELUD_UNIT>("TREL_Bolsa_PELUD_UNIT");
    registra<Tfrm_END_des1>("Tfrm_END_des1");
    registra<TRel_ListaDeBolsista_Unit>("TRel_ListaDeBolsista_Unit");
    registra<TRel_Bolsista_Quelm>("TRel_Bolsista_Quelm");
    registra<TLISTA_alu_novos>("TLISTA_alu_novos");
    registra<TRESUMO>("TRESUMO");
    registra<TREL_mx_irmao>("TREL_mx_irmao");
    registra<TRelIrmaos>("TRelIrmaos");
    registra<Tlista_IRMAO>("Tlista_IRMAO");
    registra<TRel_Responsavel_Aluno_Unit>("TRel_Responsavel_Aluno_Unit");
    registra<Tlista_respon>("Tlista_respon");
    registra<TRel_Responsavel_AlunoMensalidade_Unit>("TRel_Responsavel_AlunoMensalidade_Unit");
    registra<TRel_Etiq_Res3>("TRel_Etiq_Res3");
    registra<TRel_Etiq_Res1_Unit>("TRel_Etiq_Res1_Unit");
    registra<TRel_Etiq_Res4>("TRel_Etiq_Res4");
    registra<Tetiq_res_ped>("Tetiq_res_ped");
    registra<TRel_Etiq_irmao_Unit>("TRel_Etiq_irmao_Unit");
}
