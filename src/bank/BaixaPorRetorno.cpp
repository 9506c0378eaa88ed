#include "bank/BaixaPorRetorno.h"

#include "bank/TitulosDesconhecidos.h"
#include "billing/RegrasDoTitulo.h"
#include "db/Banco.h"
#include "db/Configuracao.h"
#include "db/Consulta.h"
#include "db/UnidadeDeTrabalho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace bank {

namespace {

using cnab::BancoDoRetorno;
using cnab::DetalheDeRetorno;

QString verifica(const cnab::ArquivoDeRetorno& a, const QString& nome, BancoDoRetorno banco)
{
    return cnab::motivoDeRecusa(a, nome, banco);
}

}  // namespace

QString chaveDoTituloNoArquivo(const QVariantList& chave)
{
    QStringList partes;
    for (const QVariant& v : chave)
        partes << v.toString().trimmed();
    return partes.join(QLatin1Char('\x1f'));
}

QString avisoDeSegundoPagamento(int linha, const QString& nossoNumero)
{
    return QStringLiteral("Linha %1 (nosso número %2): o título já foi baixado por outra linha deste arquivo; este "
                          "segundo pagamento ficou entre os nossos números desconhecidos.")
        .arg(linha)
        .arg(nossoNumero.trimmed());
}

namespace {

QVariant dataOuNulo(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }

// The title a paid line points to, settled by one statement: it changes the
// title only when the line's key finds exactly one title and that title is
// not settled otherwise than by a bank return (a title settled by hand keeps
// its payment; the line then counts as unmatched). Prepared once per file.
class Baixador {
public:
    explicit Baixador(BancoDoRetorno banco) : banco_(banco), baixa_(db::ibdb())
    {
        auto filtro = [banco](const QString& t) {
            return banco == BancoDoRetorno::Itau
                       ? t + QStringLiteral(".CARNUMUNI = '01' AND ") + t + QStringLiteral(".CARNUMMAT = ? AND ") + t
                             + QStringLiteral(".CARNUMPAR = ? AND ") + t + QStringLiteral(".CARTIPPAG <> 'D' AND ") + t
                             + QStringLiteral(".CARANOLET = ?")
                       // Bradesco and Banco do Brasil: by nosso número. The unit
                       // alone selects almost every title: only the nosso número
                       // index is worth using.
                       : t + QStringLiteral(".CARNUMUNI || '' = '01' AND ") + t + QStringLiteral(".CARNOSSO = ?");
        };
        preparado_ = baixa_.prepare(
            QStringLiteral("UPDATE XOVDCAR T SET CARVALPAG = ?, CARVALMUL = ?, CARDATPAG = ?, CARDATCRE = ?, CARTIPBAI = 'A'")
            + (banco == BancoDoRetorno::BancoDoBrasil ? QStringLiteral(", CARVALLIQ = ?") : QString())
            + QStringLiteral(" WHERE ")
            + filtro(QStringLiteral("T"))
            + QStringLiteral(" AND (") + QLatin1String(billing::kCondicaoEmAberto)
            + QStringLiteral(" OR T.CARTIPBAI = 'A') AND (SELECT COUNT(*) FROM XOVDCAR C WHERE ")
            + filtro(QStringLiteral("C")) + QStringLiteral(") = 1"));
        if (!preparado_)
            erro_ = baixa_.lastError().text();
    }

    bool preparado() const { return preparado_; }
    QString erro() const { return erro_; }

    enum class Destino { Baixado, Desconhecido, SegundoPagamento, Falhou };

