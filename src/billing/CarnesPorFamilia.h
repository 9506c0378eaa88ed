#pragma once
#include "billing/RegrasDoTitulo.h"

#include <QDate>
#include <QString>
#include <functional>

// One title per family: the students of each financial responsible added up
// into one title under the RGM of the family's first student (highest
// series), handed to the boleto component when that student takes
// booklets. Optionally the students with unpaid titles of a period are first
// withdrawn from booklets. One run is one unit of work.
namespace billing {

struct PedidoPorFamilia {
    QString unidade;
    QString ano;
    QString anoPrincipal;      // the main window's year (the students' events)
    QString responsavel;       // a family code, or empty for all
    QString tipo = QStringLiteral("P");
    int dia = 1;
    int mes = 1;
    QString parcela = QStringLiteral("01");
    bool remessa = true;
    bool marcaInadimplentes = false;
    QDate inadimplentesDe, inadimplentesAte;
    int chaveConta = 0;
    QString arquivoDeRemessa;
    QDate hoje = QDate::currentDate();
    QString usuario;
    QString momento;
};

struct ResultadoPorFamilia {
    bool certo = false;
    QString erro;
    int alunos = 0;
    int familias = 0;
    int titulos = 0;
    int documentos = 0;
    int marcados = 0;
    bool remessaGravada = false;
    // The families whose title would bill nothing (parcelaSemValor), by
    // their first student, each with its reason: the closing message names them.
    QList<AlunoSemTitulo> semValor;
    // The children left out of their family's title because his RGM was
    // billed for the parcel in another unit (MesesDaMatricula).
    QList<AlunoSemTitulo> cobradosEmOutraUnidade;
    // The children whose enrolment here bills none of the run's month; when
    // the run bills no child at all (semAlunos) it stores nothing and says
    // so (mensagemSemAlunos).
    QList<AlunoSemTitulo> foraDaMatricula;
    bool semAlunos = false;
    // The children left out of their family's title because they hold a
    // title of the parcel in the unit already.
    QList<AlunoSemTitulo> comTitulo;
    // The children of a family whose title of the parcel is there already
    // (a run made again): no title is written for them.
    QList<AlunoSemTitulo> noTituloDaFamilia;
};

// What a run that concluded tells the clerk: the titles written and the
// families it left out, by name.
QString mensagemDeConclusao(const ResultadoPorFamilia& r);
// The messages the family booklet window shows the clerk after a run: its
// failure, that it had no one to bill, the families it left out.
void mostraOResultado(const ResultadoPorFamilia& r);

ResultadoPorFamilia geraCarnesPorFamilia(const PedidoPorFamilia& pedido, const std::function<void(const QString&)>& log,
                                         const std::function<void(int, const QString&)>& progresso = {});

}  // namespace billing
