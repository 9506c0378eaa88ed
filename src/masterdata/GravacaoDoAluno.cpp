/*
 * Turns the boxes of a student's form into rows of XOVDRES, XOVDALU and XOVDHIS. gravaCadastro
 * drives it: checks, conversion and the question about left titles come first, so that a refused
 * form takes no number and opens no unit of work. Inside the unit of work it numbers a new
 * student, then writes the family, the student and the year's history, in that order, and stops at
 * the first step that fails. The steps report by a bool and a text in erro, and the user is told
 * once the unit has ended. A commit whose answer is lost leaves a receipt in GravacaoIncerta,
 * which the caller must pass back on the next try.
 */
#include "masterdata/CadastroDeAlunos.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Contador.h"
#include "db/Dinheiro.h"
#include "db/Recibo.h"
#include "db/UnidadeDeTrabalho.h"
#include "db/ValoresDoAno.h"
#include "masterdata/Sql.h"
#include "masterdata/TitulosDaTransferencia.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/TextoDigitado.h"
#include "db/Rgm.h"

#include <QVariant>

// The save of the student windows: checks, numbering and the three rows in one unit of work.
namespace masterdata {

using db::executa;

namespace {

// Title of the database error boxes whichever step failed, the student's and the history's
// included.
const QString kResponsaveis = QStringLiteral("Responsáveis");

// A null that still carries its column's type, unlike a plain empty QVariant, which has none.
QVariant nuloDe(QMetaType::Type tipo) { return QVariant(QMetaType(tipo)); }

// An untouched masked date box still holds its slashes and underscores, so "__/__/____" and "  /
// /    " count as blank, while "1_/__/____" does not and goes on to be refused as a date.
bool vazioDeData(const QString& texto)
{
    QString t = texto;
    t.remove(QLatin1Char('/')).remove(QLatin1Char('_'));
    return t.trimmed().isEmpty();
}

// Turns box texts into column values; the first box that does not convert is
// remembered by its label and refuses the save.
class Conversor {
public:
    // Blank is a valid answer and gives a null date. A date that does not read also gives null, so
    // the two can only be told apart by certo().
    QVariant data(const QString& texto, const QString& rotulo)
    {
        if (vazioDeData(texto))
            return nuloDe(QMetaType::QDate);
        bool ok = false;
        const QDate d = ui::leDataBR(texto, &ok);
        if (!ok)
            falha(rotulo);
        return ok ? QVariant(d) : nuloDe(QMetaType::QDate);
    }
    // Blank gives the default (a null value when none is given).
    QVariant numero(const QString& texto, const QString& rotulo, const QVariant& seVazio = nuloDe(QMetaType::Double))
    {
        // The default is returned as given, without conversion, so the caller decides whether a
        // blank box is stored as null or as zero.
        if (texto.trimmed().isEmpty())
            return seVazio;
        bool ok = false;
        const double v = ui::leNumeroBR(texto, &ok);
        if (!ok)
            falha(rotulo);
        // After a failure the number returned means nothing; it must not be used before certo()
        // has been asked.
        return v;
    }
    // An amount: the cent the box shows ("12,345" is 12,35), as a title of
    // it bills.
    QVariant dinheiro(const QString& texto, const QString& rotulo)
    {
        // A blank amount is stored as 0, not as null. certo() speaks of the boxes converted so
        // far, not just this one, so after an earlier failure the amount comes back unrounded;
        // converte then discards it with the rest.
        const QVariant v = numero(texto, rotulo, 0.0);
        return certo() ? QVariant(db::Dinheiro::deReais(v.toDouble()).comoImpresso().reais()) : v;
    }
    // A discount percentage: a number from 0 to 100 of at most the decimals
    // the program keeps.
    QVariant percentual(const QString& texto, const QString& rotulo)
    {
        // The text has to read as a number first; only then does the discount rule run, and its
        // own wording replaces the general message. A failure in an earlier box skips the rule, as
        // that box is the one to be reported.
        const QVariant v = numero(texto, rotulo);
        if (certo())
            if (const QString recusa = ui::descontoRecusado(rotulo, texto); !recusa.isEmpty())
                falha(rotulo, recusa);
        return v;
    }
    // Reads a whole number between minimo and maximo, both included. A blank box gives a null of
    // the type asked for, so the bound type is the same with or without a value.
    QVariant inteiro(const QString& texto, const QString& rotulo, int minimo, int maximo,
                     QMetaType::Type tipo = QMetaType::Int)
    {
        if (texto.trimmed().isEmpty())
            return nuloDe(tipo);
        bool ok = false;
        // Read in 64 bits and compared before it is narrowed: 3000000000 is refused by the range
        // instead of wrapping round in the cast to int. "1,5" is refused too, as it is not a whole
        // number.
        const qlonglong v = texto.trimmed().toLongLong(&ok);
        if (!ok || v < minimo || v > maximo) {
            falha(rotulo);
            return nuloDe(tipo);
        }
        return tipo == QMetaType::LongLong ? QVariant(v) : QVariant(static_cast<int>(v));
    }
    // The label doubles as the failure flag, so a label passed to the conversions must not be
    // empty.
    bool certo() const { return invalido_.isEmpty(); }
    QString invalido() const { return invalido_; }
    // What the user is told about the first box that does not convert.
    QString mensagem() const
    {
        return !mensagem_.isEmpty() ? mensagem_
                                    : QStringLiteral("O conteúdo do campo \"") + invalido_
                                          + QStringLiteral("\" não é válido; corrija-o antes de gravar.");
    }

private:
    void falha(const QString& rotulo, const QString& mensagem = {})
    {
        // The first failure wins: with a bad "Nascimento" followed by a bad "Qtd Parcelas", the
        // user is told of "Nascimento" and meets the other on the next try.
        if (!invalido_.isEmpty())
            return;
        invalido_ = rotulo;
        mensagem_ = mensagem;
    }
    QString invalido_, mensagem_;
};

QString simNao(bool marcado) { return marcado ? QStringLiteral("S") : QStringLiteral("N"); }
QString t(const QString& s) { return s.trimmed(); }

// The values of the save, converted before anything is written.
struct Valores {
    // The fields that only one edition uses stay unset in the other: valdes and datmat belong to
    // Tovane, numcn and hisvalorm to the rest. The writers test the same edition before they read
    // them.
    QVariant perdes, valdes, datven, datnas, datrg, datdesapos, qtpar, qtresv, qtmat, numcn, datmat;
    QVariant hisdatmat, histran, hisvalor, hisvalorm;
};

// Converts the boxes without stopping at a bad one, then refuses the whole form with a single
// message. The order of the calls decides which of several bad boxes is named.
std::optional<Valores> converte(const FichaDoAluno& f, Edicao edicao)
{
    const bool tovane = edicao == Edicao::Tovane;
    Conversor c;
    Valores v;
    v.perdes = c.percentual(f.percDesconto, QStringLiteral("% Desconto"));
    if (tovane)
        v.valdes = c.numero(f.valorDesconto, QStringLiteral("Valor desc."));
    // 0 is accepted as well as 1 to 31. A blank box gives null here, but gravaAluno then leaves
    // the column out instead of writing that null.
    v.datven = c.inteiro(f.diaVencimento, QStringLiteral("Dia do Vencimento"), 0, 31);
    v.datrg = c.data(f.dataRg, QStringLiteral("Exp. RG."));
    v.datnas = c.data(f.nascimento, QStringLiteral("Nascimento"));
    v.datdesapos = c.data(f.descontoApos, QStringLiteral("Desconto Após"));
    // 32767 is the largest signed 16-bit value, so 32768 parcels are refused here, with the label
    // of the box, before the database sees them.
    v.qtpar = c.inteiro(f.qtdParcelas, QStringLiteral("Qtd Parcelas"), 0, 32767);
    v.qtresv = c.inteiro(f.qtdReserva, QStringLiteral("Qtd Par. Reserva"), 0, 32767);
    v.qtmat = c.inteiro(f.qtdMaterial, QStringLiteral("Qtd Par. Material"), 0, 32767);
    // The certificate number is limited to the largest int although it is bound as a 64-bit value.
    if (tovane)
        v.datmat = c.data(f.dataEntrada, QStringLiteral("Data da Entrada"));
    else
        v.numcn = c.inteiro(f.certidaoNumero, QStringLiteral("Nº:"), 0, std::numeric_limits<int>::max(),
                            QMetaType::LongLong);
    v.histran = c.data(f.dataTransferencia, tovane ? QStringLiteral("Data Transferência") : QStringLiteral("Data Transf.:"));
    v.hisdatmat = c.data(f.dataMatricula, QStringLiteral("Data da Matrícula"));
    v.hisvalor = c.dinheiro(f.valorMensal, QStringLiteral("Valor Mens.:"));
    if (!tovane)
        v.hisvalorm = c.dinheiro(f.valorMatricula, QStringLiteral("Valor Matric."));
    if (!c.certo()) {
        ui::avisa(QStringLiteral("Atenção"), c.mensagem());
        return std::nullopt;
    }
    return v;
}

// The next number of a counter column of the unit-01 row, skipping numbers
// already in use. Each number is taken in a transaction of its own (the row
// is never held for the whole save, so two clerks saving at once both go
// on), and the first save ever creates the row, which the workstation that
// loses that race finds when it tries again. A save that stores nothing
// gives its numbers back while they are the last ones taken.
// Said when a counter has issued its last five-digit number: nothing the
// database did wrong, and nothing the clerk typed.
QString numeracaoEsgotada(const char* coluna)
{
    // Any column other than GERULTMAT gets the text about family codes, so a third counter would
    // need a text of its own.
    const bool rgm = qstrcmp(coluna, "GERULTMAT") == 0;
    return (rgm ? QStringLiteral("A numeração de matrícula (RGM) chegou ao último número, 99999: "
                                 "nenhum aluno novo pode ser numerado, e nada foi gravado.\n")
                : QStringLiteral("A numeração dos códigos de responsável chegou ao último número, 99999: "
                                 "nenhuma família nova pode ser numerada, e nada foi gravado.\n"))
           + QStringLiteral("Os números abaixo que estão livres podem ser usados de novo: peça ao responsável pelo "
                            "sistema que volte o contador (os números em uso são pulados) e reserve antes, em "
                            "\"Utilitários > 110 - Validação do aluno\", os que não devem ser dados a ninguém.");
}

// Takes numbers from the counter until one is not in use. With the counter at 41 it takes 42 and
// asks usoSql about "00042"; a count of 0 returns it, otherwise 43 is tried. usoSql must have one
// placeholder and return a count. nullopt means either a database failure or, with esgotada set,
// that no five-digit number is left.
std::optional<QString> proximoNumero(const char* coluna, const QString& usoSql, QString* erro, bool* esgotada)
{
    // The column name goes into the SQL as text, since a column cannot be a bound parameter; it
    // must come from a constant in the code, as both callers do.
    const QString col = QString::fromLatin1(coluna);
    // Adding and reading back happen in one statement, so two workstations cannot read the same
    // value. A null counter counts as 0. When the update finds no row for unit 01, the block
    // inserts one with zeros and adds 1, so the first number issued is 1; SUSPEND is what hands N
    // back as a result row.
    const QString toma =
        QStringLiteral("EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN "
                       "UPDATE XOVDGER SET %1 = COALESCE(%1, 0) + 1 WHERE GERNUMUNI = '01' RETURNING %1 INTO :N; "
                       "IF (ROW_COUNT = 0) THEN BEGIN "
                       "INSERT INTO XOVDGER (GERNUMUNI, GERULTMAT, GERULTCOD, GERTOTMAT) VALUES ('01', 0, 0, 0); "
                       "UPDATE XOVDGER SET %1 = %1 + 1 WHERE GERNUMUNI = '01' RETURNING %1 INTO :N; END SUSPEND; END")
            .arg(col);
    // Gives a number back only while the counter still stands at it: if 42 was taken here and
    // another workstation then took 43, the condition fails and 42 stays a gap, rather than 43
    // being issued twice.
    const QString devolve = QStringLiteral("UPDATE XOVDGER SET %1 = %1 - 1 WHERE GERNUMUNI = '01' AND %1 = ?").arg(col);
    // The limit is enough for the longest run: from 0, the tries take 1 to 99999 and the last one
    // takes 100000, which shows that the numbers are used up.
    for (int tentativa = 0; tentativa < 100000; ++tentativa) {
        const db::Resultado contador = db::tomaDoContador(toma, {}, devolve);
        if (!contador) {
            if (erro)
                *erro = contador.mensagem();
            return std::nullopt;
        }
        const int n = contador.valor().toInt();
        if (n > 99999)
            break;
        // Padded with zeros to five digits, 42 becoming "00042", which is the form usoSql compares
        // with the stored text.
        const QString numero = QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
        const db::Resultado uso = executa(usoSql, {numero}, erro);
        if (!uso)
            return std::nullopt;
        if (uso.valor().toInt() == 0)
            return numero;
    }
    // Being used up is reported apart from a failed query, because gravaCadastro shows this text
    // as a plain warning and not as a database error.
    if (erro)
        *erro = numeracaoEsgotada(coluna);
    if (esgotada)
        *esgotada = true;
    return std::nullopt;
}

// Makes sure the family has a row and, where allowed, brings it up to date. True means that
// nothing failed, not that something was written: a code shared by several rows, or a family whose
// data the window did not show, is left untouched and the save goes on.
bool gravaResponsavel(const FichaDoAluno& f, Edicao edicao, const QString& modo, const QString& codigo, QString* erro)
{
    const db::Resultado conta = executa(QStringLiteral("SELECT COUNT(*) FROM XOVDRES WHERE RESNUMCOD = ?"), {codigo}, erro);
    if (!conta)
        return false;
    int linhas = conta.valor().toInt();
    bool criada = false;
    if (linhas == 0) {
        if (!executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESNUMTEL, RESNUMCEP, "
                                 "RESDESCID, RESDESBAI, RESDESEND, RESVILA) VALUES ('01', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {codigo, t(f.nomePai), t(f.nomeMae), t(f.telefone), t(f.cep), t(f.cidade), t(f.bairro), t(f.endereco),
                   t(f.vila)},
                  erro))
            return false;
        linhas = 1;
        // A row made just now has no earlier data to protect, so it passes the familiaMostrada
        // test below even though the window never showed that family.
        criada = true;
    }
    if (linhas != 1)
        return true;  // a code shared by several rows is left as it is
    // The boxes hold another family's data (or none that was read): the row
    // stored under this code keeps its own.
    if (!criada && f.familiaMostrada != codigo)
        return true;
    // This also runs over a row that was just inserted: the insert leaves RESDESUFE out, and it is
    // this update that fills it.
    QString sql = QStringLiteral("UPDATE XOVDRES SET RESNOMPAI = ?, RESNOMMAE = ?, ");
    QVariantList valores{t(f.nomePai), t(f.nomeMae)};
    sql += QStringLiteral("RESNUMTEL = ?, RESNUMCEP = ?, RESDESCID = ?, RESDESUFE = ?, RESDESBAI = ?, RESDESEND = ?, "
                          "RESVILA = ? WHERE RESNUMCOD = ?");
    valores << t(f.telefone) << t(f.cep) << t(f.cidade) << t(f.estadoFamilia) << t(f.bairro) << t(f.endereco)
            << t(f.vila) << codigo;
    if (!executa(sql, valores, erro))
        return false;
    // The copying of the address that follows is for new students of the Generica edition; an edit
    // or the Tovane window ends here.
    if (edicao != Edicao::Generica || modo != QLatin1String(kModoInclusao))
        return true;
    // A new student's family address becomes each parent's address only where
    // that parent has none yet: a sibling enrolled into an existing family
    // leaves the parents' own addresses as they are.
    const QStringList enderecos[] = {
        {QStringLiteral("RESENDCOM"), QStringLiteral("RESBAICOM"), QStringLiteral("RESCIDCOM"), QStringLiteral("RESCEPCOM"),
         QStringLiteral("RESUFECOM")},
        {QStringLiteral("RESENDMAE"), QStringLiteral("RESBAICOR"), QStringLiteral("RESCIDCOR"), QStringLiteral("RESCEPCOR"),
         QStringLiteral("RESUFECOR")}};
    // The values are bound by position, so both lists must keep the order street, district, city,
    // postal code, state. The five columns are joined and trimmed in the WHERE, so one filled
    // column is enough to keep that parent's whole address; matching no row is not a failure.
    for (const QStringList& colunas : enderecos) {
        const QString copia = QStringLiteral("UPDATE XOVDRES SET ") + colunas.join(QStringLiteral(" = ?, "))
                              + QStringLiteral(" = ? WHERE RESNUMCOD = ? AND TRIM(COALESCE(")
                              + colunas.join(QStringLiteral(", '') || COALESCE(")) + QStringLiteral(", '')) = ''");
        if (!executa(copia, {t(f.endereco), t(f.bairro), t(f.cidade), t(f.cep), t(f.estadoFamilia), codigo}, erro))
            return false;
    }
    return true;
}

