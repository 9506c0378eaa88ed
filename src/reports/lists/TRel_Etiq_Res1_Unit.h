#pragma once
#include "reports/lists/JanelaDeEtiquetas.h"

// One label per enrolment: the student's name and series.
class TRel_Etiq_Res1_Unit : public JanelaDeEtiquetas {
    Q_OBJECT
public:
    explicit TRel_Etiq_Res1_Unit(QWidget* dono = nullptr);

protected:
    db::Lido<QList<etiquetas::Etiqueta>> seleciona(const etiquetas::Filtros& filtros) override;

};
