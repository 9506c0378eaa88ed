// Layout of the student window: the search bar, the school-year panel, the
// personal-data panel and the photo with the main buttons.
#include "app/Sessao.h"
#include "masterdata/GrupoDeOpcoes.h"
#include "masterdata/JanelaDoAluno.h"
#include "platform/ui/Teclas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace masterdata {

namespace {

QStringList series(int edicao, bool tovane)
{
    QStringList ate9;
    for (int i = 1; i <= 9; ++i)
        ate9 << QStringLiteral("%1S").arg(i);
    const QStringList colegial{QStringLiteral("1C"), QStringLiteral("2C"), QStringLiteral("3C")};
    if (!tovane && edicao == 8)
        return {QStringLiteral("MM"), QStringLiteral("MT"), QStringLiteral("JD"), QStringLiteral("P1"), QStringLiteral("P2")};
    if (!tovane && edicao == 10)
        return QStringList{QStringLiteral("JD"), QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")} + ate9
               + colegial;
    if (!tovane && edicao == 14)
        return QStringList{QStringLiteral("M1"), QStringLiteral("J1"), QStringLiteral("J2"), QStringLiteral("P1"),
                           QStringLiteral("P2")}
               + ate9 + colegial;
    return QStringList{QStringLiteral("MA"), QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3")}
           + ate9.mid(0, 8) + colegial;
}

template <typename W>
W* nomeia(W* w, const char* nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

QLineEdit* caixa(QWidget* pai, const char* nome, int largura, bool maiuscula = false)
{
    auto* c = nomeia(new QLineEdit(pai), nome);
    if (largura > 0)
        c->setMaxLength(largura);
    if (maiuscula)
        ui::maiusculas(c);
    return c;
}

QLineEdit* caixaDeData(QWidget* pai, const char* nome)
{
    auto* c = caixa(pai, nome, 10);
    c->setInputMask(QStringLiteral("99/99/9999;_"));
    c->setMinimumWidth(72);
    return c;
}

QComboBox* lista(QWidget* pai, const char* nome, const QStringList& itens, bool editavel)
{
    auto* c = nomeia(new QComboBox(pai), nome);
    c->setEditable(editavel);
    c->addItems(itens);
    c->setCurrentIndex(-1);
    return c;
}

void poe(QGridLayout* g, int linha, int coluna, const QString& rotulo, QWidget* w, int largura = 1)
{
    g->addWidget(new QLabel(rotulo, g->parentWidget()), linha, coluna);
    g->addWidget(w, linha, coluna + 1, 1, largura);
}

}  // namespace

void JanelaDoAluno::montaTela()
{
    const bool tovane = edicao_ == Edicao::Tovane;
    // The window shows everything within 800 x 447: a compact font.
    QFont fonte = font();
    fonte.setPointSize(8);
    setFont(fonte);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(3);

    // Search bar.
    auto* barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("Localizar"), this));
    Ed_Localizar = caixa(this, "Ed_Localizar", 5);
    Ed_Localizar->setToolTip(QStringLiteral("Digite o número do RGM do aluno."));
    Ed_Localizar->setFixedWidth(70);
    barra->addWidget(Ed_Localizar);
    BtnLocalizar = nomeia(new QPushButton(QStringLiteral("Localizar"), this), "BtnLocalizar");
    BtnLocalizar->setToolTip(QStringLiteral("Localizar..."));
    barra->addWidget(BtnLocalizar);
    barra->addSpacing(12);
    barra->addWidget(new QLabel(QStringLiteral("Ano Letivo"), this));
    LBL_ANO_LETIVO = nomeia(new QLabel(this), "LBL_ANO_LETIVO");
    barra->addWidget(LBL_ANO_LETIVO);
    barra->addStretch();
    barra->addWidget(new QLabel(QStringLiteral("Opções"), this));
    cbOp = nomeia(new QComboBox(this), "cbOp");
    cbOp->setMinimumWidth(190);
    barra->addWidget(cbOp);
    btIr = nomeia(new QPushButton(QStringLiteral("Editar"), this), "btIr");
    barra->addWidget(btIr);
    SpeedButton6 = nomeia(new QPushButton(QStringLiteral("Fechar"), this), "SpeedButton6");
    barra->addWidget(SpeedButton6);
    raiz->addLayout(barra);

    auto* corpo = new QHBoxLayout;
    raiz->addLayout(corpo, 1);
    auto* rolagem = new QScrollArea(this);
    rolagem->setWidgetResizable(true);
    auto* paineis = new QWidget(rolagem);
    auto* colunaDosPaineis = new QVBoxLayout(paineis);
    colunaDosPaineis->setContentsMargins(0, 0, 0, 0);
    rolagem->setWidget(paineis);
    corpo->addWidget(rolagem, 1);

    // School-year panel.
    auto* his = new QGroupBox(QStringLiteral("H I S T Ó R I C O "), paineis);
    painelHistorico = his;
    auto* gh = new QGridLayout(his);
    gh->setVerticalSpacing(2);
    Ed_SERIE = lista(his, "Ed_SERIE", series(sessao().TipoEscola, tovane), true);
    Ed_TURMA = lista(his, "Ed_TURMA", {"A", "B", "C", "D", "E", "F", "G", "H"}, true);
    QStringList chamadas;
    for (int i = 1; i <= 20; ++i)
        chamadas << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 30; i <= 60; ++i)
        chamadas << QString::number(i);
    Ed_NCHAMADA = lista(his, "Ed_NCHAMADA", chamadas, true);
    Ed_PERIODO = lista(his, "Ed_PERIODO", {"M", "V", "N"}, true);
    for (QComboBox* c : {Ed_SERIE, Ed_TURMA, Ed_NCHAMADA, Ed_PERIODO}) {
        c->lineEdit()->setMaxLength(c == Ed_SERIE || c == Ed_NCHAMADA ? 2 : 1);
        if (tovane && c != Ed_NCHAMADA)
            ui::maiusculas(c->lineEdit());
    }
    poe(gh, 0, 0, QStringLiteral("Série"), Ed_SERIE);
    poe(gh, 0, 2, QStringLiteral("Turma"), Ed_TURMA);
    poe(gh, 0, 4, QStringLiteral("Nº"), Ed_NCHAMADA);
    poe(gh, 1, 0, QStringLiteral("Período"), Ed_PERIODO);
    QStringList tipos{QStringLiteral("N - Normal"), QStringLiteral("B - Bolsista"), QStringLiteral("D - Desconto"),
                      QStringLiteral("F - Filho de Professor"), QStringLiteral("S - Seguro Escola"),
                      QStringLiteral("T - Transferido")};
    if (!tovane)
        tipos << QStringLiteral("A - Abandono");
    RGTIPO_MATRICULA = nomeia(new GrupoDeOpcoes(QStringLiteral("Tipo de Matricula"), tipos, 3, his), "RGTIPO_MATRICULA");
    gh->addWidget(RGTIPO_MATRICULA, 2, 0, 1, 6);
    Ed_DESCONTO = caixa(his, "Ed_DESCONTO", 13);
    poe(gh, 3, 0, QStringLiteral("% Desconto"), Ed_DESCONTO);
    if (tovane) {
        ed_aluvaldes = caixa(his, "ed_aluvaldes", 13);
        poe(gh, 3, 2, QStringLiteral("Valor desc."), ed_aluvaldes);
    }
    ed_ALUDATDESAPOS = caixaDeData(his, "ed_ALUDATDESAPOS");
    poe(gh, 3, 4, QStringLiteral("Desconto Após"), ed_ALUDATDESAPOS);
    Ed_VENCIMENTO = caixa(his, "Ed_VENCIMENTO", 2);
    poe(gh, 4, 0, QStringLiteral("Dia do Vencimento"), Ed_VENCIMENTO);
    Ed_HISDATMAT = caixaDeData(his, "Ed_HISDATMAT");
    poe(gh, 1, 2, QStringLiteral("Data da Matrícula"), Ed_HISDATMAT);
    Ed_HISTRAN = caixaDeData(his, "Ed_HISTRAN");
    poe(gh, 1, 4, tovane ? QStringLiteral("Data Transferência") : QStringLiteral("Data Transf.:"), Ed_HISTRAN);
    Ed_RGMANTERIOR = caixa(his, "Ed_RGMANTERIOR", 5);
    poe(gh, 4, 4, QStringLiteral("RGM anterior"), Ed_RGMANTERIOR);
    if (!tovane) {
        Ed_VALOR = caixa(his, "Ed_VALOR", 13);
        poe(gh, 3, 2, QStringLiteral("Valor Mens.:"), Ed_VALOR);
        Ed_val_matr = caixa(his, "Ed_val_matr", 13);
        poe(gh, 4, 2, QStringLiteral("Valor Matric."), Ed_val_matr);
    }
    cbcar = nomeia(new QCheckBox(QStringLiteral("Gerar Carnê ?"), his), "cbcar");
    cb_HIS_ARQ_REM = nomeia(new QCheckBox(QStringLiteral("Associar ao Arquivo de Remessa ?"), his), "cb_HIS_ARQ_REM");
    gh->addWidget(cbcar, 5, 0, 1, 2);
    gh->addWidget(cb_HIS_ARQ_REM, 5, 2, 1, 3);
    if (!tovane) {
        CBox1HisCobMat = nomeia(new QCheckBox(QStringLiteral("Cobrar Mat. ?"), his), "CBox1HisCobMat");
        CBinter = nomeia(new QCheckBox(QStringLiteral("Integral?"), his), "CBinter");
        CBinter->setVisible(false);
        gh->addWidget(CBox1HisCobMat, 6, 0, 1, 2);
        gh->addWidget(CBinter, 6, 2, 1, 2);
    }
    SpeedButton2 = nomeia(new QPushButton(QStringLiteral("Excluir  Histórico"), his), "SpeedButton2");
    gh->addWidget(SpeedButton2, 6, 4, 1, 2);
    for (int c = 1; c < 6; c += 2)
        gh->setColumnStretch(c, 1);
    colunaDosPaineis->addWidget(his);