// Writes the student's row by unit and RGM. v must come from converte with the same edicao, and
// rgm and codigo must already be in the five-digit form in which they are stored.
bool gravaAluno(const FichaDoAluno& f, Edicao edicao, const QString& modo, const ContextoDaSessao& ctx, const Valores& v,
                const QString& rgm, const QString& codigo, QString* erro)
{
    const bool tovane = edicao == Edicao::Tovane;
    QStringList colunas{QStringLiteral("ALUPERDES")};
    QVariantList valores{v.perdes};
    // Column and value are added together because the placeholders are matched by position; adding
    // to just one of the lists would shift the values that follow.
    auto poe = [&](const char* coluna, const QVariant& valor) {
        colunas << QString::fromLatin1(coluna);
        valores << valor;
    };
    if (tovane)
        poe("ALUVALDES", v.valdes);
    // A blank due day leaves the column out, so an edit keeps the day already stored. Other blank
    // boxes do overwrite what was there.
    if (!f.diaVencimento.trimmed().isEmpty())
        poe("ALUDATVEN", v.datven);
    poe("ALUNOMALU", t(f.nome));
    if (!tovane) {
        poe("ALUNUMCN", v.numcn);
        poe("ALULIVCN", t(f.certidaoLivro));
        poe("ALUFOLCN", t(f.certidaoFolha));
        poe("ALUNOMCA", t(f.certidaoCartorio));
    }
    poe("ALUTIPSEX", t(f.sexo).toUpper());
    poe("ALUTIPNAC", t(f.nacionalidade));
    poe("ALUTIPNAT", t(f.naturalidade));
    poe("ALUTIPEST", t(f.estado));
    poe("ALUDATRG", v.datrg);
    poe("ALUDATNAS", v.datnas);
    poe("ALUNUMRG", t(f.rg));
    poe("ALUMAERES", t(f.respFinanceiro));
    poe("ALUNUMCOD", codigo);
    poe("ALUDATDESAPOS", v.datdesapos);
    // A third party's code, when given, becomes the responsible code as well: 12 puts "00012" in
    // both columns. Without one, ALUNUMTER is cleared and ALUNUMRES falls back to the family's own
    // code, so an edit that empties the box undoes the earlier choice.
    const long long terceiro = numeroDe(f.codigoTerceiro);
    if (terceiro >= 1) {
        const QString cod = *db::rgmComCincoDigitos(QString::number(terceiro));
        poe("ALUNUMTER", cod);
        poe("ALUNUMRES", cod);
    } else {
        poe("ALUNUMTER", nuloDe(QMetaType::QString));
        poe("ALUNUMRES", codigo);
    }
    poe("ALURESPEDA", t(f.respPedagogico));
    poe("ALUQTPAR", v.qtpar);
    poe("ALUQTRESV", v.qtresv);
    poe("ALUQTMAT", v.qtmat);
    poe("ALUOBS", f.observacoes);
    if (tovane) {
        poe("ALUTIPCOR", t(f.cor));
        poe("ALUDATMAT", v.datmat);
        poe("ALUNUM9S", simNao(f.noveSeries));
    }
    // An edit tries the update first. When it touches no row there is no such student in this
    // unit, and control falls through to the insert with the same values.
    if (modo == QLatin1String(kModoEdicao)) {
        const QString sql = QStringLiteral("UPDATE XOVDALU SET ") + colunas.join(QStringLiteral(" = ?, "))
                            + QStringLiteral(" = ? WHERE ALUNUMUNI = ? AND ALUNUMMAT = ?");
        const db::Resultado r = executa(sql, valores + QVariantList{ctx.unidadeAtual, rgm}, erro);
        if (!r)
            return false;
        if (r.afetadas > 0)
            return true;
    }
    // The key columns join the lists only now, because the update above needs them in its WHERE
    // and not among the columns it sets.
    colunas << QStringLiteral("ALUNUMUNI") << QStringLiteral("ALUNUMMAT");
    valores << ctx.unidadeAtual << rgm;
    const QString sql = QStringLiteral("INSERT INTO XOVDALU (") + colunas.join(QStringLiteral(", "))
                        + QStringLiteral(") VALUES (") + QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                        + QStringLiteral(")");
    return executa(sql, valores, erro).ok;
}

