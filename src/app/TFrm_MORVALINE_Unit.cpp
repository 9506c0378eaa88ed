#include "app/TFrm_MORVALINE_Unit.h"

#include "app/SinaisDeTermino.h"

#include "app/Acesso.h"
#include "app/FormRegistry.h"
#include "app/ItensDeMenu.h"
#include "app/JanelaDeArquivosPendentes.h"
#include "app/Programas.h"
#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "app/TFrm_PasswordDlg_Unit.h"
#include "app/Tfrm_senha.h"
#include "app/Unidade.h"
#include "db/Banco.h"
#include "db/Configuracao.h"
#include "db/Consulta.h"
#include "db/Recibo.h"
#include "db/Saida.h"
#include "db/UnidadeDeTrabalho.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/InstanciaUnica.h"
#include "platform/ui/FontesDosImpressos.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Tela.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>
#include <QHash>
#include <QIcon>
#include <QToolBar>
#include <QVBoxLayout>

#include <chrono>
#include <map>
#include <cstdio>

TFrm_MORVALINE_Unit::TFrm_MORVALINE_Unit(QWidget* pai) : QMainWindow(pai)
{
    setObjectName(QStringLiteral("Frm_MORVALINE_Unit"));
    sessao().principal = this;
    // A session shutdown or Ctrl+C ends the program from its first moment,
    // a box shown before the login included: before the window is shown
    // there is no period of work to close; after, closing the window ends
    // the log.
    sinais_ = new SinaisDeTermino(this);
    connect(sinais_, &SinaisDeTermino::terminoPedido, this, [this] {
        if (construida_) {
            close();
            return;
        }
        pedeTerminacao();
        // The application's loop has not started, so its end reaches no box
        // shown meanwhile: each is closed here.
        for (int i = 0; i < 16; ++i) {
            auto* caixa = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!caixa || !caixa->isVisible())
                break;
            caixa->reject();
        }
    });
    sinais_->instala();
    montaTela();
    montaMenus();

    // Another copy running: it comes to the front and this one ends, saying
    // so (that window may be on another display).
    const QString usuarioDoSistema = qEnvironmentVariable("USER");
    instancia_ = new ui::InstanciaUnica(QCoreApplication::applicationName() + QLatin1Char('-') + usuarioDoSistema, this);
    if (instancia_->outraCopiaRodando(true)) {
        const QString tela = instancia_->telaDaOutraCopia();
        const QString texto =
            QStringLiteral("O MORVALINE já está aberto%1 nesta estação%2. Aquela janela foi chamada para a frente; esta "
                           "abertura do programa termina.")
                .arg(usuarioDoSistema.isEmpty() ? QString() : QStringLiteral(" para o usuário %1").arg(usuarioDoSistema),
                     tela.isEmpty() ? QString() : QStringLiteral(", na tela %1").arg(tela));
        std::fputs(("MORVALINE: " + texto + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        if (ui::temTela())
            ui::avisa(QStringLiteral("MORVALINE"), texto);
        pedeTerminacao();
    }
    connect(instancia_, &ui::InstanciaUnica::ativacaoPedida, this, [this] {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
    });

    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowTitle(QStringLiteral("MORVALINE - Sistema Financeiro Escolar") + QString(42, QLatin1Char(' '))
                   + QStringLiteral("Versão: ") + Sessao::VersaoSistema);
    if (!terminacaoPedida_) {
        // A settings file with lines the program cannot read is said at
        // start; the lines it can read still count.
        const QStringList problemas = db::problemasDaConfiguracao();
        if (!problemas.isEmpty())
            ui::avisa(QStringLiteral("Atenção"), QStringLiteral("Configuração com problemas:\n") + problemas.join(QLatin1Char('\n')));
        ConectaBanco();
    }
    // Panel 0 holds today's date from the window's creation on.
    auto* painel0 = new QLabel(ui::dataBR(QDate::currentDate()), StatusBar1_);
    painel0->setObjectName(QStringLiteral("StatusBar1Painel0"));
    painel0->setMinimumWidth(200);
    auto* painel1 = new QLabel(StatusBar1_);
    painel1->setMinimumWidth(50);
    StatusBar1_->addWidget(painel0);
    StatusBar1_->addWidget(painel1);
    construida_ = true;
}

TFrm_MORVALINE_Unit::~TFrm_MORVALINE_Unit()
{
    Sessao& s = sessao();
    if (s.principal && s.principal != this)
        return;  // another main window has taken over
    // Its state goes with it: no window reads a year or unit of a main window that is gone.
    s.principal = nullptr;
    s.AnoLetivo.clear();
    s.AnosLetivos.clear();
    s.LegendaUnidade.clear();
    s.Logotipo = QImage();
}

void TFrm_MORVALINE_Unit::montaTela()
{
    auto* central = new QWidget(this);
    auto* coluna = new QVBoxLayout(central);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    auto* topo = new QWidget(central);
    topo->setObjectName(QStringLiteral("PanelTopo"));
    auto* linha = new QHBoxLayout(topo);
    Lmem_ = new QLabel(QStringLiteral("Menu Principal"), topo);
    Lmem_->setObjectName(QStringLiteral("Lmem"));
    LUNI_ = new QLabel(topo);
    LUNI_->setObjectName(QStringLiteral("LUNI"));
    LUNI_->setAlignment(Qt::AlignCenter);
    pUSU_ = new QLabel(topo);
    pUSU_->setObjectName(QStringLiteral("pUSU"));
    CBANO_ = new QComboBox(topo);
    CBANO_->setObjectName(QStringLiteral("CBANO"));
    CBANO_->setEditable(false);
    // The session follows the year box: the chosen year and every year listed.
    auto anosNaSessao = [this] {
        QStringList anos;
        for (int i = 0; i < CBANO_->count(); ++i)
            anos << CBANO_->itemText(i);
        sessao().AnosLetivos = anos;
        sessao().AnoLetivo = CBANO_->currentText();
        mudaAnoDoPeriodo(CBANO_->currentText());
    };
    connect(CBANO_, &QComboBox::currentTextChanged, this, anosNaSessao);
    connect(CBANO_->model(), &QAbstractItemModel::rowsInserted, this, anosNaSessao);
    connect(CBANO_->model(), &QAbstractItemModel::rowsRemoved, this, anosNaSessao);
    connect(CBANO_->model(), &QAbstractItemModel::modelReset, this, anosNaSessao);
    connect(CBANO_->model(), &QAbstractItemModel::dataChanged, this, anosNaSessao);
    linha->addWidget(Lmem_);
    linha->addStretch();
    linha->addWidget(LUNI_);
    linha->addStretch();
    linha->addWidget(pUSU_);
    linha->addWidget(new QLabel(QStringLiteral("Ano Letivo:"), topo));
    linha->addWidget(CBANO_);
    coluna->addWidget(topo);
    // The tool bar goes under the top panel when it is built, after the
    // login (barraDeFerramentas).

    fundo_ = new QLabel(central);
    fundo_->setObjectName(QStringLiteral("Image1"));
    fundo_->setScaledContents(true);
    fundo_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    fundo_->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1f4e79, stop:1 #9dc3e6);"));
    coluna->addWidget(fundo_, 1);

    memolog_ = new QPlainTextEdit(central);
    memolog_->setObjectName(QStringLiteral("memolog"));
    memolog_->setVisible(false);
    sessao().PainelDeLog = memolog_;
    setCentralWidget(central);

    StatusBar1_ = new QStatusBar(this);
    StatusBar1_->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1_);
}

