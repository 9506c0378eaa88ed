/*
 * Computes a title's amounts, nosso número and check digit from a student and inserts the result
 * into XOVDCAR. CalculaCarne fills the fields, and GravaCarne then asks motivoDeRecusa whether
 * they may be written before binding them. The insert is prepared separately, so one prepared
 * query can serve many titles; the overload without a query prepares its own and commits its own
 * unit of work. Blank texts, absent dates and amounts that are not positive reach the database as
 * NULL.
 */
#include "billing/TCarne.h"

#include "billing/RegrasDoTitulo.h"
#include "billing/TAlunoFina.h"
#include "cnab/Digitos.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/NossoNumero.h"
#include "db/UnidadeDeTrabalho.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace billing {

namespace {

// Dates up to this day are bound as NULL. The placeholder dates, kSemData and the 1890 date set in
// CalculaCarne, both lie before it.
const QDate kLimiteDeData{1900, 1, 1};

QVariant textoOuNulo(const QString& t) { return t.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t); }
QVariant dataOuNulo(const QDate& d) { return d.isValid() && d > kLimiteDeData ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }
QVariant dinheiroOuNulo(Dinheiro v) { return v.positivo() ? QVariant(v.reais()) : QVariant(QMetaType::fromType<double>()); }

}  // namespace

// The order matters: base value, discount, the replacement for types M and R, rounding, and only
// then the copy to CARVALPAG. The number and digit come last and can fail, by which time the
// amounts are already set.
bool TCarne::CalculaCarne(const TAlunoFina& aluno, const QString& anoSelecionado, QString* erro)
{
    CARNUMUNI = aluno.HISNUMUNI;
    CARNUMMAT = aluno.HISNUMMAT;
    // Lies before kLimiteDeData, so motivoDeRecusa takes the title as unpaid and the column is
    // written as NULL.
    CARDATPAG = QDate(1890, 12, 31);
    CARVALMUL = {};
    CARCODIND = aluno.CLACODIND;
    CARTIPBAI.clear();
    CARCHEQUE.clear();
    CARCONCHE.clear();
    CARPAG.clear();
    CARREMESSA.clear();

    // The first positive amount wins: plan, then student, then class. With PLANVALCAR 0, HISVALOR
    // 450 and CLAVALIND 500 the base is 450.
    CARVALCAR = aluno.PLANVALCAR.positivo() ? aluno.PLANVALCAR
              : aluno.HISVALOR.positivo()   ? aluno.HISVALOR
                                            : aluno.CLAVALIND;
    // The plan's discount replaces the student's, they are not added; with neither, the discount
    // is zero.
    CARPERDES = aluno.PLANPERDES.positivo() ? aluno.PLANPERDES
              : aluno.ALUPERDES.positivo()  ? aluno.ALUPERDES
                                            : Dinheiro();
    // The cent the title bills.
    if (CARPERDES.positivo())
        CARVALCAR = CARVALCAR.comDesconto(CARPERDES);
    // Has to follow the discount, since these values replace the discounted one whole. CARPERDES
    // keeps its amount and is still written.
    if (CARTIPPAG == QLatin1String("M"))
        CARVALCAR = aluno.CLAMAT;
    else if (CARTIPPAG == QLatin1String("R"))
        CARVALCAR = aluno.CLAVALRES;
    // A fee kept past the cent (typed so in older versions) bills its cent.
    CARVALCAR = CARVALCAR.comoImpresso();
    // Taken after the rounding, so that both amounts start out equal.
    CARVALPAG = CARVALCAR;

    // Any other kind succeeds without touching CARNOSSO or CARDIGITO. GravaCarne refuses a blank
    // CARNOSSO, so the caller must then supply the number.
    if (TipoDigito < 1 || TipoDigito > 4)
        return true;
    const QString& rgm = aluno.HISNUMMAT;
    bool ok = false;
    const QString digito =
        cnab::DigitoNossoNumero(TipoDigito, Agencia, Conta, Carteira, CARNUMPAR, rgm, anoSelecionado, &ok);
    if (!ok) {
        if (erro)
            *erro = QStringLiteral("Não foi possível calcular o dígito do nosso número do RGM %1, parcela %2: "
                                   "agência, conta, carteira, RGM, parcela e ano devem ser números.")
                        .arg(rgm, CARNUMPAR);
        return false;
    }
    CARDIGITO = digito.left(1);
    // With RGM 12345, parcel 03 and year 2024, kind 1 gives 12345034, kinds 2 and 3 give
    // 12345032024, and kind 4 gives 23450324: it skips the first RGM character, takes the next
    // four and adds the last two digits of the year.
    switch (TipoDigito) {
    case 1:
        CARNOSSO = rgm + CARNUMPAR + CARANOLET.right(1);
        break;
    case 2:
    case 3:
        CARNOSSO = rgm + CARNUMPAR + CARANOLET;
        break;
    case 4:
        CARNOSSO = rgm.mid(1, 4) + CARNUMPAR + CARANOLET.mid(2, 2);
        break;
    }
    return true;
}

