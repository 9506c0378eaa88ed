/*
 * Prints three text documents: the receipt of a monthly fee in two copies, the letter about
 * overdue payments and the list of transferred students. Each one runs its queries before it opens
 * the print job, so a failed reading comes back as db::Falhou with nothing printed, and
 * std::nullopt means the job was filled and closed. A row counter carries the position down the
 * page: helpers return the next row or advance it by reference, and fixed row numbers rely on the
 * height of the block above them. Query rows travel as maps keyed by upper-case column name.
 */
#include "app/ImpressosMatriciais.h"

#include "app/Rotinas.h"
#include "app/Sessao.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"
#include "db/Familias.h"
#include "db/Transferencias.h"
#include "db/Unidades.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

#include <QLabel>
#include <QSqlRecord>
#include <QVariantMap>

namespace {

// The school name: the unit caption from its sixth character (the unit
// record's name when no caption is set).
QString nomeDaEscola() { return contextoDaSessao().escolaDoCaption; }

// The session's year wins; the argument serves only when the session has none.
QString anoDaJanelaPrincipal(const QString& padrao)
{
    return sessao().AnoLetivo.isEmpty() ? padrao : sessao().AnoLetivo;
}

// The job comes back already open, so the settings must be made here, before abre(), and the
// caller owes it a fecha() once the last row is placed.
matricial::Trabalho novoTrabalho(const QString& titulo)
{
    matricial::Trabalho t(matricial::formato66x80());
    t.setTitulo(titulo);
    t.setPorta(QStringLiteral("LPT1"));
    t.setTiraAcentos(true);
    t.setVisualizar(true);
    t.abre();
    return t;
}

// Runs the query; the rows as maps, or why it failed.
db::Lido<QList<QVariantMap>> consulta(const QString& sql, const QVariantList& valores)
{
    const db::Resultado r = db::executa(sql, valores);
    if (!r)
        return db::falhaDaLeitura(r);
    // Names are put in upper case because the lookups below use upper-case literals and
    // QVariantMap keys are case-sensitive. Two columns of the same name would leave just the later
    // value, so a computed column needs an alias such as TIPODOANO.
    QList<QVariantMap> linhas;
    for (const QSqlRecord& registro : r.linhas) {
        QVariantMap l;
        for (int c = 0; c < registro.count(); ++c)
            l.insert(registro.fieldName(c).toUpper(), registro.value(c));
        linhas.append(l);
    }
    return linhas;
}

// A NULL value and a column absent from the query both give an empty text, so a misspelt column
// name shows up as a blank on the paper and not as an error.
QString texto(const QVariantMap& linha, const char* coluna)
{
    return linha.value(QString::fromLatin1(coluna)).toString().trimmed();
}

// The starting column that centres a text in 76 columns: "RECIBO" has 6 characters, so (76 - 6) /
// 2 = 35. A text of 75 characters or more starts at column 1 instead of at zero or a negative
// column.
int centrada(const QString& texto) { return std::max(1, (76 - int(texto.size())) / 2); }

}  // namespace

// The day has two digits, so the 5th prints as "05". The receipt also takes the length of this
// line for the row of dashes it prints below the date.
QString linhaDeDataDoImpresso(const QDate& hoje)
{
    return QStringLiteral("São Paulo, ") + hoje.toString(QStringLiteral("dd")) + QStringLiteral(" de ")
        + ui::nomeDoMes(hoje.month()) + QStringLiteral(" de ") + hoje.toString(QStringLiteral("yyyy"));
}

