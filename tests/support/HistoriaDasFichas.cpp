/*
 * Changes a student's discount, due day and fee in the middle of a year and saves them as a clerk
 * would. One function draws the new values and hands them to a save callback, recording the change
 * only if that succeeds; another has the signature such a callback can wrap, and types the values
 * into the student window by keyboard and mouse. The ledger entry is rewritten last, after the
 * window shows that it stored the record.
 */
#include "support/HistoriaDasFichas.h"

#include "support/HistoriaSemeada.h"
#include "support/HistoriaDosGeradores.h"
#include "support/SorteDoAno.h"

#include "masterdata/GrupoDeOpcoes.h"
#include "masterdata/TFrm_CadAluno_Unit.h"
#include "masterdata/TFrm_CadAluno_padrao.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace escolas {

namespace {

// The discounts a clerk types: none, whole, with one and with four decimals.
const char* const kDescontos[] = {"", "5", "12,5", "40", "33,3333"};

}  // namespace

int mesDaMudancaDeFicha(quint64 semente, int indiceDoAno)
{
    return mesDaAcaoNoAno(semente, indiceDoAno, 0xF1C4A5ULL);
}

// Works on a copy, novo, so that a failed save leaves the caller's student, the list of changes
// and the steps untouched.
QString mudaAFicha(Historia& h, Aluno& a, const QString& ano, int mes, quint64 semente,
                   const std::function<QString(const Aluno&)>& salva, bool comDesconto, bool comMensalidade)
{
    // The draw takes the seed and the year's position in h.anos but nothing of the student, so ano
    // must be one of the history's years.
    auto m = sorteDoAno(semente, int(h.anos.indexOf(ano)), 0xD15C0ULL);
    Aluno novo = a;
    // Redraws until the value differs; this ends because the list holds five distinct texts, so at
    // least four differ from the present one.
    while (comDesconto && novo.desconto == a.desconto)
        novo.desconto = QLatin1String(kDescontos[entre(m, 0, int(std::size(kDescontos)) - 1)]);
    // The window takes a discount only under "D - Desconto" (or a
    // scholarship holder's "B").
    if (!novo.desconto.isEmpty() && novo.tipo == QLatin1String("N"))
        novo.tipo = QStringLiteral("D");
    // Stopping at 28 gives a day that exists in every month; 0 stands for a blank box.
    while (novo.dia == a.dia)
        novo.dia = entre(m, 0, 28);
    // A fee of his own half of the time (cents drawn), else the class fee.
    novo.mensalidadeDigitada = entre(m, 0, 1) ? entre(m, 30000, 250000) : 0;
    // Forces a difference when the draw repeats the old fee: a student on the class fee (0) who
    // draws 0 again gets 123457 cents, and one with a fee of his own goes back to 0.
    if (novo.mensalidadeDigitada == a.mensalidadeDigitada)
        novo.mensalidadeDigitada = a.mensalidadeDigitada ? 0 : 123457;
    if (!comMensalidade)
        novo.mensalidadeDigitada = a.mensalidadeDigitada;
    // Saved before anything is recorded; the reason is returned with the month in front, such as
    // "05/2028".
    if (const QString motivo = salva(novo); !motivo.isEmpty())
        return QStringLiteral("ficha mudada em %1/%2: ").arg(mes, 2, 10, QLatin1Char('0')).arg(ano) + motivo;
    // The "before" values are read from a, so this must stay ahead of the assignment that
    // overwrites it.
    FichaMudada f;
    f.quando = QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano);
    f.unidade = a.unidade;
    f.ano = ano;
    f.rgm = a.rgm;
    f.nome = a.nome;
    f.descontoAntes = a.desconto;
    f.descontoDepois = novo.desconto;
    f.diaAntes = a.dia;
    f.diaDepois = novo.dia;
    f.mensalidadeAntes = a.mensalidadeDigitada;
    f.mensalidadeDepois = novo.mensalidadeDigitada;
    h.fichasMudadas << f;
    // %8 stands in mid-sentence but is filled last, since arg replaces the lowest number still
    // left. It becomes empty unless the type changed, as from "N" to "D".
    h.passos << QStringLiteral("%1: a ficha de %2 (RGM %3, unidade %4) passa a%8 desconto \"%5\", dia %6, mensalidade %7")
                    .arg(f.quando, f.nome, f.rgm, f.unidade, f.descontoDepois)
                    .arg(f.diaDepois)
                    .arg(f.mensalidadeDepois ? reaisDigitados(f.mensalidadeDepois) : QStringLiteral("da classe"))
                    .arg(novo.tipo == a.tipo ? QString() : QStringLiteral(" tipo \"%1\",").arg(novo.tipo));
    a = novo;
    return {};
}

