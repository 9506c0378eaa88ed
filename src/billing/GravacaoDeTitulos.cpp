#include "billing/GeracaoDeCarnes.h"

#include "billing/RegrasDoTitulo.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Lote.h"
#include "db/NossoNumero.h"

#include <QSqlError>

// The insert of the new titles of the booklet runs, one at a time or a
// block at a time.
namespace billing {

namespace {

// The columns a new title is written with: those the titles of a run
// share, then each title's own, in the order of the values below. CARVALCAR
// takes CARVALPAG's value: a new title is open for what it bills.
constexpr const char* kColunasComuns[] = {"CARNUMUNI", "CARNUMBAN", "CARANOLET", "CARTIPPAG", "CARREMESSA"};
constexpr const char* kColunasProprias[] = {"CARNUMMAT", "CARVALPAG", "CARDATVEN", "CARNUMPAR",
                                            "CARNUMSEQ", "CARNOSSO",  "CARDIGITO", "CARPERDES", "CARCONVENIO"};

template <std::size_t N>
QStringList nomes(const char* const (&colunas)[N])
{
    QStringList n;
    for (const char* coluna : colunas)
        n << QLatin1String(coluna);
    return n;
}

// The insert, its values written by `valor(coluna)`.
QString insercao(const std::function<QString(const QString&)>& valor)
{
    const QStringList colunas = nomes(kColunasComuns) + nomes(kColunasProprias);
    QStringList valores;
    for (const QString& c : colunas)
        valores << valor(c);
    return QStringLiteral("INSERT INTO XOVDCAR (") + colunas.join(QStringLiteral(", "))
           + QStringLiteral(", CARVALCAR, CARCODIND) VALUES (") + valores.join(QStringLiteral(", ")) + QStringLiteral(", ")
           + valor(QStringLiteral("CARVALPAG")) + QStringLiteral(", 'R$')");
}

// The shared values; gravaTodos groups the titles by the same five.
void comunsDoTitulo(const TituloNovo& t, QVariantList& v) { v << t.id.unidade << t.banco << t.id.ano << t.id.tipo << t.remessa; }

double valorDoTitulo(const TituloNovo& t) { return double(t.valor.arredondaParaCentavos()) / 100.0; }

void valoresDoTitulo(const TituloNovo& t, QVariantList& v)
{
    const QVariant percentual = t.percentual.positivo() ? QVariant(t.percentual.reais())
                                : t.percentualNulo      ? QVariant(QMetaType(QMetaType::Double))
                                                        : QVariant(0.0);
    v << t.id.rgm << valorDoTitulo(t) << t.vencimento << t.id.parcela << numeroDaSequencia(t.sequencia) << t.nosso
      << t.digito << percentual << db::convenioGravado(t.convenio, t.nosso);
}

}  // namespace

GravacaoDeTitulos::GravacaoDeTitulos() : q_(db::ibdb())
{
    preparada_ = q_.prepare(insercao([](const QString&) { return QStringLiteral("?"); }));
}

GravacaoDeTitulos::~GravacaoDeTitulos() = default;

bool GravacaoDeTitulos::grava(const TituloNovo& t, QString* erro)
{
    if (preparada_) {
        QVariantList valores;
        comunsDoTitulo(t, valores);
        valoresDoTitulo(t, valores);
        valores << valorDoTitulo(t);  // CARVALCAR
        for (const QVariant& v : std::as_const(valores))
            q_.addBindValue(v);
        if (q_.exec())
            return true;
    }
    const QString texto = q_.lastError().text();
    if (erro)
        *erro = nossoNumeroDuplicado(texto)
                    ? db::mensagemDeNossoNumeroRepetido(t.banco, t.nosso, QStringLiteral("RGM %1, parcela %2").arg(t.id.rgm, t.id.parcela))
                : tituloDuplicado(texto) ? erroAoGravarTitulo(t.id.rgm, t.id.parcela, texto)
                                       : QStringLiteral("Não foi possível gravar o título do RGM %1, parcela %2, tipo %3: %4")
                                             .arg(t.id.rgm, t.id.parcela, t.id.tipo, db::mensagemDaFalha(q_.lastError()));
    return false;
}

bool GravacaoDeTitulos::gravaTodos(const QList<TituloNovo>& titulos, QString* erro,
                                   const std::function<bool(qsizetype)>& pronto)
{
    if (!lote_) {
        const auto entradas = [](const QStringList& colunas) {
            QList<db::Lote::Entrada> e;
            for (const QString& c : colunas)
                e.append({c, QStringLiteral("TYPE OF COLUMN XOVDCAR.") + c});
            return e;
        };
        lote_ = std::make_unique<db::Lote>(entradas(nomes(kColunasProprias)),
                                           insercao([](const QString& c) { return QLatin1Char(':') + c; }), QStringList(),
                                           entradas(nomes(kColunasComuns)));
    }
    // Waited for a slice at a time; a slice is whole blocks, so the blocks
    // are those of a write without waits.
    constexpr qsizetype kPorVez = 1000;
    const qsizetype porVez = pronto ? kPorVez : std::max<qsizetype>(1, titulos.size());
    for (qsizetype inicio = 0; inicio < titulos.size(); inicio += porVez) {
        const qsizetype fim = std::min(titulos.size(), inicio + porVez);
        if (pronto && !pronto(fim))
            return false;
        // Titles that share their unit, bank, year, type and remittance
        // flag go together (a run's titles all do).
        for (qsizetype de = inicio, ate = inicio; de < fim; de = ate) {
            const TituloNovo& primeiro = titulos[de];
            for (++ate; ate < fim; ++ate) {
                const TituloNovo& t = titulos[ate];
                if (t.id.unidade != primeiro.id.unidade || t.banco != primeiro.banco || t.id.ano != primeiro.id.ano
                    || t.id.tipo != primeiro.id.tipo || t.remessa != primeiro.remessa)
                    break;
            }
            QVariantList comuns;
            comunsDoTitulo(primeiro, comuns);
            // A refused block is written again title by title: the message
            // names the title refused.
            if (!lote_->executaEmBlocos(
                    ate - de, [&](qsizetype i, QVariantList& valores) { valoresDoTitulo(titulos[de + i], valores); }, {},
                    [&](qsizetype i) { return grava(titulos[de + i], erro); }, db::Lote::kPorBloco, comuns))
                return false;
        }
    }
    return true;
}

bool gravaTituloNovo(const TituloNovo& t, QString* erro)
{
    GravacaoDeTitulos gravacao;
    return gravacao.grava(t, erro);
}

}  // namespace billing
