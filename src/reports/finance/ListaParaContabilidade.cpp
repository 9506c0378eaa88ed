#include "reports/finance/ListaParaContabilidade.h"
#include "db/Dinheiro.h"

#include "platform/textprint/NoEspaco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

namespace financeiro {

namespace {

// Blanks up to n, only for a text shorter than n - 1 characters.
QString completa(const QString& texto, int n)
{
    return texto.size() < n - 1 ? texto.leftJustified(n, QLatin1Char(' ')) : texto;
}

bool preenchido(const listas::Linha& r, const char* coluna)
{
    return !r.value(QString::fromLatin1(coluna)).isNull();
}

QString valor(double v) { return ui::formataMascara(v, QStringLiteral("#,##0.00")).trimmed(); }

QString total(db::Dinheiro v) { return ui::formataMascara(v, QStringLiteral("###,##0.00")); }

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
    const QString data = f.porPagamento ? QStringLiteral("CARDATPAG") : QStringLiteral("CARDATVEN");
    const QString sql =
        QStringLiteral("SELECT CARNUMMAT, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARPERDES, CARVALMUL, CARNUMPAR, "
                       "CARCHEQUE, CARTIPBAI, ALUNOMALU, ALUPERDES, CLAVALIND FROM XOVDCAR, XOVDHIS, XOVDALU, XOVDCLA "
                       "WHERE CARNUMUNI = " LISTAS_TEXTO " AND CARANOLET = " LISTAS_TEXTO " AND CARTIPPAG <> 'D' "
                       "AND HISNUMSER = " LISTAS_TEXTO " AND HISTIPTUR = " LISTAS_TEXTO " AND ALUTIPMAT <> 'T' "
                       "AND CARNUMUNI = HISNUMUNI AND CARNUMUNI = ALUNUMUNI AND CARNUMMAT = HISNUMMAT "
                       "AND CARNUMMAT = ALUNUMMAT AND HISANOLET = CARANOLET AND CARNUMUNI = CLANUMUNI "
                       "AND HISNUMSER = CLACODSER AND EXTRACT(MONTH FROM ")
        + data + QStringLiteral(") = ? AND EXTRACT(YEAR FROM ") + data
        + QStringLiteral(") = ? AND CARDATPAG IS NOT NULL AND CARDATPAG > ? ORDER BY CARNUMMAT, CARNUMPAR");
    return listas::consulta(sql, {f.unidade, f.anoLetivo, f.serie, f.turma, f.mes, f.anoLetivo.toInt(), QDate(1900, 1, 1)});
}

QString linhaDaContabilidade(const listas::Linha& r)
{
    QString s = listas::texto(r, "CARNUMMAT") + QString(6, QLatin1Char(' '));
    s += completa(listas::texto(r, "ALUNOMALU"), 44);
    const double desconto = listas::numero(r, "CARPERDES");
    s += preenchido(r, "CARPERDES") && desconto > 0 ? completa(QString::number(desconto, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" %"), 10)
                                                     : QString(10, QLatin1Char(' '));
    s += preenchido(r, "CARVALPAG") ? completa(valor(listas::numero(r, "CARVALPAG")), 9) : QString(9, QLatin1Char(' '));
    s += preenchido(r, "CARVALCAR") ? completa(valor(listas::numero(r, "CARVALCAR")), 10) : QString(10, QLatin1Char(' '));
    const QDate pagamento = r.value(QStringLiteral("CARDATPAG")).toDate();
    s += completa(pagamento.isValid() ? pagamento.toString(QStringLiteral("MM")) : QString(), 7);
    const double multa = listas::numero(r, "CARVALMUL");
    s += preenchido(r, "CARVALMUL") && multa > 0 ? completa(valor(multa), 9) : QString(9, QLatin1Char(' '));
    s += pagamento.isValid() ? QStringLiteral("S  ") : QStringLiteral("N  ");
    s += ui::dataBR(pagamento) + QString(4, QLatin1Char(' '));
    const QString cheque = listas::texto(r, "CARCHEQUE");
    if (listas::texto(r, "CARTIPBAI") == QLatin1String("A"))
        s += QStringLiteral("BANCO");
    else if (cheque == QLatin1String("S") || cheque == QLatin1String("P"))
        s += QStringLiteral("CHEQUE");
    else
        s += QStringLiteral("ESCOLA");
    return s;
}

void imprimeContabilidade(matricial::Trabalho& t, const listas::Linhas& titulos, const CabecalhoDaContabilidade& c)
{
    cabecalho(t, c);
    int linha = 7;
    db::Dinheiro pago, mensal, multas;
    int pagantes = 0, comMulta = 0;
    for (const listas::Linha& r : titulos) {
        t.impCondensado(linha, 2, linhaDaContabilidade(r));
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
        if (++linha > 57) {
            t.novaPagina();
            cabecalho(t, c);
            linha = 7;
        }
    }
    linha += 2;
    // A total too long for the room before the next one ends where it starts.
    matricial::impCondensadoAte(t, linha, 40, total(pago), 44);
    matricial::impCondensadoAte(t, linha, 45, total(mensal), 54);
    t.impCondensado(linha, 55, total(multas));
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
