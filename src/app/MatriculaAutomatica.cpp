/*
 * Carries a unit's enrolments of one school year into the next. TransfereAlunos hands an empty
 * result to transfere, which opens the unit of work, reads the order of the series, selects the
 * year's students and then either counts each one as skipped or inserts a record for him. Failures
 * return before the commit with erro filled and concluida still false; TransfereAlunos then clears
 * the counters, so a caller never sees counts of records that were not kept.
 */
#include "app/MatriculaAutomatica.h"

#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Transferencias.h"
#include "db/Unidades.h"
#include "db/UnidadeDeTrabalho.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

// Columns carried from the current record into the next year's.
const QStringList& colunasCopiadas()
{
    // This one list builds the SELECT, the INSERT and the binding loop, so a column added here is
    // carried by all three. HISANOLET and HISNUMSER must stay out: they get new values and are
    // already named in the INSERT.
    static const QStringList colunas = {
        QStringLiteral("HISNUMUNI"), QStringLiteral("HISNUMMAT"), QStringLiteral("HISDATMAT"), QStringLiteral("HISTIPRES"),
        QStringLiteral("HISMEDNOT"), QStringLiteral("HISTIPTUR"), QStringLiteral("HISTIPPER"), QStringLiteral("HISNUMCHA"),
        QStringLiteral("HISNUMETI"), QStringLiteral("HISTRAN"),   QStringLiteral("HISOBS1"),   QStringLiteral("HISOBS2"),
        QStringLiteral("HISVALOR"),  QStringLiteral("HISPERI"),   QStringLiteral("HISNUMSAL"), QStringLiteral("HISNUMBAN"),
        QStringLiteral("HISDATTUR"), QStringLiteral("HISORGTUR"), QStringLiteral("HISORGCHA"), QStringLiteral("HISCOBMAT"),
        QStringLiteral("HISTIPMAT")};
    return colunas;
}

// The series that follows each series of the unit's class table.
struct OrdemDasSeries {
    QHash<QString, int> sequencia;   // series -> CLANUMSEQ
    QHash<int, QString> serieNaVez;  // CLANUMSEQ -> first series (in code order) with it

    // Looks for exactly the next number, so a gap ends the path: with places 1, 2 and 4, the
    // series at 2 has no successor. Two series sharing place 3 both lead to the one kept for place
    // 4. An unknown series also gives an empty text.
    QString proxima(const QString& serie) const
    {
        const auto atual = sequencia.constFind(serie.trimmed());
        if (atual == sequencia.constEnd())
            return {};
        return serieNaVez.value(atual.value() + 1);
    }
};

bool leSeries(const QString& unidade, OrdemDasSeries* ordem, QString* erro)
{
    const db::Resultado series =
        db::executa(QStringLiteral("SELECT CLACODSER, CLANUMSEQ FROM XOVDCLA WHERE CLANUMUNI = ? ORDER BY CLACODSER"), {unidade}, erro);
    if (!series)
        return false;
    for (const QSqlRecord& q : series.linhas) {
        if (q.value(1).isNull())
            continue;  // a series without a place in the order leads nowhere
        const QString serie = q.value(0).toString().trimmed();
        const int sequencia = q.value(1).toInt();
        ordem->sequencia.insert(serie, sequencia);
        // The rows come in code order, so keeping the first entry makes the lowest code win when
        // several series share a place.
        if (!ordem->serieNaVez.contains(sequencia))
            ordem->serieNaVez.insert(sequencia, serie);
    }
    return true;
}

}  // namespace

QString proximoAnoLetivo(const QString& ano)
{
    bool numero = false;
    const int valor = ano.trimmed().toInt(&numero);
    // The limits keep both years at four digits: "9998" gives "9999", while "9999" and "999" give
    // an empty text.
    if (!numero || valor < 1000 || valor > 9998)
        return {};
    return QString::number(valor + 1);
}

