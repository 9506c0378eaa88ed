#include "cnab/Linhas.h"

namespace cnab {

LeitorDeLinhas::LeitorDeLinhas(QIODevice& dispositivo, QCryptographicHash* identidade)
    : dispositivo_(dispositivo), identidade_(identidade)
{
}

bool LeitorDeLinhas::proxima(QString& linha)
{
    if (fim_ || dispositivo_.atEnd()) {
        fim_ = true;
        return false;
    }
    QByteArray bruta = dispositivo_.readLine();
    if (bruta.isEmpty() && !dispositivo_.atEnd()) {
        erro_ = dispositivo_.errorString();
        fim_ = true;
        return false;
    }
    ++numero_;
    if (bruta.endsWith("\r\n")) {
        bruta.chop(2);
        bruta.append('\n');
    }
    if (identidade_)
        identidade_->addData(bruta);
    if (bruta.endsWith('\n'))
        bruta.chop(1);
    if (bruta.endsWith('\r'))
        bruta.chop(1);
    linha = QString::fromLatin1(bruta);
    return true;
}

}  // namespace cnab
