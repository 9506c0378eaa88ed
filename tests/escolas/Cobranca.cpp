/*
 * Runs the fee generators a seeded school has not run yet, then reads the titles back from the
 * database and compares them with amounts worked out from the school's own data. A lookup of the
 * generator's rule picks the base fee, and from the rule, the base and the discount come both the
 * expectation to bill and the expected cents. The main check runs the generators first, then goes
 * generator by generator and student by student, testing one aspect per call. Family generators
 * are gathered into per-family maps and judged after the student loop. Differences come back as
 * lines of text, so an empty list means that nothing differed.
 */
#include "Cobranca.h"

#include "db/Banco.h"
#include "support/LivroDaHistoria.h"
#include "platform/ui/Formatos.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <optional>

namespace escolas {

namespace {

// How each generator bills, as the ledger has it (LivroDaHistoria.h).
using Regra = RegraDoGerador;
const Regra* regraDe(const QString& gerador) { return regraDoGerador(gerador); }

// The student's fee before the discount, in cents, as the generator reads
// it: the fee typed for the student or the class fee; none for a generator
// this check does not know.
std::optional<qint64> base(const QString& gerador, const Escola& e, const Aluno& a)
{
    // The result is empty only when the generator has no rule, so a caller that has already found
    // the rule may dereference it without a test.
    const Regra* r = regraDe(gerador);
    if (!r)
        return std::nullopt;
    // The class fee is looked up under "unit|grade", so the key must be built with the same
    // separator and order as the map's.
    return r->usaValorDoAluno ? e.mensalidadeDe(a) : e.mensalidade.value(a.unidade + QLatin1Char('|') + a.serie);
}

struct Titulo {
    QString unidade;
    // Four decimals are kept so that a fraction of a cent in the table shows up as a difference:
    // 150,00 is 1500000, and 150,005 is 1500050 instead of being rounded away.
    qint64 unidades = 0;  // CARVALCAR in 1/10,000
    QDate vencimento;
};

// The student's fee titles of the year and parcel, in every unit.
std::optional<QList<Titulo>> titulos(const Escola& e, const QString& rgm, const QString& parcela, QString* erro)
{
    QSqlQuery q(db::ibdb());
    // The unit is selected but not filtered on, which is what lets the caller notice a title
    // billed in a unit other than the student's.
    q.prepare(QStringLiteral("SELECT CARNUMUNI, CARVALCAR, CARDATVEN FROM XOVDCAR WHERE CARANOLET = ? AND CARNUMMAT = ? "
                             "AND CARTIPPAG = 'P' AND CARNUMPAR = ? ORDER BY CARNUMUNI"));
    q.addBindValue(e.ano);
    q.addBindValue(rgm);
    q.addBindValue(parcela);
    if (!q.exec()) {
        *erro = q.lastError().text();
        return std::nullopt;
    }
    QList<Titulo> lista;
    // Rounding to the nearest 1/10,000 removes the noise of the double, so later comparisons can
    // be exact integer ones.
    while (q.next())
        lista << Titulo{q.value(0).toString().trimmed(), std::llround(q.value(1).toDouble() * 10000), q.value(2).toDate()};
    return lista;
}

QString reais(qint64 unidades)
{
    return QString::number(double(unidades) / 10000.0, 'f', 4);
}

// The events the student is marked for in the month, in his unit, each at
// its value in 1/10,000 of a real, as they stood when the run billed: the
// events made after the school's own runs (February's, EventosECaixaDaEscola)
// are left out for a run the school made itself.
std::optional<QList<qint64>> eventosMarcados(const Escola& e, const Aluno& a, const QString& mes, bool antesDosDoMes, QString* erro)
{
    QSqlQuery q(db::ibdb());
    // A bound parameter cannot stand for a column name, so the month goes into the text through
    // %1. It must be the two-digit form, as in EVE2MES03.
    q.prepare(QStringLiteral("SELECT E.EVECODEVE, E.EVEVALEVE FROM XOVDEVE2 E2 JOIN XOVDEVE E ON E.EVENUMUNI = E2.EVE2NUMUNI "
                             "AND E.EVECODEVE = E2.EVE2CODEVE WHERE E2.EVE2NUMUNI = ? AND E2.EVE2ANOLET = ? AND "
                             "E2.EVE2NUMMAT = ? AND E2.EVE2MES%1 = 'X'")
                  .arg(mes));
    q.addBindValue(a.unidade);
    q.addBindValue(e.ano);
    q.addBindValue(a.rgm);
    if (!q.exec()) {
        *erro = q.lastError().text();
        return std::nullopt;
    }
    QList<qint64> valores;
    while (q.next()) {
        bool depois = false;
        for (const EventoDoMes& m : e.eventosDoMes)
            depois |= m.unidade == a.unidade && m.codigo.trimmed() == q.value(0).toString().trimmed();
        // An event is dropped only when both hold: the caller wants the state before the later
        // events, and the event's unit and code are among those. With the flag false each marked
        // event counts.
        if (!(antesDosDoMes && depois))
            valores << std::llround(q.value(1).toDouble() * 10000);
    }
    return valores;
}

// Whether the school's own making ran the generator (before February's
// events), not the check.
bool feitoPelaEscola(const Escola& e, const QString& gerador)
{
    // Goes by the generator's name alone, whatever the unit or parcel. It relies on the runs made
    // by rodaOsGeradores going to the caller's list and not into e.execucoes.
    for (const Execucao& x : e.execucoes)
        if (x.gerador == gerador)
            return true;
    return false;
}

}  // namespace

// Whether a transferred student's record of the year names a day he left
// after the month of the parcel: the unit he left bills the months before
// it, so any run may have billed that month (DESIGN-NOTES, "A child who
// changes units").
bool saiuDepoisDoMes(const Escola& e, const Aluno& a, int mes)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT HISTRAN FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMMAT = ?"));
    q.addBindValue(a.unidade);
    q.addBindValue(e.ano);
    q.addBindValue(a.rgm);
    // A failed query and a student with no record both count as not having left later, so the
    // caller goes on with its ordinary rules.
    if (!q.exec() || !q.next())
        return false;
    const QDate saiu = q.value(0).toDate();
    // A date up to 1 January 1950 is taken as no date. Both sides are cut to the first of the
    // month: for parcel 3, leaving on 10 April gives true and leaving on 31 March gives false.
    return saiu.isValid() && saiu > QDate(1950, 1, 1) && QDate(e.ano.toInt(), mes, 1) < QDate(saiu.year(), saiu.month(), 1);
}

