/*
 * Picks who pays for a student from a one-letter code and prints that person on a slip. Both
 * lookups trim the code before comparing, and an unknown code gives an empty result.
 */
#include "app/Pagador.h"

#include "platform/textprint/NoEspaco.h"
#include "platform/textprint/Trabalho.h"

QString nomeDoPagador(const QString& tipo, const QString& pai, const QString& mae, const QString& terceiro,
                      bool maeQuandoSemPai)
{
    const QString quem = tipo.trimmed();
    if (quem == QLatin1String("P"))
        return (maeQuandoSemPai && pai.trimmed().isEmpty()) ? mae : pai;
    if (quem == QLatin1String("M"))
        return mae;
    if (quem == QLatin1String("T"))
        return terceiro;
    return {};
}

PagadorComCpf pagadorComCpf(const QString& tipo, const QString& pai, const QString& cpfDoPai, const QString& mae,
                            const QString& cpfDaMae, const QString& terceiro, const QString& cpfDoTerceiro)
{
    const QString quem = tipo.trimmed();
    // No fallback here: "P" with a blank father's name still returns existe true and the father's
    // CPF.
    if (quem == QLatin1String("M"))
        return {true, mae, cpfDaMae};
    if (quem == QLatin1String("P"))
        return {true, pai, cpfDoPai};
    if (quem == QLatin1String("T"))
        return {true, terceiro, cpfDoTerceiro};
    return {};
}

int imprimeNomeECpf(matricial::Trabalho& t, int linha, int coluna, const QString& nome, const QString& linhaDoCpf)
{
    const int linhas = matricial::impInteiro(t, linha, coluna, t.formato().colunas, nome);
    t.imp(linha + linhas, coluna, linhaDoCpf);
    return linha + linhas + 1;
}
