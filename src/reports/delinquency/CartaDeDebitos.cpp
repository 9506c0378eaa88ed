/*
 * Reads a unit's unpaid titles and prints, for each student in debt, a letter listing them with
 * corrected values, at most two letters a page. The titles are grouped by RGM, and each student's
 * group is turned into a list of entries and a total before anything prints. The length of that
 * list gives the letter's height, which decides whether a second letter fits. The height formula
 * and the printing routines describe the same layout, so they have to change together. The list
 * also relies on each student's titles coming in ascending order of due date.
 */
#include "app/ImpressosMatriciais.h"
#include "db/Banco.h"
#include "db/MatriculaNoImpresso.h"
#include "db/TotalImpresso.h"
#include "db/Configuracao.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "app/Rotinas.h"
#include "platform/ui/Mascara.h"
#include "reports/delinquency/Cartas.h"

#include <QSqlQuery>

namespace inadimplencia {

// Reads the titles due from 1 January of the year before the school year up to the issue date,
// both ends included. For school year "2024" the window opens on 1 January 2023. The type filter
// is appended according to the choice of titles.
db::Lido<Linhas> buscaTitulosDaCartaDeDebitos(const BuscaDaCartaDeMeses& b, const QDate& emissao)
{
    // The letters look a student's titles up by RGM: only the unit's are
    // read, as another unit numbers its own students from the same codes.
    QString sql = QStringLiteral("SELECT " CARTAS_COLUNAS_DOS_TITULOS " FROM XOVDCAR WHERE CARNUMUNI = ? "
                                 "AND CARDATVEN BETWEEN ? AND ? AND CARVALCAR > 0 AND CARTIPPAG <> 'D' AND CARDATPAG IS NULL ");
    QVariantList valores{b.unidade, QDate(b.anoLetivo.toInt() - 1, 1, 1), emissao};
    switch (b.titulos) {
    case TitulosDaCarta::Mensalidades: sql += QStringLiteral("AND CARTIPPAG = 'P' "); break;
    case TitulosDaCarta::Matricula: sql += QStringLiteral("AND CARTIPPAG = 'M' "); break;
    // The RGM filter applies to events; the other choices read the whole unit and leave it to the
    // letters to pick each student's titles.
    case TitulosDaCarta::Eventos:
        sql += QStringLiteral("AND CARTIPPAG = 'E' ");
        if (!b.rgm.isEmpty()) {
            sql += QStringLiteral("AND CARNUMMAT = ? ");
            valores << b.rgm;
        }
        break;
    case TitulosDaCarta::Geral: break;
    }
    // debitosDoAluno stops at the first title past the issue date, so due dates have to ascend
    // within a student. With Geral the types are mixed and the date follows the RGM directly. The
    // other choices read a single type, so sorting by type first does not disturb the date order.
    sql += b.titulos == TitulosDaCarta::Geral ? QStringLiteral("ORDER BY CARNUMMAT, CARDATVEN")
                                              : QStringLiteral("ORDER BY CARNUMMAT, CARTIPPAG, CARDATVEN");
    return consulta(sql, valores);
}

// Reads the events of every unit into one hash, which is why the unit is part of the key. If two
// rows give the same key, the later one replaces the earlier.
db::Lido<QHash<QString, QString>> descricoesDosEventos()
{
    const auto linhas = consulta(QStringLiteral("SELECT EVENUMUNI, EVECODEVE, EVEDESEVE FROM XOVDEVE"));
    if (!linhas)
        return linhas.falha();
    QHash<QString, QString> eventos;
    for (const Linha& l : *linhas)
        eventos.insert(chaveDoEvento(texto(l, "EVENUMUNI"), texto(l, "EVECODEVE")), texto(l, "EVEDESEVE"));
    return eventos;
}

// Gives unit and code one form, so that codes stored with different padding still meet: unit "1"
// with code "7" or "07" gives "1/07". A code that is not a number becomes "00". Lookups have to
// build their key here too.
QString chaveDoEvento(const QString& unidade, const QString& codigo)
{
    return unidade.trimmed() + QLatin1Char('/') + QStringLiteral("%1").arg(codigo.trimmed().toInt(), 2, 10, QLatin1Char('0'));
}

namespace {

// Calls FraseDoNivel without the third argument that nivelDaCarta passes, and with a list of its
// own, so a change to the series in one letter does not reach the other.
QString nivelDaCartaDeDebitos(const QString& serie)
{
    static const QStringList infantil{QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("J1"),
                                      QStringLiteral("J2"), QStringLiteral("PP")};
    return FraseDoNivel(serie, infantil);
}

}  // namespace

namespace {

// The debts list of a student as it prints: its entries in order and the
// corrected total.
struct Debitos {
    QStringList entradas;
    db::TotalImpresso total;  // of the lines printed
};

// Turns one student's titles into printable entries and their total. It expects the rows of a
// single student, in ascending order of due date. Titles due on the current day are not overdue
// yet and are skipped.
Debitos debitosDoAluno(const Linhas& titulos, const QHash<QString, QString>& eventos, const QDate& emissao,
                       const QDate& hoje)
{
    Debitos d;
    // Kept outside the loop, so a title of a type other than M, P or E goes on with the
    // description of the row before it.
    QString descricao;
    for (const Linha& l : titulos) {
        const QDate vencimento = data(l, "CARDATVEN");
        // Stopping here instead of skipping is right only because the rows are sorted by due date:
        // the ones after this are later still.
        if (vencimento > emissao)
            break;
        if (!(vencimento < hoje))
            continue;
        const db::Dinheiro corrigido = valorCorrigido(l, hoje);
        const QString valor = ui::formataMascara(corrigido, QStringLiteral("#0.00"));
        // An event's name is cut to 25 characters to leave room for the month, the year and the
        // amount in half a line.
        const QString tipo = texto(l, "CARTIPPAG");
        if (tipo == QLatin1String("M"))
            descricao = QStringLiteral("Matricula");
        else if (tipo == QLatin1String("P"))
            descricao = QStringLiteral("Mensalidade");
        else if (tipo == QLatin1String("E"))
            descricao = eventos.value(chaveDoEvento(texto(l, "CARNUMUNI"), texto(l, "CARCODEVE"))).left(25);
        d.total += corrigido;
        // The test is on the formatted text, so it depends on the mask above giving a comma and
        // two decimals. Changing the mask would let zero entries into the list.
        if (valor == QLatin1String("0,00"))
            continue;
        // The description follows the year with no space, as in "2024Mensalidade->150,00".
        d.entradas.append(ui::nomeDoMesAbreviado(vencimento.month()) + QLatin1Char(' ') + vencimento.toString(QStringLiteral("yyyy"))
                          + descricao + QStringLiteral("->") + valor);
    }
    return d;
}

// How far below its first line the total line of a debts list falls: two
// entries a line, the total on the next line after a left-column entry or
// when nothing printed, else beside the last pair's line.
int linhaDoTotal(const Debitos& d) { return std::max<int>(1, (d.entradas.size() + 1) / 2); }

int imprimeDebitos(matricial::Trabalho& t, int linha, const Debitos& d)
{
    const int inicio = linha;
    for (qsizetype i = 0; i < d.entradas.size(); ++i) {
        // An event's name with an amount of thousands condenses to keep to
        // its half of the line.
        if (i % 2 == 0) {
            t.impNaLargura(linha, 2, d.entradas.at(i), 39);
        } else {
            t.impNaLargura(linha, 40, d.entradas.at(i));
            ++linha;
        }
    }
    const QString textoTotal = QStringLiteral("Total:") + ui::formataMascara(d.total, QStringLiteral("##,#00.00"));
    // After a left-column entry, or with no entries, linha has not moved on yet and is advanced
    // here. After a full pair the loop has already advanced it, and the total goes further to the
    // right.
    if (d.entradas.size() % 2 == 1 || d.entradas.isEmpty()) {
        ++linha;
        t.imp(linha, 5, textoTotal);
    } else {
        t.imp(linha, 45, textoTotal);
    }
    // Ties the printing to linhaDoTotal, on which the page-fit test rests. The check is present in
    // debug builds, so a change in the layout should be tried there.
    Q_ASSERT(linha == inicio + linhaDoTotal(d));
    return linha;
}

}  // namespace

// Entry point for callers that hold one student's titles and want the same list as in these
// letters. The titles need the same date order, and the result is again the line of the total.
int imprimeDebitos(matricial::Trabalho& t, int linha, const Linhas& titulos, const QHash<QString, QString>& eventos,
                   const QDate& emissao, const QDate& hoje)
{
    return imprimeDebitos(t, linha, debitosDoAluno(titulos, eventos, emissao, hoje));
}

namespace {

// The letters' heights from their first line to "A Direção." included.
int alturaDaCarta(int modelo, const Debitos& debitos) { return (modelo == 1 ? 25 : 28) + linhaDoTotal(debitos); }

// Prints the shorter letter and returns its last line. The debts start at l + 15 and the letter
// ends 9 lines below the total, which makes the 25 lines plus linhaDoTotal that alturaDaCarta
// counts. With three debts the total is on l + 17, the end on l + 26, and the height is 27.
int cartaModelo1(matricial::Trabalho& t, int l, const Linha& m, const Debitos& debitos, const DadosDaCartaDeMeses& d)
{
    // Writes from column 2 without condensing, so the fixed texts have to fit the page width as
    // they are.
    auto imp = [&t](int linha, const QString& texto) { t.imp(linha, 2, texto); };
    // The school's name and the lines with the student's data condense when
    // long texts need it.
    auto impDados = [&t](int linha, const QString& texto) { t.impNaLargura(linha, 2, texto); };
    t.impNaLargura(l, 35, d.escola.left(50));
    t.imp(l + 1, 30, QStringLiteral("C O M U N I C A D O"));
    t.imp(l + 3, 47, linhaDeDataDoImpresso(d.emissao));
    imp(l + 3, QStringLiteral("Senhores Pais,"));
    imp(l + 5, QStringLiteral("     Na economia atual percebemos que a instituição educacional é, geralmente,"));
    imp(l + 6, QStringLiteral("o primeiro alvo da inadimplência."));
    imp(l + 7, QStringLiteral("     Contudo, vale lembrar que é através das mensalidades que podemos dar "));
    imp(l + 8, QStringLiteral("sequência nos projetos previstos para o bom andamento da instituição e assim"));
    imp(l + 9, QStringLiteral("continuar atendendo nossos alunos com a mesma qualidade."));
    imp(l + 10, QStringLiteral("     Em nossos registros não consta(m) o(s) pagamento(s)da(s) mensalidade(s)"));
    impDados(l + 11, QStringLiteral("de seu(sua) filho(a) ") + texto(m, "ALUNOMALU") + QStringLiteral(" - RGM: ")
                    + texto(m, "HISNUMMAT"));
    // The sentence ends in "de " because the school year opens the next line.
    impDados(l + 12, db::fraseDaMatricula(db::matriculaNoImpresso(m), QStringLiteral(", devidamente matriculado(a) na "),
                                          texto(m, "CLADESSER") + QStringLiteral(", turma ") + texto(m, "HISTIPTUR")
                                              + nivelDaCartaDeDebitos(texto(m, "HISNUMSER")))
                         + QStringLiteral("de "));
    imp(l + 13, d.anoLetivo + QStringLiteral(", referente ao (s) mês(meses) abaixo:"));
    // Everything below is placed from the total's line, so the closing text moves down as the list
    // grows.
    const int total = imprimeDebitos(t, l + 15, debitos);
    imp(total + 2, QStringLiteral("     Solicitamos o comparecimento na secretaria no prazo de trÊs dias."));
    imp(total + 3, QStringLiteral("     Caso o pagamento já tenha sido efetuado, pedimos a gentileza de nos"));
    imp(total + 4, QStringLiteral("enviar o comprovante para regularizarmos nossos arquivos contábeis."));
    imp(total + 5, QStringLiteral("     Contamos desde já com sua colaboração."));
    // The spaces do the positioning: 63 of them from column 2 start the text at column 65, and the
    // 68 on the next line start it at column 70.
    imp(total + 8, QString(63, QLatin1Char(' ')) + QStringLiteral("Atenciosamente,"));
    imp(total + 9, QString(68, QLatin1Char(' ')) + QStringLiteral("A Direção."));
    return total + 9;
}

// Prints the longer letter and returns its last line. The debts start at l + 7 and the letter ends
// 20 lines below the total, matching the 28 lines plus linhaDoTotal in alturaDaCarta.
int cartaModelo2(matricial::Trabalho& t, int l, const Linha& m, const Debitos& debitos, const DadosDaCartaDeMeses& d)
{
    auto imp = [&t](int linha, const QString& texto) { t.imp(linha, 2, texto); };
    // The school's name ends before the heading, or the heading follows it.
    const QString escola = d.escola.left(50);
    // A name of 14 characters from column 15 ends at 28 and leaves a space before the heading at
    // 30. A longer one would touch the heading, so both then print as a single text that can
    // condense.
    if (escola.size() <= 14) {
        t.imp(l, 15, escola);
        t.imp(l, 30, QStringLiteral("C O M U N I C A D O"));
    } else {
        t.impNaLargura(l, 15, escola + QStringLiteral(" C O M U N I C A D O"));
    }
    t.imp(l + 2, 47, linhaDeDataDoImpresso(d.emissao));
    imp(l + 2, QStringLiteral("Senhores Pais,"));
    imp(l + 4, QStringLiteral("Em nossos registros não constam os pagamentos abaixo relacionados relativos a"));
    t.impNaLargura(l + 5, 2, QStringLiteral("seu(a) filho(a) ") + texto(m, "ALUNOMALU") + QStringLiteral(" - RGM: ")
                   + texto(m, "HISNUMMAT") + QStringLiteral(" na ") + texto(m, "CLADESSER") + QLatin1Char(' ')
                   + texto(m, "HISTIPTUR") + QStringLiteral(" de ") + d.anoLetivo + QLatin1Char(':'));
    const int total = imprimeDebitos(t, l + 7, debitos);
    // The utility companies the school names are its own texts; the
    // defaults are short enough for their lines (15 and 12 characters).
    const QString energia = db::configuracao(QStringLiteral("CARTA_COMPANHIA_ENERGIA"), QStringLiteral("Cia. de Energia"));
    const QString agua = db::configuracao(QStringLiteral("CARTA_COMPANHIA_AGUA"), QStringLiteral("Cia. de Água"));
    const QStringList texto1{
        QStringLiteral("Com constrangimento que nos dirigimos a V.Sa. para tratar de assunto relativo"),
        QStringLiteral("às inadimplências acima. Gostaríamos de lembrá-lo de que a combinação "),
        QStringLiteral("financeira feita no início do ano não está sendo cumprida, ao contrário "),
        QStringLiteral("da nossa que não sofreu qualquer solução de continuidade.")};
    // The four lines take total + 2 to total + 5, and the eight of the next block total + 7 to
    // total + 14. A line added to either block means moving the offsets after it and the height in
    // alturaDaCarta.
    for (int i = 0; i < texto1.size(); ++i)
        imp(total + 2 + i, texto1[i]);
    const QStringList texto2{
        QStringLiteral("É importante não esquecer que os professores, funcionários e outros "),
        QStringLiteral("profissionais que fazem parte do contexto educacional contam com os pagamentos"),
        QStringLiteral("de salários em dia, além de toda a sustentação da estrutura operacional"),
        QStringLiteral("que exige pagamentos em dia sob ameaças de interrupção, como a ") + energia + QLatin1Char(','),
        agua + QStringLiteral(", Telefonia, fornecedores de material de escritório, de higiene, de "),
        QStringLiteral("segurança, material didático e de acompanhamento de legislação educacional,"),
        QStringLiteral("além de inúmeras outras obrigações que assumimos para que o todo o sistema"),
        QStringLiteral("de ensino funcione adequadamente.")};
    for (int i = 0; i < texto2.size(); ++i)
        imp(total + 7 + i, texto2[i]);
    imp(total + 16, QStringLiteral("AGUARDAMOS A SUA PRESENÇA PARA REUNIÃO COM O DIRETOR ADMINISTRATIVO DO COLÉGIO "));
    imp(total + 17, QStringLiteral("PARA BUSCARMOS UMA SOLUÇÃO ÀS PENDÊNCIAS EXISTENTES A FIM DE EVITARMOS MAIORES "));
    // 80 characters: from column 1, so the full stop still fits the page.
    t.imp(total + 18, 1, QStringLiteral("DESGASTES, ATRAVÉS DE AGENDAMENTO NO PRAZO DE 3 (TRÊS) DIAS A CONTAR DESTA DATA."));
    t.imp(total + 20, 2 + 34, QStringLiteral("Atenciosamente,"));
    t.imp(total + 20, 2 + 68, QStringLiteral("A Direção."));
    return total + 20;
}

}  // namespace

// Walks the enrolments in the order given and prints a letter for each student with overdue
// titles. The state kept between letters is how many are on the page, the last line used and
// whether the next one must open a page. The first letter goes on the page already open.
void imprimeCartasDeDebitos(matricial::Trabalho& t, const Linhas& matriculas, const Linhas& titulos,
                            const QHash<QString, QString>& eventos, const DadosDaCartaDeMeses& dados, int modelo)
{
    const int primeiraLinha = modelo == 1 ? 3 : 2;
    int naPagina = 0;
    int ultima = 0;
    bool novaPagina = false;
    // Grouped once before the loop, so that each student's titles are looked up instead of
    // searched for through the whole list.
    const relatorio::GruposDeLinhas porRgm(titulos, "CARNUMMAT");
    for (const Linha& m : matriculas) {
        const Linhas doAluno = titulosDoAluno(porRgm, texto(m, "HISNUMMAT"), dados.hoje);
        if (doAluno.isEmpty())
            continue;
        const Debitos debitos = debitosDoAluno(doAluno, eventos, dados.emissao, dados.hoje);
        int inicio = primeiraLinha;
        // The second letter of a page goes below the rule only when all of
        // it fits above the end of the page.
        const int abaixoDaRegua = ultima + 4 + (modelo == 1 ? 1 : 0);
        if (naPagina == 1 && abaixoDaRegua + alturaDaCarta(modelo, debitos) - 1 > t.formato().linhas)
            novaPagina = true;
        if (naPagina == 2 || novaPagina) {
            t.novaPagina();
            naPagina = 0;
        } else if (naPagina == 1) {
            t.imp(ultima + 2, 2, QString(78, QLatin1Char('=')));
            inicio = abaixoDaRegua;
        }
        if (modelo == 1) {
            ultima = cartaModelo1(t, inicio, m, debitos, dados);
            // A letter whose debts list ran past line 26 leaves no room for another.
            novaPagina = ultima - 9 > 26;
        } else {
            ultima = cartaModelo2(t, inicio, m, debitos, dados);
            novaPagina = false;
        }
        ++naPagina;
    }
}

}  // namespace inadimplencia
