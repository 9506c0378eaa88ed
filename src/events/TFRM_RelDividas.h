#pragma once
#include "events/JanelaDeListagem.h"

#include <QList>
#include <QSqlRecord>

class QComboBox;
class QLineEdit;

// "Refinanciamento de Dívidas": the map of one kind of instalments, a line
// per student with a paid mark per parcel, what was paid and what is owed.
class TFRM_RelDividas : public JanelaDeListagem {
    Q_OBJECT
public:
    explicit TFRM_RelDividas(QWidget* dono = nullptr);

protected:
    int busca() override;
    void imprime(matricial::Trabalho& trabalho) override;

private:
    QComboBox* CBaluno = nullptr;
    QLineEdit* EDrgm = nullptr;
    QComboBox* CBtipo = nullptr;
    QList<QSqlRecord> linhas_;
};
