/*
 * Fills an empty school database with invented rows drawn from one seeded generator, and offers
 * the small setup and reading steps that go with it. The filling runs inside one unit of work: for
 * each unit come its own row, years, series, events and families, then each student with
 * enrolments and monthly titles, then the event and refinancing titles of students already
 * inserted. Student, family and title numbers run on from one unit to the next through counters
 * kept outside the loop. The first failing insert stops everything before the commit, and the
 * index statistics are taken only after it. The account is to be created after the titles, since
 * its next number is computed from theirs.
 */
#include "Escola.h"

#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/UnidadeDeTrabalho.h"

#include <QDate>
#include <algorithm>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <QVariant>

namespace escola {

namespace {

// splitmix64: the same numbers on every platform and library.
class Sorteio {
public:
    explicit Sorteio(std::uint64_t semente) : estado_(semente) {}
    // The state moves by a fixed step and the result is mixed from it, so a number depends only on
    // the seed and on how many were drawn before. One draw added or removed in the filling changes
    // the rows that follow it.
    std::uint64_t proximo()
    {
        std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // n must be above zero, as it is the divisor. The remainder favours low values by an amount
    // that does not matter for the small n used here.
    int ate(int n) { return int(proximo() % std::uint64_t(n)); }  // 0 .. n-1
    // The upper 53 bits fit a double exactly, so the quotient lies from 0 up to but not including
    // 1: p = 0 never hits and p = 1 always does. One number is drawn whatever p is.
    bool chance(double p) { return double(proximo() >> 11) / double(1ULL << 53) < p; }

private:
    std::uint64_t estado_;
};

// Pads but does not cut: 42 gives "00042", while 100000 keeps its six digits.
QString cinco(int n) { return QString::number(n).rightJustified(5, QLatin1Char('0')); }
QString dois(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// Both lists hold 16 entries and are indexed with ate(16): a shorter list would be read past its
// end, and added names would not be drawn until those calls change too.
const char* const kNomes[] = {"ANA", "BRUNO", "CARLA", "DANIEL", "EDUARDA", "FELIPE", "GABRIELA", "HEITOR",
                              "ISABELA", "JOAO", "LARISSA", "MATEUS", "NATALIA", "OTAVIO", "PAULA", "RAFAEL"};
const char* const kSobrenomes[] = {"SILVA", "SOUZA", "OLIVEIRA", "SANTOS", "PEREIRA", "LIMA", "COSTA", "RIBEIRO",
                                   "ALMEIDA", "CARVALHO", "GOMES", "MARTINS", "ARAUJO", "BARBOSA", "ROCHA", "DIAS"};

// One INSERT prepared once and run for many rows. The first failure, in preparing or in running,
// sticks: later calls answer false without touching the database, so the reason kept is that of
// the first error.
class Insercao {
public:
    explicit Insercao(const QString& sql) : q_(db::ibdb())
    {
        ok_ = q_.prepare(sql);
        if (!ok_)
            erro_ = q_.lastError().text();
    }
    bool executa(const QVariantList& valores)
    {
        if (!ok_)
            return false;
        // Values are bound by position, so a list must follow the order of the question marks;
        // columns written as literals in the SQL take no value.
        for (const QVariant& v : valores)
            q_.addBindValue(v);
        ok_ = q_.exec();
        if (!ok_)
            erro_ = q_.lastError().text();
        return ok_;
    }
    const QString& erro() const { return erro_; }

private:
    QSqlQuery q_;
    bool ok_ = false;
    QString erro_;
};

}  // namespace

// Scales the counts and leaves the year, the units and the settled share at their defaults. 1,000
// students give f = 0.2: 600 families, 523 event titles (523.2 cut) and 144 refinancings.
Tamanho tamanhoPara(int alunos, std::uint64_t semente)
{
    Tamanho t;
    const double f = alunos / 5000.0;
    t.alunos = alunos;
    t.familias = std::max(1, int(3000 * f));
    t.eventos = int(2616 * f);
    t.refinanciamentos = int(720 * f);
    t.semente = semente;
    return t;
}

bool geraEscola(const Tamanho& t, QString* erro)
{
    Sorteio s(t.semente);
    db::UnidadeDeTrabalho trabalho;
    const QString ano = QString::number(t.ano), anterior = QString::number(t.ano - 1);
    Insercao uni(QStringLiteral("INSERT INTO XOVDUNI (UNINUMUNI, UNIDESUNI, UNIDESEND, UNIDESBAI, UNIDESCID, UNIDESUFE, "
                                "UNINUMCEP, UNIESCOLA) VALUES (?, ?, 'RUA DAS ESCOLAS, 100', "
                                "'CENTRO', 'CAMPINAS', 'SP', '13010100', 0)"));
    Insercao par(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET) VALUES (?, ?)"));
    Insercao cla(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLADESSER2, CLANUMSEQ, CLACODIND, "
                                "CLAVALIND, CLAMAT, CLAVALRES) VALUES (?, ?, ?, ?, ?, 'R$', ?, 320, 400)"));
    Insercao eve(QStringLiteral("INSERT INTO XOVDEVE (EVENUMUNI, EVECODEVE, EVEDESEVE, EVEVALEVE) VALUES (?, ?, ?, ?)"));
    Insercao res(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESNUMTEL, RESDESEND, "
                                "RESDESBAI, RESDESCID, RESDESUFE, RESNUMCEP, RESCPFPAI) "
                                "VALUES (?, ?, ?, ?, ?, ?, 'CENTRO', 'CAMPINAS', 'SP', ?, '111.444.777-35')"));
    Insercao alu(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES, ALUPERDES, "
                                "ALUDATVEN, ALUTIPMAT, ALUDATNAS, ALUNUM9S) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"));
    Insercao his(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, "
                                "HISTIPMAT, HIS_CARNE, HIS_ARQ_REM, HISVALOR) VALUES (?, ?, ?, ?, ?, ?, ?, 'S', 'S', ?)"));
    Insercao car(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, "
                                "CARNUMBAN, CARVALCAR, CARVALPAG, CARPERDES, CARVALMUL, CARDATVEN, CARDATPAG, CARDATCRE, "
                                "CARTIPBAI, CARPAG, CARCHEQUE, CARNOSSO, CARDIGITO, CARCODIND, CARREMESSA, CARDATA) "
                                "VALUES (?, ?, ?, ?, ?, ?, '341', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'R$', ?, ?)"));
    qint64 nosso = 1;  // one counter for the school: the account is the school's
    // Each step runs only while this holds, so the first failure falls through the loops to the
    // error report below.
    bool ok = true;
    // The students are split between the two units, three to one (or all in
    // the first when the school has one unit). An RGM and a family code name
    // one student and one family in the whole school, so the second unit's
    // are numbered after the first's (with one numbering per unit, a run of
    // the second would take its students for the first's, moved, and bill
    // them nothing); the series and events share their codes, so a join that
    // leaves out the unit pairs rows of the other.
    const int daSegunda = t.unidades == 1 ? 0 : t.alunos / 4;
    // How many students and families earlier units took: added to the numbers of the unit being
    // filled.
    int alunosAntes = 0, familiasAntes = 0;
    for (int u = 1; ok && u <= 2; ++u) {
        const QString un = dois(u);
        // The unit's share of the students also splits families, events and refinancings. With
        // 5,000 students it is 0.75 and 0.25: 2,250 and 750 families, 1,962 and 654 event titles.
        const double parte = u == 1 ? double(t.alunos - daSegunda) / t.alunos : double(daSegunda) / t.alunos;
        const int alunos = u == 1 ? t.alunos - daSegunda : daSegunda;
        // Leaves before the unit's own row is written, so a unit without students does not exist
        // in the database. This happens to the second with one unit asked for, or with fewer than
        // four students, as 3 / 4 is 0.
        if (alunos == 0)
            break;
        // At least one, because the students are dealt out by a remainder over this number.
        const int familias = std::max(1, int(t.familias * parte));
        const int eventos = int(t.eventos * parte), refinanciamentos = int(t.refinanciamentos * parte);
        const double mensalidade1 = u == 1 ? 850.0 : 780.0, mensalidade2 = u == 1 ? 900.0 : 820.0;
        ok = uni.executa({un, u == 1 ? QStringLiteral("COLEGIO MORVALINE") : QStringLiteral("COLEGIO MORVALINE - UNIDADE II")})
             && par.executa({un, anterior}) && par.executa({un, ano})
             && cla.executa({un, QStringLiteral("1S"), QStringLiteral("1a SERIE"), QStringLiteral("2o ANO"), 1, mensalidade1})
             && cla.executa({un, QStringLiteral("2S"), QStringLiteral("2a SERIE"), QStringLiteral("3o ANO"), 2, mensalidade2});
        for (int e = 1; ok && e <= 4; ++e)
            ok = eve.executa({un, dois(e), QStringLiteral("EVENTO %1").arg(e), 60.0 * e});
        for (int f = 1; ok && f <= familias; ++f) {
            const QString sobrenome = QString::fromLatin1(kSobrenomes[s.ate(16)]);
            // Elements of a braced list are evaluated left to right, so these draws are made in
            // the order written.
            ok = res.executa({un, cinco(familiasAntes + f), QString::fromLatin1(kNomes[s.ate(16)]) + QStringLiteral(" ") + sobrenome,
                              QString::fromLatin1(kNomes[s.ate(16)]) + QStringLiteral(" ") + sobrenome,
                              QStringLiteral("19%1").arg(s.ate(100000000), 8, 10, QLatin1Char('0')),
                              QStringLiteral("RUA %1, %2").arg(sobrenome).arg(1 + s.ate(2000)),
                              QStringLiteral("130%1").arg(s.ate(100000), 5, 10, QLatin1Char('0'))});
        }
        // Inserts one title of the current unit. A settled title takes two more draws than an open
        // one, so changing which titles are paid also changes the rows after them.
        auto titulo = [&](const QString& anoLetivo, const QString& rgm, const char* tipo, const QString& parcela,
                          const QVariant& evento, double valor, const QDate& vencimento, bool pago) {
            // Nulls that carry their type: an open title goes in with no payment date, settlement
            // kind or cheque mark.
            QVariant pagamento(QMetaType(QMetaType::QDate)), tipoBaixa(QMetaType(QMetaType::QString));
            QVariant cheque(QMetaType(QMetaType::QString));
            double valorPago = 0;
            if (pago) {
                // From four days before the due date to four days after it; the full value is paid
                // either way, with no fine.
                pagamento = vencimento.addDays(s.ate(9) - 4);
                const int forma = s.ate(10);  // 6 by bank, 3 by hand, 1 by cheque
                tipoBaixa = forma < 6 ? QStringLiteral("B") : QStringLiteral("M");
                cheque = forma == 9 ? QStringLiteral("S") : QStringLiteral("N");
                valorPago = valor;
            }
            const bool remessa = s.chance(0.45);
            return car.executa({un, anoLetivo, rgm, QString::fromLatin1(tipo), parcela, evento, valor,
                                valorPago, 0.0, 0.0, vencimento, pagamento, pagamento, tipoBaixa,
                                pago ? QStringLiteral("S") : QStringLiteral("N"), cheque,
                                QString::number(nosso++).rightJustified(8, QLatin1Char('0')), QString::number(nosso % 10),
                                remessa ? QStringLiteral("S") : QStringLiteral("N"), vencimento.addMonths(-1)});
        };
        for (int i = 1; ok && i <= alunos; ++i) {
            const QString rgm = cinco(alunosAntes + i);
            // Families are dealt in turn: with 2,250 of them, student 2,251 gets (2251 - 1) % 2250
            // + 1 = 1 and becomes a sibling of student 1. In the second unit the offset makes the
            // first family 2,251.
            const int familia = familiasAntes + (i - 1) % familias + 1;
            const bool transferido = s.chance(0.01);
            ok = alu.executa({un, rgm, cinco(familia),
                              QString::fromLatin1(kNomes[s.ate(16)]) + QStringLiteral(" ") +
                                  QString::fromLatin1(kNomes[s.ate(16)]) + QStringLiteral(" ") +
                                  QString::fromLatin1(kSobrenomes[s.ate(16)]),
                              s.chance(0.5) ? QStringLiteral("P") : QStringLiteral("M"), i % 5 == 0 ? 25.0 : 0.0,
                              i % 3 == 0 ? 15 : 10, transferido ? QStringLiteral("T") : QStringLiteral("N"),
                              QDate(t.ano - 6 - s.ate(8), 1 + s.ate(12), 1 + s.ate(28))});
            // Odd students are in the first series and even ones in the second, in both years
            // alike; the monthly fee below follows from this.
            const QString serie = i % 2 ? QStringLiteral("1S") : QStringLiteral("2S");
            for (const QString& a : {anterior, ano}) {
                // A transferred student is marked so only in the current year's enrolment, and
                // still gets the monthly titles of both years.
                ok = ok
                    && his.executa({un, a, rgm, serie, QString(QChar('A' + s.ate(5))), dois(1 + s.ate(40)),
                                    transferido && a == ano ? QStringLiteral("T") : QStringLiteral("N"),
                                    i % 7 == 0 ? 780.0 : 0.0});
                const int y = a.toInt();
                for (int mes = 1; ok && mes <= 12; ++mes)
                    ok = titulo(a, rgm, "P", dois(mes), QVariant(QMetaType(QMetaType::Int)),
                                serie == "1S" ? mensalidade1 : mensalidade2, QDate(y, mes, 10), s.chance(t.pagos));
            }
        }
        // Event and refinancing titles of drawn students: a student drawn
        // twice for the same parcel (and event) is drawn again, as the title
        // index holds one title per identity.
        QSet<QString> identidades;
        // Draws until a student has no title yet for this key, then reserves the pair. It ends
        // only if some student is still free, so the titles per key must stay below the unit's
        // students: 1,962 event titles over 3 parcels and 4 events are about 164 a key, against
        // 3,750 students.
        auto alunoLivre = [&](const QString& resto) {
            for (;;) {
                const QString rgm = cinco(alunosAntes + 1 + s.ate(alunos));
                if (!identidades.contains(rgm + resto)) {
                    identidades.insert(rgm + resto);
                    return rgm;
                }
            }
        };
        for (int e = 0; ok && e < eventos; ++e) {
            const QString parcela = dois(1 + e % 3);
            const int evento = 1 + s.ate(4);
            ok = titulo(ano, alunoLivre(QStringLiteral("|E|%1|%2").arg(parcela).arg(evento)), "E", parcela, evento,
                        60.0 + s.ate(200), QDate(t.ano, 1 + s.ate(12), 10), s.chance(t.pagos));
        }
        // The parcel and the due month go together: r = 13 gives parcel 02, due on 20 February.
        // The "F" in the key keeps these apart from event titles.
        for (int r = 0; ok && r < refinanciamentos; ++r) {
            const QString parcela = dois(1 + r % 12);
            ok = titulo(ano, alunoLivre(QStringLiteral("|F|") + parcela), "F", parcela, QVariant(QMetaType(QMetaType::Int)),
                        300.0 + s.ate(500), QDate(t.ano, 1 + r % 12, 20), s.chance(t.pagos));
        }
        // Moved on only once the unit is complete: after 3,750 students and 2,250 families the
        // next unit starts at student 03751 and family 02251.
        alunosAntes += alunos;
        familiasAntes += familias;
    }
    if (!ok) {
        // If several statements could not be prepared, the last one in this list gives the reason.
        for (const Insercao* i : {&uni, &par, &cla, &eve, &res, &alu, &his, &car})
            if (!i->erro().isEmpty() && erro)
                *erro = i->erro();
        return false;
    }
    if (!trabalho.commit())
        return false;
    // The indexes were made on empty tables: their selectivity says every
    // key is unique, and the optimizer would choose its plans from that. A
    // school's database, restored from its backup, knows its real figures.
    const db::Resultado r = db::executa(QStringLiteral(
        "EXECUTE BLOCK RETURNS (INDICES INTEGER) AS DECLARE n VARCHAR(63); BEGIN INDICES = 0; "
        "FOR SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :n DO BEGIN "
        "EXECUTE STATEMENT 'SET STATISTICS INDEX \"' || TRIM(n) || '\"'; INDICES = INDICES + 1; END SUSPEND; END"));
    // The rows are already committed here, so a failure of the statistics answers false with the
    // school left filled.
    if (!r && erro)
        *erro = r.mensagem();
    return r.ok;
}

