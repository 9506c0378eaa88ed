#include "Retornos.h"

#include "Cobranca.h"

#include "app/Sessao.h"
#include "bank/BaixaPorRetorno.h"
#include "bank/GeracaoCobreBem.h"
#include "bank/RetornoUnibancoReal.h"
#include "billing/SegundaVia.h"
#include "db/Banco.h"
#include "db/NossoNumero.h"
#include "platform/boleto/Conta.h"
#include "platform/textprint/Trabalho.h"
#include "printing/CarneQuelm.h"
#include "printing/GravacaoDeCarnes.h"
#include "support/LivroDaHistoria.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <functional>

namespace escolas {

namespace {

// The boleto component's account of the school's Itaú agreement (agency
// 0057, account 12345, portfolio 109), as the component's installation
// fills it; its key.
constexpr int kContaDoComponente = 1;

QString criaContaDoComponente()
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("UPDATE OR INSERT INTO CONTASCORRENTES (CHAVECONTACORRENTE, BANCO, AGENCIACEDENTE, "
                             "CONTACORRENTECEDENTE, CODIGOCEDENTE, INICIONOSSONUMERO, FIMNOSSONUMERO, PROXIMONOSSONUMERO, "
                             "NOMECEDENTE, CARTEIRA) VALUES (?, '341', '57', '12345', '7', '1', '99999999', '1', "
                             "'COLEGIO MORVALINE', '109') MATCHING (CHAVECONTACORRENTE)"));
    q.addBindValue(kContaDoComponente);
    return q.exec() ? QString() : q.lastError().text();
}

}  // namespace

QStringList rodaAsNumeracoes(const Escola& e)
{
    QStringList falhas;
    if (const QString erro = criaContaDoComponente(); !erro.isEmpty())
        return {QStringLiteral("conta do componente: ") + erro};
    qputenv("MORVALINE_BOLETO_2VIA_CHAVE", QByteArray::number(e.chaveDaConta));
    const QDate hoje(e.forma.ano, 2, 1);
    // The Quelm edition's parcel: its titles hold no number until the
    // booklet prints them (a title another bank numbered keeps its number).
    const QString parcelaDoQuelm = QStringLiteral("%1").arg(e.forma.parcelas.value(QStringLiteral("Quelm"), 1), 2, 10, QLatin1Char('0'));
    for (const QString& unidade : e.unidadesComAlunos()) {
        const NaUnidade login(e, unidade);
        // Second copies of each student's May event slips, in class order.
        for (const Aluno& a : e.daUnidade(unidade)) {
            const auto titulos = billing::titulosDaSegundaVia(e.ano, a.rgm, {}, {}, QStringLiteral("05"));
            if (!titulos) {
                falhas << QStringLiteral("2ª via de %1 na unidade %2: os títulos não foram lidos").arg(a.rgm, unidade);
                continue;
            }
            // Every title the ledger bills the child in May in the unit is
            // among the rows the window lists.
            falhas << deixadosDeFora(e.livro, *titulos, unidade, e.ano, a.rgm, QStringLiteral("05"),
                                     QStringLiteral("2ª via de maio de %1 na unidade %2").arg(a.rgm, unidade));
            QList<QSqlRecord> daUnidade;
            for (const QSqlRecord& t : *titulos)
                if (t.value(QStringLiteral("CARNUMUNI")).toString() == unidade)
                    daUnidade << t;
            if (daUnidade.isEmpty())
                continue;
            QString erro;
            auto conta = billing::contaDaSegundaVia(&erro);
            QStringList memo;
            if (!conta || !billing::preparaSegundaVia(*conta, daUnidade, hoje, &memo, &erro))
                falhas << QStringLiteral("2ª via de %1 na unidade %2: ").arg(a.rgm, unidade) + erro;
        }
        // The boleto generation of parcel 06 of every student but the
        // transferred ones, its slips printed ("Boleto").
        bank::PedidoCobreBem b;
        b.unidade = unidade;
        b.ano = b.anoPrincipal = e.ano;
        b.tipo = QStringLiteral("P");
        b.dia = e.forma.diaDasGeracoes;
        b.mes = 6;
        b.parcela = QStringLiteral("06");
        b.chaveConta = kContaDoComponente;
        b.banco = QStringLiteral("341");
        b.hoje = hoje;
        bank::ResultadoCobreBem gerado = bank::geraTitulosBoleto(b);
        if (gerado.certo && !gerado.documentos.isEmpty()) {
            QString erro;
            if (!bank::emiteDocumentos(kContaDoComponente, gerado.documentos, QString(), hoje, nullptr, &erro))
                falhas << QStringLiteral("boletos da unidade %1: ").arg(unidade) + erro;
        }
        // The Quelm booklets: Unibanco of the Quelm edition's parcel (its
        // titles rewritten), HSBC of parcel 05, each from the number its box
        // proposes.
        for (const auto& [leiaute, parcela] : {std::pair{carnes::LeiauteQuelm::Unibanco, parcelaDoQuelm},
                                               std::pair{carnes::LeiauteQuelm::Hsbc, QStringLiteral("05")}}) {
            carnes::PedidoDoCarneQuelm q;
            q.unidade = unidade;
            q.ano = e.ano;
            q.dia = QString::number(e.forma.diaDasGeracoes);
            q.mes = parcela;
            q.tipo = QStringLiteral("P");
            q.parcela = parcela;
            q.nossoInicial = carnes::nossoInicialProposto(unidade, e.ano, {QStringLiteral("409"), QStringLiteral("399")});
            const auto alunos = carnes::alunosDoCarneQuelm(q);
            if (!alunos) {
                falhas << QStringLiteral("carnê Quelm da unidade %1: os alunos não foram lidos").arg(unidade);
                continue;
            }
            matricial::Trabalho t(matricial::formato32x80());
            t.abre();
            const auto r = carnes::geraCarneQuelm(leiaute, q, *alunos, t, hoje);
            if (!r.gravado)
                falhas << QStringLiteral("carnê Quelm %1 da unidade %2: ")
                              .arg(leiaute == carnes::LeiauteQuelm::Unibanco ? QStringLiteral("Unibanco") : QStringLiteral("HSBC"),
                                   unidade)
                              + r.erro;
        }
    }
    qunsetenv("MORVALINE_BOLETO_2VIA_CHAVE");
    return falhas;
}

