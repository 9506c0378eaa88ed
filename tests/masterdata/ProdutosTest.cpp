/*
 * Drives the product window and its printed list against rows in XOVDPROD. The fixture stores
 * products directly, as another workstation would, and the tests then add, edit or locate through
 * the window's controls. Codes are proposed per unit and settled at the save, so several tests
 * compare the box with the stored row. The report is checked twice: captured as a document when
 * the window's button makes it, and written to PDF without the window.
 */
#include "JanelaDeTeste.h"

#include "masterdata/TFrm_Cadastro_Produtos_Unit.h"
#include "masterdata/Tqr_rel_Produtos.h"
#include "platform/report/Captura.h"

#include <QFile>

namespace {

class Produtos : public JanelaDeTeste<TFrm_Cadastro_Produtos_Unit> {
protected:
    // Stores a row without going through the window; an open window is not told of it. The size is
    // fixed at 'M'.
    void produto(const char* unidade, const char* codigo, const char* nome, double preco)
    {
        executa(QStringLiteral("INSERT INTO XOVDPROD (PRODNUMUNI, PRODNUMCOD, PRODDESPRO, PRODPRVND, PRODTAM) "
                               "VALUES (?, ?, ?, ?, 'M')"),
                {QString::fromLatin1(unidade), QString::fromLatin1(codigo), QString::fromUtf8(nome), preco});
    }
    // Stores five rows, four of them in unit 01. Their code order differs from their name order,
    // which the sorting test needs. The row of unit 02 has the higher code 009, so a proposal or
    // list that mixed the units would show.
    void quatroProdutos()
    {
        produto("01", "001", "CAMISETA", 35);
        produto("01", "002", "BERMUDA", 42.5);
        produto("01", "003", "AGASALHO", 1234.5);
        produto("01", "004", "MEIA", 9.9);
        produto("02", "009", "BONÉ", 20);
    }
    int produtos() { return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPROD")); }
};

}  // namespace

TEST_F(Produtos, NewProductProposesTheNextCodeOfTheUnit)
{
    abre();
    clica("sbNovo");
    // With no product stored the first proposal is 001.
    EXPECT_EQ(controle<QLineEdit>("editCodigo")->text(), QStringLiteral("001"));
    clica("SBCANCELA");
    EXPECT_EQ(produtos(), 0);

    quatroProdutos();
    // The window is destroyed and opened again so that its grid reads the rows inserted behind it.
    janela.reset();
    abre();
    // Five rows are stored but only the four of unit 01 are listed.
    EXPECT_EQ(grade()->rowCount(), 4);
    clica("sbNovo");
    // The highest code in unit 01 is 004, so 005 is proposed; counting unit 02 as well would give
    // 010.
    EXPECT_EQ(controle<QLineEdit>("editCodigo")->text(), QStringLiteral("005"));
    digita("Ed_PRODDESPRO", QStringLiteral("TÊNIS"));
    digita("Ed_PRODPRVND", QStringLiteral("120,00"));
    // Another workstation stores 005 meanwhile: this product takes 006.
    produto("01", "005", "CALÇA", 60);
    clica("SBGRAVA");
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    // The proposal was only a suggestion: 005 was taken after it was shown, so the save moves on
    // to 006 without a message.
    EXPECT_EQ(valor(QStringLiteral("SELECT PRODDESPRO FROM XOVDPROD WHERE PRODNUMUNI = '01' AND PRODNUMCOD = '006'"))
                  .toString(),
              QStringLiteral("TÊNIS"));
}

TEST_F(Produtos, TypedCodeIsStoredWithThreeDigitsAndANonNumberStaysInEdit)
{
    abre();
    clica("sbNovo");
    digita("editCodigo", QStringLiteral("x1"));
    digita("Ed_PRODDESPRO", QStringLiteral("CAMISETA"));
    clica("SBGRAVA");
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0].titulo, QStringLiteral("Erro"));
    // Page 1 is the edit page; the refusal keeps it open with the typed name intact.
    EXPECT_EQ(pagina(), 1);
    EXPECT_EQ(controle<QLineEdit>("Ed_PRODDESPRO")->text(), QStringLiteral("CAMISETA"));
    EXPECT_EQ(produtos(), 0);

    mensagens.mostradas.clear();
    // Only the code is corrected, and the name typed before the refusal is saved with it.
    digita("editCodigo", QStringLiteral("7"));
    clica("SBGRAVA");
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultimo().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM XOVDPROD WHERE PRODNUMUNI = '01' AND PRODNUMCOD = '007'")), 1);

    // Editing shows the code; a code typed over it moves the product.
    clica("sbEditar");
    EXPECT_EQ(controle<QLineEdit>("editCodigo")->text(), QStringLiteral("007"));
    digita("editCodigo", QStringLiteral("12"));
    clica("SBGRAVA");
    EXPECT_EQ(valor(QStringLiteral("SELECT PRODNUMCOD FROM XOVDPROD")).toString(), QStringLiteral("012"));
    // One row remains, so the new code 012 replaced 007 instead of adding a copy.
    EXPECT_EQ(produtos(), 1);
}

