/*
 * Reads printed list lines back as amounts in cents and returns what does not add up as text
 * findings, so an empty list means agreement. The same FormaDaLista drives two readings: one keeps
 * running sums per total level, the other turns item lines into named amounts. Those named amounts
 * are then paired off against the ledger's lines of the same name. The page check joins both,
 * taking the sums first and then one name at a time. No state outlives a call.
 */
#include "SomasImpressas.h"

#include "Impressos.h"

#include "platform/textprint/Saida.h"

#include <algorithm>

namespace escolas {

namespace {

QString emTexto(const QList<qint64>& v)
{
    QStringList l;
    for (qint64 c : v)
        l << emReais(c);
    return l.join(QStringLiteral(" / "));
}

}  // namespace

// One pass from top to bottom: item lines add to every level, and a total is compared with its own
// level and then empties it and the lower ones. With items of 10,00 and 5,00, a level 1 total must
// print 15,00; after another item of 2,00, a level 2 total must print 17,00.
QStringList somasImpressas(const QString& nome, const QStringList& linhas, const FormaDaLista& forma)
{
    QStringList achados;
    int niveis = 0;
    for (const auto& t : forma.totais)
        niveis = std::max(niveis, t.second);
    // At each level, the amounts of the items printed since its last total
    // (or one of a higher level), and how many they are.
    QList<QList<qint64>> abertas(niveis + 1, QList<qint64>(forma.colunas, 0));
    QList<int> itens(niveis + 1, 0);
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        const QString& l = linhas[n];
        bool total = false;
        for (const auto& [rotulo, nivel] : forma.totais) {
            // The label as the printer writes it (the job may strip accents).
            const qsizetype onde = std::max(l.indexOf(rotulo), l.indexOf(matricial::transliteraParaImpressora(rotulo)));
            if (onde < 0)
                continue;
            total = true;
            // Only amounts to the right of the label count. The whole lists are compared, so a
            // total with more or fewer amounts than `colunas` is a finding too.
            const QList<qint64> impresso = valoresNoTexto(l.mid(onde + rotulo.size()));
            if (impresso != abertas[nivel])
                achados << nome + QStringLiteral(": \"%1\" (linha %2) sob %3 linha(s) que somam %4")
                                      .arg(l.simplified())
                                      .arg(n + 1)
                                      .arg(itens[nivel])
                                      .arg(emTexto(abertas[nivel]));
            // Levels above this one stay open, since their own totals still have to cover these
            // items.
            for (int k = 1; k <= nivel; ++k) {
                abertas[k].fill(0);
                itens[k] = 0;
            }
            // The first label found in the line wins, so the order of `forma.totais` matters when
            // one label contains another.
            break;
        }
        if (total || !forma.item.match(l).hasMatch())
            continue;
        const QList<qint64> v = valoresNoTexto(l);
        // Leaving here also keeps the index below from going negative.
        if (v.size() < forma.colunas) {
            achados << nome + QStringLiteral(": a linha \"%1\" (linha %2) não imprime os seus %3 valor(es)")
                                  .arg(l.simplified())
                                  .arg(n + 1)
                                  .arg(forma.colunas);
            continue;
        }
        for (int k = 1; k <= niveis; ++k) {
            // Counts from the right: with three amounts on the line and two columns, the amounts
            // at 1 and 2 are added.
            for (int c = 0; c < forma.colunas; ++c)
                abertas[k][c] += v[v.size() - forma.colunas + c];
            ++itens[k];
        }
    }
    // Any total empties level 1, so what is left there was printed after the last one. A form
    // without totals has no index 1 to read.
    if (niveis > 0 && itens[1] > 0)
        achados << nome + QStringLiteral(": %1 linha(s) depois do último total, que somam %2").arg(itens[1]).arg(emTexto(abertas[1]));
    return achados;
}

