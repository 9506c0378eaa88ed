#include "support/HistoriaDosGeradores.h"

#include "bank/GeracaoCobreBem.h"
#include "billing/GeracaoDeCarnes.h"
#include "db/Consulta.h"
#include "db/Banco.h"
#include "support/EscolaDasJanelas.h"
#include "support/LivroDaHistoria.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace escolas {

QStringList geradoresDaHistoria()
{
    QStringList nomes;
    for (const Gerador& g : geradores())
        nomes << QLatin1String(g.nome);
    return nomes << QStringLiteral("CobreBem");
}

QString geradorDoMes(quint64 semente, int anoDaHistoria, int mes, const QString& unidade)
{
    // Each unit goes through the list in its own order: in a year every
    // generator bills some month of every unit.
    const QStringList todos = geradoresDaHistoria();
    const quint64 n = quint64(todos.size());
    const quint64 i = (semente % n + quint64(unidade.toInt()) * 3 + quint64(anoDaHistoria) * 12 + quint64(mes)) % n;
    return todos.at(qsizetype(i));
}

namespace {

Rodada juntas(const Rodada& a, const Rodada& b)
{
    Rodada r;
    r.falha = a.falha.isEmpty() ? b.falha : a.falha;
    r.mensagem = a.mensagem + QLatin1Char('\n') + b.mensagem;
    r.novos = a.novos < 0 || b.novos < 0 ? -1 : a.novos + b.novos;
    r.loteDepois = a.loteDepois || b.loteDepois;
    return r;
}

// The school as the individual generation's clerk sees the unit: every
// enrolment of its year, in the order of the RGMs.
std::optional<Escola> comAsMatriculasDaUnidade(const Escola& e, const QString& unidade, QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT HISNUMMAT FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? ORDER BY HISNUMMAT"));
    q.addBindValue(unidade);
    q.addBindValue(e.ano);
    if (!q.exec()) {
        *erro = q.lastError().text();
        return std::nullopt;
    }
    Escola daUnidade = e;
    daUnidade.alunos.clear();
    while (q.next()) {
        Aluno a;
        a.unidade = unidade;
        a.rgm = q.value(0).toString().trimmed();
        daUnidade.alunos << a;
    }
    return daUnidade;
}

// The boleto component's account the clerk picks at "Gerar": the school's
// Itaú agreement in a portfolio of its own (175), so its numbers are a
// series apart from the school's remittances.
constexpr int kContaDoComponente = 91;

// "Gerar" of the boleto component's form for the unit's parcel, then, for
// the students marked for remittance, "Remessa" (its file into pasta) in
// the even months and "Boleto" (the slips printed) in the odd ones; then
// the batch run for those it gave no title for want of a due day.
Rodada doComponente(const Escola& e, const QString& unidade, int parcela, int dia, const QString& pasta)
{
    const NaUnidade login(e, unidade);
    const OQueAJanelaDisse disse;
    const db::Resultado conta = db::executa(
        QStringLiteral("UPDATE OR INSERT INTO CONTASCORRENTES (CHAVECONTACORRENTE, AGENCIACEDENTE, CONTACORRENTECEDENTE, "
                       "BANCO, CODIGOCEDENTE, INICIONOSSONUMERO, FIMNOSSONUMERO, PROXIMONOSSONUMERO, NOMECEDENTE, CARTEIRA) "
                       "VALUES (?, '0057', '12345', '341', '7', '1', '99999999', '1', 'COLEGIO MORVALINE', '175') "
                       "MATCHING (CHAVECONTACORRENTE)"),
        {kContaDoComponente});
    if (!conta.ok)
        return Rodada{QStringLiteral("conta do componente: ") + conta.mensagem(), {}, 0};
    bank::PedidoCobreBem p;
    p.unidade = unidade;
    p.ano = p.anoPrincipal = e.ano;
    p.tipo = QStringLiteral("P");
    p.dia = dia;
    p.mes = parcela;
    p.parcela = ui::doisDigitos(parcela);
    p.chaveConta = kContaDoComponente;
    p.banco = QStringLiteral("341");
    p.hoje = QDate(e.ano.toInt(), 1, 2);
    bank::ResultadoCobreBem r = bank::geraTitulosBoleto(p);
    // A unit with no student the run selects (only full scholarships, say)
    // is refused with the run's own message and nothing written: the clerk
    // reads it and goes on. Whether someone was left unbilled is the
    // months' check to say.
    if (!r.certo && r.erro == QStringLiteral("Erro na seleção de alunos !!!") && r.alunos == 0)
        return Rodada{{}, disse.texto() + QLatin1Char('\n') + r.erro, 0};
    if (!r.certo)
        return Rodada{QStringLiteral("falhou: ") + r.erro, disse.texto(), 0};
    if (!r.documentos.isEmpty()) {
        const QString arquivo =
            parcela % 2 == 0 ? pasta + QStringLiteral("/componente-%1-%2.rem").arg(unidade, p.parcela) : QString();
        QString erro;
        if (!bank::emiteDocumentos(kContaDoComponente, r.documentos, arquivo, p.hoje, nullptr, &erro))
            return Rodada{QStringLiteral("falhou: ") + erro, disse.texto(), r.gravados};
    }
    QStringList nomeados;
    for (const billing::AlunoSemTitulo& a : std::as_const(r.cobradosEmOutraUnidade))
        nomeados << QStringLiteral("RGM: %1 - parcela %2").arg(a.rgm, a.parcela);
    const Rodada feita{{}, disse.texto() + QLatin1Char('\n') + nomeados.join(QLatin1Char('\n')), r.titulos};
    // A monthly fee falls due on the student's own day here: the students
    // without one the clerk bills by the batch run of every student.
    if (r.semTitulo.isEmpty())
        return feita;
    Rodada comOLote = juntas(feita, gerador(QStringLiteral("LoteGeral"))->roda(e, unidade, parcela, dia, pasta));
    comOLote.loteDepois = true;
    return comOLote;
}

}  // namespace

