#pragma once
#include "db/Consulta.h"
#include <QImage>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace relatorio {
class Relatorio;
}

// The booklet of one title type and parcel for the whole school, a series,
// a class or up to three students: one leaf (stub and slip) per student
// whose title is still unpaid, four to an A4 page.
namespace carnes {

struct SelecaoDoCarneEscolar {
    enum class Modo { Geral, Serie, Turma, Rgm, TresRgm };
    QString unidade, ano;
    Modo modo = Modo::Geral;
    QString serie, turma;
    QStringList rgms;      // five digits each ("00000" for a box that is not a number)
    QString tipo;          // "P", "E" or "M"
    QString parcela;       // two digits
    int codigoEvento = 0;  // "E" only; 0: every event
    bool soEmAberto = true;  // only the unpaid titles
};

// An RGM box as five digits, "00000" when it is not a number.
QString rgmComCincoDigitos(const QString& texto);
// Two of the three RGMs equal while any of them is above zero.
bool rgmsRepetidos(const QStringList& rgms);

// The unit's events as "code - description" in catalogue order; nullopt when
// the query failed, with the user's text for it in erro.
std::optional<QStringList> eventosDaUnidade(const QString& unidade, QString* erro = nullptr);

// The students in series, class and roll order.
db::Resultado alunosDoCarneEscolar(const SelecaoDoCarneEscolar& selecao);
// The titles of the type and parcel by RGM (with the event's name for "E"),
// the unpaid ones only when asked.
db::Resultado titulosDoCarneEscolar(const SelecaoDoCarneEscolar& selecao);

struct DadosDoCarneEscolar {
    QString escola;          // the school's name on the leaves
    QString escolaDe6a9;     // the payee printed for series 6S to 9S; the school's name when empty
    QString cnpj;
    QImage logo;
    QString ano;             // its last two digits enter the document number
    QString tipo, parcela;
    QStringList instrucoes;  // three lines
    bool linhaDeCorte = false;
};

// A leaf per student with an unpaid title his record billed (one he left,
// before he left: carnes::alunosComFolha).
// nullptr when no student has a leaf.
std::unique_ptr<relatorio::Relatorio> relatorioDoCarneEscolar(const QList<QSqlRecord>& alunos,
                                                              const QList<QSqlRecord>& titulos,
                                                              const DadosDoCarneEscolar& dados);

}  // namespace carnes
