#include "Impressos.h"
#include "ListasDoMomento.h"
#include "Semeadas.h"

#include "bank/TitulosDaRemessa.h"
#include "billing/NotasFiscais.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "platform/report/Relatorio.h"
#include "events/PagamentosDeMatriculas.h"
#include "events/RelacaoDeEventos.h"
#include "reports/delinquency/Inadimplencia.h"
#include "reports/delinquency/OutrasListas.h"
#include "reports/delinquency/PagamentosPorSerie.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>
#include <functional>
#include <gtest/gtest.h>

// The lists of titles, payments and debts of a unit, each run as its
// window runs it, after every month of a seeded school's history
// (HistoriaSemeada.h): after each month's moves and runs, the year turn,
// the deletion of a record and a child leaving. Each holds the rows of its
// unit and period in the titles table, each once, whatever became of the
// child's enrolment: the expected rows are worked out here from the titles
// table and where the history says each child studied, never by the
// program's own queries.
namespace {

using namespace escolas;

using Mapas = QList<QVariantMap>;

QString texto(const QVariantMap& l, const char* coluna) { return l.value(QString::fromLatin1(coluna)).toString().trimmed(); }
QDate data(const QVariantMap& l, const char* coluna) { return l.value(QString::fromLatin1(coluna)).toDate(); }

bool emAberto(const QVariantMap& t, const QDate& corte)
{
    const QDate pago = data(t, "CARDATPAG");
    return !pago.isValid() || pago < corte;
}

// Whether a title of the titles table belongs to a list: it must print once,
// it must not print, or either (a list that leaves out the transferred, for
// a month the history cannot tell he studied in the title's unit).
enum class Pertence { Sim, Nao, Tanto };

// A list that leaves out the transferred leaves out the months his
// enrolment there no longer billed: a title of a month the history says he
// studied in the title's unit under its RGM always prints, but for the
// month he left in; one of another month may or may not.
Pertence mesEstudadoNaUnidade(const QVariantMap& t, const Momento& m)
{
    const QString unidade = texto(t, "CARNUMUNI"), rgm = texto(t, "CARNUMMAT"), ano = texto(t, "CARANOLET");
    const QDate vence = data(t, "CARDATVEN");
    // The month he left in is the receiving unit's by the rule, though the
    // unit he left may have billed it before he went: either way.
    const RegistroNoMomento* r = m.registro(unidade, ano, rgm);
    const QDate saiu = r ? r->transferencia : QDate();
    if (saiu.isValid() && vence.isValid() && saiu.year() == vence.year() && saiu.month() == vence.month())
        return Pertence::Tanto;
    return m.estudou(unidade, ano, rgm, vence) ? Pertence::Sim : Pertence::Tanto;
}

// A list as its window runs it in a unit and school year at a moment: its
// rows, or why it failed.
struct ListaDaHistoria {
    const char* nome;
    bool doAno;  // it lists one school year (else every year of the unit)
    std::function<std::optional<Mapas>(const QString& unidade, const QString& ano, const Momento& m, QString* erro)> roda;
    std::function<Pertence(const QVariantMap& titulo, const Momento& m)> pertence;
};

template <class L>
std::optional<Mapas> emMapas(const L& lido, QString* erro)
{
    if (!lido) {
        *erro = lido.falha().texto;
        return std::nullopt;
    }
    Mapas linhas;
    for (const auto& l : *lido)
        linhas << QVariantMap(l);
    return linhas;
}

std::optional<Mapas> emMapas(const db::Resultado& r, QString* erro)
{
    if (!r) {
        *erro = r.mensagem();
        return std::nullopt;
    }
    Mapas linhas;
    for (const QSqlRecord& rec : r.linhas) {
        QVariantMap l;
        for (int i = 0; i < rec.count(); ++i)
            l.insert(rec.fieldName(i).toUpper(), rec.value(i));
        linhas << l;
    }
    return linhas;
}


const QList<ListaDaHistoria>& listas()
{
    using namespace inadimplencia;
    static const QList<ListaDaHistoria> lista{
        // The overdue lists of the school year (phones, addresses, by type,
        // with class history): open titles of the year due before today,
        // every kind but the refinanced debt.
        {"inadimplência do ano letivo", true,
         [](const QString& unidade, const QString& ano, const Momento& m, QString* erro) {
             return emMapas(buscaAtrasados(vencidosDoAno(m, unidade, ano)), erro);
         },
         [](const QVariantMap& t, const Momento& m) {
             return texto(t, "CARTIPPAG") != QLatin1String("D") && emAberto(t, QDate(1950, 1, 1)) && data(t, "CARDATVEN") < m.hoje
                        ? Pertence::Sim
                        : Pertence::Nao;
         }},
        // The overdue list with phones that leaves out the transferred,
        // every school year of the period.
        {"inadimplência - telefones, sem os transferidos", false,
         [](const QString& unidade, const QString&, const Momento& m, QString* erro) {
             FiltroDeAtrasados f;
             f.unidade = unidade;
             f.inicio = m.desdeSempre();
             f.fim = m.hoje;
             f.tiposExcluidos = {QStringLiteral("D")};
             f.corte = Corte::Antes1900;
             f.excluiTransferidos = true;
             return emMapas(buscaAtrasados(f), erro);
         },
         [](const QVariantMap& t, const Momento& m) {
             if (texto(t, "CARTIPPAG") == QLatin1String("D") || !emAberto(t, QDate(1900, 1, 1)) || data(t, "CARDATVEN") > m.hoje)
                 return Pertence::Nao;
             return mesEstudadoNaUnidade(t, m);
         }},
        // Payments of monthly fees by series, of the school year.
        {"pagamentos de mensalidades por série", true,
         [](const QString& unidade, const QString& ano, const Momento& m, QString* erro) {
             return emMapas(buscaPorSerie(porSerieDoAno(m, unidade, ano, false)), erro);
         },
         [](const QVariantMap& t, const Momento&) {
             return texto(t, "CARTIPPAG") == QLatin1String("P") && data(t, "CARDATPAG") > QDate(1950, 1, 1) ? Pertence::Sim
                                                                                                             : Pertence::Nao;
         }},
        // Delinquents of monthly fees by series, of the school year.
        {"inadimplentes de mensalidades por série", true,
         [](const QString& unidade, const QString& ano, const Momento& m, QString* erro) {
             return emMapas(buscaPorSerie(porSerieDoAno(m, unidade, ano, true)), erro);
         },
         [](const QVariantMap& t, const Momento& m) {
             return texto(t, "CARTIPPAG") == QLatin1String("P") && emAberto(t, QDate(1950, 1, 1)) && data(t, "CARDATVEN") < m.hoje
                        ? Pertence::Sim
                        : Pertence::Nao;
         }},
        // The event report's revenue forecast: every event title of the year.
        {"previsão de receita dos eventos", true,
         [](const QString& unidade, const QString& ano, const Momento&, QString* erro) {
             return emMapas(eventos::titulosDeEventos({unidade, ano, eventos::TipoDeRelacao::Previsao, {}, {}, 0}), erro);
         },
         [](const QVariantMap& t, const Momento&) { return texto(t, "CARTIPPAG") == QLatin1String("E") ? Pertence::Sim : Pertence::Nao; }},
        // The event report's payments of the period.
        {"pagamentos de eventos", true,
         [](const QString& unidade, const QString& ano, const Momento& m, QString* erro) {
             return emMapas(
                 eventos::titulosDeEventos({unidade, ano, eventos::TipoDeRelacao::Pagamentos, m.desdeSempre(), m.paraSempre(), 0}), erro);
         },
         [](const QVariantMap& t, const Momento&) {
             return texto(t, "CARTIPPAG") == QLatin1String("E") && data(t, "CARDATPAG") > QDate(1950, 1, 1) ? Pertence::Sim
                                                                                                             : Pertence::Nao;
         }},
        // The split-enrolment payments of the period, every school year.
        {"pagamentos de matrículas divididas", false,
         [](const QString& unidade, const QString&, const Momento& m, QString* erro) {
             eventos::FiltroDeMatriculas f;
             f.unidade = unidade;
             f.inicio = m.desdeSempre();
             f.fim = m.paraSempre();
             return emMapas(eventos::pagamentosDeMatriculas(f), erro);
         },
         [](const QVariantMap& t, const Momento&) {
             return texto(t, "CARTIPPAG") == QLatin1String("F") && data(t, "CARDATPAG").isValid() ? Pertence::Sim : Pertence::Nao;
         }},
        // The delinquents of monthly fees by due-date range: the unpaid fees
        // of the year's enrolments and of the records deleted since (still
        // owed, under a blank series), but the months after a child left.
        {"inadimplentes por faixa de vencimento", true,
         [](const QString& unidade, const QString& ano, const Momento& m, QString* erro) -> std::optional<Mapas> {
             const auto faixa = faixaDoAno(m, unidade, ano, erro);
             if (!faixa)
                 return std::nullopt;
             const auto relatorio = relatorioDaFaixa(faixa->titulos, faixa->alunos, {}, {});
             Mapas linhas;
             for (const auto& l : relatorio->linhas())
                 linhas << QVariantMap(l);
             return linhas;
         },
         [](const QVariantMap& t, const Momento& m) {
             if (texto(t, "CARTIPPAG") != QLatin1String("P") || !emAberto(t, QDate(1950, 1, 1)))
                 return Pertence::Nao;
             const RegistroNoMomento* r = m.registro(texto(t, "CARNUMUNI"), texto(t, "CARANOLET"), texto(t, "CARNUMMAT"));
             if (!r)
                 return Pertence::Sim;
             if (r->tipo == QLatin1String("T") || r->transferencia.isValid())
                 return mesEstudadoNaUnidade(t, m);
             return Pertence::Sim;
         }},
        // The titles a remittance run of a parcel selects (before it splits
        // them by bank): the record of the title's own year marked for the
        // file, not a transfer.
        {"títulos da remessa", true,
         [](const QString& unidade, const QString& ano, const Momento&, QString* erro) -> std::optional<Mapas> {
             Mapas linhas;
             for (int parcela = 1; parcela <= 13; ++parcela) {
                 bank::FiltroDeTitulos f;
                 f.ano = ano;
                 f.tipo = QStringLiteral("P");
                 f.parcela = QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0'));
                 f.unidade = unidade;
                 bool ok = false;
                 for (const QSqlRecord& rec : bank::leTitulosDaRemessa(f, &ok, erro)) {
                     QVariantMap l;
                     for (int i = 0; i < rec.count(); ++i)
                         l.insert(rec.fieldName(i).toUpper(), rec.value(i));
                     linhas << l;
                 }
                 if (!ok)
                     return std::nullopt;
             }
             return linhas;
         },
         [](const QVariantMap& t, const Momento& m) {
             const RegistroNoMomento* r = m.registro(texto(t, "CARNUMUNI"), texto(t, "CARANOLET"), texto(t, "CARNUMMAT"));
             return texto(t, "CARTIPPAG") == QLatin1String("P") && r && r->remessa && r->tipo != QLatin1String("T") ? Pertence::Sim
                                                                                                                   : Pertence::Nao;
         }},
    };
    return lista;
}

// A row's title by the columns it prints of its key, the same for the
// titles table's row: RGM, year, type, parcel, event and due date.
QString chave(const QVariantMap& l, const QVariantMap& colunas)
{
    QStringList partes;
    for (const char* c : {"CARNUMUNI", "CARNUMMAT", "CARANOLET", "CARTIPPAG", "CARNUMPAR", "CARCODEVE", "CARDATVEN"})
        if (colunas.contains(QString::fromLatin1(c))) {
            const QVariant v = l.value(QString::fromLatin1(c));
            partes << (v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : v.toString().trimmed());
        }
    return partes.join(QLatin1Char('/'));
}

// Each list in each unit and year of the moment against the titles table.
QStringList confereAsListas(const Momento& m)
{
    QStringList achados;
    QString erro;
    // The titles of each unit, and of each unit and school year.
    QHash<QString, QList<const QVariantMap*>> daUnidade;
    for (const QVariantMap& t : m.titulos) {
        daUnidade[texto(t, "CARNUMUNI")] << &t;
        daUnidade[texto(t, "CARNUMUNI") + QLatin1Char('/') + texto(t, "CARANOLET")] << &t;
    }
    for (const ListaDaHistoria& lista : listas()) {
        for (const QString& unidade : m.h.escola.unidades) {
            for (const QString& ano : lista.doAno ? m.h.anos : QStringList{QString()}) {
                const QString onde = QStringLiteral("%1 unidade %2%3")
                                         .arg(QString::fromUtf8(lista.nome), unidade,
                                              ano.isEmpty() ? QString() : QStringLiteral(", ano letivo ") + ano);
                const std::optional<Mapas> lidas = lista.roda(unidade, ano, m, &erro);
                if (!lidas) {
                    achados << onde + QStringLiteral(": a busca falhou: ") + erro;
                    continue;
                }
                QMap<QString, int> impressas;
                for (const QVariantMap& l : *lidas) {
                    ++impressas[chave(l, l)];
                    const QString doAno = texto(l, "HISANOLET");
                    if (!doAno.isEmpty() && l.contains(QStringLiteral("CARANOLET")) && doAno != texto(l, "CARANOLET"))
                        achados << onde + QStringLiteral(": o título %1 com a matrícula de %2").arg(chave(l, l), doAno);
                }
                const QVariantMap colunas = lidas->isEmpty() ? QVariantMap{{QStringLiteral("CARNUMMAT"), {}},
                                                                           {QStringLiteral("CARANOLET"), {}},
                                                                           {QStringLiteral("CARTIPPAG"), {}},
                                                                           {QStringLiteral("CARNUMPAR"), {}},
                                                                           {QStringLiteral("CARCODEVE"), {}},
                                                                           {QStringLiteral("CARDATVEN"), {}}}
                                                             : lidas->first();
                QMap<QString, int> devidas, possiveis;
                QMap<QString, QString> registroDe;  // the title's year record, as the history left it
                for (const QVariantMap* t : daUnidade.value(ano.isEmpty() ? unidade : unidade + QLatin1Char('/') + ano)) {
                    const Pertence p = lista.pertence(*t, m);
                    const QString k = chave(*t, colunas);
                    if (p == Pertence::Sim) {
                        ++devidas[k];
                        const RegistroNoMomento* r = m.registro(unidade, texto(*t, "CARANOLET"), texto(*t, "CARNUMMAT"));
                        registroDe[k] = r ? QStringLiteral("registro \"%1\"%2").arg(r->tipo, r->transferencia.isValid()
                                                                                             ? QStringLiteral(" de ") + r->transferencia.toString(QStringLiteral("dd/MM/yyyy"))
                                                                                             : QString())
                                          : QStringLiteral("sem registro do ano");
                    }
                    if (p != Pertence::Nao)
                        ++possiveis[k];
                }
                for (auto i = devidas.cbegin(); i != devidas.cend(); ++i)
                    if (impressas.value(i.key()) < i.value())
                        achados << onde + QStringLiteral(": o título %1 (%4) impresso %2 vez(es), deve %3")
                                              .arg(i.key())
                                              .arg(impressas.value(i.key()))
                                              .arg(i.value())
                                              .arg(registroDe.value(i.key()));
                for (auto i = impressas.cbegin(); i != impressas.cend(); ++i)
                    if (i.value() > possiveis.value(i.key()))
                        achados << onde + QStringLiteral(": o título %1 impresso %2 vez(es), da lista %3")
                                              .arg(i.key())
                                              .arg(i.value())
                                              .arg(possiveis.value(i.key()));
            }
        }
    }
    return achados;
}

// The service invoices of the month lived, issued at its end ("Gerar NF" of
// the month) in each unit for each school year, then read against the
// titles table as it stands. An invoice is one student's calendar month:
// each student with a title of the unit and school year due in that month
// of a calendar year (any type, paid or not) has one invoice of it; an
// invoice made now carries the amount and type of his earliest title of
// that calendar month; none is made for anyone else. An invoice made at an
// earlier moment is never rewritten: it counts, its amount was checked then.
QStringList notasDoMes(const Momento& m)
{
    QStringList achados;
    const QString mm = QStringLiteral("%1").arg(m.mes, 2, 10, QLatin1Char('0'));
    // "unit/year" -> "RGM/calendar year" -> the earliest due date and the
    // "cents type" of the titles due on it.
    struct Primeiros {
        QDate vencimento;
        QStringList aceitos;
    };
    QMap<QString, QMap<QString, Primeiros>> devidas;
    QSet<QString> unidades(m.h.escola.unidades.cbegin(), m.h.escola.unidades.cend());
    QSet<QString> anos(m.h.anos.cbegin(), m.h.anos.cend());
    for (const QVariantMap& t : m.titulos) {
        unidades.insert(texto(t, "CARNUMUNI"));
        anos.insert(texto(t, "CARANOLET"));
        const QDate vence = data(t, "CARDATVEN");
        if (!vence.isValid() || vence.month() != m.mes)
            continue;
        Primeiros& p = devidas[texto(t, "CARNUMUNI") + QLatin1Char('/') + texto(t, "CARANOLET")]
                                [texto(t, "CARNUMMAT") + QLatin1Char('/') + QString::number(vence.year())];
        const QString como = QStringLiteral("%1 %2").arg(qRound64(t.value(QStringLiteral("CARVALCAR")).toDouble() * 100)).arg(texto(t, "CARTIPPAG"));
        if (!p.vencimento.isValid() || vence < p.vencimento)
            p = Primeiros{vence, {como}};
        else if (vence == p.vencimento)
            p.aceitos << como;
    }
    // "RGM/calendar year" -> "cents type" of each invoice of the unit, year and month.
    const auto notas = [&](const QString& unidade, const QString& ano, QMap<QString, QStringList>* lidas) {
        QSqlQuery q(db::ibdb());
        q.prepare(QStringLiteral("SELECT NF_NUMMAT, NF_ANO_MES, NF_VALOR, NF_TIP_PAG FROM DADOS_NF "
                                 "WHERE NF_NUMUNI = ? AND NF_ANO = ? AND NF_MES = ?"));
        q.addBindValue(unidade);
        q.addBindValue(ano);
        q.addBindValue(mm);
        if (!q.exec())
            return q.lastError().text();
        while (q.next())
            (*lidas)[q.value(0).toString().trimmed() + QLatin1Char('/') + q.value(1).toString().trimmed()]
                << QStringLiteral("%1 %2").arg(qRound64(q.value(2).toDouble() * 100)).arg(q.value(3).toString().trimmed());
        return QString();
    };
    for (const QString& unidade : unidades)
        for (const QString& ano : anos) {
            const QString onde = QStringLiteral("notas fiscais do mês %1 da unidade %2, ano letivo %3").arg(mm, unidade, ano);
            QMap<QString, QStringList> antes, depois;
            QString erro = notas(unidade, ano, &antes);
            const ResultadoNF r = erro.isEmpty() ? GeraDadosNF(unidade, ano, mm, {}, m.hoje) : ResultadoNF{};
            if (erro.isEmpty() && !r.erro.isEmpty())
                erro = r.erro;
            if (erro.isEmpty())
                erro = notas(unidade, ano, &depois);
            if (!erro.isEmpty()) {
                achados << onde + QStringLiteral(": ") + erro;
                continue;
            }
            const QMap<QString, Primeiros> doAno = devidas.value(unidade + QLatin1Char('/') + ano);
            for (auto i = doAno.cbegin(); i != doAno.cend(); ++i)
                if (depois.value(i.key()).size() != 1)
                    achados << onde + QStringLiteral(": %1 nota(s) de RGM/ano do mês %2, que tem título(s) com vencimento em %3")
                                          .arg(depois.value(i.key()).size())
                                          .arg(i.key(), i->vencimento.toString(QStringLiteral("dd/MM/yyyy")));
            for (auto i = depois.cbegin(); i != depois.cend(); ++i) {
                if (antes.contains(i.key()))
                    continue;
                const auto d = doAno.constFind(i.key());
                if (d == doAno.cend())
                    achados << onde + QStringLiteral(": nota de RGM/ano do mês %1 (%2), sem título no mês").arg(i.key(), i->join(QStringLiteral(", ")));
                else if (!d->aceitos.contains(i->first()))
                    achados << onde + QStringLiteral(": nota de RGM/ano do mês %1 com \"%2\", o primeiro título do mês (%3) tem \"%4\"")
                                          .arg(i.key(), i->first(), d->vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                                               d->aceitos.join(QStringLiteral("\" ou \"")));
            }
        }
    return achados;
}

// The dot-matrix list of delinquents by due-date range of each unit and
// school year whose record the history deleted ("Excluir  Histórico"), the
// record not saved again: his debts stay listed, each open monthly fee of
// that year a "Matric não localizado" line with his RGM (the titles of his
// other years without a record there print so too: at least as many).
QStringList dividasDeRegistrosExcluidos(const Momento& m)
{
    using namespace inadimplencia;
    QStringList achados;
    for (const ExclusaoDeHistorico& x : m.h.exclusoes) {
        if (m.registro(x.unidade, x.ano, x.rgm))
            continue;
        int abertos = 0;
        for (const QVariantMap& t : m.titulos)
            abertos += texto(t, "CARNUMUNI") == x.unidade && texto(t, "CARANOLET") == x.ano && texto(t, "CARNUMMAT") == x.rgm
                       && texto(t, "CARTIPPAG") == QLatin1String("P") && emAberto(t, QDate(1950, 1, 1));
        if (abertos == 0)
            continue;
        const QString onde = QStringLiteral("inadimplentes por faixa de vencimento (matricial) da unidade %1, ano letivo %2")
                                 .arg(x.unidade, x.ano);
        QString erro;
        const auto faixa = faixaDoAno(m, x.unidade, x.ano, &erro);
        if (!faixa) {
            achados << onde + QStringLiteral(": não foi lida: ") + erro;
            continue;
        }
        matricial::Trabalho t(matricial::formato66x80());
        imprimeFaixa(t, {x.ano, QStringLiteral("ESCOLA"), m.hoje, {}}, faixa->titulos, faixa->alunos);
        int listados = 0;
        // The page holds plain letters, as the printer takes them.
        for (const QString& l : linhasDe(t))
            listados += l.contains(QStringLiteral("Matric nao localizado")) && l.section(QLatin1Char(':'), -1).trimmed() == x.rgm;
        if (listados < abertos)
            achados << onde + QStringLiteral(": o RGM %1, registro excluído, tem %2 mensalidade(s) em aberto; listadas %3")
                                  .arg(x.rgm)
                                  .arg(abertos)
                                  .arg(listados);
    }
    return achados;
}

class OutrasListasDaHistoria : public ::testing::TestWithParam<quint64> {};

// After each month of the history, every list of titles, payments and debts
// of each unit and school year holds the titles of its unit and year that
// its rule takes, each once, and the month's service invoices, issued then,
// name every student with a title of the unit and year due in that month of
// each calendar year, once for each calendar year.
TEST_P(OutrasListasDaHistoria, CadaListaTemOsTitulosDaUnidadeEmCadaMes)
{
    // It lives a history of its own: issuing the invoices writes them, which
    // the looks at the shared history must not see. A history that fails
    // shows its first findings: the looks stop past 40.
    const OlhaOsMomentos olhar([](const Momento& m) {
        return m.fimDoMes && m.h.achadosNosMomentos.size() <= 40 ? confereAsListas(m) + notasDoMes(m) : QStringList();
    });
    confereAHistoria(GetParam(), [](const Historia& h, const QString&) { return h.achadosNosMomentos; });
}

// The dot-matrix list by due-date range names the titles whose record of
// the year was deleted ("Matric não localizado"), never drops them.
const OlharDaHistoria olharDasDividas("OutrasListasDaHistoria.AsDividasDeUmRegistroExcluidoFicamNaListaPorFaixa",
                                      [](const Momento& m) {
                                          return m.fimDoMes && m.h.achadosNosMomentos.size() <= 40 ? dividasDeRegistrosExcluidos(m)
                                                                                                   : QStringList();
                                      });

TEST_P(OutrasListasDaHistoria, AsDividasDeUmRegistroExcluidoFicamNaListaPorFaixa)
{
    confereAHistoria(GetParam(), [](const Historia& h, const QString&) { return h.achadosNosMomentos; });
}

INSTANTIATE_TEST_SUITE_P(Sementes, OutrasListasDaHistoria, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
