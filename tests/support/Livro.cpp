/*
 * Keeps in memory what enrolments, titles and payments should be, and compares that with the
 * XOVDCAR table. Enrolments set a current row per student, and the row's earlier state is saved
 * before a change so that past years can still be asked about. registraAExecucao checks the titles
 * one run wrote and enters those it finds; confereComOBanco later rereads the entered titles and
 * the payments. Fees are worked out with integer arithmetic and given in cents, while stored
 * amounts are compared in 1/10,000 of a real. Differences are gathered as texts.
 */
#include "support/Livro.h"

#include "db/Banco.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace escolas {

namespace {

__extension__ typedef __int128 Grande;

// A non-negative exact quotient rounded to the nearest whole, a half going up.
qint64 arredonda(Grande numerador, Grande denominador)
{
    // Adding half the denominator before the division does the rounding: 5 over 2 becomes (10 + 2)
    // / 4 = 3.
    return qint64((2 * numerador + denominador) / (2 * denominador));
}

}  // namespace

ValorEsperado valorComDesconto(qint64 centavos, const QString& desconto)
{
    return valorComDescontoEAcrescimos(centavos, desconto, {});
}

namespace {

// The fee after the discount plus the amounts, rounded once to the cent.
ValorEsperado somaUmaVez(qint64 centavos, const QString& desconto, qint64 acrescimo)
{
    // The discount is a percentage with a decimal comma, scaled to an integer: "12,5" gives escala
    // 10, p 125 and cem 1000. On 10001 cents that leaves 8750.875, returned as 8751. An empty text
    // means no discount, and more than 100 % counts as 100 %.
    const QString t = desconto.trimmed();
    const QString inteiro = t.section(QLatin1Char(','), 0, 0);
    const QString decimais = t.section(QLatin1Char(','), 1, 1);
    Grande escala = 1;
    for (int i = 0; i < decimais.size(); ++i)
        escala *= 10;
    Grande p = t.isEmpty() ? 0 : Grande(inteiro.toLongLong()) * escala + (decimais.isEmpty() ? 0 : decimais.toLongLong());
    const Grande cem = 100 * escala;
    if (p > cem)
        p = cem;
    // In 1/100 of a cent over cem: the fee's part and the amounts'.
    const Grande n = Grande(centavos) * (cem - p) * 100 + Grande(acrescimo) * cem;
    const Grande d = cem * 100;
    if (n <= 0)
        return {0, false};
    const qint64 q = qint64(n / d);
    const Grande r = n % d;
    // An exact half keeps the lower cent and raises the flag: 1001 cents at 50 % is 500.5 and
    // returns 500, and the comparisons then accept 500 or 501.
    if (2 * r == d)
        return {q, true};
    return {q + (2 * r > d ? 1 : 0), false};
}

}  // namespace

// The amounts are in 1/100 of a cent and can be summed exactly or each rounded to the cent first.
// Two amounts of 50 on a fee of 1000 cents give 1001 one way and 1002 the other; the lower is
// returned with the flag set, so both are accepted.
ValorEsperado valorComDescontoEAcrescimos(qint64 centavos, const QString& desconto, const QList<qint64>& acrescimos)
{
    qint64 exato = 0, aoCentavo = 0;
    for (const qint64 a : acrescimos) {
        exato += a;
        aoCentavo += (a + 50) / 100 * 100;
    }
    const ValorEsperado a = somaUmaVez(centavos, desconto, exato);
    const ValorEsperado b = somaUmaVez(centavos, desconto, aoCentavo);
    if (a.centavos == b.centavos)
        return {a.centavos, a.empate || b.empate};
    return {std::min(a.centavos, b.centavos), true};
}

