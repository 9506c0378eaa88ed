#pragma once
#include "billing/CamposDaGeracao.h"
#include "billing/ContasDeRemessa.h"
#include "billing/RegrasDoTitulo.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>


// The generation-and-remittance run: one title per student of the school
// year marked for remittance, for one type and parcel, and the remittance
// file of the new titles. The whole run is one unit of work: the titles,
// the account's remittance number and the file are kept together or not at
// all.
namespace billing {

struct PedidoDeGeracao {
    QString unidade;
    QString ano;  // the school year chosen in the main window
    int tipoEscola = 0;
    int dia = 1;
    int mes = 1;
    QString parcela;       // two digits
    QString parcelaFinal;  // edition 10: the last parcel of the range
    QString tipo;          // "P", "M" or "R"
    QString serie, turma, rgm;
    bool gerarRemessa = true;
    QString caminho;
    // The user agreed to replace an existing file of that name.
    bool sobrescrever = false;
    HeaderDeRemessa header;
    // The account read when the window opened or at the last run with a file.
    std::optional<ContaDeRemessa> conta;
    // For tests and the benchmark: the recording date and the installation's constants.
    QDate dataDeGravacao;
    std::optional<ConstantesDeRemessa> constantes;
};

struct ResultadoDaGeracao {
    enum class Situacao {
        NaoIniciada,  // a preparation step failed or the file was not opened; nothing written
        Desfeita,     // failed part-way; everything rolled back
        Incerta,      // the commit's answer was lost and the database could not be reached to see what it holds
        Concluida,
    };
    Situacao situacao = Situacao::NaoIniciada;
    // Not started because the file exists and the request did not allow
    // replacing it: the window asks and, on yes, runs again with sobrescrever.
    bool arquivoExistente = false;
    int titulos = 0;
    int numeroDaRemessa = 0;  // Bradesco files
    QString erro;
    QList<AlunoSemTitulo> existentes;  // already had the title
    QList<AlunoSemTitulo> recusados;   // the title could not be written (reason given)
    QList<AlunoSemTitulo> foraDaMatricula;  // his enrolment here does not bill the parcel's month
    std::optional<ContaDeRemessa> conta;  // the account used
};

// The student query of the run (unit, year, students marked for
// remittance, optional series, class and RGM): the columns once, the
// rows' values by position. ok false on a failed query, with the user's
// text of the failure in erro.
struct AlunosDaGeracao {
    QSqlRecord colunas;
    QList<QVariantList> linhas;
};
AlunosDaGeracao AbreHisAluResCla(const PedidoDeGeracao& pedido, bool* ok, QString* erro = nullptr);

class GeracaoDeRemessa {
public:
    explicit GeracaoDeRemessa(PedidoDeGeracao pedido);

    // Called once per student taken into the run (done, total) and with the
    // status text.
    std::function<void(int feitos, int total, const QString& status)> progresso;

    // Runs and shows the run's messages (preparation failures, the
    // closing message or what was undone).
    ResultadoDaGeracao executa();

    // The closing message of a finished run.
    static QString mensagemDeConclusao(const PedidoDeGeracao& pedido, const ResultadoDaGeracao& r);

private:
    bool prepara(AlunosDaGeracao& alunos, std::optional<TraillerDeRemessa>& trailler);
    PedidoDeGeracao pedido_;
};

}  // namespace billing
