/*
 * Shows one student and previews that student's booklet for a title type and a range of parcels.
 * The constructor copies the student from the student window when that is the parent, and
 * CarregaAluno then reads the record again and counts the rows found. That count is the gate:
 * BTNGerarCarne1Click does nothing unless it is exactly 1. Past the gate, the boxes become a
 * filter, the titles and the event catalogue are read, and both go to the report together with the
 * heading data kept from the opening window.
 */
#include "printing/TFrm_emssCarneIndividual_Unit.h"
#include "db/Consulta.h"
#include "db/Familias.h"

#include "app/Sessao.h"
#include "db/Banco.h"
#include "masterdata/JanelaDoAluno.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"
#include "printing/CarneIndividual.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// Read from the session at each call, so the student query and the title filter use the year in
// force at that moment, while anoDoAluno_ is set once in the constructor.
QString anoSelecionado() { return sessao().AnoLetivo; }

}  // namespace

TFrm_emssCarneIndividual_Unit::TFrm_emssCarneIndividual_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_emssCarneIndividual_Unit"));
    setWindowTitle(QStringLiteral("Geração de Carnês - Individual"));
    auto* grade = new QGridLayout(this);
    mkrgm = new QLineEdit(this);
    mkrgm->setObjectName(QStringLiteral("mkrgm"));
    mkrgm->setReadOnly(true);
    mkrgm->setMaxLength(5);
    MKNOM = new QLabel(this);
    MKNOM->setObjectName(QStringLiteral("MKNOM"));
    lser = new QLabel(this);
    lser->setObjectName(QStringLiteral("lser"));
    lres = new QLabel(this);
    lres->setObjectName(QStringLiteral("lres"));
    grade->addWidget(new QLabel(QStringLiteral("RGM:"), this), 0, 0);
    grade->addWidget(mkrgm, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Nome:"), this), 1, 0);
    grade->addWidget(MKNOM, 1, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Série:"), this), 2, 0);
    grade->addWidget(lser, 2, 1);
    grade->addWidget(new QLabel(QStringLiteral("Responsável:"), this), 3, 0);
    grade->addWidget(lres, 3, 1, 1, 3);

    auto* tipos = new QGroupBox(QStringLiteral("Tipo de Pagamento"), this);
    tipos->setObjectName(QStringLiteral("rgTipPag"));
    auto* colunaTipos = new QVBoxLayout(tipos);
    rgTipPag = new QButtonGroup(this);
    // The position in this list is the button id that tipo() turns into a letter: 0 is P, 1 is M,
    // 2 is R and 3 is E. Both lists must keep the same order.
    const char* const itens[] = {"Pagamento de Mensalidade", "Matrícula", "Reserva de Matrícula", "Eventos"};
    for (int i = 0; i < 4; ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(itens[i]), tipos);
        item->setObjectName(QStringLiteral("rgTipPag%1").arg(i));
        rgTipPag->addButton(item, i);
        colunaTipos->addWidget(item);
    }
    rgTipPag->button(0)->setChecked(true);
    grade->addWidget(tipos, 4, 0, 1, 2);

    Ed_mesi = new QLineEdit(QStringLiteral("01"), this);
    Ed_mesi->setObjectName(QStringLiteral("Ed_mesi"));
    ed_mesf = new QLineEdit(QStringLiteral("01"), this);
    ed_mesf->setObjectName(QStringLiteral("ed_mesf"));
    ecodeve = new QLineEdit(QStringLiteral("0"), this);
    ecodeve->setObjectName(QStringLiteral("ecodeve"));
    lcodeve = new QLabel(QStringLiteral("Cod. Evento"), this);
    grade->addWidget(new QLabel(QStringLiteral("Parcela Inicial"), this), 4, 2);
    grade->addWidget(Ed_mesi, 4, 3);
    grade->addWidget(new QLabel(QStringLiteral("Parcela Final"), this), 5, 2);
    grade->addWidget(ed_mesf, 5, 3);
    grade->addWidget(lcodeve, 6, 2);
    grade->addWidget(ecodeve, 6, 3);
    auto* gerar = new QPushButton(QStringLiteral("Imprimir Carnês"), this);
    gerar->setObjectName(QStringLiteral("BTNGerarCarne1"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("SpeedButton6"));
    // Without this, Enter in one of the boxes would press a button of the dialog.
    for (QPushButton* b : {gerar, fechar})
        b->setAutoDefault(false);
    grade->addWidget(gerar, 7, 2);
    grade->addWidget(fechar, 7, 3);
    connect(gerar, &QPushButton::clicked, this, &TFrm_emssCarneIndividual_Unit::BTNGerarCarne1Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    connect(rgTipPag, &QButtonGroup::idClicked, this, &TFrm_emssCarneIndividual_Unit::rgTipPagClick);
    ui::escFecha(this);
    // setChecked does not emit idClicked, so the handler is called once by hand; otherwise the
    // event box would show although the first type is selected.
    rgTipPagClick();

    // The student on screen in the student window that opens the booklet.
    anoDoAluno_ = anoSelecionado();
    // With another parent, or none, the cast gives null: the RGM box stays empty, the test below
    // reads it as 0, and no student is loaded.
    if (auto* janela = qobject_cast<masterdata::JanelaDoAluno*>(dono)) {
        const masterdata::RegistroDoAluno& r = janela->registro();
        anoDoAluno_ = janela->AnoLetivoCadAluno();
        rgmNaJanela_ = r.aluno.value(QStringLiteral("ALUNUMMAT")).toString();
        nomeNaJanela_ = r.aluno.value(QStringLiteral("ALUNOMALU")).toString();
        turmaNaJanela_ = r.historico.value(QStringLiteral("HISTIPTUR")).toString();
        mkrgm->setText(rgmNaJanela_);
        MKNOM->setText(nomeNaJanela_);
        lser->setText(r.historico.value(QStringLiteral("HISNUMSER")).toString());
        lres->setText(r.responsavel.value(QStringLiteral("RESNOMPAI")).toString());
    }
    if (mkrgm->text().trimmed().toInt() > 0)
        CarregaAluno();
}

void TFrm_emssCarneIndividual_Unit::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Each activation reloads the student of the RGM box.
    if (sessao().AlunoSelecionado.trimmed().toInt() > 0 && mkrgm->text().trimmed().toInt() > 0)
        CarregaAluno();
}

// Reloads the student of the RGM box and leaves in alunosCarregados_ how many rows matched. It can
// run again and again, from the constructor, from showEvent or by name through Qt's invocation,
// because it resets the count and the labels itself.
void TFrm_emssCarneIndividual_Unit::CarregaAluno()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    db::ConsultaPreparada q(db::ibdb());
    // The history and class joins can give more than one row for a student. Two matching XOVDHIS
    // rows in the year, for example, make the count at least 2, and the print button then does
    // nothing. The text from familiaDoAluno stands between AND and ORDER BY, so it has to be a
    // plain condition.
    q.prepare(QStringLiteral("SELECT ALUNUMMAT, ALUNOMALU, HISNUMSER, RESNOMPAI, HISTIPTUR FROM XOVDALU, XOVDHIS, XOVDRES, "
                             "XOVDCLA WHERE ALUNUMUNI = ? AND ALUNUMUNI = HISNUMUNI AND ALUNUMMAT = HISNUMMAT "
                             "AND HISANOLET = ? AND ALUNUMMAT = ? AND HISNUMUNI = CLANUMUNI AND HISNUMSER = CLACODSER AND ")
              + db::familiaDoAluno() + QStringLiteral(" ORDER BY HISNUMSER, HISTIPTUR, HISNUMCHA"));
    q.addBindValue(sessao().UnidadeAtual);
    q.addBindValue(anoSelecionado());
    q.addBindValue(mkrgm->text());
    const bool lido = q.exec();
    // Restored before the result is looked at, so the error box does not open under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    // Reset ahead of the failure return: after a failed read the old name may still be on screen,
    // but printing is blocked.
    alunosCarregados_ = 0;
    if (!lido) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler o aluno."));
        return;
    }
    MKNOM->clear();
    lser->clear();
    lres->clear();
    while (q.next()) {
        // The first row fills the labels; later rows are only counted.
        if (++alunosCarregados_ == 1) {
            mkrgm->setText(q.value(0).toString());
            MKNOM->setText(q.value(1).toString());
            lser->setText(q.value(2).toString());
            lres->setText(q.value(3).toString());
            // Fills the heading data only when the opening window gave no RGM. Otherwise a reload
            // changes the labels, and the booklet keeps the name and class taken from that window.
            if (rgmNaJanela_.isEmpty()) {
                rgmNaJanela_ = q.value(0).toString();
                nomeNaJanela_ = q.value(1).toString();
                turmaNaJanela_ = q.value(4).toString();
            }
        }
    }
}

