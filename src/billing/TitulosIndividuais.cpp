/*
 * Writes a single title into XOVDCAR for one student, and supplies the lists it is chosen from:
 * the student's rows, his existing titles and the unit's events. A student row read by
 * alunosParaGeracao goes, with the box texts, to geraTituloDaParcela or geraTituloDeEvento. Both
 * check the student and the boxes, settle value and due date, and hand a NovoTitulo to grava,
 * which tests for an existing title and inserts in one unit of work. Parcels pass two more tests
 * on the way: that there is something to bill, and that this unit bills the month. Refusals show
 * their message where they are found, so callers just pass the Geracao result on.
 */
#include "billing/TitulosIndividuais.h"
#include "db/AnoLetivo.h"
#include "db/Consulta.h"

#include "billing/MesesDaMatricula.h"
#include "billing/RegrasDoTitulo.h"
#include "db/Banco.h"
#include "db/Familias.h"
#include "db/Transferencias.h"
#include "db/Unidades.h"
#include "db/ValoresDoAno.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "platform/ui/Mensagens.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace billing {

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// The amount rounded to cents, as the title stores it.
Dinheiro emCentavos(Dinheiro valor) { return Dinheiro::deCentavos(valor.arredondaParaCentavos()); }

// A box holding a whole number: 0 when blank, nullopt when it is not a number.
std::optional<int> inteiroDaCaixa(const QString& texto)
{
    // Callers read any result of 0 or less as "no day typed" and fall back to the reference date,
    // so " 7 " gives 7, a blank box gives 0 and "7a" gives nullopt, which they refuse.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The enrolment date, or today when it is missing or before 1950.
QDate dataDeReferencia(const AlunoDaGeracao& aluno, const QDate& hoje)
{
    // A date of 31/12/1949 yields today, while 01/01/1950 is kept. The callers use just the day of
    // the result.
    return aluno.HISDATMAT.isValid() && aluno.HISDATMAT.year() >= 1950 ? aluno.HISDATMAT : hoje;
}

// The due date of the day and month of the student's school year, in the
// month of his own calendar (his plan rows), by the one due-day rule (a day
// the month lacks falls on its last day). nullopt (and the user told) when
// the day or the month is out of range or his plan could not be read.
std::optional<QDate> vencimento(int dia, int mes, const QString& unidade, const QString& ano, const QString& rgm)
{
    QString erro;
    // The read failure is told to the user here, so on nullopt the callers return Recusado without
    // a message of their own.
    const auto calendario = db::CalendarioDoAno::le(unidade.trimmed(), ano.trimmed(), rgm, &erro);
    if (!calendario) {
        ui::avisa(kAtencao, QStringLiteral("Não foi possível ler o plano de pagamento do aluno: ") + erro);
        return std::nullopt;
    }
    // The calendar is asked only for a real month. Any other month takes the school year's number
    // and is left for the date test below to turn down. A year text that is no number becomes 0
    // and ends in the same invalid date, so all these cases share one warning.
    const int numeroDoAno = mes >= 1 && mes <= 12 ? calendario->anoDoMes(rgm, mes) : ano.trimmed().toInt();
    const QDate data = numeroDoAno > 0 ? vencimentoNoMes(dia, mes, numeroDoAno) : QDate();
    if (!data.isValid()) {
        ui::avisa(kAtencao, QStringLiteral("Data de vencimento inválida: ") + ui::doisDigitos(dia) + QLatin1Char('/')
                                + ui::doisDigitos(mes) + QLatin1Char('/') + ano.trimmed() + QLatin1Char('.'));
        return std::nullopt;
    }
    return data;
}

// A parcel that falls due in a month the unit's enrolment does not bill is
// refused, telling the clerk why: he left the unit before it (the unit that
// received him bills it), he was enrolled here after it, or his RGM was
// billed for the parcel in another unit. nullopt when the unit bills it.
std::optional<Geracao> recusaDaUnidade(const AlunoDaGeracao& aluno, const PedidoDeParcela& pedido, const QString& parcela,
                                       const QDate& data)
{
    // The enrolment months are loaded for this one parcel. The read has to come before cobra and
    // tituloDaFamilia, which answer from the same object.
    MesesDaMatricula meses(pedido.unidade.trimmed(), pedido.ano.trimmed(), pedido.tipo);
    QString erro;
    if (!meses.le({parcela}, &erro)) {
        qWarning("titulo individual: %s", qPrintable(erro));
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Erro ao tentar gravar registro, tente mais tarde."));
        return Geracao::Falhou;
    }
    QString outra;
    // The due date takes part in the decision, so it must be final by now. outra is used only in
    // the message for a parcel billed in another unit.
    const CobrancaDoMes cobranca = meses.cobra({aluno.tipoDaMatricula, aluno.HISDATMAT, aluno.HISTRAN}, aluno.rgm, parcela, data, &outra);
    if (cobranca == CobrancaDoMes::Cobra)
        return std::nullopt;
    const QString quem = aluno.rgm + QStringLiteral(" - ") + aluno.nome;
    // The first two cases come straight from cobranca. The others are told apart by asking
    // matriculaCobraOMes again: when it says no, a transfer date after 01/01/1950 gives the
    // "transferred" text, and a missing date, or one on or before that day, asks the clerk to fill
    // it in. What remains is an enrolment later than the parcel's month. A new CobrancaDoMes value
    // would fall into these last texts unless it gets its own branch.
    if (cobranca == CobrancaDoMes::CobradoEmOutraUnidade)
        ui::avisa(kAtencao, QStringLiteral("Nenhum título foi gerado: a parcela %1 do aluno %2 já foi cobrada na unidade %3.")
                                .arg(parcela, quem, outra));
    else if (cobranca == CobrancaDoMes::CobradoNoTituloDaFamilia)
        ui::avisa(kAtencao, QStringLiteral("Nenhum título foi gerado: a parcela %1 do aluno %2 já foi cobrada nesta unidade no "
                                           "título da família, RGM %3.")
                                .arg(parcela, quem, meses.tituloDaFamilia(aluno.rgm, parcela)));
    else if (!db::matriculaCobraOMes(aluno.tipoDaMatricula, aluno.HISTRAN, data) && aluno.HISTRAN.isValid()
             && aluno.HISTRAN > QDate(1950, 1, 1))
        ui::avisa(kAtencao, QStringLiteral("Nenhum título foi gerado: o aluno %1 foi transferido desta unidade em %2, e a "
                                           "parcela %3, de vencimento %4, é cobrada pela unidade que o recebeu.")
                                .arg(quem, ui::dataBR(aluno.HISTRAN), parcela, ui::dataBR(data)));
    else if (!db::matriculaCobraOMes(aluno.tipoDaMatricula, aluno.HISTRAN, data))
        ui::avisa(kAtencao, QStringLiteral("Nenhum título foi gerado: o aluno %1 está transferido nesta unidade sem data de "
                                           "transferência. Informe a data no cadastro de alunos para gerar os meses "
                                           "anteriores a ela.")
                                .arg(quem));
    else
        ui::avisa(kAtencao, QStringLiteral("Nenhum título foi gerado: o aluno %1 foi matriculado nesta unidade em %2, e a "
                                           "parcela %3, de vencimento %4, é de um mês anterior à matrícula.")
                                .arg(quem, ui::dataBR(aluno.HISDATMAT), parcela, ui::dataBR(data)));
    return Geracao::Recusado;
}

// Whether the student may have a title made. Just an "N", after trimming, refuses, and the user is
// told; an empty HIS_CARNE or any other text lets the generation go on.
bool podeGerarCarne(const AlunoDaGeracao& aluno)
{
    if (aluno.HIS_CARNE.trimmed() != QLatin1String("N"))
        return true;
    ui::informa(kAtencao, QStringLiteral("Este aluno não tem \npermissão para gerar carne. \nconsulte o cadastro de alunos."));
    return false;
}

// What grava needs to write one title. valor must already be rounded to cents, since grava binds
// it as it is to both amount columns; event titles leave percentual at its default.
struct NovoTitulo {
    IdentidadeDoTitulo id;
    QDate vencimento;
    Dinheiro valor;
    Dinheiro percentual;
};

// "Mensalidade", "Matrícula" or "Reserva de Matrícula", as the type choice names it.
QString nomeDoTipo(const QString& tipo)
{
    // Anything that is neither "M" nor "R" is named as the monthly fee, so callers must have ruled
    // out other types first.
    if (tipo == QLatin1String("M"))
        return QStringLiteral("Matrícula");
    if (tipo == QLatin1String("R"))
        return QStringLiteral("Reserva de Matrícula");
    return QStringLiteral("Mensalidade");
}

// A parcel that would bill nothing is not written, and the user is told
// which one and why.
void avisaParcelaSemValor(const QString& tipo, const QString& parcela, const QString& motivo)
{
    // motivo completes the sentence after the type name, and the full stop is added here, so it
    // should be a phrase without its own ending.
    ui::avisa(kAtencao, QStringLiteral("Nenhum título foi gerado: a parcela %1 (%2) %3.").arg(parcela, nomeDoTipo(tipo), motivo));
}

// The existing-title test and the insert, in one unit of work.
Geracao grava(const NovoTitulo& t)
{
    // A value of zero or below leaves before the database is touched and without a message. An
    // event of value 0 with a blank value box ends here.
    if (!t.valor.positivo())
        return Geracao::SemTitulo;
    // Shared way out for database failures: the detail goes to the log and the user sees a general
    // message.
    const auto falha = [](const QString& detalhe) {
        qWarning("titulo individual: %s", qPrintable(detalhe));
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Erro ao tentar gravar registro, tente mais tarde."));
        return Geracao::Falhou;
    };
    // The unit of work is opened before the existing-title test so that test and insert belong
    // together. Each return before commit leaves nothing committed.
    db::UnidadeDeTrabalho unidade;
    if (!unidade.iniciada())
        return falha(unidade.erro());
    bool ok = false;
    if (existeTitulo(t.id, &ok))
        return Geracao::JaExiste;
    // A false answer from existeTitulo has two meanings: no such title, or a test that failed.
    // Without looking at ok, a failed test would go on to the insert and could duplicate a title.
    if (!ok)
        return falha(QStringLiteral("existing-title test failed"));
    db::ConsultaPreparada q(db::ibdb());
    // The ten placeholders are bound below by position, so a column added here needs its bind at
    // the same place. The literals for CARCODIND and CARNOSSO take no bind.
    q.prepare(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARCODEVE, CARNUMPAR, "
                             "CARCODIND, CARDATVEN, CARPERDES, CARNOSSO, CARVALCAR, CARVALPAG) "
                             "VALUES (?, ?, ?, ?, ?, ?, 'R$', ?, ?, '0', ?, ?)"));
    q.addBindValue(t.id.unidade);
    q.addBindValue(t.id.ano);
    q.addBindValue(t.id.rgm);
    q.addBindValue(t.id.tipo);
    q.addBindValue(t.id.codigoDoEvento);
    q.addBindValue(t.id.parcela);
    q.addBindValue(t.vencimento);
    q.addBindValue(t.percentual.reais());
    q.addBindValue(t.valor.reais());
    // The same value is bound twice on purpose: a new title is open, and CARVALPAG holds the open
    // amount alongside CARVALCAR.
    q.addBindValue(t.valor.reais());
    if (!q.exec())
        return falha(q.lastError().text());
    // Gravado is returned only once the commit has succeeded; an insert whose commit fails is
    // reported as Falhou.
    if (!unidade.commit())
        return falha(unidade.erro());
    return Geracao::Gravado;
}

