#include "masterdata/JanelaDoAluno.h"

#include "app/FormRegistry.h"
#include "app/Sessao.h"
#include "app/TFrm_MORVALINE_Unit.h"
#include "masterdata/AbasDoResponsavel.h"
#include "masterdata/GrupoDeOpcoes.h"
#include "masterdata/OperacoesDoAluno.h"
#include "masterdata/TFrm_CON_ALUNO_Unit.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace masterdata {

namespace {

const QString kTipos = QStringLiteral("NBDFSTA");
const QString kFinanceiro = QStringLiteral("MPT");
const QString kPedagogico = QStringLiteral("MPA");

QString texto(const QSqlRecord& r, const char* coluna) { return r.value(QString::fromLatin1(coluna)).toString().trimmed(); }

// A number as the boxes show it: "###0.00" with a decimal comma.
QString decimal(double valor) { return QString::number(valor, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); }

QString dataDe(const QSqlRecord& r, const char* coluna) { return ui::dataBR(r.value(QString::fromLatin1(coluna)).toDate()); }

void poeTexto(QComboBox* c, const QString& t) { c->setEditText(t); }

void editavel(QLineEdit* caixa, bool sim)
{
    if (!caixa)
        return;
    caixa->setReadOnly(!sim);
    caixa->setStyleSheet(sim ? QStringLiteral("background: white;") : QStringLiteral("background: #d4d0c8;"));
}

}  // namespace

JanelaDoAluno::JanelaDoAluno(Edicao edicao, QWidget* dono) : QDialog(dono), edicao_(edicao)
{
    setWindowTitle(QStringLiteral("Cadastro de Alunos"));
    resize(800, 447);
    montaTela();
    conecta();
    TFrm_MORVALINE_Unit* principal = sessao().principal;
    ano_ = principal ? principal->anoLetivo() : QString::number(QDate::currentDate().year());
    LBL_ANO_LETIVO->setText(ano_);
    preencheOperacoes(cbOp, edicao_);
    preparaEdicao();
    SaiEdicao();
    MemoUltimaBusca_->clear();
    btIr->setEnabled(false);
    mostraFoto(QString());
    ui::escFecha(this);
    ui::enterAvanca(this);
}

JanelaDoAluno::~JanelaDoAluno() = default;

void JanelaDoAluno::conecta()
{
    connect(Ed_Localizar, &QLineEdit::editingFinished, this, &JanelaDoAluno::localizaRgm);
    connect(BtnLocalizar, &QPushButton::clicked, this, &JanelaDoAluno::BtnLocalizarClick);
    connect(BtnNovo, &QPushButton::clicked, this, &JanelaDoAluno::BtnNovoClick);
    connect(BtnGravar, &QPushButton::clicked, this, &JanelaDoAluno::BtnGravarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &JanelaDoAluno::BtnCancelarClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &JanelaDoAluno::SpeedButton2Click);
    connect(sbCADRESPON, &QPushButton::clicked, this, &JanelaDoAluno::BitBtn1Click);
    connect(btIr, &QPushButton::clicked, this, &JanelaDoAluno::btIrClick);
    connect(SpeedButton6, &QPushButton::clicked, this, &QDialog::close);
    connect(btObs, &QPushButton::clicked, this, [this] {
        painelObs->setVisible(true);
        Memo_ALUOBS->setFocus();
    });
    connect(btCan, &QPushButton::clicked, this, [this] { painelObs->setVisible(false); });
    connect(RGTIPO_MATRICULA, &GrupoDeOpcoes::clicado, this, &JanelaDoAluno::tipoDeMatriculaEscolhido);
    connect(RGTIPO_RES, &GrupoDeOpcoes::clicado, this, [this](int i) {
        financeiro_ = kFinanceiro.mid(i, 1);
        focusNextChild();
    });
    connect(RG_ALURESPEDA, &GrupoDeOpcoes::clicado, this, [this](int i) {
        pedagogico_ = kPedagogico.mid(i, 1);
        focusNextChild();
    });
    if (RGTIPO_cor)
        connect(RGTIPO_cor, &GrupoDeOpcoes::clicado, this, [this](int i) {
            cor_ = QString::number(i + 1);
            focusNextChild();
        });
    connect(Ed_ALUNUMCOD, &QLineEdit::editingFinished, this, &JanelaDoAluno::familiaDigitada);
    connect(Ed_VENCIMENTO, &QLineEdit::editingFinished, this, &JanelaDoAluno::vencimentoDeixado);
    connect(ed_ALUDATDESAPOS, &QLineEdit::editingFinished, this, &JanelaDoAluno::descontoAposDeixado);
    ui::maiusculas(Ed_ALUTIPSEX->lineEdit());
}

