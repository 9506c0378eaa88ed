#include "support/LivroDaHistoria.h"

#include "support/EscolaSemeada.h"

#include "db/Banco.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace escolas {

QList<TituloDoLivro> eventoDaTurma(const Escola& e, const QString& unidade, int evento, qint64 centavos, const QDate& inicio,
                                   const QString& serie, const QString& turma)
{
    QList<TituloDoLivro> lista;
    for (const Aluno& a : e.daUnidade(unidade)) {
        if (a.serie != serie || a.turma != turma)
            continue;
        TituloDoLivro t;
        t.unidade = unidade;
        t.ano = e.ano;
        t.rgm = a.rgm;
        t.tipo = QStringLiteral("E");
        t.parcela = QStringLiteral("%1").arg(inicio.month(), 2, 10, QLatin1Char('0'));
        t.evento = evento;
        t.vencimento = inicio;
        t.centavos = centavos;
        // The types every run of the school bills; the others (a child who
        // left in the year, an enrolment of another kind) are the
        // program's to decide.
        t.talvez = !(a.tipo == QLatin1String("N") || a.tipo == QLatin1String("D") || a.tipo == QLatin1String("S"));
        lista << t;
    }
    return lista;
}

void marcaOEventoNaTurma(Escola& e, const QString& unidade, int evento, const QString& valor, const QDate& inicio,
                         const QString& serie, const QString& turma)
{
    for (const MatriculaDoLivro& m : e.livro.matriculasDoAno(unidade, e.ano))
        if (m.serie == serie && m.turma == turma
            && (m.tipo != QLatin1String("T") || (m.saida.isValid() && QDate(m.saida.year(), m.saida.month(), 1) > inicio)))
            e.livro.marcaEvento(EventoMarcado{unidade, e.ano, m.rgm, inicio.month(), evento, valor});
}

namespace {

const RegraDoGerador kRegras[] = {
    // The batch run (every student but the transferred, or the normal
    // ones): the year's fee, the student's discount, the month's events,
    // the plan row.
    {"LoteGeral", "NBDFSA", "T", true, true, true, false, true},
    {"LoteNormal", "N", "BDFSAT", true, true, true, false, true},
    // The generation with remittance passes over records "T", "A", "F";
    // a plan row of the parcel gives its value and discount, not its date.
    {"GeracaoERemessa", "NBDS", "TAF", true, true, false, false, false, true},
    // The edition runs leave out transfers, teachers' children,
    // scholarship holders and insured students; Brix the abandoned too.
    // Banco do Brasil bills the class fee, with the discount only of a
    // year of type "D".
    {"BancoDoBrasil", "NDA", "TFBS", false, true, false, true},
    {"Itau", "NDA", "TFBS", true},
    // Quelm bills the full fee, no discount: a discount short of 100 %
    // leaves the student billed (only 100 % keeps him out of its run).
    {"Quelm", "NDA", "TFBS", true, false},
    {"Belmoro", "NDA", "TFBS", true},
    {"Brix", "ND", "TFBSA", true},
    {"Individual", "NBDFSA", "", true},
    // The family booklets bill every child of the family, whatever his
    // type, at the year's fee, discount and plan row, with the month's events.
    {"PorFamilia", "NBDFSA", "", true, true, true, false, true, false, true},
    // The boleto component's "Gerar": the class fee ("Gerar Valor Total"
    // unticked), the student's discount, the plan row, no event.
    {"CobreBem", "NBDFSA", "T", false, true, false, false, true},
};

}  // namespace

const RegraDoGerador* regraDoGerador(const QString& gerador)
{
    for (const RegraDoGerador& r : kRegras)
        if (gerador == QLatin1String(r.gerador))
            return &r;
    return nullptr;
}

