#include "Semeadas.h"

#include "db/Banco.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"
#include "support/PastaTemporaria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QMap>
#include <QSet>
#include <optional>
#include <cstdio>
#include <utility>

namespace escolas {

QList<quint64> sementesDaIntegracao()
{
    // sorteia() takes the unit count from the seed's remainder by 4 and the
    // edition from its remainder by 15: seeds 0 to 14 reach them all.
    QList<quint64> lista;
    for (quint64 n = 0; n < 15; ++n)
        lista << n;
    for (const quint64 s : sementesDoCommit(commitDasSementes()))
        if (!lista.contains(s))
            lista << s;
    return lista;
}

QString commitDasSementes()
{
    static const QString commit = [] {
        QString c = qEnvironmentVariable("MORVALINE_COMMIT").trimmed();
        if (!c.isEmpty())
            return c;
        QProcess git;
        git.start(QStringLiteral("git"), {QStringLiteral("-C"), QStringLiteral(MORVALINE_FONTE), QStringLiteral("rev-parse"),
                                          QStringLiteral("HEAD")});
        if (git.waitForFinished(10000) && git.exitStatus() == QProcess::NormalExit && git.exitCode() == 0)
            c = QString::fromLatin1(git.readAllStandardOutput()).trimmed();
        return c;
    }();
    return commit;
}

QList<quint64> sementesDoCommit(const QString& commit, int quantas)
{
    QList<quint64> lista;
    bool ok = false;
    quint64 estado = commit.left(16).toULongLong(&ok, 16);
    if (commit.isEmpty() || !ok)
        return lista;
    // SplitMix64 over the commit's first 64 bits; seeds from 1,000 to
    // 999,999, past the fixed ones.
    while (lista.size() < quantas) {
        quint64 z = (estado += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        const quint64 semente = 1000 + z % 999000;
        if (!lista.contains(semente))
            lista << semente;
    }
    return lista;
}

std::string nomeDaSemente(const ::testing::TestParamInfo<quint64>& info)
{
    return "semente" + std::to_string(info.param);
}

namespace {

// A fresh database and working folder, the school made and checked in them
// by fazEConfere (given the folder for the school's files); the messages
// shown meanwhile, when wanted.
QStringList verificaNumBancoNovo(const std::function<QStringList(const QString& arquivos)>& fazEConfere, QStringList* mensagens)
{
    PastaTemporaria pasta;
    const QString banco = pasta.arquivo(QStringLiteral("escola.fdb"));
    QString erro;
    // The school's database is thrown away after the check: its commits
    // need not wait for the disk.
    if (!copiaModeloDoBanco(banco, &erro, EscritaNoDisco::DoSistema))
        return {QStringLiteral("o banco não foi copiado: ") + erro};
    pasta.escreve(QStringLiteral("caminho.txt"), banco.toUtf8() + "\n");
    if (!db::abreBanco(banco, &erro))
        return {QStringLiteral("o banco não abriu: ") + erro};
    QStringList achados;
    {
        GravadorDeMensagens gravador;
        achados = fazEConfere(pasta.arquivo(QStringLiteral("arquivos")));
        if (mensagens)
            *mensagens = gravador.textos();
        cancelaModaisPendentes();
    }
    db::fechaBanco();
    return achados;
}

// Copies a folder with everything in it; the reason when a file failed.
QString copiaAPasta(const QString& de, const QString& para)
{
    if (!QDir().mkpath(para))
        return QStringLiteral("a pasta %1 não foi criada").arg(para);
    const QDir origem(de);
    for (const QFileInfo& f : origem.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString destino = QDir(para).filePath(f.fileName());
        if (f.isDir()) {
            if (const QString e = copiaAPasta(f.filePath(), destino); !e.isEmpty())
                return e;
        } else if (!QFile::copy(f.filePath(), destino)) {
            return QStringLiteral("%1 não foi copiado").arg(f.filePath());
        }
    }
    return {};
}

// A seed's school, made or lived once in the process and kept for its
// checks: making a school through the windows, and more so living its
// history, takes longer than most checks of it. It is made in a folder of
// the process's own, the same for as long as it runs, since the school and
// its database name the files it wrote by their paths; a copy of that
// folder as the making left it is put back before each check, so a check
// that writes (a run cut in the middle, a return read) leaves nothing to
// the next.
struct Guardada {
    QTemporaryDir raiz;
    std::optional<quint64> semente;  // the seed made (none yet)
    QString erro;                    // why the school was not made
    std::optional<Escola> escola;
    std::optional<Historia> historia;
    QString pasta() const { return raiz.filePath(QStringLiteral("escola")); }
    QString copia() const { return raiz.filePath(QStringLiteral("copia")); }
    QString arquivos() const { return QDir(pasta()).filePath(QStringLiteral("arquivos")); }
};

// The seed's school of the seeded checks, and its history.
Guardada& escolaGuardada()
{
    static Guardada g;
    return g;
}

Guardada& historiaGuardada()
{
    static Guardada g;
    return g;
}

// Checks (confere) the seed's school kept in g, made first by faz (which
// fills g's school or history, or its reason) when g holds another seed.
QStringList verificaNaGuardada(Guardada& g, quint64 semente, const std::function<void(Guardada&)>& faz,
                               const std::function<QStringList(const Guardada&)>& confere)
{
    const QString banco = QDir(g.pasta()).filePath(QStringLiteral("escola.fdb"));
    const QString anterior = QDir::currentPath();
    const auto naPasta = [&](const std::function<QStringList()>& f) {
        QString erro;
        if (!db::abreBanco(banco, &erro))
            return QStringList{QStringLiteral("o banco não abriu: ") + erro};
        QDir::setCurrent(g.pasta());
        QStringList achados;
        {
            GravadorDeMensagens gravador;
            achados = f();
            cancelaModaisPendentes();
        }
        QDir::setCurrent(anterior);
        db::fechaBanco();
        return achados;
    };
    if (g.semente != semente) {
        g.semente.reset();
        g.escola.reset();
        g.historia.reset();
        g.erro.clear();
        QDir(g.pasta()).removeRecursively();
        QDir(g.copia()).removeRecursively();
        QString erro;
        if (!QDir().mkpath(g.pasta()) || !copiaModeloDoBanco(banco, &erro, EscritaNoDisco::DoSistema))
            return {QStringLiteral("o banco não foi copiado: ") + erro};
        QFile caminho(QDir(g.pasta()).filePath(QStringLiteral("caminho.txt")));
        if (!caminho.open(QIODevice::WriteOnly) || caminho.write(banco.toUtf8() + "\n") < 0)
            return {QStringLiteral("caminho.txt não foi escrito")};
        caminho.close();
        if (const QStringList a = naPasta([&] {
                faz(g);
                return QStringList();
            });
            !a.isEmpty())
            return a;
        if (!g.escola && !g.historia && g.erro.isEmpty())
            g.erro = QStringLiteral("sem motivo");
        if (const QString e = copiaAPasta(g.pasta(), g.copia()); !e.isEmpty())
            return {e};
        g.semente = semente;
    }
    if (!g.erro.isEmpty())
        return {QStringLiteral("a escola não foi feita: ") + g.erro};
    // The folder as the making left it.
    if (!QDir(g.pasta()).removeRecursively())
        return {QStringLiteral("a pasta da escola não foi apagada")};
    if (const QString e = copiaAPasta(g.copia(), g.pasta()); !e.isEmpty())
        return {e};
    return naPasta([&] { return confere(g); });
}

// The check of a seed's shape and, while it fails, of smaller shapes (at
// most `tentativas` of them; none with MORVALINE_ENCOLHE=0), reported
// through the running test with the smallest shape and the command.
void confereEEncolhe(quint64 semente, Forma forma, const std::function<QStringList(const Forma&)>& verifica, int tentativas)
{
    QStringList achados = verifica(forma);
    if (achados.isEmpty())
        return;
    int feitas = qEnvironmentVariable("MORVALINE_ENCOLHE") == QLatin1String("0") ? tentativas : 0;
    for (bool menor = true; menor && feitas < tentativas;) {
        menor = false;
        for (const Forma& candidata : menores(forma)) {
            if (++feitas > tentativas)
                break;
            const QStringList nela = verifica(candidata);
            if (!nela.isEmpty() && !nela.first().startsWith(QStringLiteral("a escola não foi feita"))) {
                forma = candidata;
                achados = nela;
                menor = true;
                break;
            }
        }
    }
    // The test without the seed's own parameter ("Sementes/Invariante.X/semente3"
    // becomes "Sementes/Invariante.X/*"): the seed picks the one that runs.
    QString teste = testeAtual();
    if (teste.count(QLatin1Char('/')) > 1)
        teste = teste.section(QLatin1Char('/'), 0, -2) + QStringLiteral("/*");
    ADD_FAILURE() << "semente " << semente << ": " << achados.size() << " achado(s) na menor escola que os mostra:\n"
                  << forma.descreve().toStdString() << achados.mid(0, 12).join(QLatin1Char('\n')).toStdString()
                  << (achados.size() > 12 ? "\n..." : "") << "\nreproduz: "
                  << comandoQueReproduz(semente, teste).toStdString();
}

}  // namespace

QStringList verificaNaForma(const Forma& forma, const Verificacao& verificacao, QStringList* mensagens)
{
    return verificaNumBancoNovo(
        [&](const QString& arquivos) {
            QString erro;
            const std::optional<Escola> escola = cria(forma, arquivos, &erro);
            if (!escola)
                return QStringList{QStringLiteral("a escola não foi feita: ") + erro};
            return verificacao(*escola, arquivos);
        },
        mensagens);
}

QStringList verificaAHistoria(const Forma& forma, const VerificacaoDaHistoria& verificacao)
{
    return verificaNumBancoNovo(
        [&](const QString& arquivos) {
            QString erro;
            const std::optional<Historia> historia = vive(forma, arquivos, &erro);
            if (!historia)
                return QStringList{QStringLiteral("a escola não foi feita: ") + erro};
            return verificacao(*historia, arquivos);
        },
        nullptr);
}

QString testeAtual()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(info->name())
                : QString();
}

namespace {

// The check of a seed: its own shape on the school kept in g (made by faz
// when g holds another seed), when guarda is set; the smaller shapes tried
// while it fails, each made anew by nova.
void confereComAGuardada(quint64 semente, const Forma& forma, bool guarda, Guardada& g, const std::function<void(Guardada&)>& faz,
                         const std::function<QStringList(const Guardada&)>& confere,
                         const std::function<QStringList(const Forma&)>& nova, int tentativas)
{
    bool daSemente = guarda;
    confereEEncolhe(
        semente, forma,
        [&](const Forma& f) {
            if (!std::exchange(daSemente, false))
                return nova(f);
            return verificaNaGuardada(g, semente, faz, confere);
        },
        tentativas);
}

}  // namespace

void confereASemente(quint64 semente, const Verificacao& verificacao)
{
    // The seed's own school is made once for all its checks.
    confereComAGuardada(
        semente, sorteia(semente), true, escolaGuardada(),
        [semente](Guardada& g) { g.escola = cria(sorteia(semente), g.arquivos(), &g.erro); },
        [&](const Guardada& g) { return verificacao(*g.escola, g.arquivos()); },
        [&](const Forma& f) { return verificaNaForma(f, verificacao); }, 40);
}

namespace {

// The looks at the moments of the checks, by test suite or by test.
QMap<QString, OlharDoMomento>& olharesDosTestes()
{
    static QMap<QString, OlharDoMomento> olhares;
    return olhares;
}

// The suite of the running test without the instantiation's prefix
// ("Sementes/CartasDaHistoria" is "CartasDaHistoria").
QString suiteDe(const char* nome) { return QString::fromLatin1(nome).section(QLatin1Char('/'), -1); }

// The name of a test without its seed ("CadaLista/semente3" is "CadaLista").
QString testeDe(const char* nome) { return QString::fromLatin1(nome).section(QLatin1Char('/'), 0, 0); }

// The name of the look a test's history is looked at by: the test's own
// ("ListasDaHistoria.OControle...") or its suite's; empty when it has none.
QString olharDoTeste(const QString& suite, const QString& teste)
{
    const QString proprio = suite + QLatin1Char('.') + teste;
    if (olharesDosTestes().contains(proprio))
        return proprio;
    return olharesDosTestes().contains(suite) ? suite : QString();
}

// The looks of the tests that run in this process.
QList<std::pair<QString, OlharDoMomento>> olharesQueRodam()
{
    QList<std::pair<QString, OlharDoMomento>> lista;
    const ::testing::UnitTest& testes = *::testing::UnitTest::GetInstance();
    QSet<QString> nomes;
    for (int i = 0; i < testes.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& s = *testes.GetTestSuite(i);
        for (int j = 0; j < s.total_test_count(); ++j)
            if (s.GetTestInfo(j)->should_run())
                if (const QString nome = olharDoTeste(suiteDe(s.name()), testeDe(s.GetTestInfo(j)->name())); !nome.isEmpty())
                    nomes.insert(nome);
    }
    for (auto o = olharesDosTestes().cbegin(); o != olharesDosTestes().cend(); ++o)
        if (nomes.contains(o.key()))
            lista.append({o.key(), o.value()});
    return lista;
}

}  // namespace

OlharDaHistoria::OlharDaHistoria(const char* nome, OlharDoMomento olhar)
{
    olharesDosTestes().insert(QString::fromLatin1(nome), std::move(olhar));
}

void confereAHistoria(quint64 semente, const VerificacaoDaHistoria& verificacao)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString nome = info ? olharDoTeste(suiteDe(info->test_suite_name()), testeDe(info->name())) : QString();
    const auto proprio = olharesDosTestes().constFind(nome);
    // A look the test set up itself (OlhaOsMomentos) is the one its
    // histories are looked at by: a named look never stands in its place.
    const bool daquiMesmo = olhaOsMomentos();
    const bool olha = !daquiMesmo && proprio != olharesDosTestes().cend();
    // A history takes a while: fewer smaller ones are tried. The seed's own
    // is lived once, with the looks of every check that runs, unless a look
    // of the test's own stands.
    confereComAGuardada(
        semente, formaDaHistoria(semente), !daquiMesmo, historiaGuardada(),
        [semente](Guardada& g) {
            const OlhaOsMomentosDeCada olhares(olharesQueRodam());
            g.historia = vive(formaDaHistoria(semente), g.arquivos(), &g.erro);
        },
        [&](const Guardada& g) {
            Historia h = *g.historia;
            h.achadosNosMomentos = olha ? h.achadosDosOlhares.value(nome) : QStringList();
            h.achadosDosOlhares.clear();
            return verificacao(h, g.arquivos());
        },
        [&](const Forma& f) {
            std::optional<OlhaOsMomentos> olhar;
            if (olha)
                olhar.emplace(*proprio);
            return verificaAHistoria(f, verificacao);
        },
        6);
}

