#include "support/HistoriaDosBancos.h"

#include "db/Banco.h"
#include "db/Configuracao.h"
#include "db/NossoNumero.h"
#include "platform/ui/Formatos.h"
#include "bank/TFrm_RET_UNIBANCO_BELMOR_Unit.h"
#include "support/EscolaDasJanelas.h"
#include "support/HistoriaDaContaMudada.h"
#include "support/HistoriaDosGeradores.h"
#include "support/HistoriaSemeada.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace escolas {

namespace {

// A title as the registry checks it: its bank, number (no leading zeros),
// due date and the agreement it keeps (as stored, only compared between
// titles).
struct TituloDoBoleto {
    QString banco, nosso;
    QDate vencimento;
    QString convenio;
};

// Every title by unit/year/RGM/type/parcel/event (the key of titulosAgora).
std::optional<QMap<QString, TituloDoBoleto>> titulosDosBoletos(QString* erro)
{
    QSqlQuery q(db::ibdb());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT CARNUMUNI, CARANOLET, CARNUMMAT, CARTIPPAG, CARNUMPAR, COALESCE(CARCODEVE, 0), "
                               "TRIM(COALESCE(CARNUMBAN, '')), TRIM(LEADING '0' FROM TRIM(COALESCE(CARNOSSO, ''))), CARDATVEN, "
                               "TRIM(COALESCE(CARCONVENIO, '')) FROM XOVDCAR"))) {
        *erro = q.lastError().text();
        return std::nullopt;
    }
    QMap<QString, TituloDoBoleto> titulos;
    while (q.next()) {
        QStringList chave;
        for (int i = 0; i < 6; ++i)
            chave << q.value(i).toString().trimmed();
        titulos.insert(chave.join(QLatin1Char('/')),
                       {q.value(6).toString(), q.value(7).toString(), q.value(8).toDate(), q.value(9).toString()});
    }
    return titulos;
}

// A slip as its remittance line says it, and the RGM where the line
// carries it (Bradesco 38-42, Banco do Brasil 194-198); a Banco Real line
// names its title's RGM, parcel and school year.
struct LinhaDaRemessa {
    QString nosso, convenio, rgm;
    QString parcela, ano;  // Banco Real and Unibanco only
    QDate vencimento;
    qint64 centavos = -1;
};

QDate dataDaLinha(const QByteArray& ddmmaa)
{
    const QDate d = QDate::fromString(QString::fromLatin1(ddmmaa), QStringLiteral("ddMMyy"));
    return d.isValid() ? d.addYears(100) : d;  // "yy" reads as 19yy
}

bool soAlgarismos(const QByteArray& texto)
{
    return !texto.isEmpty() && std::all_of(texto.cbegin(), texto.cend(), [](char c) { return c >= '0' && c <= '9'; });
}

