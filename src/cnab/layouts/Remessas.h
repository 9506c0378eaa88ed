#pragma once
#include "cnab/Registro.h"

// Record layouts of the remittance files that the bank windows write from
// titles already generated: layouts/ItauFormulario172.cpp,
// layouts/Unibanco400.cpp, layouts/Real400.cpp, layouts/BancoDoBrasil250.cpp.
namespace cnab::layouts {

const Layout& headerItauFormulario();
const Layout& detalheItauFormulario();
const Layout& mensagemItauFormulario();
const Layout& traillerItauFormulario();

const Layout& headerUnibanco400();
const Layout& detalheUnibanco400();
const Layout& mensagemUnibanco400();
const Layout& traillerUnibanco400();

const Layout& headerReal400();
const Layout& detalheReal400();
const Layout& mensagemReal400();
const Layout& traillerReal400();

const Layout& headerBancoDoBrasil250();
const Layout& tipo2BancoDoBrasil250();
const Layout& mensagemBancoDoBrasil250();
const Layout& detalheBancoDoBrasil250();
const Layout& traillerBancoDoBrasil250();

// Every layout above (for checks over all of them).
QList<const Layout*> remessasDasJanelas();

}  // namespace cnab::layouts
