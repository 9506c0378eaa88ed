/*
 * Defines the class register on top of JanelaCatalogo: the table and its key, the grid columns,
 * the data page and the locator. The data page is generated from the kCampos table, one box per
 * entry, so a plain field is added there and not in the constructor. Two hooks complete it:
 * podeExcluir refuses to delete a series still in use, and aposGravar writes a log line from the
 * boxes on the page.
 */
#include "masterdata/TFrm_Cadastro_Classe_Unit.h"

#include "app/RegistroDeAtividades.h"
#include "app/Rotinas.h"
#include "app/Sessao.h"
#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/Catalogos.h"
#include "platform/ui/Mensagens.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

const QString TFrm_Cadastro_Classe_Unit::kSerieEmUso =
    QStringLiteral("Erro ao tentar excluir registro,  existem Matrículas com este código.");

namespace {

using Tp = JanelaCatalogo::Tipo;

// One entry of the data page. The type picks the control: Opcoes becomes a box of choices filled
// by opcoesDe, the others a text box. A tamanho of 0 stands on the entries that are not text.
struct Campo {
    const char* coluna;
    const char* rotulo;
    Tp tipo;
    int tamanho;  // text boxes: at most this many characters
};

// Page 2, in the table's order (the unit and the two values without a
// field are not shown).
const Campo kCampos[] = {
    {"CLACODSER", "Código/Série:", Tp::Texto, 2},
    {"CLATOTTUR", "Total de Turmas:", Tp::Inteiro, 0},
    {"CLANUMSAL", "Nº da sala :", Tp::Inteiro, 0},
    {"CLACODIND", "Cód. do Índice :", Tp::Opcoes, 0},
    {"CLAVALIND", "Valor do Índice :", Tp::Dinheiro, 0},
    {"CLACODGRA", "Grau :", Tp::Opcoes, 0},
    {"CLADESSER", "Desc. da Série :", Tp::Texto, 12},
    {"CLANUMSEQ", "Seqüencia :", Tp::Inteiro, 0},
    {"CLACODPER", "Período :", Tp::Opcoes, 0},
    {"CLATIPAVA", "Avaliação :", Tp::Opcoes, 0},
    {"CLACONMAT", "Mat/Tesouraria :", Tp::Texto, 16},
    {"CLACONMAB", "Mat/Banco :", Tp::Texto, 16},
    {"CLACONMET", "Mens/Tesouraria :", Tp::Texto, 16},
    {"CLACONMEB", "Mens/Banco :", Tp::Texto, 16},
    {"CLACONJUT", "Juros/Tesouraria :", Tp::Texto, 16},
    {"CLACONJUB", "Juros/Banco :", Tp::Texto, 16},
    {"CLACODCON", "Conta :", Tp::Texto, 16},
    {"CLAMAT", "Valor do Matrícula :", Tp::Dinheiro, 0},
    {"CLAJAN", "Mens. Jan/Fev  :", Tp::Dinheiro, 0},
    {"CLAMAR", "Mens. Mar/Dez  :", Tp::Dinheiro, 0},
    {"CLAVALINT", "Período Integral :", Tp::Dinheiro, 0},
    {"CLADESESER", "% de Descontos por Série:", Tp::Numero, 0},
    {"CLAVALMAT", "Valor do Material:", Tp::Dinheiro, 0},
    {"CLAVALRES", "Valor da Reserva:", Tp::Dinheiro, 0},
};

// Gives the choices of an Opcoes column. A column not named here falls through to the index codes
// read from the database, so a new Opcoes field needs its own branch unless it holds an index
// code.
QStringList opcoesDe(const QString& coluna)
{
    if (coluna == QLatin1String("CLACODGRA"))
        return {QStringLiteral("1 - 1º GRAU"), QStringLiteral("2 - 2º GRAU"), QStringLiteral("P - PRÉ-ESCOLA")};
    if (coluna == QLatin1String("CLACODPER"))
        return {QStringLiteral("M - MATUTINO"), QStringLiteral("V - VESPERTINO"), QStringLiteral("N - NOTURNO")};
    if (coluna == QLatin1String("CLATIPAVA"))
        return {QStringLiteral("S - SIM"), QStringLiteral("N - NÃO")};
    QString erro;
    const auto codigos = masterdata::codigosDeIndice(&erro);
    // The user is told, and the box is left without choices; the window still opens.
    if (!codigos)
        ui::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível ler os índices.\n") + erro);
    return codigos.value_or(QStringList());
}

}  // namespace

