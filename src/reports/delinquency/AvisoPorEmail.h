#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct TabelaDbf;

// The e-mail collection notice: the notices of the students of one series,
// built from the older system's dBASE tables, and a plain SMTP sender (no
// login, as the school's mail relay expects) whose server and sender are
// settings.
namespace inadimplencia {

struct AvisoPorEmail {
    QString para;
    QString aluno;
    QString unidade, rgm;  // the enrolment's unit and RGM
    QStringList linhas;  // 14: reservation, parcels 01 to 12, enrolment
    bool enviar = false; // a line filled and the address has more than two characters
};

// The students the run goes through, in the order of the enrolments of the
// year and series (classes "A" to "Z"): those not transferred with a title of
// the year. Each is shown while processed; the notice goes only to those with
// unpaid titles due on or before the final date and an address.
QList<AvisoPorEmail> avisosPorEmail(const TabelaDbf& matriculas, const TabelaDbf& alunos,
                                    const TabelaDbf& responsaveis, const TabelaDbf& titulos,
                                    const QString& anoLetivo, const QString& serie, const QDate& dataFinal);

// The body of a notice, line by line.
QStringList corpoDoAviso(const AvisoPorEmail& aviso, const QDateTime& agora);

struct ServidorDeEmail {
    QString servidor;       // setting EMAIL_SERVIDOR (no default: nothing is sent without it)
    int porta = 25;         // setting EMAIL_PORTA
    QString remetente;      // setting EMAIL_REMETENTE
    QString nomeRemetente;  // setting EMAIL_NOME_REMETENTE, "Vantir"
};
ServidorDeEmail servidorDeEmail();

// The message as sent after DATA: headers (MIME, UTF-8, base64 body) and
// the body, CR LF, lines starting with "." doubled.
QByteArray mensagemSmtp(const ServidorDeEmail& servidor, const QString& para, const QString& assunto,
                        const QStringList& corpo, const QDateTime& agora);
// Connects, sends one message and disconnects; false with the reason.
bool enviaEmail(const ServidorDeEmail& servidor, const QString& para, const QString& assunto,
                const QStringList& corpo, QString* erro);

}  // namespace inadimplencia
