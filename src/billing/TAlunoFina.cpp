#include "billing/TAlunoFina.h"

#include <QSqlRecord>
#include <QVariant>

namespace billing {

namespace {

struct Leitor {
    const QSqlRecord& r;
    QString falta;

    QVariant valor(const char* coluna)
    {
        const int i = r.indexOf(QString::fromLatin1(coluna));
        if (i < 0) {
            if (falta.isEmpty())
                falta = QString::fromLatin1(coluna);
            return {};
        }
        return r.value(i);
    }
    QString texto(const char* coluna) { return valor(coluna).toString(); }
    Dinheiro dinheiro(const char* coluna) { return Dinheiro::deReais(valor(coluna).toDouble()); }
};

}  // namespace

bool TAlunoFina::CarregaAluno(const QSqlRecord& aluno, const QSqlRecord* plano, QString* erro)
{
    Leitor a{aluno, {}};
    HISNUMUNI = a.texto("HISNUMUNI");
    HISNUMMAT = a.texto("HISNUMMAT");
    ALUNOMALU = a.texto("ALUNOMALU");
    HISNUMSER = a.texto("HISNUMSER");
    HISTIPTUR = a.texto("HISTIPTUR");
    HISNUMCHA = a.texto("HISNUMCHA");
    HISTIPPER = a.texto("HISTIPPER");
    HISVALOR = a.dinheiro("HISVALOR");
    ALUPERDES = a.dinheiro("ALUPERDES");
    ALUMAERES = a.texto("ALUMAERES");
    RESNOMPAI = a.texto("RESNOMPAI");
    RESCPFPAI = a.texto("RESCPFPAI");
    RESNOMMAE = a.texto("RESNOMMAE");
    RESCPFMAE = a.texto("RESCPFMAE");
    RESNOMTER = a.texto("RESNOMTER");
    RESCPF = a.texto("RESCPF");
    RESDESEND = a.texto("RESDESEND");
    RESCOMPLE = a.texto("RESCOMPLE");
    RESDESBAI = a.texto("RESDESBAI");
    RESDESCID = a.texto("RESDESCID");
    RESDESUFE = a.texto("RESDESUFE");
    RESNUMCEP = a.texto("RESNUMCEP");
    CLADESSER = a.texto("CLADESSER");
    CLACODIND = a.texto("CLACODIND");
    CLAVALIND = a.dinheiro("CLAVALIND");
    CLAVALRES = a.dinheiro("CLAVALRES");
    CLAMAT = a.dinheiro("CLAMAT");
    PLANVALCAR = {};
    PLANPERDES = {};
    QString falta = a.falta;
    if (plano && !plano->isEmpty()) {
        Leitor p{*plano, {}};
        PLANVALCAR = p.dinheiro("PLANVALCAR");
        PLANPERDES = p.dinheiro("PLANPERDES");
        if (falta.isEmpty())
            falta = p.falta;
    }
    if (!falta.isEmpty() && erro)
        *erro = QStringLiteral("Campo %1 não encontrado.").arg(falta);
    return falta.isEmpty();
}

}  // namespace billing
