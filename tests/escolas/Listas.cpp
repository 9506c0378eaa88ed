#include "Listas.h"

#include "Cobranca.h"
#include "Impressos.h"

#include "db/Consulta.h"
#include "support/GravadorDeMensagens.h"
#include "support/TodosOsRelatorios.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>

namespace escolas {

namespace {

// What a list printed of a student: the group his line stands in and its
// value (none when the line prints no value).
struct LinhaDoAluno {
    QString rgm, grupo;
    std::optional<qint64> centavos;
    std::optional<qint64> desconto = std::nullopt;  // the discount it prints beside, when it prints one
};

// What a run printed. A total or count the list does not print is none.
struct Lido {
    QList<LinhaDoAluno> alunos;
    std::optional<QMap<QString, qint64>> totais;     // by group
    std::optional<QMap<QString, int>> contagens;     // by group
    bool imprimeTotal = false;
    std::optional<qint64> total;
    bool imprimeContagem = false;
    std::optional<int> contagem;
    QStringList estranhos;  // what the reading found out of place
};

// What the list must print of a student: his group and his value (none:
// a line without one).
struct Devido {
    QString grupo;
    std::optional<ValorEsperado> valor;
    qint64 base = 0;          // the fee the discount comes off: the discount printed is this less the value
    bool somaNoTotal = true;  // the group's and the list's totals and counts take him
    int vezes = 1;            // the line prints this many fees (a halfway cent counts each time)
};

QString emReais(const std::optional<qint64>& c) { return c ? escolas::emReais(*c) : QStringLiteral("nada"); }

QString emTexto(const QMap<QString, int>& contagens)
{
    QStringList l;
    for (auto i = contagens.cbegin(); i != contagens.cend(); ++i)
        l << QStringLiteral("%1 %: %2").arg(i.key()).arg(i.value());
    return l.join(QStringLiteral(", "));
}

// Each student the list covers once, in his group, at his value; each
// group's total and count and the grand ones those of its students. A value
// halfway between two cents may print either: the sums take the one printed.
void confere(QStringList& achados, const QString& nome, const Lido& lido, const QMap<QString, Devido>& devidos)
{
    for (const QString& s : lido.estranhos)
        achados << nome + QStringLiteral(": ") + s;
    QMap<QString, const LinhaDoAluno*> impressa;
    QMap<QString, int> vezes;
    for (const LinhaDoAluno& l : lido.alunos) {
        ++vezes[l.rgm];
        impressa.insert(l.rgm, &l);
        const auto d = devidos.constFind(l.rgm);
        if (d == devidos.cend())
            achados << nome + QStringLiteral(": RGM %1 impresso em \"%2\", que a lista não cobre").arg(l.rgm, l.grupo);
        else if (l.grupo != d->grupo)
            achados << nome + QStringLiteral(": RGM %1 em \"%2\", esperado em \"%3\"").arg(l.rgm, l.grupo, d->grupo);
    }
    QMap<QString, qint64> somas;
    QMap<QString, int> contagens;
    qint64 soma = 0;
    for (auto d = devidos.cbegin(); d != devidos.cend(); ++d) {
        const int n = vezes.value(d.key());
        if (n != 1)
            achados << nome + QStringLiteral(": RGM %1 (\"%2\") impresso %3 vez(es)").arg(d.key(), d->grupo).arg(n);
        const std::optional<qint64> valor = n ? impressa.value(d.key())->centavos : std::nullopt;
        qint64 certo = 0;
        if (d->valor) {
            certo = d->valor->centavos * d->vezes;
            if (d->valor->empate && valor == certo + d->vezes)
                certo = *valor;
            if (n && valor != certo)
                achados << nome + QStringLiteral(": RGM %1 com %2, esperado %3%4")
                                      .arg(d.key(), emReais(valor), emReais(certo),
                                           d->valor->empate ? QStringLiteral(" ou um centavo a mais") : QString());
            const std::optional<qint64> desconto = n ? impressa.value(d.key())->desconto : std::nullopt;
            if (desconto && *desconto != d->base - certo)
                achados << nome + QStringLiteral(": RGM %1 com desconto de %2 sobre %3, esperado %4")
                                      .arg(d.key(), emReais(desconto), emReais(d->base), emReais(d->base - certo));
        } else if (n && valor) {
            achados << nome + QStringLiteral(": RGM %1 com %2, esperado sem valor").arg(d.key(), emReais(valor));
        }
        // A group whose students count in no total still prints one of 0.
        qint64& somaDoGrupo = somas[d->grupo];
        int& contagemDoGrupo = contagens[d->grupo];
        if (!d->somaNoTotal)
            continue;
        somaDoGrupo += certo;
        ++contagemDoGrupo;
        soma += certo;
    }
    if (lido.totais) {
        QStringList grupos = somas.keys() + lido.totais->keys();
        grupos.removeDuplicates();
        for (const QString& g : grupos)
            if (!lido.totais->contains(g) || lido.totais->value(g) != somas.value(g))
                achados << nome + QStringLiteral(": total de \"%1\" impresso %2, soma %3")
                                      .arg(g, lido.totais->contains(g) ? emReais(lido.totais->value(g)) : QStringLiteral("nada"),
                                           emReais(somas.value(g)));
    }
    if (lido.contagens) {
        QStringList grupos = contagens.keys() + lido.contagens->keys();
        grupos.removeDuplicates();
        for (const QString& g : grupos)
            if (lido.contagens->value(g, -1) != contagens.value(g))
                achados << nome + QStringLiteral(": \"%1\" conta %2 alunos, são %3").arg(g).arg(lido.contagens->value(g, -1)).arg(contagens.value(g));
    }
    if (lido.imprimeTotal && lido.total != soma)
        achados << nome + QStringLiteral(": total impresso %1, soma %2").arg(emReais(lido.total), emReais(soma));
    if (lido.imprimeContagem && lido.contagem != int(devidos.size()))
        achados << nome + QStringLiteral(": %1 alunos contados, são %2").arg(lido.contagem.value_or(-1)).arg(devidos.size());
}

// The series' descriptions of a unit by code, as the class register keeps them.
QMap<QString, QString> descricoesDasSeries(const QString& unidade)
{
    QMap<QString, QString> r;
    const db::Resultado linhas = db::executa(QStringLiteral("SELECT CLACODSER, CLADESSER FROM XOVDCLA WHERE CLANUMUNI = ?"), {unidade});
    for (const QSqlRecord& l : linhas.linhas)
        r.insert(l.value(0).toString().trimmed(), l.value(1).toString().trimmed());
    return r;
}

std::optional<qint64> primeiroValor(const QString& texto)
{
    const QList<qint64> v = valoresNoTexto(texto);
    return v.isEmpty() ? std::nullopt : std::optional<qint64>(v.first());
}

// The financial class list: the class (series description and letter) from
// each page's header, the students' lines, each class's footer.
Lido daListaDeClasse(const relatorio::Documento& d)
{
    Lido r;
    r.totais.emplace();
    r.contagens.emplace();
    QString grupo;
    for (const LinhaDoDocumento& l : linhasDoDocumento(d)) {
        if (l.campos.contains(QStringLiteral("turma")) && l.banda == relatorio::TipoBanda::CabecalhoPagina)
            grupo = l.campos.value(QStringLiteral("serie")).trimmed() + QLatin1Char(' ') + l.campos.value(QStringLiteral("turma")).trimmed();
        else if (l.campos.contains(QStringLiteral("rgm")))
            r.alunos << LinhaDoAluno{l.campos.value(QStringLiteral("rgm")).trimmed(), grupo,
                                     primeiroValor(l.campos.value(QStringLiteral("valor")))};
        else if (l.campos.contains(QStringLiteral("totalAlunos"))) {
            if (r.contagens->contains(grupo))
                r.estranhos << QStringLiteral("dois rodapés de \"%1\"").arg(grupo);
            r.contagens->insert(grupo, l.campos.value(QStringLiteral("totalAlunos")).trimmed().toInt());
            r.totais->insert(grupo, primeiroValor(l.campos.value(QStringLiteral("totalValor"))).value_or(-1));
        }
    }
    return r;
}

// The due-day list: the class of each line, the count at the end.
Lido daListaDeVencimentos(const relatorio::Documento& d)
{
    Lido r;
    r.imprimeContagem = true;
    for (const LinhaDoDocumento& l : linhasDoDocumento(d)) {
        if (l.campos.contains(QStringLiteral("rgm")))
            r.alunos << LinhaDoAluno{l.campos.value(QStringLiteral("rgm")).trimmed(),
                                     l.campos.value(QStringLiteral("serie")).trimmed() + QLatin1Char(' ')
                                         + l.campos.value(QStringLiteral("turma")).trimmed(),
                                     primeiroValor(l.campos.value(QStringLiteral("valor")))};
        else if (l.campos.contains(QStringLiteral("total")))
            r.contagem = l.campos.value(QStringLiteral("total")).trimmed().toInt();
    }
    return r;
}

// A dot-matrix list whose student lines begin with the RGM (or with a code
// and the RGM, emRgm 1): the group is made of the texts before and after
// it, the value is the line's last amount.
Lido daMatricial(const QStringList& linhas, const QSet<QString>& rgms, int emRgm, const QList<int>& doGrupo)
{
    Lido r;
    for (const QString& linha : linhas) {
        const QStringList partes = linha.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (partes.size() <= emRgm + 2 || !rgms.contains(partes.at(emRgm)))
            continue;
        QStringList grupo;
        for (int i : doGrupo)
            grupo << partes.value(i);
        const QList<qint64> valores = valoresNoTexto(linha);
        r.alunos << LinhaDoAluno{partes.at(emRgm), grupo.join(QLatin1Char(' ')),
                                 valores.isEmpty() ? std::nullopt : std::optional<qint64>(valores.last())};
    }
    return r;
}

// A percentage as a group's name: "12,5" and "12.50" are one.
QString percentual(QString texto)
{
    return QString::number(texto.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
}

// The finance office's discount list: the students by percentage (the text
// before "%" on the line), the subtotal after each percentage, the total.
// A percentage whose lines add nothing prints no subtotal.
Lido daListaDeDescontos(const QStringList& linhas, const QSet<QString>& rgms)
{
    Lido r;
    r.totais.emplace();
    r.imprimeTotal = true;
    QString grupo;
    QSet<QString> comSubtotal;
    for (const QString& linha : linhas) {
        const QStringList partes = linha.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (linha.contains(QStringLiteral("SubTotal:"))) {
            if (comSubtotal.contains(grupo))
                r.estranhos << QStringLiteral("dois subtotais de %1 %").arg(grupo);
            comSubtotal.insert(grupo);
            r.totais->insert(grupo, valoresNoTexto(linha).value(0, -1));
            continue;
        }
        for (qsizetype i = 0; i + 1 < partes.size(); ++i)
            if (rgms.contains(partes.at(i)) && partes.at(i + 1).contains(QLatin1Char('%'))) {
                grupo = percentual(partes.at(i + 1).section(QLatin1Char('%'), 0, 0));
                // The discount, then the value after it.
                const QList<qint64> valores = valoresNoTexto(linha);
                r.alunos << LinhaDoAluno{partes.at(i), grupo, valores.isEmpty() ? std::nullopt : std::optional<qint64>(valores.last()),
                                         valores.size() < 2 ? std::nullopt : std::optional<qint64>(valores.at(valores.size() - 2))};
                if (!r.totais->contains(grupo))
                    r.totais->insert(grupo, 0);
                break;
            }
    }
    if (const auto t = valoresDepoisDe(linhas, QStringLiteral("Total:")); t && !t->isEmpty())
        r.total = t->first();
    return r;
}

// The finance office's discount report: each line's percentage (its
// "% Desconto" text), fee after discount and discount; each percentage's
// footer (count and the total of the fees after discount) and the grand
// total on the last footer.
Lido doRelatorioDeDescontos(const relatorio::Documento& d)
{
    Lido r;
    r.totais.emplace();
    r.contagens.emplace();
    QString grupo;
    for (const LinhaDoDocumento& l : linhasDoDocumento(d)) {
        if (l.campos.contains(QStringLiteral("HISNUMMAT"))) {
            grupo = percentual(l.campos.value(QStringLiteral("TEXTODESCONTO")).section(QLatin1Char('%'), 0, 0));
            r.alunos << LinhaDoAluno{l.campos.value(QStringLiteral("HISNUMMAT")).trimmed(), grupo,
                                     primeiroValor(l.campos.value(QStringLiteral("LIQUIDO"))),
                                     primeiroValor(l.campos.value(QStringLiteral("DESCONTO")))};
        } else if (l.campos.contains(QStringLiteral("GRUPOLIQUIDO"))) {
            if (r.totais->contains(grupo))
                r.estranhos << QStringLiteral("dois rodapés de %1 %").arg(grupo);
            r.totais->insert(grupo, primeiroValor(l.campos.value(QStringLiteral("GRUPOLIQUIDO"))).value_or(-1));
            r.contagens->insert(grupo, l.campos.value(QStringLiteral("QTD")).trimmed().remove(QLatin1Char('.')).toInt());
        } else if (l.campos.contains(QStringLiteral("GERALLIQUIDO"))) {
            r.total = primeiroValor(l.campos.value(QStringLiteral("GERALLIQUIDO")));
        }
    }
    // Without a student the report prints no page.
    r.imprimeTotal = !r.alunos.isEmpty();
    return r;
}

// The scholarship list by percentage: each student's class (series and
// letter) and fee; the summary's count per percentage (its text to two
// decimals: percentages that print alike add up) and its grand total.
Lido daListaDeBolsistas(const relatorio::Documento& d, QMap<QString, int>* porPercentual)
{
    Lido r;
    for (const LinhaDoDocumento& l : linhasDoDocumento(d)) {
        const QString nome = l.campos.value(QStringLiteral("nome")).trimmed();
        if (!l.campos.value(QStringLiteral("rgm")).trimmed().isEmpty()) {
            r.alunos << LinhaDoAluno{l.campos.value(QStringLiteral("rgm")).trimmed(),
                                     l.campos.value(QStringLiteral("serie")).trimmed() + QLatin1Char(' ')
                                         + l.campos.value(QStringLiteral("turma")).trimmed(),
                                     primeiroValor(l.campos.value(QStringLiteral("valor")))};
        } else if (nome.startsWith(QStringLiteral("Porcentagem:"))) {
            (*porPercentual)[nome.section(QLatin1Char('%'), 0, 0).section(QLatin1Char(':'), 1).trimmed()] +=
                nome.section(QStringLiteral("Quantidade:"), 1).trimmed().toInt();
        } else if (nome.startsWith(QStringLiteral("Total Geral:"))) {
            r.total = primeiroValor(nome);
        }
    }
    return r;
}

// The grant form, a page per student: the student and his series as the
// declaration names them, and the year's amount it states (none when it
// leaves the blank).
Lido doFormularioDeBolsa(const relatorio::Documento& d)
{
    static const QRegularExpression quem(QStringLiteral("aluno \\(a\\) (.*) matriculado \\(a\\) na (.*?) "
                                                        "(?:da Educação Infantil|do Ensino Fundamental|do Ensino Médio|indefinido) em "));
    static const QRegularExpression anual(QStringLiteral("valor total da mensalidade em (\\S+)\\)"));
    QMap<int, QString> porPagina;
    for (const LinhaDoDocumento& l : linhasDoDocumento(d))
        if (l.campos.contains(QStringLiteral("declaracao")))
            porPagina[l.pagina] += QLatin1Char(' ') + l.campos.value(QStringLiteral("declaracao"));
    Lido r;
    for (auto p = porPagina.cbegin(); p != porPagina.cend(); ++p) {
        const QString texto = p.value().simplified();
        const auto m = quem.match(texto);
        if (!m.hasMatch()) {
            r.estranhos << QStringLiteral("a página %1 não nomeia o aluno: %2").arg(p.key()).arg(texto.left(200));
            continue;
        }
        r.alunos << LinhaDoAluno{m.captured(1), m.captured(2), primeiroValor(anual.match(texto).captured(1))};
    }
    return r;
}

// The class fee of the student's series, in cents.
qint64 mensalidadeDaClasse(const Escola& e, const Aluno& a) { return e.mensalidade.value(a.unidade + QLatin1Char('|') + a.serie); }

}  // namespace

QStringList confereLista(const Escola& e, Lista lista)
{
    QStringList achados;
    todos::SessaoDaEscola sessao(e.forma.edicao);
    sessao.abrePrincipal(e.ano);
    GravadorDeMensagens mensagens;
    for (const QString& unidade : e.unidades) {
        sessao.entraNaUnidade(unidade);
        const QList<Aluno> alunos = e.daUnidade(unidade);
        QSet<QString> rgms;
        for (const Aluno& a : alunos)
            rgms.insert(a.rgm);
        const QMap<QString, QString> series = descricoesDasSeries(unidade);
        const auto turma = [&](const Aluno& a) { return series.value(a.serie) + QLatin1Char(' ') + a.turma; };
        // One run: what it printed against what it must print.
        const auto confereARodada = [&](const QString& nome, const todos::Paginas& p, const std::function<Lido(const todos::Paginas&)>& le,
                                        const QMap<QString, Devido>& devidos) {
            const QString quem = QStringLiteral("%1 na unidade %2").arg(nome, unidade);
            const bool imprimiu = !p.graficos.isEmpty() || !p.matriciais.isEmpty();
            // A search that finds no one offers nothing to print.
            if (!imprimiu && devidos.isEmpty())
                return;
            if (!p.falha.isEmpty() || !p.janelasInesperadas.isEmpty())
                achados << quem + QStringLiteral(": ") + p.falha + p.janelasInesperadas.join(QLatin1Char(' '));
            else if (!imprimiu)
                achados << quem + QStringLiteral(": nada impresso, %1 alunos a listar (%2)").arg(devidos.size()).arg(p.mensagens.join(QLatin1Char(' ')));
            else {
                const Lido lido = le(p);
                confere(achados, quem, lido, devidos);
            }
        };
        switch (lista) {
        case Lista::ClassePorTurma:
            // The fee after discount with the transferred and abandoned
            // shown (without a value), then the class fee without them.
            for (const bool receitas : {false, true}) {
                QMap<QString, Devido> devidos;
                for (const Aluno& a : alunos) {
                    const bool saiu = a.tipo == QLatin1String("T") || a.tipo == QLatin1String("A");
                    if (saiu && receitas)
                        continue;
                    Devido d{turma(a), std::nullopt};
                    if (!saiu)
                        d.valor = receitas ? ValorEsperado{mensalidadeDaClasse(e, a), false} : valorComDesconto(e.mensalidadeDe(a), a.desconto);
                    devidos.insert(a.rgm, d);
                }
                const todos::Paginas p = todos::executa(
                    QStringLiteral("Tlista_classe_fina"), mensagens,
                    {{"ANOBOX", e.ano}, {"rbGeral", true}, {receitas ? "rbReceitas" : "rbDescontos", true},
                     {"cbTransferidos", !receitas}});
                confereARodada(receitas ? QStringLiteral("lista de classe, receitas") : QStringLiteral("lista de classe, descontos"), p,
                               [](const todos::Paginas& p) { return daListaDeClasse(p.graficos.isEmpty() ? relatorio::Documento{} : p.graficos.first()); }, devidos);
            }
            break;
        case Lista::Vencimentos: {
            // Every student but the transferred and the normal ones without
            // a due day of their own (or with the 4th).
            QMap<QString, Devido> devidos;
            for (const Aluno& a : alunos)
                if (a.tipo != QLatin1String("T") && !(a.tipo == QLatin1String("N") && (a.dia == 0 || a.dia == 4)))
                    devidos.insert(a.rgm, Devido{turma(a), valorComDesconto(e.mensalidadeDe(a), a.desconto)});
            const todos::Paginas p = todos::executa(QStringLiteral("TREL_VEN"), mensagens, {{"ANOBOX", e.ano}});
            confereARodada(QStringLiteral("relação de vencimentos"), p,
                           [](const todos::Paginas& p) { return daListaDeVencimentos(p.graficos.isEmpty() ? relatorio::Documento{} : p.graficos.first()); }, devidos);
            break;
        }
        case Lista::BolsistasPorTipo: {
            // Every type ticked: each student of the types with the class
            // fee less his discount, whatever fee he has of his own.
            QMap<QString, Devido> devidos;
            for (const Aluno& a : alunos)
                if (QStringLiteral("NBDFST").contains(a.tipo) && !a.tipo.isEmpty())
                    devidos.insert(a.rgm, Devido{a.serie + QLatin1Char(' ') + a.turma, valorComDesconto(mensalidadeDaClasse(e, a), a.desconto)});
            const todos::Paginas p = todos::executa(QStringLiteral("TRel_Bolsista_Quelm"), mensagens,
                                                    {{"CB_N", true}, {"CB_B", true}, {"CB_D", true},
                                                     {"CB_F", true}, {"CB_S", true}, {"CB_T", true}});
            confereARodada(QStringLiteral("relação de bolsistas por tipo"), p,
                           [&](const todos::Paginas& p) {
                               const QStringList linhas = p.matriciais.isEmpty() ? QStringList() : linhasDe(p.matriciais.first());
                               Lido r = daMatricial(linhas, rgms, 0, {1, 2});
                               r.imprimeTotal = true;
                               if (const auto t = valoresDepoisDe(linhas, QStringLiteral("Total:")); t && !t->isEmpty())
                                   r.total = t->first();
                               return r;
                           },
                           devidos);
            break;
        }
        case Lista::Irmaos: {
            // Every family, each child not transferred under its family's
            // code with the class fee less his discount.
            QMap<QString, Devido> devidos;
            for (const Aluno& a : alunos)
                if (a.tipo != QLatin1String("T"))
                    devidos.insert(a.rgm, Devido{a.familia, valorComDesconto(mensalidadeDaClasse(e, a), a.desconto)});
            const todos::Paginas p = todos::executa(QStringLiteral("TREL_mx_irmao"), mensagens,
                                                    {{"cbirm", false}, {"CBvrl", true}});
            confereARodada(QStringLiteral("relação de irmãos"), p,
                           [&](const todos::Paginas& p) { return daMatricial(p.matriciais.isEmpty() ? QStringList() : linhasDe(p.matriciais.first()), rgms, 1, {0}); }, devidos);
            break;
        }
        case Lista::Descontos: {
            // The dot-matrix listing of "Ano atual", the class's discount
            // unticked (edition 6 ticks it at opening): the students with a
            // discount of the types the statement reads (not normal,
            // teachers' children, transferred or abandoned), by percentage,
            // each at his fee (his own or the class's) less his discount.
            QMap<QString, Devido> devidos;
            for (const Aluno& a : alunos)
                if (!QStringLiteral("NFTA").contains(a.tipo) && !a.tipo.isEmpty() && percentual(a.desconto).toDouble() > 0)
                    devidos.insert(a.rgm, Devido{percentual(a.desconto), valorComDesconto(e.mensalidadeDe(a), a.desconto), e.mensalidadeDe(a)});
            const todos::Paginas p = todos::executa(QStringLiteral("TREL_VEN2"), mensagens,
                                                    {{"rbm", true}, {"cbdtur", false}});
            confereARodada(QStringLiteral("relação de descontos, matricial"), p,
                           [&](const todos::Paginas& p) {
                               return daListaDeDescontos(p.matriciais.isEmpty() ? QStringList() : linhasDe(p.matriciais.first()), rgms);
                           },
                           devidos);
            break;
        }
        case Lista::DescontosGrafico: {
            // The graphic report of "Ano atual", the class's discount
            // unticked (its "% Desconto" then names the group's percentage):
            // every student of the types
            // the statement reads, by percentage, each at the class fee less
            // his discount; only scholarship holders and discounted students
            // count in the totals.
            QMap<QString, Devido> devidos;
            for (const Aluno& a : alunos)
                if (!QStringLiteral("NFTA").contains(a.tipo) && !a.tipo.isEmpty())
                    devidos.insert(a.rgm, Devido{percentual(a.desconto), valorComDesconto(mensalidadeDaClasse(e, a), a.desconto),
                                                 mensalidadeDaClasse(e, a), a.tipo == QLatin1String("D") || a.tipo == QLatin1String("B")});
            const todos::Paginas p = todos::executa(QStringLiteral("TREL_VEN2"), mensagens,
                                                    {{"rbdes", true}, {"cbdtur", false}});
            confereARodada(QStringLiteral("relação de descontos"), p,
                           [](const todos::Paginas& p) {
                               return doRelatorioDeDescontos(p.graficos.isEmpty() ? relatorio::Documento{} : p.graficos.first());
                           },
                           devidos);
            break;
        }
        case Lista::BolsistasPorPercentual: {
            // Every type: each student whose discount is not 0, the plan
            // row's percentage (of his first parcel with a row) standing for
            // his own, at his fee (the plan's when it has one).
            QMap<QString, std::pair<double, double>> planos;  // RGM -> percentage, value
            const db::Resultado linhasDePlano = db::executa(
                QStringLiteral("SELECT PLANNUMMAT, COALESCE(PLANPERDES, 0), COALESCE(PLANVALCAR, 0) FROM XOVDPLAN "
                               "WHERE PLANNUMUNI = ? AND PLANANOLET = ? ORDER BY PLANNUMPAR"),
                {unidade, e.ano});
            if (!linhasDePlano.ok) {
                achados << QStringLiteral("os planos da unidade %1 não foram lidos: ").arg(unidade) + linhasDePlano.mensagem();
                break;
            }
            for (const QSqlRecord& l : linhasDePlano.linhas)
                if (!planos.contains(l.value(0).toString().trimmed()))
                    planos.insert(l.value(0).toString().trimmed(), {l.value(1).toDouble(), l.value(2).toDouble()});
            QMap<QString, Devido> devidos;
            QMap<QString, int> porPercentual;
            qint64 total = 0;
            for (const Aluno& a : alunos) {
                double desconto = percentual(a.desconto).toDouble();
                qint64 valor = e.mensalidadeDe(a);
                if (const auto plano = planos.constFind(a.rgm); plano != planos.cend()) {
                    desconto = plano->first;
                    if (plano->second > 0)
                        valor = std::llround(plano->second * 100);
                }
                if (desconto == 0)
                    continue;
                devidos.insert(a.rgm, Devido{a.serie + QLatin1Char(' ') + a.turma, ValorEsperado{valor, false}});
                // The percentage as typed, its half cent going up as on paper
                // (67,365 prints 67,37, though the nearest double is below it).
                const qint64 centesimos = (std::llround(desconto * 1e10) + 50000000) / 100000000;
                ++porPercentual[QStringLiteral("%1,%2").arg(centesimos / 100).arg(centesimos % 100, 2, 10, QLatin1Char('0'))];
                total += valor;
            }
            const todos::Paginas p = todos::executa(QStringLiteral("TRel_ListaDeBolsista_Unit"), mensagens, {});
            QMap<QString, int> impressos;
            confereARodada(QStringLiteral("lista de bolsistas"), p,
                           [&](const todos::Paginas& p) {
                               Lido r = daListaDeBolsistas(p.graficos.isEmpty() ? relatorio::Documento{} : p.graficos.first(), &impressos);
                               // "Total Geral:" prints when there is something to total.
                               r.imprimeTotal = total > 0;
                               return r;
                           },
                           devidos);
            if ((!p.graficos.isEmpty() || !devidos.isEmpty()) && impressos != porPercentual)
                achados << QStringLiteral("lista de bolsistas na unidade %1: quantidades por porcentagem %2, esperadas %3")
                               .arg(unidade, emTexto(impressos), emTexto(porPercentual));
            break;
        }
        case Lista::Bolsa: {
            // A page for each student not transferred, named as stored, in
            // his series; the year's amount eleven fees of the class fee less
            // his discount, the blank left when he has no percentage.
            const db::Resultado semPercentual = db::executa(
                QStringLiteral("SELECT ALUNUMMAT FROM XOVDALU WHERE ALUNUMUNI = ? AND ALUPERDES IS NULL"), {unidade});
            if (!semPercentual.ok) {
                achados << QStringLiteral("os alunos da unidade %1 não foram lidos: ").arg(unidade) + semPercentual.mensagem();
                break;
            }
            QSet<QString> vazios;
            for (const QSqlRecord& l : semPercentual.linhas)
                vazios.insert(l.value(0).toString().trimmed());
            // The page names the student, not his RGM: a name two students
            // share is left out.
            QMap<QString, int> nomes;
            for (const Aluno& a : alunos)
                ++nomes[a.nome.simplified()];
            QMap<QString, Devido> devidos;
            for (const Aluno& a : alunos)
                if (a.tipo != QLatin1String("T") && nomes.value(a.nome.simplified()) == 1) {
                    Devido d{series.value(a.serie), std::nullopt};
                    if (!vazios.contains(a.rgm))
                        d.valor = valorComDesconto(mensalidadeDaClasse(e, a), a.desconto);
                    d.vezes = 11;
                    devidos.insert(a.nome.simplified(), d);
                }
            todos::defineAluno(QString());
            const todos::Paginas p = todos::executa(QStringLiteral("TREL_Bolsa_PELUD_UNIT"), mensagens, {});
            todos::defineAluno(QStringLiteral("00001"));
            confereARodada(QStringLiteral("bolsa de estudos"), p,
                           [&](const todos::Paginas& p) {
                               Lido r = doFormularioDeBolsa(p.graficos.isEmpty() ? relatorio::Documento{} : p.graficos.first());
                               r.alunos.removeIf([&](const LinhaDoAluno& l) { return nomes.value(l.rgm) > 1; });
                               return r;
                           },
                           devidos);
            break;
        }
        }
    }
    return achados;
}

QStringList confereListas(const Escola& e)
{
    QStringList achados;
    for (const Lista lista : {Lista::ClassePorTurma, Lista::Vencimentos, Lista::BolsistasPorTipo, Lista::BolsistasPorPercentual,
                              Lista::Irmaos, Lista::Descontos, Lista::DescontosGrafico, Lista::Bolsa})
        achados << confereLista(e, lista);
    return achados;
}

}  // namespace escolas
