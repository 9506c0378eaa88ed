#include "support/HistoriaSemeada.h"
#include "support/HistoriaDaContaMudada.h"
#include "support/HistoriaDosReenvios.h"
#include "db/Consulta.h"

#include "app/MatriculaAutomatica.h"
#include "app/Sessao.h"
#include "app/UtilitariosDoAno.h"
#include "billing/GeracaoDasEdicoes.h"
#include "billing/GeracaoDeCarnes.h"
#include "bank/BaixaPorRetorno.h"
#include "bank/RemessaUnibanco.h"
#include "db/Banco.h"
#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/Planos.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "settlement/Baixa.h"
#include "support/EscolaDasJanelas.h"
#include "support/HistoriaDoBB.h"
#include "support/HistoriaDosGeradores.h"
#include "support/LivroDasFamilias.h"
#include "support/LivroDaHistoria.h"
#include "support/SorteDoAno.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <random>

namespace escolas {

std::optional<MesEstudado> Percurso::em(const QString& ano, int mes) const
{
    for (const MesEstudado& m : meses)
        if (m.ano == ano && m.mes == mes)
            return m;
    return std::nullopt;
}

Escola Historia::doAno(const QString& ano) const
{
    Escola e = escola;
    e.ano = ano;
    e.anoAnterior = QString::number(ano.toInt() - 1);
    e.forma.ano = ano.toInt();
    return e;
}

QString Momento::chave(const QString& unidade, const QString& ano, const QString& rgm)
{
    return unidade + QLatin1Char('/') + ano + QLatin1Char('/') + rgm;
}

const RegistroNoMomento* Momento::registro(const QString& unidade, const QString& ano, const QString& rgm) const
{
    const auto r = registros.constFind(chave(unidade, ano, rgm));
    return r == registros.cend() ? nullptr : &*r;
}

bool Momento::estudou(const QString& unidade, const QString& ano, const QString& rgm, const QDate& noMes) const
{
    return noMes.isValid() && estudados.contains(chave(unidade, ano, rgm) + noMes.toString(QStringLiteral("/MM/yyyy")));
}

namespace {

thread_local OlharDoMomento olharDoMomento;
thread_local QList<std::pair<QString, OlharDoMomento>> olharesDeCada;

// The tables a moment holds (Momento), read once for every look at it;
// the reason when a read failed.
QString leOMomento(Momento& m)
{
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM XOVDCAR")))
        return QStringLiteral("a tabela de títulos não foi lida: ") + q.lastError().text();
    QStringList colunas;
    const QSqlRecord r = db::colunasDe(q);
    for (int i = 0; i < r.count(); ++i)
        colunas << r.fieldName(i).toUpper();
    while (q.next()) {
        QVariantMap l;
        for (int i = 0; i < colunas.size(); ++i)
            l.insert(colunas.at(i), q.value(i));
        m.titulos << l;
    }
    if (!q.exec(QStringLiteral("SELECT HISNUMUNI, HISANOLET, HISNUMMAT, HISTIPMAT, HISNUMSER, HISTIPTUR, HIS_ARQ_REM, HISTRAN FROM XOVDHIS")))
        return QStringLiteral("os históricos não foram lidos: ") + q.lastError().text();
    while (q.next()) {
        RegistroNoMomento r;
        r.tipo = q.value(3).toString().trimmed();
        r.serie = q.value(4).toString().trimmed();
        r.turma = q.value(5).toString().trimmed();
        r.remessa = q.value(6).toString().trimmed() == QLatin1String("S");
        r.transferencia = q.value(7).toDate();
        m.registros.insert(Momento::chave(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()), r);
    }
    for (const Percurso& c : m.h.criancas)
        for (const MesEstudado& e : c.meses) {
            const QString mes = QStringLiteral("/%1/%2").arg(e.mes, 2, 10, QLatin1Char('0')).arg(e.anoCivil());
            m.estudados.insert(Momento::chave(e.unidade, e.ano, e.rgm) + mes);
            if (e.emDuas())
                m.estudados.insert(Momento::chave(e.tambemUnidade, e.ano, e.tambemRgm) + mes);
        }
    return {};
}

}  // namespace

OlhaOsMomentos::OlhaOsMomentos(OlharDoMomento olhar) : anterior_(std::exchange(olharDoMomento, std::move(olhar))) {}

OlhaOsMomentos::OlhaOsMomentos(std::function<QStringList(const Historia& ateAgora, const QString& momento)> olhar)
    : OlhaOsMomentos(OlharDoMomento([olhar = std::move(olhar)](const Momento& m) { return olhar(m.h, m.nome); }))
{
}

OlhaOsMomentos::~OlhaOsMomentos() { olharDoMomento = std::move(anterior_); }

QStringList umaVezCada(const QStringList& achadosNosMomentos)
{
    QStringList achados;
    QSet<QString> vistos;
    for (const QString& a : achadosNosMomentos)
        if (!vistos.contains(a.section(QStringLiteral(": "), 1))) {
            vistos.insert(a.section(QStringLiteral(": "), 1));
            achados << a;
        }
    return achados;
}

bool olhaOsMomentos() { return bool(olharDoMomento); }

OlhaOsMomentosDeCada::OlhaOsMomentosDeCada(QList<std::pair<QString, OlharDoMomento>> olhares)
    : anteriores_(std::exchange(olharesDeCada, std::move(olhares)))
{
}

OlhaOsMomentosDeCada::~OlhaOsMomentosDeCada() { olharesDeCada = std::move(anteriores_); }

namespace {

// The rows the connection has inserted, changed and deleted so far in each
// table, by the server's own count; the reason when it could not be read.
struct Gravadas {
    qint64 inseridas = 0, alteradas = 0, apagadas = 0;
};
QMap<QString, Gravadas> linhasGravadas(QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    QMap<QString, Gravadas> porTabela;
    if (!q.exec(QStringLiteral("SELECT TRIM(t.MON$TABLE_NAME), r.MON$RECORD_INSERTS, r.MON$RECORD_UPDATES, r.MON$RECORD_DELETES "
                               "FROM MON$TABLE_STATS t JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = t.MON$RECORD_STAT_ID "
                               "JOIN MON$ATTACHMENTS a ON a.MON$STAT_ID = t.MON$STAT_ID "
                               "WHERE a.MON$ATTACHMENT_ID = CURRENT_CONNECTION"))) {
        *erro = q.lastError().text();
        return porTabela;
    }
    while (q.next())
        porTabela.insert(q.value(0).toString(), {q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong()});
    return porTabela;
}

// What a look wrote that stays, table by table ("XOVDCAR 3 inserida(s), 0
// alterada(s), 0 apagada(s)"). Not counted: the engine's own tables (a page
// of a table that grew) and the receipts the units of work of the lists
// write and delete again once committed, every one inserted deleted.
QStringList gravadasEntre(const QMap<QString, Gravadas>& antes, const QMap<QString, Gravadas>& depois)
{
    QStringList tabelas;
    for (auto t = depois.cbegin(); t != depois.cend(); ++t) {
        const Gravadas a = antes.value(t.key());
        const qint64 inseridas = t->inseridas - a.inseridas, alteradas = t->alteradas - a.alteradas,
                     apagadas = t->apagadas - a.apagadas;
        if ((inseridas == 0 && alteradas == 0 && apagadas == 0) || t.key().startsWith(QLatin1String("RDB$"))
            || (t.key() == QLatin1String("MORVALINE_RECIBO") && alteradas == 0 && inseridas == apagadas))
            continue;
        tabelas << QStringLiteral("%1 %2 inserida(s), %3 alterada(s), %4 apagada(s)").arg(t.key()).arg(inseridas).arg(alteradas).arg(apagadas);
    }
    return tabelas;
}

}  // namespace

namespace {

// The history's own draws (a raw engine gives the same numbers everywhere).
class Sorte {
public:
    explicit Sorte(quint64 semente) : motor_(semente ^ 0x4157051A0ULL) {}
    int ate(int n) { return n <= 1 ? 0 : int(motor_() % quint64(n)); }
    int entre(int de, int ate_) { return de + ate(ate_ - de + 1); }
    bool chance(int porCento) { return ate(100) < porCento; }

private:
    std::mt19937_64 motor_;
};

}  // namespace

Forma formaDaHistoria(quint64 semente)
{
    Forma f = sorteia(semente);
    f.geraTitulos = f.baixas = f.refinancia = f.retorno = false;
    f.notas = f.carnes = f.boletos = false;
    // The school's RGM counter, from a series of its own: a third of the
    // schools are new, a third number their students across 9999 (the
    // first year's students or the children moved with a new RGM), a third
    // have numbered past it long ago.
    // A school with twins keeps the counter its shape gives them.
    Sorte s(semente ^ 0x26A5ULL);
    const bool comGemeos = std::any_of(f.familias.cbegin(), f.familias.cend(), [](const Familia& familia) {
        return std::any_of(familia.filhos.cbegin(), familia.filhos.cend(), [](const Filho& c) { return c.gemeo; });
    });
    switch (comGemeos ? 0 : s.ate(3)) {
    case 1: f.ultimoRgm = 9999 - s.entre(1, qMax(1, f.alunos())); break;
    case 2: f.ultimoRgm = s.entre(10000, 98999); break;
    default: break;
    }
    // Some new schools have their RGM counter one or two numbers short of
    // its end: a child moved with a new RGM then finds it at its end.
    Sorte fim(semente ^ 0xF1F1ULL);
    if (f.ultimoRgm == 0 && fim.chance(40))
        f.ultimoRgm = 99999 - f.alunos() - fim.entre(0, 1);
    // The counter's late charges, as a school types them: a fine of a few
    // percent (some to four decimals) and a daily interest for each month.
    Sorte juros(semente ^ 0x3A7A5ULL);
    static const char* const kMultas[] = {"2", "2,5", "1,9998", "10", "3,3333"};
    static const char* const kDiarios[] = {"0,33", "0,0333", "1", "0,5", "0,1234", "0"};
    f.multaDoBalcao = QString::fromLatin1(kMultas[juros.ate(5)]);
    for (int m = 0; m < 12; ++m)
        f.jurosDoBalcao << QString::fromLatin1(kDiarios[juros.ate(6)]);
    return f;
}

namespace {

// How a child's next school year is billed.
enum class Calendario {
    Comum,         // parcel 01 to 12 in January to December, month by month
    Treze,         // "Qtd Parcelas" 13, the whole year's booklet run in December before it
    AgostoAJulho,  // the plan register's rows: parcel 01 in August, 12 in July of the year after
};

// A child followed, with where he is now.
struct Acompanhado {
    Percurso percurso;
    Aluno aluno;        // his latest record as typed (unit, RGM, series)
    bool estuda = true; // enrolled in the current year
    bool estudaNoProximo = true;  // and in the next one (the year turn says)
    Calendario proximo = Calendario::Comum;
    bool semMudanca = false;  // his year ended in July of this calendar year: he does not move in it
    QString tambem;           // a second unit where his RGM holds an open record of the year too
    bool saiEVolta = false;   // he leaves the school this year and comes back (Vida::saiEVolta)
    // His school year billed from August to July whose January to July are
    // this calendar year's (Vida::deAgostoAJulho), and his record then;
    // empty: none.
    QString anoAteJulho;
    Aluno ateJulho;
};

// A move of a month: the child (his index), the unit he goes to, with his
// RGM or a new one, and the day he leaves.
struct Mudanca {
    int crianca = -1;
    QString destino;
    bool mesmoRgm = false;
    int dia = 1;
};

}  // namespace

std::optional<TitulosNoMomento> titulosAgora(QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral(
            "SELECT CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, COALESCE(CARCODEVE, 0), TRIM(COALESCE(CARNUMBAN, '')), "
            "TRIM(LEADING '0' FROM TRIM(COALESCE(CARNOSSO, ''))), CARDATPAG, CAST(ROUND(COALESCE(CARVALPAG, 0) * 100, 0) AS BIGINT), "
            "CAST(ROUND(COALESCE(CARVALMUL, 0) * 100, 0) AS BIGINT), COALESCE(CARTIPBAI, ''), CARDATCRE FROM XOVDCAR"))) {
        *erro = q.lastError().text();
        return std::nullopt;
    }
    TitulosNoMomento titulos;
    while (q.next()) {
        QStringList chave;
        for (int i = 0; i < 6; ++i)
            chave << q.value(i).toString().trimmed();
        TituloNoMomento t;
        t.banco = q.value(6).toString();
        t.nosso = q.value(7).toString();
        const QDate pago = q.value(8).toDate();
        t.aberto = !pago.isValid() || pago < QDate(1950, 1, 1);
        t.estado = QStringLiteral("pago em %1, %2 centavos, multa %3, baixa \"%4\", crédito %5")
                       .arg(pago.toString(QStringLiteral("dd/MM/yyyy")))
                       .arg(q.value(9).toLongLong())
                       .arg(q.value(10).toLongLong())
                       .arg(q.value(11).toString().trimmed(), q.value(12).toDate().toString(QStringLiteral("dd/MM/yyyy")));
        titulos.insert(chave.join(QLatin1Char('/')), t);
    }
    return titulos;
}

// Whether his unit holds a fee title of the year for a parcel after the
// month `depoisDe`: billed ahead, as the "Anual" run bills a newcomer.
static bool cobradoAdiante(const TitulosNoMomento& titulos, const Aluno& a, const QString& ano, int depoisDe)
{
    const QString prefixo = QStringLiteral("%1/%2/%3/P/").arg(a.unidade, ano, a.rgm);
    for (auto t = titulos.cbegin(); t != titulos.cend(); ++t)
        if (t.key().startsWith(prefixo) && t.key().section(QLatin1Char('/'), 4, 4).toInt() > depoisDe)
            return true;
    return false;
}

bool quitadoPeloRetorno(const TituloNoMomento& depois, const QDate& pagamento, qint64 centavos)
{
    return depois.estado.startsWith(
        QStringLiteral("pago em %1, %2 centavos, multa 0, baixa \"A\"").arg(pagamento.toString(QStringLiteral("dd/MM/yyyy"))).arg(centavos));
}

QString gravaORetorno(QByteArray conteudo, QByteArray trailer, int sequencia, const QString& caminho)
{
    trailer.replace(394, 6, QByteArray::number(sequencia + 1).rightJustified(6, '0'));
    conteudo += trailer + "\r\n";
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
        return f.errorString();
    return {};
}

QString leORetorno(const Historia& h, const QString& ano, cnab::BancoDoRetorno banco, RetornoLido& lido)
{
    QString motivo;
    const auto antes = titulosAgora(&motivo);
    if (!antes)
        return motivo;
    lido.antes = *antes;
    {
        const Escola e = h.doAno(ano);
        const NaUnidade login(e, lido.unidade);
        ContextoDaSessao contexto;
        contexto.unidadeDoCaption = contexto.unidadeAtual = lido.unidade;
        contexto.ano = ano;
        contexto.anos = QStringList{e.anoAnterior, e.ano};
        contexto.tipoEscola = e.forma.edicao;
        const bank::ResultadoDoArquivo r = bank::processaArquivoDeRetorno(lido.arquivo, banco, contexto);
        if (!r.gravado)
            return QStringLiteral("retorno %1 na unidade %2: ").arg(QFileInfo(lido.arquivo).fileName(), lido.unidade) + r.erro;
        if (!bank::renomeiaProcessado(lido.arquivo, &motivo))
            return motivo;
    }
    const auto depois = titulosAgora(&motivo);
    if (!depois)
        return motivo;
    lido.depois = *depois;
    return {};
}

void guardaORetorno(Historia& h, const RetornoLido& lido)
{
    const QString como = QStringLiteral("retorno do banco %1 (%2)").arg(lido.banco, QFileInfo(lido.arquivo).fileName());
    for (qsizetype i = 0; i < lido.titulos.size() && i < lido.linhas.size(); ++i)
        if (!lido.titulos.at(i).isEmpty())
            h.escola.livro.pagaPeloBanco(lido.titulos.at(i), lido.pagamento, lido.linhas.at(i).second, como);
    h.retornos << lido;
}

namespace {

// The remittance files in the folder.
QStringList remessasNaPasta(const QString& pasta)
{
    QStringList lista;
    for (const QString& nome : QDir(pasta).entryList({QStringLiteral("*.rem")}, QDir::Files, QDir::Name))
        lista << pasta + QLatin1Char('/') + nome;
    return lista;
}

class Vida {
public:
    Vida(Historia& h, const QString& pasta, quint64 semente)
        : h_(h), pasta_(pasta), sorte_(semente), sorteDoBanco_(semente ^ 0xB4A7C0B5ULL),
          sorteDoCalendario_(semente ^ 0xCA1E4DA0ULL), sorteDasMudancas_(semente ^ 0x30DA4CA5ULL), semente_(semente)
    {
    }

