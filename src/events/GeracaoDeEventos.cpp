#include "events/GeracaoDeEventos.h"
#include "db/AnoLetivo.h"
#include "db/Familias.h"

#include "db/Dinheiro.h"
#include "billing/MesesDaMatricula.h"
#include "billing/RegrasDoTitulo.h"
#include "events/Execucao.h"
#include "db/UnidadeDeTrabalho.h"
#include "db/ValoresDoAno.h"
#include "db/NossoNumero.h"
#include "events/Catalogo.h"
#include "platform/ui/Formatos.h"

#include <QHash>
#include <QVariant>
#include <optional>

using db::Dinheiro;

namespace eventos {

namespace {

// The events' titles are charged through Banco do Brasil.
const QString kBancoDosEventos = QStringLiteral("001");
// The events number in a series of their own at the bank: a title that
// series numbered, or that kept no agreement, is the generator's; one
// another agreement of the bank numbered (a second copy, a remittance) is
// charged by that agreement's slip.
db::SerieDoConvenio serieDosEventos() { return db::serieDoConvenio(db::convenioDosEventos()); }

bool vazioOuZero(const QString& t) { return t.trimmed().isEmpty() || t.trimmed() == QLatin1String("00"); }

QString filtros(const PedidoDeGeracao& p, QVariantList& valores, bool porCarne)
{
    QString sql;
    if (!p.serie.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISNUMSER = ?");
        valores << p.serie.trimmed();
    }
    if (!p.turma.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISTIPTUR = ?");
        valores << p.turma.trimmed();
    }
    if (porCarne && p.carnes)
        sql += QStringLiteral(" AND HIS_CARNE = 'S'");
    if (!p.rgm.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISNUMMAT = ?");
        valores << p.rgm.trimmed().rightJustified(5, QLatin1Char('0'));
    }
    return sql;
}

struct Aluno {
    QString rgm, nome;
    // The discount and due day his titles of the year are written with:
    // the year's (db::descontoDoAno).
    Dinheiro descontoDoAno;
    Dinheiro HISVALOR, CLAMAT, CLAVALIND, CLADESESER;
    int ALUDATVEN = 0;
    QString HISTIPMAT;
    billing::MatriculaDoAno matricula;
};

Dinheiro valorDoAluno(const QString& tipo, const Aluno& a, Dinheiro valorDoEvento)
{
    // A value kept past the cent (typed so in older versions) bills its cent.
    if (tipo == QLatin1String("E"))
        return valorDoEvento.comoImpresso();
    billing::ValoresDaClasse classe;
    classe.CLAVALIND = a.CLAVALIND;
    classe.CLAMAT = a.CLAMAT;
    const Dinheiro base = billing::ValorPorTipoPagamento(tipo, classe, a.HISVALOR);
    if (tipo != QLatin1String("P"))
        return base.comoImpresso();
    Dinheiro porcentagem;
    if (a.CLADESESER.positivo())
        porcentagem += a.CLADESESER;
    // A "T" record was saved over the "D" he studied under: the months
    // before he left keep his discount.
    const QString tipoDoAno = a.HISTIPMAT.trimmed();
    if ((tipoDoAno == QLatin1String("D") || tipoDoAno == QLatin1String("T")) && a.descontoDoAno.positivo())
        porcentagem += a.descontoDoAno;
    return base.comDesconto(porcentagem);
}

// The nosso números of a run's new titles. They come from the counter of
// the events' plain numbers at bank 001 (db::convenioDosEventos), which
// every unit and year shares, taken in a short transaction of its own (the
// row is never held for the whole run, so another workstation's run goes on
// meanwhile). The year's counter still moves as the generator always moved
// it (the next number to give, left two past the last one given) and is a
// floor for the events' counter, never for the agreement's. Numbers a
// title of the bank holds are never taken. The first number, or nullopt
// with the reason; the numbers go back when the run stores nothing.
std::optional<qint64> tomaNossosNumeros(const PedidoDeGeracao& p, int novos, QString* erro)
{
    const std::optional<QString> atual = nossoNumeroDoAno(p.unidade, p.ano, erro);
    if (!atual)
        return std::nullopt;
    if (atual->isEmpty()) {
        *erro = QStringLiteral("O ano letivo não tem parâmetros nesta unidade.");
        return std::nullopt;
    }
    const std::optional<int> doAno = billing::tomaNumerosDaSequencia(p.unidade, p.ano, novos + 1, erro);
    if (!doAno)
        return std::nullopt;
    // The events' plain numbers are a series of their own: the year's
    // sequence is their floor, and the Banco do Brasil agreement's counter,
    // whose numbers carry the agreement code, is not moved.
    const std::optional<qint64> primeiro =
        db::tomaNossosNumerosLivres(db::convenioDosEventos(), novos + 1, *doAno - 1, 0, 0, erro);
    if (!primeiro)
        return std::nullopt;
    return primeiro;
}

// A title another workstation wrote meanwhile, or a nosso número another
// title holds, is told as such.
// A run's insert of its new titles, prepared once for all of them.
class InsercaoDosTitulos {
public:
    bool insere(const PedidoDeGeracao& p, const QString& rgm, const QString& tipo, int codigo, qint64 nosso, Dinheiro desconto,
                Dinheiro valor, const QDate& vencimento, QString* erro);

private:
    db::ComandoDaUnidade comando_{
        QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, CARNUMBAN, "
                       "CARNOSSO, CARCONVENIO, CARCODIND, CARVALMUL, CARPERDES, CARVALCAR, CARVALPAG, CARDATVEN) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'R$', 0, ?, ?, ?, ?)")};
};

bool InsercaoDosTitulos::insere(const PedidoDeGeracao& p, const QString& rgm, const QString& tipo, int codigo, qint64 nosso,
                                Dinheiro desconto, Dinheiro valor, const QDate& vencimento, QString* erro)
{
    const db::Resultado r = comando_.executa(
        {p.unidade, p.ano, rgm, tipo, p.parcela, codigo != 0 ? QVariant(codigo) : QVariant(QMetaType::fromType<int>()),
         kBancoDosEventos, QString::number(nosso),
         db::convenioGravado(db::convenioDosEventos().chave(), QString::number(nosso)), desconto.reais(), valor.reais(), valor.reais(), vencimento});
    if (r)
        return true;
    const QString doBanco = r.erro.text();
    *erro = db::nossoNumeroRepetido(doBanco)
                ? db::mensagemDeNossoNumeroRepetido(kBancoDosEventos, QString::number(nosso),
                                                    QStringLiteral("RGM %1, parcela %2").arg(rgm, p.parcela))
            : billing::tituloDuplicado(doBanco) ? billing::erroAoGravarTitulo(rgm, p.parcela, doBanco)
                                                : r.mensagem();
    return false;
}

}  // namespace

