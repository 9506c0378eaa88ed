/*
 * Base of the collection-letter dialogs, with small widget and input helpers that other report
 * windows can use. A derived letter calls criaBotoes() before poeBotoes() or mostraBotoes(),
 * because the button pointers are null until then. The search click runs checa() and then captures
 * the boxes in escolhas_; checa() can rely on buscaMatriculasETitulos() to load the enrolments and
 * titles together. Preview and print both lead to imprime(), told apart by its flag.
 */
#include "reports/delinquency/JanelaDeCarta.h"

#include "app/Sessao.h"
#include "platform/ui/AvisoDeFalha.h"
#include "platform/ui/Mensagens.h"
#include "reports/delinquency/Cartas.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace inadimplencia {

QDateEdit* novaData(QWidget* dono, const char* nome, const QDate& valor)
{
    auto* d = new QDateEdit(valor, dono);
    d->setObjectName(QString::fromLatin1(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QPushButton* novoBotao(QWidget* dono, const QString& texto, const char* nome)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

// Callers must test the optional before the text: a blank box gives an empty string, while "12a"
// or "123456" shows the error and gives no value.
std::optional<QString> rgmDaCaixa(const QString& caixa)
{
    const QString rgm = caixa.trimmed();
    if (rgm.isEmpty())
        return QString();
    if (!QRegularExpression(QStringLiteral("^[0-9]{1,5}$")).match(rgm).hasMatch()) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("'%1' não é um número inteiro válido.").arg(rgm));
        return std::nullopt;
    }
    // The pattern leaves one to five digits, so toInt() cannot overflow; "42" becomes 42 and is
    // padded to "00042".
    return QStringLiteral("%1").arg(rgm.toInt(), 5, 10, QLatin1Char('0'));
}

}  // namespace inadimplencia

JanelaDeCarta::JanelaDeCarta(QWidget* dono, const QString& classe, const QString& titulo) : QDialog(dono)
{
    setObjectName(classe);
    setWindowTitle(titulo);
    contexto_ = contextoDaSessao();
}

void JanelaDeCarta::criaBotoes()
{
    using inadimplencia::novoBotao;
    CHECA_ = novoBotao(this, QStringLiteral("Buscar"), "CHECA");
    PRINT1_ = novoBotao(this, QStringLiteral("Visualizar"), "PRINT1");
    PRINT2_ = novoBotao(this, QStringLiteral("Imprimir"), "PRINT2");
    btFechar_ = novoBotao(this, QStringLiteral("Fechar"), "btFechar");
    // Must follow the creation of PRINT1_ and PRINT2_, which it dereferences.
    mostraBotoes(false);
    connect(CHECA_, &QPushButton::clicked, this, [this] {
        checa();
        // Captured after checa(), so changes the search makes to the boxes are included.
        escolhas_ = ui::EscolhasDaBusca(this);
    });
    connect(PRINT1_, &QPushButton::clicked, this, [this] { imprime(true); });
    connect(PRINT2_, &QPushButton::clicked, this, [this] { imprime(false); });
    connect(btFechar_, &QPushButton::clicked, this, &QDialog::reject);
}

void JanelaDeCarta::poeBotoes(QBoxLayout* linha) const
{
    for (QPushButton* b : {CHECA_, PRINT1_, PRINT2_})
        linha->addWidget(b);
    linha->addStretch();
    linha->addWidget(btFechar_);
}

void JanelaDeCarta::mostraBotoes(bool sim)
{
    PRINT1_->setVisible(sim);
    PRINT2_->setVisible(sim);
}

// Both results stay in locals until the second query succeeds, so a failure in either leaves both
// lists empty, never enrolments without their titles. True means that both queries ran; the lists
// may still have no rows.
bool JanelaDeCarta::buscaMatriculasETitulos(const inadimplencia::BuscaDaCartaDeMeses& busca,
                                            const std::function<inadimplencia::Lidas()>& buscaTitulos,
                                            inadimplencia::Linhas& matriculas, inadimplencia::Linhas& titulos)
{
    matriculas.clear();
    titulos.clear();
    const auto lidas = inadimplencia::buscaMatriculasDaCarta(busca);
    if (!lidas) {
        ui::erro(QStringLiteral("Pesquisa"), QStringLiteral("Erro interno\n") + lidas.falha().texto);
        return false;
    }
    const auto lidos = buscaTitulos();
    if (ui::mostraSeFalhou(lidos))
        return false;
    matriculas = *lidas;
    titulos = *lidos;
    mostraBotoes(true);
    return true;
}