    QString vive();

private:
    QString mes(const QString& ano, int mes, int mesDaTransferencia);
    QString transfere(Acompanhado& c, const QString& ano, int mes, const QString& destino, bool mesmoRgm, int dia = 1);
    QList<Mudanca> mudancasDoMes(const QString& ano, int mes) const;
    // de novo: the run made again after a title was deleted, its files in a
    // folder of their own (the window would not write over the first's).
    QString roda(const QString& ano, int parcela, const QString& unidade, bool deNovo = false);
    QString viraOAno(const QString& ano);
    // The student window's save of a's record of the year. "Qtd Parcelas"
    // is typed only when given: an edit leaves it as the window loads it
    // from his row (the count the yearly runs bill him in, whichever year's
    // record is saved), a new record as the window opens.
    QString salva(const Aluno& a, const QString& ano, const QString& tipo, const QString& transferencia, const char* modo,
                  masterdata::ResultadoDaGravacao* r = nullptr, const QString& parcelas = {}, const QString& matricula = {},
                  const QString& rgmAnterior = {}, const QString& chamada = {});
    QString fecha(const QString& ano, int mes, int mesDaTransferencia);
    QString foraDoCalendario(const QString& ano);
    QString deAgostoAJulho(const QString& ano);
    // Whether the unit bills the school year from August to July.
    bool deAgosto(const QString& ano, const QString& unidade) const
    {
        return h_.anos.indexOf(ano) >= 1 && h_.unidadesDeAgosto.contains(unidade);
    }
    // The unit billed from August to July whose clerk bills the school
    // year's whole year in its August by the batch run's yearly kind
    // ("Anual", every student), instead of month by month: drawn for the
    // first such year (the second lived, whose January to July the history
    // lives too), on a stream of its own; empty: none.
    QString anualDeAgosto(const QString& ano) const
    {
        if (h_.anos.indexOf(ano) != 1 || !deAgosto(ano, h_.unidadesDeAgosto.value(0)))
            return {};
        auto m = sorteDoAno(semente_, int(h_.anos.indexOf(ano)), 0xA6A1ULL);
        return entre(m, 0, 1) == 0 ? QString() : h_.unidadesDeAgosto.at(entre(m, 0, int(h_.unidadesDeAgosto.size()) - 1));
    }
    QString cobraOAnoDeAgosto(const QString& ano, const QString& unidade);
    QString mudaDeClasseAteJulho(const QString& ano, int mes);
    QString trezeParcelasDeAgosto(const QString& proximo, const QString& unidade);
    QString cobraOsTrezeDeAgosto(const QString& ano);
    // The child of a record of the unit's school year as a save of it
    // through the student window types him, so that the save moves nothing
    // but what the clerk changes; none when it would change his type,
    // discount or due day (his row's of now and of that year alike), or he
    // left, or his booklets are unticked.
    std::optional<Aluno> salvoComoEsta(const QString& unidade, const QString& ano, const MatriculaDoLivro& m) const;
    // That record saved again with what the child a holds ("Qtd Parcelas"
    // when given) and a new roll-call number, or his own (mesmaChamada);
    // the numbers the history's later saves type stay theirs.
    QString salvaDeNovo(const Aluno& a, const QString& ano, const MatriculaDoLivro& m, const QString& parcelas = {},
                        bool mesmaChamada = false);
    // The batch run's yearly kind ("Anual") typed for one RGM in the month
    // given ("hoje" its day), its file at arquivo, set against the ledger's
    // year of as many parcels as the history's saves left in "Qtd Parcelas"
    // on his row (registraOCarneDoAno); its title count in titulos. Empty,
    // or what failed.
    QString carneAnualDoRgm(const QString& ano, const QString& unidade, const QString& rgm, int mes, const QDate& hoje,
                            const QString& arquivo, const QString& causa, int* titulos);
    QString cobraAMatricula(const QString& ano, int mes);
    QString carneDoAno(Acompanhado& c, const QString& proximo);
    QStringList unidadesComAlunos(const QString& ano, QString* erro) const;
    std::optional<QString> tipoNoAno(const QString& unidade, const QString& ano, const QString& rgm, QString* erro) const;
    void marcaPagamento(const QString& ano, const Aluno& a, int mes, int anoCivil = 0);
    static QDate fimDoMes(const QString& ano, int mes)
    {
        const QDate primeiro(ano.toInt(), mes, 1);
        return primeiro.addDays(primeiro.daysInMonth() - 1);
    }
    QString leRetorno(const QString& ano, int mes, bool todasAsLinhas);
    QString remessaDoReal(const QString& ano, int mes, const QString& unidade);
    QString segundoRetornoDoReal(const QString& ano, int mes);
    QString imprime(const QString& ano, int mes, int mesDaTransferencia);
    QString saiNoMeioDoAno(const QString& ano, int mes);
    QString duasUnidades(const QString& ano, int mes);
    QString saiEVolta(const QString& ano, int mes);
    QList<DevedorDaHistoria> devedores(const QString& ano) const;
    void passo(const QString& texto) { h_.passos << texto; }
    void momento(const QString& ano, int mes, bool fimDoMes);

    Historia& h_;
    QString pasta_;
    Sorte sorte_;
    // The bank files' own draws, so the rest of the history stays what it
    // was for every seed: the month of the remittances and of the first
    // return.
    Sorte sorteDoBanco_;
    int mesDaRemessa_ = 0, mesDoRetorno_ = 0, mesDoReal_ = 0;
    // The billing of the next school year that leaves the calendar year:
    // its own draws, and the month its enrolment is billed (11 or 12).
    Sorte sorteDoCalendario_;
    int mesDaMatricula_ = 0;
    QList<Acompanhado> criancas_;
    int chamada_ = 60;
    // The RGM moved with the same number and the unit he left.
    std::pair<QString, QString> transferidoComOMesmoRgm_;
    // The draws of the moves' days and of their place among the month's
    // runs, and of the unit that runs a month late.
    Sorte sorteDasMudancas_;
    quint64 semente_;
    // The unit that left its run of a month for the month after, and that
    // month (0: none).
    QString atrasada_;
    int mesAtrasado_ = 0;
    // The child enrolled in a second unit while his record in the first
    // stays open: the school year (its index; -1: none), the month of the
    // second enrolment and the month he leaves the first; the child.
    Sorte sorteDasDuas_{semente_ ^ 0xD0A5D0A5ULL};
    int anoDasDuas_ = -1, inicioDasDuas_ = 0, fimDasDuas_ = 0;
    int criancaDasDuas_ = -1;
    // The counter's payments: their own draws, and those marked and not made yet.
    Sorte sorteDoBalcao_{semente_ ^ 0xBA1C40ULL};
    QList<PagamentoMarcado> marcados_;
    // The event titles the counter takes in each year (by its index), as
    // drawn for it and taken so far.
    QMap<int, EventosNoBalcao> eventosNoBalcao_;
    // The unit that closes (fecha): its own draws.
    Sorte sorteDoFechamento_{semente_ ^ 0xF3C4AD0ULL};
    // The children who leave the school and come back (saiEVolta): its own
    // draws; each child, the month he leaves and the month he comes back,
    // and whether under his RGM.
    Sorte sorteDaVolta_{semente_ ^ 0x5A1E701AULL};
    struct Volta {
        int crianca = -1;
        int sai = 0, volta = 0;
        bool mesmoRgm = true;
        QString unidade, rgm, data;  // where he left, under which RGM, on which day
    };
    QList<Volta> voltas_;
    // The 114 of the first year: a newcomer enrolled after October's runs
    // who leaves before it, his record "T" with "Gerar Carnê" unticked and
    // no title; its own draws.
    Sorte sorteDoDesistente_{semente_ ^ 0xDE5157E0ULL};
    QString desisteAntesDo114(const QString& ano);
    // The units billed from August to July (deAgostoAJulho): their own draws.
    Sorte sorteDoAgosto_{semente_ ^ 0xA605701AULL};
};

// The look at the moment (OlhaOsMomentos), when one stands.
void Vida::momento(const QString& ano, int mes, bool fimDoMes)
{
    if (!olharDoMomento && olharesDeCada.isEmpty())
        return;
    Historia agora = h_;
    for (const Acompanhado& c : std::as_const(criancas_))
        agora.criancas << c.percurso;
    const QDate primeiro(ano.toInt(), mes, 1);
    Momento m{agora,
              fimDoMes ? QStringLiteral("fim de %1/%2").arg(ui::doisDigitos(mes), ano)
                       : QStringLiteral("%1/%2, antes das gerações do mês").arg(ui::doisDigitos(mes), ano),
              ano,
              mes,
              fimDoMes,
              primeiro.addDays(primeiro.daysInMonth() - 1)};
    const QString falha = leOMomento(m);
    if (olharDoMomento) {
        const QStringList achados = falha.isEmpty() ? olharDoMomento(m) : QStringList{falha};
        for (const QString& achado : achados)
            h_.achadosNosMomentos << m.nome + QStringLiteral(": ") + achado;
    }
    // The looks one after another on the same school: each must leave it as
    // it found it, for the next look and the history's own course.
    QString erro;
    QMap<QString, Gravadas> gravadas = olharesDeCada.isEmpty() ? QMap<QString, Gravadas>() : linhasGravadas(&erro);
    for (const auto& [nome, olhar] : std::as_const(olharesDeCada)) {
        QStringList& deste = h_.achadosDosOlhares[nome];
        agora.achadosNosMomentos = deste;
        QStringList achados = falha.isEmpty() ? olhar(m) : QStringList{falha};
        const QMap<QString, Gravadas> depois = linhasGravadas(&erro);
        if (const QStringList tabelas = gravadasEntre(gravadas, depois); !tabelas.isEmpty())
            achados << QStringLiteral("o olhar gravou no banco: ") + tabelas.join(QStringLiteral(", "));
        if (!erro.isEmpty())
            achados << QStringLiteral("as linhas gravadas não foram contadas: ") + erro;
        gravadas = depois;
        for (const QString& achado : std::as_const(achados))
            deste << m.nome + QStringLiteral(": ") + achado;
    }
}

QString Vida::salva(const Aluno& a, const QString& ano, const QString& tipo, const QString& transferencia, const char* modo,
                    masterdata::ResultadoDaGravacao* resultado, const QString& parcelas, const QString& matricula,
                    const QString& rgmAnterior, const QString& chamada)
{
    masterdata::FichaDoAluno f = escola_das_janelas::ficha(a.nome, a.serie, a.turma,
                                                           chamada.isEmpty() ? ui::doisDigitos(++chamada_ % 99 + 1) : chamada, tipo,
                                                           a.familia);
    f.nome = a.nome;
    f.rgm = qstrcmp(modo, masterdata::kModoInclusao) == 0 ? QString() : a.rgm;
    f.percDesconto = a.desconto;
    f.diaVencimento = a.dia ? QString::number(a.dia) : QString();
    if (a.mensalidadeDigitada > 0)
        f.valorMensal = QStringLiteral("%1,%2").arg(a.mensalidadeDigitada / 100).arg(a.mensalidadeDigitada % 100, 2, 10, QLatin1Char('0'));
    f.dataTransferencia = transferencia;
    if (!parcelas.isEmpty())
        f.qtdParcelas = parcelas;
    else if (const AlunoDoLivro* linha = h_.escola.livro.aluno(a.unidade, a.rgm);
             linha && !linha->parcelas.isEmpty() && qstrcmp(modo, masterdata::kModoEdicao) == 0)
        f.qtdParcelas = linha->parcelas;
    if (!matricula.isEmpty())
        f.dataMatricula = matricula;
    f.rgmAnterior = rgmAnterior;
    f.gerarCarne = !a.semCarne;
    // Edition 6's clerks save through its own student window, "% Desconto"
    // left empty where the child has none.
    const masterdata::Edicao janela = h_.escola.forma.edicao == 6 ? masterdata::Edicao::Tovane : masterdata::Edicao::Generica;
    const auto r = escola_das_janelas::salvaAluno(f, a.unidade, ano, h_.anos, modo, janela);
    if (resultado)
        *resultado = r;
    if (!r.gravado)
        return QStringLiteral("o aluno \"%1\" (RGM %2) não foi gravado na unidade %3 em %4 como \"%5\"")
            .arg(a.nome, a.rgm, a.unidade, ano, tipo);
    h_.escola.livro.matricula(MatriculaDoLivro{a.unidade, ano, r.rgm.isEmpty() ? a.rgm : r.rgm, a.serie, a.turma, tipo, a.desconto,
                                               a.dia, a.mensalidadeDigitada, QStringLiteral("ficha"),
                                               QDate::fromString(transferencia, QStringLiteral("dd/MM/yyyy")), !a.semCarne,
                                               QDate::fromString(matricula, QStringLiteral("dd/MM/yyyy")), f.chamada,
                                               r.codigoFamilia.isEmpty() ? a.familia : r.codigoFamilia, f.qtdParcelas});
    return {};
}

QStringList Vida::unidadesComAlunos(const QString& ano, QString* erro) const
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT DISTINCT HISNUMUNI FROM XOVDHIS WHERE HISANOLET = ? ORDER BY 1"));
    q.addBindValue(ano);
    QStringList lista;
    if (!q.exec()) {
        *erro = q.lastError().text();
        return lista;
    }
    while (q.next())
        lista << q.value(0).toString().trimmed();
    return lista;
}

std::optional<QString> Vida::tipoNoAno(const QString& unidade, const QString& ano, const QString& rgm, QString* erro) const
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT HISTIPMAT FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMMAT = ?"));
    q.addBindValue(unidade);
    q.addBindValue(ano);
    q.addBindValue(rgm);
    if (!q.exec()) {
        *erro = q.lastError().text();
        return std::nullopt;
    }
    if (!q.next())
        return QString();
    return q.value(0).toString().trimmed();
}

// A payment from 5 days before the parcel's due date to 60 days after it;
// a quarter of them partial, a fifth undone the month after (only one paid
// without a cheque is undone: after twenty payments with none undone yet,
// each is marked to be, until one is).
void Vida::marcaPagamento(const QString& ano, const Aluno& a, int mes, int anoCivil)
{
    PagamentoMarcado m;
    m.ano = ano;
    m.unidade = a.unidade;
    m.rgm = a.rgm;
    m.serie = a.serie;
    m.parcela = ui::doisDigitos(mes);
    m.dias = sorteDoBalcao_.entre(-5, 60);
    m.parcial = sorteDoBalcao_.chance(25);
    m.desfaz = sorteDoBalcao_.chance(20);
    if (h_.pagamentosNoBalcao.size() >= 20
        && std::none_of(h_.pagamentosNoBalcao.cbegin(), h_.pagamentosNoBalcao.cend(),
                        [](const PagamentoNoCaixa& p) { return p.tipo == PagamentoNoCaixa::Tipo::Desfeito; }))
        m.desfaz = true;
    m.ate = fimDoMes(anoCivil ? QString::number(anoCivil) : ano, mes).addDays(qMax(0, m.dias));
    marcados_ << m;
}

// "T" and the transfer date (the day given) in the old unit, then the child
// in the destination's first series, enrolled there on that day: a new
// student with a new RGM, or his RGM saved again there. When the school's
// RGM counter is at its end, the student window refuses the new student:
// the history keeps what it said and saves his RGM there instead.
namespace {

// The save of a move names the open titles of the months from then on that
// the unit he left holds, and asks whether to delete them: the history's
// clerk keeps them, so the month he moved in stays billed where its months
// say (the unit he left, when it had billed that month).
struct MantemOsTitulosDeixados final : ui::Mensagens {
    ui::Mensagens* anterior = &ui::mensagens();
    MantemOsTitulosDeixados() { ui::instalaMensagens(this); }
    ~MantemOsTitulosDeixados() override { ui::instalaMensagens(anterior); }
    ui::Resposta mostra(const QString& titulo, const QString& texto, ui::Icone icone, ui::Botoes botoes) override
    {
        if (titulo == QStringLiteral("Transferência") && botoes == ui::Botoes::SimNao)
            return ui::Resposta::Nao;
        return anterior->mostra(titulo, texto, icone, botoes);
    }
};

}  // namespace