// Turns "1.234,5" into 12345000: the dots are dropped and the decimals padded to four digits. More
// than four decimals, a sign, a letter or an empty text give no value, while a missing whole part
// counts as zero, so ",5" is 5000.
std::optional<qint64> decimosDeMilesimoDigitados(const QString& digitado)
{
    QString t = digitado.trimmed();
    t.remove(QLatin1Char('.'));
    const QString inteiro = t.section(QLatin1Char(','), 0, 0);
    QString decimais = t.section(QLatin1Char(','), 1, 1);
    const auto digitos = [](const QString& s) { return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.isDigit(); }); };
    if (t.isEmpty() || decimais.size() > 4 || !digitos(inteiro) || !digitos(decimais))
        return std::nullopt;
    return inteiro.toLongLong() * 10000 + decimais.leftJustified(4, QLatin1Char('0')).toLongLong();
}

bool descontoIntegral(const QString& desconto)
{
    bool ok = false;
    const double p = QString(desconto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && p >= 100;
}

// The day is cut to the month's length: day 31 in February 2023 falls on the 28th. A day of 0
// gives an invalid date.
QDate vencimento(int ano, int mes, int dia)
{
    const QDate primeiro(ano, mes, 1);
    return QDate(ano, mes, std::min(dia, primeiro.daysInMonth()));
}

// Both rates are in 1/10,000 of a point. For 10000 cents, a fine of 20000 (2 %) and a daily rate
// of 330000, paid 10 days late, the fine is 200, the factor 1.033 and the total 10536.6, rounded
// to 10537, which leaves 337 of interest. Without a positive fine rate the value comes back
// unchanged.
Recebimento aReceber(qint64 valor, const QDate& venc, const QDate& pagamento, qint64 multaPercentual, qint64 jurosAoDia)
{
    Recebimento r;
    r.centavos = valor;
    if (multaPercentual <= 0 || valor <= 0)
        return r;
    // The fine: the percentage of the value when paid after the due date.
    const bool atrasado = venc.isValid() && pagamento.isValid() && venc < pagamento;
    const Grande escala = Grande(100) * 10000;  // a percentage in 1/10,000 of a point
    const Grande multa = atrasado ? Grande(valor) * multaPercentual : 0;  // over escala
    const qint64 dias = venc.isValid() && pagamento.isValid() ? std::max<qint64>(0, venc.daysTo(pagamento)) : 0;
    // Value plus fine, then the days' interest on it: the rate times the
    // days times the amount, over 100 and again over 100.
    const Grande base = Grande(valor) * escala + multa;
    const Grande fator = dias > 0 && jurosAoDia > 0 ? Grande(100) * 100 * 10000 + Grande(jurosAoDia) * dias : Grande(100) * 100 * 10000;
    r.multa = arredonda(multa, escala);
    // The total is rounded once, at the very end. The product needs 128 bits, since 100000 cents
    // already reach 10^19 here. The interest is then what remains, so the parts add up to the
    // total.
    r.centavos = arredonda(base * fator, escala * Grande(100) * 100 * 10000);
    r.juros = r.centavos - valor - r.multa;
    return r;
}

// Ten thousand cents 15 days late give 10000 x 1035 / 1000 = 10350. The 2 % stands even with no
// late day, which gives 10200 for that value.
qint64 corrigido(qint64 valor, const QDate& vencimento, const QDate& hoje)
{
    const qint64 dias = vencimento.isValid() && hoje.isValid() ? std::max<qint64>(0, vencimento.daysTo(hoje)) : 0;
    // value x (1000 + 20 + days) / 1000: 100 %, the 2 % fine, 0,1 % a day;
    // the lists print it as a positive amount.
    return arredonda(Grande(std::abs(valor)) * (1000 + 20 + dias), 1000);
}

// Accepts more than four decimals, unlike decimosDeMilesimoDigitados, and rounds to the cent with
// a half going up: "1.234,565" gives 123457.
std::optional<qint64> centavosDigitados(const QString& digitado)
{
    QString t = digitado.trimmed();
    t.remove(QLatin1Char('.'));
    if (t.isEmpty())
        return std::nullopt;
    const QString inteiro = t.section(QLatin1Char(','), 0, 0);
    QString decimais = t.section(QLatin1Char(','), 1, 1);
    bool ok = inteiro.isEmpty() || std::all_of(inteiro.cbegin(), inteiro.cend(), [](QChar c) { return c.isDigit(); });
    ok = ok && std::all_of(decimais.cbegin(), decimais.cend(), [](QChar c) { return c.isDigit(); });
    if (!ok)
        return std::nullopt;
    Grande escala = 1;
    for (int i = 0; i < decimais.size(); ++i)
        escala *= 10;
    const Grande n = (Grande(inteiro.toLongLong()) * escala + (decimais.isEmpty() ? 0 : decimais.toLongLong())) * 100;
    return arredonda(n, escala);
}

// The order of the parts is relied on elsewhere: pagaPeloBanco cuts the unit and year from
// positions 0 and 1, and registraAExecucao the rgm from position 2. The first three parts also
// form the key of an enrolment.
QString chaveDoTitulo(const QString& unidade, const QString& ano, const QString& rgm, const QString& tipo, const QString& parcela,
                      int evento)
{
    return QStringLiteral("%1/%2/%3/%4/%5/%6").arg(unidade, ano, rgm, tipo, parcela).arg(evento);
}

QString TituloDoLivro::chave() const
{
    return chaveDoTitulo(unidade, ano, rgm, tipo, parcela, evento);
}

// Must run before the row changes, since it saves the row as it stands, tagged with the year the
// change is for. A student with no row yet has nothing to save.
void Livro::mudaParaOAno(const QString& aluno, const QString& ano)
{
    const auto d = alunos_.constFind(aluno);
    if (d != alunos_.cend())
        mudancas_[aluno] << std::pair{ano, *d};
}

void Livro::matricula(const MatriculaDoLivro& m)
{
    const QString aluno = m.unidade + QLatin1Char('/') + m.rgm;
    MatriculaDoLivro salva = m;
    // "Dia do Vencimento" left empty keeps the day his row holds.
    if (salva.dia == 0)
        if (const auto antes = alunos_.constFind(aluno); antes != alunos_.cend())
            salva.dia = antes->dia;
    matriculas_.insert(m.unidade + QLatin1Char('/') + m.ano + QLatin1Char('/') + m.rgm, salva);
    mudaParaOAno(aluno, m.ano);
    alunos_.insert(aluno, AlunoDoLivro{salva.tipo, salva.desconto, salva.dia, salva.parcelas});
}

// Acts on the current rows of all units; the enrolments keep their own discount. Saving each row
// first lets descontoDoAno still answer with the old discount for the years before this one.
void Livro::zeraDescontos(const QString& ano)
{
    for (auto a = alunos_.begin(); a != alunos_.end(); ++a) {
        mudaParaOAno(a.key(), ano);
        a->desconto.clear();
        if (a->tipo == QLatin1String("D"))
            a->tipo = QStringLiteral("N");
    }
}

void Livro::matriculaAutomatica(const QString& unidade, const QString& ano, const QStringList& seriesEmOrdem)
{
    const QString proximo = QString::number(ano.toInt() + 1);
    // matriculasDoAno returns a list of its own, so m can be altered and stored without disturbing
    // the loop. With series 1, 2 and 3 in order, a student in 2 moves to 3; one in 3, or in a
    // series not listed, gets no new enrolment.
    for (MatriculaDoLivro m : matriculasDoAno(unidade, ano)) {
        const AlunoDoLivro linha = alunos_.value(unidade + QLatin1Char('/') + m.rgm);
        const qsizetype i = seriesEmOrdem.indexOf(m.serie);
        if (linha.tipo == QLatin1String("T") || linha.tipo == QLatin1String("A") || i < 0 || i + 1 >= seriesEmOrdem.size())
            continue;
        m.ano = proximo;
        m.serie = seriesEmOrdem.at(i + 1);
        // Discount and day come from the current row, not from the year's enrolment, so a change
        // made since then carries over. The row itself stays as it was.
        m.desconto = linha.desconto;
        m.dia = linha.dia;
        m.como = QStringLiteral("matrícula automática");
        m.carne = true;  // the automatic enrolment confirms the next year's record
        matriculas_.insert(unidade + QLatin1Char('/') + proximo + QLatin1Char('/') + m.rgm, m);
    }
}

void Livro::excluiMatricula(const QString& unidade, const QString& ano, const QString& rgm)
{
    matriculas_.remove(unidade + QLatin1Char('/') + ano + QLatin1Char('/') + rgm);
    // His row takes back the type of his latest year left in the unit.
    const MatriculaDoLivro* ultima = nullptr;
    // Years are compared as text, which orders them rightly while they have the same number of
    // digits. The row's discount and day are left alone, and with no year left it keeps its type.
    for (const MatriculaDoLivro& m : std::as_const(matriculas_))
        if (m.unidade == unidade && m.rgm == rgm && (!ultima || m.ano > ultima->ano))
            ultima = &m;
    if (ultima)
        alunos_[unidade + QLatin1Char('/') + rgm].tipo = ultima->tipo;
}

// Removes the enrolments of the year that have no carne mark, no title and no full discount, and
// returns their keys. A title counts for its own rgm and for those in filhos. The student's
// current row is not touched.
QStringList Livro::confirmaMatriculas(const QString& ano)
{
    QSet<QString> cobradas;
    for (const TituloDoLivro& t : std::as_const(titulos_))
        for (const QString& rgm : QStringList{t.rgm} + t.filhos)
            cobradas << t.unidade + QLatin1Char('/') + t.ano + QLatin1Char('/') + rgm;
    QStringList fora;
    for (auto m = matriculas_.cbegin(); m != matriculas_.cend(); ++m) {
        if (m->ano != ano || m->carne || cobradas.contains(m.key()))
            continue;
        const std::optional<QString> desconto = descontoDoAno(m->unidade, m->ano, m->rgm);
        if (!desconto || !descontoIntegral(*desconto))
            fora << m.key();
    }
    // Removal waits until the loop above is over, because removing inside it would invalidate its
    // iterator.
    for (const QString& chave : std::as_const(fora))
        matriculas_.remove(chave);
    return fora;
}

QList<MatriculaDoLivro> Livro::matriculasDoAno(const QString& unidade, const QString& ano) const
{
    QList<MatriculaDoLivro> lista;
    const QString prefixo = unidade + QLatin1Char('/') + ano + QLatin1Char('/');
    for (auto m = matriculas_.lowerBound(prefixo); m != matriculas_.cend() && m.key().startsWith(prefixo); ++m)
        lista << *m;
    // The map orders keys as text, which puts "10" before "9"; the sort goes by number.
    std::sort(lista.begin(), lista.end(), [](const MatriculaDoLivro& a, const MatriculaDoLivro& b) { return a.rgm.toInt() < b.rgm.toInt(); });
    return lista;
}

const AlunoDoLivro* Livro::aluno(const QString& unidade, const QString& rgm) const
{
    const auto a = alunos_.constFind(unidade + QLatin1Char('/') + rgm);
    return a == alunos_.cend() ? nullptr : &*a;
}

void Livro::planeja(const PlanoDoLivro& p)
{
    planos_.insert(QStringList{p.unidade, p.ano, p.rgm, p.parcela}.join(QLatin1Char('/')), p);
}

const PlanoDoLivro* Livro::plano(const QString& unidade, const QString& ano, const QString& rgm, const QString& parcela) const
{
    const auto p = planos_.constFind(QStringList{unidade, ano, rgm, parcela}.join(QLatin1Char('/')));
    return p == planos_.cend() ? nullptr : &*p;
}

bool Livro::temPlano(const QString& unidade, const QString& ano, const QString& rgm) const
{
    // The empty last part ends the prefix with a slash, so rgm 12 does not match the plans of 123.
    const QString prefixo = QStringList{unidade, ano, rgm, QString()}.join(QLatin1Char('/'));
    const auto p = planos_.lowerBound(prefixo);
    return p != planos_.cend() && p.key().startsWith(prefixo);
}

// Gives the first day of the month in the calendar year where the student's plans put it. A plan
// of 2024 due in January 2025 yields 01/01/2025, unless another is due in January 2024, as the
// school year wins; with no plan for the month the school year is used.
QDate Livro::mesDoAluno(const QString& unidade, const QString& ano, const QString& rgm, int mes) const
{
    const int numero = ano.toInt();
    int calendario = 0;
    const QString prefixo = QStringList{unidade, ano, rgm, QString()}.join(QLatin1Char('/'));
    for (auto p = planos_.lowerBound(prefixo); p != planos_.cend() && p.key().startsWith(prefixo); ++p)
        if (p->vencimento.isValid() && p->vencimento.month() == mes && calendario != numero)
            calendario = p->vencimento.year();
    return QDate(calendario ? calendario : numero, mes, 1);
}

void Livro::marcaEvento(const EventoMarcado& m)
{
    eventos_ << m;
}

QList<EventoMarcado> Livro::eventosDoMes(const QString& unidade, const QString& ano, const QString& rgm, int mes) const
{
    QList<EventoMarcado> lista;
    for (const EventoMarcado& m : eventos_)
        if (m.unidade == unidade && m.ano == ano && m.rgm == rgm && m.mes == mes)
            lista << m;
    return lista;
}

// Answers with the row as it was before the first saved change for a later year. If changes were
// saved for 2024 and then 2025, asking for 2024 gives the copy saved for 2025, which includes the
// change for 2024. With no later change the current row holds. Changes must therefore be entered
// in year order.
const AlunoDoLivro* Livro::alunoNoAno(const QString& unidade, const QString& ano, const QString& rgm) const
{
    const QString aluno = unidade + QLatin1Char('/') + rgm;
    const auto m = mudancas_.constFind(aluno);
    if (m != mudancas_.cend())
        for (const auto& [paraOAno, antes] : *m)
            if (paraOAno.toInt() > ano.toInt())
                return &antes;
    const auto d = alunos_.constFind(aluno);
    return d == alunos_.cend() ? nullptr : &*d;
}

// No value means the student has no row; an empty text means a row without a discount.
std::optional<QString> Livro::descontoDoAno(const QString& unidade, const QString& ano, const QString& rgm) const
{
    const AlunoDoLivro* a = alunoNoAno(unidade, ano, rgm);
    if (!a)
        return std::nullopt;
    return a->desconto;
}

const MatriculaDoLivro* Livro::matricula(const QString& unidade, const QString& ano, const QString& rgm) const
{
    const auto i = matriculas_.constFind(unidade + QLatin1Char('/') + ano + QLatin1Char('/') + rgm);
    return i == matriculas_.cend() ? nullptr : &*i;
}

void Livro::cobra(const TituloDoLivro& t)
{
    titulos_.insert(t.chave(), t);
}

void Livro::exclui(const QString& chave)
{
    titulos_.remove(chave);
}

const TituloDoLivro* Livro::titulo(const QString& chave) const
{
    const auto i = titulos_.constFind(chave);
    return i == titulos_.cend() ? nullptr : &*i;
}

// A title with filhos is stored under a single rgm, so the others listed there cannot be found by
// key and need this scan. The event is not compared.
const TituloDoLivro* Livro::naFamilia(const QString& unidade, const QString& ano, const QString& rgm, const QString& tipo,
                                      const QString& parcela) const
{
    for (const TituloDoLivro& t : titulos_)
        if (!t.filhos.isEmpty() && t.unidade == unidade && t.ano == ano && t.tipo == tipo && t.parcela == parcela
            && t.filhos.contains(rgm))
            return &t;
    return nullptr;
}

void Livro::paga(const PagamentoDoLivro& p)
{
    pagamentos_ << p;
}

// The latest payment of the key decides alone: if it no longer stands the answer is null, even
// when an older one was entered before it.
const PagamentoDoLivro* Livro::pagamento(const QString& chave) const
{
    for (auto i = pagamentos_.crbegin(); i != pagamentos_.crend(); ++i)
        if (i->chave == chave)
            return i->vale() ? &*i : nullptr;
    return nullptr;
}

// Marks the latest payment with the day instead of removing it. Returns false when the title was
// never paid or that payment no longer stands.
bool Livro::desfaz(const QString& chave, const QDate& dia)
{
    for (auto i = pagamentos_.rbegin(); i != pagamentos_.rend(); ++i)
        if (i->chave == chave) {
            if (!i->vale())
                return false;
            i->desfeitoEm = dia;
            return true;
        }
    return false;
}

bool Livro::pagaPeloBanco(const QString& chave, const QDate& data, qint64 centavos, const QString& como)
{
    if (pagamento(chave))
        return false;
    // What the bank paid is what the title received.
    paga(PagamentoDoLivro{chave, chave.section(QLatin1Char('/'), 0, 0), chave.section(QLatin1Char('/'), 1, 1), data, centavos, 0, 0,
                          false, como});
    return true;
}

// An empty map means that nothing new was written; no value means that the query failed, with the
// reason in erro. Keys in existiam are left out. A null event code is read as 0, as the ledger's
// keys have it.
std::optional<QMap<QString, GravadoNaTabela>> gravadosNaParcela(const QString& unidade, const QString& ano, const QString& parcela,
                                                                const QString& tipo, const QSet<QString>& existiam, QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT CARNUMMAT, CARVALCAR, CARDATVEN, COALESCE(CARCODEVE, 0) FROM XOVDCAR WHERE CARNUMUNI = ? "
                             "AND CARANOLET = ? AND CARNUMPAR = ? AND CARTIPPAG = ?"));
    for (const QString& v : {unidade, ano, parcela, tipo})
        q.addBindValue(v);
    if (!q.exec()) {
        *erro = q.lastError().text();
        return std::nullopt;
    }
    QMap<QString, GravadoNaTabela> gravados;
    while (q.next())
        if (const QString chave = chaveDoTitulo(unidade, ano, q.value(0).toString().trimmed(), tipo, parcela, q.value(3).toInt());
            !existiam.contains(chave))
            gravados.insert(chave, GravadoNaTabela{std::llround(q.value(1).toDouble() * 10000), q.value(2).toDate()});
    return gravados;
}