    Destino aplica(const DetalheDeRetorno& d, const ContextoDaSessao& contexto)
    {
        QVariantList chave;
        if (banco_ == BancoDoRetorno::Itau) {
            const auto c = chaveDoNossoNumeroItau(d.nossoNumero, contexto.tipoEscola, d.dataPagamento);
            if (!c)
                return Destino::Desconhecido;
            chave = {c->rgm, c->parcela, c->ano};
        } else {
            chave = {d.nossoNumero};
        }
        // A title already settled by an earlier line of this file is paid a
        // second time: that payment is kept as unmatched, not written over
        // the first.
        const QString identidade = chaveDoTituloNoArquivo(chave);
        if (baixadosNoArquivo_.contains(identidade))
            return Destino::SegundoPagamento;
        for (const QVariant& v : {QVariant(d.valorPago / 100.0), QVariant(d.multa / 100.0), QVariant(d.dataPagamento),
                                  dataOuNulo(d.dataCredito)})
            baixa_.addBindValue(v);
        if (banco_ == BancoDoRetorno::BancoDoBrasil)
            baixa_.addBindValue(d.valorLiquido / 100.0);
        for (int vez = 0; vez < 2; ++vez)
            for (const QVariant& v : chave)
                baixa_.addBindValue(v);
        if (!baixa_.exec()) {
            erro_ = db::mensagemDaFalha(baixa_.lastError());
            return Destino::Falhou;
        }
        if (baixa_.numRowsAffected() != 1)
            return Destino::Desconhecido;
        baixadosNoArquivo_.insert(identidade);
        return Destino::Baixado;
    }

private:
    BancoDoRetorno banco_;
    QSet<QString> baixadosNoArquivo_;
    QSqlQuery baixa_;
    bool preparado_ = false;
    QString erro_;
};

}  // namespace

std::optional<ChaveItau> chaveDoNossoNumeroItau(const QString& nosso, int tipoEscola, const QDate& pagamento)
{
    if (nosso.size() != 8)
        return std::nullopt;
    if (tipoEscola == 3) {
        const QChar digito = nosso.at(7);
        if (!digito.isDigit() || !pagamento.isValid())
            return std::nullopt;
        const int base = pagamento.year();
        for (int ano = base - 5; ano <= base + 4; ++ano)
            if (ano % 10 == digito.digitValue())
                return ChaveItau{nosso.left(5), nosso.mid(5, 2), QString::number(ano)};
        return std::nullopt;
    }
    if (tipoEscola == 10)
        return ChaveItau{QStringLiteral("0") + nosso.left(4), nosso.mid(4, 2), QStringLiteral("20") + nosso.mid(6, 2)};
    return std::nullopt;
}

ResultadoDoArquivo processaRetorno(const QByteArray& conteudo, const QString& nome, BancoDoRetorno banco,
                                   const ContextoDaSessao& contexto)
{
    ResultadoDoArquivo r;
    const cnab::ArquivoDeRetorno arquivo = cnab::leRetorno(conteudo, banco);
    r.erro = verifica(arquivo, nome, banco);
    if (!r.erro.isEmpty())
        return r;

    const QString naoGravado =
        QStringLiteral(" Nenhuma baixa deste arquivo foi gravada e ele continua com o nome %1.").arg(nome);
    db::UnidadeDeTrabalho trabalho;
    if (!trabalho.iniciada()) {
        r.erro = QStringLiteral("Não foi possível iniciar a gravação do arquivo %1: %2").arg(nome, trabalho.erro());
        return r;
    }
    Baixador baixador(banco);
    if (!baixador.preparado()) {
        r.erro = QStringLiteral("Não foi possível ler os títulos para o arquivo %1: %2.").arg(nome, baixador.erro());
        return r;
    }
    for (const DetalheDeRetorno& d : arquivo.detalhes) {
        if (!cnab::ehPagamento(d, banco)) {
            ++r.ignorados;
            continue;
        }
        const auto destino = baixador.aplica(d, contexto);
        if (destino == Baixador::Destino::Falhou) {
            r.erro = QStringLiteral("Não foi possível gravar a baixa da linha %1 (nosso número %2) do arquivo %3: %4.")
                         .arg(d.linha)
                         .arg(d.nossoNumero.trimmed(), nome, baixador.erro())
                   + naoGravado;
            return r;
        }
        if (destino == Baixador::Destino::Baixado) {
            ++r.baixados;
            continue;
        }
        if (destino == Baixador::Destino::SegundoPagamento)
            r.avisos << avisoDeSegundoPagamento(d.linha, d.nossoNumero);
        PagamentoDesconhecido p{contexto.unidadeDoCaption, contexto.ano, d.nossoNumero, d.dataPagamento,
                                d.multa / 100.0,  d.valorPago / 100.0, d.dataCredito};
        QString falha;
        const Registro registro = registraDesconhecido(p, &falha);
        if (registro == Registro::Falhou) {
            r.erro = QStringLiteral("Erro ao adicionar titulos desconhecidos: linha %1 (nosso número %2) do arquivo %3: %4.")
                         .arg(d.linha)
                         .arg(d.nossoNumero.trimmed(), nome, falha)
                   + naoGravado;
            return r;
        }
        if (registro == Registro::Gravado)
            ++r.desconhecidos;
    }
    if (!trabalho.commit()) {
        r.erro = QStringLiteral("Não foi possível confirmar as baixas do arquivo %1: %2.").arg(nome, trabalho.erro()) + naoGravado;
        r.baixados = r.desconhecidos = 0;
        return r;
    }
    r.gravado = true;
    return r;
}

