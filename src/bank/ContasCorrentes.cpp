/*
 * Keeps the bank accounts, each spread over three tables: XOVDCTC holds the account, and XOVDHEAD
 * and TRAILLER hold the texts tied to it by CHAVE_CTC. Reading joins the three into one
 * ContaCorrente. Saving checks the typed fields first, then writes the three rows in one unit of
 * work, and deleting removes them the same way, so an account is never left half stored. The key
 * suggested for a new account is not reserved, and so saving can try again with another. Failures
 * come back as a false or empty result, with a text for the user.
 */
#include "bank/ContasCorrentes.h"
#include "platform/ui/TextoDigitado.h"

#include <tuple>

#include "db/Consulta.h"
#include "db/UnidadeDeTrabalho.h"

#include <QSqlRecord>

namespace bank {

namespace {

QVariant texto(const QString& t) { return t; }

// True when the statement ran; else erro gets the message with the
// database's reason below it, and chaveTomada tells a key already in use.
bool certo(const db::Resultado& r, QString* erro, const QString& mensagem, bool* chaveTomada = nullptr)
{
    // On success neither output is touched, so a caller can chain calls with && and find in erro
    // the message of the statement that stopped the chain. On failure erro is written without a
    // null test: pass a real string.
    if (r)
        return true;
    *erro = mensagem + QLatin1Char('\n') + r.mensagem();
    if (chaveTomada)
        *chaveTomada = db::chaveJaGravada(r.erro);
    return false;
}

}  // namespace

// Joins the four parts with no padding or separator, so the length of each stored text decides
// where the next begins: "1234", "5", "678" and "9" give "123456789". gravaConta stores the result
// as CODEMP in both TRAILLER and XOVDHEAD.
QString ContaCorrente::codigoDaEmpresa() const { return CTC_AGCEDENTE + CTC_DACAGENCIA + CTC_CEDENTE + CTC_CODCEDENTE; }

// An empty list can mean no accounts or a failed query; only ok tells them apart. Both output
// pointers may be null.
QList<ContaCorrente> listaContas(bool* ok, QString* erro)
{
    QList<ContaCorrente> contas;
    // The inner joins leave out an account that lacks its XOVDHEAD or TRAILLER row. The fields
    // below are read by position, so a column added or moved here must be matched in the two
    // pointer arrays.
    const db::Resultado r = db::executa(QStringLiteral(
        "SELECT C.CTC_CHAVE, C.CTC_BANCO, C.CTC_BANDESCR, C.CTC_AGCEDENTE, C.CTC_DACAGENCIA, C.CTC_CPFCNPJ, "
        "C.CTC_CODCEDENTE, C.CTC_CEDENTE, C.CTC_NOMEC, C.CTC_REMSEQ, H.CODREG, H.CODREM, H.LITREM, H.CODSER, "
        "H.LITSER, H.NOMEMP, H.CODBAN, H.NOMBAN, H.CARTEIRA, T.CODREG "
        "FROM XOVDCTC C JOIN XOVDHEAD H ON H.CHAVE_CTC = C.CTC_CHAVE JOIN TRAILLER T ON T.CHAVE_CTC = C.CTC_CHAVE "
        "ORDER BY C.CTC_CHAVE"));
    for (const QSqlRecord& q : r.linhas) {
        ContaCorrente c;
        c.CTC_CHAVE = q.value(0).toInt();
        // Same order as columns 1 to 8 of the SELECT, where CTC_CODCEDENTE comes before
        // CTC_CEDENTE.
        QString* textos[] = {&c.CTC_BANCO, &c.CTC_BANDESCR, &c.CTC_AGCEDENTE, &c.CTC_DACAGENCIA,
                             &c.CTC_CPFCNPJ, &c.CTC_CODCEDENTE, &c.CTC_CEDENTE, &c.CTC_NOMEC};
        for (int i = 0; i < 8; ++i)
            *textos[i] = q.value(i + 1).toString();
        // A NULL sequence stays an empty QVariant, because toInt alone would turn it into 0 and
        // the next save would store that 0.
        c.CTC_REMSEQ = q.value(9).isNull() ? QVariant() : QVariant(q.value(9).toInt());
        // Columns 10 to 19. Two of them are called CODREG: the one from XOVDHEAD goes to CODREG,
        // and the last, from TRAILLER, goes to registro.
        QString* header[] = {&c.CODREG, &c.CODREM, &c.LITREM, &c.CODSER, &c.LITSER,
                             &c.NOMEMP, &c.CODBAN, &c.NOMBAN, &c.CARTEIRA, &c.registro};
        for (int i = 0; i < 10; ++i)
            *header[i] = q.value(i + 10).toString();
        contas.append(c);
    }
    if (ok)
        *ok = r.ok;
    if (erro)
        *erro = r.mensagem();
    return contas;
}

// One above the highest key, or 1 when the table is empty; 0 means the query failed. Nothing holds
// the number, so two workstations can be given the same one until one of them saves.
int proximaChave(bool* ok, QString* erro)
{
    const db::Resultado r = db::executa(QStringLiteral("SELECT COALESCE(MAX(CTC_CHAVE), 0) + 1 FROM XOVDCTC"));
    if (ok)
        *ok = r.ok;
    if (erro)
        *erro = r.mensagem();
    return r.ok ? r.valor().toInt() : 0;
}

// "12.345.678/0001-95" becomes "12345678000195". A blank text gives an empty string, not nullopt,
// so an account without a number can be saved.
std::optional<QString> cpfCnpjDaConta(const QString& digitado)
{
    // Digits only: the punctuation a CPF or CNPJ is written with goes; any
    // other character refuses the save.
    QString digitos;
    for (const QChar c : digitado) {
        if (c.isDigit())
            digitos += c;
        else if (c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('/') && !c.isSpace())
            return std::nullopt;
    }
    if (digitos.size() > 14)
        return std::nullopt;
    return digitos;
}

// Changes c as well as the database: the number is reduced to its digits, and a new account may
// end with a key other than the one it came with. The caller must read CTC_CHAVE again after a
// save.
bool gravaConta(ContaCorrente& c, bool nova, QString* erro)
{
    const QString mensagemConta = QStringLiteral("Erro ao tentar gravar registro conta corrente, tente mais tarde.");
    const auto cpfCnpj = cpfCnpjDaConta(c.CTC_CPFCNPJ);
    if (!cpfCnpj) {
        if (erro)
            *erro = QStringLiteral("O campo \"Cnpj\" deve ter só o CPF (11 dígitos) ou o CNPJ (14 dígitos) da conta: \"%1\" não é um "
                                   "número válido.")
                        .arg(c.CTC_CPFCNPJ);
        return false;
    }
    c.CTC_CPFCNPJ = *cpfCnpj;
    // The header's texts go into fixed columns of every remittance file: a
    // longer text is refused here, where it is typed, not by each remittance.
    for (const auto& [caixa, valor, largura] : {std::tuple{"Nome Empresa", &c.NOMEMP, 30},
                                                std::tuple{"Nome Banco", &c.NOMBAN, 15},
                                                std::tuple{"literal Serviço", &c.LITSER, 15}}) {
        const QString texto = *valor;
        // A text that fills its column exactly passes: a company name of 30 characters is
        // accepted, one of 31 is refused.
        if (texto.size() > largura) {
            if (erro)
                *erro = QStringLiteral("O campo \"%1\" tem %2 caracteres e o arquivo de remessa só tem lugar para %3: "
                                       "abrevie-o antes de gravar.")
                            .arg(QString::fromUtf8(caixa))
                            .arg(texto.size())
                            .arg(largura);
            return false;
        }
    }
    // A missing sequence is bound as a null that still carries the int type.
    const QVariant remseq = c.CTC_REMSEQ.isNull() ? QVariant(QMetaType::fromType<int>()) : c.CTC_REMSEQ;
    QString falha;
    // A new key taken by another workstation since the window showed it
    // breaks the primary key; the next attempt takes the next free key.
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        // Each attempt has its own unit of work, so a retry does not go on inside the one whose
        // INSERT failed.
        db::UnidadeDeTrabalho trabalho;
        if (!trabalho.iniciada()) {
            falha = mensagemConta + QLatin1Char('\n') + trabalho.erro();
            break;
        }
        // The first attempt keeps the key the caller brought. If that was 7 and another
        // workstation has stored 7 meanwhile, the second attempt reads the maximum again and takes
        // 8.
        if (nova && tentativa > 0) {
            bool ok = false;
            QString motivo;
            const int chave = proximaChave(&ok, &motivo);
            if (!ok) {
                falha = mensagemConta + QLatin1Char('\n') + motivo;
                break;
            }
            c.CTC_CHAVE = chave;
        }
        const QVariantList conta{c.CTC_CHAVE, texto(c.CTC_BANCO), texto(c.CTC_BANDESCR), texto(c.CTC_AGCEDENTE),
                                 texto(c.CTC_DACAGENCIA), texto(c.CTC_CEDENTE), texto(c.CTC_CODCEDENTE),
                                 texto(c.CTC_NOMEC), texto(c.CTC_CPFCNPJ), remseq};
        const QString colunas = QStringLiteral(
            "XOVDCTC (CTC_CHAVE, CTC_BANCO, CTC_BANDESCR, CTC_AGCEDENTE, CTC_DACAGENCIA, CTC_CEDENTE, "
            "CTC_CODCEDENTE, CTC_NOMEC, CTC_CPFCNPJ, CTC_REMSEQ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        bool chaveTomada = false;
        // A new account uses a plain INSERT so that a key already in use fails; UPDATE OR INSERT
        // would overwrite the other workstation's account. Only this first statement reports
        // chaveTomada, and the other two run only after it has succeeded.
        const bool gravou =
            certo(db::executa(nova ? QStringLiteral("INSERT INTO ") + colunas
                                   : QStringLiteral("UPDATE OR INSERT INTO ") + colunas + QStringLiteral(" MATCHING (CTC_CHAVE)"),
                              conta),
                  &falha, mensagemConta, &chaveTomada)
            && certo(db::executa(QStringLiteral("UPDATE OR INSERT INTO TRAILLER (CHAVE_CTC, CODEMP, CODREG) VALUES (?, ?, ?) "
                                                "MATCHING (CHAVE_CTC)"),
                                 {c.CTC_CHAVE, c.codigoDaEmpresa(), texto(c.registro)}),
                     &falha, QStringLiteral("Erro ao tentar gravar registro trailler, tente mais tarde."))
            && certo(db::executa(QStringLiteral("UPDATE OR INSERT INTO XOVDHEAD (CHAVE_CTC, CODEMP, CODREG, CODREM, LITREM, "
                                                "CODSER, LITSER, NOMEMP, CODBAN, NOMBAN, CARTEIRA) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) MATCHING (CHAVE_CTC)"),
                                 {c.CTC_CHAVE, c.codigoDaEmpresa(), texto(c.CODREG), texto(c.CODREM), texto(c.LITREM),
                                  texto(c.CODSER), texto(c.LITSER), texto(c.NOMEMP), texto(c.CODBAN), texto(c.NOMBAN),
                                  texto(c.CARTEIRA)}),
                     &falha, mensagemConta);
        if (gravou) {
            if (trabalho.commit())
                return true;
            // A failed commit is not tried again, whatever its cause.
            falha = mensagemConta + QLatin1Char('\n') + trabalho.erro();
            break;
        }
        // Only a new account whose key was taken goes round again. An edited account must keep its
        // key, and any other error ends the loop with its message in falha.
        if (!(nova && chaveTomada))
            break;
    }
    if (erro)
        *erro = falha.isEmpty() ? mensagemConta : falha;
    return false;
}

bool excluiConta(int chave, QString* erro)
{
    QString falha;
    db::UnidadeDeTrabalho trabalho;
    const QString mensagem = QStringLiteral("Erro ao tentar excluir registro, tente mais tarde.");
    // The rows that refer to the account go before the account itself, and the first failure stops
    // the rest. The number of rows deleted is not checked.
    const bool apagou =
        trabalho.iniciada()
        && certo(db::executa(QStringLiteral("DELETE FROM XOVDHEAD WHERE CHAVE_CTC = ?"), {chave}), &falha, mensagem)
        && certo(db::executa(QStringLiteral("DELETE FROM TRAILLER WHERE CHAVE_CTC = ?"), {chave}), &falha, mensagem)
        && certo(db::executa(QStringLiteral("DELETE FROM XOVDCTC WHERE CTC_CHAVE = ?"), {chave}), &falha, mensagem);
    if (apagou && trabalho.commit())
        return true;
    // An empty falha means no DELETE failed, so the reason lies in starting or committing the unit
    // of work and is taken from there.
    if (erro)
        *erro = falha.isEmpty() ? mensagem + QLatin1Char('\n') + trabalho.erro() : falha;
    return false;
}

// Compares only the first two characters of the search: "ABC" finds the first account whose
// CTC_BANDESCR begins with "AB". Without a match it gives 0, the first account, so only -1, for an
// empty list, means there is nothing to select.
int localizaConta(const QList<ContaCorrente>& contas, const QString& busca)
{
    if (contas.isEmpty())
        return -1;
    const QString prefixo = busca.left(2);
    for (int i = 0; i < contas.size(); ++i)
        if (ui::comecaCom(contas[i].CTC_BANDESCR, prefixo))
            return i;
    return 0;
}

}  // namespace bank
