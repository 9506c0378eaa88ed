#include "events/Tfim_gerar_eve.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "db/Banco.h"
#include "events/Catalogo.h"
#include "events/Contexto.h"
#include "events/GeracaoDeEventos.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

QString doisDigitos(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return QStringLiteral("%1").arg(ok && n >= 0 && n < 100 ? n : 0, 2, 10, QLatin1Char('0'));
}

}  // namespace

Tfim_gerar_eve::Tfim_gerar_eve(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("fim_gerar_eve"));
    setWindowTitle(QStringLiteral("Emissão de Carnes - Eventos"));
    unidade_ = sessao().UniNumero.left(2).trimmed().isEmpty() ? eventos::unidadeDaJanela() : sessao().UniNumero.left(2);
    ano_ = eventos::anoDaJanela();

    auto* g = new QGridLayout(this);
    cbSerie = new QComboBox;
    cbSerie->setObjectName(QStringLiteral("cbSerie"));
    cbSerie->addItem(QString());
    QSqlQuery series(db::ibdb());
    if (series.exec(QStringLiteral("SELECT CLACODSER FROM XOVDCLA")))
        while (series.next())
            cbSerie->addItem(series.value(0).toString());
    cbTurma = new QComboBox;
    cbTurma->setObjectName(QStringLiteral("cbTurma"));
    cbTurma->addItems({QString(), "A", "B", "C", "D", "E", "F"});
    cbEventos = new QComboBox;
    cbEventos->setObjectName(QStringLiteral("cbEventos"));
    edDia = new QLineEdit(QStringLiteral("00"));
    edDia->setObjectName(QStringLiteral("edDia"));
    edMes = new QLineEdit(QStringLiteral("00"));
    edMes->setObjectName(QStringLiteral("edMes"));
    for (QLineEdit* e : {edDia, edMes}) {
        e->setInputMask(QStringLiteral("99"));
        connect(e, &QLineEdit::editingFinished, e, [e] { e->setText(doisDigitos(e->text())); });
    }
    cbParcela = new QComboBox;
    cbParcela->setObjectName(QStringLiteral("cbParcela"));
    for (int i = 1; i <= 12; ++i)
        cbParcela->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    connect(cbParcela, &QComboBox::currentTextChanged, this, [this](const QString& p) { edMes->setText(doisDigitos(p)); });
    cbTipo = new QComboBox;
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItem(QStringLiteral("E - Eventos"));
    cbTipo->setEnabled(false);
    cbTipo->hide();
    edNosso = new QLineEdit(eventos::nossoNumeroDoAno(unidade_, ano_));
    edNosso->setObjectName(QStringLiteral("edNosso"));
    edNosso->hide();
    edRgm = new QLineEdit;
    edRgm->setObjectName(QStringLiteral("edRgm"));
    edRgm->hide();

    g->addWidget(new QLabel(QStringLiteral("Serie:")), 0, 0);
    g->addWidget(cbSerie, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Turma")), 0, 2);
    g->addWidget(cbTurma, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Eventos")), 1, 0);
    g->addWidget(cbEventos, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("DIA")), 2, 0);
    g->addWidget(edDia, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("MÊS")), 2, 2);
    g->addWidget(edMes, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("PARCELA:")), 3, 0);
    g->addWidget(cbParcela, 3, 1);
    auto* gerar = new QPushButton(QStringLiteral("Gerar Carnê"));
    gerar->setObjectName(QStringLiteral("SpeedButton2"));
    gerar->setAutoDefault(false);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"));
    fechar->setObjectName(QStringLiteral("btFechar"));
    fechar->setAutoDefault(false);
    g->addWidget(gerar, 4, 0, 1, 2);
    g->addWidget(fechar, 4, 2, 1, 2);
    status = new QLabel;
    status->setObjectName(QStringLiteral("status"));
    g->addWidget(status, 5, 0, 1, 4);
    g->addWidget(cbTipo, 6, 0);
    g->addWidget(edNosso, 6, 1);
    g->addWidget(edRgm, 6, 2);
    connect(gerar, &QPushButton::clicked, this, &Tfim_gerar_eve::SpeedButton2Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    carregaEventos();
    ui::enterAvanca(this);
    ui::escFecha(this);
}

void Tfim_gerar_eve::carregaEventos()
{
    cbEventos->clear();
    cbEventos->addItem(QString());
    for (const eventos::Evento& e : eventos::eventosDaUnidade(unidade_))
        cbEventos->addItem(e.codigo + QStringLiteral(" - ") + e.descricao);
}

void Tfim_gerar_eve::SpeedButton2Click()
{
    eventos::PedidoDeGeracao p;
    p.unidade = unidade_;
    p.ano = ano_;
    p.serie = cbSerie->currentText();
    p.turma = cbTurma->currentText();
    p.rgm = edRgm->text();
    p.tipo = cbTipo->currentText();
    p.evento = cbEventos->currentText();
    p.dia = edDia->text();
    p.mes = edMes->text();
    p.parcela = cbParcela->currentText();
    const QString recusa = eventos::recusaDoPedido(p, edNosso->text());
    if (!recusa.isEmpty()) {
        ui::erro(QStringLiteral("Mensagem"), recusa);
        return;
    }
    bool ok = false;
    const bool existente = eventos::parcelaJaGerada(p, &ok);
    if (!ok) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível verificar os títulos já gerados."));
        return;
    }
    if (existente
        && !ui::pergunta(QStringLiteral("Atenção"), QStringLiteral("Parcela já existe. Deseja regravar ?")))
        return;
    eventos::registraNoLog(
        eventos::linhaDeLogDaGeracao(p, existente, edNosso->text(), sessao().UsuarioLogado, momentoDoLog()));
    const eventos::ResultadoDaGeracao r = eventos::geraTitulos(p);
    if (!r.ok) {
        status->setText(QString());
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Nenhum título foi gerado: a geração foi desfeita.\n") + r.erro);
        return;
    }
    edNosso->setText(QString::number(r.proximoNumero));
    status->setText(QStringLiteral("%1 título(s) gerado(s), %2 regravado(s), %3 já pago(s) mantido(s).")
                        .arg(r.inseridos)
                        .arg(r.atualizados)
                        .arg(r.mantidos));
}

void Tfim_gerar_eve::done(int resultado)
{
    eventos::voltaAoMenuPrincipal();
    QDialog::done(resultado);
}
