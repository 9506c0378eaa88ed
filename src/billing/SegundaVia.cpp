#include "billing/SegundaVia.h"

#include "billing/Dinheiro.h"
#include "db/Banco.h"
#include "db/Configuracao.h"
#include "platform/boleto/Conta.h"
#include "platform/ui/Mascara.h"

#include <QSqlQuery>
#include <QVariant>

namespace billing {

std::optional<QList<QSqlRecord>> titulosDaSegundaVia(const QString& ano, const QString& rgm, const QString& serie,
                                                     const QString& turma, const QString& parcela)
{
    // Each table joined within the title's own unit, so that students and
    // classes of other units never pair with it.
    QString sql = QStringLiteral(
        "SELECT * FROM XOVDHIS, XOVDCAR, XOVDALU, XOVDCLA, XOVDRES WHERE HISANOLET = ? AND CARANOLET = HISANOLET "
        "AND CARNUMMAT = HISNUMMAT AND CARNUMUNI = HISNUMUNI AND ALUNUMMAT = HISNUMMAT AND ALUNUMUNI = HISNUMUNI "
        "AND RESNUMCOD = ALUNUMCOD AND CLACODSER = HISNUMSER AND CLANUMUNI = HISNUMUNI AND CARNUMPAR = ?");
    QVariantList valores{ano, parcela};
    if (!rgm.isEmpty()) {
        sql += QStringLiteral(" AND HISNUMMAT = ? ORDER BY CARTIPPAG, CARCODEVE");
        valores << rgm;
    } else {
        sql += QStringLiteral(" AND HISNUMSER = ? AND HISTIPTUR = ? ORDER BY HISNUMCHA, CARTIPPAG, CARCODEVE");
        valores << serie << turma;
    }
    QSqlQuery q(db::ibdb());
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        return std::nullopt;
    QList<QSqlRecord> linhas;
    while (q.next())
        linhas << q.record();
    return linhas;
}

boleto::TContaCorrente contaDaSegundaVia()
{
    boleto::TContaCorrente c;
    c.Banco = db::configuracao(QStringLiteral("BOLETO_2VIA_BANCO"), QStringLiteral("001"));
    c.CodigoAgencia = db::configuracao(QStringLiteral("BOLETO_2VIA_AGENCIA"));
    c.NumeroContaCorrente = db::configuracao(QStringLiteral("BOLETO_2VIA_CONTA"));
    c.CodigoCedente = db::configuracao(QStringLiteral("BOLETO_2VIA_CODIGO_CEDENTE"));
    c.Carteira = db::configuracao(QStringLiteral("BOLETO_2VIA_CARTEIRA"), QStringLiteral("18"));
    c.NomeCedente = db::configuracao(QStringLiteral("BOLETO_2VIA_NOME_CEDENTE"));
    c.InicioNossoNumero = QStringLiteral("01");
    c.FimNossoNumero = QStringLiteral("0000001");
    c.ProximoNossoNumero = QStringLiteral("0000001");
    c.ArquivoLogotipo = QStringLiteral("Imagens/BannerCBX.gif");
    c.PastaImagens = QStringLiteral("Imagens/");
    c.LayoutBoleto = QStringLiteral("CarnetReciboTopo");
    c.ConfiguracaoDeImpressao = 15;
    return c;
}

QStringList documentosDaSegundaVia(boleto::TContaCorrente& conta, const QList<QSqlRecord>& titulos,
                                   const QDate& hoje)
{
    QStringList memo;
    int contador = 1;
    for (const QSqlRecord& r : titulos) {
        const auto texto = [&](const char* coluna) { return r.value(QLatin1String(coluna)).toString().trimmed(); };
        boleto::Documento& d = conta.novoDocumento();
        d.NumeroDocumento = QString::number(contador++);
        const QString pagador = texto("ALUMAERES");
        if (pagador == QLatin1String("M"))
            d.NomeSacado = texto("RESNOMMAE");
        else if (pagador == QLatin1String("P"))
            d.NomeSacado = texto("RESNOMPAI");
        else if (pagador == QLatin1String("T"))
            d.NomeSacado = texto("RESNOMTER");
        d.EnderecoSacado = texto("RESDESEND");
        d.BairroSacado = texto("RESDESBAI");
        d.CidadeSacado = texto("RESDESCID");
        d.EstadoSacado = texto("RESDESUFE");
        d.CepSacado = texto("RESNUMCEP");
        d.DataDocumento = hoje;
        d.DataVencimento = r.value(QStringLiteral("CARDATVEN")).toDate();
        // A monthly fee prints the class's full fee, with the discount its
        // title carries as an instruction; any other title its own value.
        const Dinheiro titulo = Dinheiro::deReais(r.value(QStringLiteral("CARVALCAR")).toDouble());
        const Dinheiro classe = Dinheiro::deReais(r.value(QStringLiteral("CLAVALIND")).toDouble());
        const bool mensalidade = texto("CARTIPPAG") == QLatin1String("P");
        const bool comDesconto = mensalidade && classe != titulo;
        d.ValorDocumento = (mensalidade ? classe : titulo).arredondaParaCentavos();
        d.NossoNumero = texto("CARNOSSO") + texto("CARDIGITO");
        const QString aluno = QStringLiteral("ALUNO: ") + texto("ALUNOMALU");
        const QString desconto = QStringLiteral("Conceder desconto até vencimento de R$")
                                 + ui::formataMascara((classe - titulo).reais(), QStringLiteral("#,##0.00"));
        const QString aposVencimento =
            QStringLiteral("Apos o vencimento pagar somente no Banco do Brasil") + QStringLiteral(" - Multa de 2% e comissao de permanencia");
        d.InstrucoesCaixa = comDesconto ? aluno + QStringLiteral("<br>") + desconto + QStringLiteral("<br>") + aposVencimento
                                        : aluno + QStringLiteral("<br>") + aposVencimento;
        memo = comDesconto ? QStringList{aluno, desconto} : QStringList{aluno};
    }
    return memo;
}

}  // namespace billing
