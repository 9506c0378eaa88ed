/*
 * Builds the rows the list tests read and puts the session in unit 01 while a test runs. The
 * helpers for students, families, classes and titles start from a map of default columns, let the
 * caller's columns overwrite them, and pass the result to insere, which writes the INSERT. Columns
 * not named in either map stay out of the statement.
 */
#include "BancoDeListas.h"

#include <QStringList>

void BancoDeListas::SetUp()
{
    BancoDeTeste::SetUp();
    anterior = sessao();
    sessao().UnidadeAtual = QStringLiteral("01");
    sessao().UniNumero = QStringLiteral("01");
    sessao().UniNome = QStringLiteral("COLEGIO MODELO");
    sessao().UniMunicipio = QStringLiteral("SÃO PAULO");
}

void BancoDeListas::TearDown()
{
    // The session is shared state: unless it is put back, unit 01 would carry over into the next
    // test.
    sessao() = anterior;
    BancoDeTeste::TearDown();
}

void BancoDeListas::insere(const QString& tabela, const QVariantMap& colunas)
{
    QStringList nomes, marcas;
    QVariantList valores;
    // One pass fills the three lists, so the nth name, mark and value belong to the same column.
    // Table and column names become part of the SQL text; the values are bound.
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
        nomes << it.key();
        marcas << QStringLiteral("?");
        valores << it.value();
    }
    executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, nomes.join(','), marcas.join(',')), valores);
}

void BancoDeListas::aluno(const QString& rgm, const QString& nome, const QString& familia, const QString& serie,
                          const QString& turma, const QVariantMap& extra, const QString& ano)
{
    QVariantMap alu{{"ALUNUMUNI", "01"}, {"ALUNUMMAT", rgm}, {"ALUNOMALU", nome}, {"ALUNUMCOD", familia},
                    {"ALUMAERES", "P"}};
    QVariantMap his{{"HISNUMUNI", "01"}, {"HISANOLET", ano}, {"HISNUMMAT", rgm}, {"HISNUMSER", serie},
                    {"HISTIPTUR", turma}, {"HISTIPMAT", "N"}};
    // Columns starting with ALU go to the student row and the rest to the enrolment.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        (it.key().startsWith(QLatin1String("ALU")) ? alu : his).insert(it.key(), it.value());
    // A second call for the same RGM, say for 2027, adds just the enrolment, and its ALU columns
    // are dropped.
    if (conta(QStringLiteral("SELECT COUNT(*) FROM XOVDALU WHERE ALUNUMMAT = ?"), {rgm}) == 0)
        insere(QStringLiteral("XOVDALU"), alu);
    insere(QStringLiteral("XOVDHIS"), his);
}

void BancoDeListas::familia(const QString& codigo, const QVariantMap& colunas)
{
    QVariantMap res{{"RESNUMUNI", "01"}, {"RESNUMCOD", codigo}};
    res.insert(colunas);
    insere(QStringLiteral("XOVDRES"), res);
}

void BancoDeListas::classe(const QString& serie, const QString& descricao, int sequencia, double mensalidade,
                           const QVariantMap& extra)
{
    QVariantMap cla{{"CLANUMUNI", "01"}, {"CLACODSER", serie}, {"CLADESSER", descricao}, {"CLANUMSEQ", sequencia},
                    {"CLAVALIND", mensalidade}};
    cla.insert(extra);
    insere(QStringLiteral("XOVDCLA"), cla);
}

void BancoDeListas::titulo(const QString& rgm, const QString& tipo, const QString& parcela, double valor,
                           const QDate& vencimento, const QVariant& pago, const QVariantMap& extra)
{
    QVariantMap car{{"CARNUMUNI", "01"}, {"CARANOLET", "2026"}, {"CARNUMMAT", rgm}, {"CARTIPPAG", tipo},
                    {"CARNUMPAR", parcela}, {"CARVALCAR", valor}, {"CARVALPAG", valor}, {"CARDATVEN", vencimento}};
    // A title without a payment date is left open by omitting the column.
    if (pago.isValid())
        car.insert(QStringLiteral("CARDATPAG"), pago);
    // Merged last, so extra can replace even the fixed year 2026.
    car.insert(extra);
    insere(QStringLiteral("XOVDCAR"), car);
}
