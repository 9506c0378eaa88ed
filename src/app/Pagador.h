#pragma once
#include <QString>

namespace matricial {
class Trabalho;
}

// Who pays for a student (ALUMAERES): "P" the father, "M" the mother, "T"
// the third payer; any other value names nobody. With maeQuandoSemPai, a
// father's row without a name falls to the mother.
QString nomeDoPagador(const QString& tipo, const QString& pai, const QString& mae, const QString& terceiro,
                      bool maeQuandoSemPai = false);

// The payer a slip names, with that person's CPF: the father with RESCPFPAI,
// the mother with RESCPFMAE, the third payer with RESCPF; nobody (existe
// false) for any other ALUMAERES.
struct PagadorComCpf {
    bool existe = false;
    QString nome, cpf;
};
PagadorComCpf pagadorComCpf(const QString& tipo, const QString& pai, const QString& cpfDoPai, const QString& mae,
                            const QString& cpfDaMae, const QString& terceiro, const QString& cpfDoTerceiro);

// A payer's name on a dot-matrix slip from its line and column, whole (typed
// up to 200 characters: condensed, and over the next lines when even
// condensed it passes the page), and the CPF line (its label and number) on
// the line after the name. Returns the line after the CPF.
int imprimeNomeECpf(matricial::Trabalho& t, int linha, int coluna, const QString& nome, const QString& linhaDoCpf);
