/*
 * Edits the HEADER table through the shared constants window, adding what the plain column list
 * cannot express: a yes/no choice and a block of thirty series boxes. All inputs are created and
 * bound before the rows are loaded at the end of the constructor, and a new input belongs before
 * that call too.
 */
#include "bank/TFrm_HEADER_Unit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QList<JanelaDeConstantes::Coluna> kColunas{
        {"CODI", 1},
        {"CORE", 1},
        {"LIRE", 7},
        {"COSE", 2},
        {"LISE", 15},
        {"AGEN", 11},
        {"GRUP", 4},
        {"FORM", 1},
        {"CRIT", 1},
        {"POST", 1},
        {"NGRU", 7},
        {"BAN1", 43},
        {"DARE", 6},
        {"DENS", 5},
        {"LIDE", 3},
        {"BAN2", 116},
        {"BAN3", 167},
        {"VERA", 3},
        {"NUSE", 6},
        {"HEA_BANCO", 25}};
}

TFrm_HEADER_Unit::TFrm_HEADER_Unit(QWidget* dono)
    : JanelaDeConstantes(QStringLiteral("Cadastro HEADER"), "HEADER", "AGEN",
                         QStringLiteral("SELECT * FROM HEADER WHERE HEACODI IS NULL"), kColunas, false, dono)
{
    setObjectName(QStringLiteral("TFrm_HEADER_Unit"));
    // Seven boxes a column: the window keeps the 447 frame.
    montaCaixas(kColunas, 7);
    auto* classe = caixaDeOpcoes(QStringLiteral("HEA_CLAVALMAT"), {QStringLiteral("S - Sim"), QStringLiteral("N - Não")}, true);
    classe->setObjectName(QStringLiteral("HEA_CLAVALMAT"));
    auto* series = new QGroupBox(QStringLiteral("Série Relacionadas c/ a Conta"), paginaDeDados());
    auto* gradeDeSeries = new QGridLayout(series);
    // Three rows of ten: box 11 starts the second row at column 0 and box 30 ends the third at
    // column 9. Each box carries the name of its column, HEASER1 to HEASER30.
    for (int i = 1; i <= 30; ++i) {
        const QString coluna = QStringLiteral("HEASER%1").arg(i);
        auto* caixa = new QLineEdit(series);
        caixa->setObjectName(coluna);
        caixa->setMaxLength(2);
        vincula(coluna, caixa, Tipo::Texto);
        gradeDeSeries->addWidget(caixa, (i - 1) / 10, (i - 1) % 10);
    }
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Ler valor da tabela de CLASSE"), paginaDeDados()));
    linha->addWidget(classe);
    linha->addStretch();
    // Relies on the data page having a vertical layout; with another kind the cast gives null and
    // the next line would crash.
    auto* raiz = qobject_cast<QVBoxLayout*>(paginaDeDados()->layout());
    raiz->addLayout(linha);
    raiz->addWidget(series);

    carregaLinhas();
}
