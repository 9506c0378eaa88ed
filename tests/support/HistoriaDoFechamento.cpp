/*
 * Plays the closing of a school unit against the program and mirrors it in the ledger: the unit's
 * whole year is billed ahead, then its children are moved out one at a time. The moves take the
 * unit, year and month from h.fechamento, which must be set before them. Each one saves the child
 * as "T" in the closing unit, drops his unpaid titles from the ledger and enrols him in the
 * destination. Failures come back as text, or through erro from the queries.
 */
#include "support/HistoriaDoFechamento.h"

#include "billing/GeracaoDeCarnes.h"
#include "db/Conexao.h"
#include "masterdata/CadastroDeAlunos.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "support/HistoriaDosGeradores.h"
#include "support/HistoriaSemeada.h"
#include "support/LivroDaHistoria.h"
#include "support/LivroDosEventos.h"

#include <QSqlError>
#include <QSqlQuery>

namespace escolas {

// With a closing in month 5 of 2024, 2024/4 gives false, while 2024/5 and 2025/1 give true. When
// no unit was closed the answer is false, even for an empty unit name.
bool FechamentoDaUnidade::fechada(const QString& u, const QString& a, int m) const
{
    if (unidade.isEmpty() || u != unidade)
        return false;
    return a.toInt() > ano.toInt() || (a == ano && m >= mes);
}

std::optional<QList<AlunoQueFica>> alunosDaUnidade(const Historia& h, const QString& unidade, const QString& ano,
                                                   const QList<Aluno>& seguidos, QString* erro)
{
    QSqlQuery q(db::ibdb());
    // COALESCE keeps a record whose type is null, which a bare <> 'T' would drop.
    q.prepare(QStringLiteral("SELECT HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPMAT FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? "
                             "AND COALESCE(HISTIPMAT, '') <> 'T' ORDER BY HISNUMMAT"));
    q.addBindValue(unidade);
    q.addBindValue(ano);
    if (!q.exec()) {
        *erro = QStringLiteral("as matrículas de %1 na unidade %2 não foram lidas: ").arg(ano, unidade) + q.lastError().text();
        return std::nullopt;
    }
    QList<AlunoQueFica> lista;
    while (q.next()) {
        const QString rgm = q.value(0).toString().trimmed();
        std::optional<Aluno> achado;
        // A followed child counts only if he is in this unit now. The first year's students,
        // searched next, are matched by RGM alone, which is why the unit is set again below.
        for (const Aluno& a : seguidos)
            if (a.rgm == rgm && a.unidade == unidade)
                achado = a;
        for (int i = 0; i < h.escola.alunos.size() && !achado; ++i)
            if (h.escola.alunos.at(i).rgm == rgm)
                achado = h.escola.alunos.at(i);
        if (!achado) {
            *erro = QStringLiteral("o RGM %1 da unidade %2 em %3 não é um aluno que a história digitou").arg(rgm, unidade, ano);
            return std::nullopt;
        }
        AlunoQueFica f{*achado, q.value(3).toString().trimmed()};
        f.aluno.unidade = unidade;
        f.aluno.serie = q.value(1).toString().trimmed();
        f.aluno.turma = q.value(2).toString().trimmed();
        lista << f;
    }
    return lista;
}

// Pass an empty erro and test it afterwards: an empty map may also mean that the child has no
// fees.
QMap<int, bool> mensalidadesCobradas(const QString& unidade, const QString& ano, const QString& rgm, QString* erro)
{
    QMap<int, bool> m;
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT CARNUMPAR, CARDATPAG FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? "
                             "AND CARTIPPAG = 'P'"));
    q.addBindValue(unidade);
    q.addBindValue(ano);
    q.addBindValue(rgm);
    if (!q.exec()) {
        *erro = q.lastError().text();
        return m;
    }
    while (q.next()) {
        const QDate pago = q.value(1).toDate();
        // A payment date up to 01/01/1950 counts as unpaid, as a null one does.
        m.insert(q.value(0).toString().toInt(), pago.isValid() && pago > QDate(1950, 1, 1));
    }
    // The RGM is bound twice: once as the child billed, once to leave out the titles under his own
    // number. A parcel already in the map is set to false.
    q.prepare(QStringLiteral("SELECT CARNUMPAR FROM MORVALINE_TITULO_DA_FAMILIA WHERE CARNUMUNI = ? AND CARANOLET = ? "
                             "AND ALUNUMMAT = ? AND CARTIPPAG = 'P' AND CARNUMMAT <> ?"));
    q.addBindValue(unidade);
    q.addBindValue(ano);
    q.addBindValue(rgm);
    q.addBindValue(rgm);
    if (!q.exec()) {
        *erro = q.lastError().text();
        return m;
    }
    while (q.next())
        m.insert(q.value(0).toString().toInt(), false);
    return m;
}

