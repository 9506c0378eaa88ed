#include "bank/RetornoPeloBoleto.h"

#include "bank/BaixaPorRetorno.h"
#include "bank/TitulosDesconhecidos.h"
#include "billing/RegrasDoTitulo.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Familias.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/boleto/Retorno.h"
#include "platform/report/Relatorio.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace bank {

namespace {
// Unmatched payments recorded at most in one statement.
constexpr int kDesconhecidosPorBloco = 40;
}  // namespace

std::optional<QList<LinhaDoRetorno>> linhasDoRetorno(boleto::LeitorDeOcorrencias& ocorrencias, const QString& unidade,
                                                     const QString& ano)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral(
        "SELECT a.HISNUMMAT, b.ALUNOMALU, a.HISNUMSER, a.HISTIPTUR, d.CARDATVEN, d.CARVALPAG, d.CARVALCAR, d.CARVALMUL, "
        "d.CARDATPAG, d.CARNOSSO FROM XOVDHIS a, XOVDALU b, XOVDRES c, XOVDCAR d "
        "WHERE a.HISNUMUNI = ? AND a.HISANOLET = ? AND a.HISNUMUNI = b.ALUNUMUNI AND a.HISNUMMAT = b.ALUNUMMAT "
        "AND ") + db::familiaDoAluno(QStringLiteral("b"), QStringLiteral("c")) + QStringLiteral(" AND a.HISNUMUNI = d.CARNUMUNI "
        "AND a.HISNUMMAT = d.CARNUMMAT AND d.CARNOSSO IS NOT NULL ORDER BY d.CARNOSSO"));
    q.addBindValue(unidade);
    q.addBindValue(ano);
    if (!q.exec())
        return std::nullopt;
    QHash<QString, LinhaDoRetorno> porNosso;
    while (q.next()) {
        const QString nosso = q.value(9).toString().trimmed();
        if (porNosso.contains(nosso))
            continue;  // the first title of that number, as located
        LinhaDoRetorno l;
        l.RGM = q.value(0).toString().trimmed();
        l.NOME = q.value(1).toString().trimmed();
        l.SERIE = q.value(2).toString().trimmed();
        l.TURMA = q.value(3).toString().trimmed();
        const QDate vencimento = q.value(4).toDate();
        l.MESANO = vencimento.isValid() ? vencimento.toString(QStringLiteral("MM/yyyy")) : QStringLiteral("00/0000");
        l.VALOR_PAGO = q.value(5);
        l.VALOR_TITULO = q.value(6);
        l.VALOR_MULTA = q.value(7);
        l.DATA_PAGTO = q.value(8).toDate();
        // Open by the program's one rule (the generators write the amount
        // due into CARVALPAG, so an amount tells nothing).
        l.MENSAGEM = billing::emAberto(l.DATA_PAGTO) ? QStringLiteral("ABERTO") : QStringLiteral("BAIXA - OK");
        porNosso.insert(nosso, l);
    }
    QList<LinhaDoRetorno> linhas;
    boleto::Ocorrencia o;
    while (ocorrencias.proxima(o)) {
        const auto achado = porNosso.constFind(o.nossoNumero.trimmed());
        if (achado != porNosso.constEnd())
            linhas << *achado;
    }
    if (!ocorrencias.certo())
        return std::nullopt;
    return linhas;
}

std::optional<QList<LinhaDoRetorno>> linhasDoRetorno(const QList<boleto::Ocorrencia>& ocorrencias, const QString& unidade,
                                                     const QString& ano)
{
    boleto::LeitorDeOcorrencias leitor(ocorrencias);
    return linhasDoRetorno(leitor, unidade, ano);
}