QString TFrm_MORVALINE_Unit::anoLetivo() const { return CBANO_->currentText(); }

QString TFrm_MORVALINE_Unit::unidadeDoCaption() const { return LUNI_->text().left(2); }

void TFrm_MORVALINE_Unit::preencheAnosLetivos()
{
    CBANO_->clear();
    const db::Resultado anos = db::executa(QStringLiteral("SELECT PARDATLET FROM XOVDPAR ORDER BY PARDATLET"));
    if (!anos) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Os anos letivos não puderam ser lidos.\n") + anos.mensagem());
        return;
    }
    for (const QSqlRecord& ano : anos.linhas)
        CBANO_->addItem(ano.value(0).toString());
    CBANO_->setCurrentIndex(CBANO_->count() - 1);
}

void TFrm_MORVALINE_Unit::ConectaBanco()
{
    memolog_->clear();
    arquivoDoInicio_.clear();
    QString motivo;
    switch (db::ConectaBanco(QDir::currentPath(), &motivo)) {
    case db::ResultadoConexao::SemCaminho:
        ui::erro(QStringLiteral("Erro de Sistema"),
                 QStringLiteral("Banco de dados não encontrado.\nO programa será fechado."));
        pedeTerminacao();
        break;
    case db::ResultadoConexao::Falhou:
        ui::erro(QStringLiteral("Erro de Sistema"),
                 QStringLiteral("Impossível conectar ao Banco de Dados.\nO programa será fechado.")
                     + (motivo.isEmpty() ? QString() : QStringLiteral("\n\n") + motivo));
        pedeTerminacao();
        break;
    case db::ResultadoConexao::Conectado: {
        // The engine has just put its own handlers in place, which ignore a
        // session shutdown or Ctrl+C: ours again, before any box.
        sinais_->instala();
        // A run of this workstation that was stored but stopped before its
        // file took its name gets its file now.
        QStringList arquivos = db::concluiArquivosPendentes();
        // What it could not write is shown after the login, to be written
        // elsewhere or dropped by a clerk who may work on bank files.
        const auto naoGravados = db::arquivosPendentes(nullptr);
        mostrarPendentes_ = naoGravados && !naoGravados->isEmpty();
        if (mostrarPendentes_)
            arquivos << QStringLiteral("Depois da entrada no sistema, os arquivos de remessa não gravados desta estação "
                                       "são mostrados para que sejam gravados em outra pasta ou descartados.");
        if (!arquivos.isEmpty())
            ui::avisa(QStringLiteral("Atenção"), arquivos.join(QStringLiteral("\n\n")));
        preencheAnosLetivos();
        sessao().LoginAtivo = false;
        break;
    }
    }
    AjustaMenusEscola();
}