QString Vida::transfere(Acompanhado& c, const QString& ano, int mes, const QString& destino, bool mesmoRgm, int dia)
{
    const QString data = QStringLiteral("%1/%2/%3").arg(ui::doisDigitos(dia), ui::doisDigitos(mes), ano);
    QString motivo;
    {
        // He leaves the unit: no more booklets there ("Gerar Carnê"
        // unticked).
        const MantemOsTitulosDeixados mantem;
        Aluno sai = c.aluno;
        sai.semCarne = true;
        motivo = salva(sai, ano, QStringLiteral("T"), data, masterdata::kModoEdicao);
    }
    if (!motivo.isEmpty())
        return motivo;
    Aluno novo = c.aluno;
    novo.unidade = destino;
    novo.serie = h_.escola.forma.series.value(destino.toInt() - 1).value(0).codigo;
    novo.turma = QStringLiteral("A");
    novo.tipo = QStringLiteral("N");
    masterdata::ResultadoDaGravacao r;
    {
        const OQueAJanelaDisse disse;
        motivo = salva(novo, ano, QStringLiteral("N"), QString(), mesmoRgm ? masterdata::kModoEdicao : masterdata::kModoInclusao, &r,
                       {}, data);
        if (!motivo.isEmpty() && !mesmoRgm && disse.texto().contains(QStringLiteral("chegou ao último número"))) {
            passo(QStringLiteral("%1: a ficha não numerou um RGM novo em %2/%3 (\"%4\"); ele segue com o seu")
                      .arg(c.percurso.nome, ui::doisDigitos(mes), ano, disse.texto().section(QLatin1Char('\n'), 0, 0)));
            h_.rgmNoFim << disse.texto();
            mesmoRgm = true;
            motivo = salva(novo, ano, QStringLiteral("N"), QString(), masterdata::kModoEdicao, &r, {}, data);
        }
    }
    if (!motivo.isEmpty())
        return motivo;
    novo.rgm = r.rgm;
    if (!c.percurso.rgms.contains(novo.rgm))
        c.percurso.rgms << novo.rgm;
    const QString como = QStringLiteral("transferido da unidade %1 (RGM %2) para a %3 (RGM %4, %5) em %6")
                             .arg(c.aluno.unidade, c.aluno.rgm, destino, novo.rgm,
                                  mesmoRgm ? QStringLiteral("o mesmo") : QStringLiteral("novo"), data);
    c.percurso.como += (c.percurso.como.isEmpty() ? QString() : QStringLiteral("; ")) + como;
    passo(QStringLiteral("%1: %2").arg(c.percurso.nome, como));
    c.aluno = novo;
    return {};
}

QString Vida::viraOAno(const QString& ano)
{
    const QString proximo = QString::number(ano.toInt() + 1);
    const QStringList unidades = h_.escola.unidades;
    // One unit files its next year's parameters late, after the utilities.
    const QString atrasada = unidades.size() > 1 ? unidades.at(sorte_.ate(int(unidades.size()))) : QString();
    QString motivo;
    const Escola eProximo = h_.doAno(proximo);
    auto abreOAno = [&](const QString& unidade) -> QString {
        if (!escola_das_janelas::cadastraParametros(unidade, proximo, &motivo, h_.escola.forma.multaDoBalcao,
                                                    h_.escola.forma.jurosDoBalcao))
            return QStringLiteral("parâmetros de %1 em %2: ").arg(proximo, unidade) + motivo;
        const NaUnidade login(h_.doAno(ano), unidade);
        const ResultadoDaMatriculaAutomatica r = TransfereAlunos(unidade, ano);
        if (!r.concluida)
            return QStringLiteral("matrícula automática de %1 em %2: ").arg(unidade, ano) + r.erro;
        QStringList series;
        for (const Serie& serie : h_.escola.forma.series.value(unidade.toInt() - 1))
            series << serie.codigo;
        h_.escola.livro.matriculaAutomatica(unidade, ano, series);
        passo(QStringLiteral("unidade %1: parâmetros de %2 e matrícula automática (%3 gravadas, %4 sem próxima série, %5 saídos)")
                  .arg(unidade, proximo)
                  .arg(r.gravadas)
                  .arg(r.semProximaSerie)
                  .arg(r.saidos));
        return {};
    };
    for (const QString& unidade : unidades)
        if (unidade != atrasada && !(motivo = abreOAno(unidade)).isEmpty())
            return motivo;
    {
        const NaUnidade login(eProximo, unidades.first());
        const ResultadoDoUtilitario zera = zeraDescontos(proximo);
        const ResultadoDoUtilitario confirma = confirmaMatriculas(proximo);
        if (zera.situacao == SituacaoDoUtilitario::Falhou || confirma.situacao == SituacaoDoUtilitario::Falhou)
            return QStringLiteral("utilitários 112/114 de %1: %2 %3").arg(proximo, zera.erro, confirma.erro);
        if (zera.situacao == SituacaoDoUtilitario::Executado)
            h_.escola.livro.zeraDescontos(proximo);
        passo(QStringLiteral("112 e 114 de %1 na unidade %2: %3 descontos zerados, %4 matrículas removidas")
                  .arg(proximo, unidades.first())
                  .arg(zera.linhas)
                  .arg(confirma.linhas));
    }
    if (!atrasada.isEmpty() && !(motivo = abreOAno(atrasada)).isEmpty())
        return motivo;

    // The followed children still studying: one leaves at the year's end,
    // one's "T" record of the next year is deleted again, the others keep
    // the record the automatic enrolment gave or are re-enrolled (some
    // leave).
    QList<int> ficam;
    for (int i = 0; i < criancas_.size(); ++i)
        if (criancas_.at(i).estuda)
            ficam << i;
        else
            criancas_[i].estudaNoProximo = false;
    const int sai = ficam.isEmpty() ? -1 : ficam.takeAt(sorte_.ate(int(ficam.size())));
    const int desfaz = ficam.isEmpty() ? -1 : ficam.takeAt(sorte_.ate(int(ficam.size())));
    for (int i = 0; i < criancas_.size(); ++i) {
        Acompanhado& c = criancas_[i];
        if (!c.estuda)
            continue;
        const std::optional<QString> tipo = tipoNoAno(c.aluno.unidade, proximo, c.aluno.rgm, &motivo);
        if (!tipo)
            return motivo;
        const char* modo = masterdata::kModoEdicao;
        if (i == sai || i == desfaz) {
            motivo = salva(c.aluno, proximo, QStringLiteral("T"), QStringLiteral("01/01/") + proximo, modo);
            if (!motivo.isEmpty())
                return motivo;
            if (i == desfaz) {
                const NaUnidade login(eProximo, c.aluno.unidade);
                masterdata::FichaDoAluno f;
                f.rgm = c.aluno.rgm;
                if (!masterdata::excluiHistorico(c.aluno.unidade, proximo, f, true))
                    return QStringLiteral("o histórico de %1 de %2 não foi excluído").arg(proximo, c.aluno.rgm);
                h_.escola.livro.excluiMatricula(c.aluno.unidade, proximo, c.aluno.rgm);
            }
            c.estudaNoProximo = false;
            const QString como = i == sai ? QStringLiteral("sai no fim de %1 (\"T\" em %2)").arg(ano, proximo)
                                          : QStringLiteral("\"T\" de %1 gravado e excluído (Excluir Histórico)").arg(proximo);
            c.percurso.como += (c.percurso.como.isEmpty() ? QString() : QStringLiteral("; ")) + como;
            passo(QStringLiteral("%1: %2").arg(c.percurso.nome, como));
            continue;
        }
        if (!tipo->isEmpty() && *tipo != QLatin1String("T")) {
            c.percurso.como += QString(c.percurso.como.isEmpty() ? QString() : QStringLiteral("; "))
                               + QStringLiteral("segue em %1 pela matrícula automática").arg(proximo);
            continue;  // the automatic enrolment's record stands
        }
        if (sorte_.chance(70)) {
            motivo = salva(c.aluno, proximo, QStringLiteral("N"), QString(), modo);
            if (!motivo.isEmpty())
                return motivo;
            c.percurso.como += QString(c.percurso.como.isEmpty() ? QString() : QStringLiteral("; "))
                               + QStringLiteral("rematriculado em %1 pela ficha").arg(proximo);
            continue;
        }
        c.estudaNoProximo = false;
        c.percurso.como += QString(c.percurso.como.isEmpty() ? QString() : QStringLiteral("; "))
                           + QStringLiteral("sem matrícula em %1").arg(proximo);
    }
    return {};
}

// How the next school year of the children who go on is billed: one
// re-enrolled with "Qtd Parcelas" 13 (his booklet run in December), one
// given plan rows from August to July, the others month by month (among
// them the child moved in the second year). With fewer children the seed
// draws which case they take.
QString Vida::foraDoCalendario(const QString& ano)
{
    const QString proximo = QString::number(ano.toInt() + 1);
    const int y = proximo.toInt();
    QList<int> seguem;
    for (int i = 0; i < criancas_.size(); ++i)
        if (criancas_.at(i).estuda && criancas_.at(i).estudaNoProximo)
            seguem << i;
    QList<Calendario> casos{Calendario::Treze, Calendario::AgostoAJulho, Calendario::Comum};
    if (sorteDoCalendario_.chance(50))
        std::swap(casos[0], casos[1]);
    if (seguem.size() < 3)
        casos = {casos.at(sorteDoCalendario_.ate(seguem.size() < 2 ? 3 : 2))};
    int treze = 0, agosto = 0;
    for (int n = 0; n < casos.size() && !seguem.isEmpty(); ++n) {
        Acompanhado& c = criancas_[seguem.takeAt(sorteDoCalendario_.ate(int(seguem.size())))];
        const Calendario caso = casos.at(n);
        QString motivo;
        if (caso == Calendario::Treze) {
            // His record of the next year saved again through the student
            // window, as the automatic enrolment or the clerk left it, with
            // 13 parcels.
            QSqlQuery q(db::ibdb());
            q.prepare(QStringLiteral("SELECT HISNUMSER, HISTIPTUR, HISTIPMAT FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? "
                                     "AND HISNUMMAT = ?"));
            q.addBindValue(c.aluno.unidade);
            q.addBindValue(proximo);
            q.addBindValue(c.aluno.rgm);
            if (!q.exec() || !q.next())
                return QStringLiteral("a matrícula de %1 em %2 não foi lida: ").arg(c.aluno.rgm, proximo) + q.lastError().text();
            Aluno a = c.aluno;
            a.serie = q.value(0).toString().trimmed();
            a.turma = q.value(1).toString().trimmed();
            const QString tipo = q.value(2).toString().trimmed();
            if (!(motivo = salva(a, proximo, tipo, QString(), masterdata::kModoEdicao, nullptr, QStringLiteral("13"))).isEmpty())
                return motivo;
            c.proximo = Calendario::Treze;
            ++treze;
            c.percurso.como += (c.percurso.como.isEmpty() ? QString() : QStringLiteral("; "))
                               + QStringLiteral("13 parcelas em %1, carnê do ano em 12/%2").arg(proximo, ano);
            passo(QStringLiteral("%1: 13 parcelas em %2 (unidade %3, RGM %4)").arg(c.percurso.nome, proximo, c.aluno.unidade, c.aluno.rgm));
        } else if (caso == Calendario::AgostoAJulho) {
            // The plan register: parcel k falls due in the k-th month from
            // August, on a day of its own.
            const NaUnidade login(h_.doAno(proximo), c.aluno.unidade);
            const int dia = sorteDoCalendario_.entre(1, 31);
            for (int k = 1; k <= 12; ++k) {
                const QDate primeiro(y + (k >= 6 ? 1 : 0), (k + 6) % 12 + 1, 1);
                masterdata::LinhaDoPlano plano;
                plano.unidade = c.aluno.unidade;
                plano.ano = proximo;
                plano.rgm = c.aluno.rgm;
                plano.parcela = ui::doisDigitos(k);
                plano.vencimento = QDate(primeiro.year(), primeiro.month(), qMin(dia, primeiro.daysInMonth()));
                if (!masterdata::gravaPlano(nullptr, plano, &motivo))
                    return QStringLiteral("plano de %1 em %2: ").arg(c.aluno.rgm, proximo) + motivo;
                h_.escola.livro.planeja(PlanoDoLivro{plano.unidade, plano.ano, plano.rgm, plano.parcela, plano.vencimento, 0, {}});
                MesEstudado m{proximo, primeiro.month(), c.aluno.unidade, c.aluno.rgm, primeiro.year() == y ? 0 : primeiro.year()};
                m.parcela = plano.parcela;
                c.percurso.meses << m;
            }
            c.proximo = Calendario::AgostoAJulho;
            ++agosto;
            c.percurso.como += (c.percurso.como.isEmpty() ? QString() : QStringLiteral("; "))
                               + QStringLiteral("%1 de agosto a julho pelo plano").arg(proximo);
            passo(QStringLiteral("%1: plano de agosto/%2 a julho/%3 (unidade %4, RGM %5)")
                      .arg(c.percurso.nome, proximo)
                      .arg(y + 1)
                      .arg(c.aluno.unidade, c.aluno.rgm));
        }
    }
    if (treze > 0)
        h_.calendario << QStringLiteral("13 parcelas");
    if (agosto > 0)
        h_.calendario << QStringLiteral("agosto a julho");
    return {};
}

// The units billed from August to July from the second year on: at the
// first year's turn each unit is drawn (its own draws: a seed that draws
// none lives as before), none where a followed child's next year is billed
// otherwise already nor the unit that closes. Their children neither move
// nor leave and come back, nor hold a second record, and no unit's children
// move into them: a unit of August to July bills no month of January to
// July of its own year's number. At each turn every
// record of the next year in those units but a "T" gets plan rows through
// the plan register, from August to July, each parcel numbered by the
// month it falls due in (08 to 12 in the year's number, 01 to 07 in the
// next calendar year) on a day of his own: the clerk types the month of
// the due date in every run.
QString Vida::deAgostoAJulho(const QString& ano)
{
    const QString proximo = QString::number(ano.toInt() + 1);
    if (ano == h_.anos.first()) {
        QSet<QString> fora{h_.fechamento.unidade};
        for (const Acompanhado& c : std::as_const(criancas_))
            if (c.estuda && c.estudaNoProximo && c.proximo != Calendario::Comum)
                fora << c.aluno.unidade;
        // Only a unit with a child who goes on there is worth the draw.
        const auto seguem = [&](const QString& unidade) {
            const QList<MatriculaDoLivro> doProximo = h_.escola.livro.matriculasDoAno(unidade, proximo);
            return std::any_of(doProximo.cbegin(), doProximo.cend(), [](const MatriculaDoLivro& m) { return m.tipo != QLatin1String("T"); });
        };
        for (const QString& unidade : std::as_const(h_.escola.unidades))
            if (sorteDoAgosto_.chance(70) && !fora.contains(unidade) && seguem(unidade))
                h_.unidadesDeAgosto << unidade;
        if (!h_.unidadesDeAgosto.isEmpty())
            h_.calendario << QStringLiteral("de agosto a julho desde %1 nas unidades %2")
                                 .arg(proximo, h_.unidadesDeAgosto.join(QStringLiteral(", ")));
    }
    const int y = proximo.toInt();
    for (const QString& unidade : std::as_const(h_.unidadesDeAgosto)) {
        const NaUnidade login(h_.doAno(proximo), unidade);
        int planejados = 0;
        for (const MatriculaDoLivro& m : h_.escola.livro.matriculasDoAno(unidade, proximo)) {
            if (m.tipo == QLatin1String("T") || h_.escola.livro.temPlano(unidade, proximo, m.rgm))
                continue;
            const int dia = sorteDoAgosto_.entre(1, 31);
            for (int k = 0; k < 12; ++k) {
                const QDate primeiro = QDate(y, 8, 1).addMonths(k);
                masterdata::LinhaDoPlano plano;
                plano.unidade = unidade;
                plano.ano = proximo;
                plano.rgm = m.rgm;
                plano.parcela = ui::doisDigitos(primeiro.month());
                plano.vencimento = QDate(primeiro.year(), primeiro.month(), qMin(dia, primeiro.daysInMonth()));
                QString motivo;
                if (!masterdata::gravaPlano(nullptr, plano, &motivo))
                    return QStringLiteral("plano de %1 em %2 na unidade %3: ").arg(m.rgm, proximo, unidade) + motivo;
                h_.escola.livro.planeja(PlanoDoLivro{plano.unidade, plano.ano, plano.rgm, plano.parcela, plano.vencimento, 0, {}});
            }
            ++planejados;
        }
        passo(QStringLiteral("11/%1: unidade %2 de agosto/%3 a julho/%4 pelo plano (%5 alunos)")
                  .arg(ano, unidade, proximo)
                  .arg(y + 1)
                  .arg(planejados));
    }
    for (const QString& unidade : std::as_const(h_.unidadesDeAgosto))
        if (const QString motivo = trezeParcelasDeAgosto(proximo, unidade); !motivo.isEmpty())
            return motivo;
    return {};
}

