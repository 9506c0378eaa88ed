/*
 * Prepares a copy of the school's database for the timed writes and supplies the single statements
 * they are compared with. The prepara functions write to the database themselves and answer false
 * at the first step that fails, while the insercao functions only build SQL text whose one
 * placeholder takes the school year. preparaRetorno does more: it reads the titles, builds a bank
 * return file in memory and records the RGMs and parcels it pays in BENCH_RETORNO. The due dates
 * and parcels written into the SQL have to agree with what the measured run is asked for, as in
 * pedidoDoAnoSeguinte.
 */
#include "Escritas.h"

#include "Escola.h"
#include "Medicao.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/ConsultaPorLinha.h"
#include "db/NossoNumero.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

namespace escola {

bool preparaAnoSeguinte(const QStringList& unidades, const QString& ano, const QString& proximo)
{
    // One parameters row a unit; a failed insert leaves before any enrolment is copied.
    for (const QString& u : unidades)
        if (!executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET) VALUES (?, ?)"), {u, proximo}))
            return false;
    // The first bound value fills HISANOLET in the select list and the second picks the source
    // year, so proximo comes before ano; swapped, the copy would read the new year and write into
    // the old one. The && chain reaches the student update and the account only after the copy
    // succeeded.
    return executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, "
                                  "HISTIPMAT, HIS_CARNE, HIS_ARQ_REM, HISVALOR) SELECT HISNUMUNI, ?, HISNUMMAT, HISNUMSER, "
                                  "HISTIPTUR, HISNUMCHA, HISTIPMAT, HIS_CARNE, HIS_ARQ_REM, HISVALOR FROM XOVDHIS "
                                  "WHERE HISANOLET = ?"),
                   {proximo, ano})
        && executa(QStringLiteral("UPDATE XOVDALU SET ALUQTPAR = 12"))
        && escola::criaContaItau();
}

// The CROSS JOIN multiplies each enrolment by the rows of m: one row, or twelve when anual. Parcel
// 5 falls due on 10 January plus four months, 10 May. Its nosso número for unit 01 and RGM 10023
// is 01, 10023 and 05 joined and padded to eleven digits, 00011002305, so unit, RGM and parcel
// together keep the numbers apart.
QString insercaoDosCarnes(bool anual)
{
    QString parcelas = QStringLiteral("SELECT 1 AS M FROM RDB$DATABASE");
    // The loop condition tests anual too, so a single-parcel run never enters the loop and keeps
    // only M = 1.
    for (int m = 2; anual && m <= 12; ++m)
        parcelas += QStringLiteral(" UNION ALL SELECT %1 FROM RDB$DATABASE").arg(m);
    // A null ALUTIPMAT makes the <> 'T' test unknown, so students without a type get no title
    // either.
    return QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARNUMBAN, CARANOLET, CARNUMMAT, CARVALPAG, CARVALCAR, CARDATVEN, "
                          "CARNUMPAR, CARTIPPAG, CARCODIND, CARNUMSEQ, CARNOSSO, CARDIGITO, CARPERDES, CARREMESSA) "
                          "SELECT h.HISNUMUNI, '341', h.HISANOLET, h.HISNUMMAT, c.CLAVALIND, c.CLAVALIND, "
                          "DATEADD(m.M - 1 MONTH TO CAST(h.HISANOLET || '-01-10' AS DATE)), LPAD(m.M, 2, '0'), 'P', "
                          "'R$', '0001', LPAD(h.HISNUMUNI || h.HISNUMMAT || LPAD(m.M, 2, '0'), 11, '0'), '0', a.ALUPERDES, 'S' FROM XOVDHIS h "
                          "JOIN XOVDALU a ON a.ALUNUMUNI = h.HISNUMUNI AND a.ALUNUMMAT = h.HISNUMMAT "
                          "JOIN XOVDCLA c ON c.CLANUMUNI = h.HISNUMUNI AND c.CLACODSER = h.HISNUMSER "
                          "CROSS JOIN (") + parcelas
           + QStringLiteral(") m WHERE h.HISANOLET = ? AND a.ALUTIPMAT <> 'T'");
}

// Grouping by ALUNUMCOD within unit and year makes one row a family: siblings 10021 and 10025 with
// fees of 500 and 400 become one title of 900 under 10025. The inner join to XOVDRES adds no
// column; it leaves out students whose family has no row there.
QString insercaoPorFamilia(const QString& parcela)
{
    // One arg call fills every %1, both the parcel column and the end of CARNOSSO. The text goes
    // in unescaped, so parcela must be plain digits, two of them as in the other statements.
    return QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARNUMBAN, CARANOLET, CARNUMMAT, CARVALPAG, CARVALCAR, CARDATVEN, "
                          "CARNUMPAR, CARTIPPAG, CARCODIND, CARNUMSEQ, CARNOSSO, CARDIGITO, CARPERDES, CARREMESSA) "
                          "SELECT h.HISNUMUNI, '341', h.HISANOLET, MAX(h.HISNUMMAT), SUM(c.CLAVALIND), SUM(c.CLAVALIND), "
                          "CAST(h.HISANOLET || '-12-10' AS DATE), '%1', 'P', 'R$', '0001', "
                          "LPAD(h.HISNUMUNI || MAX(h.HISNUMMAT) || '%1', 11, '0'), '0', SUM(a.ALUPERDES), 'S' FROM XOVDHIS h "
                          "JOIN XOVDALU a ON a.ALUNUMUNI = h.HISNUMUNI AND a.ALUNUMMAT = h.HISNUMMAT "
                          "JOIN XOVDRES r ON r.RESNUMUNI = a.ALUNUMUNI AND r.RESNUMCOD = a.ALUNUMCOD "
                          "JOIN XOVDCLA c ON c.CLANUMUNI = h.HISNUMUNI AND c.CLACODSER = h.HISNUMSER "
                          "WHERE h.HISANOLET = ? AND a.ALUTIPMAT <> 'T' GROUP BY h.HISNUMUNI, h.HISANOLET, a.ALUNUMCOD")
        .arg(parcela);
}