Espera espera(const QString& gerador, const Escola& e, const Aluno& a)
{
    const Regra* r = regraDe(gerador);
    if (!r)
        return Espera::Talvez;
    // This must come before the test of the types never billed, which could otherwise answer Nunca
    // for a month the old unit was still entitled to bill.
    if (a.tipo == QLatin1String("T") && saiuDepoisDoMes(e, a, e.forma.parcelas.value(gerador)))
        return Espera::Talvez;
    // An empty type is looked up as a blank, so the rule's lists can place it by holding a space.
    const QChar tipo = a.tipo.isEmpty() ? QLatin1Char(' ') : a.tipo.at(0);
    if (QLatin1String(r->nunca).contains(tipo))
        return Espera::Nunca;
    // A generator that does not apply the percentage would show the undiscounted fee below, so a
    // full discount has to be caught here.
    if (!r->descontaPercentual && descontoIntegral(a.desconto))
        return Espera::Nunca;
    // The dereference holds because the rule was found above, and base is empty only without one.
    const ValorEsperado v = valorComDesconto(*base(gerador, e, a), r->descontaPercentual ? a.desconto : QString());
    if (v.centavos == 0 && !v.empate)
        return Espera::Nunca;
    // Zero cents with a tie may also come out as one cent, so a title is neither required nor
    // forbidden.
    if (v.centavos == 0)
        return Espera::Talvez;
    return QLatin1String(r->cobra).contains(tipo) ? Espera::Cobra : Espera::Talvez;
}

bool seleciona(const QString& gerador, const Aluno& a)
{
    const Regra* r = regraDe(gerador);
    // Unlike espera, an empty type is not matched as a blank here: it is simply not selected.
    return r && !a.tipo.isEmpty() && QLatin1String(r->cobra).contains(a.tipo.at(0));
}

std::optional<ValorEsperado> valorDaParcela(const QString& gerador, const Escola& e, const Aluno& a)
{
    const Regra* r = regraDe(gerador);
    const auto b = base(gerador, e, a);
    if (!r || !b)
        return std::nullopt;
    // The discount is passed on only when the generator applies it. An empty text stands for no
    // discount.
    return valorComDesconto(*b, r->descontaPercentual ? a.desconto : QString());
}

QStringList rodaOsGeradores(const Escola& e, const QString& pasta, QList<Execucao>* feitas)
{
    QStringList falhas;
    for (const Gerador& g : geradores()) {
        bool feito = false;
        // One recorded run of the generator, in any unit, is enough to skip it in all of them.
        for (const Execucao& x : e.execucoes)
            feito |= x.gerador == QLatin1String(g.nome);
        if (feito)
            continue;
        const int parcela = e.forma.parcelas.value(QLatin1String(g.nome));
        for (const QString& unidade : e.unidadesComAlunos()) {
            // Has to be counted before the run. The second count, in the record below, is taken
            // after it, and the pair shows how many titles the run added.
            const int antes = contaTitulos(unidade, e.ano, ui::doisDigitos(parcela));
            const Rodada rodada = g.roda(e, unidade, parcela, e.forma.diaDasGeracoes, pasta);
            if (feitas)
                *feitas << Execucao{QLatin1String(g.nome), unidade, ui::doisDigitos(parcela), parcela, e.forma.diaDasGeracoes, {},
                                    rodada, antes, contaTitulos(unidade, e.ano, ui::doisDigitos(parcela))};
            const QString& falhou = rodada.falha;
            if (!falhou.isEmpty())
                falhas << QStringLiteral("%1 na unidade %2, parcela %3: %4").arg(QLatin1String(g.nome), unidade).arg(parcela).arg(falhou);
        }
    }
    return falhas;
}

