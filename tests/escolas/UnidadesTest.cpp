/*
 * Puts one seeded school through six checks, each of which enters the school's units in turn
 * through NaUnidade, calls the application's own functions there and compares the database or the
 * captured print job with what the seed says. What disagrees is collected as lines of text and
 * handed back to confereASemente. The checks work on the same database, and some of them leave
 * titles in it for the ones after. The check of the unconfirmed enrolments comes last because it
 * saves new students, deletes enrolments and shuts the year's gate.
 */
#include "Impressos.h"
#include "db/Consulta.h"
#include "Semeadas.h"

#include "app/ImpressosMatriciais.h"
#include "app/Sessao.h"
#include "app/TFrm_PARAMETROS_Unit.h"
#include "app/UtilitariosDoAno.h"
#include "billing/GeracaoDasEdicoes.h"
#include "billing/RestauracaoDoNossoNumero.h"
#include "billing/TitulosIndividuais.h"
#include "db/Banco.h"
#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/ReservaDeRgm.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "settlement/Baixa.h"
#include "support/EscolaDasJanelas.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVariant>
#include <gtest/gtest.h>
#include <optional>

// Every unit of a school works as the first one does: a student's printouts,
// the reservations deducted, the nosso-número restoration and the year-end
// removal of unconfirmed enrolments, tried in each unit of the seeded
// schools.
namespace {

using namespace escolas;

// The rows of a query; nullopt (with the reason added to the findings) when
// it failed.
std::optional<QList<QSqlRecord>> le(const QString& sql, const QVariantList& valores, QStringList& achados)
{
    QSqlQuery q(db::ibdb());
    q.prepare(sql);
    // The marks are filled by position, so the list must follow the order of the question marks in
    // the statement.
    for (const QVariant& v : valores)
        q.addBindValue(v);
    // A failed query and a query without rows are told apart: nullopt means the finding is already
    // written and the caller just stops, while an empty list is an answer, as when a student has
    // no title of the parcel.
    if (!q.exec()) {
        achados << QStringLiteral("consulta falhou (%1): %2").arg(sql, q.lastError().text());
        return std::nullopt;
    }
    QList<QSqlRecord> r;
    const QSqlRecord colunas = db::colunasDe(q);
    while (q.next())
        r << db::linhaDe(q, colunas);
    return r;
}

// Rounds to the nearest cent instead of cutting: 1.15 times 100 is 114.99999999999999 as a double,
// which a plain cast would turn into 114 and this turns into 115. A null column counts as 0.
qint64 centavos(const QVariant& v) { return qint64(std::llround(v.toDouble() * 100)); }

// A text as the job prints it, its blanks made single.
QString comoImpresso(const matricial::Trabalho& t, const QString& s)
{
    // Expected texts go through the same blank folding as paginaCorrida, so that the two can be
    // compared with contains; the accents go only when the job itself drops them.
    return (t.tiraAcentos() ? matricial::transliteraParaImpressora(s) : s).simplified();
}

// Joining the lines with a blank lets a phrase that the printer broke over two lines be found
// whole.
QString paginaCorrida(const matricial::Trabalho& t) { return linhasDe(t).join(QLatin1Char(' ')).simplified(); }

// The class register's description of the unit's series.
QString descricaoDaSerie(const QString& unidade, const QString& serie, QStringList& achados)
{
    const auto r = le(QStringLiteral("SELECT CLADESSER FROM XOVDCLA WHERE CLANUMUNI = ? AND CLACODSER = ?"), {unidade, serie},
                      achados);
    // A series with no row in the register gives an empty text and no finding of its own; the
    // receipt check then looks for the turma alone.
    return r && !r->isEmpty() ? r->first().value(0).toString().trimmed() : QString();
}

// The payer a student window's family tab typed (the father, the payer the
// window marks), as the fixture's clerk types it.
QString paiDaFicha()
{
    // The arguments are only filler, since nothing but nomePai is read. The receipt check expects
    // this one name as the payer of every student it tries, so it holds while the fixture gives
    // the same father whatever the arguments.
    return escola_das_janelas::ficha(QStringLiteral("X"), QStringLiteral("1S"), QStringLiteral("A"), QStringLiteral("01"),
                                     QStringLiteral("N"), QString())
        .nomePai.trimmed();
}

// A student of another unit than the one given (empty when the school has
// one unit only).
QString rgmDeOutraUnidade(const Escola& e, const QString& unidade)
{
    for (const Aluno& a : e.alunos)
        if (a.unidade != unidade)
            return a.rgm;
    // The callers test for this empty text and skip the part about another unit's student.
    return {};
}

// ---- The RGM reservation ("110 - Validação do aluno")

// One numbering serves the school: from any unit, a number a student of
// another unit holds is told as his and stays his alone, and a number not
// yet issued is refused.
QStringList confereReservaDeRgm(const Escola& e)
{
    QStringList achados;
    for (const QString& unidade : e.unidades) {
        NaUnidade login(e, unidade);
        const QString outro = rgmDeOutraUnidade(e, unidade);
        if (!outro.isEmpty()) {
            const masterdata::ResultadoDaReserva r = masterdata::reservaRgm(unidade, outro);
            // The dereference relies on the RGM having been picked out of e.alunos just above.
            // Both the situation and the name must match: the clerk has to be told whose number it
            // is.
            if (r.situacao != masterdata::Reserva::JaCadastrado || r.nome.trimmed() != e.aluno(outro)->nome)
                achados << QStringLiteral("reserva do RGM %1 na unidade %2: \"%3\"").arg(outro, unidade, masterdata::mensagemDaReserva(r));
            // The refused reservation must leave the register as it was: a count of 0 would mean
            // the student was lost, 2 that the attempt saved a second one under his number. COUNT
            // gives one row even when nothing matches, so first() has a row to read.
            const auto linhas = le(QStringLiteral("SELECT COUNT(*) FROM XOVDALU WHERE ALUNUMMAT = ?"), {outro}, achados);
            if (linhas && linhas->first().value(0).toInt() != 1)
                achados << QStringLiteral("reserva do RGM %1 na unidade %2: o número tem %3 alunos")
                               .arg(outro, unidade)
                               .arg(linhas->first().value(0).toInt());
        }
        const auto ultimo = masterdata::ultimoRgmGerado();
        if (!ultimo) {
            achados << QStringLiteral("o último RGM não foi lido");
            continue;
        }
        // The last number issued is read anew in each unit and the one right after it is asked
        // for: with 1204 as the last, 1205 has to come back as ForaDaFaixa.
        const masterdata::ResultadoDaReserva adiante = masterdata::reservaRgm(unidade, QString::number(*ultimo + 1));
        if (adiante.situacao != masterdata::Reserva::ForaDaFaixa)
            achados << QStringLiteral("reserva do RGM seguinte ao último na unidade %1: \"%2\"").arg(unidade, masterdata::mensagemDaReserva(adiante));
    }
    return achados;
}

// ---- The dot-matrix receipt

QStringList confereRecibos(const Escola& e)
{
    QStringList achados;
    // The parcel is the one the school's LoteGeral run billed, or 1 when the form names none, so
    // that there are titles to print where that run billed the student.
    const int parcela = e.forma.parcelas.value(QStringLiteral("LoteGeral"), 1);
    // The titles table holds the parcel as two digits, so parcel 3 is searched as "03", while the
    // print call takes the number itself.
    const QString par = QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0'));
    const QDate hoje(e.forma.ano, 3, 5);
    for (const QString& unidade : e.unidadesComAlunos()) {
        NaUnidade login(e, unidade);
        const QList<Aluno> alunos = e.daUnidade(unidade);
        // Three students per unit at most are tried, or all of them in a smaller unit.
        for (qsizetype i = 0; i < alunos.size() && i < 3; ++i) {
            const Aluno& a = alunos.at(i);
            const QString quem = QStringLiteral("recibo da parcela %1 do RGM %2 na unidade %3").arg(par, a.rgm, unidade);
            // The receipt is of the parcel's monthly fee, not of an event or
            // enrolment title of the same parcel number.
            const auto titulos = le(QStringLiteral("SELECT CARVALPAG FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? "
                                                   "AND CARNUMMAT = ? AND CARNUMPAR = ? AND CARTIPPAG = 'P'"),
                                    {unidade, e.ano, a.rgm, par}, achados);
            if (!titulos)
                continue;
            // Made before the print call and anew for each student, so the counts below speak of
            // this receipt alone.
            matricial::CapturaDeImpressao captura;
            const auto falha = ImprimeReciboMatricial(e.ano, a.rgm, parcela, e.forma.edicao, hoje);
            // Having no title is a valid case with its own rule: the call must fail with a message
            // that names the RGM, and no job may come out. There is no page to read after that,
            // hence the continue.
            if (titulos->isEmpty()) {
                if (!falha || !falha->texto.contains(a.rgm))
                    achados << quem + QStringLiteral(": sem título, e o recibo não disse que nada achou");
                if (!captura.trabalhos.isEmpty())
                    achados << quem + QStringLiteral(": sem título, e um recibo foi impresso");
                continue;
            }
            if (falha) {
                achados << quem + QStringLiteral(": não impresso: ") + falha->texto;
                continue;
            }
            // A receipt is exactly one job; the count is settled before ultimo() is asked for the
            // page.
            if (captura.trabalhos.size() != 1) {
                achados << quem + QStringLiteral(": %1 trabalhos impressos").arg(captura.trabalhos.size());
                continue;
            }
            const matricial::Trabalho& t = captura.ultimo();
            const QString pagina = paginaCorrida(t);
            const QString pagador = comoImpresso(t, paiDaFicha());
            const QString nome = comoImpresso(t, a.nome);
            const QString classe =
                comoImpresso(t, descricaoDaSerie(unidade, a.serie, achados) + QLatin1Char(' ') + a.turma);
            if (!pagina.contains(QStringLiteral("Sr(a) ") + pagador))
                achados << quem + QStringLiteral(": o pagador \"%1\" não está em: %2").arg(pagador, pagina);
            if (!pagina.contains(QStringLiteral("menor ") + nome))
                achados << quem + QStringLiteral(": o nome \"%1\" não está em: %2").arg(nome, pagina);
            // A record typed "T" says he left the class; any other, that he is in it.
            const QString naClasse = a.tipo == QLatin1String("T") ? QStringLiteral("da(o) ") : QStringLiteral("na(o) ");
            if (!pagina.contains(naClasse + classe))
                achados << quem + QStringLiteral(": a classe \"%1\" não está em: %2").arg(classe, pagina);
            // The parcel may have more than one title of type "P", so the printed amount has to
            // equal the CARVALPAG of one of them, whichever it is.
            QSet<qint64> valores;
            for (const QSqlRecord& r : *titulos)
                valores.insert(centavos(r.value(0)));
            // The marker is 6 characters long, so onde + 6 is where the amount starts: found at
            // 40, the text is read from 46. Without the marker onde is -1 and the offset would
            // point at unrelated text, so the list is left empty and reported. Only the first
            // amount within the 20 characters counts.
            const qsizetype onde = pagina.indexOf(QStringLiteral("de R$ "));
            const QList<qint64> impresso = onde < 0 ? QList<qint64>{} : valoresNoTexto(pagina.mid(onde + 6, 20));
            if (impresso.isEmpty() || !valores.contains(impresso.first()))
                achados << quem + QStringLiteral(": o valor impresso não é o da mensalidade da parcela: %1").arg(pagina);
        }
        // A student of another unit has no title here: told, nothing printed.
        const QString outro = rgmDeOutraUnidade(e, unidade);
        // Still logged in at this unit, the receipt of a student who belongs elsewhere is asked
        // for; it passes only if the call fails and prints nothing. A school of one unit has no
        // such student.
        if (!outro.isEmpty()) {
            matricial::CapturaDeImpressao captura;
            const auto falha = ImprimeReciboMatricial(e.ano, outro, parcela, e.forma.edicao, hoje);
            if (!falha || !captura.trabalhos.isEmpty())
                achados << QStringLiteral("recibo na unidade %1 do RGM %2 de outra unidade: impresso").arg(unidade, outro);
        }
    }
    return achados;
}

// ---- The collection letter

// The letter of the student in his unit on the day: the name and class of
// his enrolment of the year, and the debts' amounts after "Total:".
QStringList confereCarta(const Escola& e, const Aluno& a, const QDate& hoje, const QString& debitoEsperado,
                         bool semDebito)
{
    QStringList achados;
    const QString quem = QStringLiteral("comunicado do RGM %1 na unidade %2 em %3")
                             .arg(a.rgm, a.unidade, hoje.toString(QStringLiteral("dd/MM/yyyy")));
    matricial::CapturaDeImpressao captura;
    // The call is given no unit, so the caller must already be logged in at a.unidade; otherwise
    // the letter would be sought in the wrong unit.
    const auto falha = ImprimeComunicado(e.ano, a.rgm, hoje);
    if (falha)
        return {quem + QStringLiteral(": não impresso: ") + falha->texto};
    if (captura.trabalhos.size() != 1)
        return {quem + QStringLiteral(": %1 trabalhos impressos").arg(captura.trabalhos.size())};
    const matricial::Trabalho& t = captura.ultimo();
    const QString pagina = paginaCorrida(t);
    const QString nome = comoImpresso(t, QStringLiteral("filho(a) ") + a.nome + QStringLiteral(" - RGM: ") + a.rgm);
    // A record of a child who left holds the class he left, not an
    // enrolment.
    const bool saiu = a.tipo == QLatin1String("T");
    const QString classe = comoImpresso(t, (saiu ? QStringLiteral("da ") : QStringLiteral("na "))
                                               + descricaoDaSerie(a.unidade, a.serie, achados) + QStringLiteral(", turma ") + a.turma);
    if (saiu && !pagina.contains(comoImpresso(t, QStringLiteral("transferido(a)"))))
        achados << quem + QStringLiteral(": não diz que ele saiu: ") + pagina;
    if (!pagina.contains(nome))
        achados << quem + QStringLiteral(": \"%1\" não está em: %2").arg(nome, pagina);
    if (!pagina.contains(classe))
        achados << quem + QStringLiteral(": \"%1\" não está em: %2").arg(classe, pagina);
    // An empty expected debt means that the caller has none to look for, and the test is skipped.
    if (!debitoEsperado.isEmpty() && !pagina.contains(debitoEsperado))
        achados << quem + QStringLiteral(": o débito \"%1\" não está em: %2").arg(debitoEsperado, pagina);
    // A total must be printed in every letter, but its amount is compared only when no debt is
    // expected, where it has to be 0. With a debt, the check is the debt's own text above, not the
    // sum.
    const auto total = valoresDepoisDe(linhasDe(t), QStringLiteral("Total:"));
    if (!total || total->isEmpty())
        achados << quem + QStringLiteral(": sem total: ") + pagina;
    else if (semDebito && total->first() != 0)
        achados << quem + QStringLiteral(": sem débito, e o total é %1").arg(emReais(total->first()));
    return achados;
}

// Two dates are tried in each unit. For a school of 2027, up to two students get a letter dated
// 31/12/2025, before anything is due, and one student enrolled in 2026 as well gets one dated
// 31/12/2026, when his January 2026 fee must show as a debt.
QStringList confereCartas(const Escola& e)
{
    QStringList achados;
    for (const QString& unidade : e.unidadesComAlunos()) {
        NaUnidade login(e, unidade);
        const QList<Aluno> alunos = e.daUnidade(unidade);
        // Before anything falls due: no debt.
        for (qsizetype i = 0; i < alunos.size() && i < 2; ++i)
            achados << confereCarta(e, alunos.at(i), QDate(e.forma.ano - 1, 1, 1).addDays(-1), {}, true);
        // A student enrolled last year too, with a fee of last year open.
        for (const Aluno& a : alunos) {
            // The loop looks for one suitable student and stops at him: continue passes over those
            // who cannot serve, break ends the search after a failure or after the first letter. A
            // unit without a suitable student adds no finding.
            if (!a.anoAnterior)
                continue;
            // The student is read as he was enrolled last year, since the fee is billed from that
            // record and not from this year's. Exactly one record is required because first() is
            // billed below.
            const auto lidos = billing::alunosParaGeracao(unidade, e.anoAnterior, a.rgm, true);
            if (!lidos || lidos->size() != 1) {
                achados << QStringLiteral("o RGM %1 não foi lido no ano %2 da unidade %3").arg(a.rgm, e.anoAnterior, unidade);
                break;
            }
            const billing::PedidoDeParcela pedido{unidade, e.anoAnterior, QStringLiteral("P"), QStringLiteral("10"), QStringLiteral("1"),
                                         QStringLiteral("1")};
            const billing::Geracao g = billing::geraTituloDaParcela(lidos->first(), pedido, QDate(e.forma.ano - 1, 1, 5));
            // A fee that comes to no cent after the discount is left out (and told).
            if (g == billing::Geracao::Recusado || g == billing::Geracao::SemTitulo)
                continue;
            // JaExiste serves as well as Gravado, because either way the title that the letter
            // should list is there.
            if (g != billing::Geracao::Gravado && g != billing::Geracao::JaExiste) {
                achados << QStringLiteral("a mensalidade de janeiro de %1 do RGM %2 não foi gerada").arg(e.anoAnterior, a.rgm);
                break;
            }
            // The year and the word stand together, as in "Jan 2026Mensalidade->", because
            // paginaCorrida folds blanks but puts none between texts printed side by side. The
            // class checked is still that of this year's enrolment, though the debt is last
            // year's.
            achados << confereCarta(e, a, QDate(e.forma.ano, 1, 1).addDays(-1),
                                    QStringLiteral("Jan ") + e.anoAnterior + QStringLiteral("Mensalidade->"), false);
            break;
        }
    }
    return achados;
}

// ---- "Descontar Valor de Reservas Pagas"

billing::ResultadoDaEdicao reservaDaEdicao(const Escola& e, const QString& unidade, const QString& rgm, int mes,
                                           const QString& parcela, bool desconta)
{
    // Naming the RGM narrows the run to one student, so the caller can read novos as "he was
    // billed" or "he was not". The two calls made for a student differ in month, parcel and
    // whether reservations already paid are deducted.
    billing::PedidoDaEdicao p;
    p.edicao = billing::Edicao::Belmoro;
    p.unidade = unidade;
    p.ano = e.ano;
    p.mes = mes;
    p.dia = 10;
    p.parcela = parcela;
    p.tipo = QStringLiteral("R");
    p.rgm = rgm;
    p.descontarReservasPagas = desconta;
    return billing::GeracaoDasEdicoes(p).gera();
}

// Settles the title at the unit's counter on its due date: the amount
// paid, nullopt when it was not settled (the reason in the findings).
std::optional<qint64> pagaNoCaixa(const Escola& e, const Aluno& a, const QString& parcela, QStringList& achados)
{
    QString erro;
    // Each line is taken by value because the payment is written into it before it is saved.
    for (baixa::LinhaDeBaixa l : baixa::carregaTitulos(a.unidade, e.ano, a.rgm, 0, &erro)) {
        if (l.tipo != QLatin1String("R") || l.parcela != parcela)
            continue;
        // The due date serves both as the day paid and as the day of the recalculation, so no
        // delay enters the amount.
        l.dataPagto = l.vencimento;
        l.flag = QStringLiteral("S");
        // The order matters: the line is recalculated with its payment date and only then saved,
        // and a recalculation that fails keeps gravaLinha from being called.
        if (!baixa::recalculaLinha(l, 0, a.serie, l.vencimento, &erro) || !baixa::gravaLinha(l, &erro)) {
            achados << QStringLiteral("a reserva %1 do RGM %2 não foi baixada: %3").arg(parcela, a.rgm, erro);
            return std::nullopt;
        }
        // The amount is read back from the table and not taken from the line in memory, so that
        // the second reservation is held to what was really stored. The condition on CARDATPAG
        // proves that the title now stands as paid.
        const auto paga = le(QStringLiteral("SELECT CARVALPAG FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? "
                                            "AND CARTIPPAG = 'R' AND CARNUMPAR = ? AND CARDATPAG IS NOT NULL"),
                             {a.unidade, e.ano, a.rgm, parcela}, achados);
        if (!paga || paga->size() != 1) {
            achados << QStringLiteral("a reserva %1 do RGM %2 baixada não foi lida paga").arg(parcela, a.rgm);
            return std::nullopt;
        }
        return centavos(paga->first().value(0));
    }
    // Reached only when no line matched the type and the parcel; erro is added in case the list
    // itself could not be loaded.
    achados << QStringLiteral("a reserva %1 do RGM %2 não está na baixa da unidade %3 %4").arg(parcela, a.rgm, a.unidade, erro);
    return std::nullopt;
}

// In each unit one student goes through the whole path: reservation 73 is billed for November
// without deduction, paid at the counter, then reservation 74 is billed for December with the
// deduction on. The first student the edition bills is enough, so the loop ends with him, and an
// error on the way ends it too.
QStringList confereReservas(const Escola& e)
{
    QStringList achados;
    for (const QString& unidade : e.unidadesComAlunos()) {
        NaUnidade login(e, unidade);
        bool provada = false;
        for (const Aluno& a : e.daUnidade(unidade)) {
            const QString quem = QStringLiteral("reservas do RGM %1 na unidade %2").arg(a.rgm, unidade);
            const auto primeira = reservaDaEdicao(e, unidade, a.rgm, 11, QStringLiteral("73"), false);
            if (primeira.situacao != billing::ResultadoDaEdicao::Situacao::Concluida) {
                achados << quem + QStringLiteral(": a primeira reserva não foi gerada: ") + primeira.erro;
                break;
            }
            if (primeira.novos != 1)
                continue;  // a student the edition does not bill
            const auto paga = pagaNoCaixa(e, a, QStringLiteral("73"), achados);
            if (!paga)
                break;
            const auto segunda = reservaDaEdicao(e, unidade, a.rgm, 12, QStringLiteral("74"), true);
            if (segunda.situacao != billing::ResultadoDaEdicao::Situacao::Concluida) {
                achados << quem + QStringLiteral(": a segunda reserva não foi gerada: ") + segunda.erro;
                break;
            }
            provada = true;
            // Both sides are in cents. A fee of 35000 with 10000 paid leaves a title of 25000;
            // with 35000 or more paid the result is zero or negative and no title is due. A series
            // missing from the map counts as a fee of 0.
            const qint64 esperado = e.mensalidade.value(unidade + QLatin1Char('|') + a.serie) - *paga;
            // The statement leaves the unit out on purpose and selects it instead, so a title
            // saved under another unit is found and reported rather than taken as absent.
            const auto titulo = le(QStringLiteral("SELECT CARNUMUNI, CARVALCAR FROM XOVDCAR WHERE CARANOLET = ? AND CARNUMMAT = ? "
                                                  "AND CARTIPPAG = 'R' AND CARNUMPAR = '74'"),
                                   {e.ano, a.rgm}, achados);
            if (!titulo)
                break;
            // With something left to pay there must be one title, in this unit and of exactly that
            // amount. With nothing left there must be none, and the run has to list this student,
            // and him alone, among its recusados.
            if (esperado > 0) {
                if (titulo->size() != 1 || titulo->first().value(0).toString() != unidade
                    || centavos(titulo->first().value(1)) != esperado)
                    achados << quem + QStringLiteral(": esperado um título de %1 na unidade (mensalidade menos %2 pagos), "
                                                     "achados %3 título(s), o primeiro de %4 na unidade %5")
                                          .arg(emReais(esperado), emReais(*paga))
                                          .arg(titulo->size())
                                          .arg(titulo->isEmpty() ? QString() : emReais(centavos(titulo->first().value(1))),
                                               titulo->isEmpty() ? QString() : titulo->first().value(0).toString());
            } else if (!titulo->isEmpty() || segunda.recusados.size() != 1 || segunda.recusados.first().rgm != a.rgm) {
                achados << quem + QStringLiteral(": as reservas pagas (%1) cobrem a mensalidade: esperado nenhum título e o RGM "
                                                 "citado, achados %2 título(s)")
                                      .arg(emReais(*paga))
                                      .arg(titulo->size());
            }
            break;
        }
        // A normal enrolment without discount is billed its reservation.
        bool normal = false;
        // Guards against a check that passes by trying nobody: if the unit has such a student,
        // somebody must have gone through both reservations. Units with only other types or
        // discounted students may end without one. After a break above, this finding joins the one
        // already written.
        for (const Aluno& a : e.daUnidade(unidade))
            normal |= a.tipo == QLatin1String("N") && a.desconto.isEmpty();
        if (!provada && normal)
            achados << QStringLiteral("nenhum aluno da unidade %1 teve a reserva gerada e descontada").arg(unidade);
    }
    return achados;
}

// ---- The nosso-número restoration

// A Banco do Brasil remittance line as the restoration reads it.
QByteArray linhaDaRemessa(const QString& rgm, const QString& nosso)
{
    // The fields sit at fixed offsets counted from 0: the number takes 181 to 191, the mark 192
    // and the RGM 193 to 197. Each replace swaps a set count of bytes, so the number must have 11
    // characters and the RGM 5; another length would shift what follows it.
    QByteArray linha(250, ' ');
    linha.replace(0, 2, "10");
    linha.replace(181, 11, nosso.toLatin1());
    linha[192] = '5';
    linha.replace(193, 5, rgm.toLatin1());
    return linha + "\r\n";
}

QStringList confereRestauracao(const Escola& e, const QString& pasta)
{
    QStringList achados;
    // The enrolment titles of every unit, with no number yet.
    for (const QString& unidade : e.unidadesComAlunos()) {
        // All units get their titles before the first restoration, because each restoration must
        // also be shown to leave the titles of the other units alone.
        NaUnidade login(e, unidade);
        billing::PedidoDaEdicao p;
        p.edicao = billing::Edicao::BancoDoBrasil;
        p.unidade = unidade;
        p.ano = e.ano;
        p.mes = 1;
        p.dia = 10;
        p.tipo = QStringLiteral("M");
        const auto r = billing::GeracaoDasEdicoes(p).gera();
        if (r.situacao != billing::ResultadoDaEdicao::Situacao::Concluida)
            return {QStringLiteral("a matrícula do Banco do Brasil não foi gerada na unidade %1: %2").arg(unidade, r.erro)};
    }
    // One file naming every student of the school, each with a number of his own.
    QByteArray arquivo;
    QMap<QString, QString> nossoDe;
    for (qsizetype i = 0; i < e.alunos.size(); ++i) {
        // Four fixed digits and the student's position in seven give the 11 characters the line
        // needs: the first student gets 98760000001, the twelfth 98760000012. The position makes
        // each number unique in the school, so a number given to the wrong student shows.
        const QString nosso = QStringLiteral("9876%1").arg(i + 1, 7, 10, QLatin1Char('0'));
        nossoDe.insert(e.alunos.at(i).rgm, nosso);
        arquivo += linhaDaRemessa(e.alunos.at(i).rgm, nosso);
    }
    QDir().mkpath(pasta);
    const QString caminho = pasta + QStringLiteral("/restaura.rem");
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(arquivo) != arquivo.size())
        return {QStringLiteral("o arquivo não foi escrito")};
    // Closed here so that the whole content is on disk before the restoration opens the file by
    // its path.
    f.close();
    const QString leTitulos = QStringLiteral("SELECT CARNUMUNI, CARNUMMAT, CARNOSSO FROM XOVDCAR WHERE CARANOLET = ? AND "
                                             "CARTIPPAG = 'M' AND CARNUMPAR = '99' ORDER BY CARNUMUNI, CARNUMMAT");
    // The working folder belongs to the whole process, so it is put back at the end. From here on
    // the loop leaves with break and not with return, which would skip that. As caminho is used
    // after the change, pasta has to be an absolute path.
    const QString diretorio = QDir::currentPath();
    QDir::setCurrent(pasta);  // "naoachou.txt" goes to the working folder
    for (const QString& unidade : e.unidadesComAlunos()) {
        // Read again for each unit, so the comparison shows what this one restoration did on top
        // of those before it.
        const auto antes = le(leTitulos, {e.ano}, achados);
        if (!antes)
            break;
        billing::ResultadoDaRestauracao r;
        {
            NaUnidade login(e, unidade);
            r = billing::restauraNossoNumero(unidade, caminho, e.ano, QStringLiteral("99"));
        }
        const QString quem = QStringLiteral("restauração na unidade %1").arg(unidade);
        if (r.situacao != billing::ResultadoDaRestauracao::Situacao::Concluida || !r.falhas.isEmpty()) {
            achados << quem + QStringLiteral(": não concluída: %1 %2").arg(r.erro, r.falhas.join(QStringLiteral("; ")));
            break;
        }
        const auto depois = le(leTitulos, {e.ano}, achados);
        if (!depois)
            break;
        // The two readings are compared row by row by index, which makes sense only if both have
        // the same rows in the same order; hence the equal count here and the ORDER BY in the
        // statement.
        if (depois->size() != antes->size()) {
            achados << quem + QStringLiteral(": o número de títulos mudou");
            break;
        }
        QSet<QString> daUnidade;
        for (qsizetype i = 0; i < depois->size(); ++i) {
            const QString u = depois->at(i).value(0).toString(), rgm = depois->at(i).value(1).toString();
            const QString era = antes->at(i).value(2).toString().trimmed(), agora = depois->at(i).value(2).toString().trimmed();
            if (u == unidade) {
                // Filled from the titles and not from the students' units: a student of this very
                // unit who got no enrolment title must also be told as not found, like those of
                // the other units.
                daUnidade.insert(rgm);
                // A title without a number takes the one the file gives its student, while a
                // number already there must survive the restoration. For the school's first
                // student a blank becomes 98760000001.
                const QString esperado = era.isEmpty() ? nossoDe.value(rgm) : era;
                if (agora != esperado)
                    achados << quem + QStringLiteral(": o título do RGM %1 tem o número \"%2\", esperado \"%3\"").arg(rgm, agora, esperado);
            } else if (agora != era) {
                achados << quem + QStringLiteral(": o título do RGM %1 da unidade %2 mudou de \"%3\" para \"%4\"").arg(rgm, u, era, agora);
            }
        }
        // Every other RGM of the file is told as not found here.
        for (const Aluno& a : e.alunos)
            if (!daUnidade.contains(a.rgm) && !r.naoAchados.contains(QStringLiteral("Nao achou RGM - ") + a.rgm))
                achados << quem + QStringLiteral(": o RGM %1 da unidade %2 não foi dado como não achado").arg(a.rgm, a.unidade);
    }
    QDir::setCurrent(diretorio);
    return achados;
}

