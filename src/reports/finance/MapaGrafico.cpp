#include "reports/finance/MapaGrafico.h"
#include "db/Transferencias.h"
#include "db/Unidades.h"

#include "platform/report/Relatorio.h"
#include "reports/finance/Comum.h"

#include <QHash>

namespace financeiro {

using relatorio::Alinhamento;
using relatorio::Familia;
using relatorio::Fonte;
using relatorio::TipoBanda;

namespace {

QString chave(const QSqlRecord& r, int unidade, int ano, int rgm)
{
    return r.value(unidade).toString() + QLatin1Char('|') + r.value(ano).toString() + QLatin1Char('|')
           + r.value(rgm).toString();
}

QString chave(const QSqlRecord& r, const char* unidade, const char* ano, const char* rgm)
{
    return chave(r, r.indexOf(QLatin1String(unidade)), r.indexOf(QLatin1String(ano)), r.indexOf(QLatin1String(rgm)));
}

// What a student's marks read of one of his titles.
struct TituloMarcado {
    int parcela = 0;
    QDate pagamento;
};

// The parcel and payment of titles read together, their columns found once
// rather than by name on every title.
class ColunasDasMarcas {
public:
    explicit ColunasDasMarcas(const QSqlRecord& r)
        : parcela_(r.indexOf(QStringLiteral("CARNUMPAR"))), pagamento_(r.indexOf(QStringLiteral("CARDATPAG")))
    {
    }
    TituloMarcado de(const QSqlRecord& r) const
    {
        return {r.value(parcela_).toString().toInt(), r.value(pagamento_).toDate()};
    }

private:
    int parcela_, pagamento_;
};

QStringList marcas(const QList<TituloMarcado>& titulos, int modelo)
{
    static const QDate limite(1950, 1, 1);
    QStringList marcas(12, modelo == 1 ? QStringLiteral("N") : QStringLiteral("-"));
    for (const TituloMarcado& t : titulos) {
        if (t.parcela < 1 || t.parcela > 12)
            continue;
        if (modelo == 1)
            marcas[t.parcela - 1] = QStringLiteral("S");
        else
            marcas[t.parcela - 1] = !t.pagamento.isValid() || t.pagamento <= limite ? QStringLiteral("X") : QStringLiteral("-");
    }
    return marcas;
}

}  // namespace

db::Resultado alunosDoMapaGrafico(const FiltroDoMapaGrafico& f)
{
    // The responsible by the one family rule: the same code may exist in
    // another unit. Nothing of the class is read (a record has one class
    // row at most: its unit and series are that row's key).
    QString sql = QStringLiteral(
        "SELECT HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, ALUNOMALU, ALUNUMCOD "
        "FROM XOVDHIS LEFT JOIN XOVDALU ON ") + db::matriculaDoAluno() + db::juncaoDaFamilia()
        + QStringLiteral("WHERE HISNUMUNI = ? AND HISANOLET = ? AND ") + db::matriculaComMesesNaUnidade()
        + QLatin1Char(' ');
    QVariantList valores{f.unidade, f.ano};
    const QString daSerie = f.modelo == 1 ? daSerieETurma(f.serie.trimmed(), f.turma.trimmed(), valores)
                                          : daSerieETurma(f.serie, f.turma, valores);
    sql += daSerie + QStringLiteral("ORDER BY HISTIPTUR, HISNUMSER, HISNUMCHA");
    db::Resultado alunos = db::executa(sql, valores);
    if (!alunos.ok || !daSerie.isEmpty())
        return alunos;
    // A child whose record of the year was deleted ("Excluir Histórico")
    // keeps the fees he was billed and paid: he is mapped after the
    // classes, under a blank series and class. The RGMs of the year's fees
    // are taken once each, and each is looked up among the records once
    // (a look per fee would cost twelve); only those with no record are
    // joined to their student. The look is a join the server cannot move
    // into the RGMs' read, as it would a NOT EXISTS.
    const db::Resultado semRegistro = db::executa(
        QStringLiteral("SELECT T.CARNUMUNI AS HISNUMUNI, T.CARANOLET AS HISANOLET, T.CARNUMMAT AS HISNUMMAT, "
                       "XOVDALU.ALUNOMALU, XOVDALU.ALUNUMCOD FROM (SELECT DISTINCT CARNUMUNI, CARANOLET, CARNUMMAT "
                       "FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = 'P') T "
                       "LEFT JOIN XOVDHIS ON XOVDHIS.HISNUMUNI = T.CARNUMUNI AND XOVDHIS.HISANOLET = T.CARANOLET "
                       "AND XOVDHIS.HISNUMMAT = T.CARNUMMAT LEFT JOIN XOVDALU ON XOVDALU.ALUNUMUNI = T.CARNUMUNI "
                       "AND XOVDALU.ALUNUMMAT = T.CARNUMMAT WHERE XOVDHIS.HISNUMMAT IS NULL ORDER BY 3"),
        {f.unidade, f.ano});
    if (!semRegistro.ok)
        return semRegistro;
    alunos.linhas << semRegistro.linhas;
    return alunos;
}

db::Resultado titulosDoMapaGrafico(const FiltroDoMapaGrafico& f)
{
    if (f.modelo == 1)
        return db::executa(QStringLiteral("SELECT CARNUMUNI, CARANOLET, CARNUMMAT, CARNUMPAR, CARDATPAG FROM XOVDCAR "
                                       "WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = 'P' "
                                       "AND CARDATPAG IS NOT NULL AND CAST(CARDATPAG AS DATE) > ? "
                                       "ORDER BY CARNUMUNI, CARANOLET, CARNUMMAT, CARNUMPAR, CARTIPPAG"),
                        {f.unidade, f.ano, QDate(1950, 1, 1)});
    // The map reads the titles' own columns, those its marks take: the
    // year record of the title's unit, year and RGM is joined only to pick
    // a series or class (at most one record a title, so the titles read
    // are the same).
    QVariantList valores{f.unidade, f.ano};
    const QString daSerie = daSerieETurma(f.serie, f.turma, valores);
    const QString sql = QStringLiteral("SELECT CARNUMUNI, CARNUMMAT, CARANOLET, CARNUMPAR, CARDATPAG FROM XOVDCAR")
                        + (daSerie.isEmpty() ? QStringLiteral(" ") : db::matriculaDoTitulo())
                        + QStringLiteral("WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = 'P' ") + daSerie
                        + QStringLiteral("ORDER BY CARNUMUNI, CARANOLET, CARNUMMAT, CARNUMPAR, CARTIPPAG");
    return db::executa(sql, valores);
}

QStringList marcasDoAluno(const QList<QSqlRecord>& titulos, int modelo)
{
    QList<TituloMarcado> lidos;
    if (!titulos.isEmpty()) {
        const ColunasDasMarcas colunas(titulos.first());
        for (const QSqlRecord& t : titulos)
            lidos << colunas.de(t);
    }
    return marcas(lidos, modelo);
}

QString nivelDaSerie(const QString& serie)
{
    static const QStringList infantil{"MT", "N1", "M2", "N3", "PR"};
    static const QStringList medio{"1C", "2C", "3C"};
    if (infantil.contains(serie))
        return QStringLiteral("EDUCAÇÃO INFANTIL");
    if (serie.size() == 2 && serie[1] == QLatin1Char('S') && serie[0] >= QLatin1Char('1') && serie[0] <= QLatin1Char('8'))
        return QStringLiteral("ENSINO FUNDAMENTAL");
    if (medio.contains(serie))
        return QStringLiteral("ENSINO MÉDIO");
    return {};
}

QStringList turmasDescritas()
{
    QStringList turmas;
    if (const auto linhas = db::executa(QStringLiteral("SELECT DISTINCT SESTIPTUR FROM XOVDSES ORDER BY SESTIPTUR"))) {
        for (const QSqlRecord& r : *linhas)
            turmas << r.value(0).toString();
    }
    return turmas;
}

std::unique_ptr<relatorio::Relatorio> relatorioDoMapa(const QList<QSqlRecord>& alunos, const QList<QSqlRecord>& titulos,
                                                      int modelo, const QString& ano, const QImage& logo)
{
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(QStringLiteral("Mapa Financeiro"));
    r->setPapel(QPageSize::Letter, true);
    const Fonte rotulo{Familia::Proporcional, 10, true};
    const Fonte normal{Familia::Proporcional, 10};
    const Fonte detalheFonte{Familia::Proporcional, 8};

    relatorio::Banda& cab = r->banda(TipoBanda::CabecalhoPagina, 26);
    cab.figura(QStringLiteral("logo"), QRectF(0, 0, 30, 18), logo);
    cab.texto({}, QRectF(35, 0, 30, 6), QStringLiteral("ANO LETIVO:"), Fonte{Familia::Proporcional, 12, true});
    cab.texto(QStringLiteral("ano"), QRectF(66, 0, 20, 6), ano, Fonte{Familia::Proporcional, 12});
    cab.texto({}, QRectF(35, 9, 16, 5), QStringLiteral("SÉRIE:"), rotulo);
    cab.texto(QStringLiteral("serie"), QRectF(52, 9, 12, 5), {}, normal);
    cab.texto({}, QRectF(66, 9, 14, 5), QStringLiteral("GRAU:"), rotulo);
    cab.texto(QStringLiteral("grau"), QRectF(81, 9, 50, 5), {}, normal);
    cab.texto({}, QRectF(133, 9, 16, 5), QStringLiteral("TURMA"), rotulo);
    cab.texto(QStringLiteral("turma"), QRectF(150, 9, 10, 5), {}, normal);
    cab.texto({}, QRectF(220, 9, 39, 5), QStringLiteral("Mensalidades"), rotulo, Alinhamento::Direita);
    cab.linha(QPointF(35, 15), QPointF(259, 15));
    cab.antesDeImprimir = [ano](relatorio::Banda& b, const relatorio::Linha& linha) {
        const QString serie = relatorio::valorDoCampo(linha, QStringLiteral("HISNUMSER")).toString();
        b.setTexto(QStringLiteral("serie"), serie);
        b.setTexto(QStringLiteral("grau"), nivelDaSerie(serie));
        b.setTexto(QStringLiteral("turma"), relatorio::valorDoCampo(linha, QStringLiteral("HISTIPTUR")).toString());
        return true;
    };

    relatorio::Banda& colunas = r->banda(TipoBanda::CabecalhoColunas, 7);
    relatorio::Banda& detalhe = r->banda(TipoBanda::Detalhe, 4.5);
    struct Coluna {
        QString titulo, campo;
        double x, largura;
        Alinhamento alinhamento;
    };
    QList<Coluna> cols{{QStringLiteral("Resp."), QStringLiteral("ALUNUMCOD"), 0, 14, Alinhamento::Esquerda},
                       {QStringLiteral("RGM"), QStringLiteral("HISNUMMAT"), 15, 14, Alinhamento::Esquerda},
                       {QStringLiteral("Nº"), QStringLiteral("HISNUMCHA"), 30, 10, Alinhamento::Centro},
                       {QStringLiteral("NOME DO ALUNO"), QStringLiteral("ALUNOMALU"), 42, 85, Alinhamento::Esquerda}};
    for (int i = 1; i <= 12; ++i)
        cols << Coluna{QStringLiteral("P%1").arg(i), QStringLiteral("P%1").arg(i), 128 + (i - 1) * 11, 10,
                       Alinhamento::Centro};
    for (const Coluna& c : cols) {
        colunas.texto({}, QRectF(c.x, 0.5, c.largura, 5), c.titulo, rotulo, c.alinhamento);
        // A name of 50 wide letters is wider than its room: it prints
        // smaller rather than over the first parcel's mark.
        detalhe.campo(c.campo, QRectF(c.x, 0.3, c.largura, 4), c.campo, {}, detalheFonte, c.alinhamento).ajusta =
            c.campo == QLatin1String("ALUNOMALU");
    }
    colunas.linha(QPointF(0, 6.5), QPointF(259, 6.5));

    // Each class of each series on pages of its own: the page header names
    // the series and class of every student under it, also when the search
    // takes every series.
    relatorio::Grupo& grupo = r->grupo(
        [](const relatorio::Linha& l) {
            return relatorio::valorDoCampo(l, QStringLiteral("HISTIPTUR")).toString() + QLatin1Char('|')
                   + relatorio::valorDoCampo(l, QStringLiteral("HISNUMSER")).toString();
        },
        0, 0);
    grupo.novaPagina = true;

    // The titles come from one read: their columns are found once.
    QHash<QString, QList<TituloMarcado>> porAluno;
    if (!titulos.isEmpty()) {
        const QSqlRecord& primeiro = titulos.first();
        const int unidade = primeiro.indexOf(QStringLiteral("CARNUMUNI")), anoLetivo = primeiro.indexOf(QStringLiteral("CARANOLET")),
                  rgm = primeiro.indexOf(QStringLiteral("CARNUMMAT"));
        const ColunasDasMarcas colunas(primeiro);
        for (const QSqlRecord& t : titulos)
            porAluno[chave(t, unidade, anoLetivo, rgm)] << colunas.de(t);
    }
    relatorio::Linhas dados;
    for (const QSqlRecord& a : alunos) {
        relatorio::Linha d;
        for (const char* c : {"ALUNUMCOD", "HISNUMMAT", "HISNUMCHA", "ALUNOMALU", "HISNUMSER", "HISTIPTUR"})
            d.insert(QString::fromLatin1(c), a.value(QString::fromLatin1(c)));
        const QStringList doAluno = marcas(porAluno.value(chave(a, "HISNUMUNI", "HISANOLET", "HISNUMMAT")), modelo);
        for (int i = 0; i < 12; ++i)
            d.insert(QStringLiteral("P%1").arg(i + 1), doAluno[i]);
        dados << d;
    }
    r->setLinhas(dados);
    return r;
}

}  // namespace financeiro
