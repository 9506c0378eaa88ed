/*
 * Checks the numbers typed for a booklet run, proposes and locks its nosso número sequence, and
 * records each slip's title. The sequence is PARNUMSEQ in XOVDPAR, one row per unit and year, kept
 * in step with the bank's own series; titles are in XOVDCAR. A run would lock the sequence with
 * travaSequencia, record titles one by one with gravaTituloDoCarne, and store the next number with
 * gravaProximoNossoNumero. No transaction is begun or committed in these functions, so the caller
 * must hold one around those steps and roll it back when one fails.
 */
#include "printing/GravacaoDeCarnes.h"

#include "billing/RegrasDoTitulo.h"
#include "billing/TCarne.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/NossoNumero.h"

#include <QSqlError>
#include <QSqlQuery>

namespace carnes {

namespace {

// Both limits are included. Empty text, text with other characters and a number too big for int
// all leave ok false and are refused, while " 05 " is trimmed and read as 5.
bool numeroEntre(const QString& texto, int minimo, int maximo)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok && n >= minimo && n <= maximo;
}

}  // namespace

// Boxes are checked in the order of the parameters and the first bad one gives the text; an empty
// result means all passed.
QString recusaDasCaixasDoCarne(const QString& dia, const QString& mes, const QString& parcela, const QString& nossoInicial)
{
    if (!numeroEntre(dia, 1, 31))
        return QStringLiteral("Dia inválido.");
    if (!numeroEntre(mes, 1, 12))
        return QStringLiteral("Mês inválido.");
    if (!numeroEntre(parcela, 1, 12))
        return QStringLiteral("Parcela inválida.");
    bool ok = false;
    // The conversion on the left runs first, so ok is already set when it is read. A failed
    // conversion gives 0 and is refused along with zero and negative numbers.
    if (nossoInicial.trimmed().toLongLong(&ok) <= 0 || !ok)
        return QStringLiteral("Nosso nº inicial inválido.");
    return {};
}

using db::Dinheiro;

// Has three outcomes: true at the first bank where the number is taken, false when no bank has it,
// and nullopt when a bank could not be asked. Text that is not a number counts as not used, so its
// format must be refused separately, as recusaDasCaixasDoCarne does.
std::optional<bool> nossoNumeroUsado(const QStringList& bancos, const QString& nosso)
{
    bool ok = false;
    const qint64 numero = nosso.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    for (const QString& banco : bancos) {
        const QString ocupada = db::faixaDeNossoNumeroOcupada(banco, numero, 1);
        // A failed check is told from a taken number only by how the message begins, so this
        // prefix must follow the wording of db::faixaDeNossoNumeroOcupada. It has to come before
        // the test below, which would otherwise report the failure as a used number.
        if (ocupada.startsWith(QStringLiteral("Não foi possível")))
            return std::nullopt;
        if (!ocupada.isEmpty())
            return true;
    }
    return false;
}

QString nossoInicialProposto(const QString& unidade, const QString& ano, const QStringList& bancos)
{
    const db::Resultado r =
        db::executa(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR WHERE PARNUMUNI = ? AND PARDATLET = ?"), {unidade, ano});
    if (!r || r.linhas.isEmpty())
        return {};
    qint64 proposto = r.valor().toLongLong();
    // Each bank starts from the number the one before it proposed. With the sequence at 120 and a
    // first bank that answers 150, the second is asked from 150. One bank without an answer leaves
    // the whole proposal empty.
    for (const QString& banco : bancos) {
        const auto doBanco = db::nossoNumeroPropostoDoBanco(banco, proposto, nullptr);
        if (!doBanco)
            return {};
        proposto = *doBanco;
    }
    return QString::number(proposto);
}

// The UPDATE changes nothing but a null, which becomes 0; its use is the lock it takes on the row,
// which makes another run for the same unit and year wait until this transaction ends. nullopt
// means the query failed or the year has no row, and is distinct from a sequence of 0.
std::optional<int> travaSequencia(const QString& unidade, const QString& ano)
{
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = COALESCE(PARNUMSEQ, 0) "
                             "WHERE PARNUMUNI = ? AND PARDATLET = ? RETURNING PARNUMSEQ"));
    q.addBindValue(unidade);
    q.addBindValue(ano);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

bool gravaProximoNossoNumero(const QString& unidade, const QString& ano, const QString& banco, qint64 proximo, QString* erro)
{
    // The bank's series moves first. If the year's row then fails, the bank has already advanced,
    // and only the caller's rollback brings the two back in step.
    if (!db::avancaNossoNumeroDoBanco(banco, proximo, erro))
        return false;
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = ? WHERE PARNUMUNI = ? AND PARDATLET = ? RETURNING PARNUMSEQ"));
    q.addBindValue(proximo);
    q.addBindValue(unidade);
    q.addBindValue(ano);
    // An UPDATE that matches no row still succeeds, so it is the returned row that proves the unit
    // and year exist.
    if (q.exec() && q.next())
        return true;
    if (erro)
        *erro = QStringLiteral("Não foi possível gravar a sequência do ano.");
    return false;
}

