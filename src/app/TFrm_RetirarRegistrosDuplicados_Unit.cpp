/*
 * Finds and removes the rows of a typed table that repeat a key of up to five columns.
 * BuscaGeralClick reads the key columns of all rows, DistintosClick reads the distinct keys, and
 * RetirarClick compares the two counts kept from them before it deletes. Each handler resolves the
 * table and column names again from the boxes, and failures go through falha. After a removal the
 * kept results are dropped, so the distinct keys must be read again before another one.
 */
#include "app/TFrm_RetirarRegistrosDuplicados_Unit.h"

#include "app/FerramentasDeTabela.h"
#include "platform/ui/Grades.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/Teclas.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

TFrm_RetirarRegistrosDuplicados_Unit::TFrm_RetirarRegistrosDuplicados_Unit(QWidget* dono) : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_RetirarRegistrosDuplicados_Unit"));
    setWindowTitle(QStringLiteral("Retirar Registros Duplicados"));
    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Nome da Tabela"), this), 0, 0);
    TABELA = new QLineEdit(this);
    TABELA->setObjectName(QStringLiteral("TABELA"));
    ui::maiusculas(TABELA);
    grade->addWidget(TABELA, 0, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Campo(s) que formam a cheve PRIMÁRIA"), this), 1, 0, 1, 4);
    // Three boxes to a row: box 4 goes to row 3, column 0, and box 5 to row 3, column 1. The sixth
    // stays disabled, in step with chaves(), which reads only the first five.
    for (int i = 1; i <= 6; ++i) {
        auto* chave = new QLineEdit(this);
        chave->setObjectName(QStringLiteral("CHAVE%1").arg(i));
        ui::maiusculas(chave);
        chave->setEnabled(i <= 5);
        CHAVE << chave;
        grade->addWidget(chave, 2 + (i - 1) / 3, (i - 1) % 3);
    }
    auto* busca = new QPushButton(QStringLiteral("Busca Geral"), this);
    auto* distintos = new QPushButton(QStringLiteral("Distintos"), this);
    auto* retirar = new QPushButton(QStringLiteral("Retirar Duplicidades"), this);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    busca->setObjectName(QStringLiteral("BuscaGeral"));
    distintos->setObjectName(QStringLiteral("Distintos"));
    retirar->setObjectName(QStringLiteral("Retirar"));
    grade->addWidget(busca, 4, 0);
    grade->addWidget(distintos, 4, 1);
    grade->addWidget(retirar, 4, 2);
    grade->addWidget(fechar, 4, 3);
    Grade1 = new QTableWidget(this);
    Grade1->setObjectName(QStringLiteral("Grade1"));
    Grade2 = new QTableWidget(this);
    Grade2->setObjectName(QStringLiteral("Grade2"));
    grade->addWidget(Grade1, 5, 0, 1, 2);
    grade->addWidget(Grade2, 5, 2, 1, 2);
    Contador1 = new QLabel(QStringLiteral("0"), this);
    Contador1->setObjectName(QStringLiteral("Contador1"));
    Contador2 = new QLabel(QStringLiteral("0"), this);
    Contador2->setObjectName(QStringLiteral("Contador2"));
    Contador3 = new QLabel(QStringLiteral("0"), this);
    Contador3->setObjectName(QStringLiteral("Contador3"));
    grade->addWidget(Contador1, 6, 0);
    grade->addWidget(Contador2, 6, 2);
    grade->addWidget(Contador3, 6, 3);
    MemoSQL = new QPlainTextEdit(this);
    MemoSQL->setObjectName(QStringLiteral("MemoSQL"));
    MemoSQL->setReadOnly(true);
    MemoSQL->setMaximumHeight(60);
    grade->addWidget(MemoSQL, 7, 0, 1, 4);
    connect(busca, &QPushButton::clicked, this, &TFrm_RetirarRegistrosDuplicados_Unit::BuscaGeralClick);
    connect(distintos, &QPushButton::clicked, this, &TFrm_RetirarRegistrosDuplicados_Unit::DistintosClick);
    connect(retirar, &QPushButton::clicked, this, &TFrm_RetirarRegistrosDuplicados_Unit::RetirarClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    ui::escFecha(this);
}

QString TFrm_RetirarRegistrosDuplicados_Unit::tabela() const { return tabelaDoBanco(TABELA->text()); }

// Blank boxes are skipped, so gaps do no harm: "A", blank, "B" gives the two names A and B in that
// order. The order of the boxes is the order of the key columns.
QStringList TFrm_RetirarRegistrosDuplicados_Unit::chaves() const
{
    QStringList nomes;
    for (int i = 0; i < 5; ++i) {
        if (!CHAVE[i]->text().trimmed().isEmpty())
            nomes << CHAVE[i]->text().trimmed();
    }
    return nomes;
}

// Without a motivo only the general sentence is shown; otherwise the motivo follows on a second
// line. It returns void, which lets the handlers leave with "return falha();".
void TFrm_RetirarRegistrosDuplicados_Unit::falha(const QString& motivo)
{
    ui::erro(QStringLiteral("Controle de Acesso"),
             QStringLiteral("Erro na execução da instrução SQL") + (motivo.isEmpty() ? QString() : QLatin1Char('\n') + motivo));
}

void TFrm_RetirarRegistrosDuplicados_Unit::BuscaGeralClick()
{
    const QString nome = tabela();
    // A size different from chaves() means that some typed name did not become a column: three
    // names typed and two columns returned is refused. An empty key list passes this test here,
    // while DistintosClick refuses it.
    const QStringList colunas = colunasDaTabela(nome, chaves());
    if (nome.isEmpty() || colunas.size() != chaves().size())
        return falha();
    const LeituraDeTabela leitura = leTabela(nome, colunas);
    // Shown before the error test, so that the statement that failed can be read too.
    MemoSQL->setPlainText(leitura.sql);
    if (!leitura.erro.isEmpty())
        return falha(leitura.erro);
    // Replaced only after a successful read; a failed one leaves the earlier rows and their count
    // in place.
    todas_ = leitura.linhas;
    ui::preencheGrade(Grade1, todas_);
    Contador1->setText(QString::number(todas_.size()));
}

void TFrm_RetirarRegistrosDuplicados_Unit::DistintosClick()
{
    const QString nome = tabela();
    const QStringList colunas = colunasDaTabela(nome, chaves());
    if (nome.isEmpty() || colunas.isEmpty() || colunas.size() != chaves().size())
        return falha();
    const LeituraDeTabela leitura = leChavesDistintas(nome, colunas);
    MemoSQL->setPlainText(leitura.sql);
    if (!leitura.erro.isEmpty())
        return falha(leitura.erro);
    ui::preencheGrade(Grade2, leitura.linhas);
    // The difference from todas_.size() is the number of surplus rows: 100 rows with 97 distinct
    // keys leave 3 to remove.
    distintas_ = static_cast<int>(leitura.linhas.size());
    Contador2->setText(QString::number(distintas_));
}

void TFrm_RetirarRegistrosDuplicados_Unit::RetirarClick()
{
    // A negative count means no distinct keys have been read since the window opened or since the
    // last removal. In both cases the click ends without a message.
    if (distintas_ < 0 || distintas_ == todas_.size())
        return;  // nothing repeats
    const QString nome = tabela();
    const QStringList colunas = colunasDaTabela(nome, chaves());
    if (nome.isEmpty() || colunas.isEmpty())
        return falha();
    const ResultadoDeEscrita resultado = retiraDuplicadas(nome, colunas);
    // On failure the counts and grids stay, so the user can press the button again without
    // repeating the searches.
    if (!resultado.erro.isEmpty())
        return falha(resultado.erro);
    Contador3->setText(QString::number(resultado.gravadas));
    // The kept rows and count describe the table before the removal. Setting distintas_ to -1
    // blocks a second removal based on them.
    todas_.clear();
    distintas_ = -1;
    Grade1->setRowCount(0);
    Grade2->setRowCount(0);
}
