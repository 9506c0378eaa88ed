#include "Impressos.h"
#include "db/Consulta.h"
#include "Semeadas.h"

#include "db/Banco.h"
#include "reports/lists/Bolsa.h"
#include "reports/lists/Bolsistas.h"
#include "reports/lists/Descontos.h"
#include "reports/lists/Etiquetas.h"
#include "reports/lists/Irmaos.h"
#include "reports/lists/ListaDeClasse.h"
#include "reports/lists/NovosEResumo.h"
#include "reports/lists/Recibos.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

// The school's lists of students (class lists, new students, the enrolment
// summary, receipts, scholarship lists and form, siblings, responsibles,
// labels, discounts), each run as its window runs it in every unit and
// school year after every month of a seeded school's history
// (HistoriaSemeada.h): after the month's moves and runs, the deletion of a
// record, the year turn. Each holds the children of its unit and year, each
// once, with the series, class and type of his record of THAT year; the
// lists of titles hold the titles of the unit and year, each once. The
// expected rows are worked out here from the tables as the history left
// them and from where the history says each child studied, never from the
// program's own queries.
namespace {

using namespace escolas;
using listas::Linha;
using listas::Linhas;
using listas::texto;

// A year record (XOVDHIS) as the table holds it.
struct Registro {
    QString unidade, ano, rgm, serie, turma, tipo;
    QDate transferencia;
};

// A student of a unit (XOVDALU).
struct Aluno {
    QString familia, respeda;
    double desconto = 0;
    QString nome;
};

// A family row (XOVDRES): the father's, mother's and third payer's names.
struct Familia {
    QString unidade, pai, mae, terceiro;
};

// The tables as they stand at a moment.
struct Tabelas {
    QList<Registro> registros;
    QHash<QString, Aluno> alunos;                 // "unit/RGM"
    QMultiHash<QString, Familia> familias;        // the family code
    QHash<QString, QString> classes;              // "unit/series" -> CLADESSER
    QHash<QString, QVariant> ordens;              // "unit/series" -> CLANUMSEQ
    QHash<QString, std::pair<int, double>> planos;  // "unit/year/RGM" -> the first parcel's plan: parcel, discount
    QList<QVariantMap> titulos;
};

QString chaveDoAluno(const QString& unidade, const QString& rgm) { return unidade + QLatin1Char('/') + rgm; }

// The discount of a record's year, as the history's ledger has it: the
// one the child had when the school first changed it for a later year of
// his; a year not closed so, his discount now. -1 for a child the ledger
// does not know (no discount, none of 100 %).
double descontoDoAno(const Historia& h, const QString& unidade, const QString& ano, const QString& rgm)
{
    const std::optional<QString> desconto = h.escola.livro.descontoDoAno(unidade, ano, rgm);
    if (!desconto)
        return -1;
    return QString(*desconto).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

template <class F>
bool le(const QString& sql, QString* erro, F cada)
{
    QSqlQuery q(db::ibdb());
    if (!q.exec(sql)) {
        *erro = sql + QStringLiteral(": ") + q.lastError().text();
        return false;
    }
    while (q.next())
        cada(q);
    return true;
}

std::optional<Tabelas> leAsTabelas(QString* erro)
{
    Tabelas t;
    auto s = [](const QSqlQuery& q, int i) { return q.value(i).toString().trimmed(); };
    if (!le(QStringLiteral("SELECT HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPMAT, HISTRAN FROM XOVDHIS"), erro,
            [&](const QSqlQuery& q) {
                t.registros << Registro{s(q, 0), s(q, 1), s(q, 2), s(q, 3), s(q, 4), s(q, 5), q.value(6).toDate()};
            }))
        return std::nullopt;
    if (!le(QStringLiteral("SELECT ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALURESPEDA, ALUPERDES, ALUNOMALU FROM XOVDALU"), erro,
            [&](const QSqlQuery& q) {
                t.alunos.insert(chaveDoAluno(s(q, 0), s(q, 1)), Aluno{s(q, 2), s(q, 3), q.value(4).toDouble(), s(q, 5)});
            }))
        return std::nullopt;
    if (!le(QStringLiteral("SELECT RESNUMCOD, RESNUMUNI, RESNOMPAI, RESNOMMAE, RESNOMTER FROM XOVDRES"), erro,
            [&](const QSqlQuery& q) { t.familias.insert(s(q, 0), Familia{s(q, 1), s(q, 2), s(q, 3), s(q, 4)}); }))
        return std::nullopt;
    if (!le(QStringLiteral("SELECT CLANUMUNI, CLACODSER, CLADESSER, CLANUMSEQ FROM XOVDCLA"), erro,
            [&](const QSqlQuery& q) {
                t.classes.insert(chaveDoAluno(s(q, 0), s(q, 1)), s(q, 2));
                t.ordens.insert(chaveDoAluno(s(q, 0), s(q, 1)), q.value(3));
            }))
        return std::nullopt;
    if (!le(QStringLiteral("SELECT PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR, PLANPERDES FROM XOVDPLAN"), erro,
            [&](const QSqlQuery& q) {
                const QString k = s(q, 0) + QLatin1Char('/') + s(q, 1) + QLatin1Char('/') + s(q, 2);
                const int parcela = s(q, 3).toInt();
                if (!t.planos.contains(k) || parcela < t.planos.value(k).first)
                    t.planos.insert(k, {parcela, q.value(4).toDouble()});
            }))
        return std::nullopt;
    QSqlRecord colunas;
    if (!le(QStringLiteral("SELECT * FROM XOVDCAR"), erro, [&](const QSqlQuery& q) {
            QVariantMap l;
            if (colunas.isEmpty())
                colunas = db::colunasDe(q);
            for (int i = 0; i < colunas.count(); ++i)
                l.insert(colunas.fieldName(i).toUpper(), q.value(i));
            t.titulos << l;
        }))
        return std::nullopt;
    return t;
}

QString deMapa(const QVariantMap& l, const char* c) { return l.value(QString::fromLatin1(c)).toString().trimmed(); }

// What a list must print and printed: a key per row (a child or a title)
// with what it prints of him (series, class, type).
using Devidas = QMap<QString, QString>;
using Impressas = QList<std::pair<QString, QString>>;

// Each row due printed once, with what it must print; no other row.
void confere(QStringList& achados, const QString& onde, const Devidas& devidas, const Impressas& impressas)
{
    QMap<QString, int> vezes;
    for (const auto& [chave, como] : impressas) {
        ++vezes[chave];
        const auto d = devidas.constFind(chave);
        if (d == devidas.cend())
            achados << onde + QStringLiteral(": %1 (\"%2\") impresso, que a lista não tem").arg(chave, como);
        else if (como != *d)
            achados << onde + QStringLiteral(": %1 impresso com \"%2\", o registro do ano diz \"%3\"").arg(chave, como, *d);
    }
    for (auto d = devidas.cbegin(); d != devidas.cend(); ++d)
        if (vezes.value(d.key()) != 1)
            achados << onde + QStringLiteral(": %1 (\"%2\") impresso %3 vez(es), deve 1").arg(d.key(), *d).arg(vezes.value(d.key()));
}

QString comoORegistro(const Registro& r, bool comTipo = true)
{
    return r.serie + QLatin1Char(' ') + r.turma + (comTipo ? QLatin1Char(' ') + r.tipo : QString());
}
QString comoALinha(const Linha& l, bool comTipo = true)
{
    return texto(l, "HISNUMSER") + QLatin1Char(' ') + texto(l, "HISTIPTUR") + (comTipo ? QLatin1Char(' ') + texto(l, "HISTIPMAT") : QString());
}

template <class L>
bool lido(QStringList& achados, const QString& onde, const L& r)
{
    if (!r) {
        achados << onde + QStringLiteral(": a busca falhou: ") + r.falha().texto;
        return false;
    }
    return true;
}

// The records of a unit and year the list takes, by RGM.
template <class F>
Devidas devidasDos(const Tabelas& t, const QString& unidade, const QString& ano, F leva, bool comTipo = true)
{
    Devidas d;
    for (const Registro& r : t.registros)
        if (r.unidade == unidade && r.ano == ano && leva(r))
            d.insert(r.rgm, comoORegistro(r, comTipo));
    return d;
}

bool temClasse(const Tabelas& t, const Registro& r) { return t.classes.contains(chaveDoAluno(r.unidade, r.serie)); }
bool saiu(const Registro& r) { return r.tipo == QLatin1String("T") || r.tipo == QLatin1String("A"); }

// Labels print names, not RGMs: a label list holds, as a multiset, the
// names due.
void confereNomes(QStringList& achados, const QString& onde, QStringList devidos, QStringList impressos)
{
    std::sort(devidos.begin(), devidos.end());
    std::sort(impressos.begin(), impressos.end());
    if (devidos == impressos)
        return;
    QStringList faltam = devidos, sobram = impressos;
    for (const QString& n : impressos)
        faltam.removeOne(n);
    for (const QString& n : devidos)
        sobram.removeOne(n);
    achados << onde + QStringLiteral(": %1 etiqueta(s) para %2; faltam {%3}, sobram {%4}")
                          .arg(impressos.size())
                          .arg(devidos.size())
                          .arg(faltam.join(QStringLiteral("; ")), sobram.join(QStringLiteral("; ")));
}

// The address labels of a unit and year: the responsibles' (one per family
// with a record of the year in a class, named for one of its payers or
// children), the students' (one per record in a class, every type), the
// transferred students' (the year's transfers, and with "Aluno ativos" the
// records not transferred) and the pedagogical responsibles' (one per
// family with a child of the year marked, in a series and not transferred,
// named by the mark of the unit's first child of the family marked; the
// mothers of the families with such a child marked "both" again at the end).
template <class Onde>
void confereAsEtiquetas(QStringList& achados, const Tabelas& t, const Onde& onde, const QString& unidade, const QString& ano)
{
    QList<const Registro*> doAno;
    for (const Registro& r : t.registros)
        if (r.unidade == unidade && r.ano == ano && t.alunos.contains(chaveDoAluno(unidade, r.rgm)))
            doAno << &r;
    const auto alunoDe = [&](const Registro* r) { return t.alunos.value(chaveDoAluno(unidade, r->rgm)); };
    const auto comFamilia = [&](const Registro* r) { return t.familias.contains(alunoDe(r).familia); };
    // The family row a student of the unit reads: his unit's, else the lowest unit's.
    const auto familiaDe = [&](const QString& codigo) {
        Familia escolhida;
        bool achou = false;
        for (const Familia& f : t.familias.values(codigo))
            if (!achou || f.unidade == unidade || (escolhida.unidade != unidade && f.unidade < escolhida.unidade)) {
                escolhida = f;
                achou = true;
            }
        return escolhida;
    };
    etiquetas::Filtros filtros;
    filtros.unidade = unidade;
    filtros.ano = ano;
    {
        const QString aqui = onde("etiquetas de responsáveis");
        QSet<QString> familias, nomes{QString()};
        for (const Registro* r : doAno)
            if (temClasse(t, *r) && comFamilia(r))
                familias.insert(alunoDe(r).familia);
        for (const QString& f : familias) {
            for (const Familia& linha : t.familias.values(f))
                nomes << linha.pai << linha.mae << linha.terceiro;
            for (const Aluno& a : t.alunos)
                if (a.familia == f)
                    nomes << a.nome;
        }
        const auto lidas = etiquetas::etiquetasDeResponsaveis(filtros, 0);
        if (lido(achados, aqui, lidas)) {
            if (lidas->size() != familias.size())
                achados << aqui + QStringLiteral(": %1 etiqueta(s), %2 família(s)").arg(lidas->size()).arg(familias.size());
            for (const etiquetas::Etiqueta& e : *lidas)
                if (!nomes.contains(e.value(0)))
                    achados << aqui + QStringLiteral(": etiqueta de \"%1\", que não é de família da unidade no ano").arg(e.value(0));
        }
    }
    {
        const QString aqui = onde("etiquetas de alunos");
        QStringList devidos, impressos;
        for (const Registro* r : doAno)
            if (temClasse(t, *r) && comFamilia(r))
                devidos << alunoDe(r).nome;
        const auto lidas = etiquetas::etiquetasDeAlunos(filtros);
        if (lido(achados, aqui, lidas)) {
            for (const etiquetas::Etiqueta& e : *lidas)
                impressos << e.value(0);
            confereNomes(achados, aqui, devidos, impressos);
        }
    }
    for (const bool ativos : {false, true}) {
        const QString aqui = onde(ativos ? "etiquetas de transferidos, alunos ativos" : "etiquetas de transferidos");
        QStringList devidos, impressos;
        for (const Registro* r : doAno) {
            if (!temClasse(t, *r) || !comFamilia(r))
                continue;
            // A transfer of the school year: he left in its calendar year or
            // in the next one, where a year that crosses it ends.
            const bool transferido = r->tipo == QLatin1String("T");
            const QDate saiu = r->transferencia;
            if (ativos ? !transferido
                       : transferido && saiu.isValid() && saiu >= QDate(1950, 1, 1) && saiu.year() >= ano.toInt()
                             && saiu.year() <= ano.toInt() + 1)
                devidos << alunoDe(r).nome;
        }
        const auto lidas = etiquetas::etiquetasDeTransferidos(filtros, ativos);
        if (lido(achados, aqui, lidas)) {
            for (const etiquetas::Etiqueta& e : *lidas)
                impressos << e.value(1);
            confereNomes(achados, aqui, devidos, impressos);
        }
    }
    {
        const QString aqui = onde("etiquetas dos responsáveis pedagógicos");
        // The mark of a family: its first student of the unit (by RGM) marked.
        QMap<QString, QString> porRgm;
        for (auto a = t.alunos.cbegin(); a != t.alunos.cend(); ++a)
            if (a.key().startsWith(unidade + QLatin1Char('/')) && !a->respeda.isEmpty())
                porRgm.insert(a->familia + QLatin1Char('/') + a.key(), a->respeda);
        QHash<QString, QString> marca;
        for (auto i = porRgm.cbegin(); i != porRgm.cend(); ++i) {
            const QString familia = i.key().section(QLatin1Char('/'), 0, 0);
            if (!marca.contains(familia))
                marca.insert(familia, *i);
        }
        QSet<QString> familias, ambos;
        for (const Registro* r : doAno) {
            const Aluno a = alunoDe(r);
            if (comFamilia(r) && !a.respeda.isEmpty() && r->tipo != QLatin1String("T") && !r->serie.isEmpty()) {
                familias.insert(a.familia);
                if (a.respeda == QLatin1String("A"))
                    ambos.insert(a.familia);
            }
        }
        QStringList devidos, impressos;
        for (const QString& f : familias) {
            const QString m = marca.value(f);
            devidos << (m == QLatin1String("P") || m == QLatin1String("A") ? familiaDe(f).pai
                        : m == QLatin1String("M")                          ? familiaDe(f).mae
                                                                           : QString());
        }
        for (const QString& f : ambos)
            devidos << QStringLiteral("mãe: ") + familiaDe(f).mae;
        const auto lidas = etiquetas::buscaEtiquetasPedagogicas(unidade, ano);
        if (lido(achados, aqui, lidas)) {
            for (const etiquetas::RotuloPedagogico& e : lidas->principais)
                impressos << e.nome;
            for (const etiquetas::RotuloPedagogico& e : lidas->maes)
                impressos << QStringLiteral("mãe: ") + e.nome;
            confereNomes(achados, aqui, devidos, impressos);
        }
    }
}

// The lists of students of one unit and school year.
void confereOAno(QStringList& achados, const Historia& h, const Tabelas& t, const QString& quando, const QString& unidade,
                 const QString& ano)
{
    const auto onde = [&](const char* lista) {
        return QStringLiteral("%1, %2 unidade %3, ano letivo %4").arg(quando, QString::fromUtf8(lista), unidade, ano);
    };
    // The financial class list, the transferred shown, and without them.
    for (const bool transferidos : {true, false}) {
        const QString aqui = onde(transferidos ? "lista de classe com os transferidos" : "lista de classe");
        listaDeClasse::Opcoes o;
        o.escopo = listaDeClasse::Escopo::Geral;
        o.ano = ano;
        o.exibeTransferidos = transferidos;
        const auto alunos = listaDeClasse::alunos(unidade, o);
        if (!lido(achados, aqui, alunos))
            continue;
        Impressas impressas;
        for (const Linha& l : listaDeClasse::linhas(*alunos, o))
            impressas << std::pair{texto(l, "HISNUMMAT"), comoALinha(l)};
        confere(achados, aqui, devidasDos(t, unidade, ano, [&](const Registro& r) { return temClasse(t, r) && (transferidos || !saiu(r)); }),
                impressas);
        // Every child the history says studied here under an RGM that year
        // is on it, unless the history deleted that record since.
        QSet<QString> excluidos;
        for (const ExclusaoDeHistorico& e : h.exclusoes)
            if (e.unidade == unidade && e.ano == ano)
                excluidos.insert(e.rgm);
        static const QRegularExpression excluido(QStringLiteral("^\\d\\d/(\\d{4}): excluído o histórico \"T\" do RGM (\\S+) na unidade (\\S+)$"));
        for (const QString& p : h.passos) {
            const QRegularExpressionMatch m = excluido.match(p);
            if (m.hasMatch() && m.captured(1) == ano && m.captured(3) == unidade)
                excluidos.insert(m.captured(2));
        }
        if (transferidos)
            for (const Percurso& c : h.criancas)
                for (const MesEstudado& e : c.meses)
                    // A month he held records in two units, he studied in both.
                    if (const QString rgm = e.unidade == unidade ? e.rgm : e.tambemUnidade == unidade ? e.tambemRgm : QString();
                        e.ano == ano && !rgm.isEmpty() && !excluidos.contains(rgm)
                        && std::none_of(impressas.cbegin(), impressas.cend(), [&](const auto& i) { return i.first == rgm; })) {
                        achados << aqui + QStringLiteral(": %1 (RGM %2, %3) estudou aqui em %4/%5 e não está na lista")
                                              .arg(c.nome, rgm, c.como)
                                              .arg(e.mes, 2, 10, QLatin1Char('0'))
                                              .arg(e.anoCivil());
                        break;
                    }
    }
    // The new students: those with no record of the year before in the unit.
    {
        const QString aqui = onde("alunos novos");
        const auto lidos = novosEResumo::alunosNovos(unidade, ano.toInt());
        if (lido(achados, aqui, lidos)) {
            QSet<QString> doAnoAntes;
            for (const Registro& r : t.registros)
                if (r.unidade == unidade && r.ano.toInt() == ano.toInt() - 1)
                    doAnoAntes.insert(r.rgm);
            Impressas impressas;
            for (const Linha& l : *lidos)
                impressas << std::pair{texto(l, "ALUNUMMAT"), comoALinha(l)};
            confere(achados, aqui, devidasDos(t, unidade, ano, [&](const Registro& r) { return !doAnoAntes.contains(r.rgm); }), impressas);
        }
    }
    // The scholarship list by discount percentage, every type, then each type.
    for (const QString& tipo : {QString(), QStringLiteral("N"), QStringLiteral("T")}) {
        const QString aqui = onde("bolsistas por percentual") + (tipo.isEmpty() ? QString() : QStringLiteral(", tipo ") + tipo);
        const auto lidos = bolsistas::listaDeBolsistas({unidade, ano, {}, {}, tipo});
        if (!lido(achados, aqui, lidos))
            continue;
        // The year's discount, however its fees were billed (a family
        // run's title under one child's RGM included).
        Impressas impressas;
        for (const Linha& l : *lidos)
            if (texto(l, "SERIE") != QLatin1String("ZZ"))
                impressas << std::pair{texto(l, "RGM"), texto(l, "SERIE") + QLatin1Char(' ') + texto(l, "TURMA")};
        confere(achados, aqui, devidasDos(t, unidade, ano, [&](const Registro& r) {
                    if (!tipo.isEmpty() && r.tipo != tipo)
                        return false;
                    const auto p = t.planos.constFind(r.unidade + QLatin1Char('/') + r.ano + QLatin1Char('/') + r.rgm);
                    const double desconto = p != t.planos.cend() ? p->second : std::max(0.0, descontoDoAno(h, unidade, r.ano, r.rgm));
                    return desconto != 0;
                }, false),
                impressas);
    }
    // The lists of the records of the year in a class: the enrolment
    // summary (but the transferred and abandoned), the scholarship list by
    // enrolment type, the sibling relation, the students by responsible,
    // the scholarship grant form (but the transferred), the full
    // scholarship holders with addresses.
    struct DoAno {
        const char* nome;
        bool comTipo;  // it prints the type, or decides by it
        std::function<db::Lido<Linhas>()> busca;
        std::function<bool(const Registro&)> leva;
    };
    const auto naClasse = [&](const Registro& r) { return temClasse(t, r); };
    const QList<DoAno> todos{
        {"resumo de matrículas", true, [&] { return novosEResumo::matriculasDoResumo(unidade, ano); },
         [](const Registro& r) { return !saiu(r) && !r.serie.isEmpty(); }},
        {"bolsistas por tipo", true, [&] { return bolsistas::alunosPorTipo(unidade, ano, {}, {}); }, naClasse},
        {"relação de irmãos", false, [&] { return irmaos::relacaoDeIrmaos(unidade, ano); }, naClasse},
        {"alunos por responsável", false,
         [&] { return irmaos::alunosPorResponsavel({unidade, ano, {}, {}}, irmaos::Colunas::Base); }, naClasse},
        {"bolsa de estudos", false, [&] { return bolsa::alunos(unidade, ano, std::nullopt); },
         [&](const Registro& r) { return temClasse(t, r) && r.tipo != QLatin1String("T"); }},
        {"bolsistas 100%", true,
         [&] {
             descontos::Busca b;
             b.unidade = unidade;
             b.anoLetivo = ano;
             b.bolsistas100 = true;
             return descontos::busca(b);
         },
         [&](const Registro& r) {
             return temClasse(t, r) && !QStringList{"T", "A", "F", "N"}.contains(r.tipo)
                    && descontoDoAno(h, unidade, r.ano, r.rgm) == 100;
         }},
    };
    for (const DoAno& lista : todos) {
        const QString aqui = onde(lista.nome);
        const auto lidos = lista.busca();
        if (!lido(achados, aqui, lidos))
            continue;
        Impressas impressas;
        for (const Linha& l : *lidos)
            impressas << std::pair{texto(l, "HISNUMMAT"), comoALinha(l, lista.comTipo)};
        confere(achados, aqui, devidasDos(t, unidade, ano, [&](const Registro& r) { return lista.leva(r); }, lista.comTipo),
                impressas);
    }
    // The list by siblings: the children of families with two records of
    // the year or more, "Transferido" for a transferred year.
    {
        const QString aqui = onde("lista por irmãos");
        const auto lidos = irmaos::listaPorIrmaos(unidade, ano);
        if (lido(achados, aqui, lidos)) {
            QHash<QString, int> daFamilia;
            for (const Registro& r : t.registros)
                if (r.unidade == unidade && r.ano == ano)
                    ++daFamilia[t.alunos.value(chaveDoAluno(unidade, r.rgm)).familia];
            Devidas devidas;
            for (const Registro& r : t.registros)
                if (r.unidade == unidade && r.ano == ano && daFamilia.value(t.alunos.value(chaveDoAluno(unidade, r.rgm)).familia) > 1)
                    devidas.insert(r.rgm, r.tipo == QLatin1String("T") ? QStringLiteral("Transferido")
                                                                       : t.classes.value(chaveDoAluno(unidade, r.serie)) + QLatin1Char(' ') + r.turma);
            Impressas impressas;
            for (const Linha& l : *lidos)
                impressas << std::pair{texto(l, "HISNUMMAT"), texto(l, "SERIECOL")};
            confere(achados, aqui, devidas, impressas);
        }
    }
    // The siblings report, every family: each family's children of the year
    // in a series but the transferred, and its number of records.
    {
        const QString aqui = onde("relatório de irmãos");
        irmaos::OpcoesDoRelatorio o;
        o.unidade = unidade;
        o.ano = ano;
        o.soComIrmaos = false;
        const auto lidos = irmaos::buscaRelacaoDeIrmaos(o);
        if (lido(achados, aqui, lidos)) {
            Impressas impressas;
            for (const Linha& f : lidos->familias)
                for (const Linha& l : lidos->filhos.value(texto(f, "ALUNUMCOD")))
                    impressas << std::pair{texto(l, "HISNUMMAT"), comoALinha(l)};
            confere(achados, aqui,
                    devidasDos(t, unidade, ano, [&](const Registro& r) { return temClasse(t, r) && !r.serie.isEmpty() && r.tipo != QLatin1String("T"); }),
                    impressas);
        }
    }
    // The siblings report by series, every series and the first series of
    // the year: the families with a chosen child in a class, by their lowest
    // class order (none first), then code; every family's number of records
    // of the year in a series, transferred and classless ones too.
    QString primeiraSerie;
    for (const Registro& r : t.registros)
        if (r.unidade == unidade && r.ano == ano && temClasse(t, r) && !r.serie.isEmpty() && primeiraSerie.isEmpty())
            primeiraSerie = r.serie;
    for (const QString& serie : {QString(), primeiraSerie}) {
        const QString aqui = onde("relatório de irmãos por série") + QStringLiteral(" '%1'").arg(serie);
        irmaos::OpcoesDoRelatorio o;
        o.unidade = unidade;
        o.ano = ano;
        o.porSerie = true;
        o.serie = serie;
        const auto lidos = irmaos::buscaRelacaoDeIrmaos(o);
        if (!lido(achados, aqui, lidos))
            continue;
        QMap<QString, std::optional<qlonglong>> ordemDaFamilia;
        QHash<QString, int> registrosDaFamilia;
        for (const Registro& r : t.registros) {
            if (r.unidade != unidade || r.ano != ano || r.serie.isEmpty() || !t.alunos.contains(chaveDoAluno(unidade, r.rgm)))
                continue;
            const QString familia = t.alunos.value(chaveDoAluno(unidade, r.rgm)).familia;
            ++registrosDaFamilia[familia];
            if (!temClasse(t, r) || (!serie.isEmpty() && r.serie != serie))
                continue;
            std::optional<qlonglong>& menor = ordemDaFamilia[familia];
            const QVariant ordem = t.ordens.value(chaveDoAluno(unidade, r.serie));
            if (!ordem.isNull() && (!menor || ordem.toLongLong() < *menor))
                menor = ordem.toLongLong();
        }
        QList<std::pair<std::optional<qlonglong>, QString>> devidas;
        for (auto f = ordemDaFamilia.cbegin(); f != ordemDaFamilia.cend(); ++f)
            devidas.append({f.value(), f.key()});
        std::sort(devidas.begin(), devidas.end());  // an empty order first, then by code
        QStringList esperadas, lidas;
        for (const auto& d : std::as_const(devidas))
            esperadas << d.second;
        for (const Linha& f : lidos->familias)
            lidas << texto(f, "ALUNUMCOD");
        if (lidas != esperadas)
            achados << aqui + QStringLiteral(": famílias na ordem %1, devem %2").arg(lidas.join(QLatin1Char(',')), esperadas.join(QLatin1Char(',')));
        if (lidos->matriculas != registrosDaFamilia)
            achados << aqui + QStringLiteral(": registros por família diferem da tabela");
    }
    // The family labels and the siblings' labels: one per family with a
    // child of the year in a series (not transferred, for the first).
    {
        QSet<QString> familias, todas;
        for (const Registro& r : t.registros)
            if (r.unidade == unidade && r.ano == ano && t.alunos.contains(chaveDoAluno(unidade, r.rgm))) {
                const QString f = t.alunos.value(chaveDoAluno(unidade, r.rgm)).familia;
                if (r.tipo != QLatin1String("T") && !r.serie.isEmpty())
                    familias.insert(f);
                if (temClasse(t, r))
                    todas.insert(f);
            }
        const auto porFamilia = etiquetas::etiquetasPorFamilia(unidade, ano);
        if (lido(achados, onde("etiquetas das famílias"), porFamilia) && porFamilia->size() != familias.size())
            achados << onde("etiquetas das famílias") + QStringLiteral(": %1 etiqueta(s), %2 família(s)").arg(porFamilia->size()).arg(familias.size());
        etiquetas::SelecaoDeIrmaos s;
        s.unidade = unidade;
        s.ano = ano;
        s.geral = true;
        const auto deIrmaos = etiquetas::etiquetasDeIrmaos(s);
        if (lido(achados, onde("etiquetas de irmãos"), deIrmaos) && deIrmaos->size() != todas.size())
            achados << onde("etiquetas de irmãos") + QStringLiteral(": %1 etiqueta(s), %2 família(s)").arg(deIrmaos->size()).arg(todas.size());
    }
    confereAsEtiquetas(achados, t, onde, unidade, ano);
}

// The lists of titles of one unit and school year: the receipt of one
// parcel (every title of the parcel), the discounts with addresses (the
// discounted fees due before today), the scholarship letter (the open
// titles of the year).
void confereOsTitulos(QStringList& achados, const Tabelas& t, const QString& quando, const QDate& hoje, const QString& unidade,
                      const QString& ano)
{
    const auto onde = [&](const QString& lista) {
        return QStringLiteral("%1, %2 unidade %3, ano letivo %4").arg(quando, lista, unidade, ano);
    };
    QHash<QString, const Registro*> registro;
    for (const Registro& r : t.registros)
        registro.insert(r.unidade + QLatin1Char('/') + r.ano + QLatin1Char('/') + r.rgm, &r);
    // A title by the columns of its key a list prints (the discount list
    // prints no type nor event: its titles are all fees).
    const auto chaveDoTitulo = [](const QVariantMap& l, const QStringList& colunas) {
        QStringList p;
        for (const QString& c : colunas) {
            const QVariant v = l.value(c);
            p << (v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : v.toString().trimmed());
        }
        return p.join(QLatin1Char('/'));
    };
    const QStringList doRecibo{"CARNUMMAT", "CARTIPPAG", "CARNUMPAR", "CARCODEVE", "CARDATVEN"};
    const QStringList doDesconto{"CARNUMMAT", "CARNUMPAR", "CARDATVEN"};
    const auto serieDoTitulo = [&](const QVariantMap& l) {
        const Registro* r = registro.value(deMapa(l, "CARNUMUNI") + QLatin1Char('/') + deMapa(l, "CARANOLET") + QLatin1Char('/') + deMapa(l, "CARNUMMAT"));
        return r ? r->serie + QLatin1Char(' ') + r->turma : QStringLiteral(" ");
    };
    const auto doAno = [&](const QVariantMap& l) { return deMapa(l, "CARNUMUNI") == unidade && deMapa(l, "CARANOLET") == ano; };
    const auto impressasDe = [&](const Linhas& linhas, const QStringList& colunas) {
        Impressas impressas;
        for (const Linha& l : linhas)
            impressas << std::pair{chaveDoTitulo(l, colunas), texto(l, "HISNUMSER") + QLatin1Char(' ') + texto(l, "HISTIPTUR")};
        return impressas;
    };
    for (int parcela = 1; parcela <= 13; ++parcela) {
        const QString aqui = onde(QStringLiteral("recibo da parcela %1").arg(parcela));
        recibos::BuscaDeParcela b;
        b.texto = QString();
        b.parcela = parcela;
        b.unidade = unidade;
        b.ano = ano;
        const auto lidos = recibos::buscaParcela(b);
        if (!lido(achados, aqui, lidos))
            continue;
        Devidas devidas;
        for (const QVariantMap& l : t.titulos)
            if (doAno(l) && deMapa(l, "CARNUMPAR") == QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0')))
                devidas.insert(chaveDoTitulo(l, doRecibo), serieDoTitulo(l));
        confere(achados, aqui, devidas, impressasDe(*lidos, doRecibo));
    }
    {
        const QString aqui = onde(QStringLiteral("descontos com endereços"));
        // The window takes a period of one calendar year: one search for
        // each calendar year the school year's titles fall due in.
        Impressas impressas;
        bool todas = true;
        for (int anoCivil = ano.toInt() - 1; anoCivil <= ano.toInt() + 1; ++anoCivil) {
            descontos::Busca b;
            b.unidade = unidade;
            b.anoLetivo = ano;
            b.inicial = QDate(anoCivil, 1, 1);
            b.final_ = QDate(anoCivil, 12, 31);
            b.hoje = hoje;
            const auto lidos = descontos::busca(b);
            todas = lido(achados, aqui, lidos) && todas;
            if (lidos)
                impressas << impressasDe(*lidos, doDesconto);
        }
        if (todas) {
            Devidas devidas;
            for (const QVariantMap& l : t.titulos) {
                const QDate vence = l.value(QStringLiteral("CARDATVEN")).toDate();
                if (doAno(l) && deMapa(l, "CARTIPPAG") == QLatin1String("P") && l.value(QStringLiteral("CARPERDES")).toDouble() > 0
                    && vence < hoje && qAbs(vence.year() - ano.toInt()) <= 1)
                    devidas.insert(chaveDoTitulo(l, doDesconto), serieDoTitulo(l));
            }
            confere(achados, aqui, devidas, impressas);
        }
    }
}

// The collection letter of the scholarship form: the open titles of the
// unit and year but the refinanced debts, each once.
void confereACarta(QStringList& achados, const Tabelas& t, const QString& quando, const QString& unidade, const QString& ano)
{
    const QString onde = QStringLiteral("%1, carta da bolsa de estudos unidade %2, ano letivo %3").arg(quando, unidade, ano);
    const auto chave = [](const QVariantMap& l) {
        return QStringLiteral("%1/%2/%3").arg(deMapa(l, "CARNUMMAT"), deMapa(l, "CARTIPPAG"),
                                              l.value(QStringLiteral("CARDATVEN")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    };
    const auto lidos = bolsa::titulosEmAberto(unidade, ano, bolsa::TiposDaCarta::Geral);
    if (!lido(achados, onde, lidos))
        return;
    QMap<QString, int> devidas, impressas;
    for (const QVariantMap& l : t.titulos) {
        const QDate pago = l.value(QStringLiteral("CARDATPAG")).toDate();
        if (deMapa(l, "CARNUMUNI") == unidade && deMapa(l, "CARANOLET") == ano && deMapa(l, "CARTIPPAG") != QLatin1String("D")
            && (!pago.isValid() || pago < QDate(1900, 1, 1)))
            ++devidas[chave(l)];
    }
    for (const Linha& l : *lidos)
        ++impressas[chave(l)];
    QStringList chaves = devidas.keys() + impressas.keys();
    chaves.removeDuplicates();
    for (const QString& k : chaves)
        if (devidas.value(k) != impressas.value(k))
            achados << onde + QStringLiteral(": o título %1 lido %2 vez(es), deve %3").arg(k).arg(impressas.value(k)).arg(devidas.value(k));
}

// The multi-parcel receipt of the monthly fees of a school year (every
// unit's records, as the window reads them): a page per record in a class
// (of the series and class chosen, when one is), each with the total of his
// paid fees of that record's unit and year.
void confereOsRecibos(QStringList& achados, const Tabelas& t, const QString& quando, const QString& ano,
                      const QString& serie = {}, const QString& turma = {})
{
    QString onde = QStringLiteral("%1, recibo de mensalidades, ano letivo %2").arg(quando, ano);
    if (!serie.isEmpty())
        onde += QStringLiteral(", série %1 turma %2").arg(serie, turma);
    recibos::FiltroVariasParcelas f;
    f.ano = ano;
    f.tipo = QStringLiteral("P");
    f.serie = serie;
    f.turma = turma;
    const auto alunos = recibos::alunosDoRecibo(f);
    if (!lido(achados, onde, alunos))
        return;
    const auto paginas = recibos::paginasVariasParcelas(*alunos, f, {}, {}, {});
    if (!lido(achados, onde, paginas))
        return;
    QHash<QString, qint64> pago;
    for (const QVariantMap& l : t.titulos)
        if (deMapa(l, "CARANOLET") == ano && deMapa(l, "CARTIPPAG") == QLatin1String("P") && !l.value(QStringLiteral("CARDATPAG")).isNull())
            pago[deMapa(l, "CARNUMUNI") + QLatin1Char('/') + deMapa(l, "CARNUMMAT")] += qRound64(l.value(QStringLiteral("CARVALPAG")).toDouble() * 100);
    Devidas devidas;
    for (const Registro& r : t.registros)
        if (r.ano == ano && temClasse(t, r) && t.alunos.contains(chaveDoAluno(r.unidade, r.rgm))
            && (serie.isEmpty() || (r.serie.trimmed() == serie && r.turma.trimmed() == turma))) {
            const QString k = chaveDoAluno(r.unidade, r.rgm);
            devidas.insert(k, comoORegistro(r, false) + (pago.contains(k) ? QStringLiteral(" total %1").arg(emReais(pago.value(k))) : QString()));
        }
    Impressas impressas;
    for (qsizetype i = 0; i < alunos->size() && i < paginas->size(); ++i) {
        const Linha& a = alunos->at(i);
        const QString total = texto(paginas->at(i), "TOTAL").remove(QLatin1Char('.'));
        impressas << std::pair{chaveDoAluno(texto(a, "HISNUMUNI"), texto(a, "HISNUMMAT")),
                               comoALinha(a, false) + (total.isEmpty() ? QString() : QStringLiteral(" total ") + total)};
    }
    confere(achados, onde, devidas, impressas);
}

// Every list in each unit and year of the history at a moment.
QStringList confereAsListas(const Historia& h, const QString& anoVivido, int mes)
{
    QString erro;
    const std::optional<Tabelas> t = leAsTabelas(&erro);
    if (!t)
        return {QStringLiteral("as tabelas não foram lidas: ") + erro};
    const QDate primeiro(anoVivido.toInt(), mes, 1);
    const QDate hoje = primeiro.addDays(primeiro.daysInMonth() - 1);
    const QString quando = QStringLiteral("depois de %1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(anoVivido);
    QSet<QString> anosComRegistros;
    for (const Registro& r : t->registros)
        anosComRegistros.insert(r.ano);
    QStringList achados;
    for (const QString& ano : h.anos) {
        if (!anosComRegistros.contains(ano))
            continue;
        confereOsRecibos(achados, *t, quando, ano);
        // And those of one class: its records' titles read through them.
        for (const Registro& r : t->registros)
            if (r.ano == ano && temClasse(*t, r) && !r.serie.trimmed().isEmpty() && !r.turma.trimmed().isEmpty()) {
                confereOsRecibos(achados, *t, quando, ano, r.serie.trimmed(), r.turma.trimmed());
                break;
            }
        for (const QString& unidade : h.escola.unidades) {
            confereOAno(achados, h, *t, quando, unidade, ano);
            confereOsTitulos(achados, *t, quando, hoje, unidade, ano);
            confereACarta(achados, *t, quando, unidade, ano);
        }
    }
    return achados;
}

class ListasEscolaresDaHistoria : public ::testing::TestWithParam<quint64> {};

// After each month of the history, every list of students of each unit and
// school year holds the records of its unit and year its rule takes, each
// once, with the series, class and type of that year's record; the lists
// of titles hold the titles of the unit and year, each once.
// A history that fails shows its first findings: the looks stop past 40.
const OlharDaHistoria olhar("ListasEscolaresDaHistoria", [](const Momento& m) {
    return m.fimDoMes && m.h.achadosNosMomentos.size() <= 40 ? confereAsListas(m.h, m.ano, m.mes) : QStringList();
});

TEST_P(ListasEscolaresDaHistoria, CadaListaTemOsAlunosDaUnidadeEDoAno)
{
    confereAHistoria(GetParam(), [](const Historia& h, const QString&) { return h.achadosNosMomentos; });
}

INSTANTIATE_TEST_SUITE_P(Sementes, ListasEscolaresDaHistoria, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