bool executa(const QString& sql, const QVariantList& valores)
{
    const db::Resultado r = db::executa(sql, valores);
    if (!r)
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(r.mensagem()));
    return r.ok;
}

// Needs the titles in place. The default school has 120,000 monthly, 2,616 event and 720
// refinancing titles, so the next number is 123,337; without titles it is 1. The three rows are
// tied by key 1, and the first failure skips the rest.
bool criaContaItau()
{
    // The account numbered the school's titles: its next number is the one
    // after theirs, as the account's runs leave it.
    return executa(QStringLiteral("INSERT INTO XOVDCTC (CTC_CHAVE, CTC_BANCO, CTC_AGCEDENTE, CTC_CEDENTE, CTC_CODCEDENTE, "
                                  "CTC_CPFCNPJ, CTC_PROXNOSSONUM) SELECT 1, '341', '0057', '12345', '7', '12345678000195', "
                                  "COALESCE(MAX(CAST(TRIM(CARNOSSO) AS BIGINT)), 0) + 1 FROM XOVDCAR WHERE CARNUMBAN = '341'"))
           && executa(QStringLiteral("INSERT INTO XOVDHEAD (CHAVE_CTC, CODREG, CODREM, LITREM, CODSER, LITSER, CODEMP, NOMEMP, "
                                     "CODBAN, NOMBAN, CARTEIRA) VALUES (1, '0', '1', 'REMESSA', '01', 'COBRANCA', "
                                     "'0057123457', 'COLEGIO MORVALINE', '341', 'BANCO ITAU SA', '109')"))
           && executa(QStringLiteral("INSERT INTO TRAILLER (CHAVE_CTC, CODREG, CODEMP) VALUES (1, '9', '0057123457')"));
}

// Appends to the list without clearing it, and both pointers must be valid. The count is of
// enrolments in that year, transferred students included; a unit with none is still listed, with
// 0.
bool leUnidades(int ano, QList<Unidade>* unidades, QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT u.UNINUMUNI, u.UNIDESUNI, (SELECT COUNT(*) FROM XOVDHIS h WHERE h.HISNUMUNI = "
                             "u.UNINUMUNI AND h.HISANOLET = ?) FROM XOVDUNI u ORDER BY u.UNINUMUNI"));
    q.addBindValue(QString::number(ano));
    if (!q.exec()) {
        *erro = q.lastError().text();
        return false;
    }
    while (q.next())
        unidades->append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toLongLong()});
    return true;
}

}  // namespace escola