void JanelaDoAluno::preparaEdicao()
{
    if (edicao_ == Edicao::Tovane)
        return;
    const int tipo = sessao().TipoEscola;
    if (tipo == 1)
        GB_CERTIDAO->setVisible(true);
    if (tipo == 5 || tipo == 12 || tipo == 8)
        CBinter->setVisible(true);
}

QString JanelaDoAluno::rgm() const { return Ed_Localizar->text().trimmed(); }

void JanelaDoAluno::mostraFoto(const QString& rgm)
{
    const QImage foto = fotoDoAluno(rgm);
    if (foto.isNull())
        Im_alu->clear();
    else
        Im_alu->setPixmap(QPixmap::fromImage(foto).scaled(Im_alu->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void JanelaDoAluno::localizaRgm()
{
    mostraFoto(QString());
    const QString t = Ed_Localizar->text().trimmed();
    if (t.isEmpty())
        return;
    bool ok = false;
    const long long n = t.toLongLong(&ok);
    if (!ok) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("'") + t + QStringLiteral("' não é um número válido."));
        return;
    }
    if (n > 0)
        Ed_Localizar->setText(*cincoDigitos(t.left(5)));
}

void JanelaDoAluno::BtnLocalizarClick()
{
    RGTIPO_MATRICULA->setItemIndex(-1);
    RGTIPO_RES->setItemIndex(-1);
    RG_ALURESPEDA->setItemIndex(-1);
    mostraFoto(QString());
    const QString t = Ed_Localizar->text().trimmed();
    if (t.isEmpty()) {
        const QString escolhido = abrePesquisaDeAlunos(this);
        if (!escolhido.isEmpty()) {
            Ed_Localizar->setText(escolhido);
            BtnLocalizarClick();
        }
        return;
    }
    bool ok = false;
    const long long n = t.toLongLong(&ok);
    if (!ok) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("'") + t + QStringLiteral("' não é um número válido."));
        return;
    }
    if (n <= 0) {
        LimpaHistorico();
        LimpaAluno();
        SaiEdicao();
        Ed_Localizar->clear();
        return;
    }
    SaiEdicao();
    const QString codigo = *cincoDigitos(t.left(5));
    Ed_Localizar->setText(codigo);
    const auto lido = carregaRegistro(sessao().UnidadeAtual, ano_, codigo);
    if (!lido)
        return;
    if (!lido->encontrado()) {
        ui::informa(QStringLiteral("Atenção"), QStringLiteral("Registro não localizado, tente novamente."));
        return;
    }
    registro_ = *lido;
    EntraEdicao();
    if (edicao_ == Edicao::Generica)
        sessao().UltimoRGMLocalizado = codigo;
    mostraFoto(codigo);
    LimpaHistorico();
    MostraHistorico();
    LimpaAluno();
    MostraAluno();
    MostraResponsavel();
    modo_ = QString::fromLatin1(kModoEdicao);
    btIr->setEnabled(true);
    if (Ed_SERIE->isEnabled())
        Ed_SERIE->setFocus();
}

