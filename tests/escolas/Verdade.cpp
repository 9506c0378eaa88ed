/*
 * Runs the generators over a seeded school and sets what each run said against the titles in the
 * database, gathering every mismatch as a line of text. The first pass reads the runs' own
 * records: counts before and after, the number claimed and the message shown. The second pass
 * drops a column from the students' table and runs the generators again, expecting failure and
 * unchanged counts. The order matters, since after the drop the school can no longer be billed
 * normally.
 */
#include "Verdade.h"

#include "Cobranca.h"

#include "db/Banco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace escolas {

namespace {

// The unit's monthly-fee titles of the student's parcel, by its own count;
// -1 when it could not be read.
int titulosDoAluno(const Escola& e, const Execucao& x, const QString& rgm)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? "
                             "AND CARNUMPAR = ? AND CARTIPPAG = 'P'"));
    q.addBindValue(x.unidade);
    q.addBindValue(e.ano);
    q.addBindValue(rgm);
    q.addBindValue(x.parcela);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

// What one concluded run said against what the database holds.
void confereAExecucao(const Escola& e, const Execucao& x, QStringList& achados)
{
    const QString qual = QStringLiteral("%1 na unidade %2, parcela %3").arg(x.gerador, x.unidade, x.parcela);
    // A run that reported failure claims nothing, so there is no claim to hold it to here.
    if (!x.rodada.falha.isEmpty())
        return;
    // Negative counts stand for a failed read and must be caught before the subtraction below,
    // which would take them for real numbers.
    if (x.antes < 0 || x.depois < 0) {
        achados << qual + QStringLiteral(": os títulos da parcela não foram contados");
        return;
    }
    // A negative novos skips the comparison. With 10 titles before and 13 after, a run that says 3
    // passes and one that says 4 is reported.
    if (x.rodada.novos >= 0 && x.depois - x.antes != x.rodada.novos)
        achados << qual + QStringLiteral(": disse %1 título(s) gravado(s) e o banco ganhou %2").arg(x.rodada.novos).arg(x.depois - x.antes);
    const Gerador* g = gerador(x.gerador);
    if (!g || g->porFamilia)
        return;
    // The check goes student by student, which is why the generators marked porFamilia have
    // already returned.
    for (const Aluno& a : e.daUnidade(x.unidade)) {
        // A full scholarship is no one's to bill: the runs never pick it.
        const bool bolsaIntegral = QString(a.desconto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() >= 100.0;
        if (!seleciona(x.gerador, a) || bolsaIntegral)
            continue;
        const auto valor = valorDaParcela(x.gerador, e, a);
        // Past this point the value is either positive or a zero without empate, the two cases the
        // branches below tell apart.
        if (!valor || (valor->centavos == 0 && valor->empate))
            continue;
        const int titulos = titulosDoAluno(e, x, a.rgm);
        const bool citado = x.rodada.mensagem.contains(a.rgm);
        // The -1 of a failed count has to be tested first: it is not 0, so the other branches
        // would let it pass in silence.
        if (titulos < 0)
            achados << qual + QStringLiteral(": os títulos do RGM %1 não foram lidos").arg(a.rgm);
        else if (valor->centavos > 0 && titulos == 0 && !citado)
            achados << qual + QStringLiteral(": concluiu sem gravar nem citar o RGM %1 (tipo %2, %3 centavos)")
                                  .arg(a.rgm, a.tipo)
                                  .arg(valor->centavos);
        else if (valor->centavos == 0 && titulos == 0 && !citado)
            achados << qual + QStringLiteral(": deixou de fora sem dizer o RGM %1 (tipo %2%3), que fica em 0,00: \"%4\"")
                                  .arg(a.rgm, a.tipo, a.desconto.isEmpty() ? QString() : QStringLiteral(", desconto ") + a.desconto,
                                       x.rodada.mensagem.left(300));
    }
}

}  // namespace

QStringList confereVerdade(const Escola& e, const QString& pasta)
{
    // A copy, because the school is const; the runs made below join it through the pointer.
    QList<Execucao> feitas = e.execucoes;
    QStringList achados = rodaOsGeradores(e, pasta, &feitas);
    for (const Execucao& x : std::as_const(feitas))
        confereAExecucao(e, x, achados);

    // A read that fails: the students' discount column is gone. Every run
    // must say it failed and write nothing, never conclude with no one to
    // bill.
    QSqlQuery quebra(db::ibdb());
    // Without the drop the reads would succeed and the second part would prove nothing, so it
    // stops here.
    if (!quebra.exec(QStringLiteral("ALTER TABLE XOVDALU DROP ALUPERDES")))
        return achados << QStringLiteral("a coluna não foi tirada: ") + quebra.lastError().text();
    for (const Gerador& g : geradores()) {
        const int parcela = e.forma.parcelas.value(QLatin1String(g.nome));
        // The run takes the parcel as a number, the count as two-digit text: 3 becomes "03".
        const QString doisDigitos = QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0'));
        for (const QString& unidade : e.unidadesComAlunos()) {
            const int antes = contaTitulos(unidade, e.ano, doisDigitos);
            const Rodada r = g.roda(e, unidade, parcela, e.forma.diaDasGeracoes, pasta);
            const int depois = contaTitulos(unidade, e.ano, doisDigitos);
            const QString qual = QStringLiteral("%1 na unidade %2, parcela %3, sem poder ler os alunos").arg(QLatin1String(g.nome), unidade, doisDigitos);
            // Two separate checks: a run may report its failure and still have left titles behind.
            if (r.falha.isEmpty())
                achados << qual + QStringLiteral(": concluiu (\"%1\")").arg(r.mensagem.left(200));
            if (antes != depois)
                achados << qual + QStringLiteral(": o banco foi de %1 a %2 títulos").arg(antes).arg(depois);
        }
    }
    return achados;
}

}  // namespace escolas
