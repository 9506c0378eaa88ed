/*
 * Records the invoices of a month in DADOS_NF and reads them back for a printed list and a
 * fixed-width text file. GeraDadosNF selects the titles due in the month with their student and
 * family, fills a DadosNF from each and hands it to GravaDadosNF, all inside one unit of work.
 * ImprimeListaNF and GeraArquivoRPS do not look at the titles: both read the stored rows through
 * linhasDoMes, so GeraDadosNF has to run before either has something to show. A change made to a
 * title or a payer after that does not reach a row already recorded.
 */
#include "billing/NotasFiscais.h"
#include "db/Consulta.h"

#include "app/Sessao.h"
#include "cnab/Texto.h"
#include "db/Banco.h"
#include "db/AnoLetivo.h"
#include "db/Familias.h"
#include "db/TotalImpresso.h"
#include "db/Unidades.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "platform/ui/Mensagens.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {

// The payer's columns by ALUMAERES: name, CPF, e-mail, address, district,
// postal code, city, state.
const char* const kPai[] = {"RESNOMPAI", "RESCPFPAI", "RESAMAILPA", "RESENDCOM",
                            "RESBAICOM", "RESCEPCOM", "RESCIDCOM",  "RESDESUFE"};
// The three lists are read by the same index (0 the name, 1 the CPF, up to 7 the state), so a
// column must keep its position in each of them.
const char* const kMae[] = {"RESNOMMAE", "RESCPFMAE", "RESEMAILMA", "RESENDMAE",
                            "RESBAICOR", "RESCEPCOR", "RESCIDCOR",  "RESDESUFE"};
const char* const kTerceiro[] = {"RESNOMTER", "RESCPF",    "RESEMAIL",  "RESDESEND",
                                 "RESDESBAI", "RESNUMCEP", "RESDESCID", "RESDESUFE"};

// Prepares and binds without running: each caller executes it and reports a failure in its own
// way, on the screen or through erro.
QSqlQuery linhasDoMes(const QString& unidade, const QString& ano, const QString& mes)
{
    db::ConsultaPreparada q(db::ibdb());
    // The month of each calendar year the school year reaches, the earlier
    // calendar year first among rows of the same issue date.
    q.prepare(QStringLiteral("SELECT * FROM DADOS_NF WHERE NF_NUMUNI = ? AND NF_ANO = ? AND NF_MES = ? "
                             "ORDER BY NF_DATA_EMSS, NF_ANO_MES"));
    q.addBindValue(unidade);
    q.addBindValue(ano);
    q.addBindValue(mes);
    return q;
}

// The result has exactly `largura` characters, so the fields after it keep their place in the
// line: "ABC" in 5 gains two spaces, and in 2 becomes "AB".
QString esquerda(const QString& texto, int largura)
{
    return texto.left(largura).leftJustified(largura, QLatin1Char(' '));
}

// A number too long for the width loses its leading digits, not its last ones: "7" in 3 gives
// "007", "12345" in 3 gives "345".
QString zeros(const QString& digitos, int largura) { return digitos.right(largura).rightJustified(largura, QLatin1Char('0')); }

// Whole part in 13 digits and the cents in two.
QString valor15(db::Dinheiro valor)
{
    // Rounded once, before the split, so the two parts come from the same whole number of cents:
    // 1234.56 is 123456 cents, written as 0000000001234 and then 56.
    const qint64 centavos = valor.arredondaParaCentavos();
    return zeros(QString::number(centavos / 100), 13) + zeros(QString::number(centavos % 100), 2);
}

// The month's last day, by the calendar (29 in February of a leap year).
QString ultimoDiaDoMes(const QString& ano, const QString& mes)
{
    // For a real month this is 28 to 31, two digits already, so it needs no zeros in front.
    return QString::number(QDate(ano.toInt(), mes.toInt(), 1).daysInMonth());
}

