#pragma once
#include <QString>

namespace db {

// Settings of the workstation: the file "morvaline.conf" beside "caminho.txt"
// (the working directory), each key overridable by MORVALINE_<KEY> in the
// environment. A missing key gives the default.
QString configuracao(const QString& chave, const QString& padrao = {});

}  // namespace db