// Turns one row of the alunosParaGeracao query into an AlunoDaGeracao, reading columns by name.
// comClasse must be the flag the query was built with, because the class columns are selected only
// then; otherwise those three values keep their defaults. Texts are trimmed here, so later code
// can compare and bind the RGM as it is.
AlunoDaGeracao alunoDe(const QSqlRecord& r, bool comClasse)
{
    const auto texto = [&](const char* c) { return r.value(QString::fromLatin1(c)).toString().trimmed(); };
    const auto dinheiro = [&](const char* c) { return Dinheiro::deValor(r.value(QString::fromLatin1(c))); };
    const auto inteiro = [&](const char* c) { return r.value(QString::fromLatin1(c)).toInt(); };
    AlunoDaGeracao a;
    a.rgm = texto("ALUNUMMAT");
    a.nome = texto("ALUNOMALU");
    a.serie = texto("HISNUMSER");
    a.pai = texto("RESNOMPAI");
    a.HIS_CARNE = texto("HIS_CARNE");
    a.HISVALOR = dinheiro("HISVALOR");
    a.HISVALORM = dinheiro("HISVALORM");
    a.ALUPERDES = dinheiro("ALUPERDES");
    if (comClasse) {
        a.CLAVALIND = dinheiro("CLAVALIND");
        a.CLAMAT = dinheiro("CLAMAT");
        a.CLAVALRES = dinheiro("CLAVALRES");
    }
    a.HISDATMAT = r.value(QStringLiteral("HISDATMAT")).toDate();
    a.tipoDaMatricula = texto("TIPODAMATRICULA");
    a.HISTRAN = r.value(QStringLiteral("HISTRAN")).toDate();
    a.ALUDATVEN = inteiro("ALUDATVEN");
    a.ALUQTPAR = inteiro("ALUQTPAR");
    a.ALUQTRESV = inteiro("ALUQTRESV");
    return a;
}

}  // namespace

