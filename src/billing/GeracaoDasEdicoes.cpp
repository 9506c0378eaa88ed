#include "billing/GeracaoDasEdicoes.h"

#include "billing/ConfirmacaoComArquivo.h"
#include "billing/RegrasDoTitulo.h"
#include "db/AnoLetivo.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/ConsultaPorLinha.h"
#include "db/Familias.h"
#include "db/Lote.h"
#include "db/NossoNumero.h"
#include "db/Transferencias.h"
#include "db/Unidades.h"
#include "db/ValoresDoAno.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/ui/Mensagens.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <map>
#include <memory>

namespace billing {

namespace {

const QString kErro = QStringLiteral("Erro");

QVariant reais(Dinheiro d) { return d.reais(); }

QList<AlunoDaEdicao> leAlunos(const PedidoDaEdicao& p, QString& erro, bool* ok)
{
    QVariantList valores{p.unidade, p.ano};
    if (!p.rgm.isEmpty())
        valores.append(p.rgm);
    // Each row taken as it is read, by its columns' positions.
    QList<AlunoDaEdicao> alunos;
    std::optional<ColunasDaMatricula> colunasDaMatricula;
    const db::Resultado r = db::percorre(
        sqlDosAlunosDaEdicao(p), valores,
        [&](const QSqlRecord& colunas) { alunos.clear(); colunasDaMatricula.emplace(colunas); },
        [&](const db::LinhaLida& q) {
            AlunoDaEdicao a;
            int i = 0;
            for (QString* t : {&a.HISNUMUNI, &a.HISNUMMAT, &a.HISTIPMAT})
                *t = q.value(i++).toString();
            for (std::optional<Dinheiro>* d : {&a.HISVALOR, &a.HISVALORM})
                *d = dinheiroOuVazio(q.value(i++));
            for (QString* t : {&a.ALUNUMMAT, &a.ALUNOMALU})
                *t = q.value(i++).toString();
            a.ALUDATVEN = q.value(i++).toInt();
            for (std::optional<Dinheiro>* d : {&a.ALUVALDES, &a.ALUPERDES})
                *d = dinheiroOuVazio(q.value(i++));
            for (QString* t : {&a.ALUNUM9S, &a.ALUNUMCOD, &a.CLADESSER})
                *t = q.value(i++).toString();
            for (std::optional<Dinheiro>* d : {&a.CLAVALIND, &a.CLAMAT, &a.CLAVALMAT, &a.CLAVALRES, &a.CLADESESER})
                *d = dinheiroOuVazio(q.value(i++));
            a.CLACODIND = q.value(i++).toString();
            a.matricula = matriculaDoAno(q, *colunasDaMatricula);
            alunos.append(a);
        });
    *ok = r.ok;
    if (!r.ok) {
        erro = r.mensagem();
        return {};
    }
    // Each child's month: the month of his own calendar (his plan rows).
    const auto calendario = db::CalendarioDoAno::le(p.unidade, p.ano, p.rgm, &erro);
    if (!calendario) {
        *ok = false;
        return {};
    }
    if (p.mes >= 1 && p.mes <= 12)
        for (AlunoDaEdicao& a : alunos)
            a.anoDoMes = calendario->anoDoMes(a.HISNUMMAT, p.mes);
    return alunos;
}

// Falha: the database's text in erro; Recusada: a write waiting for its
// block was refused, and erro names its title. DeOutroBanco: numbered by a
// bank not the edition's (erro names it); DeOutroMes: due in another month
// than the run's (erro gives its due date). Both are left as they stand.
enum class Gravacao { Novo, Atualizado, Existente, Pago, DeOutroBanco, DeOutroMes, Falha, Recusada };

QString condicaoDoTitulo(const TituloDaEdicao& t)
{
    QString c = QStringLiteral(" WHERE CARNUMUNI = :K0_ AND CARANOLET = :K1_ AND CARNUMMAT = :K2_ AND CARTIPPAG = :K3_ "
                               "AND CARNUMPAR = :K4_");
    if (t.codigoDoEvento)
        c += QStringLiteral(" AND CARCODEVE = :K5_");
    return c;
}

// The key's columns, in the order of condicaoDoTitulo's inputs.
constexpr const char* kColunasDaChave[] = {"CARNUMUNI", "CARANOLET", "CARNUMMAT", "CARTIPPAG", "CARNUMPAR", "CARCODEVE"};

QVariantList chave(const TituloDaEdicao& t)
{
    QVariantList valores{t.unidade, t.ano, t.rgm, t.tipo, t.parcela};
    if (t.codigoDoEvento)
        valores.append(*t.codigoDoEvento);
    return valores;
}

// The run's titles: whether each is there and paid is read once for every
// title of its unit, year, type and parcel (in the run's snapshot, where
// it reads what it read title by title); the writes go to the database a
// block at a time, each block of titles written by the same statement. Two
// writes of one title go in the order the run made them.
class GravacaoDosTitulos {
public:
    explicit GravacaoDosTitulos(QString rgm) : rgm_(std::move(rgm)) {}
    void usaASerie(db::SerieDoConvenio serie) { serie_ = std::move(serie); }  // serieDaEdicao

