/*
 * Reads a unit's unpaid titles and turns them into two collection letters: one drawn line by line
 * on a character-grid print job, the other a band report whose body is filled in as each student's
 * band is about to print. Both name the months owed through mesesDoModelo and take the contact
 * texts from segundaUnidade. The character letter has its height reserved before it is drawn, so
 * the code that measures it and the code that draws it must break the list of months in the same
 * way.
 */
#include "app/ImpressosMatriciais.h"
#include "db/Banco.h"
#include "db/MatriculaNoImpresso.h"
#include "db/Configuracao.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "reports/delinquency/Cartas.h"

#include <QSqlQuery>
#include <algorithm>

namespace inadimplencia {

db::Lido<Linhas> buscaTitulosDoModelo(const QString& unidade, const QString& anoLetivo, TitulosDoModelo titulos)
{
    // The letters look a student's titles up by RGM: only the unit's are
    // read, as another unit numbers its own students from the same codes.
    QString sql = QStringLiteral("SELECT " CARTAS_COLUNAS_DOS_TITULOS " FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? ");
    // Any other choice adds no condition, so titles of every payment type are read. The type is
    // written into the SQL as a literal, which keeps the bound values at three whichever branch
    // runs.
    if (titulos == TitulosDoModelo::Mensalidades)
        sql += QStringLiteral("AND CARTIPPAG = 'P' ");
    else if (titulos == TitulosDoModelo::Reserva)
        sql += QStringLiteral("AND CARTIPPAG = 'R' ");
    // A payment date before 1 January 1900 counts as unpaid, just like a null one. The parentheses
    // hold the OR together: without them the second half would bring in titles of other units and
    // years. Sorting by due date within the student matters because mesesDoModelo names the months
    // in the order of its rows.
    sql += QStringLiteral("AND (CARDATPAG IS NULL OR CARDATPAG < ?) ORDER BY CARNUMMAT, CARDATVEN");
    return consulta(sql, {unidade, anoLetivo, QDate(1900, 1, 1)});
}

// Only titles due before hoje are named: with hoje on 10 April, a title due on 10 March gives its
// month and one due on 10 April does not. A title without a valid due date is passed over. The
// names carry no year.
QString mesesDoModelo(const Linhas& titulos, const QDate& hoje)
{
    QString meses;
    for (const Linha& l : titulos) {
        const QDate vencimento = data(l, "CARDATVEN");
        if (vencimento.isValid() && vencimento < hoje)
            meses += mesCapitalizado(vencimento.month()) + QStringLiteral(", ");
    }
    // Each name was added with its separator, so the last one is cut off here. When nothing is
    // overdue the text is empty and there is nothing to cut.
    if (meses.endsWith(QStringLiteral(", ")))
        meses.chop(2);
    return meses;
}

SegundaUnidade segundaUnidade()
{
    SegundaUnidade u;
    // The space at the end is needed: cartaModelo2 puts "entre os dias " straight after the
    // address.
    u.endereco = db::configuracao(QStringLiteral("CARTA_UNIDADE2_ENDERECO"), QStringLiteral("Rua da Unidade II, 1 "));
    // The days and the hours kept here serve the report of model 1; cartaModelo2 prints its days
    // from DadosDoModelo and has its hours in the sentence itself.
    u.dias = db::configuracao(QStringLiteral("CARTA_UNIDADE2_DIAS"), QStringLiteral("10 e 11 de setembro"));
    u.horario = db::configuracao(QStringLiteral("CARTA_UNIDADE2_HORARIO"), QStringLiteral("7 às 11 horas"));
    u.contato = db::configuracao(QStringLiteral("CARTA_UNIDADE2_CONTATO"), QStringLiteral("a secretaria"));
    u.telefone = db::configuracao(QStringLiteral("CARTA_UNIDADE2_TELEFONE"), QStringLiteral("(11) 0000-0000"));
    return u;
}

namespace {

// Picks the wording by the series code, compared exactly and with case. The name and class go into
// the sentence as stored, and the year closes it.
QString classeDoModelo2(const Linha& m, const QString& ano)
{
    static const QStringList infantil{QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("N1"),
                                      QStringLiteral("N2"), QStringLiteral("N3"), QStringLiteral("J1"),
                                      QStringLiteral("J2"), QStringLiteral("PR")};
    const QString serie = texto(m, "HISNUMSER");
    const QString nome = texto(m, "CLADESSER");
    const QString turma = texto(m, "HISTIPTUR");
    if (infantil.contains(serie))
        return nome + QStringLiteral(", turma ") + turma + QStringLiteral(" da Educação Infantil ") + ano;
    // One digit from 1 to 9 followed by S, as in "5S". The size is tested first, so that an empty
    // or one-letter code is never indexed.
    if (serie.size() == 2 && serie[0] >= QLatin1Char('1') && serie[0] <= QLatin1Char('9') && serie[1] == QLatin1Char('S'))
        return nome + QStringLiteral(", turma ") + turma + QStringLiteral(" do Ensino Fundamental ") + ano;
    // The number printed is the first character of the class's description, not of the code, so
    // the description has to begin with the number of the series.
    if (serie == QLatin1String("1C") || serie == QLatin1String("2C") || serie == QLatin1String("3C"))
        return nome.left(1) + QStringLiteral("º Série , turma ") + turma + QStringLiteral(" do Ensino Médio ") + ano;
    // A code that fits no case, an empty one included, still yields a text, so the letter is
    // printed all the same.
    return QStringLiteral(" indefinido ");
}

// Used both to measure the letter and to draw it, so that the two agree. The text starts at column
// 5, which leaves the width less 4: on 80 columns, 76 characters fill columns 5 to 80.
QStringList linhasDosMesesDoModelo2(const matricial::Trabalho& t, const QString& meses)
{
    return matricial::linhasDoTexto(QStringLiteral("referente ao(s) mes(es) de  ") + meses + QLatin1Char('.'),
                                    t.formato().colunas - 4);
}

// The layout already has two lines for the months, so one or two lines move nothing and five move
// the rest down by three.
int descidaDoModelo2(const QStringList& linhas) { return std::max(0, int(linhas.size()) - 2); }

// Draws one letter with its first line at l and returns the last line it used, which the caller
// hands to the sheet. For l = 1 and five lines of months, l becomes 4 on the way and the result is
// 30: 27 lines plus the three extra.
int cartaModelo2(matricial::Trabalho& t, int l, const Linha& m, const QString& meses, const DadosDoModelo& d,
                 const SegundaUnidade& u)
{
    auto imp = [&t](int linha, const QString& texto) { t.imp(linha, 5, texto); };
    t.imp(l, 2, QString(16, QLatin1Char(' ')) + d.carta.escola);
    t.imp(l + 3, 2, QString(45, QLatin1Char(' ')) + linhaDeDataDoImpresso(d.carta.emissao));
    imp(l + 6, QStringLiteral("Senhores Pais,"));
    imp(l + 8, QStringLiteral("     Em    nossos    registros   não   consta(m)   o(s)    pagamento(s) "));
    // The lines with the student's data condense when long texts need it.
    t.impNaLargura(l + 9, 5, QStringLiteral("mensalidades de seu(sua) filho(a) ") + texto(m, "ALUNOMALU"));
    t.impNaLargura(l + 10, 5, db::fraseDaMatricula(db::matriculaNoImpresso(m), QStringLiteral("devidamente matriculado(a) na "),
                                                   classeDoModelo2(m, d.carta.anoLetivo))
                                  + QLatin1Char(','));
    // Every month owed: the sentence flows over as many lines as it needs,
    // and what follows it moves down by the lines past its two.
    const QStringList referentes = linhasDosMesesDoModelo2(t, meses);
    for (int i = 0; i < referentes.size(); ++i)
        imp(l + 11 + i, referentes.at(i));
    // From here on l is the moved origin, so the offsets below stay those of the plain layout. It
    // has to change after the months are drawn, as their lines count from the old origin.
    l += descidaDoModelo2(referentes);
    imp(l + 14, QStringLiteral("Pedimos aos senhores que compareçam a secretaria da escola  unidade II,"));
    // The sentence runs on into the next lines, which begin with "horas".
    imp(l + 15, u.endereco + QStringLiteral("entre os dias ") + d.inicio.toString(QStringLiteral("dd")) + QStringLiteral(" e ")
                    + ui::dataBR(d.fim) + QStringLiteral(" das 7 às 11"));
    // The contact and the phone are the school's own texts: the sentence
    // flows over the lines up to the next paragraph, the phone never broken.
    const QStringList contato = matricial::emLinhas(
        matricial::palavras(QStringLiteral("horas, ou entrem em contato com ") + u.contato
                            + QStringLiteral(" atraves do telefone"))
            + QStringList{u.telefone} + matricial::palavras(QStringLiteral("no período da manhã.")),
        t.formato().colunas - 4);
    for (int i = 0; i < contato.size(); ++i)
        imp(l + 16 + i, contato.at(i));
    imp(l + 19, QStringLiteral("Caso o pagamento ja tenha  sido  efetuado,  pedimos a gentileza de nos "));
    imp(l + 20, QStringLiteral("enviar o comprovante  para  regularizarmos  nossos arquivos contábeis. "));
    imp(l + 22, QStringLiteral("Contamos desde de já com a sua colaboração.  "));
    t.imp(l + 25, 62, QStringLiteral("Atenciosamente,"));
    t.imp(l + 26, 66, QStringLiteral("A Direção."));
    return l + 26;
}

}  // namespace

// Prints one letter for each enrolment with titles to claim, in the order of matriculas. The
// settings are read once, before the loop, and shared by all the letters.
void imprimeCartasModelo2(matricial::Trabalho& t, const Linhas& matriculas, const Linhas& titulos,
                          const DadosDoModelo& dados)
{
    const SegundaUnidade u = segundaUnidade();
    QuadroDeCartas quadro(t, 5, 3);
    const relatorio::GruposDeLinhas porRgm(titulos, "CARNUMMAT");
    for (const Linha& m : matriculas) {
        const Linhas doAluno = titulosDoAluno(porRgm, texto(m, "HISNUMMAT"), dados.carta.hoje);
        // Leaving before proxima is called means that a student without titles takes up no room on
        // the sheet.
        if (doAluno.isEmpty())
            continue;
        const QString meses = mesesDoModelo(doAluno, dados.carta.hoje);
        // The height is the 27 lines at offsets 0 to 26 plus the lines the months push down: four
        // lines of months ask for 29. proxima gives the line to start at, and terminou must then
        // be told where that same letter ended, before the next one is asked for.
        const int inicio = quadro.proxima(27 + descidaDoModelo2(linhasDosMesesDoModelo2(t, meses)));
        quadro.terminou(cartaModelo2(t, inicio, m, meses, dados, u));
    }
}

std::unique_ptr<relatorio::Relatorio> relatorioCartasModelo1(const Linhas& matriculas, const Linhas& titulos,
                                                             const DadosDoModelo& d)
{
    using relatorio::Alinhamento;
    // This lambda works out the MESES text that the body of the letter reads from each row. It can
    // hold d by reference because it serves only this call.
    const Linhas linhas = matriculasComMeses(matriculas, titulos, d.carta.hoje,
                                             [&](const Linhas& doAluno) { return mesesDoModelo(doAluno, d.carta.hoje); });
    auto r = relatorioDeCartas(QStringLiteral("Aviso de Cobrança"), linhas);
    // Heights are in millimetres: A4 less its two margins of 10 leaves 277, so two letters of 138
    // fit on a page. The rule at 134 parts one from the next.
    relatorio::Banda& b = r->banda(relatorio::TipoBanda::Detalhe, 138);
    relatorio::Fonte negrito;
    negrito.negrito = true;
    negrito.pontos = 12;
    b.figura(QStringLiteral("QRLogo"), QRectF(2, 2, 22, 16), d.logo);
    b.texto(QStringLiteral("QREscola"), QRectF(0, 4, 190, 7), d.carta.escola, negrito, Alinhamento::Centro);
    relatorio::Fonte corpo;
    corpo.pontos = 8;
    // Created empty, as its text depends on the student. The callback below finds it again by the
    // name QRCorpo, so the two names must stay equal.
    auto& memo = b.memo(QStringLiteral("QRCorpo"), QRectF(2, 19, 186, 112), {}, corpo);
    memo.quebraLinhas = true;
    b.linha(QPointF(0, 134), QPointF(190, 134), 1.0);
    const SegundaUnidade u = segundaUnidade();
    // Captures copies of d and u: the report is returned and prints after this function has ended,
    // when references to them would no longer hold.
    b.antesDeImprimir = [d, u](relatorio::Banda& banda, const Linha& m) {
        banda.setLinhas(
            QStringLiteral("QRCorpo"),
            {linhaDeDataDoImpresso(d.carta.emissao), QString(), QStringLiteral("Senhores Pais,"), QString(),
             QStringLiteral("     Em nossos registros não consta(m) o(s) pagamento(s) da(s) mensalidade(s) de seu filho(a)"),
             texto(m, "ALUNOMALU")
                 + db::fraseDaMatricula(db::matriculaNoImpresso(m), QStringLiteral(" ,devidamente matriculado(a) na  "),
                                        texto(m, "CLADESSER") + QStringLiteral(" ,turma ") + texto(m, "HISTIPTUR"))
                 + QStringLiteral(" do "),
             QStringLiteral("Ensino") + nivelDaCarta(texto(m, "HISNUMSER"), false) + QStringLiteral(" de ")
                 + d.carta.anoLetivo + QStringLiteral(" , referente ao(s) mês(s) de ") + texto(m, "MESES")
                 + QStringLiteral(" ."),
             QStringLiteral("Entretanto, vale lembrar que é através das mensalidades que podemos dar seqüência aos "),
             QStringLiteral("projetos previstos para o bom andamento da instituição, e assim continuar atendendo nossos"),
             QStringLiteral("alunos com a mesma qualidade, de modo especial quando estamos para efetuar algumas mudanças e, "),
             QStringLiteral("sendo assim, a inadimplência pode se tornar um empecilho."), QString(),
             QStringLiteral("     Pedimos aos senhores que compareçam à secretaria da escola unidade II, ") + u.endereco,
             QStringLiteral("nos dias ") + u.dias + QStringLiteral(", das ") + u.horario
                 + QStringLiteral(", ou entrem em contato com ") + u.contato,
             QStringLiteral("através do telefone ") + u.telefone + QStringLiteral(" no período da manhã."), QString(),
             QStringLiteral("     Caso o pagamento já tenha sido efetuado, pedimos a gentileza de nos enviar o comprovante para "),
             QStringLiteral("regularizarmos nossos arquivos contábeis."), QString(),
             QStringLiteral("     Contamos desde já com sua colaboração."), QString(), QString(),
             QString(93, QLatin1Char(' ')) + QStringLiteral("Atenciosamente,"),
             QString(102, QLatin1Char(' ')) + QStringLiteral("A Direção.")});
        return true;
    };
    return r;
}

}  // namespace inadimplencia