// The whole school year of a unit billed from August to July, billed in
// its August by the batch run's yearly kind typed for every student: each
// parcel on its plan row's date, 08 to 12 this calendar year and 01 to 07
// the next (registraOAnual). The unit runs no month's generator for that
// school year after it, from September to the July after.
QString Vida::cobraOAnoDeAgosto(const QString& ano, const QString& unidade)
{
    const QString pasta = pasta_ + QLatin1Char('/') + ano + QStringLiteral("/anual-de-agosto");
    QDir().mkpath(pasta);
    const Escola e = h_.doAno(ano);
    const Rodada r = anualNoLivro(h_.escola.livro, e, unidade, QString(), 8, pasta);
    const QStringList arquivos = remessasNaPasta(pasta);
    h_.execucoes << Execucao{QStringLiteral("Anual"), unidade, QStringLiteral("08"), 8, e.forma.diaDasGeracoes, arquivos.value(0), r, -1, -1, ano};
    if (!r.falha.isEmpty())
        return QStringLiteral("carnê anual de agosto de %1 na unidade %2: %3").arg(ano, unidade, r.falha);
    const int y = ano.toInt();
    passo(QStringLiteral("08/%1: carnê anual de toda a unidade %2, de agosto/%1 a julho/%3 (%4 títulos)")
              .arg(ano, unidade)
              .arg(y + 1)
              .arg(r.novos));
    return {};
}

// In a month drawn of January to July, before that month's runs, the clerk
// moves a child of a school year billed from August to July into another
// class of his unit (its next series, when the unit has another; else the
// other class letter of his series) through the student window, his record
// of that school year saved with what it held: the first such record of
// the units in turn, a unit billed month by month first. The months from
// then on bill him in that class (the ledger has his record so). None whose
// type, discount or due day would change by the save (his row's of now and
// of that year alike), nor one who left; nothing when none is.
QString Vida::mudaDeClasseAteJulho(const QString& ano, int mes)
{
    QStringList unidades = h_.unidadesDeAgosto;
    if (unidades.removeAll(anualDeAgosto(ano)) > 0)
        unidades << anualDeAgosto(ano);
    for (const QString& unidade : std::as_const(unidades))
        for (const MatriculaDoLivro& m : h_.escola.livro.matriculasDoAno(unidade, ano)) {
            std::optional<Aluno> comoEsta = salvoComoEsta(unidade, ano, m);
            if (!comoEsta)
                continue;
            const QList<Serie> series = h_.escola.forma.series.value(unidade.toInt() - 1);
            qsizetype k = 0;
            while (k < series.size() && series.at(k).codigo != m.serie)
                ++k;
            Aluno& a = *comoEsta;
            a.turma = m.turma == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A");
            if (series.size() > 1 && k < series.size()) {
                a.serie = series.at((k + 1) % series.size()).codigo;
                a.turma = m.turma;
            }
            if (const QString motivo = salvaDeNovo(a, ano, m); !motivo.isEmpty())
                return motivo;
            for (Acompanhado& c : criancas_)
                if (c.anoAteJulho == ano && c.ateJulho.unidade == unidade && c.ateJulho.rgm == m.rgm)
                    c.ateJulho = a;
            passo(QStringLiteral("%1/%2: o RGM %3 da unidade %4 passa da classe %5%6 para a %7%8 no ano letivo %9")
                      .arg(ui::doisDigitos(mes))
                      .arg(ano.toInt() + 1)
                      .arg(m.rgm, unidade, m.serie, m.turma, a.serie, a.turma, ano));
            return {};
        }
    return {};
}

std::optional<Aluno> Vida::salvoComoEsta(const QString& unidade, const QString& ano, const MatriculaDoLivro& m) const
{
    const Livro& livro = h_.escola.livro;
    const AlunoDoLivro* agora = livro.aluno(unidade, m.rgm);
    const AlunoDoLivro* doAno = livro.alunoNoAno(unidade, ano, m.rgm);
    const auto aluno = std::find_if(h_.escola.alunos.cbegin(), h_.escola.alunos.cend(),
                                    [&](const Aluno& a) { return a.unidade == unidade && a.rgm == m.rgm; });
    if (aluno == h_.escola.alunos.cend() || !agora || !doAno || m.tipo == QLatin1String("T") || m.tipo == QLatin1String("A")
        || agora->tipo != m.tipo || !m.desconto.isEmpty() || !agora->desconto.isEmpty() || !doAno->desconto.isEmpty()
        || agora->dia != m.dia || doAno->dia != m.dia || !m.carne || m.saida.isValid())
        return std::nullopt;
    Aluno a = *aluno;
    a.serie = m.serie;
    a.turma = m.turma;
    a.tipo = m.tipo;
    a.desconto.clear();
    a.dia = m.dia;
    a.mensalidadeDigitada = m.mensalidade;
    a.familia = m.familia;
    a.semCarne = false;
    return a;
}

QString Vida::salvaDeNovo(const Aluno& a, const QString& ano, const MatriculaDoLivro& m, const QString& parcelas, bool mesmaChamada)
{
    const QString entrada = m.entrada.isValid() ? m.entrada.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    const int chamada = chamada_;
    const QString motivo = salva(a, ano, a.tipo, QString(), masterdata::kModoEdicao, nullptr, parcelas, entrada, {},
                                 mesmaChamada ? m.chamada : QString());
    chamada_ = chamada;
    return motivo;
}

// At the turn to a school year of a unit billed from August to July, after
// its plan rows (deAgostoAJulho), the clerk sets one child's year to 13
// parcels (TrezeDeAgosto): a child with no date of enrolment whose record a
// save leaves as it is (salvoComoEsta), saved through the student window
// with "Qtd Parcelas" 13 (his roll-call number kept, so the runs take the
// unit's children in the order they did); in half of the draws a plan row
// for parcel 13 too, on a day of a month of his year. Its own draws, per
// seed, year and unit.
QString Vida::trezeParcelasDeAgosto(const QString& proximo, const QString& unidade)
{
    auto sorte = sorteDoAno(semente_, int(h_.anos.indexOf(proximo)), 0x13A605ULL ^ (quint64(unidade.toInt()) << 8));
    const Livro& livro = h_.escola.livro;
    QList<std::pair<MatriculaDoLivro, Aluno>> candidatos;
    for (const MatriculaDoLivro& m : livro.matriculasDoAno(unidade, proximo))
        if (!m.entrada.isValid() && livro.temPlano(unidade, proximo, m.rgm))
            if (const std::optional<Aluno> a = salvoComoEsta(unidade, proximo, m))
                candidatos << std::pair{m, *a};
    if (candidatos.isEmpty())
        return {};
    const auto& [m, a] = candidatos.at(entre(sorte, 0, int(candidatos.size()) - 1));
    if (const QString motivo = salvaDeNovo(a, proximo, m, QStringLiteral("13"), true); !motivo.isEmpty())
        return motivo;
    TrezeDeAgosto treze{unidade, proximo, m.rgm, {}, {}};
    if (entre(sorte, 0, 1) == 1) {
        const QDate mes = QDate(proximo.toInt(), 8, 1).addMonths(entre(sorte, 0, 11));
        masterdata::LinhaDoPlano plano;
        plano.unidade = unidade;
        plano.ano = proximo;
        plano.rgm = m.rgm;
        plano.parcela = QStringLiteral("13");
        plano.vencimento = QDate(mes.year(), mes.month(), entre(sorte, 1, mes.daysInMonth()));
        const NaUnidade login(h_.doAno(proximo), unidade);
        QString motivo;
        if (!masterdata::gravaPlano(nullptr, plano, &motivo))
            return QStringLiteral("plano da parcela 13 de %1 em %2 na unidade %3: ").arg(m.rgm, proximo, unidade) + motivo;
        h_.escola.livro.planeja(PlanoDoLivro{unidade, proximo, m.rgm, plano.parcela, plano.vencimento, 0, {}});
        treze.plano13 = plano.vencimento;
    }
    h_.trezeDeAgosto << treze;
    passo(QStringLiteral("11/%1: o RGM %2 da unidade %3 com 13 parcelas em %4 (de agosto a julho%5)")
              .arg(proximo.toInt() - 1)
              .arg(m.rgm, unidade, proximo,
                   treze.plano13.isValid() ? QStringLiteral(", a 13ª planejada para ") + ui::dataBR(treze.plano13) : QString()));
    return {};
}

// In August of such a school year, before the month's runs, the clerk bills
// each of those children's whole year by the batch run's yearly kind typed
// for his RGM.
QString Vida::cobraOsTrezeDeAgosto(const QString& ano)
{
    for (TrezeDeAgosto& t : h_.trezeDeAgosto) {
        if (t.ano != ano)
            continue;
        int titulos = 0;
        const QString arquivo = pasta_ + QStringLiteral("/%1/anual-13-%2-%3.rem").arg(ano, t.unidade, t.rgm);
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        const QString causa = QStringLiteral("carnê anual de 13 parcelas do RGM %1 de %2 na unidade %3 (de agosto a julho)").arg(t.rgm, ano, t.unidade);
        if (const QString motivo = carneAnualDoRgm(ano, t.unidade, t.rgm, 8, QDate(ano.toInt(), 8, 2), arquivo, causa, &titulos);
            !motivo.isEmpty())
            return motivo;
        t.mensagem = QStringLiteral("%1 títulos").arg(titulos);
        passo(QStringLiteral("08/%1: carnê anual de 13 parcelas do RGM %2 na unidade %3 (%4)").arg(ano, t.rgm, t.unidade, t.mensagem));
    }
    return {};
}

// The next year's enrolment billed in every unit with students of that
// year, in the month given, through the Itaú edition's run with "Gerar com
// vencimento no Ano Anterior ?" ticked: it falls due in this year.
QString Vida::cobraAMatricula(const QString& ano, int mes)
{
    const QString proximo = QString::number(ano.toInt() + 1);
    QString motivo;
    const QStringList unidades = unidadesComAlunos(proximo, &motivo);
    if (!motivo.isEmpty())
        return motivo;
    const int dia = qMin(h_.escola.forma.diaDasGeracoes, QDate(ano.toInt(), mes, 1).daysInMonth());
    for (const QString& unidade : unidades) {
        const NaUnidade login(h_.doAno(proximo), unidade);
        billing::PedidoDaEdicao p;
        p.edicao = billing::Edicao::Itau;
        p.unidade = unidade;
        p.ano = proximo;
        p.tipo = QStringLiteral("M");
        p.parcela = QStringLiteral("01");
        p.mes = mes;
        p.dia = dia;
        p.vencimentoNoAnoAnterior = true;
        const std::optional<QSet<QString>> existiam = chavesDosTitulos(unidade, proximo, p.parcela, p.tipo, &motivo);
        if (!existiam)
            return motivo;
        const billing::ResultadoDaEdicao r = billing::GeracaoDasEdicoes(p).gera();
        if (r.situacao != billing::ResultadoDaEdicao::Situacao::Concluida)
            return QStringLiteral("matrícula de %1 cobrada em %2/%3 na unidade %4: ").arg(proximo, ui::doisDigitos(mes), ano, unidade)
                   + r.erro;
        // Every class's material typed at the register's value.
        registraOMaterial(h_.escola.livro, h_.escola, unidade, proximo, mes, dia,
                          centavosDigitados(escola_das_janelas::OutrosValoresDaClasse().matriculaDasEdicoes).value_or(0), *existiam,
                          QStringLiteral("matrícula de %1 cobrada em %2/%3 na unidade %4").arg(proximo, ui::doisDigitos(mes), ano, unidade));
        passo(QStringLiteral("%1/%2: matrícula de %3 cobrada na unidade %4 (%5 títulos)")
                  .arg(ui::doisDigitos(mes), ano, proximo, unidade)
                  .arg(r.novos));
    }
    h_.calendario << QStringLiteral("matrícula de %1 em %2/%3").arg(proximo, ui::doisDigitos(mes), ano);
    return {};
}

QString Vida::carneAnualDoRgm(const QString& ano, const QString& unidade, const QString& rgm, int mes, const QDate& hoje,
                              const QString& arquivo, const QString& causa, int* titulos)
{
    const AlunoDoLivro* linha = h_.escola.livro.aluno(unidade, rgm);
    bool numero = false;
    const int parcelas = linha ? linha->parcelas.toInt(&numero) : 0;
    if (!numero || parcelas < 1)
        return causa + QStringLiteral(": o livro não tem \"Qtd Parcelas\" na linha do aluno (%1)").arg(linha ? linha->parcelas : QStringLiteral("nenhuma"));
    const Escola e = h_.doAno(ano);
    const NaUnidade login(e, unidade);
    billing::PedidoDeCarnes p;
    p.unidade = unidade;
    p.ano = p.anoPrincipal = ano;
    p.tipo = QStringLiteral("P");
    p.tipoDeMatricula = QStringLiteral("G");
    p.rgm = rgm;
    p.anual = true;
    p.dia = e.forma.diaDasGeracoes;
    p.mes = mes;
    p.chaveConta = e.chaveDaConta;
    p.arquivoDeRemessa = arquivo;
    p.hoje = hoje;
    p.usuario = QStringLiteral("ADM");
    QList<QSet<QString>> existiam;
    for (int k = 1; k <= parcelas; ++k) {
        QString erro;
        const auto chaves = chavesDosTitulos(unidade, ano, ui::doisDigitos(k), p.tipo, &erro);
        if (!chaves)
            return QStringLiteral("os títulos de %1 na unidade %2 não foram lidos: ").arg(ano, unidade) + erro;
        existiam << *chaves;
    }
    const billing::ResultadoDeCarnes r = billing::geraCarnes(p, [](const QString&) {});
    if (!r.certo)
        return QStringLiteral("carnê anual de %1 em %2 na unidade %3: ").arg(rgm, ano, unidade) + r.erro;
    registraOCarneDoAno(h_.escola.livro, e, unidade, rgm, parcelas, existiam, causa);
    *titulos = r.titulos;
    return {};
}

// The booklet run of the child's whole next year ("Anual"), typed for his
// RGM in December: with 13 parcels, parcel 01 falls due this December.
QString Vida::carneDoAno(Acompanhado& c, const QString& proximo)
{
    const int y = proximo.toInt();
    int titulos = 0;
    if (const QString motivo = carneAnualDoRgm(
            proximo, c.aluno.unidade, c.aluno.rgm, 12, QDate(y - 1, 12, 2), pasta_ + QStringLiteral("/anual-%1-%2.rem").arg(c.aluno.unidade, c.aluno.rgm),
            QStringLiteral("carnê anual de 13 parcelas do RGM %1 de %2 na unidade %3").arg(c.aluno.rgm, proximo, c.aluno.unidade), &titulos);
        !motivo.isEmpty())
        return motivo;
    passo(QStringLiteral("12/%1: carnê anual de %2 do RGM %3 na unidade %4 (%5 títulos)")
              .arg(y - 1)
              .arg(proximo, c.aluno.rgm, c.aluno.unidade)
              .arg(titulos));
    c.percurso.meses << MesEstudado{proximo, 12, c.aluno.unidade, c.aluno.rgm, y - 1};
    for (int m = 1; m <= 12; ++m)
        c.percurso.meses << MesEstudado{proximo, m, c.aluno.unidade, c.aluno.rgm};
    return {};
}

// The moves of the month: the first year moves two children (a new RGM,
// the same RGM), the second one (a new RGM, to the unit before), the third
// one (the same RGM, to the unit after). None whose later parcel of the
// year is already billed in his unit, nor one who moved before. The
// children are the same whenever asked in the same month.
QList<Mudanca> Vida::mudancasDoMes(const QString& ano, int mes) const
{
    QList<Mudanca> lista;
    if (h_.escola.unidades.size() < 2)
        return lista;
    const int qual = int(h_.anos.indexOf(ano));
    const bool primeiroAno = qual == 0;
    QSet<QString> adiantados;
    for (const CarneDoBB& x : primeiroAno ? h_.carnesDoBB : QList<CarneDoBB>())
        for (auto t = x.depois.cbegin(); t != x.depois.cend(); ++t)
            if (!x.antes.contains(t.key()))
                adiantados << t.key().section(QLatin1Char('/'), 2, 2);
    for (int i = 0; i < criancas_.size() && lista.size() < (primeiroAno ? 2 : 1); ++i) {
        const int indice = (i * 7 + mes) % int(criancas_.size());
        const Acompanhado& c = criancas_.at(indice);
        if (!c.estuda || c.semMudanca || c.saiEVolta || c.percurso.rgms.size() > 1 || (!primeiroAno && c.proximo != Calendario::Comum)
            || deAgosto(ano, c.aluno.unidade)
            || adiantados.contains(c.aluno.rgm) || c.percurso.como.contains(QStringLiteral("transferido"))
            || h_.fechamento.fechada(c.aluno.unidade, ano))
            continue;
        const int daqui = int(h_.escola.unidades.indexOf(c.aluno.unidade));
        const int n = int(h_.escola.unidades.size());
        Mudanca m;
        m.crianca = indice;
        m.destino = h_.escola.unidades.at(qual == 1 ? (daqui + n - 1) % n : (daqui + 1) % n);
        // The second year's child goes to the unit opened that year.
        if (qual == 1 && !h_.unidadeNova.isEmpty() && c.aluno.unidade != h_.unidadeNova)
            m.destino = h_.unidadeNova;
        m.mesmoRgm = primeiroAno ? lista.size() == 1 : qual == 2;
        if (h_.fechamento.fechada(m.destino, ano) || deAgosto(ano, m.destino))
            continue;
        lista << m;
    }
    return lista;
}

