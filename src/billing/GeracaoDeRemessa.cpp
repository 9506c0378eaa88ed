/*
 * Generates the titles of the selected students for one parcel, or a range of parcels, and
 * optionally writes them to a bank remittance file. executa drives the run: prepara reads the
 * trailer row and the students, the file path is checked, and then a unit of work covers the
 * account, the file's header, the titles with their details, the trailer and the confirmation.
 * Inside it Execucao::gera walks student by student and parcel by parcel, and grava stores each
 * title and its detail line together. Refused or skipped titles go to lists in the shared
 * ResultadoDaGeracao and the run continues, while a failure returns false with erro and undoes the
 * run. The closing messages are shown after the unit of work has ended.
 */
#include "billing/GeracaoDeRemessa.h"

#include "billing/ConfirmacaoComArquivo.h"
#include "billing/MesesDaMatricula.h"
#include "billing/RegrasDoTitulo.h"
#include "billing/TAlunoFina.h"
#include "billing/TCarne.h"
#include "billing/TRemessa.h"
#include "db/ValoresDoAno.h"
#include "db/AnoLetivo.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Familias.h"
#include "db/NossoNumero.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Formatos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <memory>

namespace billing {

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kErro = QStringLiteral("Erro");

// A plain message box, as the run's preparation steps show after their own.
void caixaSimples(const QString& texto) { ui::mensagens().mostra(QString(), texto, ui::Icone::Nenhum, ui::Botoes::Ok); }

// Only tipoEscola 10 with tipo P runs from parcela to parcelaFinal; with other requests
// parcelaFinal is ignored and the run has a single parcel.
bool faixaDeParcelas(const PedidoDeGeracao& p) { return p.tipoEscola == 10 && p.tipo == QLatin1String("P"); }

}  // namespace

// Reads the students as plain value lists beside one record holding the column names, so that
// callers find each column's position once instead of once a row. ok and erro may be null. On a
// database failure the result is empty with ok false; an empty result with ok true means the
// selection found no one.
AlunosDaGeracao AbreHisAluResCla(const PedidoDeGeracao& p, bool* ok, QString* erro)
{
    // The tables are inner joined, so an enrolment whose grade has no XOVDCLA row does not come
    // back. The discount and the due day come from expressions of db, aliased to ALUPERDES and
    // ALUDATVEN, the names by which readers look them up. Only enrolments with HIS_ARQ_REM equal
    // to S are taken.
    QString sql = QStringLiteral(
        "SELECT HISNUMUNI,HISNUMMAT,HISNUMSER,HISTIPTUR,histipmat,"
        "HISNUMCHA,HISTIPPER,HISVALOR,ALUNOMALU,ALUTIPMAT,") + db::descontoDoAno() + QStringLiteral(" AS ALUPERDES,"
        "ALUMAERES,") + db::diaDeVencimentoDoAno() + QStringLiteral(" AS ALUDATVEN,RESNOMPAI,RESNOMMAE,RESNOMTER,RESDESEND,"
        "RESCOMPLE,RESDESBAI,RESDESCID,RESDESUFE,RESNUMCEP,"
        "RESCPFPAI,RESCPFMAE,RESCPF,CLADESSER,"
        "CLACODIND,CLAVALIND,CLADESESER,CLAVALRES,CLAVALMAT,clamat, ")
        + colunasDaMatriculaDoAno()
        + QStringLiteral(" FROM XOVDHIS,XOVDALU,XOVDRES,XOVDCLA WHERE "
        "HISNUMUNI = ? AND HISNUMUNI = ALUNUMUNI AND "
        "HISNUMUNI = CLANUMUNI AND "
        "HISANOLET = ? AND "
        "HIS_ARQ_REM = ? AND "
        "HISNUMMAT = ALUNUMMAT AND "
        "HISNUMSER = CLACODSER AND ") + db::familiaDoAluno();
    // The class filters only together with a grade: with serie empty and turma "B" the class is
    // ignored and students of every grade and class are selected. The RGM filters on its own.
    const bool serie = !p.serie.trimmed().isEmpty();
    const bool turma = serie && !p.turma.trimmed().isEmpty();
    const bool rgm = !p.rgm.trimmed().isEmpty();
    if (serie)
        sql += QStringLiteral(" AND HISNUMSER = ?");
    if (turma)
        sql += QStringLiteral(" AND HISTIPTUR = ?");
    if (rgm)
        sql += QStringLiteral(" AND HISNUMMAT = ?");
    sql += QStringLiteral(" ORDER BY HISTIPTUR,HISNUMCHA");
    // The values are bound by position, so they follow the order of the question marks: unit,
    // year, S, then grade, class and RGM under the same conditions that added their filters. A
    // filter added above needs its value at the same place here.
    QVariantList valores{p.unidade, p.ano, QStringLiteral("S")};
    if (serie)
        valores.append(p.serie.trimmed());
    if (turma)
        valores.append(p.turma.trimmed());
    if (rgm)
        valores.append(p.rgm.trimmed());
    const db::Resultado r = db::executa(sql, valores);
    AlunosDaGeracao alunos;
    if (ok)
        *ok = r.ok;
    if (!r.ok) {
        if (erro)
            *erro = r.mensagem();
        return alunos;
    }
    // The column names come from the first row. With no rows colunas stays empty, n is 0 and the
    // loop below does nothing.
    if (!r.linhas.isEmpty())
        alunos.colunas = r.linhas.first();
    const int n = alunos.colunas.count();
    for (const QSqlRecord& registro : r.linhas) {
        QVariantList linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i)
            linha.append(registro.value(i));
        alunos.linhas.append(std::move(linha));
    }
    return alunos;
}

