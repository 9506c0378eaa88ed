#include "bank/RetornoPeloBoleto.h"

#include "bank/BaixaPorRetorno.h"
#include "bank/TitulosDesconhecidos.h"
#include "billing/RegrasDoTitulo.h"
#include "cnab/Retorno.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/NossoNumero.h"
#include "db/Unidades.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/boleto/Retorno.h"
#include "platform/report/Relatorio.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace bank {

namespace {
// Unmatched payments recorded at most in one statement.
constexpr int kDesconhecidosPorBloco = 40;
// A title's identity, the expression of its unique index.
constexpr const char* kIdentidadeDoTitulo =
    "TRIM(CARNUMUNI) || '|' || TRIM(CARANOLET) || '|' || TRIM(CARNUMMAT) || '|' || TRIM(CARTIPPAG) || '|' "
    "|| TRIM(CARNUMPAR) || '|' || IIF(CARTIPPAG = 'E', COALESCE(CARCODEVE, 0), 0)";
}  // namespace

std::optional<QList<LinhaDoRetorno>> linhasDoRetorno(boleto::LeitorDeOcorrencias& ocorrencias, const QString& unidade)
{
    // Each occurrence's title by its number, with the record and student of
    // the title's own unit and year; of two titles of one number, the latest
    // year's.
    db::ConsultaPreparada q(db::ibdb());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT FIRST 1 XOVDCAR.CARNUMMAT, XOVDALU.ALUNOMALU, XOVDHIS.HISNUMSER, XOVDHIS.HISTIPTUR, "
                             "XOVDCAR.CARDATVEN, XOVDCAR.CARVALPAG, XOVDCAR.CARVALCAR, XOVDCAR.CARVALMUL, XOVDCAR.CARDATPAG ")
              + db::titulosComOAluno()
              + QStringLiteral(" WHERE XOVDCAR.CARNUMUNI = ? AND XOVDCAR.CARNOSSO = ? ORDER BY XOVDCAR.CARANOLET DESC"));
    QList<LinhaDoRetorno> linhas;
    boleto::Ocorrencia o;
    while (ocorrencias.proxima(o)) {
        const QString nosso = o.nossoNumero.trimmed();
        if (nosso.isEmpty())
            continue;
        q.addBindValue(unidade);
        q.addBindValue(nosso);
        if (!q.exec())
            return std::nullopt;
        if (!q.next())
            continue;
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
        q.finish();
        linhas << l;
    }
    if (!ocorrencias.certo())
        return std::nullopt;
    return linhas;
}

