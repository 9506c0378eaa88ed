// What the student window shows of the rows it holds and what it gathers
// from its boxes for the save.
#include "masterdata/GrupoDeOpcoes.h"
#include "masterdata/JanelaDoAluno.h"
#include "platform/ui/Formatos.h"
#include "db/Rgm.h"
#include "platform/ui/Mensagens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace masterdata {

namespace {

// A number as the boxes show it: "###0.00" with a decimal comma.
QString decimal(double valor) { return QString::number(valor, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); }

QString dataDe(const QSqlRecord& r, const char* coluna) { return ui::dataBR(r.value(QString::fromLatin1(coluna)).toDate()); }

// Sets the typed part of an editable box, so a stored value that is not in its list still shows.
void poeTexto(QComboBox* c, const QString& t) { c->setEditText(t); }

void editavel(QLineEdit* caixa, bool sim)
{
    if (!caixa)
        return;
    caixa->setReadOnly(!sim);
    caixa->setStyleSheet(sim ? QStringLiteral("background: white;") : QStringLiteral("background: #d4d0c8;"));
}

}  // namespace

void JanelaDoAluno::tipoDeMatriculaEscolhido(int indice)
{
    const bool comDesconto = indice == 1 || indice == 2;
    editavel(Ed_DESCONTO, comDesconto);
    editavel(ed_aluvaldes, comDesconto);
}

// Puts the school-year boxes back to their starting values, including two the student row fills,
// Ed_DESCONTO and Ed_VENCIMENTO. MostraHistorico depends on it, since it leaves the boxes alone
// when there is no row.
void JanelaDoAluno::LimpaHistorico()
{
    const bool tovane = edicao_ == Edicao::Tovane;
    for (QComboBox* c : {Ed_SERIE, Ed_TURMA, Ed_NCHAMADA, Ed_PERIODO})
        poeTexto(c, QString());
    RGTIPO_MATRICULA->setItemIndex(-1);
    // Clearing the group in code sends no clicado, so this direct call locks the discount boxes.
    tipoDeMatriculaEscolhido(-1);
    // An unset number reads "0" in the generic edition and blank in the Tovane one; MostraAluno
    // follows the same rule for the discount.
    const QString zero = tovane ? QString() : QStringLiteral("0");
    Ed_DESCONTO->setText(zero);
    Ed_VENCIMENTO->setText(zero);
    if (Ed_VALOR)
        Ed_VALOR->setText(zero);
    if (Ed_val_matr)
        Ed_val_matr->setText(zero);
    // These have no box to clear, and left alone would carry the last student's values into the
    // next save.
    valorBruto_.clear();
    cobrarMaterialLido_ = QVariant();
    Ed_HISDATMAT->clear();
    Ed_HISTRAN->clear();
    Ed_RGMANTERIOR->clear();
    for (QCheckBox* c : {cbcar, CBox1HisCobMat, cb_HIS_ARQ_REM, CBinter})
        if (c)
            c->setChecked(false);
}

void JanelaDoAluno::MostraHistorico()
{
    const QSqlRecord& h = registro_.historico;
    if (h.isEmpty())
        return;
    poeTexto(Ed_SERIE, textoDe(h, "HISNUMSER"));
    poeTexto(Ed_TURMA, textoDe(h, "HISTIPTUR"));
    poeTexto(Ed_NCHAMADA, textoDe(h, "HISNUMCHA"));
    poeTexto(Ed_PERIODO, textoDe(h, "HISTIPPER"));
    const QString tipo = textoDe(h, "HISTIPMAT");
    // The length test matters because indexOf matches more than single letters: an empty text
    // would be found at 0 and "BD" at 1. A lone "T" gives 5.
    const int indice = tipo.size() == 1 ? kTipos.indexOf(tipo) : -1;
    // The group may have fewer buttons than kTipos has letters: "A" is 6, which a group of six
    // buttons turns into no choice.
    RGTIPO_MATRICULA->setItemIndex(indice < RGTIPO_MATRICULA->quantidade() ? indice : -1);
    tipoDeMatriculaEscolhido(RGTIPO_MATRICULA->itemIndex());
    cbcar->setChecked(textoDe(h, "HIS_CARNE") == QLatin1String("S"));
    cb_HIS_ARQ_REM->setChecked(textoDe(h, "HIS_ARQ_REM") == QLatin1String("S"));
    const double valor = h.value(QStringLiteral("HISVALOR")).toDouble();
    if (edicao_ == Edicao::Tovane) {
        cobrarMaterialLido_ = h.value(QStringLiteral("HISCOBMAT"));
        // A value of 350.5 is kept as "350,50"; zero leaves valorBruto_ empty, as LimpaHistorico
        // set it.
        if (valor > 0)
            valorBruto_ = decimal(valor);
    } else {
        CBox1HisCobMat->setChecked(textoDe(h, "HISCOBMAT") == QLatin1String("S"));
        CBinter->setChecked(textoDe(h, "HISPERI") == QLatin1String("S"));
        Ed_VALOR->setText(valor > 0 ? decimal(valor) : QStringLiteral("0"));
        const double matricula = h.value(QStringLiteral("HISVALORM")).toDouble();
        Ed_val_matr->setText(matricula > 0 ? decimal(matricula) : QStringLiteral("0"));
    }
    Ed_HISTRAN->setText(dataDe(h, "HISTRAN"));
    Ed_HISDATMAT->setText(dataDe(h, "HISDATMAT"));
    Ed_RGMANTERIOR->setText(textoDe(h, "HISRGMANT"));
}

