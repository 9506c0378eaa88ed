#include "reports/lists/Bolsa.h"
#include "reports/lists/ListaDeClasse.h"
#include "db/Consulta.h"
#include "db/Dinheiro.h"
#include "support/NaEscolaDasJanelas.h"
#include "support/PastaTemporaria.h"

#include <QFile>

// A student saved through the student window with a discount of 15 % in
// unit 02's 2S (a fee of 1.590,50), billed by the generation with remittance:
// his fee after discount is 1.351,925 before it reaches the cent. The title,
// the bank file and every list that works the fee after discount out of his
// percentage must name the same cent.
namespace {

class UmCentavo : public NaEscolaDasJanelas {
protected:
    void SetUp() override
    {
        NaEscolaDasJanelas::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(escola->mensalidade.value(QStringLiteral("02|2S")), 159050);
        ASSERT_EQ(escola_das_janelas::matriculaComDesconto(*escola, QStringLiteral("02"), QStringLiteral("DESCONTADO")),
                  QString());
        rgm = db::executa(QStringLiteral("SELECT ALUNUMMAT FROM XOVDALU WHERE ALUNOMALU STARTING WITH 'DESCONTADO'")).valor().toString();
        ASSERT_FALSE(rgm.isEmpty());
    }
    QString rgm;
};

}  // namespace

TEST_F(UmCentavo, TheTitleTheBankFileAndTheListsNameTheSameCent)
{
    PastaTemporaria pasta;
    const QString arquivo = pasta.arquivo(QStringLiteral("remessa02.rem"));
    ASSERT_EQ(escola_das_janelas::geraParcelaComRemessa(*escola, QStringLiteral("02"), 5, arquivo), QString());

    const db::Resultado titulo = db::executa(
        QStringLiteral("SELECT CARVALCAR, CARVALPAG FROM XOVDCAR WHERE CARNUMMAT = ? AND CARTIPPAG = 'P' AND CARNUMPAR = '05'"),
        {rgm});
    ASSERT_EQ(titulo.linhas.size(), 1);
    // The title stores the cent it bills, and is open for it.
    EXPECT_EQ(titulo.linhas[0].value(0).toDouble(), 1351.93);
    EXPECT_EQ(titulo.linhas[0].value(1).toDouble(), 1351.93);

    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray remessa = f.readAll();
    // The bank is sent the fee and the discount that leaves the title's cent:
    // 1.590,50 less 238,57 (not 15 % rounded on its own, 238,58).
    EXPECT_TRUE(remessa.contains("0000000159050")) << remessa.toStdString();
    EXPECT_TRUE(remessa.contains("0000000023857")) << remessa.toStdString();

    // The financial class list ("Descontos") and the due-day list.
    listaDeClasse::Opcoes o;
    o.escopo = listaDeClasse::Escopo::Geral;
    o.ano = escola->ano;
    const auto alunos = listaDeClasse::alunos(QStringLiteral("02"), o);
    ASSERT_TRUE(alunos);
    QString naLista;
    for (const listas::Linha& l : listaDeClasse::linhas(*alunos, o))
        if (l.value(QStringLiteral("HISNUMMAT")).toString().trimmed() == rgm)
            naLista = l.value(QStringLiteral("VALOR")).toString();
    EXPECT_EQ(naLista, QStringLiteral("1.351,93"));

    listaDeClasse::Vencimentos v;
    v.ano = escola->ano;
    v.tiposMarcados = {QStringLiteral("D")};
    const auto vencimentos = listaDeClasse::alunosDosVencimentos(QStringLiteral("02"), v);
    ASSERT_TRUE(vencimentos);
    const listas::Linhas linhas = listaDeClasse::linhasDosVencimentos(*vencimentos);
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(db::Dinheiro::deValor(linhas[0].value(QStringLiteral("VALOR"))), db::Dinheiro::deCentavos(135193));

    // The grant form's year is eleven of the fees the titles bill: 14.871,23,
    // not eleven fees to the tenth of a cent (14.871,18).
    const auto bolsista = bolsa::alunos(QStringLiteral("02"), escola->ano, rgm);
    ASSERT_TRUE(bolsista);
    ASSERT_EQ(bolsista->size(), 1);
    const QString declaracao = bolsa::pagina(bolsista->first(), escola->ano).value(QStringLiteral("DECLARACAO")).toString();
    EXPECT_TRUE(declaracao.contains(QStringLiteral(" em 14.871,23)"))) << declaracao.toStdString();
}