bool preparaEdicao(const QString& ano)
{
    // Only a null sequence is set: one already started keeps its number, and a second call changes
    // nothing.
    return executa(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = 1 WHERE PARDATLET = ? AND PARNUMSEQ IS NULL"), {ano});
}

QString insercaoDaEdicao(const QString& parcela)
{
    // NULL < 100 is unknown in SQL, so the IS NULL branch is what keeps students with no discount
    // recorded.
    return QStringLiteral("INSERT INTO XOVDCAR (CARDATVEN, CARVALCAR, CARVALPAG, CARVALMUL, CARCODIND, CARPERDES, CARNUMUNI, "
                          "CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR) "
                          "SELECT CAST(h.HISANOLET || '-12-10' AS DATE), c.CLAVALIND, c.CLAVALIND, 0, c.CLACODIND, a.ALUPERDES, "
                          "h.HISNUMUNI, h.HISANOLET, h.HISNUMMAT, 'P', '%1' FROM XOVDHIS h "
                          "JOIN XOVDALU a ON a.ALUNUMUNI = h.HISNUMUNI AND a.ALUNUMMAT = h.HISNUMMAT "
                          "JOIN XOVDCLA c ON c.CLANUMUNI = h.HISNUMUNI AND c.CLACODSER = h.HISNUMSER "
                          "WHERE h.HISANOLET = ? AND a.ALUTIPMAT NOT IN ('T', 'F', 'B', 'S') AND h.HIS_CARNE = 'S' "
                          "AND (a.ALUPERDES < 100 OR a.ALUPERDES IS NULL)")
        .arg(parcela);
}

bool preparaRetorno(const QString& ano, QByteArray* arquivo, qsizetype* linhas, qsizetype* titulos)
{
    // Counts the year's titles by RGM and parcel in all units, although only unit 01 is paid, so a
    // count of 1 means the pair is unique in the whole school.
    QHash<QString, int> titulosPorChave;
    struct Pago {
        QString chave, nosso;  // RGM and parcel; the number the title holds
    };
    QList<Pago> pagos;
    // A line found by RGM and parcel carries the number an edition spells:
    // the RGM's last four digits, the parcel and the year's last two.
    const auto numeroDaLinha = [&](const QString& chave) { return chave.mid(1, 4) + chave.mid(5) + ano.right(2); };
    // The Itaú numbers the school's titles hold (without their leading
    // zeros, as the reader compares them).
    QSet<QString> numerosComTitulo;
    // Three reads, each run only if the one before succeeded. The first callback of each empties
    // its container, so counting starts from nothing whenever that callback runs.
    const bool lidos =
        db::percorre(QStringLiteral("SELECT TRIM(CARNOSSO) FROM XOVDCAR WHERE CARNUMBAN = '341'"), {},
                     [&](const QSqlRecord&) { numerosComTitulo.clear(); },
                     [&](const db::LinhaLida& q) { numerosComTitulo.insert(db::semZerosAEsquerda(q.value(0).toString())); })
        && db::percorre(QStringLiteral("SELECT CARNUMMAT, CARNUMPAR FROM XOVDCAR WHERE CARANOLET = ? AND CARTIPPAG <> 'D'"),
                     {ano}, [&](const QSqlRecord&) { titulosPorChave.clear(); },
                     [&](const db::LinhaLida& q) { ++titulosPorChave[q.value(0).toString() + q.value(1).toString()]; })
        && db::percorre(QStringLiteral("SELECT CARNUMMAT, CARNUMPAR, TRIM(CARNOSSO) FROM XOVDCAR WHERE CARNUMUNI = '01' "
                                       "AND CARANOLET = ? AND CARTIPPAG = 'P' AND CARDATPAG IS NULL AND CARNUMBAN = '341' "
                                       "ORDER BY CARNUMMAT, CARNUMPAR"),
                        {ano}, [&](const QSqlRecord&) { pagos.clear(); },
                        [&](const db::LinhaLida& q) {
                            // 19,998 titles: with the line paid twice and the
                            // unknown number, a file of 20,000 lines.
                            if (pagos.size() < 19998)
                                pagos.append({q.value(0).toString() + q.value(1).toString(), q.value(2).toString()});
                        });
    QSqlDatabase banco = db::ibdb();
    // Leaves before anything is written when there are not two titles to pay.
    if (!lidos || pagos.size() < 2)
        return false;
    // The table is created before the transaction opens, because Firebird cannot insert into a
    // table whose creation is still uncommitted. On a copy that already has BENCH_RETORNO this
    // fails, so each call needs a fresh one.
    if (QSqlQuery tabela(banco); !tabela.exec(QStringLiteral("CREATE TABLE BENCH_RETORNO (RGM CHAR(5) NOT NULL, "
                                                             "PARCELA CHAR(2) NOT NULL, PRIMARY KEY (RGM, PARCELA))"))) {
        std::fprintf(stderr, "%s\n", qPrintable(tabela.lastError().text()));
        return false;
    }
    banco.transaction();
    QSqlQuery insere(banco);
    insere.prepare(QStringLiteral("INSERT INTO BENCH_RETORNO (RGM, PARCELA) VALUES (?, ?)"));
    arquivo->clear();
    // The second argument runs on through the file: 1 for the header, 2 for the first line, n + 2
    // for the trailer.
    QString h = registroItau(QLatin1Char('0'), 1);
    h.replace(76, 3, QStringLiteral("341"));
    *arquivo += h.toLatin1() + "\r\n";
    int n = 0;
    const auto linha = [&](const QString& numero, const QString& pagamento) {
        // Each replacement puts in as many characters as it takes out, which keeps the later
        // offsets of the fixed-width record right.
        QString d = registroItau(QLatin1Char('1'), n + 2);
        // rightJustified pads but does not cut, so a number must have at most eight characters.
        d.replace(85, 8, numero.rightJustified(8, QLatin1Char('0')));
        d.replace(108, 8, QStringLiteral("06") + pagamento);
        d.replace(253, 26, QStringLiteral("00000000850000000000001250"));
        d.replace(295, 6, QStringLiteral("160326"));
        *arquivo += d.toLatin1() + "\r\n";
        ++n;
    };
    // As a bank sends it: most lines carry the number their title holds
    // (about 85 in 100); the others, of slips that spelled the RGM, parcel
    // and year, are found by those, the two kinds mixed through the file.
    // A line of the second kind is written only where its number is no
    // title's and its RGM, parcel and year name one title of the school;
    // otherwise the line carries its title's number. Halfway, a number no
    // title holds nor spells; at the end, the first title paid again.
    QString duasVezes;
    for (qsizetype i = 0; i < pagos.size(); ++i) {
        const Pago& p = pagos[i];
        // The key is the five-character RGM followed by the parcel: 0012305 splits into 00123 and
        // 05.
        insere.addBindValue(p.chave.left(5));
        insere.addBindValue(p.chave.mid(5));
        if (!insere.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(insere.lastError().text()));
            banco.rollback();
            return false;
        }
        const QString soletrado = numeroDaLinha(p.chave);
        // The spelled number drops the RGM's first digit, so only RGMs below 10000, whose first
        // digit is 0, can be spelled without losing anything. Key 0012305 in a year ending in 26
        // gives 01230526, looked up as 1230526 because the set holds numbers without leading
        // zeros.
        const bool peloRgm = (i % 13 == 2 || i % 13 == 7) && p.chave.left(5) < QStringLiteral("10000")
                             && titulosPorChave.value(p.chave) == 1
                             && !numerosComTitulo.contains(db::semZerosAEsquerda(soletrado));
        linha(peloRgm ? soletrado : p.nosso, QStringLiteral("150326"));
        if (i == 0)
            duasVezes = p.nosso;
        // With at least two titles the middle index is never 0, so the stray line never directly
        // follows the first payment.
        if (i == pagos.size() / 2)
            linha(QStringLiteral("99999999"), QStringLiteral("150326"));
    }
    linha(duasVezes, QStringLiteral("200326"));
    *arquivo += registroItau(QLatin1Char('9'), n + 2).toLatin1() + "\r\n";
    *linhas = n;
    *titulos = pagos.size();
    // If some title did hold 99999999, the stray line would find it and the expected counts would
    // be wrong, so the commit is reached only when none does. linhas is then titulos plus two:
    // 19,998 titles give 20,000 lines.
    return !numerosComTitulo.contains(QStringLiteral("99999999")) && banco.commit();
}

billing::PedidoDeCarnes pedidoDoAnoSeguinte(const QString& proximo, const QDate& hoje)
{
    // Day 10 of month 1 and parcel 01 are the same due date and parcel that
    // insercaoDosCarnes(false) writes; change them together. The caller passes the date in, so the
    // request does not depend on the clock.
    billing::PedidoDeCarnes p;
    p.ano = p.anoPrincipal = proximo;
    p.tipo = QStringLiteral("P");
    p.dia = 10;
    p.mes = 1;
    p.parcela = QStringLiteral("01");
    p.remessa = true;
    p.chaveConta = 1;
    p.hoje = hoje;
    p.usuario = QStringLiteral("BENCH");
    return p;
}

}  // namespace escola
