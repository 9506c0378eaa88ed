#include "reports/delinquency/Inadimplencia.h"
#include "db/Familias.h"

#include "app/Pagador.h"

#include "app/Rotinas.h"
#include "app/Sessao.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "platform/report/FonteDeLinhas.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"

#include <QComboBox>
#include <QLabel>

namespace inadimplencia {

QString texto(const Linha& linha, const char* coluna)
{
    return relatorio::valorDoCampo(linha, QString::fromLatin1(coluna)).toString().trimmed();
}

QDate data(const Linha& linha, const char* coluna)
{
    const QVariant v = relatorio::valorDoCampo(linha, QString::fromLatin1(coluna));
    return v.isNull() ? QDate() : v.toDate();
}

double numero(const Linha& linha, const char* coluna)
{
    return relatorio::valorDoCampo(linha, QString::fromLatin1(coluna)).toDouble();
}

db::Dinheiro dinheiro(const Linha& linha, const char* coluna)
{
    return db::Dinheiro::deValor(relatorio::valorDoCampo(linha, QString::fromLatin1(coluna)));
}

QString nomeDoPagador(const Linha& linha)
{
    return ::nomeDoPagador(texto(linha, "ALUMAERES"), texto(linha, "RESNOMPAI"), texto(linha, "RESNOMMAE"),
                           texto(linha, "RESNOMTER"));
}

db::Dinheiro valorDoTitulo(const Linha& linha)
{
    const QVariant v = relatorio::valorDoCampo(linha, QStringLiteral("CARVALCAR"));
    return listas::valorImpresso(linha, !v.isNull() && v.toDouble() > 0 ? "CARVALCAR" : "CLAVALIND");
}

db::Dinheiro valorCorrigido(const Linha& linha, const QDate& hoje)
{
    return db::Dinheiro::deReais(ValorCorrigido(data(linha, "CARDATVEN"), numero(linha, "CARVALCAR"), 0.02, 0.001, hoje))
        .comoImpresso();
}

db::Lido<Linhas> buscaAtrasados(const FiltroDeAtrasados& f)
{
    QString sql = QStringLiteral(
        "SELECT CARNUMMAT, CARANOLET, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARTIPPAG, CARTIPBAI, "
        "CARNUMPAR, CARCONCHE, CARCHEQUE, CARPERDES, CARCODEVE, CARNUMBAN, ALUNOMALU, ALUMAERES, ALUNUM9S, "
        "ALUNUMCOD, ALUTIPMAT, HISNUMSER, HISTIPTUR, RESNOMPAI, RESNOMMAE, RESNOMTER, RESNUMTEL, RESDESEND, "
        "RESDESCID, RESDESBAI, RESNUMCEP, CLAVALIND "
        "FROM XOVDCAR, XOVDHIS, XOVDALU, XOVDRES, XOVDCLA "
        "WHERE CARNUMUNI = ? "
        "AND CARNUMUNI = HISNUMUNI AND CARNUMUNI = ALUNUMUNI "
        "AND CARNUMUNI = CLANUMUNI "
        "AND CARANOLET = HISANOLET AND CARNUMMAT = HISNUMMAT AND CARNUMMAT = ALUNUMMAT "
        "AND HISNUMSER = CLACODSER AND ") + db::familiaDoAluno() + QStringLiteral(" "
        "AND CARDATVEN BETWEEN ? AND ? ");
    QVariantList valores{f.unidade, f.inicio, f.fim};
    for (const QString& tipo : f.tiposIguais) {
        sql += QStringLiteral("AND CARTIPPAG = ? ");
        valores << tipo;
    }
    for (const QString& tipo : f.tiposExcluidos) {
        sql += QStringLiteral("AND CARTIPPAG <> ? ");
        valores << tipo;
    }
    if (f.vencidoAntesDe) {
        sql += QStringLiteral("AND CARDATVEN < ? ");
        valores << *f.vencidoAntesDe;
    }
    switch (f.corte) {
    case Corte::Antes1950:
        sql += QStringLiteral("AND (CARDATPAG IS NULL OR CARDATPAG < ?) ");
        valores << QDate(1950, 1, 1);
        break;
    case Corte::Antes1900:
        sql += QStringLiteral("AND (CARDATPAG IS NULL OR CARDATPAG < ?) ");
        valores << QDate(1900, 1, 1);
        break;
    case Corte::SoNulo: sql += QStringLiteral("AND CARDATPAG IS NULL "); break;
    }
    if (!f.anoLetivo.isEmpty()) {
        sql += QStringLiteral("AND CARANOLET = ? ");
        valores << f.anoLetivo;
    }
    if (!f.banco.isEmpty()) {
        sql += QStringLiteral("AND CARNUMBAN = ? ");
        valores << f.banco;
    }
    const QString serie = f.serie.trimmed();
    if (!serie.isEmpty()) {
        sql += QStringLiteral("AND HISNUMSER = ? ");
        valores << serie;
        if (!f.turma.trimmed().isEmpty()) {
            sql += QStringLiteral("AND HISTIPTUR = ? ");
            valores << f.turma.trimmed();
        }
    }
    if (f.excluiTransferidos)
        sql += QStringLiteral("AND (ALUTIPMAT IS NULL OR ALUTIPMAT <> 'T') ");
    if (f.soValorPositivo)
        sql += QStringLiteral("AND CARVALCAR > 0 ");
    switch (f.ordem) {
    case Ordem::RgmParcela: sql += QStringLiteral("ORDER BY CARNUMMAT, CARNUMPAR"); break;
    case Ordem::FamiliaRgmParcela: sql += QStringLiteral("ORDER BY ALUNUMCOD, CARNUMMAT, CARNUMPAR"); break;
    case Ordem::VencimentoFamiliaRgmParcela:
        sql += QStringLiteral("ORDER BY CARDATVEN, ALUNUMCOD, CARNUMMAT, CARNUMPAR");
        break;
    }
    return consulta(sql, valores);
}

QHash<QString, Linha> primeiraPorAnoEAluno(const Linhas& linhas, const char* colunaDoRgm)
{
    QHash<QString, Linha> alunos;
    for (const Linha& l : linhas) {
        const QString chave = texto(l, "HISANOLET") + QLatin1Char('|') + texto(l, colunaDoRgm);
        if (!alunos.contains(chave))
            alunos.insert(chave, l);
    }
    return alunos;
}

void naMatricial(const matricial::Formato& formato, const QString& titulo, bool visualizar,
                 const std::function<void(matricial::Trabalho&)>& imprime)
{
    matricial::Trabalho t(formato);
    t.setTitulo(titulo);
    t.setVisualizar(visualizar);
    t.abre();
    imprime(t);
    t.fecha();
}

void mostraOuImprime(relatorio::Relatorio& relatorio, bool visualizar, QWidget* dono)
{
    if (visualizar)
        relatorio.visualiza(dono);
    else
        relatorio.imprime();
}

}  // namespace inadimplencia
