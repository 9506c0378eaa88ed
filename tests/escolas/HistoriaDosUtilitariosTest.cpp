#include "Semeadas.h"

#include "app/ImpressosMatriciais.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"

#include <QSet>
#include <gtest/gtest.h>

// The year-end utilities of the history run where they must refuse
// (HistoriaDosUtilitarios.h): after the year turn, with the next year's
// parameter rows filed (the late unit's with "Matrículas Efetuadas" left
// empty), 112 of the year just closed, 114 of the next year already run
// and 112 of a year without parameter rows. Each one refuses and leaves
// every row of every table as it was, but the gate's mark of the refused
// year's own parameter rows: no row of another school year changes.
namespace {

using namespace escolas;

QStringList utilitariosRecusadosNaoMudamNada(const Historia& h, const QString&)
{
    QStringList achados;
    if (h.utilitariosRecusados.isEmpty())
        achados << QStringLiteral("a história não rodou os utilitários de fim de ano onde devem recusar");
    for (const UtilitarioRecusado& x : h.utilitariosRecusados) {
        const QString onde = QStringLiteral("%1 de %2 na unidade %3 (%4)").arg(x.utilitario, x.ano, x.unidade, x.porque);
        if (!x.recusado)
            achados << onde + QStringLiteral(": não recusou") + (x.erro.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(x.erro));
        for (const QString& m : x.mudancas)
            achados << onde + QStringLiteral(": ") + m;
    }
    return achados;
}

// "114" run for the first year in October, after its moves: it runs (the
// year's gate is open); it removes no record the ledger keeps (a record
// that holds a title of the ledger, a "T" one with "Gerar Carnê" unticked
// among them, one ticked, a full scholarship's) and none the ledger did not
// know; it removes the newcomer's record saved "T" with "Gerar Carnê"
// unticked before any run billed him, which the ledger removes too; and,
// with todoOLivro, every other record the ledger removes.
QStringList confirmacaoSegueOLivro(const Historia& h, bool todoOLivro)
{
    QStringList achados;
    if (h.confirmacoes.isEmpty())
        achados << QStringLiteral("a história não rodou o 114 depois das transferências");
    for (const ConfirmacaoDoAno& x : h.confirmacoes) {
        const QString onde = QStringLiteral("114 de %1 na unidade %2").arg(x.ano, x.unidade);
        if (!x.executado)
            achados << onde + QStringLiteral(": não rodou (%1)").arg(x.erro);
        const QSet<QString> livro(x.doLivroDepois.cbegin(), x.doLivroDepois.cend());
        const QSet<QString> banco(x.doBancoDepois.cbegin(), x.doBancoDepois.cend());
        const QSet<QString> conhecidas(x.doLivroAntes.cbegin(), x.doLivroAntes.cend());
        for (const QString& m : x.doLivroAntes)
            if (livro.contains(m) && !banco.contains(m))
                achados << onde + QStringLiteral(": removeu a matrícula %1, que o livro mantém").arg(m);
            else if (todoOLivro && !livro.contains(m) && banco.contains(m))
                achados << onde + QStringLiteral(": manteve a matrícula %1, que o livro remove").arg(m);
        for (const QString& m : x.doBancoAntes)
            if (!conhecidas.contains(m) && !banco.contains(m))
                achados << onde + QStringLiteral(": removeu a matrícula %1, que o livro não conhece").arg(m);
        for (const QString& m : x.semTitulo) {
            if (!conhecidas.contains(m) || livro.contains(m))
                achados << onde + QStringLiteral(": o livro não remove a matrícula %1, sem título e sem \"Gerar Carnê\"").arg(m);
            if (banco.contains(m) && !todoOLivro)
                achados << onde + QStringLiteral(": manteve a matrícula %1, sem título e sem \"Gerar Carnê\"").arg(m);
        }
    }
    return achados;
}

QStringList cadaMatriculaConfirmadaSegueOLivro(const Historia& h, const QString&) { return confirmacaoSegueOLivro(h, true); }

QStringList confirmacaoRemoveSoOQueOLivroRemove(const Historia& h, const QString&) { return confirmacaoSegueOLivro(h, false); }

// At the history's end the transferred list of every unit and year names
// each "T" record the ledger holds with the day he left (the closed unit's
// children, the first year's moves after its 114, the children who left
// and came back under a new RGM): " RGM - series", the day he left and the
// "Gerar Carnê" box as the clerk saved it.
QStringList listaDeTransferidosNomeiaCadaUm(const Historia& h, const QString&)
{
    QStringList achados;
    for (const QString& ano : h.anos)
        for (const QString& unidade : h.escola.unidades) {
            QStringList series;
            for (const Serie& s : h.escola.forma.series.value(unidade.toInt() - 1))
                series << s.codigo;
            QList<MatriculaDoLivro> saidas;
            for (const MatriculaDoLivro& m : h.escola.livro.matriculasDoAno(unidade, ano))
                if (m.tipo == QLatin1String("T") && m.saida.isValid() && series.contains(m.serie))
                    saidas << m;
            if (saidas.isEmpty())
                continue;
            const NaUnidade login(h.doAno(ano), unidade);
            matricial::CapturaDeImpressao captura;
            const auto falha = ImprimeTransferidos(unidade, ano, QDateTime(QDate(ano.toInt(), 12, 31), QTime(18, 0)));
            const QString onde = QStringLiteral("relação de transferidos da unidade %1 de %2").arg(unidade, ano);
            if (falha || captura.trabalhos.size() != 1) {
                achados << onde + QStringLiteral(": não foi impressa %1").arg(falha ? falha->texto : QString());
                continue;
            }
            // The page's lines as the printer lays them, column by column.
            QStringList linhas;
            const matricial::Trabalho& t = captura.ultimo();
            for (int p = 1; p <= t.paginas(); ++p)
                for (int l = 1; l <= 66; ++l)
                    linhas << t.linha(p, l);
            for (const MatriculaDoLivro& m : saidas) {
                const QString inicio = QStringLiteral(" %1 - %2").arg(m.rgm, m.serie);
                const QString data = m.saida.toString(QStringLiteral("dd/MM/yyyy"));
                const QString carne = m.carne ? QStringLiteral("S") : QStringLiteral("N");
                bool achou = false;
                for (const QString& l : linhas)
                    achou = achou || (l.startsWith(inicio) && l.mid(13, 10) == data && l.mid(64, 1) == carne);
                if (!achou)
                    achados << onde + QStringLiteral(": não nomeia o RGM %1 (%2) saído em %3, \"Gerar Carnê\" %4")
                                          .arg(m.rgm, m.serie, data, carne);
            }
        }
    return achados;
}

class HistoriasDosUtilitarios : public ::testing::TestWithParam<quint64> {};

TEST_P(HistoriasDosUtilitarios, UtilitarioRecusadoNaoMudaOutroAno)
{
    confereAHistoria(GetParam(), utilitariosRecusadosNaoMudamNada);
}

TEST_P(HistoriasDosUtilitarios, MatriculasConfirmadasDepoisDasTransferenciasSeguemOLivro)
{
    confereAHistoria(GetParam(), cadaMatriculaConfirmadaSegueOLivro);
}

TEST_P(HistoriasDosUtilitarios, MatriculasConfirmadasDepoisDasTransferenciasRemovemSoOQueOLivroRemove)
{
    confereAHistoria(GetParam(), confirmacaoRemoveSoOQueOLivroRemove);
}

TEST_P(HistoriasDosUtilitarios, ListaDeTransferidosNomeiaCadaUmComADataDaSaida)
{
    confereAHistoria(GetParam(), listaDeTransferidosNomeiaCadaUm);
}

INSTANTIATE_TEST_SUITE_P(Sementes, HistoriasDosUtilitarios, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
