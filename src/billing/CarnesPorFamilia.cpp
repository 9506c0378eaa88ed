#include "billing/CarnesPorFamilia.h"
#include "billing/GeracaoDeCarnes.h"
#include "billing/MesesDaMatricula.h"
#include "billing/RegrasDoTitulo.h"
#include "db/ValoresDoAno.h"
#include "db/AnoLetivo.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Familias.h"
#include "db/Lote.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/boleto/Conta.h"
#include "platform/ui/Mensagens.h"
#include "platform/boleto/ContaNoBanco.h"
#include "platform/ui/Formatos.h"

#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <optional>
#include <QSqlRecord>

namespace billing {

namespace {

Dinheiro dinheiro(const QSqlQuery& l, int coluna) { return Dinheiro::deValor(l.value(coluna)); }
QString texto(const QSqlQuery& l, int coluna) { return l.value(coluna).toString().trimmed(); }

// The positions of the columns the run reads of each student, found once:
// a column read by name is looked for among all the row's at every read.
struct ColunasDoAluno {
    explicit ColunasDoAluno(const QSqlRecord& r)
        : rgm(r.indexOf(QStringLiteral("ALUNUMMAT"))), nome(r.indexOf(QStringLiteral("ALUNOMALU"))),
          diaDeVencimento(r.indexOf(QStringLiteral("ALUDATVEN"))), valor(r.indexOf(QStringLiteral("HISVALOR"))),
          desconto(r.indexOf(QStringLiteral("ALUPERDES"))), familia(r.indexOf(QStringLiteral("RESNUMCOD"))),
          carne(r.indexOf(QStringLiteral("HIS_CARNE"))), codigoDoAluno(r.indexOf(QStringLiteral("ALUNUMCOD")))
    {
    }
    int rgm, nome, diaDeVencimento, valor, desconto, familia, carne, codigoDoAluno;
};

struct Familia {
    QString codigo, rgm, nome, carne, aluCodigo;
    QDate vencimento;
    QString textoVencimento;
    Dinheiro valor, percentual;
    int alunos = 0;
    QStringList filhos;  // the RGMs whose months the title bills
    QStringList nomes;   // their names, in the same order
    // The first child's title is there and bills him alone: the family's
    // while no other child of the family needs one.
    bool soDoPrimeiro = false;
};

// Writes, in the run's unit of work, the children each family title bills
// besides the one whose RGM it carries (MORVALINE_TITULO_DA_FAMILIA): the
// units that receive one of them read there that the month is billed.
bool gravaFilhosDosTitulos(const QList<TituloNovo>& titulos, const QList<QStringList>& filhos, QString* erro)
{
    QList<std::pair<qsizetype, QString>> linhas;
    for (qsizetype i = 0; i < titulos.size(); ++i)
        for (const QString& rgm : filhos.at(i))
            if (rgm != titulos.at(i).id.rgm)
                linhas.append({i, rgm});
    if (linhas.isEmpty())
        return true;
    QList<db::Lote::Entrada> entradas;
    for (const char* coluna : {"CARNUMUNI", "CARANOLET", "CARTIPPAG", "CARNUMPAR", "CARNUMMAT", "ALUNUMMAT"})
        entradas.append({QLatin1String(coluna), QStringLiteral("TYPE OF COLUMN MORVALINE_TITULO_DA_FAMILIA.") + QLatin1String(coluna)});
    db::Lote lote(entradas, QStringLiteral("UPDATE OR INSERT INTO MORVALINE_TITULO_DA_FAMILIA (CARNUMUNI, CARANOLET, CARTIPPAG, "
                                           "CARNUMPAR, CARNUMMAT, ALUNUMMAT) VALUES (:CARNUMUNI, :CARANOLET, :CARTIPPAG, "
                                           ":CARNUMPAR, :CARNUMMAT, :ALUNUMMAT) MATCHING (CARNUMUNI, CARANOLET, CARTIPPAG, "
                                           "CARNUMPAR, ALUNUMMAT)"));
    const auto valoresDa = [&](qsizetype i, QVariantList& valores) {
        const IdentidadeDoTitulo& t = titulos.at(linhas.at(i).first).id;
        valores << t.unidade << t.ano << t.tipo << t.parcela << t.rgm << linhas.at(i).second;
    };
    qsizetype recusada = -1;
    const bool gravadas = lote.executaEmBlocos(linhas.size(), valoresDa, {}, [&](qsizetype i) {
        QVariantList valores;
        valoresDa(i, valores);
        if (lote.executa(valores))
            return true;
        recusada = i;
        return false;
    });
    if (!gravadas && erro)
        *erro = QStringLiteral("Não foi possível gravar os alunos do título da família do RGM %1: %2")
                    .arg(recusada >= 0 ? titulos.at(linhas.at(recusada).first).id.rgm : QString(),
                         db::mensagemDaFalha(lote.erro()));
    return gravadas;
}

}  // namespace

QString mensagemDeConclusao(const ResultadoPorFamilia& r)
{
    return (r.titulos > 0 ? QStringLiteral("Registros gravados com sucesso.\n\nTítulos gravados: %1").arg(r.titulos)
                          : QStringLiteral("Nenhum título foi gravado."))
           + listaDeAlunosSemTitulo(QStringLiteral("TÍTULOS NÃO GERADOS:"), r.semValor)
           + listaDeAlunosSemTitulo(QStringLiteral("JÁ TÊM O TÍTULO DA FAMÍLIA:"), r.noTituloDaFamilia)
           + listaDeAlunosSemTitulo(QStringLiteral("JÁ TÊM O TÍTULO DA PARCELA, FORA DO TÍTULO DA FAMÍLIA:"), r.comTitulo)
           + listaDeAlunosSemTitulo(kCobradosEmOutraUnidade, r.cobradosEmOutraUnidade)
           + listaDeAlunosSemTitulo(kSemCobrancaNestaUnidade, r.foraDaMatricula);
}

void mostraOResultado(const ResultadoPorFamilia& r)
{
    if (!r.certo)
        ui::erro(QStringLiteral("Erro"), r.erro);
    else if (r.semAlunos)
        ui::avisa(QStringLiteral("Atenção"), mensagemSemAlunos(r.foraDaMatricula));
    // What the run stored, and each family and child it left out with why.
    else if (r.titulos == 0 || !r.semValor.isEmpty() || !r.comTitulo.isEmpty() || !r.noTituloDaFamilia.isEmpty()
             || !r.cobradosEmOutraUnidade.isEmpty()
             || !r.foraDaMatricula.isEmpty())
        ui::avisa(QStringLiteral("Atenção"), mensagemDeConclusao(r));
    else
        ui::informa(QStringLiteral("Atenção"), mensagemDeConclusao(r));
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
        db::ConsultaPreparada m(db::ibdb());
        m.prepare(QStringLiteral("UPDATE XOVDHIS SET HIS_CARNE = 'N' WHERE HISNUMUNI = ? AND HISANOLET = ? AND HISNUMMAT IN ("
                                 "SELECT CARNUMMAT FROM XOVDCAR, XOVDALU WHERE CARNUMUNI = ? AND CARTIPPAG = ? "
                                 "AND CARDATVEN BETWEEN ? AND ? AND ")
                  + QLatin1String(kCondicaoEmAberto)
                  + QStringLiteral(" AND ALUNUMUNI = CARNUMUNI AND ALUNUMMAT = CARNUMMAT)"));
        for (const QVariant& v : {QVariant(p.unidade), QVariant(p.ano), QVariant(p.unidade), QVariant(p.tipo),
                                  QVariant(p.inadimplentesDe), QVariant(p.inadimplentesAte)})
            m.addBindValue(v);
        if (!m.exec())
            return falha(QStringLiteral("Não foi possível marcar os inadimplentes: %1").arg(m.lastError().text()));
        r.marcados = m.numRowsAffected();
    }

