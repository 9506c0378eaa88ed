/*
 * Changes or deletes one title row by hand and prepares the texts shown for it. A row arrives as a
 * TituloLido, caixasDe turns it into box texts, and alteraTitulo parses the texts back into column
 * values. Both writes end in the same WHERE clause, filled with the values as loaded, so the
 * TituloLido handed in must be the row exactly as it was read. Checks and questions to the user
 * come before the unit of work opens; then follow one statement, the commit and, last, the log
 * line.
 */
#include "billing/ManutencaoDeTitulos.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "billing/RegrasDoTitulo.h"
#include "billing/TitulosIndividuais.h"
#include "db/Banco.h"
#include "db/Travas.h"
#include "db/Consulta.h"
#include "db/Familias.h"
#include "db/Unidades.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/TextoDigitado.h"

#include <QSqlError>
#include <QSqlQuery>

namespace billing {

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kFormatoNumero = QStringLiteral("#########0.00");

// The row as it was read: the title's identity and every column the
// windows show or change. A write touches it only while it still holds
// these values; ROWS 1 keeps two identical rows from going together.
const char* const kCondicaoDoTitulo =
    " WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG IS NOT DISTINCT FROM ?"
    " AND CARNUMPAR IS NOT DISTINCT FROM ? AND CARCODEVE IS NOT DISTINCT FROM ? AND CARNOSSO IS NOT DISTINCT FROM ?"
    " AND CARDATVEN IS NOT DISTINCT FROM ? AND CARDATPAG IS NOT DISTINCT FROM ? AND CARVALCAR IS NOT DISTINCT FROM ?"
    " AND CARVALMUL IS NOT DISTINCT FROM ? AND CARPERDES IS NOT DISTINCT FROM ? AND CARVALPAG IS NOT DISTINCT FROM ?"
    " ROWS 1";

// The values for the 13 placeholders of kCondicaoDoTitulo, so the list must keep the order of that
// text. They go in as read, neither trimmed nor formatted, and a NULL stays NULL: IS NOT DISTINCT
// FROM matches it with a NULL column, where a plain "=" would match nothing. The row must have
// been read with these columns, because an absent one gives an invalid value that compares as
// NULL.
QVariantList condicaoComoLido(const TituloLido& t)
{
    QVariantList valores;
    for (const char* c : {"CARNUMUNI", "CARANOLET", "CARNUMMAT", "CARTIPPAG", "CARNUMPAR", "CARCODEVE", "CARNOSSO",
                          "CARDATVEN", "CARDATPAG", "CARVALCAR", "CARVALMUL", "CARPERDES", "CARVALPAG"})
        valores << t.valor(c);
    return valores;
}

// A date box left with just its mask, such as "__/__/____", counts as blank: slashes and
// underscores are dropped before the test.
bool vazia(const QString& texto)
{
    QString t = texto;
    t.remove(QLatin1Char('/')).remove(QLatin1Char('_'));
    return t.trimmed().isEmpty();
}

// A column's text as the log lines write it: dates "dd/mm/yyyy", numbers
// with a decimal comma and no trailing zeros, NULL as nothing.
QString textoDoLog(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return ui::dataBR(v.toDate());
    // A timestamp is logged by its day alone; the time is dropped.
    if (v.typeId() == QMetaType::QDateTime)
        return ui::dataBR(v.toDate());
    // Fifteen significant digits hide the binary tail of a double: 1234.50 is logged as "1234,5"
    // and 150.00 as "150".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    return v.toString().trimmed();
}

// Called after the commit, so a line in the log stands for a change that was really stored.
void registra(const QString& linha)
{
    GravaLog(linha, arquivoDeLog(), sessao().PainelDeLog);
}

// A box's text as the column's value: blank gives NULL; nullopt (and the
// field named to the user) when it cannot be read.
std::optional<QVariant> dataDaCaixa(const QString& texto, const QString& rotulo)
{
    // A NULL that still carries the date type. It is a value to be written, unlike nullopt, which
    // stops the save.
    if (vazia(texto))
        return QVariant(QMetaType(QMetaType::QDate));
    bool ok = false;
    const QDate d = ui::leDataBR(texto, &ok);
    if (!ok) {
        ui::avisa(kAtencao, campoInvalido(rotulo));
        return std::nullopt;
    }
    return QVariant(d);
}

// The parsing shared by the money and percentage boxes. Both callers deal with a blank box first,
// because blank means NULL there and not an unreadable number.
std::optional<db::Dinheiro> numeroDaCaixa(const QString& texto, const QString& rotulo)
{
    bool ok = false;
    const double v = ui::leNumeroBR(texto, &ok);
    if (!ok) {
        ui::avisa(kAtencao, campoInvalido(rotulo));
        return std::nullopt;
    }
    return db::Dinheiro::deReais(v);
}

// A money box: the cent it shows.
std::optional<QVariant> dinheiroDaCaixa(const QString& texto, const QString& rotulo)
{
    if (texto.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    const auto v = numeroDaCaixa(texto, rotulo);
    // Dinheiro can hold more than two decimals, which the percentage box relies on, so an amount
    // is first brought to its printed cent. Otherwise the column could keep a fraction that the
    // box does not show.
    return v ? std::optional<QVariant>(v->comoImpresso().reais()) : std::nullopt;
}

// A percentage box: refused past the decimals the program keeps.
std::optional<QVariant> percentualDaCaixa(const QString& texto, const QString& rotulo)
{
    if (texto.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    const auto v = numeroDaCaixa(texto, rotulo);
    if (!v)
        return std::nullopt;
    // The typed text is checked, not the parsed number, because the count of decimals is lost once
    // it is a double. Parsing comes first so that an unreadable text gets the invalid-field
    // message.
    if (const QString recusa = ui::percentualComCasasDemais(rotulo, texto); !recusa.isEmpty()) {
        ui::avisa(kAtencao, recusa);
        return std::nullopt;
    }
    return QVariant(v->reais());
}

}  // namespace

// An empty list means that no student matched and several rows mean that the RGM is ambiguous; the
// caller has to tell these from nullopt. The values are bound in the order of the text: unit, RGM,
// then the year, whose placeholder stands between the two join conditions.
std::optional<QList<QSqlRecord>> alunoDaManutencao(const QString& unidade, const QString& ano, const QString& rgm)
{
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(QStringLiteral("SELECT ALUNUMMAT, ALUNOMALU, HISNUMSER, RESNOMPAI FROM XOVDALU a, XOVDRES b, XOVDHIS c "
                             "WHERE ALUNUMUNI = ? AND ALUNUMMAT = ? AND ")
              + db::matriculaDoAluno(QStringLiteral("a"), QStringLiteral("c")) + QStringLiteral(" AND HISANOLET = ? AND ")
              + db::familiaDoAluno(QStringLiteral("a"), QStringLiteral("b")));
    q.addBindValue(unidade.trimmed());
    q.addBindValue(rgm.trimmed());
    q.addBindValue(ano.trimmed());
    if (!q.exec()) {
        qWarning("alunoDaManutencao: %s", qPrintable(q.lastError().text()));
        return std::nullopt;
    }
    QList<QSqlRecord> linhas;
    const QSqlRecord colunas = db::colunasDe(q);
    while (q.next())
        linhas.append(db::linhaDe(q, colunas));
    return linhas;
}

// NULL and blank both come out as an empty text; where the difference matters, use valor.
QString TituloLido::texto(const char* coluna) const { return valor(coluna).toString().trimmed(); }

QVariant TituloLido::valor(const char* coluna) const { return linha.value(QString::fromLatin1(coluna)); }

// A date in CARDATPAG is not enough: one that emAberto still takes as open leaves the title
// unpaid.
bool TituloLido::pago() const
{
    const QVariant v = valor("CARDATPAG");
    return !v.isNull() && !emAberto(v.toDate());
}

std::optional<QString> dataFormatada(const QString& texto)
{
    if (vazia(texto))
        return QString();
    bool ok = false;
    const QDate d = ui::leDataBR(texto, &ok);
    return ok ? std::optional<QString>(ui::dataBR(d)) : std::nullopt;
}

namespace {

QString numeroNaCaixa(db::Dinheiro valor) { return ui::formataMascara(valor, kFormatoNumero); }

// Blank gives an empty text and unreadable gives nullopt, so a caller can clear a box without
// reporting an error. The formatter is passed in: with numeroNaCaixa, "12,5" comes back as
// "12,50".
std::optional<QString> formatado(const QString& texto, QString (*formata)(db::Dinheiro))
{
    if (texto.trimmed().isEmpty())
        return QString();
    bool ok = false;
    const double v = ui::leNumeroBR(texto, &ok);
    return ok ? std::optional<QString>(formata(db::Dinheiro::deReais(v))) : std::nullopt;
}

}  // namespace

std::optional<QString> numeroFormatado(const QString& texto) { return formatado(texto, numeroNaCaixa); }

std::optional<QString> percentualFormatado(const QString& texto)
{
    // Just the presence of a refusal counts here and its message is dropped, so the label can stay
    // empty.
    if (!ui::percentualComCasasDemais(QString(), texto).isEmpty())
        return std::nullopt;
    return formatado(texto, ui::percentualBR);
}

CaixasDoTitulo caixasDe(const TituloLido& t)
{
    const auto data = [&](const char* c) {
        const QVariant v = t.valor(c);
        return v.isNull() ? QString() : ui::dataBR(v.toDate());
    };
    const auto numero = [&](const char* c, QString (*formata)(db::Dinheiro) = numeroNaCaixa) {
        const QVariant v = t.valor(c);
        return v.isNull() ? QString() : formata(db::Dinheiro::deValor(v));
    };
    // The order is that of the fields of CaixasDoTitulo, due date before payment date. All six are
    // QString, so two swapped entries would still compile and fill the wrong boxes.
    return {data("CARDATVEN"), data("CARDATPAG"), numero("CARVALCAR"),
            numero("CARVALMUL"), numero("CARPERDES", ui::percentualBR), numero("CARVALPAG")};
}

// Reads the six boxes one after the other and stops at the first that is refused, so the user sees
// one message at a time and no transaction has been opened yet.
Manutencao alteraTitulo(const TituloLido& t, const CaixasDoTitulo& c)
{
    const auto pagamento = dataDaCaixa(c.pagamento, QStringLiteral("Pagamento"));
    if (!pagamento)
        return Manutencao::Recusado;
    const auto vencimento = dataDaCaixa(c.vencimento, QStringLiteral("Vencimento"));
    if (!vencimento)
        return Manutencao::Recusado;
    const auto valor = dinheiroDaCaixa(c.valor, QStringLiteral("Valor do Título"));
    if (!valor)
        return Manutencao::Recusado;
    const auto multa = dinheiroDaCaixa(c.multa, QStringLiteral("Valor da Multa"));
    if (!multa)
        return Manutencao::Recusado;
    const auto desconto = percentualDaCaixa(c.desconto, QStringLiteral("Desconto tit."));
    if (!desconto)
        return Manutencao::Recusado;
    const auto pago = dinheiroDaCaixa(c.pago, QStringLiteral("Valor Pago"));
    if (!pago)
        return Manutencao::Recusado;

    // A blank fine counts as erasing only when the title had one: with CARVALMUL at 5.00 an
    // emptied box leads to the question, with CARVALMUL already NULL it does not. A blank payment
    // date or paid amount counts whatever was stored.
    const bool apagaPagamento = pagamento->isNull() || pago->isNull()
                                || (!t.valor("CARVALMUL").isNull() && multa->isNull());
    // Asked before the unit of work starts, so no transaction stays open while the user decides.
    // An unpaid title skips the question.
    if (t.pago() && apagaPagamento
        && !ui::pergunta(kAtencao, QStringLiteral("Este título está pago e a gravação apaga seus dados de pagamento. "
                                                  "Confirma?")))
        return Manutencao::Recusado;

    const auto falha = [](const QString& motivo) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Erro ao tentar gravar registro.\n") + motivo);
        return Manutencao::Falhou;
    };
    db::UnidadeDeTrabalho unidade;
    if (!unidade.iniciada())
        return falha(unidade.erro());
    // The six new values come first, in the order of the SET list (payment before due date),
    // followed by the 13 loaded ones for the WHERE. Using the new values in the condition would
    // make a changed title miss its own row.
    const db::Resultado r = db::executa(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = ?, CARDATVEN = ?, CARVALCAR = ?, "
                                                       "CARVALMUL = ?, CARPERDES = ?, CARVALPAG = ?")
                                            + QLatin1String(kCondicaoDoTitulo),
                                        QVariantList{*pagamento, *vencimento, *valor, *multa, *desconto, *pago}
                                            + condicaoComoLido(t));
    // A conflict for which emUso does not hold passes on to the next test, where it gets the same
    // answer as a row that no longer matches. Other failures show the database's own message.
    if (!r && (r.falha != db::Falha::Conflito || db::emUso(r)))
        return falha(r.mensagem());
    // Zero rows means that some compared column no longer holds its loaded value, or that the row
    // is gone.
    if (!r || r.afetadas != 1)
        return falha(db::alteradoPorOutraEstacao(QStringLiteral("O título")));
    if (!unidade.commit())
        return falha(unidade.erro());

