/*
 * Builds a small school with plain INSERTs and prepares the request that bills its April parcel
 * into a remittance file. SetUp calls criaEscola, which records the year in ano_; pedido() later
 * reads that year, so the request and the rows agree. The request itself is made by the free
 * function pedidoDaEscola, which needs only an open database holding this school, because it reads
 * the bank header and account from there. Tests then count the resulting titles with titulos().
 */
#include "EscolaDeTeste.h"
#include <QDir>

void EscolaDeTeste::SetUp()
{
    BancoDeTeste::SetUp();
    // A skip or a failed ASSERT in the base SetUp leaves only that function, so both are checked
    // before anything is inserted.
    if (IsSkipped() || HasFatalFailure())
        return;
    // A derived fixture that sets ano_ before calling this SetUp gets the school in that year.
    criaEscola(ano_);
}

void EscolaDeTeste::criaEscola(const QString& ano)
{
    // Keeps pedido() on the same year as the rows written below.
    ano_ = ano;
    executa(QStringLiteral("INSERT INTO XOVDPAR (PARNUMUNI, PARDATLET, PARNUMSEQ) VALUES ('01', ?, 40)"), {ano});
    executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLANUMSEQ, CLACODIND, CLAVALIND, CLAMAT, "
                           "CLAVALRES, CLAVALMAT) VALUES ('01', '1S', '1ª SÉRIE', 1, 'R$', 850, 320, 400, 330)"));
    executa(QStringLiteral("INSERT INTO XOVDCLA (CLANUMUNI, CLACODSER, CLADESSER, CLANUMSEQ, CLACODIND, CLAVALIND, CLAMAT, "
                           "CLAVALRES, CLAVALMAT) VALUES ('01', '2S', '2ª SÉRIE', 2, 'R$', 910, 340, 420, 350)"));
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESCPFPAI, RESNOMMAE, RESCPFMAE, RESDESEND, "
                           "RESCOMPLE, RESDESBAI, RESDESCID, RESDESUFE, RESNUMCEP) VALUES ('01', '00001', 'CARLOS SILVA', "
                           "'111.444.777-35', 'ANA PAULA SILVA', '222.555.888-46', 'RUA DAS FLORES, 10', 'CASA 2', 'CENTRO', "
                           "'CAMPINAS', 'SP', '13010100')"));
    // Unlike family 00001, this one fills RESNOMTER and RESCPF and leaves the parents' CPF columns
    // unset. Student 00013, marked "T", belongs to it.
    executa(QStringLiteral("INSERT INTO XOVDRES (RESNUMUNI, RESNUMCOD, RESNOMPAI, RESNOMMAE, RESNOMTER, RESCPF, RESDESEND, "
                           "RESCOMPLE, RESDESBAI, RESDESCID, RESDESUFE, RESNUMCEP) VALUES ('01', '00002', 'JOSÉ ASSUNÇÃO', "
                           "'MARIA ASSUNÇÃO', 'JOSÉ ANTÔNIO CONCEIÇÃO DE ASSUNÇÃO', '333.666.999-57', "
                           "'AVENIDA BRIGADEIRO FARIA LIMA, 1.234', 'BLOCO B', 'JARDIM PAULISTA', "
                           "'SÃO JOSÉ CAMPOS', 'SP', '12240000')"));
    struct Aluno {
        const char *rgm, *familia, *nome, *maeres;
        double perdes;
        int datven;
        const char *serie, *turma, *chamada, *tipmat, *arqrem;
        double valor;
    };
    // Each row differs from a plain student in a way that can change the billing. 00012 has due
    // day 31, while pedido() bills April, which has 30 days. 00013 carries its own 780 against the
    // series' 850. 00016 is the one with "N" for HIS_ARQ_REM. Call numbers restart in each class.
    const Aluno alunos[] = {
        {"00011", "00001", "ANA SILVA", "P", 0, 0, "1S", "A", "01", "N", "S", 0},
        {"00012", "00001", "BRUNO SILVA", "M", 25, 31, "1S", "A", "02", "D", "S", 0},
        {"00013", "00002", "JOÃO DA CONCEIÇÃO ÂNGELO", "T", 0, 0, "1S", "B", "01", "N", "S", 780},
        {"00014", "00002", "LUÍSA TRANSFERIDA", "P", 0, 0, "1S", "B", "02", "T", "S", 0},
        {"00015", "00001", "PEDRO BOLSISTA", "P", 100, 0, "1S", "B", "03", "B", "S", 0},
        {"00016", "00001", "SEM REMESSA", "P", 0, 0, "1S", "B", "04", "N", "N", 0},
        {"00021", "00001", "CLARA SILVA", "P", 0, 0, "2S", "A", "01", "N", "S", 0},
    };
    for (const Aluno& a : alunos) {
        // One student needs two rows: this one for the person and the XOVDHIS one for the
        // enrolment in the year. Names go through fromUtf8 because they hold accents.
        executa(QStringLiteral("INSERT INTO XOVDALU (ALUNUMUNI, ALUNUMMAT, ALUNUMCOD, ALUNOMALU, ALUMAERES, ALUPERDES, ALUDATVEN, "
                               "ALUTIPMAT) VALUES ('01', ?, ?, ?, ?, ?, ?, ?)"),
                {a.rgm, a.familia, QString::fromUtf8(a.nome), a.maeres, a.perdes, a.datven, a.tipmat});
        executa(QStringLiteral("INSERT INTO XOVDHIS (HISNUMUNI, HISANOLET, HISNUMMAT, HISNUMSER, HISTIPTUR, HISNUMCHA, HISTIPPER, "
                               "HISTIPMAT, HIS_ARQ_REM, HISVALOR) VALUES ('01', ?, ?, ?, ?, ?, 'M', ?, ?, ?)"),
                {ano, a.rgm, a.serie, a.turma, a.chamada, a.tipmat, a.arqrem, a.valor});
    }
    // The plan's 900 differs from the series fee of 850, so the title of 00011 shows whether the
    // plan was used; 900 less 10 % is 810. Parcel '04' must match the one pedidoDaEscola asks for.
    executa(QStringLiteral("INSERT INTO XOVDPLAN (PLANNUMUNI, PLANANOLET, PLANNUMMAT, PLANNUMPAR, PLANVALCAR, PLANPERDES, "
                           "PLANTIPPAG) VALUES ('01', ?, '00011', '04', 900, 10, 'M')"),
            {ano});
    executa(QStringLiteral("INSERT INTO XOVDGRD (GRDNUMUNI, GRDANOLET, GRDNUMSER, GRDTIPTUR) VALUES ('01', ?, '1S', 'A')"), {ano});
    executa(QStringLiteral("INSERT INTO XOVDGRD (GRDNUMUNI, GRDANOLET, GRDNUMSER, GRDTIPTUR) VALUES ('01', ?, '1S', 'B')"), {ano});

    executa(QStringLiteral("INSERT INTO XOVDCTC (CTC_CHAVE, CTC_BANCO, CTC_BANDESCR, CTC_AGCEDENTE, CTC_DACAGENCIA, CTC_CEDENTE, "
                           "CTC_CODCEDENTE, CTC_CPFCNPJ, CTC_REMSEQ) VALUES (1, '341', 'ITAU', '0057', '3', '12345', '7', "
                           "'12345678000195', 4)"));
    executa(QStringLiteral("INSERT INTO XOVDCTC (CTC_CHAVE, CTC_BANCO, CTC_BANDESCR, CTC_AGCEDENTE, CTC_DACAGENCIA, CTC_CEDENTE, "
                           "CTC_CODCEDENTE, CTC_CPFCNPJ, CTC_REMSEQ) VALUES (2, '237', 'BRADESCO', '0057', '1', '12345', '7', "
                           "'12345678000195', 15)"));
    // Gives each account its header and trailer records, tied to XOVDCTC by CHAVE_CTC. The keys 1
    // and 2 must equal those inserted above, since pedidoDaEscola finds the header by that key.
    // Both records of an account carry the same CODEMP.
    for (const auto& [chave, banco, nome, carteira, codemp] :
         {std::tuple{1, "341", "BANCO ITAU SA", "109", "0057123457"}, {2, "237", "BRADESCO", "009", "0057123452"}}) {
        executa(QStringLiteral("INSERT INTO XOVDHEAD (CHAVE_CTC, CODREG, CODREM, LITREM, CODSER, LITSER, CODEMP, NOMEMP, CODBAN, "
                               "NOMBAN, CARTEIRA) VALUES (?, '0', '1', 'REMESSA', '01', 'COBRANCA', ?, "
                               "'COLÉGIO MORVALINE LTDA', ?, ?, ?)"),
                {chave, codemp, banco, nome, carteira});
        executa(QStringLiteral("INSERT INTO TRAILLER (CHAVE_CTC, CODREG, CODEMP) VALUES (?, '9', ?)"), {chave, codemp});
    }
}

