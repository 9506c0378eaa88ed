/*
 * Builds a whole school in the database from one number. The seed is turned into a shape (units,
 * classes, families, the runs to make), and the shape is played through the program's own saves
 * and runs: registers first, then students, generated titles, counter payments, a refinancing, a
 * bank return and the monthly papers. Beside the database it fills an expected ledger from the
 * typed data, so the two can be compared. Work done in a unit's name borrows the global session
 * and gives it back on leaving scope. Order matters throughout: each stage reads what earlier ones
 * saved, and each extra draw changes what a seed means.
 */
#include "support/EscolaSemeada.h"

#include "app/Sessao.h"
#include "app/Unidade.h"
#include "db/Dinheiro.h"
#include "bank/BaixaPorRetorno.h"
#include "billing/CarnesPorFamilia.h"
#include "billing/GeracaoDasEdicoes.h"
#include "billing/GeracaoDeCarnes.h"
#include "billing/GeracaoDeRemessa.h"
#include "billing/NotasFiscais.h"
#include "billing/TitulosIndividuais.h"
#include "events/Refinanciamento.h"
#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/Pesquisas.h"
#include "masterdata/Planos.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "platform/report/Documento.h"
#include "platform/report/Relatorio.h"
#include "printing/CarneIndividual.h"
#include "settlement/Baixa.h"
#include "support/EscolaDasJanelas.h"
#include "support/HistoriaDoBalcao.h"
#include "support/LivroDaHistoria.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace escolas {

using escola_das_janelas::textoCheio;