void JanelaDoAluno::BtnNovoClick()
{
    const QString t = Ed_Localizar->text().trimmed();
    if (numeroDe(t) != 0) {
        const auto lido = carregaRegistro(sessao().UnidadeAtual, ano_, *cincoDigitos(t.left(5)));
        if (lido && lido->encontrado()) {
            BtnLocalizarClick();
            return;
        }
    }
    // The numbers of a new student are taken when it is saved.
    Ed_Localizar->clear();
    registro_ = RegistroDoAluno();
    LimpaHistorico();
    LimpaAluno();
    if (edicao_ == Edicao::Generica)
        sbCADRESPON->setEnabled(false);
    Ed_HISDATMAT->setText(ui::dataBR(QDate::currentDate()));
    EntraEdicao();
    modo_ = QString::fromLatin1(kModoInclusao);
    if (edicao_ == Edicao::Generica) {
        RGTIPO_MATRICULA->setItemIndex(0);
        tipoDeMatriculaEscolhido(0);
        cbcar->setChecked(true);
    }
    Ed_ALUNOMALU->setFocus();
}

void JanelaDoAluno::BtnGravarClick()
{
    ContextoDoCadastro contexto{edicao_, sessao().UnidadeAtual, ano_, modo_};
    if (modo_.isEmpty())
        return;
    const bool novo = modo_ == QLatin1String(kModoInclusao);
    const ResultadoDaGravacao r = gravaCadastro(ficha(), contexto);
    if (!r.gravado)
        return;
    LimpaTela();
    modo_.clear();
    // A new student's number shows in the search box, ready to be found.
    if (novo)
        Ed_Localizar->setText(r.rgm);
}

void JanelaDoAluno::BtnCancelarClick()
{
    LimpaTela();
    modo_.clear();
    Ed_Localizar->setFocus();
}

void JanelaDoAluno::LimpaTela()
{
    RGTIPO_MATRICULA->setItemIndex(-1);
    RGTIPO_RES->setItemIndex(-1);
    RG_ALURESPEDA->setItemIndex(-1);
    mostraFoto(QString());
    LimpaHistorico();
    LimpaAluno();
    Ed_ALUNUMCOD->clear();
    Ed_Localizar->clear();
    registro_ = RegistroDoAluno();
    SaiEdicao();
    btIr->setEnabled(false);
    cbOp->setCurrentIndex(-1);
}

void JanelaDoAluno::SpeedButton2Click()
{
    excluiHistorico(sessao().UnidadeAtual, ano_, ficha(), registro_.temHistorico());
    if (registro_.encontrado()) {
        if (const auto his = CarregaHistorico(sessao().UnidadeAtual, ano_, rgm()))
            registro_.historico = *his;
    }
    LimpaHistorico();
    MostraHistorico();
}

void JanelaDoAluno::BitBtn1Click()
{
    const auto codigo = cincoDigitos(Ed_ALUNUMCOD->text());
    if (!codigo) {
        Ed_ALUNUMCOD->setText(QStringLiteral("00000"));
        return;
    }
    Ed_ALUNUMCOD->setText(*codigo);
    // The editor works on the family stored for the student; a code typed
    // over it opens nothing.
    const auto familia = CarregaResponsavel(texto(registro_.aluno, "ALUNUMCOD"));
    if (!familia)
        return;
    registro_.responsavel = *familia;
    if (registro_.responsavel.isEmpty() || texto(registro_.responsavel, "RESNUMCOD") != *codigo)
        return;
    abreAbasDoResponsavel(*this);
}

void JanelaDoAluno::recarregaResponsavel()
{
    if (registro_.responsavel.isEmpty())
        return;
    if (const auto familia = CarregaResponsavel(texto(registro_.responsavel, "RESNUMCOD")))
        registro_.responsavel = *familia;
    MostraResponsavel();
}

void JanelaDoAluno::btIrClick()
{
    if (numeroDe(rgm()) <= 0)
        return;
    if (cbOp->currentIndex() < 0) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Você deve selecionar uma opção antes de clicar aqui."));
        cbOp->setFocus();
        return;
    }
    executaOperacao(*this, cbOp->currentIndex());
}

void JanelaDoAluno::done(int resultado)
{
    if (TFrm_MORVALINE_Unit* principal = sessao().principal)
        principal->Lmem()->setText(QStringLiteral("Menu Principal"));
    QDialog::done(resultado);
}

