#pragma once
#include "cnab/Registro.h"

namespace cnab::layouts {

const QList<CampoLido>& headerDeRetorno();  // the same for both banks
const QList<CampoLido>& detalheRetornoItau400();
const QList<CampoLido>& detalheRetornoBradesco400();
const QList<CampoLido>& detalheRetornoBancoDoBrasil();
// Unibanco (409) and Banco Real (356) return files: the header fields the
// reader checks and the columns of a record.
const QList<CampoLido>& headerRetornoUnibanco400();
const QList<CampoLido>& detalheRetornoUnibanco400();
const QList<CampoLido>& detalheRetornoReal400();
// A Banco do Brasil remittance (250 columns) read back: a title line is
// record "10", with its due date 173-178, nosso número 182-192, its digit
// 193 and the RGM 194-198.
const QList<CampoLido>& detalheRemessaBancoDoBrasil250();

// Itaú and Bradesco CNAB 400 return files written out (the demo school's
// files): header and trailer carry the bank in "banco"; the details the
// columns the readers above take.
const Layout& headerRetornoGravado400();
const Layout& detalheRetornoGravadoItau400();
const Layout& detalheRetornoGravadoBradesco400();
const Layout& traillerRetornoGravado400();

}  // namespace cnab::layouts
