/*
 * Draws and fills one page per student, with two like copies of his title one above the other.
 * relatorioDoCarneBelmoro narrows the students to those with a title, then has montaCopia lay out
 * both copies once, their field names differing only in a final 1 or 2. The texts come later, when
 * the report calls antesDeImprimir for a row: indice picks the student, his RGM the title, and
 * type and series the payee, tax number and level. Field names are the only link between layout
 * and filling, so both must change together.
 */
#include "printing/CarneBelmoro.h"

#include "db/Configuracao.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "printing/FolhaDeCarne.h"

#include <QHash>

namespace carnes {

using relatorio::Alinhamento;
using relatorio::Familia;
using relatorio::Fonte;

CedentesBelmoro CedentesBelmoro::daConfiguracao()
{
    auto c = [](const char* chave) { return db::configuracao(QString::fromLatin1(chave)); };
    // Filled by position, so the order must follow the struct's fields: the last two are both
    // plain strings, and swapping them would still compile but print the wrong tax number.
    return {{c("CARNE_BELMORO_ESCOLA_NOME"), c("CARNE_BELMORO_ESCOLA_CNPJ")},
            {c("CARNE_BELMORO_MATERIAL_NOME"), c("CARNE_BELMORO_MATERIAL_CNPJ")},
            c("CARNE_BELMORO_CNPJ_ATE_5S"),
            c("CARNE_BELMORO_CNPJ_DE_6S")};
}

namespace {

// A copy's frame takes kCopia - 2 = 126 mm. The second copy starts at kCopia + 10 = 138 and ends
// at 264, inside the 270.7 mm band; a value above 131.35 would push it past the end.
const double kCopia = 128;  // height of one copy, mm

// Draws one copy with its top at y, in mm. Fields filled later get n at the end of their name,
// while fixed labels have an empty name. Each call needs its own n, or setTexto could not tell the
// copies apart.
void montaCopia(relatorio::Banda& b, double y, const QString& via, const QString& n)
{
    const Fonte normal{Familia::Proporcional, 8};
    const Fonte negrito{Familia::Proporcional, 9, true};
    const Fonte fixa{Familia::Fixa, 9};
    const Fonte titulo{Familia::Proporcional, 12, true};
    // Three points turned into millimetres, about 1.06.
    const double espessura = 25.4 * 3 / 72;
    b.moldura(QRectF(0, y, 190, kCopia - 2), espessura);
    b.texto(QStringLiteral("cedente") + n, QRectF(2, y + 3, 124, 6), {}, titulo, Alinhamento::Centro);
    b.texto(QStringLiteral("cnpj") + n, QRectF(2, y + 11, 124, 5), {}, fixa, Alinhamento::Centro);
    b.texto(QStringLiteral("tipo") + n, QRectF(2, y + 18, 124, 6), {}, titulo, Alinhamento::Centro);
    b.moldura(QRectF(2, y + 27, 124, 9));
    b.texto({}, QRectF(4, y + 29, 14, 5), QStringLiteral("Aluno:"), normal);
    b.texto(QStringLiteral("aluno") + n, QRectF(18, y + 29, 106, 5), {}, negrito);
    b.moldura(QRectF(2, y + 38, 124, 9));
    b.texto({}, QRectF(4, y + 40, 14, 5), QStringLiteral("Turma:"), normal);
    b.texto(QStringLiteral("serie") + n, QRectF(18, y + 40, 50, 5), {}, negrito);
    b.texto(QStringLiteral("turma") + n, QRectF(70, y + 40, 10, 5), {}, negrito);
    b.texto({}, QRectF(82, y + 40, 24, 5), QStringLiteral("Nº  do Aluno:"), normal);
    b.texto(QStringLiteral("rgm") + n, QRectF(106, y + 40, 18, 5), {}, negrito);
    b.texto({}, QRectF(4, y + 50, 40, 5), QStringLiteral("Instruções:"), negrito);
    // Wrapping is needed because the instructions arrive as one string, passed to setLinhas as a
    // single entry, and have only 120 mm of width.
    b.memo(QStringLiteral("instrucoes") + n, QRectF(4, y + 56, 120, 50), {}, normal).quebraLinhas = true;
    const char* const rotulos[] = {"Documento:",   "Vencimento:", "Valor Real:", "Desconto:", "Bolsa R$:",
                                   "Juros / multa:", "Total à pagar R$:", "Valor cobrado R$"};
    const char* const nomes[] = {"documento", "vencimento", "valorReal", "desconto", "bolsa", "juros", "total", "cobrado"};
    // rotulos and nomes run in parallel and 8 is their length, so a new box needs an entry in both
    // and a new limit. With a step of 13.5 mm the last box starts at y + 96.5 and ends at y + 109,
    // clear of the bottom frame at y + 115.
    for (int i = 0; i < 8; ++i) {
        const double topo = y + 2 + i * 13.5;
        b.moldura(QRectF(130, topo, 58, 12.5));
        b.texto({}, QRectF(132, topo + 1, 54, 4), QString::fromUtf8(rotulos[i]), normal);
        b.texto(QString::fromLatin1(nomes[i]) + n, QRectF(132, topo + 6, 54, 5), {}, negrito, Alinhamento::Direita);
    }
    b.moldura(QRectF(2, y + kCopia - 13, 186, 9), espessura);
    b.texto(QStringLiteral("nivel") + n, QRectF(4, y + kCopia - 11, 100, 5), {}, negrito);
    b.texto({}, QRectF(110, y + kCopia - 11, 76, 5), via, negrito, Alinhamento::Direita);
}

// Compares whole codes, case included, so the caller passes the series already trimmed; an empty
// one matches nothing.
bool em(const QString& serie, std::initializer_list<const char*> lista)
{
    for (const char* s : lista)
        if (serie == QLatin1String(s))
            return true;
    return false;
}

}  // namespace

std::unique_ptr<relatorio::Relatorio> relatorioDoCarneBelmoro(const QList<QSqlRecord>& alunos,
                                                              const QList<QSqlRecord>& titulos,
                                                              const DadosDoCarneBelmoro& dados)
{
    const QHash<QString, QSqlRecord> porAluno = carnes::primeiroTituloPorAluno(titulos);
    // A page for each student with a title of the parcel his record billed
    // (one he left, before he left); with none there is no booklet, not a
    // blank sheet.
    const QList<QSqlRecord> comPagina = carnes::alunosComFolha(alunos, porAluno);
    if (comPagina.isEmpty())
        return nullptr;
    auto r = carnes::carnePorAluno(comPagina.size(), {10, 10, 10, 10});
    relatorio::Banda& pagina = r->banda(relatorio::TipoBanda::Detalhe, 270.7);
    montaCopia(pagina, 0, QStringLiteral("1ª via da escola"), QStringLiteral("1"));
    pagina.texto(QStringLiteral("tesoura"), QRectF(0, kCopia + 4, 5, 4), QString(QChar(0x2702)), Fonte{});
    pagina.linha(QPointF(6, kCopia + 6), QPointF(190, kCopia + 6), 0.2);
    montaCopia(pagina, kCopia + 10, QStringLiteral("2ª via do aluno"), QStringLiteral("2"));
    // Captured by value because the report calls this while printing, after this function has
    // returned and its locals are gone.
    pagina.antesDeImprimir = [comPagina, porAluno, dados](relatorio::Banda& b, const relatorio::Linha& linha) {
        const QSqlRecord& a = comPagina.at(linha.value(QStringLiteral("indice")).toInt());
        auto campo = [&a](const char* nome) { return a.value(QLatin1String(nome)).toString().trimmed(); };
        // The dereference has no check of its own: it relies on comPagina holding only students
        // whose trimmed RGM is a key of porAluno.
        const QSqlRecord& t = *porAluno.constFind(campo("ALUNUMMAT"));
        const CedentesBelmoro& c = dados.cedentes;
        // A page names its payee and level from nothing left by the page before.
        QString tipo, cedente = c.escola.nome, cnpj = c.escola.cnpj, nivel;
        if (dados.tipo == QLatin1String("E")) {
            tipo = QStringLiteral("Cursos Extras");
        } else if (dados.tipo == QLatin1String("M")) {
            tipo = QStringLiteral("Material");
            cedente = c.material.nome;
            cnpj = c.material.cnpj;
        } else {
            tipo = QStringLiteral("Mensalidade");
        }
        const QString serie = campo("HISNUMSER");
        // Here the title's own type decides, not the requested one. Only for a monthly fee does
        // the series choose the tax number: 5S prints cnpjAte5S, 6S prints cnpjDe6S. A series in
        // none of the lists keeps the payee set above.
        if (t.value(QStringLiteral("CARTIPPAG")).toString() == QLatin1String("P")) {
            if (em(serie, {"P1", "M1", "M2", "J1", "J2"})) {
                cnpj = c.escola.cnpj;
                nivel = QStringLiteral("EDUCAÇÃO INFANTIL");
            } else if (em(serie, {"1S", "2S", "3S", "4S", "5S"})) {
                cnpj = c.cnpjAte5S;
                nivel = QStringLiteral("ENSINO FUNDAMENTAL");
            } else if (em(serie, {"6S", "7S", "8S", "9S"})) {
                cedente = c.escola.nome;
                nivel = QStringLiteral("ENSINO FUNDAMENTAL");
                cnpj = c.cnpjDe6S;
            } else if (em(serie, {"1C", "2C", "3C"})) {
                nivel = QStringLiteral("ENSINO MÉDIO");
                cnpj = c.cnpjDe6S;
            }
        }
        // Runs for every title type, so an extra course in 1S gets its level here. It also has the
        // last word on the block above: a monthly fee in M1 ends as "Educação Infantil", while P1
        // keeps the upper-case text.
        if (em(serie, {"M1", "M2"}))
            nivel = QStringLiteral("Educação Infantil");
        else if (em(serie, {"1S", "2S", "3S", "4S"}))
            nivel = QStringLiteral("ENSINO FUNDAMENTAL");
        else if (em(serie, {"1C", "2C", "3C"}))
            nivel = QStringLiteral("ENSINO MÉDIO");
        const QString valor = ui::formataMascara(t.value(QStringLiteral("CARVALCAR")).toDouble(), QStringLiteral("0.00"));
        // Both copies get the same values; a field added to montaCopia has to be set here under
        // the same name, for both suffixes.
        for (const QString n : {QStringLiteral("1"), QStringLiteral("2")}) {
            b.setTexto(QStringLiteral("cedente") + n, cedente);
            b.setTexto(QStringLiteral("cnpj") + n, QStringLiteral("CNPJ: ") + cnpj);
            b.setTexto(QStringLiteral("tipo") + n, tipo);
            b.setTexto(QStringLiteral("aluno") + n, a.value(QStringLiteral("ALUNOMALU")).toString());
            b.setTexto(QStringLiteral("serie") + n, a.value(QStringLiteral("CLADESSER2")).toString());
            b.setTexto(QStringLiteral("turma") + n, a.value(QStringLiteral("HISTIPTUR")).toString());
            b.setTexto(QStringLiteral("rgm") + n, campo("ALUNUMMAT"));
            b.setTexto(QStringLiteral("nivel") + n, nivel);
            b.setTexto(QStringLiteral("documento") + n, dados.documento);
            b.setTexto(QStringLiteral("vencimento") + n, ui::dataBR(t.value(QStringLiteral("CARDATVEN")).toDate()));
            b.setTexto(QStringLiteral("valorReal") + n, valor);
            b.setTexto(QStringLiteral("total") + n, valor);
            b.setTexto(QStringLiteral("cobrado") + n, valor);
            for (const char* vazio : {"desconto", "bolsa", "juros"})
                b.setTexto(QString::fromLatin1(vazio) + n, QString());
            b.setLinhas(QStringLiteral("instrucoes") + n, {dados.instrucoes});
        }
        return true;
    };
    return r;
}

}  // namespace carnes
