/*
 * Builds the Tovane student window, records it as the open one and lends its memo to the student
 * search until it is destroyed.
 */
#include "masterdata/TFrm_CadAluno_Unit.h"

#include "masterdata/TFrm_CON_ALUNO_Unit.h"

#include <QPointer>

namespace {
QPointer<TFrm_CadAluno_Unit>& instancia()
{
    static QPointer<TFrm_CadAluno_Unit> janela;
    return janela;
}
}  // namespace

TFrm_CadAluno_Unit::TFrm_CadAluno_Unit(QWidget* dono) : JanelaDoAluno(masterdata::Edicao::Tovane, dono)
{
    setObjectName(QStringLiteral("Frm_CadAluno_Unit"));
    instancia() = this;
    guardaBuscasDoAlunoEm(MemoUltimaBusca());
}

TFrm_CadAluno_Unit::~TFrm_CadAluno_Unit()
{
    // A window created later may have replaced this one, and its entry has to stay.
    if (instancia() == this)
        instancia() = nullptr;
    esqueceBuscasDoAlunoEm(MemoUltimaBusca());
}

TFrm_CadAluno_Unit* TFrm_CadAluno_Unit::aberta() { return instancia(); }