QString TFrm_emssCarneIndividual_Unit::tipo() const
{
    static const char* const letras[] = {"P", "M", "R", "E"};
    // checkedId is -1 when no button is checked; that case falls back to P instead of reading
    // outside the list.
    const int id = rgTipPag->checkedId();
    return QString::fromLatin1(letras[id < 0 ? 0 : id]);
}

void TFrm_emssCarneIndividual_Unit::rgTipPagClick()
{
    const bool eventos = tipo() == QLatin1String("E");
    lcodeve->setVisible(eventos);
    ecodeve->setVisible(eventos);
    // The print reads this box even while it is hidden, so a code typed for an event must not stay
    // behind when another type is chosen.
    if (!eventos)
        ecodeve->setText(QStringLiteral("0"));
}

void TFrm_emssCarneIndividual_Unit::BTNGerarCarne1Click()
{
    // Zero rows means no student or a failed read, and more than one means an ambiguous one; both
    // end here without a message.
    if (alunosCarregados_ != 1)
        return;
    bool ok = false;
    // Only the success flag matters: the filter below receives the text of the box, not the
    // number.
    Ed_mesi->text().trimmed().toInt(&ok);
    if (!ok) {
        ui::informa(QStringLiteral("MORVALINE"), QStringLiteral("Mes incorreto"));
        return;
    }
    carnes::FiltroDoCarne f;
    f.unidade = sessao().UnidadeAtual;
    f.ano = anoSelecionado();
    f.rgm = mkrgm->text();
    f.tipo = tipo();
    f.parcelaInicial = Ed_mesi->text();
    f.parcelaFinal = ed_mesf->text();
    f.codigoEvento = ecodeve->text().trimmed().toInt();
    const auto titulos = carnes::titulosDoCarne(f);
    const auto eventos = carnes::eventosDoCatalogo(f.unidade);
    // A failed read of either list stops the print with a message, while a successful read without
    // titles ends quietly just below.
    if (!titulos || !eventos) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os títulos do carnê."));
        return;
    }
    if (titulos->isEmpty())
        return;
    carnes::DadosDoCarne dados;
    dados.escola = contextoDaSessao().escolaDoCaption.left(15);
    dados.logo = sessao().Logotipo;
    dados.cnpj = sessao().UniCnpj;
    dados.anoDoAluno = anoDoAluno_;
    dados.rgm = rgmNaJanela_;
    dados.nome = nomeNaJanela_;
    dados.turma = turmaNaJanela_;
    dados.eventos = *eventos;
    carnes::relatorioDoCarne(*titulos, dados, f.tipo)->visualiza(this);
}
