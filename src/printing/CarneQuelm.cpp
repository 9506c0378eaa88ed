/*
 * Issues bank slips in two form layouts for the enrolments marked to receive them, recording a
 * title for each slip. recusaDoPedidoQuelm checks the boxes, alunosDoCarneQuelm selects the
 * students and parcelaQuelmExiste tells whether the parcel already has titles. geraCarneQuelm then
 * does the run inside one unit of work: it checks the whole number range, writes each title before
 * printing its slip, and commits after the slips have been checked and the next number stored. A
 * running counter ties each title to its printed slip, and an error returns before the commit.
 */
#include "printing/CarneQuelm.h"
#include "db/ValoresDoAno.h"
#include "db/AnoLetivo.h"
#include "db/Consulta.h"
#include "app/Pagador.h"
#include "db/Familias.h"

#include "billing/RegrasDoTitulo.h"
#include "db/Banco.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/textprint/NoEspaco.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mascara.h"
#include "printing/CarneBrix.h"
#include "db/NossoNumero.h"
#include "printing/GravacaoDeCarnes.h"
#include "platform/ui/Formatos.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

namespace carnes {

using db::Dinheiro;

namespace {

// The day a slip prints: the due date's own (a day the month lacks is its
// last day), the day as typed when there is no date.
QString diaImpresso(const QDate& vencimento, const QString& digitado)
{
    // With 31 typed for a month of 30 days the slip prints 30, the same day the title is recorded
    // with.
    return vencimento.isValid() ? vencimento.toString(QStringLiteral("dd")) : digitado;
}

PagadorComCpf pagador(const QSqlRecord& a)
{
    // The seven columns must stay in the query of alunosDoCarneQuelm: a record asked for a column
    // it lacks gives empty text, not an error, and the payer would silently be left blank.
    auto v = [&a](const char* c) { return a.value(QLatin1String(c)).toString(); };
    return pagadorComCpf(v("ALUMAERES"), v("RESNOMPAI"), v("RESCPFPAI"), v("RESNOMMAE"), v("RESCPFMAE"), v("RESNOMTER"),
                         v("RESCPF"));
}

// The payer's name from its line and column, and its CPF on the line after
// the name (the label alone when nobody pays).
void imprimePagador(matricial::Trabalho& t, int linha, int coluna, const PagadorComCpf& p, const QString& rotuloDoCpf)
{
    imprimeNomeECpf(t, linha, coluna, p.nome, rotuloDoCpf + p.cpf);
}

}  // namespace

// Checks run from the general to the particular and the first refusal is the answer.
// geraCarneQuelm calls this again itself, so a run cannot start with a refused request even if the
// caller did not ask.
QString recusaDoPedidoQuelm(const PedidoDoCarneQuelm& p)
{
    for (const QString& caixa : {p.tipo, p.parcela, p.nossoInicial, p.dia, p.mes})
        if (caixa.trimmed().isEmpty() || caixa.trimmed() == QLatin1String("00"))
            return QStringLiteral("Tipo,\nParcela, nosso n.o,\nDia e Mes\nNão pode ser vazio\n.");
    if (p.periodo) {
        // Padding to five digits makes the text comparison below agree with the numbers: "00099"
        // is less than "00100", while "99" would be greater than "100". Equal ends pass and select
        // a single RGM.
        const QString i = rgmComCincoDigitos(p.rgmInicial), f = rgmComCincoDigitos(p.rgmFinal);
        if (i == QLatin1String("00000") || f == QLatin1String("00000"))
            return QStringLiteral("No periodo,\n rgm´s,\n Não pode ser vazio.");
        if (i > f)
            return QStringLiteral("No periodo,\n rgm inicial\n deve ser menor\n que o final.");
    }
    const QString tipo = p.tipo.trimmed();
    if (tipo != QLatin1String("P") && tipo != QLatin1String("M") && tipo != QLatin1String("E"))
        return QStringLiteral("Tipo inválido: use P, M ou E.");
    return recusaDasCaixasDoCarne(p.dia, p.mes, p.parcela, p.nossoInicial);
}

// Builds the selection from the filled boxes; an empty box adds no condition. RGM order decides
// the order of the slips and so which number each student receives.
std::optional<QList<QSqlRecord>> alunosDoCarneQuelm(const PedidoDoCarneQuelm& p)
{
    QString sql = QStringLiteral(
        "SELECT CLAMAT, CLAVALIND, CLADESESER, CLADESSER, ") + db::diaDeVencimentoDoAno()
        + QStringLiteral(" AS ALUDATVEN, ALUNUMMAT, ALUNOMALU, ALUMAERES, ")
        + db::descontoDoAno() + QStringLiteral(" AS PERDESDOANO, "
        "HISNUMMAT, HISTIPMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, HISVALOR, HISTIPPER, HISPERI, RESNOMPAI, RESNOMMAE, "
        "RESNOMTER, RESNUMTEL, RESPAIRG, RESMAERG, RESCPFPAI, RESCPFMAE, RESCPF "
        "FROM XOVDHIS, XOVDALU, XOVDRES, XOVDCLA WHERE HISNUMUNI = ? AND HISANOLET = ? AND HIS_CARNE = 'S' "
        "AND HISNUMUNI = ALUNUMUNI AND HISNUMUNI = CLANUMUNI "
        "AND HISNUMMAT = ALUNUMMAT AND HISNUMSER = CLACODSER AND ") + db::familiaDoAluno() + QStringLiteral(" ");
    // Each condition appended below adds its values right beside it, since the marks are bound by
    // position.
    QVariantList valores{p.unidade, p.ano};
    if (!p.serie.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISNUMSER = ? ");
        valores << p.serie.trimmed();
    }
    if (!p.turma.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISTIPTUR = ? ");
        valores << p.turma.trimmed();
    }
    // A period takes precedence over the single RGM box, which is then ignored. Both ends belong
    // to the range and are padded because the column is compared as text.
    if (p.periodo) {
        sql += QStringLiteral("AND HISNUMMAT >= ? AND HISNUMMAT <= ? ");
        valores << rgmComCincoDigitos(p.rgmInicial) << rgmComCincoDigitos(p.rgmFinal);
    } else if (!p.rgm.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISNUMMAT = ? ");
        valores << rgmComCincoDigitos(p.rgm);
    }
    sql += QStringLiteral("ORDER BY HISNUMMAT");
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        return std::nullopt;
    QList<QSqlRecord> linhas;
    const QSqlRecord colunas = db::colunasDe(q);
    while (q.next())
        linhas << db::linhaDe(q, colunas);
    return linhas;
}

// Counts the titles of the unit, year, type and parcel, narrowed to one student when the RGM box
// is filled. Settled and open titles count alike.
std::optional<bool> parcelaQuelmExiste(const PedidoDoCarneQuelm& p)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = ? "
                                 "AND CARNUMPAR = ?");
    QVariantList valores{p.unidade, p.ano, p.tipo.trimmed(), p.parcela};
    if (!p.rgm.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND CARNUMMAT = ?");
        valores << rgmComCincoDigitos(p.rgm);
    }
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    // A COUNT yields one row even when nothing matches, so a missing row is treated as a failure
    // and not as "none".
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toInt() > 0;
}