QString cobraOAnoDaUnidade(Historia& h, const QString& ano, const QString& unidade, int mes)
{
    const Escola e = h.doAno(ano);
    QString erro;
    // The keys standing before the run must be read before geraCarnes; registraOAnual needs them
    // after it.
    const auto existiam = titulosAntesDoAnual(unidade, ano, &erro);
    if (!existiam)
        return QStringLiteral("carnê anual da unidade %1 em %2: ").arg(unidade, ano) + erro;
    const NaUnidade login(e, unidade);
    // Has to exist before mostraOResultado, since the text shown there is read back from it for
    // h.fechamento.anual.
    const OQueAJanelaDisse disse;
    billing::PedidoDeCarnes p;
    p.unidade = unidade;
    p.ano = p.anoPrincipal = ano;
    p.tipo = QStringLiteral("P");
    p.tipoDeMatricula = QStringLiteral("G");
    p.anual = true;
    p.dia = e.forma.diaDasGeracoes;
    p.mes = mes;
    p.chaveConta = e.chaveDaConta;
    p.remessa = false;
    p.hoje = QDate(ano.toInt(), mes, 2);
    p.usuario = QStringLiteral("ADM");
    const billing::ResultadoDeCarnes r = billing::geraCarnes(p, [](const QString&) {});
    billing::mostraOResultado(r);
    if (!r.certo)
        return QStringLiteral("carnê anual da unidade %1 em %2: ").arg(unidade, ano) + r.erro;
    registraOAnual(h.escola.livro, e, unidade, QString(), mes, *existiam,
                   QStringLiteral("Anual da unidade %1 de %2/%3").arg(unidade, ui::doisDigitos(mes), ano));
    h.fechamento.anual = disse.texto();
    h.fechamento.titulosDoAnual = r.titulos;
    h.passos << QStringLiteral("%1/%2: carnê anual de toda a unidade %3, que fecha no ano (%4 títulos)")
                    .arg(ui::doisDigitos(mes), ano, unidade)
                    .arg(r.titulos);
    return {};
}