void TFrm_MORVALINE_Unit::CarregaUnidade()
{
    // A failed read leaves the caption and the variables as they were, so
    // the caption never names another unit than the one logged in.
    if (carregaRegistroDaUnidade(unidadeDoCaption(), &logocol_)) {
        Sessao& s = sessao();
        s.Logotipo = logocol_;
        mostraUnidade(s.UniNumero + QStringLiteral(" - ") + s.UniNome);
    }
    AjustaMenusEscola();
}

namespace {

// The end-of-log line, then the period's text as its row stores it (empty
// when there is nothing to store).
QString fechaPeriodoDoLog(const QString& ano, QPlainTextEdit* painel)
{
    fechaPeriodoNoArquivo([&] { GravaLog(linhaDeFimDoLog(ano), arquivoDeLog(), painel); });
    const QString texto = painel->toPlainText();
    if (texto.trimmed().isEmpty())
        return {};
    QString linhas;
    for (const QString& l : texto.split(QLatin1Char('\n')))
        linhas += l + QStringLiteral("\r\n");
    return linhas;
}

// Stores that text as the period's row in a unit of work of its own; false
// with erro.
bool gravaPeriodoDoLog(const QString& unidade, const QString& linhas, QString* erro)
{
    db::UnidadeDeTrabalho trabalho;
    if (!trabalho.iniciada()) {
        *erro = trabalho.erro();
        return false;
    }
    if (!gravaPeriodoDeLog(unidade, sessao().UsuarioLogado, linhas)) {
        *erro = QStringLiteral("o banco de dados não aceitou o registro.");
        return false;
    }
    if (!trabalho.commit()) {
        *erro = trabalho.erro();
        return false;
    }
    return true;
}

// How long the end of the log may wait for the database on the way out.
constexpr std::chrono::seconds kPrazoDoLogAoSair{5};

}  // namespace

void TFrm_MORVALINE_Unit::FinalizaLog()
{
    const QString linhas = fechaPeriodoDoLog(anoLetivo(), memolog_);
    QString erro;
    if (!linhas.isEmpty())
        gravaPeriodoDoLog(unidadeDoCaption(), linhas, &erro);
}

