#include "app/Sessao.h"
#include "db/Consulta.h"
#include "events/BoletosDeEventos.h"
#include "events/Catalogo.h"
#include "events/EventosPorTurma.h"
#include "events/GeracaoDeEventos.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "printing/CarneDeEventos.h"
#include "printing/CarneQuelm.h"
#include "support/MudancaDeUnidade.h"
#include "support/NaEscolaDasJanelas.h"

#include <QSqlRecord>
#include <gtest/gtest.h>
#include <ostream>

// The events of a child who changes units, and the booklets of a year he
// was billed with another discount, on the school the windows make
// (EscolaDasJanelas.h): F1 of 1S A leaves unit 01 for unit 02 on 15/03;
// each unit has an event of February and one of April. February is unit
// 01's to bill him, April unit 02's.
using escola_das_janelas::fichaDeF1;
using escola_das_janelas::geraParcelaEmLote;
using escola_das_janelas::salvaF1NaUnidade01;
using escola_das_janelas::transfereF1;

namespace {

const QString k01 = QStringLiteral("01"), k02 = QStringLiteral("02");

class EventosDeQuemMuda : public NaEscolaDasJanelas {
protected:
    int ano() const { return escola->ano.toInt(); }
    QString f1() const { return escola->rgm.value(QStringLiteral("F1")); }

