#pragma once
#include <QList>
#include <QString>
#include <QVariantList>
#include <cstdint>

// A large school built on an embedded database for the benchmarks: two
// units sharing student, family and series codes (three students in four in
// unit 01), families, students in two series enrolled in two school years, twelve monthly titles
// a student and year (some settled by bank, by hand and by cheque, the rest
// overdue), event and refinancing titles. The same seed and sizes always
// give the same rows.
namespace escola {

struct Tamanho {
    int alunos = 5000;        // of both units
    int familias = 3000;      // students beyond this share a family
    int eventos = 2616;       // event titles
    int refinanciamentos = 720;
    double pagos = 0.30;      // share of the monthly titles settled
    int ano = 2026;           // the current school year; the year before too
    int unidades = 2;         // 1: every student in unit 01
    std::uint64_t semente = 17;
};

// The sizes scaled from the number of students (5,000 gives the school above).
Tamanho tamanhoPara(int alunos, std::uint64_t semente);

// Fills the open, schema-created database; false with the reason on failure.
bool geraEscola(const Tamanho& t, QString* erro);

// A unit of the school, with its name and students of the year.
struct Unidade {
    QString numero, nome;
    long long alunos = 0;
};
// The units of the school in order, with their students of the year; false
// with the reason when they could not be read.
bool leUnidades(int ano, QList<Unidade>* unidades, QString* erro);

// Runs one statement of a benchmark's setup; on failure prints it with the
// database's reason and answers false.
bool executa(const QString& sql, const QVariantList& valores = {});

// The Itaú account 1 (portfolio 109) with the header and trailer rows its
// remittance files take.
bool criaContaItau();

}  // namespace escola
