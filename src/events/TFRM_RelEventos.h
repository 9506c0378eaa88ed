#pragma once
#include "events/JanelaDeListagem.h"
#include "events/RelacaoDeEventos.h"
#include "platform/ui/EscolhasDaBusca.h"

#include <QHash>

class QComboBox;
class QDateEdit;
class QRadioButton;

// "Relação de Mensalidades Atrasados" (RELAÇÃO DE ALUNOS POR EVENTOS): the
// event titles of the year as a revenue forecast, payments or defaulters.
class TFRM_RelEventos : public JanelaDeListagem {
    Q_OBJECT
public:
    explicit TFRM_RelEventos(QWidget* dono = nullptr);

protected:
    int busca() override;
    void imprime(matricial::Trabalho& trabalho) override;

private:
    eventos::FiltroDeEventos filtro(const ui::EscolhasDaBusca& escolhas) const;

    QComboBox* cbEvento = nullptr;
    QDateEdit* dtIni = nullptr;
    QDateEdit* dtFin = nullptr;
    QRadioButton* rbPagamentos = nullptr;
    QRadioButton* rbInadimplentes = nullptr;
    QRadioButton* rbPrevisao = nullptr;
    QList<QSqlRecord> linhas_;
    QHash<int, QString> descricoes_;
    ui::EscolhasDaBusca escolhas_;  // the boxes as the search read them: the print reads these
};
