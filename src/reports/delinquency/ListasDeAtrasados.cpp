/*
 * Prints lists of overdue titles on a character-column text job, writes such rows to a
 * semicolon-separated file, and loads a lookup of classes by year and student. Both list printers
 * ask a PaginasDaLista for the line of the next row, place the fields there, then call avanca,
 * which tells whether the page has ended. The header waits until a line is asked for, because its
 * series suffix can depend on the row about to be printed. Rows print in the order given and
 * repeats are found against the row before, so callers must pass them grouped by student or by due
 * date.
 */
#include "reports/delinquency/ListasDeAtrasados.h"

#include "db/Banco.h"
#include "db/TotalImpresso.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

#include <QFile>
#include <QHash>
#include <QSqlQuery>

namespace inadimplencia {

namespace {

constexpr int kUltimaLinha = 57;

// An invalid date, such as that of a title with no due date, prints as an empty text and leaves
// its column blank.
QString dataBR(const QDate& d) { return d.isValid() ? ui::dataBR(d) : QString(); }

QString valorDaLista(double valor) { return ui::formataMascara(valor, QStringLiteral("#,##0.00")); }

QString totalDaLista(const db::TotalImpresso& valor) { return ui::formataMascara(valor, QStringLiteral("#,###,##0.00")); }

// A title's value, ending at column 67. A value so wide it would touch the
// field before it (which ends at column fimDoAnterior) is condensed, still
// ending at 67: a blank always stays between them.
void valorDaLinha(matricial::Trabalho& t, int linha, double valor, int fimDoAnterior)
{
    constexpr int kFim = 67;
    const QString texto = valorDaLista(valor);
    // The text would fill the columns from 67 - size + 1 to 67. With fimDoAnterior 58, eight
    // characters start at 60 and leave 59 blank, so they print normally; nine would start at 59,
    // right against the field before, and are condensed.
    if (kFim - int(texto.size()) > fimDoAnterior) {
        t.impDireita(linha, kFim, texto);
        return;
    }
    // Condensed characters take cpi/17 of a column each.
    const int cpi = t.formato().caracteresPorPolegada;
    // Works in seventeenths of a column to stay in integers. Nine characters at 10 per inch give
    // (1139 - 90) / 17 = 61, plus 1 is column 62; they take about 5.3 columns and end inside 67.
    // The division rounds the start to the left, so the text does not run past its end.
    t.impCondensado(linha, (kFim * 17 - int(texto.size()) * cpi) / 17 + 1, texto);
}

}  // namespace

// The page callback captures this, so a copied or moved object would still call back into the
// first one. The job is held by reference and must outlive this object, while the header data is a
// copy. paginas_ is declared last in the class, so the members its callback reads are built before
// it.
PaginasDaLista::PaginasDaLista(matricial::Trabalho& trabalho, const CabecalhoDaLista& cabecalho)
    : t_(trabalho), c_(cabecalho),
      paginas_(trabalho, [this](int pagina) { return this->cabecalho(pagina); }, kUltimaLinha + 1,
               matricial::Paginacao::Inicio::AoEscrever)
{
}

int PaginasDaLista::cabecalho(int pagina)
{
    const Linha& linhaAtual = atual_;
    t_.imp(2, 2, c_.escola);
    t_.imp(2, 70, QStringLiteral("PAG.: ") + QString::number(pagina));
    t_.imp(4, 2, c_.titulo);
    t_.imp(4, 45, QStringLiteral("DATA DE EMISSÃO: ") + c_.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    t_.imp(5, 2, QStringLiteral("VENCIMENTO INICIAL: ") + dataBR(c_.inicio));
    t_.imp(5, 34, QStringLiteral("VENCIMENTO FINAL: ") + dataBR(c_.fim));
    if (!c_.banco.isEmpty())
        t_.imp(5, 65, c_.banco);
    int linhaDasColunas = 7;
    if (!c_.serie.isEmpty()) {
        // The suffix follows the row stored in atual_, not the whole list, so pages of one list
        // can differ when anoPeloAluno is set.
        const bool ano = c_.anoPeloAluno && texto(linhaAtual, "ALUNUM9S") == QLatin1String("S");
        t_.imp(6, 2, QStringLiteral("SERIE: ") + c_.serie.left(1)
                         + (ano ? QStringLiteral("o. Ano") : QStringLiteral("a. Série")));
        if (!c_.turma.isEmpty())
            t_.imp(6, 20, QStringLiteral("TURMA: ") + c_.turma);
        t_.imp(6, c_.turma.isEmpty() ? 18 : 28, nivelDoCabecalho(c_.serie));
        linhaDasColunas = 8;
    }
    for (const auto& [coluna, titulo] : c_.colunas)
        t_.imp(linhaDasColunas, coluna, titulo);
    return linhaDasColunas + 2;
}

int PaginasDaLista::linha(const Linha& linhaAtual)
{
    // The row is stored before the page starts, because comecaSePendente may run cabecalho, which
    // reads it. While no page is pending nobody reads atual_, so the copy is skipped.
    if (paginas_.pendente())
        atual_ = linhaAtual;
    paginas_.comecaSePendente();
    return paginas_.linha;
}

QList<QPair<int, QString>> colunasDoLayout(LayoutDaLista layout)
{
    // These columns have to agree with the positions imprimeLista writes for the same layout;
    // change both together. The empty list after the switch covers a value outside the enum.
    switch (layout) {
    case LayoutDaLista::Telefones:
        return {{2, QStringLiteral("RGM")},         {8, QStringLiteral("NOME RESP")}, {26, QStringLiteral("NOME ALUNO")},
                {47, QStringLiteral("VENCIMENTO")}, {63, QStringLiteral("VALOR")},    {70, QStringLiteral("TELEFONE")}};
    case LayoutDaLista::TelefonesAluno:
        return {{2, QStringLiteral("RGM")},
                {8, QStringLiteral("NOME ALUNO")},
                {47, QStringLiteral("VENCIMENTO")},
                {63, QStringLiteral("VALOR")},
                {70, QStringLiteral("TELEFONE")}};
    case LayoutDaLista::Parcelas:
        return {{2, QStringLiteral("RGM")},         {8, QStringLiteral("NOME RESP")},
                {26, QStringLiteral("NOME ALUNO")}, {38, QStringLiteral("PARC")},
                {47, QStringLiteral("VENCIMENTO")}, {63, QStringLiteral("VALOR")},
                {70, QStringLiteral("TELEFONE")}};
    case LayoutDaLista::Enderecos:
        return {{2, QStringLiteral("RGM")},         {8, QStringLiteral("NOME RESP")}, {26, QStringLiteral("NOME ALUNO")},
                {47, QStringLiteral("VENCIMENTO")}, {63, QStringLiteral("VALOR")},    {70, QStringLiteral("ENDEREÇO")}};
    }
    return {};
}

double imprimeLista(matricial::Trabalho& t, const CabecalhoDaLista& cabecalho, LayoutDaLista layout,
                    const Linhas& linhas, const std::function<QString(int, const QString&)>& classeDoAno)
{
    PaginasDaLista p(t, cabecalho);
    QString rgmAnterior;
    db::TotalImpresso total;
    for (const Linha& l : linhas) {
        const int n = p.linha(l);
        const QString rgm = texto(l, "CARNUMMAT");
        const QDate vencimento = data(l, "CARDATVEN");
        // Student fields print on the first of a run of rows with the same RGM; the following rows
        // carry just the title's own fields. Rows of one student that are not adjacent would name
        // him again.
        if (rgm != rgmAnterior) {
            t.imp(n, 2, rgm);
            switch (layout) {
            case LayoutDaLista::Telefones:
                // Cut to fit before the next field: at 10 characters per inch, 29 condensed
                // characters take about 17.1 columns, so a name starting at 8 ends in column 25
                // and the student's name can start at 26.
                t.impCondensado(n, 8, nomeDoPagador(l).left(29));
                t.impCondensado(n, 26, texto(l, "ALUNOMALU").left(29));
                t.impNaLargura(n, 70, texto(l, "RESNUMTEL"));
                break;
            case LayoutDaLista::TelefonesAluno:
                t.imp(n, 8, texto(l, "ALUNOMALU").left(29));
                t.impNaLargura(n, 70, texto(l, "RESNUMTEL"));
                break;
            case LayoutDaLista::Parcelas:
                t.impCondensado(n, 8, nomeDoPagador(l).left(29));
                t.impCondensado(n, 26, texto(l, "ALUNOMALU").left(15));
                t.impNaLargura(n, 70, texto(l, "RESNUMTEL"));
                break;
            case LayoutDaLista::Enderecos:
                t.impCondensado(n, 8, nomeDoPagador(l).left(29));
                t.impCondensado(n, 26, texto(l, "ALUNOMALU").left(29));
                // The four parts are joined whether or not they are filled, so an empty one still
                // leaves its hyphen.
                t.impCondensado(n, 70,
                                texto(l, "RESDESEND") + QLatin1Char('-') + texto(l, "RESDESBAI") + QLatin1Char('-')
                                    + texto(l, "RESDESCID") + QLatin1Char('-') + texto(l, "RESNUMCEP"));
                break;
            }
            rgmAnterior = rgm;
        }
        switch (layout) {
        case LayoutDaLista::TelefonesAluno: {
            // The class of the title's own school year: a fee of the year
            // due in January of the next still names the class he paid it for.
            const QString classe = classeDoAno ? classeDoAno(texto(l, "CARANOLET").toInt(), rgm) : QString();
            // Two asterisks stand for a class that is not known, either because no lookup was
            // passed or because it returned an empty text for that year and RGM.
            t.imp(n, 45, classe.isEmpty() ? QStringLiteral("**") : classe);
            t.imp(n, 49, dataBR(vencimento));
            break;
        }
        case LayoutDaLista::Parcelas:
            t.imp(n, 40, texto(l, "CARNUMPAR"));
            t.imp(n, 47, dataBR(vencimento));
            break;
        // Telefones and Enderecos share these fields, with series and class taken from the row
        // itself rather than from classeDoAno.
        default:
            t.imp(n, 45, texto(l, "HISNUMSER") + texto(l, "HISTIPTUR"));
            t.imp(n, 49, dataBR(vencimento));
            break;
        }
        const db::Dinheiro valor = valorDoTitulo(l);
        // The limit is where the due date ends: ten characters from column 47 reach 56 in
        // Parcelas, and from column 49 they reach 58 in the other layouts.
        valorDaLinha(t, n, valor.reais(), layout == LayoutDaLista::Parcelas ? 56 : 58);
        total += valor;
        p.avanca();
    }
    // The total goes through linha as the rows do, so it opens a new page if the last row ended
    // one. With an empty list this call is what prints the first header, above a total of nothing.
    p.pula(1);
    t.impNaLargura(p.linha(), 62, QStringLiteral("Total: ") + totalDaLista(total));
    return total.valor().reais();
}

QList<QPair<int, QString>> colunasCorrigidas(OrdemCorrigida ordem)
{
    // Order by responsible uses the same positions as the Parcelas layout, plus the payment type
    // squeezed in from column 43.
    if (ordem == OrdemCorrigida::Responsavel)
        return colunasDoLayout(LayoutDaLista::Parcelas);
    return {{2, QStringLiteral("vencto")},      {15, QStringLiteral("NOME RESP")}, {32, QStringLiteral("NOME ALUNO")},
            {46, QStringLiteral("PARC")},       {54, QStringLiteral("rgm")},       {63, QStringLiteral("VALOR")},
            {70, QStringLiteral("TELEFONE")}};
}

void imprimeListaCorrigida(matricial::Trabalho& t, const CabecalhoDaLista& cabecalho, OrdemCorrigida ordem,
                           const Linhas& linhas, const QDate& hoje)
{
    PaginasDaLista p(t, cabecalho);
    if (ordem == OrdemCorrigida::Responsavel) {
        QString rgmAnterior;
        db::TotalImpresso total;
        int quantidade = 0;
        for (const Linha& l : linhas) {
            const int n = p.linha(l);
            const QString rgm = texto(l, "CARNUMMAT");
            if (rgm != rgmAnterior) {
                t.imp(n, 2, rgm);
                t.impCondensado(n, 8, nomeDoPagador(l).left(29));
                t.impCondensado(n, 26, texto(l, "ALUNOMALU").left(15));
                t.impNaLargura(n, 70, texto(l, "RESNUMTEL"));
                rgmAnterior = rgm;
            }
            t.imp(n, 40, texto(l, "CARNUMPAR"));
            // An event title's type and its event's code make one field ("E2").
            const QString tipo = texto(l, "CARTIPPAG");
            // The field is bounded at column 46 because the due date starts at 47; a long event
            // code has to fit in four columns.
            t.impNaLargura(n, 43, tipo == QLatin1String("E") ? tipo + texto(l, "CARCODEVE") : tipo, 46);
            t.imp(n, 47, dataBR(data(l, "CARDATVEN")));
            // Corrected once, for the date given in hoje, so the amount printed and the amount
            // added to the total come from the same value.
            const db::Dinheiro corrigido = valorCorrigido(l, hoje);
            valorDaLinha(t, n, corrigido.reais(), 56);
            total += corrigido;
            ++quantidade;
            p.avanca();
        }
        p.pula(1);
        // The line is asked for once and kept, so the count and the total land on the same line.
        const int n = p.linha();
        t.imp(n, 42, QStringLiteral("Qtd: ") + ui::formataMascara(quantidade, QStringLiteral("######")));
        t.impNaLargura(n, 62, QStringLiteral("Total: ") + totalDaLista(total));
        return;
    }
    QDate dataAnterior;
    // Needed besides dataAnterior: a first row with no due date equals the null date dataAnterior
    // starts with, and would otherwise not be seen as the start of a group.
    bool primeira = true;
    // In this order the totals add the titles' own amounts, not the
    // corrected values the lines print.
    db::TotalImpresso subtotal, total;
    // Closes a group: prints its sum, clears it for the next date and leaves one blank line. When
    // avanca reports that the page ended, the blank line is skipped so the next page does not
    // begin with a gap.
    auto imprimeSubtotal = [&] {
        const int n = p.linha();
        t.impNaLargura(n, 60, QStringLiteral("Subtotal: ") + totalDaLista(subtotal));
        subtotal = {};
        if (!p.avanca())
            p.pula(1);
    };
    for (const Linha& l : linhas) {
        const QDate vencimento = data(l, "CARDATVEN");
        // The subtotal must come before linha is asked for the new row, since both take their line
        // from p. For due dates 5, 5 and 10, it prints ahead of the third row, and the last group
        // is closed after the loop.
        if (!primeira && vencimento != dataAnterior)
            imprimeSubtotal();
        const int n = p.linha(l);
        if (primeira || vencimento != dataAnterior)
            t.imp(n, 2, dataBR(vencimento));
        primeira = false;
        dataAnterior = vencimento;
        t.impCondensado(n, 14, nomeDoPagador(l).left(29));
        t.impCondensado(n, 32, texto(l, "ALUNOMALU").left(15));
        t.imp(n, 46, texto(l, "CARNUMPAR"));
        t.imp(n, 49, texto(l, "CARTIPPAG"));
        t.imp(n, 53, texto(l, "CARNUMMAT"));
        t.impNaLargura(n, 70, texto(l, "RESNUMTEL"));
        // The RGM starts at column 53, so five digits end at 57, the limit given here.
        valorDaLinha(t, n, valorCorrigido(l, hoje).reais(), 57);
        subtotal += dinheiro(l, "CARVALCAR");
        total += dinheiro(l, "CARVALCAR");
        p.avanca();
    }
    // No later date change closes the last group, so it is closed here; an empty list has no group
    // and gets just the total.
    if (!primeira)
        imprimeSubtotal();
    t.impNaLargura(p.linha(), 62, QStringLiteral("Total: ") + totalDaLista(total));
}

QString numeroGeral(const QVariant& valor)
{
    // A null gives an empty field, distinct from a zero, which is written as "0". Fifteen
    // significant digits drop binary noise and trailing zeros: 1234.50 becomes "1234,5" and 0.1 +
    // 0.2 becomes "0,3".
    if (valor.isNull())
        return {};
    return QString::number(valor.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

bool gravaExportacao(const QString& arquivo, const Linhas& linhas, QString* erro,
                     const std::function<void(const Linha&)>& progresso)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    // Compares the bytes accepted with the bytes sent, so a short write counts as a failure.
    // Characters that Latin-1 lacks are replaced in the conversion.
    auto escreve = [&f](const QString& linha) {
        const QByteArray bytes = linha.toLatin1() + QByteArrayLiteral("\r\n");
        return f.write(bytes) == bytes.size();
    };
    // The eleven heads are in the same order as the entries of campos below; a field added to one
    // must be added to the other.
    bool ok = escreve(QStringLiteral("RGM ; NOME DO pai ; nome da mae ; nome do aluno ; Tipo de pagto ;data de "
                                     "vecto ; valor do bruto ; valor carne  ; desconto ; parcela ; fone "));
    auto campo = [](const Linha& l, const char* coluna) {
        return relatorio::valorDoCampo(l, coluna).toString();
    };
    for (const Linha& l : linhas) {
        if (!ok)
            break;
        if (progresso)
            progresso(l);
        const QStringList campos{campo(l, "CARNUMMAT"),
                                 campo(l, "RESNOMPAI"),
                                 campo(l, "RESNOMMAE"),
                                 campo(l, "ALUNOMALU"),
                                 campo(l, "CARTIPPAG"),
                                 dataBR(data(l, "CARDATVEN")),
                                 numeroGeral(relatorio::valorDoCampo(l, QStringLiteral("CLAVALIND"))),
                                 numeroGeral(relatorio::valorDoCampo(l, QStringLiteral("CARVALCAR"))),
                                 numeroGeral(relatorio::valorDoCampo(l, QStringLiteral("CARPERDES"))),
                                 campo(l, "CARNUMPAR"),
                                 campo(l, "RESNUMTEL")};
        ok = escreve(campos.join(QLatin1Char(';')));
    }
    // QFile buffers its writes, so a full disk may show up only when the buffer is flushed. On
    // failure the file is left in place, possibly with part of the rows.
    if (ok)
        ok = f.flush();
    if (!ok && erro)
        *erro = f.errorString();
    return ok;
}

db::Lido<QHash<QString, QString>> classesDosUltimosAnos(const QString& unidade, int anoLetivo)
{
    // The range counts the current year, so 2024 reads '2021' to '2024'. Both limits are padded to
    // four digits because the year is passed as text, where order matches the number only at equal
    // length.
    const auto linhas = consulta(QStringLiteral("SELECT HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR FROM XOVDHIS "
                                                "WHERE HISNUMUNI = ? AND HISANOLET >= ? AND HISANOLET <= ?"),
                                 {unidade, QStringLiteral("%1").arg(anoLetivo - 3, 4, 10, QLatin1Char('0')),
                                  QStringLiteral("%1").arg(anoLetivo, 4, 10, QLatin1Char('0'))});
    if (!linhas)
        return linhas.falha();
    QHash<QString, QString> classes;
    // Keys look like "2024|1234". If a student has more than one record in a year, the one read
    // last replaces the others.
    for (const Linha& l : *linhas)
        classes.insert(texto(l, "HISANOLET") + QLatin1Char('|') + texto(l, "HISNUMMAT"),
                       texto(l, "HISNUMSER") + texto(l, "HISTIPTUR"));
    return classes;
}

}  // namespace inadimplencia
