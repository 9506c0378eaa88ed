/*
 * Describes the XOVDPAR parameter record to the generic catalogue window and builds its data page
 * from a table of fields. The constructor walks kCampos once, makes a box for each entry through
 * JanelaCatalogo's helpers and places it in the grid, so a box is added by adding an entry.
 * Loading the rows is left to the base class, which is asked for it once the unit column, the grid
 * columns, the boxes and the search column are set.
 */
#include "app/TFrm_PARAMETROS_Unit.h"

#include "app/Sessao.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// PARNUMUNI and PARDATLET together tell one row from another, as a unit has one row per school
// year. The query itself has no WHERE clause.
DefinicaoDeCatalogo definicao()
{
    return {QStringLiteral("XOVDPAR"),
            {QStringLiteral("PARNUMUNI"), QStringLiteral("PARDATLET")},
            QStringLiteral("SELECT * FROM XOVDPAR"),
            {}};
}

struct Campo {
    const char* coluna;
    const char* rotulo;
    JanelaCatalogo::Tipo tipo;
    int tamanho;  // text boxes: at most this many characters
};

using Tp = JanelaCatalogo::Tipo;

// The order here is the order in which the boxes are placed. Only the Texto entries give a
// tamanho; the others carry 0, and for Opcoes it is not even read.
const Campo kCampos[] = {
    {"PARNUMUNI", "Unidade :", Tp::Texto, 2},
    {"PARDATLET", "Ano Letivo :", Tp::Texto, 4},
    {"PARTOTLET", "Total de dias Letivos :", Tp::Inteiro, 0},
    {"PARTOTMAT", "Tot. Matrículas no ano :", Tp::Inteiro, 0},
    {"PARULTMAT", "Último nº  de Matrícula :", Tp::Texto, 5},
    {"PARULTCOD", "Último Cód.Responsável :", Tp::Texto, 5},
    {"PARMEDNOT", "Média p/ Aprovação :", Tp::Numero, 0},
    {"PARAVA01", "Avaliação Bim 01 :", Tp::Numero, 0},
    {"PARAVA02", "Avaliação Bim 02 :", Tp::Numero, 0},
    {"PARAVA03", "Avaliação Bim 03 :", Tp::Numero, 0},
    {"PARAVA04", "Avaliação Bim 04 :", Tp::Numero, 0},
    {"PARAVA05", "Avaliação Bim 05 :", Tp::Numero, 0},
    {"PARSITFOR", "Classes Formadas :", Tp::Opcoes, 0},
    {"PARSITCAL", "Calendário Formado :", Tp::Opcoes, 0},
    {"PARSITHOR", "Horário Formado :", Tp::Opcoes, 0},
    {"PARSITRES", "Resultados Efetuados :", Tp::Opcoes, 0},
    {"PARSITMAT", "Matrículas Efetuadas :", Tp::Opcoes, 0},
    {"PARSITCAR", "Trava carnê Repetido :", Tp::Opcoes, 0},
    {"PARNUMSEQ", "Ordem Ger. Carnê :", Tp::Inteiro, 0},
    {"PARCONT", "Contador p/ nosso nº :", Tp::Inteiro, 0},
    {"PARJURO01", "Juros Diários Jan. :", Tp::Numero, 0},
    {"PARJURO02", "Juros Diários Fev. :", Tp::Numero, 0},
    {"PARJURO03", "Juros Diários Mar. :", Tp::Numero, 0},
    {"PARJURO04", "Juros Diários Abr. :", Tp::Numero, 0},
    {"PARJURO05", "Juros Diários Mai. :", Tp::Numero, 0},
    {"PARJURO06", "Juros Diários Jun. :", Tp::Numero, 0},
    {"PARJURO07", "Juros Diários Jul. :", Tp::Numero, 0},
    {"PARJURO08", "Juros Diários Ago. :", Tp::Numero, 0},
    {"PARJURO09", "Juros Diários Set. :", Tp::Numero, 0},
    {"PARJURO10", "Juros Diários Out. :", Tp::Numero, 0},
    {"PARJURO11", "Juros Diários Nov. :", Tp::Numero, 0},
    {"PARJURO12", "Juros Diários Dez. :", Tp::Numero, 0},
    {"PARJUROS", "% Multa", Tp::Numero, 0},
};

}  // namespace

TFrm_PARAMETROS_Unit::TFrm_PARAMETROS_Unit(QWidget* dono)
    : JanelaCatalogo(QStringLiteral("Cadastro de Parâmetros"), definicao(), dono)
{
    setObjectName(QStringLiteral("Frm_PARAMETROS_Unit"));
    textos.statusAdicionar = QStringLiteral("Adicionar...");
    textos.statusEditar = QStringLiteral("Editar...");
    textos.legendaInclusao = QStringLiteral("Erro");
    textos.legendaEdicao = QStringLiteral("Erro");
    defineColunaDaUnidade(QStringLiteral("PARNUMUNI"));
    defineColunasDaGrade({{QStringLiteral("PARNUMUNI"), QStringLiteral("Unidade"), Tp::Texto},
                          {QStringLiteral("PARDATLET"), QStringLiteral("Ano Letivo"), Tp::Texto},
                          {QStringLiteral("PARJUROS"), QStringLiteral("% Juros"), Tp::Numero}});

    auto* grade = new QGridLayout(paginaDeDados());
    const int porColuna = 12;
    int n = 0;
    for (const Campo& c : kCampos) {
        const QString coluna = QString::fromLatin1(c.coluna);
        QWidget* caixa = nullptr;
        if (c.tipo == Tp::Opcoes) {
            caixa = caixaDeOpcoes(coluna, {QStringLiteral("S"), QStringLiteral("N")}, false);
        } else {
            caixa = caixaDeTexto(coluna, c.tamanho, c.tipo);
        }
        auto* rotulo = poeNaGrade(grade, n, porColuna, c.rotulo, coluna, caixa);
        // The unit can be seen but not typed over: it is half of the key that identifies the row.
        if (coluna == QLatin1String("PARNUMUNI"))
            caixa->setEnabled(false);
        // Hidden only after it was placed, so PARSITCAR still takes position 17 and PARNUMSEQ
        // follows at 18, leaving the other boxes where they would be anyway.
        if (coluna == QLatin1String("PARSITCAR")) {
            caixa->setVisible(false);
            rotulo->setVisible(false);
        }
        ++n;
    }

    defineLocalizador(QStringLiteral("PARDATLET"), 0);
    // The same limit as the PARDATLET box. QLineEdit also cuts text set from code, so this bounds
    // the session's year below as well.
    caixaDeLocalizar()->setMaxLength(4);
    carregaLinhas();
    if (!sessao().AnoLetivo.isEmpty())
        caixaDeLocalizar()->setText(sessao().AnoLetivo);
}