QString campoInvalido(const QString& rotulo)
{
    return QStringLiteral("O conteúdo do campo \"") + rotulo + QStringLiteral("\" não é válido; corrija-o antes de gravar.");
}

std::optional<QList<AlunoDaGeracao>> alunosParaGeracao(const QString& unidade, const QString& ano, const QString& rgm,
                                                        bool comClasse)
{
    // The due day, the discount and the enrolment type are SQL expressions from the db helpers.
    // Their aliases are the names alunoDe looks up, so renaming one here means renaming it there
    // too.
    QString sql = QStringLiteral(
        "SELECT ALUNUMMAT, ALUNOMALU, HISNUMSER, RESNOMPAI, HIS_CARNE, HISVALOR, HISVALORM, HISDATMAT, ")
        + db::diaDeVencimentoDoAno() + QStringLiteral(" AS ALUDATVEN, ALUQTPAR, ALUQTRESV, ") + db::descontoDoAno()
        + QStringLiteral(" AS ALUPERDES, HISTRAN, ") + db::tipoDaMatricula() + QStringLiteral(" AS TIPODAMATRICULA");
    if (comClasse)
        sql += QStringLiteral(", CLAVALIND, CLAMAT, CLAVALRES FROM XOVDALU, XOVDHIS, XOVDRES, XOVDCLA");
    else
        sql += QStringLiteral(" FROM XOVDALU, XOVDHIS, XOVDRES");
    sql += QStringLiteral(" WHERE ALUNUMUNI = ? AND ") + db::matriculaDoAluno()
           + QStringLiteral(" AND HISANOLET = ? AND ALUNUMMAT = ? AND ") + db::familiaDoAluno();
    // This condition goes with XOVDCLA in the FROM list above. With the table but not the
    // condition, each student row would be paired with every class.
    if (comClasse)
        sql += QStringLiteral(" AND ") + db::classeDaMatricula();
    sql += QStringLiteral(" ORDER BY HISNUMSER, HISTIPTUR, HISNUMCHA");
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(sql);
    // Bound in the order of the placeholders: unit, year, RGM. A helper fragment that brought its
    // own placeholder would shift them.
    q.addBindValue(unidade.trimmed());
    q.addBindValue(ano.trimmed());
    q.addBindValue(rgm.trimmed());
    if (!q.exec()) {
        qWarning("alunosParaGeracao: %s", qPrintable(q.lastError().text()));
        return std::nullopt;
    }
    QList<AlunoDaGeracao> alunos;
    const QSqlRecord colunas = db::colunasDe(q);
    while (q.next())
        alunos.append(alunoDe(db::linhaDe(q, colunas), comClasse));
    // An empty list means the query ran and found no such student; nullopt is kept for a failed
    // query.
    return alunos;
}

