/*
 * Recomputes from the titles table what a school's invoices, their RPS file and its printed
 * booklets should hold, and returns each difference as a line of text, so an empty list means
 * agreement. The invoice check groups a unit's titles by student and calendar month, holds the
 * invoice rows against them, then passes those same rows on as the reference for the RPS file. The
 * booklet check builds the expected leaves from the titles and compares them with the leaves
 * recorded as printed. Both read the database and the Escola description without writing to
 * either. Amounts are held as whole cents, so they compare exactly.
 */
#include "NotasECarnes.h"

#include "db/Banco.h"
#include "db/Consulta.h"

#include <QFile>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>

namespace escolas {

// The month indexes a table of twelve entries, so mes must be 1 to 12. Month 2 of 2024 gives 29,
// of 1900 gives 28, of 2000 gives 29.
int ultimoDiaDoMes(int ano, int mes)
{
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    return mes == 2 && bissexto ? 29 : dias[mes - 1];
}

namespace {

// Cents as "1234,56" (no thousands separator) and as the RPS file's 15
// digits (13 of the whole part, 2 of the cents).
QString reaisSemMilhar(qint64 centavos)
{
    // The remainder is padded to two digits, or 123405 cents would read "1234,5" instead of
    // "1234,05".
    return QString::number(centavos / 100) + QLatin1Char(',') + QStringLiteral("%1").arg(centavos % 100, 2, 10, QLatin1Char('0'));
}
// Takes cents, not reais: 123456 becomes "000000000123456", which reads as 1234 whole and 56
// cents.
QString quinzeDigitos(qint64 centavos) { return QStringLiteral("%1").arg(centavos, 15, 10, QLatin1Char('0')); }

// A title of a student in the month.
struct TituloDoMes {
    // Two titles of one student may share a due date, so the type is kept beside the amount to
    // tell them apart.
    QDate vencimento;
    qint64 centavos = 0;
    QString tipo;
};

// The payer's name an invoice must carry: the family row of the student's
// own unit, else of the lowest unit that has the family's code, its father,
// mother or third payer by the student's choice; none for any other choice.
std::optional<QString> pagadorDoAluno(const QString& unidade, const QString& rgm, QString* erro)
{
    // The join is on the family code alone, so one student can bring back a row for each unit that
    // holds the family. The order by unit makes the first row the fallback from the lowest unit.
    const db::Resultado familias = db::executa(
        QStringLiteral("SELECT A.ALUMAERES, R.RESNUMUNI, R.RESNOMPAI, R.RESNOMMAE, R.RESNOMTER FROM XOVDALU A "
                       "JOIN XOVDRES R ON R.RESNUMCOD = A.ALUNUMCOD WHERE A.ALUNUMUNI = ? AND A.ALUNUMMAT = ? "
                       "ORDER BY R.RESNUMUNI"),
        {unidade, rgm});
    // A null result means the query failed, with the reason in erro. A student without a family
    // row, or with another choice of payer, gets an empty name instead, which is still compared
    // with the invoice.
    if (!familias) {
        *erro = familias.erro.text();
        return std::nullopt;
    }
    QString nome;
    bool achou = false;
    for (const QSqlRecord& q : familias.linhas) {
        const QString quem = q.value(0).toString().trimmed().toUpper();
        const QString daLinha = quem == QLatin1String("P")   ? q.value(2).toString()
                                : quem == QLatin1String("M") ? q.value(3).toString()
                                : quem == QLatin1String("T") ? q.value(4).toString()
                                                             : QString();
        // The first row is taken provisionally and the row of the student's own unit replaces it.
        // With family rows in units 1, 2 and 3 and a student of unit 2, the name from 1 is set,
        // then overwritten by that of 2, and the loop stops. Without a row in his unit, the name
        // from 1 stays.
        if (q.value(1).toString() == unidade || !achou) {
            nome = daLinha;
            if (q.value(1).toString() == unidade)
                break;
        }
        achou = true;
    }
    return nome.trimmed();
}

// Checks the file from the outside in: line endings, line count, header, detail lines, trailer. It
// returns early when the file can't be split into the expected lines or the unit can't be read,
// since later comparisons would have nothing to stand on. Findings are appended to the caller's
// list.
void confereArquivoRPS(const Escola& e, const NotasDaUnidade& n, const QList<std::pair<qint64, QString>>& notas,
                       QStringList& achados)
{
    const QString qual = QStringLiteral("arquivo RPS do mês %1 da unidade %2").arg(n.mes, n.unidade);
    QFile arquivo(n.arquivo);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        achados << qual + QStringLiteral(": não foi encontrado (") + n.arquivo + QLatin1Char(')');
        return;
    }
    const QByteArray conteudo = arquivo.readAll();
    // Equal counts of LF and CR LF prove that no LF stands alone. An empty file fails the first
    // test.
    if (!conteudo.endsWith("\r\n") || conteudo.count('\n') != conteudo.count("\r\n")) {
        achados << qual + QStringLiteral(": linhas que não terminam em CR LF");
        return;
    }
    // The text ends in LF, so the split leaves an empty last piece, which is dropped. The CR still
    // at the end of each line is then cut off.
    QList<QByteArray> linhas = conteudo.split('\n');
    linhas.removeLast();
    for (QByteArray& l : linhas)
        l.chop(1);
    // The two extra lines are header and trailer. Past this test the list has at least two
    // entries, which the calls to first() and last() below need.
    if (linhas.size() != notas.size() + 2) {
        achados << qual + QStringLiteral(": %1 linha(s) para %2 nota(s)").arg(linhas.size()).arg(notas.size());
        return;
    }

