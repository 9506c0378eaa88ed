/*
 * Declares the counter-sale dialog, which is given its student through the box returned by
 * caixaRgm() before it is shown. The sale is kept as grid text and read out by linhas() on demand.
 */
#pragma once
#include "settlement/Caixa.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Frente de Caixa": the products one student buys at the counter, up to 14
// lines, saved as cash-desk rows with a two-copy receipt.
class TFrm_BaixaTituloManual_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_BaixaTituloManual_Unit(QWidget* dono = nullptr);

    QLineEdit* caixaRgm() const { return EdRGM; }
    QList<caixa::LinhaDaVenda> linhas() const;

public slots:
    void gravar();
    void cancelar();
    void escolheProduto();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void limpaGrade();
    void carregaAluno();
    void abreSeletor();

    static constexpr int kLinhas = 14;

    QString ano_;
    caixa::Aluno aluno_;
    // In the same order as the rows of produtosGrade_.
    QList<caixa::Produto> produtos_;
    // Current cell of grade_, copied on each change; the row is -1 when there is none. The picker
    // writes to linha_.
    int linha_ = 0, coluna_ = 0;

    QLineEdit* EdRGM = nullptr;
    QLabel *LBLAnoLetivo = nullptr, *LBLSerie = nullptr, *LBLTurma = nullptr, *LBLPeriodo = nullptr,
           *LBLAluno = nullptr;
    QTableWidget* grade_ = nullptr;
    QFrame* seletor_ = nullptr;
    QLineEdit* EdDescProduto = nullptr;
    QTableWidget* produtosGrade_ = nullptr;
    QPushButton *sbGravar = nullptr, *sbCancelar = nullptr;
};
