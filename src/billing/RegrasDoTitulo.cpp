/*
 * Works out what a title bills, when it falls due and whether it already exists, and takes its
 * sequence number. The value passes through several steps: ValorPorTipoPagamento picks the base,
 * calculaValor applies the plan and the discount, comEventos adds the month's events and
 * parcelaSemValor tells whether anything is left to bill. Those steps work on plain values and
 * keep no state. The functions that query the database report a failure apart from their result,
 * so that "nothing found" and "could not look" stay distinct for the caller.
 */
#include "billing/RegrasDoTitulo.h"
#include "db/NossoNumero.h"

#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Contador.h"
#include "platform/ui/Mascara.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace billing {

bool ficaForaDaRemessa(const QString& tipoDeMatricula)
{
    const QString t = tipoDeMatricula.trimmed();
    return t == QLatin1String("A") || t == QLatin1String("F");
}

// A percentage is held as money with two places, so 100 % is 100.00, which is 10000 cents.
bool bolsaIntegral(Dinheiro ALUPERDES) { return ALUPERDES >= Dinheiro::deCentavos(10000); }

Dinheiro ValorPorTipoPagamento(const QString& tipo, const ValoresDaClasse& classe, Dinheiro HISVALOR, Dinheiro EVEVALEVE,
                               bool matriculaPorCLAVALMAT)
{
    if (tipo == QLatin1String("P"))
        return HISVALOR.positivo() ? HISVALOR : classe.CLAVALIND;
    if (tipo == QLatin1String("M"))
        return matriculaPorCLAVALMAT ? classe.CLAVALMAT : classe.CLAMAT;
    if (tipo == QLatin1String("T"))
        return classe.CLAMATERIAL;
    if (tipo == QLatin1String("R"))
        return classe.CLAVALRES;
    if (tipo == QLatin1String("A"))
        return classe.CLAVALADI;
    if (tipo == QLatin1String("E"))
        return EVEVALEVE;
    // The type is compared exactly as it comes, without trimming, so "P " also ends here with 0.
    return {};
}

std::optional<LinhaDePlano> linhaDoPlano(const QList<LinhaDePlano>& plano, const QString& parcela)
{
    // Both sides are trimmed, so a code padded with blanks by its column still matches. If the
    // parcel has several rows, the first in the list wins.
    for (const LinhaDePlano& l : plano)
        if (l.PLANNUMPAR.trimmed() == parcela.trimmed())
            return l;
    return std::nullopt;
}

ValorDoTitulo calculaValor(const QString& tipo, Dinheiro valorBase, Dinheiro ALUPERDES, const LinhaDePlano* plano)
{
    ValorDoTitulo r;
    // A class value kept past the cent (typed so in older versions) bills its cent.
    if (tipo != QLatin1String("P")) {
        r.valor = valorBase.comoImpresso();
        return r;
    }
    // For example, a base of 500.00 with ALUPERDES 10 and a plan row of PLANVALCAR 450.00 and
    // PLANPERDES 0 gives 450.00 less 10 %: valor 405.00, percentual 10, desconto 45.00. The plan's
    // two fields act separately, and a 0 in either means "not set", so a plan row cannot cancel
    // the student's discount with a 0.
    Dinheiro valor = valorBase;
    Dinheiro porcentagem = ALUPERDES.positivo() ? ALUPERDES : Dinheiro();
    if (plano && plano->PLANVALCAR.positivo())
        valor = plano->PLANVALCAR;
    if (plano && plano->PLANPERDES.positivo())
        porcentagem = plano->PLANPERDES;
    r.percentual = porcentagem;
    r.valor = valor.comDesconto(porcentagem);
    // Taken by subtraction and not from the percentage, so that valor and desconto always add up
    // to the full value, whatever the rounding did.
    r.desconto = valor - r.valor;
    return r;
}

