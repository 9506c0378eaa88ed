/*
 * Declares the dialog that removes repeated rows; its two searches leave their results in todas_
 * and distintas_, which the removal then compares.
 */
#pragma once
#include <QDialog>
#include <QList>
#include <QSqlRecord>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

// Removes the rows of a table that repeat a key, keeping the first.
class TFrm_RetirarRegistrosDuplicados_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_RetirarRegistrosDuplicados_Unit(QWidget* dono = nullptr);

    void BuscaGeralClick();
    void DistintosClick();
    void RetirarClick();

private:
    QString tabela() const;
    QStringList chaves() const;
    void falha(const QString& motivo = {});

    QLineEdit* TABELA = nullptr;
    // Six boxes in screen order; chaves() reads the first five.
    QList<QLineEdit*> CHAVE;
    QTableWidget* Grade1 = nullptr;
    QTableWidget* Grade2 = nullptr;
    QLabel* Contador1 = nullptr;
    QLabel* Contador2 = nullptr;
    QLabel* Contador3 = nullptr;
    QPlainTextEdit* MemoSQL = nullptr;
    QList<QSqlRecord> todas_;
    // -1 while there is no valid count, which differs from 0, a read that found no keys.
    int distintas_ = -1;
};
