/*
 * Lists the parcel map of one student or of the whole unit for a chosen kind. The search turns the
 * boxes into one query and keeps the rows in linhas_, and the print step passes them to
 * imprimeMapa with a fresh page header. Changing a box calls invalida, since the kept rows answer
 * the earlier choices.
 */
#include "events/TFRM_RelDividas.h"

#include "events/BuscaDeAluno.h"
#include "events/Contexto.h"
#include "events/RelatoriosDeDividas.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "db/Rgm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFRM_RelDividas::TFRM_RelDividas(QWidget* dono)
    : JanelaDeListagem(dono, QStringLiteral("FRM_RelDividas"), QStringLiteral("Refinanciamento de Dívidas"), Botoes{})
{
    CBaluno = new QComboBox;
    CBaluno->setObjectName(QStringLiteral("CBaluno"));
    CBaluno->setEditable(true);
    CBaluno->setInsertPolicy(QComboBox::NoInsert);
    ui::maiusculas(CBaluno->lineEdit());
    auto* localizar = new QPushButton(QStringLiteral("Localizar"));
    localizar->setObjectName(QStringLiteral("BitBtn1"));
    localizar->setAutoDefault(false);
    localizar->setToolTip(QStringLiteral("Localizar alunos a partir das iniciais do seu nome..."));
    EDrgm = new QLineEdit;
    EDrgm->setObjectName(QStringLiteral("EDrgm"));
    CBtipo = new QComboBox;
    CBtipo->setObjectName(QStringLiteral("CBtipo"));
    CBtipo->addItems({QStringLiteral(" Mensalidade"), QStringLiteral(" Matrícula")});
    // Starts with no kind, so busca can insist on a choice.
    CBtipo->setCurrentIndex(-1);
    campos()->addWidget(new QLabel(QStringLiteral("Aluno:")), 0, 0);
    campos()->addWidget(CBaluno, 0, 1);
    campos()->addWidget(localizar, 0, 2);
    campos()->addWidget(new QLabel(QStringLiteral("RGM:")), 1, 0);
    campos()->addWidget(EDrgm, 1, 1);
    campos()->addWidget(new QLabel(QStringLiteral("Tipo:")), 2, 0);
    campos()->addWidget(CBtipo, 2, 1);
    connect(localizar, &QPushButton::clicked, this, [this] { eventos::localizaAlunos(CBaluno, unidade_); });
    connect(CBaluno, &QComboBox::editTextChanged, this, &TFRM_RelDividas::invalida);
    // Unlike textChanged, textEdited fires for the user's typing and not for setText, so busca can
    // rewrite the box without calling invalida.
    connect(EDrgm, &QLineEdit::textEdited, this, &TFRM_RelDividas::invalida);
    connect(CBtipo, &QComboBox::currentIndexChanged, this, &TFRM_RelDividas::invalida);
    ui::escFecha(this);
}

// Returns kRecusada for a refused box, the result of falhou for a failed query, or the row count,
// where 0 means nothing was found.
int TFRM_RelDividas::busca()
{
    if (CBtipo->currentIndex() < 0) {
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("Escolha um tipo.   "));
        return kRecusada;
    }
    // A blank box searches every one.
    const QString digitado = EDrgm->text().trimmed();
    // Two kinds of empty are kept apart: an optional holding an empty string asks for all
    // students, while an optional without a value marks an RGM that couldn't be read and is
    // refused.
    const auto rgm = digitado.isEmpty() ? std::optional<QString>(QString()) : db::rgmComCincoDigitos(digitado);
    if (!rgm) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("RGM inválido: \"%1\".").arg(EDrgm->text()));
        return kRecusada;
    }
    EDrgm->setText(*rgm);
    const auto linhas = eventos::titulosDoMapa(
        unidade_, ano_, *rgm, CBtipo->currentIndex() == 1 ? eventos::Especie::Matricula : eventos::Especie::Mensalidade);
    if (!linhas)
        return falhou(linhas.mensagem());
    // Replaced after a good query; a refused or failed search returns before this and leaves the
    // earlier rows.
    linhas_ = *linhas;
    return int(linhas_.size());
}

// The kind is read from the box again and must match the one linhas_ was queried for, which is why
// a change of CBtipo calls invalida. The header's time is taken at printing.
void TFRM_RelDividas::imprime(matricial::Trabalho& t)
{
    eventos::imprimeMapa(t, linhas_,
                         CBtipo->currentIndex() == 1 ? eventos::Especie::Matricula : eventos::Especie::Mensalidade,
                         {ano_, eventos::escolaDaJanela(), QDateTime::currentDateTime()});
}