namespace {

// A title as the check finds it again, and what a reader may change.
struct Titulo {
    QString identidade;  // unit, year, RGM, type, parcel, event, due date, bank, nosso número
    QString unidade, ano, rgm, tipo, parcela, banco, nosso;
    QString convenio;    // the agreement its slip was registered under, as the title keeps it ("341|57|12345|109")
    QDate vencimento;
    QString estado;      // payment date, amount and fine paid, settlement kind, credit date
    bool aberto = false;
};

std::optional<QList<Titulo>> leTitulos(QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral(
            "SELECT CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, COALESCE(CARCODEVE, 0), CARDATVEN, "
            "TRIM(COALESCE(CARNUMBAN, '')), TRIM(COALESCE(CARNOSSO, '')), CARDATPAG, "
            "CAST(ROUND(COALESCE(CARVALPAG, 0) * 100, 0) AS BIGINT), CAST(ROUND(COALESCE(CARVALMUL, 0) * 100, 0) AS BIGINT), "
            "COALESCE(CARTIPBAI, ''), CARDATCRE, TRIM(COALESCE(CARCONVENIO, '')) FROM XOVDCAR ORDER BY 1, 2, 3, 4, 5, 6"))) {
        *erro = q.lastError().text();
        return std::nullopt;
    }
    QList<Titulo> lista;
    while (q.next()) {
        Titulo t;
        t.unidade = q.value(0).toString();
        t.ano = q.value(1).toString();
        t.rgm = q.value(2).toString();
        t.tipo = q.value(3).toString();
        t.parcela = q.value(4).toString();
        t.vencimento = q.value(6).toDate();
        t.banco = q.value(7).toString();
        t.nosso = q.value(8).toString();
        t.convenio = q.value(14).toString();
        t.identidade = QStringLiteral("unidade %1, ano %2, RGM %3, tipo %4, parcela %5, evento %6, vencimento %7, banco \"%8\", "
                                      "nosso número \"%9\"")
                           .arg(t.unidade, q.value(1).toString(), t.rgm, t.tipo, t.parcela, q.value(5).toString(),
                                t.vencimento.toString(QStringLiteral("dd/MM/yyyy")), t.banco, t.nosso);
        const QDate pago = q.value(9).toDate();
        t.aberto = !pago.isValid() || pago < QDate(1950, 1, 1);
        t.estado = QStringLiteral("pago em %1, %2 centavos, multa %3, baixa \"%4\", crédito %5")
                       .arg(pago.toString(QStringLiteral("dd/MM/yyyy")))
                       .arg(q.value(10).toLongLong())
                       .arg(q.value(11).toLongLong())
                       .arg(q.value(12).toString(), q.value(13).toDate().toString(QStringLiteral("dd/MM/yyyy")));
        lista << t;
    }
    return lista;
}

