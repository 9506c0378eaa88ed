#pragma once
#include "cnab/Registro.h"

// The CNAB 400 record layouts of the remittance files, one table per record
// type, each beside its bank's manual: layouts/Itau.cpp (header and trailer
// of the three Itaú portfolios), layouts/Itau172.cpp, layouts/Itau175.cpp,
// layouts/Itau109.cpp, layouts/Bradesco009.cpp, layouts/Santander102.cpp.
// Value names are the columns or fields they come from; the remittance
// writer fills them.
namespace cnab::layouts {

const Layout& headerItau();
const Layout& traillerItau();  // also the Santander trailer
const Layout& detalheItau172();
const Layout& mensagemItau172();
const Layout& detalheItau175();
const Layout& detalheItau109();

const Layout& headerBradesco009();
const Layout& detalheBradesco009();
const Layout& mensagemBradesco009();
const Layout& traillerBradesco009();

const Layout& headerSantander102();
const Layout& detalheSantander102();

// Every remittance layout above (for checks over all of them).
QList<const Layout*> todos();

}  // namespace cnab::layouts