// Writes the enrolment of one school year, found by unit, year and RGM. As in gravaAluno, an edit
// that finds no row inserts one, so editing a student in a year in which he has no history creates
// it.
bool gravaHistorico(const FichaDoAluno& f, Edicao edicao, const QString& modo, const ContextoDaSessao& ctx,
                    const Valores& v, const QString& rgm, QString* erro)
{
    const bool tovane = edicao == Edicao::Tovane;
    QStringList colunas{QStringLiteral("HISNUMSER"), QStringLiteral("HISTIPTUR"), QStringLiteral("HISNUMCHA"),
                        QStringLiteral("HISTIPPER"), QStringLiteral("HIS_CARNE"), QStringLiteral("HIS_ARQ_REM"),
                        QStringLiteral("HISCOBMAT"), QStringLiteral("HISTRAN"), QStringLiteral("HISDATMAT"),
                        QStringLiteral("HISTIPMAT"), QStringLiteral("HISVALOR"), QStringLiteral("HISRGMANT")};
    // In the Tovane edition the material charge goes back exactly as it was read when there was a
    // value, since the check box can only say S or N. A previous RGM is stored with five digits,
    // as typed if it cannot be brought to that form, and as null when blank.
    QVariantList valores{t(f.serie), t(f.turma), t(f.chamada), t(f.periodo), simNao(f.gerarCarne),
                         simNao(f.arquivoRemessa),
                         tovane && f.cobrarMaterialLido.isValid() ? f.cobrarMaterialLido : QVariant(simNao(f.cobrarMaterial)),
                         v.histran, v.hisdatmat,
                         t(f.tipoMatricula), v.hisvalor,
                         t(f.rgmAnterior).isEmpty() ? nuloDe(QMetaType::QString)
                                                    : QVariant(db::rgmComCincoDigitos(f.rgmAnterior).value_or(t(f.rgmAnterior)))};
    if (!tovane) {
        colunas << QStringLiteral("HISPERI") << QStringLiteral("HISVALORM");
        valores << simNao(f.integral) << v.hisvalorm;
    }
    if (modo == QLatin1String(kModoEdicao)) {
        // HISMEDNOT is not a box of the form: a stored value is kept, and a null becomes 99, the
        // same value that the insert below gives a new row.
        const QString sql = QStringLiteral("UPDATE XOVDHIS SET ") + colunas.join(QStringLiteral(" = ?, "))
                            + QStringLiteral(" = ?, HISMEDNOT = COALESCE(HISMEDNOT, 99) "
                                             "WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMMAT = ?");
        const db::Resultado r = executa(sql, valores + QVariantList{ctx.unidadeAtual, ctx.ano, rgm}, erro);
        if (!r)
            return false;
        if (r.afetadas > 0)
            return true;
    }
    colunas << QStringLiteral("HISMEDNOT") << QStringLiteral("HISNUMUNI") << QStringLiteral("HISANOLET")
            << QStringLiteral("HISNUMMAT");
    valores << 99.0 << ctx.unidadeAtual << ctx.ano << rgm;
    const QString sql = QStringLiteral("INSERT INTO XOVDHIS (") + colunas.join(QStringLiteral(", "))
                        + QStringLiteral(") VALUES (") + QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                        + QStringLiteral(")");
    return executa(sql, valores, erro).ok;
}

}  // namespace