// The month's parcel billed in the unit by the generator of the month, its
// run kept (and the remittance file of the generation with remittance of
// the first year).
QString Vida::roda(const QString& ano, int parcela, const QString& unidade, bool deNovo)
{
    const int qual = int(h_.anos.indexOf(ano));
    const bool primeiroAno = qual == 0;
    // The month of the remittances bills through the generation with
    // remittance, unit after unit.
    // The two months after it, in the editions whose menus hold that
    // generation, the first unit bills through it on the school's Bradesco
    // account (in the editions that number Bradesco's titles with its 11
    // digits), then on its Santander one; the month after, on the Bradesco
    // account moved to another agency and account (HistoriaDaContaMudada.h).
    QString banco;
    const int edicao = h_.escola.forma.edicao;
    const bool bradesco = edicao == 9 || edicao == 10;
    const bool contaMudada = bradesco && parcela == mesDaRemessa_ + 3;
    if (primeiroAno && unidade == h_.escola.unidades.first() && (edicao == 3 || edicao == 9 || edicao == 10 || edicao == 11)) {
        if ((parcela == mesDaRemessa_ + 1 && bradesco) || contaMudada)
            banco = QStringLiteral("237");
        else if (parcela == mesDaRemessa_ + 2)
            banco = QStringLiteral("033");
    }
    const QString nome = primeiroAno && (parcela == mesDaRemessa_ || !banco.isEmpty()) ? QStringLiteral("GeracaoERemessa")
                                                                                       : geradorDoMes(semente_, qual, parcela, unidade);
    // The later years' files go into a folder of their own.
    const QString pasta = (primeiroAno ? pasta_ : pasta_ + QLatin1Char('/') + ano) + (deNovo ? QStringLiteral("/de-novo") : QString());
    QDir().mkpath(pasta);
    Escola e = h_.doAno(ano);
    if (!banco.isEmpty()) {
        QString erro;
        const std::optional<int> conta = contaDaGeracao(h_, banco, &erro);
        if (!conta)
            return QStringLiteral("conta do banco %1: %2").arg(banco, erro);
        e.chaveDaConta = *conta;
        if (contaMudada && !(erro = mudaAContaDoBradesco(h_, ano, parcela)).isEmpty())
            return erro;
    }
    const QString p = ui::doisDigitos(parcela);
    const int antes = contaTitulos(unidade, ano, p);
    const QStringList arquivosAntes = remessasNaPasta(pasta);
    QString erro;
    const std::optional<QSet<QString>> existiam = chavesDosTitulos(unidade, ano, p, QStringLiteral("P"), &erro);
    if (!existiam)
        return erro;
    const bool planoPeloLote = !deAgosto(ano, unidade);
    const Rodada r = rodaNaHistoria(e, nome, unidade, parcela, pasta, planoPeloLote);
    // The ledger's titles of the run, set against those it wrote.
    if (const auto cobrados = cobradoNaHistoria(h_.escola.livro, e, nome, unidade, parcela, r.loteDepois, planoPeloLote);
        cobrados && r.falha.isEmpty())
        h_.escola.livro.registraAExecucao(*cobrados, unidade, ano, p, QStringLiteral("%1 de %2/%3 na unidade %4").arg(nome, p, ano, unidade),
                                          QStringLiteral("P"), *existiam);
    else if (nome == QLatin1String("PorFamilia") && r.falha.isEmpty())
        registraAFamilia(h_.escola.livro, e, unidade, parcela, *existiam,
                         QStringLiteral("%1 de %2/%3 na unidade %4").arg(nome, p, ano, unidade));
    QString arquivo;
    for (const QString& a : remessasNaPasta(pasta))
        if (!arquivosAntes.contains(a))
            arquivo = a;
    h_.execucoes << Execucao{nome, unidade, p, parcela, e.forma.diaDasGeracoes, arquivo, r, antes, contaTitulos(unidade, ano, p)};
    h_.geradores.insert(QStringLiteral("%1/%2/%3").arg(ano, p, unidade), nome);
    if (!r.falha.isEmpty())
        return QStringLiteral("%1 de %2/%3 na unidade %4: %5").arg(nome, p, ano, unidade, r.falha);
    // In each later year the clerk deletes the first family title the
    // family run writes (HistoriaDosTitulos.h), bills the month of the
    // child it was under through the batch run typed for his RGM, then runs
    // the family run again: his brothers are the family's to bill again,
    // his own title of the month no family title's.
    if (!primeiroAno && nome == QLatin1String("PorFamilia")
        && std::none_of(h_.titulosExcluidos.cbegin(), h_.titulosExcluidos.cend(),
                        [&](const TituloExcluido& x) { return x.titulo.section(QLatin1Char('/'), 1, 1) == ano; })) {
        // The run's file is the bank's before the title goes.
        if (const QString falha = guardaOsBoletos(h_); !falha.isEmpty())
            return falha;
        TituloExcluido excluido;
        if (const QString falha = excluiUmTituloDaFamilia(h_, ano, unidade, p, &excluido); !falha.isEmpty())
            return falha;
        if (!excluido.titulo.isEmpty()) {
            for (BoletoImpresso& b : h_.boletos)
                if (b.titulo == excluido.titulo)
                    b.tituloExcluido = true;
            const QString rgm = excluido.titulo.section(QLatin1Char('/'), 2, 2);
            const auto ate = chavesDosTitulos(unidade, ano, p, QStringLiteral("P"), &erro);
            if (!ate)
                return erro;
            const Rodada s = parcelaDoAluno(e, unidade, rgm, parcela, pasta);
            if (!s.falha.isEmpty())
                return QStringLiteral("parcela %1/%2 do RGM %3 na unidade %4: %5").arg(p, ano, rgm, unidade, s.falha);
            if (const auto cobrados = cobradoNaHistoria(h_.escola.livro, e, QStringLiteral("LoteGeral"), unidade, parcela, false)) {
                QList<TituloDoLivro> dele;
                for (const TituloDoLivro& t : *cobrados)
                    if (t.rgm == rgm)
                        dele << t;
                h_.escola.livro.registraAExecucao(dele, unidade, ano, p,
                                                  QStringLiteral("LoteGeral do RGM %1 de %2/%3 na unidade %4").arg(rgm, p, ano, unidade),
                                                  QStringLiteral("P"), *ate);
            }
            passo(QStringLiteral("%1/%2: parcela do RGM %3 pelo lote de todos na unidade %4, e a geração por família de novo: %5")
                      .arg(p, ano, rgm, unidade, s.mensagem.simplified().left(200)));
            return roda(ano, parcela, unidade, true);
        }
    }
    if (!arquivo.isEmpty() && primeiroAno && nome == QLatin1String("GeracaoERemessa")) {
        if (banco.isEmpty())
            h_.remessas << arquivo;
        else
            h_.remessasDosBancos << std::pair{banco, arquivo};
        passo(QStringLiteral("%1/%2: remessa%3 da unidade %4 (%5)")
                  .arg(p, ano, banco.isEmpty() ? QString() : QStringLiteral(" do banco ") + banco, unidade, QFileInfo(arquivo).fileName()));
    }
    // The first unit's first Itaú and Bradesco runs, each made again at
    // once with the next month typed (HistoriaDosReenvios.h).
    if (primeiroAno && unidade == h_.escola.unidades.first() && nome == QLatin1String("GeracaoERemessa")
        && (parcela == mesDaRemessa_ || (parcela == mesDaRemessa_ + 1 && banco == QLatin1String("237"))))
        return geracaoRefeitaParaOutroMes(h_, ano, parcela, unidade, banco.isEmpty() ? QStringLiteral("341") : banco, e.chaveDaConta,
                                          parcela, parcela + 1, pasta);
    return {};
}

