/*
 * Gives the title tests a small database and a session to start from, with helpers to store a
 * title, read one back, count them and read the user's log. SetUp fills the year first, because
 * the inserts and data() use it, and then adds the family, the student, the enrolment and the
 * class that together make one billable student. TearDown empties the session before the database
 * fixture closes.
 */
#pragma once
#include "app/Sessao.h"
#include "db/Banco.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// One student of unit "01" in the current school year: ANA, RGM 00012,
// series "1S" (monthly fee 380, enrolment 500, reservation 100), 10 %
// discount, 12 monthly parcels and one reservation parcel, enrolled on the
// 20th of January, family 00003 with the father "PAI".
class TitulosDeTeste : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        sessao() = Sessao{};
        // The log file read by log() carries this user name, so the two must change together.
        sessao().UsuarioLogado = QStringLiteral("TESTE");
        sessao().UnidadeAtual = QStringLiteral("01");
        ano = QString::number(QDate::currentDate().year());
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE) VALUES ('01', '00003', 'PAI', 'MAE')"));
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES, ALUPERDES, "
                               "ALUQTPAR, ALUQTRESV) VALUES ('01', '00012', '00003', 'ANA', 'P', 10, 12, 1)"));
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISTIPMAT, "
                               "HIS_CARNE, HISDATMAT) VALUES ('01', ?, '00012', '1S', 'A', 'N', 'S', ?)"),
                {ano, data(1, 20)});
        executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLAVALIND, CLAMAT, CLAVALRES) "
                               "VALUES ('01', '1S', 380, 500, 100)"));
    }
    void TearDown() override
    {
        sessao() = Sessao{};
        BancoDeTeste::TearDown();
    }

    // Needs ano to be filled; a day the month lacks gives an invalid QDate, not the last day.
    QDate data(int mes, int dia) const { return QDate(ano.toInt(), mes, dia); }

    // A stored title of ANA; codigo -1 leaves CARCODEVE empty.
    void titulo(const QString& tipo, const QString& parcela, double valor, const QDate& vencimento, int codigo = 0,
                const QDate& pagamento = {})
    {
        // CARVALPAG takes the same amount even when no payment date is given, so only CARDATPAG
        // tells a paid title from an open one. Missing codes and dates are bound as typed nulls.
        executa(QStringLiteral("INSERT INTO XOVDCAR (CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, CARCODEVE, "
                               "CARVALCAR, CARVALPAG, CARPERDES, CARDATVEN, CARDATPAG, CARNOSSO, CARNUMBAN, CARDIGITO) "
                               "VALUES ('01', ?, '00012', ?, ?, ?, ?, ?, 10, ?, ?, '0', '341', '5')"),
                {ano, tipo, parcela, codigo < 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(codigo), valor, valor,
                 vencimento, pagamento.isValid() ? QVariant(pagamento) : QVariant(QMetaType(QMetaType::QDate))});
    }

    // The title's row (empty when there is none).
    QSqlRecord linha(const QString& tipo, const QString& parcela)
    {
        // Neither year nor event code is in the filter: when several titles share type and parcel,
        // whichever comes first is returned. A failed query also gives an empty record.
        QSqlQuery q(db::ibdb());
        q.prepare(QStringLiteral("SELECT * FROM XOVDCAR WHERE CARNUMMAT = '00012' AND CARTIPPAG = ? AND CARNUMPAR = ?"));
        q.addBindValue(tipo);
        q.addBindValue(parcela);
        return q.exec() && q.next() ? q.record() : QSqlRecord();
    }

    int titulos() { return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR")); }

    // The lines of the user's log file.
    QStringList log() const
    {
        QFile f(QDir::current().filePath(QStringLiteral("TESTExov.log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Skipping empty parts removes the piece after the final line break, so the size is the
        // number of written lines.
        QStringList linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return linhas;
    }

    QString ano;
    GravadorDeMensagens mensagens;
};
