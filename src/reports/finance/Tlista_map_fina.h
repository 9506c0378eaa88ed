/*
 * Declares a dialog that searches a financial map and outputs it, with a subclass that differs in
 * its model number alone.
 */
#pragma once
#include <QDialog>
#include <QList>
#include <QSqlRecord>

class QComboBox;
class QPushButton;

// "Mapa Financeiro" as a graphic report. Model 1 marks the paid monthly
// parcels; model 2 (Tlista_map_fina2) the open ones.
class Tlista_map_fina : public QDialog {
    Q_OBJECT
public:
    explicit Tlista_map_fina(QWidget* dono = nullptr) : Tlista_map_fina(dono, 1) {}
    ~Tlista_map_fina() override;

    void sbPesquisar1Click();
    void sbPrinter1Click();
    void sbPrinter2Click();

protected:
    // Protected, so that outside callers choose a model by choosing a class.
    Tlista_map_fina(QWidget* dono, int modelo);

private:
    void escondeSaidas();

    int modelo_;
    // Year text of the last search, which the report uses instead of the box.
    QString ano_;
    QComboBox* ANOBOX = nullptr;
    QComboBox* SERBOX = nullptr;
    QComboBox* TURBOX = nullptr;
    QPushButton* sbPrinter1 = nullptr;
    QPushButton* sbPrinter2 = nullptr;
    // Both lists come from the same search and are cleared and filled together.
    QList<QSqlRecord> alunos_, titulos_;
};

class Tlista_map_fina2 : public Tlista_map_fina {
    Q_OBJECT
public:
    explicit Tlista_map_fina2(QWidget* dono = nullptr) : Tlista_map_fina(dono, 2) {}
};