std::optional<TituloDoLivro> mensalidadeDaMatricula(const Livro& livro, const Escola& e, const RegraDoGerador& regra,
                                                    const MatriculaDoLivro& m, int parcela, int dia, const QDate& mesDaParcela)
{
    // A year before a later one of his bills with the values his row held
    // when the school changed it for that later year.
    const AlunoDoLivro* linha = livro.alunoNoAno(m.unidade, m.ano, m.rgm);
    if (!linha)
        return std::nullopt;
    // The title falls due on his day (or the run's) of the month on his own
    // calendar, or on the day his plan row dates the parcel; its month is
    // its due date's.
    const QString parcelaTexto = QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0'));
    const PlanoDoLivro* plano =
        regra.seguePlano || regra.valorDoPlano ? livro.plano(m.unidade, m.ano, m.rgm, parcelaTexto) : nullptr;
    const QDate doCalendario = mesDaParcela.isValid() ? mesDaParcela : livro.mesDoAluno(m.unidade, m.ano, m.rgm, parcela);
    const QDate vence = regra.seguePlano && plano && plano->vencimento.isValid()
                            ? plano->vencimento
                            : vencimento(doCalendario.year(), doCalendario.month(), linha->dia > 0 ? linha->dia : dia);
    const QDate mes(vence.year(), vence.month(), 1);
    // He came on the day typed in "Data da Matrícula" (a move, a return):
    // a month that ended before it is not his here.
    if (m.entrada.isValid() && m.entrada > QDate(doCalendario.year(), doCalendario.month(), 1).addMonths(1).addDays(-1))
        return std::nullopt;
    if (!regra.daFamilia && livro.naFamilia(m.unidade, m.ano, m.rgm, QStringLiteral("P"), parcelaTexto))
        return std::nullopt;
    const QString& tipo = m.tipo;
    const QChar letra = tipo.isEmpty() ? QLatin1Char(' ') : tipo.at(0);
    bool talvez = !QLatin1String(regra.cobra).contains(letra);
    if (tipo == QLatin1String("T")) {
        // He left: the months before the one he left in are billed (the
        // program decides by his type before); the unit that received him
        // bills the month he left in, unless this one billed it first.
        if (!m.saida.isValid() || mes > QDate(m.saida.year(), m.saida.month(), 1))
            return std::nullopt;
        talvez = !regra.daFamilia || mes == QDate(m.saida.year(), m.saida.month(), 1);
    } else if (QLatin1String(regra.nunca).contains(letra)) {
        return std::nullopt;
    }
    if (descontoIntegral(linha->desconto) && !regra.daFamilia)
        return std::nullopt;
    // A record of the RGM's year open in another unit, or one he left in
    // or after that month: either unit bills the month.
    for (const QString& outra : e.unidades)
        if (const MatriculaDoLivro* la = outra == m.unidade ? nullptr : livro.matricula(outra, m.ano, m.rgm))
            talvez = talvez || la->tipo != QLatin1String("T") || !la->saida.isValid()
                     || mes <= QDate(la->saida.year(), la->saida.month(), 1);
    qint64 base = regra.usaValorDoAluno && m.mensalidade > 0 ? m.mensalidade : e.mensalidade.value(m.unidade + QLatin1Char('|') + m.serie);
    QString desconto = !regra.descontaPercentual                                       ? QString()
                       : regra.descontoSoDoTipoD && m.tipo != QLatin1String("D") ? QString()
                                                                                 : linha->desconto;
    if (plano) {
        if (plano->centavos > 0)
            base = plano->centavos;
        if (!plano->desconto.isEmpty())
            desconto = plano->desconto;
    }
    QList<qint64> eventos;
    if (regra.somaEventosDoMes)
        for (const EventoMarcado& ev : livro.eventosDoMes(m.unidade, m.ano, m.rgm, doCalendario.month()))
            eventos << decimosDeMilesimoDigitados(ev.valor).value_or(0);
    const ValorEsperado v = valorComDescontoEAcrescimos(base, desconto, eventos);
    if (v.centavos == 0 && !v.empate && !regra.daFamilia)
        return std::nullopt;
    TituloDoLivro t;
    t.unidade = m.unidade;
    t.ano = m.ano;
    t.rgm = m.rgm;
    t.tipo = QStringLiteral("P");
    t.parcela = parcelaTexto;
    t.vencimento = vence;
    t.centavos = v.centavos;
    t.empate = v.empate;
    t.talvez = talvez || (v.centavos == 0 && !regra.daFamilia);
    return t;
}

