/*
 * Lays out the leaf that graphic booklets print, fills it with one title's texts, and picks the
 * students who get one. montaFolhaDeCarne has to run first on a band, because preencheFolhaDeCarne
 * finds the elements by the names given there; a name changed in one must change in the other. To
 * choose the students, primeiroTituloPorAluno builds a map by RGM, and alunosComFolha reads it and
 * tests each student's title with tituloDaMatriculaImpresso. carnePorAluno takes only a count of
 * students and returns a report with that many lines.
 */
#include "printing/FolhaDeCarne.h"

#include "db/Transferencias.h"
#include "platform/report/Relatorio.h"

#include <QHash>

namespace carnes {

using relatorio::Alinhamento;
using relatorio::Elemento;
using relatorio::Familia;
using relatorio::Fonte;

// Positions and sizes are millimetres from the band's corner. An element with an empty name is a
// fixed label; the names are what preencheFolhaDeCarne reaches the others by. The ending Via marks
// the school's stub, and the same name without it is the matching element on the payer's slip.
void montaFolhaDeCarne(relatorio::Banda& b, const EstiloDaFolha& estilo)
{
    const Fonte normal{Familia::Proporcional, 8};
    const Fonte negrito{Familia::Proporcional, 8, true};
    const Fonte fixa{Familia::Fixa, 8};
    const Fonte titulo{Familia::Proporcional, 11, true};
    // Points are turned into the millimetres used by the rest of the layout: 25.4 * 3 / 72 is
    // about 1.06 mm.
    const double espessura = 25.4 * 3 / 72;  // 3 points

    // School stub: left two thirds.
    b.moldura(QRectF(0, 1, 128, 69), espessura);
    // ajusta without quebraLinhas keeps a long name on one line and makes it smaller to fit the 84
    // mm box. The slip's box is much narrower, so there the name may also wrap.
    b.texto(QStringLiteral("escolaVia"), QRectF(2, 3, 84, 5), {}, negrito).ajusta = true;
    b.texto(QStringLiteral("cnpjVia"), QRectF(2, 9, 84, 4), {}, fixa).ajusta = true;
    b.texto({}, QRectF(2, 15, 30, 4), QStringLiteral("Aluno:"), normal);
    b.texto(QStringLiteral("alunoVia"), QRectF(2, 19, 84, 5), {},
            estilo.nomeMenorNaVia ? Fonte{Familia::Proporcional, 6, true} : negrito)
        .ajusta = true;
    b.texto(QStringLiteral("rgmVia"), QRectF(2, 26, 24, 4), {}, normal);
    b.texto(QStringLiteral("serieVia"), QRectF(28, 26, 40, 4), {}, normal);
    b.texto(QStringLiteral("turmaVia"), QRectF(70, 26, 14, 4), {}, normal);
    b.texto(QStringLiteral("tipoVia"), QRectF(2, 36, 84, 10), {}, titulo, Alinhamento::Centro);
    b.moldura(QRectF(88, 3, 38, 54), espessura);
    const char* const rotulos[] = {"Documento:", "Vencimento:", "Valor Real:", "Desconto:", "Total à pagar:",
                                   "Valor cobrado "};
    // Paired with rotulos by position, so a row added or moved in one array must be in the other
    // too, and the loop's count of 6 must follow. The labels hold accented letters and need
    // fromUtf8; these names are plain ASCII.
    const char* const nomes[] = {"documentoVia", "vencimentoVia", "valorRealVia", "descontoVia", "totalVia",
                                 "cobradoVia"};
    // Rows are 9 mm apart, each value 4 mm under its label. The last one (i = 5) has its label at
    // 4 + 45 = 49 and its value at 53 to 57, which is where the frame ends (3 + 54), so a seventh
    // row would need a taller frame.
    for (int i = 0; i < 6; ++i) {
        b.texto({}, QRectF(90, 4 + i * 9, 34, 4), QString::fromUtf8(rotulos[i]), normal);
        b.texto(QString::fromLatin1(nomes[i]), QRectF(90, 8 + i * 9, 34, 4), {}, negrito, Alinhamento::Direita);
    }
    b.moldura(QRectF(2, 60, 124, 8), espessura);
    b.texto({}, QRectF(2, 61, 124, 6), QStringLiteral("Via da Escola"), negrito, Alinhamento::Centro);

    // Payer's slip: right third.
    b.moldura(QRectF(130, 1, 64, 69), espessura);
    b.figura(QStringLiteral("logo"), QRectF(132, 3, 12, 12));
    // The school's name beside the logo: over two lines of its narrow box,
    // smaller when it must.
    Elemento& escola = b.memo(QStringLiteral("escola"), QRectF(145, 3, 22, 8), {}, negrito);
    escola.quebraLinhas = true;
    escola.ajusta = true;
    b.moldura(QRectF(168, 3, 25, 20), espessura);
    b.texto({}, QRectF(169, 4, 23, 4), QStringLiteral("N.o Doc.:"), normal, Alinhamento::Centro);
    b.texto(QStringLiteral("documento"), QRectF(169, 8, 23, 4), {}, negrito, Alinhamento::Centro);
    b.texto({}, QRectF(169, 12, 23, 3), QStringLiteral("Vencimento"), normal, Alinhamento::Centro);
    b.texto(QStringLiteral("vencimento"), QRectF(169, 15, 23, 3), {}, negrito, Alinhamento::Centro);
    b.texto({}, QRectF(169, 18, 23, 2), QStringLiteral("Valor"), normal, Alinhamento::Centro);
    b.texto(QStringLiteral("valor"), QRectF(169, 20, 23, 3), {}, negrito, Alinhamento::Centro);
    b.texto(QStringLiteral("cnpj"), QRectF(132, 17, 34, 4), {}, fixa).ajusta = true;
    b.texto(QStringLiteral("rgm"), QRectF(132, 25, 18, 4), {}, normal);
    b.texto(QStringLiteral("serie"), QRectF(151, 25, 28, 4), {}, normal);
    b.texto(QStringLiteral("turma"), QRectF(180, 25, 12, 4), {}, normal);
    b.texto({}, QRectF(132, 30, 14, 4), QStringLiteral("Aluno:"), normal);
    // The name keeps to the slip: a long one flows onto a second line,
    // smaller when it must, above the rule.
    relatorio::Elemento& aluno = b.memo(QStringLiteral("aluno"), QRectF(146, 30, 46, 5.8), {}, negrito);
    aluno.quebraLinhas = true;
    aluno.ajusta = true;
    // The name's box ends at 30 + 5.8 = 35.8 mm, just short of this rule at 36. A taller box would
    // let the second line print over it.
    b.linha(QPointF(132, 36), QPointF(192, 36));
    b.texto({}, QRectF(132, 37, 60, 4), QStringLiteral("Instruções:"), negrito);
    // Every instruction line prints, each wrapped at the box's width, in a
    // smaller type when three long ones would not fit: the box takes the
    // slip's height down to the kind text, so three lines as long as the
    // booklets' own first one (two rows each) fit.
    Elemento& instrucoes = b.memo(QStringLiteral("instrucoes"), QRectF(132, 41, 60, 17.5),
                                  {QStringLiteral("Após o venc.: MULTA  2% nos primeiros 30 dias de atraso mais juros 1% ao mês. ")},
                                  normal);
    instrucoes.quebraLinhas = true;
    instrucoes.ajusta = true;
    b.texto(QStringLiteral("tipo"), QRectF(132, 59, 60, 7), {}, titulo, Alinhamento::Centro);
    // The frames end at 70 mm, so a cut at 70.4 runs under them and still inside the leaf's
    // height. The scissors take the first 5 mm and the line starts where they end.
    if (estilo.linhaDeCorte) {
        b.texto(QStringLiteral("tesoura"), QRectF(0, 68.6, 5, 2.3), QString(QChar(0x2702)), normal);
        b.linha(QPointF(5, 70.4), QPointF(194, 70.4), 0.2);
    }
}

void preencheFolhaDeCarne(relatorio::Banda& b, const TextosDaFolha& t)
{
    // One pass fills the slip and the next the stub, so both parts show the same title. escola and
    // aluno are memos on the slip but single texts on the stub, which is why each is given both as
    // a text and as a list of lines.
    for (const char* sufixo : {"", "Via"}) {
        auto nome = [&](const char* base) { return QString::fromLatin1(base) + QString::fromLatin1(sufixo); };
        b.setTexto(nome("escola"), t.escola);
        b.setLinhas(nome("escola"), {t.escola});
        b.setTexto(nome("cnpj"), QStringLiteral("CNPJ: ") + t.cnpj);
        b.setTexto(nome("aluno"), t.aluno);
        b.setLinhas(nome("aluno"), {t.aluno});
        b.setTexto(nome("rgm"), t.rgm);
        b.setTexto(nome("serie"), t.serie);
        b.setTexto(nome("turma"), t.turma);
        b.setTexto(nome("tipo"), t.tipo);
        b.setTexto(nome("documento"), t.documento);
        b.setTexto(nome("vencimento"), t.vencimento);
    }
    // The breakdown of the amount goes to the stub alone; the slip shows just the final value.
    // Total and charged amount on the stub both take t.valor, which must already have the discount
    // off, as nothing is subtracted here.
    b.setTexto(QStringLiteral("valorRealVia"), t.valorReal);
    b.setTexto(QStringLiteral("descontoVia"), t.desconto);
    b.setTexto(QStringLiteral("totalVia"), t.valor);
    b.setTexto(QStringLiteral("cobradoVia"), t.valor);
    b.setTexto(QStringLiteral("valor"), t.valor);
    b.setFigura(QStringLiteral("logo"), t.logo);
    // When no lines are given the memo is not touched and keeps what it holds, which is the
    // layout's fixed fine text unless an earlier call replaced it.
    if (t.instrucoes)
        b.setLinhas(QStringLiteral("instrucoes"), *t.instrucoes);
}

// The code is matched exactly, with no trimming or change of case. A digit from 1 to 9 followed by
// S is built by rule ("3S" gives "3º Ano"), and the rest come from the table ("3C" gives "3ª
// Serie"). "0S" fits neither and gives an empty name.
QString nomeDaSerieNoCarne(const QString& codigo)
{
    static const QHash<QString, QString> nomes = {
        {QStringLiteral("M1"), QStringLiteral("Mternal 1")}, {QStringLiteral("M2"), QStringLiteral("Mternal 2")},
        {QStringLiteral("J1"), QStringLiteral("Jardim 1")},  {QStringLiteral("J2"), QStringLiteral("Jardim 2")},
        {QStringLiteral("P1"), QStringLiteral("Pré 1")},     {QStringLiteral("P2"), QStringLiteral("Pré 2")},
        {QStringLiteral("1C"), QStringLiteral("1ª Serie")},  {QStringLiteral("2C"), QStringLiteral("2ª Serie")},
        {QStringLiteral("3C"), QStringLiteral("3ª Serie")},
    };
    // The size is tested first because the indexing after it needs two characters.
    if (codigo.size() == 2 && codigo[0] >= QLatin1Char('1') && codigo[0] <= QLatin1Char('9') && codigo[1] == QLatin1Char('S'))
        return codigo.left(1) + QStringLiteral("º Ano");
    return nomes.value(codigo);
}

// The parts are joined as they come, with no padding or trimming: parcel "3" prints as ".3." and
// not ".03.". A year shorter than two characters is used whole.
QString documentoDoCarne(const QString& rgm, const QString& parcela, const QString& ano, const QString& tipo)
{
    return rgm + QLatin1Char('.') + parcela + QLatin1Char('.') + ano.right(2) + tipo;
}

bool tituloDaMatriculaImpresso(const QString& tipoDaMatricula, const QDate& transferencia, const QDate& vencimento)
{
    // The dates matter only for type T; for another type, or an empty one, the test stops at the
    // first half and db::matriculaCobraOMes is not called.
    return tipoDaMatricula.trimmed() != QLatin1String("T") || db::matriculaCobraOMes(tipoDaMatricula, transferencia, vencimento);
}

QHash<QString, QSqlRecord> primeiroTituloPorAluno(const QList<QSqlRecord>& titulos)
{
    QHash<QString, QSqlRecord> porAluno;
    for (const QSqlRecord& t : titulos) {
        const QString rgm = t.value(QStringLiteral("CARNUMMAT")).toString();
        // insert would replace an entry already there and leave the last title of each student, so
        // the order of the incoming list decides which title is kept.
        if (!porAluno.contains(rgm))
            porAluno.insert(rgm, t);
    }
    return porAluno;
}

// Keeps the order of alunos. Only the title held in the map is tested, so for a student who left
// it is that one due date that decides whether he gets a leaf.
QList<QSqlRecord> alunosComFolha(const QList<QSqlRecord>& alunos, const QHash<QString, QSqlRecord>& porAluno)
{
    QList<QSqlRecord> comFolha;
    for (const QSqlRecord& a : alunos) {
        // The map is searched by exact text, so the RGM is trimmed here to match keys that carry
        // no padding.
        const QString rgm = a.value(QStringLiteral("ALUNUMMAT")).toString().trimmed();
        const auto titulo = porAluno.constFind(rgm);
        if (titulo != porAluno.cend()
            && tituloDaMatriculaImpresso(a.value(QStringLiteral("HISTIPMAT")).toString(), a.value(QStringLiteral("HISTRAN")).toDate(),
                                         titulo->value(QStringLiteral("CARDATVEN")).toDate()))
            comFolha << a;
    }
    return comFolha;
}

// The report has paper, margins and lines but no bands; those are the caller's to add. With 0
// students the list of lines is empty.
std::unique_ptr<relatorio::Relatorio> carnePorAluno(qsizetype alunos, const relatorio::Margens& margens)
{
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(QStringLiteral("Carne de cobrança"));
    r->setPapel(QPageSize::A4);
    r->setMargens(margens);
    relatorio::Linhas linhas;
    for (qsizetype i = 0; i < alunos; ++i)
        linhas << relatorio::Linha{{QStringLiteral("indice"), i}};
    r->setLinhas(linhas);
    return r;
}

}  // namespace carnes