// Prints the sentence from row l and returns the row after it. What each impPartes returns is
// added to l, so the rest of the receipt moves down with the sentence; the caller must go on from
// the returned row and not from a fixed one.
int imprimeFraseDoRecibo(matricial::Trabalho& t, int l, const FraseDoRecibo& f)
{
    l += t.impPartes(l, {{2, QStringLiteral("     Recebemos do(a) Sr(a) ") + f.pagador}, {64, QStringLiteral(", a importância")}});
    l += t.impPartes(l, {{2, QStringLiteral("de R$ ")},
                         {8, f.valor},
                         {17, QStringLiteral("como pagamento da mensalidade de ") + f.mes},
                         {62, QStringLiteral(", referente ao")}});
    // The record says whether he is enrolled in the class, left it, or has
    // none here (no class named).
    const QString matriculado = db::palavrasDaMatricula(f.matricula, QStringLiteral(", regularmente  matriculado"));
    // With no words about the enrolment the third part is left out altogether, so nothing is
    // placed at column 50 after the student's name.
    l += t.impPartes(l, matriculado.isEmpty() ? QList<std::pair<int, QString>>{{2, QStringLiteral("menor")}, {8, f.aluno}}
                                              : QList<std::pair<int, QString>>{{2, QStringLiteral("menor")}, {8, f.aluno}, {50, matriculado}});
    // Without a record the class and the words before it are dropped, but the closing text keeps
    // its column 25, so the year printed on the next row still completes the sentence.
    l += t.impPartes(l, f.matricula.registro
                            ? QList<std::pair<int, QString>>{{2, db::palavrasDaMatricula(f.matricula, QStringLiteral("na(o)"))},
                                                             {8, f.classe},
                                                             {25, f.fimDaClasse}}
                            : QList<std::pair<int, QString>>{{25, f.fimDaClasse}});
    return l;
}

std::optional<db::Falhou> ImprimeReciboMatricial(const QString& ano, const QString& rgm, int parcela, int tipoEscola,
                                                 const QDate& hoje)
{
    // The monthly fee of the parcel (an enrolment or event title may hold
    // the same parcel number) of the logged unit and the year, with its
    // student, his family, his enrolment of that year and its class: a fee
    // whose enrolment record was deleted still has its receipt, with a
    // blank class.
    const QString numeroDaParcela = QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0'));
    const auto linhas = consulta(
        QStringLiteral("SELECT ALUMAERES, RESNOMPAI, RESNOMMAE, RESNOMTER, CARVALPAG, CARDATVEN, ALUNOMALU, CLADESSER, HISTIPTUR, "
                       "HISNUMMAT, HISTRAN, ")
            + db::tipoDoAno() + QStringLiteral(" AS TIPODOANO ") + db::titulosComAMatricula() + db::juncaoDaFamilia()
            + QStringLiteral("WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMPAR = ? AND CARTIPPAG = 'P' AND CARNUMMAT = ?"),
        {sessao().UnidadeAtual, ano, numeroDaParcela, rgm.trimmed()});
    // Both ways of giving up, a failed query and an empty one, come before novoTrabalho, so no job
    // is opened for a receipt that cannot be filled.
    if (!linhas)
        return linhas.falha();
    // A receipt of nothing is not printed.
    if (linhas->isEmpty())
        return db::Falhou{QStringLiteral("Recibo"),
                          QStringLiteral("Nenhuma mensalidade da parcela %1 do ano letivo %2 foi encontrada para o RGM %3 "
                                         "nesta unidade. O recibo não foi impresso.")
                              .arg(numeroDaParcela, ano.trimmed(), rgm.trimmed())};
    const QVariantMap linha = linhas->first();
    const QString responsavel = texto(linha, "ALUMAERES");
    // The letter stored with the student picks which of the three names is the payer: P, M or T.
    // Any other value leaves the payer blank, and the receipt still prints.
    QString pagador;
    if (responsavel == QLatin1String("P"))
        pagador = texto(linha, "RESNOMPAI");
    else if (responsavel == QLatin1String("M"))
        pagador = texto(linha, "RESNOMMAE");
    else if (responsavel == QLatin1String("T"))
        pagador = texto(linha, "RESNOMTER");
    // The amount is CARVALPAG, what was paid, and not the CARVALCAR that the letter below starts
    // from.
    const QString valor = ui::formataMascara(linha.value(QStringLiteral("CARVALPAG")).toDouble(),
                                             QStringLiteral("###,##0.00"));
    // The month of the fee's due date (an August-to-July year bills August in parcel 01).
    const QString mes = ui::mesDoTitulo(linha.value(QStringLiteral("CARDATVEN")).toDate());
    const QString escola = nomeDaEscola();
    const QString data = linhaDeDataDoImpresso(hoje);

    matricial::Trabalho t = novoTrabalho(QStringLiteral("Recibo"));
    // Both copies share one page, with l running on from the first to the second. For a tipoEscola
    // other than 3, and a sentence of four rows, the first copy goes from row 3 to the dashes at
    // row 22, the cutting line is row 25 and the second copy runs from 27 to 46.
    int l = 3;
    for (int via = 1; via <= 2; ++via) {
        t.imp(l, centrada(escola), escola);
        ++l;
        // These two extra lines push the title down by 4 rows in each copy: in the first, it
        // prints at row 8 instead of row 4. Any row added here counts twice against the height of
        // the page.
        if (tipoEscola == 3) {
            const QString cnpj = QStringLiteral("CNPJ: ") + sessao().UniCnpj;
            t.imp(l, centrada(cnpj), cnpj);
            ++l;
            t.imp(l, centrada(sessao().UniEndereco), sessao().UniEndereco);
            l += 3;
        }
        t.imp(l, centrada(QStringLiteral("RECIBO")), QStringLiteral("RECIBO"));
        l += 4;
        l = imprimeFraseDoRecibo(t, l,
                                 {pagador, valor, mes, texto(linha, "ALUNOMALU"),
                                  texto(linha, "CLADESSER") + QLatin1Char(' ') + texto(linha, "HISTIPTUR"),
                                  QStringLiteral(", neste estabelecimento de ensino referente ao, "),
                                  db::matriculaNoImpresso(linha)});
        t.imp(l, 2, QStringLiteral("ano letivo de ") + ano + QLatin1Char('.'));
        l += 5;
        t.imp(l, 45, data);
        l += 5;
        t.imp(l, 45, QString(data.size(), QLatin1Char('-')));
        l += 3;
        // The cutting line belongs between the copies, so it follows the first one only.
        if (via == 1) {
            t.imp(l, 2, QString(77, QLatin1Char('-')));
            l += 2;
        }
    }
    t.fecha();
    return std::nullopt;
}

