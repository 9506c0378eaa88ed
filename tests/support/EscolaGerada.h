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
    double fatorDosValores = 1;  // fees, titles and payments multiplied by it
};

// Fills the open (empty) database; false with the reason.
bool geraEscola(const Tamanho& tamanho = {}, QString* erro = nullptr);

// The widest school: the generated school (its values multiplied to fees
// in the millions) with every text a school types at its declared width,
// accented (names, addresses, the unit's name of 60, third payers of 200,
// class names of 12), every third student paid for by the third payer, a
// student with 24 open titles and the return files also in a deep folder
// (pastaFundaDeRetorno). Family and register rows are written through the
// registers' own saves. False with the reason.
bool geraEscolaMaisLarga(QString* erro = nullptr);
// The same widths on the two-unit school of the windows
// (escola_das_janelas::criaEscola): 12 more students in each unit through
// the student window's save, every box at its column's width (a "% Desconto"
// of every number of decimals the box takes), their fees in the millions
// typed in the class register and generated one by one, the first three
// paid at the counter (the first and third typed past the cent), a debt refinanced, the fourth and fifth
// of unit 01 settled by the Itaú return reader from a file in the deep
// folder (kept processed there and in "retorno/"), every family's texts at
// their widths through the family register. False with the reason.
bool geraEscolaDasJanelasMaisLarga(QString* erro = nullptr);
QString pastaFundaDeRetorno();

// The school year of the generated titles (this year).
QString anoLetivo();

}  // namespace escola
