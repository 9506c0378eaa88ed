#include "Semeadas.h"

#include "db/Banco.h"
#include "support/BancoDeTeste.h"
#include "support/GravadorDeMensagens.h"
#include "support/Janelas.h"
#include "support/PastaTemporaria.h"

#include <cstdio>

namespace escolas {

QList<quint64> sementesDaIntegracao()
{
    // sorteia() takes the unit count from the seed's remainder by 4 and the
    // edition from its remainder by 15: seeds 0 to 14 reach them all.
    QList<quint64> lista;
    for (quint64 n = 0; n < 15; ++n)
        lista << n;
    return lista;
}

QStringList verificaNaForma(const Forma& forma, const Verificacao& verificacao, QStringList* mensagens)
{
    PastaTemporaria pasta;
    const QString banco = pasta.arquivo(QStringLiteral("escola.fdb"));
    QString erro;
    if (!copiaModeloDoBanco(banco, &erro))
        return {QStringLiteral("o banco não foi copiado: ") + erro};
    pasta.escreve(QStringLiteral("caminho.txt"), banco.toUtf8() + "\n");
    if (!db::abreBanco(banco, &erro))
        return {QStringLiteral("o banco não abriu: ") + erro};
    QStringList achados;
    {
        GravadorDeMensagens gravador;
        const std::optional<Escola> escola = cria(forma, pasta.arquivo(QStringLiteral("arquivos")), &erro);
        if (!escola)
            achados << QStringLiteral("a escola não foi feita: ") + erro;
        else
            achados = verificacao(*escola, pasta.arquivo(QStringLiteral("arquivos")));
        if (mensagens)
            *mensagens = gravador.textos();
        cancelaModaisPendentes();
    }
    db::fechaBanco();
    return achados;
}

QString testeAtual()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(info->name())
                : QString();
}

void confereASemente(quint64 semente, const Verificacao& verificacao)
{
    Forma forma = sorteia(semente);
    QStringList achados = verificaNaForma(forma, verificacao);
    if (achados.isEmpty())
        return;
    // Smaller schools while the check still fails (a bounded number of
    // them; none with MORVALINE_ENCOLHE=0).
    int tentativas = qEnvironmentVariable("MORVALINE_ENCOLHE") == QLatin1String("0") ? 1000 : 0;
    for (bool menor = true; menor && tentativas < 40;) {
        menor = false;
        for (const Forma& candidata : menores(forma)) {
            if (++tentativas > 40)
                break;
            const QStringList nela = verificaNaForma(candidata, verificacao);
            if (!nela.isEmpty() && !nela.first().startsWith(QStringLiteral("a escola não foi feita"))) {
                forma = candidata;
                achados = nela;
                menor = true;
                break;
            }
        }
    }
    // The test without the seed's own parameter ("Sementes/Invariante.X/3"
    // becomes "Sementes/Invariante.X/*"): the seed picks the one that runs.
    QString teste = testeAtual();
    if (teste.count(QLatin1Char('/')) > 1)
        teste = teste.section(QLatin1Char('/'), 0, -2) + QStringLiteral("/*");
    ADD_FAILURE() << "semente " << semente << ": " << achados.size() << " achado(s) na menor escola que os mostra:\n"
                  << forma.descreve().toStdString() << achados.mid(0, 12).join(QLatin1Char('\n')).toStdString()
                  << (achados.size() > 12 ? "\n..." : "") << "\nreproduz: "
                  << comandoQueReproduz(semente, teste).toStdString();
}

Forma formaDeTresUnidades(int edicao, int ano)
{
    Forma f;
    f.edicao = edicao;
    f.ano = ano;
    f.diaDasGeracoes = 10;
    f.unidades << QStringLiteral("COLÉGIO SANT'ANNA") << QStringLiteral("COLÉGIO D'ÁVILA") << QStringLiteral("COLÉGIO CONCEIÇÃO");
    f.series << QList<Serie>{{QStringLiteral("1S"), QStringLiteral("1.250,00"), 125000}}
             << QList<Serie>{{QStringLiteral("1S"), QStringLiteral("980,50"), 98050}}
             << QList<Serie>{{QStringLiteral("1S"), QStringLiteral("2.000,01"), 200001}};
    f.baixas = f.refinancia = f.retorno = f.notas = f.carnes = false;
    return f;
}

Filho filhoDaPrimeiraSerie(int unidade, const QString& nome, bool semCarne)
{
    Filho f;
    f.unidade = unidade;
    f.serie = QStringLiteral("1S");
    f.turma = QStringLiteral("A");
    f.tipo = QStringLiteral("N");
    f.nome = nome;
    f.semCarne = semCarne;
    return f;
}

}  // namespace escolas
