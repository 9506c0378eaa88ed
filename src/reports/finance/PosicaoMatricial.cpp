#include "reports/finance/PosicaoMatricial.h"
#include "reports/finance/Comum.h"

#include "db/Banco.h"
#include "db/Unidades.h"
#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"
#include "db/Consulta.h"
#include "platform/textprint/NoEspaco.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"
#include "reports/finance/ListaDePagamentos.h"

#include <QSqlQuery>
#include <algorithm>

namespace financeiro {

namespace {

const QString kMascara = QStringLiteral("#,##0.00");

// The amounts' columns, each right-aligned in the mask's eight columns and
// ending by the room's last column; an amount starts a blank after the field
// before it (the payment date at 17 to 26, or the amount before it), and one
// that would not prints condensed, ending at the room's last column (or just
// past it, short of the next mask, when even condensed it is longer).
const int kColunas[] = {26, 35, 43, 54, 65};
const int kFins[] = {34, 42, 53, 64, 77};

// Prints the amount of column i where the line is free from column livre on;
// gives the first free column after it and its blank.
int imprimeValor(matricial::Trabalho& t, int linha, int i, const QString& valor, int livre)
{
    const QString texto = valor.rightJustified(kMascara.size());
    const int primeira = kColunas[i] + int(texto.size() - valor.size());  // of its first figure
    const int fim = kColunas[i] + int(texto.size()) - 1;
    if (primeira >= livre && fim <= kFins[i]) {
        // Its figures alone: the blanks before them would cover what ends
        // in the column before (the payment date's last digit).
        t.imp(linha, primeira, valor);
        return fim + 2;
    }
    const int cpi = t.formato().caracteresPorPolegada;
    const int ultima = int((qint64(kFins[i]) * 17 - valor.size() * (cpi < 17 ? cpi : 17)) / 17 + 1);
    const int coluna = std::max(livre, ultima);
    t.impCondensado(linha, coluna, valor);
    return matricial::colunaAposCondensado(t, coluna, valor) + 1;
}

void cabecalho(matricial::Trabalho& t, int& linha, int pagina, const QSqlRecord& r, const QString& ano,
               const QString& escola, const QDateTime& agora)
{
    t.imp(linha, 2, QStringLiteral("ANO LETIVO: ") + ano);
    t.impNaLargura(linha, 24, escola, 71, true);
    t.imp(linha, 72, QStringLiteral("PAG. ") + QString::number(pagina));
    t.impNegrito(linha + 2, 30, QStringLiteral("POSIÇÃO DE PAGAMENTO"));
    t.impNegrito(linha + 2, 63, QStringLiteral("Data de Emissão"));
    t.imp(linha + 3, 63, agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    t.impNegrito(linha + 5, 2, QStringLiteral("RGM:"));
    t.imp(linha + 5, 7, r.value(QStringLiteral("CARNUMMAT")).toString());
    t.impNegrito(linha + 5, 19, QStringLiteral("Aluno:"));
    t.impNaLargura(linha + 5, 26, r.value(QStringLiteral("ALUNOMALU")).toString(), 66);
    t.impNegrito(linha + 5, 67, QStringLiteral("Série:"));
    t.imp(linha + 5, 74, r.value(QStringLiteral("HISNUMSER")).toString());
    const std::pair<int, const char*> titulos[] = {{1, "TIPO"},         {6, "VENCIMENTO"}, {17, "PAGAMENTO"},
                                                   {28, "VALOR"},       {38, "LIQ."},      {46, "MULTA"},
                                                   {53, "Vlr RECEBER"}, {66, "Vlr PAGO"},  {76, "BAIXA"}};
    for (const auto& [coluna, texto] : titulos)
        t.impNegrito(linha + 7, coluna, QString::fromLatin1(texto));
    linha += 9;
}

}  // namespace

db::Resultado titulosDaPosicaoMatricial(const QString& unidade, const QString& ano, int rgm)
{
    return db::executa(
        QStringLiteral("SELECT HISNUMMAT, HISANOLET, HISNUMSER, ALUNUMMAT, ALUNOMALU, CARNUMMAT, CARTIPPAG, CARDATVEN, "
                       "CARDATPAG, CARVALCAR, CARVALLIQ, CARVALMUL, (CARVALCAR + CARVALMUL) AS VALREC, CARVALPAG, CARTIPBAI ")
            + db::titulosComOAluno()
            + QStringLiteral("WHERE CARNUMMAT = ? AND CARANOLET = ? AND CARNUMUNI = ? ORDER BY CARTIPPAG, CARNUMPAR"),
        {QStringLiteral("%1").arg(rgm, 5, 10, QLatin1Char('0')), ano, unidade});
}

void imprimePosicaoMatricial(const QList<QSqlRecord>& linhas, const QString& ano, const QString& escola,
                             bool visualizar, const QDateTime& agora)
{
    matricial::Trabalho t(matricial::formato66x80());
    financeiro::abreImpressao(t, visualizar);
    int linha = 2;
    int pagina = 1;
    const QSqlRecord vazio;
    cabecalho(t, linha, pagina, linhas.value(0, vazio), ano, escola, agora);
    const char* const valores[] = {"CARVALCAR", "CARVALLIQ", "CARVALMUL", "VALREC", "CARVALPAG"};
    db::TotalImpresso totais[5];
    for (const QSqlRecord& r : linhas) {
        t.imp(linha, 2, r.value(QStringLiteral("CARTIPPAG")).toString());
        t.imp(linha, 6, ui::dataBR(r.value(QStringLiteral("CARDATVEN")).toDate()));
        const QString pagamento = ui::dataBR(r.value(QStringLiteral("CARDATPAG")).toDate());
        t.imp(linha, 17, pagamento);
        int livre = pagamento.isEmpty() ? 17 : 28;
        for (int i = 0; i < 5; ++i) {
            const QVariant v = r.value(QString::fromLatin1(valores[i]));
            if (v.isNull())
                continue;
            livre = imprimeValor(t, linha, i, ui::formataMascara(v.toDouble(), kMascara), livre);
            totais[i] += db::Dinheiro::deValor(v);
        }
        t.imp(linha, 78, r.value(QStringLiteral("CARTIPBAI")).toString());
        if (++linha == 58) {
            t.novaPagina();
            linha = 2;
            cabecalho(t, linha, ++pagina, r, ano, escola, agora);
        }
    }
    ++linha;
    t.impNegrito(linha, 13, QStringLiteral("Total"));
    int livre = 19;  // after "Total"
    for (int i = 0; i < 5; ++i)
        livre = imprimeValor(t, linha, i, ui::formataMascara(totais[i], kMascara), livre);
    t.fecha();
}

}  // namespace financeiro