QStringList confereCobranca(const Escola& e, const QString& pasta, Aspecto aspecto)
{
    // The titles must exist before they are read. Runs that failed open the list of findings, and
    // the comparison still goes on.
    QStringList achados = rodaOsGeradores(e, pasta);
    for (const Gerador& g : geradores()) {
        const QString nome = QLatin1String(g.nome);
        const int mes = e.forma.parcelas.value(nome);
        const QString parcela = ui::doisDigitos(mes);
        // The family run bills one title per family and unit, at the sum of
        // what each child of the unit is billed (each to its cent).
        QMap<QString, int> porFamiliaEUnidade;
        // One family's sums within one unit. The charged and expected amounts are in different
        // units, so the expected one is multiplied by 100 before they are compared.
        struct Soma {
            qint64 cobrado = 0;   // 1/10,000 of a real
            qint64 esperado = 0;  // cents
            int empates = 0;      // children whose cent may be one more
        };
        QMap<QString, Soma> somaDaFamilia;
        for (const Aluno& a : e.alunos) {
            QString erro;
            const auto lista = titulos(e, a.rgm, parcela, &erro);
            if (!lista) {
                achados << QStringLiteral("%1: os títulos de %2 não foram lidos: %3").arg(nome, a.rgm, erro);
                continue;
            }
            const QString quem = QStringLiteral("%1, parcela %2, RGM %3 (unidade %4, tipo %5%6)")
                                     .arg(nome, parcela, a.rgm, a.unidade, a.tipo,
                                          a.desconto.isEmpty() ? QString() : QStringLiteral(", desconto ") + a.desconto);
            // This aspect ends with its own continue, so the value and due date checks below are
            // not reached from it.
            if (aspecto == Aspecto::UmaVezNaUnidade) {
                for (const Titulo& t : *lista)
                    if (t.unidade != a.unidade)
                        achados << quem + QStringLiteral(": título na unidade ") + t.unidade;
                if (g.porFamilia) {
                    // Adds up over the children who share family and unit, since the family's
                    // single title may stand under any one of them.
                    porFamiliaEUnidade[a.familia + QLatin1Char('|') + a.unidade] += int(lista->size());
                    if (a.tipo == QLatin1String("T") && !lista->isEmpty() && !saiuDepoisDoMes(e, a, mes))
                        achados << quem + QStringLiteral(": transferido e cobrado");
                    continue;
                }
                // Cobra wants exactly one title, Nunca wants none, and Talvez accepts none or one.
                const Espera esperado = espera(nome, e, a);
                if (esperado == Espera::Cobra && lista->size() != 1)
                    achados << quem + QStringLiteral(": %1 títulos, esperado 1").arg(lista->size());
                else if (esperado == Espera::Nunca && !lista->isEmpty())
                    achados << quem + QStringLiteral(": %1 título(s), esperado nenhum").arg(lista->size());
                else if (esperado == Espera::Talvez && lista->size() > 1)
                    achados << quem + QStringLiteral(": %1 títulos").arg(lista->size());
                continue;
            }
            // Parcel 06 of a student with a plan row is the plan's.
            const bool comPlano = mes == 6;
            // Comes before the skip for an empty list because a child without a title of his own
            // still adds his share to what the family's title should hold.
            if (g.porFamilia && aspecto == Aspecto::ValorAoCentavo && !comPlano
                && (a.tipo != QLatin1String("T") || saiuDepoisDoMes(e, a, mes))) {
                Soma& soma = somaDaFamilia[a.familia + QLatin1Char('|') + a.unidade];
                for (const Titulo& t : *lista)
                    if (t.unidade == a.unidade)
                        soma.cobrado += t.unidades;
                const ValorEsperado v = valorComDesconto(*base(nome, e, a), a.desconto);
                soma.esperado += v.centavos;
                soma.empates += v.empate ? 1 : 0;
                // The family's title carries the events its children are
                // marked for in the parcel's month, each at the event's value.
                QString erro;
                // The false keeps the events made after the school's own runs too, unlike the
                // per-student check further down.
                const auto eventos = eventosMarcados(e, a, parcela, false, &erro);
                if (!eventos)
                    achados << quem + QStringLiteral(": os eventos do mês não foram lidos: ") + erro;
                // Turns 1/10,000 into cents, half a cent going up: 12,345 is 123450, and (123450 +
                // 50) / 100 gives 1235.
                for (const qint64 v : eventos.value_or(QList<qint64>{}))
                    soma.esperado += (v + 50) / 100;
            }
            if (g.porFamilia || lista->isEmpty())
                continue;
            if (aspecto == Aspecto::ValorAoCentavo && !comPlano) {
                const auto b = base(nome, e, a);
                if (!b)
                    continue;
                const ValorEsperado v = valorComDesconto(*b, regraDe(nome) && !regraDe(nome)->descontaPercentual ? QString() : a.desconto);
                // The booklet runs add the month's events at their values
                // (a value typed past the cent is kept or rounded: either).
                qint64 eventos = 0, eventosAoCentavo = 0;
                // The rule is known to exist here, because base returned a value.
                if (regraDe(nome)->somaEventosDoMes) {
                    QString erro;
                    const auto marcados = eventosMarcados(e, a, parcela, feitoPelaEscola(e, nome), &erro);
                    if (!marcados)
                        achados << quem + QStringLiteral(": os eventos do mês não foram lidos: ") + erro;
                    for (const qint64 valor : marcados.value_or(QList<qint64>{})) {
                        eventos += valor;
                        // Rounds to the cent but stays in 1/10,000, so it can be added like the
                        // raw value: 123450 becomes 123500.
                        eventosAoCentavo += (valor + 50) / 100 * 100;
                    }
                }
                for (const Titulo& t : *lista) {
                    bool certo = false;
                    // A title passes if it equals the fee plus either events sum. A fee of 15000
                    // cents without events must be stored as 1500000, and with a tie 1500100
                    // passes as well.
                    for (const qint64 somado : {eventos, eventosAoCentavo})
                        certo |= t.unidades == v.centavos * 100 + somado || (v.empate && t.unidades == (v.centavos + 1) * 100 + somado);
                    if (!certo)
                        achados << quem + QStringLiteral(": valor %1, esperado %2,%3%4%5 (mensalidade %6)")
                                              .arg(reais(t.unidades))
                                              .arg(v.centavos / 100)
                                              .arg(v.centavos % 100, 2, 10, QLatin1Char('0'))
                                              .arg(v.empate ? QStringLiteral(" ou um centavo a mais") : QString())
                                              .arg(eventos ? QStringLiteral(" mais os eventos do mês, ") + reais(eventos) : QString())
                                              .arg(*b);
                }
            }
            if (aspecto == Aspecto::Vencimento && !comPlano) {
                // The student's own due day wins when it is above zero; otherwise the day of the
                // runs is used.
                const QDate esperado = vencimento(e.forma.ano, mes, a.dia > 0 ? a.dia : e.forma.diaDasGeracoes);
                for (const Titulo& t : *lista)
                    if (t.vencimento != esperado)
                        achados << quem + QStringLiteral(": vence em %1, esperado %2 (dia %3)")
                                              .arg(t.vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                                                   esperado.toString(QStringLiteral("dd/MM/yyyy")))
                                              .arg(a.dia > 0 ? a.dia : e.forma.diaDasGeracoes);
            }
        }
        for (auto i = somaDaFamilia.cbegin(); i != somaDaFamilia.cend(); ++i) {
            const Soma& soma = i.value();
            // Each tie widens the upper limit by one cent: 30000 cents expected with two ties
            // accepts 3000000 up to 3000200. A family that was billed nothing but owes something
            // falls below the lower limit.
            if (soma.cobrado < soma.esperado * 100 || soma.cobrado > (soma.esperado + soma.empates) * 100)
                achados << QStringLiteral("%1, parcela %2: a família %3 na unidade %4 cobrada em %5, esperado %6%7")
                               .arg(nome, parcela, i.key().section(QLatin1Char('|'), 0, 0), i.key().section(QLatin1Char('|'), 1, 1),
                                    reais(soma.cobrado), reais(soma.esperado * 100))
                               .arg(soma.empates ? QStringLiteral(" (ou até %1 centavo(s) a mais)").arg(soma.empates) : QString());
        }
        for (auto i = porFamiliaEUnidade.cbegin(); i != porFamiliaEUnidade.cend(); ++i)
            if (i.value() > 1)
                achados << QStringLiteral("%1, parcela %2: %3 títulos da família %4 na unidade %5")
                               .arg(nome, parcela)
                               .arg(i.value())
                               .arg(i.key().section(QLatin1Char('|'), 0, 0), i.key().section(QLatin1Char('|'), 1, 1));
    }
    return achados;
}

}  // namespace escolas
