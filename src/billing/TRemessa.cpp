/*
 * Turns an account and its titles into the fixed-width records of a bank remittance file. The
 * layout code picks the record definitions; each Grava method fills a map of named values, and
 * grava adds the sequence number, has the map laid out as text and writes it. GravaHeader restarts
 * the numbering and keeps the company name and tax number that the detail records reuse, so it
 * must come before GravaDetalhe. The first failure discards the file and sets falhou_, after which
 * grava and GravaTrailler refuse to write until AbreArquivo succeeds again.
 */
#include "billing/TRemessa.h"

#include "billing/TAlunoFina.h"
#include "billing/TCarne.h"
#include "cnab/Layouts.h"
#include "cnab/Texto.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/ui/Mensagens.h"

#include <QDir>
#include <QFileInfo>

namespace billing {

namespace {

using namespace cnab::layouts;

const QString kItau172 = QStringLiteral("341172");
const QString kItau175 = QStringLiteral("341175");
const QString kItau109 = QStringLiteral("341109");
const QString kBradesco = QStringLiteral("237009");
const QString kSantander = QStringLiteral("033102");

// Name and digits-only tax number of whoever pays. Both stay empty when pagador finds no matching
// type.
struct Pagador {
    QString nome;
    QString numero;
};

// The payer by ALUMAERES: "P" father, "M" mother, "T" third party; an empty
// value means the father only where the layout says so.
Pagador pagador(const TAlunoFina& a, bool paiQuandoVazio)
{
    // The type is trimmed but its case is kept, so "P " means the father while "p" matches nothing
    // and gives an empty payer.
    QString tipo = a.ALUMAERES.trimmed();
    if (tipo.isEmpty() && paiQuandoVazio)
        tipo = QStringLiteral("P");
    if (tipo == QLatin1String("P"))
        return {a.RESNOMPAI, cnab::SoNumeros(a.RESCPFPAI)};
    if (tipo == QLatin1String("M"))
        return {a.RESNOMMAE, cnab::SoNumeros(a.RESCPFMAE)};
    if (tipo == QLatin1String("T"))
        return {a.RESNOMTER, cnab::SoNumeros(a.RESCPF)};
    return {};
}

// The payer's name and tax number, with the kind of the number (CPF or
// CNPJ), as every detail record names its payer.
void pagadorNoRegistro(cnab::Valores& v, const Pagador& p)
{
    v.insert(QStringLiteral("nome do pagador"), p.nome);
    v.insert(QStringLiteral("número do pagador"), p.numero);
    v.insert(QStringLiteral("tipo de inscrição do pagador"), cnab::TipoDeInscricao(p.numero));
}

QString mensagemDaSerie(const TAlunoFina& a)
{
    // The grade is padded to 20 columns but not cut: "3" is followed by 19 spaces, so the class
    // part starts at the same place for grades of up to 20 characters, and a longer one pushes it
    // to the right.
    return QStringLiteral("SERIE: ") + a.CLADESSER.leftJustified(20, QLatin1Char(' ')) + QStringLiteral("  TURMA: ") + a.HISTIPTUR;
}

// The value of the layouts that bill the student's own fee: HISVALOR when
// above 0, else the class's CLAVALIND.
Dinheiro valorDoAluno(const TAlunoFina& a) { return a.HISVALOR.positivo() ? a.HISVALOR : a.CLAVALIND; }

}  // namespace

TRemessa::TRemessa() : hoje_(QDate::currentDate()), constantes_(ConstantesDeRemessa::daConfiguracao()) {}

void TRemessa::DefineLayout(const QString& codigo)
{
    Layout = codigo;
    // A note of the record size for users of this public field. grava doesn't read it: the length
    // it checks against is layout.tamanho.
    TamanhoRegistro = (codigo == kItau172 || codigo == kItau175 || codigo == kItau109 || codigo == kSantander) ? 400 : 0;
}

bool TRemessa::layoutConhecido() const
{
    return Layout == kItau172 || Layout == kItau175 || Layout == kItau109 || Layout == kBradesco || Layout == kSantander;
}

QString TRemessa::Replicate(const QString& texto, int vezes) { return vezes > 0 ? texto.repeated(vezes) : QString(); }

bool TRemessa::AbreArquivo(const QString& caminho)
{
    // A layout the writer does not know would make an empty file for the
    // bank: nothing is created.
    if (!layoutConhecido()) {
        erro_ = QStringLiteral("O programa não grava arquivos de remessa no layout %1 (banco e carteira da conta). "
                               "Nenhum arquivo foi gravado.")
                    .arg(Layout);
        ui::erro(QStringLiteral("Erro"), erro_);
        return false;
    }
    const QFileInfo info(caminho);
    if (!info.absoluteDir().exists()) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("A pasta do arquivo de remessa indicado não existe."));
        return false;
    }
    // The folder test comes first, so abre isn't attempted on a path that is a directory, and the
    // message can give that as the reason instead of the file's own error.
    if (info.isDir() || !arquivo_.abre(caminho)) {
        erro_ = QStringLiteral("Não foi possível criar o arquivo de remessa %1.\n%2")
                    .arg(QDir::toNativeSeparators(caminho), info.isDir() ? QStringLiteral("É uma pasta.") : arquivo_.erro());
        ui::erro(QStringLiteral("Erro"), erro_);
        return false;
    }
    caminho_ = caminho;
    // Cleared only once the new file is open, which lets the same object write another file after
    // a failed one.
    falhou_ = false;
    return true;
}

