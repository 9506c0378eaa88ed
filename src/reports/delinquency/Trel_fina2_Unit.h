/*
 * Declares the dialog that finds titles by class, kind and date range and then previews or prints
 * them. The filter widgets feed the search, and titulos_ and alunos_ carry its result over to the
 * output.
 */
#pragma once
#include "reports/delinquency/Inadimplencia.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

// Delinquents of one title kind by due-date range, as a graphic report or
// on the dot-matrix printer.
class Trel_fina2_Unit : public QDialog {
    Q_OBJECT
public:
    explicit Trel_fina2_Unit(QWidget* dono = nullptr);

protected:
    void done(int resultado) override;

private:
    void busca();
    void imprime(bool visualizar);

    inadimplencia::Contexto contexto_;
    QComboBox* SERBOX_ = nullptr;
    QComboBox* TURBOX_ = nullptr;
    QRadioButton* material_ = nullptr;
    QRadioButton* mensalidades_ = nullptr;
    QRadioButton* reserva_ = nullptr;
    QDateEdit* inicial_ = nullptr;
    QDateEdit* final_ = nullptr;
    QCheckBox* matricial_ = nullptr;
    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    // Empty means there is no search result to print, which is not the same as a result with no
    // titles in it.
    std::optional<inadimplencia::Linhas> titulos_;
    QHash<QString, inadimplencia::Linha> alunos_;
};
