#include "bank/RemessaItau172.h"

#include "bank/InicioDaRemessa.h"

#include "db/Dinheiro.h"
#include "cnab/Digitos.h"
#include "cnab/Texto.h"
#include "cnab/layouts/Remessas.h"
#include "db/Configuracao.h"
#include "db/NossoNumero.h"
#include "db/UnidadeDeTrabalho.h"

#include <QDir>
#include <QSet>
#include <QVariant>

namespace bank {

namespace {

using cnab::Valores;
namespace L = cnab::layouts;

// What the user can do when a number this file forms is another title's:
// the number is the title's own, not a counter's, so no run gives another.
QString oQueFazer()
{
    return QStringLiteral(
        "O nosso número desta remessa é o RGM, o código da parcela (o mês escolhido; 99 para material, 00 para reserva) e o "
        "último dígito do ano letivo: confira o título que já o tem antes de gerar a remessa de novo.");
}

QString dois(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }


struct Pagador {
    QString nome, cpf;
    bool comEndereco = true;
};

Pagador pagador(const QSqlRecord& t)
{
    const QString quem = t.value(QStringLiteral("ALUMAERES")).toString();
    if (quem == QLatin1String("P")) {
        const QString pai = campo(t, "RESNOMPAI");
        if (pai.isEmpty() || pai == QLatin1String("FALECIDO") || pai == QLatin1String("AUSENTE"))
            return {campo(t, "RESNOMMAE").left(30), campo(t, "RESCPFMAE")};
        return {pai.left(30), campo(t, "RESCPFPAI")};
    }
    if (quem == QLatin1String("M"))
        return {campo(t, "RESNOMMAE").left(29), campo(t, "RESCPFMAE")};
    if (quem == QLatin1String("T"))
        return {campo(t, "RESNOMTER").left(29), campo(t, "RESCPF")};
    return {QString(), QString(), false};
}

}  // namespace

ContaItau ContaItau::daConfiguracao()
{
    return {db::configuracao(QStringLiteral("ITAU_AGENCIA")), db::configuracao(QStringLiteral("ITAU_CONTA")),
            db::configuracao(QStringLiteral("ITAU_CNPJ"))};
}

QString arquivoItau(const QString& pasta, const QDate& hoje)
{
    return QDir(pasta).filePath(QStringLiteral("Remessa") + hoje.toString(QStringLiteral("ddMMyy")) + QStringLiteral(".rem"));
}

ResultadoDaRemessa geraRemessaItau172(const PedidoItau& p)
{
    db::UnidadeDeTrabalho unidade;
    if (!unidade.iniciada())
        return remessaFalhou(QStringLiteral("Não foi possível iniciar a gravação: %1").arg(unidade.erro()));
    QString erro;
    const auto conta = db::executa(QStringLiteral("SELECT * FROM XOVDHEAD WHERE CHAVE_CTC = ?"), {p.chaveDaConta}, &erro);
    if (!conta)
        return remessaFalhou(QStringLiteral("Não foi possível ler a conta: %1").arg(erro));
    if (conta.linhas.isEmpty())
        return remessaFalhou(QStringLiteral("Selecione a conta/banco antes de gerar o arquivo de remessa."));
    const QSqlRecord header = conta.linhas.first();
    const QString codemp = campo(header, "CODEMP");

    const auto trailler =
        db::executa(QStringLiteral("SELECT CODREG FROM TRAILLER WHERE CODEMP = ? ORDER BY CODEMP"), {codemp}, &erro);
    if (!trailler)
        return remessaFalhou(QStringLiteral("Não foi possível ler o trailler da conta: %1").arg(erro));
    const QString codregTrailler = trailler.valor().toString().trimmed();

    const QDate data = dataDaRemessa(p.dia, p.mes, p.ano);
    if (!data.isValid())
        return remessaFalhou(QStringLiteral("Dia, mês e ano letivo não formam uma data válida."));
    const int mes = data.month();

    FiltroDeTitulos filtro;
    filtro.ano = p.ano.trimmed();
    filtro.tipo = p.tipo;
    filtro.parcela = p.parcela;
    filtro.rgm = p.rgm;
    filtro.unidade = p.unidade;
    filtro.ordem = QStringLiteral("HISTIPTUR, HISNUMSER");
    QList<QSqlRecord> lidos;
    if (auto falha = iniciaRemessa(filtro, p.unidade, &lidos))
        return *falha;
    if (!db::executa(QStringLiteral("UPDATE XOVDHEAD SET DATGRA = ? WHERE CHAVE_CTC = ?"),
                 {p.hoje.toString(QStringLiteral("ddMMyy")), p.chaveDaConta}, &erro))
        return remessaFalhou(QStringLiteral("Não foi possível gravar a data da remessa na conta: %1").arg(erro));

    const QString caminho = nomeLivre(arquivoItau(p.pasta, p.hoje));
    ArquivoDeRemessa arquivo(400);
    if (!arquivo.abre(caminho))
        return remessaFalhou(arquivo.erro());
    const auto falhaDoArquivo = [&] { return remessaFalhou(arquivo.erro()); };

    bool numero = false;
    qint64 sequencia = campo(header, "NUMSE").toLongLong(&numero);
    if (!numero)
        sequencia = 1;
    Valores h;
    for (const char* c : {"CODREG", "CODREM", "LITREM", "CODSER", "LITSER", "CODEMP", "NOMEMP", "CODBAN", "NOMBAN", "DATGRA"})
        h.insert(QLatin1String(c), campo(header, c));
    h.insert(QStringLiteral("NUMSE"), sequencia);
    if (!arquivo.grava(L::headerItauFormulario(), h))
        return falhaDoArquivo();

    // The number is of Itaú's series and of the agreement of the school's
    // Itaú account and wallet 172: the title takes the bank and the
    // agreement with it, so that the Itaú return finds it by the number its
    // slip carries, and no run of another Itaú agreement takes it as its own.
    const QString itau = QStringLiteral("341");
    const QString convenio = db::convenio(itau, p.escola.agencia, p.escola.conta, QStringLiteral("172")).chave();
    // A title numbered by another Itaú agreement (a second copy, the boleto
    // component's slips) before titles kept their agreement cannot be told
    // from this run's by its bank: it is left out, named.
    const db::SerieDoConvenio serie = db::serieDaChave(itau, convenio, false);
    const QString codigoDaParcela = p.tipo == QLatin1String("M") ? QStringLiteral("99")
                                    : p.tipo == QLatin1String("R") ? QStringLiteral("00")
                                                                   : dois(mes);
    const QString ultimo = filtro.ano.right(1);
    const auto nossoDo = [&](const QSqlRecord& t) { return campo(t, "ALUNUMMAT") + codigoDaParcela + ultimo; };
    // A title this run's layout numbered before titles kept their agreement
    // holds its own RGM, a parcel code and its year's last digit: it is this
    // run's slip, sent again as it stands, and keeps the agreement from now on.
    const auto numeradoPorEstaRemessa = [&](const QSqlRecord& t) {
        const QString n = campo(t, "CARNOSSO");
        const QString rgm = campo(t, "ALUNUMMAT");
        return campo(t, "CARNUMBAN") == itau && campo(t, "CARCONVENIO").isEmpty() && n.size() == rgm.size() + 3
               && n.startsWith(rgm) && n.at(rgm.size()).isDigit() && n.at(rgm.size() + 1).isDigit()
               && n.endsWith(campo(t, "CARANOLET").right(1));
    };
    const auto chaveDe = [](const QSqlRecord& t) {
        return QStringList{campo(t, "CARNUMUNI"), campo(t, "CARANOLET"), campo(t, "CARNUMMAT"), campo(t, "CARTIPPAG"),
                           campo(t, "CARNUMPAR")}
            .join(QLatin1Char('|'));
    };
    QList<QSqlRecord> lidosDaSerie;
    QSet<QString> semMarca;  // the titles among them sent before titles kept their agreement
    for (QSqlRecord t : lidos) {
        if (numeradoPorEstaRemessa(t)) {
            t.setValue(QStringLiteral("CARCONVENIO"), convenio);
            semMarca.insert(chaveDe(t));
        }
        lidosDaSerie << t;
    }
    // A title paid, or holding a number of another bank or agreement, keeps
    // its slip and is left out, named.
    ResultadoDaRemessa r;
    QList<QSqlRecord> titulos;
    if (auto falha = separaOsTitulosDaSerie(serie, lidosDaSerie, &titulos, &r))
        return *falha;
    // A title this agreement already numbered was sent: the payer holds its
    // slip and the return reads the parcel from its number, so it is sent
    // again with its number and due date as they stand. Only a title with no
    // number yet takes one and moves to the chosen month, written only while
    // it is still so: another workstation may have settled or numbered it
    // since it was read.
    const auto jaEnviado = [&](const QSqlRecord& t) { return db::jaEDaSerie(serie, campo(t, "CARCONVENIO")); };
    const db::CondicaoSql guarda = db::condicaoDeTituloNumeravel(serie);
    const QString chaveSql = QStringLiteral(" WHERE CARNUMUNI = ? AND CARANOLET = ? AND CARNUMMAT = ? AND CARTIPPAG = ? "
                                            "AND CARNUMPAR = ? AND ");
    const QString numera = QStringLiteral("UPDATE XOVDCAR SET CARDATVEN = ?, CARNOSSO = ?, CARDIGITO = ?, CARNUMBAN = ?, "
                                          "CARCONVENIO = ?")
                           + chaveSql + guarda.sql + QStringLiteral(" AND ") + QLatin1String(db::kSemNossoNumero);
    const QString marca = QStringLiteral("UPDATE XOVDCAR SET CARCONVENIO = ?") + chaveSql
                          + QStringLiteral("TRIM(COALESCE(CARCONVENIO, '')) = '' AND TRIM(CARNUMBAN) = ? AND TRIM(CARNOSSO) = ? "
                                           "AND (CARDATPAG IS NULL OR CARDATPAG < DATE '1950-01-01')");
    // A title of the school year is sent whatever calendar year it falls due
    // in (a year billed from August to July, a parcel due in the January
    // after it); a run moves only its month.
    const auto pulado = [&](const QSqlRecord& t) {
        return !t.value(QStringLiteral("CARDATVEN")).toDate().isValid() || campo(t, "HISNUMSER").isEmpty() || codemp.isEmpty();
    };
    const auto descricao = [&](const QSqlRecord& t) {
        return QStringLiteral("RGM %1, parcela %2").arg(campo(t, "ALUNUMMAT"), campo(t, "CARNUMPAR"));
    };
    // Every number this file gives is checked before anything is written:
    // none may be another title's of the bank, open or settled.
    db::ConferenciaDoNossoNumero conferencia;
    for (const QSqlRecord& t : titulos) {
        if (pulado(t) || jaEnviado(t))
            continue;
        const db::ChaveDoTitulo chave{campo(t, "CARNUMUNI"), campo(t, "CARANOLET"), campo(t, "CARNUMMAT"), campo(t, "CARTIPPAG"),
                                      campo(t, "CARNUMPAR")};
        const QString recusa =
            conferencia.deOutroTitulo(itau, nossoDo(t), chave, descricao(t), oQueFazer());
        if (!recusa.isEmpty())
            return remessaFalhou(recusa);
    }
    for (const QSqlRecord& t : titulos) {
        const QString rgm = campo(t, "ALUNUMMAT");
        const QDate venc = t.value(QStringLiteral("CARDATVEN")).toDate();
        if (pulado(t)) {
            r.pulados << QStringLiteral("Pulando registro... RGM %1").arg(rgm);
            continue;
        }
        const Pagador quem = pagador(t);
        const bool reenvio = jaEnviado(t);
        const QString numero = reenvio ? campo(t, "CARNOSSO") : nossoDo(t);
        const QDate novoVenc = reenvio ? venc : QDate(venc.year(), mes, venc.day());
        if (!novoVenc.isValid())
            return remessaFalhou(QStringLiteral("O vencimento do RGM %1 (dia %2) não existe no mês %3.").arg(rgm).arg(venc.day()).arg(dois(mes)));
        const QVariantList chave{t.value(QStringLiteral("CARNUMUNI")), t.value(QStringLiteral("CARANOLET")),
                                 t.value(QStringLiteral("CARNUMMAT")), t.value(QStringLiteral("CARTIPPAG")),
                                 t.value(QStringLiteral("CARNUMPAR"))};
        bool digitoOk = false;
        const QString digito = cnab::DacNossoNumeroItau(p.escola.agencia + p.escola.conta + QStringLiteral("172") + numero, &digitoOk);
        if (!digitoOk || p.escola.agencia.size() != 4 || p.escola.conta.size() != 5)
            return remessaFalhou(QStringLiteral("O nosso número do RGM %1 não pode ser formado: confira a agência (ITAU_AGENCIA, 4 dígitos) "
                                         "e a conta (ITAU_CONTA, 5 dígitos) do Itaú nas configurações.").arg(rgm));
        QString sql;
        QVariantList valores;
        if (!reenvio) {
            sql = numera;
            valores = QVariantList{novoVenc, numero, digito, itau, convenio} + chave + guarda.valores;
        } else if (semMarca.contains(chaveDe(t))) {
            sql = marca;
            valores = QVariantList{convenio} + chave + QVariantList{itau, numero};
        }
        if (!sql.isEmpty()) {
            const db::Resultado gravado = db::executa(sql, valores, &erro);
            if (!gravado)
                return remessaFalhou(db::nossoNumeroRepetido(erro)
                                         ? db::mensagemDeNossoNumeroRepetido(itau, numero, descricao(t), oQueFazer())
                                         : QStringLiteral("Não foi possível gravar o nosso número do RGM %1: %2").arg(rgm, erro));
            if (gravado.afetadas < 1) {
                r.recusados << QStringLiteral("%1: pago ou numerado por outra estação de trabalho durante a remessa").arg(descricao(t));
                continue;
            }
        }
        ++sequencia;

        Valores d;
        d.insert(QStringLiteral("CODEMP"), codemp);
        d.insert(QStringLiteral("nosso número do documento"), QStringLiteral("172") + numero + digito);
        d.insert(QStringLiteral("CARVALPAG"), db::Dinheiro::deValor(t.value(QStringLiteral("CARVALPAG"))).arredondaParaCentavos());
        d.insert(QStringLiteral("número do documento"), numero.left(numero.size() - 1) + filtro.ano.right(2));
        d.insert(QStringLiteral("vencimento"), novoVenc);
        d.insert(QStringLiteral("data da remessa"), p.hoje);
        d.insert(QStringLiteral("número do pagador"), cnab::SoNumeros(quem.cpf));
        d.insert(QStringLiteral("tipo de inscrição do pagador"), cnab::TipoDeInscricao(quem.cpf));
        d.insert(QStringLiteral("nome do pagador"), quem.nome);
        const auto endereco = [&](const char* coluna, int corte) { return quem.comEndereco ? campo(t, coluna).left(corte) : QString(); };
        d.insert(QStringLiteral("RESDESEND"), endereco("RESDESEND", 29));
        d.insert(QStringLiteral("RESCOMPLE"), endereco("RESCOMPLE", 10));
        d.insert(QStringLiteral("RESDESBAI"), endereco("RESDESBAI", 12));
        d.insert(QStringLiteral("RESNUMCEP"), endereco("RESNUMCEP", 8));
        QString cidade = endereco("RESDESCID", 15), estado = endereco("RESDESUFE", 2);
        if (quem.comEndereco && cidade.isEmpty())
            cidade = QStringLiteral("SAO PAULO");
        if (quem.comEndereco && estado.isEmpty())
            estado = QStringLiteral("SP");
        d.insert(QStringLiteral("RESDESCID"), cidade);
        d.insert(QStringLiteral("RESDESUFE"), estado);
        d.insert(QStringLiteral("NOMEMP"), campo(header, "NOMEMP"));
        d.insert(QStringLiteral("agência da escola"), p.escola.agencia);
        d.insert(QStringLiteral("CNPJ da escola"), p.escola.cnpj);
        d.insert(QStringLiteral("sequência"), sequencia);
        if (!arquivo.grava(L::detalheItauFormulario(), d))
            return remessaFalhou(QStringLiteral("RGM %1: %2").arg(rgm, arquivo.erro()));

        Valores m;
        m.insert(QStringLiteral("mensagem do aluno"), QStringLiteral("ALUNO: ") + campo(t, "ALUNOMALU"));
        m.insert(QStringLiteral("mensagem da série"), QStringLiteral("SERIE: ") + campo(t, "CLADESSER").leftJustified(20, QLatin1Char(' '))
                                                          + QStringLiteral("  TURMA: ") + campo(t, "HISTIPTUR"));
        m.insert(QStringLiteral("mensagem da chamada"), QStringLiteral("NRO. DE CHAMADA: ") + campo(t, "HISNUMCHA"));
        m.insert(QStringLiteral("sequência"), ++sequencia);
        if (!arquivo.grava(L::mensagemItauFormulario(), m))
            return remessaFalhou(QStringLiteral("RGM %1: %2").arg(rgm, arquivo.erro()));
        ++r.titulos;
    }

    Valores tr;
    tr.insert(QStringLiteral("CODREG"), codregTrailler);
    tr.insert(QStringLiteral("sequência"), ++sequencia);
    if (!arquivo.grava(L::traillerItauFormulario(), tr))
        return falhaDoArquivo();
    return concluiRemessa(arquivo, unidade, caminho, r);
}

}  // namespace bank