    registra(sessao().UsuarioLogado + QStringLiteral(" - GRAVADO - ") + momentoDoLog()
             + QStringLiteral(" Manutenção de Titulos: Alteração ") + QStringLiteral(" Ano:") + t.texto("CARANOLET")
             + QStringLiteral(" RGM:") + t.texto("CARNUMMAT") + QStringLiteral(" Tipo:") + t.texto("CARTIPPAG")
             + QStringLiteral(" Parcela:") + t.texto("CARNUMPAR") + QStringLiteral(" Valor pago:") + textoDoLog(*pago)
             + QStringLiteral(" DAta pgto:") + QStringLiteral(" DAta vencto:") + textoDoLog(*vencimento)
             + textoDoLog(*desconto) + textoDoLog(*pagamento));
    // The caller's TituloLido still holds the old values. After a change it must be read again, or
    // the next write with it will match no row.
    return Manutencao::Feito;
}

// With an event code the cheque must carry the same one; without it the clause is left out, and a
// cheque of any event on the same unit, year, RGM, parcel and type counts.
std::optional<bool> ExisteCheque(const TituloLido& t)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM XOVDCHEQUE WHERE CHEQNUMUNI = ? AND CHEQANOLET = ? "
                                 "AND CHEQNUMMAT = ? AND CHEQNUMPAR = ? AND CHEQTIPPAG = ?");
    const bool comEvento = !t.valor("CARCODEVE").isNull();
    if (comEvento)
        sql += QStringLiteral(" AND CHEQCODEVE = ?");
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(sql);
    // The order follows the CHEQ columns in the text above, parcel before type, which is the
    // reverse of the title's own condition.
    for (const char* c : {"CARNUMUNI", "CARANOLET", "CARNUMMAT", "CARNUMPAR", "CARTIPPAG"})
        q.addBindValue(t.texto(c));
    if (comEvento)
        q.addBindValue(t.valor("CARCODEVE").toInt());
    // COUNT(*) yields a row even when nothing matches, so a missing row is a failure too. It must
    // not come back as false, which would let excluiTitulo go on as if there were no cheque.
    if (!q.exec() || !q.next()) {
        qWarning("ExisteCheque: %s", qPrintable(q.lastError().text()));
        return std::nullopt;
    }
    return q.value(0).toInt() > 0;
}

