#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace relatorio {
class Relatorio;
}

// One student's titles of a school year, as the payment position lists and
// prints them.
namespace financeiro {

struct AlunoDaPosicao {
    QString rgm, nome, serie, responsavel;
    QString pai;  // the father's name, whoever pays
};

// The student of the unit and year with that RGM (its family and year
// record matched by code and RGM). Empty fields when there is not exactly
// one; nullopt when the query failed, with the user's text for it in erro.
std::optional<AlunoDaPosicao> carregaAlunoDaPosicao(const QString& unidade, const QString& ano, const QString& rgm,
                                                    QString* erro = nullptr);

struct LinhaDaPosicao {
    QString tipo;
    QDate vencimento;
    QDate pagamento;      // invalid: unpaid (empty or not after 01/01/1900)
    QVariant valorCarne;  // null when empty in the title
    QVariant liquido;
    QVariant multa;
    QVariant receber;     // title value + fine; null when either is empty
    QVariant pago;        // only for paid titles
    QString baixa;        // only for paid titles
    int codigoEvento = 0;
    QString descricao;    // event name (Sarvenelo edition)
};

// The titles in parcel order; with eventos, each event title carries the
// name of its event in the unit's catalogue. nullopt when a query failed,
// with the user's text for it in erro.
std::optional<QList<LinhaDaPosicao>> carregaTitulosDaPosicao(const QString& unidade, const QString& ano,
                                                              const QString& rgm, bool eventos,
                                                              QString* erro = nullptr);

// The graphic report of the list: the generic one with its four totals, or
// the Sarvenelo edition's with descriptions and the amount paid only.
std::unique_ptr<relatorio::Relatorio> relatorioDaPosicao(const AlunoDaPosicao& aluno,
                                                         const QList<LinhaDaPosicao>& linhas, bool sarvenelo,
                                                         const QDate& hoje = QDate::currentDate());

}  // namespace financeiro