    QString sql = QStringLiteral(
        "SELECT ALUNUMUNI, ALUNUMMAT, ALUNOMALU, ALUNUMCOD, ") + db::diaDeVencimentoDoAno() + QStringLiteral(" AS ALUDATVEN, ")
        + db::descontoDoAno() + QStringLiteral(" AS ALUPERDES, HISVALOR, HIS_CARNE, RESNUMCOD, "
        "RESDESEND, RESDESBAI, RESDESCID, RESDESUFE, RESNUMCEP, CLAVALIND, CLAMAT, CLAMATERIAL, CLAVALRES, CLAVALADI, ")
        + colunasDaMatriculaDoAno()
        + QStringLiteral(" FROM XOVDALU, XOVDHIS, XOVDRES, XOVDCLA, XOVDPAR "
                         "WHERE ALUNUMUNI = HISNUMUNI AND ALUNUMMAT = HISNUMMAT AND HISNUMSER = CLACODSER "
                         "AND CLANUMUNI = HISNUMUNI AND HISANOLET = PARDATLET AND HISNUMUNI = PARNUMUNI "
                         "AND HISANOLET = ? AND HISNUMUNI = ? AND ")
        + db::familiaDoAluno();
    QVariantList valores{p.ano, p.unidade};
    if (!p.responsavel.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND RESNUMCOD = ?");
        valores << p.responsavel.trimmed();
    }
    // Within a family the child of the highest class order comes first, and
    // the family's title carries his RGM. Children who tie on class and
    // roll-call number (twins in one class, a class without numbers) come in
    // the order of their RGMs: the program's choice, never the server's.
    sql += QStringLiteral(" ORDER BY RESNUMCOD, CLANUMSEQ DESC, HISTIPTUR, HISNUMCHA, HISNUMMAT");
    db::ConsultaPreparada q(db::ibdb());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        return falha(QStringLiteral("Erro na seleção de alunos !!!"));

