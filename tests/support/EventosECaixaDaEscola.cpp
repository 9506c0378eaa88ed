/*
 * Takes a school whose students are already saved through three stages: a cash-desk sale, a
 * February event with its billing run, and February's printed slips. Each stage walks the units
 * that have students, logs into one at a time and appends what happened to the lists held in the
 * Escola. A refusal by the program is kept as data in the record's falha or recusa, while a setup,
 * read or printing step that fails ends the stage and comes back as text; an empty string means
 * the stage ran through. The event stage has to come before the slips, which look up the event's
 * code and description in e.eventosDoMes.
 */
#include "support/EventosECaixaDaEscola.h"
#include "support/EscolaSemeada.h"
#include "support/LivroDaHistoria.h"
#include "support/LivroDosEventos.h"

#include "app/Sessao.h"
#include "app/Unidade.h"
#include "db/Dinheiro.h"
#include "events/BoletosDeEventos.h"
#include "events/Catalogo.h"
#include "events/EventosPorTurma.h"
#include "events/GeracaoDeEventos.h"
#include "masterdata/TFrm_Cadastro_Produtos_Unit.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "printing/CarneMatricial.h"
#include "settlement/Caixa.h"

#include <QLineEdit>
#include <QStackedWidget>

namespace escolas {

namespace {

// The product register: for each product "Novo", the description and the
// price typed, "Gravar", in one window. False with the reason when the
// window kept a row.
bool cadastraProdutos(const QList<std::pair<QString, QString>>& produtos, QString* erro)
{
    TFrm_Cadastro_Produtos_Unit janela;
    janela.show();
    for (const auto& [descricao, preco] : produtos) {
        janela.sbNovoClick();
        for (const auto& [coluna, texto] : {std::pair{"PRODDESPRO", descricao}, std::pair{"PRODPRVND", preco}}) {
            // The boxes are found by object name, "Ed_" plus the column, so renaming one in the
            // window ends the registration here with the missing column as the reason.
            auto* caixa = janela.findChild<QLineEdit*>(QStringLiteral("Ed_") + QLatin1String(coluna));
            if (!caixa) {
                *erro = QStringLiteral("sem a caixa ") + QLatin1String(coluna);
                return false;
            }
            caixa->setText(texto);
        }
        janela.SBGRAVAClick();
        // Page 0 showing after the save is taken as acceptance. Any other page means the window
        // kept the row, and the remaining products are not typed.
        if (janela.findChild<QStackedWidget*>(QStringLiteral("Notebook1"))->currentIndex() != 0) {
            *erro = QStringLiteral("o cadastro de produtos recusou %1 a %2").arg(descricao, preco);
            return false;
        }
    }
    return true;
}

// The pages of a job; none when it printed nothing (a job opens on a blank page).
QList<QStringList> paginasDe(const matricial::Trabalho& t)
{
    QList<QStringList> paginas;
    // Counting pages cannot tell an unused job from a printed one, since both have at least one
    // page, so the texts decide: one text on any page makes the whole job count as printed.
    bool vazio = true;
    for (const matricial::Pagina& p : t.todasAsPaginas())
        vazio = vazio && p.textos.isEmpty();
    if (vazio)
        return paginas;
    // Page numbers of a job start at 1, hence the inclusive upper bound.
    for (int p = 1; p <= t.paginas(); ++p)
        paginas << t.linhasDaPagina(p);
    return paginas;
}

// The emission date the slips print: a fixed day, so a seed prints the same.
QDate hojeDe(const Escola& e) { return QDate(e.forma.ano, 1, 5); }

}  // namespace

// A sale that fails to save or print is kept in that unit's VendaFeita and the loop goes on to the
// next unit; only trouble with the product register returns early.
QString fazCaixa(Escola& e)
{
    const Forma& f = e.forma;
    for (const QString& unidade : e.unidadesComAlunos()) {
        // The login lasts for one turn of the loop, so its destructor also runs on the early
        // returns below and before the next unit logs in.
        const NaUnidade login(e, unidade, true);
        QString erro;
        QList<std::pair<QString, QString>> novos;
        // The number at the end of the description is what keeps the register's order equal to the
        // order of the prices. That holds for single digits; as text, "Nº 10" would sort before
        // "Nº 2".
        for (int i = 0; i < f.precosDosProdutos.size(); ++i)
            novos.append({QStringLiteral("UNIFORME D'ÁVILA Nº %1").arg(i + 1), f.precosDosProdutos.at(i)});
        if (!cadastraProdutos(novos, &erro))
            return QStringLiteral("produtos da unidade %1: ").arg(unidade) + erro;
        const QList<caixa::Produto> produtos = caixa::produtosDaUnidade(unidade, &erro);
        // The exact count makes the index used for each line below trustworthy: a unit that
        // already had products, or a failed read, stops here instead of selling the wrong item.
        if (produtos.size() != f.precosDosProdutos.size())
            return QStringLiteral("os produtos da unidade %1 não foram lidos: ").arg(unidade) + erro;
        // The product picked for a line: its code and description, and its
        // unit price as the picker sets it.
        QList<caixa::LinhaDaVenda> linhas;
        for (const ItemDoCaixa& item : f.itensDoCaixa) {
            // The register lists them by description, which is by number.
            const caixa::Produto& p = produtos.at(item.produto);
            caixa::LinhaDaVenda l;
            l.produto = p.codigo + QLatin1Char('-') + p.descricao;
            // The price comes from the product as read back, not from the text typed, so the sale
            // uses whatever the register stored for an entry such as "0,005".
            l.preco = p.preco;
            l.data = ui::dataBR(f.dataDaVenda);
            l.quantidade = item.quantidade;
            l.desconto = item.desconto;
            l.situacao = QStringLiteral("N");
            linhas << l;
        }
        const QList<Aluno> daUnidade = e.daUnidade(unidade);
        // The modulo fits one index from the shape to units of any size: 7 among 3 students picks
        // index 1. It cannot divide by zero, because the loop visits only units with students.
        const Aluno& a = daUnidade.at(f.alunoDoCaixa % daUnidade.size());
        VendaFeita v;
        v.unidade = unidade;
        v.rgm = a.rgm;
        v.data = f.dataDaVenda;
        const caixa::Aluno doCaixa{a.rgm, a.nome, a.serie, a.turma, QStringLiteral("M")};
        // The save fills v.autenticacoes, which the receipt needs, so printing happens only after
        // a sale that was stored.
        if (!caixa::gravaVenda(e.ano, doCaixa, linhas, &erro, &v.autenticacoes)) {
            v.falha = QStringLiteral("a venda não foi gravada: ") + erro;
        } else {
            // The capture has to exist before the receipt is printed, as the job is read from it
            // afterwards. Exactly one job is expected; none or several counts as a receipt not
            // printed.
            matricial::CapturaDeImpressao captura;
            caixa::imprimeRecibo(unidade, e.ano, doCaixa, v.autenticacoes, f.dataDaVenda);
            if (captura.trabalhos.size() != 1)
                v.falha = QStringLiteral("o recibo não foi impresso");
            else
                for (const QStringList& pagina : paginasDe(captura.ultimo()))
                    v.recibo << pagina;
        }
        e.vendas << v;
    }
    return {};
}

// For each unit the order is fixed: save the event, which gives it a code, mark a class with it,
// then run the generator that bills it. A refused or failed generation stays in the EventoDoMes,
// while a failure in the earlier steps ends the stage.
QString fazEventosDoMes(Escola& e)
{
    const Forma& f = e.forma;
    for (const QString& unidade : e.unidadesComAlunos()) {
        const NaUnidade login(e, unidade, true);
        const QList<Aluno> daUnidade = e.daUnidade(unidade);
        // The last student's series and class are the ones marked, so the class chosen has at
        // least one student to bill.
        const Aluno& marcado = daUnidade.last();
        EventoDoMes m;
        m.unidade = unidade;
        m.descricao = QStringLiteral("FORMATURA D'ÁVILA %1").arg(unidade);
        m.valorDigitado = f.valorDoEvento;
        // The day before 1 March is February's last day in any year: 29 February for 2028, 28
        // February for 2027.
        m.inicio = QDate(f.ano, 3, 1).addDays(-1);
        m.serie = marcado.serie;
        m.turma = marcado.turma;
        m.dia = ui::doisDigitos(f.diaDosEventos);
        // The events-per-class window: the event's row typed into its grid
        // and saved, the class loaded with "TODOS" and saved.
        eventos::Evento evento;
        evento.unidade = unidade;
        evento.descricao = m.descricao;
        bool lido = false;
        // The typed text is parsed the Brazilian way, with a decimal comma, and lido tells whether
        // it was a number; the test below stops before saving when it was not.
        evento.valor = db::Dinheiro::deReais(ui::leNumeroBR(m.valorDigitado, &lido));
        evento.dataInicial = m.inicio;
        evento.dataFinal = m.inicio;
        QString erro;
        if (!lido || !eventos::gravaEvento(evento, eventos::Numeracao::DaUnidade, &erro))
            return QStringLiteral("evento de fevereiro da unidade %1: ").arg(unidade) + erro;
        // The code is read back from evento only after the save, since nothing above sets it; the
        // generator request and the slips both refer to the event by it.
        m.codigo = evento.codigo;
        const auto turma = eventos::carregaTurma(unidade, e.ano, m.serie, m.turma, evento, true, &erro);
        if (!turma)
            return QStringLiteral("turma do evento de fevereiro da unidade %1: ").arg(unidade) + erro;
        const eventos::Resultado marcados = eventos::gravaTurma(*turma, evento);
        if (!marcados.ok)
            return QStringLiteral("eventos por turma da unidade %1: ").arg(unidade) + marcados.erro;
        marcaOEventoNaTurma(e, unidade, m.codigo.toInt(), m.valorDigitado, m.inicio, m.serie, m.turma);
        // The event generator: "E - Eventos", the event, DIA, MÊS 02 and
        // PARCELA 02, "Gerar Carnê".
        eventos::PedidoDeGeracao p;
        p.unidade = unidade;
        p.ano = e.ano;
        p.tipo = QStringLiteral("E - Eventos");
        p.evento = m.codigo + QStringLiteral(" - ") + m.descricao;
        p.dia = m.dia;
        p.mes = p.parcela = QStringLiteral("02");
        const auto numero = eventos::nossoNumeroDoAno(unidade, e.ano, &erro);
        if (!numero)
            return QStringLiteral("nosso número da unidade %1: ").arg(unidade) + erro;
        // The day typed may not exist in February, 31 for instance. Whatever the program answers
        // to the request is kept as the outcome, and the titles are generated only when it gives
        // no refusal.
        const QString recusa = eventos::recusaDoPedido(p, *numero);
        if (!recusa.isEmpty()) {
            m.falha = recusa;
        } else {
            const eventos::ResultadoDaGeracao r = eventos::geraTitulos(p);
            // The "falhou: " prefix separates a run that started and broke from a request refused
            // beforehand, whose text is stored as it came.
            m.falha = r.ok ? QString() : QStringLiteral("falhou: ") + r.erro;
            m.inseridos = r.inseridos;
            m.atualizados = r.atualizados;
        }
        // The run goes into the ledger even when it was refused or failed; the flag passed to
        // titulosDoEventoDoMes tells the two cases apart.
        e.livro.registraAExecucao(titulosDoEventoDoMes(e, m, m.falha.isEmpty()), unidade, e.ano, QStringLiteral("02"),
                                  QStringLiteral("evento de fevereiro na unidade %1").arg(unidade), QStringLiteral("E"));
        e.eventosDoMes << m;
    }
    return {};
}

// Each kind of slip gets its own BoletosImpressos. A refusal is stored there with no pages and
// printing moves on to the next kind, while titles or students that cannot be read end the stage.
QString imprimeBoletosDoMes(Escola& e)
{
    const Forma& f = e.forma;
    for (const QString& unidade : e.unidadesComAlunos()) {
        const NaUnidade login(e, unidade, true);
        QString erro;
        // The generator window's hidden actions: the event slips of
        // February's event, the monthly-fee slips of parcel 02.
        eventos::PedidoDeGeracao p;
        p.unidade = unidade;
        p.ano = e.ano;
        p.dia = ui::doisDigitos(f.diaDosEventos);
        p.mes = p.parcela = QStringLiteral("02");
        p.tipo = QStringLiteral("E - Eventos");
        // The event is written as "code - description", the same form the generator request used.
        // A unit without an event leaves it empty, and then no event slips are recorded for it.
        for (const EventoDoMes& m : std::as_const(e.eventosDoMes))
            if (m.unidade == unidade)
                p.evento = m.codigo + QStringLiteral(" - ") + m.descricao;
        if (!p.evento.isEmpty()) {
            BoletosImpressos b{unidade, QStringLiteral("eventos"), eventos::recusaDosBoletos(p), {}};
            if (b.recusa.isEmpty()) {
                const auto linhas = eventos::eventosDoMesParaBoletos(p, &erro);
                if (!linhas)
                    return QStringLiteral("boletos de eventos da unidade %1: ").arg(unidade) + erro;
                matricial::Trabalho t(matricial::formato66x80());
                eventos::imprimeBoletosDeEventos(t, *linhas, p, hojeDe(e));
                b.paginas = paginasDe(t);
            }
            e.boletos << b;
        }
        // The same request is reused for the monthly fees: day, month and parcel stay as set,
        // while the event is cleared so that it does not carry over from the slips above.
        p.tipo = QStringLiteral("P - Mensalidade");
        p.evento.clear();
        p.carnes = true;
        {
            BoletosImpressos b{unidade, QStringLiteral("mensalidade"), eventos::recusaDosCarnes(p), {}};
            if (b.recusa.isEmpty()) {
                const auto alunos = eventos::alunosParaCarnes(p, &erro);
                if (!alunos)
                    return QStringLiteral("boletos de mensalidade da unidade %1: ").arg(unidade) + erro;
                matricial::Trabalho t(matricial::formato66x80());
                if (!eventos::imprimeCarnesComEventos(t, *alunos, p, hojeDe(e), &erro))
                    return QStringLiteral("boletos de mensalidade da unidade %1: ").arg(unidade) + erro;
                b.paginas = paginasDe(t);
            }
            e.boletos << b;
        }
        // The dot-matrix booklet of each series of the unit, February on
        // the day typed.
        const QString dia = ui::doisDigitos(f.diaDoCarneMatricial);
        // Unit codes start at "01" and the shape's list at 0, so "02" reads index 1. An index
        // outside the list gives an empty list and no booklets.
        for (const Serie& s : f.series.value(unidade.toInt() - 1)) {
            BoletosImpressos b{unidade, QStringLiteral("matricial ") + s.codigo,
                               carnes::recusaDoVencimento(dia, QStringLiteral("02"), e.ano), {}};
            if (b.recusa.isEmpty()) {
                const auto alunos = carnes::alunosDoCarneMatricial({unidade, e.ano, s.codigo, {}});
                const auto calendario = db::CalendarioDoAno::le(unidade, e.ano);
                // The booklet needs both the students of the series and the unit's calendar for
                // the year, so a failed read of either one stops the stage.
                if (!alunos || !calendario)
                    return QStringLiteral("carnê matricial da série %1 da unidade %2 não foi lido").arg(s.codigo, unidade);
                matricial::Trabalho t(matricial::formato32x80());
                carnes::imprimeCarneMatricial(t, *alunos, dia, QStringLiteral("02"), *calendario, hojeDe(e));
                b.paginas = paginasDe(t);
            }
            e.boletos << b;
        }
    }
    return {};
}

}  // namespace escolas
