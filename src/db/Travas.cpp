/*
 * Keeps how many seconds a transaction waits for a locked row and puts that number into the
 * parameters a transaction starts with. The setting is read at each call that builds parameters,
 * so a change reaches only those built after it. For a wait that failed, the last function goes
 * from the number of the blocking transaction to its attachment in the server's monitoring tables,
 * and from there to the text that tells the clerk who holds the rows.
 */
#include "db/Travas.h"

#include <QSqlQuery>

#include <ibase.h>

namespace db {

namespace {
int espera = kEsperaPorTravaPadrao;
}

void defineEsperaPorTrava(int segundos) { espera = segundos; }

int esperaPorTrava() { return espera; }

QByteArray parametrosComEsperaLimitada(std::initializer_list<char> inicio)
{
    const unsigned segundos = static_cast<unsigned>(esperaPorTrava());
    QByteArray p(inicio.begin(), int(inicio.size()));
    // The timeout goes as its tag, the length 4 and the seconds with the lowest byte first: 300
    // becomes 44, 1, 0, 0. It follows inicio because the version has to open the buffer.
    for (char c : {char(isc_tpb_wait), char(isc_tpb_lock_timeout), char(4), static_cast<char>(segundos & 0xff),
                   static_cast<char>((segundos >> 8) & 0xff), static_cast<char>((segundos >> 16) & 0xff),
                   static_cast<char>((segundos >> 24) & 0xff)})
        p.append(c);
    return p;
}

QString quemSeguraATransacao(qint64 transacao)
{
    QSqlQuery q(conexaoSemReconectar());
    q.setForwardOnly(true);
    // As a subquery in the SELECT list, a variable the attachment never set comes back NULL and
    // the row stays, with its address; a join would drop the row.
    const QString variavel = QStringLiteral("(SELECT FIRST 1 V.MON$VARIABLE_VALUE FROM MON$CONTEXT_VARIABLES V "
                                            "WHERE V.MON$ATTACHMENT_ID = A.MON$ATTACHMENT_ID AND V.MON$VARIABLE_NAME = '%1')");
    if (!q.prepare(QStringLiteral("SELECT ") + variavel.arg(QStringLiteral("MORVALINE_ESTACAO")) + QStringLiteral(", ")
                   + variavel.arg(QStringLiteral("MORVALINE_USUARIO")) + QStringLiteral(", ")
                   + variavel.arg(QStringLiteral("MORVALINE_TRABALHO"))
                   + QStringLiteral(", A.MON$REMOTE_ADDRESS FROM MON$TRANSACTIONS T "
                                    "JOIN MON$ATTACHMENTS A ON A.MON$ATTACHMENT_ID = T.MON$ATTACHMENT_ID "
                                    "WHERE T.MON$TRANSACTION_ID = ?")))
        return {};
    q.addBindValue(transacao);
    if (!q.exec() || !q.next())
        return {};
    const QString estacao = q.value(0).toString().trimmed();
    const QString usuario = q.value(1).toString().trimmed();
    const QString trabalho = q.value(2).toString().trimmed();
    const QString endereco = q.value(3).toString().trimmed();
    QString quem = estacao.isEmpty() ? (endereco.isEmpty() ? QStringLiteral("desconhecida") : endereco) : estacao;
    if (!usuario.isEmpty())
        quem += QStringLiteral(" (usuário %1)").arg(usuario);
    quem += trabalho.isEmpty() ? QStringLiteral(", fora de qualquer janela") : QStringLiteral(", em \"%1\"").arg(trabalho);
    return quem;
}

}  // namespace db