    // Rewrites the open titles of its key or adds it. A settled title is
    // left untouched, and so is any title the edition keeps, one a bank
    // other than the edition's numbered (its slip or file carries what it
    // charges), and one due in another month than the run gives (a plan's
    // date, or the December of a year of 13 parcels: the run knows neither,
    // and would bill one month twice and another not at all). A failure
    // gives the query runner's text in erro; a write the database refuses
    // is told when its block goes (Recusada, or by descarrega()).
    Gravacao grava(const TituloDaEdicao& t, QString& erro);
    // Writes what is still waiting; false with the message of the title
    // refused (named by rgm and parcel) in erro.
    bool descarrega(QString& erro);

    static constexpr qsizetype kPorBloco = 40;

private:
    struct Lido {
        std::optional<int> evento;
        bool pago = false;
        QDate vencimento;
        QString deOutroBanco;  // the title named with why, when a bank not the edition's numbered it
        // It holds a nosso número: its slip was printed or sent, and the
        // payer holds that slip's due date and amount.
        bool numerado = false;
    };
    struct Escrita {
        QVariantList valores;
        QString rgm, parcela, titulo;
    };
    // The writes waiting for one statement.
    struct Esperando {
        QList<db::Lote::Entrada> entradas;
        QList<Escrita> escritas;
    };
    // A statement and its inputs, made once for each shape of title.
    struct Comando {
        QString sql;
        QList<db::Lote::Entrada> entradas;
    };
    QList<Lido>* titulosDe(const TituloDaEdicao& t, QString& erro);
    const Comando& comandoDe(int forma, const QStringList& colunas, bool existe, const TituloDaEdicao& t);
    // Writes the titles waiting for the statement.
    bool escreve(const QString& comando, QString& erro);