    // What the families' titles need, each read once for the whole run.
    QString erroDaLeitura;
    const auto existentes = parcelasExistentes(p.unidade, p.ano, p.tipo, p.parcela, &erroDaLeitura);
    if (!existentes)
        return falha(QStringLiteral("Não foi possível consultar os títulos do ano %1: %2").arg(p.ano, erroDaLeitura));
    MesesDaMatricula meses(p.unidade, p.ano, p.tipo, false);
    if (!meses.le({p.parcela}, &erroDaLeitura))
        return falha(QStringLiteral("Não foi possível consultar os títulos do ano %1: %2").arg(p.ano, erroDaLeitura));
    // The titles of the parcel here that a family run wrote for more than
    // one child (it names the others).
    const db::Resultado deFamilias = db::executa(
        QStringLiteral("SELECT DISTINCT CARNUMMAT FROM MORVALINE_TITULO_DA_FAMILIA WHERE CARNUMUNI = ? AND CARANOLET = ? "
                       "AND CARTIPPAG = ? AND CARNUMPAR = ?"),
        {p.unidade, p.ano, p.tipo, p.parcela});
    if (!deFamilias)
        return falha(QStringLiteral("Não foi possível consultar os títulos do ano %1: %2").arg(p.ano, deFamilias.mensagem()));
    QSet<QString> titulosDeFamilias;
    for (const QSqlRecord& l : deFamilias.linhas)
        titulosDeFamilias.insert(l.value(0).toString().trimmed());
    // Each child's month: the month of his own calendar (his plan rows).
    const auto calendario = db::CalendarioDoAno::le(p.unidade, p.ano, {}, &erroDaLeitura);
    if (!calendario)
        return falha(QStringLiteral("Não foi possível ler os planos de pagamento do ano %1: %2").arg(p.ano, erroDaLeitura));
    QHash<QString, QList<LinhaDePlano>> planos;
    if (p.tipo == QLatin1String("P")) {
        const auto lidos = planosDoAno(p.unidade, p.ano, p.parcela, &erroDaLeitura);
        if (!lidos)
            return falha(QStringLiteral("Não foi possível ler os planos de pagamento do ano %1: %2").arg(p.ano, erroDaLeitura));
        planos = *lidos;
    }
    const auto eventosLidos = eventosDosAlunos(p.unidade, p.anoPrincipal, &erroDaLeitura);
    if (!eventosLidos)
        return falha(QStringLiteral("Não foi possível ler os eventos do ano %1: %2").arg(p.anoPrincipal, erroDaLeitura));
    const QString mesDosEventos = ui::doisDigitos(p.mes);

