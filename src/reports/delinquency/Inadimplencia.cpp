#include "reports/delinquency/Inadimplencia.h"
#include "db/Familias.h"
#include "db/Transferencias.h"
#include "db/Unidades.h"

#include "app/Pagador.h"

#include "app/Rotinas.h"
#include "app/Sessao.h"
#include "db/Banco.h"
#include "db/Consulta.h"
#include "db/ConsultaPorLinha.h"
#include "platform/report/FonteDeLinhas.h"
#include "platform/textprint/Trabalho.h"
#include "platform/ui/Formatos.h"

#include <QComboBox>
#include <QLabel>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <numeric>
#include <vector>

namespace inadimplencia {

QString texto(const Linha& linha, const char* coluna)
{
    return relatorio::valorDoCampo(linha, coluna).toString().trimmed();
}

QDate data(const Linha& linha, const char* coluna)
{
    const QVariant v = relatorio::valorDoCampo(linha, coluna);
    return v.isNull() ? QDate() : v.toDate();
}

double numero(const Linha& linha, const char* coluna)
{
    return relatorio::valorDoCampo(linha, coluna).toDouble();
}

db::Dinheiro dinheiro(const Linha& linha, const char* coluna)
{
    return db::Dinheiro::deValor(relatorio::valorDoCampo(linha, coluna));
}

QString nomeDoPagador(const Linha& linha)
{
    return ::nomeDoPagador(texto(linha, "ALUMAERES"), texto(linha, "RESNOMPAI"), texto(linha, "RESNOMMAE"),
                           texto(linha, "RESNOMTER"));
}

db::Dinheiro valorDoTitulo(const Linha& linha)
{
    const QVariant v = relatorio::valorDoCampo(linha, QStringLiteral("CARVALCAR"));
    return listas::valorImpresso(linha, !v.isNull() && v.toDouble() > 0 ? "CARVALCAR" : "CLAVALIND");
}

db::Dinheiro valorCorrigido(const Linha& linha, const QDate& hoje)
{
    return ValorCorrigido(data(linha, "CARDATVEN"), dinheiro(linha, "CARVALCAR"), kMultaDoAtraso, kJuroDiarioDoAtraso,
                          hoje);
}

namespace {

// The columns of a student and his family the overdue lists read: the same
// for every title of the student, read once a student.
const QStringList& colunasDoAluno()
{
    // Names held on the heap, as those a query gives: every row shares them.
    static const QStringList colunas = [] {
        QStringList nomes;
        for (const char* nome : {"ALUNOMALU", "ALUMAERES", "ALUNUM9S", "ALUNUMCOD", "ALUTIPMAT", "RESNOMPAI", "RESNOMMAE",
                                 "RESNOMTER", "RESNUMTEL", "RESDESEND", "RESDESCID", "RESDESBAI", "RESNUMCEP"})
            nomes << QString::fromLatin1(nome);
        return nomes;
    }();
    return colunas;
}

// A text as the database compares it: trailing blanks do not count.
QString semBrancosNoFim(const QString& texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1) == QLatin1Char(' '))
        --n;
    return n == texto.size() ? texto : texto.left(n);
}

// A sort key's value as the database orders it: empty first, texts without
// their trailing blanks.
struct Chave {
    bool nula = true;
    QDate data;
    QString texto;
};

Chave chaveDeOrdem(const QVariant& valor)
{
    Chave c;
    c.nula = valor.isNull();
    if (c.nula)
        return c;
    if (valor.typeId() == QMetaType::QDate)
        c.data = valor.toDate();
    else
        c.texto = semBrancosNoFim(valor.toString());
    return c;
}

bool antes(const Chave& a, const Chave& b)
{
    if (a.nula != b.nula)
        return a.nula;
    if (a.data != b.data)
        return a.data < b.data;
    return a.texto < b.texto;
}

