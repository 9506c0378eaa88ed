#include "reports/finance/ListaParaContabilidade.h"
#include "db/AnoLetivo.h"
#include "db/Unidades.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"

#include "platform/textprint/NoEspaco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

namespace financeiro {

namespace {

bool preenchido(const listas::Linha& r, const char* coluna)
{
    return !r.value(QString::fromLatin1(coluna)).isNull();
}

QString valor(double v) { return ui::formataMascara(v, QStringLiteral("#,##0.00")).trimmed(); }

QString total(const db::TotalImpresso& v) { return ui::formataMascara(v, QStringLiteral("###,##0.00")); }

void cabecalho(matricial::Trabalho& t, const CabecalhoDaContabilidade& c)
{
    t.impCondensado(2, 2, QStringLiteral("RELACAO PARA CONTABILIDADE"));
    const QString emissao = QStringLiteral("EMISSAO: ") + ui::dataBR(c.emissao);
    t.impCondensado(2, 79 - int(emissao.size()), emissao);
    t.impCondensado(3, 2, QStringLiteral("PARCELA: "));
    t.impCondensado(3, 7, c.mes);
    t.impCondensado(3, 9, QStringLiteral("SERIE: ") + c.serie.left(1) + QStringLiteral("a. Série"));
    t.impCondensado(3, 20, QStringLiteral("TURMA: ") + c.turma.left(1));
    QString nivel = QStringLiteral(" -  EDUCACAO INFANTIL");
    if (c.serie.startsWith(QLatin1Char('N')))
        nivel = QStringLiteral(" -  EDUCAÇÃO INFANTIL");
    else if (c.serie.mid(1, 1) == QLatin1String("E"))
        nivel = QStringLiteral(" -  CURSO NORMAL");
    else if (c.serie.mid(1, 1) == QLatin1String("S"))
        nivel = QStringLiteral(" -  ENSINO FUNDAMENTAL");
    else if (c.serie.mid(1, 1) == QLatin1String("C"))
        nivel = QStringLiteral(" -  ENSINO MEDIO");
    t.impCondensado(3, 25, nivel);
    t.impCondensado(3, 40, QStringLiteral("PERÍODO: ") + c.periodo);
    const QList<std::pair<int, const char*>> titulos{{2, "R G M"},    {8, "NOME"}, {34, "DESCONTO"}, {40, "VL.PAGO"},
                                                     {45, "VL.MENSAL"}, {51, "MES"}, {55, "VL.MULTA"}, {60, "PG"},
                                                     {62, "DATA PAGTO"}, {70, "MODO"}};
    for (const auto& [coluna, texto] : titulos)
        t.impCondensado(5, coluna, QString::fromLatin1(texto));
}

}  // namespace

db::Lido<listas::Linhas> buscaContabilidade(const FiltroDaContabilidade& f)
{
    // The month of the payment or of the due date, of whichever calendar
    // year the school year's titles fall in.
    const auto datas = db::DatasDoAnoLetivo::doMes(QString::number(f.mes));
    if (!datas)
        return db::Falhou{QStringLiteral("Busca"), QStringLiteral("Mês ou dia inválido.")};
    QVariantList valores{f.unidade, f.anoLetivo, f.serie, f.turma, QDate(1900, 1, 1)};
    QString sql =
        QStringLiteral("SELECT CARNUMMAT, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARPERDES, CARVALMUL, CARNUMPAR, "
                       "CARCHEQUE, CARTIPBAI, ALUNOMALU, ALUPERDES, CLAVALIND ")
        + db::titulosComAMatricula()
        + QStringLiteral("WHERE CARNUMUNI = " LISTAS_TEXTO " AND CARANOLET = " LISTAS_TEXTO " AND CARTIPPAG <> 'D' "
                         "AND HISNUMSER = " LISTAS_TEXTO " AND HISTIPTUR = " LISTAS_TEXTO " "
                         "AND CARDATPAG IS NOT NULL AND CARDATPAG > ?");
    sql += datas->condicao(f.porPagamento ? QStringLiteral("CARDATPAG") : QStringLiteral("CARDATVEN"), valores);
    sql += QStringLiteral(" ORDER BY CARNUMMAT, CARNUMPAR");
    return listas::consulta(sql, valores);
}

CamposDaContabilidade camposDaContabilidade(const listas::Linha& r)
{
    CamposDaContabilidade c;
    c.rgm = listas::texto(r, "CARNUMMAT");
    c.nome = listas::texto(r, "ALUNOMALU");
    const double desconto = listas::numero(r, "CARPERDES");
    if (preenchido(r, "CARPERDES") && desconto > 0)
        c.desconto = QString::number(desconto, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" %");
    if (preenchido(r, "CARVALPAG"))
        c.pago = valor(listas::numero(r, "CARVALPAG"));
    if (preenchido(r, "CARVALCAR"))
        c.mensal = valor(listas::numero(r, "CARVALCAR"));
    const QDate pagamento = r.value(QStringLiteral("CARDATPAG")).toDate();
    if (pagamento.isValid())
        c.mes = pagamento.toString(QStringLiteral("MM"));
    const double multa = listas::numero(r, "CARVALMUL");
    if (preenchido(r, "CARVALMUL") && multa > 0)
        c.multa = valor(multa);
    c.pg = pagamento.isValid() ? QStringLiteral("S") : QStringLiteral("N");
    c.dataPagto = ui::dataBR(pagamento);
    const QString cheque = listas::texto(r, "CARCHEQUE");
    if (listas::texto(r, "CARTIPBAI") == QLatin1String("A"))
        c.modo = QStringLiteral("BANCO");
    else if (cheque == QLatin1String("S") || cheque == QLatin1String("P"))
        c.modo = QStringLiteral("CHEQUE");
    else
        c.modo = QStringLiteral("ESCOLA");
    return c;
}

namespace {

// The name's room ends far enough before the discount that the widest
// discount, moved left, still leaves a blank.
constexpr int kFimDoNome = 30;

// A title's fields under their headings, each condensed: the name flows over
// the next lines of its room when it is longer; an amount that would reach
// the next column moves left, and a field never starts before a blank after
// the one before it (amounts in the millions push the next ones right).
// Returns the lines taken.
int imprimeTitulo(matricial::Trabalho& t, int linha, const CamposDaContabilidade& c)
{
    using matricial::impCondensadoNaFila;
    t.impCondensado(linha, 2, c.rgm);
    const int linhas = matricial::impCondensadoEmLinhas(t, linha, 8, kFimDoNome, c.nome);
    int livre = kFimDoNome + 2;
    livre = impCondensadoNaFila(t, linha, 34, c.desconto, 38, livre);
    livre = impCondensadoNaFila(t, linha, 40, c.pago, 44, livre);
    livre = impCondensadoNaFila(t, linha, 45, c.mensal, 50, livre);
    livre = impCondensadoNaFila(t, linha, 51, c.mes, 0, livre);
    livre = impCondensadoNaFila(t, linha, 55, c.multa, 59, livre);
    livre = impCondensadoNaFila(t, linha, 60, c.pg, 0, livre);
    livre = impCondensadoNaFila(t, linha, 62, c.dataPagto, 0, livre);
    impCondensadoNaFila(t, linha, 70, c.modo, 0, livre);
    return linhas;
}

}  // namespace

void imprimeContabilidade(matricial::Trabalho& t, const listas::Linhas& titulos, const CabecalhoDaContabilidade& c)
{
    cabecalho(t, c);
    int linha = 7;
    db::TotalImpresso pago, mensal, multas;
    int pagantes = 0, comMulta = 0;
    for (const listas::Linha& r : titulos) {
        const CamposDaContabilidade campos = camposDaContabilidade(r);
        // A title whose name takes two lines and would pass the page's last
        // detail line goes on a new page under the same header.
        const int altura = int(matricial::linhasDoTexto(campos.nome, (kFimDoNome - 8 + 1) * 17 / 10).size());
        if (linha > 7 && linha + altura - 1 > 57) {
            t.novaPagina();
            cabecalho(t, c);
            linha = 7;
        }
        linha += imprimeTitulo(t, linha, campos);
        if (preenchido(r, "CARVALPAG")) {
            pago += db::Dinheiro::deReais(listas::numero(r, "CARVALPAG"));
            ++pagantes;
        }
        if (preenchido(r, "CARVALCAR"))
            mensal += db::Dinheiro::deReais(listas::numero(r, "CARVALCAR"));
        if (listas::numero(r, "CARVALMUL") > 0) {
            multas += db::Dinheiro::deReais(listas::numero(r, "CARVALMUL"));
            ++comMulta;
        }
        // A long class goes on to a new page under the same header.
        if (linha > 57) {
            t.novaPagina();
            cabecalho(t, c);
            linha = 7;
        }
    }
    linha += 2;
    // A total too long for the room before the next one ends where it
    // starts, a blank clear of the one before it.
    int livre = matricial::impCondensadoNaFila(t, linha, 40, total(pago), 44, 2);
    livre = matricial::impCondensadoNaFila(t, linha, 45, total(mensal), 54, livre);
    matricial::impCondensadoNaFila(t, linha, 55, total(multas), 0, livre);
    linha += 4;
    t.impCondensado(linha, 2, QStringLiteral("QUANTIDADE DE ALUNOS QUE PAGARAM:"));
    t.impCondensado(linha, 40, QString::number(pagantes));
    t.impCondensado(linha, 54, total(pago));
    ++linha;
    t.impCondensado(linha, 2, QStringLiteral("QUANTIDADE DE ALUNOS COM MULTA:"));
    t.impCondensado(linha, 40, QString::number(comMulta));
    t.impCondensado(linha, 54, total(multas));
}

}  // namespace financeiro