int PedidoDeGeracao::codigoDoEvento() const
{
    bool ok = false;
    const int codigo = evento.left(2).trimmed().toInt(&ok);
    return ok ? codigo : 0;
}

QString recusaDoPedido(const PedidoDeGeracao& p, const QString& nossoNumero)
{
    if (!p.carnes && p.evento.trimmed().isEmpty())
        return QStringLiteral(" Eventos  \nNão pode ser vazio\n.");
    if (p.tipo.trimmed().isEmpty() || p.parcela.trimmed().isEmpty() || nossoNumero.trimmed().isEmpty()
        || vazioOuZero(p.dia) || vazioOuZero(p.mes) || vazioOuZero(p.parcela))
        return QStringLiteral("Tipo,\nParcela, nosso n.o,\nDia e Mes\nNão pode ser vazio\n.");
    return {};
}

bool parcelaJaGerada(const PedidoDeGeracao& p, bool* ok, QString* erro)
{
    QVariantList valores{p.unidade, p.ano, p.letraDoTipo(), p.parcela};
    QString sql = QStringLiteral("SELECT COUNT(*) FROM XOVDCAR, XOVDHIS WHERE CARNUMUNI = HISNUMUNI AND "
                                 "CARANOLET = HISANOLET AND CARNUMMAT = HISNUMMAT AND CARNUMUNI = ? AND CARANOLET = ? "
                                 "AND CARTIPPAG = ? AND CARNUMPAR = ?");
    sql += filtros(p, valores, false);
    if (!p.evento.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND CARCODEVE = ?");
        valores << p.codigoDoEvento();
    }
    const db::Resultado r = executa(sql, valores, ok, erro);
    return r.ok && r.valor().toInt() > 0;
}

