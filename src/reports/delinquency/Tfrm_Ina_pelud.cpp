/*
 * Searches overdue titles and prints each with the class the student had in the year concerned, or
 * exports the rows. busca() fills linhas_; imprime() then loads the class table into classes_, and
 * flocaser() looks up each year and RGM while the list is printed. The bank code and name come
 * from virtual methods, so a derived window can narrow the search by bank without repeating the
 * rest.
 */
#include "reports/delinquency/Tfrm_Ina_pelud.h"
#include "platform/ui/AvisoDeFalha.h"

#include "app/Sessao.h"
#include "platform/textprint/Trabalho.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

using namespace inadimplencia;

Tfrm_Ina_pelud::Tfrm_Ina_pelud(QWidget* dono) : Tfrm_Ina_pelud(dono, QStringLiteral("Tfrm_Ina_pelud")) {}

// Lets a derived window pass its own name to the base while sharing these widgets.
Tfrm_Ina_pelud::Tfrm_Ina_pelud(QWidget* dono, const QString& classe)
    : JanelaDeAtrasados(dono, classe, QStringLiteral("INADIMPLÊNCIA - TELEFONES"))
{
    CBarq_ = new QCheckBox(QStringLiteral("arq. excel"), this);
    CBarq_->setObjectName(QStringLiteral("CBarq"));
    llin_ = new QLabel(this);
    llin_->setObjectName(QStringLiteral("llin"));
    extras()->addWidget(CBarq_);
    extras()->addWidget(llin_, 1);
}

FiltroDeAtrasados Tfrm_Ina_pelud::filtro(const QDate& hoje) const
{
    FiltroDeAtrasados f = filtroDosVencidos(hoje);
    if (sessao().TipoEscola == 3)
        f.tiposExcluidos << QStringLiteral("R");
    f.banco = codigoDoBanco();
    return f;
}

bool Tfrm_Ina_pelud::flocaser(int ano, const QString& rgm)
{
    // The key is the year padded to four digits, a bar and the RGM: 2024 and "123" give
    // "2024|123". The keys in classes_ must have exactly this form or the lookup misses.
    const auto it = classes_.constFind(QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0')) + QLatin1Char('|') + rgm);
    // A miss clears the field, so the previous student's class cannot carry over.
    classeAtual_ = it == classes_.constEnd() ? QString() : *it;
    return it != classes_.constEnd();
}

bool Tfrm_Ina_pelud::busca()
{
    return procuraNoAno(linhas_, [this] { return filtro(QDate::currentDate()); });
}

void Tfrm_Ina_pelud::imprime(bool visualizar)
{
    if (!linhas_)
        return;
    // Loaded before either output, so a failed read stops the export too, although only the
    // printed list uses the classes.
    const auto classes = ui::lidoOuAvisa(classesDosUltimosAnos(contexto_.unidadeDoCaption, contexto_.ano.toInt()));
    if (!classes)
        return;
    classes_ = *classes;
    if (escolhas_.marcada(CBarq_)) {
        if (!exportaPlanilha(linhas_, llin_))
            return;
    } else {
        naMatricial(matricial::formato66x80(), QStringLiteral("Inadimplência - Telefones"), visualizar, [&](matricial::Trabalho& t) {
            CabecalhoDaLista c = cabecalho(colunasDoLayout(LayoutDaLista::TelefonesAluno));
            // Takes the code stored with the search, so the header names the bank the rows were
            // filtered by even if the choice has changed since.
            c.banco = nomeDoBanco(busca_.banco);
            imprimeLista(t, c, LayoutDaLista::TelefonesAluno, *linhas_, [this](int ano, const QString& rgm) {
                // flocaser() must run first, because it sets the classeAtual_ returned here; a
                // year and RGM not found print an empty class.
                return flocaser(ano, rgm) ? classeAtual_ : QString();
            });
        });
    }
    escondeBotoes();
}
