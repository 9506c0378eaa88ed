/*
 * Makes payment receipts in three ways: one page per student with up to fourteen parcels, a
 * receipt for a single parcel, and a text receipt written by line and column. For the first two, a
 * query picks students or titles, a function turns them into rows of texts ready to print, and a
 * layout function places them on the page. Data and layout meet in the column names of those rows,
 * which must agree on both sides. A failed query is handed back to the caller, and no receipts are
 * built from part of the data.
 */
#include "reports/lists/Recibos.h"

#include "db/MatriculaNoImpresso.h"
#include "db/Transferencias.h"
#include "db/Familias.h"
#include "db/Unidades.h"

#include "platform/report/Grupos.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

namespace recibos {

using listas::numero;
using listas::texto;

namespace {

const QString kMascara = QStringLiteral("###,##0.00");

QString dinheiro(double v) { return ui::formataMascara(v, kMascara); }
QString dinheiro(db::Dinheiro v) { return ui::formataMascara(v, kMascara); }

// Blank or unreadable text reads as 0. The callers count on that: 0 switches off the parcel range
// in paginasVariasParcelas and sends a title to the counted rows in distribuiParcelas.
int parcelaComoNumero(const QString& t)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

// A code other than M, R and U falls through to the monthly fee title, unknown and blank ones
// included.
QString tituloDoRecibo(const QString& tipo)
{
    if (tipo == QLatin1String("M"))
        return QStringLiteral("RECIBO DE PAGAMENTO DE MATERIAL");
    if (tipo == QLatin1String("R"))
        return QStringLiteral("RECIBO DE PAGAMENTO DE RESERVA");
    if (tipo == QLatin1String("U"))
        return QStringLiteral("RECIBO DE PAGAMENTO DE ANUIDADE");
    return QStringLiteral("RECIBO DE PAGAMENTO DE MENSALIDADE");  // "P" and "A"
}

// An unlisted code gives an empty text, which leaves CURSO blank on the receipt. For the codes 1S
// to 9S the size is tested first, so that the two at() calls stay inside the text.
QString cursoDaSerie(const QString& serie)
{
    static const QStringList infantil{QStringLiteral("MT"), QStringLiteral("N1"), QStringLiteral("N2"),
                                      QStringLiteral("PR")};
    if (infantil.contains(serie))
        return QStringLiteral("EDUCAÇÃO INFANTIL");
    if (serie.size() == 2 && serie.at(1) == QLatin1Char('S') && serie.at(0) >= QLatin1Char('1')
        && serie.at(0) <= QLatin1Char('9'))
        return QStringLiteral("ENSINO FUNDAMENTAL");
    if (serie == QLatin1String("1C") || serie == QLatin1String("2C") || serie == QLatin1String("3C"))
        return QStringLiteral("ENSINO MÉDIO");
    return {};
}

QString periodoPorExtenso(const QString& periodo)
{
    if (periodo == QLatin1String("M"))
        return QStringLiteral("MATUTINO");
    if (periodo == QLatin1String("V"))
        return QStringLiteral("VESPERTINO");
    if (periodo == QLatin1String("N"))
        return QStringLiteral("NOTURNO");
    return {};
}

// Descriptions keyed as unit|series|class. paginasVariasParcelas builds the same key to look them
// up, so the order and the separator must be the same in both. The bar keeps the parts distinct: 1
// and 12 would otherwise read like 11 and 2.
db::Lido<QHash<QString, QString>> descricoesDeTurma()
{
    QHash<QString, QString> mapa;
    const auto linhas = listas::consulta(QStringLiteral(
        "SELECT SESNUMUNI, SESNUMSER, SESTIPTUR, SESDESTUR FROM XOVDSES ORDER BY SESNUMUNI, SESNUMSER, SESTIPTUR"));
    if (!linhas)
        return linhas.falha();
    for (const Linha& l : *linhas) {
        const QString chave = texto(l, "SESNUMUNI") + QLatin1Char('|') + texto(l, "SESNUMSER") + QLatin1Char('|')
            + texto(l, "SESTIPTUR");
        // The first row of a key stays; a plain insert would let a later duplicate replace it.
        if (!mapa.contains(chave))
            mapa.insert(chave, texto(l, "SESDESTUR"));
    }
    return mapa;
}

db::Lido<QStringList> turmasDasDescricoes()
{
    const auto linhas = listas::consulta(QStringLiteral("SELECT DISTINCT SESTIPTUR FROM XOVDSES ORDER BY SESTIPTUR"));
    if (!linhas)
        return linhas.falha();
    QStringList saida;
    for (const Linha& l : *linhas)
        saida.append(texto(l, "SESTIPTUR"));
    return saida;
}

namespace {

// The enrolments the receipts are for: the chosen series, class and student
// of the year, as conditions on XOVDHIS to append to a WHERE.
void condicoesDaEscolha(const FiltroVariasParcelas& f, QString& sql, QVariantList& valores)
{
    // A choice left blank adds neither text nor value, so with all three blank the caller's query
    // is not narrowed. alunosDoRecibo and paginasVariasParcelas both use these conditions, which
    // holds the students and their titles to the same choice. Each value is added right after its
    // text, to match the order of the placeholders.
    if (!f.serie.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISNUMSER = " LISTAS_TEXTO);
        valores << f.serie.trimmed();
    }
    if (!f.turma.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISTIPTUR = " LISTAS_TEXTO);
        valores << f.turma.trimmed();
    }
    bool ok = false;
    // The RGM is matched as text of five digits: 123 becomes 00123, and a longer number stays as
    // it is. Zero, a negative number or text that is no number adds no condition.
    const int rgm = f.rgm.trimmed().toInt(&ok);
    if (ok && rgm > 0) {
        sql += QStringLiteral(" AND HISNUMMAT = ?");
        valores << QStringLiteral("%1").arg(rgm, 5, 10, QLatin1Char('0'));
    }
}

}  // namespace

db::Lido<Linhas> alunosDoRecibo(const FiltroVariasParcelas& f)
{
    QString sql = QStringLiteral(
        "SELECT HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPPER, HISNUMCHA, ALUNUMMAT, ALUNOMALU "
        "FROM XOVDHIS, XOVDALU, XOVDCLA WHERE ")
        + db::matriculaDoAluno() + QStringLiteral(" AND ") + db::temFamilia() + QStringLiteral(" AND ")
        + db::classeDaMatricula() + QStringLiteral(" AND HISANOLET = " LISTAS_TEXTO);
    QVariantList valores{f.ano.trimmed()};
    condicoesDaEscolha(f, sql, valores);
    // Students of two units may share a class letter and a roll number: the
    // unit and the RGM keep their order the same whatever plan the server
    // chooses.
    sql += QStringLiteral(" ORDER BY HISANOLET, HISNUMSER, HISTIPTUR, HISNUMCHA, HISNUMUNI, HISNUMMAT");
    return listas::consulta(sql, valores);
}

// Places the paid titles of one student on the fourteen rows of a receipt. After the first title,
// numbers 1 to 13 give their own row; other numbers take theirs from contador, the only way to
// reach row 14. contagem counts the titles given a row, while total adds every title.
Parcelas distribuiParcelas(const Linhas& titulos)
{
    Parcelas p;
    int contador = 0;
    for (const Linha& t : titulos) {
        // An amount paid with a fine and interest may hold fractions of a
        // cent: the receipt prints it to the cent and the total adds that.
        const db::Dinheiro valor = listas::dinheiro(t, "CARVALPAG").comoImpresso();
        const QString parcela = texto(t, "CARNUMPAR");
        int linha = parcelaComoNumero(parcela);
        // A parcel that reads below 1 ("-3") takes the next free row, as 0 does.
        if (linha < 1 || linha > 13) {
            ++contador;
            linha = contador;
        }
        // The first title goes to row 1 whatever its number, so the receipt does not open with
        // empty rows: a lone parcel 05 prints on row 1. Setting contador to 1 records that this
        // row was given out.
        if (contador == 0) {
            contador = 1;
            linha = 1;
        }
        // contador can pass 14 when many titles lack a number from 1 to 13. The test keeps the
        // writes within the fourteen rows; the amount of such a title still goes into the total.
        if (linha <= 14) {
            p.parcela[linha - 1] = parcela + QLatin1Char('/') + texto(t, "CARTIPPAG");
            p.valor[linha - 1] = dinheiro(valor);
            p.vencimento[linha - 1] = ui::dataBR(relatorio::valorDaColuna(t, "CARDATVEN").toDate());
            ++p.contagem;
        }
        p.total += valor;
    }
    p.temTitulos = !titulos.isEmpty();
    return p;
}

// Goes over the students twice: first to read the titles, then to make one page per student in the
// order given. A student with no paid title still gets a page, with PARCELAS and TOTAL blank.
db::Lido<Linhas> paginasVariasParcelas(const Linhas& alunos, const FiltroVariasParcelas& f,
                                            const QHash<QString, QString>& turmas, const QString& escola,
                                            const QString& endereco)
{
    const int inicial = parcelaComoNumero(f.parcelaInicial);
    const int final_ = parcelaComoNumero(f.parcelaFinal);
    // The range holds only when both ends read above 0; with one end blank the parcels are not
    // limited at all.
    const bool faixa = inicial > 0 && final_ > 0;
    // The paid titles of every unit and year of the students, one query a
    // unit and year (the students of a receipt run share both), grouped by
    // student (by RGM: the query is of one unit and year).
    auto chaveDoTitulo = [](const Linha& t) { return texto(t, "CARNUMMAT"); };
    QHash<QString, relatorio::GruposDeLinhas> titulosPorUnidadeEAno;
    // The first student of a unit and year brings in the titles for the others too, and those skip
    // the query. One failed query gives up the whole run.
    for (const Linha& a : alunos) {
        const QString unidadeEAno = texto(a, "HISNUMUNI") + QLatin1Char('|') + texto(a, "HISANOLET");
        if (titulosPorUnidadeEAno.contains(unidadeEAno))
            continue;
        // A series, class or student chosen: only their titles, reached
        // through their enrolments (one a unit, year and RGM: no title twice).
        QString condicoes;
        QVariantList daEscolha;
        // Collected apart from sql because their presence decides the FROM below: the conditions
        // name columns of XOVDHIS, so the join is needed as soon as there is one.
        condicoesDaEscolha(f, condicoes, daEscolha);
        // The unit and year are the query's own: neither read nor sorted by
        // (a narrower sort is most of the server's work here).
        QString sql = QStringLiteral("SELECT CARNUMMAT, CARNUMPAR, CARTIPPAG, CARVALPAG, CARDATVEN ");
        if (condicoes.isEmpty())
            sql += QStringLiteral("FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ?");
        else
            sql += QStringLiteral("FROM XOVDHIS JOIN XOVDCAR ON ") + db::titulosDasMatriculasEscolhidas()
                   + QStringLiteral(" WHERE HISNUMUNI = ? AND HISANOLET = ?");
        sql += QStringLiteral(" AND CARDATPAG IS NOT NULL AND CARTIPPAG = ?");
        // The values follow the placeholders as the text is put together: unit, year, type, the
        // choice, then the range. condicoes and daEscolha must therefore go in at the same point.
        QVariantList valores{texto(a, "HISNUMUNI"), texto(a, "HISANOLET"), f.tipo};
        sql += condicoes;
        valores << daEscolha;
        if (faixa) {
            // The ends are padded to two digits because they are bound as text: 2 to 10 becomes 02
            // to 10, whereas in text order a bare 2 sorts after 10 and the range would be empty.
            sql += QStringLiteral(" AND CARNUMPAR BETWEEN ? AND ?");
            valores << QStringLiteral("%1").arg(inicial, 2, 10, QLatin1Char('0'))
                    << QStringLiteral("%1").arg(final_, 2, 10, QLatin1Char('0'));
        }
        sql += QStringLiteral(" ORDER BY CARNUMMAT, CARNUMPAR, CARTIPPAG");
        const auto titulos = listas::consulta(sql, valores);
        if (!titulos)
            return titulos.falha();
        titulosPorUnidadeEAno.insert(unidadeEAno, relatorio::GruposDeLinhas(*titulos, chaveDoTitulo));
    }
    // Every page has the same columns: their names once for all pages.
    QStringList colunas{QStringLiteral("ESCOLA"), QStringLiteral("ENDERECO"), QStringLiteral("ANO"),
                        QStringLiteral("TITULO"), QStringLiteral("ALUNO"),    QStringLiteral("SERIE"),
                        QStringLiteral("CURSO"),  QStringLiteral("PERIODO"),  QStringLiteral("FORMA"),
                        QStringLiteral("PARCELAS"), QStringLiteral("TOTAL")};
    for (int i = 1; i <= 14; ++i)
        colunas << QStringLiteral("P%1").arg(i) << QStringLiteral("V%1").arg(i) << QStringLiteral("D%1").arg(i);
    const relatorio::MoldeDeLinhas molde(colunas);
    Linhas paginas;
    paginas.reserve(alunos.size());
    for (const Linha& a : alunos) {
        const QString unidadeEAno = texto(a, "HISNUMUNI") + QLatin1Char('|') + texto(a, "HISANOLET");
        const db::Lido<Linhas> titulos =
            titulosPorUnidadeEAno.value(unidadeEAno).linhas(texto(a, "HISNUMMAT"));
        const Parcelas p = distribuiParcelas(*titulos);
        const QString serie = texto(a, "HISNUMSER");
        // When the class has no description, the bare series code is printed in its place.
        const QString chave = texto(a, "HISNUMUNI") + QLatin1Char('|') + serie + QLatin1Char('|') + texto(a, "HISTIPTUR");
        // molde.linha asks for each value by its index in colunas, so this list must keep that
        // order: 11 fixed values, then parcel, amount and due date for each of the 14 rows, 53 in
        // all. A column added to one list must go in the same place in the other.
        QVariantList valores{escola,
                             endereco,
                             f.ano.trimmed(),
                             tituloDoRecibo(f.tipo),
                             texto(a, "ALUNOMALU") + QStringLiteral("  ") + texto(a, "ALUNUMMAT"),
                             turmas.value(chave, serie),
                             cursoDaSerie(serie),
                             periodoPorExtenso(texto(a, "HISTIPPER")),
                             f.formaDePagamento,
                             p.temTitulos ? QString::number(p.contagem) : QString(),
                             p.temTitulos ? dinheiro(p.total) : QString()};
        for (int i = 0; i < 14; ++i)
            valores << p.parcela[i] << p.valor[i] << p.vencimento[i];
        paginas.append(molde.linha([&](int c) { return valores.at(c); }));
    }
    return paginas;
}

namespace {

using namespace relatorio;

void molduraTripla(Banda& b, const QRectF& area)
{
    b.moldura(area, 0.3);
    b.moldura(area.adjusted(1.2, 1.2, -1.2, -1.2), 0.8);
    b.moldura(area.adjusted(2.4, 2.4, -2.4, -2.4), 0.3);
}

// Draws one copy of the receipt with its top at y. The suffix goes onto the element names, which
// keeps them apart when two copies share a band; the column names carry none, so both copies print
// the same row.
void viaDeVariasParcelas(Banda& b, double y, const QString& sufixo, const QImage& logo)
{
    const double w = 195;
    const Fonte normal{Familia::Proporcional, 9};
    const Fonte negrito{Familia::Proporcional, 9, true};
    auto nome = [&](const char* n) { return QString::fromLatin1(n) + sufixo; };
    molduraTripla(b, {0, y, w, 127});
    b.figura(nome("logo"), {5, y + 4, 20, 15}, logo);
    b.campo(nome("escola"), {30, y + 5, 130, 6}, QStringLiteral("ESCOLA"), {}, Fonte{Familia::Proporcional, 12, true},
            Alinhamento::Centro)
        .ajusta = true;
    b.texto(nome("rotuloAno"), {163, y + 5, 28, 5}, QStringLiteral("Ano Letivo"), negrito, Alinhamento::Centro);
    b.campo(nome("ano"), {163, y + 10, 28, 5}, QStringLiteral("ANO"), {}, negrito, Alinhamento::Centro);
    // The address and phones at their widest flow over the room down to the
    // rule, smaller when they must.
    Elemento& endereco = b.campoEmLinhas(nome("endereco"), {30, y + 12, 130, 8.5}, QStringLiteral("ENDERECO"),
                                         Fonte{Familia::Proporcional, 7});
    endereco.estica = false;
    endereco.ajusta = true;
    endereco.alinhamento = Alinhamento::Centro;
    b.linha({3, y + 21}, {w - 3, y + 21});
    b.campo(nome("titulo"), {3, y + 24, w - 6, 8}, QStringLiteral("TITULO"), {}, Fonte{Familia::Proporcional, 14, true},
            Alinhamento::Centro);
    const QList<std::pair<QString, QString>> dados{{QStringLiteral("ALUNO:"), QStringLiteral("ALUNO")},
                                                   {QStringLiteral("SÉRIE:"), QStringLiteral("SERIE")},
                                                   {QStringLiteral("CURSO:"), QStringLiteral("CURSO")},
                                                   {QStringLiteral("PERÍODO:"), QStringLiteral("PERIODO")},
                                                   {QStringLiteral("FORMA DE PAGAMENTO:"), QStringLiteral("FORMA")},
                                                   {QStringLiteral("PARCELAS:"), QStringLiteral("PARCELAS")}};
    for (int i = 0; i < dados.size(); ++i) {
        const double yl = y + 36 + i * 6;
        // Each label keeps to its box, smaller when it must.
        b.texto(QStringLiteral("rotulo") + dados[i].second + sufixo, {6, yl, 38, 5}, dados[i].first, negrito).ajusta = true;
        // A value at its widest (the student's RGM and name) takes a second
        // line of its box, smaller.
        Elemento& valor = b.campoEmLinhas(dados[i].second.toLower() + sufixo, {44, yl, 72, 5}, dados[i].second, normal);
        valor.estica = false;
        valor.ajusta = true;
    }
    b.texto(nome("cabParcelas"), {120, y + 34, 22, 5}, QStringLiteral("PARCELAS"), negrito, Alinhamento::Centro);
    b.texto(nome("cabValor"), {143, y + 34, 22, 5}, QStringLiteral("VALOR"), negrito, Alinhamento::Centro);
    b.texto(nome("cabVencimento"), {166, y + 34, 24, 5}, QStringLiteral("VENCIMENTO"), negrito, Alinhamento::Centro);
    const Fonte linhaF{Familia::Proporcional, 8};
    for (int i = 1; i <= 14; ++i) {
        // The rows are 4.8 apart: the last starts at 39 + 13 x 4.8 = 101.4 and ends at 105.9,
        // above the total at 108. A fifteenth row would run into the total, and would need its
        // columns in paginasVariasParcelas as well.
        const double yl = y + 39 + (i - 1) * 4.8;
        b.campo(QStringLiteral("P%1").arg(i) + sufixo, {120, yl, 22, 4.5}, QStringLiteral("P%1").arg(i), {}, linhaF,
                Alinhamento::Centro);
        b.campo(QStringLiteral("V%1").arg(i) + sufixo, {143, yl, 22, 4.5}, QStringLiteral("V%1").arg(i), {}, linhaF,
                Alinhamento::Centro);
        b.campo(QStringLiteral("D%1").arg(i) + sufixo, {166, yl, 24, 4.5}, QStringLiteral("D%1").arg(i), {}, linhaF,
                Alinhamento::Centro);
    }
    b.texto(nome("rotuloTotal"), {120, y + 108, 22, 5}, QStringLiteral("TOTAL:"), negrito, Alinhamento::Centro);
    b.campo(nome("total"), {143, y + 108, 22, 5}, QStringLiteral("TOTAL"), {}, negrito, Alinhamento::Centro).ajusta = true;
    b.texto(nome("autenticacao"), {6, y + 118, 60, 5}, QStringLiteral("Autenticação Mecânica"), normal);
}

}  // namespace

// Both copies lie in one detail band, so each row of paginas fills a sheet. Letter is 279.4 high,
// and 20 of margins leave 259.4 for the band of 259; the second copy starts at 131 and ends at
// 258.
void montaReciboVariasParcelas(relatorio::Relatorio& r, const Linhas& paginas, const QImage& logo)
{
    r.setTitulo(QStringLiteral("RECIBO DE MENSALIDADES"));
    r.setPapel(QPageSize::Letter);
    r.setMargens({10, 10, 10, 10});
    Banda& b = r.banda(TipoBanda::Detalhe, 259);
    viaDeVariasParcelas(b, 0, QString(), logo);
    viaDeVariasParcelas(b, 131, QStringLiteral("_2"), logo);
    r.setLinhas(paginas);
}

// ---------------- one parcel ----------------

db::Lido<Linhas> buscaParcela(const BuscaDeParcela& b, bool mensagemDaPesquisa)
{
    // The titles of the parcel of the unit and year, each with the record,
    // student and class of its own unit, year and RGM and the student's
    // family: a fee whose record was deleted still has its receipt, with a
    // blank series (the class is read whether or not the receipt prints it).
    QString sql = QStringLiteral("SELECT XOVDCAR.*, XOVDHIS.*, XOVDALU.*, XOVDCLA.*, XOVDRES.*, ") + db::tipoDoAno()
                  + QStringLiteral(" AS TIPODOANO ") + db::titulosComAMatricula() + QStringLiteral(" LEFT JOIN XOVDRES ON ")
                  + db::familiaDoAluno()
                  + QStringLiteral(" WHERE XOVDALU.ALUNUMMAT IS NOT NULL AND CARNUMUNI = ? AND CARANOLET = ? AND CARNUMPAR = ?");
    const QString t = b.texto.trimmed();
    // The parcel is bound as two digits, 3 as 03, the same form as the range in
    // paginasVariasParcelas.
    QVariantList valores{b.unidade, b.ano, QStringLiteral("%1").arg(b.parcela, 2, 10, QLatin1Char('0'))};
    // A name is upper-cased and matched with LIKE; without todasAsOcorrencias no wildcard is
    // added, so the whole name must match unless the text typed holds one. For an RGM, one form
    // looks for part of the number and the other for the text as typed, with no padding to five
    // digits.
    if (b.chave == Chave::Aluno) {
        sql += QStringLiteral(" AND ALUNOMALU LIKE " LISTAS_TEXTO);
        valores << (b.todasAsOcorrencias ? QStringLiteral("%") + t.toUpper() + QStringLiteral("%") : t.toUpper());
    } else if (b.todasAsOcorrencias) {
        sql += QStringLiteral(" AND ALUNUMMAT LIKE " LISTAS_TEXTO);
        valores << QStringLiteral("%") + t + QStringLiteral("%");
    } else {
        sql += QStringLiteral(" AND ALUNUMMAT = " LISTAS_TEXTO);
        valores << t;
    }
    sql += QStringLiteral(" ORDER BY ALUNOMALU_ORDEM, ALUNUMMAT, CARTIPPAG");
    if (mensagemDaPesquisa)
        return listas::consulta(sql, valores, QStringLiteral("Pesquisa"), QStringLiteral("Erro ao abrir pesquisa."));
    return listas::consulta(sql, valores);
}

// The month named is that of the due date, CARDATVEN, not of the payment. The amount comes as an
// argument and is not read from the row, so receitasDeParcela decides which one is printed.
QString corpoDoRecibo(const Linha& l, double valor)
{
    return QStringLiteral("      Recebemos do(a) Sr(a) ") + listas::pagador(l, true) + QStringLiteral(", a importância ")
        + QStringLiteral("de  R$  ") + dinheiro(valor) + QStringLiteral(" como pagamento da mensalidade  de ")
        + ui::mesDoTitulo(l.value(QStringLiteral("CARDATVEN")).toDate()) + QStringLiteral(", referente ao") + QStringLiteral(" menor ")
        + texto(l, "ALUNOMALU")
        + db::fraseDaMatricula(db::matriculaNoImpresso(l), QStringLiteral(", regularmente  matriculado na(o) "),
                               texto(l, "HISNUMSER") + QLatin1Char(' ') + texto(l, "HISTIPTUR"))
        + QStringLiteral(", neste estabelecimento de ensino.");
}

// Here the purpose hangs on the parcel number: 1 to 12 name the month of the due date, 99 the
// enrolment. For other numbers the clause is a single space and the sentence names no purpose.
QString corpoDoReciboPeludina(const Linha& l, double valor, int parcela, const QString& ano)
{
    QString clausula = QStringLiteral(" ");
    if (parcela >= 1 && parcela <= 12)
        clausula = QStringLiteral(" como pagamento da mensalidade  de ")
                   + ui::mesDoTitulo(l.value(QStringLiteral("CARDATVEN")).toDate());
    else if (parcela == 99)
        clausula = QStringLiteral(" como pagamento da matricula");
    // Only 1, 2 and P add a level after the class; with another CLACODGRA the phrase ends at the
    // class letter.
    const QString grau = texto(l, "CLACODGRA");
    QString nivel;
    if (grau == QLatin1String("1"))
        nivel = QStringLiteral(" - ENSINO FUNDAMENTAL");
    else if (grau == QLatin1String("2"))
        nivel = QStringLiteral(" - ENSINO MÉDIO");
    else if (grau == QLatin1String("P"))
        nivel = QStringLiteral(" - EDUCAÇÃO INFANTIL");
    return QStringLiteral("      Recebemos do(a) Sr(a) ") + listas::pagador(l, true) + QStringLiteral(", a importância ")
        + QStringLiteral("de  R$ ") + dinheiro(valor) + clausula + QStringLiteral(", referente ao")
        + QStringLiteral(" menor ") + texto(l, "ALUNOMALU") + QStringLiteral(", RGM: ") + texto(l, "ALUNUMMAT")
        + db::fraseDaMatricula(db::matriculaNoImpresso(l), QStringLiteral(", regularmente  matriculado na(o) "),
                               listas::descricaoDaSerie(l) + QLatin1Char(' ') + texto(l, "HISTIPTUR") + nivel)
        + QStringLiteral(", neste estabelecimento de ensino referente ao ano letivo de ") + ano + QLatin1Char('.');
}

QString linhaDeData(const QString& municipio, const QDate& hoje)
{
    return municipio + QLatin1Char(',') + QString::number(hoje.day()) + QStringLiteral(" de ")
        + listas::mesMaiusculo(hoje.month()) + QStringLiteral(" de ") + QString::number(hoje.year()) + QLatin1Char('.');
}

// Gives one row per title, in the order of titulos. The rows hold finished texts, so
// montaReciboDeParcela needs nothing more from the title itself.
Linhas receitasDeParcela(const Linhas& titulos, Modelo modelo, int parcela, const QString& ano,
                         const QString& cabecalho, const QString& municipio, const QString& valorDigitado,
                         const QDate& hoje, const QString& cabecalhoDaSegundaVia)
{
    Linhas saida;
    for (const Linha& t : titulos) {
        double valor = numero(t, "CARVALPAG");
        // A typed amount counts in this model alone and replaces the paid one in every receipt of
        // the call. Text that leNumeroBR cannot read leaves the paid amount in place.
        if (modelo == Modelo::Peludina && !valorDigitado.trimmed().isEmpty()) {
            bool ok = false;
            const double v = ui::leNumeroBR(valorDigitado.trimmed(), &ok);
            if (ok)
                valor = v;
        }
        Linha r{{QStringLiteral("CABECALHO"), cabecalho},
                {QStringLiteral("CABECALHO2"), cabecalhoDaSegundaVia.isEmpty() ? cabecalho : cabecalhoDaSegundaVia},
                {QStringLiteral("ANO"), ano}};
        r.insert(QStringLiteral("CORPO"), modelo == Modelo::Peludina ? corpoDoReciboPeludina(t, valor, parcela, ano)
                                                                      : corpoDoRecibo(t, valor));
        r.insert(QStringLiteral("DATA"), linhaDeData(municipio, hoje));
        saida.append(r);
    }
    return saida;
}

// The newlines put in here are where montaReciboDeParcela splits the text again for the header
// memo. For edition 3 both copies get address and phone, and the second one the CNPJ above them;
// for other editions both get the header as it came.
QPair<QString, QString> cabecalhosDasVias(const QString& cabecalho, int edicao, const DadosDaEscola& escola)
{
    if (edicao != 3)
        return {cabecalho, cabecalho};
    const QString endereco = escola.endereco.trimmed() + QStringLiteral(" - ") + escola.bairro.trimmed()
        + QStringLiteral(" - Fone: ") + escola.telefone.trimmed();
    return {cabecalho + QLatin1Char('\n') + endereco,
            cabecalho + QLatin1Char('\n') + QStringLiteral("CNPJ: ") + escola.cnpj.trimmed() + QLatin1Char('\n') + endereco};
}

namespace {

// altura sizes the frame only: the contents end at y + 108 in each model, so they fit a copy of
// 135 as well as one of 277.
void viaDeParcela(Banda& b, double y, double altura, const QString& sufixo, Modelo modelo, const QImage& logo)
{
    const double w = 190;
    auto nome = [&](const char* n) { return QString::fromLatin1(n) + sufixo; };
    molduraTripla(b, {0, y, w, altura});
    if (modelo == Modelo::Peludina) {
        // The memo is made empty, since its lines are set for each row by antesDeImprimir in
        // montaReciboDeParcela. Its height of 19.5 from y + 4 ends at y + 23.5, just above the
        // title.
        Elemento& cab = b.memo(nome("cabecalho"), {8, y + 4, w - 16, 19.5}, {}, Fonte{Familia::Proporcional, 9, true});
        cab.alinhamento = Alinhamento::Centro;
        // The school's name, address and phones at their widest flow onto
        // more lines, smaller when they must, within the header.
        cab.quebraLinhas = true;
        cab.ajusta = true;
        b.texto(nome("titulo"), {4, y + 24, w - 8, 8}, QStringLiteral("RECIBO"), Fonte{Familia::Proporcional, 14, true},
                Alinhamento::Centro);
    } else {
        b.figura(nome("logo"), {5, y + 4, 20, 15}, logo);
        b.campo(nome("cabecalho"), {30, y + 6, 120, 6}, QStringLiteral("CABECALHO"), {},
                Fonte{Familia::Proporcional, 12, true}, Alinhamento::Centro)
            .ajusta = true;
        b.texto(nome("rotuloAno"), {150, y + 6, 22, 5}, QStringLiteral("Ano Letivo:"), Fonte{Familia::Proporcional, 9, true});
        b.campo(nome("ano"), {172, y + 6, 14, 5}, QStringLiteral("ANO"), {}, Fonte{Familia::Proporcional, 9, true});
        b.linha({3, y + 21}, {w - 3, y + 21});
        b.texto(nome("titulo"), {4, y + 24, w - 8, 8}, QStringLiteral("RECIBO DE MENSALIDADES"),
                Fonte{Familia::Proporcional, 14, true}, Alinhamento::Centro);
    }
    const Fonte corpoF = modelo == Modelo::Peludina ? Fonte{Familia::Proporcional, 11}
                                                    : Fonte{Familia::Fixa, 10, true};
    Elemento& corpo = b.memo(nome("corpo"), {8, y + 36, w - 16, 50}, {}, corpoF);
    corpo.quebraLinhas = true;
    b.campo(nome("data"), {60, y + 90, w - 68, 6}, QStringLiteral("DATA"), {},
            Fonte{modelo == Modelo::Peludina ? Familia::Proporcional : Familia::Fixa, 11, true},
            Alinhamento::Direita)
        .ajusta = true;
    b.linha({110, y + 108}, {w - 8, y + 108});
}

}  // namespace

// Base prints one copy over the whole page, the other models two of 135, at 0 and 141. The second
// ends at 276, inside the 277 that A4 leaves after its margins (297 - 20). The line drawn for
// DuasVias at 138 halves the gap between them.
void montaReciboDeParcela(relatorio::Relatorio& r, Modelo modelo, const Linhas& recibos, const QImage& logo)
{
    r.setTitulo(QStringLiteral("Recibo de Mensalidade"));
    r.setPapel(QPageSize::A4);
    r.setMargens({10, 10, 10, 10});
    if (modelo == Modelo::Base) {
        Banda& b = r.banda(TipoBanda::Detalhe, 277);
        viaDeParcela(b, 0, 277, QString(), modelo, logo);
    } else {
        Banda& b = r.banda(TipoBanda::Detalhe, 277);
        viaDeParcela(b, 0, 135, QString(), modelo, logo);
        if (modelo == Modelo::DuasVias)
            b.linha({0, 138}, {190, 138}, 1.0);
        viaDeParcela(b, 141, 135, QStringLiteral("_2"), modelo, logo);
    }
    // The paragraph and the header lines come from the row of each receipt.
    r.bandaExistente(TipoBanda::Detalhe)->antesDeImprimir = [](Banda& b, const Linha& l) {
        for (const QString& sufixo : {QString(), QStringLiteral("_2")}) {
            const QString coluna = sufixo.isEmpty() ? QStringLiteral("CABECALHO") : QStringLiteral("CABECALHO2");
            b.setLinhas(QStringLiteral("corpo") + sufixo, {l.value(QStringLiteral("CORPO")).toString()});
            // The header is a memo in one model and a field bound to CABECALHO in the others; the
            // type test keeps setLinhas off the field. The null test skips the second header when
            // only one copy was laid out.
            if (const Elemento* c = b.elemento(QStringLiteral("cabecalho") + sufixo); c && c->tipo == TipoElemento::Memo)
                b.setLinhas(QStringLiteral("cabecalho") + sufixo, l.value(coluna).toString().split(QLatin1Char('\n')));
        }
        return true;
    };
    r.setLinhas(recibos);
}

}  // namespace recibos

#include "app/ImpressosMatriciais.h"
#include "platform/textprint/Trabalho.h"

namespace recibos {

void imprimeReciboMatricial(matricial::Trabalho& t, const Linha& l, const QString& ano,
                            const QString& escola, const QString& cnpj, const QString& rua, const QDate& hoje)
{
    // Centres in 76 columns but does not start before column 1: the 6 letters of RECIBO start at
    // 35, while a text of 75 characters or more works out at 0 or less and is held at 1.
    auto centrada = [](const QString& s) { return std::max(1, (76 - int(s.size())) / 2); };
    const QString cgc = QStringLiteral("CGC: ") + cnpj;
    t.imp(3, centrada(escola.trimmed()), escola.trimmed());
    t.imp(4, centrada(cgc), cgc);
    t.imp(5, centrada(rua), rua);
    t.imp(8, centrada(QStringLiteral("RECIBO")), QStringLiteral("RECIBO"));
    // The school year follows on the line after the class: the sentence
    // would not fit the class line.
    const int apos = imprimeFraseDoRecibo(
        t, 12,
        {listas::pagador(l, false), dinheiro(numero(l, "CARVALPAG")), ui::mesDoTitulo(l.value(QStringLiteral("CARDATVEN")).toDate()),
         texto(l, "ALUNOMALU"),
         texto(l, "CLADESSER") + QLatin1Char(' ') + texto(l, "HISTIPTUR"),
         QStringLiteral(", neste estabelecimento de ensino referente ao"), db::matriculaNoImpresso(l)});
    t.imp(apos, 2, QStringLiteral("ano letivo de ") + ano + QLatin1Char('.'));
    const QString data = linhaDeDataDoImpresso(hoje);
    t.imp(apos + 4, 45, data);
    // A rule with as many dashes as the date has characters, from the same column and five lines
    // below it.
    t.imp(apos + 9, 45, QString(data.size(), QLatin1Char('-')));
}

}  // namespace recibos