std::optional<QList<QSqlRecord>> titulosDoAluno(const QString& unidade, const QString& ano, const QString& rgm,
                                                const QString& tipo)
{
    QString sql = QStringLiteral(
        "SELECT CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATVEN, CARCODEVE, CARPERDES, CARVALCAR, "
        "CARDATPAG, CARVALMUL, CARVALPAG, CARNOSSO FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ?");
    if (!tipo.isEmpty())
        sql += QStringLiteral(" AND CARTIPPAG = ?");
    sql += QStringLiteral(" ORDER BY CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR");
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(sql);
    q.addBindValue(unidade.trimmed());
    q.addBindValue(ano.trimmed());
    q.addBindValue(rgm.trimmed());
    // The same test as for the type condition above: the fourth placeholder exists only when a
    // type was given, so the two must change together.
    if (!tipo.isEmpty())
        q.addBindValue(tipo);
    if (!q.exec()) {
        qWarning("titulosDoAluno: %s", qPrintable(q.lastError().text()));
        return std::nullopt;
    }
    QList<QSqlRecord> linhas;
    const QSqlRecord colunas = db::colunasDe(q);
    while (q.next())
        linhas.append(db::linhaDe(q, colunas));
    return linhas;
}

QString EventoDaUnidade::entrada() const
{
    // The code is padded to at least three digits: 7 shows as 007, while 1234 keeps its four. arg
    // is applied to the number's own piece and not to the joined text, so a "%1" inside a
    // description is left alone.
    return descricao + QStringLiteral(" - ") + QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0'))
           + QStringLiteral(" - ") + ui::formataMascara(emCentavos(valor), QStringLiteral("0000.00"));
}

