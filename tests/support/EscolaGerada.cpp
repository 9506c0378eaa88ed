/*
 * Fills a test database with a made-up school and writes Itaú return files in a "retorno" folder
 * under the working directory. One generator inserts its rows directly over the demo data; a
 * second calls it with raised values and then widens the texts to their columns' declared widths.
 * The third starts from the school made through the windows and adds students, payments, a
 * refinancing and a processed return by calling the program's own routines. Values come from row
 * counters and the current date, not from chance. Fees and return records meet through one
 * eight-digit number (student, parcel, last digit of the year), so both sides must build it alike.
 */
#include "support/EscolaGerada.h"

#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Demo.h"
#include "db/UnidadeDeTrabalho.h"
#include "app/Catalogo.h"
#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/Pesquisas.h"
#include "app/Sessao.h"
#include "bank/BaixaPorRetorno.h"
#include "billing/TitulosIndividuais.h"
#include "events/Refinanciamento.h"
#include "settlement/Baixa.h"
#include "support/EscolaDasJanelas.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace escola {

namespace {

// Both lists hold 20 entries and are read by a counter modulo their size, so names repeat every 20
// steps. Changing the order or number of entries changes the names of the generated people, not
// how many there are.
const QStringList kSobrenomes{"ALMEIDA", "BARBOSA", "CARDOSO", "DIAS",    "FERREIRA", "GOMES",  "LIMA",
                              "MARTINS", "MOREIRA", "NUNES",   "PEREIRA", "RIBEIRO",  "ROCHA",  "SOUZA",
                              "TEIXEIRA", "VIEIRA", "AZEVEDO", "CASTRO",  "FREITAS",  "MENDES"};
const QStringList kNomes{"ANA",    "BRUNO",  "CAIO",    "DANIELA", "EDUARDO", "FERNANDA", "GUSTAVO", "HELENA",
                         "IGOR",   "JULIA",  "LUCAS",   "MARIANA", "NICOLAS", "OLIVIA",   "PAULO",   "RENATA",
                         "SAMUEL", "TATIANA", "VINICIUS", "YASMIN"};

// Lets a long run of inserts go without a check after each one. Once erro is filled, later calls
// return false without touching the database, so the caller tests erro once, before the commit.
class Gravador {
public:
    // Stops at the first failure and keeps its reason.
    bool executa(const QString& sql, const QVariantList& valores)
    {
        if (!erro.isEmpty())
            return false;
        // The values are bound to the question marks by position, so the lists passed by callers
        // must follow the column order of their SQL.
        const db::Resultado r = db::executa(sql, valores);
        if (!r)
            erro = r.erro.text();
        return r.ok;
    }
    QString erro;
};

// Pads with zeros but does not cut: 100 gives "00100", while a number of six digits keeps all six.
// Student numbers, family codes and the number in the return files count on five digits.
QString cinco(int n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); }
QString dois(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A payment record of an Itaú CNAB 400 return.
QByteArray registroDeRetorno(const QString& nossoNumero, const QDate& pagamento, qint64 centavos)
{
    // Starts as 400 blanks and is overwritten in place. Offsets count from 0, so 85 is position 86
    // of the record. Each replacement must be as long as the stretch it covers, or everything
    // after it would shift.
    QString l(400, QLatin1Char(' '));
    l.replace(0, 1, QStringLiteral("1"));
    // Cut or filled with zeros on the right to exactly eight characters. The numbers built here
    // are already eight long: five of the student, two of the parcel and one of the year.
    l.replace(85, 8, nossoNumero.leftJustified(8, QLatin1Char('0'), true));
    l.replace(108, 2, QStringLiteral("06"));
    l.replace(110, 6, pagamento.toString(QStringLiteral("ddMMyy")));
    l.replace(175, 13, QStringLiteral("0000000000250"));
    // The amount is in whole cents with no decimal point, so 850,00 is written as "0000000085000".
    l.replace(253, 13, QStringLiteral("%1").arg(centavos, 13, 10, QLatin1Char('0')));
    l.replace(266, 13, QString(13, QLatin1Char('0')));
    return l.toLatin1() + "\r\n";
}

// A header or trailer of the Itaú return: its 400 positions, the bank's
// code at 77-79.
QByteArray registroDoBanco(const QString& inicio)
{
    // Padding comes before the bank's code is written, because the openings passed in are much
    // shorter than 76 characters and the code needs that position to exist.
    QString l = inicio.leftJustified(400, QLatin1Char(' '));
    l.replace(76, 3, QStringLiteral("341"));
    return l.toLatin1() + "\r\n";
}

}  // namespace

// The school year is the calendar year of the machine's clock, the same one the generators below
// use for their rows.
QString anoLetivo() { return QString::number(QDate::currentDate().year()); }

