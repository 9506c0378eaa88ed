#include "billing/RestauracaoDoNossoNumero.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "cnab/Arquivo.h"
#include "cnab/layouts/Retornos.h"
#include "db/Banco.h"
#include "db/NossoNumero.h"
#include "db/UnidadeDeTrabalho.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace billing {

namespace {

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
    QSqlQuery titulos(db::ibdb());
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
    while (titulos.next())
        r.titulos.append(titulos.record());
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
    const QList<QString> linhas = cnab::linhasDoArquivo(f.readAll());

    QList<int> restauradas;
    {
        db::UnidadeDeTrabalho trabalho;
        QSqlQuery atualiza(db::ibdb());
        atualiza.prepare(QStringLiteral(
            "UPDATE XOVDCAR SET CARNOSSO = ?, CARDIGITO = ? WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMPAR = ? "
            "AND CARNUMMAT = ? AND CARTIPPAG IS NOT DISTINCT FROM ? AND CARCODEVE IS NOT DISTINCT FROM ? "
            "AND CARNOSSO IS NULL ROWS 1"));
        for (int i = 0; i < linhas.size(); ++i) {
            const auto campos = cnab::le(cnab::layouts::detalheRemessaBancoDoBrasil250(), linhas[i]);
            if (campos.value(QStringLiteral("registro")) != QLatin1String("10"))
                continue;
            ++r.linhasDeTitulo;
            const QString rgm = campos.value(QStringLiteral("RGM"));
            qsizetype achado = -1;
            for (qsizetype j = 0; j < r.titulos.size() && achado < 0; ++j)
                if (r.titulos[j].value(QStringLiteral("CARNUMMAT")).toString() == rgm)
                    achado = j;
            if (achado < 0) {
                r.naoAchados.append(QStringLiteral("Nao achou RGM - ") + rgm);
                continue;
            }
            QSqlRecord& titulo = r.titulos[achado];
            if (!titulo.isNull(QStringLiteral("CARNOSSO")))
                continue;
            const QString nosso = campos.value(QStringLiteral("nosso número"));
            const QString digito = campos.value(QStringLiteral("dígito"));
            // The number goes back to its title only while no other title of
            // the bank holds it: a number is never given twice.
            const QString banco = titulo.value(QStringLiteral("CARNUMBAN")).toString();
            const QString descricao = QStringLiteral("RGM %1, parcela %2").arg(rgm, par);
            const QString ocupado = db::nossoNumeroDeOutroTitulo(
                banco, nosso,
                db::ChaveDoTitulo{unidade.trimmed(), ano.trimmed(), rgm.trimmed(),
                                  titulo.value(QStringLiteral("CARTIPPAG")).toString().trimmed(), par}, descricao,
                QStringLiteral("Confira o título que o tem antes de restaurar este."));
            if (!ocupado.isEmpty()) {
                r.falhas.append(QStringLiteral("RGM %1 (linha %2): %3").arg(rgm).arg(i + 1).arg(ocupado));
                continue;
            }
            for (const QVariant& v : {QVariant(nosso), QVariant(digito), QVariant(unidade), QVariant(ano), QVariant(par), QVariant(rgm),
                                      titulo.value(QStringLiteral("CARTIPPAG")), titulo.value(QStringLiteral("CARCODEVE"))})
                atualiza.addBindValue(v);
            if (!atualiza.exec() || atualiza.numRowsAffected() != 1) {
                const QString erro = atualiza.lastError().isValid() ? atualiza.lastError().text() : QString();
                const QString motivo = db::nossoNumeroRepetido(erro) ? db::mensagemDeNossoNumeroRepetido(banco, nosso, descricao)
                                     : !erro.isEmpty()              ? erro
                                                                    : QStringLiteral("o título não foi alterado");
                r.falhas.append(QStringLiteral("RGM %1 (linha %2): %3").arg(rgm).arg(i + 1).arg(motivo));
                continue;
            }
            titulo.setValue(QStringLiteral("CARNOSSO"), nosso);
            titulo.setValue(QStringLiteral("CARDIGITO"), digito);
            restauradas.append(i);
            if (aoRestaurar)
                aoRestaurar(i);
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
