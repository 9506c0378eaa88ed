/*
 * Reads a student together with the school-year and family rows, compares a reading with what is
 * stored now, deletes a school-year row and finds the student's photo. carregaRegistro chains the
 * three loaders, taking the keys of the later ones from the student row found first. In the
 * loaders, nullopt means a failed query and an empty record means no row, so callers must test
 * them separately. excluiHistorico runs its deletion and the refresh of ALUTIPMAT in one unit of
 * work, then logs the outcome either way.
 */
#include "masterdata/CadastroDeAlunos.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "db/UnidadeDeTrabalho.h"
#include "masterdata/Sql.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "db/Rgm.h"

#include <QDir>
#include <QFileInfo>

namespace masterdata {

using sql::umaLinha;

long long numeroDe(const QString& texto)
{
    bool ok = false;
    const long long n = texto.trimmed().toLongLong(&ok);
    // Text too large for a long long also ends as 0, so a caller cannot tell a bad text from a
    // typed "0".
    return ok ? n : 0;
}

QString textoDe(const QSqlRecord& registro, const char* coluna)
{
    return registro.value(QString::fromLatin1(coluna)).toString().trimmed();
}

std::optional<QSqlRecord> CarregaAluno(const QString& unidade, const QString& ano, const QString& rgm, QString* erro)
{
    // The join puts the columns of both tables in one record, but finds nothing when the student
    // has no row for that year.
    auto comAno = umaLinha(QStringLiteral("SELECT * FROM XOVDALU A, XOVDHIS H WHERE ALUNUMUNI = ? AND ALUNUMUNI = HISNUMUNI "
                                          "AND ALUNUMMAT = HISNUMMAT AND HISANOLET = ? AND ALUNUMMAT = ?"),
                           {unidade, ano, rgm}, erro);
    // A failed query and a found row both return here; only a successful but empty join goes on to
    // read the student row alone, so a student without a record of that year is still found.
    if (!comAno || !comAno->isEmpty())
        return comAno;
    return umaLinha(QStringLiteral("SELECT * FROM XOVDALU WHERE ALUNUMUNI = ? AND ALUNUMMAT = ?"), {unidade, rgm}, erro);
}

std::optional<QSqlRecord> CarregaHistorico(const QString& unidade, const QString& ano, const QString& rgm, QString* erro)
{
    return umaLinha(QStringLiteral("SELECT * FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMMAT = ?"),
                    {unidade, ano, rgm}, erro);
}

std::optional<QSqlRecord> CarregaResponsavel(const QString& codigo, QString* erro)
{
    // A code that gives no value here yields an empty record without a query, so a student with no
    // usable family code still loads; nullopt is kept for a failed query.
    const auto cod = db::rgmComCincoDigitos(codigo);
    if (!cod)
        return QSqlRecord();
    return umaLinha(QStringLiteral("SELECT * FROM XOVDRES WHERE RESNUMCOD = ?"), {*cod}, erro);
}

std::optional<RegistroDoAluno> carregaRegistro(const QString& unidade, const QString& ano, const QString& rgm,
                                               QString* erro)
{
    RegistroDoAluno r;
    auto aluno = CarregaAluno(unidade, ano, rgm, erro);
    if (!aluno)
        return std::nullopt;
    r.aluno = *aluno;
    // An unknown student is a valid answer, not a failure: the result goes back with its three
    // records empty and encontrado() false.
    if (!r.encontrado())
        return r;
    // The unit and RGM come from the row just read, not from the arguments, so the school-year
    // lookup uses the keys as they are stored.
    auto his = CarregaHistorico(r.aluno.value(QStringLiteral("ALUNUMUNI")).toString(), ano,
                                r.aluno.value(QStringLiteral("ALUNUMMAT")).toString(), erro);
    if (!his)
        return std::nullopt;
    auto res = CarregaResponsavel(r.aluno.value(QStringLiteral("ALUNUMCOD")).toString(), erro);
    if (!his || !res)
        return std::nullopt;
    r.historico = *his;
    r.responsavel = *res;
    return r;
}

namespace {

// Every column of the row as read now holds the value it was read with.
bool comoLido(const QSqlRecord& agora, const QSqlRecord& lido, const QString& menos)
{
    // Two empty records match. If just one is empty, the row was inserted or deleted since the
    // reading, which counts as a change.
    if (agora.isEmpty() || lido.isEmpty())
        return agora.isEmpty() == lido.isEmpty();
    for (int i = 0; i < agora.count(); ++i) {
        const int j = lido.indexOf(agora.fieldName(i));
        // Only columns present in both records are compared, less the one named in menos. The
        // record read earlier may come from the join and carry XOVDHIS columns too; the loop runs
        // over the fresh row, so these extras do no harm.
        if (j < 0 || agora.fieldName(i) == menos)
            continue;
        const QVariant a = agora.value(i);
        const QVariant b = lido.value(j);
        // Null is tested apart from the value, so a column that went from null to an empty text or
        // 0 counts as changed.
        if (a.isNull() != b.isNull() || (!a.isNull() && a != b))
            return false;
    }
    return true;
}

}  // namespace

std::optional<bool> aindaComoLido(const QString& unidade, const QString& ano, const QString& rgm,
                                  const RegistroDoAluno& lido, QString* erro)
{
    // Reads XOVDALU alone rather than through CarregaAluno, since the school-year row is compared
    // separately below.
    const auto aluno =
        umaLinha(QStringLiteral("SELECT * FROM XOVDALU WHERE ALUNUMUNI = ? AND ALUNUMMAT = ?"), {unidade, rgm}, erro);
    if (!aluno)
        return std::nullopt;
    const auto historico = CarregaHistorico(unidade, ano, rgm, erro);
    if (!historico)
        return std::nullopt;
    // The empty name passed for the school-year row matches no column, so nothing is left out of
    // that comparison.
    return comoLido(*aluno, lido.aluno, QStringLiteral("ALUTIPMAT")) && comoLido(*historico, lido.historico, QString());
}

QString caudaDoLog(const QString& ano, const FichaDoAluno& f)
{
    return QStringLiteral(" Cadast. Alu.") + QStringLiteral(" Ano:") + ano + QStringLiteral(" rgm:") + f.rgm
           + QStringLiteral(" serie:") + f.serie + QStringLiteral(" turma:") + f.turma + QStringLiteral(" chamada:")
           + f.chamada + QStringLiteral(" periodo:") + f.periodo + QStringLiteral(" cod.Resp") + f.codigoFamilia;
}

void registraNoLog(const QString& linha)
{
    GravaLog(linha, arquivoDeLog(), sessao().PainelDeLog);
}

bool acertaTipoDoAluno(const QString& unidade, const QString& rgm, QString* erro)
{
    // The subquery takes the type from the row with the highest HISANOLET: with rows for 2003 and
    // 2004, deleting 2004 makes the type that of 2003. Without the EXISTS test, a student with no
    // rows left would have the type overwritten with null.
    return db::executa(QStringLiteral("UPDATE XOVDALU SET ALUTIPMAT = (SELECT FIRST 1 HISTIPMAT FROM XOVDHIS "
                                      "WHERE HISNUMUNI = ALUNUMUNI AND HISNUMMAT = ALUNUMMAT ORDER BY HISANOLET DESC) "
                                      "WHERE ALUNUMUNI = ? AND ALUNUMMAT = ? AND EXISTS (SELECT 1 FROM XOVDHIS "
                                      "WHERE HISNUMUNI = ALUNUMUNI AND HISNUMMAT = ALUNUMMAT)"),
                       {unidade, rgm}, erro)
        .ok;
}

bool excluiHistorico(const QString& unidade, const QString& ano, const FichaDoAluno& ficha, bool temHistorico)
{
    if (!ui::pergunta(QStringLiteral("Excluir histórico"), QStringLiteral("Você deseja apagar este histórico ?")))
        return false;
    if (!temHistorico) {
        ui::avisa(QStringLiteral("Atenção"),
                  QStringLiteral("Você precisa localizar um aluno antes de tentar excluir um histórico."));
        return false;
    }
    QString erro;
    bool certo = false;
    {
        db::UnidadeDeTrabalho trabalho;
        // The order matters: the type is worked out from the rows that remain, so the deletion
        // must come first, and the commit last makes both take effect together. The && chain stops
        // at the first step that fails, so a failed update is never committed.
        certo = trabalho.iniciada()
                && db::executa(QStringLiteral("DELETE FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMMAT = ?"),
                                {unidade, ano, ficha.rgm}, &erro)
                && acertaTipoDoAluno(unidade, ficha.rgm, &erro) && trabalho.commit();
        // A failure to start or to commit does not fill erro, so its text is taken from the unit
        // of work while that object still exists.
        if (!certo && erro.isEmpty())
            erro = trabalho.erro();
    }
    const QString usuario = sessao().UsuarioLogado;
    // By now the unit of work is out of scope, so it is not held open while the error message
    // waits for the user.
    if (!certo) {
        registraNoLog(usuario + QStringLiteral(" DELEÇÃO DE HISTÓPRICO Ocr:/Erro:") + erro + QStringLiteral(" - ")
                      + momentoDoLog() + caudaDoLog(ano, ficha));
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível excluir o histórico.\n") + db::mensagemDaFalha(erro));
        return false;
    }
    registraNoLog(usuario + QStringLiteral(" DELEÇÃO DE HISTÓPRICO Ocr: GRAVADO - ") + momentoDoLog()
                  + caudaDoLog(ano, ficha));
    return true;
}

QString arquivoDaFoto(const QString& rgm)
{
    const QDir pasta = QDir::current();
    const QString propria = pasta.filePath(QStringLiteral("F") + rgm + QStringLiteral(".BMP"));
    // A blank RGM would look for "F.BMP", so it goes straight to the general picture. RGM 00123
    // looks for "F00123.BMP" first.
    if (!rgm.isEmpty() && QFileInfo::exists(propria))
        return propria;
    const QString geral = pasta.filePath(QStringLiteral("FOTO.BMP"));
    return QFileInfo::exists(geral) ? geral : QString();
}

QImage fotoDoAluno(const QString& rgm)
{
    const QString arquivo = arquivoDaFoto(rgm);
    return arquivo.isEmpty() ? QImage() : QImage(arquivo);
}

std::optional<bool> anoFechado(const QString& unidade, const QString& ano, QString* erro)
{
    const db::Resultado r = db::executa(QStringLiteral("SELECT PARSITFOR FROM XOVDPAR WHERE PARNUMUNI = ? AND PARDATLET = ?"),
                                         {unidade, ano}, erro);
    if (!r)
        return std::nullopt;
    // Trimming lets a padded "S " count as closed; any other text gives false.
    return r.valor().toString().trimmed() == QLatin1String("S");
}

}  // namespace masterdata
