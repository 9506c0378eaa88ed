#pragma once
#include "reports/lists/Irmaos.h"
#include "reports/lists/JanelaDeLista.h"

// The students of the year grouped by their financial responsible; the
// two variants below differ in the columns.
class TRel_Responsavel_Aluno_Unit : public JanelaDeLista {
    Q_OBJECT
public:
    explicit TRel_Responsavel_Aluno_Unit(QWidget* dono = nullptr);

protected:
    TRel_Responsavel_Aluno_Unit(const QString& classe, const QString& titulo, irmaos::Colunas colunas, QWidget* dono);

private:
    void pesquisa();
    void saida(bool visualizar);
    void disponibiliza(bool sim);

    irmaos::Colunas colunas_;
    QComboBox* ano_ = nullptr;
    QComboBox* serie_ = nullptr;
    QComboBox* turma_ = nullptr;
    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    listas::Linhas linhas_;
    QString anoDaBusca_;
    // The rows come from a search that answered: a refused one leaves no
    // list to print.
    bool buscou_ = false;
};

// With the series name in place of the series code and roll number.
class Tlista_respon : public TRel_Responsavel_Aluno_Unit {
    Q_OBJECT
public:
    explicit Tlista_respon(QWidget* dono = nullptr);
};

// With the due day, the discount and the monthly fee.
class TRel_Responsavel_AlunoMensalidade_Unit : public TRel_Responsavel_Aluno_Unit {
    Q_OBJECT
public:
    explicit TRel_Responsavel_AlunoMensalidade_Unit(QWidget* dono = nullptr);
};
