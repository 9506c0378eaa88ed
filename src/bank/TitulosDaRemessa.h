#pragma once
#include "db/PastasDeArquivos.h"
#include "cnab/Arquivo.h"
#include "cnab/Registro.h"
#include "db/Consulta.h"
#include "db/NossoNumero.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>
#include <QStringList>
#include <QVariantList>

namespace db {
class UnidadeDeTrabalho;
}

// What the remittance windows share: the titles of a run (one type and
// parcel of a school year, students marked for remittance), the file being
// written and the outcome of a run.
namespace bank {

struct FiltroDeTitulos {
    QString ano;
    QString tipo;
    QString parcela;
    QString rgm;                     // blank: every student
    QString unidade;                 // empty: no unit condition on the titles
    QString condicao;                // one more condition over the title's columns (program constant); empty: none
    QVariantList valoresDaCondicao;  // the values condicao binds, in order
    QString ordem;                   // ORDER BY columns (program constant)
};

// The rows of titles with their enrolment, student, responsible, series and
// year parameters; the transferred are left out by the year's own record
// (db::matriculaNaoTransferida), never by the student's latest type. ok
// false with erro when the query failed.
QList<QSqlRecord> leTitulosDaRemessa(const FiltroDeTitulos& filtro, bool* ok, QString* erro);

// The trimmed text of a column.
QString campo(const QSqlRecord& r, const char* coluna);

// Outcome of one run: certo when the file was written and everything stored.
struct ResultadoDaRemessa {
    bool certo = false;
    int titulos = 0;        // titles written
    int registros = 0;      // lines written, trailer included
    QString erro;           // why the run stopped (nothing kept)
    QString caminho;        // the file written
    QStringList pulados;    // status texts of skipped titles
    QStringList recusados;  // titles left out as paid or of another bank or agreement, each named (db::titulosDeOutroBanco)
};

// A remittance file whose records must each come out exactly `tamanho` wide.
class ArquivoDeRemessa {
public:
    explicit ArquivoDeRemessa(int tamanho) : tamanho_(tamanho) {}
    bool abre(const QString& caminho);
    // Composes and writes one record; false with erro() naming the field.
    bool grava(const cnab::Layout& layout, const cnab::Valores& valores);
    bool conclui();
    void descarta() { arquivo_.descarta(); }
    // The file being written, for the run's end to name after its commit.
    cnab::ArquivoCnab& arquivo() { return arquivo_; }
    QString erro() const { return erro_; }
    int linhas() const { return linhas_; }
    QString caminho() const { return caminho_; }

private:
    cnab::ArquivoCnab arquivo_;
    int tamanho_;
    int linhas_ = 0;
    QString erro_;
    QString caminho_;
};

// The name a run proposes for its file: `caminho` while no file has it,
// else the first free of "name_2.ext", "name_3.ext"... A remittance file is
// never written over (ArquivoDeRemessa::abre refuses an existing name): it
// may hold titles not yet at the bank.
QString nomeLivre(const QString& caminho);

// A run that stopped, with why; nothing of it is kept.
ResultadoDaRemessa remessaFalhou(const QString& erro);

// The titles of a run's selection split by the rule of the nosso número
// (db::titulosDeOutroBanco): those the run of `serie` may send, and in
// r->recusados those it leaves out, named. The run stops, naming them, when
// it has none to send.
std::optional<ResultadoDaRemessa> separaOsTitulosDaSerie(const db::SerieDoConvenio& serie, const QList<QSqlRecord>& lidos,
                                                         QList<QSqlRecord>* titulos, ResultadoDaRemessa* r);


// The end of a run: the file written out whole under its temporary name,
// the unit of work confirmed, then the file named; the file is dropped when
// the work cannot be confirmed, so a file is only kept complete and with its
// titles stored, even after a crash. r comes back with registros and certo.
// tipo is the kind of bank file, whose folder a receipt may write it back to.
ResultadoDaRemessa concluiRemessa(ArquivoDeRemessa& arquivo, db::UnidadeDeTrabalho& unidade, const QString& caminho,
                                  ResultadoDaRemessa r, db::TipoDeArquivo tipo = db::TipoDeArquivo::Remessa);

// A date from day, month and year texts (invalid when they form none).
QDate dataDaRemessa(const QString& dia, const QString& mes, const QString& ano);

}  // namespace bank
