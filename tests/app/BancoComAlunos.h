#pragma once
#include "support/BancoDeTeste.h"

// A test database that holds the student, class and title tables with at
// least the columns the shell's routines read; a schema that lacks one of
// these tables gets it here.
class BancoComAlunos : public BancoDeTeste {
protected:
    void SetUp() override;
    void aluno(const QString& unidade, const QString& rgm, const QString& nome, const QString& familia,
               const QString& responsavel);
    void familia(const QString& unidade, const QString& codigo, const QString& pai, const QString& mae,
                 const QString& terceiro = {});
    void matricula(const QString& unidade, const QString& ano, const QString& rgm, const QString& serie,
                   const QString& turma, const QString& tipo = QStringLiteral("N"));
    void classe(const QString& unidade, const QString& serie, const QString& descricao, int sequencia);
    void titulo(const QString& unidade, const QString& ano, const QString& rgm, const QString& tipo,
                const QString& parcela, double valor, const QDate& vencimento, const QVariant& pago = {},
                int evento = 0);

private:
    void criaSeFaltar(const QString& tabela, const QString& ddl);
};
