#pragma once
#include "billing/RegrasDoTitulo.h"
#include "platform/boleto/Conta.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The boleto component's own generation form: "Gerar" writes the titles and
// keeps one document per new title of a student marked for remittance;
// "Remessa" and "Boleto" number the documents from the account
// (CONTASCORRENTES), write the file or print the slips and store the nosso
// números in their titles. Each step is one unit of work.
namespace bank {

struct DocumentoVirtual {
    int ChaveBoleto = 0;
    billing::IdentidadeDoTitulo titulo;  // where its nosso número is stored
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
    int titulos = 0;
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
};

ResultadoCobreBem geraTitulosBoleto(const PedidoCobreBem& pedido, const std::function<void(int, const QString&)>& progresso = {});

// Numbers the documents (those without a nosso número) from the account and
// stores each nosso número and digit in its title; then writes the
// remittance file (when arquivo is given) inside the same unit of work. On
// failure nothing is kept: no number, no file. The documents keep their
// numbers only on success.
bool emiteDocumentos(int chaveConta, QList<DocumentoVirtual>& documentos, const QString& arquivo, const QDate& hoje,
                     boleto::TContaCorrente* conta, QString* erro);

}  // namespace bank