namespace {

// Reports only through resultado. A return before the last line leaves concluida false, which is
// how TransfereAlunos recognises a failed run.
void transfere(const QString& unidade, const QString& anoAtual, const std::function<void(const QString&)>& aoTratar,
               ResultadoDaMatriculaAutomatica& resultado)
{
    const QString proximoAno = proximoAnoLetivo(anoAtual);
    if (proximoAno.isEmpty()) {
        resultado.erro = QStringLiteral("Ano Letivo Inválido.");
        return;
    }
    db::UnidadeDeTrabalho trabalho;
    if (!trabalho.iniciada()) {
        resultado.erro = trabalho.erro();
        return;
    }
    OrdemDasSeries ordem;
    if (!leSeries(unidade, &ordem, &resultado.erro))
        return;

    // The separator carries the alias, and the query text puts "H." before the first name, giving
    // "H.HISNUMUNI, H.HISNUMMAT" and so on.
    const QString copiadas = colunasCopiadas().join(QStringLiteral(", H."));
    const db::Resultado alunos =
        db::executa(QStringLiteral("SELECT A.ALUNOMALU, ") + db::tipoDaMatricula(QStringLiteral("H"), QStringLiteral("A"))
                        + QStringLiteral(" AS TIPODOANO, H.HISNUMSER, H.") + copiadas
                        + QStringLiteral(" FROM XOVDALU A JOIN XOVDHIS H ON ")
                        + db::matriculaDoAluno(QStringLiteral("A"), QStringLiteral("H"))
                        + QStringLiteral(" WHERE H.HISNUMUNI = ? AND H.HISANOLET = ? ORDER BY A.ALUNUMMAT"),
                    {unidade, anoAtual.trimmed()});
    if (!alunos) {
        resultado.erro = alunos.mensagem();
        return;
    }

    // Prepared once and run for each student. The two 'S' values are literals without a marker, so
    // the 23 markers are year, series and the 21 copied columns.
    db::ConsultaPreparada grava(db::ibdb());
    grava.prepare(QStringLiteral("INSERT INTO XOVDHIS (HISANOLET, HISNUMSER, HIS_CARNE, HIS_ARQ_REM, ")
                  + colunasCopiadas().join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?, ?, 'S', 'S'")
                  + QStringLiteral(", ?").repeated(colunasCopiadas().size()) + QStringLiteral(")"));

    for (const QSqlRecord& aluno : alunos.linhas) {
        // The callback defaults to an empty std::function, and calling an empty one throws.
        if (aoTratar)
            aoTratar(aluno.value(QStringLiteral("ALUNOMALU")).toString());
        // The type of his enrolment of the year being closed, not his
        // latest year's.
        const QString situacao = aluno.value(QStringLiteral("TIPODOANO")).toString().trimmed();
        // The tests run in a fixed order and each ends in continue, so a student lands in one
        // counter only: one who left from the last series counts in saidos, not in
        // semProximaSerie.
        if (situacao == QLatin1String("T") || situacao == QLatin1String("A")) {
            ++resultado.saidos;
            continue;
        }
        const QString proximaSerie = ordem.proxima(aluno.value(QStringLiteral("HISNUMSER")).toString());
        if (proximaSerie.isEmpty()) {
            ++resultado.semProximaSerie;
            continue;
        }
        // Asked before the insert, so running the transfer again for the same year skips the
        // students already enrolled instead of adding a second record.
        const db::Resultado existe = db::executa(QStringLiteral("SELECT COUNT(*) FROM XOVDHIS WHERE HISNUMUNI = ? AND "
                                                                "HISANOLET = ? AND HISNUMMAT = ?"),
                                                 {aluno.value(QStringLiteral("HISNUMUNI")), proximoAno,
                                                  aluno.value(QStringLiteral("HISNUMMAT"))});
        if (!existe) {
            resultado.erro = existe.mensagem();
            return;
        }
        if (existe.valor().toInt() > 0) {
            ++resultado.jaMatriculados;
            continue;
        }
        grava.bindValue(0, proximoAno);
        grava.bindValue(1, proximaSerie);
        // Positions 0 and 1 hold year and series, so copied column i goes to marker 2 + i.
        for (int i = 0; i < colunasCopiadas().size(); ++i)
            grava.bindValue(2 + i, aluno.value(colunasCopiadas().at(i)));
        if (!grava.exec()) {
            resultado.erro = QStringLiteral("Matrícula de %1 (RGM %2) em %3:\n")
                                 .arg(aluno.value(QStringLiteral("ALUNOMALU")).toString().trimmed(),
                                      aluno.value(QStringLiteral("HISNUMMAT")).toString().trimmed(), proximoAno)
                             + db::mensagemDaFalha(grava.lastError());
            return;
        }
        ++resultado.gravadas;
    }
    if (!trabalho.commit()) {
        resultado.erro = trabalho.erro();
        return;
    }
    // Set only once the commit has succeeded; the counters mean nothing before that.
    resultado.concluida = true;
}

}  // namespace

ResultadoDaMatriculaAutomatica TransfereAlunos(const QString& unidade, const QString& anoAtual,
                                               const std::function<void(const QString&)>& aoTratar)
{
    ResultadoDaMatriculaAutomatica resultado;
    transfere(unidade, anoAtual, aoTratar, resultado);
    if (!resultado.concluida) {
        // The message is saved first because the reset clears it too. If the 41st insert is
        // refused, gravadas goes from 40 back to 0.
        const QString erro = resultado.erro;
        resultado = {};
        resultado.erro = erro;
    }
    return resultado;
}
