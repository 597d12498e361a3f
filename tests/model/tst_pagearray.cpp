// The page array's shared copies (the journal's snapshot of the cells) and its room mapped in
// only as it fills.
#include "model/PageArray.h"
#include "platform/SystemMemory.h"

#include <QFile>
#include <QTest>

#include <atomic>
#include <cstdint>
#include <thread>

namespace {

// Each item holds its own index, so a lost, shifted or overwritten item shows up in holdsCounting.
// The appended room comes uninitialized and is filled here before anything reads it.
PageArray<uint64_t> counting(size_t count)
{
    PageArray<uint64_t> items;
    uint64_t *item = items.appendUninitialized(count);
    for (size_t i = 0; i < count; ++i)
        item[i] = i;
    return items;
}

// The const reference selects the const operator[], so checking does not use the access meant for
// writing.
bool holdsCounting(const PageArray<uint64_t> &items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] != i)
            return false;
    }
    return true;
}

// Bytes of this process in memory; 0 where the system does not say.
qint64 residentBytes()
{
    // The second field of statm is the resident size in pages, hence the factor.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * qint64(platform::pageSize()) : 0;
}

} // namespace

class TestPageArray : public QObject {
    Q_OBJECT
private slots:
    void copyIsOwnOnceChanged();
    void copyOutlivesTheOriginal();
    void copyReadOnAnotherThreadWhileTheOriginalChanges();
    void roomCostsNothingUntilFilled();
};

void TestPageArray::copyIsOwnOnceChanged()
{
    PageArray<uint64_t> original = counting(300000);
    PageArray<uint64_t> copy = original;
    const PageArray<uint64_t> &shared = copy;
    // Equal addresses show that the copy shares the items until one side writes; as_const keeps
    // the original on the reading access.
    QCOMPARE(shared.data(), std::as_const(original).data());

    copy[5] = 99;
    QCOMPARE(original[5], uint64_t(5));
    QCOMPARE(copy[5], uint64_t(99));
    copy.appendUninitialized(1)[0] = 7;
    QCOMPARE(original.size(), size_t(300000));
    QVERIFY(holdsCounting(original));

    // Alone again: changes stay in place.
    const uint64_t *before = std::as_const(original).data();
    // No copy shares these items by now, so the write must not move them to a new address.
    original[0] = 42;
    QCOMPARE(std::as_const(original).data(), before);

    // Each way a table changes its rows.
    const auto changes = {+[](PageArray<uint64_t> &a) { a.insert(10, 3); },
                          +[](PageArray<uint64_t> &a) { a.erase(0, 299000); },
                          +[](PageArray<uint64_t> &a) { a.shrinkToFit(); },
                          +[](PageArray<uint64_t> &a) { a.reserve(4000000); }};
    // A fresh pair for each change keeps one lambda's effect from the next. The unary plus above
    // turns the lambdas into function pointers, as the braced list needs one common type.
    for (const auto change : changes) {
        const PageArray<uint64_t> kept = counting(300000);
        PageArray<uint64_t> changed = kept;
        change(changed);
        QCOMPARE(kept.size(), size_t(300000));
        QVERIFY(holdsCounting(kept));
    }
}

void TestPageArray::copyOutlivesTheOriginal()
{
    PageArray<uint64_t> copy;
    {
        const PageArray<uint64_t> original = counting(500000);
        copy = original;
    }
    QVERIFY(holdsCounting(copy));
    PageArray<uint64_t> moved = std::move(copy);
    // Item 1 already holds 1, so this writes through the moved array without breaking the counting
    // pattern.
    moved[1] = 1;
    QVERIFY(holdsCounting(moved));
}

void TestPageArray::copyReadOnAnotherThreadWhileTheOriginalChanges()
{
    PageArray<uint64_t> original = counting(2000000);
    for (int round = 0; round < 20; ++round) {
        std::atomic<bool> intact{false};
        // The snapshot is captured on this thread while the reader is being built, so it is taken
        // before the changes below.
        std::thread reader([snapshot = PageArray<uint64_t>(original), &intact]() mutable {
            intact = holdsCounting(snapshot);
        });
        original[size_t(round)] = 1000000000;
        original.erase(0, 1);
        original.insert(0, 1);
        // Joining comes before the check: QVERIFY returns on failure, and destroying a joinable
        // thread would end the program.
        reader.join();
        QVERIFY(intact);
        original = counting(2000000);
    }
}

void TestPageArray::roomCostsNothingUntilFilled()
{
    if (residentBytes() == 0)
        QSKIP("the system does not tell the resident memory");
    constexpr size_t kItems = size_t(64) << 20; // 512 MB of room
    PageArray<uint64_t> items;
    const qint64 before = residentBytes();
    items.reserve(kItems);
    QVERIFY(items.capacity() >= kItems);
    QVERIFY2(residentBytes() - before < (qint64(32) << 20),
             qPrintable(QString::number(residentBytes() - before)));

    items.appendUninitialized(kItems / 8);
    // An eighth of the room is 64 MB. Nothing writes to the new items here, so appendUninitialized
    // itself must bring their pages into memory to reach the lower bound.
    const qint64 filled = residentBytes() - before;
    QVERIFY2(filled >= qint64(kItems / 8 * sizeof(uint64_t)) &&
                 filled < qint64(kItems / 8 * sizeof(uint64_t)) + (qint64(32) << 20),
             qPrintable(QString::number(filled)));
}

QTEST_GUILESS_MAIN(TestPageArray)
#include "tst_pagearray.moc"
