#include "db/Consulta.h"
#include "db/Banco.h"
#include "db/Familias.h"
#include "db/MatriculaNoImpresso.h"
#include "db/Transferencias.h"
#include "db/ValoresDoAno.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "reports/delinquency/Cartas.h"

#include <QSqlQuery>

namespace inadimplencia {

namespace {

// The unit's students who have a family (a letter is addressed to one),
// each with his unpaid titles and the series and class of an enrolment
// record: the title's own, or the student's of the chosen year
// (anoDoRegistro "?": its value once for each of the kLeiturasDoRegistro
// reads of the record, first). A title whose record was
// deleted still reads, with a blank series. The family prints nothing: it
// only has to exist. The record is read beside each title, not joined: the
// search walks the students, so that a student's row and family are read
// once and not again for every title he owes (left to itself the optimizer
// starts from the index of due dates or of payment dates, which hold every
// unit's titles).
constexpr int kLeiturasDoRegistro = 5;

QString juncao(const QString& anoDoRegistro = {})
{
    const QString ano = anoDoRegistro.isEmpty() ? QStringLiteral("d.CARANOLET") : anoDoRegistro;
    auto doRegistro = [&](const char* coluna) {
        return QStringLiteral("(SELECT h.") + QLatin1String(coluna)
               + QStringLiteral(" FROM XOVDHIS h WHERE h.HISNUMUNI = d.CARNUMUNI AND h.HISANOLET = ") + ano
               + QStringLiteral(" AND h.HISNUMMAT = d.CARNUMMAT) AS ") + QLatin1String(coluna);
    };
    // Whether the record is there, its type and the day he left: what the
    // letter may say of his class (db::matriculaNoImpresso).
    const QString tipo = QStringLiteral("(SELECT ") + db::tipoDaMatricula(QStringLiteral("h"), QStringLiteral("a"))
                         + QStringLiteral(" FROM XOVDHIS h WHERE h.HISNUMUNI = d.CARNUMUNI AND h.HISANOLET = ") + ano
                         + QStringLiteral(" AND h.HISNUMMAT = d.CARNUMMAT) AS TIPODOANO");
    return QStringLiteral("SELECT a.ALUNUMMAT, a.ALUNOMALU, ") + doRegistro("HISNUMSER") + QStringLiteral(", ")
           + doRegistro("HISTIPTUR") + QStringLiteral(", ") + doRegistro("HISNUMMAT") + QStringLiteral(", ")
           + doRegistro("HISTRAN") + QStringLiteral(", ") + tipo
           + QStringLiteral(", d.CARNUMMAT, d.CARANOLET, d.CARNUMPAR, d.CARDATVEN, d.CARVALCAR FROM XOVDALU a, XOVDCAR d WHERE ")
           + db::temFamilia(QStringLiteral("a"))
           + QStringLiteral(" AND a.ALUNUMUNI = d.CARNUMUNI AND a.ALUNUMMAT = d.CARNUMMAT AND a.ALUNUMUNI = ? ");
}

const QString kPlano = QStringLiteral("PLAN SORT (JOIN (a INDEX (PK_XOVDALU), d INDEX (IX_XOVDCAR_RGM_ANO))) ");

// The parcel and text conditions of a search, with their values.
void filtrosDeTexto(const BuscaDaCartaGenerica& b, QString& sql, QVariantList& valores)
{
    if (b.parcela > 0 && !b.porData) {
        sql += QStringLiteral("AND d.CARNUMPAR = ? ");
        valores << QStringLiteral("%1").arg(b.parcela, 2, 10, QLatin1Char('0'));
    }
    const QString t = b.texto.trimmed();
    if (b.porRgm) {
        sql += b.todasAsOcorrencias ? QStringLiteral("AND a.ALUNUMMAT LIKE " DB_PADRAO_DE_LIKE " ")
                                    : QStringLiteral("AND a.ALUNUMMAT = ? ");
        valores << (b.todasAsOcorrencias ? QLatin1Char('%') + t + QLatin1Char('%') : t);
    } else {
        const QString nome = t.toUpper();
        sql += QStringLiteral("AND a.ALUNOMALU LIKE " DB_PADRAO_DE_LIKE " ");
        valores << (b.todasAsOcorrencias ? QLatin1Char('%') + nome + QLatin1Char('%') : nome);
    }
}

}  // namespace

std::unique_ptr<relatorio::Relatorio> relatorioDeCartas(const QString& titulo, const Linhas& linhas)
{
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(titulo);
    r->setPapel(QPageSize::A4);
    r->setMargens({10, 10, 10, 10});
    r->setLinhas(linhas);
    return r;
}

db::Lido<Linhas> buscaCartaGenerica(const BuscaDaCartaGenerica& b)
{
    const QString ordem = kPlano + QStringLiteral("ORDER BY a.ALUNUMMAT, d.CARNUMPAR");
    QString sql;
    QVariantList valores;
    if (b.porData) {
        // Each title with the record of its own year.
        sql = juncao() + QStringLiteral("AND (d.CARDATPAG < ? OR d.CARDATPAG IS NULL) AND d.CARDATVEN BETWEEN ? AND ? ");
        valores << b.unidade << QDate(1900, 1, 1) << b.inicio << b.fim;
    } else {
        // Every unpaid title of a student enrolled in the year, with that
        // year's record; the titles of the year itself also when his record
        // of it was deleted.
        sql = juncao(QStringLiteral("?"))
              + QStringLiteral("AND (d.CARDATPAG < ? OR d.CARDATPAG IS NULL) AND (d.CARANOLET = ? OR EXISTS (SELECT 1 "
                               "FROM XOVDHIS h WHERE h.HISNUMUNI = d.CARNUMUNI AND h.HISANOLET = ? "
                               "AND h.HISNUMMAT = d.CARNUMMAT)) ");
        for (int i = 0; i < kLeiturasDoRegistro; ++i)
            valores << b.anoLetivo;
        valores << b.unidade << QDate(1900, 1, 1) << b.anoLetivo << b.anoLetivo;
        filtrosDeTexto(b, sql, valores);
    }
    auto linhas = consulta(sql + ordem, valores);
    if (!linhas || !linhas->isEmpty())
        return linhas;
    // The titles of the year with no payment date at all of the students
    // who were no full scholarship holders that year: the discount of the
    // year (the student's now may be another year's; a record deleted, the
    // student's; none is none).
    QString segunda = juncao()
                      + QStringLiteral("AND d.CARANOLET = ? AND COALESCE((SELECT COALESCE(")
                      + db::descontoDoAno(QStringLiteral("h"), QStringLiteral("a"))
                      + QStringLiteral(", 0) FROM XOVDHIS h WHERE h.HISNUMUNI = d.CARNUMUNI AND h.HISANOLET = d.CARANOLET AND "
                                       "h.HISNUMMAT = d.CARNUMMAT), a.ALUPERDES, 0) < 100 AND d.CARDATPAG IS NULL ");
    QVariantList valores2{b.unidade, b.anoLetivo};
    filtrosDeTexto(b, segunda, valores2);
    return consulta(segunda + ordem, valores2);
}

Linhas alunosDaBusca(const Linhas& titulos)
{
    Linhas alunos;
    QSet<QString> vistos;
    for (const Linha& l : titulos) {
        const QString rgm = texto(l, "ALUNUMMAT");
        if (vistos.contains(rgm))
            continue;
        vistos.insert(rgm);
        alunos << Linha{{QStringLiteral("RGM"), rgm}, {QStringLiteral("ALUNO"), texto(l, "ALUNOMALU")}};
    }
    return alunos;
}

QString linhaDeDataDoComunicado(const QString& municipio, const QDate& hoje)
{
    return municipio + QLatin1Char(',') + QString::number(hoje.day()) + QStringLiteral(" de ")
        + mesMaiusculo(hoje.month()) + QStringLiteral(" de ") + hoje.toString(QStringLiteral("yyyy"))
        + QLatin1Char('.');
}

std::unique_ptr<relatorio::Relatorio> cartaGenerica(const Linhas& alunos, const Linhas& titulos,
                                                    const DadosDaCarta& dados)
{
    using relatorio::Alinhamento;
    using relatorio::Familia;
    using relatorio::Fonte;
    auto r = relatorioDeCartas(QStringLiteral("Aviso de Cobrança"), alunos);
    // The frames are the sheet's: a letter whose parcels do not fit its
    // page goes on over the next, framed the same, below the page header.
    relatorio::Banda& folha = r->banda(relatorio::TipoBanda::CabecalhoPagina, 8);
    folha.moldura(QRectF(0, 0, 190, 277), 0.3);
    folha.moldura(QRectF(2, 2, 186, 273), 1.2);
    folha.moldura(QRectF(4, 4, 182, 269), 0.3);
    r->banda(relatorio::TipoBanda::RodapePagina, 10);
    // Band positions below are the letter's, 8 mm under the sheet's top.
    relatorio::Banda& b = r->banda(relatorio::TipoBanda::Detalhe, 259);
    auto em = [](double x, double y, double largura, double altura) { return QRectF(x, y - 8, largura, altura); };
    b.figura(QStringLiteral("QRLogo"), em(8, 8, 30, 22), dados.logo);
    Fonte negrito;
    negrito.negrito = true;
    negrito.pontos = 12;
    // A long school name is drawn smaller to stay clear of the year and the paper's edge.
    b.texto(QStringLiteral("QRNomeEscola"), em(42, 12, 100, 7), dados.escola, negrito).ajusta = true;
    b.texto(QStringLiteral("QRAnoLetivoTitulo"), em(148, 10, 34, 5), QStringLiteral("Ano Letivo"), {},
            Alinhamento::Centro);
    b.texto(QStringLiteral("QRAnoLetivo"), em(148, 16, 34, 6), dados.anoLetivo, negrito, Alinhamento::Centro);
    b.linha(QPointF(8, 34 - 8), QPointF(182, 34 - 8), 0.5);
    Fonte titulo = negrito;
    titulo.pontos = 16;
    b.texto(QStringLiteral("QRTitulo"), em(0, 40, 190, 8), QStringLiteral("COMUNICADO"), titulo,
            Alinhamento::Centro);
    b.texto(QStringLiteral("QRData"), em(8, 52, 174, 6), linhaDeDataDoComunicado(dados.municipio, dados.hoje), {},
            Alinhamento::Direita);
    Fonte corpo;
    corpo.familia = Familia::Fixa;
    corpo.negrito = true;
    corpo.pontos = 10;
    auto& memo = b.memo(QStringLiteral("QRCorpo"), em(12, 62, 166, 110), {}, corpo);
    memo.quebraLinhas = true;
    Fonte cabecalho;
    cabecalho.negrito = true;
    // The headings come again over the parcels that go on over a next page.
    b.texto(QStringLiteral("QRCabParcela"), em(20, 178, 50, 5), QStringLiteral("Parcela"), cabecalho)
        .repeteNaContinuacao = true;
    b.texto(QStringLiteral("QRCabVencimento"), em(80, 178, 50, 5), QStringLiteral("Vencimento"), cabecalho)
        .repeteNaContinuacao = true;
    b.texto(QStringLiteral("QRCabValor"), em(140, 178, 35, 5), QStringLiteral("Valor em R$"), cabecalho)
        .repeteNaContinuacao = true;
    // Every open title is listed: the three columns grow together.
    b.memo(QStringLiteral("QRParcelas"), em(20, 186, 55, 80)).estica = true;
    b.memo(QStringLiteral("QRVencimentos"), em(80, 186, 55, 80)).estica = true;
    b.memo(QStringLiteral("QRValores"), em(140, 186, 35, 80)).estica = true;

    const relatorio::GruposDeLinhas porRgm(titulos, "ALUNUMMAT");
    b.antesDeImprimir = [porRgm](relatorio::Banda& banda, const Linha& aluno) {
        const QString rgm = texto(aluno, "RGM");
        QStringList parcelas, vencimentos, valores;
        Linha primeira;
        bool achou = false;
        for (const Linha& l : porRgm.linhas(rgm)) {
            if (!achou)
                primeira = l;
            achou = true;
            bool ok = false;
            const int parcela = texto(l, "CARNUMPAR").toInt(&ok);
            const QDate vencimento = data(l, "CARDATVEN");
            if (!ok || !vencimento.isValid()) {
                parcelas << QString();
                vencimentos << QString();
                valores << QString();
                continue;
            }
            // Parcels outside the months (13, reservations, enrolment) show
            // their number; a month is the one the title falls due in.
            parcelas << (parcela >= 1 && parcela <= 12 ? ui::mesDoTitulo(vencimento) : texto(l, "CARNUMPAR"));
            vencimentos << ui::dataBR(vencimento);
            valores << ui::formataMascara(numero(l, "CARVALCAR"), QStringLiteral("###,##0.00"));
        }
        const QString recuo(24, QLatin1Char(' '));
        banda.setLinhas(QStringLiteral("QRCorpo"),
                        {QStringLiteral("Prezados Senhores Pais: "),
                         recuo + QStringLiteral("Em nossos registros não consta(m) o(s) pagamento(s) da(s) "
                                                "parcela(s) relacionada(s) abaixo, do(a) aluno(a)")
                             + QLatin1Char(' ') + texto(primeira, "ALUNOMALU")
                             + db::fraseDaMatricula(db::matriculaNoImpresso(primeira), QStringLiteral(", matriculado(a) na "),
                                                    texto(primeira, "HISNUMSER") + QStringLiteral(", turma ")
                                                        + texto(primeira, "HISTIPTUR")),
                         recuo + QStringLiteral("Como pode ter havido extravio do(s) comprovante(s), solicitamos o "
                                                "favor de nos apresentar a(s) via(s) quitada(s), para procedermos a "
                                                "devida baixa."),
                         recuo + QStringLiteral("Caso não tenham pago essa(s) parcela(s), pedimos que providenciem "
                                                "com urgência, a sua quitação."),
                         recuo + QStringLiteral("Agradecemos antecipadamente."), recuo, recuo, recuo,
                         recuo + QStringLiteral("Atenciosamente,"), recuo + QStringLiteral("A tesouraria")});
        banda.setLinhas(QStringLiteral("QRParcelas"), parcelas);
        banda.setLinhas(QStringLiteral("QRVencimentos"), vencimentos);
        banda.setLinhas(QStringLiteral("QRValores"), valores);
        return true;
    };
    return r;
}

}  // namespace inadimplencia
