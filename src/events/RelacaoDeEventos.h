#pragma once
#include "db/Consulta.h"
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace matricial {
class Trabalho;
}

// The event titles ("E") of the unit's school year on dot-matrix pages: the
// revenue forecast (every title), the payments of a period or the defaulters
// whose titles fell due in a period; for all events or one.
namespace eventos {

enum class TipoDeRelacao { Pagamentos, Inadimplentes, Previsao };

struct FiltroDeEventos {
    QString unidade, ano;
    TipoDeRelacao tipo = TipoDeRelacao::Previsao;
    QDate inicio, fim;
    int evento = 0;  // 0: every event
};

db::Resultado titulosDeEventos(const FiltroDeEventos& f);

// The first line of the event and refinancing lists' page header: "ANO
// LETIVO: " and the year, the school name in bold (condensed when it would
// reach the page number) and "PAG. " with the page number.
void topoDaRelacao(matricial::Trabalho& t, int linha, const QString& ano, const QString& escola, int pagina);

// descricoes: event code -> description.
void imprimeRelacaoDeEventos(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, const FiltroDeEventos& f,
                             const QHash<int, QString>& descricoes, const QString& escola, const QDateTime& emissao);

}  // namespace eventos
