#include "support/LivroDasFamilias.h"

#include "support/EscolaSemeada.h"
#include "support/LivroDaHistoria.h"

#include "db/Banco.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace escolas {

namespace {

// The class order of a series in the unit, as its register numbers it
// (1 for the first series typed); 0 when the school typed no such series.
int ordemDaSerie(const Escola& e, const QString& unidade, const QString& serie)
{
    const QList<Serie> series = e.forma.series.value(e.unidades.indexOf(unidade));
    for (qsizetype i = 0; i < series.size(); ++i)
        if (series.at(i).codigo == serie)
            return int(i) + 1;
    return 0;
}

struct Parte {
    QString rgm;
    TituloDoLivro fee;  // what he adds: his fee of the month, its due date
};

// One way the run may have billed a family: the title under the first
// child's RGM, the sum of the children's cents (each child's fee halfway
// between two cents may add one more), the others.
struct Escolha {
    QString rgm;
    qint64 centavos = 0;
    int empates = 0;
    QDate vencimento;
    QStringList filhos;
    bool cobra() const { return centavos > 0 || empates > 0; }
};

QString reais(qint64 centavos)
{
    return QStringLiteral("%1,%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

// Whether another unit's title of the ledger bills the RGM's parcel (his
// own, or his family's there).
bool cobradoEmOutraUnidade(const Livro& livro, const Escola& e, const QString& unidade, const QString& rgm, const QString& parcela)
{
    for (const QString& outra : e.unidades)
        if (outra != unidade
            && (livro.titulo(chaveDoTitulo(outra, e.ano, rgm, QStringLiteral("P"), parcela))
                || livro.naFamilia(outra, e.ano, rgm, QStringLiteral("P"), parcela)))
            return true;
    return false;
}

}  // namespace

void registraAFamilia(Livro& livro, const Escola& e, const QString& unidade, int parcela, const QSet<QString>& existiam,
                      const QString& causa)
{
    const QString p = QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0'));
    const RegraDoGerador* regra = regraDoGerador(QStringLiteral("PorFamilia"));
    // What the run wrote: the titles of the parcel that were not there before.
    QString erro;
    std::optional<QMap<QString, GravadoNaTabela>> lidos = gravadosNaParcela(unidade, e.ano, p, QStringLiteral("P"), existiam, &erro);
    if (!lidos) {
        livro.achados << causa + QStringLiteral(": os títulos não foram lidos: ") + erro;
        return;
    }
    QMap<QString, GravadoNaTabela>& gravados = *lidos;
    gravados.removeIf([](const auto& g) { return g.key().section(QLatin1Char('/'), 5) != QLatin1String("0"); });  // a family title has no event
    QSqlQuery q(db::ibdb());
    // The children each title the run wrote names besides its own RGM.
    QMap<QString, QStringList> nomeados;
    q.prepare(QStringLiteral("SELECT CARNUMMAT, ALUNUMMAT FROM MORVALINE_TITULO_DA_FAMILIA WHERE CARNUMUNI = ? AND CARANOLET = ? "
                             "AND CARTIPPAG = 'P' AND CARNUMPAR = ?"));
    for (const QVariant& v : QVariantList{unidade, e.ano, p})
        q.addBindValue(v);
    if (!q.exec()) {
        livro.achados << causa + QStringLiteral(": os filhos dos títulos das famílias não foram lidos: ") + q.lastError().text();
        return;
    }
    while (q.next())
        nomeados[q.value(0).toString().trimmed()] << q.value(1).toString().trimmed();

    // The unit's records in the order the run reads them, by family; twins
    // of one class typed with one roll-call number in the order of their
    // RGMs, whichever record the school typed first.
    QList<MatriculaDoLivro> matriculas = livro.matriculasDoAno(unidade, e.ano);
    std::sort(matriculas.begin(), matriculas.end(), [&](const MatriculaDoLivro& a, const MatriculaDoLivro& b) {
        const int sa = ordemDaSerie(e, unidade, a.serie), sb = ordemDaSerie(e, unidade, b.serie);
        if (a.familia != b.familia)
            return a.familia < b.familia;
        if (sa != sb)
            return sa > sb;
        if (a.turma != b.turma)
            return a.turma < b.turma;
        if (a.chamada != b.chamada)
            return a.chamada < b.chamada;
        return a.rgm < b.rgm;
    });
    QList<QList<Parte>> familias;
    QList<QList<bool>> incertas;
    QString familia;
    for (const MatriculaDoLivro& m : std::as_const(matriculas)) {
        if (familias.isEmpty() || m.familia != familia) {
            familias << QList<Parte>();
            incertas << QList<bool>();
            familia = m.familia;
        }
        // He holds the parcel's title here (billed "Anual" when he came),
        // or another unit's title bills his month: the family's does not.
        if (existiam.contains(chaveDoTitulo(unidade, e.ano, m.rgm, QStringLiteral("P"), p))
            || livro.naFamilia(unidade, e.ano, m.rgm, QStringLiteral("P"), p) || cobradoEmOutraUnidade(livro, e, unidade, m.rgm, p))
            continue;
        if (const auto t = mensalidadeDaMatricula(livro, e, *regra, m, parcela, e.forma.diaDasGeracoes)) {
            familias.last() << Parte{m.rgm, *t};
            incertas.last() << t->talvez;
        }
    }

    for (qsizetype f = 0; f < familias.size(); ++f) {
        const QList<Parte>& filhos = familias.at(f);
        QList<qsizetype> duvidas;
        for (qsizetype i = 0; i < filhos.size(); ++i)
            if (incertas.at(f).at(i))
                duvidas << i;
        // Each way the program may decide the children in doubt (at most
        // sixteen: a family with more in doubt is told whichever it wrote).
        QList<Escolha> escolhas;
        const int formas = 1 << std::min<qsizetype>(duvidas.size(), 4);
        for (int forma = 0; forma < formas; ++forma) {
            Escolha x;
            for (qsizetype i = 0; i < filhos.size(); ++i) {
                const qsizetype d = duvidas.indexOf(i);
                if (d >= 0 && (d >= 4 || !(forma & (1 << d))))
                    continue;
                const TituloDoLivro& t = filhos.at(i).fee;
                if (x.rgm.isEmpty()) {
                    x.rgm = filhos.at(i).rgm;
                    x.vencimento = t.vencimento;
                } else {
                    x.filhos << filhos.at(i).rgm;
                }
                x.centavos += t.centavos;
                x.empates += t.empate ? 1 : 0;
            }
            escolhas << x;
        }
        const Escolha* feita = nullptr;
        qint64 escrito = 0;  // what the title written bills, in 1/10,000 of a real
        const Escolha* esperada = nullptr;  // the one told when none was written: every child in doubt billed
        // Ways that bill the same (a child in doubt billed at nothing, seed
        // 447) differ only in the children the title names: the one it names
        // is the way the program took.
        const auto mesmosFilhos = [&](const Escolha& x) {
            QStringList nomes = nomeados.value(x.rgm), devidos = x.filhos;
            nomes.sort();
            devidos.sort();
            return nomes == devidos;
        };
        for (const Escolha& x : std::as_const(escolhas)) {
            if (!x.cobra())
                continue;
            esperada = &x;
            const auto g = gravados.constFind(chaveDoTitulo(unidade, e.ano, x.rgm, QStringLiteral("P"), p));
            if (g != gravados.cend() && g->unidades % 100 == 0 && g->unidades >= x.centavos * 100
                && g->unidades <= (x.centavos + x.empates) * 100 && g->vencimento == x.vencimento
                && (!feita || (!mesmosFilhos(*feita) && mesmosFilhos(x)))) {
                feita = &x;
                escrito = g->unidades;
            }
        }
        if (!feita) {
            // No way of billing it was written: one that bills nothing is
            // the run's to leave out; otherwise what it wrote, if anything.
            const bool semTitulo = std::any_of(escolhas.cbegin(), escolhas.cend(), [](const Escolha& x) { return !x.cobra(); });
            if (esperada && !semTitulo) {
                // Told against the way of billing it whose title is there, if any.
                for (const Escolha& x : std::as_const(escolhas))
                    if (x.cobra() && gravados.contains(chaveDoTitulo(unidade, e.ano, x.rgm, QStringLiteral("P"), p)))
                        esperada = &x;
                QStringList valores;
                for (const Escolha& x : std::as_const(escolhas))
                    if (x.cobra() && x.rgm == esperada->rgm && x.vencimento == esperada->vencimento && &x != esperada)
                        valores << reais(x.centavos);
                const QString chave = chaveDoTitulo(unidade, e.ano, esperada->rgm, QStringLiteral("P"), p);
                const auto g = gravados.constFind(chave);
                livro.achados << causa
                                     + (g == gravados.cend()
                                            ? QStringLiteral(": o título da família %1 de %2 (filhos %3) não foi gravado")
                                                  .arg(chave, reais(esperada->centavos), esperada->filhos.join(QLatin1Char(',')))
                                            : QStringLiteral(": o título da família %1 gravado em %2 com vencimento %3; o livro cobra %4 "
                                                             "com vencimento %5 (filhos %6)%7")
                                                  .arg(chave, QString::number(double(g->unidades) / 10000.0, 'f', 4),
                                                       g->vencimento.toString(QStringLiteral("dd/MM/yyyy")), reais(esperada->centavos),
                                                       esperada->vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                                                       esperada->filhos.join(QLatin1Char(',')),
                                                       valores.isEmpty() ? QString()
                                                                         : QStringLiteral(", ou, se o programa deixa de fora quem pode, %1")
                                                                               .arg(valores.join(QStringLiteral(" ou ")))));
                gravados.remove(chave);
            }
            continue;
        }
        TituloDoLivro t;
        t.unidade = unidade;
        t.ano = e.ano;
        t.rgm = feita->rgm;
        t.tipo = QStringLiteral("P");
        t.parcela = p;
        t.vencimento = feita->vencimento;
        t.centavos = feita->centavos;
        t.empate = feita->empates > 0;
        if (feita->empates > 1) {
            // Each child's fee halfway between two cents is one or the other,
            // so the family's sum may be several cents above; the run chose
            // within that range (checked above), and the title bills it from
            // now on.
            t.centavos = escrito / 100;
            t.empate = false;
        }
        t.causa = causa;
        t.filhos = feita->filhos;
        livro.cobra(t);
        gravados.remove(t.chave());
        QStringList nomes = nomeados.value(t.rgm), devidos = t.filhos;
        nomes.sort();
        devidos.sort();
        if (nomes != devidos)
            livro.achados << causa
                                 + QStringLiteral(": o título da família %1 nomeia os filhos %2; o livro cobra nele %3")
                                       .arg(t.chave(), nomes.join(QLatin1Char(',')), devidos.join(QLatin1Char(',')));
    }
    for (auto g = gravados.cbegin(); g != gravados.cend(); ++g)
        livro.achados << causa
                             + QStringLiteral(": gravou o título %1 em %2, que o livro não cobra")
                                   .arg(g.key(), QString::number(double(g->unidades) / 10000.0, 'f', 4));
}

}  // namespace escolas