    QString rgm_;  // the run's one student, or empty
    db::SerieDoConvenio serie_;  // the edition's agreement
    // By unit, year, type and parcel; then by RGM.
    QHash<QString, QHash<QString, QList<Lido>>> lidos_;
    std::map<QString, Esperando> esperando_;  // by statement
    QHash<QString, QString> comandoDoTitulo_;  // of each title waiting
    std::map<QString, std::unique_ptr<db::Lote>> lotes_;
    QHash<int, Comando> comandos_;  // by shape
};

QList<GravacaoDosTitulos::Lido>* GravacaoDosTitulos::titulosDe(const TituloDaEdicao& t, QString& erro)
{
    const QString grupo = t.unidade.trimmed() + QLatin1Char('|') + t.ano.trimmed() + QLatin1Char('|') + t.tipo.trimmed()
                          + QLatin1Char('|') + t.parcela.trimmed();
    auto g = lidos_.find(grupo);
    if (g == lidos_.end()) {
        QVariantList valores{t.unidade, t.ano, t.tipo, t.parcela};
        if (!rgm_.isEmpty())
            valores << rgm_;
        const db::Resultado r = db::executa(
            QStringLiteral("SELECT CARNUMMAT, CARCODEVE, CARDATPAG, CARDATVEN, CARNUMUNI, CARANOLET, CARTIPPAG, CARNUMPAR, "
                           "CARNUMBAN, CARNOSSO, CARCONVENIO FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? "
                           "AND CARTIPPAG = ? AND CARNUMPAR = ?")
                + (rgm_.isEmpty() ? QString() : QStringLiteral(" AND CARNUMMAT = ?")),
            valores);
        if (!r.ok) {
            erro = r.mensagem();
            return nullptr;
        }
        QHash<QString, QList<Lido>> titulos;
        for (const QSqlRecord& l : r.linhas)
            titulos[l.value(0).toString().trimmed()].append(
                {l.value(1).isNull() ? std::nullopt : std::optional<int>(l.value(1).toInt()), !emAberto(l.value(2).toDate()),
                 l.value(3).toDate(), db::titulosDeOutroBanco(serie_, {l}).value(0), !db::semNossoNumero(l.value(9).toString())});
        g = lidos_.insert(grupo, titulos);
    }
    return &(*g)[t.rgm.trimmed()];
}

Gravacao GravacaoDosTitulos::grava(const TituloDaEdicao& t, QString& erro)
{
    QList<Lido>* lidos = titulosDe(t, erro);
    if (!lidos)
        return Gravacao::Falha;
    bool existe = false;
    for (const Lido& l : *lidos) {
        if (t.codigoDoEvento && l.evento != t.codigoDoEvento)
            continue;
        if (l.pago)
            return Gravacao::Pago;
        existe = true;
    }
    if (existe && t.mantemExistente)
        return Gravacao::Existente;
    for (const Lido& l : *lidos) {
        if (t.codigoDoEvento && l.evento != t.codigoDoEvento)
            continue;
        if (!l.deOutroBanco.isEmpty()) {
            erro = l.deOutroBanco;
            return Gravacao::DeOutroBanco;
        }
        if (t.noMesDigitado && l.vencimento.isValid()
            && (l.vencimento.year() != t.anoDoVencimento || l.vencimento.month() != t.mesDoVencimento)) {
            erro = l.vencimento.toString(QStringLiteral("dd/MM/yyyy"));
            return Gravacao::DeOutroMes;
        }
    }
    // A title whose slip was printed or sent keeps its due date and amount
    // (its bank's return finds it by them): the edition leaves it as it is.
    for (const Lido& l : *lidos)
        if ((!t.codigoDoEvento || l.evento == t.codigoDoEvento) && l.numerado)
            return Gravacao::Existente;

    // The cent the title bills; an open title is open for it (CARVALPAG).
    const Dinheiro cobrado = (t.valor - t.desconto).comoImpresso();
    QStringList colunas{QStringLiteral("CARDATVEN"), QStringLiteral("CARVALCAR"), QStringLiteral("CARVALPAG"),
                        QStringLiteral("CARVALMUL"), QStringLiteral("CARCODIND")};
    QVariantList valores{t.vencimento, reais(cobrado), reais(cobrado), 0.0, t.CARCODIND};
    auto junta = [&](const char* coluna, const QVariant& valor) {
        colunas.append(QLatin1String(coluna));
        valores.append(valor);
    };
    if (t.valorReserva)
        junta("CARVALRES", reais(*t.valorReserva));
    if (!t.sequencia.isEmpty())
        junta("CARNUMSEQ", t.sequencia);
    if (!t.familia.isEmpty())
        junta("CARNUMCOD", t.familia);
    if (t.percentual.acao == PercentualDoTitulo::Acao::Gravar)
        junta("CARPERDES", reais(t.percentual.valor));
    else if (t.percentual.acao == PercentualDoTitulo::Acao::Esvaziar)
        junta("CARPERDES", QVariant(QMetaType::fromType<double>()));

    // The statement's shape: which columns it writes, whether it changes a
    // title or adds one, and whether the key holds an event.
    const int forma = int(existe) | int(bool(t.valorReserva)) << 1 | int(!t.sequencia.isEmpty()) << 2
                      | int(!t.familia.isEmpty()) << 3 | int(t.percentual.acao) << 4 | int(bool(t.codigoDoEvento)) << 6;
    if (existe) {
        valores += chave(t);
    } else {
        colunas << QStringLiteral("CARNUMUNI") << QStringLiteral("CARANOLET") << QStringLiteral("CARNUMMAT")
                << QStringLiteral("CARTIPPAG") << QStringLiteral("CARNUMPAR");
        valores << t.unidade << t.ano << t.rgm << t.tipo << t.parcela;
        if (t.codigoDoEvento)
            junta("CARCODEVE", *t.codigoDoEvento);
        // Open, and there for the run's next title of the same key.
        lidos->append({t.codigoDoEvento, false, t.vencimento, {}});
    }
    const Comando& comando = comandoDe(forma, colunas, existe, t);
    const QString sql = comando.sql;
    // A title waiting under another statement goes first.
    QString titulo = t.unidade.trimmed() + QLatin1Char('|') + t.ano.trimmed() + QLatin1Char('|') + t.rgm.trimmed()
                     + QLatin1Char('|') + t.tipo.trimmed() + QLatin1Char('|') + t.parcela.trimmed() + QLatin1Char('|')
                     + (t.codigoDoEvento ? QString::number(*t.codigoDoEvento) : QString());
    const auto antes = comandoDoTitulo_.constFind(titulo);
    if (antes != comandoDoTitulo_.constEnd() && *antes != sql && !descarrega(erro))
        return Gravacao::Recusada;
    Esperando& fila = esperando_[sql];
    fila.entradas = comando.entradas;
    fila.escritas.append({valores, t.rgm, t.parcela, titulo});
    comandoDoTitulo_.insert(titulo, sql);
    if (fila.escritas.size() >= kPorBloco && !escreve(sql, erro))
        return Gravacao::Recusada;
    return existe ? Gravacao::Atualizado : Gravacao::Novo;
}

const GravacaoDosTitulos::Comando& GravacaoDosTitulos::comandoDe(int forma, const QStringList& colunas, bool existe,
                                                                 const TituloDaEdicao& t)
{
    if (const auto feito = comandos_.constFind(forma); feito != comandos_.constEnd())
        return *feito;
    Comando c;
    QStringList marcas;
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        c.entradas.append({QStringLiteral("C%1_").arg(i), QStringLiteral("TYPE OF COLUMN XOVDCAR.") + colunas[i]});
        marcas << QStringLiteral(":C%1_").arg(i);
    }
    if (existe) {
        QStringList atribuicoes;
        for (qsizetype i = 0; i < colunas.size(); ++i)
            atribuicoes << colunas[i] + QStringLiteral(" = ") + marcas[i];
        c.sql = QStringLiteral("UPDATE XOVDCAR SET ") + atribuicoes.join(QStringLiteral(", ")) + condicaoDoTitulo(t);
        const qsizetype daChave = chave(t).size();
        for (qsizetype i = 0; i < daChave; ++i)
            c.entradas.append({QStringLiteral("K%1_").arg(i), QStringLiteral("TYPE OF COLUMN XOVDCAR.") + QLatin1String(kColunasDaChave[i])});
    } else {
        c.sql = QStringLiteral("INSERT INTO XOVDCAR (") + colunas.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return *comandos_.insert(forma, c);
}

bool GravacaoDosTitulos::escreve(const QString& comando, QString& erro)
{
    Esperando& fila = esperando_[comando];
    std::unique_ptr<db::Lote>& lote = lotes_[comando];
    if (!lote)
        lote = std::make_unique<db::Lote>(fila.entradas, comando);
    // A refused block is written again title by title: the message names
    // the title refused.
    const QString sql = QString(comando).replace(QRegularExpression(QStringLiteral(":[CK][0-9]+_")), QStringLiteral("?"));
    const QList<Escrita>& escritas = fila.escritas;
    const bool certo = lote->executaEmBlocos(
        escritas.size(), [&](qsizetype i, QVariantList& valores) { valores += escritas[i].valores; }, {},
        [&](qsizetype i) {
            const db::Resultado escrita = db::executa(sql, escritas[i].valores);
            if (!escrita.ok)
                erro = erroAoGravarTitulo(escritas[i].rgm, escritas[i].parcela, escrita.mensagem());
            return escrita.ok;
        },
        kPorBloco);
    for (const Escrita& e : escritas)
        comandoDoTitulo_.remove(e.titulo);
    fila.escritas.clear();
    return certo;
}

bool GravacaoDosTitulos::descarrega(QString& erro)
{
    for (auto& [comando, fila] : esperando_)
        if (!fila.escritas.isEmpty() && !escreve(comando, erro))
            return false;
    return true;
}

// One run inside its unit of work; false with erro undoes it.
class Execucao {
public:
    Execucao(const PedidoDaEdicao& p, ResultadoDaEdicao& r, const std::function<void(const QString&)>& status)
        : p_(p), r_(r), status_(status)
    {
    }
    bool gera(const QList<AlunoDaEdicao>& alunos, QString& erro);
    // Reads what the run needs of the other units.
    bool le(QString& erro);

private:
    bool grava(const AlunoDaEdicao& a, TituloDaEdicao t, QString& erro);
    bool reservasPagas(const AlunoDaEdicao& a, Dinheiro& total, QString& erro);
    bool eventosDoPlano(const AlunoDaEdicao& a, QString& erro);
    bool eventosMarcados(const AlunoDaEdicao& a, int numero, QString& erro);
    void mostra(const QString& texto) const
    {
        if (status_)
            status_(texto);
    }

