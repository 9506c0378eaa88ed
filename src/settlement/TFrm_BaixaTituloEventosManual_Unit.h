#pragma once
#include "settlement/Baixa.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "BAIXA DE TÍTULOS  E EVENTOS": the titles of one student for the school
// year in one grid; the clerk types the payment date and the amount received
// of the rows being paid, records their cheques and saves; a row cleared with
// F8 is saved as an undo of its settlement.
class TFrm_BaixaTituloEventosManual_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_BaixaTituloEventosManual_Unit(QWidget* dono = nullptr);

    const QList<baixa::LinhaDeBaixa>& linhas() const { return linhas_; }

public slots:
    void gravar();
    void cancelar();
    void pesquisar();
    void lancaCheque();
    void limpaAlteracao();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void done(int resultado) override;

private:
    void carregaAluno(const QString& rgm);
    void mostraLinha(int i);
    void mostraLinhas();
    void linhaEditada(int linha, int coluna);
    void atualizaTotais();
    void limpaCabecalho();
    void botoesDeLinha(bool visiveis);
    int linhaAtual() const;

    QString ano_;
    baixa::Aluno aluno_;
    QList<baixa::LinhaDeBaixa> linhas_;
    bool preenchendo_ = false;

    QLineEdit* EdRGM = nullptr;
    QCheckBox* cBox1Geral = nullptr;
    QLabel *LBLAnoLetivo = nullptr, *LBLSerie = nullptr, *LBLTurma = nullptr, *LBLPeriodo = nullptr,
           *LBLAluno = nullptr;
    QLabel *totCarne_ = nullptr, *totMulta_ = nullptr, *totReceber_ = nullptr, *totPago_ = nullptr,
           *totDiferenca_ = nullptr;
    QTableWidget* grade_ = nullptr;
    QPushButton *sbGravar = nullptr, *sbCancelar = nullptr, *btnPESQUISAR = nullptr, *BTNCheque = nullptr,
                *btnLimparAlt = nullptr, *SBEsc = nullptr;
};
