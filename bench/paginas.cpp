// The two longest graphic jobs of the large school, as their windows run
// them from the click to the last page: the overdue booklet of the whole
// school and the receipts of the year. One job a run, so that the process's
// peak memory (e.g. /usr/bin/time -v) is the job's:
//   paginas BANCO carne|recibos visualiza|pdf|monta
// BANCO: a school built by gera_escola (a copy is opened). "visualiza"
// opens the preview and closes it once it shows its first page; "pdf"
// writes the job to a temporary PDF file; "monta" lays it out whole.
#include "app/Sessao.h"
#include "db/Banco.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/FontesDosImpressos.h"
#include "platform/ui/Mensagens.h"
#include "reports/delinquency/CarneEmAtraso.h"
#include "reports/lists/Recibos.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class SemMensagens final : public ui::Mensagens {
public:
    ui::Resposta mostra(const QString&, const QString& texto, ui::Icone, ui::Botoes) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(texto));
        return ui::Resposta::Sim;
    }
};

// The receipts window's job for the benchmarks: its search of the year's
// monthly fees (of a series and class when given), then the report laid
// out as the window lays it. False when a read failed.
bool recibosDoAno(relatorio::Relatorio& r, const QString& ano, const QString& serie = {},
                         const QString& turma = {})
{
    recibos::FiltroVariasParcelas f;
    f.ano = ano;
    f.serie = serie;
    f.turma = turma;
    f.tipo = QStringLiteral("P");
    f.parcelaInicial = QStringLiteral("01");
    f.parcelaFinal = QStringLiteral("12");
    const auto a = recibos::alunosDoRecibo(f);
    const auto turmas = a ? recibos::descricoesDeTurma() : db::Lido<QHash<QString, QString>>(a.falha());
    const auto paginas = turmas ? recibos::paginasVariasParcelas(*a, f, *turmas, sessao().UniNome, QString())
                                : db::Lido<recibos::Linhas>(turmas.falha());
    if (!paginas)
        return false;
    recibos::montaReciboVariasParcelas(r, *paginas, QImage());
    return true;
}

std::unique_ptr<relatorio::Relatorio> carnes(const QString& ano)
{
    using namespace inadimplencia;
    const QString un = QStringLiteral("01");
    const auto alunos = buscaAlunosDoCarne(un, ano, {}, {});
    const auto titulos = buscaTitulosDoCarne(un, ano, {}, {}, QDate(ano.toInt(), 12, 31));
    const auto eventos = consulta(QStringLiteral("SELECT EVECODEVE, EVEDESEVE FROM XOVDEVE WHERE EVENUMUNI = ?"), {un});
    if (!alunos || !titulos || !eventos)
        return nullptr;
    QHash<QString, QString> nomes;
    for (const Linha& e : *eventos)
        nomes.insert(texto(e, "EVECODEVE"), texto(e, "EVEDESEVE"));
    DadosDoCarne d;
    d.anoLetivo = ano;
    d.nomeCurto = QStringLiteral("COLEGIO MORVALI");
    d.nomeFixo = QStringLiteral("COLEGIO MORVALINE");
    d.cnpj = QStringLiteral("12.345.678/0001-90");
    d.instrucoes = {QStringLiteral("Após o vencimento cobrar multa de 2%"), QStringLiteral("e juros de 0,033% ao dia"),
                    QStringLiteral("Não receber após 30 dias")};
    d.linhaDeCorte = true;
    d.hoje = QDate(ano.toInt(), 12, 31);
    return carnesEmAtraso(*titulos, *alunos, nomes, d);
}

std::unique_ptr<relatorio::Relatorio> recibosDaEscola(const QString& ano)
{
    auto r = std::make_unique<relatorio::Relatorio>();
    return recibosDoAno(*r, ano) ? std::move(r) : nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || !QStringList{"carne", "recibos"}.contains(args[2])
        || !QStringList{"visualiza", "pdf", "monta"}.contains(args[3])) {
        std::fprintf(stderr, "usage: paginas BANCO carne|recibos visualiza|pdf|monta\n");
        return 2;
    }
    // The printouts' own faces, loaded at start as the program loads them.
    if (QString erroDasFontes; !fontes::carrega(&erroDasFontes)) {
        std::fprintf(stderr, "%s\n", qPrintable(erroDasFontes));
        return 1;
    }
    SemMensagens semMensagens;
    ui::instalaMensagens(&semMensagens);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("escola.fdb"));
    QString erro;
    if (!QFile::copy(args[1], caminho) || !db::abreBanco(caminho, &erro)) {
        std::fprintf(stderr, "cannot open a copy of %s: %s\n", qPrintable(args[1]), qPrintable(erro));
        return 1;
    }
    sessao().UnidadeAtual = QStringLiteral("01");
    sessao().UniNome = QStringLiteral("COLEGIO MORVALINE");
    const QString ano = QStringLiteral("2026");

    QElapsedTimer relogio;
    relogio.start();
    auto r = args[2] == QLatin1String("carne") ? carnes(ano) : recibosDaEscola(ano);
    if (!r) {
        std::fprintf(stderr, "the search failed\n");
        return 1;
    }
    const qint64 busca = relogio.elapsed();
    qsizetype paginas = -1;
    if (args[3] == QLatin1String("visualiza")) {
        QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        r->visualiza();
    } else if (args[3] == QLatin1String("pdf")) {
        if (!r->gravaPdf(pasta.filePath(QStringLiteral("job.pdf")), &erro)) {
            std::fprintf(stderr, "%s\n", qPrintable(erro));
            return 1;
        }
    } else {
        paginas = r->monta().paginas.size();
    }
    std::printf("%s %s: search %.2f s, whole job %.2f s%s\n", qPrintable(args[2]), qPrintable(args[3]), busca / 1000.0,
                relogio.elapsed() / 1000.0, paginas >= 0 ? qPrintable(QStringLiteral(", %1 pages").arg(paginas)) : "");
    r.reset();
    db::fechaBanco();
    return 0;
}
