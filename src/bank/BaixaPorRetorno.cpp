#include "bank/BaixaPorRetorno.h"

#include "bank/TitulosDesconhecidos.h"
#include "billing/RegrasDoTitulo.h"
#include "db/Banco.h"
#include "db/Configuracao.h"
#include "db/Consulta.h"
#include "db/ConsultaPorLinha.h"
#include "db/Lote.h"
#include "db/NossoNumero.h"
#include "db/UnidadeDeTrabalho.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <deque>
#include <map>
#include <memory>

namespace bank {

namespace {

using cnab::BancoDoRetorno;
using cnab::DetalheDeRetorno;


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

QString baixadoPeloMesmoPagamento(const QString& pagamento, const QString& valor, const QString& multa)
{
    return QStringLiteral("(T.CARTIPBAI = 'A' AND T.CARDATPAG = %1 AND T.CARVALPAG IS NOT DISTINCT FROM %2 "
                          "AND T.CARVALMUL IS NOT DISTINCT FROM %3)")
        .arg(pagamento, valor, multa);
}

QString baixavelPeloRetorno(const QString& pagamento, const QString& valor, const QString& multa)
{
    return QStringLiteral("(") + QLatin1String(billing::kCondicaoEmAberto) + QStringLiteral(" OR ")
           + baixadoPeloMesmoPagamento(pagamento, valor, multa) + QStringLiteral(")");
}

namespace {
// Lines of a file read again that the message names one by one; the rest
// are counted.
constexpr int kJaBaixadosNomeados = 30;
}  // namespace

QString avisoDeJaBaixados(int quantos, const QStringList& linhas)
{
    QString texto = QStringLiteral("%1 pagamento(s) do arquivo já tinha(m) baixado o seu título numa leitura anterior do "
                                   "mesmo arquivo; nada mudou nesse(s) título(s)")
                        .arg(quantos);
    if (linhas.isEmpty())
        return texto + QLatin1Char('.');
    texto += QStringLiteral(":\n") + linhas.mid(0, kJaBaixadosNomeados).join(QLatin1Char('\n'));
    if (linhas.size() > kJaBaixadosNomeados)
        texto += QStringLiteral("\n... e mais %1.").arg(linhas.size() - kJaBaixadosNomeados);
    return texto;
}

QString tituloDoBancoOuSemBanco(const QString& titulo, const QString& banco)
{
    const QString bancoDe = QStringLiteral("TRIM(COALESCE(%1.CARNUMBAN, ''))");
    const QString numeroDe = QStringLiteral("LPAD(TRIM(LEADING '0' FROM TRIM(%1.CARNOSSO)), 20, '0')");
    return QStringLiteral("(%1 = %3 OR (%1 = '' AND (TRIM(COALESCE(%2.CARNOSSO, '')) = '' OR NOT EXISTS (SELECT 1 FROM "
                          "XOVDCAR O WHERE %4 = %5 AND %6 NOT IN ('', %3)))))")
        .arg(bancoDe.arg(titulo), titulo, banco, numeroDe.arg(QStringLiteral("O")), numeroDe.arg(titulo),
             bancoDe.arg(QStringLiteral("O")));
}

QString avisoDeJaRegistrados(int quantos)
{
    return QStringLiteral("%1 pagamento(s) sem título deste arquivo já estava(m) entre os nossos números desconhecidos, "
                          "de uma leitura anterior do mesmo arquivo, e não foi(ram) registrado(s) de novo.")
        .arg(quantos);
}

namespace {

// A code's digits read as a number ("00000000000001234567" is 1234567);
// empty when blank or zeros.
QString codigoComoNumero(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit())
            digitos += c;
    while (digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    return digitos;
}

// A Bradesco file names in its header the code the bank gave the company
// (columns 27-46), the code the school's remittances carry (the setting
// BRADESCO_CODIGO_EMPRESA): a file of another code is another company's,
// and none of its payments is the school's. A blank code on either side
// is not compared (each line's agreement still is).
QString empresaDeOutroArquivo(const cnab::ArquivoDeRetorno& a, const QString& nome, BancoDoRetorno banco)
{
    if (banco != BancoDoRetorno::Bradesco)
        return {};
    const QString doArquivo = codigoComoNumero(a.empresaDoHeader);
    const QString daEscola = codigoComoNumero(db::configuracao(QStringLiteral("BRADESCO_CODIGO_EMPRESA")));
    if (doArquivo.isEmpty() || daEscola.isEmpty() || doArquivo == daEscola)
        return {};
    return QStringLiteral("O arquivo %1 é da empresa de código %2 no Bradesco (colunas 27 a 46 do header), e o código "
                          "desta escola é %3 (BRADESCO_CODIGO_EMPRESA): nenhum pagamento dele é desta escola. Nada "
                          "deste arquivo foi gravado.")
        .arg(nome, a.empresaDoHeader.trimmed(), db::configuracao(QStringLiteral("BRADESCO_CODIGO_EMPRESA")).trimmed());
}

QVariant dataOuNulo(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }

// The title a paid line points to, settled by one statement: it changes the
// title only when the line's key finds exactly one title and that title is
// not settled otherwise than by a bank return (a title settled by hand keeps
// its payment; the line then counts as unmatched). The key is looked up once:
// the titles it finds are counted and the only one is then changed through
// its record key. Lines go to the database in blocks, many lines a
// statement, each line's statement the same as alone; a block that fails
// leaves nothing and its lines are then applied one by one, which names the
// line that fails.
class Baixador {
public:
    explicit Baixador(BancoDoRetorno banco) : banco_(banco) {}

