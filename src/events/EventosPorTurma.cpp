/*
 * Loads, saves and deletes one event's charges for a class, keeping two tables in step: XOVDEVE2
 * holds a row per student with twelve month marks, XOVDCAR the type "E" title of the event's start
 * month. Loading picks the students billed in that month and lays their saved marks over them; the
 * resulting lines are what saving and deleting work on. Saving reserves sequence numbers first,
 * then writes each row and its title, and deleting skips students with a paid title. Both make
 * their changes inside a unit of work and set ok only after its commit.
 */
#include "events/EventosPorTurma.h"
#include "app/CaixaDeSeries.h"

#include "billing/MesesDaMatricula.h"
#include "billing/RegrasDoTitulo.h"
#include "events/Execucao.h"
#include "events/GeracaoDeEventos.h"
#include "db/UnidadeDeTrabalho.h"

#include <QVariant>
#include <algorithm>

namespace eventos {

namespace {

// Paid titles carry a payment date after the placeholder dates of the
// unpaid ones.
const char* const kNaoPago = "(CARDATPAG IS NULL OR CARDATPAG <= '1950-12-31')";

// Two digits with a leading zero, as month column names and parcel numbers need: 3 gives "03", 11
// gives "11".
QString mes(int m) { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); }

// False means either "no row" or "query failed", so the caller must look at ok before taking it as
// a missing row.
bool existeLinha(const LinhaDaTurma& l, const Evento& e, bool* ok, QString* erro)
{
    const db::Resultado r = executa(QStringLiteral("SELECT COUNT(*) FROM XOVDEVE2 WHERE EVE2NUMUNI = ? AND EVE2ANOLET = ? "
                                                   "AND EVE2CODEVE = ? AND EVE2NUMMAT = ?"),
                                    {l.unidade, l.ano, e.codigo, l.rgm}, ok, erro);
    return *ok && r.valor().toInt() > 0;
}

// Inserts or updates the student's single row, found by unit, year, event code and RGM. The marks
// of all twelve months are written as they stand in the line, blanks included, so clearing a mark
// is stored too.
bool gravaLinha(const LinhaDaTurma& l, const Evento& e, QString* erro)
{
    bool ok = false;
    const bool existe = existeLinha(l, e, &ok, erro);
    if (!ok)
        return false;
    QVariantList valores;
    QString sql;
    if (!existe) {
        QString colunas = QStringLiteral("EVE2NUMUNI, EVE2ANOLET, EVE2CODEVE, EVE2NUMMAT, EVE2MATRI, EVE2RESER");
        QString marcas = QStringLiteral("?, ?, ?, ?, ?, ?");
        // Values are bound by position, so they follow the order of the column list: six for the
        // key and notes, then three per month, 42 in all.
        valores << l.unidade << l.ano << e.codigo << l.rgm << l.matricula << l.reserva;
        for (int m = 1; m <= 12; ++m) {
            // The month is two digits in the first two columns but plain in the third: March gives
            // EVE2MES03, EVE2VALEVE03 and EVE2MULTA3.
            colunas += QStringLiteral(", EVE2MES%1, EVE2VALEVE%1, EVE2MULTA%2").arg(mes(m)).arg(m);
            marcas += QStringLiteral(", ?, ?, ?");
            valores << l.meses[m - 1] << e.valor.reais() << e.percentual.reais();
        }
        sql = QStringLiteral("INSERT INTO XOVDEVE2 (") + colunas + QStringLiteral(") VALUES (") + marcas
              + QStringLiteral(")");
    } else {
        sql = QStringLiteral("UPDATE XOVDEVE2 SET EVE2MATRI = ?, EVE2RESER = ?");
        valores << l.matricula << l.reserva;
        for (int m = 1; m <= 12; ++m) {
            // A parcel already paid keeps what the counter wrote into it.
            sql += QStringLiteral(", EVE2MES%1 = ?, EVE2VALEVE%1 = CASE WHEN EVE2DTAPGTO%2 IS NULL THEN ? ELSE "
                                  "EVE2VALEVE%1 END, EVE2MULTA%2 = CASE WHEN EVE2DTAPGTO%2 IS NULL THEN ? ELSE "
                                  "EVE2MULTA%2 END")
                       .arg(mes(m))
                       .arg(m);
            // All three values are bound for every month, even where the CASE keeps the stored
            // one; leaving one out would shift every later placeholder.
            valores << l.meses[m - 1] << e.valor.reais() << e.percentual.reais();
        }
        sql += QStringLiteral(" WHERE EVE2NUMUNI = ? AND EVE2ANOLET = ? AND EVE2CODEVE = ? AND EVE2NUMMAT = ?");
        valores << l.unidade << l.ano << e.codigo << l.rgm;
    }
    executa(sql, valores, &ok, erro);
    return ok;
}

// Creates the student's title of the event, numbered numero, when it is
// not there yet. False only on a failed statement.
bool geraTitulo(const LinhaDaTurma& l, const Evento& e, int numero, int* criados, QString* erro)
{
    bool ok = false;
    // The parcel is the event's start month, whichever months are marked: a start on 10 April
    // gives "04".
    const QString parcela = mes(e.dataInicial.month());
    // Titles hold the event code as a number and XOVDEVE2 takes it as text, so "07" is matched as
    // 7 here.
    const int codigo = e.codigo.toInt();
    const db::Resultado existe = executa(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND "
                                              "CARNUMMAT = ? AND CARTIPPAG = 'E' AND CARNUMPAR = ? AND CARCODEVE = ?"),
                               {l.unidade, l.ano, l.rgm, parcela, codigo}, &ok, erro);
    if (!ok)
        return false;
    // An existing title is left untouched, whatever its value or payment state, and is not counted
    // as created. This lets the same class be saved repeatedly without duplicating titles.
    if (existe.valor().toInt() > 0)
        return true;
    // Open for the event's value, as every generator leaves an open title:
    // the counter and the summaries read the amount due from CARVALPAG.
    executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODIND, "
                           "CARNUMSEQ, CARDATVEN, CARVALCAR, CARVALPAG, CARVALURV, CARCODEVE) "
                           "VALUES (?, ?, ?, 'E', ?, 'R$', ?, ?, ?, ?, ?, ?)"),
            {l.unidade, l.ano, l.rgm, parcela, billing::numeroDaSequencia(numero), e.dataInicial, e.valor.reais(),
             e.valor.reais(), e.percentual.reais(), codigo},
            &ok, erro);
    if (ok)
        ++*criados;
    return ok;
}

