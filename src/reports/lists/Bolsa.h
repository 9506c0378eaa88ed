#pragma once
#include "reports/common/Listas.h"

// The scholarship grant form: one page per student with the yearly values
// of the four school levels, the plan and the declaration.
namespace bolsa {

using listas::Linha;
using listas::Linhas;

// The four level lines ("Educação Infantil       ...................R$" + value ...)
// from the unit's fees of the series "P1", "2A", "7A" and "1C" times 12.
db::Lido<QStringList> linhasDosNiveis(const QString& unidade);
// " da Educação Infantil ", " do Ensino Fundamental ", " do Ensino Médio " or " indefinido ".
QString fraseDoNivel(const QString& serie);
// The students of the year (not transferred by their own type), one RGM
// when given; nothing when the query failed ("Erro interno" shown).
db::Lido<Linhas> alunos(const QString& unidade, const QString& ano, const std::optional<QString>& rgm);
// One page row per student: PLANO, PAI, MAE and DECLARACAO (the lines joined by "\n").
Linha pagina(const Linha& aluno, const QString& ano);
void monta(relatorio::Relatorio& r, const Linhas& alunos, const QStringList& niveis, const QString& ano,
           const listas::Contexto& contexto);

}  // namespace bolsa

namespace matricial {
class Trabalho;
}

namespace bolsa {
// The titles the letter lists: "GERAL" every type but "D", "MENSALIDADES"
// "P", "MATRICULA" "M"; the open titles of the unit and school year.
enum class TiposDaCarta { Geral, Mensalidades, Matricula };
db::Lido<Linhas> titulosEmAberto(const QString& unidade, const QString& ano, TiposDaCarta tipos);
// "Março (Mens.),Abril (Mens.)": the due months of a student's overdue
// titles from the first one, with the type labels.
QString mesesEmAtraso(const Linhas& titulosDoAluno, const QDate& hoje);
// The collection letters, two a page, for the students with an overdue title.
void imprimeCartas(matricial::Trabalho& t, const Linhas& alunos, const Linhas& titulos, const QString& ano,
                   const QString& captionDaUnidade, const QDate& emissao, const QDate& comparecimento,
                   const QDate& hoje = QDate::currentDate());
}  // namespace bolsa
