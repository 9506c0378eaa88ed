/*
 * Runs the financial report windows of a seeded school and compares what they print with figures
 * worked out from the database titles and the school's own students. For each unit the titles and
 * classes are read once; each check then drives a window, parses the first document it printed and
 * rebuilds the same amounts as whole cents. Differences are gathered as sentences in one shared
 * list, which is the result, and a run that fails adds its reason there without stopping the
 * checks after it. The session must be open and inside the unit before its reports run.
 */
#include "Resumos.h"

#include "Cobranca.h"
#include "Impressos.h"

#include "db/Consulta.h"
#include "support/GravadorDeMensagens.h"
#include "support/TodosOsRelatorios.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>
#include <array>
#include <functional>
#include <cmath>

namespace escolas {

namespace {

// A title of a unit as the database keeps it, its amounts to the cent.
struct Titulo {
    // Held trimmed because they are compared as text: the year with the school's, the RGM as a map
    // key, the type with the one asked for, the parcel as a group name.
    QString ano, rgm, tipo, parcela;
    // A null column gives an invalid date. Without a valid payment date a title counts as open,
    // and without a valid due date it stays out of the payments listing.
    QDate vencimento, pagamento;
    qint64 pago = 0;   // the paid column: what it bills, then what was paid
    qint64 valor = 0;  // the title's value
};

std::optional<QList<Titulo>> titulosDaUnidade(const QString& unidade, QString* erro)
{
    // The columns fill Titulo by position, so the SELECT and the struct must keep the same order.
    // Rounding to whole cents in the query, with null as 0, lets later sums and comparisons be
    // exact: 123.45 arrives as 12345. Titles of every year come back; the checks pick the year
    // themselves.
    const db::Resultado r = db::executa(
        QStringLiteral("SELECT CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATVEN, CARDATPAG, "
                       "ROUND(COALESCE(CARVALPAG, 0) * 100, 0), ROUND(COALESCE(CARVALCAR, 0) * 100, 0) "
                       "FROM XOVDCAR WHERE CARNUMUNI = ?"),
        {unidade});
    if (!r.ok) {
        *erro = r.mensagem();
        // Keeps a failed query apart from a unit without titles, which gives an empty list. The
        // message is written only on this path.
        return std::nullopt;
    }
    QList<Titulo> t;
    for (const QSqlRecord& l : r.linhas)
        t << Titulo{l.value(0).toString().trimmed(), l.value(1).toString().trimmed(), l.value(2).toString().trimmed(),
                    l.value(3).toString().trimmed(),     l.value(4).toDate(),                l.value(5).toDate(),
                    l.value(6).toLongLong(),             l.value(7).toLongLong()};
    return t;
}

// A series of the unit's class register: its description and school level.
struct Classe {
    QString descricao, grau;
};

std::optional<QMap<QString, Classe>> classesDaUnidade(const QString& unidade, QString* erro)
{
    const db::Resultado r =
        db::executa(QStringLiteral("SELECT CLACODSER, CLADESSER, CLACODGRA FROM XOVDCLA WHERE CLANUMUNI = ?"), {unidade});
    if (!r.ok) {
        *erro = r.mensagem();
        return std::nullopt;
    }
    // Keyed by the trimmed series code, the same key a student's series is looked up by. If a code
    // comes twice, the later row replaces the earlier.
    QMap<QString, Classe> c;
    for (const QSqlRecord& l : r.linhas)
        c.insert(l.value(0).toString().trimmed(), {l.value(1).toString().trimmed(), l.value(2).toString().trimmed()});
    return c;
}

// The name expected for a level's group in the summary. A code other than 0, 1 or 2 stands for
// itself, so a series with no class, whose level is empty, falls into the group with the empty
// name.
QString nomeDoNivel(const QString& grau)
{
    if (grau == QLatin1String("0"))
        return QStringLiteral("Educação Infantil");
    if (grau == QLatin1String("1"))
        return QStringLiteral("Ensino Fundamental");
    if (grau == QLatin1String("2"))
        return QStringLiteral("Ensino Médio");
    return grau;
}

// A percentage to 1/10,000, as typed ("12,5") or printed ("12,5%"); 0 when
// there is none.
qint64 percentual(QString texto)
{
    texto = texto.remove(QLatin1Char('%')).trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    // "12,5%" becomes 12.5 and then 125000. Rounding rather than truncating matters because a
    // decimal fraction held in binary can land just under the whole number.
    return std::llround(texto.toDouble() * 10000);
}

// The first amount found in the text, in cents, or -1 when there is none, so that a blank field
// does not pass for a printed 0,00.
qint64 valorDe(const QString& texto) { return valoresNoTexto(texto).value(0, -1); }

QString emTexto(const std::array<qint64, 3>& v)
{
    return emReais(v[0]) + QStringLiteral(" / ") + emReais(v[1]) + QStringLiteral(" / ") + emReais(v[2]);
}

// What one list holds that the other does not, a few of each.
void diferencas(QStringList& achados, const QString& nome, QStringList impressos, QStringList esperados)
{
    // Both lists are sorted so that one pass can pair equal lines. Each line pairs with one line
    // only, so repeated lines are counted, not merged.
    impressos.sort();
    esperados.sort();
    QStringList sobram, faltam;
    qsizetype i = 0, j = 0;
    while (i < impressos.size() || j < esperados.size()) {
        // The smaller head has no partner in the other list. With "a", "a", "b" printed and "a",
        // "b" expected, the first "a" pairs, the second is smaller than "b" and is left over, then
        // "b" pairs. The size tests come first so that neither index reads past its end.
        if (j == esperados.size() || (i < impressos.size() && impressos[i] < esperados[j]))
            sobram << impressos[i++];
        else if (i == impressos.size() || esperados[j] < impressos[i])
            faltam << esperados[j++];
        else
            ++i, ++j;
    }
    // The count covers all the missing lines, while the text quotes at most eight of them.
    if (!faltam.isEmpty())
        achados << nome + QStringLiteral(": %1 linha(s) esperada(s) não impressa(s): %2")
                              .arg(faltam.size())
                              .arg(faltam.mid(0, 8).join(QStringLiteral("; ")));
    if (!sobram.isEmpty())
        achados << nome + QStringLiteral(": %1 linha(s) impressa(s) sem título que as dê: %2")
                              .arg(sobram.size())
                              .arg(sobram.mid(0, 8).join(QStringLiteral("; ")));
}

// What stopped a run or left it without the pages it must print; empty
// when it printed them.
QString falhaDaRodada(const todos::Paginas& p, bool grafico)
{
    if (!p.falha.isEmpty() || !p.janelasInesperadas.isEmpty())
        return p.falha + p.janelasInesperadas.join(QLatin1Char(' '));
    // The caller says which kind of output it will read, graphic or matrix. An empty result
    // therefore guarantees that list has a first document, which the callers take without testing
    // again.
    if (grafico ? p.graficos.isEmpty() : p.matriciais.isEmpty())
        return QStringLiteral("nada impresso (%1)").arg(p.mensagens.join(QLatin1Char(' ')));
    return {};
}

// The units' students of the year by RGM.
QMap<QString, const Aluno*> alunosDaUnidade(const Escola& e, const QString& unidade)
{
    // The pointers lead into the school's own list, so they hold only while that list lives
    // unchanged. For a repeated RGM the last student is kept.
    QMap<QString, const Aluno*> r;
    for (const Aluno& a : e.alunos)
        if (a.unidade == unidade)
            r.insert(a.rgm, &a);
    return r;
}

// The summary by parcel, series and level: each group's billed, paid (a
// payment date on or after 01/01/1950) and open amounts are those of the
// unit's titles of the year whose student the unit holds, each at its paid
// column; each group prints once, with the running grand totals under it.
void resumoDoFinanceiro(QStringList& achados, const Escola& e, const QString& unidade, const QList<Titulo>& titulos,
                        const QMap<QString, Classe>& classes, GravadorDeMensagens& mensagens)
{
    // Transferred students stay in this map, so their titles count in the summary; the payments
    // listing further down leaves them out.
    const QMap<QString, const Aluno*> alunos = alunosDaUnidade(e, unidade);
    // Each row gives the button to select, the name used in the findings and the function that
    // finds a title's group. The parcel comes from the title itself, series and level from its
    // student.
    const struct {
        const char* botao;
        const char* nome;
        std::function<QString(const Titulo&, const Aluno&)> grupo;
    } filtros[] = {
        {"rgFiltroParcela", "parcela", [](const Titulo& t, const Aluno&) { return t.parcela; }},
        {"rgFiltroSerie", "série", [](const Titulo&, const Aluno& a) { return a.serie; }},
        {"rgFiltroCurso", "curso", [&](const Titulo&, const Aluno& a) { return nomeDoNivel(classes.value(a.serie).grau); }},
    };
    for (const auto& f : filtros) {
        const QString nome =
            QStringLiteral("resumo do financeiro por %1 na unidade %2").arg(QString::fromUtf8(f.nome), unidade);
        // The three amounts are, in order, billed, paid and open, here and in each array below.
        QMap<QString, std::array<qint64, 3>> esperados;
        std::array<qint64, 3> geral{};
        for (const Titulo& t : titulos) {
            const Aluno* a = alunos.value(t.rgm);
            // Skips titles of another year and those whose RGM is not a student of this unit.
            if (t.ano != e.ano || !a)
                continue;
            std::array<qint64, 3>& g = esperados[f.grupo(t, *a)];
            const bool pago = t.pagamento.isValid() && t.pagamento >= QDate(1950, 1, 1);
            // The same amount goes to billed and to either paid or open, for the group and the
            // unit alike, so billed = paid + open holds by construction. A paid title of 100,00
            // and an open one of 50,00 give 15000, 10000 and 5000.
            for (std::array<qint64, 3>* x : {&g, &geral}) {
                (*x)[0] += t.pago;
                (*x)[pago ? 1 : 2] += t.pago;
            }
        }
        const todos::Paginas p = todos::executa(QStringLiteral("Trel_fina_resumo"), mensagens, {{f.botao, true}});
        if (const QString falha = falhaDaRodada(p, true); !falha.isEmpty()) {
            achados << nome + QStringLiteral(": ") + falha;
            continue;
        }
        // A group's line, then the running grand totals under it.
        QMap<QString, std::array<qint64, 3>> impressos;
        // The running sum restarts with each filter. The last total stays at zeros if the report
        // prints none, which then differs from the unit's total unless that is zero too.
        std::array<qint64, 3> acumulado{}, ultimoTotal{};
        QString grupo;
        for (const LinhaDoDocumento& l : linhasDoDocumento(p.graficos.first())) {
            if (l.campos.contains(QStringLiteral("GERADO"))) {
                // Kept beyond this line because the total line that follows carries no group name
                // of its own, and its finding quotes this one.
                grupo = l.campos.value(QStringLiteral("GRUPO")).trimmed();
                const std::array<qint64, 3> v{valorDe(l.campos.value(QStringLiteral("GERADO"))),
                                              valorDe(l.campos.value(QStringLiteral("PAGO"))),
                                              valorDe(l.campos.value(QStringLiteral("INADIMPLENCIA")))};
                if (impressos.contains(grupo))
                    achados << nome + QStringLiteral(": grupo \"%1\" impresso duas vezes").arg(grupo);
                // A repeated group keeps its last amounts here, yet both printings enter the
                // running sum below.
                impressos.insert(grupo, v);
                // Fields without an amount are caught here as well: three missing ones read as -1
                // each, and -1 is not -2.
                if (v[0] != v[1] + v[2])
                    achados << nome + QStringLiteral(": grupo \"%1\" gerado %2, pago e inadimplente %3 e %4")
                                          .arg(grupo, emReais(v[0]), emReais(v[1]), emReais(v[2]));
                for (int i = 0; i < 3; ++i)
                    acumulado[i] += v[i];
            } else if (l.campos.contains(QStringLiteral("TOTALGERADO"))) {
                ultimoTotal = {valorDe(l.campos.value(QStringLiteral("TOTALGERADO"))),
                               valorDe(l.campos.value(QStringLiteral("TOTALPAGO"))),
                               valorDe(l.campos.value(QStringLiteral("TOTALINADIMPLENCIA")))};
                // Compared at each total line, so the finding points to the first group where the
                // running sum goes astray, not just to a wrong end.
                if (ultimoTotal != acumulado)
                    achados << nome + QStringLiteral(": total geral sob \"%1\" impresso %2, os grupos até ali somam %3")
                                          .arg(grupo, emTexto(ultimoTotal), emTexto(acumulado));
            }
        }
        // The union of both key sets catches groups found on one side only. An absent group reads
        // as three zeros, so it differs only when the other side has a nonzero amount.
        QStringList chaves = impressos.keys() + esperados.keys();
        chaves.removeDuplicates();
        for (const QString& k : std::as_const(chaves))
            if (impressos.value(k) != esperados.value(k))
                achados << nome + QStringLiteral(": grupo \"%1\" impresso %2, os títulos dão %3")
                                      .arg(k,
                                           impressos.contains(k) ? emTexto(impressos.value(k)) : QStringLiteral("nada"),
                                           emTexto(esperados.value(k)));
        if (ultimoTotal != geral)
            achados << nome + QStringLiteral(": total geral impresso %1, os títulos da unidade dão %2")
                                  .arg(emTexto(ultimoTotal), emTexto(geral));
    }
}

// A student's line of the summary by student, as a text to compare.
QString linhaDoAluno(const QString& serie, const QString& nome, qint64 percentual, qint64 mensalidade, qint64 desconto,
                     qint64 liquido)
{
    // Used to word the findings; the match itself is made on the separate fields. The percentage
    // returns from its 1/10,000 units, 125000 giving 12.5000%.
    return QStringLiteral("%1 | %2 | %3% | %4 - %5 = %6")
        .arg(serie, nome, QString::number(percentual / 10000.0, 'f', 4), emReais(mensalidade), emReais(desconto),
             emReais(liquido));
}

// The summary by student of a school year typed in its box: each student
// of the unit's year but the transferred once, under his series' description, with his percentage,
// the class fee, the discount and the fee after it (a halfway cent either
// way, the discount the fee less it); each series' count of lines and the
// running grand count, discount and net the sums of the lines printed.
void resumoPorAluno(QStringList& achados, const Escola& e, const QString& unidade, const QMap<QString, Classe>& classes,
                    const QString& ano, GravadorDeMensagens& mensagens)
{
    const QString nome = QStringLiteral("resumo financeiro por aluno de %1 na unidade %2").arg(ano, unidade);
    const todos::Paginas p = todos::executa(QStringLiteral("Trel_fina_resumo_res"), mensagens, {{"anobox", ano}});
    if (const QString falha = falhaDaRodada(p, true); !falha.isEmpty()) {
        achados << nome + QStringLiteral(": ") + falha;
        return;
    }
    struct Impressa {
        QString serie, nome;
        qint64 percentual, mensalidade, desconto, liquido;
    };
    QList<Impressa> impressas;
    QString serie;
    // The first counter restarts with each series, while the second and the sums below run on to
    // the end of the report.
    int naSerie = 0, contagem = 0;
    qint64 descontos = 0, liquidos = 0;
    for (const LinhaDoDocumento& l : linhasDoDocumento(p.graficos.first())) {
        if (l.banda == relatorio::TipoBanda::CabecalhoGrupo && l.campos.contains(QStringLiteral("CLADESSER"))) {
            // Must be tested before the name is replaced. A header repeated for the same series
            // keeps its count; a new series starts from zero.
            if (serie != l.campos.value(QStringLiteral("CLADESSER")).trimmed())
                naSerie = 0;
            serie = l.campos.value(QStringLiteral("CLADESSER")).trimmed();
            // The level's abbreviation beside the series' description.
            QString nivel;
            // The page gives the series' description and not its code, so the class is searched by
            // description. If several classes share one, the last in code order decides the level.
            for (const Classe& c : classes)
                if (c.descricao == serie)
                    nivel = c.grau == QLatin1String("0")   ? QStringLiteral("E.I.")
                            : c.grau == QLatin1String("1") ? QStringLiteral("E.F.")
                            : c.grau == QLatin1String("2") ? QStringLiteral("E.M.")
                                                           : QString();
            if (l.campos.value(QStringLiteral("NIVEL")).trimmed() != nivel)
                achados << nome + QStringLiteral(": a série \"%1\" traz o nível \"%2\", esperado \"%3\"")
                                      .arg(serie, l.campos.value(QStringLiteral("NIVEL")).trimmed(), nivel);
        } else if (l.campos.contains(QStringLiteral("ALUNOMALU"))) {
            const Impressa i{serie,
                             l.campos.value(QStringLiteral("ALUNOMALU")).simplified(),
                             percentual(l.campos.value(QStringLiteral("PERCENTUAL"))),
                             valorDe(l.campos.value(QStringLiteral("CLAVALIND"))),
                             valorDe(l.campos.value(QStringLiteral("DESCONTO"))),
                             valorDe(l.campos.value(QStringLiteral("LIQUIDO")))};
            impressas << i;
            ++naSerie;
            ++contagem;
            descontos += i.desconto;
            liquidos += i.liquido;
        } else if (l.campos.contains(QStringLiteral("QTDSERIE"))) {
            // The dot is the thousands separator and would make toInt() fail and return 0: "1.234"
            // has to become 1234.
            const int impressa = l.campos.value(QStringLiteral("QTDSERIE")).remove(QLatin1Char('.')).trimmed().toInt();
            if (impressa != naSerie)
                achados << nome + QStringLiteral(": subtotal de \"%1\" conta %2 alunos, a série imprimiu %3")
                                      .arg(serie)
                                      .arg(impressa)
                                      .arg(naSerie);
            naSerie = 0;
        } else if (l.campos.contains(QStringLiteral("QTDGERAL"))) {
            const int impressa = l.campos.value(QStringLiteral("QTDGERAL")).remove(QLatin1Char('.')).trimmed().toInt();
            const qint64 d = valorDe(l.campos.value(QStringLiteral("DESCONTOGERAL")));
            const qint64 n = valorDe(l.campos.value(QStringLiteral("LIQUIDOGERAL")));
            // Each grand total is compared with the student lines read so far, so a total printed
            // under each series is checked at its own point.
            if (impressa != contagem || d != descontos || n != liquidos)
                achados << nome + QStringLiteral(": total geral sob \"%1\" impresso %2 alunos, %3 de desconto e %4 líquido; "
                                                 "as linhas até ali somam %5, %6 e %7")
                                      .arg(serie)
                                      .arg(impressa)
                                      .arg(emReais(d), emReais(n))
                                      .arg(contagem)
                                      .arg(emReais(descontos), emReais(liquidos));
        }
    }
    // Each student the unit holds, matched to a printed line of his; a
    // halfway fee after discount may print either cent.
    QStringList faltam;
    for (const Aluno& a : e.alunos) {
        // The year before holds those enrolled then too, in the same series.
        if (a.unidade != unidade || a.tipo == QLatin1String("T") || (ano != e.ano && !a.anoAnterior))
            continue;
        // The fee is looked up by unit and series alone, so both school years are expected to
        // print the same fee.
        const qint64 mensalidade = e.mensalidade.value(a.unidade + QLatin1Char('|') + a.serie);
        const ValorEsperado v = valorComDesconto(mensalidade, a.desconto);
        const QString descricao = classes.value(a.serie).descricao;
        // A negative discount is expected to print as 0%.
        const qint64 pct = std::max<qint64>(percentual(a.desconto), 0);
        const auto certa = [&](const Impressa& i) {
            // On a tie either neighbouring cent passes: with 5000 computed, 5000 and 5001 are both
            // accepted. The discount is then tied to the printed net, so a fee of 10001 needs 5001
            // or 5000 beside it.
            const bool liquido = i.liquido == v.centavos || (v.empate && i.liquido == v.centavos + 1);
            return i.serie == descricao && i.nome == a.nome.simplified() && i.percentual == pct
                   && i.mensalidade == mensalidade && liquido && i.desconto == mensalidade - i.liquido;
        };
        const auto achada = std::find_if(impressas.begin(), impressas.end(), certa);
        if (achada != impressas.end()) {
            // A matched line is used up, so two students with the same name and figures need two
            // lines, and whatever remains at the end belongs to nobody.
            impressas.erase(achada);
            continue;
        }
        faltam << QStringLiteral("RGM ") + a.rgm + QStringLiteral(": ")
                      + linhaDoAluno(descricao, a.nome.simplified(), pct, mensalidade, mensalidade - v.centavos, v.centavos)
                      + (v.empate ? QStringLiteral(" (ou um centavo a mais)") : QString());
    }
    QStringList sobram;
    for (const Impressa& i : std::as_const(impressas))
        sobram << linhaDoAluno(i.serie, i.nome, i.percentual, i.mensalidade, i.desconto, i.liquido);
    if (!faltam.isEmpty())
        achados << nome + QStringLiteral(": %1 aluno(s) sem a sua linha: %2").arg(faltam.size()).arg(faltam.mid(0, 8).join(QStringLiteral("; ")));
    if (!sobram.isEmpty())
        achados << nome + QStringLiteral(": %1 linha(s) que não são de aluno da unidade: %2").arg(sobram.size()).arg(sobram.mid(0, 8).join(QStringLiteral("; ")));
}

// The payments listing of the summary by student, of a title type and a
// range of due dates: each paid title (a payment after 01/01/1950) of the
// type due in the range once, at its value to the cent, with its student's
// series; each title of a student the year's rows do not hold (another
// year's, a transferred student's) named by its RGM; the total the sum of
// the lines.
void pagamentosDoResumo(QStringList& achados, const Escola& e, const QString& unidade, const QList<Titulo>& titulos,
                        GravadorDeMensagens& mensagens)
{
    // Without the transferred, whose titles are thus expected among the RGMs the listing cannot
    // match.
    QMap<QString, const Aluno*> alunos;
    for (const Aluno* a : alunosDaUnidade(e, unidade))
        if (a->tipo != QLatin1String("T"))
            alunos.insert(a->rgm, a);
    const int ano = e.forma.ano;
    // Type and inclusive range of due dates for each run. The day before 1 March gives 28 or 29
    // February without a leap year test.
    const struct {
        const char* tipo;
        QDate inicio, fim;
    } rodadas[] = {
        {"P", QDate(ano, 1, 1), QDate(ano, 12, 31)},
        {"M", QDate(ano, 1, 1), QDate(ano, 12, 31)},
        {"P", QDate(ano, 2, 1), QDate(ano, 3, 1).addDays(-1)},
    };
    // The greedy start takes the name, spaces included, and leaves the last five fields: series,
    // RGM, parcel, due date and value. "X Y 5A 1234 03 10/02/2024 1.234,56" yields 5A, 1234, 03,
    // the date and the amount. None of the first three may contain a space.
    static const QRegularExpression linhaDoTitulo(
        QStringLiteral("^.* (\\S+) (\\S+) (\\S+) ([0-9]{2}/[0-9]{2}/[0-9]{4}) (-?[0-9][0-9.]*,[0-9]{2})$"));
    static const QRegularExpression naoLocalizado(QStringLiteral("localizado : (\\S+)"));
    for (const auto& r : rodadas) {
        const QString tipo = QString::fromLatin1(r.tipo);
        const QString nome = QStringLiteral("relação de pagamentos (%1) de %2 a %3 na unidade %4")
                                 .arg(tipo, r.inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                      r.fim.toString(QStringLiteral("dd/MM/yyyy")), unidade);
        QStringList esperadas, semAluno;
        qint64 total = 0;
        for (const Titulo& t : titulos) {
            if (!t.vencimento.isValid() || t.vencimento < r.inicio || t.vencimento > r.fim)
                continue;
            // A title of another year gets no student even if its RGM is enrolled now.
            const Aluno* a = t.ano == e.ano ? alunos.value(t.rgm) : nullptr;
            if (!a) {
                // Added before type and payment are looked at, so titles of either kind, paid or
                // open, count here, and an RGM appears once for each of its titles in the range.
                semAluno << t.rgm;
                continue;
            }
            // Stricter than the summary by group: a payment dated exactly 01/01/1950 counts as
            // paid there but not here.
            if (t.tipo != tipo || !t.pagamento.isValid() || t.pagamento <= QDate(1950, 1, 1))
                continue;
            // Field order and formats must equal those rebuilt from the printed line below, since
            // the two are compared as plain text.
            esperadas << QStringList{a->serie, t.rgm, t.parcela, t.vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                                     emReais(t.valor)}
                             .join(QLatin1Char(' '));
            total += t.valor;
        }
        QList<todos::Escolha> escolhas{{"DATAINICIAL", r.inicio.toString(QStringLiteral("dd/MM/yyyy"))},
                                       {"DATAFINAL", r.fim.toString(QStringLiteral("dd/MM/yyyy"))},
                                       {"__mostra__", QStringLiteral("cbm")},
                                       {"cbm", true}};
        // The runs for type P leave this button untouched.
        if (tipo == QLatin1String("M"))
            escolhas << todos::Escolha{"RadioButton1", true};
        const todos::Paginas p = todos::executa(QStringLiteral("Trel_fina_resumo_res"), mensagens, escolhas);
        if (const QString falha = falhaDaRodada(p, false); !falha.isEmpty()) {
            achados << nome + QStringLiteral(": ") + falha;
            continue;
        }
        const QStringList linhas = linhasDe(p.matriciais.first());
        QStringList impressas, impressosSemAluno;
        for (const QString& l : linhas) {
            // Tested before the title pattern, so a line naming an unmatched RGM is never read as
            // a title. Lines that fit neither pattern, such as headings, are passed over.
            if (const auto m = naoLocalizado.match(l); m.hasMatch())
                impressosSemAluno << m.captured(1);
            else if (const auto t = linhaDoTitulo.match(l); t.hasMatch())
                impressas << QStringList{t.captured(1), t.captured(2), t.captured(3), t.captured(4),
                                         emReais(valorDe(t.captured(5)))}
                                 .join(QLatin1Char(' '));
        }
        diferencas(achados, nome, impressas, esperadas);
        diferencas(achados, nome + QStringLiteral(" (matrículas não localizadas)"), impressosSemAluno, semAluno);
        const auto impresso = valoresDepoisDe(linhas, QStringLiteral("Total:"));
        // A missing total reads as -1, so even a range without expected titles must print a total
        // of zero.
        if (!impresso || impresso->value(0, -1) != total)
            achados << nome + QStringLiteral(": total impresso %1, os títulos listados somam %2")
                                  .arg(impresso && !impresso->isEmpty() ? emReais(impresso->first()) : QStringLiteral("nada"),
                                       emReais(total));
    }
}

}  // namespace

QStringList confereResumos(const Escola& e, const QString& pasta)
{
    // The generators run before the titles are read below, so the expected figures include what
    // they wrote. Their findings open the list.
    QStringList achados = rodaOsGeradores(e, pasta);
    todos::SessaoDaEscola sessao(e.forma.edicao);
    sessao.abrePrincipal(e.ano);
    GravadorDeMensagens mensagens;
    for (const QString& unidade : e.unidades) {
        sessao.entraNaUnidade(unidade);
        QString erro;
        const auto titulos = titulosDaUnidade(unidade, &erro);
        const auto classes = classesDaUnidade(unidade, &erro);
        // Both readings share one message, so if both fail it is the one from the classes. The
        // unit is left out and the next one still runs.
        if (!titulos || !classes) {
            achados << QStringLiteral("os títulos e as classes da unidade %1 não foram lidos: ").arg(unidade) + erro;
            continue;
        }
        resumoDoFinanceiro(achados, e, unidade, *titulos, *classes, mensagens);
        // The titles are not needed here: the summary by student rests on the enrolled students
        // and their fees, for this year and the one before.
        for (const QString& ano : {e.ano, e.anoAnterior})
            resumoPorAluno(achados, e, unidade, *classes, ano, mensagens);
        pagamentosDoResumo(achados, e, unidade, *titulos, mensagens);
    }
    return achados;
}

}  // namespace escolas
