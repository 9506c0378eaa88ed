#include "support/HistoriaDoBalcao.h"

#include "app/Sessao.h"
#include "events/Catalogo.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "settlement/Baixa.h"
#include "settlement/TFrm_BaixaTituloEventosManual_Unit.h"
#include "settlement/TFrm_CHEQUE_Unit.h"
#include "support/HistoriaDosCheques.h"
#include "support/HistoriaSemeada.h"
#include "support/Janelas.h"
#include "support/SorteDoAno.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <vector>

namespace escolas {

namespace {

enum Coluna { Parcela, Descricao, Tipo, Vencto, ValorCarne, ValorMulta, ValorReceber, DataPagto, ValorPago, Cheques };

// ---- The history's own arithmetic: a whole number of any size, in base
// 10^9, multiplied by small factors; divided by a power of ten and rounded
// half up at the end.
class Inteiro {
public:
    explicit Inteiro(quint64 n)
    {
        while (n) {
            partes_.push_back(quint32(n % kBase));
            n /= kBase;
        }
    }
    void vezes(quint64 fator)  // fator < 2^32
    {
        quint64 vai = 0;
        for (quint32& p : partes_) {
            const quint64 x = quint64(p) * fator + vai;
            p = quint32(x % kBase);
            vai = x / kBase;
        }
        while (vai) {
            partes_.push_back(quint32(vai % kBase));
            vai /= kBase;
        }
    }
    // This over 10^casas, to the nearest whole number, a half going up.
    qint64 sobreDezA(int casas) const
    {
        QString digitos;
        for (auto p = partes_.crbegin(); p != partes_.crend(); ++p)
            digitos += p == partes_.crbegin() ? QString::number(*p) : QString::number(*p).rightJustified(9, QLatin1Char('0'));
        digitos = digitos.rightJustified(casas + 1, QLatin1Char('0'));
        const qint64 inteiro = digitos.left(digitos.size() - casas).toLongLong();
        const bool meio = casas > 0 && digitos.at(digitos.size() - casas) >= QLatin1Char('5');
        return inteiro + (meio ? 1 : 0);
    }

private:
    static constexpr quint64 kBase = 1000000000ULL;
    std::vector<quint32> partes_;
};

constexpr qint64 kCemPorCento = 1000000;  // 100 % in units of 1/10,000 %

// Cents of a grid's amount ("1.234,56"); -1 when it does not read.
qint64 centavosDe(QString texto)
{
    texto = texto.trimmed().remove(QLatin1Char('.'));
    const qsizetype virgula = texto.indexOf(QLatin1Char(','));
    if (texto.isEmpty() || virgula < 0 || texto.size() - virgula != 3)
        return -1;
    bool ok1 = false, ok2 = false;
    const qint64 reais = texto.left(virgula).toLongLong(&ok1);
    const qint64 centavos = texto.mid(virgula + 1).toLongLong(&ok2);
    return ok1 && ok2 ? reais * 100 + centavos : -1;
}

QString reaisDe(qint64 centavos)
{
    return QStringLiteral("%1,%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

// A percentage as typed ("2,5", "1,9998") in units of 1/10,000 %.
qint64 percentualDe(const QString& texto)
{
    const QStringList partes = texto.trimmed().split(QLatin1Char(','));
    const qint64 inteiro = partes.value(0).toLongLong();
    const QString decimais = partes.value(1).leftJustified(4, QLatin1Char('0')).left(4);
    return inteiro * 10000 + decimais.toLongLong();
}

// Answers the undo's question with "Sim" and keeps every other message the
// window shows.
struct NoBalcao final : ui::Mensagens {
    ui::Mensagens* anterior = &ui::mensagens();
    QStringList mostradas;
    NoBalcao() { ui::instalaMensagens(this); }
    ~NoBalcao() override { ui::instalaMensagens(anterior); }
    ui::Resposta mostra(const QString& titulo, const QString& texto, ui::Icone, ui::Botoes) override
    {
        if (titulo == QStringLiteral("Confirmação"))
            return ui::Resposta::Sim;
        mostradas << titulo + QStringLiteral(": ") + texto;
        return ui::Resposta::Ok;
    }
};

// Types into a cell of the grid as a clerk does: F2, the text, Enter.
bool digita(QTableWidget* grade, int linha, int coluna, const QString& texto)
{
    grade->setCurrentCell(linha, coluna);
    QTest::keyClick(grade, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : grade->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    if (!editor)
        return false;
    editor->selectAll();
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    return true;
}

QString chaveDoTitulo(const PagamentoMarcado& m)
{
    return QStringLiteral("%1/%2/%3/P/%4/0").arg(m.unidade, m.ano, m.rgm, m.parcela);
}

// The due date and value the clerk is charged on: the ledger's title of
// the marked parcel (of a fee halfway between two cents the grid's value
// when it is either cent). A title of a run the ledger does not bill yet
// (the family run, the whole year's booklets) is charged on what the grid
// shows; the payment says so.
void tomaDoLivro(PagamentoNoCaixa& p, const Escola& e, const QDate& vencimentoNaGrade, qint64 naGrade)
{
    const TituloDoLivro* t = e.livro.titulo(p.titulo);
    p.doLivro = t != nullptr;
    p.vencimento = t ? t->vencimento : vencimentoNaGrade;
    p.valor = !t || (t->empate && naGrade == t->centavos + 1) ? naGrade : t->centavos;
}

// The series of the child's record of the year, as the school saved it: a
// late title is charged its class fee in edition 4.
QString serieDoLivro(const Escola& e, const PagamentoMarcado& m)
{
    const MatriculaDoLivro* r = e.livro.matricula(m.unidade, m.ano, m.rgm);
    return r ? r->serie : m.serie;
}

// The charges of the title of the row by the edition's rule, from the
// ledger's value of the title.
void calcula(PagamentoNoCaixa& p, const Escola& e, const PagamentoMarcado& m, const QString& serie, const QDate& hoje)
{
    const CobradoNoBalcao c = cobradoNoBalcao(e, m.unidade, serie, p.valor, p.vencimento, p.pagamento, hoje);
    p.valor = c.valor;
    p.multa = c.multa;
    p.juros = c.juros;
    p.receber = c.receber;
    p.multaGuardada = c.multaGuardada;
}

// A payment the counter took, or its undoing, kept in the history's list
// and in its ledger next to the title: the day, the cents received (the
// part typed, for a partial one), the fine and interest the history worked
// out.
void anota(Historia& h, const PagamentoNoCaixa& p)
{
    h.pagamentosNoBalcao << p;
    if (p.titulo.section(QLatin1Char('/'), 3, 3) == QLatin1String("E"))
        h.passos << QStringLiteral("%1: título de evento %2 pago no balcão em %3 (vence %4): %5 centavos recebidos, %6 da multa do evento")
                        .arg(p.quando, p.titulo, ui::dataBR(p.pagamento), ui::dataBR(p.vencimento))
                        .arg(p.pago)
                        .arg(p.multa);
    if (p.tipo == PagamentoNoCaixa::Tipo::Desfeito) {
        h.escola.livro.desfaz(p.titulo, QDate::currentDate());
        return;
    }
    const QString como = p.tipo == PagamentoNoCaixa::Tipo::Parcial ? QStringLiteral("caixa, parcial")
                         : p.comCheque                              ? QStringLiteral("caixa, com cheque")
                                                                    : QStringLiteral("caixa");
    h.escola.livro.paga(PagamentoDoLivro{p.titulo, p.titulo.section(QLatin1Char('/'), 0, 0), p.titulo.section(QLatin1Char('/'), 1, 1),
                                         p.pagamento, p.pago, p.multa, p.juros, false, como});
}

// The payment by the counter's save, on the drawn day, with the cheque
// window's cheque on the row when it is a cheque's turn
// (HistoriaDosCheques.h). Edition 1's window takes payment dates of the
// present year only: its clerks' payments are all made this way.
QString comCheque(Historia& h, const Escola& e, const PagamentoMarcado& m, const QString& quando)
{
    const NaUnidade login(e, m.unidade);
    QString motivo;
    QList<baixa::LinhaDeBaixa> linhas = baixa::carregaTitulos(m.unidade, m.ano, m.rgm, e.forma.edicao, &motivo);
    if (!motivo.isEmpty())
        return QStringLiteral("baixa de %1: ").arg(m.rgm) + motivo;
    for (baixa::LinhaDeBaixa& l : linhas) {
        if (l.tipo != QLatin1String("P") || l.parcela != m.parcela || !l.vencimento.isValid() || l.dataPagto.isValid())
            continue;
        PagamentoNoCaixa p;
        p.titulo = chaveDoTitulo(m);
        p.quando = quando;
        tomaDoLivro(p, e, l.vencimento, l.valorCarne ? l.valorCarne->arredondaParaCentavos() : 0);
        p.pagamento = m.em.isValid() ? m.em : p.vencimento.addDays(m.dias);
        p.deNovo = m.em.isValid();
        p.dias = qMax(0, int(p.vencimento.daysTo(p.pagamento)));
        const QDate hoje = QDate::currentDate();
        l.dataPagto = p.pagamento;
        l.flag = QStringLiteral("S");
        // The series of the child's record of the year, as the window reads
        // it: a late title is charged its class fee in edition 4.
        const auto aluno = baixa::carregaAluno(m.unidade, m.ano, m.rgm, &motivo);
        if (!baixa::recalculaLinha(l, e.forma.edicao, aluno ? aluno->serie : m.serie, hoje, &motivo))
            return QStringLiteral("baixa de %1 na unidade %2: ").arg(m.rgm, m.unidade) + motivo;
        calcula(p, e, m, serieDoLivro(e, m), hoje);
        p.pago = p.receber;
        talvezComCheque(h, l, e.forma.edicao);
        p.comCheque = l.chequesAbertos;
        if (!baixa::gravaLinha(l, &motivo))
            return QStringLiteral("baixa de %1 na unidade %2: ").arg(m.rgm, m.unidade) + motivo;
        anota(h, p);
        return {};
    }
    return {};
}

// The settlement window of the school year of the school e, in the unit's
// login, on the RGM; acao works on the row of the title daLinha picks (none:
// nothing to do, and achou, when given, says so).
QString naJanela(const Escola& e, const QString& unidade, const QString& rgm,
                 const std::function<bool(const baixa::LinhaDeBaixa&)>& daLinha,
                 const std::function<QString(TFrm_BaixaTituloEventosManual_Unit&, QTableWidget*, int)>& acao, bool* achou = nullptr)
{
    const NaUnidade login(e, unidade);
    NoBalcao mensagens;
    sessao().AlunoSelecionado = rgm;
    TFrm_BaixaTituloEventosManual_Unit janela;
    janela.show();
    janela.activateWindow();
    QApplication::processEvents();
    auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
    int linha = -1;
    for (int r = 0; grade && r < grade->rowCount() && r < janela.linhas().size() && linha < 0; ++r)
        if (daLinha(janela.linhas().at(r)))
            linha = r;
    if (achou)
        *achou = linha >= 0;
    QString motivo = linha < 0 ? QString() : acao(janela, grade, linha);
    if (motivo.isEmpty() && !mensagens.mostradas.isEmpty())
        motivo = QStringLiteral("a janela de baixa disse: ") + mensagens.mostradas.join(QStringLiteral(" / "));
    janela.close();
    return motivo;
}

// The same on the row of the child's marked parcel.
QString naJanela(const Escola& e, const PagamentoMarcado& m,
                 const std::function<QString(TFrm_BaixaTituloEventosManual_Unit&, QTableWidget*, int)>& acao)
{
    const QString motivo = naJanela(
        e, m.unidade, m.rgm,
        [&](const baixa::LinhaDeBaixa& l) { return l.tipo == QLatin1String("P") && l.parcela == m.parcela; }, acao);
    return motivo.isEmpty() ? QString() : QStringLiteral("baixa da parcela %1 do RGM %2 na unidade %3 em %4: ")
                                                  .arg(m.parcela, m.rgm, m.unidade, m.ano)
                                              + motivo;
}

// The window's "Totais =>" footer against its rows, as shown: each of
// "Carnê:", "Multa:", "Receber:" and "Pago:" the sum of its column's cells
// (an empty cell adds nothing), "Diferença:" the amount paid less the
// amount to receive when both are filled. Empty when they agree.
QString totaisDaJanela(TFrm_BaixaTituloEventosManual_Unit& janela, QTableWidget* grade)
{
    const std::pair<const char*, int> colunas[] = {
        {"LBLCarne", ValorCarne}, {"LBLMulta", ValorMulta}, {"LBLReceber", ValorReceber}, {"LBLPago", ValorPago}};
    QStringList diferentes;
    qint64 somas[4] = {};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < grade->rowCount(); ++r)
            if (const QTableWidgetItem* i = grade->item(r, colunas[c].second); i && !i->text().trimmed().isEmpty())
                somas[c] += centavosDe(i->text());
        const auto* rotulo = janela.findChild<QLabel*>(QLatin1String(colunas[c].first));
        const QString mostrado = rotulo ? rotulo->text() : QStringLiteral("(sem rótulo)");
        if (centavosDe(mostrado) != somas[c])
            diferentes << QStringLiteral("%1 \"%2\" sobre linhas que somam %3").arg(QLatin1String(colunas[c].first), mostrado, reaisDe(somas[c]));
    }
    const qint64 diferenca = somas[3] > 0 && somas[2] > 0 ? somas[3] - somas[2] : 0;
    const auto* rotulo = janela.findChild<QLabel*>(QStringLiteral("LBLDiferenca"));
    const QString mostrado = rotulo ? rotulo->text().trimmed() : QStringLiteral("(sem rótulo)");
    const qint64 lida = mostrado.startsWith(QLatin1Char('-')) ? -centavosDe(mostrado.mid(1)) : centavosDe(mostrado);
    if (lida != diferenca)
        diferentes << QStringLiteral("LBLDiferenca \"%1\" para %2%3").arg(mostrado, diferenca < 0 ? QStringLiteral("-") : QString(),
                                                                            reaisDe(std::abs(diferenca)));
    return diferentes.join(QStringLiteral("; "));
}

// F5, and the grid empty after it: the save went through.
QString grava(TFrm_BaixaTituloEventosManual_Unit& janela, QTableWidget* grade)
{
    QTest::keyClick(&janela, Qt::Key_F5);
    QApplication::processEvents();
    return grade->rowCount() == 0 ? QString() : QStringLiteral("F5 não gravou (a grade ficou com as linhas)");
}

// "[F7] Lançto de Cheque" on the row whose date was typed: the cheque
// window opens on the cheque it made for the amount to receive, which the
// clerk completes with the cheque received ("Editar", the boxes, "Gravar")
// and closes; the row then shows "F7" in "Cheques". naLista gets the amount
// the window's list showed for that cheque.
QString lancaCheque(TFrm_BaixaTituloEventosManual_Unit& janela, QTableWidget* grade, int r, const ChequeDaHistoria& c,
                    QString& naLista)
{
    bool aberta = false;
    QString falha;
    aoAbrirModal([&](QWidget* w) {
        aberta = true;
        auto* cheques = qobject_cast<TFrm_CHEQUE_Unit*>(w);
        auto* lista = cheques ? cheques->findChild<QTableWidget*>(QStringLiteral("DBGrid1")) : nullptr;
        if (!lista || lista->rowCount() != 1) {
            falha = cheques ? QStringLiteral("a janela de cheques abriu com %1 cheque(s)").arg(lista ? lista->rowCount() : -1)
                            : QStringLiteral("F7 abriu \"%1\"").arg(w->windowTitle());
            QTest::keyClick(w, Qt::Key_Escape);
            return;
        }
        naLista = lista->item(0, 4)->text();
        lista->setCurrentCell(0, 0);
        QTest::mouseClick(cheques->findChild<QPushButton*>(QStringLiteral("BTNEditar")), Qt::LeftButton);
        cheques->caixa(QStringLiteral("CHEQBANCO"))->setText(c.banco);
        cheques->caixa(QStringLiteral("CHEQNUMCHE"))->setText(c.numero);
        cheques->caixa(QStringLiteral("CHEQDATACHE"))->setText(ui::dataBR(c.data));
        cheques->caixa(QStringLiteral("CHEQDATAENT"))->setText(ui::dataBR(c.bomPara));
        cheques->caixa(QStringLiteral("CHEQCOMPENSADO"))->setText(c.compensado ? QStringLiteral("S") : QStringLiteral("N"));
        cheques->caixa(QStringLiteral("CHEQMEMO"))->setText(QStringLiteral("CHEQUE DO RESPONSÁVEL"));
        QTest::mouseClick(cheques->findChild<QPushButton*>(QStringLiteral("BTNGravar")), Qt::LeftButton);
        if (lista->rowCount() != 1 || lista->item(0, 1)->text() != c.numero)
            falha = QStringLiteral("a lista de cheques não mostra o cheque %1 gravado").arg(c.numero);
        QTest::keyClick(cheques, Qt::Key_Escape);
    });
    grade->setCurrentCell(r, DataPagto);
    QTest::keyClick(&janela, Qt::Key_F7);
    QApplication::processEvents();
    if (!aberta) {
        cancelaModaisPendentes();
        return QStringLiteral("F7 não abriu a janela de cheques");
    }
    if (falha.isEmpty() && grade->item(r, Cheques)->text() != QLatin1String("F7"))
        falha = QStringLiteral("a coluna \"Cheques\" mostra \"%1\" depois dos cheques").arg(grade->item(r, Cheques)->text());
    return falha;
}

QString pelaJanela(Historia& h, const Escola& e, const PagamentoMarcado& m, const QString& quando, bool comCheque)
{
    std::optional<PagamentoNoCaixa> feito;
    const QString motivo = naJanela(e, m, [&](TFrm_BaixaTituloEventosManual_Unit& janela, QTableWidget* grade, int r) {
        if (!grade->item(r, DataPagto)->text().trimmed().isEmpty())
            return QString();  // paid meanwhile (a bank's return)
        PagamentoNoCaixa p;
        p.titulo = chaveDoTitulo(m);
        p.tipo = m.parcial && !comCheque ? PagamentoNoCaixa::Tipo::Parcial : PagamentoNoCaixa::Tipo::Inteiro;
        p.comCheque = comCheque;
        p.deNovo = m.em.isValid();
        p.quando = quando;
        tomaDoLivro(p, e, QDate::fromString(grade->item(r, Vencto)->text(), QStringLiteral("dd/MM/yyyy")),
                    centavosDe(grade->item(r, ValorCarne)->text()));
        if (!p.vencimento.isValid() || p.valor < 0)
            return QStringLiteral("a grade mostra o vencimento \"%1\" e o valor \"%2\"")
                .arg(grade->item(r, Vencto)->text(), grade->item(r, ValorCarne)->text());
        p.pagamento = m.em.isValid() ? m.em : p.vencimento.addDays(m.dias);
        p.dias = qMax(0, int(p.vencimento.daysTo(p.pagamento)));
        const QDate hoje = QDate::currentDate();
        if (!digita(grade, r, DataPagto, ui::dataBR(p.pagamento)))
            return QStringLiteral("a data de pagamento não pôde ser digitada");
        calcula(p, e, m, serieDoLivro(e, m), hoje);
        p.multaNaGrade = grade->item(r, ValorMulta)->text();
        p.receberNaGrade = grade->item(r, ValorReceber)->text();
        p.pago = p.receber;
        if (comCheque) {
            const ChequeDaHistoria c = recebeCheque(h, p.titulo, p.pagamento, p.vencimento, p.receber);
            if (const QString falha = lancaCheque(janela, grade, r, c, p.chequeNaLista); !falha.isEmpty())
                return falha;
        } else if (m.parcial) {
            // Part of it, typed with half a cent more: the cent the grid shows.
            const qint64 parte = p.receber * 6 / 10;
            if (!digita(grade, r, ValorPago, reaisDe(parte) + QLatin1Char('5')))
                return QStringLiteral("o valor pago não pôde ser digitado");
            p.pago = parte + 1;
        }
        p.totaisNaJanela = totaisDaJanela(janela, grade);
        const QString falha = grava(janela, grade);
        if (falha.isEmpty())
            feito = p;
        return falha;
    });
    // Only a payment made takes its turn: the cheque's turn passes to the
    // next one when the title was found paid meanwhile.
    if (feito) {
        ++h.pagamentosNoCaixa;
        anota(h, *feito);
    }
    return motivo;
}

QString desfaz(Historia& h, const Escola& e, const PagamentoMarcado& m, const QString& quando)
{
    bool desfeito = false;
    const QString motivo = naJanela(e, m, [&](TFrm_BaixaTituloEventosManual_Unit& janela, QTableWidget* grade, int r) {
        if (grade->item(r, DataPagto)->text().trimmed().isEmpty())
            return QString();
        grade->setCurrentCell(r, DataPagto);
        QTest::keyClick(&janela, Qt::Key_F8);
        if (!grade->item(r, DataPagto)->text().trimmed().isEmpty())
            return QStringLiteral("F8 não limpou a data de pagamento");
        const QString falha = grava(janela, grade);
        desfeito = falha.isEmpty();
        return falha;
    });
    if (desfeito) {
        PagamentoNoCaixa p;
        p.titulo = chaveDoTitulo(m);
        p.tipo = PagamentoNoCaixa::Tipo::Desfeito;
        p.quando = quando;
        if (const TituloDoLivro* t = e.livro.titulo(p.titulo))
            p.vencimento = t->vencimento;
        anota(h, p);
    }
    return motivo;
}

// ---- Event titles.

constexpr quint64 kSalDosEventos = 0xE7E4BA1CULL;

// What the counter must take for the event title t paid on the day: its
// value, grown once by the late percentage the clerk typed for the event
// when paid after its due date (the ledger's arithmetic of a fine without
// interest); the title keeps the fine it holds open, none.
PagamentoNoCaixa pagamentoDoEvento(const Historia& h, const TituloDoLivro& t, const QDate& pagamento, const QString& quando)
{
    PagamentoNoCaixa p;
    p.titulo = t.chave();
    p.quando = quando;
    p.vencimento = t.vencimento;
    p.pagamento = pagamento;
    p.dias = qMax(0, int(t.vencimento.daysTo(pagamento)));
    p.valor = t.centavos;
    const qint64 percentual = percentualDe(h.multasDosEventos.value(t.unidade + QLatin1Char('|') + QString::number(t.evento)));
    p.receber = aReceber(p.valor, t.vencimento, pagamento, percentual).centavos;
    p.multa = p.receber - p.valor;
    p.pago = p.receber;
    return p;
}

bool doTitulo(const baixa::LinhaDeBaixa& l, const TituloDoLivro& t)
{
    return l.tipo == t.tipo && l.parcela == t.parcela && l.codigoEvento == t.evento && l.vencimento == t.vencimento;
}

// "% Multa" typed on the event's row of the events-per-class window's
// grid of events, and the row saved (its other cells as they show).
QString digitaAMultaDoEvento(Historia& h, const TituloDoLivro& t, const QString& percentual)
{
    const QString onde = QStringLiteral("multa de %1 %% do evento %2 da unidade %3").arg(percentual).arg(t.evento).arg(t.unidade);
    const NaUnidade login(h.doAno(t.ano), t.unidade);
    QString erro;
    const auto lidos = eventos::eventosDaUnidade(t.unidade, &erro);
    if (!lidos)
        return onde + QStringLiteral(": os eventos não foram lidos: ") + erro;
    for (eventos::Evento e : *lidos) {
        if (e.codigo.toInt() != t.evento)
            continue;
        bool lido = false;
        e.percentual = db::Dinheiro::deReais(ui::leNumeroBR(percentual, &lido));
        if (!lido || !eventos::gravaEvento(e, eventos::Numeracao::DaUnidade, &erro))
            return onde + QStringLiteral(": não foi gravada: ") + erro;
        h.multasDosEventos.insert(t.unidade + QLatin1Char('|') + QString::number(t.evento), percentual);
        h.passos << onde + QStringLiteral(", digitada na janela de eventos por turma");
        return {};
    }
    return onde + QStringLiteral(": o evento não está no catálogo da unidade");
}

// The payment of the event title in the settlement window: the date typed
// on its row, then F5.
QString eventoPelaJanela(Historia& h, const TituloDoLivro& t, const QDate& pagamento, const QString& quando)
{
    std::optional<PagamentoNoCaixa> feito;
    bool achou = false;
    const QString motivo = naJanela(
        h.doAno(t.ano), t.unidade, t.rgm, [&](const baixa::LinhaDeBaixa& l) { return doTitulo(l, t); },
        [&](TFrm_BaixaTituloEventosManual_Unit& janela, QTableWidget* grade, int r) {
            if (!grade->item(r, DataPagto)->text().trimmed().isEmpty())
                return QString();  // paid meanwhile
            PagamentoNoCaixa p = pagamentoDoEvento(h, t, pagamento, quando);
            if (!digita(grade, r, DataPagto, ui::dataBR(pagamento)))
                return QStringLiteral("a data de pagamento não pôde ser digitada");
            p.multaNaGrade = grade->item(r, ValorMulta)->text();
            p.receberNaGrade = grade->item(r, ValorReceber)->text();
            p.totaisNaJanela = totaisDaJanela(janela, grade);
            const QString falha = grava(janela, grade);
            if (falha.isEmpty())
                feito = p;
            return falha;
        },
        &achou);
    if (feito)
        anota(h, *feito);
    if (motivo.isEmpty() && !achou)
        return QStringLiteral("baixa do título %1: a janela de baixa não o mostra").arg(t.chave());
    return motivo.isEmpty() ? QString() : QStringLiteral("baixa do título %1: ").arg(t.chave()) + motivo;
}

// The same through the counter's save (edition 1).
QString eventoPelaGravacao(Historia& h, const TituloDoLivro& t, const QDate& pagamento, const QString& quando)
{
    const Escola e = h.doAno(t.ano);
    const NaUnidade login(e, t.unidade);
    const QString onde = QStringLiteral("baixa do título %1: ").arg(t.chave());
    QString motivo;
    QList<baixa::LinhaDeBaixa> linhas = baixa::carregaTitulos(t.unidade, t.ano, t.rgm, e.forma.edicao, &motivo);
    if (!motivo.isEmpty())
        return onde + motivo;
    for (baixa::LinhaDeBaixa& l : linhas) {
        if (!doTitulo(l, t))
            continue;
        if (l.dataPagto.isValid())
            return {};  // paid meanwhile
        l.dataPagto = pagamento;
        l.flag = QStringLiteral("S");
        if (!baixa::recalculaLinha(l, e.forma.edicao, QString(), QDate::currentDate(), &motivo) || !baixa::gravaLinha(l, &motivo))
            return onde + motivo;
        anota(h, pagamentoDoEvento(h, t, pagamento, quando));
        return {};
    }
    return onde + QStringLiteral("a baixa não o carrega");
}

}  // namespace

EventosNoBalcao eventosNoBalcao(quint64 semente, int indiceDoAno)
{
    auto m = sorteDoAno(semente, indiceDoAno, kSalDosEventos);
    EventosNoBalcao s;
    s.quantos = entre(m, 1, 2);
    for (int i = 0; i < s.quantos; ++i)
        s.dias << entre(m, -5, 60);
    s.escolha = m();
    static const char* const kPercentuais[] = {"", "10", "2,5", "1,9998", "33,3333", "0,5"};
    s.percentual = QString::fromLatin1(kPercentuais[entre(m, 0, 5)]);
    return s;
}

QString pagaEventosNoBalcao(Historia& h, EventosNoBalcao& sorteio, const QDate& fimDoMes)
{
    const QString quando = fimDoMes.toString(QStringLiteral("MM/yyyy"));
    const QDate inicio(fimDoMes.year(), fimDoMes.month(), 1);
    while (sorteio.pagos < sorteio.quantos) {
        const int dias = sorteio.dias.value(sorteio.pagos);
        const Livro& livro = h.escola.livro;
        QList<TituloDoLivro> quais;
        for (const TituloDoLivro& t : livro.titulos()) {
            const QDate dia = t.vencimento.addDays(dias);
            if (t.tipo == QLatin1String("E") && !t.talvez && t.vencimento.isValid() && dia >= inicio && dia <= fimDoMes
                && h.anos.contains(t.ano) && !livro.pagamento(t.chave()) && livro.matricula(t.unidade, t.ano, t.rgm))
                quais << t;
        }
        if (quais.isEmpty())
            return {};
        const TituloDoLivro t = quais.at(int(sorteio.escolha % quint64(quais.size())));
        const QDate pagamento = t.vencimento.addDays(dias);
        QString motivo;
        if (sorteio.pagos == 0 && !sorteio.percentual.isEmpty()
            && !(motivo = digitaAMultaDoEvento(h, t, sorteio.percentual)).isEmpty())
            return motivo;
        motivo = h.doAno(t.ano).forma.edicao == 1 ? eventoPelaGravacao(h, t, pagamento, quando) : eventoPelaJanela(h, t, pagamento, quando);
        if (!motivo.isEmpty())
            return motivo;
        ++sorteio.pagos;
    }
    return {};
}

TaxasDoBalcao TaxasDoBalcao::lidas(const QString& multa, const QStringList& diarias)
{
    TaxasDoBalcao t;
    t.multa = multa.isEmpty() ? 0 : percentualDe(multa);
    for (int i = 0; i < 12 && i < diarias.size(); ++i)
        t.diaria[i] = percentualDe(diarias.at(i));
    return t;
}

CobradoNoBalcao cobradoNoBalcao(const Escola& e, const QString& unidade, const QString& serie, qint64 valor,
                                const QDate& vencimento, const QDate& pagamento, const QDate& hoje)
{
    const int edicao = e.forma.edicao;
    const int dias = qMax(0, int(vencimento.daysTo(pagamento)));
    const TaxasDoBalcao taxas = TaxasDoBalcao::lidas(e.forma.multaDoBalcao, e.forma.jurosDoBalcao);
    CobradoNoBalcao c;
    c.valor = valor;
    Encargos x;
    if (edicao == 3 || edicao == 11) {
        x.receber = valor;
    } else if (edicao == 4) {
        const qint64 daClasse = e.mensalidade.value(unidade + QLatin1Char('|') + serie, -1);
        if (dias > 0 && daClasse >= 0)
            c.valor = daClasse;
        x = encargosDaEdicao4(c.valor, taxas.multa, taxas.diaria[pagamento.month() - 1], dias);
    } else {
        x = encargosGerais(c.valor, taxas.multa, taxas.diaria[hoje.month() - 1], dias);
    }
    c.multa = x.multa;
    c.receber = x.receber;
    c.juros = x.receber - c.valor - x.multa;
    // Edition 4 keeps fine and interest together as the fine.
    c.multaGuardada = edicao == 4 && x.receber > c.valor ? x.receber - c.valor : x.multa;
    return c;
}

Encargos encargosGerais(qint64 valor, qint64 multa, qint64 diaria, int dias)
{
    // The ledger's arithmetic of the general rule, counted in days.
    const QDate venceu(2000, 1, 1);
    const Recebimento r = aReceber(valor, venceu, venceu.addDays(std::max(0, dias)), multa, diaria);
    Encargos x;
    x.multa = r.multa;
    x.receber = r.centavos;
    return x;
}

Encargos encargosDaEdicao4(qint64 valor, qint64 multa, qint64 diaria, int dias)
{
    Encargos x;
    x.receber = valor;
    if (multa <= 0 || valor <= 0 || dias <= 0)
        return x;
    const qint64 percentual = dias >= 2 ? 2 * multa : multa;
    Inteiro m{quint64(valor)};
    m.vezes(quint64(percentual));
    x.multa = m.sobreDezA(6);
    Inteiro t{quint64(valor)};
    t.vezes(quint64(kCemPorCento + percentual));
    int casas = 6;
    for (int i = 0; i < dias - 2 && diaria > 0; ++i, casas += 6)
        t.vezes(quint64(kCemPorCento + diaria));
    x.receber = t.sobreDezA(casas);
    return x;
}

QString pagaNoBalcao(Historia& h, QList<PagamentoMarcado>& marcados, const QDate& fimDoMes)
{
    const QString quando = fimDoMes.toString(QStringLiteral("MM/yyyy"));
    QList<PagamentoMarcado> depois;
    for (const PagamentoMarcado& m : std::as_const(marcados)) {
        if (m.ate > fimDoMes) {
            depois << m;
            continue;
        }
        const Escola e = h.doAno(m.ano);
        QString motivo;
        const qsizetype antes = h.pagamentosNoBalcao.size();
        if (m.dias == PagamentoMarcado::kDesfazer) {
            motivo = desfaz(h, e, m, quando);
            // Paid again, whole, on a day of the month after the undo.
            if (motivo.isEmpty() && h.pagamentosNoBalcao.size() > antes) {
                PagamentoMarcado de = m;
                de.dias = 0;
                de.parcial = de.desfaz = false;
                const QDate seguinte = fimDoMes.addDays(1);
                de.em = de.ate = seguinte.addDays(m.rgm.toInt() % seguinte.daysInMonth());
                depois << de;
            }
        } else if (e.forma.edicao == 1) {
            motivo = comCheque(h, e, m, quando);
        } else {
            const bool cheque = h.pagamentosNoCaixa % 2 == 0;
            motivo = pelaJanela(h, e, m, quando, cheque);
            // Undone at the next month's end.
            if (motivo.isEmpty() && m.desfaz && !cheque && h.pagamentosNoBalcao.size() > antes) {
                PagamentoMarcado d = m;
                d.dias = PagamentoMarcado::kDesfazer;
                d.ate = fimDoMes.addDays(1).addMonths(1).addDays(-1);
                depois << d;
            }
        }
        if (!motivo.isEmpty())
            return motivo;
    }
    marcados = depois;
    return {};
}

}  // namespace escolas
