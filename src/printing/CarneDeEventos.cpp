/*
 * Creates or rewrites the titles of one event parcel for a group of students, all of them or none.
 * The caller checks the request with recusaDoPedido, may ask parcelaDeEventoExiste about earlier
 * titles, and passes the rows of alunosDoCarneDeEventos to geraCarneDeEventos. That one reads the
 * event and the calendar, opens a unit of work, drops students whose enrolment does not bill the
 * month, checks the number range, writes the titles and stores the next number. Any failure
 * returns before the commit, with the reason in erro.
 */
#include "printing/CarneDeEventos.h"
#include "db/AnoLetivo.h"
#include "db/Familias.h"
#include "db/ValoresDoAno.h"

#include "billing/MesesDaMatricula.h"
#include "billing/RegrasDoTitulo.h"
#include "db/Dinheiro.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/NossoNumero.h"
#include "db/UnidadeDeTrabalho.h"
#include "printing/CarneBrix.h"
#include "printing/GravacaoDeCarnes.h"
#include "platform/ui/Formatos.h"

#include <QSet>
#include <QSqlQuery>

namespace carnes {

namespace {

// Takes a text such as "07 - Judô" and gives 7; "7 - Judô" gives 7 as well, since the space is
// trimmed. Text without a leading number gives 0, which recusaDoPedido refuses.
int codigoDoEvento(const QString& evento) { return evento.left(2).trimmed().toInt(); }

const QString kBancoDosEventos = QStringLiteral("001");

}  // namespace

// Returns the message to show, or an empty string when the request can go on. The order matters to
// the user: missing boxes are named before the content of the filled ones is judged.
QString recusaDoPedido(const PedidoDoCarneDeEventos& p)
{
    if (p.evento.trimmed().isEmpty())
        return QStringLiteral(" Eventos  \nNão pode ser vazio\n.");
    for (const QString& caixa : {p.parcela, p.nossoInicial, p.dia, p.mes})
        if (caixa.trimmed().isEmpty() || caixa.trimmed() == QLatin1String("00"))
            return QStringLiteral("Tipo,\nParcela, nosso n.o,\nDia e Mes\nNão pode ser vazio\n.");
    if (const QString recusa = recusaDasCaixasDoCarne(p.dia, p.mes, p.parcela, p.nossoInicial); !recusa.isEmpty())
        return recusa;
    if (codigoDoEvento(p.evento) <= 0)
        return QStringLiteral("Evento inválido.");
    return {};
}

// Blank series, class and RGM boxes add no condition, so with all three blank the whole unit comes
// back. The column aliases are part of the contract: geraCarneDeEventos reads ALUDATVEN,
// PERDESDOANO and the enrolment columns from these rows. A row whose HISTIPMAT is null is left out
// too, as SQL does not count null as different from 'A'.
std::optional<QList<QSqlRecord>> alunosDoCarneDeEventos(const PedidoDoCarneDeEventos& p)
{
    QString sql = QStringLiteral(
        "SELECT ALUNUMMAT, ALUNOMALU, ") + db::diaDeVencimentoDoAno() + QStringLiteral(" AS ALUDATVEN, ")
        + db::descontoDoAno() + QStringLiteral(" AS PERDESDOANO, HISNUMSER, HISTIPTUR, HISTIPMAT, ")
        + billing::colunasDaMatriculaDoAno()
        + QStringLiteral(" FROM XOVDHIS, XOVDALU, XOVDCLA WHERE HISNUMUNI = ? AND HISANOLET = ? "
        "AND HISTIPMAT <> 'A' "
        "AND HISNUMUNI = ALUNUMUNI AND HISNUMUNI = CLANUMUNI "
        "AND HISNUMMAT = ALUNUMMAT AND HISNUMSER = CLACODSER AND ") + db::temFamilia() + QStringLiteral(" ");
    QVariantList valores{p.unidade, p.ano};
    if (!p.serie.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISNUMSER = ? ");
        valores << p.serie.trimmed();
    }
    if (!p.turma.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISTIPTUR = ? ");
        valores << p.turma.trimmed();
    }
    if (!p.rgm.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISNUMMAT = ? ");
        // An RGM that is not a number searches for 00000 instead of being ignored, which would
        // widen the run to the whole unit.
        valores << rgmComCincoDigitos(p.rgm);
    }
    sql += QStringLiteral("ORDER BY HISNUMMAT");
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    // nullopt keeps a failed query apart from an empty list, which just means nobody matched.
    if (!q.exec())
        return std::nullopt;
    QList<QSqlRecord> linhas;
    const QSqlRecord colunas = db::colunasDe(q);
    while (q.next())
        linhas << db::linhaDe(q, colunas);
    return linhas;
}

// Tells whether any student in the selection already has this event's parcel. The join with
// XOVDHIS is there for the series and class filters, as the title itself is not asked for them.
// The answer has three states: nullopt must not be taken for "no".
std::optional<bool> parcelaDeEventoExiste(const PedidoDoCarneDeEventos& p)
{
    QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM XOVDCAR, XOVDHIS WHERE CARNUMUNI = ? AND CARNUMUNI = HISNUMUNI "
        "AND CARANOLET = HISANOLET AND CARNUMMAT = HISNUMMAT AND CARANOLET = ? AND CARTIPPAG = 'E' "
        "AND CARNUMPAR = ? AND CARCODEVE = ? ");
    QVariantList valores{p.unidade, p.ano, p.parcela, codigoDoEvento(p.evento)};
    if (!p.serie.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISNUMSER = ? ");
        valores << p.serie.trimmed();
    }
    if (!p.turma.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISTIPTUR = ? ");
        valores << p.turma.trimmed();
    }
    if (!p.rgm.trimmed().isEmpty()) {
        sql += QStringLiteral("AND CARNUMMAT = ? ");
        valores << rgmComCincoDigitos(p.rgm);
    }
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    // COUNT(*) returns one row even when nothing matches, so a missing row is a failure and not a
    // zero.
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toInt() > 0;
}

