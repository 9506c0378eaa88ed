#pragma once
#include <QString>
#include <optional>

// Taking a free registration number (RGM) out of use: a placeholder
// student and family named "reservado" in unit "01".
//
// The rule: DESIGN-NOTES.md, "Which unit a row belongs to".
namespace masterdata {

// The last RGM issued (GERULTMAT of the unit-01 counters row); nullopt when
// it could not be read.
std::optional<int> ultimoRgmGerado(QString* erro = nullptr);

enum class Reserva { Reservado, ForaDaFaixa, JaCadastrado, Falhou };

struct ResultadoDaReserva {
    Reserva situacao = Reserva::Falhou;
    QString rgm;   // five digits
    QString nome;  // the student who holds it (JaCadastrado)
    QString erro;  // Falhou
};

// Reserves the typed number ("5" -> "00005"; not a number counts as 0): refused
// when 0 or above the last RGM issued, or when a student of any unit holds
// it. Otherwise writes, in one unit of work, the placeholder student
// and (when no family has that code yet) the placeholder family, both in
// unit "01"; nothing is stored when either write fails.
ResultadoDaReserva reservaRgm(const QString& unidadeLogada, const QString& texto);

// The message the window shows for the result.
QString mensagemDaReserva(const ResultadoDaReserva& resultado);

}  // namespace masterdata