namespace {

// The debt lines, two to a line, from the current row on; returns the line
// of the total.
int ImprimeDebitosAluno(matricial::Trabalho& t, int linha, const QList<QVariantMap>& linhas, const QString& rgm,
                        const QDate& hoje)
{
    int conta = 0;
    int paridade = 0;
    db::TotalImpresso total;
    for (const QVariantMap& l : linhas) {
        // The rows come sorted by due date, so the first one due after today ends the list: the
        // rows behind it are due no earlier. A caller that changes the order of its query would
        // lose debts here.
        if (texto(l, "CARNUMMAT") != rgm)
            break;
        const QDate vencimento = l.value(QStringLiteral("CARDATVEN")).toDate();
        if (vencimento > hoje)
            break;
        // The cent it prints, so the total is the sum of the lines.
        const db::Dinheiro corrigido = ValorCorrigido(vencimento, db::Dinheiro::deValor(l.value(QStringLiteral("CARVALCAR"))),
                                                      kMultaDoAtraso, kJuroDiarioDoAtraso, hoje);
        const QString valor = ui::formataMascara(corrigido, QStringLiteral("#0.00"));
        const QString tipo = texto(l, "CARTIPPAG");
        QString rotulo;
        if (tipo == QLatin1String("M"))
            rotulo = QStringLiteral("Matricula");
        else if (tipo == QLatin1String("P"))
            rotulo = QStringLiteral("Mensalidade");
        else if (tipo == QLatin1String("E"))
            rotulo = QStringLiteral("Evento:") + texto(l, "CARCODEVE");
        const QString descricao = ui::nomeDoMesAbreviado(vencimento.month()) + QLatin1Char(' ')
            + vencimento.toString(QStringLiteral("yyyy")) + rotulo + QStringLiteral("->") + valor;
        total += corrigido;
        paridade = conta % 2;
        // An amount that prints as zero gets no entry and does not advance conta, so the next debt
        // takes the free place and no gap is left.
        if (valor != QLatin1String("0,00")) {
            // Even entries go to column 2 and odd ones to column 40, and the row advances only
            // after the right-hand one. With three debts from row 19, two share row 19 and the
            // third stands at row 20, column 2.
            if (paridade == 0) {
                t.imp(linha, 2, descricao);
            } else {
                t.imp(linha, 40, descricao);
                ++linha;
            }
            ++conta;
        }
    }
    const QString textoTotal = QStringLiteral("Total:") + ui::formataMascara(total, QStringLiteral("##,#00.00"));
    // An entry at the left has not advanced the row yet, so the total must step down first; after
    // one at the right the row is already free. Three debts from row 19 put the total at row 21,
    // two put it at row 20. With no debts it also prints at row 20, as a zero amount.
    if (paridade == 0) {
        ++linha;
        t.imp(linha, 5, textoTotal);
    } else {
        t.imp(linha, 45, textoTotal);
    }
    return linha;
}

// The series codes are fixed here and handed to FraseDoNivel as its list; a new series of this
// group has to be added to it.
QString fraseDoNivel(const QString& serie)
{
    static const QStringList infantil{QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("N1"),
                                      QStringLiteral("N2"), QStringLiteral("N3"), QStringLiteral("P1"),
                                      QStringLiteral("P2"), QStringLiteral("PR"), QStringLiteral("J1"),
                                      QStringLiteral("J2"), QStringLiteral("PP")};
    return FraseDoNivel(serie, infantil);
}

}  // namespace

