/*
 * Lays out payment slips on text pages, two copies to a page: one slip for each event a student
 * has in a month, or one for each student with the fee and the events of a parcel. Both kinds work
 * from the same request in three steps: a check that gives the reason for a refusal, a query that
 * gives the rows, and a layout that writes them into the print job. The layouts read the rows by
 * column name, so they depend on the names and aliases the queries choose. The event layout needs
 * no database, while the parcel layout still reads each student's titles as it prints.
 */
#include "events/BoletosDeEventos.h"
#include "app/Pagador.h"
#include "billing/MesesDaMatricula.h"
#include "billing/RegrasDoTitulo.h"
#include "db/AnoLetivo.h"
#include "db/Familias.h"
#include "db/ValoresDoAno.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"

#include "events/Execucao.h"
#include "events/Catalogo.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

#include <QHash>
#include <QSqlField>
#include <QVariant>
#include <algorithm>

namespace eventos {

namespace {

// Indexed by the month less one, so the month has to be checked as 1 to 12 first. The name goes
// into the SQL text itself, since a column cannot be a bound value.
const char* const kMarcaDoMes[12] = {"EVE2MES01", "EVE2MES02", "EVE2MES03", "EVE2MES04", "EVE2MES05", "EVE2MES06",
                                     "EVE2MES07", "EVE2MES08", "EVE2MES09", "EVE2MES10", "EVE2MES11", "EVE2MES12"};

// Only a blank field or the two characters "00" count as not filled in; spaces around them are
// ignored.
bool vazioOuZero(const QString& t) { return t.trimmed().isEmpty() || t.trimmed() == QLatin1String("00"); }

QString campo(const QSqlRecord& r, const char* nome) { return r.value(QString::fromLatin1(nome)).toString(); }

// Both row queries have to select these seven columns: a name the record lacks reads as an empty
// text, with no error to show it.
PagadorComCpf pagadorDoBoleto(const QSqlRecord& r)
{
    return pagadorComCpf(campo(r, "ALUMAERES"), campo(r, "RESNOMPAI"), campo(r, "RESCPFPAI"), campo(r, "RESNOMMAE"),
                         campo(r, "RESCPFMAE"), campo(r, "RESNOMTER"), campo(r, "RESCPF"));
}

// The payer and the CPF, when the student has one; returns the line after them.
int imprimePagador(matricial::Trabalho& t, int linha, int coluna, const PagadorComCpf& p, const QString& rotuloDoCpf)
{
    // With no payer nothing is printed and the line given comes back unchanged, so the caller can
    // still place what follows from the result.
    return p.existe ? imprimeNomeECpf(t, linha, coluna, p.nome, rotuloDoCpf + p.cpf) : linha;
}

// No value means the database failed, with its text in erro; an empty list means the query ran and
// found nothing. The callers stop on the first and go on with the second.
std::optional<QList<QSqlRecord>> linhasOuFalha(const QString& sql, const QVariantList& valores, QString* erro)
{
    db::Resultado r = db::executa(sql, valores, erro);
    if (!r)
        return std::nullopt;
    return std::move(r.linhas);
}

// The typed due date by the titles' due-day rule (a day the month lacks
// falls on its last day): what a slip prints when it has no title's date.
QDate vencimentoDigitado(const PedidoDeGeracao& p)
{
    // The 0 stands for a student with no due day of his own, which leaves the day typed in the
    // request.
    return vencimentoDoAluno(p, 0);
}

// A slip prints only a date the calendar has.
QString recusaDoVencimento(const PedidoDeGeracao& p)
{
    if (vencimentoDigitado(p).isValid())
        return {};
    return QStringLiteral("Vencimento inválido: %1/%2/%3.").arg(p.dia.trimmed(), p.mes.trimmed(), p.ano.trimmed());
}

}  // namespace

// An empty result lets the printing go on. The blank fields are tested before the date, so a
// missing day is reported as missing and not as an invalid date.
QString recusaDosBoletos(const PedidoDeGeracao& p)
{
    if (vazioOuZero(p.dia) || vazioOuZero(p.mes))
        return QStringLiteral("Dia e Mes\nNão pode ser vazio\n.");
    return recusaDoVencimento(p);
}

std::optional<QList<QSqlRecord>> eventosDoMesParaBoletos(const PedidoDeGeracao& p, QString* erro)
{
    // A month that is blank or not a number becomes 0 and gives an empty list without an error,
    // before it can index kMarcaDoMes.
    const int mes = p.mes.toInt();
    if (mes < 1 || mes > 12)
        return QList<QSqlRecord>{};
    // The tables are joined by plain equality, so an enrolment with no student or class row gives
    // no slip. The year's due day takes the alias ALUDATVEN, the name it is read by further down,
    // so that an earlier year's slip gets that year's day.
    QString sql = QStringLiteral(
        "SELECT EVE2CODEVE, EVEDESEVE, EVEVALEVE, EVE_DATA_INICIAL, EVE_DATA_FINAL, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPPER, ALUNOMALU, ALUMAERES, ")
        + db::diaDeVencimentoDoAno() + QStringLiteral(" AS ALUDATVEN, CLADESSER, RESNOMPAI, RESCPFPAI, RESNOMMAE, RESCPFMAE, RESNOMTER, RESCPF "
        "FROM XOVDEVE2, XOVDHIS, XOVDEVE, XOVDALU, XOVDRES, XOVDCLA WHERE EVE2NUMUNI = HISNUMUNI AND "
        "EVE2ANOLET = HISANOLET AND EVE2NUMMAT = HISNUMMAT AND EVE2NUMUNI = EVENUMUNI AND EVE2CODEVE = EVECODEVE AND "
        "HISNUMUNI = ALUNUMUNI AND HISNUMUNI = CLANUMUNI AND HISNUMMAT = ALUNUMMAT AND "
        "HISNUMSER = CLACODSER AND HISNUMUNI = ? AND HISANOLET = ? AND ") + db::familiaDoAluno();
    QVariantList valores{p.unidade, p.ano};
    if (!p.serie.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISNUMSER = ?");
        valores << p.serie.trimmed();
    }
    if (!p.turma.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISTIPTUR = ?");
        valores << p.turma.trimmed();
    }
    if (!p.rgm.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISNUMMAT = ?");
        // The RGM is compared as text filled with zeros to five characters: "123" is looked up as
        // "00123". A longer one stays as typed.
        valores << p.rgm.trimmed().rightJustified(5, QLatin1Char('0'));
    }
    // The code is the first two characters of the event field; "00" there asks for every event and
    // adds no condition.
    const QString codigo = p.evento.left(2);
    if (codigo != QLatin1String("00")) {
        sql += QStringLiteral(" AND EVE2CODEVE = ?");
        valores << codigo.trimmed();
    }
    // Only events marked 'X' in the month's column are taken. The order is also the order of the
    // pages, so the slips of one class come out together.
    sql += QStringLiteral(" AND ") + QString::fromLatin1(kMarcaDoMes[mes - 1])
           + QStringLiteral(" = 'X' ORDER BY HISNUMSER, HISTIPTUR, HISNUMMAT, EVE2CODEVE");
    auto linhas = linhasOuFalha(sql, valores, erro);
    if (!linhas)
        return linhas;
    // Each slip's event title of the month, in whichever calendar year of
    // the school year it falls due: the slip prints the title's own date
    // (CARDATVEN, empty when the event has no title yet); with no title,
    // the date his title would take (VENCIMENTO): the month of the event's
    // dates, else of his calendar.
    const auto calendario = db::CalendarioDoAno::le(p.unidade, p.ano, {}, erro);
    if (!calendario)
        return std::nullopt;
    const auto doMes = db::DatasDoAnoLetivo::doMes(p.mes.trimmed());
    for (QSqlRecord& r : *linhas) {
        // The event code is stored as text on this side and is searched for as a number among the
        // titles, so "07" becomes 7. The values stand in the order of the four question marks
        // below.
        QVariantList chave{p.unidade, p.ano, campo(r, "HISNUMMAT"), campo(r, "EVE2CODEVE").trimmed().toInt()};
        const QString condicao = doMes ? doMes->condicao(QStringLiteral("CARDATVEN"), chave) : QString();
        const auto titulo = linhasOuFalha(QStringLiteral("SELECT FIRST 1 CARDATVEN FROM XOVDCAR WHERE CARNUMUNI = ? AND "
                                                         "CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = 'E' AND "
                                                         "CARCODEVE = ?")
                                              + condicao + QStringLiteral(" ORDER BY CARDATVEN"),
                                          chave, erro);
        // One failed lookup gives up the whole list, so a list that is returned has both added
        // fields on all its rows.
        if (!titulo)
            return std::nullopt;
        // Created without a value, the field stays NULL when no title was found, so each row
        // carries the column either way.
        QSqlField data(QStringLiteral("CARDATVEN"), QMetaType(QMetaType::QDate));
        if (!titulo->isEmpty())
            data.setValue(titulo->first().value(0).toDate());
        QSqlField vencimento(QStringLiteral("VENCIMENTO"), QMetaType(QMetaType::QDate));
        // A title's date wins over everything else. Without one, a NULL due day reads as 0, which
        // means the typed day, and the calendar year comes from the event's dates or the student's
        // calendar.
        vencimento.setValue(!titulo->isEmpty() ? titulo->first().value(0).toDate()
                                               : vencimentoDoAluno(p, r.value(QStringLiteral("ALUDATVEN")).toInt(),
                                                                   calendario->anoDoMes(campo(r, "HISNUMMAT"), mes,
                                                                                        r.value(QStringLiteral("EVE_DATA_INICIAL")).toDate(),
                                                                                        r.value(QStringLiteral("EVE_DATA_FINAL")).toDate())));
        // The two fields go onto the row itself: imprimeBoletosDeEventos finds VENCIMENTO there
        // and needs rows that came through this function.
        r.append(data);
        r.append(vencimento);
    }
    return linhas;
}

void imprimeBoletosDeEventos(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, const PedidoDeGeracao& /*p*/,
                             const QDate& hoje)
{
    // The page is changed before each slip except the first, so no blank page follows the last one
    // and an empty list writes nothing.
    bool primeira = true;
    for (const QSqlRecord& r : linhas) {
        if (!primeira)
            t.novaPagina();
        primeira = false;
        // The date his event title of the month falls due on; with no title
        // yet, his own due day when he has one, else the day typed, in the
        // month of the event's dates or of his calendar.
        const QString vencimento = ui::dataBR(r.value(QStringLiteral("VENCIMENTO")).toDate());
        const PagadorComCpf pagador = pagadorDoBoleto(r);
        // The second copy lays the student and payer one row higher than the first.
        auto via = [&](int l, int aluno, const QString& numero, const QString& quemFica) {
            // Here l is the top row of the copy and aluno the row of the student. The first copy
            // has its heading on 2, the value on 10, the student on 16 and the payer from 21; the
            // second has them on 26, 34, 39 and from 44.
            t.imp(l, 6, QStringLiteral("data emissão:") + ui::dataBR(hoje));
            t.imp(l, 55, numero);
            t.imp(l + 1, 55, quemFica);
            t.imp(l + 2, 6, QStringLiteral("REF.:") + campo(r, "EVEDESEVE"));
            t.imp(l + 7, 6, QStringLiteral("Vencimento: ") + vencimento);
            // This is the value in the event's own row; the title lookup brings only a date.
            t.imp(l + 8, 6, QStringLiteral("Valor: ")
                                + ui::formataMascara(r.value(QStringLiteral("EVEVALEVE")).toDouble(),
                                                     QStringLiteral("#,###,##0.00")));
            t.imp(l + 11, 6, QStringLiteral("FAVOR PAGAR NA ESCOLA "));
            t.imp(aluno, 6, campo(r, "HISNUMMAT") + QStringLiteral(" - ") + campo(r, "ALUNOMALU"));
            t.imp(aluno + 1, 6, campo(r, "CLADESSER") + QStringLiteral(" - ") + campo(r, "HISTIPPER"));
            imprimePagador(t, aluno + 5, 6, pagador, QStringLiteral("CPF.: "));
        };
        via(2, 16, QStringLiteral("1ª Via "), QStringLiteral("Sarve Nelo"));
        t.imp(24, 2, QString(63, QLatin1Char('-')));
        via(26, 39, QStringLiteral("2ª Via "), QStringLiteral(" Aluno"));
    }
}

// Works like recusaDosBoletos, with an empty result to go on, but asks for the type and the parcel
// instead of the day and month. The typed date is still checked, because it is printed on slips
// that take no date from a title.
QString recusaDosCarnes(const PedidoDeGeracao& p)
{
    if (p.tipo.trimmed().isEmpty() || vazioOuZero(p.parcela))
        return QStringLiteral("Tipo,\nParcela,\n Mes\nNão pode ser vazio\n.");
    return recusaDoVencimento(p);
}

std::optional<QList<QSqlRecord>> alunosParaCarnes(const PedidoDeGeracao& p, QString* erro)
{
    // PERDESDOANO is the discount of the year asked for, not always the one on the student's row
    // now. The layout reads it by this alias when the parcel has no title.
    QString sql = QStringLiteral(
        "SELECT HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, HISVALOR, HIS_CARNE, ALUNOMALU, ALUMAERES, ")
        + db::descontoDoAno() + QStringLiteral(" AS PERDESDOANO, ") + billing::colunasDaMatriculaDoAno()
        + QStringLiteral(", CLAMAT, CLAVALIND, CLADESSER, RESNOMPAI, RESCPFPAI, RESNOMMAE, RESCPFMAE, RESNOMTER, RESCPF "
        "FROM XOVDHIS, XOVDALU, XOVDRES, XOVDCLA WHERE HISNUMUNI = ALUNUMUNI AND "
        "HISNUMUNI = CLANUMUNI AND HISNUMMAT = ALUNUMMAT AND HISNUMSER = CLACODSER AND "
        "HISNUMUNI = ? AND HISANOLET = ? AND ") + db::familiaDoAluno();
    // The unit and year fill the two fixed question marks; each filter below then appends its
    // condition and its value as a pair, which keeps the two in step whichever filters are used.
    QVariantList valores{p.unidade, p.ano};
    if (!p.serie.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISNUMSER = ?");
        valores << p.serie.trimmed();
    }
    if (!p.turma.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISTIPTUR = ?");
        valores << p.turma.trimmed();
    }
    if (!p.rgm.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISNUMMAT = ?");
        valores << p.rgm.trimmed().rightJustified(5, QLatin1Char('0'));
    }
    // HISNUMCHA puts the students in order within a class, and the pages come out in this order.
    return linhasOuFalha(sql + QStringLiteral(" ORDER BY HISNUMSER, HISTIPTUR, HISNUMCHA"), valores, erro);
}

// A failed query ends the run at once, so when the result is false the job may already hold the
// slips of the students before that point.
bool imprimeCarnesComEventos(matricial::Trabalho& t, const QList<QSqlRecord>& alunos, const PedidoDeGeracao& p,
                             const QDate& hoje, QString* erro)
{
    const auto eventosDaEscola = eventosDaUnidade(p.unidade, erro);
    if (!eventosDaEscola)
        return false;
    // Keyed by number so that a catalogue code such as "07" is found by the 7 of a title. A code
    // the catalogue lacks gives an empty description, and its amount is still printed and added.
    QHash<int, QString> descricoes;
    for (const Evento& e : *eventosDaEscola)
        descricoes.insert(e.codigo.toInt(), e.descricao);
    const QString tipo = p.letraDoTipo();
    const QString digitado = ui::dataBR(vencimentoDigitado(p));
    // A student without the parcel's title gets a slip only for a month his
    // enrolment here bills (a transferred record, the months before he
    // left; a newcomer, from the month he came in), in his own calendar.
    const auto calendario = db::CalendarioDoAno::le(p.unidade, p.ano, {}, erro);
    if (!calendario)
        return false;
    // Made once for the whole run and given the calendar already read, before the loop asks it
    // about the first student.
    billing::MesesDaMatricula meses(p.unidade, p.ano, tipo);
    meses.usaCalendario(*calendario);
    bool primeira = true;
    for (const QSqlRecord& a : alunos) {
        const QString rgm = campo(a, "HISNUMMAT");
        const QVariantList chave{p.unidade, p.ano, rgm, p.parcela};
        // The parcel's own title, kind 'P', decides the date, the discount and the number printed;
        // the 'E' titles with the same parcel number, read next, become the event lines.
        const auto carnes = linhasOuFalha(QStringLiteral("SELECT CARNUMPAR, CARDATVEN, CARPERDES FROM XOVDCAR WHERE CARNUMUNI = ? AND "
                                                         "CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = 'P' AND CARNUMPAR = ?"),
                                          chave, erro);
        if (!carnes)
            return false;
        const auto eventos = linhasOuFalha(QStringLiteral("SELECT CARCODEVE, CARVALCAR FROM XOVDCAR WHERE CARNUMUNI = ? AND "
                                                          "CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = 'E' AND "
                                                          "CARNUMPAR = ? ORDER BY CARCODEVE"),
                                           chave, erro);
        if (!eventos)
            return false;
        const bool temCarne = !carnes->isEmpty();
        const QSqlRecord carne = temCarne ? carnes->first() : QSqlRecord();
        // The enrolment is asked about only when the title is missing: a title already issued gets
        // its slip whatever months the enrolment bills.
        if (!temCarne
            && meses.cobra(billing::matriculaDoAno(a), rgm, p.parcela, calendario->mes(rgm, p.mes.trimmed().toInt()))
                   == billing::CobrancaDoMes::ForaDaMatricula)
            continue;
        QStringList linhasDeEventos;
        db::TotalImpresso totalDeEventos;
        for (const QSqlRecord& evento : *eventos) {
            const double valor = evento.value(1).toDouble();
            linhasDeEventos << descricoes.value(evento.value(0).toInt()) + QStringLiteral(" - ")
                                   + ui::formataMascara(valor, QStringLiteral("#,##0.00"));
            // Each event is added as an amount of money made from the value just printed, and the
            // fee joins the same sum later: events of 12.50 and 30.00 with a fee of 500.00 give
            // 542.50.
            totalDeEventos += db::Dinheiro::deReais(valor);
        }
        // With neither a title nor an event amount there is nothing to charge, even in a month the
        // enrolment covers. Events alone are enough for a slip.
        if (!temCarne && totalDeEventos.valor() == db::Dinheiro())
            continue;
        // This comes after both skips, so a student left out leaves no blank page behind.
        if (!primeira)
            t.novaPagina();
        primeira = false;

        // A booklet student is charged the fee of his class or enrolment,
        // due on the parcel's title's date when he has the title.
        const bool noCarne = campo(a, "HIS_CARNE").trimmed() == QLatin1String("S");
        // Only a student marked 'S' has the fee printed and added to the total; for the others the
        // slip charges the events alone.
        const double CLAVALIND = a.value(QStringLiteral("CLAVALIND")).toDouble();
        const double HISVALOR = a.value(QStringLiteral("HISVALOR")).toDouble();
        // The discount of the parcel's title when he has it, else the one
        // the year was billed with: the student's now may be another year's.
        const QVariant percentual = temCarne ? carne.value(2) : a.value(QStringLiteral("PERDESDOANO"));
        // For "P" the higher of the two values is charged and the difference is shown as a
        // discount below. With CLAVALIND 500 and HISVALOR 450 the fee is 500 and the discount 50;
        // with HISVALOR 520 the fee is 520 and there is none. A letter other than "M" or "P"
        // charges 0.
        const double mensalidade = tipo == QLatin1String("M") ? a.value(QStringLiteral("CLAMAT")).toDouble()
                                   : tipo == QLatin1String("P") ? qMax(CLAVALIND, HISVALOR)
                                                                : 0.0;
        const QString referencia = (tipo == QLatin1String("M") ? QStringLiteral("Matricula ") : QStringLiteral("Mensalidade "))
                                   + (temCarne ? carne.value(0).toString() : p.parcela);
        // The title's date needs both the 'S' mark and the title; in the other cases the typed
        // date is printed.
        const QString vencimento =
            noCarne && temCarne ? ui::dataBR(carne.value(1).toDate()) : digitado;
        // What a title of the class fee and the student's percentage takes
        // off, to the cent: the slip grants what the title discounts.
        const db::Dinheiro descontoPercentual =
            tipo == QLatin1String("P") && percentual.toDouble() > 0
                ? db::Dinheiro::deValor(a.value(QStringLiteral("CLAVALIND"))).descontoDe(db::Dinheiro::deValor(percentual))
                : db::Dinheiro();
        // The fee and the events as the slip prints them.
        db::TotalImpresso total = totalDeEventos;
        // The total starts from the events and takes the fee only when the fee line is printed, so
        // it agrees with the lines above it. Discounts are not taken off: they hold only until the
        // due date and have lines of their own.
        total += db::Dinheiro::deReais(noCarne ? mensalidade : 0);
        const PagadorComCpf pagador = pagadorDoBoleto(a);
        const QString desconto = QStringLiteral("Ate o vencto conceder desconto de R$ ");
        // d: rows below the first copy; the second copy is 23 rows lower.
        for (int d : {0, 23}) {
            t.imp(4 + d, 3, QStringLiteral("Vencimento: ") + vencimento);
            t.imp(4 + d, 35, QStringLiteral("Emissão: ") + ui::dataBR(hoje));
            t.imp(4 + d, 65, d == 0 ? QStringLiteral("1º Via ") : QStringLiteral("2º Via "));
            if (d == 0)
                t.imp(5, 59, QStringLiteral("COLÉGIO SARVE NELO "));
            else
                t.imp(28, 65, QStringLiteral(" ALUNO  "));
            // The second copy has a heading row of its own, 28, so from here to the total it lies
            // 24 rows below the first and not 23: the RGM goes from 5 to 29 and the total from 13
            // to 37.
            t.imp(5 + d + (d ? 1 : 0), 3, QStringLiteral("Rgm: ") + rgm);
            const int ref = 6 + d + (d ? 1 : 0);
            t.imp(ref, 3, QStringLiteral("Ref.: "));
            if (noCarne)
                t.imp(ref, 8, referencia + QStringLiteral(" - ") + ui::formataMascara(mensalidade, QStringLiteral("##,##0.00")));
            for (int i = 0; i < linhasDeEventos.size(); ++i)
                t.imp(ref + 1 + i, 8, linhasDeEventos[i]);
            t.imp(13 + d + (d ? 1 : 0), 3, QStringLiteral("Valor Total: ") + ui::formataMascara(total, QStringLiteral("##,##0.00")));
            const int descontos = 15 + d;
            // HISVALOR has to be above 0, because an enrolment with no value of its own would
            // otherwise show the whole class fee as a discount.
            if (CLAVALIND > HISVALOR && HISVALOR > 0)
                t.imp(d ? 39 : 15, 3, desconto + ui::formataMascara(CLAVALIND - HISVALOR, QStringLiteral("##,##0.00")));
            // The amount is zero when the type is not "P" or the percentage is not above 0, and
            // then no line is printed.
            if (descontoPercentual.positivo())
                t.imp(d ? 38 : descontos, d ? 3 : 5, desconto + ui::formataMascara(descontoPercentual, QStringLiteral("##,##0.00")));
            t.imp(d ? 40 : 16, 3, QStringLiteral("Apos vencto cobrar 0,33% de mora diaria. "));
            t.imp(d ? 42 : 18, 3, campo(a, "ALUNOMALU"));
            t.imp(d ? 43 : 19, 3, campo(a, "CLADESSER") + QStringLiteral(" - ") + campo(a, "HISTIPTUR"));
            // A payer's name that takes more than its line pushes the dashed
            // line down, never onto the CPF.
            const int aposOPagador = imprimePagador(t, d ? 45 : 22, 3, pagador, QStringLiteral("CPF: "));
            // With no payer, imprimePagador gives back 22 or 45, and the dashes stay on their
            // usual rows, 25 and 47.
            t.imp(std::max(d ? 47 : 25, aposOPagador), 1, QString(78, QLatin1Char('-')));
        }
    }
    return true;
}

// Only builds the text, with the request's fields as they were typed; the user, the moment and the
// first number come from the caller, and writing the line is left to it.
QString linhaDeLogDosCarnes(const PedidoDeGeracao& p, const QString& nossoNumero, const QString& usuario,
                            const QString& momento)
{
    return usuario + QStringLiteral("Ocr:/imprime : - ") + momento + QStringLiteral(" Carne Mens.") + QStringLiteral(" Ano:")
           + p.ano + QStringLiteral(" serie:") + p.serie + QStringLiteral(" tipo:") + p.tipo + QStringLiteral(" parcela:")
           + p.parcela + QStringLiteral(" nosso n.o inicial:") + nossoNumero + QStringLiteral(" dia:") + p.dia
           + QStringLiteral(" Mes:") + p.mes + QStringLiteral(" rgm:") + p.rgm;
}

}  // namespace eventos
