/*
 * Selects the students and titles of a school booklet and turns them into printed leaves.
 * alunosDoCarneEscolar and titulosDoCarneEscolar run separate queries from the same selection, and
 * relatorioDoCarneEscolar joins their rows in memory by trimmed RGM. The students' query sets the
 * order of the leaves, the titles' query which of them have something to bill. montaFolhaDeCarne
 * lays out the leaf once, and preencheFolhaDeCarne writes each student's texts just before his
 * leaf prints. The RGM helpers prepare and check what the user typed, before a selection is built.
 */
#include "printing/CarneBrix.h"
#include "db/ValoresDoAno.h"
#include "db/Familias.h"

#include "billing/RegrasDoTitulo.h"
#include "db/Consulta.h"
#include "db/Eventos.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "printing/FolhaDeCarne.h"
#include "db/Rgm.h"

#include <QHash>

namespace carnes {

namespace {

QString comDuasCasas(double valor) { return ui::formataMascara(valor, QStringLiteral("0.00")); }

}  // namespace

// The fallback is a value like any other, so a query can bind it and rgmsRepetidos can treat it as
// a blank box.
QString rgmComCincoDigitos(const QString& texto)
{
    return db::rgmComCincoDigitos(texto).value_or(QStringLiteral("00000"));
}

bool rgmsRepetidos(const QStringList& rgms)
{
    // Two blank boxes beside a typed one count as repeated.
    bool repetido = false, algum = false;
    // Compares the texts, so "12" and "00012" would pass as different: the boxes must already be
    // five digits. For 00012, 00000, 00000 the result is true, for 00012, 00013, 00000 it is
    // false, and for three times 00000 it is false because algum stays false.
    for (int i = 0; i < rgms.size(); ++i) {
        algum = algum || rgms[i].toInt() > 0;
        for (int j = i + 1; j < rgms.size(); ++j)
            repetido = repetido || rgms[i] == rgms[j];
    }
    return repetido && algum;
}

// An empty list means a unit without events; nullopt means the query failed, and the two must not
// be mixed up.
std::optional<QStringList> eventosDaUnidade(const QString& unidade, QString* erro)
{
    const auto eventos = db::eventosDoCatalogo(unidade, erro);
    if (!eventos)
        return std::nullopt;
    QStringList itens;
    // The code has to stay in front: codigoDoEvento, in the event booklet, reads it from the first
    // two characters of such a text.
    for (const db::EventoDoCatalogo& e : *eventos)
        itens << e.codigo + QStringLiteral(" - ") + e.descricao;
    return itens;
}

db::Resultado alunosDoCarneEscolar(const SelecaoDoCarneEscolar& s)
{
    using Modo = SelecaoDoCarneEscolar::Modo;
    QString sql = QStringLiteral(
        "SELECT HISANOLET, HISNUMSER, HISTIPMAT, HISTRAN, HISTIPTUR, HISNUMCHA, HISVALOR, HISPERI, ALUNUMMAT, ALUNOMALU, "
        "ALUMAERES, ") + db::diaDeVencimentoDoAno() + QStringLiteral(" AS ALUDATVEN, ") + db::descontoDoAno()
        + QStringLiteral(" AS ALUPERDES, RESNUMCOD, RESNOMTER, RESNOMPAI, RESNOMMAE, RESPAIRG, RESMAERG, RESCPF, "
        "CLACODSER, CLADESSER, CLAVALIND, CLADESESER, CLAVALINT, CLAMAT, CLADESSER2 "
        "FROM XOVDHIS, XOVDALU, XOVDRES, XOVDCLA WHERE HISNUMUNI = ? AND HISANOLET = ? ");
    // Values are bound by position, so each condition added below must append its values in the
    // order of its question marks. The SQL pieces spliced in from db:: add no values here and so
    // must hold no markers.
    QVariantList valores{s.unidade, s.ano};
    switch (s.modo) {
    case Modo::Geral:
        break;
    case Modo::Turma:
        sql += QStringLiteral("AND HISTIPTUR = ? ");
        valores << s.turma;
        // A class is only told apart within its series, so Turma goes on to add the series
        // condition too; turma is bound before serie, as the markers stand.
        [[fallthrough]];
    case Modo::Serie:
        sql += QStringLiteral("AND HISNUMSER = ? ");
        valores << s.serie;
        break;
    case Modo::Rgm:
        sql += QStringLiteral("AND HISNUMMAT = ? ");
        // value() gives an empty string when the list is shorter than expected, where an index
        // would run past its end.
        valores << s.rgms.value(0);
        break;
    case Modo::TresRgm:
        sql += QStringLiteral("AND (HISNUMMAT = ? OR HISNUMMAT = ? OR HISNUMMAT = ?) ");
        valores << s.rgms.value(0) << s.rgms.value(1) << s.rgms.value(2);
        break;
    }
    sql += QStringLiteral("AND HISNUMUNI = CLANUMUNI AND HISNUMSER = CLACODSER "
                          "AND HISNUMUNI = ALUNUMUNI AND HISNUMMAT = ALUNUMMAT AND ")
           + db::familiaDoAluno() + QStringLiteral(" ORDER BY HISANOLET, HISNUMSER, HISTIPTUR, HISNUMCHA");
    return db::executa(sql, valores);
}

db::Resultado titulosDoCarneEscolar(const SelecaoDoCarneEscolar& s)
{
    // The neutral "1 = 1" keeps the statement's shape, so the AND before and after it stays valid
    // when paid titles are wanted too.
    const QString aberto = s.soEmAberto ? QString::fromLatin1(billing::kCondicaoEmAberto) : QStringLiteral("1 = 1");
    QVariantList valores{s.unidade, s.ano, s.parcela, s.tipo};
    QString sql;
    // Only events need the join, which brings EVEDESEVE, the name printed on the leaf. The code is
    // the last marker in the text, so its value is appended last, and only when the condition is
    // there.
    if (s.tipo == QLatin1String("E")) {
        sql = QStringLiteral("SELECT CARNUMMAT, CARVALCAR, CARDATVEN, CARTIPPAG, CARPERDES, CARCODEVE, EVEDESEVE, CARDATPAG "
                             "FROM XOVDCAR, XOVDEVE WHERE CARNUMUNI = ? AND CARANOLET = ? AND ") + aberto +
              QStringLiteral(" AND CARNUMPAR = ? AND CARTIPPAG = ? AND CARNUMUNI = EVENUMUNI AND CARCODEVE = EVECODEVE ") +
              (s.codigoEvento > 0 ? QStringLiteral("AND CARCODEVE = ? ") : QString()) + QStringLiteral("ORDER BY CARNUMMAT");
        if (s.codigoEvento > 0)
            valores << s.codigoEvento;
    } else {
        sql = QStringLiteral("SELECT CARNUMMAT, CARVALCAR, CARDATVEN, CARPERDES, CARTIPPAG, CARCODEVE, CARDATPAG "
                             "FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND ") + aberto +
              QStringLiteral(" AND CARNUMPAR = ? AND CARTIPPAG = ? ORDER BY CARNUMMAT");
    }
    return db::executa(sql, valores);
}

std::unique_ptr<relatorio::Relatorio> relatorioDoCarneEscolar(const QList<QSqlRecord>& alunos,
                                                              const QList<QSqlRecord>& titulos,
                                                              const DadosDoCarneEscolar& dados)
{
    const QHash<QString, QSqlRecord> porAluno = carnes::primeiroTituloPorAluno(titulos);
    // With no student to print there is no booklet, not a blank sheet.
    const QList<QSqlRecord> comFolha = carnes::alunosComFolha(alunos, porAluno);
    if (comFolha.isEmpty())
        return nullptr;
    auto r = carnes::carnePorAluno(comFolha.size(), {5, 5, 6, 10});
    // Four leaves take 4 x 70.9 = 283.6 mm of the 297 mm of an A4 page, which leaves 13.4 mm for
    // margins.
    relatorio::Banda& folha = r->banda(relatorio::TipoBanda::Detalhe, 70.9);
    montaFolhaDeCarne(folha, EstiloDaFolha{true, dados.linhaDeCorte});
    folha.antesDeImprimir = [comFolha, porAluno, dados](relatorio::Banda& banda, const relatorio::Linha& linha) {
        const QSqlRecord& a = comFolha.at(linha.value(QStringLiteral("indice")).toInt());
        auto texto = [&a](const char* campo) { return a.value(QLatin1String(campo)).toString().trimmed(); };
        // Valid only because comFolha was filtered against porAluno; both sides use the trimmed
        // RGM as key.
        const QSqlRecord& t = *porAluno.constFind(texto("ALUNUMMAT"));
        const bool evento = dados.tipo == QLatin1String("E");
        // Built anew for each leaf, so a text set only in some cases, such as desconto, does not
        // carry over from the student before.
        TextosDaFolha textos;
        textos.tipo = evento ? t.value(QStringLiteral("EVEDESEVE")).toString()
                             : dados.tipo == QLatin1String("M") ? QStringLiteral("Matricula") : QStringLiteral("Mensalidade");
        textos.cnpj = dados.cnpj;
        const QString ano2 = dados.ano.right(2);
        // RGM 00123, parcel 03, year 2025 and type P give "00123.03.25P".
        textos.documento = texto("ALUNUMMAT") + QLatin1Char('.') + dados.parcela + QLatin1Char('.') + ano2 +
                           (evento ? t.value(QStringLiteral("CARCODEVE")).toString() + QStringLiteral(".E") : dados.tipo);
        textos.logo = dados.logo;
        const QString serie = texto("HISNUMSER");
        // The size is tested first, so an empty or one-letter series is never indexed. 6S to 9S
        // pass; 5S and 1C do not.
        const bool de6a9 = serie.size() == 2 && serie[1] == QLatin1Char('S') && serie[0] >= QLatin1Char('6') &&
                           serie[0] <= QLatin1Char('9');
        textos.escola = de6a9 && !dados.escolaDe6a9.isEmpty() ? dados.escolaDe6a9 : dados.escola;
        textos.aluno = a.value(QStringLiteral("ALUNOMALU")).toString();
        textos.rgm = texto("ALUNUMMAT");
        textos.serie = a.value(QStringLiteral("CLADESSER")).toString();
        textos.turma = a.value(QStringLiteral("HISTIPTUR")).toString();
        textos.vencimento = ui::dataBR(t.value(QStringLiteral("CARDATVEN")).toDate());
        // The full price comes from the class table, not from the title: CLAMAT for a title of
        // type M, CLAVALIND for the others. HISPERI "S" then replaces either with CLAVALINT.
        double real = t.value(QStringLiteral("CARTIPPAG")).toString() == QLatin1String("M")
                          ? a.value(QStringLiteral("CLAMAT")).toDouble()
                          : a.value(QStringLiteral("CLAVALIND")).toDouble();
        if (texto("HISPERI") == QLatin1String("S"))
            real = a.value(QStringLiteral("CLAVALINT")).toDouble();
        const double valor = t.value(QStringLiteral("CARVALCAR")).toDouble();
        textos.valor = comDuasCasas(valor);
        // Must come after the class prices, since an event has none of its own there: its full
        // value is the billed amount. The percentage is only printed for a monthly fee; valor
        // stays as the title stores it.
        if (evento) {
            textos.desconto = QStringLiteral("0,00");
            real = valor;
        } else if (dados.tipo == QLatin1String("P") && t.value(QStringLiteral("CARPERDES")).toDouble() > 0) {
            textos.desconto = ui::formataMascara(t.value(QStringLiteral("CARPERDES")).toDouble(), QStringLiteral("#.00")) +
                              QLatin1Char('%');
        }
        textos.valorReal = comDuasCasas(real);
        textos.instrucoes = dados.instrucoes;
        preencheFolhaDeCarne(banda, textos);
        return true;
    };
    return r;
}

}  // namespace carnes
