/*
 * Turns a row of the student query, and optionally a plan row, into the fields of TAlunoFina.
 * Colunas looks the column names up once and keeps their positions; both CarregaAluno overloads
 * then hand copia a function that fetches the value for a given place in kColunas. The name list
 * and the assignments in copia therefore have to stay in the same order. A missing column travels
 * as its name in falta until faltou turns it into the message.
 */
#include "billing/TAlunoFina.h"

#include <QSqlRecord>
#include <QVariant>

namespace billing {

namespace {

// The student columns, in the order they are copied.
const char* const kColunas[] = {"HISNUMUNI", "HISNUMMAT", "ALUNOMALU", "HISNUMSER", "HISTIPTUR", "HISNUMCHA", "HISTIPPER",
                                "HISVALOR",  "ALUPERDES", "ALUMAERES", "RESNOMPAI", "RESCPFPAI", "RESNOMMAE", "RESCPFMAE",
                                "RESNOMTER", "RESCPF",    "RESDESEND", "RESCOMPLE", "RESDESBAI", "RESDESCID", "RESDESUFE",
                                "RESNUMCEP", "CLADESSER", "CLACODIND", "CLAVALIND", "CLAVALRES", "CLAMAT"};

// Each texto() or dinheiro() call takes the next index, so the order of the statements is the
// mapping: HISVALOR is the eighth and reads index 7, the eighth name of kColunas. A new column
// goes in at the same place in both.
template <typename Valor>
void copia(TAlunoFina& a, Valor&& valor)
{
    int i = 0;
    auto texto = [&] { return valor(i++).toString(); };
    auto dinheiro = [&] { return Dinheiro::deValor(valor(i++)); };
    a.HISNUMUNI = texto();
    a.HISNUMMAT = texto();
    a.ALUNOMALU = texto();
    a.HISNUMSER = texto();
    a.HISTIPTUR = texto();
    a.HISNUMCHA = texto();
    a.HISTIPPER = texto();
    a.HISVALOR = dinheiro();
    a.ALUPERDES = dinheiro();
    a.ALUMAERES = texto();
    a.RESNOMPAI = texto();
    a.RESCPFPAI = texto();
    a.RESNOMMAE = texto();
    a.RESCPFMAE = texto();
    a.RESNOMTER = texto();
    a.RESCPF = texto();
    a.RESDESEND = texto();
    a.RESCOMPLE = texto();
    a.RESDESBAI = texto();
    a.RESDESCID = texto();
    a.RESDESUFE = texto();
    a.RESNUMCEP = texto();
    a.CLADESSER = texto();
    a.CLACODIND = texto();
    a.CLAVALIND = dinheiro();
    a.CLAVALRES = dinheiro();
    a.CLAMAT = dinheiro();
    // Clears the plan values a reused object may still hold from an earlier student.
    a.PLANVALCAR = {};
    a.PLANPERDES = {};
}

bool faltou(const QString& falta, QString* erro)
{
    if (!falta.isEmpty() && erro)
        *erro = QStringLiteral("Campo %1 não encontrado.").arg(falta);
    return !falta.isEmpty();
}

}  // namespace

TAlunoFina::Colunas::Colunas(const QSqlRecord& modelo)
{
    for (const char* c : kColunas) {
        const int i = modelo.indexOf(QString::fromLatin1(c));
        // Appended even when it is -1, so that posicoes keeps one entry per name.
        posicoes.append(i);
        if (i < 0 && falta.isEmpty())
            falta = QString::fromLatin1(c);
    }
}

bool TAlunoFina::CarregaAluno(const QVariantList& linha, const Colunas& colunas, QString* erro)
{
    if (faltou(colunas.falta, erro))
        return false;
    // No position is -1 here, because a missing column has already returned. A row shorter than
    // expected yields an empty QVariant.
    copia(*this, [&](int i) { return linha.value(colunas.posicoes[i]); });
    return true;
}

bool TAlunoFina::CarregaAluno(const QSqlRecord& aluno, const QSqlRecord* plano, QString* erro)
{
    const Colunas colunas(aluno);
    // The copy comes before the check, so on false the columns that do exist have been filled in.
    copia(*this, [&](int i) { return colunas.posicoes[i] < 0 ? QVariant() : aluno.value(colunas.posicoes[i]); });
    QString falta = colunas.falta;
    // A plan record without fields counts as no plan. A missing student column is reported ahead
    // of a missing plan column.
    if (plano && !plano->isEmpty()) {
        for (const char* c : {"PLANVALCAR", "PLANPERDES"})
            if (plano->indexOf(QString::fromLatin1(c)) < 0 && falta.isEmpty())
                falta = QString::fromLatin1(c);
        PLANVALCAR = Dinheiro::deValor(plano->value(QStringLiteral("PLANVALCAR")));
        PLANPERDES = Dinheiro::deValor(plano->value(QStringLiteral("PLANPERDES")));
    }
    return !faltou(falta, erro);
}

}  // namespace billing