void TFrm_MORVALINE_Unit::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    if (mostrada_)
        return;
    mostrada_ = true;
    arquivoDoInicio_ = arquivoDeLog();
    GravaLog(linhaDeInicioDoLog(anoLetivo()), arquivoDoInicio_, memolog_);
    abrePeriodoNoArquivo(sessao().UsuarioLogado, anoLetivo());
    if (!terminacaoPedida_)
        QTimer::singleShot(0, this, &TFrm_MORVALINE_Unit::aoAtivar);
}

void TFrm_MORVALINE_Unit::changeEvent(QEvent* evento)
{
    QMainWindow::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && mostrada_ && !terminacaoPedida_
        && !QApplication::activeModalWidget())
        aoAtivar();
}

void TFrm_MORVALINE_Unit::aoAtivar()
{
    if (terminacaoPedida_)
        return;
    AjustaMenusEscola();
    if (!janelaDeLogin_ && !sessao().LoginAtivo) {
        sessao().LoginAtivo = true;
        mostraLogin();
        return;  // the login window's close loads the unit
    }
    CarregaUnidade();
}

void TFrm_MORVALINE_Unit::mostraLogin()
{
    janelaDeLogin_ = new Tfrm_senha(this);
    janelaDeLogin_->exec();
    const int tentativas = janelaDeLogin_->tentativas();
    const bool confirmado = janelaDeLogin_->confirmado();
    const QString unidade = janelaDeLogin_->unidade();
    delete janelaDeLogin_.data();
    if (tentativas >= 3) {
        ui::erro(QStringLiteral("Erro de Login"), QStringLiteral("Você não pode acessar o sistema."));
        pedeTerminacao();
        return;
    }
    if (!confirmado) {
        pedeTerminacao();
        return;
    }
    fontes::carregaAvisando();
    barraDeFerramentas();
    mostraUnidade(unidade);
    pUSU_->setText(sessao().UsuarioLogado);
    abrePeriodoNoArquivo(sessao().UsuarioLogado, anoLetivo());
    CarregaUnidade();
    login_->setEnabled(false);
    logout_->setEnabled(true);
    if (mostrarPendentes_) {
        mostrarPendentes_ = false;
        const auto naoGravados = db::arquivosPendentes(nullptr);
        const int quantos = naoGravados ? int(naoGravados->size()) : 0;
        if (quantos > 0
            && TemAcessoAosArquivosDeBanco(JanelaDeArquivosPendentes::avisoSemDireito(quantos, sessao().TipoEscola))) {
            JanelaDeArquivosPendentes pendentes(this);
            pendentes.exec();
        }
    }
}

void TFrm_MORVALINE_Unit::mostraUnidade(const QString& legenda)
{
    LUNI_->setText(legenda);
    sessao().LegendaUnidade = legenda;
}

void TFrm_MORVALINE_Unit::carregaFundo(const QString& arquivo)
{
    QPixmap figura;
    if (figura.load(arquivo))
        fundo_->setPixmap(figura);
    else
        fundo_->clear();
}

void TFrm_MORVALINE_Unit::Login()
{
    ConectaBanco();
    if (terminacaoPedida_)
        return;
    carregaFundo(QDir::current().filePath(QStringLiteral("Layout03.jpg")));
    if (!janelaDeLogin_ && !sessao().LoginAtivo) {
        sessao().LoginAtivo = true;
        mostraLogin();
    }
    if (!terminacaoPedida_) {
        logout_->setEnabled(true);
        login_->setEnabled(false);
    }
}

void TFrm_MORVALINE_Unit::Logout()
{
    FinalizaLog();
    QString erro;
    if (!db::ConfirmaTransacao(&erro))
        ui::erro(QStringLiteral("Logout"), QStringLiteral("O trabalho em andamento não pôde ser confirmado e foi "
                                                          "desfeito.\n") + erro);
    db::fechaBanco();
    logout_->setEnabled(false);
    login_->setEnabled(true);
    sessao().LoginAtivo = false;
    ExecutaEAguarda(db::configuracao(QStringLiteral("PROTETOR_DE_TELA"), QStringLiteral("PROJECT1.SCR")), 1);
    repaint();
    Login();
}