    const PedidoDaEdicao& p_;
    ResultadoDaEdicao& r_;
    const std::function<void(const QString&)>& status_;
    int anexados_ = 0;  // Brix numbers the titles it adds
    GravacaoDosTitulos titulos_{p_.rgm};
    MesesDaMatricula meses_{p_.unidade, p_.ano, p_.tipo};
    // The student's titles the month rule let through and left out.
    int cobrados_ = 0, pulados_ = 0;
    // What the run reads of each student, prepared once for the run.
    db::ComandoDaUnidade reservas_{QStringLiteral(
        // Paid: not open by the one rule of every title (a date before 1950 is no payment).
        "SELECT SUM(CARVALPAG) FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? "
        "AND CARTIPPAG = 'R' AND NOT ") + QLatin1String(kCondicaoEmAberto)};
    db::ComandoDaUnidade eventosDoPlano_{QStringLiteral(
        "SELECT PLANCODEVE, PLANDATVEN, PLANNUMPAR, PLANVALCAR, PLANPERDES, EVEVALEVE "
        "FROM XOVDPLAN, XOVDEVE WHERE PLANNUMUNI = ? AND PLANNUMUNI = EVENUMUNI "
        "AND PLANCODEVE = EVECODEVE AND PLANANOLET = ? AND PLANNUMMAT = ? AND PLANNUMPAR = ? "
        "AND PLANTIPPAG = 'E' ORDER BY PLANNUMMAT, EVECODEVE")};
    db::ComandoDaUnidade eventosDoMes_{sqlDosEventosDoMes()};
};

bool Execucao::le(QString& erro)
{
    const std::optional<db::SerieDoConvenio> serie = serieDaEdicao(p_.edicao, &erro);
    if (!serie)
        return false;
    titulos_.usaASerie(*serie);
    return meses_.le({parcelaDoTitulo(p_)}, &erro);
}

bool Execucao::grava(const AlunoDaEdicao& a, TituloDaEdicao t, QString& erro)
{
    // The month the title bills, with its year; a child his enrolment here
    // does not bill in it is named.
    const QDate mes = t.vencimento.isValid() ? QDate(t.vencimento.year(), t.vencimento.month(), 1)
                                             : QDate(t.anoDoVencimento, t.mesDoVencimento, 1);
    if (meses_.cobra(a.matricula, a.HISNUMMAT, t.parcela, mes) == CobrancaDoMes::ForaDaMatricula) {
        ++pulados_;
        if (!std::any_of(r_.foraDaMatricula.cbegin(), r_.foraDaMatricula.cend(),
                         [&](const AlunoSemTitulo& s) { return s.rgm == a.HISNUMMAT && s.parcela == t.parcela; }))
            r_.foraDaMatricula.append(foraDaMatricula(a.matricula, a.HISNUMMAT, a.ALUNOMALU, t.parcela));
        return true;
    }
    if (!meses_.cobra(a.matricula, a.HISNUMMAT, a.ALUNOMALU, t.parcela, mes, r_.cobradosEmOutraUnidade)) {
        ++pulados_;
        return true;
    }
    ++cobrados_;
    // A family title here bills his brothers and sisters too: rewritten
    // with his value alone, it would bill them to nobody.
    if (meses_.eTituloDaFamilia(a.HISNUMMAT, t.parcela)) {
        r_.existentes.append({a.HISNUMMAT, a.ALUNOMALU, t.parcela, QStringLiteral("título da família")});
        return true;
    }
    if (!t.vencimento.isValid()) {
        if (t.tipo == QLatin1String("E") && p_.edicao == Edicao::Brix) {
            r_.recusados.append({a.HISNUMMAT, a.ALUNOMALU, t.parcela,
                                 QStringLiteral("evento %1 sem data de vencimento no plano").arg(t.codigoDoEvento.value_or(0))});
            return true;
        }
        erro = QStringLiteral("Dia de vencimento: %1/%2/%3 não é uma data (RGM %4). Corrija o dia de vencimento.")
                   .arg(QString::number(t.diaDoVencimento).rightJustified(2, QLatin1Char('0')),
                        QString::number(t.mesDoVencimento).rightJustified(2, QLatin1Char('0')),
                        QString::number(t.anoDoVencimento), a.HISNUMMAT);
        return false;
    }
    const Dinheiro percentual =
        t.percentual.acao == PercentualDoTitulo::Acao::Gravar ? t.percentual.valor : Dinheiro();
    if (const auto motivo = parcelaSemValor(t.tipo, {t.valor - t.desconto, percentual, t.desconto})) {
        r_.recusados.append({a.HISNUMMAT, a.ALUNOMALU, t.parcela, *motivo});
        return true;
    }
    if (p_.edicao == Edicao::Brix && t.tipo != QLatin1String("E"))
        t.sequencia = QString::number(anexados_ + 1);
    QString erroDoBanco;
    switch (titulos_.grava(t, erroDoBanco)) {
    case Gravacao::Novo:
        ++r_.novos;
        if (p_.edicao == Edicao::Brix && t.tipo != QLatin1String("E"))
            ++anexados_;
        break;
    case Gravacao::Atualizado:
        ++r_.atualizados;
        break;
    case Gravacao::Existente:
        r_.existentes.append({a.HISNUMMAT, a.ALUNOMALU, t.parcela, {}});
        return true;
    case Gravacao::Pago:
        r_.pagos.append({a.HISNUMMAT, a.ALUNOMALU, t.parcela, {}});
        return true;
    case Gravacao::DeOutroBanco:
        r_.deOutroBanco.append(erroDoBanco);
        return true;
    case Gravacao::DeOutroMes:
        r_.deOutroMes.append({a.HISNUMMAT, a.ALUNOMALU, t.parcela, QStringLiteral("vence em ") + erroDoBanco});
        return true;
    case Gravacao::Falha:
        erro = erroAoGravarTitulo(a.HISNUMMAT, t.parcela, erroDoBanco);
        return false;
    case Gravacao::Recusada:
        erro = erroDoBanco;
        return false;
    }
    mostra(QStringLiteral("Gerado..."));
    return true;
}

bool Execucao::reservasPagas(const AlunoDaEdicao& a, Dinheiro& total, QString& erro)
{
    const db::Resultado r = reservas_.executa({a.HISNUMUNI, p_.ano, a.HISNUMMAT});
    if (!r.ok) {
        erro = QStringLiteral("Erro ao somar as reservas pagas do RGM %1: %2").arg(a.HISNUMMAT, r.mensagem());
        return false;
    }
    total = dinheiroOuVazio(r.valor()).value_or(Dinheiro{});
    return true;
}

bool Execucao::eventosDoPlano(const AlunoDaEdicao& a, QString& erro)
{
    const db::Resultado r = eventosDoPlano_.executa({a.HISNUMUNI, p_.ano, a.ALUNUMMAT, p_.parcela.trimmed()});
    if (!r.ok) {
        erro = QStringLiteral("Erro ao ler o plano de eventos do RGM %1: %2").arg(a.ALUNUMMAT, r.mensagem());
        return false;
    }
    QList<LinhaDeEventoDoPlano> linhas;
    for (const QSqlRecord& q : r.linhas)
        linhas.append({q.value(0).toInt(), q.value(1).toDate(), q.value(2).toString(), dinheiroOuVazio(q.value(3)),
                       dinheiroOuVazio(q.value(4)), dinheiroOuVazio(q.value(5)).value_or(Dinheiro{})});
    for (const LinhaDeEventoDoPlano& linha : linhas)
        if (!grava(a, tituloDoPlano(p_, a, linha), erro))
            return false;
    return true;
}

bool Execucao::eventosMarcados(const AlunoDaEdicao& a, int numero, QString& erro)
{
    bool ok = false;
    QString erroDoBanco;
    const QList<EventoDoMes> eventos = eventosDoMes(a.HISNUMUNI, p_.ano, a.ALUNUMMAT, mesDosEventos(p_), &ok, &erroDoBanco, &eventosDoMes_);
    if (!ok) {
        erro = QStringLiteral("Erro ao ler os eventos do RGM %1: %2").arg(a.ALUNUMMAT, erroDoBanco);
        return false;
    }
    for (const EventoDoMes& e : eventos)
        if (!grava(a, tituloDoEvento(p_, a, e.EVECODEVE.toInt(), e.EVEVALEVE, numero), erro))
            return false;
    return true;
}

bool Execucao::gera(const QList<AlunoDaEdicao>& alunos, QString& erro)
{
    int numero = p_.edicao == Edicao::Quelm ? (p_.numeroInicial > 0 ? p_.numeroInicial : 1) : 1;
    const bool eventos = p_.tipo == QLatin1String("E");
    for (const AlunoDaEdicao& a : alunos) {
        mostra(a.ALUNOMALU + QStringLiteral(" - ") + a.CLADESSER);
        cobrados_ = pulados_ = 0;
        bool certo = true;
        if (eventos && p_.edicao == Edicao::Brix) {
            certo = eventosDoPlano(a, erro);
        } else if (eventos) {
            certo = eventosMarcados(a, numero, erro);
        } else {
            Dinheiro pagas;
            if (deduzReservas(p_, a) && !reservasPagas(a, pagas, erro))
                return false;
            certo = grava(a, tituloDoAluno(p_, a, numero, pagas), erro);
        }
        if (!certo)
            return false;
        // A student the run bills nothing of, by the month rule, takes no
        // running number (as one it does not read).
        if (pulados_ == 0 || cobrados_ > 0)
            ++numero;
    }
    if (!titulos_.descarrega(erro))
        return false;
    if (p_.edicao == Edicao::Quelm) {
        const db::Resultado r = db::executa(
            QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = ? WHERE PARNUMUNI = ? AND PARDATLET = ? RETURNING PARNUMSEQ"),
            {numero, p_.unidade, p_.ano});
        if (!r.ok || r.linhas.isEmpty()) {
            erro = QStringLiteral("PARNUMSEQ não foi gravado: ")
                 + (r.ok ? QStringLiteral("o ano letivo %1 não tem parâmetros nesta unidade.").arg(p_.ano) : r.mensagem());
            return false;
        }
        r_.PARNUMSEQ = r.valor().toInt();
    }
    return true;
}

// Takes the year's parameters row for the run: PARNUMSEQ 0 becomes 1
// (Quelm only checks the row, its number is stored at the end).
bool tomaParametros(const PedidoDaEdicao& p, ResultadoDaEdicao& r, QString& erro)
{
    const db::Resultado q = db::executa(
        p.edicao == Edicao::Quelm
            ? QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = PARNUMSEQ WHERE PARNUMUNI = ? AND PARDATLET = ? "
                             "RETURNING PARNUMSEQ")
            : QStringLiteral("UPDATE XOVDPAR SET PARNUMSEQ = CASE WHEN PARNUMSEQ = 0 THEN 1 ELSE PARNUMSEQ END "
                             "WHERE PARNUMUNI = ? AND PARDATLET = ? RETURNING PARNUMSEQ"),
        {p.unidade, p.ano});
    if (!q.ok) {
        erro = q.mensagem();
        return false;
    }
    if (q.linhas.isEmpty()) {
        erro = QStringLiteral("O ano letivo %1 não tem parâmetros nesta unidade.").arg(p.ano);
        return false;
    }
    if (q.valor().isNull() && p.edicao != Edicao::Quelm) {
        erro = QStringLiteral("PARNUMSEQ do ano letivo %1 está vazio.").arg(p.ano);
        return false;
    }
    if (!q.valor().isNull())
        r.PARNUMSEQ = q.valor().toInt();
    return true;
}

}  // namespace