    QString erro() const { return erro_; }

    enum class Destino { Baixado, JaBaixado, Desconhecido, SegundoPagamento, Falhou };

    // The key of the title a line points to; none when the line names no title
    // or pays nothing (a payment of 0,00 settles no title).
    std::optional<QVariantList> chave(const DetalheDeRetorno& d, const ContextoDaSessao& contexto) const
    {
        if (cnab::pagamentoSemValor(d.valorPago))
            return std::nullopt;
        if (banco_ == BancoDoRetorno::Bradesco)
            return QVariantList{db::chaveDoNossoNumero(cnab::codigoDoBanco(banco_), d.nossoNumero), d.nossoNumero,
                                db::chaveDoConvenioDaLinha(cnab::codigoDoBanco(banco_), d.agencia, d.conta, d.carteira)};
        if (banco_ != BancoDoRetorno::Itau)
            return QVariantList{db::chaveDoNossoNumero(cnab::codigoDoBanco(banco_), d.nossoNumero), d.nossoNumero};
        // Itaú: the number of the bank's title, then the RGM, parcel and
        // year the number spells in the editions whose remittances wrote
        // them into it.
        QVariantList v{db::chaveDoNossoNumero(cnab::codigoDoBanco(banco_), d.nossoNumero)};
        if (const auto c = chaveDoNossoNumeroItau(d.nossoNumero, contexto.tipoEscola, d.dataPagamento))
            v << c->rgm << c->parcela << c->ano;
        else
            v << QVariant(QMetaType::fromType<QString>()) << QVariant(QMetaType::fromType<QString>())
              << QVariant(QMetaType::fromType<QString>());
        return v << db::contaDaLinha(cnab::codigoDoBanco(banco_), d.agencia, d.conta);
    }

    Destino aplica(const DetalheDeRetorno& d, const ContextoDaSessao& contexto)
    {
        const auto c = chave(d, contexto);
        if (!c)
            return Destino::Desconhecido;
        // A title already settled by an earlier line of this file is paid a
        // second time: that payment is kept as unmatched, not written over
        // the first.
        const QString identidade = chaveDoTituloNoArquivo(*c);
        if (baixadosNoArquivo_.contains(identidade))
            return Destino::SegundoPagamento;
        db::Lote& l = lote();
        const auto feita = l.executa(valores(d) + *c);
        if (!feita) {
            erro_ = db::mensagemDaFalha(l.erro());
            return Destino::Falhou;
        }
        if (!feita->at(0))
            return Destino::Desconhecido;
        baixadosNoArquivo_.insert(identidade);
        return Destino::Baixado;
    }

