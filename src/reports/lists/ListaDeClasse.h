#pragma once
#include "reports/common/Listas.h"

// The financial class list (one class a page, fee or fee after discount)
// and the due-day list (students with a due day of their own or a special
// enrolment type).
namespace listaDeClasse {

using listas::Linha;
using listas::Linhas;

enum class Escopo { Nenhum, Geral, Serie, Turma };

struct Opcoes {
    Escopo escopo = Escopo::Nenhum;
    QString ano, serie, turma;
    bool receitas = false;   // "Receitas": the class fee; else the fee after discount
    bool rg = false;          // identity documents instead of the billing flags
    bool exibeTransferidos = false;
    bool semValor = false;    // "Não Mostrar Valor ?"
};

// The enrolments of the year by scope, in the order year, series, class,
// roll number; an empty list without a scope; nothing when the query failed.
db::Lido<Linhas> alunos(const QString& unidade, const Opcoes& opcoes);
// "EDUCAÇÃO INFANTIL", "ENSINO FUNDAMENTAL", "ENSINO MÉDIO" or empty.
QString grau(const QString& serie);
// The printed rows: students left out by the transfer rule dropped, and the
// columns INFO, VALOR (text), VALORNUM, SERIEDESC, GRAU, PERIODO, CLASSE added.
Linhas linhas(const Linhas& alunos, const Opcoes& opcoes);
void monta(relatorio::Relatorio& r, const Linhas& linhas, const Opcoes& opcoes, const listas::Contexto& contexto,
           const QSizeF& papel);

// ---- due days ----

// The type condition of the ticked boxes: the last ticked one of
// N, B, D, F, S, T, I, "<>N" counts; the number of parcels replaces it.
struct Vencimentos {
    QString ano;
    QStringList tiposMarcados;  // in the order of the boxes; "<>N" for "Todos Diferente de NORMAL"
    bool porParcelas = false;
    QString parcelas;
};
db::Lido<Linhas> alunosDosVencimentos(const QString& unidade, const Vencimentos& filtro);
// The printed rows with VALOR added (students left out by the rule dropped).
Linhas linhasDosVencimentos(const Linhas& alunos);
void montaVencimentos(relatorio::Relatorio& r, const Linhas& linhas, const listas::Contexto& contexto);

}  // namespace listaDeClasse