    // The families, their students added up in the order the query gives them.
    QList<Familia> familias;
    int cobrados = 0;  // the children the run bills
    const QSqlRecord colunas = db::colunasDe(q);
    const ColunasDoAluno c(colunas);
    const ColunasDaMatricula colunasDaMatricula(colunas);
    const ColunasDaClasse colunasDaClasse(colunas);
    while (q.next()) {
        // Each column read from the query by its position (found once).
        const QSqlQuery& l = q;
        const QString rgm = texto(l, c.rgm);
        const QString nome = texto(l, c.nome);
        if (progresso)
            progresso(r.alunos, nome);
        ++r.alunos;
        const auto linha = linhaDoPlano(planos.value(chaveDaParcela(rgm, p.parcela)), p.parcela);
        const LinhaDePlano* lp = linha ? &*linha : nullptr;
        const int ALUDATVEN = l.value(c.diaDeVencimento).toInt();
        const QDate vencimento =
            dataDeVencimento(p.dia, p.mes, calendario->anoDoMes(rgm, p.mes), p.tipo, ALUDATVEN, lp, true);
        const QDate mesDaParcela =
            vencimento.isValid() ? QDate(vencimento.year(), vencimento.month(), 1) : calendario->mes(rgm, p.mes);
        // A child whose enrolment here does not bill the month adds nothing
        // to his family's title.
        const MatriculaDoAno matricula = matriculaDoAno(l, colunasDaMatricula);
        if (meses.cobra(matricula, rgm, p.parcela, mesDaParcela) == CobrancaDoMes::ForaDaMatricula) {
            r.foraDaMatricula.append(foraDaMatricula(matricula, rgm, nome, p.parcela));
            continue;
        }
        if (!meses.cobra(matricula, rgm, nome, p.parcela, mesDaParcela, r.cobradosEmOutraUnidade))
            continue;
        ++cobrados;
        const Dinheiro base = ValorPorTipoPagamento(p.tipo, valoresDaClasse(l, colunasDaClasse), dinheiro(l, c.valor));
        const ValorDoTitulo v = calculaValor(p.tipo, base, dinheiro(l, c.desconto), lp);
        Dinheiro valor = v.valor;
        for (const Evento& e : eventosLidos->value(rgm))
            if (e.meses.contains(mesDosEventos))
                valor = valor + e.valor;

        const QString codigo = texto(l, c.familia);
        const bool primeiro = familias.isEmpty() || familias.last().codigo != codigo;
        // A brother or sister who holds a title of the parcel here (billed
        // "Anual" when he arrived, or by another run) is billed for it: the
        // family's title does not bill him again. The first child's title
        // is the family's (a run made again finds it there) when it falls
        // due in the month the family's would; one due in another month is
        // his own (a year of 13 parcels numbers its months one on), and the
        // family's title goes to the next child. So is one that bills him
        // alone (his "Anual" booklet, or the family's title when he was its
        // only child) once another child of the family needs a title.
        const auto existente = existentes->constFind(chaveDaParcela(rgm, p.parcela));
        const bool seu = existente != existentes->cend()
                         && (!primeiro || (existente->isValid() && vencimento.isValid()
                                           && (existente->year() != vencimento.year() || existente->month() != vencimento.month())));
        if (seu) {
            r.comTitulo.append({rgm, nome, p.parcela, {}});
            continue;
        }
        bool novaFamilia = primeiro;
        if (!primeiro && familias.last().soDoPrimeiro) {
            // His title stays his; the family starts again at this child.
            const Familia& f = familias.last();
            r.comTitulo.append({f.rgm, f.nome, p.parcela, {}});
            familias.removeLast();
            novaFamilia = true;
        }
        if (novaFamilia) {
            Familia f;
            f.codigo = codigo;
            f.rgm = rgm;
            f.nome = nome;
            f.carne = texto(l, c.carne);
            f.aluCodigo = texto(l, c.codigoDoAluno);
            f.vencimento = vencimento;  // the family's title falls due as its first student's
            f.textoVencimento = vencimento.isValid()
                                    ? ui::dataBR(vencimento)
                                    : ui::doisDigitos(p.dia) + QLatin1Char('/') + ui::doisDigitos(p.mes) + QLatin1Char('/')
                                          + QString::number(mesDaParcela.year());
            f.soDoPrimeiro = primeiro && existente != existentes->cend() && !titulosDeFamilias.contains(rgm);
            familias << f;
        }
        Familia& atual = familias.last();
        atual.filhos << rgm;
        atual.nomes << nome;
        atual.valor = atual.valor + valor;
        ++atual.alunos;
        atual.percentual = atual.percentual + v.percentual;
    }

