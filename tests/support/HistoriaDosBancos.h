#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The slips of every bank the history printed, and the bank files of the
// editions whose menus read another bank's return:
// - after each month's runs, every slip of every remittance file the
//   program wrote that month (the generation with remittance of every
//   bank, the batch runs' files, the Banco do Brasil remittance) is kept as
//   its line says it: bank, agreement, number, due date and amount, with
//   the title the history ran it for (its unit and year, and its RGM where
//   the line carries it), and each file with its path and the hash of its
//   bytes (BoletoImpresso, ArquivoGravado). A return read months later is
//   checked against the title each slip named when it was sent; and at
//   every month's end the history stops when a sent slip's title holds
//   another number or due date, when another title holds a sent slip's
//   number, when a slip is sent again for its title with another number,
//   due date or amount, or when a file the program wrote was written over;
// - in editions 3 ("55 - Baixar Retorno Bradesco") and 9 ("96 - Retorno
//   Automático"), a month before the Itaú return is due, a Bradesco return
//   naming every slip of the history's Itaú remittances (the same digits,
//   in the bank's eleven) read in another unit: no title of the school is
//   Bradesco's, so it settles nothing, and the Itaú slips paid afterwards
//   still settle their own titles;
// - in the first year, the two months after the Itaú remittances, the first
//   unit bills its parcel through the generation with remittance on the
//   school's Bradesco account (editions 9 and 10, which number Bradesco's
//   titles with its 11 digits), then on its Santander account (editions 3,
//   9, 10 and 11, whose menus hold the generation), and in editions 9 and
//   10 the month after on the Bradesco account again, which the account
//   window moved to another agency and account meanwhile
//   (HistoriaDaContaMudada.h); in editions 9 and 10, whose menus read
//   Bradesco's return, the return of the slips of both agreements (written
//   as the bank would, two of every three paid, each line naming its
//   slip's agreement) is read in the month of the Itaú return, and read
//   again, every line paid, a month later.
namespace escolas {

struct Historia;

// A slip the program printed: its bank and number (no leading zeros), the
// title it was printed for (unit/year/RGM/type/parcel/event) and the file
// that sent it (a second copy that numbered its title: what printed it,
// HistoriaDasSegundasVias.h); as its line says them, the agreement (Bradesco: columns
// 21-37, wallet, agency and account, which the bank's return names again;
// Itaú and Santander: "agency/account/wallet"; at Banco do Brasil the
// number carries it), the due date and the amount in cents (for the ledger
// to compare with what the history billed).
struct BoletoImpresso {
    QString banco, nosso, titulo, arquivo;
    QString convenio;
    QDate vencimento;
    qint64 centavos = -1;
    // The clerk deleted its title after it was sent (HistoriaDosTitulos.h):
    // the slip bills no title, and no title may hold its number again.
    bool tituloExcluido = false;
};

// Whether a slip's number lives in its bank's file only (Unibanco 409,
// Banco Real 356): those files form it from the title's RGM, parcel and
// year, the title keeps the bank and agreement with no number, and the
// bank's return names the title by RGM, parcel and due date. Such a slip's
// title is the one its line names.
bool numeroSoNoArquivo(const QString& banco);

// A file the program wrote: its path, the SHA-256 of its bytes when the
// history first saw it, and the run that wrote it.
struct ArquivoGravado {
    QString caminho, hash, deQue;
};

// Keeps, for each remittance file of the history not yet kept (the Banco
// Real remittances and their runs made again among them), its slips
// with the titles they were sent for, and the file's hash; then checks
// every slip and file kept so far (above). Empty, or what failed.
QString guardaOsBoletos(Historia& h);

// The Bradesco return of the Itaú slips (above), written into pasta and
// read; kept with h.retornos (bank "237"). Empty, or what failed.
QString leRetornoDoBradesco(Historia& h, const QString& ano, int mes, const QString& pasta);

// The school's account of the bank ("237" Bradesco, "033" Santander) for
// the generation with remittance, saved as the accounts window saves it the
// first time it is asked for; its key, or nullopt with erro.
std::optional<int> contaDaGeracao(Historia& h, const QString& banco, QString* erro);

// The Bradesco return of the history's Bradesco slips (above): two of
// every three paid, or every one; written into pasta and read, kept with
// h.retornos. Empty, or what failed.
QString leRetornoDosBoletosBradesco(Historia& h, const QString& ano, int mes, const QString& pasta, bool todos);

// A Banco Real (banco "356") or Unibanco ("409") return file of the slips
// given, each paid at the cents its ledger title bills (the history's own
// amount where the ledger holds no such title), on `pagamento`, a slip
// listed twice paid twice: written into pasta under nome and read in the
// unit through the return window ("58 - Retorno Automático", "Executar
// (REAL)" or "Executar") for the account the clerk picks in "Conta" by the
// agency and account the school typed for it (a Real firm's settings set
// while it reads). Kept with h.retornos; in feito, when given, the
// remittance detail lines it paid (each slip's line in the file it came
// from), the titles it settled and the payments it kept unmatched. Empty,
// or what failed.
struct RetornoUnibancoReal {
    QStringList linhasPagas;
    int baixados = 0, desconhecidos = 0;
};
QString leRetornoUnibancoReal(Historia& h, const QString& banco, const QString& ano, const QString& unidade, const QDate& pagamento,
                              const QList<BoletoImpresso>& boletos, const QString& agencia, const QString& conta, const QString& pasta,
                              const QString& nome, RetornoUnibancoReal* feito = nullptr);

}  // namespace escolas
