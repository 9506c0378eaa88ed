/*
 * Builds the data of a whole school for tests by driving the program's own register windows and
 * save routines, so that rows are stored as a clerk's work would store them. criaEscola is the
 * base: it makes units, parameters, series, the account, students, a plan line, events and one
 * student's titles, in that order, because later steps need the codes given by earlier ones. What
 * it learns goes into an Escola, which the functions that add a third unit extend and the ones
 * that run billing read. Many steps depend on the global session's current unit; some restore it
 * and others leave it changed. Functions returning a QString give an empty one on success and the
 * failure message otherwise.
 */
#include "support/EscolaDasJanelas.h"

#include "app/Sessao.h"
#include "app/TFrm_PARAMETROS_Unit.h"
#include "bank/ContasCorrentes.h"
#include "bank/TFrm_HEADER_Unit.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "billing/GeracaoDeCarnes.h"
#include "billing/GeracaoDeRemessa.h"
#include "billing/TitulosIndividuais.h"
#include "events/EventosPorTurma.h"
#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/Pesquisas.h"
#include "masterdata/Planos.h"
#include "masterdata/TFrm_Cadastro_Classe_Unit.h"
#include "masterdata/TFrm_Cadastro_Produtos_Unit.h"
#include "masterdata/TFrm_Cadastro_Unidade_Unit.h"

#include <QAbstractButton>
#include <QDate>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <tuple>

