#include "billing/CarnesPorFamilia.h"

#include "billing/GeracaoDeCarnes.h"
#include "billing/RegrasDoTitulo.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Familias.h"
#include "db/Transferencias.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/boleto/Conta.h"
#include "platform/boleto/ContaNoBanco.h"
#include "platform/ui/Formatos.h"

#include <QSqlError>
#include <QSqlQuery>
#include <optional>
#include <QSqlRecord>

namespace billing {

namespace {

Dinheiro dinheiro(const QSqlQuery& q, const char* coluna) { return Dinheiro::deValor(q.value(QLatin1String(coluna))); }
QString texto(const QSqlQuery& q, const char* coluna) { return q.value(QLatin1String(coluna)).toString().trimmed(); }

// The events of the student marked for the month, added up; nullopt with
// erro when the database did not answer (never a total without them).
std::optional<Dinheiro> eventosDoMes(const QString& unidade, const QString& ano, const QString& rgm, int mes, QString* erro)
{
    const QString coluna = QStringLiteral("E2.EVE2MES") + ui::doisDigitos(mes);
    const db::Resultado r = db::executa(
        QStringLiteral("SELECT E.EVEVALEVE FROM XOVDEVE2 E2 JOIN XOVDEVE E ON E.EVECODEVE = E2.EVE2CODEVE "
                       "AND E.EVENUMUNI = E2.EVE2NUMUNI WHERE E2.EVE2NUMUNI = ? AND E2.EVE2ANOLET = ? AND E2.EVE2NUMMAT = ? AND ")
            + coluna + QStringLiteral(" = 'X'"),
        {unidade, ano, rgm});
    if (!r.ok) {
        *erro = r.mensagem();
        return std::nullopt;
    }
    Dinheiro soma;
    for (const QSqlRecord& linha : r.linhas)
        soma = soma + Dinheiro::deValor(linha.value(0));
    return soma;
}

struct Familia {
    QString codigo, rgm, nome, carne, aluCodigo;
    QDate vencimento;
    QString textoVencimento;
    Dinheiro valor, percentual;
    int alunos = 0;
};

}  // namespace

QString mensagemDeConclusao(const ResultadoPorFamilia& r)
{
    return QStringLiteral("Registros gravados com sucesso.\n\nTítulos gravados: %1").arg(r.titulos)
           + listaDeAlunosSemTitulo(QStringLiteral("TÍTULOS NÃO GERADOS:"), r.semValor);
}

ResultadoPorFamilia geraCarnesPorFamilia(const PedidoPorFamilia& p, const std::function<void(const QString&)>& log,
                                         const std::function<void(int, const QString&)>& progresso)
{
    ResultadoPorFamilia r;
    const auto falha = [&](const QString& texto) {
        r.certo = false;
        r.erro = texto;
        return r;
    };
    QString erroDaConta;
    const auto lida = contaDaGeracao(p.chaveConta, p.remessa, &erroDaConta);
    if (!lida)
        return falha(erroDaConta);
    boleto::TContaCorrente conta = *lida;

    db::UnidadeDeTrabalho trabalho;
    if (!trabalho.iniciada())
        return falha(QStringLiteral("Não foi possível iniciar a gravação: %1").arg(trabalho.erro()));

    if (p.marcaInadimplentes) {
        // Students of the year with a title of the type due in the period and unpaid stop taking booklets.
        QSqlQuery m(db::ibdb());
        m.prepare(QStringLiteral("UPDATE XOVDHIS SET HIS_CARNE = 'N' WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMMAT IN ("
                                 "SELECT CARNUMMAT FROM XOVDCAR, XOVDALU WHERE CARNUMUNI = ? AND CARTIPPAG = ? "
                                 "AND CARDATVEN BETWEEN ? AND ? AND ")
                  + QLatin1String(kCondicaoEmAberto)
                  + QStringLiteral(" AND ALUNUMUNI = CARNUMUNI AND ALUNUMMAT = CARNUMMAT AND ")
                  + db::matriculaNaoTransferida() + QStringLiteral(")"));
        for (const QVariant& v : {QVariant(p.unidade), QVariant(p.ano), QVariant(p.unidade), QVariant(p.tipo),
                                  QVariant(p.inadimplentesDe), QVariant(p.inadimplentesAte)})
            m.addBindValue(v);
        if (!m.exec())
            return falha(QStringLiteral("Não foi possível marcar os inadimplentes: %1").arg(m.lastError().text()));
        r.marcados = m.numRowsAffected();
    }

    QString sql = QStringLiteral(
        "SELECT ALUNUMUNI, ALUNUMMAT, ALUNOMALU, ALUNUMCOD, ALUDATVEN, ALUPERDES, HISVALOR, HIS_CARNE, RESNUMCOD, "
        "RESDESEND, RESDESBAI, RESDESCID, RESDESUFE, RESNUMCEP, CLAVALIND, CLAMAT, CLAMATERIAL, CLAVALRES, CLAVALADI "
        "FROM XOVDALU, XOVDHIS, XOVDRES, XOVDCLA, XOVDPAR "
        "WHERE ALUNUMUNI = HISNUMUNI AND ALUNUMMAT = HISNUMMAT AND HISNUMSER = CLACODSER "
        "AND CLANUMUNI = HISNUMUNI AND HISANOLET = PARDATLET AND HISNUMUNI = PARNUMUNI AND ")
        + db::matriculaNaoTransferida() + QStringLiteral(" AND HISANOLET = ? AND HISNUMUNI = ? AND ") + db::familiaDoAluno();
    QVariantList valores{p.ano, p.unidade};
    if (!p.responsavel.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND RESNUMCOD = ?");
        valores << p.responsavel.trimmed();
    }
    sql += QStringLiteral(" ORDER BY RESNUMCOD, CLANUMSEQ DESC, HISTIPTUR, HISNUMCHA");
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        return falha(QStringLiteral("Erro na seleção de alunos !!!"));

    std::optional<Familia> atual;
    int sequenciaDoLog = 0;
    // Written only once the titles they name are committed.
    QStringList linhasDoLog;
    // Writes the family's title (when new and above 0) and its document.
    const auto gravaFamilia = [&](const Familia& f, bool ultima) -> bool {
        ++r.familias;
        IdentidadeDoTitulo id{p.unidade, p.ano, f.rgm, p.tipo, p.parcela};
        bool testeCerto = false;
        const bool existe = existeTitulo(id, &testeCerto);
        if (!testeCerto) {
            r.erro = QStringLiteral("Não foi possível consultar os títulos do RGM %1.").arg(f.rgm);
            return false;
        }
        if (!existe && !f.vencimento.isValid()) {  // never a title left out in silence
            r.erro = QStringLiteral("Dia de vencimento: %1 não é uma data (RGM %2).").arg(f.textoVencimento, f.rgm);
            return false;
        }
        if (existe)
            return true;
        // The percentages of several children added say nothing of the sum.
        if (const auto motivo = parcelaSemValor(p.tipo, {f.valor, f.alunos == 1 ? f.percentual : Dinheiro(), {}})) {
            r.semValor.append({f.rgm, f.nome, p.parcela, *motivo});
            return true;
        }
        const auto sequencia = tomaNumeroDaSequencia(p.unidade, p.ano, &r.erro);
        if (!sequencia)
            return false;
        sequenciaDoLog = *sequencia;
        TituloNovo t;
        t.id = id;
        t.banco = conta.Banco;
        t.vencimento = f.vencimento;
        t.valor = f.valor;
        t.percentual = f.percentual;
        t.sequencia = *sequencia;
        const bool carne = f.carne == QLatin1String("S");
        t.remessa = carne ? QStringLiteral("S") : QStringLiteral("N");
        // A family title is the account's bank's whether its booklet goes
        // out now or not (a second copy prints its number later), so its
        // number comes from the account's agreement like the booklets'.
        boleto::Documento semCarne;
        semCarne.CalculaDacNossoNumero = true;
        boleto::Documento& d = carne ? novoDocumentoDoTitulo(conta, id, f.nome, f.vencimento, f.valor, p.hoje) : semCarne;
        if (!conta.numera(d, &r.erro))
            return false;
        t.nosso = d.NossoNumero;
        t.digito = d.DigitoNossoNumero;
        if (carne)
            ++r.documentos;
        if (!gravaTituloNovo(t, &r.erro))
            return false;
        ++r.titulos;
        if (log)
            linhasDoLog << (p.usuario + QStringLiteral(" Ocr:Geração de Carnês - Por Família  ") + QStringLiteral(" - Gravado - ") + p.momento
                + QStringLiteral(" ANO:") + p.ano + QStringLiteral(" RGM:") + f.rgm
                + (ultima ? QStringLiteral(" cod.Resp") + f.aluCodigo : QStringLiteral(" cod.Resp:") + f.codigo)
                + QStringLiteral(" Nosso Numero:") + t.nosso + QStringLiteral(" Parcela:") + p.parcela
                + QStringLiteral(" Tipo Pagto: ") + p.tipo + QStringLiteral(" Num. Seq.: ") + numeroDaSequencia(sequenciaDoLog)
                + QStringLiteral(" Vencto:") + f.textoVencimento);
        return true;
    };

    while (q.next()) {
        const QString rgm = texto(q, "ALUNUMMAT");
        if (progresso)
            progresso(r.alunos, texto(q, "ALUNOMALU"));
        ++r.alunos;
        const Dinheiro base = ValorPorTipoPagamento(p.tipo, valoresDaClasse(q.record()), dinheiro(q, "HISVALOR"));
        bool planoLido = true;
        QString erroDaLeitura;
        const QList<LinhaDePlano> plano = p.tipo == QLatin1String("P")
                                              ? lePlano(p.unidade, p.ano, rgm, p.parcela, &planoLido, &erroDaLeitura)
                                              : QList<LinhaDePlano>();
        if (!planoLido)
            return falha(QStringLiteral("Não foi possível ler o plano do RGM %1: %2").arg(rgm, erroDaLeitura));
        const auto linha = linhaDoPlano(plano, p.parcela);
        const LinhaDePlano* lp = linha ? &*linha : nullptr;
        const int ALUDATVEN = q.value(QStringLiteral("ALUDATVEN")).toInt();
        const QDate vencimento = dataDeVencimento(p.dia, p.mes, p.ano.toInt(), p.tipo, ALUDATVEN, lp, true);
        const ValorDoTitulo v = calculaValor(p.tipo, base, dinheiro(q, "ALUPERDES"), lp);
        const std::optional<Dinheiro> eventos = eventosDoMes(p.unidade, p.anoPrincipal, rgm, p.mes, &erroDaLeitura);
        if (!eventos)
            return falha(QStringLiteral("Não foi possível ler os eventos do RGM %1: %2").arg(rgm, erroDaLeitura));
        const Dinheiro valor = v.valor + *eventos;

        const QString codigo = texto(q, "RESNUMCOD");
        if (!atual || atual->codigo != codigo) {
            if (atual && !gravaFamilia(*atual, false))
                return falha(r.erro);
            Familia f;
            f.codigo = codigo;
            f.rgm = rgm;
            f.nome = texto(q, "ALUNOMALU");
            f.carne = texto(q, "HIS_CARNE");
            f.aluCodigo = texto(q, "ALUNUMCOD");
            f.vencimento = vencimento;  // the family's title falls due as its first student's
            f.textoVencimento = vencimento.isValid()
                                    ? vencimento.toString(QStringLiteral("dd/MM/yyyy"))
                                    : ui::doisDigitos(p.dia) + QLatin1Char('/') + ui::doisDigitos(p.mes) + QLatin1Char('/') + p.ano;
            atual = f;
        }
        atual->valor = atual->valor + valor;
        ++atual->alunos;
        atual->percentual = atual->percentual + v.percentual;
    }
    if (atual && !gravaFamilia(*atual, true))
        return falha(r.erro);

    QString erro;
    if (!concluiGeracao(trabalho, conta, p.remessa, p.arquivoDeRemessa, p.hoje, &r.remessaGravada, &erro))
        return falha(erro);
    for (const QString& linha : std::as_const(linhasDoLog))
        log(linha);
    r.certo = true;
    return r;
}

}  // namespace billing
