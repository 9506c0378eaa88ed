/*
 * Builds a catalogue window over XOVDMEN, limited to the unit and school year read from the
 * session at construction. The constructor ties the columns to widgets, and the base window calls
 * back through the overrides. On a save, preparaGravacao stamps unit and year into the values and
 * refuses a second row for the same series and month. Afterwards aposGravar logs what the widgets
 * show, finding them by object name.
 */
#include "masterdata/TFrm_Cadastro_Mens_Unit.h"
#include "app/CaixaDeSeries.h"

#include "app/RegistroDeAtividades.h"
#include "app/Sessao.h"
#include "masterdata/CadastroDeAlunos.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Sql.h"
#include "platform/ui/Mensagens.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

using Tp = JanelaCatalogo::Tipo;

// Gives the months as two-digit text, "01" to "12". The padding matters because the month is
// compared as text in the row's key: "3" and "03" would count as different months.
QStringList meses()
{
    QStringList lista;
    for (int m = 1; m <= 12; ++m)
        lista << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    return lista;
}

}  // namespace

TFrm_Cadastro_Mens_Unit::TFrm_Cadastro_Mens_Unit(QWidget* dono)
    : JanelaCatalogo(QStringLiteral("Cadastro de Mensalidade"),
                     {QStringLiteral("XOVDMEN"),
                      {QStringLiteral("MENNUMUNI"), QStringLiteral("MENANOLET"), QStringLiteral("MENNUMSER"),
                       QStringLiteral("MENMESMEN")},
                      QStringLiteral("SELECT * FROM XOVDMEN WHERE MENNUMUNI = ? AND MENANOLET = ?"),
                      {}},
                     dono)
{
    setObjectName(QStringLiteral("Frm_Cadastro_Mens_Unit"));
    textos.fecha = QStringLiteral("Fechar");
    // Unit and year are copied once, so the query, the stamp on saved rows and the duplicate check
    // agree with each other even if the session changes while the window is open.
    unidade_ = sessao().UnidadeAtual;
    sessao().UnidadeMensalidades = unidade_;
    ano_ = sessao().anoOuAtual();
    // The order follows the two placeholders of the SELECT: unit first, then year.
    catalogo().defineParametros({unidade_, ano_});
    defineColunaDaUnidade(QStringLiteral("MENNUMUNI"));
    defineColunasDaGrade({{QStringLiteral("MENNUMSER"), QStringLiteral("Cod"), Tp::Texto},
                          {QStringLiteral("MENMESMEN"), QStringLiteral("Mês"), Tp::Texto},
                          {QStringLiteral("MENVALIND"), QStringLiteral("Valor"), Tp::Dinheiro}});

    // Read once and shared by the edit field and the locator, so both offer the same series.
    const QStringList series = seriesParaJanela(unidade_);
    auto* grade = new QGridLayout(paginaDeDados());
    auto rotulo = [&](int linha, const QString& texto, QWidget* caixa) {
        auto* r = new QLabel(texto, paginaDeDados());
        r->setBuddy(caixa);
        grade->addWidget(r, linha, 0);
        grade->addWidget(caixa, linha, 1);
    };
    DBCBSER = caixaDeOpcoes(QStringLiteral("MENNUMSER"), series, false);
    // The object name is part of the logic: aposGravar hands it to texto(), which looks the child
    // up by it.
    DBCBSER->setObjectName(QStringLiteral("DBCBSER"));
    rotulo(0, QStringLiteral("Código/Série:"), DBCBSER);
    QComboBox* mes = caixaDeOpcoes(QStringLiteral("MENMESMEN"), meses(), false);
    mes->setObjectName(QStringLiteral("Ed_MENMESMEN"));
    rotulo(1, QStringLiteral("Mês :"), mes);
    auto* desconto = new QLineEdit(paginaDeDados());
    desconto->setObjectName(QStringLiteral("Ed_MENDESMES"));
    vincula(QStringLiteral("MENDESMES"), desconto, Tp::Numero);
    rotulo(2, QStringLiteral("Desconto :"), desconto);
    grade->addWidget(new QLabel(QStringLiteral("%"), paginaDeDados()), 2, 2);
    auto* indice = new QLineEdit(paginaDeDados());
    indice->setObjectName(QStringLiteral("Ed_MENCODIND"));
    indice->setMaxLength(10);
    vincula(QStringLiteral("MENCODIND"), indice, Tp::Texto);
    rotulo(3, QStringLiteral("Código do Índice :"), indice);
    auto* valor = new QLineEdit(paginaDeDados());
    valor->setObjectName(QStringLiteral("Ed_MENVALIND"));
    vincula(QStringLiteral("MENVALIND"), valor, Tp::Dinheiro);
    rotulo(4, QStringLiteral("Valor do Índice :"), valor);
    // Row 5 and column 3 hold no widget; they take the spare space and keep the fields packed at
    // the top left.
    grade->setRowStretch(5, 1);
    grade->setColumnStretch(3, 1);

    CBoxSER = new QComboBox(this);
    CBoxSER->setObjectName(QStringLiteral("CBoxSER"));
    CBoxSER->addItems(series);
    // Filling an empty combo selects its first item, so this clears the choice and the locator
    // starts with no series.
    CBoxSER->setCurrentIndex(-1);
    defineLocalizador(QStringLiteral("MENNUMSER"), 2, CBoxSER);
    carregaLinhas();
}

