/*
 * Reads one student's titles of a type and parcel range and lays them out as the leaves of an A4
 * report, writing nothing to the database. The rows of titulosDoCarne and the names of
 * eventosDoCatalogo, meant for DadosDoCarne::eventos, come together in relatorioDoCarne. The
 * report gets one line per title, holding just the title's index, and a hook run before each leaf
 * finds the record, then drops it or fills in its texts. Both queries answer nullopt on failure,
 * which callers must keep apart from an empty result.
 */
#include "printing/CarneIndividual.h"
#include "db/Consulta.h"
#include "db/Familias.h"
#include "db/Unidades.h"

#include "db/Banco.h"
#include "db/Eventos.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "printing/FolhaDeCarne.h"

#include <QSqlQuery>

namespace carnes {

namespace {

// The match is exact and untrimmed; whatever is not P, M or R gets the events text, an empty type
// included.
QString textoDoTipo(const QString& tipo)
{
    if (tipo == QLatin1String("P"))
        return QStringLiteral("Mensalidade");
    if (tipo == QLatin1String("M"))
        return QStringLiteral("Matricula");
    if (tipo == QLatin1String("R"))
        return QStringLiteral("Reserva");
    return QStringLiteral("Eventos");
}

QString comDuasCasas(double valor) { return ui::formataMascara(valor, QStringLiteral("0.00")); }

}  // namespace

std::optional<QList<QSqlRecord>> titulosDoCarne(const FiltroDoCarne& f)
{
    QString sql = QStringLiteral(
        "SELECT CARANOLET, CARNUMMAT, CARPERDES, CARVALPAG, CARVALCAR, CARTIPPAG, CARNUMPAR, CARDATVEN, CARDATPAG, "
        "CARCODEVE, HISTIPTUR, HISNUMCHA, HISNUMSER, HISTIPMAT, HISTRAN, HISPERI, ALUNUMMAT, ALUNOMALU, ALUMAERES, RESNUMCOD, "
        "RESNOMPAI, RESNOMMAE, RESCPF, CLACODSER, CLADESSER, CLAVALIND, CLAMAT, CLAVALRES, CLAVALINT ")
        + db::titulosComAMatricula() + db::juncaoDaFamilia()
        + QStringLiteral("WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = ? ");
    // Values bind by position: the four fixed ones, the event when one is asked for, then the two
    // parcels. A condition added to the SQL needs its value added at the same point.
    QVariantList valores{f.unidade, f.ano, f.rgm, f.tipo};
    if (f.codigoEvento > 0) {
        sql += QStringLiteral("AND CARCODEVE = ? ");
        valores << f.codigoEvento;
    }
    // As text "2" sorts after "10", so unpadded ends would find nothing between 2 and 10, while
    // "02" to "10" compares as the numbers do.
    sql += QStringLiteral("AND CARNUMPAR >= ? AND CARNUMPAR <= ? ORDER BY CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR");
    // The boxes hold numbers; the column holds them as two digits.
    valores << ui::doisDigitos(f.parcelaInicial) << ui::doisDigitos(f.parcelaFinal);
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        return std::nullopt;
    QList<QSqlRecord> linhas;
    const QSqlRecord colunas = db::colunasDe(q);
    while (q.next())
        linhas << db::linhaDe(q, colunas);
    return linhas;
}

std::optional<QHash<QString, QString>> eventosDoCatalogo(const QString& unidade)
{
    const auto eventos = db::eventosDoCatalogo(unidade);
    if (!eventos)
        return std::nullopt;
    // insert replaces an existing key, so a code that comes twice keeps its last description.
    QHash<QString, QString> nomes;
    for (const db::EventoDoCatalogo& e : *eventos)
        nomes.insert(e.codigo, e.descricao);
    return nomes;
}

std::unique_ptr<relatorio::Relatorio> relatorioDoCarne(const QList<QSqlRecord>& titulos, const DadosDoCarne& dados,
                                                        const QString& tipo)
{
    auto r = std::make_unique<relatorio::Relatorio>();
    r->setTitulo(QStringLiteral("Geração de Carnês - Individual"));
    r->setPapel(QPageSize::A4);
    r->setMargens({5, 5, 6, 10});
    relatorio::Linhas linhas;
    // The line carries the position in titulos and no data, so the list the hook captures must
    // keep this same order.
    for (int i = 0; i < titulos.size(); ++i)
        linhas << relatorio::Linha{{QStringLiteral("indice"), i}};
    r->setLinhas(linhas);
    // Four leaves of 71.4 add up to 285.6; a taller band risks losing the four leaves a page.
    relatorio::Banda& folha = r->banda(relatorio::TipoBanda::Detalhe, 71.4);
    montaFolhaDeCarne(folha);
    // The list, the data and the type are captured by value because the report is returned and the
    // hook runs later, when the caller's own objects may be gone.
    folha.antesDeImprimir = [titulos, dados, tipo](relatorio::Banda& banda, const relatorio::Linha& linha) {
        const QSqlRecord& t = titulos.at(linha.value(QStringLiteral("indice")).toInt());
        // A title the enrolment rule refuses ends here with false, before any text is filled in.
        if (!tituloDaMatriculaImpresso(t.value(QStringLiteral("HISTIPMAT")).toString(), t.value(QStringLiteral("HISTRAN")).toDate(),
                                       t.value(QStringLiteral("CARDATVEN")).toDate()))
            return false;
        TextosDaFolha textos;
        textos.escola = dados.escola.left(15);
        textos.cnpj = dados.cnpj;
        textos.aluno = dados.nome;
        textos.rgm = dados.rgm;
        textos.turma = dados.turma;
        textos.logo = dados.logo;
        textos.tipo = textoDoTipo(tipo);
        textos.serie = nomeDaSerieNoCarne(t.value(QStringLiteral("HISNUMSER")).toString().trimmed());
        textos.documento = documentoDoCarne(t.value(QStringLiteral("ALUNUMMAT")).toString(),
                                            t.value(QStringLiteral("CARNUMPAR")).toString(), dados.anoDoAluno,
                                            t.value(QStringLiteral("CARTIPPAG")).toString());
        textos.vencimento = ui::dataBR(t.value(QStringLiteral("CARDATVEN")).toDate());
        const QString tipoDoTitulo = t.value(QStringLiteral("CARTIPPAG")).toString();
        // The tests override one another in order: class amount by type, then CLAVALINT when
        // HISPERI is S, then the title's own CARVALCAR for an event. An E title therefore shows
        // its own amount even when HISPERI is S.
        double real = tipoDoTitulo == QLatin1String("M") ? t.value(QStringLiteral("CLAMAT")).toDouble()
                                                         : t.value(QStringLiteral("CLAVALIND")).toDouble();
        if (t.value(QStringLiteral("HISPERI")).toString().trimmed() == QLatin1String("S"))
            real = t.value(QStringLiteral("CLAVALINT")).toDouble();
        if (tipoDoTitulo == QLatin1String("E")) {
            real = t.value(QStringLiteral("CARVALCAR")).toDouble();
            // The title holds the code as a number and the catalogue is searched by two digits, so
            // 7 is looked up as "07".
            const QString codigo = ui::doisDigitos(t.value(QStringLiteral("CARCODEVE")).toInt());
            // An event missing from the catalogue keeps the kind text.
            textos.tipo = dados.eventos.value(codigo, textos.tipo);
        }
        textos.valorReal = comDuasCasas(real);
        textos.valor = comDuasCasas(t.value(QStringLiteral("CARVALCAR")).toDouble());
        const double desconto = t.value(QStringLiteral("CARPERDES")).toDouble();
        // Just P titles with a discount above zero show one; for the others the text keeps its
        // initial value.
        if (desconto > 0 && tipoDoTitulo == QLatin1String("P"))
            textos.desconto = ui::formataMascara(desconto, QStringLiteral("#.00"));
        preencheFolhaDeCarne(banda, textos);
        return true;
    };
    return r;
}

}  // namespace carnes
