/*
 * Works the title maintenance windows with simulated keys and clicks and keeps the history's
 * ledger in step with what they did. Both public functions take the same path: find a title, log
 * in to its unit, put a message recorder in place, choose the title's row in the window's grid,
 * act, then record the outcome. The alteration looks for its title in the database, the deletion
 * in the ledger. The ledger, the kept lists and h.passos are written only after the window has
 * closed, so a return with an error leaves them as they were.
 */
#include "support/HistoriaDosTitulos.h"

#include "app/Sessao.h"
#include "billing/GradeDeTitulos.h"
#include "billing/TFrm_TituloAlterar_Unit.h"
#include "billing/TFrm_Titulo_Deletar_Unit.h"
#include "db/Banco.h"
#include "support/GravadorDeMensagens.h"
#include "support/HistoriaSemeada.h"
#include "support/SorteDoAno.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <cmath>

namespace escolas {

namespace {

// Types into a box as a clerk does: everything in it selected, the text, then away.
void digita(QLineEdit* caixa, const QString& texto)
{
    // The Delete empties the box even when the text to type is empty; typing over the selection
    // would then leave the old text in place.
    caixa->setFocus();
    caixa->selectAll();
    QTest::keyClick(caixa, Qt::Key_Delete);
    QTest::keyClicks(caixa, texto);
}

// The month's open parcel of the child: its due date and value.
struct Aberto {
    QDate vencimento;
    // In cents.
    qint64 valor = 0;
};
// A query that fails and a query without rows both give nullopt, so the caller passes on to its
// next candidate in either case.
std::optional<Aberto> parcelaAberta(const QString& unidade, const QString& ano, const QString& rgm, const QString& parcela)
{
    QSqlQuery q(db::ibdb());
    // Open means no event (null or 0), a value above zero and no payment date; a date before 1950
    // counts as none. The same conditions stand in the fallback query of alteraUmTitulo and must
    // change together with these.
    q.prepare(QStringLiteral("SELECT CARDATVEN, CARVALCAR FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? "
                             "AND CARTIPPAG = 'P' AND CARNUMPAR = ? AND (CARCODEVE IS NULL OR CARCODEVE = 0) AND (CARDATPAG IS NULL OR CARDATPAG < DATE '1950-01-01') "
                             "AND CARVALCAR > 0"));
    // The values are bound in the order of the question marks: unit, year, RGM, parcel.
    for (const QString& v : {unidade, ano, rgm, parcela})
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return std::nullopt;
    // Rounds instead of truncating: 1.15 * 100 is 114.99999999999999 as a double, which a plain
    // cast would turn into 114 cents.
    return Aberto{q.value(0).toDate(), std::llround(q.value(1).toDouble() * 100.0)};
}

// Opens the title maintenance window (TFrm_TituloAlterar_Unit or
// TFrm_Titulo_Deletar_Unit) on the student's titles and chooses the row of
// his monthly fee of the parcel (no event), as the clerk does; false when
// the window shows none.
template <class Janela>
bool escolheAMensalidade(Janela& janela, const QString& rgm, const QString& parcela)
{
    // The window has to be on screen and active, with its pending events run, before its boxes can
    // take the focus and the keys the callers send.
    janela.show();
    janela.activateWindow();
    QApplication::processEvents();
    janela.CarregaAluno(rgm);
    janela.CarregaTitulos();
    auto* grade = janela.template findChild<billing::GradeDeTitulos*>(QStringLiteral("DBGrid1"));
    // Without the grid the loop does not run and the result is false, as for a title that is not
    // listed. A null CARCODEVE reads as 0 through toInt, so it matches like the "null or 0" of the
    // queries.
    for (int r = 0; grade && r < grade->linhas().size(); ++r) {
        const QSqlRecord& l = grade->linhas().at(r);
        if (l.value(QStringLiteral("CARTIPPAG")).toString().trimmed() == QLatin1String("P")
            && l.value(QStringLiteral("CARNUMPAR")).toString().trimmed() == parcela && l.value(QStringLiteral("CARCODEVE")).toInt() == 0) {
            // The events are run so that the window has reacted to the new row before the caller
            // types or clicks.
            grade->setCurrentCell(r, 0);
            QApplication::processEvents();
            return true;
        }
    }
    return false;
}

}  // namespace

int mesDaAlteracaoDeTitulo(quint64 semente, int indiceDoAno)
{
    return mesDaAcaoNoAno(semente, indiceDoAno, 0xA17E4ULL);
}

QString alteraUmTitulo(Historia& h, const QString& ano, int mes, quint64 semente,
                       const QList<std::pair<QString, QString>>& criancas)
{
    // A monthly fee's parcel is the number of its month in two digits: month 5 gives "05".
    const QString parcela = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
    // The children given first, then the school's first student (by unit
    // and RGM) with such a parcel.
    QList<std::pair<QString, QString>> quem = criancas;
    {
        QSqlQuery q(db::ibdb());
        // Uses the conditions of parcelaAberta, so the student found here has an open parcel when
        // the loop below looks him up again.
        q.prepare(QStringLiteral("SELECT FIRST 1 CARNUMUNI, CARNUMMAT FROM XOVDCAR WHERE CARANOLET = ? AND CARTIPPAG = 'P' "
                                 "AND CARNUMPAR = ? AND (CARCODEVE IS NULL OR CARCODEVE = 0) AND (CARDATPAG IS NULL OR CARDATPAG < DATE '1950-01-01') "
                                 "AND CARVALCAR > 0 ORDER BY CARNUMUNI, CARNUMMAT"));
        q.addBindValue(ano);
        q.addBindValue(parcela);
        // Appended last, he is reached only when none of the children given has an open parcel. A
        // query that fails just leaves the list without him.
        if (q.exec() && q.next())
            quem << std::pair{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
    }
    for (const auto& [unidade, rgm] : std::as_const(quem)) {
        const std::optional<Aberto> aberto = parcelaAberta(unidade, ano, rgm, parcela);
        if (!aberto)
            continue;
        auto m = sorteDoAno(semente, int(h.anos.indexOf(ano)), 0x7E57ULL);
        TituloAlterado a;
        a.quando = QStringLiteral("%1/%2").arg(parcela, ano);
        // The ledger's key for the title, with event 0 at the end; the lookup in the ledger
        // further down depends on this exact shape.
        a.titulo = QStringLiteral("%1/%2/%3/P/%4/0").arg(unidade, ano, rgm, parcela);
        a.vencimentoAntes = aberto->vencimento;
        a.valorAntes = aberto->valor;
        // Another day of the same month: the month the title bills stays its own.
        const QDate v = aberto->vencimento;
        // Draws from one day fewer than the month has and steps over the present day. With a due
        // date on the 10th of a 30-day month, a draw of 9 stays 9, 10 becomes 11 and 29 becomes
        // 30, so the 10th cannot come out.
        int dia = entre(m, 1, v.daysInMonth() - 1);
        if (dia >= v.day())
            ++dia;
        a.vencimento = QDate(v.year(), v.month(), dia);
        // Another value, up or down by up to 50,00, never below 1,00.
        a.valor = qMax<qint64>(100, aberto->valor + entre(m, -5000, 5000));
        // The alteration must change the value. Besides a draw of zero, the floor can bring the
        // old value back: a title of 100 cents lowered by 300 is raised to 100 again, and becomes
        // 101 here.
        if (a.valor == a.valorAntes)
            a.valor += 1;
        const NaUnidade login(h.doAno(ano), unidade);
        // The recorder leaves no service behind it: the history's own comes back.
        const DevolveAsMensagens devolve;
        GravadorDeMensagens mensagens;
        {
            // The window has a block of its own, so what it says while it closes is already with
            // the recorder when textos() is read below.
            TFrm_TituloAlterar_Unit janela;
            if (!escolheAMensalidade(janela, rgm, parcela))
                return QStringLiteral("alteração do título %1: a janela \"Alterar\" não o mostra").arg(a.titulo);
            auto* vencimento = janela.findChild<QLineEdit*>(QStringLiteral("ed_CARDATVEN"));
            vencimento->setFocus();
            // The date is typed from the first position as eight digits without separators: 10 May
            // 2028 goes in as 10052028.
            vencimento->setCursorPosition(0);
            QTest::keyClicks(vencimento, a.vencimento.toString(QStringLiteral("ddMMyyyy")));
            digita(janela.findChild<QLineEdit*>(QStringLiteral("ed_CARVALCAR")), reaisDigitados(a.valor));
            digita(janela.findChild<QLineEdit*>(QStringLiteral("ed_CARVALPAG")), reaisDigitados(a.valor));
            QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("sbGravar")), Qt::LeftButton);
            QApplication::processEvents();
            janela.close();
        }
        a.mensagens = mensagens.textos().join(QStringLiteral(" / "));
        h.titulosAlterados << a;
        // The ledger bills the title as the clerk typed it now.
        if (const TituloDoLivro* doLivro = h.escola.livro.titulo(a.titulo)) {
            TituloDoLivro t = *doLivro;
            t.vencimento = a.vencimento;
            t.centavos = a.valor;
            t.empate = false;
            t.causa = QStringLiteral("alteração de %1").arg(a.quando);
            h.escola.livro.cobra(t);
        }
        h.passos << QStringLiteral("%1: título %2 alterado: vencimento %3 -> %4, valor %5 -> %6%7")
                        .arg(a.quando, a.titulo, a.vencimentoAntes.toString(QStringLiteral("dd/MM/yyyy")),
                             a.vencimento.toString(QStringLiteral("dd/MM/yyyy")), reaisDigitados(a.valorAntes), reaisDigitados(a.valor),
                             a.mensagens.isEmpty() ? QString() : QStringLiteral(" (a janela disse: %1)").arg(a.mensagens));
        // One title per call: the first candidate with an open parcel ends the search.
        return {};
    }
    return {};
}

