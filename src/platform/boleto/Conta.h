#pragma once
#include <QDate>
#include <QList>
#include <QVariantHash>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;
namespace relatorio { class Relatorio; }
namespace cnab { class ArquivoCnab; struct Layout; }

// The boleto component: a bank account with its documents (one per title),
// which numbers the documents' nosso números within the account's range,
// writes their remittance file and prints their slips. Banks with slips:
// 001 Banco do Brasil (agreement of 6 digits, nosso número of 11), 033
// Santander (beneficiary code of 7 digits, nosso número of 7), 237 Bradesco,
// 341 Itaú; remittance (CNAB 400, the program's own layouts): 341 Itaú
// (portfolio 175 record), 237 Bradesco (portfolio 009, numbered files) and
// 033 Santander (portfolio 102).
namespace boleto {

struct Documento {
    QString NumeroDocumento;
    QString NomeSacado;
    QString CPFSacado;
    QString EnderecoSacado, BairroSacado, CidadeSacado, EstadoSacado, CepSacado;
    QDate DataDocumento;
    QDate DataVencimento;       // invalid: no due date ("contra-apresentação")
    qint64 ValorDocumento = 0;  // cents
    // As handed over; empty or all zeros asks the account for the next one;
    // one character more than the bank's width carries its check digit, kept
    // unless CalculaDacNossoNumero. After numera(): the bank's width of
    // digits, without the check digit.
    QString NossoNumero;
    QString DigitoNossoNumero;  // set by numera()
    bool CalculaDacNossoNumero = false;
    double PercentualJurosDiaAtraso = 0;
    QString InstrucoesCaixa;    // lines joined by "<br>"
    QString Demonstrativo;      // the statement to the payer, lines joined by "<br>" (on the receipt)
    int GravaRemessa = 0;

    // The cashier instructions (the statement) one line each, empty lines dropped.
    QStringList linhasDeInstrucao() const;
    QStringList linhasDoDemonstrativo() const;
};

class TContaCorrente {
public:
    TContaCorrente();
    ~TContaCorrente();

    // Account settings.
    QString Banco;                // "001", "033", "237", "341"
    QString CodigoAgencia;
    QString NumeroContaCorrente;
    QString CodigoCedente;        // 237 and 341: the account's digit; 001: the agreement; 033: the beneficiary code
    QString Carteira;
    QString NomeCedente;
    QString CpfCnpjCedente;
    QString InicioNossoNumero, FimNossoNumero, ProximoNossoNumero;
    // Slip settings: the banner picture, its folder, the layout name (only
    // "CarnetReciboTopo", a carnet slip with the payer's receipt on top, is
    // drawn; any other name draws the same) and a setting kept for callers.
    QString ArquivoLogotipo, PastaImagens, LayoutBoleto = QStringLiteral("CarnetReciboTopo");
    int ConfiguracaoDeImpressao = 0;
    QString LayoutRetorno;
    // The installation's values the Bradesco and Santander files carry (the
    // settings BRADESCO_CODIGO_EMPRESA, BRADESCO_ENDERECO,
    // BRADESCO_PREFIXO_CEP and SANTANDER_AGENCIA, read on construction).
    QString CodigoEmpresaBradesco, EnderecoBradesco, PrefixoCepBradesco, AgenciaSantander;
    // The number of the last Bradesco file: the next file takes the one
    // after it, from the account's row (XOVDCTC) when Chave is above 0.
    int NumeroRemessa = 0;
    // The account's row: when Chave is above 0 new nosso números come from
    // that row's counter (in the caller's unit of work), otherwise from
    // ProximoNossoNumero.
    enum class Tabela { XOVDCTC, CONTASCORRENTES };
    Tabela TabelaDaConta = Tabela::XOVDCTC;
    int Chave = 0;

    QList<Documento>& Documentos() { return documentos_; }
    const QList<Documento>& Documentos() const { return documentos_; }
    void limpaDocumentos() { documentos_.clear(); }
    // A new document at the end of the list, to be filled.
    Documento& novoDocumento();

