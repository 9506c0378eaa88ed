#include "Semeadas.h"
#include "Impressos.h"

#include "app/ImpressosMatriciais.h"
#include "db/Conexao.h"
#include "platform/textprint/Saida.h"
#include "platform/textprint/Trabalho.h"
#include "reports/delinquency/Cartas.h"
#include "reports/lists/Recibos.h"
#include "support/HistoriaDasExclusoes.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

// Every letter and receipt that names a child's class says only what his
// record of the year in the unit holds: a child the closing moved out
// (HistoriaDoFechamento.h) is said to have been transferred from his class
// on the day he left, never to be enrolled in it; a child with no record of
// the year there (the year after the closing, or a record the history
// deleted with "Excluir  Histórico") is said to be enrolled in no class.
namespace {

using namespace escolas;

QString dataBR(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

QString textoDe(const matricial::Trabalho& t) { return linhasDe(t).join(QLatin1Char(' ')).simplified(); }
QString textoDe(const relatorio::Documento& d)
{
    QStringList textos;
    for (const auto& p : d.paginas)
        textos << p.textos();
    return textos.join(QLatin1Char(' ')).simplified();
}

matricial::Trabalho novaPagina()
{
    matricial::Trabalho t(matricial::formato66x80());
    t.abre();
    return t;
}

// His first fee of the year in the unit (0: none), read to choose what the
// receipts print.
int primeiraMensalidade(const QString& unidade, const QString& ano, const QString& rgm, QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.prepare(QStringLiteral("SELECT MIN(CARNUMPAR) FROM XOVDCAR WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? "
                             "AND CARTIPPAG = 'P'"));
    q.addBindValue(unidade);
    q.addBindValue(ano);
    q.addBindValue(rgm);
    if (!q.exec() || !q.next()) {
        *erro = q.lastError().text();
        return 0;
    }
    return q.value(0).toString().trimmed().toInt();
}

// Each letter and receipt of the unit and year that prints for the child,
// by name, as printed for him alone on the day given (in the unit's login);
// a printout that finds nothing of his (no title open, no fee) is not there.
QMap<QString, QString> impressosDoAluno(const Historia& h, const QString& unidade, const QString& ano, const QString& rgm,
                                        const QDate& hoje, QString* erro)
{
    const NaUnidade login(h.doAno(ano), unidade);
    QMap<QString, QString> textos;
    {
        matricial::CapturaDeImpressao captura;
        if (!ImprimeComunicado(ano, rgm, hoje) && captura.trabalhos.size() == 1)
            textos.insert(QStringLiteral("comunicado"), textoDe(captura.ultimo()));
    }
    if (const int parcela = primeiraMensalidade(unidade, ano, rgm, erro); parcela > 0) {
        {
            matricial::CapturaDeImpressao captura;
            if (!ImprimeReciboMatricial(ano, rgm, parcela, 0, hoje) && captura.trabalhos.size() == 1)
                textos.insert(QStringLiteral("recibo matricial"), textoDe(captura.ultimo()));
        }
        recibos::BuscaDeParcela b;
        b.texto = rgm;
        b.todasAsOcorrencias = false;
        b.chave = recibos::Chave::RGM;
        b.parcela = parcela;
        b.unidade = unidade;
        b.ano = ano;
        const auto linhas = recibos::buscaParcela(b);
        if (!linhas)
            *erro = linhas.falha().texto;
        else if (!linhas->isEmpty()) {
            textos.insert(QStringLiteral("recibo"), recibos::corpoDoRecibo(linhas->first(), 0).simplified());
            textos.insert(QStringLiteral("recibo Peludina"),
                          recibos::corpoDoReciboPeludina(linhas->first(), 0, parcela, ano).simplified());
            matricial::Trabalho t = novaPagina();
            recibos::imprimeReciboMatricial(t, linhas->first(), ano, QStringLiteral("ESCOLA"), {}, {}, hoje);
            textos.insert(QStringLiteral("recibo matricial Peludina"), textoDe(t));
        }
    }
    inadimplencia::BuscaDaCartaGenerica g;
    g.unidade = unidade;
    g.anoLetivo = ano;
    g.texto = rgm;
    g.porRgm = true;
    g.todasAsOcorrencias = false;
    g.parcela = 0;
    if (const auto linhas = inadimplencia::buscaCartaGenerica(g); !linhas)
        *erro = linhas.falha().texto;
    else if (!linhas->isEmpty())
        textos.insert(QStringLiteral("carta genérica"),
                      textoDe(inadimplencia::cartaGenerica(inadimplencia::alunosDaBusca(*linhas), *linhas,
                                                           {QStringLiteral("ESCOLA"), QStringLiteral("São Paulo"), ano, {}, hoje})
                                  ->monta()));
    // The letters of the year's enrolments, every type as the Tovane window
    // searches them, with every open title.
    inadimplencia::BuscaDaCartaDeMeses m;
    m.unidade = unidade;
    m.anoLetivo = ano;
    m.rgm = rgm;
    m.todosOsTipos = true;
    m.titulos = inadimplencia::TitulosDaCarta::Geral;
    m.inicio = QDate(ano.toInt() - 1, 1, 1);
    m.fim = hoje;
    const auto matriculas = inadimplencia::buscaMatriculasDaCarta(m);
    const auto titulos = inadimplencia::buscaTitulosDaCarta(m);
    const auto debitos = inadimplencia::buscaTitulosDaCartaDeDebitos(m, hoje);
    const auto eventos = inadimplencia::descricoesDosEventos();
    const auto doModelo = inadimplencia::buscaTitulosDoModelo(unidade, ano, inadimplencia::TitulosDoModelo::Geral);
    if (!matriculas || !titulos || !debitos || !eventos || !doModelo) {
        *erro = QStringLiteral("as cartas das matrículas não foram lidas");
        return textos;
    }
    const inadimplencia::DadosDaCartaDeMeses dados{QStringLiteral("ESCOLA"), QStringLiteral("ESCOLA"), ano, hoje, hoje, hoje};
    const inadimplencia::DadosDoModelo modelo{dados, hoje, hoje, {}};
    // Only his enrolment is searched: a letter printed is his.
    auto poe = [&](const char* nome, const QString& texto) {
        if (texto.contains(QStringLiteral("Senhores Pais")))
            textos.insert(QString::fromUtf8(nome), texto);
    };
    if (!inadimplencia::titulosDoAluno(*titulos, rgm, hoje).isEmpty()) {
        matricial::Trabalho t = novaPagina();
        inadimplencia::imprimeCartasDeMeses(t, *matriculas, *titulos, dados);
        poe("carta de meses", textoDe(t));
        poe("carta de meses gráfica", textoDe(inadimplencia::relatorioCartasDeMeses(*matriculas, *titulos, dados)->monta()));
    }
    if (!inadimplencia::titulosDoAluno(*debitos, rgm, hoje).isEmpty()) {
        matricial::Trabalho t = novaPagina();
        inadimplencia::imprimeCartasDeDebitos(t, *matriculas, *debitos, *eventos, dados, 1);
        poe("carta de débitos", textoDe(t));
    }
    if (!inadimplencia::titulosDoAluno(*doModelo, rgm, hoje).isEmpty()) {
        matricial::Trabalho t = novaPagina();
        inadimplencia::imprimeCartasModelo2(t, *matriculas, *doModelo, modelo);
        poe("carta do modelo 2", textoDe(t));
        poe("carta do modelo 1", textoDe(inadimplencia::relatorioCartasModelo1(*matriculas, *doModelo, modelo)->monta()));
    }
    return textos;
}

bool dizQueEstaMatriculado(const QString& texto)
{
    return texto.contains(QStringLiteral("matriculado"));
}

QStringList osImpressosDizemOQueORegistroGuarda(const Historia& h, const QString&)
{
    QStringList achados;
    QString erro;
    const FechamentoDaUnidade& f = h.fechamento;
    for (const MudadoNoFechamento& m : f.mudados) {
        const QString quem = QStringLiteral("%1 (RGM %2), que saiu da unidade %3 em %4")
                                 .arg(m.nome, m.rgm, f.unidade, dataBR(m.data));
        // The year he left: his class there, left on that day.
        const QMap<QString, QString> doAno = impressosDoAluno(h, f.unidade, f.ano, m.rgm, QDate(f.ano.toInt(), 12, 31), &erro);
        for (auto i = doAno.cbegin(); i != doAno.cend(); ++i) {
            if (dizQueEstaMatriculado(*i))
                achados << QStringLiteral("%1 de %2 diz que ele está matriculado: \"%3\"").arg(i.key(), quem, *i);
            if (!i->contains(QStringLiteral("transferido(a) em ") + dataBR(m.data)))
                achados << QStringLiteral("%1 de %2 não diz que ele saiu naquele dia: \"%3\"").arg(i.key(), quem, *i);
        }
        // The generic letter and the receipts name his series by its code.
        for (const char* nome : {"carta genérica", "recibo"})
            if (doAno.contains(QString::fromUtf8(nome))
                && !doAno.value(QString::fromUtf8(nome)).contains(QStringLiteral("transferido(a) em %1 da").arg(dataBR(m.data))
                                                                  + (QString::fromUtf8(nome) == QLatin1String("recibo") ? QStringLiteral("(o) ") : QStringLiteral(" "))
                                                                  + m.serie))
                achados << QStringLiteral("%1 de %2 não nomeia a série %3 que ele deixou").arg(QString::fromUtf8(nome), quem, m.serie);
        // The next year he has no record in the unit that closed.
        const int seguinte = f.ano.toInt() + 1;
        if (h.anos.contains(QString::number(seguinte))) {
            const QMap<QString, QString> depois =
                impressosDoAluno(h, f.unidade, QString::number(seguinte), m.rgm, QDate(seguinte, 12, 31), &erro);
            for (auto i = depois.cbegin(); i != depois.cend(); ++i)
                if (dizQueEstaMatriculado(*i))
                    achados << QStringLiteral("%1 de %2 em %3, sem matrícula do ano ali, diz que ele está matriculado: \"%4\"")
                                   .arg(i.key(), quem)
                                   .arg(seguinte)
                                   .arg(*i);
        }
    }
    // A record the history deleted: his titles of the year stay, his class
    // is no longer said.
    for (const ExclusaoDeHistorico& e : h.exclusoes) {
        const QMap<QString, QString> textos =
            impressosDoAluno(h, e.unidade, e.ano, e.rgm, QDate(e.ano.toInt(), 12, 31), &erro);
        for (auto i = textos.cbegin(); i != textos.cend(); ++i)
            if (dizQueEstaMatriculado(*i))
                achados << QStringLiteral("%1 do RGM %2 da unidade %3, cujo histórico de %4 foi excluído, diz que ele está "
                                          "matriculado: \"%5\"")
                               .arg(i.key(), e.rgm, e.unidade, e.ano, *i);
    }
    if (!erro.isEmpty())
        achados << QStringLiteral("os impressos não foram lidos: ") + erro;
    return achados;
}

class ImpressosDoRegistro : public ::testing::TestWithParam<quint64> {};

TEST_P(ImpressosDoRegistro, DizemSoOQueORegistroDoAnoGuarda)
{
    confereAHistoria(GetParam(), osImpressosDizemOQueORegistroGuarda);
}

INSTANTIATE_TEST_SUITE_P(Sementes, ImpressosDoRegistro, ::testing::ValuesIn(sementes(sementesDaHistoria())), nomeDaSemente);

}  // namespace