// The tests run in order and the first that fails supplies the reason, so a title with several
// problems reports one at a time.
QString TCarne::motivoDeRecusa() const
{
    if (CARNUMUNI.trimmed().isEmpty())
        return QStringLiteral("unidade vazia");
    if (CARNUMMAT.trimmed().isEmpty())
        return QStringLiteral("RGM vazio");
    if (!CARDATVEN.isValid() || CARDATVEN < kLimiteDeData)
        return QStringLiteral("vencimento inválido");
    if (CARNUMPAR.trimmed().isEmpty())
        return QStringLiteral("parcela vazia");
    if (CARTIPPAG.trimmed().isEmpty())
        return QStringLiteral("tipo vazio");
    if (CARNOSSO.trimmed().isEmpty())
        return QStringLiteral("nosso número vazio");
    if (!CARVALCAR.positivo())
        return QStringLiteral("valor zero");
    if (CARANOLET.trimmed().isEmpty())
        return QStringLiteral("ano letivo vazio");
    // Only a title with a real payment date is refused for this. An unpaid one passes, and
    // GravaCarne raises its CARVALPAG to CARVALCAR.
    if (CARVALPAG < Dinheiro::deCentavos(100) && CARDATPAG.isValid() && CARDATPAG >= kLimiteDeData)
        return QStringLiteral("valor a pagar abaixo de 1 num título pago");
    return {};
}

// Placeholders are bound by name, so their order is free, but each of the 24 names here needs its
// bindValue in GravaCarne.
void TCarne::preparaInsercao(db::ConsultaPreparada& q)
{
    q.prepare(QStringLiteral(
        "INSERT INTO XOVDCAR(CARNUMUNI,CARNUMBAN,CARNUMMAT,CARVALPAG,"
        "CARDATVEN,CARDATPAG,CARNUMPAR,CARVALMUL,CARTIPPAG,CARTIPBAI,"
        "CARCODIND,CARNUMSEQ,CARNOSSO,CARDIGITO,CARPERDES,CARVALCAR,"
        "CARCHEQUE,CARCONCHE,CARANOLET,CARPAG,CARREMESSA,CARDATA,CARCODEVE,CARCONVENIO)"
        "VALUES(:CARNUMUNI,:CARNUMBAN,:CARNUMMAT,:CARVALPAG,"
        ":CARDATVEN,:CARDATPAG,:CARNUMPAR,:CARVALMUL,:CARTIPPAG,"
        ":CARTIPBAI,:CARCODIND,:CARNUMSEQ,:CARNOSSO,:CARDIGITO,"
        ":CARPERDES,:CARVALCAR,:CARCHEQUE,:CARCONCHE,:CARANOLET,"
        ":CARPAG,:CARREMESSA,:CARDATA,:CARCODEVE,:CARCONVENIO)"));
}

