#include "masterdata/ReservaDeRgm.h"

#include "db/UnidadeDeTrabalho.h"
#include "masterdata/Sql.h"

namespace masterdata {

std::optional<int> ultimoRgmGerado(QString* erro)
{
    const db::Resultado r = db::executa(QStringLiteral("SELECT GERULTMAT FROM XOVDGER WHERE GERNUMUNI = '01'"), {}, erro);
    if (!r)
        return std::nullopt;
    return r.valor().toInt();
}

namespace {

// The student who holds the number, the logged unit's first: one numbering
// serves every unit, so a number held in any unit is taken. False (with the
// reason in r.erro) when the lookup failed.
bool procuraTitular(const QString& unidadeLogada, ResultadoDaReserva& r)
{
    const db::Resultado aluno =
        db::executa(QStringLiteral("SELECT FIRST 1 ALUNUMMAT, ALUNOMALU FROM XOVDALU WHERE ALUNUMMAT = ? "
                                   "ORDER BY CASE WHEN ALUNUMUNI = ? THEN 0 ELSE 1 END, ALUNUMUNI"),
                    {r.rgm, unidadeLogada}, &r.erro);
    if (!aluno)
        return false;
    if (!aluno.linhas.isEmpty()) {
        r.situacao = Reserva::JaCadastrado;
        r.nome = aluno.linhas.first().value(1).toString();
    }
    return true;
}

}  // namespace

ResultadoDaReserva reservaRgm(const QString& unidadeLogada, const QString& texto)
{
    ResultadoDaReserva r;
    bool numero = false;
    long long n = texto.trimmed().toLongLong(&numero);
    if (!numero || n < 0 || n > 99999)
        n = 0;
    r.rgm = QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
    const auto ultimo = ultimoRgmGerado(&r.erro);
    if (!ultimo)
        return r;
    if (n == 0 || n > *ultimo) {
        r.situacao = Reserva::ForaDaFaixa;
        return r;
    }

    if (!procuraTitular(unidadeLogada, r) || r.situacao == Reserva::JaCadastrado)
        return r;

    db::UnidadeDeTrabalho trabalho;
    if (!trabalho.iniciada()) {
        r.erro = trabalho.erro();
        return r;
    }
    const QString reservado = QStringLiteral("reservado");
    if (!db::executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU) VALUES ('01', ?, ?, ?)"),
                      {r.rgm, r.rgm, reservado}, &r.erro)) {
        // Another workstation may have taken the number since it was looked
        // up: the user is then told who holds it.
        trabalho.rollback();
        const QString falha = r.erro;
        if (!procuraTitular(unidadeLogada, r) || r.situacao != Reserva::JaCadastrado)
            r.erro = falha;
        return r;
    }
    // A family already holding the code keeps it: the number is taken all the same.
    const db::Resultado familia =
        db::executa(QStringLiteral("SELECT FIRST 1 RESNUMCOD FROM XOVDRES WHERE RESNUMCOD = ?"), {r.rgm}, &r.erro);
    if (!familia)
        return r;
    if (familia.linhas.isEmpty()
        && !db::executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI) VALUES ('01', ?, ?)"),
                         {r.rgm, reservado}, &r.erro))
        return r;
    if (!trabalho.commit()) {
        r.erro = trabalho.erro();
        return r;
    }
    r.situacao = Reserva::Reservado;
    return r;
}

QString mensagemDaReserva(const ResultadoDaReserva& r)
{
    switch (r.situacao) {
    case Reserva::Reservado: return QStringLiteral("DADOS do ALUNO INSERIDOS COM SUCESSO!!!");
    case Reserva::ForaDaFaixa: return QStringLiteral("O ALUNO NÃO PODE SER CADASTRADO");
    case Reserva::JaCadastrado:
        return QStringLiteral("O aluno:") + r.rgm + QStringLiteral(" - ") + QLatin1Char('\n') + r.nome
               + QLatin1Char('\n') + QStringLiteral("  Já está Cadastrado");
    case Reserva::Falhou: break;
    }
    return QStringLiteral("Não foi possível reservar o RGM ") + r.rgm + QStringLiteral("; nada foi gravado.\n") + r.erro;
}

}  // namespace masterdata
