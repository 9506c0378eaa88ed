// The large school's heaviest operations, each as a user waits for it: a
// window driven from its boxes and buttons to the last page laid out, or the
// functions the window calls up to the same point; each against one
// equivalent query read in the same run:
//   escola [--alunos N] [--unidades 1|2] [--semente S] [--banco PATH] [--so TEXT] [--frio operacao|equivalente|juncao]
// --banco reuses (a copy of) a school built by gera_escola; otherwise the
// school is built in a temporary folder. Each operation runs as the school's
// clerks run it over the whole school: once in every unit, logged in that
// unit, one after the other, the results summed; its equivalent reads or
// writes the whole school in one statement. Prints per operation the wall
// time, the statements executed at the Firebird client, the page fetches,
// the peak memory and the ratio to the equivalent query. A read is the
// median of three runs, in turns with its equivalent. A write runs three
// times and so does its equivalent, each on a fresh copy of the school (the
// same cache state for both, the order alternated); the medians are
// compared. Then the same rounds cold: each run of the operation and of its
// equivalent alone in a fresh process of this program (--frio, on the
// school as built), the order alternated the same way; the cold medians
// and their ratio close the line. An operation that fails prints no ratio and the benchmark exits
// 1; --help exits 0, an unknown option or a bad value 2.
#include "db/Consulta.h"
#include "db/ConsultaPorLinha.h"
#include "Contador.h"
#include "Escola.h"
#include "Escritas.h"
#include "GeracoesDoMes.h"
#include "ListasDoAno.h"
#include "Medicao.h"

#include "app/Sessao.h"
#include "bank/BaixaPorRetorno.h"
#include "billing/CarnesPorFamilia.h"
#include "billing/GeracaoDasEdicoes.h"
#include "billing/GeracaoDeCarnes.h"
#include "masterdata/TFrm_CadAluno_padrao.h"
#include "db/Banco.h"
#include "db/Criacao.h"
#include "platform/report/Captura.h"
#include "platform/report/Relatorio.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/FontesDosImpressos.h"
#include "platform/ui/Mensagens.h"
#include "reports/delinquency/Cartas.h"
#include "reports/delinquency/TREL_AVISO_COB2_UNIT.h"
#include "reports/delinquency/TRel_FINA4_Unit.h"
#include "reports/delinquency/Tfrm_Fone_Ina.h"
#include "reports/finance/PagamentosAoBanco.h"
#include "reports/finance/TFRM_Rel_Fechamento_Quelm.h"
#include "reports/finance/Tfrm_Pag_belmoro.h"
#include "reports/lists/Irmaos.h"
#include "reports/lists/Recibos.h"
#include "reports/lists/TRel_Etiq_Res3.h"
#include "reports/lists/TRel_Recibo_de_Mensalidade_Unit.h"
#include "reports/lists/TRel_Etiq_irmao_Unit.h"
#include "reports/lists/Tetiq_res.h"
#include "reports/lists/Tlista_classe_fina.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <algorithm>
#include <functional>

using escola::executa;
using escola::Operacao;
using escola::registroItau;
using escola::SemMensagens;