    // An event of the unit over the whole month, 85,50.
    eventos::Evento evento(const QString& unidade, int mes)
    {
        eventos::Evento e;
        e.unidade = unidade;
        e.descricao = QStringLiteral("PASSEIO %1").arg(mes);
        e.valor = db::Dinheiro::deCentavos(8550);
        e.dataInicial = QDate(ano(), mes, 1);
        e.dataFinal = e.dataInicial.addMonths(1).addDays(-1);
        QString erro;
        EXPECT_TRUE(eventos::gravaEvento(e, eventos::Numeracao::DaUnidade, &erro)) << erro.toStdString();
        return e;
    }
    void mudaEm15DeMarco() { ASSERT_EQ(transfereF1(*escola, QDate(ano(), 3, 15), true), f1()); }
    // The titles of the event of the unit, year and RGM: parcel -> due date.
    QMap<QString, QDate> eventosDe(const eventos::Evento& e, const QString& rgm)
    {
        const db::Resultado r = db::executa(QStringLiteral("SELECT CARNUMPAR, CARDATVEN FROM XOVDCAR WHERE CARNUMUNI = ? AND "
                                                           "CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = 'E' AND CARCODEVE = ?"),
                                            {e.unidade, escola->ano, rgm, e.codigo.toInt()});
        EXPECT_TRUE(r.ok) << r.mensagem().toStdString();
        QMap<QString, QDate> m;
        for (const QSqlRecord& l : r.linhas)
            m.insert(l.value(0).toString().trimmed(), l.value(1).toDate());
        return m;
    }
    // The discount of F1's title in unit 01 (of the event, for "E").
    QString percentualDoTitulo(const QString& tipo, const QString& parcela, const QString& evento = {})
    {
        const db::Resultado r = db::executa(QStringLiteral("SELECT CARPERDES FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? "
                                                           "AND CARNUMMAT = ? AND CARTIPPAG = ? AND CARNUMPAR = ? "
                                                           "AND COALESCE(CARCODEVE, 0) = ?"),
                                            {k01, escola->ano, f1(), tipo, parcela, evento.toInt()});
        return !r.ok ? r.mensagem() : r.linhas.isEmpty() ? QStringLiteral("sem título") : QString::number(r.valor().toDouble(), 'f', 2);
    }
};

QStringList nomeados(const QList<billing::AlunoSemTitulo>& alunos)
{
    QStringList n;
    for (const billing::AlunoSemTitulo& a : alunos)
        n << a.rgm + QLatin1Char('/') + a.parcela;
    return n;
}

struct CasoDoMes {
    const char* unidade;
    int mes;
    bool cobra;  // the unit bills him for the month
};

std::ostream& operator<<(std::ostream& os, const CasoDoMes& c)
{
    return os << "unidade " << c.unidade << ", mês " << c.mes;
}

const CasoDoMes kMeses[] = {
    {"01", 2, true},   // before he left
    {"01", 4, false},  // after he left
    {"02", 2, false},  // before he came
    {"02", 4, true},   // after he came
};

class MesDoEvento : public EventosDeQuemMuda, public ::testing::WithParamInterface<CasoDoMes> {};

// The event generator: his title of the month in the unit that bills it,
// and the other unit names him.
TEST_P(MesDoEvento, OGeradorCobraOMesNaUnidadeEmQueEleEstudava)
{
    const CasoDoMes c = GetParam();
    const QString unidade = QString::fromLatin1(c.unidade);
    const eventos::Evento e = evento(unidade, c.mes);
    mudaEm15DeMarco();
    sessao().UnidadeAtual = unidade;
    eventos::PedidoDeGeracao p;
    p.unidade = unidade;
    p.ano = escola->ano;
    p.rgm = f1();
    p.tipo = QStringLiteral("E - Eventos");
    p.evento = e.codigo + QStringLiteral(" - PASSEIO");
    p.dia = QStringLiteral("05");
    p.mes = ui::doisDigitos(c.mes);
    p.parcela = ui::doisDigitos(c.mes);
    const eventos::ResultadoDaGeracao r = eventos::geraTitulos(p);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    if (c.cobra) {
        EXPECT_EQ(r.inseridos, 1);
        EXPECT_TRUE(r.foraDaMatricula.isEmpty());
        EXPECT_EQ(eventosDe(e, f1()).value(p.parcela), QDate(ano(), c.mes, 10));
    } else {
        EXPECT_EQ(r.inseridos, 0);
        EXPECT_EQ(nomeados(r.foraDaMatricula), QStringList{f1() + QLatin1Char('/') + p.parcela});
        EXPECT_TRUE(eventosDe(e, f1()).isEmpty());
    }
}

// The class of "Eventos por Turma" holds him for the event of a month the
// unit bills him for, and its save gives him the title.
TEST_P(MesDoEvento, ATurmaDoEventoTemQuemEstudavaNaUnidadeNoMes)
{
    const CasoDoMes c = GetParam();
    const QString unidade = QString::fromLatin1(c.unidade);
    const eventos::Evento e = evento(unidade, c.mes);
    mudaEm15DeMarco();
    sessao().UnidadeAtual = unidade;
    const auto turma = eventos::carregaTurma(unidade, escola->ano, QStringLiteral("1S"), QStringLiteral("A"), e, true);
    ASSERT_TRUE(turma);
    QList<eventos::LinhaDaTurma> dele;
    for (const eventos::LinhaDaTurma& l : *turma)
        if (l.rgm == f1())
            dele << l;
    ASSERT_EQ(dele.size(), c.cobra ? 1 : 0);
    if (!c.cobra)
        return;
    const eventos::Resultado r = eventos::gravaTurma(dele, e);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(eventosDe(e, f1()).value(ui::doisDigitos(c.mes)), QDate(ano(), c.mes, 1));
}

// The events booklet: his title of the month in the unit that bills it;
// the other unit names him and writes none.
TEST_P(MesDoEvento, OCarneDeEventosCobraOMesNaUnidadeEmQueEleEstudava)
{
    const CasoDoMes c = GetParam();
    const QString unidade = QString::fromLatin1(c.unidade);
    const eventos::Evento e = evento(unidade, c.mes);
    mudaEm15DeMarco();
    sessao().UnidadeAtual = unidade;
    const carnes::PedidoDoCarneDeEventos p{unidade, escola->ano, {}, {}, f1(), e.codigo + QStringLiteral(" - PASSEIO"),
                                           QStringLiteral("05"), ui::doisDigitos(c.mes), ui::doisDigitos(c.mes),
                                           QStringLiteral("700")};
    const auto alunos = carnes::alunosDoCarneDeEventos(p);
    ASSERT_TRUE(alunos);
    const carnes::ResultadoDoCarneDeEventos r = carnes::geraCarneDeEventos(p, *alunos);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(r.novos, c.cobra ? 1 : 0);
    EXPECT_EQ(nomeados(r.foraDaMatricula),
              c.cobra ? QStringList() : QStringList{f1() + QLatin1Char('/') + ui::doisDigitos(c.mes)});
    EXPECT_EQ(eventosDe(e, f1()).keys(), c.cobra ? QStringList{ui::doisDigitos(c.mes)} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(DuasUnidades, MesDoEvento, ::testing::ValuesIn(kMeses));

// The booklet with events of February in unit 01, which billed his
// February fee before he left: his slip is printed.
TEST_F(EventosDeQuemMuda, OCarneComEventosImprimeOMesDeAntesDaSaida)
{
    ASSERT_EQ(geraParcelaEmLote(*escola, k01, 2, QLatin1Char('G')), QString());
    mudaEm15DeMarco();
    sessao().UnidadeAtual = k01;
    eventos::PedidoDeGeracao p;
    p.unidade = k01;
    p.ano = escola->ano;
    p.rgm = f1();
    p.tipo = QStringLiteral("P - Parcela");
    p.evento = QStringLiteral("00");
    p.dia = QStringLiteral("10");
    p.mes = QStringLiteral("02");
    p.parcela = QStringLiteral("02");
    ASSERT_EQ(eventos::recusaDosCarnes(p), QString());
    QString erro;
    const auto alunos = eventos::alunosParaCarnes(p, &erro);
    ASSERT_TRUE(alunos) << erro.toStdString();
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    ASSERT_TRUE(eventos::imprimeCarnesComEventos(t, *alunos, p, QDate(ano(), 1, 20), &erro)) << erro.toStdString();
    ASSERT_EQ(t.paginas(), 1);
    EXPECT_TRUE(t.linhasDaPagina(1).join(QLatin1Char('\n')).contains(QStringLiteral("Rgm: ") + f1()))
        << t.linhasDaPagina(1).join(QLatin1Char('\n')).toStdString();
}

// A booklet run over a year he was billed at 33,33 %, after his next year
// was saved at 100 %: its titles take the discount of the year.
class BoletoDoAnoPassado : public EventosDeQuemMuda {
protected:
    void SetUp() override
    {
        EventosDeQuemMuda::SetUp();
        sessao().UnidadeAtual = k01;
        masterdata::FichaDoAluno f = fichaDeF1(*escola, QStringLiteral("D"));
        f.percDesconto = QStringLiteral("33,33");
        ASSERT_TRUE(salvaF1NaUnidade01(*escola, escola->ano, f));
        ASSERT_EQ(geraParcelaEmLote(*escola, k01, 1, QLatin1Char('G')), QString());
        f.percDesconto = QStringLiteral("100");
        ASSERT_TRUE(salvaF1NaUnidade01(*escola, QString::number(ano() + 1), f));
    }
};

TEST_F(BoletoDoAnoPassado, OCarneDeEventosLevaODescontoDoAno)
{
    const eventos::Evento e = evento(k01, 5);
    const carnes::PedidoDoCarneDeEventos p{k01, escola->ano, {}, {}, f1(), e.codigo + QStringLiteral(" - PASSEIO"),
                                           QStringLiteral("05"), QStringLiteral("05"), QStringLiteral("05"),
                                           QStringLiteral("700")};
    const carnes::ResultadoDoCarneDeEventos r = carnes::geraCarneDeEventos(p, *carnes::alunosDoCarneDeEventos(p));
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(percentualDoTitulo(QStringLiteral("E"), QStringLiteral("05"), e.codigo), QStringLiteral("33.33"));
}

TEST_F(BoletoDoAnoPassado, OGeradorDeEventosLevaODescontoDoAno)
{
    const eventos::Evento e = evento(k01, 5);
    eventos::PedidoDeGeracao p;
    p.unidade = k01;
    p.ano = escola->ano;
    p.rgm = f1();
    p.tipo = QStringLiteral("E - Eventos");
    p.evento = e.codigo + QStringLiteral(" - PASSEIO");
    p.dia = QStringLiteral("05");
    p.mes = QStringLiteral("05");
    p.parcela = QStringLiteral("05");
    const eventos::ResultadoDaGeracao r = eventos::geraTitulos(p);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    ASSERT_EQ(r.inseridos, 1);
    EXPECT_EQ(percentualDoTitulo(QStringLiteral("E"), QStringLiteral("05"), e.codigo), QStringLiteral("33.33"));
}

TEST_F(BoletoDoAnoPassado, OCarneQuelmLevaODescontoDoAno)
{
    carnes::PedidoDoCarneQuelm p;
    p.unidade = k01;
    p.ano = escola->ano;
    p.rgm = f1();
    p.dia = QStringLiteral("10");
    p.mes = QStringLiteral("03");
    p.tipo = QStringLiteral("P");
    p.parcela = QStringLiteral("03");
    p.nossoInicial = QStringLiteral("900");
    const auto alunos = carnes::alunosDoCarneQuelm(p);
    ASSERT_TRUE(alunos);
    ASSERT_EQ(alunos->size(), 1);
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    const carnes::ResultadoDoCarneQuelm r = carnes::geraCarneQuelm(carnes::LeiauteQuelm::Hsbc, p, *alunos, t, QDate(ano(), 2, 20));
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(percentualDoTitulo(QStringLiteral("P"), QStringLiteral("03")), QStringLiteral("33.33"));
}

}  // namespace