// The single way out for a failed write. It returns false so that callers can write "return
// falha(...)", and it sets falhou_ before discarding the file, which makes arquivoPorConcluir
// answer null from then on.
bool TRemessa::falha(const QString& texto)
{
    falhou_ = true;
    erro_ = texto;
    arquivo_.descarta();
    if (mostraFalhas_)
        ui::erro(QStringLiteral("Erro"), texto);
    return false;
}

bool TRemessa::grava(const cnab::Layout& layout, cnab::Valores& valores, const Contexto& contexto)
{
    // Stops at once after an earlier failure, so the first message in erro_ isn't replaced by
    // later ones.
    if (falhou_ || !arquivo_.aberto())
        return false;
    // Set on each call, over the value left by the previous one. A title that writes two records
    // from the same map therefore gets two numbers: after header 1, the first title of layout
    // 341172 takes 2 for its detail and 3 for its message.
    valores.insert(QStringLiteral("sequência"), qint64(Sequencia));
    valores.insert(QStringLiteral("data de gravação"), hoje_);
    QString erroDoCampo;
    const QString registro = cnab::monta(layout, valores, &erroDoCampo);
    // A null string is the failure signal, with the reason in erroDoCampo. contexto is called only
    // on this path, to say which title or account the field belongs to.
    if (registro.isNull())
        return falha(contexto() + QLatin1Char('\n') + erroDoCampo + QStringLiteral("\nO arquivo de remessa não foi gravado."));
    if (!arquivo_.grava(registro, layout.tamanho))
        return falha(QStringLiteral("Erro ao gravar o arquivo de remessa %1: %2").arg(QDir::toNativeSeparators(caminho_), arquivo_.erro()));
    // Advanced only after the record is in the file, so the numbers run without gaps and Sequencia
    // holds the number of the next record.
    ++Sequencia;
    return true;
}

