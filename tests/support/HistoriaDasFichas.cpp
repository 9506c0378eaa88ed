#include "support/HistoriaDasFichas.h"

#include "support/HistoriaSemeada.h"
#include "support/SorteDoAno.h"

namespace escolas {

namespace {

// The discounts a clerk types: none, whole, with one and with four decimals.
const char* const kDescontos[] = {"", "5", "12,5", "40", "33,3333"};

}  // namespace

int mesDaMudancaDeFicha(quint64 semente, int indiceDoAno)
{
    return mesDaAcaoNoAno(semente, indiceDoAno, 0xF1C4A5ULL);
}

QString mudaAFicha(Historia& h, Aluno& a, const QString& ano, int mes, quint64 semente,
                   const std::function<QString(const Aluno&)>& salva, bool comDesconto)
{
    auto m = sorteDoAno(semente, int(h.anos.indexOf(ano)), 0xD15C0ULL);
    Aluno novo = a;
    while (comDesconto && novo.desconto == a.desconto)
        novo.desconto = QLatin1String(kDescontos[entre(m, 0, int(std::size(kDescontos)) - 1)]);
    while (novo.dia == a.dia)
        novo.dia = entre(m, 0, 28);
    // A fee of his own half of the time (cents drawn), else the class fee.
    novo.mensalidadeDigitada = entre(m, 0, 1) ? entre(m, 30000, 250000) : 0;
    if (novo.mensalidadeDigitada == a.mensalidadeDigitada)
        novo.mensalidadeDigitada = a.mensalidadeDigitada ? 0 : 123457;
    if (const QString motivo = salva(novo); !motivo.isEmpty())
        return QStringLiteral("ficha mudada em %1/%2: ").arg(mes, 2, 10, QLatin1Char('0')).arg(ano) + motivo;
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
    h.passos << QStringLiteral("%1: a ficha de %2 (RGM %3, unidade %4) passa a desconto \"%5\", dia %6, mensalidade %7")
                    .arg(f.quando, f.nome, f.rgm, f.unidade, f.descontoDepois)
                    .arg(f.diaDepois)
                    .arg(f.mensalidadeDepois ? reaisDigitados(f.mensalidadeDepois) : QStringLiteral("da classe"));
    a = novo;
    return {};
}

}  // namespace escolas
