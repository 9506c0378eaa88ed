#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "bank/RetornosDaDemonstracao.h"
#include "db/Banco.h"
#include "db/Demo.h"
#include "platform/textprint/Trabalho.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/TodosOsRelatorios.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

// The demo school as `morvaline-db demo` makes it, return files included,
// with the main window on unit 01 and this year.
class EscolaDeDemonstracao : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        escolaAberta = std::make_unique<todos::SessaoDaEscola>(edicao());
        QString erro;
        ASSERT_TRUE(db::preencheDemo(nullptr, &erro, {edicao(), hoje})) << erro.toStdString();
        const auto retornos = bank::gravaRetornosDaDemonstracao(QDir::currentPath(), edicao(), hoje);
        ASSERT_TRUE(retornos.ok) << retornos.erro.toStdString();
        escolaAberta->abrePrincipal(QString::number(hoje.year()));
    }
    // The edition both units run (the demo's default).
    virtual int edicao() const { return 3; }
    void TearDown() override
    {
        escolaAberta.reset();
        BancoDeTeste::TearDown();
    }

    // The people and RGMs of the demo, as the reports print them (with and
    // without accents).
    QStringList nomesDaDemo()
    {
        QStringList nomes;
        QSqlQuery q(db::ibdb());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT ALUNOMALU, ALUNUMMAT FROM XOVDALU UNION "
                                          "SELECT RESNOMPAI, RESNUMCOD FROM XOVDRES UNION SELECT RESNOMMAE, RESNUMCOD FROM XOVDRES")));
        while (q.next())
            for (int i = 0; i < 2; ++i) {
                const QString t = q.value(i).toString().trimmed();
                if (t.size() > 4 && t != QLatin1String("FALECIDO") && t != QLatin1String("AUSENTE"))
                    nomes << t << matricial::transliteraParaImpressora(t);
            }
        nomes.removeDuplicates();
        return nomes;
    }

    const QDate hoje = QDate::currentDate();
    std::unique_ptr<todos::SessaoDaEscola> escolaAberta;
    GravadorDeMensagens mensagens;
};

// A row of data, not only headings: in a graphic report a text of a detail
// band or a name of the demo (a label); on a dot-matrix page a line naming a student, a parent or an RGM of
// the demo, or showing an amount that is not zero.
bool temLinhaDeDados(const todos::Paginas& p, const QStringList& nomes)
{
    for (const relatorio::Documento& d : p.graficos)
        for (const relatorio::PaginaDoDocumento& pagina : d.paginas)
            for (const relatorio::Item& item : pagina.itens)
                if (item.tipo == relatorio::Item::Tipo::Texto && !item.texto.trimmed().isEmpty()
                    && (item.banda == relatorio::TipoBanda::Detalhe || nomes.contains(item.texto.trimmed())))
                    return true;
    static const QRegularExpression valor(QStringLiteral("(^|[^0-9.,])[1-9][0-9]{0,2}(\\.[0-9]{3})*,[0-9]{2}($|[^0-9])"));
    for (const matricial::Trabalho& t : p.matriciais)
        for (int pagina = 1; pagina <= t.paginas(); ++pagina)
            for (const QString& linha : t.linhasDaPagina(pagina)) {
                if (linha.contains(valor))
                    return true;
                for (const QString& nome : nomes)
                    if (linha.contains(nome))
                        return true;
            }
    return false;
}

// Reports the demo cannot fill with a user's first choices, and why.
const QHash<QString, QString>& semDadosNaDemo()
{
    static const QHash<QString, QString> motivos = [] {
        QHash<QString, QString> m{
                                    {QStringLiteral("Tfim_gerar_eve"), QStringLiteral("gera os títulos; os carnês saem por botões que a edição 3 esconde")},
                        {QStringLiteral("TfrmMail"), QStringLiteral("lê as matrículas de arquivos dBASE de outro programa")},
            {QStringLiteral("TRESUMO"), QStringLiteral("o resumo de matrículas só traz contagens por classe, sem banda de detalhe")},
        };
        // The demo's refinanced instalment paid late falls due in the month
        // before this one; in January that is December, which the list's
        // month test skips.
        if (QDate::currentDate().month() == 1)
            m.insert(QStringLiteral("Tfrm_PagAtrasado_Pelud"),
                     QStringLiteral("em janeiro a parcela paga com atraso vence em dezembro"));
        return m;
    }();
    return motivos;
}

// Every report and letter, with the catalogue's first choices, prints a
// data row on the demo school (but the few listed above).
TEST_F(EscolaDeDemonstracao, CadaRelatorioECartaImprimeDadosComAsPrimeirasEscolhas)
{
    const QStringList nomes = nomesDaDemo();
    for (const todos::Relatorio& r : todos::catalogo()) {
        SCOPED_TRACE(r.nome.toStdString() + " (" + r.janela.toStdString() + ")");
        const todos::Paginas p = todos::executa(r, mensagens);
        if (semDadosNaDemo().contains(r.janela))
            continue;
        EXPECT_TRUE(p.falha.isEmpty()) << p.falha.toStdString() << "; janelas fechadas: "
                                       << p.janelasInesperadas.join(QLatin1Char(' ')).toStdString();
        const bool dados = p.totalDePaginas() > 0 && temLinhaDeDados(p, nomes);
        EXPECT_TRUE(dados) << p.totalDePaginas() << " páginas; mensagens: "
                           << p.mensagens.join(QStringLiteral(" | ")).toStdString();
    }
}

