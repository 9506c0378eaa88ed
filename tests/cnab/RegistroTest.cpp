/*
 * Checks how CNAB remittance records are laid out, filled in and written to disk. The first tests
 * run over the layout tables themselves; the field tests then push one value at a time through
 * cnab::monta by way of umCampo, which wraps a single field in a layout of its own and hands back
 * the error text. The file tests take an ArquivoCnab from abre through grava to conclui in a
 * temporary folder and compare the bytes found under the final name. The last test covers the
 * character conversion alone, outside any record.
 */
#include "cnab/Arquivo.h"
#include "cnab/Layouts.h"
#include "cnab/Registro.h"
#include "cnab/Texto.h"
#include "support/PastaTemporaria.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using cnab::Campo;
using cnab::Forma;
using cnab::Layout;

namespace {

// The field is moved to start at column 1 with its width kept, so a field from the middle of a
// 400-column layout can be tried without filling in its neighbours. Form, name, options and
// padding go over unchanged.
QString umCampo(const Campo& campo, const QVariant& valor, QString* erro = nullptr)
{
    const Layout l{"teste", campo.largura(), {Campo{1, campo.largura(), campo.forma, campo.valor, campo.opcoes, campo.preencheAte}}};
    cnab::Valores v;
    // An invalid QVariant leaves the name out of the values, which is how a case asks for a
    // missing value. A QVariant holding a null QDate still counts as valid, so that date does
    // reach monta.
    if (valor.isValid())
        v.insert(QString::fromUtf8(campo.valor), valor);
    return cnab::monta(l, v, erro);
}

}  // namespace

TEST(LayoutsDeRemessa, EveryTableRunsOnFromColumnOneTo400)
{
    for (const Layout* l : cnab::layouts::todos())
        EXPECT_EQ(cnab::verificaLayout(*l), QString()) << l->nome;
}

// The school's CPF (11 digits) or CNPJ (14) fills the company field of every
// layout that carries it.
TEST(LayoutsDeRemessa, ACpfOrACnpjFillsTheCompanyAndPayerFieldsOfEveryLayout)
{
    int campos = 0;
    for (const Layout* l : cnab::layouts::todos())
        for (const Campo& c : l->campos) {
            // Fields are found by the name of the value they take, so renaming either one in a
            // layout would drop it from this loop without a word; the count after the loop is
            // there to catch that.
            if (QString::fromUtf8(c.valor) != QLatin1String("CPF/CNPJ da empresa (CTC_CPFCNPJ)")
                && QByteArray(c.valor) != QByteArray("número do pagador"))
                continue;
            ++campos;
            for (const char* numero : {"12345678909", "12345678000195"}) {
                QString erro;
                // A refused number comes back as an empty record, so comparing the size with the
                // width catches a refusal as well as a record of the wrong length.
                EXPECT_EQ(umCampo(c, QString::fromLatin1(numero), &erro).size(), c.largura())
                    << l->nome << " " << c.de << " " << numero << " " << erro.toStdString();
            }
        }
    EXPECT_GE(campos, 8);  // the school's in 3 layouts, the payer's in 5
}

TEST(CampoDeRegistro, AmountsTakeThirteenDigitsWithTwoImpliedDecimals)
{
    const Campo valor{1, 13, Forma::Valor13, "valor"};
    EXPECT_EQ(umCampo(valor, qint64(0)), QStringLiteral("0000000000000"));
    EXPECT_EQ(umCampo(valor, qint64(123450)), QStringLiteral("0000000123450"));
    EXPECT_EQ(umCampo(valor, qint64(9999999999999)), QStringLiteral("9999999999999"));
    QString erro;
    EXPECT_EQ(umCampo(valor, qint64(10000000000000), &erro), QString());  // 100.000.000.000,00 does not fit
    EXPECT_TRUE(erro.contains(QStringLiteral("campo valor (colunas 1-13)"))) << erro.toStdString();
}

