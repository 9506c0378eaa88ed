#pragma once
#include "billing/TitulosDasEdicoes.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The shell the editions' booklet generators share: year, month, parcel,
// type, due day and RGM boxes, their checks on leaving them, the keys, and
// the "&Gerar Carnes" run. Each edition's window sets what differs.
class JanelaDeGeracaoDaEdicao : public QDialog {
    Q_OBJECT
public:
    struct Forma {
        billing::Edicao edicao = billing::Edicao::BancoDoBrasil;
        QString classe;
        QString titulo;
        bool anoVisivel = true;
        bool opcoesVisiveis = false;  // the three check boxes
        QString rotuloDoMes = QStringLiteral("Entre com o mês dos carnês a serem emitidos");
        QStringList meses;
        QStringList parcelas;
        QStringList rotulosDosTipos;
    };

protected:
    JanelaDeGeracaoDaEdicao(const Forma& forma, QWidget* dono);
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void montaTela();
    void PreencheDias();
    void saiDe(QObject* caixa);
    void mkmesExit();
    void mktipoExit();
    void mkdiaExit();
    void ED_RGMExit();
    void tipoEscolhido();
    void sbGERARCARNEClick();
    bool lePedido(billing::PedidoDaEdicao& p);
    bool recusa(QWidget* caixa, const QString& texto);

    Forma forma_;
    QString unidade_;
    bool verificando_ = false;

    QComboBox* EdAnoLetivo_ = nullptr;
    QComboBox* mkmes_ = nullptr;
    QComboBox* ed_CARNUMPAR_ = nullptr;
    QComboBox* mktipo_ = nullptr;
    QComboBox* mkdia_ = nullptr;
    QLineEdit* ED_RGM_ = nullptr;
    QLineEdit* ed_numini_ = nullptr;
    QCheckBox* cBox1_ = nullptr;
    QCheckBox* CheckBox1_ = nullptr;
    QCheckBox* cbk_ALUPERDES_ = nullptr;
    QLabel* rotuloDoMes_ = nullptr;
    QLabel* rotuloDoDia_ = nullptr;
    QPushButton* sbGERARCARNE_ = nullptr;
    QLabel* pStatus_ = nullptr;
};

// Numbers from de to ate in two digits.
QStringList numerosDeDoisDigitos(int de, int ate);
