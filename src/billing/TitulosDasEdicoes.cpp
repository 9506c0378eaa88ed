/*
 * Works out the titles to bill for each edition of the billing rules. sqlDosAlunosDaEdicao builds
 * the query that selects the students, and tituloDoAluno, tituloDoPlano and tituloDoEvento each
 * turn one student's data into a TituloDaEdicao with its value, discount, due date and parcel. The
 * differences between editions sit in switches and conditions on Edicao, so a new edition has to
 * be followed through all of them. Nothing here runs the student query or saves a title: the
 * functions return text and values and keep no state between calls.
 */
#include "billing/TitulosDasEdicoes.h"
#include "billing/RegrasDoTitulo.h"
#include "db/Familias.h"
#include "db/NossoNumero.h"
#include "db/Transferencias.h"
#include "db/Unidades.h"
#include "db/ValoresDoAno.h"
#include "billing/MesesDaMatricula.h"
#include "platform/ui/Formatos.h"

#include <QVariant>

namespace billing {

namespace {

// These three treat an absent amount differently. It is neither above zero nor zero, but ouZero
// turns it into zero, so a condition using zero() asks for a stored 0 and not for a missing value.
bool acimaDeZero(const std::optional<Dinheiro>& v) { return v && v->positivo(); }
bool zero(const std::optional<Dinheiro>& v) { return v && v->unidades() == 0; }
Dinheiro ouZero(const std::optional<Dinheiro>& v) { return v.value_or(Dinheiro{}); }

// Gives no value for empty or non-numeric text, which callers use to tell that nothing was typed;
// a typed 0 is still a value.
std::optional<int> inteiro(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The percentage that an amount is of a value (value above 0).
Dinheiro porcentagemDe(Dinheiro parte, Dinheiro valor)
{
    // The result is a percentage held as a Dinheiro, with 10000 units to the whole. For 50 out of
    // 200 the ratio 0.25 times 100 times 10000 gives 250000 units, that is 25. The product is made
    // in 128 bits because the factor of a million could overflow a smaller integer.
    return Dinheiro::deUnidades(db::divideArredondando(db::Inteiro128(parte.unidades()) * 100 * 10000, valor.unidades()));
}

// Keeps the day, month and year as they were given beside the date that vencimentoNoMes makes of
// them.
void defineVencimento(TituloDaEdicao& t, int dia, int mes, int ano)
{
    t.diaDoVencimento = dia;
    t.mesDoVencimento = mes;
    t.anoDoVencimento = ano;
    t.vencimento = vencimentoNoMes(dia, mes, ano);
}

// The monthly fee with the student's override and percentage discount, as
// the Itaú, Brix and Belmoro editions give it.
void mensalidadeComDesconto(const PedidoDaEdicao& p, const AlunoDaEdicao& a, TituloDaEdicao& t)
{
    // The student's own HISVALOR replaces the class fee when above zero. The discount is kept
    // apart and not taken off the value: 450 with 10 percent gives valor 450 and desconto 45.
    t.valor = acimaDeZero(a.HISVALOR) ? *a.HISVALOR : ouZero(a.CLAVALIND);
    if (!p.semDescontos && t.valor.positivo() && acimaDeZero(a.ALUPERDES))
        t.desconto = t.valor.descontoDe(*a.ALUPERDES);
}

// The Itaú and Belmoro discount percentage.
PercentualDoTitulo percentualComOpcao(const PedidoDaEdicao& p, const AlunoDaEdicao& a)
{
    // The request to bill without discounts wins over the student's percentage. With neither, the
    // default action is returned.
    if (p.semDescontos)
        return {PercentualDoTitulo::Acao::Esvaziar, {}};
    if (acimaDeZero(a.ALUPERDES))
        return {PercentualDoTitulo::Acao::Gravar, *a.ALUPERDES};
    return {};
}

// Fills value, discount and percentage for this edition. The parameter dia is changed in place
// when a "P" title has a due day of the student's own, so the call must come before the due date
// is set.
void bancoDoBrasil(const PedidoDaEdicao& p, const AlunoDaEdicao& a, TituloDaEdicao& t, int& dia)
{
    // The discount of a "D" enrolment; a "T" one was saved over the type he
    // studied under, and bills the months before he left with the discount
    // he had.
    const bool d = a.HISTIPMAT == QLatin1String("D") || a.HISTIPMAT == QLatin1String("T");
    if (p.tipo == QLatin1String("P")) {
        const Dinheiro mensalidade = ouZero(a.CLAVALIND);
        t.valor = mensalidade;
        const bool semSerie = a.ALUNUM9S == QLatin1String("S") && p.ano == QLatin1String("2007");
        // The discount by grade lowers the value itself and needs both student discounts stored as
        // 0. ALUNUM9S "S" switches it off for the year 2007.
        if (t.valor.positivo() && acimaDeZero(a.CLADESESER) && zero(a.ALUVALDES) && zero(a.ALUPERDES) && !semSerie)
            t.valor = t.valor.comDesconto(*a.CLADESESER);
        if (acimaDeZero(a.ALUVALDES) && d) {
            t.valor = mensalidade;
            t.desconto = *a.ALUVALDES;
        }
        // Comes after the discount by amount on purpose of order: when a student has both, the
        // percentage overwrites it. With a fee of 500, an amount of 30 and 10 percent, desconto
        // ends as 50.
        if (acimaDeZero(a.ALUPERDES) && d) {
            t.valor = mensalidade;
            t.desconto = mensalidade.descontoDe(*a.ALUPERDES);
        }
        if (a.ALUDATVEN > 0)
            dia = a.ALUDATVEN;
    } else if (p.tipo == QLatin1String("M")) {
        t.valor = ouZero(a.CLAMAT);
    } else if (p.tipo == QLatin1String("R")) {
        t.valor = ouZero(a.CLAVALRES);
    } else {  // N
        t.valor = ouZero(a.CLAMAT);
    }
    // A discount by amount is recorded as its share of the value, which is why the value must be
    // above zero before the division. The student's own percentage, tested next, replaces it.
    if (acimaDeZero(a.ALUVALDES) && t.valor.positivo())
        t.percentual = {PercentualDoTitulo::Acao::Gravar, porcentagemDe(*a.ALUVALDES, t.valor)};
    if (acimaDeZero(a.ALUPERDES) && d)
        t.percentual = {PercentualDoTitulo::Acao::Gravar, *a.ALUPERDES};
}

}  // namespace

QStringList tiposDaEdicao(Edicao edicao)
{
    switch (edicao) {
    case Edicao::BancoDoBrasil: return {"P", "M", "R", "N"};
    case Edicao::Itau: return {"P", "M", "R", "A"};
    case Edicao::Brix: return {"P", "M", "R", "E"};
    case Edicao::Quelm: return {"P", "M", "E"};
    case Edicao::Belmoro: return {"P", "M", "R", "A"};
    }
    return {};
}

// Narrower than tiposDaEdicao: "N", "A" and the "E" of Brix are left out, while Quelm keeps its
// whole list.
QStringList tiposAceitosNaSaidaDoDia(Edicao edicao)
{
    if (edicao == Edicao::Quelm)
        return {"P", "M", "E"};
    return {"P", "M", "R"};
}

// The placeholders written here stand in the order unit, school year and, when an RGM is given,
// enrolment number. The caller has to bind them in that order and leave out the third when rgm is
// empty.
QString sqlDosAlunosDaEdicao(const PedidoDaEdicao& p)
{
    QString sql = QStringLiteral(
        "SELECT HISNUMUNI, HISNUMMAT, HISTIPMAT, HISVALOR, HISVALORM, ALUNUMMAT, ALUNOMALU, ") + db::diaDeVencimentoDoAno()
        + QStringLiteral(", ") + db::descontoEmValorDoAno() + QStringLiteral(", ") + db::descontoDoAno()
        + QStringLiteral(", ALUNUM9S, ALUNUMCOD, CLADESSER, CLAVALIND, CLAMAT, CLAVALMAT, CLAVALRES, CLADESESER, CLACODIND, ")
        + colunasDaMatriculaDoAno()
        + QStringLiteral(" FROM XOVDHIS, XOVDALU, XOVDCLA WHERE HISNUMUNI = ? AND HISANOLET = ?");
    if (!p.rgm.isEmpty())
        sql += QStringLiteral(" AND HISNUMMAT = ?");
    sql += QStringLiteral(" AND ") + db::matriculaDoAluno() + QStringLiteral(" AND ") + db::temFamilia()
           + QStringLiteral(" AND ") + db::classeDaMatricula();
    // The transferred are read too: a "T" enrolment bills the months before
    // he left (MesesDaMatricula decides each title).
    const QString col = db::tipoDaMatricula();
    if (p.edicao == Edicao::Brix)
        sql += QStringLiteral(" AND %1 <> 'A'").arg(col);
    if (p.tipo == QLatin1String("M")) {
        if (p.edicao == Edicao::Quelm || p.edicao == Edicao::Belmoro)
            sql += QStringLiteral(" AND HISCOBMAT = 'S'");
        // Children of teachers, scholarship holders and school-insurance
        // students are never charged the enrolment in the Banco do Brasil
        // editions (full scholarship and "Gerar Carnê ?" do not matter here).
        if (p.edicao == Edicao::BancoDoBrasil)
            sql += QStringLiteral(" AND %1 <> 'F' AND %1 <> 'B' AND %1 <> 'S'").arg(col);
    } else {
        // Titles other than "M" also leave out students with a discount of 100 percent or more and
        // those without HIS_CARNE set to "S". COALESCE keeps the students who have no discount
        // stored, since comparing a null would drop them.
        sql += QStringLiteral(" AND %1 <> 'F' AND %1 <> 'B' AND %1 <> 'S' AND COALESCE(%2, 0) < 100 AND HIS_CARNE = 'S'")
                   .arg(col, db::descontoDoAno());
    }
    sql += p.edicao == Edicao::Quelm ? QStringLiteral(" ORDER BY HISNUMMAT")
                                     : QStringLiteral(" ORDER BY HISNUMSER, HISTIPTUR, HISNUMCHA, CLANUMSEQ");
    return sql;
}

// Has three outcomes: an empty series for an edition without a bank, the series of the bank's
// agreement, or no value when the agreement could not be obtained. Callers must not take the first
// for the last.
std::optional<db::SerieDoConvenio> serieDaEdicao(Edicao edicao, QString* erro)
{
    const QString banco = bancoDaEdicao(edicao);
    if (banco.isEmpty())
        return db::SerieDoConvenio{};
    const std::optional<db::Convenio> convenio = db::convenioDoBanco(banco, erro);
    if (!convenio)
        return std::nullopt;
    return db::serieDoConvenio(*convenio);
}

// An empty text means that the edition has no bank number of its own; serieDaEdicao relies on this
// to skip the agreement.
QString bancoDaEdicao(Edicao edicao)
{
    switch (edicao) {
    case Edicao::BancoDoBrasil: return QStringLiteral("001");
    case Edicao::Itau: return QStringLiteral("341");
    case Edicao::Brix:
    case Edicao::Quelm:
    case Edicao::Belmoro: break;
    }
    return {};
}

// Keeps a null apart from a stored zero, a difference the discount rules above depend on. Text
// that is not a number also gives no value.
std::optional<Dinheiro> dinheiroOuVazio(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<Dinheiro>(Dinheiro::deReais(d)) : std::nullopt;
}

// The order of the tests decides. An "M" title of Banco do Brasil is 99 whatever was typed; next
// comes a typed number; an "N" title without one gets 98; the rest fall back to the month, so
// February gives 02.
QString parcelaDoTitulo(const PedidoDaEdicao& p)
{
    const bool bb = p.edicao == Edicao::BancoDoBrasil;
    if (bb && p.tipo == QLatin1String("M"))
        return QStringLiteral("99");
    if (const auto n = inteiro(p.parcela))
        return ui::doisDigitos(*n);
    if (bb && p.tipo == QLatin1String("N"))
        return QStringLiteral("98");
    return ui::doisDigitos(p.mes);
}

// Tells whether reservations already paid come off an "R" title. tituloDoAluno uses the amount in
// reservasPagas only when this holds, and the test on CLAVALIND makes it valid to read that value
// there.
bool deduzReservas(const PedidoDaEdicao& p, const AlunoDaEdicao& a)
{
    return (p.edicao == Edicao::Itau || p.edicao == Edicao::Belmoro) && p.descontarReservasPagas
        && p.tipo == QLatin1String("R") && acimaDeZero(a.CLAVALIND);
}

TituloDaEdicao tituloDoAluno(const PedidoDaEdicao& p, const AlunoDaEdicao& a, int numero, Dinheiro reservasPagas)
{
    TituloDaEdicao t;
    t.unidade = a.HISNUMUNI;
    t.ano = p.ano;
    t.rgm = a.ALUNUMMAT;
    t.tipo = p.tipo;
    t.parcela = parcelaDoTitulo(p);
    t.CARCODIND = a.CLACODIND;
    const bool mensal = p.tipo == QLatin1String("P") || p.tipo == QLatin1String("A");
    int dia = p.dia;
    // The year found for the student's month has priority, and the year of the request serves when
    // there is none. It can still be replaced further down.
    int ano = a.anoDoMes > 0 ? a.anoDoMes : p.ano.toInt();
    switch (p.edicao) {
    case Edicao::BancoDoBrasil:
        bancoDoBrasil(p, a, t, dia);
        break;
    case Edicao::Itau:
    case Edicao::Belmoro: {
        const bool itau = p.edicao == Edicao::Itau;
        if (mensal)
            mensalidadeComDesconto(p, a, t);
        else if (p.tipo == QLatin1String("M"))
            t.valor = ouZero(a.CLAVALMAT);
        else  // R
            t.valor = itau ? ouZero(a.CLAVALIND) : ouZero(a.CLAVALRES);
        if (deduzReservas(p, a)) {
            // The deduction starts from CLAVALIND in both editions, replacing the value set above,
            // which for Belmoro was CLAVALRES. A fee of 500 with 200 already paid leaves 300.
            t.valor = *a.CLAVALIND - reservasPagas;
            t.desconto = {};
        }
        t.percentual = percentualComOpcao(p, a);
        break;
    }
    case Edicao::Brix:
        if (p.tipo == QLatin1String("M")) {
            t.valor = acimaDeZero(a.HISVALORM) ? *a.HISVALORM : ouZero(a.CLAMAT);
        } else if (p.tipo == QLatin1String("R")) {
            t.valor = ouZero(a.CLAVALRES);
        } else {
            mensalidadeComDesconto(p, a, t);
        }
        t.percentual = acimaDeZero(a.ALUPERDES) ? PercentualDoTitulo{PercentualDoTitulo::Acao::Gravar, *a.ALUPERDES}
                                                : PercentualDoTitulo{PercentualDoTitulo::Acao::Esvaziar, {}};
        t.familia = a.ALUNUMCOD;
        t.mantemExistente = true;
        break;
    case Edicao::Quelm:
        t.valor = p.tipo == QLatin1String("M") ? ouZero(a.CLAVALMAT)
                                                : (acimaDeZero(a.HISVALOR) ? *a.HISVALOR : ouZero(a.CLAVALIND));
        break;
    }
    // The student's own due day replaces the typed one on monthly titles. Banco do Brasil is left
    // out because bancoDoBrasil has already made this choice.
    if (p.edicao != Edicao::BancoDoBrasil && mensal && a.ALUDATVEN > 0)
        dia = a.ALUDATVEN;
    // Copied after the switch, so it holds the final value, with paid reservations already taken
    // off.
    t.valorReserva = t.valor;
    // A reservation for school year 2008 falls due in 2007. Enrolment titles follow the same rule
    // in Itaú and Belmoro when the request asks for it.
    if (p.tipo == QLatin1String("R")
        || (p.tipo == QLatin1String("M") && p.vencimentoNoAnoAnterior
            && (p.edicao == Edicao::Itau || p.edicao == Edicao::Belmoro)))
        ano = p.ano.toInt() - 1;  // billed in the calendar year before the school year
    defineVencimento(t, dia, p.mes, ano);
    // Quelm numbers stop at 9999 and a higher one leaves the sequence unset. Brix titles get no
    // sequence here, and the other editions take any number.
    if (p.edicao == Edicao::Quelm) {
        if (numero <= 9999)
            t.sequencia = QString::number(numero);
    } else if (p.edicao != Edicao::Brix) {
        t.sequencia = QString::number(numero);
    }
    return t;
}

// Builds an event title from a line of the plan, whose parcel and due date are used in place of
// the typed ones. noMesDigitado is turned off for that reason.
TituloDaEdicao tituloDoPlano(const PedidoDaEdicao& p, const AlunoDaEdicao& a, const LinhaDeEventoDoPlano& linha)
{
    TituloDaEdicao t;
    t.unidade = a.HISNUMUNI;
    t.ano = p.ano;
    t.rgm = a.ALUNUMMAT;
    t.tipo = QStringLiteral("E");
    t.parcela = linha.PLANNUMPAR;
    t.codigoDoEvento = linha.PLANCODEVE;
    t.vencimento = linha.PLANDATVEN;
    t.noMesDigitado = false;
    t.diaDoVencimento = linha.PLANDATVEN.day();
    t.mesDoVencimento = linha.PLANDATVEN.month();
    t.anoDoVencimento = linha.PLANDATVEN.year();
    t.valor = ouZero(linha.PLANVALCAR);
    // A planned amount that is missing or zero gives way to the price of the event. This must be
    // settled before the discount, which is worked out on the final value: 10 percent of 200 gives
    // 20.
    if (t.valor.unidades() == 0)
        t.valor = linha.EVEVALEVE;
    t.desconto = t.valor.descontoDe(ouZero(linha.PLANPERDES));
    t.percentual = {PercentualDoTitulo::Acao::Gravar, t.desconto};  // the amount, as the edition keeps it
    t.CARCODIND = QStringLiteral("R$");
    return t;
}

// Reads the typed parcel as a month. Empty text, words and numbers outside 1 to 12 give 0, so 13
// is not a month here.
int mesDosEventos(const PedidoDaEdicao& p)
{
    const auto n = inteiro(p.parcela);
    return n && *n >= 1 && *n <= 12 ? *n : 0;
}

// Builds an event title from the typed day, month and parcel. The parcel is trimmed but not
// padded, and the student's own due day is not looked at.
TituloDaEdicao tituloDoEvento(const PedidoDaEdicao& p, const AlunoDaEdicao& a, int codigoDoEvento, Dinheiro EVEVALEVE,
                              int numeroCorrente)
{
    TituloDaEdicao t;
    t.unidade = a.HISNUMUNI;
    t.ano = p.ano;
    t.rgm = a.ALUNUMMAT;
    t.tipo = QStringLiteral("E");
    t.parcela = p.parcela.trimmed();
    t.codigoDoEvento = codigoDoEvento;
    defineVencimento(t, p.dia, p.mes, a.anoDoMes > 0 ? a.anoDoMes : p.ano.toInt());
    t.valor = EVEVALEVE;
    t.valorReserva = Dinheiro{};
    t.CARCODIND = a.CLACODIND;
    // Padded to four digits, unlike the sequence in tituloDoAluno: 37 becomes 0037. A number above
    // 9999 does not fit and leaves the sequence unset.
    if (numeroCorrente <= 9999)
        t.sequencia = QString::number(numeroCorrente).rightJustified(4, QLatin1Char('0'));
    return t;
}

}  // namespace billing