TEST_F(Produtos, LocateFindsTheNameByItsFirstTwoCharacters)
{
    quatroProdutos();
    abre();
    auto* localizar = controle<QComboBox>("CBoxSER");
    EXPECT_EQ(localizar->count(), 19);
    // Only "me" takes part in the search, in either case: the trailing XX matches no name, yet
    // MEIA is found.
    localizar->setEditText(QStringLiteral("meXX"));
    EXPECT_EQ(celula(1), QStringLiteral("MEIA"));
}

TEST_F(Produtos, ListIsInNameOrderWhileTheGridIsInCodeOrder)
{
    quatroProdutos();
    abre();
    EXPECT_EQ(grade()->item(0, 1)->text(), QStringLiteral("CAMISETA"));
    // Must exist before the click, since it records the report that the button produces.
    relatorio::CapturaDeRelatorios captura;
    clica("SpeedButton1");
    ASSERT_EQ(captura.registros.size(), 1);
    EXPECT_EQ(captura.ultimo().acao, relatorio::CapturaDeRelatorios::Acao::Visualizar);
    const relatorio::Documento& doc = captura.ultimo().documento;
    ASSERT_EQ(doc.paginas.size(), 1);
    // Items are picked by the element that printed them and come in printing order, so the list of
    // names shows the sort. BONÉ of unit 02 must not appear.
    const relatorio::PaginaDoDocumento& pagina = doc.paginas[0];
    QStringList nomes;
    for (const relatorio::Item& item : pagina.doElemento(QStringLiteral("PRODDESPRO")))
        nomes << item.texto;
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("AGASALHO"), QStringLiteral("BERMUDA"), QStringLiteral("CAMISETA"),
                                  QStringLiteral("MEIA")}));
    // The first line is AGASALHO, so its price 1234.5, printed as 1.234,50, and its code 003 must
    // have moved with the name.
    EXPECT_EQ(pagina.doElemento(QStringLiteral("PRODPRVND"))[0].texto, QStringLiteral("1.234,50"));
    EXPECT_EQ(pagina.doElemento(QStringLiteral("PRODNUMCOD"))[0].texto, QStringLiteral("003"));
    const QStringList textos = pagina.textos();
    for (const char* t : {"Relação de Produtos", "Pag. 1", "Cod. Prod.", "Descrição", "Preço Unitário", "Tamanho"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    // Sorting for the report must leave the grid in code order, with the same rows.
    EXPECT_EQ(grade()->item(0, 1)->text(), QStringLiteral("CAMISETA"));
    EXPECT_EQ(grade()->rowCount(), 4);
}

TEST_F(Produtos, ListPrintsToPdf)
{
    quatroProdutos();
    // The report is loaded for unit 01 on its own, with no window open.
    Tqr_rel_Produtos lista;
    ASSERT_TRUE(lista.carrega(QStringLiteral("01")));
    const QString arquivo = pasta.arquivo(QStringLiteral("produtos.pdf"));
    QString erro;
    ASSERT_TRUE(lista.gravaPdf(arquivo, &erro)) << erro.toStdString();
    QFile pdf(arquivo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Five bytes are enough to tell a PDF from an empty or foreign file, as the format starts with
    // this mark.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}