// The month of the year: the month's parcel billed in every unit with
// students of the year by the month's generator, the month's moves on a
// day of the month, before the runs or between two units' runs, then
// every third followed child's parcel paid. From the second year on, a
// unit leaves the month before the moves for the month of the moves, and
// bills it after them.
QString Vida::mes(const QString& ano, int mes, int mesDaTransferencia)
{
    const bool primeiroAno = ano == h_.anos.first();
    const bool ultimoAno = ano == h_.anos.last();
    QString motivo;
    const QList<Mudanca> mudancas = mes == mesDaTransferencia ? mudancasDoMes(ano, mes) : QList<Mudanca>();
    // A month after, the old unit's "T" record of the child moved with his
    // RGM is deleted.
    if (primeiroAno && mes == mesDaTransferencia + 1 && !transferidoComOMesmoRgm_.first.isEmpty()) {
        const NaUnidade login(h_.doAno(ano), transferidoComOMesmoRgm_.second);
        masterdata::FichaDoAluno f;
        f.rgm = transferidoComOMesmoRgm_.first;
        if (!masterdata::excluiHistorico(transferidoComOMesmoRgm_.second, ano, f, true))
            return QStringLiteral("o histórico \"T\" de %1 na unidade %2 não foi excluído").arg(f.rgm, transferidoComOMesmoRgm_.second);
        h_.escola.livro.excluiMatricula(transferidoComOMesmoRgm_.second, ano, f.rgm);
        passo(QStringLiteral("%1/%2: excluído o histórico \"T\" do RGM %3 na unidade %4")
                  .arg(ui::doisDigitos(mes), ano, f.rgm, transferidoComOMesmoRgm_.second));
    }
    if (!ultimoAno && mes == 11 && !(motivo = viraOAno(ano)).isEmpty())
        return motivo;
    if (primeiroAno && mes == 11 && !(motivo = foraDoCalendario(ano)).isEmpty())
        return motivo;
    if (!ultimoAno && mes == 11 && !(motivo = deAgostoAJulho(ano)).isEmpty())
        return motivo;
    if (primeiroAno && mes == 11 && !(motivo = utilitariosRecusados(h_, ano, h_.escola.unidades.last())).isEmpty())
        return motivo;
    if (primeiroAno && mes == mesDaMatricula_ && !(motivo = cobraAMatricula(ano, mes)).isEmpty())
        return motivo;
    // Two months after the moves, a child who leaves has his record of the
    // year deleted, his titles paid and open kept.
    if (primeiroAno && mes == qMin(mesDaTransferencia + 2, 10) && !(motivo = saiNoMeioDoAno(ano, mes)).isEmpty())
        return motivo;
    if (!(motivo = duasUnidades(ano, mes)).isEmpty())
        return motivo;
    if (!(motivo = saiEVolta(ano, mes)).isEmpty())
        return motivo;
    // The closing of a unit (HistoriaDoFechamento.h).
    if (!(motivo = fecha(ano, mes, mesDaTransferencia)).isEmpty())
        return motivo;
    if (mes == mesDaTransferencia || (primeiroAno && (mes == mesDaTransferencia + 1 || mes == 11)))
        momento(ano, mes, false);
    // The months of a year billed otherwise are known when it is billed;
    // the month of a move, when he moves.
    QSet<int> mudam;
    for (const Mudanca& m : mudancas)
        mudam << m.crianca;
    // A unit billed from August to July: its January to July are the
    // months of the year before.
    const int civil = ano.toInt();
    for (int i = 0; i < criancas_.size(); ++i) {
        Acompanhado& c = criancas_[i];
        if (c.estuda && (primeiroAno || c.proximo == Calendario::Comum) && !mudam.contains(i)
            && !(mes <= 7 && deAgosto(ano, c.aluno.unidade)))
            c.percurso.meses << MesEstudado{ano, mes, c.aluno.unidade, c.aluno.rgm, 0, c.tambem,
                                            c.tambem.isEmpty() ? QString() : c.aluno.rgm};
        if (mes <= 7 && !c.anoAteJulho.isEmpty())
            c.percurso.meses << MesEstudado{c.anoAteJulho, mes, c.ateJulho.unidade, c.ateJulho.rgm, civil};
    }
    QStringList unidades = unidadesComAlunos(ano, &motivo);
    if (!motivo.isEmpty())
        return motivo;
    // The unit that runs late: the one a child of next month's moves leaves
    // or goes to.
    if (!primeiroAno && mes == mesDaTransferencia - 1) {
        const QList<Mudanca> proximas = mudancasDoMes(ano, mes + 1);
        if (!proximas.isEmpty()) {
            const Mudanca& m = proximas.first();
            atrasada_ = sorteDasMudancas_.chance(50) ? m.destino : criancas_.at(m.crianca).aluno.unidade;
            mesAtrasado_ = unidades.contains(atrasada_) ? mes : 0;
            if (mesAtrasado_)
                passo(QStringLiteral("%1/%2: a unidade %3 deixa a cobrança do mês para o mês seguinte")
                          .arg(ui::doisDigitos(mes), ano, atrasada_));
        }
    }
    // Where the moves fall among the units' runs: before the run of the
    // unit at that place. A child leaving with a new RGM leaves before his
    // unit bills the month (with another number the units could not know
    // him for one child).
    int lugar = 0;
    if (!mudancas.isEmpty()) {
        int ate = int(unidades.size());
        for (const Mudanca& m : mudancas)
            if (!m.mesmoRgm)
                ate = qMin(ate, qMax(0, int(unidades.indexOf(criancas_.at(m.crianca).aluno.unidade))));
        lugar = sorteDasMudancas_.entre(0, ate);
    }
    const auto muda = [&]() -> QString {
        for (const Mudanca& m : mudancas) {
            Acompanhado& c = criancas_[m.crianca];
            const MesEstudado daqui{ano, mes, c.aluno.unidade, c.aluno.rgm};
            const qsizetype origem = unidades.indexOf(daqui.unidade), destino = unidades.indexOf(m.destino);
            const bool origemCobrou = origem >= 0 && origem < lugar;
            const bool destinoCobrou = destino >= 0 && destino < lugar;
            const int dia = sorteDasMudancas_.entre(1, QDate(ano.toInt(), mes, 1).daysInMonth());
            const QString erro = transfere(c, ano, mes, m.destino, m.mesmoRgm, dia);
            if (!erro.isEmpty())
                return erro;
            if (mesAtrasado_ == mes - 1 && atrasada_ == daqui.unidade)
                for (MesEstudado& antes : c.percurso.meses)
                    if (antes.ano == ano && antes.mes == mesAtrasado_ && antes.unidade == daqui.unidade && antes.rgm == daqui.rgm)
                        antes.talvez = true;
            if (m.mesmoRgm)
                transferidoComOMesmoRgm_ = {c.percurso.rgms.first(), daqui.unidade};
            c.percurso.como += QStringLiteral(" (%1 da cobrança do mês na unidade que deixou%2)")
                                   .arg(origemCobrou ? QStringLiteral("depois") : QStringLiteral("antes"),
                                        destinoCobrou ? QStringLiteral(" e depois da cobrança na que o recebeu") : QString());
            // The month he moved in: the unit he left when it had billed
            // him that month before he left, else the one he went to.
            c.percurso.meses << (origemCobrou ? daqui : MesEstudado{ano, mes, c.aluno.unidade, c.aluno.rgm});
            if (!unidades.contains(m.destino))
                unidades << m.destino;
            if (!origemCobrou && destinoCobrou) {
                // The unit that received him had billed the month: the
                // clerk bills the newcomer's year there.
                const QString pasta = pasta_ + QStringLiteral("/anual");
                QDir().mkpath(pasta);
                const Rodada r = anualNoLivro(h_.escola.livro, h_.doAno(ano), m.destino, c.aluno.rgm, mes, pasta);
                h_.execucoes << Execucao{QStringLiteral("Anual"), m.destino, QStringLiteral("01"), mes, h_.escola.forma.diaDasGeracoes,
                                         QString(), r, -1, -1, ano, c.aluno.rgm};
                if (!r.falha.isEmpty())
                    return QStringLiteral("carnê anual de %1 em %2 na unidade %3: %4").arg(c.aluno.rgm, ano, m.destino, r.falha);
                passo(QStringLiteral("%1/%2: carnê anual do RGM %3, recém-chegado à unidade %4 (%5 títulos)")
                          .arg(ui::doisDigitos(mes), ano, c.aluno.rgm, m.destino)
                          .arg(r.novos));
            }
        }
        return {};
    };
    if (mes == 8 && !(motivo = cobraOsTrezeDeAgosto(ano)).isEmpty())
        return motivo;
    for (int i = 0;; ++i) {
        if (i == lugar && !(motivo = muda()).isEmpty())
            return motivo;
        if (i >= unidades.size())
            break;
        if ((mes == mesAtrasado_ && unidades.at(i) == atrasada_) || (mes <= 7 && deAgosto(ano, unidades.at(i))))
            continue;
        if (unidades.at(i) == anualDeAgosto(ano)) {
            if (mes == 8 && !(motivo = cobraOAnoDeAgosto(ano, unidades.at(i))).isEmpty())
                return motivo;
            continue;
        }
        if (!(motivo = roda(ano, mes, unidades.at(i))).isEmpty())
            return motivo;
    }
    // The units billed from August to July bill January to July of the
    // school year before, the month of the due date typed.
    if (const QString anterior = QString::number(civil - 1); mes <= 7 && !primeiroAno) {
        if (auto sorte = sorteDoAno(semente_, int(h_.anos.indexOf(anterior)), 0xC1A55EULL);
            h_.anos.indexOf(anterior) >= 1 && mes == entre(sorte, 1, 7) && !(motivo = mudaDeClasseAteJulho(anterior, mes)).isEmpty())
            return motivo;
        const QStringList doAnterior = unidadesComAlunos(anterior, &motivo);
        if (!motivo.isEmpty())
            return motivo;
        // In a month drawn for the year, each of them bills an event too,
        // after the month's fees (HistoriaDoEventoDeAgosto.h).
        const bool comEvento = mes == mesDoEventoDeAgosto(semente_, int(h_.anos.indexOf(anterior)));
        for (const QString& unidade : doAnterior)
            if (deAgosto(anterior, unidade)
                && ((unidade != anualDeAgosto(anterior) && !(motivo = roda(anterior, mes, unidade)).isEmpty())
                    || (comEvento && !(motivo = eventoNoAnoDeAgosto(h_, anterior, mes, unidade, semente_)).isEmpty())))
                return motivo;
    }
    // The late unit bills the month before, after this month's moves.
    if (mesAtrasado_ && mes == mesAtrasado_ + 1) {
        const int parcela = mesAtrasado_;
        mesAtrasado_ = 0;
        if (!(motivo = roda(ano, parcela, atrasada_)).isEmpty())
            return motivo;
        passo(QStringLiteral("%1/%2: a unidade %3 cobra o mês %4 com um mês de atraso").arg(ui::doisDigitos(mes), ano, atrasada_).arg(parcela));
    }
    if (!(motivo = guardaOsBoletos(h_)).isEmpty())
        return motivo;
    if (primeiroAno && mes == mesDoCarneDeEventos(semente_, h_.escola.forma.edicao) && !unidades.isEmpty()
        && !(motivo = carneDeEventosDigitado(h_, ano, mes, unidades.first(), semente_)).isEmpty())
        return motivo;
    // The month the Bradesco account moved, families ask for second copies
    // of their slips (HistoriaDasSegundasVias.h): the children in the
    // seed's order, those who pay the month at the counter last.
    const auto quemPedeSegundaVia = [&] {
        QList<std::pair<QString, QString>> quem, noBalcao;
        for (int i = 0; i < criancas_.size(); ++i)
            if (const int j = (i + int(semente_ % 5)) % int(criancas_.size()); criancas_.at(j).estuda && criancas_.at(j).tambem.isEmpty())
                (j % 3 == mes % 3 ? noBalcao : quem) << std::pair{criancas_.at(j).aluno.unidade, criancas_.at(j).aluno.rgm};
        return quem << noBalcao;
    };
    if (primeiroAno && (h_.escola.forma.edicao == 9 || h_.escola.forma.edicao == 10) && mes == mesDaRemessa_ + 3
        && !(motivo = segundasViasDaContaMudada(h_, ano, mes, semente_, quemPedeSegundaVia())).isEmpty())
        return motivo;
    // The school's second Itaú account, second copies printed on it, and in
    // the editions that read Itaú's return, the month after, the bank's
    // return of its slips (HistoriaDasSegundasVias.h).
    if (const int outraConta = primeiroAno ? mesDaOutraContaDoItau(semente_, h_.escola.forma.edicao, mesDaRemessa_) : 0; outraConta > 0) {
        if (mes == outraConta && !(motivo = segundasViasNaOutraContaDoItau(h_, ano, mes, semente_, quemPedeSegundaVia())).isEmpty())
            return motivo;
        if (mes == outraConta + 1 && (h_.escola.forma.edicao == 3 || h_.escola.forma.edicao == 10)
            && !(motivo = retornoDaOutraContaDoItau(h_, ano, mes, pasta_ + QStringLiteral("/outraconta"))).isEmpty())
            return motivo;
    }
    // A month of each later year the clerk alters a child's title of the
    // month (HistoriaDosTitulos.h).
    if (mes == mesDaAlteracaoDeTitulo(semente_, int(h_.anos.indexOf(ano))) && mes != mesDaTransferencia) {
        QList<std::pair<QString, QString>> quem;
        for (int i = 0; i < criancas_.size(); ++i)
            if (const Acompanhado& c = criancas_.at((i + int(semente_ % 3)) % criancas_.size());
                c.estuda && c.proximo == Calendario::Comum && !c.semMudanca && c.tambem.isEmpty() && !deAgosto(ano, c.aluno.unidade))
                quem << std::pair{c.aluno.unidade, c.aluno.rgm};
        if (!(motivo = alteraUmTitulo(h_, ano, mes, semente_, quem)).isEmpty())
            return motivo;
    }
    // The month's parcel of every third child is paid at the counter on a
    // day drawn around its due date; the payments due by the month's end
    // are made now.
    for (int i = mes % 3; i < criancas_.size(); i += 3) {
        const Acompanhado& c = criancas_.at(i);
        if (mes <= 7 && !c.anoAteJulho.isEmpty())
            marcaPagamento(c.anoAteJulho, c.ateJulho, mes, civil);
        else if (c.estuda && !(mes <= 7 && deAgosto(ano, c.aluno.unidade)))
            marcaPagamento(ano, c.aluno, mes);
    }
    if (!(motivo = pagaNoBalcao(h_, marcados_, fimDoMes(ano, mes))).isEmpty())
        return motivo;
    // One or two open event titles a year are paid at the counter on days
    // drawn around their due dates (HistoriaDoBalcao.h).
    const int indiceDoAno = int(h_.anos.indexOf(ano));
    if (!eventosNoBalcao_.contains(indiceDoAno))
        eventosNoBalcao_.insert(indiceDoAno, eventosNoBalcao(semente_, indiceDoAno));
    if (!(motivo = pagaEventosNoBalcao(h_, eventosNoBalcao_[indiceDoAno], fimDoMes(ano, mes))).isEmpty())
        return motivo;
    // A month of each later year the clerks refinance; every month they take
    // the instalments paid.
    if (!primeiroAno && mes == 2 + int((semente_ / 7 + quint64(h_.anos.indexOf(ano))) % 4)
        && !(motivo = refinancia(h_, ano, mes, devedores(ano))).isEmpty())
        return motivo;
    if (!(motivo = pagaRefinanciamentos(h_, ano.toInt(), mes)).isEmpty())
        return motivo;
    // A month of each later year the clerk changes a child's discount, due
    // day and fee (HistoriaDasFichas.h).
    if (mes == mesDaMudancaDeFicha(semente_, int(h_.anos.indexOf(ano))) && mes != mesDaTransferencia)
        for (int i = 0; i < criancas_.size(); ++i) {
            Acompanhado& c = criancas_[(i + int(semente_ % 5)) % criancas_.size()];
            if (!c.estuda || c.proximo != Calendario::Comum || c.semMudanca || !c.tambem.isEmpty() || c.aluno.tipo != QLatin1String("N")
                || deAgosto(ano, c.aluno.unidade))
                continue;
            // Through the student window, every box he does not change as
            // it loads ("Data da Matrícula", "RGM anterior", the roll-call
            // number); a save naming the RGM he had asks again about the
            // titles left in the other unit, and the clerk keeps them.
            // Edition 6's window refuses a discount on a normal record and
            // has no fee box.
            const bool tovane = h_.escola.forma.edicao == 6;
            if (!(motivo = mudaAFicha(h_, c.aluno, ano, mes, semente_, [&](const Aluno& a) {
                      const MantemOsTitulosDeixados mantem;
                      return salvaPelaJanela(h_, a, ano);
                  }, !tovane, !tovane)).isEmpty())
                return motivo;
            break;
        }
    if (primeiroAno && mes == 12)
        for (Acompanhado& c : criancas_)
            if (c.estudaNoProximo && c.proximo == Calendario::Treze && !(motivo = carneDoAno(c, h_.anos.at(1))).isEmpty())
                return motivo;
    if (!(motivo = imprime(ano, mes, mesDaTransferencia)).isEmpty())
        return motivo;
    const int edicao = h_.escola.forma.edicao;
    // The Banco do Brasil remittance in the editions whose menus hold it
    // (4, 6 and 9), after the month's other bank's run.
    if (primeiroAno && (edicao == 4 || edicao == 6 || edicao == 9) && mes == mesDaRemessa_ && !unidades.isEmpty()
        && (!(motivo = remessaDoBancoDoBrasil(h_, ano, mes, unidades.first(), pasta_)).isEmpty()
            || (edicao == 6 && !(motivo = carnesNaFaixaDoBB(h_, ano, mes, h_.remessasDoBB.last().unidade)).isEmpty())
            || !(motivo = remessaDoBancoDoBrasilQueEnvia(h_, ano, mes, pasta_)).isEmpty()))
        return motivo;
    if (primeiroAno && edicao == 6 && mes == mesDoRetorno_ && !unidades.isEmpty()
        && !(motivo = leRetornoDoBancoDoBrasil(h_, ano, mes, unidades.first(), pasta_)).isEmpty())
        return motivo;
    // The school's second Banco do Brasil agreement, second copies printed
    // under it after the month's runs, and in edition 6 the
    // bank's return of its slips (HistoriaDasSegundasVias.h).
    if (const int outroBB = primeiroAno ? mesDoOutroConvenioDoBB(semente_, edicao, mesDaRemessa_) : 0; outroBB > 0) {
        if (mes == outroBB && !(motivo = segundasViasNoOutroConvenioDoBB(h_, ano, mes, semente_, quemPedeSegundaVia())).isEmpty())
            return motivo;
        if (edicao == 6 && mes == mesDoRetorno_ && !unidades.isEmpty()
            && !(motivo = retornoDoOutroConvenioDoBB(h_, ano, mes, unidades.last(), pasta_)).isEmpty())
            return motivo;
    }
    if (primeiroAno && (edicao == 1 || edicao == 8) && mes == mesDoReal_ && !unidades.isEmpty()) {
        // In the month of the Itaú remittance, the unit with the most titles
        // that run numbered.
        QString unidade = unidades.first();
        for (const QString& u : std::as_const(unidades))
            if (mes == mesDaRemessa_ && contaTitulos(u, ano, ui::doisDigitos(mes)) > contaTitulos(unidade, ano, ui::doisDigitos(mes)))
                unidade = u;
        if (!(motivo = remessaDoReal(ano, mes, unidade)).isEmpty())
            return motivo;
        // Then the Unibanco remittance (HistoriaDasJanelasDeRemessa.h).
        if (!(motivo = unibancoNoMes(h_, ano, mes, mesDoReal_, unidade, pasta_)).isEmpty())
            return motivo;
    }
    if (primeiroAno && (edicao == 1 || edicao == 8) && mes == mesDoReal_ + 1
        && (!(motivo = segundoRetornoDoReal(ano, mes)).isEmpty() || !(motivo = unibancoNoMes(h_, ano, mes, mesDoReal_, {}, pasta_)).isEmpty()))
        return motivo;
    // The Itaú portfolio-172 form from the month after the Itaú remittances
    // (HistoriaDasJanelasDeRemessa.h).
    if (primeiroAno && (edicao == 3 || edicao == 10) && !unidades.isEmpty()
        && !(motivo = itau172NoMes(h_, ano, mes, mesDaRemessa_ + 1, pasta_)).isEmpty())
        return motivo;
    if (primeiroAno && (edicao == 3 || edicao == 9) && !h_.remessas.isEmpty() && mes == mesDoRetorno_ - 1
        && !(motivo = leRetornoDoBradesco(h_, ano, mes, pasta_)).isEmpty())
        return motivo;
    if (primeiroAno && (edicao == 9 || edicao == 10) && !h_.remessasDosBancos.isEmpty() && (mes == mesDoRetorno_ || mes == mesDoRetorno_ + 1)
        && !(motivo = leRetornoDosBoletosBradesco(h_, ano, mes, pasta_, mes != mesDoRetorno_)).isEmpty())
        return motivo;
    if (primeiroAno && (edicao == 3 || edicao == 10) && !h_.remessas.isEmpty() && (mes == mesDoRetorno_ || mes == mesDoRetorno_ + 1))
        return leRetorno(ano, mes, mes != mesDoRetorno_);
    return {};
}

// The children as the clerks come to them (each seed in its own order):
// each in every unit and under every RGM he studied the year before, the
// last first, then where he is now (a child who left has a record there
// still).
QList<DevedorDaHistoria> Vida::devedores(const QString& ano) const
{
    const QString anterior = QString::number(ano.toInt() - 1);
    QList<DevedorDaHistoria> lista;
    const int n = int(criancas_.size());
    for (int i = 0; i < n; ++i) {
        const Acompanhado& c = criancas_.at((i + int(semente_ % 7)) % n);
        QList<DevedorDaHistoria> dele;
        const auto acrescenta = [&](const QString& unidade, const QString& rgm) {
            if (std::none_of(dele.cbegin(), dele.cend(), [&](const DevedorDaHistoria& d) { return d.unidade == unidade && d.rgm == rgm; }))
                dele << DevedorDaHistoria{c.percurso.nome, unidade, rgm};
        };
        for (auto m = c.percurso.meses.crbegin(); m != c.percurso.meses.crend(); ++m)
            if (m->ano == anterior)
                acrescenta(m->unidade, m->rgm);
        acrescenta(c.aluno.unidade, c.aluno.rgm);
        lista << dele;
    }
    return lista;
}

// The unit that closes (HistoriaDoFechamento.h): in January of the first
// year (or of the second, when the first leaves no month for it) the unit
// with the most followed children billed month by month, then with the most
// students (not the unit opened that year, nor one of a followed child
// billed otherwise). In the second year it bills its whole year then; in
// the first, whose bank files bill the units month by month, at the start
// of the month before the moves, after the months its files and returns
// bill. In the month of the moves, before the month's runs, every child of
// its year moves out, to the other units in turn, with his RGM and a new
// one in turn. The month of the moves is none of the year's moves nor the
// month before, nor the two after in the first year.
QString Vida::fecha(const QString& ano, int mes, int mesDaTransferencia)
{
    const int qual = int(h_.anos.indexOf(ano));
    FechamentoDaUnidade& f = h_.fechamento;
    if (!f.ano.isEmpty() && f.ano != ano && f.ultimaExecucao < 0)
        f.ultimaExecucao = int(h_.execucoes.size());
    if (qual > 1 || h_.escola.unidades.size() < 2 || (!f.ano.isEmpty() && f.ano != ano))
        return {};
    QString motivo;
    QList<Aluno> seguidos;
    for (const Acompanhado& c : std::as_const(criancas_))
        if (c.estuda)
            seguidos << c.aluno;
    if (mes == 1) {
        QList<int> meses;
        const int edicao = h_.escola.forma.edicao;
        for (int m = qual == 0 ? qMax(mesDaRemessa_ + 4, (edicao == 1 || edicao == 8) ? mesDoReal_ + 2 : 0) : 2; m <= 10; ++m)
            if (m < mesDaTransferencia - 1 || m > mesDaTransferencia + (qual == 0 ? 2 : 0))
                meses << m;
        // Edition 6's booklets through the bank bill months ahead in the
        // first year.
        if (meses.isEmpty() || (qual == 0 && edicao == 6))
            return {};
        QMap<QString, int> porUnidade;
        QSet<QString> fora{h_.unidadeNova};
        for (const QString& u : std::as_const(h_.unidadesDeAgosto))
            fora << u;
        for (const Acompanhado& c : std::as_const(criancas_))
            if (c.estuda && (c.proximo != Calendario::Comum || !c.tambem.isEmpty()))
                fora << c.aluno.unidade;
            else if (c.estuda)
                ++porUnidade[c.aluno.unidade];
        QString unidade;
        qsizetype maisAlunos = 0;
        for (const QString& u : std::as_const(h_.escola.unidades)) {
            const std::optional<QList<AlunoQueFica>> alunos = fora.contains(u) ? QList<AlunoQueFica>() : alunosDaUnidade(h_, u, ano, seguidos, &motivo);
            if (!alunos)
                return motivo;
            if (alunos->isEmpty())
                continue;
            if (unidade.isEmpty() || porUnidade.value(u) > porUnidade.value(unidade)
                || (porUnidade.value(u) == porUnidade.value(unidade) && alunos->size() > maisAlunos)) {
                unidade = u;
                maisAlunos = alunos->size();
            }
        }
        // Its children move out to units billed month by month.
        if (unidade.isEmpty() || std::all_of(h_.escola.unidades.cbegin(), h_.escola.unidades.cend(), [&](const QString& u) {
                return u == unidade || h_.unidadesDeAgosto.contains(u);
            }))
            return {};
        f.unidade = unidade;
        f.ano = ano;
        f.mes = meses.at(sorteDoFechamento_.ate(int(meses.size())));
        passo(QStringLiteral("01/%1: a unidade %2 fecha em %3/%1").arg(ano, unidade, ui::doisDigitos(f.mes)));
    }
    if (f.ano != ano)
        return {};
    if (mes == (qual == 0 ? f.mes - 1 : 1))
        return cobraOAnoDaUnidade(h_, ano, f.unidade, mes);
    if (mes != f.mes)
        return {};
    QStringList destinos = h_.escola.unidades;
    destinos.removeAll(f.unidade);
    for (const QString& u : std::as_const(h_.unidadesDeAgosto))
        destinos.removeAll(u);
    f.primeiraExecucao = int(h_.execucoes.size());
    const std::optional<QList<AlunoQueFica>> alunos = alunosDaUnidade(h_, f.unidade, ano, seguidos, &motivo);
    if (!alunos)
        return motivo;
    const SalvaNaHistoria salvaAqui = [this](const Aluno& a, const QString& noAno, const QString& tipo, const QString& transferencia,
                                             const char* modo, masterdata::ResultadoDaGravacao* r, const QString& matricula,
                                             const QString& rgmAnterior) {
        return salva(a, noAno, tipo, transferencia, modo, r, {}, matricula, rgmAnterior);
    };
    for (int i = 0; i < alunos->size(); ++i) {
        Aluno a = alunos->at(i).aluno;
        Acompanhado* seguido = nullptr;
        for (Acompanhado& c : criancas_)
            if (c.estuda && c.aluno.rgm == a.rgm && c.aluno.unidade == f.unidade)
                seguido = &c;
        const int dia = sorteDoFechamento_.entre(1, QDate(ano.toInt(), mes, 1).daysInMonth());
        const QString tipo = alunos->at(i).tipo.isEmpty() ? QStringLiteral("N") : alunos->at(i).tipo;
        if (!(motivo = mudaNoFechamento(h_, dia, a, tipo, destinos.at(i % destinos.size()), i % 2 == 0, seguido, salvaAqui)).isEmpty())
            return motivo;
        if (!seguido)
            continue;
        const MudadoNoFechamento& m = f.mudados.last();
        if (!seguido->percurso.rgms.contains(a.rgm))
            seguido->percurso.rgms << a.rgm;
        seguido->percurso.como += (seguido->percurso.como.isEmpty() ? QString() : QStringLiteral("; "))
                                  + QStringLiteral("transferido da unidade %1 (RGM %2), que fechou, para a %3 (RGM %4) em %5")
                                        .arg(f.unidade, m.rgm, m.destino, m.rgmNovo, m.data.toString(QStringLiteral("dd/MM/yyyy")));
        seguido->aluno = a;
    }
    return {};
}

