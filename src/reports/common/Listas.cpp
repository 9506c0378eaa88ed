/*
 * Runs the queries of the receipts, lists and labels and derives from their rows the texts and
 * amounts a page prints. percorre hands over each row as it is read, and consulta gathers them
 * into a list. The small column readers take single values out of a row, and the payer, series and
 * fee rules are built on them. The label functions turn lists of lines into rows and bind the
 * fields by the same column names. Nothing is kept here between calls.
 */
#include "reports/common/Listas.h"
#include "app/CaixaDeSeries.h"

#include "app/Pagador.h"

#include "app/Sessao.h"
#include "db/Banco.h"
#include "app/CaixaDeSeries.h"
#include "db/Consulta.h"
#include "db/ConsultaPorLinha.h"
#include "platform/report/FonteDeLinhas.h"
#include "platform/ui/Formatos.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace listas {

db::Resultado percorre(const QString& sql, const QVariantList& valores, const std::function<void()>& inicio,
                       const std::function<void(const Linha&)>& linha)
{
    // Each row is made as it is read: its values over upper-case column
    // names held once for the whole result.
    std::optional<relatorio::MoldeDeLinhas> molde;
    // The row callback dereferences molde, so it relies on the columns callback having run first;
    // a rerun replaces the mould before inicio tells the caller to start over.
    return db::percorre(
        sql, valores,
        [&](const QSqlRecord& colunas) {
            molde.emplace(relatorio::nomesDasColunasEmMaiusculas(colunas));
            inicio();
        },
        [&](const db::LinhaLida& q) { linha(molde->linha([&q](int c) { return q.value(c); })); });
}

Lidas consulta(const QString& sql, const QVariantList& valores, const QString& tituloDoErro,
              const QString& textoDoErro)
{
    Linhas linhas;
    // Clearing at each start keeps a rerun from doubling rows: 40 rows read before a lost
    // connection are dropped, then read again.
    const db::Resultado r = percorre(
        sql, valores, [&] { linhas.clear(); }, [&](const Linha& l) { linhas.append(l); });
    // Only textoDoErro chooses the form: a title given without a text is not used.
    if (!r)
        return textoDoErro.isEmpty() ? db::falhaDaLeitura(r) : db::falhaDaLeitura(r, tituloDoErro, textoDoErro);
    return linhas;
}

QString texto(const Linha& linha, const char* coluna)
{
    return relatorio::valorDaColuna(linha, coluna).toString().trimmed();
}

double numero(const Linha& linha, const char* coluna)
{
    bool ok = false;
    const double v = relatorio::valorDaColuna(linha, coluna).toDouble(&ok);
    // A text that does not convert, such as "12,50" with its comma, also gives 0, so the caller
    // can't tell it from a stored 0.
    return ok ? v : 0.0;
}

db::Dinheiro dinheiro(const Linha& linha, const char* coluna)
{
    return db::Dinheiro::deValor(relatorio::valorDaColuna(linha, coluna));
}

