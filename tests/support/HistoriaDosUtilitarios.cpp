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

namespace escolas {

bool todasAsLinhas(QMap<QString, QStringList>& linhas, QString* erro)
{
    linhas.clear();
    QSqlQuery tabelas(db::ibdb());
    tabelas.setForwardOnly(true);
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
        QStringList& daTabela = linhas[tabela];
        const QSqlRecord colunas = db::colunasDe(q);
        while (q.next()) {
            const QSqlRecord r = db::linhaDe(q, colunas);
            QStringList campos;
            for (int i = 0; i < r.count(); ++i)
                campos << r.fieldName(i) + QLatin1Char('=') + (r.isNull(i) ? QStringLiteral("<nulo>") : r.value(i).toString());
            daTabela << campos.join(QLatin1Char('|'));
        }
        std::sort(daTabela.begin(), daTabela.end());
    }
    return true;
}

// The rows one side holds and the other does not, each named.
QStringList linhasMudadas(const QMap<QString, QStringList>& antes, const QMap<QString, QStringList>& depois, const QString& anoRecusado)
{
    QStringList achadas;
    QStringList tabelas = antes.keys() + depois.keys();
    tabelas.removeDuplicates();
    const QString marcaDoAno = QStringLiteral("PARDATLET=") + anoRecusado;
    for (const QString& tabela : std::as_const(tabelas)) {
        const QStringList a = antes.value(tabela), d = depois.value(tabela);
        QStringList saiu, entrou;
        std::set_difference(a.cbegin(), a.cend(), d.cbegin(), d.cend(), std::back_inserter(saiu));
        std::set_difference(d.cbegin(), d.cend(), a.cbegin(), a.cend(), std::back_inserter(entrou));
        // The gate's mark of the refused year's own parameter rows.
        const auto daTrava = [&](const QString& linha) {
            return !anoRecusado.isEmpty() && tabela == QLatin1String("XOVDPAR") && linha.split(QLatin1Char('|')).contains(marcaDoAno);
        };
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
    for (const Caso& c : casos) {
        // Edition 6's menu hides "112 - Zerar Descontos".
        if (h.escola.forma.edicao == 6 && qstrcmp(c.utilitario, "112") == 0)
            continue;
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
        x.recusado = r.situacao == SituacaoDoUtilitario::Recusado;
        // A 112 that ran zeroed every student's discount.
        if (x.utilitario == QLatin1String("112") && r.situacao == SituacaoDoUtilitario::Executado)
            h.escola.livro.zeraDescontos(c.ano);
        x.erro = r.erro;
        if (!todasAsLinhas(depois, &erro))
            return erro;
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

}  // namespace escolas
