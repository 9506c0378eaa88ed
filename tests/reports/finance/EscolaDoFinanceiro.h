/*
 * Fills a test database with a small school and gives derived fixtures the inserts for more
 * students and titles. The rows and the session use unit 01, and the yearly rows use 2012, so a
 * search in a derived test has to ask for that unit and year. SetUp must run before the helpers,
 * since they write into the database it prepares. The main window is not built there: a test that
 * needs it calls abrePrincipal.
 */
#pragma once
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <memory>
#include <QVariant>

// Unit "01", school year 2012: series 1S (fee 400) and 2S (fee 500), and
// helpers to add students and titles.
class EscolaDoFinanceiro : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        // The session is shared state, so it is blanked first; otherwise values set by an earlier
        // test would still be there.
        sessao() = Sessao{};
        sessao().UnidadeAtual = QStringLiteral("01");
        sessao().UniNome = QStringLiteral("ESCOLA");
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLANUMSEQ, CLAVALIND, CLACODGRA) "
                               "VALUES ('01', '1S', '1a SERIE', 1, 400, '1')"));
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLANUMSEQ, CLAVALIND, CLACODGRA) "
                               "VALUES ('01', '2S', '2a SERIE', 2, 500, '1')"));
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI) VALUES ('01', '00001', 'PAI')"));
    }
    // One student takes two rows, the register and the 2012 enrolment, tied by rgm and holding the
    // same tipo.
    void aluno(const QString& rgm, const QString& nome, const QString& serie = QStringLiteral("1S"),
               const QString& turma = QStringLiteral("A"), const QString& tipo = QStringLiteral("N"),
               const QString& res = {})
    {
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUTIPMAT, ALUNUMRES) "
                               "VALUES ('01', ?, '00001', ?, ?, ?)"),
                {rgm, nome, tipo, res});
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPMAT) "
                               "VALUES ('01', '2012', ?, ?, ?, ?)"),
                {rgm, serie, turma, tipo});
    }
    // A title; an invalid payment date leaves it unpaid.
    void titulo(const QString& rgm, const QString& tipo, const QString& parcela, const QDate& vencimento, double valor,
                const QDate& pagamento = {}, double pago = 0, const QString& remessa = QStringLiteral("S"))
    {
        // CARVALPAG holds valor while the title is unpaid, so a fee of 400 shows 400 in both
        // columns and just the null CARDATPAG tells it is open.
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATVEN, "
                               "CARVALCAR, CARVALPAG, CARVALMUL, CARDATPAG, CARREMESSA) "
                               "VALUES ('01', '2012', ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                {rgm, tipo, parcela, vencimento, valor, pagamento.isValid() ? pago : valor,
                 pagamento.isValid() ? QVariant(pagamento) : QVariant(QMetaType::fromType<QDate>()), remessa});
    }
    // The main window on unit "01 - ESCOLA" and school year 2012.
    void abrePrincipal()
    {
        principal = std::make_unique<TFrm_MORVALINE_Unit>();
        principal->CBANO()->clear();
        principal->CBANO()->addItem(QStringLiteral("2012"));
        principal->mostraUnidade(QStringLiteral("01 - ESCOLA"));
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, so it never outlives the database.
        principal.reset();
        BancoDeTeste::TearDown();
    }
    std::unique_ptr<TFrm_MORVALINE_Unit> principal;
    GravadorDeMensagens mensagens;
};
