/*
 * Fills a test database with the rows that tests of overdue titles search, and swaps the session's
 * unit and school for fixed ones while a test runs. SetUp keeps the session values it finds and
 * TearDown puts them back, so one test's session does not reach the next. The row helpers hand
 * their values to executa by position, so a column added to a list needs its value at the same
 * place. familia writes its row in unit "01", while the other helpers take the unit from the
 * caller. pagina works on plain text, apart from the database.
 */
#include "BancoDeInadimplencia.h"

#include "app/Sessao.h"

void BancoDeInadimplencia::SetUp()
{
    BancoDeTeste::SetUp();
    unidadeAnterior_ = sessao().UnidadeAtual;
    nomeAnterior_ = sessao().UniNome;
    // TipoEscola is kept although SetUp leaves it unchanged: a test may set it, and TearDown
    // restores it along with the other two.
    tipoAnterior_ = sessao().TipoEscola;
    sessao().UnidadeAtual = QStringLiteral("01");
    sessao().UniNome = QStringLiteral("COLEGIO MODELO");
}

void BancoDeInadimplencia::TearDown()
{
    sessao().UnidadeAtual = unidadeAnterior_;
    sessao().UniNome = nomeAnterior_;
    sessao().TipoEscola = tipoAnterior_;
    BancoDeTeste::TearDown();
}

void BancoDeInadimplencia::familia(const QString& codigo, const QString& pai, const QString& mae,
                                   const QString& telefone, const QString& endereco, const QString& bairro,
                                   const QString& cidade, const QString& cep, const QString& terceiro)
{
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESNUMTEL, RESDESEND, "
                           "RESDESBAI, RESDESCID, RESNUMCEP, RESNOMTER) VALUES ('01', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {codigo, pai, mae, telefone, endereco, bairro, cidade, cep, terceiro});
}

void BancoDeInadimplencia::aluno(const QString& rgm, const QString& nome, const QString& familia, const QString& paga,
                                 const QString& tipo, const QString& unidade)
{
    executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES, ALUTIPMAT, "
                           "ALUPERDES, ALUNUM9S) VALUES (?, ?, ?, ?, ?, ?, 0, 'N')"),
            {unidade, rgm, familia, nome, paga, tipo});
}

void BancoDeInadimplencia::matricula(const QString& ano, const QString& rgm, const QString& serie,
                                     const QString& turma, const QString& tipo, const QString& chamada,
                                     const QString& unidade)
{
    executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPMAT, "
                           "HISNUMCHA) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {unidade, ano, rgm, serie, turma, tipo, chamada});
}

void BancoDeInadimplencia::classe(const QString& serie, const QString& descricao, double mensalidade, int sequencia,
                                  const QString& unidade)
{
    executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLAVALIND, CLANUMSEQ) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {unidade, serie, descricao, mensalidade, sequencia});
}

void BancoDeInadimplencia::titulo(const Titulo& t)
{
    // The charged value is written twice, as CARVALCAR and as CARVALPAG, so CARVALPAG says nothing
    // about payment: a title of 100 has 100 in both columns whether paid or not. What tells them
    // apart is CARDATPAG. An invalid payment date becomes a NULL of date type and an empty bank a
    // NULL of text type, so searches for titles without payment find a real NULL.
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, "
                           "CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARNUMBAN, CARPERDES) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
            {t.unidade, t.ano, t.rgm, t.tipo, t.parcela, t.evento, t.valor, t.valor, t.vencimento,
             t.pagamento.isValid() ? QVariant(t.pagamento) : QVariant(QMetaType(QMetaType::QDate)),
             t.banco.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t.banco)});
}

void BancoDeInadimplencia::evento(const QString& codigo, const QString& descricao, const QString& unidade)
{
    // The event catalogue belongs to the events subsystem; a build without it
    // gets the columns these reports read.
    if (conta(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'XOVDEVE'")) == 0)
        executa(QStringLiteral("CREATE TABLE XOVDEVE (EVENUMUNI VARCHAR(2) NOT NULL, EVECODEVE VARCHAR(2) NOT NULL, "
                               "EVEDESEVE VARCHAR(30))"));
    executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE) VALUES (?, ?, ?)"),
            {unidade, codigo, descricao});
}

QStringList pagina(const QStringList& linhas, int total)
{
    QStringList p = linhas;
    // A list already as long as the total, or longer, comes back unchanged; 29 lines with a total
    // of 66 get 37 empty ones.
    while (p.size() < total)
        p.append(QString());
    return p;
}
