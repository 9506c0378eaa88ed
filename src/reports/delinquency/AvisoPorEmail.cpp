#include "reports/delinquency/AvisoPorEmail.h"
#include "platform/report/OrdemPelaChave.h"

#include "app/ImportacaoDbf.h"
#include "db/Configuracao.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <algorithm>

namespace inadimplencia {

namespace {

// A dBASE table's rows as maps by field name (upper case).
QList<QVariantMap> linhasDe(const TabelaDbf& t)
{
    QList<QVariantMap> linhas;
    for (const QVariantList& valores : t.linhas) {
        QVariantMap l;
        for (int i = 0; i < t.campos.size() && i < valores.size(); ++i)
            l.insert(t.campos[i].toUpper(), valores[i]);
        linhas << l;
    }
    return linhas;
}

QString campo(const QVariantMap& l, const char* nome) { return l.value(QString::fromLatin1(nome)).toString().trimmed(); }

bool temCampo(const TabelaDbf& t, const char* nome)
{
    return t.campos.contains(QString::fromLatin1(nome), Qt::CaseInsensitive);
}

}  // namespace

QList<AvisoPorEmail> avisosPorEmail(const TabelaDbf& matriculas, const TabelaDbf& alunos,
                                    const TabelaDbf& responsaveis, const TabelaDbf& titulos,
                                    const QString& anoLetivo, const QString& serie, const QDate& dataFinal)
{
    // The enrolment range: this year and series, from class "A" roll "00" to
    // class "Z" roll "51", both ends left out; in index order.
    QList<QVariantMap> his;
    for (const QVariantMap& l : linhasDe(matriculas)) {
        const QString chave = campo(l, "HISTIPTUR") + campo(l, "HISNUMCHA");
        if (campo(l, "HISANOLET") == anoLetivo && campo(l, "HISNUMSER") == serie && chave > QLatin1String("A00")
            && chave < QLatin1String("Z51"))
            his << l;
    }
    relatorio::ordenaPelaChave(his, [](const QVariantMap& l) { return campo(l, "HISTIPTUR") + campo(l, "HISNUMCHA"); });
    const QList<QVariantMap> alu = linhasDe(alunos);
    const QList<QVariantMap> res = linhasDe(responsaveis);
    QList<QVariantMap> car;
    for (const QVariantMap& l : linhasDe(titulos)) {
        const QString chave = campo(l, "CARNUMMAT") + campo(l, "CARNUMPAR");
        if (campo(l, "CARANOLET") == anoLetivo && chave > QLatin1String("0000000") && chave < QLatin1String("9999999"))
            car << l;
    }
    relatorio::ordenaPelaChave(car, [](const QVariantMap& l) { return campo(l, "CARNUMMAT") + campo(l, "CARNUMPAR"); });

    // The tables as the older system laid them out have no unit in the
    // enrolments and students: a unit is compared only where both sides
    // of a link carry one.
    const bool unidadeDoAluno = temCampo(matriculas, "HISNUMUNI") && temCampo(alunos, "ALUNUMUNI");
    const bool unidadeDoTitulo = temCampo(matriculas, "HISNUMUNI") && temCampo(titulos, "CARNUMUNI");
    QList<AvisoPorEmail> avisos;
    for (const QVariantMap& m : his) {
        // The student and the titles of the enrolment's own unit: an RGM
        // that studied in two units is two enrolments, each with its own.
        const QString rgm = campo(m, "HISNUMMAT");
        const QString unidade = campo(m, "HISNUMUNI");
        const auto aluno = std::find_if(alu.begin(), alu.end(), [&](const QVariantMap& a) {
            return campo(a, "ALUNUMMAT") == rgm && (!unidadeDoAluno || campo(a, "ALUNUMUNI") == unidade);
        });
        if (aluno == alu.end())
            continue;
        // A student transferred in that year (the type of the year's own
        // record; the student's when the record has none) gets no notice:
        // his latest year's type says nothing of this one.
        const QString tipoDoAno = campo(m, "HISTIPMAT").isEmpty() ? campo(*aluno, "ALUTIPMAT") : campo(m, "HISTIPMAT");
        if (tipoDoAno == QLatin1String("T"))
            continue;
        const QString familia = campo(*aluno, "ALUNUMCOD");
        const auto responsavel = std::find_if(res.begin(), res.end(), [&](const QVariantMap& r) {
            return campo(r, "RESNUMCOD") == familia;
        });
        AvisoPorEmail aviso;
        aviso.para = responsavel == res.end() ? QString() : campo(*responsavel, "RESEMAIL");
        aviso.aluno = campo(*aluno, "ALUNOMALU");
        aviso.unidade = unidade;
        aviso.rgm = rgm;
        aviso.linhas = QStringList(14, QStringLiteral(" "));
        bool contou = false, temTitulo = false;
        for (const QVariantMap& t : car) {
            if (campo(t, "CARNUMMAT") != rgm || (unidadeDoTitulo && campo(t, "CARNUMUNI") != unidade)
                || campo(t, "CARANOLET") != anoLetivo)
                continue;
            temTitulo = true;
            const QDate pagamento = t.value(QStringLiteral("CARDATPAG")).toDate();
            const QDate vencimento = t.value(QStringLiteral("CARDATVEN")).toDate();
            if ((pagamento.isValid() && pagamento >= QDate(1950, 1, 1)) || !vencimento.isValid() || vencimento > dataFinal)
                continue;
            const QString parcela = campo(t, "CARNUMPAR");
            const QString tipo = campo(t, "CARTIPPAG");
            const QString linha = parcela + QString(7, QLatin1Char(' '))
                + ui::formataMascara(t.value(QStringLiteral("CARVALCAR")).toDouble(), QStringLiteral("R$ ####0.00"))
                + QString(7, QLatin1Char(' ')) + ui::dataBR(vencimento);
            const int numero = parcela.toInt();
            // A notice tells what it counts: a title with no line of its
            // own (an advance, an event) sends nothing by itself.
            if (parcela == QLatin1String("00") && tipo == QLatin1String("R")) {
                aviso.linhas[0] = linha;
                contou = true;
            } else if (tipo == QLatin1String("P") && numero >= 1 && numero <= 12 && parcela.size() == 2) {
                aviso.linhas[numero] = linha;
                contou = true;
            } else if (tipo == QLatin1String("M") && aviso.linhas[13] == QLatin1String(" ")) {
                // The enrolment's line: the first open enrolment title, its
                // value, ten blanks and its due date.
                aviso.linhas[13] = ui::formataMascara(t.value(QStringLiteral("CARVALCAR")).toDouble(),
                                                      QStringLiteral("R$ ####0.00"))
                    + QString(10, QLatin1Char(' ')) + ui::dataBR(vencimento);
                contou = true;
            }
        }
        aviso.enviar = contou && aviso.para.size() > 2;
        if (temTitulo)
            avisos << aviso;
    }
    return avisos;
}

QStringList corpoDoAviso(const AvisoPorEmail& aviso, const QDateTime& agora)
{
    QStringList corpo{QStringLiteral("Data: ") + ui::dataBR(agora.date()),
                      QStringLiteral("Hora: ") + agora.time().toString(QStringLiteral("hh:mm:ss")),
                      QStringLiteral("Aviso de cobrança Cobrança"),
                      QStringLiteral("Não consta em nossos registros o pagamento das "),
                      QStringLiteral("das seguintes parcelas:"), QStringLiteral(" ")};
    return corpo + aviso.linhas;
}

ServidorDeEmail servidorDeEmail()
{
    ServidorDeEmail s;
    s.servidor = db::configuracao(QStringLiteral("EMAIL_SERVIDOR"));
    bool ok = false;
    const int porta = db::configuracao(QStringLiteral("EMAIL_PORTA"), QStringLiteral("25")).toInt(&ok);
    s.porta = ok && porta > 0 ? porta : 25;
    s.remetente = db::configuracao(QStringLiteral("EMAIL_REMETENTE"));
    s.nomeRemetente = db::configuracao(QStringLiteral("EMAIL_NOME_REMETENTE"), QStringLiteral("Vantir"));
    return s;
}

namespace {

QByteArray palavraCodificada(const QString& texto)
{
    return "=?UTF-8?B?" + texto.toUtf8().toBase64() + "?=";
}

}  // namespace

QByteArray mensagemSmtp(const ServidorDeEmail& s, const QString& para, const QString& assunto,
                        const QStringList& corpo, const QDateTime& agora)
{
    QByteArray m;
    m += "From: " + palavraCodificada(s.nomeRemetente) + " <" + s.remetente.toUtf8() + ">\r\n";
    m += "To: <" + para.toUtf8() + ">\r\n";
    m += "Subject: " + palavraCodificada(assunto) + "\r\n";
    m += "Date: " + agora.toString(Qt::RFC2822Date).toUtf8() + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray texto = (corpo.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8().toBase64();
    for (int i = 0; i < texto.size(); i += 76)
        m += texto.mid(i, 76) + "\r\n";
    return m;
}

namespace {

// Reads one SMTP reply (its last line) and checks its code.
bool resposta(QTcpSocket& s, const char* esperado, QString* erro)
{
    QByteArray linha;
    do {
        while (!s.canReadLine()) {
            if (!s.waitForReadyRead(30000)) {
                *erro = QStringLiteral("O servidor de e-mail não respondeu: ") + s.errorString();
                return false;
            }
        }
        linha = s.readLine();
    } while (linha.size() > 3 && linha.at(3) == '-');
    if (!linha.startsWith(esperado)) {
        *erro = QStringLiteral("O servidor de e-mail recusou a mensagem: ") + QString::fromUtf8(linha).trimmed();
        return false;
    }
    return true;
}

bool comando(QTcpSocket& s, const QByteArray& linha, const char* esperado, QString* erro)
{
    s.write(linha + "\r\n");
    if (!s.waitForBytesWritten(30000)) {
        *erro = s.errorString();
        return false;
    }
    return resposta(s, esperado, erro);
}

}  // namespace

bool enviaEmail(const ServidorDeEmail& servidor, const QString& para, const QString& assunto,
                const QStringList& corpo, QString* erro)
{
    QString motivo;
    // An address read from a file reaches the SMTP dialogue only when it is a
    // plain address: a line break or bracket in it would be a command of its own.
    static const QRegularExpression endereco(QStringLiteral("^[^\\s<>@\\x00-\\x1f]+@[^\\s<>@\\x00-\\x1f]+$"));
    if (!servidor.servidor.isEmpty() && !servidor.remetente.isEmpty()
        && (!endereco.match(para).hasMatch() || !endereco.match(servidor.remetente).hasMatch())) {
        if (erro)
            *erro = QStringLiteral("Endereço de e-mail inválido: ") + para.simplified();
        return false;
    }
    if (servidor.servidor.isEmpty() || servidor.remetente.isEmpty()) {
        motivo = QStringLiteral("O servidor de e-mail e o remetente não estão configurados "
                                "(EMAIL_SERVIDOR e EMAIL_REMETENTE em morvaline.conf).");
    } else {
        QTcpSocket s;
        s.connectToHost(servidor.servidor, quint16(servidor.porta));
        if (!s.waitForConnected(30000)) {
            motivo = QStringLiteral("Não foi possível conectar ao servidor de e-mail: ") + s.errorString();
        } else {
            QByteArray dados = mensagemSmtp(servidor, para, assunto, corpo, QDateTime::currentDateTime());
            dados.replace("\r\n.", "\r\n..");
            const bool ok = resposta(s, "220", &motivo) && comando(s, "HELO morvaline", "250", &motivo)
                && comando(s, "MAIL FROM:<" + servidor.remetente.toUtf8() + ">", "250", &motivo)
                && comando(s, "RCPT TO:<" + para.toUtf8() + ">", "25", &motivo)
                && comando(s, "DATA", "354", &motivo) && comando(s, dados + ".", "250", &motivo);
            // The connection is closed whether the message went or not.
            if (s.state() == QAbstractSocket::ConnectedState) {
                s.write("QUIT\r\n");
                s.waitForBytesWritten(5000);
                s.disconnectFromHost();
            }
            if (ok)
                return true;
        }
    }
    if (erro)
        *erro = motivo;
    return false;
}

}  // namespace inadimplencia
