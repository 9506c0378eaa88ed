/*
 * Splits what children owe into instalment plans, saves them as the debt control window would, and
 * pays some of the instalments in later months. refinancia reads the amounts from the title table
 * and has a plan loaded, proposed, checked and saved. Each plan saved here is kept in
 * h.refinanciamentos, the list pagaRefinanciamentos walks, so a plan has to exist there before its
 * parcels can be paid. Both steps return an empty string on success and stop at the first failure
 * with its message. The ledger in h.escola.livro is updated beside the database.
 */
#include "support/HistoriaDosRefinanciamentos.h"

#include "db/Consulta.h"
#include "events/Refinanciamento.h"
#include "platform/ui/Formatos.h"
#include "support/HistoriaSemeada.h"
#include "support/LivroDosEventos.h"

#include <QVariant>

namespace escolas {

namespace {

// Cents as the clerk types them in "Valor total:" ("1234,56").
QString digitado(qint64 centavos)
{
    // The cents are padded to two digits: 123405 gives "1234,05", where an unpadded 5 would read
    // as fifty cents.
    return QStringLiteral("%1,%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

// The cents of the first row's first column; 0 when there is none.
qint64 centavosDe(const QString& sql, const QVariantList& valores, QString* erro)
{
    const db::Resultado r = db::executa(sql, valores, erro);
    // A failed query also gives 0, so callers must look at erro before they take 0 as nothing
    // owed. A SUM over no rows comes back as null and ends as 0 too.
    if (!r || r.linhas.isEmpty())
        return 0;
    return r.linhas.first().value(0).toLongLong();
}

// "Controle de Dívidas" in the unit: the student's instalments of the kind
// loaded ("Ok"); with none, the plan proposed from the total, the count of
// parcels and the first due date typed (the day of the month mesDoPrimeiro,
// "Opcionais"); then "Gravar". The ledger bills the instalments the plan
// proposes from what was typed, and each must be written so; the window
// leaves his other titles as they were.
QString salvaOPlano(Historia& h, const QString& unidade, const QString& ano, int mes, const QString& rgm, eventos::Especie especie,
                    qint64 centavos, int parcelas, int dia, int mesDoPrimeiro)
{
    const QString primeiroVencimento = QStringLiteral("%1/%2/%3").arg(ui::doisDigitos(dia), ui::doisDigitos(mesDoPrimeiro), ano);
    const NaUnidade login(h.doAno(ano), unidade);
    bool ok = false;
    QString erro;
    int carregadas = 0;
    eventos::carregaPlano(unidade, ano, rgm, especie, &ok, &carregadas, &erro);
    if (!ok)
        return QStringLiteral("plano de %1 na unidade %2: ").arg(rgm, unidade) + erro;
    // The empty return reads as success, so refinancia counts this kind as done and does not try
    // another child for it.
    if (carregadas > 0)
        return {};  // the student has a plan of the kind: the clerk leaves it
    const eventos::Proposta p = eventos::propoePlano(especie, digitado(centavos), QString::number(parcelas), primeiroVencimento, ano);
    if (!p.mensagem.isEmpty())
        return QStringLiteral("plano de %1 na unidade %2: ").arg(rgm, unidade) + p.mensagem;
    if (const QString recusa = eventos::consistePlano(p.plano); !recusa.isEmpty())
        return QStringLiteral("plano de %1 na unidade %2: ").arg(rgm, unidade) + recusa;
    const eventos::GravacaoDoPlano r = eventos::gravaPlano(unidade, ano, rgm, especie, p.plano);
    if (!r.ok)
        return QStringLiteral("plano de %1 na unidade %2: ").arg(rgm, unidade) + r.erro;
    const QString tipo = especie == eventos::Especie::Mensalidade ? QStringLiteral("D") : QStringLiteral("F");
    RefinanciamentoDaHistoria x{unidade, ano, rgm, tipo, centavos, {}};
    // Worked out from the typed figures and not from p.plano, so the ledger's instalments do not
    // depend on the proposal that was just saved.
    const QList<TituloDoLivro> doPlano = parcelasDoPlano(unidade, ano, rgm, tipo, centavos, parcelas, dia, mesDoPrimeiro);
    for (const TituloDoLivro& t : doPlano) {
        h.escola.livro.registraAExecucao({t}, unidade, ano, t.parcela, t.causa, tipo);
        x.parcelas << std::pair{t.parcela, t.vencimento};
    }
    // Every parcel proposed: together they make the total typed.
    QString falha;
    // Summed from the table after the save, and rounded to whole cents so that it can be compared
    // exactly with the total typed.
    const qint64 somados = centavosDe(QStringLiteral("SELECT CAST(ROUND(SUM(CARVALCAR) * 100, 0) AS BIGINT) FROM XOVDCAR WHERE "
                                                     "CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = ?"),
                                      {unidade, ano, rgm, tipo}, &falha);
    if (!falha.isEmpty())
        return QStringLiteral("plano de %1 na unidade %2: ").arg(rgm, unidade) + falha;
    // The totals are compared only when the ledger expects all the parcels asked for. A difference
    // is recorded as a finding and the history goes on, unlike the refusals above, which end it.
    if (doPlano.size() == parcelas && somados != centavos)
        h.escola.livro.achados << QStringLiteral("plano \"%1\" do RGM %2 na unidade %3: as %4 parcelas somam %5 centavos, "
                                                 "o total digitado é %6")
                                      .arg(tipo, rgm, unidade)
                                      .arg(parcelas)
                                      .arg(somados)
                                      .arg(centavos);
    h.refinanciamentos << x;
    h.passos << QStringLiteral("%1/%2: plano \"%3\" do RGM %4 na unidade %5, %6 parcelas de %7 centavos ao todo")
                    .arg(ui::doisDigitos(mes), ano, x.tipo, rgm, unidade)
                    .arg(x.parcelas.size())
                    .arg(centavos);
    return {};
}

}  // namespace

// Makes at most one plan of each kind per call, going through criancas in order until both are
// done. Finding no child with an amount to split is not a failure: the result is empty all the
// same.
QString refinancia(Historia& h, const QString& ano, int mes, const QList<DevedorDaHistoria>& criancas)
{
    const QString anterior = QString::number(ano.toInt() - 1);
    QString erro;
    bool divida = false, matricula = false;
    for (const DevedorDaHistoria& c : criancas) {
        if (!divida) {
            // What he left open in this unit the year before.
            const qint64 devido = centavosDe(
                QStringLiteral("SELECT CAST(ROUND(SUM(CARVALCAR) * 100, 0) AS BIGINT) FROM XOVDCAR WHERE CARNUMUNI = ? AND "
                               "CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG <> 'D' AND CARVALCAR > 0 AND "
                               "(CARDATPAG IS NULL OR CARDATPAG < DATE '1950-01-01')"),
                {c.unidade, anterior, c.rgm}, &erro);
            if (!erro.isEmpty())
                return erro;
            if (devido > 0) {
                if (const QString motivo = salvaOPlano(h, c.unidade, ano, mes, c.rgm, eventos::Especie::Mensalidade, devido,
                                                       3 + int(h.refinanciamentos.size() % 2), 10, mes + 1);
                    !motivo.isEmpty())
                    return motivo;
                divida = true;
                // A child whose debt was just handled is not used for the enrolment plan as well;
                // that one waits for the next child in the list.
                continue;
            }
        }
        if (!matricula) {
            // His enrolment of the year, or else his first fee, split.
            qint64 valor = 0;
            // The order matters: "P" is tried only when no "M" title has a value above zero, and
            // the lowest parcel number is taken within each type.
            for (const char* tipo : {"M", "P"}) {
                valor = centavosDe(QStringLiteral("SELECT FIRST 1 CAST(ROUND(CARVALCAR * 100, 0) AS BIGINT) FROM XOVDCAR WHERE "
                                                  "CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = ? AND "
                                                  "CARVALCAR > 0 ORDER BY CARNUMPAR"),
                                   {c.unidade, ano, c.rgm, QString::fromLatin1(tipo)}, &erro);
                if (!erro.isEmpty())
                    return erro;
                if (valor > 0)
                    break;
            }
            if (valor > 0) {
                if (const QString motivo = salvaOPlano(h, c.unidade, ano, mes, c.rgm, eventos::Especie::Matricula, valor, 3, 15, mes);
                    !motivo.isEmpty())
                    return motivo;
                matricula = true;
            }
        }
        if (divida && matricula)
            break;
    }
    return {};
}

// Meant to be called once for each month: a parcel is paid only in the call whose month matches
// its own pay date, so a month left out leaves its parcels open.
QString pagaRefinanciamentos(Historia& h, int anoCivil, int mes)
{
    const QDate inicio(anoCivil, mes, 1);
    for (const RefinanciamentoDaHistoria& x : std::as_const(h.refinanciamentos)) {
        for (int i = 0; i < x.parcelas.size(); ++i) {
            const auto& [parcela, vencimento] = x.parcelas.at(i);
            QDate pagamento;
            // The place in the plan decides: the first of each three is paid on its due date, the
            // second on day 5 of the month after, the third not at all. Due on 10/03, 10/04 and
            // 10/05, they are paid on 10/03, on 05/05 and never.
            if (i % 3 == 0 && vencimento.year() == anoCivil && vencimento.month() == mes)
                pagamento = vencimento;
            else if (i % 3 == 1 && vencimento.addMonths(1).year() == anoCivil && vencimento.addMonths(1).month() == mes)
                pagamento = inicio.addDays(4);
            if (!pagamento.isValid())
                continue;
            const eventos::Especie especie = x.tipo == QLatin1String("D") ? eventos::Especie::Mensalidade : eventos::Especie::Matricula;
            const NaUnidade login(h.doAno(x.ano), x.unidade);
            bool ok = false;
            QString erro;
            // Loaded again for every payment, so that the save below starts from the plan as it
            // stands, with the payments saved earlier in this loop.
            eventos::Plano plano = eventos::carregaPlano(x.unidade, x.ano, x.rgm, especie, &ok, nullptr, &erro);
            if (!ok)
                return QStringLiteral("plano de %1 na unidade %2: ").arg(x.rgm, x.unidade) + erro;
            // Numbers above 90 are the column plus 90: parcel "93" is column 3 and index 2, just
            // as "03" is.
            const int coluna = parcela.toInt() > 90 ? parcela.toInt() - 90 : parcela.toInt();
            if (plano.value(coluna - 1).comoLido.isEmpty())
                return QStringLiteral("plano de %1 na unidade %2: a parcela %3 não foi carregada").arg(x.rgm, x.unidade, parcela);
            plano[coluna - 1].pagamento = ui::dataBR(pagamento);
            // The cheque mark follows the index: of the parcels that get paid, 0, 4 and 6 have
            // "N", 1, 3 and 7 have "S".
            plano[coluna - 1].cheque = i % 2 ? QStringLiteral("S") : QStringLiteral("N");
            if (const QString recusa = eventos::consistePlano(plano); !recusa.isEmpty())
                return QStringLiteral("pagamento da parcela %1 de %2 na unidade %3: ").arg(parcela, x.rgm, x.unidade) + recusa;
            const eventos::GravacaoDoPlano r = eventos::gravaPlano(x.unidade, x.ano, x.rgm, especie, plano);
            if (!r.ok)
                return QStringLiteral("pagamento da parcela %1 de %2 na unidade %3: ").arg(parcela, x.rgm, x.unidade) + r.erro;
            // The instalment received what it bills, no fine.
            const QString chave = chaveDoTitulo(x.unidade, x.ano, x.rgm, x.tipo, parcela);
            // The ledger is paid only after the save succeeded, and only if it holds the title;
            // otherwise the payment is noted in h.passos alone.
            if (const TituloDoLivro* t = h.escola.livro.titulo(chave))
                h.escola.livro.paga(PagamentoDoLivro{chave, x.unidade, x.ano, pagamento, t->centavos, 0, 0, t->empate,
                                                     QStringLiteral("controle de dívidas")});
            h.passos << QStringLiteral("%1: parcela %2 \"%3\" do RGM %4 paga na unidade %5 (vencia em %6)")
                            .arg(ui::dataBR(pagamento), parcela, x.tipo, x.rgm, x.unidade, ui::dataBR(vencimento));
        }
    }
    return {};
}

}  // namespace escolas
