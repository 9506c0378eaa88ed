/*
 * Checks the boxes of the generation form, rewrites them in the fixed widths the run uses, and
 * puts a series code into a remittance file name. The checks stop at the first failure, so a
 * refused form may already have some boxes rewritten.
 */
#include "billing/CamposDaGeracao.h"
#include "platform/ui/Formatos.h"

#include <QDate>
#include <QFileInfo>

namespace billing {

namespace {

bool inteiro(const QString& texto, int* valor)
{
    bool ok = false;
    *valor = texto.trimmed().toInt(&ok);
    return ok;
}

}  // namespace

ResultadoDaValidacao ValidaCampos(CamposDaGeracao& c)
{
    auto falha = [](const QString& mensagem, const QString& foco = {}) { return ResultadoDaValidacao{false, mensagem, foco}; };
    if (c.tipo == QLatin1String("P") && c.parcela.trimmed() == QLatin1String("99"))
        return falha(QStringLiteral("Parcela inválida para mensalidade."));
    int dia = 0, mes = 0, parcela = 0;
    if (!inteiro(c.dia, &dia) || dia < 1 || dia > 31)
        return falha(QStringLiteral("Dia inválido."), QStringLiteral("cbDia"));
    if (!inteiro(c.mes, &mes) || mes < 1 || mes > 12)
        return falha(QStringLiteral("Mês inválido."), QStringLiteral("cbMes"));
    if (!inteiro(c.parcela, &parcela))
        return falha(QStringLiteral("Parcela inválida."), QStringLiteral("cbParcela"));
    if (c.tipoEscola == 10) {
        int final = 0;
        // The outcome is not tested because a text that is no number leaves final at 0, which the
        // next check refuses.
        inteiro(c.parcelaFinal, &final);
        if (parcela == 0 || final == 0)
            return falha(QStringLiteral("parcela não pode ser zero"));
        if (final < parcela)
            return falha(QStringLiteral("Parcela final não pode ser menor"));
        // The range's parcels are the due months.
        if (c.tipo == QLatin1String("P") && final > 12)
            return falha(QStringLiteral("Parcela final inválida."), QStringLiteral("cbparfim"));
        c.parcelaFinal = ui::doisDigitos(final);
    }
    // Day 31 in April becomes 30, and day 30 in February 2023 becomes 28. Stopping at 27 ends the
    // loop even when the year itself is not valid.
    while (dia > 27 && !QDate::isValid(c.ano, mes, dia))
        --dia;
    c.dia = ui::doisDigitos(dia);
    c.mes = ui::doisDigitos(mes);
    if (!c.rgm.trimmed().isEmpty()) {
        bool ok = false;
        // The unsigned reading refuses a minus sign. "123" becomes "00123", and a number longer
        // than five digits is kept whole.
        const uint rgm = c.rgm.trimmed().toUInt(&ok);
        if (!ok)
            return falha(QStringLiteral("RGM inválido."), QStringLiteral("eRGM"));
        c.rgm = QString::number(rgm).rightJustified(5, QLatin1Char('0'));
    }
    c.parcela = ui::doisDigitos(parcela);
    if (c.serie.trimmed().isEmpty())
        c.turma.clear();
    return {};
}

QString caminhoComSerie(const QString& caminho, const QString& serie)
{
    const QString arquivo = QFileInfo(caminho).fileName();
    const QString pasta = caminho.left(caminho.size() - arquivo.size());
    // The name is cut at its first dot, so everything from there on counts as the extension.
    const int ponto = arquivo.indexOf(QLatin1Char('.'));
    QString nome = ponto < 0 ? arquivo : arquivo.left(ponto);
    const QString extensao = ponto < 0 ? QString() : arquivo.mid(ponto);
    // "240305.rem" with series "5A" becomes "2403055A.rem"; whatever followed the sixth character
    // is replaced.
    if (!serie.trimmed().isEmpty() && nome.size() >= 6)
        nome = nome.left(6) + serie.trimmed();
    return pasta + nome + extensao;
}

}  // namespace billing