GeracaoDeRemessa::GeracaoDeRemessa(PedidoDeGeracao pedido) : pedido_(std::move(pedido)) {}

// On false the user has already been told why, so executa just returns. On true there is a trailer
// row and at least one student. It runs before the unit of work begins, so its message boxes do
// not hold a transaction open.
bool GeracaoDeRemessa::prepara(AlunosDaGeracao& alunos, std::optional<TraillerDeRemessa>& trailler)
{
    // A database failure is one message with its cause; a missing row gets
    // its message and the step's plain box.
    bool ok = false;
    QString erro;
    trailler = leTraillerDeRemessa(pedido_.header.CODEMP, &ok, &erro);
    if (!ok) {
        ui::erro(kErro, QStringLiteral("Erro ao abrir TRAILLER.\n") + erro);
        return false;
    }
    if (!trailler) {
        ui::erro(kErro, QStringLiteral("Nenhum TRAILLER encontrado."));
        caixaSimples(QStringLiteral("trailler"));
        return false;
    }
    // The parameters are only counted here: the run needs a row for the unit and year to exist,
    // and none of its values is read in this step.
    const db::Resultado par = db::executa(QStringLiteral("SELECT COUNT(*) FROM XOVDPAR WHERE PARNUMUNI = ? AND PARDATLET = ?"),
                                          {pedido_.unidade, pedido_.ano});
    if (!par.ok) {
        ui::erro(kErro, QStringLiteral("Erro ao abrir PARÂMETROS.\n") + par.mensagem());
        return false;
    }
    if (par.valor().toInt() == 0) {
        ui::erro(kErro, QStringLiteral("Nenhum parâmetro encontrado."));
        caixaSimples(QStringLiteral("par"));
        return false;
    }
    alunos = AbreHisAluResCla(pedido_, &ok, &erro);
    if (!ok) {
        ui::erro(kErro, QStringLiteral("Erro ao abrir ALUNOS.\n") + erro);
        return false;
    }
    if (alunos.linhas.isEmpty()) {
        ui::avisa(kAtencao, QStringLiteral("Nenhum aluno encontrado."));
        caixaSimples(QStringLiteral("AbreHisAluResCla"));
        return false;
    }
    return true;
}

namespace {

// One run's work inside its unit of work; false with erro on a failure
// that undoes the run.
class Execucao {
public:
    // The request, the result and the progress function are kept by reference and must outlive
    // this object. remessa is null in a run without a file, and grava then writes titles only.
    Execucao(const PedidoDeGeracao& p, ResultadoDaGeracao& r, TRemessa* remessa,
             const std::function<void(int, int, const QString&)>& progresso)
        : p_(p), r_(r), remessa_(remessa), progresso_(progresso)
    {
    }