GeracaoDasEdicoes::GeracaoDasEdicoes(PedidoDaEdicao pedido) : pedido_(std::move(pedido)) {}

ResultadoDaEdicao GeracaoDasEdicoes::gera()
{
    ResultadoDaEdicao r;
    QString erro;
    bool certo = false;
    bool incerta = false;
    {
        db::UnidadeDeTrabalho trabalho;
        if (!trabalho.iniciada()) {
            r.erro = QStringLiteral("Nada foi gravado: ") + trabalho.erro();
            return r;
        }
        if (!tomaParametros(pedido_, r, erro)) {
            r.erro = QStringLiteral("Parâmetros !!!\n\nNada foi gravado. ") + erro;
            return r;
        }
        bool ok = false;
        const QList<AlunoDaEdicao> alunos = leAlunos(pedido_, erro, &ok);
        if (!ok) {
            r.erro = QStringLiteral("Alunos !!!\n\nNada foi gravado. ") + erro;
            return r;
        }
        Execucao execucao(pedido_, r, status);
        if (!execucao.le(erro)) {
            r.erro = QStringLiteral("Alunos !!!\n\nNada foi gravado. ") + erro;
            return r;
        }
        certo = execucao.gera(alunos, erro);
        if (certo) {
            const Confirmacao c = confirmaComArquivo(trabalho, nullptr, {}, &erro);
            certo = c == Confirmacao::Confirmada;
            incerta = c == Confirmacao::Incerta;
        }
        if (!certo)
            trabalho.rollback();
    }
    if (status)
        status(QStringLiteral("-"));
    if (incerta) {
        r = ResultadoDaEdicao{};
        r.situacao = ResultadoDaEdicao::Situacao::Incerta;
        r.erro = erro;
        return r;
    }
    if (!certo) {
        r = ResultadoDaEdicao{};
        r.situacao = ResultadoDaEdicao::Situacao::Desfeita;
        r.erro = QStringLiteral("A geração foi desfeita: nenhum título foi gravado e o PARNUMSEQ do ano não mudou.\n\n") + erro;
        return r;
    }
    r.situacao = ResultadoDaEdicao::Situacao::Concluida;
    return r;
}

