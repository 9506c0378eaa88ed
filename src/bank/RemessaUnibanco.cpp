/*
 * Writes the 400-column remittance of either Unibanco or Banco Real from titles already in the
 * database, one flag choosing the layouts, the agreement and the rules for skipping a title. The
 * titles are read first and sorted by agreement, then the HEADER row is stamped and read back, and
 * only then does the file get its header, a detail and optional messages per title, and a trailer.
 * Each new title is updated in the database just before its detail is written, all inside one unit
 * of work that is handed over with the file at the very end. A single running sequence numbers the
 * records, and one result object gathers the titles skipped, refused and sent.
 */
#include "bank/RemessaUnibanco.h"

#include "bank/InicioDaRemessa.h"

#include "db/Dinheiro.h"
#include "cnab/DigitosDosBancos.h"
#include "cnab/Texto.h"
#include "cnab/layouts/Remessas.h"
#include "db/Configuracao.h"
#include "db/NossoNumero.h"
#include "db/Unidades.h"
#include "db/UnidadeDeTrabalho.h"

#include <QVariant>

namespace bank {

namespace {

using cnab::Valores;
namespace L = cnab::layouts;

// Amounts become whole cents here, so that the discount and the file's total are integer sums with
// no rounding drift: 450.50 reais is 45050.
qint64 centavos(const QVariant& reais) { return db::Dinheiro::deValor(reais).arredondaParaCentavos(); }

// Pads to two digits and never cuts: 7 gives "07", 12 stays "12". Callers reduce a year to two
// digits before passing it.
QString dois(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

struct Endereco {
    QString rua, bairro, cidade, estado, cep;
};

Endereco enderecoDoResponsavel(const QSqlRecord& t)
{
    return {campo(t, "RESDESEND"), campo(t, "RESDESBAI"), campo(t, "RESDESCID"), campo(t, "RESDESUFE"), campo(t, "RESNUMCEP")};
}

// The Unibanco payer's address: the third payer's own row for "T" when there
// is one; the responsible's otherwise.
bool enderecoUnibanco(const QSqlRecord& t, const QString& unidade, Endereco* e, QString* erro)
{
    *e = enderecoDoResponsavel(t);
    if (t.value(QStringLiteral("ALUMAERES")).toString() != QLatin1String("T"))
        return true;
    // The row is looked up by the student's code and the unit, one query for each title with a
    // third payer. A false return means this query failed and erro holds the reason; a family with
    // no such row is not a failure.
    const auto terceiro = db::executa(db::terceiroDaFamilia(QStringLiteral("TERDESEND, TERDESBAI, TERDESCID, TERDESUFE, TERNUMCEP")),
                                      {campo(t, "ALUNUMCOD"), unidade}, erro);
    if (!terceiro)
        return false;
    // All five fields are replaced together, even when some are blank in the third payer's row, so
    // an address never mixes two people's data.
    if (!terceiro.linhas.isEmpty()) {
        const QSqlRecord& q = terceiro.linhas.first();
        *e = {q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
              q.value(3).toString().trimmed(), q.value(4).toString().trimmed()};
    }
    return true;
}

// Chooses the payer's name by ALUMAERES. For "P" the mother's name takes over when the father's is
// blank or holds one of the two marker words, which must match exactly. A code other than P, M or
// T gives an empty name.
QString nomeReal(const QSqlRecord& t)
{
    const QString quem = t.value(QStringLiteral("ALUMAERES")).toString();
    if (quem == QLatin1String("P")) {
        const QString pai = campo(t, "RESNOMPAI");
        if (pai.isEmpty() || pai == QLatin1String("FALECIDO") || pai == QLatin1String("AUSENTE"))
            return campo(t, "RESNOMMAE");
        return pai;
    }
    if (quem == QLatin1String("M"))
        return campo(t, "RESNOMMAE");
    if (quem == QLatin1String("T"))
        return campo(t, "RESNOMTER");
    return {};
}

}  // namespace

// True only when dropping the first character loses nothing: "01234" fits, while "12345" would
// lose its 1 and "1234" is a character short. The detail record relies on this when it takes the
// four characters after the first.
bool rgmCabeNoReal(const QString& rgm)
{
    return rgm.size() == 5 && rgm.startsWith(QLatin1Char('0'));
}

// The index counts from 0 but the settings count from 1: index 0 reads REAL_FIRMA1_NOME and
// REAL_FIRMA1_CONTA. The agency setting is common to the three firms.
FirmaReal firmaReal(int indice)
{
    static const QStringList series[] = {
        {QStringLiteral("6S"), QStringLiteral("7S"), QStringLiteral("8S"), QStringLiteral("9S"), QStringLiteral("1C"), QStringLiteral("2C"), QStringLiteral("3C")},
        {QStringLiteral("1S"), QStringLiteral("2S"), QStringLiteral("3S"), QStringLiteral("4S"), QStringLiteral("5S")},
        {QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("J1"), QStringLiteral("J2"), QStringLiteral("PP")},
    };
    // An index out of range is pulled to the nearest firm, so 7 reads the third one and the array
    // is never read past its end.
    const int i = qBound(0, indice, 2);
    const QString n = QString::number(i + 1);
    return {db::configuracao(QStringLiteral("REAL_AGENCIA")),
            db::configuracao(QStringLiteral("REAL_FIRMA%1_NOME").arg(n)),
            db::configuracao(QStringLiteral("REAL_FIRMA%1_CONTA").arg(n)), series[i]};
}

// AGEN holds the agency in its first four characters and the account in the rest: "01231234567"
// gives "0123" and "1234567". With four characters or fewer the account comes out empty.
ContaUnibanco contaDoAgen(const QString& agen)
{
    const QString a = agen.trimmed();
    return {a.left(4), a.mid(4).trimmed()};
}

// The key is stored in each title sent and compared on later runs, so a change in how it is built
// would make titles already sent look like another agreement's.
QString convenioDaContaUnibanco(const QString& agen)
{
    const ContaUnibanco c = contaDoAgen(agen);
    return db::convenio(QStringLiteral("409"), c.agencia, c.conta, {}).chave();
}

QString convenioDaFirmaReal(const FirmaReal& firma)
{
    return db::convenio(QStringLiteral("356"), firma.agencia, firma.conta, {}).chave();
}

// Every failure returns before concluiRemessa is reached. A title that is merely skipped or
// refused does not stop the run: it is named in the result and the loop goes on.
ResultadoDaRemessa geraRemessaUnibanco(const PedidoUnibanco& p)
{
    const bool real = p.banco == BancoDaRemessa::Real;
    db::UnidadeDeTrabalho unidade;
    if (!unidade.iniciada())
        return remessaFalhou(QStringLiteral("Não foi possível iniciar a gravação: %1").arg(unidade.erro()));

    // The bank:: prefix is needed: the variable being declared has the function's name and already
    // hides it in its own initializer.
    const QDate dataDaRemessa = bank::dataDaRemessa(p.dia, p.mes, p.ano);
    if (!dataDaRemessa.isValid())
        return remessaFalhou(QStringLiteral("Dia, mês e ano letivo não formam uma data válida."));
    const int mes = p.mes.trimmed().toInt();
    const QString aa = p.ano.right(2);

    QString erro;
    FiltroDeTitulos filtro;
    filtro.ano = p.ano;
    filtro.tipo = p.tipo;
    filtro.parcela = p.parcela;
    filtro.rgm = p.rgm;
    filtro.unidade = p.unidade;
    filtro.ordem = QStringLiteral("HISTIPTUR, HISNUMSER");
    QList<QSqlRecord> lidos;
    // iniciaRemessa returns a result only when it fails; otherwise it has filled lidos and the run
    // continues.
    if (auto falha = iniciaRemessa(filtro, p.unidade, &lidos))
        return *falha;
    // The agreement the file is sent under: the Real firm's agency and
    // account, or the Unibanco account of the header picked (its agency and
    // account in AGEN). Every title sent keeps it with the bank: a title
    // marked so was sent, and a run of another bank or agreement leaves it.
    const QString banco = real ? QStringLiteral("356") : QStringLiteral("409");
    const QString convenio = real ? convenioDaFirmaReal(p.firma) : convenioDaContaUnibanco(p.agen);
    // A title paid, or holding another bank's number (a slip of another
    // bank's booklet or file) or sent under another agreement, is neither
    // sent nor changed: it is named.
    const db::SerieDoConvenio serie = db::serieDaChave(banco, convenio);
    // The same result object goes on to the main loop, so the titles left out by this sorting and
    // those left out later are reported together.
    ResultadoDaRemessa r;
    QList<QSqlRecord> titulos;
    if (auto falha = separaOsTitulosDaSerie(serie, lidos, &titulos, &r))
        return *falha;

    // Day, month and two-digit year: 5 March 2024 gives "050324".
    const QString dare = dois(dataDaRemessa.day()) + dois(dataDaRemessa.month()) + aa;
    // The update must precede the SELECT below, because the Unibanco header record copies NUSE and
    // DARE from the row read back. An AGEN with no row passes this step without an error and is
    // caught by the empty result after it.
    if (!db::executa(QStringLiteral("UPDATE HEADER SET NUSE = '1', DARE = ? WHERE AGEN = ?"), {dare, p.agen}, &erro))
        return remessaFalhou(QStringLiteral("Não foi possível atualizar o header da conta: %1").arg(erro));
    const auto conta = db::executa(QStringLiteral("SELECT * FROM HEADER WHERE AGEN = ?"), {p.agen}, &erro);
    if (!conta)
        return remessaFalhou(QStringLiteral("Não foi possível ler o header da conta: %1").arg(erro));
    // A Real run needs this row too, although its header record is built from the firm's data.
    if (conta.linhas.isEmpty())
        return remessaFalhou(QStringLiteral("Selecione a conta (header) da remessa."));
    const QSqlRecord header = conta.linhas.first();
    QStringList seriesDaConta;
    // Blank slots stay in the list as empty strings but match no title, since pulado drops a title
    // with a blank series before looking here.
    for (int i = 1; i <= 30; ++i)
        seriesDaConta << header.value(QStringLiteral("HEASER%1").arg(i)).toString().trimmed();
    const bool valorDaClasse = campo(header, "HEA_CLAVALMAT") == QLatin1String("S");

    ArquivoDeRemessa arquivo(400);
    if (!arquivo.abre(p.caminho))
        return remessaFalhou(arquivo.erro());
    const auto falhaDoArquivo = [&] { return remessaFalhou(arquivo.erro()); };

    // Counts records, not titles. The header is 1; with two titles of three message lines each,
    // the details are 2 and 6, the messages 3 to 5 and 7 to 9, and the trailer 10.
    int sequencia = 1;
    if (real) {
        Valores h;
        h.insert(QStringLiteral("agência"), p.firma.agencia);
        h.insert(QStringLiteral("conta"), p.firma.conta);
        h.insert(QStringLiteral("nome da empresa"), p.firma.nome);
        h.insert(QStringLiteral("data da remessa"), dataDaRemessa);
        h.insert(QStringLiteral("sequência"), qint64(sequencia));
        if (!arquivo.grava(L::headerReal400(), h))
            return remessaFalhou(arquivo.erro() + QStringLiteral("\nConfira a agência, a conta e o nome da firma nas configurações."));
    } else {
        Valores h;
        for (const char* c : {"CODI", "CORE", "LIRE", "COSE", "LISE", "AGEN", "GRUP", "FORM", "CRIT", "POST", "NGRU", "BAN1",
                              "DARE", "DENS", "LIDE", "BAN2", "BAN3", "VERA"})
            h.insert(QLatin1String(c), campo(header, c));
        // A NUSE that is not a number is written as 1 instead of stopping the run.
        bool numero = false;
        const qint64 nuse = campo(header, "NUSE").toLongLong(&numero);
        h.insert(QStringLiteral("NUSE"), numero ? nuse : qint64(1));
        if (!arquivo.grava(L::headerUnibanco400(), h))
            return falhaDoArquivo();
    }

    // A title not sent yet moves to the chosen month and takes the run's
    // mark, written only while the title is still so: another workstation
    // may have settled, numbered or sent it since it was read. A title sent
    // (marked by this agreement) or printed (holding a number) is sent again
    // as it stands: its due date and amount are the slip's, and the return
    // finds it by its due date.
    const db::CondicaoSql guarda = db::condicaoDeTituloNumeravel(serie);
    // The values are bound by position: date, bank, agreement, the five key columns, then the
    // guard's own values. The conditions added after the guard take no value, so a new placeholder
    // must be matched in the list passed to this statement.
    const QString vencimento = QStringLiteral("UPDATE XOVDCAR SET CARDATVEN = COALESCE(?, CARDATVEN), CARNUMBAN = ?, "
                                              "CARCONVENIO = ? WHERE CARNUMUNI = ? AND CARANOLET = ? "
                                              "AND CARNUMMAT = ? AND CARTIPPAG = ? AND CARNUMPAR = ? AND ")
                               + guarda.sql + QStringLiteral(" AND ") + QLatin1String(db::kSemNossoNumero)
                               + QStringLiteral(" AND TRIM(COALESCE(CARCONVENIO, '')) = ''");
    const auto enviado = [&](const QSqlRecord& t) {
        return db::jaEDaSerie(serie, campo(t, "CARCONVENIO")) || !db::semNossoNumero(campo(t, "CARNOSSO"));
    };
    // Only the guard is repeated here, not the test for an empty agreement: the due date update
    // has just written this run's agreement into the row, so that test would match nothing.
    const QString valor = QStringLiteral("UPDATE XOVDCAR SET CARVALPAG = ?, CARVALCAR = ? WHERE CARNUMUNI = ? AND CARANOLET = ? "
                                         "AND CARNUMMAT = ? AND CARTIPPAG = ? AND CARNUMPAR = ? AND ")
                          + guarda.sql;
    const QString agen = campo(header, "AGEN");
    // Message lines that are all blank produce no message records, even with the message option
    // on.
    const bool comMensagem = p.mensagem && !p.mensagem1.join(QString()).trimmed().isEmpty();
    // A title of the school year is sent whatever calendar year it falls due
    // in (a year billed from August to July, a parcel due in the January
    // after it); the run moves only its month.
    const auto pulado = [&](const QSqlRecord& t) {
        // The same test serves the Real RGM check and the main loop, so a title that would be
        // skipped anyway cannot stop a Real run. Here serie is the student's series and hides the
        // agreement's variable of that name.
        const QDate venc = t.value(QStringLiteral("CARDATVEN")).toDate();
        const QString serie = campo(t, "HISNUMSER");
        return !venc.isValid() || serie.isEmpty()
               || (real ? !p.firma.series.contains(serie) : (agen.isEmpty() || !seriesDaConta.contains(serie)));
    };
    if (real) {
        // The Real number carries the RGM's last four digits, and the return
        // puts a zero in front of them: an RGM past 9999 would name another
        // student's title. Such a number is never sent.
        QStringList semNumero;
        // Gathers every student who does not fit before failing, so one message lists them all,
        // and does so before any title is changed.
        for (const QSqlRecord& t : titulos)
            if (!pulado(t) && !rgmCabeNoReal(campo(t, "CARNUMMAT")))
                semNumero << QStringLiteral("RGM %1 - %2").arg(campo(t, "CARNUMMAT"), campo(t, "ALUNOMALU"));
        if (!semNumero.isEmpty())
            return remessaFalhou(
                QStringLiteral("O nosso número do Banco Real leva só os quatro últimos dígitos do RGM, e o retorno os lê como "
                               "o RGM que começa por 0. Estes alunos não cabem nele (o pagamento iria para o título de outro "
                               "aluno):\n%1\nTire-os da remessa (\"Associar ao Arquivo de Remessa ?\" no cadastro do aluno) e "
                               "cobre-os de outra forma.")
                    .arg(semNumero.join(QLatin1Char('\n'))));
    }

    // Sum in cents of the amounts of the titles actually written, for the trailer.
    qint64 total = 0;
    for (const QSqlRecord& t : titulos) {
        const QString rgm = campo(t, "CARNUMMAT");
        const QDate venc = t.value(QStringLiteral("CARDATVEN")).toDate();
        if (pulado(t)) {
            r.pulados << QStringLiteral("Pulando registro... RGM %1").arg(rgm);
            continue;
        }
        // The five columns that identify a title, in the order in which both UPDATE statements
        // name them in their WHERE.
        const QVariantList chave{t.value(QStringLiteral("CARNUMUNI")), t.value(QStringLiteral("CARANOLET")),
                                 t.value(QStringLiteral("CARNUMMAT")), t.value(QStringLiteral("CARTIPPAG")),
                                 t.value(QStringLiteral("CARNUMPAR"))};
        const auto mudouDuranteARemessa = [&] {
            r.recusados << QStringLiteral("RGM %1, parcela %2: pago ou numerado por outra estação de trabalho durante a remessa")
                               .arg(rgm, campo(t, "CARNUMPAR"));
        };
        const bool reenvio = enviado(t);
        // With March chosen, a new title due 10/02/2024 is written as "100324", while one sent
        // before keeps "100224", the date on the slip the payer holds.
        const int mesDoArquivo = reenvio ? venc.month() : mes;
        const QString textoVenc = dois(venc.day()) + dois(mesDoArquivo) + dois(venc.year() % 100);
        if (!reenvio) {
            const QDate novoVenc(venc.year(), mes, venc.day());
            const db::Resultado movido = db::executa(
                vencimento,
                QVariantList{novoVenc.isValid() ? QVariant(novoVenc) : QVariant(QMetaType(QMetaType::QDate)), banco, convenio}
                    + chave + guarda.valores,
                &erro);
            if (!movido)
                return remessaFalhou(QStringLiteral("Não foi possível gravar o vencimento do RGM %1: %2").arg(rgm, erro));
            // No row changed means the guard no longer held when the update ran. The title leaves
            // the loop before the sequence advances, so the file's numbering has no gap.
            if (movido.afetadas < 1) {
                mudouDuranteARemessa();
                continue;
            }
        }

        qint64 vPag = centavos(t.value(QStringLiteral("CARVALPAG")));
        qint64 vCar = centavos(t.value(QStringLiteral("CARVALCAR")));
        // The class amount replaces the title's only for a Unibanco title not sent yet: a title
        // sent again must keep the amount of its slip.
        if (!real && valorDaClasse && !reenvio) {
            const QVariant classe = t.value(QStringLiteral("CLAVALMAT"));
            const db::Resultado trocado = db::executa(valor, QVariantList{classe, classe} + chave + guarda.valores, &erro);
            if (!trocado)
                return remessaFalhou(QStringLiteral("Não foi possível gravar o valor do RGM %1: %2").arg(rgm, erro));
            if (trocado.afetadas < 1) {
                mudouDuranteARemessa();
                continue;
            }
            // The two amounts must follow the row just updated, as t still holds the old ones.
            // Being equal, they also make the discount zero.
            vPag = vCar = centavos(classe);
        }
        ++sequencia;
        // The full amount less the amount charged: 500.00 and 450.00 give 50000 - 45000 = 5000
        // cents.
        const qint64 desconto = vPag - vCar;

        Valores d;
        d.insert(QStringLiteral("CARNUMMAT"), rgm);
        d.insert(QStringLiteral("parcela"), p.parcela);
        d.insert(QStringLiteral("ano letivo"), p.ano);
        d.insert(QStringLiteral("vencimento"), textoVenc);
        d.insert(QStringLiteral("data da remessa"), dataDaRemessa);
        d.insert(QStringLiteral("valor"), vPag);
        d.insert(QStringLiteral("desconto"), desconto);
        d.insert(QStringLiteral("sequência"), qint64(sequencia));
        Endereco e;
        // The Real file uses the responsible's address whoever pays; only the Unibanco file looks
        // for a third payer's row.
        if (real) {
            e = enderecoDoResponsavel(t);
        } else if (!enderecoUnibanco(t, p.unidade, &e, &erro)) {
            return remessaFalhou(QStringLiteral("Não foi possível ler o pagador do RGM %1: %2").arg(rgm, erro));
        }
        // The defaults come after the address is chosen, so they also fill the blanks of a third
        // payer's row.
        if (e.cidade.isEmpty())
            e.cidade = QStringLiteral("SAO PAULO");
        if (e.estado.isEmpty())
            e.estado = QStringLiteral("SP");
        d.insert(QStringLiteral("endereço"), e.rua);
        d.insert(QStringLiteral("bairro"), e.bairro);
        d.insert(QStringLiteral("cidade"), e.cidade);
        d.insert(QStringLiteral("estado"), e.estado);
        d.insert(QStringLiteral("CEP 1-5"), cnab::PrefixoDoCep(e.cep));
        d.insert(QStringLiteral("CEP 7-9"), cnab::SufixoDoCep(e.cep));
        if (real) {
            const QString cpf = campo(t, "RESCPF");
            d.insert(QStringLiteral("agência"), p.firma.agencia);
            d.insert(QStringLiteral("conta"), p.firma.conta);
            // "01234" is written as "1234"; the check before the loop has made sure that the
            // character dropped is a 0.
            d.insert(QStringLiteral("RGM 2-5"), rgm.mid(1, 4));
            // The split goes by position and so counts on bare digits: "12345678901" gives
            // "123456789" and "01".
            d.insert(QStringLiteral("CPF 1-9"), cpf.left(9));
            d.insert(QStringLiteral("CPF 10-11"), cpf.mid(9, 2));
            d.insert(QStringLiteral("nome do pagador"), nomeReal(t));
        } else {
            bool digitoOk = false;
            d.insert(QStringLiteral("dígito"), cnab::DacNossoNumeroUnibanco(rgm, p.parcela, p.ano, &digitoOk));
            // A number without a valid check digit ends the whole run instead of skipping the
            // title.
            if (!digitoOk)
                return remessaFalhou(QStringLiteral("O nosso número do RGM %1, parcela %2, ano %3 não pode ser formado.").arg(rgm, p.parcela, p.ano));
            d.insert(QStringLiteral("agência"), agen.left(4));
            d.insert(QStringLiteral("AGEN"), agen);
            d.insert(QStringLiteral("ALUNOMALU"), campo(t, "ALUNOMALU"));
            d.insert(QStringLiteral("mensagem"), p.mensagem ? QStringLiteral("1") : QStringLiteral("0"));
            // Without a discount the date is six zeros; with one, the discount runs to the due
            // date written in this same record.
            d.insert(QStringLiteral("data do desconto"), desconto != 0 ? textoVenc : QStringLiteral("000000"));
        }
        if (!arquivo.grava(real ? L::detalheReal400() : L::detalheUnibanco400(), d))
            return remessaFalhou(QStringLiteral("RGM %1: %2").arg(rgm, arquivo.erro()));
        // Added only once the detail is written, so titles skipped or refused count neither in the
        // total nor in the number sent.
        total += vPag;
        ++r.titulos;

        if (comMensagem) {
            // The first list sets how many records there are, up to 8. With ten lines in the first
            // and three in the second, eight records are written and the last five have an empty
            // second line.
            for (int i = 0; i < p.mensagem1.size() && i < 8; ++i) {
                Valores m;
                const QString segunda = i < p.mensagem2.size() ? p.mensagem2[i] : QString();
                // Spaces at the start of a line survive in the Unibanco file but are cut in the
                // Real one.
                m.insert(QStringLiteral("linha 1"), real ? p.mensagem1[i].trimmed() : p.mensagem1[i]);
                m.insert(QStringLiteral("linha 2"), segunda);
                m.insert(QStringLiteral("sequência"), qint64(++sequencia));
                if (!arquivo.grava(real ? L::mensagemReal400() : L::mensagemUnibanco400(), m))
                    return falhaDoArquivo();
            }
        }
    }

    // The trailer counts itself, so its record count equals its own sequence number: a header, one
    // detail, two messages and the trailer give 5.
    ++sequencia;
    Valores tr;
    tr.insert(QStringLiteral("AGEN"), agen);
    tr.insert(QStringLiteral("registros"), qint64(sequencia));
    tr.insert(QStringLiteral("total"), total);
    tr.insert(QStringLiteral("sequência"), qint64(sequencia));
    if (!arquivo.grava(real ? L::traillerReal400() : L::traillerUnibanco400(), tr))
        return falhaDoArquivo();

    // Must stay the last step: it receives the file and the open unit of work together, after the
    // trailer is in place.
    return concluiRemessa(arquivo, unidade, p.caminho, r);
}

}  // namespace bank