TEST(CampoDeRegistro, TextAndNumberRules)
{
    struct Caso {
        Campo campo;
        QVariant valor;
        const char* esperado;  // nullptr: refused
    };
    // Texto cuts at the width where TextoSemCorte refuses, and ZerosADireitaCorta stands in the
    // same relation to ZerosADireita: the nine digits 013101000 lose the last one or are turned
    // down. Numero drops the punctuation, so 123.456.789-09 leaves eleven digits and gets three
    // zeros in front. Data writes day, month and two digits of the year, so the century is lost.
    // Literal takes its text from the slot that names the value in the other forms, and needs no
    // value.
    const Caso casos[] = {
        {{1, 5, Forma::Texto, "t"}, QStringLiteral("ABCDEFG"), "ABCDE"},
        {{1, 5, Forma::Texto, "t"}, QStringLiteral("AB"), "AB   "},
        {{1, 5, Forma::Texto, "t", cnab::SemAcento}, QStringLiteral("AÇÃO"), "ACAO "},
        {{1, 5, Forma::TextoSemCorte, "t"}, QStringLiteral("AB"), "AB   "},
        {{1, 5, Forma::TextoSemCorte, "t"}, QStringLiteral("ABCDEF"), nullptr},
        {{1, 4, Forma::TextoSemCorte, "t", cnab::Nenhuma, 3}, QStringLiteral("AB"), nullptr},  // padded to 3 in 4 columns
        {{1, 4, Forma::TextoSemCorte, "t", cnab::Nenhuma, 3}, QStringLiteral("ABCD"), "ABCD"},
        {{1, 4, Forma::Copia, "t"}, QStringLiteral("0057"), "0057"},
        {{1, 4, Forma::Copia, "t"}, QStringLiteral("00571"), nullptr},
        {{1, 8, Forma::ZerosADireita, "t"}, QStringLiteral("1310"), "13100000"},
        {{1, 8, Forma::ZerosADireita, "t"}, QStringLiteral("013101000"), nullptr},
        {{1, 8, Forma::ZerosADireitaCorta, "t"}, QStringLiteral("013101000"), "01310100"},
        {{1, 14, Forma::Numero, "t"}, QStringLiteral("123.456.789-09"), "00012345678909"},
        {{1, 14, Forma::Numero, "t"}, QStringLiteral("   "), "00000000000000"},
        {{1, 6, Forma::Data, "t"}, QDate(2026, 3, 5), "050326"},
        {{1, 6, Forma::Data, "t"}, QDate(1899, 12, 31), "311299"},
        {{1, 6, Forma::Data, "t"}, QDate(), nullptr},
        {{1, 7, Forma::Inteiro, "t"}, qint64(16), "0000016"},
        {{1, 7, Forma::Literal, "01"}, QVariant(), "01     "},
    };
    for (const auto& c : casos) {
        // Declared inside the loop so that a message left by one row cannot pass for the refusal
        // of the next.
        QString erro;
        const QString r = umCampo(c.campo, c.valor, &erro);
        if (c.esperado)
            EXPECT_EQ(r, QString::fromUtf8(c.esperado)) << c.valor.toString().toStdString();
        else
            EXPECT_FALSE(erro.isEmpty()) << c.valor.toString().toStdString();
    }
}

TEST(CampoDeRegistro, AMissingValueIsAnErrorNotBlanks)
{
    QString erro;
    EXPECT_EQ(umCampo(Campo{1, 5, Forma::Texto, "nome"}, QVariant(), &erro), QString());
    EXPECT_TRUE(erro.contains(QStringLiteral("valor ausente")));
}

TEST(ArquivoCnab, WritesTheBanksCharactersWithCrLfAndKeepsTheFileOnlyWhenConcluded)
{
    PastaTemporaria pasta;
    const QString caminho = pasta.arquivo(QStringLiteral("remessa.rem"));
    pasta.escreve(QStringLiteral("remessa.rem"), "anterior");
    {
        cnab::ArquivoCnab arquivo;
        ASSERT_TRUE(arquivo.abre(caminho));
        ASSERT_TRUE(arquivo.grava(QStringLiteral("JOSÉ"), 4));
        // The text must have exactly the size given: three characters are refused, not padded to
        // four.
        EXPECT_FALSE(arquivo.grava(QStringLiteral("ABC"), 4));
        // dropped without conclui(): the earlier file stays
    }
    EXPECT_EQ(pasta.le(QStringLiteral("remessa.rem")), QByteArray("anterior"));
    cnab::ArquivoCnab arquivo;
    ASSERT_TRUE(arquivo.abre(caminho));
    ASSERT_TRUE(arquivo.grava(QStringLiteral("JOSÉ"), 4));
    ASSERT_TRUE(arquivo.grava(QStringLiteral("ANA "), 4));
    // The file that was there when abre ran may be replaced, since nothing else touched the name
    // in between.
    ASSERT_TRUE(arquivo.conclui());
    EXPECT_EQ(pasta.le(QStringLiteral("remessa.rem")), QByteArray("JOSE\r\nANA \r\n"));
}

