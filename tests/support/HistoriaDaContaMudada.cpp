/*
 * Moves the school's Bradesco account to its second agency and number by driving the real register
 * window, then reads the accounts back to confirm the change. The values come from one function
 * that holds both states of the account, so whoever needs the old or the new agreement asks it
 * with false or true. The account must already exist, its key held in the history.
 */
#include "support/HistoriaDaContaMudada.h"

#include "bank/ContasCorrentes.h"
#include "bank/TFrm_HEADER_Unit_qb.h"
#include "platform/ui/Formatos.h"
#include "support/HistoriaDosGeradores.h"
#include "support/HistoriaSemeada.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableWidget>

namespace escolas {

// The portfolio is 009 in both states, which is why the edit below types four boxes and not five:
// 1234-5 / 54321-6 becomes 2345-1 / 76543-2.
ContaDoBradesco contaDoBradesco(bool mudada)
{
    return mudada ? ContaDoBradesco{QStringLiteral("2345"), QStringLiteral("1"), QStringLiteral("76543"), QStringLiteral("2"), QStringLiteral("009")}
                  : ContaDoBradesco{QStringLiteral("1234"), QStringLiteral("5"), QStringLiteral("54321"), QStringLiteral("6"), QStringLiteral("009")};
}

QString mudaAContaDoBradesco(Historia& h, const QString& ano, int mes)
{
    if (h.contaBradesco <= 0)
        return QStringLiteral("a conta do Bradesco não foi cadastrada antes de mudar");
    const ContaDoBradesco nova = contaDoBradesco(true);
    // Declared outside the window's block because its text is still needed for the failure message
    // after the window is gone.
    const OQueAJanelaDisse disse;
    {
        TFrm_HEADER_Unit_qb janela;
        auto* grade = janela.findChild<QTableWidget*>(QStringLiteral("grade"));
        auto* editar = janela.findChild<QAbstractButton*>(QStringLiteral("btEditar"));
        auto* gravar = janela.findChild<QAbstractButton*>(QStringLiteral("btGravar"));
        if (!grade || !editar || !gravar)
            return QStringLiteral("a janela das contas não tem a grade, \"Editar\" e \"Gravar\"");
        int linha = -1;
        // Column 0 is compared with the account's key as text; linha stays -1 when no row carries
        // it.
        for (int i = 0; i < grade->rowCount(); ++i)
            if (grade->item(i, 0) && grade->item(i, 0)->text().trimmed() == QString::number(h.contaBradesco))
                linha = i;
        if (linha < 0)
            return QStringLiteral("a janela das contas não lista a conta %1 do Bradesco").arg(h.contaBradesco);
        // The row is selected before "Editar" is clicked, so that the edit falls on this account
        // and not on another.
        grade->selectRow(linha);
        editar->click();
        for (const auto& [nome, texto] : {std::pair{"CTC_AGCEDENTE", nova.agencia}, std::pair{"CTC_DACAGENCIA", nova.digitoDaAgencia},
                                          std::pair{"CTC_CEDENTE", nova.conta}, std::pair{"CTC_CODCEDENTE", nova.digitoDaConta}}) {
            auto* caixa = janela.findChild<QLineEdit*>(QLatin1String(nome));
            if (!caixa)
                return QStringLiteral("a janela das contas não tem a caixa ") + QLatin1String(nome);
            caixa->setText(texto);
        }
        gravar->click();
    }
    bool ok = false;
    QString erro;
    // Success is judged by the accounts listed afterwards, not by the click: the step is recorded
    // only when the row with this key shows the new agency and account.
    for (const bank::ContaCorrente& c : bank::listaContas(&ok, &erro))
        if (c.CTC_CHAVE == h.contaBradesco && c.CTC_AGCEDENTE == nova.agencia && c.CTC_CEDENTE == nova.conta) {
            h.passos << QStringLiteral("%1/%2: a conta %3 do Bradesco passa à agência %4-%5, conta %6-%7 (janela das contas)")
                            .arg(ui::doisDigitos(mes), ano)
                            .arg(h.contaBradesco)
                            .arg(nova.agencia, nova.digitoDaAgencia, nova.conta, nova.digitoDaConta);
            return {};
        }
    // When the listing itself failed, its error is reported; otherwise, what the window said.
    return QStringLiteral("a janela das contas não gravou a conta %1 do Bradesco mudada: %2")
        .arg(h.contaBradesco)
        .arg(ok ? disse.texto() : erro);
}

}  // namespace escolas
