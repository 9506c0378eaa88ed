/*
 * Copies rows between two tables named by the user, with a grid for each side. ExecuteClick
 * resolves both names, reads the source under the typed condition, shows those rows, writes them
 * to the target and then shows the target. A failure at any of the checked steps opens an error
 * box and ends the run there, so the later widgets keep what they showed before.
 */
#include "app/TFrm_COPIARTABELA_Unit.h"

#include "app/FerramentasDeTabela.h"
#include "platform/ui/Grades.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

TFrm_COPIARTABELA_Unit::TFrm_COPIARTABELA_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_COPIARTABELA_Unit"));
    setWindowTitle(QStringLiteral("Copiar Tabelas"));
    auto* grade = new QGridLayout(this);
    TB1 = new QLineEdit(this);
    TB1->setObjectName(QStringLiteral("TB1"));
    TB2 = new QLineEdit(this);
    TB2->setObjectName(QStringLiteral("TB2"));
    CONDICAO = new QLineEdit(this);
    CONDICAO->setObjectName(QStringLiteral("CONDICAO"));
    grade->addWidget(new QLabel(QStringLiteral("Tabela(1)"), this), 0, 0);
    grade->addWidget(TB1, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Tabela(2)"), this), 1, 0);
    grade->addWidget(TB2, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Condição"), this), 2, 0);
    grade->addWidget(CONDICAO, 2, 1);
    auto* executar = new QPushButton(QStringLiteral("Execute"), this);
    executar->setObjectName(QStringLiteral("Execute"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    grade->addWidget(executar, 0, 2);
    grade->addWidget(fechar, 1, 2);
    Grade1 = new QTableWidget(this);
    Grade1->setObjectName(QStringLiteral("Grade1"));
    Grade2 = new QTableWidget(this);
    Grade2->setObjectName(QStringLiteral("Grade2"));
    grade->addWidget(Grade1, 3, 0, 1, 3);
    grade->addWidget(Grade2, 4, 0, 1, 3);
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));
    grade->addWidget(Status, 5, 0, 1, 3);
    connect(executar, &QPushButton::clicked, this, &TFrm_COPIARTABELA_Unit::ExecuteClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);
}

void TFrm_COPIARTABELA_Unit::ExecuteClick()
{
    // The typed names are used only through what tabelaDoBanco returns; an empty result for either
    // one stops the run before anything is read or written.
    const QString origem = tabelaDoBanco(TB1->text());
    const QString destino = tabelaDoBanco(TB2->text());
    if (origem.isEmpty() || destino.isEmpty()) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Tabela inexistente."));
        return;
    }
    const LeituraDeTabela leitura = leTabelaComCondicao(origem, CONDICAO->text());
    // Set before the error check, so the statement stays on view when it fails.
    Status->setText(leitura.sql);
    if (!leitura.erro.isEmpty()) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Erro na execução da instrução SQL\n") + leitura.erro);
        return;
    }
    // Filled before the copy, so the rows read can be seen even when writing them fails. The copy
    // takes these same rows and does not query the source again.
    ui::preencheGrade(Grade1, leitura.linhas);
    const ResultadoDeEscrita resultado = copiaLinhas(destino, leitura.linhas);
    if (!resultado.erro.isEmpty()) {
        ui::erro(QStringLiteral("Erro"), resultado.erro);
        return;
    }
    // Read again from the database, without a condition, so the second grid shows the target's own
    // content and not just the rows added.
    ui::preencheGrade(Grade2, leTabela(destino, {}).linhas);
    // The count of rows written replaces the SQL text: after 12 rows the label reads 12.
    Status->setText(QString::number(resultado.gravadas));
}
