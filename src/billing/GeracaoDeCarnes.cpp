/*
 * Bills the students a selection picks, for a whole year or a single parcel: one title each parcel
 * and, when asked, the bank's remittance file. The run first reads everything it needs into memory
 * (students, titles already there, plans, calendar, events), then drops those with nothing to
 * bill, takes its sequence numbers and decides each parcel. Only then are the new titles written,
 * while a second thread numbers their documents and makes the file's lines. Titles and file are
 * confirmed together at the end, and the log is written after that. The smaller functions hold the
 * rules for dates, values, account and confirmation that the run is built from.
 */
#include "billing/GeracaoDeCarnes.h"
#include "db/ValoresDoAno.h"
#include "db/AnoLetivo.h"
#include "db/NossoNumero.h"

#include "billing/ConfirmacaoComArquivo.h"
#include "billing/EmParalelo.h"
#include "billing/MesesDaMatricula.h"
#include "cnab/Arquivo.h"

#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Familias.h"
#include "db/Transferencias.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/boleto/Conta.h"
#include "platform/boleto/ContaNoBanco.h"
#include "platform/ui/Mascara.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Formatos.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <thread>
#include <tuple>

namespace billing {

namespace {

// A column of a query's current row or of a read row.
template <class Linha>
Dinheiro dinheiro(const Linha& q, const char* coluna)
{
    return Dinheiro::deValor(q.value(QLatin1String(coluna)));
}
template <class Linha>
QString texto(const Linha& q, const char* coluna)
{
    // Trimmed, so padding in a column cannot upset comparisons such as HIS_ARQ_REM with "S", nor
    // the keys made from the RGM.
    return q.value(QLatin1String(coluna)).toString().trimmed();
}

QString mascara(Dinheiro valor) { return ui::formataMascara(valor, QStringLiteral("###0.00")); }

}  // namespace

// Maps each RGM to his events of the year, each event with the months it is charged in as "01" to
// "12". A student with no event has no entry. Null means the query failed and *erro says why,
// which is not the same as an empty hash.
std::optional<QHash<QString, QList<Evento>>> eventosDosAlunos(const QString& unidade, const QString& ano, QString* erro)
{
    QString colunas;
    // The twelve month columns follow three fixed ones, so month m is read at index 2 + m: January
    // at 3, December at 14.
    for (int m = 1; m <= 12; ++m)
        colunas += QStringLiteral(", E2.EVE2MES") + ui::doisDigitos(m);
    // RDB$DB_KEY settles the order of a student's events, so that the instruction lines made from
    // them do not come in a random order. The inner join drops an event of the student whose code
    // is not registered in the same unit.
    const db::Resultado r = db::executa(
        QStringLiteral("SELECT E2.EVE2NUMMAT, E.EVEDESEVE, E.EVEVALEVE") + colunas
            + QStringLiteral(" FROM XOVDEVE2 E2 JOIN XOVDEVE E ON E.EVECODEVE = E2.EVE2CODEVE AND E.EVENUMUNI = E2.EVE2NUMUNI "
                             "WHERE E2.EVE2NUMUNI = ? AND E2.EVE2ANOLET = ? ORDER BY E2.EVE2NUMMAT, E2.RDB$DB_KEY"),
        {unidade, ano});
    if (!r.ok) {
        *erro = r.mensagem();
        return std::nullopt;
    }
    QHash<QString, QList<Evento>> eventos;
    for (const QSqlRecord& linha : r.linhas) {
        Evento e{linha.value(1).toString().trimmed(), Dinheiro::deValor(linha.value(2)), {}};
        for (int m = 1; m <= 12; ++m)
            if (linha.value(2 + m).toString().trimmed() == QLatin1String("X"))
                e.meses << ui::doisDigitos(m);
        eventos[linha.value(0).toString().trimmed()] << e;
    }
    return eventos;
}

namespace {

// A selected student, as the run reads it.
struct AlunoDaGeracao {
    QString rgm, nome, familia;
    // HISVALOR stays zero when the run is for the total value; ALUPERDES is the discount
    // percentage of the year.
    Dinheiro HISVALOR, ALUPERDES;
    ValoresDaClasse classe;
    // ALUDATVEN is his own due day, 0 when he has none; ALUQTPAR is how many parcels a whole-year
    // run makes for him.
    int ALUDATVEN = 0, ALUQTPAR = 0;
    // Whether his titles get a document, and with it a nosso número and a line in the remittance.
    // Without it the title is still written.
    bool documento = false;
    QString endereco, bairro, cidade, estado, cep;
    MatriculaDoAno matricula;
};

// The fixed first instruction line of "Gerar Valor Total", 250 columns.
QString linhaDoBanco()
{
    // The padding is part of the layout: the first piece is filled up to 66 columns, so the second
    // begins at column 67, and the line is then filled with blanks up to 250.
    QString linha = QStringLiteral("021111RECEBER EM QUALQUER AGENCIA DO BANCO").leftJustified(66, QLatin1Char(' '));
    linha += QStringLiteral("DO BRASIL APOS O VENCIMENTO");
    return linha.leftJustified(250, QLatin1Char(' '));
}

}  // namespace

// Up to 15 significant digits and no trailing zeros: 150.50 gives "150,5" and 150.00 gives "150".
// Where two decimals are required, use a mask instead.
QString valorComVirgula(Dinheiro valor)
{
    return QString::number(valor.reais(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Appends conditions and their values side by side, so the placeholders and the list stay in step.
// The statement must already have its WHERE, and the list the values of its earlier placeholders.
// It closes with ORDER BY, so no further condition can be added afterwards.
void acrescentaSelecaoDeAlunos(QString& sql, QVariantList& valores, const SelecaoDeAlunos& s)
{
    if (!s.serie.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISNUMSER = ?");
        valores << s.serie.trimmed();
    }
    if (!s.turma.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISTIPTUR = ?");
        valores << s.turma.trimmed();
    }
    // A student with a 100% discount has nothing to bill and is left out; a null discount counts
    // as 0 and stays in.
    sql += QStringLiteral(" AND COALESCE(") + db::descontoDoAno() + QStringLiteral(", 0) < 100");
    // Every type takes the transferred too: a "T" enrolment bills the
    // months before he left (MesesDaMatricula decides each parcel).
    if (!s.tipoDeMatricula.isEmpty() && s.tipoDeMatricula != QLatin1String("G")) {
        sql += QStringLiteral(" AND ") + db::tipoDaMatricula() + QStringLiteral(" = ?");
        valores << s.tipoDeMatricula;
    }
    if (s.soInadimplentes) {
        // One open title of his in this unit, due before today, is enough. The comparison is
        // strict: a title due today is not yet late.
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM XOVDCAR WHERE CARNUMUNI = HISNUMUNI AND CARNUMMAT = HISNUMMAT AND ")
               + QLatin1String(kCondicaoEmAberto) + QStringLiteral(" AND CARDATVEN < ?)");
        valores << s.hoje;
    }
    bool rgmNumero = false;
    // Read as a number and padded again to five digits, so "123" finds "00123". A blank or
    // non-numeric RGM adds no condition.
    const int rgm = s.rgm.trimmed().toInt(&rgmNumero);
    if (rgmNumero) {
        sql += QStringLiteral(" AND ALUNUMMAT = ?");
        valores << QString::number(rgm).rightJustified(5, QLatin1Char('0'));
    }
    // This order is also the order in which the run hands out sequence numbers and writes the
    // file's lines.
    sql += QStringLiteral(" ORDER BY HISNUMSER, HISTIPTUR, HISNUMCHA");
}

// Finds the columns' positions once, so that a loop over many rows need not look them up by name
// for each. A column absent from the record gets -1.
ColunasDaClasse::ColunasDaClasse(const QSqlRecord& colunas)
    : CLAVALIND(colunas.indexOf(QStringLiteral("CLAVALIND"))), CLAMAT(colunas.indexOf(QStringLiteral("CLAMAT"))),
      CLAMATERIAL(colunas.indexOf(QStringLiteral("CLAMATERIAL"))), CLAVALRES(colunas.indexOf(QStringLiteral("CLAVALRES"))),
      CLAVALADI(colunas.indexOf(QStringLiteral("CLAVALADI")))
{
}

// Looks the positions up on each call; for many rows of one query, build ColunasDaClasse once and
// pass it.
ValoresDaClasse valoresDaClasse(const QSqlRecord& q) { return valoresDaClasse(q, ColunasDaClasse(q)); }

// The slip's text when it carries the full value: the discount is not taken off but announced as
// valid until the due date. With no discount that line is left out, giving two lines instead of
// three.
QStringList instrucoesDoValorTotal(Dinheiro valor, Dinheiro desconto)
{
    QStringList linhas{QStringLiteral("Mensalidade - ") + mascara(valor)};
    if (desconto.positivo())
        linhas << QStringLiteral("Desconto da Mensalidade = ") + mascara(desconto) + QStringLiteral(" Válido até o vencimento.");
    linhas << QStringLiteral("APOS VCTO QQ AG. DO BB, E 2% DE MULTA + COM. PERMANENCIA");
    return linhas;
}

// Turns parcel k into a calendar month. With 13 parcels the first falls in December of the year
// before: for 2024, parcel 1 is 12/2023, parcel 2 is 01/2024 and parcel 13 is 12/2024. With any
// other count the parcel is the month itself, and those past 12 run into the next year: parcel 14
// is 02/2025.
std::pair<int, int> mesEAnoDaParcela(int k, int ALUQTPAR, int anoBase)
{
    int mes = ALUQTPAR == 13 ? k - 1 : k;
    int ano = anoBase;
    if (mes == 0) {
        mes = 12;
        ano -= 1;
    }
    while (mes > 12) {
        mes -= 12;
        ano += 1;
    }
    return {mes, ano};
}

// The titles of this payment type already in XOVDCAR, by student and parcel, with their due dates.
// An empty parcela reads the whole year. What tells that a title exists is the key: the date may
// be invalid when the column is null, so test with contains.
std::optional<QHash<QString, QDate>> parcelasExistentes(const QString& unidade, const QString& ano, const QString& tipo,
                                                const QString& parcela, QString* erro)
{
    QVariantList valores{unidade, ano, tipo};
    if (!parcela.isEmpty())
        valores << parcela;
    const db::Resultado r = db::executa(
        QStringLiteral("SELECT CARNUMMAT, CARNUMPAR, CARDATVEN FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARTIPPAG = ?")
            + (parcela.isEmpty() ? QString() : QStringLiteral(" AND CARNUMPAR = ?")),
        valores);
    if (!r.ok) {
        *erro = r.mensagem();
        return std::nullopt;
    }
    QHash<QString, QDate> parcelas;
    for (const QSqlRecord& l : r.linhas)
        parcelas.insert(chaveDaParcela(l.value(0).toString(), l.value(1).toString()), l.value(2).toDate());
    return parcelas;
}

// The year's plan rows by student and parcel; an empty parcela reads all of them. Several rows may
// share a key, so each entry is a list in stored order, and linhaDoPlano chooses among them.
std::optional<QHash<QString, QList<LinhaDePlano>>> planosDoAno(const QString& unidade, const QString& ano,
                                                               const QString& parcela, QString* erro)
{
    QVariantList valores{unidade, ano};
    if (!parcela.isEmpty())
        valores << parcela;
    const db::Resultado r = db::executa(
        QStringLiteral("SELECT PLANNUMMAT, PLANNUMPAR, PLANTIPPAG, PLANVALCAR, PLANPERDES, PLANDATVEN FROM XOVDPLAN "
                       "WHERE PLANNUMUNI = ? AND PLANANOLET = ?")
            + (parcela.isEmpty() ? QString() : QStringLiteral(" AND PLANNUMPAR = ?"))
            + QStringLiteral(" ORDER BY PLANNUMMAT, PLANNUMPAR, RDB$DB_KEY"),
        valores);
    if (!r.ok) {
        *erro = r.mensagem();
        return std::nullopt;
    }
    QHash<QString, QList<LinhaDePlano>> planos;
    for (const QSqlRecord& l : r.linhas)
        planos[chaveDaParcela(l.value(0).toString(), l.value(1).toString())].append(
            {l.value(1).toString(), l.value(2).toString(), Dinheiro::deValor(l.value(3)),
             Dinheiro::deValor(l.value(4)), l.value(5).toDate()});
    return planos;
}

// Reads the chosen account and refuses it, with a message for the user, when it is not found or
// its bank cannot serve this run. The remittance check applies only to a run that asked for the
// file.
std::optional<boleto::TContaCorrente> contaDaGeracao(int chaveConta, bool remessa, QString* erro)
{
    const auto lida = boleto::leConta(chaveConta);
    if (!lida) {
        *erro = QStringLiteral("Selecione a conta corrente da geração.");
        return std::nullopt;
    }
    // A bank the component has no slip for is refused before the run, not
    // at the first student marked for the remittance.
    if (!lida->bancoComBoleto()) {
        *erro = QStringLiteral("O banco %1 da conta selecionada não tem boleto neste sistema.").arg(lida->Banco);
        return std::nullopt;
    }
    if (remessa && !lida->bancoComRemessa()) {
        *erro = QStringLiteral("O banco %1 da conta selecionada não tem arquivo de remessa neste sistema.").arg(lida->Banco);
        return std::nullopt;
    }
    return lida;
}

// Same contents as documentoDoTitulo, but placed in the document the account hands out, so that
// the caller can go on filling it through the reference.
boleto::Documento& novoDocumentoDoTitulo(boleto::TContaCorrente& conta, const IdentidadeDoTitulo& id, const QString& nome,
                                         const QDate& vencimento, Dinheiro valor, const QDate& hoje)
{
    boleto::Documento& d = conta.novoDocumento();
    d = documentoDoTitulo(conta, id, nome, vencimento, valor, hoje);
    return d;
}

// Builds a document from its arguments without changing the account, which lets geraCarnes make
// the same document twice, from its second thread, instead of keeping it. Payer address and
// instructions are left for the caller.
boleto::Documento documentoDoTitulo(const boleto::TContaCorrente& conta, const IdentidadeDoTitulo& id, const QString& nome,
                                    const QDate& vencimento, Dinheiro valor, const QDate& hoje)
{
    boleto::Documento d;
    // RGM, parcel and the last two digits of the year: "00123", "02" and "2024" give "001230224".
    d.NumeroDocumento = id.rgm + id.parcela + id.ano.right(2);
    d.NomeSacado = nome;
    d.CPFSacado = conta.CpfCnpjCedente;
    d.DataDocumento = hoje;
    d.DataVencimento = vencimento;
    // Only the document is rounded to cents; the title keeps the value as it was passed.
    d.ValorDocumento = valor.arredondaParaCentavos();
    // The number that counts is given later, by numera or numeraTodos.
    d.NossoNumero = QStringLiteral("00000000000");
    d.CalculaDacNossoNumero = true;
    d.PercentualJurosDiaAtraso = 0.3333;
    d.GravaRemessa = 0;
    return d;
}

// The ending for callers whose documents are already in the account: numbers them, writes the
// titles through gravaTitulos on the calling thread while another makes the file, and confirms
// both. False means *erro is filled and *remessaGravada is false.
bool gravaEConclui(db::UnidadeDeTrabalho& trabalho, boleto::TContaCorrente& conta, bool remessa, const QString& arquivo,
                   const QDate& hoje, const std::function<bool(QString*)>& gravaTitulos, bool* remessaGravada,
                   QString* erro)
{
    *remessaGravada = false;
    cnab::ArquivoCnab remessaDaGeracao;
    // With no document there is no file, even if one was asked for; the titles are then confirmed
    // alone.
    const bool comArquivo = remessa && !conta.Documentos().isEmpty();
    // Every document numbered here first: the file's thread then reads the
    // account and its documents and nothing else, and no database.
    if (comArquivo && !conta.numeraTodos(erro))
        return false;
    QString erroDoArquivo;
    bool arquivoGravado = true;
    bool titulosGravados = false;
    {
        // The thread reports through erroDoArquivo while gravaTitulos uses *erro, so the two never
        // write the same string. What the thread sets may be read only after this block, whose end
        // destroys linhasDoArquivo.
        EmParalelo linhasDoArquivo([&] {
            if (comArquivo)
                arquivoGravado = conta.gravaRemessa(remessaDaGeracao, arquivo, hoje, &erroDoArquivo);
        });
        titulosGravados = gravaTitulos(erro);
    }
    if (!titulosGravados)
        return false;
    if (!arquivoGravado) {
        *erro = erroDoArquivo;
        return false;
    }
    return concluiGeracao(trabalho, comArquivo ? &remessaDaGeracao : nullptr, arquivo, remessaGravada, erro);
}

// Last step of a run: confirms the titles, together with the file when remessa is not null.
// *remessaGravada becomes true only if the confirmation went through and there was a file.
bool concluiGeracao(db::UnidadeDeTrabalho& trabalho, cnab::ArquivoCnab* remessa, const QString& arquivo,
                    bool* remessaGravada, QString* erro)
{
    *remessaGravada = false;
    QString erroDaConfirmacao;
    switch (confirmaComArquivo(trabalho, remessa, arquivo, &erroDaConfirmacao)) {
    case Confirmacao::Confirmada:
        *remessaGravada = remessa != nullptr;
        return true;
    // These two pass on the message of confirmaComArquivo as it is. Only an undone confirmation
    // may tell the user that no title was generated.
    case Confirmacao::ArquivoSemNome:
    case Confirmacao::Incerta:
        *erro = erroDaConfirmacao;
        return false;
    case Confirmacao::Desfeita:
        break;
    }
    *erro = QStringLiteral("Os títulos não foram gravados: %1\nNenhum título foi gerado e o arquivo de remessa não foi gravado.")
                .arg(erroDaConfirmacao);
    return false;
}


// The count of stored titles, followed by the parcels left out, grouped by reason.
QString mensagemDeConclusao(const ResultadoDeCarnes& r)
{
    return (r.titulos > 0 ? QStringLiteral("Registros gravados com sucesso.\n\nTítulos gravados: %1").arg(r.titulos)
                          : QStringLiteral("Nenhum título foi gravado."))
           + listaDeAlunosSemTitulo(QStringLiteral("TÍTULOS NÃO GERADOS:"), r.semValor)
           + listaDeAlunosSemTitulo(kJaTemOTitulo, r.comTitulo)
           + listaDeAlunosSemTitulo(kCobradosEmOutraUnidade, r.cobradosEmOutraUnidade)
           + listaDeAlunosSemTitulo(kSemCobrancaNestaUnidade, r.foraDaMatricula);
}

// Shows one outcome of the run. A failure comes first, because its counters do not describe
// anything stored; then a run with nobody to bill; then the summary, as a warning if nothing was
// written or someone was left out.
void mostraOResultado(const ResultadoDeCarnes& r)
{
    if (!r.certo) {
        // geraCarnes sets this together with certo = false when the student query itself fails,
        // which is shown as a warning and not as an error.
        if (r.semAlunos)
            ui::avisa(QStringLiteral("Atenção"), r.erro);
        else
            ui::erro(QStringLiteral("Erro"), r.erro);
        return;
    }
    if (r.semAlunos) {
        ui::avisa(QStringLiteral("Atenção"), mensagemSemAlunos(r.foraDaMatricula));
        return;
    }
    // What the run stored, and each parcel it left out with why.
    if (r.titulos == 0 || r.deixouDeFora())
        ui::avisa(QStringLiteral("Atenção"), mensagemDeConclusao(r));
    else
        ui::informa(QStringLiteral("Atenção"), mensagemDeConclusao(r));
    if (r.remessaGravada)
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("Arquivo de Remessa gerado"));
}

// Runs the whole generation and shows nothing; mostraOResultado does that. Each failure returns
// through falha with certo false. The counters grow while titles are still only in memory, so a
// caller must look at certo before trusting titulos or documentos. log and progresso may be empty.
ResultadoDeCarnes geraCarnes(const PedidoDeCarnes& p, const Registrador& log, const Progresso& progresso)
{
    ResultadoDeCarnes r;
    const auto falha = [&](const QString& texto) {
        r.certo = false;
        r.erro = texto;
        return r;
    };
    QString erroDaConta;
    const auto lida = contaDaGeracao(p.chaveConta, p.remessa, &erroDaConta);
    if (!lida)
        return falha(erroDaConta);
    // A copy that can be changed: reserving and giving nosso números works on the account.
    boleto::TContaCorrente conta = *lida;

    QString sql = QStringLiteral(
        "SELECT ALUNUMUNI, ALUNUMMAT, ALUNOMALU, ALUNUMCOD, ") + db::diaDeVencimentoDoAno() + QStringLiteral(" AS ALUDATVEN, ")
        + db::descontoDoAno() + QStringLiteral(" AS ALUPERDES, ALUQTPAR, HISVALOR, HIS_ARQ_REM, "
        "RESDESEND, RESDESBAI, RESDESCID, RESDESUFE, RESNUMCEP, "
        "CLAVALIND, CLAMAT, CLAMATERIAL, CLAVALRES, CLAVALADI, ")
        + colunasDaMatriculaDoAno()
        + QStringLiteral(" FROM XOVDALU, XOVDHIS, XOVDRES, XOVDCLA, XOVDPAR "
                         "WHERE ALUNUMUNI = HISNUMUNI AND ALUNUMMAT = HISNUMMAT "
                         "AND HISNUMSER = CLACODSER AND CLANUMUNI = HISNUMUNI "
                         "AND HISANOLET = PARDATLET AND HISNUMUNI = PARNUMUNI AND HISANOLET = ? AND HISNUMUNI = ? AND ")
        + db::familiaDoAluno();
    // The year goes first because HISANOLET comes before HISNUMUNI in the statement.
    QVariantList valores{p.ano, p.unidade};
    acrescentaSelecaoDeAlunos(sql, valores, {p.serie, p.turma, p.tipoDeMatricula.trimmed(), p.rgm, p.soInadimplentes, p.hoje});

    // Opened before the students are read and the sequence numbers taken. Each return before
    // concluiGeracao leaves the work unconfirmed.
    db::UnidadeDeTrabalho trabalho;
    if (!trabalho.iniciada())
        return falha(QStringLiteral("Não foi possível iniciar a gravação: %1").arg(trabalho.erro()));
    const db::Resultado lidos = db::executa(sql, valores);
    if (!lidos) {
        r.semAlunos = true;
        return falha(QStringLiteral("Erro na seleção de alunos !!!"));
    }

    // The selected students first; then what the titles need, each read
    // once for the whole run instead of once a title.
    QList<AlunoDaGeracao> selecionados;
    selecionados.reserve(lidos.linhas.size());
    for (const QSqlRecord& q : lidos.linhas) {
        AlunoDaGeracao a;
        a.rgm = texto(q, "ALUNUMMAT");
        a.nome = texto(q, "ALUNOMALU");
        a.familia = texto(q, "ALUNUMCOD");
        // For the total value the student's own amount is not used, and ValorPorTipoPagamento
        // receives zero in its place.
        a.HISVALOR = p.valorTotal ? Dinheiro() : dinheiro(q, "HISVALOR");
        a.classe = valoresDaClasse(q);
        a.ALUPERDES = dinheiro(q, "ALUPERDES");
        a.ALUDATVEN = q.value(QStringLiteral("ALUDATVEN")).toInt();
        a.ALUQTPAR = q.value(QStringLiteral("ALUQTPAR")).toInt();
        a.documento = texto(q, "HIS_ARQ_REM") == QLatin1String("S");
        a.endereco = texto(q, "RESDESEND");
        a.bairro = texto(q, "RESDESBAI");
        a.cidade = texto(q, "RESDESCID");
        a.estado = texto(q, "RESDESUFE");
        a.cep = texto(q, "RESNUMCEP");
        a.matricula = matriculaDoAno(q);
        selecionados << std::move(a);
    }

    // Empty stands for the whole year in the reads below; a single parcel is padded, "2" becoming
    // "02", to match the stored form.
    const QString parcelaDoMes = p.anual ? QString() : ui::doisDigitos(p.parcela.toInt());
    QString erroDosTitulos;
    // Not const: the run adds its own new titles to it further down.
    auto existentes = parcelasExistentes(p.unidade, p.ano, p.tipo, parcelaDoMes, &erroDosTitulos);
    if (!existentes)
        return falha(QStringLiteral("Não foi possível consultar os títulos do ano %1: %2").arg(p.ano, erroDosTitulos));
    MesesDaMatricula meses(p.unidade, p.ano, p.tipo);
    if (!meses.le(parcelaDoMes.isEmpty() ? QStringList() : QStringList{parcelaDoMes}, &erroDosTitulos))
        return falha(QStringLiteral("Não foi possível consultar os títulos do ano %1: %2").arg(p.ano, erroDosTitulos));
    QHash<QString, QList<LinhaDePlano>> planos;
    // Only type "P" has plans. For the others the hash stays empty and no parcel finds a plan row.
    if (p.tipo == QLatin1String("P")) {
        QString erro;
        const auto lidos = planosDoAno(p.unidade, p.ano, parcelaDoMes, &erro);
        if (!lidos)
            return falha(QStringLiteral("Não foi possível ler os planos de pagamento do ano %1: %2").arg(p.ano, erro));
        planos = *lidos;
    }
    // Each child's month of a one-parcel run: that of his own calendar.
    QString erroDoCalendario;
    const auto calendario = db::CalendarioDoAno::le(p.unidade, p.ano, {}, &erroDoCalendario);
    if (!calendario)
        return falha(QStringLiteral("Não foi possível ler os planos de pagamento do ano %1: %2").arg(p.ano, erroDoCalendario));
    QString erroDosEventos;
    // Events come from anoPrincipal, while titles, plans and sequence belong to p.ano.
    const auto eventosLidos = eventosDosAlunos(p.unidade, p.anoPrincipal, &erroDosEventos);
    if (!eventosLidos)
        return falha(QStringLiteral("Não foi possível ler os eventos do ano %1: %2").arg(p.anoPrincipal, erroDosEventos));
    const QHash<QString, QList<Evento>>& eventosPorAluno = *eventosLidos;
    // A parcel of the run: the month and year it falls due in, his plan's
    // row for it, its due date, and the month it bills: the due date, or
    // the month it names when the date is not one.
    const int anoDoForm = p.ano.toInt();
    struct ParcelaDoAluno {
        int mes, ano;
        std::optional<LinhaDePlano> linha;
        QDate vencimento, mesQueCobra;
    };
    // Used both to choose the students and to make their titles, so the two steps cannot disagree
    // about a parcel's month. In a whole-year run the month comes from the parcel number;
    // otherwise it is p.mes, with the year taken from the student's calendar.
    const auto mesDaParcela = [&](const AlunoDaGeracao& aluno, int k) {
        int mes = p.mes, ano = p.anual ? anoDoForm : calendario->anoDoMes(aluno.rgm, p.mes);
        if (p.anual)
            std::tie(mes, ano) = mesEAnoDaParcela(k, aluno.ALUQTPAR, anoDoForm);
        const QString parcela = ui::doisDigitos(k);
        auto linha = linhaDoPlano(planos.value(chaveDaParcela(aluno.rgm, parcela)), parcela);
        const QDate vencimento = dataDeVencimento(p.dia, mes, ano, p.tipo, aluno.ALUDATVEN, linha ? &*linha : nullptr, true);
        return ParcelaDoAluno{mes, ano, std::move(linha), vencimento, vencimento.isValid() ? vencimento : QDate(ano, mes, 1)};
    };
    // A student whose enrolment here bills none of the run's months (he
    // left before them, or a "T" with no date) is not in the run: he takes
    // no number of the sequence.
    selecionados.removeIf([&](const AlunoDaGeracao& a) {
        // One parcel that his enrolment covers is enough to keep him, with all his parcels. In a
        // whole-year run a student with ALUQTPAR 0 has no parcel to test and is removed as well.
        const int primeira = p.anual ? 1 : p.parcela.toInt();
        const int ultima = p.anual ? a.ALUQTPAR : p.parcela.toInt();
        for (int k = primeira; k <= ultima; ++k)
            if (meses.cobra(a.matricula, a.rgm, ui::doisDigitos(k), mesDaParcela(a, k).mesQueCobra)
                != CobrancaDoMes::ForaDaMatricula)
                return false;
        r.foraDaMatricula.append(foraDaMatricula(a.matricula, a.rgm, a.nome, p.anual ? QStringLiteral("todas") : parcelaDoMes));
        return true;
    });
    // Every parcel of the run takes the next number of the year's sequence,
    // whether its title is written or already there: the run takes them all
    // at once, in the order the parcels come.
    int parcelasDaRun = 0, parcelasComDocumento = 0;
    // Must count exactly the parcels the main loop goes through. Two students with 13 and 12
    // parcels take 25 numbers; if the first is 101, the run uses 101 to 125.
    for (const AlunoDaGeracao& a : std::as_const(selecionados)) {
        const int parcelas = p.anual ? std::max(0, a.ALUQTPAR) : 1;
        parcelasDaRun += parcelas;
        parcelasComDocumento += a.documento ? parcelas : 0;
    }
    int proximaSequencia = 0;
    if (parcelasDaRun > 0) {
        QString erroDaSequencia;
        const auto primeira = tomaNumerosDaSequencia(p.unidade, p.ano, parcelasDaRun, &erroDaSequencia);
        if (!primeira)
            return falha(erroDaSequencia);
        proximaSequencia = *primeira;
    }
    // The new titles and the ones among them with a document: the
    // documents take their nosso números together once the run knows how
    // many, each made when it is numbered and again when its line is
    // written (a whole-year run of a large unit holds no list of its
    // documents), while the titles are written in blocks.
    QList<TituloNovo> novos;
    const QString convenioDaConta = conta.chaveDoConvenio();
    struct DocumentoDoNovo {
        // Positions in novos and selecionados; neither list may be reordered or shortened once
        // these are recorded.
        qsizetype novo, aluno;
        QString instrucoes;  // lines joined by "<br>"
    };
    QList<DocumentoDoNovo> documentos;
    // What the log lines of each parcel name: nosso números and sequences,
    // so they are written only once the titles they describe are committed;
    // each line is made then, not kept through the run.
    struct LinhaDaParcela {
        // novo is -1 when the parcel got no new title.
        qsizetype aluno, novo;
        int parcela, sequencia;
        QString vencimento;
    };
    QList<LinhaDaParcela> linhasDasParcelas;
    // Room for every parcel of the run at once: a whole-year run of a large
    // unit makes some 200,000 titles and as many documents, which would
    // otherwise be moved to a larger array again and again as they come.
    novos.reserve(parcelasDaRun);
    documentos.reserve(parcelasComDocumento);
    existentes->reserve(existentes->size() + parcelasDaRun);
    if (log)
        linhasDasParcelas.reserve(parcelasDaRun);

    for (const AlunoDaGeracao& aluno : std::as_const(selecionados)) {
        const QString& aluRgm = aluno.rgm;
        const QString& nome = aluno.nome;
        // Receives how many students came before this one, so the first call passes 0.
        if (progresso)
            progresso(r.alunos, nome);
        ++r.alunos;
        const Dinheiro base = ValorPorTipoPagamento(p.tipo, aluno.classe, aluno.HISVALOR);
        const Dinheiro ALUPERDES = aluno.ALUPERDES;
        const int ALUDATVEN = aluno.ALUDATVEN;
        const int ALUQTPAR = aluno.ALUQTPAR;
        const bool documento = aluno.documento;
        const QList<Evento> eventos = eventosPorAluno.value(aluRgm);

        const int primeira = p.anual ? 1 : p.parcela.toInt();
        const int ultima = p.anual ? ALUQTPAR : p.parcela.toInt();
        for (int k = primeira; k <= ultima; ++k) {
            const QString parcela = ui::doisDigitos(k);
            // Taken before any test can skip the parcel, which keeps the numbers used equal to the
            // numbers reserved.
            const int sequencia = proximaSequencia++;
            const auto [mes, ano, linha, vencimento, mesQueCobra] = mesDaParcela(aluno, k);
            const LinhaDePlano* lp = linha ? &*linha : nullptr;
            const ValorDoTitulo v = calculaValor(p.tipo, base, ALUPERDES, lp);
            QStringList instrucoes;
            Dinheiro valor = v.valor;
            if (p.valorTotal) {
                // The slip shows the full value and the discount goes into the text: a net 450
                // with a discount of 50 is billed as 500. Events are added afterwards and do not
                // enter the "Mensalidade" line.
                valor = v.valor + v.desconto;
                instrucoes << linhaDoBanco() << instrucoesDoValorTotal(valor, v.desconto);
            }
            // Events follow the month the parcel falls in, not its number: with 13 parcels, the
            // first one takes the events of "12".
            const QString mesDoEvento = ui::doisDigitos(mes);
            Dinheiro doMes;  // the month's events added to the title
            for (const Evento& e : eventos)
                if (e.meses.contains(mesDoEvento)) {
                    doMes = doMes + e.valor;
                    instrucoes << e.descricao + QStringLiteral(" - ") + mascara(e.valor);
                }
            valor = valor + doMes;
            // Judged on the net value plus the month's events, even when the title carries the
            // full value.
            const auto semValor = parcelaSemValor(p.tipo, {v.valor + doMes, v.percentual, v.desconto});
            // Without a valid date the text is put together from its parts, so that the message
            // below can still show the day, month and year that do not form one.
            const QString textoVencimento = vencimento.isValid()
                                                ? ui::dataBR(vencimento)
                                                : ui::doisDigitos(p.tipo == QLatin1String("P") && ALUDATVEN > 0 ? ALUDATVEN : p.dia)
                                                      + QLatin1Char('/') + ui::doisDigitos(mes) + QLatin1Char('/') + QString::number(ano);
            IdentidadeDoTitulo id{p.unidade, p.ano, aluRgm, p.tipo, parcela};

            const QString chave = chaveDaParcela(aluRgm, parcela);
            // An existing title is settled here first: it is only reported, and neither the
            // enrolment check nor an invalid due date applies to it.
            const bool existe = existentes->contains(chave);
            if (existe)
                r.comTitulo.append({aluRgm, nome, parcela, {}});
            // A month another unit bills, or bills already, is not his here.
            if (!existe && !meses.cobra(aluno.matricula, aluRgm, nome, parcela, mesQueCobra, r.cobradosEmOutraUnidade))
                continue;
            // Stops the whole run, not just this parcel; nothing has been written to XOVDCAR by
            // then.
            if (!existe && !vencimento.isValid())  // never a title left out in silence
                return falha(QStringLiteral("Dia de vencimento: %1 não é uma data (RGM %2).").arg(textoVencimento, aluRgm));
            qsizetype novo = -1;
            if (!existe && semValor)
                r.semValor.append({aluRgm, nome, parcela, *semValor});
            if (!existe && vencimento.isValid() && !semValor) {
                TituloNovo t;
                t.id = id;
                t.banco = conta.Banco;
                t.convenio = convenioDaConta;
                t.vencimento = vencimento;
                t.valor = valor;
                t.percentual = v.percentual;
                t.sequencia = sequencia;
                t.remessa = p.remessa ? QStringLiteral("S") : QStringLiteral("N");
                if (documento) {
                    // The title is appended a few lines below, so the current size is the position
                    // it will have. The student's position comes from his address, which holds
                    // because the loop walks selecionados itself.
                    DocumentoDoNovo d{novos.size(), &aluno - selecionados.constData(), {}};
                    for (const QString& l : instrucoes)
                        d.instrucoes += l + QStringLiteral("<br>");
                    documentos << std::move(d);
                    ++r.documentos;
                }
                novos << std::move(t);
                novo = novos.size() - 1;
                // If the selection brings the same student twice, the second time finds the parcel
                // here and reports it instead of writing a second title.
                existentes->insert(chave, vencimento);
                ++r.titulos;
            }
            // Parcels with an existing title or with no value are logged too; those skipped by the
            // enrolment check above are not.
            if (log)
                linhasDasParcelas.append({&aluno - selecionados.constData(), novo, k, sequencia, textoVencimento});
        }
    }
    // Not a failure: the empty run still goes through to the confirmation, and mostraOResultado
    // then tells that nobody was billed.
    if (r.alunos == 0)
        r.semAlunos = true;

    QString erro;
    // Exactly one number for each document, since numera is called once for each in the thread
    // below.
    if (!conta.reservaNossosNumeros(int(documentos.size()), &erro))
        return falha(erro);
    const auto documentoDo = [&](const DocumentoDoNovo& dn) {
        const AlunoDaGeracao& aluno = selecionados.at(dn.aluno);
        const TituloNovo& t = novos.at(dn.novo);
        boleto::Documento d = documentoDoTitulo(conta, t.id, aluno.nome, t.vencimento, t.valor, p.hoje);
        d.EnderecoSacado = aluno.endereco;
        d.BairroSacado = aluno.bairro;
        d.CidadeSacado = aluno.cidade;
        d.EstadoSacado = aluno.estado;
        d.CepSacado = aluno.cep;
        d.InstrucoesCaixa = dn.instrucoes;
        return d;
    };
    cnab::ArquivoCnab remessaDaGeracao;
    // Stays empty when no file was asked for or no title has a document. It is opened before the
    // thread starts, so that a failure to open returns with nothing running.
    std::optional<boleto::TContaCorrente::Remessa> arquivo;
    if (p.remessa && !documentos.isEmpty()) {
        arquivo.emplace(conta, remessaDaGeracao, p.arquivoDeRemessa, p.hoje);
        if (!arquivo->abre(&erro))
            return falha(erro);
    }
    // The documents take their nosso números, in the order of the file, on
    // a thread of their own, and then it makes the file's lines; the titles
    // are written here meanwhile, each slice once its numbers are there.
    // The numbers were reserved above, so numbering reads no database. The
    // thread only reads what is shared besides the numbers it gives (the
    // titles, the students, the account), and the run goes on only when
    // both sides ended.
    TituloNovo* const titulos = novos.data();
    std::atomic<qsizetype> numerados = 0;  // titles whose number is there; -1: numbering failed
    QString erroDoArquivo;
    // Raised when writing the titles fails, so that the thread gives up instead of finishing a
    // file nobody will confirm.
    std::atomic<bool> pararArquivo = false;
    EmParalelo linhasDoArquivo([&] {
        for (qsizetype j = 0; j < documentos.size(); ++j) {
            if (pararArquivo)
                break;
            const DocumentoDoNovo& dn = documentos.at(j);
            boleto::Documento d = documentoDo(dn);
            if (!conta.numera(d, &erroDoArquivo)) {
                // The writer may be asleep waiting for a number; without this value and the
                // notification it would never wake.
                numerados = -1;
                numerados.notify_all();
                return;
            }
            titulos[dn.novo].nosso = d.NossoNumero;
            titulos[dn.novo].digito = d.DigitoNossoNumero;
            // Titles without a document need no number, so everything before the next document's
            // title is ready. With five titles and documents at 0 and 3, the first numbering
            // releases titles 0 to 2 and the second releases all five. This relies on documentos
            // following the order of novos, and on the store coming after the number is in the
            // title.
            numerados = j + 1 < documentos.size() ? documentos.at(j + 1).novo : novos.size();
            numerados.notify_all();
        }
        if (!arquivo)
            return;
        for (const DocumentoDoNovo& dn : std::as_const(documentos)) {
            if (pararArquivo)
                return;
            // Made again and given the number kept in the title; calling numera here would take a
            // second one.
            boleto::Documento d = documentoDo(dn);
            const TituloNovo& t = titulos[dn.novo];
            d.NossoNumero = t.nosso;
            d.DigitoNossoNumero = t.digito;
            if (!arquivo->grava(d, &erroDoArquivo))
                return;
        }
        arquivo->fecha(&erroDoArquivo);
    });
    // Holds the writer until the first n titles have their numbers, and answers false if numbering
    // failed. With no documents numerados never moves, so it must answer at once. The wait returns
    // immediately if the value has already changed, so no notification is missed.
    const auto numeradosAte = [&](qsizetype n) {
        if (documentos.isEmpty())
            return true;
        for (qsizetype agora = numerados; agora < n; agora = numerados) {
            if (agora < 0)
                return false;
            numerados.wait(agora);
        }
        return true;
    };
    const bool titulosGravados = GravacaoDeTitulos().gravaTodos(novos, &erro, numeradosAte);
    if (!titulosGravados)
        pararArquivo = true;
    // The thread must have ended before erroDoArquivo is read, and before the confirmation uses
    // the file it was making.
    linhasDoArquivo.espera();
    // Looked at before the titles' own result: when numbering fails the titles stop too, and the
    // cause is the one recorded here.
    if (!erroDoArquivo.isEmpty())
        return falha(erroDoArquivo);
    if (!titulosGravados)
        return falha(erro);
    if (!concluiGeracao(trabalho, arquivo ? &remessaDaGeracao : nullptr, p.arquivoDeRemessa, &r.remessaGravada, &erro))
        return falha(erro);
    // Two lines for each recorded parcel, only now that the titles are confirmed. Without a log
    // the list is empty.
    for (const LinhaDaParcela& l : std::as_const(linhasDasParcelas)) {
        const AlunoDaGeracao& aluno = selecionados[l.aluno];
        const QString parcela = ui::doisDigitos(l.parcela);
        log(p.usuario + QStringLiteral(": Geração de Carnês :") + p.momento
            + QStringLiteral(" SELECT * FROM XOVDCAR  WHERE  CARNUMUNI = \"%1\" and  CARANOLET = \"%2\" and  "
                             "CARNUMMAT = \"%3\" and  CARTIPPAG = \"%4\" and  CARNUMPAR = \"%5\"")
                  .arg(p.unidade, p.ano, aluno.rgm, p.tipo, parcela));
        log(p.usuario + QStringLiteral(" Ocr:Geração de Carnês ") + p.momento + QStringLiteral(" ANO:") + p.ano
            + QStringLiteral(" RGM:") + aluno.rgm + QStringLiteral(" cod.Resp") + aluno.familia
            + QStringLiteral(" Nosso Numero:") + (l.novo >= 0 ? novos[l.novo].nosso : QStringLiteral("00000000000"))
            + QStringLiteral(" Parcela:") + parcela + QStringLiteral(" Tipo Pagto: ") + p.tipo
            + QStringLiteral(" Num. Seq.: ") + numeroDaSequencia(l.sequencia) + QStringLiteral(" Vencto:") + l.vencimento);
    }
    // Set only here, after the confirmation, so no earlier return can pass for a concluded run.
    r.certo = true;
    return r;
}

}  // namespace billing
