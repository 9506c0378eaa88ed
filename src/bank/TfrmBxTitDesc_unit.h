#pragma once
#include <QDialog>
#include <QList>
#include <QSqlRecord>

class QPushButton;
class QRadioButton;
class QTableWidget;

// "Relação de Títulos não Desconhecidos": the unmatched payments of the
// unit and school year, pending or handled; "Baixar" marks the current row
// handled.
class TfrmBxTitDesc_unit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBxTitDesc_unit(QWidget* dono = nullptr);

    void pesquisar();
    void baixar();

private:
    void carrega();

    QRadioButton* pendentes_ = nullptr;
    QRadioButton* baixados_ = nullptr;
    QPushButton* baixar_ = nullptr;
    QTableWidget* grade_ = nullptr;
    QString unidade_, ano_;
    bool listaBaixados_ = false;
    QList<QSqlRecord> linhas_;
};
