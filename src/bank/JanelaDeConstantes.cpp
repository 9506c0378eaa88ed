/*
 * Supplies the common part of windows that edit a table of text columns. The constructor sets up
 * the grid and the locator, but creates no edit boxes: a derived class calls montaCaixas for
 * those. Both take a column list, and the column name serves as field name, grid heading and
 * label.
 */
#include "bank/JanelaDeConstantes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

JanelaDeConstantes::JanelaDeConstantes(const QString& titulo, const char* tabela, const char* chave, const QString& consulta,
                                       const QList<Coluna>& colunas, bool umaLinha, QWidget* dono)
    : JanelaCatalogo(titulo, {QString::fromLatin1(tabela), {QString::fromLatin1(chave)}, consulta, {}}, dono), umaLinha_(umaLinha)
{
    textos.statusAdicionar = QStringLiteral("Adicionar...");
    textos.statusEditar = QStringLiteral("Editar...");
    textos.legendaInclusao = QStringLiteral("Erro");
    textos.legendaEdicao = QStringLiteral("Erro");
    QList<ColunaDaGrade> grade;
    for (const Coluna& c : colunas)
        grade << ColunaDaGrade{QString::fromLatin1(c.nome), QString::fromLatin1(c.nome), Tipo::Texto};
    defineColunasDaGrade(grade);
    defineLocalizador(QString::fromLatin1(chave), 2);
}

void JanelaDeConstantes::montaCaixas(const QList<Coluna>& colunas, int porColuna)
{
    // The page's layout is reused when there is one, so a further call adds its grid below the
    // earlier ones.
    auto* raiz = qobject_cast<QVBoxLayout*>(paginaDeDados()->layout());
    if (!raiz) {
        raiz = new QVBoxLayout(paginaDeDados());
        raiz->setContentsMargins(0, 0, 0, 0);
    }
    auto* grade = new QGridLayout;
    raiz->addLayout(grade);
    int n = 0;
    for (const Coluna& c : colunas) {
        const QString coluna = QString::fromLatin1(c.nome);
        auto* caixa = new QLineEdit(paginaDeDados());
        caixa->setObjectName(coluna);
        caixa->setMaxLength(c.largura);
        vincula(coluna, caixa, Tipo::Texto);
        auto* rotulo = new QLabel(coluna, paginaDeDados());
        rotulo->setBuddy(caixa);
        // Fills downwards, each box taking a label column and a field column: with porColuna 10,
        // item 12 goes to row 2, columns 2 and 3. porColuna must not be zero.
        grade->addWidget(rotulo, n % porColuna, (n / porColuna) * 2);
        grade->addWidget(caixa, n % porColuna, (n / porColuna) * 2 + 1);
        ++n;
    }
}

void JanelaDeConstantes::sbNovoClick()
{
    if (umaLinha_ && linhaAtual() >= 0) {
        // The edit runs under the "add" status text, and the original is put back for later edits.
        const QString editar = textos.statusEditar;
        textos.statusEditar = textos.statusAdicionar;
        sbEditarClick();
        textos.statusEditar = editar;
        return;
    }
    JanelaCatalogo::sbNovoClick();
}