void TFrm_MORVALINE_Unit::Sair() { pedeTerminacao(); }

void TFrm_MORVALINE_Unit::pedeTerminacao()
{
    // Ended without the end of the log, whatever then waits on the way out.
    esquecePeriodoNoArquivo();
    terminacaoPedida_ = true;
    emit terminacaoSolicitada();
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TFrm_MORVALINE_Unit::closeEvent(QCloseEvent* evento)
{
    if (!terminacaoPedida_) {
        emit terminacaoSolicitada();
        // FinalizaLog on the way out: nobody is left to see a box, so what
        // is not stored goes to stderr with the lines themselves (the
        // user's log file keeps them too), and the database's part is
        // bounded.
        const QString linhas = fechaPeriodoDoLog(anoLetivo(), memolog_);
        const QString unidade = unidadeDoCaption();
        // The start line went to the file of no user, the others to the
        // user's: the text names each file that holds some of them.
        const auto nomeDoArquivo = [](const QString& arquivo) {
            return QDir::toNativeSeparators(QDir::current().filePath(arquivo));
        };
        const QString arquivos =
            arquivoDoInicio_.isEmpty() || arquivoDoInicio_ == arquivoDeLog()
                ? QStringLiteral("também no arquivo %1").arg(nomeDoArquivo(arquivoDeLog()))
                : QStringLiteral("também nos arquivos %1, a linha de início, e %2, as outras")
                      .arg(nomeDoArquivo(arquivoDoInicio_), nomeDoArquivo(arquivoDeLog()));
        const auto aviso = [&](const QString& motivo) {
            return (QStringLiteral("MORVALINE: o registro do período de trabalho (tabela XOVDLOG) não foi gravado no banco "
                                   "de dados: %1\nLinhas do período (%2):\n%3")
                        .arg(motivo, arquivos, QString(linhas).remove(QLatin1Char('\r'))))
                .toLocal8Bit();
        };
        if (!linhas.isEmpty())
            db::executaComPrazoDeSaida(
                [&] {
                    QString erro;
                    if (!gravaPeriodoDoLog(unidade, linhas, &erro)) {
                        std::fputs(aviso(erro.trimmed()).constData(), stderr);
                        std::fflush(stderr);
                    }
                },
                kPrazoDoLogAoSair, 1,
                aviso(QStringLiteral("o banco de dados não respondeu em %1 s.").arg(kPrazoDoLogAoSair.count())));
    }
    terminacaoPedida_ = true;
    evento->accept();
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

int TFrm_MORVALINE_Unit::ExecutaEAguarda(const QString& linhaDeComando, int modo)
{
    Q_UNUSED(modo);
    QStringList partes = QProcess::splitCommand(linhaDeComando);
    if (partes.isEmpty())
        return -1;
    const QString programa = localizaPrograma(partes.takeFirst());
    if (programa.isEmpty())
        return -1;
    QProcess processo;
    processo.setProgram(programa);
    processo.setArguments(partes);
    processo.start();
    if (!processo.waitForStarted())
        return -1;
    processo.waitForFinished(-1);
    return 0;
}

// The menus and tool buttons, built from the menu table, and what choosing
// an item does.
void TFrm_MORVALINE_Unit::montaMenus()
{
    for (const MenuDeTopo& topo : menusDeTopo()) {
        if (topo.nome == QLatin1String("Relatorios1") || topo.nome == QLatin1String("Sair2")) {
            auto* acaoDeTopo = menuBar()->addAction(topo.texto);
            acaoDeTopo->setObjectName(topo.nome);
            if (topo.nome == QLatin1String("Sair2"))
                connect(acaoDeTopo, &QAction::triggered, this, &TFrm_MORVALINE_Unit::Sair);
            else
                connect(acaoDeTopo, &QAction::triggered, this,
                        [this] { abreJanela(QStringLiteral("TFrm_VISUALIZADOR_QRP_Unit"), 90); });
            continue;
        }
        auto* menu = menuBar()->addMenu(topo.texto);
        menu->setObjectName(topo.nome);
        menu->menuAction()->setObjectName(topo.nome);
        menus_[topo.nome] = menu;
    }
    // Submenus by their path under the top menu ("Osko1 > Relatórios > ...").
    std::map<QString, QMenu*> submenus;
    const QString separador = QString::fromUtf8(kSeparadorDeSubmenu);
    auto submenuDe = [&](const QString& topo, const QString& caminho) -> QMenu* {
        QMenu* atual = menus_.at(topo);
        QString chave = topo;
        if (caminho.isEmpty())
            return atual;
        for (const QString& legenda : caminho.split(separador)) {
            chave += separador + legenda;
            QMenu*& sub = submenus[chave];
            if (!sub)
                sub = atual->addMenu(legenda);
            atual = sub;
        }
        return atual;
    };
    for (const ItemDeMenu& item : itensDeMenu()) {
        QMenu* menu = submenuDe(item.menu, item.submenu);
        if (item.tipo == TipoDeItem::Separador) {
            menu->addSeparator();
            continue;
        }
        if (item.tipo == TipoDeItem::Submenu) {
            submenuDe(item.menu, item.submenu.isEmpty() ? item.texto : item.submenu + separador + item.texto);
            continue;
        }
        QAction* acao = menu->addAction(item.texto);
        itens_[acao] = &item;
        connect(acao, &QAction::triggered, this, [this, &item] { escolheItem(item); });
        if (item.tipo == TipoDeItem::Desativado)
            acao->setEnabled(false);
        if (item.tipo == TipoDeItem::Especial) {
            if (item.alvo == QLatin1String("Login"))
                login_ = acao;
            else if (item.alvo == QLatin1String("Logout"))
                logout_ = acao;
        }
    }
    // As laid out: these two show only for the editions that use them.
    if (QAction* a = acao(QStringLiteral("Cadastros1"), QStringLiteral("23 - Produtos")))
        a->setVisible(false);
    if (QAction* a = acao(QStringLiteral("Manutencao1"), QStringLiteral("88 - Manutenção do Frente de Caixa")))
        a->setVisible(false);
    // Kept in the menu but never shown.
    if (QAction* a = acao(QStringLiteral("Utilitarios1"), QStringLiteral("78 - Retirar Registros Duplicados")))
        a->setVisible(false);
    if (QAction* a = acao(QStringLiteral("Utilitarios1"), QStringLiteral("81 - Copiar Tabelas")))
        a->setVisible(false);
    login_->setEnabled(false);
    logout_->setEnabled(false);
}

QToolBar* TFrm_MORVALINE_Unit::barraDeFerramentas()
{
    // Built on first need, which is after the login: a tool bar and its
    // pictures load the image plugins, and the login needs none of them.
    if (!ToolBar1_) {
        ToolBar1_ = new QToolBar(centralWidget());
        ToolBar1_->setObjectName(QStringLiteral("ToolBar1"));
        ToolBar1_->setToolButtonStyle(Qt::ToolButtonIconOnly);
        static_cast<QVBoxLayout*>(centralWidget()->layout())->insertWidget(1, ToolBar1_);
        montaBarraDeFerramentas();
        ajustaBotoes();
    }
    return ToolBar1_;
}

void TFrm_MORVALINE_Unit::montaBarraDeFerramentas()
{
    // The buttons show pictures (the program's own, in its resources) with
    // the hint on hovering; the name stays the action's text for screen readers.
    Q_INIT_RESOURCE(icones);
    const QHash<QString, QString> figuras{{QStringLiteral("Alunos"), QStringLiteral("alunos")},
                                          {QStringLiteral("Parâmetros"), QStringLiteral("parametros")},
                                          {QStringLiteral("Remessa"), QStringLiteral("remessa")},
                                          {QStringLiteral("Baixa"), QStringLiteral("baixa")},
                                          {QStringLiteral("Inadimplentes"), QStringLiteral("inadimplentes")},
                                          {QStringLiteral("Pagamentos"), QStringLiteral("pagamentos")},
                                          {QStringLiteral("Aviso de Cobrança"), QStringLiteral("aviso")}};
    auto botao = [this, &figuras](const QString& nome, const QString& dica, auto acao) {
        QAction* a = ToolBar1_->addAction(QIcon(QStringLiteral(":/icones/%1.svg").arg(figuras.value(nome))), nome);
        a->setObjectName(nome);
        a->setToolTip(dica);
        connect(a, &QAction::triggered, this, acao);
        return a;
    };
    // Edition 14 has its own generation window and lists: those buttons
    // choose its menu items instead.
    auto osko = [this](const QString& texto) {
        if (const ItemDeMenu* item = itemDeMenu(QStringLiteral("Osko1"), texto))
            escolheItem(*item);
    };
    botao(QStringLiteral("Alunos"), QStringLiteral("Cadastro de Alunos"),
          [this] { abreJanela(janelaDeAlunos(sessao().TipoEscola), 1); });
    botao(QStringLiteral("Parâmetros"), QStringLiteral("Cadastro de Parâmetros"),
          [this] { abreJanela(QStringLiteral("TFrm_PARAMETROS_Unit"), 34); });
    ToolBar1_->addSeparator();
    botao(QStringLiteral("Remessa"), QStringLiteral("Geração de Carnês e Remessa"), [this, osko] {
        if (sessao().TipoEscola == 14)
            osko(QStringLiteral("59 - Geração de Carnês"));
        else
            abreJanela(QString::fromLatin1(kJanelaDoBotaoRemessa), kOpcaoDoBotaoRemessa);
    });
    botao(QStringLiteral("Baixa"), QStringLiteral("Baixa Automática"), [] {});
    ToolBar1_->addSeparator();
    botao(QStringLiteral("Inadimplentes"), QStringLiteral("Relatório de Inadimplentes"), [this, osko] {
        if (sessao().TipoEscola == 14)
            osko(QStringLiteral("Inadimplência - Telefones"));
        else
            abreJanela(QStringLiteral("Tfrm_Ina_pelud"), 99);
    });
    botao(QStringLiteral("Pagamentos"), QStringLiteral("Relatório de Pagamentos"), [this, osko] {
        if (sessao().TipoEscola == 14)
            osko(QStringLiteral("Relação de Pagamentos"));
        else
            abreJanela(QStringLiteral("Tfrm_Pag_Pelud"), 99);
    });
    botao(QStringLiteral("Aviso de Cobrança"), QStringLiteral("Aviso de Cobrança"), [] {});
}

void TFrm_MORVALINE_Unit::escolheItem(const ItemDeMenu& item)
{
    switch (item.tipo) {
    case TipoDeItem::Janela: abreJanela(item.alvo, item.opcao); break;
    case TipoDeItem::JanelaComCodigo: abreComCodigoDeAcesso(item.alvo, item.opcao); break;
    case TipoDeItem::Alunos: abreJanela(janelaDeAlunos(sessao().TipoEscola), item.opcao); break;
    case TipoDeItem::Acao: FormRegistry::executa(item.alvo); break;
    case TipoDeItem::Especial:
        if (item.alvo == QLatin1String("Login"))
            Login();
        else if (item.alvo == QLatin1String("Logout"))
            Logout();
        else
            Sair();
        break;
    case TipoDeItem::Nada:
    case TipoDeItem::Desativado:
    case TipoDeItem::Submenu:
    case TipoDeItem::Separador: break;
    }
}

void TFrm_MORVALINE_Unit::abreJanela(const QString& classe, int opcao)
{
    if (!FormRegistry::disponivel(classe))
        return;
    QDialog* janela = FormRegistry::criaNoSlot(classe, opcao, this);
    if (!janela)
        return;
    AbreFormulario(janela, opcao, FormRegistry::slot(classe));
    if (classe == QLatin1String("TFrm_Cadastro_Unidade_Unit"))
        CarregaUnidade();
    // Back from the window: the main window is active again.
    aoAtivar();
}

void TFrm_MORVALINE_Unit::abreComCodigoDeAcesso(const QString& classe, int opcao)
{
    if (pedeCodigoDeManutencao(this))
        abreJanela(classe, opcao);
    sessao().SenhaLiberada = false;
}