void GeracaoDasEdicoes::mostra(const ResultadoDaEdicao& r)
{
    if (r.situacao == ResultadoDaEdicao::Situacao::Concluida)
        ui::mensagens().mostra(QStringLiteral("Geração"), mensagemDeConclusao(r), ui::Icone::Informacao, ui::Botoes::Ok);
    else
        ui::erro(kErro, r.erro);
}

QString GeracaoDasEdicoes::mensagemDeConclusao(const ResultadoDaEdicao& r)
{
    QString texto = QStringLiteral("PROCESSO CONCLUÍDO!\n\nTítulos novos: %1\nTítulos atualizados: %2").arg(r.novos).arg(r.atualizados);
    return texto + listaDeAlunosSemTitulo(QStringLiteral("JÁ EXISTIAM E FORAM MANTIDOS:"), r.existentes)
           + listaDeAlunosSemTitulo(QStringLiteral("JÁ PAGOS, NÃO FORAM ALTERADOS:"), r.pagos)
           + listaDeAlunosSemTitulo(QStringLiteral("TÍTULOS NÃO GERADOS:"), r.recusados)
           + listaDeAlunosSemTitulo(QStringLiteral("VENCEM EM OUTRO MÊS, NÃO FORAM ALTERADOS:"), r.deOutroMes)
           + listaDeAlunosSemTitulo(kCobradosEmOutraUnidade, r.cobradosEmOutraUnidade)
           + listaDeAlunosSemTitulo(kSemCobrancaNestaUnidade, r.foraDaMatricula)
           + (r.deOutroBanco.isEmpty() ? QString() : QStringLiteral("\n\n") + db::mensagemDeTitulosRecusados(r.deOutroBanco));
}

}  // namespace billing
