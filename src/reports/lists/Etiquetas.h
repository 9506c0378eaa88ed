#pragma once
#include "reports/common/Listas.h"

#include <QSet>

namespace matricial {
class Trabalho;
}

// Mailing labels: per family (series of the children and the correspondence
// address), per financial responsible, per student, for transferred
// students, for the pedagogical responsibles (text pages) and the
// siblings' labels.
namespace etiquetas {

using listas::Linha;
using listas::Linhas;
using Etiqueta = QStringList;

// ---- family labels ----
// "1SA,3CB", "Infantil 2B", ... from the family's rows in series order.
QString linhaDeSeries(const Linhas& linhasDaFamilia);
// One label per family of the year with a non-transferred child in a series;
// nothing when the children could not be read.
db::Lido<QList<Etiqueta>> etiquetasPorFamilia(const QString& unidade, const QString& ano);
listas::FolhaDeEtiquetas folhaDeFamilia(int colunas);

// ---- responsible, student and transferred labels ----
struct Filtros {
    QString unidade, ano, serie, turma;
    std::optional<QString> rgm;  // five digits
};
// What a typed RGM box becomes: five digits, or a single blank.
QString caixaDeRgm(const QString& digitado);

db::Lido<QList<Etiqueta>> etiquetasDeResponsaveis(const Filtros& f, int tipoEscola);
Etiqueta etiquetaDoResponsavel(const Linha& linha, int tipoEscola);
db::Lido<QList<Etiqueta>> etiquetasDeAlunos(const Filtros& f);
db::Lido<QList<Etiqueta>> etiquetasDeTransferidos(const Filtros& f, bool ativos);
Etiqueta etiquetaDeTransferido(const Linha& linha);
enum class Folha { Responsavel, Aluno, Transferido, Irmaos };
listas::FolhaDeEtiquetas folhaDeTresColunas(Folha folha);

// ---- siblings' labels ----
enum class Nivel { Nenhum, Infantil, Fund1, Fund2, Medio, InfantilFund1, InfantilFund2 };
// Whether a series code passes the level (Nenhum: every code).
bool passaNoNivel(const QString& serie, Nivel nivel);
struct SelecaoDeIrmaos {
    QString unidade, ano;
    bool geral = false;  // "Geral" chosen; false with a level means "Nível"
    Nivel nivel = Nivel::Nenhum;
    QString serie, turma;
    std::optional<QString> rgm;
};
// The labels of the selected enrolments, one per family at the place of the
// first selected child; each holds up to three children, youngest first.
db::Lido<QList<Etiqueta>> etiquetasDeIrmaos(const SelecaoDeIrmaos& s);
QString serieDoIrmao(const Linha& linha);

// ---- pedagogical responsibles (text pages) ----
struct RotuloPedagogico {
    QString nome, rua, cidade;  // all empty: an empty place in its row
};
// The labels of a search: one per family in family order (the father's or
// the mother's by the family's first mark), then the mothers of the families
// marked "both".
struct EtiquetasPedagogicas {
    QList<RotuloPedagogico> principais, maes;
};
// Nothing when a query failed (the user was told why).
db::Lido<EtiquetasPedagogicas> buscaEtiquetasPedagogicas(const QString& unidade, const QString& ano);
// Writes the labels of a search into an open job, three across.
void imprimeEtiquetasPedagogicas(matricial::Trabalho& t, const EtiquetasPedagogicas& etiquetas);
// Search and labels at once; false when a query failed.
bool imprimeEtiquetasPedagogicas(matricial::Trabalho& t, const QString& unidade, const QString& ano);

}  // namespace etiquetas
