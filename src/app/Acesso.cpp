/*
 * Decides whether the logged user may open a work window and runs that window from opening to
 * release. Both access checks read the session's rights string through one silent test and differ
 * in the message shown on refusal. AbreFormulario checks the school year, then the right, and only
 * then touches the main window's caption, which it restores once the modal window closes. It owns
 * the dialog it receives, whatever the outcome.
 */
#include "app/Acesso.h"

#include "db/Travas.h"

#include "app/ItensDeMenu.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "platform/ui/Formularios.h"
#include "platform/ui/Mensagens.h"

#include <QDialog>
#include <QLabel>

namespace {
const QString kControle = QStringLiteral("Controle de Acesso");
}

namespace {

// Options count from 1 and the string from 0, so option 3 reads the third character at index 2. An
// option beyond the end of the string is refused.
bool concedida(int opcao)
{
    const QString& direitos = sessao().DireitosUsuario;
    return opcao >= 1 && opcao <= direitos.size() && direitos.at(opcao - 1) == QLatin1Char('S');
}

}  // namespace

bool TemAcesso(int opcao)
{
    if (concedida(opcao))
        return true;
    ui::erro(kControle, QStringLiteral("Acesso negado."));
    return false;
}

bool TemAcessoAosArquivosDeBanco(const QString& recusa)
{
    // Uses the silent test, as TemAcesso would show a message for each option refused before one
    // is granted.
    for (const int opcao : opcoesDosArquivosDeBanco(sessao().TipoEscola))
        if (concedida(opcao))
            return true;
    ui::avisa(kControle, recusa);
    return false;
}

int anoLetivoSelecionado()
{
    bool ok = false;
    const int ano = sessao().AnoLetivo.trimmed().toInt(&ok);
    return ok ? ano : 0;
}

bool AbreFormulario(QDialog* janela, int opcao, QPointer<QDialog>& slot)
{
    return AbreFormulario(janela, opcao, slot, Sessao::VersaoSistema);
}

bool AbreFormulario(QDialog* janela, int opcao, QPointer<QDialog>& slot, const QString& versao)
{
    // An empty or non-numeric year arrives here as 0 and is refused too.
    if (anoLetivoSelecionado() <= 1950) {
        ui::erro(kControle, QStringLiteral("Ano Letivo Inválido."));
    } else if (TemAcesso(opcao)) {
        ui::preparaSobreJanelaPrincipal(janela);
        janela->setProperty("opcao", opcao);
        TFrm_MORVALINE_Unit* principal = sessao().principal;
        const QString tituloAnterior = principal ? principal->windowTitle() : QString();
        if (principal)
            principal->setWindowTitle(QStringLiteral("MORVALINE  -  [ ") + QString::number(opcao) + QStringLiteral(" ] ")
                                      + janela->windowTitle() + QString(25, QLatin1Char(' ')) + QStringLiteral("Versão: ")
                                      + versao);
        // The window may be destroyed while it is open. The guarded pointer then turns null and
        // the delete below does nothing, where a plain pointer would be deleted twice.
        QPointer<QDialog> guarda(janela);
        // A workstation that waits for rows this one holds is told what is open here.
        db::defineTrabalhoAtual(sessao().UsuarioLogado,
                                QStringLiteral("[ ") + QString::number(opcao) + QStringLiteral(" ] ") + janela->windowTitle());
        ui::mostraModal(janela);
        db::defineTrabalhoAtual(sessao().UsuarioLogado, QString());
        delete guarda.data();
        if (principal) {
            principal->setWindowTitle(tituloAnterior);
            mostraNoStatus(QStringLiteral("Menu Principal"));
        }
        return true;
    }
    // Reached only on refusal, when the window was never shown and nothing else will release it.
    delete janela;
    slot = nullptr;
    return false;
}

void mostraNoStatus(const QString& texto)
{
    if (TFrm_MORVALINE_Unit* principal = sessao().principal)
        principal->Lmem()->setText(texto);
}

int ContaDias(const QDateTime& inicio, const QDateTime& fim)
{
    if (!(inicio < fim))
        return 0;
    // Steps of one calendar day, as the clock on the wall reads them: the
    // night summer time ends (25 hours) or begins (23 hours) is one day.
    qint64 dias = inicio.date().daysTo(fim.date());
    // From the 1st at 10:00 to the 3rd at 11:00 is two days and a part, so 3; to the 3rd at 09:00
    // it is 2.
    if (fim.time() > inicio.time())
        ++dias;  // a part of a day left over is one more step
    // When clocks go back, a later moment can show an earlier time on the same date. That counts 0
    // above, yet it is still one step.
    return static_cast<int>(qMax<qint64>(dias, 1));
}