// The copy a receipt keeps is compressed as the lines are written: it must
// come back as the very bytes on disk, for a file that spans many of the
// compressor's output blocks too, and nothing is written after it is taken.
TEST(ArquivoCnab, ItsCompressedCopyIsTheFileOnDisk)
{
    PastaTemporaria pasta;
    const QString caminho = pasta.arquivo(QStringLiteral("remessa.rem"));
    cnab::ArquivoCnab vazio;
    ASSERT_TRUE(vazio.abre(caminho));
    // The result is an optional, and comparing it with an empty QByteArray fails when it holds
    // nothing. A file with no lines therefore does have a copy, zero bytes long.
    EXPECT_EQ(vazio.conteudoCompactado(), QByteArray());

    cnab::ArquivoCnab arquivo;
    ASSERT_TRUE(arquivo.abre(caminho));
    quint32 semente = 12345;  // digits that do not repeat, so the copy stays large
    for (int linha = 0; linha < 3000; ++linha) {
        QString registro;
        for (int coluna = 0; coluna < 40; ++coluna) {
            // The product wraps at 32 bits, and the digit is taken from the upper half because the
            // low bits of such a generator repeat in short cycles. 120000 digits at about 3.3 bits
            // each hold some 49 KB of information, which clears the 32768 expected below.
            semente = semente * 1103515245u + 12345u;
            registro += QChar(u'0' + char16_t((semente >> 16) % 10));
        }
        ASSERT_TRUE(arquivo.grava(registro + QStringLiteral("ÇÃ"), 42));
    }
    ASSERT_TRUE(arquivo.descarrega());
    const auto copia = arquivo.conteudoCompactado();
    ASSERT_TRUE(copia.has_value());
    EXPECT_GT(copia->size(), 32768);
    // Once the copy is taken no line may follow, or the copy would fall behind the file that
    // conclui puts in place.
    EXPECT_FALSE(arquivo.grava(QStringLiteral("X"), 1));
    ASSERT_TRUE(arquivo.conclui());
    const QByteArray gravado = pasta.le(QStringLiteral("remessa.rem"));
    // Forty digits, two letters and CR LF make 44 bytes a line, which holds only if Ç and Ã each
    // became a single byte.
    ASSERT_EQ(gravado.size(), 3000 * 44);
    EXPECT_EQ(gravado.mid(40, 4), QByteArray("CA\r\n"));
    // qUncompress expects the length in four bytes ahead of the zlib data, so the copy has to
    // carry that header too.
    EXPECT_EQ(qUncompress(*copia), gravado);
}

