#include "BancoDeInadimplencia.h"
#include "platform/textprint/Trabalho.h"
#include "reports/delinquency/Cartas.h"

// The letters' searches run against a small school that holds each case
// their conditions tell apart.
using namespace inadimplencia;

namespace {

QStringList chaves(const std::optional<Linhas>& linhas)
{
    QStringList c;
    if (linhas)
        for (const Linha& l : *linhas)
            c << texto(l, "CARNUMMAT") + QLatin1Char('/') + texto(l, "CARTIPPAG") + texto(l, "CARNUMPAR");
    return c;
}

QStringList rgms(const std::optional<Linhas>& linhas, const char* coluna = "HISNUMMAT")
{
    QStringList c;
    if (linhas)
        for (const Linha& l : *linhas)
            c << texto(l, coluna);
    return c;
}

class CartaDeDebitosNoBanco : public BancoDeInadimplencia {
protected:
    void SetUp() override
    {
        BancoDeInadimplencia::SetUp();
        classe("1S", "1a SERIE", 350);
        familia("00001", "PAI UM", "MAE UM");
        familia("00002", "PAI DOIS", "MAE DOIS");
        aluno("00010", "ANA", "00002");
        aluno("00020", "BIA", "00001");
        aluno("00030", "CAIO", "00001");
        aluno("00040", "DUDA", "00001");
        matricula("2011", "00010", "1S", "A");
        matricula("2011", "00020", "1S", "A");
        matricula("2011", "00030", "1S", "A", "T");  // transferred
        matricula("2011", "00040", "1S", "A", "A");  // abandoned
        titulo({"2011", "00010", "P", "01", 100, QDate(2011, 3, 10)});
        titulo({"2011", "00010", "E", "02", 50, QDate(2011, 4, 10), {}, {}, 3});
        titulo({"2011", "00010", "M", "01", 200, QDate(2011, 5, 10)});
        titulo({"2011", "00010", "P", "02", 100, QDate(2011, 7, 10)});               // after the emission
        titulo({"2009", "00010", "P", "03", 100, QDate(2009, 12, 10)});              // before the year before
        titulo({"2011", "00010", "P", "04", 100, QDate(2011, 3, 10), QDate(2011, 3, 9)});  // paid
        titulo({"2011", "00010", "D", "01", 100, QDate(2011, 3, 10)});               // never a debt
        titulo({"2011", "00010", "P", "05", 0, QDate(2011, 3, 10)});                 // nothing to pay
        titulo({"2011", "00020", "E", "01", 50, QDate(2011, 4, 10), {}, {}, 3, "02"});  // another unit's event
        evento("03", "PASSEIO", "01");
        evento("03", "TEATRO", "02");
    }

    std::optional<Linhas> titulos(TitulosDaCarta tipo, const QString& rgm = {})
    {
        BuscaDaCartaDeMeses b;
        b.unidade = "01";
        b.anoLetivo = "2011";
        b.titulos = tipo;
        b.rgm = rgm;
        return buscaTitulosDaCartaDeDebitos(b, emissao);
    }

    const QDate emissao{2011, 6, 15};
};

TEST_F(CartaDeDebitosNoBanco, TitlesOfEachChoiceAndTheFamilyOrderOfTheEnrolments)
{
    const struct {
        TitulosDaCarta tipo;
        QString rgm;
        QStringList esperado;
    } casos[] = {
        {TitulosDaCarta::Geral, {}, {"00010/P01", "00010/E02", "00010/M01", "00020/E01"}},
        {TitulosDaCarta::Mensalidades, {}, {"00010/P01"}},
        {TitulosDaCarta::Matricula, {}, {"00010/M01"}},
        {TitulosDaCarta::Eventos, {}, {"00010/E02", "00020/E01"}},
        {TitulosDaCarta::Eventos, "00020", {"00020/E01"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.tipo));
        EXPECT_EQ(chaves(titulos(c.tipo, c.rgm)), c.esperado);
    }

    BuscaDaCartaDeMeses b;
    b.unidade = "01";
    b.anoLetivo = "2011";
    b.porFamilia = true;
    EXPECT_EQ(rgms(buscaMatriculasDaCarta(b)), (QStringList{"00020", "00010"}));  // family 00001 first
}

TEST_F(CartaDeDebitosNoBanco, AnEventIsDescribedByTheCatalogueOfItsTitlesUnit)
{
    const auto eventos = descricoesDosEventos();
    ASSERT_TRUE(eventos);
    const auto todos = titulos(TitulosDaCarta::Eventos);
    ASSERT_TRUE(todos);
    const QStringList esperado[] = {{" Abr 2011PASSEIO->54,30", "    Total:54,30"}, {" Abr 2011TEATRO->54,30", "    Total:54,30"}};
    for (int i = 0; i < 2; ++i) {
        matricial::Trabalho t(matricial::formato66x80());
        t.abre();
        imprimeDebitos(t, 10, Linhas{todos->at(i)}, *eventos, emissao, emissao);
        EXPECT_EQ((QStringList{t.linha(1, 10), t.linha(1, 11)}), esperado[i]);
    }
}

}  // namespace