std::optional<QString> nossoNumeroDoAno(const QString& unidade, const QString& ano, QString* erro)
{
    const db::Resultado r = db::executa(QStringLiteral("SELECT PARNUMSEQ FROM XOVDPAR WHERE PARNUMUNI = ? AND PARDATLET = ?"),
                                    {unidade, ano}, erro);
    if (!r)
        return std::nullopt;
    if (r.valor().isNull())
        return QString();
    return QString::number(r.valor().toInt());
}

ResultadoDaGeracao geraTitulos(const PedidoDeGeracao& p)
{
    ResultadoDaGeracao r;
    const QString tipo = p.letraDoTipo();
    const int codigo = p.carnes ? 0 : p.codigoDoEvento();
    bool ok = false;
    const int mes = p.mes.toInt(&ok);
    const int dia = p.dia.toInt();
    if (!ok || mes < 1 || mes > 12 || dia < 1 || dia > 31) {
        r.erro = QStringLiteral("Dia ou mês inválido: %1/%2.").arg(p.dia, p.mes);
        return r;
    }
    // Each student's month: that of the event's own dates, else of his calendar.
    const auto calendario = db::CalendarioDoAno::le(p.unidade, p.ano, {}, &r.erro);
    if (!calendario)
        return r;
    QDate inicioDoEvento, fimDoEvento;
    Dinheiro valorDoEvento;
    if (tipo == QLatin1String("E")) {
        const QString codigoDoEvento = ui::doisDigitos(codigo);
        const auto eventos = eventosDaUnidade(p.unidade, &r.erro);
        if (!eventos)
            return r;
        bool achou = false;
        for (const Evento& e : *eventos)
            if (e.codigo == codigoDoEvento) {
                valorDoEvento = e.valor;
                inicioDoEvento = e.dataInicial;
                fimDoEvento = e.dataFinal;
                achou = true;
            }
        if (!achou) {
            r.erro = QStringLiteral("Evento %1 não encontrado na unidade.").arg(codigoDoEvento);
            return r;
        }
    }

    // Which unit bills the month of each new title: a transferred record
    // bills the months before he left, a newcomer from the month he came.
    billing::MesesDaMatricula meses(p.unidade, p.ano, tipo);
    if (!meses.le({p.parcela}, &r.erro))
        return r;

    db::UnidadeDeTrabalho trabalho;
    QVariantList valores{p.unidade, p.ano};
    QString sql = QStringLiteral(
        "SELECT HISNUMMAT, ") + db::descontoDoAno() + QStringLiteral(" AS DESCONTODOANO, HISVALOR, CLAMAT, CLAVALIND, CLADESESER, ")
        + db::diaDeVencimentoDoAno() + QStringLiteral(" AS ALUDATVEN, HISTIPMAT, ALUNOMALU, ")
        + billing::colunasDaMatriculaDoAno()
        + QStringLiteral(" FROM XOVDHIS, XOVDALU, XOVDCLA WHERE HISNUMUNI = ALUNUMUNI AND "
                         "HISNUMUNI = CLANUMUNI AND HISNUMMAT = ALUNUMMAT AND HISNUMSER = CLACODSER AND "
                         "HISNUMUNI = ? AND HISANOLET = ? AND COALESCE(HISTIPMAT, '') <> 'A' AND ")
        + db::temFamilia();
    sql += filtros(p, valores, true) + QStringLiteral(" ORDER BY HISNUMMAT");
    const db::Resultado alunos = db::executa(sql, valores, &r.erro);
    if (!alunos)
        return r;
    QList<Aluno> lista;
    for (const QSqlRecord& l : alunos.linhas) {
        Aluno a;
        a.rgm = l.value(0).toString();
        a.descontoDoAno = Dinheiro::deValor(l.value(1));
        a.HISVALOR = Dinheiro::deValor(l.value(2));
        a.CLAMAT = Dinheiro::deValor(l.value(3));
        a.CLAVALIND = Dinheiro::deValor(l.value(4));
        a.CLADESESER = Dinheiro::deValor(l.value(5));
        a.ALUDATVEN = l.value(6).toInt();
        a.HISTIPMAT = l.value(7).toString();
        a.nome = l.value(8).toString();
        a.matricula = billing::matriculaDoAno(l);
        lista << a;
    }

    const QString chave = QStringLiteral(" WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = ? "
                                         "AND CARNUMPAR = ?")
                          + (codigo != 0 ? QStringLiteral(" AND CARCODEVE = ?") : QString());
    auto chaveDe = [&](const Aluno& a) {
        QVariantList daChave{p.unidade, p.ano, a.rgm, tipo, p.parcela};
        if (codigo != 0)
            daChave << codigo;
        return daChave;
    };
    // Each student's title as it stands: none (nullopt), or its payment date;
    // the calendar year it falls due in; and why it may not be written again
    // (a title whose slip another bank's run numbered keeps the amount and
    // due date the payer holds).
    QList<std::optional<QDate>> existentes;
    QList<int> anosDosTitulos;
    QStringList recusas;
    QList<bool> cobrados;  // a new title his enrolment here bills
    int novos = 0;
    // Each statement read or written for every student is prepared once.
    const db::SerieDoConvenio serie = serieDosEventos();
    db::ComandoDaUnidade leTitulo(QStringLiteral("SELECT CARDATPAG, CARDATVEN, CARNUMBAN, CARNOSSO, CARCONVENIO FROM XOVDCAR") + chave);
    for (const Aluno& a : lista) {
        const db::Resultado existe = leTitulo.executa(chaveDe(a), &r.erro);
        if (!existe)
            return r;
        existentes << (existe.linhas.isEmpty() ? std::nullopt : std::optional<QDate>(existe.valor().toDate()));
        recusas << (existe.linhas.isEmpty() ? QString()
                                            : db::recusaDoTitulo(serie, existe.linhas.first().value(2).toString(),
                                                                 existe.linhas.first().value(3).toString(), existe.valor().toDate(),
                                                                 existe.linhas.first().value(4).toString()));
        const QDate vencimentoAtual = existe.linhas.isEmpty() ? QDate() : existe.linhas.first().value(1).toDate();
        anosDosTitulos << (vencimentoAtual.isValid() ? vencimentoAtual.year()
                                                     : calendario->anoDoMes(a.rgm, mes, inicioDoEvento, fimDoEvento));
        bool cobra = existe.linhas.isEmpty() && !(p.carnes && a.descontoDoAno > Dinheiro::deCentavos(9900));
        if (cobra) {
            const QDate vencimento = vencimentoDoAluno(p, a.ALUDATVEN, anosDosTitulos.last());
            const QDate doMes = vencimento.isValid() ? vencimento : QDate(anosDosTitulos.last(), mes, 1);
            QString outra;
            switch (meses.cobra(a.matricula, a.rgm, p.parcela, doMes, &outra)) {
            case billing::CobrancaDoMes::Cobra:
                break;
            case billing::CobrancaDoMes::ForaDaMatricula:
                r.foraDaMatricula << billing::foraDaMatricula(a.matricula, a.rgm, a.nome, p.parcela);
                cobra = false;
                break;
            case billing::CobrancaDoMes::CobradoEmOutraUnidade:
                r.cobradosEmOutraUnidade << billing::AlunoSemTitulo{a.rgm, a.nome, p.parcela, billing::motivoDeOutraUnidade(outra)};
                cobra = false;
                break;
            case billing::CobrancaDoMes::CobradoNoTituloDaFamilia:
                r.cobradosEmOutraUnidade << billing::AlunoSemTitulo{
                    a.rgm, a.nome, p.parcela, billing::motivoDoTituloDaFamilia(meses.tituloDaFamilia(a.rgm, p.parcela))};
                cobra = false;
                break;
            }
        }
        cobrados << cobra;
        if (cobra)
            ++novos;
    }
    const std::optional<qint64> primeiro = tomaNossosNumeros(p, novos, &r.erro);
    if (!primeiro)
        return r;
    qint64 n = *primeiro;

    // Written only while the title is still open and of the events' bank:
    // another workstation may have settled it, or numbered it for another
    // bank, since it was read.
    const db::CondicaoSql guarda = db::condicaoDeTituloNumeravel(serie);
    db::ComandoDaUnidade regrava(QStringLiteral("UPDATE XOVDCAR SET CARPERDES = ?, CARVALCAR = ?, CARVALPAG = ?, CARDATVEN = ?")
                                 + chave + QStringLiteral(" AND ") + guarda.sql);
    InsercaoDosTitulos insercao;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const Aluno& a = lista[i];
        if (p.carnes && a.descontoDoAno > Dinheiro::deCentavos(9900))
            continue;
        const Dinheiro valor = valorDoAluno(tipo, a, valorDoEvento);
        // A title run again keeps the calendar year it falls due in; a new
        // one falls in the month of the event's dates or of his calendar:
        // the February of a school year may be the next calendar year's.
        const QDate vencimento = vencimentoDoAluno(p, a.ALUDATVEN, anosDosTitulos[i]);
        const QVariantList daChave = chaveDe(a);
        if (!existentes[i]) {
            if (!cobrados[i])
                continue;
            if (!insercao.insere(p, a.rgm, tipo, codigo, n, a.descontoDoAno, valor, vencimento, &r.erro))
                return r;
            ++r.inseridos;
            ++n;
            continue;
        }
        if (!billing::emAberto(*existentes[i])) {
            ++r.mantidos;
            continue;
        }
        const QString titulo = QStringLiteral("RGM %1, parcela %2").arg(a.rgm, p.parcela);
        if (!recusas[i].isEmpty()) {
            r.recusados << titulo + QStringLiteral(": ") + recusas[i];
            continue;
        }
        const db::Resultado regravado =
            regrava.executa(QVariantList{a.descontoDoAno.reais(), valor.reais(), valor.reais(), vencimento} + daChave + guarda.valores,
                            &r.erro);
        if (!regravado)
            return r;
        if (regravado.afetadas < 1) {
            r.recusados << titulo + QStringLiteral(": pago ou numerado por outra estação de trabalho durante a geração");
            continue;
        }
        ++r.atualizados;
    }
    if (!trabalho.commit()) {
        r.erro = trabalho.erro();
        return r;
    }
    r.proximoNumero = n + 1;
    r.ok = true;
    return r;
}