// Lists what the form lacks as ready pieces of the message. They carry their own spaces and commas
// and are joined with nothing between them, so a new item must bring its own.
QStringList faltasObrigatorias(const FichaDoAluno& f)
{
    const QString tipo = t(f.tipoMatricula);
    // No flag is asked for here, so an unreadable number is not reported in this list; converte
    // refuses it afterwards, with the label of the box.
    const double p = ui::leNumeroBR(f.percDesconto);
    const double v = ui::leNumeroBR(f.valorDesconto);
    const QString serie = t(f.serie);
    QStringList lista;
    auto falta = [&lista](const char* item) {
        const QString texto = QString::fromUtf8(item);
        if (!lista.contains(texto))
            lista << texto;
    };
    if (tipo.isEmpty())
        falta(" Tipo de matricula,");
    // Type D needs a percentage or an amount, type N allows neither, and no type allows both. Type
    // N with 10 percent is reported, and so is type D with 10 percent and an amount of 50.
    if (p == 0 && v == 0 && tipo == QLatin1String("D"))
        falta(" Desconto com percentual, ");
    if ((p > 0 || v > 0) && tipo == QLatin1String("N"))
        falta(" Matricula normal sem percentual, ");
    if (p > 0 && v > 0)
        falta(" (Percentual ) ou (valor) de desconto Exclusivos, ");
    if (t(f.respPedagogico).isEmpty())
        falta(" Resp. pedagogico,");
    if (t(f.respFinanceiro).isEmpty())
        falta(" REsp. Financeiro,");
    if (serie.isEmpty())
        falta(" Serie,");
    if (!serie.isEmpty()) {
        // A one-character series has no second character, so a null QChar stands in and at(1) is
        // not read past the end. "1S" passes by its second character and "N1" by its first; "12"
        // is reported, and so is "1s", as the comparison is case-sensitive.
        const QChar segundo = serie.size() > 1 ? serie.at(1) : QChar();
        const QChar primeiro = serie.at(0);
        if (!(segundo == QLatin1Char('S') || segundo == QLatin1Char('C') || primeiro == QLatin1Char('N')
              || primeiro == QLatin1Char('J') || primeiro == QLatin1Char('P')))
            falta(" Serie com cadastro efetuado,");
    }
    if (t(f.nome).isEmpty())
        falta(" Nome");
    return lista;
}