    // The destinations of lines whose titles are all different, settled in
    // one statement; none when that statement failed (it left nothing).
    std::optional<QList<Destino>> aplicaEmBloco(const QList<const DetalheDeRetorno*>& linhas,
                                                const ContextoDaSessao& contexto)
    {
        QList<Destino> destinos;
        QList<qsizetype> noBloco;
        QStringList identidades;
        QVariantList valoresDoBloco;
        for (const DetalheDeRetorno* d : linhas) {
            const auto c = chave(*d, contexto);
            const QString identidade = c ? chaveDoTituloNoArquivo(*c) : QString();
            if (!c) {
                destinos << Destino::Desconhecido;
                continue;
            }
            if (baixadosNoArquivo_.contains(identidade)) {
                destinos << Destino::SegundoPagamento;
                continue;
            }
            destinos << Destino::Desconhecido;
            noBloco << destinos.size() - 1;
            identidades << identidade;
            valoresDoBloco << valores(*d) << *c;
        }
        if (noBloco.isEmpty())
            return destinos;
        const auto resultado = lote().executa(valoresDoBloco);
        if (!resultado)
            return std::nullopt;
        for (qsizetype i = 0; i < noBloco.size(); ++i)
            if (resultado->at(i)) {
                destinos[noBloco[i]] = Destino::Baixado;
                baixadosNoArquivo_.insert(identidades[i]);
            }
        return destinos;
    }