billing::PedidoDeGeracao EscolaDeTeste::pedido(int chaveDaConta) const
{
    // The remittance folder of the settings (by default "Remessa" in the
    // working folder), where a stored run's file can be written back.
    QDir().mkpath(pasta.arquivo(QStringLiteral("Remessa")));
    return pedidoDaEscola(ano_, pasta.arquivo(QStringLiteral("Remessa/remessa.rem")), chaveDaConta);
}

billing::PedidoDeGeracao pedidoDaEscola(const QString& ano, const QString& caminho, int chaveDaConta)
{
    billing::PedidoDeGeracao p;
    p.unidade = QStringLiteral("01");
    p.ano = ano;
    p.dia = 10;
    p.mes = 4;
    // Two digits, as text, to match the plan's PLANNUMPAR.
    p.parcela = QStringLiteral("04");
    p.tipo = QStringLiteral("P");
    p.gerarRemessa = true;
    p.caminho = caminho;
    p.tipoEscola = chaveDaConta == 2 ? 9 : 0;  // the Bradesco layout takes the 11-character nosso número of edition 9
    bool ok = false;
    // Picks the header whose key is the requested account; with no match p.header keeps its
    // default value.
    for (const auto& h : billing::leHeadersDeRemessa(&ok))
        if (h.CHAVE_CTC == chaveDaConta)
            p.header = h;
    p.conta = billing::leContaDeRemessa(chaveDaConta, &ok);
    // A fixed date, before the due date of 10/04, so the request doesn't depend on the day the
    // test runs.
    p.dataDeGravacao = QDate(2026, 3, 20);
    // The address is padded to a fixed width: its 18 characters are followed by 22 spaces to reach
    // 40.
    p.constantes = billing::ConstantesDeRemessa{QStringLiteral("00000000000004540691"),
                                                QStringLiteral("RUA DA ESCOLA, 100").leftJustified(40, QLatin1Char(' ')),
                                                QStringLiteral("13010"), QStringLiteral("12345")};
    return p;
}

// The condition is pasted after WHERE as it stands, so it must be a complete SQL predicate with
// its own quotes. The default "1 = 1" counts the whole table; no unit or year is added.
int EscolaDeTeste::titulos(const QString& condicao)
{
    return conta(QStringLiteral("SELECT COUNT(*) FROM XOVDCAR WHERE ") + condicao);
}
