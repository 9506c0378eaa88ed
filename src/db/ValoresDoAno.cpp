/*
 * Copies the discounts and due day on the students' rows to their records of earlier school years,
 * in a single UPDATE.
 */
#include "db/ValoresDoAno.h"

#include "db/Consulta.h"

namespace db {

bool guardaOsValoresDosAnos(const QString& unidade, const QString& rgm, const QString& ano, QString* erro)
{
    // The statement that copies the values also sets HISVALANO, so a later call passes over the
    // record and the first copy stays. The year given is itself left out: for 2024, records up to
    // 2023 are filled.
    QString sql = QStringLiteral(
        "UPDATE XOVDHIS H SET "
        "H.HISPERDES = (SELECT A.ALUPERDES FROM XOVDALU A WHERE A.ALUNUMUNI = H.HISNUMUNI AND A.ALUNUMMAT = H.HISNUMMAT), "
        "H.HISVALDES = (SELECT A.ALUVALDES FROM XOVDALU A WHERE A.ALUNUMUNI = H.HISNUMUNI AND A.ALUNUMMAT = H.HISNUMMAT), "
        "H.HISDATVEN = (SELECT A.ALUDATVEN FROM XOVDALU A WHERE A.ALUNUMUNI = H.HISNUMUNI AND A.ALUNUMMAT = H.HISNUMMAT), "
        "H.HISVALANO = 'S' WHERE H.HISVALANO IS NULL AND H.HISANOLET < ?");
    // The values follow the order of the question marks, so each optional condition adds its text
    // and its value together.
    QVariantList valores{ano.trimmed()};
    if (!unidade.isEmpty()) {
        sql += QStringLiteral(" AND H.HISNUMUNI = ?");
        valores << unidade;
    }
    if (!rgm.isEmpty()) {
        sql += QStringLiteral(" AND H.HISNUMMAT = ?");
        valores << rgm;
    }
    return executa(sql, valores, erro).ok;
}

}  // namespace db
