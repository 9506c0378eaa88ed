#pragma once
#include "masterdata/CadastroDeAlunos.h"

class QDialog;

namespace masterdata {

// What the dialogs a student window opens over itself (the responsible tabs,
// the operations list) read of it and ask of it: the window, its edition,
// the student on screen and the boxes they copy, read when asked.
class TelaDoAluno {
public:
    // The student window itself, the owner of what opens over it.
    virtual QDialog& janela() = 0;
    virtual Edicao edicao() const = 0;
    virtual QString AnoLetivoCadAluno() const = 0;
    // The student on screen (cdsAlu, cdsHis, cdsRes).
    virtual const RegistroDoAluno& registro() const = 0;
    virtual QString rgm() const = 0;
    // Shows the family row again after the responsible tabs changed it.
    virtual void recarregaResponsavel() = 0;

    // The boxes, as typed: the family code, the student's name, the series
    // and class, the due day, the enrolment type chosen (-1: none) and the
    // numbers of parcels and reservation parcels.
    virtual QString codigoDaFamilia() const = 0;
    virtual QString nomeDoAluno() const = 0;
    virtual QString serie() const = 0;
    virtual QString turma() const = 0;
    virtual QString diaDeVencimento() const = 0;
    virtual int tipoDeMatricula() const = 0;
    virtual QString parcelas() const = 0;
    virtual QString parcelasDeReserva() const = 0;

protected:
    ~TelaDoAluno() = default;
};

}  // namespace masterdata
