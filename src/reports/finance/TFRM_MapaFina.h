#pragma once
#include <QDialog>
#include <QList>
#include <QSqlRecord>

class QComboBox;
class QPushButton;

// "Mapa Financeiro" on dot-matrix pages: the monthly-fee parcels of the
// students of one series and class.
class TFRM_MapaFina : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_MapaFina(QWidget* dono = nullptr);
    ~TFRM_MapaFina() override;

    void sbExecuteClick();
    void btvisuClick();
    void PRINTAClick();

private:
    void imprime(bool visualizar);

    QString unidade_, ano_, serie_, turma_;
    QComboBox* CBSer = nullptr;
    QComboBox* CBTur = nullptr;
    QPushButton* sbExecute = nullptr;
    QPushButton* btvisu = nullptr;
    QPushButton* printa = nullptr;
    QList<QSqlRecord> alunos_;
};
