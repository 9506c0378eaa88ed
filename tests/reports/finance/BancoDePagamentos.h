/*
 * Fills a test database with one class, one guardian, two students and nine titles, and gives
 * payment report tests the means to query and print them. SetUp writes the rows through aluno and
 * titulo; a test then takes a filter from marco or baixas, runs a search, and reads the answer as
 * short keys with chaves or as page lines with imprime. Filters, print heading and seeds are all
 * built around March 2012, so moving one date changes what the others can be expected to find.
 */
#pragma once
#include "app/Sessao.h"
#include "platform/textprint/Trabalho.h"
#include "reports/finance/RelacoesDePagamento.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QDate>

using financeiro::FiltroDaRelacao;
using financeiro::FiltroDeBaixas;
using financeiro::LayoutDaRelacao;

// Two siblings of 1S in 2011 and 2012. Titles paid in March 2012: a fee of
// 2011, fees paid at 0, at 380 with 5%, with a negative and with no amount, a
// reservation; a refinanced instalment, an unpaid fee and one paid in April.
class BancoDePagamentos : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        // The session is reached through a free function and outlives the fixture, so values set
        // by an earlier test are cleared here.
        sessao() = Sessao{};
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLANUMSEQ, CLAVALIND) VALUES ('01', '1S', 1, 400)"));
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESNOMTER, RESNUMTEL, RESCPF) "
                               "VALUES ('01', '00001', 'JOSE PAI', 'MARIA MAE', '', '3333-4444', '123.456.789-00')"));
        aluno("00010", "ANA SOUZA", "P");
        aluno("00011", "BRUNO LIMA", "T");
        // School year 2011 but paid on 5 March 2012, so a search by payment date has to reach past
        // the current year. It is the one seed with a net amount, 398 against 400 paid.
        titulo("2011", "00010", "P", "12", QDate(2011, 12, 10), 400, 400, QDate(2012, 3, 5), "A", "N", "341", 398);
        titulo("2012", "00010", "P", "02", QDate(2012, 2, 10), 400, 0, QDate(2012, 3, 6), "M", "S", "341");
        // 5 % of 400 is 20, which leaves the 380 paid.
        titulo("2012", "00011", "P", "02", QDate(2012, 2, 10), 400, 380, QDate(2012, 3, 7), "M", "N", "237", {}, 5);
        titulo("2012", "00011", "R", "71", QDate(2012, 3, 1), 100, 100, QDate(2012, 3, 8), "M", "N", {});
        titulo("2012", "00011", "D", "01", QDate(2012, 3, 2), 90, 90, QDate(2012, 3, 9), "M", "N", {});
        titulo("2012", "00010", "P", "03", QDate(2012, 3, 10), 400, -5, QDate(2012, 3, 10), "A", "P", {});
        // The empty paid amount goes in as NULL, unlike the 0 of parcel 02 above, although the
        // title has a payment date.
        titulo("2012", "00010", "P", "04", QDate(2012, 4, 10), 400, {}, QDate(2012, 3, 11), "M", "N", {});
        titulo("2012", "00010", "P", "05", QDate(2012, 5, 10), 400, {}, {}, {}, "N", {});
        // Paid two days after the period of marco ends, so it tests the upper bound.
        titulo("2012", "00011", "M", "99", QDate(2012, 1, 20), 300, 300, QDate(2012, 4, 2), "M", "N", {});
    }
    // Enrols the student in 1S for both years, so that titles of 2011 and of 2012 each have a
    // matching XOVDHIS row.
    void aluno(const char* rgm, const char* nome, const char* paga)
    {
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES) "
                               "VALUES ('01', ?, '00001', ?, ?)"),
                {QString::fromLatin1(rgm), QString::fromLatin1(nome), QString::fromLatin1(paga)});
        for (const char* ano : {"2011", "2012"})
            executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR) "
                                   "VALUES ('01', ?, ?, '1S', 'A')"),
                    {QString::fromLatin1(ano), QString::fromLatin1(rgm)});
    }
    // An invalid pago, pagamento or liquido and a null baixa or banco become typed NULLs, while a
    // 0 is stored as 0. The values are bound by position, so their order has to follow the column
    // list.
    void titulo(const char* ano, const char* rgm, const char* tipo, const char* parcela, const QDate& vencimento,
                double valor, const QVariant& pago, const QDate& pagamento, const char* baixa, const char* cheque,
                const char* banco, const QVariant& liquido = {}, double desconto = 0)
    {
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATVEN, "
                               "CARVALCAR, CARVALPAG, CARDATPAG, CARTIPBAI, CARCHEQUE, CARNUMBAN, CARVALLIQ, CARPERDES) "
                               "VALUES ('01', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(ano), QString::fromLatin1(rgm), QString::fromLatin1(tipo),
                 QString::fromLatin1(parcela), vencimento, valor, pago.isValid() ? pago : QVariant(QMetaType(QMetaType::Double)),
                 pagamento.isValid() ? QVariant(pagamento) : QVariant(QMetaType(QMetaType::QDate)),
                 baixa ? QVariant(QString::fromLatin1(baixa)) : QVariant(QMetaType(QMetaType::QString)),
                 QString::fromLatin1(cheque), banco ? QVariant(QString::fromLatin1(banco)) : QVariant(QMetaType(QMetaType::QString)),
                 liquido.isValid() ? liquido : QVariant(QMetaType(QMetaType::Double)), desconto});
    }
    static FiltroDaRelacao marco()
    {
        FiltroDaRelacao f;
        f.unidade = QStringLiteral("01");
        f.inicio = QDate(2012, 3, 1);
        f.fim = QDate(2012, 3, 31);
        return f;
    }
    static FiltroDeBaixas baixas(const char* tipo, int edicao = 10)
    {
        FiltroDeBaixas f;
        f.unidade = QStringLiteral("01");
        f.inicio = QDate(2012, 3, 1);
        f.fim = QDate(2012, 3, 31);
        f.tipoDeBaixa = QString::fromLatin1(tipo);
        f.tipoEscola = edicao;
        return f;
    }
    // Builds keys such as 00010/P12 from student, type and parcel. The year is left out, so the
    // same parcel in two years gives equal keys. The read is dereferenced, so it must have
    // succeeded.
    static QStringList chaves(const db::Lido<financeiro::Linhas>& linhas)
    {
        QStringList r;
        for (const auto& l : *linhas)
            r << listas::texto(l, "CARNUMMAT") + QLatin1Char('/') + listas::texto(l, "CARTIPPAG")
                     + listas::texto(l, "CARNUMPAR");
        return r;
    }
    static financeiro::SeriesDosAlunos series() { return *financeiro::SeriesDosAlunos::carrega(QStringLiteral("01"), 2012); }
    // The fixed dates keep the heading the same on whatever day the tests run. The result is the
    // first page alone: rows that run over to a second one do not show up in it.
    static QStringList imprime(const financeiro::Linhas& linhas, LayoutDaRelacao layout, bool comBanco = false,
                               bool liquido = false, const QString& serie = {})
    {
        financeiro::CabecalhoDaRelacao c = financeiro::cabecalhoDaRelacao(layout, comBanco, QStringLiteral("341"));
        c.escola = QStringLiteral("ESCOLA TESTE");
        c.inicio = QDate(2012, 3, 1);
        c.fim = QDate(2012, 3, 31);
        c.serie = serie;
        c.emissao = QDateTime(QDate(2012, 4, 2), QTime(8, 30));
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        financeiro::imprimeRelacaoDePagamentos(t, linhas, layout, c, series(), liquido, comBanco);
        return t.linhasDaPagina(1);
    }
    GravadorDeMensagens mensagens;
};

