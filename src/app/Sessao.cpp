/*
 * Holds the single session object and copies from it the values a window starts with; later
 * session changes do not reach a copy already made.
 */
#include "app/Sessao.h"

Sessao& sessao()
{
    static Sessao unica;
    return unica;
}

QString Sessao::anoOuAtual() const
{
    return AnoLetivo.isEmpty() ? QString::number(QDate::currentDate().year()) : AnoLetivo;
}

ContextoDaSessao contextoDaSessao()
{
    const Sessao& s = sessao();
    ContextoDaSessao c;
    c.ano = s.anoOuAtual();
    c.anos = s.AnosLetivos;
    c.captionDaUnidade = s.LegendaUnidade.isEmpty() ? s.UnidadeAtual + QStringLiteral(" - ") + s.UniNome : s.LegendaUnidade;
    // "01 - Central" gives "01" here, and "Central" from mid(5) below.
    c.unidadeDoCaption = c.captionDaUnidade.left(2);
    c.escolaDoCaption = s.LegendaUnidade.isEmpty() ? s.UniNome : c.captionDaUnidade.mid(5);
    c.unidadeAtual = s.UnidadeAtual;
    c.uniNumero = s.UniNumero;
    c.nomeDaEscola = s.UniNome;
    c.tipoEscola = s.TipoEscola;
    c.logo = s.Logotipo;
    return c;
}
