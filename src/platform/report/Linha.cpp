#include "platform/report/Linha.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

namespace relatorio {

Colunas::Colunas(QStringList nomes) : nomes_(std::move(nomes))
{
    indices_.reserve(nomes_.size());
    for (qsizetype i = 0; i < nomes_.size(); ++i)
        indices_.insert(nomes_[i], i);
    ordem_.resize(size_t(nomes_.size()));
    std::iota(ordem_.begin(), ordem_.end(), qsizetype(0));
    std::sort(ordem_.begin(), ordem_.end(), [this](qsizetype a, qsizetype b) { return nomes_[a] < nomes_[b]; });
    posicao_.resize(ordem_.size());
    for (size_t p = 0; p < ordem_.size(); ++p)
        posicao_[size_t(ordem_[p])] = qsizetype(p);
}

qsizetype Colunas::indiceDoCampo(const QString& campo) const
{
    qsizetype i = indice(campo);
    if (i < 0)
        i = indice(campo.toUpper());
    for (qsizetype p = 0; i < 0 && p < tamanho(); ++p)
        if (nomes_.at(naOrdem(p)).compare(campo, Qt::CaseInsensitive) == 0)
            i = naOrdem(p);
    return i;
}

namespace {

// Every set of names made here, to find the one shared owner of a set from
// the set itself.
std::mutex mutexDosConjuntos;
QHash<const Colunas*, std::weak_ptr<const Colunas>>& conjuntos()
{
    // Never destroyed: rows held by statics of other files may outlive it.
    static auto* todos = new QHash<const Colunas*, std::weak_ptr<const Colunas>>;
    return *todos;
}

// A set of names; one derived from `origem` keeps it alive, so that the
// steps between the names a query read and those its rows end with stay
// shared (each row that adds three columns would otherwise make its own
// three sets, the first two let go as soon as the row moved on).
std::shared_ptr<const Colunas> novoConjunto(QStringList nomes, std::shared_ptr<const Colunas> origem = {})
{
    auto* conjunto = new Colunas(std::move(nomes));
    std::shared_ptr<const Colunas> dono(conjunto, [origem = std::move(origem)](const Colunas* c) {
        {
            const std::lock_guard<std::mutex> trava(mutexDosConjuntos);
            conjuntos().remove(c);
        }
        delete c;
    });
    const std::lock_guard<std::mutex> trava(mutexDosConjuntos);
    conjuntos().insert(conjunto, dono);
    return dono;
}

std::shared_ptr<const Colunas> donoDe(const Colunas* conjunto)
{
    const std::lock_guard<std::mutex> trava(mutexDosConjuntos);
    return conjuntos().value(conjunto).lock();
}

}  // namespace

const std::shared_ptr<const Colunas>& Colunas::nenhuma()
{
    static const std::shared_ptr<const Colunas> vazia = novoConjunto(QStringList());
    return vazia;
}

std::shared_ptr<const Colunas> Colunas::derivada(QHash<QString, std::weak_ptr<const Colunas>>& cache,
                                                 const QString& nome, QStringList nomes) const
{
    const std::lock_guard<std::mutex> trava(mutex_);
    if (auto existente = cache.value(nome).lock())
        return existente;
    // Names no row uses any more leave the cache before it grows.
    if (cache.size() >= 64)
        cache.removeIf([](const auto& par) { return par.value().expired(); });
    auto nova = novoConjunto(std::move(nomes), donoDe(this));
    cache.insert(nome, nova);
    return nova;
}

std::shared_ptr<const Colunas> Colunas::com(const QString& nome) const
{
    {
        const std::lock_guard<std::mutex> trava(mutex_);
        if (auto existente = comMais_.value(nome).lock())
            return existente;
    }
    return derivada(comMais_, nome, nomes_ + QStringList{nome});
}

std::shared_ptr<const Colunas> Colunas::sem(qsizetype indice) const
{
    const QString& nome = nomes_.at(indice);
    {
        const std::lock_guard<std::mutex> trava(mutex_);
        if (auto existente = comMenos_.value(nome).lock())
            return existente;
    }
    QStringList nomes = nomes_;
    nomes.removeAt(indice);
    return derivada(comMenos_, nome, std::move(nomes));
}

Linha::Linha(std::initializer_list<std::pair<QString, QVariant>> valores)
{
    for (const auto& [nome, valor] : valores)
        insert(nome, valor);
}

Linha::Linha(const QVariantMap& mapa)
{
    if (mapa.isEmpty())
        return;
    colunas_ = novoConjunto(mapa.keys());
    valores_ = mapa.values();
}

Linha::Linha(std::shared_ptr<const Colunas> colunas, QVariantList valores)
    : colunas_(std::move(colunas)), valores_(std::move(valores))
{
    Q_ASSERT(colunas_ ? colunas_->tamanho() == valores_.size() : valores_.isEmpty());
}

QVariantMap Linha::toMap() const
{
    QVariantMap mapa;
    for (auto it = constBegin(); it != constEnd(); ++it)
        mapa.insert(it.key(), it.value());
    return mapa;
}

QVariant Linha::value(const QString& nome, const QVariant& padrao) const
{
    const qsizetype i = indice(nome);
    return i < 0 ? padrao : valores_.at(i);
}

void Linha::insert(const QString& nome, const QVariant& valor)
{
    const qsizetype i = indice(nome);
    if (i >= 0) {
        valores_[i] = valor;
        return;
    }
    colunas_ = (colunas_ ? colunas_ : Colunas::nenhuma())->com(nome);
    valores_.append(valor);
}

void Linha::insert(const Linha& outra)
{
    for (auto it = outra.constBegin(); it != outra.constEnd(); ++it)
        insert(it.key(), it.value());
}

QVariant& Linha::operator[](const QString& nome)
{
    qsizetype i = indice(nome);
    if (i < 0) {
        insert(nome, QVariant());
        i = valores_.size() - 1;
    }
    return valores_[i];
}

qsizetype Linha::remove(const QString& nome)
{
    const qsizetype i = indice(nome);
    if (i < 0)
        return 0;
    colunas_ = colunas_->sem(i);
    valores_.removeAt(i);
    return 1;
}

QVariant Linha::take(const QString& nome)
{
    const QVariant v = value(nome);
    remove(nome);
    return v;
}

QStringList Linha::keys() const
{
    QStringList nomes;
    nomes.reserve(size());
    for (auto it = constBegin(); it != constEnd(); ++it)
        nomes.append(it.key());
    return nomes;
}

QVariantList Linha::values() const
{
    QVariantList valores;
    valores.reserve(size());
    for (auto it = constBegin(); it != constEnd(); ++it)
        valores.append(it.value());
    return valores;
}

Linha::const_iterator Linha::constFind(const QString& nome) const
{
    const qsizetype i = indice(nome);
    return i < 0 ? constEnd() : const_iterator(this, colunas_->posicaoNaOrdem(i));
}

bool Linha::operator==(const Linha& outra) const
{
    if (size() != outra.size())
        return false;
    if (colunas_ == outra.colunas_)
        return valores_ == outra.valores_;
    for (qsizetype i = 0; i < size(); ++i) {
        const qsizetype j = outra.indice(colunas_->nomes().at(i));
        if (j < 0 || !(valores_.at(i) == outra.valores_.at(j)))
            return false;
    }
    return true;
}

namespace {

const QVariant& nulo()
{
    static const QVariant n;
    return n;
}

// The entry a key finds among pairs of slots (the key's bits mixed to pick
// the pair): a loop that reads a few names row after row keeps them all
// even where two fall on one pair. The one found comes first in its pair;
// a new one (made by novo) takes the first slot and moves the other down.
template <typename Lido, size_t N, typename EEle, typename Novo>
Lido& entradaNoPar(std::array<Lido, N>& lidos, quint64 chave, EEle eEle, Novo novo)
{
    static_assert(N >= 2 && (N & (N - 1)) == 0);
    constexpr int bits = std::countr_zero(N) - 1;
    const size_t i = size_t((chave * 0x9E3779B97F4A7C15ULL) >> (64 - bits)) * 2;
    if (!eEle(lidos[i])) {
        if (eEle(lidos[i + 1])) {
            std::swap(lidos[i], lidos[i + 1]);
        } else {
            lidos[i + 1] = std::move(lidos[i]);
            lidos[i] = novo();
        }
    }
    return lidos[i];
}

}  // namespace

const QVariant& LeitorDeCampos::valor(const Linha& linha, const QString& campo)
{
    const std::shared_ptr<const Colunas>& colunas = linha.colunas();
    if (!colunas)
        return nulo();
    // An entry's own copy keeps that text alive: an entry whose copy has the
    // same address and length has the same name.
    const Lido& lido = entradaNoPar(
        lidos_, quint64(reinterpret_cast<quintptr>(campo.constData())),
        [&](const Lido& l) {
            return l.colunas == colunas && l.campo.constData() == campo.constData() && l.campo.size() == campo.size();
        },
        [&] { return Lido{campo, colunas, colunas->indiceDoCampo(campo)}; });
    return lido.indice < 0 ? nulo() : linha.naPosicao(lido.indice);
}

namespace {

// The value of the column a name's text finds by the rule given (a
// column's name or a field's). The name's place among each set of names is
// kept per thread, by rule, in pairs of slots by the names' and the text's
// addresses: an entry holds those names (their address is not another's
// while kept) and the name itself (one buffer may hold another name later).
template <qsizetype (*regra)(const Colunas&, const QString&)>
const QVariant& valorPeloNome(const Linha& linha, const char* nome)
{
    const std::shared_ptr<const Colunas>& colunas = linha.colunas();
    if (!colunas)
        return nulo();
    struct Lido {
        std::shared_ptr<const Colunas> colunas;
        QByteArray nome;
        qsizetype indice = -1;
    };
    thread_local std::array<Lido, 64> lidos;
    const auto endereco = [](const void* p) { return quint64(reinterpret_cast<quintptr>(p)); };
    const Lido& lido = entradaNoPar(
        lidos, (endereco(colunas.get()) >> 4) ^ endereco(nome),
        [&](const Lido& l) { return l.colunas == colunas && qstrcmp(l.nome.constData(), nome) == 0; },
        [&] { return Lido{colunas, QByteArray(nome), regra(*colunas, QString::fromLatin1(nome))}; });
    return lido.indice < 0 ? nulo() : linha.naPosicao(lido.indice);
}

qsizetype pelaColuna(const Colunas& c, const QString& nome) { return c.indice(nome); }
qsizetype peloCampo(const Colunas& c, const QString& nome) { return c.indiceDoCampo(nome); }

}  // namespace

const QVariant& valorDaColuna(const Linha& linha, const char* coluna) { return valorPeloNome<pelaColuna>(linha, coluna); }

const QVariant& valorDoCampo(const Linha& linha, const char* campo) { return valorPeloNome<peloCampo>(linha, campo); }

MoldeDeLinhas::MoldeDeLinhas(const QStringList& nomesDasColunas) : lidos_(nomesDasColunas)
{
    QStringList nomes;
    destino_.reserve(nomesDasColunas.size());
    for (const QString& nome : nomesDasColunas) {
        qsizetype i = nomes.indexOf(nome);
        if (i < 0) {
            i = nomes.size();
            nomes.append(nome);
        }
        destino_.append(i);
    }
    colunas_ = novoConjunto(std::move(nomes));
}

}  // namespace relatorio