// Demo data first, then families, students and titles under one commit, and the return files last.
// A file that cannot be opened makes the result false, but the rows are already committed by then.
bool geraEscola(const Tamanho& tamanho, QString* erro)
{
    QString senha;
    if (!db::preencheDemo(&senha, erro))
        return false;
    const int ano = QDate::currentDate().year();
    const QDate hoje = QDate::currentDate();
    db::UnidadeDeTrabalho unidade;
    Gravador g;
    // Runs on across families and is raised only by the inner loop, so after the loops it is one
    // above the last student made. The counter update and the return files below both rely on
    // that.
    int rgm = 100;       // the demo's own students stay as they are
    // Raised before each use, so the first title gets 1001. Each student takes 16 numbers, so the
    // first one holds 1001 to 1016.
    int sequencia = 1000;
    for (int f = 0; f < tamanho.familias && g.erro.isEmpty(); ++f) {
        const QString codigo = cinco(100 + f);
        const QString sobrenome = kSobrenomes.at(f % kSobrenomes.size());
        g.executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESNUMTEL, RESDESEND, "
                                 "RESDESBAI, RESDESCID, RESDESUFE, RESNUMCEP, RESCPFPAI, RESCPFMAE) "
                                 "VALUES ('01', ?, ?, ?, ?, ?, ?, 'SÃO PAULO', 'SP', ?, ?, ?)"),
                  {codigo, kNomes.at(f % kNomes.size()) + QStringLiteral(" DE OLIVEIRA ") + sobrenome,
                   kNomes.at((f + 7) % kNomes.size()) + QStringLiteral(" DA CONCEIÇÃO ") + sobrenome,
                   QStringLiteral("(11) 5555-%1").arg(1000 + f), QStringLiteral("AV. DOS BANDEIRANTES DO SUL, %1 - AP %2").arg(100 + f).arg(f + 11),
                   QStringLiteral("JD. PAULISTANO"), QStringLiteral("0%1000").arg(4000 + f),
                   QStringLiteral("%1.222.333-44").arg(100 + f), QStringLiteral("%1.333.444-55").arg(100 + f)});
        // One, two or three children in turn. The first family gets student 00100, the second
        // 00101 and 00102, the third 00103 to 00105, and the fourth starts again with one child,
        // 00106.
        const int filhos = f % 3 + 1;
        for (int k = 0; k < filhos && g.erro.isEmpty(); ++k, ++rgm) {
            const QString matricula = cinco(rgm);
            const QString serie = rgm % 2 ? QStringLiteral("1S") : QStringLiteral("2S");
            // The factor scales the titles made in this loop. At 1500, the 850,00 of 1S becomes
            // 1.275.000,00 and the 910,00 of 2S becomes 1.365.000,00.
            const double mensalidade = (serie == QLatin1String("1S") ? 850.0 : 910.0) * tamanho.fatorDosValores;
            // The birth day is 1 plus a remainder of 28, so it stays between 1 and 28 and is valid
            // in February too. Every student number divisible by 5 gets a 50 % discount.
            g.executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNUMRES, ALUNOMALU, "
                                     "ALUTIPSEX, ALUDATNAS, ALUMAERES, ALURESPEDA, ALUPERDES, ALUDATVEN, ALUQTPAR, "
                                     "ALUQTRESV, ALUQTMAT, ALUNUM9S, ALUTIPMAT) "
                                     "VALUES ('01', ?, ?, ?, ?, 'M', ?, 'P', 'A', ?, 10, 12, 0, 2, 'S', 'N')"),
                      {matricula, codigo, codigo,
                       kNomes.at((rgm * 3) % kNomes.size()) + QStringLiteral(" HENRIQUE ") + sobrenome
                           + QStringLiteral(" DOS SANTOS"),
                       QDate(ano - 8, 1 + rgm % 12, 1 + rgm % 28), rgm % 5 == 0 ? 50 : 0});
            // Type "B" follows the same test, divisible by 5, as the discount on the student row
            // above and on the titles below. Change the three together, or a student's records
            // disagree with each other.
            g.executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, "
                                     "HISNUMCHA, HISTIPPER, HISTIPMAT, HISDATMAT, HIS_CARNE, HIS_ARQ_REM, HISCOBMAT, "
                                     "HISPERI, HISVALOR, HISVALORM, HISMEDNOT) "
                                     "VALUES ('01', ?, ?, ?, ?, ?, 'M', ?, ?, 'S', 'S', 'S', 'N', 0, 0, 99)"),
                      {QString::number(ano), matricula, serie, rgm % 3 ? QStringLiteral("A") : QStringLiteral("B"),
                       dois(rgm % 40 + 1), rgm % 5 == 0 ? QStringLiteral("B") : QStringLiteral("N"),
                       QDate(ano, 1, 10)});
            // Fees 01 to 12 of this year and 13 of the last; the first
            // months paid, the rest overdue (0 to 9 months overdue by the
            // student, up to 16 open titles with material and events).
            const int pagos = 3 + rgm % 10;
            // Inserts one title of the current student. The pago argument only asks for a payment;
            // whether the title is stored as paid also depends on today's date.
            auto titulo = [&](int anoDoTitulo, const QString& tipo, int parcela, const QDate& vencimento, double valor,
                              bool pago, const QVariant& evento) {
                // Payment falls 0 to 5 days after the due date, the same delay for all titles of
                // one student.
                const QDate pagamento = vencimento.addDays(rgm % 6);
                // Keeps payments out of the future. A student meant to have 12 months paid still
                // has the later ones open when the generator runs in March.
                const bool quitado = pago && pagamento <= hoje;
                // An open title gets typed nulls for the paid amount, the date and the kind of
                // payment, so these three are filled together or not at all. When paid, student
                // numbers divisible by 4 pay 12,50 more than the title's value. The last column is
                // filled only for this year's "P" fees: student 00100, parcel 04, in a year ending
                // in 5 gives "00100045".
                g.executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, "
                                         "CARCODEVE, CARCODIND, CARNUMSEQ, CARDATVEN, CARVALCAR, CARVALPAG, CARDATPAG, "
                                         "CARTIPBAI, CARPERDES, CARVALMUL, CARVALLIQ, CARREMESSA, CARNOSSO) "
                                         "VALUES ('01', ?, ?, ?, ?, ?, 'R$', ?, ?, ?, ?, ?, ?, ?, 0, ?, 'S', ?)"),
                          {QString::number(anoDoTitulo), matricula, tipo, dois(parcela), evento,
                           QStringLiteral("%1").arg(++sequencia, 4, 10, QLatin1Char('0')), vencimento, valor,
                           quitado ? QVariant(valor + (rgm % 4 == 0 ? 12.5 : 0)) : QVariant(QMetaType::fromType<double>()),
                           quitado ? QVariant(pagamento) : QVariant(QMetaType::fromType<QDate>()),
                           quitado ? QVariant(rgm % 3 ? QStringLiteral("B") : QStringLiteral("M"))
                                   : QVariant(QMetaType::fromType<QString>()),
                           rgm % 5 == 0 ? QVariant(50) : QVariant(0), valor,
                           // The fees of the year by the nosso número the return files carry.
                           tipo == QLatin1String("P") && anoDoTitulo == ano
                               ? QVariant(matricula + dois(parcela) + QString::number(ano % 10))
                               : QVariant(QMetaType::fromType<QString>())});
            };
            // The number of months to pay is 3 plus the last digit of the student number: 00100
            // has January to March paid and 00109 the whole year, as far as the dates have come.
            for (int mes = 1; mes <= 12; ++mes)
                titulo(ano, QStringLiteral("P"), mes, QDate(ano, mes, 10), mensalidade, mes <= pagos, {});
            // Last year's fee, due on 10 December, stays open for one student in four, those whose
            // number leaves 1 when divided by 4, such as 00101.
            titulo(ano - 1, QStringLiteral("P"), 13, QDate(ano - 1, 12, 10), mensalidade, rgm % 4 != 1, {});
            const double fator = tamanho.fatorDosValores;
            titulo(ano, QStringLiteral("M"), 1, QDate(ano, 2, 15), 320.0 * fator, rgm % 3 != 0, {});
            // This title is asked paid for even student numbers and the event title below for odd
            // ones. Both fall due on 15 June, so each student is left with one of the two open.
            titulo(ano, QStringLiteral("M"), 2, QDate(ano, 6, 15), 320.0 * fator, rgm % 2 == 0, {});
            titulo(ano, QStringLiteral("E"), 6, QDate(ano, 6, 15), 60.0 * fator, rgm % 2 != 0, 1);
        }
    }
    // A refinanced debt of the first generated student, its first instalment
    // paid a month late (in February).
    for (int parcela = 1; parcela <= 3; ++parcela)
        g.executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODIND, "
                                 "CARNUMSEQ, CARDATVEN, CARVALCAR, CARVALPAG, CARDATPAG, CARTIPBAI, CARVALMUL) "
                                 "VALUES ('01', ?, '00100', 'D', ?, 'R$', ?, ?, 212.5, ?, ?, ?, 0)"),
                  {QString::number(ano), dois(parcela), QStringLiteral("%1").arg(++sequencia, 4, 10, QLatin1Char('0')),
                   QDate(ano, parcela, 10), parcela == 1 ? QVariant(212.5) : QVariant(QMetaType::fromType<double>()),
                   parcela == 1 ? QVariant(QDate(ano, 2, 12)) : QVariant(QMetaType::fromType<QDate>()),
                   parcela == 1 ? QVariant(QStringLiteral("M")) : QVariant(QMetaType::fromType<QString>())});
    // The activity log of the year's first day.
    g.executa(QStringLiteral("INSERT INTO XOVDLOG (LOGNUMUNI, LOGUSU, LOGDATA, LOGHIS) VALUES ('01', 'ADMIN', ?, ?)"),
              {QDateTime(QDate(ano, 1, 1), QTime(8, 0)), QStringLiteral("08:00:00 - Entrada no sistema")});
    // The rows above took numbers chosen here, so the unit's counters are moved past them. With
    // three families, students 00100 to 00105 and families 00100 to 00102 exist, and the values
    // stored are 106 and 103.
    g.executa(QStringLiteral("UPDATE XOVDGER SET GERULTMAT = ?, GERULTCOD = ? WHERE GERNUMUNI = '01'"),
              {rgm, 100 + tamanho.familias});
    // The commit is tried only when no insert failed, and the reason of a failed insert comes
    // before that of the commit.
    if (!g.erro.isEmpty() || !unidade.commit()) {
        if (erro)
            *erro = g.erro.isEmpty() ? unidade.erro() : g.erro;
        return false;
    }
    // Two return files already processed (BKP prefix), of payments of the
    // generated students.
    QDir().mkpath(QStringLiteral("retorno"));
    // Gives BKP0001.RET and BKP0002.RET, each with a header, one record per requested payment and
    // a trailer. An existing file of the same name is overwritten.
    for (int arquivo = 1; arquivo <= 2; ++arquivo) {
        QFile f(QStringLiteral("retorno/BKP%1.RET").arg(arquivo, 4, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly)) {
            if (erro)
                *erro = f.errorString();
            return false;
        }
        f.write(registroDoBanco(QStringLiteral("02RETORNO01COBRANCA")));
        for (int i = 0; i < tamanho.registrosPorRetorno; ++i) {
            // Goes round the generated students, starting at a different one in each file. With
            // six students, the first record of file 1 is for 7 % 6 = 1, student 00101. The max
            // keeps the divisor at 1 when no family was asked for, since a remainder by zero is
            // undefined.
            const int aluno = 100 + (i + arquivo * 7) % std::max(1, rgm - 100);
            // Must be put together exactly as the titles' last column is above, or the record
            // would match no fee.
            const QString nosso = cinco(aluno) + dois(1 + i % 12) + QString::number(ano % 10);
            // Each record adds one cent before scaling, so amounts within a file differ. They do
            // not follow the student's own series: with a factor of 1 the first is 850,00 and the
            // second 850,01.
            f.write(registroDeRetorno(nosso, QDate(ano, 1 + i % 12, 12), qint64((85000 + i) * tamanho.fatorDosValores)));
        }
        f.write(registroDoBanco(QStringLiteral("9201341")));
    }
    return true;
}