    bool gera(const AlunosDaGeracao& alunos, const ContaDeRemessa& conta, QString& erro);

private:
    bool leExistentes(const QStringList& parcelas, QString& erro);
    bool grava(const TAlunoFina& aluno, TCarne& carne, QString& erro);
    QDate vencimento(const QString& rgm, int diaProprio, int mes) const;

    const PedidoDeGeracao& p_;
    ResultadoDaGeracao& r_;
    TRemessa* remessa_;
    const std::function<void(int, int, const QString&)>& progresso_;
    // Filled by leExistentes before the first student. Titles written during the run are not added
    // to it.
    QHash<QString, QSet<QString>> existentes_;  // parcel -> RGMs
    // This initialiser and the next read p_, and members are initialised in the order they are
    // declared, so p_ has to stay declared above them.
    MesesDaMatricula meses_{p_.unidade, p_.ano, p_.tipo};
    // gera replaces this with the calendar read from the database before the first due date is
    // computed.
    db::CalendarioDoAno calendario_{p_.ano};  // each child's month of the year
    db::ConsultaPreparada insercao_{db::ibdb()};
    db::ConferenciaDoNossoNumero conferencia_;
};

// A diaProprio of 0 or less means the student has no day of his own, and the day of the request is
// used: with diaProprio 0 and dia 10 the title falls due on the 10th. The year is looked up by RGM
// because the same month may belong to different years in different calendars.
QDate Execucao::vencimento(const QString& rgm, int diaProprio, int mes) const
{
    // A student's own day walks down to the month's last day like the
    // chosen one, in the month of his own calendar.
    return vencimentoNoMes(diaProprio > 0 ? diaProprio : p_.dia, mes, calendario_.anoDoMes(rgm, mes));
}

// Runs one prepared query per parcel and collects the RGMs that already hold a title of this unit,
// year and type. gera can then test each student in memory instead of querying once a title.
bool Execucao::leExistentes(const QStringList& parcelas, QString& erro)
{
    db::ConsultaPreparada q(db::ibdb());
    q.setForwardOnly(true);
    // The unit's own titles; a title of his RGM in another unit is named
    // apart (MesesDaMatricula).
    q.prepare(QStringLiteral("SELECT CARNUMMAT FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMPAR = ? "
                             "AND CARTIPPAG = ?"));
    for (const QString& parcela : parcelas) {
        // The order of this list is the order of the question marks in the query: unit, year,
        // parcel, type.
        for (const QString& v : {p_.unidade, p_.ano, parcela, p_.tipo})
            q.addBindValue(v);
        if (!q.exec()) {
            erro = QStringLiteral("Erro ao ler os títulos já gerados: ") + q.lastError().text();
            return false;
        }
        QSet<QString>& rgms = existentes_[parcela];
        while (q.next())
            rgms.insert(q.value(0).toString());
    }
    return true;
}

// Returns true for a refused title too: it is recorded in recusados with its reason, nothing is
// inserted and the run goes on. False means a failure that undoes the whole run, with erro set. It
// judges the value and the number as CalculaCarne left them, so that call must come first.
bool Execucao::grava(const TAlunoFina& aluno, TCarne& carne, QString& erro)
{
    // The lack of a value is tested first and its reason wins; motivoDeRecusa is asked only when
    // the parcel does bill something.
    const auto semValor = parcelaSemValor(carne.CARTIPPAG, {carne.CARVALCAR, carne.CARPERDES, {}});
    const QString motivo = semValor ? *semValor : carne.motivoDeRecusa();
    if (!motivo.isEmpty()) {
        r_.recusados.append({aluno.HISNUMMAT, aluno.ALUNOMALU, carne.CARNUMPAR, motivo});
        return true;
    }
    // A number formed from the title (RGM, parcel and year) is the bank's
    // once, open or settled: two RGMs the layout cuts to the same digits, or
    // a settled title of the number, refuse the run naming the title.
    const QString titulo = QStringLiteral("RGM %1, parcela %2").arg(aluno.HISNUMMAT, carne.CARNUMPAR);
    const QString oQueFazer =
        QStringLiteral("O número é formado do RGM, da parcela e do ano, e o banco não distinguiria os dois títulos.");
    // A title with a blank number skips this check, as there is nothing to compare.
    if (!carne.CARNOSSO.trimmed().isEmpty()) {
        const QString ocupado = conferencia_.deOutroTitulo(
            carne.CARNUMBAN, carne.CARNOSSO, {carne.CARNUMUNI, carne.CARANOLET, carne.CARNUMMAT, carne.CARTIPPAG, carne.CARNUMPAR},
            titulo, oQueFazer);
        if (!ocupado.isEmpty()) {
            erro = ocupado;
            return false;
        }
    }
    QString erroDoBanco;
    // The insert can still be refused for a repeated number. That case is recognised from the
    // database's error text and gets the same explanation as the check above; other failures name
    // the RGM and the parcel.
    if (!carne.GravaCarne(insercao_, &erroDoBanco)) {
        erro = db::nossoNumeroRepetido(erroDoBanco)
                   ? db::mensagemDeNossoNumeroRepetido(carne.CARNUMBAN, carne.CARNOSSO, titulo, oQueFazer)
                   : erroAoGravarTitulo(aluno.HISNUMMAT, carne.CARNUMPAR, erroDoBanco);
        return false;
    }
    ++r_.titulos;
    // The detail follows a successful insert, so the file does not carry a title the database
    // refused. When the detail fails, the title is already inserted and counted, and the rollback
    // in executa takes it back.
    if (remessa_ && !remessa_->GravaDetalhe(aluno, carne)) {
        erro = remessa_->erro();
        return false;
    }
    return true;
}

// Does the reads that serve the whole run first, then creates the titles of each student. The
// caller must have begun the unit of work, and must have written the header when there is a file,
// since details are written from here on.
bool Execucao::gera(const AlunosDaGeracao& alunos, const ContaDeRemessa& conta, QString& erro)
{
    // The requested parcel is always first and the range adds those after it: parcela "10" and
    // parcelaFinal "12" give 10, 11 and 12. A parcelaFinal that is blank or not above parcela adds
    // none, which leaves a single parcel.
    QStringList parcelas{p_.parcela};
    if (faixaDeParcelas(p_))
        for (int k = p_.parcela.toInt() + 1; k <= p_.parcelaFinal.toInt(); ++k)
            parcelas.append(ui::doisDigitos(k));
    if (!leExistentes(parcelas, erro))
        return false;
    if (!meses_.le(parcelas, &erro)) {
        erro = QStringLiteral("Erro ao ler os títulos já gerados: ") + erro;
        return false;
    }
    bool ok = false;
    const QHash<QString, LinhaDePlano> planos = lePlanosDaParcela(p_.unidade, p_.ano, p_.parcela, &ok);
    if (!ok) {
        erro = QStringLiteral("Erro ao ler os planos dos alunos.");
        return false;
    }
    auto calendario = db::CalendarioDoAno::le(p_.unidade, p_.ano);
    if (!calendario) {
        erro = QStringLiteral("Erro ao ler os planos dos alunos.");
        return false;
    }
    calendario_ = std::move(*calendario);
    TCarne::preparaInsercao(insercao_);

    // tipoEscola 9 takes 3 whatever the bank. tipoEscola 10 depends on the account's bank: 341
    // gives 4, 237 gives 3 and others give 1. The remaining values of tipoEscola keep 1.
    int tipoDigito = 1;
    if (p_.tipoEscola == 9)
        tipoDigito = 3;
    else if (p_.tipoEscola == 10)
        tipoDigito = conta.CTC_BANCO == QLatin1String("341") ? 4 : conta.CTC_BANCO == QLatin1String("237") ? 3 : 1;

    const TAlunoFina::Colunas colunas(alunos.colunas);
    // QSqlRecord::indexOf ignores case, so the lower-case histipmat of the query is found. A
    // missing column gives -1, and value(-1) on a row then gives a null QVariant rather than an
    // error. TIPODAMATRICULA, HISDATMAT and HISTRAN are not spelled out in the query, so they
    // depend on colunasDaMatriculaDoAno.
    const int tipoDeMatricula = alunos.colunas.indexOf(QStringLiteral("HISTIPMAT"));
    const int diaDeVencimento = alunos.colunas.indexOf(QStringLiteral("ALUDATVEN"));
    const int tipoDoAno = alunos.colunas.indexOf(QStringLiteral("TIPODAMATRICULA"));
    const int dataDaMatricula = alunos.colunas.indexOf(QStringLiteral("HISDATMAT"));
    const int dataDaTransferencia = alunos.colunas.indexOf(QStringLiteral("HISTRAN"));
    const int total = int(alunos.linhas.size());
    int feitos = 0;
    for (const QVariantList& linha : alunos.linhas) {
        // Left out before being counted, so feitos may end below total: of 30 rows with 2 left out
        // here, the last progress call says 28 of 30.
        if (ficaForaDaRemessa(linha.value(tipoDeMatricula).toString()))
            continue;
        const MatriculaDoAno matricula{linha.value(tipoDoAno).toString().trimmed(), linha.value(dataDaMatricula).toDate(),
                                       linha.value(dataDaTransferencia).toDate()};
        ++feitos;
        TAlunoFina aluno;
        if (!aluno.CarregaAluno(linha, colunas, &erro))
            return false;
        if (progresso_)
            progresso_(feitos, total,
                       aluno.HISNUMMAT + QStringLiteral(" - ") + aluno.ALUNOMALU + QStringLiteral(" - ") + aluno.HISNUMSER
                           + QStringLiteral(" - ") + aluno.HISTIPTUR);
        // A title of the first parcel leaves the student out of the whole range: in a run from 10
        // to 12, whoever already holds 10 is listed for 10 only, and 11 and 12 are not tried.
        if (existentes_.value(p_.parcela).contains(aluno.HISNUMMAT)) {
            r_.existentes.append({aluno.HISNUMMAT, aluno.ALUNOMALU, p_.parcela, {}});
            continue;
        }
        // A student without a plan row keeps the plan values he had after CarregaAluno. They are
        // set once, before the parcel loop, so in a range the plan read for the first parcel
        // serves the later ones too.
        const auto plano = planos.constFind(aluno.HISNUMMAT);
        if (plano != planos.cend()) {
            aluno.PLANVALCAR = plano->PLANVALCAR;
            aluno.PLANPERDES = plano->PLANPERDES;
        }
        // A null or non-numeric day converts to 0, which vencimento takes as having no day of his
        // own.
        const int diaProprio = linha.value(diaDeVencimento).toInt();

        // One TCarne serves all the student's parcels. What is set here stays the same between
        // them, except CARNUMPAR and CARDATVEN, which the loop below changes before each
        // calculation.
        TCarne carne;
        carne.CARNUMBAN = conta.CTC_BANCO;
        carne.CARNUMPAR = p_.parcela;
        carne.CARTIPPAG = p_.tipo;
        carne.TipoDigito = tipoDigito;
        if (p_.tipoEscola == 9)
            carne.DacAgencia = conta.CTC_DACAGENCIA;
        carne.CARDATVEN = vencimento(aluno.HISNUMMAT, diaProprio, p_.mes);
        carne.CARANOLET = p_.ano;
        carne.Carteira = p_.header.CARTEIRA;
        carne.Agencia = conta.CTC_AGCEDENTE;
        carne.Conta = conta.CTC_CEDENTE;
        carne.CodigoCedente = conta.CTC_CODCEDENTE;
        carne.CARCONVENIO =
            db::convenioDaConta(conta.CTC_BANCO, conta.CTC_AGCEDENTE, conta.CTC_CEDENTE, p_.header.CARTEIRA, conta.CTC_CODCEDENTE).chave();
        for (const QString& parcela : parcelas) {
            // The first parcel was already tested above, where it decides for the whole student;
            // here an existing title skips only its own parcel.
            if (parcela != p_.parcela && existentes_.value(parcela).contains(aluno.HISNUMMAT)) {
                r_.existentes.append({aluno.HISNUMMAT, aluno.ALUNOMALU, parcela, {}});
                continue;
            }
            // A month his enrolment here does not bill gets no title; one
            // his RGM holds in another unit joins the run's list of RGMs
            // already billed for the parcel.
            const int mes = parcela == p_.parcela ? p_.mes : parcela.toInt();
            const CobrancaDoMes cobranca = meses_.cobra(matricula, aluno.HISNUMMAT, parcela, calendario_.mes(aluno.HISNUMMAT, mes));
            // A month covered by the family's title is listed here as well, and the closing
            // message does not tell the two cases apart.
            if (cobranca == CobrancaDoMes::CobradoEmOutraUnidade || cobranca == CobrancaDoMes::CobradoNoTituloDaFamilia)
                r_.existentes.append({aluno.HISNUMMAT, aluno.ALUNOMALU, parcela, {}});
            if (cobranca == CobrancaDoMes::ForaDaMatricula)
                r_.foraDaMatricula.append(foraDaMatricula(matricula, aluno.HISNUMMAT, aluno.ALUNOMALU, parcela));
            if (cobranca != CobrancaDoMes::Cobra)
                continue;
            carne.CARNUMPAR = parcela;
            // The first parcel keeps the due date computed from the month of the request;
            // recomputing it from the parcel number would lose that choice.
            if (parcela != p_.parcela)
                carne.CARDATVEN = vencimento(aluno.HISNUMMAT, diaProprio, parcela.toInt());
            if (!carne.CalculaCarne(aluno, p_.ano, &erro) || !grava(aluno, carne, erro))
                return false;
        }
    }
    return true;
}

}  // namespace

