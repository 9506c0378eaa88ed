#include "bank/JanelasDeRemessa.h"

#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace remessa {

QLineEdit* caixa(QWidget* pai, const char* nome, const QString& texto)
{
    auto* c = new QLineEdit(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

QComboBox* lista(QWidget* pai, const char* nome, const QStringList& itens, const QString& atual)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(itens);
    if (!atual.isEmpty()) {
        if (c->findText(atual) < 0)
            c->addItem(atual);
        c->setCurrentText(atual);
    }
    return c;
}

QLabel* painel(QWidget* pai)
{
    auto* p = new QLabel(pai);
    p->setObjectName(QStringLiteral("pStatus"));
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    return p;
}

QLabel* legendaDosTipos(QWidget* pai)
{
    return new QLabel(QStringLiteral("P - Pagamento de mensalidade\nM - Material\nR - Reserva de matrícula\n"
                                     "A - Adiantamento Mensalidade \nT - Taxa"),
                      pai);
}

QStringList numeros(int de, int ate)
{
    QStringList r;
    for (int i = de; i <= ate; ++i)
        r << QString::number(i).rightJustified(2, QLatin1Char('0'));
    return r;
}

QStringList anosLetivos()
{
    QStringList r;
    if (TFrm_MORVALINE_Unit* p = sessao().principal; p && p->CBANO())
        for (int i = 0; i < p->CBANO()->count(); ++i)
            r << p->CBANO()->itemText(i);
    return r;
}

QString anoDaJanelaPrincipal()
{
    TFrm_MORVALINE_Unit* p = sessao().principal;
    return p ? p->anoLetivo() : QString();
}

}  // namespace remessa