// The year's sequence numbers of the students with a marked month, one each
// (a student whose title exists takes one too), taken in a short
// transaction of their own so the counter row is not held for the whole
// save; the first of them. 0 when the year has no parameters: no number,
// no title. nullopt with the reason when they could not be taken.
std::optional<int> tomaNumerosDaTurma(const QList<LinhaDaTurma>& linhas, int marcados, QString* erro)
{
    // This also protects the first() calls below, since a count above zero means the list is not
    // empty. Unit and year come from the first line alone, so the lines must all belong to the
    // same unit and year.
    if (marcados == 0)
        return 0;
    const QString& unidade = linhas.first().unidade;
    const QString& ano = linhas.first().ano;
    const std::optional<QString> atual = nossoNumeroDoAno(unidade, ano, erro);
    if (!atual)
        return std::nullopt;
    if (atual->isEmpty())
        return 0;
    return billing::tomaNumerosDaSequencia(unidade, ano, marcados, erro);
}

}  // namespace

// Blanks around the mark and its case are ignored, so " x " counts; any other text does not.
bool LinhaDaTurma::temMesMarcado() const
{
    for (const QString& m : meses)
        if (m.trimmed().toUpper() == QLatin1String("X"))
            return true;
    return false;
}

QStringList seriesDaUnidade(const QString& unidade)
{
    return seriesParaJanela(unidade);
}