// The slips of a remittance file's detail lines, by its bank's layout:
// Itaú (175 and 109) and Santander: number 63-70; Bradesco: 71-81; all
// three: due date 121-126 and amount 127-139; Banco do Brasil (250
// columns): due date 173-178, number 182-192, amount 226-240; Banco Real
// (400 columns): agency 19-22 and account 24-30, number 111-120 (the last
// four digits of an RGM that begins with "0", the parcel and the school
// year), due date 121-126, amount 127-139. The 400-column lines give the
// discount granted until the due date in 180-192 (zeros where the layout
// grants none): the slip bills its amount less that discount. The Itaú
// portfolio-172 form's lines ("61"): its company code (agency, digit,
// account, digit) 3-14, number 18-25 (RGM, parcel code, the year's last
// digit), amount 32-44, due date 55-60, the school's agency 233-236, no
// discount. Unibanco's ("2"): number 5-16 (RGM, parcel, school year, check
// digit), due date 17-22, the header's AGEN 27-37, amount 166-180 less the
// discount 181-195. A line whose number is not digits is not a slip.
QList<LinhaDaRemessa> linhasDaRemessa(const QString& banco, const QByteArray& conteudo)
{
    QList<LinhaDaRemessa> linhas;
    const bool bb = banco == QLatin1String("001"), bradesco = banco == QLatin1String("237"), real = banco == QLatin1String("356");
    const bool unibanco = banco == QLatin1String("409");
    for (QByteArray l : conteudo.split('\n')) {
        if (l.endsWith('\r'))
            l.chop(1);
        const bool formulario = banco == QLatin1String("341") && l.startsWith("61") && l.size() >= 400;
        if (!formulario
            && (bb ? !l.startsWith("10") || l.size() < 240
                   : !l.startsWith(unibanco ? '2' : '1') || l.size() < (real || unibanco ? 400 : 139)))
            continue;
        const QByteArray numero = bb         ? l.mid(181, 11)
                                  : bradesco   ? l.mid(70, 11)
                                  : real       ? l.mid(110, 10)
                                  : unibanco   ? l.mid(4, 12)
                                  : formulario ? l.mid(17, 8)
                                               : l.mid(62, 8);
        if (!soAlgarismos(numero))
            continue;
        LinhaDaRemessa x;
        x.nosso = db::semZerosAEsquerda(QString::fromLatin1(numero));
        x.vencimento = dataDaLinha(bb ? l.mid(172, 6) : unibanco ? l.mid(16, 6) : formulario ? l.mid(54, 6) : l.mid(120, 6));
        const QByteArray valor = bb ? l.mid(225, 15) : unibanco ? l.mid(165, 15) : formulario ? l.mid(31, 13) : l.mid(126, 13);
        x.centavos = soAlgarismos(valor) ? valor.toLongLong() : -1;
        if (const QByteArray desconto = unibanco ? l.mid(180, 15) : l.mid(179, 13);
            !bb && !formulario && x.centavos >= 0 && soAlgarismos(desconto))
            x.centavos -= desconto.toLongLong();
        if (unibanco) {
            x.convenio = QString::fromLatin1(l.mid(26, 11)).trimmed();
            x.rgm = QString::fromLatin1(l.mid(4, 5));
            x.parcela = QString::fromLatin1(l.mid(9, 2));
            x.ano = QString::fromLatin1(l.mid(11, 4));
        } else if (formulario) {
            x.convenio = QString::fromLatin1(l.mid(232, 4) + '/' + l.mid(7, 5) + "/172");
            x.rgm = QString::fromLatin1(numero.left(5));
        } else if (bradesco) {
            x.convenio = QString::fromLatin1(l.mid(20, 17));
            x.rgm = QString::fromLatin1(l.mid(37, 5));
        } else if (bb) {
            x.rgm = QString::fromLatin1(l.mid(193, 5));
        } else if (real) {
            x.convenio = QString::fromLatin1(l.mid(18, 4) + '/' + l.mid(23, 7));
            x.rgm = QStringLiteral("0") + QString::fromLatin1(l.mid(110, 4));
            x.parcela = QString::fromLatin1(l.mid(114, 2));
            x.ano = QString::fromLatin1(l.mid(116, 4));
        } else {
            x.convenio = QString::fromLatin1(l.mid(17, 4) + '/' + l.mid(23, 5) + '/' + l.mid(83, 3));
        }
        linhas << x;
    }
    return linhas;
}

QString hashDe(const QByteArray& conteudo)
{
    return QString::fromLatin1(QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256).toHex());
}

// A remittance file of the history and what the history ran it for.
struct RemessaDaHistoria {
    QString banco, caminho, deQue;
    QString unidade, ano, rgm;  // empty: not known
    QString convenio;           // the agreement its lines name, as the school typed it; empty: not compared
};

QString nomeDe(const QString& caminho) { return caminho.section(QLatin1Char('/'), -1); }

// Why the slip's line differs from its title as the ledger bills it (due
// date, and cents: the ledger's, or one more where it lies halfway); empty
// when it agrees, or when the ledger holds no such title.
QString diferencaDoLivro(const Livro& livro, const BoletoImpresso& b)
{
    const TituloDoLivro* t = livro.titulo(b.titulo);
    if (!t)
        return {};
    if (t->vencimento != b.vencimento || (b.centavos != t->centavos && !(t->empate && b.centavos == t->centavos + 1)))
        return QStringLiteral("vence em %1 por %2 centavos, e o livro cobra o título %3 (%4) em %5 por %6 centavos")
            .arg(b.vencimento.toString(QStringLiteral("dd/MM/yyyy")))
            .arg(b.centavos)
            .arg(b.titulo, t->causa, t->vencimento.toString(QStringLiteral("dd/MM/yyyy")))
            .arg(t->centavos);
    return {};
}

}  // namespace

