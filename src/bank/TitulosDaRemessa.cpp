/*
 * Carries a remittance run from the selection of titles to the finished file. One query reads the
 * titles, each is then tested against the agreement's series, the records are composed and written
 * one at a time, and the end of the run confirms the unit of work together with the file. Failures
 * travel as text: through an erro parameter, through the file object's erro_, or inside a result
 * whose certo stays false. The file has to be opened before a record goes in, and its line count
 * is read only after the work is confirmed.
 */
#include "bank/TitulosDaRemessa.h"
#include "db/Consulta.h"

#include "billing/ConfirmacaoComArquivo.h"
#include "db/Banco.h"
#include "db/Familias.h"
#include "db/Transferencias.h"
#include "db/UnidadeDeTrabalho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace bank {

// Builds one statement from a fixed join and optional conditions. The ? markers bind by position,
// so each condition that has markers adds its values in the same step: type P, parcel 03, year
// 2024 and RGM 00012 give the list P, 03, 2024, 00012, then the unit, then the values of condicao.
QList<QSqlRecord> leTitulosDaRemessa(const FiltroDeTitulos& f, bool* ok, QString* erro)
{
    // The parameters are joined within the student's own unit, and the
    // responsible by the one family rule (the student window files a family
    // under the first unit whatever unit its children study in), so that a
    // title comes once however many units the school has.
    QString sql = QStringLiteral(
        "SELECT * FROM XOVDCAR a, XOVDHIS b, XOVDALU c, XOVDRES d, XOVDCLA e, XOVDPAR f "
        "WHERE CARNUMUNI = HISNUMUNI AND CARANOLET = HISANOLET AND CARNUMMAT = HISNUMMAT "
        "AND HISNUMUNI = ALUNUMUNI AND HISNUMMAT = ALUNUMMAT AND ")
        + db::familiaDoAluno(QStringLiteral("c"), QStringLiteral("d")) + QStringLiteral(" "
        "AND HISNUMUNI = CLANUMUNI AND HISNUMSER = CLACODSER AND HISANOLET = PARDATLET AND PARNUMUNI = HISNUMUNI "
        "AND HIS_ARQ_REM = 'S' AND CARTIPPAG = ? AND CARNUMPAR = ? AND HISANOLET = ?");
    // Follows the order of the last three markers above (type, parcel, year), not the order of the
    // filter's fields.
    QVariantList valores{f.tipo, f.parcela, f.ano};
    sql += QStringLiteral(" AND ") + db::matriculaNaoTransferida(QStringLiteral("b"), QStringLiteral("c"));
    if (!f.rgm.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND CARNUMMAT = ?");
        valores << f.rgm.trimmed();
    }
    if (!f.unidade.isEmpty()) {
        sql += QStringLiteral(" AND CARNUMUNI = ?");
        valores << f.unidade;
    }
    if (!f.condicao.isEmpty()) {
        // condicao and ordem enter the statement as SQL text, so a value typed by the user must
        // come through valoresDaCondicao instead.
        sql += QStringLiteral(" AND ") + f.condicao;
        valores += f.valoresDaCondicao;
    }
    if (!f.ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + f.ordem;

    const db::Resultado lidos = db::executa(sql, valores);
    // A failed query and a selection without titles both give an empty list; only ok tells them
    // apart.
    if (!lidos) {
        if (erro)
            *erro = lidos.erro.text();
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    return lidos.linhas;
}

QString campo(const QSqlRecord& r, const char* coluna)
{
    // A NULL and a column name the record does not have both read as empty text, so a misspelt
    // name raises no error here.
    return r.value(QLatin1String(coluna)).toString().trimmed();
}

bool ArquivoDeRemessa::abre(const QString& caminho)
{
    caminho_ = caminho;
    // The test on the final separator catches a folder that does not exist yet, which isDir()
    // cannot recognise.
    if (QFileInfo(caminho).isDir() || caminho.endsWith(QLatin1Char('/')) || caminho.endsWith(QLatin1Char('\\'))) {
        erro_ = QStringLiteral("%1 é uma pasta: informe o nome do arquivo de remessa.").arg(QDir::toNativeSeparators(caminho));
        return false;
    }
    // A remittance on disk may not have reached the bank yet, and its
    // titles are stamped as sent: it is never written over.
    if (QFileInfo::exists(caminho)) {
        erro_ = QStringLiteral("O arquivo %1 já existe e não é escrito por cima: ele guarda uma remessa já gerada, cujos "
                               "títulos estão marcados como enviados. Escolha outro nome para esta remessa.")
                    .arg(QDir::toNativeSeparators(caminho));
        return false;
    }
    if (!arquivo_.abre(caminho)) {
        erro_ = arquivo_.erro();
        return false;
    }
    return true;
}

QString nomeLivre(const QString& caminho)
{
    if (!QFileInfo::exists(caminho))
        return caminho;
    const QFileInfo info(caminho);
    // Only the last suffix is split off: with "240305.rem" taken the next name tried is
    // "240305_2.rem", and "a.b.rem" becomes "a.b_2.rem". The name is not reserved, so abre checks
    // it again.
    const QString base = info.completeBaseName();
    const QString extensao = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int i = 2;; ++i) {
        const QString outro = info.dir().filePath(base + QLatin1Char('_') + QString::number(i) + extensao);
        if (!QFileInfo::exists(outro))
            return outro;
    }
}

bool ArquivoDeRemessa::grava(const cnab::Layout& layout, const cnab::Valores& valores)
{
    QString falha;
    const QString registro = cnab::monta(layout, valores, &falha);
    // An empty record is how the composition reports a failure; nothing is written and the line
    // count does not move.
    if (registro.isEmpty()) {
        erro_ = falha;
        return false;
    }
    if (!arquivo_.grava(registro, tamanho_)) {
        erro_ = arquivo_.erro();
        return false;
    }
    ++linhas_;
    return true;
}

bool ArquivoDeRemessa::conclui()
{
    if (arquivo_.conclui())
        return true;
    erro_ = arquivo_.erro();
    return false;
}

QDate dataDaRemessa(const QString& dia, const QString& mes, const QString& ano)
{
    bool okd = false, okm = false, oka = false;
    const int d = dia.trimmed().toInt(&okd), m = mes.trimmed().toInt(&okm), a = ano.trimmed().toInt(&oka);
    if (!okd || !okm || !oka)
        return {};
    // Numbers that form no date, such as 31/02, give an invalid QDate. The year is taken as typed:
    // "24" is the year 24, not 2024.
    return QDate(a, m, d);
}

ResultadoDaRemessa remessaFalhou(const QString& erro)
{
    ResultadoDaRemessa r;
    r.erro = erro;
    return r;
}

// Returns nullopt when the run may go on, or the result to hand back when it must stop. titulos
// and r are both written through and must not be null.
std::optional<ResultadoDaRemessa> separaOsTitulosDaSerie(const db::SerieDoConvenio& serie, const QList<QSqlRecord>& lidos,
                                                         QList<QSqlRecord>* titulos, ResultadoDaRemessa* r)
{
    for (const QSqlRecord& t : lidos) {
        // Each title is tested in a list of its own, so that a refusal belongs to that title alone
        // and an empty answer lets it through.
        const QStringList recusa = db::titulosDeOutroBanco(serie, {t});
        if (recusa.isEmpty())
            *titulos << t;
        else
            r->recusados << recusa;
    }
    // A selection that was empty from the start also passes here, with titulos empty: the caller
    // has to deal with that case.
    if (!titulos->isEmpty() || r->recusados.isEmpty())
        return std::nullopt;
    return remessaFalhou(QStringLiteral("Nenhum título a enviar.\n") + db::mensagemDeTitulosRecusados(r->recusados));
}

// Takes r by value with what the run has gathered so far. Only the confirmed path returns it;
// every other path returns a fresh result holding just the error.
ResultadoDaRemessa concluiRemessa(ArquivoDeRemessa& arquivo, db::UnidadeDeTrabalho& unidade, const QString& caminho,
                                  ResultadoDaRemessa r, db::TipoDeArquivo tipo)
{
    QString erro;
    switch (billing::confirmaComArquivo(unidade, &arquivo.arquivo(), caminho, &erro, tipo)) {
    case billing::Confirmacao::Confirmada:
        break;
    case billing::Confirmacao::ArquivoSemNome:
    // These outcomes return the error as it came; only the undone one adds that the file was
    // discarded.
    case billing::Confirmacao::Incerta:
        return remessaFalhou(erro);
    case billing::Confirmacao::Desfeita:
        return remessaFalhou(erro + QStringLiteral("\nO arquivo de remessa foi descartado."));
    }
    r.registros = arquivo.linhas();
    r.caminho = caminho;
    r.certo = true;
    return r;
}

}  // namespace bank
