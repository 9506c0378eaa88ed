#pragma once
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

// "Limpa Dados": cancels the whole-enrolment title of every student whose
// enrolment was split into instalments, and lists the students handled.
class TfrmLimpaCAR : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLimpaCAR(QWidget* dono = nullptr);

    void executar();

private:
    QString unidade_;
    QLineEdit* editAno = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
};