bool TRemessa::GravaHeader(const HeaderDeRemessa& header, const ContaDeRemessa& conta)
{
    Sequencia = 1;
    // An unknown layout counts as success with nothing written, here and in GravaDetalhe.
    // AbreArquivo is where such a layout is turned down with a message.
    if (!layoutConhecido())
        return true;
    const Contexto contexto = [&] {
        return QStringLiteral("Header com tamanho diferente (conta %1, layout %2).").arg(conta.CTC_CHAVE).arg(Layout);
    };
    // Digits only, also for an account stored before that was the rule.
    CpfCnpjEmpresa = cnab::SoNumeros(conta.CTC_CPFCNPJ);
    cnab::Valores v;
    v.insert(QStringLiteral("NOMEMP"), header.NOMEMP);
    v.insert(QStringLiteral("CODBAN"), header.CODBAN);
    if (Layout == kBradesco) {
        // The Bradesco header carries a number taken from the database, so it is taken and written
        // inside a unit of work. motivo starts with the error of a unit that didn't begin; if it
        // did begin, tomaNumeroDeRemessa gets the chance to fill it in.
        db::UnidadeDeTrabalho trabalho;
        QString motivo = trabalho.erro();
        const auto numero = trabalho.iniciada() ? tomaNumeroDeRemessa(conta.CTC_CHAVE, &motivo) : std::nullopt;
        if (!numero)
            return falha(motivo + QStringLiteral("\nO arquivo de remessa não foi gravado."));
        NumeroRemessa = *numero;
        // Cut to 30 characters and padded to 30. The other layouts, further down, only pad, so
        // there a longer name reaches the record layout whole.
        NomeEmpresa = header.NOMEMP.left(30).leftJustified(30, QLatin1Char(' '));
        v.insert(QStringLiteral("código da empresa no Bradesco (BRADESCO_CODIGO_EMPRESA)"), constantes_.codigoEmpresaBradesco);
        v.insert(QStringLiteral("número da remessa"), qint64(NumeroRemessa));
        if (!grava(headerBradesco009(), v, contexto))
            return false;
        // The commit comes after the header is written: a header that doesn't fit leaves above,
        // before the number is confirmed. If the commit itself fails, falha discards the file that
        // already holds the header.
        if (!trabalho.commit())
            return falha(QStringLiteral("Não foi possível gravar o número da remessa da conta %1: %2")
                             .arg(conta.CTC_CHAVE)
                             .arg(trabalho.erro()));
        return true;
    }
    NomeEmpresa = header.NOMEMP.leftJustified(30, QLatin1Char(' '));
    // The first pair spells out its type so that the remaining braces can be deduced from it. The
    // text on the left is the key under which the value enters the map, so it must match the name
    // used in the header layouts.
    for (const auto& [nome, valor] : {std::pair{"CODREG", header.CODREG}, {"CODREM", header.CODREM}, {"LITREM", header.LITREM},
                                      {"CODSER", header.CODSER}, {"LITSER", header.LITSER}, {"NOMBAN", header.NOMBAN},
                                      {"CTC_AGCEDENTE", conta.CTC_AGCEDENTE}, {"CTC_CEDENTE", conta.CTC_CEDENTE},
                                      {"CTC_CODCEDENTE", conta.CTC_CODCEDENTE}})
        v.insert(QString::fromLatin1(nome), valor);
    return grava(Layout == kSantander ? headerSantander102() : headerItau(), v, contexto);
}

// Collects the values that the detail layouts share. Each detalhe method then adds its own or
// inserts again under the same key to replace one, so this call has to come first in them.
// NomeEmpresa and CpfCnpjEmpresa are whatever the last GravaHeader left.
cnab::Valores TRemessa::valoresDoTitulo(const TAlunoFina& a, const TCarne& c) const
{
    cnab::Valores v;
    v.insert(QStringLiteral("agência (CTC_AGCEDENTE)"), c.Agencia);
    v.insert(QStringLiteral("conta (CTC_CEDENTE)"), c.Conta);
    v.insert(QStringLiteral("dígito da conta (CTC_CODCEDENTE)"), c.CodigoCedente);
    v.insert(QStringLiteral("carteira (CARTEIRA)"), c.Carteira);
    v.insert(QStringLiteral("CARNOSSO"), c.CARNOSSO);
    v.insert(QStringLiteral("CARDIGITO"), c.CARDIGITO);
    v.insert(QStringLiteral("CARDATVEN"), c.CARDATVEN);
    // The issue date: the day the title was generated, or the file's when the
    // title keeps none (a title of this run is generated today).
    v.insert(QStringLiteral("CARDATA"), c.CARDATA.isValid() && c.CARDATA > QDate(1950, 1, 1) ? c.CARDATA : hoje_);
    v.insert(QStringLiteral("CARNUMBAN"), c.CARNUMBAN);
    v.insert(QStringLiteral("CARVALCAR"), c.CARVALCAR.arredondaParaCentavos());
    v.insert(QStringLiteral("HISNUMMAT"), a.HISNUMMAT);
    v.insert(QStringLiteral("endereço"), a.RESDESEND + QLatin1Char(' ') + a.RESCOMPLE);
    v.insert(QStringLiteral("RESDESBAI"), a.RESDESBAI);
    v.insert(QStringLiteral("CEP"), cnab::SoNumeros(a.RESNUMCEP));
    v.insert(QStringLiteral("RESDESCID"), a.RESDESCID);
    v.insert(QStringLiteral("RESDESUFE"), a.RESDESUFE);
    v.insert(QStringLiteral("nome da empresa"), NomeEmpresa);
    v.insert(QStringLiteral("CPF/CNPJ da empresa (CTC_CPFCNPJ)"), CpfCnpjEmpresa);
    // With its seven-character label the message has at most 69 characters.
    v.insert(QStringLiteral("mensagem do aluno"), QStringLiteral("ALUNO: ") + a.ALUNOMALU.left(62));
    v.insert(QStringLiteral("mensagem da série"), mensagemDaSerie(a));
    return v;
}

