/*
 * Searches discounts by date range, series and class, and prints them as landscape text in one of
 * two layouts. busca collects the boxes into a filter, buscar runs it and keeps the rows with the
 * filter that found them, and saida prints from that pair. The function keys call the same methods
 * as the buttons, so saida checks for itself that there is something to print.
 */
#include "reports/lists/Tfrm_END_des1.h"
#include "platform/ui/AvisoDeFalha.h"

#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_END_des1::Tfrm_END_des1(QWidget* dono)
    : JanelaDeLista(QStringLiteral("Tfrm_END_des1"), QStringLiteral("Relação Descontos"), dono, false)
{
    // Inserted at position 0 to stand above whatever the base window has already placed in the
    // body.
    corpo()->insertWidget(0, new QLabel(QStringLiteral("DESCONTOS - ENDEREÇO"), this));
    inicial_ = new QDateEdit(QDate::currentDate(), this);
    inicial_->setObjectName(QStringLiteral("dtpIni"));
    final_ = new QDateEdit(QDate::currentDate(), this);
    final_->setObjectName(QStringLiteral("dtpFin"));
    for (QDateEdit* d : {inicial_, final_}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    serie_ = combo(QStringLiteral("cbSer"), listas::seriesDeTodasAsUnidades());
    turma_ = combo(QStringLiteral("cbTur"), listas::letras(QLatin1Char('A'), QLatin1Char('G')));
    bolsistas_ = marca(QStringLiteral("Bolsistas 100%"), QStringLiteral("CB100"));
    campo(QStringLiteral("Inicial:"), inicial_);
    campo(QStringLiteral("Final:"), final_);
    campo(QStringLiteral("Série:"), serie_);
    campo(QStringLiteral("Turma:"), turma_);
    corpo()->addWidget(bolsistas_);
    auto* buscar = botao(QStringLiteral("Buscar (F5)"), QStringLiteral("btBuscar"));
    visualizar_ = botao(QStringLiteral("Visualizar (F6)"), QStringLiteral("btVis"));
    imprimir_ = botao(QStringLiteral("Imprimir (F7)"), QStringLiteral("btImp"));
    auto* fechar = botao(QStringLiteral("X"), QStringLiteral("BitBtn4"));
    visualizar_->hide();
    imprimir_->hide();
    linhaDeBotoes({buscar, visualizar_, imprimir_, fechar});
    connect(buscar, &QPushButton::clicked, this, &Tfrm_END_des1::buscar);
    connect(visualizar_, &QPushButton::clicked, this, [this] { saida(true); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { saida(false); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrm_END_des1::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F5: buscar(); return;
    // The keys work even while the buttons are hidden.
    case Qt::Key_F6: saida(true); return;
    case Qt::Key_F7: saida(false); return;
    // QDialog would close on Escape, so the key is stopped here and not passed to the base class.
    case Qt::Key_Escape: return;  // the close glyph closes this window
    default: JanelaDeLista::keyPressEvent(evento);
    }
}

descontos::Busca Tfrm_END_des1::busca() const
{
    descontos::Busca b;
    b.unidade = contexto_.unidadeDoCaption;
    b.anoLetivo = contexto_.ano;
    b.inicial = inicial_->date();
    b.final_ = final_->date();
    b.serie = serie_->currentText();
    b.turma = turma_->currentText();
    b.bolsistas100 = bolsistas_->isChecked();
    return b;
}

void Tfrm_END_des1::buscar()
{
    descontos::Busca b = busca();
    // A class without a series is dropped from both the box and the filter, so the window shows
    // what was really searched. With a blank series and class "B", both go out blank.
    if (b.serie.trimmed().isEmpty() && !b.turma.trimmed().isEmpty()) {
        turma_->setEditText(QString());
        b.turma.clear();
    }
    const auto linhas = descontos::busca(b);
    linhas_ = linhas ? *linhas : listas::Linhas{};
    // Holds the filter after the class was cleared, or nothing if the query failed. saida takes
    // the absence of a value to mean there is no list.
    ultimaBusca_ = linhas ? std::optional(b) : std::nullopt;
    ui::mostraSeFalhou(linhas);
    // The message is limited to a query that answered, since a failed one has just been reported.
    if (linhas && linhas_.isEmpty())
        ui::informa(QStringLiteral("Busca"), QStringLiteral("Nenhum registro encontrado."));
    visualizar_->setVisible(!linhas_.isEmpty());
    imprimir_->setVisible(!linhas_.isEmpty());
}

void Tfrm_END_des1::saida(bool visualizar)
{
    // F6 and F7 before a search, or on an empty one, have nothing to print.
    if (!ultimaBusca_ || linhas_.isEmpty())
        return;
    matricial::Trabalho t(matricial::formato66x132Paisagem());
    t.setTitulo(windowTitle());
    t.setVisualizar(visualizar);
    t.abre();
    // The layout follows the search that read the rows.
    if (ultimaBusca_->bolsistas100)
        descontos::imprimeBolsistas(t, linhas_, contexto_.nomeDaEscola);
    else
        descontos::imprimeDescontos(t, linhas_, *ultimaBusca_, contexto_.nomeDaEscola);
    t.fecha();
    // The rows and the filter are kept although the buttons go, so F6 and F7 can output the same
    // list again.
    visualizar_->hide();
    imprimir_->hide();
}
