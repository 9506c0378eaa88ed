/*
 * Makes collection letters for one unit and school year, naming the months each enrolled student
 * still owes. buscaCartasPorAno runs four queries and passes their rows to cartasPorAno, which
 * matches them in memory by student and series code and needs no database of its own.
 * relatorioCartasPorAno then lays the finished list out, one band for each letter. A query that
 * fails ends the search with its failure, so letters are never made from part of the data.
 */
#include "db/Transferencias.h"
#include "db/Unidades.h"
#include "reports/common/Listas.h"
#include "reports/delinquency/Cartas.h"

#include <iterator>
#include <set>
#include <utility>

namespace inadimplencia {

namespace {

// The result is joined straight to the class text, hence the space it begins with and the full
// stop it ends with. "5S" gives the Ensino Fundamental wording; a code that fits no case gives an
// empty text, and the sentence then ends at the class.
QString nivelPorAno(const QString& serie)
{
    static const QStringList infantil{QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("J1"),
                                      QStringLiteral("J2"), QStringLiteral("PP")};
    static const QStringList medio{QStringLiteral("1C"), QStringLiteral("2C"), QStringLiteral("3C")};
    if (infantil.contains(serie))
        return QStringLiteral(" da Educação Infantil.");
    if (serie.size() == 2 && serie[0] >= QLatin1Char('1') && serie[0] <= QLatin1Char('8') && serie[1] == QLatin1Char('S'))
        return QStringLiteral(" do Ensino Fundamental.");
    if (medio.contains(serie))
        return QStringLiteral(" do Ensino Médio.");
    return {};
}

}  // namespace

// Gives at most one letter for each row of matriculas and keeps their order, which is therefore
// the order of printing.
QList<CartaPorAno> cartasPorAno(const QString& anoLetivo, const Linhas& alunos, const Linhas& classes,
                                const Linhas& matriculas, const Linhas& titulos)
{
    QList<CartaPorAno> cartas;
    // A payment date before this day does not count as a payment: a title with 1 January 1900 in
    // that field is still owed, while one paid on 1 January 1950 itself is settled.
    const QDate corte(1950, 1, 1);
    // The three groupings are built once, ahead of the loop, so that each enrolment looks its rows
    // up by code instead of going through whole lists again.
    const relatorio::GruposDeLinhas alunoPorRgm(alunos, "ALUNUMMAT");
    const relatorio::GruposDeLinhas classePorSerie(classes, "CLACODSER");
    const relatorio::GruposDeLinhas titulosPorRgm(titulos, "CARNUMMAT");
    for (const Linha& m : matriculas) {
        const QString rgm = texto(m, "HISNUMMAT");
        const QString serie = texto(m, "HISNUMSER");
        const Linha* aluno = alunoPorRgm.primeira(rgm);
        const Linha* classe = classePorSerie.primeira(serie);
        // The type of his enrolment of that year, not his latest year's.
        const QString tipo = texto(m, "TIPODOANO");
        // Enrolments of these two types get no letter, whatever they owe. An empty type passes.
        if (tipo == QLatin1String("O") || tipo == QLatin1String("T"))
            continue;
        // Each calendar month he owes, with its year: a school year of 23
        // parcels over two calendar years has two Januaries.
        std::set<std::pair<int, int>> meses;
        bool matricula = false;
        bool algum = false;
        for (const Linha& t : titulosPorRgm.linhas(rgm)) {
            const QDate vencimento = data(t, "CARDATVEN");
            const QDate pagamento = data(t, "CARDATPAG");
            // Every title is of the school year (CARANOLET): a fee due in
            // January of the next calendar year is named too.
            if (!vencimento.isValid())
                continue;
            // Only the payment decides here. Today's date is not looked at, so a title that is not
            // yet due is listed too, unlike in mesesDoModelo.
            if (pagamento.isValid() && pagamento >= corte)
                continue;
            algum = true;
            // The set sorts by year and then month and drops repeats: two titles due in March 2024
            // name it once, and December 2024 comes before January 2025.
            meses.insert({vencimento.year(), vencimento.month()});
            // Parcel 99 puts "Matrícula, " at the head of the list. The month it falls due in has
            // already been added above and is named as well.
            if (texto(t, "CARNUMPAR") == QLatin1String("99"))
                matricula = true;
        }
        // Checked before the letter is built, so a student with everything paid gives none.
        if (!algum)
            continue;
        CartaPorAno c;
        c.rgm = rgm;
        // A student or class row that was not found leaves its text blank, and the letter is still
        // made. The pointers must be tested, since primeira can give none.
        c.nome = aluno ? texto(*aluno, "ALUNOMALU") : QString();
        c.serie = classe ? texto(*classe, "CLADESSER") : QString();
        c.turma = texto(m, "HISTIPTUR");
        c.nivel = nivelPorAno(serie);
        if (matricula)
            c.meses += QStringLiteral("Matrícula, ");
        // The letter speaks of the school year's number: a month of another
        // calendar year says its year. Each name is followed by a comma but a
        // December that closes the list.
        for (auto m = meses.cbegin(); m != meses.cend(); ++m) {
            // Within this loop m is the iterator and hides the enrolment row of the same name, so
            // anything needed from that row has to be read before it.
            const auto [ano, mes] = *m;
            c.meses += mesCapitalizado(mes);
            // The year is trimmed because it comes as typed: " 2024 " must equal 2024, or each
            // month would have its year added.
            if (QString::number(ano) != anoLetivo.trimmed())
                c.meses += QStringLiteral(" de ") + QString::number(ano);
            // A list that ends in December 2024 closes without a comma, while one that ends in
            // January 2025 keeps its comma after the year, since the month is below 12.
            if (mes < 12 || std::next(m) != meses.cend())
                c.meses += QStringLiteral(", ");
        }
        cartas << c;
    }
    return cartas;
}

// Enrolments are read with a LEFT JOIN, so one whose student row is gone still comes through and
// reaches the letters with a blank name.
db::Lido<QList<CartaPorAno>> buscaCartasPorAno(const QString& unidade, const QString& anoLetivo)
{
    // The year as typed ("Ano Letivo:" takes any text): one that is no
    // school year finds no enrolment, and the report is empty.
    // The unit whose name heads the letters: its enrolments of the year, their
    // titles, students and classes (a student or series code of another unit
    // names another child or class).
    const auto matriculas = consulta(QStringLiteral("SELECT HISNUMMAT, HISNUMSER, HISTIPTUR, ") + db::tipoDaMatricula()
                                         + QStringLiteral(" AS TIPODOANO FROM XOVDHIS LEFT JOIN XOVDALU ON ") + db::matriculaDoAluno()
                                         + QStringLiteral(" WHERE HISNUMUNI = ? AND HISANOLET = " LISTAS_TEXTO
                                                          " ORDER BY HISTIPTUR, HISNUMSER, HISNUMCHA"),
                                     {unidade, anoLetivo});
    if (!matriculas)
        return matriculas.falha();
    // Paid titles are read along with the others, as the payment test is left to cartasPorAno. The
    // order by due date is not relied on there, because the set of months sorts itself.
    const auto titulos = consulta(QStringLiteral("SELECT CARNUMMAT, CARNUMPAR, CARDATVEN, CARDATPAG FROM XOVDCAR "
                                                 "WHERE CARNUMUNI = ? AND CARANOLET = " LISTAS_TEXTO " ORDER BY CARNUMMAT, CARDATVEN"),
                                  {unidade, anoLetivo});
    if (!titulos)
        return titulos.falha();
    const auto alunos = consulta(QStringLiteral("SELECT XOVDALU.ALUNUMMAT, XOVDALU.ALUNOMALU FROM XOVDALU "
                                                "WHERE XOVDALU.ALUNUMUNI = ? AND EXISTS (SELECT 1 FROM XOVDHIS WHERE ")
                                     + db::matriculaDoAluno() + QStringLiteral(" AND XOVDHIS.HISANOLET = " LISTAS_TEXTO ")"),
                                 {unidade, anoLetivo});
    if (!alunos)
        return alunos.falha();
    // The unit is bound twice, once for the classes and once for the enrolments inside the
    // subquery, and the year comes last. The values must keep this order.
    const auto classes = consulta(QStringLiteral("SELECT CLACODSER, CLADESSER FROM XOVDCLA WHERE CLANUMUNI = ? AND CLACODSER IN "
                                                 "(SELECT HISNUMSER FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = " LISTAS_TEXTO ")"),
                                  {unidade, unidade, anoLetivo});
    if (!classes)
        return classes.falha();
    // The four results can be dereferenced here only because each was tested above. An empty one
    // is no failure: with no enrolments the list of letters is simply empty.
    return cartasPorAno(anoLetivo, *alunos, *classes, *matriculas, *titulos);
}

std::unique_ptr<relatorio::Relatorio> relatorioCartasPorAno(const QList<CartaPorAno>& cartas,
                                                            const DadosDasCartasPorAno& dados)
{
    using relatorio::Alinhamento;
    // Each letter becomes a row of finished texts, so this report needs no callback before
    // printing. The keys NOME, CLASSE and MESES must match those given to the fields below.
    Linhas linhas;
    for (const CartaPorAno& c : cartas)
        linhas << Linha{{QStringLiteral("NOME"), c.nome + QStringLiteral(", devidamente matriculado")},
                        {QStringLiteral("CLASSE"), c.serie + QStringLiteral(", turma ") + c.turma + c.nivel},
                        {QStringLiteral("MESES"), c.meses}};
    auto r = relatorioDeCartas(QStringLiteral("AVISO  DE COBRANÇA"), linhas);
    // As two of these bands fill an A4 page between its margins, the positions below have to stay
    // within 138 mm; the rule at 134 closes the letter.
    relatorio::Banda& b = r->banda(relatorio::TipoBanda::Detalhe, 138);
    relatorio::Fonte negrito;
    negrito.negrito = true;
    negrito.pontos = 12;
    b.figura(QStringLiteral("QRLogo"), QRectF(5, 3, 25, 18), dados.logo);
    // The box starts at 30, where the logo ends (5 + 25), so a long name has to shrink to fit
    // rather than spread sideways.
    b.texto(QStringLiteral("QRUnidade"), QRectF(30, 8, 130, 7), dados.legenda, negrito, Alinhamento::Centro).ajusta = true;
    b.texto(QStringLiteral("QRLinha1"), QRectF(5, 28, 165, 5),
            QStringLiteral("Em nossos registros não consta(m) o(s) pagamento(s) da(s) seguinte(s) parcela(s) "
                           "referente(s) ao ano de"));
    // Completes the sentence on its left: that box ends at 170, where this one begins, and the
    // year is set against the right edge at 188.
    b.texto(QStringLiteral("QRAno"), QRectF(170, 28, 18, 5), dados.anoLetivo, {}, Alinhamento::Direita);
    b.campo(QStringLiteral("QRMeses"), QRectF(5, 35, 183, 5), QStringLiteral("MESES"));
    b.texto(QStringLiteral("QRAlunoTitulo"), QRectF(5, 42, 25, 5), QStringLiteral("do(a) aluno(a)"));
    b.campo(QStringLiteral("QRNome"), QRectF(30, 42, 158, 5), QStringLiteral("NOME"));
    b.texto(QStringLiteral("QRNa"), QRectF(5, 49, 8, 5), QStringLiteral("na "));
    b.campo(QStringLiteral("QRClasse"), QRectF(13, 49, 175, 5), QStringLiteral("CLASSE"));
    auto& m = b.memo(QStringLiteral("QRTexto"), QRectF(5, 57, 183, 22),
                     {QStringLiteral("Como pode ter havido extravio do comprovante, solicitamos o favor de nos "
                                     "apresentarem seu canhoto, para procedermos a devida baixa."),
                      QStringLiteral("Existindo débito(s) solicitamos liquidá-los no prazo de 24 horas, findo o qual a "
                                     "escola tomará as providências cabiveis conforme o contrato de prestação de "
                                     "serviços educacionais assinado no ato da matricula.")});
    // Both paragraphs are longer than the 183 mm of the box, so they have to wrap within it.
    m.quebraLinhas = true;
    b.texto(QStringLiteral("QRAgradecemos"), QRectF(0, 86, 190, 5), QStringLiteral("Agradecemos Antecipadamente."), {},
            Alinhamento::Centro);
    b.texto(QStringLiteral("QRAtenciosamente"), QRectF(110, 98, 60, 5), QStringLiteral("Atenciosamente."));
    b.texto(QStringLiteral("QRSecretaria"), QRectF(110, 104, 60, 5), QStringLiteral("Secretaria"));
    b.linha(QPointF(0, 134), QPointF(190, 134), 1.0);
    return r;
}

}  // namespace inadimplencia