// In some seeds, in a month of a later year after its moves, a child is
// enrolled in a second unit (one with no record of his of the year) under
// his RGM, through the student window's save there, enrolled on a day of
// that month, while his record in the first stays open; one or two months
// later the first unit saves him "T", leaving on a day of that month. In
// between either unit may bill his months, never both. Not a child billed
// ahead in his unit (a year billed "Anual" when he arrived): the months
// after he leaves would stay billed in the unit he left, as the moves of
// the month avoid too.
QString Vida::duasUnidades(const QString& ano, int mes)
{
    const QStringList& unidades = h_.escola.unidades;
    if (int(h_.anos.indexOf(ano)) != anoDasDuas_ || unidades.size() < 2)
        return {};
    const auto dia = [&] {
        return QStringLiteral("%1/%2/%3")
            .arg(ui::doisDigitos(sorteDasDuas_.entre(1, QDate(ano.toInt(), mes, 1).daysInMonth())), ui::doisDigitos(mes), ano);
    };
    const auto naPrimeiraSerie = [&](Aluno a, const QString& unidade) {
        a.unidade = unidade;
        a.serie = h_.escola.forma.series.value(unidade.toInt() - 1).value(0).codigo;
        a.turma = QStringLiteral("A");
        a.tipo = QStringLiteral("N");
        return a;
    };
    QString motivo;
    if (mes == inicioDasDuas_) {
        const auto agora = titulosAgora(&motivo);
        if (!agora)
            return motivo;
        const int n = int(criancas_.size());
        for (int i = 0; i < n; ++i) {
            const int indice = (i + mes) % n;
            Acompanhado& c = criancas_[indice];
            if (!c.estuda || c.semMudanca || c.saiEVolta || c.proximo != Calendario::Comum || deAgosto(ano, c.aluno.unidade)
                || cobradoAdiante(*agora, c.aluno, ano, mes))
                continue;
            // A unit where his RGM has no record of the year.
            const int daqui = int(unidades.indexOf(c.aluno.unidade));
            const int primeira = daqui + 1 + sorteDasDuas_.ate(int(unidades.size()) - 1);
            QString outra;
            for (int k = 0; k < unidades.size() && outra.isEmpty(); ++k) {
                const QString u = unidades.at((primeira + k) % unidades.size());
                const std::optional<QString> tipo = tipoNoAno(u, ano, c.aluno.rgm, &motivo);
                if (!tipo)
                    return motivo;
                if (u != c.aluno.unidade && tipo->isEmpty() && !h_.fechamento.fechada(u, ano) && !deAgosto(ano, u))
                    outra = u;
            }
            if (outra.isEmpty())
                continue;
            const Aluno la = naPrimeiraSerie(c.aluno, outra);
            const QString data = dia();
            if (!(motivo = salva(la, ano, QStringLiteral("N"), QString(), masterdata::kModoEdicao, nullptr, {}, data)).isEmpty())
                return motivo;
            c.tambem = la.unidade;
            criancaDasDuas_ = indice;
            const QString como = QStringLiteral("matriculado também na unidade %1 em %2 (o mesmo RGM %3), a matrícula da %4 aberta")
                                     .arg(la.unidade, data, c.aluno.rgm, c.aluno.unidade);
            c.percurso.como += (c.percurso.como.isEmpty() ? QString() : QStringLiteral("; ")) + como;
            passo(QStringLiteral("%1: %2").arg(c.percurso.nome, como));
            return {};
        }
        return {};
    }
    if (mes == fimDasDuas_ && criancaDasDuas_ >= 0) {
        Acompanhado& c = criancas_[criancaDasDuas_];
        const QString data = dia();
        if (!(motivo = salva(c.aluno, ano, QStringLiteral("T"), data, masterdata::kModoEdicao)).isEmpty())
            return motivo;
        const QString como = QStringLiteral("transferido da unidade %1 em %2, segue na %3").arg(c.aluno.unidade, data, c.tambem);
        c.aluno = naPrimeiraSerie(c.aluno, c.tambem);
        c.tambem.clear();
        criancaDasDuas_ = -1;
        c.percurso.como += QStringLiteral("; ") + como;
        passo(QStringLiteral("%1: %2").arg(c.percurso.nome, como));
    }
    return {};
}

// In each later year two followed children who study month by month (none
// of a unit that closes that year, none who moves that year) leave the
// school on a
// day of a month from March to July, before
// that month's runs: their record of the year saved "T" with that day in
// "Data Transf.:", as the window's transfer saves it (none with a title of
// that month or later in his unit, so the save names none). Two or three
// months later each comes back to the unit he left, before the month's
// runs: one under his RGM, his record saved "N" again with the transfer
// date cleared and the day he came back as "Data da Matrícula"; the other
// as a new student, a new RGM, enrolled that day, his old "T" record kept
// (his own RGM when the school's RGM counter is at its end); a year's
// first child the one or the other by the seed. The months between are his
// nowhere.
QString Vida::saiEVolta(const QString& ano, int mes)
{
    if (ano == h_.anos.first())
        return {};
    const auto dia = [&] {
        return QStringLiteral("%1/%2/%3")
            .arg(ui::doisDigitos(sorteDaVolta_.entre(1, QDate(ano.toInt(), mes, 1).daysInMonth())), ui::doisDigitos(mes), ano);
    };
    QString motivo;
    if (mes == 2) {
        voltas_.clear();
        for (Acompanhado& c : criancas_)
            c.saiEVolta = false;
        const FechamentoDaUnidade& f = h_.fechamento;
        const int n = int(criancas_.size());
        const int primeira = sorteDaVolta_.ate(n);
        for (int i = 0; i < n && voltas_.size() < 2; ++i) {
            const int indice = (primeira + i) % n;
            Acompanhado& c = criancas_[indice];
            if (!c.estuda || c.semMudanca || c.proximo != Calendario::Comum || !c.tambem.isEmpty() || f.fechada(c.aluno.unidade, ano)
                || (f.ano == ano && f.unidade == c.aluno.unidade) || deAgosto(ano, c.aluno.unidade))
                continue;
            Volta v;
            v.crianca = indice;
            // Under his RGM or a new one in turn, the first of the year by
            // the seed and the year.
            v.mesmoRgm = (quint64(voltas_.size()) + quint64(h_.anos.indexOf(ano)) + semente_) % 2 == 0;
            v.sai = sorteDaVolta_.entre(3, 7);
            v.volta = v.sai + sorteDaVolta_.entre(2, 3);
            c.saiEVolta = true;
            voltas_ << v;
        }
        return {};
    }
    for (Volta& v : voltas_) {
        Acompanhado& c = criancas_[v.crianca];
        if (mes == v.sai) {
            // None with a title of his year in his unit due from this month on.
            QSqlQuery q(db::ibdb());
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? "
                                     "AND CARDATVEN >= ?"));
            q.addBindValue(c.aluno.unidade);
            q.addBindValue(ano);
            q.addBindValue(c.aluno.rgm);
            q.addBindValue(QDate(ano.toInt(), mes, 1));
            if (!q.exec() || !q.next())
                return q.lastError().text();
            if (!c.estuda || q.value(0).toInt() > 0 || h_.fechamento.fechada(c.aluno.unidade, ano, mes)) {
                v.volta = 0;
                continue;
            }
            v.unidade = c.aluno.unidade;
            v.rgm = c.aluno.rgm;
            v.data = dia();
            {
                const MantemOsTitulosDeixados mantem;
                Aluno sai = c.aluno;
                sai.semCarne = true;
                if (!(motivo = salva(sai, ano, QStringLiteral("T"), v.data, masterdata::kModoEdicao)).isEmpty())
                    return motivo;
            }
            c.estuda = false;
            const QString como = QStringLiteral("transferido para fora da escola na unidade %1 (RGM %2, \"T\") em %3")
                                     .arg(v.unidade, v.rgm, v.data);
            c.percurso.como += (c.percurso.como.isEmpty() ? QString() : QStringLiteral("; ")) + como;
            passo(QStringLiteral("%1: %2").arg(c.percurso.nome, como));
        } else if (mes == v.volta) {
            const QString data = dia();
            Aluno volta = c.aluno;
            bool mesmoRgm = v.mesmoRgm;
            masterdata::ResultadoDaGravacao r;
            {
                const OQueAJanelaDisse disse;
                motivo = salva(volta, ano, QStringLiteral("N"), QString(), mesmoRgm ? masterdata::kModoEdicao : masterdata::kModoInclusao,
                               &r, {}, data);
                if (!motivo.isEmpty() && !mesmoRgm && disse.texto().contains(QStringLiteral("chegou ao último número"))) {
                    passo(QStringLiteral("%1: a ficha não numerou um RGM novo em %2 (\"%3\"); ele volta com o seu")
                              .arg(c.percurso.nome, data, disse.texto().section(QLatin1Char('\n'), 0, 0)));
                    h_.rgmNoFim << disse.texto();
                    mesmoRgm = true;
                    motivo = salva(volta, ano, QStringLiteral("N"), QString(), masterdata::kModoEdicao, &r, {}, data);
                }
            }
            if (!motivo.isEmpty())
                return motivo;
            volta.rgm = r.rgm.isEmpty() ? c.aluno.rgm : r.rgm;
            if (!c.percurso.rgms.contains(volta.rgm))
                c.percurso.rgms << volta.rgm;
            c.aluno = volta;
            c.estuda = true;
            const QString como = QStringLiteral("volta à unidade %1 em %2 (RGM %3, %4)")
                                     .arg(volta.unidade, data, volta.rgm, mesmoRgm ? QStringLiteral("o mesmo") : QStringLiteral("novo"));
            c.percurso.como += QStringLiteral("; ") + como;
            passo(QStringLiteral("%1: %2").arg(c.percurso.nome, como));
        }
    }
    return {};
}

// A followed child who never moved and studies month by month, with a
// parcel paid at the counter and one still open this year, leaves: his
// record of the year deleted ("Excluir  Histórico"). None when every
// child moved.
QString Vida::saiNoMeioDoAno(const QString& ano, int mes)
{
    QString motivo;
    const auto agora = titulosAgora(&motivo);
    if (!agora)
        return motivo;
    // Not the school's last child: the bank runs of the year go on.
    const auto estudam = std::count_if(criancas_.cbegin(), criancas_.cend(), [](const Acompanhado& c) { return c.estuda; });
    for (Acompanhado& c : criancas_) {
        if (estudam < 2 || !c.estuda || !c.percurso.como.isEmpty() || c.proximo != Calendario::Comum)
            continue;
        const QString prefixo = QStringLiteral("%1/%2/%3/P/").arg(c.aluno.unidade, ano, c.aluno.rgm);
        bool pago = false, aberto = false;
        for (auto t = agora->cbegin(); t != agora->cend(); ++t)
            if (t.key().startsWith(prefixo))
                (t->aberto ? aberto : pago) = true;
        // None billed for this month or ahead: months he will not study.
        if (!pago || !aberto || cobradoAdiante(*agora, c.aluno, ano, mes - 1))
            continue;
        const QString quando = QStringLiteral("%1/%2").arg(ui::doisDigitos(mes), ano);
        if (!(motivo = excluiOHistorico(h_, c.aluno.unidade, ano, c.aluno.rgm, c.percurso.nome + QStringLiteral(" sai em ") + quando))
                 .isEmpty())
            return motivo;
        c.estuda = c.estudaNoProximo = false;
        c.percurso.como = QStringLiteral("sai em %1: matrícula de %2 excluída (Excluir Histórico), com títulos pagos e em aberto")
                              .arg(quando, ano);
        return {};
    }
    return {};
}

// The pages the clerks print for some children (HistoriaImpressa.h): in
// each year's month of the transfers, after the moves and the counter's
// payments, every child who moved and two others; in December of the first
// year, after the year turn, and in November of the second, every child who
// moved or left and two others. Each of his RGMs, every year so far.
QString Vida::imprime(const QString& ano, int mes, int mesDaTransferencia)
{
    const bool primeiroAno = ano == h_.anos.first();
    if (mes != mesDaTransferencia && mes != (primeiroAno ? 12 : 11))
        return {};
    QList<Aluno> criancas;
    int outros = 0;
    for (int i = 0; i < criancas_.size(); ++i) {
        const Acompanhado& c = criancas_.at((i + mes) % criancas_.size());
        const bool mudou = c.percurso.como.contains(QStringLiteral("transferido")) || !c.estuda || !c.estudaNoProximo;
        if (!mudou && ++outros > 2)
            continue;
        for (const QString& rgm : c.percurso.rgms) {
            Aluno a = c.aluno;
            a.rgm = rgm;
            criancas << a;
        }
    }
    // The children of 13 parcels in a year from August to July, once billed.
    for (const TrezeDeAgosto& t : std::as_const(h_.trezeDeAgosto)) {
        const auto a = std::find_if(h_.escola.alunos.cbegin(), h_.escola.alunos.cend(),
                                    [&](const Aluno& x) { return x.unidade == t.unidade && x.rgm == t.rgm; });
        if (t.ano <= ano && a != h_.escola.alunos.cend()
            && std::none_of(criancas.cbegin(), criancas.cend(), [&](const Aluno& x) { return x.unidade == a->unidade && x.rgm == a->rgm; }))
            criancas << *a;
    }
    const QString momento = QStringLiteral("%1/%2, %3")
                                .arg(ui::doisDigitos(mes), ano,
                                     mes == mesDaTransferencia ? QStringLiteral("depois das transferências e da baixa no caixa")
                                                               : QStringLiteral("depois da virada do ano"));
    // After the year turn the next year's records are there too.
    const QString ate = ano != h_.anos.last() && mes >= 11 ? QString::number(ano.toInt() + 1) : ano;
    const QString motivo = imprimeAsCriancas(h_, ate, QDate(ano.toInt(), mes, 20), momento, criancas);
    if (motivo.isEmpty())
        passo(QStringLiteral("%1: carnês, 2ªs vias e recibos de %2 RGMs impressos").arg(momento).arg(criancas.size()));
    return motivo;
}

