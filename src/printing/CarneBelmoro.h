#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <memory>

namespace relatorio {
class Relatorio;
}

// The Belmoro booklet: one A4 page per student with a title of the type and
// parcel, the school's copy above the student's, with the payee and its tax
// number chosen by title type and school level.
namespace carnes {

struct Cedente {
    QString nome, cnpj;
};

// The school's payee data, from the settings CARNE_BELMORO_* (see README).
struct CedentesBelmoro {
    Cedente escola;       // A: the school's firm
    Cedente material;     // B: the material shop
    QString cnpjAte5S;    // C: monthly fees of 1S to 5S
    QString cnpjDe6S;     // D: monthly fees of 6S to 9S and 1C to 3C
    static CedentesBelmoro daConfiguracao();
};

struct DadosDoCarneBelmoro {
    CedentesBelmoro cedentes;
    QString tipo;        // "P", "E" or "M"
    QString documento;   // month "/" year, as the page prints it
    QString instrucoes;
};

// Null when no student has a page (no title of the parcel, or none his
// record billed: carnes::alunosComFolha):
// nothing is printed, not even a blank sheet.
std::unique_ptr<relatorio::Relatorio> relatorioDoCarneBelmoro(const QList<QSqlRecord>& alunos,
                                                              const QList<QSqlRecord>& titulos,
                                                              const DadosDoCarneBelmoro& dados);

}  // namespace carnes
