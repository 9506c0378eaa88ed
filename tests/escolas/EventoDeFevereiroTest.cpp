#include "Semeadas.h"

#include "db/Banco.h"
#include "db/Dinheiro.h"
#include "events/BoletosDeEventos.h"
#include "events/Catalogo.h"
#include "events/EventosPorTurma.h"
#include "events/GeracaoDeEventos.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

// The February event of a school year billed from August to July: in its
// September the clerk of a unit with such a child saves an event starting
// on the 1st of the February after (the next calendar year) for his class
// in the events-per-class window, which makes the titles; then runs the
// event generator of it for parcel 02 and that class again ("Parcela já
// existe. Deseja regravar ?" answered yes) and prints its event slips. Each title keeps its
// school year and the February it falls due in, and each slip prints its
// title's own date.
namespace {

using namespace escolas;

// The children of the school year billed from August to July: "unit|RGM"
// of the plan rows whose parcel 07 falls due in the next calendar year.
QStringList doAnoDeAgosto(const QString& ano, QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT PLANNUMUNI, PLANNUMMAT FROM XOVDPLAN WHERE PLANANOLET = ? AND PLANTIPPAG = 'P' "
                             "AND PLANNUMPAR = '07' AND EXTRACT(YEAR FROM PLANDATVEN) = ? ORDER BY 1, 2"));
    q.addBindValue(ano);
    q.addBindValue(ano.toInt() + 1);
    QStringList lista;
    if (!q.exec()) {
        *erro = q.lastError().text();
        return lista;
    }
    while (q.next())
        lista << q.value(0).toString().trimmed() + QLatin1Char('|') + q.value(1).toString().trimmed();
    return lista;
}

// The event's titles in the unit: RGM -> "school year|due date".
QMap<QString, QString> titulosDoEvento(const QString& unidade, const QString& codigo)
{
    QMap<QString, QString> titulos;
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT CARNUMMAT, CARANOLET, CARDATVEN FROM XOVDCAR WHERE CARNUMUNI = ? AND CARTIPPAG = 'E' "
                             "AND CARCODEVE = ?"));
    q.addBindValue(unidade);
    q.addBindValue(codigo.toInt());
    if (q.exec())
        while (q.next())
            titulos.insert(q.value(0).toString().trimmed(),
                           q.value(1).toString().trimmed() + QLatin1Char('|') + q.value(2).toDate().toString(Qt::ISODate));
    return titulos;
}

