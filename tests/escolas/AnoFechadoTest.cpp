#include "Impressos.h"
#include "Semeadas.h"

#include "app/Sessao.h"
#include "support/GravadorDeMensagens.h"
#include "support/TodosOsRelatorios.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

// A closed school year stays closed. At the close of each school year of a
// seeded history (HistoriaSemeada.h) its titles and year records are kept,
// and the lists of that year a clerk prints in each unit are rendered to
// text; at the end of every later month of the history they are read again,
// and printed again at the end of each quarter and of each month the clerk
// changed a child's billing or a title in. Only what the history itself did
// to that year since may differ: a title of it paid or undone at the
// counter, or refinanced, and the lines of its child. A child's discount, due day or fee changed in a
// later year (HistoriaDasFichas.h) changes nothing of a year already
// closed.
namespace {

using namespace escolas;

QString texto(const QVariantMap& l, const char* coluna) { return l.value(QString::fromLatin1(coluna)).toString().trimmed(); }

QString chaveDoTitulo(const QVariantMap& t)
{
    return QStringLiteral("%1/%2/%3/%4/%5/%6")
        .arg(texto(t, "CARNUMUNI"), texto(t, "CARANOLET"), texto(t, "CARNUMMAT"), texto(t, "CARTIPPAG"), texto(t, "CARNUMPAR"))
        .arg(t.value(QStringLiteral("CARCODEVE")).toInt());
}

// What a title holds that a closed year keeps: amounts, dates, discount,
// its number and how it was settled.
QString estadoDoTitulo(const QVariantMap& t)
{
    QStringList partes;
    for (const char* c : {"CARVALCAR", "CARPERDES", "CARDATVEN", "CARDATPAG", "CARVALPAG", "CARVALMUL", "CARNOSSO", "CARTIPBAI"}) {
        const QVariant v = t.value(QString::fromLatin1(c));
        partes << QString::fromLatin1(c) + QLatin1Char('=')
                      + (v.isNull()                                ? QStringLiteral("vazio")
                         : v.typeId() == QMetaType::Double         ? QString::number(v.toDouble(), 'f', 4)
                         : v.typeId() == QMetaType::QDate          ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                                   : v.toString().trimmed());
    }
    return partes.join(QLatin1Char(' '));
}

QString estadoDoRegistro(const RegistroNoMomento& r)
{
    return QStringLiteral("tipo %1, série %2, turma %3, transferência %4")
        .arg(r.tipo, r.serie, r.turma, r.transferencia.isValid() ? r.transferencia.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-"));
}

// The lists of a school year a clerk prints, each as its window runs it.
struct ListaDoAno {
    const char* nome;
    const char* janela;
    QList<todos::Escolha> escolhas;  // ANOBOX set to the year where the window has one
    bool comAno = false;
};

QList<ListaDoAno> listasDoAno()
{
    return {
        {"lista de classe, descontos", "Tlista_classe_fina", {{"rbGeral", true}, {"rbDescontos", true}, {"cbTransferidos", true}}, true},
        {"lista de classe, receitas", "Tlista_classe_fina", {{"rbGeral", true}, {"rbReceitas", true}, {"cbTransferidos", false}}, true},
        {"relação de vencimentos", "TREL_VEN", {}, true},
        {"bolsistas por tipo", "TRel_Bolsista_Quelm",
         {{"CB_N", true}, {"CB_B", true}, {"CB_D", true}, {"CB_F", true}, {"CB_S", true}, {"CB_T", true}}},
        {"irmãos", "TREL_mx_irmao", {{"cbirm", false}, {"CBvrl", true}}},
        {"bolsistas por percentual", "TREL_VEN2", {{"rbm", true}, {"cbdtur", false}}},
        {"descontos", "TREL_VEN2", {{"rbdes", true}, {"cbdtur", false}}},
        {"mapa financeiro", "Tlista_map_fina", {}},
    };
}

// Every list of the year in every unit, each line as printed (the pages of
// graphic reports line by line, their texts left to right).
QMap<QString, QStringList> imprimeOAno(const Historia& h, const QString& ano)
{
    QMap<QString, QStringList> textos;
    // In the unit's login of the year, as the history's clerks work (the
    // main window is not opened: it would connect to the database again).
    todos::registraTodasAsJanelas();
    // The recorder leaves no service behind it: the history's own comes back.
    const DevolveAsMensagens devolve;
    GravadorDeMensagens mensagens;
    for (const QString& unidade : h.escola.unidades) {
        const NaUnidade login(h.doAno(ano), unidade, true);
        sessao().DireitosUsuario = QString(250, QLatin1Char('S'));
        for (const ListaDoAno& l : listasDoAno()) {
            QList<todos::Escolha> escolhas = l.escolhas;
            if (l.comAno)
                escolhas.prepend({"ANOBOX", ano});
            const todos::Paginas p = todos::executa(QString::fromLatin1(l.janela), mensagens, escolhas);
            QStringList linhas;
            if (!p.falha.isEmpty())
                linhas << QStringLiteral("falhou: ") + p.falha;
            for (const matricial::Trabalho& t : p.matriciais)
                linhas << linhasDe(t);
            for (const relatorio::Documento& d : p.graficos)
                linhas << linhasDe(d);
            for (const QString& m : p.mensagens)
                linhas << QStringLiteral("mensagem: ") + m;
            // The moment a page prints is not the year's.
            for (QString& linha : linhas)
                linha = todos::semOMomentoDaImpressao(linha);
            textos.insert(QStringLiteral("%1 da unidade %2").arg(QString::fromUtf8(l.nome), unidade), linhas);
        }
    }
    return textos;
}

// A school year as it stood at its close.
struct AnoNoFechamento {
    QString ano;
    QString momento;  // the moment of its close
    QDate fechadoEm;  // the last day of the month it closed in
    QHash<QString, QString> titulos;    // by chaveDoTitulo
    QHash<QString, QString> registros;  // by Momento::chave
    QMap<QString, QStringList> listas;  // by list and unit
};

// The closes of the history lived now (a new history begins at its first month).
QList<AnoNoFechamento>& fechados()
{
    static QList<AnoNoFechamento> f;
    return f;
}

// The month a school year closes in: December, or July of the next
// calendar year when the history bills it from August to July (a child's
// second year, or units' every year from the second on).
QDate fechamentoDe(const Historia& h, const QString& ano)
{
    const bool agostoAJulho =
        (ano == h.anos.value(1)
         && std::any_of(h.calendario.cbegin(), h.calendario.cend(),
                        [](const QString& c) { return c.contains(QStringLiteral("agosto a julho")); }))
        || (!h.unidadesDeAgosto.isEmpty() && h.anos.indexOf(ano) >= 1);
    return agostoAJulho ? QDate(ano.toInt() + 1, 7, 31) : QDate(ano.toInt(), 12, 31);
}

// The children (unit/year/RGM) of a closed year whose titles the history
// changed since its close: a counter payment or its undoing, a plan of
// "Controle de Dívidas".
QSet<QString> mexidosDesde(const Historia& h, const AnoNoFechamento& f)
{
    QSet<QString> mexidos;
    for (const PagamentoNoCaixa& p : h.pagamentosNoBalcao) {
        const QStringList k = p.titulo.split(QLatin1Char('/'));
        const QDate quando = QDate::fromString(QStringLiteral("01/") + p.quando, QStringLiteral("dd/MM/yyyy"));
        if (k.value(1) == f.ano && quando > f.fechadoEm)
            mexidos.insert(Momento::chave(k.value(0), k.value(1), k.value(2)));
    }
    for (const RefinanciamentoDaHistoria& r : h.refinanciamentos)
        mexidos.insert(Momento::chave(r.unidade, f.ano, r.rgm));
    return mexidos;
}

// The RGMs and names a line may hold for it to be a mexido child's line.
QStringList marcasDe(const Historia& h, const QSet<QString>& mexidos)
{
    QStringList marcas;
    for (const QString& k : mexidos) {
        const QString rgm = k.section(QLatin1Char('/'), 2, 2);
        marcas << rgm;
        for (const Percurso& c : h.criancas)
            if (c.rgms.contains(rgm))
                marcas << c.nome;
    }
    return marcas;
}

QStringList comparaAsListas(const AnoNoFechamento& f, const QMap<QString, QStringList>& agora, const QStringList& marcas)
{
    QStringList achados;
    for (auto l = f.listas.cbegin(); l != f.listas.cend(); ++l) {
        const QStringList depois = agora.value(l.key());
        // The lines gone and the lines new, each counted.
        QHash<QString, int> conta;
        for (const QString& x : *l)
            ++conta[x];
        for (const QString& x : depois)
            --conta[x];
        const auto deMexido = [&](const QString& linha) {
            return std::any_of(marcas.cbegin(), marcas.cend(), [&](const QString& m) { return linha.contains(m); });
        };
        int mostradas = 0;
        for (auto c = conta.cbegin(); c != conta.cend() && mostradas < 4; ++c) {
            if (c.value() == 0 || deMexido(c.key()))
                continue;
            achados << QStringLiteral("%1 de %2 (impressa em %3): %4 \"%5\"")
                           .arg(l.key(), f.ano, f.momento, c.value() > 0 ? QStringLiteral("perdeu a linha") : QStringLiteral("ganhou a linha"),
                                c.key().simplified());
            ++mostradas;
        }
    }
    return achados;
}

QStringList olhaOAnoFechado(const Momento& m)
{
    if (m.ano == m.h.anos.first() && m.mes == 1)
        fechados().clear();
    if (!m.fimDoMes)
        return {};
    QStringList achados;
    for (AnoNoFechamento& f : fechados()) {
        const QSet<QString> mexidos = mexidosDesde(m.h, f);
        QSet<QString> vistos;
        for (const QVariantMap& t : m.titulos) {
            const QString k = chaveDoTitulo(t);
            if (k.section(QLatin1Char('/'), 1, 1) != f.ano)
                continue;
            vistos.insert(k);
            const QString aluno = k.section(QLatin1Char('/'), 0, 2);
            const QString antes = f.titulos.value(k);
            const QString agora = estadoDoTitulo(t);
            if (antes != agora && !mexidos.contains(aluno))
                achados << QStringLiteral("o título %1 do ano %2, fechado em %3, %4")
                               .arg(k, f.ano, f.momento,
                                    antes.isEmpty() ? QStringLiteral("apareceu: ") + agora
                                                    : QStringLiteral("era \"%1\" e está \"%2\"").arg(antes, agora));
        }
        for (auto t = f.titulos.cbegin(); t != f.titulos.cend(); ++t)
            if (!vistos.contains(t.key()) && !mexidos.contains(t.key().section(QLatin1Char('/'), 0, 2)))
                achados << QStringLiteral("o título %1 do ano %2, fechado em %3, sumiu (era \"%4\")").arg(t.key(), f.ano, f.momento, t.value());
        for (auto r = f.registros.cbegin(); r != f.registros.cend(); ++r) {
            const auto achado = m.registros.constFind(r.key());
            const RegistroNoMomento* agora = achado == m.registros.cend() ? nullptr : &achado.value();
            if (!agora || estadoDoRegistro(*agora) != r.value())
                achados << QStringLiteral("o histórico %1 do ano %2, fechado em %3, era \"%4\" e está \"%5\"")
                               .arg(r.key(), f.ano, f.momento, r.value(), agora ? estadoDoRegistro(*agora) : QStringLiteral("excluído"));
        }
        // The lists, printed again at the end of each quarter and of a month
        // the clerk changed a child's billing or a title in.
        const QString quando = m.hoje.toString(QStringLiteral("MM/yyyy"));
        const bool mudou = std::any_of(m.h.fichasMudadas.cbegin(), m.h.fichasMudadas.cend(), [&](const FichaMudada& x) { return x.quando == quando; })
                           || std::any_of(m.h.titulosAlterados.cbegin(), m.h.titulosAlterados.cend(), [&](const TituloAlterado& x) { return x.quando == quando; });
        if (m.mes % 3 == 0 || mudou)
            achados << comparaAsListas(f, imprimeOAno(m.h, f.ano), marcasDe(m.h, mexidos));
    }
    // The close of a year lived: kept after the comparisons of the years before it.
    for (const QString& ano : m.h.anos) {
        const QDate fecha = fechamentoDe(m.h, ano);
        if (ano == m.h.anos.last() || fecha.year() != m.hoje.year() || fecha.month() != m.hoje.month())
            continue;
        AnoNoFechamento f{ano, m.nome, fecha, {}, {}, {}};
        for (const QVariantMap& t : m.titulos)
            if (texto(t, "CARANOLET") == ano)
                f.titulos.insert(chaveDoTitulo(t), estadoDoTitulo(t));
        for (auto r = m.registros.cbegin(); r != m.registros.cend(); ++r)
            if (r.key().section(QLatin1Char('/'), 1, 1) == ano)
                f.registros.insert(r.key(), estadoDoRegistro(*r));
        f.listas = imprimeOAno(m.h, ano);
        fechados() << f;
    }
    return achados;
}

class AnoFechado : public ::testing::TestWithParam<quint64> {};

const OlharDaHistoria olhar("AnoFechado", olhaOAnoFechado);

TEST_P(AnoFechado, UmAnoFechadoSoMudaNosTitulosQueAHistoriaMexeuDepois)
{
    confereAHistoria(GetParam(), [](const Historia& h, const QString&) { return umaVezCada(h.achadosNosMomentos); });
}

// A title the clerk altered holds, at the end of every month after, the due
// date typed, and while open the value typed as its value and as what it
// owes; the window said nothing on saving it.
QStringList olhaOsTitulosAlterados(const Momento& m)
{
    if (!m.fimDoMes)
        return {};
    QStringList achados;
    QHash<QString, const QVariantMap*> titulos;
    for (const QVariantMap& t : m.titulos)
        titulos.insert(chaveDoTitulo(t), &t);
    const auto centavos = [](const QVariant& v) { return v.isNull() ? -1 : qint64(std::llround(v.toDouble() * 100.0)); };
    for (const TituloAlterado& a : m.h.titulosAlterados) {
        if (!a.mensagens.isEmpty())
            achados << QStringLiteral("título %1 alterado em %2: a janela disse \"%3\"").arg(a.titulo, a.quando, a.mensagens);
        const QVariantMap* t = titulos.value(a.titulo);
        if (!t) {
            achados << QStringLiteral("título %1 alterado em %2: não está na tabela").arg(a.titulo, a.quando);
            continue;
        }
        const QDate vence = t->value(QStringLiteral("CARDATVEN")).toDate();
        const QDate pago = t->value(QStringLiteral("CARDATPAG")).toDate();
        const bool aberto = !pago.isValid() || pago < QDate(1950, 1, 1);
        const qint64 valor = centavos(t->value(QStringLiteral("CARVALCAR"))), deve = centavos(t->value(QStringLiteral("CARVALPAG")));
        if (vence != a.vencimento || (aberto && (valor != a.valor || deve != a.valor)))
            achados << QStringLiteral("título %1 alterado em %2 para vencimento %3 e valor %4: guarda vencimento %5, CARVALCAR %6, CARVALPAG %7%8")
                           .arg(a.titulo, a.quando, a.vencimento.toString(QStringLiteral("dd/MM/yyyy")), emReais(a.valor),
                                vence.toString(QStringLiteral("dd/MM/yyyy")), emReais(valor), emReais(deve),
                                aberto ? QString() : QStringLiteral(" (pago)"));
    }
    return achados;
}

class TitulosAlterados : public ::testing::TestWithParam<quint64> {};

const OlharDaHistoria olharDosAlterados("TitulosAlterados", olhaOsTitulosAlterados);

TEST_P(TitulosAlterados, UmTituloAlteradoGuardaOQueOBalconistaDigitou)
{
    confereAHistoria(GetParam(), [](const Historia& h, const QString&) { return umaVezCada(h.achadosNosMomentos); });
}

INSTANTIATE_TEST_SUITE_P(Sementes, TitulosAlterados, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

INSTANTIATE_TEST_SUITE_P(Sementes, AnoFechado, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