    // Personal-data panel.
    auto* pes = new QGroupBox(QStringLiteral("D A D O S  P E S S O A I S"), paineis);
    painelPessoal = pes;
    auto* gp = new QGridLayout(pes);
    gp->setVerticalSpacing(2);
    Ed_ALUNOMALU = caixa(pes, "Ed_ALUNOMALU", 50, true);
    poe(gp, 0, 0, QStringLiteral("Nome do Aluno"), Ed_ALUNOMALU, 3);
    Ed_ALUTIPSEX = lista(pes, "Ed_ALUTIPSEX", {"M", "F"}, true);
    Ed_ALUTIPSEX->lineEdit()->setMaxLength(1);
    poe(gp, 0, 4, QStringLiteral("Sexo"), Ed_ALUTIPSEX);
    Ed_ALUTIPNAC = caixa(pes, "Ed_ALUTIPNAC", 15, true);
    poe(gp, 1, 0, QStringLiteral("Nacionalidade"), Ed_ALUTIPNAC);
    Ed_ALUTIPNAT = caixa(pes, "Ed_ALUTIPNAT", 25, true);
    poe(gp, 1, 2, QStringLiteral("Naturalidade"), Ed_ALUTIPNAT);
    Ed_ALUTIPEST = lista(pes, "Ed_ALUTIPEST",
                         {"SP", "RJ", "RS", "BA", "PR", "AM", "PE", "PI", "DF", "MG", "GO", "RN", "AL", "PB", "TO", "PA"},
                         false);
    poe(gp, 1, 4, QStringLiteral("Estado"), Ed_ALUTIPEST);
    Ed_ALUDATNAS = caixaDeData(pes, "Ed_ALUDATNAS");
    poe(gp, 2, 0, QStringLiteral("Nascimento"), Ed_ALUDATNAS);
    Ed_ALUNUMRG = caixa(pes, "Ed_ALUNUMRG", 14, true);
    poe(gp, 2, 2, QStringLiteral("R.G."), Ed_ALUNUMRG);
    Ed_ALUDATRG = caixaDeData(pes, "Ed_ALUDATRG");
    poe(gp, 2, 4, QStringLiteral("Exp. RG."), Ed_ALUDATRG);
    Ed_ALUNUMCOD = caixa(pes, "Ed_ALUNUMCOD", 5);
    poe(gp, 3, 0, QStringLiteral("Responsável"), Ed_ALUNUMCOD);
    sbCADRESPON = nomeia(new QPushButton(QStringLiteral("Pesquisar"), pes), "sbCADRESPON");
    gp->addWidget(sbCADRESPON, 3, 2, 1, 2);
    RGTIPO_RES = nomeia(new GrupoDeOpcoes(QStringLiteral("Responsável Financeiro"),
                                          {QStringLiteral("M - Mâe"), QStringLiteral("P - Pai"), QStringLiteral("T - Terceiro")},
                                          3, pes),
                        "RGTIPO_RES");
    gp->addWidget(RGTIPO_RES, 5, 0, 1, 3);
    RG_ALURESPEDA = nomeia(new GrupoDeOpcoes(QStringLiteral("Responsável  Pedagógico"),
                                             {QStringLiteral("M - Mãe"), QStringLiteral("P - Pai"), QStringLiteral("A - Ambos")},
                                             3, pes),
                           "RG_ALURESPEDA");
    gp->addWidget(RG_ALURESPEDA, 5, 3, 1, 3);
    Ed_ALUQTPAR = caixa(pes, "Ed_ALUQTPAR", 4);
    poe(gp, 3, 4, QStringLiteral("Qtd Parcelas"), Ed_ALUQTPAR);
    Ed_ALUQTRESV = caixa(pes, "Ed_ALUQTRESV", 4);
    poe(gp, 4, 0, QStringLiteral("Qtd Par. Reserva"), Ed_ALUQTRESV);
    Ed_ALUQTMAT = caixa(pes, "Ed_ALUQTMAT", 4);
    poe(gp, 4, 2, QStringLiteral("Qtd Par. Material"), Ed_ALUQTMAT);
    Ed_RESNOMPAI = caixa(pes, "Ed_RESNOMPAI", 40, true);
    poe(gp, 6, 0, QStringLiteral("Nome do Pai"), Ed_RESNOMPAI, 5);
    Ed_RESNOMMAE = caixa(pes, "Ed_RESNOMMAE", 40, true);
    poe(gp, 7, 0, QStringLiteral("Nome da Mãe"), Ed_RESNOMMAE, 5);
    Ed_RESNUMTEL = caixa(pes, "Ed_RESNUMTEL", 15, true);
    poe(gp, 8, 0, QStringLiteral("Telefone"), Ed_RESNUMTEL);
    Ed_RESDESEND = caixa(pes, "Ed_RESDESEND", 40, true);
    poe(gp, 8, 2, QStringLiteral("Endereço"), Ed_RESDESEND, 3);
    Ed_RESVILA = caixa(pes, "Ed_RESVILA", 30, true);
    poe(gp, 9, 0, QStringLiteral("Vila"), Ed_RESVILA);
    Ed_RESDESBAI = caixa(pes, "Ed_RESDESBAI", 15, true);
    poe(gp, 9, 2, QStringLiteral("Bairro"), Ed_RESDESBAI);
    Ed_RESDESCID = caixa(pes, "Ed_RESDESCID", 15, true);
    poe(gp, 9, 4, QStringLiteral("Cidade"), Ed_RESDESCID);
    Ed_RESDESUFE = caixa(pes, "Ed_RESDESUFE", 2, true);
    poe(gp, 10, 0, QStringLiteral("Estado"), Ed_RESDESUFE);
    Ed_RESNUMCEP = caixa(pes, "Ed_RESNUMCEP", 8, true);
    poe(gp, 10, 2, QStringLiteral("CEP"), Ed_RESNUMCEP);
    btObs = nomeia(new QPushButton(QStringLiteral("Observações"), pes), "btObs");
    gp->addWidget(btObs, 11, 0, 1, 2);
    if (tovane) {
        Ed_RESCOMPLE = caixa(pes, "Ed_RESCOMPLE", 15, true);
        Ed_RESCOMPLE->setReadOnly(true);
        poe(gp, 10, 4, QStringLiteral("Complemento:"), Ed_RESCOMPLE);
        Ed_aludatmat = caixaDeData(pes, "Ed_aludatmat");
        poe(gp, 4, 4, QStringLiteral("Data da Entrada"), Ed_aludatmat);
        Cb9s = nomeia(new QCheckBox(QStringLiteral("Cumpre 9 series"), pes), "Cb9s");
        gp->addWidget(Cb9s, 11, 2, 1, 2);
        RGTIPO_cor = nomeia(new GrupoDeOpcoes(QStringLiteral("Cor / Raça"),
                                              {QStringLiteral("1 - Branca "), QStringLiteral("2 - Preta"),
                                               QStringLiteral("3 - Indigena"), QStringLiteral("4 - Parda"),
                                               QStringLiteral("5 - Amarela"), QStringLiteral("6 - Não declarada")},
                                              3, pes),
                            "RGTIPO_cor");
        gp->addWidget(RGTIPO_cor, 12, 0, 1, 6);
    } else {
        auto* certidao = new QGroupBox(QStringLiteral("Certidão Nasc."), pes);
        GB_CERTIDAO = nomeia(certidao, "GB_CERTIDAO");
        auto* gc = new QGridLayout(certidao);
        Ed_ALUNUMCN = caixa(certidao, "Ed_ALUNUMCN", 12, true);
        Ed_ALULIVCN = caixa(certidao, "Ed_ALULIVCN", 6, true);
        Ed_ALUFOLCN = caixa(certidao, "Ed_ALUFOLCN", 5, true);
        Ed_ALUNOMCA = caixa(certidao, "Ed_ALUNOMCA", 60, true);
        poe(gc, 0, 0, QStringLiteral("Nº:"), Ed_ALUNUMCN);
        poe(gc, 0, 2, QStringLiteral("LIV:"), Ed_ALULIVCN);
        poe(gc, 0, 4, QStringLiteral("FOL."), Ed_ALUFOLCN);
        poe(gc, 0, 6, QStringLiteral("CAR."), Ed_ALUNOMCA);
        certidao->setVisible(false);
        gp->addWidget(certidao, 12, 0, 1, 6);
    }
    Ed_ALUNUMTER = caixa(pes, "Ed_ALUNUMTER", 5);
    Ed_ALUNUMTER->setVisible(false);
    painelObs = nomeia(new QFrame(pes), "painelObs");
    auto* lo = new QVBoxLayout(painelObs);
    Memo_ALUOBS = nomeia(new QPlainTextEdit(painelObs), "Memo_ALUOBS");
    btCan = nomeia(new QPushButton(QStringLiteral("Ocultar"), painelObs), "btCan");
    lo->addWidget(Memo_ALUOBS);
    lo->addWidget(btCan, 0, Qt::AlignRight);
    painelObs->setFixedHeight(223);
    painelObs->setVisible(false);
    gp->addWidget(painelObs, 13, 0, 1, 6);
    for (int c = 1; c < 6; c += 2)
        gp->setColumnStretch(c, 1);
    colunaDosPaineis->addWidget(pes);
    colunaDosPaineis->addStretch();

    // Photo and main buttons.
    auto* direita = new QVBoxLayout;
    Im_alu = nomeia(new QLabel(this), "Im_alu");
    Im_alu->setFixedSize(110, 130);
    Im_alu->setFrameShape(QFrame::Box);
    Im_alu->setAlignment(Qt::AlignCenter);
    direita->addWidget(Im_alu);
    BtnNovo = nomeia(new QPushButton(QStringLiteral("Novo/Editar"), this), "BtnNovo");
    BtnGravar = nomeia(new QPushButton(QStringLiteral("Gravar"), this), "BtnGravar");
    BtnCancelar = nomeia(new QPushButton(QStringLiteral("Limpar"), this), "BtnCancelar");
    direita->addWidget(BtnNovo);
    direita->addWidget(BtnGravar);
    direita->addWidget(BtnCancelar);
    direita->addStretch();
    corpo->addLayout(direita);

    MemoUltimaBusca_ = nomeia(new QPlainTextEdit(this), "MemoUltimaBusca");
    MemoUltimaBusca_->setVisible(false);
}

}  // namespace masterdata
