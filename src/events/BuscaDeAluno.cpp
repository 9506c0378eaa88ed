/*
 * Fills a combo box with the students of one unit whose names match the typed text. The text is
 * read before the list is cleared and put back afterwards, so the clerk keeps what was typed.
 */
#include "events/BuscaDeAluno.h"

#include "events/Refinanciamento.h"
#include "platform/ui/Mensagens.h"

#include <QComboBox>

namespace eventos {

void localizaAlunos(QComboBox* caixa, const QString& unidade)
{
    const QString nome = caixa->currentText().trimmed();
    if (nome.isEmpty()) {
        ui::informa(QStringLiteral("Atenção!"), QStringLiteral("Preencha o campo Aluno. Se o RGM do mesmo for conhecido,\r"
                                                               " não é necessário o preenchimento do campo aluno.   "));
        return;
    }
    // ok separates a failed query, which leaves the old list in place, from a search without
    // matches, which empties it.
    bool ok = false;
    QString erro;
    const auto alunos = buscaPorNome(unidade, nome, &ok, &erro);
    if (!ok) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível pesquisar os alunos.\n") + erro);
        return;
    }
    caixa->clear();
    for (const AlunoDoPlano& a : alunos)
        caixa->addItem(a.nome + QStringLiteral(" - ") + a.rgm);
    caixa->setEditText(nome);
    if (caixa->isVisible())
        caixa->showPopup();
}

}  // namespace eventos
