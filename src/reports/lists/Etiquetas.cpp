/*
 * Turns enrolment queries into the text of mailing labels. Most searches add the caller's filters
 * to an SQL text, bind the values in the same order, and turn the rows into lists of strings, one
 * string per printed line; a failed query goes back to the caller as the failure instead of a
 * list. The sheet functions give the matching geometry, so the number and order of strings in a
 * label must agree with the tops set for its sheet. The labels of the pedagogical responsibles
 * take another path: a search fills two lists, which are then written straight into an open text
 * job.
 */
#include "reports/lists/Etiquetas.h"
#include "platform/report/OrdemPelaChave.h"
#include "db/Unidades.h"
#include "db/Familias.h"
#include "db/Transferencias.h"

#include "platform/report/Grupos.h"
#include "platform/textprint/Trabalho.h"
#include "db/Rgm.h"

#include <QDate>

namespace etiquetas {

using listas::texto;

// ---------------- family labels ----------------

QString linhaDeSeries(const Linhas& linhasDaFamilia)
{
    // Each recognised series adds its text and a comma, so rows "1S"/"A" and "M2"/"B" give
    // "1SA,Infantil 2B". The second character decides first, and only then the four exact codes; a
    // row with any other code, or a blank one, adds nothing.
    QString linha;
    for (const Linha& l : linhasDaFamilia) {
        const QString serie = texto(l, "HISNUMSER");
        const QString turma = texto(l, "HISTIPTUR");
        // A code shorter than two characters yields a null character here, which matches neither
        // letter and avoids reading past the end.
        const QChar segundo = serie.size() > 1 ? serie.at(1) : QChar();
        if (segundo == QLatin1Char('S') || segundo == QLatin1Char('C'))
            linha += serie + turma + QLatin1Char(',');
        else if (serie == QLatin1String("M1"))
            linha += QStringLiteral("Infantil 1") + turma + QLatin1Char(',');
        else if (serie == QLatin1String("M2"))
            linha += QStringLiteral("Infantil 2") + turma + QLatin1Char(',');
        else if (serie == QLatin1String("J1"))
            linha += QStringLiteral("Infantil 3") + turma + QLatin1Char(',');
        else if (serie == QLatin1String("J2"))
            linha += QStringLiteral("Infantil 4") + turma + QLatin1Char(',');
    }
    // Removes the comma after the last entry. When no row was recognised the string is empty and
    // chop leaves it so.
    linha.chop(1);
    return linha;
}

namespace {

// The marked rows' families, each once, in the rows' order (the rows come by
// family code): the codes as the family lookups take them. Codes that differ
// only by trailing blanks are one family, as the database compares them.
QStringList familiasMarcadas(const Linhas& linhas)
{
    // Comparing with only the previous code is enough because equal codes are adjacent in the
    // query's order. Rows in another order would let a family through twice, and so give it two
    // labels.
    QStringList codigos;
    QString anterior;
    for (const Linha& l : linhas) {
        if (l.value(QStringLiteral("MARCADA")).toInt() != 1)
            continue;
        // The raw value, not the one from texto, is stripped of trailing blanks for the
        // comparison, so "00012" and "00012 " count as one family. The code of the first marked
        // row is the one kept.
        QString codigo = l.value(QStringLiteral("ALUNUMCOD")).toString();
        while (codigo.endsWith(QLatin1Char(' ')))
            codigo.chop(1);
        if (!codigos.isEmpty() && codigo == anterior)
            continue;
        anterior = codigo;
        codigos.append(texto(l, "ALUNUMCOD"));
    }
    return codigos;
}

}  // namespace

// Runs one query for all families, groups the rows by family code and makes one label for each
// family with a marked row. A family's rows without a series are still in its group, but they add
// nothing to the line of series.
db::Lido<QList<Etiqueta>> etiquetasPorFamilia(const QString& unidade, const QString& ano)
{
    // Every family's children of the year at once, by series; a family gets
    // a label when one of them is in a series (the row is marked).
    const auto filhos = listas::consulta(
        QStringLiteral("SELECT CASE WHEN HISNUMSER <> '' THEN 1 ELSE 0 END AS MARCADA, ALUNUMCOD, ALUMAERES, "
                       "HISNUMSER, HISTIPTUR, RESNOMPAI, RESNOMMAE, RESDESEND, RESDESCID, RESNUMCEP "
                       "FROM XOVDALU, XOVDRES, XOVDHIS WHERE ALUNUMUNI = ? AND ")
            + db::familiaDoAluno() + QStringLiteral(" AND ") + db::matriculaDoAluno() + QStringLiteral(" AND ")
            + db::matriculaNaoTransferida() + QStringLiteral(" AND HISANOLET = " LISTAS_TEXTO " ORDER BY ALUNUMCOD, HISNUMSER"),
        {unidade, ano.trimmed()});
    if (!filhos)
        return filhos.falha();
    const relatorio::GruposDeLinhas porFamilia(*filhos, "ALUNUMCOD");
    QList<Etiqueta> saida;
    // The codes come from the same rows that were grouped, so a group looked up here is expected
    // to hold at least the marked row; last() below needs a non-empty list.
    for (const QString& codigo : familiasMarcadas(*filhos)) {
        const Linhas linhas = porFamilia.linhas(codigo);
        // Rows are ordered by series within the family, so the last one has the highest series
        // code in the database's text order. It alone decides whether the father or the mother is
        // named, and it supplies the address.
        const Linha& ultima = linhas.last();
        // Only "P" picks the father; every other value, blank included, names the mother.
        saida.append({texto(ultima, "ALUMAERES") == QLatin1String("P") ? texto(ultima, "RESNOMPAI")
                                                                        : texto(ultima, "RESNOMMAE"),
                      linhaDeSeries(linhas), texto(ultima, "RESDESEND"),
                      texto(ultima, "RESDESCID") + QStringLiteral(" - ") + texto(ultima, "RESNUMCEP"), QString()});
    }
    return saida;
}

listas::FolhaDeEtiquetas folhaDeFamilia(int colunas)
{
    listas::FolhaDeEtiquetas f;
    f.margens = {14, 3, 8, 5};
    f.colunas = colunas;
    f.espaco = 3;
    f.altura = 25.4;
    f.esquerda = 1.1;
    f.largura = 61.6;
    // One top for each of the first four strings of a family label: name, series, street, and city
    // with postal code. The fifth string is empty and has no top here.
    f.topos = {1.6, 6.1, 10.8, 15.6};
    return f;
}

// ---------------- responsible, student and transferred labels ----------------

QString caixaDeRgm(const QString& digitado)
{
    // The blank is still a value: stored in Filtros::rgm it would switch the RGM filter on, since
    // aplicaFiltros tests only whether the optional is set.
    return db::rgmComCincoDigitos(digitado).value_or(QStringLiteral(" "));
}

namespace {

// Appends conditions to a text that must already hold at least one, since each piece starts with
// AND. Every piece adds its value at the same moment, so the caller must already have bound the
// values for all earlier placeholders and must bind later ones after this call.
void aplicaFiltros(QString& sql, QVariantList& valores, const Filtros& f, bool comRgm = true)
{
    // A blank or all-blank series or class means no restriction, and so adds neither condition nor
    // value.
    if (!f.serie.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISNUMSER = " LISTAS_TEXTO);
        valores << f.serie.trimmed();
    }
    if (!f.turma.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISTIPTUR = " LISTAS_TEXTO);
        valores << f.turma.trimmed();
    }
    if (comRgm && f.rgm) {
        sql += QStringLiteral(" AND HISNUMMAT = ?");
        valores << *f.rgm;
    }
}

// Ends inside the WHERE clause, so users continue it with " AND ...". The tables are joined by
// plain conditions, so an enrolment with no matching class or family row does not come back.
const QString kJuncao = QStringLiteral(" FROM XOVDHIS, XOVDALU, XOVDRES, XOVDCLA WHERE ") + db::matriculaDoAluno()
    + QStringLiteral(" AND ") + db::classeDaMatricula() + QStringLiteral(" AND ") + db::familiaDoAluno();

}  // namespace

// Gives four strings in every case, to match the four tops of Folha::Responsavel. School type 6
// takes the name from listas::pagador; the other types go by ALUMAERES, where each of "P", "M" and
// "T" reads its own name and city columns.
Etiqueta etiquetaDoResponsavel(const Linha& l, int tipoEscola)
{
    const QString quem = texto(l, "ALUMAERES");
    if (tipoEscola == 6)
        return {listas::pagador(l, false), texto(l, "RESDESEND"),
                texto(l, "RESDESBAI") + QStringLiteral(" - ") + texto(l, "RESNUMCEP"), texto(l, "RESDESCID")};
    const QString uf = QLatin1Char('-') + texto(l, "RESDESUFE");
    if (quem == QLatin1String("P"))
        return {texto(l, "RESNOMPAI"), texto(l, "RESDESEND"),
                texto(l, "RESDESBAI") + QLatin1Char(' ') + texto(l, "RESCIDCOM") + uf, texto(l, "RESNUMCEP")};
    if (quem == QLatin1String("M"))
        return {texto(l, "RESNOMMAE"), texto(l, "RESENDMAE"),
                texto(l, "RESDESBAI") + QLatin1Char(' ') + texto(l, "RESCIDCOR") + uf, texto(l, "RESNUMCEP")};
    if (quem == QLatin1String("T"))
        return {texto(l, "RESNOMTER"), texto(l, "RESDESEND"),
                texto(l, "RESDESBAI") + QLatin1Char(' ') + texto(l, "RESDESCID") + uf, texto(l, "RESNUMCEP")};
    // Here the label names the student, with series and class on the second line; the two empty
    // strings keep the count at four.
    if (quem == QLatin1String("C"))
        return {texto(l, "ALUNOMALU"), texto(l, "HISNUMSER") + QLatin1Char(' ') + texto(l, "HISTIPTUR"), QString(),
                QString()};
    // An unknown or blank mark gives a blank label rather than none, so the family still takes a
    // place on the sheet.
    return {QString(), QString(), QString(), QString()};
}

namespace {

// Whether child `a` addresses the family's label before child `b`: the
// higher class sequence (a class without one comes last), then the lower RGM.
bool enderecaAntes(const Linha& a, const Linha& b)
{
    const QVariant sa = a.value(QStringLiteral("CLANUMSEQ")), sb = b.value(QStringLiteral("CLANUMSEQ"));
    // When just one of the two lacks a sequence, the one that has it goes first. When both lack
    // it, the next test is skipped and the RGM decides.
    if (sa.isNull() != sb.isNull())
        return sb.isNull();
    // Sequences compare as numbers, so 12 goes before 9; as text the order would be reversed. The
    // RGMs below compare as text, which follows numeric order only while they have the same
    // length.
    if (!sa.isNull() && sa.toLongLong() != sb.toLongLong())
        return sa.toLongLong() > sb.toLongLong();
    return texto(a, "HISNUMMAT") < texto(b, "HISNUMMAT");
}

}  // namespace

db::Lido<QList<Etiqueta>> etiquetasDeResponsaveis(const Filtros& f, int tipoEscola)
{
    // The families labelled are those of the unit's chosen enrolments: one
    // read gives their children of the year, any unit, and marks the chosen
    // rows; the child in the highest series addresses the family's label.
    // The families of no chosen enrolment are not read, and the rows are put
    // in order here, a family at a time: the server would sort them whole,
    // every family column with them.
    QString escolha = QStringLiteral("HISNUMUNI = ?");
    // Values must follow the placeholders as they appear in the final text: the marking CASE, then
    // the inner family selection, then the outer year. With series "3S" alone chosen they are
    // unit, 3S, unit, year, 3S, year. The filters are therefore applied twice, and moving one of
    // the SQL pieces means moving its values too.
    QVariantList valores{f.unidade};
    aplicaFiltros(escolha, valores, f);
    QString daUnidade = QStringLiteral("HISNUMUNI = ? AND HISANOLET = " LISTAS_TEXTO);
    valores << f.unidade << f.ano.trimmed();
    aplicaFiltros(daUnidade, valores, f);
    valores << f.ano.trimmed();
    const auto filhos = listas::consulta(
        QStringLiteral("SELECT CASE WHEN ") + escolha
            + QStringLiteral(" THEN 1 ELSE 0 END AS MARCADA, ALUNUMCOD, ALUMAERES, ALUNOMALU, HISNUMMAT, HISNUMSER, "
                             "HISTIPTUR, CLANUMSEQ, RESNOMPAI, RESNOMMAE, RESNOMTER, RESDESEND, RESENDMAE, RESDESBAI, "
                             "RESDESCID, RESCIDCOM, RESCIDCOR, RESDESUFE, RESNUMCEP FROM (SELECT DISTINCT ALUNUMCOD AS FAMILIA "
                             "FROM XOVDHIS JOIN XOVDALU ON ")
            + db::matriculaDoAluno() + QStringLiteral(" WHERE ") + daUnidade
            + QStringLiteral(") DAUNIDADE JOIN XOVDALU ON ALUNUMCOD = DAUNIDADE.FAMILIA, XOVDHIS, XOVDRES, XOVDCLA WHERE ")
            + db::matriculaDoAluno() + QStringLiteral(" AND ") + db::classeDaMatricula() + QStringLiteral(" AND ")
            + db::familiaDoAluno() + QStringLiteral(" AND HISANOLET = " LISTAS_TEXTO),
        valores);
    if (!filhos)
        return filhos.falha();
    // Per family (its code, trimmed) the child that addresses it, and
    // whether one of its rows is a chosen enrolment.
    struct Familia {
        // An index into the rows read, with -1 until the family's first row is seen; it spares
        // copying whole rows while candidates are compared.
        qsizetype enderecadora = -1;
        bool marcada = false;
    };
    QHash<QString, Familia> familias;
    for (qsizetype i = 0; i < filhos->size(); ++i) {
        const Linha& l = filhos->at(i);
        // Creates the entry on the family's first row. The reference stays valid because nothing
        // else is inserted into the hash during this pass.
        Familia& familia = familias[texto(l, "ALUNUMCOD")];
        // Keeps the best child so far in a single pass, so the rows need no order. On a full tie
        // the earlier row stays.
        if (familia.enderecadora < 0 || enderecaAntes(l, filhos->at(familia.enderecadora)))
            familia.enderecadora = i;
        familia.marcada = familia.marcada || l.value(QStringLiteral("MARCADA")).toInt() == 1;
    }
    QStringList codigos;
    // The inner selection does not look at classes, but the outer join does. A family whose chosen
    // enrolment has no class row can therefore be read through a sibling without having a marked
    // row, and it is left out here.
    for (auto i = familias.cbegin(); i != familias.cend(); ++i)
        if (i->marcada)
            codigos.append(i.key());
    // A QHash has no dependable order, so the codes are sorted to give the labels the same family
    // order on every run.
    std::sort(codigos.begin(), codigos.end());
    QList<Etiqueta> saida;
    saida.reserve(codigos.size());
    for (const QString& codigo : std::as_const(codigos))
        saida.append(etiquetaDoResponsavel(filhos->at(familias.value(codigo).enderecadora), tipoEscola));
    return saida;
}

db::Lido<QList<Etiqueta>> etiquetasDeAlunos(const Filtros& f)
{
    // Takes every column because the label text draws on both the student's and the class's
    // fields.
    QString sql = QStringLiteral("SELECT *") + kJuncao
        + QStringLiteral(" AND HISNUMUNI = ? AND HISANOLET = " LISTAS_TEXTO);
    QVariantList valores{f.unidade, f.ano.trimmed()};
    aplicaFiltros(sql, valores, f);
    sql += QStringLiteral(" ORDER BY HISNUMSER, HISTIPTUR, HISNUMCHA");
    const auto linhas = listas::consulta(sql, valores);
    if (!linhas)
        return linhas.falha();
    QList<Etiqueta> saida;
    for (const Linha& l : *linhas) {
        // Students flagged "S" in ALUNUM9S show the class's second series description; the others
        // show the series code itself. The two strings of the label match the two tops of
        // Folha::Aluno.
        const QString serie = texto(l, "ALUNUM9S") == QLatin1String("S") ? texto(l, "CLADESSER2") : texto(l, "HISNUMSER");
        saida.append({texto(l, "ALUNOMALU"), serie + QLatin1Char(' ') + texto(l, "HISTIPTUR")});
    }
    return saida;
}

// Always returns five strings, the last one empty, for the five tops of Folha::Transferido. "M"
// and "T" have their own branches; "P", a blank and any other mark end at the father's name.
Etiqueta etiquetaDeTransferido(const Linha& l)
{
    const QString quem = texto(l, "ALUMAERES");
    const QString aluno = texto(l, "ALUNOMALU");
    const QString cidade = texto(l, "RESDESBAI") + texto(l, "RESDESCID") + QLatin1Char('-') + texto(l, "RESDESUFE")
        + texto(l, "RESNUMCEP");
    if (quem == QLatin1String("M"))
        return {texto(l, "RESNOMMAE"), aluno, texto(l, "RESDESEND"), cidade, QString()};
    if (quem == QLatin1String("T"))
        return {texto(l, "RESNOMTER") + texto(l, "HISANOLET"), aluno, texto(l, "RESTEREND"),
                texto(l, "RESTERBAIRRO") + QLatin1Char(' ') + texto(l, "RESTERCID") + QLatin1Char('-')
                    + texto(l, "RESTERUFE") + texto(l, "RESTERCEP"),
                QString()};
    return {texto(l, "RESNOMPAI"), aluno, texto(l, "RESDESEND"), cidade, QString()};
}

db::Lido<QList<Etiqueta>> etiquetasDeTransferidos(const Filtros& f, bool ativos)
{
    QString sql = QStringLiteral(
                      "SELECT RESNUMCOD, ALUNOMALU, HISTRAN, RESNOMTER, RESDESEND, RESCOMPLE, RESDESBAI, RESDESCID, "
                      "RESDESUFE, RESNUMCEP, RESTEREND, RESTERBAIRRO, RESTERCID, RESTERUFE, RESTERCEP, HISANOLET, "
                      "ALUMAERES, RESNOMMAE, RESNOMPAI")
        + kJuncao + QStringLiteral(" AND HISNUMUNI = ? AND HISANOLET = " LISTAS_TEXTO);
    QVariantList valores{f.unidade, f.ano.trimmed()};
    // The last argument leaves the RGM out, so a value in f.rgm has no effect on this search.
    aplicaFiltros(sql, valores, f, false);
    sql += QStringLiteral(" AND ") + (ativos ? db::matriculaNaoTransferida() : db::tipoDaMatricula() + QStringLiteral(" = 'T'"));
    // Rows of one family come together, but each row that passes still gives its own label;
    // nothing is merged by family here.
    sql += QStringLiteral(" ORDER BY RESNUMCOD, CLANUMSEQ DESC");
    const auto linhas = listas::consulta(sql, valores);
    if (!linhas)
        return linhas.falha();
    // A year that is not a number becomes 0, and then the range test below drops every transfer,
    // because a date from 1950 on is later than year 1.
    const int ano = f.ano.trimmed().toInt();
    QList<Etiqueta> saida;
    for (const Linha& l : *linhas) {
        // A transfer of the school year read (its record's): the date he
        // left may fall in the next calendar year of a year that crosses it.
        if (!ativos) {
            // A null HISTRAN gives an invalid date and the row is skipped. For school year 2023,
            // transfers dated in 2023 or 2024 pass, while 2022 and 2025 do not.
            const QDate transferencia = l.value(QStringLiteral("HISTRAN")).toDate();
            if (!transferencia.isValid() || transferencia < QDate(1950, 1, 1) || transferencia.year() < ano
                || transferencia.year() > ano + 1)
                continue;
        }
        saida.append(etiquetaDeTransferido(l));
    }
    return saida;
}

listas::FolhaDeEtiquetas folhaDeTresColunas(Folha folha)
{
    listas::FolhaDeEtiquetas f;
    f.margens = {14, 10, 6, 5};
    f.colunas = 3;
    f.espaco = 3;
    f.altura = 25.3;
    f.esquerda = 1.5;
    f.largura = 62;
    // Each sheet's tops correspond one to one to the strings its label function returns, so adding
    // a line to a label needs a new top here as well.
    switch (folha) {
    case Folha::Responsavel: f.topos = {1.6, 6.4, 11.6, 17.2}; f.negrito = {true}; break;
    case Folha::Aluno: f.topos = {1.6, 6.4}; f.negrito = {true}; break;
    case Folha::Transferido: f.topos = {0.9, 5.3, 10.0, 15.0, 19.7}; f.negrito = {true}; break;
    case Folha::Irmaos:
        // Three pairs of name and series. The bold flags alternate in the same way, falling on the
        // even positions where etiquetasDeIrmaos puts the names.
        f.topos = {0.9, 4.7, 8.8, 12.9, 16.2, 20.3};
        f.negrito = {true, false, true, false, true, false};
        break;
    }
    return f;
}

// ---------------- siblings' labels ----------------

bool passaNoNivel(const QString& serie, Nivel nivel)
{
    // Must come before the blank test: without a level even a blank series passes, while with any
    // level a blank one fails.
    if (nivel == Nivel::Nenhum)
        return true;
    if (serie.trimmed().isEmpty())
        return false;
    static const QStringList infantis{"PP", "J1", "J2", "M1", "M2"};
    // Accepts exactly a digit from 1 to 9 followed by "S"; 1 to 5 belong to the first half and 6
    // to 9 to the second.
    const bool fundamental = serie.size() == 2 && serie.at(1) == QLatin1Char('S') && serie.at(0) >= QLatin1Char('1')
        && serie.at(0) <= QLatin1Char('9');
    const bool fund1 = fundamental && serie.at(0) <= QLatin1Char('5');
    const bool fund2 = fundamental && !fund1;
    const bool medio = serie == QLatin1String("1C") || serie == QLatin1String("2C") || serie == QLatin1String("3C");
    const bool infantil = infantis.contains(serie);
    // Each level rejects the groups it does not include instead of requiring its own, so a code
    // outside all known groups passes every level. "6S" passes Fund2 and InfantilFund2 only,
    // whereas "N2" passes them all. A new series code must be added to a group above before the
    // levels can tell it apart.
    switch (nivel) {
    case Nivel::Infantil: return !fundamental && !medio;
    case Nivel::Fund1: return !infantil && !fund2 && !medio;
    case Nivel::Fund2: return !infantil && !fund1 && !medio;
    case Nivel::Medio: return !fundamental && !infantil;
    case Nivel::InfantilFund1: return !fund2 && !medio;
    case Nivel::InfantilFund2: return !fund1 && !medio;
    case Nivel::Nenhum: break;
    }
    return true;
}

QString serieDoIrmao(const Linha& l)
{
    const QString serie = texto(l, "HISNUMSER");
    const QString turma = texto(l, "HISTIPTUR");
    // For flagged students "5S" with class "A" prints "5º Ano A", a code such as "J1" uses
    // CLADESSER2, and one ending in "C" falls through to CLADESSER like the unflagged students.
    if (texto(l, "ALUNUM9S") == QLatin1String("S") && serie.size() > 1) {
        if (serie.at(1) == QLatin1Char('S'))
            return serie.left(1) + QStringLiteral("º Ano ") + turma;
        if (serie.at(1) != QLatin1Char('C'))
            return texto(l, "CLADESSER2") + QLatin1Char(' ') + turma;
    }
    return texto(l, "CLADESSER") + QLatin1Char(' ') + turma;
}

db::Lido<QList<Etiqueta>> etiquetasDeIrmaos(const SelecaoDeIrmaos& s)
{
    // With neither the general choice nor a level there is nothing to select, so the result is a
    // successful empty list and no query is run.
    if (!s.geral && s.nivel == Nivel::Nenhum)
        return QList<Etiqueta>{};
    // The year's students of the unit are read once: those the choice marks
    // are the ones whose labels are asked for, in class order; every
    // family's children whose series the school has, youngest first, go on
    // the labels.
    QString escolha = QStringLiteral("HISNUMSER <> ''");
    QVariantList valores;
    // The general choice overrides any level left in the selection; series, class and RGM are used
    // only in that mode.
    const Nivel nivel = s.geral ? Nivel::Nenhum : s.nivel;
    if (s.geral) {
        Filtros f{s.unidade, s.ano, s.serie, s.turma, s.rgm};
        aplicaFiltros(escolha, valores, f);
    }
    // Bound after the filter values because the CASE in the select list comes before the WHERE
    // clause.
    valores << s.unidade << s.ano.trimmed();
    const auto todos = listas::consulta(
        QStringLiteral("SELECT CASE WHEN ") + escolha
            + QStringLiteral(" THEN 1 ELSE 0 END AS MARCADA, ALUNUMMAT, ALUDATNAS, ALUNUM9S, ALUNOMALU, HISNUMSER, "
                             "HISTIPTUR, HISNUMCHA, CLACODSER, CLADESSER, CLADESSER2, ALUNUMCOD FROM XOVDHIS "
                             "JOIN XOVDALU ON ") + db::matriculaDoAluno() + QStringLiteral(" LEFT JOIN XOVDCLA ON ")
            + db::classeDaMatricula()
            + QStringLiteral(" WHERE HISNUMUNI = ? AND HISANOLET = " LISTAS_TEXTO " ORDER BY ALUNUMCOD, ALUDATNAS DESC, ALUNUMMAT"),
        valores);
    if (!todos)
        return todos.falha();
    Linhas selecao, comClasse;
    for (const Linha& l : *todos) {
        // The two lists serve different ends and may overlap: selecao decides which labels are
        // asked for and where they fall, comClasse supplies the children printed on them. The left
        // join lets a student without a class row be selected without being printed.
        if (relatorio::valorDoCampo(l, QStringLiteral("MARCADA")).toInt() == 1)
            selecao.append(l);
        if (!relatorio::valorDoCampo(l, QStringLiteral("CLACODSER")).isNull())
            comClasse.append(l);
    }
    // Puts the requested labels in series, class and call number order. Only selecao is reordered;
    // comClasse keeps the query's order by family and birth date, on which the youngest-first
    // printing relies.
    relatorio::ordenaPelaChave(selecao, [](const Linha& l) {
        return std::tuple(relatorio::valorDoCampo(l, QStringLiteral("HISNUMSER")).toString(),
                          relatorio::valorDoCampo(l, QStringLiteral("HISTIPTUR")).toString(),
                          relatorio::valorDoCampo(l, QStringLiteral("HISNUMCHA")).toString());
    });
    const relatorio::GruposDeLinhas porFamilia(comClasse, "ALUNUMCOD");
    QSet<QString> impressos;
    QList<Etiqueta> saida;
    for (const Linha& sel : std::as_const(selecao)) {
        if (!passaNoNivel(texto(sel, "HISNUMSER"), nivel))
            continue;
        // A student without a family code is looked up as family "00000".
        const QString codigo = texto(sel, "ALUNUMCOD").isEmpty() ? QStringLiteral("00000") : texto(sel, "ALUNUMCOD");
        Linhas filhos;
        // The level applies to siblings too, so a brother outside the chosen level is not printed
        // and does not use one of the three places.
        for (const Linha& l : porFamilia.linhas(codigo))
            if (passaNoNivel(texto(l, "HISNUMSER"), nivel))
                filhos.append(l);
        // Starts as six empty strings, so a family with one or two children still fills every
        // position, and a selection with no printable child yields a blank label.
        Etiqueta e(6);
        if (!filhos.isEmpty()) {
            // Testing the youngest child is enough to recognise a printed family: the same family
            // gives the same list each time, and its first child is always recorded. If siblings
            // in 1S and 4S are both selected, the 1S one makes the label and the 4S one is
            // skipped.
            if (impressos.contains(texto(filhos.first(), "ALUNUMMAT")))
                continue;
            // A fourth child and later ones are neither printed nor recorded.
            for (int i = 0; i < std::min<qsizetype>(3, filhos.size()); ++i) {
                e[2 * i] = texto(filhos[i], "ALUNOMALU");
                e[2 * i + 1] = serieDoIrmao(filhos[i]);
                impressos.insert(texto(filhos[i], "ALUNUMMAT"));
            }
        }
        saida.append(e);
    }
    return saida;
}

// ---------------- pedagogical responsibles ----------------

namespace {

using Rotulo = RotuloPedagogico;

// Prints rows of three labels at columns 6, 31 and 56. The line and the pending-page flag belong
// to the caller, so a second call goes on below the first list, on a new row even if the last one
// was not full.
void imprimeLinhas(matricial::Trabalho& t, const QList<Rotulo>& rotulos, int& linha, bool& paginaPendente)
{
    for (int i = 0; i < rotulos.size(); i += 3) {
        // The page is changed only when another row is about to be written, so a list that exactly
        // fills a page does not leave a blank one behind it.
        if (paginaPendente) {
            t.novaPagina();
            paginaPendente = false;
        }
        for (int j = 0; j < 3 && i + j < rotulos.size(); ++j) {
            const int coluna = 6 + 25 * j;
            const Rotulo& r = rotulos[i + j];
            t.impCondensado(linha, coluna, r.nome);
            t.impCondensado(linha + 1, coluna, r.rua);
            t.impCondensado(linha + 2, coluna, r.cidade);
        }
        linha += 7;
        if (linha > 57) {
            linha = 4;
            paginaPendente = true;
        }
    }
}

}  // namespace

db::Lido<EtiquetasPedagogicas> buscaEtiquetasPedagogicas(const QString& unidade, const QString& ano)
{
    // Reads the marks of the unit's students without regard to year, ordered by family and then
    // RGM, so the mark that decides for a family may come from a child not enrolled in the year
    // asked for.
    const auto marcas = listas::consulta(
        QStringLiteral("SELECT ALUNUMCOD, ALURESPEDA FROM XOVDALU WHERE ALUNUMUNI = ? AND ALURESPEDA <> '' "
                       "ORDER BY ALUNUMCOD, ALUNUMMAT"),
        {unidade});
    if (!marcas)
        return marcas.falha();
    const QString condicoes = QStringLiteral(
        " FROM XOVDRES, XOVDALU, XOVDHIS WHERE ") + db::familiaDoAluno() + QStringLiteral(" "
        "AND ") + db::matriculaDoAluno() + QStringLiteral(" AND ALUNUMUNI = ? AND HISANOLET = " LISTAS_TEXTO
        " AND ALURESPEDA <> '' AND ") + db::matriculaNaoTransferida() + QStringLiteral(" AND HISNUMSER <> ''");
    // The join gives one row per marked child; DISTINCT reduces them to one per family, since only
    // family columns are selected.
    const auto familias = listas::consulta(
        QStringLiteral("SELECT DISTINCT RESNUMCOD, RESNOMPAI, RESNOMMAE, RESENDCOM, RESENDMAE, RESBAICOM, RESBAICOR, "
                       "RESCIDCOM, RESCIDCOR, RESCEPCOM, RESCEPCOR, RESUFECOM, RESUFECOR")
            + condicoes + QStringLiteral(" ORDER BY RESNUMCOD"),
        {unidade, ano.trimmed()});
    if (!familias)
        return familias.falha();
    // Any child marked "A" brings the family in here, whether or not that is the family's first
    // mark.
    const auto ambos = listas::consulta(
        QStringLiteral("SELECT DISTINCT RESNUMCOD, RESNOMMAE, RESENDMAE, RESBAICOR, RESCIDCOR, RESCEPCOR, RESUFECOR")
            + condicoes + QStringLiteral(" AND ALURESPEDA = 'A' ORDER BY RESNUMCOD"),
        {unidade, ano.trimmed()});
    if (!ambos)
        return ambos.falha();
    QHash<QString, QString> marcaDaFamilia;
    for (const Linha& m : *marcas)
        if (!marcaDaFamilia.contains(texto(m, "ALUNUMCOD")))
            marcaDaFamilia.insert(texto(m, "ALUNUMCOD"), texto(m, "ALURESPEDA"));
    EtiquetasPedagogicas e;
    for (const Linha& f : *familias) {
        const QString marca = marcaDaFamilia.value(texto(f, "RESNUMCOD"));
        if (marca == QLatin1String("P") || marca == QLatin1String("A"))
            e.principais.append({texto(f, "RESNOMPAI"), texto(f, "RESENDCOM"),
                                 texto(f, "RESCIDCOM") + QLatin1Char('-') + texto(f, "RESUFECOM") + QLatin1Char('-')
                                     + texto(f, "RESCEPCOM")});
        else if (marca == QLatin1String("M"))
            e.principais.append({texto(f, "RESNOMMAE"), texto(f, "RESENDMAE"),
                                 texto(f, "RESCIDCOR") + QLatin1Char('-') + texto(f, "RESUFECOR") + QLatin1Char('-')
                                     + texto(f, "RESCEPCOR")});
        else
            e.principais.append(Rotulo{});
    }
    for (const Linha& f : *ambos)
        e.maes.append({texto(f, "RESNOMMAE"), texto(f, "RESENDMAE"),
                       texto(f, "RESCIDCOR") + QLatin1Char('-') + texto(f, "RESUFECOR") + QLatin1Char('-')
                           + texto(f, "RESCEPCOR")});
    return e;
}

void imprimeEtiquetasPedagogicas(matricial::Trabalho& t, const EtiquetasPedagogicas& e)
{
    // Both lists share one position, so the mothers' labels continue on the page where the main
    // ones end.
    int linha = 4;
    bool paginaPendente = false;
    imprimeLinhas(t, e.principais, linha, paginaPendente);
    imprimeLinhas(t, e.maes, linha, paginaPendente);
}

bool imprimeEtiquetasPedagogicas(matricial::Trabalho& t, const QString& unidade, const QString& ano)
{
    const auto e = buscaEtiquetasPedagogicas(unidade, ano);
    // The search is complete before anything is written, so on failure the job receives no labels.
    // A search that finds no family still returns true.
    if (!e)
        return false;
    imprimeEtiquetasPedagogicas(t, *e);
    return true;
}

}  // namespace etiquetas
