/*
 * Records F1's change of unit by calling the program's own save, billing and settlement code, so
 * the database ends up as the program itself would leave it. transfereF1 makes two saves, each
 * from a form built by fichaDeF1; pagaJaneiroDeF1 runs the January batch before settling the title
 * it made; mensalidades reads the outcome back. The batch run sets the session's current unit and
 * leaves it set, which later calls in the same test will see. Refusals come back as false, an
 * empty RGM or a text, except in mensalidades, which records a test failure.
 */
#include "support/MudancaDeUnidade.h"

#include "app/Sessao.h"
#include "billing/GeracaoDeCarnes.h"
#include "platform/ui/Formatos.h"
#include "settlement/Baixa.h"
#include "db/Consulta.h"
#include "db/Dinheiro.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

namespace escola_das_janelas {

using masterdata::FichaDoAluno;

FichaDoAluno fichaDeF1(const Escola& e, const QString& tipo, const QDate& transferencia)
{
    FichaDoAluno f = ficha(QStringLiteral("ANA CAROLINA DE ASSUNÇÃO"), QStringLiteral("1S"), QStringLiteral("A"),
                           QStringLiteral("01"), tipo, e.familia);
    f.rgm = e.rgm.value(QStringLiteral("F1"));
    f.diaVencimento = QStringLiteral("10");
    if (transferencia.isValid())
        f.dataTransferencia = transferencia.toString(QStringLiteral("dd/MM/yyyy"));
    return f;
}

bool salvaF1NaUnidade01(const Escola& e, const QString& ano, const FichaDoAluno& f)
{
    // The years passed are the school's two and the one being saved, so a year outside those two
    // is in the list as well.
    return salvaAluno(f, QStringLiteral("01"), ano, {e.anoAnterior, e.ano, ano}, masterdata::kModoEdicao).gravado;
}

QString transfereF1(const Escola& e, const QDate& data, bool mesmoRgm)
{
    // The old record is closed first; if that save is refused, nothing is enrolled in unit 02 and
    // the empty result says so.
    if (!salvaF1NaUnidade01(e, e.ano, fichaDeF1(e, QStringLiteral("T"), data)))
        return {};
    FichaDoAluno f = fichaDeF1(e, QStringLiteral("N"));
    f.chamada = QStringLiteral("07");
    f.dataMatricula = data.toString(QStringLiteral("dd/MM/yyyy"));
    // The RGM and the mode below go together: a new student has an empty RGM and is saved as an
    // inclusion, while a kept RGM is saved as an edit. Either way the number returned is the one
    // the save reports.
    if (!mesmoRgm)
        f.rgm.clear();
    const masterdata::ResultadoDaGravacao r = salvaAluno(f, QStringLiteral("02"), e.ano, {e.anoAnterior, e.ano},
                                                         mesmoRgm ? masterdata::kModoEdicao : masterdata::kModoInclusao);
    return r.gravado ? r.rgm : QString();
}

billing::PedidoDeCarnes pedidoDaParcelaEmLote(const Escola& e, const QString& unidade, int parcela, QChar tipo)
{
    billing::PedidoDeCarnes p;
    p.unidade = unidade;
    p.ano = p.anoPrincipal = e.ano;
    p.tipoDeMatricula = QString(tipo);
    p.dia = 10;
    p.mes = parcela;
    p.parcela = ui::doisDigitos(parcela);
    p.chaveConta = e.chaveDaConta;
    p.remessa = false;
    // Fixed at 2 January of the school year, so the run does not depend on the day the tests are
    // executed.
    p.hoje = QDate(e.ano.toInt(), 1, 2);
    return p;
}

QString geraParcelaEmLote(const Escola& e, const QString& unidade, int parcela, QChar tipo)
{
    // Set before the run so that session and request name the same unit.
    sessao().UnidadeAtual = unidade;
    const billing::ResultadoDeCarnes r = billing::geraCarnes(pedidoDaParcelaEmLote(e, unidade, parcela, tipo), [](const QString&) {});
    return r.certo ? QString() : r.erro;
}

QString pagaJaneiroDeF1(const Escola& e)
{
    const QString um = QStringLiteral("01");
    // The January title has to exist before it can be paid, and a failed run ends here with its
    // own text.
    if (const QString falha = geraParcelaEmLote(e, um, 1, QLatin1Char('G')); !falha.isEmpty())
        return falha;
    sessao().UnidadeAtual = um;
    QString erro;
    QList<baixa::LinhaDeBaixa> linhas = baixa::carregaTitulos(um, e.ano, e.rgm.value(QStringLiteral("F1")), 0, &erro);
    for (baixa::LinhaDeBaixa& l : linhas) {
        // The load brings F1's titles of the year, and only the January monthly fee is to be
        // settled.
        if (l.tipo != QLatin1String("P") || l.parcela != QLatin1String("01"))
            continue;
        l.dataPagto = QDate(e.ano.toInt(), 1, 8);
        l.flag = QStringLiteral("S");
        // The payment date and flag are filled in before the recalculation, and the line is stored
        // only if that succeeded.
        if (!baixa::recalculaLinha(l, 0, QStringLiteral("1S"), l.dataPagto, &erro) || !baixa::gravaLinha(l, &erro))
            return erro;
        return {};
    }
    // Reached when no January fee was among the lines; an error from the load is reported in
    // preference to the general text.
    return erro.isEmpty() ? QStringLiteral("a mensalidade de janeiro de F1 não foi encontrada") : erro;
}

// The monthly-fee titles of the unit, year and RGM: parcel -> value in cents.
QMap<QString, qint64> mensalidades(const QString& unidade, const QString& ano, const QString& rgm)
{
    const db::Resultado r = db::executa(QStringLiteral("SELECT CARNUMPAR, CARVALCAR FROM XOVDCAR WHERE CARNUMUNI = ? "
                                                       "AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = 'P'"),
                                        {unidade, ano, rgm});
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void; a
    // failed query is recorded and the function goes on with the rows it has.
    EXPECT_TRUE(r.ok) << r.mensagem().toStdString();
    QMap<QString, qint64> m;
    for (const QSqlRecord& l : r.linhas)
        m.insert(l.value(0).toString(), db::Dinheiro::deValor(l.value(1)).arredondaParaCentavos());
    return m;
}

}  // namespace escola_das_janelas
