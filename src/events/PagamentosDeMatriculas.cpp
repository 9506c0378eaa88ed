#include "events/PagamentosDeMatriculas.h"
#include "db/Familias.h"
#include "db/Unidades.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"

#include "db/Consulta.h"
#include "platform/textprint/NoEspaco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

#include <QVariant>

namespace eventos {

db::Resultado pagamentosDeMatriculas(const FiltroDeMatriculas& f)
{
    // Each instalment with the record, student and class of its own unit,
    // year and RGM: an instalment whose record was deleted is still listed,
    // with a blank series.
    QString sql = QStringLiteral(
        "SELECT CARNUMMAT, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARVALLIQ, CARCHEQUE, CARPERDES, CARTIPPAG, "
        "HISNUMSER, HISNUMMAT, HISTIPTUR, HISNUMUNI, HISANOLET, CARNUMPAR, CARTIPBAI, CARVALMUL, CARCONCHE, ALUNOMALU, "
        "ALUMAERES, CLAVALIND, RESNOMPAI, RESNOMMAE ") + db::titulosComAMatricula()
        + db::juncaoDaFamilia() + QStringLiteral(
        "WHERE CARNUMUNI = ? AND CARTIPPAG = 'F' "
        "AND (CARDATPAG IS NOT NULL OR CARDATPAG > DATE '1900-01-01') AND CARDATPAG BETWEEN ? AND ?");
    QVariantList valores{f.unidade, f.inicio, f.fim};
    if (!f.serie.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISNUMSER = ?");
        valores << f.serie.trimmed();
        if (!f.turma.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND HISTIPTUR = ?");
            valores << f.turma.trimmed();
        }
    }
    // By due date, and within a date by student and parcel: an order of its
    // own for instalments due the same day, sorted by the server instead of
    // read by walking every due date's index entry of the school.
    sql += QStringLiteral(" ORDER BY CARDATVEN, CARNUMMAT, CARNUMPAR");
    return db::executa(sql, valores);
}

void imprimePagamentosDeMatriculas(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, const FiltroDeMatriculas& f,
                                   const QString& escola, const QDateTime& emissao)
{
    int pagina = 1, linha = 2;
    auto cabecalho = [&] {
        const int l = 2;
        t.impNaLargura(l, 18, escola, 69, true);
        t.imp(l, 70, QStringLiteral("PAG.: ") + QString::number(pagina));
        t.impNegrito(l + 2, 17, QStringLiteral("RELAÇÃO DE PAGAMENTOS DE MATRÍCULAS PARCELADAS"));
        t.impNegrito(l + 3, 1, QStringLiteral("PGTO INICIAL: "));
        t.impNegrito(l + 3, 33, QStringLiteral("PGTO FINAL: "));
        t.impNegrito(l + 3, 65, QStringLiteral("DATA DE EMISSÃO: "));
        t.imp(l + 4, 1, ui::dataBR(f.inicio));
        t.imp(l + 4, 33, ui::dataBR(f.fim));
        t.imp(l + 4, 65, emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        const QList<std::pair<int, const char*>> titulos{{1, "RGM"},         {7, "ALUNO"},       {39, "SÉRIE"},
                                                        {45, "PAR"},        {49, "VENCIMENTO"}, {60, "DATA PAGTO"},
                                                        {72, "VALOR"}};
        for (const auto& [coluna, texto] : titulos)
            t.impNegrito(l + 6, coluna, QString::fromUtf8(texto));
        t.linhaDupla(l + 7, 2, 79);
        linha = l + 9;
    };
    cabecalho();
    db::TotalImpresso total;
    for (const QSqlRecord& r : linhas) {
        const QString rgm = r.value(QStringLiteral("CARNUMMAT")).toString();
        const QDate vencimento = r.value(QStringLiteral("CARDATVEN")).toDate();
        t.imp(linha, 1, rgm);
        t.imp(linha, 7, r.value(QStringLiteral("ALUNOMALU")).toString().left(29));
        t.imp(linha, 41, vencimento.isValid() && vencimento.year() > 1899
                             ? r.value(QStringLiteral("HISNUMSER")).toString() + r.value(QStringLiteral("HISTIPTUR")).toString()
                             : QStringLiteral("**"));
        t.imp(linha, 45, r.value(QStringLiteral("CARNUMPAR")).toString());
        t.imp(linha, 49, ui::dataBR(vencimento));
        t.imp(linha, 60, ui::dataBR(r.value(QStringLiteral("CARDATPAG")).toDate()));
        const db::Dinheiro pago = db::Dinheiro::deValor(r.value(QStringLiteral("CARVALPAG"))).comoImpresso();
        if (pago.positivo()) {
            matricial::impNoEspaco(t, linha, 70, 77, ui::formataMascara(pago, QStringLiteral("#,##0.00")), true);
            total += pago;  // the cent the line prints
        }
        // "Ba" settled from a bank return, "Ch" paid by cheque; both,
        // condensed in the same room, for a bank-settled cheque.
        QStringList marcas;
        if (r.value(QStringLiteral("CARTIPBAI")).toString().trimmed() == QLatin1String("A"))
            marcas << QStringLiteral("Ba");
        if (r.value(QStringLiteral("CARCHEQUE")).toString().trimmed() == QLatin1String("S"))
            marcas << QStringLiteral("Ch");
        t.impNaLargura(linha, 79, marcas.join(QLatin1Char(' ')));
        if (++linha > 57) {
            t.novaPagina();
            ++pagina;
            cabecalho();
        }
    }
    ++linha;
    t.impNaLargura(linha, 54, QStringLiteral("Total Geral:    ") + ui::formataMascara(total, QStringLiteral("#,###,##0.00")),
                   0, true);
}

}  // namespace eventos
