/*
 * Builds the overdue-payment letters for one series or a single RGM, one page per student. Two
 * searches, one for students and one for titles, apply the same choice of enrolments.
 * cartasPorSerie then groups the titles by year and RGM and turns each student into a
 * CartaPorSerie, dropping those who get no letter, and relatorioCartasPorSerie lays the results
 * out. Building the letters reads no database but relies on the key order of the title search,
 * because each letter runs from a starting parcel to the end of the student's list.
 */
#include "db/Banco.h"
#include "platform/report/OrdemPelaChave.h"
#include "db/Familias.h"
#include "db/Unidades.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "reports/delinquency/Cartas.h"

#include <QSqlQuery>
#include <algorithm>

namespace inadimplencia {

namespace {

// The enrolments of the letter, as conditions on XOVDHIS to append to a
// WHERE: one series, or one RGM when no series is chosen. False when that
// selects nobody (no series and a blank or unreadable RGM).
bool escolhaDaCarta(const QString& serie, const QString& rgm, QString& sql, QVariantList& valores)
{
    // The series wins when both are given; the RGM is then not even read.
    if (!serie.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISNUMSER = ? ");
        valores << serie.trimmed();
        return true;
    }
    bool ok = false;
    const int numero = rgm.trimmed().toInt(&ok);
    if (!ok)
        return false;
    // The RGM is compared as text padded with zeros to five digits: "123" becomes "00123".
    sql += QStringLiteral("AND HISNUMMAT = ? ");
    valores << QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0'));
    return true;
}

}  // namespace

db::Lido<Linhas> buscaAlunosDaCartaPorSerie(const QString& unidade, const QString& anoLetivo,
                                                 const QString& serie, const QString& rgm)
{
    // These are inner joins, so an enrolment whose series has no class row in the unit brings no
    // student. The text ends inside the WHERE so that the chosen condition can follow.
    QString sql = QStringLiteral("SELECT HISNUMSER, HISTIPTUR, HISTIPMAT, ALUNUMMAT, ALUNOMALU, ALUMAERES, ALUNUM9S, "
                                 "RESNOMPAI, RESNOMMAE, RESNUMTEL, CLADESSER, CLADESSER2 "
                                 "FROM XOVDHIS, XOVDALU, XOVDRES, XOVDCLA "
                                 "WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMUNI = ALUNUMUNI "
                                 "AND HISNUMMAT = ALUNUMMAT AND ") + db::familiaDoAluno() + QStringLiteral(" "
                                 "AND HISNUMUNI = CLANUMUNI AND HISNUMSER = CLACODSER ");
    // Values go in the order of the question marks: unit and year first, then the one
    // escolhaDaCarta appends together with its condition.
    QVariantList valores{unidade, anoLetivo};
    // With nobody chosen the answer is an empty list, not a failure, and the database is not
    // asked.
    if (!escolhaDaCarta(serie, rgm, sql, valores))
        return Linhas();
    sql += QStringLiteral("ORDER BY HISANOLET, HISNUMMAT");
    return consulta(sql, valores);
}

db::Lido<Linhas> buscaTitulosDaCartaPorSerie(const QString& unidade, const QString& anoLetivo, const QString& serie,
                                             const QString& rgm, const QDate& inicio, const QDate& fim)
{
    // The letter looks each student's titles up by year and RGM: only the
    // chosen students' titles of the year are read, through the record of
    // each title's own year (one a unit, year and RGM: no title twice).
    QString sql = QStringLiteral("SELECT " CARTAS_COLUNAS_DOS_TITULOS " FROM XOVDCAR") + db::matriculaDoTitulo()
                  + QStringLiteral("WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARDATVEN BETWEEN ? AND ? ");
    // Paid titles are read too: the query does not look at CARDATPAG, and cartaPorSerie skips them
    // later. The lower end of the period is applied only here.
    QVariantList valores{unidade, anoLetivo, inicio, fim};
    if (!escolhaDaCarta(serie, rgm, sql, valores))
        return Linhas();
    // The server orders by due date within the RGM, but the letter needs parcel order, so the rows
    // are sorted again by a key such as "2011|00123|03". A failed read skips the sort and is
    // returned as it is.
    auto linhas = consulta(sql + QStringLiteral("ORDER BY CARNUMMAT, CARDATVEN"), valores);
    if (linhas)
        relatorio::ordenaPelaChave(*linhas, [](const Linha& l) {
            return texto(l, "CARANOLET") + QLatin1Char('|') + texto(l, "CARNUMMAT") + QLatin1Char('|')
                   + texto(l, "CARNUMPAR");
        });
    return linhas;
}

namespace {

// Works on the series code, not its description: "5S" gives ENSINO FUNDAMENTAL and "2C" ENSINO
// MÉDIO. A code outside the three groups gives an empty level.
QString nivelPorSerie(const QString& serie)
{
    static const QStringList infantil{QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("J1"),
                                      QStringLiteral("J2"), QStringLiteral("PP")};
    if (infantil.contains(serie))
        return QStringLiteral("EDUCAÇÃO INFANTIL");
    if (serie.size() == 2 && serie[0] >= QLatin1Char('1') && serie[0] <= QLatin1Char('8') && serie[1] == QLatin1Char('S'))
        return QStringLiteral("ENSINO FUNDAMENTAL");
    if (serie == QLatin1String("1C") || serie == QLatin1String("2C") || serie == QLatin1String("3C"))
        return QStringLiteral("ENSINO MÉDIO");
    return {};
}

QString valorDevido(const Linha& l) { return ui::formataMascara(numero(l, "CARVALCAR"), QStringLiteral("R$ ####0.00")); }

}  // namespace

// The key must be built exactly as cartaPorSerie builds its lookup, for example "2011|00123". Both
// parts are trimmed here, so the anoLetivo given there must carry no blanks around it.
relatorio::GruposDeLinhas titulosPorAnoERgm(const Linhas& titulos)
{
    return relatorio::GruposDeLinhas(titulos, [](const Linha& t) {
        return texto(t, "CARANOLET") + QLatin1Char('|') + texto(t, "CARNUMMAT");
    });
}

// Meant for a single student: each call groups the whole title list again, which is why
// cartasPorSerie uses the other overload in its loop.
std::optional<CartaPorSerie> cartaPorSerie(const Linha& aluno, const Linhas& titulos, const QString& anoLetivo,
                                           const QDate& fim)
{
    return cartaPorSerie(aluno, titulosPorAnoERgm(titulos), anoLetivo, fim);
}

QList<CartaPorSerie> cartasPorSerie(const Linhas& alunos, const Linhas& titulos, const QString& anoLetivo,
                                    const QDate& fim)
{
    const relatorio::GruposDeLinhas grupos = titulosPorAnoERgm(titulos);
    QList<CartaPorSerie> cartas;
    for (const Linha& a : alunos)
        if (auto c = cartaPorSerie(a, grupos, anoLetivo, fim))
            cartas << std::move(*c);
    return cartas;
}

// The parameter titulosPorAnoERgm hides the function of the same name inside this body.
std::optional<CartaPorSerie> cartaPorSerie(const Linha& aluno, const relatorio::GruposDeLinhas& titulosPorAnoERgm,
                                           const QString& anoLetivo, const QDate& fim)
{
    const QString rgm = texto(aluno, "ALUNUMMAT");
    // The student's titles of the year (in parcel order); the letter starts
    // at the lowest fee or enrolment parcel (00 to 12) or, failing those, at 99.
    const Linhas titulos = titulosPorAnoERgm.linhas(anoLetivo + QLatin1Char('|') + rgm);
    // The position in this list is the priority: "00" to "12" take 0 to 12 and "99" takes 13, so
    // "99" is chosen only when none of the others is present.
    static const QStringList chaves = [] {
        QStringList c;
        for (int p = 0; p <= 12; ++p)
            c << QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'));
        return c << QStringLiteral("99");
    }();
    // melhor starts one past the last priority, so any listed parcel beats it. With parcels 71, 72
    // and 99 the start is the third title and the first two stay out of the letter; with 03, 05
    // and 71 it is the first. On a repeated parcel the earlier title stays. A paid title can be
    // the start as well.
    qsizetype inicio = -1, melhor = chaves.size();
    for (qsizetype i = 0; i < titulos.size(); ++i) {
        const qsizetype ordem = chaves.indexOf(texto(titulos[i], "CARNUMPAR"));
        if (ordem >= 0 && ordem < melhor) {
            melhor = ordem;
            inicio = i;
        }
    }
    if (inicio < 0 || texto(aluno, "HISTIPMAT") == QLatin1String("T"))
        return std::nullopt;
    CartaPorSerie c;
    c.mensalidades = QStringList(13, QString());
    c.material = QStringList(8, QString());
    c.reserva = QStringList(4, QString());
    bool contou = false;
    for (qsizetype i = inicio; i < titulos.size(); ++i) {
        const Linha& t = titulos[i];
        const QDate pagamento = data(t, "CARDATPAG");
        const QDate vencimento = data(t, "CARDATVEN");
        // A payment date before 1950 counts as not paid. A title due on fim itself is still
        // listed, one due the day after is not, and one without a due date is skipped.
        if ((pagamento.isValid() && pagamento >= QDate(1950, 1, 1)) || !vencimento.isValid() || vencimento > fim)
            continue;
        // Set before the type is looked at, so the letter exists once one open title is due,
        // whichever table it goes to.
        contou = true;
        const QString tipo = texto(t, "CARTIPPAG");
        const QString parcela = texto(t, "CARNUMPAR");
        // A parcel that is not a number gives 0, which lies outside both ranges below.
        const int numeroDaParcela = parcela.toInt();
        const QString sete(7, QLatin1Char(' '));
        if (tipo == QLatin1String("P") && numeroDaParcela >= 1 && numeroDaParcela <= 12)
            c.mensalidades[numeroDaParcela] = parcela + sete + valorDevido(t) + sete + ui::dataBR(vencimento);
        else if (tipo == QLatin1String("M") && vencimento.month() <= 8)
            c.material[vencimento.month() - 1] = valorDevido(t) + QString(10, QLatin1Char(' ')) + ui::dataBR(vencimento);
        else if (tipo == QLatin1String("R") && numeroDaParcela >= 71 && numeroDaParcela <= 74)
            c.reserva[numeroDaParcela - 71] = valorDevido(t) + QString(10, QLatin1Char(' ')) + ui::dataBR(vencimento);
    }
    if (!contou)
        return std::nullopt;
    const QString paga = texto(aluno, "ALUMAERES");
    // Any code other than P or M leaves the addressee blank; the letter is still made.
    c.destinatario = paga == QLatin1String("P")   ? QStringLiteral("Sr. ") + texto(aluno, "RESNOMPAI")
        : paga == QLatin1String("M")              ? QStringLiteral("Sra. ") + texto(aluno, "RESNOMMAE")
                                                  : QString();
    c.ano = anoLetivo;
    c.fone = QStringLiteral("Fone: ") + texto(aluno, "RESNUMTEL");
    c.rgm = QStringLiteral("Rgm: ") + rgm;
    c.nome = texto(aluno, "ALUNOMALU");
    // ALUNUM9S chooses which of the class's two descriptions is printed; the level below comes
    // from the series code in either case.
    c.serie = texto(aluno, "ALUNUM9S") == QLatin1String("S") ? texto(aluno, "CLADESSER2") : texto(aluno, "CLADESSER");
    c.turma = texto(aluno, "HISTIPTUR");
    c.nivel = nivelPorSerie(texto(aluno, "HISNUMSER"));
    return c;
}

std::unique_ptr<relatorio::Relatorio> relatorioCartasPorSerie(const QList<CartaPorSerie>& cartas, const QDate& hoje)
{
    using relatorio::Alinhamento;
    // The rows carry only the position of each letter; the callback at the end fetches the letter
    // itself by that number.
    Linhas linhas;
    for (int i = 0; i < cartas.size(); ++i)
        linhas << Linha{{QStringLiteral("INDICE"), i}};
    auto r = relatorioDeCartas(QStringLiteral("Aviso de Cobrança"), linhas);
    // 277 mm is the A4 height of 297 less the two 10 mm margins, so each letter fills a page. The
    // widths follow the same rule: 210 less 20 leaves 190.
    relatorio::Banda& b = r->banda(relatorio::TipoBanda::Detalhe, 277);
    relatorio::Fonte negrito;
    negrito.negrito = true;
    relatorio::Fonte tabela;
    tabela.familia = relatorio::Familia::Fixa;
    tabela.pontos = 8;
    b.texto({}, QRectF(130, 2, 30, 5), QStringLiteral("Data de emissão")).ajusta = true;
    // The names given to the items are the keys the callback fills by, so a rename must be made in
    // both places. Items with no name hold fixed text.
    b.texto(QStringLiteral("QREmissao"), QRectF(160, 2, 30, 5), ui::dataBR(hoje), {}, Alinhamento::Direita);
    b.texto(QStringLiteral("QRDestinatario"), QRectF(0, 12, 150, 5), {}, negrito);
    b.texto(QStringLiteral("QRFone"), QRectF(0, 18, 150, 5), {});
    b.texto({}, QRectF(0, 28, 170, 5),
            QStringLiteral("Em nossos registros não consta(m) o(s) pagamento(s) da(s) seguinte(s) parcela(s) "
                           "referente(s) ao ano de"));
    b.texto(QStringLiteral("QRAno"), QRectF(170, 28, 20, 5), {}, negrito, Alinhamento::Direita);
    b.texto({}, QRectF(0, 38, 95, 5), QStringLiteral("MENSALIDADE"), negrito, Alinhamento::Centro);
    b.texto({}, QRectF(100, 38, 90, 5), QStringLiteral("TAXA DE MATERIAL E RESERVA"), negrito, Alinhamento::Centro);
    b.texto({}, QRectF(0, 44, 98, 5), QStringLiteral("Parcela           Valor Devido             Data Vencimento"), tabela).ajusta = true;
    b.texto({}, QRectF(100, 44, 90, 5), QStringLiteral("Valor Devido             Data Vencimento"), tabela).ajusta = true;
    b.linha(QPointF(0, 50), QPointF(190, 50), 0.8);
    // The tables use the fixed-pitch font because their columns are made of blanks. The heights
    // allow about 4.6 mm a line: 60 for 13 lines, 37 for 8 and 19 for 4, so more lines need more
    // room and a shift of everything below.
    b.memo(QStringLiteral("QRMensalidades"), QRectF(0, 52, 95, 60), {}, tabela);
    b.memo(QStringLiteral("QRMaterial"), QRectF(100, 52, 90, 37), {}, tabela);
    b.linha(QPointF(100, 90), QPointF(190, 90), 0.8);
    b.memo(QStringLiteral("QRReserva"), QRectF(100, 92, 90, 19), {}, tabela);
    b.texto({}, QRectF(0, 120, 25, 5), QStringLiteral("do(a) aluno(a)")).ajusta = true;
    b.texto(QStringLiteral("QRNome"), QRectF(25, 120, 95, 5), {}, negrito).ajusta = true;
    b.texto(QStringLiteral("QRRgm"), QRectF(120, 120, 25, 5), {});
    b.texto({}, QRectF(145, 120, 45, 5), QStringLiteral(", devidamente matriculado")).ajusta = true;
    b.texto({}, QRectF(0, 127, 8, 5), QStringLiteral("na "));
    b.texto(QStringLiteral("QRClasse"), QRectF(8, 127, 182, 5), {});
    auto& texto1 = b.memo({}, QRectF(0, 136, 190, 24),
                          {QStringLiteral("Como pode ter havido extravio do comprovante, solicitamos o favor de nos "
                                          "apresentarem seu canhoto, para procedermos a devida baixa."),
                           QStringLiteral("Existindo débito(s) solicitamos solicitamos seu comparecimento à secretaria "
                                          "da escola, para   realizar      o acerto do(s) mesmo(s). ")});
    texto1.quebraLinhas = true;
    b.texto({}, QRectF(0, 166, 190, 5), QStringLiteral("Agradecemos Antecipadamente."), {}, Alinhamento::Centro);
    b.texto({}, QRectF(110, 178, 60, 5), QStringLiteral("Atenciosamente."));
    b.texto({}, QRectF(110, 184, 60, 5), QStringLiteral("Secretaria"));
    // The list is captured by value because the callback runs when the report is produced, after
    // this function has returned and perhaps after the caller's list is gone.
    b.antesDeImprimir = [cartas](relatorio::Banda& banda, const Linha& l) {
        const CartaPorSerie& c = cartas.at(l.value(QStringLiteral("INDICE")).toInt());
        banda.setTexto(QStringLiteral("QRDestinatario"), c.destinatario);
        banda.setTexto(QStringLiteral("QRFone"), c.fone);
        banda.setTexto(QStringLiteral("QRAno"), c.ano);
        banda.setLinhas(QStringLiteral("QRMensalidades"), c.mensalidades);
        banda.setLinhas(QStringLiteral("QRMaterial"), c.material);
        banda.setLinhas(QStringLiteral("QRReserva"), c.reserva);
        banda.setTexto(QStringLiteral("QRNome"), c.nome);
        banda.setTexto(QStringLiteral("QRRgm"), c.rgm);
        banda.setTexto(QStringLiteral("QRClasse"),
                       c.serie + QStringLiteral(", turma ") + c.turma + QLatin1Char(' ') + c.nivel);
        return true;
    };
    return r;
}

}  // namespace inadimplencia