bool TRemessa::GravaDetalhe(const TAlunoFina& aluno, const TCarne& carne)
{
    if (!layoutConhecido())
        return true;
    // Built only when a record does not fit.
    const Contexto contexto = [&] {
        // All the values go into one arg call, which replaces the markers in a single pass. A
        // percent sign followed by a digit in a student's name is thus not taken for another
        // marker.
        return QStringLiteral("O título do RGM %1, parcela %2, tipo %3 (nosso número %4), aluno %5, não pode ser escrito no layout %6.")
            .arg(aluno.HISNUMMAT, carne.CARNUMPAR, carne.CARTIPPAG, carne.CARNOSSO, aluno.ALUNOMALU.trimmed(), Layout);
    };
    if (Layout == kItau172)
        return detalheItau172(aluno, carne, contexto);
    if (Layout == kItau175)
        return detalheItau175(aluno, carne, contexto);
    if (Layout == kItau109)
        return detalheItau109(aluno, carne, contexto);
    if (Layout == kBradesco)
        return detalheBradesco(aluno, carne, contexto);
    // The layout is known to be one of the five and four were tested above, so only Santander
    // remains.
    return detalheSantander(aluno, carne, contexto);
}

bool TRemessa::detalheItau172(const TAlunoFina& a, const TCarne& c, const Contexto& contexto)
{
    cnab::Valores v = valoresDoTitulo(a, c);
    const Pagador p = pagador(a, true);
    // For student number "12345", instalment "03" and year "2025" this gives "123450325" and a
    // closing space. right(2) gives the same for a year stored as "25".
    v.insert(QStringLiteral("número do documento"), a.HISNUMMAT + c.CARNUMPAR + c.CARANOLET.right(2) + QLatin1Char(' '));
    pagadorNoRegistro(v, p);
    // The value is what the title charges, its discount already taken: the
    // message gives none, or the payer would be granted it twice.
    v.insert(QStringLiteral("mensagem de desconto"), QString());
    // The message record is written only if the detail succeeded. Both come from the same map,
    // which is why the message's own value was inserted before either was written.
    return grava(cnab::layouts::detalheItau172(), v, contexto) && grava(mensagemItau172(), v, contexto);
}

bool TRemessa::detalheItau175(const TAlunoFina& a, const TCarne& c, const Contexto& contexto)
{
    cnab::Valores v = valoresDoTitulo(a, c);
    // No fallback to the father here: an empty payer type leaves name and number empty in the
    // record.
    const Pagador p = pagador(a, false);
    pagadorNoRegistro(v, p);
    return grava(cnab::layouts::detalheItau175(), v, contexto);
}

bool TRemessa::detalheItau109(const TAlunoFina& a, const TCarne& c, const Contexto& contexto)
{
    cnab::Valores v = valoresDoTitulo(a, c);
    const Pagador p = pagador(a, true);
    const Dinheiro valor = valorDoAluno(a);
    v.insert(QStringLiteral("valor"), valor.arredondaParaCentavos());
    // The discount is worked out from the unrounded fee and then rounded by itself, so value and
    // discount are each rounded once.
    v.insert(QStringLiteral("desconto"), valor.descontoDe(a.ALUPERDES).arredondaParaCentavos());
    // mid(2, 2) takes the third and fourth characters, "25" from "2025", so it relies on a
    // four-digit year. The title's check digit closes the number.
    v.insert(QStringLiteral("número do documento"), a.HISNUMMAT + c.CARNUMPAR + c.CARANOLET.mid(2, 2) + c.CARDIGITO);
    pagadorNoRegistro(v, p);
    // City and state are tested separately. A title with a city but no state keeps its city and
    // gets only "SP".
    if (a.RESDESCID.trimmed().isEmpty())
        v.insert(QStringLiteral("RESDESCID"), QStringLiteral("SAO PAULO"));
    if (a.RESDESUFE.trimmed().isEmpty())
        v.insert(QStringLiteral("RESDESUFE"), QStringLiteral("SP"));
    return grava(cnab::layouts::detalheItau109(), v, contexto);
}

