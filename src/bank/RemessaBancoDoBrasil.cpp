/*
 * Generates the Banco do Brasil remittance file and numbers its titles inside one unit of work.
 * The run reads the three constants tables and the titles, separates those it may send, and
 * reserves a block of numbers for the ones without any. It then writes the header, the type 2
 * line, a message and a detail line per title, and the trailer. New titles are stamped in XOVDCAR
 * before their lines are written, while numbered ones are sent again unchanged. The counter is
 * saved last, before concluiRemessa closes file and unit together.
 */
#include "bank/RemessaBancoDoBrasil.h"
#include "db/Consulta.h"

#include "db/Dinheiro.h"
#include "cnab/DigitosDosBancos.h"
#include "cnab/Texto.h"
#include "cnab/layouts/Remessas.h"
#include "db/Banco.h"
#include "db/Configuracao.h"
#include "db/PastasDeArquivos.h"
#include "db/UnidadeDeTrabalho.h"
#include "db/NossoNumero.h"
#include "platform/boleto/Convenio.h"
#include "platform/ui/Mascara.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace bank {

namespace {

using cnab::Valores;
namespace L = cnab::layouts;

// First row of a constants table (the columns of SELECT *), or an empty record.
QSqlRecord primeiraLinha(const QString& sql, bool* ok, QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    *ok = q.exec(sql);
    if (!*ok) {
        *erro = q.lastError().text();
        return {};
    }
    // An empty table gives an empty record with *ok still true, which lets the caller ask for the
    // missing registration instead of reporting a database error.
    return q.next() ? db::linhaDe(q, db::colunasDe(q)) : QSqlRecord();
}

// Turns a table row into layout values: the keys are the column names in upper case, so a layout
// field is matched by column name, and the texts are trimmed. A null column becomes an empty text.
Valores linhaDoRegistro(const QSqlRecord& r)
{
    Valores v;
    for (int i = 0; i < r.count(); ++i)
        v.insert(r.fieldName(i).toUpper(), r.value(i).toString().trimmed());
    return v;
}

QString nomeDoPagador(const QSqlRecord& t)
{
    const QString quem = t.value(QStringLiteral("ALUMAERES")).toString();
    if (quem == QLatin1String("M"))
        return campo(t, "RESNOMMAE");
    if (quem == QLatin1String("T"))
        return campo(t, "RESNOMTER");
    // "P", a blank or nothing: the father. Any other mark bills nobody by
    // name rather than the previous title's payer.
    if (quem.trimmed().isEmpty() || quem == QLatin1String("P"))
        return campo(t, "RESNOMPAI");
    return {};
}

// Amounts are compared and sent as whole cents, which keeps binary fractions out of the
// subtraction: 350.10 becomes 35010.
qint64 centavos(double reais) { return db::Dinheiro::deReais(reais).arredondaParaCentavos(); }

// A title not yet sent holds no nosso número. A title sent (or printed with
// a number of the agreement) keeps its number: its slip carries it, and the
// bank holds it once. A title holding another bank's or agreement's number,
// or paid, is not this run's (db::condicaoDeTituloNumeravel).

QString mensagemDoTitulo(const QSqlRecord& t, const QString& tipo, const QString& ano)
{
    // The reservation is for the year after the chosen one: "2024" gives 24 + 1, so the text ends
    // in 25.
    if (tipo == QLatin1String("R"))
        return QStringLiteral("RESERVA DE VAGA PARA ") + QString::number(ano.right(2).toInt() + 1);
    // A discount is announced when CARVALPAG exceeds CARVALCAR: 500.00 against 450.00 leaves 5000
    // cents, a discount of 50 reais. Equal or lower amounts give an empty message.
    const qint64 diferenca = centavos(t.value(QStringLiteral("CARVALPAG")).toDouble())
                             - centavos(t.value(QStringLiteral("CARVALCAR")).toDouble());
    if (diferenca > 0)
        return QStringLiteral("CONCEDER DESCONTO ATE VENCTO DE RS ")
               + ui::formataMascara(double(diferenca) / 100.0, QStringLiteral("###,##0.00")) + QLatin1Char('.');
    return {};
}

}  // namespace

QString pastaRemessaBancoDoBrasil()
{
    return db::pastaDoTipo(db::TipoDeArquivo::RemessaBancoDoBrasil);
}