    // The families that get a title: one that has it already or would bill
    // nothing gets none.
    QList<qsizetype> comTitulo;
    for (qsizetype i = 0; i < familias.size(); ++i) {
        const Familia& f = familias[i];
        ++r.familias;
        const bool existe = existentes->contains(chaveDaParcela(f.rgm, p.parcela));
        if (!existe && !f.vencimento.isValid())  // never a title left out in silence
            return falha(QStringLiteral("Dia de vencimento: %1 não é uma data (RGM %2).").arg(f.textoVencimento, f.rgm));
        if (existe) {
            // A run made again: each child the title bills is named.
            for (qsizetype k = 0; k < f.filhos.size(); ++k)
                r.noTituloDaFamilia.append({f.filhos.at(k), f.nomes.at(k), p.parcela, QStringLiteral("título do RGM %1").arg(f.rgm)});
            continue;
        }
        // The percentages of several children added say nothing of the sum.
        if (const auto motivo = parcelaSemValor(p.tipo, {f.valor, f.alunos == 1 ? f.percentual : Dinheiro(), {}})) {
            r.semValor.append({f.rgm, f.nome, p.parcela, *motivo});
            continue;
        }
        comTitulo << i;
    }

    // Each new title takes the next number of the year's sequence and of
    // the account, in the order of its family: the run takes them all in
    // one take of each counter, before it writes any title.
    QString erro;
    int sequencia = 0;
    if (!comTitulo.isEmpty()) {
        const auto primeira = tomaNumerosDaSequencia(p.unidade, p.ano, int(comTitulo.size()), &erro);
        if (!primeira)
            return falha(erro);
        sequencia = *primeira;
        if (!conta.reservaNossosNumeros(int(comTitulo.size()), &erro))
            return falha(erro);
    }
    const QString convenio = conta.chaveDoConvenio();
    QList<TituloNovo> novos;
    novos.reserve(comTitulo.size());
    QList<QStringList> filhosDosNovos;
    // Written only once the titles they name are committed.
    QStringList linhasDoLog;
    for (const qsizetype i : std::as_const(comTitulo)) {
        const Familia& f = familias[i];
        TituloNovo t;
        t.id = IdentidadeDoTitulo{p.unidade, p.ano, f.rgm, p.tipo, p.parcela};
        t.banco = conta.Banco;
        t.convenio = convenio;
        t.vencimento = f.vencimento;
        t.valor = f.valor;
        t.percentual = f.percentual;
        t.sequencia = sequencia++;
        const bool carne = f.carne == QLatin1String("S");
        t.remessa = carne ? QStringLiteral("S") : QStringLiteral("N");
        // A family title is the account's bank's whether its booklet goes
        // out now or not (a second copy prints its number later), so its
        // number comes from the account's agreement like the booklets'.
        boleto::Documento semCarne;
        semCarne.CalculaDacNossoNumero = true;
        boleto::Documento& d = carne ? novoDocumentoDoTitulo(conta, t.id, f.nome, f.vencimento, f.valor, p.hoje) : semCarne;
        if (!conta.numera(d, &erro))
            return falha(erro);
        t.nosso = d.NossoNumero;
        t.digito = d.DigitoNossoNumero;
        if (carne)
            ++r.documentos;
        if (log)
            linhasDoLog << (p.usuario + QStringLiteral(" Ocr:Geração de Carnês - Por Família  ") + QStringLiteral(" - Gravado - ") + p.momento
                + QStringLiteral(" ANO:") + p.ano + QStringLiteral(" RGM:") + f.rgm
                + (i == familias.size() - 1 ? QStringLiteral(" cod.Resp") + f.aluCodigo : QStringLiteral(" cod.Resp:") + f.codigo)
                + QStringLiteral(" Nosso Numero:") + t.nosso + QStringLiteral(" Parcela:") + p.parcela
                + QStringLiteral(" Tipo Pagto: ") + p.tipo + QStringLiteral(" Num. Seq.: ") + numeroDaSequencia(t.sequencia)
                + QStringLiteral(" Vencto:") + f.textoVencimento);
        novos << std::move(t);
        filhosDosNovos << f.filhos;
    }
    const auto gravaTitulos = [&](QString* erroDosTitulos) {
        return GravacaoDeTitulos().gravaTodos(novos, erroDosTitulos) && gravaFilhosDosTitulos(novos, filhosDosNovos, erroDosTitulos);
    };
    if (!gravaEConclui(trabalho, conta, p.remessa, p.arquivoDeRemessa, p.hoje, gravaTitulos, &r.remessaGravada, &erro))
        return falha(erro);
    r.titulos = int(novos.size());
    for (const QString& linha : std::as_const(linhasDoLog))
        log(linha);
    r.semAlunos = cobrados == 0 && r.cobradosEmOutraUnidade.isEmpty();
    r.certo = true;
    return r;
}

}  // namespace billing