namespace {

// A percentage as the box shows it: "10", "12,5", "99,9999".
QString textoDoPercentual(Dinheiro p)
{
    // unidades() counts ten-thousandths, so 12.5 % is 125000 and is written "12.5" plus zeros,
    // which are cut before the point becomes a comma. Cutting zeros relies on the number having
    // decimals: without them "10" would shrink to "1".
    QString t = QString::number(double(p.unidades()) / 10000.0, 'f', db::casasDoPercentual);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

std::optional<QString> parcelaSemValor(const QString& tipo, const ValorDoTitulo& valor)
{
    // The test is made on the printed cents and not on the raw value: 0.0040 is above zero but
    // prints as 0,00, so it counts as nothing to bill.
    const Dinheiro cobrado = valor.valor.comoImpresso();
    if (cobrado.positivo())
        return std::nullopt;
    const QString impresso = ui::formataMascara(cobrado, QStringLiteral("#,##0.00"));
    // Only a "P" title can lose its value to a discount; for other types, or without a percentage,
    // the value itself was nothing. The last % in the text is no place marker, so arg leaves it
    // there.
    if (tipo == QLatin1String("P") && valor.percentual.positivo())
        return QStringLiteral("fica em %1 depois do desconto de %2 %").arg(impresso, textoDoPercentual(valor.percentual));
    return QStringLiteral("vale %1").arg(impresso);
}

QString listaDeAlunosSemTitulo(const QString& titulo, const QList<AlunoSemTitulo>& alunos)
{
    if (alunos.isEmpty())
        return {};
    QString texto = QStringLiteral("\n\n") + titulo;
    // The three texts go in through a single arg call, so a name that happens to hold "%3" is not
    // filled in. The reason is joined on afterwards, and an empty one leaves no dangling colon.
    for (const AlunoSemTitulo& a : alunos)
        texto += QStringLiteral("\nRGM: %1 - %2 - parcela %3").arg(a.rgm, a.nome.trimmed(), a.parcela)
                 + (a.motivo.isEmpty() ? QString() : QStringLiteral(": ") + a.motivo);
    return texto;
}

QDate dataDeVencimento(int dia, int mes, int ano, const QString& tipo, int ALUDATVEN, const LinhaDePlano* plano,
                       bool usaDataDoPlano)
{
    // The plan's date comes first and is returned as it stands, for any title type; neither the
    // student's day nor the month-end adjustment touches it.
    if (usaDataDoPlano && plano && plano->PLANDATVEN.isValid())
        return plano->PLANDATVEN;
    // The student's day is not range-checked here: 35 would reach vencimentoNoMes and come back as
    // an invalid date.
    if (tipo == QLatin1String("P") && ALUDATVEN > 0)
        dia = ALUDATVEN;
    return vencimentoNoMes(dia, mes, ano);
}

QDate vencimentoNoMes(int dia, int mes, int ano)
{
    // The first of the month exists whenever month and year are valid, so it serves both to test
    // them and to give the month's length. Day 31 in February 2023 becomes the 28th, and in
    // February 2024 the 29th.
    const QDate primeiro(ano, mes, 1);
    if (!primeiro.isValid() || dia < 1 || dia > 31)
        return {};
    return QDate(ano, mes, qMin(dia, primeiro.daysInMonth()));
}

const QString& sqlDosEventosDoMes()
{
    // eventosDoMes reads these columns by position: code, description, value, then the twelve
    // month marks in order. Adding or moving a column means changing the indexes there. The unit
    // is part of the join because the same event code may exist in another unit.
    static const QString sql =
        QStringLiteral("SELECT EVECODEVE, EVEDESEVE, EVEVALEVE, EVE2MES01, EVE2MES02, EVE2MES03, EVE2MES04, EVE2MES05, "
                       "EVE2MES06, EVE2MES07, EVE2MES08, EVE2MES09, EVE2MES10, EVE2MES11, EVE2MES12 "
                       "FROM XOVDEVE2, XOVDEVE WHERE EVE2NUMUNI = ? AND EVE2ANOLET = ? AND EVE2NUMMAT = ? "
                       "AND EVE2CODEVE = EVECODEVE AND EVE2NUMUNI = EVENUMUNI ORDER BY EVECODEVE");
    return sql;
}

QList<EventoDoMes> eventosDoMes(const QString& unidade, const QString& ano, const QString& rgm, int mes, bool* ok,
                                QString* erro, db::ComandoDaUnidade* comando)
{
    QList<EventoDoMes> eventos;
    if (ok)
        *ok = true;
    // A month out of range is not a failure: ok stays true, no query runs and the list is empty.
    // The check also keeps the column index below within the twelve marks.
    if (mes < 1 || mes > 12)
        return eventos;
    const QVariantList valores{unidade, ano, rgm};
    // A comando passed in must have been built on the same SQL, since it gets the same three
    // values in the same order and its rows are read by the same positions.
    const db::Resultado r = comando ? comando->executa(valores) : db::executa(sqlDosEventosDoMes(), valores);
    if (ok)
        *ok = r.ok;
    if (!r.ok) {
        if (erro)
            *erro = r.mensagem();
        return {};
    }
    // The marks start at column 3, so month 1 is 2 + 1 and month 3 is column 5, EVE2MES03. Only an
    // exact "X" counts.
    for (const QSqlRecord& linha : r.linhas)
        if (linha.value(2 + mes).toString() == QLatin1String("X"))
            eventos.append({linha.value(0).toString(), linha.value(1).toString(), Dinheiro::deValor(linha.value(2))});
    return eventos;
}

Dinheiro comEventos(Dinheiro valor, const QList<EventoDoMes>& eventos)
{
    for (const EventoDoMes& e : eventos)
        valor = valor + e.EVEVALEVE;
    return valor;
}

bool mesmaIdentidade(const IdentidadeDoTitulo& a, const IdentidadeDoTitulo& b)
{
    if (a.unidade != b.unidade || a.ano != b.ano || a.rgm != b.rgm || a.tipo != b.tipo || a.parcela != b.parcela)
        return false;
    // Two "E" titles of one parcel are different titles when their events differ, say 3 and 7; for
    // the other types the event code is ignored.
    return a.tipo != QLatin1String("E") || a.codigoDoEvento == b.codigoDoEvento;
}

bool existeTitulo(const IdentidadeDoTitulo& t, bool* ok)
{
    db::ConsultaPreparada q(db::ibdb());
    QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? "
        "AND CARTIPPAG = ? AND CARNUMPAR = ?");
    // This extra place marker and the extra bind below depend on the same test and must change
    // together, or the number of values no longer matches the SQL.
    if (t.tipo == QLatin1String("E"))
        sql += QStringLiteral(" AND CARCODEVE = ?");
    q.prepare(sql);
    for (const QString& v : {t.unidade, t.ano, t.rgm, t.tipo, t.parcela})
        q.addBindValue(v);
    if (t.tipo == QLatin1String("E"))
        q.addBindValue(t.codigoDoEvento);
    // A failed query also makes the function return false, so the caller has to look at ok before
    // taking false to mean that the title is not there.
    const bool certo = q.exec() && q.next();
    if (ok)
        *ok = certo;
    return certo && q.value(0).toInt() > 0;
}

bool emAberto(const QDate& CARDATPAG) { return !CARDATPAG.isValid() || CARDATPAG < kPagamentoValidoDesde; }

bool vencido(const QDate& CARDATPAG, const QDate& CARDATVEN, const QDate& hoje)
{
    // The comparison is strict: a title due today is not overdue yet, and one without a due date
    // never is.
    return emAberto(CARDATPAG) && CARDATVEN.isValid() && CARDATVEN < hoje;
}

std::optional<int> tomaNumerosDaSequencia(const QString& unidade, const QString& ano, int quantidade, QString* erro)
{
    const auto falha = [&](const QString& motivo) -> std::optional<int> {
        if (erro)
            *erro = motivo;
        return std::nullopt;
    };
    // With 0 the counter would not move, yet the formula at the end would return a number nobody
    // had taken.
    if (quantidade < 1)
        return falha(QStringLiteral("Não foi possível gravar a seqüência. Contate o administrador."));
    // Taken apart from the run, so runs of other classes go on meanwhile;
    // a run that stores nothing gives its numbers back while they are the
    // last ones taken.
    const db::Resultado r = db::tomaDoContador(
        QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = COALESCE(PARNUMSEQ, 0) + ? "
                       "WHERE PARNUMUNI = ? AND PARDATLET = ? RETURNING PARNUMSEQ"),
        {quantidade, unidade, ano},
        QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = PARNUMSEQ - ? WHERE PARNUMUNI = ? AND PARDATLET = ? AND PARNUMSEQ = ?"));
    // Tested before the general failure, because a wait that ran out is a failure too and would
    // otherwise get the administrator message instead of the advice to try again.
    if (db::esperaEsgotada(r))
        return falha(kOutraEstacaoGerando + QStringLiteral("\n(") + r.erro.text().trimmed() + QLatin1Char(')'));
    if (!r)
        return falha(QStringLiteral("Não foi possível gravar a seqüência. Contate o administrador.\n") + r.mensagem());
    // An update that matches no row is no SQL error; it just returns no number, which is how a
    // missing parameters row shows.
    if (r.valor().isNull())
        return falha(QStringLiteral("Não foi possível gravar a seqüência. Contate o administrador.\n"
                                    "O ano letivo %1 da unidade %2 não tem a linha de parâmetros.")
                         .arg(ano, unidade));
    // The counter comes back already raised, so it is the last number of the block. From 40,
    // taking 5 leaves 45, and 45 - 5 + 1 gives 41 as the first of 41 to 45.
    return r.valor().toInt() - quantidade + 1;
}

std::optional<int> tomaNumeroDaSequencia(const QString& unidade, const QString& ano, QString* erro)
{
    return tomaNumerosDaSequencia(unidade, ano, 1, erro);
}

QString numeroDaSequencia(int numero) { return QString::number(numero).rightJustified(4, QLatin1Char('0')); }

// The refusal is recognised by the index's name inside the error text, so renaming the index in
// the database means changing it here too.
bool tituloDuplicado(const QString& erroDoBanco) { return erroDoBanco.contains(QLatin1String("UX_XOVDCAR_IDENTIDADE")); }

bool nossoNumeroDuplicado(const QString& erroDoBanco) { return db::nossoNumeroRepetido(erroDoBanco); }

// Needs the database's own error text, because the two duplicate cases are told apart by what that
// text contains.
QString erroAoGravarTitulo(const QString& rgm, const QString& parcela, const QString& erroDoBanco)
{
    if (tituloDuplicado(erroDoBanco))
        return QStringLiteral("O título do RGM %1, parcela %2, acaba de ser gravado por outra estação de trabalho.\n"
                              "Gere novamente: os títulos já gravados serão ignorados.")
            .arg(rgm, parcela);
    if (nossoNumeroDuplicado(erroDoBanco))
        return QStringLiteral("O nosso número do título do RGM %1, parcela %2, já é de outro título em aberto do mesmo banco "
                              "(dado agora por outra estação de trabalho ou por outra geração); nada foi gravado.")
            .arg(rgm, parcela);
    return QStringLiteral("O título do RGM %1, parcela %2, não foi gravado: %3").arg(rgm, parcela, db::mensagemDaFalha(erroDoBanco));
}

QList<LinhaDePlano> lePlano(const QString& unidade, const QString& ano, const QString& rgm, const QString& parcela,
                            bool* ok, QString* erro)
{
    const db::Resultado r =
        db::executa(QStringLiteral("SELECT PLANNUMPAR, PLANTIPPAG, PLANVALCAR, PLANPERDES, PLANDATVEN FROM XOVDPLAN "
                                   "WHERE PLANNUMUNI = ? AND PLANANOLET = ? AND PLANNUMMAT = ? AND PLANNUMPAR = ?"),
                    {unidade, ano, rgm, parcela});
    if (ok)
        *ok = r.ok;
    if (!r.ok && erro)
        *erro = r.mensagem();
    QList<LinhaDePlano> linhas;
    // The positions follow the SELECT above; lePlanosDaParcela has the student's number in front,
    // so its positions are one higher.
    for (const QSqlRecord& q : r.linhas)
        linhas.append({q.value(0).toString(), q.value(1).toString(), Dinheiro::deValor(q.value(2)),
                       Dinheiro::deValor(q.value(3)), q.value(4).toDate()});
    return linhas;
}

QHash<QString, LinhaDePlano> lePlanosDaParcela(const QString& unidade, const QString& ano, const QString& parcela,
                                               bool* ok)
{
    QHash<QString, LinhaDePlano> linhas;
    db::ConsultaPreparada q(db::ibdb());
    // The rows are read once from first to last, so the driver need not keep them for going back.
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT PLANNUMMAT, PLANNUMPAR, PLANTIPPAG, PLANVALCAR, PLANPERDES, PLANDATVEN FROM XOVDPLAN "
                             "WHERE PLANNUMUNI = ? AND PLANANOLET = ? AND PLANNUMPAR = ?"));
    for (const QString& v : {unidade, ano, parcela})
        q.addBindValue(v);
    const bool certo = q.exec();
    while (certo && q.next()) {
        const QString rgm = q.value(0).toString();
        // insert would replace an earlier row of the same student, so this check is what keeps the
        // first one. The key is the RGM just as the column gives it, untrimmed, and lookups must
        // use that same form.
        if (!linhas.contains(rgm))
            linhas.insert(rgm, {q.value(1).toString(), q.value(2).toString(), Dinheiro::deValor(q.value(3)),
                                Dinheiro::deValor(q.value(4)), q.value(5).toDate()});
    }
    if (ok)
        *ok = certo;
    return linhas;
}

}  // namespace billing