void JanelaDoAluno::EntraEdicao()
{
    RGTIPO_RES->setItemIndex(kFinanceiro.indexOf(financeiro_.isEmpty() ? QStringLiteral("?") : financeiro_));
    RG_ALURESPEDA->setItemIndex(kPedagogico.indexOf(pedagogico_.isEmpty() ? QStringLiteral("?") : pedagogico_));
    Ed_Localizar->setEnabled(false);
    BtnLocalizar->setEnabled(false);
    BtnNovo->setEnabled(false);
    BtnGravar->setEnabled(true);
    painelHistorico->setEnabled(true);
    painelPessoal->setEnabled(true);
    if (edicao_ == Edicao::Generica)
        cbcar->setChecked(false);
    const bool livre = !anoFechado(sessao().UnidadeAtual, ano_);
    for (QWidget* w : {static_cast<QWidget*>(Ed_SERIE), static_cast<QWidget*>(Ed_TURMA),
                       static_cast<QWidget*>(Ed_NCHAMADA), static_cast<QWidget*>(Ed_PERIODO)})
        w->setEnabled(livre);
}

void JanelaDoAluno::SaiEdicao()
{
    Ed_Localizar->setEnabled(true);
    BtnLocalizar->setEnabled(true);
    BtnNovo->setEnabled(true);
    BtnGravar->setEnabled(false);
    painelHistorico->setEnabled(false);
    painelPessoal->setEnabled(false);
}

void JanelaDoAluno::LimpaHistorico()
{
    const bool tovane = edicao_ == Edicao::Tovane;
    for (QComboBox* c : {Ed_SERIE, Ed_TURMA, Ed_NCHAMADA, Ed_PERIODO})
        poeTexto(c, QString());
    RGTIPO_MATRICULA->setItemIndex(-1);
    tipoDeMatriculaEscolhido(-1);
    const QString zero = tovane ? QString() : QStringLiteral("0");
    Ed_DESCONTO->setText(zero);
    Ed_VENCIMENTO->setText(zero);
    if (Ed_VALOR)
        Ed_VALOR->setText(zero);
    if (Ed_val_matr)
        Ed_val_matr->setText(zero);
    valorBruto_.clear();
    cobrarMaterial_.clear();
    Ed_HISDATMAT->clear();
    Ed_HISTRAN->clear();
    for (QCheckBox* c : {cbcar, CBox1HisCobMat, cb_HIS_ARQ_REM, CBinter})
        if (c)
            c->setChecked(false);
}

void JanelaDoAluno::MostraHistorico()
{
    const QSqlRecord& h = registro_.historico;
    if (h.isEmpty())
        return;
    poeTexto(Ed_SERIE, texto(h, "HISNUMSER"));
    poeTexto(Ed_TURMA, texto(h, "HISTIPTUR"));
    poeTexto(Ed_NCHAMADA, texto(h, "HISNUMCHA"));
    poeTexto(Ed_PERIODO, texto(h, "HISTIPPER"));
    const QString tipo = texto(h, "HISTIPMAT");
    const int indice = tipo.size() == 1 ? kTipos.indexOf(tipo) : -1;
    RGTIPO_MATRICULA->setItemIndex(indice < RGTIPO_MATRICULA->quantidade() ? indice : -1);
    tipoDeMatriculaEscolhido(RGTIPO_MATRICULA->itemIndex());
    cbcar->setChecked(texto(h, "HIS_CARNE") == QLatin1String("S"));
    cb_HIS_ARQ_REM->setChecked(texto(h, "HIS_ARQ_REM") == QLatin1String("S"));
    const double valor = h.value(QStringLiteral("HISVALOR")).toDouble();
    if (edicao_ == Edicao::Tovane) {
        cobrarMaterial_ = texto(h, "HISCOBMAT");
        if (valor > 0)
            valorBruto_ = decimal(valor);
    } else {
        CBox1HisCobMat->setChecked(texto(h, "HISCOBMAT") == QLatin1String("S"));
        CBinter->setChecked(texto(h, "HISPERI") == QLatin1String("S"));
        Ed_VALOR->setText(valor > 0 ? decimal(valor) : QStringLiteral("0"));
        const double matricula = h.value(QStringLiteral("HISVALORM")).toDouble();
        Ed_val_matr->setText(matricula > 0 ? decimal(matricula) : QStringLiteral("0"));
    }
    Ed_HISTRAN->setText(dataDe(h, "HISTRAN"));
    Ed_HISDATMAT->setText(dataDe(h, "HISDATMAT"));
}

