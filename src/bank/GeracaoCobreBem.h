#pragma once
#include "billing/GeracaoDeCarnes.h"
#include "billing/RegrasDoTitulo.h"
#include "platform/boleto/Conta.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The boleto component's own generation form: "Gerar" writes the titles of
// the students not marked for remittance and keeps one document per new
// title of a student marked for it; "Remessa" and "Boleto" number the
// documents from the account chosen at "Gerar" (CONTASCORRENTES), write
// their titles with those numbers and write the file or print the slips,
// in one unit of work: a title with a slip is never stored without its
// number, nor its number without the file.
namespace bank {

struct DocumentoVirtual {
    int ChaveBoleto = 0;
    billing::IdentidadeDoTitulo titulo;
    billing::TituloNovo novo;  // the title, written with the document's nosso número
    int chaveConta = 0;        // the account chosen for the run (CONTASCORRENTES)
    boleto::Documento documento;
};

struct PedidoCobreBem {
    QString unidade, ano, anoPrincipal;
    QString serie, turma, rgm;
    QString tipo = QStringLiteral("P");
    QString tipoDeMatricula;   // N, B, D, F, S; G or empty: every one, "T" for the months before he left
    bool anual = false;
    int dia = 1, mes = 1;
    QString parcela = QStringLiteral("01");
    bool remessa = true;
    bool valorTotal = false;
    bool soInadimplentes = false;
    QString demonstrativo;     // memo texts, lines joined by "\n"
    QString instrucoes;
    int chaveConta = 0;
    QString banco;             // CARNUMBAN of the new titles
    QDate hoje = QDate::currentDate();
};

struct ResultadoCobreBem {
    bool certo = false;
    QString erro;
    int alunos = 0;
    int titulos = 0;   // new titles of the run: those written and those of the documents
    int gravados = 0;  // written by "Gerar" (students not marked for remittance)
    QList<DocumentoVirtual> documentos;
    // The students the run gave no title for want of a due day of their own
    // (a monthly fee falls due on it), as "RGM - name".
    QStringList semTitulo;
    // The parcels left out because they bill nothing (billing::parcelaSemValor),
    // each with its reason.
    QList<billing::AlunoSemTitulo> semValor;
    // The parcels left out because a title of the child's RGM, year, type and
    // parcel stands in another unit (billed there, paid or not).
    QList<billing::AlunoSemTitulo> cobradosEmOutraUnidade;
    // The students whose enrolment here bills none of the run's months;
    // when every student of the run is one (semAlunos), it gave no title
    // and says so (billing::mensagemSemAlunos).
    QList<billing::AlunoSemTitulo> foraDaMatricula;
    bool semAlunos = false;
    // The parcels left out because the student's title of the parcel is in
    // the unit already (a run made again).
    QList<billing::AlunoSemTitulo> comTitulo;
};

ResultadoCobreBem geraTitulosBoleto(const PedidoCobreBem& pedido, const std::function<void(int, const QString&)>& progresso = {});

// Numbers the documents from the account, writes each document's title with
// its nosso número and digit, then the remittance file (when arquivo is
// given), in one unit of work. Refused when the account is not the one the
// documents were generated for. On failure nothing is kept: no title, no
// number, no file. The documents keep their numbers only on success.
bool emiteDocumentos(int chaveConta, QList<DocumentoVirtual>& documentos, const QString& arquivo, const QDate& hoje,
                     boleto::TContaCorrente* conta, QString* erro);

}  // namespace bank