namespace {

// A text of that many characters, of accented words, never ending in a
// blank; digits for the columns that hold numbers (phones, documents).
QString larga(const QString& coluna, int largura, int n)
{
    static const QStringList numericas{"TEL", "CEL", "CPF", "CEP", "CGC", "RG", "FAX"};
    // The whole column name is searched, prefix included, and a match takes the numeric form. For
    // n = 3 and a width of 15 the text is "(11) 90003-7777"; narrower columns cut it on the right.
    for (const QString& parte : numericas)
        if (coluna.contains(parte))
            return QStringLiteral("(11) 9%1-").arg(n % 10000, 4, 10, QLatin1Char('0')).leftJustified(largura, QLatin1Char('7'), true);
    QString t = kNomes.at(n % kNomes.size()) + QStringLiteral(" JOSÉ DA CONCEIÇÃO ÂNGELA GONÇALVES DE ASSUNÇÃO ")
                + kSobrenomes.at(n % kSobrenomes.size()) + QLatin1Char(' ');
    // Filler is added until the text is at least as wide as the column, then cut, so the result
    // has exactly that many characters for any width.
    while (t.size() < largura)
        t += QStringLiteral("LÚCIA BRÁS ANTÔNIO ");
    t.truncate(largura);
    // The blank is replaced and not removed, so the text keeps its full width even where trailing
    // blanks are trimmed.
    if (t.endsWith(QLatin1Char(' ')))
        t[t.size() - 1] = QChar(u'Ç');
    return t;
}

// The text columns of a table a school types (names, descriptions,
// addresses, phones, documents, mails, remarks) and their declared widths.
QList<QPair<QString, int>> colunasDeTexto(const QString& tabela)
{
    // Looked for anywhere in the column name after its three-letter table prefix.
    static const QStringList digitadas{"NOM", "DES", "END", "BAI", "CID", "VILA", "EMP", "MAIL", "PRO", "NAC",
                                       "NAT", "COMPLE", "OBS", "TEL", "CEL", "CPF", "RG", "CEP", "CGC"};
    QList<QPair<QString, int>> colunas;
    QSqlQuery q(db::ibdb());
    // Reads Firebird's system tables, where type 37 is VARCHAR. The length is taken in characters,
    // not bytes, which matters because accented letters may need more than one byte. TRIM drops
    // the blanks that pad names in those tables.
    q.prepare(QStringLiteral("SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS rf "
                             "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                             "WHERE rf.RDB$RELATION_NAME = ? AND f.RDB$FIELD_TYPE = 37 ORDER BY rf.RDB$FIELD_POSITION"));
    q.addBindValue(tabela);
    // A failed query gives an empty list, just as a table with no matching column does.
    if (!q.exec())
        return colunas;
    while (q.next()) {
        const QString nome = q.value(0).toString();
        const int largura = q.value(1).toInt();
        const QString sufixo = nome.mid(3);
        // Leaves out short columns and those holding units, codes and student numbers, because
        // overwriting these would cut the links between rows. The test is on the start of the
        // suffix, so RESNUMCOD is dropped while RESNUMTEL can still match "TEL".
        if (largura < 8 || sufixo.startsWith(QStringLiteral("NUMUNI")) || sufixo.startsWith(QStringLiteral("NUMCOD"))
            || sufixo.startsWith(QStringLiteral("NUMMAT")) || sufixo.startsWith(QStringLiteral("NUMRES"))
            || sufixo.startsWith(QStringLiteral("NUMTER")))
            continue;
        for (const QString& parte : digitadas)
            if (sufixo.contains(parte)) {
                colunas.append({nome, largura});
                // One match is enough. RESDESEND contains both "DES" and "END" and would otherwise
                // be listed twice, and so set twice in one UPDATE.
                break;
            }
    }
    return colunas;
}

// The two columns of each row of a query (a unit and a code).
std::optional<QList<QPair<QString, QString>>> paresDaConsulta(const QString& sql, QString* erro)
{
    // The rows are read to the end into a list before the caller starts updating the same table.
    // The erro pointer must not be null, as it is written without a test.
    QSqlQuery q(db::ibdb());
    if (!q.exec(sql)) {
        *erro = q.lastError().text();
        return std::nullopt;
    }
    QList<QPair<QString, QString>> pares;
    while (q.next())
        pares.append({q.value(0).toString(), q.value(1).toString()});
    return pares;
}

}  // namespace

// The folder is only named here; callers create it. The five nested levels bring the relative path
// to 277 characters.
QString pastaFundaDeRetorno()
{
    QString pasta = QStringLiteral("retorno");
    for (int i = 1; i <= 5; ++i)
        pasta += QStringLiteral("/COBRANÇA BANCÁRIA %1 - ARQUIVOS DE RETORNO PROCESSADOS").arg(i);
    return pasta;
}

namespace {

// Used for each of two units, so 24 new students in all.
constexpr int kAlunosPorUnidade = 12;

// What a clerk types for one more student of the widest school: every box
// of the student window at its column's width, accented.
masterdata::FichaDoAluno fichaLarga(int n, const QString& serie, const QString& familia)
{
    using escola_das_janelas::textoCheio;
    // The counter n varies the names, class, number, payer and discount from one student to the
    // next. An empty familia asks for a new family.
    masterdata::FichaDoAluno f = escola_das_janelas::ficha(
        kNomes.at(n % kNomes.size()) + QStringLiteral(" JOSÉ DA CONCEIÇÃO ÂNGELA GONÇALVES ") + kSobrenomes.at(n % kSobrenomes.size()),
        serie, n % 2 ? QStringLiteral("A") : QStringLiteral("B"), QStringLiteral("%1").arg(n % 40 + 1, 2, 10, QLatin1Char('0')),
        QStringLiteral("N"), familia);
    f.sexo = n % 2 ? QStringLiteral("M") : QStringLiteral("F");
    f.nacionalidade = textoCheio(QStringLiteral("BRASILEIRA NATA"), 15);
    f.naturalidade = textoCheio(QStringLiteral("SÃO JOSÉ DOS CAMPOS ÁGUA"), 25);
    // The literal has 15 characters, so the cut drops its last letter and leaves 14.
    f.rg = QStringLiteral("12.345.678-9XYZ").left(14);
    f.respFinanceiro = n % 3 == 0 ? QStringLiteral("T") : QStringLiteral("P");
    f.certidaoLivro = QStringLiteral("A-1234");
    f.certidaoFolha = QStringLiteral("12345");
    f.certidaoCartorio = textoCheio(QStringLiteral("CARTÓRIO DE REGISTRO CIVIL DO SUBDISTRITO DA SÉ"), 60);
    f.nomePai = textoCheio(QStringLiteral("JOSÉ ANTÔNIO CONCEIÇÃO ") + kSobrenomes.at(n % kSobrenomes.size()), 40);
    f.nomeMae = textoCheio(QStringLiteral("MARIA APARECIDA ASSUNÇÃO ") + kSobrenomes.at(n % kSobrenomes.size()), 40);
    f.telefone = QStringLiteral("(11) 95555-%1").arg(1000 + n).left(15);
    // "% Desconto" with every number of decimals the box takes.
    static const QStringList descontos{"33,33", "66,67", "99,99", "12,5", "33,333", "33,3333", "5", "0,0001"};
    // Eight texts in rotation, from no decimals to four: student 0 gets "33,33", student 6 gets
    // "5" and student 8 starts over.
    f.percDesconto = descontos.at(n % descontos.size());
    return f;
}


// Every family row's typed texts at their widths, through the family
// register's save.
bool alargaFamilias(QString* motivo)
{
    // The column list is read once and applied to every family row. Rows are addressed by unit and
    // code together, as one family code may exist in more than one unit.
    const auto familias = colunasDeTexto(QStringLiteral("XOVDRES"));
    const auto chaves = paresDaConsulta(QStringLiteral("SELECT RESNUMUNI, RESNUMCOD FROM XOVDRES ORDER BY RESNUMCOD"), motivo);
    if (!chaves)
        return false;
    int n = 0;
    for (const auto& [unidade, codigo] : *chaves) {
        QList<QPair<QString, QVariant>> valores;
        for (const auto& [coluna, largura] : familias)
            valores.append({coluna, larga(coluna, largura, n)});
        if (!masterdata::gravaColunasDaFamilia(codigo, unidade, valores, motivo))
            return false;
        ++n;
    }
    return true;
}

}  // namespace

// Works in stages that are saved one after another: the basic school, the registers, the families,
// then the students with the extra fees. A failure late on therefore leaves the earlier stages in
// the database.
bool geraEscolaMaisLarga(QString* erro)
{
    Tamanho tamanho;
    tamanho.fatorDosValores = 1500;  // fees of 1.275.000,00
    if (!geraEscola(tamanho, erro))
        return false;
    // Stores the reason when the caller gave somewhere to put it and returns false, so each
    // failing step can leave in one statement.
    auto falha = [erro](const QString& motivo) {
        if (erro)
            *erro = motivo;
        return false;
    };
    // The unit and the classes through their registers' save.
    for (const auto& [tabela, chave] : {std::pair{QStringLiteral("XOVDUNI"), QStringList{QStringLiteral("UNINUMUNI")}},
                                        std::pair{QStringLiteral("XOVDCLA"),
                                                  QStringList{QStringLiteral("CLANUMUNI"), QStringLiteral("CLACODSER")}}}) {
        Catalogo catalogo({tabela, chave, QStringLiteral("SELECT * FROM ") + tabela, {}});
        if (!catalogo.carrega())
            return falha(catalogo.erro());
        // The key columns do not come back in this list: UNINUMUNI and CLANUMUNI are excluded by
        // name, and CLACODSER contains none of the typed parts. The rows keep the keys they are
        // found by.
        const auto colunas = colunasDeTexto(tabela);
        int n = 0;
        for (const QSqlRecord& linha : catalogo.linhas()) {
            QVariantMap valores;
            for (const auto& [coluna, largura] : colunas)
                valores.insert(coluna, larga(coluna, largura, n));
            if (!catalogo.altera(linha, valores))
                return falha(catalogo.erro());
            ++n;
        }
    }
    // The families through the family register's save.
    QString motivo;
    if (!alargaFamilias(&motivo))
        return falha(motivo);
    // The students' texts (the student window's boxes, at their widths),
    // every third one paid for by the third payer, and 12 more open fees of
    // last year for the first generated student (24 open titles).
    db::UnidadeDeTrabalho unidade;
    Gravador g;
    const auto alunos = colunasDeTexto(QStringLiteral("XOVDALU"));
    // Takes every student in the table, so the demo's own are widened as well as the generated
    // ones.
    const auto rgms = paresDaConsulta(QStringLiteral("SELECT ALUNUMUNI, ALUNUMMAT FROM XOVDALU ORDER BY ALUNUMMAT"), &motivo);
    if (!rgms)
        return falha(motivo);
    int n = 0;
    for (const auto& [uni, rgm] : *rgms) {
        QStringList partes;
        QVariantList valores;
        for (const auto& [coluna, largura] : alunos) {
            partes << coluna + QStringLiteral(" = ?");
            valores << larga(coluna, largura, n);
        }
        // Set apart from the loop because its name matches none of the typed parts, so it appears
        // once in the statement.
        partes << QStringLiteral("ALUMAERES = ?");
        valores << (n % 3 == 0 ? QStringLiteral("T") : QStringLiteral("P"));
        // The two keys must go in last, since their question marks stand in the WHERE clause after
        // all the assignments.
        valores << uni << rgm;
        g.executa(QStringLiteral("UPDATE XOVDALU SET ") + partes.join(QStringLiteral(", "))
                      + QStringLiteral(" WHERE ALUNUMUNI = ? AND ALUNUMMAT = ?"),
                  valores);
        ++n;
    }
    // Here the name means last year, unlike in the other two generators.
    const int ano = QDate::currentDate().year() - 1;
    for (int parcela = 1; parcela <= 12; ++parcela)
        g.executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODIND, "
                                 "CARNUMSEQ, CARDATVEN, CARVALCAR, CARPERDES, CARVALMUL, CARVALLIQ, CARREMESSA) "
                                 "VALUES ('01', ?, '00100', 'P', ?, 'R$', ?, ?, ?, 0, 0, ?, 'S')"),
                  {QString::number(ano), dois(parcela), QStringLiteral("%1").arg(9000 + parcela, 4, 10, QLatin1Char('0')),
                   QDate(ano, parcela, 10), 1275000.0, 1275000.0});
    if (!g.erro.isEmpty() || !unidade.commit())
        return falha(g.erro.isEmpty() ? unidade.erro() : g.erro);
    // The processed return files also in a deep folder.
    QDir().mkpath(pastaFundaDeRetorno());
    // QFile::copy does not overwrite, so a copy left in the deep folder by an earlier run makes
    // this fail. A folder that could not be created also shows up here.
    for (const QString& nome : QDir(QStringLiteral("retorno")).entryList({QStringLiteral("*.RET")}, QDir::Files))
        if (!QFile::copy(QStringLiteral("retorno/") + nome, pastaFundaDeRetorno() + QLatin1Char('/') + nome))
            return falha(QStringLiteral("não foi possível copiar ") + nome);
    return true;
}