void JanelaDoAluno::LimpaAluno()
{
    for (QLineEdit* c : {Ed_ALUNOMALU, Ed_ALUTIPNAC, Ed_ALUTIPNAT, Ed_ALUDATNAS, Ed_ALUNUMRG, Ed_ALUDATRG, Ed_ALUNUMCOD,
                         Ed_ALUQTPAR, Ed_ALUQTRESV, Ed_ALUQTMAT, Ed_RESNOMPAI, Ed_RESNOMMAE, Ed_RESNUMTEL, Ed_RESDESEND,
                         Ed_RESVILA, Ed_RESDESBAI, Ed_RESDESCID, Ed_RESDESUFE, Ed_RESNUMCEP, Ed_RESCOMPLE, Ed_ALUNUMCN,
                         Ed_ALULIVCN, Ed_ALUFOLCN, Ed_ALUNOMCA, Ed_ALUNUMTER, Ed_aludatmat, ed_ALUDATDESAPOS})
        if (c)
            c->clear();
    poeTexto(Ed_ALUTIPSEX, QString());
    Ed_ALUTIPEST->setCurrentIndex(-1);
    financeiro_.clear();
    pedagogico_.clear();
    cor_.clear();
    RGTIPO_RES->setItemIndex(-1);
    RG_ALURESPEDA->setItemIndex(-1);
    if (RGTIPO_cor)
        RGTIPO_cor->setItemIndex(-1);
    if (Cb9s)
        Cb9s->setChecked(false);
    if (ed_aluvaldes)
        ed_aluvaldes->setText(QStringLiteral("0"));
    Memo_ALUOBS->clear();
    painelObs->setVisible(false);
}

void JanelaDoAluno::MostraAluno()
{
    const QSqlRecord& a = registro_.aluno;
    const bool tovane = edicao_ == Edicao::Tovane;
    Ed_ALUNOMALU->setText(texto(a, "ALUNOMALU"));
    poeTexto(Ed_ALUTIPSEX, texto(a, "ALUTIPSEX"));
    Ed_ALUTIPNAC->setText(texto(a, "ALUTIPNAC"));
    Ed_ALUTIPNAT->setText(texto(a, "ALUTIPNAT"));
    Ed_ALUTIPEST->setCurrentIndex(Ed_ALUTIPEST->findText(texto(a, "ALUTIPEST")));
    Ed_ALUDATNAS->setText(dataDe(a, "ALUDATNAS"));
    Ed_ALUNUMRG->setText(texto(a, "ALUNUMRG"));
    Ed_ALUDATRG->setText(dataDe(a, "ALUDATRG"));
    Ed_ALUQTPAR->setText(texto(a, "ALUQTPAR"));
    Ed_ALUQTRESV->setText(texto(a, "ALUQTRESV"));
    Ed_ALUQTMAT->setText(texto(a, "ALUQTMAT"));
    financeiro_ = texto(a, "ALUMAERES");
    pedagogico_ = texto(a, "ALURESPEDA");
    RGTIPO_RES->setItemIndex(financeiro_.size() == 1 ? kFinanceiro.indexOf(financeiro_) : -1);
    RG_ALURESPEDA->setItemIndex(pedagogico_.size() == 1 ? kPedagogico.indexOf(pedagogico_) : -1);
    const double desconto = a.value(QStringLiteral("ALUPERDES")).toDouble();
    Ed_DESCONTO->setText(desconto > 0 ? decimal(desconto) : (tovane ? QString() : QStringLiteral("0")));
    if (!texto(a, "ALUNUMTER").isEmpty())
        Ed_ALUNUMTER->setText(texto(a, "ALUNUMTER"));
    const int dia = a.value(QStringLiteral("ALUDATVEN")).toInt();
    if (tovane)
        Ed_VENCIMENTO->setText(texto(a, "ALUDATVEN"));
    else
        Ed_VENCIMENTO->setText(dia > 0 ? QString::number(dia) : QStringLiteral("0"));
    if (!texto(a, "ALUNUMCOD").isEmpty())
        Ed_ALUNUMCOD->setText(texto(a, "ALUNUMCOD"));
    ed_ALUDATDESAPOS->setText(dataDe(a, "ALUDATDESAPOS"));
    Memo_ALUOBS->setPlainText(a.value(QStringLiteral("ALUOBS")).toString());
    if (tovane) {
        Ed_aludatmat->setText(dataDe(a, "ALUDATMAT"));
        cor_ = texto(a, "ALUTIPCOR");
        const int c = cor_.toInt();
        RGTIPO_cor->setItemIndex(c >= 1 && c <= 6 ? c - 1 : -1);
        ed_aluvaldes->setText(texto(a, "ALUVALDES").replace(QLatin1Char('.'), QLatin1Char(',')));
        Cb9s->setChecked(texto(a, "ALUNUM9S") == QLatin1String("S"));
    } else {
        Ed_ALUNUMCN->setText(texto(a, "ALUNUMCN"));
        Ed_ALULIVCN->setText(texto(a, "ALULIVCN"));
        Ed_ALUFOLCN->setText(texto(a, "ALUFOLCN"));
        Ed_ALUNOMCA->setText(texto(a, "ALUNOMCA"));
    }
}

