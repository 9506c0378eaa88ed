#include "support/LivroDaHistoria.h"

#include "support/EscolaSemeada.h"

#include <QSet>
#include <QVariant>

namespace escolas {

QList<TituloDoLivro> eventoDaTurma(const Escola& e, const QString& unidade, int evento, qint64 centavos, const QDate& inicio,
                                   const QString& serie, const QString& turma)
{
    QList<TituloDoLivro> lista;
    for (const Aluno& a : e.daUnidade(unidade)) {
        if (a.serie != serie || a.turma != turma)
            continue;
        TituloDoLivro t;
        t.unidade = unidade;
        t.ano = e.ano;
        t.rgm = a.rgm;
        t.tipo = QStringLiteral("E");
        t.parcela = QStringLiteral("%1").arg(inicio.month(), 2, 10, QLatin1Char('0'));
        t.evento = evento;
        t.vencimento = inicio;
        t.centavos = centavos;
        // The types every run of the school bills; the others (a child who
        // left in the year, an enrolment of another kind) are the
        // program's to decide.
        t.talvez = !(a.tipo == QLatin1String("N") || a.tipo == QLatin1String("D") || a.tipo == QLatin1String("S"));
        lista << t;
    }
    return lista;
}

QString chaveDaLinha(const QSqlRecord& t)
{
    const auto campo = [&t](const char* nome) { return t.value(QLatin1String(nome)).toString().trimmed(); };
    return chaveDoTitulo(campo("CARNUMUNI"), campo("CARANOLET"), campo("CARNUMMAT"), campo("CARTIPPAG"), campo("CARNUMPAR"),
                         t.value(QStringLiteral("CARCODEVE")).toInt());
}

QStringList deixadosDeFora(const Livro& livro, const QList<QSqlRecord>& selecao, const QString& unidade, const QString& ano,
                           const QString& rgm, const QString& parcela, const QString& quem)
{
    QSet<QString> escolhidos;
    for (const QSqlRecord& t : selecao)
        escolhidos << chaveDaLinha(t);
    QStringList fora;
    for (const TituloDoLivro& t : livro.titulos())
        if (t.unidade == unidade && t.ano == ano && t.rgm == rgm && t.parcela == parcela && !t.talvez && !escolhidos.contains(t.chave()))
            fora << QStringLiteral("%1: o título %2 (%3) ficou de fora").arg(quem, t.chave(), t.causa);
    return fora;
}

}  // namespace escolas