// The order matters: fees are raised before the new students are billed, families are widened
// after the new ones exist, and the counter payments take parcels 1 to 3 so that the return file
// can pay 4 and 5.
bool geraEscolaDasJanelasMaisLarga(QString* erro)
{
    auto falha = [erro](const QString& motivo) {
        if (erro)
            *erro = motivo;
        return false;
    };
    QString motivo;
    const auto escola = escola_das_janelas::criaEscola(&motivo);
    if (!escola)
        return falha(motivo);
    // A copy of the whole session, put back once the new students are saved and billed, because
    // that loop changes the user and the current unit.
    const Sessao guardada = sessao();
    sessao().UsuarioLogado = QStringLiteral("SECRETARIA");
    sessao().TipoEscola = 0;
    const int ano = QDate::currentDate().year();
    const QDate hoje = QDate::currentDate();

    // Fees in the millions, typed in the class register.
    {
        Catalogo classes({QStringLiteral("XOVDCLA"), {QStringLiteral("CLANUMUNI"), QStringLiteral("CLACODSER")},
                          QStringLiteral("SELECT * FROM XOVDCLA"), {}});
        if (!classes.carrega())
            return falha(classes.erro());
        // Only the register changes. The fees kept in the escola object still hold the old
        // amounts, which is why the return records further down multiply them by 1000 again.
        for (const QSqlRecord& linha : classes.linhas())
            if (!classes.altera(linha, {{QStringLiteral("CLAVALIND"), linha.value(QStringLiteral("CLAVALIND")).toDouble() * 1000}}))
                return falha(classes.erro());
    }

    // More students in each unit, each box at its column's width; every
    // third a sibling of the one before. Their fees of the year through the
    // individual generation.
    struct Novo {
        QString unidade, rgm, serie;
    };
    QList<Novo> novos;
    for (const QString& unidade : {QStringLiteral("01"), QStringLiteral("02")}) {
        // Declared inside the unit loop, so that a sibling is not given a family from the other
        // unit.
        QString familia;
        for (int i = 0; i < kAlunosPorUnidade; ++i) {
            // Counts across both units, 0 to 23, so the second unit does not repeat the first
            // one's texts and discounts from the start.
            const int n = int(novos.size());
            ContextoDaSessao ctx;
            ctx.unidadeAtual = unidade;
            ctx.ano = escola->ano;
            ctx.anos = QStringList{escola->anoAnterior, escola->ano};
            sessao().UnidadeAtual = unidade;
            const QString serie = i % 2 ? QStringLiteral("2S") : QStringLiteral("1S");
            // Students 2, 5, 8 and 11 join the family of the one just saved and the others open
            // their own, so each unit gains eight families for its twelve students.
            masterdata::FichaDoAluno f = fichaLarga(n, serie, i % 3 == 2 ? familia : QString());
            f.dataMatricula = QStringLiteral("10/01/") + escola->ano;
            const masterdata::ResultadoDaGravacao r =
                masterdata::gravaCadastro(f, masterdata::Edicao::Generica, QLatin1String(masterdata::kModoInclusao), ctx);
            if (!r.gravado)
                return falha(QStringLiteral("o aluno %1 da unidade %2 não foi gravado").arg(n).arg(unidade));
            familia = r.codigoFamilia;
            novos.append({unidade, r.rgm, serie});
            // Reads the saved student back the way the generation expects him. Anything but
            // exactly one row means the enrolment cannot be billed.
            const auto alunos = billing::alunosParaGeracao(unidade, escola->ano, r.rgm, true);
            if (!alunos || alunos->size() != 1)
                return falha(QStringLiteral("o aluno ") + r.rgm + QStringLiteral(" não foi lido para a geração"));
            for (int parcela = 1; parcela <= 12; ++parcela) {
                const billing::PedidoDeParcela pedido{unidade, escola->ano, QStringLiteral("P"), QStringLiteral("10"),
                                                      QString::number(parcela), QString::number(parcela)};
                // Any result other than Gravado counts as a failure, so a complete run leaves
                // twelve fees for each of the 24 students.
                if (billing::geraTituloDaParcela(alunos->first(), pedido, QDate(ano, 1, 5)) != billing::Geracao::Gravado)
                    return falha(QStringLiteral("a parcela %1 de %2 não foi gerada").arg(parcela).arg(r.rgm));
            }
        }
    }
    sessao() = guardada;
    // Every family's typed texts at their widths (a third payer of 200
    // characters each).
    if (!alargaFamilias(&motivo))
        return falha(motivo);
    // The first three fees of each new student paid at the counter, some
    // late (with their fine), every other one typed past the cent (the
    // amount due and a half cent, "x,xx5").
    for (int n = 0; n < novos.size(); ++n) {
        const Novo& novo = novos.at(n);
        QString motivoDaBaixa;
        QList<baixa::LinhaDeBaixa> linhas = baixa::carregaTitulos(novo.unidade, escola->ano, novo.rgm, 3, &motivoDaBaixa);
        for (baixa::LinhaDeBaixa& l : linhas) {
            // The list may hold other titles of the student, so only monthly fees numbered 1 to 3
            // are touched.
            if (l.tipo != QLatin1String("P") || l.parcela.toInt() > 3)
                continue;
            // One student in three pays 20 days late, the others two days early. For a fee due on
            // 10 January that is the 30th or the 8th.
            l.dataPagto = l.vencimento.addDays(n % 3 == 0 ? 20 : -2);
            l.flag = QStringLiteral("S");
            // Comes after the date and the flag are set and before the paid amount is, because the
            // line below starts from the amount due that this leaves in valorReceber.
            if (!baixa::recalculaLinha(l, 3, novo.serie, hoje, &motivoDaBaixa))
                return falha(motivoDaBaixa);
            // Parcels 1 and 3 get the extra half cent and parcel 2 stays as recalculated. Fifty
            // units make half a cent, so a unit is a ten-thousandth.
            if (l.parcela.toInt() % 2)
                l.valorPago = l.valorReceber.value_or(db::Dinheiro()) + db::Dinheiro::deUnidades(50);
            if (!baixa::gravaLinha(l, &motivoDaBaixa))
                return falha(motivoDaBaixa);
        }
    }
    // A debt of the first new student refinanced in three instalments.
    {
        eventos::Plano plano(eventos::colunasDoPlano(eventos::Especie::Mensalidade));
        // Three rows of 425.000,00, together 1.275.000,00, due on the 15th of March, April and
        // May. Only the first fills the third cell, with its own due date.
        for (int i = 0; i < 3; ++i) {
            const QString vencimento = QDate(ano, 3 + i, 15).toString(QStringLiteral("dd/MM/yyyy"));
            plano[i] = {QStringLiteral("425.000,00"), vencimento, i == 0 ? vencimento : QString(), QStringLiteral("N")};
        }
        const auto r = eventos::gravaPlano(novos.first().unidade, escola->ano, novos.first().rgm,
                                           eventos::Especie::Mensalidade, plano);
        if (!r.ok)
            return falha(r.erro);
    }
    // The fourth and fifth fees of unit 01's new students paid at the Itaú:
    // its return file read by the return reader, kept as processed in the
    // return folder and in a deep one.
    QByteArray retorno = registroDoBanco(QStringLiteral("02RETORNO01COBRANCA"));
    // The unit is tested in the inner loop's condition, so students of unit 02 add no record. Unit
    // 01's twelve give 24, each dated the 9th, a day before the fee is due. A stored fee of 125000
    // cents times 1000 is written as 1.250.000,00.
    for (const Novo& novo : std::as_const(novos))
        for (int parcela = 4; novo.unidade == QLatin1String("01") && parcela <= 5; ++parcela)
            retorno += registroDeRetorno(novo.rgm + dois(parcela) + QString::number(ano % 10), QDate(ano, parcela, 9),
                                         escola->mensalidade.value(novo.unidade + QLatin1Char('|') + novo.serie) * 1000);
    retorno += registroDoBanco(QStringLiteral("9201341"));
    QDir().mkpath(pastaFundaDeRetorno());
    const QString caminho = pastaFundaDeRetorno() + QStringLiteral("/MEN0001.RET");
    QFile arquivo(caminho);
    // A write that stores fewer bytes than asked is treated like a file that did not open, so a
    // truncated return is not processed.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(retorno) != retorno.size())
        return falha(arquivo.errorString());
    // Closing flushes the buffer, so the reader that opens the same path next finds the complete
    // file.
    arquivo.close();
    ContextoDaSessao contexto;
    contexto.unidadeDoCaption = QStringLiteral("01");
    contexto.ano = escola->ano;
    contexto.tipoEscola = 3;
    const bank::ResultadoDoArquivo lido = bank::processaArquivoDeRetorno(caminho, cnab::BancoDoRetorno::Itau, contexto);
    if (!lido.gravado)
        return falha(lido.erro);
    // Renamed only after the payments were recorded. The copy below has to start from the new
    // name, since the old one no longer exists.
    if (!bank::renomeiaProcessado(caminho, &motivo))
        return falha(motivo);
    QDir().mkpath(QStringLiteral("retorno"));
    if (!QFile::copy(bank::nomeDeProcessado(caminho), QStringLiteral("retorno/BKP0001.RET")))
        return falha(QStringLiteral("não foi possível copiar o retorno processado"));
    return true;
}

}  // namespace escola
