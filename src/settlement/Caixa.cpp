/*
 * Turns the typed lines of a counter sale into stored rows, reads those rows back, corrects or
 * deletes them, and prints a two-copy receipt. On a sale, gravaVenda checks each typed line, has
 * interpreta turn it into values and inserts the result; the numbers the database returns are what
 * imprimeRecibo later uses to pick the sale's rows. Corrections start from pagamentos, which keeps
 * the raw column values beside the converted ones, so that corrige and exclui can refuse a row
 * that has changed meanwhile. Log lines go out once the outcome of the database work is known.
 */
#include "settlement/Caixa.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "db/Banco.h"
#include "db/Travas.h"
#include "db/Consulta.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/textprint/NoEspaco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/TextoDigitado.h"
#include "platform/ui/Mascara.h"

#include <QHash>
#include <QLabel>
#include <QVariant>
#include <tuple>

namespace caixa {

namespace {

// Takes the place of a date that does not read. interpreta refuses every date up to and including
// this one, so a single comparison rejects both an unreadable date and one that is too early.
const QDate kSemData(1950, 1, 1);

// A null that still carries its type, so an empty text, number or date is bound as NULL of that
// kind.
QVariant nulo(QMetaType::Type t) { return QVariant(QMetaType(t)); }

void registra(const QString& linha)
{
    GravaLog(linha, arquivoDeLog(), sessao().PainelDeLog);
}

// The common end of a sale's log lines, the same for a stored line and for a failed sale.
QString cauda(const QString& ano, const Aluno& a)
{
    return QStringLiteral(" Frente de caixa  Ano:") + ano + QStringLiteral(" RGM:") + a.rgm + QStringLiteral(" Serie:")
           + a.serie + QStringLiteral(" Turma:") + a.turma + QStringLiteral(" Periodo:") + a.periodo;
}

// An untouched cell ("-") and an emptied one both become an empty text, so callers need a single
// isEmpty test.
QString celula(const QString& t)
{
    const QString limpo = t.trimmed();
    return limpo == QLatin1String("-") ? QString() : limpo;
}

}  // namespace

QList<Produto> produtosDaUnidade(const QString& unidade, QString* erro)
{
    QList<Produto> produtos;
    // The order matters beyond display: localizaProduto returns the first match, so this sorting
    // decides which product wins when several begin with the same text.
    const db::Resultado r = db::executa(
        QStringLiteral("SELECT PRODNUMCOD, PRODDESPRO, PRODPRVND FROM XOVDPROD WHERE PRODNUMUNI = ? ORDER BY PRODDESPRO_ORDEM"),
        {unidade});
    if (erro)
        *erro = r.mensagem();
    for (const QSqlRecord& q : r.linhas)
        produtos << Produto{q.value(0).toString(), q.value(1).toString(), db::Dinheiro::deValor(q.value(2))};
    return produtos;
}

int localizaProduto(const QList<Produto>& produtos, const QString& texto)
{
    for (int i = 0; i < produtos.size(); ++i)
        if (ui::comecaCom(produtos[i].descricao, texto.trimmed()))
            return i;
    return -1;
}

// The code may have fewer than three digits only when nothing else falls within the first three
// characters: "12" gives 12, but "2-BONE" is cut to "2-B", which is no number and gives 0. A minus
// sign converts too, so callers test for above 0.
int codigoDaCelula(const QString& produto)
{
    bool ok = false;
    const int codigo = produto.trimmed().left(3).toInt(&ok);
    return ok ? codigo : 0;
}

db::Dinheiro precoDoProduto(const QList<Produto>& produtos, int codigo)
{
    // The test for a code above 0 is needed because a product whose own code is not a number also
    // converts to 0, and would otherwise lend its price to a line that names no product.
    for (const Produto& p : produtos)
        if (codigo > 0 && p.codigo.toInt() == codigo)
            return p.preco;
    return {};
}

// Parts that do not read get neutral values first, and one test then decides whether the line
// counts. It reports no reason for a refusal; gravaVenda makes its own checks before and after the
// call to name the bad cell.
std::optional<Lancamento> interpreta(const LinhaDaVenda& l)
{
    Lancamento r;
    bool ok = false;
    r.produto = codigoDaCelula(l.produto);
    r.data = ui::leDataBR(l.data.trimmed(), &ok);
    if (!ok || !r.data.isValid())
        r.data = kSemData;
    r.quantidade = l.quantidade.trimmed().toInt(&ok);
    if (!ok)
        r.quantidade = 0;
    // An unreadable discount becomes zero here, the same as an empty one; gravaVenda reads the
    // cell again to tell the two apart.
    const double desconto = ui::leNumeroBR(l.desconto.trimmed(), &ok);
    r.desconto = ok ? db::Dinheiro::deReais(desconto) : db::Dinheiro();
    if (r.produto <= 0 || r.data <= kSemData || r.quantidade <= 0)
        return std::nullopt;
    // A percentage when above 0, else an amount off; the line charges, and
    // stores, the cent (the receipt then adds what it prints).
    const db::Dinheiro bruto = l.preco.vezes(r.quantidade);
    // Two items at 50,00 make 100,00: a discount of 10 is a percentage and leaves 90,00, while an
    // empty discount leaves the full 100,00.
    const db::Dinheiro valor = r.desconto.positivo() ? bruto.comDesconto(r.desconto) : (bruto - r.desconto).comoImpresso();
    // A line that comes to nothing, such as one with a discount of 100, keeps valor empty and is
    // stored with a NULL amount, not with zero.
    if (valor.positivo())
        r.valor = valor;
    r.banco = celula(l.banco);
    r.cheque = celula(l.cheque);
    if (l.cheque.trimmed() != QLatin1String("-"))
        r.tipind = QStringLiteral("R$");
    // The letter sets two marks, cheque and cleared: "C" gives S and S, "S" gives S and N, "N"
    // gives N and N. Without a known letter, an untouched cheque cell counts as "N"; if a cheque
    // was typed, both marks stay empty and are stored as NULL.
    const QString situacao = l.situacao.trimmed().toUpper();
    if (situacao == QLatin1String("C")) {
        r.marcaCheque = r.compensado = QStringLiteral("S");
    } else if (situacao == QLatin1String("N")) {
        r.marcaCheque = r.compensado = QStringLiteral("N");
    } else if (situacao == QLatin1String("S")) {
        r.marcaCheque = QStringLiteral("S");
        r.compensado = QStringLiteral("N");
    } else if (l.cheque.trimmed() == QLatin1String("-")) {
        r.marcaCheque = r.compensado = QStringLiteral("N");
    }
    return r;
}

// Stops at the first line that fails, with its reason in motivo. Log lines and authentication
// numbers are collected along the way and handed out only after the commit, so neither can speak
// of rows that were not kept.
bool gravaVenda(const QString& ano, const Aluno& aluno, const QList<LinhaDaVenda>& linhas, QString* erro,
                QList<int>* autenticacoes)
{
    const QString usuario = sessao().UsuarioLogado;
    QStringList gravadas;
    QList<int> numeros;
    QString motivo;
    bool ok = true;
    {
        // The inner block ends the unit of work before anything is logged. Leaving the loop early
        // skips the commit, and the rows already inserted go with it.
        db::UnidadeDeTrabalho unidade;
        for (const LinhaDaVenda& l : linhas) {
            // A line naming a product whose date or quantity was typed and
            // does not read is named, never left out of the sale in silence.
            if (codigoDaCelula(l.produto) > 0) {
                // Starts as true so that an empty cell passes; such a line is then dropped by
                // interpreta as incomplete.
                bool lido = true;
                if (!celula(l.data).isEmpty())
                    ui::leDataBR(celula(l.data), &lido);
                if (!lido)
                    motivo = ui::dataInvalida(QStringLiteral("Dt pagto"), celula(l.data));
                // The tests on motivo keep the first reason found: with a bad date, the quantity
                // is not read and cannot replace the message.
                if (motivo.isEmpty() && !celula(l.quantidade).isEmpty())
                    celula(l.quantidade).toInt(&lido);
                if (motivo.isEmpty() && !lido)
                    motivo = QStringLiteral("'%1' não é um número inteiro válido.").arg(celula(l.quantidade));
                if (!motivo.isEmpty()) {
                    ok = false;
                    break;
                }
            }
            const auto r = interpreta(l);
            // Blank grid lines end here and do not fail the sale.
            if (!r)
                continue;
            // Checked again because interpreta has already turned an unreadable discount into
            // zero, which would look like a sale without discount.
            bool descontoLido = true;
            if (!celula(l.desconto).isEmpty())
                ui::leNumeroBR(l.desconto, &descontoLido);
            if (!descontoLido)  // never sold at full price in silence
                motivo = ui::numeroInvalido(QStringLiteral("Desconto"), l.desconto);
            // A bank or cheque number longer than its column is named by its cell.
            for (const auto& [rotulo, texto, largura] : {std::tuple{"Banco", r->banco, 4},
                                                        std::tuple{"N.o cheque", r->cheque, 15}})
                if (motivo.isEmpty() && texto.size() > largura)
                    motivo = QStringLiteral("%1 \"%2\" tem mais de %3 caracteres.")
                                 .arg(QLatin1String(rotulo), texto)
                                 .arg(largura);
            // One exit for the discount and the width checks, placed before the INSERT so that the
            // message names the cell and does not come from the database.
            if (!motivo.isEmpty()) {
                ok = false;
                break;
            }
            // Empty texts go in as NULL, not as empty strings.
            auto texto = [](const QString& t) { return t.isEmpty() ? nulo(QMetaType::QString) : QVariant(t); };
            // The bound values follow the column order, except that PAGTIPPAG has no placeholder:
            // it is the literal 'E'. A column added here needs its value at the same position.
            // RETURNING brings back the number the row took.
            const db::Resultado gravada = db::executa(
                QStringLiteral("INSERT INTO XOVDPAG (PAGNUMUNI, PAGLOGIN, PAGANOLET, PAGNUMMAT, PAGTIPPAG, "
                               "PAGCODPROD, PAGDATPAG, PAGQTD, PAGPERDES, PAGVALPAG, PAGCHEBAN, PAGNUMCHE, "
                               "PAGTIPIND, PAGCHEQUE, PAGCONCHE) VALUES (?, ?, ?, ?, 'E', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                               "RETURNING PAGNUMSEQ"),
                {sessao().UnidadeAtual, usuario, ano, aluno.rgm, r->produto, r->data, r->quantidade,
                 r->desconto.reais(), r->valor ? QVariant(r->valor->reais()) : nulo(QMetaType::Double),
                 texto(r->banco), texto(r->cheque), texto(r->tipind), texto(r->marcaCheque), texto(r->compensado)});
            if (!gravada) {
                ok = false;
                motivo = gravada.mensagem();
                break;
            }
            numeros << gravada.valor().toInt();
            gravadas << usuario + QStringLiteral(" - GRAVADO - ") + momentoDoLog() + cauda(ano, aluno);
        }
        // Commits only when no line failed. If every line was skipped, the commit still runs and a
        // success returns an empty list of numbers.
        if (ok && !unidade.commit()) {
            ok = false;
            motivo = unidade.erro();
        }
    }
    // A failed sale leaves one log line with the reason, however many lines had already gone in.
    if (!ok) {
        registra(usuario + QStringLiteral(" - Ñ GRAVADO - ") + motivo + QLatin1Char(' ') + momentoDoLog()
                 + cauda(ano, aluno));
        if (erro)
            *erro = motivo;
        return false;
    }
    for (const QString& linha : gravadas)
        registra(linha);
    if (autenticacoes)
        *autenticacoes = numeros;
    return true;
}

QList<Pagamento> pagamentos(const QString& unidade, const QString& ano, const QString& rgm, bool porData,
                            QString* erro)
{
    QList<Pagamento> lista;
    // Rows of the same date are put in order of their number, so the list does not shuffle between
    // two reads.
    const db::Resultado r =
        db::executa(QStringLiteral("SELECT PAGNUMSEQ, PAGCODPROD, PAGDATPAG, PAGQTD, PAGPERDES, PAGVALPAG FROM "
                                   "XOVDPAG WHERE PAGNUMUNI = ? AND PAGANOLET = ? AND PAGNUMMAT = ? ORDER BY ")
                        + (porData ? QStringLiteral("PAGDATPAG, PAGNUMSEQ") : QStringLiteral("PAGNUMSEQ")),
                    {unidade.trimmed(), ano, rgm});
    if (erro)
        *erro = r.mensagem();
    for (const QSqlRecord& linha : r.linhas) {
        // The values are given by position and must follow the order of the fields in Pagamento.
        Pagamento p{linha.value(0).toInt(), linha.value(1).toInt(), linha.value(2).toDate(), linha.value(3).toInt(),
                    db::Dinheiro::deValor(linha.value(4)), std::nullopt, {}};
        // A NULL amount stays empty, apart from a stored zero.
        if (!linha.value(5).isNull())
            p.valor = db::Dinheiro::deValor(linha.value(5));
        // The raw column values are kept, not the converted ones, and in the order in which
        // comoLido names the columns; changing one order without the other would make it compare
        // the wrong columns.
        for (int c = 1; c <= 5; ++c)
            p.lido << linha.value(c);
        lista << p;
    }
    return lista;
}

namespace {
// The last column of a product's name on the receipt, one blank before its number.
constexpr int kFimDoNome = 23;
}  // namespace

void imprimeRecibo(const QString& unidade, const QString& ano, const Aluno& aluno, const QList<int>& autenticacoes,
                   const QDate& hoje)
{
    // Keyed by number because the product list holds codes as text and the rows as integers: "002"
    // and 2 meet here.
    QHash<int, QString> nomes;
    for (const Produto& p : produtosDaUnidade(unidade))
        nomes.insert(p.codigo.toInt(), p.descricao);
    QList<Pagamento> novos;
    // Prints what was stored, not what was typed, in order of authentication number.
    for (const Pagamento& p : pagamentos(unidade, ano, aluno.rgm, false))
        if (autenticacoes.contains(p.autenticacao))
            novos << p;
    const QString caption = sessao().LegendaUnidade;
    const QString escola = caption.mid(5, 60);

    matricial::Trabalho t(matricial::formato66x80());
    t.setTitulo(QStringLiteral("Recibo de pagamentos"));
    t.abre();
    int l = 2;
    for (int via = 1; via <= 2; ++via) {
        t.impNegrito(l, 2, QStringLiteral("ANO LETIVO: ") + ano + QString(21, QLatin1Char(' ')) + QString::number(via)
                               + QStringLiteral("ª via"));
        t.impNegrito(l + 1, 2, escola);
        t.impNegrito(l + 2, 2, QStringLiteral("RECIBO DE PAGAMENTOS"));
        t.impNegrito(l + 3, 2, QStringLiteral("Data:") + ui::dataBR(hoje));
        t.impNegrito(l + 4, 2, QStringLiteral("Aluno:") + aluno.rgm + QStringLiteral(" - ") + aluno.nome);
        t.impNegrito(l + 6, 2, QStringLiteral("Produto"));
        t.impNegrito(l + 6, 25, QStringLiteral("Autent."));
        t.impNegrito(l + 6, 36, QStringLiteral("Qtd"));
        t.impNegrito(l + 6, 42, QStringLiteral("Valor"));
        int linha = l + 7;
        // Declared inside the loop so that the second copy adds up from zero again.
        db::TotalImpresso total;
        for (const Pagamento& p : novos) {
            // A name longer than its room before the number prints condensed
            // over as many lines as it takes, the next item below it.
            const QString nome = nomes.value(p.produto);
            // A name of 22 characters fills columns 2 to 23 and leaves column 24 blank before the
            // number at 25. A longer one may take several lines, and the next item moves down by
            // that many.
            int linhasDoNome = 1;
            if (nome.size() <= kFimDoNome - 1)
                t.imp(linha, 2, nome);
            else
                linhasDoNome = matricial::impCondensadoEmLinhas(t, linha, 2, kFimDoNome, nome);
            t.imp(linha, 25, QString::number(p.autenticacao));
            t.imp(linha, 37, QString::number(p.quantidade));
            // A row without an amount prints as zero and adds nothing to the total.
            t.impValor(linha, 42, p.valor.value_or(db::Dinheiro()), QStringLiteral("###,##0.00"));
            total += p.valor.value_or(db::Dinheiro());
            linha += linhasDoNome;
        }
        t.imp(linha, 40, QStringLiteral("------------"));
        t.imp(linha + 1, 31, QStringLiteral("Total R$ "));
        t.impValor(linha + 1, 42, total, QStringLiteral("###,##0.00"));
        if (via == 1) {
            t.imp(linha + 3, 2, QString(53, QLatin1Char('-')));
            l = linha + 6;
            if (l > 32) {
                t.novaPagina();
                l = 2;
            }
        }
    }
    t.fecha();
}

namespace {

// The row as it was read; every value from pagamentos().
QString comoLido(const Pagamento& p, QVariantList& valores)
{
    // Appends to the caller's list, which must already hold the values of the command's own
    // placeholders, since the condition comes after them in the statement.
    valores << p.autenticacao;
    // Without the five values as read, the row is matched by its number alone.
    if (p.lido.size() != 5)
        return QStringLiteral(" WHERE PAGNUMSEQ = ?");
    valores << p.lido;
    // Unlike "=", this comparison takes two NULLs as equal; with "=", a row stored without an
    // amount would never match.
    return QStringLiteral(" WHERE PAGNUMSEQ = ? AND PAGCODPROD IS NOT DISTINCT FROM ? AND PAGDATPAG IS NOT DISTINCT "
                          "FROM ? AND PAGQTD IS NOT DISTINCT FROM ? AND PAGPERDES IS NOT DISTINCT FROM ? AND PAGVALPAG "
                          "IS NOT DISTINCT FROM ?");
}

// One statement on the row as read, in a unit of work of its own.
bool escreveComoLido(const QString& comando, QVariantList valores, const Pagamento& p, QString* erro)
{
    db::UnidadeDeTrabalho unidade;
    if (!unidade.iniciada()) {
        if (erro)
            *erro = unidade.erro();
        return false;
    }
    // Kept as a step of its own because it also fills valores. Written inside the call below, the
    // list might be passed on before it was complete.
    const QString condicao = comoLido(p, valores);
    const db::Resultado r = db::executa(comando + condicao, valores);
    const QString oRegistro = QStringLiteral("O registro de autenticação %1").arg(p.autenticacao);
    // The number picks the row and the old values confirm it, so no affected row means it was
    // changed or deleted since it was read. A conflict that is not a row in use gets the same
    // message; other failures keep the database's own.
    if (!r || r.afetadas != 1) {
        if (erro)
            *erro = (r.ok || (r.falha == db::Falha::Conflito && !db::emUso(r))) ? db::alteradoPorOutraEstacao(oRegistro)
                                                                           : r.mensagem();
        return false;
    }
    if (!unidade.commit()) {
        if (erro)
            *erro = unidade.erro();
        return false;
    }
    return true;
}

}  // namespace

// The fields of p carry the new values while p.lido must still hold the old ones, so a caller
// edits the fields and leaves lido alone. The product is compared but not written. After a success
// lido is out of date, and the row has to be read again before another change.
bool corrige(const QString& ano, const QString& rgm, const Pagamento& p, QString* erro)
{
    const bool ok = escreveComoLido(
        QStringLiteral("UPDATE XOVDPAG SET PAGDATPAG = ?, PAGQTD = ?, PAGPERDES = ?, PAGVALPAG = ?"),
        {p.data.isValid() ? QVariant(p.data) : nulo(QMetaType::QDate), p.quantidade, p.desconto.reais(),
         p.valor ? QVariant(p.valor->comoImpresso().reais()) : nulo(QMetaType::Double)},  // the cent it charges
        p, erro);
    if (ok)
        registra(sessao().UsuarioLogado + QStringLiteral(" - GRAVADO - ") + momentoDoLog()
                 + QStringLiteral(" Manutenção Frente de caixa: Alteração  Ano:") + ano + QStringLiteral(" RGM:") + rgm
                 + QStringLiteral(" Autenticação:") + QString::number(p.autenticacao) + QStringLiteral(" Valor:")
                 + (p.valor ? ui::numeroBR(*p.valor, 2) : QString()) + QStringLiteral(" DAta pgto:")
                 + ui::dataBR(p.data));
    return ok;
}

bool exclui(const QString& ano, const QString& rgm, const Pagamento& p, QString* erro)
{
    // The command has no placeholders of its own, so the list starts empty and the condition's
    // values come first.
    const bool ok = escreveComoLido(QStringLiteral("DELETE FROM XOVDPAG"), {}, p, erro);
    if (ok)
        registra(sessao().UsuarioLogado + QStringLiteral(" - Excluido - ") + momentoDoLog()
                 + QStringLiteral(" Manutenção Frente de caixa: Deleção   Ano:") + ano + QStringLiteral(" RGM:") + rgm
                 + QStringLiteral(" Autenticação:") + QString::number(p.autenticacao));
    return ok;
}

}  // namespace caixa