// The cheque test comes before the question, so the user is not asked to confirm a deletion that
// would then be refused. A failed cheque query stops the deletion as well.
Manutencao excluiTitulo(const TituloLido& t)
{
    const auto falha = [](const QString& detalhe) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Erro ao tentar excluir - Contate a QUIRAN - \n") + detalhe);
        return Manutencao::Falhou;
    };
    const auto cheque = ExisteCheque(t);
    if (!cheque)
        return falha(QStringLiteral("Não foi possível consultar os cheques do título."));
    if (*cheque) {
        ui::avisa(kAtencao,
                  QStringLiteral("Você não pode excluir este título porque existe(m) cheque(s) relacionado(s)."));
        return Manutencao::Recusado;
    }
    if (!ui::pergunta(QStringLiteral("DELETAR"), QStringLiteral("Excluir o registro atual ?")))
        return Manutencao::Recusado;

    db::UnidadeDeTrabalho unidade;
    if (!unidade.iniciada())
        return falha(unidade.erro());
    // The row goes only if its 13 columns still hold what was loaded; a payment recorded meanwhile
    // changes CARDATPAG, and the statement then deletes nothing.
    const db::Resultado r =
        db::executa(QStringLiteral("DELETE FROM XOVDCAR") + QLatin1String(kCondicaoDoTitulo), condicaoComoLido(t));
    if (!r && (r.falha != db::Falha::Conflito || db::emUso(r)))
        return falha(r.mensagem());
    if (!r || r.afetadas != 1)
        return falha(QStringLiteral("O título foi alterado ou excluído por outra estação depois de carregado; nada foi "
                                    "excluído. Carregue os dados de novo e tente outra vez."));
    if (!unidade.commit())
        return falha(unidade.erro());

    // The row is gone by now, so the line is built from the loaded values; the condition of the
    // DELETE has just proved them equal to what was stored.
    registra(sessao().UsuarioLogado + QStringLiteral(" - Excluido - ") + momentoDoLog()
             + QStringLiteral(" Manutenção de Titulos: Deleção ") + QStringLiteral(" Ano:") + t.texto("CARANOLET")
             + QStringLiteral(" RGM:") + t.texto("CARNUMMAT") + QStringLiteral(" Tipo:") + t.texto("CARTIPPAG")
             + QStringLiteral(" Parcela:") + t.texto("CARNUMPAR") + QStringLiteral(" Valor pago:")
             + textoDoLog(t.valor("CARVALPAG")) + QStringLiteral(" DAta vencto:") + textoDoLog(t.valor("CARDATVEN"))
             + QStringLiteral(" DAta pgto:") + textoDoLog(t.valor("CARDATPAG")));
    return Manutencao::Feito;
}

}  // namespace billing
