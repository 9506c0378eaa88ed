#include "reports/lists/Descontos.h"
#include "db/AnoLetivo.h"
#include "db/Familias.h"
#include "db/Transferencias.h"
#include "db/Unidades.h"
#include "db/ValoresDoAno.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"

#include "platform/textprint/NoEspaco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

namespace descontos {

using listas::numero;
using listas::texto;

namespace {

const QString kMascara = QStringLiteral("#,##0.00");
const QString kMascaraTotal = QStringLiteral("#,###,##0.00");

QString dinheiro(double v) { return ui::formataMascara(v, kMascara); }

// The responsible's name (the payer rule) and identity number.
std::pair<QString, QString> responsavel(const Linha& l)
{
    const QString quem = texto(l, "ALUMAERES");
    const QString rg = quem == QLatin1String("P")   ? texto(l, "RESPAIRG")
        : quem == QLatin1String("M")                 ? texto(l, "RESMAERG")
        : quem == QLatin1String("T")                 ? texto(l, "RESRG")
                                                     : QString();
    return {listas::pagador(l, false), rg};
}

// A field of the amounts, laid from left to right: as it stands when it
// fits between livre and its place (ending at colunaFinal, or from coluna
// when it is 0), else condensed there, pushed right to start at livre when
// even condensed it would reach back over the field before it. Gives the
// first column a blank clear of it.
int impNaFila(matricial::Trabalho& t, int linha, int coluna, int colunaFinal, const QString& texto, int livre)
{
    const int n = int(texto.size());
    const int inicio = colunaFinal > 0 ? colunaFinal + 1 - n : coluna;
    if (inicio >= livre) {
        t.imp(linha, inicio, texto);
        return inicio + n + 1;
    }
    return matricial::impCondensadoNaFila(t, linha, colunaFinal > 0 ? colunaFinal : coluna, texto, colunaFinal, livre);
}

QString agoraTexto(const QDateTime& agora) { return agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")); }

// The header of the discount layout; the line of the column heads.
int cabecalhoDeDescontos(matricial::Trabalho& t, const Busca& b, const QString& escola, int pagina,
                         const QDateTime& agora)
{
    t.impNaLargura(2, 45, escola, 94);
    t.imp(2, 95, QStringLiteral("PAG.: ") + QString::number(pagina));
    t.imp(4, 2, QStringLiteral("RELAÇÃO DE DESCONTOS - ENDEREÇOS"));
    t.imp(4, 75, QStringLiteral("DATA DE EMISSÃO: ") + agoraTexto(agora));
    t.imp(5, 2, QStringLiteral("VENCIMENTO INICIAL: ") + ui::dataBR(b.inicial));
    t.imp(5, 34, QStringLiteral("VENCIMENTO FINAL: ") + ui::dataBR(b.final_));
    int cabecas = 7;
    const QString serie = b.serie.trimmed();
    if (!serie.isEmpty()) {
        t.imp(6, 2, QStringLiteral("SERIE: ") + serie.left(1) + QStringLiteral("a. Série"));
        const bool comTurma = !b.turma.trimmed().isEmpty();
        if (comTurma)
            t.imp(6, 20, QStringLiteral("TURMA: ") + b.turma.trimmed());
        t.imp(6, comTurma ? 28 : 18, listas::nivelDoCabecalho(serie));
        cabecas = 8;
    }
    t.imp(cabecas - 1, 85, QStringLiteral(" RG do "));
    t.imp(cabecas - 1, 123, QStringLiteral("Vr.tít."));
    const QList<std::pair<int, QString>> cols{{2, "Serie"},      {8, "Nome"},       {40, "Endereço"},
                                              {70, "Responsavel"}, {85, " Respons."}, {98, "Vr Base"},
                                              {107, "% Desc."},   {115, "Vr.Des"},   {123, "a pagar"}};
    for (const auto& [c, s] : cols)
        t.imp(cabecas, c, s);
    return cabecas;
}

void cabecalhoDeBolsistas(matricial::Trabalho& t, const QString& escola, int pagina, const QDateTime& agora)
{
    t.impNaLargura(2, 45, escola, 94);
    t.imp(2, 95, QStringLiteral("PAG.: ") + QString::number(pagina));
    t.imp(3, 45, QStringLiteral("DESCONTO: 100%"));
    t.imp(4, 2, QStringLiteral("RELAÇÃO DE DESCONTOS - ENDEREÇOS "));
    t.imp(4, 75, QStringLiteral("DATA DE EMISSÃO: ") + agoraTexto(agora));
    const QList<std::pair<int, QString>> cols{{2, "Rgm"},          {10, "Serie"},  {16, "Nome"},
                                              {48, "Endereço"},     {75, "Responsavel"},
                                              {101, " RG do Respons."}, {123, "Vr.título"}};
    for (const auto& [c, s] : cols)
        t.imp(6, c, s);
}

}  // namespace

QString seriePrintada(const Linha& l)
{
    QString serie = texto(l, "HISNUMSER");
    if (serie == QLatin1String("N2"))
        serie = QStringLiteral("JD");
    else if (serie == QLatin1String("N3"))
        serie = QStringLiteral("PR");
    return serie + texto(l, "HISTIPTUR");
}

db::Lido<Linhas> busca(const Busca& b)
{
    if (b.bolsistas100)
        return listas::consulta(
            // The full scholarship holders of the year: those its fees were
            // billed at 100 % (db::descontoDoAno).
            QStringLiteral("SELECT XOVDHIS.*, XOVDALU.*, XOVDRES.*, XOVDCLA.* FROM XOVDHIS, XOVDALU, XOVDRES, XOVDCLA "
                           "WHERE HISNUMUNI = ? AND HISANOLET = ? AND ")
                + db::matriculaDoAluno() + QStringLiteral(" AND ") + db::familiaDoAluno() + QStringLiteral(" AND ")
                + db::classeDaMatricula() + QStringLiteral(" AND ") + db::tipoDaMatricula()
                + QStringLiteral(" NOT IN ('T', 'A', 'F', 'N') AND ") + db::descontoDoAno()
                + QStringLiteral(" = 100 ORDER BY HISTIPTUR, HISNUMSER, HISTIPPER, HISTIPMAT"),
            {b.unidade, b.anoLetivo.trimmed()});
    QVariantList valores{b.unidade};
    QString sql = QStringLiteral(
        "SELECT CARNUMMAT, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARNUMPAR, CARTIPBAI, CARPERDES, CARCONCHE, "
        "CARCHEQUE, ALUNOMALU, ALUMAERES, HISNUMSER, HISTIPTUR, RESNOMPAI, RESNOMMAE, RESNOMTER, RESNUMTEL, RESDESEND, "
        "RESDESBAI, RESNUMCEP, RESDESCID, RESRG, RESPAIRG, RESMAERG, "
        // The base value: the fee table's January row of the series, or the
        // class's monthly fee when the table has no such row.
        "COALESCE((SELECT FIRST 1 MENVALIND FROM XOVDMEN WHERE MENNUMUNI = HISNUMUNI AND MENANOLET = HISANOLET "
        "AND MENNUMSER = HISNUMSER AND MENMESMEN = '01'), CLAVALIND) AS MENVALIND, CLANUMSEQ ")
        // Each title with the record, student and class of its own unit, year
        // and RGM: a title whose record was deleted is listed with a blank
        // series.
        + db::titulosComAMatricula() + QStringLiteral(" LEFT JOIN XOVDRES ON ") + db::familiaDoAluno()
        + QStringLiteral(" WHERE CARNUMUNI = ? AND CARPERDES > 0 AND CARTIPPAG = 'P'")
        + db::DatasDoAnoLetivo::doPeriodo(b.inicial, b.final_).condicao(QStringLiteral("CARDATVEN"), valores)
        + QStringLiteral(" AND CARDATVEN < ? AND CARANOLET = ?");
    valores << b.hoje << b.anoLetivo.trimmed();
    if (!b.serie.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISNUMSER = " LISTAS_TEXTO);
        valores << b.serie.trimmed();
        if (!b.turma.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND HISTIPTUR = " LISTAS_TEXTO);
            valores << b.turma.trimmed();
        }
    }
    sql += QStringLiteral(" ORDER BY CARPERDES, CLANUMSEQ, HISTIPTUR, HISNUMCHA, CARNUMPAR DESC");
    return listas::consulta(sql, valores);
}

void imprimeDescontos(matricial::Trabalho& t, const Linhas& titulos, const Busca& b, const QString& escola,
                      const QDateTime& agora)
{
    int pagina = 1;
    int linha = cabecalhoDeDescontos(t, b, escola, pagina, agora) + 2;
    QString rgmAnterior;
    db::TotalImpresso totalDescontos, totalTitulos;
    for (const Linha& l : titulos) {
        const QString rgm = texto(l, "CARNUMMAT");
        int livre = 1;  // the first column clear of the texts before the base value
        if (rgm != rgmAnterior) {
            const auto [nome, rg] = responsavel(l);
            t.imp(linha, 2, seriePrintada(l));
            t.impCondensado(linha, 6, texto(l, "ALUNOMALU").left(29));
            t.impCondensado(linha, 30, texto(l, "RESDESEND"));
            t.impCondensado(linha, 65, nome.left(29));
            livre = matricial::impCondensadoNaFila(t, linha, 88, rg.left(29), 0, livre);
            rgmAnterior = rgm;
        } else {
            const QString parcela = texto(l, "CARNUMPAR");
            t.impCondensado(linha, 30, QStringLiteral("P A R C E L A:  ") + parcela.left(1) + QLatin1Char(' ') + parcela.mid(1, 1));
        }
        const double base = numero(l, "MENVALIND");
        const double percentual = numero(l, "CARPERDES");
        // The discount the title took off the fee: the fee less its fee after discount.
        const db::Dinheiro desconto = listas::dinheiro(l, "MENVALIND").descontoDe(listas::dinheiro(l, "CARPERDES"));
        const db::Dinheiro valor = listas::valorImpresso(l, "CARVALCAR");
        // Each amount at its place, clear of the field before it (a class fee
        // in the millions after a long RG).
        livre = impNaFila(t, linha, 0, 103, dinheiro(base), livre);
        livre = impNaFila(t, linha, 107, 0, dinheiro(percentual), livre);
        livre = impNaFila(t, linha, 0, 120, ui::formataMascara(desconto, kMascara), livre);
        impNaFila(t, linha, 0, 129, ui::formataMascara(valor, kMascara), livre);
        totalDescontos += desconto;
        totalTitulos += valor;
        if (linha == 57) {
            t.novaPagina();
            linha = cabecalhoDeDescontos(t, b, escola, ++pagina, agora) + 2;
        } else {
            ++linha;
        }
    }
    t.impNaLargura(linha + 1, 95, QStringLiteral("Total DESCONTOS : ") + ui::formataMascara(totalDescontos, kMascaraTotal));
    t.impNaLargura(linha + 2, 95, QStringLiteral("Total TÍTULOS : ") + ui::formataMascara(totalTitulos, kMascaraTotal));
}

void imprimeBolsistas(matricial::Trabalho& t, const Linhas& alunos, const QString& escola, const QDateTime& agora)
{
    int pagina = 1;
    int linha = 8;
    db::TotalImpresso total;
    cabecalhoDeBolsistas(t, escola, pagina, agora);
    for (const Linha& l : alunos) {
        const auto [nome, rg] = responsavel(l);
        t.imp(linha, 2, texto(l, "ALUNUMMAT"));
        t.imp(linha, 10, seriePrintada(l));
        t.impCondensado(linha, 16, texto(l, "ALUNOMALU").left(29));
        t.impCondensado(linha, 38, texto(l, "RESDESEND"));
        t.impCondensado(linha, 75, nome.left(29));
        t.impCondensado(linha, 106, rg.left(29));
        t.impDireita(linha, 129, dinheiro(numero(l, "CLAVALIND")));
        total += db::Dinheiro::deReais(numero(l, "CLAVALIND"));
        if (linha == 57) {
            t.novaPagina();
            cabecalhoDeBolsistas(t, escola, ++pagina, agora);
            linha = 8;
        } else {
            ++linha;
        }
    }
    t.impNaLargura(linha + 1, 107, QStringLiteral("Total TÍTULOS : ") + ui::formataMascara(total, kMascaraTotal));
}

}  // namespace descontos
