/*
 * Seeds the database and the shared session that tests derived from it start with. SetUp runs the
 * base fixture first, then inserts rows tied by their keys: 00003 links XOVDRES to XOVDALU, and
 * 00012 links XOVDALU to XOVDHIS. titulo and coluna repeat the key 00012, so it has to change in
 * all these places together.
 */
#pragma once
#include "app/Sessao.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QDate>

// A student of unit 01 enrolled this year, the year's parameters (fine 2 %,
// 0.33 % a day every month) and helpers to add titles and events.
class BaseDaBaixa : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        // A skip raised in the base SetUp returns only from that function; without this check the
        // inserts below would still run.
        if (IsSkipped())
            return;
        sessao().UsuarioLogado = QStringLiteral("TESTE");
        sessao().UnidadeAtual = QStringLiteral("01");
        sessao().TipoEscola = 0;
        sessao().AlunoSelecionado.clear();
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI) VALUES ('01', '00003', 'PAI')"));
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES) "
                               "VALUES ('01', '00012', '00003', 'ANA AVILA', 'P')"));
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPMAT, "
                               "HISTIPPER, HISNUMCHA) VALUES ('01', ?, '00012', '1S', 'A', 'N', 'M', '07')"),
                {ano()});
        QString colunas, valores;
        // Names and values grow in step, giving PARJURO01 to PARJURO12 with one 0.33 each; the
        // zero padding turns 3 into 03.
        for (int m = 1; m <= 12; ++m) {
            colunas += QStringLiteral(", PARJURO%1").arg(m, 2, 10, QLatin1Char('0'));
            valores += QStringLiteral(", 0.33");
        }
        executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARJUROS, PARNUMSEQ") + colunas
                    + QStringLiteral(") VALUES ('01', ?, 2, 40") + valores + QStringLiteral(")"),
                {ano()});
    }

    static QString ano() { return QString::number(QDate::currentDate().year()); }

    // valor fills both CARVALCAR and CARVALPAG. An evento of 0 is stored as a typed NULL, not as
    // code 0. The year is ano(), whatever the year of vencimento.
    void titulo(const QString& tipo, const QString& parcela, double valor, const QDate& vencimento, int evento = 0)
    {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, "
                               "CARVALCAR, CARVALPAG, CARDATVEN) VALUES ('01', ?, '00012', ?, ?, ?, ?, ?, ?)"),
                {ano(), tipo, parcela, evento == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(evento), valor,
                 valor, vencimento});
    }

    void evento(const QString& codigo, const QString& descricao, double valor, double percentual)
    {
        executa(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE, EVE_PORC) "
                               "VALUES ('01', ?, ?, ?, ?)"),
                {codigo, descricao, valor, percentual});
    }

    // Filters by student, type and installment but not by year, so a test should keep that pair
    // unique. A column name can't be a bound parameter, hence the concatenation.
    QVariant coluna(const QString& nome, const QString& tipo, const QString& parcela)
    {
        // nome is one of the test's own column names.
        return valor(QStringLiteral("SELECT ") + nome
                         + QStringLiteral(" FROM XOVDCAR WHERE CARNUMMAT = '00012' AND CARTIPPAG = ? AND CARNUMPAR = ?"),
                     {tipo, parcela});
    }

    GravadorDeMensagens mensagens;
};
