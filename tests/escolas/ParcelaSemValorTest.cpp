#include "Cobranca.h"
#include "Semeadas.h"

#include "db/Banco.h"

#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

// A parcel whose fee after the discount comes to no cent: every generator
// leaves it out and names it in what it tells the clerk; one that comes to
// a cent, even half a cent rounded up, is billed that cent.
namespace {

using namespace escolas;

struct Caso {
    const char* serie;     // 1S at 110,00, 2S at 0,01
    const char* desconto;  // as typed in "% Desconto"
    qint64 centavos;       // what the parcel bills; 0: no title
};

const Caso kCasos[] = {
    {"1S", "99,9999", 0},  // 0,00011
    {"2S", "50", 1},       // 0,005: half a cent, rounded up
    {"2S", "50,0001", 0},  // 0,00499999
    {"1S", "99,99", 1},    // 0,011
};

// A unit of two series and, for each case, a family of one student with
// the discount (a "D" enrolment, which every generator that takes a
// discount bills).
Forma formaDosCasos()
{
    Forma f;
    f.semente = 0;
    f.edicao = 3;
    f.ano = 2028;
    f.diaDasGeracoes = 10;
    f.unidades << QStringLiteral("COLÉGIO SANT'ANNA");
    f.series << QList<Serie>{{QStringLiteral("1S"), QStringLiteral("110,00"), 11000}, {QStringLiteral("2S"), QStringLiteral("0,01"), 1}};
    int parcela = 1;
    for (const Gerador& g : geradores()) {
        f.parcelas.insert(QLatin1String(g.nome), parcela);
        parcela += parcela == 4 ? 3 : 1;  // May and June are the events' and plans'
    }
    int n = 0;
    for (const Caso& c : kCasos) {
        Filho filho;
        filho.serie = QLatin1String(c.serie);
        filho.turma = QStringLiteral("A");
        filho.tipo = QStringLiteral("D");
        filho.desconto = QString::fromUtf8(c.desconto);
        filho.nome = QStringLiteral("ALUNO %1 D'ÁVILA").arg(QChar(u'A' + n++));
        f.familias << Familia{{filho}, {}};
    }
    f.geraTitulos = f.baixas = f.refinancia = f.retorno = false;
    return f;
}

TEST(ParcelaSemValor, NenhumGeradorCobraAParcelaQueNaoChegaAUmCentavoETodosACitam)
{
    const QStringList achados = verificaNaForma(formaDosCasos(), [](const Escola& e, const QString& pasta) {
        QList<Execucao> feitas;
        QStringList achados = rodaOsGeradores(e, pasta, &feitas);
        QSqlQuery q(db::ibdb());
        q.prepare(QStringLiteral("SELECT CAST(ROUND(CARVALCAR * 100, 0) AS BIGINT) FROM XOVDCAR WHERE CARANOLET = ? "
                                 "AND CARNUMMAT = ? AND CARNUMPAR = ? AND CARTIPPAG = 'P'"));
        for (const Execucao& x : std::as_const(feitas)) {
            // Quelm bills the whole fee; the normal-enrolment run takes no "D".
            if (x.gerador == QLatin1String("Quelm") || x.gerador == QLatin1String("LoteNormal"))
                continue;
            for (int i = 0; i < e.alunos.size(); ++i) {
                const Aluno& a = e.alunos.at(i);
                const Caso& c = kCasos[i];
                const QString qual = QStringLiteral("%1, %2 com desconto de %3").arg(x.gerador, a.serie, a.desconto);
                q.addBindValue(e.ano);
                q.addBindValue(a.rgm);
                q.addBindValue(x.parcela);
                QList<qint64> valores;
                if (!q.exec())
                    achados << qual + QStringLiteral(": não lido");
                while (q.next())
                    valores << q.value(0).toLongLong();
                if (c.centavos > 0 && valores != QList<qint64>{c.centavos})
                    achados << qual + QStringLiteral(": %1 título(s), esperado um de %2 centavo(s)").arg(valores.size()).arg(c.centavos);
                if (c.centavos == 0 && !valores.isEmpty())
                    achados << qual + QStringLiteral(": título de %1 centavo(s), esperado nenhum").arg(valores.value(0));
                if (c.centavos == 0 && !x.rodada.mensagem.contains(a.rgm))
                    achados << qual + QStringLiteral(": o RGM %1 não foi citado em \"%2\"").arg(a.rgm, x.rodada.mensagem);
            }
        }
        return achados;
    });
    EXPECT_TRUE(achados.isEmpty()) << achados.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