    const db::Resultado ccm = db::executa(QStringLiteral("SELECT UNINUMCCM FROM XOVDUNI WHERE UNINUMUNI = ?"), {n.unidade});
    if (!ccm || ccm.linhas.isEmpty()) {
        achados << qual + QStringLiteral(": a unidade não foi lida");
        return;
    }
    // Punctuation in the stored number is dropped, then the last eight digits are kept or zeros
    // added on the left: "123-4" becomes "00001234".
    QString digitos;
    for (const QChar c : ccm.valor().toString())
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    const int mes = n.mes.toInt();
    // The month goes in as text, so n.mes must already have two digits. Year 2024 and month "02"
    // give "2024020120240229".
    const QString periodo = e.ano + n.mes + QStringLiteral("01") + e.ano + n.mes
                            + QString::number(ultimoDiaDoMes(e.ano.toInt(), mes));
    const QString cabecalho = QStringLiteral("1001") + digitos.right(8).rightJustified(8, QLatin1Char('0')) + periodo;
    if (QString::fromLatin1(linhas.first()) != cabecalho)
        achados << qual + QStringLiteral(": cabeçalho \"%1\", esperado \"%2\"").arg(QString::fromLatin1(linhas.first()), cabecalho);

    // Each detail line: its number, the issue date, the amount and the
    // student named in its description, as a multiset against the invoices.
    QList<std::pair<qint64, QString>> doArquivo;
    const QString emissao = n.emissao.toString(QStringLiteral("yyyyMMdd"));
    qint64 soma = 0;
    // Index 0 is the header and the last index the trailer, so i runs over the details from 1 and
    // doubles as their sequence: the first is numbered 2736 + 1 = 2737.
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        const QString l = QString::fromLatin1(linhas.at(i));
        const QString inicio = QStringLiteral("2RPS  00000") + QStringLiteral("%1").arg(2736 + i, 12, 10, QLatin1Char('0'))
                               + emissao + QLatin1Char('T');
        // The prefix fills columns 0 to 31 (11 fixed characters, 12 digits, 8 of the date and the
        // T), so the amount starts at column 32. A second field of 15 digits follows at 47 and
        // must be zeros.
        const qint64 centavos = l.mid(32, 15).toLongLong();
        // The description starts at column 440, and the student's name is what stands between
        // there and this marker. The search starts at 440 so that earlier text can't match.
        const int descricao = int(l.indexOf(QStringLiteral(" - MENSALIDADES REGULARES "), 440));
        // The line must end in month, year and "/1", the month without a leading zero: "2-2024/1"
        // for February.
        if (l.size() < 441 || !l.startsWith(inicio) || descricao < 0
            || l.mid(47, 15) != QString(15, QLatin1Char('0')) || !l.endsWith(QStringLiteral("%1-%2/1").arg(mes).arg(e.ano))) {
            // A malformed line is left out of doArquivo, so it also shows up below as a difference
            // between file and invoices.
            achados << qual + QStringLiteral(", linha %1: \"%2\"").arg(i + 1).arg(l.left(120));
            continue;
        }
        doArquivo << std::pair{centavos, l.mid(440, descricao - 440)};
        soma += centavos;
    }
    // Both sides are sorted by amount and then name, so the order of the lines in the file doesn't
    // matter, while a repeated or missing line still does.
    QList<std::pair<qint64, QString>> esperadas = notas;
    std::sort(doArquivo.begin(), doArquivo.end());
    std::sort(esperadas.begin(), esperadas.end());
    if (doArquivo != esperadas) {
        QStringList a, b;
        for (const auto& [c, nome] : doArquivo)
            a << nome + QLatin1Char(' ') + reaisSemMilhar(c);
        for (const auto& [c, nome] : esperadas)
            b << nome + QLatin1Char(' ') + reaisSemMilhar(c);
        achados << qual + QStringLiteral(": as linhas dizem {%1}, as notas {%2}").arg(a.join(QStringLiteral("; ")), b.join(QStringLiteral("; ")));
    }
    // The expected total comes from the invoices, not from the file. The sum of the well-formed
    // lines serves just for the message, to show whether the trailer or the lines went astray.
    // Three invoices adding up to 1500,00 expect "9", "0000003", "000000000150000" and 15 zeros.
    qint64 total = 0;
    for (const auto& nota : notas)
        total += nota.first;
    const QString trailer = QStringLiteral("9") + QStringLiteral("%1").arg(notas.size(), 7, 10, QLatin1Char('0'))
                            + quinzeDigitos(total) + QString(15, QLatin1Char('0'));
    if (QString::fromLatin1(linhas.last()) != trailer)
        achados << qual + QStringLiteral(": rodapé \"%1\", esperado \"%2\" (as linhas somam %3)")
                              .arg(QString::fromLatin1(linhas.last()), trailer, reaisSemMilhar(soma));
}

}  // namespace

