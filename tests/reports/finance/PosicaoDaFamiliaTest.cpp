#include "BancoDePagamentos.h"
#include "app/FormRegistry.h"
#include "platform/report/Relatorio.h"
#include "reports/finance/PosicaoDaFamilia.h"
#include "reports/finance/Registro.h"

#include <algorithm>

class PosicaoDaFamilia : public BancoDePagamentos {
protected:
    void SetUp() override
    {
        BancoDePagamentos::SetUp();
        executa(QStringLiteral("UPDATE XOVDCAR SET CARNUMCOD = '00001'"));
        executa(QStringLiteral("UPDATE XOVDCAR SET CARVALMUL = 10 WHERE CARNUMMAT = '00011' AND CARNUMPAR = '02'"));
        executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = '1900-01-01' WHERE CARNUMMAT = '00011' AND CARNUMPAR = '99'"));
    }
    static QStringList textos(const relatorio::PaginaDoDocumento& p, const QString& prefixo, int n)
    {
        QStringList r;
        for (int i = 0; i < n; ++i)
            for (const auto& item : p.doElemento(prefixo + QString::number(i)))
                r << item.texto;
        return r;
    }
};

TEST_F(PosicaoDaFamilia, StudentAndFamilyTitlesWithTotals)
{
    const auto aluno = financeiro::alunoDaFamilia(QStringLiteral("01"), QStringLiteral("2012"), QStringLiteral("00011"));
    ASSERT_TRUE(aluno);
    EXPECT_EQ(aluno->nome, QStringLiteral("BRUNO LIMA"));
    EXPECT_EQ(aluno->codigoDaFamilia, QStringLiteral("00001"));
    EXPECT_TRUE(aluno->responsavel.isEmpty());  // the other payer is not named here
    EXPECT_FALSE(financeiro::alunoDaFamilia(QStringLiteral("01"), QStringLiteral("2013"), QStringLiteral("00011")));

    const auto titulos = financeiro::titulosDaFamilia(QStringLiteral("01"), QStringLiteral("2012"), aluno->codigoDaFamilia);
    ASSERT_EQ(titulos->size(), 8);  // the fee of 2011 is not of the year
    const auto m99 = *std::find_if(titulos->begin(), titulos->end(), [](const listas::Linha& l) {
        return listas::texto(l, "CARTIPPAG") == QLatin1String("M");
    });
    EXPECT_TRUE(m99.value(QStringLiteral("CARVALPAG")).isNull());  // paid on 01/01/1900: unpaid
    EXPECT_TRUE(m99.value(QStringLiteral("CARDATPAG")).isNull());

    relatorio::Relatorio r;
    financeiro::montaPosicaoDaFamilia(r, *titulos, QDate(2012, 4, 2));
    const auto documento = r.monta();
    ASSERT_EQ(documento.paginas.size(), 1);
    const auto& p = documento.paginas.first();
    QStringList rgms;
    for (const auto& item : p.doElemento(QStringLiteral("G_RGM")))
        rgms << item.texto;
    EXPECT_EQ(rgms, (QStringList{"RGM: 00010", "RGM: 00011"}));
    // value, fine, to receive (value + fine, only where there is a fine), paid
    EXPECT_EQ(textos(p, QStringLiteral("R_"), 4),
              (QStringList{"1.600,00", "890,00", "0,00", "10,00", "0,00", "410,00", "-5,00", "570,00"}));
    EXPECT_EQ(textos(p, QStringLiteral("F_"), 4), (QStringList{"2.490,00", "10,00", "410,00", "565,00"}));
    registraJanelasReportsFinance();
    EXPECT_TRUE(FormRegistry::disponivel(QStringLiteral("TFrm_pospag_osko")));
}
