#include "billing/RestauracaoDoNossoNumero.h"
#include "db/Consulta.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "billing/RegrasDoTitulo.h"
#include "cnab/Linhas.h"
#include "cnab/Registro.h"
#include "cnab/Retorno.h"
#include "cnab/layouts/Retornos.h"
#include "db/Banco.h"
#include "db/NossoNumero.h"
#include "db/UnidadeDeTrabalho.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <optional>

namespace billing {

namespace {

// Every line of the remittance is this long (the writer pads each record).
constexpr qint64 kColunasDaRemessa = 250;

// A title line (record "10") as the writer made it: the nosso número (11
// digits), its check digit (a digit or "X"), the RGM (5 digits) and the
// title's due date (ddmmyy; blank in files that did not carry it).
struct LinhaDeTitulo {
    int linha = 0;  // 1-based
    QString nosso, digito, rgm;
    QDate vencimento;
};

// Why line `numero` is no line of a Banco do Brasil remittance, naming it;
// empty when it is one. A title line is handed back in *titulo.
QString problemaDaLinha(int numero, const QString& linha, qint64 tamanho, const QString& arquivo,
                        std::optional<LinhaDeTitulo>* titulo)
{
    titulo->reset();
    if (tamanho == 0)
        return {};
    const QString naLinha = QStringLiteral("A linha %1 do arquivo %2").arg(numero).arg(arquivo);
    if (tamanho != kColunasDaRemessa)
        return naLinha + QStringLiteral(" tem %1 caracteres; cada linha da remessa do Banco do Brasil tem %2.")
                             .arg(tamanho)
                             .arg(kColunasDaRemessa);
    const auto campos = cnab::le(cnab::layouts::detalheRemessaBancoDoBrasil250(), linha);
    if (campos.value(QStringLiteral("registro")) != QLatin1String("10"))
        return {};
    LinhaDeTitulo t;
    t.linha = numero;
    t.nosso = campos.value(QStringLiteral("nosso número"));
    t.digito = campos.value(QStringLiteral("dígito"));
    t.rgm = campos.value(QStringLiteral("RGM"));
    const QString vencimento = campos.value(QStringLiteral("vencimento"));
    const auto citado = [](const QString& texto) { return QStringLiteral("\"") + cnab::textoLegivel(texto) + QStringLiteral("\""); };
    if (!cnab::soAlgarismos(t.nosso))
        return naLinha + QStringLiteral(" tem o nosso número %1, que não é de 11 algarismos.").arg(citado(t.nosso));
    if (!cnab::soAlgarismos(t.digito) && t.digito != QLatin1String("X"))
        return naLinha + QStringLiteral(" tem o dígito do nosso número %1, que não é um algarismo nem X.").arg(citado(t.digito));
    if (!cnab::soAlgarismos(t.rgm))
        return naLinha + QStringLiteral(" tem o RGM %1, que não é de 5 algarismos.").arg(citado(t.rgm));
    if (!vencimento.trimmed().isEmpty()) {
        t.vencimento = cnab::dataDdmmaa(vencimento);
        if (!t.vencimento.isValid())
            return naLinha + QStringLiteral(" tem o vencimento %1, que não é uma data.").arg(citado(vencimento));
    }
    *titulo = t;
    return {};
}

// Reads the file a line at a time from its start (cnab::LeitorDeLinhas), so
// a file of any size takes a fixed amount of memory: each title line in
// turn. Stops at the first line that is not of a remittance (*problema
// names it) or at a read error (false). `identidade` gets the lines read.
bool cadaTitulo(QIODevice& f, const QString& arquivo, const std::function<void(const LinhaDeTitulo&)>& aoLer, QString* problema,
                QString* erro, cnab::ResumoDasLinhas* identidade)
{
    if (!f.seek(0)) {
        *erro = f.errorString();
        return false;
    }
    cnab::LeitorDeLinhas linhas(f, identidade);
    QString linha;
    while (linhas.proxima(linha)) {
        std::optional<LinhaDeTitulo> titulo;
        *problema = problemaDaLinha(linhas.numero(), linha, linhas.tamanho(), arquivo, &titulo);
        if (!problema->isEmpty())
            return true;
        if (titulo)
            aoLer(*titulo);
    }
    *erro = linhas.erro();
    return erro->isEmpty();
}

bool gravaNaoAchou(const QStringList& linhas)
{
    QFile f(QDir::current().filePath(QStringLiteral("naoachou.txt")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray texto;
    for (const QString& l : linhas)
        texto += l.toLatin1() + "\r\n";
    return f.write(texto) == texto.size();
}

}  // namespace

QString textoDoFimDaRestauracao(const ResultadoDaRestauracao& r, const QString& arquivo)
{
    QString texto = QStringLiteral("FIM\n\nTítulos restaurados: %1\nRGMs não encontrados: %2").arg(r.restaurados).arg(r.naoAchados.size());
    if (r.restaurados == 0) {
        const QString porque =
            r.linhasDeTitulo == 0
                ? QStringLiteral("O arquivo %1 não tem nenhuma linha de título (registro 10) de uma remessa do Banco do Brasil: "
                                 "confira se é o arquivo de remessa enviado.")
                      .arg(arquivo)
                : QStringLiteral("Das %1 linhas de título do arquivo %2, nenhuma deu o número a um título desta unidade, ano e "
                                 "parcela que estivesse sem ele.")
                      .arg(r.linhasDeTitulo)
                      .arg(arquivo);
        texto = QStringLiteral("Nenhum nosso número foi restaurado.\n") + porque + QStringLiteral("\n\n") + texto;
    }
    if (!r.naoAchouGravado)
        texto += QStringLiteral("\n\nNão foi possível gravar o arquivo naoachou.txt.");
    if (!r.falhas.isEmpty())
        texto += QStringLiteral("\n\nNão foram gravados:\n") + r.falhas.join(QLatin1Char('\n'));
    return texto;
}

QString linhaDeLogDaRestauracao(const QString& ano)
{
    return sessao().UsuarioLogado + QStringLiteral(" restauração do nosso n.o   ") + momentoDoLog() + QStringLiteral(" gravação")
         + QStringLiteral(" Ano:") + ano;
}

ResultadoDaRestauracao restauraNossoNumero(const QString& unidade, const QString& arquivo, const QString& ano,
                                           const QString& parcela, const std::function<void(int linha)>& aoRestaurar)
{
    using Situacao = ResultadoDaRestauracao::Situacao;
    ResultadoDaRestauracao r;
    const QString par = parcela.trimmed();
    db::ConsultaPreparada titulos(db::ibdb());
    titulos.setForwardOnly(true);
    titulos.prepare(QStringLiteral("SELECT * FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMPAR = ?"));
    titulos.addBindValue(unidade);
    titulos.addBindValue(ano);
    titulos.addBindValue(par);
    if (!titulos.exec()) {
        r.situacao = Situacao::ErroNaConsulta;
        r.erro = titulos.lastError().text();
        return r;
    }
    const QSqlRecord colunas = db::colunasDe(titulos);
    while (titulos.next())
        r.titulos.append(db::linhaDe(titulos, colunas));
    if (arquivo.trimmed().isEmpty() || ano.trimmed().isEmpty() || par.isEmpty()) {
        r.situacao = Situacao::CamposVazios;
        return r;
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        r.situacao = Situacao::ArquivoIncorreto;
        r.erro = f.errorString();
        return r;
    }
    // The file is checked whole before anything is written: a line that is
    // not of a remittance refuses it, and nothing is restored.
    const QString nome = QDir::toNativeSeparators(arquivo);
    QString problema, erroDeLeitura;
    cnab::DuasLeituras leituras;
    if (!cadaTitulo(f, nome, [](const LinhaDeTitulo&) {}, &problema, &erroDeLeitura, leituras.conferencia())) {
        r.situacao = Situacao::ArquivoIncorreto;
        r.erro = erroDeLeitura;
        return r;
    }
    if (!problema.isEmpty()) {
        r.situacao = Situacao::ArquivoRecusado;
        r.erro = problema + QStringLiteral(" Nenhum nosso número foi restaurado.");
        return r;
    }

    QList<int> restauradas;
    {
        db::UnidadeDeTrabalho trabalho;
        // A Banco do Brasil number goes back only to a title of that bank or
        // of none yet, which then is the bank's again.
        db::ConsultaPreparada atualiza(db::ibdb());
        atualiza.prepare(QStringLiteral(
            "UPDATE XOVDCAR SET CARNOSSO = ?, CARDIGITO = ?, CARNUMBAN = '001', CARCONVENIO = ? WHERE CARNUMUNI = ? "
            "AND CARANOLET = ? AND CARNUMPAR = ? AND CARNUMMAT = ? AND CARTIPPAG IS NOT DISTINCT FROM ? "
            "AND CARCODEVE IS NOT DISTINCT FROM ? AND CARDATVEN IS NOT DISTINCT FROM ? AND CARNOSSO IS NULL "
            "AND TRIM(COALESCE(CARNUMBAN, '')) IN ('001', '') AND (CARDATPAG IS NULL OR CARDATPAG < DATE '1950-01-01') ROWS 1"));
        const QString doBanco = QStringLiteral("001");
        db::ConferenciaDoNossoNumero conferencia;
        const auto restaura = [&](const LinhaDeTitulo& linha) {
            ++r.linhasDeTitulo;
            const int i = linha.linha - 1;
            const QString& rgm = linha.rgm;
            // The title the line was written for: the RGM's open title of
            // the bank (or of none) due on the line's due date, when it has
            // one. The remittance sends open titles only: a paid title keeps
            // what it has. Two titles the line could be for (no due date in
            // the file, or two due that day) leave both as they are, named.
            const QString& nosso = linha.nosso;
            QList<qsizetype> semNumero;
            bool doRgm = false, pago = false, jaTem = false;
            for (qsizetype j = 0; j < r.titulos.size(); ++j) {
                const QSqlRecord& t = r.titulos[j];
                const QString banco = t.value(QStringLiteral("CARNUMBAN")).toString().trimmed();
                if (t.value(QStringLiteral("CARNUMMAT")).toString() != rgm || !(banco.isEmpty() || banco == doBanco)
                    || (linha.vencimento.isValid() && t.value(QStringLiteral("CARDATVEN")).toDate() != linha.vencimento))
                    continue;
                doRgm = true;
                if (!emAberto(t.value(QStringLiteral("CARDATPAG")).toDate())) {
                    pago = true;
                    continue;
                }
                if (t.isNull(QStringLiteral("CARNOSSO")))
                    semNumero << j;
                else if (db::semZerosAEsquerda(t.value(QStringLiteral("CARNOSSO")).toString()) == db::semZerosAEsquerda(nosso))
                    jaTem = true;
            }
            if (!doRgm) {
                r.naoAchados.append(QStringLiteral("Nao achou RGM - ") + rgm);
                return;
            }
            if (jaTem)
                return;
            if (semNumero.isEmpty()) {
                if (pago)
                    r.falhas.append(QStringLiteral("RGM %1 (linha %2): o título desta linha está pago; o nosso número %3 não é "
                                                   "restaurado.")
                                        .arg(rgm)
                                        .arg(i + 1)
                                        .arg(nosso));
                return;
            }
            if (semNumero.size() > 1) {
                r.falhas.append(QStringLiteral("RGM %1 (linha %2): %3 títulos sem nosso número podem ser o desta linha%4; o "
                                               "nosso número %5 não é restaurado em nenhum.")
                                    .arg(rgm)
                                    .arg(i + 1)
                                    .arg(semNumero.size())
                                    .arg(linha.vencimento.isValid() ? QString() : QStringLiteral(" (o arquivo não traz o vencimento)"))
                                    .arg(nosso));
                return;
            }
            QSqlRecord& titulo = r.titulos[semNumero.first()];
            const QString& digito = linha.digito;
            // The number goes back to its title only while no other title of
            // the bank holds it: a number is never given twice.
            const QString descricao = QStringLiteral("RGM %1, parcela %2").arg(rgm, par);
            const QString ocupado = conferencia.deOutroTitulo(
                doBanco, nosso,
                db::ChaveDoTitulo{unidade.trimmed(), ano.trimmed(), rgm.trimmed(),
                                  titulo.value(QStringLiteral("CARTIPPAG")).toString().trimmed(), par}, descricao,
                QStringLiteral("Confira o título que o tem antes de restaurar este."));
            if (!ocupado.isEmpty()) {
                r.falhas.append(QStringLiteral("RGM %1 (linha %2): %3").arg(rgm).arg(i + 1).arg(ocupado));
                return;
            }
            // The Banco do Brasil number carries its agreement: the title
            // keeps it.
            const QString convenio = db::convenioDaConta(doBanco, {}, {}, {}, nosso.left(6)).chave();
            for (const QVariant& v : {QVariant(nosso), QVariant(digito), QVariant(convenio), QVariant(unidade), QVariant(ano),
                                      QVariant(par), QVariant(rgm), titulo.value(QStringLiteral("CARTIPPAG")),
                                      titulo.value(QStringLiteral("CARCODEVE")), titulo.value(QStringLiteral("CARDATVEN"))})
                atualiza.addBindValue(v);
            if (!atualiza.exec() || atualiza.numRowsAffected() != 1) {
                const QString erro = atualiza.lastError().isValid() ? atualiza.lastError().text() : QString();
                const QString motivo = db::nossoNumeroRepetido(erro) ? db::mensagemDeNossoNumeroRepetido(doBanco, nosso, descricao)
                                     : !erro.isEmpty()              ? erro
                                                                    : QStringLiteral("o título não foi alterado");
                r.falhas.append(QStringLiteral("RGM %1 (linha %2): %3").arg(rgm).arg(i + 1).arg(motivo));
                return;
            }
            titulo.setValue(QStringLiteral("CARNOSSO"), nosso);
            titulo.setValue(QStringLiteral("CARDIGITO"), digito);
            titulo.setValue(QStringLiteral("CARNUMBAN"), doBanco);
            restauradas.append(i);
            if (aoRestaurar)
                aoRestaurar(i);
        };
        const bool lido = cadaTitulo(f, nome, restaura, &problema, &erroDeLeitura, leituras.aplicacao());
        if (!lido || !problema.isEmpty() || !leituras.mesmoConteudo()) {
            // The file changed between the two readings: nothing is kept.
            r.situacao = Situacao::ArquivoIncorreto;
            r.erro = !lido ? erroDeLeitura : cnab::DuasLeituras::mudou(nome) + QStringLiteral(" Nenhum nosso número foi restaurado.");
            r.restaurados = 0;
            return r;
        }
        if (!trabalho.commit()) {
            r.situacao = Situacao::Desfeita;
            r.erro = trabalho.erro();
            restauradas.clear();
        } else {
            r.situacao = Situacao::Concluida;
        }
    }
    r.restaurados = int(restauradas.size());
    for (qsizetype k = 0; k < restauradas.size(); ++k)
        GravaLog(linhaDeLogDaRestauracao(ano), arquivoDeLog(), sessao().PainelDeLog);
    r.naoAchouGravado = gravaNaoAchou(r.naoAchados);
    return r;
}

}  // namespace billing
