/*
 * Shows database records as rows of a read-only table and lets the arrow keys move between the
 * boxes of a window. The grid is built with a fixed list of caption and field pairs; each mostra
 * call keeps the records and rebuilds the cells from them, so atual can turn the current row back
 * into its record. Two factory functions supply the column lists of the title windows. The arrow
 * keys are handled apart from the grid, by an event filter put on a window's line edits.
 */
#include "billing/GradeDeTitulos.h"

#include "platform/ui/Formatos.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace billing {

namespace {

// The null test comes first because a null amount would otherwise convert to 0 and show as a real
// zero. A date with time loses its time; an amount gets two decimals.
QString texto(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: return ui::dataBR(v.toDate());
    case QMetaType::Double: return ui::numeroBR(v.toDouble(), 2);
    default: return v.toString().trimmed();
    }
}

// Walks Qt's focus chain, which is a ring, from the box that got the key. The walk ends at the
// first enabled, visible control that accepts Tab, or back at the box itself, in which case the
// focus stays put.
class FiltroDeSetas final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla != Qt::Key_Down && tecla != Qt::Key_Up)
            return false;
        auto* caixa = qobject_cast<QWidget*>(alvo);
        QWidget* outro = caixa;
        do
            outro = tecla == Qt::Key_Down ? outro->nextInFocusChain() : outro->previousInFocusChain();
        while (outro && outro != caixa
               && !(outro->isEnabled() && outro->isVisible() && (outro->focusPolicy() & Qt::TabFocus)));
        if (outro && outro != caixa)
            outro->setFocus(Qt::TabFocusReason);
        // The arrow is consumed even when no other control could take the focus, so the box never
        // sees it.
        return true;
    }
};

}  // namespace

GradeDeTitulos::GradeDeTitulos(QList<ColunaDeTitulo> colunas, QWidget* pai) : QTableWidget(pai), colunas_(std::move(colunas))
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(false);
    // Puts the captions up with no rows, so the grid has its columns before the first read.
    limpa();
}

void GradeDeTitulos::mostra(const QList<QSqlRecord>& linhas)
{
    // Record r belongs to table row r, and atual depends on it: sorting or moving table rows
    // without linhas_ would return the wrong title.
    linhas_ = linhas;
    // clear() drops cells and captions but keeps the table's size, so both counts are set again,
    // and the columns must exist before their labels are.
    clear();
    setColumnCount(static_cast<int>(colunas_.size()));
    QStringList titulos;
    for (const ColunaDeTitulo& c : colunas_)
        titulos << QString::fromUtf8(c.titulo);
    setHorizontalHeaderLabels(titulos);
    setRowCount(static_cast<int>(linhas.size()));
    // A field absent from the record gives an invalid value, which texto turns into an empty cell.
    // The table owns the items.
    for (int r = 0; r < linhas.size(); ++r)
        for (int c = 0; c < colunas_.size(); ++c)
            setItem(r, c, new QTableWidgetItem(texto(linhas[r].value(QString::fromLatin1(colunas_[c].campo)))));
}

QSqlRecord GradeDeTitulos::atual() const
{
    // currentRow is -1 when no cell is current.
    const int r = currentRow();
    return r >= 0 && r < linhas_.size() ? linhas_.at(r) : QSqlRecord();
}

void setasAvancam(QWidget* janela)
{
    auto* filtro = new FiltroDeSetas(janela);
    // Only the line edits that exist at this call get the filter, so call it once the window is
    // built. The filter belongs to the window and goes with it.
    for (QLineEdit* caixa : janela->findChildren<QLineEdit*>())
        caixa->installEventFilter(filtro);
}

GradeDeTitulos* gradeDosTitulosGerados(QWidget* pai)
{
    auto* grade = new GradeDeTitulos({{"Unid.", "CARNUMUNI"},
                                      {"Ano", "CARANOLET"},
                                      {"RGM", "CARNUMMAT"},
                                      {"Tipo/Pgto", "CARTIPPAG"},
                                      {"Parcela", "CARNUMPAR"},
                                      {"Vencimento", "CARDATVEN"},
                                      {"Codevento", "CARCODEVE"},
                                      {"% Desconto", "CARPERDES"},
                                      {"Vlr Carnê", "CARVALCAR"}},
                                     pai);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    return grade;
}

GradeDeTitulos* gradeDaManutencao(QWidget* pai)
{
    auto* grade = new GradeDeTitulos({{"Tipo", "CARTIPPAG"},
                                      {"Vencimento", "CARDATVEN"},
                                      {"Pagamento", "CARDATPAG"},
                                      {"Valor Título", "CARVALCAR"},
                                      {"Multa", "CARVALMUL"},
                                      {"Valor Pago", "CARVALPAG"}},
                                     pai);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    return grade;
}

}  // namespace billing