namespace {

// The batch run of every student ("G") typed for one RGM in the unit: the
// parcel of the month given, or the whole year ("Anual").
Rodada loteDoAluno(const Escola& e, const QString& unidade, const QString& rgm, int mes, bool anual, const QString& pasta,
                   const QString& prefixo = {})
{
    const NaUnidade login(e, unidade);
    const OQueAJanelaDisse disse;
    billing::PedidoDeCarnes p;
    p.unidade = unidade;
    p.ano = p.anoPrincipal = e.ano;
    p.tipo = QStringLiteral("P");
    p.tipoDeMatricula = QStringLiteral("G");
    p.rgm = rgm;
    p.anual = anual;
    p.dia = e.forma.diaDasGeracoes;
    p.mes = mes;
    if (!anual)
        p.parcela = ui::doisDigitos(mes);
    p.chaveConta = e.chaveDaConta;
    // A file of its own for each run: the window asks before writing over
    // a file, and the history answers no run's file away.
    p.arquivoDeRemessa = pasta + QStringLiteral("/%1-%2-%3-%4-%5.rem")
                                     .arg(!prefixo.isEmpty() ? prefixo : anual ? QStringLiteral("anual") : QStringLiteral("plano"), e.ano,
                                          unidade, rgm, ui::doisDigitos(mes));
    p.hoje = QDate(e.ano.toInt(), mes, 1);
    p.usuario = QStringLiteral("ADM");
    // What the window shows after the run.
    const billing::ResultadoDeCarnes r = billing::geraCarnes(p, [](const QString&) {});
    billing::mostraOResultado(r);
    if (!r.certo)
        return Rodada{QStringLiteral("falhou: ") + r.erro, disse.texto(), 0};
    return Rodada{{}, disse.texto(), r.titulos};
}

// The generators that bill the parcel in the month typed, not on the plan
// register's date (the generation with remittance, the edition runs, the
// individual generation).
bool ignoraOPlano(const QString& nome)
{
    static const QStringList nomes{QStringLiteral("GeracaoERemessa"), QStringLiteral("BancoDoBrasil"), QStringLiteral("Itau"),
                                   QStringLiteral("Brix"),            QStringLiteral("Quelm"),         QStringLiteral("Belmoro"),
                                   QStringLiteral("Individual")};
    return nomes.contains(nome);
}

// The RGMs of the unit's year whose fees the plan register dates.
std::optional<QStringList> planejados(const Escola& e, const QString& unidade, QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT DISTINCT PLANNUMMAT FROM XOVDPLAN WHERE PLANNUMUNI = ? AND PLANANOLET = ? AND PLANTIPPAG = 'P' "
                             "ORDER BY PLANNUMMAT"));
    q.addBindValue(unidade);
    q.addBindValue(e.ano);
    if (!q.exec()) {
        *erro = q.lastError().text();
        return std::nullopt;
    }
    QStringList rgms;
    while (q.next())
        rgms << q.value(0).toString().trimmed();
    return rgms;
}

}  // namespace