std::optional<QList<EventoDaUnidade>> eventosDaUnidade(const QString& unidade)
{
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(QStringLiteral("SELECT EVECODEVE, EVEDESEVE, EVEVALEVE FROM XOVDEVE WHERE EVENUMUNI = ? ORDER BY EVEDESEVE_ORDEM"));
    q.addBindValue(unidade.trimmed());
    if (!q.exec()) {
        qWarning("eventosDaUnidade: %s", qPrintable(q.lastError().text()));
        return std::nullopt;
    }
    QList<EventoDaUnidade> eventos;
    while (q.next()) {
        bool ok = false;
        EventoDaUnidade e;
        // One code that is no whole number, an empty one included, gives up the whole list instead
        // of dropping that event, so the caller doesn't show a list with a silent gap.
        e.codigo = q.value(0).toString().trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        e.descricao = q.value(1).toString().trimmed();
        e.valor = Dinheiro::deValor(q.value(2));
        eventos.append(e);
    }
    return eventos;
}

// Checks run from the cheapest to those that read the database: permission, type, boxes and value
// first, then the due date from the student's calendar, then whether the unit bills that month,
// and finally the write. The first one that fails decides the result and the message.
Geracao geraTituloDaParcela(const AlunoDaGeracao& aluno, const PedidoDeParcela& pedido, const QDate& hoje)
{
    if (!podeGerarCarne(aluno))
        return Geracao::Recusado;
    const QString& tipo = pedido.tipo;
    // Any other type, "E" included, ends without a message; event titles go through
    // geraTituloDeEvento.
    if (tipo != QLatin1String("P") && tipo != QLatin1String("M") && tipo != QLatin1String("R"))
        return Geracao::SemTitulo;

    // These values are filled only if the student was read with comClasse true, so parcels need
    // that form of the query.
    ValoresDaClasse classe;
    classe.CLAVALIND = aluno.CLAVALIND;
    classe.CLAMAT = aluno.CLAMAT;
    classe.CLAVALRES = aluno.CLAVALRES;
    // For an enrolment, a positive HISVALORM on the student's own record replaces whatever the
    // class gave; at 0 the class result stands. The other types ignore it.
    Dinheiro base = ValorPorTipoPagamento(tipo, classe, aluno.HISVALOR);
    if (tipo == QLatin1String("M") && aluno.HISVALORM.positivo())
        base = aluno.HISVALORM;

    // The due day is taken from the first source that has one: the student's ALUDATVEN, the day
    // box, then the day of the enrolment date or of today. With ALUDATVEN 0, a blank box and an
    // enrolment on 14/02, the day is 14. When ALUDATVEN is above 0 the box isn't read at all, so
    // bad text in it is not reported.
    int dia = aluno.ALUDATVEN;
    if (dia <= 0) {
        const auto digitado = inteiroDaCaixa(pedido.dia);
        if (!digitado) {
            ui::avisa(kAtencao, campoInvalido(QStringLiteral("Dia/Venc")));
            return Geracao::Recusado;
        }
        dia = *digitado > 0 ? *digitado : dataDeReferencia(aluno, hoje).day();
    }

    // The count serves as a gate: a student with ALUQTPAR 0 gets no monthly fee and no message,
    // and one title is written whatever the count. An enrolment has a fixed count of 1.
    const int quantidade = tipo == QLatin1String("P") ? aluno.ALUQTPAR
                           : tipo == QLatin1String("R") ? aluno.ALUQTRESV
                                                        : 1;
    if (quantidade < 1 || quantidade > 99)
        return Geracao::SemTitulo;

    // The range keeps the number within the two digits it is stored with: 5 becomes "05".
    bool ok = false;
    const int parcela = pedido.parcela.trimmed().toInt(&ok);
    if (!ok || parcela < 1 || parcela > 99) {
        ui::informa(kAtencao, QStringLiteral("parcela incorreto"));
        return Geracao::Recusado;
    }
    // Only a text that is no number is refused here, and unlike the day box a blank counts as one.
    // A month such as 13 passes and is turned down with the due date.
    const int mes = pedido.mes.trimmed().toInt(&ok);
    if (!ok) {
        ui::informa(kAtencao, QStringLiteral("Mes incorreto"));
        return Geracao::Recusado;
    }

    // Worked out before the due date, so a parcel with nothing to bill is refused with its reason
    // without reading the student's calendar.
    const ValorDoTitulo valor = calculaValor(tipo, base, aluno.ALUPERDES, nullptr);
    if (const auto motivo = parcelaSemValor(tipo, valor)) {
        avisaParcelaSemValor(tipo, ui::doisDigitos(parcela), *motivo);
        return Geracao::Recusado;
    }
    const auto data = vencimento(dia, mes, pedido.unidade, pedido.ano, aluno.rgm);
    if (!data)
        return Geracao::Recusado;
    // Needs the finished due date, because the unit's right to bill is judged by the month the
    // parcel falls due in. The parcel is passed in the same two-digit form the title is stored
    // with.
    if (const auto recusa = recusaDaUnidade(aluno, pedido, ui::doisDigitos(parcela), *data))
        return *recusa;
    NovoTitulo t;
    // The trimmed unit and year and the two-digit parcel form the key that is both tested for an
    // existing title and inserted. The last member is the event code, 0 for a parcel.
    t.id = {pedido.unidade.trimmed(), pedido.ano.trimmed(), aluno.rgm, tipo, ui::doisDigitos(parcela), 0};
    t.vencimento = *data;
    t.valor = emCentavos(valor.valor);
    t.percentual = aluno.ALUPERDES;  // the discount the value was computed with
    return grava(t);
}

