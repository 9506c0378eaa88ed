#pragma once
#include "events/JanelaDeListagem.h"

#include <QList>
#include <QSqlRecord>

class QLineEdit;

// "Resumodo Refinanceamento": per student, the debt left in the previous
// school year, the refinancing agreed this year and what of it was paid.
class Tfrm_ResumoDiv : public JanelaDeListagem {
    Q_OBJECT
public:
    explicit Tfrm_ResumoDiv(QWidget* dono = nullptr);

protected:
    int busca() override;
    void imprime(matricial::Trabalho& trabalho) override;

private:
    QLineEdit* EDrgm = nullptr;
    QList<QSqlRecord> linhas_;
};
