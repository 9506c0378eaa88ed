#pragma once
#include <QDialog>
#include <QString>
#include <vector>

class QListWidget;

// "VISUALIZAR RELATÓRIOS": the report launcher. Each entry opens its report
// window under the entry's number as option number, after the school-year
// and rights checks.
class TFrm_VISUALIZADOR_QRP_Unit : public QDialog {
    Q_OBJECT
public:
    struct Entrada {
        int opcao;
        QString texto;
        QString classe;
    };
    // The entries in the order shown.
    static const std::vector<Entrada>& entradas();
    // The number at the start of an entry's text (0 when none).
    static int numeroDaEntrada(const QString& texto);

    explicit TFrm_VISUALIZADOR_QRP_Unit(QWidget* dono = nullptr);

    // Opens the report of the selected entry.
    void AbreRelatorio();
    // The launcher's opening routine: checks, then shows the report modally.
    bool MostraRelatorio(QDialog* janela, int opcao, const QString& classe);

    QListWidget* lista() const { return LBox1; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QListWidget* LBox1 = nullptr;
};
