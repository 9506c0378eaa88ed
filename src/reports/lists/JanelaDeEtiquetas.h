#pragma once
#include "reports/lists/Etiquetas.h"
#include "reports/lists/JanelaDeLista.h"

// The frame of the three-column label windows: year, series, class and
// RGM boxes, "Execute", "Visualizar" and "Imprimir". Each label window says
// which labels the filters select.
class JanelaDeEtiquetas : public JanelaDeLista {
    Q_OBJECT
public:
    JanelaDeEtiquetas(const QString& classe, const QString& titulo, etiquetas::Folha folha, QWidget* dono);

protected:
    virtual db::Lido<QList<etiquetas::Etiqueta>> seleciona(const etiquetas::Filtros& filtros) = 0;
    // Hooks for a window that differs in its boxes.
    void carregaSeries(const QStringList& series);

    QComboBox* ano_ = nullptr;
    QComboBox* serie_ = nullptr;
    QComboBox* turma_ = nullptr;
    QLineEdit* rgm_ = nullptr;

private:
    void executa();
    void saida(bool visualizar);

    etiquetas::Folha folha_;
    QPushButton* visualizar_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    QList<etiquetas::Etiqueta> etiquetas_;
};