QString recusaDaCopia(const PedidoDeGeracao& p)
{
    return p.mes.toInt() < 2 ? QStringLiteral("Parcela deve ser maior que 01") : QString();
}

QDate vencimentoDoAluno(const PedidoDeGeracao& p, int diaDoAluno, int anoDoCalendario)
{
    return billing::vencimentoNoMes(diaDoAluno > 0 ? diaDoAluno : p.dia.trimmed().toInt(), p.mes.trimmed().toInt(),
                                    anoDoCalendario > 0 ? anoDoCalendario : p.ano.trimmed().toInt());
}

ResultadoDaCopia copiaParcelaAnterior(const PedidoDeGeracao& p)
{
    ResultadoDaCopia r;
    const int anterior = p.parcela.toInt() - 1;
    const int mes = p.mes.toInt();
    const int dia = p.dia.toInt();
    if (mes < 1 || mes > 12 || dia < 1 || dia > 31) {
        r.erro = QStringLiteral("Dia ou mês inválido: %1/%2.").arg(p.dia, p.mes);
        return r;
    }
    const auto eventos = eventosDaUnidade(p.unidade, &r.erro);
    if (!eventos)
        return r;
    QHash<int, Evento> eventosPorCodigo;
    for (const Evento& e : *eventos)
        eventosPorCodigo.insert(e.codigo.toInt(), e);
    // Each copy's month: that of its event's dates, else of the student's calendar.
    const auto calendario = db::CalendarioDoAno::le(p.unidade, p.ano, {}, &r.erro);
    if (!calendario)
        return r;

    db::UnidadeDeTrabalho trabalho;
    struct Copia {
        QString rgm, tipo;
        int codigo;
        Dinheiro valor, desconto;
        QDate vencimento;
    };
    QList<Copia> novas;  // the titles of the previous parcel the chosen one lacks
    if (anterior >= 1) {
        QString sql = QStringLiteral("SELECT CARNUMMAT, CARTIPPAG, CARCODEVE, CARVALCAR, CARPERDES, CARDATVEN FROM XOVDCAR "
                                     "WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG <> 'D' AND CARTIPPAG <> 'M' "
                                     "AND CARNUMPAR = ?");
        QVariantList valores{p.unidade, p.ano, ui::doisDigitos(anterior)};
        if (!p.letraDoTipo().trimmed().isEmpty()) {
            sql += QStringLiteral(" AND CARTIPPAG = ?");
            valores << p.letraDoTipo();
        }
        if (!p.evento.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND CARCODEVE = ?");
            valores << p.codigoDoEvento();
        }
        const db::Resultado copiados = db::executa(sql + QStringLiteral(" ORDER BY CARNUMMAT"), valores, &r.erro);
        if (!copiados)
            return r;
        QList<Copia> lista;
        for (const QSqlRecord& l : copiados.linhas)
            lista << Copia{l.value(0).toString(), l.value(1).toString(), l.value(2).toInt(),
                           Dinheiro::deValor(l.value(3)),
                           Dinheiro::deValor(l.value(4)), l.value(5).toDate()};
        // Whether each copy's title exists, an event's by its code too.
        const QString chave = QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND "
                                             "CARNUMMAT = ? AND CARTIPPAG = ? AND CARNUMPAR = ?");
        db::ComandoDaUnidade existeSemEvento(chave), existeDoEvento(chave + QStringLiteral(" AND CARCODEVE = ?"));
        for (const Copia& c : lista) {
            if (p.carnes && c.desconto > Dinheiro::deCentavos(9900))
                continue;
            QVariantList daChave{p.unidade, p.ano, c.rgm, c.tipo, p.parcela};
            if (c.codigo != 0)
                daChave << c.codigo;
            const db::Resultado existe = (c.codigo != 0 ? existeDoEvento : existeSemEvento).executa(daChave, &r.erro);
            if (!existe)
                return r;
            if (existe.valor().toInt() > 0)
                ++r.existentes;
            else
                novas << c;
        }
    }
    const std::optional<qint64> primeiro = tomaNossosNumeros(p, int(novas.size()), &r.erro);
    if (!primeiro)
        return r;
    qint64 n = *primeiro;
    InsercaoDosTitulos insercao;
    for (const Copia& c : novas) {
        const bool evento = c.tipo == QLatin1String("E");
        const Evento doTitulo = evento ? eventosPorCodigo.value(c.codigo) : Evento();
        const Dinheiro valor = evento ? doTitulo.valor : c.valor;
        const int diaDoCopiado = c.vencimento.isValid() ? c.vencimento.day() : 0;
        const QDate vencimento = billing::vencimentoNoMes(dia < diaDoCopiado ? diaDoCopiado : dia, mes,
                                                          calendario->anoDoMes(c.rgm, mes, doTitulo.dataInicial, doTitulo.dataFinal));
        if (!insercao.insere(p, c.rgm, c.tipo, c.codigo, n, c.desconto, valor, vencimento, &r.erro))
            return r;
        ++r.inseridos;
        ++n;
    }
    if (!trabalho.commit()) {
        r.erro = trabalho.erro();
        return r;
    }
    r.proximoNumero = n + 1;
    r.situacao = r.existentes > 0 ? QStringLiteral("Não foram gerados ") + QString::number(r.existentes)
                                        + QStringLiteral(" titulos.")
                                  : QStringLiteral("Todos titulos ja foram gerados");
    r.ok = true;
    return r;
}

QString linhaDeLogDaGeracao(const PedidoDeGeracao& p, bool existente, const QString& nossoNumero,
                            const QString& usuario, const QString& momento)
{
    return usuario
           + (existente ? QStringLiteral(" HISTÓPRICO Ocr:/gerar carne existente: - ")
                        : QStringLiteral(" HISTÓPRICO Ocr:/gerar carne: - "))
           + momento + QStringLiteral(" Boleto bancario.") + QStringLiteral(" Ano:") + p.ano
           + QStringLiteral(" serie:") + p.serie + QStringLiteral(" tipo:") + p.tipo + QStringLiteral(" parcela:")
           + p.parcela + QStringLiteral(" nosso n.o inicial:") + nossoNumero + QStringLiteral(" dia:") + p.dia
           + QStringLiteral(" Mes:") + p.mes + QStringLiteral(" rgm:") + p.rgm;
}

}  // namespace eventos
