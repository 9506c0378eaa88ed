#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Validação dos alunos": reserves a registration number that no student
// holds, so that it counts as taken.
class Tfrm_val_aluno : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_val_aluno(QWidget* dono = nullptr);

    void sb1Click();

private:
    QString unidade_;
    QLabel* lger = nullptr;
    QLineEdit* ergm = nullptr;
    QPushButton* sb1 = nullptr;
};
