#include "reports/finance/BaixasAutomaticas.h"

#include "bank/BaixaPorRetorno.h"
#include "bank/TitulosDesconhecidos.h"
#include "cnab/Linhas.h"
#include "cnab/Retorno.h"
#include "db/NossoNumero.h"
#include "db/TotalImpresso.h"
#include "db/Unidades.h"
#include "platform/textprint/Paginacao.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mascara.h"
#include "platform/ui/Mensagens.h"
#include "reports/common/Listas.h"

#include <QFile>
#include <QFileInfo>

namespace financeiro {

namespace {

db::Dinheiro valor13(const QString& linha, int inicio)
{
    bool ok = false;
    const qint64 centavos = linha.mid(inicio - 1, 13).trimmed().toLongLong(&ok);
    return ok ? db::Dinheiro::deCentavos(centavos) : db::Dinheiro();
}

QString direita(db::Dinheiro v, int largura, const char* mascara = "#,##0.00")
{
    return ui::formataMascara(v, QString::fromLatin1(mascara)).rightJustified(largura, QLatin1Char(' '));
}

// The title a return line names, as the return's reading found it: by the
// number among the titles of the bank, else by the RGM, parcel and year the
// number spells among the titles of the bank or of no bank; with its
// student and the record of its own unit and school year. None when no
// title, or more than one, answers (the reading settled none).
db::Lido<std::optional<listas::Linha>> tituloDaBaixa(const RegistroDeBaixa& r)
{
    const QString banco = cnab::codigoDoBanco(cnab::BancoDoRetorno::Itau);
    const QString colunas = QStringLiteral("SELECT FIRST 2 CARNUMUNI, CARNUMMAT, CARVALCAR, CARDATVEN, ALUNOMALU, HISNUMSER, "
                                           "HISTIPTUR ")
                            + db::titulosComOAluno() + QStringLiteral("WHERE ");
    auto lidos = listas::consulta(colunas + QLatin1String(db::kNossoNumeroDoBanco) + QStringLiteral(" = ?"),
                                  {db::chaveDoNossoNumero(banco, r.nossoNumero)});
    if (lidos && lidos->isEmpty() && !r.ano.isEmpty())
        lidos = listas::consulta(colunas + QStringLiteral("CARNUMMAT = " LISTAS_TEXTO " AND CARNUMPAR = " LISTAS_TEXTO
                                                          " AND CARTIPPAG <> 'D' AND CARANOLET = " LISTAS_TEXTO
                                                          " AND TRIM(COALESCE(CARNUMBAN, '')) IN (" LISTAS_TEXTO ", '')"),
                                 {r.rgm, r.parcela, r.ano, banco});
    if (!lidos)
        return lidos.falha();
    return lidos->size() == 1 ? std::optional(lidos->first()) : std::nullopt;
}

// A payment record of an Itaú return as its reader takes it: a detail
// ("1") of the layout's 400 columns. A blank line, the header and trailer,
// or a line of another length is none.
bool ehDetalhe(const QString& linha, qint64 tamanho)
{
    return tamanho == 400 && linha.startsWith(QLatin1Char('1'));
}

}  // namespace

RegistroDeBaixa leRegistroDeBaixa(const QString& linha, bool edicao10)
{
    RegistroDeBaixa r;
    r.nossoNumero = linha.mid(85, 8);
    const QString d = linha.mid(110, 6);
    // The title's key as the Itaú return reader takes it (one year digit
    // read within the years around the payment, outside edition 10).
    const QDate pagamento(2000 + d.mid(4, 2).toInt(), d.mid(2, 2).toInt(), d.left(2).toInt());
    if (const auto chave = bank::chaveDoNossoNumeroItau(r.nossoNumero, edicao10 ? 10 : 3, pagamento)) {
        r.rgm = chave->rgm;
        r.parcela = chave->parcela;
        r.ano = chave->ano;
    } else {
        r.rgm = r.nossoNumero.left(5);
        r.parcela = r.nossoNumero.mid(5, 2);
    }
    r.data = d.left(2) + QLatin1Char('/') + d.mid(2, 2) + QStringLiteral("/20") + d.mid(4, 2);
    r.tarifa = valor13(linha, 176);
    r.pago = valor13(linha, 254);
    r.multa = valor13(linha, 267);
    return r;
}

std::optional<db::Falhou> imprimeBaixasAutomaticas(matricial::Trabalho& t, const QStringList& arquivos,
                                                   const CabecalhoDasBaixasAutomaticas& c)
{
    // The header at line 2 of each page; the body from line 6 to line 57.
    matricial::Paginacao p(
        t,
        [&](int pagina) {
            t.imp(2, 2, QStringLiteral("ANO LETIVO: ") + c.ano);
            t.impNaLargura(2, 24, c.escola, 69);
            t.imp(2, 70, QStringLiteral("PAG.: ") + QString::number(pagina));
            t.imp(3, 2, QStringLiteral("RELAÇÃO DE BAIXAS AUTOMATICAS"));
            t.imp(3, 50, QStringLiteral("DATA DE EMISSÃO: ") + c.emissao.toString(QStringLiteral("dd/MM/yyyy")));
            return 6;
        },
        58);
    const QString tracos(134, QLatin1Char('-'));
    for (const QString& caminho : arquivos) {
        if (caminho.trimmed().isEmpty() || !QFileInfo::exists(caminho))
            continue;
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly)) {
            return db::Falhou{QStringLiteral("Erro"), QStringLiteral("Não foi possível ler o arquivo ") + caminho};
        }
        // The file as the reader named it: the lines it kept as unmatched
        // payments are found by it.
        QString falha;
        const std::optional<QString> identidade = bank::identidadeDoArquivo(arquivo, &falha);
        if (!identidade || !arquivo.seek(0))
            return db::Falhou{QStringLiteral("Erro"), QStringLiteral("Não foi possível ler o arquivo ") + caminho};
        db::TotalImpresso pago, titulos, multas, tarifas;
        int comTitulo = 0, semTitulo = 0, todos = 0;
        // A file's heading (its name, a blank line, the column heads and the
        // rule) starts a page when it and a first record would not fit.
        // A long path runs on over the next lines.
        const QStringList nome = matricial::linhasDoTexto(QStringLiteral("Arquivo: ") + caminho, t.formato().colunas - 1);
        p.reserva(4 + int(nome.size()));
        for (const QString& linha : nome) {
            t.imp(p.linha, 2, linha);
            p.pula(1);
        }
        p.pula(1);
        t.impCondensado(p.linha, 2,
                        QStringLiteral("RGM   NOME ALUNO                                   SER/TUR  MES/ANO     VALOR PAGO       "
                                       "VL.TITULO    MULTA   TARIFA  DTA. PAGTO   MSG"));
        p.pula(1);
        t.impCondensado(p.linha, 2, tracos);
        p.avanca();
        // A line at a time, in a fixed amount of memory whatever the file holds.
        cnab::LeitorDeLinhas entrada(arquivo);
        QString texto;
        while (entrada.proxima(texto)) {
            if (!ehDetalhe(texto, entrada.tamanho()))
                continue;
            ++todos;
            const RegistroDeBaixa r = leRegistroDeBaixa(texto, c.edicao10);
            const auto titulo = tituloDaBaixa(r);
            if (!titulo)
                return titulo.falha();
            // What the reader did with the line: it settled the title only
            // when the line is a payment, names one title, and was not kept
            // as an unmatched payment (a slip paid twice, a title settled
            // before).
            cnab::DetalheDeRetorno detalhe;
            detalhe.ocorrencia = texto.mid(108, 2);
            const std::optional<bool> desconhecido = bank::linhaRegistrada(*identidade, entrada.numero(), &falha);
            if (!desconhecido)
                return db::Falhou{QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os pagamentos desconhecidos: ") + falha};
            const bool baixado = *titulo && cnab::ehPagamento(detalhe, cnab::BancoDoRetorno::Itau) && !*desconhecido;
            QString s;
            db::Dinheiro valorDoTitulo;
            if (*titulo) {
                const listas::Linha& car = **titulo;
                const QDate vencimento = car.value(QStringLiteral("CARDATVEN")).toDate();
                valorDoTitulo = listas::dinheiro(car, "CARVALCAR");
                s = listas::texto(car, "CARNUMMAT").leftJustified(5, QLatin1Char(' '), true) + QLatin1Char(' ');
                if (!car.value(QStringLiteral("ALUNOMALU")).isNull()) {
                    s += listas::texto(car, "ALUNOMALU").left(44).leftJustified(45) + QLatin1Char(' ');
                    const QString serie = listas::texto(car, "HISNUMSER");
                    s += (serie.isEmpty() ? QString() : serie + QLatin1Char('/') + listas::texto(car, "HISTIPTUR"))
                             .leftJustified(4);
                } else {
                    s += r.nossoNumero.leftJustified(45) + QLatin1Char(' ') + QString(4, QLatin1Char(' '));
                }
                s += QString(4, QLatin1Char(' ')) + vencimento.toString(QStringLiteral("MM/yyyy"));
            } else {
                s = QString(6, QLatin1Char(' ')) + r.nossoNumero.leftJustified(45) + QString(9, QLatin1Char(' '))
                    + QString(7, QLatin1Char(' '));
            }
            ++(baixado ? comTitulo : semTitulo);
            s += direita(r.pago, 15) + direita(valorDoTitulo, 16) + direita(r.multa, 9) + direita(r.tarifa, 9);
            s += QStringLiteral("  ") + r.data + QStringLiteral("   ") + (baixado ? QStringLiteral("OK")
                                                                                  : QStringLiteral("NAO"));
            pago += r.pago;
            titulos += valorDoTitulo;
            multas += r.multa;
            tarifas += r.tarifa;
            t.impCondensado(p.linha, 2, s);
            p.avanca();
        }
        if (!entrada.erro().isEmpty()) {
            return db::Falhou{QStringLiteral("Erro"), QStringLiteral("Não foi possível ler o arquivo ") + caminho};
        }
        t.impCondensado(p.linha, 2, tracos);
        p.pula(1);
        t.impCondensado(p.linha, 2, QStringLiteral("TOTAIS: ") + direita(pago, 74, "###,##0.00") + direita(titulos, 16, "###,##0.00")
                                      + direita(multas, 9, "###,##0.00") + direita(tarifas, 9, "###,##0.00"));
        p.pula(2);
        t.impCondensado(p.linha, 2, QStringLiteral("TOTAL DOS TÍTULOS BAIXADOS: ") + QString::number(comTitulo));
        p.pula(1);
        t.impCondensado(p.linha, 2, QStringLiteral("TOTAL DOS TÍTULOS NÃO BAIXADOS: ") + QString::number(semTitulo));
        p.pula(1);
        t.impCondensado(p.linha, 2, QStringLiteral("TOTAL GERAL: ") + QString::number(todos));
        p.pula(3);
    }
    return std::nullopt;
}

}  // namespace financeiro
