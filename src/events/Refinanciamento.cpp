/*
 * Loads, proposes, checks and saves the plan of instalments of one student, for monthly fees (type
 * "D") or for the other kind (type "F"). A plan is a list of 13 cells of text, where column c sits
 * at index c - 1. carregaPlano keeps the raw database values of each title beside its text, and
 * gravaPlano writes over a title only while the row still holds them. The save reads every cell
 * first, then settles any doubtful earlier commit by its receipt, then writes everything in one
 * unit of work and logs it after success. A proposal touches no database; its cells carry no
 * loaded values, which makes gravaPlano treat them as new titles.
 */
#include "events/Refinanciamento.h"

#include "db/Dinheiro.h"
#include "db/Consulta.h"
#include "db/Travas.h"
#include "db/Familias.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "billing/RegrasDoTitulo.h"
#include "events/Execucao.h"
#include "db/Recibo.h"
#include "db/UnidadeDeTrabalho.h"
#include "events/Contexto.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/TextoDigitado.h"
#include "platform/ui/Mascara.h"
#include "db/Rgm.h"

#include <QVariant>

namespace eventos {

namespace {

// A masked cell holds its separators and blanks when nothing was typed.
bool semTexto(const QString& texto)
{
    // A single digit is enough to count as text: "  /  /    " is empty, while "0" and "00/00/0000"
    // are not.
    for (QChar c : texto)
        if (c != QLatin1Char('/') && c != QLatin1Char('_') && !c.isSpace())
            return false;
    return true;
}

// alunoDaLinha reads these columns by position, so their order is fixed. The text ends inside the
// WHERE clause, letting each search append its own AND, and the unit is the first value bound.
const QString kSelecaoDoAluno = QStringLiteral(
    "SELECT ALUNUMMAT, ALUNOMALU, ALUMAERES, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESNOMTER FROM XOVDALU, XOVDRES "
    "WHERE ALUNUMUNI = ? AND ") + db::familiaDoAluno();

AlunoDoPlano alunoDaLinha(const QSqlRecord& q)
{
    AlunoDoPlano a;
    a.rgm = q.value(0).toString();
    a.nome = q.value(1).toString();
    // ALUMAERES chooses whose name follows the family code: "P" takes RESNOMPAI, "M" RESNOMMAE and
    // "T" RESNOMTER. With another value the name stays blank and the text ends after the dash, as
    // in "12 - ".
    const QString paga = q.value(2).toString().trimmed();
    QString nome;
    if (paga == QLatin1String("P"))
        nome = q.value(4).toString();
    else if (paga == QLatin1String("M"))
        nome = q.value(5).toString();
    else if (paga == QLatin1String("T"))
        nome = q.value(6).toString();
    a.responsavel = q.value(3).toString() + QStringLiteral(" - ") + nome;
    return a;
}

// Parcel i (1..n) of a total split into n: the cents up to parcel i less
// the cents up to the one before, so each is within a cent of total / n and
// together they make the total to the cent.
db::Dinheiro parcelaDoTotal(db::Dinheiro total, int i, int n)
{
    // For 100,00 in 3, the running totals rounded to the nearest cent are 3333, 6667 and 10000,
    // which gives 33,33, 33,34 and 33,33. The product is made in 128 bits so that a large total
    // times i cannot overflow.
    const qint64 centavos = total.arredondaParaCentavos();
    return db::Dinheiro::deCentavos(db::divideArredondando(db::Inteiro128(centavos) * i, n)
                                    - db::divideArredondando(db::Inteiro128(centavos) * (i - 1), n));
}

// The columns of a title the plan shows or a save changes, in the order
// carregaPlano reads them after CARNUMPAR and a save compares them.
const char* const kColunasComoLidas = "CARVALCAR, CARDATVEN, CARDATPAG, CARCHEQUE, CARCONCHE, CARVALPAG";
// Must equal the number of columns in kColunasComoLidas and of placeholders in kAindaComoLido; all
// three change together and keep one order.
constexpr int kQuantasComoLidas = 6;
// IS NOT DISTINCT FROM treats two NULLs as equal. With a plain "=", a title whose payment date is
// NULL would match no row and could not be saved.
const char* const kAindaComoLido =
    " AND CARVALCAR IS NOT DISTINCT FROM ? AND CARDATVEN IS NOT DISTINCT FROM ? AND CARDATPAG IS NOT DISTINCT FROM ?"
    " AND CARCHEQUE IS NOT DISTINCT FROM ? AND CARCONCHE IS NOT DISTINCT FROM ? AND CARVALPAG IS NOT DISTINCT FROM ?";

// The value cell of a stored title, as the grid shows it: the title's value.
QString valorMostrado(const QVariant& CARVALCAR)
{
    // carregaPlano fills the cell with this text and gravaPlano builds it again to see whether the
    // clerk retyped the value, so both must go through this one format.
    return ui::formataMascara(db::Dinheiro::deValor(CARVALCAR), QStringLiteral("#,##0.00"));
}

// One parcel after its cells were converted, ready to bind. pagamento has a meaning only when
// temPagamento is true.
struct ParcelaLida {
    double valor = 0;
    QDate vencimento, pagamento;
    bool temPagamento = false;
};

}  // namespace

// Bounds the columns for loading, proposing and saving alike; it may not exceed the 13 cells a
// Plano is created with.
int colunasDoPlano(Especie e) { return e == Especie::Mensalidade ? 13 : 8; }

// Monthly columns 1 to 13 are parcels "01" to "13"; columns 1 to 8 of the other kind are "91" to
// "98". carregaPlano undoes this by taking 90 off.
QString parcelaDaColuna(Especie e, int coluna) { return ui::doisDigitos(e == Especie::Mensalidade ? coluna : 90 + coluna); }

QString tipoDaEspecie(Especie e) { return e == Especie::Mensalidade ? QStringLiteral("D") : QStringLiteral("F"); }

bool CelulasDaParcela::vazia() const
{
    // comoLido is not looked at, so a loaded title whose cells were all cleared counts as empty.
    // gravaPlano then passes over it, and the stored title stays as it was.
    return semTexto(valor) && semTexto(vencimento) && semTexto(pagamento) && semTexto(cheque);
}

QString normalizaRgm(const QString& texto)
{
    // Text that yields no RGM becomes "00000" rather than an error, so the caller gets a key it
    // can search with in either case.
    return db::rgmComCincoDigitos(texto).value_or(QStringLiteral("00000"));
}

QList<AlunoDoPlano> buscaPorNome(const QString& unidade, const QString& inicio, bool* ok, QString* erro)
{
    // The typed text is matched as the beginning of the name. The caller needs ok to tell a failed
    // query from a search without matches, since the list alone does not say.
    const db::Resultado r = executa(kSelecaoDoAluno + QStringLiteral(" AND ALUNOMALU LIKE " DB_PADRAO_DE_LIKE " ORDER BY ALUNOMALU_ORDEM"),
                                    {unidade, inicio + QLatin1Char('%')}, ok, erro);
    QList<AlunoDoPlano> alunos;
    for (const QSqlRecord& l : r.linhas)
        alunos << alunoDaLinha(l);
    return alunos;
}

std::optional<AlunoDoPlano> alunoPorRgm(const QString& unidade, const QString& rgm, bool* ok, QString* erro)
{
    // nullopt stands for an unknown RGM and for a query that brought no rows because it failed; ok
    // and erro separate the two.
    const db::Resultado r = executa(kSelecaoDoAluno + QStringLiteral(" AND ALUNUMMAT = ?"), {unidade, rgm}, ok, erro);
    if (r.linhas.isEmpty())
        return std::nullopt;
    return alunoDaLinha(r.linhas.first());
}

Plano carregaPlano(const QString& unidade, const QString& ano, const QString& rgm, Especie especie, bool* ok,
                   int* parcelas, QString* erro)
{
    Plano plano(13);
    const db::Resultado r = executa(QStringLiteral("SELECT CARNUMPAR, ") + QLatin1String(kColunasComoLidas)
                                        + QStringLiteral(" FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND "
                                                         "CARTIPPAG = ? AND CARNUMMAT = ? ORDER BY CARNUMPAR"),
                                    {unidade, ano, tipoDaEspecie(especie), rgm}, ok, erro);
    int lidas = 0;
    for (const QSqlRecord& q : r.linhas) {
        bool numero = false;
        int coluna = q.value(0).toString().toInt(&numero);
        // Parcel 91 becomes column 1 and 98 column 8, while 1 to 13 stay as they are. A parcel
        // that is not a number, or falls outside the columns of the kind, is neither shown nor
        // counted.
        if (coluna > 13)
            coluna -= 90;
        if (!numero || coluna < 1 || coluna > colunasDoPlano(especie))
            continue;
        ++lidas;
        CelulasDaParcela& c = plano[coluna - 1];
        // The six raw values are bound again in the save's WHERE clause. A list that is not empty
        // is also how gravaPlano knows that the title existed when loaded.
        for (int i = 1; i <= kQuantasComoLidas; ++i)
            c.comoLido << q.value(i);
        c.valor = valorMostrado(q.value(1));
        c.vencimento = ui::dataBR(q.value(2).toDate());
        const QDate pagamento = q.value(3).toDate();
        // An open title shows a blank payment cell even if the column holds a date that
        // billing::emAberto regards as unpaid.
        c.pagamento = billing::emAberto(pagamento) ? QString() : ui::dataBR(pagamento);
        const QString cheque = q.value(4).toString().trimmed();
        // A cleared cheque is tested first, so "C" wins over "S". The test for "N" stands apart
        // and runs last, replacing a "C" set here; with none of the three the cell stays blank.
        if (q.value(5).toString().trimmed() == QLatin1String("S"))
            c.cheque = QStringLiteral("C");
        else if (cheque == QLatin1String("S"))
            c.cheque = QStringLiteral("S");
        if (cheque == QLatin1String("N"))
            c.cheque = QStringLiteral("N");
    }
    if (parcelas)
        *parcelas = lidas;
    return plano;
}

Proposta propoePlano(Especie especie, const QString& total, const QString& parcelas, const QString& primeiroVencimento,
                     const QString& ano)
{
    Proposta p;
    p.plano = Plano(13);
    bool ok = false;
    // The date is cut by position as dd/MM/yyyy: "10/03/2025" gives month 3 here, day "10" and
    // year 2025 below. A month that cannot be read becomes 0 and is refused.
    const int mes = primeiroVencimento.mid(3, 2).toInt(&ok);
    const int m = ok ? mes : 0;
    const int n = parcelas.trimmed().toInt(&ok);
    const int quantas = ok ? n : 0;
    bool totalLido = true;
    // A blank total becomes 0 and gets the message about required fields; text that is no number
    // gets its own message, naming what was typed.
    const double v = semTexto(total) ? 0 : ui::leNumeroBR(total.trimmed(), &totalLido);
    if (!totalLido) {
        p.mensagem = ui::numeroInvalido(QStringLiteral("Valor total"), total);
        return p;
    }
    const db::Dinheiro valor = db::Dinheiro::deReais(v);
    if (m <= 0 || quantas <= 0 || !valor.positivo()) {
        p.mensagem = QStringLiteral("Os campos Valor total, Números de parcelas e Primeiro vencimento\r"
                                    " são obrigatórios na janela opcionais.   ");
        return p;
    }
    // Also keeps the index i - 1 of the loop below within the plan's 13 cells.
    if (quantas > colunasDoPlano(especie)) {
        p.mensagem = QStringLiteral("O plano tem no máximo %1 parcelas; foram pedidas %2.   ")
                         .arg(colunasDoPlano(especie))
                         .arg(quantas);
        return p;
    }
    const QString dia = primeiroVencimento.left(2);
    // The parcels fall in the year typed (a school year may run into the
    // next calendar year); a date typed without its year takes the school
    // year's.
    const int anoDigitado = primeiroVencimento.mid(6, 4).trimmed().toInt(&ok);
    // A year up to 1900, such as "25" typed with two digits, gives way to the school year too.
    const QString anoDasParcelas = ok && anoDigitado > 1900 ? QString::number(anoDigitado) : ano;
    for (int i = 1; i <= quantas; ++i) {
        const int mesDaParcela = m + i - 1;
        // With the first due date in October and 5 parcels, parcel 4 would be month 13: the
        // message names January of the next year and the loop stops. The 3 parcels already filled
        // stay in the plan, so a message does not mean an empty proposal, and their values are
        // still shares of a division by 5.
        if (mesDaParcela > 12) {
            // The plan's parcels stop at December of the first due date's
            // calendar year: say which date would fall past it.
            const int anoDoPlano = anoDasParcelas.toInt();
            bool diaLido = false;
            const QDate depois = billing::vencimentoNoMes(dia.toInt(&diaLido), mesDaParcela - 12, anoDoPlano + 1);
            const QString quando = diaLido && depois.isValid()
                                       ? ui::dataBR(depois)
                                       : dia + QLatin1Char('/') + ui::doisDigitos(mesDaParcela - 12) + QLatin1Char('/')
                                             + QString::number(anoDoPlano + 1);
            p.mensagem = QStringLiteral("A parcela %1 venceria em %2, depois de 31/12/%3: as parcelas de um plano "
                                        "vencem do primeiro vencimento até dezembro do mesmo ano (ano letivo %4). "
                                        "Foram propostas %5 das %6 parcelas.   ")
                             .arg(i)
                             .arg(quando)
                             .arg(anoDoPlano)
                             .arg(ano.trimmed())
                             .arg(i - 1)
                             .arg(quantas);
            break;
        }
        CelulasDaParcela& c = p.plano[i - 1];
        c.valor = ui::formataMascara(parcelaDoTotal(valor, i, quantas), QStringLiteral("######0.00"));
        // A day the month lacks falls on its last day.
        bool diaLido = false;
        const QDate vencimento = billing::vencimentoNoMes(dia.toInt(&diaLido), mesDaParcela, anoDasParcelas.toInt());
        // When day, month and year make no date, the typed pieces are joined as they are.
        // gravaPlano converts the cell again and refuses the save if it still cannot be read.
        c.vencimento = diaLido && vencimento.isValid()
                           ? ui::dataBR(vencimento)
                           : dia + QLatin1Char('/') + ui::doisDigitos(mesDaParcela) + QLatin1Char('/') + anoDasParcelas;
        c.cheque = QStringLiteral("N");
    }
    return p;
}

QString consistePlano(const Plano& plano)
{
    QString primeira, segunda;
    for (const CelulasDaParcela& c : plano) {
        if (c.vazia())
            continue;
        // gravaPlano passes over a parcel lacking its value or due date without a word, so this
        // check is what tells the clerk about one filled in halfway.
        if (semTexto(c.valor) || semTexto(c.vencimento))
            primeira = QStringLiteral("Os campos valor e vencimento não podem ser vazios.   \r");
        if (c.cheque.trimmed() == QLatin1String("C") && semTexto(c.pagamento))
            segunda = QStringLiteral("O cheque não pode ser compensado sem data de pagamento.   ");
        // Each message appears at most once, whatever the number of parcels at fault, so nothing
        // can be added once both are set. An empty result means the plan passed.
        if (!primeira.isEmpty() && !segunda.isEmpty())
            break;
    }
    return primeira + segunda;
}

GravacaoDoPlano gravaPlano(const QString& unidade, const QString& ano, const QString& rgm, Especie especie,
                           const Plano& plano, const QString& reciboIncerto)
{
    GravacaoDoPlano r;
    // Every cell is read before anything is written: a cell that does not
    // convert refuses the whole save, naming it.
    QList<std::pair<int, ParcelaLida>> parcelas;
    // The plan may be shorter than the kind's columns, and cells past the last column of the kind
    // are ignored.
    for (int c = 1; c <= colunasDoPlano(especie) && c <= plano.size(); ++c) {
        const CelulasDaParcela& celulas = plano[c - 1];
        if (semTexto(celulas.valor) || semTexto(celulas.vencimento))
            continue;
        const QString parcela = parcelaDaColuna(especie, c);
        ParcelaLida p;
        bool ok = false;
        const double digitado = ui::leNumeroBR(celulas.valor.trimmed(), &ok);
        if (!ok) {
            r.erro = QStringLiteral("Valor inválido na parcela %1: \"%2\".").arg(parcela, celulas.valor.trimmed());
            return r;
        }
        // The cent the grid shows and the title bills, whatever was typed past it.
        p.valor = db::Dinheiro::deReais(digitado).comoImpresso().reais();
        p.vencimento = ui::leDataDaCelula(celulas.vencimento.trimmed(), &ok);
        if (!ok || !p.vencimento.isValid()) {
            r.erro = QStringLiteral("Data de vencimento inválida na parcela %1: \"%2\".")
                         .arg(parcela, celulas.vencimento.trimmed());
            return r;
        }
        // The payment date is optional, but one that was typed must convert, or the whole save is
        // refused.
        if (!semTexto(celulas.pagamento)) {
            p.pagamento = ui::leDataDaCelula(celulas.pagamento.trimmed(), &ok);
            if (!ok || !p.pagamento.isValid()) {
                r.erro = QStringLiteral("Data de pagamento inválida na parcela %1: \"%2\".")
                             .arg(parcela, celulas.pagamento.trimmed());
                return r;
            }
            p.temPagamento = true;
        }
        // The column travels with the values because skipped parcels leave gaps: the position in
        // this list is not the column.
        parcelas.append({c, p});
    }

    // Both successful endings pass through here: a normal commit and an earlier one found stored.
    // The log takes the text of the grid, not the converted values.
    const auto registraParcelas = [&] {
        for (const auto& [coluna, p] : parcelas) {
            const CelulasDaParcela& c = plano[coluna - 1];
            registraNoLog(sessao().UsuarioLogado + QStringLiteral(" Financeiro : - ") + momentoDoLog()
                          + QStringLiteral(" Controle Refinanciamento ") + QStringLiteral(" Ano:") + ano
                          + QStringLiteral(" rgm:") + rgm + QStringLiteral(" valor:") + c.valor
                          + QStringLiteral(" vencto:") + c.vencimento + QStringLiteral(" dt pagto:") + c.pagamento
                          + QStringLiteral(" cheque:") + c.cheque);
        }
        r.gravadas = int(parcelas.size());
        r.ok = true;
        return r;
    };
    if (!reciboIncerto.isEmpty()) {
        // The last try's commit lost its answer: its titles no longer look
        // as loaded if it was stored, so what it stored is asked first.
        switch (db::desfechoDoRecibo(reciboIncerto)) {
        // The try that lost its answer returned before logging, so its lines are written now and
        // nothing is stored a second time.
        case db::Desfecho::Gravada:
            r.jaGravado = true;
            return registraParcelas();
        // Nothing of the last try remains, so the save goes on as a first one.
        case db::Desfecho::Desfeita:
            break;
        case db::Desfecho::Incerta:
            // The same receipt goes back to the caller, so that the next try can ask again.
            // Writing without an answer could collide with titles the last try had stored.
            r.incerta = true;
            r.recibo = reciboIncerto;
            r.erro = QStringLiteral("Ainda não foi possível falar com o banco de dados para saber se o plano da tentativa "
                                    "anterior foi gravado; nada foi gravado agora.");
            return r;
        }
    }

    // Opened only after the cells were read and the receipt settled, so those refusals return with
    // no unit of work begun. Any return inside the loop leaves without the commit, and the plan is
    // stored whole or not at all.
    db::UnidadeDeTrabalho trabalho;
    const QString tipo = tipoDaEspecie(especie);
    for (const auto& [coluna, p] : parcelas) {
        const QString parcela = parcelaDaColuna(especie, coluna);
        const QString marca = plano[coluna - 1].cheque.trimmed().toUpper();
        // Same order as the placeholders in onde, and as the first five columns of the INSERT.
        const QVariantList chave{unidade, ano, rgm, tipo, parcela};
        const QString onde = QStringLiteral(" WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = ? "
                                            "AND CARNUMPAR = ?");
        const QVariantList& comoLido = plano[coluna - 1].comoLido;
        const auto mudou = [&] {
            r.erro = db::alteradoPorOutraEstacao(QStringLiteral("O título da parcela ") + parcela);
            return r;
        };
        QString sql;
        QVariantList valores;
        if (!comoLido.isEmpty()) {
            // Changed only while it is as it was loaded (its payment date is
            // the one loaded, so is whether it is settled).
            const bool quitado = !billing::emAberto(comoLido.value(2).toDate());
            // The grid shows the title's value; the amount to pay agreed
            // for it changes only when the clerk typed a new one.
            const bool redigitado = plano[coluna - 1].valor.trimmed() != valorMostrado(comoLido.value(0));
            sql = QStringLiteral("UPDATE XOVDCAR SET CARDATVEN = ?");
            valores << p.vencimento;
            // A settled title takes just the due date and the cheque mark; a value or payment date
            // typed over it is not written.
            if (!quitado) {
                sql += QStringLiteral(", CARTIPBAI = 'M'");
                // The comparison is between texts, so the same amount typed in another form counts
                // as a new one. CARVALCAR is left alone here and goes on being what the grid
                // shows.
                if (redigitado) {
                    sql += QStringLiteral(", CARVALPAG = ?");
                    valores << p.valor;
                }
                // A blank payment cell leaves CARDATPAG untouched; clearing the cell does not
                // erase a date.
                if (p.temPagamento) {
                    sql += QStringLiteral(", CARDATPAG = ?");
                    valores << p.pagamento;
                }
            }
            // Only "C" writes CARCONCHE; "S" and "N" leave what is stored there. A blank or
            // unknown mark changes neither column.
            if (marca == QLatin1String("C"))
                sql += QStringLiteral(", CARCONCHE = 'S', CARCHEQUE = 'S'");
            else if (marca == QLatin1String("S"))
                sql += QStringLiteral(", CARCHEQUE = 'S'");
            else if (marca == QLatin1String("N"))
                sql += QStringLiteral(", CARCHEQUE = 'N'");
            sql += onde + QLatin1String(kAindaComoLido);
            // Values are bound by position: those of the SET part come first, then the key, then
            // the six loaded values.
            valores << chave << comoLido;
            const db::Resultado escrito = db::executa(sql, valores);
            // A conflict that is not a row in use goes on to be reported as a change made
            // elsewhere. Other failures, a row in use among them, keep their own message.
            if (!escrito && (escrito.falha != db::Falha::Conflito || db::emUso(escrito))) {
                r.erro = escrito.mensagem();
                return r;
            }
            // No row matches when the title was deleted or one of the six columns changed after
            // loading. If another workstation recorded a payment meanwhile, CARDATPAG differs and
            // the save stops here instead of writing over it.
            if (!escrito || escrito.afetadas != 1)
                return mudou();
            continue;
        }
        {
            // No title when loaded: one that is there now came from elsewhere.
            const db::Resultado le = db::executa(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR") + onde, chave, &r.erro);
            if (!le)
                return r;
            if (le.valor().toInt() > 0)
                return mudou();
            // A cleared cheque is a cheque as well, so "C" stores "S" in both CARCHEQUE and
            // CARCONCHE.
            const bool cheque = marca == QLatin1String("S") || marca == QLatin1String("C");
            sql = QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, "
                                 "CARVALPAG, CARVALCAR, CARDATVEN, CARNUMBAN, CARVALMUL, CARCODIND, CARCHEQUE, "
                                 "CARCONCHE, CARDATPAG, CARTIPBAI) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '341', 0, 'R$', ?, ?, ?, ?)");
            // A new title starts with the same amount in CARVALPAG and CARVALCAR, hence the value
            // bound twice. Absent marks and dates are bound as typed nulls, stored as NULL and not
            // as empty text.
            valores << chave << p.valor << p.valor << p.vencimento << (cheque ? QStringLiteral("S") : QStringLiteral("N"))
                    << (marca == QLatin1String("C") ? QVariant(QStringLiteral("S")) : QVariant(QMetaType::fromType<QString>()))
                    << (p.temPagamento ? QVariant(p.pagamento) : QVariant(QMetaType::fromType<QDate>()))
                    << (p.temPagamento ? QVariant(QStringLiteral("M")) : QVariant(QMetaType::fromType<QString>()));
        }
        if (!db::executa(sql, valores, &r.erro))
            return r;
    }
    // A failed commit is either known to have stored nothing or uncertain. In the second case the
    // caller must hand r.recibo back as reciboIncerto on the next try; otherwise titles that were
    // stored would look changed by another workstation.
    if (!trabalho.commit()) {
        r.erro = trabalho.erro();
        r.incerta = trabalho.incerta();
        if (r.incerta) {
            r.recibo = db::reciboDoUltimoCommit();
            r.erro += QStringLiteral("\nAo gravar de novo, o programa confere antes se o plano já está gravado.");
        }
        return r;
    }
    // The log is written after the commit, so it has no lines for a plan that was refused.
    return registraParcelas();
}

}  // namespace eventos
