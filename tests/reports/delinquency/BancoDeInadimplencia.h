#pragma once
#include "support/BancoDeTeste.h"

#include <QDate>
#include <ostream>

// A test database of unit "01" with helpers that write a family, a student,
// an enrolment record, a series and a title, and the session values the
// report windows copy (unit "01", school "COLEGIO MODELO").
class BancoDeInadimplencia : public BancoDeTeste {
protected:
    void SetUp() override;
    void TearDown() override;

    void familia(const QString& codigo, const QString& pai, const QString& mae, const QString& telefone = {},
                 const QString& endereco = {}, const QString& bairro = {}, const QString& cidade = {},
                 const QString& cep = {}, const QString& terceiro = {});
    void aluno(const QString& rgm, const QString& nome, const QString& familia, const QString& paga = "P",
               const QString& tipo = "N", const QString& unidade = "01");
    void matricula(const QString& ano, const QString& rgm, const QString& serie, const QString& turma,
                   const QString& tipo = "N", const QString& chamada = "01", const QString& unidade = "01");
    void classe(const QString& serie, const QString& descricao, double mensalidade, int sequencia = 1,
                const QString& unidade = "01");
    struct Titulo {
        QString ano, rgm, tipo = "P", parcela = "01";
        double valor = 100;
        QDate vencimento;
        QDate pagamento;  // invalid: unpaid
        QString banco;
        int evento = 0;
        QString unidade = "01";
    };
    void titulo(const Titulo& t);
    // The event catalogue, made here when this build has none yet.
    void evento(const QString& codigo, const QString& descricao, const QString& unidade = "01");

private:
    QString unidadeAnterior_, nomeAnterior_;
    int tipoAnterior_ = 0;
};

// A page of text lines padded to 66 lines (the expected page of a golden test).
QStringList pagina(const QStringList& linhas, int total = 66);

// Texts in failure messages as text.
inline void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }
