/*
 * Runs one event-title generation of the history with a first bank number typed by the clerk
 * instead of the one proposed, and keeps what is needed to judge it. One function draws the month,
 * which is 0 outside edition 11; the other saves an event, builds the request, generates the
 * titles and reads back their numbers. The titles that exist and the counters of bank 001 are read
 * before the generator runs, since its effect is known only by comparing with them. The outcome
 * goes to the history's ledger, steps and list of runs.
 */
#include "support/HistoriaDoCarneDeEventos.h"

#include "db/ConvenioDoTitulo.h"
#include "db/Consulta.h"
#include "db/Dinheiro.h"
#include "events/Catalogo.h"
#include "platform/ui/Formatos.h"
#include "printing/CarneDeEventos.h"
#include "printing/GravacaoDeCarnes.h"
#include "support/HistoriaSemeada.h"
#include "support/LivroDaHistoria.h"
#include "support/LivroDosEventos.h"
#include "support/SorteDoAno.h"

#include <algorithm>

namespace escolas {

namespace {

// Salts this code's draws, so that they come from a stream of their own for the same seed.
constexpr quint64 kSal = 0xCA4E7E05ULL;

// Every counter of bank 001's agreements but the events' own, by agency,
// account and wallet; nullopt with the reason when unread.
std::optional<QMap<QString, qint64>> contadoresDoBB(QString* erro)
{
    // The events' own agreement is left out of the map, so a comparison of before and after covers
    // only counters of other agreements.
    const db::Convenio eventos = db::convenioDosEventos();
    const db::Resultado r = db::executa(
        QStringLiteral("SELECT CONV_AGENCIA, CONV_CONTA, CONV_CARTEIRA, CONV_PROXIMO FROM XOVDCONV WHERE CONV_BANCO = '001'"));
    if (!r.ok) {
        *erro = r.mensagem();
        return std::nullopt;
    }
    QMap<QString, qint64> contadores;
    for (const QSqlRecord& l : r.linhas) {
        const QString agencia = l.value(0).toString().trimmed(), conta = l.value(1).toString().trimmed(),
                      carteira = l.value(2).toString().trimmed();
        if (agencia == eventos.agencia && conta == eventos.conta && carteira == eventos.carteira)
            continue;
        contadores.insert(agencia + QLatin1Char('|') + conta + QLatin1Char('|') + carteira, l.value(3).toLongLong());
    }
    return contadores;
}

}  // namespace

// The month, 3 to 10, depends on the seed alone: the year index is fixed at 0, so every school
// year gets the same one.
int mesDoCarneDeEventos(quint64 semente, int edicao)
{
    if (edicao != 11)
        return 0;
    auto m = sorteDoAno(semente, 0, kSal);
    return entre(m, 3, 10);
}

// Returns an empty text when the run was carried through, even if the generator refused it, or
// else where and why a step failed. The draws are taken in a fixed order (value, day, event date,
// distance from the proposed number), so adding or moving one changes the later ones for the same
// seed.
QString carneDeEventosDigitado(Historia& h, const QString& ano, int mes, const QString& unidade, quint64 semente)
{
    // The altered salt keeps these draws apart from the month's, which would otherwise share a
    // stream in the year of index 0.
    auto sorte = sorteDoAno(semente, int(h.anos.indexOf(ano)), kSal ^ 0x5EULL);
    static const char* const kValores[] = {"37,90", "0,01", "1.234,56", "12,345", "99.999,99"};
    const QString valor = QString::fromLatin1(kValores[entre(sorte, 0, 4)]);
    // Stopping at 28 gives a day that exists in every month; the event's own date below may go up
    // to the month's real last day.
    const QString dia = ui::doisDigitos(entre(sorte, 1, 28));
    const QString onde = QStringLiteral("carnê de eventos de %1/%2 na unidade %3").arg(ui::doisDigitos(mes), ano, unidade);
    const NaUnidade login(h.doAno(ano), unidade, true);
    // "Cadastro Eventos": an event held in the month billed.
    eventos::Evento evento;
    evento.unidade = unidade;
    evento.descricao = QStringLiteral("FEIRA DE CIÊNCIAS %1").arg(ui::doisDigitos(mes));
    bool lido = false;
    evento.valor = db::Dinheiro::deReais(ui::leNumeroBR(valor, &lido));
    const QDate primeiro(ano.toInt(), mes, 1);
    evento.dataInicial = evento.dataFinal = QDate(ano.toInt(), mes, entre(sorte, 1, primeiro.daysInMonth()));
    QString erro;
    // The event must be saved before the request is built, because its code is read from here on.
    if (!lido || !eventos::gravaEvento(evento, eventos::Numeracao::TodasAsUnidades, &erro))
        return onde + QStringLiteral(": o evento não foi gravado: ") + erro;
    CarneDeEventosDigitado feito;
    feito.unidade = unidade;
    feito.ano = ano;
    feito.parcela = ui::doisDigitos(mes);
    feito.evento = evento.codigo.toInt();
    // The box's proposal, and the clerk's number some way past it.
    feito.proposto = carnes::nossoInicialProposto(unidade, ano, {QStringLiteral("001")}).toLongLong();
    // A proposal that is not a number converts to 0, so it stops here too.
    if (feito.proposto <= 0)
        return onde + QStringLiteral(": a janela não propôs o nosso número inicial");
    // With a proposal of 100, the clerk types from 101 to 5100, never the proposal itself.
    feito.digitado = feito.proposto + entre(sorte, 1, 5000);
    carnes::PedidoDoCarneDeEventos p{unidade,        ano, {}, {}, {}, evento.codigo + QStringLiteral(" - ") + evento.descricao,
                                     dia,            feito.parcela, feito.parcela, QString::number(feito.digitado)};
    if (const QString recusa = carnes::recusaDoPedido(p); !recusa.isEmpty())
        return onde + QStringLiteral(": a janela recusou: ") + recusa;
    const auto usado = carnes::nossoNumeroUsado({QStringLiteral("001")}, p.nossoInicial);
    // An absent answer means the check could not be read, and stops the run just as a number in
    // use does.
    if (!usado || *usado)
        return onde + QStringLiteral(": o número digitado %1 já existe ou não foi lido").arg(p.nossoInicial);
    const auto antes = contadoresDoBB(&erro);
    // Must be read before generating: these keys later tell the new titles from those the parcel
    // already had.
    const std::optional<QSet<QString>> existiam = chavesDosTitulos(unidade, ano, feito.parcela, QStringLiteral("E"), &erro);
    const auto alunos = carnes::alunosDoCarneDeEventos(p);
    if (!antes || !existiam || !alunos)
        return onde + QStringLiteral(": a escola não foi lida: ") + erro;
    const carnes::ResultadoDoCarneDeEventos r = carnes::geraCarneDeEventos(p, *alunos);
    // A refusal by the generator is kept as a result, not returned as a failure, so the counters
    // and titles are still read after it.
    feito.recusa = r.gravado ? QString() : r.erro;
    feito.novos = r.novos;
    const auto depois = contadoresDoBB(&erro);
    if (!depois)
        return onde + QStringLiteral(": os contadores não foram lidos: ") + erro;
    feito.contadoresAntes = *antes;
    feito.contadoresDepois = *depois;
    const db::Resultado numeros = db::executa(
        QStringLiteral("SELECT CARNUMMAT, CARNOSSO FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = 'E' "
                       "AND CARNUMPAR = ? AND CARCODEVE = ?"),
        {unidade, ano, feito.parcela, feito.evento});
    if (!numeros.ok)
        return onde + QStringLiteral(": os títulos não foram lidos: ") + numeros.mensagem();
    for (const QSqlRecord& l : numeros.linhas)
        if (!existiam->contains(chaveDoTitulo(unidade, ano, l.value(0).toString().trimmed(), QStringLiteral("E"), feito.parcela,
                                              feito.evento)))
            feito.numeros << l.value(1).toString().trimmed().toLongLong();
    // The query sets no order, so the numbers are sorted to make gaps and repeats easy to find.
    std::sort(feito.numeros.begin(), feito.numeros.end());
    // Only a saved run enters the ledger, billed from the value as typed and with the earlier keys
    // passed along.
    if (r.gravado)
        h.escola.livro.registraAExecucao(titulosDoGeradorDeEventos(h.escola.livro, unidade, ano, feito.evento, valor, mes, dia.toInt()),
                                         unidade, ano, feito.parcela, onde, QStringLiteral("E"), *existiam);
    h.passos << QStringLiteral("%1: evento %2 (%3), nosso número inicial %4 digitado (proposto %5): %6")
                    .arg(onde)
                    .arg(feito.evento)
                    .arg(valor)
                    .arg(feito.digitado)
                    .arg(feito.proposto)
                    .arg(r.gravado ? QStringLiteral("%1 títulos novos").arg(r.novos) : r.erro);
    h.carnesDeEventos << feito;
    return {};
}

}  // namespace escolas
