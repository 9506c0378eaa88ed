#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

namespace matricial {
class Trabalho;
}

// Dot-matrix printouts that need no window of their own: a student's
// receipt for one monthly fee (two copies), the collection letter with the
// student's overdue titles, and the list of students who left. Each opens a
// job of 66 lines by 80 columns with the preview on and closes it; a query
// that fails is reported and nothing prints.

// "São Paulo, 05 de Março de 2026".
QString linhaDeDataDoImpresso(const QDate& hoje);

void ImprimeReciboMatricial(const QString& ano, const QString& rgm, int parcela, int tipoEscola,
                            const QDate& hoje = QDate::currentDate());
void ImprimeComunicado(const QString& ano, const QString& rgm, const QDate& hoje = QDate::currentDate());
void ImprimeTransferidos(const QString& unidade, const QString& ano,
                         const QDateTime& agora = QDateTime::currentDateTime());