// `impressos` is taken by value because each match is removed from it; what remains at the end
// goes to `fora`, which must point to a list.
QStringList casaComOLivro(const QString& nome, QMap<QString, QList<QList<qint64>>> impressos,
                          const QMap<QString, QList<LinhaDoLivro>>& doLivro, QStringList* fora)
{
    QStringList achados;
    for (auto i = doLivro.cbegin(); i != doLivro.cend(); ++i) {
        // A name the page lacks gets an empty list here, so its titles are reported as not
        // printed.
        QList<QList<qint64>>& lidos = impressos[i.key()];
        for (const LinhaDoLivro& l : i.value()) {
            const auto casa = [&l](const QList<qint64>& impresso) {
                if (impresso.size() != l.valores.size())
                    return false;
                // Where a tie is marked, 10050 accepts 10050 or 10051, never 10049. An `empates`
                // shorter than the amounts reads as no tie.
                for (qsizetype k = 0; k < impresso.size(); ++k)
                    if (impresso[k] != l.valores[k] && !(l.empates.value(k) && impresso[k] == l.valores[k] + 1))
                        return false;
                return true;
            };
            const auto achado = std::find_if(lidos.begin(), lidos.end(), casa);
            if (achado != lidos.end()) {
                // A printed line answers for one title only: two equal titles need two printed
                // lines.
                lidos.erase(achado);
                continue;
            }
            if (l.talvez)
                continue;
            QStringList outros;
            for (const QList<qint64>& x : std::as_const(lidos))
                outros << emTexto(x);
            achados << nome + QStringLiteral(": o título %1 do livro, de %2, não está impresso em %3 (impresso ali: %4)")
                                  .arg(l.titulo, emTexto(l.valores), i.key(),
                                       outros.isEmpty() ? QStringLiteral("nada") : outros.join(QStringLiteral("; ")));
        }
    }
    for (auto resto = impressos.cbegin(); resto != impressos.cend(); ++resto)
        for (const QList<qint64>& x : resto.value())
            *fora << nome + QStringLiteral(": a linha %1 de %2").arg(resto.key(), emTexto(x));
    return achados;
}

// `rgm` and `chave` live outside the loop, so a line that captures neither inherits both from the
// item lines above.
QList<ItemImpresso> itensEmOrdem(const QStringList& linhas, const FormaDaLista& forma)
{
    QList<ItemImpresso> r;
    QString rgm, chave;
    for (qsizetype n = 0; n < linhas.size(); ++n)
        if (const auto m = forma.item.match(linhas[n]); m.hasMatch()) {
            if (!m.captured(QStringLiteral("rgm")).isEmpty())
                rgm = m.captured(QStringLiteral("rgm"));
            if (!m.captured(QStringLiteral("chave")).isEmpty())
                chave = m.captured(QStringLiteral("chave"));
            const QList<qint64> v = valoresNoTexto(linhas[n]);
            r << ItemImpresso{n, rgm + QLatin1Char(' ') + chave, v.mid(std::max<qsizetype>(0, v.size() - forma.colunas))};
        }
    return r;
}

QMap<QString, QList<QList<qint64>>> itensImpressos(const QStringList& linhas, const FormaDaLista& forma)
{
    QMap<QString, QList<QList<qint64>>> r;
    for (const ItemImpresso& i : itensEmOrdem(linhas, forma))
        r[i.nome] << i.valores;
    return r;
}

QStringList paginaDoLivro(const QString& nome, const QStringList& linhas, const FormaDaLista& forma,
                          const QMap<QString, QList<LinhaDoLivro>>& doLivro)
{
    QStringList achados = somasImpressas(nome, linhas, forma);
    const QMap<QString, QList<QList<qint64>>> impressos = itensImpressos(linhas, forma);
    // Goes by the printed names, so a ledger name absent from the page is not visited.
    for (auto i = impressos.cbegin(); i != impressos.cend(); ++i) {
        // Each ledger line of the name may be printed or not; each printed
        // line must be one of them.
        QList<LinhaDoLivro> daqui = doLivro.value(i.key());
        QStringList noLivro;
        for (LinhaDoLivro& l : daqui) {
            // Set on a copy, so a title left unprinted is no finding while the caller's ledger
            // lines stay as they were.
            l.talvez = true;
            noLivro << QStringLiteral("%1 de %2").arg(l.titulo, emTexto(l.valores));
        }
        QStringList fora;
        achados << casaComOLivro(nome, {{i.key(), i.value()}}, QMap<QString, QList<LinhaDoLivro>>{{i.key(), daqui}}, &fora);
        for (const QString& f : std::as_const(fora))
            achados << f + QStringLiteral(": título algum do livro tem esse nome e esses valores (no livro: %1)")
                               .arg(noLivro.isEmpty() ? QStringLiteral("nenhum") : noLivro.join(QStringLiteral("; ")));
    }
    return achados;
}

}  // namespace escolas
