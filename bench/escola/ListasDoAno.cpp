#include "ListasDoAno.h"

#include "db/Familias.h"
#include "reports/finance/Comum.h"
#include "reports/finance/TRel_Vencimento_Quelm.h"
#include "reports/finance/TfrmBaiManual.h"

#include <QDate>
#include <QDateEdit>

namespace escola {

QList<Operacao> listasDoAno(const NaEscola& naEscola, int ano, const PelaJanela& pelaJanela)
{
    const QString anoLetivo = QString::number(ano);
    return {
        {"due-date list, year (window)",
         naEscola([pelaJanela] {
             TRel_Vencimento_Quelm janela;
             return pelaJanela(janela, {"sbExecute", "printa"});
         }),
         QStringLiteral("SELECT CARNUMMAT, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARNUMPAR, CARTIPBAI, CARCONCHE, "
                        "CARCHEQUE, CARPERDES, ALUNOMALU, ALUNUMMAT, ALUPERDES, CLAVALIND, CARVALLIQ, HISTIPMAT, "
                        "HISNUMSER, HISNUMUNI, HISTIPTUR ")
             + financeiro::titulosComAMatricula()
             + QStringLiteral("WHERE CARANOLET = ? AND CARDATVEN > ? ORDER BY CARNUMUNI, CARDATVEN, HISNUMSER, HISTIPTUR"),
         {anoLetivo, QDate(1900, 1, 1)}},
        {"nosso-numero list, year (window)",
         naEscola([pelaJanela, ano] {
             Tfrm_NossoNum janela;
             janela.findChild<QDateEdit*>(QStringLiteral("dtpIni"))->setDate(QDate(ano, 1, 1));
             janela.findChild<QDateEdit*>(QStringLiteral("dtpFin"))->setDate(QDate(ano, 12, 31));
             return pelaJanela(janela, {"btBuscar", "btImp"});
         }),
         QStringLiteral("SELECT CARNUMMAT, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARNUMPAR, CARTIPBAI, CARCONCHE, "
                        "CARCHEQUE, CARPERDES, CARNOSSO, ALUNOMALU, ALUMAERES, RESNOMPAI, RESNOMMAE, RESNOMTER, "
                        "RESNUMTEL, CLAVALIND, CARVALLIQ FROM XOVDCAR, XOVDHIS, XOVDALU, XOVDRES, XOVDCLA "
                        "WHERE CARANOLET = ? AND CARNUMUNI = HISNUMUNI AND CARNUMUNI = ALUNUMUNI "
                        "AND CARNUMUNI = CLANUMUNI AND CARANOLET = HISANOLET AND CARNUMMAT = HISNUMMAT "
                        "AND CARNUMMAT = ALUNUMMAT AND HISNUMSER = CLACODSER AND ")
             + db::familiaDoAluno()
             + QStringLiteral(" AND (CARDATPAG IS NOT NULL OR CARDATVEN > ?) AND CARDATVEN BETWEEN ? AND ? "
                              "ORDER BY CARNUMUNI, CARNUMPAR, CARNUMMAT, CARTIPPAG, CARCODEVE"),
         {anoLetivo, QDate(1900, 1, 1), QDate(ano, 1, 1), QDate(ano, 12, 31)}},
    };
}

}  // namespace escola