// A line of 400 columns with each text at its 1-based column.
QByteArray linha(const QList<std::pair<int, QString>>& campos)
{
    QString l(400, QLatin1Char(' '));
    for (const auto& [coluna, texto] : campos)
        l.replace(coluna - 1, texto.size(), texto);
    return l.toLatin1() + "\r\n";
}

QString digitos(qint64 n, int largura) { return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0')); }
QString digitos(const QString& n, int largura) { return n.rightJustified(largura, QLatin1Char('0')).right(largura); }

// A payment of the file: the title it pays (none for the line naming no
// title), what the bank writes for it, and how much.
struct Pagamento {
    int titulo = -1;
    QString nosso;  // the number the bank writes in its column
    qint64 centavos = 0;
};

// How a bank writes its return file and how the program reads it.
struct Banco {
    QString nome;
    QString codigo;
    std::function<bool(int edicao)> lidoNaEdicao;
    // The titles of the bank the file may pay, and the number it writes
    // for each (empty: the bank cannot name it).
    std::function<QString(const Titulo&)> numeroDoTitulo;
    QString numeroDesconhecido;
    std::function<QByteArray(const QList<Pagamento>&, const QList<Titulo>&, const QDate& pagamento)> arquivo;
    std::function<bank::ResultadoDoArquivo(const QByteArray&, const QString& nome, const ContextoDaSessao&)> le;
    // The number a slip of this bank spells from a title's RGM, parcel and
    // year in the school's edition, for a title that kept no bank and no
    // number (empty: the bank's slips spell none, or not this title's).
    std::function<QString(const Titulo&, int edicao)> numeroPelaChave = {};
};

QString ddmmaa(const QDate& d) { return d.toString(QStringLiteral("ddMMyy")); }

// CNAB 400 of Itaú and Bradesco: header "02RETORNO01COBRANCA" with the
// bank at 77-79, details "1" with the occurrence "06" at 109-110, the
// payment date at 111-116, the amount paid at 254-266 and the fine at
// 267-279, the trailer "9201" and the bank. Each detail names the
// agreement its slip was registered under, as its title kept it (Itaú:
// agency and account at 18-28; Bradesco: wallet, agency and account at
// 22-36); blank for a title that kept none.
QByteArray cnab400(const QString& codigo, int colunaDoNosso, const QList<Pagamento>& pagos, const QList<Titulo>& titulos,
                   const QDate& pagamento)
{
    const auto convenioDoBoleto = [&](const Pagamento& p) -> std::pair<int, QString> {
        const QStringList partes = p.titulo >= 0 ? titulos.at(p.titulo).convenio.split(QLatin1Char('|')) : QStringList();
        if (partes.size() != 4 || partes.at(0) != codigo || partes.at(2).isEmpty())
            return {1, QStringLiteral("1")};
        if (codigo == QLatin1String("341"))
            return {18, digitos(partes.at(1), 4) + QStringLiteral("00") + digitos(partes.at(2), 5)};
        return {22, digitos(partes.at(3), 3) + digitos(partes.at(1), 5) + digitos(partes.at(2), 7)};
    };
    QByteArray saida = linha({{1, QStringLiteral("02RETORNO01COBRANCA")}, {77, codigo}, {395, digitos(1, 6)}});
    int sequencia = 1;
    for (const Pagamento& p : pagos)
        saida += linha({{1, QStringLiteral("1")},
                        convenioDoBoleto(p),
                        {colunaDoNosso, p.nosso},
                        {109, QStringLiteral("06")},
                        {111, ddmmaa(pagamento)},
                        {254, digitos(p.centavos, 13)},
                        {267, digitos(0, 13)},
                        {296, ddmmaa(pagamento.addDays(1))},
                        {395, digitos(++sequencia, 6)}});
    return saida + linha({{1, QStringLiteral("9201") + codigo}, {395, digitos(++sequencia, 6)}});
}

ContextoDaSessao contexto(const Escola& e, const QString& unidade)
{
    ContextoDaSessao c;
    c.unidadeDoCaption = c.unidadeAtual = unidade;
    c.ano = e.ano;
    c.anos = QStringList{e.anoAnterior, e.ano};
    c.tipoEscola = e.forma.edicao;
    return c;
}

QList<Banco> bancos()
{
    auto doBanco = [](const char* codigo, int largura) {
        return [codigo, largura](const Titulo& t) {
            return t.banco == QLatin1String(codigo) && !t.nosso.isEmpty() && t.nosso.size() <= largura
                           && t.nosso.toLongLong() > 0
                       ? digitos(t.nosso, largura)
                       : QString();
        };
    };
    QList<Banco> lista;
    lista << Banco{QStringLiteral("Itaú"), QStringLiteral("341"), [](int edicao) { return edicao == 3 || edicao == 10; },
                   doBanco("341", 8), QStringLiteral("99999998"),
                   [](const QList<Pagamento>& p, const QList<Titulo>& t, const QDate& d) { return cnab400(QStringLiteral("341"), 86, p, t, d); },
                   [](const QByteArray& c, const QString& n, const ContextoDaSessao& x) {
                       return bank::processaRetorno(c, n, cnab::BancoDoRetorno::Itau, x);
                   },
                   // Edition 3: the RGM, the parcel, the year's last digit;
                   // edition 10: the RGM after its leading 0, the parcel, the
                   // year's last two digits.
                   [](const Titulo& t, int edicao) {
                       bool algarismos = t.rgm.size() == 5 && t.parcela.size() == 2 && t.ano.size() == 4;
                       for (const QChar c : t.rgm + t.parcela + t.ano)
                           algarismos = algarismos && c.isDigit();
                       if (!algarismos)
                           return QString();
                       if (edicao == 3)
                           return t.rgm + t.parcela + t.ano.right(1);
                       if (edicao == 10 && t.rgm.startsWith(QLatin1Char('0')) && t.ano.startsWith(QStringLiteral("20")))
                           return t.rgm.mid(1) + t.parcela + t.ano.right(2);
                       return QString();
                   }};
    lista << Banco{QStringLiteral("Bradesco"), QStringLiteral("237"), [](int) { return true; }, doBanco("237", 11),
                   QStringLiteral("99999999997"),
                   [](const QList<Pagamento>& p, const QList<Titulo>& t, const QDate& d) { return cnab400(QStringLiteral("237"), 71, p, t, d); },
                   [](const QByteArray& c, const QString& n, const ContextoDaSessao& x) {
                       return bank::processaRetorno(c, n, cnab::BancoDoRetorno::Bradesco, x);
                   }};
    // Banco do Brasil: nosso número at 63-73, payment date 111-116, credit
    // date 176-181, amount paid 254-266, fine 267-279, net 306-318.
    lista << Banco{QStringLiteral("Banco do Brasil"), QStringLiteral("001"), [](int) { return true; }, doBanco("001", 11),
                   QStringLiteral("99999999998"),
                   [](const QList<Pagamento>& pagos, const QList<Titulo>&, const QDate& d) {
                       QByteArray saida = linha({{1, QStringLiteral("02RETORNO01COBRANCA")}, {77, QStringLiteral("001")},
                                                 {395, digitos(1, 6)}});
                       int sequencia = 1;
                       for (const Pagamento& p : pagos)
                           saida += linha({{1, QStringLiteral("7")},
                                           {63, p.nosso},
                                           {109, QStringLiteral("06")},
                                           {111, ddmmaa(d)},
                                           {176, ddmmaa(d.addDays(1))},
                                           {254, digitos(p.centavos, 13)},
                                           {267, digitos(0, 13)},
                                           {306, digitos(p.centavos, 13)},
                                           {395, digitos(++sequencia, 6)}});
                       return saida + linha({{1, QStringLiteral("9201001")}, {395, digitos(++sequencia, 6)}});
                   },
                   [](const QByteArray& c, const QString& n, const ContextoDaSessao& x) {
                       return bank::processaRetorno(c, n, cnab::BancoDoRetorno::BancoDoBrasil, x);
                   }};
    // Unibanco: the header "02RETORNO01", bank 409 at 77-79, sequence 1 at
    // 395-400; the nosso número of its registration at 66-77 (RGM, parcel,
    // then the bank's digits), the due date at 147-152.
    lista << Banco{QStringLiteral("Unibanco"), QStringLiteral("409"), [](int) { return true; },
                   [](const Titulo& t) {
                       return t.banco == QLatin1String("409") && t.rgm.size() == 5 ? t.rgm + t.parcela + QStringLiteral("00000")
                                                                                    : QString();
                   },
                   QStringLiteral("999990500000"),
                   [](const QList<Pagamento>& pagos, const QList<Titulo>& titulos, const QDate& d) {
                       QByteArray saida = linha({{1, QStringLiteral("02RETORNO01COBRANCA")}, {77, QStringLiteral("409")},
                                                 {395, digitos(1, 6)}});
                       int sequencia = 1;
                       for (const Pagamento& p : pagos) {
                           const QDate vencimento = p.titulo >= 0 ? titulos.at(p.titulo).vencimento : d;
                           saida += linha({{1, QStringLiteral("1")},
                                           {66, p.nosso},
                                           {109, QStringLiteral("06")},
                                           {111, ddmmaa(d)},
                                           {147, ddmmaa(vencimento)},
                                           {254, digitos(p.centavos, 13)},
                                           {267, digitos(0, 13)},
                                           {395, digitos(++sequencia, 6)}});
                       }
                       return saida + linha({{1, QStringLiteral("9")}, {395, digitos(++sequencia, 6)}});
                   },
                   [](const QByteArray& c, const QString& n, const ContextoDaSessao& x) {
                       return bank::processaRetornoUnibancoReal(c, n, bank::BancoUnibancoReal::Unibanco, x);
                   }};
    // Banco Real: the header "0" with bank 356; the nosso número at 117-126
    // (the RGM without its first digit, the parcel), the due date at
    // 147-152, the payment date at 296-301.
    lista << Banco{QStringLiteral("Real"), QStringLiteral("356"), [](int) { return true; },
                   [](const Titulo& t) {
                       return t.banco == QLatin1String("356") && t.rgm.size() == 5 && t.rgm.startsWith(QLatin1Char('0'))
                                  ? t.rgm.mid(1) + t.parcela + QStringLiteral("0000")
                                  : QString();
                   },
                   QStringLiteral("9999050000"),
                   [](const QList<Pagamento>& pagos, const QList<Titulo>& titulos, const QDate& d) {
                       QByteArray saida = linha({{1, QStringLiteral("02RETORNO01COBRANCA")}, {77, QStringLiteral("356")},
                                                 {395, digitos(1, 6)}});
                       int sequencia = 1;
                       for (const Pagamento& p : pagos) {
                           const QDate vencimento = p.titulo >= 0 ? titulos.at(p.titulo).vencimento : d;
                           saida += linha({{1, QStringLiteral("1")},
                                           {109, QStringLiteral("06")},
                                           {117, p.nosso},
                                           {147, ddmmaa(vencimento)},
                                           {254, digitos(p.centavos, 13)},
                                           {267, digitos(0, 13)},
                                           {296, ddmmaa(d)},
                                           {395, digitos(++sequencia, 6)}});
                       }
                       return saida + linha({{1, QStringLiteral("9")}, {395, digitos(++sequencia, 6)}});
                   },
                   [](const QByteArray& c, const QString& n, const ContextoDaSessao& x) {
                       return bank::processaRetornoUnibancoReal(c, n, bank::BancoUnibancoReal::Real, x);
                   }};
    return lista;
}

int desconhecidos(const QString& nosso, QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR WHERE TRIM(BXERRNOSSO) = ?"));
    q.addBindValue(nosso);
    if (!q.exec() || !q.next()) {
        *erro = q.lastError().text();
        return -1;
    }
    return q.value(0).toInt();
}

QStringList numerosRepetidos()
{
    QStringList achados;
    QSqlQuery q(db::ibdb());
    if (!q.exec(QStringLiteral("SELECT TRIM(COALESCE(CARNUMBAN, '')), TRIM(LEADING '0' FROM TRIM(CARNOSSO)), COUNT(*), "
                               "MIN(CARNUMUNI || ' ' || CARNUMMAT || '/' || CARTIPPAG || CARNUMPAR), "
                               "MAX(CARNUMUNI || ' ' || CARNUMMAT || '/' || CARTIPPAG || CARNUMPAR) FROM XOVDCAR "
                               "WHERE TRIM(LEADING '0' FROM TRIM(CARNOSSO)) <> '' "
                               "AND (CARDATPAG IS NULL OR CARDATPAG < DATE '1950-01-01') GROUP BY 1, 2 HAVING COUNT(*) > 1")))
        return {q.lastError().text()};
    while (q.next())
        achados << QStringLiteral("banco \"%1\", nosso número %2: %3 títulos em aberto (%4 ... %5)")
                       .arg(q.value(0).toString(), q.value(1).toString())
                       .arg(q.value(2).toInt())
                       .arg(q.value(3).toString(), q.value(4).toString());
    return achados;
}

}  // namespace

