/*
 * Saves one drawn event in a unit's catalogue, bills it through the event generator and enters the
 * same charge in the history's ledger, so that the two can be compared. The draws depend only on
 * seed, year and unit, so a run can be repeated. The run is kept in the history only when every
 * step has succeeded; otherwise the first failure comes back as text.
 */
#include "support/HistoriaDoEventoDeAgosto.h"

#include "db/Dinheiro.h"
#include "events/Catalogo.h"
#include "events/GeracaoDeEventos.h"
#include "platform/ui/Formatos.h"
#include "support/HistoriaSemeada.h"
#include "support/LivroDaHistoria.h"
#include "support/LivroDosEventos.h"
#include "support/SorteDoAno.h"

namespace escolas {

namespace {

constexpr quint64 kSal = 0xE7E4A605ULL;

}  // namespace

int mesDoEventoDeAgosto(quint64 semente, int indiceDoAno)
{
    auto m = sorteDoAno(semente, indiceDoAno, kSal);
    return entre(m, 1, 7);
}

QString eventoNoAnoDeAgosto(Historia& h, const QString& ano, int mes, const QString& unidade, quint64 semente)
{
    // The value and day of each unit's event, on the same stream after the month.
    auto sorte = sorteDoAno(semente, int(h.anos.indexOf(ano)), kSal ^ (quint64(unidade.toInt()) << 8));
    // Amounts as a clerk types them, three of them with more than two decimals, so rounding to
    // cents comes into play. The draw below runs from 0 to 6 and must follow the length of this
    // list.
    static const char* const kValores[] = {"45,50", "0,01", "99.999,99", "1.234,56", "12,345", "0,005", "310,0049"};
    EventoDeAgosto feito;
    feito.unidade = unidade;
    feito.ano = ano;
    feito.mes = mes;
    feito.valor = QString::fromLatin1(kValores[entre(sorte, 0, 6)]);
    // The order of the draws is part of the result: value, this day, then the event's date. A 31
    // can come out for a shorter month.
    feito.dia = ui::doisDigitos(entre(sorte, 1, 31));
    // School year 2024 with mes 3 means March 2025.
    const int civil = ano.toInt() + 1;
    const QString onde = QStringLiteral("evento da parcela %1 de %2 na unidade %3").arg(ui::doisDigitos(mes), ano, unidade);
    const NaUnidade login(h.doAno(ano), unidade, true);
    // Held on a day of the month after the one it is billed in.
    eventos::Evento evento;
    evento.unidade = unidade;
    evento.descricao = QStringLiteral("PASSEIO D'ÁVILA %1/%2").arg(ui::doisDigitos(mes % 12 + 1), unidade);
    bool lido = false;
    evento.valor = db::Dinheiro::deReais(ui::leNumeroBR(feito.valor, &lido));
    // For mes 7 of 2025 this is 1 August 2025, and the day is then drawn within August's own
    // length.
    const QDate depois = QDate(civil, mes, 1).addMonths(1);
    evento.dataInicial = evento.dataFinal = QDate(depois.year(), depois.month(), entre(sorte, 1, depois.daysInMonth()));
    QString erro;
    if (!lido || !eventos::gravaEvento(evento, eventos::Numeracao::DaUnidade, &erro))
        return onde + QStringLiteral(": o evento não foi gravado: ") + erro;
    // The code is empty until the save gives it one, so the request can only be built from here
    // on.
    feito.codigo = evento.codigo;
    eventos::PedidoDeGeracao p;
    p.unidade = unidade;
    p.ano = ano;
    p.tipo = QStringLiteral("E - Eventos");
    p.evento = evento.codigo + QStringLiteral(" - ") + evento.descricao;
    p.dia = feito.dia;
    p.mes = p.parcela = ui::doisDigitos(mes);
    const auto numero = eventos::nossoNumeroDoAno(unidade, ano, &erro);
    if (!numero)
        return onde + QStringLiteral(": o nosso número não foi lido: ") + erro;
    if (const QString recusa = eventos::recusaDoPedido(p, *numero); !recusa.isEmpty())
        return onde + QStringLiteral(": a geração recusou: ") + recusa;
    // Read before geraTitulos runs: afterwards its new titles could not be told from those already
    // there.
    const std::optional<QSet<QString>> existiam = chavesDosTitulos(unidade, ano, p.parcela, QStringLiteral("E"), &erro);
    if (!existiam)
        return onde + QStringLiteral(": os títulos não foram lidos: ") + erro;
    const eventos::ResultadoDaGeracao r = eventos::geraTitulos(p);
    if (!r.ok)
        return onde + QStringLiteral(": a geração falhou: ") + r.erro;
    feito.mensagem = QStringLiteral("%1 inseridos, %2 atualizados, %3 fora da matrícula").arg(r.inseridos).arg(r.atualizados).arg(r.foraDaMatricula.size());
    // The ledger gets the value as typed, not evento.valor, so it does its own conversion to
    // money.
    h.escola.livro.registraAExecucao(titulosDoGeradorDeEventos(h.escola.livro, unidade, ano, evento.codigo.toInt(), feito.valor, mes,
                                                               feito.dia.toInt()),
                                     unidade, ano, p.parcela,
                                     QStringLiteral("geração do evento %1 de %2/%3 na unidade %4 (ano letivo %5)")
                                         .arg(evento.codigo, ui::doisDigitos(mes))
                                         .arg(civil)
                                         .arg(unidade, ano),
                                     QStringLiteral("E"), *existiam);
    h.eventosDeAgosto << feito;
    h.passos << QStringLiteral("%1/%2: evento %3 (%4, em %5) gerado na parcela da unidade %6, ano letivo %7: %8")
                    .arg(p.mes)
                    .arg(civil)
                    .arg(evento.codigo, feito.valor, ui::dataBR(evento.dataInicial), unidade, ano, feito.mensagem);
    return {};
}

}  // namespace escolas