// True means that something is missing and the user has been told, so the caller must stop on
// true.
bool ConfereObrigatorios(const FichaDoAluno& ficha)
{
    const QStringList faltas = faltasObrigatorias(ficha);
    if (faltas.isEmpty())
        return false;
    const QString lista = faltas.join(QString());
    const QString texto = faltas.size() == 1 ? QStringLiteral("O campo  ") + lista + QStringLiteral(" é obrigatorio")
                                             : QStringLiteral("Os campos  ") + lista + QStringLiteral(" são obrigatorios");
    ui::avisa(QStringLiteral("Atenção"), texto);
    return true;
}

// Saves the form and returns the numbers the student was stored with. gravado is set in two places
// only: at the end, and when the receipt shows that the previous try had been stored. Other
// returns leave the window's data to be corrected or tried again.
ResultadoDaGravacao gravaCadastro(const FichaDoAluno& ficha, Edicao edicao, const QString& modo, const ContextoDaSessao& ctx,
                                  GravacaoIncerta* incerta)
{
    ResultadoDaGravacao resultado;
    const bool novo = modo == QLatin1String(kModoInclusao);
    // Only a new student needs the receipt: saving him twice would take a second RGM and store him
    // again, while an edit finds the same row by its key.
    if (novo && incerta && !incerta->recibo.isEmpty()) {
        // The last try's commit lost its answer: what it stored is asked
        // before the student is stored again.
        switch (db::desfechoDoRecibo(incerta->recibo)) {
        // The numbers of the earlier try are returned as if this call had stored them, so the
        // window takes over the RGM he really has. Whatever was changed in the boxes since then is
        // not written.
        case db::Desfecho::Gravada:
            ui::informa(QStringLiteral("Atenção"),
                        QStringLiteral("O aluno já tinha sido gravado na tentativa anterior, com o RGM %1; "
                                       "ele não foi gravado de novo.")
                            .arg(incerta->rgm));
            resultado.gravado = true;
            resultado.rgm = incerta->rgm;
            resultado.codigoFamilia = incerta->codigoFamilia;
            *incerta = {};
            return resultado;
        // Nothing of the earlier try remains, so the save goes on from the start and takes new
        // numbers.
        case db::Desfecho::Desfeita:
            *incerta = {};
            break;
        // incerta is kept as it is, so the next try asks the same question again before storing
        // anything.
        case db::Desfecho::Incerta:
            ui::erro(kResponsaveis, QStringLiteral("Ainda não foi possível falar com o banco de dados para saber se o aluno "
                                                   "da tentativa anterior (RGM %1) foi gravado; nada foi gravado agora.")
                                        .arg(incerta->rgm));
            return resultado;
        }
    }
    // An edit needs a positive RGM to find its row; without one it ends with no message.
    if (!novo && numeroDe(ficha.rgm) <= 0)
        return resultado;
    // Checked here for both editions, since the fuller list of ConfereObrigatorios is only asked
    // of Tovane.
    if (t(ficha.tipoMatricula).isEmpty()) {
        ui::erro(QStringLiteral("TIPO DE MATRÍCULA"), QStringLiteral("Falta Selecionar tipo de matrícula"));
        ui::erro(QStringLiteral("TIPO DE MATRÍCULA"),
                 QStringLiteral("Falta Selecionar o TIPO DE MATRÍCULA, gravação abortada."));
        return resultado;
    }
    if (edicao == Edicao::Tovane && ConfereObrigatorios(ficha))
        return resultado;
    // converte has already told the user which box is wrong, so there is nothing more to say on
    // failure.
    const auto valores = converte(ficha, edicao);
    if (!valores)
        return resultado;

    // A save that records the day he left names the titles of the months
    // from then on still in this unit; the open ones go, on the clerk's
    // word, in the unit of work of the save.
    // The unit that receives him under a new RGM names the one he had: the
    // titles of that RGM in the unit he left, from the month he left (or,
    // while that unit has not recorded it, the month he came) on, the same.
    TitulosDeixados deixados;
    QString unidadeDeixada;
    QDate saida;
    QString rgmAnterior;
    if (!t(ficha.rgmAnterior).isEmpty()) {
        // The previous RGM must be a number that can be written with five digits and must differ
        // from the student's own. The comparison is by number, so "123" and "00123" are the same
        // RGM.
        const auto anterior = numeroDe(ficha.rgmAnterior) > 0 ? db::rgmComCincoDigitos(ficha.rgmAnterior) : std::nullopt;
        if (!anterior || numeroDe(*anterior) == numeroDe(ficha.rgm)) {
            ui::avisa(QStringLiteral("Atenção"), QStringLiteral("O conteúdo do campo \"RGM anterior\" não é válido; corrija-o antes "
                                                              "de gravar."));
            return resultado;
        }
        rgmAnterior = *anterior;
    }
    // Only an edit can record a departure, with type T. It takes precedence over a previous RGM:
    // the titles looked up are then those of this unit, not of the one he came from.
    const bool saiDaqui = !novo && t(ficha.tipoMatricula) == QLatin1String("T");
    QString erroDosTitulos;
    // Stays true when neither case applies, so an ordinary save passes the check below with no
    // titles.
    bool leu = true;
    if (saiDaqui) {
        unidadeDeixada = ctx.unidadeAtual;
        saida = valores->histran.toDate();
        const auto lidos = titulosDeixados(ctx.unidadeAtual, ctx.ano, db::rgmComCincoDigitos(ficha.rgm).value_or(ficha.rgm),
                                           saida, &erroDosTitulos);
        leu = lidos.has_value();
        if (lidos)
            deixados = *lidos;
    } else if (!rgmAnterior.isEmpty()) {
        // Looks for the year's enrolment of the old RGM in any unit but this one. If several units
        // have it, the ordering makes the choice steady: the lowest unit code is used.
        const db::Resultado onde = db::executa(
            QStringLiteral("SELECT HISNUMUNI, HISTRAN FROM XOVDHIS WHERE HISANOLET = ? AND HISNUMMAT = ? AND HISNUMUNI <> ? "
                           "ORDER BY HISNUMUNI"),
            {ctx.ano, rgmAnterior, ctx.unidadeAtual});
        leu = onde.ok;
        erroDosTitulos = onde.mensagem();
        // The query worked and found nothing, so the typed RGM is wrong; a failed query goes on to
        // the general message below instead.
        if (onde && onde.linhas.isEmpty()) {
            ui::avisa(QStringLiteral("Atenção"), QStringLiteral("O RGM anterior %1 não tem matrícula do ano letivo %2 em outra "
                                                              "unidade; nada foi gravado.")
                                                   .arg(rgmAnterior, ctx.ano));
            return resultado;
        }
        if (onde) {
            const QSqlRecord& l = onde.linhas.first();
            unidadeDeixada = l.value(0).toString().trimmed();
            const QDate transferencia = l.value(1).toDate();
            // A stored transfer date up to 01/01/1950 counts as not recorded: with 01/01/1900 in
            // the column, the enrolment date typed in this form is used.
            saida = transferencia.isValid() && transferencia > QDate(1950, 1, 1) ? transferencia : valores->hisdatmat.toDate();
            const auto lidos = titulosDeixados(unidadeDeixada, ctx.ano, rgmAnterior, saida, &erroDosTitulos);
            leu = lidos.has_value();
            if (lidos)
                deixados = *lidos;
        }
    }
    if (!leu) {
        ui::erro(kResponsaveis, QStringLiteral("Não foi possível consultar os títulos do aluno; nada foi gravado.\n") + erroDosTitulos);
        return resultado;
    }
    // Asked before the unit of work opens, so no transaction waits on the clerk. A "no" does not
    // stop the save; the titles simply stay.
    bool excluiDeixados = false;
    if (!deixados.abertos.isEmpty())
        excluiDeixados = ui::pergunta(QStringLiteral("Transferência"), perguntaDosTitulosDeixados(unidadeDeixada, saida, deixados));

    // The numbers issued go into this copy, and ficha keeps the texts as typed.
    FichaDoAluno f = ficha;
    // Remembers the step under way, to choose the failure text. It starts at Aluno, so a unit of
    // work that does not open, a changed row or a failed numbering are reported as the student's.
    enum class Passo { Aluno, Responsavel, Historico } passo = Passo::Aluno;
    QString erro;
    bool certo = false;
    bool semResposta = false;
    bool esgotada = false;
    bool mudouDesdeALeitura = false;
    QString recibo;
    {
        // The inner block ends the unit of work before any message box or log line that follows
        // it.
        db::UnidadeDeTrabalho trabalho;
        certo = trabalho.iniciada();
        erro = trabalho.erro();
        // What the window shows is what it writes back: never over another
        // workstation's save made since it read him.
        if (certo && !novo && f.lido) {
            const QString rgm = db::rgmComCincoDigitos(f.rgm).value_or(f.rgm);
            // Three answers: true goes on, false means that another workstation changed him, and
            // nullopt that the reading failed. The last two both stop the save, but only false
            // replaces erro with the text about the other workstation.
            const auto igual = aindaComoLido(ctx.unidadeAtual, ctx.ano, rgm, *f.lido, &erro);
            certo = igual.value_or(false);
            if (igual && !*igual) {
                erro = db::alteradoPorOutraEstacao(QStringLiteral("O aluno (RGM %1)").arg(rgm));
                mudouDesdeALeitura = true;
            }
        }
        if (certo && novo) {
            // The use of an RGM is checked without the unit, so a number held by a student of any
            // unit is skipped.
            const auto rgm = proximoNumero("GERULTMAT", QStringLiteral("SELECT COUNT(*) FROM XOVDALU WHERE ALUNUMMAT = ?"),
                                           &erro, &esgotada);
            certo = rgm.has_value();
            if (certo)
                f.rgm = *rgm;
            // A family code that was typed is kept, which is how a sibling joins an existing
            // family; only a missing one takes a number from the counter.
            if (certo && numeroDe(f.codigoFamilia) <= 0) {
                const auto cod =
                    proximoNumero("GERULTCOD", QStringLiteral("SELECT COUNT(*) FROM XOVDRES WHERE RESNUMCOD = ?"), &erro,
                                  &esgotada);
                certo = cod.has_value();
                if (certo)
                    f.codigoFamilia = *cod;
            }
        }
        f.rgm = db::rgmComCincoDigitos(f.rgm).value_or(f.rgm);
        // Without a family the student is stored with "00000", and the test below then skips the
        // family row. This line runs after a failure too, so the log and the messages still get a
        // well-formed code.
        f.codigoFamilia = numeroDe(f.codigoFamilia) > 0 ? *db::rgmComCincoDigitos(f.codigoFamilia) : QStringLiteral("00000");
        if (certo && numeroDe(f.codigoFamilia) > 0) {
            passo = Passo::Responsavel;
            certo = gravaResponsavel(f, edicao, modo, f.codigoFamilia, &erro);
        }
        if (certo) {
            passo = Passo::Aluno;
            // His earlier years keep the values they were billed with
            // before the row takes the ones typed now.
            certo = (novo || db::guardaOsValoresDosAnos(ctx.unidadeAtual, f.rgm, ctx.ano, &erro))
                    && gravaAluno(f, edicao, modo, ctx, *valores, f.rgm, f.codigoFamilia, &erro);
        }
        if (certo) {
            passo = Passo::Historico;
            // The chain stops at the first failure, and the deletion of the open titles comes
            // last. It is under the same commit as the rows, so the titles are not removed for a
            // transfer that was not stored.
            certo = gravaHistorico(f, edicao, modo, ctx, *valores, f.rgm, &erro)
                    && acertaTipoDoAluno(ctx.unidadeAtual, f.rgm, &erro)
                    && (!excluiDeixados || excluiTitulosDeixados(deixados.abertos, &erro));
        }
        if (certo) {
            // Back to Aluno, so that a refused commit is reported as a failure to store the
            // student and not the history.
            passo = Passo::Aluno;
            certo = trabalho.commit();
            if (!certo)
                erro = trabalho.erro();
            semResposta = trabalho.incerta();
            // Read right after the commit, because it speaks of the last one and another could
            // take its place.
            recibo = db::reciboDoUltimoCommit();
        }
    }
    const QString usuario = sessao().UsuarioLogado;
    // Must be tested before certo: here the outcome is unknown, and the texts further down would
    // tell the user that nothing was stored.
    if (semResposta) {
        registraNoLog(usuario + QStringLiteral(" Cad.Alunos-Ocr/Erro:") + momentoDoLog() + caudaDoLog(ctx.ano, f));
        QString texto = QStringLiteral("Não se sabe se os dados do Aluno foram gravados.\n") + erro;
        // Keeps the receipt together with the numbers already issued; the next call reads them at
        // its start to decide whether to store him again.
        if (novo && incerta) {
            *incerta = {recibo, f.rgm, f.codigoFamilia};
            texto += QStringLiteral("\nAo gravar de novo, o programa confere antes se o aluno (RGM %1) já está gravado.").arg(f.rgm);
        }
        ui::erro(kResponsaveis, texto);
        return resultado;
    }
    // The text already explains what to do, so it is shown as it is, without a database reason and
    // without a log line.
    if (!certo && esgotada) {
        ui::avisa(QStringLiteral("Atenção"), erro);
        return resultado;
    }
    // The text about another workstation is already written for the user, so it alone skips the
    // translation done by mensagemDaFalha.
    if (!certo) {
        // The database's reason, in words the user can act on, under the step's own text.
        const QString motivo = erro.trimmed().isEmpty() ? QString()
                               : QStringLiteral("\n") + (mudouDesdeALeitura ? erro : db::mensagemDaFalha(erro));
        switch (passo) {
        // The family step shows its message without writing to the log, unlike the other two.
        case Passo::Responsavel:
            ui::erro(kResponsaveis, QStringLiteral("Não foi possível gravar dados de Responsáveis.") + motivo);
            break;
        case Passo::Aluno:
            registraNoLog(usuario + QStringLiteral(" Cad.Alunos-Ocr/Erro:") + momentoDoLog() + caudaDoLog(ctx.ano, f));
            ui::erro(kResponsaveis, QStringLiteral("Não foi possível gravar dados de Aluno.") + motivo);
            break;
        case Passo::Historico:
            registraNoLog(usuario + QStringLiteral(" HISTÓPRICO Ocr:/Erro: - ") + momentoDoLog() + caudaDoLog(ctx.ano, f));
            ui::erro(kResponsaveis, QStringLiteral("Não foi possível gravar dados do Histórico.") + motivo);
            break;
        }
        return resultado;
    }
    // Reached only after a confirmed commit, so GRAVADO is not logged for a save that was undone.
    QString linha = usuario + QStringLiteral(" Cad.Alunos-Ocr/: GRAVADO - ") + momentoDoLog() + caudaDoLog(ctx.ano, f);
    if (edicao == Edicao::Tovane)
        linha += QStringLiteral(" DESCONTO:") + ficha.percDesconto + QStringLiteral(" e vr desc:") + ficha.valorDesconto;
    registraNoLog(linha);
    // One line for each title removed, under the unit he left, which for a student received from
    // elsewhere is not the current one.
    if (excluiDeixados)
        for (const TituloDeixado& d : std::as_const(deixados.abertos))
            registraNoLog(usuario + QStringLiteral(" - Excluido - ") + momentoDoLog()
                          + QStringLiteral(" Transferência: Deleção  Unidade:") + unidadeDeixada + QStringLiteral(" Ano:")
                          + ctx.ano + QStringLiteral(" RGM:") + d.linha.value(QStringLiteral("CARNUMMAT")).toString().trimmed()
                          + QStringLiteral(" Título:") + d.descricao());
    // The notice follows a refusal as well, and excluiDeixados tells it whether the open titles
    // were removed or remain.
    if (!deixados.vazio())
        ui::informa(QStringLiteral("Transferência"), avisoDosTitulosDeixados(unidadeDeixada, deixados, excluiDeixados));
    // The numbers come from f, not ficha: for a new student they are the ones just issued, and the
    // window has to take them over before it can save him as an edit.
    resultado.gravado = true;
    resultado.rgm = f.rgm;
    resultado.codigoFamilia = f.codigoFamilia;
    return resultado;
}

}  // namespace masterdata