namespace escola_das_janelas {

using namespace masterdata;

namespace {

// Types into the register window's boxes and saves the new row as a clerk
// does: "Novo", the boxes, "Gravar". False when the window refused it.
template <typename Janela>
bool gravaNoCadastro(const QList<QPair<const char*, QString>>& caixas, QString* erro)
{
    // A window is created for this one row and destroyed on return. erro is written without a null
    // check, so callers must pass a real pointer.
    Janela janela;
    janela.show();
    janela.sbNovoClick();
    for (const auto& [coluna, texto] : caixas) {
        // Each box is found by its column's name: UNIDESUNI is typed into "Ed_UNIDESUNI". A
        // renamed box stops the save with its name in the message, instead of storing a row
        // without that value.
        auto* caixa = janela.template findChild<QLineEdit*>(QStringLiteral("Ed_") + QLatin1String(coluna));
        if (!caixa) {
            *erro = QStringLiteral("sem a caixa ") + QLatin1String(coluna);
            return false;
        }
        caixa->setText(texto);
    }
    janela.SBGRAVAClick();
    // Back on the list page once the row is stored.
    const bool gravado = janela.template findChild<QStackedWidget*>(QStringLiteral("Notebook1"))->currentIndex() == 0;
    // The message quotes the text of the first pair, so the list must not be empty and should
    // begin with the value that identifies the row.
    if (!gravado)
        *erro = QStringLiteral("o cadastro recusou a linha de ") + caixas.first().second;
    return gravado;
}

// Student names are filled to 50 characters.
QString cinquenta(const QString& nome) { return textoCheio(nome, 50); }

// Copies the whole session when declared and puts it back when the scope ends, on early returns
// too. It has to be declared before the session is changed, or the changed values are what it
// restores.
struct Sessoes {
    Sessao guardada = sessao();
    ~Sessoes() { sessao() = guardada; }
};

}  // namespace

// The unit's code is not a parameter, because the register numbers the unit itself; units must
// therefore be created in the order of the codes that the caller expects. An empty bairro or cep
// is replaced by a default.
bool cadastraUnidade(const QString& nome, const QString& endereco, QString* erro, const QString& bairro, const QString& cep)
{
    return gravaNoCadastro<TFrm_Cadastro_Unidade_Unit>(
        {{"UNIDESUNI", nome},
         {"UNIDESEND", endereco},
         {"UNIDESBAI", bairro.isEmpty() ? textoCheio(QStringLiteral("JARDIM DAS FLORES"), 40) : bairro},
         {"UNIDESCID", textoCheio(QStringLiteral("SÃO JOSÉ DOS CAMPOS"), 40)},
         {"UNIDESUFE", QStringLiteral("SP")},
         {"UNINUMCEP", cep.isEmpty() ? QStringLiteral("12240-000") : cep}},
        erro);
}

// The row belongs to the session's unit, so the unit is set for the length of the call and then
// restored. An empty multa leaves the PARJUROS box as the window shows it. The daily rates fill
// PARJURO01 onwards: a list of three fills 01 to 03, and entries after the twelfth are ignored.
bool cadastraParametros(const QString& unidade, const QString& ano, QString* erro, const QString& multa,
                        const QStringList& jurosDiarios)
{
    const Sessoes restaura;
    sessao().UnidadeAtual = unidade;
    static const char* const kJuros[] = {"PARJURO01", "PARJURO02", "PARJURO03", "PARJURO04", "PARJURO05", "PARJURO06",
                                         "PARJURO07", "PARJURO08", "PARJURO09", "PARJURO10", "PARJURO11", "PARJURO12"};
    QList<std::pair<const char*, QString>> caixas{{"PARDATLET", ano}, {"PARNUMSEQ", QStringLiteral("0")}};
    if (!multa.isEmpty())
        caixas.append({"PARJUROS", multa});
    for (int i = 0; i < jurosDiarios.size() && i < 12; ++i)
        caixas.append({kJuros[i], jurosDiarios.at(i)});
    return gravaNoCadastro<TFrm_PARAMETROS_Unit>(caixas, erro);
}

// Like the parameters, a series is filed under the session's unit, which is switched just for this
// call. Amounts are typed text such as "1.250,00", not numbers. An empty outros.reserva repeats
// the monthly fee, while the two enrolment values are typed as they come, even when empty.
bool cadastraClasse(const QString& unidade, const QString& serie, const QString& descricao, const QString& mensalidade,
                    const QString& sequencia, QString* erro, const OutrosValoresDaClasse& outros)
{
    const Sessoes restaura;
    sessao().UnidadeAtual = unidade;
    return gravaNoCadastro<TFrm_Cadastro_Classe_Unit>({{"CLACODSER", serie},
                                                       {"CLADESSER", descricao},
                                                       {"CLAVALIND", mensalidade},
                                                       {"CLANUMSEQ", sequencia},
                                                       {"CLAMAT", outros.matricula},
                                                       {"CLAVALMAT", outros.matriculaDasEdicoes},
                                                       {"CLAVALRES", outros.reserva.isEmpty() ? mensalidade : outros.reserva}},
                                                      erro);
}

ContaNova contaItauDaEscola()
{
    return {QStringLiteral("341"), QStringLiteral("ITAU"), QStringLiteral("0057"), QStringLiteral("3"),
            QStringLiteral("12345"), QStringLiteral("7"), QStringLiteral("109")};
}

std::optional<int> cadastraContaItau(QString* erro) { return cadastraConta(contaItauDaEscola(), erro); }

// The key is obtained before the row is filled in, and the same key is returned for use in billing
// requests. Without a key nothing is written.
std::optional<int> cadastraConta(const ContaNova& nova, QString* erro)
{
    bank::ContaCorrente conta;
    bool ok = false;
    conta.CTC_CHAVE = bank::proximaChave(&ok, erro);
    if (!ok)
        return std::nullopt;
    conta.CTC_BANCO = nova.banco;
    conta.CTC_BANDESCR = nova.descricao;
    conta.CTC_AGCEDENTE = nova.agencia;
    conta.CTC_DACAGENCIA = nova.digitoDaAgencia;
    conta.CTC_CEDENTE = nova.conta;
    conta.CTC_CODCEDENTE = nova.codigoCedente;
    conta.CTC_NOMEC = QStringLiteral("COLÉGIO MORVALINE LTDA");
    conta.CTC_CPFCNPJ = QStringLiteral("12.345.678/0001-95");
    conta.CTC_REMSEQ = 4;
    conta.CODREG = QStringLiteral("0");
    conta.CODREM = QStringLiteral("1");
    conta.LITREM = QStringLiteral("REMESSA");
    conta.CODSER = QStringLiteral("01");
    conta.LITSER = QStringLiteral("COBRANCA");
    conta.NOMEMP = QStringLiteral("COLÉGIO MORVALINE LTDA");
    // The bank's number is stored twice, here and in CTC_BANCO, and both come from nova.banco so
    // that they agree. The long bank name is known for 341 alone; another bank gets the
    // description typed for it.
    conta.CODBAN = nova.banco;
    conta.NOMBAN = nova.banco == QLatin1String("341") ? QStringLiteral("BANCO ITAU SA") : nova.descricao;
    conta.CARTEIRA = nova.carteira;
    conta.registro = QStringLiteral("9");
    if (!bank::gravaConta(conta, true, erro))
        return std::nullopt;
    return conta.CTC_CHAVE;
}

// Goes through the header window by clicking its buttons. Each entry of series goes to the box
// HEASER1, HEASER2 and so on, so a list longer than the window's boxes fails with the name of the
// first box not found. erro must not be null.
bool cadastraContaUnibancoReal(const QString& agen, const QStringList& series, QString* erro, const QString& banco)
{
    TFrm_HEADER_Unit janela;
    janela.show();
    const auto botao = [&](const char* nome) { return janela.findChild<QAbstractButton*>(QLatin1String(nome)); };
    if (!botao("sbNovo") || !botao("SBGRAVA")) {
        *erro = QStringLiteral("a janela do header não tem os botões Novo e Gravar");
        return false;
    }
    botao("sbNovo")->click();
    QList<std::pair<QString, QString>> caixas{{QStringLiteral("CODI"), QStringLiteral("0")},
                                              {QStringLiteral("CORE"), QStringLiteral("1")},
                                              {QStringLiteral("LIRE"), QStringLiteral("REMESSA")},
                                              {QStringLiteral("COSE"), QStringLiteral("01")},
                                              {QStringLiteral("LISE"), QStringLiteral("COBRANCA")},
                                              {QStringLiteral("AGEN"), agen},
                                              {QStringLiteral("HEA_BANCO"), banco}};
    for (int i = 0; i < series.size(); ++i)
        caixas << std::pair{QStringLiteral("HEASER%1").arg(i + 1), series.at(i)};
    for (const auto& [nome, texto] : caixas) {
        auto* caixa = janela.findChild<QLineEdit*>(nome);
        if (!caixa) {
            *erro = QStringLiteral("sem a caixa ") + nome;
            return false;
        }
        caixa->setText(texto);
    }
    botao("SBGRAVA")->click();
    // Success is judged by the table and not by the window: exactly one HEADER row must carry this
    // AGEN. A second account with the same agen would make the count 2 and return false, so each
    // call needs an agen of its own.
    const db::Resultado gravado = db::executa(QStringLiteral("SELECT COUNT(*) FROM HEADER WHERE AGEN = ?"), {agen}, erro);
    if (gravado && gravado.valor().toInt() == 1)
        return true;
    // When the count itself failed, erro was already handed to that query, so its message is not
    // replaced by this one.
    if (gravado)
        *erro = QStringLiteral("o cadastro do header recusou a conta ") + agen;
    return false;
}

// The session's unit is set here and not put back. criaEscola and acrescentaUnidade hold a Sessoes
// that undoes it; another caller finds the session on this unit afterwards.
ResultadoDaGravacao salvaAluno(FichaDoAluno f, const QString& unidade, const QString& ano, const QStringList& anos,
                               const char* modo, Edicao edicao)
{
    ContextoDaSessao ctx;
    ctx.unidadeAtual = unidade;
    ctx.ano = ano;
    ctx.anos = anos;
    sessao().UnidadeAtual = unidade;
    // f is a copy, so the date filled in here does not reach the caller's form. With ano "2024" a
    // blank date becomes "10/01/2024"; a date already given is kept.
    if (f.dataMatricula.isEmpty())
        f.dataMatricula = QStringLiteral("10/01/") + ano;
    return gravaCadastro(f, edicao, QLatin1String(modo), ctx);
}

// Works in three steps that depend on each other: the event is stored, the class is read against
// that event, and the lines read are saved. The amount comes in centavos, so 8550 is 85,50.
std::optional<QString> lancaEventoNaTurma(const QString& unidade, const QString& ano, const QString& descricao, qint64 centavos,
                                          const QDate& inicio, const QDate& fim, const QString& serie, const QString& turma,
                                          QString* erro)
{
    eventos::Evento evento;
    evento.unidade = unidade;
    evento.descricao = descricao;
    evento.valor = db::Dinheiro::deCentavos(centavos);
    evento.dataInicial = inicio;
    evento.dataFinal = fim;
    // Has to run before the class is read: the code is chosen by the unit's own numbering, and
    // evento.codigo, returned at the end, is not set by this function.
    if (!eventos::gravaEvento(evento, eventos::Numeracao::DaUnidade, erro))
        return std::nullopt;
    const auto linhas = eventos::carregaTurma(unidade, ano, serie, turma, evento, true, erro);
    if (!linhas)
        return std::nullopt;
    const eventos::Resultado marcado = eventos::gravaTurma(*linhas, evento);
    if (!marcado.ok) {
        if (erro)
            *erro = marcado.erro;
        return std::nullopt;
    }
    return evento.codigo;
}

// What a clerk types for a student of the fixture (the family boxes too:
// a new family is filled in, an existing one is shown as stored).
FichaDoAluno ficha(const QString& nome, const QString& serie, const QString& turma, const QString& chamada,
                   const QString& tipo, const QString& familia)
{
    FichaDoAluno f;
    // An empty familia asks for a new family. For an existing one, the code typed and the code
    // shown have to be the same, which is why both fields take the same value.
    f.codigoFamilia = familia;
    f.familiaMostrada = familia;
    f.nome = cinquenta(nome);
    f.sexo = QStringLiteral("F");
    f.nacionalidade = QStringLiteral("BRASILEIRA");
    f.naturalidade = QStringLiteral("SÃO PAULO");
    f.estado = QStringLiteral("SP");
    f.nascimento = QStringLiteral("14/03/2015");
    f.respFinanceiro = QStringLiteral("P");
    f.respPedagogico = QStringLiteral("A");
    // Type "B" is the one type that gets a discount here, of 100 percent. A form for another
    // discounted type must set percDesconto after this call, as matriculaComDesconto does.
    f.percDesconto = tipo == QLatin1String("B") ? QStringLiteral("100") : QString();
    f.qtdParcelas = QStringLiteral("12");
    f.serie = serie;
    f.turma = turma;
    f.chamada = chamada;
    f.periodo = QStringLiteral("M");
    f.tipoMatricula = tipo;
    f.gerarCarne = true;
    f.arquivoRemessa = true;
    f.cobrarMaterial = true;
    f.nomePai = textoCheio(QStringLiteral("JOSÉ ANTÔNIO CONCEIÇÃO"), 40);
    f.nomeMae = textoCheio(QStringLiteral("MARIA APARECIDA DA ASSUNÇÃO"), 40);
    f.telefone = QStringLiteral("(11) 5555-0000");
    f.endereco = textoCheio(QStringLiteral("AVENIDA BRIGADEIRO FARIA LIMA Nº 1.234"), 40);
    f.vila = textoCheio(QStringLiteral("VILA OLÍMPIA"), 30);
    f.bairro = textoCheio(QStringLiteral("JARDIM PAULISTÃO"), 15);
    f.cidade = textoCheio(QStringLiteral("SÃO JOSÉ CAMPOS"), 15);
    f.estadoFamilia = QStringLiteral("SP");
    f.cep = QStringLiteral("12240000");
    return f;
}

// Repeats the words, separated by spaces, until the width is reached, then cuts. "SÃO JOSÉ DOS
// CAMPOS" has 19 letters and spaces, so for 40 it grows to 39 and then 59 and is cut after the
// second space. Words already longer than the width are just cut.
QString textoCheio(const QString& palavras, int largura)
{
    QString t = palavras;
    while (t.size() < largura)
        t += QLatin1Char(' ') + palavras;
    t.truncate(largura);
    // A space in the last place would make the text look one shorter once trimmed. In the example
    // above, position 39 is that space and becomes "Ã", so the text fills its column with a
    // visible, accented letter.
    if (t.endsWith(QLatin1Char(' ')))
        t[largura - 1] = QChar(0x00C3);  // "Ã"
    return t;
}

// Goes by names in a fixed order, so the result is stable: unit 01 gives F1, F2, MUITAS and unit
// 02 gives F3, OUTRO. F4 and TERCEIRO appear once acrescentaUnidade03 has run. TRANSFERIDO,
// BOLSISTA and the students of criaTerceiraUnidade are left out, so a new student who should count
// has to be added to this list.
QStringList Escola::cobrados(const QString& unidade) const
{
    QStringList r;
    for (const char* nome : {"F1", "F2", "MUITAS", "F3", "OUTRO", "F4", "TERCEIRO"}) {
        // A name not enrolled yet gives an empty number, which has no unit and so matches no real
        // one.
        const QString numero = rgm.value(QLatin1String(nome));
        if (unidadeDe.value(numero) == unidade)
            r << numero;
    }
    return r;
}

std::optional<Escola> criaEscola(QString* erroDeFora)
{
    QString descarte;
    // The register helpers write through erro without checking it, so a caller's null is replaced
    // by a local string.
    QString* erro = erroDeFora ? erroDeFora : &descarte;
    const Sessoes restaura;
    sessao().UsuarioLogado = QStringLiteral("SECRETARIA");
    sessao().TipoEscola = 0;

    Escola e;
    // The school is dated by the day the test runs: this year and the one before. Tests should
    // take the years from the result and not write them out.
    const int ano = QDate::currentDate().year();
    e.ano = QString::number(ano);
    e.anoAnterior = QString::number(ano - 1);

    // The units, numbered by their register.
    for (const QString& nome : {QStringLiteral("COLÉGIO MORVALINE - UNIDADE CENTRO - EDUCAÇÃO INFANTIL"),
                                QStringLiteral("COLÉGIO MORVALINE - UNIDADE JARDIM - ENSINO FUNDAMENTAL")})
        if (!cadastraUnidade(textoCheio(nome, 60),
                             textoCheio(QStringLiteral("AVENIDA DOS IPÊS, Nº 455 - ESQUINA COM A RUA DAS ACÁCIAS"), 60), erro))
            return std::nullopt;

    // Parameters of both years and the series of each unit, each in its
    // unit's login as the registers file them.
    const struct {
        const char* unidade;
        const char* serie;
        const char* descricao;
        const char* mensalidade;
        // The same amount as mensalidade, in centavos: "1.590,50" is 159050. The text is what gets
        // typed and the number is what tests compare with, so the two must be changed together.
        qint64 centavos;
        const char* sequencia;
    } series[] = {
        {"01", "1S", "1ª SÉRIE FUN", "1.250,00", 125000, "1"},
        {"01", "2S", "2ª SÉRIE FUN", "1.380,00", 138000, "2"},
        {"02", "1S", "1ª SÉRIE JAR", "1.470,00", 147000, "1"},
        {"02", "2S", "2ª SÉRIE JAR", "1.590,50", 159050, "2"},
    };
    // Parameters for both years are saved before the unit's series. These codes must be the ones
    // that the register gave to the two units above.
    for (const char* unidade : {"01", "02"}) {
        for (const QString& letivo : {e.anoAnterior, e.ano})
            if (!cadastraParametros(QLatin1String(unidade), letivo, erro))
                return std::nullopt;
        for (const auto& s : series) {
            if (qstrcmp(s.unidade, unidade) != 0)
                continue;
            if (!cadastraClasse(QLatin1String(unidade), QLatin1String(s.serie), QString::fromUtf8(s.descricao),
                                QLatin1String(s.mensalidade), QLatin1String(s.sequencia), erro))
                return std::nullopt;
            // The key joins unit and series, since both units have a 1S and a 2S: "01|1S" is
            // 125000 and "02|1S" is 147000.
            e.mensalidade.insert(QLatin1String(unidade) + QLatin1Char('|') + QLatin1String(s.serie), s.centavos);
        }
    }

    // The account the booklet runs number their slips with.
    const std::optional<int> chave = cadastraContaItau(erro);
    if (!chave)
        return std::nullopt;
    // Kept because the billing functions below ask for the account by this key.
    e.chaveDaConta = *chave;

    // The students, saved as the student window saves them.
    const auto salva = [&](const QString& chave, const QString& unidade, const QString& letivo, FichaDoAluno f,
                           const char* modo) -> bool {
        // Set from the year being saved, whatever the form held, so MUITAS gets 10 January of last
        // year on the first save and of this year on the second.
        f.dataMatricula = QStringLiteral("10/01/") + letivo;
        const ResultadoDaGravacao r = salvaAluno(f, unidade, letivo, QStringList{e.anoAnterior, e.ano}, modo);
        if (!r.gravado) {
            *erro = QStringLiteral("o aluno ") + chave + QStringLiteral(" não foi gravado");
            return false;
        }
        // insert replaces an earlier entry. MUITAS is saved twice, and what remains is the second
        // save, with serieDe at 2S. The other maps are keyed by the student's number, not by the
        // name used in tests.
        e.rgm.insert(chave, r.rgm);
        e.unidadeDe.insert(r.rgm, unidade);
        e.serieDe.insert(r.rgm, f.serie);
        e.familiaDe.insert(r.rgm, r.codigoFamilia);
        // Later students join this family through e.familia, so F1 must be saved before F2 and F3.
        // If F1 came later, the code would still be empty and they would ask for new families.
        if (chave == QLatin1String("F1"))
            e.familia = r.codigoFamilia;
        if (chave == QLatin1String("OUTRO"))
            e.familiaDeOutro = r.codigoFamilia;
        return true;
    };
    const QString um = QStringLiteral("01"), dois = QStringLiteral("02");
    // The empty family code makes F1 open the family that F2, in the same unit, and F3, in unit
    // 02, are then enrolled in.
    if (!salva(QStringLiteral("F1"), um, e.ano,
               ficha(QStringLiteral("ANA CAROLINA DE ASSUNÇÃO"), QStringLiteral("1S"), QStringLiteral("A"),
                     QStringLiteral("01"), QStringLiteral("N"), QString()),
               kModoInclusao))
        return std::nullopt;
    if (!salva(QStringLiteral("F2"), um, e.ano,
               ficha(QStringLiteral("JOÃO PEDRO DE ASSUNÇÃO"), QStringLiteral("2S"), QStringLiteral("A"),
                     QStringLiteral("01"), QStringLiteral("N"), e.familia),
               kModoInclusao))
        return std::nullopt;
    if (!salva(QStringLiteral("TRANSFERIDO"), um, e.ano,
               ficha(QStringLiteral("LUÍSA TRANSFERIDA GONÇALVES"), QStringLiteral("1S"), QStringLiteral("A"),
                     QStringLiteral("02"), QStringLiteral("T"), QString()),
               kModoInclusao))
        return std::nullopt;
    // Type "B" makes ficha fill in a discount of 100 percent.
    if (!salva(QStringLiteral("BOLSISTA"), um, e.ano,
               ficha(QStringLiteral("PEDRO BOLSISTA CONCEIÇÃO"), QStringLiteral("1S"), QStringLiteral("A"),
                     QStringLiteral("03"), QStringLiteral("B"), QString()),
               kModoInclusao))
        return std::nullopt;
    // Enrolled last year in 1S, then this year in 2S (the same student, edited).
    FichaDoAluno muitas = ficha(QStringLiteral("MARIANA DAS MUITAS PARCELAS ÁVILA"), QStringLiteral("1S"),
                                QStringLiteral("B"), QStringLiteral("01"), QStringLiteral("N"), QString());
    // Last year's enrolment comes first and as an inclusion, because it creates the student whose
    // number the edit below needs.
    if (!salva(QStringLiteral("MUITAS"), um, e.anoAnterior, muitas, kModoInclusao))
        return std::nullopt;
    // The number ties the second save to the student already stored. Class "B" and call number
    // "01" stay as they were; the series is what changes.
    muitas.rgm = e.rgm.value(QStringLiteral("MUITAS"));
    // The first save opened a new family, so its code is read back from the stored student.
    // Leaving the form's family empty would not name that family in the edit.
    const auto familiaDeMuitas = CarregaAluno(um, e.anoAnterior, muitas.rgm, erro);
    if (!familiaDeMuitas)
        return std::nullopt;
    muitas.codigoFamilia = muitas.familiaMostrada = textoDe(*familiaDeMuitas, "ALUNUMCOD");
    muitas.serie = QStringLiteral("2S");
    if (!salva(QStringLiteral("MUITAS"), um, e.ano, muitas, kModoEdicao))
        return std::nullopt;
    if (!salva(QStringLiteral("F3"), dois, e.ano,
               ficha(QStringLiteral("BEATRIZ DE ASSUNÇÃO"), QStringLiteral("1S"), QStringLiteral("A"),
                     QStringLiteral("01"), QStringLiteral("N"), e.familia),
               kModoInclusao))
        return std::nullopt;
    if (!salva(QStringLiteral("OUTRO"), dois, e.ano,
               ficha(QStringLiteral("OTÁVIO BRAGANÇA MÜLLER"), QStringLiteral("2S"), QStringLiteral("A"),
                     QStringLiteral("02"), QStringLiteral("N"), QString()),
               kModoInclusao))
        return std::nullopt;
    // The last students were saved in unit 02 and left the session there.
    sessao().UnidadeAtual = um;

    // The family tabs: family F pays through a third party.
    if (!gravaColunasDaFamilia(e.familia, QString(),
                               {{QStringLiteral("RESNOMTER"),
                                 textoCheio(QStringLiteral("FUNDAÇÃO EDUCACIONAL SÃO JOÃO BATISTA DE AMPARO À INFÂNCIA"), 200)}},
                               erro))
        return std::nullopt;

    // The plan register: F2's parcel 06 falls due on the 20th with its own value.
    LinhaDoPlano plano;
    // F2 is in series 2S of unit 01, whose monthly fee is 1.380,00. The 1.234,56 stored here
    // therefore shows whether a billing run took the plan's value or the series' one.
    plano.unidade = um;
    plano.ano = e.ano;
    plano.rgm = e.rgm.value(QStringLiteral("F2"));
    plano.parcela = QStringLiteral("06");
    plano.vencimento = QDate(ano, 6, 20);
    plano.valor = 1234.56;
    if (!gravaPlano(nullptr, plano, erro))
        return std::nullopt;

    // An event of each unit under the same code (each unit numbers its
    // own), charged in May to the students of its 1S A class through the
    // events-per-class window's save, which also makes their titles.
    for (const auto& [unidade, valor] : {std::pair{um, 8550}, std::pair{dois, 9575}}) {
        // Unit 01 charges 85,50 and unit 02 charges 95,75 for an event of the same name, so an
        // amount tells which unit's event was read. The class 1S A must already have its students,
        // hence the place of this step after the enrolments.
        const auto codigo = lancaEventoNaTurma(unidade, e.ano, textoCheio(QStringLiteral("PASSEIO AO ZOOLÓGICO"), 30), valor,
                                               QDate(ano, 5, 10), QDate(ano, 5, 31), QStringLiteral("1S"), QStringLiteral("A"),
                                               erro);
        if (!codigo)
            return std::nullopt;
        // The second pass overwrites the first, so one code stands for both units. That holds
        // while each unit has had the same number of events before this one.
        e.evento = *codigo;
    }

    // MUITAS's parcels, typed one by one in the individual generation: the
    // twelve of last year (all overdue) and the twelve of this year.
    for (const QString& letivo : {e.anoAnterior, e.ano}) {
        const auto alunos = billing::alunosParaGeracao(um, letivo, muitas.rgm, true);
        // The query is narrowed to one student number; no match, or more than one, means that the
        // enrolment of that year is not as expected, and the first line could be the wrong one.
        if (!alunos || alunos->size() != 1) {
            *erro = QStringLiteral("MUITAS não foi lido para a geração de ") + letivo;
            return std::nullopt;
        }
        for (int parcela = 1; parcela <= 12; ++parcela) {
            billing::PedidoDeParcela p{um, letivo, QStringLiteral("P"), QStringLiteral("10"), QString::number(parcela),
                                       QString::number(parcela)};
            // The same date, 5 January of last year, is passed for all twenty-four parcels. Any
            // result other than Gravado stops the setup, so a school that is returned has them
            // all.
            if (billing::geraTituloDaParcela(alunos->first(), p, QDate(ano - 1, 1, 5)) != billing::Geracao::Gravado) {
                *erro = QStringLiteral("a parcela %1 de %2 de MUITAS não foi gerada").arg(parcela).arg(letivo);
                return std::nullopt;
            }
        }
    }
    return e;
}

// Adds a unit to a school made by criaEscola and records its students and fees in e. The code in
// u.codigo must be the one that the register will give to the next unit, since cadastraUnidade is
// not told it and the rows below are filed under it. On failure, what was stored before stays, in
// the database and in e.
QString acrescentaUnidade(Escola& e, const UnidadeNova& u)
{
    QString erro;
    const Sessoes restaura;
    sessao().UsuarioLogado = QStringLiteral("SECRETARIA");
    sessao().TipoEscola = 0;
    if (!cadastraUnidade(u.nome, u.endereco, &erro, u.bairro, u.cep))
        return erro;
    for (const QString& letivo : {e.anoAnterior, e.ano})
        if (!cadastraParametros(u.codigo, letivo, &erro))
            return erro;
    // Series are numbered from 1 in the order of the list.
    int sequencia = 0;
    for (const UnidadeNova::Serie& s : u.series) {
        if (!cadastraClasse(u.codigo, s.codigo, s.descricao, s.mensalidade, QString::number(++sequencia), &erro, s.outros))
            return erro;
        e.mensalidade.insert(u.codigo + QLatin1Char('|') + s.codigo, s.centavos);
    }
    // Students go to class A of this year alone, as type "N". Their form has no enrolment date, so
    // salvaAluno gives them 10 January.
    for (const UnidadeNova::Aluno& a : u.alunos) {
        const ResultadoDaGravacao r = salvaAluno(ficha(a.nome, a.serie, QStringLiteral("A"), a.chamada, QStringLiteral("N"), a.familia),
                                                 u.codigo, e.ano, QStringList{e.anoAnterior, e.ano}, kModoInclusao);
        if (!r.gravado)
            return QStringLiteral("o aluno ") + a.chave + QStringLiteral(" não foi gravado");
        e.rgm.insert(a.chave, r.rgm);
        e.unidadeDe.insert(r.rgm, u.codigo);
        e.serieDe.insert(r.rgm, a.serie);
        e.familiaDe.insert(r.rgm, r.codigoFamilia);
    }
    // A unit without an event is complete at this point, and the empty text means success.
    if (u.evento.isEmpty())
        return {};
    // Needed when the unit has no students: the register helpers have put the session back by
    // then, and it would still be on the caller's unit.
    sessao().UnidadeAtual = u.codigo;
    const int ano = e.ano.toInt();
    // The event is charged to class A of the first series, so a unit that has an event needs at
    // least one series.
    if (!lancaEventoNaTurma(u.codigo, e.ano, u.evento, u.centavosDoEvento, QDate(ano, 5, 10), QDate(ano, 5, 31),
                            u.series.first().codigo, QStringLiteral("A"), &erro))
        return erro;
    return {};
}

// A small third unit with one series, two students of new families and an event of 70,25. Turns
// the message of acrescentaUnidade into true or false; erroDeFora may be null.
bool criaTerceiraUnidade(Escola& e, QString* erroDeFora)
{
    UnidadeNova u;
    u.nome = textoCheio(QStringLiteral("COLÉGIO MORVALINE - UNIDADE LAGO - ENSINO MÉDIO"), 60);
    u.endereco = QStringLiteral("RUA DO LAGO, 12");
    u.bairro = QStringLiteral("LAGO AZUL");
    // The fee and the three other values all differ, so an amount found in a test points to the
    // value it came from.
    u.series = {{QStringLiteral("1S"), QStringLiteral("1ª SÉRIE LAG"), QStringLiteral("1.180,00"), 118000,
                 {QStringLiteral("1.100,00"), QStringLiteral("1.050,00"), QStringLiteral("450,00")}}};
    u.alunos = {{QStringLiteral("TERCEIRA1"), QStringLiteral("CLARA DO LAGO MENEZES"), QStringLiteral("1S"), QStringLiteral("01"), {}},
                {QStringLiteral("TERCEIRA2"), QStringLiteral("DAVI DO LAGO FONSECA"), QStringLiteral("1S"), QStringLiteral("02"), {}}};
    u.evento = QStringLiteral("FEIRA DE CIÊNCIAS");
    u.centavosDoEvento = 7025;
    const QString erro = acrescentaUnidade(e, u);
    if (!erro.isEmpty() && erroDeFora)
        *erroDeFora = erro;
    return erro.isEmpty();
}

// This third unit shares a family with the other two: F4 is enrolled in e.familia, so the school
// has to come from criaEscola. TERCEIRO opens a family of his own. The names F4 and TERCEIRO are
// the ones that cobrados looks for.
QString acrescentaUnidade03(Escola& e)
{
    UnidadeNova u;
    u.nome = textoCheio(QStringLiteral("COLÉGIO MORVALINE - UNIDADE BOSQUE - ENSINO MÉDIO"), 60);
    u.endereco = textoCheio(QStringLiteral("RUA DOS JATOBÁS, Nº 12"), 60);
    u.bairro = textoCheio(QStringLiteral("BOSQUE DOS EUCALIPTOS"), 40);
    u.cep = QStringLiteral("12233-000");
    const OutrosValoresDaClasse outros{QStringLiteral("1.300,00"), QStringLiteral("1.250,00"), {}};
    u.series = {{QStringLiteral("1S"), QStringLiteral("1ª SÉRIE BOS"), QStringLiteral("3.333,33"), 333333, outros},
                {QStringLiteral("2S"), QStringLiteral("2ª SÉRIE BOS"), QStringLiteral("2.222,22"), 222222, outros}};
    u.alunos = {{QStringLiteral("F4"), QStringLiteral("CECÍLIA DE ASSUNÇÃO"), QStringLiteral("1S"), QStringLiteral("01"), e.familia},
                {QStringLiteral("TERCEIRO"), QStringLiteral("TOMÁS TERCEIRO DA UNIDADE BOSQUE"), QStringLiteral("2S"),
                 QStringLiteral("02"), {}}};
    return acrescentaUnidade(e, u);
}

// Gives either the full school or none: if the third unit fails, the first two are not returned,
// although their rows remain in the test's database.
std::optional<Escola> criaEscolaDeTresUnidades(QString* erro)
{
    std::optional<Escola> escola = criaEscola(erro);
    if (!escola)
        return escola;
    const QString falha = acrescentaUnidade03(*escola);
    if (!falha.isEmpty()) {
        if (erro)
            *erro = falha;
        return std::nullopt;
    }
    return escola;
}

// Runs the booklet batch for parcel 04, due on 10 April, as if today were 1 February of the
// school's year, so the result does not depend on the day of the test. tipo selects the kind of
// enrolment charged, and the file goes to arquivo.
QString geraParcela04EmLote(const Escola& escola, const QString& unidade, const QString& arquivo, QChar tipo)
{
    billing::PedidoDeCarnes p;
    p.unidade = unidade;
    p.ano = p.anoPrincipal = escola.ano;
    p.tipo = QStringLiteral("P");
    p.tipoDeMatricula = QString(tipo);
    p.dia = 10;
    p.mes = 4;
    p.parcela = QStringLiteral("04");
    p.chaveConta = escola.chaveDaConta;
    p.arquivoDeRemessa = arquivo;
    p.hoje = QDate(escola.ano.toInt(), 2, 1);
    p.usuario = QStringLiteral("ADM");
    const billing::ResultadoDeCarnes r = billing::geraCarnes(p, [](const QString&) {});
    return r.certo ? QString() : QStringLiteral("falhou: ") + r.erro;
}

// With familiaNasDuasUnidades the family row is also copied into unit 02, after the school exists,
// since the copy starts from the stored row. A failed school is returned as it is, without trying
// the copy.
std::optional<Escola> criaEscolaDoCaso(bool familiaNasDuasUnidades, QString* erro)
{
    std::optional<Escola> escola = criaEscola(erro);
    if (escola && familiaNasDuasUnidades)
        arquivaFamiliaTambemNaUnidade02(*escola);
    return escola;
}

// Enrols one more student, in 2S A with number 09 and a new family. The 15 percent is set after
// ficha because ficha leaves the discount blank for type "D". The session stays on unidade
// afterwards.
QString matriculaComDesconto(const Escola& escola, const QString& unidade, const QString& nome)
{
    FichaDoAluno f = ficha(nome, QStringLiteral("2S"), QStringLiteral("A"), QStringLiteral("09"), QStringLiteral("D"), QString());
    f.percDesconto = QStringLiteral("15");
    return salvaAluno(f, unidade, escola.ano, QStringList{escola.anoAnterior, escola.ano}, kModoInclusao).gravado
               ? QString()
               : QStringLiteral("o aluno ") + nome + QStringLiteral(" não foi gravado");
}

// The parcel number is also the month: 4 gives parcel "04", due on 10 April, with the file dated
// 20 March. parcela has to be from 2 to 12, because 1 would ask for day 20 of month 0, which is no
// valid date.
QString geraParcelaComRemessa(const Escola& e, const QString& unidade, int parcela, const QString& arquivo)
{
    billing::PedidoDeGeracao p;
    p.unidade = unidade;
    p.ano = e.ano;
    p.dia = 10;
    p.mes = parcela;
    p.parcela = QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0'));
    p.tipo = QStringLiteral("P");
    p.caminho = arquivo;
    bool ok = false;
    // The header is the one linked to the school's account. If several were, the last one read
    // would be used.
    for (const billing::HeaderDeRemessa& h : billing::leHeadersDeRemessa(&ok))
        if (h.CHAVE_CTC == e.chaveDaConta)
            p.header = h;
    p.conta = billing::leContaDeRemessa(e.chaveDaConta, &ok);
    p.dataDeGravacao = QDate(e.ano.toInt(), parcela - 1, 20);
    p.constantes = billing::ConstantesDeRemessa{QStringLiteral("00000000000004540691"),
                                                QStringLiteral("RUA DA ESCOLA, 100").leftJustified(40, QLatin1Char(' ')),
                                                QStringLiteral("13010"), QStringLiteral("12345")};
    const billing::ResultadoDaGeracao r = billing::GeracaoDeRemessa(p).executa();
    return r.situacao == billing::ResultadoDaGeracao::Situacao::Concluida ? QString() : QStringLiteral("falhou: ") + r.erro;
}

// Writes one file per unit, "lote01.rem" and "lote02.rem", inside pasta. The first failure ends
// the run, so unit 02 is not billed when unit 01 fails. The session is left on the last unit tried
// and on the school's year.
QString geraParcela04NasDuasUnidades(const Escola& escola, const QString& pasta)
{
    for (const QString& unidade : {QStringLiteral("01"), QStringLiteral("02")}) {
        sessao().UnidadeAtual = unidade;
        sessao().AnoLetivo = escola.ano;
        const QString falha = geraParcela04EmLote(escola, unidade, pasta + QStringLiteral("/lote") + unidade + QStringLiteral(".rem"),
                                                  QLatin1Char('G'));
        if (!falha.isEmpty())
            return falha;
    }
    return {};
}

void arquivaFamiliaTambemNaUnidade02(const Escola& escola)
{
    QSqlQuery q(db::ibdb());
    // Copies the family's row with just the unit changed to '02', so the same family code exists
    // in both units. The columns inserted and selected must stay in the same order. Run it after
    // criaEscola has stored the third-party payer, or the copy will lack it.
    q.prepare(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESNOMTER, RESNUMTEL, "
                             "RESDESEND, RESDESBAI, RESDESCID, RESDESUFE, RESNUMCEP) SELECT '02', RESNUMCOD, RESNOMPAI, "
                             "RESNOMMAE, RESNOMTER, RESNUMTEL, RESDESEND, RESDESBAI, RESDESCID, RESDESUFE, RESNUMCEP "
                             "FROM XOVDRES WHERE RESNUMCOD = ?"));
    q.addBindValue(escola.familia);
    // With no way to report an error to the caller, a failed copy ends the whole test process.
    if (!q.exec())
        qFatal("the family row could not be copied: %s", qPrintable(q.lastError().text()));
}

