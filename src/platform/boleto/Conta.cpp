/*
 * Numbers the documents of a bank account, builds their bar-code data and writes the remittance
 * file, with the rules chosen by the bank code in Banco. numera gives a document its nosso número
 * and check digit, which campoLivre, codigoDeBarras and the remittance records then read, so it
 * must come first. gravaRemessa numbers all documents and then drives a Remessa through abre,
 * grava for each document and fecha. The Remessa keeps the record sequence and the account fields
 * that abre prepares. Failures return false or an empty string, with the reason in erro when the
 * caller passed one.
 */
#include "platform/boleto/Conta.h"

#include "cnab/Arquivo.h"
#include "cnab/Digitos.h"
#include "cnab/Layouts.h"
#include "cnab/Texto.h"
#include "db/Configuracao.h"
#include "db/NossoNumero.h"
#include "platform/boleto/CodigoDeBarras.h"
#include "platform/boleto/ContadorDaConta.h"
#include "platform/boleto/Convenio.h"
#include "platform/report/Relatorio.h"

#include <QDir>

namespace boleto {

namespace {

// Gives exactly largura digits: a short value gets zeros on the left and a long one keeps its
// rightmost digits. At width 4, "12" becomes "0012" and "12345" becomes "2345". The fixed-width
// fields below depend on this.
QString digitos(const QString& texto, int largura) { return cnab::SoNumeros(texto).right(largura).rightJustified(largura, QLatin1Char('0')); }

// Blanks are ignored, and an empty text counts as all zeros.
bool todosZeros(const QString& texto)
{
    for (const QChar c : texto)
        if (c != QLatin1Char('0') && !c.isSpace())
            return false;
    return true;
}

void poeErro(QString* erro, const QString& texto)
{
    if (erro)
        *erro = texto;
}

// Banco do Brasil's nosso-número digit: modulo 11 with weights 9 down to 2
// from the rightmost digit; the remainder is the digit, 10 written "X".
QString digitoBancoDoBrasil(const QString& nosso)
{
    // For a number ending in 12 with zeros before it, the sum is 2 x 9 + 1 x 8 = 26, and the
    // remainder 4 is the digit.
    int soma = 0;
    int peso = 9;
    for (qsizetype i = nosso.size() - 1; i >= 0; --i) {
        soma += nosso.at(i).digitValue() * peso;
        peso = peso == 2 ? 9 : peso - 1;
    }
    const int resto = soma % 11;
    return resto == 10 ? QStringLiteral("X") : QString::number(resto);
}

QString paraBanco(const QString& texto) { return cnab::TiraAcentos(texto.trimmed()).toUpper(); }

}  // namespace

namespace {
// Splits only at the exact text "<br>" and drops blank lines, so "A<br> <br>B" gives two lines. A
// line's index therefore counts the lines with text, which matters to the Bradesco messages taken
// by index.
QStringList linhasDe(const QString& texto)
{
    QStringList linhas;
    for (const QString& linha : texto.split(QStringLiteral("<br>")))
        if (!linha.trimmed().isEmpty())
            linhas.append(linha.trimmed());
    return linhas;
}
}  // namespace

QStringList Documento::linhasDeInstrucao() const { return linhasDe(InstrucoesCaixa); }
QStringList Documento::linhasDoDemonstrativo() const { return linhasDe(Demonstrativo); }

// The bank settings are read once, when the account object is built; a setting changed later
// reaches only accounts built after it.
TContaCorrente::TContaCorrente()
    : CodigoEmpresaBradesco(db::configuracao(QStringLiteral("BRADESCO_CODIGO_EMPRESA"))),
      EnderecoBradesco(db::configuracao(QStringLiteral("BRADESCO_ENDERECO"))),
      PrefixoCepBradesco(db::configuracao(QStringLiteral("BRADESCO_PREFIXO_CEP"))),
      AgenciaSantander(db::configuracao(QStringLiteral("SANTANDER_AGENCIA")))
{
}
TContaCorrente::~TContaCorrente() = default;

// The reference points into documentos_, and appending can move the elements. Fill the document
// before asking for the next one, and do not keep the reference.
Documento& TContaCorrente::novoDocumento()
{
    documentos_.append(Documento{});
    return documentos_.last();
}

// The width does not include the check digit. 0 stands for a bank without slips, and numera and
// campoLivre refuse it.
int TContaCorrente::tamanhoDoNossoNumero() const
{
    if (Banco == QLatin1String("341"))
        return 8;
    if (Banco == QLatin1String("237") || Banco == QLatin1String("001"))
        return 11;
    if (Banco == QLatin1String("033"))
        return 7;
    return 0;
}

// For Bradesco, an account with a stored key must come from XOVDCTC; one without a key (Chave up
// to 0) is accepted and counts its remittances in memory.
bool TContaCorrente::bancoComRemessa() const
{
    if (Banco == QLatin1String("237"))
        return Chave <= 0 || TabelaDaConta == Tabela::XOVDCTC;
    return Banco == QLatin1String("341") || Banco == QLatin1String("033");
}

namespace {
// The nosso número a document was handed (digits only, leading zeros beyond
// the bank's width dropped) and the check digit handed with it.
QString nossoDado(const Documento& d, int tamanho, QString* digitoDado)
{
    QString nosso = d.NossoNumero.trimmed();
    // One character more than the width, after a full run of digits, is read as the check digit,
    // which may be a letter: at width 11, "12345678901P" gives the number 12345678901 and the
    // digit P. This comes before the zeros are dropped, so at width 8 a nine-digit text is split
    // this way even when it starts with 0.
    if (nosso.size() == tamanho + 1 && cnab::SoNumeros(nosso.left(tamanho)).size() == tamanho) {
        *digitoDado = nosso.right(1);  // handed over with its digit
        nosso.chop(1);
    }
    nosso = cnab::SoNumeros(nosso);
    // Only zeros may be cut. A number too long in its other digits keeps its length, and numera
    // refuses it.
    if (nosso.size() > tamanho && todosZeros(nosso.left(nosso.size() - tamanho)))
        nosso = nosso.right(tamanho);  // leading zeros beyond the bank's width
    return nosso;
}
}  // namespace

// Reads the number in the same way as numera, so the count made in numeraTodos matches the numbers
// numera will take.
bool TContaCorrente::precisaDeNumero(const Documento& d) const
{
    QString digito;
    const QString nosso = nossoDado(d, tamanhoDoNossoNumero(), &digito);
    return db::semNossoNumero(nosso);
}

QString TContaCorrente::chaveDoConvenio() const
{
    return db::convenioDaConta(Banco, CodigoAgencia, NumeroContaCorrente, Carteira, CodigoCedente).chave();
}

// Takes a run of consecutive numbers in one call, which numera then hands out one by one. An
// account without a stored key has nothing to reserve, and that counts as success. A new
// reservation replaces what was left of an earlier one.
bool TContaCorrente::reservaNossosNumeros(int quantidade, QString* erro)
{
    if (Chave <= 0 || quantidade <= 0)
        return true;
    // The two tables have separate functions for taking numbers, and Chave is a key in the table
    // that TabelaDaConta names. The same choice is made in numera for a single number.
    const auto primeiro = TabelaDaConta == Tabela::CONTASCORRENTES
                              ? tomaNossosNumerosDaContaDeBoletos(Chave, quantidade, erro)
                              : tomaNossosNumeros(Chave, quantidade, erro);
    if (!primeiro)
        return false;
    proximoReservado_ = *primeiro;
    reservados_ = quantidade;
    return true;
}

// Keeps a number the document already has, or takes the next one, then pads it to the bank's width
// and sets its check digit. The bank and its agreement are checked first, so a refused account
// uses up no number.
bool TContaCorrente::numera(Documento& d, QString* erro)
{
    const int tamanho = tamanhoDoNossoNumero();
    if (tamanho == 0) {
        poeErro(erro, QStringLiteral("O banco %1 não tem boleto neste sistema.").arg(Banco));
        return false;
    }
    if (const QString recusa = recusaDoConvenio(Banco, CodigoCedente); !recusa.isEmpty()) {
        poeErro(erro, recusa);
        return false;
    }
    QString digitoDado;
    QString nosso = nossoDado(d, tamanho, &digitoDado);
    if (db::semNossoNumero(nosso)) {
        // A digit that came with an empty number belongs to no number, so it must not be kept for
        // the one taken now.
        digitoDado.clear();
        qint64 numero = 0;
        // Numbers come first from the reservation, then one at a time from the stored counter, and
        // for an account without a key from the range held in memory.
        if (Chave > 0 && reservados_ > 0) {
            numero = proximoReservado_++;
            --reservados_;
        } else if (Chave > 0) {
            const auto tomado = TabelaDaConta == Tabela::CONTASCORRENTES ? tomaNossoNumeroDaContaDeBoletos(Chave, erro)
                                                                         : tomaNossoNumero(Chave, erro);
            if (!tomado)
                return false;
            numero = *tomado;
        } else {
            // A negative value means the counter has not started. It starts from
            // ProximoNossoNumero, and a text that is empty or not a number reads as 0 and is
            // raised to 1.
            if (proximoEmMemoria_ < 0)
                proximoEmMemoria_ = qMax<qint64>(1, ProximoNossoNumero.trimmed().toLongLong());
            bool temFim = false;
            const qint64 fim = FimNossoNumero.trimmed().toLongLong(&temFim);
            // The end of the range is itself usable: with an end of 500, number 500 is given and
            // 501 refused. An end that is empty, unreadable or zero sets no limit.
            if (temFim && fim > 0 && proximoEmMemoria_ > fim) {
                poeErro(erro, QStringLiteral("A faixa de nosso número da conta acabou (até %1).").arg(FimNossoNumero.trimmed()));
                return false;
            }
            numero = proximoEmMemoria_++;
            // Writes the next number back to the account's field, so the field follows the counter
            // in memory.
            ProximoNossoNumero = QString::number(proximoEmMemoria_);
        }
        // The number is added to the base and not joined to it as text, so a sixth digit would
        // carry into the digits of the base.
        if (Banco == QLatin1String("001") && numero > 99999) {
            poeErro(erro, QStringLiteral("O nosso número %1 passa de 5 dígitos.").arg(numero));
            return false;
        }
        nosso = QString::number(baseDoNossoNumero(Banco, CodigoCedente) + numero).rightJustified(tamanho, QLatin1Char('0'));
        // rightJustified pads but does not cut, so a number that is too long shows up here by its
        // length.
        if (nosso.size() > tamanho) {
            poeErro(erro, QStringLiteral("O nosso número %1 passa de %2 dígitos.").arg(nosso).arg(tamanho));
            return false;
        }
    }
    if (nosso.size() > tamanho) {
        poeErro(erro, QStringLiteral("O nosso número %1 passa de %2 dígitos.").arg(d.NossoNumero).arg(tamanho));
        return false;
    }
    nosso = nosso.rightJustified(tamanho, QLatin1Char('0'));
    d.NossoNumero = nosso;
    // A digit handed over with the number is kept as it came, unless the document asks for it to
    // be calculated.
    if (!digitoDado.isEmpty() && !d.CalculaDacNossoNumero) {
        d.DigitoNossoNumero = digitoDado;
        return true;
    }
    // Each bank's digit covers different fields: Itaú's takes branch, account and portfolio before
    // the number, Bradesco's takes the two-digit portfolio, and the other two take the number
    // alone. The widths are part of the calculation, so changing one changes the digit.
    if (Banco == QLatin1String("341"))
        d.DigitoNossoNumero = cnab::DacNossoNumeroItau(digitos(CodigoAgencia, 4) + digitos(NumeroContaCorrente, 5)
                                                       + digitos(Carteira, 3) + nosso);
    else if (Banco == QLatin1String("237"))
        d.DigitoNossoNumero = cnab::DacNossoNumeroBradesco(digitos(Carteira, 2) + nosso);
    else if (Banco == QLatin1String("033"))
        d.DigitoNossoNumero = cnab::DacNossoNumeroSantander(nosso);
    else
        d.DigitoNossoNumero = digitoBancoDoBrasil(nosso);
    d.NossoNumero = nosso;
    return true;
}

// Counts the documents without a number before numbering any, so that the stored counter is asked
// once for the whole block. If one document fails, those before it keep the numbers they were
// given.
bool TContaCorrente::numeraTodos(QString* erro)
{
    int semNumero = 0;
    for (const Documento& d : std::as_const(documentos_))
        semNumero += precisaDeNumero(d) ? 1 : 0;
    // A bank without slips skips the reservation, and numera then reports the refusal.
    if (tamanhoDoNossoNumero() > 0 && !reservaNossosNumeros(semNumero, erro))
        return false;
    for (Documento& d : documentos_)
        if (!numera(d, erro))
            return false;
    return true;
}

// Builds the 25 digits that each bank lays out in its own way. It changes nothing in the document,
// so numera must already have set the number and its digit.
QString TContaCorrente::campoLivre(const Documento& d, QString* erro) const
{
    const QString nosso = d.NossoNumero;
    if (const QString recusa = recusaDoConvenio(Banco, CodigoCedente); !recusa.isEmpty()) {
        poeErro(erro, recusa);
        return {};
    }
    // A number with the wrong width would shift every field after it, so the document is refused.
    if (nosso.size() != tamanhoDoNossoNumero() || tamanhoDoNossoNumero() == 0) {
        poeErro(erro, QStringLiteral("Documento %1 sem nosso número do banco %2.").arg(d.NumeroDocumento, Banco));
        return {};
    }
    // Itaú: 3 + 8 + 1 + 4 + 5 + 1 + 3 = 25 digits. The second check digit covers only branch and
    // account.
    if (Banco == QLatin1String("341")) {
        const QString agencia = digitos(CodigoAgencia, 4), conta = digitos(NumeroContaCorrente, 5);
        return digitos(Carteira, 3) + nosso + d.DigitoNossoNumero + agencia + conta
               + QString::number(modulo10(agencia + conta)) + QStringLiteral("000");
    }
    // Bradesco: 4 + 2 + 11 + 7 + 1 = 25 digits, without the check digit of the number.
    if (Banco == QLatin1String("237"))
        return digitos(CodigoAgencia, 4) + digitos(Carteira, 2) + nosso + digitos(NumeroContaCorrente, 7) + QLatin1Char('0');
    // Santander: "9", the beneficiary code (7), the nosso número with its
    // digit (13), the IOF field "0" and the portfolio (3).
    if (Banco == QLatin1String("033"))
        return QLatin1Char('9') + digitos(CodigoCedente, 7) + (nosso + d.DigitoNossoNumero).rightJustified(13, QLatin1Char('0'))
               + QLatin1Char('0') + digitos(Carteira, 3);
    // Banco do Brasil is the bank left at this point: 11 + 4 + 8 + 2 = 25 digits.
    return nosso + digitos(CodigoAgencia, 4) + digitos(NumeroContaCorrente, 8) + digitos(Carteira, 2);
}

QString TContaCorrente::codigoDeBarras(const Documento& d, QString* erro) const
{
    const QString livre = campoLivre(d, erro);
    if (livre.isEmpty())
        return {};
    // The namespace is written out because the method of the same name hides the free function. An
    // empty result here means an amount that is negative or above 10 digits, or a part that is not
    // all digits.
    const QString codigo = boleto::codigoDeBarras(Banco, d.DataVencimento, d.ValorDocumento, livre);
    if (codigo.isEmpty())
        poeErro(erro, QStringLiteral("O documento %1 não cabe no código de barras (valor ou conta).").arg(d.NumeroDocumento));
    return codigo;
}

// Itaú and Bradesco print the portfolio first, as in "109/12345678-9"; the others print only
// number and digit.
QString TContaCorrente::nossoNumeroImpresso(const Documento& d) const
{
    if (Banco == QLatin1String("341"))
        return digitos(Carteira, 3) + QLatin1Char('/') + d.NossoNumero + QLatin1Char('-') + d.DigitoNossoNumero;
    if (Banco == QLatin1String("237"))
        return digitos(Carteira, 2) + QLatin1Char('/') + d.NossoNumero + QLatin1Char('-') + d.DigitoNossoNumero;
    return d.NossoNumero + QLatin1Char('-') + d.DigitoNossoNumero;
}

QString TContaCorrente::codigoDoBancoImpresso() const
{
    if (Banco == QLatin1String("341"))
        return QStringLiteral("341-7");
    if (Banco == QLatin1String("237"))
        return QStringLiteral("237-2");
    if (Banco == QLatin1String("001"))
        return QStringLiteral("001-9");
    if (Banco == QLatin1String("033"))
        return QStringLiteral("033-7");
    return Banco;
}

// Owns the file for the whole run and calls conclui only after every record was written. The
// overload that receives an ArquivoCnab leaves conclui to its caller.
bool TContaCorrente::gravaRemessa(const QString& caminho, const QDate& dataDeGravacao, QString* erro)
{
    cnab::ArquivoCnab arquivo;
    if (!gravaRemessa(arquivo, caminho, dataDeGravacao, erro))
        return false;
    if (!arquivo.conclui()) {
        poeErro(erro, QStringLiteral("Erro ao gravar o arquivo de remessa %1: %2").arg(QDir::toNativeSeparators(caminho), arquivo.erro()));
        return false;
    }
    return true;
}

namespace {
bool comRemessa(const TContaCorrente& conta, QString* erro)
{
    if (conta.bancoComRemessa())
        return true;
    poeErro(erro, QStringLiteral("O banco %1 não tem arquivo de remessa neste sistema.").arg(conta.Banco));
    return false;
}
}  // namespace

bool TContaCorrente::gravaRemessa(cnab::ArquivoCnab& arquivo, const QString& caminho, const QDate& dataDeGravacao,
                                  QString* erro)
{
    // Checked before numbering, so a bank without remittance does not use up numbers. abre checks
    // again, because a Remessa can also be driven without this method.
    if (!comRemessa(*this, erro))
        return false;
    if (!numeraTodos(erro))
        return false;
    Remessa remessa(*this, arquivo, caminho, dataDeGravacao);
    if (!remessa.abre(erro))
        return false;
    for (const Documento& d : std::as_const(documentos_))
        if (!remessa.grava(d, erro))
            return false;
    return remessa.fecha(erro);
}

TContaCorrente::Remessa::Remessa(TContaCorrente& conta, cnab::ArquivoCnab& arquivo, const QString& caminho,
                                 const QDate& dataDeGravacao)
    : c_(conta), arquivo_(arquivo), caminho_(caminho), data_(dataDeGravacao)
{
}

// Header, details, messages and trailer all pass through here, which keeps a single sequence. The
// values come by copy, since the sequence and the date are added to them for this record alone.
bool TContaCorrente::Remessa::registro(const cnab::Layout& layout, QVariantHash v, const QString& contexto, QString* erro)
{
    v.insert(QStringLiteral("sequência"), sequencia_);
    v.insert(QStringLiteral("data de gravação"), data_);
    QString erroDoCampo;
    const QString registro = cnab::monta(layout, v, &erroDoCampo);
    // A null record means that a field could not be built. The context names the document, so the
    // user can tell which one to correct.
    if (registro.isNull()) {
        poeErro(erro, contexto + QLatin1Char('\n') + erroDoCampo + QStringLiteral("\nO arquivo de remessa não foi gravado."));
        return false;
    }
    if (!arquivo_.grava(registro, layout.tamanho)) {
        poeErro(erro, QStringLiteral("Erro ao gravar o arquivo de remessa %1: %2").arg(QDir::toNativeSeparators(caminho_), arquivo_.erro()));
        return false;
    }
    // Goes up only after the record was written, so the numbering in the file has no gaps.
    ++sequencia_;
    return true;
}

// Opens the file, prepares the account fields that grava and fecha use, and writes the header. It
// must run before either of them.
bool TContaCorrente::Remessa::abre(QString* erro)
{
    if (!comRemessa(c_, erro))
        return false;
    // The file is opened before a remittance number is taken, so a path that cannot be created
    // does not use one up.
    if (!arquivo_.abre(caminho_)) {
        poeErro(erro, QStringLiteral("Não foi possível criar o arquivo de remessa %1: %2")
                          .arg(QDir::toNativeSeparators(caminho_), arquivo_.erro()));
        return false;
    }
    empresa_ = paraBanco(c_.NomeCedente).left(30);
    itau_ = c_.Banco == QLatin1String("341");
    bradesco_ = c_.Banco == QLatin1String("237");
    agencia_ = digitos(c_.CodigoAgencia, 4);
    // Santander's account goes with 8 digits, that of the other banks with 5.
    conta_ = digitos(c_.NumeroContaCorrente, c_.Banco == QLatin1String("033") ? 8 : 5);
    digito_ = digitos(c_.CodigoCedente, 1);

    cnab::Valores h;
    h.insert(QStringLiteral("NOMEMP"), empresa_);
    h.insert(QStringLiteral("CODBAN"), c_.Banco);
    if (bradesco_) {
        // A stored account takes its remittance number from the stored counter; one without a key
        // only raises the number it holds. Either way the number stays in the account after the
        // run.
        if (c_.Chave > 0) {
            const auto numero = tomaNumeroDeRemessa(c_.Chave, erro);
            if (!numero)
                return false;
            c_.NumeroRemessa = *numero;
        } else {
            ++c_.NumeroRemessa;
        }
        h.insert(QStringLiteral("código da empresa no Bradesco (BRADESCO_CODIGO_EMPRESA)"), c_.CodigoEmpresaBradesco);
        h.insert(QStringLiteral("número da remessa"), qint64(c_.NumeroRemessa));
    } else {
        // Itaú and Santander share these header values and differ in the bank's name and in the
        // layout chosen below.
        for (const auto& [nome, valor] :
             {std::pair{"CODREG", QStringLiteral("0")}, {"CODREM", QStringLiteral("1")}, {"LITREM", QStringLiteral("REMESSA")},
              {"CODSER", QStringLiteral("01")}, {"LITSER", QStringLiteral("COBRANCA")}, {"CTC_AGCEDENTE", agencia_},
              {"CTC_CEDENTE", conta_}, {"CTC_CODCEDENTE", digito_},
              {"NOMBAN", itau_ ? QStringLiteral("BANCO ITAU SA") : QStringLiteral("SANTANDER")}})
            h.insert(QString::fromLatin1(nome), valor);
    }
    // Santander is what remains after the two tests, which holds because the check at the start
    // lets only three banks through. A new bank needs its own case here, in grava and in fecha.
    const cnab::Layout& header = itau_ ? cnab::layouts::headerItau()
                                 : bradesco_ ? cnab::layouts::headerBradesco009()
                                             : cnab::layouts::headerSantander102();
    return registro(header, h, QStringLiteral("Header da remessa."), erro);
}

// Fills the values common to the banks and then adds or replaces those of the bank in hand.
// Inserting a name again replaces its value, so the bank's part must come after the common one.
bool TContaCorrente::Remessa::grava(const Documento& d, QString* erro)
{
    cnab::Valores v;
    v.insert(QStringLiteral("CPF/CNPJ da empresa (CTC_CPFCNPJ)"), cnab::SoNumeros(c_.CpfCnpjCedente).left(14));
    v.insert(QStringLiteral("agência (CTC_AGCEDENTE)"), agencia_);
    v.insert(QStringLiteral("conta (CTC_CEDENTE)"), conta_);
    v.insert(QStringLiteral("dígito da conta (CTC_CODCEDENTE)"), digito_);
    v.insert(QStringLiteral("CARNOSSO"), d.NossoNumero);
    v.insert(QStringLiteral("CARDIGITO"), d.DigitoNossoNumero);
    v.insert(QStringLiteral("carteira (CARTEIRA)"), digitos(c_.Carteira, 3));
    v.insert(QStringLiteral("CARDATVEN"), d.DataVencimento);
    v.insert(QStringLiteral("CARNUMBAN"), c_.Banco);
    v.insert(QStringLiteral("CARDATA"), d.DataDocumento);
    v.insert(QStringLiteral("número do pagador"), cnab::SoNumeros(d.CPFSacado).left(14));
    v.insert(QStringLiteral("tipo de inscrição do pagador"), cnab::TipoDeInscricao(d.CPFSacado));
    v.insert(QStringLiteral("nome do pagador"), paraBanco(d.NomeSacado));
    v.insert(QStringLiteral("endereço"), paraBanco(d.EnderecoSacado));
    v.insert(QStringLiteral("RESDESBAI"), paraBanco(d.BairroSacado));
    v.insert(QStringLiteral("CEP"), cnab::SoNumeros(d.CepSacado).left(8));
    v.insert(QStringLiteral("RESDESCID"), paraBanco(d.CidadeSacado));
    v.insert(QStringLiteral("RESDESUFE"), paraBanco(d.EstadoSacado));
    v.insert(QStringLiteral("nome da empresa"), empresa_);
    const QString contexto = QStringLiteral("Documento %1 (nosso número %2).").arg(d.NumeroDocumento, d.NossoNumero);
    // The bar code accepts a slip without a due date, but a remittance record needs both dates.
    if (!d.DataVencimento.isValid() || !d.DataDocumento.isValid()) {
        poeErro(erro, contexto + QStringLiteral("\nSem data de vencimento ou do documento.\nO arquivo de remessa não foi gravado."));
        return false;
    }
    if (itau_) {
        v.insert(QStringLiteral("CARVALCAR"), d.ValorDocumento);
        return registro(cnab::layouts::detalheItau175(), v, contexto, erro);
    }
    if (bradesco_) {
        // The participant's control number: the document number's first
        // five characters (the RGM in the program's documents).
        v.insert(QStringLiteral("HISNUMMAT"), d.NumeroDocumento.trimmed().left(5).rightJustified(5, QLatin1Char('0')));
        v.insert(QStringLiteral("valor"), d.ValorDocumento);
        v.insert(QStringLiteral("desconto"), qint64(0));
        v.insert(QStringLiteral("nome do pagador"), paraBanco(d.NomeSacado).left(40));
        v.insert(QStringLiteral("endereço do pagador no Bradesco (BRADESCO_ENDERECO)"), c_.EnderecoBradesco);
        v.insert(QStringLiteral("prefixo do CEP no Bradesco (BRADESCO_PREFIXO_CEP)"), c_.PrefixoCepBradesco);
        // value returns an empty text when the line does not exist, so a document with fewer than
        // two instruction lines still gets its message record.
        const QStringList instrucoes = d.linhasDeInstrucao();
        v.insert(QStringLiteral("mensagem do aluno"), paraBanco(instrucoes.value(0)).left(80));
        v.insert(QStringLiteral("mensagem da série"), paraBanco(instrucoes.value(1)).left(80));
        // Each document makes two records with consecutive sequence numbers, and the message is
        // written only if the detail was.
        return registro(cnab::layouts::detalheBradesco009(), v, contexto, erro)
               && registro(cnab::layouts::mensagemBradesco009(), v, contexto, erro);
    }
    // Replaces the number set above with the one that includes its digit, 7 + 1 = 8 characters.
    v.insert(QStringLiteral("CARNOSSO"), d.NossoNumero + d.DigitoNossoNumero);
    v.insert(QStringLiteral("CARVALCAR"), d.ValorDocumento);
    v.insert(QStringLiteral("agência no Santander (SANTANDER_AGENCIA)"), c_.AgenciaSantander);
    v.insert(QStringLiteral("nome do pagador"), paraBanco(d.NomeSacado).left(30));
    return registro(cnab::layouts::detalheSantander102(), v, contexto, erro);
}

// Writes the last record and flushes the file. Santander uses the same trailer layout as Itaú.
bool TContaCorrente::Remessa::fecha(QString* erro)
{
    cnab::Valores t;
    t.insert(QStringLiteral("CODREG"), QStringLiteral("9"));
    if (!registro(bradesco_ ? cnab::layouts::traillerBradesco009() : cnab::layouts::traillerItau(), t,
                  QStringLiteral("Trailer da remessa."), erro))
        return false;
    // Write errors can appear only when the data is flushed, so success is not reported before
    // this step.
    if (!arquivo_.descarrega()) {
        poeErro(erro, QStringLiteral("Erro ao gravar o arquivo de remessa %1: %2").arg(QDir::toNativeSeparators(caminho_), arquivo_.erro()));
        arquivo_.descarta();
        return false;
    }
    return true;
}

}  // namespace boleto
