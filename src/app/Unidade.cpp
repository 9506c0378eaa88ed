/*
 * Loads one unit by number with a single prepared query and overwrites the unit data in the shared
 * session, so that whoever reads the session afterwards sees this unit.
 */
#include "app/Unidade.h"

#include "app/Sessao.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "platform/ui/Formatos.h"

#include <QSqlQuery>

bool carregaRegistroDaUnidade(const QString& numero, QImage* logo)
{
    // Cleared before the query runs: a failed query or a missing row leaves a null image, not the
    // previous unit's logo.
    if (logo)
        *logo = QImage();
    db::ConsultaPreparada q(db::ibdb());
    q.prepare(QStringLiteral("SELECT UNINUMUNI, UNIDESUNI, UNIDESEND, UNIDESBAI, UNIDESCID, UNINUMTEL, UNINUMCEP, "
                             "UNINUMCGC, UNINUMINS, UNIDESUFE, UNINUMCCM, UNINOMSEC, UNINOMATA, UNIDATAOS, UNIESCOLA, "
                             "UNILOGO FROM XOVDUNI WHERE UNINUMUNI = ?"));
    q.addBindValue(numero);
    if (!q.exec())
        return false;
    Sessao& s = sessao();
    const bool achou = q.next();
    // Column numbers follow the SELECT order; without a row the lambda does not touch the query
    // and gives an empty text.
    auto texto = [&](int i) { return achou ? q.value(i).toString() : QString(); };
    s.UniNumero = texto(0);
    s.UniNome = texto(1);
    s.UniEndereco = texto(2);
    s.UniBairro = texto(3);
    s.UniMunicipio = texto(4);
    s.UniTelefone = texto(5);
    s.UniCep = texto(6);
    s.UniCnpj = texto(7);
    s.UniInscEstadual = texto(8);
    s.UniUf = texto(9);
    s.UniCcm = texto(10);
    s.UniSecretaria = texto(11);
    s.UniNomeAta = texto(12);
    s.UniDataRef = achou && !q.value(13).isNull() ? ui::dataBR(q.value(13).toDate()) : QStringLiteral("30/12/1899");
    s.TipoEscola = achou ? q.value(14).toInt() : 0;
    if (achou && logo)
        logo->loadFromData(q.value(15).toByteArray());
    return true;
}
