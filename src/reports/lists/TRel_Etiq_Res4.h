#pragma once
#include "reports/lists/JanelaDeEtiquetas.h"

class QShowEvent;

// Labels of the responsibles of transferred (or, ticked, active) students.
class TRel_Etiq_Res4 : public JanelaDeEtiquetas {
    Q_OBJECT
public:
    explicit TRel_Etiq_Res4(QWidget* dono = nullptr);

protected:
    db::Lido<QList<etiquetas::Etiqueta>> seleciona(const etiquetas::Filtros& filtros) override;
    void showEvent(QShowEvent* evento) override;

private:
    QCheckBox* ativos_ = nullptr;
};
