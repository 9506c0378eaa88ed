#pragma once
#include <QString>

// Who pays for a student (ALUMAERES): "P" the father, "M" the mother, "T"
// the third payer; any other value names nobody. With maeQuandoSemPai, a
// father's row without a name falls to the mother.
QString nomeDoPagador(const QString& tipo, const QString& pai, const QString& mae, const QString& terceiro,
                      bool maeQuandoSemPai = false);
