/*
 * Gives the finance report windows their common pieces: catalogue lookups by unit, month checks,
 * optional SQL conditions, page layout and small widget builders. The lookups return an empty
 * optional when the read fails, so a caller can tell that from an empty catalogue. The condition
 * builder appends to the caller's list of values, so it must be called in the order its text joins
 * the statement. Widgets built here belong to the parent passed in, even when the caller also
 * receives pointers to them.
 */
#include "reports/finance/Comum.h"
#include "db/Unidades.h"

#include "app/Sessao.h"
#include "db/Banco.h"
#include "db/Eventos.h"
#include "db/Consulta.h"
#include "platform/textprint/Trabalho.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

namespace financeiro {

namespace {

// Runs an action whenever the watched object gains focus. The event then goes to the base filter,
// which does not consume it, so the field still handles its own focus.
class FiltroDeEntrada : public QObject {
public:
    FiltroDeEntrada(QObject* dono, std::function<void()> acao) : QObject(dono), acao_(std::move(acao)) {}
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::FocusIn)
            acao_();
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::function<void()> acao_;
};

}  // namespace

// Codes that are not numbers are left out. When two codes spell the same number, as "7" and "07"
// do, the first in catalogue order is kept.
std::optional<QHash<int, QString>> eventosDaUnidade(const QString& unidade, QString* erro)
{
    const auto eventos = db::eventosDoCatalogo(unidade, erro);
    if (!eventos)
        return std::nullopt;
    QHash<int, QString> nomes;
    for (const db::EventoDoCatalogo& e : *eventos) {
        bool ok = false;
        const int codigo = e.codigo.trimmed().toInt(&ok);
        if (ok && !nomes.contains(codigo))
            nomes.insert(codigo, e.descricao);
    }
    return nomes;
}

std::optional<QHash<QString, QString>> produtosDaUnidade(const QString& unidade, QString* erro)
{
    const auto linhas = db::executa(QStringLiteral("SELECT PRODNUMCOD, PRODDESPRO FROM XOVDPROD WHERE PRODNUMUNI = ? "
                                                "ORDER BY PRODNUMCOD"),
                                 {unidade}, erro);
    if (!linhas)
        return std::nullopt;
    QHash<QString, QString> nomes;
    // The key is the trimmed text, so "7" and "07" stay apart here, and a repeated code keeps the
    // last description read.
    for (const QSqlRecord& r : *linhas)
        nomes.insert(r.value(0).toString().trimmed(), r.value(1).toString());
    return nomes;
}

// Gives "29" for month 2 of 2024 and "28" for 2023; a month outside 1 to 12 gives empty text.
QString ultimoDiaDoMes(int mes, int ano)
{
    const QDate primeiro(ano, mes, 1);
    return primeiro.isValid() ? QString::number(primeiro.daysInMonth()) : QString();
}

// A blank month is accepted whatever the day says and gives a default-built range. Otherwise
// doMes() decides, and an empty optional means the pair was refused, which is what
// periodoInvalido() tests.
std::optional<db::DatasDoAnoLetivo> datasDoMes(const QString& mes, const QString& dia)
{
    if (mes.trimmed().isEmpty())
        return db::DatasDoAnoLetivo();
    return db::DatasDoAnoLetivo::doMes(mes, dia);
}

// Builds a failed result without running a query, so a refused month or day can be returned where
// a database failure would be.
db::Resultado periodoRecusado()
{
    db::Resultado r;
    r.erro = QSqlError(QString(), QStringLiteral("Mês ou dia inválido."), QSqlError::UnknownError);
    r.falha = db::Falha::Outra;
    return r;
}

bool periodoInvalido(const QString& mes, const QString& dia) { return !datasDoMes(mes, dia); }

QString titulosComAMatricula() { return db::titulosComAMatricula(); }

// Adds the condition and its value together, serie before turma, and neither for a blank filter.
// Unlike the manual settlements query, it applies a turma even when no serie is given.
QString daSerieETurma(const QString& serie, const QString& turma, QVariantList& valores)
{
    QString sql;
    if (!serie.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISNUMSER = ? ");
        valores << serie;
    }
    if (!turma.trimmed().isEmpty()) {
        sql += QStringLiteral("AND HISTIPTUR = ? ");
        valores << turma;
    }
    return sql;
}

// 1 January 1900 itself does not count as a payment, nor does a null date.
bool pagoDepoisDe1900(const QDate& pagamento) { return pagamento.isValid() && pagamento > QDate(1900, 1, 1); }

QString escolaDoCaption()
{
    return contextoDaSessao().escolaDoCaption;
}

