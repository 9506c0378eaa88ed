#include "db/UnidadeDeTrabalho.h"

#include "db/AoConfirmar.h"
#include "db/Conexao.h"

#include "db/Consulta.h"
#include "db/LinhaDoRecibo.h"

#include <QList>
#include <QSqlError>

#include <utility>

namespace db {

namespace {
// Set when part of the outermost unit's work was lost (an inner unit that
// ended without its commit, a commit midway that failed): the outermost
// unit then refuses to commit the half that did succeed.
QString falhaPendente;
// What puts back what the outermost unit took outside its transaction, run
// when it is rolled back before any commit, the last first.
QList<std::function<void()>> acoesAoDesfazer;
// What the outermost unit shows once its work is stored, run after its commit.
QList<std::function<void()>> acoesAoConfirmar;

// The receipt a run wrote itself inside the outermost unit.
QString reciboDoTrabalho;
// The receipt of the last outermost commit.
QString ultimoRecibo;

// The outermost unit's work is stored: what waited for it runs, the first first.
bool confirmada()
{
    const QList<std::function<void()>> acoes = std::exchange(acoesAoConfirmar, {});
    for (const auto& acao : acoes)
        acao();
    return true;
}
}

QString reciboDoUltimoCommit() { return ultimoRecibo; }

void reciboDaUnidadeDeTrabalho(const QString& recibo)
{
    if (unidadeDeTrabalhoAberta())
        reciboDoTrabalho = recibo;
}

void aoDesfazerSemCommit(std::function<void()> acao)
{
    if (unidadeDeTrabalhoAberta())
        acoesAoDesfazer.append(std::move(acao));
}

void esqueceAcoesAoDesfazer() { acoesAoDesfazer.clear(); }

void aoConfirmar(std::function<void()> acao)
{
    if (unidadeDeTrabalhoAberta())
        acoesAoConfirmar.append(std::move(acao));
    else
        acao();
}

void falhaNaUnidadeDeTrabalho(const QString& erro)
{
    if (unidadeDeTrabalhoAberta() && falhaPendente.isEmpty())
        falhaPendente = erro.isEmpty() ? QStringLiteral("falha no meio da unidade de trabalho") : erro;
}

UnidadeDeTrabalho::UnidadeDeTrabalho()
{
    externa_ = !unidadeDeTrabalhoAberta();
    if (externa_) {
        falhaPendente.clear();
        acoesAoDesfazer.clear();
        acoesAoConfirmar.clear();
        reciboDoTrabalho.clear();
        auto banco = ibdb();
        if (!banco.isOpen() && conexaoPerdida())
            reconecta();
        iniciada_ = banco.isOpen() && banco.transaction();
        if (!iniciada_ && banco.isOpen() && tipoDaFalha(banco.lastError()) == Falha::SemConexao && reconecta()) {
            // The server restarted or ended this attachment: one new connection.
            iniciada_ = banco.transaction();
        }
        if (!iniciada_) {
            QSqlError e = banco.lastError();
            if (!banco.isOpen())
                e = QSqlError(QStringLiteral("Database not open"), QString(), QSqlError::ConnectionError);
            else if (!e.isValid())
                e = QSqlError(QStringLiteral("Could not start transaction"), QString(), QSqlError::TransactionError);
            erro_ = mensagemDaFalha(e);
        }
        novaTransacaoDaUnidadeDeTrabalho();
    } else {
        iniciada_ = true;
    }
    entraNaUnidadeDeTrabalho();
}

UnidadeDeTrabalho::~UnidadeDeTrabalho()
{
    if (!encerrada_)
        rollback();
    if (externa_) {
        acoesAoDesfazer.clear();
        acoesAoConfirmar.clear();
    }
    saiDaUnidadeDeTrabalho();
}

bool UnidadeDeTrabalho::commit()
{
    if (encerrada_)
        return false;
    encerrada_ = true;
    if (!externa_)
        return falhaPendente.isEmpty();
    auto banco = ibdb();
    if (!falhaPendente.isEmpty()) {
        erro_ = falhaPendente;
        falhaPendente.clear();
        banco.rollback();
        return false;
    }
    // The receipt goes with the work; one the run wrote itself (with its
    // file) is the run's to drop.
    const bool doProprioTrabalho = reciboDoTrabalho.isEmpty();
    ultimoRecibo = reciboDoTrabalho;
    if (doProprioTrabalho) {
        QString motivo;
        ultimoRecibo = escreveRecibo(nullptr, &motivo);
        if (ultimoRecibo.isEmpty()) {
            erro_ = motivo;
            if (tipoDaFalha(banco.lastError()) == Falha::SemConexao)
                marcaConexaoPerdida();
            banco.rollback();
            return false;
        }
    }
    if (banco.commit()) {
        if (doProprioTrabalho)
            apagaRecibo(ultimoRecibo);
        return confirmada();
    }
    const QSqlError falha = banco.lastError();
    erro_ = mensagemDaFalha(falha);
    if (tipoDaFalha(falha) != Falha::SemConexao) {
        banco.rollback();
        return false;
    }
    // The request may have reached the server and been stored before the
    // answer was lost: the receipt, read on a new connection, tells.
    marcaConexaoPerdida();
    banco.rollback();
    switch (desfechoDoRecibo(ultimoRecibo)) {
    case Desfecho::Gravada:
        if (doProprioTrabalho)
            apagaRecibo(ultimoRecibo);
        return confirmada();
    case Desfecho::Desfeita:
        erro_ = QStringLiteral("A conexão com o banco de dados caiu enquanto a gravação era confirmada; "
                               "conferido depois de reconectar: nada foi gravado.");
        return false;
    case Desfecho::Incerta:
        break;
    }
    incerta_ = true;
    erro_ = mensagemDaConfirmacaoIncerta(falha);
    return false;
}

void UnidadeDeTrabalho::rollback()
{
    if (encerrada_)
        return;
    encerrada_ = true;
    if (!externa_)
        falhaNaUnidadeDeTrabalho(QStringLiteral("Uma parte da operação falhou; nada foi gravado."));
    else if (iniciada_) {
        ibdb().rollback();
        const QList<std::function<void()>> acoes = std::exchange(acoesAoDesfazer, {});
        for (auto acao = acoes.crbegin(); acao != acoes.crend(); ++acao)
            (*acao)();
    }
}

}  // namespace db