// Fills exactly rows linha and linha + 1 and ends with "de ", leaving the sentence open: the
// caller must print the year at the start of the row after them.
void imprimeAlunoDaCarta(matricial::Trabalho& t, int linha, const QString& nome, const QString& rgm,
                         const QString& classe, const QString& turma, const QString& nivel,
                         const db::MatriculaNoImpresso& matricula)
{
    t.impNaLargura(linha, 2, QStringLiteral("de seu(sua) filho(a) ") + nome + QStringLiteral(" - RGM: ") + rgm);
    // No record of the year here (a unit he left, a record deleted): the
    // letter claims no class.
    const QString frase = matricula.registro
        ? db::fraseDaMatricula(matricula, QStringLiteral(", devidamente matriculado(a) na "),
                               classe + QStringLiteral(", turma ") + turma + nivel)
        : QStringLiteral(", sem matrícula nesta unidade no ano letivo ");
    t.impNaLargura(linha + 1, 2, frase + QStringLiteral("de "));
}

std::optional<db::Falhou> ImprimeComunicado(const QString& ano, const QString& rgm, const QDate& hoje)
{
    // Both texts must be whole numbers before any query runs. When both are wrong the message
    // quotes the year.
    bool anoOk = false, rgmOk = false;
    const int anoLetivo = ano.trimmed().toInt(&anoOk);
    const int numero = rgm.trimmed().toInt(&rgmOk);
    if (!anoOk || !rgmOk)
        return db::Falhou{QStringLiteral("Erro"), QStringLiteral("'%1' não é um número inteiro válido.").arg(anoOk ? rgm : ano)};
    // Student numbers are compared as text of five digits, so a typed "123" has to become "00123"
    // to be found.
    const QString rgmDoAluno = QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0'));
    // The student of the logged unit is named with his enrolment of the year
    // there, whatever year his open debts are of, and with or without debts;
    // his open titles of the unit are listed whether or not their enrolment
    // record is still there (a deleted one leaves the class blank).
    const auto matricula = consulta(QStringLiteral("SELECT ALUNUMMAT, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTRAN, ALUNOMALU, CLADESSER, ")
                                        + db::tipoDoAno() + QStringLiteral(" AS TIPODOANO "
                                                   "FROM XOVDALU LEFT JOIN XOVDHIS ON ")
                                        + db::matriculaDoAluno() + QStringLiteral(" AND HISANOLET = ? LEFT JOIN XOVDCLA ON ")
                                        + db::classeDaMatricula() + QStringLiteral(" WHERE ALUNUMUNI = ? AND ALUNUMMAT = ?"),
                                    {ano.trimmed(), sessao().UnidadeAtual, rgmDoAluno});
    // The year is tested in the ON clause of the left join, not in the WHERE: a student without a
    // record of that year still comes back, with HISNUMMAT null. Moved to the WHERE, the test
    // would drop him, and his open debts would get no letter.
    if (!matricula)
        return matricula.falha();
    // By due date, then type and parcel: sorted by the server, not read by
    // walking two years of the school's due dates in their index.
    const auto linhas = consulta(QStringLiteral("SELECT CARNUMMAT, CARTIPPAG, CARNUMPAR, CARDATPAG, CARDATVEN, CARVALCAR, "
                                                "CARCODEVE ")
                                     + db::titulosComOAluno()
                                     + QStringLiteral("WHERE CARNUMUNI = ? AND CARDATVEN BETWEEN ? AND ? AND CARNUMMAT = ? "
                                                      "AND CARTIPPAG <> 'D' AND CARDATPAG IS NULL "
                                                      "ORDER BY CARDATVEN, CARTIPPAG, CARNUMPAR"),
                                 {sessao().UnidadeAtual, QDate(anoLetivo - 1, 1, 1), hoje, rgmDoAluno});
    // The debts reach back to 1 January of the year before: for 2024, from 01/01/2023 up to and
    // including today. Type 'D' titles and those with a payment date stay out.
    if (!linhas)
        return linhas.falha();
    // Neither enrolled in the year nor owing anything here: no letter.
    if (matricula->isEmpty() || (matricula->first().value(QStringLiteral("HISNUMMAT")).isNull() && linhas->isEmpty()))
        return db::Falhou{QStringLiteral("Aviso de Cobrança"),
                          QStringLiteral("O RGM %1 não tem matrícula no ano letivo %2 nesta unidade. O comunicado não "
                                         "foi impresso.")
                              .arg(rgmDoAluno, ano.trimmed())};
    // A row is certain here, since an empty result was refused just above. Its class columns may
    // still be null, and they then read as empty texts.
    const QVariantMap primeira = matricula->first();

    matricial::Trabalho t = novoTrabalho(QStringLiteral("Comunicado"));
    t.impNaLargura(2, 35, nomeDaEscola().left(50));
    t.imp(3, 30, QStringLiteral("C O M U N I C A D O"));
    t.imp(5, 2, QString(45, QLatin1Char(' ')) + linhaDeDataDoImpresso(hoje));
    t.imp(7, 2, QStringLiteral("Senhores Pais,"));
    const QStringList corpo{
        QStringLiteral("     Na economia atual percebemos que a instituição educacional é, geralmente,"),
        QStringLiteral("o primeiro alvo da inadimplência."),
        QStringLiteral("     Contudo, vale lembrar que é através das mensalidades que podemos dar "),
        QStringLiteral("sequência nos projetos previstos para o bom andamento da instituição e assim"),
        QStringLiteral("continuar atendendo nossos alunos com a mesma qualidade."),
        QStringLiteral("     Em nossos registros não consta(m) o(s) pagamento(s)da(s) mensalidade(s)")};
    // The six lines fill rows 9 to 14 and the student's name follows at the fixed row 15. A
    // seventh line would land on it, so the rows 15, 17 and 19 below must move together with this
    // text.
    for (int i = 0; i < corpo.size(); ++i)
        t.imp(9 + i, 2, corpo[i]);
    imprimeAlunoDaCarta(t, 15, texto(primeira, "ALUNOMALU"), texto(primeira, "ALUNUMMAT"), texto(primeira, "CLADESSER"),
                        texto(primeira, "HISTIPTUR"), fraseDoNivel(texto(primeira, "HISNUMSER")),
                        db::matriculaNoImpresso(primeira));
    // Completes the sentence that imprimeAlunoDaCarta left open on row 16.
    t.imp(17, 2, anoDaJanelaPrincipal(ano) + QStringLiteral(", referente ") + QStringLiteral("ao (s) mês(meses) abaixo:"));
    // From here on the rows follow the length of the debt list: l is the row of the total, and the
    // closing text counts from it.
    int l = ImprimeDebitosAluno(t, 19, *linhas, texto(primeira, "ALUNUMMAT"), hoje);
    l += 2;
    t.imp(l, 2, QStringLiteral("     Pedimos o comparecimento na secretaria até 3 dias depois da emissão."));
    l += 2;
    t.imp(l, 2, QStringLiteral("     Caso o pagamento já tenha sido efetuado, pedimos a gentileza de nos"));
    ++l;
    t.imp(l, 2, QStringLiteral("enviar o comprovante para regularizarmos nossos arquivos contábeis."));
    ++l;
    t.imp(l, 2, QStringLiteral("     Contamos desde já com sua colaboração."));
    l += 3;
    t.imp(l, 2, QString(63, QLatin1Char(' ')) + QStringLiteral("Atenciosamente,"));
    ++l;
    t.imp(l, 2, QString(68, QLatin1Char(' ')) + QStringLiteral("A Direção."));
    t.fecha();
    return std::nullopt;
}