ResultadoDoArquivo processaArquivoDeRetorno(const QString& caminho, BancoDoRetorno banco, const ContextoDaSessao& contexto)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        ResultadoDoArquivo r;
        r.erro = QStringLiteral("Não foi possível abrir o arquivo %1: %2.").arg(QDir::toNativeSeparators(caminho), arquivo.errorString());
        return r;
    }
    return processaRetorno(arquivo.readAll(), QDir::toNativeSeparators(caminho), banco, contexto);
}

QString nomeDeProcessado(const QString& caminho, const QString& prefixo)
{
    const QFileInfo info(caminho);
    return info.dir().filePath(prefixo + info.fileName().mid(prefixo.size()));
}

bool renomeiaProcessado(const QString& caminho, QString* erro, const QString& prefixo)
{
    const QString novo = nomeDeProcessado(caminho, prefixo);
    QFile arquivo(caminho);
    if (QFileInfo::exists(novo)) {
        if (erro)
            *erro = QStringLiteral("o arquivo %1 já existe").arg(QDir::toNativeSeparators(novo));
        return false;
    }
    if (arquivo.rename(novo))
        return true;
    if (erro)
        *erro = arquivo.errorString();
    return false;
}

QStringList listaArquivosRetorno(const QString& mascara)
{
    const QFileInfo info(mascara);
    QDir pasta;
    QStringList filtros;
    if (info.isDir()) {
        pasta = QDir(info.absoluteFilePath());
    } else {
        pasta = info.dir();
        filtros << info.fileName();
    }
    QStringList caminhos;
    if (!pasta.exists())
        return caminhos;
    for (const QString& nome : pasta.entryList(filtros, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        caminhos << pasta.filePath(nome);
    return caminhos;
}

namespace {

struct Padrao {
    const char* chave;
    const char* pasta;
    const char* mascara;
};

Padrao padraoDe(BancoDoRetorno banco)
{
    return banco == BancoDoRetorno::Itau       ? Padrao{"PASTA_RETORNO_ITAU", "retorno", "MEN*.RET"}
         : banco == BancoDoRetorno::Bradesco   ? Padrao{"PASTA_RETORNO_BRADESCO", "Retorno", "*.RET"}
                                               : Padrao{"PASTA_RETORNO_BB", "bbtransf/retorno", "CBR*.RET"};
}

QString mascaraNaPasta(BancoDoRetorno banco, const QString& mascara)
{
    const Padrao p = padraoDe(banco);
    const QString pasta = db::configuracao(QString::fromLatin1(p.chave), QString::fromLatin1(p.pasta));
    return QDir(QDir::current().absoluteFilePath(pasta)).filePath(mascara);
}

}  // namespace

QString mascaraPadrao(BancoDoRetorno banco) { return mascaraNaPasta(banco, QString::fromLatin1(padraoDe(banco).mascara)); }

QString mascaraDosProcessadosItau() { return mascaraNaPasta(BancoDoRetorno::Itau, QStringLiteral("BKP*.RET")); }

}  // namespace bank