// Each exit tells its outcome through the result. Once the unit of work has ended, situacao
// separates a concluded run, an undone one and one whose commit is uncertain.
ResultadoDaGeracao GeracaoDeRemessa::executa()
{
    ResultadoDaGeracao r;
    AlunosDaGeracao alunos;
    std::optional<TraillerDeRemessa> trailler;
    if (!prepara(alunos, trailler))
        return r;
    // The file's folder and an existing file are settled before the unit of
    // work begins: no question waits on the user while the run holds its
    // transaction.
    if (pedido_.gerarRemessa) {
        const QFileInfo arquivo(pedido_.caminho);
        if (!arquivo.absoluteDir().exists()) {
            ui::avisa(kAtencao, QStringLiteral("A pasta do arquivo de remessa indicado não existe."));
            return r;
        }
        // No message is shown here: arquivoExistente carries the case to the caller, and a request
        // with sobrescrever set passes this test.
        if (arquivo.exists() && !pedido_.sobrescrever) {
            r.arquivoExistente = true;
            return r;
        }
    }

    // These outlive the block below, so that the final boxes open only after remessa and then
    // trabalho have been destroyed, in the reverse order of their declaration.
    QString erro;
    bool certo = false;
    bool arquivoSemNome = false;
    bool incerta = false;
    {
        db::UnidadeDeTrabalho trabalho;
        std::unique_ptr<TRemessa> remessa;
        // A run without a file uses the account that came in the request. With a file it is
        // replaced by the one read inside the unit of work.
        r.conta = pedido_.conta;
        if (!trabalho.iniciada()) {
            erro = trabalho.erro();
        } else {
            certo = true;
            if (pedido_.gerarRemessa) {
                bool ok = false;
                QString erroDaConta;
                r.conta = leContaDeRemessa(pedido_.header.CHAVE_CTC, &ok, &erroDaConta);
                if (!ok) {
                    erro = QStringLiteral("Erro ao abrir CTC.\n") + erroDaConta;
                    r.conta.reset();
                }
            }
            if (pedido_.gerarRemessa && r.conta) {
                remessa = std::make_unique<TRemessa>();
                remessa->mostraFalhas(false);
                if (pedido_.dataDeGravacao.isValid())
                    remessa->defineDataDeGravacao(pedido_.dataDeGravacao);
                if (pedido_.constantes)
                    remessa->defineConstantes(*pedido_.constantes);
                // The layout key joins the account's bank and the header's CARTEIRA, so the
                // account has to be read first: bank "237" with CARTEIRA "09" gives "23709".
                remessa->DefineLayout(r.conta->CTC_BANCO + pedido_.header.CARTEIRA);
                if (!remessa->AbreArquivo(pedido_.caminho)) {
                    r.erro = remessa->erro();  // shown by AbreArquivo
                    return r;
                }
            }
            // Covers both a failed read, whose message is already in erro and is kept, and an
            // account that was not found. Past this point certo being true implies that r.conta
            // has a value, which the call to gera relies on when it dereferences it.
            if (!r.conta) {
                certo = false;
                if (erro.isEmpty())
                    erro = QStringLiteral("Nenhuma CTC encontrada.");
            } else if (remessa && !remessa->GravaHeader(pedido_.header, *r.conta)) {
                certo = false;
                erro = remessa->erro();
            }
        }
        if (certo && progresso)
            progresso(0, int(alunos.linhas.size()), QStringLiteral("Buscando dados..."));
        if (certo) {
            Execucao execucao(pedido_, r, remessa.get(), progresso);
            certo = execucao.gera(alunos, *r.conta, erro);
        }
        if (certo && remessa) {
            certo = remessa->GravaTrailler(*trailler);
            if (!certo)
                erro = remessa->erro();
            r.numeroDaRemessa = remessa->NumeroRemessa;
        }
        if (certo) {
            // The file, whole under its temporary name, takes its name only
            // after the commit.
            const Confirmacao c = confirmaComArquivo(trabalho, remessa ? remessa->arquivoPorConcluir() : nullptr,
                                                     pedido_.caminho, &erro);
            // ArquivoSemNome still counts as certo: the titles are committed and only the file is
            // without its final name, so there is nothing to roll back.
            certo = c != Confirmacao::Desfeita && c != Confirmacao::Incerta;
            incerta = c == Confirmacao::Incerta;
            arquivoSemNome = c == Confirmacao::ArquivoSemNome;
        }
        if (!certo)
            trabalho.rollback();
    }
    // When it is not known whether the commit took effect, the user sees only the cause. The text
    // about an undone run would claim something unknown, and r.titulos keeps its count.
    if (incerta) {
        r.situacao = ResultadoDaGeracao::Situacao::Incerta;
        r.erro = erro;
        ui::erro(kErro, erro);
        return r;
    }
    if (!certo) {
        r.situacao = ResultadoDaGeracao::Situacao::Desfeita;
        r.erro = erro;
        // grava counted each title as it was inserted; after the rollback none of them exists, so
        // the count goes back to zero.
        r.titulos = 0;
        QString texto = QStringLiteral("A geração foi desfeita: nenhum título foi gravado");
        if (pedido_.gerarRemessa)
            texto += QStringLiteral(", o contador de remessa não mudou e o arquivo de remessa não foi gravado");
        ui::erro(kErro, texto + QStringLiteral(".\n\n") + erro);
        return r;
    }
    // The run counts as concluded because its titles stand, but r.erro is filled and its text
    // replaces the success message.
    if (arquivoSemNome) {
        r.situacao = ResultadoDaGeracao::Situacao::Concluida;
        r.erro = erro;
        ui::erro(kErro, erro);
        return r;
    }
    r.situacao = ResultadoDaGeracao::Situacao::Concluida;
    ui::mensagens().mostra(QStringLiteral("Geração"), mensagemDeConclusao(pedido_, r), ui::Icone::Informacao, ui::Botoes::Ok);
    return r;
}