Rodada rodaNaHistoria(const Escola& e, const QString& nome, const QString& unidade, int parcela, const QString& pasta,
                      bool planoPeloLote)
{
    const int dia = e.forma.diaDasGeracoes;
    if (nome == QLatin1String("LoteNormal")) {
        const Rodada normais = gerador(nome)->roda(e, unidade, parcela, dia, pasta);
        if (!normais.falha.isEmpty())
            return normais;
        return juntas(normais, gerador(QStringLiteral("LoteGeral"))->roda(e, unidade, parcela, dia, pasta));
    }
    if (nome == QLatin1String("CobreBem"))
        return doComponente(e, unidade, parcela, dia, pasta);
    const Gerador* g = gerador(nome);
    if (!g)
        return Rodada{QStringLiteral("gerador desconhecido: ") + nome, {}, 0};
    const auto roda = [&]() -> Rodada {
        if (nome != QLatin1String("Individual"))
            return g->roda(e, unidade, parcela, dia, pasta);
        QString erro;
        const std::optional<Escola> daUnidade = comAsMatriculasDaUnidade(e, unidade, &erro);
        if (!daUnidade)
            return Rodada{QStringLiteral("as matrículas da unidade não foram lidas: ") + erro, {}, 0};
        return g->roda(*daUnidade, unidade, parcela, dia, pasta);
    };
    if (!ignoraOPlano(nome) || !planoPeloLote)
        return roda();
    // Those runs know no plan: the clerk bills the children whose year the
    // plan register dates (from August to July) by the batch run typed for
    // each RGM first; the run then keeps their titles.
    QString erro;
    const std::optional<QStringList> rgms = planejados(e, unidade, &erro);
    if (!rgms)
        return Rodada{QStringLiteral("o plano da unidade não foi lido: ") + erro, {}, 0};
    Rodada feita{{}, {}, 0};
    for (const QString& rgm : *rgms) {
        feita = juntas(feita, loteDoAluno(e, unidade, rgm, parcela, false, pasta));
        if (!feita.falha.isEmpty())
            return feita;
    }
    return juntas(feita, roda());
}

std::optional<QList<TituloDoLivro>> cobradoNaHistoria(const Livro& livro, const Escola& e, const QString& nome,
                                                     const QString& unidade, int parcela, bool loteDepois,
                                                     bool planoPeloLote)
{
    const RegraDoGerador* regra = regraDoGerador(nome == QLatin1String("LoteNormal") ? QStringLiteral("LoteGeral") : nome);
    const RegraDoGerador* lote = regraDoGerador(QStringLiteral("LoteGeral"));
    if (!regra || nome == QLatin1String("PorFamilia"))
        return std::nullopt;
    QList<TituloDoLivro> lista;
    const bool componente = nome == QLatin1String("CobreBem");
    for (const MatriculaDoLivro& m : livro.matriculasDoAno(unidade, e.ano)) {
        // The component writes no title without a due day (his year's, or
        // the plan row's): those the batch run after it bills, when the
        // clerk ran it. It also bills, at the record's fee and with the
        // month's events, whom the component left without a title (the
        // class fee less his discount under a cent).
        const AlunoDoLivro* a = livro.alunoNoAno(unidade, e.ano, m.rgm);
        const PlanoDoLivro* p = livro.plano(unidade, e.ano, m.rgm, ui::doisDigitos(parcela));
        const bool semDia = componente && a && a->dia == 0 && !(p && p->vencimento.isValid());
        const bool planejado = planoPeloLote && ignoraOPlano(nome) && livro.temPlano(unidade, e.ano, m.rgm);
        const bool peloLote = planejado || semDia;
        std::optional<TituloDoLivro> t;
        if (!semDia || loteDepois)
            t = mensalidadeDaMatricula(livro, e, peloLote ? *lote : *regra, m, parcela, e.forma.diaDasGeracoes);
        // A planned child the batch run typed for him left without a title
        // (his discount took all of it) is the run's own to bill after it.
        if (!t && planejado)
            t = mensalidadeDaMatricula(livro, e, *regra, m, parcela, e.forma.diaDasGeracoes);
        if (!t && loteDepois && componente)
            t = mensalidadeDaMatricula(livro, e, *lote, m, parcela, e.forma.diaDasGeracoes);
        if (t)
            lista << *t;
    }
    return lista;
}

