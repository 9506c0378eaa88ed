/*
 * Turns a selection of enrolled students into bank titles in two steps that the caller runs in
 * order. geraTitulosBoleto reads the students with their plans and existing titles, sorts every
 * parcel into a new title or one of the reasons for leaving it out, and stores at once the titles
 * that need no slip. The others come back only in memory, as documents carrying the unsaved title
 * and the chosen account. emiteDocumentos then numbers those documents and stores their titles
 * together with the optional remittance file. Each step has its own unit of work, so sequence
 * numbers committed by the first stay used even if the second is never run.
 */
#include "bank/GeracaoCobreBem.h"

#include "billing/ConfirmacaoComArquivo.h"
#include "billing/GeracaoDeCarnes.h"
#include "billing/MesesDaMatricula.h"
#include "cnab/Arquivo.h"
#include "db/ValoresDoAno.h"
#include "db/AnoLetivo.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Familias.h"
#include "db/Unidades.h"
#include "db/NossoNumero.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/boleto/ContaNoBanco.h"
#include "platform/ui/Formatos.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <tuple>

namespace bank {

using db::Dinheiro;

namespace {

// Trimmed so that a value padded with blanks still compares equal to codes such as "P" or "S"; a
// null column gives an empty string.
QString texto(const QSqlRecord& q, const char* coluna) { return q.value(QLatin1String(coluna)).toString().trimmed(); }
Dinheiro dinheiro(const QSqlRecord& q, const char* coluna) { return Dinheiro::deValor(q.value(QLatin1String(coluna))); }

// The payer of the student's titles: the father (the mother when he is
// "FALECIDO", "AUSENTE" or blank), the mother, or the third party; names cut
// to 40, the CEP to its first five characters.
void pagador(const QSqlRecord& q, boleto::Documento& d)
{
    const QString tipo = texto(q, "ALUMAERES");
    d.EnderecoSacado = texto(q, "RESDESEND");
    d.BairroSacado = texto(q, "RESDESBAI");
    d.CidadeSacado = texto(q, "RESDESCID");
    d.EstadoSacado = texto(q, "RESDESUFE");
    d.CepSacado = texto(q, "RESNUMCEP").left(5);
    if (tipo == QLatin1String("P")) {
        const QString pai = texto(q, "RESNOMPAI");
        d.NomeSacado = (pai.isEmpty() || pai == QLatin1String("FALECIDO") || pai == QLatin1String("AUSENTE")) ? texto(q, "RESNOMMAE") : pai;
    } else if (tipo == QLatin1String("M")) {
        d.NomeSacado = texto(q, "RESNOMMAE");
    } else if (tipo == QLatin1String("T")) {
        d.NomeSacado = texto(q, "RESNOMTER");
        // The name and address already taken from the RES columns are the fallback: they stay when
        // this query fails or finds no row, and are replaced together when it finds one.
        db::ConsultaPreparada t(db::ibdb());
        t.prepare(db::terceiroDaFamilia(QStringLiteral("TERNOMTER, TERDESEND, TERDESBAI, TERDESCID, TERDESUFE, TERNUMCEP")));
        t.addBindValue(texto(q, "ALUNUMCOD"));
        t.addBindValue(texto(q, "ALUNUMUNI"));
        if (t.exec() && t.next()) {
            d.NomeSacado = t.value(0).toString().trimmed();
            d.EnderecoSacado = t.value(1).toString().trimmed();
            d.BairroSacado = t.value(2).toString().trimmed();
            d.CidadeSacado = t.value(3).toString().trimmed();
            d.EstadoSacado = t.value(4).toString().trimmed();
            d.CepSacado = t.value(5).toString().trimmed().left(5);
        }
    }
    // Cut last, so the limit holds whichever branch supplied the name.
    d.NomeSacado = d.NomeSacado.left(40);
}

QString comBr(const QStringList& linhas) { return linhas.join(QStringLiteral("<br>")); }

}  // namespace

// Works in three passes: it reads everything the run needs, reserves one block of sequence
// numbers, then walks each student's parcels. A parcel that is left out goes to the list in the
// result that gives its reason, and does not stop the run. A failed read or write ends the run
// with erro filled and certo still false.
ResultadoCobreBem geraTitulosBoleto(const PedidoCobreBem& p, const std::function<void(int, const QString&)>& progresso)
{
    using namespace billing;
    ResultadoCobreBem r;
    // The two placeholders at the end take ano and unidade in that order.
    // acrescentaSelecaoDeAlunos then extends the text and the value list together, so a condition
    // added here needs its value at the matching position.
    QString sql = QStringLiteral(
        "SELECT ALUNUMUNI, ALUNUMMAT, ALUNOMALU, ALUNUMCOD, ") + db::diaDeVencimentoDoAno() + QStringLiteral(" AS ALUDATVEN, ")
        + db::descontoDoAno() + QStringLiteral(" AS ALUPERDES, ALUQTPAR, ALUMAERES, HISVALOR, HIS_ARQ_REM, "
        "RESNOMPAI, RESNOMMAE, RESNOMTER, RESDESEND, RESDESBAI, RESDESCID, RESDESUFE, RESNUMCEP, "
        "CLAVALIND, CLAMAT, CLAMATERIAL, CLAVALRES, CLAVALADI, ")
        + colunasDaMatriculaDoAno()
        + QStringLiteral(" FROM XOVDALU, XOVDHIS, XOVDRES, XOVDCLA, XOVDPAR "
        "WHERE ALUQTPAR > 0 AND ALUNUMUNI = HISNUMUNI AND ALUNUMMAT = HISNUMMAT AND ")
        + db::familiaDoAluno() + QStringLiteral(" AND HISNUMSER = CLACODSER AND CLANUMUNI = HISNUMUNI AND HISANOLET = PARDATLET AND HISNUMUNI = PARNUMUNI "
        "AND HISANOLET = ? AND HISNUMUNI = ?");
    QVariantList valores{p.ano, p.unidade};
    acrescentaSelecaoDeAlunos(sql, valores, {p.serie, p.turma, p.tipoDeMatricula, p.rgm, p.soInadimplentes, p.hoje});

    // Opened before the first read, so the reads, the numbers taken and the titles written belong
    // to one unit. If it does not start, the empty result leads to the same error as a failed
    // selection.
    db::UnidadeDeTrabalho trabalho;
    const db::Resultado alunos = trabalho.iniciada() ? db::executa(sql, valores) : db::Resultado();
    if (!alunos) {
        r.erro = QStringLiteral("Erro na seleção de alunos !!!");
        return r;
    }
    // What the titles need, read once for the run: the titles already there,
    // the plans, and the year's sequence numbers, one for every parcel of
    // the run whether its title is written or not.
    const bool mensalidade = p.tipo == QLatin1String("P");
    // Left empty in a whole-year run, where no single parcel can narrow the reads below.
    const QString parcelaDoMes = p.anual ? QString() : p.parcela;
    QString erroDaLeitura;
    auto existentes = parcelasExistentes(p.unidade, p.ano, p.tipo, parcelaDoMes, &erroDaLeitura);
    if (!existentes) {
        r.erro = QStringLiteral("Não foi possível consultar os títulos do ano %1: %2").arg(p.ano, erroDaLeitura);
        return r;
    }
    MesesDaMatricula meses(p.unidade, p.ano, p.tipo);
    if (!meses.le(parcelaDoMes.isEmpty() ? QStringList() : QStringList{parcelaDoMes}, &erroDaLeitura)) {
        r.erro = QStringLiteral("Não foi possível consultar os títulos do ano %1: %2").arg(p.ano, erroDaLeitura);
        return r;
    }
    QHash<QString, QList<LinhaDePlano>> planos;
    if (mensalidade) {
        const auto lidos = planosDoAno(p.unidade, p.ano, parcelaDoMes, &erroDaLeitura);
        if (!lidos) {
            r.erro = QStringLiteral("Não foi possível ler os planos de pagamento do ano %1: %2").arg(p.ano, erroDaLeitura);
            return r;
        }
        planos = *lidos;
    }
    // Each child's months: those of his own calendar (his plan rows).
    const auto calendario = db::CalendarioDoAno::le(p.unidade, p.ano, {}, &erroDaLeitura);
    if (!calendario) {
        r.erro = QStringLiteral("Não foi possível ler os planos de pagamento do ano %1: %2").arg(p.ano, erroDaLeitura);
        return r;
    }
    // Used both for the count of numbers to reserve and for the bounds of the loop below, which
    // must agree. For example, students with 12, 10 and 12 parcels reserve 34 numbers; if the
    // first is 101, they use 101 to 112, 113 to 122 and 123 to 134. A run for one month counts 1
    // for each student.
    const auto parcelasDoAluno = [&](const QSqlRecord& q) { return p.anual ? qMax(1, q.value(QStringLiteral("ALUQTPAR")).toInt()) : 1; };
    int parcelasDaRun = 0;
    for (const QSqlRecord& q : alunos.linhas)
        parcelasDaRun += parcelasDoAluno(q);
    int proximaSequencia = 0;
    // With no students there is nothing to reserve; the run goes on to the check for an empty
    // selection near the end.
    if (parcelasDaRun > 0) {
        const auto primeira = tomaNumerosDaSequencia(p.unidade, p.ano, parcelasDaRun, &r.erro);
        if (!primeira)
            return r;
        proximaSequencia = *primeira;
    }
    QList<TituloNovo> novos;
    const QStringList demonstrativo = p.demonstrativo.split(QLatin1Char('\n'));
    for (const QSqlRecord& q : alunos.linhas) {
        const QString aluRgm = texto(q, "ALUNUMMAT");
        if (progresso)
            progresso(r.alunos, texto(q, "ALUNOMALU"));
        ++r.alunos;
        const Dinheiro base = ValorPorTipoPagamento(p.tipo, valoresDaClasse(q), p.valorTotal ? dinheiro(q, "HISVALOR") : Dinheiro());
        const int ALUDATVEN = q.value(QStringLiteral("ALUDATVEN")).toInt();
        const int ALUQTPAR = qMax(1, q.value(QStringLiteral("ALUQTPAR")).toInt());
        const MatriculaDoAno matricula = matriculaDoAno(q);
        // A whole-year run goes through parcels 1 to ALUQTPAR. A single-month run goes through
        // once: with mes 3 both bounds are 3, and the parcel code comes from the request, not from
        // k.
        const int primeiro = p.anual ? 1 : p.mes;
        const int ultimo = primeiro + parcelasDoAluno(q) - 1;
        // Whether his enrolment here bills any of the run's months.
        bool fora = false, cobra = false;
        for (int k = primeiro; k <= ultimo; ++k) {
            // Taken before any of the continues below, so a parcel left out leaves a gap and the
            // numbers of the following parcels do not depend on it.
            const int sequencia = proximaSequencia++;
            const QString parcela = p.anual ? ui::doisDigitos(k) : p.parcela;
            int mes = k, ano = calendario->anoDoMes(aluRgm, k);
            // In a whole-year run k is a parcel number, not a month, so the values set from the
            // calendar are replaced by the month and year worked out for that parcel.
            if (p.anual)
                std::tie(mes, ano) = mesEAnoDaParcela(k, ALUQTPAR, p.anoPrincipal.toInt());
            // The same key looks up the plan rows and the existing titles, and later records the
            // new one.
            const QString chave = chaveDaParcela(aluRgm, parcela);
            const auto linha = mensalidade ? linhaDoPlano(planos.value(chave), parcela) : std::nullopt;
            // Points into the optional above, so it is valid only within this pass of the loop;
            // null means that no plan row applies.
            const LinhaDePlano* lp = linha ? &*linha : nullptr;
            // A monthly fee falls due on the student's own day; without one it gets no title.
            QDate vencimento = dataDeVencimento(p.dia, mes, ano, p.tipo, ALUDATVEN, lp, true);
            // A valid PLANDATVEN in the plan row makes up for the missing day. Otherwise the date
            // is made invalid on purpose: the billed month is then worked out without it, and the
            // parcel ends up in semTitulo.
            if (mensalidade && ALUDATVEN <= 0 && !(lp && lp->PLANDATVEN.isValid()))
                vencimento = QDate();
            const ValorDoTitulo v = calculaValor(p.tipo, base, dinheiro(q, "ALUPERDES"), lp);
            Dinheiro valor = v.valor;
            QString instrucoes = p.instrucoes;
            if (p.valorTotal) {
                // The title carries the amount before the discount, and the discount moves into
                // the instructions, which replace those of the request. With a valor of 450 and a
                // desconto of 50, the title is for 500.
                valor = v.valor + v.desconto;
                instrucoes = instrucoesDoValorTotal(valor, v.desconto).join(QLatin1Char('\n'));
            }
            const IdentidadeDoTitulo id{p.unidade, p.ano, aluRgm, p.tipo, parcela};
            // Tested before the enrolment, so a parcel that already has its title sets neither
            // fora nor cobra. A student whose parcels are all here already is therefore not
            // reported as outside his enrolment.
            if (existentes->contains(chave)) {
                r.comTitulo.append({aluRgm, texto(q, "ALUNOMALU"), parcela, {}});
                continue;
            }
            // The month of the school year the parcel bills: the month it
            // falls due in, else that month of his calendar (a whole-year
            // run dates it from the main window's year).
            const auto [mesLetivo, anoLetivo] =
                p.anual ? mesEAnoDaParcela(k, ALUQTPAR, p.ano.toInt()) : std::pair<int, int>{mes, ano};
            const QDate mesQueCobra =
                vencimento.isValid() ? QDate(vencimento.year(), vencimento.month(), 1) : QDate(anoLetivo, mesLetivo, 1);
            // This overload only classifies the month. The one called further down also receives
            // the list of parcels billed in another unit.
            if (meses.cobra(matricula, aluRgm, parcela, mesQueCobra) == CobrancaDoMes::ForaDaMatricula) {
                fora = true;
                continue;
            }
            // Set before the remaining checks: a month that falls within the enrolment counts even
            // if the parcel is then left out because of another unit, a missing value or a missing
            // due day.
            cobra = true;
            if (!meses.cobra(matricula, aluRgm, texto(q, "ALUNOMALU"), parcela, mesQueCobra,
                             r.cobradosEmOutraUnidade))
                continue;
            // Comes before the due date check, so a parcel lacking both a value and a date is
            // listed in semValor only.
            if (const auto motivo = parcelaSemValor(p.tipo, v)) {
                r.semValor.append({aluRgm, texto(q, "ALUNOMALU"), parcela, *motivo});
                continue;
            }
            if (!vencimento.isValid()) {
                const QString nome = aluRgm + QStringLiteral(" - ") + texto(q, "ALUNOMALU");
                // One entry per student, even when several of his months lack a date.
                if (!r.semTitulo.contains(nome))
                    r.semTitulo << nome;
                continue;
            }
            TituloNovo t;
            t.id = id;
            t.banco = p.banco;
            t.vencimento = vencimento;
            t.valor = valor;
            t.percentual = v.percentual;
            t.percentualNulo = true;
            t.sequencia = sequencia;
            t.nosso = QString();
            t.remessa = p.remessa ? QStringLiteral("S") : QStringLiteral("N");
            // Recorded at once, so a second row with the same RGM and parcel in this run goes to
            // comTitulo instead of producing a second title.
            existentes->insert(chave, vencimento);
            ++r.titulos;
            // A title with a slip is written with its nosso número, by the
            // step that gives it; one without is complete as it stands.
            if (texto(q, "HIS_ARQ_REM") != QLatin1String("S")) {
                // Any mark other than "S", an empty one included, sends the title to the write at
                // the end of this function.
                novos << t;
                continue;
            }
            DocumentoVirtual dv;
            // Taken from the list size before the append, so the keys run 0, 2, 4 and start again
            // at 0 in each run.
            dv.ChaveBoleto = int(r.documentos.size()) * 2;
            dv.titulo = id;
            dv.novo = t;
            dv.chaveConta = p.chaveConta;
            boleto::Documento& d = dv.documento;
            pagador(q, d);
            d.NumeroDocumento = QString::number(dv.ChaveBoleto);
            d.DataDocumento = p.hoje;
            d.DataVencimento = vencimento;
            // Only the slip's amount is rounded here; the title above took the value as
            // calculated.
            d.ValorDocumento = valor.arredondaParaCentavos();
            d.CalculaDacNossoNumero = true;
            d.Demonstrativo = comBr(demonstrativo);
            d.InstrucoesCaixa = comBr(instrucoes.split(QLatin1Char('\n')));
            r.documentos << dv;
        }
        // Reported only when at least one month fell outside the enrolment and none fell within
        // it, so each student is added at most once. The semAlunos comparison below relies on
        // that.
        if (fora && !cobra)
            r.foraDaMatricula.append(
                foraDaMatricula(matricula, aluRgm, texto(q, "ALUNOMALU"), p.anual ? QStringLiteral("todas") : p.parcela));
    }
    // On failure the documents are dropped too, so the caller has nothing from a failed run to
    // pass to emiteDocumentos.
    if (!GravacaoDeTitulos().gravaTodos(novos, &r.erro)) {
        r.documentos.clear();
        r.titulos = 0;
        return r;
    }
    r.gravados = int(novos.size());
    // This alone is not a failure: a run whose students are all outside their enrolment still
    // commits and returns certo true, with no titles.
    r.semAlunos = r.alunos > 0 && r.foraDaMatricula.size() == r.alunos;
    if (r.alunos == 0) {
        r.erro = QStringLiteral("Erro na seleção de alunos !!!");
        return r;
    }
    // The sequence numbers taken stay taken, for the titles still to be
    // written too.
    if (!trabalho.commit()) {
        r.erro = QStringLiteral("Os títulos não foram gravados: %1").arg(trabalho.erro());
        r.documentos.clear();
        r.titulos = 0;
        r.gravados = 0;
        return r;
    }
    // Reached only after the commit, so certo true means that the titles counted in gravados are
    // stored.
    r.certo = true;
    return r;
}

// Works on its own copy of the account and hands results back only after confirmation, so the
// caller's documents and saida stay unchanged on every failure. The erro pointer is written
// without a null test and must be given; saida may be null, and an empty arquivo means slips
// without a remittance file.
bool emiteDocumentos(int chaveConta, QList<DocumentoVirtual>& documentos, const QString& arquivo, const QDate& hoje,
                     boleto::TContaCorrente* saida, QString* erro)
{
    const auto lida = boleto::leContaDeBoletos(chaveConta);
    if (!lida) {
        *erro = QStringLiteral("Selecione a conta corrente.");
        return false;
    }
    boleto::TContaCorrente conta = *lida;
    // A bank without slips, or without a remittance when one is asked, is
    // refused before any number is taken.
    if (!conta.bancoComBoleto()) {
        *erro = QStringLiteral("O banco %1 da conta selecionada não tem boleto neste sistema.").arg(conta.Banco);
        return false;
    }
    if (!arquivo.isEmpty() && !conta.bancoComRemessa()) {
        *erro = QStringLiteral("O banco %1 da conta selecionada não tem arquivo de remessa neste sistema.").arg(conta.Banco);
        return false;
    }
    // The titles were made for the account chosen at "Gerar", under its
    // bank: their slips and file are that account's, or nothing is stored.
    for (const DocumentoVirtual& dv : documentos) {
        // The bank is compared as well as the key, because the titles already carry the bank given
        // at generation, which may differ from the one the account has now.
        if (dv.chaveConta != chaveConta || dv.novo.banco.trimmed() != conta.Banco.trimmed()) {
            *erro = QStringLiteral("Os títulos foram gerados para a conta %1 (banco %2); a conta %3 (banco %4) não pode "
                                   "numerá-los. Nada foi gravado.")
                        .arg(dv.chaveConta)
                        .arg(dv.novo.banco.trimmed())
                        .arg(chaveConta)
                        .arg(conta.Banco.trimmed());
            return false;
        }
    }
    // Appended in list order: the loops below match each numbered document to its title by index
    // alone.
    for (const DocumentoVirtual& dv : documentos)
        conta.Documentos().append(dv.documento);
    db::UnidadeDeTrabalho trabalho;
    if (!trabalho.iniciada()) {
        *erro = trabalho.erro();
        return false;
    }
    if (!conta.numeraTodos(erro))
        return false;
    // Each title is written with the number its slip carries, in the same
    // unit of work as the file: titles and numbers are kept together or not
    // at all. A title another workstation wrote meanwhile refuses the run.
    QList<billing::TituloNovo> titulos;
    for (int i = 0; i < documentos.size(); ++i) {
        const boleto::Documento& d = conta.Documentos()[i];
        // A copy of the title prepared earlier, completed with what only the numbering can supply;
        // the caller's own entry keeps its blank number.
        billing::TituloNovo t = documentos[i].novo;
        t.nosso = d.NossoNumero;
        t.digito = d.DigitoNossoNumero.left(1);
        t.convenio = conta.chaveDoConvenio();
        titulos << t;
    }
    // The extra sentence is appended, so the reason given by gravaTodos stays first in the
    // message.
    if (!billing::GravacaoDeTitulos().gravaTodos(titulos, erro)) {
        *erro += QStringLiteral("\nNenhum título foi gravado e o arquivo de remessa não foi gravado.");
        return false;
    }
    cnab::ArquivoCnab remessa;
    // The remittance is built before the unit is confirmed, so a failure here returns while
    // nothing has been committed.
    if (!arquivo.isEmpty() && !conta.gravaRemessa(remessa, arquivo, hoje, erro))
        return false;
    QString erroDaConfirmacao;
    // Confirms the unit and the file in one call; a null file confirms the unit alone. Only
    // Desfeita gets the text saying that nothing was stored, while the other two failures pass on
    // the message of the call as it is.
    switch (billing::confirmaComArquivo(trabalho, arquivo.isEmpty() ? nullptr : &remessa, arquivo, &erroDaConfirmacao)) {
    case billing::Confirmacao::Confirmada:
        break;
    case billing::Confirmacao::ArquivoSemNome:
    case billing::Confirmacao::Incerta:
        *erro = erroDaConfirmacao;
        return false;
    case billing::Confirmacao::Desfeita:
        *erro = QStringLiteral("Os títulos e seus nossos números não foram gravados: %1\nO arquivo de remessa não foi gravado.")
                    .arg(erroDaConfirmacao);
        return false;
    }
    for (int i = 0; i < documentos.size(); ++i)
        documentos[i].documento = conta.Documentos()[i];
    if (saida)
        *saida = conta;
    return true;
}

}  // namespace bank
