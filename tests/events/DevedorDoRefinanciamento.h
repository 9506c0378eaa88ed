#pragma once
#include "app/Sessao.h"
#include "support/BancoDeTeste.h"

#include <QDate>
#include <QString>

// A database with one student in debt, as the refinancing tests start: RGM
// 00123 of unit 01, family 00077, the clerk ANA logged into unit 01.
class DevedorDoRefinanciamento : public BancoDeTeste {
protected:
    void SetUp() override
    {
        BancoDeTeste::SetUp();
        if (IsSkipped())
            return;
        sessao() = Sessao{};
        sessao().UnidadeAtual = QStringLiteral("01");
        sessao().UsuarioLogado = QStringLiteral("ANA");
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNOMALU, ALUNUMCOD, ALUMAERES) "
                               "VALUES ('01', '00123', 'BRUNO SILVA', '00077', 'M')"));
        executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE) "
                               "VALUES ('01', '00077', 'JOSE', 'MARIA')"));
    }
    static QString ano() { return QString::number(QDate::currentDate().year()); }
    static QString data(int dia, int mes) { return QDate(ano().toInt(), mes, dia).toString(QStringLiteral("dd/MM/yyyy")); }
};