// The rows in the list's order; rows the order does not tell apart keep the
// order they were read in.
Linhas emOrdem(Linhas linhas, Ordem ordem)
{
    QStringList colunas;
    if (ordem == Ordem::VencimentoFamiliaRgmParcela)
        colunas << QStringLiteral("CARDATVEN");
    if (ordem != Ordem::RgmParcela)
        colunas << QStringLiteral("ALUNUMCOD");
    colunas << QStringLiteral("CARNUMMAT") << QStringLiteral("CARNUMPAR");
    std::vector<std::vector<Chave>> chaves(size_t(linhas.size()));
    for (qsizetype i = 0; i < linhas.size(); ++i)
        for (const QString& coluna : std::as_const(colunas))
            chaves[size_t(i)].push_back(chaveDeOrdem(linhas.at(i).value(coluna)));
    std::vector<qsizetype> posicoes(size_t(linhas.size()));
    std::iota(posicoes.begin(), posicoes.end(), qsizetype(0));
    std::stable_sort(posicoes.begin(), posicoes.end(), [&chaves](qsizetype a, qsizetype b) {
        const auto& ca = chaves[size_t(a)];
        const auto& cb = chaves[size_t(b)];
        for (size_t k = 0; k < ca.size(); ++k) {
            if (antes(ca[k], cb[k]))
                return true;
            if (antes(cb[k], ca[k]))
                return false;
        }
        return false;
    });
    Linhas ordenadas;
    ordenadas.reserve(linhas.size());
    for (const qsizetype p : posicoes)
        ordenadas.append(std::move(linhas[p]));
    return ordenadas;
}

}  // namespace