void JanelaDoAluno::MostraResponsavel()
{
    Ed_ALUNUMCOD->setText(cincoDigitos(Ed_ALUNUMCOD->text()).value_or(QStringLiteral("00000")));
    mostraFamilia(registro_.responsavel);
    sbCADRESPON->setEnabled(!registro_.responsavel.isEmpty());
}

void JanelaDoAluno::mostraFamilia(const QSqlRecord& r)
{
    Ed_RESNOMPAI->setText(texto(r, "RESNOMPAI"));
    Ed_RESNOMMAE->setText(texto(r, "RESNOMMAE"));
    Ed_RESNUMTEL->setText(texto(r, "RESNUMTEL"));
    Ed_RESNUMCEP->setText(texto(r, "RESNUMCEP"));
    Ed_RESDESCID->setText(texto(r, "RESDESCID"));
    Ed_RESDESUFE->setText(texto(r, "RESDESUFE"));
    Ed_RESDESBAI->setText(texto(r, "RESDESBAI"));
    Ed_RESDESEND->setText(texto(r, "RESDESEND"));
    Ed_RESVILA->setText(texto(r, "RESVILA"));
    if (Ed_RESCOMPLE)
        Ed_RESCOMPLE->setText(texto(r, "RESCOMPLE"));
}

void JanelaDoAluno::familiaDigitada()
{
    // A new student typed into an existing family shows that family, so the
    // save does not write blank boxes over it.
    if (modo_ != QLatin1String(kModoInclusao) || numeroDe(Ed_ALUNUMCOD->text()) <= 0)
        return;
    const auto familia = CarregaResponsavel(Ed_ALUNUMCOD->text());
    if (familia && !familia->isEmpty()) {
        Ed_ALUNUMCOD->setText(*cincoDigitos(Ed_ALUNUMCOD->text()));
        mostraFamilia(*familia);
    }
}

void JanelaDoAluno::tipoDeMatriculaEscolhido(int indice)
{
    const bool comDesconto = indice == 1 || indice == 2;
    editavel(Ed_DESCONTO, comDesconto);
    editavel(ed_aluvaldes, comDesconto);
}

