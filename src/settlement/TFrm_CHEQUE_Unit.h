#pragma once
#include "settlement/Baixa.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// "Cadastro de Cheques": the cheques received for the title of one
// settlement row. They are kept on the row and stored with the title when
// the settlement is saved.
class TFrm_CHEQUE_Unit : public QDialog {
    Q_OBJECT
public:
    TFrm_CHEQUE_Unit(baixa::LinhaDeBaixa& linha, QWidget* dono = nullptr);

    QLineEdit* caixa(const QString& nome) const;

public slots:
    void novo();
    void editar();
    void deletar();
    void gravar();
    void cancelar();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* montaLista();
    QWidget* montaEditor();
    void mostraLista();

    baixa::LinhaDeBaixa& linha_;
    int editando_ = -1;  // index of the cheque in the editor; size() while adding
    QStackedWidget* paginas_ = nullptr;
    QTableWidget* titulo_ = nullptr;
    QTableWidget* lista_ = nullptr;
    QLabel* status_ = nullptr;
    QList<QLineEdit*> campos_;
    QPushButton* editar_ = nullptr;
};