// ---- "114 - MANUTENÇÃO MATRIC CONFIRMADAS" and its gate

// The unit's clerk marks the year's enrolments as not yet done
// ("Matrículas Efetuadas : N") in the parameters register.
QString marcaMatriculasPorFazer(const Escola& e, const QString& unidade)
{
    // Goes through the register window as a clerk would, choosing the row, editing and saving, so
    // the gate is set by the application's own code. Returns an empty text on success and the
    // reason otherwise.
    NaUnidade login(e, unidade);
    TFrm_PARAMETROS_Unit janela;
    janela.show();
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
    if (!grade)
        return QStringLiteral("sem a grade dos parâmetros");
    int linha = -1;
    // The row must match both the unit and the year, as the grid may list several of each. Cells
    // without an item are passed over before their text is read, and the search stops at the first
    // match.
    for (int r = 0; r < grade->rowCount() && linha < 0; ++r)
        if (grade->item(r, 0) && grade->item(r, 1) && grade->item(r, 0)->text().trimmed() == unidade
            && grade->item(r, 1)->text().trimmed() == e.ano)
            linha = r;
    if (linha < 0)
        return QStringLiteral("os parâmetros de %1 não estão na grade da unidade %2").arg(e.ano, unidade);
    // The row is made current before the edit handler is called, since the handler gets no row as
    // an argument.
    grade->setCurrentCell(linha, 0);
    janela.sbEditarClick();
    auto* caixa = janela.findChild<QComboBox*>(QStringLiteral("Ed_PARSITMAT"));
    if (!caixa)
        return QStringLiteral("sem a caixa \"Matrículas Efetuadas\"");
    caixa->setCurrentText(QStringLiteral("N"));
    janela.SBGRAVAClick();
    // Being back on page 0 is taken as the sign that the save went through; another page means the
    // window is still in the edit.
    if (janela.findChild<QStackedWidget*>(QStringLiteral("Notebook1"))->currentIndex() != 0)
        return QStringLiteral("os parâmetros de %1 da unidade %2 não foram gravados").arg(e.ano, unidade);
    return {};
}