namespace {

// A generator of numbers that gives the same series for a seed on every
// machine (SplitMix64; the standard distributions may differ between
// libraries, so none is used).
class Sorteio {
public:
    explicit Sorteio(quint64 semente) : estado_(semente * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    // The state moves by a fixed step and the mixing is done on a copy, so the mixed result never
    // feeds back into the state. Unsigned arithmetic wraps at 64 bits by definition, which is what
    // keeps the series equal on every machine.
    quint64 proximo()
    {
        quint64 z = (estado_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to n - 1.
    int ate(int n) { return n <= 1 ? 0 : int(proximo() % quint64(n)); }
    // de to ate, both included.
    int entre(int de, int ate_) { return de + ate(ate_ - de + 1); }
    // A draw from 0 to 99 is compared with the percentage, so chance(15) is true for 0 to 14,
    // chance(0) never holds and chance(100) always does.
    bool chance(int porCento) { return ate(100) < porCento; }
    // The list must not be empty: the index would be 0 with nothing there. A list of one element
    // uses up no draw, because ate(1) returns 0 without calling proximo(), so growing such a list
    // to two elements shifts all later values of the series.
    template <typename T>
    const T& um(const QList<T>& lista) { return lista.at(ate(int(lista.size()))); }

private:
    // The whole memory of the generator. Two objects made from the same seed give the same series,
    // whatever was drawn from others in between.
    quint64 estado_;
};

// The order and number of entries in these word lists are part of what a seed means, since words
// are picked by index: adding or moving one changes the school of existing seeds. The entries
// carry accents, hyphens and apostrophes so that these reach the saved texts.
const QStringList kPrenomes{"ANA", "BRUNO", "CAIO", "DANIELA", "ÉRICO", "FERNANDA", "GUSTAVO", "HELENA", "ÍGOR",
                            "JÚLIA", "LUCAS", "MARIA-JOSÉ", "NICOLAS", "OLÍVIA", "PAULO", "RENATA", "SAMUEL",
                            "TATIANA", "VINÍCIUS", "YASMIN", "ANA-LUÍSA", "JOÃO", "ÂNGELO", "CONCEIÇÃO"};
const QStringList kSobrenomes{"D'ÁVILA", "SANT'ANNA", "D'ALMEIDA", "GONÇALVES", "ASSUNÇÃO", "MÜLLER", "BRAGANÇA",
                              "O'NEILL", "FALCÃO-LIMA", "CONCEIÇÃO", "ROCHA", "AZEVEDO", "D'ÂNGELO", "TEIXEIRA",
                              "SOUZA-PINTO", "ABREU"};
const QStringList kPalavras{"COLÉGIO", "D'ÁVILA", "SANT'ANNA", "UNIDADE", "JARDIM", "SÃO", "JOSÉ", "ÁGUA-BRANCA",
                            "EDUCAÇÃO", "INFANTIL", "FUNDAMENTAL", "D'OESTE", "CONCEIÇÃO", "ASSUNÇÃO", "MÉDIO", "LAPA"};

// Words repeated up to the width; a full-width text never ends in a blank.
QString texto(Sorteio& s, const QString& inicio, const QStringList& palavras, int largura)
{
    // The result has exactly the width asked for: words are added until the text is long enough,
    // then it is cut. A start longer than the width is cut too.
    QString t = inicio;
    while (t.size() < largura)
        t += QLatin1Char(' ') + s.um(palavras);
    // The cut may fall on a blank, a hyphen or an apostrophe. That last character is then
    // replaced, not removed, so the length stays. At width 18, "FUNDAÇÃO SÃO JOSÉ " ends in a
    // blank and becomes "FUNDAÇÃO SÃO JOSÉÃ".
    t.truncate(largura);
    while (t.endsWith(QLatin1Char(' ')) || t.endsWith(QLatin1Char('-')) || t.endsWith(QLatin1Char('\'')))
        t[t.size() - 1] = QChar(u'Ã');
    return t;
}

// A text's width: the full width half the time, else shorter.
int largura(Sorteio& s, int maxima, int minima) { return s.chance(50) ? maxima : s.entre(minima, maxima); }

// Writes cents as a clerk types money, with dots for thousands and a comma before two decimals:
// 123456789 gives "1.234.567,89" and 1 gives "0,01". It expects zero or more, as a minus sign
// would be counted among the digits.
QString reais(qint64 centavos)
{
    QString inteiro = QString::number(centavos / 100);
    // Dots go in from the right, so an insertion doesn't move the places still to come: "1234567"
    // takes one at 4, then one at 1. The test i > 0 keeps a dot from leading a number of exactly
    // three or six digits.
    for (int i = int(inteiro.size()) - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return inteiro + QLatin1Char(',') + QStringLiteral("%1").arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

// A fee from 0,01 to 99.999,99, the ends often.
qint64 sorteiaMensalidade(Sorteio& s)
{
    // Two of the six outcomes are the extremes, 0,01 and 99.999,99, and two (the default) are
    // ordinary fees from 100,00 to 3.000,00. The extremes take one draw and the others two, so the
    // branch also decides where the series stands afterwards.
    switch (s.ate(6)) {
    case 0: return 1;
    case 1: return 9999999;
    case 2: return s.entre(1, 9999);
    case 3: return s.entre(100000, 9999999);
    default: return s.entre(10000, 300000);
    }
}

// A percentage as the "% Desconto" box takes it (13 characters): 0 to 4
// decimals (the most the program keeps), above 0 and below 100.
QString sorteiaDesconto(Sorteio& s)
{
    // Half of the draws end here with a fixed text: the highest and lowest percentages with four
    // decimals, and two whole numbers. The other half go on to a random number with a fraction.
    switch (s.ate(8)) {
    case 0: return QStringLiteral("99,9999");
    case 1: return QStringLiteral("0,0001");
    case 2: return QStringLiteral("10");
    case 3: return QStringLiteral("15");
    default: break;
    }
    const int inteiro = s.entre(0, 99);
    // At least one decimal is drawn, so the comma put in below is always followed by a digit.
    const int decimais = s.entre(1, db::casasDoPercentual);  // the "% Desconto" box takes no more
    QString d;
    for (int i = 0; i < decimais; ++i)
        d += QChar(u'0' + s.ate(10));
    // With a whole part of 0, decimals that are all zeros would mean no discount, so the last
    // digit becomes 5: "0,000" turns into "0,005".
    if (inteiro == 0 && d.count(QLatin1Char('0')) == d.size())
        d[d.size() - 1] = QLatin1Char('5');
    return QString::number(inteiro) + QLatin1Char(',') + d;
}

// sorteia() takes the first one to three of these for each unit, so the list needs at least three.
// The order counts as well: the last series a unit has is treated as its highest, and cria()
// builds the class name from the first character of the code.
const QStringList kCodigosDasSeries{"1S", "2S", "3S"};

}  // namespace

int Forma::alunos() const
{
    int n = 0;
    for (const Familia& f : familias)
        n += int(f.filhos.size());
    return n;
}

// Index 0 gives "01", index 9 gives "10". cria() uses this as the code of each unit it registers
// without reading the code back, so it holds only while units are registered in order.
QString Forma::codigoDaUnidade(int indice) { return QStringLiteral("%1").arg(indice + 1, 2, 10, QLatin1Char('0')); }

// The text is for a person reading a failed run: it tells the drawn data and, at the end, just the
// steps that are switched on.
QString Forma::descreve() const
{
    // Lines are gathered in a list and joined at the end. The first line names the seed, which is
    // enough to draw this shape again unless it was cut down by menores().
    QStringList l;
    l << QStringLiteral("semente %1: edição %2, anos %3 e %4, dia das gerações %5, %6 unidade(s), %7 família(s), %8 aluno(s)")
             .arg(semente)
             .arg(edicao)
             .arg(ano - 1)
             .arg(ano)
             .arg(diaDasGeracoes)
             .arg(unidades.size())
             .arg(familias.size())
             .arg(alunos());
    for (int u = 0; u < unidades.size(); ++u) {
        QStringList s;
        for (const Serie& serie : series.value(u))
            s << serie.codigo + QLatin1Char(' ') + serie.mensalidade;
        l << QStringLiteral("  unidade %1 \"%2\" (%3): %4")
                 .arg(codigoDaUnidade(u), unidades.at(u))
                 .arg(unidades.at(u).size())
                 .arg(s.join(QStringLiteral(", ")));
    }
    for (int f = 0; f < familias.size(); ++f) {
        const Familia& familia = familias.at(f);
        l << QStringLiteral("  família %1%2").arg(f + 1).arg(
                 familia.terceiro.isEmpty() ? QString() : QStringLiteral(", terceiro de %1").arg(familia.terceiro.size()));
        // The four texts go in with a single arg() call and the rest one at a time, each taking
        // the lowest marker left. Optional parts become empty strings, so a child without
        // discount, due day or fee of its own leaves no gap in the line.
        for (const Filho& c : familia.filhos)
            l << QStringLiteral("    %1 %2 %3 tipo %4%5%6%7%8 nome de %9: %10")
                     .arg(codigoDaUnidade(c.unidade), c.serie, c.turma, c.tipo)
                     .arg(c.desconto.isEmpty() ? QString() : QStringLiteral(" desconto ") + c.desconto)
                     .arg(c.dia ? QStringLiteral(" dia %1").arg(c.dia) : QString())
                     .arg(c.mensalidade.isEmpty() ? QString() : QStringLiteral(" mensalidade ") + c.mensalidade)
                     .arg((c.anoAnterior ? QStringLiteral(" (também no ano anterior)") : QString())
                          + (c.semCarne ? QStringLiteral(" sem carnê") : QString())
                          + (c.gemeo ? QStringLiteral(" gêmeo do anterior") : QString()))
                     .arg(c.nome.size())
                     .arg(c.nome);
    }
    QStringList p;
    for (auto i = parcelas.cbegin(); i != parcelas.cend(); ++i)
        p << QStringLiteral("%1 %2").arg(i.key()).arg(i.value(), 2, 10, QLatin1Char('0'));
    l << QStringLiteral("  parcelas: ") + p.join(QStringLiteral(", "));
    // A step switched off adds nothing here, and an empty list is told below as a school with
    // registers only.
    QStringList feitos;
    if (geraTitulos)
        feitos << QStringLiteral("a parcela do lote e a da remessa em cada unidade");
    if (baixas)
        feitos << QStringLiteral("baixas no balcão (uma com cheque)");
    if (refinancia)
        feitos << QStringLiteral("um débito refinanciado");
    if (retorno)
        feitos << QStringLiteral("retorno Itaú de uma remessa");
    if (notas)
        feitos << QStringLiteral("notas fiscais do mês %1 emitidas no dia %2%3 e o arquivo RPS em cada unidade")
                      .arg(mesDasNotas, 2, 10, QLatin1Char('0'))
                      .arg(diaDaEmissao)
                      .arg(unidadeDoRgm < 0 ? QString()
                                            : QStringLiteral(" (na unidade %1 primeiro um RGM)").arg(codigoDaUnidade(unidadeDoRgm)));
    if (carnes)
        feitos << QStringLiteral("carnê individual das parcelas \"%1\" a \"%2\" de um aluno de cada unidade (o de índice %3 "
                                 "módulo os alunos da unidade)")
                      .arg(parcelaInicial, parcelaFinal)
                      .arg(alunoDoCarne);
    // Each item shows the typed quantity, the price looked up by product index and the discount.
    // The products themselves are not listed, so a price that no item uses does not appear.
    if (caixa) {
        QStringList itens;
        for (const ItemDoCaixa& i : itensDoCaixa)
            itens << QStringLiteral("%1 x %2 - %3%").arg(i.quantidade, precosDosProdutos.value(i.produto), i.desconto);
        feitos << QStringLiteral("venda no caixa em %1 de um aluno de cada unidade (índice %2): %3")
                      .arg(dataDaVenda.toString(QStringLiteral("dd/MM/yyyy")))
                      .arg(alunoDoCaixa)
                      .arg(itens.join(QStringLiteral(", ")));
    }
    if (eventosDoMes)
        feitos << QStringLiteral("evento de fevereiro de %1 em cada unidade e a geração de eventos da parcela 02 no dia %2")
                      .arg(valorDoEvento)
                      .arg(diaDosEventos);
    if (boletos)
        feitos << QStringLiteral("boletos de eventos e de mensalidade de fevereiro (dia %1) e carnê matricial (dia %2)")
                      .arg(diaDosEventos)
                      .arg(diaDoCarneMatricial);
    // Zero means that the school's counter of RGMs is left alone, which is why it's told only when
    // positive.
    if (ultimoRgm > 0)
        l << QStringLiteral("  último RGM da escola antes dos alunos: %1").arg(ultimoRgm);
    if (!multaDoBalcao.isEmpty())
        l << QStringLiteral("  no caixa: multa de %1 %, juros diários de janeiro a dezembro %2")
                 .arg(multaDoBalcao, jurosDoBalcao.join(QStringLiteral(" ")));
    l << QStringLiteral("  execuções: ") + (feitos.isEmpty() ? QStringLiteral("só os cadastros") : feitos.join(QStringLiteral("; ")));
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Everything about a school follows from the seed, without clock or machine. The main series draws
// units, parcels and families in this order, and a draw added in the middle changes what comes
// after it for each seed. Later additions therefore use generators seeded with the seed XOR a
// constant of their own.
Forma sorteia(quint64 semente)
{
    Sorteio s(semente);
    Forma f;
    f.semente = semente;
    // Every unit count and every edition within the first fifteen seeds.
    const int unidades = 1 + int(semente % 4);
    // Units repeat every 4 seeds and editions every 15, and as 4 and 15 share no factor, 60
    // consecutive seeds pair each unit count with each edition. Seed 17 gives 2 units and edition
    // 2.
    f.edicao = int(semente % 15);
    // 2028 is a leap year and 2027 is not, so both lengths of February turn up among the seeds.
    f.ano = s.chance(50) ? 2028 : 2027;
    // Half of these days, 29, 30, 31 and 28, lie at the end of a month, where a day may not exist
    // in the parcel's month.
    f.diaDasGeracoes = s.um(QList<int>{1, 5, 10, 15, 28, 29, 30, 31});
    for (int u = 0; u < unidades; ++u) {
        f.unidades << texto(s, QStringLiteral("COLÉGIO %1 - UNIDADE").arg(s.um(kSobrenomes)), kPalavras, largura(s, 60, 20));
        QList<Serie> series;
        const int quantas = s.entre(1, 3);
        for (int i = 0; i < quantas; ++i) {
            // The fee is kept both as the text to type and in cents. The two must agree, because
            // the registers receive the text and the ledger computes with the cents.
            const qint64 c = sorteiaMensalidade(s);
            series << Serie{kCodigosDasSeries.at(i), reais(c), c};
        }
        f.series << series;
    }
    {
        // Each generator takes a parcel out of the list, so no two of them share one and their
        // titles can't collide. 5 and 6 are missing on purpose: cria() charges an event in parcel
        // 05 and gives parcel 06 a plan of its own. Ten names use up the ten numbers exactly, so
        // another generator needs another free parcel.
        QList<int> livres{1, 2, 3, 4, 7, 8, 9, 10, 11, 12};
        for (const char* nome : {"LoteGeral", "GeracaoERemessa", "BancoDoBrasil", "Itau", "Brix", "Quelm", "Belmoro",
                                 "LoteNormal", "Individual", "PorFamilia"})
            f.parcelas.insert(QLatin1String(nome), livres.takeAt(s.ate(int(livres.size()))));
    }
    const int familias = s.entre(1, 6);
    int aluno = 0;
    for (int i = 0; i < familias; ++i) {
        Familia familia;
        // A quarter of the families have 3 to 6 children and the rest 1 or 2, which gives at most
        // 36 students in a school.
        const int filhos = s.chance(25) ? s.entre(3, 6) : s.entre(1, 2);
        const QString sobrenome = s.um(kSobrenomes);
        for (int k = 0; k < filhos; ++k, ++aluno) {
            Filho c;
            // The unit is drawn for each child, so brothers may study in different units, and a
            // unit may end up with no students at all. Code that works by unit has to cope with
            // that.
            c.unidade = s.ate(unidades);
            const QList<Serie>& series = f.series.at(c.unidade);
            c.serie = series.at(s.ate(int(series.size()))).codigo;
            c.turma = s.chance(70) ? QStringLiteral("A") : QStringLiteral("B");
            // Repeated letters weigh the draw: 3 in 10 for N, 2 in 10 for D, 1 in 10 for each of
            // the others.
            c.tipo = s.um(QStringList{"N", "N", "N", "D", "D", "B", "F", "S", "T", "A"});
            // D always carries a discount, B has 100 in at least half of the cases, and F and S
            // have one half of the time. The other types keep the text empty. The chance for F and
            // S is drawn only for them, as the test stops at the type.
            if (c.tipo == QLatin1String("D"))
                c.desconto = sorteiaDesconto(s);
            else if (c.tipo == QLatin1String("B"))
                c.desconto = s.chance(50) ? QStringLiteral("100") : sorteiaDesconto(s);
            else if ((c.tipo == QLatin1String("F") || c.tipo == QLatin1String("S")) && s.chance(50))
                c.desconto = sorteiaDesconto(s);
            // Four in ten have no due day of their own (0), three in ten a day from 29 to 31,
            // which short months lack, and three in ten a day from 1 to 28.
            const int dia = s.ate(10);
            c.dia = dia < 4 ? 0 : dia < 7 ? s.entre(29, 31) : s.entre(1, 28);
            // A fee typed for this student alone. Left empty, the class fee applies, as
            // mensalidadeDe() decides.
            if (s.chance(15))
                c.mensalidade = reais(sorteiaMensalidade(s));
            // A name that starts with a word of its own, so each student is
            // found by it.
            const QString inicio = kPrenomes.at(aluno % kPrenomes.size()) + QLatin1Char(' ')
                                   + kPrenomes.at((aluno / kPrenomes.size() + 7 * i) % kPrenomes.size());
            // The two opening words are picked by index: the first repeats after 24 students, and
            // by then the second differs. Student 0 in family 0 takes words 0 and 0; student 24,
            // in family 4, takes 0 and (1 + 28) % 24 = 5. The family's surname is added twice to
            // the words, so brothers share it more often. The shortest width, 18, still holds the
            // first word whole.
            c.nome = texto(s, inicio, kSobrenomes + QStringList{sobrenome, sobrenome}, largura(s, 50, 18));
            c.anoAnterior = s.chance(15);
            familia.filhos << c;
        }
        if (s.chance(40))
            familia.terceiro = texto(s, QStringLiteral("FUNDAÇÃO"), kPalavras + kSobrenomes, largura(s, 200, 30));
        f.familias << familia;
    }
    // The invoices and the booklet draw from a series of their own, so the
    // rest of the shape stays what it was for every seed.
    Sorteio t(semente ^ 0x4E0F15CA11EULL);
    // The month of the batch run's or the remittance's parcel, the
    // refinancing's months, May's events, any other; February more often
    // in a leap year.
    if (f.ano % 4 == 0 && t.chance(40))
        f.mesDasNotas = 2;
    else
        f.mesDasNotas = t.um(QList<int>{f.parcelas.value(QStringLiteral("LoteGeral")),
                                        f.parcelas.value(QStringLiteral("GeracaoERemessa")),
                                        f.parcelas.value(QStringLiteral("LoteGeral")),
                                        f.parcelas.value(QStringLiteral("GeracaoERemessa")), 1, 2, 3, 5, t.entre(1, 12)});
    // A day the month may not have. fazNotas() lowers it to the month's last day before using it.
    f.diaDaEmissao = t.um(QList<int>{1, 10, 28, 29, 30, 31});
    // -1 means that no unit starts with a single RGM. The unit drawn may also have no students,
    // and then no unit does so either.
    f.unidadeDoRgm = t.chance(50) ? t.ate(unidades) : -1;
    // The parcel boxes as a clerk types them: with or without the leading
    // zero, across 9 and 10, one parcel, a range ending below its start.
    const QList<std::pair<const char*, const char*>> faixas{
        {"3", "12"}, {"1", "12"}, {"01", "12"}, {"9", "10"}, {"09", "10"}, {"1", "9"}, {"2", "11"},
        {"10", "12"}, {"12", "3"}, {"4", "4"}, {" 7", "11 "}};
    // Seven in ten ranges come from the list, with its reversed and blank-padded ones. The rest
    // run from a parcel to the same or a later one, and each end is written with or without its
    // leading zero on its own draw, so "3" to "09" can occur.
    if (t.chance(70)) {
        const auto& [de, ate] = faixas.at(t.ate(int(faixas.size())));
        f.parcelaInicial = QLatin1String(de);
        f.parcelaFinal = QLatin1String(ate);
    } else {
        const int de = t.entre(1, 12), ate = t.entre(de, 12);
        f.parcelaInicial = t.chance(50) ? QString::number(de) : ui::doisDigitos(de);
        f.parcelaFinal = t.chance(50) ? QString::number(ate) : ui::doisDigitos(ate);
    }
    // Not an index yet: the users take it modulo the number of students in each unit, so one
    // number serves units of different sizes. 17 picks index 2 in a unit of 5 and index 1 in a
    // unit of 2.
    f.alunoDoCarne = t.ate(1000);
    // The cash desk, February's events and slips draw from a series of
    // their own too. Prices and quantities whose product falls below the
    // cent or on its half, discounts with decimals.
    Sorteio c(semente ^ 0xCA1AFE5E7ULL);
    const QStringList precos{"0,005", "0,015", "59.999,994", "0,0149", "33,333", "1.234,5678", "0,01", "99,995"};
    f.precosDosProdutos.clear();
    // The first product costs 0,005 in each school. With the first item below, 3 of it without
    // discount, the sale contains 3 x 0,005 = 0,015, exactly half a cent over 0,01.
    for (int i = 0, n = c.entre(2, 4); i < n; ++i)
        f.precosDosProdutos << (i == 0 ? QStringLiteral("0,005") : c.um(precos));
    const QStringList quantidades{"1", "2", "3", "7", "10", "999"};
    const QStringList descontos{"0", "0", "10", "12,5", "33,3333", "0,5", "99,99"};
    // The braces guarantee that the draws happen from left to right: product, quantity, discount.
    // With ordinary call arguments the order would be up to the compiler, and a seed could give
    // different items.
    for (int i = 0, n = c.entre(1, 5); i < n; ++i)
        f.itensDoCaixa << ItemDoCaixa{i == 0 ? 0 : c.ate(int(f.precosDosProdutos.size())),
                                      i == 0 ? QStringLiteral("3") : c.um(quantidades), i == 0 ? QStringLiteral("0") : c.um(descontos)};
    // The day before 1 March is the 29th in 2028 and the 28th in 2027, with no leap year rule
    // written here.
    const QDate ultimoDeFevereiro = QDate(f.ano, 3, 1).addDays(-1);
    // Up to 27 days are added to the first of a month, so the sale never leaves the month drawn.
    f.dataDaVenda = c.chance(70) ? ultimoDeFevereiro : QDate(f.ano, c.entre(1, 12), 1).addDays(c.entre(0, 27));
    f.alunoDoCaixa = c.ate(1000);
    f.valorDoEvento = c.um(QStringList{"85,50", "0,01", "99.999,99", "1.234,56", "12,345", "0,005", "1.234,5649"});
    // Six of the nine entries are days that February lacks or has only in a leap year, so the due
    // date often has to be fitted to the month.
    f.diaDosEventos = c.um(QList<int>{29, 30, 31, 29, 30, 31, 1, 15, 28});
    f.diaDoCarneMatricial = c.um(QList<int>{29, 30, 31, 1, 28});
    // Twins, from a series of their own: in some schools the first two
    // children of a family study in one class of the unit's highest series
    // (the family's first there) under one roll-call number, and only their
    // RGMs tell which of them a family title carries. The school's counter
    // stands where they take the RGMs 00099 and 00100: read without the RGM
    // among the sort keys, the server gave twins of these schools in either
    // order.
    Sorteio g(semente ^ 0x6E3E0517ULL);
    // Only families that already have two children can get twins. No child is added, so the number
    // of students stays as drawn.
    QList<int> comDois;
    for (int i = 0; i < f.familias.size(); ++i)
        if (f.familias.at(i).filhos.size() >= 2)
            comDois << i;
    // Without such a family the chance is not drawn, and the shape stays as it is.
    if (!comDois.isEmpty() && g.chance(30)) {
        const int qual = comDois.at(g.ate(int(comDois.size())));
        QList<Filho>& filhos = f.familias[qual].filhos;
        Filho& primeiro = filhos[0];
        Filho& gemeo = filhos[1];
        // The second child moves to the first one's unit before the series is looked up there,
        // since series differ from unit to unit. What else was drawn for the two, such as the due
        // day, a fee of their own or the year before, stays.
        gemeo.unidade = primeiro.unidade;
        primeiro.serie = gemeo.serie = f.series.at(primeiro.unidade).last().codigo;
        primeiro.turma = gemeo.turma = QStringLiteral("A");
        // Both get type N, and the discount is cleared with it, because the type drawn earlier may
        // have brought one.
        for (Filho* c : {&primeiro, &gemeo}) {
            c->tipo = QStringLiteral("N");
            c->desconto.clear();
        }
        gemeo.gemeo = true;
        // Counts the students saved before the twins, each of whom takes an RGM. With 2 of them
        // the counter starts at 96: they get 97 and 98, the twins 99 and 100. At most 30 come
        // before, so the value stays well above 0, which cria() takes as nothing to set.
        int antes = 0;
        for (int i = 0; i < qual; ++i)
            antes += int(f.familias.at(i).filhos.size());
        f.ultimoRgm = 98 - antes;
    }
    return f;
}

// Gives shapes one step simpler than this one, from the biggest cut to the smallest: a unit, half
// of the families, one family, one child, one run. Each is a separate copy and keeps the seed,
// although sorteia() no longer gives that shape for it. A shape with nothing left to drop gives an
// empty list.
QList<Forma> menores(const Forma& forma)
{
    QList<Forma> lista;
    // One unit fewer: the last one, its children dropped (an empty family
    // goes too).
    if (forma.unidades.size() > 1) {
        // Only the last unit can go, because codes follow from positions: dropping an earlier one
        // would renumber the rest and move their children. If the unit chosen for the single RGM
        // was the dropped one, no unit matches it any more and that step falls away.
        Forma m = forma;
        const int ultima = int(m.unidades.size()) - 1;
        m.unidades.removeLast();
        m.series.removeLast();
        QList<Familia> familias;
        for (Familia f : std::as_const(m.familias)) {
            f.filhos.removeIf([ultima](const Filho& c) { return c.unidade == ultima; });
            if (!f.filhos.isEmpty())
                familias << f;
        }
        m.familias = familias;
        // A school whose students were all in the dropped unit would be left without any, so that
        // candidate isn't offered.
        if (!m.familias.isEmpty())
            lista << m;
    }
    // Five families give the first two and then the last three. With only two, each half would be
    // the same as dropping one family, which the next loop offers anyway.
    if (forma.familias.size() > 2) {
        Forma m = forma;
        m.familias = m.familias.mid(0, m.familias.size() / 2);
        lista << m;
        m = forma;
        m.familias = m.familias.mid(m.familias.size() / 2);
        lista << m;
    }
    // The second condition keeps the last family, so no candidate is without students.
    for (int i = 0; i < forma.familias.size() && forma.familias.size() > 1; ++i) {
        Forma m = forma;
        m.familias.removeAt(i);
        lista << m;
    }
    for (int i = 0; i < forma.familias.size(); ++i)
        for (int k = 0; k < forma.familias.at(i).filhos.size() && forma.familias.at(i).filhos.size() > 1; ++k) {
            // A family keeps at least one child. If the first twin goes, the other comes to the
            // front, and cria() gives him a roll-call number of his own.
            Forma m = forma;
            m.familias[i].filhos.removeAt(k);
            lista << m;
        }
    // Pointers to the switches of the shape let one loop turn off a step at a time. Steps that
    // were already off are passed over, as their candidate would equal the original.
    for (bool Forma::*passo : {&Forma::boletos, &Forma::eventosDoMes, &Forma::caixa, &Forma::carnes, &Forma::notas, &Forma::retorno, &Forma::refinancia, &Forma::baixas,
                               &Forma::geraTitulos})
        if (forma.*passo) {
            Forma m = forma;
            m.*passo = false;
            // Counter payments, the refinancing and the return come after the title runs in
            // cria(), which leaves before them when no titles are generated. Their switches go off
            // too, so the description tells what is really run.
            if (passo == &Forma::geraTitulos)
                m.retorno = m.baixas = m.refinancia = false;
            lista << m;
        }
    return lista;
}

// The variable set here is the one sementes() looks at first, so the command runs just this seed.
// The quotes keep the shell from expanding an asterisk in the test's name.
QString comandoQueReproduz(quint64 semente, const QString& teste)
{
    return QStringLiteral("MORVALINE_SEMENTE=%1 build/tests/escolas/escolas_tests --gtest_filter='%2'").arg(semente).arg(teste);
}

// Picks the seeds to run: a single one from the environment wins, then a list of numbers and
// ranges, then the default given by the caller.
QList<quint64> sementes(const QList<quint64>& padrao)
{
    const QString uma = qEnvironmentVariable("MORVALINE_SEMENTE");
    // Text that isn't a number is read as 0, which is a valid seed of its own and not an error.
    if (!uma.isEmpty())
        return {uma.toULongLong()};
    const QString varias = qEnvironmentVariable("MORVALINE_SEMENTES");
    if (varias.isEmpty())
        return padrao;
    QList<quint64> lista;
    for (const QString& parte : varias.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // A part with one hyphen is a range with both ends included: "3,10-12" gives 3, 10, 11 and
        // 12. A range whose end is below its start gives nothing.
        const QStringList ate = parte.split(QLatin1Char('-'));
        if (ate.size() == 2)
            for (quint64 n = ate.at(0).toULongLong(); n <= ate.at(1).toULongLong(); ++n)
                lista << n;
        else
            lista << parte.toULongLong();
    }
    // Each seed once: a test's name carries its seed.
    QList<quint64> unicas;
    // The first appearance keeps its place, so "3,1-4" gives 3, 1, 2, 4.
    for (const quint64 s : std::as_const(lista))
        if (!unicas.contains(s))
            unicas << s;
    return unicas;
}

// The pointer leads into the school's own list, so it holds only while no student is added or
// removed. An RGM that isn't there gives null, which cria() uses to skip the second agreement when
// nobody was refinanced.
const Aluno* Escola::aluno(const QString& rgm) const
{
    for (const Aluno& a : alunos)
        if (a.rgm == rgm)
            return &a;
    return nullptr;
}

// Students keep the order in which they were saved, so the same index picks the same student for a
// given seed.
QList<Aluno> Escola::daUnidade(const QString& unidade) const
{
    QList<Aluno> lista;
    for (const Aluno& a : alunos)
        if (a.unidade == unidade)
            lista << a;
    return lista;
}

// Callers that pick a student with an index modulo the unit's size go through this list, since a
// unit without students would make them divide by zero.
QStringList Escola::unidadesComAlunos() const
{
    QStringList lista;
    for (const QString& u : unidades)
        if (!daUnidade(u).isEmpty())
            lista << u;
    return lista;
}

// A fee typed for the student comes before the class fee. The class is looked up by unit and
// series, as in "01|1S", because the same series costs differently in each unit. An unknown class
// gives 0.
qint64 Escola::mensalidadeDe(const Aluno& a) const
{
    return a.mensalidadeDigitada > 0 ? a.mensalidadeDigitada : mensalidade.value(a.unidade + QLatin1Char('|') + a.serie);
}

// Reads one student's titles and lays out the booklet in memory, collecting its texts and leaves.
// The unit for the titles, the tax number and the school's name come from the session, so the
// caller must already be logged into the same unit, with its record loaded.
std::optional<CarneImpresso> imprimeCarneDoAluno(const QString& ano, const QString& unidade, const Aluno& a,
                                                const QString& parcelaInicial, const QString& parcelaFinal)
{
    CarneImpresso c;
    c.unidade = unidade;
    c.rgm = a.rgm;
    c.parcelaInicial = parcelaInicial;
    c.parcelaFinal = parcelaFinal;
    carnes::FiltroDoCarne filtro;
    filtro.unidade = sessao().UnidadeAtual;
    filtro.ano = ano;
    filtro.rgm = a.rgm;
    filtro.tipo = QStringLiteral("P");
    filtro.parcelaInicial = parcelaInicial;
    filtro.parcelaFinal = parcelaFinal;
    const auto titulos = carnes::titulosDoCarne(filtro);
    const auto eventos = carnes::eventosDoCatalogo(unidade);
    // Failing to read is told apart from having nothing to print: the first gives no booklet at
    // all, the second, further down, one with no pages.
    if (!titulos || !eventos)
        return std::nullopt;
    if (!titulos->isEmpty()) {
        carnes::DadosDoCarne dados;
        dados.escola = contextoDaSessao().escolaDoCaption.left(15);
        dados.cnpj = sessao().UniCnpj;
        dados.anoDoAluno = ano;
        dados.rgm = a.rgm;
        dados.nome = a.nome;
        dados.turma = a.turma;
        dados.eventos = *eventos;
        const relatorio::Documento doc = carnes::relatorioDoCarne(*titulos, dados, filtro.tipo)->monta();
        c.paginas = int(doc.paginas.size());
        for (const relatorio::PaginaDoDocumento& pagina : doc.paginas) {
            c.textos << pagina.textos();
            const auto documentos = pagina.doElemento(QStringLiteral("documento"));
            const auto vencimentos = pagina.doElemento(QStringLiteral("vencimento"));
            const auto valores = pagina.doElemento(QStringLiteral("valor"));
            // The three fields of a leaf are paired by position on the page, up to the longest
            // list. With three documents and two values, the third leaf has an empty value, so a
            // field missing from the page shows up and doesn't make the leaf disappear.
            for (qsizetype i = 0; i < std::max({documentos.size(), vencimentos.size(), valores.size()}); ++i)
                c.folhas << FolhaImpressa{documentos.value(i).texto, vencimentos.value(i).texto, valores.value(i).texto};
        }
    }
    return c;
}

// The session is copied before the body changes it, and the destructor puts the copy back. Objects
// of this kind must therefore end in the reverse order of their creation, which block scope
// ensures.
NaUnidade::NaUnidade(const Escola& e, const QString& unidade, bool comORegistro) : antes_(std::make_unique<Sessao>(sessao()))
{
    sessao().UsuarioLogado = QStringLiteral("SECRETARIA");
    sessao().UnidadeAtual = unidade;
    sessao().AnoLetivo = e.ano;
    // The edition is set after the unit's record is read, so it is the shape's edition that
    // counts, whatever the reading leaves there.
    if (comORegistro)
        carregaRegistroDaUnidade(unidade, nullptr);
    sessao().TipoEscola = e.forma.edicao;
}

NaUnidade::~NaUnidade() { sessao() = *antes_; }

// ---- The generators

namespace {

using namespace billing;

// Keeps the messages shown while it lives and passes them on to the
// service it found (the test's recorder).
class Escuta final : public ui::Mensagens {
public:
    // Remembers the service in place before taking it over. Two of these may nest, as long as the
    // inner one goes first; otherwise a destroyed object would be left installed.
    Escuta() : anterior_(&ui::mensagens()) { ui::instalaMensagens(this); }
    ~Escuta() override { ui::instalaMensagens(anterior_); }
    // A copy would reinstall the earlier service when it died, while the original was still meant
    // to listen.
    Escuta(const Escuta&) = delete;
    Escuta& operator=(const Escuta&) = delete;
    // The answer comes from the earlier service, so listening changes nothing in how a run
    // proceeds after a question.
    ui::Resposta mostra(const QString& titulo, const QString& texto, ui::Icone icone, ui::Botoes botoes) override
    {
        textos_ << prefixo_ + texto;
        return anterior_->mostra(titulo, texto, icone, botoes);
    }
    // Each message from now on is read beside this (the student typed).
    void sobre(const QString& prefixo) { prefixo_ = prefixo; }
    // What was shown, then the closing message given.
    Rodada rodada(const QString& falha, const QString& conclusao, int novos) const
    {
        // Works on a copy, so asking for the result leaves the recorded messages as they are. The
        // runs in this code pass no closing text, because their closing message is itself shown
        // through the service and already recorded.
        QStringList todos = textos_;
        if (!conclusao.isEmpty())
            todos << conclusao;
        return {falha, todos.join(QLatin1Char('\n')), novos};
    }

private:
    ui::Mensagens* anterior_;
    QStringList textos_;
    QString prefixo_;
};

// One run of an edition's own generator. Login and listener live until the return, so the messages
// are gathered while the listener is still installed. The unnamed last parameter, the folder, is
// there so that all generators share one signature.
template <Edicao E>
Rodada daEdicao(const Escola& e, const QString& unidade, int parcela, int dia, const QString&)
{
    const NaUnidade login(e, unidade);
    const Escuta escuta;
    PedidoDaEdicao p;
    p.edicao = E;
    p.unidade = unidade;
    p.ano = e.ano;
    p.tipo = QStringLiteral("P");
    p.parcela = ui::doisDigitos(parcela);
    // The parcel's number is also its month, so parcel 7 falls due in July.
    p.mes = parcela;
    p.dia = dia;
    // The window's closing message or failure, as it shows them.
    const ResultadoDaEdicao r = GeracaoDasEdicoes(p).gera();
    // This has to come before the result is gathered: what it shows, on success or failure, is
    // what the listener records.
    GeracaoDasEdicoes::mostra(r);
    if (r.situacao != ResultadoDaEdicao::Situacao::Concluida)
        return escuta.rodada(QStringLiteral("falhou: ") + r.erro, {}, 0);
    return escuta.rodada({}, {}, r.novos);
}

// Parcel 3 of unit 01 with the name "lote" gives "lote-01-03.rem" in the folder. cria() calls this
// again with the same values to find the file a run wrote, so a name changed in one place must
// change in the other.
QString arquivo(const QString& pasta, const char* nome, const QString& unidade, int parcela)
{
    return pasta + QStringLiteral("/%1-%2-%3.rem").arg(QLatin1String(nome), unidade, ui::doisDigitos(parcela));
}

// The batch run for one enrolment type, fixed when compiled, so that both kinds fit the plain
// function pointer of the table.
template <char Tipo>
Rodada emLote(const Escola& e, const QString& unidade, int parcela, int dia, const QString& pasta)
{
    const NaUnidade login(e, unidade);
    const Escuta escuta;
    PedidoDeCarnes p;
    p.unidade = unidade;
    p.ano = p.anoPrincipal = e.ano;
    p.tipo = QStringLiteral("P");
    p.tipoDeMatricula = QString(QLatin1Char(Tipo));
    p.dia = dia;
    p.mes = parcela;
    p.parcela = ui::doisDigitos(parcela);
    p.chaveConta = e.chaveDaConta;
    // The two types write under different names, so one run never overwrites the other's file in
    // the same folder.
    p.arquivoDeRemessa = arquivo(pasta, Tipo == 'G' ? "lote" : "lote-normal", unidade, parcela);
    // A fixed day at the start of the school year takes the place of today, so the result doesn't
    // depend on the day the tests run.
    p.hoje = QDate(e.ano.toInt(), 1, 2);
    p.usuario = QStringLiteral("ADM");
    // What the window shows after the run.
    const ResultadoDeCarnes r = geraCarnes(p, [](const QString&) {});
    billing::mostraOResultado(r);
    if (!r.certo)
        return escuta.rodada(QStringLiteral("falhou: ") + r.erro, {}, 0);
    return escuta.rodada({}, {}, r.titulos);
}

}  // namespace

// Unlike the generators of the table, this takes the month apart from the parcel and a full path
// for the file, so a caller can bill a parcel in another month.
Rodada geracaoComRemessa(const Escola& e, const QString& unidade, int parcela, int mes, int dia, const QString& caminho)
{
    const NaUnidade login(e, unidade);
    const Escuta escuta;
    PedidoDeGeracao p;
    p.unidade = unidade;
    p.ano = e.ano;
    p.tipoEscola = e.forma.edicao;
    p.dia = dia;
    p.mes = mes;
    p.parcela = ui::doisDigitos(parcela);
    p.tipo = QStringLiteral("P");
    p.caminho = caminho;
    bool ok = false;
    // The header is the one belonging to the account the school registered. If none has that key,
    // the request keeps an empty header.
    for (const HeaderDeRemessa& h : leHeadersDeRemessa(&ok))
        if (h.CHAVE_CTC == e.chaveDaConta)
            p.header = h;
    p.conta = leContaDeRemessa(e.chaveDaConta, &ok);
    // The school's Itaú (portfolio 109) and Santander accounts take 8-digit
    // nosso números: the Bradesco edition (9), whose numbers have 11, runs
    // the generic numbering with them.
    if (p.tipoEscola == 9 && (!p.conta || p.conta->CTC_BANCO != QLatin1String("237")))
        p.tipoEscola = 0;
    p.dataDeGravacao = QDate(e.ano.toInt(), 1, 2);
    // The address is padded with blanks to 40 characters, the fixed width used for it here.
    p.constantes = ConstantesDeRemessa{QStringLiteral("00000000000004540691"),
                                       QStringLiteral("RUA DA ESCOLA, 100").leftJustified(40, QLatin1Char(' ')),
                                       QStringLiteral("13010"), QStringLiteral("12345")};
    // The run shows its own closing message or failure.
    const ResultadoDaGeracao r = GeracaoDeRemessa(p).executa();
    if (r.situacao != ResultadoDaGeracao::Situacao::Concluida)
        return escuta.rodada(QStringLiteral("falhou: ") + r.erro, {}, 0);
    return escuta.rodada({}, {}, r.titulos);
}

namespace {

// Fits the generation with remittance to the table's signature: the parcel serves as the month
// too, and the file gets the name under which cria() looks for it.
Rodada comRemessa(const Escola& e, const QString& unidade, int parcela, int dia, const QString& pasta)
{
    return geracaoComRemessa(e, unidade, parcela, parcela, dia, arquivo(pasta, "remessa", unidade, parcela));
}

// The clerk types each student enrolled in the unit this year into the
// individual generation.
Rodada umAUm(const Escola& e, const QString& unidade, int parcela, int dia, const QString&)
{
    // Goes through the unit's students in the order they were saved and stops at the first that
    // fails. The count of titles written until then is returned along with the failure, while the
    // batch runs report 0.
    const NaUnidade login(e, unidade);
    Escuta escuta;
    int gravados = 0;
    for (const Aluno& a : e.daUnidade(unidade)) {
        // The clerk reads each message beside the RGM typed.
        escuta.sobre(QStringLiteral("RGM: %1 - parcela %2: ").arg(a.rgm, ui::doisDigitos(parcela)));
        const auto alunos = alunosParaGeracao(unidade, e.ano, a.rgm, true);
        if (!alunos)
            return escuta.rodada(QStringLiteral("o RGM ") + a.rgm + QStringLiteral(" não foi lido"), {}, gravados);
        // The RGM has to lead to exactly one student; none or several both count as not found.
        if (alunos->size() != 1)
            return escuta.rodada(QStringLiteral("o RGM ") + a.rgm + QStringLiteral(" não foi encontrado na unidade ") + unidade,
                                 {}, gravados);
        // Day and month are passed as plain numbers and the parcel with two digits: for parcel 3,
        // "3" and "03". The date is again fixed in the school year.
        const Geracao g = geraTituloDaParcela(alunos->first(),
                                              {unidade, e.ano, QStringLiteral("P"), QString::number(dia),
                                               QString::number(parcela), ui::doisDigitos(parcela)},
                                              QDate(e.ano.toInt(), 1, 5));
        if (g == Geracao::Falhou)
            return escuta.rodada(QStringLiteral("o RGM ") + a.rgm + QStringLiteral(" não foi gerado"), {}, gravados);
        // Only a title really written counts. An outcome that is neither written nor failed goes
        // on to the next student, and its message, if one was shown, is in the result.
        gravados += g == Geracao::Gravado ? 1 : 0;
    }
    return escuta.rodada({}, {}, gravados);
}

// The run that bills by family. As in the batch run, the result must be shown before it's
// gathered, since its closing message reaches the listener that way.
Rodada porFamilia(const Escola& e, const QString& unidade, int parcela, int dia, const QString& pasta)
{
    const NaUnidade login(e, unidade);
    const Escuta escuta;
    PedidoPorFamilia p;
    p.unidade = unidade;
    p.ano = p.anoPrincipal = e.ano;
    p.dia = dia;
    p.mes = parcela;
    p.parcela = ui::doisDigitos(parcela);
    p.chaveConta = e.chaveDaConta;
    p.arquivoDeRemessa = arquivo(pasta, "familia", unidade, parcela);
    p.hoje = QDate(e.ano.toInt(), 1, 2);
    // What the window shows after the run.
    const ResultadoPorFamilia r = geraCarnesPorFamilia(p, {}, {});
    billing::mostraOResultado(r);
    if (!r.certo)
        return escuta.rodada(QStringLiteral("falhou: ") + r.erro, {}, 0);
    return escuta.rodada({}, {}, r.titulos);
}

}  // namespace

// The names are the keys sorteia() gives parcels to, so a new entry needs a parcel there as well.
// The list is built once and never changes, which keeps the pointers given by gerador() valid for
// the rest of the program.
const QList<Gerador>& geradores()
{
    static const QList<Gerador> lista{
        {"LoteGeral", false, emLote<'G'>},
        {"GeracaoERemessa", false, comRemessa},
        {"BancoDoBrasil", false, daEdicao<Edicao::BancoDoBrasil>},
        {"Itau", false, daEdicao<Edicao::Itau>},
        {"Brix", false, daEdicao<Edicao::Brix>},
        {"Quelm", false, daEdicao<Edicao::Quelm>},
        {"Belmoro", false, daEdicao<Edicao::Belmoro>},
        {"LoteNormal", false, emLote<'N'>},
        {"Individual", false, umAUm},
        {"PorFamilia", true, porFamilia},
    };
    return lista;
}

// Counts the titles of type P of one parcel in a unit and year. A query that fails gives -1, so it
// isn't mistaken for a parcel with no titles.
int contaTitulos(const QString& unidade, const QString& ano, const QString& parcela)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMPAR = ? "
                             "AND CARTIPPAG = 'P'"));
    q.addBindValue(unidade);
    q.addBindValue(ano);
    q.addBindValue(parcela);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

// An unknown name gives null. cria() uses the result without a check, but only with two names that
// are in the table.
const Gerador* gerador(const QString& nome)
{
    for (const Gerador& g : geradores())
        if (nome == QLatin1String(g.nome))
            return &g;
    return nullptr;
}

// Plays the bank: takes the detail lines of a remittance and answers the chosen ones as paid, in a
// return file of fixed columns. With a ledger, each payment is also checked against it and written
// there. Without one, the value goes back as the remittance states it, with no discount taken off.
QByteArray retornoDaRemessa(const QByteArray& remessa, const QDate& pagamento, const QList<int>& pagos, Livro* livro,
                            const QString& unidade, const QString& ano)
{
    // Builds the first and last lines, padded with blanks to 400 characters. Columns here count
    // from 0, as in the rest of this function.
    auto linhaDoBanco = [](const QString& inicio) {
        QString l = inicio.leftJustified(400, QLatin1Char(' '));
        l.replace(76, 3, QStringLiteral("341"));
        return l.toLatin1() + "\r\n";
    };
    QByteArray saida = linhaDoBanco(QStringLiteral("02RETORNO01COBRANCA"));
    // Starts at -1 so that the first detail line is number 0. Only detail lines count, so the list
    // of paid ones refers to titles and not to lines of the file.
    int detalhe = -1;
    // The opening line stands for 1, so the first payment carries 000002.
    int sequencia = 1;
    for (const QByteArray& linha : remessa.split('\n')) {
        // The length is tested first, which keeps the column reads below inside the line; it also
        // drops the empty piece after the last line break.
        if (linha.size() < 400 || linha.at(0) != '1')
            continue;
        ++detalhe;
        // The count has already moved on, so an unpaid title keeps its number and doesn't shift
        // those after it.
        if (!pagos.contains(detalhe))
            continue;
        const QString nosso = QString::fromLatin1(linha.mid(62, 8));
        QString valor = QString::fromLatin1(linha.mid(126, 13));
        // The payer pays what the ledger says the title bills: the title the
        // slip's document number names (RGM, parcel, the year's last
        // digits). Of a fee halfway between two cents the slip's cent is
        // either; a title the ledger does not hold is paid as the slip says
        // and told, and so is a slip that bills (its value less the
        // discount it gives until its due date) another amount or due date
        // than its title. A slip named again by a later return was paid the
        // first time.
        if (livro) {
            // The first five characters are the RGM and the next two the parcel: a document
            // starting with "0009907" leads to parcel 07 of student 00099. Unit and year aren't
            // taken from the line, so the caller must pass those of the remittance.
            const QString documento = QString::fromLatin1(linha.mid(110, 10));
            const QString chave = chaveDoTitulo(unidade, ano, documento.left(5), QStringLiteral("P"), documento.mid(5, 2));
            const TituloDoLivro* t = livro->titulo(chave);
            // Both fields are whole cents with leading zeros: a value of 10000 less a discount of
            // 1000 gives 9000.
            const qint64 doArquivo = valor.toLongLong() - QString::fromLatin1(linha.mid(179, 13)).toLongLong();
            // A year of two digits is read as 19xx, so a century is added: "100728" becomes 10
            // July 1928 and then 2028.
            const QDate venceNoArquivo = QDate::fromString(QString::fromLatin1(linha.mid(120, 6)), QStringLiteral("ddMMyy")).addYears(100);
            qint64 centavos = doArquivo;
            const QString quando = pagamento.toString(QStringLiteral("dd/MM/yyyy"));
            if (!t) {
                livro->achados << QStringLiteral("retorno de %1: o documento %2 não é de um título do livro").arg(quando, documento);
            } else {
                // For a tie, the ledger's cent and the one above are both accepted. With 1234 in
                // the ledger and 1235 in the file, a tie is paid as 1235; without a tie, 1234 is
                // paid and the difference goes to the findings.
                if (!(t->empate && (doArquivo == t->centavos || doArquivo == t->centavos + 1)))
                    centavos = t->centavos;
                // A different due date is a finding even when the amount agrees. Either way the
                // payment still follows, so one wrong slip doesn't hide those after it.
                if (centavos != doArquivo || venceNoArquivo != t->vencimento)
                    livro->achados << QStringLiteral("retorno de %1: a remessa cobra o título %2 (%3) por %4 (valor menos desconto) com vencimento %5; o livro, por %6 com vencimento %7")
                                          .arg(quando, chave, t->causa)
                                          .arg(doArquivo)
                                          .arg(venceNoArquivo.toString(QStringLiteral("dd/MM/yyyy")))
                                          .arg(centavos)
                                          .arg(t->vencimento.toString(QStringLiteral("dd/MM/yyyy")));
                livro->pagaPeloBanco(chave, pagamento, centavos, QStringLiteral("retorno Itaú"));
            }
            // Written back with exactly 13 digits, so 9000 becomes "0000000009000".
            valor = QStringLiteral("%1").arg(centavos, 13, 10, QLatin1Char('0'));
        }
        // The line starts as 400 blanks and each field replaces as many characters as it has. A
        // text shorter or longer than its field would move all the columns after it.
        QString l(400, QLatin1Char(' '));
        l.replace(0, 1, QStringLiteral("1"));
        l.replace(17, 12, QString::fromLatin1(linha.mid(17, 12)));  // the account the slip was sent under
        l.replace(85, 8, nosso);
        l.replace(108, 2, QStringLiteral("06"));
        l.replace(110, 6, pagamento.toString(QStringLiteral("ddMMyy")));
        l.replace(175, 13, QString(13, QLatin1Char('0')));
        // The amount paid, after the ledger's correction if there was one, and not necessarily the
        // amount of the slip.
        l.replace(253, 13, valor);
        l.replace(266, 13, QString(13, QLatin1Char('0')));
        // Advances only for lines really written, so the numbers have no holes where titles were
        // left unpaid.
        l.replace(394, 6, QStringLiteral("%1").arg(++sequencia, 6, 10, QLatin1Char('0')));
        saida += l.toLatin1() + "\r\n";
    }
    return saida + linhaDoBanco(QStringLiteral("9201341"));
}

// ---- The school

namespace {

// The monthly fees a run of the school's own (the batch run, the
// generation with remittance) bills in the unit, as the ledger has the
// school's records (LivroDaHistoria.h).
QList<TituloDoLivro> mensalidadesDaExecucao(const Escola& e, const QString& unidade, const char* gerador, int parcela)
{
    // Works out what a run should bill from the enrolments in the ledger, without reading the
    // titles the run wrote; that is what makes the comparison mean something. The rule is used
    // without a check, so the name must be one regraDoGerador() knows. Enrolments for which the
    // rule gives no fee are left out.
    QList<TituloDoLivro> lista;
    const RegraDoGerador* regra = regraDoGerador(QLatin1String(gerador));
    for (const MatriculaDoLivro& m : e.livro.matriculasDoAno(unidade, e.ano))
        if (const auto t = mensalidadeDaMatricula(e.livro, e, *regra, m, parcela, e.forma.diaDasGeracoes))
            lista << *t;
    return lista;
}

// A parcel paid at the counter on a day, its date typed that day, as the
// ledger has it: what the grid has to receive by the school's edition and
// rates (HistoriaDoBalcao.h), or that amount typed past the cent
// ("x,xx5"), which is the cent the box shows.
void pagaNoLivro(Escola& e, const Aluno& a, const QString& parcela, const QDate& data, bool passaDoCentavo)
{
    const QString chave = chaveDoTitulo(a.unidade, e.ano, a.rgm, QStringLiteral("P"), parcela);
    const TituloDoLivro* t = e.livro.titulo(chave);
    // A payment without a title in the ledger is noted as a finding and the school goes on being
    // built, so the difference can be told later and doesn't end the run.
    if (!t) {
        e.livro.achados << QStringLiteral("baixa no caixa de %1 em %2: o título não está no livro").arg(chave, data.toString(QStringLiteral("dd/MM/yyyy")));
        return;
    }
    const CobradoNoBalcao c = cobradoNoBalcao(e, a.unidade, a.serie, t->centavos, t->vencimento, data, data);
    // Of a fee halfway between two cents either is right, unless edition
    // 4's counter charged the class fee in its place.
    PagamentoDoLivro p{chave, t->unidade, t->ano, data, c.receber, c.multa, c.juros, t->empate && c.valor == t->centavos,
                       QStringLiteral("caixa")};
    // The amount is written as text with a 5 added: 12345 cents becomes "123,455" and is read the
    // way the box reads it. It has to match the half cent that cria() adds to the grid's value for
    // the same payments. Text that can't be read leaves the amount due.
    if (passaDoCentavo)
        p.centavos = centavosDigitados(QStringLiteral("%1,%2").arg(c.receber / 100).arg(c.receber % 100, 2, 10, QLatin1Char('0'))
                                       + QLatin1Char('5'))
                         .value_or(c.receber);
    e.livro.paga(p);
}

// Lets one statement store the reason and leave: its result is the empty optional that cria()
// returns. The caller may pass no place for the reason, and then it is dropped.
struct Falha {
    QString* erro;
    std::nullopt_t operator()(const QString& motivo) const
    {
        if (erro)
            *erro = motivo;
        return std::nullopt;
    }
};

// The unit's record in the session, as the login loads it (the name, the
// tax numbers, the city registration), the school's edition kept.
struct LoginComRegistro : NaUnidade {
    // The base class has already saved the session and does the restoring, so nothing is needed on
    // leaving. The edition is set once more because the unit's record is read after the base class
    // set it.
    LoginComRegistro(const Escola& e, const QString& unidade) : NaUnidade(e, unidade)
    {
        carregaRegistroDaUnidade(unidade, nullptr);
        sessao().TipoEscola = e.forma.edicao;
    }
};

// The service invoices of the month in every unit with students, as the
// clerk makes them in the invoice window: in one unit first for one
// student's RGM, then for the whole month ("&Gerar NF"); then the month's
// RPS file ("&Arq. Texto"), each unit's in a folder of its own (the file's
// name is the month's). Empty, or what failed.
QString fazNotas(Escola& e, const QString& pasta)
{
    const Forma& f = e.forma;
    const QString mes = ui::doisDigitos(f.mesDasNotas);
    const QDate primeiro(f.ano, f.mesDasNotas, 1);
    // The drawn day is lowered to the month's last: 31 in February gives 28 in 2027 and 29 in
    // 2028.
    const QDate emissao(f.ano, f.mesDasNotas, std::min(f.diaDaEmissao, primeiro.daysInMonth()));
    for (const QString& unidade : e.unidadesComAlunos()) {
        const LoginComRegistro login(e, unidade);
        NotasDaUnidade n;
        n.unidade = unidade;
        n.mes = mes;
        n.emissao = emissao;
        const QList<Aluno> daUnidade = e.daUnidade(unidade);
        // The modulo is always on a number above zero, since only units with students get here.
        // The typed RGM is kept in the record, so it can be told later which unit began with one
        // student.
        if (f.unidadeDoRgm >= 0 && Forma::codigoDaUnidade(f.unidadeDoRgm) == unidade)
            n.rgmDigitado = daUnidade.at(f.alunoDoCarne % daUnidade.size()).rgm;
        // In the chosen unit there are two runs, the RGM first and then an empty one for the whole
        // month, so the second meets a student who already has an invoice. Elsewhere only the
        // whole month runs.
        for (const QString& rgm : n.rgmDigitado.isEmpty() ? QStringList{QString()} : QStringList{n.rgmDigitado, QString()}) {
            const ResultadoNF r = GeraDadosNF(unidade, e.ano, mes, rgm, emissao);
            if (!r.erro.isEmpty())
                return QStringLiteral("notas fiscais do mês %1 na unidade %2: ").arg(mes, unidade) + r.erro;
        }
        // The file's name is made from year and month alone, so in a shared folder the second unit
        // would overwrite the first one's file.
        const QString pastaDaUnidade = pasta + QStringLiteral("/nf-") + unidade;
        QString erro;
        if (!QDir().mkpath(pastaDaUnidade) || !GeraArquivoRPS(unidade, e.ano, mes, pastaDaUnidade, &erro))
            return QStringLiteral("arquivo RPS do mês %1 na unidade %2: ").arg(mes, unidade) + erro;
        // The path is put together again from the same year and month used to write the file, as
        // the writer doesn't return it.
        n.arquivo = QDir(pastaDaUnidade).filePath(nomeDoArquivoRPS(e.ano, mes));
        e.notas << n;
    }
    return {};
}

// The individual booklet of monthly fees of one student of every unit with
// students, as the clerk prints it from the student window ("Imprimir
// Carnês" with "Pagamento de Mensalidade"): the leaves of its preview.
QString imprimeCarnes(Escola& e)
{
    const Forma& f = e.forma;
    for (const QString& unidade : e.unidadesComAlunos()) {
        const LoginComRegistro login(e, unidade);
        const QList<Aluno> daUnidade = e.daUnidade(unidade);
        // A reference into the local list above, which must live until the booklet is printed.
        const Aluno& a = daUnidade.at(f.alunoDoCarne % daUnidade.size());
        // The parcels go in just as drawn, with their blanks, missing zeros or reversed ends. A
        // range that finds no titles still gives a booklet, without pages; only a failed reading
        // stops the school.
        const std::optional<CarneImpresso> c = imprimeCarneDoAluno(e.ano, unidade, a, f.parcelaInicial, f.parcelaFinal);
        if (!c)
            return QStringLiteral("carnê individual de %1 na unidade %2: os títulos não foram lidos").arg(a.rgm, unidade);
        e.carnes << *c;
    }
    return {};
}

// What the school does after its runs: the invoices and the booklets.
QString depoisDasExecucoes(Escola& e, const QString& pasta)
{
    // February's events first, so the invoices of the month see their titles.
    QString motivo = e.forma.eventosDoMes ? fazEventosDoMes(e) : QString();
    // An empty reason means that all went well so far. Each step checks it, so the first failure
    // skips the rest and its text is the one returned.
    if (motivo.isEmpty() && e.forma.notas)
        motivo = fazNotas(e, pasta);
    if (motivo.isEmpty() && e.forma.carnes)
        motivo = imprimeCarnes(e);
    // The counter and February's slips (EventosECaixaDaEscola.cpp).
    if (motivo.isEmpty() && e.forma.caixa)
        motivo = fazCaixa(e);
    if (motivo.isEmpty() && e.forma.boletos)
        motivo = imprimeBoletosDoMes(e);
    return motivo;
}

}  // namespace

// Plays the shape into an open database and returns what was done, or nothing with the reason.
// There is no undo: a failure halfway leaves the rows already saved, so a new attempt needs a
// fresh database.
std::optional<Escola> cria(const Forma& forma, const QString& pasta, QString* erroDeFora)
{
    QString motivo;
    const Falha falha{erroDeFora};
    // The caller's session is put back on each way out, as there are many early returns. The unit
    // logins further down only go back to the session set here, so both levels are needed.
    const Sessao guardada = sessao();
    struct Restaura {
        const Sessao& s;
        ~Restaura() { sessao() = s; }
    } restaura{guardada};
    sessao().UsuarioLogado = QStringLiteral("SECRETARIA");
    sessao().TipoEscola = forma.edicao;

    QDir().mkpath(pasta);
    Escola e;
    e.forma = forma;
    e.ano = QString::number(forma.ano);
    e.anoAnterior = QString::number(forma.ano - 1);
    const QStringList anos{e.anoAnterior, e.ano};

    // The registers: units, each unit's parameters of both years and its
    // series, the account.
    for (int u = 0; u < forma.unidades.size(); ++u) {
        if (!escola_das_janelas::cadastraUnidade(
                forma.unidades.at(u), textoCheio(QStringLiteral("AVENIDA D'OESTE, Nº 455 - ESQUINA COM A RUA SANT'ANNA"), 60),
                &motivo))
            return falha(QStringLiteral("unidade %1: ").arg(u + 1) + motivo);
        // The code isn't read from the register: it is assumed from the position, which holds when
        // the database had no units before.
        e.unidades << Forma::codigoDaUnidade(u);
    }
    // The parameters of both years are needed because some students are also enrolled in the year
    // before.
    for (int u = 0; u < e.unidades.size(); ++u) {
        const QString& unidade = e.unidades.at(u);
        for (const QString& letivo : anos)
            if (!escola_das_janelas::cadastraParametros(unidade, letivo, &motivo, forma.multaDoBalcao, forma.jurosDoBalcao))
                return falha(QStringLiteral("parâmetros de %1 em %2: ").arg(letivo, unidade) + motivo);
        // The order number of the classes starts again at 1 in each unit.
        int sequencia = 0;
        for (const Serie& s : forma.series.value(u)) {
            if (!escola_das_janelas::cadastraClasse(unidade, s.codigo,
                                                    QStringLiteral("%1ª SÉRIE D'ÁVILA").arg(s.codigo.left(1)),
                                                    s.mensalidade, QString::number(++sequencia), &motivo))
                return falha(QStringLiteral("série %1 de %2: ").arg(s.codigo, unidade) + motivo);
            // Keeps the class fee in cents under the key that mensalidadeDe() looks for, so the
            // expected amounts don't pass through text again.
            e.mensalidade.insert(unidade + QLatin1Char('|') + s.codigo, s.centavos);
        }
    }
    const std::optional<int> chave = escola_das_janelas::cadastraContaItau(&motivo);
    if (!chave)
        return falha(QStringLiteral("conta: ") + motivo);
    // The runs take their account and header by this key, so the account must exist before the
    // first of them.
    e.chaveDaConta = *chave;
    // A school that has numbered students for years: no window sets the
    // school's counter of RGMs, which only the student window's save moves
    // on, so its row is the one an older database brings along.
    if (forma.ultimoRgm > 0
        && !db::executa(QStringLiteral("UPDATE OR INSERT INTO XOVDGER (GERNUMUNI, GERULTMAT) VALUES ('01', ?) MATCHING (GERNUMUNI)"),
                        {forma.ultimoRgm}, &motivo))
        return falha(QStringLiteral("contador de RGMs: ") + motivo);

    // The students through the student window's save: the first child of a
    // family opens it, the others are typed with its code.
    int chamada = 0;
    for (int i = 0; i < forma.familias.size(); ++i) {
        const Familia& familia = forma.familias.at(i);
        // Both belong to the family being saved. The code is empty for the first child, which
        // opens the family, and then filled from the save, so it is also what the third payer is
        // stored under. The number stays the same for a twin. Others get count % 99 + 1, which
        // starts at 02 and always lies between 01 and 99.
        QString codigo, numero;
        for (const Filho& c : familia.filhos) {
            const QString unidade = Forma::codigoDaUnidade(c.unidade);
            // A twin is typed with his brother's roll-call number.
            if (!c.gemeo || numero.isEmpty())
                numero = ui::doisDigitos(++chamada % 99 + 1);
            masterdata::FichaDoAluno f = escola_das_janelas::ficha(c.nome, c.serie, c.turma, numero, c.tipo, codigo);
            f.nome = c.nome;
            f.percDesconto = c.desconto;
            // The day 0 means none of its own, so the box stays empty and isn't typed as "0".
            f.diaVencimento = c.dia ? QString::number(c.dia) : QString();
            f.valorMensal = c.mensalidade;
            f.gerarCarne = !c.semCarne;
            // Type T gets 30 June as transfer date; the ledger's record below states the same day
            // and must change with it.
            if (c.tipo == QLatin1String("T"))
                f.dataTransferencia = QStringLiteral("30/06/") + e.ano;
            Aluno a;
            if (c.anoAnterior) {
                // Enrolled the year before, then this year (the student
                // window on the same student).
                const auto r = escola_das_janelas::salvaAluno(f, unidade, e.anoAnterior, anos, masterdata::kModoInclusao);
                if (!r.gravado)
                    return falha(QStringLiteral("o aluno \"%1\" não foi gravado em %2").arg(c.nome, e.anoAnterior));
                f.rgm = r.rgm;
                f.codigoFamilia = f.familiaMostrada = r.codigoFamilia;
                if (c.tipo == QLatin1String("T"))
                    f.dataTransferencia = QStringLiteral("30/06/") + e.ano;
                // Empties the enrolment date kept in the form before it's used again for the new
                // year.
                f.dataMatricula.clear();
            }
            const auto r = escola_das_janelas::salvaAluno(f, unidade, e.ano, anos,
                                                          c.anoAnterior ? masterdata::kModoEdicao : masterdata::kModoInclusao);
            if (!r.gravado)
                return falha(QStringLiteral("o aluno \"%1\" não foi gravado na unidade %2").arg(c.nome, unidade));
            codigo = r.codigoFamilia;
            a.rgm = r.rgm;
            a.unidade = unidade;
            a.serie = c.serie;
            a.turma = c.turma;
            a.tipo = c.tipo;
            a.familia = r.codigoFamilia;
            a.indiceDaFamilia = i;
            a.nome = c.nome.trimmed();
            a.desconto = c.desconto;
            a.dia = c.dia;
            // 0 stands for no fee typed. The product is rounded because a decimal such as 1234,56
            // has no exact binary form and times 100 may end just below 123456.
            a.mensalidadeDigitada = c.mensalidade.isEmpty() ? 0 : qint64(std::llround(ui::leNumeroBR(c.mensalidade) * 100));
            a.anoAnterior = c.anoAnterior;
            // Only a saved student enters the list, and the position in it matters: plans, counter
            // payments and the refinancing pick students by index. The ledger then gets one
            // enrolment per year, so a student of both years has two.
            e.alunos << a;
            // Both years' records saved with what was typed.
            for (const QString& letivo : c.anoAnterior ? QStringList{e.anoAnterior, e.ano} : QStringList{e.ano})
                e.livro.matricula(MatriculaDoLivro{unidade, letivo, a.rgm, a.serie, a.turma, a.tipo, a.desconto, a.dia,
                                                   a.mensalidadeDigitada, QStringLiteral("ficha"),
                                                   c.tipo == QLatin1String("T") ? QDate(forma.ano, 6, 30) : QDate(),
                                                   !c.semCarne, QDate(), f.chamada, a.familia, f.qtdParcelas});
        }
        // The family tab: the third payer.
        if (!familia.terceiro.isEmpty()
            && !masterdata::gravaColunasDaFamilia(codigo, QString(), {{QStringLiteral("RESNOMTER"), familia.terceiro}}, &motivo))
            return falha(QStringLiteral("família %1: ").arg(codigo) + motivo);
    }

    // The plan register: every fifth student's parcel 06 falls due on the
    // 20th with a value of its own.
    for (int i = 4; i < e.alunos.size(); i += 5) {
        // Starts at index 4 and goes on in fives, so a school with fewer than five students has no
        // plan. Parcel 06 is the one no generator of the table receives.
        masterdata::LinhaDoPlano plano;
        plano.unidade = e.alunos.at(i).unidade;
        plano.ano = e.ano;
        plano.rgm = e.alunos.at(i).rgm;
        plano.parcela = QStringLiteral("06");
        plano.vencimento = QDate(forma.ano, 6, 20);
        plano.valor = 1234.56;
        if (!masterdata::gravaPlano(nullptr, plano, &motivo))
            return falha(QStringLiteral("plano de %1: ").arg(plano.rgm) + motivo);
        // The ledger takes the same plan in cents: 123456 here and 1234.56 above are one amount
        // and have to change together.
        e.livro.planeja(PlanoDoLivro{plano.unidade, plano.ano, plano.rgm, plano.parcela, plano.vencimento, 123456, {}});
    }

    // An event of each unit charged in May to the class of its first
    // student.
    for (const QString& unidade : std::as_const(e.unidades)) {
        const QList<Aluno> daUnidade = e.daUnidade(unidade);
        // The event goes to the class of the first student, so a unit without students has no
        // class to charge.
        if (daUnidade.isEmpty())
            continue;
        // The unit is set straight in the session, without a login object. It stays changed after
        // the loop, until the restoring at the end or a login puts another in its place.
        sessao().UnidadeAtual = unidade;
        // The amount depends on the unit, 8551 cents in 01 and 8552 in 02, so an event charged to
        // the wrong unit shows in its value. The same amount, date and class are given to the
        // school's record and the ledger below.
        const auto codigo = escola_das_janelas::lancaEventoNaTurma(unidade, e.ano, textoCheio(QStringLiteral("PASSEIO AO SANT'ANNA"), 30),
                                                                   8550 + unidade.toInt(), QDate(forma.ano, 5, 10),
                                                                   QDate(forma.ano, 5, 31), daUnidade.first().serie,
                                                                   daUnidade.first().turma, &motivo);
        if (!codigo)
            return falha(QStringLiteral("evento de %1: ").arg(unidade) + motivo);
        marcaOEventoNaTurma(e, unidade, codigo->toInt(), reais(8550 + unidade.toInt()), QDate(forma.ano, 5, 10),
                            daUnidade.first().serie, daUnidade.first().turma);
        e.livro.registraAExecucao(eventoDaTurma(e, unidade, codigo->toInt(), 8550 + unidade.toInt(), QDate(forma.ano, 5, 10),
                                                daUnidade.first().serie, daUnidade.first().turma),
                                  unidade, e.ano, QStringLiteral("05"), QStringLiteral("evento da turma de maio na unidade %1").arg(unidade),
                                  QStringLiteral("E"));
    }

    // A shape without titles still does the monthly steps it asks for, then ends here: payments,
    // refinancing and return are passed over.
    if (!forma.geraTitulos) {
        motivo = depoisDasExecucoes(e, pasta);
        if (!motivo.isEmpty())
            return falha(motivo);
        return e;
    }
    // The batch run's parcel and the generation with remittance's, in
    // every unit's login.
    const int parcelaDoLote = forma.parcelas.value(QStringLiteral("LoteGeral"), 1);
    for (const char* nome : {"LoteGeral", "GeracaoERemessa"})
        for (const QString& unidade : e.unidadesComAlunos()) {
            const int parcela = forma.parcelas.value(QLatin1String(nome), 1);
            // Counted before and after the run, so the difference can be compared with the number
            // of titles the run itself reports.
            const int antes = contaTitulos(unidade, e.ano, ui::doisDigitos(parcela));
            const Rodada rodada = gerador(QLatin1String(nome))->roda(e, unidade, parcela, forma.diaDasGeracoes, pasta);
            if (!rodada.falha.isEmpty())
                return falha(QStringLiteral("%1 na unidade %2: ").arg(QLatin1String(nome), unidade) + rodada.falha);
            Execucao x{QLatin1String(nome), unidade, ui::doisDigitos(parcela), parcela, forma.diaDasGeracoes,
                       arquivo(pasta, qstrcmp(nome, "LoteGeral") == 0 ? "lote" : "remessa", unidade, parcela), rodada,
                       antes, contaTitulos(unidade, e.ano, ui::doisDigitos(parcela))};
            // A run that wrote no file has its path emptied, and the return further down picks
            // only among runs that still have one.
            if (!QFile::exists(x.arquivo))
                x.arquivo.clear();
            e.execucoes << x;
            e.livro.registraAExecucao(mensalidadesDaExecucao(e, unidade, nome, parcela), unidade, e.ano, ui::doisDigitos(parcela),
                                      QStringLiteral("%1 da parcela %2 na unidade %3").arg(QLatin1String(nome), ui::doisDigitos(parcela), unidade));
        }

    // The counter: the batch run's parcel of every third student paid, one
    // with a cheque, every other one late.
    if (forma.baixas) {
        // Counts the students picked, not the titles: indexes 0, 3, 6 give 0, 1, 2. The three
        // patterns below, late, past the cent and by cheque, all hang on it.
        int n = 0;
        for (int i = 0; i < e.alunos.size(); i += 3, ++n) {
            const Aluno& a = e.alunos.at(i);
            const NaUnidade login(e, a.unidade);
            QString lidos;
            // Any text in the last argument counts as a failure to read. The form's own edition
            // goes in, as the charges depend on it.
            QList<baixa::LinhaDeBaixa> linhas = baixa::carregaTitulos(a.unidade, e.ano, a.rgm, forma.edicao, &lidos);
            if (!lidos.isEmpty())
                return falha(QStringLiteral("baixa de %1: ").arg(a.rgm) + lidos);
            for (baixa::LinhaDeBaixa& l : linhas) {
                if (l.tipo != QLatin1String("P") || l.parcela != ui::doisDigitos(parcelaDoLote))
                    continue;
                // Even picks pay the day before the due date and odd ones 12 days after it, so
                // early and late payments alternate.
                l.dataPagto = l.vencimento.addDays(n % 2 ? 12 : -1);
                l.flag = QStringLiteral("S");
                // The date must be in the line before this, as the amount due on that day is
                // worked out from it. The amount is used just below, for the half cent and for the
                // cheque.
                if (!baixa::recalculaLinha(l, forma.edicao, a.serie, l.dataPagto, &motivo))
                    return falha(QStringLiteral("baixa de %1: ").arg(a.rgm) + motivo);
                // Every third payment typed past the cent ("x,xx5").
                if (n % 3 == 2)
                    l.valorPago = l.valorReceber.value_or(db::Dinheiro()) + db::Dinheiro::deUnidades(50);
                // Only the first student pays by cheque, for exactly the amount due. The cheque
                // enters the line before marcaCheques() is called on it.
                if (n == 0) {
                    baixa::Cheque cheque;
                    cheque.banco = QStringLiteral("341");
                    cheque.numero = QStringLiteral("000123");
                    cheque.dataCheque = l.dataPagto;
                    cheque.dataEntrada = l.dataPagto.addDays(30);
                    cheque.compensado = QStringLiteral("N");
                    cheque.valor = l.valorReceber.value_or(db::Dinheiro());
                    cheque.memo = QStringLiteral("CHEQUE D'ÁVILA");
                    l.chequesAbertos = true;
                    l.cheques = {cheque};
                    baixa::marcaCheques(l, forma.edicao);
                }
                if (!baixa::gravaLinha(l, &motivo))
                    return falha(QStringLiteral("baixa de %1: ").arg(a.rgm) + motivo);
                // Written to the ledger only after the database took the payment, with the same
                // rule for the half cent as above.
                pagaNoLivro(e, a, l.parcela, l.dataPagto, n % 3 == 2);
            }
        }
    }

    // A debt refinanced in three instalments by the last student billed.
    if (forma.refinancia) {
        // Searches from the end for a student not of type T and without a discount of exactly 100,
        // and stops at the first. If there is none, nobody is refinanced and the agreement at the
        // end is skipped as well.
        for (qsizetype i = e.alunos.size() - 1; i >= 0; --i) {
            const Aluno& a = e.alunos.at(i);
            if (a.tipo == QLatin1String("T") || a.desconto == QLatin1String("100"))
                continue;
            const NaUnidade login(e, a.unidade);
            // The debt is twice the fee plus one cent: a fee of 10000 gives 20001, typed as
            // "200,01". Even the lowest fee, 1 cent, gives 3, enough for one cent in each of the
            // three instalments.
            const eventos::Proposta proposta =
                eventos::propoePlano(eventos::Especie::Mensalidade, reais(e.mensalidadeDe(a) * 2 + 1), QStringLiteral("3"),
                                     QStringLiteral("31/01/") + e.ano, e.ano);
            if (!proposta.mensagem.isEmpty())
                return falha(QStringLiteral("refinanciamento de %1: ").arg(a.rgm) + proposta.mensagem);
            const auto r = eventos::gravaPlano(a.unidade, e.ano, a.rgm, eventos::Especie::Mensalidade, proposta.plano);
            if (!r.ok)
                return falha(QStringLiteral("refinanciamento de %1: ").arg(a.rgm) + r.erro);
            e.refinanciado = a.rgm;
            // Columns count from 1 and the list from 0. Columns left blank hold no instalment and
            // are skipped; the others are kept in cents under their parcel.
            for (int c = 1; c <= proposta.plano.size(); ++c)
                if (!proposta.plano[c - 1].valor.trimmed().isEmpty())
                    e.aPagarDoRefinanciamento.insert(eventos::parcelaDaColuna(eventos::Especie::Mensalidade, c),
                                                     qint64(std::llround(ui::leNumeroBR(proposta.plano[c - 1].valor) * 100)));
            break;
        }
    }

    // The Itaú return of one unit's remittance of the generation with
    // remittance, every other title of it paid, read in a unit of the seed's choice (the editions that
    // read Itaú returns).
    if (forma.retorno && (forma.edicao == 3 || forma.edicao == 10)) {
        QList<Execucao> comArquivo;
        for (const Execucao& x : std::as_const(e.execucoes))
            if (x.gerador == QLatin1String("GeracaoERemessa") && !x.arquivo.isEmpty())
                comArquivo << x;
        if (!comArquivo.isEmpty()) {
            // A series of its own again, for the two choices below: the remittance to answer and
            // the unit that reads the answer.
            Sorteio s(forma.semente ^ 0x5E7u);
            const Execucao& x = comArquivo.at(s.ate(int(comArquivo.size())));
            QFile remessa(x.arquivo);
            if (!remessa.open(QIODevice::ReadOnly))
                return falha(remessa.errorString());
            QList<int> pagos;
            // Even positions are paid and odd ones left open. The limit of 200 lies far above the
            // 36 students a drawn school can have, and positions beyond the file match nothing.
            for (int i = 0; i < 200; i += 2)
                pagos << i;
            // Paid on the last day of the parcel's month.
            const QDate pagamento = QDate(forma.ano, x.mes, 1).addMonths(1).addDays(-1);
            // This also writes the payments into the ledger, before the program has read the file.
            // What the ledger then expects is what the reading has to produce.
            const QByteArray conteudo = retornoDaRemessa(remessa.readAll(), pagamento, pagos, &e.livro, x.unidade, e.ano);
            const QString caminho = pasta + QStringLiteral("/MEN0001.RET");
            QFile retorno(caminho);
            if (!retorno.open(QIODevice::WriteOnly) || retorno.write(conteudo) != conteudo.size())
                return falha(retorno.errorString());
            // Closed so that all of it is on disk before the reader opens the same path.
            retorno.close();
            e.unidadeDaRemessa = x.unidade;
            // Drawn among all units, so it may differ from the unit that sent the remittance, and
            // even be one without students. The payments belong to the sender's titles, whoever
            // reads the file.
            e.unidadeDoRetorno = e.unidades.at(s.ate(int(e.unidades.size())));
            const NaUnidade login(e, e.unidadeDoRetorno);
            ContextoDaSessao contexto;
            contexto.unidadeDoCaption = contexto.unidadeAtual = e.unidadeDoRetorno;
            contexto.ano = e.ano;
            contexto.anos = anos;
            contexto.tipoEscola = forma.edicao;
            const bank::ResultadoDoArquivo lido = bank::processaArquivoDeRetorno(caminho, cnab::BancoDoRetorno::Itau, contexto);
            if (!lido.gravado)
                return falha(QStringLiteral("retorno: ") + lido.erro);
            if (!bank::renomeiaProcessado(caminho, &motivo))
                return falha(motivo);
            // The new name is worked out by the same module that renamed the file, so the record
            // points to where it now lies.
            e.retornoLido = bank::nomeDeProcessado(caminho);
        }
    }
    // The same closing steps as in a school without titles, now with titles, payments and the
    // return in place.
    motivo = depoisDasExecucoes(e, pasta);
    if (!motivo.isEmpty())
        return falha(motivo);

    // The refinanced debt's parcel 02 agreed again: the plan loaded, an
    // amount to pay typed over the value the grid shows, saved.
    if (const Aluno* a = e.aluno(e.refinanciado); a && e.aPagarDoRefinanciamento.contains(QStringLiteral("02"))) {
        const NaUnidade login(e, a->unidade);
        bool ok = false;
        eventos::Plano plano = eventos::carregaPlano(a->unidade, e.ano, a->rgm, eventos::Especie::Mensalidade, &ok, nullptr, &motivo);
        if (!ok)
            return falha(QStringLiteral("refinanciamento de %1: ").arg(a->rgm) + motivo);
        const qint64 valor = e.aPagarDoRefinanciamento.value(QStringLiteral("02"));
        // A tenth is taken off in whole cents: 6667 becomes 6667 - 666 = 6001. Below 10 cents the
        // tenth is 0 and nothing would change, so one cent is added: 5 becomes 6. The new amount
        // thus always differs from the old one.
        qint64 combinado = valor - valor / 10;
        if (combinado == valor)
            combinado = valor + 1;
        // Index 1 is the second column, that is, parcel 02. The rest of the plan is saved again
        // just as it was loaded.
        plano[1].valor = reais(combinado);
        const auto r = eventos::gravaPlano(a->unidade, e.ano, a->rgm, eventos::Especie::Mensalidade, plano);
        if (!r.ok)
            return falha(QStringLiteral("refinanciamento de %1: ").arg(a->rgm) + r.erro);
        // The expected amount is replaced only after the save succeeded, so the school's record
        // follows what the database holds.
        e.aPagarDoRefinanciamento.insert(QStringLiteral("02"), combinado);
    }
    return e;
}

}  // namespace escolas
