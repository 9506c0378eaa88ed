/*
 * Registers the font files built into the program and makes the fonts for printouts from them.
 * Both fonte and carregaAvisando go through carrega, whose static result means the files are read
 * once, on whichever call comes first.
 */
#include "platform/ui/FontesDosImpressos.h"
#include "platform/ui/Mensagens.h"

#include <QFontDatabase>

namespace fontes {

QString nome(Familia familia)
{
    return familia == Familia::Fixa ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Sans");
}

QStringList arquivos()
{
    QStringList lista;
    for (const char* face : {"LiberationSans", "LiberationMono"})
        for (const char* estilo : {"Regular", "Bold", "Italic", "BoldItalic"})
            lista << QStringLiteral(":/fontes/%1-%2.ttf").arg(QLatin1String(face), QLatin1String(estilo));
    return lista;
}

bool carrega(QString* erro)
{
    // Loaded once per process; what went wrong then is told to every caller.
    static const QString falha = [] {
        // addApplicationFont answers -1 on failure. The first file that fails ends the loop, so
        // those after it are not registered.
        for (const QString& arquivo : arquivos())
            if (QFontDatabase::addApplicationFont(arquivo) < 0)
                return QStringLiteral("A fonte %1 dos impressos não carregou.").arg(arquivo);
        return QString();
    }();
    if (erro)
        *erro = falha;
    return falha.isEmpty();
}

void carregaAvisando()
{
    static bool avisado = false;
    QString erro;
    if (carrega(&erro) || avisado)
        return;
    // Set before the message goes up, so a call made meanwhile stays silent.
    avisado = true;
    ui::avisa(QStringLiteral("Fontes dos impressos"),
              erro + QStringLiteral(" Os relatórios sairão com as fontes desta máquina e podem quebrar as "
                                    "linhas e as páginas em outros lugares."));
}

QFont fonte(Familia familia, double pontos, bool negrito, bool italico, bool sublinhado)
{
    // The faces must be registered before the name is looked up. A failure is not reported here;
    // the style hint below then guides the substitute.
    carrega();
    QFont q(nome(familia));
    q.setStyleHint(familia == Familia::Fixa ? QFont::TypeWriter : QFont::SansSerif);
    q.setFixedPitch(familia == Familia::Fixa);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setPointSizeF(pontos);
    q.setBold(negrito);
    q.setItalic(italico);
    q.setUnderline(sublinhado);
    return q;
}

}  // namespace fontes
