#pragma once
#include <QDate>
#include <QPointer>
#include <QString>

class TFrm_MORVALINE_Unit;
class Tfrmrotinas;

// The program-wide state: who is logged in, where, with which rights, the
// current unit's record and the student handed between windows. One object
// for the whole run, reached through sessao().
struct Sessao {
    inline static const QString VersaoSistema = QStringLiteral("2.71 - 19/05/2012");

    QString UsuarioLogado;
    QString DireitosUsuario;
    int OpcaoAtual = 0;
    QString AlunoSelecionado;
    int TipoEscola = 0;
    QString UnidadeAtual;

    QString UniNumero, UniNome, UniEndereco, UniBairro, UniMunicipio, UniTelefone, UniCep, UniCnpj,
        UniInscEstadual, UniUf, UniCcm, UniSecretaria, UniNomeAta, UniDataRef;

    bool SenhaLiberada = false;
    bool LoginAtivo = false;

    // The RGM that the generic student window found last.
    QString UltimoRGMLocalizado;
    // Copy of UnidadeAtual kept by the monthly-fee register.
    QString UnidadeMensalidades;

    QPointer<TFrm_MORVALINE_Unit> principal;
    QPointer<Tfrmrotinas> frmrotinas;
};

Sessao& sessao();