// Looks for errors both ways: invoices that no title or no requested run explains, and titles left
// without an invoice. A failed query on one unit is reported and the remaining units are still
// checked.
QStringList confereNotas(const Escola& e, const QString&)
{
    QStringList achados;
    // Nothing invoiced but the months run, under the units that ran them.
    QSqlQuery todas(db::ibdb());
    // Reads the whole table rather than the units run, since an invoice written under a wrong
    // unit, year or month would escape the queries below, which filter by those three.
    if (!todas.exec(QStringLiteral("SELECT NF_NUMUNI, NF_ANO, NF_MES, COUNT(*) FROM DADOS_NF GROUP BY 1, 2, 3")))
        return {todas.lastError().text()};
    while (todas.next()) {
        const auto feita = std::find_if(e.notas.cbegin(), e.notas.cend(), [&](const NotasDaUnidade& n) {
            return n.unidade == todas.value(0).toString() && e.ano == todas.value(1).toString().trimmed()
                   && n.mes == todas.value(2).toString().trimmed();
        });
        if (feita == e.notas.cend())
            achados << QStringLiteral("%1 nota(s) na unidade \"%2\", ano \"%3\", mês \"%4\", que não foram pedidas")
                           .arg(todas.value(3).toInt())
                           .arg(todas.value(0).toString(), todas.value(1).toString(), todas.value(2).toString());
    }

    for (const NotasDaUnidade& n : e.notas) {
        const QString qual = QStringLiteral("notas do mês %1 da unidade %2").arg(n.mes, n.unidade);
        const int mes = n.mes.toInt();
        // The unit's students' titles due in the month of any calendar year.
        const db::Resultado t = db::executa(
            QStringLiteral("SELECT CARNUMMAT, CARDATVEN, CAST(ROUND(CARVALCAR * 100, 0) AS BIGINT), CARTIPPAG "
                           "FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND EXTRACT(MONTH FROM CARDATVEN) = ?"),
            {n.unidade, e.ano, mes});
        if (!t) {
            achados << qual + QStringLiteral(": ") + t.erro.text();
            continue;
        }
        // Titles of an RGM that isn't among the unit's students are left out of the map, so they
        // ask for no invoice.
        QStringList daUnidade;
        for (const Aluno& a : e.daUnidade(n.unidade))
            daUnidade << a.rgm;
        // "RGM/calendar year" -> his titles of that calendar month: each is
        // one invoice.
        QMap<QString, QList<TituloDoMes>> titulos;
        // The year in the key is that of the due date, not the school year. A title of school year
        // 2024 due on 05/02/2025 goes under "RGM/2025", apart from one due in February 2024.
        for (const QSqlRecord& r : t.linhas)
            if (daUnidade.contains(r.value(0).toString()))
                titulos[r.value(0).toString() + QLatin1Char('/') + QString::number(r.value(1).toDate().year())]
                    << TituloDoMes{r.value(1).toDate(), r.value(2).toLongLong(), r.value(3).toString()};

        const db::Resultado nfs = db::executa(
            QStringLiteral("SELECT NF_NUMMAT, CAST(ROUND(NF_VALOR * 100, 0) AS BIGINT), NF_TIP_PAG, NF_NOME_ALU, "
                           "NF_NOME_RES, NF_DATA_EMSS, NF_ANO_MES FROM DADOS_NF WHERE NF_NUMUNI = ? AND NF_ANO = ? AND NF_MES = ?"),
            {n.unidade, e.ano, n.mes});
        if (!nfs) {
            achados << qual + QStringLiteral(": ") + nfs.erro.text();
            continue;
        }
        QMap<QString, int> notasDoAluno;
        QList<std::pair<qint64, QString>> notas;
        for (const QSqlRecord& q : nfs.linhas) {
            const QString rgm = q.value(0).toString();
            // NF_ANO_MES supplies the calendar year, making the same key as the titles map so that
            // the two can be matched.
            const QString doMes = rgm + QLatin1Char('/') + q.value(6).toString().trimmed();
            const qint64 centavos = q.value(1).toLongLong();
            const QString tipo = q.value(2).toString();
            // Added before any row is skipped: the RPS file is compared with the invoices as they
            // stand in the table, repeated or unexpected ones included.
            notas << std::pair{centavos, q.value(3).toString().trimmed()};
            // The first invoice of a key is checked in full. Further ones are just counted here
            // and reported once, with their number, after the loop.
            if (++notasDoAluno[doMes] > 1)
                continue;
            if (!daUnidade.contains(rgm)) {
                achados << qual + QStringLiteral(": nota do RGM %1, que não é aluno da unidade").arg(rgm);
                continue;
            }
            // The pointer is used below for the name without a null test, so it relies on
            // daUnidade naming students who are also in e.alunos under this unit.
            const Aluno* a = nullptr;
            for (const Aluno& x : e.alunos)
                if (x.unidade == n.unidade && x.rgm == rgm)
                    a = &x;
            const QList<TituloDoMes> doAluno = titulos.value(doMes);
            if (doAluno.isEmpty()) {
                achados << qual + QStringLiteral(": nota do RGM/ano %1, que não tem título com vencimento no mês").arg(doMes);
                continue;
            }
            // The invoice is judged by the earliest due date of the month, so the later titles of
            // that month take no part in its amount.
            QDate primeiro = doAluno.first().vencimento;
            for (const TituloDoMes& x : doAluno)
                primeiro = std::min(primeiro, x.vencimento);
            QStringList possiveis;
            bool confere = false;
            // When several titles share the earliest date, each is acceptable, but amount and type
            // must match the same one. With P 500,00 and E 30,00 due on 05/03 and P 450,00 on
            // 20/03, "P 500,00" or "E 30,00" passes, while "P 30,00" and "P 450,00" don't.
            for (const TituloDoMes& x : doAluno)
                if (x.vencimento == primeiro) {
                    possiveis << x.tipo + QLatin1Char(' ') + reaisSemMilhar(x.centavos);
                    confere = confere || (x.centavos == centavos && x.tipo == tipo);
                }
            if (!confere)
                achados << qual + QStringLiteral(": RGM %1 com nota de %2 %3; o primeiro título do mês (%4) é %5")
                                      .arg(rgm, tipo, reaisSemMilhar(centavos), primeiro.toString(QStringLiteral("dd/MM/yyyy")),
                                           possiveis.join(QStringLiteral(" ou ")));
            if (q.value(3).toString().trimmed() != a->nome)
                achados << qual + QStringLiteral(": RGM %1 com o nome \"%2\" na nota").arg(rgm, q.value(3).toString());
            if (q.value(5).toString() != n.emissao.toString(QStringLiteral("yyyyMMdd")))
                achados << qual + QStringLiteral(": RGM %1 emitida em \"%2\"").arg(rgm, q.value(5).toString());
            QString erro;
            const std::optional<QString> pagador = pagadorDoAluno(n.unidade, rgm, &erro);
            if (!pagador)
                achados << qual + QStringLiteral(": ") + erro;
            else if (q.value(4).toString().trimmed() != *pagador)
                achados << qual + QStringLiteral(": RGM %1 com o pagador \"%2\", o da família é \"%3\"")
                                      .arg(rgm, q.value(4).toString().trimmed(), *pagador);
        }
        for (auto i = notasDoAluno.cbegin(); i != notasDoAluno.cend(); ++i)
            if (i.value() > 1)
                achados << qual + QStringLiteral(": %1 notas do RGM/ano %2").arg(i.value()).arg(i.key());
        // The key is counted even when the invoice had wrong contents, so such a student isn't
        // also reported here as having none.
        for (auto i = titulos.cbegin(); i != titulos.cend(); ++i)
            if (!notasDoAluno.contains(i.key()))
                achados << qual + QStringLiteral(": RGM/ano %1 tem %2 título(s) com vencimento no mês e nenhuma nota")
                                      .arg(i.key())
                                      .arg(i.value().size());
        confereArquivoRPS(e, n, notas, achados);
    }
    return achados;
}