// A new user opens "Baixar Retorno Itaú" on the demo: the window finds the
// demo's return file in its default folder, settles this month's fees of the
// Itaú families, records the stray payment and renames the file; the
// automatic settlements list then finds the processed file and lists them.
// The demo under the two editions whose menus read Itaú returns (their nosso
// números differ).
class BaixaNaDemonstracao : public EscolaDeDemonstracao, public ::testing::WithParamInterface<int> {
protected:
    int edicao() const override { return GetParam(); }
};

TEST_P(BaixaNaDemonstracao, BaixaLeORetornoDaDemoEAListaDeBaixasAutomaticasOMostra)
{
    const QDate ontem = hoje.addDays(-1);
    const QDate inicio(hoje.year(), hoje.month(), 1);
    const QString abertosDoMes = QStringLiteral(
        "SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMUNI = '01' AND CARTIPPAG = 'P' AND CARNUMMAT IN ('00007', '00009') "
        "AND CARDATVEN BETWEEN ? AND ? AND CARDATPAG IS NULL");
    ASSERT_EQ(conta(abertosDoMes, {inicio, inicio.addMonths(1).addDays(-1)}), 2);

    std::unique_ptr<QDialog> baixa(FormRegistry::cria(QStringLiteral("TFrm_RetornoBancoDoItau_Unit"), escolaAberta->principal()));
    ASSERT_TRUE(baixa);
    baixa->show();
    QTest::mouseClick(baixa->findChild<QPushButton*>(QStringLiteral("CHECA")), Qt::LeftButton);
    QTest::mouseClick(baixa->findChild<QPushButton*>(QStringLiteral("SB3")), Qt::LeftButton);
    QTest::mouseClick(baixa->findChild<QPushButton*>(QStringLiteral("sbEXECUTAR")), Qt::LeftButton);
    baixa.reset();

    EXPECT_EQ(conta(abertosDoMes, {inicio, inicio.addMonths(1).addDays(-1)}), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMMAT IN ('00007', '00009') "
                                   "AND CARTIPBAI = 'A' AND CARDATPAG = ?"),
                    {ontem}),
              2);
    // The stray payment's nosso número, as the edition writes it.
    const QString estranho = edicao() == 10 ? QStringLiteral("9999") + hoje.toString(QStringLiteral("MMyy"))
                                            : QStringLiteral("99999") + hoje.toString(QStringLiteral("MM"))
                                                  + QString::number(hoje.year() % 10);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR WHERE BXERRNOSSO STARTING WITH ? AND BXERRBAIXOU = 'N'"),
                    {estranho}),
              1);
    const QString processado =
        QDir::current().filePath(QStringLiteral("retorno/BKP") + hoje.toString(QStringLiteral("ddMMyy")) + QStringLiteral(".RET"));
    ASSERT_TRUE(QFileInfo::exists(processado));

    const todos::Relatorio lista{
        QStringLiteral("Relação de baixas automáticas"), QStringLiteral("TrelBxAutomatica"),
        [&](QDialog* j) {
            // The window's own folder, and in it the file just processed.
            QTest::mouseClick(j->findChild<QPushButton*>(QStringLiteral("CHECA")), Qt::LeftButton);
            auto* achados = j->findChild<QListWidget*>(QStringLiteral("LB1"));
            const auto itens = achados->findItems(QFileInfo(processado).fileName(), Qt::MatchEndsWith);
            ASSERT_EQ(itens.size(), 1);
            achados->setCurrentItem(itens.first());
        },
        {QStringLiteral("SB1"), QStringLiteral("sbEXECUTAR")}};
    const todos::Paginas p = todos::executa(lista, mensagens);
    ASSERT_TRUE(p.falha.isEmpty()) << p.falha.toStdString();
    ASSERT_EQ(p.matriciais.size(), 1);
    const QStringList pagina = p.matriciais.first().linhasDaPagina(1);
    const QString texto = pagina.join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QFileInfo(processado).fileName())) << texto.toStdString();
    // A payment that found its title shows the student (RGM, then name) and
    // the title's month; the stray one its nosso número and "NAO".
    const QString mes = hoje.toString(QStringLiteral("MM/yyyy"));
    const struct {
        QString inicio, meio, fim;
    } pagamentos[] = {
        {QStringLiteral("00007 "), mes, QStringLiteral("OK")},
        {QStringLiteral("00009 "), mes, QStringLiteral("OK")},
        {estranho + QLatin1Char(' '), QStringLiteral("350,00"), QStringLiteral("NAO")},
    };
    for (const auto& e : pagamentos) {
        const auto linhas = std::count_if(pagina.begin(), pagina.end(), [&](const QString& l) {
            const QString t = l.trimmed();
            return t.startsWith(e.inicio) && t.contains(e.meio) && t.endsWith(e.fim);
        });
        EXPECT_EQ(linhas, 1) << e.inicio.toStdString() << "\n" << texto.toStdString();
    }
    EXPECT_TRUE(texto.contains(matricial::transliteraParaImpressora(QStringLiteral("TOTAL DOS TÍTULOS BAIXADOS: 2"))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL GERAL: 3"))) << texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EdicoesDoItau, BaixaNaDemonstracao, ::testing::Values(3, 10));

}  // namespace
