#pragma once
#include <QDate>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;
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

    // Kept current by the main window, read by every other window: the
    // school year of its year box and every year the box lists, its unit
    // caption ("NN - name"), the unit's logo and the log pane.
    QString AnoLetivo;
    QStringList AnosLetivos;
    QString LegendaUnidade;
    QImage Logotipo;
    QPointer<QPlainTextEdit> PainelDeLog;
    QString unidadeDaLegenda() const { return LegendaUnidade.left(2); }  // characters 1-2 of the caption
    // The school year, or the current one when no main window set it.
    QString anoOuAtual() const;

    // The main window while it is open (its caption and status label show
    // the open work window).
    QPointer<QWidget> principal;
    QPointer<Tfrmrotinas> frmrotinas;
};

Sessao& sessao();

// What a window or its logic takes from the session when it is made. Logic
// takes it as a value, so tests build it directly without a main window.
struct ContextoDaSessao {
    QString ano;               // the school year (the current one when none is set)
    QStringList anos;          // every school year of the year box
    QString captionDaUnidade;  // the unit caption "NN - name"
    QString unidadeDoCaption;  // characters 1-2 of the caption
    QString escolaDoCaption;   // the caption from its 6th character
    QString unidadeAtual;      // the unit typed at login
    QString uniNumero;         // the unit record's number
    QString nomeDaEscola;      // the unit record's name
    int tipoEscola = 0;        // the edition
    QImage logo;
};
// From the session; with no unit caption set, the caption is made of the
// unit typed at login and the unit record's name, and the school is that name.
ContextoDaSessao contextoDaSessao();
