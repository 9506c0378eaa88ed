#include "events/BoletosDeEventos.h"

#include "db/Banco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

#include <QSqlQuery>
#include <QVariant>

namespace eventos {

namespace {

const char* const kMarcaDoMes[12] = {"EVE2MES01", "EVE2MES02", "EVE2MES03", "EVE2MES04", "EVE2MES05", "EVE2MES06",
                                     "EVE2MES07", "EVE2MES08", "EVE2MES09", "EVE2MES10", "EVE2MES11", "EVE2MES12"};

bool vazioOuZero(const QString& t) { return t.trimmed().isEmpty() || t.trimmed() == QLatin1String("00"); }

QString campo(const QSqlRecord& r, const char* nome) { return r.value(QString::fromLatin1(nome)).toString(); }

}  // namespace

QString recusaDosBoletos(const PedidoDeGeracao& p)
{
    if (vazioOuZero(p.dia) || vazioOuZero(p.mes))
        return QStringLiteral("Dia e Mes\nNão pode ser vazio\n.");
    return {};
}

std::optional<QList<QSqlRecord>> eventosDoMesParaBoletos(const PedidoDeGeracao& p)
{
    const int mes = p.mes.toInt();
    if (mes < 1 || mes > 12)
        return QList<QSqlRecord>{};
    QString sql = QStringLiteral(
        "SELECT EVE2CODEVE, EVEDESEVE, EVEVALEVE, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPPER, ALUNOMALU, ALUMAERES, "
        "CLADESSER, RESNOMPAI, RESCPFPAI, RESNOMMAE, RESCPFMAE, RESNOMTER, RESCPF "
        "FROM XOVDEVE2, XOVDHIS, XOVDEVE, XOVDALU, XOVDRES, XOVDCLA WHERE EVE2NUMUNI = HISNUMUNI AND "
        "EVE2ANOLET = HISANOLET AND EVE2NUMMAT = HISNUMMAT AND EVE2NUMUNI = EVENUMUNI AND EVE2CODEVE = EVECODEVE AND "
        "HISNUMUNI = ALUNUMUNI AND ALUNUMUNI = RESNUMUNI AND HISNUMUNI = CLANUMUNI AND HISNUMMAT = ALUNUMMAT AND "
        "HISNUMSER = CLACODSER AND ALUNUMCOD = RESNUMCOD AND HISNUMUNI = ? AND HISANOLET = ?");
    QVariantList valores{p.unidade, p.ano};
    if (!p.serie.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISNUMSER = ?");
        valores << p.serie.trimmed();
    }
    if (!p.turma.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISTIPTUR = ?");
        valores << p.turma.trimmed();
    }
    if (!p.rgm.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND HISNUMMAT = ?");
        valores << p.rgm.trimmed().rightJustified(5, QLatin1Char('0'));
    }
    const QString codigo = p.evento.left(2);
    if (codigo != QLatin1String("00")) {
        sql += QStringLiteral(" AND EVE2CODEVE = ?");
        valores << codigo.trimmed();
    }
    sql += QStringLiteral(" AND ") + QString::fromLatin1(kMarcaDoMes[mes - 1])
           + QStringLiteral(" = 'X' ORDER BY HISNUMSER, HISTIPTUR, HISNUMMAT, EVE2CODEVE");
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        return std::nullopt;
    QList<QSqlRecord> linhas;
    while (q.next())
        linhas << q.record();
    return linhas;
}

void imprimeBoletosDeEventos(matricial::Trabalho& t, const QList<QSqlRecord>& linhas, const PedidoDeGeracao& p,
                             const QDate& hoje)
{
    const int mes = p.mes.toInt();
    int dia = p.dia.toInt();
    if (mes == 2 && dia > 28)
        dia = 28;
    else if (dia > 30)
        dia = 30;
    const QString vencimento = QStringLiteral("%1/%2/%3").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0')).arg(p.ano);
    bool primeira = true;
    for (const QSqlRecord& r : linhas) {
        if (!primeira)
            t.novaPagina();
        primeira = false;
        const QString quem = campo(r, "ALUMAERES").trimmed();
        QString nome, cpf;
        if (quem == QLatin1String("M")) {
            nome = campo(r, "RESNOMMAE");
            cpf = campo(r, "RESCPFMAE");
        } else if (quem == QLatin1String("P")) {
            nome = campo(r, "RESNOMPAI");
            cpf = campo(r, "RESCPFPAI");
        } else if (quem == QLatin1String("T")) {
            nome = campo(r, "RESNOMTER");
            cpf = campo(r, "RESCPF");
        }
        // The second copy lays the student and payer one row higher than the first.
        auto via = [&](int l, int aluno, const QString& numero, const QString& quemFica) {
            t.imp(l, 6, QStringLiteral("data emissão:") + ui::dataBR(hoje));
            t.imp(l, 55, numero);
            t.imp(l + 1, 55, quemFica);
            t.imp(l + 2, 6, QStringLiteral("REF.:") + campo(r, "EVEDESEVE"));
            t.imp(l + 7, 6, QStringLiteral("Vencimento: ") + vencimento);
            t.imp(l + 8, 6, QStringLiteral("Valor: ")
                                + ui::formataMascara(r.value(QStringLiteral("EVEVALEVE")).toDouble(),
                                                     QStringLiteral("#,###,##0.00")));
            t.imp(l + 11, 6, QStringLiteral("FAVOR PAGAR NA ESCOLA "));
            t.imp(aluno, 6, campo(r, "HISNUMMAT") + QStringLiteral(" - ") + campo(r, "ALUNOMALU"));
            t.imp(aluno + 1, 6, campo(r, "CLADESSER") + QStringLiteral(" - ") + campo(r, "HISTIPPER"));
            if (!quem.isEmpty() && QStringLiteral("MPT").contains(quem)) {
                t.imp(aluno + 5, 6, nome);
                t.imp(aluno + 6, 6, QStringLiteral("CPF.: ") + cpf);
            }
        };
        via(2, 16, QStringLiteral("1ª Via "), QStringLiteral("Sarve Nelo"));
        t.imp(24, 2, QString(63, QLatin1Char('-')));
        via(26, 39, QStringLiteral("2ª Via "), QStringLiteral(" Aluno"));
    }
}

}  // namespace eventos
