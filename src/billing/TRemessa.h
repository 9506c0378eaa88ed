#pragma once
#include "billing/ContasDeRemessa.h"
#include "cnab/Arquivo.h"
#include "cnab/Registro.h"

#include <QDate>
#include <QString>
#include <functional>

namespace billing {

class TAlunoFina;
class TCarne;

// Writes one CNAB 400 remittance file for one bank account in one of the
// layouts "341172", "341175", "341109" (Itaú), "237009" (Bradesco) and
// "033102" (Santander): header, the records of each title, trailer.
//
// Calling order: DefineLayout, AbreArquivo, GravaHeader, GravaDetalhe per
// title, GravaTrailler. The file is written under a temporary name and takes
// its own only when the caller concludes arquivoPorConcluir() after the
// commit of the unit of work that recorded its titles. Every record must come out exactly 400 columns: a record that
// does not stops the writer with a message naming the title or the account
// field, and the file is not kept; the caller ends its run (and rolls back
// its unit of work, with the Bradesco remittance number taken in it).
class TRemessa {
public:
    TRemessa();

    QString Layout;
    int NumeroRemessa = 0;
    int TamanhoRegistro = 0;
    int Sequencia = 0;
    QString NomeEmpresa;
    QString CpfCnpjEmpresa;

    void DefineLayout(const QString& codigo);
    bool layoutConhecido() const;

    // false after its message: a missing folder or a file that cannot be
    // created. An existing file of that name is replaced when the new one is
    // concluded: the caller asks the user before its unit of work begins.
    bool AbreArquivo(const QString& caminho);
    bool GravaHeader(const HeaderDeRemessa& header, const ContaDeRemessa& conta);
    bool GravaDetalhe(const TAlunoFina& aluno, const TCarne& carne);
    // Writes the trailer: the file is then complete under its temporary name.
    bool GravaTrailler(const TraillerDeRemessa& trailler);
    // The complete file waiting for its name (null when none was written or
    // a write failed).
    cnab::ArquivoCnab* arquivoPorConcluir();

    static QString Replicate(const QString& texto, int vezes);

    // The date written as the recording date (today unless set, for tests).
    void defineDataDeGravacao(const QDate& data) { hoje_ = data; }
    void defineConstantes(const ConstantesDeRemessa& constantes) { constantes_ = constantes; }
    // With false, a failure while writing is not shown (the caller shows
    // erro() in its own message); the messages of AbreArquivo still are.
    void mostraFalhas(bool mostra) { mostraFalhas_ = mostra; }
    // The message of the last failure (also shown to the user).
    QString erro() const { return erro_; }

private:
    // What a failure names (the title or the account), built only on a failure.
    using Contexto = std::function<QString()>;
    bool grava(const cnab::Layout& layout, cnab::Valores& valores, const Contexto& contexto);
    bool falha(const QString& texto);
    cnab::Valores valoresDoTitulo(const TAlunoFina& aluno, const TCarne& carne) const;
    bool detalheItau172(const TAlunoFina& aluno, const TCarne& carne, const Contexto& contexto);
    bool detalheItau175(const TAlunoFina& aluno, const TCarne& carne, const Contexto& contexto);
    bool detalheItau109(const TAlunoFina& aluno, const TCarne& carne, const Contexto& contexto);
    bool detalheBradesco(const TAlunoFina& aluno, const TCarne& carne, const Contexto& contexto);
    bool detalheSantander(const TAlunoFina& aluno, const TCarne& carne, const Contexto& contexto);

    cnab::ArquivoCnab arquivo_;
    QString caminho_;
    QDate hoje_;
    ConstantesDeRemessa constantes_;
    bool falhou_ = false;
    bool mostraFalhas_ = true;
    QString erro_;
};

}  // namespace billing
