#pragma once
#include <QHash>
#include <QImage>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <memory>
#include <optional>

namespace relatorio {
class Relatorio;
}

// One student's booklet: a leaf per title of a type and a parcel range.
namespace carnes {

struct FiltroDoCarne {
    QString unidade, ano, rgm;
    QString tipo;            // "P", "M", "R" or "E"
    QString parcelaInicial;  // compared as two-character text
    QString parcelaFinal;
    int codigoEvento = 0;    // 0: every event
};

// The titles in type and parcel order with their enrolment, student, family
// and class columns; nullopt when the query failed.
std::optional<QList<QSqlRecord>> titulosDoCarne(const FiltroDoCarne& filtro);

// Event names by code of the unit (another unit may give a code to another event).
std::optional<QHash<QString, QString>> eventosDoCatalogo(const QString& unidade);

struct DadosDoCarne {
    QString escola;       // at most 15 characters print
    QString cnpj;
    QImage logo;
    QString anoDoAluno;   // the student window's school year
    QString rgm, nome, turma;  // the student on screen
    QHash<QString, QString> eventos;
};

// The booklet: A4, four leaves a page; a record he left prints the titles
// of the months before he left (carnes::tituloDaMatriculaImpresso).
std::unique_ptr<relatorio::Relatorio> relatorioDoCarne(const QList<QSqlRecord>& titulos, const DadosDoCarne& dados,
                                                        const QString& tipo);

}  // namespace carnes
