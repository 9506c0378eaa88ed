#include "Semeadas.h"
#include "Impressos.h"

#include "app/ImpressosMatriciais.h"
#include "db/Conexao.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

// A unit that closes in the first or second year of the seeded history
// (HistoriaDoFechamento.h): it billed its whole year ahead, then every child
// of it moved out in one month, the clerk answering "Sim" to deleting what
// he leaves behind. At the history's end each month of each of them is
// billed once: the months before he left in the closed unit, the months from
// then on in the unit that received him (a title of those months paid in
// the closed unit stays there, named by the save, and the receiving unit
// bills that month no more); the closed unit keeps his "T" record with the
// day he left, the receiving unit's record under a new RGM names the old one,
// and every run of the closed unit after the moves writes nothing and names
// each child it skipped.
namespace {

using namespace escolas;

QStringList aUnidadeFechadaCobraCadaMesUmaVez(const Historia& h, const QString&)
{
    QStringList achados;
    const FechamentoDaUnidade& f = h.fechamento;
    if (f.unidade.isEmpty())
        return achados;  // this seed's school closed no unit
    const auto parcela = [](int p) { return QStringLiteral("P %1 - venc.").arg(p, 2, 10, QLatin1Char('0')); };
    for (const MudadoNoFechamento& m : f.mudados) {
        const QString quem = QStringLiteral("%1 (RGM %2 da unidade %3, que fechou em %4, para a %5 com o RGM %6)")
                                 .arg(m.nome, m.rgm, f.unidade, m.data.toString(QStringLiteral("dd/MM/yyyy")), m.destino, m.rgmNovo);
        // The unit billed the followed children's whole year before he left.
        if (m.seguido)
            for (int p = 1; p <= 12; ++p)
                if (!m.cobradasNoAnual.contains(p))
                    achados << quem + QStringLiteral(": a unidade que fechou não cobrou a parcela %1 antes da saída").arg(p);
        QString erro;
        const QMap<int, bool> fechada = mensalidadesCobradas(f.unidade, f.ano, m.rgm, &erro);
        const QMap<int, bool> recebeu = mensalidadesCobradas(m.destino, f.ano, m.rgmNovo, &erro);
        if (!erro.isEmpty())
            return {QStringLiteral("os títulos não foram lidos: ") + erro};
        const QString avisos = m.avisos.join(QLatin1Char('\n'));
        const Percurso* percurso = nullptr;
        for (const Percurso& c : h.criancas)
            if (m.seguido && c.nome == m.nome && c.rgms.contains(m.rgmNovo))
                percurso = &c;
        for (int p = 1; p <= 12; ++p) {
            const bool antes = p < f.mes;
            if (antes) {
                if (m.cobradasNoAnual.contains(p) && !fechada.contains(p))
                    achados << quem + QStringLiteral(": a parcela %1, de antes da saída, saiu da unidade fechada").arg(p);
                if (recebeu.contains(p))
                    achados << quem + QStringLiteral(": a parcela %1, de antes da chegada, foi cobrada na unidade que o recebeu").arg(p);
                continue;
            }
            if (m.cobradasNoAnual.contains(p) && !avisos.contains(parcela(p)))
                achados << quem + QStringLiteral(": a gravação da transferência não nomeou a parcela %1 deixada na unidade fechada").arg(p);
            if (fechada.contains(p) && !fechada.value(p))
                achados << quem + QStringLiteral(": a parcela %1 ficou em aberto na unidade fechada").arg(p);
            if (fechada.contains(p) && recebeu.contains(p))
                achados << quem + QStringLiteral(": a parcela %1 cobrada nas duas unidades").arg(p);
            // A followed child may move on from the unit that received him
            // (a second record of the year, then leaving the first): the
            // month is billed where the history says he studied it.
            bool depois = false;
            if (const std::optional<MesEstudado> estudou = percurso ? percurso->em(f.ano, p) : std::nullopt) {
                for (const auto& [u, rgm] : {std::pair{estudou->unidade, estudou->rgm}, std::pair{estudou->tambemUnidade, estudou->tambemRgm}})
                    if (!u.isEmpty() && u != f.unidade && !(u == m.destino && rgm == m.rgmNovo))
                        depois = depois || mensalidadesCobradas(u, f.ano, rgm, &erro).contains(p);
                if (!erro.isEmpty())
                    return {QStringLiteral("os títulos não foram lidos: ") + erro};
                if (depois && fechada.contains(p))
                    achados << quem + QStringLiteral(": a parcela %1 cobrada na unidade fechada e na que ele estudou depois").arg(p);
            }
            // Every run bills a normal enrolment; the others, only the runs
            // of every type.
            if (m.tipo == QLatin1String("N") && !fechada.contains(p) && !recebeu.contains(p) && !depois)
                achados << quem + QStringLiteral(": a parcela %1 não foi cobrada em unidade alguma").arg(p);
        }
        // His records: "T" with the day he left in the closed unit; under a
        // new RGM, the receiving unit's names the old one.
        QSqlQuery q(db::ibdb());
        q.prepare(QStringLiteral("SELECT HISTIPMAT, HISTRAN FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMMAT = ?"));
        q.addBindValue(f.unidade);
        q.addBindValue(f.ano);
        q.addBindValue(m.rgm);
        if (!q.exec() || !q.next())
            achados << quem + QStringLiteral(": a matrícula da unidade fechada sumiu %1").arg(q.lastError().text());
        else if (q.value(0).toString().trimmed() != QLatin1String("T") || q.value(1).toDate() != m.data)
            achados << quem + QStringLiteral(": a matrícula da unidade fechada guarda \"%1\" saída em %2")
                                  .arg(q.value(0).toString().trimmed(), q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")));
        if (!m.mesmoRgm) {
            q.prepare(QStringLiteral("SELECT HISRGMANT FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMMAT = ?"));
            q.addBindValue(m.destino);
            q.addBindValue(f.ano);
            q.addBindValue(m.rgmNovo);
            if (!q.exec() || !q.next() || q.value(0).toString().trimmed() != m.rgm)
                achados << quem + QStringLiteral(": a matrícula da unidade que o recebeu não nomeia o RGM anterior");
        }
    }
    return achados;
}

QStringList asExecucoesDaUnidadeFechadaNomeiamQuemSaiu(const Historia& h, const QString&)
{
    QStringList achados;
    const FechamentoDaUnidade& f = h.fechamento;
    // Every run of the closed unit after the moves wrote nothing and named
    // each child it left out (the history runs the component's generation
    // beneath its window, and keeps only part of what the window says). A
    // child whose record holds a series the school never registered in the
    // unit is outside the runs that read the class.
    QStringList series;
    for (const Serie& s : h.escola.forma.series.value(f.unidade.toInt() - 1))
        series << s.codigo;
    const QStringList edicoesQueLeemOCarne{QStringLiteral("BancoDoBrasil"), QStringLiteral("Itau"), QStringLiteral("Quelm"),
                                           QStringLiteral("Belmoro"), QStringLiteral("Brix")};
    const int fim = f.ultimaExecucao < 0 ? int(h.execucoes.size()) : f.ultimaExecucao;
    for (int i = qMax(0, f.primeiraExecucao); i < fim; ++i) {
        const Execucao& x = h.execucoes.at(i);
        if (x.unidade != f.unidade || x.gerador == QLatin1String("CobreBem"))
            continue;
        const QString onde = QStringLiteral("%1 da parcela %2 na unidade fechada").arg(x.gerador, x.parcela);
        if (x.depois != x.antes)
            achados << onde + QStringLiteral(": %1 títulos antes, %2 depois").arg(x.antes).arg(x.depois);
        for (const MudadoNoFechamento& m : f.mudados) {
            // The individual generation answers for the RGM the clerk typed.
            const bool individual = x.gerador == QLatin1String("Individual");
            if (individual && x.rodada.mensagem.contains(QStringLiteral("RGM: %1 - ").arg(m.rgm)))
                continue;
            // The runs of a school's students select no full scholarship
            // holder (his row held 100 % when he left), and the batch run of
            // normal enrolments no record of another type: his record here
            // says "T" now. The individual generation takes any RGM typed.
            const bool bolsaIntegral = QString(m.desconto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() >= 100;
            if (!individual && (bolsaIntegral || x.gerador == QLatin1String("LoteNormal")))
                continue;
            // The edition runs of the monthly fee select only the records
            // confirmed for billing ("Gerar Carnê" ticked), as they select
            // no full scholarship holder.
            if (m.semCarne && edicoesQueLeemOCarne.contains(x.gerador))
                continue;
            if (series.contains(m.serie) && !x.rodada.mensagem.contains(m.nome))
                achados << onde + QStringLiteral(": a mensagem não nomeia %1 (RGM %2): \"%3\"").arg(m.nome, m.rgm, x.rodada.mensagem);
        }
    }
    return achados;
}

// The closed unit's collection letter of the year for a child it moved out
// says he left its class on the day he left, and claims no enrolment.
QStringList aCartaDaUnidadeFechadaDizQueEleSaiu(const Historia& h, const QString&)
{
    QStringList achados;
    const FechamentoDaUnidade& f = h.fechamento;
    for (const MudadoNoFechamento& m : f.mudados) {
        const NaUnidade login(h.doAno(f.ano), f.unidade);
        matricial::CapturaDeImpressao captura;
        const auto falha = ImprimeComunicado(f.ano, m.rgm, QDate(f.ano.toInt(), 12, 31));
        const QString quem = QStringLiteral("comunicado de %1 (RGM %2) na unidade %3, que fechou, de %4").arg(m.nome, m.rgm, f.unidade, f.ano);
        if (falha || captura.trabalhos.size() != 1) {
            achados << quem + QStringLiteral(": não foi impresso %1").arg(falha ? falha->texto : QString());
            continue;
        }
        const QString texto = linhasDe(captura.ultimo()).join(QLatin1Char('\n'));
        if (texto.contains(QStringLiteral("devidamente matriculado")))
            achados << quem + QStringLiteral(": diz que ele está matriculado");
        if (!texto.contains(QStringLiteral("transferido(a) em ") + m.data.toString(QStringLiteral("dd/MM/yyyy"))))
            achados << quem + QStringLiteral(": não diz o dia em que ele saiu, %1").arg(m.data.toString(QStringLiteral("dd/MM/yyyy")));
    }
    return achados;
}

class UnidadeFechada : public ::testing::TestWithParam<quint64> {};

TEST_P(UnidadeFechada, CadaMesDeQuemSaiCobradoUmaVez)
{
    confereAHistoria(GetParam(), aUnidadeFechadaCobraCadaMesUmaVez);
}

// Seed 11 (unit 04 closed in 02/2028): its child moved out on 04/02 held a
// full scholarship, which no run of the unit's students selects; the
// individual generation told the clerk his parcel bills nothing.
TEST_P(UnidadeFechada, CadaExecucaoDaUnidadeFechadaNomeiaQuemSaiu)
{
    confereAHistoria(GetParam(), asExecucoesDaUnidadeFechadaNomeiamQuemSaiu);
}

TEST_P(UnidadeFechada, ACartaDaUnidadeFechadaDizQueEleSaiu)
{
    confereAHistoria(GetParam(), aCartaDaUnidadeFechadaDizQueEleSaiu);
}

INSTANTIATE_TEST_SUITE_P(Sementes, UnidadeFechada, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
