// The slips of the component: one carnet slip per document on A4 paper,
// three to a page, the payer's receipt on top and the clearing form below,
// laid out through the report layer (its page model is what prints).
#include "platform/boleto/CodigoDeBarras.h"
#include "platform/boleto/Conta.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"

#include <QImage>
#include <QLocale>

namespace boleto {

namespace {

using relatorio::Alinhamento;
using relatorio::Familia;
using relatorio::Fonte;

const Fonte kRotulo{Familia::Proporcional, 5.5};
const Fonte kDado{Familia::Proporcional, 8};
const Fonte kDadoNegrito{Familia::Proporcional, 8, true};
const Fonte kBanco{Familia::Proporcional, 12, true};
const Fonte kLinha{Familia::Proporcional, 10, true};

constexpr double kLargura = 190;   // mm, the printable width of A4 with 10 mm margins
// Three slips take 285 mm of the 297 mm of an A4 sheet, leaving 12 mm for the top and bottom
// margins together. A taller slip would soon leave room for just two.
constexpr double kAltura = 95;     // mm, one slip
constexpr double kModulo = 0.254;  // mm, the narrow bar: 405 modules make the 103 mm of the standard
constexpr double kAlturaBarras = 13;

QString valorImpresso(qint64 centavos)
{
    // Brazilian separators are fixed here whatever the workstation's locale: 123456 cents prints
    // as 1.234,56.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(double(centavos) / 100.0, 'f', 2);
}

// The bar code as a picture one pixel per module, drawn stretched to its size.
QImage figuraDasBarras(const QList<int>& larguras)
{
    // The picture is as wide as the sum of the widths, so each pixel stands for one module. Widths
    // 1, 3, 1 make five pixels: black, three white, black.
    int total = 0;
    for (int l : larguras)
        total += l;
    // An empty list still gives a picture one pixel wide, since a QImage of width 0 would be null.
    QImage imagem(qMax(1, total), 1, QImage::Format_Mono);
    imagem.fill(1);
    // In a Format_Mono image setPixel stores an index into this colour table, so 0 means black and
    // 1 white in the loop below.
    imagem.setColor(0, qRgb(0, 0, 0));
    imagem.setColor(1, qRgb(255, 255, 255));
    int x = 0;
    bool barra = true;
    for (int l : larguras) {
        for (int i = 0; i < l; ++i, ++x)
            imagem.setPixel(x, 0, barra ? 0 : 1);
        // Bars and spaces alternate, starting with a bar, so a width's place in the list alone
        // decides its colour.
        barra = !barra;
    }
    return imagem;
}

// A box with a small caption on top and its value below.
void caixa(relatorio::Banda& b, const QString& nome, const QRectF& area, const QString& rotulo,
           Alinhamento alinhamento = Alinhamento::Esquerda, const Fonte& fonte = kDado)
{
    b.moldura(area, 0.2);
    // Caption and value are inset by 0.8 mm on both sides. In a box 7 mm high the caption takes
    // the top 2.5 mm and the value gets 4 mm, starting 2.8 mm down.
    b.texto(QString(), QRectF(area.x() + 0.8, area.y() + 0.3, area.width() - 1.6, 2.5), rotulo, kRotulo);
    // The same string names the field and the row key it reads, so a box shows a value only if
    // boletos() stores one under exactly that name.
    b.campo(nome, QRectF(area.x() + 0.8, area.y() + 2.8, area.width() - 1.6, area.height() - 3), nome, {}, fonte,
            alinhamento);
}

// Lays out one slip in millimetres from the band's top left corner. It runs once per report, not
// per document: the fields take their values from each row, while the memos and the bar code are
// filled by the hook set in boletos().
void montaBanda(relatorio::Banda& b)
{
    // Receipt of the payer.
    b.campo(QStringLiteral("reciboBanco"), QRectF(0, 0, 30, 6), QStringLiteral("banco"), {}, kBanco);
    b.texto(QString(), QRectF(150, 1, 40, 5), QStringLiteral("RECIBO DO PAGADOR"), kDadoNegrito, Alinhamento::Direita);
    // The memo is given no text here, as its lines differ by document. Its 118 mm fit between the
    // bank code, which ends at 30 mm, and the receipt title, which starts at 150 mm.
    b.memo(QStringLiteral("demonstrativo"), QRectF(32, 0.3, 118, 6.5), {}, Fonte{Familia::Proporcional, 5.5});
    caixa(b, QStringLiteral("reciboCedente"), QRectF(0, 7, 100, 7), QStringLiteral("Beneficiário"));
    caixa(b, QStringLiteral("reciboVencimento"), QRectF(100, 7, 30, 7), QStringLiteral("Vencimento"), Alinhamento::Direita);
    caixa(b, QStringLiteral("reciboNossoNumero"), QRectF(130, 7, 30, 7), QStringLiteral("Nosso número"), Alinhamento::Direita);
    caixa(b, QStringLiteral("reciboValor"), QRectF(160, 7, 30, 7), QStringLiteral("(=) Valor do documento"), Alinhamento::Direita);
    caixa(b, QStringLiteral("reciboPagador"), QRectF(0, 14, 130, 7), QStringLiteral("Pagador"));
    caixa(b, QStringLiteral("reciboDocumento"), QRectF(130, 14, 60, 7), QStringLiteral("Nº do documento"), Alinhamento::Direita);
    // The receipt ends at 21 mm and the clearing form starts at 23 mm, so the cut line has just
    // the gap between them.
    b.texto(QString(), QRectF(0, 21.2, kLargura, 2), QStringLiteral("- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - "
                                                                  "- - - - - - - - - - - - - - - - - - - - - - - - - - - - Corte aqui"), kRotulo);
    // Clearing form.
    b.campo(QStringLiteral("banco"), QRectF(0, 23, 30, 6), QStringLiteral("banco"), {}, kBanco);
    b.campo(QStringLiteral("linhaDigitavel"), QRectF(32, 24, 158, 5), QStringLiteral("linhaDigitavel"), {}, kLinha, Alinhamento::Direita);
    b.linha(QPointF(0, 29), QPointF(kLargura, 29), 0.4);
    // From here down to the payer's box the form has two columns, 145 mm and 45 mm, which add up
    // to kLargura.
    caixa(b, QStringLiteral("localDePagamento"), QRectF(0, 29, 145, 7), QStringLiteral("Local de pagamento"));
    caixa(b, QStringLiteral("vencimento"), QRectF(145, 29, 45, 7), QStringLiteral("Vencimento"), Alinhamento::Direita, kDadoNegrito);
    caixa(b, QStringLiteral("cedente"), QRectF(0, 36, 145, 7), QStringLiteral("Beneficiário"));
    caixa(b, QStringLiteral("agenciaCodigo"), QRectF(145, 36, 45, 7), QStringLiteral("Agência / Código do beneficiário"), Alinhamento::Direita);
    caixa(b, QStringLiteral("dataDocumento"), QRectF(0, 43, 35, 7), QStringLiteral("Data do documento"));
    caixa(b, QStringLiteral("numeroDocumento"), QRectF(35, 43, 50, 7), QStringLiteral("Nº do documento"));
    caixa(b, QStringLiteral("carteira"), QRectF(85, 43, 20, 7), QStringLiteral("Carteira"));
    caixa(b, QStringLiteral("especie"), QRectF(105, 43, 40, 7), QStringLiteral("Espécie"));
    caixa(b, QStringLiteral("nossoNumero"), QRectF(145, 43, 45, 7), QStringLiteral("Nosso número"), Alinhamento::Direita);
    // The 21 mm of this frame match the three 7 mm boxes to its right, at 50, 57 and 64 mm, so
    // both columns end at 71 mm, where the payer's box begins.
    b.moldura(QRectF(0, 50, 145, 21), 0.2);
    b.texto(QString(), QRectF(0.8, 50.3, 143, 2.5), QStringLiteral("Instruções (texto de responsabilidade do beneficiário)"), kRotulo);
    b.memo(QStringLiteral("instrucoes"), QRectF(0.8, 53, 143, 18), {}, Fonte{Familia::Proporcional, 7});
    caixa(b, QStringLiteral("valor"), QRectF(145, 50, 45, 7), QStringLiteral("(=) Valor do documento"), Alinhamento::Direita, kDadoNegrito);
    // This box and the next print with a caption and no amount, because boletos() stores empty
    // strings for them.
    caixa(b, QStringLiteral("descontos"), QRectF(145, 57, 45, 7), QStringLiteral("(-) Desconto / Abatimento"), Alinhamento::Direita);
    caixa(b, QStringLiteral("acrescimos"), QRectF(145, 64, 45, 7), QStringLiteral("(+) Mora / Multa"), Alinhamento::Direita);
    b.moldura(QRectF(0, 71, kLargura, 10), 0.2);
    b.texto(QString(), QRectF(0.8, 71.3, 40, 2.5), QStringLiteral("Pagador"), kRotulo);
    b.campo(QStringLiteral("pagador"), QRectF(0.8, 73.5, 188, 3.5), QStringLiteral("pagador"), {}, kDado);
    b.campo(QStringLiteral("enderecoPagador"), QRectF(0.8, 77, 188, 3.5), QStringLiteral("enderecoPagador"), {}, kDado);
    // The picture is one pixel high, so it has to stretch freely to fill 13 mm; with its
    // proportions kept it would be a thin line. The width is 405 modules of 0.254 mm, about 102.9
    // mm: 22 digit pairs of 18 modules, plus 4 to start and 5 to stop. The bars end at 95 mm,
    // exactly kAltura, so nothing above can move down without a taller band.
    b.figura(QStringLiteral("codigoDeBarras"), QRectF(0, 82, 405 * kModulo, kAlturaBarras)).proporcional = false;
    // Starting at 120 mm keeps this text about 17 mm clear of the last bar, leaving the blank zone
    // a reader needs beside the code.
    b.texto(QString(), QRectF(120, 82, 70, 3), QStringLiteral("Autenticação mecânica - Ficha de compensação"), kRotulo,
            Alinhamento::Direita);
}

}  // namespace

// Works in two passes: each document is numbered, coded and turned into a row of printable texts,
// then one band is laid out to be repeated over the rows. The first document that fails ends the
// whole report, so a partial set of slips is never returned. An empty list gives a report without
// rows, not nullptr.
std::unique_ptr<relatorio::Relatorio> TContaCorrente::boletos(QString* erro)
{
    relatorio::Linhas linhas;
    QList<QImage> barras;
    for (Documento& d : documentos_) {
        // The loop takes documents by reference because numera() writes the number and check digit
        // into them. It must precede the bar code and the printed number, which are built from
        // both. If a later document fails, those before it keep the numbers they were given.
        if (!numera(d, erro))
            return nullptr;
        const QString codigo = codigoDeBarras(d, erro);
        // An empty string is how codigoDeBarras() reports failure, with the reason already in
        // erro; the empty width list below is treated the same way.
        if (codigo.isEmpty())
            return nullptr;
        const QList<int> larguras = barrasInterleaved2de5(codigo, erro);
        if (larguras.isEmpty())
            return nullptr;
        const QString valor = valorImpresso(d.ValorDocumento);
        const QString vencimento = d.DataVencimento.isValid() ? ui::dataBR(d.DataVencimento) : QStringLiteral("Contra-apresentação");
        QStringList endereco;
        // Blank parts are left out so that no separator is doubled: street "Rua A, 10", no
        // district, city "Recife" and state "PE" give "Rua A, 10 - Recife - PE".
        for (const QString& parte : {d.EnderecoSacado, d.BairroSacado, d.CidadeSacado, d.EstadoSacado})
            if (!parte.trimmed().isEmpty())
                endereco.append(parte.trimmed());
        QString linhaDoEndereco = endereco.join(QStringLiteral(" - "));
        if (!d.CepSacado.trimmed().isEmpty())
            linhaDoEndereco += QStringLiteral("  CEP ") + d.CepSacado.trimmed();
        const QString pagador = d.NomeSacado.trimmed()
                                + (d.CPFSacado.trimmed().isEmpty() ? QString() : QStringLiteral("  CPF/CNPJ ") + d.CPFSacado.trimmed());
        const QString cedente = NomeCedente.trimmed()
                                + (CpfCnpjCedente.trimmed().isEmpty() ? QString() : QStringLiteral("  CNPJ ") + CpfCnpjCedente.trimmed());
        relatorio::Linha l;
        l[QStringLiteral("banco")] = codigoDoBancoImpresso();
        l[QStringLiteral("linhaDigitavel")] = linhaDigitavel(codigo);
        l[QStringLiteral("codigo")] = codigo;
        l[QStringLiteral("localDePagamento")] = QStringLiteral("Pagável em qualquer banco até o vencimento");
        // The receipt and the form have fields of their own names, so values shown on both are
        // stored under two keys.
        l[QStringLiteral("vencimento")] = l[QStringLiteral("reciboVencimento")] = vencimento;
        l[QStringLiteral("cedente")] = l[QStringLiteral("reciboCedente")] = cedente;
        // Agency 1234, account 56789 and code 0 print as "1234/56789-0"; without a code the hyphen
        // goes too.
        l[QStringLiteral("agenciaCodigo")] = CodigoAgencia.trimmed() + QLatin1Char('/') + NumeroContaCorrente.trimmed()
                                             + (CodigoCedente.trimmed().isEmpty() ? QString() : QLatin1Char('-') + CodigoCedente.trimmed());
        l[QStringLiteral("dataDocumento")] = ui::dataBR(d.DataDocumento);
        l[QStringLiteral("numeroDocumento")] = l[QStringLiteral("reciboDocumento")] = d.NumeroDocumento;
        l[QStringLiteral("carteira")] = Carteira;
        l[QStringLiteral("especie")] = QStringLiteral("R$");
        l[QStringLiteral("nossoNumero")] = l[QStringLiteral("reciboNossoNumero")] = nossoNumeroImpresso(d);
        l[QStringLiteral("valor")] = l[QStringLiteral("reciboValor")] = valor;
        l[QStringLiteral("descontos")] = QString();
        l[QStringLiteral("acrescimos")] = QString();
        l[QStringLiteral("pagador")] = pagador;
        l[QStringLiteral("reciboPagador")] = d.NomeSacado.trimmed();
        l[QStringLiteral("enderecoPagador")] = linhaDoEndereco;
        // Instructions and statement travel in the row as string lists, which the hook reads back
        // with toStringList().
        l[QStringLiteral("instrucoes")] = d.linhasDeInstrucao();
        l[QStringLiteral("demonstrativo")] = d.linhasDoDemonstrativo();
        // Taken before the append, so it is the position this document's picture is about to get:
        // 0 for the first. Swapping the two lines would print each slip with the next one's bar
        // code.
        l[QStringLiteral("indice")] = int(barras.size());
        barras.append(figuraDasBarras(larguras));
        linhas.append(l);
    }
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(QStringLiteral("Boletos"));
    r->setPapel(QPageSize::A4);
    r->setMargens({5, 5, 10, 10});
    r->setLinhas(linhas);
    relatorio::Banda& banda = r->banda(relatorio::TipoBanda::Detalhe, kAltura);
    montaBanda(banda);
    // The one band serves all the documents, so its memos and picture are replaced before each
    // printing. The pictures are captured by value because the report is printed after boletos()
    // has returned, when the local list is gone.
    banda.antesDeImprimir = [barras](relatorio::Banda& b, const relatorio::Linha& l) {
        b.setLinhas(QStringLiteral("instrucoes"), l.value(QStringLiteral("instrucoes")).toStringList());
        b.setLinhas(QStringLiteral("demonstrativo"), l.value(QStringLiteral("demonstrativo")).toStringList());
        b.setFigura(QStringLiteral("codigoDeBarras"), barras.value(l.value(QStringLiteral("indice")).toInt()));
        return true;
    };
    return r;
}

// A false result has two sources: a document that could not be coded, with the reason in erro, or
// the printing itself, which leaves erro untouched.
bool TContaCorrente::imprime(QString* erro)
{
    auto r = boletos(erro);
    if (!r)
        return false;
    return r->imprime();  // a printer failure was already shown by the report layer
}

bool TContaCorrente::visualiza(QWidget* pai, QString* erro)
{
    auto r = boletos(erro);
    if (!r)
        return false;
    r->visualiza(pai);
    // True says that the slips could be built and were handed to the preview, not that anything
    // was printed.
    return true;
}

bool TContaCorrente::gravaPdf(const QString& arquivo, QString* erro)
{
    auto r = boletos(erro);
    // When the slips cannot be built the PDF step is skipped, so erro keeps the reason given by
    // boletos().
    return r && r->gravaPdf(arquivo, erro);
}

}  // namespace boleto
