/*
 * Defines the banded A4 version of the monthly billing list: a page header, one group per class
 * with a footer of totals, and a detail line per student. The function only sets up bands and
 * callbacks; the figures arise later, when the report calls them. The detail callback drops the
 * students the month does not bill and adds the others to a state shared with the group's header
 * and footer. The rows must arrive with each class together, as buscaFaturamento orders them.
 */
#include "reports/finance/Faturamento.h"

#include "db/Dinheiro.h"
#include "db/TotalImpresso.h"
#include "platform/report/Relatorio.h"
#include "platform/ui/Formatos.h"
#include "platform/ui/Mascara.h"

#include <memory>

namespace financeiro {

void montaRelatorioDoFaturamento(relatorio::Relatorio& r, const listas::Linhas& linhas, const OpcoesDoFaturamento& o,
                                 const QImage& logo)
{
    using relatorio::Alinhamento;
    using relatorio::Familia;
    using relatorio::Fonte;
    using relatorio::TipoBanda;
    // Running figures that the detail callback writes and the class footer prints.
    struct Estado {
        db::TotalImpresso totalDaTurma;
        int alunos = 0;
    };
    // Held by a shared pointer that the callbacks copy, because they are called after this
    // function has returned and its locals are gone.
    auto estado = std::make_shared<Estado>();
    const Fonte negrito{Familia::Proporcional, 10, true};

    r.setTitulo(QStringLiteral("Relatório do Faturamento Mensal"));
    r.setPapel(QPageSize::A4);
    r.setMargens({});
    r.setLinhas(linhas);

    auto& cabecalho = r.banda(TipoBanda::CabecalhoPagina, 48);
    cabecalho.texto(QStringLiteral("ESCOLA"), {0, 0, 150, 7}, o.escola, Fonte{Familia::Proporcional, 14, true}).ajusta = true;
    cabecalho.figura(QStringLiteral("LOGO"), {165, 0, 25, 25}, logo).proporcional = false;
    cabecalho.texto(QStringLiteral("TITULO"), {0, 9, 150, 5}, QStringLiteral("FATURAMENTO MENSAL - ANO LETIVO ") + o.ano, negrito);
    cabecalho.texto(QStringLiteral("PARCELA"), {0, 15, 100, 5}, QStringLiteral("PARCELA: ") + o.parcela);
    cabecalho.texto(QStringLiteral("EMISSAO"), {0, 21, 150, 5},
                    QStringLiteral("DATA DE EMISSÃO: ") + o.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    // Created empty to reserve the place; the header callback fills these two by name, so the
    // names must match in both places.
    cabecalho.texto(QStringLiteral("SERIE"), {0, 27, 120, 5}, QString());
    cabecalho.texto(QStringLiteral("TURMA"), {120, 27, 60, 5}, QString());
    cabecalho.texto(QStringLiteral("T_RGM"), {0, 38, 20, 5}, QStringLiteral("RGM"), negrito);
    cabecalho.texto(QStringLiteral("T_ENTRADA"), {22, 38, 28, 5}, QStringLiteral("DT ENTRADA"), negrito);
    cabecalho.texto(QStringLiteral("T_NOME"), {52, 38, 100, 5}, QStringLiteral("NOME"), negrito);
    // The right edge is 190 throughout: this column (160 + 30), the logo (165 + 25), the rule and
    // the totals of the footer (60 + 130). The titles share their left positions with the detail
    // fields, so move them together.
    cabecalho.texto(QStringLiteral("T_VALOR"), {160, 38, 30, 5}, QStringLiteral("VALOR"), negrito, Alinhamento::Direita);
    cabecalho.linha({0, 45}, {190, 45}, 0.8);
    // A copy of the flag, so that the callback below holds no reference to the caller's options.
    const bool quelm = o.quelm;
    cabecalho.antesDeImprimir = [quelm](relatorio::Banda& b, const listas::Linha& l) {
        // Outside quelm, a student with "S" in ALUNUM9S puts the class's second description,
        // CLADESSER2, in the heading. The choice follows the row given to the header, not the
        // class as a whole.
        const bool nove = !quelm && listas::texto(l, "ALUNUM9S") == QLatin1String("S");
        b.setTexto(QStringLiteral("SERIE"), QStringLiteral("SÉRIE: ") + listas::texto(l, nove ? "CLADESSER2" : "CLADESSER"));
        b.setTexto(QStringLiteral("TURMA"), QStringLiteral("TURMA: ") + listas::texto(l, "HISTIPTUR"));
        return true;
    };

    // A new group starts when series plus class changes between consecutive rows; unsorted rows
    // would split a class into several groups.
    auto& grupo = r.grupo([](const listas::Linha& l) { return listas::texto(l, "HISNUMSER") + listas::texto(l, "HISTIPTUR"); },
                          7, 12);
    // Each class on pages of its own: the page header names the class of the
    // students under it, also when the search ran over every series.
    grupo.novaPagina = true;
    grupo.cabecalho->texto(QStringLiteral("G_TURMA"), {0, 1, 60, 5}, QString(), negrito);
    grupo.cabecalho->antesDeImprimir = [estado](relatorio::Banda& b, const listas::Linha& l) {
        // Clears the value before the class's first student is added, so the header must run ahead
        // of its details.
        estado->totalDaTurma = {};
        b.setTexto(QStringLiteral("G_TURMA"), QStringLiteral("Turma: ") + listas::texto(l, "HISTIPTUR"));
        return true;
    };
    grupo.rodape->texto(QStringLiteral("TOTAL"), {60, 1, 130, 5}, QString(), negrito, Alinhamento::Direita);
    grupo.rodape->texto(QStringLiteral("QTD"), {60, 6, 130, 5}, QString(), negrito, Alinhamento::Direita);
    // Filled at print time because the sum is complete only after the class's detail lines have
    // passed through their callback.
    grupo.rodape->antesDeImprimir = [estado](relatorio::Banda& b, const listas::Linha&) {
        b.setTexto(QStringLiteral("TOTAL"), QStringLiteral("TOTAL DOS VALORES:  R$ ")
                                                + ui::formataMascara(estado->totalDaTurma, QStringLiteral("#,###,##0.00")));
        b.setTexto(QStringLiteral("QTD"),
                   QStringLiteral("QTD  DE ALUNOS ") + ui::formataMascara(estado->alunos, QStringLiteral("####0")));
        return true;
    };

    auto& detalhe = r.banda(TipoBanda::Detalhe, 5);
    detalhe.campo(QStringLiteral("RGM"), {0, 0, 20, 5}, QStringLiteral("HISNUMMAT"));
    detalhe.campo(QStringLiteral("ENTRADA"), {22, 0, 28, 5}, QStringLiteral("HISDATMAT"), QStringLiteral("dd/mm/yyyy"));
    detalhe.campo(QStringLiteral("NOME"), {52, 0, 100, 5}, QStringLiteral("ALUNOMALU")).ajusta = true;
    detalhe.campo(QStringLiteral("VALOR"), {160, 0, 30, 5}, QStringLiteral("CLAVALIND"), QStringLiteral("#,###,##0.00"), {},
                  Alinhamento::Direita);
    // Returning false suppresses the line, and the test stands before the sums so that a student
    // left out adds nothing to them. The options are captured by value, since the callback
    // outlives the caller's reference.
    detalhe.antesDeImprimir = [estado, o](relatorio::Banda&, const listas::Linha& l) {
        if (!faturadoNoMes(l, dataDeCorte(o.parcela, o.ano, l)))
            return false;  // enrolled after the month, or gone by it: neither listed nor billed
        // The discount flag is false, so this total adds full fees in either edition, even when
        // comDesconto is set.
        estado->totalDaTurma += db::Dinheiro::deReais(valorDoFaturamento(l, o, false));
        ++estado->alunos;
        return true;
    };
}

}  // namespace financeiro
