/*
 * Finds a student by RGM and reports the titles of the whole family. BTNPesquisarClick resolves
 * the student to a family code, shows the name, responsible and series, and loads the family's
 * titles into titulos_. The window has no grid: those titles appear only in the report that
 * btImpClick builds. When the Tovane window has a student on screen, the constructor runs the same
 * search at once.
 */
#include "reports/finance/TFrm_pospag_osko.h"
#include "platform/ui/AvisoDeFalha.h"

#include "masterdata/AlunoEmTela.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Teclas.h"
#include "reports/finance/PosicaoDaFamilia.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_pospag_osko::TFrm_pospag_osko(QWidget* dono) : QDialog(dono), contexto_(contextoDaSessao())
{
    setObjectName(QStringLiteral("Frm_pospag_osko"));
    setWindowTitle(QStringLiteral("Posição de pagamentos"));
    auto* grade = new QGridLayout(this);
    mkrgm = new QLineEdit(this);
    mkrgm->setObjectName(QStringLiteral("mkrgm"));
    // Accepts digits only; text() leaves out the unfilled positions, so a short RGM such as "123"
    // still converts.
    mkrgm->setInputMask(QStringLiteral("99999;_"));
    auto botao = [this](const char* dica, const char* nome) {
        auto* b = new QPushButton(QString::fromUtf8(dica), this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        return b;
    };
    auto* pesquisar = botao("Pesquisar", "BTNPesquisar");
    auto* imprimir = botao("Imprimir", "btImp");
    auto* fechar = botao("Fechar", "SpeedButton6");
    auto rotulo = [this](const char* nome) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    MKNOM = rotulo("MKNOM");
    lres = rotulo("lres");
    lser = rotulo("lser");
    grade->addWidget(new QLabel(QStringLiteral("RGM:"), this), 0, 0);
    grade->addWidget(mkrgm, 0, 1);
    grade->addWidget(pesquisar, 0, 2);
    grade->addWidget(new QLabel(QStringLiteral("Nome:"), this), 1, 0);
    grade->addWidget(MKNOM, 1, 1, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Responsável:"), this), 2, 0);
    grade->addWidget(lres, 2, 1, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Série:"), this), 3, 0);
    grade->addWidget(lser, 3, 1, 1, 2);
    grade->addWidget(imprimir, 4, 0);
    grade->addWidget(fechar, 4, 2);
    connect(pesquisar, &QPushButton::clicked, this, &TFrm_pospag_osko::BTNPesquisarClick);
    connect(imprimir, &QPushButton::clicked, this, &TFrm_pospag_osko::btImpClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::enterAvanca(this);
    ui::escFecha(this);

    // The student on screen in the Tovane student window comes in with the
    // window, with the family's titles.
    if (const auto tovane = masterdata::alunoDaJanelaTovane(); tovane && tovane->registro.encontrado()) {
        // The search handler reads the RGM from this field, so it must be filled before the call.
        mkrgm->setText(masterdata::textoDe(tovane->registro.aluno, "ALUNUMMAT"));
        BTNPesquisarClick();
    }
}

void TFrm_pospag_osko::BTNPesquisarClick()
{
    bool ok = false;
    const int rgm = mkrgm->text().trimmed().toInt(&ok);
    if (ok) {
        // Padded to five digits, so 123 becomes "00123"; the lookup below uses this padded text.
        mkrgm->setText(QStringLiteral("%1").arg(rgm, 5, 10, QLatin1Char('0')));
        // A blank field or zero skips the lookup and keeps the current family, whose titles are
        // then read again.
        if (rgm > 0) {
            // Cleared before the lookup, so neither a failure nor an unknown RGM leaves the
            // previous student's data behind.
            titulos_.clear();
            familia_.clear();
            MKNOM->clear();
            lres->clear();
            lser->clear();
            const auto aluno = financeiro::alunoDaFamilia(contexto_.unidadeAtual, contexto_.ano, mkrgm->text());
            if (ui::mostraSeFalhou(aluno))
                return;
            // The query can succeed without finding a student; the labels and family code then
            // stay cleared.
            if (*aluno) {
                familia_ = (*aluno)->codigoDaFamilia;
                MKNOM->setText((*aluno)->nome);
                lres->setText((*aluno)->responsavel);
                lser->setText((*aluno)->serie);
            }
        }
    }
    const auto titulos = financeiro::titulosDaFamilia(contexto_.unidadeAtual, contexto_.ano, familia_);
    // On failure titulos_ is left as it was: empty if a lookup ran above, otherwise the earlier
    // titles.
    if (!ui::mostraSeFalhou(titulos))
        titulos_ = *titulos;
}

void TFrm_pospag_osko::btImpClick()
{
    // A new report is built on each click, using the titles in memory and today's date.
    relatorio::Relatorio r;
    financeiro::montaPosicaoDaFamilia(r, titulos_, QDate::currentDate());
    r.visualiza(this);
}
