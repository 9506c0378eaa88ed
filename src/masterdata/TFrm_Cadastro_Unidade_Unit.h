#pragma once
#include "app/JanelaCatalogo.h"
#include "masterdata/Catalogos.h"

#include <QByteArray>

class QLabel;
class QLineEdit;
class QTextEdit;

// "Cadastro de Unidades Escolares": the school units (XOVDUNI) with their
// letterhead and logo. A new unit takes the next number when it is saved; a
// unit that other tables use cannot be deleted.
class TFrm_Cadastro_Unidade_Unit : public JanelaCatalogo {
    Q_OBJECT
public:
    explicit TFrm_Cadastro_Unidade_Unit(QWidget* dono = nullptr);

    static const QString kUnidadeEmUso;

    void sbNovoClick() override;
    // "Importar": the file dialog, then escolheLogo with its answer.
    void importaLogo();
    // The picture of the file becomes the logo of the row being edited; an
    // empty name (the dialog was cancelled) keeps the logo.
    void escolheLogo(const QString& arquivo);
    void limpaLogo();
    QByteArray logoEmEdicao() const { return logo_; }

protected:
    bool podeExcluir(const QSqlRecord& linha) override;
    bool insereLinha(QVariantMap& valores) override;
    void aoNovo(QVariantMap& linha) override;
    void aposGravar(const QVariantMap& valores) override;
    void aoMudarDeLinha(int linha) override;
    void carregaCampos(const QVariantMap& linha) override;
    bool leCampos(QVariantMap& valores) override;

private:
    void mostraLogo(QLabel* onde, const QByteArray& dados);

    masterdata::NumeracaoDeCodigo numeracao_;
    QLabel* logoDaLista_ = nullptr;
    QLabel* DBImage1 = nullptr;
    QTextEdit* DBRichEdit1 = nullptr;
    QLineEdit* nome_ = nullptr;
    QLineEdit* dataOS_ = nullptr;
    QByteArray logo_;
    QByteArray logoCarregado_;
    QString timbreCarregado_;
    QString proposto_;
    bool comDataOS_ = false;
};