bool TCarne::GravaCarne(QString* erro)
{
    // Opened before the insert so that the insert belongs to it. A refusal returns without
    // reaching commit.
    db::UnidadeDeTrabalho trabalho;
    db::ConsultaPreparada q(db::ibdb());
    preparaInsercao(q);
    if (!GravaCarne(q, erro))
        return false;
    if (!trabalho.commit()) {
        if (erro)
            *erro = trabalho.erro();
        return false;
    }
    return true;
}

bool TCarne::GravaCarne(db::ConsultaPreparada& q, QString* erro)
{
    const QString motivo = motivoDeRecusa();
    if (!motivo.isEmpty()) {
        if (erro)
            *erro = motivo;
        return false;
    }
    // Reached only by titles without a payment date, as the validation refuses paid ones below
    // 1.00. The change stays in the object after the call.
    if (CARVALPAG < Dinheiro::deCentavos(100))
        CARVALPAG = CARVALCAR;

    // Every placeholder is bound on each call, with NULL where there is no value, so a query
    // reused for many titles cannot carry a value over from the previous one.
    q.bindValue(QStringLiteral(":CARNUMUNI"), CARNUMUNI);
    q.bindValue(QStringLiteral(":CARNUMMAT"), CARNUMMAT);
    q.bindValue(QStringLiteral(":CARNUMPAR"), CARNUMPAR);
    q.bindValue(QStringLiteral(":CARTIPPAG"), CARTIPPAG);
    q.bindValue(QStringLiteral(":CARVALCAR"), CARVALCAR.reais());
    q.bindValue(QStringLiteral(":CARANOLET"), CARANOLET);
    q.bindValue(QStringLiteral(":CARNUMBAN"), textoOuNulo(CARNUMBAN));
    q.bindValue(QStringLiteral(":CARVALPAG"), dinheiroOuNulo(CARVALPAG));
    q.bindValue(QStringLiteral(":CARDATVEN"), dataOuNulo(CARDATVEN));
    q.bindValue(QStringLiteral(":CARDATA"), dataOuNulo(CARDATA));
    q.bindValue(QStringLiteral(":CARDATPAG"), dataOuNulo(CARDATPAG));
    q.bindValue(QStringLiteral(":CARVALMUL"), dinheiroOuNulo(CARVALMUL));
    q.bindValue(QStringLiteral(":CARTIPBAI"), textoOuNulo(CARTIPBAI));
    q.bindValue(QStringLiteral(":CARCODIND"), textoOuNulo(CARCODIND));
    // Zero, the initial value, means no sequence number and is written as NULL.
    q.bindValue(QStringLiteral(":CARNUMSEQ"),
                CARNUMSEQ > 0 ? QVariant(numeroDaSequencia(CARNUMSEQ)) : QVariant(QMetaType::fromType<QString>()));
    q.bindValue(QStringLiteral(":CARNOSSO"), textoOuNulo(CARNOSSO));
    q.bindValue(QStringLiteral(":CARDIGITO"), textoOuNulo(CARDIGITO));
    q.bindValue(QStringLiteral(":CARCONVENIO"), db::convenioGravado(CARCONVENIO, CARNOSSO));
    q.bindValue(QStringLiteral(":CARPERDES"), dinheiroOuNulo(CARPERDES));
    q.bindValue(QStringLiteral(":CARCHEQUE"), textoOuNulo(CARCHEQUE));
    q.bindValue(QStringLiteral(":CARCONCHE"), textoOuNulo(CARCONCHE));
    q.bindValue(QStringLiteral(":CARPAG"), textoOuNulo(CARPAG));
    q.bindValue(QStringLiteral(":CARREMESSA"), textoOuNulo(CARREMESSA));
    // A code of 0 is written as 0; only an unset optional becomes NULL.
    q.bindValue(QStringLiteral(":CARCODEVE"), CARCODEVE ? QVariant(*CARCODEVE) : QVariant(QMetaType::fromType<int>()));
    if (!q.exec()) {
        if (erro)
            *erro = q.lastError().text();
        return false;
    }
    return true;
}

}  // namespace billing
