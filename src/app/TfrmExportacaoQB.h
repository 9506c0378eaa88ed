#pragma once
#include <QDialog>

class QTableWidget;

// "ExpAlunos": writes the students of the selected school year with their
// responsibles' addresses to "teste.txt" and shows the rows written.
class TfrmExportacaoQB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExportacaoQB(QWidget* dono = nullptr);
    ~TfrmExportacaoQB() override;

    void BitBtn1Click();

private:
    QTableWidget* DBGrid1 = nullptr;
};