bool numeroSoNoArquivo(const QString& banco)
{
    return banco == QLatin1String("356") || banco == QLatin1String("409");
}

QString guardaOsBoletos(Historia& h)
{
    QString erro;
    // A file the program wrote, written over since.
    for (const ArquivoGravado& a : std::as_const(h.arquivosGravados)) {
        QFile f(a.caminho);
        if (f.open(QIODevice::ReadOnly) && hashDe(f.readAll()) != a.hash)
            return QStringLiteral("o arquivo %1, gravado pelo programa (%2), foi escrito por cima").arg(a.caminho, a.deQue);
    }
    QSet<QString> guardados;
    for (const ArquivoGravado& a : std::as_const(h.arquivosGravados))
        guardados << a.caminho;
    // The files the history's runs wrote, each with the run it came from.
    QList<RemessaDaHistoria> novas;
    const auto nova = [&](const RemessaDaHistoria& r) {
        if (r.caminho.isEmpty() || guardados.contains(r.caminho))
            return;
        guardados << r.caminho;
        novas << r;
    };
    const auto daExecucao = [&](const QString& caminho) -> const Execucao* {
        for (const Execucao& x : std::as_const(h.execucoes))
            if (x.arquivo == caminho)
                return &x;
        return nullptr;
    };
    const auto deUmaExecucao = [&](const QString& banco, const QString& caminho) {
        const Execucao* x = daExecucao(caminho);
        nova({banco, caminho, x ? QStringLiteral("%1, parcela %2, unidade %3").arg(x->gerador, x->parcela, x->unidade) : QString(),
              x ? x->unidade : QString(), x ? x->ano : QString(), x ? x->rgm : QString(), {}});
    };
    for (const QString& caminho : std::as_const(h.remessas))
        deUmaExecucao(QStringLiteral("341"), caminho);
    for (const auto& [banco, caminho] : std::as_const(h.remessasDosBancos))
        deUmaExecucao(banco, caminho);
    for (const Execucao& x : std::as_const(h.execucoes))
        deUmaExecucao(QStringLiteral("341"), x.arquivo);
    for (const RemessaDoBB& x : std::as_const(h.remessasDoBB))
        nova({QStringLiteral("001"), x.arquivo, QStringLiteral("remessa do Banco do Brasil, parcela %1, unidade %2").arg(x.parcela, x.unidade),
              x.unidade, x.ano, {}, {}});
    for (const RemessaDaJanela& x : std::as_const(h.remessasDasJanelas))
        nova({x.banco, x.arquivo, QStringLiteral("remessa do banco %1, parcela %2, mês %3, unidade %4").arg(x.banco, x.parcela, x.mes, x.unidade),
              x.unidade, x.ano, {}, x.convenio});
    for (const RemessaDoReal& x : std::as_const(h.remessasDoReal)) {
        const QString deQue = QStringLiteral("remessa do Banco Real, parcela %1, unidade %2").arg(x.parcela, x.unidade);
        nova({QStringLiteral("356"), x.arquivo, deQue, x.unidade, x.ano, {}, x.convenio});
        nova({QStringLiteral("356"), x.reenvio, deQue + QStringLiteral(", feita outra vez para o mês seguinte"), x.unidade, x.ano, {},
              x.convenio});
    }
    const auto agora = titulosDosBoletos(&erro);
    if (!agora)
        return erro;
    // The slip sent for each title, by bank: a title is sent again only
    // with its number, due date and amount.
    QMap<QString, qsizetype> doTitulo;  // bank|title -> index in h.boletos
    // Two agreements of a bank each number from their own counter: a
    // number is a slip's with its bank and agreement.
    QMap<QString, qsizetype> doNumero;  // bank|agreement|number -> index in h.boletos
    const auto chaveDoNumero = [](const BoletoImpresso& b) { return b.banco + QLatin1Char('|') + b.convenio + QLatin1Char('|') + b.nosso; };
    for (qsizetype i = 0; i < h.boletos.size(); ++i) {
        // A deleted title's slip is no title's: a new title of the same key
        // (the family run made again under the same child) is sent anew.
        if (!h.boletos[i].tituloExcluido)
            doTitulo.insert(h.boletos[i].banco + QLatin1Char('|') + h.boletos[i].titulo, i);
        doNumero.insert(chaveDoNumero(h.boletos[i]), i);
    }
    for (const RemessaDaHistoria& r : std::as_const(novas)) {
        QFile f(r.caminho);
        if (!f.open(QIODevice::ReadOnly))
            return r.caminho + QStringLiteral(": ") + f.errorString();
        const QByteArray conteudo = f.readAll();
        h.arquivosGravados << ArquivoGravado{r.caminho, hashDe(conteudo), r.deQue};
        for (const LinhaDaRemessa& l : linhasDaRemessa(r.banco, conteudo)) {
            BoletoImpresso b{r.banco, l.nosso, {}, r.caminho, l.convenio, l.vencimento, l.centavos};
            const QString onde = QStringLiteral("o boleto %1 do banco %2 (%3, %4)").arg(b.nosso, b.banco, nomeDe(r.caminho), r.deQue);
            if (!r.convenio.isEmpty() && b.convenio != r.convenio)
                return onde + QStringLiteral(" leva a agência e conta \"%1\", e a escola cadastrou \"%2\"").arg(b.convenio, r.convenio);
            // The title the run was for: of its unit and year (and RGM),
            // holding the number. Another title holding it is a number
            // that landed elsewhere.
            QStringList meus, outros;
            if (numeroSoNoArquivo(b.banco)) {
                // The title of the run's unit the line names, holding the
                // bank; another the bank's return could take for it (of its
                // RGM, parcel and due date in any unit or year, keeping the
                // same agreement or none) is a number that landed elsewhere.
                const QString meu = chaveDoTitulo(r.unidade, l.ano, l.rgm, QStringLiteral("P"), l.parcela);
                if (agora->contains(meu))
                    meus << meu;
                const QString acordo = agora->value(meu).convenio;
                for (auto t = agora->cbegin(); t != agora->cend(); ++t) {
                    const QStringList k = t.key().split(QLatin1Char('/'));
                    if (t.key() != meu && k.value(2) == l.rgm && k.value(3) == QLatin1String("P") && k.value(4) == l.parcela
                        && t->vencimento == l.vencimento && (t->convenio.isEmpty() || t->convenio == acordo))
                        outros << t.key();
                }
            }
            for (auto t = agora->cbegin(); t != agora->cend() && !numeroSoNoArquivo(b.banco); ++t) {
                if (t->banco != b.banco || t->nosso != b.nosso)
                    continue;
                const QStringList k = t.key().split(QLatin1Char('/'));
                const bool daRodada = (r.unidade.isEmpty() || k.value(0) == r.unidade) && (r.ano.isEmpty() || k.value(1) == r.ano)
                                      && (l.rgm.isEmpty() || k.value(2) == l.rgm) && (r.rgm.isEmpty() || k.value(2) == r.rgm);
                (daRodada ? meus : outros) << t.key();
            }
            // A title the history printed a slip of the same bank and
            // number for under another agreement of the bank is that
            // agreement's: the bank tells the two apart by the account.
            outros.removeIf([&](const QString& titulo) {
                return std::any_of(h.boletos.cbegin(), h.boletos.cend(), [&](const BoletoImpresso& x) {
                    return x.titulo == titulo && x.banco == b.banco && x.nosso == b.nosso && !x.convenio.isEmpty() && !b.convenio.isEmpty()
                           && x.convenio != b.convenio;
                });
            });
            if (meus.isEmpty() && outros.isEmpty())
                return onde + QStringLiteral(" foi enviado, e título algum tem esse número agora");
            if (meus.size() != 1 || !outros.isEmpty())
                return onde + QStringLiteral(" foi enviado, e o número está nos títulos [%1] da rodada e [%2] de fora dela")
                                  .arg(meus.join(QStringLiteral(", ")), outros.join(QStringLiteral(", ")));
            b.titulo = meus.first();
            const TituloDoBoleto t = agora->value(b.titulo);
            if (t.banco != b.banco)
                return onde + QStringLiteral(" foi enviado, e o seu título %1 é do banco \"%2\"").arg(b.titulo, t.banco);
            if (const QString livro = diferencaDoLivro(h.escola.livro, b); !livro.isEmpty())
                return onde + QLatin1Char(' ') + livro;
            if (t.vencimento != b.vencimento)
                return onde + QStringLiteral(" vence em %1 e o seu título %2 em %3")
                                  .arg(b.vencimento.toString(QStringLiteral("dd/MM/yyyy")), b.titulo,
                                       t.vencimento.toString(QStringLiteral("dd/MM/yyyy")));
            const QString chaveDoTitulo = b.banco + QLatin1Char('|') + b.titulo;
            if (const auto antes = doTitulo.constFind(chaveDoTitulo); antes != doTitulo.constEnd()) {
                const BoletoImpresso& a = h.boletos.at(*antes);
                if (a.nosso != b.nosso || a.vencimento != b.vencimento || a.centavos != b.centavos || a.convenio != b.convenio)
                    return onde + QStringLiteral(" foi enviado para o título %1, que o arquivo %2 já enviara com o número %3, "
                                                 "vencimento %4, %5 centavos e convênio \"%6\"; agora: vencimento %7, %8 centavos, "
                                                 "convênio \"%9\"")
                                      .arg(b.titulo, nomeDe(a.arquivo), a.nosso, a.vencimento.toString(QStringLiteral("dd/MM/yyyy")))
                                      .arg(a.centavos)
                                      .arg(a.convenio, b.vencimento.toString(QStringLiteral("dd/MM/yyyy")))
                                      .arg(b.centavos)
                                      .arg(b.convenio);
            }
            if (const auto antes = doNumero.constFind(chaveDoNumero(b));
                antes != doNumero.constEnd() && h.boletos.at(*antes).titulo != b.titulo)
                return onde + QStringLiteral(" foi enviado para o título %1, e o arquivo %2 já o enviara para %3")
                                  .arg(b.titulo, nomeDe(h.boletos.at(*antes).arquivo), h.boletos.at(*antes).titulo);
            doTitulo.insert(chaveDoTitulo, h.boletos.size());
            doNumero.insert(chaveDoNumero(b), h.boletos.size());
            h.boletos << b;
        }
    }
    // Every slip sent so far: its title, while it stands, keeps the slip's
    // bank, number and due date.
    for (const BoletoImpresso& b : std::as_const(h.boletos)) {
        // A slip whose title the clerk deleted bills nothing: its number on
        // another title of its agreement is a number that landed elsewhere.
        if (b.tituloExcluido) {
            for (auto t = agora->cbegin(); t != agora->cend() && !numeroSoNoArquivo(b.banco); ++t)
                if (t->banco == b.banco && t->nosso == b.nosso && (t->convenio.isEmpty() || b.convenio.isEmpty() || t->convenio == b.convenio))
                    return QStringLiteral("o boleto %1 do banco %2 (%3, convênio \"%4\"), cujo título %5 foi excluído, tem o número do título %6 "
                                          "(convênio \"%7\")")
                        .arg(b.nosso, b.banco, nomeDe(b.arquivo), b.convenio, b.titulo, t.key(), t->convenio);
            continue;
        }
        const auto t = agora->constFind(b.titulo);
        if (t == agora->constEnd())
            continue;
        // A due date the clerk typed in "Alterar" is his (HistoriaDosTitulos.h).
        const bool alterado = std::any_of(h.titulosAlterados.cbegin(), h.titulosAlterados.cend(),
                                          [&](const TituloAlterado& a) { return a.titulo == b.titulo && a.vencimento == t->vencimento; });
        if (t->banco != b.banco || (t->nosso != b.nosso && !numeroSoNoArquivo(b.banco)) || (t->vencimento != b.vencimento && !alterado))
            return QStringLiteral("o boleto %1 do banco %2 (%3), enviado para o título %4 com vencimento %5: o título tem agora o "
                                  "número \"%6\" do banco \"%7\", vencimento %8")
                .arg(b.nosso, b.banco, nomeDe(b.arquivo), b.titulo, b.vencimento.toString(QStringLiteral("dd/MM/yyyy")), t->nosso,
                     t->banco, t->vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    }
    return {};
}

namespace {

// A Bradesco return paying the slips given (each at its own amount, on
// the month's 6th; a Bradesco slip's line names the agreement its
// remittance line named, columns 21-37) written into pasta under nome and
// read in the unit after the month's; kept with h.retornos. Empty, or what
// failed.
QString leRetornoBradesco(Historia& h, const QString& ano, int mes, const QString& pasta, const QList<BoletoImpresso>& boletos,
                          const QString& nome, const QString& doQue)
{
    RetornoLido lido;
    lido.banco = QStringLiteral("237");
    lido.pagamento = QDate(ano.toInt(), mes, 6);
    const QStringList& unidades = h.escola.unidades;
    lido.unidade = unidades.at((mes + 1) % int(unidades.size()));
    const QByteArray pago = lido.pagamento.toString(QStringLiteral("ddMMyy")).toLatin1();
    const QByteArray credito = lido.pagamento.addDays(1).toString(QStringLiteral("ddMMyy")).toLatin1();
    QByteArray header = QByteArray("02RETORNO01COBRANCA").leftJustified(400, ' ');
    header.replace(76, 3, "237");
    header.replace(394, 6, "000001");
    QByteArray conteudo = header + "\r\n";
    int sequencia = 1;
    for (const BoletoImpresso& b : boletos) {
        const QString& nosso = b.nosso;
        // A slip of Bradesco's own is paid at what its title bills.
        const TituloDoLivro* t = b.banco == lido.banco ? h.escola.livro.titulo(b.titulo) : nullptr;
        const qint64 centavos = t ? t->centavos : 15000 + 3 * lido.linhas.size();
        QByteArray l = QByteArray("1").leftJustified(400, ' ');
        if (b.banco == QLatin1String("237") && b.convenio.size() == 17)
            l.replace(20, 17, b.convenio.toLatin1());
        l.replace(70, 11, nosso.toLatin1().rightJustified(11, '0'));
        l.replace(108, 2, "06");
        l.replace(110, 6, pago);
        l.replace(253, 13, QByteArray::number(centavos).rightJustified(13, '0'));
        l.replace(266, 13, QByteArray(13, '0'));
        l.replace(295, 6, credito);
        l.replace(394, 6, QByteArray::number(++sequencia).rightJustified(6, '0'));
        conteudo += l + "\r\n";
        lido.linhas << std::pair{nosso, centavos};
        // Only a slip of Bradesco's own pays a title; the Itaú slips named
        // here settle nothing.
        lido.titulos << (b.banco == lido.banco ? b.titulo : QString());
    }
    lido.arquivo = pasta + QLatin1Char('/') + nome;
    if (const QString falha = gravaORetorno(conteudo, QByteArray("9201237").leftJustified(400, ' '), sequencia, lido.arquivo);
        !falha.isEmpty())
        return falha;
    if (const QString motivo = leORetorno(h, ano, cnab::BancoDoRetorno::Bradesco, lido); !motivo.isEmpty())
        return motivo;
    h.passos << QStringLiteral("%1/%2: retorno Bradesco de %3 linhas (%4) lido na unidade %5")
                    .arg(ui::doisDigitos(mes), ano)
                    .arg(lido.linhas.size())
                    .arg(doQue, lido.unidade);
    guardaORetorno(h, lido);
    return {};
}

}  // namespace

QString leRetornoDoBradesco(Historia& h, const QString& ano, int mes, const QString& pasta)
{
    QList<BoletoImpresso> numeros;
    for (const BoletoImpresso& b : std::as_const(h.boletos))
        if (b.banco == QLatin1String("341") && h.remessas.contains(b.arquivo))
            numeros << b;
    return leRetornoBradesco(h, ano, mes, pasta, numeros, QStringLiteral("BRA%1%2.RET").arg(ano, ui::doisDigitos(mes)),
                             QStringLiteral("os números dos boletos Itaú"));
}

std::optional<int> contaDaGeracao(Historia& h, const QString& banco, QString* erro)
{
    const bool bradesco = banco == QLatin1String("237");
    int& chave = bradesco ? h.contaBradesco : h.contaSantander;
    if (chave > 0)
        return chave;
    // The Bradesco and Santander files carry values of the workstation's
    // settings: the school configures them with the account.
    const std::pair<const char*, const char*> configuracoes[] = {
        {"BRADESCO_CODIGO_EMPRESA", "00000000000001234567"},
        {"BRADESCO_ENDERECO", "RUA DAS ESCOLAS 100 - CENTRO - SAO PAULO"},
        {"BRADESCO_PREFIXO_CEP", "01234"},
        {"SANTANDER_AGENCIA", "04321"},
    };
    for (const auto& [chave, valor] : configuracoes)
        if (db::configuracao(QString::fromLatin1(chave)).isEmpty())
            qputenv((QByteArray("MORVALINE_") + chave).constData(), valor);
    const ContaDoBradesco bradescoAntes = contaDoBradesco(false);
    const auto conta = escola_das_janelas::cadastraConta(
        bradesco ? escola_das_janelas::ContaNova{banco, QStringLiteral("BRADESCO"), bradescoAntes.agencia, bradescoAntes.digitoDaAgencia,
                                                 bradescoAntes.conta, bradescoAntes.digitoDaConta, bradescoAntes.carteira}
                 : escola_das_janelas::ContaNova{banco, QStringLiteral("SANTANDER"), QStringLiteral("4321"), QStringLiteral("0"),
                                                 QStringLiteral("13579246"), QStringLiteral("8"), QStringLiteral("102")},
        erro);
    if (conta)
        chave = *conta;
    return conta;
}

QString leRetornoDosBoletosBradesco(Historia& h, const QString& ano, int mes, const QString& pasta, bool todos)
{
    QList<BoletoImpresso> numeros;
    int i = 0;
    for (const BoletoImpresso& b : std::as_const(h.boletos))
        if (b.banco == QLatin1String("237") && (todos || i++ % 3 != 2))
            numeros << b;
    return leRetornoBradesco(h, ano, mes, pasta, numeros, QStringLiteral("BRS%1%2B.RET").arg(ano, ui::doisDigitos(mes)),
                             todos ? QStringLiteral("os boletos Bradesco outra vez, todos pagos")
                                   : QStringLiteral("dois de cada três boletos Bradesco"));
}

namespace {

// The unmatched payments recorded so far; -1 when they cannot be counted.
int pagamentosDesconhecidos()
{
    QSqlQuery q(db::ibdb());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM XOVDBXERR")) && q.next() ? q.value(0).toInt() : -1;
}

}  // namespace

QString leRetornoUnibancoReal(Historia& h, const QString& banco, const QString& ano, const QString& unidade, const QDate& pagamento,
                              const QList<BoletoImpresso>& boletos, const QString& agencia, const QString& conta, const QString& pasta,
                              const QString& nome, RetornoUnibancoReal* feito)
{
    const bool unibanco = banco == QLatin1String("409");
    const QString doBanco = unibanco ? QStringLiteral("Unibanco") : QStringLiteral("Banco Real");
    RetornoLido lido;
    lido.banco = banco;
    lido.unidade = unidade;
    lido.pagamento = pagamento;
    // The bank's lines: the slip's number (Real: 117-126; Unibanco: 66-77),
    // its due date at 147-152, the amount paid at 254-266 (no fine), the
    // payment date (Real: 296-301; Unibanco: 111-116).
    const auto linha = [](const QByteArray& inicio) { return inicio.leftJustified(400, ' '); };
    QByteArray header = linha("02RETORNO01COBRANCA");
    header.replace(76, 3, banco.toLatin1());
    header.replace(394, 6, "000001");
    QByteArray conteudo = header + "\r\n";
    const QByteArray pago = pagamento.toString(QStringLiteral("ddMMyy")).toLatin1();
    int sequencia = 1;
    QStringList linhasPagas;
    QMap<QString, QByteArray> remessas;  // file: its bytes
    for (const BoletoImpresso& b : boletos) {
        const TituloDoLivro* t = h.escola.livro.titulo(b.titulo);
        const qint64 centavos = t ? t->centavos : 20000 + 11 * lido.linhas.size();
        QByteArray d = linha("1");
        d.replace(108, 2, "06");
        if (unibanco)
            d.replace(65, 12, b.nosso.toLatin1().rightJustified(12, '0'));
        else
            d.replace(116, 10, b.nosso.toLatin1().rightJustified(10, '0'));
        d.replace(146, 6, b.vencimento.toString(QStringLiteral("ddMMyy")).toLatin1());
        d.replace(253, 13, QByteArray::number(centavos).rightJustified(13, '0'));
        d.replace(266, 13, QByteArray(13, '0'));
        d.replace(unibanco ? 110 : 295, 6, pago);
        d.replace(394, 6, QByteArray::number(++sequencia).rightJustified(6, '0'));
        conteudo += d + "\r\n";
        lido.linhas << std::pair{b.nosso, centavos};
        lido.titulos << b.titulo;
        if (!remessas.contains(b.arquivo)) {
            QFile f(b.arquivo);
            if (!f.open(QIODevice::ReadOnly))
                return b.arquivo + QStringLiteral(": ") + f.errorString();
            remessas.insert(b.arquivo, f.readAll());
        }
        for (const QByteArray& l : remessas.value(b.arquivo).split('\n'))
            if (l.startsWith(unibanco ? '2' : '1') && l.size() >= 400
                && db::semZerosAEsquerda(QString::fromLatin1(unibanco ? l.mid(4, 12) : l.mid(110, 10))) == b.nosso)
                linhasPagas << QString::fromLatin1(l.left(400));
    }
    lido.arquivo = pasta + QLatin1Char('/') + nome;
    if (const QString falha = gravaORetorno(conteudo, linha("9"), sequencia, lido.arquivo); !falha.isEmpty())
        return falha;

    QString motivo;
    const auto antes = titulosAgora(&motivo);
    const int desconhecidosAntes = pagamentosDesconhecidos();
    if (!antes || desconhecidosAntes < 0)
        return QStringLiteral("retorno do %1 %2: os títulos e pagamentos desconhecidos não foram lidos %3").arg(doBanco, nome, motivo);
    lido.antes = *antes;
    {
        const Escola e = h.doAno(ano);
        const NaUnidade login(e, unidade);
        const OQueAJanelaDisse disse;
        TFrm_RET_UNIBANCO_BELMOR_Unit janela;
        auto* contas = janela.findChild<QComboBox*>(QStringLiteral("cbCONTA"));
        auto* mascara = janela.findChild<QLineEdit*>(QStringLiteral("ed_PATH_ORIGEM"));
        auto* busca = janela.findChild<QAbstractButton*>(QStringLiteral("CHECA"));
        auto* todos = janela.findChild<QAbstractButton*>(QStringLiteral("SB3"));
        auto* executa = janela.findChild<QAbstractButton*>(unibanco ? QStringLiteral("sbEXECUTAR") : QStringLiteral("SpeedButton2"));
        if (!contas || !mascara || !busca || !todos || !executa)
            return QStringLiteral("a janela do retorno Unibanco/Real não tem a conta, a busca, \">>\" e \"Executar\"");
        // The clerk picks the account by the agency and account the school
        // typed for it, as he knows them.
        const QString procurada = QStringLiteral("agência %1, conta %2").arg(agencia, conta);
        int escolhida = -1;
        QStringList oferecidas;
        for (int i = 0; i < contas->count(); ++i) {
            const QString texto = contas->itemText(i);
            oferecidas << texto;
            if (texto.startsWith(doBanco + QLatin1Char(':')) && texto.endsWith(procurada))
                escolhida = i;
        }
        if (escolhida < 0)
            return QStringLiteral("a janela do retorno não oferece a conta %1/%2 do %3: [%4]")
                .arg(agencia, conta, doBanco, oferecidas.join(QStringLiteral("; ")));
        contas->setCurrentIndex(escolhida);
        mascara->setText(QDir::toNativeSeparators(lido.arquivo));
        busca->click();
        todos->click();
        executa->click();
        // A file read is renamed "BK..."; one the reader refused keeps its
        // name, and the window said why.
        if (QFileInfo::exists(lido.arquivo))
            return QStringLiteral("retorno do %1 %2 na unidade %3 não foi lido: %4").arg(doBanco, nome, unidade, disse.texto());
    }
    const auto depois = titulosAgora(&motivo);
    const int desconhecidosDepois = pagamentosDesconhecidos();
    if (!depois || desconhecidosDepois < 0)
        return QStringLiteral("retorno do %1 %2: os títulos e pagamentos desconhecidos não foram lidos %3").arg(doBanco, nome, motivo);
    lido.depois = *depois;
    if (feito) {
        feito->linhasPagas = linhasPagas;
        feito->desconhecidos = desconhecidosDepois - desconhecidosAntes;
        feito->baixados = 0;
        for (auto t = lido.antes.cbegin(); t != lido.antes.cend(); ++t)
            feito->baixados += t->aberto && lido.depois.contains(t.key()) && !lido.depois.value(t.key()).aberto;
    }
    h.passos << QStringLiteral("%1/%2: retorno do %3 de %4 linhas (%5) lido na unidade %6 pela conta %7/%8")
                    .arg(ui::doisDigitos(pagamento.month()), ano, doBanco)
                    .arg(lido.linhas.size())
                    .arg(nome, unidade, agencia, conta);
    guardaORetorno(h, lido);
    return {};
}

}  // namespace escolas
