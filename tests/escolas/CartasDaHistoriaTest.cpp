#include "Semeadas.h"
#include "db/Consulta.h"

#include "app/ImportacaoDbf.h"
#include "db/Banco.h"
#include "reports/delinquency/AvisoPorEmail.h"
#include "reports/delinquency/CarneEmAtraso.h"
#include "reports/delinquency/Cartas.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>

// The collection letters and notices of each unit and school year, each
// searched as its window searches it, after every month of a seeded
// school's history (HistoriaSemeada.h). Each letter goes to the students its
// rule picks and names the titles its rule takes, of his own unit, each
// once: worked out here from the titles table and the year records as the
// history left them, never by the program's own queries.
namespace {

using namespace escolas;
using inadimplencia::Linha;
using inadimplencia::Linhas;

using Mapa = QVariantMap;

QString texto(const Mapa& l, const char* coluna) { return l.value(QString::fromLatin1(coluna)).toString().trimmed(); }
QDate data(const Mapa& l, const char* coluna) { return l.value(QString::fromLatin1(coluna)).toDate(); }
QString dataBR(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString chaveDe(const QString& unidade, const QString& ano, const QString& rgm) { return QStringList{unidade, ano, rgm}.join(QLatin1Char('/')); }

// Unpaid as each letter reads it: no payment date, or one before the cut.
bool semPagamentoAntes(const Mapa& t, const QDate& corte) { return !data(t, "CARDATPAG").isValid() || data(t, "CARDATPAG") < corte; }

// The school's rows as they stand at a moment.
struct Tabelas {
    QList<Mapa> titulos;                // XOVDCAR
    QList<Mapa> registros;              // XOVDHIS
    QHash<QString, Mapa> registroDe;    // "unit/year/RGM" -> its record
    QHash<QString, Mapa> alunoDe;       // "unit/RGM" -> the student, with TEMFAMILIA
    QSet<QString> classes;              // "unit/series" of XOVDCLA
    QHash<QString, QList<Mapa>> titulosDe;  // "unit/year/RGM" -> his titles
    QDate hoje;
    const Livro* livro = nullptr;  // the history's ledger: each year's record as the clerk typed it
    // "unit/RGM" of the students a letter may name or not (the sources of
    // the year's discount disagree: see the letter by a period without titles).
    mutable QSet<QString> talvez;
    QString tipoDoAno(const Mapa& registro) const
    {
        const QString proprio = texto(registro, "HISTIPMAT");
        return proprio.isEmpty() ? texto(alunoDe.value(texto(registro, "HISNUMUNI") + QLatin1Char('/') + texto(registro, "HISNUMMAT")),
                                         "ALUTIPMAT")
                                 : proprio;
    }
    const Mapa* aluno(const QString& unidade, const QString& rgm) const
    {
        const auto a = alunoDe.constFind(unidade + QLatin1Char('/') + rgm);
        return a == alunoDe.cend() ? nullptr : &*a;
    }
};

std::optional<QList<Mapa>> le(const QString& sql, QString* erro)
{
    QSqlQuery q(db::ibdb());
    if (!q.exec(sql)) {
        *erro = q.lastError().text();
        return std::nullopt;
    }
    QList<Mapa> linhas;
    const QSqlRecord colunas = db::colunasDe(q);
    while (q.next()) {
        Mapa l;
        for (int i = 0; i < colunas.count(); ++i)
            l.insert(colunas.fieldName(i).toUpper(), q.value(i));
        linhas << l;
    }
    return linhas;
}

std::optional<Tabelas> tabelas(const QDate& hoje, QString* erro)
{
    Tabelas t;
    t.hoje = hoje;
    const auto titulos = le(QStringLiteral("SELECT * FROM XOVDCAR"), erro);
    const auto registros = le(QStringLiteral("SELECT * FROM XOVDHIS"), erro);
    const auto alunos = le(QStringLiteral("SELECT ALUNUMUNI, ALUNUMMAT, ALUNOMALU, ALUNUMCOD, ALUTIPMAT, ALUPERDES, "
                                          "CASE WHEN EXISTS (SELECT 1 FROM XOVDRES WHERE RESNUMCOD = ALUNUMCOD) THEN 1 ELSE 0 END "
                                          "AS TEMFAMILIA FROM XOVDALU"),
                           erro);
    const auto classes = le(QStringLiteral("SELECT CLANUMUNI, CLACODSER FROM XOVDCLA"), erro);
    if (!titulos || !registros || !alunos || !classes)
        return std::nullopt;
    t.titulos = *titulos;
    for (const Mapa& c : t.titulos)
        t.titulosDe[chaveDe(texto(c, "CARNUMUNI"), texto(c, "CARANOLET"), texto(c, "CARNUMMAT"))] << c;
    t.registros = *registros;
    for (const Mapa& r : t.registros)
        t.registroDe.insert(chaveDe(texto(r, "HISNUMUNI"), texto(r, "HISANOLET"), texto(r, "HISNUMMAT")), r);
    for (const Mapa& a : *alunos)
        t.alunoDe.insert(texto(a, "ALUNUMUNI") + QLatin1Char('/') + texto(a, "ALUNUMMAT"), a);
    for (const Mapa& c : *classes)
        t.classes.insert(texto(c, "CLANUMUNI") + QLatin1Char('/') + texto(c, "CLACODSER"));
    return t;
}

// The letters of a search: "unit/RGM" of each letter -> what it names, in
// order (titles by their key, or months, or due dates).
using Cartas = QMap<QString, QStringList>;

// A title by the columns a letter's rows hold of it (its unit, RGM, year,
// type, parcel, event and due date, or some of them).
QString tituloComoNaCarta(const Mapa& t, const QStringList& colunas)
{
    QStringList partes;
    for (const QString& c : colunas)
        partes << (c == QLatin1String("CARDATVEN") ? dataBR(t.value(c).toDate()) : t.value(c).toString().trimmed());
    return partes.join(QLatin1Char('/'));
}

const QStringList kColunasDasCartas{QStringLiteral("CARNUMUNI"), QStringLiteral("CARNUMMAT"), QStringLiteral("CARANOLET"),
                                    QStringLiteral("CARTIPPAG"), QStringLiteral("CARNUMPAR"), QStringLiteral("CARCODEVE"),
                                    QStringLiteral("CARDATVEN")};
const QStringList kColunasDoCarne = kColunasDasCartas.mid(1);  // its titles are read without the unit
const QStringList kColunasDaGenerica{QStringLiteral("CARNUMMAT"), QStringLiteral("CARANOLET"), QStringLiteral("CARNUMPAR"),
                                     QStringLiteral("CARDATVEN")};

// A letter as its window searches it in a unit and school year at a moment,
// and the letters its rule gives from the tables.
struct CartaDaHistoria {
    const char* nome;
    std::function<std::optional<Cartas>(const QString& unidade, const QString& ano, const Tabelas& t, QString* erro)> roda;
    std::function<Cartas(const QString& unidade, const QString& ano, const Tabelas& t)> esperadas;
};

template <class L>
std::optional<Cartas> falhou(const L& lido, QString* erro)
{
    *erro = lido.falha().texto;
    return std::nullopt;
}

Cartas ordenadas(Cartas c)
{
    for (QStringList& l : c)
        l.sort();
    return c;
}

// ---- The generic letter: one letter per student of the rows, naming them.
std::optional<Cartas> daCartaGenerica(const inadimplencia::BuscaDaCartaGenerica& b, QString* erro)
{
    const auto linhas = inadimplencia::buscaCartaGenerica(b);
    if (!linhas)
        return falhou(linhas, erro);
    Cartas c;
    for (const Linha& aluno : inadimplencia::alunosDaBusca(*linhas))
        c[b.unidade + QLatin1Char('/') + texto(aluno, "RGM")];
    for (const Linha& l : *linhas)
        c[b.unidade + QLatin1Char('/') + texto(l, "ALUNUMMAT")] << tituloComoNaCarta(l, kColunasDaGenerica);
    return ordenadas(c);
}

// The unit's students with a family, each with the titles that take.
Cartas genericaEsperada(const QString& unidade, const Tabelas& t, const std::function<bool(const Mapa& titulo, const Mapa& aluno)>& leva)
{
    Cartas c;
    for (const Mapa& titulo : t.titulos) {
        if (texto(titulo, "CARNUMUNI") != unidade)
            continue;
        const Mapa* aluno = t.aluno(unidade, texto(titulo, "CARNUMMAT"));
        if (aluno && aluno->value(QStringLiteral("TEMFAMILIA")).toInt() == 1 && leva(titulo, *aluno))
            c[unidade + QLatin1Char('/') + texto(titulo, "CARNUMMAT")] << tituloComoNaCarta(titulo, kColunasDaGenerica);
    }
    return ordenadas(c);
}

// The search of every parcel, by due date when a period is given.
inadimplencia::BuscaDaCartaGenerica buscaGenerica(const QString& unidade, const QString& ano, const QDate& inicio = {},
                                                  const QDate& fim = {})
{
    inadimplencia::BuscaDaCartaGenerica b;
    b.unidade = unidade;
    b.anoLetivo = ano;
    b.parcela = 0;
    b.porData = inicio.isValid();
    b.inicio = inicio;
    b.fim = fim;
    return b;
}

// ---- The letters of overdue months (and of debts, and in two models): a
// letter per enrolment whose first title in the search's order is overdue,
// naming its overdue titles.
Cartas dasMatriculas(const QString& unidade, const Linhas& matriculas, const Linhas& titulos, const QDate& hoje)
{
    Cartas c;
    const relatorio::GruposDeLinhas porRgm(titulos, "CARNUMMAT");
    for (const Linha& m : matriculas)
        for (const Linha& l : inadimplencia::titulosDoAluno(porRgm, texto(m, "HISNUMMAT"), hoje))
            if (data(l, "CARDATVEN") < hoje)
                c[unidade + QLatin1Char('/') + texto(m, "HISNUMMAT")] << tituloComoNaCarta(l, kColunasDasCartas);
    return ordenadas(c);
}

struct RegraDasMatriculas {
    QStringList tiposFora;  // the year record's HISTIPMAT left out
    bool porTipo = false;   // the titles ordered by type before due date
    std::function<bool(const Mapa& titulo)> leva;
};

Cartas dasMatriculasEsperadas(const QString& unidade, const QString& ano, const Tabelas& t, const RegraDasMatriculas& regra)
{
    // The unit's titles by RGM, of any school year.
    QHash<QString, QList<Mapa>> porRgm;
    for (const Mapa& titulo : t.titulos)
        if (texto(titulo, "CARNUMUNI") == unidade && regra.leva(titulo))
            porRgm[texto(titulo, "CARNUMMAT")] << titulo;
    Cartas c;
    for (const Mapa& r : t.registros) {
        const QString rgm = texto(r, "HISNUMMAT");
        if (texto(r, "HISNUMUNI") != unidade || texto(r, "HISANOLET") != ano || regra.tiposFora.contains(texto(r, "HISTIPMAT"))
            || !t.aluno(unidade, rgm) || !t.classes.contains(unidade + QLatin1Char('/') + texto(r, "HISNUMSER")))
            continue;
        QList<Mapa> dele = porRgm.value(rgm);
        if (dele.isEmpty())
            continue;
        const auto primeiro = std::min_element(dele.cbegin(), dele.cend(), [&](const Mapa& a, const Mapa& b) {
            if (regra.porTipo && texto(a, "CARTIPPAG") != texto(b, "CARTIPPAG"))
                return texto(a, "CARTIPPAG") < texto(b, "CARTIPPAG");
            return data(a, "CARDATVEN") < data(b, "CARDATVEN");
        });
        if (!(data(*primeiro, "CARDATVEN") < t.hoje))
            continue;
        for (const Mapa& titulo : dele)
            if (data(titulo, "CARDATVEN") < t.hoje)
                c[unidade + QLatin1Char('/') + rgm] << tituloComoNaCarta(titulo, kColunasDasCartas);
    }
    return ordenadas(c);
}

inadimplencia::BuscaDaCartaDeMeses buscaDeMeses(const QString& unidade, const QString& ano, inadimplencia::TitulosDaCarta titulos)
{
    inadimplencia::BuscaDaCartaDeMeses b;
    b.unidade = unidade;
    b.anoLetivo = ano;
    b.titulos = titulos;
    b.inicio = QDate(ano.toInt() - 1, 1, 1);  // the window's period of "GERAL"
    b.fim = QDate(ano.toInt(), 12, 1);
    return b;
}

template <class Titulos>
std::optional<Cartas> cartasDeMatriculas(const inadimplencia::BuscaDaCartaDeMeses& b, const Titulos& titulos, const QDate& hoje,
                                         QString* erro)
{
    const auto matriculas = inadimplencia::buscaMatriculasDaCarta(b);
    if (!matriculas)
        return falhou(matriculas, erro);
    const db::Lido<Linhas> lidos = titulos();
    if (!lidos)
        return falhou(lidos, erro);
    return dasMatriculas(b.unidade, *matriculas, *lidos, hoje);
}

// ---- The e-mail notice, from the dBASE copies of the tables.
TabelaDbf copiaDbf(const QList<Mapa>& linhas, const QStringList& campos)
{
    TabelaDbf t;
    t.campos = campos;
    for (const Mapa& l : linhas) {
        QVariantList valores;
        for (const QString& c : campos)
            valores << l.value(c);
        t.linhas << valores;
    }
    return t;
}

QStringList datasDasLinhas(const QStringList& linhas)
{
    static const QRegularExpression dataNaLinha(QStringLiteral("\\d\\d/\\d\\d/\\d\\d\\d\\d"));
    QStringList datas;
    for (const QString& l : linhas) {
        const auto m = dataNaLinha.match(l);
        if (m.hasMatch())
            datas << m.captured();
    }
    datas.sort();
    return datas;
}

// The series of the unit's enrolments of the year (every unit's: no unit).
QStringList seriesDoAno(const QString& unidade, const QString& ano, const Tabelas& t)
{
    QSet<QString> series;
    for (const Mapa& r : t.registros)
        if ((unidade.isEmpty() || texto(r, "HISNUMUNI") == unidade) && texto(r, "HISANOLET") == ano)
            series.insert(texto(r, "HISNUMSER"));
    QStringList s(series.cbegin(), series.cend());
    s.sort();
    return s;
}

std::optional<Cartas> avisosPorEmail(const QString& ano, const Tabelas& t)
{
    // The copies a school keeps, every family with an address.
    QList<Mapa> alunos, familias;
    for (const Mapa& a : t.alunoDe) {
        alunos << a;
        familias << Mapa{{QStringLiteral("RESNUMCOD"), a.value(QStringLiteral("ALUNUMCOD"))},
                         {QStringLiteral("RESEMAIL"), QStringLiteral("familia%1@escola.com.br").arg(texto(a, "ALUNUMCOD"))}};
    }
    const TabelaDbf his = copiaDbf(t.registros, {"HISNUMUNI", "HISANOLET", "HISNUMSER", "HISTIPTUR", "HISNUMCHA", "HISNUMMAT", "HISTIPMAT"});
    const TabelaDbf alu = copiaDbf(alunos, {"ALUNUMUNI", "ALUNUMMAT", "ALUNOMALU", "ALUNUMCOD", "ALUTIPMAT"});
    const TabelaDbf res = copiaDbf(familias, {"RESNUMCOD", "RESEMAIL"});
    const TabelaDbf car =
        copiaDbf(t.titulos, {"CARNUMUNI", "CARANOLET", "CARNUMMAT", "CARNUMPAR", "CARTIPPAG", "CARVALCAR", "CARDATVEN", "CARDATPAG"});
    Cartas c;
    for (const QString& serie : seriesDoAno({}, ano, t))
        for (const inadimplencia::AvisoPorEmail& a : inadimplencia::avisosPorEmail(his, alu, res, car, ano, serie, t.hoje))
            if (a.enviar)
                c[a.unidade + QLatin1Char('/') + a.rgm] << datasDasLinhas(a.linhas);
    return c;
}

// Each enrolment of the year not transferred that year gets a notice when a
// title of his unit and year is unpaid and due by the final date, one of
// those a line holds: the reservation ("R" 00), the fees ("P" 01 to 12), the
// first enrolment title ("M"); the notice shows their due dates.
Cartas avisosEsperados(const QString& ano, const Tabelas& t)
{
    Cartas c;
    for (const Mapa& r : t.registros) {
        const QString unidade = texto(r, "HISNUMUNI"), rgm = texto(r, "HISNUMMAT");
        const QString chamada = texto(r, "HISTIPTUR") + texto(r, "HISNUMCHA");
        if (texto(r, "HISANOLET") != ano || !t.aluno(unidade, rgm) || t.tipoDoAno(r) == QLatin1String("T")
            || chamada <= QLatin1String("A00") || chamada >= QLatin1String("Z51"))
            continue;
        QList<Mapa> dele = t.titulosDe.value(chaveDe(unidade, ano, rgm));
        std::stable_sort(dele.begin(), dele.end(),
                         [](const Mapa& a, const Mapa& b) { return texto(a, "CARNUMPAR") < texto(b, "CARNUMPAR"); });
        QMap<QString, QString> linhas;  // the line -> the due date it shows
        for (const Mapa& titulo : dele) {
            if (!semPagamentoAntes(titulo, QDate(1950, 1, 1)) || !data(titulo, "CARDATVEN").isValid()
                || data(titulo, "CARDATVEN") > t.hoje)
                continue;
            const QString parcela = texto(titulo, "CARNUMPAR"), tipo = texto(titulo, "CARTIPPAG");
            const int numero = parcela.toInt();
            if (tipo == QLatin1String("R") && parcela == QLatin1String("00"))
                linhas[QStringLiteral("R")] = dataBR(data(titulo, "CARDATVEN"));
            else if (tipo == QLatin1String("P") && parcela.size() == 2 && numero >= 1 && numero <= 12)
                linhas[parcela] = dataBR(data(titulo, "CARDATVEN"));
            else if (tipo == QLatin1String("M") && !linhas.contains(QStringLiteral("M")))
                linhas[QStringLiteral("M")] = dataBR(data(titulo, "CARDATVEN"));
        }
        if (linhas.isEmpty())
            continue;
        QStringList datas = linhas.values();
        datas.sort();
        c[unidade + QLatin1Char('/') + rgm] = datas;
    }
    return c;
}

// The months a letter by school year names.
QStringList mesesDaCarta(const QString& meses)
{
    QStringList m = QString(meses).remove(QLatin1Char(' ')).split(QLatin1Char(','), Qt::SkipEmptyParts);
    m.sort();
    return m;
}

// The enrolment of the year is read with its student, family and class.
bool matriculaCompleta(const Mapa& r, const Tabelas& t)
{
    const Mapa* aluno = t.aluno(texto(r, "HISNUMUNI"), texto(r, "HISNUMMAT"));
    return aluno && aluno->value(QStringLiteral("TEMFAMILIA")).toInt() == 1
           && t.classes.contains(texto(r, "HISNUMUNI") + QLatin1Char('/') + texto(r, "HISNUMSER"));
}

// The letter by series and due-date period, for each series of the year:
// the enrolment not transferred with an unpaid title of the year in the
// period from its first fee or enrolment parcel on; it shows the due dates
// of the fees ("P" 01 to 12), material ("M" due January to August) and
// reservations ("R" 71 to 74) among them.
const QDate kInicioDaCartaPorSerie(2000, 1, 1);

Cartas cartasPorSerieEsperadas(const QString& unidade, const QString& ano, const Tabelas& t)
{
    Cartas c;
    for (const Mapa& r : t.registros) {
        const QString rgm = texto(r, "HISNUMMAT");
        if (texto(r, "HISNUMUNI") != unidade || texto(r, "HISANOLET") != ano || !matriculaCompleta(r, t)
            || texto(r, "HISTIPMAT") == QLatin1String("T"))
            continue;
        QList<Mapa> dele;
        for (const Mapa& titulo : t.titulosDe.value(chaveDe(unidade, ano, rgm)))
            if (data(titulo, "CARDATVEN") >= kInicioDaCartaPorSerie && data(titulo, "CARDATVEN") <= t.hoje)
                dele << titulo;
        std::stable_sort(dele.begin(), dele.end(), [](const Mapa& a, const Mapa& b) {
            return std::pair(texto(a, "CARNUMPAR"), data(a, "CARDATVEN")) < std::pair(texto(b, "CARNUMPAR"), data(b, "CARDATVEN"));
        });
        auto inicio = std::find_if(dele.cbegin(), dele.cend(), [](const Mapa& titulo) {
            const int p = texto(titulo, "CARNUMPAR").toInt();
            return texto(titulo, "CARNUMPAR").size() == 2 && p >= 0 && p <= 12;
        });
        if (inicio == dele.cend())
            inicio = std::find_if(dele.cbegin(), dele.cend(),
                                  [](const Mapa& titulo) { return texto(titulo, "CARNUMPAR") == QLatin1String("99"); });
        bool contou = false;
        QMap<QString, QString> linhas;
        for (auto i = inicio; i != dele.cend(); ++i) {
            if (!semPagamentoAntes(*i, QDate(1950, 1, 1)))
                continue;
            contou = true;
            const QString tipo = texto(*i, "CARTIPPAG");
            const int p = texto(*i, "CARNUMPAR").toInt();
            const QDate vence = data(*i, "CARDATVEN");
            if (tipo == QLatin1String("P") && p >= 1 && p <= 12)
                linhas[QStringLiteral("P%1").arg(p)] = dataBR(vence);
            else if (tipo == QLatin1String("M") && vence.month() <= 8)
                linhas[QStringLiteral("M%1").arg(vence.month())] = dataBR(vence);
            else if (tipo == QLatin1String("R") && p >= 71 && p <= 74)
                linhas[QStringLiteral("R%1").arg(p)] = dataBR(vence);
        }
        if (!contou)
            continue;
        QStringList datas = linhas.values();
        datas.sort();
        c[unidade + QLatin1Char('/') + rgm] = datas;
    }
    return c;
}

const QList<CartaDaHistoria>& cartas()
{
    using namespace inadimplencia;
    static const QList<CartaDaHistoria> lista{
        // The generic letter without dates: every unpaid title of the
        // unit's students enrolled in the year, of any year; the titles of
        // the year itself also when that record was deleted.
        {"aviso de cobrança (1)",
         [](const QString& unidade, const QString& ano, const Tabelas&, QString* erro) {
             return daCartaGenerica(buscaGenerica(unidade, ano), erro);
         },
         [](const QString& unidade, const QString& ano, const Tabelas& t) {
             return genericaEsperada(unidade, t, [&](const Mapa& titulo, const Mapa&) {
                 return semPagamentoAntes(titulo, QDate(1900, 1, 1))
                        && (texto(titulo, "CARANOLET") == ano
                            || t.registroDe.contains(chaveDe(unidade, ano, texto(titulo, "CARNUMMAT"))));
             });
         }},
        // By due date over every date of the history: every unpaid title.
        {"aviso de cobrança (1) por data",
         [](const QString& unidade, const QString& ano, const Tabelas&, QString* erro) {
             return daCartaGenerica(buscaGenerica(unidade, ano, QDate(1990, 1, 1), QDate(2100, 12, 31)), erro);
         },
         [](const QString& unidade, const QString&, const Tabelas& t) {
             return genericaEsperada(unidade, t, [](const Mapa& titulo, const Mapa&) {
                 return semPagamentoAntes(titulo, QDate(1900, 1, 1));
             });
         }},
        // By a period without titles: the year's titles with no payment date
        // of the students without a full scholarship in that year (none typed
        // is none). The year's discount is the one typed on the year's record
        // and the one the ledger billed it with last; where those and the
        // student's own today do not all agree on a full scholarship (utility
        // 112 zeroes the discount before the year's last parcels are billed),
        // the letter may name him or not.
        {"aviso de cobrança (1) por data sem títulos",
         [](const QString& unidade, const QString& ano, const Tabelas&, QString* erro) {
             return daCartaGenerica(buscaGenerica(unidade, ano, QDate(1980, 1, 1), QDate(1980, 1, 2)), erro);
         },
         [](const QString& unidade, const QString& ano, const Tabelas& t) {
             return genericaEsperada(unidade, t, [&](const Mapa& titulo, const Mapa& aluno) {
                 if (texto(titulo, "CARANOLET") != ano || data(titulo, "CARDATPAG").isValid())
                     return false;
                 const QString rgm = texto(titulo, "CARNUMMAT");
                 const auto numero = [](QString d) { return d.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); };
                 QList<bool> semBolsa{aluno.value(QStringLiteral("ALUPERDES")).toDouble() < 100};
                 if (const MatriculaDoLivro* doAno = t.livro ? t.livro->matricula(unidade, ano, rgm) : nullptr)
                     semBolsa << (numero(doAno->desconto) < 100);
                 if (const std::optional<QString> cobrado = t.livro ? t.livro->descontoDoAno(unidade, ano, rgm) : std::nullopt)
                     semBolsa << (numero(*cobrado) < 100);
                 if (semBolsa.contains(true) && semBolsa.contains(false)) {
                     t.talvez.insert(unidade + QLatin1Char('/') + rgm);
                     return false;
                 }
                 return semBolsa.first();
             });
         }},
        // The letter by school year: each enrolment of the year but "O" and
        // "T" (the year's own type) with unpaid titles of the year, due in
        // whichever calendar year, names their months.
        {"aviso de cobrança (2)",
         [](const QString& unidade, const QString& ano, const Tabelas&, QString* erro) -> std::optional<Cartas> {
             const auto lidas = buscaCartasPorAno(unidade, ano);
             if (!lidas)
                 return falhou(lidas, erro);
             Cartas c;
             for (const CartaPorAno& carta : *lidas)
                 c[unidade + QLatin1Char('/') + carta.rgm] << mesesDaCarta(carta.meses);
             return c;
         },
         [](const QString& unidade, const QString& ano, const Tabelas& t) {
             Cartas c;
             for (const Mapa& r : t.registros) {
                 const QString rgm = texto(r, "HISNUMMAT");
                 if (texto(r, "HISNUMUNI") != unidade || texto(r, "HISANOLET") != ano || t.tipoDoAno(r) == QLatin1String("O")
                     || t.tipoDoAno(r) == QLatin1String("T"))
                     continue;
                 QSet<QString> meses;
                 for (const Mapa& titulo : t.titulosDe.value(chaveDe(unidade, ano, rgm)))
                     if (data(titulo, "CARDATVEN").isValid() && semPagamentoAntes(titulo, QDate(1950, 1, 1))) {
                         // A month of another calendar year than the school
                         // year's number says its year ("Dezembro de 2027").
                         const QDate vencimento = data(titulo, "CARDATVEN");
                         meses.insert(mesCapitalizado(vencimento.month())
                                      + (QString::number(vencimento.year()) == ano ? QString()
                                                                                  : QStringLiteral("de") + QString::number(vencimento.year())));
                         if (texto(titulo, "CARNUMPAR") == QLatin1String("99"))
                             meses.insert(QStringLiteral("Matrícula"));
                     }
                 if (!meses.isEmpty())
                     c[unidade + QLatin1Char('/') + rgm] = QStringList(meses.cbegin(), meses.cend());
             }
             return ordenadas(c);
         }},
        // The letter of overdue months, "MENSALIDADES": the unit's unpaid
        // fees of any year of each enrolment not transferred.
        {"aviso de cobrança com os meses, mensalidades",
         [](const QString& unidade, const QString& ano, const Tabelas& t, QString* erro) {
             const BuscaDaCartaDeMeses b = buscaDeMeses(unidade, ano, TitulosDaCarta::Mensalidades);
             return cartasDeMatriculas(b, [&] { return buscaTitulosDaCarta(b); }, t.hoje, erro);
         },
         [](const QString& unidade, const QString& ano, const Tabelas& t) {
             return dasMatriculasEsperadas(unidade, ano, t, {{QStringLiteral("T")}, true, [](const Mapa& titulo) {
                                                                 return texto(titulo, "CARTIPPAG") == QLatin1String("P")
                                                                        && semPagamentoAntes(titulo, QDate(1900, 1, 1));
                                                             }});
         }},
        // "GERAL": every kind but the refinanced debt, with no payment
        // date, due in the period.
        {"aviso de cobrança com os meses, geral",
         [](const QString& unidade, const QString& ano, const Tabelas& t, QString* erro) {
             const BuscaDaCartaDeMeses b = buscaDeMeses(unidade, ano, TitulosDaCarta::Geral);
             return cartasDeMatriculas(b, [&] { return buscaTitulosDaCarta(b); }, t.hoje, erro);
         },
         [](const QString& unidade, const QString& ano, const Tabelas& t) {
             const QDate inicio(ano.toInt() - 1, 1, 1), fim(ano.toInt(), 12, 1);
             return dasMatriculasEsperadas(unidade, ano, t, {{QStringLiteral("T")}, true, [=](const Mapa& titulo) {
                                                                 const QDate vence = data(titulo, "CARDATVEN");
                                                                 return texto(titulo, "CARTIPPAG") != QLatin1String("D")
                                                                        && !data(titulo, "CARDATPAG").isValid() && vence >= inicio
                                                                        && vence <= fim;
                                                             }});
         }},
        // The letter of corrected debts, by family, "GERAL": unpaid titles
        // of a value, every kind but the refinanced debt, due from the year
        // before the school year to the emission, of each enrolment neither
        // transferred nor abandoned.
        {"aviso de cobrança com débitos corrigidos",
         [](const QString& unidade, const QString& ano, const Tabelas& t, QString* erro) {
             BuscaDaCartaDeMeses b = buscaDeMeses(unidade, ano, TitulosDaCarta::Geral);
             b.porFamilia = true;
             return cartasDeMatriculas(b, [&] { return buscaTitulosDaCartaDeDebitos(b, t.hoje); }, t.hoje, erro);
         },
         [](const QString& unidade, const QString& ano, const Tabelas& t) {
             const QDate inicio(ano.toInt() - 1, 1, 1), emissao = t.hoje;
             return dasMatriculasEsperadas(unidade, ano, t,
                                           {{QStringLiteral("T"), QStringLiteral("A")}, false, [=](const Mapa& titulo) {
                                                const QDate vence = data(titulo, "CARDATVEN");
                                                return texto(titulo, "CARTIPPAG") != QLatin1String("D")
                                                       && !data(titulo, "CARDATPAG").isValid()
                                                       && titulo.value(QStringLiteral("CARVALCAR")).toDouble() > 0 && vence >= inicio
                                                       && vence <= emissao;
                                            }});
         }},
        // The letter in two models, "MENSALIDADES": the unit's unpaid fees
        // of the school year, every enrolment of the year.
        {"aviso de cobrança em dois modelos",
         [](const QString& unidade, const QString& ano, const Tabelas& t, QString* erro) {
             BuscaDaCartaDeMeses b = buscaDeMeses(unidade, ano, TitulosDaCarta::Mensalidades);
             b.todosOsTipos = true;
             return cartasDeMatriculas(b, [&] { return buscaTitulosDoModelo(unidade, ano, TitulosDoModelo::Mensalidades); }, t.hoje,
                                       erro);
         },
         [](const QString& unidade, const QString& ano, const Tabelas& t) {
             return dasMatriculasEsperadas(unidade, ano, t, {{}, false, [&](const Mapa& titulo) {
                                                                 return texto(titulo, "CARTIPPAG") == QLatin1String("P")
                                                                        && texto(titulo, "CARANOLET") == ano
                                                                        && semPagamentoAntes(titulo, QDate(1900, 1, 1));
                                                             }});
         }},
        // The letter by series and due-date period, each series of the year.
        {"aviso de cobrança por série e período",
         [](const QString& unidade, const QString& ano, const Tabelas& t, QString* erro) -> std::optional<Cartas> {
             Cartas c;
             for (const QString& serie : seriesDoAno(unidade, ano, t)) {
                 const auto alunos = buscaAlunosDaCartaPorSerie(unidade, ano, serie, {});
                 if (!alunos)
                     return falhou(alunos, erro);
                 const auto titulos = buscaTitulosDaCartaPorSerie(unidade, ano, serie, {}, kInicioDaCartaPorSerie, t.hoje);
                 if (!titulos)
                     return falhou(titulos, erro);
                 for (const CartaPorSerie& carta : cartasPorSerie(*alunos, *titulos, ano, t.hoje))
                     c[unidade + QLatin1Char('/') + carta.rgm.mid(5)] << datasDasLinhas(carta.mensalidades + carta.material + carta.reserva);
             }
             return ordenadas(c);
         },
         cartasPorSerieEsperadas},
        // The booklet of overdue titles: a slip for each title of the year
        // with a value and no payment date, due by the reference date, of an
        // enrolment of the year not transferred.
        {"carnês em atraso",
         [](const QString& unidade, const QString& ano, const Tabelas& t, QString* erro) -> std::optional<Cartas> {
             const auto alunos = buscaAlunosDoCarne(unidade, ano, {}, {});
             if (!alunos)
                 return falhou(alunos, erro);
             const auto titulos = buscaTitulosDoCarne(unidade, ano, {}, {}, t.hoje);
             if (!titulos)
                 return falhou(titulos, erro);
             Cartas c;
             for (const Linha& titulo : *titulos)
                 if (alunoDoCarne(titulo, *alunos))
                     c[unidade + QLatin1Char('/') + texto(titulo, "CARNUMMAT")] << tituloComoNaCarta(titulo, kColunasDoCarne);
             return ordenadas(c);
         },
         [](const QString& unidade, const QString& ano, const Tabelas& t) {
             Cartas c;
             for (const Mapa& titulo : t.titulos) {
                 const auto r = t.registroDe.constFind(chaveDe(unidade, ano, texto(titulo, "CARNUMMAT")));
                 if (texto(titulo, "CARNUMUNI") != unidade || texto(titulo, "CARANOLET") != ano || r == t.registroDe.cend()
                     || !matriculaCompleta(*r, t) || texto(*r, "HISTIPMAT") == QLatin1String("T")
                     || titulo.value(QStringLiteral("CARVALCAR")).toDouble() <= 0 || data(titulo, "CARDATPAG").isValid()
                     || data(titulo, "CARDATVEN") > t.hoje)
                     continue;
                 c[unidade + QLatin1Char('/') + texto(titulo, "CARNUMMAT")] << tituloComoNaCarta(titulo, kColunasDoCarne);
             }
             return ordenadas(c);
         }},
    };
    return lista;
}

// Each letter in each unit and year of the moment against the tables.
QStringList confereAsCartas(const Historia& h, const QString& quando, const QDate& hoje)
{
    QString erro;
    std::optional<Tabelas> t = tabelas(hoje, &erro);
    if (!t)
        return {quando + QStringLiteral(": as tabelas não foram lidas: ") + erro};
    t->livro = &h.escola.livro;
    QStringList achados;
    auto compara = [&](const QString& onde, const std::optional<Cartas>& lidas, const Cartas& devidas) {
        if (!lidas) {
            achados << onde + QStringLiteral(": a busca falhou: ") + erro;
            return;
        }
        for (auto i = devidas.cbegin(); i != devidas.cend(); ++i)
            if (t->talvez.contains(i.key()))
                continue;
            else if (!lidas->contains(i.key()))
                achados << onde + QStringLiteral(": %1 sem carta, deve nomear %2").arg(i.key(), i.value().join(QStringLiteral(", ")));
            else if (lidas->value(i.key()) != i.value())
                achados << onde + QStringLiteral(": a carta de %1 nomeia %2, deve %3")
                                      .arg(i.key(), lidas->value(i.key()).join(QStringLiteral(", ")), i.value().join(QStringLiteral(", ")));
        for (auto i = lidas->cbegin(); i != lidas->cend(); ++i)
            if (!devidas.contains(i.key()) && !t->talvez.contains(i.key()))
                achados << onde + QStringLiteral(": carta a mais de %1 (%2)").arg(i.key(), i.value().join(QStringLiteral(", ")));
    };
    for (const QString& ano : h.anos) {
        for (const CartaDaHistoria& carta : cartas())
            for (const QString& unidade : h.escola.unidades) {
                t->talvez.clear();
                const Cartas devidas = carta.esperadas(unidade, ano, *t);
                compara(QStringLiteral("%1, %2 unidade %3, ano letivo %4").arg(quando, QString::fromUtf8(carta.nome), unidade, ano),
                        carta.roda(unidade, ano, *t, &erro), devidas);
            }
        t->talvez.clear();
        compara(QStringLiteral("%1, aviso por e-mail, ano letivo %2").arg(quando, ano), avisosPorEmail(ano, *t), avisosEsperados(ano, *t));
    }
    return achados;
}

class CartasDaHistoria : public ::testing::TestWithParam<quint64> {};

// After each month of the history, every collection letter and notice of
// each unit and school year goes to the students its rule picks, each
// naming the titles of his own unit its rule takes, each once.
// A history that fails shows its first findings: the looks stop past 40.
const OlharDaHistoria olhar("CartasDaHistoria", [](const Momento& m) {
    return m.fimDoMes && m.h.achadosNosMomentos.size() <= 40
               ? confereAsCartas(m.h, QStringLiteral("depois de %1").arg(m.hoje.toString(QStringLiteral("MM/yyyy"))), m.hoje)
               : QStringList();
});

TEST_P(CartasDaHistoria, CadaCartaNomeiaOsTitulosDaUnidadeEmCadaMes)
{
    confereAHistoria(GetParam(), [](const Historia& h, const QString&) { return h.achadosNosMomentos; });
}

INSTANTIATE_TEST_SUITE_P(Sementes, CartasDaHistoria, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