std::optional<QSet<QString>> chavesDosTitulos(const QString& unidade, const QString& ano, const QString& parcela,
                                              const QString& tipo, QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT CARNUMMAT, COALESCE(CARCODEVE, 0) FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? "
                             "AND CARNUMPAR = ? AND CARTIPPAG = ?"));
    q.addBindValue(unidade);
    q.addBindValue(ano);
    q.addBindValue(parcela);
    q.addBindValue(tipo);
    if (!q.exec()) {
        *erro = q.lastError().text();
        return std::nullopt;
    }
    QSet<QString> chaves;
    while (q.next())
        chaves << chaveDoTitulo(unidade, ano, q.value(0).toString().trimmed(), tipo, parcela, q.value(1).toInt());
    return chaves;
}

std::optional<QList<QSet<QString>>> titulosAntesDoAnual(const QString& unidade, const QString& ano, QString* erro)
{
    QList<QSet<QString>> existiam;
    for (int parcela = 1; parcela <= 12; ++parcela) {
        const auto chaves = chavesDosTitulos(unidade, ano, QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0')),
                                             QStringLiteral("P"), erro);
        if (!chaves)
            return std::nullopt;
        existiam << *chaves;
    }
    return existiam;
}

void registraOAnual(Livro& livro, const Escola& e, const QString& unidade, const QString& rgm, int desde,
                    const QList<QSet<QString>>& existiam, const QString& causa)
{
    const RegraDoGerador* lote = regraDoGerador(QStringLiteral("LoteGeral"));
    QList<MatriculaDoLivro> matriculas;
    for (const MatriculaDoLivro& m : livro.matriculasDoAno(unidade, e.ano))
        if (rgm.isEmpty() || m.rgm == rgm)
            matriculas << m;
    // The month the run is typed in, in the school year's calendar year.
    const QDate doRun(e.ano.toInt(), desde, 1);
    for (int parcela = 1; parcela <= 12 && parcela <= existiam.size(); ++parcela) {
        const QString p = QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0'));
        QList<TituloDoLivro> esperados;
        QSet<QString> deixados = existiam.at(parcela - 1);
        for (const MatriculaDoLivro& m : std::as_const(matriculas)) {
            if (!rgm.isEmpty() && desde > 1 && livro.temPlano(unidade, e.ano, m.rgm)) {
                deixados << chaveDoTitulo(unidade, e.ano, m.rgm, QStringLiteral("P"), p);
                continue;
            }
            // The parcel's month on his calendar: his plan row's, else the
            // month of its number (a year planned from August to July
            // bills parcel 01 in the January after the run's August).
            const PlanoDoLivro* plano = livro.plano(unidade, e.ano, m.rgm, p);
            const QDate doAluno = plano && plano->vencimento.isValid()
                                      ? QDate(plano->vencimento.year(), plano->vencimento.month(), 1)
                                      : livro.mesDoAluno(unidade, e.ano, m.rgm, parcela);
            if (doAluno >= doRun || rgm.isEmpty())
                if (auto t = mensalidadeDaMatricula(livro, e, *lote, m, parcela, e.forma.diaDasGeracoes)) {
                    // A month before the run's, of a child who may have come in
                    // after it: the program tells by his enrolment.
                    t->talvez = t->talvez || doAluno < doRun;
                    esperados << *t;
                }
        }
        livro.registraAExecucao(esperados, unidade, e.ano, p, causa, QStringLiteral("P"), deixados);
    }
}