// December is named after January of the next year, other months after themselves: a day in
// December 2024 gives "012025.rem", one in March 2025 gives "032025.rem".
QString caminhoProposto(const QDate& hoje)
{
    const bool dezembro = hoje.month() == 12;
    const int mes = dezembro ? 1 : hoje.month();
    const int ano = dezembro ? hoje.year() + 1 : hoje.year();
    return nomeLivre(QDir(pastaRemessaBancoDoBrasil())
        .filePath(QString::number(mes).rightJustified(2, QLatin1Char('0')) + QString::number(ano) + QStringLiteral(".rem")));
}

// The separators are dropped and the last two digits count as cents, so the text has to carry both
// decimals: "3,50" becomes 350 and then 3.50. An empty text, a zero or a number too large for 64
// bits gives 0.0, which the run takes as no fee.
double leTaxaDeCompensacao(const QString& texto)
{
    const QString digitos = cnab::SoNumeros(texto).trimmed();
    bool ok = false;
    const qint64 n = digitos.toLongLong(&ok);
    return ok && n > 0 ? double(n) / 100.0 : 0.0;
}

ResultadoDaRemessa geraRemessaBancoDoBrasil(const PedidoBancoDoBrasil& p)
{
    // Opened before anything is read, so that the counters, the stamps and the trailer row belong
    // to the same unit. The error returns below leave without reaching concluiRemessa.
    db::UnidadeDeTrabalho unidade;
    if (!unidade.iniciada())
        return remessaFalhou(QStringLiteral("Não foi possível iniciar a gravação: %1").arg(unidade.erro()));

    bool ok = false;
    QString erro;
    const QSqlRecord tipo2 = primeiraLinha(QStringLiteral("SELECT * FROM RESTIP2 WHERE RE2CODI IS NOT NULL"), &ok, &erro);
    if (!ok)
        return remessaFalhou(QStringLiteral("Não foi possível ler o registro tipo 2: %1").arg(erro));
    if (tipo2.isEmpty())
        return remessaFalhou(QStringLiteral("Cadastre o registro tipo 2 da remessa (RESTIP2) antes de gerar a remessa."));
    const QSqlRecord convenio = primeiraLinha(QStringLiteral("SELECT * FROM XOVDCAP WHERE CAPCODCE IS NOT NULL"), &ok, &erro);
    if (!ok)
        return remessaFalhou(QStringLiteral("Não foi possível ler a conta/convênio: %1").arg(erro));
    if (convenio.isEmpty())
        return remessaFalhou(QStringLiteral("Cadastre a conta/convênio (XOVDCAP) antes de gerar a remessa."));
    // Kept at exactly six characters, since it forms the first part of every new number. A shorter
    // code is filled with blanks here, and the message about six digits further down covers the
    // case where no check digit can be formed from it.
    const QString capconve = campo(convenio, "CAPCONVE").left(6).leftJustified(6, QLatin1Char(' '));
    const QSqlRecord header = primeiraLinha(QStringLiteral("SELECT * FROM HEADER WHERE HEACODI IS NOT NULL"), &ok, &erro);
    if (!ok)
        return remessaFalhou(QStringLiteral("Não foi possível ler o header da remessa: %1").arg(erro));
    if (header.isEmpty())
        return remessaFalhou(QStringLiteral("Cadastre o header da remessa (HEADER) antes de gerar a remessa."));

    if (!dataDaRemessa(p.dia, p.mes, p.ano).isValid())
        return remessaFalhou(QStringLiteral("Dia, mês e ano letivo não formam uma data válida."));

    // Titles without a due date are left out because the detail line carries it. The order also
    // decides the numbering: new titles take consecutive numbers in the order they are read.
    FiltroDeTitulos filtro;
    filtro.ano = p.ano;
    filtro.tipo = p.tipo;
    filtro.parcela = p.parcela;
    filtro.rgm = p.rgm;
    filtro.unidade = p.unidade;
    filtro.condicao = QStringLiteral("CARDATVEN IS NOT NULL");
    filtro.ordem = QStringLiteral("HISNUMSER, HISTIPTUR, HISNUMCHA");
    const QList<QSqlRecord> lidos = leTitulosDaRemessa(filtro, &ok, &erro);
    if (!ok)
        return remessaFalhou(QStringLiteral("Não foi possível ler os títulos: %1").arg(erro));
    // The titles of the agreement that hold no number yet take one and are
    // sent; those already numbered by the agreement and still open are sent
    // again as they stand (a run made again: the file before may never have
    // reached the bank); those of another bank or agreement, and the paid
    // ones, are named and left as they are.
    const db::SerieDoConvenio serie = db::serieDoConvenio(db::convenioDaConta(QStringLiteral("001"), {}, {}, {}, capconve));
    // The same result object travels through the whole run: it takes the refused titles here, the
    // sent and skipped ones in the loop, and is handed over at the end.
    ResultadoDaRemessa r;
    QList<QSqlRecord> titulos;
    if (auto falha = separaOsTitulosDaSerie(serie, lidos, &titulos, &r))
        return *falha;
    // Only titles without a number need one reserved. With ten titles of which seven were sent
    // before, three numbers are taken.
    qsizetype novos = 0;
    for (const QSqlRecord& t : titulos)
        novos += db::semNossoNumero(campo(t, "CARNOSSO")) ? 1 : 0;
    if (titulos.isEmpty())
        return remessaFalhou(r.recusados.isEmpty() ? QStringLiteral("Nenhum título encontrado para a remessa.")
                                                   : QStringLiteral("Nenhum título a enviar.\n")
                                                         + db::mensagemDeTitulosRecusados(r.recusados));

    // The counters, taken and held by this unit of work.
    db::ConsultaPreparada q(db::ibdb());
    // Updating the row before reading it, even though PARCONT keeps its value, makes a second run
    // for the same unit and year unable to change it until this unit ends. COALESCE starts a null
    // counter at zero, and RETURNING hands back the value without a separate SELECT.
    q.prepare(QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = COALESCE(PARNUMSEQ, 0) + 1, PARCONT = COALESCE(PARCONT, 0) "
                             "WHERE PARNUMUNI = ? AND PARDATLET = ? RETURNING PARCONT"));
    q.addBindValue(p.unidade);
    q.addBindValue(p.ano);
    if (!q.exec())
        return remessaFalhou(QStringLiteral("Não foi possível tomar o contador da remessa: %1").arg(q.lastError().text()));
    if (!q.next())
        return remessaFalhou(QStringLiteral("Não há parâmetros da unidade %1 para o ano letivo %2.").arg(p.unidade, p.ano));
    const qint64 doAno = q.value(0).toLongLong();
    // The result of RETURNING is released here because the same query object runs other statements
    // below.
    q.finish();
    // The numbers come from the counter of bank 001's agreement, which every
    // unit and year shares; the year's PARCONT is a floor for it.
    const std::optional<db::Convenio> convenioDoBanco = db::convenioDoBanco(QStringLiteral("001"), &erro);
    if (!convenioDoBanco)
        return remessaFalhou(erro);
    // The agreement code in front of every number: titles holding the
    // numbers it would give are skipped.
    const qint64 base = boleto::baseDoNossoNumero(QStringLiteral("001"), capconve);
    // Without new titles the counter stays at the year's value, and the final update writes that
    // value back.
    qint64 contador = doAno;
    // Reserves as many numbers as there are new titles, none below the year's next one or above
    // 99999. With PARCONT at 120 and three new titles, a block starting at 121 sets the counter to
    // 120, and the loop then uses 121, 122 and 123.
    if (novos > 0) {
        const std::optional<qint64> primeiro =
            db::tomaNossosNumerosLivres(*convenioDoBanco, novos, doAno + 1, 99999, base, &erro);
        if (!primeiro)
            return remessaFalhou(erro);
        contador = *primeiro - 1;
    }

    // Clears the row of the run before; this run inserts its own at the end, once the number of
    // titles is known.
    if (!q.exec(QStringLiteral("DELETE FROM TRAILLER WHERE TRLCODI IS NOT NULL")))
        return remessaFalhou(QStringLiteral("Não foi possível limpar o trailler anterior: %1").arg(q.lastError().text()));

    const QString caminho = p.caminho.trimmed().isEmpty() ? QDir::current().filePath(QStringLiteral("REMESSA.TXT")) : p.caminho;
    ArquivoDeRemessa arquivo(250);
    if (!arquivo.abre(caminho))
        return remessaFalhou(arquivo.erro());
    // A lambda, so that the file's error text is read at the moment a write fails and not here.
    const auto falhaDoArquivo = [&] { return remessaFalhou(arquivo.erro()); };

    if (!arquivo.grava(L::headerBancoDoBrasil250(), linhaDoRegistro(header)))
        return falhaDoArquivo();
    Valores v2 = linhaDoRegistro(tipo2);
    QString instrucao4;
    if (p.taxa > 0)
        instrucao4 = campo(tipo2, "RE2INS4") + QStringLiteral(" R$ ") + ui::formataMascara(p.taxa, QStringLiteral("###,##0.00"));
    // Set even without a fee, and then to an empty text: the wording of RE2INS4 goes out as
    // instruction 4 only together with an amount.
    v2.insert(QStringLiteral("instrução 4"), instrucao4);
    if (!arquivo.grava(L::tipo2BancoDoBrasil250(), v2))
        return falhaDoArquivo();

    db::ConsultaPreparada carimbo(db::ibdb());
    // A title another workstation's run numbered, or a payment settled,
    // meanwhile is left as it is. The run numbers the title and keeps the
    // discount and value it was billed with: the student's discount now
    // may be another year's.
    const db::CondicaoSql numeravel = db::condicaoDeTituloNumeravel(serie);
    // Prepared once and run for each new title. The values must be bound in the order of the
    // placeholders: four for SET, five for the title's key, then those of the numbering condition.
    carimbo.prepare(QStringLiteral("UPDATE XOVDCAR SET CARNUMBAN = '001', CARNOSSO = ?, CARDIGITO = ?, CAR_TAXA = ?, "
                                   "CARCONVENIO = ? WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = ? "
                                   "AND CARNUMPAR = ? AND ")
                    + QLatin1String(db::kSemNossoNumero) + QStringLiteral(" AND ") + numeravel.sql);
    const QString aa = p.ano.right(2);
    // The message and detail lines of one title.
    const auto gravaTitulo = [&](const QSqlRecord& t, const QString& nosso,
                                 const QString& digito) -> std::optional<ResultadoDaRemessa> {
        Valores m;
        m.insert(QStringLiteral("mensagem"), mensagemDoTitulo(t, p.tipo, p.ano).left(40));
        m.insert(QStringLiteral("aluno"), QStringLiteral("ALUNO: ") + cnab::TiraAcentos(campo(t, "ALUNOMALU")));
        m.insert(QStringLiteral("série e turma"), QStringLiteral("SERIE: ")
                                                     + campo(t, "CLADESSER").left(19).leftJustified(19, QLatin1Char(' '))
                                                     + QStringLiteral(" TURMA: ") + campo(t, "HISTIPTUR"));
        // The message line goes immediately before the detail line of its title; the two are
        // written as a pair.
        if (!arquivo.grava(L::mensagemBancoDoBrasil250(), m))
            return falhaDoArquivo();

        Valores d;
        d.insert(QStringLiteral("nome do pagador"), nomeDoPagador(t));
        d.insert(QStringLiteral("endereço"), cnab::TiraAcentos(campo(t, "RESDESEND")) + QLatin1Char(' ') + campo(t, "RESCOMPLE"));
        d.insert(QStringLiteral("RESNUMCEP"), campo(t, "RESNUMCEP"));
        d.insert(QStringLiteral("RESDESCID"), campo(t, "RESDESCID"));
        d.insert(QStringLiteral("RESDESUFE"), campo(t, "RESDESUFE"));
        d.insert(QStringLiteral("data da remessa"), p.hoje);
        d.insert(QStringLiteral("CARDATVEN"), t.value(QStringLiteral("CARDATVEN")).toDate());
        d.insert(QStringLiteral("nosso número"), nosso);
        d.insert(QStringLiteral("dígito"), digito);
        // Five characters of the enrolment, two blanks and the two-digit year: enrolment 12345 in
        // 2024 gives "12345  24".
        d.insert(QStringLiteral("seu número"), campo(t, "ALUNUMMAT").left(5) + QStringLiteral("  ") + aa);
        d.insert(QStringLiteral("CARVALPAG"), QString::number(centavos(t.value(QStringLiteral("CARVALPAG")).toDouble())));
        if (!arquivo.grava(L::detalheBancoDoBrasil250(), d))
            return remessaFalhou(QStringLiteral("RGM %1, parcela %2: %3").arg(campo(t, "CARNUMMAT"), campo(t, "CARNUMPAR"), arquivo.erro()));
        // Counted after both lines were written, so the total covers titles that are really in the
        // file.
        ++r.titulos;
        return std::nullopt;
    };
    for (const QSqlRecord& t : titulos) {
        // A title sent before takes no number from the block and is not stamped again; just its
        // check digit is worked out anew from the stored number.
        if (!db::semNossoNumero(campo(t, "CARNOSSO"))) {
            // Sent before: its number, due date and amount are the slip's.
            const QString nosso = campo(t, "CARNOSSO");
            bool digitoOk = false;
            const QString digito = cnab::DacNossoNumeroBB(nosso, &digitoOk);
            if (!digitoOk)
                return remessaFalhou(QStringLiteral("O nosso número %1 do RGM %2, parcela %3, não pode ser enviado de novo.")
                                         .arg(nosso, campo(t, "CARNUMMAT"), campo(t, "CARNUMPAR")));
            if (auto falha = gravaTitulo(t, nosso, digito))
                return *falha;
            continue;
        }
        // Advanced before use, since the counter starts one below the first reserved number.
        ++contador;
        if (contador > 99999)
            return remessaFalhou(QStringLiteral("O contador de nosso número do Banco do Brasil passou de 99999."));
        // Six characters of agreement and five of counter: agreement 123456 with counter 121 gives
        // "12345600121". A counter above 99999 would make the number one digit longer, hence the
        // limit checked above.
        const QString nosso = capconve + QString::number(contador).rightJustified(5, QLatin1Char('0'));
        bool digitoOk = false;
        const QString digito = cnab::DacNossoNumeroBB(nosso, &digitoOk);
        if (!digitoOk)
            return remessaFalhou(QStringLiteral("O convênio %1 não tem seis dígitos: o nosso número %2 não pode ser formado.")
                              .arg(capconve.trimmed(), nosso));

        carimbo.addBindValue(nosso);
        carimbo.addBindValue(digito);
        carimbo.addBindValue(p.taxa);
        carimbo.addBindValue(serie.chaveDoConvenio);
        // These five columns identify the title and follow the order of the WHERE clause.
        for (const char* c : {"CARNUMUNI", "CARANOLET", "CARNUMMAT", "CARTIPPAG", "CARNUMPAR"})
            carimbo.addBindValue(t.value(QLatin1String(c)));
        for (const QVariant& v : numeravel.valores)
            carimbo.addBindValue(v);
        if (!carimbo.exec()) {
            // The database's own text is needed twice: to recognise a number that is already in
            // use, which gets a message naming the title, and to explain other failures.
            const QString doBanco = carimbo.lastError().text();
            return remessaFalhou(db::nossoNumeroRepetido(doBanco)
                                     ? db::mensagemDeNossoNumeroRepetido(
                                           QStringLiteral("001"), nosso,
                                           QStringLiteral("RGM %1, parcela %2").arg(campo(t, "CARNUMMAT"), campo(t, "CARNUMPAR")))
                                     : QStringLiteral("Não foi possível gravar o nosso número do RGM %1: %2")
                                           .arg(campo(t, "CARNUMMAT"), doBanco));
        }
        // No row changed means the title no longer meets the conditions since it was read. It is
        // listed as skipped and kept out of the file, so this test has to come before gravaTitulo.
        // Its number is not given to the next title, which leaves a gap in the sequence.
        if (carimbo.numRowsAffected() < 1) {
            r.pulados << campo(t, "CARNUMMAT");
            continue;
        }

        if (auto falha = gravaTitulo(t, nosso, digito))
            return *falha;
    }

    // One more than the titles sent, filled to 15 digits: 40 titles give "000000000000041".
    const QString qtde = QString::number(r.titulos + 1).rightJustified(15, QLatin1Char('0'));
    q.prepare(QStringLiteral("INSERT INTO TRAILLER (TRLCODI, TRLQTDE, TRLESPA) VALUES ('99', ?, '')"));
    q.addBindValue(qtde);
    if (!q.exec())
        return remessaFalhou(QStringLiteral("Não foi possível gravar o trailler: %1").arg(q.lastError().text()));
    Valores tr;
    tr.insert(QStringLiteral("TRLCODI"), QStringLiteral("99"));
    tr.insert(QStringLiteral("linhas"), qint64(arquivo.linhas()));
    tr.insert(QStringLiteral("TRLESPA"), QString());
    if (!arquivo.grava(L::traillerBancoDoBrasil250(), tr))
        return falhaDoArquivo();

    // Stores the last number used as the floor of the next run for this unit and year; in the
    // example with three new titles, 123. Numbers passed over by skipped titles are included.
    q.prepare(QStringLiteral("UPDATE XOVDPAR SET PARCONT = ? WHERE PARNUMUNI = ? AND PARDATLET = ?"));
    q.addBindValue(contador);
    q.addBindValue(p.unidade);
    q.addBindValue(p.ano);
    if (!q.exec())
        return remessaFalhou(QStringLiteral("Não foi possível gravar o contador da remessa: %1").arg(q.lastError().text()));

    // Comes after the last write to both the file and the database, so an earlier failure returns
    // before either is concluded.
    return concluiRemessa(arquivo, unidade, caminho, r, db::TipoDeArquivo::RemessaBancoDoBrasil);
}

}  // namespace bank