namespace {

// Takes l as the top row of the page and leaves it at the first row for students: from 2 it goes
// to 10. The heading ends with the double rule at l + 7, so a line added to it needs a larger step
// here.
void CabecalhoTransferidos(matricial::Trabalho& t, int& l, const QString& ano, const QDateTime& agora)
{
    t.imp(l, 2, QStringLiteral("ANO LETIVO:") + ano);
    t.impNaLargura(l, 25, sessao().UniNome);
    t.imp(l + 2, 5, QStringLiteral("RELAÇÃO DE ALUNOS TRANSFERIDOS"));
    t.imp(l + 2, 38, QStringLiteral("DATA DE EMISSÃO ") + ui::formataValor(agora, QStringLiteral("dd/mm/yyyy hh:nn")));
    t.imp(l + 6, 2, QStringLiteral("RGM"));
    t.imp(l + 6, 14, QStringLiteral("DT SAÍDA"));
    t.imp(l + 6, 27, QStringLiteral("NOME"));
    t.imp(l + 6, 60, QStringLiteral("GERAR CARNE?"));
    t.imp(l + 7, 2, QString(73, QLatin1Char('=')));
    l += 8;
}

}  // namespace

std::optional<db::Falhou> ImprimeTransferidos(const QString& unidade, const QString& ano, const QDateTime& agora)
{
    const auto linhas = consulta(QStringLiteral(
        "SELECT ALUNUMMAT, CLACODSER, HISTRAN, ALUNOMALU, HIS_CARNE FROM XOVDHIS, XOVDALU, XOVDCLA "
        "WHERE HISNUMUNI = ? AND HISANOLET = ? "
        "AND HISNUMUNI = ALUNUMUNI AND HISNUMMAT = ALUNUMMAT "
        "AND HISNUMUNI = CLANUMUNI AND HISNUMSER = CLACODSER "
        "AND HISTIPMAT <> 'N' AND HISTIPMAT <> 'D' AND HISTIPMAT <> 'S' AND HISTIPMAT <> 'B' "
        "AND HISTIPMAT <> 'F' ORDER BY CLANUMSEQ"),
                                 {unidade, ano});
    // The inner joins leave out records that have no matching student or class. A record whose
    // HISTIPMAT is null stays out too, because a comparison with NULL is not true in SQL.
    if (!linhas)
        return linhas.falha();
    matricial::Trabalho t = novoTrabalho(QStringLiteral("Relação de alunos transferidos"));
    int l = 2;
    CabecalhoTransferidos(t, l, ano, agora);
    for (const QVariantMap& linha : *linhas) {
        t.imp(l, 2, texto(linha, "ALUNUMMAT") + QStringLiteral(" - ") + texto(linha, "CLACODSER"));
        t.imp(l, 14, ui::dataBR(linha.value(QStringLiteral("HISTRAN")).toDate()));
        // Cut to 35 characters, the name ends at column 60 and stays clear of the value at column
        // 65.
        t.imp(l, 26, texto(linha, "ALUNOMALU").left(35));
        t.imp(l, 65, texto(linha, "HIS_CARNE"));
        ++l;
        // Students take rows 10 to 57, so a page holds 48. The test runs after the row is printed,
        // so when the loop ends l is a free row below a heading or a student, ready for the total.
        if (l > 57) {
            t.novaPagina();
            l = 2;
            CabecalhoTransferidos(t, l, ano, agora);
        }
    }
    // With no students the list still prints its heading, without a total.
    if (!linhas->isEmpty()) {
        ++l;
        t.imp(l, 20, QStringLiteral("Total de alunos:") + ui::formataMascara(double(linhas->size()), QStringLiteral("##0")));
    }
    t.fecha();
    return std::nullopt;
}
