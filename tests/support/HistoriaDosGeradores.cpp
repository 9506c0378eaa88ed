#include "support/HistoriaDosGeradores.h"

#include "billing/GeracaoDeCarnes.h"
#include "db/Banco.h"
#include "support/EscolaDasJanelas.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace escolas {

QString geradorDoMes(quint64 semente, int anoDaHistoria, int mes, const QString& unidade)
{
    if (anoDaHistoria < 2)
        return QStringLiteral("LoteGeral");
    // Each unit goes through the list in its own order: in the year every
    // generator bills some month of every unit.
    const QList<Gerador>& todos = geradores();
    const quint64 n = quint64(todos.size());
    const quint64 i = (semente % n + quint64(unidade.toInt()) * 3 + quint64(anoDaHistoria) * 12 + quint64(mes)) % n;
    return QLatin1String(todos.at(qsizetype(i)).nome);
}

namespace {

Rodada juntas(const Rodada& a, const Rodada& b)
{
    Rodada r;
    r.falha = a.falha.isEmpty() ? b.falha : a.falha;
    r.mensagem = a.mensagem + QLatin1Char('\n') + b.mensagem;
    r.novos = a.novos < 0 || b.novos < 0 ? -1 : a.novos + b.novos;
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

}  // namespace

Rodada rodaNaHistoria(const Escola& e, const QString& nome, const QString& unidade, int parcela, const QString& pasta)
{
    const int dia = e.forma.diaDasGeracoes;
    if (nome == QLatin1String("LoteNormal")) {
        const Rodada normais = gerador(nome)->roda(e, unidade, parcela, dia, pasta);
        if (!normais.falha.isEmpty())
            return normais;
        return juntas(normais, gerador(QStringLiteral("LoteGeral"))->roda(e, unidade, parcela, dia, pasta));
    }
    if (nome == QLatin1String("Individual")) {
        QString erro;
        const std::optional<Escola> daUnidade = comAsMatriculasDaUnidade(e, unidade, &erro);
        if (!daUnidade)
            return Rodada{QStringLiteral("as matrículas da unidade não foram lidas: ") + erro, {}, 0};
        return gerador(nome)->roda(*daUnidade, unidade, parcela, dia, pasta);
    }
    const Gerador* g = gerador(nome);
    if (!g)
        return Rodada{QStringLiteral("gerador desconhecido: ") + nome, {}, 0};
    return g->roda(e, unidade, parcela, dia, pasta);
}

Rodada anualDoAluno(const Escola& e, const QString& unidade, const QString& rgm, int mes, const QString& pasta)
{
    const NaUnidade login(e, unidade);
    const OQueAJanelaDisse disse;
    billing::PedidoDeCarnes p;
    p.unidade = unidade;
    p.ano = p.anoPrincipal = e.ano;
    p.tipo = QStringLiteral("P");
    p.tipoDeMatricula = QStringLiteral("G");
    p.rgm = rgm;
    p.anual = true;
    p.dia = e.forma.diaDasGeracoes;
    p.mes = mes;
    p.chaveConta = e.chaveDaConta;
    p.arquivoDeRemessa = pasta + QStringLiteral("/anual-%1-%2-%3.rem").arg(e.ano, unidade, rgm);
    p.hoje = QDate(e.ano.toInt(), mes, 1);
    p.usuario = QStringLiteral("ADM");
    const billing::ResultadoDeCarnes r = billing::geraCarnes(p, [](const QString&) {});
    if (!r.certo)
        return Rodada{QStringLiteral("falhou: ") + r.erro, disse.texto(), 0};
    return Rodada{{}, disse.texto() + QLatin1Char('\n') + billing::mensagemDeConclusao(r), r.titulos};
}

QString abreUmaUnidade(Escola& escola, const QString& ano, const Serie& serie)
{
    const QString unidade = Forma::codigoDaUnidade(int(escola.unidades.size()));
    const QString nome = QStringLiteral("COLÉGIO NOVO D'ÁVILA %1").arg(unidade);
    QString motivo;
    if (!escola_das_janelas::cadastraUnidade(nome, QStringLiteral("RUA DA UNIDADE NOVA, 12"), &motivo))
        return QStringLiteral("unidade %1 aberta em %2: ").arg(unidade, ano) + motivo;
    if (!escola_das_janelas::cadastraParametros(unidade, ano, &motivo))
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