// Works in two passes: first the students billed in the start month, then one query each for their
// saved row. An empty list is a valid answer, while nullopt means a failed read, and the caller
// must not treat the two alike.
std::optional<QList<LinhaDaTurma>> carregaTurma(const QString& unidade, const QString& ano, const QString& serie,
                                                const QString& turma, const Evento& evento, bool todos, QString* erro)
{
    QList<LinhaDaTurma> linhas;
    if (serie.trimmed().isEmpty() || turma.trimmed().isEmpty() || !evento.dataInicial.isValid())
        return linhas;
    bool ok = false;
    // The class of the event's month: a transferred record is in it for
    // the months before he left, a newcomer from the month he came in.
    const db::Resultado alunos = executa(QStringLiteral("SELECT HISNUMUNI, HISANOLET, HISNUMSER, HISTIPTUR, HISNUMMAT, HISNUMCHA, "
                                                        "ALUNOMALU, ")
                                             + billing::colunasDaMatriculaDoAno()
                                             + QStringLiteral(" FROM XOVDALU, XOVDHIS WHERE ALUNUMUNI = HISNUMUNI AND "
                                                              "ALUNUMMAT = HISNUMMAT AND ALUNUMUNI = ? AND HISANOLET = ? AND "
                                                              "HISNUMSER = ? AND HISTIPTUR = ? ORDER BY HISNUMCHA"),
                                         {unidade, ano, serie, turma}, &ok, erro);
    if (!ok)
        return std::nullopt;
    billing::MesesDaMatricula meses(unidade, ano, QStringLiteral("E"));
    const auto calendario = db::CalendarioDoAno::le(unidade, ano, {}, erro);
    if (!calendario)
        return std::nullopt;
    meses.usaCalendario(*calendario);
    for (const QSqlRecord& q : alunos.linhas) {
        // The enrolment rules for type "E" decide who is listed; any answer other than Cobra drops
        // the student, including one billed in another unit.
        if (meses.cobra(billing::matriculaDoAno(q), q.value(4).toString(), mes(evento.dataInicial.month()), evento.dataInicial)
            != billing::CobrancaDoMes::Cobra)
            continue;
        LinhaDaTurma l;
        l.unidade = q.value(0).toString();
        l.ano = q.value(1).toString();
        l.serie = q.value(2).toString();
        l.turma = q.value(3).toString();
        l.rgm = q.value(4).toString();
        l.chamada = q.value(5).toString();
        l.nome = q.value(6).toString();
        l.codigo = evento.codigo;
        // Only a preset: a saved row found below replaces all twelve months, so it survives just
        // for students without one. April goes to index 3.
        if (todos)
            l.meses[evento.dataInicial.month() - 1] = QStringLiteral("X");
        linhas << l;
    }
    // The month columns come first in the SELECT, so fields 0 to 11 match the array's indexes and
    // EVE2MATRI and EVE2RESER are fields 12 and 13.
    QString colunas;
    for (int m = 1; m <= 12; ++m)
        colunas += QStringLiteral("EVE2MES%1, ").arg(mes(m));
    for (LinhaDaTurma& l : linhas) {
        const db::Resultado salvos = executa(QStringLiteral("SELECT ") + colunas
                                                 + QStringLiteral("EVE2MATRI, EVE2RESER FROM XOVDEVE2 WHERE EVE2NUMUNI = ? "
                                                                  "AND EVE2ANOLET = ? AND EVE2CODEVE = ? AND EVE2NUMMAT = ?"),
                                             {l.unidade, l.ano, evento.codigo, l.rgm}, &ok, erro);
        if (!ok)
            return std::nullopt;  // a row read as blank would be stored over the saved months
        if (salvos.linhas.isEmpty())
            continue;
        const QSqlRecord& s = salvos.linhas.first();
        for (int m = 0; m < 12; ++m)
            l.meses[m] = s.value(m).toString();
        l.matricula = s.value(12).toString();
        l.reserva = s.value(13).toString();
    }
    return linhas;
}