void JanelaDoAluno::vencimentoDeixado()
{
    const QString t = Ed_VENCIMENTO->text().trimmed();
    if (t.isEmpty())
        return;
    bool ok = false;
    const int dia = t.toInt(&ok);
    if (!ok) {
        Ed_VENCIMENTO->clear();
    } else if (dia < 0 || dia > 31) {
        ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Você deve digitar um número entre 01 até 31."));
        Ed_VENCIMENTO->clear();
        Ed_VENCIMENTO->setFocus();
    }
}

void JanelaDoAluno::descontoAposDeixado()
{
    bool ok = false;
    const QDate d = ui::leDataBR(ed_ALUDATDESAPOS->text(), &ok);
    ed_ALUDATDESAPOS->setText(ok ? ui::dataBR(d) : QString());
}

QString JanelaDoAluno::letraDoTipo() const
{
    const int i = RGTIPO_MATRICULA->itemIndex();
    return i >= 0 ? kTipos.mid(i, 1) : QString();
}

FichaDoAluno JanelaDoAluno::ficha() const
{
    FichaDoAluno f;
    f.rgm = rgm();
    f.codigoFamilia = Ed_ALUNUMCOD->text();
    f.codigoTerceiro = Ed_ALUNUMTER->text();
    f.nome = Ed_ALUNOMALU->text();
    f.sexo = Ed_ALUTIPSEX->currentText();
    f.nacionalidade = Ed_ALUTIPNAC->text();
    f.naturalidade = Ed_ALUTIPNAT->text();
    f.estado = Ed_ALUTIPEST->currentText();
    f.nascimento = Ed_ALUDATNAS->text();
    f.rg = Ed_ALUNUMRG->text();
    f.dataRg = Ed_ALUDATRG->text();
    f.respFinanceiro = financeiro_;
    f.respPedagogico = pedagogico_;
    f.percDesconto = Ed_DESCONTO->text();
    f.diaVencimento = Ed_VENCIMENTO->text();
    f.descontoApos = ed_ALUDATDESAPOS->text();
    f.qtdParcelas = Ed_ALUQTPAR->text();
    f.qtdReserva = Ed_ALUQTRESV->text();
    f.qtdMaterial = Ed_ALUQTMAT->text();
    f.observacoes = Memo_ALUOBS->toPlainText();
    f.serie = Ed_SERIE->currentText();
    f.turma = Ed_TURMA->currentText();
    f.chamada = Ed_NCHAMADA->currentText();
    f.periodo = Ed_PERIODO->currentText();
    f.tipoMatricula = letraDoTipo();
    f.dataMatricula = Ed_HISDATMAT->text();
    f.dataTransferencia = Ed_HISTRAN->text();
    f.gerarCarne = cbcar->isChecked();
    f.arquivoRemessa = cb_HIS_ARQ_REM->isChecked();
    f.nomePai = Ed_RESNOMPAI->text();
    f.nomeMae = Ed_RESNOMMAE->text();
    f.telefone = Ed_RESNUMTEL->text();
    f.endereco = Ed_RESDESEND->text();
    f.vila = Ed_RESVILA->text();
    f.bairro = Ed_RESDESBAI->text();
    f.cidade = Ed_RESDESCID->text();
    f.estadoFamilia = Ed_RESDESUFE->text();
    f.cep = Ed_RESNUMCEP->text();
    if (edicao_ == Edicao::Tovane) {
        f.valorDesconto = ed_aluvaldes->text();
        f.cor = cor_;
        f.dataEntrada = Ed_aludatmat->text();
        f.noveSeries = Cb9s->isChecked();
        f.valorMensal = valorBruto_;
        f.cobrarMaterial = cobrarMaterial_ == QLatin1String("S");
    } else {
        f.certidaoNumero = Ed_ALUNUMCN->text();
        f.certidaoLivro = Ed_ALULIVCN->text();
        f.certidaoFolha = Ed_ALUFOLCN->text();
        f.certidaoCartorio = Ed_ALUNOMCA->text();
        f.cobrarMaterial = CBox1HisCobMat->isChecked();
        f.integral = CBinter->isChecked();
        f.valorMensal = Ed_VALOR->text();
        f.valorMatricula = Ed_val_matr->text();
    }
    return f;
}

}  // namespace masterdata
