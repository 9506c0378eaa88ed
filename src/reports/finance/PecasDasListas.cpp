/*
 * Prints at fixed columns the parts that payment lists share: the series line, the amounts of a
 * row and the totals. The functions keep no state; the caller gives the job, the line and the
 * values. Those that may need a second line return how many they took, and the caller must advance
 * by that number or the next row prints over the percentage.
 */
#include "reports/finance/PecasDasListas.h"

#include "platform/textprint/NoEspaco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mascara.h"

namespace financeiro {

// With "1S" and class "A", "SERIE: 1a. Série" fills columns 2 to 17, "TURMA: A" 20 to 27, and the
// level starts at 28. A blank class isn't printed and the level starts at 18.
void imprimeLinhaDaSerie(matricial::Trabalho& t, int linha, const QString& serie, const QString& turma)
{
    t.imp(linha, 2, QStringLiteral("SERIE: ") + serie.left(1) + QStringLiteral("a. Série"));
    int coluna = 18;
    if (!turma.trimmed().isEmpty()) {
        t.imp(linha, 20, QStringLiteral("TURMA: ") + turma);
        coluna = 28;
    }
    // The N test comes first, so the second letter of a code such as "NS" isn't looked at. A code
    // that matches no test keeps this text.
    QString nivel = QStringLiteral("  -  EDUCACAO INFANTIL");
    if (serie.startsWith(QLatin1Char('N')))
        nivel = QStringLiteral("  -  EDUCAÇÃO INFANTIL");
    else if (serie.mid(1, 1) == QLatin1String("E"))
        nivel = QStringLiteral("  -  CURSO NORMAL");
    else if (serie.mid(1, 1) == QLatin1String("S"))
        nivel = QStringLiteral("  -  ENSINO FUNDAMENTAL");
    else if (serie.mid(1, 1) == QLatin1String("C"))
        nivel = QStringLiteral("  -  ENSINO MEDIO");
    t.imp(linha, coluna, nivel);
}

// The value ends at 77, a blank after the field before it (which ends at
// colunaAnterior): a value too wide for that room condenses.
void imprimeValorDaLinha(matricial::Trabalho& t, int linha, const QString& valor, int colunaAnterior)
{
    matricial::impNoEspaco(t, linha, colunaAnterior + 2, 77, valor, true);
}

void imprimeTotalDaLista(matricial::Trabalho& t, int linha, const db::TotalImpresso& total)
{
    t.impNaLargura(linha, 62, QStringLiteral("Total: ") + ui::formataMascara(total, QStringLiteral("#,###,##0.00")));
}

void imprimeTotalGeral(matricial::Trabalho& t, int linha, const db::TotalImpresso& total)
{
    t.impNaLargura(linha, 50, QStringLiteral("Total Geral: ") + ui::formataMascara(total, QStringLiteral("#,###,##0.00")), 0,
                   true);
}

int imprimeValorDoTituloEDesconto(matricial::Trabalho& t, int linha, const QString& valorDoTitulo,
                                  db::Dinheiro desconto)
{
    // Each room ends a blank before the next field (the discount at 58, the
    // amount paid at 61).
    const QString percentual =
        desconto.positivo() ? ui::formataMascara(desconto, QStringLiteral("##0.####")) + QLatin1Char('%') : QString();
    const int cpi = t.formato().caracteresPorPolegada;
    // The room is columns 51 to 56, so the limit is 6 * 17 = 102. At 10 characters per inch
    // "100.000,00" gives 10 * 10 = 100 and fits, while "1.000.000,00" gives 120 and doesn't. From
    // 17 per inch up, the limit is 6 characters.
    const bool cabeAntesDoDesconto = qint64(valorDoTitulo.size()) * (cpi < 17 ? cpi : 17) <= (56 - 51 + 1) * 17;
    const bool descontoAoLado = !percentual.isEmpty() && cabeAntesDoDesconto
                                && matricial::colunaAposCondensado(t, 58, percentual) <= 60;
    // Ending at 56 leaves column 57 blank before the percentage; ending at 59 leaves 60 blank
    // before the paid value.
    matricial::impNoEspaco(t, linha, 51, descontoAoLado ? 56 : 59, valorDoTitulo, false);
    if (percentual.isEmpty())
        return 1;
    t.impCondensado(descontoAoLado ? linha : linha + 1, 58, percentual);
    return descontoAoLado ? 1 : 2;
}

int imprimeValoresDaDiferenca(matricial::Trabalho& t, int linha, const QString& valorDoTitulo, db::Dinheiro desconto,
                              const QString& pago, const QString& telefone)
{
    // Only the percentage can go down to the second line; the paid value and the phone stay on the
    // first.
    const int linhas = imprimeValorDoTituloEDesconto(t, linha, valorDoTitulo, desconto);
    matricial::impNoEspaco(t, linha, 61, 69, pago, false);
    t.impNaLargura(linha, 71, telefone);
    return linhas;
}

void imprimeTotaisDaDiferenca(matricial::Trabalho& t, int linha, const db::TotalImpresso& titulos,
                              const db::TotalImpresso& pagos)
{
    t.impCondensado(linha, 51, ui::formataMascara(titulos, QStringLiteral("###,##0.00")));
    t.impCondensado(linha, 61, ui::formataMascara(pagos, QStringLiteral("###,##0.00")));
}

}  // namespace financeiro