// Empties the student's and the family's boxes together with the members behind them. The null
// tests cover boxes an edition may lack.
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
    // These members are what ficha saves, not the checked buttons, so unchecking the groups alone
    // would pass the last student's letters on.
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
    // Forgetting the shown family makes familiaDigitada read the next code typed, even the same
    // one.
    familiaMostrada_.clear();
    Memo_ALUOBS->clear();
    painelObs->setVisible(false);
}

// Fills the boxes from the student row and expects LimpaAluno to have run, because an empty
// ALUNUMTER or ALUNUMCOD leaves its box untouched.
void JanelaDoAluno::MostraAluno()
{
    const QSqlRecord& a = registro_.aluno;
    const bool tovane = edicao_ == Edicao::Tovane;
    Ed_ALUNOMALU->setText(textoDe(a, "ALUNOMALU"));
    poeTexto(Ed_ALUTIPSEX, textoDe(a, "ALUTIPSEX"));
    Ed_ALUTIPNAC->setText(textoDe(a, "ALUTIPNAC"));
    Ed_ALUTIPNAT->setText(textoDe(a, "ALUTIPNAT"));
    // findText gives -1 for a value outside the list, which shows the box blank.
    Ed_ALUTIPEST->setCurrentIndex(Ed_ALUTIPEST->findText(textoDe(a, "ALUTIPEST")));
    Ed_ALUDATNAS->setText(dataDe(a, "ALUDATNAS"));
    Ed_ALUNUMRG->setText(textoDe(a, "ALUNUMRG"));
    Ed_ALUDATRG->setText(dataDe(a, "ALUDATRG"));
    Ed_ALUQTPAR->setText(textoDe(a, "ALUQTPAR"));
    Ed_ALUQTRESV->setText(textoDe(a, "ALUQTRESV"));
    Ed_ALUQTMAT->setText(textoDe(a, "ALUQTMAT"));
    financeiro_ = textoDe(a, "ALUMAERES");
    pedagogico_ = textoDe(a, "ALURESPEDA");
    // Only a single letter is looked up, as an empty text would match at 0 and "PT" at 1. The
    // group shows no choice for the rest, while the member keeps the stored text for ficha.
    RGTIPO_RES->setItemIndex(financeiro_.size() == 1 ? kFinanceiro.indexOf(financeiro_) : -1);
    RG_ALURESPEDA->setItemIndex(pedagogico_.size() == 1 ? kPedagogico.indexOf(pedagogico_) : -1);
    const double desconto = a.value(QStringLiteral("ALUPERDES")).toDouble();
    Ed_DESCONTO->setText(desconto > 0 ? decimal(desconto) : (tovane ? QString() : QStringLiteral("0")));
    if (!textoDe(a, "ALUNUMTER").isEmpty())
        Ed_ALUNUMTER->setText(textoDe(a, "ALUNUMTER"));
    const int dia = a.value(QStringLiteral("ALUDATVEN")).toInt();
    if (tovane)
        Ed_VENCIMENTO->setText(textoDe(a, "ALUDATVEN"));
    else
        Ed_VENCIMENTO->setText(dia > 0 ? QString::number(dia) : QStringLiteral("0"));
    if (!textoDe(a, "ALUNUMCOD").isEmpty())
        Ed_ALUNUMCOD->setText(textoDe(a, "ALUNUMCOD"));
    ed_ALUDATDESAPOS->setText(dataDe(a, "ALUDATDESAPOS"));
    Memo_ALUOBS->setPlainText(a.value(QStringLiteral("ALUOBS")).toString());
    if (tovane) {
        Ed_aludatmat->setText(dataDe(a, "ALUDATMAT"));
        cor_ = textoDe(a, "ALUTIPCOR");
        const int c = cor_.toInt();
        // Codes 1 to 6 map to items 0 to 5, so "3" checks item 2. Anything else shows no choice,
        // and cor_ still carries it to the save.
        RGTIPO_cor->setItemIndex(c >= 1 && c <= 6 ? c - 1 : -1);
        ed_aluvaldes->setText(textoDe(a, "ALUVALDES").replace(QLatin1Char('.'), QLatin1Char(',')));
        Cb9s->setChecked(textoDe(a, "ALUNUM9S") == QLatin1String("S"));
    } else {
        Ed_ALUNUMCN->setText(textoDe(a, "ALUNUMCN"));
        Ed_ALULIVCN->setText(textoDe(a, "ALULIVCN"));
        Ed_ALUFOLCN->setText(textoDe(a, "ALUFOLCN"));
        Ed_ALUNOMCA->setText(textoDe(a, "ALUNOMCA"));
    }
}