// For each booklet, selects the student's type P titles by parcel range and, for a transferred
// record, by date, then formats them as the leaves should read and compares the two lists whole.
QStringList confereCarnes(const Escola& e, const QString&)
{
    QStringList achados;
    for (const CarneImpresso& c : e.carnes) {
        const QString qual = QStringLiteral("carnê do RGM %1 na unidade %2, parcelas \"%3\" a \"%4\"")
                                 .arg(c.rgm, c.unidade, c.parcelaInicial, c.parcelaFinal);
        // The boxes are compared as numbers, so "2" comes before "10". Text that isn't a number
        // counts as 0, and a blank final box therefore expects no parcel from 1 up.
        const int de = c.parcelaInicial.trimmed().toInt(), ate = c.parcelaFinal.trimmed().toInt();
        const db::Resultado h = db::executa(
            QStringLiteral("SELECT HISTIPMAT, HISTRAN FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMMAT = ?"),
            {c.unidade, e.ano, c.rgm});
        if (!h || h.linhas.isEmpty()) {
            achados << qual + QStringLiteral(": a matrícula não foi lida");
            continue;
        }
        // A transferred record prints the months he studied here: the titles
        // due before the month he left (none when the record keeps no day).
        const bool transferido = h.valor().toString().trimmed() == QLatin1String("T");
        const QDate saida = h.linhas.first().value(1).toDate();
        // The cut falls on the first day of the month he left. For a departure on 17/05/2024 it is
        // 01/05/2024: a title due on 30/04 is expected, one due on 05/05 is not.
        const QDate inicioDoMesDaSaida = saida.isValid() ? QDate(saida.year(), saida.month(), 1) : QDate();
        const db::Resultado titulos = db::executa(
            QStringLiteral("SELECT CARNUMPAR, CARDATVEN, CAST(ROUND(CARVALCAR * 100, 0) AS BIGINT) FROM XOVDCAR "
                           "WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = 'P'"),
            {c.unidade, e.ano, c.rgm});
        if (!titulos) {
            achados << qual + QStringLiteral(": ") + titulos.erro.text();
            continue;
        }
        QList<std::pair<int, QStringList>> esperadas;
        for (const QSqlRecord& q : titulos.linhas) {
            bool numero = false;
            const int parcela = q.value(0).toString().trimmed().toInt(&numero);
            // A parcel that isn't a number is skipped. For a transferred record without a valid
            // day the whole condition holds for each title, so an empty booklet is expected.
            if (!numero || parcela < de || parcela > ate
                || (transferido && (!inicioDoMesDaSaida.isValid() || q.value(1).toDate() >= inicioDoMesDaSaida)))
                continue;
            // The number leads the pair for sorting, while the document keeps the parcel's own
            // text with any leading zero: RGM 123, parcel "03" and year 2024 give "123.03.24P".
            esperadas << std::pair{parcela, QStringList{c.rgm + QLatin1Char('.') + q.value(0).toString().trimmed() + QLatin1Char('.')
                                                            + e.ano.right(2) + QLatin1Char('P'),
                                                        q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                                                        reaisSemMilhar(q.value(2).toLongLong())}};
        }
        std::sort(esperadas.begin(), esperadas.end());
        QStringList esperado, impresso;
        for (const auto& [parcela, folha] : esperadas)
            esperado << folha.join(QLatin1Char(' '));
        for (const FolhaImpressa& f : c.folhas)
            impresso << QStringList{f.documento, f.vencimento, f.valor}.join(QLatin1Char(' '));
        // The printed leaves were not sorted, so a wrong order is a finding too, as is a leaf
        // printed when none is expected.
        if (impresso != esperado)
            achados << qual + QStringLiteral(": imprimiu {%1}, esperado {%2}")
                                  .arg(impresso.join(QStringLiteral("; ")), esperado.join(QStringLiteral("; ")));
    }
    return achados;
}

}  // namespace escolas
