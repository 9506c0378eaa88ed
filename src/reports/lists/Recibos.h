#pragma once
#include "db/TotalImpresso.h"
#include "reports/common/Listas.h"

#include <QDate>
#include <QHash>
#include <QPair>

// The fee receipts: several paid parcels of one title type per student (two
// copies a page), and the receipt in running text of one parcel.
namespace recibos {

using listas::Linha;
using listas::Linhas;

// ---- several parcels ----

struct FiltroVariasParcelas {
    QString ano;
    QString serie;
    QString turma;
    QString rgm;           // as typed
    QString tipo;          // "M", "P", "R" or "A"
    QString formaDePagamento;  // the chosen item's caption
    QString parcelaInicial;    // as typed ("03")
    QString parcelaFinal;
};

// The receipt title of a title type ("P" -> "RECIBO DE PAGAMENTO DE MENSALIDADE").
QString tituloDoRecibo(const QString& tipo);
// "EDUCAÇÃO INFANTIL", "ENSINO FUNDAMENTAL", "ENSINO MÉDIO" or empty.
QString cursoDaSerie(const QString& serie);
// "MATUTINO", "VESPERTINO", "NOTURNO" or empty.
QString periodoPorExtenso(const QString& periodo);

// The class descriptions of XOVDSES by unit + series + class letter, and
// their distinct class letters.
db::Lido<QHash<QString, QString>> descricoesDeTurma();
db::Lido<QStringList> turmasDasDescricoes();

// The students of the receipts, in the order year, series, class, roll number.
db::Lido<Linhas> alunosDoRecibo(const FiltroVariasParcelas& filtro);

// The 14 rows of one receipt filled from a student's paid titles in order.
struct Parcelas {
    QString parcela[14], valor[14], vencimento[14];
    int contagem = 0;
    db::TotalImpresso total;  // of the amounts printed
    bool temTitulos = false;
};
Parcelas distribuiParcelas(const Linhas& titulos);

// One page row per student with everything its two copies print (columns
// ESCOLA, ENDERECO, ANO, TITULO, ALUNO, SERIE, CURSO, PERIODO, FORMA,
// PARCELAS, TOTAL, P1..P14, V1..V14, D1..D14); nothing when a query failed.
db::Lido<Linhas> paginasVariasParcelas(const Linhas& alunos, const FiltroVariasParcelas& filtro,
                                            const QHash<QString, QString>& turmas, const QString& escola,
                                            const QString& endereco);
void montaReciboVariasParcelas(relatorio::Relatorio& r, const Linhas& paginas, const QImage& logo);

// ---- one parcel ----

enum class Chave { RGM, Aluno };
enum class Modelo { Base, DuasVias, Peludina };

struct BuscaDeParcela {
    QString texto;
    bool todasAsOcorrencias = true;
    Chave chave = Chave::Aluno;
    int parcela = 1;
    QString unidade;
    QString ano;
    bool comClasse = false;  // also the class row (series text and level)
};
// A failure shows "Erro ao abrir pesquisa." in the model that says so.
db::Lido<Linhas> buscaParcela(const BuscaDeParcela& busca, bool mensagemDaPesquisa = false);

// The paragraph of a receipt, the date line ("SÃO PAULO,5 de MARÇO de 2026.").
// The fee's month is that of the title's due date (CARDATVEN).
QString corpoDoRecibo(const Linha& linha, double valor);
QString corpoDoReciboPeludina(const Linha& linha, double valor, int parcela, const QString& ano);
QString linhaDeData(const QString& municipio, const QDate& hoje);

// One report row per receipt (columns CABECALHO, CABECALHO2, ANO, CORPO, DATA);
// the second copy's header (CABECALHO2) is the first's unless given.
Linhas receitasDeParcela(const Linhas& titulos, Modelo modelo, int parcela, const QString& ano,
                         const QString& cabecalho, const QString& municipio, const QString& valorDigitado,
                         const QDate& hoje, const QString& cabecalhoDaSegundaVia = {});

// The school's own data some headers print.
struct DadosDaEscola {
    QString cnpj, endereco, bairro, telefone;
};
// The headers of the two copies of the Peludina receipt from the unit's lines:
// edition 3 adds the school's street, district and phone to the first copy,
// and the "CNPJ: " line with that same address line to the second.
QPair<QString, QString> cabecalhosDasVias(const QString& cabecalho, int edicao, const DadosDaEscola& escola);
void montaReciboDeParcela(relatorio::Relatorio& r, Modelo modelo, const Linhas& recibos, const QImage& logo);

}  // namespace recibos

namespace matricial {
class Trabalho;
}

namespace recibos {
// The receipt of one title on the dot-matrix printer (one copy): the school
// name, tax number and street lines centred at the top, the running text on
// lines 12 to 15, the place and date on line 20 and the signature rule.
void imprimeReciboMatricial(matricial::Trabalho& t, const Linha& titulo, const QString& ano,
                            const QString& escola, const QString& cnpj, const QString& rua, const QDate& hoje);
}  // namespace recibos
