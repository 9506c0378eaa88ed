// The end of a text job: kept by a capture, shown in its preview, or sent
// to its port's output.
#include "platform/textprint/Saida.h"

#include "platform/textprint/JanelaDeVisualizacao.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"

#include <QApplication>

namespace matricial {

namespace {
CapturaDeImpressao* capturaAtual = nullptr;
}  // namespace

bool Trabalho::fecha() { return encerraTrabalho(*this); }

bool encerraTrabalho(const Trabalho& trabalho)
{
    if (capturaAtual) {
        capturaAtual->trabalhos.append(trabalho);
        return trabalho.transbordos().isEmpty();
    }
    const QString transbordo = avisoDeTransbordo(trabalho);
    if (!transbordo.isEmpty() && !trabalho.visualizar()) {
        // Paper that comes out short is worse than no paper.
        ui::erro(QStringLiteral("Erro"), transbordo + QStringLiteral("\nNada foi enviado à impressora."));
        return false;
    }
    if (trabalho.visualizar()) {
        JanelaDeVisualizacao janela(trabalho, QApplication::activeWindow());
        janela.exec();
        return transbordo.isEmpty();
    }
    QString erro;
    if (!enviaParaSaida(trabalho, &erro)) {
        ui::erro(QStringLiteral("Erro"), erro);
        return false;
    }
    return true;
}

CapturaDeImpressao::CapturaDeImpressao() { capturaAtual = this; }
CapturaDeImpressao::~CapturaDeImpressao()
{
    if (capturaAtual == this)
        capturaAtual = nullptr;
}
const Trabalho& CapturaDeImpressao::ultimo() const { return trabalhos.last(); }

}  // namespace matricial