std::unique_ptr<relatorio::Relatorio> relatorioDoRetorno(const QList<LinhaDoRetorno>& linhas, const CabecalhoDoRetorno& c)
{
    using namespace relatorio;
    auto r = std::make_unique<Relatorio>();
    r->setTitulo(QStringLiteral("Relatório de Arquivo de Retorno"));
    r->setPapel(QPageSize::Letter);
    Linhas dados;
    for (const LinhaDoRetorno& l : linhas) {
        Linha d;
        d[QStringLiteral("RGM")] = l.RGM;
        d[QStringLiteral("NOME")] = l.NOME;
        d[QStringLiteral("SERIE")] = l.SERIE;
        d[QStringLiteral("TURMA")] = l.TURMA;
        d[QStringLiteral("SERTUR")] = l.SERIE + QLatin1Char('/') + l.TURMA;
        d[QStringLiteral("MESANO")] = l.MESANO;
        d[QStringLiteral("VALOR_PAGO")] = l.VALOR_PAGO;
        d[QStringLiteral("VALOR_TITULO")] = l.VALOR_TITULO;
        d[QStringLiteral("VALOR_MULTA")] = l.VALOR_MULTA;
        d[QStringLiteral("VALOR_TARIFA")] = l.VALOR_TARIFA;
        d[QStringLiteral("DATA_PAGTO")] = l.DATA_PAGTO.isValid() ? QVariant(l.DATA_PAGTO) : QVariant();
        d[QStringLiteral("MENSAGEM")] = l.MENSAGEM;
        dados << d;
    }
    r->setLinhas(dados);
    const Fonte negrito{Familia::Proporcional, 12, true};
    const Fonte pequena{Familia::Proporcional, 7};
    const Fonte pequenaNegrito{Familia::Proporcional, 7, true};
    Banda& cabecalho = r->banda(TipoBanda::CabecalhoPagina, 24);
    cabecalho.figura(QStringLiteral("logotipo"), QRectF(0, 0, 25, 18), c.logotipo);
    cabecalho.texto(QStringLiteral("escola"), QRectF(28, 0, 130, 6), c.escola, negrito).ajusta = true;
    cabecalho.texto(QStringLiteral("titulo"), QRectF(28, 8, 130, 6), QStringLiteral("RELATÓRIO DE ARQUIVO DE RETORNO"), negrito);
    cabecalho.sistema(QStringLiteral("pagina"), QRectF(160, 0, 35, 5), Sistema::NumeroDaPagina, QStringLiteral("Pág.: "), pequena,
                      Alinhamento::Direita);
    cabecalho.texto(QStringLiteral("emissao"), QRectF(150, 6, 45, 5),
                    QStringLiteral("Emissão: ") + c.emissao.toString(QStringLiteral("dd/MM/yyyy")), pequena, Alinhamento::Direita);
    cabecalho.linha(QPointF(0, 22), QPointF(195, 22));
    // Columns: x and width in mm.
    const struct Coluna {
        const char* titulo;
        const char* campo;
        double x, largura;
        const char* mascara;
        Alinhamento alinhamento;
    } colunas[] = {
        {"RGM", "RGM", 0, 11, "", Alinhamento::Esquerda},
        {"NOME DO ALUNO", "NOME", 11, 55, "", Alinhamento::Esquerda},
        {"Ser/Tur", "SERTUR", 66, 12, "", Alinhamento::Esquerda},
        {"Mês/Ano", "MESANO", 78, 14, "", Alinhamento::Esquerda},
        {"Vlr Pago", "VALOR_PAGO", 92, 17, "###,##0.00", Alinhamento::Direita},
        {"Vlr Título", "VALOR_TITULO", 109, 17, "###,##0.00", Alinhamento::Direita},
        {"Multa", "VALOR_MULTA", 126, 14, "###,##0.00", Alinhamento::Direita},
        {"Tarifa", "VALOR_TARIFA", 140, 12, "###,##0.00", Alinhamento::Direita},
        {"Dta/Pgto", "DATA_PAGTO", 153, 16, "dd/mm/yyyy", Alinhamento::Esquerda},
        {"Mensagem", "MENSAGEM", 170, 26, "", Alinhamento::Esquerda},
    };
    Grupo& grupo = r->grupo([](const Linha& l) { return l.value(QStringLiteral("TURMA")).toString() + l.value(QStringLiteral("SERIE")).toString(); },
                            6, 0);
    Banda& detalhe = r->banda(TipoBanda::Detalhe, 4.5);
    for (const Coluna& col : colunas) {
        grupo.cabecalho->texto(QString(), QRectF(col.x, 1, col.largura, 4), QString::fromUtf8(col.titulo), pequenaNegrito,
                               col.alinhamento);
        const QRectF area(col.x, 0.5, col.largura, 4);
        // A name wider than its column flows over the next lines of the row
        // instead of running over the series and the month.
        if (QLatin1String(col.campo) == QLatin1String("NOME"))
            detalhe.campoEmLinhas(QStringLiteral("NOME"), area, QStringLiteral("NOME"), pequena);
        else
            detalhe.campo(QString::fromLatin1(col.campo), area, QString::fromLatin1(col.campo),
                          QString::fromLatin1(col.mascara), pequena, col.alinhamento);
    }
    return r;
}