// Starts from 10, or from 0 when HISPERI is S, and adds the student's own percentage when it is
// above zero. 15 gives 25, or 15 with S; 95 would give 105 and is held at 100.
double percentualUnibanco(const QString& HISPERI, double ALUPERDES)
{
    double percentual = HISPERI.trimmed() == QLatin1String("S") ? 0 : 10;
    if (ALUPERDES > 0)
        percentual += ALUPERDES;
    // The discount is of the fee: it never grants more than all of it.
    return qMin(percentual, 100.0);
}

// Returns an amount in reais, not a percentage. The student's discount replaces the class one
// instead of adding to it: with ALUPERDES 5 and CLADESESER 10 the 5 is used, and the 10 applies
// only when the student has none.
double descontoHsbc(double base, double ALUPERDES, double CLADESESER)
{
    return Dinheiro::deReais(base).descontoDe(Dinheiro::deReais(ALUPERDES > 0 ? ALUPERDES : CLADESESER)).reais();
}

// Runs in three stages: checks that write nothing, a loop that writes and prints student by
// student, and a closing that checks the pages, stores the next number and commits. The pages go
// into t as the loop advances and are not taken back on an error, so the caller must see gravado
// true before sending the job to the printer.
ResultadoDoCarneQuelm geraCarneQuelm(LeiauteQuelm leiaute, const PedidoDoCarneQuelm& p, const QList<QSqlRecord>& alunos,
                                     matricial::Trabalho& t, const QDate& hoje)
{
    ResultadoDoCarneQuelm r;
    const bool unibanco = leiaute == LeiauteQuelm::Unibanco;
    const QString tipo = p.tipo.trimmed();
    // Event slips exist in one layout only, so type E passes the general check and is still
    // refused here for the other.
    if (QString recusa = recusaDoPedidoQuelm(p); !recusa.isEmpty() || (!unibanco && tipo == QLatin1String("E"))) {
        r.erro = recusa.isEmpty() ? QStringLiteral("O leiaute HSBC não imprime eventos.") : recusa;
        return r;
    }
    bool anoOk = false;
    // Only the flag matters: the year must be a number, but the year of each due date comes from
    // the student's calendar.
    static_cast<void>(p.ano.toInt(&anoOk));
    if (!anoOk) {
        r.erro = QStringLiteral("Ano letivo inválido.");
        return r;
    }
    const int dia = p.dia.toInt(), mes = p.mes.toInt(), parcela = p.parcela.toInt();
    const QString hojeTexto = hoje.toString(QStringLiteral("dd/MM/yy"));
    // Each student's month: the month of his own calendar (his plan rows).
    QString erroDoPlano;
    const auto calendario = db::CalendarioDoAno::le(p.unidade, p.ano, {}, &erroDoPlano);
    if (!calendario) {
        r.erro = QStringLiteral("Não foi possível ler os planos de pagamento: %1. Nada foi gravado.").arg(erroDoPlano);
        return r;
    }

    // Opened before the first write and committed at the very end, so that titles and sequence are
    // kept together or not at all.
    db::UnidadeDeTrabalho trabalho;
    // Must come before the range check: the sequence must not move between the moment the numbers
    // are checked and the moment they are used.
    if (!travaSequencia(p.unidade, p.ano)) {
        r.erro = QStringLiteral("Parâmetros do ano letivo não encontrados.");
        return r;
    }
    qint64 contador = p.nossoInicial.trimmed().toLongLong();
    // Each slip takes a number: one a student, or one an event marked for the
    // month in the Unibanco event slips. The run's whole range is checked
    // before anything is written.
    const bool slipsDeEventos = unibanco && tipo == QLatin1String("E");
    QHash<QString, QList<billing::EventoDoMes>> eventosDoAluno;
    // The most numbers the run can take. Outside event slips it is one per student; with event
    // slips, three students with 2, 0 and 1 events need 3. Settled titles take no number, so fewer
    // may be used.
    qint64 quantos = slipsDeEventos ? 0 : alunos.size();
    if (slipsDeEventos) {
        for (const QSqlRecord& a : alunos) {
            const QString rgm = a.value(QStringLiteral("ALUNUMMAT")).toString();
            bool ok = false;
            const auto eventos = billing::eventosDoMes(p.unidade, p.ano, rgm, parcela, &ok);
            // An empty list is a student without events; only the flag tells it from a failed
            // read.
            if (!ok) {
                r.erro = QStringLiteral("Não foi possível ler os eventos de %1. Nada foi gravado.")
                             .arg(a.value(QStringLiteral("ALUNOMALU")).toString());
                return r;
            }
            // Kept for the printing loop, which uses this same list instead of reading again, so
            // the slips cannot outnumber the range that was checked.
            eventosDoAluno.insert(rgm, eventos);
            quantos += eventos.size();
        }
    }
    const QString banco = unibanco ? QStringLiteral("409") : QStringLiteral("399");
    // The range begins at the typed number: 1000 with 3 slips covers 1000 to 1002.
    if (const QString ocupada = db::recusaDaFaixaDigitada(banco, contador, quantos); !ocupada.isEmpty()) {
        r.erro = ocupada;
        return r;
    }
    QString erroDoConvenio;
    // Read once, before any title is written, and shared by all the titles of the run.
    const std::optional<QString> convenio = convenioDoCarne(banco, &erroDoConvenio);
    if (!convenio) {
        r.erro = erroDoConvenio + QStringLiteral(" Nada foi gravado.");
        return r;
    }
    bool primeira = true;
    // Called only after a title is written and found not settled, so a skipped student leaves no
    // blank page; the first slip uses the page already open.
    auto novaFolha = [&] {
        if (!primeira)
            t.novaPagina();
        primeira = false;
    };
    // Writes one title under the counter's current number. Callers must handle three outcomes:
    // nullopt has already set r.erro and must end the run; Quitado has added the name to the list
    // and must be skipped without printing or advancing the counter; otherwise the slip is
    // printed.
    auto grava = [&](const QSqlRecord& a, const QString& tipoDoTitulo, int evento, const QDate& vencimento,
                     double valor) -> std::optional<Gravado> {
        // Filled by position, so the values must follow the field order of TituloDoCarne. The
        // discount of the year travels with the title whatever amount is being charged.
        TituloDoCarne titulo{p.unidade, p.ano, a.value(QStringLiteral("ALUNUMMAT")).toString(), tipoDoTitulo, p.parcela,
                             evento, banco, vencimento,
                             Dinheiro::deReais(valor), Dinheiro::deValor(a.value(QStringLiteral("PERDESDOANO"))), *convenio};
        const QString nome = a.value(QStringLiteral("ALUNOMALU")).toString();
        // Stops the run before the write, so no title is stored without a due date.
        if (!vencimento.isValid()) {
            r.erro = QStringLiteral("Vencimento inválido para %1 (%2). Nada foi gravado.").arg(nome, titulo.rgm);
            return std::nullopt;
        }
        QString erro;
        const auto gravado = gravaTituloDoCarne(titulo, QString::number(contador), unibanco, &erro);
        if (!gravado)
            r.erro = QStringLiteral("Título de %1 (%2) não gravado: %3. Nada foi gravado.").arg(nome, titulo.rgm, erro);
        else if (*gravado == Gravado::Quitado)
            r.quitados << nome;
        return gravado;
    };

    for (const QSqlRecord& a : alunos) {
        auto texto = [&a](const char* c) { return a.value(QLatin1String(c)).toString(); };
        auto numero = [&a](const char* c) { return a.value(QLatin1String(c)).toDouble(); };
        const PagadorComCpf quemPaga = pagador(a);
        const QString serieTurno = texto("CLADESSER") + QStringLiteral(" - ") + texto("HISTIPPER");
        const int diaDoAluno = a.value(QStringLiteral("ALUDATVEN")).toInt();
        // Taken per student, since two calendars may place the same month in different years.
        const int ano = calendario->anoDoMes(texto("ALUNUMMAT"), mes);
        const QString anoTexto = QString::number(ano), anoCurto = anoTexto.right(2);

        if (slipsDeEventos) {
            const QList<billing::EventoDoMes> eventos = eventosDoAluno.value(texto("ALUNUMMAT"));
            // The fees' due-day rule: a day the month lacks is its last day.
            const QDate vencimentoDoEvento = billing::vencimentoNoMes(dia, mes, ano);
            const QString vencimentoTexto =
                diaImpresso(vencimentoDoEvento, p.dia) + QLatin1Char('/') + p.mes + QLatin1Char('/') + anoTexto;
            for (const billing::EventoDoMes& e : eventos) {
                // Each event becomes a title of its own, told apart by its code, and is written
                // before its slip so that a refused or settled title never reaches the paper.
                const auto gravado =
                    grava(a, QStringLiteral("E"), e.EVECODEVE.toInt(), vencimentoDoEvento, e.EVEVALEVE.reais());
                if (!gravado)
                    return r;
                // The counter stays where it is, so the next title takes the number this one did
                // not use.
                if (*gravado == Gravado::Quitado)
                    continue;
                novaFolha();
                t.imp(2, 59, vencimentoTexto);
                t.imp(7, 6, hojeTexto);
                // Prints the number the title has just been stored with; the counter may advance
                // only after this line.
                t.imp(7, 15, texto("ALUNUMMAT") + QLatin1Char('-') + QString::number(contador));
                t.imp(7, 47, hojeTexto);
                t.impValor(9, 59, e.EVEVALEVE, QStringLiteral("#,###,##0.00"));
                t.imp(13, 7, QStringLiteral("FAVOR PAGAR NA ESCOLA "));
                t.imp(14, 7, QStringLiteral("REF.:") + e.EVEDESEVE + QStringLiteral(" Parcela:") + p.parcela);
                t.imp(16, 7, texto("ALUNOMALU"));
                t.imp(17, 7, serieTurno);
                imprimePagador(t, 21, 7, quemPaga, QStringLiteral("CPF.: "));
                ++r.boletos;
                ++contador;
            }
            // The event slips have already counted themselves, so the shared counting at the end
            // of the loop must not be reached.
            continue;
        }

        const bool matricula = tipo == QLatin1String("M");
        const QString referencia = matricula ? QStringLiteral("Matricula ") : QStringLiteral("Mensalidade ") + p.parcela;
        // Enrolment charges CLAMAT. A monthly fee is the student's own HISVALOR when above zero,
        // otherwise the class fee.
        const double base = matricula ? numero("CLAMAT") : numero("HISVALOR") > 0 ? numero("HISVALOR") : numero("CLAVALIND");
        if (unibanco) {
            const double percentual = matricula ? 0 : percentualUnibanco(texto("HISPERI"), numero("PERDESDOANO"));
            const QDate vencimento = billing::vencimentoNoMes(diaDoAluno < 1 ? dia : diaDoAluno, mes, ano);
            // The form of the year depends on where the day came from: the typed day 10 of month
            // 03 prints 10/03/2024, a student's own day 10 prints 10/03/24.
            const QString vencimentoTexto = diaDoAluno < 1
                                                ? diaImpresso(vencimento, p.dia) + QLatin1Char('/') + p.mes + QLatin1Char('/') + anoTexto
                                                : diaImpresso(vencimento, ui::doisDigitos(diaDoAluno)) + QLatin1Char('/') + p.mes
                                                      + QLatin1Char('/') + anoCurto;
            const auto gravado = grava(a, tipo, 0, vencimento, base);
            if (!gravado)
                return r;
            if (*gravado == Gravado::Quitado)
                continue;
            novaFolha();
            t.imp(2, 7, QStringLiteral("Apos Vencto. Somente no Unibanco"));
            t.imp(2, 59, vencimentoTexto);
            t.imp(7, 6, hojeTexto);
            t.imp(7, 15, texto("ALUNUMMAT") + QLatin1Char('-') + QString::number(contador));
            t.imp(7, 47, hojeTexto);
            t.impValor(9, 59, base, QStringLiteral("##,##0.00"));
            t.imp(12, 7, QStringLiteral("REF.:") + referencia);
            if (percentual > 0)
                t.imp(13, 7, QStringLiteral("Ate o vencto conceder desconto de ") +
                                 ui::formataMascara(percentual, QStringLiteral("##0")) + QStringLiteral("%."));
            t.imp(14, 7, QStringLiteral("Apos vencto cobrar 2% multa. "));
            t.imp(15, 7, QStringLiteral("Apos vencto cobrar 0,2% de mora diaria. "));
            t.imp(17, 7, texto("ALUNOMALU"));
            t.imp(18, 7, serieTurno);
            imprimePagador(t, 21, 7, quemPaga, QStringLiteral("CPF: "));
        } else {
            // Here the month's events are charged on the fee's own title instead of on separate
            // slips, and their names are printed on it. Enrolment slips carry neither events nor
            // discount.
            double valor = base, desconto = 0;
            QStringList nomesDosEventos;
            if (!matricula) {
                bool ok = false;
                const auto eventos = billing::eventosDoMes(p.unidade, p.ano, texto("ALUNUMMAT"), parcela, &ok);
                // Titles of earlier students may already be written at this point; returning
                // without a commit is what keeps them from staying.
                if (!ok) {
                    r.erro = QStringLiteral("Não foi possível ler os eventos de %1. Nada foi gravado.").arg(texto("ALUNOMALU"));
                    return r;
                }
                for (const billing::EventoDoMes& e : eventos)
                    nomesDosEventos << e.EVEDESEVE;
                valor = billing::comEventos(Dinheiro::deReais(base), eventos).reais();
                // Worked on the base alone, so events added to the amount do not raise the
                // discount.
                desconto = descontoHsbc(base, numero("PERDESDOANO"), numero("CLADESESER"));
            }
            const int diaDoTitulo = diaDoAluno > 0 ? diaDoAluno : dia;
            const QDate vencimento = billing::vencimentoNoMes(diaDoTitulo, mes, ano);
            // The title holds the amount with its events, the same one printed in the amount box.
            const auto gravado = grava(a, tipo, 0, vencimento, valor);
            if (!gravado)
                return r;
            if (*gravado == Gravado::Quitado)
                continue;
            novaFolha();
            t.imp(4, 64, diaImpresso(vencimento, ui::doisDigitos(diaDoTitulo)) + QLatin1Char('/') + p.mes + QLatin1Char('/') + anoCurto);
            t.imp(8, 2, hojeTexto);
            t.imp(8, 11, texto("ALUNUMMAT"));
            t.imp(8, 45, hojeTexto);
            t.impValor(10, 63, valor, QStringLiteral("##,##0.00"));
            t.imp(12, 3, QStringLiteral("REF.:"));
            t.imp(12, 11, referencia);
            // Events that take more than line 13 push the instructions down,
            // and the student and payer too once they fill the blank line 17.
            const int abaixo = matricial::impInteiro(t, 13, 3, t.formato().colunas, nomesDosEventos.join(QStringLiteral(" + "))) - 1;
            // The blank line absorbs the first extra line: with two lines of events the student
            // stays at 18, and with three the instructions end at 18 and the student moves to 19.
            // The floor of 0 keeps this block from rising above its usual place.
            const int depois = std::max(0, abaixo - 1);
            if (desconto > 0)
                t.imp(14 + abaixo, 3, QStringLiteral("Ate o vencto conceder desconto de R$ ") +
                                          ui::formataMascara(desconto, QStringLiteral("##,##0.00")));
            t.imp(15 + abaixo, 3, QStringLiteral("Apos vencto cobrar 2% multa. "));
            t.imp(16 + abaixo, 3, QStringLiteral("Apos vencto cobrar 0,2% de mora diaria. "));
            t.imp(18 + depois, 3, texto("ALUNOMALU"));
            t.imp(19 + depois, 3, serieTurno);
            imprimePagador(t, 22 + depois, 3, quemPaga, QStringLiteral("CPF: "));
        }
        // Reached only by a printed slip, so slips and numbers advance together.
        ++r.boletos;
        ++contador;
    }
    // The slips are checked before anything is kept: titles and a moved
    // sequence must not stay behind a job the printer refuses.
    if (!t.transbordos().isEmpty()) {
        r.erro = matricial::avisoDeTransbordo(t) + QStringLiteral("\nNada foi gravado.");
        r.boletos = 0;
        return r;
    }
    // One number is left between two runs.
    r.proximo = contador + 1;
    // Stored before the commit, in the same unit as the titles; a sequence saved apart could offer
    // numbers that titles already hold.
    if (QString erro; !gravaProximoNossoNumero(p.unidade, p.ano, banco, r.proximo, &erro)) {
        r.erro = erro + QStringLiteral(" Nada foi gravado.");
        r.boletos = 0;
        return r;
    }
    if (!trabalho.commit()) {
        r.erro = QStringLiteral("Não foi possível gravar os títulos: %1. Nada foi gravado.").arg(trabalho.erro());
        return r;
    }
    // Set only once the commit has succeeded, which makes it the one sign that the titles exist.
    r.gravado = true;
    return r;
}

}  // namespace carnes