bool TRemessa::detalheBradesco(const TAlunoFina& a, const TCarne& c, const Contexto& contexto)
{
    cnab::Valores v = valoresDoTitulo(a, c);
    const Pagador p = pagador(a, false);
    const Dinheiro valor = valorDoAluno(a);
    const bool terceiro = a.ALUMAERES.trimmed() == QLatin1String("T");
    v.insert(QStringLiteral("valor"), valor.arredondaParaCentavos());
    v.insert(QStringLiteral("desconto"), valor.descontoDe(a.ALUPERDES).arredondaParaCentavos());
    pagadorNoRegistro(v, p);
    // Must follow pagadorNoRegistro, which puts the uncut name under this same key. Third parties
    // keep 40 characters and parents 30.
    v.insert(QStringLiteral("nome do pagador"), p.nome.left(terceiro ? 40 : 30));
    v.insert(QStringLiteral("endereço do pagador no Bradesco (BRADESCO_ENDERECO)"), constantes_.enderecoBradesco);
    v.insert(QStringLiteral("prefixo do CEP no Bradesco (BRADESCO_PREFIXO_CEP)"), constantes_.prefixoCepBradesco);
    return grava(detalheBradesco009(), v, contexto) && grava(mensagemBradesco009(), v, contexto);
}

bool TRemessa::detalheSantander(const TAlunoFina& a, const TCarne& c, const Contexto& contexto)
{
    cnab::Valores v = valoresDoTitulo(a, c);
    const Pagador p = pagador(a, true);
    v.insert(QStringLiteral("agência no Santander (SANTANDER_AGENCIA)"), constantes_.agenciaSantander);
    pagadorNoRegistro(v, p);
    // Replaces the name that pagadorNoRegistro has just inserted. Accents are removed before the
    // cut, so the 30 characters are counted on the text that is written.
    v.insert(QStringLiteral("nome do pagador"), cnab::TiraAcentos(p.nome).left(30));
    return grava(detalheSantander102(), v, contexto);
}

bool TRemessa::GravaTrailler(const TraillerDeRemessa& trailler)
{
    if (falhou_ || !arquivo_.aberto())
        return false;
    if (layoutConhecido()) {
        cnab::Valores v;
        v.insert(QStringLiteral("CODREG"), trailler.CODREG);
        const Contexto contextoDoTrailer = [] { return QStringLiteral("Trailer da remessa."); };
        // The Itaú and Santander layouts share one trailer; only Bradesco has its own. It goes
        // through grava like the other records and so takes the next sequence number.
        const bool certo = Layout == kBradesco ? grava(traillerBradesco009(), v, contextoDoTrailer)
                                               : grava(traillerItau(), v, contextoDoTrailer);
        if (!certo)
            return false;
    }
    // Flushing can still reveal a write error that the single writes didn't report. Checking it
    // here means the file is offered for conclusion only if its contents went out.
    if (!arquivo_.descarrega())
        return falha(QStringLiteral("Erro ao gravar o arquivo de remessa %1: %2").arg(QDir::toNativeSeparators(caminho_), arquivo_.erro()));
    return true;
}

// The pointer is to a member, so it is valid only while this object lives, and the object keeps
// ownership. It tests for an open file without failure, not for the trailer, so callers must ask
// only after GravaTrailler has returned true.
cnab::ArquivoCnab* TRemessa::arquivoPorConcluir() { return !falhou_ && arquivo_.aberto() ? &arquivo_ : nullptr; }

}  // namespace billing
