/*
 * Works out in memory the titles that billing outside the monthly fee should produce.
 * parcelasDoPlano needs only its arguments, titulosDoEventoDoMes reads the seeded school, and
 * titulosDoGeradorDeEventos reads enrolments already in the ledger. These three return lists and
 * leave the ledger as it was, so entering the titles is up to the caller; excluiOsDeixados alone
 * changes it. Amounts are whole cents throughout, and the flags empate and talvez mark what cannot
 * be settled here: which parcel takes a spare cent, and whether a title is written at all.
 */
#include "support/LivroDosEventos.h"

#include "support/EscolaSemeada.h"

#include <QStringList>

namespace escolas {

QList<TituloDoLivro> parcelasDoPlano(const QString& unidade, const QString& ano, const QString& rgm, const QString& tipo,
                                     qint64 centavos, int parcelas, int dia, int mes)
{
    QList<TituloDoLivro> lista;
    if (parcelas <= 0 || centavos <= 0)
        return lista;
    const qint64 quociente = centavos / parcelas, resto = centavos % parcelas;
    // A plan cut off at December keeps the share of the full count: 3 parcels from month 11 give
    // two titles, each of a third of the total.
    for (int i = 1; i <= parcelas && mes + i - 1 <= 12; ++i) {
        TituloDoLivro t;
        t.unidade = unidade;
        t.ano = ano;
        t.rgm = rgm;
        t.tipo = tipo;
        // The second parcel is "92" for type "F" and "02" for other types.
        t.parcela = QStringLiteral("%1").arg(tipo == QLatin1String("F") ? 90 + i : i, 2, 10, QLatin1Char('0'));
        // QDate does not move a missing day to the month's end, so dia has to exist in each month
        // the plan reaches.
        t.vencimento = QDate(ano.toInt(), mes + i - 1, dia);
        // Within a cent of the total over the count: the parcels together
        // make the total (the proposal spreads what the division leaves).
        t.centavos = quociente;
        // 1000 cents in 3 parcels give 333 with 1 left over, so each parcel is marked as possibly
        // a cent higher; 900 in 3 divide evenly and none is.
        t.empate = resto != 0;
        t.causa = QStringLiteral("plano \"%1\" do RGM %2 na unidade %3").arg(tipo, rgm, unidade);
        lista << t;
    }
    return lista;
}

QList<TituloDoLivro> titulosDoEventoDoMes(const Escola& e, const EventoDoMes& m, bool gerou)
{
    QList<TituloDoLivro> lista;
    // The catalogue keeps the cent the value box shows.
    const qint64 centavos = centavosDigitados(m.valorDigitado).value_or(0);
    const int diaDigitado = m.dia.toInt();
    for (const Aluno& a : e.daUnidade(m.unidade)) {
        const bool daTurma = a.serie == m.serie && a.turma == m.turma;
        TituloDoLivro t;
        t.unidade = m.unidade;
        t.ano = e.ano;
        t.rgm = a.rgm;
        t.tipo = QStringLiteral("E");
        t.parcela = QStringLiteral("%1").arg(m.inicio.month(), 2, 10, QLatin1Char('0'));
        t.evento = m.codigo.toInt();
        t.centavos = centavos;
        // The generator's case comes first because its run replaces the class title: a student of
        // the class gets one title, not two. With gerou set, the next branch is left with the
        // students of the class saved "A", whom the generator passes over.
        if (gerou && a.tipo != QLatin1String("A")) {
            t.parcela = QStringLiteral("02");
            t.vencimento = vencimento(e.forma.ano, 2, a.dia > 0 ? a.dia : diaDigitado);
            t.causa = QStringLiteral("geração do evento %1 de fevereiro").arg(m.codigo);
        } else if (daTurma && a.tipo != QLatin1String("T")) {
            t.vencimento = m.inicio;
            t.causa = QStringLiteral("evento %1 da turma %2%3").arg(m.codigo, m.serie, m.turma);
        } else {
            continue;
        }
        lista << t;
    }
    return lista;
}

QList<TituloDoLivro> titulosDoGeradorDeEventos(const Livro& livro, const QString& unidade, const QString& ano, int evento,
                                               const QString& valor, int mes, int dia)
{
    QList<TituloDoLivro> lista;
    const qint64 centavos = centavosDigitados(valor).value_or(0);
    for (const MatriculaDoLivro& m : livro.matriculasDoAno(unidade, ano)) {
        const AlunoDoLivro* linha = livro.alunoNoAno(unidade, ano, m.rgm);
        // The row has to be found before going on, as its due day is read further down.
        if (m.tipo == QLatin1String("A") || !linha)
            continue;
        const QDate doMes = livro.mesDoAluno(unidade, ano, m.rgm, mes);
        // The sum relies on doMes being the first of a month: 1 March gives 31 March, so a child
        // who came in on the 31st is billed and one of 1 April is not.
        if (m.entrada.isValid() && m.entrada > doMes.addMonths(1).addDays(-1))
            continue;
        bool talvez = false;
        if (m.saida.isValid()) {
            // Cut to the first of the month so that it compares with doMes: for one who left on 15
            // May, April is billed, May is marked talvez and June is skipped.
            const QDate saiu(m.saida.year(), m.saida.month(), 1);
            if (doMes > saiu)
                continue;
            talvez = doMes == saiu;
        } else if (m.tipo == QLatin1String("T")) {
            continue;
        }
        TituloDoLivro t;
        t.unidade = unidade;
        t.ano = ano;
        t.rgm = m.rgm;
        t.tipo = QStringLiteral("E");
        t.parcela = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
        t.evento = evento;
        t.vencimento = vencimento(doMes.year(), mes, linha->dia > 0 ? linha->dia : dia);
        t.centavos = centavos;
        t.talvez = talvez;
        t.causa = QStringLiteral("geração do evento %1 da parcela %2").arg(evento).arg(t.parcela);
        lista << t;
    }
    return lista;
}

void excluiOsDeixados(Livro& livro, const QString& unidade, const QString& ano, const QString& rgm, const QDate& desde)
{
    // Counting from the first of the month takes in titles due before the move itself: a move on
    // 20 May also removes the one due on 10 May.
    const QDate mes(desde.year(), desde.month(), 1);
    // Keys are gathered first and deleted afterwards, so nothing is removed while the titles are
    // being walked.
    QStringList chaves;
    for (const TituloDoLivro& t : livro.titulos())
        if (t.unidade == unidade && t.ano == ano && t.rgm == rgm && t.tipo == QLatin1String("E") && t.vencimento >= mes
            && !livro.pagamento(t.chave()))
            chaves << t.chave();
    for (const QString& c : std::as_const(chaves))
        livro.exclui(c);
}

}  // namespace escolas
