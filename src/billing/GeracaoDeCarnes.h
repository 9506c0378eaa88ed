#pragma once
#include "billing/Dinheiro.h"
#include "billing/RegrasDoTitulo.h"

#include <QDate>
#include <QString>
#include <functional>

namespace boleto { class TContaCorrente; }

// The batch generation of titles handed to the boleto component: one
// month and parcel or the whole year of each selected student, the titles
// of students marked for remittance becoming documents of the account, the
// remittance file written at the end. One run is one unit of work: titles,
// the year's sequence, the account's nosso-número counter and the file
// stand or fall together.
namespace billing {

struct PedidoDeCarnes {
    QString unidade;          // the logged unit: titles, students and the sequence row
    QString ano;              // the school year of the run
    QString anoPrincipal;     // the main window's year (the students' events)
    QString serie, turma;     // empty: all
    QString rgm;              // empty: all; a whole number picks that RGM
    QString tipo = QStringLiteral("P");  // T, P, R, A, M
    QString tipoDeMatricula;  // N, B, D, F, S; G or empty: every one but "T"
    bool anual = false;
    int dia = 1;
    int mes = 1;
    QString parcela = QStringLiteral("01");
    bool remessa = true;      // "Gerar Remessa para o Banco"
    bool valorTotal = false;  // "Gerar Valor Total"
    // "Gerar remessa para Inadimplentes ?": only students with a title of
    // the unit unpaid and due before today.
    bool soInadimplentes = false;
    int chaveConta = 0;       // XOVDCTC
    QString arquivoDeRemessa;
    QDate hoje = QDate::currentDate();
    QString usuario;
    QString momento;          // date and time of the log lines
};

struct ResultadoDeCarnes {
    bool certo = false;
    QString erro;             // shown to the user when not certo; nothing was kept
    bool semAlunos = false;   // the selection found no student (or failed: erro)
    int alunos = 0;
    int titulos = 0;
    int documentos = 0;
    bool remessaGravada = false;
};

using Registrador = std::function<void(const QString& linha)>;
using Progresso = std::function<void(int atual, const QString& nome)>;

// The title row of a generator, stored with bound values.
struct TituloNovo {
    IdentidadeDoTitulo id;
    QString banco;            // CARNUMBAN
    QDate vencimento;
    Dinheiro valor;           // CARVALCAR and CARVALPAG, to the cent
    Dinheiro percentual;      // CARPERDES to two decimals, NULL when not above 0 and nulo
    bool percentualNulo = false;
    int sequencia = 0;        // CARNUMSEQ, four digits
    QString nosso = QStringLiteral("00000000000");
    QString digito = QStringLiteral("0");
    QString remessa;          // CARREMESSA
};
bool gravaTituloNovo(const TituloNovo& t, QString* erro);

// A money value as the documents and the instruction lines take it.
QString valorComVirgula(Dinheiro valor);

ResultadoDeCarnes geraCarnes(const PedidoDeCarnes& pedido, const Registrador& log, const Progresso& progresso = {});

}  // namespace billing
