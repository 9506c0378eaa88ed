#include "db/NossoNumero.h"

#include "db/Consulta.h"
#include "db/ConsultaPorLinha.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>

// A number read as a number, and the titles of a bank that hold it.
namespace db {

namespace {

struct Ocupado {
    qint64 numero = 0;
    QString texto;  // as stored, trimmed
    QString titulo;
    ChaveDoTitulo chave;
};

// The titles of a bank (any unit, any year, open or settled) whose number
// may lie from primeiro to ultimo, and the values bound. A number's text
// without its leading zeros, padded to one width, sorts as the number does:
// the index on that form (IX_XOVDCAR_NOSSO_NUMERO) gives the stretch of the
// range and reads no other title. A text that is no number may fall in the
// stretch; numeroNaFaixa leaves it out.
const QString kTitulosDoBancoNaFaixa =
    QStringLiteral(" FROM XOVDCAR WHERE ") + QLatin1String(kNossoNumeroDoBanco) + QStringLiteral(" BETWEEN ? AND ?");

QVariantList faixaDoBanco(const QString& banco, qint64 primeiro, qint64 ultimo)
{
    const auto chave = [&](qint64 numero) { return chaveDoNossoNumero(banco, QString::number(qMax<qint64>(numero, 0))); };
    return {chave(primeiro), chave(ultimo)};
}

// The number a title holds, read as a number; nullopt when it is none or
// lies outside primeiro to ultimo.
std::optional<qint64> numeroNaFaixa(const QString& texto, qint64 primeiro, qint64 ultimo)
{
    bool ok = false;
    const qint64 numero = texto.toLongLong(&ok);
    if (!ok || numero < primeiro || numero > ultimo)
        return std::nullopt;
    return numero;
}

const QString kOcupadosDaFaixa =
    QStringLiteral("SELECT TRIM(CARNOSSO), CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATPAG")
    + kTitulosDoBancoNaFaixa;

// The titles of the bank whose number lies from primeiro to ultimo, each
// named, in the order of their stored numbers. One pass over the bank's
// titles of the range, each row handed over as it is read and kept only
// when its number is in the range. Through `comando` (kOcupadosDaFaixa)
// when given.
std::optional<QList<Ocupado>> ocupados(const QString& banco, qint64 primeiro, qint64 ultimo, QString* erro,
                                       ComandoDaUnidade* comando = nullptr)
{
    QList<Ocupado> lista;
    const auto colunas = [&](const QSqlRecord&) { lista.clear(); };
    const auto linha = [&](const LinhaLida& l) {
            const QString texto = l.value(0).toString();
            const auto numero = numeroNaFaixa(texto, primeiro, ultimo);
            if (!numero)
                return;
            QString linha = QStringLiteral("%1 - unidade %2, ano %3, RGM %4, tipo %5, parcela %6")
                                .arg(texto, l.value(1).toString().trimmed(), l.value(2).toString().trimmed(),
                                     l.value(3).toString().trimmed(), l.value(4).toString().trimmed(),
                                     l.value(5).toString().trimmed());
            if (l.value(6).toDate().isValid() && l.value(6).toDate().year() >= 1950)
                linha += QStringLiteral(" (pago em %1)").arg(l.value(6).toDate().toString(QStringLiteral("dd/MM/yyyy")));
            const auto coluna = [&](int i) { return l.value(i).toString().trimmed(); };
            lista << Ocupado{*numero, texto, linha, {coluna(1), coluna(2), coluna(3), coluna(4), coluna(5)}};
    };
    const QVariantList faixa = faixaDoBanco(banco, primeiro, ultimo);
    const Resultado r = comando ? comando->percorre(faixa, colunas, linha) : percorre(kOcupadosDaFaixa, faixa, colunas, linha);
    if (!r) {
        if (erro)
            *erro = r.mensagem();
        return std::nullopt;
    }
    std::stable_sort(lista.begin(), lista.end(), [](const Ocupado& a, const Ocupado& b) { return a.texto < b.texto; });
    return lista;
}

}  // namespace

std::optional<QList<qint64>> numerosOcupados(const QString& banco, qint64 primeiro, qint64 ultimo, QString* erro)
{
    QList<qint64> numeros;
    const Resultado r = percorre(
        QStringLiteral("SELECT TRIM(CARNOSSO)") + kTitulosDoBancoNaFaixa, faixaDoBanco(banco, primeiro, ultimo),
        [&](const QSqlRecord&) { numeros.clear(); },
        [&](const LinhaLida& l) {
            if (const auto numero = numeroNaFaixa(l.value(0).toString(), primeiro, ultimo))
                numeros << *numero;
        });
    if (!r) {
        if (erro)
            *erro = r.mensagem();
        return std::nullopt;
    }
    std::sort(numeros.begin(), numeros.end());
    return numeros;
}

QString faixaDeNossoNumeroOcupada(const QString& banco, qint64 primeiro, qint64 quantos)
{
    if (quantos <= 0)
        return {};
    const qint64 ultimo = primeiro + quantos - 1;
    QString erro;
    const auto lista = ocupados(banco, primeiro, ultimo, &erro);
    if (!lista)
        return QStringLiteral("Não foi possível conferir os nossos números já dados: %1\nNada foi gravado.").arg(erro);
    if (lista->isEmpty())
        return {};
    QStringList textos;
    for (const Ocupado& o : *lista)
        textos << o.titulo;
    return QStringLiteral("Os nossos números %1 a %2 desta geração não estão todos livres no banco %3; já são de outros "
                          "títulos:\n%4\nNada foi gravado. Escolha um nosso nº inicial a partir do qual haja %5 números livres.")
        .arg(primeiro)
        .arg(ultimo)
        .arg(banco.trimmed(), textos.join(QLatin1Char('\n')))
        .arg(quantos);
}

QString semZerosAEsquerda(const QString& nosso)
{
    const QString numero = nosso.trimmed();
    qsizetype zeros = 0;
    while (zeros < numero.size() && numero.at(zeros) == QLatin1Char('0'))
        ++zeros;
    return numero.mid(zeros);
}

QString chaveDoNossoNumero(const QString& banco, const QString& nosso)
{
    return banco.trimmed() + QLatin1Char('|') + semZerosAEsquerda(nosso).rightJustified(20, QLatin1Char('0'), true);
}

QString nossoNumeroDeOutroTitulo(const QString& banco, const QString& nosso, const ChaveDoTitulo& titulo, const QString& descricao,
                                 const QString& oQueFazer)
{
    return ConferenciaDoNossoNumero().deOutroTitulo(banco, nosso, titulo, descricao, oQueFazer);
}

ConferenciaDoNossoNumero::ConferenciaDoNossoNumero() = default;

ConferenciaDoNossoNumero::~ConferenciaDoNossoNumero() = default;

QString ConferenciaDoNossoNumero::deOutroTitulo(const QString& banco, const QString& nosso, const ChaveDoTitulo& titulo,
                                                const QString& descricao, const QString& oQueFazer)
{
    bool ok = false;
    const qint64 numero = nosso.trimmed().toLongLong(&ok);
    if (!ok || numero <= 0)
        return {};
    if (!comando_)
        comando_ = std::make_unique<ComandoDaUnidade>(kOcupadosDaFaixa);
    QString erro;
    const auto lista = ocupados(banco, numero, numero, &erro, comando_.get());
    if (!lista)
        return QStringLiteral("Não foi possível conferir os nossos números já dados: %1\nNada foi gravado.").arg(erro);
    QStringList outros;
    for (const Ocupado& o : *lista)
        if (o.chave != titulo)
            outros << o.titulo;
    if (outros.isEmpty())
        return {};
    return QStringLiteral("O nosso número %1 do banco %2 já é de outro título:\n%3\no título do %4 não pode recebê-lo. "
                          "Nada foi gravado.\n%5")
        .arg(nosso.trimmed(), banco.trimmed(), outros.join(QLatin1Char('\n')), descricao, oQueFazer);
}

bool nossoNumeroRepetido(const QString& erroDoBanco) { return erroDoBanco.contains(QLatin1String("UX_XOVDCAR_NOSSO")); }

QString mensagemDeNossoNumeroRepetido(const QString& banco, const QString& nosso, const QString& titulo, const QString& oQueFazer)
{
    const QString numero = nosso.trimmed();
    QString normal = numero;
    while (normal.size() > 1 && normal.startsWith(QLatin1Char('0')))
        normal.remove(0, 1);
    const Resultado r = executa(
        QStringLiteral("SELECT FIRST 1 CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR FROM XOVDCAR "
                       "WHERE TRIM(COALESCE(CARNUMBAN, '')) = ? AND TRIM(LEADING '0' FROM TRIM(CARNOSSO)) = ? "
                       "AND (CARDATPAG IS NULL OR CARDATPAG < DATE '1950-01-01')"),
        {banco.trimmed(), normal});
    QString dono;
    if (r && !r.linhas.isEmpty()) {
        const QSqlRecord& l = r.linhas.first();
        dono = QStringLiteral("do título em aberto da unidade %1, ano %2, RGM %3, tipo %4, parcela %5")
                   .arg(l.value(0).toString().trimmed(), l.value(1).toString().trimmed(), l.value(2).toString().trimmed(),
                        l.value(3).toString().trimmed(), l.value(4).toString().trimmed());
    } else {
        dono = QStringLiteral("de outro título em aberto (gravado agora por outra estação de trabalho)");
    }
    return QStringLiteral("O nosso número %1 do banco %2 já é %3; o título do %4 não pode recebê-lo. Nada foi gravado.\n%5")
        .arg(numero, banco.trimmed(), dono, titulo,
             oQueFazer.isEmpty() ? QStringLiteral("O contador do convênio está atrás dos números já dados: gere de novo para "
                                                  "que ele tome o próximo número livre.")
                                 : oQueFazer);
}

}  // namespace db