// The product is filed under the session's unit, switched for this call and then restored. preco
// is typed text, like the other amounts.
bool cadastraProduto(const QString& unidade, const QString& descricao, const QString& preco, QString* erro)
{
    const Sessoes restaura;
    sessao().UnidadeAtual = unidade;
    return gravaNoCadastro<TFrm_Cadastro_Produtos_Unit>({{"PRODDESPRO", descricao}, {"PRODPRVND", preco}}, erro);
}

// Writes parcels "01", "02" and so on up to parcelas, asking vencimento for each due date with the
// number counted from 1. No value is set on the lines, just the date. It stops at the first line
// refused, leaving the earlier ones stored; with parcelas at 0 it writes nothing and returns true.
bool gravaPlanoDoAno(const QString& unidade, const QString& ano, const QString& rgm, int parcelas,
                     const std::function<QDate(int)>& vencimento, QString* erro)
{
    for (int k = 1; k <= parcelas; ++k) {
        LinhaDoPlano plano;
        plano.unidade = unidade;
        plano.ano = ano;
        plano.rgm = rgm;
        plano.parcela = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
        plano.vencimento = vencimento(k);
        if (!gravaPlano(nullptr, plano, erro))
            return false;
    }
    return true;
}

// The same kind of batch as geraParcela04EmLote, but for a chosen parcel and account. The run is
// dated 1 February, so parcel 1, due on 10 January, would already be late.
QString geraLoteNaConta(const Escola& e, const QString& unidade, int parcela, int conta, const QString& pasta)
{
    billing::PedidoDeCarnes p;
    p.unidade = unidade;
    p.ano = p.anoPrincipal = e.ano;
    p.tipo = QStringLiteral("P");
    p.tipoDeMatricula = QStringLiteral("G");
    p.dia = 10;
    p.mes = parcela;
    p.parcela = QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0'));
    p.chaveConta = conta;
    // Account and parcel are both in the name, so runs for different accounts can share a folder:
    // account 2 and parcel 5 give "conta2-05.rem". The unit is not in it, so two units billed for
    // the same pair need separate folders.
    p.arquivoDeRemessa = pasta + QStringLiteral("/conta%1-%2.rem").arg(conta).arg(p.parcela);
    p.hoje = QDate(e.ano.toInt(), 2, 1);
    p.usuario = QStringLiteral("ADM");
    const billing::ResultadoDeCarnes r = billing::geraCarnes(p, [](const QString&) {});
    return r.certo ? QString() : QStringLiteral("falhou: ") + r.erro;
}

}  // namespace escola_das_janelas
