/*
 * Adds a choice of two banks to the overdue list it derives from. The base calls codigoDoBanco()
 * when it builds the filter and nomeDoBanco() when it prints the header.
 */
#include "reports/delinquency/Tfrm_Ina_qb.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

Tfrm_Ina_qb::Tfrm_Ina_qb(QWidget* dono) : Tfrm_Ina_pelud(dono, QStringLiteral("Tfrm_Ina_qb"))
{
    auto* grupo = new QGroupBox(QStringLiteral("Banco"), this);
    itau_ = new QRadioButton(QStringLiteral("341-Itau"), grupo);
    itau_->setObjectName(QStringLiteral("rbItau"));
    itau_->setChecked(true);
    bradesco_ = new QRadioButton(QStringLiteral("237-Bradesco"), grupo);
    bradesco_->setObjectName(QStringLiteral("rbBradesco"));
    auto* l = new QHBoxLayout(grupo);
    l->addWidget(itau_);
    l->addWidget(bradesco_);
    extras()->insertWidget(0, grupo);
}

// The code is cut from the button's label, "341-Itau" giving "341", so labels must begin with the
// three-digit code.
QString Tfrm_Ina_qb::codigoDoBanco() const { return (bradesco_->isChecked() ? bradesco_ : itau_)->text().left(3); }

QString Tfrm_Ina_qb::nomeDoBanco(const QString& codigo) const
{
    // Any code other than 237, even an empty one, is named Itau.
    return codigo == QLatin1String("237") ? QStringLiteral("Bradesco") : QStringLiteral("Itau");
}