// Every line is stored, marked or not, but only marked ones can get a title. Removing the marks
// here does not delete a title created earlier; apagaTurma does that. A failure at any step
// returns before the commit.
Resultado gravaTurma(const QList<LinhaDaTurma>& linhas, const Evento& evento)
{
    Resultado r;
    // An empty code means the event was never stored, so rows and titles would have nothing to
    // refer to.
    if (evento.codigo.isEmpty()) {
        r.erro = QStringLiteral("Escolha um evento gravado.");
        return r;
    }
    db::UnidadeDeTrabalho unidade;
    // The same test counts the numbers to reserve and later decides who uses one; if the two
    // differed, the run could go past its reserved range.
    const auto comTitulo = [&evento](const LinhaDaTurma& l) { return l.temMesMarcado() && evento.dataInicial.isValid(); };
    const int marcados = int(std::count_if(linhas.begin(), linhas.end(), comTitulo));
    const std::optional<int> primeiro = tomaNumerosDaTurma(linhas, marcados, &r.erro);
    if (!primeiro)
        return r;
    int numero = *primeiro;
    for (const LinhaDaTurma& l : linhas) {
        if (!gravaLinha(l, evento, &r.erro))
            return r;
        // Order matters in this condition: the number advances only for a line with a title, and a
        // first number of 0 stays 0, so rows are stored without titles. With four marked lines and
        // a first number of 120, they take 120 to 123, and one whose title already exists still
        // uses its number.
        if (comTitulo(l) && numero > 0 && !geraTitulo(l, evento, numero++, &r.titulosCriados, &r.erro))
            return r;
    }
    if (!unidade.commit()) {
        r.erro = unidade.erro();
        // Nothing was stored, so titles counted during the loop must not be reported.
        r.titulosCriados = 0;
        return r;
    }
    r.ok = true;
    return r;
}

// Handles each student separately: a paid title keeps that student's data and the loop goes on,
// whereas a failed statement ends the whole run before the commit.
Resultado apagaTurma(const QList<LinhaDaTurma>& linhas, const Evento& evento)
{
    Resultado r;
    // Without a start month there is no parcel to look for, so nothing is touched and the result
    // returns with ok false and no text.
    if (!evento.dataInicial.isValid())
        return r;
    const QString parcela = mes(evento.dataInicial.month());
    db::UnidadeDeTrabalho unidade;
    bool ok = false;
    for (const LinhaDaTurma& l : linhas) {
        const QVariantList chave{l.unidade, l.ano, l.rgm, parcela, evento.codigo.toInt()};
        // Shared by the count and the delete so that both address the same titles; only the
        // payment condition added to it differs.
        const QString titulos = QStringLiteral(" FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? "
                                               "AND CARTIPPAG = 'E' AND CARNUMPAR = ? AND CARCODEVE = ?");
        const db::Resultado pagos = executa(QStringLiteral("SELECT COUNT(*)") + titulos + QStringLiteral(" AND NOT ")
                                      + QString::fromLatin1(kNaoPago),
                                  chave, &ok, &r.erro);
        if (!ok)
            return r;
        // Skips both deletes, so the student's row with its marks stays beside the paid title.
        if (pagos.valor().toInt() > 0) {
            r.titulosMantidos += pagos.valor().toInt();
            continue;
        }
        executa(QStringLiteral("DELETE") + titulos + QStringLiteral(" AND ") + QString::fromLatin1(kNaoPago), chave, &ok,
                &r.erro);
        if (!ok)
            return r;
        // The row holds all twelve months, so marks outside the start month go with it.
        executa(QStringLiteral("DELETE FROM XOVDEVE2 WHERE EVE2NUMUNI = ? AND EVE2ANOLET = ? AND EVE2CODEVE = ? AND "
                               "EVE2NUMMAT = ?"),
                {l.unidade, l.ano, evento.codigo, l.rgm}, &ok, &r.erro);
        if (!ok)
            return r;
    }
    if (!unidade.commit()) {
        r.erro = unidade.erro();
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace eventos
