#pragma once
#include <QString>

// The school's Bradesco account moved mid-year (editions 9 and 10, whose
// first unit bills through it): in the month after the Santander run, the
// account register window ("Cadastro HEADER_qb") edits the account's row,
// the bank having moved it to another agency and account, before the first
// unit bills the month's parcel through the generation with remittance on
// it. The slips sent before the change keep the agreement they were sent
// under; the bank's returns (HistoriaDosBancos.h) then pay the slips of
// both agreements, each naming its own in columns 21-37.
namespace escolas {

struct Historia;

// The school's Bradesco account as the clerk types it: when the generation
// first asks for it, and after the bank moved it.
struct ContaDoBradesco {
    QString agencia, digitoDaAgencia, conta, digitoDaConta, carteira;
};
ContaDoBradesco contaDoBradesco(bool mudada);

// Edits the school's Bradesco account (h.contaBradesco) in the account
// register window as the clerk does it: the row picked in the grid,
// "Editar", the agency and account typed, "Gravar". Kept in h.passos.
// Empty, or what failed.
QString mudaAContaDoBradesco(Historia& h, const QString& ano, int mes);

}  // namespace escolas
