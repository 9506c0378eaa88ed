#pragma once
#include <QDate>
#include <QString>

// Service invoices of the monthly fees: one DADOS_NF row per student and
// calendar month, their list on the dot-matrix printer and the month's RPS
// batch file for the municipality. A school year reaches two calendar years
// (13 parcels, a year billed from August to July): its month "01" is the
// January of each, and each has its own invoice, its calendar year kept in
// the row (NF_ANO_MES).

struct DadosNF {
    QString unidade, ano, mes, rgm;
    QString anoDoMes;  // the calendar year of the month invoiced ("2028")
    QString tipoRegistro, codigoServico, tipoCnpj, aliquota;
    QString nomeResponsavel, cpf, email, endereco, bairro, cep, cidade, uf;
    QString tipoPagamento, dataEmissao, nomeAluno;
    double valor = 0;
};

// Inserts the row unless one exists for (unit, year, RGM, month, calendar
// year of the month); false when the insert failed. nova (when given)
// tells whether the row was added.
bool GravaDadosNF(const DadosNF& dados, bool* nova = nullptr);

struct ResultadoNF {
    int gravadas = 0;  // invoices added: a month that had its row already adds none
    QString erro;  // the run stopped: nothing of it was kept
};

// Records the month's invoices of the titles due in the month, in every
// calendar year the school year reaches (every type, paid or not; the unit's
// own titles, recorded under the unit), the earliest title of a student in
// each calendar month deciding its row. rgm limits to one student.
ResultadoNF GeraDadosNF(const QString& unidade, const QString& ano, const QString& mes, const QString& rgm,
                        const QDate& emissao);

// The month's invoice list on text pages (66 x 80, preview on): the rows of
// the month of every calendar year, by issue date, then calendar year.
void ImprimeListaNF(const QString& unidade, const QString& ano, const QString& mes);

// Pads or cuts a text to the width (left-aligned) and a number with zeros.
QString RepeteTexto(const QString& texto, int vezes);

// The RPS batch file "nf_rps_<month>_<year>.txt" in the folder, as bytes;
// false (and erro) when the rows cannot be read or the file written.
bool GeraArquivoRPS(const QString& unidade, const QString& ano, const QString& mes, const QString& pasta,
                    QString* erro = nullptr);
QString nomeDoArquivoRPS(const QString& ano, const QString& mes);
