#include "reports/delinquency/Tfrm_Ina_pelud.h"

#include "app/Sessao.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Mensagens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

using namespace inadimplencia;

Tfrm_Ina_pelud::Tfrm_Ina_pelud(QWidget* dono) : Tfrm_Ina_pelud(dono, QStringLiteral("Tfrm_Ina_pelud")) {}

Tfrm_Ina_pelud::Tfrm_Ina_pelud(QWidget* dono, const QString& classe)
    : JanelaDeAtrasados(dono, classe, QStringLiteral("INADIMPLÊNCIA - TELEFONES"))
{
    CBarq_ = new QCheckBox(QStringLiteral("arq. excel"), this);
    CBarq_->setObjectName(QStringLiteral("CBarq"));
    llin_ = new QLabel(this);
    llin_->setObjectName(QStringLiteral("llin"));
    extras()->addWidget(CBarq_);
    extras()->addWidget(llin_, 1);
}

FiltroDeAtrasados Tfrm_Ina_pelud::filtro(const QDate& hoje) const
{
    FiltroDeAtrasados f;
    f.unidade = contexto_.unidade;
    f.inicio = dtpIni_->date();
    f.fim = dtpFin_->date();
    f.serie = cbSer_->currentText();
    f.turma = cbTur_->currentText();
    f.tiposExcluidos = {QStringLiteral("D")};
    if (sessao().TipoEscola == 3)
        f.tiposExcluidos << QStringLiteral("R");
    f.vencidoAntesDe = hoje;
    f.corte = Corte::Antes1950;
    f.anoLetivo = QString::number(f.inicio.year());
    f.banco = codigoDoBanco();
    return f;
}

bool Tfrm_Ina_pelud::flocaser(int ano, const QString& rgm)
{
    const auto it = classes_.constFind(QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0')) + QLatin1Char('|') + rgm);
    classeAtual_ = it == classes_.constEnd() ? QString() : *it;
    return it != classes_.constEnd();
}

bool Tfrm_Ina_pelud::busca()
{
    if (!mesmoAno())
        return false;
    limpaTurmaSemSerie();
    linhas_ = buscaAtrasados(filtro(QDate::currentDate()));
    if (!linhas_) {
        escondeBotoes();
        return false;
    }
    return mostraResultado(!linhas_->isEmpty());
}

void Tfrm_Ina_pelud::imprime(bool visualizar)
{
    if (!linhas_)
        return;
    const auto classes = classesDosUltimosAnos(contexto_.unidade, contexto_.anoLetivo.toInt());
    if (!classes)
        return;
    classes_ = *classes;
    if (CBarq_->isChecked()) {
        QString erro;
        const bool ok = gravaExportacao(QStringLiteral("relcarina.txt"), *linhas_, &erro, [this](const Linha& l) {
            llin_->setText(texto(l, "CARNUMMAT") + QStringLiteral("-") + texto(l, "ALUNOMALU"));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        if (!ok) {
            ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível gravar \"relcarina.txt\".\n") + erro);
            return;
        }
        ui::informa(QStringLiteral("Informação"), QStringLiteral("Exportação Finalizada"));
        linhas_.reset();
    } else {
        matricial::Trabalho t(matricial::formato66x80());
        t.setTitulo(QStringLiteral("Inadimplência - Telefones"));
        t.setVisualizar(visualizar);
        t.abre();
        CabecalhoDaLista c = cabecalho(colunasDoLayout(LayoutDaLista::TelefonesAluno));
        c.banco = nomeDoBanco();
        imprimeLista(t, c, LayoutDaLista::TelefonesAluno, *linhas_, [this](int ano, const QString& rgm) {
            return flocaser(ano, rgm) ? classeAtual_ : QString();
        });
        t.fecha();
    }
    escondeBotoes();
}