// Builds the text from the request and the result alone, without touching the database. The titles
// count is followed by the file, when there is one, and then by the lists of what was left out.
QString GeracaoDeRemessa::mensagemDeConclusao(const PedidoDeGeracao& p, const ResultadoDaGeracao& r)
{
    QString texto = QStringLiteral("Processo concluído com sucesso.\n\nTítulos gravados: %1").arg(r.titulos);
    if (p.gerarRemessa)
        texto += QStringLiteral("\nArquivo de remessa: ") + QDir::toNativeSeparators(p.caminho);
    if (!r.existentes.isEmpty()) {
        texto += QStringLiteral("\n\nJA EXISTEM RGMS GERADOS NA PARCELA ") + p.parcela
               + QStringLiteral("\nESSES CASOS FORAM IGNORADOS, VERIFIQUE:");
        // The heading already names the requested parcel, so the parcel is added only when it
        // differs: with parcela "10", RGM 123 prints as "RGM: 123" for parcel 10 and as "RGM: 123
        // - parcela 11" for parcel 11.
        for (const AlunoSemTitulo& a : r.existentes)
            texto += QStringLiteral("\nRGM: ") + a.rgm + (a.parcela != p.parcela ? QStringLiteral(" - parcela ") + a.parcela : QString());
    }
    return texto + listaDeAlunosSemTitulo(QStringLiteral("TÍTULOS NÃO GERADOS:"), r.recusados)
           + listaDeAlunosSemTitulo(kSemCobrancaNestaUnidade, r.foraDaMatricula);
}

}  // namespace billing