    // Width of the nosso número without its check digit: 7 (033), 8 (341),
    // 11 (001, 237); 0 for other banks.
    int tamanhoDoNossoNumero() const;
    bool bancoComBoleto() const { return tamanhoDoNossoNumero() > 0; }
    // 341 and 033; 237 only for an account of XOVDCTC or one kept in memory,
    // where its file number is counted.
    bool bancoComRemessa() const;

    // Gives the document its nosso número (the next of the range when it has
    // none) and the bank's check digit. false with erro when the bank has no
    // slip, the range is spent or the counter cannot be taken.
    bool numera(Documento& d, QString* erro);
    // numera() for every document of the list, the numbers they take
    // reserved in one statement.
    bool numeraTodos(QString* erro);
    // Takes the next `quantidade` numbers of the account's counter in one
    // statement; numera() hands them out before taking any more. A run that
    // numbers many documents reserves what it needs first. false with erro
    // when the range holds fewer or the counter cannot be taken.
    bool reservaNossosNumeros(int quantidade, QString* erro);
    // Whether numera() takes a new number for the document (it has none).
    bool precisaDeNumero(const Documento& d) const;
    // The key of the agreement numera() gives its numbers under
    // (db::Convenio::chave): what a title keeps with the number (CARCONVENIO).
    QString chaveDoConvenio() const;

    // The 25-digit free field, the bar code and the digitable line of a numbered document.
    QString campoLivre(const Documento& d, QString* erro = nullptr) const;
    QString codigoDeBarras(const Documento& d, QString* erro = nullptr) const;
    // The nosso número as printed on the slip ("175/12345678-9").
    QString nossoNumeroImpresso(const Documento& d) const;
    // "341-7": the bank code with its digit.
    QString codigoDoBancoImpresso() const;

    // Writes the remittance file of the documents (numbered first). The file
    // takes its name only when complete; false with erro otherwise, and no
    // file is left.
    bool gravaRemessa(const QString& caminho, const QDate& dataDeGravacao, QString* erro);
    // The same file left whole under its temporary name in arquivo: a run
    // that records its titles concludes it only after its commit.
    bool gravaRemessa(cnab::ArquivoCnab& arquivo, const QString& caminho, const QDate& dataDeGravacao, QString* erro);

    // The remittance file written a document at a time, for a run that
    // need not keep its documents: abre() writes the header, grava() the
    // records of one numbered document, fecha() the trailer, leaving the
    // file whole under its temporary name in arquivo (as gravaRemessa
    // does). Each is false with erro, the file then not to be used.
    class Remessa {
    public:
        Remessa(TContaCorrente& conta, cnab::ArquivoCnab& arquivo, const QString& caminho, const QDate& dataDeGravacao);
        bool abre(QString* erro);
        bool grava(const Documento& d, QString* erro);
        bool fecha(QString* erro);

    private:
        bool registro(const cnab::Layout& layout, QVariantHash v, const QString& contexto, QString* erro);
        TContaCorrente& c_;
        cnab::ArquivoCnab& arquivo_;
        QString caminho_;
        QDate data_;
        qint64 sequencia_ = 1;
        bool itau_ = false, bradesco_ = false;
        QString empresa_, agencia_, conta_, digito_;
    };

    // The slips of the documents as a report, one carnet slip per document
    // (nullptr with erro when a document cannot be coded).
    std::unique_ptr<relatorio::Relatorio> boletos(QString* erro);
    bool imprime(QString* erro);
    bool visualiza(QWidget* pai, QString* erro);
    bool gravaPdf(const QString& arquivo, QString* erro);

private:
    qint64 proximoEmMemoria_ = -1;
    qint64 proximoReservado_ = 0;
    int reservados_ = 0;
    QList<Documento> documentos_;
};

}  // namespace boleto