QStringList confereRetornos(const Escola& e, const QString& pasta)
{
    QStringList achados = rodaOsGeradores(e, pasta);
    achados << rodaAsNumeracoes(e);
    achados << numerosRepetidos();
    if (!achados.isEmpty())
        return achados;
    // The seed's own choices: which titles are paid and the unit that reads.
    const quint64 s = e.forma.semente;
    int arquivo = 0;
    for (const Banco& banco : bancos()) {
        if (!banco.lidoNaEdicao(e.forma.edicao))
            continue;
        QString erro;
        const auto antes = leTitulos(&erro);
        if (!antes)
            return achados << erro;
        // Every other open title of the bank the bank can name, from every
        // unit, each at an amount of its own, and a line naming no title.
        QList<Pagamento> pagos;
        int candidatos = 0;
        for (int i = 0; i < antes->size(); ++i) {
            const Titulo& t = antes->at(i);
            const QString nosso = banco.numeroDoTitulo(t);
            if (!t.aberto || nosso.isEmpty())
                continue;
            if (++candidatos % 2 == int(s % 2))
                pagos << Pagamento{i, nosso, 10000 + 137 * qint64(pagos.size()) + qint64(s % 97)};
        }
        // Every third open title that kept no bank and no number, whose RGM,
        // parcel and year no other title shares (of any kind but a debt
        // instalment), paid by a slip whose number spells them: no title of
        // the bank holds that number, so the line settles its title by the
        // RGM, parcel and year alone.
        if (banco.numeroPelaChave) {
            const auto chave = [](const Titulo& t) { return t.rgm + QLatin1Char('|') + t.parcela + QLatin1Char('|') + t.ano; };
            QHash<QString, int> titulosDaChave;
            QSet<QString> numerosDoBanco;
            for (const Titulo& t : *antes) {
                if (t.tipo != QLatin1String("D"))
                    ++titulosDaChave[chave(t)];
                if (t.banco == banco.codigo)
                    numerosDoBanco.insert(db::semZerosAEsquerda(t.nosso));
            }
            int pelaChave = 0;
            for (int i = 0; i < antes->size(); ++i) {
                const Titulo& t = antes->at(i);
                if (!t.aberto || !t.banco.isEmpty() || !t.nosso.isEmpty() || t.tipo == QLatin1String("D")
                    || titulosDaChave.value(chave(t)) != 1)
                    continue;
                const QString nosso = banco.numeroPelaChave(t, e.forma.edicao);
                if (nosso.isEmpty() || numerosDoBanco.contains(db::semZerosAEsquerda(nosso)))
                    continue;
                if (++pelaChave % 3 == int(s % 3))
                    pagos << Pagamento{i, nosso, 20000 + 89 * qint64(pagos.size()) + qint64(s % 83)};
            }
        }
        pagos.insert(pagos.isEmpty() ? 0 : int(s % pagos.size()), Pagamento{-1, banco.numeroDesconhecido, 4321});
        // A line naming, as this bank writes it, the number an open title of
        // another bank holds and no title of this bank: it names no title of
        // the file's bank and settles nothing.
        const auto doBancoDoArquivo = [&](const QString& nosso) {
            for (const Titulo& t : *antes)
                if (t.banco == banco.codigo && !t.nosso.isEmpty() && t.nosso.toLongLong() == nosso.toLongLong())
                    return true;
            return false;
        };
        for (const Titulo& t : *antes) {
            bool numerico = !t.nosso.isEmpty();
            for (const QChar c : t.nosso)
                numerico = numerico && c.isDigit();
            if (t.aberto && numerico && !t.banco.isEmpty() && t.banco != banco.codigo
                && t.nosso.size() <= banco.numeroDesconhecido.size() && t.nosso.toLongLong() > 0 && !doBancoDoArquivo(t.nosso)) {
                pagos.insert(int(s % (pagos.size() + 1)), Pagamento{-1, digitos(t.nosso, int(banco.numeroDesconhecido.size())), 2345});
                break;
            }
        }
        const QDate pagamento = QDate(e.forma.ano, 6, 1).addDays(int(s % 150));
        const QByteArray conteudo = banco.arquivo(pagos, *antes, pagamento);
        const QString unidade = e.unidades.at(int((s / 7 + quint64(arquivo)) % quint64(e.unidades.size())));
        const QString nome = pasta + QStringLiteral("/RET%1.RET").arg(++arquivo);
        QFile f(nome);
        if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
            return achados << f.errorString();
        f.close();
        const QString onde = QStringLiteral("retorno %1 lido na unidade %2").arg(banco.nome, unidade);
        // Read, then read again in the same unit, in the next unit and for
        // the next school year: the readings after the first change nothing.
        const QString proxima = e.unidades.at((e.unidades.indexOf(unidade) + 1) % e.unidades.size());
        for (int leitura = 1; leitura <= 4; ++leitura) {
            const QString leitora = leitura == 3 ? proxima : unidade;
            const NaUnidade login(e, leitora);
            ContextoDaSessao c = contexto(e, leitora);
            if (leitura == 4)
                c.ano = QString::number(e.ano.toInt() + 1);
            const bank::ResultadoDoArquivo r = banco.le(conteudo, nome, c);
            if (!r.gravado) {
                achados << QStringLiteral("%1 (leitura %2, unidade %3, ano %4): não gravou: %5")
                               .arg(onde)
                               .arg(leitura)
                               .arg(leitora, c.ano, r.erro);
                break;
            }
        }
        const auto depois = leTitulos(&erro);
        if (!depois)
            return achados << erro;
        if (depois->size() != antes->size()) {
            achados << QStringLiteral("%1: %2 títulos antes, %3 depois").arg(onde).arg(antes->size()).arg(depois->size());
            continue;
        }
        QMap<int, const Pagamento*> pagoDoTitulo;
        for (const Pagamento& p : std::as_const(pagos))
            if (p.titulo >= 0)
                pagoDoTitulo.insert(p.titulo, &p);
        for (int i = 0; i < antes->size(); ++i) {
            const Titulo& a = antes->at(i);
            const Titulo& d = depois->at(i);
            if (a.identidade != d.identidade) {
                achados << QStringLiteral("%1: o título %2 virou %3").arg(onde, a.identidade, d.identidade);
                continue;
            }
            const Pagamento* p = pagoDoTitulo.value(i);
            if (!p) {
                if (a.estado != d.estado)
                    achados << QStringLiteral("%1: o título %2, que nenhuma linha paga, mudou de \"%3\" para \"%4\"")
                                   .arg(onde, a.identidade, a.estado, d.estado);
                continue;
            }
            const QString pagoEm = pagamento.toString(QStringLiteral("dd/MM/yyyy"));
            if (!d.estado.startsWith(QStringLiteral("pago em %1, %2 centavos, multa 0, baixa \"A\"").arg(pagoEm).arg(p->centavos)))
                achados << QStringLiteral("%1: o nosso número %2, pago em %3 por %4 centavos, deixou o seu título %5 com \"%6\"")
                               .arg(onde, p->nosso, pagoEm)
                               .arg(p->centavos)
                               .arg(a.identidade, d.estado);
        }
        const int registrados = desconhecidos(banco.numeroDesconhecido, &erro);
        if (registrados != 1)
            achados << QStringLiteral("%1 quatro vezes (de novo, noutra unidade e no ano seguinte): o nosso número %2, de nenhum "
                                      "título, registrado %3 vez(es) entre os desconhecidos%4")
                           .arg(onde, banco.numeroDesconhecido)
                           .arg(registrados)
                           .arg(erro.isEmpty() ? QString() : QStringLiteral(": ") + erro);
    }
    return achados;
}

}  // namespace escolas
