#pragma once
#include "reports/lists/JanelaDeEtiquetas.h"

// One label per family: the financial responsible's name and address.
class TRel_Etiq_Res3 : public JanelaDeEtiquetas {
    Q_OBJECT
public:
    explicit TRel_Etiq_Res3(QWidget* dono = nullptr);

protected:
    db::Lido<QList<etiquetas::Etiqueta>> seleciona(const etiquetas::Filtros& filtros) override;

};
