/*
 * Selects enrolments and unpaid titles and produces the letter that lists a student's overdue
 * months, either as fixed-column text or as a graphic report. Both outputs take a student's rows
 * through titulosDoAluno and build the list of months with mesesEmAtraso, so they agree on who
 * gets a letter and what it says. The text version prints up to two letters a page, with
 * QuadroDeCartas holding the position between them. For that it needs each letter's height
 * beforehand, and computes it from the same line breaking used to print the months. In the graphic
 * version the months travel in an extra column of each row.
 */
#include "app/ImpressosMatriciais.h"
#include "app/Rotinas.h"
#include "db/Banco.h"
#include "db/MatriculaNoImpresso.h"
#include "db/Transferencias.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "reports/delinquency/Cartas.h"

#include <QSqlQuery>
#include <algorithm>

namespace inadimplencia {

// Builds one statement with the usual filters and then edits its text for the options. The
// optional conditions are added while WHERE is still the last clause, and the joins and the order
// follow.
db::Lido<Linhas> buscaMatriculasDaCarta(const BuscaDaCartaDeMeses& b)
{
    QString sql = QStringLiteral("SELECT HISNUMMAT, HISNUMSER, HISTIPTUR, HISTRAN, ALUNOMALU, CLACODSER, CLADESSER, ")
        + db::tipoDaMatricula() + QStringLiteral(" AS TIPODOANO "
        "FROM XOVDHIS, XOVDALU, XOVDCLA "
        "WHERE HISNUMUNI = ? AND HISANOLET = ? AND (HISTIPMAT IS NULL OR HISTIPMAT <> 'T') ");
    // The removed text has to match the condition written above to the letter, spaces included. If
    // they differ, nothing is removed and transferred students stay out without any error.
    if (b.todosOsTipos)
        sql.remove(QStringLiteral("AND (HISTIPMAT IS NULL OR HISTIPMAT <> 'T') "));
    // ALUNUMCOD is added to the columns so that the rows carry it for grouping. The replacement
    // acts on each "SELECT " in the statement, so the text put together above, tipoDaMatricula
    // included, has to hold just one.
    if (b.porFamilia)
        sql.replace(QStringLiteral("SELECT "), QStringLiteral("SELECT ALUNUMCOD, "))
            .append(QStringLiteral("AND (HISTIPMAT IS NULL OR HISTIPMAT <> 'A') "));
    // None of the edits above adds or removes a placeholder, so unit and year stay the first two
    // values.
    QVariantList valores{b.unidade, b.anoLetivo};
    if (!b.rgm.isEmpty()) {
        sql += QStringLiteral("AND HISNUMMAT = ? ");
        valores << b.rgm;
    }
    sql += QStringLiteral("AND ALUNUMUNI = HISNUMUNI AND ALUNUMMAT = HISNUMMAT "
                          "AND CLANUMUNI = HISNUMUNI AND HISNUMSER = CLACODSER "
                          "ORDER BY ");
    // Sorting by ALUNUMCOD first keeps rows with the same code together; class, series and number
    // then order them within it.
    if (b.porFamilia)
        sql += QStringLiteral("ALUNUMCOD, ");
    sql += QStringLiteral("HISTIPTUR, HISNUMSER, HISNUMCHA");
    return consulta(sql, valores);
}

// With Geral, reads the unpaid titles of every type except D that fall due between b.inicio and
// b.fim, both included. The other choices read a single type and use no date window, so titles not
// yet due come too and are sifted out later by mesesEmAtraso.
db::Lido<Linhas> buscaTitulosDaCarta(const BuscaDaCartaDeMeses& b)
{
    // The letters look a student's titles up by RGM: only the unit's are
    // read, as another unit numbers its own students from the same codes
    // (and only the student's, for one student). Titles of any school year
    // are listed.
    QString sql = QStringLiteral("SELECT " CARTAS_COLUNAS_DOS_TITULOS " FROM XOVDCAR WHERE CARNUMUNI = ? ");
    QVariantList valores{b.unidade};
    if (!b.rgm.isEmpty()) {
        sql += QStringLiteral("AND CARNUMMAT = ? ");
        valores << b.rgm;
    }
    if (b.titulos == TitulosDaCarta::Geral) {
        sql += QStringLiteral("AND CARTIPPAG <> 'D' AND CARDATPAG IS NULL AND CARDATVEN BETWEEN ? AND ? ");
        valores << b.inicio << b.fim;
    } else {
        // A payment date before 1900 counts as no payment, the same as a null one.
        sql += QStringLiteral("AND CARTIPPAG = ? AND (CARDATPAG IS NULL OR CARDATPAG < ?) ");
        valores << (b.titulos == TitulosDaCarta::Mensalidades ? QStringLiteral("P") : QStringLiteral("M"))
                << QDate(1900, 1, 1);
    }
    return consulta(sql + QStringLiteral("ORDER BY CARNUMMAT, CARTIPPAG, CARDATVEN"), valores);
}

// Handy for a single student. It groups the whole list on each call, so a loop over students
// should build the groups once and use the other overload, as the printing functions here do.
Linhas titulosDoAluno(const Linhas& titulos, const QString& rgm, const QDate& hoje)
{
    return titulosDoAluno(relatorio::GruposDeLinhas(titulos, "CARNUMMAT"), rgm, hoje);
}

// Decides whether a student gets a letter: an empty result means none. The test is on the first
// row alone, so the order of the rows matters, and a title due today does not count as overdue.
// When it passes, the whole group is returned, including titles not yet due, and the callers test
// each title again.
Linhas titulosDoAluno(const relatorio::GruposDeLinhas& titulosPorRgm, const QString& rgm, const QDate& hoje)
{
    const Linhas doAluno = titulosPorRgm.linhas(rgm);
    if (doAluno.isEmpty() || !(data(doAluno.first(), "CARDATVEN") < hoje))
        return {};
    return doAluno;
}

// Builds the list of months and counts them in the same pass. With hoje on 10 May and titles due
// on 5 March, 5 April and 5 June, the list names March and April and the count is 2. Two titles of
// the same month give two items.
TParcelas mesesEmAtraso(const Linhas& titulosDoAluno, const QDate& hoje)
{
    TParcelas p;
    QString rotulo;
    for (const Linha& l : titulosDoAluno) {
        // The label before is handed in along with the type and updated on each row, even for
        // titles that are not overdue, so skipping rows before this line could change later
        // labels.
        rotulo = listas::rotuloDoTipo(texto(l, "CARTIPPAG"), rotulo);
        const QDate vencimento = data(l, "CARDATVEN");
        // An invalid QDate compares as earlier than a real one, so without the first test a title
        // with no due date would pass as overdue.
        if (vencimento.isValid() && vencimento < hoje) {
            p.texto += mesCapitalizado(vencimento.month()) + QLatin1Char(' ') + rotulo + QLatin1Char(',');
            ++p.quantidade;
        }
    }
    // Each item adds its own comma, so the last one is taken off. With nothing overdue the text is
    // empty and stays so.
    if (p.texto.endsWith(QLatin1Char(',')))
        p.texto.chop(1);
    return p;
}

// The graphic letter recognises three more series than the text one, which is why the list is
// built on each call instead of being static.
QString nivelDaCarta(const QString& serie, bool grafica)
{
    QStringList infantil{QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("J1"), QStringLiteral("J2"),
                         QStringLiteral("PP")};
    if (grafica)
        infantil << QStringLiteral("N1") << QStringLiteral("N2") << QStringLiteral("N3");
    return FraseDoNivel(serie, infantil, QLatin1Char('8'));
}

namespace {

// The months owed as the letter lists them: "- " and the list, over as many
// lines as it needs from column 2.
QStringList linhasDosMeses(const matricial::Trabalho& t, const QString& meses)
{
    // The text starts at column 2, so it has one column less than the page: 79 on a page of 80.
    return matricial::linhasDoTexto(QStringLiteral("- ") + meses, t.formato().colunas - 1);
}

// The letter's lines below the months move down by the lines the list takes
// past its two.
int descidaDosMeses(const QStringList& linhas) { return std::max(0, int(linhas.size()) - 2); }

// Prints one letter from its first line; returns its last line.
int imprimeCarta(matricial::Trabalho& t, int l, const Linha& m, const QString& meses, const DadosDaCartaDeMeses& d)
{
    // Prints as is from column 2, so the fixed lines have to fit the page width by themselves.
    auto imp = [&t](int linha, const QString& texto) { t.imp(linha, 2, texto); };
    // The lines with the student's data condense when a long name needs it.
    auto impDados = [&t](int linha, const QString& texto) { t.impNaLargura(linha, 2, texto); };
    imp(l, QString(11, QLatin1Char(' ')) + d.legenda);
    imp(l + 2, QString(45, QLatin1Char(' ')) + linhaDeDataDoImpresso(d.emissao));
    imp(l + 4, QStringLiteral("Senhores Pais,"));
    imp(l + 6, QStringLiteral("     Na economia atual percebemos que a instituição educacional é, geralmente,"));
    imp(l + 7, QStringLiteral("o primeiro alvo da inadimplência."));
    imp(l + 8, QStringLiteral("     Contudo, vale lembrar que é através das mensalidades que podemos dar "));
    imp(l + 9, QStringLiteral("seqüência nos projetos previstos para o bom andamento da instituição e assim"));
    imp(l + 10, QStringLiteral("continuar atendendo nossos alunos com a mesma qualidade."));
    imp(l + 11, QStringLiteral("     Em nossos registros não consta(m) o(s) pagamento(s)da(s) mensalidade(s)"));
    impDados(l + 12, QStringLiteral("de seu(sua) filho(a) ") + texto(m, "ALUNOMALU") + QStringLiteral(" - RGM: ")
                    + texto(m, "HISNUMMAT"));
    impDados(l + 13, db::fraseDaMatricula(db::matriculaNoImpresso(m), QStringLiteral(", devidamente matriculado(a) na "),
                                          texto(m, "CLADESSER") + QStringLiteral(", turma ") + texto(m, "HISTIPTUR")
                                              + nivelDaCarta(texto(m, "HISNUMSER"), false))
                         + QStringLiteral("de "));
    imp(l + 14, d.anoLetivo + QStringLiteral(", referente ao (s) mês(meses) abaixo:"));
    // Broken by the same function the caller used to reserve the height. Breaking the list
    // differently here would let the letter run past its place.
    const QStringList linhasDeMeses = linhasDosMeses(t, meses);
    for (int i = 0; i < linhasDeMeses.size(); ++i)
        imp(l + 16 + i, linhasDeMeses.at(i));
    // Two lines, l + 16 and l + 17, are set aside for the months. A list of four lines takes up to
    // l + 19, so l moves down by 2 and the next paragraph starts at the old l + 20. The returned
    // last line includes this shift.
    l += descidaDosMeses(linhasDeMeses);
    imp(l + 18, QStringLiteral("     Pedimos aos senhores que compareçam na secretaria da Escola até o dia "));
    imp(l + 19, ui::dataBR(d.comparecimento) + QStringLiteral(". Após essa data o colégio tomará as providências cabiveis."));
    imp(l + 21, QStringLiteral("     Caso o pagamento já tenha sido efetuado, pedimos a gentileza de nos"));
    imp(l + 22, QStringLiteral("enviar o comprovante para regularizarmos nossos arquivos contábeis."));
    imp(l + 23, QStringLiteral("     Contamos desde já com sua colaboração."));
    imp(l + 26, QString(63, QLatin1Char(' ')) + QStringLiteral("Atenciosamente,"));
    imp(l + 27, QString(68, QLatin1Char(' ')) + QStringLiteral("A Direção."));
    return l + 27;
}

}  // namespace

// Gives the first line for a letter of the given height, opening a page or drawing the rule as
// needed. It does not update ultima_, so the caller has to report each letter's last line through
// terminou before asking for the next place.
int QuadroDeCartas::proxima(int altura)
{
    int inicio = 2;
    const int abaixo = ultima_ + afastamento_;
    if (naPagina_ == 2 || (naPagina_ == 1 && abaixo + altura - 1 > t_.formato().linhas)) {
        t_.novaPagina();
        naPagina_ = 0;
    } else if (naPagina_ == 1) {
        t_.imp(ultima_ + regua_, 2, QString(78, QLatin1Char('=')));
        inicio = abaixo;
    }
    ++naPagina_;
    return inicio;
}

// Prints a letter for each enrolment with overdue titles, in the order of the enrolments. Students
// without any are passed over before a place is asked for, so they leave no gap on the page.
void imprimeCartasDeMeses(matricial::Trabalho& t, const Linhas& matriculas, const Linhas& titulos,
                          const DadosDaCartaDeMeses& dados)
{
    const relatorio::GruposDeLinhas porRgm(titulos, "CARNUMMAT");
    QuadroDeCartas quadro(t, 4, 2);
    for (const Linha& m : matriculas) {
        const Linhas doAluno = titulosDoAluno(porRgm, texto(m, "HISNUMMAT"), dados.hoje);
        if (doAluno.isEmpty())
            continue;
        const QString meses = mesesEmAtraso(doAluno, dados.hoje).texto;
        // The 28 lines are those of imprimeCarta, from l to l + 27, with up to two lines of
        // months. Longer lists add their extra lines, so changing that letter's offsets means
        // changing this number.
        const int inicio = quadro.proxima(28 + descidaDosMeses(linhasDosMeses(t, meses)));
        quadro.terminou(imprimeCarta(t, inicio, m, meses, dados));
    }
}

// Keeps the enrolments that get a letter, in their order, and adds to each a MESES column with the
// text the given function makes of the student's titles. The function is called just for students
// who pass titulosDoAluno, so it does not meet an empty list.
Linhas matriculasComMeses(const Linhas& matriculas, const Linhas& titulos, const QDate& hoje,
                          const std::function<QString(const Linhas& titulosDoAluno)>& meses)
{
    const relatorio::GruposDeLinhas porRgm(titulos, "CARNUMMAT");
    Linhas linhas;
    for (const Linha& m : matriculas) {
        const Linhas doAluno = titulosDoAluno(porRgm, texto(m, "HISNUMMAT"), hoje);
        if (doAluno.isEmpty())
            continue;
        // The column goes into a copy, and the caller's enrolments stay as they were.
        Linha l = m;
        l.insert(QStringLiteral("MESES"), meses(doAluno));
        linhas << l;
    }
    return linhas;
}

// Works out the months first, so that each row of the report already carries what its letter
// needs, and then draws a tall band with the fixed headings and an empty body.
std::unique_ptr<relatorio::Relatorio> relatorioCartasDeMeses(const Linhas& matriculas, const Linhas& titulos,
                                                             const DadosDaCartaDeMeses& d)
{
    using relatorio::Alinhamento;
    // Capturing by reference is fine here because the function is used up before
    // matriculasComMeses returns, unlike the callback below.
    const Linhas linhas = matriculasComMeses(matriculas, titulos, d.hoje,
                                             [&](const Linhas& doAluno) { return mesesEmAtraso(doAluno, d.hoje).texto; });
    auto r = relatorioDeCartas(QStringLiteral("Aviso de Cobrança"), linhas);
    relatorio::Banda& b = r->banda(relatorio::TipoBanda::Detalhe, 277);
    relatorio::Fonte negrito;
    negrito.negrito = true;
    negrito.pontos = 14;
    b.texto(QStringLiteral("QRTitulo"), QRectF(0, 5, 190, 8), QStringLiteral("COMUNICADO"), negrito, Alinhamento::Centro);
    b.texto(QStringLiteral("QREscola"), QRectF(0, 15, 190, 8), d.escola, negrito, Alinhamento::Centro);
    relatorio::Fonte corpo;
    corpo.pontos = 14;
    // The body wraps by itself, so its paragraphs are given whole instead of line by line as in
    // the text version. It ends at 243, above the closing at 250, and that is the room a long list
    // of months has.
    auto& memo = b.memo(QStringLiteral("QRCorpo"), QRectF(5, 28, 180, 215), {}, corpo);
    memo.quebraLinhas = true;
    b.texto(QStringLiteral("QRAtenciosamente"), QRectF(120, 250, 65, 7), QStringLiteral("Atenciosamente"), negrito,
            Alinhamento::Direita);
    b.texto(QStringLiteral("QRDirecao"), QRectF(120, 258, 65, 7), QStringLiteral("A Direção"), negrito,
            Alinhamento::Direita);
    // Takes a copy of d because it runs while the report prints, after this function has returned.
    // The empty strings in the list are the blank lines between paragraphs.
    b.antesDeImprimir = [d](relatorio::Banda& banda, const Linha& m) {
        banda.setLinhas(
            QStringLiteral("QRCorpo"),
            {QString(15, QLatin1Char(' ')) + linhaDeDataDoImpresso(d.emissao), QString(), QStringLiteral("Senhores Pais,"),
             QString(),
             QStringLiteral("     Na economia atual percebemos que a instituição educacional é, geralmente, o primeiro "
                            "alvo da inadimplência."),
             QStringLiteral("     Contudo, vale lembrar que é através das mensalidades que podemos dar seqüência nos "
                            "projetos previstos para o bom andamento da instituição e assim continuar atendendo "
                            "nossos alunos com a mesma qualidade."),
             QStringLiteral("     Em nossos registros não conta(m) o(s) pagamento(s) da(s) mensalidade(s) de seu(sua) "
                            "filho(a) ")
                 + texto(m, "ALUNOMALU") + QStringLiteral(" - RGM: ") + texto(m, "HISNUMMAT")
                 + db::fraseDaMatricula(db::matriculaNoImpresso(m), QStringLiteral(", devidamente matriculado(a) na "),
                                        texto(m, "CLADESSER") + QStringLiteral(", turma ") + texto(m, "HISTIPTUR")
                                            + nivelDaCarta(texto(m, "HISNUMSER"), true))
                 + QStringLiteral("de ") + d.anoLetivo + QStringLiteral(", referente ao (s) mês(meses) de "),
             QString(), texto(m, "MESES") + QLatin1Char('.'), QString(),
             QStringLiteral("     Pedimos aos senhores que compareçam na secretaria da Escola até o dia ")
                 + ui::dataBR(d.comparecimento)
                 + QStringLiteral(". Após essa data o colégio tomará as providênvias cabiveis."),
             QString(),
             QStringLiteral("     Caso o pagamento já tenha sido efetuado, pedimos a gentileza de nos enviar xerox do "
                            "comprovante para regularizarmos nossos arquivos contábeis."),
             QString(), QStringLiteral("     Contamos desde já com sua colaboração."), QString(), QString(), QString()});
        // Students without overdue titles were dropped when the rows were built, so no row is
        // refused here.
        return true;
    };
    return r;
}

}  // namespace inadimplencia