// Reads the options, opens or builds a school, logs the session into its first unit, then fills a
// table of operations whose functions capture the locals declared here by reference. With --frio
// one named operation runs and its time is printed; otherwise medeAsOperacoes runs the table
// through the Bancada callbacks set near the end. The order of the steps matters: the message
// handler and the captures must stand before a window opens, and the session must hold a unit
// before an operation runs.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that line. A value given by the caller is kept, which lets the windows be watched
    // on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // These defaults are repeated by hand in the usage text below, so a change here needs the same
    // change there.
    int alunos = 5000, numeroDeUnidades = 2;
    unsigned long long semente = 17;
    QString banco, so, frio;
    const QStringList args = app.arguments();
    // The stream is a parameter because the same text answers --help on standard output with exit
    // 0 and a bad command line on standard error with exit 2.
    auto uso = [](std::FILE* saida) {
        std::fprintf(saida, "usage: escola [--alunos N] [--unidades 1|2] [--semente S] [--banco PATH] [--so TEXT] [--frio WHAT]\n"
                            "  --alunos N     students of the school built (default 5000), or of the one in --banco\n"
                            "  --unidades U   units of the school built: 2 (default) or 1 (all in unit 01)\n"
                            "  --semente S    seed of the school built (default 17)\n"
                            "  --banco PATH   a copy of this school built by gera_escola, in place of building one\n"
                            "  --so TEXT      only the operations whose name contains TEXT\n"
                            "  --frio WHAT    operacao, equivalente or juncao: runs once the operation named --so (its\n"
                            "                 equivalent, or its plain join) on the school in --banco itself and prints\n"
                            "                 its time\n");
    };
    // Index 0 is the program's name, and from there options come in pairs of name and value. With
    // "--alunos 300 --so letter" the loop stops at i = 1 and i = 3. Help is tested first since it
    // is the one option without a value, and it is seen only in a name's place: in "--alunos
    // --help" the second word is taken as the number and refused.
    for (int i = 1; i < args.size(); i += 2) {
        const QString& opcao = args[i];
        if (opcao == QLatin1String("--help") || opcao == QLatin1String("-h")) {
            uso(stdout);
            return 0;
        }
        // An option added here also needs its own branch in the chain below, because the chain's
        // last else stores whatever reaches it as the --so text.
        const bool conhecida = opcao == QLatin1String("--alunos") || opcao == QLatin1String("--semente")
                               || opcao == QLatin1String("--unidades") || opcao == QLatin1String("--banco") || opcao == QLatin1String("--so")
                               || opcao == QLatin1String("--frio");
        // An unknown name and a missing value share this exit. Both formats take one string, the
        // option itself, so the same argument serves either.
        if (!conhecida || i + 1 >= args.size()) {
            std::fprintf(stderr, conhecida ? "escola: %s needs a value\n" : "escola: unknown option %s\n",
                         qPrintable(opcao));
            uso(stderr);
            return 2;
        }
        bool ok = true;
        // toInt sets ok while the left side of && is evaluated, and the right side reads it
        // afterwards, so the parse and the range are both checked. "12x" fails the parse; "0"
        // parses but is refused by the comparison. The unit count below is checked in the same
        // way, against 1 and 2.
        if (opcao == QLatin1String("--alunos"))
            ok = (alunos = args[i + 1].toInt(&ok)) > 0 && ok;
        else if (opcao == QLatin1String("--unidades"))
            ok = ((numeroDeUnidades = args[i + 1].toInt(&ok)) == 1 || numeroDeUnidades == 2) && ok;
        else if (opcao == QLatin1String("--semente"))
            semente = args[i + 1].toULongLong(&ok);
        else if (opcao == QLatin1String("--banco"))
            banco = args[i + 1];
        else if (opcao == QLatin1String("--frio"))
            ok = (frio = args[i + 1]) == QLatin1String("operacao") || frio == QLatin1String("equivalente")
                 || frio == QLatin1String("juncao");
        else
            so = args[i + 1];
        // The --banco and --so branches leave ok true, so this message speaks just of the options
        // whose values are checked.
        if (!ok) {
            std::fprintf(stderr, "escola: %s takes %s, not %s\n", qPrintable(opcao),
                         opcao == QLatin1String("--frio") ? "operacao, equivalente or juncao"
                         : opcao == QLatin1String("--unidades") ? "1 or 2" : "a positive number",
                         qPrintable(args[i + 1]));
            uso(stderr);
            return 2;
        }
    }
    // The printouts' own faces, loaded at start as the program loads them.
    if (QString erroDasFontes; !fontes::carrega(&erroDasFontes)) {
        // A failure of the surroundings exits 1, apart from the 2 of a wrong command line.
        // Stopping here keeps a run from measuring pages laid out with other faces than the
        // program's.
        std::fprintf(stderr, "%s\n", qPrintable(erroDasFontes));
        return 1;
    }
    // The handler is installed by address, so this object has to stay in scope for as long as
    // windows and runs may raise a message. It answers at once, and no dialog waits for a click in
    // the middle of a timed run.
    SemMensagens semMensagens;
    ui::instalaMensagens(&semMensagens);
    // The folder and everything in it go when main returns: the working school, the copy made for
    // each write and the remittance files. The paths built from it must not be used beyond that.
    QTemporaryDir pasta;
    // A cold run works on the school it is given, closed by the benchmark
    // that started it.
    const QString caminho = frio.isEmpty() ? pasta.filePath(QStringLiteral("escola.fdb")) : banco;
    // One error text is shared by the steps below and, by reference, by the callbacks that reopen
    // the school later.
    QString erro;
    QElapsedTimer relogio;
    relogio.start();
    // The year in t is used for a school from --banco too: the units are read for it, the session
    // is logged in it and the queries are bound to it. The reused school therefore has to hold
    // that year.
    escola::Tamanho t = escola::tamanhoPara(alunos, semente);
    t.unidades = numeroDeUnidades;
    if (!banco.isEmpty()) {
        // The copy is skipped in a cold run, where caminho is already the school given, and &&
        // then goes straight to opening it. In a normal run the work is done on the copy, so the
        // file named in --banco stays as it was.
        if ((frio.isEmpty() && !QFile::copy(banco, caminho)) || !db::abreBanco(caminho, &erro)) {
            std::fprintf(stderr, "cannot open a copy of %s: %s\n", qPrintable(banco), qPrintable(erro));
            return 1;
        }
    } else if (!db::criaBancoComEsquema(caminho, &erro) || !escola::geraEscola(t, &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    using escola::Unidade;
    // The units come from the open school and not from the --unidades option, so a reused school
    // is run with the units it really holds. The operations, the setup of the booklets and the
    // table's heading all go by this list.
    QList<Unidade> unidades;
    if (!escola::leUnidades(t.ano, &unidades, &erro)) {
        std::fprintf(stderr, "cannot read the units: %s\n", qPrintable(erro));
        return 1;
    }
    QStringList porUnidade;
    for (const Unidade& u : unidades)
        porUnidade << QStringLiteral("%1 in unit %2").arg(u.alunos).arg(u.numero);
    // A cold run must stay silent here: the process that started it reads its standard output and
    // expects the text to begin with "ms ". The seconds cover building or copying the school,
    // opening it and reading its units.
    if (frio.isEmpty())
        std::printf("school of %d students (%s; seed %llu) ready in %.1f s; %d cores\n", alunos,
                    qPrintable(porUnidade.join(QStringLiteral(", "))), semente, relogio.elapsed() / 1000.0,
                    QThread::idealThreadCount());
    // Logging into a unit does not touch the town, so this one value stays in the session for
    // every unit and every operation.
    sessao().UniMunicipio = QStringLiteral("CAMPINAS");
    // Graphic reports are laid out as the preview lays them out, page by
    // page into packed pages, not whole as tests capture them.
    relatorio::CapturaDeRelatorios capturaGrafica(relatorio::CapturaDeRelatorios::Montagem::ComoAJanela);
    // Dot-matrix jobs sent by the windows are collected here. Operations that build their own
    // Trabalho count its pages directly and do not depend on this capture.
    matricial::CapturaDeImpressao capturaMatricial;

    const QString ano = QString::number(t.ano);
    // Today is read once, so the letters, the searches and the values bound to the equivalent
    // queries agree on the same day even when a long run passes midnight.
    const QDate inicio(t.ano, 1, 1), fim(t.ano, 12, 31), hoje = QDate::currentDate();
    // The unit logged in, as the login leaves the session: the windows and
    // the functions they call work on it.
    QString un;
    // The unit goes to two places: un, which the operations capture by reference and put in their
    // requests, and the session, which the windows work on. They have to change together,
    // otherwise an operation would search one unit while logged in another.
    auto entraNaUnidade = [&](const Unidade& u) {
        un = u.numero;
        sessao().UnidadeAtual = sessao().UniNumero = u.numero;
        sessao().UniNome = u.nome;
        sessao().AnoLetivo = ano;
        sessao().LegendaUnidade = u.numero + QStringLiteral(" - ") + u.nome;
    };
    // The first unit is the resting state to which naEscola returns after each run. Operations
    // that are not wrapped in naEscola, such as the student window and the return file, rely on
    // finding it logged in.
    entraNaUnidade(unidades.value(0));
    // An operation as the clerks run it over the whole school: in every
    // unit, one after the other; what it produced, summed (-1 when it failed
    // in any unit).
    auto naEscola = [&](const std::function<qsizetype()>& operacao) {
        // The operation is captured by copy because the parameter refers to a function object that
        // may be gone once naEscola returns, while the wrapper is kept in the table and called
        // much later. The rest is captured by reference and lives in main.
        return [&, operacao]() -> qsizetype {
            qsizetype soma = 0;
            for (const Unidade& u : unidades) {
                entraNaUnidade(u);
                const qsizetype r = operacao();
                // A negative result ends the run at once and the units after it are not visited,
                // but the session still goes back to the first unit. Zero is a valid result: a
                // unit with nothing to print adds 0 to the sum.
                if (r < 0) {
                    std::fprintf(stderr, "failed in unit %s\n", qPrintable(u.numero));
                    entraNaUnidade(unidades.value(0));
                    return -1;
                }
                // With 120 pages in the first unit and 80 in the second, the result column shows
                // 200.
                soma += r;
            }
            entraNaUnidade(unidades.value(0));
            return soma;
        };
    };
    using namespace inadimplencia;

    // A window's job from the search to the last page laid out: the boxes
    // are filled, then its buttons clicked in turn (a button missing stops
    // it); the pages of what it printed, graphic or dot-matrix.
    auto pelaJanela = [&](QWidget& janela, std::initializer_list<const char*> botoes) -> qsizetype {
        // The order of the names is the order of the clicks, and click() returns after the slots
        // connected directly to the button have run. A search button named first has thus done its
        // work before the print button is reached.
        for (const char* nome : botoes) {
            auto* botao = janela.findChild<QPushButton*>(QString::fromLatin1(nome));
            if (!botao) {
                std::fprintf(stderr, "%s: no button %s\n", qPrintable(janela.objectName()), nome);
                return -1;
            }
            botao->click();
        }
        // The last job alone is counted, since the captures still hold the jobs of the units run
        // before it and naEscola does the summing. A graphic record is preferred to a dot-matrix
        // one, which holds because the captures are emptied after each measured run.
        if (!capturaGrafica.registros.isEmpty())
            return capturaGrafica.ultimo().paginas;
        return capturaMatricial.trabalhos.isEmpty() ? -1 : capturaMatricial.ultimo().paginas();
    };
    auto caixa = [](QWidget& janela, const char* nome) -> QWidget& {
        QWidget* w = janela.findChild<QWidget*>(QString::fromLatin1(nome));
        // qFatal ends the program, so the reference returned is always to a real widget. The
        // callers cast it without a check, so the name they pass must belong to a box of the type
        // they cast to.
        if (!w)
            qFatal("%s: no box %s", qPrintable(janela.objectName()), nome);
        return *w;
    };
    // A window whose year box takes the school year before its buttons are clicked.
    auto noAno = [&](QWidget& janela, const char* caixaDoAno, std::initializer_list<const char*> botoes) {
        // The text is written into the box without choosing an item of its list, which needs an
        // editable box. It has to be there before the clicks, as the search reads the window as it
        // stands.
        static_cast<QComboBox&>(caixa(janela, caixaDoAno)).setEditText(ano);
        return pelaJanela(janela, botoes);
    };

    // A report built by the functions a window calls, previewed as the
    // window previews it; its pages.
    auto visualizada = [&](relatorio::Relatorio& r) {
        r.visualiza();
        // Both arms are cast to qsizetype because this lambda declares no return type, and
        // mesesDaCarta and the letters return its value beside a qsizetype(-1). A lambda whose
        // returns differ in type does not compile.
        return capturaGrafica.registros.isEmpty() ? qsizetype(-1) : qsizetype(capturaGrafica.ultimo().paginas);
    };
    auto mesesDaCarta = [&](bool grafica) {
        BuscaDaCartaDeMeses b;
        b.unidade = un;
        b.anoLetivo = ano;
        const auto m = buscaMatriculasDaCarta(b);
        // When the first search fails, its failure is handed on as the result of the second, and
        // no titles are searched. Testing tt alone therefore covers both reads, and m may be
        // dereferenced once that test has passed.
        const auto tt = m ? buscaTitulosDaCarta(b) : inadimplencia::Lidas(m.falha());
        if (!tt)
            return qsizetype(-1);
        DadosDaCartaDeMeses d;
        d.anoLetivo = ano;
        d.emissao = d.comparecimento = d.hoje = hoje;
        if (grafica)
            return visualizada(*relatorioCartasDeMeses(*m, *tt, d));
        // The dot-matrix letter is written into a local job that counts its own pages, while the
        // graphic one above goes through the preview and is counted from the capture. Both start
        // from the same two searches, so the two table lines differ in the printing alone.
        matricial::Trabalho trabalho;
        imprimeCartasDeMeses(trabalho, *m, *tt, d);
        return qsizetype(trabalho.paginas());
    };
    // The receipts window of the year's monthly fees (of a series and
    // class when given), from its opening to the preview's last page.
    auto recibosPelaJanela = [&](const QString& serie, const QString& turma) {
        // This is used without naEscola, since one run of the window covers every unit; wrapping
        // it would count the same receipts once for each unit.
        TRel_Recibo_de_Mensalidade_Unit janela;
        static_cast<QComboBox&>(caixa(janela, "ANOBOX")).setCurrentText(ano);
        static_cast<QComboBox&>(caixa(janela, "SERBOX")).setCurrentText(serie);
        static_cast<QComboBox&>(caixa(janela, "TURBOX")).setCurrentText(turma);
        // Parcels 01 to 12 with the monthly type chosen match the CARTIPPAG = 'P' of the
        // equivalent query. The boxes are all filled before the first button is clicked.
        static_cast<QComboBox&>(caixa(janela, "cbParcelaIni")).setCurrentText(QStringLiteral("01"));
        static_cast<QComboBox&>(caixa(janela, "cbParcelaFim")).setCurrentText(QStringLiteral("12"));
        static_cast<QRadioButton&>(caixa(janela, "rbTipoP")).setChecked(true);
        return pelaJanela(janela, {"BitBtn1", "sbPrinter1"});
    };
    // A fragment to be put between a list of columns and further conditions. The year is its one
    // placeholder, so it comes first in the values of each query built on it: with a period added
    // they are year, start, end. The title is joined by year as well as by unit and student,
    // otherwise titles of other years would multiply the rows. No unit is named, because the
    // operation set against it runs in all of them.
    const QString juncaoDoAno = QStringLiteral(
        "FROM XOVDHIS h JOIN XOVDALU a ON a.ALUNUMUNI = h.HISNUMUNI AND a.ALUNUMMAT = h.HISNUMMAT "
        "JOIN XOVDCAR d ON d.CARNUMUNI = h.HISNUMUNI AND d.CARNUMMAT = h.HISNUMMAT AND d.CARANOLET = h.HISANOLET "
        "WHERE h.HISANOLET = ? ");
    // The receipts print every student of the year, of both units: the
    // paid monthly titles of the year with their students.
    const QString recibosPagos = QStringLiteral(
        "SELECT h.HISNUMUNI, h.HISNUMMAT, h.HISNUMSER, h.HISTIPTUR, a.ALUNOMALU, d.CARNUMPAR, d.CARVALPAG, d.CARDATVEN "
        "FROM XOVDHIS h JOIN XOVDALU a ON a.ALUNUMUNI = h.HISNUMUNI AND a.ALUNUMMAT = h.HISNUMMAT "
        "JOIN XOVDCAR d ON d.CARNUMUNI = h.HISNUMUNI AND d.CARNUMMAT = h.HISNUMMAT AND d.CARANOLET = h.HISANOLET "
        "WHERE h.HISANOLET = ? AND d.CARTIPPAG = 'P' AND d.CARDATPAG IS NOT NULL");
    // The order by family code puts the children of one family next to each other, as labels and
    // sibling lists need them. It gives one row for each enrolment, not for each family, so its
    // row count is not the number of labels.
    const QString familias = QStringLiteral(
        "SELECT a.ALUNUMCOD, a.ALUNUMMAT, a.ALUNOMALU, h.HISNUMSER, h.HISTIPTUR, r.RESNOMPAI, r.RESNOMMAE, r.RESDESEND, "
        "r.RESDESBAI, r.RESDESCID, r.RESNUMCEP FROM XOVDHIS h JOIN XOVDALU a ON a.ALUNUMUNI = h.HISNUMUNI "
        "AND a.ALUNUMMAT = h.HISNUMMAT JOIN XOVDRES r ON r.RESNUMUNI = a.ALUNUMUNI AND r.RESNUMCOD = a.ALUNUMCOD "
        "WHERE h.HISANOLET = ? ORDER BY a.ALUNUMCOD");

    // The booklet runs write the next school year: its enrolments copied
    // from this year's, twelve parcels a student, an Itaú account with its
    // remittance layout.
    const QString proximo = QString::number(t.ano + 1);
    // This request is a template. Each booklet operation copies it and fills in its own unit and
    // file, so nothing set for one unit or round is carried into the next.
    const billing::PedidoDeCarnes pedidoDeCarnes = escola::pedidoDoAnoSeguinte(proximo, hoje);
    // The setup runs once for each fresh copy, not once for each unit, so it is given the numbers
    // of all the units together.
    auto preparaCarnes = [&] {
        QStringList numeros;
        for (const Unidade& u : unidades)
            numeros << u.numero;
        return escola::preparaAnoSeguinte(numeros, ano, proximo);
    };
    using escola::insercaoDosCarnes;
    // These three are refilled by preparaRetorno on each fresh copy and read by the return
    // operation through references. The operation therefore depends on its setup having run first,
    // which emCopiaNova sees to.
    QByteArray retornoItau;
    qsizetype linhasDoRetorno = 0, titulosDoRetorno = 0;
    auto preparaRetorno = [&] { return escola::preparaRetorno(ano, &retornoItau, &linhasDoRetorno, &titulosDoRetorno); };

    // Each entry gives the name, the run, the equivalent query and its values; a write adds true
    // and its setup. The values must follow the order of the question marks. The name is also a
    // key: --so matches any part of it, but a cold run looks for the whole name and takes the
    // first match, so names must be unique. It is printed in a table cell as well, so it cannot
    // contain a vertical bar.
    QList<Operacao> operacoes{
        {"letter by school year (window)",
         naEscola([&] {
             // No box is filled here: the window searches with what it shows when it opens.
             TREL_AVISO_COB2_UNIT janela;
             janela.findChild<QPushButton*>(QStringLiteral("CHECA"))->click();
             janela.findChild<QPushButton*>(QStringLiteral("PRINT1"))->click();
             return capturaGrafica.registros.isEmpty() ? -1 : capturaGrafica.ultimo().paginas;
         }),
         QStringLiteral("SELECT h.HISNUMMAT, h.HISNUMSER, h.HISTIPTUR, a.ALUNOMALU, d.CARNUMPAR, d.CARDATVEN, "
                        "d.CARDATPAG ") + juncaoDoAno,
         {ano}},
        {"generic letter, due-date period",
         naEscola([&] {
             // The period given to the search is bound again in the equivalent query, so both
             // cover the titles due from 1 January to 31 December. The letter takes its students
             // from the titles found, not from a second search.
             BuscaDaCartaGenerica b;
             b.unidade = un;
             b.anoLetivo = ano;
             b.porData = true;
             b.inicio = inicio;
             b.fim = fim;
             const auto titulos = buscaCartaGenerica(b);
             if (!titulos)
                 return qsizetype(-1);
             DadosDaCarta d;
             d.anoLetivo = ano;
             d.hoje = hoje;
             return visualizada(*cartaGenerica(alunosDaBusca(*titulos), *titulos, d));
         }),
         QStringLiteral("SELECT a.ALUNUMMAT, a.ALUNOMALU, h.HISNUMSER, h.HISTIPTUR, d.CARNUMPAR, d.CARDATVEN, "
                        "d.CARVALCAR ") + juncaoDoAno + QStringLiteral("AND d.CARDATPAG IS NULL AND d.CARDATVEN BETWEEN ? AND ?"),
         {ano, inicio, fim}},
        {"letter by series (window)",
         naEscola([&] {
             // The series 1S is written once here and once in the equivalent query's condition.
             // Changing one without the other would compare different amounts of work.
             TRel_FINA4_Unit janela;
             janela.findChild<QComboBox*>(QStringLiteral("serbox"))->setCurrentText(QStringLiteral("1S"));
             janela.findChild<QComboBox*>(QStringLiteral("ANOBOX"))->setCurrentText(ano);
             janela.findChild<QDateEdit*>(QStringLiteral("DATAINICIAL"))->setDate(inicio);
             janela.findChild<QDateEdit*>(QStringLiteral("DATAFINAL"))->setDate(fim);
             janela.findChild<QPushButton*>(QStringLiteral("CHECA"))->click();
             janela.findChild<QPushButton*>(QStringLiteral("PRINT1"))->click();
             return capturaGrafica.registros.isEmpty() ? -1 : capturaGrafica.ultimo().paginas;
         }),
         QStringLiteral("SELECT h.HISNUMMAT, a.ALUNOMALU, d.CARNUMPAR, d.CARTIPPAG, d.CARDATVEN, d.CARDATPAG, "
                        "d.CARVALCAR ") + juncaoDoAno + QStringLiteral("AND h.HISNUMSER = '1S' AND d.CARDATVEN BETWEEN ? AND ?"),
         {ano, inicio, fim}},
        {"months letter, dot-matrix", naEscola([&] { return mesesDaCarta(false); }),
         QStringLiteral("SELECT h.HISNUMMAT, a.ALUNOMALU, d.CARTIPPAG, d.CARDATVEN ") + juncaoDoAno
             + QStringLiteral("AND d.CARTIPPAG = 'P' AND d.CARDATPAG IS NULL"),
         {ano}},
        {"months letter, graphic", naEscola([&] { return mesesDaCarta(true); }),
         QStringLiteral("SELECT h.HISNUMMAT, a.ALUNOMALU, d.CARTIPPAG, d.CARDATVEN ") + juncaoDoAno
             + QStringLiteral("AND d.CARTIPPAG = 'P' AND d.CARDATPAG IS NULL"),
         {ano}},
        {"debts letter, model 1",
         naEscola([&] {
             BuscaDaCartaDeMeses b;
             b.unidade = un;
             b.anoLetivo = ano;
             b.titulos = TitulosDaCarta::Geral;
             b.porFamilia = true;
             const auto m = buscaMatriculasDaCarta(b);
             // Three reads are chained: a failure of the enrolments or of the titles is passed
             // along until it reaches e. The one test of e covers them all, and m and tt are
             // dereferenced after it.
             const auto tt = m ? buscaTitulosDaCartaDeDebitos(b, hoje) : inadimplencia::Lidas(m.falha());
             const auto e = tt ? descricoesDosEventos() : db::Lido<QHash<QString, QString>>(tt.falha());
             if (!e)
                 return qsizetype(-1);
             DadosDaCartaDeMeses d;
             d.anoLetivo = ano;
             d.emissao = d.comparecimento = d.hoje = hoje;
             matricial::Trabalho trabalho;
             imprimeCartasDeDebitos(trabalho, *m, *tt, *e, d, 1);
             return qsizetype(trabalho.paginas());
         }),
         QStringLiteral("SELECT h.HISNUMMAT, a.ALUNOMALU, d.CARTIPPAG, d.CARDATVEN, d.CARVALCAR, d.CARCODEVE ")
             + juncaoDoAno + QStringLiteral("AND d.CARDATPAG IS NULL AND d.CARVALCAR > 0 AND d.CARDATVEN <= ?"),
         {ano, hoje}},
        {"two-model letter, model 1",
         naEscola([&] {
             // Asking for the monthly titles corresponds to the CARTIPPAG = 'P' of the equivalent
             // query. The dates sit one level deeper here, in the carta member of the model's
             // data.
             BuscaDaCartaDeMeses b;
             b.unidade = un;
             b.anoLetivo = ano;
             const auto m = buscaMatriculasDaCarta(b);
             const auto tt = m ? buscaTitulosDoModelo(un, ano, TitulosDoModelo::Mensalidades) : inadimplencia::Lidas(m.falha());
             if (!tt)
                 return qsizetype(-1);
             DadosDoModelo d;
             d.carta.anoLetivo = ano;
             d.carta.emissao = d.carta.comparecimento = d.carta.hoje = hoje;
             return visualizada(*relatorioCartasModelo1(*m, *tt, d));
         }),
         QStringLiteral("SELECT h.HISNUMMAT, a.ALUNOMALU, d.CARDATVEN ") + juncaoDoAno
             + QStringLiteral("AND d.CARTIPPAG = 'P' AND d.CARDATPAG IS NULL"),
         {ano}},
        {"address labels (TRel_Etiq_Res3, window)",
         naEscola([&] {
             // The boxes and buttons are found by their object names, which differ from window to
             // window. Renaming one in a form breaks its operation at run time, not when it is
             // compiled.
             TRel_Etiq_Res3 janela;
             return noAno(janela, "anoBox", {"CHECA", "PRINTER2"});
         }),
         familias, {ano}},
        {"family labels (window)",
         naEscola([&] {
             Tetiq_res janela;
             return noAno(janela, "ComboBox1", {"CHECA", "verpri"});
         }),
         familias, {ano}},
        {"sibling labels (window)",
         naEscola([&] {
             // This window is given a radio button in place of a year, so it goes to pelaJanela
             // directly and not through noAno.
             TRel_Etiq_irmao_Unit janela;
             static_cast<QRadioButton&>(caixa(janela, "RB1")).setChecked(true);
             return pelaJanela(janela, {"CHECA", "PRINTER2"});
         }),
         familias, {ano}},
        {"sibling list (families with 2 or more)",
         naEscola([&] {
             // The list goes straight into a local job without a window. A false return becomes
             // -1, which naEscola reports with the unit's number.
             irmaos::OpcoesDoRelatorio o;
             o.unidade = un;
             o.ano = ano;
             matricial::Trabalho trabalho;
             return irmaos::imprimeRelacaoDeIrmaos(trabalho, o) ? qsizetype(trabalho.paginas()) : -1;
         }),
         familias, {ano}},
        {"receipts for the year (every unit in one run)", [&] { return recibosPelaJanela(QString(), QString()); },
         recibosPagos, {ano}},
        {"receipts for one class (every unit in one run)", [&] { return recibosPelaJanela(QStringLiteral("1S"), QStringLiteral("A")); },
         recibosPagos + QStringLiteral(" AND h.HISNUMSER = '1S' AND h.HISTIPTUR = 'A'"), {ano}},
        {"titles sent to the bank, year",
         naEscola([&] {
             // The period here is one of due dates, as in the equivalent query, which is why that
             // query binds two dates and no school year.
             const auto l = financeiro::buscaPagamentosAoBanco(un, inicio, fim, true);
             return l ? visualizada(*financeiro::relatorioDePagamentosAoBanco(*l, true, sessao().UniNome, {}, hoje)) : -1;
         }),
         QStringLiteral("SELECT CARNUMMAT, CARTIPPAG, CARDATVEN, CARVALCAR, CARVALMUL FROM XOVDCAR WHERE "
                        "CARDATVEN BETWEEN ? AND ? AND CARREMESSA = 'S'"),
         {inicio, fim}},
        {"payments list, one day (window)",
         naEscola([&] {
             // Start and end are the same day, 10 March, so the equivalent query compares the
             // payment date with a single value. Another day has to be set in both boxes and in
             // the bound value.
             Tfrm_Pag_belmoro2 janela;
             static_cast<QDateEdit&>(caixa(janela, "dtpIni")).setDate(QDate(t.ano, 3, 10));
             static_cast<QDateEdit&>(caixa(janela, "dtpFin")).setDate(QDate(t.ano, 3, 10));
             return pelaJanela(janela, {"btBuscar", "btImp"});
         }),
         // The columns the list prints: RGM, payer, student, dates and the
         // amount paid (or the class's fee).
         QStringLiteral("SELECT d.CARNUMMAT, d.CARNUMPAR, a.ALUNOMALU, a.ALUMAERES, r.RESNOMPAI, r.RESNOMMAE, r.RESNOMTER, "
                        "d.CARDATVEN, d.CARDATPAG, d.CARVALPAG, c.CLAVALIND FROM XOVDCAR d "
                        "JOIN XOVDHIS h ON h.HISNUMUNI = d.CARNUMUNI AND h.HISANOLET = d.CARANOLET AND h.HISNUMMAT = d.CARNUMMAT "
                        "JOIN XOVDALU a ON a.ALUNUMUNI = d.CARNUMUNI AND a.ALUNUMMAT = d.CARNUMMAT "
                        "JOIN XOVDRES r ON r.RESNUMUNI = a.ALUNUMUNI AND r.RESNUMCOD = a.ALUNUMCOD "
                        "JOIN XOVDCLA c ON c.CLANUMUNI = h.HISNUMUNI AND c.CLACODSER = h.HISNUMSER "
                        "WHERE d.CARDATPAG = ? ORDER BY d.CARNUMUNI, d.CARNUMMAT, d.CARNUMPAR"),
         {QDate(t.ano, 3, 10)}},
        {"cash closing, one month (window)",
         naEscola([&] {
             // Month 03 chosen in the box corresponds to the payment dates from 1 to 31 March
             // bound below. Another month needs its own last day there.
             TFRM_Rel_Fechamento_Quelm janela;
             static_cast<QComboBox&>(caixa(janela, "CBmes")).setCurrentText(QStringLiteral("03"));
             return pelaJanela(janela, {"sbExecute", "printa"});
         }),
         // The columns the closing prints: day, RGM, student, class, parcel,
         // kind and amount.
         QStringLiteral("SELECT d.CARDATPAG, d.CARNUMMAT, a.ALUNOMALU, h.HISNUMSER, h.HISTIPTUR, d.CARNUMPAR, d.CARTIPPAG, "
                        "d.CARCODEVE, d.CARVALPAG FROM XOVDCAR d "
                        "JOIN XOVDHIS h ON h.HISNUMUNI = d.CARNUMUNI AND h.HISANOLET = d.CARANOLET AND h.HISNUMMAT = d.CARNUMMAT "
                        "JOIN XOVDALU a ON a.ALUNUMUNI = d.CARNUMUNI AND a.ALUNUMMAT = d.CARNUMMAT "
                        "WHERE d.CARANOLET = ? AND d.CARDATPAG BETWEEN ? AND ? "
                        "ORDER BY d.CARNUMUNI, d.CARDATPAG, h.HISNUMSER, h.HISTIPTUR"),
         {ano, QDate(t.ano, 3, 1), QDate(t.ano, 3, 31)}},
        {"overdue list, year (window)",
         naEscola([&] {
             // The window gets the whole year as its period, while the equivalent query also asks
             // for due dates before today. If today is 10 June of that year, the query stops at
             // titles due on 9 June, though the period runs to December.
             Tfrm_Fone_Ina janela;
             static_cast<QDateEdit&>(caixa(janela, "dtpIni")).setDate(inicio);
             static_cast<QDateEdit&>(caixa(janela, "dtpFin")).setDate(fim);
             return pelaJanela(janela, {"btBuscar", "btImp"});
         }),
         // The columns the overdue lists and letters print, in the list's order.
         QStringLiteral("SELECT d.CARNUMMAT, d.CARANOLET, d.CARVALCAR, d.CARVALPAG, d.CARDATVEN, d.CARDATPAG, d.CARTIPPAG, "
                        "d.CARTIPBAI, d.CARNUMPAR, d.CARCONCHE, d.CARCHEQUE, d.CARPERDES, d.CARCODEVE, d.CARNUMBAN, "
                        "a.ALUNOMALU, a.ALUMAERES, a.ALUNUM9S, a.ALUNUMCOD, a.ALUTIPMAT, h.HISNUMSER, h.HISTIPTUR, "
                        "r.RESNOMPAI, r.RESNOMMAE, r.RESNOMTER, r.RESNUMTEL, r.RESDESEND, r.RESDESCID, r.RESDESBAI, "
                        "r.RESNUMCEP, c.CLAVALIND FROM XOVDCAR d "
                        "JOIN XOVDHIS h ON h.HISNUMUNI = d.CARNUMUNI AND h.HISANOLET = d.CARANOLET AND h.HISNUMMAT = d.CARNUMMAT "
                        "JOIN XOVDALU a ON a.ALUNUMUNI = d.CARNUMUNI AND a.ALUNUMMAT = d.CARNUMMAT "
                        "JOIN XOVDRES r ON r.RESNUMUNI = d.CARNUMUNI AND r.RESNUMCOD = a.ALUNUMCOD "
                        "JOIN XOVDCLA c ON c.CLANUMUNI = d.CARNUMUNI AND c.CLACODSER = h.HISNUMSER "
                        "WHERE d.CARDATVEN BETWEEN ? AND ? AND d.CARDATVEN < ? "
                        "AND d.CARDATPAG IS NULL ORDER BY d.CARNUMUNI, d.CARNUMMAT, d.CARNUMPAR"),
         {inicio, fim, hoje}},
        {"class list, whole school (window)",
         naEscola([&] {
             Tlista_classe_fina janela;
             static_cast<QRadioButton&>(caixa(janela, "rbGeral")).setChecked(true);
             return noAno(janela, "ANOBOX", {"CHECA", "PRINTA"});
         }),
         // The columns the class list reads, in its order.
         QStringLiteral("SELECT h.HISANOLET, h.HISNUMMAT, h.HISNUMSER, h.HISTIPTUR, h.HISNUMCHA, h.HISTIPMAT, h.HISTIPPER, "
                        "h.HISVALOR, h.HIS_CARNE, h.HIS_ARQ_REM, h.HISCOBMAT, a.ALUNOMALU, a.ALUPERDES, a.ALUNUMCN, "
                        "a.ALULIVCN, a.ALUFOLCN, a.ALUNUMRG, a.ALUNUM9S, c.CLADESSER, c.CLADESSER2, c.CLAVALIND FROM XOVDHIS h "
                        "JOIN XOVDALU a ON a.ALUNUMUNI = h.HISNUMUNI AND a.ALUNUMMAT = h.HISNUMMAT "
                        "JOIN XOVDCLA c ON c.CLANUMUNI = h.HISNUMUNI AND c.CLACODSER = h.HISNUMSER "
                        "WHERE h.HISANOLET = ? ORDER BY h.HISNUMUNI, h.HISANOLET, h.HISNUMSER, h.HISTIPTUR, h.HISNUMCHA"),
         {ano}},
        {"student window, open and load one student (unit 01)",
         [&] {
             // The window is created, shown and deleted inside the run, so the measured time
             // covers opening and closing it as well as loading the student. It is shown before
             // the key and mouse events are sent, as these are meant for a visible window.
             masterdata::JanelaDoAluno* janela = new TFrm_CadAluno_padrao;
             janela->show();
             auto* caixa = janela->findChild<QLineEdit*>(QStringLiteral("Ed_Localizar"));
             caixa->setFocus();
             // The student in the middle of the school is searched for. With 5000 students 2500 is
             // typed, and the equivalent query binds the same number padded to five digits, 02500.
             // The cold process is given the same --alunos so that it looks for the same student.
             QTest::keyClicks(caixa, QString::number(alunos / 2));
             QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("BtnLocalizar")), Qt::LeftButton);
             // The result tells whether the student's name box was filled: 1 when it was, 0 when
             // it stayed empty. Zero does not count as a failure for the measurement, so this
             // column has to be read along with the time.
             const qsizetype achou = janela->findChild<QLineEdit*>(QStringLiteral("Ed_ALUNOMALU"))->text().isEmpty() ? 0 : 1;
             delete janela;
             return achou;
         },
         QStringLiteral("SELECT * FROM XOVDALU a JOIN XOVDRES r ON r.RESNUMUNI = a.ALUNUMUNI AND r.RESNUMCOD = a.ALUNUMCOD "
                        "JOIN XOVDHIS h ON h.HISNUMUNI = a.ALUNUMUNI AND h.HISNUMMAT = a.ALUNUMMAT "
                        "WHERE a.ALUNUMUNI = '01' AND a.ALUNUMMAT = ?"),
         {QString::number(alunos / 2).rightJustified(5, QLatin1Char('0'))}},
        {"booklet run, one parcel + remittance",
         naEscola([&] {
             billing::PedidoDeCarnes p = pedidoDeCarnes;
             p.unidade = un;
             // The unit's number is part of the file name, giving for example remessa01.txt and
             // remessa02.txt, so the second unit's run does not write over the first one's file.
             p.arquivoDeRemessa = pasta.filePath(QStringLiteral("remessa%1.txt").arg(un));
             const auto r = billing::geraCarnes(p, {});
             if (!r.certo)
                 std::fprintf(stderr, "booklet run: %s\n", qPrintable(r.erro));
             return r.certo ? qsizetype(r.titulos) : -1;
         }),
         insercaoDosCarnes(false), {proximo}, true, preparaCarnes},
        {"booklet run, whole year",
         naEscola([&] {
             billing::PedidoDeCarnes p = pedidoDeCarnes;
             p.unidade = un;
             // This flag is what sets the run apart from the one-parcel run above, and it goes
             // with the true passed to insercaoDosCarnes in the equivalent statement. The two have
             // to change together.
             p.anual = true;
             p.arquivoDeRemessa = pasta.filePath(QStringLiteral("anual%1.txt").arg(un));
             const auto r = billing::geraCarnes(p, {});
             if (!r.certo)
                 std::fprintf(stderr, "booklet run: %s\n", qPrintable(r.erro));
             // What the run left out, as the clerk is told, against the
             // INSERT that bills every parcel of every student.
             if (r.certo && r.deixouDeFora())
                 std::fprintf(stderr, "booklet run, unit %s: %d titles of %d students; left out: %lld parcels billing "
                                      "nothing, %lld billed in another unit, %lld students outside their enrolment, "
                                      "%lld parcels already held\n",
                              qPrintable(un), r.titulos, r.alunos, static_cast<long long>(r.semValor.size()),
                              static_cast<long long>(r.cobradosEmOutraUnidade.size()),
                              static_cast<long long>(r.foraDaMatricula.size()), static_cast<long long>(r.comTitulo.size()));
             return r.certo ? qsizetype(r.titulos) : -1;
         }),
         insercaoDosCarnes(true), {proximo}, true, preparaCarnes},
        {"family booklet run, parcel 13",
         naEscola([&] {
             billing::PedidoPorFamilia p;
             p.unidade = un;
             p.ano = p.anoPrincipal = ano;
             p.dia = 10;
             p.mes = 12;
             // The parcel is given here and again to insercaoPorFamilia, which builds the
             // equivalent statement. Both must name the same parcel for the two writes to be
             // comparable.
             p.parcela = QStringLiteral("13");
             p.chaveConta = 1;
             p.arquivoDeRemessa = pasta.filePath(QStringLiteral("familias%1.txt").arg(un));
             p.hoje = hoje;
             p.usuario = QStringLiteral("BENCH");
             const auto r = billing::geraCarnesPorFamilia(p, {});
             if (!r.certo)
                 std::fprintf(stderr, "family run: %s\n", qPrintable(r.erro));
             return r.certo ? qsizetype(r.titulos) : -1;
         }),
         escola::insercaoPorFamilia(QStringLiteral("13")), {ano}, true, [] { return escola::criaContaItau(); }},
        {"edition run, Itau, parcel 13",
         naEscola([&] {
             billing::PedidoDaEdicao p;
             p.edicao = billing::Edicao::Itau;
             p.unidade = un;
             p.ano = ano;
             p.mes = 12;
             p.dia = 10;
             p.parcela = QStringLiteral("13");
             p.tipo = QStringLiteral("P");
             const auto r = billing::GeracaoDasEdicoes(p).gera();
             if (r.situacao != billing::ResultadoDaEdicao::Situacao::Concluida)
                 std::fprintf(stderr, "edition run: %s\n", qPrintable(r.erro));
             // Titles created and titles updated are added up, so the result is what the run
             // touched. Any situation other than Concluida counts as a failure of the unit, and
             // naEscola then stops.
             return r.situacao == billing::ResultadoDaEdicao::Situacao::Concluida ? qsizetype(r.novos + r.atualizados) : -1;
         }),
         escola::insercaoDaEdicao(QStringLiteral("13")), {ano}, true, [&] { return escola::preparaEdicao(ano); }},
        {"return file, Itau, up to 20,000 lines (unit 01, the largest)",
         [&] {
             // This is not wrapped in naEscola, so un still holds the first unit, where each run
             // leaves the session.
             ContextoDaSessao contexto;
             contexto.unidadeDoCaption = un;
             contexto.ano = ano;
             contexto.tipoEscola = 10;
             const auto r = bank::processaRetorno(retornoItau, QStringLiteral("MEN0001.RET"),
                                                  cnab::BancoDoRetorno::Itau, contexto);
             // The bytes processed are the ones preparaRetorno has just built for this copy, so
             // the counts checked below belong to the same file.
             if (!r.gravado) {
                 std::fprintf(stderr, "return: %s\n", qPrintable(r.erro));
                 return qsizetype(-1);
             }
             // Every title the file pays is settled once; the line paid twice
             // and the unknown number wait for the clerk.
             if (r.baixados != titulosDoRetorno || r.desconhecidos != linhasDoRetorno - titulosDoRetorno) {
                 // With 100 lines paying 98 titles, exactly 98 must be settled and 2 left
                 // unmatched. Any other split is an error, which keeps a run that did less work
                 // from being printed with a good time.
                 std::fprintf(stderr, "return: %lld of its %lld titles settled, %lld of its %lld lines unmatched\n",
                              static_cast<long long>(r.baixados), static_cast<long long>(titulosDoRetorno),
                              static_cast<long long>(r.desconhecidos),
                              static_cast<long long>(linhasDoRetorno - titulosDoRetorno));
                 return qsizetype(-1);
             }
             return qsizetype(r.baixados);
         },
         QStringLiteral("UPDATE XOVDCAR SET CARVALPAG = 850, CARVALMUL = 12.5, CARDATPAG = DATE '2026-03-15', "
                        "CARDATCRE = DATE '2026-03-16', CARTIPBAI = 'A' WHERE CARNUMUNI = '01' AND CARANOLET = ? "
                        "AND CARTIPPAG = 'P' AND EXISTS (SELECT 1 FROM BENCH_RETORNO b WHERE b.RGM = XOVDCAR.CARNUMMAT "
                        "AND b.PARCELA = XOVDCAR.CARNUMPAR)"),
         {ano}, true, preparaRetorno},
    };

    // The lists are built in another source and know nothing of the session or the captures, so
    // they receive both helpers as functions. These refer to locals of main, so the operations
    // cannot be used after it returns. They are appended to the table and measured in that order.
    operacoes += escola::listasDoAno([&](const std::function<qsizetype()>& op) { return naEscola(op); }, t.ano,
                                    [&](QWidget& janela, std::initializer_list<const char*> botoes) {
                                        return pelaJanela(janela, botoes);
                                    });
    operacoes += escola::geracoesDoMes([&](const std::function<qsizetype()>& op) { return naEscola(op); }, t.ano);

    // A write runs on a fresh copy of the school, its setup done untimed;
    // the next read finds the school as it was built.
    const QString copia = pasta.filePath(QStringLiteral("copia.fdb"));
    auto emCopiaNova = [&](const Operacao& op) {
        // The connection is closed before the files are touched, so the school is copied while
        // this process is not using it. The old copy is removed first because QFile::copy does not
        // overwrite an existing file.
        db::fechaBanco();
        QFile::remove(copia);
        if (!QFile::copy(caminho, copia) || !db::abreBanco(copia, &erro)) {
            std::fprintf(stderr, "cannot open a fresh copy of the school: %s\n", qPrintable(erro));
            return false;
        }
        // The session is put back in the first unit before the setup, so each run starts from the
        // same state whatever ran before it.
        entraNaUnidade(unidades.value(0));
        // The setup comes after the copy is opened, so what it writes lands in the copy and the
        // school at caminho stays as built. It also comes before the caller starts its clock.
        if (op.prepara && !op.prepara()) {
            std::fprintf(stderr, "%s: setup failed\n", op.nome);
            return false;
        }
        return true;
    };
    escola::Bancada bancada;
    bancada.emCopiaNova = emCopiaNova;
    bancada.voltaAEscola = [&] {
        db::fechaBanco();
        // The copy is as large as the school, so it is not left on the disk while the reads run.
        // It can be removed here because the connection to it has just been closed.
        QFile::remove(copia);
        if (db::abreBanco(caminho, &erro))
            return true;
        std::fprintf(stderr, "cannot reopen the school: %s\n", qPrintable(erro));
        // A false return makes medeAsOperacoes give up with -1, since the operations left would
        // have no school to run on.
        return false;
    };
    // Called after each measured run, once its time and memory have been taken. Without it the
    // captured jobs would pile up in memory and raise the peak of later operations, and pelaJanela
    // could count a job left by an earlier one.
    bancada.esqueceOImpresso = [&] {
        capturaGrafica.registros.clear();
        capturaMatricial.trabalhos.clear();
    };
    // Here so must be the operation's full name, not a part of it. A read uses the school given
    // directly, while a write still gets its own copy in this process's folder. The exit code
    // tells the starting process whether the time can be used.
    if (!frio.isEmpty()) {
        const int r = escola::medeUmaVez(operacoes, so, frio, bancada);
        db::fechaBanco();
        return r;
    }
    bancada.friamente = [&](const Operacao& op, bool equivalente) {
        // The school is closed before the child starts, so the child opens the file without this
        // process still attached to it.
        db::fechaBanco();
        QProcess processo;
        // The child's messages go straight to this process's standard error, while its standard
        // output is kept apart to be read for the time.
        processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child gets the same number of students and the same seed, so it works out the same
        // size and year and searches for the same student. The whole name goes in --so, as a cold
        // run compares it exactly.
        processo.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--banco"), caminho, QStringLiteral("--alunos"), QString::number(alunos),
                        QStringLiteral("--semente"), QString::number(semente), QStringLiteral("--so"), QString::fromLatin1(op.nome),
                        QStringLiteral("--frio"), equivalente ? QStringLiteral("equivalente") : QStringLiteral("operacao")});
        // The -1 waits without a limit, since a heavy operation may take long. A child that could
        // not start, crashed or exited with another code than 0 makes the run count as failed.
        const bool terminou = processo.waitForFinished(-1) && processo.exitStatus() == QProcess::NormalExit
                              && processo.exitCode() == 0;
        const QByteArray saida = processo.readAllStandardOutput().trimmed();
        // The school is reopened whether or not the child succeeded, because the operations that
        // follow run in this process and need the connection.
        if (!db::abreBanco(caminho, &erro)) {
            std::fprintf(stderr, "cannot reopen the school: %s\n", qPrintable(erro));
            return -1.0;
        }
        bool ok = false;
        // The child's line "ms 152.340" gives 152.34. Output that does not begin with "ms " leaves
        // ok false, so the 0 is not taken for a time and -1 is returned.
        const double ms = saida.startsWith("ms ") ? saida.mid(3).toDouble(&ok) : 0;
        return terminou && ok ? ms : -1.0;
    };
    // The thirteen columns have to match what medeAsOperacoes prints: eight warm figures counting
    // the name, three cold ones because friamente is set, and two for the plain join, left empty
    // when an operation has none.
    std::printf("| operation (%d students, %lld units, every unit unless named) | wall s | statements | page fetches | "
                "peak MB | result | one query s | ratio | cold s | cold query s | cold ratio | plain join s | ratio to join |\n",
                alunos, static_cast<long long>(unidades.size()));
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    // The heading is flushed at once so that it can be read before the first operation ends, even
    // when the output goes to a file or a pipe.
    std::fflush(stdout);
    const int resultado = escola::medeAsOperacoes(operacoes, so, bancada);
    // A negative result means the school could not be opened again after a write, so there is
    // nothing to close and the exit code is 1. Otherwise the result, 0 or 1, is the exit code
    // itself.
    if (resultado < 0)
        return 1;
    // The connection is closed here, before the temporary folder holding the school is removed on
    // return.
    db::fechaBanco();
    return resultado;
}