QString salvaPelaJanela(Historia& h, const Aluno& novo, const QString& ano)
{
    // The ledger's record serves twice: to tell which boxes need typing, and as the base of the
    // record written back at the end.
    const MatriculaDoLivro* doLivro = h.escola.livro.matricula(novo.unidade, ano, novo.rgm);
    if (!doLivro)
        return QStringLiteral("o livro não tem o registro de %1 do RGM %2 na unidade %3").arg(ano, novo.rgm, novo.unidade);
    const bool tovane = h.escola.forma.edicao == 6;
    const NaUnidade login(h.doAno(ano), novo.unidade);
    std::unique_ptr<masterdata::JanelaDoAluno> janela;
    if (tovane)
        janela = std::make_unique<TFrm_CadAluno_Unit>();
    else
        janela = std::make_unique<TFrm_CadAluno_padrao>();
    janela->show();
    const auto caixa = [&](const char* nome) { return janela->findChild<QLineEdit*>(QString::fromLatin1(nome)); };
    // Typed over what the box shows, as keys; a box the window keeps shut
    // takes none of them.
    const auto digita = [](QLineEdit* c, const QString& texto) {
        // Select all and delete come first, so the keys replace the old text instead of adding to
        // it. The result tells whether the box now shows exactly what was typed, which is how a
        // shut or filtering box is noticed.
        c->setFocus();
        QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c, Qt::Key_Delete);
        QTest::keyClicks(c, texto);
        return c->text() == texto;
    };
    QLineEdit* localizar = caixa("Ed_Localizar");
    QLineEdit* nome = caixa("Ed_ALUNOMALU");
    auto* localiza = janela->findChild<QPushButton*>(QStringLiteral("BtnLocalizar"));
    auto* grava = janela->findChild<QPushButton*>(QStringLiteral("BtnGravar"));
    QLineEdit* desconto = caixa("Ed_DESCONTO");
    QLineEdit* dia = caixa("Ed_VENCIMENTO");
    // Null on purpose for edition 6, so the check below demands this box only of the other window.
    QLineEdit* valor = tovane ? nullptr : caixa("Ed_VALOR");
    if (!localizar || !nome || !localiza || !grava || !desconto || !dia || (!tovane && !valor))
        return QStringLiteral("a janela do aluno não tem as caixas que o balconista usa");
    const OQueAJanelaDisse disse;
    digita(localizar, novo.rgm);
    QTest::mouseClick(localiza, Qt::LeftButton);
    // Loading is judged by the boxes: the RGM must still be there and the name must have been
    // filled in.
    if (localizar->text() != novo.rgm || nome->text().trimmed().isEmpty())
        return QStringLiteral("a janela do aluno não carregou o RGM %1 na unidade %2 em %3: \"%4\"").arg(novo.rgm, novo.unidade, ano, disse.texto());
    // A discount is typed under "D - Desconto": the clerk picks it first.
    if (novo.tipo != doLivro->tipo) {
        // A missing group is not reported on its own: the loop then does not run, botao stays null
        // and the message below covers both cases.
        auto* tipo = janela->findChild<masterdata::GrupoDeOpcoes*>(QStringLiteral("RGTIPO_MATRICULA"));
        QRadioButton* botao = nullptr;
        for (int i = 0; tipo && i < tipo->quantidade(); ++i)
            if (tipo->botao(i)->text().startsWith(novo.tipo + QStringLiteral(" - ")))
                botao = tipo->botao(i);
        if (!botao)
            return QStringLiteral("a janela do aluno não tem o tipo \"%1\"").arg(novo.tipo);
        botao->click();
    }
    // "0" is what the window shows for none (the Tovane window, an empty box).
    const QString nenhum = tovane ? QString() : QStringLiteral("0");
    const QString onde = QStringLiteral("na ficha do RGM %1 na unidade %2 em %3").arg(novo.rgm, novo.unidade, ano);
    // Typed only when it differs from the ledger, so a discount box the window keeps shut does not
    // fail a save that leaves the discount alone. The day and the fee below are typed even when
    // unchanged.
    if (novo.desconto != doLivro->desconto && !digita(desconto, novo.desconto.isEmpty() ? nenhum : novo.desconto))
        return QStringLiteral("a caixa \"% Desconto\" não aceitou \"%1\" %2 (tipo \"%3\")").arg(novo.desconto, onde, novo.tipo);
    if (!digita(dia, novo.dia ? QString::number(novo.dia) : nenhum))
        return QStringLiteral("a caixa \"Dia do Vencimento\" não aceitou %1 %2").arg(novo.dia).arg(onde);
    if (valor && !digita(valor, novo.mensalidadeDigitada ? reaisDigitados(novo.mensalidadeDigitada) : nenhum))
        return QStringLiteral("a caixa \"Valor Mens.\" não aceitou %1 %2").arg(reaisDigitados(novo.mensalidadeDigitada), onde);
    QTest::mouseClick(grava, Qt::LeftButton);
    // A save that stored clears the window for the next student.
    if (!nome->text().trimmed().isEmpty())
        return QStringLiteral("a janela do aluno não gravou o RGM %1 na unidade %2 em %3: \"%4\"").arg(novo.rgm, novo.unidade, ano, disse.texto());
    // Starts from a copy, so fields the clerk did not touch keep their ledger values.
    MatriculaDoLivro m = *doLivro;
    m.tipo = novo.tipo;
    m.desconto = novo.desconto;
    m.dia = novo.dia;
    // Without a fee box nothing was typed, so the ledger keeps the fee it had.
    if (!tovane)
        m.mensalidade = novo.mensalidadeDigitada;
    // "Qtd Parcelas" as it loaded: his row's, whichever year's record this is.
    if (const AlunoDoLivro* linha = h.escola.livro.aluno(novo.unidade, novo.rgm))
        m.parcelas = linha->parcelas;
    m.como = QStringLiteral("ficha");
    h.escola.livro.matricula(m);
    return {};
}

}  // namespace escolas