db::Lido<Linhas> buscaAtrasados(const FiltroDeAtrasados& f)
{
    // The titles with the record, student and class of their own unit, year
    // and RGM (a title whose record was deleted is listed with a blank
    // series); each student's own columns and his family's are read once
    // for all his titles (a read of their own), and the rows are put in
    // order here: the server would sort them whole, every family column
    // with them. The last two columns (the type of the title's year record,
    // blank when the record is gone, and its transfer date) decide the
    // transferred and are not part of the row.
    QString sql = QStringLiteral(
        "SELECT CARNUMMAT, CARANOLET, CARVALCAR, CARVALPAG, CARDATVEN, CARDATPAG, CARTIPPAG, CARTIPBAI, "
        "CARNUMPAR, CARCONCHE, CARCHEQUE, CARPERDES, CARCODEVE, CARNUMBAN, HISNUMSER, HISTIPTUR, CLAVALIND, ")
        + db::tipoDoAno() + QStringLiteral(", HISTRAN ") + db::titulosComAMatricula()
        + QStringLiteral("WHERE CARNUMUNI = ? AND CARDATVEN BETWEEN ? AND ? ");
    QVariantList valores{f.unidade, f.inicio, f.fim};
    for (const QString& tipo : f.tiposIguais) {
        sql += QStringLiteral("AND CARTIPPAG = ? ");
        valores << tipo;
    }
    for (const QString& tipo : f.tiposExcluidos) {
        sql += QStringLiteral("AND CARTIPPAG <> ? ");
        valores << tipo;
    }
    if (f.vencidoAntesDe) {
        sql += QStringLiteral("AND CARDATVEN < ? ");
        valores << *f.vencidoAntesDe;
    }
    switch (f.corte) {
    case Corte::Antes1950:
        sql += QStringLiteral("AND (CARDATPAG IS NULL OR CARDATPAG < ?) ");
        valores << QDate(1950, 1, 1);
        break;
    case Corte::Antes1900:
        sql += QStringLiteral("AND (CARDATPAG IS NULL OR CARDATPAG < ?) ");
        valores << QDate(1900, 1, 1);
        break;
    case Corte::SoNulo: sql += QStringLiteral("AND CARDATPAG IS NULL "); break;
    }
    if (!f.anoLetivo.isEmpty()) {
        sql += QStringLiteral("AND CARANOLET = ? ");
        valores << f.anoLetivo;
    }
    if (!f.banco.isEmpty()) {
        sql += QStringLiteral("AND CARNUMBAN = ? ");
        valores << f.banco;
    }
    // The series and class as typed: a text longer than its column names
    // no class, and finds nothing.
    const QString serie = f.serie.trimmed();
    if (!serie.isEmpty()) {
        sql += QStringLiteral("AND HISNUMSER = " LISTAS_TEXTO " ");
        valores << serie;
        if (!f.turma.trimmed().isEmpty()) {
            sql += QStringLiteral("AND HISTIPTUR = " LISTAS_TEXTO " ");
            valores << f.turma.trimmed();
        }
    }
    if (f.soValorPositivo)
        sql += QStringLiteral("AND CARVALCAR > 0 ");

    // The unit's students with their family first, then their titles: a
    // title saved after the students were read (a student's titles come
    // after him) waits for the next search, as any title saved after it.
    QString doAluno = QStringLiteral("SELECT ALUNUMMAT, ") + colunasDoAluno().join(QStringLiteral(", "))
                      + QStringLiteral(" FROM XOVDALU, XOVDRES WHERE ALUNUMUNI = ? AND ") + db::familiaDoAluno();
    QHash<QString, QVariantList> alunos;
    const db::Resultado lidosAlunos = db::percorre(
        doAluno, {f.unidade}, [&](const QSqlRecord&) { alunos.clear(); },
        [&](const db::LinhaLida& q) {
            QVariantList valores(colunasDoAluno().size());
            for (int c = 0; c < int(valores.size()); ++c)
                valores[c] = q.value(c + 1);
            alunos.insert(semBrancosNoFim(q.value(0).toString()), std::move(valores));
        });
    if (!lidosAlunos)
        return db::falhaDaLeitura(lidosAlunos);

    // A title of no student of the unit with a family is not listed.
    std::optional<relatorio::MoldeDeLinhas> molde;
    int doTitulo = 0;
    Linhas linhas;
    const db::Resultado lidos = db::percorre(
        sql, valores,
        [&](const QSqlRecord& colunas) {
            const QStringList nomes = relatorio::nomesDasColunasEmMaiusculas(colunas).mid(0, colunas.count() - 2);
            doTitulo = int(nomes.size());
            molde.emplace(nomes + colunasDoAluno());
            linhas.clear();
        },
        [&](const db::LinhaLida& q) {
            const QVariant rgm = q.value(0);
            if (rgm.isNull())
                return;
            const auto aluno = alunos.constFind(semBrancosNoFim(rgm.toString()));
            if (aluno == alunos.cend())
                return;
            // Leaving out the transferred leaves out the months his
            // enrolment of the title's year no longer bills, not his debts of
            // the months before he left.
            if (f.excluiTransferidos
                && !db::matriculaCobraOMes(q.value(doTitulo).toString(), q.value(doTitulo + 1).toDate(),
                                           q.value(4).toDate().isValid() ? q.value(4).toDate() : QDate(1900, 1, 1)))
                return;
            linhas.append(molde->linha([&](int c) { return c < doTitulo ? q.value(c) : aluno->at(c - doTitulo); }));
        });
    if (!lidos)
        return db::falhaDaLeitura(lidos);
    return emOrdem(std::move(linhas), f.ordem);
}

QHash<QString, Linha> primeiraPorAnoEAluno(const Linhas& linhas, const char* colunaDoRgm)
{
    QHash<QString, Linha> alunos;
    for (const Linha& l : linhas) {
        const QString chave = texto(l, "HISANOLET") + QLatin1Char('|') + texto(l, colunaDoRgm);
        if (!alunos.contains(chave))
            alunos.insert(chave, l);
    }
    return alunos;
}

void naMatricial(const matricial::Formato& formato, const QString& titulo, bool visualizar,
                 const std::function<void(matricial::Trabalho&)>& imprime)
{
    matricial::Trabalho t(formato);
    t.setTitulo(titulo);
    t.setVisualizar(visualizar);
    t.abre();
    imprime(t);
    t.fecha();
}

void mostraOuImprime(relatorio::Relatorio& relatorio, bool visualizar, QWidget* dono)
{
    if (visualizar)
        relatorio.visualiza(dono);
    else
        relatorio.imprime();
}

}  // namespace inadimplencia
