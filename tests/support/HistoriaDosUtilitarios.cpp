/*
 * Runs the year-end utilities for the history and keeps what each did to the database. For the
 * runs expected to be refused, every table is read before and after as sorted text and the two
 * readings are compared; for the confirmation of enrolments, the year's keys are taken from the
 * database and from the ledger on both sides of the run. The ledger follows a utility only when it
 * reports Executado. A utility that fails is kept as a result, while a reading that fails ends the
 * call with its error.
 */
#include "support/HistoriaDosUtilitarios.h"
#include "db/Consulta.h"

#include "app/UtilitariosDoAno.h"
#include "db/Banco.h"
#include "support/HistoriaSemeada.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <iterator>
#include <optional>

namespace escolas {

// On false, linhas holds just the tables read up to the failure, so it must not be compared.
bool todasAsLinhas(QMap<QString, QStringList>& linhas, QString* erro)
{
    linhas.clear();
    QSqlQuery tabelas(db::ibdb());
    tabelas.setForwardOnly(true);
    // Takes the user's tables only: system relations carry a flag, and views have a VIEW_BLR. The
    // names are trimmed because the catalogue pads them with blanks, which would become part of
    // the quoted name below.
    if (!tabelas.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                     "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"))) {
        *erro = tabelas.lastError().text();
        return false;
    }
    QStringList nomes;
    while (tabelas.next())
        nomes << tabelas.value(0).toString();
    for (const QString& tabela : std::as_const(nomes)) {
        // The table's name comes from the database's own catalogue.
        QSqlQuery q(db::ibdb());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(tabela))) {
            *erro = tabela + QStringLiteral(": ") + q.lastError().text();
            return false;
        }
        // The entry is made before any row is read, so an empty table is in the map too, with an
        // empty list.
        QStringList& daTabela = linhas[tabela];
        const QSqlRecord colunas = db::colunasDe(q);
        while (q.next()) {
            const QSqlRecord r = db::linhaDe(q, colunas);
            QStringList campos;
            // A null is written as "<nulo>", which keeps a change between null and an empty text
            // visible.
            for (int i = 0; i < r.count(); ++i)
                campos << r.fieldName(i) + QLatin1Char('=') + (r.isNull(i) ? QStringLiteral("<nulo>") : r.value(i).toString());
            daTabela << campos.join(QLatin1Char('|'));
        }
        // linhasMudadas needs sorted lists, and sorting makes the comparison independent of the
        // order in which the database returns the rows.
        std::sort(daTabela.begin(), daTabela.end());
    }
    return true;
}

// The rows one side holds and the other does not, each named.
QStringList linhasMudadas(const QMap<QString, QStringList>& antes, const QMap<QString, QStringList>& depois, const QString& anoRecusado)
{
    QStringList achadas;
    // Takes the tables of both readings; one that is missing from a side counts there as having no
    // rows.
    QStringList tabelas = antes.keys() + depois.keys();
    tabelas.removeDuplicates();
    // The mark is compared with a whole field of the row, not searched for inside the text, so a
    // longer value that begins with the same year does not match. An empty anoRecusado leaves
    // nothing out.
    const QString marcaDoAno = QStringLiteral("PARDATLET=") + anoRecusado;
    for (const QString& tabela : std::as_const(tabelas)) {
        const QStringList a = antes.value(tabela), d = depois.value(tabela);
        QStringList saiu, entrou;
        // Both lists must be sorted. Equal rows are counted: two alike before and one after give
        // one row that left. A changed row shows up twice, its old text leaving and its new text
        // entering.
        std::set_difference(a.cbegin(), a.cend(), d.cbegin(), d.cend(), std::back_inserter(saiu));
        std::set_difference(d.cbegin(), d.cend(), a.cbegin(), a.cend(), std::back_inserter(entrou));
        // The gate's mark of the refused year's own parameter rows.
        const auto daTrava = [&](const QString& linha) {
            return !anoRecusado.isEmpty() && tabela == QLatin1String("XOVDPAR") && linha.split(QLatin1Char('|')).contains(marcaDoAno);
        };
        // Whole rows were compared above; the cut at 400 characters shortens only the text
        // reported.
        for (const QString& l : std::as_const(saiu))
            if (!daTrava(l))
                achadas << QStringLiteral("%1: saiu a linha %2").arg(tabela, l.left(400));
        for (const QString& l : std::as_const(entrou))
            if (!daTrava(l))
                achadas << QStringLiteral("%1: entrou a linha %2").arg(tabela, l.left(400));
    }
    return achadas;
}