namespace {

// The clerk of the closing: "Sim" when a save asks whether to delete the
// titles a child leaves behind; every text under "Transferência" kept.
struct ExcluiOsTitulosDeixados final : ui::Mensagens {
    // Set before the constructor's body installs this object, so it holds the handler in force
    // until then. Nested handlers must therefore end in the reverse order of their creation.
    ui::Mensagens* anterior = &ui::mensagens();
    QStringList textos;
    ExcluiOsTitulosDeixados() { ui::instalaMensagens(this); }
    ~ExcluiOsTitulosDeixados() override { ui::instalaMensagens(anterior); }
    ExcluiOsTitulosDeixados(const ExcluiOsTitulosDeixados&) = delete;
    ExcluiOsTitulosDeixados& operator=(const ExcluiOsTitulosDeixados&) = delete;
    ui::Resposta mostra(const QString& titulo, const QString& texto, ui::Icone icone, ui::Botoes botoes) override
    {
        // A text without the Sim/Não choice is kept and still passed on to the earlier handler.
        if (titulo == QStringLiteral("Transferência")) {
            textos << texto;
            if (botoes == ui::Botoes::SimNao)
                return ui::Resposta::Sim;
        }
        return anterior->mostra(titulo, texto, icone, botoes);
    }
};

// The discount the student's row of the unit holds, as the save would type
// it back ("" for none).
std::optional<QString> descontoDoAluno(const QString& unidade, const QString& rgm, QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT ALUPERDES FROM XOVDALU WHERE ALUNUMUNI = ? AND ALUNUMMAT = ?"));
    q.addBindValue(unidade);
    q.addBindValue(rgm);
    if (!q.exec() || !q.next()) {
        *erro = QStringLiteral("o aluno %1 da unidade %2 não foi lido: ").arg(rgm, unidade) + q.lastError().text();
        return std::nullopt;
    }
    if (q.value(0).isNull())
        return QString();
    // Fifteen digits hide the noise of the binary value, and the point becomes a comma: 12.5 gives
    // "12,5", and a stored 0 gives "0", not an empty text.
    return QString::number(q.value(0).toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

// Counts a record of any type, "T" included, so a child who left the unit that year still has one
// there.
std::optional<bool> temMatricula(const QString& unidade, const QString& ano, const QString& rgm, QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT 1 FROM XOVDHIS WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMMAT = ?"));
    q.addBindValue(unidade);
    q.addBindValue(ano);
    q.addBindValue(rgm);
    if (!q.exec()) {
        *erro = q.lastError().text();
        return std::nullopt;
    }
    return q.next();
}

QString mudaNoFechamento(Historia& h, int dia, Aluno& aluno, const QString& tipo, const QString& destino, bool mesmoRgm,
                         bool seguido, const SalvaNaHistoria& salva)
{
    FechamentoDaUnidade& f = h.fechamento;
    MudadoNoFechamento m;
    m.nome = aluno.nome;
    m.rgm = aluno.rgm;
    m.serie = aluno.serie;
    m.tipo = tipo;
    m.destino = destino;
    m.seguido = seguido;
    m.data = QDate(f.ano.toInt(), f.mes, dia);
    QString erro;
    // Read before the first save, which may delete these titles; keys() gives the parcels in
    // ascending order.
    m.cobradasNoAnual = mensalidadesCobradas(f.unidade, f.ano, aluno.rgm, &erro).keys();
    if (!erro.isEmpty())
        return erro;
    const QString data = m.data.toString(QStringLiteral("dd/MM/yyyy"));
    // His RGM with a record of the year in the destination already (he
    // studied there before): a new RGM there.
    const std::optional<bool> jaTem = temMatricula(destino, f.ano, aluno.rgm, &erro);
    if (!jaTem)
        return erro;
    mesmoRgm = mesmoRgm && !*jaTem;
    // The window shows his row as it stands (his discount zeroed by "112 -
    // Zerar Descontos" at a year turn since he was first typed): the clerk
    // changes only the type and the day he left, and the "% Desconto" box
    // keeps what the row holds.
    const std::optional<QString> desconto = descontoDoAluno(f.unidade, aluno.rgm, &erro);
    if (!desconto)
        return erro;
    Aluno comoEsta = aluno;
    comoEsta.desconto = *desconto;
    // Every other child's record is saved with "Gerar Carnê" unticked: the
    // unit closes, no more booklets there.
    comoEsta.semCarne = f.mudados.size() % 2 == 1;
    // The list grows only by finished moves, so the first child is saved with the box ticked, the
    // second without, and so on.
    m.semCarne = comoEsta.semCarne;
    m.desconto = *desconto;
    const ExcluiOsTitulosDeixados clerk;
    QString motivo = salva(comoEsta, f.ano, QStringLiteral("T"), data, masterdata::kModoEdicao, nullptr, {}, {});
    if (!motivo.isEmpty())
        return motivo;
    // The titles he leaves behind, deleted at the clerk's "Sim": those of
    // the month he left and after, unless paid.
    for (int p = f.mes; p <= 12; ++p)
        if (const QString chave = chaveDoTitulo(f.unidade, f.ano, aluno.rgm, QStringLiteral("P"), ui::doisDigitos(p));
            !h.escola.livro.pagamento(chave))
            h.escola.livro.exclui(chave);
    // Given the first of the month, not the day he left: as in the loop above, the whole month of
    // the move counts.
    excluiOsDeixados(h.escola.livro, f.unidade, f.ano, aluno.rgm, QDate(f.ano.toInt(), f.mes, 1));
    // Copied from aluno, not comoEsta, so the discount and booklet choice set for the closing save
    // do not follow him.
    Aluno novo = aluno;
    novo.unidade = destino;
    // Unit numbers start at 1 and the list at 0: unit 3 finds its series at index 2.
    novo.serie = h.escola.forma.series.value(destino.toInt() - 1).value(0).codigo;
    novo.turma = QStringLiteral("A");
    novo.tipo = tipo;
    masterdata::ResultadoDaGravacao r;
    {
        const OQueAJanelaDisse disse;
        motivo = salva(novo, f.ano, novo.tipo, QString(), mesmoRgm ? masterdata::kModoEdicao : masterdata::kModoInclusao, &r, data,
                       mesmoRgm ? QString() : aluno.rgm);
        // The end of the RGM counter is recognised by the window's text alone. That text is kept,
        // and a second save enrols him under his own RGM, even where a record of the year there
        // had called for a new one.
        if (!motivo.isEmpty() && !mesmoRgm && disse.texto().contains(QStringLiteral("chegou ao último número"))) {
            h.rgmNoFim << disse.texto();
            mesmoRgm = true;
            motivo = salva(novo, f.ano, novo.tipo, QString(), masterdata::kModoEdicao, &r, data, {});
        }
        if (!motivo.isEmpty())
            motivo += QStringLiteral(" (%1, do fechamento da unidade %2): \"%3\"").arg(m.nome, f.unidade, disse.texto());
    }
    if (!motivo.isEmpty())
        return motivo;
    novo.rgm = r.rgm.isEmpty() ? aluno.rgm : r.rgm;
    m.rgmNovo = novo.rgm;
    m.mesmoRgm = mesmoRgm;
    m.avisos = clerk.textos;
    h.passos << QStringLiteral("%1: transferido da unidade %2 (RGM %3), que fecha, para a %4 (RGM %5, %6) em %7")
                    .arg(m.nome, f.unidade, m.rgm, destino, m.rgmNovo, mesmoRgm ? QStringLiteral("o mesmo") : QStringLiteral("novo"),
                         data);
    f.mudados << m;
    // The caller's child changes only here, after both saves. On an early return he still stands
    // as in the closing unit, even if the "T" save went through.
    aluno = novo;
    return {};
}

}  // namespace escolas