Rodada anualDoAluno(const Escola& e, const QString& unidade, const QString& rgm, int mes, const QString& pasta)
{
    return loteDoAluno(e, unidade, rgm, mes, true, pasta);
}

Rodada parcelaDoAluno(const Escola& e, const QString& unidade, const QString& rgm, int mes, const QString& pasta)
{
    return loteDoAluno(e, unidade, rgm, mes, false, pasta, QStringLiteral("aluno"));
}

Rodada anualNoLivro(Livro& livro, const Escola& e, const QString& unidade, const QString& rgm, int mes, const QString& pasta)
{
    QString erro;
    const auto existiam = titulosAntesDoAnual(unidade, e.ano, &erro);
    if (!existiam)
        return Rodada{QStringLiteral("os títulos da unidade %1 não foram lidos: %2").arg(unidade, erro), {}, -1};
    const Rodada r = anualDoAluno(e, unidade, rgm, mes, pasta);
    if (r.falha.isEmpty())
        registraOAnual(livro, e, unidade, rgm, mes, *existiam,
                       QStringLiteral("Anual %1 de %2/%3 na unidade %4")
                           .arg(rgm.isEmpty() ? QStringLiteral("de todos") : QStringLiteral("do RGM ") + rgm, ui::doisDigitos(mes), e.ano,
                                unidade));
    return r;
}

QString abreUmaUnidade(Escola& escola, const QString& ano, const Serie& serie)
{
    const QString unidade = Forma::codigoDaUnidade(int(escola.unidades.size()));
    const QString nome = QStringLiteral("COLÉGIO NOVO D'ÁVILA %1").arg(unidade);
    QString motivo;
    if (!escola_das_janelas::cadastraUnidade(nome, QStringLiteral("RUA DA UNIDADE NOVA, 12"), &motivo))
        return QStringLiteral("unidade %1 aberta em %2: ").arg(unidade, ano) + motivo;
    if (!escola_das_janelas::cadastraParametros(unidade, ano, &motivo, escola.forma.multaDoBalcao, escola.forma.jurosDoBalcao))
        return QStringLiteral("parâmetros de %1 em %2: ").arg(ano, unidade) + motivo;
    if (!escola_das_janelas::cadastraClasse(unidade, serie.codigo, QStringLiteral("%1ª SÉRIE D'ÁVILA").arg(serie.codigo.left(1)),
                                            serie.mensalidade, QStringLiteral("1"), &motivo))
        return QStringLiteral("série %1 de %2: ").arg(serie.codigo, unidade) + motivo;
    escola.unidades << unidade;
    escola.forma.unidades << nome;
    escola.forma.series << QList<Serie>{serie};
    escola.mensalidade.insert(unidade + QLatin1Char('|') + serie.codigo, serie.centavos);
    return {};
}

struct OQueAJanelaDisse::Escuta final : ui::Mensagens {
    ui::Mensagens* anterior = &ui::mensagens();
    QStringList textos;
    ui::Resposta mostra(const QString& titulo, const QString& texto, ui::Icone icone, ui::Botoes botoes) override
    {
        textos << texto;
        return anterior->mostra(titulo, texto, icone, botoes);
    }
};

OQueAJanelaDisse::OQueAJanelaDisse() : escuta_(new Escuta) { ui::instalaMensagens(escuta_); }

OQueAJanelaDisse::~OQueAJanelaDisse()
{
    ui::instalaMensagens(escuta_->anterior);
    delete escuta_;
}

QString OQueAJanelaDisse::texto() const { return escuta_->textos.join(QLatin1Char('\n')); }

}  // namespace escolas