void TFrm_Cadastro_Mens_Unit::aoNovo(QVariantMap& linha) { linha[QStringLiteral("MENCODIND")] = QStringLiteral("R$"); }

// Returns true when the row may be stored and false after telling the user why not. The values may
// lack key columns, which are then taken from the current record.
bool TFrm_Cadastro_Mens_Unit::preparaGravacao(QVariantMap& valores)
{
    // Every row stored belongs to the unit and year of the window.
    valores[QStringLiteral("MENNUMUNI")] = unidade_;
    valores[QStringLiteral("MENANOLET")] = ano_;
    // One row per series and month: a second one could never be told apart
    // from the first (nor edited or deleted alone).
    const QSqlRecord* atual = incluindo() ? nullptr : registroAtual();
    // A value in the map wins, even an empty one; next comes the stored record, and for a new row
    // without the column the result is empty.
    auto valorDe = [&](const char* coluna) {
        const QString c = QString::fromLatin1(coluna);
        if (valores.contains(c))
            return valores.value(c).toString();
        return atual ? atual->value(c).toString() : QString();
    };
    const QString serie = valorDe("MENNUMSER");
    const QString mes = valorDe("MENMESMEN");
    // The query runs only for a new or changed key. Without this test, changing just the fee of
    // month 03 would find the row itself and be refused as a duplicate.
    const bool novaChave = !atual || atual->value(QStringLiteral("MENNUMUNI")).toString() != unidade_
                           || atual->value(QStringLiteral("MENANOLET")).toString() != ano_
                           || atual->value(QStringLiteral("MENNUMSER")).toString() != serie
                           || atual->value(QStringLiteral("MENMESMEN")).toString() != mes;
    if (!novaChave || serie.isEmpty() || mes.isEmpty())
        return true;
    QString erro;
    const auto existe = masterdata::sql::umaLinha(
        QStringLiteral("SELECT FIRST 1 MENMESMEN FROM XOVDMEN WHERE MENNUMUNI = ? AND MENANOLET = ? "
                       "AND MENNUMSER = ? AND MENMESMEN = ?"),
        {unidade_, ano_, serie, mes}, &erro);
    // No result means the query failed, so the save is refused because a duplicate cannot be ruled
    // out. A result that is present but empty means the key is free.
    if (!existe) {
        ui::erro(QStringLiteral("Erro"), erro);
        return false;
    }
    if (!existe->isEmpty()) {
        // No retry can store it: the clerk changes the row that exists.
        recusaGravacao(QStringLiteral("Já existe a mensalidade da série %1, mês %2, do ano letivo %3 nesta unidade; "
                                      "para mudá-la, edite aquela linha.")
                           .arg(serie, mes, ano_));
        return false;
    }
    return true;
}

// Tries combo boxes before line edits and returns empty text when no child has the name, so a
// renamed widget would silently vanish from the log line.
QString TFrm_Cadastro_Mens_Unit::texto(const char* caixa) const
{
    const QString nome = QString::fromLatin1(caixa);
    if (auto* combo = findChild<QComboBox*>(nome))
        return combo->currentText();
    if (auto* linha = findChild<QLineEdit*>(nome))
        return linha->text();
    return {};
}

void TFrm_Cadastro_Mens_Unit::aposGravar(const QVariantMap& valores)
{
    Q_UNUSED(valores);
    masterdata::registraNoLog(sessao().UsuarioLogado + QStringLiteral(" HISTÓRICO Ocr:/gravação: - ") + momentoDoLog()
                              + QStringLiteral(" Cadast. Mensalidade.") + QStringLiteral(" Códido/Série:")
                              + texto("DBCBSER") + QLatin1Char(' ') + texto("Ed_MENMESMEN") + QLatin1Char(' ')
                              + texto("Ed_MENCODIND") + QLatin1Char(' ') + texto("Ed_MENVALIND"));
}
