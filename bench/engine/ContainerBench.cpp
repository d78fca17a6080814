// Array fields: 65,536 elements appended one at a time to a plain array field, beside
// std::vector::push_back; and cloning a container whose array field holds 1 M elements (the
// clone shares the array), beside memcpy of the same 2 MB and beside copying a plain struct
// that shares the same vector through a shared pointer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchRatios.h"
#include "src/core/serial/XContainer.h"

QIM_DECLARE_GUID(CLSID_BenchNode);
QIM_DEFINE_GUID(CLSID_BenchNode, 0x5B0E1A05, 0x7C3D, 0x4F24, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x05, 0x0F, 0x01);

class BenchNode : public XContainer {
    QIM_DECLARE_CONTAINER(BenchNode)
public:
    int32_t GetValue() const { return m_iValue; }
    void SetValue(int32_t v) { m_iValue = v; }
    XMFArray<uint16_t> m_Indices;

private:
    int32_t m_iValue = 0;
};

QIM_BEGIN_FIELDS(BenchNode)
QIM_FIELD(Int32, Value, m_iValue)
QIM_ARRAY_FIELD(Uint16, Indices, m_Indices)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(BenchNode, XContainer, &CLSID_BenchNode)

namespace {

constexpr uint32_t kAppends = 65536;
constexpr uint32_t kCloned = 1u << 20;

void BM_VectorPushBack(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<uint16_t> v;
        for (uint32_t i = 0; i < kAppends; ++i) v.push_back(static_cast<uint16_t>(i));
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kAppends);
}

void BM_ArrayFieldAppend(benchmark::State& state)
{
    for (auto _ : state) {
        XMFArray<uint16_t> a;
        for (uint32_t i = 0; i < kAppends; ++i) a.MakeWritable(i + 1)[i] = static_cast<uint16_t>(i);
        benchmark::DoNotOptimize(a.GetData());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kAppends);
}

void BM_MemcpyArray(benchmark::State& state)
{
    std::vector<uint16_t> source(kCloned, 7), target(kCloned);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), kCloned * sizeof(uint16_t));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

void BM_CloneSharingArray(benchmark::State& state)
{
    QimPtr<BenchNode> node = QimNewContainer<BenchNode>();
    std::memset(node->m_Indices.MakeWritable(kCloned), 7, kCloned * sizeof(uint16_t));
    for (auto _ : state) {
        QimPtr<XContainer> clone = XContainer::Clone(node);
        benchmark::DoNotOptimize(clone.get());
    }
}

// The node as plain C++: polymorphic, its array shared by every copy.
struct PlainNode {
    virtual ~PlainNode() = default;
    int32_t value = 0;
    std::shared_ptr<std::vector<uint16_t>> indices;
};

void BM_PlainNodeCopySharingVector(benchmark::State& state)
{
    PlainNode node;
    node.indices = std::make_shared<std::vector<uint16_t>>(kCloned, uint16_t{0x0707});
    for (auto _ : state) {
        std::unique_ptr<PlainNode> copy = std::make_unique<PlainNode>(node);
        benchmark::DoNotOptimize(copy.get());
    }
}

}  // namespace

BENCHMARK(BM_VectorPushBack);
BENCHMARK(BM_ArrayFieldAppend);
BENCHMARK(BM_MemcpyArray);
BENCHMARK(BM_CloneSharingArray);
BENCHMARK(BM_PlainNodeCopySharingVector);

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_ArrayFieldAppend", "BM_VectorPushBack"},
                                    {"BM_CloneSharingArray", "BM_MemcpyArray"},
                                    {"BM_CloneSharingArray", "BM_PlainNodeCopySharingVector"}});
}
