#include "masterdata/OperacoesDoAluno.h"
#include "platform/ui/AvisoDeFalha.h"

#include "app/Acesso.h"
#include "app/FormRegistry.h"
#include "app/ImpressosMatriciais.h"
#include "app/Sessao.h"
#include "masterdata/TelaDoAluno.h"
#include "platform/ui/Mensagens.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QStandardItemModel>

namespace masterdata {

namespace {

enum class Como { Abre, Direto, Impressao };

struct Operacao {
    const char* titulo;
    int opcao;  // 0: none set
    const char* classe;
    Como como;
};

// Generic window, in list order.
const Operacao kGenerica[] = {
    {"Baixa de Títulos Manual", 77, "TFrm_BaixaTituloEventosManual_Unit", Como::Abre},
    {"Posição de Pagamentos", 18, "TFrm_pospag_Unit", Como::Direto},
    {"Posição Pag. Períodico", 24, "TfrmPosPagPer", Como::Direto},
    {"Aviso de Cobrança", 0, "ImprimeComunicado", Como::Impressao},
    {"Recibo", 0, "ImprimeReciboMatricial", Como::Impressao},
    {"Impressão de carnês", 77, "TFrm_emssCarneIndividual_Unit", Como::Direto},
    {"Gera Carne Individual", 84, "TFrm_GeraCarneIndividual_Unit", Como::Abre},
    {"Gera Eventos individual", 26, "TFrm_GeraeventoIndividual_Unit", Como::Direto},
    {"Cadastro de planos", 20, "TfrmCadPlanos_Unit", Como::Direto},
    {"Alterar Título", 73, "TFrm_TituloAlterar_Unit", Como::Direto},
};

// Tovane window, in list order.
const Operacao kTovane[] = {
    {"Baixa de Títulos Manual", 77, "TFrm_BaixaTituloEventosManual_Unit", Como::Abre},
    {"Cadastro de Planos", 20, "TfrmCadPlanos_Unit", Como::Direto},
    {"Posição de Pagamentos", 18, "TFrm_pospag_Unit", Como::Direto},
    {"Posição Pag. Períodico", 24, "TfrmPosPagPer", Como::Direto},
    {"Geração de Carnês", 0, "TfrmGeraCarne_Unit", Como::Direto},
    {"Gera Carne Individual", 84, "TFrm_GeraCarneIndividual_Unit", Como::Abre},
};

std::pair<const Operacao*, int> operacoes(Edicao edicao)
{
    if (edicao == Edicao::Tovane)
        return {kTovane, static_cast<int>(std::size(kTovane))};
    return {kGenerica, static_cast<int>(std::size(kGenerica))};
}

QString classeDe(const Operacao& op, Edicao edicao)
{
    const QString classe = QString::fromUtf8(op.classe);
    // The Sarvenelo edition has its own payment position.
    if (edicao == Edicao::Generica && classe == QLatin1String("TFrm_pospag_Unit") && sessao().TipoEscola == 11)
        return QStringLiteral("TFrm_pospag_SV");
    return classe;
}

void poeNaCaixa(QDialog* janela, const char* nome, const QString& texto)
{
    const QString n = QString::fromLatin1(nome);
    if (auto* caixa = janela->findChild<QLineEdit*>(n))
        caixa->setText(texto);
    else if (auto* lista = janela->findChild<QComboBox*>(n)) {
        // A value the list does not offer (the pre-school series "MA", "N1"
        // to "N3" in the generation's series list) is added, so the preset
        // never loses it.
        if (!texto.isEmpty() && lista->findText(texto) < 0)
            lista->addItem(texto);
        lista->setCurrentIndex(lista->findText(texto));
    }
}

void habilita(QDialog* janela, const char* nome, bool sim)
{
    if (auto* w = janela->findChild<QWidget*>(QString::fromLatin1(nome)))
        w->setEnabled(sim);
}

// The batch generation limited to the student on screen (Tovane).
void preparaGeracaoDeCarnes(TelaDoAluno& aluno, QDialog* janela)
{
    janela->setProperty("tag", 1);
    janela->setWindowFlag(Qt::Window, true);
    poeNaCaixa(janela, "cbAnoLet", aluno.AnoLetivoCadAluno());
    poeNaCaixa(janela, "SERBOX", aluno.serie());
    poeNaCaixa(janela, "TURBOX", aluno.turma());
    poeNaCaixa(janela, "eRGM", aluno.rgm());
    for (const char* nome : {"cbMesVenc", "cbNumPar"})
        if (auto* lista = janela->findChild<QComboBox*>(QString::fromLatin1(nome)))
            lista->setCurrentIndex(0);
    if (auto* dias = janela->findChild<QComboBox*>(QStringLiteral("cbDiaVenc"))) {
        bool ok = false;
        const int dia = aluno.diaDeVencimento().trimmed().toInt(&ok);
        const int item = ok ? dias->findText(QStringLiteral("%1").arg(dia, 2, 10, QLatin1Char('0'))) : 0;
        dias->setCurrentIndex(item < 0 ? 0 : item);
    }
    if (QObject* tipos = janela->findChild<QObject*>(QStringLiteral("RGTIPMAT")))
        tipos->setProperty("itemIndex", aluno.tipoDeMatricula());
    if (QObject* pagamento = janela->findChild<QObject*>(QStringLiteral("rgTipPag")))
        pagamento->setProperty("itemIndex", numeroDe(aluno.parcelasDeReserva()) > 0 ? 2 : 1);
    for (const char* nome : {"SERBOX", "TURBOX", "BTNPesquisarAluno", "eRGM"})
        habilita(janela, nome, false);
}

// The receipt and the collection letter print at once for the student on screen.
void imprime(TelaDoAluno& aluno, const QString& rotina)
{
    if (aluno.rgm().trimmed().isEmpty())
        return;
    if (rotina == QLatin1String("ImprimeComunicado")) {
        if (const auto falha = ImprimeComunicado(aluno.AnoLetivoCadAluno(), aluno.rgm()))
            ui::erro(*falha);
        return;
    }
    bool confirmou = false;
    const QString texto = QInputDialog::getText(&aluno.janela(), QStringLiteral("Digite"), QStringLiteral("Parcela:"),
                                                QLineEdit::Normal, QStringLiteral("2"), &confirmou);
    if (!confirmou)
        return;
    bool numero = false;
    const int parcela = texto.trimmed().toInt(&numero);
    if (!numero) {
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Parcela inválida."));
        return;
    }
    if (const auto falha = ImprimeReciboMatricial(aluno.AnoLetivoCadAluno(), aluno.rgm(), parcela, sessao().TipoEscola))
        ui::erro(*falha);
}

}  // namespace

void preencheOperacoes(QComboBox* lista, Edicao edicao)
{
    lista->clear();
    const auto [ops, quantos] = operacoes(edicao);
    for (int i = 0; i < quantos; ++i)
        lista->addItem(QString::fromUtf8(ops[i].titulo));
    if (auto* modelo = qobject_cast<QStandardItemModel*>(lista->model())) {
        for (int i = 0; i < quantos; ++i)
            modelo->item(i)->setEnabled(ops[i].como == Como::Impressao
                                        || FormRegistry::disponivel(classeDe(ops[i], edicao)));
    }
    lista->setCurrentIndex(-1);
}

void executaOperacao(TelaDoAluno& aluno, int indice)
{
    const auto [ops, quantos] = operacoes(aluno.edicao());
    if (indice < 0 || indice >= quantos)
        return;
    const Operacao& op = ops[indice];
    const QString classe = classeDe(op, aluno.edicao());
    if (op.como == Como::Impressao) {
        imprime(aluno, classe);
        return;
    }
    if (!FormRegistry::disponivel(classe))
        return;
    QPointer<QDialog>& slot = FormRegistry::slot(classe);
    if (slot)
        return;
    if (classe == QLatin1String("TfrmGeraCarne_Unit") && numeroDe(aluno.parcelas()) <= 0)
        return;
    if (op.opcao > 0)
        sessao().OpcaoAtual = op.opcao;
    const QString rgm = aluno.rgm();
    const bool tovane = aluno.edicao() == Edicao::Tovane;
    if (classe == QLatin1String("TFrm_BaixaTituloEventosManual_Unit")
        || (!tovane && classe == QLatin1String("TFrm_GeraCarneIndividual_Unit")))
        sessao().AlunoSelecionado = rgm;
    QDialog* aberta = FormRegistry::cria(classe, &aluno.janela());
    if (!aberta)
        return;
    slot = aberta;
    if (classe == QLatin1String("TFrm_BaixaTituloEventosManual_Unit")) {
        if (auto* geral = aberta->findChild<QAbstractButton*>(QStringLiteral("cBox1Geral")))
            geral->setChecked(true);
    }
    if (!tovane && (classe == QLatin1String("TFrm_emssCarneIndividual_Unit")
                    || classe == QLatin1String("TFrm_GeraCarneIndividual_Unit")
                    || classe == QLatin1String("TFrm_GeraeventoIndividual_Unit")
                    || classe == QLatin1String("TFrm_TituloAlterar_Unit")))
        poeNaCaixa(aberta, "mkrgm", rgm);
    if (classe == QLatin1String("TFrm_TituloAlterar_Unit")) {
        if (auto* caixa = aberta->findChild<QLineEdit*>(QStringLiteral("mkrgm")))
            caixa->setReadOnly(true);
        aberta->setWindowTitle(QStringLiteral("Alterar"));
        QMetaObject::invokeMethod(aberta, "CarregaTitulos");
    }
    if (!tovane && (classe == QLatin1String("TFrm_pospag_Unit") || classe == QLatin1String("TFrm_pospag_SV"))) {
        QMetaObject::invokeMethod(aberta, "CarregaAluno");
        QMetaObject::invokeMethod(aberta, "CarregaTitulos");
    }
    if (classe == QLatin1String("TfrmGeraCarne_Unit"))
        preparaGeracaoDeCarnes(aluno, aberta);
    if (op.como == Como::Abre) {
        AbreFormulario(aberta, op.opcao, slot);
        return;
    }
    aberta->exec();
    delete aberta;
}

}  // namespace masterdata