// Two workstations writing one name: the one that takes it first keeps its
// file; the other's save is refused and writes over nothing, whether the
// name was free when it began or held a file it was to replace, and it
// leaves no temporary behind.
TEST(ArquivoCnab, AFileAnotherWriterTookTheNameOfMeanwhileIsNeverWrittenOver)
{
    for (const bool haviaArquivo : {false, true}) {
        SCOPED_TRACE(haviaArquivo ? "havia um arquivo" : "nome livre");
        PastaTemporaria pasta;
        const QString caminho = pasta.arquivo(QStringLiteral("062012.rem"));
        if (haviaArquivo)
            pasta.escreve(QStringLiteral("062012.rem"), "anterior\r\n");
        cnab::ArquivoCnab primeira, segunda;
        ASSERT_TRUE(primeira.abre(caminho));
        ASSERT_TRUE(segunda.abre(caminho));
        ASSERT_TRUE(primeira.grava(QStringLiteral("ESTACAO 1"), 9));
        ASSERT_TRUE(segunda.grava(QStringLiteral("ESTACAO 2"), 9));
        // Both writers are open and have lines, yet the name still counts as free: it is taken
        // only when one of them concludes.
        EXPECT_EQ(segunda.nomeOcupado(), QString());
        ASSERT_TRUE(segunda.conclui()) << segunda.erro().toStdString();
        EXPECT_EQ(pasta.le(QStringLiteral("062012.rem")), QByteArray("ESTACAO 2\r\n"));

        EXPECT_TRUE(primeira.nomeOcupado().contains(QStringLiteral("não é escrito por cima"))) << primeira.nomeOcupado().toStdString();
        EXPECT_FALSE(primeira.conclui());
        EXPECT_TRUE(primeira.erro().contains(QStringLiteral("062012.rem"))) << primeira.erro().toStdString();
        EXPECT_EQ(pasta.le(QStringLiteral("062012.rem")), QByteArray("ESTACAO 2\r\n"));
        // Hidden files are listed too, so a temporary with a leading dot would show. Both writers
        // are still in scope, so the cleanup cannot be left to their destructors.
        EXPECT_EQ(QDir(pasta.caminho()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("062012.rem")});
    }
}

// The name taken by a link: a link or a folder found there is never followed
// nor replaced.
TEST(ArquivoCnab, ANameAFolderTookIsRefusedAndTheFolderStays)
{
    PastaTemporaria pasta;
    const QString caminho = pasta.arquivo(QStringLiteral("remessa.rem"));
    cnab::ArquivoCnab arquivo;
    ASSERT_TRUE(arquivo.abre(caminho));
    ASSERT_TRUE(arquivo.grava(QStringLiteral("A"), 1));
    // Made after abre, so the name turns into a folder while the file is being written; the folder
    // inside it shows afterwards whether anything was removed.
    ASSERT_TRUE(QDir().mkpath(caminho + QStringLiteral("/dentro")));
    EXPECT_FALSE(arquivo.conclui());
    EXPECT_TRUE(QFileInfo(caminho + QStringLiteral("/dentro")).isDir());
}

TEST(ArquivoCnab, AFileThatCannotBeCreatedIsReported)
{
    PastaTemporaria pasta;
    cnab::ArquivoCnab arquivo;
    EXPECT_FALSE(arquivo.abre(pasta.arquivo(QStringLiteral("nao/existe/remessa.rem"))));
    EXPECT_FALSE(arquivo.erro().isEmpty());
}

// What a bank reads: plain ASCII, one character for one, so a record keeps
// its columns whatever was typed.
TEST(CaracteresDoBanco, EveryCharacterBecomesOneTheBankReads)
{
    const struct {
        const char* digitado;
        const char* lido;
    } casos[] = {
        {"COLÉGIO D'ÁVILA LTDA", "COLEGIO D'AVILA LTDA"},
        {"RUA 1º DE MAIO, Nº 10 – 2ª SÉRIE", "RUA 1O DE MAIO, NO 10 - 2A SERIE"},
        {"José da Conceição Ávila", "Jose da Conceicao Avila"},
        {"SANT’ANNA “JOÃO” — ÇÜÑ", "SANT'ANNA \"JOAO\" - CUN"},
        {"5° ANO\tA\u00a0B", "5O ANO A B"},
        {"R$ 10,00 (50%) & 1/2 #@", "R$ 10,00 (50%) & 1/2 #@"},
        {"€ ✂ ½", "     "},
    };
    for (const auto& c : casos) {
        const QString digitado = QString::fromUtf8(c.digitado);
        const QByteArray lido = cnab::paraCaracteresDoBanco(digitado);
        EXPECT_EQ(lido, QByteArray(c.lido)) << c.digitado;
        // The size on the left is in bytes and the one on the right in UTF-16 units; they agree
        // because each sample character takes one unit and becomes one byte.
        EXPECT_EQ(lido.size(), digitado.size()) << c.digitado;
    }
}
