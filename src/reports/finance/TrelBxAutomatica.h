#pragma once
#include "reports/common/Listas.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "RELAÇÃO DE BAIXAS AUTOMATICAS": the processed return files the user picks,
// one line per payment record and whether it matched a title.
class TrelBxAutomatica : public QDialog {
    Q_OBJECT
public:
    explicit TrelBxAutomatica(QWidget* dono = nullptr);

    void CHECAClick();
    void sbEXECUTARClick();

private:
    void move(QListWidget* de, QListWidget* para, bool todos);

    listas::Contexto contexto_;
    QLineEdit* ed_PATH_ORIGEM = nullptr;
    QListWidget* LB1 = nullptr;
    QListWidget* LB2 = nullptr;
    QPushButton* SB3 = nullptr;
    QPushButton* SB4 = nullptr;
    QLabel* pControle = nullptr;
};