// The Itaú return of the history's remittance files, read on the month's
// 15th in the unit after the first remittance's, paid on the month's 5th:
// the first one pays two of every three lines of each file, the second
// names every line again. Each line pays what the ledger's title of the
// slip bills, whatever the remittance line says.
QString Vida::leRetorno(const QString& ano, int mes, bool todasAsLinhas)
{
    const QDate pagamento(ano.toInt(), mes, 5);
    QList<QByteArray> detalhes;
    for (const QString& caminho : std::as_const(h_.remessas)) {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return f.errorString();
        QList<int> pagos;
        for (int i = 0; i < 1000; ++i)
            if (todasAsLinhas || i % 3 != 2)
                pagos << i;
        QString unidade;
        for (const Execucao& x : std::as_const(h_.execucoes))
            if (x.arquivo == caminho)
                unidade = x.unidade;
        if (unidade.isEmpty())
            return QStringLiteral("a remessa %1 não é de uma execução da história").arg(caminho);
        for (const QByteArray& l : retornoDaRemessa(f.readAll(), pagamento, pagos, &h_.escola.livro, unidade, ano).split('\n'))
            if (l.startsWith('1'))
                detalhes << l.trimmed();
    }
    // One file: the bank's header, the lines of every remittance numbered
    // again, its trailer.
    const auto doBanco = [](const QString& inicio) {
        QString l = inicio.leftJustified(400, QLatin1Char(' '));
        l.replace(76, 3, QStringLiteral("341"));
        l.replace(394, 6, QStringLiteral("000001"));
        return l.toLatin1();
    };
    QByteArray conteudo = doBanco(QStringLiteral("02RETORNO01COBRANCA")) + "\r\n";
    RetornoLido lido;
    int sequencia = 1;
    for (QByteArray l : std::as_const(detalhes)) {
        l = l.leftJustified(400, ' ');
        l.replace(394, 6, QByteArray::number(++sequencia).rightJustified(6, '0'));
        conteudo += l + "\r\n";
        QString nosso = QString::fromLatin1(l.mid(85, 8));
        while (nosso.startsWith(QLatin1Char('0')))
            nosso.remove(0, 1);
        lido.linhas << std::pair{nosso, QString::fromLatin1(l.mid(253, 13)).toLongLong()};
        lido.convenios << QString::fromLatin1(l.mid(17, 4) + '/' + l.mid(23, 5));
    }
    lido.arquivo = pasta_ + QStringLiteral("/RET%1%2.RET").arg(ano, ui::doisDigitos(mes));
    if (const QString falha = gravaORetorno(conteudo, doBanco(QStringLiteral("9201341")), sequencia, lido.arquivo); !falha.isEmpty())
        return falha;
    const QStringList& unidades = h_.escola.unidades;
    lido.unidade = unidades.at(1 % int(unidades.size()));
    for (const Execucao& x : std::as_const(h_.execucoes))
        if (x.arquivo == h_.remessas.first())
            lido.unidade = unidades.at((int(unidades.indexOf(x.unidade)) + 1) % int(unidades.size()));
    lido.pagamento = pagamento;
    const QString motivo = leORetorno(h_, ano, cnab::BancoDoRetorno::Itau, lido);
    if (!motivo.isEmpty())
        return motivo;
    passo(QStringLiteral("%1/%2: retorno Itaú de %3 linhas lido na unidade %4").arg(ui::doisDigitos(mes), ano).arg(lido.linhas.size()).arg(lido.unidade));
    guardaORetorno(h_, lido);
    return {};
}

// The agency and the second firm's account the school typed into the
// workstation's settings of its Banco Real firms.
constexpr char kAgenciaDoReal[] = "0123";
constexpr char kContaDoReal[] = "7654321";

// The workstation's settings of the Banco Real firms.
ConfiguracoesDaEstacao firmasDoReal()
{
    return ConfiguracoesDaEstacao({{"MORVALINE_REAL_AGENCIA", kAgenciaDoReal},
                                   {"MORVALINE_REAL_FIRMA2_NOME", "COLEGIO MORVALINE LTDA"},
                                   {"MORVALINE_REAL_FIRMA2_CONTA", kContaDoReal}});
}

// The slips the history's Banco Real remittance sent (its first file),
// the n-th of every three given by which(n).
QList<BoletoImpresso> boletosDoReal(const Historia& h, const RemessaDoReal& real, const std::function<bool(int)>& quais)
{
    QList<BoletoImpresso> lista;
    int n = 0;
    for (const BoletoImpresso& b : h.boletos)
        if (b.banco == QLatin1String("356") && b.arquivo == real.arquivo && quais(n++))
            lista << b;
    return lista;
}

// The Banco Real remittance of the month's parcel in the unit, for the
// firm of series 1S to 5S, dated the month's 20th, then made again for the
// next month (its sent titles go again as they stand); both files kept in
// the registry of slips; then, when the first wrote its file, the bank's
// first return of it, two of every three slips paid on the 25th, read in
// the same unit for the firm's account.
QString Vida::remessaDoReal(const QString& ano, int mes, const QString& unidade)
{
    RemessaDoReal real;
    real.unidade = unidade;
    real.ano = ano;
    real.parcela = ui::doisDigitos(mes);
    real.convenio = QLatin1String(kAgenciaDoReal) + QLatin1Char('/') + QLatin1String(kContaDoReal);
    QString motivo;
    const QString agen = QStringLiteral("01230012345");
    if (!escola_das_janelas::cadastraContaUnibancoReal(agen, {QStringLiteral("1S"), QStringLiteral("2S"), QStringLiteral("3S")}, &motivo))
        return QStringLiteral("conta do Banco Real: ") + motivo;
    const auto antes = titulosAgora(&motivo);
    if (!antes)
        return motivo;
    real.antes = *antes;
    for (const MatriculaDoLivro& m : h_.escola.livro.matriculasDoAno(unidade, ano))
        if (m.tipo == QLatin1String("T"))
            real.transferidos << m.rgm;
    const Escola e = h_.doAno(ano);
    const ConfiguracoesDaEstacao firmas = firmasDoReal();
    bank::ResultadoDaRemessa r;
    {
        const NaUnidade login(e, unidade);
        bank::PedidoUnibanco p;
        p.banco = bank::BancoDaRemessa::Real;
        p.caminho = pasta_ + QStringLiteral("/real-%1-%2.rem").arg(unidade, real.parcela);
        p.unidade = unidade;
        p.agen = agen;
        p.ano = ano;
        p.tipo = QStringLiteral("P");
        p.parcela = real.parcela;
        p.dia = QStringLiteral("20");
        p.mes = real.parcela;
        p.firma = bank::firmaReal(1);
        r = bank::geraRemessaUnibanco(p);
        if (r.certo)
            real.arquivo = p.caminho;
        else
            real.recusa = r.erro;
        // The clerk runs it again for the next month, into another file.
        p.caminho = pasta_ + QStringLiteral("/real-%1-%2-%3.rem").arg(unidade, real.parcela, ui::doisDigitos(mes + 1));
        p.mes = ui::doisDigitos(mes + 1);
        const bank::ResultadoDaRemessa outra = bank::geraRemessaUnibanco(p);
        if (outra.certo)
            real.reenvio = p.caminho;
        else
            real.recusaDoReenvio = outra.erro;
    }
    h_.remessasDoReal << real;
    if (!(motivo = guardaOsBoletos(h_)).isEmpty())
        return motivo;
    if (!real.arquivo.isEmpty()) {
        RetornoUnibancoReal feito;
        if (!(motivo = leRetornoUnibancoReal(h_, QStringLiteral("356"), ano, unidade, QDate(ano.toInt(), mes, 25),
                                       boletosDoReal(h_, real, [](int n) { return n % 3 != 2; }), QLatin1String(kAgenciaDoReal),
                                       QLatin1String(kContaDoReal), pasta_ + QStringLiteral("/ret"),
                                       QStringLiteral("te%1%2.ret").arg(unidade, real.parcela), &feito))
                 .isEmpty())
            return motivo;
        real.detalhes = feito.linhasPagas;
        real.baixados = feito.baixados;
        real.desconhecidos = feito.desconhecidos;
    }
    const auto depois = titulosAgora(&motivo);
    if (!depois)
        return motivo;
    real.depois = *depois;
    h_.remessasDoReal.last() = real;
    passo(real.arquivo.isEmpty()
              ? QStringLiteral("%1/%2: remessa do Banco Real da unidade %3 recusada").arg(real.parcela, ano, unidade)
              : QStringLiteral("%1/%2: remessa do Banco Real da unidade %3 (%4 títulos), feita outra vez para o mês %5 (%6), e o "
                               "seu retorno lido")
                    .arg(real.parcela, ano, unidade)
                    .arg(r.titulos)
                    .arg(ui::doisDigitos(mes + 1), real.reenvio.isEmpty() ? real.recusaDoReenvio.left(200) : QStringLiteral("certa")));
    return {};
}

// The bank's second return of the month's Banco Real remittance, a month
// after it: the slips the first left unpaid, paid late on the 10th, and the
// first slip again, which the first return paid.
QString Vida::segundoRetornoDoReal(const QString& ano, int mes)
{
    if (h_.remessasDoReal.isEmpty() || h_.remessasDoReal.last().arquivo.isEmpty())
        return {};
    const RemessaDoReal& real = h_.remessasDoReal.last();
    const QList<BoletoImpresso> boletos =
        boletosDoReal(h_, real, [](int n) { return n % 3 == 2; }) + boletosDoReal(h_, real, [](int n) { return n == 0; });
    const ConfiguracoesDaEstacao firmas = firmasDoReal();
    return leRetornoUnibancoReal(h_, QStringLiteral("356"), ano, real.unidade, QDate(ano.toInt(), mes, 10), boletos, QLatin1String(kAgenciaDoReal),
                           QLatin1String(kContaDoReal), pasta_ + QStringLiteral("/ret"),
                           QStringLiteral("te%1%2b.ret").arg(real.unidade, real.parcela));
}

// In most seeds, after October's runs of the first year, a newcomer is
// enrolled in a unit drawn (not one that closed) through the student
// window, as a new student of its first series on a day after the runs,
// and leaves a few days later: his record saved "T" with that day and
// "Gerar Carnê" unticked. No run bills him: 114 finds a record never
// confirmed for billing that holds no title. Nothing when the school's RGM
// counter is at its end.
QString Vida::desisteAntesDo114(const QString& ano)
{
    if (!sorteDoDesistente_.chance(75))
        return {};
    QStringList unidades;
    for (const QString& u : std::as_const(h_.escola.unidades))
        if (!h_.fechamento.fechada(u, ano, 10))
            unidades << u;
    if (unidades.isEmpty())
        return {};
    Aluno a;
    a.unidade = unidades.at(sorteDoDesistente_.ate(int(unidades.size())));
    a.serie = h_.escola.forma.series.value(a.unidade.toInt() - 1).value(0).codigo;
    a.turma = QStringLiteral("A");
    a.tipo = QStringLiteral("N");
    a.nome = QStringLiteral("OTAVIANO DESISTENTE DA UNIDADE %1").arg(a.unidade);
    const int entrada = sorteDoDesistente_.entre(11, 20);
    const QString matricula = QStringLiteral("%1/10/%2").arg(ui::doisDigitos(entrada), ano);
    const QString saida = QStringLiteral("%1/10/%2").arg(ui::doisDigitos(sorteDoDesistente_.entre(entrada + 1, 31)), ano);
    masterdata::ResultadoDaGravacao r;
    QString motivo;
    {
        const OQueAJanelaDisse disse;
        motivo = salva(a, ano, QStringLiteral("N"), QString(), masterdata::kModoInclusao, &r, {}, matricula);
        if (!motivo.isEmpty() && disse.texto().contains(QStringLiteral("chegou ao último número"))) {
            passo(QStringLiteral("10/%1: a ficha não numerou o aluno novo da unidade %2 (\"%3\")")
                      .arg(ano, a.unidade, disse.texto().section(QLatin1Char('\n'), 0, 0)));
            h_.rgmNoFim << disse.texto();
            return {};
        }
    }
    if (!motivo.isEmpty())
        return motivo;
    a.rgm = r.rgm;
    a.semCarne = true;
    {
        const MantemOsTitulosDeixados mantem;
        if (!(motivo = salva(a, ano, QStringLiteral("T"), saida, masterdata::kModoEdicao)).isEmpty())
            return motivo;
    }
    h_.semTitulo << Momento::chave(a.unidade, ano, a.rgm);
    passo(QStringLiteral("10/%1: RGM %2 matriculado na unidade %3 em %4 e transferido em %5, \"Gerar Carnê\" desmarcado, sem título")
              .arg(ano, a.rgm, a.unidade, matricula, saida));
    return {};
}

QString Vida::vive()
{
    // The remittances in a month of the first year, the first return three
    // to five months later.
    mesDaRemessa_ = sorteDoBanco_.entre(2, 6);
    mesDoRetorno_ = mesDaRemessa_ + sorteDoBanco_.entre(3, 5);
    mesDoReal_ = sorteDoBanco_.entre(2, 10);
    // Every other school of the editions that send to Banco Real sends in
    // the month of the Itaú remittance, over the titles that run numbered.
    if ((semente_ / 15) % 2 == 0)
        mesDoReal_ = mesDaRemessa_;
    mesDaMatricula_ = sorteDoCalendario_.entre(11, 12);
    anoDasDuas_ = sorteDasDuas_.entre(1, 2);
    for (const Aluno& a : std::as_const(h_.escola.alunos))
        if (a.tipo == QLatin1String("N"))
            criancas_ << Acompanhado{Percurso{a.nome, {a.rgm}, {}, {}}, a, true};
    for (int ano = 0; ano < h_.anos.size(); ++ano) {
        if (ano > 0)
            for (Acompanhado& c : criancas_) {
                // A year from August to July goes on to July.
                c.anoAteJulho = c.estuda && deAgosto(h_.anos.at(ano - 1), c.aluno.unidade) ? h_.anos.at(ano - 1) : QString();
                c.ateJulho = c.aluno;
                c.estuda = c.estuda && c.estudaNoProximo;
            }
        // From the third year on every child is billed month by month; one
        // whose year ran otherwise stays where he is.
        if (ano > 1)
            for (Acompanhado& c : criancas_) {
                c.semMudanca = c.proximo != Calendario::Comum;
                c.proximo = Calendario::Comum;
            }
        // A school of fewer than four units opens one in its second year.
        if (ano == 1 && h_.escola.unidades.size() < 4) {
            const QString motivo = abreUmaUnidade(h_.escola, h_.anos.at(1), Serie{QStringLiteral("1S"), QStringLiteral("1.234,56"), 123456});
            if (!motivo.isEmpty())
                return motivo;
            h_.unidadeNova = h_.escola.unidades.last();
            passo(QStringLiteral("01/%1: aberta a unidade %2, com os seus parâmetros e a série 1S").arg(h_.anos.at(1), h_.unidadeNova));
        }
        const int transferencia = sorte_.entre(3, 9);
        // The months of two records fall after the year's moves, or end
        // before the month before them (when a unit may run late).
        if (ano == anoDasDuas_) {
            inicioDasDuas_ = transferencia < 7 ? sorteDasDuas_.entre(transferencia + 1, 9) : sorteDasDuas_.entre(2, transferencia - 4);
            fimDasDuas_ = qMin(transferencia < 7 ? 10 : transferencia - 2, inicioDasDuas_ + sorteDasDuas_.entre(1, 2));
        }
        for (int m = 1; m <= 12; ++m) {
            QString motivo = mes(h_.anos.at(ano), m, transferencia);
            if (!motivo.isEmpty())
                return motivo;
            // At the end of October of the first year, after its moves, the
            // clerk runs "114 - MANUTENÇÃO MATRIC CONFIRMADAS" for it.
            if (ano == 0 && m == 10
                && (!(motivo = desisteAntesDo114(h_.anos.first())).isEmpty()
                    || !(motivo = confirmaAsMatriculas(h_, h_.anos.first(), h_.escola.unidades.first())).isEmpty()))
                return motivo;
            momento(h_.anos.at(ano), m, true);
        }
    }
    for (const Acompanhado& c : std::as_const(criancas_))
        h_.criancas << c.percurso;
    return {};
}

}  // namespace

std::optional<Historia> vive(const Forma& forma, const QString& pasta, QString* erro)
{
    QString motivo;
    const std::optional<Escola> escola = cria(forma, pasta, &motivo);
    if (!escola) {
        if (erro)
            *erro = motivo;
        return std::nullopt;
    }
    const Sessao guardada = sessao();
    Historia h;
    h.escola = *escola;
    h.anos << escola->ano << QString::number(forma.ano + 1) << QString::number(forma.ano + 2);
    motivo = Vida(h, pasta, forma.semente).vive();
    sessao() = guardada;
    if (!motivo.isEmpty()) {
        if (erro)
            *erro = motivo;
        return std::nullopt;
    }
    return h;
}

}  // namespace escolas
