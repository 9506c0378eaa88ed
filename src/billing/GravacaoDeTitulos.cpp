#include "billing/GeracaoDeCarnes.h"

#include "billing/RegrasDoTitulo.h"
#include "db/Banco.h"
#include "db/Lote.h"
#include "db/NossoNumero.h"

#include <QSqlError>

// The insert of the new titles of the booklet runs, one at a time or a
// block at a time.
namespace billing {

namespace {

// The columns a new title is written with, in the order of the values below.
constexpr const char* kColunasDoTitulo[] = {"CARNUMUNI", "CARNUMBAN", "CARANOLET", "CARNUMMAT", "CARVALPAG",
                                            "CARVALCAR", "CARDATVEN", "CARNUMPAR", "CARTIPPAG", "CARNUMSEQ",
                                            "CARNOSSO",  "CARDIGITO", "CARPERDES", "CARREMESSA"};

void valoresDoTitulo(const TituloNovo& t, QVariantList& v)
{
    const double valor = double(t.valor.arredondaParaCentavos()) / 100.0;
    const QVariant percentual = t.percentual.positivo() ? QVariant(t.percentual.reais())
                                : t.percentualNulo      ? QVariant(QMetaType(QMetaType::Double))
                                                        : QVariant(0.0);
    v << t.id.unidade << t.banco << t.id.ano << t.id.rgm << valor << valor << t.vencimento << t.id.parcela << t.id.tipo
      << numeroDaSequencia(t.sequencia) << t.nosso << t.digito << percentual << t.remessa;
}

}  // namespace

GravacaoDeTitulos::GravacaoDeTitulos() : q_(db::ibdb())
{
    QStringList colunas;
    for (const char* coluna : kColunasDoTitulo)
        colunas << QLatin1String(coluna);
    preparada_ = q_.prepare(QStringLiteral("INSERT INTO XOVDCAR (") + colunas.join(QStringLiteral(", "))
                            + QStringLiteral(", CARCODIND) VALUES (") + QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                            + QStringLiteral(", 'R$')"));
}

GravacaoDeTitulos::~GravacaoDeTitulos() = default;

bool GravacaoDeTitulos::grava(const TituloNovo& t, QString* erro)
{
    if (preparada_) {
        QVariantList valores;
        valoresDoTitulo(t, valores);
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
                                             .arg(t.id.rgm, t.id.parcela, t.id.tipo, texto);
    return false;
}

bool GravacaoDeTitulos::gravaTodos(const QList<TituloNovo>& titulos, QString* erro,
                                   const std::function<bool(qsizetype)>& pronto)
{
    if (!lote_) {
        QList<db::Lote::Entrada> entradas;
        QStringList colunas, nomes;
        for (const char* coluna : kColunasDoTitulo) {
            const QString nome = QLatin1String(coluna);
            entradas.append({nome, QStringLiteral("TYPE OF COLUMN XOVDCAR.") + nome});
            colunas << nome;
            nomes << QLatin1Char(':') + nome;
        }
        lote_ = std::make_unique<db::Lote>(entradas, QStringLiteral("INSERT INTO XOVDCAR (") + colunas.join(QStringLiteral(", "))
                                                         + QStringLiteral(", CARCODIND) VALUES (") + nomes.join(QStringLiteral(", "))
                                                         + QStringLiteral(", 'R$')"));
    }
    // Waited for a slice at a time; a slice is whole blocks, so the blocks
    // are those of a write without waits.
    constexpr qsizetype kPorVez = 1000;
    const qsizetype porVez = pronto ? kPorVez : std::max<qsizetype>(1, titulos.size());
    for (qsizetype inicio = 0; inicio < titulos.size(); inicio += porVez) {
        const qsizetype fim = std::min(titulos.size(), inicio + porVez);
        if (pronto && !pronto(fim))
            return false;
        // A refused block is written again title by title: the message names
        // the title refused.
        if (!lote_->executaEmBlocos(
                fim - inicio, [&](qsizetype i, QVariantList& valores) { valoresDoTitulo(titulos[inicio + i], valores); },
                {}, [&](qsizetype i) { return grava(titulos[inicio + i], erro); }))
            return false;
    }
    return true;
}

bool gravaTituloNovo(const TituloNovo& t, QString* erro)
{
    GravacaoDeTitulos gravacao;
    return gravacao.grava(t, erro);
}

}  // namespace billing
