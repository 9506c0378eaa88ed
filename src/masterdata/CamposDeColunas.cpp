/*
 * Builds labelled boxes in a grid, each tied to a column name and a type, and moves values between
 * them and a database row. adiciona records each box in campos_, and the other methods walk that
 * list, so boxes must be added before a row is shown or read back. Values come back in the order
 * the boxes were added, as column and value pairs.
 */
#include "masterdata/CamposDeColunas.h"

#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace masterdata {

QLineEdit* CamposDeColunas::adiciona(QGridLayout* grade, int linha, int coluna, const QString& rotulo,
                                     const QString& nomeDaColuna, int largura, Tipo tipo, Caixa caixa)
{
    // The parent is the widget the grid is installed on; parentWidget() is null for a grid not yet
    // set on a widget.
    auto* caixaDeTexto = new QLineEdit(grade->parentWidget());
    caixaDeTexto->setObjectName(nomeDaColuna.toUpper());
    if (largura > 0)
        caixaDeTexto->setMaxLength(largura);
    // Set after largura, so a date box takes 10 characters whatever width was passed.
    if (tipo == Tipo::Data)
        caixaDeTexto->setMaxLength(10);
    if (caixa == Caixa::Alta && tipo == Tipo::Texto)
        ui::maiusculas(caixaDeTexto);
    if (caixa == Caixa::Baixa)
        QObject::connect(caixaDeTexto, &QLineEdit::textEdited, caixaDeTexto, [caixaDeTexto](const QString& texto) {
            // setText moves the cursor to the end, so its position is saved and put back to allow
            // typing in the middle. setText does not emit textEdited, so the handler does not call
            // itself again.
            const int pos = caixaDeTexto->cursorPosition();
            caixaDeTexto->setText(texto.toLower());
            caixaDeTexto->setCursorPosition(pos);
        });
    auto* etiqueta = new QLabel(rotulo, grade->parentWidget());
    etiqueta->setBuddy(caixaDeTexto);
    // Each logical column takes two grid columns, label then box: coluna 1 uses grid columns 2 and
    // 3.
    grade->addWidget(etiqueta, linha, coluna * 2);
    grade->addWidget(caixaDeTexto, linha, coluna * 2 + 1);
    campos_ << Campo{caixaDeTexto, rotulo, nomeDaColuna.toUpper(), tipo};
    return caixaDeTexto;
}

void CamposDeColunas::mostra(const QSqlRecord& registro)
{
    for (const Campo& c : campos_) {
        const QVariant v = registro.value(c.coluna);
        // A column the record lacks also reads as null, so showing an empty record clears the
        // boxes.
        if (v.isNull())
            c.caixa->clear();
        else if (c.tipo == Tipo::Data)
            c.caixa->setText(ui::dataBR(v.toDate()));
        else
            c.caixa->setText(v.toString().trimmed());
    }
}

void CamposDeColunas::limpa()
{
    for (const Campo& c : campos_)
        c.caixa->clear();
}

std::optional<QList<QPair<QString, QVariant>>> CamposDeColunas::valores() const
{
    QList<QPair<QString, QVariant>> lista;
    for (const Campo& c : campos_) {
        const QString texto = c.caixa->text().trimmed();
        QVariant v = texto;
        bool ok = true;
        if (c.tipo == Tipo::Data) {
            // A blank date or integer box becomes a null of its own type, not an empty text, and
            // is accepted as valid.
            v = texto.isEmpty() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(ui::leDataBR(texto, &ok));
        } else if (c.tipo == Tipo::Inteiro) {
            v = texto.isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(texto.toInt(&ok));
            // Limits integers to what fits a 16-bit column: "40000" converts to an int but is
            // refused here.
            ok = ok && (texto.isEmpty() || qAbs(v.toInt()) <= 32767);
        }
        if (!ok) {
            ui::avisa(QStringLiteral("Atenção"), QStringLiteral("O conteúdo do campo \"") + c.rotulo
                                                     + QStringLiteral("\" não é válido; corrija-o antes de gravar."));
            c.caixa->setFocus();
            // The first bad box ends the reading, with the focus on it, so a caller never gets a
            // partial list.
            return std::nullopt;
        }
        lista << qMakePair(c.coluna, v);
    }
    return lista;
}

}  // namespace masterdata