// The student's own day wins over the typed one: with 10 typed, a student with day 5 is due on the
// 5th, and one with 0 on the 10th.
QDate vencimentoDoEvento(int dia, int mes, int ano, int ALUDATVEN)
{
    return billing::vencimentoNoMes(ALUDATVEN > 0 ? ALUDATVEN : dia, mes, ano);
}

ResultadoDoCarneDeEventos geraCarneDeEventos(const PedidoDoCarneDeEventos& p, const QList<QSqlRecord>& alunos)
{
    ResultadoDoCarneDeEventos r;
    // Checked again here, so the numbers read from the boxes below hold even if the caller skipped
    // the check.
    if (const QString recusa = recusaDoPedido(p); !recusa.isEmpty()) {
        r.erro = recusa;
        return r;
    }
    bool anoOk = false;
    // Only whether the year is a number matters; the queries go on using its text.
    static_cast<void>(p.ano.toInt(&anoOk));
    if (!anoOk) {
        r.erro = QStringLiteral("Ano letivo inválido.");
        return r;
    }
    const int codigo = codigoDoEvento(p.evento);
    db::ConsultaPreparada eve(db::ibdb());
    eve.prepare(QStringLiteral("SELECT EVEVALEVE, EVE_DATA_INICIAL, EVE_DATA_FINAL FROM XOVDEVE WHERE EVENUMUNI = ? AND EVECODEVE = ?"));
    eve.addBindValue(p.unidade);
    // The catalogue is searched by the code as two digits, "07" for 7, while the titles' CARCODEVE
    // is compared with the plain number.
    eve.addBindValue(ui::doisDigitos(codigo));
    if (!eve.exec() || !eve.next()) {
        r.erro = QStringLiteral("Evento não encontrado no cadastro da unidade.");
        return r;
    }
    const db::Dinheiro valor = db::Dinheiro::deValor(eve.value(0));
    // Each student's month: that of the event's dates, else of his calendar.
    const QDate inicioDoEvento = eve.value(1).toDate(), fimDoEvento = eve.value(2).toDate();
    QString erroDoPlano;
    const auto calendario = db::CalendarioDoAno::le(p.unidade, p.ano, {}, &erroDoPlano);
    if (!calendario) {
        r.erro = QStringLiteral("Não foi possível ler os planos de pagamento: %1\nNada foi gravado.").arg(erroDoPlano);
        return r;
    }

    // Every return from here to the commit leaves the work uncommitted, which is what the "Nada
    // foi gravado" messages count on. Keep new writes between these two points.
    db::UnidadeDeTrabalho trabalho;
    if (!travaSequencia(p.unidade, p.ano)) {
        r.erro = QStringLiteral("Parâmetros do ano letivo não encontrados.");
        return r;
    }
    qint64 contador = p.nossoInicial.trimmed().toLongLong();
    // Only a student without the event's title takes a number: the run's
    // whole range is checked before anything is written.
    const db::Resultado existentes = db::executa(
        QStringLiteral("SELECT CARNUMMAT FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = 'E' "
                       "AND CARNUMPAR = ? AND CARCODEVE = ?"),
        {p.unidade, p.ano, p.parcela, codigo});
    if (!existentes) {
        r.erro = QStringLiteral("Não foi possível consultar os títulos do evento: %1\nNada foi gravado.").arg(existentes.mensagem());
        return r;
    }
    // Trimmed on both sides of each lookup: a padded RGM would otherwise miss its title and be
    // counted as new.
    QSet<QString> comTitulo;
    for (const QSqlRecord& l : existentes.linhas)
        comTitulo.insert(l.value(0).toString().trimmed());
    // A new title only for a month his enrolment here bills: a transferred
    // record, the months before he left; a newcomer, from the month he
    // came in. The others are named.
    billing::MesesDaMatricula meses(p.unidade, p.ano, QStringLiteral("E"));
    // The month test and the due dates then follow the same calendar that was read above.
    meses.usaCalendario(*calendario);
    QList<QSqlRecord> daGeracao;
    for (const QSqlRecord& a : alunos) {
        const QString rgm = a.value(QStringLiteral("ALUNUMMAT")).toString();
        const int mes = p.mes.toInt();
        const QDate doMes(calendario->anoDoMes(rgm, mes, inicioDoEvento, fimDoEvento), mes, 1);
        // A student who already has the title skips the enrolment test and stays in the run, so
        // his title can still be rewritten or reported as paid.
        if (!comTitulo.contains(rgm.trimmed())
            && meses.cobra(billing::matriculaDoAno(a), rgm, p.parcela, doMes) != billing::CobrancaDoMes::Cobra) {
            r.foraDaMatricula << billing::foraDaMatricula(billing::matriculaDoAno(a), rgm,
                                                          a.value(QStringLiteral("ALUNOMALU")).toString(), p.parcela);
            continue;
        }
        daGeracao << a;
    }
    // With 30 students left and 4 of them holding the title, 26 numbers are needed, and the range
    // checked starts at the typed number.
    qint64 quantos = 0;
    for (const QSqlRecord& a : daGeracao)
        quantos += comTitulo.contains(a.value(QStringLiteral("ALUNUMMAT")).toString().trimmed()) ? 0 : 1;
    if (const QString ocupada = db::recusaDaFaixaDigitada(kBancoDosEventos, contador, quantos); !ocupada.isEmpty()) {
        r.erro = ocupada;
        return r;
    }
    QString erroDoConvenio;
    // Read once for the whole run and before the first title, so a missing agreement stops it with
    // nothing to undo.
    const std::optional<QString> convenio = convenioDoCarne(kBancoDosEventos, &erroDoConvenio);
    if (!convenio) {
        r.erro = erroDoConvenio + QStringLiteral(" Nada foi gravado.");
        return r;
    }
    for (const QSqlRecord& a : daGeracao) {
        const QString nome = a.value(QStringLiteral("ALUNOMALU")).toString();
        TituloDoCarne t;
        t.unidade = p.unidade;
        t.ano = p.ano;
        t.rgm = a.value(QStringLiteral("ALUNUMMAT")).toString();
        t.tipo = QStringLiteral("E");
        t.parcela = p.parcela;
        t.codigoEvento = codigo;
        t.banco = kBancoDosEventos;
        t.convenio = *convenio;
        t.valor = valor;
        // The discount of his year: the student's now may be a later year's.
        t.desconto = db::Dinheiro::deValor(a.value(QStringLiteral("PERDESDOANO")));
        t.vencimento = vencimentoDoEvento(p.dia.toInt(), p.mes.toInt(),
                                          calendario->anoDoMes(t.rgm, p.mes.toInt(), inicioDoEvento, fimDoEvento),
                                          a.value(QStringLiteral("ALUDATVEN")).toInt());
        QString erro;
        if (!t.vencimento.isValid()) {
            r.erro = QStringLiteral("Vencimento inválido para %1 (%2). Nada foi gravado.").arg(nome, t.rgm);
            return r;
        }
        // contador is only offered here: it advances when the title turns out to be new. A
        // rewritten or paid one leaves it for the next student, which keeps the run's numbers
        // without gaps and within the range checked above.
        const auto gravado = gravaTituloDoCarne(t, QString::number(contador), false, &erro);
        if (!gravado) {
            r.erro = QStringLiteral("Título de %1 (%2) não gravado: %3. Nada foi gravado.").arg(nome, t.rgm, erro);
            return r;
        }
        if (*gravado == Gravado::Novo) {
            ++r.novos;
            ++contador;
        } else if (*gravado == Gravado::Regravado) {
            r.regravados << nome;
        } else {
            r.quitados << nome;
        }
    }
    // One number is left between two runs.
    r.proximo = contador + 1;
    // From 500 with 26 new titles, the run uses 500 to 525, contador ends at 526 and 527 is
    // stored. It belongs to the same unit of work, so the titles and the next number are kept or
    // lost together.
    if (QString erro; !gravaProximoNossoNumero(p.unidade, p.ano, kBancoDosEventos, r.proximo, &erro)) {
        r.erro = erro + QStringLiteral(" Nada foi gravado.");
        return r;
    }
    if (!trabalho.commit()) {
        r.erro = QStringLiteral("Não foi possível gravar os títulos: %1. Nada foi gravado.").arg(trabalho.erro());
        return r;
    }
    // Set only after the commit. On a late failure novos and the name lists may already be partly
    // filled, so callers must look at gravado before reporting them.
    r.gravado = true;
    return r;
}

}  // namespace carnes