// The unit and the series code form the key together, so the same series may exist in several
// units. The page and the locator are set up before carregaLinhas brings in the rows.
TFrm_Cadastro_Classe_Unit::TFrm_Cadastro_Classe_Unit(QWidget* dono)
    : JanelaCatalogo(QStringLiteral("Cadastro de Classes"),
                     {QStringLiteral("XOVDCLA"),
                      {QStringLiteral("CLANUMUNI"), QStringLiteral("CLACODSER")},
                      QStringLiteral("SELECT * FROM XOVDCLA"),
                      {}},
                     dono)
{
    setObjectName(QStringLiteral("Frm_Cadastro_Classe_Unit"));
    defineColunaDaUnidade(QStringLiteral("CLANUMUNI"));
    defineColunasDaGrade({{QStringLiteral("CLANUMUNI"), QStringLiteral("Unidade"), Tp::Texto},
                          {QStringLiteral("CLACODSER"), QStringLiteral("Classe"), Tp::Texto},
                          {QStringLiteral("CLADESSER"), QStringLiteral("Descrição / Série"), Tp::Texto},
                          {QStringLiteral("CLAVALIND"), QStringLiteral("Valor Mensalidade"), Tp::Dinheiro},
                          {QStringLiteral("CLATOTTUR"), QStringLiteral("Total Aluno/Turma"), Tp::Inteiro}});

    auto* grade = new QGridLayout(paginaDeDados());
    // Half of the 24 entries in kCampos; n counts the fields placed so far and gives poeNaGrade
    // the position.
    const int porColuna = 12;
    int n = 0;
    for (const Campo& c : kCampos) {
        const QString coluna = QString::fromLatin1(c.coluna);
        QWidget* caixa = nullptr;
        if (c.tipo == Tp::Opcoes) {
            // The grade, period and evaluation store the first character of
            // the entry; the index code is the code itself.
            caixa = caixaDeOpcoes(coluna, opcoesDe(coluna), coluna != QLatin1String("CLACODIND"));
        } else {
            caixa = caixaDeTexto(coluna, c.tamanho, c.tipo);
        }
        poeNaGrade(grade, n, porColuna, c.rotulo, coluna, caixa);
        ++n;
    }

    CBoxSER = new QComboBox(this);
    CBoxSER->setObjectName(QStringLiteral("CBoxSER"));
    CBoxSER->addItems(masterdata::seriesDoLocalizador());
    // Starts with no series chosen; a filled combo box would otherwise show its first entry.
    CBoxSER->setCurrentIndex(-1);
    defineLocalizador(QStringLiteral("CLACODSER"), 2, CBoxSER);
    carregaLinhas();
}

// Finds a text box by its object name, "Ed_" plus the column. findChild gives null when there is
// no such line edit, and aposGravar uses the result at once, so pass columns that kCampos shows as
// text boxes: CLADESSER, for example, but not CLACODGRA, which is a box of choices.
QLineEdit* TFrm_Cadastro_Classe_Unit::caixa(const char* coluna) const
{
    return findChild<QLineEdit*>(QStringLiteral("Ed_") + QString::fromLatin1(coluna));
}

// SerieEmUso has three answers: in use, free, or unknown because the check failed. Unknown refuses
// the deletion as well, so a failed query cannot let a series with enrolments go.
bool TFrm_Cadastro_Classe_Unit::podeExcluir(const QSqlRecord& linha)
{
    const auto emUso = SerieEmUso(linha.value(QStringLiteral("CLACODSER")).toString().trimmed(),
                                  linha.value(QStringLiteral("CLANUMUNI")).toString());
    if (!emUso)
        return false;  // the user has been told why
    if (*emUso) {
        ui::erro(QStringLiteral("Erro"), kSerieEmUso);
        return false;
    }
    return true;
}

// Logs what the boxes show and not the stored values, so the page must still hold the saved record
// when this runs.
void TFrm_Cadastro_Classe_Unit::aposGravar(const QVariantMap& valores)
{
    Q_UNUSED(valores);
    // The line starts with the user and the moment, then the series code; the loop adds the
    // description, index value, material and reserve, each after a space. An empty box leaves just
    // its space, so the line has no fixed columns.
    QString linha = sessao().UsuarioLogado + QStringLiteral(" HISTÓPRICO Ocr:/gravação: - ") + momentoDoLog()
                    + QStringLiteral(" Cadast. Classe.") + QStringLiteral(" serie:") + caixa("CLACODSER")->text();
    for (const char* coluna : {"CLADESSER", "CLAVALIND", "CLAVALMAT", "CLAVALRES"})
        linha += QLatin1Char(' ') + caixa(coluna)->text();
    masterdata::registraNoLog(linha);
}
