#pragma once
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include "app/Sessao.h"

#include <QDate>
#include <QVariantMap>

void PrintTo(const QString& texto, std::ostream* saida);

// A test database for the lists: rows are added by column name, a student
// in one call (student, family, enrolment and class), and the session is
// that of unit "01".
class BancoDeListas : public BancoDeTeste {
protected:
    void SetUp() override;
    void TearDown() override;

    void insere(const QString& tabela, const QVariantMap& colunas);
    // Student RGM of family `familia`, enrolled in `ano`, series and class.
    void aluno(const QString& rgm, const QString& nome, const QString& familia, const QString& serie,
               const QString& turma, const QVariantMap& extra = {}, const QString& ano = QStringLiteral("2026"));
    void familia(const QString& codigo, const QVariantMap& colunas);
    void classe(const QString& serie, const QString& descricao, int sequencia, double mensalidade,
                const QVariantMap& extra = {});
    void titulo(const QString& rgm, const QString& tipo, const QString& parcela, double valor, const QDate& vencimento,
                const QVariant& pago = {}, const QVariantMap& extra = {});

    Sessao anterior;
    GravadorDeMensagens mensagens;
};