QString utilitariosRecusados(Historia& h, const QString& ano, const QString& unidade)
{
    // After the turn of 2028 these are 2029, which has parameter rows, and 2030, which has none.
    const QString proximo = QString::number(ano.toInt() + 1);
    const QString semLinha = QString::number(ano.toInt() + 2);
    struct Caso {
        const char* utilitario;
        QString ano, porque;
    };
    const QList<Caso> casos{
        {"112", ano, QStringLiteral("o 112 de %1 fechou as linhas dos anos anteriores").arg(proximo)},
        {"114", proximo, QStringLiteral("o 112 de %1 já rodou").arg(proximo)},
        {"112", semLinha, QStringLiteral("%1 não tem linha de parâmetros").arg(semLinha)},
    };
    QString erro;
    // In edition 6 both 112 cases are passed over, which leaves the 114 alone.
    for (const Caso& c : casos) {
        // Edition 6's menu hides "112 - Zerar Descontos".
        if (h.escola.forma.edicao == 6 && qstrcmp(c.utilitario, "112") == 0)
            continue;
        // Each case takes its own first reading, so a change made by one run is not laid to the
        // next.
        QMap<QString, QStringList> antes, depois;
        if (!todasAsLinhas(antes, &erro))
            return erro;
        UtilitarioRecusado x;
        x.utilitario = QLatin1String(c.utilitario);
        x.ano = c.ano;
        x.unidade = unidade;
        x.porque = c.porque;
        ResultadoDoUtilitario r;
        {
            const NaUnidade login(h.doAno(c.ano), unidade);
            r = x.utilitario == QLatin1String("112") ? zeraDescontos(c.ano) : confirmaMatriculas(c.ano);
        }
        // True for a refusal only: a run that failed gives false here and has its reason in
        // x.erro.
        x.recusado = r.situacao == SituacaoDoUtilitario::Recusado;
        // A 112 that ran zeroed every student's discount.
        if (x.utilitario == QLatin1String("112") && r.situacao == SituacaoDoUtilitario::Executado)
            h.escola.livro.zeraDescontos(c.ano);
        x.erro = r.erro;
        if (!todasAsLinhas(depois, &erro))
            return erro;
        // The year of this case is the one whose parameter rows are left out; a changed row of
        // another year in XOVDPAR is still reported.
        x.mudancas = linhasMudadas(antes, depois, c.ano);
        h.passos << QStringLiteral("%1 de %2 na unidade %3 (%4): %5, %6 linha(s) de outras tabelas ou anos mudadas")
                        .arg(x.utilitario, c.ano, unidade, c.porque,
                             x.recusado ? QStringLiteral("recusado")
                                        : (r.situacao == SituacaoDoUtilitario::Executado ? QStringLiteral("executado")
                                                                                         : QStringLiteral("falhou: ") + r.erro))
                        .arg(x.mudancas.size());
        h.utilitariosRecusados << x;
    }
    return {};
}

namespace {

// The year records of the school year in every unit, "unit/year/RGM";
// nullopt with the reason when unread.
std::optional<QStringList> registrosDoAno(const QString& ano, QString* erro)
{
    // Has no filter by unit, because the run is judged by its effect on the whole school year.
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT HISNUMUNI, HISNUMMAT FROM XOVDHIS WHERE HISANOLET = ? ORDER BY 1, 2"));
    q.addBindValue(ano);
    if (!q.exec()) {
        *erro = q.lastError().text();
        return std::nullopt;
    }
    QStringList chaves;
    while (q.next())
        chaves << q.value(0).toString().trimmed() + QLatin1Char('/') + ano + QLatin1Char('/') + q.value(1).toString().trimmed();
    return chaves;
}

// Builds the same "unit/year/RGM" keys as registrosDoAno, so that the two lists can be compared.
QStringList doLivro(const Historia& h, const QString& ano)
{
    QStringList chaves;
    for (const QString& u : h.escola.unidades)
        for (const MatriculaDoLivro& m : h.escola.livro.matriculasDoAno(u, ano))
            chaves << m.unidade + QLatin1Char('/') + m.ano + QLatin1Char('/') + m.rgm;
    // The keys were gathered unit by unit, in the order of h.escola.unidades; sorting makes the
    // list independent of it.
    chaves.sort();
    return chaves;
}

}  // namespace

QString confirmaAsMatriculas(Historia& h, const QString& ano, const QString& unidade)
{
    ConfirmacaoDoAno x;
    x.ano = ano;
    x.unidade = unidade;
    // The ledger's and the database's keys are both taken before the run, as the run may remove
    // records from either.
    x.doLivroAntes = doLivro(h, ano);
    // The year is the middle part of the key: "01/2028/1234" gives "2028".
    for (const QString& m : std::as_const(h.semTitulo))
        if (m.section(QLatin1Char('/'), 1, 1) == ano)
            x.semTitulo << m;
    QString erro;
    const std::optional<QStringList> antes = registrosDoAno(ano, &erro);
    if (!antes)
        return erro;
    x.doBancoAntes = *antes;
    ResultadoDoUtilitario r;
    {
        const NaUnidade login(h.doAno(ano), unidade);
        r = confirmaMatriculas(ano);
    }
    x.executado = r.situacao == SituacaoDoUtilitario::Executado;
    // Stays empty only for a run that was carried out; a refusal without a text of its own is
    // written as "recusado".
    x.erro = x.executado ? QString() : (r.erro.isEmpty() ? QStringLiteral("recusado") : r.erro);
    // Without this condition a refused run would remove enrolments from the ledger that the
    // database still holds.
    if (x.executado)
        h.escola.livro.confirmaMatriculas(ano);
    x.doLivroDepois = doLivro(h, ano);
    const std::optional<QStringList> depois = registrosDoAno(ano, &erro);
    if (!depois)
        return erro;
    x.doBancoDepois = *depois;
    // The number removed is the difference of the two readings: 40 records before and 37 after
    // give 3.
    h.passos << QStringLiteral("114 de %1 na unidade %2, depois das transferências: %3, %4 matrícula(s) removida(s)")
                    .arg(ano, unidade, x.executado ? QStringLiteral("executado") : x.erro)
                    .arg(x.doBancoAntes.size() - x.doBancoDepois.size());
    h.confirmacoes << x;
    return {};
}

}  // namespace escolas
