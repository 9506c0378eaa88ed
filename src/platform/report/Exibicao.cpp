// A report shown, printed or written as PDF: laid out page by page, each
// page handed on as it is finished (or kept by a capture instead).
#include "platform/report/Relatorio.h"

#include "platform/report/Captura.h"
#include "platform/report/JanelaDoRelatorio.h"
#include "platform/report/PaginaAPagina.h"
#include "platform/report/PaginasGuardadas.h"
#include "platform/report/Pintor.h"
#include "platform/ui/Mensagens.h"

#include <QApplication>

namespace relatorio {

namespace {

// Printed all the same (a label cut at its edge is still a label), and the
// user is told what is missing from the paper.
void avisaNaoColocados(const QString& titulo, const QList<NaoColocado>& naoColocados)
{
    if (!naoColocados.isEmpty())
        ui::avisa(QStringLiteral("Atenção"), avisoDeNaoColocados(titulo, naoColocados));
}

// The pages of every copy, handed on as they are laid out: the first copy
// is drawn while the layout goes on, the others from its packed pages.
Paginas paginasDasCopias(Relatorio& relatorio, int copias, QList<NaoColocado>* naoColocados)
{
    return [&relatorio, copias, naoColocados](const std::function<void(const PaginaDoDocumento&)>& destino) {
        PaginasGuardadas guardadas;
        montaPaginaAPagina(
            relatorio,
            [&](const PaginaDoDocumento& pagina) {
                destino(pagina);
                if (copias > 1)
                    guardadas.guarda(pagina);
            },
            naoColocados);
        for (int c = 1; c < copias; ++c)
            guardadas.percorre(destino);
    };
}

}  // namespace

void Relatorio::visualiza(QWidget* pai)
{
    if (CapturaDeRelatorios::captura(*this, CapturaDeRelatorios::Acao::Visualizar))
        return;
    // The preview keeps the pages packed and unpacks the one it shows.
    QList<NaoColocado> naoColocados;
    PaginasGuardadas paginas = montaGuardando(*this, &naoColocados);
    JanelaDoRelatorio janela(titulo_, papel_, copias_, std::move(paginas), naoColocados,
                             pai ? pai : QApplication::activeWindow());
    janela.exec();
}

bool Relatorio::imprime()
{
    if (CapturaDeRelatorios::captura(*this, CapturaDeRelatorios::Acao::Imprimir))
        return true;
    QString erro;
    QList<NaoColocado> naoColocados;
    if (!imprimePaginas(titulo_, papel_, paginasDasCopias(*this, copias_, &naoColocados), &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return false;
    }
    avisaNaoColocados(titulo_, naoColocados);
    return true;
}

bool Relatorio::gravaPdf(const QString& arquivo, QString* erro)
{
    QList<NaoColocado> naoColocados;
    const bool ok = gravaPaginasPdf(titulo_, papel_, paginasDasCopias(*this, copias_, &naoColocados), arquivo, erro);
    if (ok)
        avisaNaoColocados(titulo_, naoColocados);
    return ok;
}

}  // namespace relatorio