    // Of the lines that settled nothing, each with a key, whether the one
    // title the line's key finds is settled by this very payment: the file
    // was read before, and the line is told as such, not kept as unmatched.
    // nullopt when the statement failed (erro()).
    std::optional<QList<bool>> jaBaixados(const QList<const DetalheDeRetorno*>& linhas, const ContextoDaSessao& contexto)
    {
        if (linhas.isEmpty())
            return QList<bool>{};
        QVariantList valoresDasLinhas;
        QStringList identidades;
        for (const DetalheDeRetorno* d : linhas) {
            const auto c = chave(*d, contexto);
            identidades << chaveDoTituloNoArquivo(*c);
            valoresDasLinhas << valores(*d) << *c;
        }
        db::Lote& l = conferencia();
        const auto achados = l.executa(valoresDasLinhas);
        if (!achados) {
            erro_ = db::mensagemDaFalha(l.erro());
            return std::nullopt;
        }
        for (qsizetype i = 0; i < identidades.size(); ++i)
            if (achados->at(i))
                baixadosNoArquivo_.insert(identidades[i]);
        return achados;
    }

private:
    // The settlement of one line as a block runs it: inputs by name. The
    // line's key counts its titles (all of them, settled or not) and keeps
    // the record key of the last one found; the update then goes through
    // that record key only when the key found exactly one title, and checks
    // again that the title is open. Every line, found
    // by its number or by the key its number spells, is settled by this one
    // statement, so that a file's lines go in full blocks in the file's
    // order, whatever kinds of line alternate in it.
    db::Lote& lote()
    {
        if (!lote_)
            lote_ = montaLote(baixaOUnico());
        return *lote_;
    }
    // The same look, ended by the check of jaBaixados.
    db::Lote& conferencia()
    {
        if (!conferencia_)
            conferencia_ = montaLote(conferenciaDoUnico());
        return *conferencia_;
    }
    // A line's look for its title, then `fim`, which reads REGISTRO: the
    // record key of the one title found, else NULL.
    std::unique_ptr<db::Lote> montaLote(const QString& fim) const
    {
        QList<db::Lote::Entrada> entradas = entradasDoPagamento();
        entradas.append({QStringLiteral("N"), QStringLiteral("VARCHAR(40)")});
        if (banco_ == BancoDoRetorno::Itau)
            acrescentaChaveItau(entradas);
        else
            acrescentaEntrada(entradas, "A", "CARNOSSO");
        if (banco_ != BancoDoRetorno::BancoDoBrasil)
            acrescentaEntrada(entradas, "K", "CARCONVENIO");
        const QString comando = QStringLiteral("TITULOS = 0; CANDIDATOS = 0; REGISTRO = NULL; ") + procura()
                                + QStringLiteral("IF (CANDIDATOS <> 1) THEN REGISTRO = NULL; ") + fim;
        return std::make_unique<db::Lote>(
            entradas, comando,
            QStringList{QStringLiteral("TITULOS INTEGER"), QStringLiteral("CANDIDATOS INTEGER"),
                        QStringLiteral("BAIXAVEL SMALLINT"), QStringLiteral("REGISTRO CHAR(8) CHARACTER SET OCTETS"),
                        QStringLiteral("ACHADO CHAR(8) CHARACTER SET OCTETS"), QStringLiteral("ACHOU INTEGER")});
    }
    // The update that ends the settlement: the one title found, through its
    // record key, if it is open. One settled by this very payment (the file
    // read again) is left as it is: jaBaixados tells it.
    QString baixaOUnico() const
    {
        return QStringLiteral("UPDATE XOVDCAR T SET ") + atribuicoes() + QStringLiteral(" WHERE T.RDB$DB_KEY = :REGISTRO AND ")
               + QLatin1String(billing::kCondicaoEmAberto);
    }
    // Whether the one title found is settled by this very payment.
    static QString conferenciaDoUnico()
    {
        return QStringLiteral("SELECT FIRST 1 1 FROM XOVDCAR T WHERE T.RDB$DB_KEY = :REGISTRO AND ")
               + baixadoPeloMesmoPagamento(QStringLiteral(":P"), QStringLiteral(":V"), QStringLiteral(":M"))
               + QStringLiteral(" INTO :ACHOU");
    }
    // An input of a settlement typed as the title's column it is compared
    // with or written to.
    static void acrescentaEntrada(QList<db::Lote::Entrada>& entradas, const char* nome, const char* coluna)
    {
        entradas.append({QLatin1String(nome), QStringLiteral("TYPE OF COLUMN XOVDCAR.") + QLatin1String(coluna)});
    }
    // The payment a line brings, as the settlement writes it (atribuicoes).
    QList<db::Lote::Entrada> entradasDoPagamento() const
    {
        QList<db::Lote::Entrada> entradas;
        acrescentaEntrada(entradas, "V", "CARVALPAG");
        acrescentaEntrada(entradas, "M", "CARVALMUL");
        acrescentaEntrada(entradas, "P", "CARDATPAG");
        acrescentaEntrada(entradas, "C", "CARDATCRE");
        if (banco_ == BancoDoRetorno::BancoDoBrasil)
            acrescentaEntrada(entradas, "L", "CARVALLIQ");
        return entradas;
    }
    // The RGM, parcel and year an Itaú nosso número names.
    static void acrescentaChaveItau(QList<db::Lote::Entrada>& entradas)
    {
        acrescentaEntrada(entradas, "A", "CARNUMMAT");
        acrescentaEntrada(entradas, "B", "CARNUMPAR");
        acrescentaEntrada(entradas, "D", "CARANOLET");
    }
    QString atribuicoes() const
    {
        return QStringLiteral("CARVALPAG = :V, CARVALMUL = :M, CARDATPAG = :P, CARDATCRE = :C, CARTIPBAI = 'A'")
               + (banco_ == BancoDoRetorno::BancoDoBrasil ? QStringLiteral(", CARVALLIQ = :L") : QString());
    }
    static QString baixavel()
    {
        return baixavelPeloRetorno(QStringLiteral(":P"), QStringLiteral(":V"), QStringLiteral(":M"));
    }
    QString bancoEntreAspas() const { return QLatin1Char('\'') + cnab::codigoDoBanco(banco_) + QLatin1Char('\''); }
    // The titles the second look of an Itaú line may find, besides the bank.
    static QString segundaProcura()
    {
        return QStringLiteral("T.CARNUMMAT = :A AND T.CARNUMPAR = :B AND T.CARTIPPAG <> 'D' AND T.CARANOLET = :D");
    }
    // Finds the title the line may settle (REGISTRO, when CANDIDATOS is 1).
    // Bradesco and Banco do Brasil: by the number, read as a number, among
    // the titles of the bank (a run may store "6" for the bank's
    // "00000000006"), else by the number as written. Itaú: by the number,
    // read as a number, among the titles of the bank, for a slip carries
    // whatever number the run that printed it gave (the agreement's counter,
    // or the RGM, parcel and year of editions 3 and 10); only when no title
    // of the bank holds the number, by the RGM, parcel and year it spells, as
    // the files of titles that kept no number or no bank have always been
    // read.
    // Among the titles of the bank that hold the number, the line may settle
    // only those the rule lets a return write (open, or settled by this very
    // payment): a bank that gives a number again after years pays the open
    // title, and the settled one of years before keeps its payment. The
    // second look counts every title it finds, settled or not: an RGM, parcel
    // and year found twice may mean either. It reads the titles of the bank
    // and those that kept no bank, never another bank's title nor a title
    // that kept no bank whose number another bank's title holds
    // (tituloDoBancoOuSemBanco). The bank knows no units: the line settles
    // the title it names in whatever unit the title belongs to.
    QString procura() const
    {
        const QString primeira = QStringLiteral("FOR SELECT T.RDB$DB_KEY, IIF(") + baixavel()
                                 + QStringLiteral(", 1, 0) FROM XOVDCAR T WHERE ") + QLatin1String(db::kNossoNumeroDoBanco)
                                 + QStringLiteral(" = :N") + doConvenioDaLinha()
                                 + QStringLiteral(" INTO :ACHADO, :BAIXAVEL DO BEGIN TITULOS = TITULOS + 1; "
                                                  "IF (BAIXAVEL = 1) THEN BEGIN CANDIDATOS = CANDIDATOS + 1; REGISTRO = ACHADO; "
                                                  "END END ");
        return primeira + QStringLiteral("IF (TITULOS = 0) THEN ")
               + segundaOlhada((banco_ == BancoDoRetorno::Itau ? segundaProcura() : QStringLiteral("T.CARNOSSO = :A"))
                               + doConvenioDaLinha());
    }
    // A Bradesco line names the agreement of its slip, an Itaú line its
    // account: only a title of that agreement (account), or one that kept
    // none, is its title, by its number or by what the number spells.
    QString doConvenioDaLinha() const
    {
        switch (banco_) {
        case BancoDoRetorno::Bradesco:
            return QStringLiteral(" AND ") + db::condicaoDoConvenioDaLinha(QStringLiteral("T"), QStringLiteral(":K"));
        case BancoDoRetorno::Itau:
            return QStringLiteral(" AND ") + db::condicaoDaContaDaLinha(QStringLiteral("T"), QStringLiteral(":K"));
        case BancoDoRetorno::BancoDoBrasil:
            break;
        }
        return {};
    }
    // The second look: the titles `filtro` finds among those of the bank
    // and those that kept no bank, counted in CANDIDATOS (two at most), the
    // last one's record key in REGISTRO.
    QString segundaOlhada(const QString& filtro) const
    {
        return QStringLiteral("FOR SELECT FIRST 2 T.RDB$DB_KEY FROM XOVDCAR T WHERE ") + filtro + QStringLiteral(" AND ")
               + tituloDoBancoOuSemBanco(QStringLiteral("T"), bancoEntreAspas())
               + QStringLiteral(" INTO :REGISTRO DO CANDIDATOS = CANDIDATOS + 1; ");
    }
    QVariantList valores(const DetalheDeRetorno& d) const
    {
        QVariantList v{QVariant(d.valorPago / 100.0), QVariant(d.multa / 100.0), QVariant(d.dataPagamento),
                       dataOuNulo(d.dataCredito)};
        if (banco_ == BancoDoRetorno::BancoDoBrasil)
            v << d.valorLiquido / 100.0;
        return v;
    }
    BancoDoRetorno banco_;
    QSet<QString> baixadosNoArquivo_;
    std::unique_ptr<db::Lote> lote_, conferencia_;
    QString erro_;
};

// Lines a block settles at most.
constexpr int kLinhasPorBloco = 40;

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

QString commitDoRetornoFalhou(const QString& nome, const db::UnidadeDeTrabalho& trabalho, const QString& naoGravado)
{
    if (!trabalho.incerta())
        return QStringLiteral("Não foi possível confirmar as baixas do arquivo %1: %2").arg(nome, trabalho.erro())
               + (trabalho.erro().endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + naoGravado;
    return trabalho.erro()
           + QStringLiteral("\nO arquivo %1 continua com o nome que tinha. Antes de lê-lo de novo, confira nos títulos "
                            "se as baixas dele já estão gravadas.")
                 .arg(nome);
}

ResultadoDoArquivo processaRetorno(QIODevice& dispositivo, const QString& nome, BancoDoRetorno banco,
                                   const ContextoDaSessao& contexto)
{
    ResultadoDoArquivo r;
    // The file is read twice, a line at a time, so that a file of any size
    // takes a fixed amount of memory: first checked whole and named by its
    // content, then applied. What is applied is what was checked: a file
    // that changed between the two readings is refused.
    cnab::DuasLeituras leituras;
    Baixador baixador(banco);
    {
        cnab::LeitorDeRetorno leitor(dispositivo, banco, leituras.conferencia());
        QString motivoDeLinha;
        const QDate ultimoDia = cnab::ultimoDiaDoRetorno(contexto.ano.trimmed().toInt());
        DetalheDeRetorno d;
        while (leitor.proximo(d))
            if (motivoDeLinha.isEmpty())
                motivoDeLinha = cnab::motivoDaLinha(d, nome, banco, ultimoDia);
        if (!leitor.erro().isEmpty()) {
            r.erro = QStringLiteral("Não foi possível ler o arquivo %1: %2. Nada deste arquivo foi gravado.").arg(nome, leitor.erro());
            return r;
        }
        r.erro = cnab::motivoDoArquivo(leitor.arquivo(), nome, banco);
        if (r.erro.isEmpty())
            r.erro = empresaDeOutroArquivo(leitor.arquivo(), nome, banco);
        if (r.erro.isEmpty())
            r.erro = motivoDeLinha;
        if (!r.erro.isEmpty())
            return r;
    }
    if (!dispositivo.seek(0)) {
        r.erro = QStringLiteral("Não foi possível ler o arquivo %1 de novo: %2. Nada deste arquivo foi gravado.")
                     .arg(nome, dispositivo.errorString());
        return r;
    }

    const QString naoGravado =
        QStringLiteral(" Nenhuma baixa deste arquivo foi gravada e ele continua com o nome %1.").arg(nome);
    db::UnidadeDeTrabalho trabalho;
    if (!trabalho.iniciada()) {
        r.erro = QStringLiteral("Não foi possível iniciar a gravação do arquivo %1: %2").arg(nome, trabalho.erro());
        return r;
    }
    // What the destinations of a block's lines leave: false (and the file's
    // error) when the file cannot go on. The lines that settled nothing are
    // kept as unmatched payments, the block's together.
    RegistroDeDesconhecidos desconhecidos;
    const QString identidade = leituras.identidade();
    int jaRegistrados = 0;
    QStringList jaBaixadas;
    const auto conclui = [&](const QList<const DetalheDeRetorno*>& linhas, const auto& destinoDe) {
        QList<Baixador::Destino> destinos;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            const DetalheDeRetorno& d = *linhas[i];
            destinos << destinoDe(i);
            if (destinos.last() == Baixador::Destino::Falhou) {
                r.erro = QStringLiteral("Não foi possível gravar a baixa da linha %1 (nosso número %2) do arquivo %3: %4.")
                             .arg(d.linha)
                             .arg(d.nossoNumero.trimmed(), nome, baixador.erro())
                       + naoGravado;
                return false;
            }
        }
        // The lines that settled nothing and name a title: those whose title
        // this very payment settled were read before.
        QList<const DetalheDeRetorno*> aConferir;
        QList<qsizetype> conferidas;
        for (qsizetype i = 0; i < linhas.size(); ++i)
            if (destinos[i] == Baixador::Destino::Desconhecido && baixador.chave(*linhas[i], contexto)) {
                aConferir << linhas[i];
                conferidas << i;
            }
        const auto jaBaixados = baixador.jaBaixados(aConferir, contexto);
        if (!jaBaixados) {
            r.erro = QStringLiteral("Não foi possível conferir as baixas do arquivo %1: %2.").arg(nome, baixador.erro()) + naoGravado;
            return false;
        }
        for (qsizetype j = 0; j < conferidas.size(); ++j)
            if (jaBaixados->at(j))
                destinos[conferidas[j]] = Baixador::Destino::JaBaixado;
        QList<const DetalheDeRetorno*> semTitulo;
        QList<PagamentoDesconhecido> pagamentos;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            const DetalheDeRetorno& d = *linhas[i];
            const Baixador::Destino destino = destinos[i];
            if (destino == Baixador::Destino::Baixado) {
                ++r.baixados;
                continue;
            }
            if (destino == Baixador::Destino::JaBaixado) {
                ++r.jaBaixados;
                jaBaixadas << QStringLiteral("Linha %1 (nosso número %2)").arg(d.linha).arg(d.nossoNumero.trimmed());
                continue;
            }
            if (destino == Baixador::Destino::SegundoPagamento)
                r.avisos << avisoDeSegundoPagamento(d.linha, d.nossoNumero);
            semTitulo << &d;
            pagamentos << PagamentoDesconhecido{contexto.unidadeDoCaption, contexto.ano, d.nossoNumero, d.dataPagamento,
                                                d.multa / 100.0,  d.valorPago / 100.0, d.dataCredito, identidade, d.linha};
        }
        QString falha;
        const ContagemDoRegistro c = contagem(desconhecidos.registra(pagamentos, &falha));
        if (c.falhou >= 0) {
            r.erro = QStringLiteral("Erro ao adicionar titulos desconhecidos: linha %1 (nosso número %2) do arquivo %3: %4.")
                         .arg(semTitulo[c.falhou]->linha)
                         .arg(semTitulo[c.falhou]->nossoNumero.trimmed(), nome, falha)
                   + naoGravado;
            return false;
        }
        r.desconhecidos += c.gravados;
        jaRegistrados += c.jaExistiam;
        return true;
    };
    // The paid lines in blocks; a line whose title is already in the block
    // waits for the block, so that it sees the block's settlement. The
    // block keeps its own lines (a deque keeps them in place).
    std::deque<DetalheDeRetorno> linhasDoBloco;
    QList<const DetalheDeRetorno*> bloco;
    QSet<QString> titulosDoBloco;
    const auto aplicaBloco = [&] {
        if (bloco.isEmpty())
            return true;
        const auto destinos = baixador.aplicaEmBloco(bloco, contexto);
        // A block the database refused is applied line by line: the line
        // that fails is named.
        const bool certo = destinos ? conclui(bloco, [&](qsizetype i) { return destinos->at(i); })
                                    : conclui(bloco, [&](qsizetype i) { return baixador.aplica(*bloco[i], contexto); });
        bloco.clear();
        titulosDoBloco.clear();
        linhasDoBloco.clear();
        return certo;
    };
    cnab::LeitorDeRetorno leitor(dispositivo, banco, leituras.aplicacao());
    DetalheDeRetorno lida;
    while (leitor.proximo(lida)) {
        if (!cnab::ehPagamento(lida, banco)) {
            ++r.ignorados;
            continue;
        }
        const auto chave = baixador.chave(lida, contexto);
        const QString titulo = chave ? chaveDoTituloNoArquivo(*chave) : QString();
        if (chave && titulosDoBloco.contains(titulo) && !aplicaBloco())
            return r;
        linhasDoBloco.push_back(lida);
        bloco << &linhasDoBloco.back();
        if (chave)
            titulosDoBloco.insert(titulo);
        if (bloco.size() == kLinhasPorBloco && !aplicaBloco())
            return r;
    }
    if (!aplicaBloco())
        return r;
    if (!leitor.erro().isEmpty()) {
        r.erro = QStringLiteral("Não foi possível ler o arquivo %1: %2.").arg(nome, leitor.erro()) + naoGravado;
        return r;
    }
    if (!leituras.mesmoConteudo()) {
        r.erro = cnab::DuasLeituras::mudou(nome) + naoGravado;
        r.baixados = r.desconhecidos = r.jaBaixados = 0;
        r.avisos.clear();
        return r;
    }
    if (!jaBaixadas.isEmpty())
        r.avisos << avisoDeJaBaixados(r.jaBaixados, jaBaixadas);
    if (jaRegistrados > 0)
        r.avisos << avisoDeJaRegistrados(jaRegistrados);
    if (!trabalho.commit()) {
        r.erro = commitDoRetornoFalhou(nome, trabalho, naoGravado);
        r.baixados = r.desconhecidos = r.jaBaixados = 0;
        return r;
    }
    r.gravado = true;
    return r;
}

ResultadoDoArquivo processaRetorno(const QByteArray& conteudo, const QString& nome, BancoDoRetorno banco,
                                   const ContextoDaSessao& contexto)
{
    QByteArray copia = conteudo;
    QBuffer buffer(&copia);
    buffer.open(QIODevice::ReadOnly);
    return processaRetorno(buffer, nome, banco, contexto);
}

ResultadoDoArquivo processaArquivoDeRetorno(const QString& caminho, BancoDoRetorno banco, const ContextoDaSessao& contexto)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        ResultadoDoArquivo r;
        r.erro = QStringLiteral("Não foi possível abrir o arquivo %1: %2.").arg(QDir::toNativeSeparators(caminho), arquivo.errorString());
        return r;
    }
    return processaRetorno(arquivo, QDir::toNativeSeparators(caminho), banco, contexto);
}

}  // namespace bank