QList<quint64> sementesDaHistoria()
{
    // Two to four units (a child moves between units), both Februaries,
    // every year type among them, both editions that read Itaú returns
    // (3 and 10) and both that send to Banco Real (1 and 8); RGMs that cross
    // 9999 during the history (1, 2, 6, 10) and RGMs of five digits in every
    // unit (3, 53, 55); a next year of 13 parcels beside one planned from
    // August to July, its enrolment billed in November (6, 17) or December
    // (42); edition 6's Banco do Brasil remittance, booklets through the
    // bank's accounts to the end of a range and return, with the six-digit
    // agreement's account saved first (6) and the seven-digit one's (21);
    // twins of one class under one roll-call number, told apart by their
    // RGMs alone when a family title is written (21); then the commit's own.
    QList<quint64> lista{1, 2, 3, 6, 10, 21, 53, 55, 17, 42};
    for (const quint64 s : sementesDoCommit(commitDasSementes(), 2))
        if (!lista.contains(s))
            lista << s;
    return lista;
}

Forma formaDeTresUnidades(int edicao, int ano)
{
    Forma f;
    f.edicao = edicao;
    f.ano = ano;
    f.diaDasGeracoes = 10;
    f.unidades << QStringLiteral("COLÉGIO SANT'ANNA") << QStringLiteral("COLÉGIO D'ÁVILA") << QStringLiteral("COLÉGIO CONCEIÇÃO");
    f.series << QList<Serie>{{QStringLiteral("1S"), QStringLiteral("1.250,00"), 125000}}
             << QList<Serie>{{QStringLiteral("1S"), QStringLiteral("980,50"), 98050}}
             << QList<Serie>{{QStringLiteral("1S"), QStringLiteral("2.000,01"), 200001}};
    f.baixas = f.refinancia = f.retorno = f.notas = f.carnes = false;
    return f;
}

Filho filhoDaPrimeiraSerie(int unidade, const QString& nome, bool semCarne)
{
    Filho f;
    f.unidade = unidade;
    f.serie = QStringLiteral("1S");
    f.turma = QStringLiteral("A");
    f.tipo = QStringLiteral("N");
    f.nome = nome;
    f.semCarne = semCarne;
    return f;
}

}  // namespace escolas