ResultadoDaBaixa baixaPeloRetorno(boleto::LeitorDeOcorrencias& leitor, const QString& unidade, const QString& ano,
                                  const QString& arquivo, const QString& banco, TitulosDe titulosDe)
{
    const bool daUnidade = titulosDe == TitulosDe::Unidade;
    ResultadoDaBaixa r;
    if (!leitor.certo()) {
        r.erro = leitor.erro();
        return r;
    }
    // Unmatched payments are recorded as lines of this file (its content
    // names it), so a file read again records none of them twice.
    QString identidade;
    if (leitor.identidade()) {
        identidade = *leitor.identidade();
    } else {
        QFile lido(arquivo);
        QString falha;
        const auto nome = lido.open(QIODevice::ReadOnly) ? identidadeDoArquivo(lido, &falha) : std::nullopt;
        if (!nome) {
            r.erro = QStringLiteral("Não foi possível ler o arquivo %1: %2\nNenhum título foi baixado.")
                         .arg(QDir::toNativeSeparators(arquivo), falha.isEmpty() ? lido.errorString() : falha);
            return r;
        }
        identidade = *nome;
    }
    db::UnidadeDeTrabalho trabalho;
    if (!trabalho.iniciada()) {
        r.erro = QStringLiteral("Não foi possível iniciar a baixa: %1").arg(trabalho.erro());
        return r;
    }
    // The titles a line's number names: the open one it settles, or a
    // settled one it pays a second time.
    const QString doNumero =
        // A year or bank not given is any: an empty text binds as NULL.
        QStringLiteral("CARNOSSO = ? AND (CARANOLET = ? OR COALESCE(CAST(? AS VARCHAR(4)), '') = '') "
                       "AND (CARNUMUNI = ? OR COALESCE(CAST(? AS VARCHAR(2)), '') = '') "
                       "AND (COALESCE(CAST(? AS VARCHAR(3)), '') = '' OR COALESCE(TRIM(CARNUMBAN), '') IN ('', CAST(? AS VARCHAR(3))))");
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("UPDATE XOVDCAR SET CARDATPAG = ?, CARVALPAG = ?, CARVALMUL = ?, CARTIPBAI = 'A' WHERE ") + doNumero
              + QStringLiteral(" AND CARDATPAG IS NULL ROWS 1"));
    QSqlQuery quitado(db::ibdb());
    quitado.prepare(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE ") + doNumero + QStringLiteral(" AND CARDATPAG IS NOT NULL"));
    int segundosPagamentos = 0;
    // The paid occurrences that settled no title are kept as unmatched
    // payments, recorded a block at a time as the file is read, in the same
    // unit of work. The first block that cannot be recorded stops the
    // recording; whether the file then fails for it or for naming no title
    // at all is known at its end.
    bool algumSemTitulo = false;
    QList<boleto::Ocorrencia> semTitulo;
    QString falhaDoRegistro;
    RegistroDeDesconhecidos desconhecidos;
    const auto registra = [&] {
        if (semTitulo.isEmpty() || !falhaDoRegistro.isEmpty())
            return;
        QList<PagamentoDesconhecido> pagamentos;
        for (const boleto::Ocorrencia& o : std::as_const(semTitulo))
            pagamentos << PagamentoDesconhecido{unidade, ano, o.nossoNumero.trimmed(), o.dataPagamento,
                                                double(o.multa) / 100.0, double(o.valorPago) / 100.0, o.dataCredito,
                                                identidade, o.linha};
        QString falha;
        const ContagemDoRegistro c = contagem(desconhecidos.registra(pagamentos, &falha));
        if (c.falhou >= 0)
            falhaDoRegistro =
                QStringLiteral("Erro ao adicionar titulos desconhecidos: linha %1 (nosso número %2): %3\nNenhum título foi baixado.")
                    .arg(semTitulo[c.falhou].linha)
                    .arg(pagamentos[c.falhou].nossoNumero, falha);
        else
            r.desconhecidos += c.gravados;
        semTitulo.clear();
    };
    boleto::Ocorrencia o;
    while (leitor.proxima(o)) {
        if (!o.pago)
            continue;
        const QString nosso = o.nossoNumero.trimmed();
        const auto semTituloDaLinha = [&] {
            algumSemTitulo = true;
            semTitulo << o;
            if (semTitulo.size() == kDesconhecidosPorBloco)
                registra();
        };
        if (!o.dataPagamento.isValid()) {
            r.ignoradas << QStringLiteral("Linha %1, nosso número %2: data de pagamento inválida (%3).")
                               .arg(o.linha)
                               .arg(nosso, o.textoDataPagamento);
            semTituloDaLinha();
            continue;
        }
        if (cnab::pagamentoSemValor(o.valorPago)) {
            r.ignoradas << QStringLiteral("Linha %1, nosso número %2: pagamento de valor zero; nenhum título foi baixado por ele.")
                               .arg(o.linha)
                               .arg(nosso);
            semTituloDaLinha();
            continue;
        }
        for (const QVariant& v : {QVariant(o.dataPagamento), QVariant(double(o.valorPago) / 100.0), QVariant(double(o.multa) / 100.0),
                                  QVariant(nosso), QVariant(ano), QVariant(ano), QVariant(unidade),
                                  QVariant(daUnidade ? unidade : QString()), QVariant(banco.trimmed()),
                                  QVariant(banco.trimmed())})
            q.addBindValue(v);
        if (!q.exec()) {
            r.erro = QStringLiteral("Erro ao baixar o título de nosso número %1: %2\nNenhum título foi baixado.")
                         .arg(nosso, db::mensagemDaFalha(q.lastError()));
            return r;
        }
        if (q.numRowsAffected() > 0) {
            ++r.baixados;
            continue;
        }
        for (const QVariant& v : {QVariant(nosso), QVariant(ano), QVariant(ano), QVariant(unidade),
                                  QVariant(daUnidade ? unidade : QString()), QVariant(banco.trimmed()),
                                  QVariant(banco.trimmed())})
            quitado.addBindValue(v);
        if (!quitado.exec() || !quitado.next()) {
            r.erro = QStringLiteral("Erro ao consultar o título de nosso número %1: %2\nNenhum título foi baixado.")
                         .arg(nosso, db::mensagemDaFalha(quitado.lastError()));
            return r;
        }
        const bool jaPago = quitado.value(0).toInt() > 0;
        quitado.finish();
        if (jaPago) {
            ++segundosPagamentos;
            r.ignoradas << QStringLiteral("Linha %1, nosso número %2: título já baixado; este segundo pagamento ficou entre os "
                                          "nossos números desconhecidos.")
                               .arg(o.linha)
                               .arg(nosso);
        } else {
            r.ignoradas << QStringLiteral("Linha %1, nosso número %2: nenhum título em aberto %3.")
                               .arg(o.linha)
                               .arg(nosso, daUnidade ? QStringLiteral("da unidade e do ano") : QStringLiteral("com esse nosso número"));
        }
        semTituloDaLinha();
    }
    if (!leitor.erro().isEmpty()) {
        r.erro = leitor.erro() + QStringLiteral("\nNenhum título foi baixado.");
        return r;
    }
    // A file none of whose payments names a title of the unit and year
    // (open or settled) is most likely of another account or school year:
    // nothing of it is kept and it keeps its name, to be read again with
    // the right choice. A second payment of a settled title is recorded
    // alike whether or not another line settles.
    if (r.baixados == 0 && segundosPagamentos == 0 && algumSemTitulo) {
        r.erro = daUnidade
                     ? QStringLiteral("Nenhum título foi baixado: nenhum pagamento do arquivo corresponde a um título em aberto da "
                                      "unidade %1 no ano letivo %2. Confira a conta corrente e o ano letivo; o arquivo continua com "
                                      "o nome %3.")
                           .arg(unidade, ano, QDir::toNativeSeparators(arquivo))
                     : QStringLiteral("Nenhum título foi baixado: nenhum pagamento do arquivo corresponde a um título em aberto. "
                                      "Confira a conta corrente; o arquivo continua com o nome %1.")
                           .arg(QDir::toNativeSeparators(arquivo));
        return r;
    }
    registra();
    if (!falhaDoRegistro.isEmpty()) {
        r.erro = falhaDoRegistro;
        return r;
    }
    if (!trabalho.commit()) {
        r.erro = trabalho.incerta() ? commitDoRetornoFalhou(QDir::toNativeSeparators(arquivo), trabalho, {})
                                    : QStringLiteral("A baixa não foi gravada: %1\nNenhum título foi baixado.").arg(trabalho.erro());
        return r;
    }
    r.certo = true;
    // An earlier processed file of the same name is never replaced: the
    // file then keeps its name and the window says it was not renamed.
    const QString novo = arquivo + QStringLiteral(".processado");
    if (!QFile::exists(novo) && QFile::rename(arquivo, novo))
        r.arquivoProcessado = novo;
    return r;
}

ResultadoDaBaixa baixaPeloRetorno(const QList<boleto::Ocorrencia>& ocorrencias, const QString& unidade, const QString& ano,
                                  const QString& arquivo, const QString& banco, TitulosDe titulosDe)
{
    boleto::LeitorDeOcorrencias leitor(ocorrencias);
    return baixaPeloRetorno(leitor, unidade, ano, arquivo, banco, titulosDe);
}

ResultadoDaBaixa baixaPeloRetornoDaGeracao(boleto::LeitorDeOcorrencias& ocorrencias, const QString& unidade,
                                           const QString& arquivo, const QString& banco)
{
    return baixaPeloRetorno(ocorrencias, unidade, QString(), arquivo, banco, TitulosDe::QualquerUnidade);
}

}  // namespace bank
