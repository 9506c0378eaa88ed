#pragma once
#include "db/Dinheiro.h"

#include <QList>
#include <QString>
#include <QVariant>

class QSqlRecord;

namespace billing {

using db::Dinheiro;

// One student's billing data for a generation run: a row of the student
// query and the student's plan row of the parcel.
class TAlunoFina {
public:
    QString HISNUMUNI;
    QString HISNUMMAT;
    QString ALUNOMALU;
    QString HISNUMSER;
    QString HISTIPTUR;
    QString HISNUMCHA;
    QString HISTIPPER;
    Dinheiro HISVALOR;
    Dinheiro ALUPERDES;
    QString ALUMAERES;  // "P" or blank father, "M" mother, "T" third party
    QString RESNOMPAI, RESCPFPAI;
    QString RESNOMMAE, RESCPFMAE;
    QString RESNOMTER, RESCPF;
    QString RESDESEND, RESCOMPLE, RESDESBAI, RESDESCID, RESDESUFE, RESNUMCEP;
    QString CLADESSER;
    QString CLACODIND;
    Dinheiro CLAVALIND;
    Dinheiro CLAVALRES;
    Dinheiro CLAMAT;
    Dinheiro PLANVALCAR;
    Dinheiro PLANPERDES;

    // Copies the student row (a NULL gives an empty text or 0) and, when
    // given, the plan row's PLANVALCAR and PLANPERDES. false, with the
    // missing column named in erro, when the row lacks a column.
    bool CarregaAluno(const QSqlRecord& aluno, const QSqlRecord* plano, QString* erro = nullptr);

    // The positions of the student columns in a row of a query, found once
    // for a run over many rows.
    struct Colunas {
        explicit Colunas(const QSqlRecord& modelo);
        QList<int> posicoes;  // -1 for a missing column
        QString falta;        // the first missing column
    };
    // Copies a row read by position (values in the query's column order);
    // the plan fields become 0. false, with erro, when a column is missing.
    bool CarregaAluno(const QVariantList& linha, const Colunas& colunas, QString* erro = nullptr);
};

}  // namespace billing
