/*
 * Reads a year's enrolments and its unpaid titles, and lays out a report that prints one slip for
 * each title whose student is found. The enrolments come as a hash and the titles as rows, and the
 * two meet in alunoDoCarne. The layout is built once in a detail band with named elements. Before
 * each row prints, a callback fills those elements by name, so a name used in the layout and in
 * the callback has to stay the same in both. Both reads hand a database failure back to the caller
 * instead of an empty result.
 */
#include "reports/delinquency/CarneEmAtraso.h"
#include "db/Familias.h"

#include "db/Banco.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "db/Rgm.h"

#include <QSqlQuery>

namespace inadimplencia {

// Joins enrolment, student and class within the unit, and narrows by series and class when those
// hold more than spaces. A blank series or class therefore widens the result to the whole year.
db::Lido<QHash<QString, Linha>> buscaAlunosDoCarne(const QString& unidade, const QString& anoLetivo,
                                                         const QString& serie, const QString& turma)
{
    // The text ends in a space so that further conditions can be appended directly. The condition
    // from temFamilia is pasted in as text, ahead of the two placeholders written here.
    QString sql = QStringLiteral(
        "SELECT HISANOLET, HISTIPMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, ALUNUMMAT, ALUNOMALU, CLADESSER "
        "FROM XOVDHIS, XOVDALU, XOVDCLA "
        "WHERE HISNUMUNI = ALUNUMUNI AND HISNUMMAT = ALUNUMMAT "
        "AND ") + db::temFamilia() + QStringLiteral(" "
        "AND HISNUMUNI = CLANUMUNI AND HISNUMSER = CLACODSER "
        "AND HISNUMUNI = ? AND HISANOLET = ? ");
    // Values are bound by position: each condition appended below has to add its placeholder and
    // its value together.
    QVariantList valores{unidade, anoLetivo};
    if (!serie.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISNUMSER = ? ");
        valores << serie.trimmed();
    }
    if (!turma.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISTIPTUR = ? ");
        valores << turma.trimmed();
    }
    // The order decides which row comes first for a student with more than one enrolment in the
    // year.
    sql += QStringLiteral("ORDER BY HISNUMSER, HISTIPTUR, HISNUMCHA");
    const auto linhas = consulta(sql, valores);
    if (!linhas)
        return linhas.falha();
    // The keys have to take the form alunoDoCarne builds, "year|RGM", or no title would find its
    // student.
    return primeiraPorAnoEAluno(*linhas, "ALUNUMMAT");
}

// Builds the query from the optional filters, keeping the due date as the last condition. A title
// without a due date fails the comparison and is not read, and one due on the reference date
// itself is.
db::Lido<Linhas> buscaTitulosDoCarne(const QString& unidade, const QString& anoLetivo, const QString& rgm,
                                          const QString& parcela, const QDate& referencia)
{
    QString sql = QStringLiteral("SELECT CARANOLET, CARNUMMAT, CARNUMPAR, CARVALCAR, CARDATVEN, CARPERDES, CARTIPPAG, "
                                 "CARCODEVE FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARVALCAR > 0 ");
    QVariantList valores{unidade, anoLetivo};
    // The RGM is compared as given, without trimming, so it has to arrive in the form the table
    // stores. An empty one reads the titles of every student in the unit.
    if (!rgm.isEmpty()) {
        sql += QStringLiteral("AND CARNUMMAT = ? ");
        valores << rgm;
    }
    if (!parcela.trimmed().isEmpty()) {
        sql += QStringLiteral("AND CARNUMPAR = ? ");
        valores << parcela.trimmed();
    }
    sql += QStringLiteral("AND CARDATPAG IS NULL AND CARDATVEN <= ? ORDER BY CARNUMMAT, CARNUMPAR");
    // The date's placeholder is the last in the text, so its value goes in after the optional
    // ones.
    valores << referencia;
    return consulta(sql, valores);
}

// The fallback is not empty on purpose of the search: buscaTitulosDoCarne takes an empty RGM as no
// filter at all, while "00000" still filters.
QString rgmComCincoDigitos(const QString& texto)
{
    // The db:: prefix is needed, since the plain name would call this same function again.
    return db::rgmComCincoDigitos(texto).value_or(QStringLiteral("00000"));
}

// Looks the title up by its own year and RGM: a title of "2023" and "00123" looks for
// "2023|00123". The key holds no unit, so titles and enrolments have to be read for the same one.
// The pointer leads into the hash and is good only while the hash lives unchanged.
const Linha* alunoDoCarne(const Linha& titulo, const QHash<QString, Linha>& alunos)
{
    const auto it = alunos.constFind(texto(titulo, "CARANOLET") + QLatin1Char('|') + texto(titulo, "CARNUMMAT"));
    if (it == alunos.constEnd() || texto(*it, "HISTIPMAT") == QLatin1String("T"))
        return nullptr;
    return &*it;
}

// Draws the fixed parts and the empty named elements first, then leaves the rest to the callback.
// Elements created with an empty name are plain labels that the callback does not touch.
std::unique_ptr<relatorio::Relatorio> carnesEmAtraso(const Linhas& titulos, const QHash<QString, Linha>& alunos,
                                                     const QHash<QString, QString>& eventos, const DadosDoCarne& d)
{
    using relatorio::Alinhamento;
    using relatorio::Fonte;
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(QStringLiteral("Carnês em atraso"));
    r->setPapel(QPageSize::A4);
    r->setMargens({5, 5, 6, 10});
    r->setLinhas(titulos);
    // The frame takes 68 of the band's 70.9 in height; the rest is the gap where the cut line
    // runs.
    relatorio::Banda& b = r->banda(relatorio::TipoBanda::Detalhe, 70.9);
    Fonte negrito;
    negrito.negrito = true;
    Fonte pequena;
    pequena.pontos = 7;
    b.moldura(QRectF(0, 0, 194.2, 68), 0.8);
    // The vertical line at 70 parts the school's stub on the left from the payer's copy on the
    // right.
    b.linha(QPointF(70, 0), QPointF(70, 68), 0.3);
    // The school's stub.
    b.texto(QStringLiteral("QREscola1"), QRectF(2, 2, 66, 5), d.nomeCurto, negrito, Alinhamento::Centro);
    b.texto(QStringLiteral("QRCnpj1"), QRectF(2, 7, 66, 4), QStringLiteral("CNPJ: ") + d.cnpj, pequena, Alinhamento::Centro);
    b.texto({}, QRectF(2, 12, 20, 4), QStringLiteral("Aluno:"), pequena);
    // The student's name at its widest flows over a second line, smaller.
    relatorio::Elemento& nome1 = b.memo(QStringLiteral("QRNome1"), QRectF(2, 16, 39, 5), {}, pequena);
    nome1.quebraLinhas = true;
    nome1.ajusta = true;
    b.texto(QStringLiteral("QRRgm1"), QRectF(2, 21, 39, 4), {}, pequena);
    b.texto(QStringLiteral("QRSerie1"), QRectF(2, 26, 39, 4), {}, pequena);
    b.moldura(QRectF(2, 40, 38, 8), 0.3);
    // What the slip is for (an event's name at its widest) over two lines of
    // its frame, smaller when it must.
    relatorio::Elemento& tipo1 = b.memo(QStringLiteral("QRTipo1"), QRectF(3, 40.5, 36, 7), {}, pequena);
    tipo1.alinhamento = Alinhamento::Centro;
    tipo1.quebraLinhas = true;
    tipo1.ajusta = true;
    // Each entry gives a label, the name of its value element and a height. The value goes 4 below
    // its label, so "Documento:" sits at 12 and QRDoc1 at 16.
    const QList<std::tuple<QString, QString, double>> meio{{QStringLiteral("Documento:"), QStringLiteral("QRDoc1"), 12},
                                                           {QStringLiteral("Vencimento:"), QStringLiteral("QRVenc1"), 22},
                                                           {QStringLiteral("Valor cobrado "), QStringLiteral("QRValor1"), 32},
                                                           {QStringLiteral("Total à pagar:"), QStringLiteral("QRTotal1"), 42}};
    for (const auto& [rotulo, nome, y] : meio) {
        b.texto({}, QRectF(42, y, 26, 4), rotulo, pequena, Alinhamento::Direita);
        b.texto(nome, QRectF(42, y + 4, 26, 4), {}, pequena, Alinhamento::Direita);
    }
    b.texto({}, QRectF(2, 62, 66, 5), QStringLiteral("2ª Via da Escola"), negrito, Alinhamento::Centro);
    // The payer's copy.
    b.figura(QStringLiteral("QRLogo"), QRectF(74, 2, 20, 14), d.logo);
    b.texto(QStringLiteral("QREscola2"), QRectF(96, 2, 60, 5), d.nomeCurto, negrito, Alinhamento::Centro);
    b.texto(QStringLiteral("QRCnpj2"), QRectF(96, 8, 60, 4), QStringLiteral("CNPJ: ") + d.cnpj, pequena, Alinhamento::Centro);
    b.moldura(QRectF(158, 2, 34, 40), 0.3);
    // Same scheme as on the stub, but the value is centred over the full width of the box.
    const QList<std::tuple<QString, QString, double>> caixa{{QStringLiteral("N.o Doc.:"), QStringLiteral("QRDoc2"), 3},
                                                            {QStringLiteral("Vencimento"), QStringLiteral("QRVenc2"), 15},
                                                            {QStringLiteral("Valor"), QStringLiteral("QRValor2"), 27}};
    for (const auto& [rotulo, nome, y] : caixa) {
        b.texto({}, QRectF(160, y, 30, 4), rotulo, pequena);
        b.texto(nome, QRectF(158, y + 4, 34, 5), {}, negrito, Alinhamento::Centro);
    }
    b.texto({}, QRectF(74, 20, 15, 4), QStringLiteral("Aluno:"), pequena);
    b.texto(QStringLiteral("QRAluno2"), QRectF(90, 20, 66, 4), {}, pequena);
    b.texto(QStringLiteral("QRNome2"), QRectF(74, 25, 82, 4), {}, pequena);
    b.texto({}, QRectF(74, 31, 30, 4), QStringLiteral("Instruções:"), pequena);
    b.memo(QStringLiteral("QRInstrucoes"), QRectF(74, 35, 82, 18), {}, pequena);
    b.texto({}, QRectF(74, 62, 20, 5), QStringLiteral("2 ª  Via"), negrito);
    b.texto(QStringLiteral("QRTipo2"), QRectF(100, 62, 56, 5), {}, negrito).ajusta = true;
    // The line falls between the frame's end at 68 and the band's end at 70.9. It and the scissors
    // are created in any case, and linhaDeCorte decides whether they show.
    auto& corte = b.linha(QPointF(0, 70.4), QPointF(194.2, 70.4), 0.2);
    corte.nome = QStringLiteral("QRCorte");
    corte.visivel = d.linhaDeCorte;
    auto& tesoura = b.texto(QStringLiteral("QRTesoura"), QRectF(0, 67.8, 5, 3), QStringLiteral("✂"), pequena);
    tesoura.visivel = d.linhaDeCorte;

    // The three captures are copies because the callback runs when the report prints, after this
    // function has returned and its arguments may be gone.
    b.antesDeImprimir = [alunos, eventos, d](relatorio::Banda& banda, const Linha& t) {
        const Linha* aluno = alunoDoCarne(t, alunos);
        // Returning false leaves the title without a slip, as happens for a student who is not in
        // the hash or whose enrolment is of type T.
        if (!aluno)
            return false;
        const Linha& a = *aluno;
        const QString tipo = texto(t, "CARTIPPAG");
        QString especie;
        // The event code is padded to two digits before the lookup, so 7 is looked up as "07" and
        // 12 as "12". The hash given here therefore has to be keyed by the code alone, not by the
        // unit and code that chaveDoEvento joins. A type other than P, M or E leaves the text
        // empty.
        if (tipo == QLatin1String("P"))
            especie = QStringLiteral("Mensalidade");
        else if (tipo == QLatin1String("M"))
            especie = QStringLiteral("Matricula");
        else if (tipo == QLatin1String("E"))
            especie = eventos.value(QStringLiteral("%1").arg(texto(t, "CARCODEVE").toInt(), 2, 10, QLatin1Char('0')));
        const QString rgm = texto(t, "CARNUMMAT");
        // Joins RGM, parcel, the last two digits of the year and the type. RGM "00123", parcel
        // "5", year "2023" and type P give "00123.5.23P". Parcel and year come from the data given
        // for the whole run, not from the title's row.
        const QString documento = rgm + QLatin1Char('.') + d.parcela.trimmed() + QLatin1Char('.')
            + d.anoLetivo.right(2) + tipo;
        const QString serie = texto(a, "HISNUMSER");
        // Slips of these series carry nomeFixo, and those of other series the short name. The
        // comparison is exact, so the codes have to match the stored text.
        static const QStringList finais{QStringLiteral("6S"), QStringLiteral("7S"), QStringLiteral("8S"),
                                        QStringLiteral("9S")};
        const QString escola = finais.contains(serie) ? d.nomeFixo : d.nomeCurto;
        const QDate vencimento = data(t, "CARDATVEN");
        const double valor = numero(t, "CARVALCAR");
        // The corrected value is worked out as of d.hoje, not the reference date used to select
        // the titles.
        const QString corrigido = ui::formataMascara(valorCorrigido(t, d.hoje), QStringLiteral("0.00"));
        banda.setTexto(QStringLiteral("QREscola1"), escola);
        banda.setTexto(QStringLiteral("QREscola2"), escola);
        // Elements created with memo are filled through setLinhas, even when there is a single
        // line to set.
        banda.setLinhas(QStringLiteral("QRNome1"), {texto(a, "ALUNOMALU")});
        banda.setTexto(QStringLiteral("QRRgm1"), QStringLiteral("RGM: ") + rgm);
        banda.setTexto(QStringLiteral("QRSerie1"), texto(a, "CLADESSER") + QStringLiteral("  ") + texto(a, "HISTIPTUR"));
        banda.setLinhas(QStringLiteral("QRTipo1"), {especie});
        banda.setTexto(QStringLiteral("QRTipo2"), especie);
        banda.setTexto(QStringLiteral("QRDoc1"), documento);
        banda.setTexto(QStringLiteral("QRDoc2"), documento);
        banda.setTexto(QStringLiteral("QRVenc1"), ui::dataBR(vencimento));
        banda.setTexto(QStringLiteral("QRVenc2"), ui::dataBR(vencimento));
        // The stub shows both the original value and the corrected total, while the payer's box
        // shows the corrected one under "Valor".
        banda.setTexto(QStringLiteral("QRValor1"), ui::formataMascara(valor, QStringLiteral("0.00")));
        banda.setTexto(QStringLiteral("QRTotal1"), corrigido);
        banda.setTexto(QStringLiteral("QRValor2"), corrigido);
        banda.setTexto(QStringLiteral("QRAluno2"), rgm + QStringLiteral("  ") + texto(a, "CLADESSER") + QStringLiteral("  ")
                                                       + texto(a, "HISTIPTUR"));
        banda.setTexto(QStringLiteral("QRNome2"), texto(a, "ALUNOMALU"));
        banda.setLinhas(QStringLiteral("QRInstrucoes"), d.instrucoes);
        return true;
    };
    return r;
}

}  // namespace inadimplencia