void registraOLoteDoMes(Livro& livro, const Escola& e, const QString& unidade, const QString& rgm, int parcela, bool gravou,
                        const QSet<QString>& existiam, const QString& causa)
{
    QList<TituloDoLivro> esperados;
    for (const MatriculaDoLivro& m : livro.matriculasDoAno(unidade, e.ano))
        if (gravou && (rgm.isEmpty() || m.rgm == rgm))
            if (const auto t = mensalidadeDaMatricula(livro, e, *regraDoGerador(QStringLiteral("LoteGeral")), m, parcela,
                                                      e.forma.diaDasGeracoes))
                esperados << *t;
    livro.registraAExecucao(esperados, unidade, e.ano, QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0')), causa,
                            QStringLiteral("P"), existiam);
}

void registraOCarneDoAno(Livro& livro, const Escola& e, const QString& unidade, const QString& rgm, int parcelas,
                         const QList<QSet<QString>>& existiam, const QString& causa)
{
    const MatriculaDoLivro* m = livro.matricula(unidade, e.ano, rgm);
    const int ano = e.ano.toInt();
    for (int k = 1; k <= parcelas && k <= existiam.size(); ++k) {
        // A year of 13 parcels starts in the December before it; the
        // others fall in the months from January on.
        const int desde = parcelas == 13 ? 1 : 0;
        const int mes = (k - 1 - desde + 12) % 12 + 1;
        const int civil = ano + (k - 1 - desde + 12) / 12 - 1;
        QList<TituloDoLivro> esperados;
        if (m)
            if (const auto t = mensalidadeDaMatricula(livro, e, *regraDoGerador(QStringLiteral("LoteGeral")), *m, k,
                                                      e.forma.diaDasGeracoes, QDate(civil, mes, 1)))
                esperados << *t;
        livro.registraAExecucao(esperados, unidade, e.ano, QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')), causa,
                                QStringLiteral("P"), existiam.at(k - 1));
    }
}

void registraOMaterial(Livro& livro, const Escola& e, const QString& unidade, const QString& ano, int mes, int dia,
                       qint64 centavos, const QSet<QString>& existiam, const QString& causa)
{
    const QDate vence = vencimento(ano.toInt() - 1, mes, dia);
    QList<TituloDoLivro> esperados;
    for (const MatriculaDoLivro& m : livro.matriculasDoAno(unidade, ano)) {
        TituloDoLivro t;
        t.unidade = unidade;
        t.ano = ano;
        t.rgm = m.rgm;
        t.tipo = QStringLiteral("M");
        t.parcela = QStringLiteral("01");
        t.vencimento = vence;
        t.centavos = centavos;
        t.talvez = m.tipo == QLatin1String("T");
        if (t.talvez && !m.saida.isValid())
            continue;
        for (const QString& outra : e.unidades)
            if (outra != unidade && livro.matricula(outra, ano, m.rgm))
                t.talvez = true;
        esperados << t;
    }
    livro.registraAExecucao(esperados, unidade, ano, QStringLiteral("01"), causa, QStringLiteral("M"), existiam);
}

QString chaveDaLinha(const QSqlRecord& t)
{
    const auto campo = [&t](const char* nome) { return t.value(QLatin1String(nome)).toString().trimmed(); };
    return chaveDoTitulo(campo("CARNUMUNI"), campo("CARANOLET"), campo("CARNUMMAT"), campo("CARTIPPAG"), campo("CARNUMPAR"),
                         t.value(QStringLiteral("CARCODEVE")).toInt());
}

QStringList deixadosDeFora(const Livro& livro, const QList<QSqlRecord>& selecao, const QString& unidade, const QString& ano,
                           const QString& rgm, const QString& parcela, const QString& quem)
{
    QSet<QString> escolhidos;
    for (const QSqlRecord& t : selecao)
        escolhidos << chaveDaLinha(t);
    QStringList fora;
    for (const TituloDoLivro& t : livro.titulos())
        if (t.unidade == unidade && t.ano == ano && t.rgm == rgm && t.parcela == parcela && !t.talvez && !escolhidos.contains(t.chave()))
            fora << QStringLiteral("%1: o título %2 (%3) ficou de fora").arg(quem, t.chave(), t.causa);
    return fora;
}

}  // namespace escolas
