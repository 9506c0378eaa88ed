#pragma once
#include "events/Catalogo.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableWidget;

// "Cadastro de Eventos": the events of the current unit, a list page and a
// form page. An event carried by titles cannot be deleted.
class TFrm_EVENTOS_2 : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_EVENTOS_2(QWidget* dono = nullptr);

public slots:
    void novo();
    void editar();
    void gravar();
    void cancelar();
    void excluir();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void carrega(const QString& codigoAtual = {});
    int atual() const;

    QString unidade_;
    QList<eventos::Evento> eventos_;
    eventos::Evento editando_;
    QStackedWidget* paginas_ = nullptr;
    QTableWidget* grade_ = nullptr;
    QLineEdit *MKLOOK = nullptr, *EVECODEVE = nullptr, *EVEDESEVE = nullptr, *EVEVALEVE = nullptr;
    QLabel* LBSTATUS = nullptr;
};

// The same catalogue opened from the booklet window and the event generator,
// which reload their event lists when it closes. It too refuses an event
// carried by titles: the booklets that join the catalogue would leave them out.
class TFrm_EVENTOS_Unit : public TFrm_EVENTOS_2 {
    Q_OBJECT
public:
    explicit TFrm_EVENTOS_Unit(QWidget* dono = nullptr);
};