// `linha` comes in as the top line of the page and goes out as the line of the first row: from 2,
// the title falls on 4, the column names on 8, the rule on 9 and the rows start on 10.
void cabecalhoDaLista(matricial::Trabalho& t, int& linha, const QString& ano)
{
    t.imp(linha, 2, QStringLiteral("ANO LETIVO:") + ano);
    t.impNaLargura(linha, 25, sessao().UniNome);
    t.imp(linha + 2, 5, QStringLiteral("RELAÇÃO DE NOTA FISCAL"));
    t.imp(linha + 2, 38,
          QStringLiteral("DATA DE EMISSÃO ") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    t.imp(linha + 6, 2, QStringLiteral("RGM"));
    t.imp(linha + 6, 14, QStringLiteral("DT EMISSÃO"));
    t.imp(linha + 6, 27, QStringLiteral("NOME"));
    t.imp(linha + 6, 60, QStringLiteral("VALOR"));
    t.imp(linha + 7, 2, QString(73, QLatin1Char('=')));
    linha += 8;
}

}  // namespace

// A row that exists already counts as success, so the caller can go on to the next title; `nova`
// is what tells the two successes apart.
bool GravaDadosNF(const DadosNF& d, bool* nova)
{
    // Cleared first, so that a failed query or a row found leaves it false.
    if (nova)
        *nova = false;
    db::ConsultaPreparada existe(db::ibdb());
    existe.prepare(QStringLiteral("SELECT COUNT(*) FROM DADOS_NF WHERE NF_NUMUNI = ? AND NF_ANO = ? AND NF_NUMMAT = ? "
                                  "AND NF_MES = ? AND NF_ANO_MES = ?"));
    existe.addBindValue(d.unidade);
    existe.addBindValue(d.ano);
    existe.addBindValue(d.rgm);
    existe.addBindValue(d.mes);
    existe.addBindValue(d.anoDoMes);
    // A count that cannot be read is a failure like a failed insert: going on without it could add
    // a second row for the same key.
    if (!existe.exec() || !existe.next())
        return false;
    if (existe.value(0).toInt() > 0)
        return true;  // the earliest title of the calendar month decided the row
    db::ConsultaPreparada insere(db::ibdb());
    insere.prepare(QStringLiteral(
        "INSERT INTO DADOS_NF (NF_NUMUNI, NF_ANO, NF_MES, NF_NUMMAT, NF_NOME_ALU, NF_TIP_REG, NF_COD_SER, NF_TIP_CNPJ, "
        "NF_NOME_RES, NF_CPF, NF_ALIQUOTA, NF_VALOR, NF_DATA_EMSS, NF_TIP_PAG, NF_EMAIL, NF_END, NF_BAI, NF_CEP, "
        "NF_CIDADE, NF_UF, NF_ANO_MES) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Bound by position: these 21 values follow the order of the column list above, and a new
    // column needs its name, its mark and its value at the same place in the three.
    for (const QVariant& v : QVariantList{d.unidade, d.ano, d.mes, d.rgm, d.nomeAluno, d.tipoRegistro, d.codigoServico,
                                          d.tipoCnpj, d.nomeResponsavel, d.cpf, d.aliquota, d.valor, d.dataEmissao,
                                          d.tipoPagamento, d.email, d.endereco, d.bairro, d.cep, d.cidade, d.uf,
                                          d.anoDoMes})
        insere.addBindValue(v);
    const bool gravada = insere.exec();
    if (nova)
        *nova = gravada;
    return gravada;
}

ResultadoNF GeraDadosNF(const QString& unidade, const QString& ano, const QString& mes, const QString& rgm,
                        const QDate& emissao)
{
    ResultadoNF resultado;
    // The month in every calendar year the school year reaches: a year
    // billed from August to July has its January to July in the next one,
    // and a 13th parcel falls due in the next January beside the first
    // parcel's. Each calendar month gets its own invoice.
    const auto datas = db::DatasDoAnoLetivo::doMes(mes);
    // Checked before the query is built, as the date condition below comes from `datas`.
    if (!datas) {
        resultado.erro = QStringLiteral("Erro: Mês fora da faixa.");
        return resultado;
    }
    // Each title with the record of its own unit, year and RGM, its student
    // and his family: a title whose record was deleted still has its
    // invoice.
    QVariantList valores{unidade, ano};
    QString sql = QStringLiteral("SELECT XOVDCAR.CARNUMMAT, XOVDCAR.CARTIPPAG, XOVDCAR.CARVALCAR, XOVDCAR.CARDATVEN, "
                                 "XOVDALU.ALUMAERES, "
                                 "XOVDALU.ALUNOMALU, R.* ")
                  + db::titulosComOAluno() + db::juncaoDaFamilia(QStringLiteral("R"))
                  + QStringLiteral("WHERE XOVDCAR.CARNUMUNI = ? AND XOVDCAR.CARANOLET = ? ");
    // The condition and its value are added together, because the marks in the text are matched to
    // `valores` by position.
    if (!rgm.isEmpty()) {
        sql += QStringLiteral("AND XOVDCAR.CARNUMMAT = ? ");
        valores << rgm;
    }
    // The order by due date decides which title makes the invoice. With titles due on 5 and 20
    // March of one year for the same student, the first is inserted and the second finds the row
    // there and changes nothing.
    sql += datas->condicao(QStringLiteral("XOVDCAR.CARDATVEN"), valores)
           + QStringLiteral(" ORDER BY XOVDCAR.CARDATVEN");
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(sql);
    // Done after the text is complete, in its order: the unit, the year, the RGM when given, then
    // what the date condition put in the list.
    for (const QVariant& v : std::as_const(valores))
        q.addBindValue(v);
    if (!q.exec()) {
        resultado.erro = q.lastError().text();
        return resultado;
    }
    // Opened before the first insert. The returns inside the loop leave without a commit, so the
    // rows added up to there are not kept.
    db::UnidadeDeTrabalho trabalho;
    const QSqlRecord colunasDaConsulta = db::colunasDe(q);
    while (q.next()) {
        const QSqlRecord r = db::linhaDe(q, colunasDaConsulta);
        // Compared trimmed and in capitals, so "m " counts as "M". With another value or none
        // `colunas` is null and the payer's fields stay empty, but the invoice is still recorded.
        const QString tipo = r.value(QStringLiteral("ALUMAERES")).toString().trimmed().toUpper();
        const char* const* colunas = tipo == QLatin1String("P")   ? kPai
                                     : tipo == QLatin1String("M") ? kMae
                                     : tipo == QLatin1String("T") ? kTerceiro
                                                                  : nullptr;
        auto pagador = [&](int i) { return colunas ? r.value(QString::fromLatin1(colunas[i])).toString() : QString(); };
        DadosNF d;
        d.unidade = unidade;
        d.ano = ano;
        d.mes = mes;
        // Taken from the due date and not from `ano`: a title of school year 2028 due in January
        // 2029 gets "2029" here while d.ano stays "2028". Being part of the key GravaDadosNF looks
        // for, it keeps the two Januaries apart.
        d.anoDoMes = QString::number(r.value(QStringLiteral("CARDATVEN")).toDate().year());
        d.rgm = r.value(QStringLiteral("CARNUMMAT")).toString();
        // GeraArquivoRPS does not read these four columns back but writes its own literals, so a
        // value changed here does not change the file.
        d.tipoRegistro = QStringLiteral("2");
        d.codigoServico = QStringLiteral("05673");
        d.tipoCnpj = QStringLiteral("1");
        d.aliquota = QStringLiteral("0200");
        d.nomeResponsavel = pagador(0);
        d.cpf = pagador(1);
        d.email = pagador(2);
        d.endereco = pagador(3);
        d.bairro = pagador(4);
        d.cep = pagador(5);
        d.cidade = pagador(6);
        d.uf = pagador(7);
        d.tipoPagamento = r.value(QStringLiteral("CARTIPPAG")).toString();
        // Eight characters, as many as the RPS line keeps for it: 5 March 2028 is "20280305".
        d.dataEmissao = emissao.toString(QStringLiteral("yyyyMMdd"));
        d.nomeAluno = r.value(QStringLiteral("ALUNOMALU")).toString();
        // The amount of this one title; later titles of the same calendar month are not added to
        // it.
        d.valor = r.value(QStringLiteral("CARVALCAR")).toDouble();
        bool nova = false;
        // The first failure ends the run. The whole result is replaced, so the count goes back to
        // 0 along with the rows.
        if (!GravaDadosNF(d, &nova)) {
            resultado = ResultadoNF{0, QStringLiteral("Erro ao gravar a nota fiscal do aluno ") + d.rgm
                                           + QStringLiteral(": nada foi gravado.")};
            return resultado;
        }
        // Counts rows added, so a month run again without new titles reports 0.
        if (nova)
            ++resultado.gravadas;
    }
    if (!trabalho.commit())
        return ResultadoNF{0, trabalho.erro()};
    return resultado;
}

void ImprimeListaNF(const QString& unidade, const QString& ano, const QString& mes)
{
    QSqlQuery q = linhasDoMes(unidade, ano, mes);
    // Run before the print job is opened, so a database error shows its message and starts no
    // page.
    if (!q.exec()) {
        ui::erro(QStringLiteral("Erro"), q.lastError().text());
        return;
    }
    matricial::Trabalho t(matricial::formato66x80());
    t.setTitulo(QStringLiteral("RELAÇÃO DE NOTA FISCAL"));
    t.abre();
    int linha = 2;
    cabecalhoDaLista(t, linha, ano);
    int quantas = 0;
    const QSqlRecord colunasDaConsulta = db::colunasDe(q);
    while (q.next()) {
        const QSqlRecord r = db::linhaDe(q, colunasDaConsulta);
        t.imp(linha, 2, r.value(QStringLiteral("NF_NUMMAT")).toString());
        t.imp(linha, 14, r.value(QStringLiteral("NF_DATA_EMSS")).toString());
        // Cut to 35 characters: from column 26 the name ends at column 60 at the latest.
        t.imp(linha, 26, r.value(QStringLiteral("NF_NOME_RES")).toString().left(35));
        t.impValor(linha, 65, r.value(QStringLiteral("NF_VALOR")).toDouble(), QStringLiteral("#,###.00"));
        ++linha;
        ++quantas;
        if (linha > 57) {
            t.novaPagina();
            linha = 2;
            cabecalhoDaLista(t, linha, ano);
        }
    }
    // An empty month prints the header alone.
    if (quantas > 0) {
        // `linha` is already the next free line; one more leaves a blank line above the total.
        ++linha;
        t.imp(linha, 20, QStringLiteral("Total de NOTAS FISCAIS:") + ui::formataMascara(quantas, QStringLiteral("##0")));
    }
    t.fecha();
}

// A count of zero or less gives an empty text.
QString RepeteTexto(const QString& texto, int vezes) { return vezes <= 0 ? QString() : texto.repeated(vezes); }

// Month first, then year: "03" and "2028" give nf_rps_03_2028.txt. It checks neither;
// GeraArquivoRPS does so before it uses the name.
QString nomeDoArquivoRPS(const QString& ano, const QString& mes)
{
    return QStringLiteral("nf_rps_") + mes + QLatin1Char('_') + ano + QStringLiteral(".txt");
}

// Builds the whole file in memory before it touches the disk: the rows first, then the opening
// line put in front of them and the closing line at the end, since both need what the rows add up
// to.
bool GeraArquivoRPS(const QString& unidade, const QString& ano, const QString& mes, const QString& pasta, QString* erro)
{
    // Month and year name the file: only digits of a real month and year.
    static const QRegularExpression mesValido(QStringLiteral("^(0[1-9]|1[0-2])$"));
    static const QRegularExpression anoValido(QStringLiteral("^[0-9]{4}$"));
    if (!mesValido.match(mes).hasMatch() || !anoValido.match(ano).hasMatch()) {
        if (erro)
            *erro = QStringLiteral("Erro: Mês fora da faixa.");
        return false;
    }
    QSqlQuery q = linhasDoMes(unidade, ano, mes);
    if (!q.exec()) {
        if (erro)
            *erro = q.lastError().text();
        return false;
    }
    QStringList linhas;
    // The period runs from the month of the earliest calendar year among the
    // rows to the month of the latest (the school year's own with no rows):
    // each row is its own calendar month (NF_ANO_MES).
    QString primeiroAno, ultimoAno;
    // Goes up by one per row and is written in 12 digits: the first row has 000000002737, the
    // second 000000002738.
    int numero = 2737;
    int quantas = 0;
    db::TotalImpresso total;  // the sum of the amounts its lines write
    const QSqlRecord colunasDaConsulta = db::colunasDe(q);
    while (q.next()) {
        const QSqlRecord r = db::linhaDe(q, colunasDaConsulta);
        auto campo = [&](const char* nome) { return r.value(QString::fromLatin1(nome)).toString().trimmed(); };
        const db::Dinheiro valor = db::Dinheiro::deValor(r.value(QStringLiteral("NF_VALOR")));
        // A row of older versions has no calendar year: the school year's.
        const QString anoDoMes = campo("NF_ANO_MES").isEmpty() ? ano : campo("NF_ANO_MES");
        // Compared as text, which orders years of four digits as numbers would.
        if (primeiroAno.isEmpty() || anoDoMes < primeiroAno)
            primeiroAno = anoDoMes;
        if (ultimoAno.isEmpty() || anoDoMes > ultimoAno)
            ultimoAno = anoDoMes;
        // Filled with zeros on the right, unlike the numbers: "12345-678" gives 12345678, "12345"
        // gives 12345000 and an empty one eight zeros.
        QString cep = cnab::SoNumeros(campo("NF_CEP"));
        cep = cep.left(8).leftJustified(8, QLatin1Char('0'));
        // Each field up to the e-mail has a fixed width, so adding or resizing one moves those
        // after it. The CPF's 11 digits get three zeros in front to make 14. The student's name is
        // neither cut nor filled, which is why the free text comes last; for month "03" of 2028 it
        // ends in "3-2028/1".
        QString d = QStringLiteral("2RPS  00000") + zeros(QString::number(numero), 12) + esquerda(campo("NF_DATA_EMSS"), 8)
                    + QStringLiteral("T") + valor15(valor) + RepeteTexto(QStringLiteral("0"), 15) + QStringLiteral("05673")
                    + QStringLiteral("0200") + QStringLiteral("2") + QStringLiteral("1")
                    + zeros(cnab::SoNumeros(campo("NF_CPF")), 14) + RepeteTexto(QStringLiteral("0"), 8)
                    + RepeteTexto(QStringLiteral("0"), 12) + esquerda(campo("NF_NOME_RES"), 75)
                    + RepeteTexto(QStringLiteral(" "), 3) + esquerda(campo("NF_END"), 50) + RepeteTexto(QStringLiteral(" "), 10)
                    + RepeteTexto(QStringLiteral(" "), 30) + esquerda(campo("NF_BAI"), 30)
                    + esquerda(QStringLiteral("SAO PAULO"), 50) + QStringLiteral("SP") + cep
                    + esquerda(campo("NF_EMAIL"), 75) + campo("NF_NOME_ALU") + QStringLiteral(" - MENSALIDADES REGULARES ")
                    + QString::number(mes.toInt()) + QLatin1Char('-') + anoDoMes + QStringLiteral("/1");
        linhas << d;
        total += valor;
        ++numero;
        ++quantas;
    }
    if (primeiroAno.isEmpty())
        primeiroAno = ultimoAno = ano;
    const QString ccm = zeros(cnab::SoNumeros(sessao().UniCcm), 8);
    // Put in front only now because the period depends on the rows: January rows of 2028 and 2029
    // give 20280101 to 20290131.
    linhas.prepend(QStringLiteral("1001") + ccm + primeiroAno + mes + QStringLiteral("01") + ultimoAno + mes
                   + ultimoDiaDoMes(ultimoAno, mes));
    // Counts the rows without the opening and closing lines: 12 of them give 90000012 before the
    // total.
    linhas << QStringLiteral("9") + zeros(QString::number(quantas), 7) + valor15(total) + RepeteTexto(QStringLiteral("0"), 15);

    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure leaves a
    // file of the same name from an earlier run as it was.
    QSaveFile arquivo(QDir(pasta).filePath(nomeDoArquivoRPS(ano, mes)));
    if (!arquivo.open(QIODevice::WriteOnly)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível criar o arquivo ") + arquivo.fileName();
        return false;
    }
    // Latin-1 has one byte per character, so the widths counted in characters above hold in the
    // file's bytes.
    for (const QString& l : linhas)
        arquivo.write(cnab::paraLatin1(l) + "\r\n");
    // Also fails when one of the writes above failed, which is why their results are not looked at
    // one by one.
    if (!arquivo.commit()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o arquivo ") + arquivo.fileName();
        return false;
    }
    return true;
}