void linhaDoAnoLetivo(matricial::Trabalho& t, int linha, const QString& ano, int colunaDaEscola,
                      const QString& escola, bool escolaEmNegrito, int colunaDaPagina, int pagina)
{
    t.imp(linha, 2, QStringLiteral("ANO LETIVO: ") + ano);
    // The school's name must end one column before the page label: with the label at column 70, it
    // has up to 69.
    t.impNaLargura(linha, colunaDaEscola, escola, colunaDaPagina - 1, escolaEmNegrito);
    t.imp(linha, colunaDaPagina, QStringLiteral("PAG. ") + QString::number(pagina));
}

PaginasDeLista::PaginasDeLista(matricial::Trabalho& trabalho, Cabecalho cabecalho, int limite)
    : Paginacao(
          trabalho,
          [&trabalho, cabecalho = std::move(cabecalho)](int pagina) { return cabecalho(trabalho, 2, pagina); },
          limite)
{
}

// The blank lines and the total are reserved as one block, 3 lines for 2 blanks, so that a page
// end does not part them. imprime is therefore expected to write a single line.
void PaginasDeLista::linhaDeTotal(int brancas, const std::function<void()>& imprime)
{
    reserva(brancas + 1);
    pula(brancas);
    imprime();
}

// The jump comes first, so the page check sees the position after it.
void PaginasDeLista::pulaEQuebra(int linhas)
{
    pula(linhas);
    quebraSe();
}

// A hit disables the search button and reveals the outputs; a miss does the reverse. buscar may be
// null, but the other two must exist.
void mostraSaidas(QPushButton* buscar, QPushButton* visualizar, QPushButton* imprimir, bool achou)
{
    if (buscar)
        buscar->setEnabled(!achou);
    visualizar->setVisible(achou);
    imprimir->setVisible(achou);
}

}  // namespace financeiro

namespace financeiro {

// The field owns the filter, so anything the action captures must live as long as the field does.
// A second call adds a second filter and does not replace the first.
void aoEntrar(QWidget* campo, std::function<void()> acao)
{
    campo->installEventFilter(new FiltroDeEntrada(campo, std::move(acao)));
}

QPushButton* botao(QWidget* dono, const char* texto, const char* nome)
{
    return botao(dono, QString::fromUtf8(texto), nome);
}

QPushButton* botao(QWidget* dono, const QString& texto, const char* nome)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(QString::fromLatin1(nome));
    // Inside a dialog, push buttons are auto-default unless told otherwise, and Enter pressed in a
    // field could then click one.
    b->setAutoDefault(false);
    return b;
}

// inicio and fim are outputs: whatever they pointed to is overwritten with the new editors, which
// the group box owns.
QGroupBox* caixaDoPeriodo(QWidget* dono, const QString& titulo, QDateEdit*& inicio, QDateEdit*& fim,
                          const QDate& de, const QDate& ate)
{
    auto* periodo = new QGroupBox(titulo, dono);
    auto* gp = new QGridLayout(periodo);
    inicio = new QDateEdit(de, periodo);
    inicio->setObjectName(QStringLiteral("dtpIni"));
    fim = new QDateEdit(ate, periodo);
    fim->setObjectName(QStringLiteral("dtpFin"));
    for (QDateEdit* d : {inicio, fim}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    gp->addWidget(new QLabel(QStringLiteral("Inicial:"), periodo), 0, 0);
    gp->addWidget(inicio, 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Final:"), periodo), 1, 0);
    gp->addWidget(fim, 1, 1);
    return periodo;
}

// An empty titulo gives a plain widget without a frame. serie and turma are outputs, and both
// combos open on a blank entry, which daSerieETurma() takes as no filter.
QWidget* caixaDaTurma(QWidget* dono, const QString& titulo, const QStringList& series, QComboBox*& serie,
                      QComboBox*& turma)
{
    QWidget* caixa = titulo.isEmpty() ? new QWidget(dono) : new QGroupBox(titulo, dono);
    auto* gt = new QGridLayout(caixa);
    serie = new QComboBox(caixa);
    serie->setObjectName(QStringLiteral("cbSer"));
    serie->setEditable(true);
    serie->addItem(QString());
    serie->addItems(series);
    turma = new QComboBox(caixa);
    turma->setObjectName(QStringLiteral("cbTur"));
    turma->setEditable(true);
    turma->addItems({QString(), "A", "B", "C", "D", "E", "F", "G"});
    gt->addWidget(new QLabel(QStringLiteral("Série:"), caixa), 0, 0);
    gt->addWidget(serie, 0, 1);
    gt->addWidget(new QLabel(QStringLiteral("Turma:"), caixa), 1, 0);
    gt->addWidget(turma, 1, 1);
    return caixa;
}

// The title and the preview choice are set before abre(), so the job opens with both in place.
void abreImpressao(matricial::Trabalho& trabalho, bool visualizar)
{
    trabalho.setTitulo(QStringLiteral("Rdprint Preview"));
    trabalho.setVisualizar(visualizar);
    trabalho.abre();
}

}  // namespace financeiro
