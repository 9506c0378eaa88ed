/*
 * Prints payment slips as text placed by line and column on a dot-matrix job, one page per
 * enrolment, and saves nothing. alunosDoCarneMatricial picks the rows by series or by RGM, and
 * imprimeCarneMatricial turns them into pages. recusaDoVencimento belongs before the printing,
 * which does not test its dates: both build the due date through the same helper, so the check and
 * the slips follow one rule. The amounts stay in exact units until they are formatted.
 */
#include "printing/CarneMatricial.h"
#include "db/ValoresDoAno.h"
#include "db/Consulta.h"
#include "billing/RegrasDoTitulo.h"
#include "db/Familias.h"

#include "db/Dinheiro.h"
#include "db/Banco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

#include <QSqlQuery>

namespace carnes {

using db::Dinheiro;

// One real is 10000 units. 100,26 is 1002600: the whole part is 1000000 and the fraction 2600,
// which is not below 2600 but is below 7500, so the result is 1005000, or 100,50. With 100,75 the
// fraction is 7500 and the result 101,00. Division cuts toward zero, so -3,80 has a negative
// fraction, takes the first branch and gives -3,00.
Dinheiro ArredondaMeioReal(Dinheiro valor)
{
    const qint64 unidades = valor.unidades();
    const qint64 inteiro = unidades / 10000 * 10000;  // toward zero
    const qint64 fracao = unidades - inteiro;
    if (fracao < 2600)
        return Dinheiro::deUnidades(inteiro);
    if (fracao < 7500)
        return Dinheiro::deUnidades(inteiro + 5000);
    return Dinheiro::deUnidades(inteiro + 10000);
}

Dinheiro ValorAteVencimento(Dinheiro CLAVALIND, Dinheiro CLADESESER)
{
    // The discount comes before the rounding, and the order matters: a fee that is 190,40 after
    // the discount becomes 190,50, whereas rounding first could leave an amount off the half real.
    return ArredondaMeioReal(CLAVALIND.comDesconto(CLADESESER));
}

namespace {

// The slip's due date of a day in the typed month, by the titles' due-day
// rule: a day the month lacks falls on its last day.
QDate vencimento(int dia, const QString& mes, int ano)
{
    // Text that is no number turns into month 0, which gives an invalid date instead of some other
    // month.
    return billing::vencimentoNoMes(dia, mes.trimmed().toInt(), ano);
}

}  // namespace

QString recusaDoVencimento(const QString& dia, const QString& mes, const QString& ano)
{
    if (vencimento(dia.trimmed().toInt(), mes, ano.trimmed().toInt()).isValid())
        return {};
    // The arg call with three texts fills the marks in one pass, so a "%2" typed in a box is shown
    // as typed and not replaced.
    return QStringLiteral("O vencimento %1/%2/%3 não é uma data: preencha o DIA (01 a 31) e o MÊS (01 a 12).")
        .arg(dia.trimmed(), mes.trimmed(), ano.trimmed());
}

std::optional<QList<QSqlRecord>> alunosDoCarneMatricial(const SelecaoDoCarneMatricial& s)
{
    // Student and class rows of the enrolment's own unit only, the family by
    // the one family rule.
    QString sql = QStringLiteral(
        "SELECT A.HISANOLET, A.HISNUMMAT, A.HISNUMSER, A.HISTIPTUR, A.HISNUMCHA, A.HISVALOR, B.ALUNUMMAT, B.ALUNOMALU, "
        "B.ALUMAERES, ") + db::diaDeVencimentoDoAno(QStringLiteral("A"), QStringLiteral("B"))
        + QStringLiteral(" AS ALUDATVEN, C.RESNUMCOD, C.RESNOMPAI, C.RESNOMMAE, C.RESPAIRG, C.RESMAERG, "
        "D.CLACODSER, D.CLADESSER, D.CLAVALIND, D.CLADESESER "
        "FROM XOVDHIS A, XOVDALU B, XOVDRES C, XOVDCLA D "
        "WHERE A.HISNUMUNI = ? AND A.HISANOLET = ? ");
    // The series wins when both boxes are filled. Either way there is one mark here, and the bind
    // below repeats this same test to choose its value; change both together.
    sql += s.serie.trimmed().isEmpty() ? QStringLiteral("AND A.HISNUMMAT = ? ") : QStringLiteral("AND A.HISNUMSER = ? ");
    sql += QStringLiteral(
        "AND D.CLANUMUNI = A.HISNUMUNI AND D.CLACODSER = A.HISNUMSER "
        "AND B.ALUNUMUNI = A.HISNUMUNI AND B.ALUNUMMAT = A.HISNUMMAT "
        "AND ") + db::familiaDoAluno(QStringLiteral("B"), QStringLiteral("C")) + QStringLiteral(" "
        "ORDER BY A.HISANOLET, A.HISNUMSER, A.HISTIPTUR, A.HISNUMCHA");
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(sql);
    q.addBindValue(s.unidade);
    q.addBindValue(s.ano);
    q.addBindValue(s.serie.trimmed().isEmpty() ? s.rgm : s.serie.trimmed());
    // nullopt means the query failed; a selection without enrolments comes back as an empty list.
    if (!q.exec())
        return std::nullopt;
    QList<QSqlRecord> linhas;
    const QSqlRecord colunas = db::colunasDe(q);
    while (q.next())
        linhas << db::linhaDe(q, colunas);
    return linhas;
}

// Writes into the job it is given, without opening or closing it; an empty list leaves the job
// untouched.
void imprimeCarneMatricial(matricial::Trabalho& t, const QList<QSqlRecord>& alunos, const QString& dia,
                           const QString& mes, const db::CalendarioDoAno& calendario, const QDate& hoje)
{
    const QString dataDeHoje = hoje.toString(QStringLiteral("dd/MM/yy"));
    auto valor = [](const QSqlRecord& r, const char* campo) { return Dinheiro::deValor(r.value(QLatin1String(campo))); };
    auto texto = [](const QSqlRecord& r, const char* campo) { return r.value(QLatin1String(campo)).toString(); };
    for (int i = 0; i < alunos.size(); ++i) {
        const QSqlRecord& r = alunos[i];
        // The break comes before each slip except the first, so no blank form is fed ahead of the
        // first slip or after the last.
        if (i > 0)
            t.novaPagina();
        t.imp(2, 2, QStringLiteral("Após Vencto. Somente Bco. Bradesco"));
        // The student's own day with a two-digit year, else the typed day.
        const int diaDoAluno = r.value(QStringLiteral("ALUDATVEN")).toInt();
        // The year is asked for each student because his calendar decides in which year the typed
        // month falls; one year for the whole list could misdate some slips.
        const int ano = calendario.anoDoMes(texto(r, "HISNUMMAT"), mes.trimmed().toInt());
        // By the last-day rule an own day of 31 in month 02 of 2023 prints 28/02/23.
        t.imp(2, 50, diaDoAluno > 0 ? vencimento(diaDoAluno, mes, ano).toString(QStringLiteral("dd/MM/yy"))
                                    : ui::dataBR(vencimento(dia.trimmed().toInt(), mes, ano)));
        t.imp(7, 2, dataDeHoje);
        t.imp(7, 14, texto(r, "ALUNUMMAT"));
        t.imp(7, 36, dataDeHoje);
        // The enrolment's own amount prints when it is above zero; otherwise the class fee does.
        const Dinheiro proprio = valor(r, "HISVALOR");
        t.impValor(9, 50, proprio.positivo() ? proprio : valor(r, "CLAVALIND"), QStringLiteral("###,##0.00"));
        t.imp(13, 2, QStringLiteral("ATÉ VENCTO COBRAR ") +
                         ui::formataMascara(ValorAteVencimento(valor(r, "CLAVALIND"), valor(r, "CLADESESER")),
                                            QStringLiteral("###,##0.00")));
        // The daily charge is part of the fixed text and does not follow the fee.
        t.impCondensado(14, 2, QStringLiteral("Apos o vecto cobrar o valor do documento, acrescido de R$ 0,78 ao dia ."));
        t.imp(15, 2, QStringLiteral("Nao receber após 7 dias do vencto"));
        t.imp(16, 2, texto(r, "ALUNOMALU"));
        t.imp(17, 2, texto(r, "CLADESSER"));
        // M picks the mother and any other value, blank included, the father. One flag chooses
        // both the name and the RG, so the two lines speak of the same person.
        const bool mae = texto(r, "ALUMAERES").trimmed() == QLatin1String("M");
        t.imp(21, 2, texto(r, mae ? "RESNOMMAE" : "RESNOMPAI"));
        t.imp(22, 2, QStringLiteral("RG.: ") + texto(r, mae ? "RESMAERG" : "RESPAIRG"));
    }
}

}  // namespace carnes
