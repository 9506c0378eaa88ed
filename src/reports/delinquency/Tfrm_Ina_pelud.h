#pragma once
#include "reports/delinquency/JanelaDeAtrasados.h"

#include <QHash>

class QCheckBox;
class QLabel;

// The overdue list that names the student and the class the student had in
// the due date's year, with the ";" export.
class Tfrm_Ina_pelud : public JanelaDeAtrasados {
    Q_OBJECT
public:
    explicit Tfrm_Ina_pelud(QWidget* dono = nullptr);

    inadimplencia::FiltroDeAtrasados filtro(const QDate& hoje) const;
    // Positions on the class-table row of the year and RGM: true when found.
    bool flocaser(int ano, const QString& rgm);

protected:
    Tfrm_Ina_pelud(QWidget* dono, const QString& classe);
    bool busca() override;
    void imprime(bool visualizar) override;
    // The chosen bank's code and name (none in this edition).
    virtual QString codigoDoBanco() const { return {}; }
    // The bank the header names for the code searched.
    virtual QString nomeDoBanco(const QString& /*codigo*/) const { return {}; }

private:
    QCheckBox* CBarq_ = nullptr;
    QLabel* llin_ = nullptr;
    std::optional<inadimplencia::Linhas> linhas_;
    QHash<QString, QString> classes_;
    QString classeAtual_;
};
