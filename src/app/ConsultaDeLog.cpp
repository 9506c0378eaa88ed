/*
 * Reads the users and stored logs of a unit and lays out the log report. buscaLogs joins the logs
 * into one text, while montaRelatorio takes separate lines, so the caller splits the text in
 * between. The queries return nullopt on failure, which keeps an error distinct from an empty
 * result.
 */
#include "app/ConsultaDeLog.h"

#include "db/Consulta.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"

#include <QSqlRecord>

namespace consultaDeLog {

std::optional<QStringList> usuariosDaUnidade(const QString& unidade, QString* erro)
{
    const db::Resultado r = db::executa(QStringLiteral("SELECT USUDESUSU FROM XOVDUSU WHERE USUNUMUNI = ?"), {unidade}, erro);
    if (!r)
        return std::nullopt;
    QStringList nomes;
    for (const QSqlRecord& l : r.linhas)
        nomes.append(l.value(0).toString().trimmed());
    return nomes;
}

std::optional<QString> buscaLogs(const QString& unidade, const QString& usuario, const QDate& de, const QDate& ate,
                                 QString* erro)
{
    // An invalid date stands for today, each end on its own: with only the first date given, the
    // period runs from it to today.
    const QDate inicio = de.isValid() ? de : QDate::currentDate();
    const QDate fim = ate.isValid() ? ate : QDate::currentDate();
    const db::Resultado r = db::executa(QStringLiteral("SELECT LOGNUMUNI, LOGUSU, LOGDATA, LOGHIS FROM XOVDLOG WHERE "
                                                       "LOGNUMUNI = ? AND LOGUSU = ? AND LOGDATA BETWEEN ? AND ? "
                                                       "ORDER BY LOGUSU, LOGDATA"),
                                        {unidade, usuario.trimmed(), QDateTime(inicio, QTime(0, 0)),
                                         QDateTime(fim, QTime(23, 59))}, erro);
    if (!r)
        return std::nullopt;
    QString texto;
    for (const QSqlRecord& l : r.linhas) {
        texto += l.value(3).toString();
        // The log gets a line break only if it lacks one, so the dashes start on a line of their
        // own: "abc" becomes "abc", a break, 55 dashes and another break.
        if (!texto.endsWith(QLatin1Char('\n')))
            texto += QLatin1Char('\n');
        texto += QString(55, QLatin1Char('-')) + QLatin1Char('\n');
    }
    return texto;
}

void montaRelatorio(relatorio::Relatorio& r, const QStringList& linhas, const QString& usuario, const QDate& data)
{
    using namespace relatorio;
    r.setTitulo(QStringLiteral("Consulta do LOG"));
    r.setPapel(QPageSize::A4);
    r.setMargens({10, 10, 10, 10});
    Banda& titulo = r.banda(TipoBanda::Titulo, 30);
    titulo.texto(QStringLiteral("titulo"), {0, 0, 190, 8}, QStringLiteral("Consulta do LOG"),
                 Fonte{Familia::Proporcional, 14, true}, Alinhamento::Centro);
    titulo.sistema(QStringLiteral("emissao"), {140, 10, 50, 5}, Sistema::Data, QStringLiteral("Emissão: "),
                   Fonte{Familia::Proporcional, 9}, Alinhamento::Direita);
    titulo.texto(QStringLiteral("ocorrencias"), {0, 14, 60, 6}, QStringLiteral("Ocorrências"),
                 Fonte{Familia::Proporcional, 11, true});
    // Left empty here; the callback below fills it by this name, so the two names must stay equal.
    titulo.texto(QStringLiteral("usuario"), {0, 21, 190, 5}, QString(), Fonte{Familia::Proporcional, 10});
    titulo.linha({0, 28}, {190, 28});
    // User and date are captured by value because the band may be printed after this function has
    // returned and its references are gone.
    titulo.antesDeImprimir = [usuario, data](Banda& b, const Linha&) {
        b.setTexto(QStringLiteral("usuario"), QStringLiteral("Usuário: ") + usuario
                                                  + QStringLiteral(" Data da Ocorrência:") + ui::dataBR(data));
        return true;
    };
    // The band is as high as its field, 4.5, so consecutive lines follow without a gap. The field
    // reads the TEXTO key that the rows below carry.
    r.banda(TipoBanda::Detalhe, 4.5)
        .campo(QStringLiteral("texto"), {0, 0, 190, 4.5}, QStringLiteral("TEXTO"), {},
               Fonte{Familia::Fixa, 8});
    Linhas dados;
    dados.reserve(linhas.size());
    for (const QString& l : linhas)
        dados.append({{QStringLiteral("TEXTO"), l}});
    r.setLinhas(dados);
}

}  // namespace consultaDeLog
