#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace matricial {

class Trabalho;

// Where a port's pages go, read from the setting "IMPRESSORA_<PORTA>"
// (morvaline.conf or MORVALINE_IMPRESSORA_LPT1):
//   "fila:NOME"            the printer queue NOME as raw ESC/P data (lp -d NOME -o raw);
//                          "fila:" alone is the default queue
//   "dispositivo:/dev/usb/lp0"   the ESC/P data written to a device file
//   "arquivo:impressao.txt"      the pages as plain text in a file (form feed between pages)
//   "grafica:" or "grafica:NOME" the pages drawn through the system printer (default or NOME)
// The default for every port is "fila:".
struct Destino {
    enum class Tipo { Fila, Dispositivo, Arquivo, Grafica };
    Tipo tipo = Tipo::Fila;
    QString nome;
};
Destino destinoDaPorta(const QString& porta);
Destino leDestino(const QString& configuracao);

// The job as an Epson ESC/P stream: initialisation, page length, line
// spacing and pitch, each text at its absolute position (ESC $) with bold
// (ESC E / ESC F) and condensed (SI / DC2), CR LF per line, a form feed
// after each page.
QByteArray bytesEscP(const Trabalho& trabalho);
// The job as plain text: each page's lines (up to its last written line)
// ended by "\n", a form feed ("\f") after each page; UTF-8.
QByteArray textoSimples(const Trabalho& trabalho);

// Sends the job to its port's output; false with the reason in erro.
bool enviaParaSaida(const Trabalho& trabalho, QString* erro);

// Closing a job: hands it to the capture when one is installed, otherwise
// shows the preview (when the job asks) or sends it; a failed output is
// reported with ui::erro. A job with texts outside its pages is an error:
// the preview shows the pages with the message that names each text (page,
// line, column) and does not print; without preview the message is shown and
// nothing goes to the printer. The result is then false.
// Called by Trabalho::fecha().
bool encerraTrabalho(const Trabalho& trabalho);
// The message about the texts outside the pages; empty when there is none.
QString avisoDeTransbordo(const Trabalho& trabalho);

// While it lives, closed jobs are kept here instead of being shown or
// printed (tests, and callers that want the pages themselves).
class CapturaDeImpressao {
public:
    CapturaDeImpressao();
    ~CapturaDeImpressao();
    CapturaDeImpressao(const CapturaDeImpressao&) = delete;
    CapturaDeImpressao& operator=(const CapturaDeImpressao&) = delete;

    QList<Trabalho> trabalhos;
    const Trabalho& ultimo() const;
};

}  // namespace matricial