std::optional<QList<LinhaDoRetorno>> linhasDoRetorno(const QList<boleto::Ocorrencia>& ocorrencias, const QString& unidade)
{
    boleto::LeitorDeOcorrencias leitor(ocorrencias);
    return linhasDoRetorno(leitor, unidade);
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
                                  const QString& arquivo, const QString& banco, TitulosDe titulosDe, const QString& convenio)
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
    const QString doBanco = banco.trimmed();
    const QString arquivoNativo = QDir::toNativeSeparators(arquivo);
    // The titles a line's number names, each with its identity, unit, year,
    // whether the line may write into it (open, or settled by this very
    // payment) and whether it is open; the look it came from last. With the
    // account's bank, the look the bank readers make: by the number, read as
    // a number, among the bank's titles; else by the number as written
    // among the bank's titles and those that kept no bank whose number no
    // other bank's title holds. Without a bank, by the number as written.
    const QString colunas = QStringLiteral("SELECT ") + QLatin1String(kIdentidadeDoTitulo)
                            + QStringLiteral(", T.CARNUMUNI, T.CARANOLET, IIF(") + baixavelPeloRetorno(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"))
                            + QStringLiteral(", 1, 0), IIF(") + QLatin1String(billing::kCondicaoEmAberto)
                            + QStringLiteral(", 1, 0), %1 FROM XOVDCAR T WHERE ");
    db::ConsultaPreparada titulos(db::ibdb());
    titulos.setForwardOnly(true);
    const QString doConvenio = doBanco.isEmpty() || convenio.trimmed().isEmpty()
                                   ? QString()
                                   : QStringLiteral(" AND ")
                                         + db::condicaoDoConvenioDaLinha(QStringLiteral("T"), QStringLiteral("CAST(? AS VARCHAR(48))"));
    titulos.prepare(doBanco.isEmpty()
                        ? colunas.arg(1) + QStringLiteral("T.CARNOSSO = ?")
                        : colunas.arg(1) + QLatin1String(db::kNossoNumeroDoBanco) + QStringLiteral(" = ?") + doConvenio
                              + QStringLiteral(" UNION ALL ") + colunas.arg(2) + QStringLiteral("T.CARNOSSO = ? AND ")
                              + tituloDoBancoOuSemBanco(QStringLiteral("T"), QStringLiteral("CAST(? AS VARCHAR(3))")) + doConvenio);
    db::ConsultaPreparada baixa(db::ibdb());
    baixa.prepare(QStringLiteral("UPDATE XOVDCAR T SET CARDATPAG = ?, CARVALPAG = ?, CARVALMUL = ?, CARTIPBAI = 'A' WHERE ")
                  + QLatin1String(kIdentidadeDoTitulo) + QStringLiteral(" = ? AND ")
                  + baixavelPeloRetorno(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")));
    // The titles settled by a line of this file: a later line naming one
    // of them pays it a second time.
    QSet<QString> baixadosNoArquivo;
    int segundosPagamentos = 0;
    // Lines of titles of another unit or year that still wait for their
    // unit's reading: the file then keeps its name.
    int aguardamOutraUnidade = 0;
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
    struct Achado {
        QString identidade, unidade, ano;
        bool baixavel = false, emAberto = false;
        int busca = 1;
    };
    boleto::Ocorrencia o;
    while (leitor.proxima(o)) {
        if (!o.pago)
            continue;
        const QString nosso = o.nossoNumero.trimmed();
        const auto semTituloDaLinha = [&](const QString& motivo) {
            r.ignoradas << QStringLiteral("Linha %1, nosso número %2: %3").arg(o.linha).arg(nosso, motivo);
            algumSemTitulo = true;
            semTitulo << o;
            if (semTitulo.size() == kDesconhecidosPorBloco)
                registra();
        };
        if (!o.dataPagamento.isValid()) {
            semTituloDaLinha(QStringLiteral("data de pagamento inválida (%1).").arg(o.textoDataPagamento));
            continue;
        }
        if (cnab::pagamentoSemValor(o.valorPago)) {
            semTituloDaLinha(QStringLiteral("pagamento de valor zero; nenhum título foi baixado por ele."));
            continue;
        }
        const QVariantList pagamento{QVariant(o.dataPagamento), QVariant(double(o.valorPago) / 100.0),
                                     QVariant(double(o.multa) / 100.0)};
        QVariantList valores = pagamento;
        if (doBanco.isEmpty())
            valores << nosso;
        else
        {
            valores << db::chaveDoNossoNumero(doBanco, nosso);
            if (!doConvenio.isEmpty())
                valores << convenio.trimmed();
            valores += pagamento;
            valores << nosso << doBanco << doBanco;
            if (!doConvenio.isEmpty())
                valores << convenio.trimmed();
        }
        for (const QVariant& v : std::as_const(valores))
            titulos.addBindValue(v);
        if (!titulos.exec()) {
            r.erro = QStringLiteral("Erro ao consultar o título de nosso número %1: %2\nNenhum título foi baixado.")
                         .arg(nosso, db::mensagemDaFalha(titulos.lastError()));
            return r;
        }
        QList<Achado> achados;
        while (titulos.next())
            achados << Achado{titulos.value(0).toString(), titulos.value(1).toString().trimmed(),
                              titulos.value(2).toString().trimmed(), titulos.value(3).toInt() == 1,
                              titulos.value(4).toInt() == 1, titulos.value(5).toInt()};
        titulos.finish();
        // The number as written counts only when no title of the bank holds it.
        if (std::any_of(achados.cbegin(), achados.cend(), [](const Achado& a) { return a.busca == 1; }))
            achados.removeIf([](const Achado& a) { return a.busca != 1; });
        const auto daLeitura = [&](const Achado& a) {
            return (!daUnidade || a.unidade == unidade) && (ano.isEmpty() || a.ano == ano);
        };
        QList<Achado> aqui;
        for (const Achado& a : std::as_const(achados))
            if (daLeitura(a))
                aqui << a;
        if (achados.isEmpty()) {
            semTituloDaLinha(QStringLiteral("nenhum título em aberto %1.")
                                 .arg(daUnidade ? QStringLiteral("da unidade e do ano") : QStringLiteral("com esse nosso número")));
            continue;
        }
        if (aqui.isEmpty()) {
            // Another unit's or year's title: this reading changes nothing of
            // it and records nothing; the file waits for that unit while the
            // title is open, or while its second payment is not yet among the
            // unmatched payments.
            bool espera = std::any_of(achados.cbegin(), achados.cend(), [](const Achado& a) { return a.emAberto; });
            if (!espera && std::none_of(achados.cbegin(), achados.cend(), [](const Achado& a) { return a.baixavel; })) {
                QString falha;
                const auto registrada = linhaRegistrada(identidade, o.linha, &falha);
                if (!registrada) {
                    r.erro = QStringLiteral("Erro ao consultar os pagamentos desconhecidos: %1\nNenhum título foi baixado.").arg(falha);
                    return r;
                }
                espera = !*registrada;
            }
            if (espera)
                ++aguardamOutraUnidade;
            const Achado& a = achados.first();
            r.deOutraUnidade << QStringLiteral("Linha %1, nosso número %2: título da unidade %3, ano letivo %4; fica para a "
                                               "leitura daquela unidade e daquele ano.")
                                    .arg(o.linha)
                                    .arg(nosso, a.unidade, a.ano);
            continue;
        }
        // Of the bank's titles holding the number, the line may write only
        // into those the rule lets a return write; the number as written
        // finds one title or it names none.
        QList<Achado> candidatos;
        for (const Achado& a : std::as_const(aqui))
            if (a.busca == 2 || a.baixavel)
                candidatos << a;
        if (candidatos.size() > 1) {
            semTituloDaLinha(QStringLiteral("mais de um título com esse nosso número; o pagamento ficou entre os nossos números "
                                            "desconhecidos."));
            continue;
        }
        if (candidatos.isEmpty() || !candidatos.first().baixavel || baixadosNoArquivo.contains(candidatos.first().identidade)) {
            ++segundosPagamentos;
            semTituloDaLinha(QStringLiteral("título já baixado; este segundo pagamento ficou entre os nossos números "
                                            "desconhecidos."));
            continue;
        }
        const Achado& titulo = candidatos.first();
        baixadosNoArquivo.insert(titulo.identidade);
        if (!titulo.emAberto) {
            // Settled by this very payment: the file read before.
            ++r.jaBaixados;
            continue;
        }
        QVariantList daBaixa = pagamento;
        daBaixa << titulo.identidade;
        daBaixa += pagamento;
        for (const QVariant& v : std::as_const(daBaixa))
            baixa.addBindValue(v);
        if (!baixa.exec()) {
            r.erro = QStringLiteral("Erro ao baixar o título de nosso número %1: %2\nNenhum título foi baixado.")
                         .arg(nosso, db::mensagemDaFalha(baixa.lastError()));
            return r;
        }
        if (baixa.numRowsAffected() != 1) {
            r.erro = QStringLiteral("O título de nosso número %1 mudou durante a baixa.\nNenhum título foi baixado; leia o arquivo "
                                    "de novo.")
                         .arg(nosso);
            return r;
        }
        ++r.baixados;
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
    if (r.baixados == 0 && r.jaBaixados == 0 && segundosPagamentos == 0 && (algumSemTitulo || !r.deOutraUnidade.isEmpty())) {
        r.desconhecidos = 0;
        r.erro = daUnidade
                     ? QStringLiteral("Nenhum título foi baixado: nenhum pagamento do arquivo corresponde a um título em aberto da "
                                      "unidade %1 no ano letivo %2. Confira a conta corrente e o ano letivo; o arquivo continua com "
                                      "o nome %3.")
                           .arg(unidade, ano, arquivoNativo)
                     : QStringLiteral("Nenhum título foi baixado: nenhum pagamento do arquivo corresponde a um título em aberto. "
                                      "Confira a conta corrente; o arquivo continua com o nome %1.")
                           .arg(arquivoNativo);
        return r;
    }
    registra();
    if (!falhaDoRegistro.isEmpty()) {
        r.erro = falhaDoRegistro;
        return r;
    }
    if (!trabalho.commit()) {
        r.erro = trabalho.incerta() ? commitDoRetornoFalhou(arquivoNativo, trabalho, {})
                                    : QStringLiteral("A baixa não foi gravada: %1\nNenhum título foi baixado.").arg(trabalho.erro());
        return r;
    }
    r.certo = true;
    if (aguardamOutraUnidade > 0) {
        r.mantido = QStringLiteral("O arquivo continua com o nome %1: %2 pagamento(s) dele são de títulos de outra unidade ou de "
                                   "outro ano letivo, que ainda não o leu(ram).")
                        .arg(arquivoNativo)
                        .arg(aguardamOutraUnidade);
        return r;
    }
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
                                           const QString& arquivo, const QString& banco, const QString& convenio)
{
    return baixaPeloRetorno(ocorrencias, unidade, QString(), arquivo, banco, TitulosDe::QualquerUnidade, convenio);
}

}  // namespace bank
