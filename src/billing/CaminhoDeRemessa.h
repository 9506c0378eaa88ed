#pragma once
#include <QDate>
#include <QString>

namespace billing {

// The folder of the remittance files: the setting PASTA_REMESSA, by default
// "Remessa" under the working directory.
QString pastaDeRemessa();

// The default remittance file of a day: the folder + "yymmdd.rem"; in
// edition 9 the folder + "CBR" + day + month + "01.rem".
QString CaminhoPadraoRemessa(int tipoEscola, const QDate& hoje);

// Creates the remittance folder when it does not exist yet; false, with the
// reason in erro, when it cannot be created.
bool criaPastaDeRemessa(QString* erro);

}  // namespace billing