// Follows the same path as a parcel with fewer steps: the value comes from the event or the value
// box without a discount calculation, and ALUDATVEN plays no part in the due day.
Geracao geraTituloDeEvento(const AlunoDaGeracao& aluno, const PedidoDeEvento& pedido, const QDate& hoje)
{
    if (!podeGerarCarne(aluno))
        return Geracao::Recusado;

    // The event's value stands unless the box holds a number above 0. For an event of 45,50,
    // typing 60,00 bills 60,00, while a blank or 0 bills 45,50. Text that can't be read as a
    // number is refused rather than ignored.
    Dinheiro valor = emCentavos(pedido.evento.valor);
    if (!pedido.valor.trimmed().isEmpty()) {
        bool ok = false;
        const double digitado = ui::leNumeroBR(pedido.valor, &ok);
        if (!ok) {
            ui::avisa(kAtencao, campoInvalido(QStringLiteral("Valor")));
            return Geracao::Recusado;
        }
        if (digitado > 0)
            valor = emCentavos(Dinheiro::deReais(digitado));
    }

    const auto digitado = inteiroDaCaixa(pedido.dia);
    if (!digitado) {
        ui::avisa(kAtencao, campoInvalido(QStringLiteral("Dia/Venc")));
        return Geracao::Recusado;
    }
    const int dia = *digitado > 0 ? *digitado : dataDeReferencia(aluno, hoje).day();

    bool ok = false;
    const int mes = pedido.mes.trimmed().toInt(&ok);
    if (!ok) {
        ui::informa(kAtencao, QStringLiteral("Mes incorreto"));
        return Geracao::Recusado;
    }
    const auto data = vencimento(dia, mes, pedido.unidade, pedido.ano, aluno.rgm);
    if (!data)
        return Geracao::Recusado;
    NovoTitulo t;
    // An event title has no parcel box: its parcel is the month typed, so March gives "03".
    // Together with the event code this makes the key, so the same event has one title per month
    // for a student in a school year. The month's range was already settled by the due date above.
    t.id = {pedido.unidade.trimmed(), pedido.ano.trimmed(), aluno.rgm, QStringLiteral("E"), ui::doisDigitos(mes),
            pedido.evento.codigo};
    t.vencimento = *data;
    t.valor = valor;
    return grava(t);
}

}  // namespace billing