// Opens the gate in every unit, adds two unconfirmed students to each, runs the operation from a
// single unit and compares the enrolments before and after. The seed modulo the number of units
// picks that unit: seed 18 in a school of four gives index 2, the third one.
QStringList confereMatriculasConfirmadas(const Escola& e)
{
    QStringList achados;
    for (const QString& unidade : e.unidades)
        if (const QString falha = marcaMatriculasPorFazer(e, unidade); !falha.isEmpty())
            return {falha};
    // In every unit a student saved without the booklet (not confirmed),
    // and one with a full scholarship, not confirmed either.
    QStringList removidos, mantidos;
    // Runs on across the units, so no two added students share a call number: 91 and 92 in the
    // first unit, 93 and 94 in the second.
    int chamada = 90;
    for (int u = 0; u < e.unidades.size(); ++u) {
        const QString& unidade = e.unidades.at(u);
        NaUnidade login(e, unidade);
        for (const QString& tipo : {QStringLiteral("D"), QStringLiteral("B")}) {
            masterdata::FichaDoAluno f = escola_das_janelas::ficha(QStringLiteral("SEM CARNÊ %1 DA UNIDADE %2").arg(tipo, unidade),
                                                                   e.forma.series.at(u).first().codigo, QStringLiteral("A"),
                                                                   QString::number(++chamada), tipo, QString());
            f.dataMatricula = QStringLiteral("10/01/") + e.ano;
            if (tipo == QLatin1String("D"))
                f.percDesconto = QStringLiteral("10");
            // This leaves the enrolment unconfirmed. Type "D", with its 10 % discount, is expected
            // to be removed, while type "B" has to stay in spite of it.
            f.gerarCarne = false;
            ContextoDaSessao ctx;
            ctx.unidadeAtual = unidade;
            ctx.ano = e.ano;
            ctx.anos = QStringList{e.anoAnterior, e.ano};
            const auto r =
                masterdata::gravaCadastro(f, masterdata::Edicao::Generica, QLatin1String(masterdata::kModoInclusao), ctx);
            if (!r.gravado)
                return {QStringLiteral("o aluno sem carnê (%1) não foi gravado na unidade %2").arg(tipo, unidade)};
            (tipo == QLatin1String("D") ? removidos : mantidos) << r.rgm;
        }
    }
    // Taken after the new students are saved, so that they are in it, and over all units and
    // years, so that a removal reaching too far shows up as well.
    const auto antes = le(QStringLiteral("SELECT HISNUMUNI, HISANOLET, HISNUMMAT FROM XOVDHIS"), {}, achados);
    const auto travas = le(QStringLiteral("SELECT PARNUMUNI, PARSITMAT FROM XOVDPAR WHERE PARDATLET = ?"), {e.ano}, achados);
    if (!antes || !travas)
        return achados;
    // The gate is read from the table: one unit with "N" is enough to count it as open for the
    // school. If none has it, the operation must refuse, and there is nothing further to compare.
    bool aberta = false;
    for (const QSqlRecord& t : *travas)
        aberta |= t.value(1).toString().trimmed() == QLatin1String("N");
    // From one unit, chosen by the seed.
    const QString daVez = e.unidades.at(int(e.forma.semente % quint64(e.unidades.size())));
    ResultadoDoUtilitario r;
    {
        NaUnidade login(e, daVez);
        r = confirmaMatriculas(e.ano);
    }
    const QString quem = QStringLiteral("\"114 - MANUTENÇÃO MATRIC CONFIRMADAS\" na unidade %1").arg(daVez);
    if (!aberta) {
        if (r.situacao != SituacaoDoUtilitario::Recusado)
            achados << quem + QStringLiteral(": a trava do ano estava fechada em toda unidade, e ela não recusou");
        return achados;
    }
    if (r.situacao != SituacaoDoUtilitario::Executado)
        return {quem + QStringLiteral(": não executou: ") + r.erro};
    const auto depois = le(QStringLiteral("SELECT HISNUMUNI, HISANOLET, HISNUMMAT FROM XOVDHIS"), {}, achados);
    if (!depois)
        return achados;
    // The unit, year and RGM joined by a bar identify an enrolment, so the same student in two
    // years gives two separate keys.
    QSet<QString> ficaram;
    for (const QSqlRecord& h : *depois)
        ficaram.insert(h.value(0).toString() + QLatin1Char('|') + h.value(1).toString() + QLatin1Char('|') + h.value(2).toString());
    for (const QSqlRecord& h : *antes) {
        const QString chave = h.value(0).toString() + QLatin1Char('|') + h.value(1).toString() + QLatin1Char('|') + h.value(2).toString();
        // The unit need not be compared, because one RGM numbering serves the whole school. Every
        // enrolment that does not meet both conditions has to remain, which covers the full
        // scholarships, other years and the students of the seed.
        const bool sai = h.value(1).toString() == e.ano && removidos.contains(h.value(2).toString());
        if (sai && ficaram.contains(chave))
            achados << quem + QStringLiteral(": a matrícula não confirmada %1 ficou").arg(chave);
        if (!sai && !ficaram.contains(chave))
            achados << quem + QStringLiteral(": a matrícula %1 foi removida").arg(chave);
    }
    // The gate is the school's for the year: the other year-end operation,
    // and this one again, refuse it from any unit.
    for (const QString& unidade : e.unidades) {
        // The unit that ran the operation is asked along with the others; a refusal in that one
        // alone would show a gate kept by unit instead of by school.
        NaUnidade login(e, unidade);
        if (zeraDescontos(e.ano).situacao != SituacaoDoUtilitario::Recusado)
            achados << QStringLiteral("\"112 - Zerar Descontos\" na unidade %1 correu depois de \"114\" no mesmo ano").arg(unidade);
        if (confirmaMatriculas(e.ano).situacao != SituacaoDoUtilitario::Recusado)
            achados << QStringLiteral("\"114\" na unidade %1 correu de novo no mesmo ano").arg(unidade);
    }
    return achados;
}

// The CI's seeds and a few more of three and four units.
QList<quint64> sementesDasUnidades()
{
    QList<quint64> s = sementesDaIntegracao();
    s << 18 << 19 << 22 << 23;
    return s;
}

class Unidades : public ::testing::TestWithParam<quint64> {};

TEST_P(Unidades, CadaUnidadeImprimeCobraERestauraComoAPrimeira)
{
    // The findings of all six checks are gathered before returning, so one that fails does not
    // hide what the later ones find.
    confereASemente(GetParam(), [](const Escola& e, const QString& pasta) {
        QStringList achados;
        achados << confereReservaDeRgm(e);
        achados << confereRecibos(e);
        achados << confereCartas(e);
        achados << confereReservas(e);
        achados << confereRestauracao(e, pasta);
        achados << confereMatriculasConfirmadas(e);
        return achados;
    });
}

INSTANTIATE_TEST_SUITE_P(Sementes, Unidades, ::testing::ValuesIn(sementes(sementesDasUnidades())), nomeDaSemente);

}  // namespace