QString excluiUmTituloDaFamilia(Historia& h, const QString& ano, const QString& unidade, const QString& parcela,
                                TituloExcluido* excluido)
{
    *excluido = {};
    const TituloDoLivro* daFamilia = nullptr;
    // A title with other children in filhos is a family's, and one without a payment under its key
    // is open. The first in the ledger's order is taken.
    for (const TituloDoLivro& t : h.escola.livro.titulos())
        if (!t.filhos.isEmpty() && t.unidade == unidade && t.ano == ano && t.tipo == QLatin1String("P") && t.parcela == parcela
            && t.evento == 0 && !h.escola.livro.pagamento(t.chave())) {
            daFamilia = &t;
            break;
        }
    if (!daFamilia)
        return {};
    TituloExcluido x;
    x.quando = QStringLiteral("%1/%2").arg(parcela, ano);
    // The key, the children and the RGM are copied out here; nothing below reads daFamilia again,
    // so the ledger may drop the title.
    x.titulo = daFamilia->chave();
    x.filhos = daFamilia->filhos;
    const QString rgm = daFamilia->rgm;
    const NaUnidade login(h.doAno(ano), unidade);
    int antes = -1, depois = -1;
    {
        // These three go in reverse order at the end of the block: the window, the recorder, then
        // the earlier service is put back. The messages must be read inside the block, since the
        // recorder does not outlive it.
        const DevolveAsMensagens devolve;
        GravadorDeMensagens mensagens;
        TFrm_Titulo_Deletar_Unit janela;
        if (!escolheAMensalidade(janela, rgm, parcela))
            return QStringLiteral("exclusão do título da família %1: a janela \"Deletar\" não o mostra").arg(x.titulo);
        auto* grade = janela.findChild<billing::GradeDeTitulos*>(QStringLiteral("DBGrid1"));
        antes = int(grade->linhas().size());
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("sbDeletar")), Qt::LeftButton);
        QApplication::processEvents();
        depois = int(grade->linhas().size());
        janela.close();
        x.mensagens = mensagens.textos().join(QStringLiteral(" / "));
    }
    // The window asks once and shows its student's titles again, one fewer.
    if (x.mensagens != QLatin1String("Excluir o registro atual ?") || depois != antes - 1)
        return QStringLiteral("exclusão do título da família %1 em %2: a janela disse \"%3\" e mostra %4 títulos, %5 antes")
            .arg(x.titulo, x.quando, x.mensagens)
            .arg(depois)
            .arg(antes);
    // Reached only once the window has been seen to delete the title. The caller's excluido is
    // filled last, so a title in it means that the deletion was recorded as well.
    h.escola.livro.exclui(x.titulo);
    h.titulosExcluidos << x;
    h.passos << QStringLiteral("%1: título da família %2 excluído (também de %3)").arg(x.quando, x.titulo, x.filhos.join(QStringLiteral(", ")));
    *excluido = x;
    return {};
}

}  // namespace escolas
