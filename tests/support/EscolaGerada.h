#pragma once
#include <QString>

// A school big enough to fill several pages of every list: the demo school
// (unit "01", this year and the last) with many more families, students,
// fees paid and overdue, material and event titles, and two processed Itaú
// return files of 47 payment records in "retorno/" of the working directory.
// Families of several students and students with 8 to 16 overdue titles
// make the letters and the grouped lists long.
namespace escola {

struct Tamanho {
    int familias = 40;  // each with 1 to 3 students
    int registrosPorRetorno = 47;
};

// Fills the open (empty) database; false with the reason.
bool geraEscola(const Tamanho& tamanho = {}, QString* erro = nullptr);

// The school year of the generated titles (this year).
QString anoLetivo();

}  // namespace escola