QStringList eventoDeFevereiro(const Historia& h, const QString& ano)
{
    QStringList achados;
    QString erro;
    const QStringList criancas = doAnoDeAgosto(ano, &erro);
    if (!erro.isEmpty())
        return {QStringLiteral("plano de %1 não foi lido: %2").arg(ano, erro)};
    const QDate fevereiro(ano.toInt() + 1, 2, 1);
    QStringList feitas;
    for (const QString& c : criancas) {
        const QString unidade = c.section(QLatin1Char('|'), 0, 0), rgm = c.section(QLatin1Char('|'), 1);
        // A unit billed from August to July bills this February later in
        // the history, whose ledger does not hold the look's event.
        if (feitas.contains(unidade) || h.unidadesDeAgosto.contains(unidade))
            continue;
        QSqlQuery his(db::ibdb());
        his.prepare(QStringLiteral("SELECT HISNUMSER, HISTIPTUR FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMMAT = ? "
                                   "AND COALESCE(HISTIPMAT, '') <> 'T'"));
        his.addBindValue(unidade);
        his.addBindValue(ano);
        his.addBindValue(rgm);
        if (!his.exec() || !his.next())
            continue;  // he left the unit
        feitas << unidade;
        const QString onde = QStringLiteral("evento de fevereiro/%1 de %2 na unidade %3").arg(fevereiro.year()).arg(ano, unidade);
        const NaUnidade login(h.doAno(ano), unidade, true);
        eventos::Evento evento;
        evento.unidade = unidade;
        evento.descricao = QStringLiteral("EXCURSÃO DE FEVEREIRO %1").arg(unidade);
        evento.valor = db::Dinheiro::deCentavos(4550);
        evento.dataInicial = evento.dataFinal = fevereiro;
        if (!eventos::gravaEvento(evento, eventos::Numeracao::DaUnidade, &erro))
            return achados << onde + QStringLiteral(": o evento não foi gravado: ") + erro;
        const auto turma = eventos::carregaTurma(unidade, ano, his.value(0).toString().trimmed(), his.value(1).toString().trimmed(),
                                                 evento, true, &erro);
        if (!turma)
            return achados << onde + QStringLiteral(": a turma não foi lida: ") + erro;
        const eventos::Resultado marcados = eventos::gravaTurma(*turma, evento);
        if (!marcados.ok)
            return achados << onde + QStringLiteral(": eventos por turma: ") + marcados.erro;
        const QMap<QString, QString> feitos = titulosDoEvento(unidade, evento.codigo);
        if (!feitos.contains(rgm))
            achados << onde + QStringLiteral(": o RGM %1 ficou sem título").arg(rgm);
        for (auto t = feitos.cbegin(); t != feitos.cend(); ++t)
            if (*t != ano + QLatin1Char('|') + fevereiro.toString(Qt::ISODate))
                achados << onde + QStringLiteral(": o título do RGM %1 foi feito como \"%2\"").arg(t.key(), *t);

        // The generator run again on the 1st for the class: the same titles,
        // the same school year and February. (With the series and class
        // left blank it would take every student of the unit, and one of
        // another class, who had no title of the event, would get his own
        // in his school year's February.)
        eventos::PedidoDeGeracao p;
        p.unidade = unidade;
        p.ano = ano;
        p.serie = his.value(0).toString().trimmed();
        p.turma = his.value(1).toString().trimmed();
        p.tipo = QStringLiteral("E - Eventos");
        p.evento = evento.codigo + QStringLiteral(" - ") + evento.descricao;
        p.dia = QStringLiteral("01");
        p.mes = p.parcela = QStringLiteral("02");
        const eventos::ResultadoDaGeracao r = eventos::geraTitulos(p);
        if (!r.ok)
            return achados << onde + QStringLiteral(": a geração de novo falhou: ") + r.erro;
        const QMap<QString, QString> regravados = titulosDoEvento(unidade, evento.codigo);
        if (regravados.keys() != feitos.keys())
            achados << onde + QStringLiteral(": %1 títulos antes da geração, %2 depois").arg(feitos.size()).arg(regravados.size());
        for (auto t = regravados.cbegin(); t != regravados.cend(); ++t)
            if (t->left(12) != ano + QLatin1Char('|') + fevereiro.toString(QStringLiteral("yyyy-MM")))
                achados << onde + QStringLiteral(": gerado de novo, o título do RGM %1 ficou \"%2\"").arg(t.key(), *t);

        // The event slips of February: one page per marked student, each
        // with his title's own due date.
        const auto linhas = eventos::eventosDoMesParaBoletos(p, &erro);
        if (!linhas)
            return achados << onde + QStringLiteral(": os boletos não foram lidos: ") + erro;
        matricial::Trabalho trabalho(matricial::formato66x80());
        eventos::imprimeBoletosDeEventos(trabalho, *linhas, p, QDate(ano.toInt(), 9, 30));
        if (trabalho.paginas() != linhas->size())
            achados << onde + QStringLiteral(": %1 boletos para %2 alunos").arg(trabalho.paginas()).arg(linhas->size());
        for (qsizetype i = 0; i < linhas->size() && i < trabalho.paginas(); ++i) {
            const QString aluno = linhas->at(i).value(QStringLiteral("HISNUMMAT")).toString().trimmed();
            const QDate vence = QDate::fromString(regravados.value(aluno).section(QLatin1Char('|'), 1), Qt::ISODate);
            const QString esperado = QStringLiteral("Vencimento: ") + ui::dataBR(vence);
            const QString pagina = trabalho.linhasDaPagina(int(i) + 1).join(QLatin1Char('\n'));
            if (!vence.isValid() || pagina.count(esperado) != 2)
                achados << onde + QStringLiteral(": o boleto do RGM %1 não imprime \"%2\" nas duas vias").arg(aluno, esperado);
        }
    }
    return achados;
}

class EventoDeFevereiro : public ::testing::TestWithParam<quint64> {};

TEST_P(EventoDeFevereiro, NoAnoDeAgostoAJulhoOTituloEOBoletoGuardamOAnoEAData)
{
    // At the end of the second year's September. The look makes the event
    // and its titles itself: it lives a history of its own.
    const OlhaOsMomentos olhar([](const Momento& m) {
        return m.fimDoMes && m.h.anos.size() > 1 && m.ano == m.h.anos.at(1) && m.mes == 9 ? eventoDeFevereiro(m.h, m.ano)
                                                                                         : QStringList();
    });
    confereAHistoria(GetParam(), [](const Historia& h, const QString&) { return h.achadosNosMomentos; });
}

INSTANTIATE_TEST_SUITE_P(Sementes, EventoDeFevereiro, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