// Works from the code already in Ed_ALUNUMCOD, so MostraAluno has to come first. A code that
// cannot be formed shows as "00000".
void JanelaDoAluno::MostraResponsavel()
{
    Ed_ALUNUMCOD->setText(db::rgmComCincoDigitos(Ed_ALUNUMCOD->text()).value_or(QStringLiteral("00000")));
    mostraFamilia(registro_.responsavel);
    sbCADRESPON->setEnabled(!registro_.responsavel.isEmpty());
}

// Sets familiaMostrada_ in the same step as the boxes, so it names the family they hold.
// registro_.responsavel is not changed, which matters when familiaDigitada shows a family other
// than the stored one.
void JanelaDoAluno::mostraFamilia(const QSqlRecord& r)
{
    familiaMostrada_ = textoDe(r, "RESNUMCOD");
    Ed_RESNOMPAI->setText(textoDe(r, "RESNOMPAI"));
    Ed_RESNOMMAE->setText(textoDe(r, "RESNOMMAE"));
    Ed_RESNUMTEL->setText(textoDe(r, "RESNUMTEL"));
    Ed_RESNUMCEP->setText(textoDe(r, "RESNUMCEP"));
    Ed_RESDESCID->setText(textoDe(r, "RESDESCID"));
    Ed_RESDESUFE->setText(textoDe(r, "RESDESUFE"));
    Ed_RESDESBAI->setText(textoDe(r, "RESDESBAI"));
    Ed_RESDESEND->setText(textoDe(r, "RESDESEND"));
    Ed_RESVILA->setText(textoDe(r, "RESVILA"));
    if (Ed_RESCOMPLE)
        Ed_RESCOMPLE->setText(textoDe(r, "RESCOMPLE"));
}

void JanelaDoAluno::familiaDigitada()
{
    // A family code typed in edit mode, for a new or a found student, shows
    // that family, so the boxes the save writes are that family's own.
    if (modo_.isEmpty() || numeroDe(Ed_ALUNUMCOD->text()) <= 0)
        return;
    const QString codigo = *db::rgmComCincoDigitos(Ed_ALUNUMCOD->text());
    // The box also signals when it is merely left. Stopping here keeps edits typed in the family
    // boxes from being overwritten by a fresh read.
    if (codigo == familiaMostrada_)
        return;
    QString erro;
    const auto familia = CarregaResponsavel(codigo, &erro);
    if (!familia)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os responsáveis.\n") + erro);
    // An unknown code or a failed read changes neither the boxes nor familiaMostrada_; ficha then
    // sends the typed code and the shown family side by side, and they differ.
    if (familia && !familia->isEmpty()) {
        Ed_ALUNUMCOD->setText(codigo);
        mostraFamilia(*familia);
    }
}

// The reverse of the lookup in MostraHistorico: item 2 gives "D", and no choice gives an empty
// text.
QString JanelaDoAluno::letraDoTipo() const
{
    const int i = RGTIPO_MATRICULA->itemIndex();
    return i >= 0 ? kTipos.mid(i, 1) : QString();
}

// Copies the text boxes as typed, without checking or converting them. Fields used by only one
// edition keep their defaults in the other.
FichaDoAluno JanelaDoAluno::ficha() const
{
    FichaDoAluno f;
    f.rgm = rgm();
    f.codigoFamilia = Ed_ALUNUMCOD->text();
    f.familiaMostrada = familiaMostrada_;
    // The rows as read go along only when an existing student is edited; for a new one f.lido
    // stays at its default.
    if (modo_ == QLatin1String(kModoEdicao) && registro_.encontrado())
        f.lido = registro_;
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
    f.rgmAnterior = Ed_RGMANTERIOR->text();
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
    // valorMensal comes from two places: the hidden valorBruto_ in the Tovane edition, the
    // Ed_VALOR box in the other.
    if (edicao_ == Edicao::Tovane) {
        f.valorDesconto = ed_aluvaldes->text();
        f.cor = cor_;
        f.dataEntrada = Ed_aludatmat->text();
        f.noveSeries = Cb9s->isChecked();
        f.valorMensal = valorBruto_;
        f.cobrarMaterialLido = cobrarMaterialLido_;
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