void Livro::registraAExecucao(const QList<TituloDoLivro>& esperados, const QString& unidade, const QString& ano,
                              const QString& parcela, const QString& causa, const QString& tipo, const QSet<QString>& existiam)
{
    QString erro;
    const std::optional<QMap<QString, GravadoNaTabela>> lidos = gravadosNaParcela(unidade, ano, parcela, tipo, {}, &erro);
    if (!lidos) {
        achados << causa + QStringLiteral(": os títulos não foram lidos: ") + erro;
        return;
    }
    const QMap<QString, GravadoNaTabela>& gravados = *lidos;
    const auto reais = [](qint64 centavos) {
        return QStringLiteral("%1,%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
    };
    QSet<QString> esperadas;
    for (TituloDoLivro t : esperados) {
        esperadas.insert(t.chave());
        if (existiam.contains(t.chave()))
            continue;
        const auto g = gravados.constFind(t.chave());
        if (g == gravados.cend()) {
            // A title marked talvez may be missing without a finding. A missing title is not
            // entered either way, so later checks do not expect it.
            if (!t.talvez)
                achados << causa + QStringLiteral(": o título %1 de %2 não foi gravado").arg(t.chave(), reais(t.centavos));
            continue;
        }
        t.talvez = false;
        t.causa = causa;
        cobra(t);
        if (g->unidades != t.centavos * 100 && !(t.empate && g->unidades == (t.centavos + 1) * 100))
            achados << causa + QStringLiteral(": o título %1 gravado em %2, o livro cobra %3%4")
                                   .arg(t.chave(), QString::number(double(g->unidades) / 10000.0, 'f', 4), reais(t.centavos),
                                        t.empate ? QStringLiteral(" (ou um centavo a mais)") : QString());
        if (g->vencimento != t.vencimento)
            achados << causa + QStringLiteral(": o título %1 vence em %2, o livro em %3")
                                   .arg(t.chave(), g->vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                                        t.vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    }
    // What remains is a title written but not expected. One entered by an earlier run for the same
    // instalment is known through titulos_ and is not reported.
    for (auto g = gravados.cbegin(); g != gravados.cend(); ++g)
        if (!esperadas.contains(g.key()) && !titulos_.contains(g.key()) && !existiam.contains(g.key()))
        {
            // What the ledger holds of him, to tell which rule left the title out.
            const QString rgm = g.key().section(QLatin1Char('/'), 2, 2);
            const MatriculaDoLivro* m = matricula(unidade, ano, rgm);
            const AlunoDoLivro* a = alunoNoAno(unidade, ano, rgm);
            achados << causa
                           + QStringLiteral(": gravou o título %1 em %4, que o livro não cobra (registro: %2; a linha do ano: %3)")
                                 .arg(g.key(),
                                      m ? QStringLiteral("tipo %1, desconto \"%2\", dia %3, saída %4, série %5, mensalidade %6, como %7")
                                              .arg(m->tipo, m->desconto)
                                              .arg(m->dia)
                                              .arg(m->saida.toString(QStringLiteral("dd/MM/yyyy")), m->serie).arg(m->mensalidade).arg(m->como)
                                        : QStringLiteral("nenhum"),
                                      a ? QStringLiteral("tipo %1, desconto \"%2\", dia %3").arg(a->tipo, a->desconto).arg(a->dia)
                                        : QStringLiteral("nenhuma"),
                                      QString::number(double(g->unidades) / 10000.0, 'f', 4));
        }
}

namespace {

QString quatroCasas(qint64 unidades)
{
    return QString::number(double(unidades) / 10000.0, 'f', 4);
}

// A stored amount, in 1/10,000 of a real, that is the cents given (or one
// more, for a fee halfway between two cents).
bool umDe(qint64 gravado, qint64 centavos, bool empate)
{
    // 500 cents match 50000, and with the tie flag 50100 as well.
    return gravado == centavos * 100 || (empate && gravado == (centavos + 1) * 100);
}

}  // namespace

// Works from the ledger towards the table, so a row the ledger knows nothing of gives no finding
// here; registraAExecucao looks for those. If the payments cannot be read, the findings so far are
// still returned.
QStringList Livro::confereComOBanco() const
{
    QStringList achados;
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT CARVALCAR, CARDATVEN FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? "
                             "AND CARNUMMAT = ? AND CARTIPPAG = ? AND CARNUMPAR = ? AND COALESCE(CARCODEVE, 0) = ?"));
    for (const TituloDoLivro& t : titulos_) {
        for (const QVariant& v : QVariantList{t.unidade, t.ano, t.rgm, t.tipo, t.parcela, t.evento})
            q.addBindValue(v);
        if (!q.exec() || !q.next()) {
            achados << QStringLiteral("o título %1 não foi lido: %2").arg(t.chave(), q.lastError().text());
            continue;
        }
        // The value is taken as a double, which cannot hold most cent values exactly; rounding
        // recovers the whole number where truncation could fall one short.
        const qint64 valor = std::llround(q.value(0).toDouble() * 10000);
        if (!umDe(valor, t.centavos, t.empate) || q.value(1).toDate() != t.vencimento)
            achados << QStringLiteral("o título %1 (%2) guarda %3 com vencimento %4; o livro cobra %5 com vencimento %6")
                           .arg(t.chave(), t.causa, quatroCasas(valor), q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                                quatroCasas(t.centavos * 100), t.vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    }
    QString erro;
    const auto tabela = pagosNaTabela(&erro);
    if (!tabela)
        return achados << QStringLiteral("os títulos não foram lidos: ") + erro;
    return achados << confereOsPagamentos(*tabela);
}

PagoNaTabela pagoNaLinha(const QVariant& data, const QVariant& recebido)
{
    // A missing date or one up to 01/01/1950 counts as unpaid, and the amount beside it is
    // ignored. confereOsPagamentos tells an open title by the invalid date.
    const QDate d = data.toDate();
    if (!d.isValid() || d <= QDate(1950, 1, 1))
        return {};
    return PagoNaTabela{d, std::llround(recebido.toDouble() * 10000)};
}

std::optional<QHash<QString, PagoNaTabela>> pagosNaTabela(QString* erro)
{
    QSqlQuery q(db::ibdb());
    if (!q.exec(QStringLiteral("SELECT CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, COALESCE(CARCODEVE, 0), CARDATPAG, "
                               "CARVALPAG FROM XOVDCAR"))) {
        *erro = q.lastError().text();
        return std::nullopt;
    }
    QHash<QString, PagoNaTabela> tabela;
    // The parts are trimmed because padding from a column would keep a key from matching the
    // ledger's.
    while (q.next())
        tabela.insert(chaveDoTitulo(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                                    q.value(3).toString().trimmed(), q.value(4).toString().trimmed(), q.value(5).toInt()),
                      pagoNaLinha(q.value(6), q.value(7)));
    return tabela;
}

QStringList Livro::confereOsPagamentos(const QHash<QString, PagoNaTabela>& tabela) const
{
    QStringList achados;
    // Every title the ledger bills or paid, by key: its standing payment.
    QMap<QString, const PagamentoDoLivro*> chaves;
    for (auto t = titulos_.cbegin(); t != titulos_.cend(); ++t)
        chaves.insert(t.key(), nullptr);
    // Overwrites the null set above with the standing payment. A payment that was undone leaves
    // null, so its title must be open in the table; a paid title taken out of titulos_ is still
    // checked through this loop.
    for (const PagamentoDoLivro& p : pagamentos_)
        chaves.insert(p.chave, pagamento(p.chave));
    for (auto c = chaves.cbegin(); c != chaves.cend(); ++c) {
        const auto linha = tabela.constFind(c.key());
        const PagamentoDoLivro* p = c.value();
        if (linha == tabela.cend()) {
            // A missing row without a standing payment is passed over here, since confereComOBanco
            // already reports it for the titles in the ledger.
            if (p)
                achados << QStringLiteral("o título %1 pago em %2 (%3) não está na tabela")
                               .arg(c.key(), p->data.toString(QStringLiteral("dd/MM/yyyy")), p->como);
            continue;
        }
        const bool pago = linha->data.isValid();
        if (p && (!pago || linha->data != p->data || !umDe(linha->recebido, p->centavos, p->empate)))
            achados << QStringLiteral("o título %1 pago em %2 (%3) guarda %4 pago em %5; o livro pagou %6")
                           .arg(c.key(), p->data.toString(QStringLiteral("dd/MM/yyyy")), p->como, quatroCasas(linha->recebido),
                                pago ? linha->data.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("(aberto)"),
                                quatroCasas(p->centavos * 100));
        if (!p && pago)
            achados << QStringLiteral("o título %1 guarda um pagamento em %2 que o livro não fez")
                           .arg(c.key(), linha->data.toString(QStringLiteral("dd/MM/yyyy")));
    }
    return achados;
}

}  // namespace escolas
