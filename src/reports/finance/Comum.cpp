#include "reports/finance/Comum.h"

#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "db/Banco.h"
#include "platform/textprint/Trabalho.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

namespace financeiro {

namespace {

class FiltroDeEntrada : public QObject {
public:
    FiltroDeEntrada(QObject* dono, std::function<void()> acao) : QObject(dono), acao_(std::move(acao)) {}
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::FocusIn)
            acao_();
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::function<void()> acao_;
};

}  // namespace

std::optional<QList<QSqlRecord>> consulta(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return std::nullopt;
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        return std::nullopt;
    QList<QSqlRecord> linhas;
    while (q.next())
        linhas << q.record();
    return linhas;
}

std::optional<QHash<int, QString>> eventosDaUnidade(const QString& unidade)
{
    const auto linhas = consulta(QStringLiteral("SELECT EVECODEVE, EVEDESEVE FROM XOVDEVE WHERE EVENUMUNI = ? "
                                                "ORDER BY EVECODEVE"),
                                 {unidade});
    if (!linhas)
        return std::nullopt;
    QHash<int, QString> nomes;
    for (const QSqlRecord& r : *linhas) {
        bool ok = false;
        const int codigo = r.value(0).toString().trimmed().toInt(&ok);
        if (ok && !nomes.contains(codigo))
            nomes.insert(codigo, r.value(1).toString());
    }
    return nomes;
}

std::optional<QHash<QString, QString>> produtosDaUnidade(const QString& unidade)
{
    const auto linhas = consulta(QStringLiteral("SELECT PRODNUMCOD, PRODDESPRO FROM XOVDPROD WHERE PRODNUMUNI = ? "
                                                "ORDER BY PRODNUMCOD"),
                                 {unidade});
    if (!linhas)
        return std::nullopt;
    QHash<QString, QString> nomes;
    for (const QSqlRecord& r : *linhas)
        nomes.insert(r.value(0).toString().trimmed(), r.value(1).toString());
    return nomes;
}

QString ultimoDiaDoMes(int mes)
{
    switch (mes) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return QStringLiteral("31");
    case 4: case 6: case 9: case 11:
        return QStringLiteral("30");
    case 2:
        return QStringLiteral("28");
    default:
        return {};
    }
}

std::optional<Periodo> periodoDoMes(const QString& ano, const QString& mes, const QString& dia)
{
    if (mes.trimmed().isEmpty())
        return std::nullopt;
    bool numero = false;
    const int m = mes.trimmed().toInt(&numero);
    const int a = ano.trimmed().toInt();
    Periodo p;
    if (!dia.trimmed().isEmpty()) {
        p.inicio = p.fim = QDate(a, m, dia.trimmed().toInt());
        p.umDia = true;
    } else {
        const QString ultimo = numero ? ultimoDiaDoMes(m) : QStringLiteral("31");
        p.inicio = QDate(a, m, 1);
        p.fim = QDate(a, m, ultimo.toInt());
    }
    if (!numero || !p.inicio.isValid() || !p.fim.isValid())
        return std::nullopt;
    return p;
}

bool periodoInvalido(const QString& ano, const QString& mes, const QString& dia)
{
    return !mes.trimmed().isEmpty() && !periodoDoMes(ano, mes, dia);
}

bool pagoDepoisDe1900(const QDate& pagamento) { return pagamento.isValid() && pagamento > QDate(1900, 1, 1); }

QString escolaDoCaption()
{
    if (TFrm_MORVALINE_Unit* principal = sessao().principal)
        return principal->LUNI()->text().mid(5);
    return sessao().UniNome;
}

PaginasDeLista::PaginasDeLista(matricial::Trabalho& trabalho, Cabecalho cabecalho, int limite)
    : t_(trabalho), cabecalho_(std::move(cabecalho)), limite_(limite)
{
    imprimeCabecalho();
}

void PaginasDeLista::imprimeCabecalho()
{
    linha = cabecalho_(t_, 2, pagina);
}

void PaginasDeLista::avanca()
{
    // At or past the limit: totals move the counter by several lines at a
    // time and must not run it off the page.
    if (++linha >= limite_) {
        t_.novaPagina();
        ++pagina;
        imprimeCabecalho();
    }
}

void preencheSeries(QComboBox* caixa, const QString& unidade, bool ordemDeExibicao)
{
    caixa->addItem(QString());
    QString sql = QStringLiteral("SELECT CLACODSER FROM XOVDCLA");
    QVariantList valores;
    if (!unidade.isEmpty()) {
        sql += QStringLiteral(" WHERE CLANUMUNI = ?");
        valores << unidade;
    }
    if (ordemDeExibicao)
        sql += QStringLiteral(" ORDER BY CLANUMSEQ");
    if (const auto series = consulta(sql, valores)) {
        for (const QSqlRecord& r : *series)
            caixa->addItem(r.value(0).toString());
    }
}

void mostraSaidas(QPushButton* buscar, QPushButton* visualizar, QPushButton* imprimir, bool achou)
{
    if (buscar)
        buscar->setEnabled(!achou);
    visualizar->setVisible(achou);
    imprimir->setVisible(achou);
}

}  // namespace financeiro

namespace financeiro {

void aoEntrar(QWidget* campo, std::function<void()> acao)
{
    campo->installEventFilter(new FiltroDeEntrada(campo, std::move(acao)));
}

}  // namespace financeiro