std::optional<QString> convenioDoCarne(const QString& banco, QString* erro)
{
    const auto c = db::convenioDosNumerosDigitados(banco, erro);
    if (!c)
        return std::nullopt;
    return c->chave();
}

// Looks the title up by its identity and then either leaves a settled one alone (Quitado), updates
// an open one (Regravado) or inserts it (Novo). nullopt means nothing was recorded for this title
// and the run should stop with the text in erro. trocaNosso says whether an existing title takes
// the number in nosso; a new title takes it either way.
std::optional<Gravado> gravaTituloDoCarne(const TituloDoCarne& t, const QString& nosso, bool trocaNosso, QString* erro)
{
    // Turns the database's text into one for the user. A repeated nosso número gets its own
    // message with the bank, number, RGM and parcel.
    auto falha = [erro, &t, &nosso](const QString& motivo) -> std::optional<Gravado> {
        if (erro)
            *erro = db::nossoNumeroRepetido(motivo)
                        ? db::mensagemDeNossoNumeroRepetido(t.banco, nosso, QStringLiteral("RGM %1, parcela %2").arg(t.rgm, t.parcela))
                        : db::mensagemDaFalha(motivo);
        return std::nullopt;
    };
    // For type E the event code is part of the identity; without it, two events with the same
    // parcel number for one student would be taken for one title.
    const bool evento = t.tipo == QLatin1String("E");
    const QString identidade = QStringLiteral("CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = ? "
                                              "AND CARNUMPAR = ?") +
                               (evento ? QStringLiteral(" AND CARCODEVE = ?") : QString());
    // Binds in the order of the placeholders in identidade, with the event code last. A field
    // added to one must be added to the other in the same place, and to the values of the UPDATE
    // below.
    auto ligaIdentidade = [&](QSqlQuery& q) {
        for (const QString& v : {t.unidade, t.ano, t.rgm, t.tipo, t.parcela})
            q.addBindValue(v);
        if (evento)
            q.addBindValue(t.codigoEvento);
    };
    db::ConsultaPreparada busca(db::ibdb());
    busca.prepare(QStringLiteral("SELECT CARDATPAG, CARNUMBAN, CARNOSSO, CARDATVEN, CARVALPAG, CARCONVENIO FROM XOVDCAR WHERE ")
                  + identidade);
    ligaIdentidade(busca);
    if (!busca.exec())
        return falha(busca.lastError().text());
    const db::SerieDoConvenio serie = db::serieDaChave(t.banco, t.convenio);
    bool existe = false;
    QString nossoLido;
    // Every row found goes through these checks before anything is written. A settled row ends the
    // search at once and is reported as an outcome, not as an error.
    while (busca.next()) {
        existe = true;
        if (!billing::emAberto(busca.value(0).toDate()))
            return Gravado::Quitado;
        // A title another bank or agreement numbered or sent is charged by
        // that agreement's slip or file: neither its number nor what it
        // charges changes here.
        const QString motivo =
            db::recusaDoTitulo(serie, busca.value(1).toString(), busca.value(2).toString(), {}, busca.value(5).toString());
        if (!motivo.isEmpty()) {
            if (erro)
                *erro = QStringLiteral("o título do RGM %1, parcela %2, %3: ele guarda o banco e o número do boleto que o "
                                       "pagador tem em mãos")
                            .arg(t.rgm, t.parcela, motivo);
            return std::nullopt;
        }
        nossoLido = busca.value(2).toString().trimmed();
        // A title that holds a number had its bank slip printed, and one a
        // remittance marked with its agreement was sent to the bank: the
        // payer holds that slip's number, due date and amount, and the bank's
        // return finds the title by them. A run that gives its slips numbers
        // of the bank prints it again as it stands, or not at all.
        const bool enviado = !busca.value(5).toString().trimmed().isEmpty();
        // Leading zeros are ignored, so "00123" read and "123" given are the same number and do
        // not count as a change.
        const bool mudaONumero = trocaNosso && db::semZerosAEsquerda(nossoLido) != db::semZerosAEsquerda(nosso);
        const bool mudaOVencimento = busca.value(3).toDate() != t.vencimento;
        // Amounts are compared in whole centavos, so a difference below a centavo in the stored
        // value is not taken for a new amount.
        const qint64 valorLido = Dinheiro::deValor(busca.value(4)).arredondaParaCentavos();
        const bool mudaOValor = valorLido != t.valor.arredondaParaCentavos();
        // A title numbered 123, due 10/03, at 150,00 passes when the run brings the same three
        // values, and is refused if the due date becomes 15/03. With trocaNosso false this test
        // does not apply, and an open title's date and amount can change while its number stays.
        if (trocaNosso && (!db::semNossoNumero(nossoLido) || enviado) && (mudaONumero || mudaOVencimento || mudaOValor)) {
            // The first text is for a title sent without a number, so it has none to show.
            // Centavos are padded to two digits: 15005 prints as "150,05".
            if (erro && db::semNossoNumero(nossoLido))
                *erro = QStringLiteral("o título do RGM %1, parcela %2, já foi enviado ao banco, com vencimento %3 e valor %4: o "
                                       "pagador recebe esse boleto, e o retorno do banco acha o título por ele; um boleto novo "
                                       "não é gravado sobre ele")
                            .arg(t.rgm, t.parcela, busca.value(3).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                                 QStringLiteral("%1,%2").arg(valorLido / 100).arg(qAbs(valorLido % 100), 2, 10, QLatin1Char('0')));
            else if (erro)
                *erro = QStringLiteral("o título do RGM %1, parcela %2, já tem o boleto de nosso número %3, vencimento %4 e "
                                       "valor %5 impresso: o pagador tem esse boleto em mãos, e o retorno do banco acha o título "
                                       "por ele; um boleto novo com %6 não é gravado sobre ele")
                            .arg(t.rgm, t.parcela, nossoLido, busca.value(3).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                                 QStringLiteral("%1,%2").arg(valorLido / 100).arg(qAbs(valorLido % 100), 2, 10, QLatin1Char('0')),
                                 mudaONumero ? QStringLiteral("outro número")
                                 : mudaOVencimento ? QStringLiteral("outro vencimento")
                                                   : QStringLiteral("outro valor"));
            return std::nullopt;
        }
    }
    if (existe) {
        // An existing title must not lose its due date to an invalid one, so the UPDATE is refused
        // before it is built.
        if (!t.vencimento.isValid())
            return falha(QStringLiteral("vencimento inválido"));
        // Written only while the title is as it was read: still open, of no
        // other bank, and holding no number or the number read. Another
        // workstation may have settled it, or printed its slip with a number
        // of its own, since.
        db::CondicaoSql guarda = db::condicaoDeTituloNumeravel(serie);
        // The brackets keep the OR inside the guard; without them any title holding no number
        // would match, whatever its identity. nossoLido was trimmed when read, so the column is
        // trimmed too.
        guarda.sql += QStringLiteral(" AND (") + QLatin1String(db::kSemNossoNumero)
                      + QStringLiteral(" OR TRIM(COALESCE(CARNOSSO, '')) = CAST(? AS VARCHAR(20)))");
        guarda.valores << nossoLido;
        // A new number is of the run's bank's series: the title takes that
        // bank with it, so the bank's return finds it and its old bank's
        // series keeps no number it did not give.
        QVariantList valores{t.valor.reais(), t.valor.reais(), t.vencimento, t.desconto.reais()};
        if (trocaNosso)
            valores << nosso << t.banco << db::convenioGravado(t.convenio, nosso);
        // Values follow the statement's placeholders: the SET fields, then the identity, then the
        // guard's own values, added at the call.
        valores << t.unidade << t.ano << t.rgm << t.tipo << t.parcela;
        if (evento)
            valores << t.codigoEvento;
        const db::Resultado regravado =
            db::executa(QStringLiteral("UPDATE XOVDCAR SET CARVALCAR = ?, CARVALPAG = ?, CARDATVEN = ?, CARPERDES = ?")
                            + (trocaNosso ? QStringLiteral(", CARNOSSO = ?, CARNUMBAN = ?, CARCONVENIO = ?") : QString())
                            + QStringLiteral(" WHERE ") + identidade + QStringLiteral(" AND ") + guarda.sql,
                        valores + guarda.valores);
        // No affected row means the guard no longer matched, so the title changed after it was
        // read. This comes before the general failure below so that a conflict gets this message
        // and not a database error.
        if (regravado.falha == db::Falha::Conflito || (regravado && regravado.afetadas < 1)) {
            if (erro)
                *erro = QStringLiteral("o título do RGM %1, parcela %2, foi pago ou numerado por outra estação de trabalho "
                                       "durante a gravação")
                            .arg(t.rgm, t.parcela);
            return std::nullopt;
        }
        if (!regravado)
            return falha(regravado.erro.text());
        return Gravado::Regravado;
    }
    billing::TCarne novo;
    novo.CARNUMUNI = t.unidade;
    novo.CARANOLET = t.ano;
    novo.CARNUMMAT = t.rgm;
    novo.CARNUMBAN = t.banco;
    novo.CARNUMPAR = t.parcela;
    novo.CARCODEVE = t.codigoEvento;
    novo.CARTIPPAG = t.tipo;
    novo.CARNOSSO = nosso;
    novo.CARCONVENIO = t.convenio;
    novo.CARCODIND = QStringLiteral("R$");
    novo.CARPERDES = t.desconto;
    novo.CARVALCAR = t.valor;
    novo.CARVALPAG = t.valor;
    // Unlike an update, a new title with an invalid due date is not refused here; it goes on to
    // GravaCarne with a null date.
    novo.CARDATVEN = t.vencimento.isValid() ? t.vencimento : QDate();
    QString motivo;
    // Going through falha gives a number already taken the same message as in the update.
    if (!novo.GravaCarne(&motivo))
        return falha(motivo);
    return Gravado::Novo;
}

}  // namespace carnes