bool preenchido(const Linha& linha, const char* coluna)
{
    const QVariant& v = relatorio::valorDaColuna(linha, coluna);
    // A stored zero counts as filled, since its text is "0".
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

QString pagador(const Linha& linha, bool maeSemPai)
{
    return nomeDoPagador(texto(linha, "ALUMAERES"), texto(linha, "RESNOMPAI"), texto(linha, "RESNOMMAE"),
                         texto(linha, "RESNOMTER"), maeSemPai);
}

QString responsavelDaLista(const Linha& linha)
{
    // Tested before pagador, which has no name for "C".
    if (texto(linha, "ALUMAERES") == QLatin1String("C"))
        return texto(linha, "ALUNUMMAT");
    return pagador(linha, false);
}

QString nivelDoCabecalho(const QString& serie)
{
    // The first letter wins over the second: "NE" is named here and never reaches the "E" test
    // below.
    if (serie.startsWith(QLatin1Char('N')))
        return QStringLiteral("  -  EDUCAÇÃO INFANTIL");
    // A code of one letter or none leaves a null character, which matches no test and falls to the
    // last return.
    const QChar segundo = serie.size() > 1 ? serie.at(1) : QChar();
    if (segundo == QLatin1Char('E'))
        return QStringLiteral("  -  CURSO NORMAL");
    if (segundo == QLatin1Char('S'))
        return QStringLiteral("  -  ENSINO FUNDAMENTAL");
    if (segundo == QLatin1Char('C'))
        return QStringLiteral("  -  ENSINO MEDIO");
    return QStringLiteral("  -  EDUCACAO INFANTIL");
}

QString rotuloDoTipo(const QString& tipo, const QString& anterior)
{
    if (tipo == QLatin1String("M"))
        return QStringLiteral("(Matric.)");
    if (tipo == QLatin1String("P"))
        return QStringLiteral("(Mens.)");
    if (tipo == QLatin1String("F"))
        return QStringLiteral("(Matr. Parc.)");
    return anterior;
}

QString descricaoDaSerie(const Linha& linha)
{
    // Anything but "S", empty included, takes CLADESSER; an empty CLADESSER2 is returned as it is.
    return texto(linha, "ALUNUM9S") == QLatin1String("S") ? texto(linha, "CLADESSER2") : texto(linha, "CLADESSER");
}

db::Dinheiro mensalidadeBase(const Linha& linha)
{
    const db::Dinheiro proprio = dinheiro(linha, "HISVALOR");
    // An empty HISVALOR reads as 0, so empty, zero and negative alike take the class fee.
    return proprio.positivo() ? proprio : dinheiro(linha, "CLAVALIND");
}

db::Dinheiro comDesconto(db::Dinheiro base, db::Dinheiro percentual) { return base.comDesconto(percentual); }

bool descontoForaDaFaixa(db::Dinheiro percentual)
{
    // Both ends are valid: 10000 cents is 100.00, so 100.00 passes and 100.01 is out.
    return percentual < db::Dinheiro() || percentual > db::Dinheiro::deCentavos(10000);
}

QString descontoInvalido() { return QStringLiteral("INVÁLIDO"); }

db::Dinheiro valorImpresso(const Linha& linha, const char* coluna) { return dinheiro(linha, coluna).comoImpresso(); }

void poeValoresImpressos(Linhas& linhas, std::initializer_list<const char*> colunas)
{
    // Rounding row by row makes the total match the page: two rows of 1351.925 add up to 2703.85,
    // which two equal whole-cent amounts can't give.
    for (Linha& l : linhas)
        for (const char* coluna : colunas) {
            const QString nome = QString::fromLatin1(coluna);
            // Null is skipped because dinheiro would read it as 0 and the page would show an
            // amount.
            if (!l.value(nome).isNull())
                l.insert(nome, valorImpresso(l, coluna).reais());
        }
}

QString mesMaiusculo(int mes) { return ui::nomeDoMesMaiusculo(mes); }
QString mesCapitalizado(int mes) { return ui::nomeDoMes(mes); }

QStringList seriesDaUnidade(const QString& unidade)
{
    QStringList series = seriesParaJanela(unidade);
    for (QString& s : series)
        s = s.trimmed();
    return series;
}

QStringList seriesDeTodasAsUnidades() { return seriesDaUnidade({}); }

QStringList letras(QChar de, QChar ate)
{
    QStringList saida;
    // Both ends are included, and a start after the end gives an empty list.
    for (char16_t c = de.unicode(); c <= ate.unicode(); ++c)
        saida.append(QString(QChar(c)));
    return saida;
}

QStringList anos(int de, int ate)
{
    QStringList saida;
    for (int a = de; a <= ate; ++a)
        saida.append(QString::number(a));
    return saida;
}

void cabecalhoDaEscola(relatorio::Banda& banda, const Contexto& contexto, double largura, bool comEmissao,
                       bool emissaoEmNegrito)
{
    using namespace relatorio;
    banda.figura(QStringLiteral("logo"), {0, 0, 15, 15}, contexto.logo);
    // The name starts 3 past the logo and ends 2 before the date: with largura 190 it runs from 18
    // to 148, and the date from 150 to 190. largura must exceed 60 to leave it any width.
    banda.texto(QStringLiteral("escola"), {18, 0, largura - 60, 6}, contexto.nomeDaEscola,
                Fonte{Familia::Proporcional, 12, true})
        .ajusta = true;
    if (comEmissao)
        banda.sistema(QStringLiteral("emissao"), {largura - 40, 0, 40, 5}, Sistema::Data, QStringLiteral("Emissão: "),
                      Fonte{Familia::Proporcional, 8, emissaoEmNegrito}, Alinhamento::Direita);
}

Linhas linhasDeEtiquetas(const QList<QStringList>& etiquetas)
{
    Linhas linhas;
    for (const QStringList& e : etiquetas) {
        Linha l;
        // Numbering starts at 1 to match the fields of montaEtiquetas; a shorter label simply has
        // no later columns.
        for (int i = 0; i < e.size(); ++i)
            l.insert(QStringLiteral("LINHA%1").arg(i + 1), e.at(i));
        linhas.append(l);
    }
    return linhas;
}

void montaEtiquetas(relatorio::Relatorio& r, const FolhaDeEtiquetas& folha, const QList<QStringList>& etiquetas)
{
    using namespace relatorio;
    r.setPapel(QPageSize::Letter);
    r.setMargens(folha.margens);
    r.setColunas(folha.colunas, folha.espaco);
    Banda& etiqueta = r.banda(TipoBanda::Detalhe, folha.altura);
    // The number of topos decides how many lines print: with 4 tops, a fifth line stays in the row
    // as LINHA5 but has no field.
    for (int i = 0; i < folha.topos.size(); ++i) {
        const Fonte fonte{Familia::Proporcional, folha.pontos, folha.negrito.value(i, false)};
        // A long name or address is fitted to the label, never run into the next one.
        etiqueta
            .campo(QStringLiteral("LINHA%1").arg(i + 1), {folha.esquerda, folha.topos.at(i), folha.largura, 4},
                   QStringLiteral("LINHA%1").arg(i + 1), {}, fonte)
            .ajusta = true;
    }
    r.setLinhas(linhasDeEtiquetas(etiquetas));
}

}  // namespace listas

#include "db/Configuracao.h"

namespace listas {
QStringList firmasDoRecibo(const QString& escola)
{
    QStringList firmas{escola};
    for (const QString& f : db::configuracao(QStringLiteral("FIRMAS_RECIBO")).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!f.trimmed().isEmpty())
            firmas.append(f.trimmed());
    return firmas;
}
}  // namespace listas
