#pragma once
#include "db/Dinheiro.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class ConsultaPreparada;
}

namespace billing {

using db::Dinheiro;

class TAlunoFina;

// One title being generated: computes its value, discount, nosso número and
// check digit from the student, and writes itself into XOVDCAR.
class TCarne {
public:
    // The "no date" value of a title being built.
    static inline const QDate kSemData{1899, 12, 31};

    QString CARNUMUNI;
    QString CARNUMBAN;
    QString CARNUMMAT;
    Dinheiro CARVALPAG;
    QDate CARDATVEN = kSemData;
    QDate CARDATA = kSemData;
    QDate CARDATPAG = kSemData;
    QString CARNUMPAR;
    Dinheiro CARVALMUL;
    QString CARTIPPAG;
    QString CARTIPBAI;
    QString CARCODIND;
    int CARNUMSEQ = 0;
    QString CARNOSSO;
    QString CARDIGITO;
    Dinheiro CARPERDES;
    Dinheiro CARVALCAR;
    QString CARCHEQUE;
    QString CARCONCHE;
    QString CARANOLET;
    QString CARPAG;
    QString CARREMESSA;
    // The agreement the number is given under (db::Convenio::chave),
    // written as CARCONVENIO with a number.
    QString CARCONVENIO;
    std::optional<int> CARCODEVE;  // NULL when not set
    int TipoDigito = 0;     // nosso-número and check-digit kind, 1 to 4
    QString Carteira;       // CARTEIRA of the account's header row
    QString Agencia;        // CTC_AGCEDENTE
    QString DacAgencia;     // CTC_DACAGENCIA
    QString Conta;          // CTC_CEDENTE
    QString CodigoCedente;  // CTC_CODCEDENTE

    // Completes the title from the student. The caller has filled CARNUMBAN,
    // CARNUMPAR, CARTIPPAG, CARDATVEN, CARANOLET, TipoDigito and the account
    // fields; anoSelecionado is the school year chosen in the main window
    // (its fourth character enters the check digit). false, with erro, when
    // the agency, account, portfolio, RGM or parcel are not digits of the
    // widths the check digit needs: nothing is computed then.
    bool CalculaCarne(const TAlunoFina& aluno, const QString& anoSelecionado, QString* erro = nullptr);

    // Validates the title and inserts it into XOVDCAR inside the caller's
    // unit of work (or a unit of its own). false when refused or when the
    // database refused it; nothing is written then.
    bool GravaCarne(QString* erro = nullptr);
    // The same through an insert already prepared by preparaInsercao (a run
    // that writes many titles prepares it once), in the caller's unit of work.
    bool GravaCarne(db::ConsultaPreparada& insercao, QString* erro = nullptr);
    static void preparaInsercao(db::ConsultaPreparada& insercao);

    // The validation of GravaCarne alone (empty when the title may be written).
    QString motivoDeRecusa() const;
};

}  // namespace billing
