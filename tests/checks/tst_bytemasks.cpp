// The eight-bytes-at-a-time tests against the same tests made byte by byte.
#include "checks/ByteMasks.h"

#include <QTest>

#include <memory>

class TestByteMasks : public QObject {
    Q_OBJECT
private slots:
    void everyByteAtEveryPlace();
};

// Each length up to three words, each place in the text, each byte value: the masks find the
// byte exactly when a byte-by-byte test does, and, as the text is allocated to its exact
// length, AddressSanitizer sees any read past its end.
void TestByteMasks::everyByteAtEveryPlace()
{
    using namespace ByteMasks;
    const auto digitOrSpace = [](uint64_t word) { return digits(word) | equalTo(word, ' ') >> 7; };
    const auto hyphen = [](uint64_t word) { return equalTo(word, '-'); };
    QByteArrayList wrong;
    for (qsizetype size = 0; size <= 24; ++size) {
        const std::unique_ptr<char[]> bytes(new char[size_t(size) + (size == 0)]);
        std::fill_n(bytes.get(), size, 'x');
        const QByteArrayView text(bytes.get(), size);
        QCOMPARE(anyOf(text, digitOrSpace), uint64_t(0));
        for (qsizetype at = 0; at < size; ++at) {
            for (int value = 0; value < 256; ++value) {
                const char byte = char(value);
                bytes[size_t(at)] = byte;
                const uint64_t found = anyOf(text, digitOrSpace);
                if (bool(found & kHighs) != (byte >= '0' && byte <= '9') ||
                    bool(found & kOnes) != (byte == ' ') ||
                    bool(anyOf(text, hyphen)) != (byte == '-'))
                    wrong.append(QByteArray::number(size) + " bytes, " + QByteArray::number(value) +
                                 " at " + QByteArray::number(at));
            }
            bytes[size_t(at)] = 'x';
        }
    }
    QCOMPARE(wrong, QByteArrayList());
}

QTEST_GUILESS_MAIN(TestByteMasks)
#include "tst_bytemasks.moc"
